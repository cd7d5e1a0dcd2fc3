#include "QXSMDI.h"
#include "QXSReportMail.h"
#include "QXSTextEditor.h"
#include "QXSTreeTimer.h"
#include "PlenorbQX.h"
#include "QXSAbout.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "Calculadora.h"
#include "PLMailMgr.h"
#include "PLPluginMan.h"
#include "QXSADO.h"
#include "QXSDictionary.h"
#include "QXSGeneralForms.h"
#include "QXSGerador.h"
#include "QXSInterop.h"
#include "report/ReportSystem.h"
#include "trexcel.h"
#include "QXSControls.h"
#include "QXSDataLkp.h"
#include "QXSDBControlHint.h"
#include "QXSHelp.h"
#include "QXSGblActions.h"
#include "QXSMDIManager.h"
#include "QXSPermission.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/ComponentTag.h"
#include "os/OsInfo.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLibrary>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

const QString MsgFecheJanelas = QStringLiteral("Feche todas as janelas para continuar... ");
const QString MsgComandoSemFuncao =
    QStringLiteral("Indisponível: este comando não tem função nesta versão do programa.");

ILoginControl::~ILoginControl() = default;

namespace {

TLoginControlFactory& LoginFactory()
{
  static TLoginControlFactory factory;
  return factory;
}

TFrameModules& FrameModules()
{
  static TFrameModules modules;
  return modules;
}

QHash<QString, std::function<void()>>& Targets()
{
  static QHash<QString, std::function<void()>> targets;
  return targets;
}

QList<QPointer<TfQXSMDI>>& Frames()
{
  static QList<QPointer<TfQXSMDI>> frames;
  return frames;
}

void TargetsChanged()
{
  for (const QPointer<TfQXSMDI>& f : Frames())
    if (f)
      f->AtualizaAlvos();
}

const char* const kTarget = "QXTarget";
const QString kInteropAssembly = QStringLiteral("QX.Lib.Interop");

// A target runs as a registered command, else as a named action of the hosted layer.
bool AlvoDisponivel(const QString& Target)
{
  return Targets().contains(Target) || IsHostedHandlerRegistered(kInteropAssembly, Target);
}
const char* const kCommand = "QXCommand";
// The reason an item shows while its target is missing, in place of the common one.
const char* const kMotivo = "QXMotivo";
// An item that never runs here: the reason.
const char* const kBloqueio = "QXBloqueio";
// An item the menu tables create hidden: it shows once one of its commands has a
// registered target (and hides again while none has).
const char* const kOculto = "QXOculto";

const QString kMsgVersaoTeste = QStringLiteral("Disponível apenas nas versões de teste do programa.");
const QString kMsgSemMensagens =
    QStringLiteral("Indisponível: o serviço de mensagens entre usuários não está ativo nesta estação.");

// Why an item cannot run here; empty when it may, as far as the rights allow.
QString MotivoIndisponivel(const QAction* Item)
{
  const QString bloqueio = Item->property(kBloqueio).toString();
  if (!bloqueio.isEmpty())
    return bloqueio;
  const QString target = Item->property(kTarget).toString();
  if (!target.isEmpty() && !AlvoDisponivel(target)) {
    const QString motivo = Item->property(kMotivo).toString();
    return motivo.isEmpty() ? MenuTargetMissingHint(target) : motivo;
  }
  // the developer commands
  if (ComponentTag(Item) == -1 && !QXSApplication()->PrivateBuild)
    return kMsgVersaoTeste;
  return QString();
}

// A command that can run here, or a submenu holding one (its hidden items count when they can
// show themselves).
bool TemComandoDisponivel(const QAction* Item)
{
  if (Item->isSeparator() || !Item->property(kBloqueio).toString().isEmpty())
    return false;
  if (QMenu* m = Item->menu()) {
    for (const QAction* c : m->actions())
      if ((c->isVisible() || c->property(kOculto).toBool()) && TemComandoDisponivel(c))
        return true;
    return false;
  }
  const QString target = Item->property(kTarget).toString();
  return !target.isEmpty() && AlvoDisponivel(target);
}

// The hint of an item: its reason, else its caption.
void MostraMotivo(QAction* Item, const QString& Motivo)
{
  Item->setToolTip(Motivo.isEmpty() ? Item->text().remove(QLatin1Char('&')) : Motivo);
  Item->setStatusTip(Motivo);
}

void Raise(const TNotifyEvent& Event, QObject* Sender)
{
  if (Event)
    Event(Sender);
}

}  // namespace

namespace {
struct TGlobalCreator {
  TObjectCreator Creator;
  std::function<QObject*()> Instance;
  QPointer<QObject> Made;
};
QHash<QString, TGlobalCreator>& GlobalCreators()
{
  static QHash<QString, TGlobalCreator> creators;
  return creators;
}
QList<QPair<QString, TObjectCreator>>& ModuleList()
{
  static QList<QPair<QString, TObjectCreator>> list;
  return list;
}
}  // namespace

void RegisterGlobalCreator(const QString& Name, TObjectCreator Creator, std::function<QObject*()> Instance)
{
  TGlobalCreator& entry = GlobalCreators()[Name];
  entry.Creator = std::move(Creator);
  entry.Instance = std::move(Instance);
}
TObjectCreator FindGlobalCreator(const QString& Name) { return GlobalCreators().value(Name).Creator; }

QObject* EnsureGlobalObject(const QString& Name, QObject* Owner)
{
  auto it = GlobalCreators().find(Name);
  if (it == GlobalCreators().end() || !it->Creator)
    return nullptr;
  if (it->Instance)
    if (QObject* live = it->Instance())
      return live;
  if (it->Made)
    return it->Made.data();
  QObject* made = it->Creator(Owner);
  // the creator may have registered more names meanwhile
  GlobalCreators()[Name].Made = made;
  return made;
}

void RegisterModuleCreator(const QString& Name, TObjectCreator Creator)
{
  UnregisterModuleCreator(Name);
  ModuleList().append({Name, std::move(Creator)});
}

void UnregisterModuleCreator(const QString& Name)
{
  for (int i = ModuleList().size() - 1; i >= 0; --i)
    if (ModuleList().at(i).first == Name)
      ModuleList().removeAt(i);
}

QList<QPair<QString, TObjectCreator>> ModuleCreators() { return ModuleList(); }

