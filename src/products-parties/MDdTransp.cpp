/*
 * Edits a carrier: its own data, the complementary fields and, under accounting integration, the
 * default debit and credit accounts with their apportionment. The constructor builds the pages,
 * FormCreate acquires dmTransp and binds its datasets, and FormShow decides which tabs are visible
 * and opens the accounting queries when they are needed. Saving goes in two steps, the carrier
 * through the base form and then the complementary record; IsModified prepares for that by putting
 * the carrier in edit when only the complement changed.
 */
#include "MDdTransp.h"
#include "MDParametros.h"
#include "MDdContab.h"
#include "MDdmTransp.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookupSearch.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdTransp* fdTransp = nullptr;

namespace {

bool TranspIntegradoContabil()
{
  // IntegracoesColigada is a hook that may be unset; without it the company counts as not
  // integrated.
  return IntegracoesColigada && IntegracoesColigada(CurrentCodColigada()).IntegradoQXRatium;
}

}  // namespace

TfdTransp::TfdTransp(QWidget* Owner) : TfdContabil(Owner)
{
  SetName(QStringLiteral("fdTransp"));
  SetCaption(QStringLiteral("Transportadora"));
  Tag = 815001050;
  HelpContext = 5224;
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  // Index 0 puts this page before any that the base constructor added; tsCompl goes in at 1 in the
  // same way.
  PageCtrl->insertTab(0, tsIdentificacao, QStringLiteral("Identificação"));
  auto* h = new QHBoxLayout(tsIdentificacao);
  auto* e = new QFormLayout;
  auto* d = new QFormLayout;
  h->addLayout(e);
  h->addLayout(d);
  const auto edit = [this](QFormLayout* L, const char* Nome, const QString& Rotulo, const char* Campo) {
    return AdicionaEditDB(tsIdentificacao, L, Nome, Rotulo, dsChild, Campo);
  };
  cCODTRA = edit(e, "cCODTRA", QStringLiteral("Código:"), "CODTRA");
  cNOME = edit(e, "cNOME", QStringLiteral("Nome:"), "NOME");
  cRUA = edit(e, "cRUA", QStringLiteral("Rua:"), "RUA");
  cNUMERO = edit(e, "cNUMERO", QStringLiteral("Número:"), "NUMERO");
  cCOMPLEMENTO = edit(e, "cCOMPLEMENTO", QStringLiteral("Complemento:"), "COMPLEMENTO");
  cBAIRRO = edit(e, "cBAIRRO", QStringLiteral("Bairro:"), "BAIRRO");
  cCEP = edit(e, "cCEP", QStringLiteral("CEP:"), "CEP");
  cCIDADE = edit(e, "cCIDADE", QStringLiteral("Cidade:"), "CIDADE");
  cCODETD = new TQXSLookupSearchKey(tsIdentificacao);
  cCODETD->setObjectName(QStringLiteral("cCODETD"));
  cCODETD->SetListTableName(QStringLiteral("GETD"));
  cCODETD->SetKeyField(QStringLiteral("CODETD"));
  cCODETD->SetListField(QStringLiteral("CODETD;NOME"));
  cCODETD->SetDataSource(dsChild);
  cCODETD->SetDataField(QStringLiteral("CODETD"));
  e->addRow(QStringLiteral("Estado:"), cCODETD);
  cCGC = edit(d, "cCGC", QStringLiteral("CNPJ:"), "CGC");
  cINSCRESTADUAL = edit(d, "cINSCRESTADUAL", QStringLiteral("Inscr. Estadual:"), "INSCRESTADUAL");
  cTELEFONE = edit(d, "cTELEFONE", QStringLiteral("Telefone:"), "TELEFONE");
  cFAX = edit(d, "cFAX", QStringLiteral("Fax:"), "FAX");
  cTELEX = edit(d, "cTELEX", QStringLiteral("Telex:"), "TELEX");
  cCONTATO = edit(d, "cCONTATO", QStringLiteral("Contato:"), "CONTATO");
  cLIVRE = edit(d, "cLIVRE", QStringLiteral("Livre:"), "LIVRE");
  cNOMEFANTASIA = edit(d, "cNOMEFANTASIA", QStringLiteral("Nome Fantasia:"), "NOMEFANTASIA");
  cPAIS = edit(d, "cPAIS", QStringLiteral("País:"), "PAIS");
  cINSCRMUNICIPAL = edit(d, "cINSCRMUNICIPAL", QStringLiteral("Inscrição Municipal:"), "INSCRMUNICIPAL");
  cCEI = edit(d, "cCEI", QStringLiteral("CEI:"), "CEI");
  cEMAIL = edit(d, "cEMAIL", QStringLiteral("Email:"), "EMAIL");

  tsCompl = new QWidget;
  tsCompl->setObjectName(QStringLiteral("tsCompl"));
  PageCtrl->insertTab(1, tsCompl, QStringLiteral("Campos Complementares"));
  auto* tc = new QVBoxLayout(tsCompl);
  dsTraCompl = new TQXSDataSource(this);
  dsTraCompl->setObjectName(QStringLiteral("dsTraCompl"));
  CampoComplView = new TPLCampoComplView(tsCompl);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = QStringLiteral("TTRACOMPL");
  tc->addWidget(CampoComplView);

  lblCaptionDebito->setText(QStringLiteral("Débitos Default"));
  lblCaptionCredito->setText(QStringLiteral("Créditos Default"));
  // One column list serves both grids; the titles have accents and so are read as UTF-8, while the
  // field names are plain ASCII.
  for (TQXSDBGrid* g : {gridDebito, gridCredito}) {
    const char* colunas[][2] = {{"CODCONTA", "Conta Contábil"}, {"DESCRICAO", "Descrição"},
                                {"CODFILIAL", "Filial"},        {"CODDEPARTAMENTO", "Departamento"},
                                {"PERCENTUAL", "Percentual"},   {"LOOKCODCCUSTO", "Centro Custo"},
                                {"CODHISTP", "Histórico"}};
    for (const auto& c : colunas)
      g->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  }
  // the links carry their kind in DEBOUCRED
  pnlDebito->OnLinkForm = [this](QObject*, TFormReference&, TFormClass& C) { PreparaLinks(dsDebitos, C); };
  // Same preparation as for the debits, but on the credit rows; the panel gets its dialog class
  // through the reference C.
  pnlCredito->OnLinkForm = [this](QObject*, TFormReference&, TFormClass& C) { PreparaLinks(dsCreditos, C); };
  ChildCtrl->OnCopyRecords = [this](QObject*, int De, int Para, bool Todos, bool Sobrescreve) {
    ChildCtrlCopyRecords(De, Para, Todos, Sobrescreve);
  };
  ChildCtrl->OnChangeCaption = [this](QObject*, QString& Texto) {
    // A closed or empty table, or a carrier being inserted, leaves Texto as it came; otherwise
    // CODTRA 10 with NOME Rapida reads "10 - Rapida".
    if (Modulo && Modulo->TTra->Active() && !Modulo->TTra->IsEmpty() && Modulo->TTra->State() != dsInsert)
      Texto = Modulo->TTra->FieldByName(QStringLiteral("CODTRA"))->AsString() + QStringLiteral(" - ") +
              Modulo->TTra->FieldByName(QStringLiteral("NOME"))->AsString();
  };
  resize(720, 460);
}

