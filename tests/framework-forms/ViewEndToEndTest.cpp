/*
 * Runs a customer list and its paired edit form against a test database, from button clicks and
 * key presses to the rows in the table. Both forms show one query with cached updates, held by a
 * data module they acquire when created and release when destroyed, so the record being edited is
 * the list's current one. Questions are answered by a script filled in before the click that asks
 * them, and modal dialogs by a timer set before the call that opens them. Closed forms are freed
 * late, so FlushDeletes comes before a check that one is gone.
 */
#include "DbFixture.h"
#include "MdiFixture.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEdit.h"
#include "QXSFormRegistry.h"
#include "QXSParam.h"
#include "QXSProgress.h"
#include "QXSUserSetup.h"
#include "QXSView.h"
#include "QXReportSystem.h"
#include "QXSQuickList.h"
#include "QXSViewTools.h"
#include "SessionGlobals.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QRadioButton>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Reads the table with a query of its own, so records still waiting in the list's cache do not
// show. Rows come in key order as "2=Ana".
QStringList Rows(TDatabase* Db, int CodColigada = 1)
{
  QStringList out;
  auto q =
      OpenSQLQueryDB(Db, "SELECT CODIGO, NOME FROM TCLIENTE WHERE CODCOLIGADA = :C ORDER BY CODIGO", {CodColigada});
  for (; !q->Eof(); q->Next())
    out << q->FieldByName("CODIGO")->AsString() + "=" + q->FieldByName("NOME")->AsString();
  return out;
}

// Runs Action on the modal form of class T once it is shown (inside its modal loop).
template <class T> void WhenModal(std::function<void(T*)> Action, int Tries = 200)
{
  // Must be set before the call that opens the dialog, since that call does not return until the
  // dialog closes. Each miss sets a new timer with one try less, so 200 tries at 5 ms wait about a
  // second before a failure is recorded. Locals that Action captures by reference must outlive the
  // modal loop.
  QTimer::singleShot(5, [Action, Tries] {
    if (auto* form = qobject_cast<T*>(QApplication::activeModalWidget())) {
      Action(form);
    } else if (Tries > 0) {
      WhenModal<T>(Action, Tries - 1);
    } else {
      ADD_FAILURE() << "diálogo modal não apareceu";
    }
  });
}

// The registry of customers: its data module, list view and edit form.
class TdmCliente : public TDataModule {
  Q_OBJECT
public:
  explicit TdmCliente(QObject* Owner = nullptr) : TDataModule(Owner)
  {
    SetName("dmCliente");
    Cliente = new TQXSQuery(this);
    Cliente->setObjectName("Cliente");
    Cliente->DatabaseName = QStringLiteral("QXTEST");
    Cliente->RequestLive = true;
    // A post stays in memory until the updates are applied, which is what lets the edit form give
    // up records already posted.
    Cliente->SetCachedUpdates(true);
    Cliente->SetSQLText("SELECT CODIGO, NOME, CODCOLIGADA FROM TCLIENTE WHERE CODCOLIGADA = 1 ORDER BY CODIGO");
    // The edit form has no control for the company, yet the column is NOT NULL, part of the key
    // and the list's filter; without this value a new customer could not be stored or listed.
    Cliente->OnNewRecord = [](TDataSet* D) { D->FieldByName("CODCOLIGADA")->SetAsInteger(1); };
  }
  TQXSQuery* Cliente;
};
// Shared by both forms through AcquireDataModule and ReleaseDataModule; each acquire needs its
// release, or TearDown still finds the module alive.
TdmCliente* dmCliente = nullptr;

class TfvCliente : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCliente(QWidget* Owner = nullptr) : TfQXSView(Owner)
  {
    SetName("fvCliente");
    SetCaption("Clientes");
    // The edit form has the same tag, and the rights test gives its actions this number as their
    // category.
    Tag = 910;
  }

protected:
  void FormCreate() override
  {
    TfQXSView::FormCreate();
    // The module has to be acquired before dmCliente is dereferenced, and the data source filled
    // before it is made the main one.
    AcquireDataModule(dmCliente);
    dsChild->SetDataSet(dmCliente->Cliente);
    SetMainDataSource(dsChild);
  }
  void FormDestroy() override
  {
    ReleaseDataModule(dmCliente);
    TfQXSView::FormDestroy();
  }
};
// Filled when the form is shown through a reference to it; OpenView hands out whatever it then
// points to.
TfvCliente* fvCliente = nullptr;

// The name of the customer that the edit form keeps read-only (none when empty).
QString NomeTravado;

class TfdCliente : public TfQXSEdit {
  Q_OBJECT
public:
  // The answer depends on the current record and not on the field alone: with "Ana" locked, NOME
  // is refused on customer 2 and left to the base form on customers 1 and 3. An empty NomeTravado
  // locks nothing.
  bool CanChangeField(const QString& FieldName) override
  {
    if (FieldName == "NOME" && !NomeTravado.isEmpty() && GetDataSet()->FieldByName("NOME")->AsString() == NomeTravado)
      return false;
    return TfQXSEdit::CanChangeField(FieldName);
  }