void RegistraFrameworkForms()
{
  // logs open in a read-only text window of the program
  OpenTextFileProc = MostraArquivoTexto;
  InstallReportMailGenerator();
  RegisterGlobalCreator(QStringLiteral("TdmQXSDataLkp"),
                        [](QObject* Owner) -> QObject* { return new TdmQXSDataLkp(Owner); });
  RegisterGlobalCreator(QStringLiteral("TdmGblActions"),
                        [](QObject* Owner) -> QObject* { return new TdmGblActions(Owner); });
  RegisterMenuTarget(QStringLiteral("Calculadora"), [] {
    TCalc calc;
    ExecutaCalculadora(&calc);
  });
}

TFrameModules SetFrameModules(TFrameModules Modules)
{
  TFrameModules old = std::move(FrameModules());
  FrameModules() = std::move(Modules);
  return old;
}

TLoginControlFactory SetLoginControlFactory(TLoginControlFactory Factory)
{
  TLoginControlFactory old = std::move(LoginFactory());
  LoginFactory() = std::move(Factory);
  return old;
}

void RegisterMenuTarget(const QString& Name, std::function<void()> Command)
{
  Targets().insert(Name, std::move(Command));
  TargetsChanged();
}

void UnregisterMenuTarget(const QString& Name)
{
  Targets().remove(Name);
  TargetsChanged();
}

bool IsMenuTargetRegistered(const QString& Name) { return Targets().contains(Name); }

QString MenuTargetMissingHint(const QString&)
{
  return QStringLiteral("Ainda não disponível: esta função ainda não faz parte desta versão do programa.");
}

void SetMenuItemHidden(QAction* Item, bool Hidden)
{
  Item->setProperty(kOculto, Hidden ? QVariant(true) : QVariant());
  Item->setVisible(!Hidden);
}

// ---------------------------------------------------------------------------

