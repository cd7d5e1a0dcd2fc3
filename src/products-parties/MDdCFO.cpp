/*
 * Extends the base customer/supplier form with the second carrier, freight, grace-day and discount
 * controls, all built in the constructor on the page tsOutrosDados. Most of them edit dsFCFODef;
 * the freight cost edits dsChild, and the day grid has its own source over the module's qCarencia,
 * which is attached in FormCreate and released in FormDestroy. Showing the form, scrolling and
 * changing page each end in AtualizaMDCFO, so page access is worked out again each time.
 * AbreCadastroCliFor narrows the shared module to one code before showing the form, and puts the
 * module's SQL back once the form is destroyed.
 */
#include "MDdCFO.h"
#include "MDParametros.h"
#include "MDdCarenciaCPG.h"
#include "MDmCFO.h"
#include "MDvCFO.h"
#include "QXDBBinCheckLst.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSHelp.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TfdMDCFO* fdMDCFO = nullptr;

namespace {

// The help context of each page, by its title.
const struct {
  // Compared with the tab's text after '&' is removed, so it must be written without the
  // accelerator mark and match the title exactly.
  const char* Pagina;
  int Contexto;
} kAjudaPaginasMDCFO[] = {{"Identificação", 5191}, {"Endereço", 5192},
                          {"Defaults", 5193},      {"Parâmetros", 5194},
                          {"Opcionais", 5195},     {"Outros Dados", 5196},
                          {"Contatos", 5197},      {"Campos Complementares", 5198},
                          {"Contabilidade", 5199}, {"Impostos/Tributos", 5200}};

}  // namespace