TfdTransp::~TfdTransp()
{
  if (fdTransp == this)
    fdTransp = nullptr;
}

void TfdTransp::FormCreate()
{
  Modulo = AcquireDataModule(dmTransp);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TTra);
  SetMainDataSource(dsChild);
  dsTraCompl->SetDataSet(Modulo->TTraCompl);
  dsDebitos->SetDataSet(Modulo->qTraDeb);
  dsCreditos->SetDataSet(Modulo->qTraCred);
  dsRateio->SetDataSet(Modulo->qTraRat);
  TfdContabil::FormCreate();
  // NomeTabelaTra replaces the fixed title; without loaded parameters the title is left alone
  // here.
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais())
    SetCaption(p->NomeTabelaTra());
  if (!Modulo->TTraCompl->Active())
    Modulo->TTraCompl->Open();
  CampoComplView->SetDataSource(dsTraCompl);
  CampoComplView->CarregaCampos(QStringLiteral("T"), CurrentCodColigada(), QStringLiteral("CODCOLIGADA;CODTRA"));
}

void TfdTransp::FormShow()
{
  TfdContabil::FormShow();
  const bool contabil = TranspIntegradoContabil();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsContabilidade), contabil);
  // The queries are opened only for an integrated company, and only if still closed, so showing
  // the form again does not reopen them.
  if (contabil)
    for (TQXSQuery* q : {Modulo->qTraDeb, Modulo->qTraCred, Modulo->qTraRat})
      if (!q->Active())
        q->Open();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsCompl), CodSistema != QLatin1String("D"));
  PageCtrl->setCurrentWidget(tsIdentificacao);
  if (EhPortugal())
    cINSCRESTADUAL->setVisible(false);
}

