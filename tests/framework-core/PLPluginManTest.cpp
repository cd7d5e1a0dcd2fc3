/*
 * Checks the command list and the plug-in manager, first with commands made in the tests and then
 * with a real library loaded from disk. A command is registered under a process name and an event
 * name; executing the event runs its processes on a parameter object, where the commands leave a
 * trace that the tests read back. The library tests copy files into the program folder of a
 * temporary installation and steer the test plug-in through an environment variable, which has to
 * be set before the load it is meant to affect. The dialog that asks for a process is answered by
 * a modal form hook, so no user is needed.
 */
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "TempRoot.h"
#include "UiScript.h"
#include "os/OsInfo.h"
#include "ui/Forms.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <gtest/gtest.h>

namespace {

// A hook point's parameter object: the commands write what they did into its properties.
QStringList Ran(QObject& Param) { return Param.property("ran").toStringList(); }

// Keeps its own copy of the text, so the command can outlive the caller's string. It appends to
// the "ran" list instead of replacing it, which makes both the order and repeated runs visible; on
// a fresh object the unset property reads as an empty list.
TNotifyEvent Record(const QString& What)
{
  return [What](QObject* Param) { Param->setProperty("ran", Param->property("ran").toStringList() << What); };
}

// Answers the process-selection dialog: picks Index with OK, or cancels (-1).
class ChooseProcess {
public:
  // Installs the hook for the lifetime of the object and puts the previous one back on
  // destruction, so nested instances must end in reverse order. The hook holds a pointer to this
  // object, which therefore must not be copied or moved.
  explicit ChooseProcess(int Index)
      : FPrevious(SetModalFormHook([this, Index](TForm* F) {
          Captions << F->Caption();
          auto* list = F->findChild<QComboBox*>();
          for (int i = 0; list && i < list->count(); ++i)
            Items << list->itemText(i);
          // The index is read before the hook makes its choice, so it shows what the dialog
          // preselected.
          if (list)
            InitialIndex = list->currentIndex();
          if (Index < 0) {
            F->SetModalResult(mrCancel);
          } else {
            list->setCurrentIndex(Index);
            F->SetModalResult(mrOk);
          }
        }))
  {
    qxui::App();
  }
  ~ChooseProcess() { SetModalFormHook(FPrevious); }
  QStringList Captions, Items;
  // The start value -2 means that the hook did not see a list; -1 is what Qt reports for a combo
  // box with nothing selected.
  int InitialIndex = -2;

private:
  // Declared after the fields that the hook writes to, so they already exist when the initialiser
  // installs it.
  TModalFormHook FPrevious;
};

TEST(CommandList, LooksUpEventsExactlyAndRunsProcessesInNameOrder)
{
  TCommandList list;
  list.Add(QStringLiteral("Zeta"), QStringLiteral("ccOnProcessaMov"), 0, 1, Record(QStringLiteral("Zeta")));
  list.Add(QStringLiteral("Alfa"), QStringLiteral("ccOnProcessaMov"), 0, 2, Record(QStringLiteral("Alfa 1")));
  list.Add(QStringLiteral("Meio"), QStringLiteral("ccOnProcessaMov"), 0, 3, Record(QStringLiteral("Meio")));
  list.Add(QStringLiteral("Alfa"), QStringLiteral("ccOnProcessaMov"), 0, 4, Record(QStringLiteral("Alfa 2")));
  list.Add(QStringLiteral("Alfa"), QStringLiteral("ccOnOutro"), 0, 5, Record(QStringLiteral("outro evento")));

  EXPECT_TRUE(list.IsRegistered(QStringLiteral("ccOnProcessaMov")));
  // Event names are compared with case: a single lower-case "m" makes this an unknown event.
  EXPECT_FALSE(list.IsRegistered(QStringLiteral("ccOnProcessamov")));
  EXPECT_FALSE(list.IsRegistered(QStringLiteral("ccOnNada")));
  QStringList names;
  list.GetCommandNames(QStringLiteral("ccOnProcessaMov"), names);
  // The names come back in the order of insertion, with "Alfa" listed twice because it has two
  // commands.
  EXPECT_EQ(names, (QStringList{"Zeta", "Alfa", "Meio", "Alfa"}));

  QObject param;
  EXPECT_TRUE(list.Execute(QStringLiteral("ccOnProcessaMov"), false, &param));
  // Execution sorts the processes by name. The two "Alfa" commands form one process and run in the
  // order they were added, and the one for "ccOnOutro" stays out.
  EXPECT_EQ(Ran(param), (QStringList{"Alfa 1", "Alfa 2", "Meio", "Zeta"}));

  // an event without commands runs nothing and asks nothing
  QObject none;
  EXPECT_FALSE(list.Execute(QStringLiteral("ccOnNada"), true, &none));
  EXPECT_FALSE(list.Execute(QStringLiteral("ccOnprocessaMov"), false, &none));
  EXPECT_TRUE(Ran(none).isEmpty());
}

TEST(CommandList, ProcessNamesDifferingInCaseRunOnlyTheFirstInserted)
{
  TCommandList list;
  list.Add(QStringLiteral("Fatura"), QStringLiteral("ccOnFatura"), 0, 0, Record(QStringLiteral("Fatura")));
  list.Add(QStringLiteral("FATURA"), QStringLiteral("ccOnFatura"), 0, 0, Record(QStringLiteral("FATURA")));
  QObject param;
  // Spellings that differ only in case give one entry, the first one inserted. The command under
  // the second spelling is left out, unlike two commands with the same spelling, which both run.
  EXPECT_TRUE(list.Execute(QStringLiteral("ccOnFatura"), false, &param));
  EXPECT_EQ(Ran(param), QStringList{"Fatura"});
}

TEST(CommandList, FailuresOfCommands)
{
  TCommandList list;
  const QString ev = QStringLiteral("ccOnGerarNumeroMov");
  list.Add(QStringLiteral("B"), ev, 0, 0, Record(QStringLiteral("B antes")));
  list.Add(QStringLiteral("B"), ev, 0, 0, [](QObject*) { throw EExecutePluginAborted(QStringLiteral("parou")); });
  list.Add(QStringLiteral("B"), ev, 0, 0, Record(QStringLiteral("B depois")));

  // an aborted command between two good ones: both others run
  QObject param;
  // The abort exception ends its own command and is not passed on; the result is true because
  // other commands of the process ran.
  EXPECT_TRUE(list.Execute(ev, false, &param));
  EXPECT_EQ(Ran(param), (QStringList{"B antes", "B depois"}));

  // a process whose only command aborts did not run
  list.Add(QStringLiteral("C"), QStringLiteral("ccOnSo"), 0, 0,
           [](QObject*) { throw EExecutePluginAborted(QStringLiteral("parou")); });
  // Runs a single process by name, without the list of processes or the question. The result is
  // false when none of its commands completed.
  EXPECT_FALSE(list.ExecuteCommand(QStringLiteral("C"), QStringLiteral("ccOnSo"), &param));

  // an ordinary error stops the walk and reaches the caller as the plug-in error class
  list.Add(QStringLiteral("A"), ev, 0, 0,
           [](QObject*) { throw EDatabaseError(QStringLiteral("Tabela TMOV bloqueada")); });
  QObject failed;
  try {
    list.Execute(ev, false, &failed);
    FAIL() << "sem exceção";
  } catch (const EExecutePluginError& e) {
    // The exception changes its class on the way out and keeps its message, so a caller can handle
    // a single type for errors raised by commands.
    EXPECT_EQ(e.Message(), QStringLiteral("Tabela TMOV bloqueada"));
  }
  EXPECT_TRUE(Ran(failed).isEmpty()) << "process B runs after A and must not run";

  // a silent abort stays silent; anything else passes unchanged
  TCommandList other;
  other.Add(QStringLiteral("X"), QStringLiteral("ccOnAbort"), 0, 0, [](QObject*) { Abort(); });
  other.Add(QStringLiteral("X"), QStringLiteral("ccOnStd"), 0, 0, [](QObject*) { throw std::runtime_error("std"); });
  EXPECT_THROW(other.Execute(QStringLiteral("ccOnAbort"), false, &param), EAbort);
  EXPECT_THROW(other.Execute(QStringLiteral("ccOnStd"), false, &param), std::runtime_error);
}

TEST(CommandList, AskUserRunsOnlyTheChosenProcess)
{
  TCommandList list;
  const QString ev = QStringLiteral("ccOnCheckLineParams");
  for (const char* name : {"Terceiro", "Primeiro", "Segundo"})
    list.Add(QString::fromLatin1(name), ev, 0, 0, Record(QString::fromLatin1(name)));
  {
    // The dialog lists the names sorted, so index 1 is "Segundo" although it was added third.
    ChooseProcess choose(1);
    QObject param;
    EXPECT_TRUE(list.Execute(ev, true, &param));
    EXPECT_EQ(choose.Captions, QStringList{"Selecione o processo"});
    EXPECT_EQ(choose.Items, (QStringList{"Primeiro", "Segundo", "Terceiro"}));
    // Nothing is preselected, so the user has to make a choice.
    EXPECT_EQ(choose.InitialIndex, -1);
    EXPECT_EQ(Ran(param), QStringList{"Segundo"});
  }
  {
    ChooseProcess cancel(-1);
    QObject param;
    // Cancelling gives the same result as an event without commands: false, with nothing run.
    EXPECT_FALSE(list.Execute(ev, true, &param));
    EXPECT_TRUE(Ran(param).isEmpty());
  }
  // one process only: no question
  TCommandList single;
  single.Add(QStringLiteral("Único"), ev, 0, 0, Record(QStringLiteral("Único")));
  // This hook would accept the first entry if the dialog appeared, so the empty caption list
  // proves that no question was asked.
  ChooseProcess never(0);
  QObject param;
  EXPECT_TRUE(single.Execute(ev, true, &param));
  EXPECT_TRUE(never.Captions.isEmpty());
}

TEST(PluginManager, SettingsAndHostCommands)
{
  TQXSPlugin manager;
  EXPECT_EQ(manager.GetExtension(), QStringLiteral("PQX"));
  manager.SetExtension(QStringLiteral("PQX"));
  // Tries one character too few, one too many, and none at all.
  for (const char* bad : {"PQ", "PQXX", ""}) {
    try {
      manager.SetExtension(QString::fromLatin1(bad));
      FAIL() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("A Extensão deve ter 3 caracteres"));
    }
  }
  manager.SetExtension(QStringLiteral("QXP"));
  EXPECT_EQ(manager.GetExtension(), QStringLiteral("QXP"));
  // No plug-in is loaded, so index 0 is out of range as well as the negative one and the one past
  // the end.
  for (int index : {0, -1, 5}) {
    try {
      manager.GetPlugin(index);
      FAIL() << index;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Indice inválido"));
    }
  }

