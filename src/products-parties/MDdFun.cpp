/*
 * Edits one staff member on four tab pages, together with two dependent datasets, TVenVal and
 * TVenCompl. The constructor builds the controls without data; FormCreate acquires the data
 * module, attaches the sources and opens the dependent queries, and FormDestroy detaches and
 * releases them. IsModified, Commit and Rollback extend the base form's save cycle, so that
 * changes in the dependent datasets count as changes to the staff member and are written or
 * discarded after the base form's own part.
 */
#include "MDdFun.h"
#include "MDuMensagens.h"
#include "MDParametros.h"
#include "MDdmFun.h"
#include "MDuUtil.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdFunc* fdFunc = nullptr;

namespace {

// Builds a search field whose list is limited to one company. The filter is plain text made from
// the company current at construction: company 2 gives CODCOLIGADA = 2.
TQXSLookupSearchKey* FunBusca(QWidget* Pai, const char* Nome, const char* Tabela, const char* Chave, const char* Lista,
                              TDataSource* Fonte, const char* Campo)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->SetFilter(QStringLiteral("CODCOLIGADA = %1").arg(CurrentCodColigada()));
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  return k;
}

// Binds a check box to a field holding 1 or 0 as text. Name and field are QString because the
// profile loop composes them at run time.
TQXSDBCheckBox* FunMarca(QWidget* Pai, const QString& Nome, const QString& Texto, TDataSource* Fonte,
                         const QString& Campo)
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(Nome);
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  c->SetCaption(Texto);
  c->SetDataSource(Fonte);
  c->SetDataField(Campo);
  return c;
}

}  // namespace

