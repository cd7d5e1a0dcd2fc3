#include "QXSContext.h"
#include "QXSFormatSettings.h"
#include "QXSInterop.h"
#include "TempRoot.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

const QString kFramework = QStringLiteral("QX.Lib.Interop");

// A session context, the working folder and the registered handlers of a test, put back
// afterwards.
class Interop : public qxtest::TempRootTest {
protected:
  void SetUp() override
  {
    TempRootTest::SetUp();
    qxui::App();
    FOldContext = PlenorbContext;
    auto context = std::make_shared<TPlenorbContext>();
    context->SetCodUsuario(QStringLiteral("mestre"));
    context->SetCodColigada(3);
    context->SetCodSistema(QStringLiteral("T"));
    context->SetConnectionString(QStringLiteral("Provider=PG;Host=db;Password=segredo"));
    PlenorbContext = context;
    FOldDir = QDir::currentPath();
    ASSERT_TRUE(FWork.isValid());
    QDir::setCurrent(FWork.path());
    FOldTitle = Application->Title();
    Application->SetTitle(QStringLiteral("Quarrodex EC"));
  }
  void TearDown() override
  {
    for (const auto& [assembly, name] : FHandlers)
      UnregisterHostedHandler(assembly, name);
    Application->SetTitle(FOldTitle);
    QDir::setCurrent(FOldDir);
    PlenorbContext = FOldContext;
    TempRootTest::TearDown();
  }
  void Handle(const QString& Assembly, const QString& Name, THostedHandler Handler)
  {
    RegisterHostedHandler(Assembly, Name, std::move(Handler));
    FHandlers.append({Assembly, Name});
  }
  // Calls of a handler that records what it received.
  QList<THostedCall>& Recorder(const QString& Assembly, const QString& Name)
  {
    auto* calls = new QList<THostedCall>;
    FRecords.emplace_back(calls);
    Handle(Assembly, Name, [calls](const THostedCall& C) {
      calls->append(C);
      return QVariant();
    });
    return *calls;
  }
  QString WorkDir() const { return FWork.path(); }

private:
  std::shared_ptr<IPlenorbContext> FOldContext;
  QString FOldDir, FOldTitle;
  QTemporaryDir FWork;
  QList<std::pair<QString, QString>> FHandlers;
  std::vector<std::unique_ptr<QList<THostedCall>>> FRecords;
};

