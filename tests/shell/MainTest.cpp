#include "ShellFixture.h"
#include "MDParametros.h"
#include "ModuloShell.h"
#include "PERegistro.h"
#include "PEuParam.h"
#include "PLMailForms.h"
#include "PLPluginMan.h"
#include "QXSChild.h"
#include "QXSData.h"
#include "QXSMidas.h"
#include "QXSHelp.h"
#include "QXSLookupSearch.h"
#include "QXSSignals.h"
#include "interop/HostedObjects.h"
#include "ui/Actions.h"
#include <QtGui/QAction>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

// Registrations a test makes, removed when it ends.
struct TRegistros {
  QStringList Alvos, Servicos, Modulos, Pares, Plugins;
  ~TRegistros()
  {
    for (const QString& a : Alvos)
      UnregisterMenuTarget(a);
    for (const QString& s : Servicos)
      UnregisterModuleService(s);
    for (const QString& m : Modulos)
      UnregisterModuleCreator(m);
    for (const QString& p : Pares)
      UnregisterFormPair(p);
    for (const QString& p : Plugins)
      UnregisterPluginServiceCreator(p);
  }
  void Alvo(const QString& Name, std::function<void()> Command)
  {
    RegisterMenuTarget(Name, std::move(Command));
    Alvos << Name;
  }
  void Servico(const QString& Name, TServicoModulo Service)
  {
    RegisterModuleService(Name, std::move(Service));
    Servicos << Name;
  }
};

void FlushDeletes()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

class Main : public Shell {
protected:
  // Logs mestre in to company 1.
  void EntraEmpresa1()
  {
    When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    // with one company it is entered without asking
    if (Valor(QStringLiteral("SELECT COUNT(*) FROM GCOLIGADA")).toInt() > 1)
      When<TfdSelColigada>([](TfdSelColigada* D) { D->btnOK->click(); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  }
  // A second company; mestre is supervisor of neither, with profile VENDAS in company 1
  // and FISCAL in company 2 granting the given right codes (access only).
  void Perfis(const QList<int>& Vendas, const QList<int>& Fiscal)
  {
    SegundaColigada(false);
    int indice = 0;
    for (const auto& [perfil, coligada, codigos] : {std::tuple{"VENDAS", 1, Vendas}, std::tuple{"FISCAL", 2, Fiscal}}) {
      Exec(QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', '%1', '%1', 1)")
               .arg(QLatin1String(perfil)));
      for (int c : codigos)
        Exec(QStringLiteral("INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) "
                            "VALUES ('T', '%1', %2, '*')")
                 .arg(QLatin1String(perfil))
                 .arg(c));
      Exec(QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
                          "VALUES (%1, 'mestre', 'T', '%2', %3)")
               .arg(coligada)
               .arg(QLatin1String(perfil))
               .arg(++indice));
    }
  }
  QStringList Habilitados(const QStringList& Itens)
  {
    QStringList out;
    for (const QString& i : Itens)
      if (Frame->Item(i)->isEnabled())
        out << i;
    return out;
  }
  void Dispara(const char* Item) { Frame->Item(QString::fromLatin1(Item))->trigger(); }
};

// A private build, which offers the action tester; the flag is put back at the end.
struct TVersaoPrivada {
  bool Antes = QXSApplication()->PrivateBuild;
  TVersaoPrivada() { QXSApplication()->PrivateBuild = true; }
  ~TVersaoPrivada() { QXSApplication()->PrivateBuild = Antes; }
};

// The module commands and the module panel's buttons follow the profiles of each company.
TEST_P(Main, MenusAndModuleButtonsFollowTheProfilesOfTheCompany)
{
  SemTroca();
  Perfis({100001, 809001000, 802}, {890, 803});
  TRegistros r;
  for (const char* a : {"TfvFabricMd", "TfvMotivo"})
    r.Alvo(QString::fromLatin1(a), [] {});
  r.Servico(ServicoModulo::CriaVisaoMovimento, [](const QVariantList&) { return QVariant(); });
  const QStringList itens = {QStringLiteral("mnuFab"), QStringLiteral("mnuMotivos"), QStringLiteral("mnuCompras"),
                             QStringLiteral("mnuVendas"), QStringLiteral("mnuCfo")};
  const QStringList botoes = {QStringLiteral("btnMovCompras"), QStringLiteral("btnMovVendas"),
                              QStringLiteral("btnCfo")};
  EntraEmpresa1();
  // the customers command leads to a window not built yet: disabled with the reason
  EXPECT_EQ(Habilitados(itens), QStringList({itens[0], itens[2]}));
  EXPECT_EQ(Habilitados(botoes), QStringList({botoes[0]}));
  EXPECT_EQ(Frame->Item(QStringLiteral("mnuCfo"))->statusTip(), MenuTargetMissingHint(QStringLiteral("FinCFOAction")));
  When<TfdSelColigada>([](TfdSelColigada* D) {
    D->Grid->selectRow(1);
    D->btnOK->click();
  });
  Dispara("mnuSelecionarColigada");
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 2);
  EXPECT_EQ(Habilitados(itens), QStringList({itens[1], itens[3]}));
  EXPECT_EQ(Habilitados(botoes), QStringList({botoes[1]}));
  EXPECT_EQ(Frame->Item(QStringLiteral("btnUsuarios"))->isEnabled(),
            Frame->Item(QStringLiteral("mnuUsuarios"))->isEnabled());
}

