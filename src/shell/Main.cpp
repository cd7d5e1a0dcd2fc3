/*
 * Runs the main window of the shell and connects it to modules that register themselves by name.
 * Modules put services, form pairs and plugin creators into three tables; the window looks names
 * up there and carries on when one is absent. Startup registers forms, signals, plugins and search
 * filters, connecting checks the required version, and selecting a company rebuilds the data
 * modules, then the formula engine, fiscal years, menu and buttons. The formula hooks check
 * movement types before a formula is posted and list where a formula is used.
 */
#include "Main.h"
#include "ModuloShell.h"
#include "PLPluginMan.h"
#include "PLmPlenorb.h"
#include "PlenorbQX.h"
#include "QXFormula.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "QXSGerador.h"
#include "QXSLookupSearch.h"
#include "QXSMidas.h"
#include "QXSPermission.h"
#include "QXSSignals.h"
#include "QXSVersion.h"
#include "UserAutz.h"
#include "VersaoExigida.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/ComponentTag.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

// Set to nullptr by the destructor when it points to the window being destroyed. Callbacks that
// may outlive the window test this pointer instead of capturing the window.
TMainform* Mainform = nullptr;

namespace ServicoModulo {
// These strings are the keys under which modules register their services. Caller and module must
// use the same constant, because a name that matches nothing is not an error: CallModuleService
// just returns its default.
const QString CriaFormulaMovimento = QStringLiteral("CriaFormulaMovimento");
const QString LimpaExerciciosNatureza = QStringLiteral("LimpaExerciciosNatureza");
const QString CarregaParametrosFiscais = QStringLiteral("CarregaParametrosFiscais");
const QString CarregaExercicioNatureza = QStringLiteral("CarregaExercicioNatureza");
const QString OpcoesBuscaAliquota = QStringLiteral("OpcoesBuscaAliquota");
const QString CarregaParametrosContabeis = QStringLiteral("CarregaParametrosContabeis");
const QString TabelaOpcionalFinanceira = QStringLiteral("TabelaOpcionalFinanceira");
const QString MunicipiosInconsistentes = QStringLiteral("MunicipiosInconsistentes");
const QString AtualizaConsultaCFOExt = QStringLiteral("AtualizaConsultaCFOExt");
const QString VerificaOrdemCalculo = QStringLiteral("VerificaOrdemCalculo");
const QString FiltroRestricaoUsuario = QStringLiteral("FiltroRestricaoUsuario");
// The text differs from the constant's name. It also becomes the menu target name in
// RegisterModuleService, so a menu command that opens this view has to carry exactly this text.
const QString CriaVisaoMovimento = QStringLiteral("TfvMovimento");
const QString PreparaVisaoMovimento = QStringLiteral("PreparaVisaoMovimento");
const QString CamposComplementares = QStringLiteral("CamposComplementares");
const QString RegistraTipoJob = QStringLiteral("RegistraTipoJob");
const QString PreparaJobsModulo = QStringLiteral("PreparaJobsModulo");
const QString LiberaObjetosJobs = QStringLiteral("LiberaObjetosJobs");
}  // namespace ServicoModulo

