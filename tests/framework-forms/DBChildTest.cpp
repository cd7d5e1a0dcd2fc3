/*
 * Tests a database child form against a real table, and two widgets of its tool bars with no
 * database. Each database test opens a form on a six-row table through a shared data module that
 * caches updates, drives it by dataset calls or scripted dialog answers, then reads the table back
 * with a separate query to tell what was written from what is only pending. Data module and forms
 * live in global pointers that the framework fills, so teardown must release the forms before the
 * main window and the database. The last two tests measure layout and size hints of plain widgets.
 */
#include "QXSCodeEdit.h"
#include "DbFixture.h"
#include "MdiFixture.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDBChild.h"
#include "QXSFormRegistry.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

// The rows of CLI as "code=name", read through a fresh statement.
QStringList Rows(TDatabase* Db)
{
  QStringList out;
  // Reads the table itself, not the form's dataset, so changes still waiting in a cache don't show
  // here. The ORDER BY lets callers take at(0) as the lowest code, for example "1=Nome 1".
  auto q = OpenSQLQueryDB(Db, "SELECT CODIGO, NOME FROM CLI ORDER BY CODIGO", {});
  for (; !q->Eof(); q->Next())
    out << q->FieldByName("CODIGO")->AsString() + "=" + q->FieldByName("NOME")->AsString();
  return out;
}

// A data module holding the query of CLI, written through cached updates.
class TdmCli : public TDataModule {
  Q_OBJECT
public:
  explicit TdmCli(QObject* Owner = nullptr) : TDataModule(Owner)
  {
    SetName("dmCli");
    // Made and Freed add up over the whole run and are not reset between tests. Only their
    // equality means something: it holds when no module is alive, whichever tests ran before.
    ++Made;
    Cli = new TQXSQuery(this);
    Cli->setObjectName("Cli");
    Cli->DatabaseName = QStringLiteral("QXTEST");
    Cli->RequestLive = true;
    // With cached updates a Post stops in the dataset's cache. The tests about pending changes,
    // abandoning and failed commits depend on that.
    Cli->SetCachedUpdates(true);
    Cli->SetSQLText("SELECT * FROM CLI ORDER BY CODIGO");
  }
  ~TdmCli() override { ++Freed; }
  TQXSQuery* Cli;
  static inline int Made = 0;
  static inline int Freed = 0;
};
// The shared instance, passed to AcquireDataModule and ReleaseDataModule by each form. It can be
// dereferenced only between those two calls.
TdmCli* dmCli = nullptr;

class TfdCliTest : public TfQXSDBChild {
  Q_OBJECT
public:
  explicit TfdCliTest(QWidget* Owner = nullptr) : TfQXSDBChild(Owner)
  {
    SetName("fdCliTest");
    SetCaption("Clientes");
  }

protected:
  // The base runs first, and the module must be acquired before its query is handed to dsChild,
  // since dmCli is null until some form has acquired it.
  void FormCreate() override
  {
    TfQXSDBChild::FormCreate();
    AcquireDataModule(dmCli);
    dsChild->SetDataSet(dmCli->Cli);
    SetMainDataSource(dsChild);
  }
  // Undoes FormCreate in reverse. Each acquire needs exactly this one release, or the module's
  // count of users stays up and Made no longer equals Freed.
  void FormDestroy() override
  {
    ReleaseDataModule(dmCli);
    TfQXSDBChild::FormDestroy();
  }
};
// Global slot that RegisterPair ties to the edit form; the paired form test expects GetLinkForm to
// return the form stored here.
TfdCliTest* fdCliTest = nullptr;

// Same dataset and module as the edit form; only the answer to IsListView differs, which makes it
// the list half of a pair.
class TfvCliTest : public TfdCliTest {
  Q_OBJECT
public:
  using TfdCliTest::TfdCliTest;
  bool IsListView() const override { return true; }
};
TfvCliTest* fvCliTest = nullptr;
using TfTestPlain = TfQXSChild;