// The parameters of the company rename and hide the module's commands; the parameters
// form asks again through the signal.
TEST_P(Main, MenusFollowTheModuleParameters)
{
  SemTroca();
  TRegistros r;
  r.Servico(ServicoModulo::TabelaOpcionalFinanceira, [](const QVariantList& A) {
    return A.at(1).toInt() == 3 ? QVariantList{true, QStringLiteral("Obras")} : QVariantList{false, QString()};
  });
  EntraEmpresa1();
  EXPECT_EQ(Frame->Item(QStringLiteral("mnuPrd"))->text(), QStringLiteral("Produtos/Serviços"));
  Exec(
      QStringLiteral("UPDATE zPAR SET USATABESTOQUE1 = 1, NOMETABESTOQUE1 = 'Cores', USATABESTOQUE2 = 0, "
                     "NOMETABELAPROD = 'Chapas', GRADENUMERADA2D = 1, USAGRDNUMERADA = 1"));
  LimpaParametrosGerais();
  TpcsSignalClient parametros;
  parametros.SendSignal(QStringLiteral("MainMnuMudou"), QString(), 999);
  const struct {
    const char* Item;
    bool Visivel;
    const char* Texto;  // nullptr: not checked
  } cases[] = {{"mnuTb1Fat", true, "Cores"},
               {"mnuTb2Fat", false, nullptr},
               {"mnuPrd", true, "Chapas"},
               {"mnuStatusLotePrd", true, "Status do Lote de Chapas"},
               {"mnuGradeNumerada2D", true, nullptr},
               {"mnuGrade", false, nullptr},  // the numbered grid per product replaces it
               {"mnuTb3Flx", true, "Obras"},
               {"mnuTb2Flx", false, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    QAction* a = Frame->Item(QString::fromLatin1(c.Item));
    EXPECT_EQ(a->isVisible(), c.Visivel);
    if (c.Texto) {
      EXPECT_EQ(a->text(), QString::fromUtf8(c.Texto));
    }
  }
  EXPECT_EQ(Frame->Item(QStringLiteral("btnPrd"))->toolTip(), QStringLiteral("Chapas"));
  // other signals leave the menus alone
  Exec(QStringLiteral("UPDATE zPAR SET NOMETABELAPROD = 'Blocos'"));
  LimpaParametrosGerais();
  parametros.SendSignal(QStringLiteral("MainStsBarMessage"), QStringLiteral("x"), 999);
  EXPECT_EQ(Frame->Item(QStringLiteral("mnuPrd"))->text(), QStringLiteral("Chapas"));
}

// The financial module's optional tables 2 to 5 are shown and named by the company's
// financial parameters, and follow them when they change.
TEST_P(Main, FinancialOptionalTablesFollowTheFinancialParameters)
{
  SemTroca();
  TRegistros r;
  r.Servico(ServicoModulo::TabelaOpcionalFinanceira, TabelaOpcionalPecuno);
  for (const char* sql : {"INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 10, 1)",
                          "INSERT INTO FPARAM (CODCOLIGADA, ID, TEXTO) VALUES (1, 11, 'Centro de obras da empresa')",
                          "INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 13, 1)",
                          "INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 7, 0)",
                          "INSERT INTO FPARAM (CODCOLIGADA, ID, TEXTO) VALUES (1, 8, 'Vendedores')"})
    Exec(QString::fromLatin1(sql));
  EntraEmpresa1();
  const struct {
    const char* Item;
    bool Visivel;
    const char* Texto;
  } antes[] = {{"mnuTb2Flx", false, nullptr},
               {"mnuTb3Flx", false, nullptr},
               {"mnuTb4Flx", true, "Centro de obras da e"},
               {"mnuTb5Flx", true, nullptr}};
  for (const auto& c : antes) {
    SCOPED_TRACE(c.Item);
    QAction* a = Frame->Item(QString::fromLatin1(c.Item));
    EXPECT_EQ(a->isVisible(), c.Visivel);
    if (c.Texto) {
      EXPECT_EQ(a->text(), QString::fromUtf8(c.Texto));
    }
  }
  // the parameters form stores table 3 in use and asks the menus again
  Exec(QStringLiteral("UPDATE FPARAM SET INTEIRO = 1 WHERE CODCOLIGADA = 1 AND ID = 7"));
  TpcsSignalClient().SendSignal(QStringLiteral("MainMnuMudou"), QString(), 999);
  EXPECT_TRUE(Frame->Item(QStringLiteral("mnuTb3Flx"))->isVisible());
  EXPECT_EQ(Frame->Item(QStringLiteral("mnuTb3Flx"))->text(), QStringLiteral("Vendedores"));
}

// Without the module's answers the menus stay as built; once installed they follow the
// company's parameters.
TEST_P(Main, MenusWithoutTheModuleStayAsBuilt)
{
  SemTroca();
  std::shared_ptr<IModuloShell> modulo = InstalaModuloShell(nullptr);
  struct TRepoe {
    std::shared_ptr<IModuloShell> Modulo;
    ~TRepoe() { InstalaModuloShell(Modulo); }
  } repoe{modulo};
  EntraEmpresa1();
  EXPECT_EQ(ParametrosModulo(), nullptr);
  EXPECT_EQ(Frame->Item(QStringLiteral("mnuTb1Fat"))->text(), QStringLiteral("Tabela de Classificação 1"));
  EXPECT_EQ(Frame->Item(QStringLiteral("mnuLoc"))->text(), QStringLiteral("&Locais de Estoque"));
  InstalaModuloShell(modulo);
  TpcsSignalClient().SendSignal(QStringLiteral("MainMnuMudou"), QString(), 999);
  EXPECT_EQ(Frame->Item(QStringLiteral("mnuTb1Fat"))->text(), QStringLiteral("Tipo"));
  EXPECT_EQ(Frame->Item(QStringLiteral("mnuLoc"))->text(), QStringLiteral("Local de Estoque"));
}

// Each kind of command reaches its target the way its kind says.
TEST_P(Main, EachKindOfCommandRunsItsTarget)
{
  SemTroca();
  TRegistros r;
  QStringList ran;
  for (const char* a : {"TfvMotivo", "GlbFormulaAction", "TfVersao", "TfdParamPcn", "TformNFeServico", "Tfdmstatus",
                        "GlbGraficoAction"}) {
    const QString name = QString::fromLatin1(a);
    r.Alvo(name, [&ran, name] { ran << name; });
  }
  int criadas = 0;
  QStringList preparos;
  r.Servico(ServicoModulo::CriaVisaoMovimento, [&](const QVariantList& A) {
    ++criadas;
    auto* v = new TfQXSChild(qobject_cast<QWidget*>(A.at(0).value<QObject*>()));
    return QVariant::fromValue<QObject*>(v);
  });
  r.Servico(ServicoModulo::PreparaVisaoMovimento, [&](const QVariantList& A) {
    preparos << A.at(1).toString() + QLatin1Char('|') + A.at(2).toString() + QLatin1Char('|') + A.at(3).toString();
    return QVariant(true);
  });
  QVariantList campos;
  r.Servico(ServicoModulo::CamposComplementares, [&](const QVariantList& A) {
    campos = A;
    return QVariant();
  });
  QStringList jobs;
  r.Servico(ServicoModulo::RegistraTipoJob, [&](const QVariantList& A) {
    if (!jobs.contains(A.at(0).toString()))
      jobs << A.at(0).toString();
    return QVariant();
  });
  TVersaoPrivada privada;
  EntraEmpresa1();

  // registry view, named action (menu and action tester), dialog
  Dispara("mnuMotivos");
  Dispara("Frmulas1");
  Base->AnswerInput(QStringLiteral("GlbFormulaAction"), QStringLiteral("Digite o nome da action:"));
  Dispara("Testador1");
  Dispara("NovidadesdaVerso1");
  EXPECT_EQ(ran, QStringList({QStringLiteral("TfvMotivo"), QStringLiteral("GlbFormulaAction"),
                              QStringLiteral("GlbFormulaAction"), QStringLiteral("TfVersao")}));
  ran.clear();

  // movement view: one window, handed the class of each command
  Dispara("mnuVendas");
  ASSERT_EQ(Frame->MdiClient->subWindowList().size(), 1);
  auto* view = qobject_cast<TForm*>(Frame->MdiClient->subWindowList().at(0)->widget());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Tag, 803);
  Dispara("mnuTransf");
  EXPECT_EQ(criadas, 1);
  EXPECT_EQ(view->Tag, 804);
  EXPECT_EQ(preparos,
            QStringList({QStringLiteral("2|2.%.%|Não existem tipos de movimentos analíticos para Vendas/Faturamento."),
                         QStringLiteral("3|%.%.%|Não existem tipos de movimentos analíticos para "
                                        "Transferências/Outros.")}));

  // exclusive and lone dialogs refuse while a window is open
  Base->Answer(mrOk, QStringLiteral("Acesso negado a esta opção exclusiva."));
  Dispara("mnuParametrosContasAReceber");
  Base->Answer(mrOk, MsgFecheJanelas);
  Dispara("mnuExportacaoRPS");
  EXPECT_TRUE(ran.isEmpty());
  view->Close();
  FlushDeletes();
  ASSERT_TRUE(Frame->MdiClient->subWindowList().isEmpty());
  Dispara("mnuParametrosContasAReceber");
  Dispara("mnuExportacaoRPS");
  EXPECT_EQ(ran, QStringList({QStringLiteral("TfdParamPcn"), QStringLiteral("TformNFeServico")}));

  // complementary fields of a table
  Dispara("mnuPrdCompl");
  ASSERT_GE(campos.size(), 4);
  EXPECT_EQ(campos.at(0).toString(), QStringLiteral("TPRDCOMPL"));
  EXPECT_EQ(campos.at(1).toStringList(), QStringList({QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD")}));
  EXPECT_EQ(campos.at(2).toInt(), 5226);
  EXPECT_EQ(campos.at(3).toString(), QStringLiteral("T"));

  // the Server submenu registers the job kinds each time it opens, none twice
  QMenu* server = Frame->Menu(QStringLiteral("mnuServer"));
  emit server->aboutToShow();
  emit server->aboutToShow();
  EXPECT_EQ(jobs.size(), 13);
  EXPECT_EQ(jobs.mid(0, 3), QStringList({QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));

  // handlers reached by name only
  ran.clear();
  Base->Answer(mrNo, QStringLiteral("Confirma atualizar status dos movimentos ?"));
  Frame->ExecutaHandler(QStringLiteral("mnuAtualizarStatusClick"));
  Base->Answer(mrYes, QStringLiteral("Confirma atualizar status dos movimentos ?"));
  Frame->ExecutaHandler(QStringLiteral("mnuAtualizarStatusClick"));
  Frame->ExecutaHandler(QStringLiteral("Grficos1Click"));
  EXPECT_EQ(ran, QStringList({QStringLiteral("Tfdmstatus"), QStringLiteral("GlbGraficoAction")}));
  EXPECT_THROW(Frame->ExecutaHandler(QStringLiteral("Inexistente1Click")), Exception);

  // the charts button puts its own message in place of the action's failure
  r.Alvo(QStringLiteral("GlbGraficoAction"), [] { throw Exception(QStringLiteral("sem dados")); });
  Base->Answer(mrOk, QStringLiteral("Não foi possível executar a action \"GlbGraficoAction\""));
  Dispara("btnGraficos");
}

// The module data modules are made in their fixed order and freed in theirs; every
// class has one live instance after a rebuild.
TEST_P(Main, ModuleDataModulesKeepTheirOrder)
{
  SemTroca();
  TRegistros r;
  QStringList feitos, liberados;
  QHash<QString, int> vivos;
  for (const char* n : {"TdmExtra", "TdmCRM", "TdmCotacao", "TfPEmLookup"}) {
    const QString name = QString::fromLatin1(n);
    RegisterModuleCreator(name, [&, name](QObject* Owner) {
      feitos << name;
      ++vivos[name];
      auto* o = new QObject(Owner);
      QObject::connect(o, &QObject::destroyed, [&, name] {
        liberados << name;
        --vivos[name];
      });
      return o;
    });
    r.Modulos << name;
  }
  EntraEmpresa1();
  const QStringList ordem = {QStringLiteral("TfPEmLookup"), QStringLiteral("TdmCotacao"), QStringLiteral("TdmCRM"),
                             QStringLiteral("TdmExtra")};
  EXPECT_EQ(feitos, ordem);
  Frame->RecriaModulos();
  EXPECT_EQ(liberados, QStringList({QStringLiteral("TdmCotacao"), QStringLiteral("TfPEmLookup"),
                                    QStringLiteral("TdmCRM"), QStringLiteral("TdmExtra")}));
  for (const QString& n : ordem)
    EXPECT_EQ(vivos.value(n), 1) << n.toStdString();
  for (const QPointer<QObject>& m : Frame->ModuleDataModules)
    delete m.data();
  Frame->ModuleDataModules.clear();
}

// The start-up work runs once, after the first login; the command line goes to the
// plug-ins after every connection.
TEST_P(Main, StartupRegistersPairsServicesAndActiveRowFilters)
{
  SemTroca();
  TRegistros r;
  QStringList pares;
  for (const char* p : {"TfvMotivoRef", "TfvMDCFO"}) {
    const QString name = QString::fromLatin1(p);
    RegisterFormPair(name, [&pares, name] { pares << name; });
    r.Pares << name;
  }
  struct TServico : IPluginService {};
  const int antes = QXSPlugin()->Services()->Count();
  RegisterPluginServiceCreator(QStringLiteral("TInterfaceCFO"), [] { return std::make_shared<TServico>(); });
  r.Plugins << QStringLiteral("TInterfaceCFO");
  // the command line goes to the plug-ins after connecting
  QStringList linhas;
  int marca = 0;
  TCommandList* comandos = QXSPlugin()->Commands();
  comandos->LoadingOwner = &marca;
  comandos->Add(QStringLiteral("Teste"), QStringLiteral("ccOnCheckLineParams"), 0, 0,
                [&linhas](QObject* P) { linhas = P->property("Linhas").toStringList(); });
  comandos->LoadingOwner = nullptr;
  struct TRemove {
    TCommandList* Lista;
    int* Marca;
    ~TRemove() { Lista->RemoveOwner(Marca); }
  } remove{comandos, &marca};
  EntraEmpresa1();
  EXPECT_EQ(linhas, QCoreApplication::arguments().mid(1));
  EXPECT_EQ(ComponentHelpContext(Frame->Item(QStringLiteral("mnuPrd"))), 5467);
  EXPECT_EQ(ComponentHelpContext(Frame->Item(QStringLiteral("mnuSistema"))), 30228);
  EXPECT_EQ(pares, QStringList({QStringLiteral("TfvMDCFO"), QStringLiteral("TfvMotivoRef")}));
  EXPECT_EQ(QXSPlugin()->Services()->Count(), antes + 1);
  EXPECT_EQ(LookupTableCondition(QStringLiteral("TTBORCAMENTO")), QStringLiteral("(INATIVO IS NULL OR INATIVO = 0)"));
  EXPECT_EQ(LookupTableCondition(QStringLiteral("GCCUSTO")), QStringLiteral("ATIVO='T'"));
  EXPECT_EQ(Frame->MDICtrl->HelpApplication, 5001);
  // a new login does not repeat it
  Frame->Logout();
  EntraEmpresa1();
  EXPECT_EQ(pares.size(), 2);
}

// The report generator's restriction is the user's restriction of the twelve tables only;
// its report-kind check keeps fiscal documents out of free reports.
TEST_P(Main, ReportGeneratorCallbacks)
{
  SemTroca();
  TRegistros r;
  QStringList pedidos;
  r.Servico(ServicoModulo::FiltroRestricaoUsuario, [&](const QVariantList& A) {
    pedidos << A.at(0).toString() + QLatin1Char('|') + A.at(1).toString() + QLatin1Char('|') + A.at(2).toString();
    return QVariant(QStringLiteral("CODTMV LIKE '2%'"));
  });
  EntraEmpresa1();
  const struct {
    const char* Tabela;
    const char* Entrada;
    const char* Usuario;
    const char* Saida;
  } cases[] = {{"tmov", "", "ana", "CODTMV LIKE '2%'"},
               {"FCFO", "X=1", "ana", "CODTMV LIKE '2%'"},
               {"GCOLIGADA", "X=1", "ana", "X=1"}};
  for (const auto& c : cases) {
    QString restricao = QString::fromLatin1(c.Entrada);
    Frame->FiltroRestricaoGerador(QString::fromLatin1(c.Tabela), restricao, QString::fromLatin1(c.Usuario));
    EXPECT_EQ(restricao, QString::fromLatin1(c.Saida)) << c.Tabela;
  }
  // reports are free unless their type is an invoice or a bill of application T
  EXPECT_TRUE(Frame->RelatorioLivre(1));
  Exec(
      QStringLiteral("INSERT INTO RRELTIP (ID, CODAPLIC, CODTIPO) VALUES (1, 'T', 'NOTA FISCAL'), (2, 'T', "
                     "'ETIQUETA'), (3, 'F', 'FATURA')"));
  Exec(QStringLiteral(
      "INSERT INTO RRELAT (ID, CODAPLIC, IDTIPORELATORIO) VALUES (10, 'T', 1), (11, 'T', 2), (12, 'F', 3)"));
  for (const auto& [id, livre] : {std::pair{10, false}, std::pair{11, true}, std::pair{12, true}, std::pair{99, true}})
    EXPECT_EQ(Frame->RelatorioLivre(id), livre) << id;
  // an empty incoming condition asks for the session's user
  EXPECT_EQ(pedidos, QStringList({QStringLiteral("tmov|mestre|mm/dd/yyyy"), QStringLiteral("FCFO|ana|mm/dd/yyyy")}));
}

// The object rights of a right code reach the list view its command opens: without
// the delete right the sent-mail list offers no deletion, with it it does.
TEST_P(Main, ListViewFollowsTheDeleteRightOfItsCode)
{
  SemTroca();
  Perfis({100001, 100070}, {});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GMAILSEND (CODSISTEMA, IDENVIO, CODUSUARIO, SENDER, SENDERADDR, TOADDR, "
                                  "SUBJECT, BODY, MSGTYPE, SENDTIME) VALUES ('T', 1, 'mestre', 'Pedra', 'p@x.com', "
                                  "'a@x.com', 'Pedido', 'Corpo', 0, :1)"),
                   {QDateTime::currentDateTime()});
  TActionList central;
  auto* excluir = new TAction(&central);
  excluir->Category = QStringLiteral("100070");
  excluir->Tag = 2;
  excluir->SetActionList(&central);
  QXSFormSecurity()->MoveActions(&central);
  EntraEmpresa1();
  Frame->show();
  for (const char* permissoes : {"*", "* *"}) {
    SCOPED_TRACE(permissoes);
    Exec(
        QStringLiteral("UPDATE GAUTZMENU SET PERMISSOES = '%1' WHERE TAGMENU = 100070").arg(QLatin1String(permissoes)));
    Dispara("mnuEmailEnviado");
    ASSERT_NE(fvSendMail, nullptr);
    ASSERT_FALSE(fvSendMail->GetDataSet()->IsEmpty());
    EXPECT_EQ(fvSendMail->btnExcluir->isEnabled(), QLatin1String(permissoes) == QLatin1String("* *"));
    fvSendMail->Close();
    FlushDeletes();
  }
}

// A formula saves freely while no movement type of the full code length uses it; one that
// breaks the calculation order of such a type is refused with the collected messages.
TEST_P(Main, FormulaSaveChecksTheMovementTypesThatUseIt)
{
  SemTroca();
  // the global data module the frame made
  TdmQXSData* dm = dmQXSData;
  ASSERT_NE(dm, nullptr);
  QXSApplication()->CompanyQuery = ConsultaColigadas();
  TRegistros r;
  QStringList verificados;
  r.Servico(ServicoModulo::VerificaOrdemCalculo, [&](const QVariantList& A) -> QVariant {
    verificados << A.at(0).toString() + QLatin1Char('|') + A.at(1).toString() + QLatin1Char('|') + A.at(2).toString();
    if (A.at(0).toString() == QLatin1String("2.1.01"))
      throw Exception(QStringLiteral("Tipo 2.1.01: o líquido é calculado antes do bruto."));
    return QVariant();
  });
  EntraEmpresa1();
  TDataSet* f = dm->Formula;
  f->Open();
  auto grava = [&](const char* Codigo, const char* Texto) {
    f->Insert();
    f->FieldByName(QStringLiteral("CODIGO"))->SetAsString(QString::fromLatin1(Codigo));
    f->FieldByName(QStringLiteral("TITULO"))->SetAsString(QStringLiteral("Teste"));
    f->FieldByName(QStringLiteral("TEXTO"))->SetAsString(QString::fromLatin1(Texto));
    f->Post();
  };
  // this installation has no movement types yet
  EXPECT_NO_THROW(grava("F0", "1"));
  Exec(QStringLiteral("UPDATE zPAR SET MASCCODTIPOMOV = '9.9.99'"));
  LimpaParametrosGerais();
  // the type with a shorter code is never checked
  for (const char* t : {"2.1.01", "2.1.02", "2.1"}) {
    Exec(QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, CODFRMLIQUIDO) VALUES (1, '%1', 'F1')")
             .arg(QLatin1String(t)));
    Exec(QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) "
                        "VALUES (1, '%1', 'M', 1, 'ICMS')")
             .arg(QLatin1String(t)));
    Exec(QStringLiteral("INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, BUSCARPRECOEM) VALUES (1, '%1', 0)")
             .arg(QLatin1String(t)));
  }
  EXPECT_NO_THROW(grava("F2", "2"));  // used by none
  try {
    grava("F1", "BRUTO*2");
    ADD_FAILURE() << "gravou";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Erro: \r\nTipos de Movimento cujas Fórmulas precisam ser revistas:\r\n"
                             "OBS: Os valores financeiros (frete, desconto, etc) são calculados após o "
                             "valor bruto.\r\n\r\nTipo 2.1.01: o líquido é calculado antes do bruto.\r\n"));
  }
  EXPECT_EQ(f->State(), dsInsert);  // the row stays in edit
  f->Cancel();
  verificados.sort();
  EXPECT_EQ(verificados, QStringList({QStringLiteral("2.1.01|F1|BRUTO*2"), QStringLiteral("2.1.02|F1|BRUTO*2")}));
}