  explicit TfdCliente(QWidget* Owner = nullptr) : TfQXSEdit(Owner)
  {
    SetName("fdCliente");
    SetCaption("Cliente");
    Tag = 910;
    auto* page = new QWidget;
    PageCtrl->addTab(page, "Identificação");
    auto* layout = new QVBoxLayout(page);
    eCodigo = new TQXSDBEdit(page);
    eCodigo->setObjectName("eCodigo");
    // The controls are bound to the data source while it has no dataset of this form yet; they get
    // their fields when FormCreate connects the query.
    eCodigo->SetDataSource(dsChild);
    eCodigo->SetDataField("CODIGO");
    eNome = new TQXSDBEdit(page);
    eNome->setObjectName("eNome");
    eNome->SetDataSource(dsChild);
    eNome->SetDataField("NOME");
    layout->addWidget(eCodigo);
    layout->addWidget(eNome);
    ChildCtrl->OnCopyRecords = [this](QObject*, int From, int To, bool CopyAll, bool Overwrite) {
      CopiaClientes(From, To, CopyAll, Overwrite);
    };
  }
  TQXSDBEdit* eCodigo;
  TQXSDBEdit* eNome;

  // The customers (the current one or all) of one company written to another.
  void CopiaClientes(int From, int To, bool CopyAll, bool Overwrite)
  {
    // The rows to copy are gathered before the first write, and the reading query is gone by then,
    // so the writes cannot affect what is read.
    TDataSet* ds = GetDataSet();
    QList<QPair<int, QString>> rows;
    if (CopyAll) {
      auto q = OpenSQLQuery("SELECT CODIGO, NOME FROM TCLIENTE WHERE CODCOLIGADA = :C", {From});
      for (; !q->Eof(); q->Next())
        rows.append({q->FieldByName("CODIGO")->AsInteger(), q->FieldByName("NOME")->AsString()});
    } else {
      // For a single record the values come from the form's own dataset, and From plays no part.
      rows.append({ds->FieldByName("CODIGO")->AsInteger(), ds->FieldByName("NOME")->AsString()});
    }
    for (const auto& [codigo, nome] : rows) {
      // Looks for the same code in the target company. A missing row is inserted, while an
      // existing one is replaced only with Overwrite: copying "2=Ana" over "2=Antiga" without it
      // leaves "Antiga".
      const bool exists =
          ExecSQLValor("SELECT COUNT(*) FROM TCLIENTE WHERE CODCOLIGADA = :C AND CODIGO = :K", {To, codigo}, 0).toInt() >
          0;
      if (!exists)
        ExecSQLCommand("INSERT INTO TCLIENTE (CODCOLIGADA, CODIGO, NOME) VALUES (:C, :K, :N)", {To, codigo, nome});
      else if (Overwrite)
        ExecSQLCommand("UPDATE TCLIENTE SET NOME = :N WHERE CODCOLIGADA = :C AND CODIGO = :K", {nome, To, codigo});
    }
  }

protected:
  void FormCreate() override
  {
    TfQXSEdit::FormCreate();
    AcquireDataModule(dmCliente);
    // This is the list's own query, so the edit form opens on the row the list stands on, and an
    // insert or edit in one is seen by the other.
    dsChild->SetDataSet(dmCliente->Cliente);
    SetMainDataSource(dsChild);
  }
  void FormDestroy() override
  {
    ReleaseDataModule(dmCliente);
    TfQXSEdit::FormDestroy();
  }
};
TfdCliente* fdCliente = nullptr;