TfdFunc::TfdFunc(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdFunc"));
  SetCaption(QStringLiteral("Funcionários"));
  Tag = 824;
  HelpContext = 5213;
  ChildCtrl->FormID = QStringLiteral("310062");

  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* fi = new QFormLayout(tsIdentificacao);
  cCODVEN = new TQXSDBEditMask(tsIdentificacao);
  cCODVEN->setObjectName(QStringLiteral("cCODVEN"));
  cCODVEN->SetDataSource(dsChild);
  cCODVEN->SetDataField(QStringLiteral("CODVEN"));
  cCODVEN->VerificaExistencia = false;
  fi->addRow(QStringLiteral("Código:"), cCODVEN);
  cNOME = AdicionaEditDB(tsIdentificacao, fi, "cNOME", QStringLiteral("Nome:"), dsChild, "NOME");
  cCODFILIAL =
      FunBusca(tsIdentificacao, "cCODFILIAL", "GFILIAL", "CODFILIAL", "CODFILIAL;NOMEFANTASIA", dsChild, "CODFILIAL");
  fi->addRow(QStringLiteral("Filial:"), cCODFILIAL);
  cCARGO = AdicionaEditDB(tsIdentificacao, fi, "cCARGO", QStringLiteral("Cargo:"), dsChild, "CARGO");
  // Has no dataset until FormCreate attaches LookPessoa. The combo below shows NOME but stores
  // CODIGO in the staff member's CODPESSOA.
  dsPessoa = new TQXSDataSource(this);
  dsPessoa->setObjectName(QStringLiteral("dsPessoa"));
  cCODPESSOA = new TQXSDBLookupComboBox(tsIdentificacao);
  cCODPESSOA->setObjectName(QStringLiteral("cCODPESSOA"));
  cCODPESSOA->SetDataSource(dsChild);
  cCODPESSOA->SetDataField(QStringLiteral("CODPESSOA"));
  cCODPESSOA->SetListSource(dsPessoa);
  cCODPESSOA->SetKeyField(QStringLiteral("CODIGO"));
  cCODPESSOA->SetListField(QStringLiteral("NOME"));
  fi->addRow(QStringLiteral("Pessoa:"), cCODPESSOA);
  rgVENDECOMPRA = new TQXSDBRadioGroup(tsIdentificacao);
  rgVENDECOMPRA->setObjectName(QStringLiteral("rgVENDECOMPRA"));
  rgVENDECOMPRA->setTitle(QStringLiteral("Tipo:"));
  rgVENDECOMPRA->SetItems({QStringLiteral("Vendedor"), QStringLiteral("Comprador"),
                           QStringLiteral("Vendedor e Comprador"), QStringLiteral("Programador"),
                           QStringLiteral("Caixa"), QStringLiteral("Gerente")});
  // Runs parallel to the captions above, so position decides the stored code: Comprador stores 1
  // and Gerente 5. A caption inserted in the middle without moving its value would relabel rows
  // already stored.
  rgVENDECOMPRA->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
  rgVENDECOMPRA->SetDataSource(dsChild);
  rgVENDECOMPRA->SetDataField(QStringLiteral("VENDECOMPRA"));
  fi->addRow(rgVENDECOMPRA);
  cINATIVO = FunMarca(tsIdentificacao, QStringLiteral("cINATIVO"), QStringLiteral("Funcionário Inativo"), dsChild,
                      QStringLiteral("INATIVO"));
  fi->addRow(cINATIVO);
  // Fields count from 1 and the array from 0: n = 3 puts the edit of COMISSAO3 in cCOMISSAO[2].
  // The temporary byte arrays behind constData last until the end of the whole statement, so the
  // pointers stay valid during the call.
  for (int n = 1; n <= 4; ++n)
    cCOMISSAO[n - 1] = AdicionaEditDB(tsIdentificacao, fi, QStringLiteral("cCOMISSAO%1").arg(n).toLatin1().constData(),
                                      QStringLiteral("Comissão %1:").arg(n), dsChild,
                                      QStringLiteral("COMISSAO%1").arg(n).toLatin1().constData());
  cDESCMAXIMO = AdicionaEditDB(tsIdentificacao, fi, "cDESCMAXIMO",
                               QStringLiteral("Desconto máximo permitido em movimentações:"), dsChild, "DESCMAXIMO");

  tsValores = new QWidget;
  tsValores->setObjectName(QStringLiteral("tsValores"));
  PageCtrl->addTab(tsValores, QStringLiteral("Valores"));
  auto* v = new QVBoxLayout(tsValores);
  // The grid and the three editors under it share this source, so the editors show and change the
  // row selected in the grid.
  dsVenVal = new TQXSDataSource(this);
  dsVenVal->setObjectName(QStringLiteral("dsVenVal"));
  gridValores = new TQXSDBGrid(tsValores);
  gridValores->setObjectName(QStringLiteral("gridValores"));
  gridValores->SetDataSource(dsVenVal);
  gridValores->AddColumn(QStringLiteral("CODFILIAL"), QStringLiteral("Filial"));
  gridValores->AddColumn(QStringLiteral("CODCCUSTO"), QStringLiteral("Código Custo"));
  gridValores->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
  v->addWidget(gridValores, 1);
  auto* fv = new QFormLayout;
  cValCODFILIAL =
      FunBusca(tsValores, "cValCODFILIAL", "GFILIAL", "CODFILIAL", "CODFILIAL;NOMEFANTASIA", dsVenVal, "CODFILIAL");
  fv->addRow(QStringLiteral("Filial:"), cValCODFILIAL);
  cValCODCCUSTO = FunBusca(tsValores, "cValCODCCUSTO", "GCCUSTO", "CODCCUSTO", "CODCCUSTO;NOME", dsVenVal, "CODCCUSTO");
  fv->addRow(QStringLiteral("Código Custo:"), cValCODCCUSTO);
  cValVALOR = AdicionaEditDB(tsValores, fv, "cValVALOR", QStringLiteral("Valor:"), dsVenVal, "VALOR");
  v->addLayout(fv);
  auto* botoes = new QHBoxLayout;
  btnIncluirValor = new QPushButton(QStringLiteral("Incluir"), tsValores);
  btnIncluirValor->setObjectName(QStringLiteral("btnIncluirValor"));
  btnExcluirValor = new QPushButton(QStringLiteral("Excluir"), tsValores);
  btnExcluirValor->setObjectName(QStringLiteral("btnExcluirValor"));
  botoes->addWidget(btnIncluirValor);
  botoes->addWidget(btnExcluirValor);
  botoes->addStretch();
  v->addLayout(botoes);
  connect(btnIncluirValor, &QPushButton::clicked, this, Guarded([this] {
            TDataSet* d = dsVenVal->GetDataSet();
            if (!d)
              return;
            // A row still being edited is posted before the new one is started. If that Post
            // throws, Append is not reached and the user stays on the unfinished row.
            if (d->State() == dsEdit || d->State() == dsInsert)
              d->Post();
            d->Append();
            cValCODFILIAL->setFocus();
          }));
  connect(btnExcluirValor, &QPushButton::clicked, this, Guarded([this] {
            TDataSet* d = dsVenVal->GetDataSet();
            // A row still being inserted is not stored in the dataset yet, so cancelling it is
            // enough. Testing this first also covers a first row being typed; otherwise Delete
            // runs only when there is a row to remove.
            if (d && d->State() == dsInsert)
              d->Cancel();
            else if (d && !d->IsEmpty())
              d->Delete();
          }));

  tsFrenteLoja = new QWidget;
  tsFrenteLoja->setObjectName(QStringLiteral("tsFrenteLoja"));
  PageCtrl->addTab(tsFrenteLoja, QStringLiteral("Frente Loja"));
  auto* ff = new QFormLayout(tsFrenteLoja);
  cSENHA = AdicionaEditDB(tsFrenteLoja, ff, "cSENHA", QStringLiteral("Senha Frente de Loja (até 7 caracteres):"),
                          dsChild, "SENHA");
  cSENHA->setEchoMode(QLineEdit::Password);
  // The limit is also spelled out in the label above, so the two have to change together.
  cSENHA->setMaxLength(7);
  auto* perfil = new QGroupBox(QStringLiteral("Perfil do Funcionário"), tsFrenteLoja);
  auto* hp = new QHBoxLayout(perfil);
  // Each pair is a field and its caption. The control is named after the field with a c in front,
  // so the second pair gives cPFCAIXA in cPF[1]. The loop bound and the size of cPF must follow
  // the number of pairs.
  const char* papeis[][2] = {{"PFVENDEDOR", "Vendedor"},
                             {"PFCAIXA", "Caixa"},
                             {"PFSUPERVISOR", "Supervisor"},
                             {"PFGERENTE", "Gerente"}};
  for (int i = 0; i < 4; ++i) {
    cPF[i] = FunMarca(perfil, QStringLiteral("c") + QLatin1String(papeis[i][0]), QString::fromLatin1(papeis[i][1]),
                      dsChild, QString::fromLatin1(papeis[i][0]));
    hp->addWidget(cPF[i]);
  }
  ff->addRow(perfil);

  tsCompl = new QWidget;
  tsCompl->setObjectName(QStringLiteral("tsCompl"));
  PageCtrl->addTab(tsCompl, QStringLiteral("Campos Complementares"));
  auto* tc = new QVBoxLayout(tsCompl);
  dsVenCompl = new TQXSDataSource(this);
  dsVenCompl->setObjectName(QStringLiteral("dsVenCompl"));
  // The view stays without a source or fields here; FormCreate supplies both once TVenCompl is
  // open.
  CampoComplView = new TPLCampoComplView(tsCompl);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = QStringLiteral("TVENCOMPL");
  tc->addWidget(CampoComplView);

  // Modulo is still null when this handler is assigned. The lambda captures the form and reads
  // Modulo when it runs, after FormCreate has filled it.
  ChildCtrl->OnCopyRecords = [this](QObject*, int, int Para, bool Todos, bool Sobrescreve) {
    Modulo->CopiaFuncionarios(Para, Todos, Sobrescreve);
  };
  resize(640, 560);
}