// Operation natures by branch load one fiscal year per branch of the company; a branch
// that fails does not stop the others, and the list is emptied from the second company on.
TEST_P(Main, FiscalYearsPerBranch)
{
  SemTroca();
  TRegistros r;
  QStringList chamadas;
  r.Servico(ServicoModulo::LimpaExerciciosNatureza, [&](const QVariantList&) {
    chamadas << QStringLiteral("limpa");
    return QVariant();
  });
  r.Servico(ServicoModulo::CarregaParametrosFiscais, [&](const QVariantList& A) {
    chamadas << QStringLiteral("fiscal %1").arg(A.at(0).toInt());
    return QVariant();
  });
  r.Servico(ServicoModulo::CarregaExercicioNatureza, [&](const QVariantList& A) -> QVariant {
    chamadas << QStringLiteral("exercicio %1").arg(A.at(1).isNull() ? QStringLiteral("-") : A.at(1).toString());
    if (A.at(1).toInt() == 2)
      throw Exception(QStringLiteral("sem exercício"));
    return QVariant();
  });
  auto antes = IntegracoesColigada;
  struct TRestaura {
    decltype(IntegracoesColigada) Antes;
    ~TRestaura() { IntegracoesColigada = Antes; }
  } restaura{antes};
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxTabro = true;
    return i;
  };
  EntraEmpresa1();
  EXPECT_EQ(chamadas, QStringList({QStringLiteral("fiscal 1"), QStringLiteral("exercicio -")}));
  chamadas.clear();
  Exec(QStringLiteral("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL) VALUES (1, 0)"));
  for (int f : {2, 3})
    Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, %1, 'Filial %1')").arg(f));
  LimpaParametrosGerais();
  Frame->SelecionaExercicios();
  EXPECT_EQ(chamadas, QStringList({QStringLiteral("limpa"), QStringLiteral("fiscal 1"), QStringLiteral("exercicio 2"),
                                   QStringLiteral("exercicio 3")}));
}