TfQXSMDI::TfQXSMDI(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fQXSMDI"));
  SetFormStyle(fsMDIForm);
  MDICtrl = new TQXSMDICtrl(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  mmnuPrincipal = new QMenuBar(this);
  mmnuPrincipal->setObjectName(QStringLiteral("mmnuPrincipal"));
  layout->setMenuBar(mmnuPrincipal);
  MdiClient = new QMdiArea(this);
  MdiClient->setObjectName(QStringLiteral("MdiClient"));
  layout->addWidget(MdiClient, 1);
  SetMdiArea(MdiClient);
  // the picture sits on the area, not among its windows; none is installed yet
  logo = new QLabel(MdiClient);
  logo->setObjectName(QStringLiteral("logo"));
  logo->hide();
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  layout->addWidget(StatusBar);
  const int widths[4] = {300, 200, 250, 360};
  for (int i = 0; i < 4; ++i) {
    StatusPanels[i] = new QLabel(StatusBar);
    StatusPanels[i]->setMinimumWidth(widths[i]);
    StatusBar->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
  }
  Union = new TQXSDatabase(this);
  Union->setObjectName(QStringLiteral("Union"));
  Union->AliasName = QStringLiteral("Trivax");
  Union->DatabaseName = QStringLiteral("ZOVIZER");
  Union->Params = {QStringLiteral("SCHEMA CACHE SIZE=32"), QStringLiteral("ENABLE BCD=TRUE"),
                   QStringLiteral("ENABLE SCHEMA CACHE=FALSE"), QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT")};
  connect(Union, &TDatabase::AfterConnect, this, Guarded([this] { UnionAfterConnect(); }));
  connect(Union, &TDatabase::BeforeDisconnect, this, Guarded([this] { UnionAfterDisconnect(); }));
  BuildMenus();
  Frames().append(this);
}

TfQXSMDI::~TfQXSMDI()
{
  Frames().removeAll(QPointer<TfQXSMDI>(this));
  Frames().removeAll(QPointer<TfQXSMDI>());
  if (QXSApplication()->StatusBar == StatusBar) {
    QXSApplication()->StatusBar = nullptr;
    QXSApplication()->ProgressBar = nullptr;
  }
  if (SysDatabase && SysDatabase->Connected()) {
    try {
      SysDatabase->Close();
    } catch (...) {
    }
  }
  FUnionServices.reset();
  FSysServices.reset();
  FThreadADOServices.reset();
  FADOServices.reset();
  delete ADOConnection;
  ADOConnection = nullptr;
  SetApplicationHelpFile(QString());
  TQXSApplication* session = QXSApplication();
  if (session->Database() == Union)
    session->SetDatabase(nullptr);
  session->OnChangeColigada = nullptr;
  session->OnAfterLogin = nullptr;
  session->OnAfterLogout = nullptr;
  LoginProc = nullptr;
  session->Permission.reset();
  PlenorbQX()->Permission.reset();
  // the generator is told to finish; the frame held it
  UnregisterMenuTarget(QStringLiteral("GeradorRelatorios"));
  if (Gerador) {
    try {
      Gerador->Finaliza();
    } catch (...) {
    }
    Gerador = nullptr;
  }
  if (QXSInterop == FInterop.get())
    QXSInterop = nullptr;
  FInterop.reset();
  if (FrameModules().ADOConnection && DefaultADOConnection() &&
      DefaultADOConnection() == FrameModules().ADOConnection())
    SetDefaultADOConnection(nullptr);
}

QAction* TfQXSMDI::Item(const QString& Name) const
{
  for (QAction* a : findChildren<QAction*>(Name))
    return a;
  return nullptr;
}

QMenu* TfQXSMDI::Menu(const QString& Name) const
{
  QAction* a = Item(Name);
  return a ? a->menu() : nullptr;
}

QAction* TfQXSMDI::AddItem(QMenu* Parent, const QString& Name, const QString& Caption, int Tag, const QString& Target)
{
  auto* a = new QAction(Caption, Parent);
  a->setObjectName(Name);
  SetComponentTag(a, Tag);
  if (!Target.isEmpty())
    a->setProperty(kTarget, Target);
  Parent->addAction(a);
  connect(a, &QAction::triggered, this, Guarded([a] {
            const QString target = a->property(kTarget).toString();
            if (!target.isEmpty())
              RunTarget(target);
          }));
  return a;
}

QMenu* TfQXSMDI::AddMenu(QMenu* Parent, const QString& Name, const QString& Caption, int Tag)
{
  QMenu* m = Parent ? Parent->addMenu(Caption) : mmnuPrincipal->addMenu(Caption);
  m->setObjectName(Name + QStringLiteral("Menu"));
  m->setToolTipsVisible(true);
  m->menuAction()->setObjectName(Name);
  m->menuAction()->setParent(this);
  SetComponentTag(m->menuAction(), Tag);
  return m;
}

void TfQXSMDI::SetCommand(const QString& ItemName, std::function<void()> Command)
{
  QAction* a = Item(ItemName);
  if (!a)
    return;
  a->setProperty(kTarget, QVariant());
  a->setProperty(kCommand, true);
  a->setToolTip(QString());
  a->setStatusTip(QString());
  a->setEnabled(true);
  QObject::disconnect(a, &QAction::triggered, this, nullptr);
  connect(a, &QAction::triggered, this, Guarded([Command] { Command(); }));
}

void TfQXSMDI::SetTarget(QAction* Item, const QString& Target, std::function<void()> Command)
{
  if (!Item)
    return;
  Item->setProperty(kTarget, Target);
  Item->setProperty(kCommand, QVariant());
  QObject::disconnect(Item, &QAction::triggered, this, nullptr);
  if (!Command)
    Command = [Target] { RunTarget(Target); };
  connect(Item, &QAction::triggered, this, Guarded([Command] { Command(); }));
}

void TfQXSMDI::SetMissingReason(const QString& ItemName, const QString& Reason)
{
  if (QAction* a = Item(ItemName)) {
    a->setProperty(kMotivo, Reason.isEmpty() ? QVariant() : QVariant(Reason));
    AtualizaItem(a);
  }
}

void TfQXSMDI::SetUnavailable(const QString& ItemName, const QString& Reason)
{
  if (QAction* a = Item(ItemName)) {
    a->setProperty(kBloqueio, Reason.isEmpty() ? QVariant() : QVariant(Reason));
    AtualizaItem(a);
  }
}

void TfQXSMDI::RunTarget(const QString& Target)
{
  auto it = Targets().constFind(Target);
  if (it != Targets().constEnd()) {
    (*it)();
    return;
  }
  // a named action of the hosted layer runs through the interop host
  if (!QXSInterop || !IsHostedHandlerRegistered(kInteropAssembly, Target))
    throw Exception(MenuTargetMissingHint(Target));
  QXSInterop->MigratedExecute(Target, QString(), false, false);
}

void TfQXSMDI::BuildMenus()
{
  QMenu* m = AddMenu(nullptr, QStringLiteral("mnuSistema"), QStringLiteral("&Sistema"), 100000);
  AddItem(m, QStringLiteral("mnuSelecionarColigada"), QStringLiteral("&Selecionar Empresa"), 100001);
  AddItem(m, QStringLiteral("mnuLogoutLogin"), QStringLiteral("&Logout/Login..."), 0);
  AddItem(m, QStringLiteral("mnuTrocaSenha"), QStringLiteral("&Trocar Senha"), 0, QStringLiteral("TfdSenha"));
  AddItem(m, QStringLiteral("ConfiguraesdeUsurio1"), QStringLiteral("Configurações de Usuário"), 0,
          QStringLiteral("TfdUserPref"));
  QMenu* server = AddMenu(m, QStringLiteral("mnuServer"), QStringLiteral("Server"), 100073);
  AddItem(server, QStringLiteral("mnuExecucaoProcessos"), QStringLiteral("Executar processos..."), 100066,
          QStringLiteral("TfrmJobserver"));
  AddItem(server, QStringLiteral("mnuProcessosAgendados"), QStringLiteral("Processos agendados..."), 100072,
          QStringLiteral("TfvProcs"));
  AddItem(server, QStringLiteral("mnuRelatoriosExecutados"), QStringLiteral("Relatórios gerados..."), 800000902,
          QStringLiteral("GlbVisualizaRelatorioActionWin"));
  QMenu* debug = AddMenu(m, QStringLiteral("mnuDebug"), QStringLiteral("Debug"), -1);
  AddItem(debug, QStringLiteral("mnuDebugDB"), QStringLiteral("Debug Database"), -1, QStringLiteral("TfdDebugDB"));
  AddItem(debug, QStringLiteral("mnuGerarTags"), QStringLiteral("Gerar Tags"), -1, QStringLiteral("GerarTags"));
  m->addSeparator();
  AddItem(m, QStringLiteral("mnuSair"), QStringLiteral("Sai&r"), 0);
  connect(m, &QMenu::aboutToShow, this, Guarded([this] {
            // choosing a company needs a user; the rights decide the rest
            if (!QXSApplication()->IsLogged())
              Item(QStringLiteral("mnuSelecionarColigada"))->setEnabled(false);
            Item(QStringLiteral("mnuSair"))->setEnabled(true);
          }));

  m = AddMenu(nullptr, QStringLiteral("mnuCadastros"), QStringLiteral("&Cadastros"), 100006);
  QMenu* g = AddMenu(m, QStringLiteral("Globais1"), QStringLiteral("Globais"), 9881323);
  struct Row {
    const char* Name;
    const char* Caption;
    int Tag;
    const char* Target;
    bool Hidden;
  };
  auto add = [this](QMenu* Menu, std::initializer_list<Row> Rows) {
    for (const Row& r : Rows) {
      QAction* a =
          AddItem(Menu, QString::fromUtf8(r.Name), QString::fromUtf8(r.Caption), r.Tag, QString::fromUtf8(r.Target));
      SetMenuItemHidden(a, r.Hidden);
    }
  };
  add(g, {{"mnuTabelasDinam", "&Tabelas Dinâmicas", 100120, "TfvTabDinam", false},
          {"mnuColigadas", "&Coligadas", 800000010, "TfvColig", false},
          {"mnuFiliais", "&Filiais", 811001020, "TfvFilial", false},
          {"mnuDepartamentos", "&Departamentos", 800000002, "TfvDepto", false},
          {"mnuCentrosdeCustos", "Centros de C&ustos", 805001010, "TfvCCusto", false},
          {"mnuClassificaCC", "Classificação de Centros de Custos", 805001009, "CtbClassificaCCAction", true},
          {"mnuMoedas", "&Moedas e Índices", 810012000, "FinMoedaAction", false},
          {"mnuFormulas", "Fór&mulas", 100012, "TfvFormulas", false},
          {"mnuBancos", "&Bancos e Agências", 810010000, "FinBancoAction", true},
          {"mnuCalendario", "Calen&dários", 800000006, "GlbCalendAction", true}});
  QMenu* loc = AddMenu(g, QStringLiteral("mnuLocalizacao"), QStringLiteral("&Localização"), 100077);
  SetMenuItemHidden(loc->menuAction(), true);
  add(loc, {{"mnuFreguesia", "&Freguesias", 800900001, "TfvFreguesia", false},
            {"mnuCodPostal", "&Códigos Postais", 800900000, "TfvCodigoPostal", false}});
  add(g, {{"mnuMunicipios", "Mu&nicípios", 100074, "TfvMunicipioGlobal", false},
          {"mnuEstado", "&Estados", 811001021, "TfvEstado", false},
          {"mnuPais", "&Países", 811001015, "TfvPais", false}});
  connect(m, &QMenu::aboutToShow, this, Guarded([this] {
            // formulas only while the session has a formula engine
            if (QAction* f = Item(QStringLiteral("mnuFormulas")))
              f->setVisible(QXSApplication()->Formula != nullptr);
          }));

  m = AddMenu(nullptr, QStringLiteral("mnuRelatorios"), QStringLiteral("&Relatórios"), 100024);
  add(m, {{"mnuGeradorRelatorios", "&Gerador", 100025, "GeradorRelatorios", false},
          {"mnuCubosPivora", "Cubos", 100068, "TfvCube", false},
          {"Grpaficos1", "Gráficos", 0, "GlbGraficoAction", false}});

  m = AddMenu(nullptr, QStringLiteral("mnuOpcoes"), QStringLiteral("&Opções"), 100028);
  QMenu* par = AddMenu(m, QStringLiteral("mnuParametros"), QStringLiteral("Parâme&tros"), 100034);
  add(par, {{"mnuParametrosGlobais", "&Globais", 100035, "TfdParGlob", false}});
  QMenu* seg = AddMenu(m, QStringLiteral("mnuSegurancao"), QStringLiteral("&Segurança"), 100016);
  add(seg, {{"Cdigosdeacesso1", "Logins de acesso ao Banco de Dados", 100059, "TfvAcesso", false},
            {"mnuPerfil", "&Perfis", 100017, "TfvPerfil", false},
            {"mnuUsuarios", "&Usuários", 100018, "TfvUser", false},
            {"mnuPermisseoesAcesso", "Permissões de &acesso", 100019, "TfdPermisUsr", false},
            {"mnuConsAcessoDB", "Co&nsulta aos acessos", 100060, "", true}});

  m = AddMenu(nullptr, QStringLiteral("mnuUtilitarios"), QStringLiteral("Configurações"), 100036);
  add(m, {{"mnuImpColigadas", "&Importação de Coligadas", 100037, "TfdAponta", false},
          {"mnuTransferenciaDados", "Importações/&Exportações de dados globais", 100058, "TfImpExpGlobal", false},
          {"mnuImpCEP", "Importação de CEPs", 100071, "TfdImpCEP", false},
          {"mnuConsultasSQL", "Consultas &SQL", 100038, "TfvConsSQL", false},
          {"mnuCalculadora", "&Calculadora", 0, "Calculadora", false},
          {"mnuLiberacoes", "&Liberações", 100040, "", false}});
  QMenu* conv = AddMenu(m, QStringLiteral("mnuConversoes"), QStringLiteral("Con&versões"), 100041);
  add(conv, {{"mnuConvColig", "Conversão de Coligadas DOS -> Windows", 100065, "", true},
             {"mnuConversaoMunicipios", "Conversão de Municípios", 100080, "", false}});
  add(m, {{"mnuVersaoExigida", "Controle de versão exigida", 0, "TfdVersaoExigida", false},
          {"mnuQuiosque", "&Quiosque", 100042, "", true},
          {"mnuAgenda", "&Agenda", 100043, "TfvAgenda", false},
          {"mnuEnviodeMensagens", "Envio de &Mensagens", 100061, "TfEnviaMsg", false},
          {"mnuLeiturademensagensrecebidas", "Leitura de mensagens &recebidas", 100062, "TfMsgRcv", false},
          {"mnuMsgAutomatica", "Mensagens Automá&ticas", 100064, "TfdMail", false},
          {"mnuEmailEnviado", "Histórico de e-Mails enviados", 100070, "TfvSendMail", false},
          {"ControledeVerso1", "Controle de Versão", 899771, "", false}});
  if (QAction* calc = Item(QStringLiteral("mnuCalculadora")))
    calc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));

  AddMenu(nullptr, QStringLiteral("mnuCustomizacao"), QStringLiteral("Módulos"), 100063);

  m = AddMenu(nullptr, QStringLiteral("mnuJanela"), QStringLiteral("&Janela"), 0);
  AddItem(m, QStringLiteral("mnuEmCascata"), QStringLiteral("Em &Cascata"), 0);
  AddItem(m, QStringLiteral("mnuLadoALadoHorizontal"), QStringLiteral("Lado a Lado &Horizontal"), 0);
  AddItem(m, QStringLiteral("mnuLadoALadoVertical"), QStringLiteral("Lado a Lado &Vertical"), 0);
  AddItem(m, QStringLiteral("mnuOrganizarIcones"), QStringLiteral("&Organizar Ícones"), 0);
  AddItem(m, QStringLiteral("mnuFecharTodas"), QStringLiteral("&Fechar Todas"), 0);
  AddItem(m, QStringLiteral("mnuMinimizarTodas"), QStringLiteral("&Minimizar Todas"), 0);
  QAction* sep = m->addSeparator();
  sep->setObjectName(QStringLiteral("mnuJanelaN3"));

  m = AddMenu(nullptr, QStringLiteral("mnuAjuda"), QStringLiteral("&Ajuda"), 0);
  AddItem(m, QStringLiteral("mnuSobre"), QStringLiteral("&Sobre"), 0);
  AddItem(m, QStringLiteral("Novidadesdaverso1"), QStringLiteral("Novidades da Versão"), 0,
          QStringLiteral("Novidades"));

  // the frame's own commands
  SetCommand(QStringLiteral("mnuSelecionarColigada"), [this] { mnuSelecionarColigadaClick(); });
  SetCommand(QStringLiteral("mnuLogoutLogin"), [this] { mnuLogoutLoginClick(); });
  SetCommand(QStringLiteral("mnuSair"), [this] { Close(); });
  SetCommand(QStringLiteral("mnuSobre"), [this] { mnuSobreClick(); });
  // items without a command in the frame
  for (const char* n : {"mnuConsAcessoDB", "mnuLiberacoes", "mnuConvColig", "mnuConversaoMunicipios", "mnuQuiosque",
                        "ControledeVerso1", "mnuConversoes"})
    if (QAction* a = Item(QString::fromUtf8(n))) {
      a->setProperty(kCommand, true);
      SetUnavailable(a->objectName(), MsgComandoSemFuncao);
    }
}