TEST_F(Interop, FormWithResultFile)
{
  TQXSInteropX host;
  ASSERT_TRUE(host.Object());
  QList<THostedCall> calls;
  Handle(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovEC"), [&](const THostedCall& C) {
    calls.append(C);
    WriteHostedResult(QStringLiteral("RetornoWsIncMov_") + C.CodUsuario + QStringLiteral(".xml"),
                      QStringLiteral("1;4711"));
    return QVariant();
  });
  host.ExecuteZ(QStringLiteral("Trivax.Ws.frmMovEC"), QStringLiteral("<MovMovimento/>"), QStringLiteral("Trivax.Ws"),
                false);
  ASSERT_EQ(calls.size(), 1);
  const THostedCall& c = calls.first();
  EXPECT_EQ(c.Method, QStringLiteral("ExecuteZ"));
  EXPECT_EQ(c.Name, QStringLiteral("Trivax.Ws.frmMovEC"));
  EXPECT_EQ(c.Params, QStringLiteral("<MovMovimento/>"));
  EXPECT_EQ(c.Namespace, QStringLiteral("Trivax.Ws"));
  EXPECT_EQ(c.Title, QStringLiteral("Quarrodex EC"));
  EXPECT_EQ(c.CodUsuario, QStringLiteral("mestre"));
  EXPECT_EQ(c.CodColigada, 3);
  EXPECT_EQ(c.ConnectionString, QStringLiteral("Provider=PG;Host=db;Password=segredo"));
  EXPECT_TRUE(c.ContextText.contains(QStringLiteral("Global.CodUsuario=mestre")));
  // no main window: no client area and the fallback place
  EXPECT_EQ(c.Client, nullptr);
  EXPECT_EQ(c.Area, QRect(0, 0, 800, 550));
  EXPECT_EQ(Screen->Cursor(), crDefault);

  // the result file: in the working folder, the outcome in the first child of the first node
  const QString file = WorkDir() + QStringLiteral("/RetornoWsIncMov_mestre.xml");
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  EXPECT_EQ(ReadHostedResult(QStringLiteral("RetornoWsIncMov_mestre.xml")), QStringLiteral("1;4711"));
  EXPECT_THROW(ReadHostedResult(QStringLiteral("retfinlaninc.xml")), Exception);

  // the context copy written on the way holds no secret and is its owner's only
  QFile copy(ContextCopyFile());
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(copy.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("Global.CodUsuario=mestre")));
  EXPECT_FALSE(text.contains(QStringLiteral("ConnectionString"), Qt::CaseInsensitive));
  EXPECT_EQ(copy.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(Interop, FailuresAbortsAndMissingActions)
{
  TQXSInterop framework;
  TQXSInteropX maker;
  Handle(kFramework, QStringLiteral("FinLanAction"),
         [](const THostedCall&) -> QVariant { throw Exception(QStringLiteral("Lançamento bloqueado")); });
  Handle(QStringLiteral("Trivax.InteropX"), QStringLiteral("Trivax.Rochas.vLotes"),
         [](const THostedCall&) -> QVariant { throw Exception(QStringLiteral("Lote inválido")); });
  Handle(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmFin"),
         [](const THostedCall&) -> QVariant { throw Exception(QStringLiteral("Lote inválido")); });
  Handle(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovCancel"), [](const THostedCall&) -> QVariant {
    throw Exception(QStringLiteral("System.Qxsabortexception: cancelado"));
  });
  Handle(kFramework, QStringLiteral("EstPrdAction"), [](const THostedCall&) -> QVariant { throw EHostedAbort(); });

  struct Case {
    const char* What;
    std::function<void()> Call;
    const char* Message;  // nullptr: nothing reaches the caller
  };
  const QList<Case> cases{
      {"erro de MigratedExecute, sem mudança",
       [&] { framework.MigratedExecute(QStringLiteral("FinLanAction"), QString(), false, true); },
       "Lançamento bloqueado"},
      {"erro de ExecuteX, sem mudança",
       [&] { maker.ExecuteX(QStringLiteral("Trivax.Rochas.vLotes"), QStringLiteral("Trivax.Rochas"), false); },
       "Lote inválido"},
      {"erro de ExecuteZ, em maiúsculas",
       [&] { maker.ExecuteZ(QStringLiteral("Trivax.Ws.frmFin"), QString(), QStringLiteral("Trivax.Ws"), false); },
       "LOTE INVÁLIDO"},
      {"cancelamento em qualquer caixa",
       [&] { maker.ExecuteZ(QStringLiteral("Trivax.Ws.frmMovCancel"), QString(), QStringLiteral("Trivax.Ws"), false); },
       nullptr},
      {"cancelamento de um método",
       [&] { EXPECT_EQ(framework.ExecuteMethod(QStringLiteral("EstPrdAction"), {}, {}, {}), QString()); }, nullptr},
      {"ação sem tratador",
       [&] { framework.MigratedExecute(QStringLiteral("CadastroInexistenteAction"), QString(), false, false); },
       "A ação \"CadastroInexistenteAction\" de \"QX.Lib.Interop\" não está disponível nesta instalação."},
      {"formulário sem tratador",
       [&] {
         maker.ExecuteZ(QStringLiteral("Trivax.Export.frmNada"), QString(), QStringLiteral("Trivax.Export"), false);
       },
       "A AÇÃO \"TRIVAX.EXPORT.FRMNADA\" DE \"TRIVAX.EXPORT\" NÃO ESTÁ DISPONÍVEL NESTA INSTALAÇÃO."},
  };
  for (const Case& c : cases) {
    try {
      c.Call();
      EXPECT_EQ(c.Message, nullptr) << c.What;
    } catch (const Exception& e) {
      const QString expected = QString::fromUtf8(c.Message ? c.Message : "<nenhuma>");
      EXPECT_EQ(e.Message(), expected) << c.What;
      if (expected == expected.toUpper()) {  // ExecuteZ: a plain exception
        EXPECT_EQ(typeid(e), typeid(Exception)) << c.What;
      }
    }
    EXPECT_EQ(Screen->Cursor(), crDefault) << c.What;
  }
}

