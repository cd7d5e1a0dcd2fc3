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
  struct Case { const char* mask; const char* start; QStringList keys; const char* text; int errors; };
  const Case cases[] = {
      {"##.##", "", {"1", "."}, "01.", 0},
      {"##.##", "", {"1", "2", "3"}, "12.3", 0},
      {"##.##", "", {"1", ".", "."}, "01.", 1},           // a separator after a separator
      {"##.##", "12.34", {"@2."}, "12.34", 0},            // over the separator that is there
      {"##.##", "12.34", {"@15"}, "12.34", 1},            // a full code does not grow in the middle
      {"##.##", "", {"a"}, "", 1},                        // a letter under "#"
      {"AA.##", "", {"a", "b", "1"}, "AB.1", 0},          // upper-cased under "A"
      {"LL", "", {"x", "9"}, "X", 1},
      {"#####-###", "", {"2", "9", "1", "0", "0", "1", "2", "3"}, "29100-123", 0},
      {"##.##", "12.34", {"."}, "12.34", 0},              // a separator at full length (edit)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.keys.join(",").toStdString());
    int errors = 0;
    EXPECT_EQ(TypeCode(c.mask, c.start, c.keys, &errors), c.text);
    EXPECT_EQ(errors, c.errors);
  }

  struct Leave { const char* mask; const char* text; bool incompleto; const char* completed; };
  const Leave leaves[] = {{"###", "5", false, "005"}, {"###", "5", true, "5"}, {"##.##", "01.", false, "01"},
                          {"##.##", "1", false, "01"}, {"##.##", "01.2", false, "01.02"},
                          {"##.##.###", "01.02", false, "01.02"}};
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

QX_INSTANTIATE_DB_TEST(CodeEdit);

}  // namespace