// Needs the base constructor to have made tsOutrosDados, ChildCtrl and the data sources already.
// The new controls are only wired to sources here; dsCarencia has no data set until FormCreate.
TfdMDCFO::TfdMDCFO(QWidget* Owner) : TfdCliForExt(Owner)
{
  SetName(QStringLiteral("fdMDCFO"));
  SetCaption(QStringLiteral("Cliente/Fornecedor"));
  ChildCtrl->FormID = QStringLiteral("310032");
  HelpContext = 5190;
  dsCarencia = new TQXSDataSource(this);

  // Null when the page's layout is not a form layout; the controls are still created then, but the
  // rows at the end of the constructor are not added.
  auto* od = qobject_cast<QFormLayout*>(tsOutrosDados->layout());
  cLOOKCODTRA2 = NovaBusca(tsOutrosDados, "cLOOKCODTRA2", dsFCFODef, "CODTRA2", "TTRA", "CODTRA", "CODTRA;NOME");
  auto* lTra2 = new QLabel(QStringLiteral("Transportadora 2:"), tsOutrosDados);
  lTra2->setBuddy(EditDe(cLOOKCODTRA2));
  auto* grupos = new QWidget(tsOutrosDados);
  auto* lg = new QHBoxLayout(grupos);
  lg->setContentsMargins(0, 0, 0, 0);

  grpCotacao = new QGroupBox(QStringLiteral("Cotação"), grupos);
  grpCotacao->setObjectName(QStringLiteral("grpCotacao"));
  auto* lc = new QFormLayout(grpCotacao);
  cVALFRETE = NovoEdit(grpCotacao, lc, "cVALFRETE", QStringLiteral("Custo do Frete"), dsChild, "VALFRETE");
  cCIFFOB = new TQXSDBRadioGroup(grpCotacao);
  cCIFFOB->setObjectName(QStringLiteral("cCIFFOB"));
  cCIFFOB->setTitle(QStringLiteral("Frete"));
  // Values and items pair up by position: "1" goes with CIF and "2" with FOB, so both lists must
  // keep the same order.
  cCIFFOB->Values = QStringList{QStringLiteral("1"), QStringLiteral("2")};
  cCIFFOB->SetItems({QStringLiteral("CIF"), QStringLiteral("FOB")});
  cCIFFOB->SetDataSource(dsFCFODef);
  cCIFFOB->SetDataField(QStringLiteral("CIFFOB"));
  lc->addRow(cCIFFOB);
  lg->addWidget(grpCotacao);

  grpCarencia = new QGroupBox(QStringLiteral("Carência"), grupos);
  grpCarencia->setObjectName(QStringLiteral("grpCarencia"));
  auto* lcar = new QHBoxLayout(grpCarencia);
  auto* mes = new QVBoxLayout;
  mes->addWidget(new QLabel(QStringLiteral("Por dias do mês:"), grpCarencia));
  grdCarencia = new TQXSDBGrid(grpCarencia);
  grdCarencia->setObjectName(QStringLiteral("grdCarencia"));
  grdCarencia->SetDataSource(dsCarencia);
  grdCarencia->AddColumn(QStringLiteral("DIA"), QStringLiteral("Dia"));
  grdCarencia->setMinimumHeight(60);
  grdCarencia->setMaximumWidth(120);
  mes->addWidget(grdCarencia);
  sbtnShowCarencia1 = new QToolButton(grpCarencia);
  sbtnShowCarencia1->setObjectName(QStringLiteral("sbtnShowCarencia1"));
  sbtnShowCarencia1->setText(QStringLiteral("..."));
  sbtnShowCarencia1->setToolTip(QStringLiteral("Editar Dias de Carência"));
  connect(sbtnShowCarencia1, &QToolButton::clicked, this, Guarded([this] { sbtnShowCarencia1Click(); }));
  mes->addWidget(sbtnShowCarencia1);
  lcar->addLayout(mes);
  auto* semana = new QVBoxLayout;
  semana->addWidget(new QLabel(QStringLiteral("Por dias da semana"), grpCarencia));
  cDIASVENCSEMANA = new TQXSDBBinCheckListBox(grpCarencia);
  cDIASVENCSEMANA->setObjectName(QStringLiteral("cDIASVENCSEMANA"));
  cDIASVENCSEMANA->SetItems({QStringLiteral("Segunda-Feira"), QStringLiteral("Terça-Feira"),
                             QStringLiteral("Quarta-Feira"), QStringLiteral("Quinta-Feira"),
                             QStringLiteral("Sexta-Feira"), QStringLiteral("Sábado"), QStringLiteral("Domigo")});
  cDIASVENCSEMANA->SetDataSource(dsFCFODef);
  cDIASVENCSEMANA->SetDataField(QStringLiteral("DIASVENCSEMANA"));
  cDIASVENCSEMANA->setMinimumHeight(60);
  semana->addWidget(cDIASVENCSEMANA);
  lcar->addLayout(semana);
  lg->addWidget(grpCarencia);

  grpDescontos = new QGroupBox(QStringLiteral("Descontos (%)"), grupos);
  grpDescontos->setObjectName(QStringLiteral("grpDescontos"));
  auto* ld = new QFormLayout(grpDescontos);
  cPERCDESCCOMPRA =
      NovoEdit(grpDescontos, ld, "cPERCDESCCOMPRA", QStringLiteral("Compra:"), dsFCFODef, "PERCDESCCOMPRA");
  cPERCENTUALDESC =
      NovoEdit(grpDescontos, ld, "cPERCENTUALDESC", QStringLiteral("Venda:"), dsFCFODef, "PERCENTUALDESC");
  lg->addWidget(grpDescontos);
  if (od) {
    od->addRow(lTra2, cLOOKCODTRA2);
    od->addRow(grupos);
  }
}

TfdMDCFO::~TfdMDCFO()
{
  // Called while the object is still a TfdMDCFO, so virtual calls made from it reach this class's
  // overrides. From a base destructor they would not.
  BeforeDestruction();
  if (fdMDCFO == this)
    fdMDCFO = nullptr;
}

// The cast is unchecked: whoever sets Modulo before FormCreate must supply a TdmMDCFO. A null
// Modulo comes back as null.
TdmMDCFO* TfdMDCFO::ModuloMD() const { return static_cast<TdmMDCFO*>(Modulo); }

TdmCFO* TfdMDCFO::ModuloPadrao() { return dmMDCFO(); }

void TfdMDCFO::FormCreate()
{
  // A module set beforehand is kept, and the default one is used only when there is none. This is
  // settled before the base FormCreate runs, so the base already finds Modulo filled.
  if (!Modulo)
    Modulo = ModuloPadrao();
  if (!Modulo)
    throw Exception(QStringLiteral("Módulo de clientes/fornecedores não criado."));
  TfdCliForExt::FormCreate();
  ActivateDataSets({ModuloMD()->qCarencia});
  // Set only after the activation has succeeded; if that throws, FormDestroy has no activation to
  // undo.
  FCarenciaAberta = true;
  dsCarencia->SetDataSet(ModuloMD()->qCarencia);
  ChildCtrlHelpContext();
}