void TfQXSMDI::ConfiguraMenus()
{
  // the window menu lists the open windows; its commands need one
  QMenu* janela = Menu(QStringLiteral("mnuJanela"));
  MDIManager = new TMDIManager(this, janela, [this](QMenu*) {
    const bool any = MDIManager->HasWindows();
    for (const char* n : {"mnuEmCascata", "mnuLadoALadoHorizontal", "mnuLadoALadoVertical", "mnuOrganizarIcones",
                          "mnuFecharTodas", "mnuMinimizarTodas"})
      Item(QString::fromUtf8(n))->setEnabled(any);
    Item(QStringLiteral("mnuJanelaN3"))->setVisible(any);
  });
  SetCommand(QStringLiteral("mnuEmCascata"), [this] { MDIManager->Cascade(); });
  SetCommand(QStringLiteral("mnuLadoALadoHorizontal"), [this] { MDIManager->TileHorizontal(); });
  SetCommand(QStringLiteral("mnuLadoALadoVertical"), [this] { MDIManager->TileVertical(); });
  SetCommand(QStringLiteral("mnuOrganizarIcones"), [this] { MDIManager->ArrangeIcons(); });
  SetCommand(QStringLiteral("mnuFecharTodas"), [this] { MDIManager->CloseAll(); });
  SetCommand(QStringLiteral("mnuMinimizarTodas"), [this] { MDIManager->MinimizeAll(); });
  // the company selection refuses while windows are open
  ProgressBar = new QProgressBar(StatusPanels[0]);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(0, 2, 300, 20);
  ProgressBar->setVisible(false);
  SetApplicationHelpFile(GetHelpFile());
  AtualizaAlvos();
}