void TfdTransp::FormDestroy()
{
  // The sources let go of the module's datasets before the module is released below.
  for (TQXSDataSource* s : {dsTraCompl, dsDebitos, dsCreditos, dsRateio})
    s->SetDataSet(nullptr);
  TfdContabil::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfdTransp::PageCtrlChange()
{
  TfQXSEdit::PageCtrlChange();
  TDataSet* ds = GetDataSet();
  // A carrier in insert state has no saved row for the other pages to hang on. The page is
  // switched back before the exception is raised; should that switch call this method again,
  // tsIdentificacao is then current and the nested call raises nothing.
  if (ds && ds->State() == dsInsert && PageCtrl->currentWidget() != tsIdentificacao) {
    PageCtrl->setCurrentWidget(tsIdentificacao);
    throw Exception(
        QStringLiteral("Para acessar esta informação é necessário salvar a transportadora que está sendo inserida"));
  }
}

void TfdTransp::PreparaLinks(TQXSDataSource* Contas, TFormClass& FormClass)
{
  // The dialog is prepared with the account rows of the given side and the apportionment rows,
  // with IDTRACONT as key, before its class is handed back for opening.
  DialogoContabil()->Prepara(Contas->GetDataSet(), dsRateio->GetDataSet(), true, true, QStringLiteral("IDTRACONT"),
                             false, QStringLiteral("DEBOUCRED"), CurrentCodColigada());
  FormClass = FormClassOf<TfdContDlg>();
}

bool TfdTransp::IsModified()
{
  const bool m =
      TfdContabil::IsModified() || (Modulo && Modulo->TTraCompl->Active() &&
                                    (Modulo->TTraCompl->State() == dsEdit || Modulo->TTraCompl->State() == dsInsert));
  TDataSet* ds = GetDataSet();
  // Asking has a side effect: when just the complement changed and the carrier is only being
  // browsed, the carrier is put in edit so that it takes part in the save too. An empty table is
  // left alone, as there is no row to edit.
  if (m && ds && ds->State() == dsBrowse && !ds->IsEmpty())
    ds->Edit();
  return m;
}

void TfdTransp::Commit()
{
  // The carrier is saved before its complement; if that save raises, PostCompl is not reached.
  TfdContabil::Commit();
  if (Modulo)
    Modulo->PostCompl();
}

void TfdTransp::ChildCtrlCopyRecords(int, int ToColigada, bool CopyAll, bool Overwrite)
{
  Modulo->CopiaTransportadoras(ToColigada, CopyAll, Overwrite);
}