TEST_F(Interop, MethodResultsAsText)
{
  TQXSInterop framework;
  TQXSInteropX maker;
  QList<THostedCall> calls;
  Handle(kFramework, QStringLiteral("Valor"), [&](const THostedCall& C) {
    calls.append(C);
    return C.Args.value(1).toString() == QLatin1String("real") ? QVariant(1234.5) : QVariant(C.Args.value(1));
  });
  Handle(QStringLiteral("Trivax.InteropX"), QStringLiteral("Valor"), [&](const THostedCall& C) {
    calls.append(C);
    return QVariant(true);
  });
  const QChar separator = FormatSettings().DecimalSeparator;
  EXPECT_EQ(framework.ExecuteMethod(QStringLiteral("Valor"), QStringLiteral("real"), {}, {}),
            QStringLiteral("1234") + separator + QStringLiteral("5"));
  EXPECT_EQ(FormatSettings().DecimalSeparator, separator);
  EXPECT_EQ(framework.ExecuteMethod(QStringLiteral("Valor"), QStringLiteral("texto"), {}, {}), QStringLiteral("texto"));
  EXPECT_EQ(maker.ExecuteMethod2(QStringLiteral("Valor"), {}, {}, {}), QStringLiteral("True"));
  ASSERT_EQ(calls.size(), 3);
  EXPECT_EQ(calls.at(0).Title, QStringLiteral("Quarrodex EC"));
  EXPECT_EQ(calls.at(0).Args, (QVariantList{"Valor", "real", "", ""}));
  EXPECT_EQ(calls.at(2).Method, QStringLiteral("ExecuteMethod2"));
  EXPECT_EQ(calls.at(2).CodUsuario, QStringLiteral("mestre"));
}