// Looks up each tab's title in the table: a tab "&Endereço" is compared as "Endereço" and gets
// 5192. A page with no matching title keeps the context it had.
void TfdMDCFO::ChildCtrlHelpContext()
{
  HelpContext = 5190;
  for (int i = 0; i < PageCtrl->count(); ++i)
    for (const auto& a : kAjudaPaginasMDCFO)
      if (PageCtrl->tabText(i).remove(u'&') == QString::fromUtf8(a.Pagina))
        SetComponentHelpContext(PageCtrl->widget(i), a.Contexto);
}

void TfdMDCFO::FormDestroy()
{
  TfdCliForExt::FormDestroy();
  if (FCarenciaAberta) {
    // Cleared first, so a second run does not deactivate the query again.
    FCarenciaAberta = false;
    dsCarencia->SetDataSet(nullptr);
    // ModuloMD() is dereferenced only if the global module is still the one this form holds;
    // otherwise the stored pointer may no longer be valid.
    if (dmMDCFO() == Modulo)
      DeactivateDataSets({ModuloMD()->qCarencia});
  }
}

void TfdMDCFO::FormShow()
{
  TfdCliForExt::FormShow();
  // pages added after creation get theirs too
  ChildCtrlHelpContext();
  AtualizaMDCFO();
}

void TfdMDCFO::btnScrollClick(TAction* Sender)
{
  // The base handles the scroll first, so the page state set by AtualizaMDCFO is the one that
  // remains.
  TfdCliForExt::btnScrollClick(Sender);
  AtualizaMDCFO();
}

void TfdMDCFO::PageCtrlChange()
{
  TfdCliForExt::PageCtrlChange();
  AtualizaMDCFO();
}

void TfdMDCFO::AtualizaMDCFO()
{
  // The grant has to come before the question below, which reads its outcome.
  TdmMDCFO::ConcedeAlteracaoCliFor();
  const bool pode = TdmMDCFO::AlteracaoConcedida();
  for (QWidget* p : {tsPrincipal, tsPagamento, tsEntrega})
    if (p)
      p->setEnabled(pode);
  // blocking a party belongs to the integration with the financial module
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Without loaded parameters the control is hidden, as it is without the integration.
  cCFOIMOB->setVisible(par && par->IntegradoQxPecuno());
}

void TfdMDCFO::sbtnShowCarencia1Click()
{
  // The dialog works on the same data set as grdCarencia, so both show the same rows and no
  // copying back is needed.
  TfdCarenciaCPG dialogo(this);
  dialogo.MostraCarencias(0, ModuloMD()->qCarencia);
}

void AbreCadastroCliFor(const QString& Codigo)
{
  if (FindFormByClass<TfdMDCFO>() || FindFormByClass<TfvMDCFO>()) {
    WarningDlg(
        QStringLiteral("Impossível abrir janela de Cadastro de Cliente/Fornecedor.\n\r"
                       "A janela de Visão ou Edição de Cliente/Fornecedor já está sendo exibida."));
    return;
  }
  TdmMDCFO* dm = dmMDCFO();
  if (!dm)
    throw Exception(QStringLiteral("Módulo de clientes/fornecedores não criado."));
  // From here on the module's SQL is set for one party, so both ways out must restore it: the
  // catch when showing fails, the destroyed signal when it succeeds.
  dm->LocalizaCodigo(Codigo);
  try {
    ShowFormByClass(fdMDCFO, false);
  } catch (...) {
    dm->RestauraSQL();
    throw;
  }
  // the list's text comes back when the form is gone, not while it shows the party
  QPointer<TdmMDCFO> modulo(dm);
  // Having dm as context drops the connection if the module dies before the form; the guarded
  // pointer covers the call itself.
  QObject::connect(fdMDCFO, &QObject::destroyed, dm, [modulo] {
    if (modulo)
      modulo->RestauraSQL();
  });
}