void TfQXSMDI::AtualizaAlvos()
{
  for (QAction* a : findChildren<QAction*>())
    AtualizaItem(a);
  // the items the menu tables create hidden show once one of their commands can run
  for (QAction* a : findChildren<QAction*>())
    if (a->property(kOculto).toBool())
      a->setVisible(TemComandoDisponivel(a));
}

void TfQXSMDI::AtualizaItem(QAction* Item)
{
  const QString motivo = MotivoIndisponivel(Item);
  // items of the frame's own commands keep their state
  if (motivo.isEmpty() && Item->property(kTarget).toString().isEmpty() && ComponentTag(Item) != -1)
    return;
  MostraMotivo(Item, motivo);
  if (!motivo.isEmpty())
    Item->setEnabled(false);
  else if (!UsaSeguranca() || !QXSApplication()->IsLogged() || ComponentTag(Item) == 0)
    // an item without a right code needs only its target
    Item->setEnabled(true);
}

void TfQXSMDI::FormCreate()
{
  TfQXSForm::FormCreate();
  SetComponentTag(Item(QStringLiteral("mnuUsuarios")), 100018);
  FFirstLogin = true;
  PlenorbContext = std::make_shared<TPlenorbContext>();
  DefaultDatabaseName = Union->DatabaseName;
  if (!MDICtrl->Application.isEmpty()) {
    Application->SetTitle(MDICtrl->Application);
    ApplicationName = MDICtrl->Application;
    SetCaption(MDICtrl->Application);
  }
  if (!MDICtrl->ApplicationPrefix.isEmpty())
    CodSistema = MDICtrl->ApplicationPrefix;
  ConfiguraMenus();
  InstalaEventosAplicacao();
  InicializaSessao();
  Raise(MDICtrl->OnCreate, this);
  Raise(MDICtrl->OnHelpContext, this);
  if (QScreen* s = QGuiApplication::primaryScreen())
    setGeometry(s->availableGeometry());
  AtualizaStatusBar();
  FInterop = std::make_unique<TQXSInterop>();
  QXSInterop = FInterop.get();
}

void TfQXSMDI::InicializaSessao()
{
  TQXSApplication* session = QXSApplication();
  session->ClearSchemaCache();
  // the global framework and security data modules, unless the program made them first
  for (const QString& name : {QStringLiteral("TdmQXSData"), QStringLiteral("TdmSecurity")})
    EnsureGlobalObject(name, QCoreApplication::instance());
  // the cost-centre and department lookups filter only while a record is edited
  if (dmQXSDataLkp)
    for (TDataSet* lookup :
         {static_cast<TDataSet*>(dmQXSDataLkp->LookGCCusto), static_cast<TDataSet*>(dmQXSDataLkp->LookGDepto)})
      if (EditFilteredLookups().IndexOf(lookup) < 0)
        EditFilteredLookups().Add(lookup);
  if (PlenorbContext) {
    PlenorbContext->SetValue(QStringLiteral("Global.CodSistema"), CodSistema);
    PlenorbContext->SetValue(QStringLiteral("Global.Testing"), session->PrivateBuild);
  }
  session->TestUserName = MDICtrl->TestUserName;
  session->TestPassword = MDICtrl->TestPassword;
  session->SetDatabase(Union);
  LeParametros(QCoreApplication::arguments().mid(1));
  if (LoginFactory())
    FLoginControl = LoginFactory()();
  if (FLoginControl) {
    FLoginControl->SetStoredLogin(CommandLineUser, CommandLinePassword);
    ILoginControl* control = FLoginControl.get();
    LoginProc = [control](bool FirstLogin, TDatabase* Database) { control->Login(FirstLogin, Database); };
  }
  std::shared_ptr<IPermission> permission = CreatePermissionService();
  if (!permission)
    ErroFatal(QStringLiteral("Não foi possível instanciar a DLL de conexão com o banco de dados!\rArquivo: "
                             "DIDerovad.dll\r\rVerifique se a DLL existe e está registrada devidamente.\rPara "
                             "registrar uma DLL é necessário utilizar o comando regsvr32 a partir do Prompt do "
                             "MS-DOS, passando-se o nome e localização da DLL."),
              0);
  session->Permission = permission;
  PlenorbQX()->Permission = permission;
  session->ProgressBar = ProgressBar;
  session->StatusBar = StatusBar;
  session->OnChangeColigada = [this](QObject*) { ColigadaAlterada(); };
  session->OnAfterLogin = [this](QObject*) { DoAfterLogin(); };
  session->OnAfterLogout = [this](QObject*) { DoAfterLogout(); };
  session->OnAfterConnect = nullptr;
  SysDatabase = new TQXSDatabase(this);
  if (FrameModules().ADOConnection)
    if (TQXSADOConnection* ado = FrameModules().ADOConnection())
      SetDefaultADOConnection(ado);
  // the frame's own connection never becomes the thread's
  TQXSADOConnection* thread = DefaultADOConnection();
  ADOConnection = new TQXSADOConnection(this);
  ADOConnection->setObjectName(QStringLiteral("ADOConnection"));
  if (!thread && DefaultADOConnection() == ADOConnection)
    SetDefaultADOConnection(nullptr);
  FUnionServices = std::make_unique<TBDEServices>(Union);
  FSysServices = std::make_unique<TBDEServices>(SysDatabase);
  if (thread)
    FThreadADOServices = std::make_unique<TADOServices>(thread);
  FADOServices = std::make_unique<TADOServices>(ADOConnection);
  CarregaGerador();
}