class ViewEndToEnd : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    // The form pair is registered once for the whole process, while SetUp runs for each test.
    static bool registered = false;
    if (!registered)
      FormRegistry->RegisterPair(fvCliente, fdCliente);
    registered = true;
    Main = std::make_unique<qxforms::TMainWindow>(1000, 700);
    ExecSQLCommandDB(Db,
                     "CREATE TABLE TCLIENTE (CODCOLIGADA INTEGER NOT NULL, CODIGO INTEGER NOT NULL, NOME VARCHAR(40), "
                     "PRIMARY KEY (CODCOLIGADA, CODIGO))",
                     {});
    ExecSQLCommandDB(Db,
                     "CREATE TABLE GUSRPAR (CODUSUARIO VARCHAR(20) NOT NULL, CODSISTEMA VARCHAR(10) NOT NULL, "
                     "PREFERENCIAS TEXT, PRIMARY KEY (CODUSUARIO, CODSISTEMA))",
                     {});
    // The codes 1 to 3 follow this order, which is not alphabetical: by code the first row is
    // Carla, by name it is Ana, so a test can tell which order is in force.
    const char* names[] = {"Carla", "Ana", "Bia"};
    for (int i = 0; i < 3; ++i)
      ExecSQLCommandDB(Db, "INSERT INTO TCLIENTE (CODCOLIGADA, CODIGO, NOME) VALUES (1, :C, :N)",
                       {i + 1, QString::fromUtf8(names[i])});
    // These are globals that tests change; TearDown puts the copies back.
    FSavedRights = UserRightProc;
    FSavedUser = UsuarioAtual;
    // With this on, OK is expected to ask before saving, and the tests queue an answer for that
    // question.
    UsuarioAtual.ConfirmaBtnOk = true;
  }
  void TearDown() override
  {
    // The forms go first because they hold the data module; only then can the check below expect
    // it to be gone. The main window follows its child forms, and the database is closed down
    // last.
    qxforms::ReleaseDataForms();
    for (TDataModule* m : Screen->DataModules())
      EXPECT_NE(m->Name(), "dmCliente") << "módulo ainda vivo";
    // Cleared even when the check above failed, so the next test does not start with an old
    // module.
    dmCliente = nullptr;
    Main.reset();
    UserRightProc = FSavedRights;
    UsuarioAtual = FSavedUser;
    DbTest::TearDown();
  }
  TfvCliente* OpenView()
  {
    TfQXSChild::ShowChildForm(TFormReference(fvCliente), FormClassOf<TfvCliente>(), false);
    return fvCliente;
  }
  void Type(TQXSDBEdit* Edit, const QString& Text)
  {
    // Selecting everything first makes the insert replace the old value instead of adding to it.
    Edit->setFocus();
    Edit->selectAll();
    Edit->insert(Text);
  }
  std::unique_ptr<qxforms::TMainWindow> Main;
  TUserRightProc FSavedRights;
  TUsuarioAtual FSavedUser;
};

TEST_P(ViewEndToEnd, NewEditDeleteRefreshAndSortThroughTheForms)
{
  // The forms read keyboard focus, which Qt gives only to widgets of the active window.
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  TDataSet* ds = view->GetDataSet();
  EXPECT_EQ(view->windowTitle(), "Clientes (3)");
  EXPECT_NE(view->MdiSubWindow(), nullptr);
  ASSERT_TRUE(view->btnNovo->isEnabled());

  // new, saved with OK answering the question
  view->btnNovo->click();
  // A QPointer turns null when the form is destroyed, so it shows whether the form closed without
  // touching a freed object.
  QPointer<TfdCliente> edit = fdCliente;
  ASSERT_FALSE(edit.isNull());
  EXPECT_EQ(ds->State(), dsInsert);
  EXPECT_FALSE(view->Grid->isEnabled());  // the list waits for the edit
  Type(edit->eCodigo, "4");
  Type(edit->eNome, "Dora");
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma a inclusão ?");
    edit->btnOK->click();
    // OK closes the form but its deletion is deferred; without this the pointer would still be
    // set.
    qxforms::FlushDeletes();
  }
  EXPECT_TRUE(edit.isNull());
  EXPECT_EQ(Rows(Db), QStringList({"1=Carla", "2=Ana", "3=Bia", "4=Dora"}));
  EXPECT_EQ(view->windowTitle(), "Clientes (4)");
  EXPECT_TRUE(view->Grid->isEnabled());

  // edit, then cancel: the changed record is given up after asking
  ds->First();
  view->btnEditar->click();
  edit = fdCliente;
  ASSERT_FALSE(edit.isNull());
  Type(edit->eNome, "Carolina");
  // Moves the typed name from the control into the record, so that Cancel finds a changed record
  // and asks.
  edit->UpdateRecordIfEditing();
  {
    qxui::Script script;
    script.Answer(mrNo, "Confirma o cancelamento ?");
    edit->btnCancelar->click();
    qxforms::FlushDeletes();
  }
  // The answer No left the form open with its change, so the same question can be asked again
  // below.
  ASSERT_FALSE(edit.isNull());
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma o cancelamento ?");
    edit->btnCancelar->click();
    qxforms::FlushDeletes();
  }
  EXPECT_TRUE(edit.isNull());
  EXPECT_EQ(Rows(Db).first(), "1=Carla");

  // delete from the list
  ds->Last();
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma a exclusão ?");
    view->btnExcluir->click();
  }
  EXPECT_EQ(Rows(Db).size(), 3);
  EXPECT_EQ(view->windowTitle(), "Clientes (3)");

  // refresh with F5 shows rows written elsewhere
  ExecSQLCommandDB(Db, "INSERT INTO TCLIENTE (CODCOLIGADA, CODIGO, NOME) VALUES (1, 9, 'Eva')", {});
  view->Grid->setFocus();
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(view->Grid, &f5);
  EXPECT_EQ(view->windowTitle(), "Clientes (4)");

  // sort by the name column
  view->Grid->TitleClick(1, false);
  ds->First();
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Ana");
  EXPECT_EQ(view->GetSearchField(), ds->FieldByName("NOME"));
}