namespace {

// The table is a static inside a function, so it is built on first use. A module may therefore
// register from its own static initialisers, whatever order the source files are initialised in.
// The two tables below work the same way.
QHash<QString, TServicoModulo>& MainServices()
{
  static QHash<QString, TServicoModulo> services;
  return services;
}

QHash<QString, std::function<void()>>& FormPairs()
{
  static QHash<QString, std::function<void()>> pairs;
  return pairs;
}

QHash<QString, std::function<std::shared_ptr<IPluginService>()>>& PluginCreators()
{
  static QHash<QString, std::function<std::shared_ptr<IPluginService>()>> creators;
  return creators;
}

// Services that menu commands open: registering one switches its commands on.
bool MainServiceIsCommand(const QString& Name)
{
  return Name == ServicoModulo::CriaVisaoMovimento || Name == ServicoModulo::CamposComplementares;
}

// The list view / edit form pairs, by view class, in registration order.
const char* const kMainPares[] = {
    "TfvMDCFO",          "TfvMDNatureza", "TfvMDTributo",    "TfvReg",      "TfvMDExercicio", "TfvTrbECF",
    "TfvReducaoZ",       "TfvTipoCFExt",  "TfvLotePrd",      "TfvGrd",      "TfvClassMov",    "TfvTipoEntrega",
    "TfvFormaPagamento", "TfvMdTipoDoc",  "TfvPontoVenda",   "TfvGrupoCF",  "TfvStatusLote",  "TfvLoteEsquema",
    "TfvMDFilial",       "TfvDeptoMD",    "TfvCCustoMD",     "TfvPerfilMD", "TfvUserMD",      "TfvIRRF",
    "TfvINSSExt",        "TfvProduto",    "TfvLocal",        "TfvFabricMd", "TfvRepres",      "TfvFunc",
    "TfvTransp",         "TfvCondPagto",  "TfvMens",         "TfvSegm",     "TfvMotivo",      "TfvTabFat1",
    "TfvTabFat2",        "TfvTabFat3",    "TfvTabFat4",      "TfvTabFat5",  "TfvTabOp1Ext",   "TfvTabOp2Ext",
    "TfvTabOp3Ext",      "TfvTabOp4Ext",  "TfvTabOp5Ext",    "TfvTCon",     "TfvStatCnt",     "TfvMCanCnt",
    "TfvTipo",           "TfvTipoFil",    "TfvEventContExt", "TfvLotCnt",   "TfvPessoaMD",    "TfvMotivoRef",
    "TfvTipoMov"};

const char* const kMainSinais[] = {
    "MainMnuMudou",          "MainStsBarMessage",        "MainProgrBar",        "MainMudarCaption", "MainMudarUsuario",
    "MainFecharMDIChildren", "MainChamarVisaoContratos", "MainChamarVisaoLotes"};

// Only the names in this list are looked up among the plugin creators at startup; a creator
// registered under another name is not called from here.
const char* const kMainInterfaces[] = {"TInterfaceImportacao", "TInterfaceMovimento",   "TInterfaceLancamento",
                                       "TInterfaceCache",      "TInterfaceCFO",         "TInterfaceFormula",
                                       "TInterfaceCCusto",     "TInterfaceLanDetalhado"};

// Each entry is a table name, an equals sign and an SQL condition. Only the first equals sign
// separates the two: "GCCUSTO=ATIVO='T'" is table GCCUSTO with the condition ATIVO='T'.
// MDICtrlStartup relies on this form.
const char* const kMainFiltrosAtivos[] = {"GCCUSTO=ATIVO='T'",
                                          "GDEPTO=ATIVO='T'",
                                          "TTB1=INATIVO=0",
                                          "TTB2=INATIVO=0",
                                          "TTB3=INATIVO=0",
                                          "TTB4=INATIVO=0",
                                          "TTB5=INATIVO=0",
                                          "TRPR=INATIVO=0",
                                          "TTRA=INATIVO=0",
                                          "FTB1=ATIVO=1",
                                          "FTB2=ATIVO=1",
                                          "FTB3=ATIVO=1",
                                          "FTB4=ATIVO=1",
                                          "FTB5=ATIVO=1",
                                          "FCFO=ATIVO=1",
                                          "DNATUREZA=ATIVO=1",
                                          "TVEN=INATIVO=0",
                                          "TEVENTOSCONT=INATIVO=0",
                                          "TTBORCAMENTO=(INATIVO IS NULL OR INATIVO = 0)",
                                          "MTRF=(ATIVA = 1)"};

// The module data modules, in creation order.
const char* const kMainModulos[] = {"TfPEmLookup",    "TdmPeActions",      "TdmFiltroUsr",  "TdmMedulonLk",
                                    "TdmMedulon",     "TdmLookMov",        "TdmMovimentoI", "TdmContrato",
                                    "TdmTipoMov",     "TdmContaTrab",      "TdmLotTabro",   "TDmExportacao",
                                    "TdmMDActions",   "TdmGeraMov",        "TdmLotCnt",     "TfdmPrepare",
                                    "TdmTributo",     "TdmNatureza",       "TfdmPcn",       "TPecunoBitmaps",
                                    "TfdmContBx",     "TdmMDCFO",          "TdmProduto",    "TdmTransp",
                                    "TdmMDGlobal",    "TdmRegerarJob",     "TdmRegiao",     "TdmCotacao",
                                    "TdmLotesCustom", "TdmStatusLote",     "TdmCFOExt",     "Tdmcotamoeda",
                                    "TdmCRM",         "TdmTipoAtendimento"};
// Computed from the array so that OrdemLiberacao keeps ranking unknown modules last when a name is
// added.
constexpr int kMainModulosCount = int(sizeof(kMainModulos) / sizeof(kMainModulos[0]));

// The creators in the fixed order, then any other module registered.
QList<QPair<QString, TObjectCreator>> CriadoresOrdenados()
{
  // Registration order depends on the modules, so the listed names are picked out one by one in
  // list order. Modules outside the list follow in the order they were registered, after those
  // they may build on.
  const QList<QPair<QString, TObjectCreator>> all = ModuleCreators();
  QList<QPair<QString, TObjectCreator>> out;
  QStringList fixed;
  for (const char* n : kMainModulos)
    fixed << QString::fromLatin1(n);
  for (const QString& n : fixed)
    for (const auto& c : all)
      if (c.first == n)
        out << c;
  for (const auto& c : all)
    if (!fixed.contains(c.first))
      out << c;
  return out;
}

// Position of a module in the freeing order: rows 28 down to 1, then 29 to 34.
int OrdemLiberacao(const QString& Name)
{
  // Index 27 gets rank 0 and index 0 gets rank 27, so the first 28 are freed in reverse order of
  // creation. Indexes 28 to 33 keep their own number and are freed in creation order. A name not
  // in the list gets 34 and goes last. Inserting a name among the first 28 pushes another across
  // that border.
  for (int i = 0; i < kMainModulosCount; ++i)
    if (Name == QLatin1String(kMainModulos[i]))
      return i < 28 ? 27 - i : i;
  return kMainModulosCount;
}

}  // namespace

// A second registration under the same name replaces the first. For the command services the menu
// target captures only the name and looks the service up when the command runs, so a replacement
// takes effect without registering the target again.
void RegisterModuleService(const QString& Name, TServicoModulo Service)
{
  MainServices().insert(Name, std::move(Service));
  if (MainServiceIsCommand(Name))
    RegisterMenuTarget(Name, [Name] { CallModuleService(Name); });
}

void UnregisterModuleService(const QString& Name)
{
  MainServices().remove(Name);
  if (MainServiceIsCommand(Name))
    UnregisterMenuTarget(Name);
}

bool IsModuleServiceRegistered(const QString& Name) { return MainServices().contains(Name); }

// Default is returned only when the name is not registered; a registered service that returns an
// empty value has that value passed on. Exceptions from the service reach the caller, so callers
// that must go on catch them themselves.
QVariant CallModuleService(const QString& Name, const QVariantList& Args, const QVariant& Default)
{
  auto it = MainServices().constFind(Name);
  if (it == MainServices().constEnd())
    return Default;
  // a copy: the service may register or remove services
  const TServicoModulo service = *it;
  return service(Args);
}

// The function is stored, not run. MDICtrlStartup calls it if the view class is in kMainPares, so
// a pair has to be registered before startup to be picked up.
void RegisterFormPair(const QString& ViewClass, std::function<void()> Register)
{
  FormPairs().insert(ViewClass, std::move(Register));
}
void UnregisterFormPair(const QString& ViewClass) { FormPairs().remove(ViewClass); }

void RegisterPluginServiceCreator(const QString& Name, std::function<std::shared_ptr<IPluginService>()> Creator)
{
  PluginCreators().insert(Name, std::move(Creator));
}
void UnregisterPluginServiceCreator(const QString& Name) { PluginCreators().remove(Name); }

// ---------------------------------------------------------------------------