void TfQXSMDI::CarregaGerador()
{
  const QString mensagem = QStringLiteral(
      "Não foi possível carregar o Gerador de Relatórios .\r\rVerifique se a DLL do gerador de relatórios  está "
      "disponível e no diretório .\rCaso ela esteja instalada corretamente, é possível que a versão do seu Gerador "
      "de Relatórios esteja desatualizada, estando incompatível com a versão do seu aplicativo. Uma versão "
      "atualizada pode ser obtida em www.trivax.com.br.");
  if (!Gerador) {
    // an installation without the generator runs; its commands say so when used
    const QString file = GeradorLibraryFile();
    if (!QFileInfo::exists(file))
      return;
    QLibrary library(file);
    if (!library.load() || !library.resolve("GetGerador"))
      ErroFatal(mensagem, 0);
    Gerador = GetGeradorInterface();
  }
  try {
    QString info;
    Gerador->Inicializa(info);
  } catch (const EAbort&) {
    throw;
  } catch (...) {
    Gerador = nullptr;
    ErroFatal(mensagem, 0);
  }
  RegisterMenuTarget(QStringLiteral("GeradorRelatorios"), [this] { mnuGeradorRelatoriosClick(); });
}

void TfQXSMDI::mnuGeradorRelatoriosClick()
{
  if (TReportPrinter::Printers().isEmpty())
    WarningDlg(
        QStringLiteral("Não existe nenhuma impressora instalada neste computador!\r\rVocê será capaz de editar e "
                       "formatar os relatórios existentes na base de dados, mas não será capaz de visualizá-los "
                       "ou imprimí-los."));
  if (!Gerador)
    throw Exception(QStringLiteral("O Gerador de Relatórios não foi carregado."));
  Gerador->AbreDesigner(QString(), QString());
}

void TfQXSMDI::LeParametros(const QStringList& Arguments)
{
  auto unquote = [](QString V) {
    if (V.endsWith(QLatin1Char('"'))) {
      V.chop(1);
      if (V.startsWith(QLatin1Char('"')))
        V.remove(0, 1);
    }
    return V;
  };
  CommandLineUser.clear();
  CommandLinePassword.clear();
  Union->Close();
  const QStringList aliases = TSession::Default()->GetAliasNames();
  for (const QString& p : Arguments) {
    if (p.startsWith(QLatin1String("ALIAS="), Qt::CaseInsensitive)) {
      const QString alias = p.mid(6);
      for (const QString& a : aliases)
        if (a.compare(alias, Qt::CaseInsensitive) == 0) {
          Union->AliasName = alias;
          break;
        }
    } else if (p.startsWith(QLatin1String("USER="), Qt::CaseInsensitive)) {
      CommandLineUser = unquote(p.mid(5));
    } else if (p.startsWith(QLatin1String("PASSWORD="), Qt::CaseInsensitive)) {
      CommandLinePassword = unquote(p.mid(9));
    }
  }
}

void TfQXSMDI::showEvent(QShowEvent* Event)
{
  TfQXSForm::showEvent(Event);
  if (FFirstLogin && !FConnecting) {
    FConnecting = true;
    QTimer::singleShot(0, this, Guarded([this] {
                         FConnecting = false;
                         if (!QCoreApplication::closingDown())
                           ConectaBanco();
                       }));
  }
  logo->move((MdiClient->viewport()->width() - logo->width()) / 2,
             (MdiClient->viewport()->height() - logo->height()) / 2);
}

void TfQXSMDI::ConectaBanco()
{
  try {
    if (!TSession::Default()->IsAlias(Union->AliasName))
      ErroFatal(QStringLiteral("Alias  não existe   !\r\rVerifique no BDE Administrator se o alias  existe e se seus "
                               "parâmetros estão preenchidos corretamente."),
                30027);
    // the database account of the login settings; none given: the alias's own
    QString user, password;
    if (FLoginControl)
      FLoginControl->LeConfiguracaoLogin(user, password);
    auto setParam = [this](const QString& Name, const QString& Value) {
      for (int i = Union->Params.size() - 1; i >= 0; --i)
        if (Union->Params.at(i).startsWith(Name + QLatin1Char('='), Qt::CaseInsensitive))
          Union->Params.removeAt(i);
      Union->Params << Name + QLatin1Char('=') + Value;
    };
    if (!user.isEmpty())
      setParam(QStringLiteral("USER NAME"), user);
    if (!password.isEmpty())
      setParam(QStringLiteral("PASSWORD"), password);
    QXSApplication()->Login(FFirstLogin);
    if (QXSApplication()->GetCodColigada() < 1)
      SelecionaColigadaInicial();
    // the plug-ins loaded with the session may serve named actions of the menus
    AtualizaAlvos();
    Raise(MDICtrl->AfterLoadPlugins, this);
    Raise(MDICtrl->AfterConnect, this);
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    ErroFatal(e.Message(), 0);
  }
}