TEST_P(ViewEndToEnd, RefusedQuestionsKeepTheFormOpenAndAFailedPostWritesNothing)
{
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  TDataSet* ds = view->GetDataSet();
  view->btnNovo->click();
  QPointer<TfdCliente> edit = fdCliente;
  ASSERT_FALSE(edit.isNull());
  edit->CommitOnPost = false;  // posts stay in the cache until OK
  Type(edit->eCodigo, "10");
  Type(edit->eNome, "Nova");
  {
    qxui::Script script;
    script.Answer(mrNo, "Confirma a inclusão ?");
    edit->btnOK->click();
    qxforms::FlushDeletes();
  }
  ASSERT_FALSE(edit.isNull());
  EXPECT_EQ(Rows(Db).size(), 3);

  // a second new record posts the first one into the cache, then OK fails on a key that exists
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma a inclusão ?");
    // New on the edit form saves the pending record first, hence the question; customer 10 is now
    // posted but not yet in the table.
    edit->btnNovo->click();
  }
  // Customer 2 already exists in company 1. As posts are cached, the clash on the key shows up
  // when OK applies the updates, not when the record is posted.
  Type(edit->eCodigo, "2");
  Type(edit->eNome, "Repetida");
  {
    qxui::Script script;
    // Answers are used in the order they are queued: the confirmation first, then the message
    // about the failure.
    script.Answer(mrYes, "Confirma a inclusão ?");
    script.Answer(mrOk);  // the database error
    edit->btnOK->click();
    qxforms::FlushDeletes();
  }
  ASSERT_FALSE(edit.isNull());
  EXPECT_EQ(Rows(Db), QStringList({"1=Carla", "2=Ana", "3=Bia"}));  // the first row was rolled back too

  // cancel: the pending rows are given up after asking; No keeps the form
  {
    qxui::Script script;
    // The question differs from that of a single changed record, since here whole records are
    // waiting in the cache.
    script.Answer(mrNo, "Abandona as alterações ?");
    edit->btnCancelar->click();
    qxforms::FlushDeletes();
  }
  ASSERT_FALSE(edit.isNull());
  {
    qxui::Script script;
    script.Answer(mrYes, "Abandona as alterações ?");
    edit->btnCancelar->click();
    qxforms::FlushDeletes();
  }
  EXPECT_TRUE(edit.isNull());
  EXPECT_EQ(Rows(Db), QStringList({"1=Carla", "2=Ana", "3=Bia"}));
  // The list drops the cached customers 10 and 2 as well, not just the table.
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(view->windowTitle(), "Clientes (3)");

  // a refused delete changes nothing
  {
    qxui::Script script;
    script.Answer(mrNo, "Confirma a exclusão ?");
    view->btnExcluir->click();
  }
  EXPECT_EQ(Rows(Db).size(), 3);
}

TEST_P(ViewEndToEnd, RightsSwitchTheButtonsOffAndShortcutsRespectThem)
{
  TActionList central;
  QList<TAction*> actions;
  for (int tag : {1, 2, 3}) {
    auto* a = new TAction(&central);
    // The category is the forms' Tag written as text.
    a->Category = "910";
    a->Tag = tag;
    a->SetActionList(&central);
    actions << a;
  }
  QXSFormSecurity()->MoveActions(&central);
  // Grants 0 and 3 and refuses the rest, so Edit stays on while New and Delete go off. It is set
  // before the list opens, as the buttons are checked right after that.
  UserRightProc = [](int, int Index) { return Index == 0 || Index == 3; };  // no insert, no delete
  UsuarioAtual.CodUsuario = "rirara";
  qxui::Script script;  // no dialog may show
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  EXPECT_FALSE(view->btnNovo->isEnabled());
  EXPECT_FALSE(view->btnExcluir->isEnabled());
  EXPECT_TRUE(view->btnEditar->isEnabled());
  view->Grid->setFocus();
  // The shortcut must obey the same right as the button: no question may come, and the three rows
  // stay.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
  QApplication::sendEvent(view->Grid, &del);  // taken, nothing happens
  EXPECT_EQ(Rows(Db).size(), 3);
  // The object that took the list outlives this test, so it has to let go before the actions are
  // deleted and central goes out of scope.
  QXSFormSecurity()->MoveActions(nullptr);
  qDeleteAll(actions);
}