class DBChild : public qxtest::DbTest {
protected:
  // NASC is left null in the six rows, so they read back as "1=Nome 1" to "6=Nome 6". Tests count
  // on these codes and names.
  void SetUp() override
  {
    DbTest::SetUp();
    Main = std::make_unique<qxforms::TMainWindow>();
    ExecSQLCommandDB(Db, "CREATE TABLE CLI (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), NASC DATE)", {});
    for (int i = 1; i <= 6; ++i)
      ExecSQLCommandDB(Db, "INSERT INTO CLI (CODIGO, NOME) VALUES (:C, :N)", {i, QStringLiteral("Nome %1").arg(i)});
  }
  // The order matters: forms go while the main window that hosts them still exists, and the base
  // closes down last because the forms' module has a query on its database.
  void TearDown() override
  {
    qxforms::ReleaseDataForms();
    Main.reset();
    DbTest::TearDown();
  }
  // Gives a shown form whose dataset stands on the first record. The pointer is not owned by the
  // caller and dangles once the form is closed and deleted.
  TfdCliTest* Open()
  {
    auto* f = CreateForm<TfdCliTest>(Main->Form);
    f->ShowChild();
    return f;
  }
  std::unique_ptr<qxforms::TMainWindow> Main;
};

TEST_P(DBChild, ClosingWithPendingUpdatesAsksToAbandonThem)
{
  // QPointer turns null when the form is destroyed, so the test can ask whether Close really
  // removed it; a raw pointer could not tell.
  QPointer<TfdCliTest> f = Open();
  TDataSet* ds = f->GetDataSet();
  ASSERT_TRUE(ds->Active());
  ds->Edit();
  ds->FieldByName("NOME")->SetAsString("Mudado");
  ds->Post();  // pending in the cache
  ASSERT_TRUE(f->HasPendingUpdates());
  {
    qxui::Script script;
    script.Answer(mrNo, "Abandona as alterações ?");
    f->Close();
    // Runs deletions that were put off, so a form still there after this was kept because of the
    // answer "no" and not because its deletion was waiting.
    qxforms::FlushDeletes();
  }
  ASSERT_FALSE(f.isNull());
  EXPECT_TRUE(f->HasPendingUpdates());
  {
    qxui::Script script;
    script.Answer(mrYes, "Abandona as alterações ?");
    f->Close();
    qxforms::FlushDeletes();
  }
  EXPECT_TRUE(f.isNull());
  // The edit had been posted to the cache only, so abandoning it leaves the stored name as it was.
  EXPECT_EQ(Rows(Db).at(0), "1=Nome 1");
  EXPECT_EQ(TdmCli::Made, TdmCli::Freed);  // the last user freed the module
}

TEST_P(DBChild, PostQuestionOnMovesFollowsTheAnswerAndConfirmUpdate)
{
  TfdCliTest* f = Open();
  TDataSet* ds = f->GetDataSet();
  // The rows run in order on the same record, each starting from what the one before stored: after
  // the second the table holds "A", and the third replaces it with "B" without a question.
  struct TCase {
    bool ConfirmUpdate;
    int Answer;  // mrNone: no question
    QString Expected;
  } cases[] = {{true, mrNo, "1=Nome 1"}, {true, mrYes, "1=A"}, {false, mrNone, "1=B"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected.toStdString());
    f->ChildCtrl->ConfirmUpdate = c.ConfirmUpdate;
    // Needed on each pass, because the MoveNext of the pass before left the dataset on record 2.
    ds->First();
    ds->Edit();
    // mid(2) drops the "1=" of the expected text, so "1=A" types "A".
    ds->FieldByName("NOME")->SetAsString(c.Expected.mid(2));
    {
      qxui::Script script;
      if (c.Answer != mrNone)
        script.Answer(c.Answer, "Confirma a alteração ?");
      f->MoveNext();
    }
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 2);  // the move went on
    EXPECT_EQ(Rows(Db).at(0), c.Expected);  // posted and committed, or not at all
    EXPECT_FALSE(f->HasPendingUpdates());
  }
}