TMainform::TMainform(QWidget* Owner) : TfQXSMDI(Owner)
{
  SetName(QStringLiteral("Mainform"));
  MDICtrl->Application = QXSLongTitle();
  MDICtrl->ApplicationPrefix = QStringLiteral("T");
  ProductVersion = QStringLiteral(QX_PRODUCT_VERSION);
  QXSApplication()->PrivateBuild = IsPrivateBuild();
  Union->AliasName = QStringLiteral("QUARRODEX");
  Union->DatabaseName = QStringLiteral("ZOVIZER");
  // The lambdas hold a bare pointer to this window, so they may only be called while it exists.
  MDICtrl->OnStartup = [this](QObject*) { MDICtrlStartup(); };
  MDICtrl->AfterConnect = [this](QObject*) { MDICtrlAfterConnect(); };
  MDICtrl->OnChangeColigada = [this](QObject*) { MDICtrlChangeColigada(); };
  MDICtrl->OnHelpContext = [this](QObject*) { MDICtrlHelpContext(); };
  pcsSignalClient = new TpcsSignalClient(this);
  pcsSignalClient->setObjectName(QStringLiteral("pcsSignalClient"));
  pcsSignalClient->OnSignalChange = [this](TpcsSignalClient*, const QString& Key, const QString& Text, qint32 Value,
                                           QObject*) { pcsSignalClientSignalChange(Key, Text, Value); };
}

// Takes back what was lent to longer-lived objects before the members go away. The application's
// formula pointer is cleared only if it is still the one set here, and the modules are freed
// explicitly so that OrdemLiberacao decides their order instead of the order of QObject children.
TMainform::~TMainform()
{
  if (QXSApplication()->Formula == FFormulaObjeto)
    QXSApplication()->Formula = nullptr;
  // The handler installed at startup captures this window, so the earlier one is put back.
  // FStartup tells whether startup ran; before that FFormulaBeforePost holds nothing that was
  // saved.
  if (dmQXSData && FStartup && dmQXSData->Formula)
    dmQXSData->Formula->BeforePost = FFormulaBeforePost;
  LiberaModulos(ModuleDataModules);
  if (Mainform == this)
    Mainform = nullptr;
}

void TMainform::FormCreate()
{
  TfQXSMDI::FormCreate();
  PrimeiraSelecaoColigada = true;
}

// Frees the modules in the order given by OrdemLiberacao and empties the list passed in. The work
// is done on a sorted copy, ranked by object name before the first delete.
void TMainform::LiberaModulos(QList<QPointer<QObject>>& Modulos)
{
  QList<QPointer<QObject>> ordem = Modulos;
  // A stable sort keeps modules of equal rank, such as those outside the fixed list, in the order
  // they were created. Entries already destroyed have no name and sort to the end.
  std::stable_sort(ordem.begin(), ordem.end(), [](const QPointer<QObject>& A, const QPointer<QObject>& B) {
    return OrdemLiberacao(A ? A->objectName() : QString()) < OrdemLiberacao(B ? B->objectName() : QString());
  });
  // QPointer turns null when its object dies, so a module that was deleted along with an earlier
  // one is not deleted twice; deleting nullptr does nothing.
  for (const QPointer<QObject>& m : ordem)
    delete m.data();
  Modulos.clear();
}

// Builds a complete new set before touching the old one. If a creator throws, the half-built set
// is freed and ModuleDataModules still holds the previous modules, which is what lets
// MDICtrlChangeColigada go back to the previous company. For a moment both sets exist, so creators
// must cope with older instances being alive.
void TMainform::RecriaModulos()
{
  QList<QPointer<QObject>> novos;
  try {
    for (const auto& [name, creator] : CriadoresOrdenados()) {
      QObject* m = creator(this);
      // LiberaModulos ranks modules by object name, so a module that did not name itself takes its
      // registered name here. Without it the module would be ranked as unknown and freed last.
      if (m && m->objectName().isEmpty())
        m->setObjectName(name);
      novos << m;
    }
  } catch (...) {
    LiberaModulos(novos);
    throw;
  }
  LiberaModulos(ModuleDataModules);
  ModuleDataModules = novos;
}

void TMainform::MDICtrlStartup()
{
  MDICtrl->HelpApplication = 5001;
  MDICtrl->HelpDifferences = 5466;
  MDICtrl->HelpNews = 5566;
  // Walks the fixed list, not the hash, because a QHash has no dependable order and the pairs have
  // to be registered in this one. View classes that no module supplied are skipped.
  for (const char* v : kMainPares) {
    auto it = FormPairs().constFind(QString::fromLatin1(v));
    if (it != FormPairs().constEnd())
      (*it)();
  }
  for (const char* s : kMainSinais)
    pcsSignalClient->Subscribe(QString::fromLatin1(s));
  for (const char* i : kMainInterfaces) {
    auto it = PluginCreators().constFind(QString::fromLatin1(i));
    // A creator may return an empty pointer, in which case no service is added.
    if (it != PluginCreators().constEnd())
      if (std::shared_ptr<IPluginService> s = (*it)())
        QXSPlugin()->Services()->Add(std::move(s));
  }
  // the active rows offered by the searches; an entry of the same table is replaced
  QStringList& condicoes = LookupTableConditions();
  for (const char* f : kMainFiltrosAtivos) {
    const QString entry = QString::fromLatin1(f);
    // The equals sign is kept in the prefix so that only the same table matches: "TTB1=" does not
    // match an entry for a table named TTB10.
    const QString table = entry.left(entry.indexOf(QLatin1Char('=')) + 1);
    // Going from the end backwards keeps the remaining indexes valid while entries are removed.
    // Removing before adding also means that running startup again leaves one entry per table.
    for (int i = condicoes.size() - 1; i >= 0; --i)
      if (condicoes.at(i).startsWith(table, Qt::CaseInsensitive))
        condicoes.removeAt(i);
    condicoes << entry;
  }
  SetFormID(QString());
  // The FStartup test keeps the handler from being wrapped twice. A second pass would save our own
  // lambda as the earlier handler, and ValidaFormulaTiposMovimento would then call itself without
  // end.
  if (dmQXSData && dmQXSData->Formula && !FStartup) {
    FFormulaBeforePost = dmQXSData->Formula->BeforePost;
    dmQXSData->Formula->BeforePost = [this](TDataSet* D) { ValidaFormulaTiposMovimento(D); };
  }
  FStartup = true;
}

