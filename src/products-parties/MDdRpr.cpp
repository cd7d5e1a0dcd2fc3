/*
 * Builds and runs the edit form for one representative, on top of the pages, grids and data
 * sources that TfdContabil provides. The constructor creates the controls and ties them to data
 * sources by field name, and FormCreate then acquires the dmRpr module and attaches its datasets
 * to those sources. FormShow decides from the company's parameters which optional controls appear.
 * Two records are edited side by side, the main row through dsChild and the complementary row
 * through dsRprCompl, so IsModified and Commit each cover both. FormDestroy detaches the datasets
 * before it gives the module back.
 */
#include "MDdRpr.h"
#include "MDParametros.h"
#include "MDdmRpr.h"
#include "MDuMensagens.h"
#include "MDuUtil.h"
#include "PEuParam.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

// Set back to null by the destructor of the form it points to.
TfdRepres* fdRepres = nullptr;

namespace {

// The page is created without a parent; insertTab hands it to the tab widget, which then owns it.
// Posicao counts from 0, and the pages already at or after it move to the right.
QWidget* RprPagina(QTabWidget* Abas, const char* Nome, const QString& Titulo, int Posicao)
{
  auto* w = new QWidget;
  w->setObjectName(QString::fromLatin1(Nome));
  Abas->insertTab(Posicao, w, Titulo);
  return w;
}

// Chave is the key column in the looked-up table, while Campo is the field of Fonte that receives
// it, and the two names may differ. The payment address, for example, looks up CODETD in GETD and
// stores it in CODETDPGTO.
TQXSLookupSearchKey* RprBusca(QWidget* Pai, const char* Nome, const QString& Tabela, const QString& Chave,
                              const QString& Lista, TDataSource* Fonte, const QString& Campo)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(Tabela);
  k->SetKeyField(Chave);
  k->SetListField(Lista);
  k->SetDataSource(Fonte);
  k->SetDataField(Campo);
  return k;
}

// The field holds the text "1" when checked and "0" when not.
TQXSDBCheckBox* RprMarca(QWidget* Pai, const char* Nome, const QString& Texto, TDataSource* Fonte, const char* Campo)
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  c->SetCaption(Texto);
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

}  // namespace