TEST_P(DBChild, DeleteAsksAndRefusalLeavesTheRowsSelectedRowsGoLastToFirst)
{
  TfdCliTest* f = Open();
  TDataSet* ds = f->GetDataSet();
  {
    qxui::Script script;
    script.Answer(mrNo, "Confirma a exclusão ?");
    QX_GUARD(f->DeleteRecord());
  }
  EXPECT_EQ(Rows(Db).size(), 6);
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma a exclusão ?");
    // Still on record 1, as the refused delete did not move the dataset. Accepting removes that
    // record, and the list then starts at 2.
    f->DeleteRecord();
  }
  EXPECT_EQ(Rows(Db).first(), "2=Nome 2");

  QList<TBookmark> marks;
  QList<int> order;
  // Logs the code of each record about to go. The handler refers to a local list, so it is taken
  // off before the test ends.
  ds->BeforeDelete = [&](TDataSet* D) { order << D->FieldByName("CODIGO")->AsInteger(); };
  // Bookmarks are gathered in ascending order, 2 to 6. The log must read 6 to 2, which shows that
  // DeleteSelected walks the list backwards.
  for (ds->First(); !ds->Eof(); ds->Next())
    marks << ds->GetBookmark();
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma a exclusão do(s) registro(s) selecionado(s) ?");
    f->DeleteSelected(marks);
  }
  ds->BeforeDelete = nullptr;
  EXPECT_EQ(order, QList<int>({6, 5, 4, 3, 2}));
  EXPECT_TRUE(Rows(Db).isEmpty());
}

