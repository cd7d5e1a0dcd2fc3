/*
 * Drives an edit form over the table CLI and checks saving, undo, rights, focus, detail pages and
 * layout. TfdCliEdit binds its two edits to dsChild in the constructor and gives that source a
 * dataset in FormCreate, either the cached query itself or a client dataset fed from it. The
 * fixture creates the main window and three rows before its tests, and Open makes the form and
 * shows it. The tests click buttons, answer the expected questions through a script and then read
 * the dataset or the table. A released form is deleted later, so FlushDeletes has to run before a
 * test relies on it being gone.
 */
#include "QXSCodeEdit.h"
#include "DbFixture.h"
#include "MdiFixture.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEdit.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include <QtCore/QPointer>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include "QXSUtilClasses.h"
#include "QXSViewTools.h"
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Reads the table with a query of its own, so the result is what reached the database and not what
// a form still holds pending. Rows come back as "1=Nome 1", in key order.
QStringList Rows(TDatabase* Db)
{
  QStringList out;
  auto q = OpenSQLQueryDB(Db, "SELECT CODIGO, NOME FROM CLI ORDER BY CODIGO", {});
  for (; !q->Eof(); q->Next())
    out << q->FieldByName("CODIGO")->AsString() + "=" + q->FieldByName("NOME")->AsString();
  return out;
}

// An edit form over CLI: the code and the name on one page. With a client dataset the
// rows come through a provider.
class TfdCliEdit : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCliEdit(QWidget* Owner = nullptr) : TfQXSEdit(Owner)
  {
    SetName("fdCliEdit");
    SetCaption("Cliente");
    Tag = 900;
    Query = new TQXSQuery(this);
    Query->DatabaseName = QStringLiteral("QXTEST");
    Query->RequestLive = true;
    // Posted records are held in the query's cache until they are applied, so a post alone does
    // not write to the table.
    Query->SetCachedUpdates(true);
    Query->SetSQLText("SELECT * FROM CLI ORDER BY CODIGO");
    auto* page = new QWidget;
    PageCtrl->addTab(page, "Identificação");
    auto* layout = new QVBoxLayout(page);
    eCodigo = new TQXSDBEdit(page);
    eCodigo->setObjectName("eCodigo");
    // dsChild has no dataset yet. The edits get their data once FormCreate connects one.
    eCodigo->SetDataSource(dsChild);
    eCodigo->SetDataField("CODIGO");
    eNome = new TQXSDBEdit(page);
    eNome->setObjectName("eNome");
    eNome->SetDataSource(dsChild);
    eNome->SetDataField("NOME");
    layout->addWidget(eCodigo);
    layout->addWidget(eNome);
  }
  TQXSQuery* Query;
  TQXSDataSetProvider* Provider = nullptr;
  TQXSClientDataSet* Client = nullptr;
  TQXSDBEdit* eCodigo;
  TQXSDBEdit* eNome;
  // Read in FormCreate, so it must be set before the form is created. It is static and would carry
  // over to later tests, which is why TearDown clears it.
  static inline bool UseClient = false;

protected:
  void FormCreate() override
  {
    TfQXSEdit::FormCreate();
    if (UseClient) {
      Provider = new TQXSDataSetProvider(this);
      // The client dataset refers to its provider by this name, so both strings must agree.
      Provider->SetName("dspCli");
      Provider->SetDataSet(Query);
      Provider->UpdateTableName = "CLI";
      Client = new TQXSClientDataSet(this);
      Client->SetProviderName("dspCli");
      dsChild->SetDataSet(Client);
      // A post now only enters the client's change log. The changes are written when the user
      // saves, which leaves room to undo a single record.
      CommitOnPost = false;
    } else {
      dsChild->SetDataSet(Query);
    }
    // Comes last, when dsChild already has the dataset that the form is to work on.
    SetMainDataSource(dsChild);
  }
};

// The same form, its name edit bound to a source without a data set.
class TfdCliSemFonte : public TfdCliEdit {
public:
  explicit TfdCliSemFonte(QWidget* Owner = nullptr) : TfdCliEdit(Owner)
  {
    // Runs after the base constructor and replaces the binding made there. The form owns the new
    // source, which is given no dataset.
    eNome->SetDataSource(new TQXSDataSource(this));
  }
};