// No dataset is attached here: the controls know just their source and field name, and stay
// without data until FormCreate.
TfdRepres::TfdRepres(QWidget* Owner) : TfdContabil(Owner)
{
  SetName(QStringLiteral("fdRepres"));
  SetCaption(QStringLiteral("Representantes"));
  Tag = 815001030;
  HelpContext = 5207;
  ChildCtrl->FormID = QStringLiteral("310052");

  // Positions 0 to 3 put the form's own pages ahead of the ones the base class has already added.
  tsIdentificacao = RprPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), 0);
  auto* fi = new QFormLayout(tsIdentificacao);
  // Fixes dsChild as the source, so every edit made through this shortcut belongs to the main row.
  const auto edit = [this](QWidget* P, QFormLayout* L, const char* Nome, const QString& Rotulo, const char* Campo) {
    return AdicionaEditDB(P, L, Nome, Rotulo, dsChild, Campo);
  };
  cCODRPR = new TQXSDBEditMask(tsIdentificacao);
  cCODRPR->setObjectName(QStringLiteral("cCODRPR"));
  cCODRPR->SetDataSource(dsChild);
  cCODRPR->SetDataField(QStringLiteral("CODRPR"));
  cCODRPR->VerificaExistencia = false;
  fi->addRow(QStringLiteral("Código:"), cCODRPR);
  cCGC = edit(tsIdentificacao, fi, "cCGC", QStringLiteral("CNPJ/CPF:"), "CGC");
  cNOME = edit(tsIdentificacao, fi, "cNOME", QStringLiteral("Nome:"), "NOME");
  cINSCRESTADUAL = edit(tsIdentificacao, fi, "cINSCRESTADUAL", QStringLiteral("Inscr. Estadual:"), "INSCRESTADUAL");
  cNOMEFANTASIA = edit(tsIdentificacao, fi, "cNOMEFANTASIA", QStringLiteral("Nome Fantasia:"), "NOMEFANTASIA");
  cSIGLA = edit(tsIdentificacao, fi, "cSIGLA", QStringLiteral("Sigla:"), "SIGLA");
  auto* gb = new QGroupBox(QStringLiteral("Percentuais"), tsIdentificacao);
  auto* fp = new QFormLayout(gb);
  cPERCENTCOMISSAO = edit(gb, fp, "cPERCENTCOMISSAO", QStringLiteral("% Comissão:"), "PERCENTCOMISSAO");
  cPERCENTREPASSE = edit(gb, fp, "cPERCENTREPASSE", QStringLiteral("% Repasse:"), "PERCENTREPASSE");
  fi->addRow(gb);
  cFATCLIENTEDIRETO = RprMarca(tsIdentificacao, "cFATCLIENTEDIRETO", QStringLiteral("Fatura Cliente Direto"), dsChild,
                               "FATCLIENTEDIRETO");
  fi->addRow(cFATCLIENTEDIRETO);
  // The label is kept in a member because FormShow shows or hides it together with its field.
  lblDIAFATURAMENTO = new QLabel(QStringLiteral("Dia de Faturamento:"), tsIdentificacao);
  cDIAFATURAMENTO = new TQXSDBEdit(tsIdentificacao);
  cDIAFATURAMENTO->setObjectName(QStringLiteral("cDIAFATURAMENTO"));
  cDIAFATURAMENTO->SetDataSource(dsChild);
  cDIAFATURAMENTO->SetDataField(QStringLiteral("DIAFATURAMENTO"));
  lblDIAFATURAMENTO->setBuddy(cDIAFATURAMENTO);
  fi->addRow(lblDIAFATURAMENTO, cDIAFATURAMENTO);
  cINATIVO = RprMarca(tsIdentificacao, "cINATIVO", QStringLiteral("Inativo"), dsChild, "INATIVO");
  fi->addRow(cINATIVO);
  cHOMEPAGE = edit(tsIdentificacao, fi, "cHOMEPAGE", QStringLiteral("Home page:"), "HOMEPAGE");
  cEMAIL = edit(tsIdentificacao, fi, "cEMAIL", QStringLiteral("E-mail:"), "EMAIL");

  // Fills one address page. Sufixo is added to both control and field names: with "PGTO", the base
  // "RUA" gives the control cRUAPGTO on field RUAPGTO, and with an empty suffix cRUA on RUA.
  // Principal selects which members receive the controls and adds the contact fields, which exist
  // for the main address only.
  const auto endereco = [&](QWidget* P, const QString& Sufixo, bool Principal) {
    auto* f = new QFormLayout(P);
    // Returns a temporary byte array, so constData() on it is valid only until the end of the call
    // it is passed to.
    const auto nome = [&](const char* Base) { return (QStringLiteral("c") + QLatin1String(Base) + Sufixo).toLatin1(); };
    const auto campo = [&](const char* Base) { return (QLatin1String(Base) + Sufixo).toLatin1(); };
    QList<TQXSDBEdit*> e;
    // The order matters: the members below are taken by index, 0 for RUA, 1 for NUMERO and 4 for
    // CIDADE. The captions hold accented letters and are therefore read as UTF-8.
    const char* campos[][2] = {{"RUA", "Rua:"},
                               {"NUMERO", "Número:"},
                               {"COMPLEMENTO", "Complemento:"},
                               {"BAIRRO", "Bairro:"},
                               {"CIDADE", "Cidade:"}};
    for (const auto& c : campos)
      e << edit(P, f, nome(c[0]).constData(), QString::fromUtf8(c[1]), campo(c[0]).constData());
    auto* etd = RprBusca(P, nome("CODETD").constData(), QStringLiteral("GETD"), QStringLiteral("CODETD"),
                         QStringLiteral("CODETD;NOME"), dsChild, QString::fromLatin1(campo("CODETD")));
    f->addRow(QStringLiteral("Estado:"), etd);
    edit(P, f, nome("CEP").constData(), QStringLiteral("CEP:"), campo("CEP").constData());
    if (Principal) {
      cRUA = e.at(0);
      cNUMERO = e.at(1);
      cCIDADE = e.at(4);
      cCODETD = etd;
      // These field names are used without Sufixo, which is empty for the main address.
      const char* outros[][2] = {{"TELEFONE", "Telefone:"},
                                 {"FAX", "Fax:"},
                                 {"CONTATO", "Contato:"},
                                 {"CELULAR", "Celular:"}};
      for (const auto& c : outros)
        edit(P, f, nome(c[0]).constData(), QString::fromUtf8(c[1]), c[0]);
      cPAIS = edit(P, f, "cPAIS", QStringLiteral("País:"), "PAIS");
    } else {
      cRUAPGTO = e.at(0);
      cCIDADEPGTO = e.at(4);
      cCODETDPGTO = etd;
    }
  };
  tsEndereco = RprPagina(PageCtrl, "tsEndereco", QStringLiteral("Endereço"), 1);
  endereco(tsEndereco, QString(), true);
  tsEnderecoPgto = RprPagina(PageCtrl, "tsEnderecoPgto", QStringLiteral("Endereço (Pagtº)"), 2);
  endereco(tsEnderecoPgto, QStringLiteral("PGTO"), false);

  tsTabelas = RprPagina(PageCtrl, "tsTabelas", QStringLiteral("Tabelas"), 3);
  auto* ft = new QFormLayout(tsTabelas);
  // All five rows are built whatever the parameters say; FormShow hides the unused ones and puts
  // in the configured names. For n = 2 the list table is FTB2, both key and field are CODTB2PCN,
  // and the controls go to index 1 of the arrays.
  for (int n = 1; n <= 5; ++n) {
    lblTabela[n - 1] = new QLabel(QStringLiteral("Tab. Op %1:").arg(n), tsTabelas);
    cCODTBPCN[n - 1] =
        RprBusca(tsTabelas, QStringLiteral("cCODTB%1PCN").arg(n).toLatin1().constData(), QStringLiteral("FTB%1").arg(n),
                 QStringLiteral("CODTB%1PCN").arg(n), QStringLiteral("CODTB%1PCN;DESCRICAO").arg(n), dsChild,
                 QStringLiteral("CODTB%1PCN").arg(n));
    lblTabela[n - 1]->setBuddy(cCODTBPCN[n - 1]);
    ft->addRow(lblTabela[n - 1], cCODTBPCN[n - 1]);
  }

  // Appended after the existing pages, unlike the four inserted at fixed positions.
  tsCompl = new QWidget;
  tsCompl->setObjectName(QStringLiteral("tsCompl"));
  PageCtrl->addTab(tsCompl, QStringLiteral("Campos Complementares"));
  auto* tc = new QVBoxLayout(tsCompl);
  // The complementary fields live in a dataset of their own, so they need a source apart from
  // dsChild.
  dsRprCompl = new TQXSDataSource(this);
  dsRprCompl->setObjectName(QStringLiteral("dsRprCompl"));
  CampoComplView = new TPLCampoComplView(tsCompl);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = QStringLiteral("TRPRCOMPL");
  tc->addWidget(CampoComplView);

  lblCaptionDebito->setText(QStringLiteral("Débitos Default "));
  lblCaptionCredito->setText(QStringLiteral("Créditos Default"));
  // Debit and credit grids get the same columns in the same order.
  for (TQXSDBGrid* g : {gridDebito, gridCredito}) {
    const char* colunas[][2] = {{"CODCONTA", "Conta Contábil"},    {"DESCRICAO", "Descrição"},
                                {"CODFILIAL", "Filial"},           {"CODDEPARTAMENTO", "Depto"},
                                {"PERCENTUAL", "Percentual"},      {"CODCCUSTO", "Centro de Custo"},
                                {"CODHISTP", "Histórico"},         {"CLASSCONTA", "Classif. da Conta"},
                                {"COMPLHISTORICO", "Compl. Hist."}};
    for (const auto& c : colunas)
      g->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  }
  // Modulo is read through this when the copy runs, not now, since it is still null during
  // construction.
  ChildCtrl->OnCopyRecords = [this](QObject*, int, int Para, bool Todos, bool Sobrescreve) {
    Modulo->CopiaRepresentantes(Para, Todos, Sobrescreve);
  };
  resize(720, 520);
}