TEST_P(ViewEndToEnd, SavedOrdersAreCheckedBeforeUse)
{
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  // An order is a list of terms split by semicolons, each a field name with an optional table
  // prefix and direction, or a column number. The query has three columns, so "2" is accepted and
  // "7" is not; an unknown field or an empty text is refused too.
  EXPECT_TRUE(view->IsValidOrder("NOME DESC;T.CODIGO"));
  EXPECT_TRUE(view->IsValidOrder("2"));
  EXPECT_FALSE(view->IsValidOrder("SUMIDO"));
  EXPECT_FALSE(view->IsValidOrder("7"));
  EXPECT_FALSE(view->IsValidOrder(""));
  view->ApplySavedOrder("NOME");
  view->GetDataSet()->First();
  EXPECT_EQ(view->GetDataSet()->FieldByName("NOME")->AsString(), "Ana");

  // remembered per user when the user's switch is on
  UsuarioAtual.CodUsuario = "ana";
  // Set after the user's code, because the settings are kept for the current user. Closing the
  // list then stores its order under the form's name, "fvCliente".
  QXSUserSetup()->WriteValue("OrdenacaoVisao", "SalvaOrdenacao", true);
  view->Close();
  // Destroys the list, which releases the data module with it; the list opened below therefore
  // starts from the order in its SQL and not from the one applied above.
  qxforms::FlushDeletes();
  EXPECT_EQ(QXSUserSetup()->ReadValue("OrdenacaoVisao", "fvCliente", QString()).toString(), "NOME");
  QXSUserSetup()->WriteValue("OrdenacaoVisao", "fvCliente", "SUMIDO");  // no longer valid: ignored
  view = OpenView();
  view->GetDataSet()->First();
  // With "SUMIDO" skipped, the rows stay ordered by code, so customer 1 comes first.
  EXPECT_EQ(view->GetDataSet()->FieldByName("NOME")->AsString(), "Carla");
}

TEST_P(ViewEndToEnd, TwoViewsKeepTheirOwnCounts)
{
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  // A plain list of the base class, with a query of its own instead of the shared module. Its
  // filter leaves customers 1 and 2, so a count taken from the wrong dataset would show 3.
  auto* other = CreateForm<TfQXSView>(Main->Form);
  other->ViewCaption = "Outra";
  auto q = std::make_unique<TQXSQuery>();
  q->DatabaseName = QStringLiteral("QXTEST");
  q->SetSQLText("SELECT * FROM TCLIENTE WHERE CODIGO < 3");
  other->dsChild->SetDataSet(q.get());
  other->SetMainDataSource(other->dsChild);
  other->ShowChild();
  EXPECT_EQ(view->windowTitle(), "Clientes (3)");
  EXPECT_EQ(other->windowTitle(), "Outra (2)");
  EXPECT_FALSE(other->btnNovo->isEnabled());  // no paired edit form
  EXPECT_FALSE(other->btnEditar->isEnabled());
  // The form goes before the query it displays, which q frees at the end of the test.
  delete other;
}

// Every button of the list's bar says what it does; the multiple update shows only where
// fields may be updated so, whatever the actions' updates do.
TEST_P(ViewEndToEnd, TheBarShowsCaptionedButtonsAndMultipleUpdateOnlyWhereItApplies)
{
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  view->Grid->selectRow(1);
  view->Actions->UpdateActions();
  // Lets pending events run, so the visibility read below is the settled one.
  QCoreApplication::processEvents();
  for (QAbstractButton* b : view->ToolbarAction->findChildren<QAbstractButton*>())
    if (b->isVisible()) {
      EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
    }
  EXPECT_FALSE(view->btnMultiUpdate->isVisible());
  EXPECT_FALSE(view->btnExecSQL->isVisible());
  EXPECT_TRUE(view->btnRefresh->isVisible());
  view->SetMultiUpdateFields({"NOME"});
  view->Actions->UpdateActions();
  EXPECT_TRUE(view->btnMultiUpdate->isVisible());
}