void TMainform::MDICtrlAfterConnect()
{
  // a workstation older than the database requires stops here
  ConfereVersaoExigida(Union, QXSApplication()->GetCodSistema(), ProductVersion);
  // The first argument is the program itself, so it is dropped.
  QStringList params = QCoreApplication::arguments().mid(1);
  // The list is a local object handed over by address. Whoever handles the command can read the
  // Linhas property while Execute runs, but must not keep the pointer.
  QObject lista;
  lista.setObjectName(QStringLiteral("ParametrosLinhaComando"));
  lista.setProperty("Linhas", params);
  QXSPlugin()->Commands()->Execute(QStringLiteral("ccOnCheckLineParams"), false, &lista);
}

// Order matters here: the modules are rebuilt first, since the steps after them work for the new
// company, and the buttons come after the menu because they copy its state. The
// PrimeiraSelecaoColigada flag is cleared only near the end, so a first selection that fails is
// still treated as the first next time.
void TMainform::MDICtrlChangeColigada()
{
  // While the catch block below switches the company back, a nested call ends here. Otherwise
  // going back would rebuild the modules that were just kept.
  if (FDesfazendo)
    return;
  const int nova = QXSApplication()->GetCodColigada();
  if (Gerador) {
    // Neither callback captures the window; both go through the global Mainform. If the window is
    // gone, the restriction stays as it was and the report counts as free.
    Gerador->RegistraFiltroRestricao(
        [](const QString& Tabela, const QString&, QString& Restricao, const QString& CodUsuario) {
          if (Mainform)
            Mainform->FiltroRestricaoGerador(Tabela, Restricao, CodUsuario);
        });
    Gerador->RegistraTipoRelatorio([](const QVariant&, int Id, bool& Resultado) {
      Resultado = Mainform ? Mainform->RelatorioLivre(Id) : true;
      return true;
    });
  }
  // On the first selection nothing has been cached for an earlier company yet, so there is nothing
  // to clear.
  if (!PrimeiraSelecaoColigada)
    LimpaCachesDoModulo();
  try {
    RecriaModulos();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    // the change is undone: the session goes back to the company of the modules kept
    FDesfazendo = true;
    // A failure while going back is swallowed so that FDesfazendo is still reset and the user gets
    // the error that started it all.
    try {
      QXSApplication()->SetCodColigada(FCodColigadaModulos);
    } catch (...) {
    }
    FDesfazendo = false;
    // The message goes in last, so a percent marker inside its text is not taken for a place to
    // fill in.
    throw Exception(QStringLiteral("Não foi possível selecionar a empresa %1; a empresa anterior foi mantida.\r\r%2")
                        .arg(nova)
                        .arg(e.Message()));
  }
  // Recorded only once the new modules are in place, so it names the company the live modules
  // belong to and can be used as the one to return to.
  FCodColigadaModulos = nova;
  ConfiguraFormula();
  SelecionaExercicios();
  QStringList opcoes = {QStringLiteral("P;Produto;"),
                        QStringLiteral("T;Tributo;"),
                        QStringLiteral("C;Tipo Movimento;"),
                        QStringLiteral("E;Estado;"),
                        QStringLiteral("F;Tipo Prod P/Filial;"),
                        QStringLiteral("N;Natureza;"),
                        QStringLiteral("I;INSS/PJ - Fornecedor;"),
                        QStringLiteral("D;Código de Receita;")};
  const IParametrosModulo* par = ParametrosModulo();
  if (par && par->IntegradoQxTerro())
    opcoes << QStringLiteral("R;Projeto;");
  CallModuleService(ServicoModulo::OpcoesBuscaAliquota, {opcoes});
  CallModuleService(ServicoModulo::CarregaParametrosContabeis, {nova});
  // Code 999 goes through the whole menu. AtualizaBotoes must follow it, because the toolbar
  // buttons take their visibility from the menu items.
  AdaptaMenu(999);
  AtualizaBotoes();
  if (QAction* b = Item(QStringLiteral("btnUsuarios")))
    if (QAction* u = Item(QStringLiteral("mnuUsuarios")))
      b->setEnabled(u->isEnabled());
  PrimeiraSelecaoColigada = false;
  CallModuleService(ServicoModulo::AtualizaConsultaCFOExt, {nova});
}

// The engine is created once and kept; each company change only clears its caches and sets the
// company and rounding again. The movement module supplies the engine if it is present.
void TMainform::ConfiguraFormula()
{
  if (!FFormula) {
    // The service passes the engine as a bare pointer inside a QVariant, and FFormula takes
    // ownership of it. The pointer must have been stored as a TQXFormula pointer, since the cast
    // from void cannot adjust it. An unregistered service yields an empty value, hence nullptr and
    // the fallback below.
    void* f = CallModuleService(ServicoModulo::CriaFormulaMovimento).value<void*>();
    FFormula.reset(static_cast<TQXFormula*>(f));
    if (!FFormula) {
      // without the movement module the formulas run on the base engine: the base
      // functions, no context
      RegistraFuncoesBase();
      RegistraFuncoesInternas();
      FFormula = std::make_unique<TQXFormula>(nullptr, 0, 0, 0, QXSApplication()->GetDatabaseName(),
                                              QXSApplication()->GetCodSistema(), 0);
    }
    if (!FormulaCorrente)
      FormulaCorrente = FFormula.get();
  }
  if (FFormula) {
    if (!FFormulaObjeto) {
      // This object stands for the engine in the application's Formula property. The destructor
      // compares the property with it to see whether the entry is still ours.
      FFormulaObjeto = new QObject(this);
      FFormulaObjeto->setObjectName(QStringLiteral("FormulaMovimento"));
    }
    QXSApplication()->Formula = FFormulaObjeto;
    FFormula->ClearCaches();
    FFormula->Company = QXSApplication()->GetCodColigada();
    const IParametrosModulo* par = ParametrosModulo();
    // Mode 1 applies only when the parameter is exactly "A"; another value, or no parameters at
    // all, gives mode 2.
    FFormula->RoundingMode = par && par->ArredondaOuTrunca() == QLatin1String("A") ? 1 : 2;
    FFormula->Decimals = 5;
  }
  QXSApplication()->OnGetReferences = [this](int CodColigada, const QString& Aplicacao, QString& Texto,
                                             const QString& Codigo) {
    ReferenciasFormula(CodColigada, Aplicacao, Texto, Codigo);
  };
}

