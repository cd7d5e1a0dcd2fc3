/*
 * Builds and runs the edit form for one product lot: identification, complementary fields and
 * balances. The constructor lays out the controls and prepares the lookup queries without opening
 * them; FormCreate then acquires the data module, opens the queries and binds the module's
 * datasets to the data sources the controls already point at. Edits go through dsChild to
 * qLotePrd, and Commit writes them together with the complementary values. FormDestroy unbinds and
 * releases, so Modulo is usable only between those two calls.
 */
#include "MDdLoteProduto.h"
#include "MDParametros.h"
#include "MDTransacaoPropria.h"
#include "MDdmLotePrd.h"
#include "PLRecordView.h"
#include "PEuParam.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdLoteProduto* fdLoteProduto = nullptr;

namespace {

QString NomeProdutosLote()
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString n = p ? p->NomeTabelaProd().trimmed() : QString();
  return n.isEmpty() ? QStringLiteral("Produtos/Serviços") : n;
}

bool UsaNumLoteSeqLote()
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p && p->UsaNumLoteSeq();
}

}  // namespace

// The current company is written into the lookup SQL here, so the lists keep the company the form
// was built under even if it changes later.
TfdLoteProduto::TfdLoteProduto(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdLoteProduto"));
  SetCaption(QStringLiteral("Lotes do ") + NomeProdutosLote());
  HelpContext = 5285;
  const int coligada = CurrentCodColigada();
  // The IS NULL tests are needed because in SQL a NULL compared with <> does not come out true: a
  // product with no TIPOCALCULOCUSTO would otherwise drop out of the list, and so would one with
  // no INATIVO value.
  auto* produtos = Lista("qProdutos", QStringLiteral("SELECT CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA FROM TPRD "
                                                     "WHERE (CODCOLIGADA = %1) AND (INATIVO = 0 OR INATIVO IS NULL) "
                                                     "AND (CONTROLADOPORLOTE = 1) AND ((TIPOCALCULOCUSTO IS NULL) OR  "
                                                     "(TIPOCALCULOCUSTO <> 1 AND  TIPOCALCULOCUSTO <> 2)) ORDER BY "
                                                     "CODIGOPRD")
                                          .arg(coligada));
  const TPECXParametros* pe = ParametrosPecuno();
  // For company 5 with AceitaCfoGlobal on, the filter becomes ((CODCOLIGADA = 5) OR (CODCOLIGADA =
  // 0)) AND (PAGREC = 2 OR PAGREC = 3). The outer parentheses keep the PAGREC test applied to both
  // companies. Without parameters only the company's own suppliers are listed.
  auto* fornecedores =
      Lista("qFornecedores",
            QStringLiteral(
                "SELECT CODCOLIGADA, CODCFO, NOMEFANTASIA FROM FCFO WHERE ((CODCOLIGADA = %1)%2) AND (PAGREC = 2 "
                "OR PAGREC = 3) ORDER BY CODCFO")
                .arg(coligada)
                .arg(pe && pe->AceitaCfoGlobal ? QStringLiteral(" OR (CODCOLIGADA = 0)") : QString()));
  auto* fabricantes =
      Lista("qFabricantes",
            QStringLiteral("SELECT CODFAB, NOME FROM TFAB WHERE (CODCOLIGADA = %1) ORDER BY CODFAB").arg(coligada));
  dsProdutos = new TQXSDataSource(this);
  dsProdutos->SetDataSet(produtos);
  dsFornecedores = new TQXSDataSource(this);
  dsFornecedores->SetDataSet(fornecedores);
  dsFabricantes = new TQXSDataSource(this);
  dsFabricantes->SetDataSet(fabricantes);
  // This source, dsSaldos and dsCompl stay without a dataset until FormCreate, because their
  // queries belong to the module.
  dsStatus = new TQXSDataSource(this);
  dsSaldos = new TQXSDataSource(this);
  dsSaldos->setObjectName(QStringLiteral("dsSaldos"));
  dsCompl = new TQXSDataSource(this);
  dsCompl->setObjectName(QStringLiteral("dsCompl"));

  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  cIDLOTE = AdicionaEditDB(tsIdentificacao, f, "cIDLOTE", QStringLiteral("Identif. Lote:"), dsChild, "IDLOTE");
  cIDLOTE->SetReadOnly(true);
  cIDPRD = Escolha(tsIdentificacao, "cIDPRD", dsProdutos, QStringLiteral("IDPRD"), QStringLiteral("IDPRD"),
                   QStringLiteral("CODIGOPRD;NOMEFANTASIA"));
  cNOMEPRD = Escolha(tsIdentificacao, "cNOMEPRD", dsProdutos, QStringLiteral("IDPRD"), QStringLiteral("IDPRD"),
                     QStringLiteral("NOMEFANTASIA;CODIGOPRD"));
  f->addRow(QStringLiteral("Produto:"), CodigoENome(cIDPRD, cNOMEPRD));
  cNUMLOTE = AdicionaEditDB(tsIdentificacao, f, "cNUMLOTE", QStringLiteral("Número do Lote:"), dsChild, "NUMLOTE");
  cNUMLOTEFABRICANTE = AdicionaEditDB(tsIdentificacao, f, "cNUMLOTEFABRICANTE",
                                      QStringLiteral("Núm. Lote no Fabricante:"), dsChild, "NUMLOTEFABRICANTE");
  cIDSTATUS = Escolha(tsIdentificacao, "cIDSTATUS", dsStatus, QStringLiteral("IDSTATUS"), QStringLiteral("IDSTATUS"),
                      QStringLiteral("DESCRICAO"));
  f->addRow(QStringLiteral("Status:"), cIDSTATUS);
  cDATAFABRICACAO = AdicionaEditDB(tsIdentificacao, f, "cDATAFABRICACAO", QStringLiteral("Data Fabricação:"), dsChild,
                                   "DATAFABRICACAO");
  cDATAVALIDADE =
      AdicionaEditDB(tsIdentificacao, f, "cDATAVALIDADE", QStringLiteral("Data Validade:"), dsChild, "DATAVALIDADE");
  cDATAENTRADA =
      AdicionaEditDB(tsIdentificacao, f, "cDATAENTRADA", QStringLiteral("Data Entrada:"), dsChild, "DATAENTRADA");
  // The supplier key has two parts because the list can mix the company's own suppliers with those
  // of company 0, and a code alone would not tell them apart. CODCOLCFO pairs with CODCOLIGADA by
  // position.
  cCODCFO = Escolha(tsIdentificacao, "cCODCFO", dsFornecedores, QStringLiteral("CODCOLCFO;CODCFO"),
                    QStringLiteral("CODCOLIGADA;CODCFO"), QStringLiteral("CODCFO;NOMEFANTASIA"));
  cNOMECFO = Escolha(tsIdentificacao, "cNOMECFO", dsFornecedores, QStringLiteral("CODCOLCFO;CODCFO"),
                     QStringLiteral("CODCOLIGADA;CODCFO"), QStringLiteral("NOMEFANTASIA;CODCFO"));
  f->addRow(QStringLiteral("Fornecedor:"), CodigoENome(cCODCFO, cNOMECFO));
  cCODFAB = Escolha(tsIdentificacao, "cCODFAB", dsFabricantes, QStringLiteral("CODFAB"), QStringLiteral("CODFAB"),
                    QStringLiteral("CODFAB;NOME"));
  cNOMEFAB = Escolha(tsIdentificacao, "cNOMEFAB", dsFabricantes, QStringLiteral("CODFAB"), QStringLiteral("CODFAB"),
                     QStringLiteral("NOME;CODFAB"));
  f->addRow(QStringLiteral("Fabricante:"), CodigoENome(cCODFAB, cNOMEFAB));
  btnRotinaCustomizada = new QPushButton(QStringLiteral("Rotina Customizada"), tsIdentificacao);
  btnRotinaCustomizada->setObjectName(QStringLiteral("btnRotinaCustomizada"));
  f->addRow(QString(), btnRotinaCustomizada);
  connect(btnRotinaCustomizada, &QPushButton::clicked, this, Guarded([this] { btnRotinaCustomizadaClick(); }));

  tsCampoCompl = new QWidget;
  tsCampoCompl->setObjectName(QStringLiteral("tsCampoCompl"));
  PageCtrl->addTab(tsCampoCompl, QStringLiteral("Campo Complementar"));
  auto* vc = new QVBoxLayout(tsCampoCompl);
  CampoComplView = new TPLCampoComplView(tsCampoCompl);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = QStringLiteral("TLOTEPRDCOMPL");
  vc->addWidget(CampoComplView);

  tsSaldos = new QWidget;
  tsSaldos->setObjectName(QStringLiteral("tsSaldos"));
  PageCtrl->addTab(tsSaldos, QStringLiteral("Saldos"));
  auto* vs = new QVBoxLayout(tsSaldos);
  gridSaldos = new TQXSDBGrid(tsSaldos);
  gridSaldos->setObjectName(QStringLiteral("gridSaldos"));
  gridSaldos->SetDataSource(dsSaldos);
  gridSaldos->ReadOnly = true;
  vs->addWidget(gridSaldos);
  btnConfigurarColunas = new QPushButton(QStringLiteral("Configurar colunas"), tsSaldos);
  btnConfigurarColunas->setObjectName(QStringLiteral("btnConfigurarColunas"));
  connect(btnConfigurarColunas, &QPushButton::clicked, this, Guarded([this] {
            TfQXSViewConfig dlg(this);
            dlg.Executa(gridSaldos);
          }));
  auto* hs = new QHBoxLayout;
  hs->addWidget(btnConfigurarColunas);
  hs->addStretch(1);
  vs->addLayout(hs);
  resize(640, 460);
}