TEST_F(Interop, RuntimeAndObjectCreation)
{
  TQXSInterop framework;
  EXPECT_EQ(framework.GetCLRVersion(), QStringLiteral("v4.0.30319"));
  EXPECT_EQ(TQXSInteropHost::TypeText(QStringLiteral("QX.Lib.Interop.QXSInterop"),
                                      QStringLiteral("C:\\Programas\\QX.Lib.Interop.dll")),
            QStringLiteral("QX.Lib.Interop.QXSInterop, QX.Lib.Interop"));
  EXPECT_EQ(TQXSInteropHost::TypeText(QStringLiteral("T"), QStringLiteral("/opt/x/Trivax.InteropX.dll")),
            QStringLiteral("T, Trivax.InteropX"));
  EXPECT_EQ(framework.CreateInstance(QStringLiteral("Nada.Tipo"), QStringLiteral("Nada.dll")), nullptr);

  // a class that raises while it is created: the same message, as the base class
  RegisterHostedClass(QStringLiteral("Falha.Tipo, Falha"), []() -> std::shared_ptr<IHostedObject> {
    throw EConvertError(QStringLiteral("Tipo corrompido"));
  });
  try {
    framework.CreateInstance(QStringLiteral("Falha.Tipo"), QStringLiteral("Falha.dll"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(typeid(e), typeid(Exception));
    EXPECT_EQ(e.Message(), QStringLiteral("Tipo corrompido"));
  }
  UnregisterHostedClass(QStringLiteral("Falha.Tipo, Falha"));

  // the hosted side's context synchronisation receives its three texts
  QList<THostedCall>& sync = Recorder(kFramework, QStringLiteral("SyncContext"));
  framework.SyncContext(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
  ASSERT_EQ(sync.size(), 1);
  EXPECT_EQ(sync.first().Args, (QVariantList{"a", "b", "c"}));
}

TEST_F(Interop, IdleWhileTheMessageLoopWaits)
{
  int idle = 0;
  Handle(kFramework, QStringLiteral("Idle"), [&](const THostedCall&) {
    ++idle;
    return QVariant();
  });
  auto wait = [] {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  };
  {
    TQXSInterop framework;
    wait();
    EXPECT_GT(idle, 0);
  }
  const int seen = idle;
  wait();
  EXPECT_EQ(idle, seen) << "a freed host calls nothing";
}

// A main window with an MDI client area, where the handlers open their windows.
class InteropWindows : public Interop {
protected:
  void SetUp() override
  {
    Interop::SetUp();
    FMain = std::make_unique<TForm>();
    FArea = new QMdiArea(FMain.get());
    FMain->SetMdiArea(FArea);
    FMain->resize(1000, 700);
    FArea->setGeometry(0, 0, 1000, 700);
    FOldMain = Application->MainForm();
    Application->SetMainForm(FMain.get());
    FMain->show();
  }
  void TearDown() override
  {
    Application->SetMainForm(FOldMain);
    FMain.reset();
    Interop::TearDown();
  }
  // A handler that opens one sub-window per call.
  QList<THostedCall>& Opener(const QString& Assembly, const QString& Name)
  {
    auto* calls = new QList<THostedCall>;
    FOpened.emplace_back(calls);
    Handle(Assembly, Name, [this, calls](const THostedCall& C) {
      calls->append(C);
      QMdiSubWindow* sub = FArea->addSubWindow(new QWidget);
      sub->setAttribute(Qt::WA_DeleteOnClose);
      sub->show();
      FArea->setActiveSubWindow(sub);
      return QVariant();
    });
    return *calls;
  }
  std::unique_ptr<TForm> FMain;
  QMdiArea* FArea = nullptr;
  QPointer<TForm> FOldMain;
  std::vector<std::unique_ptr<QList<THostedCall>>> FOpened;
};

TEST_F(InteropWindows, AnOpenWindowIsReused)
{
  TQXSInterop framework;
  QList<THostedCall>& calls = Opener(kFramework, QStringLiteral("FinCfoAction"));
  framework.MigratedExecute(QStringLiteral("FinCfoAction"), QStringLiteral("1;C0001"), false, true);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls.first().Client, FArea);
  EXPECT_EQ(calls.first().Area, QRect(0, 0, 996, 696));
  EXPECT_TRUE(calls.first().Flag);
  EXPECT_EQ(calls.first().Params, QStringLiteral("1;C0001"));
  ASSERT_EQ(FArea->subWindowList().size(), 1);
  QMdiSubWindow* first = FArea->subWindowList().first();

  // the same name (in another case) brings the window forward without a call
  Opener(kFramework, QStringLiteral("Outra"));
  framework.MigratedExecute(QStringLiteral("Outra"), QString(), false, false);
  EXPECT_NE(FArea->activeSubWindow(), first);
  framework.MigratedExecute(QStringLiteral("FinCFOAction"), QString(), false, true);
  EXPECT_EQ(calls.size(), 1);
  EXPECT_EQ(FArea->activeSubWindow(), first);

  // closed, it opens again; forced, a new one opens
  first->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  framework.MigratedExecute(QStringLiteral("FinCfoAction"), QString(), false, true);
  EXPECT_EQ(calls.size(), 2);
  framework.MigratedExecute(QStringLiteral("FinCfoAction"), QString(), true, true);
  EXPECT_EQ(calls.size(), 3);
  framework.MigratedExecute(QStringLiteral("FinCfoAction"), QString(), false, true);
  EXPECT_EQ(calls.size(), 3);

  // a "once" call keeps nothing; a call that opens no window keeps nothing either
  QList<THostedCall>& once = Opener(kFramework, QStringLiteral("MovMovProcessarMovAction"));
  framework.MigratedExecuteOnce(QStringLiteral("MovMovProcessarMovAction"), QString());
  framework.MigratedExecuteOnce(QStringLiteral("MovMovProcessarMovAction"), QString());
  EXPECT_EQ(once.size(), 2);
  EXPECT_TRUE(once.first().Flag);
  QList<THostedCall>& modal = Recorder(kFramework, QStringLiteral("MovConcluirPedidoProcAction"));
  framework.MigratedExecute(QStringLiteral("MovConcluirPedidoProcAction"), QString(), false, false);
  framework.MigratedExecute(QStringLiteral("MovConcluirPedidoProcAction"), QString(), false, false);
  EXPECT_EQ(modal.size(), 2);
  EXPECT_FALSE(TQXSInterop::OpenForms().Names().contains(QStringLiteral("MovConcluirPedidoProcAction")));
}

TEST_F(Interop, HostWithoutObject)
{
  {
    TQXSInterop first;
  }  // the interop classes are in place from the first host on
  UnregisterHostedClass(QStringLiteral("QX.Lib.Interop.QXSInterop, QX.Lib.Interop"));
  struct Restore {
    ~Restore()
    {
      RegisterHostedClass(QStringLiteral("QX.Lib.Interop.QXSInterop, QX.Lib.Interop"),
                          [] { return NewHostedDispatcher(QStringLiteral("QX.Lib.Interop"), hlFramework); });
    }
  } restore;
  TQXSInterop framework;
  EXPECT_EQ(framework.Object(), nullptr);
  EXPECT_THROW(framework.MigratedExecute(QStringLiteral("FinLanAction"), QString(), false, false), Exception);
}

// ---------------------------------------------------------------------------

class RecordingEngine : public INewFormulaEngine {
public:
  void Evaluate(const QString& Code, QVariant& Result) override { Result = Code.size(); }
  void SetDataSet(const QVariant& Packet, const QString& SQL) override
  {
    LastPacket = Packet.toList();
    LastSQL = SQL;
  }
  void SetContext(const QString& Context) override { LastContext = Context; }
  QVariantList LastPacket;
  QString LastSQL, LastContext;
};

TEST(FormulaEngineBridge, PacketsAndCalls)
{
  TClientDataSet source;
  source.FieldDefs()->Add(QStringLiteral("CODCOLIGADA"), ftInteger);
  source.FieldDefs()->Add(QStringLiteral("IDMOV"), ftInteger);
  source.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
  source.CreateDataSet();
  for (int i = 1; i <= 3; ++i)
    source.AppendRecord({1, i * 10, i * 1.5});
  source.First();
  source.Next();  // on IDMOV 20

  QVariantList one = DataSetToPacket(&source, QStringLiteral("CODCOLIGADA;IDMOV"), false);
  ASSERT_EQ(one.size(), 3);
  const TDataPacket packet = VariantToPacket(one.at(0));
  EXPECT_EQ(packet.FieldDefs.size(), 3);
  ASSERT_EQ(packet.Rows.size(), 1);
  EXPECT_EQ(one.at(1).toString(), QStringLiteral("CODCOLIGADA;IDMOV"));
  EXPECT_EQ(one.at(2).toList(), (QVariantList{1, 20}));

  QVariantList all = DataSetToPacket(&source, QString(), true);
  EXPECT_EQ(VariantToPacket(all.at(0)).Rows.size(), 3);
  EXPECT_FALSE(all.at(1).isValid());
  EXPECT_EQ(source.FieldByName(QStringLiteral("IDMOV"))->Value().toInt(), 20) << "back on its record";
  EXPECT_EQ(FieldValuesToArray(&source, QStringLiteral("IDMOV,VALOR")), (QVariantList{20, 3.0}));

  RecordingEngine engine;
  NewEngineSetContext(&engine, 1, QStringLiteral("T"), QStringLiteral("mestre"));
  EXPECT_EQ(engine.LastContext, QStringLiteral("COLIGADA=1;SISTEMA=T;USUARIO=mestre"));
  NewEngineSetDataSet(&engine, &source, QStringLiteral("IDMOV"));
  EXPECT_EQ(engine.LastPacket.size(), 3);
  EXPECT_EQ(engine.LastSQL, QString());
  QVariant result = 99;
  NewEngineEvaluate(&engine, QStringLiteral("abc"), result);
  EXPECT_EQ(result.toInt(), 3);
  EXPECT_THROW(NewEngineEvaluate(nullptr, QStringLiteral("abc"), result), Exception);
}

}  // namespace
