/*
 * Exceptions of several kinds are handed to ShowErrorForm, and the tests check which message,
 * details and reasons the user gets to see. ShowInWindow does this without a user: a hook on modal
 * forms copies the window's contents into a Shown and closes it. Errors that go to a plain message
 * box instead are answered by a script, whose expected text must be set before the call. The last
 * tests provoke real errors in a database, so that the texts of a live server take the same path.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "UiScript.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

// What the error window showed; the window is closed as soon as it is on screen.
struct Shown {
  // Stays 0 when the error went to a message box and the window was never opened.
  int Count = 0;
  QString Caption, Message, Details, Reasons;
  // True when the reasons tab is both visible and the one in front.
  bool ReasonsPage = false;
};

Shown ShowInWindow(const Exception& E)
{
  qxui::App();
  Shown s;
  // The hook writes into the local s, so it must be taken out again before this function returns.
  TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    auto* w = qobject_cast<TfQXSError*>(F);
    ASSERT_NE(w, nullptr);
    ++s.Count;
    s.Caption = w->Caption();
    s.Message = w->vMessage->text();
    s.Details = w->vDetails->toPlainText();
    s.Reasons = w->vMotivos->toPlainText();
    s.ReasonsPage = w->pgDetalhes->isTabVisible(0) && w->pgDetalhes->currentWidget() == w->tbsMotivos;
    // Gives the modal form its result, so that ShowErrorForm can return.
    F->SetModalResult(mrOk);
  });
  ShowErrorForm(E);
  SetModalFormHook(previous);
  return s;
}

// The reason constants may break lines with carriage returns, whereas the text read back from the
// edit control has newlines. Expected texts go through here first.
QString Memo(const QString& Text) { return QString(Text).replace(u'\r', u'\n'); }

TEST(ErrorForm, EngineCodesChooseTheMessage)
{
  struct Case {
    int Code;
    const char* Message;
  } cases[] = {
      {8708, "Este registro foi excluído ou alterado por outro usuário."},
      {9729, "Chave duplicada."},
      {9733, "Tentativa de violação de chave estrangeira."},
      {9734, "Exclusão inválida, código já em uso."},
      {10241, "Este registro está sendo alterado por outro usuário."},
      {10247, "Este registro já está sendo alterado pelo usuário corrente."},
      {10255, "Este registro foi alterado por outro usuário."},
      {10259, "Este registro foi alterado por outro usuário."},
      {11265, "Falha na inicialização de rede."},
      {11270, "Não foi possível inicializar o funcionamento em rede."},
      {11272, "Não foi possível inicializar o funcionamento em rede."},
      {13059, "Erro de banco de dados."},
  };
  qxui::Script script;
  Application->SetTitle(QStringLiteral("Quarrodex EC"));
  for (const Case& c : cases) {
    // The exception's own two-line text must not show up in the details. They have one line per
    // entry of the error list, with line breaks inside an entry removed, so "servidor\ndisse"
    // becomes "servidordisse".
    const Shown s = ShowInWindow(
        EDBEngineError(c.Code, QStringLiteral("linha 1\nlinha 2"),
                       {{c.Code, 0, {}, QStringLiteral("servidor\ndisse")}, {0, 0, {}, QStringLiteral("SELECT 1")}}));
    EXPECT_EQ(s.Count, 1);
    EXPECT_EQ(s.Message, QString::fromUtf8(c.Message)) << c.Code;
    EXPECT_EQ(s.Details, QStringLiteral("servidordisse\nSELECT 1"));
    // The caption is the application's title, whatever the error.
    EXPECT_EQ(s.Caption, QStringLiteral("Quarrodex EC"));
  }
}

// The window is left with its OK button, which is the default one.
TEST(ErrorForm, OkButtonClosesTheWindow)
{
  qxui::Script script;
  int resultado = mrNone;
  bool visivel = false, padrao = false;
  TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    auto* w = qobject_cast<TfQXSError*>(F);
    ASSERT_NE(w, nullptr);
    visivel = w->btnOK->isVisibleTo(w) && w->btnOK->isEnabled();
    padrao = w->btnOK->isDefault();
    w->btnOK->click();
    // Read straight after the click, before the fallback below can set a result of its own.
    resultado = F->ModalResult();
    // If the button did nothing, this still closes the window, and the test fails on the result
    // instead of hanging.
    if (resultado == mrNone)
      F->SetModalResult(mrCancel);
  });
  ShowErrorForm(
      EDBEngineError(DbiErr::KeyViol, QStringLiteral("chave"), {{DbiErr::KeyViol, 0, {}, QStringLiteral("x")}}));
  SetModalFormHook(previous);
  EXPECT_TRUE(visivel);
  EXPECT_TRUE(padrao);
  EXPECT_EQ(resultado, mrOk);
}

TEST(ErrorForm, ForeignKeyReasonFollowsTheStatement)
{
  qxui::Script script;
  struct Case {
    const char* Statement;
    // A pointer, so that nullptr can say that no reasons are expected.
    const QString* Reason;
  } cases[] = {
      {"DELETE FROM PAI WHERE ID = 1", &SDeleteReason},
      {"INSERT INTO FILHO (ID) VALUES (1)", &SInsertUpdateReason},
      {"UPDATE FILHO SET IDPAI = 2", &SInsertUpdateReason},
      {"SELECT 1", nullptr},
  };
  for (const Case& c : cases) {
    // The engine code is the same in all four cases; the reason depends on the SQL statement in
    // the second entry of the error list. A SELECT gives no reason, and the reasons tab must then
    // not be in front.
    const Shown s = ShowInWindow(EDBEngineError(DbiErr::ForeignKey, QStringLiteral("fk"),
                                                {{DbiErr::ForeignKey, 0, {}, QStringLiteral("fk")},
                                                 {0, 0, {}, QString::fromUtf8(c.Statement)}}));
    EXPECT_EQ(s.Reasons, c.Reason ? Memo(*c.Reason) : QString()) << c.Statement;
    EXPECT_EQ(s.ReasonsPage, c.Reason != nullptr) << c.Statement;
  }
}

TEST(ErrorForm, OracleConnectionErrorsWarnFirst)
{
  qxui::Script script;
  // A lost connection first brings up a message box, and the error window follows once it is
  // answered. Both must appear exactly once.
  script.Answer(mrOk, QStringLiteral("Aconteceu um erro ao tentar acessar o banco de dados."));
  const Shown s = ShowInWindow(EDBEngineError(DbiErr::GeneralSQL, QStringLiteral("ORA-03113: end-of-file on channel")));
  ASSERT_EQ(script.Shown().size(), 1);
  EXPECT_EQ(script.Shown()[0].Type, mtError);
  EXPECT_EQ(s.Count, 1);
  EXPECT_EQ(s.Message, QStringLiteral("Erro de banco de dados."));
}

TEST(ErrorForm, ProviderErrorsByTheirText)
{
  struct Case {
    const char* Text;
    const char* Message;  // nullptr: the standard display
    const QString* Reason;
  } cases[] = {
      {"Violation of PRIMARY KEY constraint 'PK_X'. Cannot insert duplicate key.", "Chave duplicada.",
       &SDuplicateKeyReason},
      {"ORA-00001: unique constraint violated; The DELETE statement conflicted", "Chave duplicada.",
       &SDuplicateKeyReason},
      {"The DELETE statement conflicted with the REFERENCE constraint", "Tentativa de violação de chave estrangeira.",
       &SDeleteReason},
      {"ORA-02292: integrity constraint violated - child record found", "Tentativa de violação de chave estrangeira.",
       &SDeleteReason},
      {"The INSERT statement conflicted with the FOREIGN KEY constraint", "Tentativa de violação de chave estrangeira.",
       &SInsertUpdateReason},
      {"ORA-02291: integrity constraint violated - parent key not found", "Tentativa de violação de chave estrangeira.",
       &SInsertUpdateReason},
      {"Timeout expired", nullptr, nullptr},
  };
  qxui::Script script;
  for (const Case& c : cases) {
    // The second line shows that a text is recognised by a part of it, and that the details are
    // put on one line by dropping the break.
    const QString text = QString::fromUtf8(c.Text) + QStringLiteral("\nsegunda linha");
    // A text that is not recognised goes to the message box, so the answer has to be ready before
    // the error is shown.
    if (!c.Message)
      script.Answer(mrOk, QStringLiteral("Timeout expired"));
    const Shown s = ShowInWindow(EOleException(text));
    if (!c.Message) {
      EXPECT_EQ(s.Count, 0);
      continue;
    }
    EXPECT_EQ(s.Message, QString::fromUtf8(c.Message)) << c.Text;
    EXPECT_EQ(s.Reasons, Memo(*c.Reason)) << c.Text;
    EXPECT_EQ(s.Details, QString(text).remove(u'\n'));
  }
}

TEST(ErrorForm, OwnErrorsAndOtherExceptions)
{
  qxui::Script script;
  // An EQXSError brings its own message, details and reasons, which are shown as given except that
  // a carriage return in the details becomes a line break.
  Shown s = ShowInWindow(EQXSError(QStringLiteral("Falhou"), QStringLiteral("d1\rd2"), QStringLiteral("porque sim")));
  EXPECT_EQ(s.Message, QStringLiteral("Falhou"));
  EXPECT_EQ(s.Details, QStringLiteral("d1\nd2"));
  EXPECT_EQ(s.Reasons, QStringLiteral("porque sim"));
  EXPECT_TRUE(s.ReasonsPage);
  script.Answer(mrOk, QStringLiteral("Valor inválido"));
  // An exception of a kind the window does not handle goes to an error message box, and Count
  // stays 0.
  s = ShowInWindow(EConvertError(QStringLiteral("Valor inválido")));
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(script.Shown().last().Type, mtError);
}

TEST(ErrorForm, BDEErrorCodeGivesCodeAndMessage)
{
  QString msg;
  // An engine error gives its own code and other exceptions give -1; the message comes back
  // through the second argument in both cases.
  EXPECT_EQ(BDEErrorCode(EDBEngineError(DbiErr::KeyViol, QStringLiteral("chave repetida")), msg), 9729);
  EXPECT_EQ(msg, QStringLiteral("chave repetida"));
  EXPECT_EQ(BDEErrorCode(Exception(QStringLiteral("outra coisa")), msg), -1);
  EXPECT_EQ(msg, QStringLiteral("outra coisa"));
  const QString longText(300, u'x');
  BDEErrorCode(Exception(longText), msg);
  // Messages are cut to 255 characters unless the caller passes another limit, such as the 40
  // below.
  EXPECT_EQ(msg.size(), 255);
  BDEErrorCode(EDBEngineError(DbiErr::ForeignKey, longText), msg, 40);
  EXPECT_EQ(msg, longText.left(40));
  EXPECT_EQ(BDEErrorCode(std::runtime_error("x"), msg), -1);
}

// Real refusals of both servers reach the window with their texts.
class ErrorFormDb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxtest::DbTest::SetUp();
    // The order matters because of the foreign key: PAI and its rows must exist before FILHO
    // refers to them. Row 1 has a child and cannot be deleted, while row 2 has none.
    for (const char* ddl :
         {"CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10))",
          "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, "
          "IDPAI INTEGER NOT NULL REFERENCES PAI (ID))",
          "INSERT INTO PAI (ID, NOME) VALUES (1, 'um')", "INSERT INTO PAI (ID, NOME) VALUES (2, 'dois')",
          "INSERT INTO FILHO (ID, IDPAI) VALUES (1, 1)"})
      Db->Execute(QString::fromUtf8(ddl), {});
  }

  // Runs Work, which must fail with an engine error, and shows that error in the window. If
  // nothing is raised the test is marked as failed and an empty Shown comes back; an exception of
  // another type passes through to the test.
  Shown Provoke(const std::function<void()>& Work)
  {
    try {
      Work();
    } catch (const EDBEngineError& e) {
      return ShowInWindow(e);
    }
    ADD_FAILURE() << "o servidor não recusou";
    return {};
  }
};

TEST_P(ErrorFormDb, ServerRefusalsShowMessageDetailsAndReasons)
{
  qxui::Script script;
  struct Case {
    const char* Sql;
    const char* Message;
    const QString* Reason;
  } cases[] = {
      {"INSERT INTO PAI (ID, NOME) VALUES (1, 'outro')", "Chave duplicada.", &SDuplicateKeyReason},
      {"INSERT INTO FILHO (ID, IDPAI) VALUES (2, 99)", "Tentativa de violação de chave estrangeira.",
       &SInsertUpdateReason},
      {"DELETE FROM PAI WHERE ID = 1", "Tentativa de violação de chave estrangeira.", &SDeleteReason},
  };
  // The server refuses all three statements, so the rows stay as SetUp left them and the cases do
  // not affect one another.
  for (const Case& c : cases) {
    const Shown s = Provoke([&] { ExecSQLCommandDB(Db, QString::fromUtf8(c.Sql), {}); });
    EXPECT_EQ(s.Count, 1) << c.Sql;
    EXPECT_EQ(s.Message, QString::fromUtf8(c.Message)) << c.Sql;
    EXPECT_EQ(s.Reasons, Memo(*c.Reason)) << c.Sql;
    EXPECT_TRUE(s.ReasonsPage);
    const QStringList lines = s.Details.split(u'\n');
    ASSERT_GE(lines.size(), 2) << s.Details.toStdString();
    // The details end with the statement that was sent, after at least one line from the server.
    EXPECT_EQ(lines.last(), QString::fromUtf8(c.Sql)) << s.Details.toStdString();
    EXPECT_FALSE(lines.first().isEmpty());
  }
}

TEST_P(ErrorFormDb, RecordChangedByAnotherUser)
{
  qxui::Script script;
  auto other = NewConnection(QStringLiteral("OUTRO"));
  // a live post whose row another connection deleted
  auto q = OpenSQLQueryDB(Db, "SELECT ID, NOME FROM PAI WHERE ID = 2", {}, true);
  other->Execute(QStringLiteral("DELETE FROM PAI WHERE ID = 2"), {});
  q->Edit();
  q->FieldByName("NOME")->SetAsString("novo");
  Shown s = Provoke([&] { q->Post(); });
  EXPECT_EQ(s.Message, QStringLiteral("Este registro foi alterado por outro usuário."));
  EXPECT_TRUE(s.Reasons.isEmpty());
  EXPECT_FALSE(s.ReasonsPage);
  // The refused post leaves the edit unfinished; this drops it before the query goes away.
  q->Cancel();

  // cached updates whose row another connection changed the key of
  auto c = OpenSQLQueryDB(Db, "SELECT ID, NOME FROM PAI WHERE ID = 1", {}, true);
  // The query comes back open, so it is closed to switch cached updates on and then opened again
  // to read the row.
  c->Close();
  c->SetCachedUpdates(true);
  c->Open();
  other->Execute(QStringLiteral("UPDATE FILHO SET IDPAI = 1"), {});
  other->Execute(QStringLiteral("INSERT INTO PAI (ID, NOME) VALUES (3, 'tres')"), {});
  // The child is moved to the new parent 3, because the foreign key would otherwise refuse the
  // delete of row 1 that follows.
  other->Execute(QStringLiteral("UPDATE FILHO SET IDPAI = 3"), {});
  other->Execute(QStringLiteral("DELETE FROM PAI WHERE ID = 1"), {});
  c->Edit();
  c->FieldByName("NOME")->SetAsString("mudou");
  // With cached updates this post stays in memory and succeeds, even though the row is gone. The
  // refusal comes when ApplyUpdates sends the change.
  c->Post();
  s = Provoke([&] { Db->ApplyUpdates({c.get()}); });
  EXPECT_EQ(s.Message, QStringLiteral("Este registro foi alterado por outro usuário."));
  // A failed apply must keep the change pending, so that the user's edit is not lost.
  EXPECT_TRUE(c->UpdatesPending());
}

QX_INSTANTIATE_DB_TEST(ErrorFormDb);

}  // namespace
