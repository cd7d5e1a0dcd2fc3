#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSMidas.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "QXTable.h"
#include "db/TDataSource.h"
#include "ui/Forms.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Keys typed one after the other at the end of the text (a key starting with "@n"
// puts the caret at n first); the text as the keys leave it.
QString TypeCode(const QString& Mask, QString Text, const QStringList& Keys, int* Errors = nullptr)
{
  int caret = int(Text.size());
  for (const QString& key : Keys) {
    QString k = key;
    if (k.startsWith(u'@')) {
      caret = k.mid(1, 1).toInt();
      k = k.mid(2);
    }
    TCodeMaskKey m;
    m.Text = Text;
    m.Start = m.End = caret;
    m.Key = k.at(0);
    CodeMaskKeyPress(m, Mask, true);
    if (m.Error && Errors)
      ++*Errors;
    Text = m.Text;
    caret = m.Start;
    if (!m.Consumed) {
      Text.insert(caret, m.Key);
      ++caret;
    }
  }
  return Text;
}

TEST(CodeMask, KeysFollowTheMaskLevelByLevel)
{
  struct Case {
    const char* mask;
    const char* start;
    QStringList keys;
    const char* text;
    int errors;
  };
  const Case cases[] = {
      {"##.##", "", {"1", "."}, "01.", 0},
      {"##.##", "", {"1", "2", "3"}, "12.3", 0},
      {"##.##", "", {"1", ".", "."}, "01.", 1},  // a separator after a separator
      {"##.##", "12.34", {"@2."}, "12.34", 0},  // over the separator that is there
      {"##.##", "12.34", {"@15"}, "12.34", 1},  // a full code does not grow in the middle
      {"##.##", "", {"a"}, "", 1},  // a letter under "#"
      {"AA.##", "", {"a", "b", "1"}, "AB.1", 0},  // upper-cased under "A"
      {"LL", "", {"x", "9"}, "X", 1},
      {"#####-###", "", {"2", "9", "1", "0", "0", "1", "2", "3"}, "29100-123", 0},
      {"##.##", "12.34", {"."}, "12.34", 0},  // a separator at full length (edit)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.keys.join(",").toStdString());
    int errors = 0;
    EXPECT_EQ(TypeCode(c.mask, c.start, c.keys, &errors), c.text);
    EXPECT_EQ(errors, c.errors);
  }

  struct Leave {
    const char* mask;
    const char* text;
    bool incompleto;
    const char* completed;
  };
  const Leave leaves[] = {{"###", "5", false, "005"},        {"###", "5", true, "5"},
                          {"##.##", "01.", false, "01"},     {"##.##", "1", false, "01"},
                          {"##.##", "01.2", false, "01.02"}, {"##.##.###", "01.02", false, "01.02"}};
  for (const Leave& l : leaves)
    EXPECT_EQ(CompleteCodeText(l.text, l.mask, l.incompleto), l.completed) << l.mask << " " << l.text;
}

void Key(QWidget* W, int K, const QString& Text = QString())
{
  QKeyEvent press(QEvent::KeyPress, K, Qt::NoModifier, Text);
  QCoreApplication::sendEvent(W, &press);
  QKeyEvent release(QEvent::KeyRelease, K, Qt::NoModifier, Text);
  QCoreApplication::sendEvent(W, &release);
}

void Type(QWidget* W, const QString& Text)
{
  for (QChar c : Text)
    Key(W, 0, QString(c));
}