TfdLoteProduto::~TfdLoteProduto()
{
  // Clears the global only when it points here, so destroying another instance leaves it alone.
  if (fdLoteProduto == this)
    fdLoteProduto = nullptr;
}

TQXSQuery* TfdLoteProduto::Lista(const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(this);
  q->setObjectName(QLatin1String(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  FListas << q;
  return q;
}

// Campo holds the lot's field, or several separated by semicolons, and Chave the matching ones of
// the list in the same order. The box writes through dsChild, which has no dataset before
// FormCreate. The caller places the box in a layout.
TQXSDBLookupComboBox* TfdLoteProduto::Escolha(QWidget* Pai, const char* Nome, TQXSDataSource* Lista,
                                              const QString& Campo, const QString& Chave, const QString& Mostra)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QLatin1String(Nome));
  c->SetDataSource(dsChild);
  c->SetDataField(Campo);
  c->SetListSource(Lista);
  c->SetKeyField(Chave);
  c->SetListField(Mostra);
  c->setMinimumWidth(260);
  return c;
}

// A choice by code beside the same choice by name.
QLayout* TfdLoteProduto::CodigoENome(TQXSDBLookupComboBox* Codigo, TQXSDBLookupComboBox* Nome)
{
  auto* l = new QHBoxLayout;
  Codigo->setMinimumWidth(140);
  Nome->setMinimumWidth(200);
  l->addWidget(Codigo);
  l->addWidget(Nome, 1);
  return l;
}