// A named action that only the interop layer knows switches its command on and runs there.
TEST_P(Main, ActionsOfTheInteropLayer)
{
  SemTroca();
  TRegistros r;
  QStringList chamadas;
  for (const char* n : {"GlbWorkflowAction", "CstORDEMAction"}) {
    RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QString::fromLatin1(n), [&chamadas](const THostedCall& C) {
      chamadas << C.Method + QLatin1Char(' ') + C.Name;
      return QVariant();
    });
    r.Alvos << QString::fromLatin1(n);
  }
  struct TRemove {
    ~TRemove()
    {
      for (const char* n : {"GlbWorkflowAction", "CstORDEMAction"})
        UnregisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QString::fromLatin1(n));
    }
  } remove;
  TVersaoPrivada privada;
  EntraEmpresa1();
  ASSERT_TRUE(Frame->Item(QStringLiteral("FrmulaVisual1"))->isEnabled());
  Dispara("FrmulaVisual1");
  Base->AnswerInput(QStringLiteral("CstORDEMAction"));
  Dispara("Testador1");
  EXPECT_EQ(chamadas, QStringList({QStringLiteral("MigratedExecute GlbWorkflowAction"),
                                   QStringLiteral("MigratedExecute CstORDEMAction")}));
  // an action nobody has is refused with the reason
  Base->AnswerInput(QStringLiteral("NenhumaAction"));
  Base->Answer(mrOk, MenuTargetMissingHint(QStringLiteral("NenhumaAction")));
  Dispara("Testador1");
}