class EditForm : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    Main = std::make_unique<qxforms::TMainWindow>();
    ExecSQLCommandDB(Db, "CREATE TABLE CLI (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), NASC DATE)", {});
    for (int i = 1; i <= 3; ++i)
      ExecSQLCommandDB(Db, "INSERT INTO CLI (CODIGO, NOME) VALUES (:C, :N)", {i, QStringLiteral("Nome %1").arg(i)});
    // Both are globals that the tests overwrite, so their values are kept here and put back in
    // TearDown.
    FSavedRights = UserRightProc;
    FSavedUser = UsuarioAtual;
  }
  void TearDown() override
  {
    // Forms go first, while the main window that owns them and the database they read still exist.
    // The window follows, and the database is torn down last.
    qxforms::ReleaseDataForms();
    Main.reset();
    UserRightProc = FSavedRights;
    UsuarioAtual = FSavedUser;
    TfdCliEdit::UseClient = false;
    DbTest::TearDown();
  }
  TfdCliEdit* Open()
  {
    auto* f = CreateForm<TfdCliEdit>(Main->Form);
    f->ShowChild();
    return f;
  }
  std::unique_ptr<qxforms::TMainWindow> Main;
  TUserRightProc FSavedRights;
  TUsuarioAtual FSavedUser;
};

TEST_P(EditForm, OkCommitsAndClosesAskingOnlyWhenTheUserOrFormWantsIt)
{
  // The cases build on one another in the same table. The third is refused, so row 1 must still
  // hold the B saved by the second.
  struct TCase {
    bool ConfirmaBtnOk, AlwaysConfirm;
    int Answer;  // mrNone: not asked
    bool Closed;
    QString Row1;
  } cases[] = {
      {false, false, mrNone, true, "1=A"},
      {true, false, mrYes, true, "1=B"},
      {false, true, mrNo, false, "1=B"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Row1.toStdString());
    UsuarioAtual.ConfirmaBtnOk = c.ConfirmaBtnOk;
    // The pointer becomes null when the form is destroyed, which is how the test tells that OK
    // closed it.
    QPointer<TfdCliEdit> f = Open();
    f->AlwaysConfirmOK = c.AlwaysConfirm;
    TDataSet* ds = f->GetDataSet();
    ds->Edit();
    // An accepted case writes the name from its expected row: "1=A" without its first two
    // characters is "A".
    ds->FieldByName("NOME")->SetAsString(c.Closed ? c.Row1.mid(2) : "Recusado");
    {
      qxui::Script script;
      if (c.Answer != mrNone)
        script.Answer(c.Answer, "Confirma a alteração ?");
      f->btnOK->click();
      // Carries out the deferred deletion, without which the form would still exist at the check
      // below.
      qxforms::FlushDeletes();
    }
    EXPECT_EQ(f.isNull(), c.Closed);
    EXPECT_EQ(Rows(Db).at(0), c.Row1);
    if (f) {
      EXPECT_EQ(f->GetDataSet()->State(), dsEdit);  // the record as it was, still open
      qxui::Script script;
      // The refused form still has an open edit, so it is undone, with its own question answered,
      // before the form is released.
      script.Answer(mrYes, "Confirma o cancelamento ?");
      f->btnDesfazer->click();
      f->Release();
      qxforms::FlushDeletes();
    }
  }
}

TEST_P(EditForm, OkOnAnUnchangedRecordClosesAModalFormWithOk)
{
  TfdCliEdit* f = CreateForm<TfdCliEdit>(Main->Form);
  // ShowModal does not return until the dialog ends, so the click has to come from the hook. The
  // previous hook is put back afterwards.
  TModalFormHook hook = SetModalFormHook([](TForm* F) { static_cast<TfdCliEdit*>(F)->btnOK->click(); });
  const int result = f->ShowModal();
  SetModalFormHook(hook);
  EXPECT_EQ(result, mrOk);
}