void TfdLoteProduto::FormCreate()
{
  Modulo = AcquireDataModule(dmLotePrd);
  for (TQXSQuery* q : FListas)
    q->Open();
  dsStatus->SetDataSet(Modulo->qStatus);
  ActivateDataSets({Modulo->qStatus});
  // A module that already has its lots open keeps its filter and row, so the form shows the lot
  // that is current there; otherwise it is opened with an empty filter.
  if (!Modulo->qLotePrd->Active())
    Modulo->Filtra(QString());
  dsChild->SetDataSet(Modulo->qLotePrd);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  // the module writes the lot when it is posted
  ControlUpdates = false;
  Modulo->ReabreDetalhes();
  // Both detail queries take the company and the current lot's IDLOTE as parameters, in that
  // order, so qLotePrd must be open and positioned by now. They are prepared before being
  // activated below.
  PrepareSQLDataSet(Modulo->qLoteCompl, Modulo->qLoteCompl->SQLText(),
                    {CurrentCodColigada(), Modulo->qLotePrd->FieldByName(QStringLiteral("IDLOTE"))->AsVariant()});
  PrepareSQLDataSet(Modulo->qSaldos, Modulo->qSaldos->SQLText(),
                    {CurrentCodColigada(), Modulo->qLotePrd->FieldByName(QStringLiteral("IDLOTE"))->AsVariant()});
  ActivateDataSets({Modulo->qLoteCompl, Modulo->qSaldos});
  dsCompl->SetDataSet(Modulo->qLoteCompl);
  dsSaldos->SetDataSet(Modulo->qSaldos);
  CampoComplView->SetDataSource(dsCompl);
  CampoComplView->CarregaCampos(QStringLiteral("T"), CurrentCodColigada(), QStringLiteral("CODCOLIGADA, IDLOTE"));
}

void TfdLoteProduto::FormShow()
{
  TfQXSEdit::FormShow();
  // With sequential numbering the number is assigned in Commit, so typing is blocked.
  // DoStateChange applies the same rule again when the state changes.
  cNUMLOTE->setEnabled(!UsaNumLoteSeqLote());
}

