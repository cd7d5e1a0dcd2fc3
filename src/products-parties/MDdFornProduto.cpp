/*
 * Runs the modal dialog that edits one customer/supplier row of a product. AbreFornProduto is the
 * way in: it opens the rows, creates the form on first use, binds it, puts the row in insert or
 * edit, opens the complementary fields and shows the form. The constructor builds the controls and
 * their sources, but most sources get a dataset only in Vincula, which re-points them to the given
 * TdmProduto at each opening. On OK the pending complementary value is posted first, then the
 * inherited confirmation runs, and after an mrOk the module is told to keep the complementary
 * values.
 */
#include "MDdFornProduto.h"
#include "MDParametros.h"
#include "MDdmProduto.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "core/Exception.h"
#include "QXSSmartDataSet.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

// Single instance: AbreFornProduto creates it when this is null and reuses it afterwards, so state
// left in the form survives from one opening to the next.
TfdFornProduto* fdFornProduto = nullptr;

TfdFornProduto::TfdFornProduto(QWidget* Owner) : TfdPrdDetalhe(Owner)
{
  SetName(QStringLiteral("fdFornProduto"));
  SetCaption(QStringLiteral("Clientes/Fornecedores do Produto"));
  // The query is only prepared here. Its two parameters are filled and it is opened in Vincula, so
  // each opening of the dialog reads the list for the company and setting then in force.
  LookCfo = new TQXSQuery(this);
  LookCfo->setObjectName(QStringLiteral("LookCfo"));
  LookCfo->DatabaseName = DefaultDatabaseName;
  // :GLOBAL 1 also offers the customers/suppliers of company 0
  LookCfo->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, CODETD, CGCCFO FROM FCFO WHERE "
                     "CODCOLIGADA = :CODCOLIGADA OR (CODCOLIGADA = 0 AND :GLOBAL = 1) ORDER BY "
                     "CODCFO"));
  dsCfo = new TDataSource(this);
  dsCfo->SetDataSet(LookCfo);
  dsHistorico = new TDataSource(this);
  dsMoeda = new TDataSource(this);
  dsIRRF = new TDataSource(this);
  dsCompl = new TDataSource(this);

  PageCtrl = new QTabWidget(this);
  PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
  Corpo->addWidget(PageCtrl);
  // The page comes back through the reference, so the tab member is already set when the controls
  // that use it as parent are created.
  const auto pagina = [this](QWidget*& Pagina, const char* Nome, const QString& Titulo) {
    Pagina = new QWidget;
    Pagina->setObjectName(QString::fromLatin1(Nome));
    PageCtrl->addTab(Pagina, Titulo);
  };
  pagina(tsIdentificacao, "tsIdentificacao", QStringLiteral("Identificação"));
  pagina(tsHistorico, "tsHistorico", QStringLiteral("Histórico"));
  pagina(tsComplementares, "tsComplementares", QStringLiteral("Campos Complementares"));

  const auto lista = [this](QWidget* Pai, const char* Nome, const char* Campo, TDataSource* Fonte, const char* Chave,
                            const char* Campos) { return ListaDetalhe(Pai, Nome, Campo, Fonte, Chave, Campos); };
  const auto edit = [this](QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, const char* Campo) {
    return EditDetalhe(Pai, L, Nome, Rotulo, Campo);
  };
  // Both flags of this page are stored as the texts 1 and 0; ValueChecked and ValueUnchecked must
  // match what the columns hold.
  const auto marca = [this](QWidget* Pai, const char* Nome, const QString& Texto, const char* Campo) {
    auto* c = new TQXSDBCheckBox(Pai);
    c->setObjectName(QString::fromLatin1(Nome));
    c->SetCaption(Texto);
    c->ValueChecked = QStringLiteral("1");
    c->ValueUnchecked = QStringLiteral("0");
    c->SetDataSource(dsDetalhe);
    c->SetDataField(QString::fromLatin1(Campo));
    return c;
  };

  auto* fi = new QFormLayout(tsIdentificacao);
  // The choice is stored as a company and code pair. The list can mix the current company with
  // company 0, so the same CODCFO under companies 3 and 0 is two different choices, and the code
  // alone would not tell them apart.
  cCODCFO = lista(tsIdentificacao, "cCODCFO", "CODCOLCFO;CODCFO", dsCfo, "CODCOLIGADA;CODCFO",
                  "CODCFO;NOMEFANTASIA;CODETD;CGCCFO");
  // Bound to the same field pair as cCODCFO, so a choice made in one combo shows in the other. The
  // list columns given here are a starting value that DefineListaNome replaces at each opening.
  cNOMECFO = lista(tsIdentificacao, "cNOMECFO", "CODCOLCFO;CODCFO", dsCfo, "CODCOLIGADA;CODCFO", "NOME;CODCFO");
  auto* cfo = new QHBoxLayout;
  cfo->addWidget(cCODCFO, 1);
  cfo->addWidget(cNOMECFO, 2);
  auto* lCfo = new QLabel(QStringLiteral("Cliente/Fornecedor:"), tsIdentificacao);
  lCfo->setBuddy(cCODCFO);
  fi->addRow(lCfo, cfo);
  cCODNOFORN = edit(tsIdentificacao, fi, "cCODNOFORN", QStringLiteral("Cód. no Cli./For:"), "CODNOFORN");
  cFATOREMBALAGEM =
      edit(tsIdentificacao, fi, "cFATOREMBALAGEM", QStringLiteral("Fator da Embalagem:"), "FATOREMBALAGEM");
  cPERCENTFORNECIMENTO =
      edit(tsIdentificacao, fi, "cPERCENTFORNECIMENTO", QStringLiteral("% Fornecimento:"), "PERCENTFORNECIMENTO");
  cVALOR = edit(tsIdentificacao, fi, "cVALOR", QStringLiteral("Valor:"), "VALOR");
  cDT_VALIDADE = new TQXSDBEditDate(tsIdentificacao);
  cDT_VALIDADE->setObjectName(QStringLiteral("cDT_VALIDADE"));
  cDT_VALIDADE->SetDataSource(dsDetalhe);
  cDT_VALIDADE->SetDataField(QStringLiteral("DT_VALIDADE"));
  fi->addRow(QStringLiteral("Data de Validade:"), cDT_VALIDADE);
  cPATH_IMAGEM =
      edit(tsIdentificacao, fi, "cPATH_IMAGEM", QStringLiteral("Caminho da imagem (em disco):"), "PATH_IMAGEM");
  cNUM_CONTRATO = edit(tsIdentificacao, fi, "cNUM_CONTRATO", QStringLiteral("Num. Contrato:"), "NUM_CONTRATO");
  cDESCONTO = edit(tsIdentificacao, fi, "cDESCONTO", QStringLiteral("% Desconto:"), "DESCONTO");
  cCAMPOLIVRE = edit(tsIdentificacao, fi, "cCAMPOLIVRE", QStringLiteral("Campo Livre"), "CAMPOLIVRE");
  cCODMOEDAPRECO = lista(tsIdentificacao, "cCODMOEDAPRECO", "CODMOEDAPRECO", dsMoeda, "SIMBOLO", "SIMBOLO;DESCRICAO");
  fi->addRow(QStringLiteral("Moeda:"), cCODMOEDAPRECO);
  auto* marcas = new QHBoxLayout;
  cATIVO = marca(tsIdentificacao, "cATIVO", QStringLiteral("Ativo"), "ATIVO");
  cFORNECPRIORITARIO =
      marca(tsIdentificacao, "cFORNECPRIORITARIO", QStringLiteral("Prioritário p/ cotação"), "FORNECPRIORITARIO");
  marcas->addWidget(cATIVO);
  marcas->addWidget(cFORNECPRIORITARIO);
  marcas->addStretch();
  fi->addRow(marcas);
  auto* gbIRRF = new QGroupBox(QStringLiteral("IRRF:"), tsIdentificacao);
  gbIRRF->setObjectName(QStringLiteral("gbIRRF"));
  auto* fr = new QFormLayout(gbIRRF);
  cCODIGOIRRF = lista(gbIRRF, "cCODIGOIRRF", "CODIGOIRRF", dsIRRF, "CODRECEITA", "CODRECEITA;DESCRICAO");
  fr->addRow(QStringLiteral("Código:"), cCODIGOIRRF);
  cDEDUCAOIRRF = edit(gbIRRF, fr, "cDEDUCAOIRRF", QStringLiteral("Dedução (%):"), "DEDUCAOIRRF");
  fi->addRow(gbIRRF);

  auto* vh = new QVBoxLayout(tsHistorico);
  grdHistorico = new TQXSDBGrid(tsHistorico);
  grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
  grdHistorico->SetDataSource(dsHistorico);
  grdHistorico->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
  grdHistorico->AddColumn(QStringLiteral("NUM_CONTRATO"), QStringLiteral("Contrato"));
  grdHistorico->AddColumn(QStringLiteral("DT_VALIDADE"), QStringLiteral("Data de Validade"));
  grdHistorico->AddColumn(QStringLiteral("DATAATUALIZACAO"));
  vh->addWidget(grdHistorico);
  // one row per complementary field, the value typed below the list
  auto* vc = new QVBoxLayout(tsComplementares);
  dbgCompl = new TQXSDBGrid(tsComplementares);
  dbgCompl->setObjectName(QStringLiteral("dbgCompl"));
  // Cells cannot be edited in place, which leaves cValorCompl as this page's editor of VALUE;
  // btnOkClick relies on that when it looks for text still being typed.
  dbgCompl->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgCompl->SetDataSource(dsCompl);
  dbgCompl->AddColumn(QStringLiteral("FIELDNAMELONG"), QStringLiteral("Campo"));
  dbgCompl->AddColumn(QStringLiteral("VALUE"), QStringLiteral("Valor"));
  vc->addWidget(dbgCompl, 1);
  auto* fc = new QFormLayout;
  cValorCompl = new TQXSDBEdit(tsComplementares);
  cValorCompl->setObjectName(QStringLiteral("cValorCompl"));
  cValorCompl->SetDataSource(dsCompl);
  cValorCompl->SetDataField(QStringLiteral("VALUE"));
  fc->addRow(QStringLiteral("Valor:"), cValorCompl);
  vc->addLayout(fc);

  // Connected after the tabs are added: QTabWidget emits currentChanged for the first page it
  // receives, and PageCtrlChange should not run on a form still being built.
  connect(PageCtrl, &QTabWidget::currentChanged, this, Guarded([this] { PageCtrlChange(); }));
  resize(620, 560);
}