// A delete that fails takes back only itself: earlier changes of a client dataset stay.
TEST_P(DBChild, AFailedDeleteOfAClientDataSetUndoesOnlyTheDelete)
{
  TfdCliTest* f = Open();
  struct TCase {
    const char* Name;
    bool FailBefore;  // the delete fails before it is logged, else after
  } cases[] = {{"before", true}, {"after", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TClientDataSet mem;
    mem.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
    mem.FieldDefs()->Add(QStringLiteral("NAME"), ftString, 10);
    mem.CreateDataSet();
    for (int i = 1; i <= 3; ++i)
      mem.AppendRecord({i, QStringLiteral("n%1").arg(i)});
    // The three appended rows would count as changes themselves. Merging brings the count to 0, so
    // the single edit below makes it exactly 1.
    mem.MergeChangeLog();
    f->dsChild->SetDataSet(&mem);
    f->SetMainDataSource(f->dsChild);
    // No script stands ready here to answer a confirmation.
    f->ChildCtrl->ConfirmUpdate = false;
    mem.First();
    mem.Edit();
    mem.FieldByName("NAME")->SetAsString("Mudado");
    mem.Post();
    // Moves to record 2, so the delete that fails hits another record than the edited one, and the
    // two changes can be told apart.
    mem.Next();
    auto fail = [](TDataSet*) { throw Exception(QStringLiteral("recusado")); };
    if (c.FailBefore)
      mem.BeforeDelete = fail;
    else
      mem.AfterDelete = fail;
    EXPECT_THROW(f->DeleteRecord(), Exception);
    mem.BeforeDelete = nullptr;
    mem.AfterDelete = nullptr;
    // Three rows mean the delete was taken back; one change means the earlier edit is still
    // logged. Undoing everything would give 0, and a delete left in the log would give 2 rows.
    EXPECT_EQ(mem.RecordCount(), 3);
    EXPECT_EQ(mem.ChangeCount(), 1);
    mem.First();
    EXPECT_EQ(mem.FieldByName("NAME")->AsString(), "Mudado");
    // The form outlives this pass but mem does not, so the form must let go of it before it is
    // destroyed. The second call makes the form take up the now empty source.
    f->dsChild->SetDataSet(nullptr);
    f->SetMainDataSource(f->dsChild);
  }
}

TEST_P(DBChild, ACommitThatFailsWritesNothing)
{
  TfdCliTest* f = Open();
  TDataSet* ds = f->GetDataSet();
  // Keeps both posts in the cache, so that one Commit carries a valid update and an invalid insert
  // together.
  f->CommitOnPost = false;
  ds->First();
  ds->Edit();
  ds->FieldByName("NOME")->SetAsString("Primeiro");
  ds->Post();
  ds->Append();
  ds->FieldByName("CODIGO")->SetAsInteger(2);  // a key that exists
  ds->FieldByName("NOME")->SetAsString("Duplicado");
  ds->Post();
  EXPECT_THROW(f->Commit(), Exception);
  // The update of record 1 was valid by itself, yet it must not be stored when the insert beside
  // it breaks the primary key.
  EXPECT_EQ(Rows(Db).first(), "1=Nome 1");
  EXPECT_EQ(Rows(Db).size(), 6);
  // The cache survives the failure, so the user can correct the record or abandon it.
  EXPECT_TRUE(f->HasPendingUpdates());
}

// A client dataset whose apply fails reports the error once: through its reconcile handler
// when it has one (the commit then stops quietly), else as the database error; a plain
// client dataset's refusal is never taken for success.
TEST_P(DBChild, AFailedApplyOfAClientDataSetIsReportedOnce)
{
  TfdCliTest* f = Open();
  // Framework picks the derived client dataset over the plain one; Handler attaches a reconcile
  // handler. Only the case with a handler should end in EAbort.
  struct TCase {
    bool Framework, Handler;
  } cases[] = {{true, true}, {true, false}, {false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "framework " << c.Framework << " handler " << c.Handler);
    QObject owner;
    auto* query = new TQXSQuery(&owner);
    query->DatabaseName = Db->DatabaseName;
    query->SetSQLText("SELECT * FROM CLI ORDER BY CODIGO");
    auto* provider = new TQXSDataSetProvider(&owner);
    // The client refers to its provider by this name and not by pointer, so both must carry the
    // same text, and both get the same owner.
    provider->SetName("dspCli");
    provider->SetDataSet(query);
    TClientDataSet* client = c.Framework ? new TQXSClientDataSet(&owner) : new TClientDataSet(&owner);
    client->SetProviderName("dspCli");
    int reported = 0;
    if (c.Handler)
      client->OnReconcileError = [&](TClientDataSet*, EReconcileError&, TUpdateKind, TReconcileAction& Action) {
        ++reported;
        // raSkip leaves the refused record in the change log, which is why updates are still
        // pending after the commit.
        Action = raSkip;
      };
    client->Open();
    f->dsChild->SetDataSet(client);
    f->SetMainDataSource(f->dsChild);
    client->Append();
    client->FieldByName("CODIGO")->SetAsInteger(2);  // a key that exists
    client->FieldByName("NOME")->SetAsString("Duplicado");
    // The client takes the duplicate key here, as this Post stays in its own log; the database
    // refuses it only when Commit applies the log.
    client->Post();
    try {
      f->Commit();
      ADD_FAILURE() << "the commit went through";
    } catch (const EAbort&) {
      EXPECT_TRUE(c.Handler);
    } catch (const Exception& e) {
      EXPECT_FALSE(c.Handler);
      EXPECT_FALSE(e.Message().isEmpty());
    }
    EXPECT_EQ(reported, c.Handler ? 1 : 0);
    EXPECT_TRUE(f->HasPendingUpdates());
    EXPECT_EQ(Rows(Db).size(), 6);
    // Detach first, then delete from the user to the used: client, provider, query. Each leaves
    // its owner as it is deleted, so the owner has nothing left to free.
    f->dsChild->SetDataSet(nullptr);
    f->SetMainDataSource(f->dsChild);
    delete client;
    delete provider;
    delete query;
  }
}

// A detail nested in its master's dataset field has pending changes like a provider's.
TEST_P(DBChild, ANestedClientDataSetCountsAsModifiedAndPending)
{
  TfdCliTest* f = Open();
  TClientDataSet master, items;
  // Describes a field that holds a whole dataset: its child definitions are the detail's columns,
  // and PEDIDO in the detail is matched to ID in the master.
  TFieldDef itens;
  itens.Name = QStringLiteral("ITENS");
  itens.DataType = ftDataSet;
  TFieldDef pedido, produto;
  pedido.Name = QStringLiteral("PEDIDO");
  pedido.DataType = ftInteger;
  produto.Name = QStringLiteral("PRODUTO");
  produto.DataType = ftString;
  produto.Size = 20;
  itens.ChildDefs = {pedido, produto};
  itens.MasterFields = QStringLiteral("ID");
  itens.DetailFields = QStringLiteral("PEDIDO");
  master.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  master.FieldDefs()->Add(itens);
  // Tied to the master's field before the master is created; items gets no CreateDataSet of its
  // own.
  items.SetDataSetField(&master, QStringLiteral("ITENS"));
  master.CreateDataSet();
  master.AppendRecord({1});
  // Clears the log of the master's own insert, so that IsModified starts out false and the detail
  // row alone can turn it true.
  master.MergeChangeLog();
  f->dsChild->SetDataSet(&items);
  f->SetMainDataSource(f->dsChild);
  EXPECT_FALSE(f->IsModified());
  // PEDIDO 1 matches the master's current ID 1, so the row belongs to that master record.
  items.AppendRecord({1, QStringLiteral("Chapa")});
  EXPECT_GT(items.ChangeCount(), 0);
  EXPECT_TRUE(f->IsModified());
  EXPECT_TRUE(f->HasPendingUpdates());
  f->dsChild->SetDataSet(nullptr);
  f->SetMainDataSource(f->dsChild);
}

TEST_P(DBChild, RecordTextFollowsTheTitle)
{
  TfdCliTest* f = Open();
  // The handler supplies only the record part. The form puts it after its own caption, so "Nome 6"
  // becomes "Clientes: Nome 6"; a new record shows "<novo>" instead.
  f->ChildCtrl->OnChangeCaption = [](QObject* Sender, QString& Text) {
    Text = static_cast<TfQXSDBChild*>(Sender)->GetDataSet()->FieldByName("NOME")->AsString();
  };
  TDataSet* ds = f->GetDataSet();
  ds->Last();
  EXPECT_EQ(f->windowTitle(), "Clientes: Nome 6");
  ds->Insert();
  EXPECT_EQ(f->windowTitle(), "Clientes: <novo>");
  ds->Cancel();
  // Empties the table behind the dataset's back, so it has to be closed and opened again to see no
  // records. Without a record the title is the bare caption.
  ExecSQLCommandDB(Db, "DELETE FROM CLI", {});
  ds->Close();
  ds->Open();
  EXPECT_EQ(f->windowTitle(), "Clientes");
}

TEST_P(DBChild, SearchBarPicksTheOrderFieldAndConvertsBeforeLocating)
{
  TfdCliTest* f = Open();
  TDataSet* ds = f->GetDataSet();
  for (int i = 0; i < ds->FieldCount(); ++i)
    f->AddSearchField(ds->Fields(i));
  ds->FieldByName("NOME")->DisplayLabel = "Nome (completo)";
  // The list is filled a second time because the items added before still carry the old label.
  f->eProcurarPor->clear();
  for (int i = 0; i < ds->FieldCount(); ++i)
    f->AddSearchField(ds->Fields(i));
  EXPECT_EQ(f->eProcurarPor->itemText(2), "Nome");  // cut before the blank ahead of "("

  // The last field of the order list wins, read without its table prefix and DESC. A number is a
  // column position counted from 1, so "2" gives NOME.
  EXPECT_EQ(TfQXSDBChild::LastOrderField(ds, "CODCOLIGADA;T.CODIGO DESC"), ds->FieldByName("CODIGO"));
  EXPECT_EQ(TfQXSDBChild::LastOrderField(ds, "2"), ds->FieldByName("NOME"));
  f->RefreshSearchBar();
  EXPECT_EQ(f->GetSearchField(), ds->FieldByName("CODIGO"));  // the query's ORDER BY

  f->eProcurarPor->setCurrentIndex(f->eProcurarPor->findText("Nome"));
  // Lower case on purpose: the search must find "Nome 4" regardless of case.
  f->eProcurar->setText("nome 4");
  f->btnProcurarClick();
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 4);
  {
    qxui::Script script;
    script.Answer(mrOk, "Nenhum registro foi encontrado.");
    f->eProcurar->setText("xyz");
    f->btnProcurarClick();
  }
  // a field with a code mask: the search box types under it and keeps the text on leaving
  f->SearchMasks["CODIGO"] = "#.##";
  f->eProcurarPor->setCurrentIndex(f->eProcurarPor->findText("CODIGO"));
  f->eProcurar->clear();
  for (const char* key : {"1", "2"}) {
    // Builds the key code from the digit: '2' - '1' is 1, and Key_1 + 1 is Key_2. Under the mask
    // "#.##" the two keys give "1.2".
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1 + (key[0] - '1'), Qt::NoModifier, QString::fromLatin1(key));
    QApplication::sendEvent(f->eProcurar, &press);
  }
  EXPECT_EQ(f->eProcurar->text(), "1.2");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(f->eProcurar, &out);
  EXPECT_EQ(f->eProcurar->text(), "1.2");
  f->eProcurarPor->setCurrentIndex(f->eProcurarPor->findText("Nome"));
  EXPECT_TRUE(f->eProcurar->GetMascara().isEmpty());

  f->eProcurarPor->setCurrentIndex(f->eProcurarPor->findText("NASC"));
  f->eProcurar->setText("31/02/2024");
  bool located = false;
  // Any move of the dataset would set the flag. 31 February cannot be converted, and the error
  // must come before the search touches the position.
  ds->AfterScroll = [&](TDataSet*) { located = true; };
  EXPECT_THROW(f->btnProcurarClick(), EConvertError);
  ds->AfterScroll = nullptr;
  EXPECT_FALSE(located);
}