TfdFunc::~TfdFunc()
{
  if (fdFunc == this)
    fdFunc = nullptr;
}

void TfdFunc::FormCreate()
{
  // The acquisition is paired with the ReleaseDataModule in FormDestroy. The main source is
  // attached before the inherited FormCreate, which therefore finds it in place.
  Modulo = AcquireDataModule(dmFun);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TVen);
  SetMainDataSource(dsChild);
  dsVenVal->SetDataSet(Modulo->TVenVal);
  dsVenCompl->SetDataSet(Modulo->TVenCompl);
  dsPessoa->SetDataSet(Modulo->LookPessoa);
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // The parameter cache may be null: the mask is then empty, the caption set in the constructor
  // stays and the Valores tab is hidden.
  cCODVEN->SetMascara(p ? p->MascFuncionario().trimmed() : QString());
  AjustaMascaraVazia(cCODVEN);
  TfQXSEdit::FormCreate();
  if (p)
    SetCaption(p->NomeFuncionario());
  // the values per branch and cost centre serve the contracts module
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsValores), p && p->ContratosAtivo());
  // Both queries are opened whether or not the Valores tab is visible; one that is already active
  // is left as it is.
  for (TQXSQuery* q : {Modulo->TVenVal, Modulo->TVenCompl})
    if (!q->Active())
      q->Open();
  // The source is attached to an open TVenCompl before CarregaCampos is called with the company
  // and the pair CODCOLIGADA;CODVEN.
  CampoComplView->SetDataSource(dsVenCompl);
  CampoComplView->CarregaCampos(QStringLiteral("T"), CurrentCodColigada(), QStringLiteral("CODCOLIGADA;CODVEN"));
}