TfdFornProduto::~TfdFornProduto()
{
  // The test keeps a second instance from clearing a pointer that is not its own. Once it is null,
  // the next AbreFornProduto builds a new form instead of using a destroyed one.
  if (fdFornProduto == this)
    fdFornProduto = nullptr;
}

// Must run before the form is shown, and again when the form is reused, since the module may not
// be the one of the last opening.
void TfdFornProduto::Vincula(TdmProduto* Produto)
{
  VinculaDetalhe(Produto, Produto->qPrdCfo);
  dsHistorico->SetDataSet(Produto->qPrdCfoHist);
  dsMoeda->SetDataSet(Produto->LookMoeda);
  dsIRRF->SetDataSet(Produto->qIRRF);
  dsCompl->SetDataSet(Produto->ComplementosCfo()->DataSet());
  // The casts give the braced list one element type. A list that is already open keeps its rows
  // and is not read again.
  for (TDataSet* d : {static_cast<TDataSet*>(Produto->LookMoeda), static_cast<TDataSet*>(Produto->qIRRF)})
    if (!d->Active())
      d->Open();
  // Closed first so that the Open below runs with the new parameters. For company 3 with
  // AceitaCfoGlobal on, GLOBAL is 1 and the rows of companies 3 and 0 are offered; with it off,
  // GLOBAL is 0 and those of company 3 remain.
  LookCfo->Close();
  LookCfo->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
  LookCfo->ParamByName(QStringLiteral("GLOBAL"))->SetValue(ParametrosPecuno()->AceitaCfoGlobal ? 1 : 0);
  LookCfo->Open();
}