void TfdLoteProduto::FormDestroy()
{
  // The sources are detached first, so no control still shows a dataset while it is being
  // deactivated and the module released.
  dsCompl->SetDataSet(nullptr);
  dsSaldos->SetDataSet(nullptr);
  dsStatus->SetDataSet(nullptr);
  TfQXSEdit::FormDestroy();
  if (Modulo) {
    DeactivateDataSets({Modulo->qLoteCompl, Modulo->qSaldos, Modulo->qStatus});
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfdLoteProduto::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* ds = GetDataSet();
  const bool inserindo = ds && ds->State() == dsInsert;
  // Complementary values need a saved lot, so the page is disabled while the lot is new;
  // PageCtrlChange also turns the user away from it.
  tsCampoCompl->setEnabled(!inserindo);
  if (cNUMLOTE)
    cNUMLOTE->setEnabled(!UsaNumLoteSeqLote());
}

void TfdLoteProduto::PageCtrlChange()
{
  TDataSet* ds = GetDataSet();
  if (PageCtrl->currentWidget() == tsSaldos) {
    // the columns under the slot names the balances took at opening, in the user's layout
    gridSaldos->SetDataSource(dsSaldos);
    CarregaConfigGrid(gridSaldos);
  }
  // The page is switched back before the message opens, so the complementary page is not left
  // showing behind it.
  if (PageCtrl->currentWidget() == tsCampoCompl && ds && ds->State() == dsInsert) {
    PageCtrl->setCurrentWidget(tsIdentificacao);
    MessageDlg(QStringLiteral("Antes de trabalhar com campos complementares para esse lote é necessário salvá-lo."),
               mtError, mbOK);
  }
}

// FormCreate must have run, since the dataset comes from the module. CodColCfo is used only when
// CodCfo is given, so a supplier company is not stored without its code. Returns the modal result.
int TfdLoteProduto::Inclui(int IdPrd, int CodColCfo, const QString& CodCfo)
{
  TDataSet* ds = GetDataSet();
  if (!ds->Active())
    ds->Open();
  ds->Insert();
  ds->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(IdPrd);
  if (!CodCfo.isEmpty()) {
    ds->FieldByName(QStringLiteral("CODCOLCFO"))->SetAsInteger(CodColCfo);
    ds->FieldByName(QStringLiteral("CODCFO"))->SetAsString(CodCfo);
  }
  btnSalvar->setVisible(true);
  for (QPushButton* b : {btnNovo, btnExcluir, btnDesfazer})
    b->setVisible(false);
  // The caller chose the product, so neither box may change it. Nothing here undoes this or the
  // hidden buttons afterwards.
  cIDPRD->setEnabled(false);
  cNOMEPRD->setEnabled(false);
  return ShowModal();
}

void TfdLoteProduto::Commit()
{
  TDataSet* ds = GetDataSet();
  // Without a product nothing is written and no error is raised; the record stays in its current
  // state.
  if (ds->FieldByName(QStringLiteral("IDPRD"))->IsNull())
    return;
  // Only a new lot takes a number, replacing whatever NUMLOTE held; saving an existing lot keeps
  // the number it has.
  if (UsaNumLoteSeqLote() && ds->State() == dsInsert)
    ds->FieldByName(QStringLiteral("NUMLOTE"))->SetAsString(Modulo->ProximoNumLote());
  // the complementary values and the lot are written together
  TTransacaoPropria t(DefaultConnection());
  // If either write throws, t is destroyed uncommitted and a transaction it opened is rolled back.
  // When one was already open, t opens none and the outcome is left to whoever started it.
  Modulo->GravaComplemento();
  TfQXSEdit::Commit();
  t.Commit();
  // Done only after the transaction has gone through, so a failed save keeps the complementary
  // changes pending for another try.
  Modulo->qLoteCompl->CommitUpdates();
}

// Hands the lot's dataset to the plugin command registered under this event name. With no plugin,
// or no such command, the click does nothing on a saved lot.
void TfdLoteProduto::btnRotinaCustomizadaClick()
{
  TDataSet* ds = GetDataSet();
  if (ds->State() == dsInsert)
    throw Exception(
        QStringLiteral("O lote deve ser salvo antes do preenchimento das informações customizadas do lote."));
  TQXSPlugin* p = QXSPlugin();
  const QString evento = QStringLiteral("ccOnClickBtnDialogLotePrd");
  if (p && p->Commands()->IsRegistered(evento))
    p->Commands()->Execute(evento, false, ds);
}