// Loads the fiscal years for today's date, either once per branch or once for the whole company.
// The old years are cleared first, except on the first selection, and the fiscal parameters are
// loaded before NaturezaPorFilial is read.
void TMainform::SelecionaExercicios()
{
  const int coligada = QXSApplication()->GetCodColigada();
  if (!PrimeiraSelecaoColigada)
    CallModuleService(ServicoModulo::LimpaExerciciosNatureza);
  CallModuleService(ServicoModulo::CarregaParametrosFiscais, {coligada});
  // Without this service the loop would do nothing, so the branch query is spared.
  if (!IsModuleServiceRegistered(ServicoModulo::CarregaExercicioNatureza))
    return;
  auto carrega = [&](const QVariant& Filial) {
    try {
      CallModuleService(ServicoModulo::CarregaExercicioNatureza, {coligada, Filial, QDate::currentDate()});
    } catch (const Exception&) {
      // a branch without its fiscal year does not stop the others
    }
  };
  const IParametrosModulo* par = ParametrosModulo();
  if (par && par->NaturezaPorFilial()) {
    auto q =
        OpenSQLQuery(QStringLiteral(" select codfilial from gfilial (nolock)  where  codcoligada = :1 "), {coligada});
    // The codes are collected and the query closed before a service is called, so no cursor stays
    // open while the services do their own work.
    QVariantList filiais;
    for (; !q->Eof(); q->Next())
      filiais << q->Fields(0)->AsInteger();
    q->Close();
    for (const QVariant& f : filiais)
      carrega(f);
  } else {
    // A null branch asks for the years of the company as a whole.
    carrega(QVariant());
  }
}

// Adapts one menu entry to the parameters of the current company; 999 runs the listed codes one
// after another through this same method. With no company selected, or no parameters, captions and
// visibility stay as they are and only the product button's tooltip is renewed.
void TMainform::AdaptaMenu(int Codigo)
{
  if (Codigo == 999) {
    // A new case in the switch is reached by a full refresh only if its code is also listed here.
    static const int ordem[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 143, 110, 111, 112, 113,
                                131, 125, 114, 115, 116, 117, 118, 141, 119, 120, 121, 122, 124, 123,
                                126, 127, 128, 129, 130, 147, 144, 145, 148, 149, 150, 151, 152};
    for (int c : ordem)
      AdaptaMenu(c);
    return;
  }
  const bool comEmpresa = QXSApplication()->GetCodColigada() > 0;
  const IParametrosModulo* par = comEmpresa ? ParametrosModulo() : nullptr;
  // The helpers below do nothing when the item is missing, so a case needs no test of its own for
  // a menu that lacks the entry.
  auto item = [this](const char* Name) { return Item(QString::fromLatin1(Name)); };
  auto caption = [&](const char* Name, const QString& Text) {
    if (QAction* a = item(Name))
      a->setText(Text);
  };
  auto visible = [&](const char* Name, bool Value) {
    if (QAction* a = item(Name))
      a->setVisible(Value);
  };
  if (par) {
    switch (Codigo) {
    case 101:
    case 102:
    case 103:
    case 104:
    case 105: {
      // Code 103 gives n = 3: it reads usa[2] and nomes[2] and sets mnuTb3Fat. The caption is
      // changed only for a table in use, so a hidden item keeps its old text.
      const int n = Codigo - 100;
      const int usa[] = {par->UsaTabEstoque1(), par->UsaTabEstoque2(), par->UsaTabEstoque3(), par->UsaTabEstoque4(),
                         par->UsaTabEstoque5()};
      const QString nomes[] = {par->NomeTabEstoque1(), par->NomeTabEstoque2(), par->NomeTabEstoque3(),
                               par->NomeTabEstoque4(), par->NomeTabEstoque5()};
      const QByteArray name = "mnuTb" + QByteArray::number(n) + "Fat";
      visible(name.constData(), usa[n - 1] > 0);
      if (usa[n - 1] > 0)
        caption(name.constData(), nomes[n - 1]);
      break;
    }
    case 106: caption("mnuPrd", par->NomeTabelaProd()); break;
    case 107:
      caption("mnuLoc", par->NomeLocal());
      visible("mnuLoc", par->EstoqueAtivo());
      break;
    case 108: caption("mnuNat", par->NomeNatureza()); break;
    case 109: caption("mnuTrb", par->NomeTributo()); break;
    case 110: caption("mnuCPg", par->NomeCondPgto()); break;
    case 111: caption("mnuFun", par->NomeFuncionario()); break;
    case 112: caption("mnuFab", par->NomeFabric()); break;
    case 113: caption("mnuRpr", par->NomeTabRepres()); break;
    case 115:
    case 116:
    case 117:
    case 118: {
      // Codes 115 to 118 stand for tables 2 to 5: 115 gives n = 2 and the item mnuTb2Flx.
      const int n = Codigo - 113;
      const QVariantList t =
          CallModuleService(ServicoModulo::TabelaOpcionalFinanceira, {QXSApplication()->GetCodColigada(), n}).toList();
      const QByteArray name = "mnuTb" + QByteArray::number(n) + "Flx";
      // The service answers with a list holding whether the table is used and then its caption. If
      // the service is not registered the list is empty, the size test fails and the item is
      // hidden.
      const bool usada = t.size() > 1 && t.at(0).toBool();
      visible(name.constData(), usada);
      if (usada)
        caption(name.constData(), t.at(1).toString());
      break;
    }
    case 119: visible("mnuCompras", par->ComprasAtivo()); break;
    case 122: visible("mnuVendas", par->FaturamentoAtivo()); break;
    case 123:
      visible("mnuParametrosTiposdeMovimentos", par->FaturamentoAtivo() || par->ComprasAtivo() || par->EstoqueAtivo());
      break;
    case 124: visible("mnuTransf", par->EstoqueAtivo()); break;
    case 131: caption("mnuMen", par->NomeTabMensagem()); break;
    case 143:
      visible("mnuGrade", par->EstoqueAtivo());
      caption("mnuGrade", par->NomeGradeNumerada());
      break;
    case 146: visible("mnuRegiao", par->IntegradoQxTabro() || EhPortugal()); break;
    case 150: caption("mnuStatusLotePrd", QStringLiteral("Status do Lote de ") + par->NomeTabelaProd()); break;
    case 151: caption("mnuTra", par->NomeTabelaTra()); break;
    default: break;
    }
    // These lines run after the switch for each single code, not just one, because they depend on
    // parameters that several codes share.
    visible("mnuCfo", par->ComprasAtivo() || par->ContratosAtivo() || par->FaturamentoAtivo());
    visible("mnuGradeNumerada2D", par->GradeNumerada2D());
    QAction* g2 = item("mnuGradeNumerada2D");
    // The plain grid and the 2D grid exclude each other: this one shows only if the 2D item is not
    // visible and the parameter is not 0. It reads the 2D item's state, so it must stay after the
    // line that sets it.
    visible("mnuGrade", !(g2 && g2->isVisible()) && par->UsaGradeNumerada() != 0);
  }
  if (QAction* b = item("btnPrd"))
    if (QAction* p = item("mnuPrd"))
      b->setToolTip(p->text().remove(QLatin1Char('&')));
}