TEST_P(ViewEndToEnd, MultipleUpdateShowsItsProgressAndStopsWhereItIsCancelled)
{
  // A fourth row makes each record worth 25 percent of the progress.
  ExecSQLCommandDB(Db, "INSERT INTO TCLIENTE (CODCOLIGADA, CODIGO, NOME) VALUES (1, 4, 'Dora')", {});
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  TDataSet* ds = view->GetDataSet();
  // The query has no field SUMIDO, so the name is dropped and the dialog later offers a single
  // choice.
  view->SetMultiUpdateFields({"NOME", "SUMIDO"});
  EXPECT_EQ(view->MultiUpdateFields, QStringList{"NOME"});
  view->Grid->NewMultiSelect = true;
  view->Grid->setSelectionMode(QAbstractItemView::MultiSelection);
  // A row that is neither the first nor the one where the update is cancelled, so the return to it
  // at the end cannot come about by chance.
  ds->SetRecNo(3);
  for (int r = 0; r < 4; ++r)
    view->Grid->selectionModel()->select(view->Grid->model()->index(r, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view->acnMultiUpdate->Update();
  // Selected rows count from 0 while RecNo counts from 1: record 3 is row 2.
  ASSERT_EQ(view->Grid->SelectedRows(), (QList<int>{0, 1, 2, 3}));
  ASSERT_TRUE(view->btnEditar->isEnabled());
  ASSERT_TRUE(view->acnMultiUpdate->Enabled());

  // the progress is cancelled while the second row is written
  QPointer<TfQXSMultiUpdate> dialog;
  QList<int> percents;
  bool progressShown = false;
  // Runs inside each post of the update, while the dialog is still alive; dialog is already set by
  // then, as the timer's action fills it before pressing OK.
  ds->AfterPost = [&](TDataSet* D) {
    TfQXSProgress* w = dialog->Progress->Window();
    progressShown = w->isVisible();
    percents << w->cProgressBar->value();
    if (D->FieldByName("CODIGO")->AsInteger() == 2)
      w->btnCancel->click();
  };
  qxui::Script script;
  // The first question comes before any row is written, the second from the click on Cancel inside
  // AfterPost.
  script.Answer(mrYes, "Confirma atualização do campo \"NOME\" nos 4 registros selecionados?");
  script.Answer(mrYes, "Confirma o cancelamento do processo?");
  WhenModal<TfQXSMultiUpdate>([&](TfQXSMultiUpdate* D) {
    dialog = D;
    EXPECT_EQ(D->eCampo->count(), 1);
    D->eCampo->setCurrentIndex(0);
    D->eValor->setText("Zeca");
    D->btnOK->click();
  });
  view->acnMultiUpdate->Execute();
  qxforms::FlushDeletes();
  // The handler refers to locals of this test, while the dataset lives on until TearDown.
  ds->AfterPost = nullptr;
  EXPECT_TRUE(dialog.isNull());  // freed after use
  EXPECT_TRUE(progressShown);
  // The bar moves after a record is done: 0 of 4 during the first post, 1 of 4 during the second.
  // Cancelling there keeps the second row and stops before the third, so customers 1 and 2 are
  // changed.
  EXPECT_EQ(percents, (QList<int>{0, 25}));
  EXPECT_EQ(Rows(Db), QStringList({"1=Zeca", "2=Zeca", "3=Bia", "4=Dora"}));
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(ds->RecNo(), 3);  // back on the row that was current
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Bia");
}

// The multiple update offers a field where the edit form lets the user change it on the
// current record, and asks the form again on each selected record before writing: a record
// where it may not be changed is an error of that record, and nothing is written there.
TEST_P(ViewEndToEnd, MultipleUpdateWritesAFieldOnlyWhereTheEditFormLetsItChange)
{
  NomeTravado = "Ana";
  // A failed ASSERT leaves the test early, and the lock would otherwise reach the tests that
  // follow.
  const auto restore = qScopeGuard([] { NomeTravado.clear(); });
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  TDataSet* ds = view->GetDataSet();
  view->SetMultiUpdateFields({"NOME", "CODIGO"});
  view->Grid->NewMultiSelect = true;
  view->Grid->setSelectionMode(QAbstractItemView::MultiSelection);
  struct Case {
    int RecNo;  // the current record when the dialog opens
    QStringList Offered;
  };
  // Record 2 is Ana, whose name is locked, so only CODIGO is offered and the dialog is cancelled.
  // Record 1 is free, so both fields are offered and the update runs.
  const Case cases[] = {{2, {"CODIGO"}}, {1, {"NOME", "CODIGO"}}};
  qxui::Script script;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.RecNo);
    ds->SetRecNo(c.RecNo);
    for (int r = 0; r < 3; ++r)
      view->Grid->selectionModel()->select(view->Grid->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->acnMultiUpdate->Update();
    ASSERT_TRUE(view->acnMultiUpdate->Enabled());
    QStringList offered;
    WhenModal<TfQXSMultiUpdate>([&](TfQXSMultiUpdate* D) {
      for (int i = 0; i < D->eCampo->count(); ++i)
        offered << D->eCampo->itemText(i);
      // Two choices mean the second case; index 0 is then NOME, the first of the fields given.
      if (D->eCampo->count() == 2) {
        D->eCampo->setCurrentIndex(0);
        D->eValor->setText("Zeca");
        D->btnOK->click();
      } else {
        D->btnCancelar->click();
      }
    });
    // Only the case that writes gets answers. Customer 1 is written, customer 2 raises the error,
    // and Yes goes on to customer 3, which gives "1=Zeca", "2=Ana", "3=Zeca".
    if (c.Offered.size() == 2) {
      script.Answer(mrYes, "Confirma atualização do campo \"NOME\" nos 3 registros selecionados?");
      script.Answer(mrYes,
                    "Ocorreu um erro quando da atualização de um dos registros:\r\rO campo \"NOME\" não pode ser "
                    "alterado neste registro.\r\rIgnora o erro e continua a atualização dos outros registros?");
    }
    view->acnMultiUpdate->Execute();
    qxforms::FlushDeletes();
    EXPECT_EQ(offered, c.Offered);
  }
  EXPECT_EQ(Rows(Db), QStringList({"1=Zeca", "2=Ana", "3=Zeca"}));
  EXPECT_EQ(fdCliente, nullptr);  // made for the questions only
}

TEST_P(ViewEndToEnd, SpaceTogglesTheCurrentRowOfTheMultiSelection)
{
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  TDataSet* ds = view->GetDataSet();
  view->SetMultiUpdateFields({"NOME"});
  // Naming a field for the multiple update is what turns the grid's multiple selection on.
  ASSERT_TRUE(view->Grid->MultiSelect);
  view->Grid->setFocus();
  auto space = [&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(view->Grid, &key);
  };
  for (const bool newMultiSelect : {false, true}) {
    SCOPED_TRACE(newMultiSelect);
    view->Grid->NewMultiSelect = newMultiSelect;
    ds->SetRecNo(2);
    // The pass before ends with the row selected, so each pass has to start from an empty
    // selection.
    view->Grid->selectionModel()->clearSelection();
    // Record 2 is row 1. Three presses select, clear and select again, which shows that clearing
    // the row does not stop it from being toggled once more.
    space();
    EXPECT_EQ(view->Grid->SelectedRows(), (QList<int>{1}));
    space();
    EXPECT_TRUE(view->Grid->SelectedRows().isEmpty());
    space();
    EXPECT_EQ(view->Grid->SelectedRows(), (QList<int>{1}));
  }
}

TEST_P(ViewEndToEnd, ARecordIsCopiedToThePermittedCompaniesOnly)
{
  qxtest::SessionGlobals saved;
  ExecSQLCommandDB(Db, "CREATE TABLE GCOLIGADA (CODCOLIGADA INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))", {});
  ExecSQLCommandDB(Db,
                   "CREATE TABLE GPERMIS (CODCOLIGADA INTEGER NOT NULL, CODSISTEMA VARCHAR(10) NOT NULL, "
                   "CODUSUARIO VARCHAR(20) NOT NULL, PRIMARY KEY (CODCOLIGADA, CODSISTEMA, CODUSUARIO))",
                   {});
  for (int c : {1, 2, 3, 4})
    ExecSQLCommandDB(Db, "INSERT INTO GCOLIGADA (CODCOLIGADA, NOME) VALUES (:1, :2)",
                     {c, QString("Pedreira %1").arg(c)});
  // The user "ana" may use companies 1, 2 and 4; company 3 is permitted to "beto" alone.
  for (int c : {1, 2, 4})
    ExecSQLCommandDB(Db, "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO) VALUES (:1, 'G', 'ana')", {c});
  ExecSQLCommandDB(Db, "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO) VALUES (3, 'G', 'beto')", {});
  // company 4 has customer 2 already: kept, as the dialog's default says
  ExecSQLCommandDB(Db, "INSERT INTO TCLIENTE (CODCOLIGADA, CODIGO, NOME) VALUES (4, 2, 'Antiga')", {});
  UsuarioAtual.CodUsuario = "ana";
  CodSistema = "G";
  ColigadaAtual.CodColigada = 1;

  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  view->GetDataSet()->SetRecNo(2);
  view->btnEditar->click();
  QPointer<TfdCliente> edit = fdCliente;
  ASSERT_FALSE(edit.isNull());
  ASSERT_TRUE(edit->btnCopiarRegistros->isEnabled());

  QStringList offered;
  qxui::Script script;
  script.Answer(mrYes, "Confirma a cópia do(s) registro(s)?");
  WhenModal<TfQXSCopy>([&](TfQXSCopy* D) {
    for (int i = 0; i < D->eColigadas->count(); ++i)
      offered << D->eColigadas->item(i)->text();
    // Marks every company offered, so one offered wrongly would also receive the record and show
    // up in the checks below.
    D->btnMarcarTodas->click();
    D->btnOK->click();
  });
  edit->btnCopiarRegistros->click();
  qxforms::FlushDeletes();
  // The order in the dialog is not what is tested, so the names are sorted before comparing.
  offered.sort();
  // Company 1 is missing because it is the one copied from, and company 3 because the user has no
  // permission there.
  EXPECT_EQ(offered, (QStringList{"2 - Pedreira 2", "4 - Pedreira 4"}));
  // Only the current customer was copied. Company 2 had no such row and gets "Ana", while company
  // 4 keeps "Antiga" since overwriting was not chosen.
  EXPECT_EQ(Rows(Db, 2), QStringList{"2=Ana"});
  EXPECT_TRUE(Rows(Db, 3).isEmpty());
  EXPECT_EQ(Rows(Db, 4), QStringList{"2=Antiga"});
  EXPECT_EQ(Rows(Db), QStringList({"1=Carla", "2=Ana", "3=Bia"}));
  EXPECT_TRUE(edit->findChildren<TfQXSCopy*>().isEmpty());  // freed after use
}

TEST_P(ViewEndToEnd, ReportPrintsTheVisibleColumnsOfTheGrid)
{
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  EXPECT_FALSE(view->btnReport->isHidden());
  EXPECT_TRUE(view->Report->TotalizaValores);
  EXPECT_EQ(view->Report->NumberFormat, "#,##0.00");
  EXPECT_TRUE(view->Report->NomeEmpresa.contains(" - "));
  // widths in characters of the grid's font, rounded to the nearest
  const int avg = QFontMetrics(view->Grid->font()).averageCharWidth();
  // The width less 3 is divided by the average character and rounded. With an average of 6, 63
  // gives 60/6 = 10, 60 gives 9.5 and so 10, 59 gives 9.33 and so 9, and 66 gives 10.5 and so 11.
  EXPECT_EQ(view->ReportColumnChars(10 * avg + 3), 10);
  EXPECT_EQ(view->ReportColumnChars(10 * avg + 3 - avg / 2), 10);
  EXPECT_EQ(view->ReportColumnChars(10 * avg + 3 - avg / 2 - 1), 9);
  EXPECT_EQ(view->ReportColumnChars(11 * avg + 3 - avg / 2), 11);

  TColumn* codigo = nullptr;
  // Hides the company column, which must then be absent from the report, and keeps the code column
  // to give it a known width.
  for (int i = 0; i < view->Grid->ColumnCount(); ++i)
    if (view->Grid->Columns(i)->FieldName == "CODCOLIGADA")
      view->Grid->Columns(i)->SetVisible(false);
    else if (view->Grid->Columns(i)->FieldName == "CODIGO")
      codigo = view->Grid->Columns(i);
  ASSERT_NE(codigo, nullptr);
  codigo->SetWidth(8 * avg + 3);

  QTemporaryDir dir;
  const QString name = dir.filePath("clientes.txt");
  qxui::Script script;
  // Answers the report's setup dialog in place of a user by sending the output to a file; the hook
  // found before is put back after the click.
  const TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TQXSRPSetup*>(F);
    ASSERT_NE(d, nullptr);
    d->rbArquivo->setChecked(true);
    d->edtArquivo->setText(name);
    d->btnOK->click();
  });
  view->btnReport->click();
  SetModalFormHook(previous);
  // A field to print is its name and its width in characters, here the 8 set above.
  EXPECT_EQ(view->Report->FieldsToPrint.first(), "CODIGO;8");
  EXPECT_EQ(view->Report->FieldsToPrint.size(), 2) << "coluna oculta fica de fora";
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
  ASSERT_GE(lines.size(), 9);
  EXPECT_EQ(lines[1], "Listagem - Clientes (3)");
  // CODIGO is filled up to 8 characters and followed by one blank, which makes three blanks before
  // NOME. The number below is aligned to the right in the same 8 places.
  EXPECT_TRUE(lines[3].startsWith("CODIGO   NOME"));
  EXPECT_TRUE(lines[5].startsWith("       1 Carla")) << lines[5].toStdString();
  // The first customer is at index 5, so the three take 5 to 7 and leave a single entry after
  // them; a total would add another.
  EXPECT_EQ(lines.size(), 9) << "sem linha de total: não há valores";
}