// The global is cleared only if it points to this instance, so destroying one form does not lose
// track of another.
TfdRepres::~TfdRepres()
{
  if (fdRepres == this)
    fdRepres = nullptr;
}

// The module must be acquired and opened first, because every dataset attached below comes from
// it. The sources are connected before TfdContabil::FormCreate runs.
void TfdRepres::FormCreate()
{
  Modulo = AcquireDataModule(dmRpr);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TRpr);
  SetMainDataSource(dsChild);
  dsRprCompl->SetDataSet(Modulo->TRprCompl);
  dsDebitos->SetDataSet(Modulo->qRprContDeb);
  dsCreditos->SetDataSet(Modulo->qRprContCred);
  dsRateio->SetDataSet(Modulo->qRprRat);
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Without general parameters the mask is empty; AjustaMascaraVazia is called after the mask is
  // set, as it works on the result.
  cCODRPR->SetMascara(p ? p->MascTabRepres().trimmed() : QString());
  AjustaMascaraVazia(cCODRPR);
  TfdContabil::FormCreate();
  // Replaces the constructor's fixed caption with the name configured for this registry.
  if (p)
    SetCaption(p->NomeTabRepres());
  if (!Modulo->TRprCompl->Active())
    Modulo->TRprCompl->Open();
  // The view gets its source once TRprCompl is open, and then loads its fields for the current
  // company, keyed by CODCOLIGADA and CODRPR.
  CampoComplView->SetDataSource(dsRprCompl);
  CampoComplView->CarregaCampos(QStringLiteral("T"), CurrentCodColigada(), QStringLiteral("CODCOLIGADA;CODRPR"));
  if (EhPortugal())
    cINSCRESTADUAL->setVisible(false);
}