// Brings the toolbar buttons in line with their menu items. A pair is skipped if either action is
// missing.
void TMainform::AtualizaBotoes()
{
  static const char* const pares[][2] = {{"btnPrd", "mnuPrd"},
                                         {"btnCfo", "mnuCfo"},
                                         {"btnMovCompras", "mnuCompras"},
                                         {"btnMovVendas", "mnuVendas"},
                                         {"btnMovTransf", "mnuTransf"}};
  const bool supervisor = QXSApplication()->IsSupervisor();
  IPermission* permissao = QXSApplication()->Permission.get();
  for (const auto& p : pares) {
    QAction* b = Item(QString::fromLatin1(p[0]));
    QAction* m = Item(QString::fromLatin1(p[1]));
    if (!b || !m)
      continue;
    b->setVisible(m->isVisible());
    // A supervisor needs no permission entry. For other users a missing permission object counts
    // as no permission, so the button is disabled.
    bool enabled = supervisor || (permissao && permissao->TemPermissaoMenu(ComponentTag(m), 0));
    // a command whose window does not exist yet never runs
    const QString target = b->property("QXTarget").toString();
    // This test comes last so that it also overrides the supervisor's right. A button without a
    // QXTarget property is not affected by it.
    if (!target.isEmpty() && !IsMenuTargetRegistered(target))
      enabled = false;
    b->setEnabled(enabled);
  }
}

// The window subscribes to several signals, but only MainMnuMudou is acted on here. Its value is
// the code for AdaptaMenu, so a module can refresh one entry, or all of them by sending 999.
void TMainform::pcsSignalClientSignalChange(const QString& Signal, const QString&, int Value)
{
  if (Signal.compare(QLatin1String("MainMnuMudou"), Qt::CaseInsensitive) == 0)
    AdaptaMenu(Value);
}

// Runs in place of the formula data set's own BeforePost handler and calls that one first, so its
// checks keep working. It then finds the movement types that use the formula and has the
// calculation order of each checked against the new text. Problems are gathered and thrown
// together, so the user sees them all at once.
void TMainform::ValidaFormulaTiposMovimento(TDataSet* DataSet)
{
  if (FFormulaBeforePost)
    FFormulaBeforePost(DataSet);
  // without the movement-type tables no movement type uses the formula
  for (const char* t : {"TTMV", "TTRBTMV", "TITMTMV"})
    if (!ExisteTabela(QXSApplication()->Database(), QString::fromLatin1(t)))
      return;
  const IParametrosModulo* par = ParametrosModulo();
  // In LIKE an underscore matches exactly one character, so a mask of six characters gives six
  // underscores and only type codes of that length are found.
  const QString padrao(par ? par->MascCodTipoMov().size() : 0, QLatin1Char('_'));
  const QString codigo = DataSet->FieldByName(QStringLiteral("CODIGO"))->AsString();
  // Values are given in the order the markers appear in the text, and :PADRAO is the second
  // marker. That is why :2 receives the third value, the formula code. DISTINCT is needed because
  // the joins repeat a type for each combination of its tax and item rows.
  auto q = OpenSQLQuery(QStringLiteral(
                            "SELECT DISTINCT T.CODTMV FROM TTMV T, TTRBTMV TR, TITMTMV I WHERE T.CODCOLIGADA = "
                            "TR.CODCOLIGADA AND T.CODTMV = TR.CODTMV  AND T.CODCOLIGADA = I.CODCOLIGADA AND T.CODTMV = "
                            "I.CODTMV  AND T.CODCOLIGADA = :1 AND T.CODTMV LIKE :PADRAO  AND (T.CODFRMLIQUIDO  = :2 OR "
                            "T.CODFRMSUBTOTAL = :3 OR T.CODFRMBRUTO  = :4       OR TR.CODFRMBCTRIBUTO = :5 OR "
                            "I.BUSCARPRECOEM = :6 OR I.BUSCARPRECOEM = :7)"),
                        {QXSApplication()->GetCodColigada(), padrao, codigo, codigo, codigo, codigo, 2048, 2048});
  QStringList tipos;
  for (; !q->Eof(); q->Next())
    tipos << q->Fields(0)->AsString();
  q->Close();
  if (tipos.isEmpty())
    return;
  QStringList linhas = {QStringLiteral("Tipos de Movimento cujas Fórmulas precisam ser revistas:"),
                        QStringLiteral("OBS: Os valores financeiros (frete, desconto, etc) são calculados após o "
                                       "valor bruto."),
                        QString()};
  const QString texto = DataSet->FieldByName(QStringLiteral("TEXTO"))->AsString();
  for (const QString& t : tipos) {
    try {
      CallModuleService(ServicoModulo::VerificaOrdemCalculo, {t, codigo, texto});
    } catch (const Exception& e) {
      linhas << e.Message();
    }
  }
  // The list starts with three heading lines, the last one blank, so only a size above 3 means
  // that some type reported a problem. Adding a heading line means changing this number too.
  if (linhas.size() > 3)
    throw Exception(QStringLiteral("Erro: \r\n") + linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

const QStringList& TMainform::TabelasRestricaoGerador()
{
  static const QStringList tabelas = {QStringLiteral("TCOTACAO"),      QStringLiteral("TCNT"),
                                      QStringLiteral("TITMCNT"),       QStringLiteral("TITMMOV"),
                                      QStringLiteral("TITMMOVRATCCU"), QStringLiteral("TITMMOVRATDEP"),
                                      QStringLiteral("TLAF"),          QStringLiteral("TMOV"),
                                      QStringLiteral("TMOVRATCCU"),    QStringLiteral("TMOVRATDEP"),
                                      QStringLiteral("TPRD"),          QStringLiteral("FCFO")};
  return tabelas;
}

// Called through the report generator's callback. Tables outside the list keep the restriction
// they came with; for the others the service's answer replaces the text instead of being added to
// it.
void TMainform::FiltroRestricaoGerador(const QString& Tabela, QString& Restricao, const QString& CodUsuario)
{
  if (!TabelasRestricaoGerador().contains(Tabela, Qt::CaseInsensitive))
    return;
  const QString usuario = Restricao.isEmpty() ? QXSApplication()->GetCodUsuario() : CodUsuario;
  Restricao = CallModuleService(ServicoModulo::FiltroRestricaoUsuario, {Tabela, usuario, QStringLiteral("mm/dd/yyyy")},
                                QString())
                  .toString();
}

// Returns true for a report that is not a fiscal document, that is, whose type is neither "NOTA
// FISCAL" nor "FATURA" for application T. Only the presence of a row counts, not its columns.
bool TMainform::RelatorioLivre(int IdRelatorio)
{
  // without the report tables no report is a fiscal document
  for (const char* t : {"RRELTIP", "RRELAT"})
    if (!ExisteTabela(QXSApplication()->Database(), QString::fromLatin1(t)))
      return true;
  auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT * FROM RRELTIP T    WHERE T.CODAPLIC = 'T'   AND   T.CODTIPO IN (:1,:2) AND   T.ID  IN "
                       "(SELECT R.IDTIPORELATORIO FROM RRELAT R                 WHERE  R.IDTIPORELATORIO = T.ID      "
                       "                  AND    R.CODAPLIC = T.CODAPLIC                         AND    R.ID       = "
                       ":ID)"),
                   {QStringLiteral("NOTA FISCAL"), QStringLiteral("FATURA"), IdRelatorio});
  const bool livre = q->IsEmpty();
  q->Close();
  return livre;
}