void TfdFornProduto::DefineListaNome(const QString& Campos) { cNOMECFO->SetListField(Campos); }

void TfdFornProduto::DoShow()
{
  // The form is reused, so the page left open last time is replaced by the first one. If this
  // fires PageCtrlChange, it returns at once because the current page is then tsIdentificacao.
  PageCtrl->setCurrentWidget(tsIdentificacao);
  TfdPrdDetalhe::DoShow();
}

// Keeps the user off the complementary page while the supplier row is still being inserted; a row
// in edit passes.
void TfdFornProduto::PageCtrlChange()
{
  if (PageCtrl->currentWidget() != tsComplementares)
    return;
  TDataSet* d = Detalhe();
  if (d && d->State() == dsInsert) {
    // Going back fires currentChanged again, but the nested call finds tsIdentificacao and
    // returns, so there is no loop and the message appears once.
    PageCtrl->setCurrentWidget(tsIdentificacao);
    MessageDlg(QStringLiteral("É necessário salvar o registro antes de cadastrar informações complementares."), mtError,
               {mbOK});
  }
}

// The complementary value being typed is kept with the supplier's row.
void TfdFornProduto::btnOkClick()
{
  TDataSet* c = dsCompl->DataSet();
  if (c && c->Active()) {
    // The focus may still be in the value field when OK is triggered. Its text is pushed into the
    // record before the Post below, so that the posted row includes it.
    if (cValorCompl->hasFocus())
      cValorCompl->GetDataLink()->UpdateRecordNow();
    if (c->State() == dsEdit || c->State() == dsInsert)
      c->Post();
  }
  // The inherited handler decides whether the dialog is accepted, so ModalResult is read after it;
  // with any result other than mrOk, GuardaComplementosCfo is not called.
  TfdPrdDetalhe::btnOkClick();
  if (Modulo && ModalResult() == mrOk)
    Modulo->GuardaComplementosCfo();
}