void TfdFunc::FormShow()
{
  TfQXSEdit::FormShow();
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdFunc::FormDestroy()
{
  // Sources let go of the datasets before the module is released, so the controls behind them keep
  // no link to data that may go away with it. Setting Modulo to null afterwards makes IsModified,
  // Commit and Rollback skip their module part.
  for (TQXSDataSource* s : {dsVenVal, dsVenCompl, dsPessoa})
    s->SetDataSet(nullptr);
  TfQXSEdit::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfdFunc::PageCtrlChange()
{
  TfQXSEdit::PageCtrlChange();
  TDataSet* ds = GetDataSet();
  // Blocks the complementary page while the staff row is being inserted. The page is switched back
  // before the throw, because nothing after the throw would run and the user would be left on the
  // blocked page.
  if (ds && ds->State() == dsInsert && PageCtrl->currentWidget() == tsCompl) {
    PageCtrl->setCurrentWidget(tsIdentificacao);
    throw Exception(QStringLiteral("É necessário salvar o registro antes de cadastrar informações complementares."));
  }
}

// Counts as modified when a dependent query is being edited or has UpdatesPending, which covers
// rows already posted there but not yet written.
bool TfdFunc::IsModified()
{
  bool m = TfQXSEdit::IsModified();
  if (Modulo)
    for (TQXSQuery* q : {Modulo->TVenVal, Modulo->TVenCompl})
      m = m || (q->Active() && (q->State() == dsEdit || q->State() == dsInsert || q->UpdatesPending()));
  TDataSet* ds = GetDataSet();
  // This call can change state. If the only change is a posted row in TVenVal, the staff row is
  // still in browse, so it is put in edit to take part in the save. An empty dataset has no row to
  // edit and is left alone.
  if (m && ds && ds->State() == dsBrowse && !ds->IsEmpty())
    ds->Edit();
  return m;
}

void TfdFunc::Commit()
{
  // The base form commits first and the module writes afterwards, so an error in the first step
  // keeps GravaAlteracoes from running.
  TfQXSEdit::Commit();
  if (!Modulo)
    return;
  try {
    Modulo->GravaAlteracoes();
  } catch (const EAbort&) {
    // An abort is a silent cancellation and goes on unchanged. Its handler stands before the
    // general one, which would turn it into an error message.
    throw;
  } catch (const Exception& e) {
    // Replaces the database error with one that joins a fixed heading and the text TextoErroBanco
    // extracts; the caller sees a plain Exception, not the original type.
    throw Exception(TextoComMensagemBanco(QStringLiteral("Erro ao salvar !!"), TextoErroBanco(e)));
  }
}

void TfdFunc::Rollback()
{
  // Same order as Commit: the base form drops its own changes, then the module discards its part.
  TfQXSEdit::Rollback();
  if (Modulo)
    Modulo->DescartaAlteracoes();
}