// Departments with codes under the mask "##.##".
class CodeEdit : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    for (const auto& f : SchemaFiles())
      if (f.first == QLatin1String("00-platform.sql"))
        RunSchema(*Db, {f});
    ExecSQLCommandDB(Db, "CREATE TABLE GDEPTO (CODDEPTO VARCHAR(10) NOT NULL PRIMARY KEY, NOME VARCHAR(40))", {});
    for (const char* c : {"01", "01.01", "02"})
      ExecSQLCommandDB(Db, "INSERT INTO GDEPTO (CODDEPTO, NOME) VALUES (:C, :N)", {c, QString("Depto ") + c});
    Rec = CreateSQLQueryDB(Db, "SELECT CODDEPTO, NOME FROM GDEPTO WHERE CODDEPTO = '02'", {}, true);
    Rec->Open();
    Src.SetDataSet(Rec.get());
    auto* lay = new QVBoxLayout(&Form);
    Edit = new TQXSDBEditMask(&Form);
    Edit->SetDataSource(&Src);
    Edit->SetDataField("CODDEPTO");
    Edit->SetMascara("##.##");
    Edit->VerificaExistencia = false;
    Edit->OnError = [this](QObject*) { ++Errors; };
    Edit->OnErrorNivelSuperior = [this](QObject*) { ++ParentErrors; };
    Other = new QLineEdit(&Form);
    Cancel = new QPushButton("Cancelar", &Form);
    BindModalResult(Cancel, mrCancel);
    lay->addWidget(Edit);
    lay->addWidget(Other);
    lay->addWidget(Cancel);
    Form.show();
    Form.activateWindow();
    QApplication::setActiveWindow(&Form);
    Edit->setFocus();
    Aux.DatabaseName = AliasName;
    Aux.TableName = "GDEPTO";
    Aux.Open();
  }
  void TearDown() override
  {
    Aux.Close();
    Src.SetDataSet(nullptr);
    Rec.reset();
    DbTest::TearDown();
  }
  // Replaces the text by typing, then gives the focus to W.
  void TypeAndLeave(const QString& Text, QWidget* W)
  {
    Edit->setFocus();
    Edit->selectAll();
    Type(Edit, Text);
    W->setFocus();
  }
  QString Code() const { return Rec->FieldByName("CODDEPTO")->AsString(); }

  bool FApp = qxui::App() != nullptr;
  std::unique_ptr<TQXSQuery> Rec;
  TQXSDataSource Src;
  QWidget Form;
  TQXSDBEditMask* Edit = nullptr;
  QLineEdit* Other = nullptr;
  QPushButton* Cancel = nullptr;
  tQXTable Aux;
  int Errors = 0, ParentErrors = 0;
};

TEST_P(CodeEdit, ACodeIsCompletedOnLeavingAndReachesTheRecord)
{
  ASSERT_TRUE(Edit->hasFocus());
  TypeAndLeave("1.2", Other);
  EXPECT_EQ(Edit->text(), "01.02");
  EXPECT_EQ(Code(), "01.02");
  EXPECT_EQ(Errors, 0);

  // a refused key leaves the text as it was; Esc takes back the last accepted key
  Edit->setFocus();
  Edit->selectAll();
  Type(Edit, "3x");
  EXPECT_EQ(Edit->text(), "3");
  EXPECT_EQ(Errors, 1);
  Type(Edit, "4");
  Key(Edit, Qt::Key_Escape);
  EXPECT_EQ(Edit->text(), "3");

  // zero-filling a level keeps the edit's modified flag as the user's typing left it
  Edit->SetMascara("##");
  Edit->selectAll();
  Type(Edit, "5");
  ASSERT_TRUE(Edit->isModified());
  Type(Edit, ".");
  EXPECT_EQ(Edit->text(), "05");
  EXPECT_TRUE(Edit->isModified());
  Edit->SetMascara("##.##");
  Rec->Cancel();
}

TEST_P(CodeEdit, ACodeThatFailsTheChecksKeepsTheFocusAndTheRecordsValue)
{
  {
    // pasted text that does not fit the mask
    qxui::Script script;
    script.Answer(mrOk, QString::fromUtf8("Os valores digitados não obedecem à máscara ##.##!"));
    Edit->setFocus();
    Edit->selectAll();
    Edit->insert("1x");
    Other->setFocus();
    EXPECT_TRUE(Edit->hasFocus());
    EXPECT_EQ(Errors, 1);
    EXPECT_EQ(Code(), "02");
  }
  {
    // the parent level must exist in the auxiliary table
    Edit->TabelaAux = &Aux;
    Edit->VerificaNivelSuperior = true;
    qxui::Script script;
    script.Answer(mrOk, QString::fromUtf8("obedecem à máscara ##.##!"));
    TypeAndLeave("09.01", Other);
    EXPECT_TRUE(Edit->hasFocus());
    EXPECT_EQ(ParentErrors, 1);
    EXPECT_EQ(Code(), "02");
    // nor can a post write it
    script.Answer(mrOk, QString::fromUtf8("obedecem à máscara ##.##!"));
    Edit->setText("9x");
    EXPECT_THROW(Rec->Post(), Exception);
    script.Clear();
    Rec->Cancel();
    EXPECT_EQ(Code(), "02");
  }
  {
    // with an existing parent it passes
    qxui::Script none;
    TypeAndLeave("01.07", Other);
    EXPECT_EQ(Code(), "01.07");
    EXPECT_EQ(ParentErrors, 1);
    Rec->Cancel();
  }
  {
    // leaving towards a Cancel button never raises
    qxui::Script none;
    TypeAndLeave("09.01", Cancel);
    EXPECT_TRUE(Cancel->hasFocus());
    EXPECT_EQ(ParentErrors, 2);
    Rec->Cancel();
    EXPECT_EQ(Code(), "02");
  }
}