// The search bar's list: each caption once, in the locale's order whatever the order they
// come in, each placed by a few readings of the list however long it is.
TEST_P(DBChild, SearchBarListsEachCaptionOnceInTheLocalesOrderReadingFewItems)
{
  // Counts how often a caption is read. The counter is mutable because data() is const.
  struct TModeloContado : QStandardItemModel {
    mutable int Lidos = 0;
    QVariant data(const QModelIndex& I, int Papel) const override
    {
      if (Papel == Qt::DisplayRole)
        ++Lidos;
      return QStandardItemModel::data(I, Papel);
    }
  };
  TfdCliTest* f = Open();
  TField* campo = f->GetDataSet()->FieldByName("NOME");
  auto* modelo = new TModeloContado;
  modelo->setParent(f->eProcurarPor);
  f->eProcurarPor->setModel(modelo);
  // Mixes repeats, case pairs, accents and a bracketed caption. Of the 16, Nome, Número and Área
  // come twice, so 13 remain; "Data" and "data" both stay.
  const QStringList rotulos{"Número", "numero", "Nome", "Ônibus", "Data", "data", "Área", "Zona",
                            "ação",   "Acao",   "Nome", "Número", "Área", "Obs.", "zona", "Abc (x)"};
  for (const QString& r : rotulos)
    f->AddSearchField(campo, r);
  QStringList esperados;
  for (QString r : rotulos) {
    // Cuts as the form does: in "Abc (x)" the bracket is at 4, so the first 3 characters, "Abc",
    // remain. qMax covers a bracket at the very start, since left() with a negative length returns
    // the whole text.
    if (const qsizetype p = r.indexOf(u'('); p >= 0)
      r = r.left(qMax(0, p - 1));
    if (!esperados.contains(r))
      esperados << r;
  }
  std::sort(esperados.begin(), esperados.end(),
            [](const QString& A, const QString& B) { return QString::localeAwareCompare(A, B) < 0; });
  QStringList lista;
  for (int i = 0; i < f->eProcurarPor->count(); ++i)
    lista << f->eProcurarPor->itemText(i);
  EXPECT_EQ(lista, esperados);

  // captions that each go last: read by halves, not item by item
  f->eProcurarPor->clear();
  modelo->Lidos = 0;
  const int n = 64;
  // Two digits with a leading zero make the sorted order equal to the order of adding, so each
  // caption belongs at the end.
  for (int i = 0; i < n; ++i)
    f->AddSearchField(campo, QStringLiteral("Campo %1").arg(i, 2, 10, QLatin1Char('0')));
  EXPECT_EQ(f->eProcurarPor->count(), n);
  EXPECT_EQ(f->eProcurarPor->itemText(n - 1), "Campo 63");
  // The limit is 64 * 9 = 576 readings. Comparing with every earlier item would take 0 + 1 + ... +
  // 63 = 2016, while halving 64 items needs about 6 or 7 steps a caption.
  EXPECT_LT(modelo->Lidos, n * 9);
  // one already listed is found without reading them all
  modelo->Lidos = 0;
  f->AddSearchField(campo, "Campo 00");
  EXPECT_EQ(f->eProcurarPor->count(), n);
  EXPECT_LT(modelo->Lidos, 9);
}