namespace {

// Describes where one table refers to formulas. Aplicacao names the column that holds the
// formula's application, Formulas the columns that may hold its code, and Listadas the columns
// printed to identify a row that uses it.
struct TMainRefFormula {
  const char* Tabela;
  const char* Aplicacao;
  QStringList Formulas;
  QStringList Listadas;
};

// Both ends are included: prefix "CODFRMVALOROP%1LAN" from 1 to 8 gives CODFRMVALOROP1LAN up to
// CODFRMVALOROP8LAN. The prefix must contain %1, where the number goes.
QStringList MainSequencia(const QString& Prefixo, int De, int Ate)
{
  QStringList out;
  for (int i = De; i <= Ate; ++i)
    out << Prefixo.arg(i);
  return out;
}

const QList<TMainRefFormula>& MainTabelasFormula()
{
  // Built once, on first use. The two entries with an empty column list have their own SQL in
  // ReferenciasFormula; for another table an empty list would produce a SELECT without columns.
  // These names go straight into SQL text, so they must stay fixed identifiers.
  static const QList<TMainRefFormula> tabelas = {
      {"TTMV",
       "APLICACAOFRM",
       {QStringLiteral("CODFRMBRUTO"), QStringLiteral("CODFRMCUSTOREP"), QStringLiteral("CODFRMCUSTOREPB"),
        QStringLiteral("CODFRMLIQUIDO"), QStringLiteral("CODFRMPRECOVEND"), QStringLiteral("CODFRMRATEIOLAN"),
        QStringLiteral("CODFRMSUBTOTAL")},
       {QStringLiteral("CODTMV"), QStringLiteral("NOME")}},
      {"TTMVEXT",
       "APLICACAOFRM",
       QStringList{QStringLiteral("CODFRMDESCCONDICIONAL"), QStringLiteral("CODFRMDESPCONDICIONAL"),
                   QStringLiteral("CODFRMVALORIRLAN")} +
           MainSequencia(QStringLiteral("CODFRMVALOROPLF%1"), 1, 4) +
           QStringList{QStringLiteral("CODFRMVALSERVICO"), QStringLiteral("CODVALOROPFRM1"),
                       QStringLiteral("CODVALOROPFRM2"), QStringLiteral("CODFRMCONSISTEMOV")},
       {QStringLiteral("CODTMV")}},
      {"TITMTMV",
       "APLICACAOFRM",
       QStringList{QStringLiteral("CODFRMCONSISTEITEM"), QStringLiteral("CODFRMVALORFINANC")} +
           MainSequencia(QStringLiteral("CODFRMVALOROP%1LAN"), 1, 8),
       {QStringLiteral("CODTMV")}},
      {"TITMEVC", "APLICACAOFRM", {QStringLiteral("CODFRM")}, {}},
      {"TITMEVCGER", "APLICACAOFRM", {QStringLiteral("CODFRM")}, {}},
      {"TTRBTMV",
       "APLICACAOFRM",
       {QStringLiteral("CODFRMBCTRIBUTO")},
       {QStringLiteral("CODTMV"), QStringLiteral("ITEMOUMOVIMENTO")}},
      {"TCPG",
       "APLICACAOFRM",
       {QStringLiteral("CODFRMPRECO1"), QStringLiteral("CODFRMPRECO2")},
       {QStringLiteral("CODCPG"), QStringLiteral("NOME")}},
      {"TPERFILPROCESSO",
       "CODSISTEMA",
       {QStringLiteral("CODFORMULA")},
       {QStringLiteral("CODPERFIL"), QStringLiteral("IDPROCESSO")}},
      {"TTMVPERFILPROCESSO",
       "CODSISTEMA",
       {QStringLiteral("CODFRMAPROVACAO")},
       {QStringLiteral("CODTMV"), QStringLiteral("CODPERFIL"), QStringLiteral("IDPROCESSO")}}};
  return tabelas;
}

QString MainDescricaoCampo(const QString& Tabela, const QString& Coluna)
{
  return ExecSQLValor(QStringLiteral("SELECT DESCRICAO FROM GCAMPOS WHERE TABELA=:1 AND COLUNA=:2"), {Tabela, Coluna},
                      QString())
      .toString();
}

}  // namespace