TEST_P(CodeEdit, LeavingTowardsCancelNeverRaisesAndWritesNoCodeOutsideTheMask)
{
  const char* pasted[] = {"1x", "1.2.3"};
  for (const char* p : pasted) {
    SCOPED_TRACE(p);
    Errors = 0;
    qxui::Script none;
    Edit->setFocus();
    Edit->selectAll();
    Edit->insert(p);
    Cancel->setFocus();
    EXPECT_TRUE(Cancel->hasFocus());
    EXPECT_TRUE(none.Shown().isEmpty());
    EXPECT_EQ(Errors, 1);
    EXPECT_EQ(Code(), "02");
    Rec->Cancel();
    EXPECT_EQ(Edit->text(), "02");
  }
}

TEST_P(CodeEdit, EscTakesBackOnlyAKeyTypedIntoTheCodeShown)
{
  qxui::Script none;
  // a key typed into another record's code is not taken back into this one
  TypeAndLeave("1.2", Other);
  ASSERT_EQ(Code(), "01.02");
  Rec->Cancel();
  ASSERT_EQ(Edit->text(), "02");
  Edit->setFocus();
  Key(Edit, Qt::Key_Escape);
  EXPECT_EQ(Edit->text(), "02");
  Other->setFocus();
  EXPECT_EQ(Code(), "02");
  // within the code shown it still is
  Edit->setFocus();
  Edit->setCursorPosition(2);
  Key(Edit, 0, "7");
  ASSERT_EQ(Edit->text(), "02.7");
  Key(Edit, Qt::Key_Escape);
  EXPECT_EQ(Edit->text(), "02.");  // the separator the key put in stays
  Rec->Cancel();
}

TEST_P(CodeEdit, MaskSearchKeyTypesAndChecksTheCode)
{
  TQXSClientDataSet r;
  r.FieldDefs()->Add("CODDEPTO", ftString, 10);
  r.CreateDataSet();
  r.AppendRecord({"02"});
  TQXSDataSource src;
  src.SetDataSet(&r);
  TQXSLookupMaskSearchKey sk(&Form);
  sk.AlternateDBName = AliasName;
  sk.SetListTableName("GDEPTO");
  sk.SetKeyField("CODDEPTO");
  sk.SetListField("CODDEPTO;NOME");
  sk.SetDataSource(&src);
  sk.SetDataField("CODDEPTO");
  sk.SetEditMask("##.##");
  sk.VerificaSeUltimoNivel = true;
  int errors = 0, lastLevel = 0;
  sk.OnError = [&](QObject*) { ++errors; };
  sk.OnErrorUltimoNivel = [&](QObject*) { ++lastLevel; };
  sk.show();
  qxui::Script noDialogs;
  EXPECT_EQ(sk.Text(), "02");
  EXPECT_TRUE(sk.Edit()->inputMask().isEmpty());

  sk.Edit()->setFocus();
  sk.Edit()->selectAll();
  Type(sk.Edit(), "1.");
  EXPECT_EQ(sk.Text(), "01.");
  Type(sk.Edit(), "z");
  EXPECT_EQ(errors, 1);
  Type(sk.Edit(), "01");
  EXPECT_EQ(sk.Text(), "01.01");
  Other->setFocus();
  EXPECT_EQ(sk.Text(), "01.01");
  EXPECT_EQ(r.FieldByName("CODDEPTO")->AsString(), "01.01");
  EXPECT_EQ(lastLevel, 0);

  // a first-level code is no last-level code: the focus goes back
  {
    sk.Edit()->setFocus();
    sk.Edit()->selectAll();
    Type(sk.Edit(), "02");
    Other->setFocus();
    EXPECT_EQ(lastLevel, 1);
    EXPECT_TRUE(sk.Edit()->hasFocus());
  }
  sk.SetDataSource(nullptr);
}