  // a command of the host is reported, never listed
  QStringList reported;
  manager.OnNewCommand = [&](QObject*, const QString& Caption, const QString& Hint, TBitmapHandle Bitmap, bool Process,
                             int Tag, const TNotifyEvent&) {
    reported << QStringLiteral("%1|%2|%3|%4|%5").arg(Caption, Hint).arg(Bitmap).arg(Process).arg(Tag);
  };
  // The null first argument marks a command of the host, not of a plug-in. The report has its
  // caption, the event name in the place of the hint, no bitmap, the process flag off and tag 9.
  manager.AddCommand(nullptr, QStringLiteral("ccOnHost"), QStringLiteral("Host"), 9, Record(QStringLiteral("h")));
  EXPECT_EQ(reported, QStringList{"Host|ccOnHost|0|0|9"});
  EXPECT_FALSE(manager.Commands()->IsRegistered(QStringLiteral("ccOnHost")));
}

TEST(PluginManager, ServicesAreFoundByInterface)
{
  struct IEstoque : IPluginService {};
  struct IFinanceiro : IPluginService {};
  struct TEstoque : IEstoque {};
  struct TAmbos : IEstoque, IFinanceiro {};
  TQXSPlugin manager;
  EXPECT_EQ(manager.Services()->GetService<IEstoque>(), nullptr);
  auto estoque = std::make_shared<TEstoque>();
  auto ambos = std::make_shared<TAmbos>();
  manager.RegisterService(estoque);
  // TAmbos contains IPluginService twice, once through each interface, so a direct conversion to
  // it would be ambiguous; going through IEstoque picks one of the two.
  manager.RegisterService(std::static_pointer_cast<IEstoque>(ambos));
  // Both objects offer this interface, and the one registered first is returned.
  EXPECT_EQ(manager.Services()->GetService<IEstoque>().get(), estoque.get());
  // The object was registered as IEstoque and is still found by its other interface, so the search
  // looks at the real type of the object and not at the type used to register it.
  EXPECT_EQ(manager.Services()->GetService<IFinanceiro>().get(), static_cast<IFinanceiro*>(ambos.get()));
}