// Appends to Texto the places that use a formula, keeping what the caller already had there. One
// query is run for each formula column of each table, and a heading is written only when that
// query finds rows, so an unused formula adds nothing.
void TMainform::ReferenciasFormula(int CodColigada, const QString& Aplicacao, QString& Texto, const QString& Codigo)
{
  for (const TMainRefFormula& r : MainTabelasFormula()) {
    const QString tabela = QString::fromLatin1(r.Tabela);
    // a table this installation does not have holds no reference
    if (!ExisteTabela(QXSApplication()->Database(), tabela))
      continue;
    // The entry with "#" as its column describes the table itself, and the other entries describe
    // its columns.
    const QString descTabela = MainDescricaoCampo(tabela, QStringLiteral("#"));
    for (const QString& coluna : r.Formulas) {
      QString sql;
      // Item rows of contract events say little to a user, so the event's number and name are
      // shown instead, which needs a join to TEVENTOSCONT.
      if (tabela == QLatin1String("TITMEVC")) {
        sql = QStringLiteral(
            "SELECT DISTINCT TEVENTOSCONT.NUMEVENTO, TEVENTOSCONT.NOME FROM GFORMULA(NOLOCK), TITMEVC(NOLOCK), "
            "TEVENTOSCONT(NOLOCK) WHERE GFORMULA.CODCOLIGADA=TITMEVC.CODCOLIGADA AND "
            "GFORMULA.APLICACAO=TITMEVC.APLICACAOFRM AND GFORMULA.CODIGO=TITMEVC.CODFRM AND "
            "TEVENTOSCONT.CODCOLIGADA=TITMEVC.CODCOLIGADA AND TEVENTOSCONT.NUMEVENTO=TITMEVC.NUMEVENTO AND "
            "GFORMULA.APLICACAO=:1 AND GFORMULA.CODCOLIGADA=:2 AND GFORMULA.CODIGO=:3");
      } else if (tabela == QLatin1String("TITMEVCGER")) {
        // This table has no direct link to the event's name. It goes through TITMEVC, matching
        // both the event number and the item's internal number.
        sql = QStringLiteral(
            "SELECT DISTINCT TEVENTOSCONT.NUMEVENTO, TEVENTOSCONT.NOME FROM GFORMULA(NOLOCK), TITMEVCGER(NOLOCK), "
            "TITMEVC(NOLOCK), TEVENTOSCONT(NOLOCK) WHERE GFORMULA.CODCOLIGADA=TITMEVCGER.CODCOLIGADA AND "
            "GFORMULA.APLICACAO=TITMEVCGER.APLICACAOFRM AND GFORMULA.CODIGO=TITMEVCGER.CODFRM AND "
            "TITMEVC.CODCOLIGADA=TITMEVCGER.CODCOLIGADA AND TITMEVC.NUMEVENTO=TITMEVCGER.NUMEVENTO AND "
            "TITMEVC.NUMEROINTERNO=TITMEVCGER.NUMEROITMEVC AND TEVENTOSCONT.CODCOLIGADA=TITMEVC.CODCOLIGADA AND "
            "TEVENTOSCONT.NUMEVENTO=TITMEVC.NUMEVENTO AND GFORMULA.APLICACAO=:1 AND GFORMULA.CODCOLIGADA=:2 AND "
            "GFORMULA.CODIGO=:3");
      } else {
        QStringList campos;
        for (const QString& l : r.Listadas)
          campos << QStringLiteral(" ") + tabela + QLatin1Char('.') + l;
        // For TTRBTMV this starts "SELECT DISTINCT TTRBTMV.CODTMV, TTRBTMV.ITEMOUMOVIMENTO FROM
        // GFORMULA(NOLOCK), TTRBTMV(NOLOCK)" and compares GFORMULA.CODIGO with
        // TTRBTMV.CODFRMBCTRIBUTO. Only identifiers from the fixed table are joined into the text;
        // the formula's own data is passed as parameters.
        sql = QStringLiteral("SELECT DISTINCT") + campos.join(QLatin1Char(',')) +
              QStringLiteral(" FROM GFORMULA(NOLOCK), ") + tabela +
              QStringLiteral("(NOLOCK) WHERE GFORMULA.CODCOLIGADA=") + tabela +
              QStringLiteral(".CODCOLIGADA AND GFORMULA.APLICACAO=") + tabela + QLatin1Char('.') +
              QString::fromLatin1(r.Aplicacao) + QStringLiteral(" AND GFORMULA.CODIGO=") + tabela + QLatin1Char('.') +
              coluna + QStringLiteral(" AND GFORMULA.APLICACAO=:1 AND GFORMULA.CODCOLIGADA=:2 AND GFORMULA.CODIGO=:3");
      }
      // All three forms of the SQL name their markers in the same order, application, company and
      // code, so one argument list serves them all. A new form has to keep that order.
      auto q = OpenSQLQuery(sql, {Aplicacao, CodColigada, Codigo});
      if (!q->IsEmpty()) {
        Texto += QStringLiteral("\r") + descTabela + QStringLiteral(" (") + MainDescricaoCampo(tabela, coluna) +
                 QStringLiteral("):\r");
        for (; !q->Eof(); q->Next()) {
          // The number of columns differs from query to query, so the fields are taken by
          // position, each after two blanks, with one text line per row.
          for (int i = 0; i < q->FieldCount(); ++i)
            Texto += QStringLiteral("  ") + q->Fields(i)->AsString();
          Texto += QStringLiteral("\r");
        }
      }
      q->Close();
    }
  }
}