TEST_P(EditForm, RightsDisablePagesAndButtonsForEveryUserName)
{
  TActionList central;
  auto* insert = new TAction(&central);
  // The category is the form's Tag, 900, written as text; that is what ties these actions to the
  // form. The Tag of the action is the index passed to UserRightProc: 1 to insert, 3 to edit.
  insert->Category = "900";
  insert->Tag = 1;
  insert->SetActionList(&central);
  auto* edit = new TAction(&central);
  edit->Category = "900";
  edit->Tag = 3;
  edit->SetActionList(&central);
  QXSFormSecurity()->MoveActions(&central);
  UserRightProc = [](int, int Index) { return Index == 0; };  // access only
  UsuarioAtual.CodUsuario = "rirara";  // no name passes by the rights
  TfdCliEdit* f = Open();
  QWidget* page = f->PageCtrl->widget(0);
  EXPECT_FALSE(f->CanEdit);
  EXPECT_FALSE(page->isEnabled());
  EXPECT_FALSE(f->btnNovo->isEnabled());
  // Grants everything but editing. The form is opened again below, and its page stays disabled
  // until a new record is started.
  UserRightProc = [](int, int Index) { return Index != 3; };
  f->Release();
  qxforms::FlushDeletes();
  f = Open();
  EXPECT_FALSE(f->PageCtrl->widget(0)->isEnabled());
  ASSERT_TRUE(f->btnNovo->isEnabled());
  f->btnNovo->click();
  EXPECT_TRUE(f->PageCtrl->widget(0)->isEnabled());  // the new record may be filled
  EXPECT_TRUE(f->btnSalvar->isEnabled());
  f->GetDataSet()->Cancel();
  // The security object must let go of the list before the actions are deleted and the list goes
  // out of scope.
  QXSFormSecurity()->MoveActions(nullptr);
  delete insert;
  delete edit;
}

TEST_P(EditForm, KeyFieldsOpenOnlyForNewRecordsAndRequiredFieldsArePainted)
{
  TfdCliEdit* f = CreateForm<TfdCliEdit>(Main->Form);
  f->ChildCtrl->ReadOnlyPrimaryKey = true;
  // Set between creation and ShowChild, so that it is in place when the rows are opened; Open
  // would do both steps at once.
  f->Query->AfterOpen = [](TDataSet* D) {
    SetKeyField(D->FieldByName("CODIGO"), true);
    D->FieldByName("NOME")->Required = true;
  };
  f->ShowChild();
  EXPECT_FALSE(f->eCodigo->isEnabled());
  EXPECT_TRUE(f->eNome->isEnabled());
  f->btnNovo->click();
  EXPECT_TRUE(f->eCodigo->isEnabled());
  f->GetDataSet()->Cancel();
  EXPECT_FALSE(f->eCodigo->isEnabled());
  // Only the required NOME gets the pale yellow background. The key edit, though it is locked
  // again, keeps a different colour.
  EXPECT_EQ(f->eNome->palette().color(QPalette::Base), QColor(255, 255, 225));
  EXPECT_NE(f->eCodigo->palette().color(QPalette::Base), QColor(255, 255, 225));
}

// A bound edit is read-only while its record cannot be edited, from the moment its form is
// made: over a source without a data set it is, over the form's open rows it is not, and it
// follows its data set afterwards.
TEST_P(EditForm, BoundEditsAreReadOnlyWhileTheirRecordCannotBeEdited)
{
  auto* f = CreateForm<TfdCliSemFonte>(Main->Form);
  EXPECT_TRUE(f->eNome->isReadOnly());
  // The rows may or may not be open before the form is shown, so the expected state is taken from
  // the query itself.
  EXPECT_EQ(f->eCodigo->isReadOnly(), !f->Query->Active());
  f->ShowChild();
  EXPECT_TRUE(f->eNome->isReadOnly());
  EXPECT_FALSE(f->eCodigo->isReadOnly());
  f->Query->Close();
  EXPECT_TRUE(f->eCodigo->isReadOnly());
  f->Query->Open();
  EXPECT_FALSE(f->eCodigo->isReadOnly());
}

TEST_P(EditForm, UndoOnAClientDataSetTakesBackOnlyTheCurrentRecord)
{
  TfdCliEdit::UseClient = true;
  TfdCliEdit* f = Open();
  TDataSet* ds = f->GetDataSet();
  ASSERT_TRUE(f->IsClientDataSet());
  // Changes rows 1 and 2 and ends on row 3, so a single step back reaches row 2, the later of the
  // two changes.
  for (int i = 0; i < 2; ++i) {
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString(QStringLiteral("Mudado %1").arg(i + 1));
    ds->Post();
    ds->Next();
  }
  ds->Prior();  // row 2
  ASSERT_TRUE(f->HasPendingUpdates());
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma o cancelamento ?");
    f->btnDesfazer->click();
  }
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Nome 2");
  ds->First();
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Mudado 1");
  // Two changes were logged and one was taken back. The one for row 1 remains and is what the save
  // below writes.
  EXPECT_EQ(f->Client->ChangeCount(), 1);
  f->btnSalvar->click();
  EXPECT_EQ(Rows(Db), QStringList({"1=Mudado 1", "2=Nome 2", "3=Nome 3"}));
}