TEST(PluginManager, ChildFormsRaiseTheirEvents)
{
  // This is the shared manager of the program, so the test has to free it or its commands would
  // stay for later tests.
  TQXSPlugin* manager = QXSPlugin();
  manager->Commands()->Add(QStringLiteral("Marca"), QStringLiteral("ccOnCreateChild"), 0, 0,
                           Record(QStringLiteral("criado")));
  manager->Commands()->Add(QStringLiteral("Marca"), QStringLiteral("ccOnShowChild"), 0, 0,
                           Record(QStringLiteral("mostrado")));
  QObject form;
  // Creating the manager is what assigns these two hooks; the check stops the test before it calls
  // an empty one.
  ASSERT_TRUE(OnCreateChild && OnShowChild);
  OnCreateChild(&form);
  OnShowChild(&form);
  EXPECT_EQ(Ran(form), (QStringList{"criado", "mostrado"}));
  FreeQXSPlugin();
  OnShowChild(&form);  // the manager is gone: nothing runs
  EXPECT_EQ(Ran(form).size(), 2);
}

// ---------------------------------------------------------------------------
// The real plug-in library, copied into the program's folder of a fresh installation root.

class PluginLibrary : public qxtest::TempRootTest {
protected:
  void SetUp() override
  {
    TempRootTest::SetUp();
    FOldMode = qgetenv("QX_TEST_PLUGIN_MODE");
    FOldCompany = ColigadaAtual.CodColigada;
    // The number 7 is there to be recognised: the test plug-in copies the company it sees into its
    // parameter object.
    ColigadaAtual.CodColigada = 7;
  }
  void TearDown() override
  {
    ColigadaAtual.CodColigada = FOldCompany;
    qputenv("QX_TEST_PLUGIN_MODE", FOldMode);
    // a failed load asks the application to end: not this one
    if (QCoreApplication::instance())
      QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    TempRootTest::TearDown();
  }
  // Copies a built library into the program folder under the name As, which lets another library
  // pose as a plug-in. QFile::copy does not overwrite, so an earlier target is removed first. The
  // folder and the name are joined as they are, so QxProgramDir must end with a separator.
  QString Install(const QString& Library, const QString& As)
  {
    const QString target = QxProgramDir() + As;
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(QStringLiteral(QX_TEST_LIBS_DIR "/") + Library, target)) << qPrintable(target);
    return target;
  }
  void Mode(const char* Value) { qputenv("QX_TEST_PLUGIN_MODE", Value); }
  // Turns the outcome of a load into text: the message of a load error, or "<sem erro>" if nothing
  // was raised. Exceptions of other classes pass through to the test.
  static QString LoadError(TQXSPlugin& Manager, const QString& File)
  {
    try {
      Manager.LoadPlugin(File);
    } catch (const ELoadPluginError& e) {
      return e.Message();
    }
    return QStringLiteral("<sem erro>");
  }