void TfQXSMDI::SelecionaColigadaInicial()
{
  auto q = OpenSQLQueryDB(Union,
                          QStringLiteral("SELECT C.* FROM GPERMIS P(NOLOCK),GCOLIGADA C(NOLOCK)\r"
                                         "WHERE P.CODSISTEMA = :CODSISTEMA AND P.CODUSUARIO = :CODUSUARIO\r"
                                         "AND P.CODCOLIGADA = C.CODCOLIGADA"),
                          {QXSApplication()->GetCodSistema(), QXSApplication()->GetCodUsuario()});
  int count = 0;
  int code = 0;
  for (; !q->Eof() && count < 2; q->Next(), ++count)
    code = q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  q->Close();
  if (count == 1)
    QXSApplication()->SetCodColigada(code);
  else
    mnuSelecionarColigadaClick();
}

void TfQXSMDI::mnuSelecionarColigadaClick()
{
  VerificaJanelas();
  auto it = Targets().constFind(QStringLiteral("TfdSelColigada"));
  if (it == Targets().constEnd())
    throw Exception(MenuTargetMissingHint(QStringLiteral("TfdSelColigada")));
  (*it)();
}

void TfQXSMDI::mnuLogoutLoginClick()
{
  VerificaJanelas();
  Logout();
  ConectaBanco();
}

void TfQXSMDI::mnuTrocaSenhaClick()
{
  auto it = Targets().constFind(QStringLiteral("TfdSenha"));
  if (it != Targets().constEnd())
    (*it)();
}

void TfQXSMDI::mnuSobreClick()
{
  auto* about = CreateForm<TfQXSAbout>(this);
  about->Exibe(MDICtrl->Application, ProductVersion);
  delete about;
}

namespace {

// The open-login row of this workstation, which the messages window reads. A row
// left by a program that ended without logging out is replaced.
void RemoveLoginRow(const QString& User)
{
  ExecSQLCommand(QStringLiteral("DELETE FROM GLOGIN WHERE COMPUTERNAME = :1 AND USERNAME = :2 AND CODSISTEMA = :3 "
                                "AND CLIENTTYPE = 'EXE'"),
                 {QxComputerName(), User, QXSApplication()->GetCodSistema()});
}

void WriteLoginRow(bool LoggingIn)
{
  const QString user = QXSApplication()->GetCodUsuario();
  if (user.isEmpty())
    return;
  try {
    RemoveLoginRow(user);
    if (LoggingIn)
      ExecSQLCommand(QStringLiteral("INSERT INTO GLOGIN (COMPUTERNAME, USERNAME, CODSISTEMA, CLIENTTYPE, LOGINTIME) "
                                    "VALUES (:1, :2, :3, 'EXE', :4)"),
                     {QxComputerName(), user, QXSApplication()->GetCodSistema(), QDateTime::currentDateTime()});
  } catch (const std::exception& E) {
    // the list of open logins is a courtesy to the messages window: never stops a login
    qWarning("GLOGIN: %s", E.what());
  }
}

}  // namespace

void TfQXSMDI::DoAfterLogin()
{
  if (FFirstLogin) {
    FFirstLogin = false;
    Raise(MDICtrl->OnStartup, this);
  }
  WriteLoginRow(true);
  Raise(MDICtrl->AfterLogin, this);
}

void TfQXSMDI::DoAfterLogout() { Raise(MDICtrl->AfterLogout, this); }

void TfQXSMDI::ColigadaAlterada()
{
  if (QXSApplication()->GetCodColigada() == 0) {
    AtualizaStatusBar();
    return;
  }
  DataDictionary()->Clear();
  GeradorTrocaColigada(FrameModules().DataModule ? FrameModules().DataModule() : nullptr, dmQXSDataLkp, Union);
  CarregaParametrosEmail();
  AplicaPermissoes();
  LoadMascaras();
  AtualizaStatusBar();
  if (QAction* tags = Item(QStringLiteral("mnuGerarTags")))
    tags->setEnabled(QXSApplication()->PrivateBuild && IsMenuTargetRegistered(QStringLiteral("GerarTags")));
  FinalizaPlanilha();
  IniciaPlanilha(QXSApplication()->Database(), DefaultADOConnection(), QXSApplication()->GetCodSistema(),
                 QXSApplication()->GetCodUsuario(), QXSApplication()->GetCodColigada());
  Raise(MDICtrl->OnChangeColigada, this);
}

void TfQXSMDI::CarregaParametrosEmail()
{
  // the mail parameters are read over the thread's ADO connection; none, no mail
  if (!DefaultADOConnection())
    return;
  TPLMail* mail = PLMail();
  mail->CarregaParametros();
  MailServidorSMTP = mail->GetServidorSMTP();
  MailUsuario = mail->GetUsuario();
  MailSenha = mail->GetSenha();
  MailAutenticacao = mail->GetAutenticacao();
}

void TfQXSMDI::ToolBarDblClick(QWidget* Sender)
{
  if (Sender)
    Sender->hide();
}

void TfQXSMDI::StatusBarResize()
{
  if (ProgressBar)
    ProgressBar->resize(300, ProgressBar->height());
}

void TfQXSMDI::ExecutaAction(const QString& Action, const QString& Params)
{
  if (!QXSInterop)
    throw Exception(MenuTargetMissingHint(Action));
  QXSInterop->MigratedExecute(Action, Params, false, false);
}

bool TfQXSMDI::UsaSeguranca() const { return QXSApplication()->PrivateBuild ? MDICtrl->Security : true; }

bool TfQXSMDI::AplicaItem(QAction* Item, bool HideMode)
{
  if (Item->isSeparator()) {
    Item->setEnabled(false);
    return false;
  }
  // the windows listed by the window menu carry no right
  if (Item->objectName().isEmpty())
    return Item->isEnabled();
  if (!Item->isVisible() && !HideMode)
    return Item->isEnabled();
  const int tag = ComponentTag(Item);
  const QString target = Item->property(kTarget).toString();
  bool enabled = Item->isEnabled();
  if (QMenu* sub = Item->menu()) {
    bool any = false;
    for (QAction* c : sub->actions())
      if (AplicaItem(c, HideMode) && c->isVisible())
        any = true;
    enabled = tag == 0 || any;
  } else if (tag == -1) {
    enabled = QXSApplication()->PrivateBuild;
  } else if (tag != 0) {
    enabled = UserHasRight(tag, 0);
  }
  // a command whose window does not exist yet, or that never runs here, stays off
  const QString motivo = MotivoIndisponivel(Item);
  if (!motivo.isEmpty())
    enabled = false;
  Item->setEnabled(enabled);
  if (!motivo.isEmpty() || !target.isEmpty())
    MostraMotivo(Item, motivo);
  if (tag != 0 && !(tag == -1 && !enabled))
    Item->setVisible(true);
  if (tag == -1 && !enabled)
    Item->setVisible(false);
  if (HideMode)
    Item->setVisible(enabled);
  return enabled;
}