TEST_P(EditForm, ARefusedPostQuestionKeepsAnEarlierAcceptedChange)
{
  TfdCliEdit::UseClient = true;
  TfdCliEdit* f = Open();
  TDataSet* ds = f->GetDataSet();
  ASSERT_TRUE(f->IsClientDataSet());
  ds->Edit();
  ds->FieldByName("NOME")->SetAsString(QStringLiteral("Aceito"));
  ds->Post();  // row 1: an accepted change, pending in the log
  ds->Next();
  ds->Edit();
  ds->FieldByName("NOME")->SetAsString(QStringLiteral("Recusado"));
  {
    qxui::Script script;
    script.Answer(mrNo, "Confirma a alteração ?");
    // Moving away from an edited record asks first. The answer No must drop the open edit on row 2
    // alone and not the logged change of row 1.
    f->MoveNext();
  }
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(f->Client->ChangeCount(), 1);
  ds->First();
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Aceito");
  ds->Next();
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Nome 2");
}

// A user who opens the form types straight into its first field.
TEST_P(EditForm, TheFormOpensWithTheFocusOnItsFirstField)
{
  TfdCliEdit* f = Open();
  // Qt gives the keyboard focus only to widgets of the active window, so the main window is
  // activated before keys are sent.
  QApplication::setActiveWindow(Main->Form);
  EXPECT_EQ(f->focusWidget(), f->eCodigo);
  f->Query->Last();
  f->btnNovoClick();
  // The keys go to whatever widget has the focus, not to eCodigo by name, so the text arrives
  // there only if the new record put the focus on it.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
  EXPECT_EQ(f->eCodigo->text(), QStringLiteral("42"));
}

TEST_P(EditForm, EnterMovesToTheNextFieldExceptInTheSearchBox)
{
  TfdCliEdit* f = Open();
  QApplication::setActiveWindow(Main->Form);
  f->eCodigo->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), f->eCodigo);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(f->eCodigo, &enter);
  EXPECT_EQ(QApplication::focusWidget(), f->eNome);
  f->eProcurar->setFocus();
  // In the search box Enter belongs to the search, so the focus stays where it is.
  QApplication::sendEvent(f->eProcurar, &enter);
  EXPECT_EQ(QApplication::focusWidget(), f->eProcurar);
}

// Enter in a lookup whose list is open picks the row and keeps the focus; with the list
// closed it moves on like in any other field.
TEST_P(EditForm, EnterInAnOpenLookupListPicksTheRow)
{
  TfdCliEdit* f = Open();
  QWidget* page = f->PageCtrl->widget(0);
  TQXSClientDataSet rec;
  rec.FieldDefs()->Add("CODCLI", ftInteger);
  rec.CreateDataSet();
  rec.AppendRecord({1});
  TQXSDataSource src;
  src.SetDataSet(&rec);
  auto list = CreateSQLQueryDB(Db, "SELECT CODIGO, NOME FROM CLI ORDER BY CODIGO", {});
  list->Open();
  auto* combo = new TQXSDBLookupComboBox(page);
  combo->SetListDataSet(list.get());
  combo->SetKeyField("CODIGO");
  combo->SetListField("NOME");
  combo->SetDataSource(&src);
  combo->SetDataField("CODCLI");
  auto* search = new TQXSLookupSearchKey(page);
  search->AlternateDBName = AliasName;
  // The properties are set as if the control were still being loaded, and Loaded, called last,
  // completes the set-up from all of them together.
  search->ComponentState |= csLoading;
  search->SetListTableName("CLI");
  search->SetKeyField("CODIGO");
  search->SetListField("NOME");
  search->SetDataSource(&src);
  search->SetDataField("CODCLI");
  search->Loaded();
  page->layout()->addWidget(combo);
  page->layout()->addWidget(search);
  combo->show();
  search->show();
  QApplication::setActiveWindow(Main->Form);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);

  combo->setFocus();
  combo->DropDown();
  ASSERT_TRUE(combo->ListVisible());
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // The record holds code 1, so one step down reaches code 2. Enter then writes 2 to CODCLI and
  // closes the list.
  QApplication::sendEvent(combo, &down);
  QApplication::sendEvent(combo, &enter);
  EXPECT_FALSE(combo->ListVisible());
  EXPECT_EQ(QApplication::focusWidget(), combo);
  EXPECT_EQ(rec.FieldByName("CODCLI")->AsInteger(), 2);
  QApplication::sendEvent(combo, &enter);
  EXPECT_NE(QApplication::focusWidget(), combo);

  search->Edit()->setFocus();
  search->Edit()->setText("Nome");
  search->DropDown();
  ASSERT_TRUE(search->ListVisible());
  QApplication::sendEvent(search->Edit(), &enter);
  EXPECT_FALSE(search->ListVisible());
  EXPECT_EQ(QApplication::focusWidget(), search->Edit());

  // The picks can leave the record in edit state; it is cancelled before the controls go.
  if (rec.State() != dsBrowse)
    rec.Cancel();
  // The page would keep both controls after this test's local dataset, source and list are
  // destroyed, so they are deleted while those still exist.
  delete combo;
  delete search;
}