private:
  QByteArray FOldMode;
  int FOldCompany = 0;
};

TEST_F(PluginLibrary, LoadsRunsAndUnloads)
{
  Install(QStringLiteral("TestPlugin.PQX"), QStringLiteral("TestPlugin.PQX"));
  // A file with another extension lies beside the plug-in; the event list below shows that the
  // scan passes over it.
  QFile other(QxProgramDir() + QStringLiteral("leiame.txt"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();

  TQXSPlugin manager;
  QStringList events;
  manager.OnBeforeLoading = [&](QObject*) { events << QStringLiteral("antes"); };
  manager.OnBeforeLoad = [&](QObject*, const QString& F, bool& CanLoad) {
    events << QStringLiteral("antes ") + F;
    EXPECT_TRUE(CanLoad);
  };
  manager.OnAfterLoad = [&](QObject*, const QString& F) { events << QStringLiteral("depois ") + F; };
  manager.OnAfterLoading = [&](QObject*) { events << QStringLiteral("fim"); };
  QStringList declared;
  manager.OnNewCommand = [&](QObject*, const QString& Caption, const QString& Hint, TBitmapHandle Bitmap, bool Process,
                             int Tag, const TNotifyEvent&) {
    declared << QStringLiteral("%1|%2|%3|%4|%5").arg(Caption, Hint).arg(Bitmap).arg(Process).arg(Tag);
  };
  // The program's own command uses the same event as one of the plug-in's, which shows later that
  // both run together and that unloading removes just one of them.
  manager.Commands()->Add(QStringLiteral("Programa"), QStringLiteral("ccOnTeste"), 0, 0,
                          Record(QStringLiteral("programa")));

  manager.LoadPlugins();
  EXPECT_TRUE(manager.Loaded());
  EXPECT_EQ(events, (QStringList{"antes", "antes TestPlugin.PQX", "depois TestPlugin.PQX", "fim"}));
  // The fields are caption, event, bitmap, process flag and tag. "Oculto" is declared with the
  // flag off, so it is reported here but not registered as a command.
  EXPECT_EQ(declared, (QStringList{"Teste|ccOnTeste|100|1|0", "Teste|ccOnFalha|101|1|1", "Oculto|ccOnOculto|102|0|2"}));
  ASSERT_EQ(manager.PluginCount(), 1);
  // The entry put in beforehand must be gone afterwards: GetPluginNames replaces the contents of
  // the list.
  QStringList names{QStringLiteral("lixo")};
  manager.GetPluginNames(names);
  EXPECT_EQ(names, QStringList{"Plug-in de teste"});
  EXPECT_EQ(manager.ModuleHandles().size(), 1);
  // "0" is the handle recorded for a library that could not be opened, so a real one must differ
  // from it.
  EXPECT_NE(manager.ModuleHandles().first(), QStringLiteral("0"));
  EXPECT_FALSE(manager.Commands()->IsRegistered(QStringLiteral("ccOnOculto")));

  // the plug-in's commands run with what the environment lent it
  QObject param;
  EXPECT_TRUE(manager.Commands()->Execute(QStringLiteral("ccOnTeste"), false, &param));
  EXPECT_EQ(param.property("Executado").toInt(), 1);
  EXPECT_EQ(param.property("Arquivo").toString(), QStringLiteral("TestPlugin.PQX"));
  EXPECT_EQ(param.property("Coligada").toInt(), 7);
  // The plug-in writes to properties of its own, so "ran" holds the program's command alone.
  EXPECT_EQ(Ran(param), QStringList{"programa"});
  // This event is not among those reported through OnNewCommand, yet it can be executed: the
  // plug-in added the command by itself. Unloading must take it away too.
  EXPECT_TRUE(manager.Commands()->Execute(QStringLiteral("ccOnProprio"), false, &param));
  EXPECT_TRUE(param.property("Proprio").toBool());
  try {
    manager.Commands()->Execute(QStringLiteral("ccOnFalha"), false, &param);
    FAIL() << "sem exceção";
  } catch (const EExecutePluginError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Falha no plug-in"));
  }

  // a second scan loads nothing
  manager.LoadPlugins();
  EXPECT_EQ(manager.PluginCount(), 1);
  // Still the four events of the first scan: once loaded, the manager does not even raise the
  // events around the loading.
  EXPECT_EQ(events.size(), 4);

  // unloading takes the plug-in's commands with it; the program's own stay
  manager.UnloadPlugins();
  EXPECT_FALSE(manager.Loaded());
  EXPECT_EQ(manager.PluginCount(), 0);
  EXPECT_TRUE(manager.ModuleHandles().isEmpty());
  for (const char* ev : {"ccOnFalha", "ccOnProprio"})
    EXPECT_FALSE(manager.Commands()->IsRegistered(QString::fromLatin1(ev))) << ev;
  QObject after;
  EXPECT_TRUE(manager.Commands()->Execute(QStringLiteral("ccOnTeste"), false, &after));
  EXPECT_EQ(Ran(after), QStringList{"programa"});
  // The property was not created at all, so the plug-in's command did not run, although the event
  // still has the program's command.
  EXPECT_FALSE(after.property("Executado").isValid());

  // and a later scan loads it again
  manager.LoadPlugins();
  EXPECT_EQ(manager.PluginCount(), 1);
  EXPECT_TRUE(manager.Commands()->IsRegistered(QStringLiteral("ccOnFalha")));
}

TEST_F(PluginLibrary, SkippedByTheBeforeLoadEvent)
{
  Install(QStringLiteral("TestPlugin.PQX"), QStringLiteral("TestPlugin.PQX"));
  TQXSPlugin manager;
  manager.OnBeforeLoad = [](QObject*, const QString&, bool& CanLoad) { CanLoad = false; };
  manager.LoadPlugins();
  // A refusal by the event is not a failure: the scan counts as done, and the empty handle list
  // shows that no library was opened.
  EXPECT_TRUE(manager.Loaded());
  EXPECT_EQ(manager.PluginCount(), 0);
  EXPECT_TRUE(manager.ModuleHandles().isEmpty());
}

TEST_F(PluginLibrary, LoadFailures)
{
  TQXSPlugin manager;
  // not a library, and a library without the export
  QFile junk(QxProgramDir() + QStringLiteral("Ruim.PQX"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("não é uma biblioteca");
  junk.close();
  EXPECT_EQ(LoadError(manager, QStringLiteral("Ruim.PQX")), QStringLiteral("Erro Carregando o Plugin \"Ruim.PQX\""));
  EXPECT_EQ(LoadError(manager, QStringLiteral("Falta.PQX")), QStringLiteral("Erro Carregando o Plugin \"Falta.PQX\""));
  Install(QStringLiteral("TRV001.so"), QStringLiteral("Outro.PQX"));
  EXPECT_EQ(LoadError(manager, QStringLiteral("Outro.PQX")),
            QStringLiteral("O arquivo :\"Outro.PQX\" Não é um plugin válido"));
  // Each attempt leaves a handle, whether it failed or not. The junk file comes first and has "0"
  // because it could not be opened.
  EXPECT_EQ(manager.ModuleHandles().size(), 3);
  EXPECT_EQ(manager.ModuleHandles().at(0), QStringLiteral("0"));

  Install(QStringLiteral("TestPlugin.PQX"), QStringLiteral("TestPlugin.PQX"));
  // no object: skipped without a message
  Mode("nenhum");
  EXPECT_EQ(LoadError(manager, QStringLiteral("TestPlugin.PQX")), QStringLiteral("<sem erro>"));
  EXPECT_EQ(manager.PluginCount(), 0);

  // refused, or failing while its commands are read: the object is freed and nothing of it
  // stays reachable (neither in the plug-in list nor through its commands)
  Mode("recusa");
  EXPECT_EQ(LoadError(manager, QStringLiteral("TestPlugin.PQX")),
            QStringLiteral("Não foi possível carregar o arquivo :\"TestPlugin.PQX\" ."));
  EXPECT_EQ(manager.PluginCount(), 0);
  // The command list must be empty as well, since a command left behind would point into an object
  // that no longer exists.
  EXPECT_EQ(manager.Commands()->Count(), 0);
  Mode("falha");
  // This failure arrives with its own message and not with a text about loading, so it is caught
  // as a general Exception and LoadError is not used.
  try {
    manager.LoadPlugin(QStringLiteral("TestPlugin.PQX"));
    FAIL() << "sem exceção";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Comando inválido"));
  }
  EXPECT_EQ(manager.PluginCount(), 0);
  EXPECT_EQ(manager.Commands()->Count(), 0);
  EXPECT_THROW(manager.GetPlugin(0), Exception);

  // a failing library stops the scan
  Mode("");
  TQXSPlugin scan;
  EXPECT_THROW(scan.LoadPlugins(), ELoadPluginError);
  // A scan cut short does not count as loaded, unlike one in which the event refused each file.
  EXPECT_FALSE(scan.Loaded());
}

}  // namespace