TEST_P(DBChild, PairedFormIsSharedAndMustBeADataChild)
{
  TFormRegistry& registry = *FormRegistry;
  const int before = registry.Count();
  registry.RegisterPair(fvCliTest, fdCliTest);
  auto* view = CreateForm<TfvCliTest>(Main->Form);
  view->ShowChild();
  EXPECT_TRUE(view->HasLinkForm());
  TfQXSDBChild* edit = view->GetLinkForm();
  EXPECT_EQ(edit, fdCliTest);
  EXPECT_EQ(edit->GetDataSet(), view->GetDataSet());  // one module for both
  // Tag shows the module's two users, the list form and the edit form.
  EXPECT_EQ(dmCli->Tag, 2);
  EXPECT_EQ(view->GetLinkForm(), edit);  // the open one is taken again

  // a pair whose edit class is not a data child
  TfTestPlain* plain = nullptr;
  // The handler overrides the registered pair for this form. It offers a class that is no data
  // child, which must raise a real error and not a silent EAbort.
  view->ChildCtrl->OnLinkForm = [&](QObject*, TFormReference& R, TFormClass& C) {
    R = TFormReference(plain);
    C = FormClassOf<TfQXSChild>();
  };
  try {
    view->GetLinkForm();
    ADD_FAILURE();
  } catch (const EAbort&) {
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Form deve ser DESCENDENTE de TfQXDBChild");
  }
  // Leaving both arguments untouched means there is no pair, even though one is registered:
  // HasLinkForm is false and asking for the form stops with EAbort.
  view->ChildCtrl->OnLinkForm = [](QObject*, TFormReference&, TFormClass&) {};
  EXPECT_FALSE(view->HasLinkForm());
  EXPECT_THROW(view->GetLinkForm(), EAbort);
  (void)before;
}