bool AbreFornProduto(TdmProduto* Produto, bool Novo)
{
  TDataSet* cfo = Produto->qPrdCfo;
  if (!cfo->Active())
    cfo->Open();
  // Edit needs an existing row, while Novo goes on with an empty list because it appends its own.
  if (!Novo && cfo->IsEmpty())
    return false;
  if (!fdFornProduto)
    fdFornProduto = new TfdFornProduto(Application->MainForm());
  TfdFornProduto* d = fdFornProduto;
  try {
    d->Vincula(Produto);
    // The value R puts NOME first in the name list. Any other value, or no parameter cache at all,
    // puts NOMEFANTASIA first.
    TCacheParItemGerais* par = ParametrosGeraisAtuais();
    d->DefineListaNome(par && par->CampoDescreveCFO() == QLatin1String("R") ? QStringLiteral("NOME;CODCFO")
                                                                            : QStringLiteral("NOMEFANTASIA;CODCFO"));
    if (Novo)
      cfo->Append();
    else
      cfo->Edit();
    // Comes after Append or Edit, so the supplier row is already in its insert or edit state when
    // its complementary fields are opened.
    Produto->AbreComplementosCfo();
  } catch (...) {
    // A failure in any preparation step lands here: the half-made insert or edit is cancelled so
    // that it does not stay pending in qPrdCfo, the complementary fields are closed, and the error
    // goes on to the caller.
    d->Hide();
    if (cfo->State() == dsEdit || cfo->State() == dsInsert)
      cfo->Cancel();
    Produto->FechaComplementosCfo();
    throw;
  }
  // Local guard that closes the complementary fields on the way out, even when ShowModal throws.
  // Its destructor runs after the modal loop has ended, so btnOkClick has already called
  // GuardaComplementosCfo by then.
  struct TFecha {
    TdmProduto* Produto;
    ~TFecha() { Produto->FechaComplementosCfo(); }
  } fecha{Produto};
  return d->ShowModal() == mrOk;
}