void TfQXSMDI::HabilitaItens(const QStringList& Names)
{
  for (const QString& n : Names)
    if (QAction* a = Item(n))
      a->setEnabled(MotivoIndisponivel(a).isEmpty());
}

void TfQXSMDI::AplicaPermissoes()
{
  // nothing here makes the message server listen: the message commands say so
  const bool semMensagens = QXSApplication()->IsTerminalServer() || !QXSApplication()->IsMessageServerActive();
  for (const char* n : {"mnuEnviodeMensagens", "mnuLeiturademensagensrecebidas"})
    SetUnavailable(QString::fromUtf8(n), semMensagens ? kMsgSemMensagens : QString());
  if (!UsaSeguranca())
    return;
  if (dmGblActions)
    dmGblActions->RecreateCubeActions();
  for (QAction* top : mmnuPrincipal->actions())
    AplicaItem(top, false);
  // supervisors of the company reach the security items; no user name does by itself
  if (QXSApplication()->IsSupervisor())
    HabilitaItens({QStringLiteral("mnuSistema"), QStringLiteral("mnuCadastros"), QStringLiteral("mnuSegurancao"),
                   QStringLiteral("mnuUsuarios"), QStringLiteral("mnuPerfil"), QStringLiteral("mnuPermisseoesAcesso")});
  if (QAction* v = Item(QStringLiteral("mnuVersaoExigida")))
    v->setEnabled(QXSApplication()->IsSupervisor() && IsMenuTargetRegistered(QStringLiteral("TfdVersaoExigida")));
  for (const char* n : {"mnuSistema", "mnuSair", "mnuJanela"})
    Item(QString::fromUtf8(n))->setEnabled(true);
}

QString TfQXSMDI::VersaoFormatada() const
{
  const QStringList p = ProductVersion.split(QLatin1Char('.'));
  auto n = [&p](int i) { return i < p.size() ? p.at(i).toInt() : 0; };
  return QStringLiteral("%1.%2.%3 (%4)").arg(n(0)).arg(n(1)).arg(n(2)).arg(n(3));
}

void TfQXSMDI::AtualizaStatusBar()
{
  const QString title = Application->Title();
  const bool connected = Union->Connected();
  TQXSApplication* session = QXSApplication();
  if (!connected)
    SetCaption(title);
  else if (session->GetCodColigada() == 0)
    SetCaption(title + QStringLiteral(" - Versão ") + VersaoFormatada());
  else
    SetCaption(title + QStringLiteral(" | ") + session->GetNomeFantasia() + QStringLiteral(" (") +
               QString::number(session->GetCodColigada()) + QLatin1Char(')'));
  if (connected) {
    StatusPanels[1]->setText(QStringLiteral("Usuário: ") + session->GetCodUsuario().toUpper());
    StatusPanels[2]->setText(QStringLiteral("BD: ") + Union->AliasName.toUpper());
  } else {
    StatusPanels[1]->clear();
  }
  MdiClient->viewport()->update();
  update();
}

void TfQXSMDI::VerificaJanelas()
{
  if (MDIManager ? MDIManager->HasWindows() : !MdiClient->subWindowList().isEmpty())
    throw Exception(MsgFecheJanelas);
}

void TfQXSMDI::Logout()
{
  FinalizaPlanilha();
  if (QXSApplication()->IsLogged()) {
    WriteLoginRow(false);
    QXSApplication()->Logout();
  }
  AtualizaStatusBar();
  QXSPlugin()->UnloadPlugins();
}

void TfQXSMDI::ErroFatal(const QString& Message, int HelpContext)
{
  QXSApplication()->FatalError(Message, HelpContext);
}

void TfQXSMDI::UnionAfterConnect()
{
  if (!SysDatabase)
    return;
  SysDatabase->Close();
  SysDatabase->DatabaseName = QStringLiteral("SysPlenorbQX");
  SysDatabase->setObjectName(QStringLiteral("SysPlenorbQX"));
  SysDatabase->AliasName = Union->AliasName;
  SysDatabase->Params = Union->Params;
  SysDatabase->Open();
  // the thread's ADO connection (the service data module's) follows Union
  if (TQXSADOConnection* ado = DefaultADOConnection()) {
    ado->Close();
    ado->ConnectionString = BuildADOConnectionString(Union);
    SetDefaultADOConnectionString(ado->ConnectionString);
    ado->Open();
  }
  if (ADOConnection) {
    ADOConnection->Close();
    ADOConnection->ConnectionString = BuildADOConnectionString(Union);
  }
  QXSAutoInc()->SetDatabase(SysDatabase, false);
}

void TfQXSMDI::UnionAfterDisconnect()
{
  if (SysDatabase && SysDatabase->Connected())
    SysDatabase->Close();
  if (TQXSADOConnection* ado = DefaultADOConnection())
    ado->Close();
  if (ADOConnection)
    ADOConnection->Close();
}

bool TfQXSMDI::CloseQuery()
{
  if (!TfQXSForm::CloseQuery())
    return false;
  if (FClosing || QXSApplication()->PrivateBuild)
    return true;
  return MessageDlg(QStringLiteral("Deseja realmente sair do %1 ?").arg(MDICtrl->Application), mtConfirmation,
                    mbYes | mbNo) == mrYes;
}

void TfQXSMDI::FormClose()
{
  // children close last to first, and none may refuse
  QList<QMdiSubWindow*> subs = MdiClient->subWindowList(QMdiArea::CreationOrder);
  for (auto it = subs.crbegin(); it != subs.crend(); ++it) {
    if (auto* f = qobject_cast<TForm*>((*it)->widget())) {
      f->OnCloseQuery = nullptr;
      f->Close();
    } else {
      (*it)->close();
    }
  }
  try {
    FinalizaPlanilha();
    Logout();
  } catch (...) {
  }
  Raise(MDICtrl->OnDestroy, this);
}

void TfQXSMDI::DoClose(TCloseAction& Action)
{
  TfQXSForm::DoClose(Action);
  if (!FClosing) {
    FClosing = true;
    FormClose();
  }
}