QX_INSTANTIATE_DB_TEST(Main);

TEST(MainCommands, ZeroPaddingAndTheFinancialCommandLine)
{
  const struct {
    const char* Texto;
    int Tamanho;
    const char* Saida;
  } zeros[] = {{"12", 5, "00012"}, {"12345", 5, "12345"}, {"123456", 5, "123456"}, {"", 2, "00"}};
  for (const auto& z : zeros)
    EXPECT_EQ(TMainform::PreencheZeros(QString::fromLatin1(z.Texto), z.Tamanho), QString::fromLatin1(z.Saida));
  EXPECT_EQ(TMainform::LinhaFinanceiro(QStringLiteral("/opt/qx/"), {QStringLiteral("/opt/qx/quarrodex")},
                                       QStringLiteral("QUARRODEX"), QStringLiteral("ana"), QStringLiteral("s3"), 7),
            QStringLiteral("/opt/qx/Financeiro.exe ALIAS=\"QUARRODEX\" USER=\"ana\" PASSWORD=\"s3\" COLIGADA=7"));
  EXPECT_EQ(TMainform::LinhaFinanceiro(QStringLiteral("/opt/qx/"),
                                       {QStringLiteral("/opt/qx/quarrodex"), QStringLiteral("/integrado")},
                                       QStringLiteral("Q"), QStringLiteral("u"), QString(), 12),
            QStringLiteral("/opt/qx/Financeiro.exe /INTEGRADO ALIAS=\"Q\" USER=\"u\" PASSWORD=\"\" COLIGADA=12"));
}

}  // namespace