TEST_P(EditForm, DetailPageDataSetsOpenWithTheirPageAndCloseOnAMoveWhileHidden)
{
  auto* f = CreateForm<TfdCliEdit>(Main->Form);
  auto* compras = new QWidget;
  f->PageCtrl->addTab(compras, "Compras");
  QPointer<TQXSQuery> detail = new TQXSQuery(f);
  detail->DatabaseName = QStringLiteral("QXTEST");
  detail->SetSQLText("SELECT * FROM CLI WHERE CODIGO = 1");
  auto* loose = new TQXSQuery(f);
  loose->DatabaseName = QStringLiteral("QXTEST");
  loose->SetSQLText("SELECT * FROM CLI WHERE CODIGO = 2");
  // A dataset registered with a page waits until that page is shown. One registered with no page,
  // as below, opens with the form.
  f->DetailTabs->RegisterTab(compras, {detail.data()});
  f->DetailTabs->RegisterTab(nullptr, {loose});
  f->ShowChild();
  EXPECT_TRUE(loose->Active());
  EXPECT_FALSE(detail->Active());
  f->PageCtrl->setCurrentIndex(1);
  EXPECT_TRUE(detail->Active());
  f->PageCtrl->setCurrentIndex(0);
  // The move goes from record 1 to 2. A hidden detail would hold rows of the old record, so it is
  // closed and opens again when its page returns.
  f->acnNext->Execute();
  EXPECT_FALSE(detail->Active());  // closed by the move while its page is hidden
  EXPECT_TRUE(loose->Active());
  EXPECT_EQ(f->GetDataSet()->FieldByName("CODIGO")->AsInteger(), 2);
  f->PageCtrl->setCurrentIndex(1);
  EXPECT_TRUE(detail->Active());
  // copy and paste keep their shortcuts although the buttons are hidden
  EXPECT_TRUE(f->btnPaste->isHidden());
  EXPECT_TRUE(f->acnPaste->isVisible());
  delete detail.data();  // a dataset freed before the form is passed over
  f->Release();
  qxforms::FlushDeletes();
}

// A form that names no sources to copy offers neither copy nor paste; once it names them while
// it shows, copy opens its dialog on the browsed record.
TEST_P(EditForm, CopyAndPasteOnlyOnceTheFormNamesItsSources)
{
  TfdCliEdit* f = Open();
  EXPECT_FALSE(f->CopyPasteActive());
  EXPECT_FALSE(f->acnCopy->Execute());
  EXPECT_FALSE(f->acnPaste->Execute());
  // The form is already showing, so the actions must pick up the new sources without being opened
  // again. The second list stays empty.
  f->SetCopyPasteSources({f->dsChild}, {});
  ASSERT_TRUE(f->CopyPasteActive());
  bool dialogo = false;
  TModalFormHook hook = SetModalFormHook([&dialogo](TForm* F) {
    // The hook is called with whichever form is shown modally, so the cast picks out the copy
    // dialog. Cancelling it lets Execute return.
    if (auto* c = dynamic_cast<TfQXSCopyAndPaste*>(F)) {
      dialogo = true;
      c->btnCancelar->click();
    }
  });
  EXPECT_TRUE(f->acnCopy->Execute());
  SetModalFormHook(hook);
  EXPECT_TRUE(dialogo);
  EXPECT_FALSE(f->acnPaste->Execute());
  f->Release();
  qxforms::FlushDeletes();
}