// Reads the parameters on each show, so a change in them takes effect the next time the form is
// shown.
void TfdRepres::FormShow()
{
  TfdContabil::FormShow();
  PageCtrl->setCurrentWidget(tsIdentificacao);
  auto cnt = OpenSQLQuery(QStringLiteral("SELECT USAREPRESENTANTE FROM TCNTPAR WHERE CODCOLIGADA = :1"),
                          {CurrentCodColigada()});
  // A company with no row in TCNTPAR counts as not using representatives in contracts, and the
  // billing controls stay hidden.
  const bool contratos = !cnt->Eof() && cnt->Fields(0)->AsInteger() == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{lblDIAFATURAMENTO, cDIAFATURAMENTO, cFATCLIENTEDIRETO})
    w->setVisible(contratos);
  // The accounting queries are opened only when their page is visible, and those already active
  // are left alone.
  if (PageCtrl->isTabVisible(PageCtrl->indexOf(tsContabilidade)))
    for (TQXSQuery* q : {Modulo->qRprContDeb, Modulo->qRprContCred, Modulo->qRprRat})
      if (!q->Active())
        q->Open();
  TPECXParametros* fin = ParametrosPecuno();
  // With no financial parameters all five flags are false and the names empty, so the whole set of
  // lookups is hidden.
  const bool usa[] = {fin && fin->UsarTabOp1, fin && fin->UsarTabOp2, fin && fin->UsarTabOp3, fin && fin->UsarTabOp4,
                      fin && fin->UsarTabOp5};
  const QString nomes[] = {fin ? fin->NomeTabOp1 : QString(), fin ? fin->NomeTabOp2 : QString(),
                           fin ? fin->NomeTabOp3 : QString(), fin ? fin->NomeTabOp4 : QString(),
                           fin ? fin->NomeTabOp5 : QString()};
  for (int n = 0; n < 5; ++n) {
    lblTabela[n]->setVisible(usa[n]);
    cCODTBPCN[n]->setVisible(usa[n]);
    lblTabela[n]->setText(nomes[n] + u':');
  }
  DoStateChange();
}

// The sources let go of the datasets while the module still exists; releasing it first could leave
// them pointing at destroyed datasets. Clearing Modulo makes the null tests in IsModified and
// Commit hold afterwards.
void TfdRepres::FormDestroy()
{
  for (TQXSDataSource* s : {dsRprCompl, dsDebitos, dsCreditos, dsRateio})
    s->SetDataSet(nullptr);
  TfdContabil::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfdRepres::DoStateChange()
{
  TfdContabil::DoStateChange();
  // No dataset, or any state other than dsInsert, makes the field read-only.
  TDataSet* ds = GetDataSet();
  // the billing day is typed only for a new representative
  if (cDIAFATURAMENTO)
    cDIAFATURAMENTO->setReadOnly(!ds || ds->State() != dsInsert);
}

// Refuses two pages by returning to the identification page. Accounting needs just a typed code,
// while the complementary fields need a saved row. The base handler runs only when the page is
// accepted.
void TfdRepres::PageCtrlChange()
{
  TDataSet* ds = GetDataSet();
  QWidget* atual = PageCtrl->currentWidget();
  if (ds && atual == tsContabilidade && ds->FieldByName(QStringLiteral("CODRPR"))->AsString().trimmed().isEmpty()) {
    PageCtrl->setCurrentWidget(tsIdentificacao);
    MensagemInformacao(QStringLiteral("Informe primeiro o código do representante!"));
    return;
  }
  if (ds && atual == tsCompl && ds->State() == dsInsert) {
    // The page is switched back before the throw, since nothing after it would run.
    PageCtrl->setCurrentWidget(tsIdentificacao);
    throw Exception(
        QStringLiteral("É necessário salvar o representante antes de cadastrar informações complementares."));
  }
  TfdContabil::PageCtrlChange();
}

// This has a side effect: a pending change in the complementary row alone also puts the main row
// into edit, so the main dataset's state shows that there is something to save. An empty dataset
// is left as it is, having no row to edit.
bool TfdRepres::IsModified()
{
  const bool m =
      TfdContabil::IsModified() || (Modulo && Modulo->TRprCompl->Active() &&
                                    (Modulo->TRprCompl->State() == dsEdit || Modulo->TRprCompl->State() == dsInsert));
  TDataSet* ds = GetDataSet();
  if (m && ds && ds->State() == dsBrowse && !ds->IsEmpty())
    ds->Edit();
  return m;
}

// The main row is committed first, and the complementary row is posted only if that did not raise.
void TfdRepres::Commit()
{
  TfdContabil::Commit();
  if (Modulo)
    Modulo->PostCompl();
}