TEST_P(CodeEdit, ComboMaskSelectsOnlyACompleteExistingLastLevelCode)
{
  ExecSQLCommandDB(Db, "INSERT INTO GDEPTO (CODDEPTO, NOME) VALUES ('01.01.001', 'Serraria')", {});
  Aux.Close();
  Aux.Open();
  TQXSClientDataSet r;
  r.FieldDefs()->Add("CODDEPTO", ftString, 10);
  r.CreateDataSet();
  r.AppendRecord({"02"});
  TQXSDataSource src;
  src.SetDataSet(&r);
  auto* combo = new TQXSDBLookupComboMask(&Form);
  Form.layout()->addWidget(combo);
  combo->SetListDataSet(&Aux);
  combo->SetKeyField("CODDEPTO");
  combo->SetListField("CODDEPTO;NOME");
  combo->SetDataSource(&src);
  combo->SetDataField("CODDEPTO");
  combo->SetMascara("##.##.###");
  combo->VerificaSeUltimonivel = true;
  int errors = 0, missing = 0, notLast = 0;
  combo->OnError = [&](QObject*) { ++errors; };
  combo->OnErrorExistencia = [&](QObject*) { ++missing; };
  combo->OnErrorUltimoNivel = [&](QObject*) { ++notLast; };
  combo->show();
  qxui::Script noDialogs;
  EXPECT_EQ(combo->Edit()->text(), "02");

  struct Case {
    const char* typed;
    bool paste;
    int errors, missing, notLast;
    const char* value;
  };
  const Case cases[] = {
      {"01.x", true, 1, 0, 0, "02"},  // not a code of the mask
      {"9", false, 0, 1, 0, "02"},  // completed to 09, which has no row
      {"1.1", false, 0, 0, 1, "02"},  // 01.01 exists but is no last-level code
      {"1.1.1", false, 0, 0, 0, "01.01.001"},  // zero-filled on the way: 01.01.001
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    errors = missing = notLast = 0;
    combo->setFocus();
    ASSERT_TRUE(combo->Edit()->hasFocus());
    combo->Edit()->selectAll();
    if (c.paste)
      combo->Edit()->insert(c.typed);
    else
      Type(combo->Edit(), c.typed);
    Other->setFocus();
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(notLast, c.notLast);
    EXPECT_EQ(r.FieldByName("CODDEPTO")->AsString(), c.value);
    const bool refused = c.errors + c.missing + c.notLast > 0;
    EXPECT_EQ(combo->Edit()->hasFocus(), refused);
    if (refused) {
      // leaving through Cancel is allowed; the record put back shows its code again
      Cancel->setFocus();
      EXPECT_TRUE(Cancel->hasFocus());
      r.Cancel();
      EXPECT_EQ(combo->Edit()->text(), "02");
    }
  }

  // a post while the code is still being typed writes it only when it passes
  combo->setFocus();
  combo->Edit()->selectAll();
  Type(combo->Edit(), "9");
  EXPECT_THROW(r.Post(), Exception);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(r.State(), dsEdit);
  EXPECT_EQ(r.FieldByName("CODDEPTO")->AsString(), "01.01.001");
  r.FieldByName("CODDEPTO")->Clear();
  combo->Edit()->selectAll();
  Type(combo->Edit(), "1.1.1");
  ASSERT_TRUE(r.FieldByName("CODDEPTO")->IsNull());
  r.Post();
  EXPECT_EQ(r.FieldByName("CODDEPTO")->AsString(), "01.01.001");

  // an empty text clears the field of the edited record, and is refused unless allowed
  errors = 0;
  combo->setFocus();
  combo->Edit()->selectAll();
  Key(combo->Edit(), Qt::Key_Backspace);
  EXPECT_EQ(r.State(), dsEdit);
  Other->setFocus();
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(r.FieldByName("CODDEPTO")->IsNull());
  combo->PermiteEmBranco = true;
  Other->setFocus();
  EXPECT_TRUE(Other->hasFocus());
  EXPECT_EQ(errors, 1);
  r.Cancel();

  // Esc takes back no key typed into a code the record no longer shows
  ASSERT_EQ(combo->Edit()->text(), "01.01.001");
  combo->setFocus();
  Key(combo->Edit(), Qt::Key_Escape);
  EXPECT_EQ(combo->Edit()->text(), "01.01.001");
  Other->setFocus();
  EXPECT_EQ(r.FieldByName("CODDEPTO")->AsString(), "01.01.001");
  combo->SetDataSource(nullptr);
}