// The search box stays on the row of the search button, beside the field list, however
// long the captions of the fields it searches and whatever buttons the bar carries.
TEST_P(EditForm, TheSearchBoxStaysOnTheRowOfTheSearchButton)
{
  TfdCliEdit* f = CreateForm<TfdCliEdit>(Main->Form);
  f->Query->AfterOpen = [](TDataSet* D) {
    D->FieldByName("NOME")->DisplayLabel = QStringLiteral("Consistir percentuais do default contábil");
  };
  f->ShowChild();
  // These two buttons are shown to crowd the bar, which together with the long caption is the
  // hardest case for the layout.
  f->btnView->show();
  f->btnCopiarRegistros->show();
  QCoreApplication::processEvents();
  ASSERT_EQ(f->eProcurarPor->count(), 2);
  // Tries the width the window opened with and then 560, to cover the layout after a resize.
  for (const int width : {f->MdiSubWindow()->width(), 560}) {
    SCOPED_TRACE(width);
    f->MdiSubWindow()->resize(width, f->MdiSubWindow()->height());
    QCoreApplication::processEvents();
    const QRect button = f->btnProcurar->geometry();
    const QRect box = f->eProcurar->geometry();
    // These two checks require the box and the button to overlap vertically, which means they
    // share a row without needing equal heights.
    EXPECT_LT(box.top(), button.bottom());
    EXPECT_GT(box.bottom(), button.top());
    EXPECT_GE(box.width(), f->eProcurar->fontMetrics().averageCharWidth() * 8);
    EXPECT_LE(box.right(), f->ToolbarLocate->contentsRect().right());
    EXPECT_GT(box.left(), f->eProcurarPor->geometry().left());
  }
  // the list still offers the whole caption
  EXPECT_GE(f->eProcurarPor->findText(QStringLiteral("Consistir percentuais do default contábil")), 0);
}

// The form opens at the width of what it shows, not of the buttons its set-up hides.
TEST_P(EditForm, TheFormOpensAtTheWidthOfWhatItShows)
{
  TfdCliEdit* f = Open();
  QCoreApplication::processEvents();
  ASSERT_TRUE(f->btnCopiarRegistros->isHidden());
  EXPECT_LE(f->width(), f->sizeHint().width());
}

// No button of the form's bars is a blank square: each shows what it does.
TEST_P(EditForm, EveryButtonOfTheBarsShowsACaption)
{
  TfdCliEdit* f = Open();
  // The set-up of the form hides buttons of this kind, and the loop below looks at visible ones
  // only, so they are shown first.
  for (QToolButton* b : {f->btnView, f->btnCopiarRegistros, f->btnCopy, f->btnPaste})
    b->show();
  QCoreApplication::processEvents();
  for (QWidget* bar : {f->ToolbarLocate, f->ToolbarAction})
    for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
      if (b->isVisible()) {
        EXPECT_TRUE(!b->text().isEmpty() || !b->icon().isNull()) << b->objectName().toStdString();
      }
}

TEST(EditFormText, ShortenedDefaultsKeepTheirFirstCharactersInQuotes)
{
  TStringField text;
  TIntegerField number;
  // A cut keeps four characters fewer than the limit: 20 leaves 16 and 5 leaves 1. Text fields get
  // quotes around the result and numbers do not.
  EXPECT_EQ(TfQXSEdit::ShortenDisplayText(&text, QString(25, 'a'), 20), '"' + QString(16, 'a') + "...\"");
  EXPECT_EQ(TfQXSEdit::ShortenDisplayText(&text, "curto", 20), "\"curto\"");
  EXPECT_EQ(TfQXSEdit::ShortenDisplayText(&number, "1234567", 5), "1...");
}

QX_INSTANTIATE_DB_TEST(EditForm);

}  // namespace

#include "EditFormTest.moc"