// The TEST_P bodies above run only with the parameters supplied here.
QX_INSTANTIATE_DB_TEST(DBChild);

}  // namespace

#include "DBChildTest.moc"

namespace {

// A data form's tool bar narrower than its buttons puts them on more rows: none is cut
// off, none covers another, and the bar does not make its form wider; with room the
// buttons stand in one row, those after a stretch at the right end.
TEST(WrapBar, ButtonsWrapInsteadOfWideningTheForm)
{
  // Widgets need an application object, and a plain TEST has no fixture to provide one.
  qxui::App();
  QWidget form;
  auto* col = new QVBoxLayout(&form);
  auto* bar = new QWidget(&form);
  auto* l = new TWrapBarLayout(bar);
  QList<QToolButton*> buttons;
  for (const char* t :
       {"Novo", "Abrir Cubo", "Excluir", "Associar variáveis do cubo a usuários", "Configurar Colunas"}) {
    buttons << new QToolButton(bar);
    buttons.last()->setText(QString::fromUtf8(t));
    l->addWidget(buttons.last());
  }
  l->addStretch(1);
  buttons << new QToolButton(bar);
  buttons.last()->setText(QStringLiteral("Imprimir relatório simplificado"));
  l->addWidget(buttons.last());
  col->addWidget(bar);
  col->addStretch(1);
  int widest = 0;
  for (QToolButton* b : buttons)
    widest = qMax(widest, b->sizeHint().width());
  // The minimum width may depend on the widest single button, with 40 pixels to spare, but not on
  // the sum of the buttons.
  EXPECT_LE(form.minimumSizeHint().width(), widest + 40);

  const int row = buttons.first()->sizeHint().height();
  for (int width : {widest + 30, 2000}) {
    form.resize(width, 400);
    form.show();
    // Lets the resize and the layout take effect; the geometries read below would otherwise be
    // stale.
    QCoreApplication::processEvents();
    QRect all;
    for (QToolButton* b : buttons) {
      EXPECT_TRUE(bar->rect().contains(b->geometry())) << width << ' ' << b->text().toStdString();
      for (QToolButton* o : buttons)
        EXPECT_TRUE(o == b || !o->geometry().intersects(b->geometry())) << width;
      all |= b->geometry();
    }
    // The union of all buttons tells the number of rows: under two button heights is a single row,
    // and the narrow bar must reach at least three.
    if (width == 2000) {
      EXPECT_LT(all.height(), 2 * row);
      EXPECT_EQ(buttons.last()->geometry().right(), l->contentsRect().right());
    } else {
      EXPECT_GE(all.height(), 3 * row);
    }
  }
}

// The search bar's field list takes the size of a list as wide as twelve letters and an
// icon, whatever its captions, icons, font or placeholder; its drop-down list, made when it
// first opens, shows every caption.
TEST(SearchBar, TheFieldListKeepsItsWidthAndMakesItsListWhenItOpens)
{
  qxui::App();
  TfQXSDBChild form;
  QComboBox* lista = form.eProcurarPor;
  // A reference box with the standard policy that the form's list is compared with. It shares the
  // tool bar as parent, so both inherit the same font and style.
  QComboBox modelo(form.ToolbarLocate);
  modelo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  modelo.setMinimumContentsLength(12);
  // Compares both size hints after each change. Every change is therefore made to both boxes, or
  // the comparison would mean nothing.
  const auto igual = [&](const char* Caso) {
    SCOPED_TRACE(Caso);
    EXPECT_EQ(lista->sizeHint(), modelo.sizeHint());
    EXPECT_EQ(lista->minimumSizeHint(), modelo.minimumSizeHint());
  };
  igual("vazia");
  // Opening the form must not build the drop-down view yet; it appears only with showPopup below.
  EXPECT_EQ(lista->findChild<QAbstractItemView*>(), nullptr);
  for (QComboBox* c : {lista, &modelo}) {
    c->addItem(QStringLiteral("Código"));
    c->addItem(QStringLiteral("Nome fantasia do cliente ou fornecedor do movimento"));
  }
  igual("legendas longas");
  for (QComboBox* c : {lista, &modelo})
    c->addItem(QApplication::style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Com ícone"));
  igual("com ícone");
  QFont grande = lista->font();
  grande.setPointSize(grande.pointSize() + 6);
  for (QComboBox* c : {lista, &modelo})
    c->setFont(grande);
  igual("fonte maior");
  for (QComboBox* c : {lista, &modelo}) {
    c->setIconSize(QSize(40, 40));
    c->setPlaceholderText(QStringLiteral("Escolha o campo pelo qual procurar os registros"));
    // The hints must also follow a later change of the minimum length, to 3 and then to 0, and not
    // stay fixed at twelve letters.
    c->setMinimumContentsLength(3);
  }
  igual("ícone grande, texto de espera");
  for (QComboBox* c : {lista, &modelo})
    c->setMinimumContentsLength(0);
  igual("sem comprimento mínimo");

  form.resize(600, 300);
  form.show();
  lista->showPopup();
  QAbstractItemView* itens = lista->view();
  ASSERT_NE(itens, nullptr);
  EXPECT_TRUE(itens->isVisible());
  EXPECT_EQ(itens->model()->rowCount(), 3);
  // The long caption is whole in the opened list, although the closed box is far narrower.
  EXPECT_EQ(itens->model()->index(1, 0).data().toString(),
            QStringLiteral("Nome fantasia do cliente ou fornecedor do movimento"));
  lista->hidePopup();
  igual("depois de aberta");
  // drawn as the list with that policy is
  modelo.setCurrentIndex(lista->currentIndex());
  // Same current item and same size first, since the two images are compared pixel by pixel.
  modelo.resize(lista->size());
  EXPECT_EQ(lista->grab().toImage(), modelo.grab().toImage());
  std::unique_ptr<QStyle> outro(QStyleFactory::create(QStringLiteral("Windows")));
  ASSERT_NE(outro, nullptr);
  for (QComboBox* c : {lista, &modelo})
    c->setStyle(outro.get());
  igual("outro estilo");
  // setStyle does not take ownership, and outro is destroyed before the boxes because it was
  // declared after them. Both must go back to the application's style while it still exists.
  for (QComboBox* c : {lista, &modelo})
    c->setStyle(nullptr);
}

}  // namespace