// Departments of companies and branches: CODCOLIGADA, CODFILIAL, CODDEPTO.
class CompanyCodes : public CodeEdit {
protected:
  void SetUp() override
  {
    CodeEdit::SetUp();
    ExecSQLCommandDB(Db,
                     "CREATE TABLE GFILDEPTO (CODCOLIGADA SMALLINT NOT NULL, CODFILIAL SMALLINT NOT NULL, "
                     "CODDEPTO VARCHAR(10) NOT NULL, NOME VARCHAR(40), PRIMARY KEY (CODCOLIGADA, CODFILIAL, CODDEPTO))",
                     {});
    const QVariantList rows[] = {{1, 3, "01"}, {1, 3, "01.01"}, {1, 4, "01"},   {1, 4, "02"},
                                 {2, 3, "01"}, {2, 3, "03"},    {2, 3, "03.01"}};
    for (const QVariantList& row : rows)
      ExecSQLCommandDB(Db, "INSERT INTO GFILDEPTO (CODCOLIGADA, CODFILIAL, CODDEPTO) VALUES (:C, :F, :D)", row);
  }
  void Use(tQXTable& T, int Coligada, int Filial)
  {
    T.DatabaseName = AliasName;
    T.TableName = "GFILDEPTO";
    T.CampoCodColigada = "CODCOLIGADA";
    T.Campo2Range = "CODFILIAL";
    T.AutoSetRange = true;
    T.CodColigada = Coligada;
    T.ConteudoCampo2 = Filial;
  }
  QStringList Rows(TDataSet& T)
  {
    QStringList out;
    for (T.First(); !T.Eof(); T.Next())
      out << QString("%1|%2|%3")
                 .arg(T.FieldByName("CODCOLIGADA")->AsString(), T.FieldByName("CODFILIAL")->AsString(),
                      T.FieldByName("CODDEPTO")->AsString());
    return out;
  }
};

TEST_P(CompanyCodes, TableShowsOnlyTheRowsOfItsCompanyAndBranch)
{
  tQXTable t;
  Use(t, 1, 3);
  int changes = 0;
  t.OnIndexFieldNamesChange = [&](QObject* Sender) {
    EXPECT_EQ(Sender, &t);
    ++changes;
  };
  t.Open();
  EXPECT_EQ(Rows(t), (QStringList{"1|3|01", "1|3|01.01"}));
  EXPECT_EQ(changes, 1);

  // a current row inside the new range stays current
  t.Close();
  t.ConteudoCampo2 = 0;
  t.Open();
  EXPECT_EQ(Rows(t), (QStringList{"1|3|01", "1|3|01.01", "1|4|01", "1|4|02"}));
  ASSERT_TRUE(t.FindKey({1, 3, "01.01"}));
  t.ConteudoCampo2 = 3;
  t.ApplyCompanyRange();
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.FieldByName("CODDEPTO")->AsString(), "01.01");

  // company 0: no range, and the event all the same
  t.Close();
  t.CodColigada = 0;
  t.Open();
  EXPECT_EQ(t.RecordCount(), 7);
  EXPECT_EQ(changes, 4);
}

TEST_P(CompanyCodes, EditChecksParentAndExistenceInsideTheEditedCompany)
{
  tQXTable rec, aux;
  Use(rec, 1, 3);
  Use(aux, 0, 0);  // all rows: the key search gets the company from the edited table
  rec.Open();
  ASSERT_TRUE(rec.FindKey({1, 3, "01.01"}));
  rec.Edit();
  TQXSDataSource src;
  src.SetDataSet(&rec);
  Edit->SetDataSource(&src);
  ASSERT_EQ(Edit->Field()->DataSet(), &rec);  // moved between two open sources
  Edit->TabelaAux = &aux;
  Edit->VerificaNivelSuperior = true;
  Edit->VerificaExistencia = true;
  int missing = 0;
  Edit->OnErrorExistencia = [&](QObject*) { ++missing; };

  struct Case {
    const char* typed;
    int parentErrors, missing;
    const char* value;
  };
  const Case cases[] = {
      {"03.01", 1, 0, "01.01"},  // its parent 03 is of company 2
      {"03", 0, 1, "01.01"},  // of company 2 only
      {"01", 0, 0, "01"},  // another record of company 1, branch 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ParentErrors = missing = 0;
    qxui::Script script;
    if (c.parentErrors + c.missing)
      script.Answer(mrOk, QString::fromUtf8("Os valores digitados não obedecem à máscara ##.##!"));
    TypeAndLeave(c.typed, Other);
    EXPECT_EQ(ParentErrors, c.parentErrors);
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(rec.FieldByName("CODDEPTO")->AsString(), c.value);
    EXPECT_EQ(Edit->hasFocus(), c.parentErrors + c.missing > 0);
  }
  rec.Cancel();
  Edit->SetDataSource(&Src);
}

QX_INSTANTIATE_DB_TEST(CodeEdit);
QX_INSTANTIATE_DB_TEST(CompanyCodes);

}  // namespace