// A list that reads its rows again after writing one (as registries that write their details
// after the post do) makes its fields anew: the update goes on over the other rows, on the
// chosen field, and the controls follow the new fields.
TEST_P(ViewEndToEnd, MultipleUpdateGoesOnWhenTheListReopensAfterEachPost)
{
  QApplication::setActiveWindow(Main->Form);
  TfvCliente* view = OpenView();
  TDataSet* ds = view->GetDataSet();
  view->SetMultiUpdateFields({"NOME"});
  view->Grid->NewMultiSelect = true;
  view->Grid->setSelectionMode(QAbstractItemView::MultiSelection);
  // Customers 1 and 3 are selected with a gap between them, so an update that lost the selection
  // on reopening would miss customer 3 or change customer 2.
  for (int r : {0, 2})
    view->Grid->selectionModel()->select(view->Grid->model()->index(r, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view->acnMultiUpdate->Update();
  ASSERT_TRUE(view->acnMultiUpdate->Enabled());
  ds->AfterPost = [](TDataSet* D) {
    auto* q = static_cast<TQXSQuery*>(D);
    // The updates are applied before the close, so the reopened query reads the row as just
    // written. A field pointer taken before Close is no longer valid after Open.
    q->Database()->ApplyUpdates({q});
    q->Close();
    q->Open();
  };
  qxui::Script script;
  script.Answer(mrYes, "Confirma atualização do campo \"NOME\" nos 2 registros selecionados?");
  WhenModal<TfQXSMultiUpdate>([&](TfQXSMultiUpdate* D) {
    D->eCampo->setCurrentIndex(0);
    D->eValor->setText("Zeca");
    D->btnOK->click();
  });
  view->acnMultiUpdate->Execute();
  qxforms::FlushDeletes();
  ds->AfterPost = nullptr;
  // The confirmation was asked and used up.
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(Rows(Db), QStringList({"1=Zeca", "2=Ana", "3=Zeca"}));
}

QX_INSTANTIATE_DB_TEST(ViewEndToEnd);

}  // namespace

#include "ViewEndToEndTest.moc"
