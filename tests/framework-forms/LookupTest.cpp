#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSCodeEdit.h"
#include "LookupTyping.h"
#include "QXSDataLkp.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TParams.h"
#include "QXSMidas.h"
#include "RastroSqlite.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

void Key(QWidget* W, int K, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = QString())
{
  QKeyEvent press(QEvent::KeyPress, K, Mods, Text);
  QCoreApplication::sendEvent(W, &press);
}

void Type(QWidget* W, const QString& Text)
{
  for (QChar c : Text)
    Key(W, 0, Qt::NoModifier, QString(c));
}

TEST(LookupNames, FieldListsAndKeyValues)
{
  struct Names {
    const char* text;
    int count;
    const char* first;
    const char* last;
  };
  const Names names[] = {{"", 0, "", ""},
                         {"CODCFO", 1, "CODCFO", "CODCFO"},
                         {"A;B", 2, "A", "B"},
                         {"A;B;", 2, "A", ""},
                         {"A;B;C", 3, "A", "C"}};
  for (const Names& n : names) {
    SCOPED_TRACE(n.text);
    EXPECT_EQ(FieldNameCount(n.text), n.count);
    EXPECT_EQ(FirstFieldName(n.text), n.first);
    EXPECT_EQ(LastFieldName(n.text), n.last);
  }

  struct Keys {
    QVariant a, b;
    bool equal;
  };
  const Keys keys[] = {
      {QVariantList{1, "001"}, QVariantList{1, "001"}, true},
      {QVariantList{1, "001"}, QVariantList{2, "001"}, false},
      {QVariantList{1, "001"}, QVariantList{1}, false},
      {QVariantList{7, "x"}, 7, true},
      {7, QVariantList{7}, false},
      {QVariant::fromValue<short>(5), 5, false},  // a small integer is not an integer
      {5, 5, true},
      {QVariant(), QVariant(), true},
      {QVariant(), 0, false},
      // elements of an array compare by value
      {QVariantList{QVariant::fromValue<short>(2), "001"}, QVariantList{2, "001"}, true},
      {QVariantList{qint64(2), "001"}, QVariantList{2, "001"}, true},
      {QVariantList{QVariant(), "001"}, QVariantList{QVariant(), "001"}, true},
      {QVariantList{QVariant(), "001"}, QVariantList{0, "001"}, false},
      {QVariantList{qint64(7)}, 7, true},
  };
  for (const Keys& k : keys)
    EXPECT_EQ(KeyValuesEqual(k.a, k.b), k.equal)
        << k.a.toString().toStdString() << " / " << k.b.toString().toStdString();
}

// Customers and suppliers of two companies; the edited record holds a company and a
// customer code that point into them.
class LookupCombo : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    RunSchema(*Db, SchemaFiles());
    const struct {
      int col;
      const char* cfo;
      const char* nome;
    } rows[] = {{1, "001", "Mármores do Sul"}, {2, "001", "Granitos Serra"}, {2, "002", "Ardósias Minas"}};
    for (const auto& r : rows)
      ExecSQLCommandDB(Db,
                       "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (:A, :B, :C, :D, 1)",
                       {r.col, r.cfo, QString::fromUtf8(r.nome), QString::fromUtf8(r.nome)});
    List = CreateSQLQueryDB(Db, "SELECT CODCOLIGADA, CODCFO, NOME FROM FCFO ORDER BY NOME", {});
    List->Open();
    Rec.FieldDefs()->Add("ID", ftInteger);
    Rec.FieldDefs()->Add("CODCOLCFO", ftSmallint);
    Rec.FieldDefs()->Add("CODCFO", ftString, 25);
    Rec.CreateDataSet();
    Rec.AppendRecord({1, 2, "001"});
    Rec.First();
    Src.SetDataSet(&Rec);
    Combo.SetListDataSet(List.get());
    Combo.SetKeyField("CODCOLIGADA;CODCFO");
    Combo.SetListField("NOME");
    Combo.SetDataSource(&Src);
    Combo.SetDataField("CODCOLCFO;CODCFO");
    LookupSearchClock = [this] { return Now; };
  }
  void TearDown() override
  {
    LookupSearchClock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    Combo.SetDataSource(nullptr);
    Combo.SetListDataSet(nullptr);
    List.reset();
    DbTest::TearDown();
  }
  QString RecKey() const
  {
    return Rec.FieldByName("CODCOLCFO")->AsString() + "/" + Rec.FieldByName("CODCFO")->AsString();
  }

  bool FApp = qxui::App() != nullptr;
  std::unique_ptr<TQXSQuery> List;
  TQXSClientDataSet Rec;
  TQXSDataSource Src;
  TQXSDBLookupComboBox Combo;
  qint64 Now = 100000;
};

TEST_P(LookupCombo, ShowsAndPicksTheRowOfTheWholeKey)
{
  // the same customer code in another company is another row
  EXPECT_EQ(Combo.Text(), "Granitos Serra");
  EXPECT_EQ(Combo.KeyValue(), QVariant(QVariantList{2, "001"}));
  Rec.Edit();
  Rec.FieldByName("CODCOLCFO")->SetAsInteger(1);
  EXPECT_EQ(Combo.Text(), QString::fromUtf8("Mármores do Sul"));
  Rec.Cancel();
  EXPECT_EQ(Combo.Text(), "Granitos Serra");

  // drop down, one row down (by name), Enter: both key fields of that row
  Key(&Combo, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(Combo.ListVisible());
  EXPECT_TRUE(Combo.DataList()->isVisible());
  EXPECT_EQ(Combo.DataList()->KeyValue(), QVariant(QVariantList{2, "001"}));
  Key(&Combo, Qt::Key_Down);
  Key(&Combo, Qt::Key_Return);
  EXPECT_FALSE(Combo.ListVisible());
  EXPECT_EQ(Rec.State(), dsEdit);
  EXPECT_EQ(RecKey(), "1/001");
  EXPECT_EQ(Combo.Text(), QString::fromUtf8("Mármores do Sul"));

  // Esc closes without taking the row
  Combo.DropDown();
  Key(&Combo, Qt::Key_Up);
  Key(&Combo, Qt::Key_Escape);
  EXPECT_EQ(RecKey(), "1/001");

  // Up without the list: the previous row by name
  Key(&Combo, Qt::Key_Up);
  EXPECT_EQ(RecKey(), "2/001");
  Rec.Post();
  EXPECT_EQ(RecKey(), "2/001");
}

TEST_P(LookupCombo, IncrementalSearchFindsByTheDisplayedText)
{
  Type(&Combo, "ar");
  EXPECT_EQ(RecKey(), "2/002");
  EXPECT_EQ(Combo.SearchText(), "ar");
  // text that matches no row keeps the record's key
  Type(&Combo, "x");
  EXPECT_EQ(RecKey(), "2/002");
  EXPECT_EQ(Combo.SearchText(), "arx");
  // a pause starts a new search
  Now += 2001;
  Type(&Combo, "m");
  EXPECT_EQ(RecKey(), "1/001");
  EXPECT_EQ(Combo.SearchText(), "m");
  Key(&Combo, Qt::Key_Backspace);
  EXPECT_EQ(Rec.FieldByName("CODCFO")->IsNull(), true);  // Backspace clears the key
  EXPECT_EQ(Combo.SearchText(), "m");

  // with no key the list stays on the row found last: a miss must not pick that row
  Rec.Cancel();
  Now += 5000;
  Type(&Combo, "ar");
  Rec.FieldByName("CODCOLCFO")->Clear();
  Rec.FieldByName("CODCFO")->Clear();
  Now += 5000;
  Type(&Combo, "z");
  EXPECT_TRUE(Rec.FieldByName("CODCFO")->IsNull());
  EXPECT_TRUE(Rec.FieldByName("CODCOLCFO")->IsNull());

  // at most 32 characters are searched
  Rec.Cancel();
  Now += 5000;
  Type(&Combo, QString(32, u'g'));
  EXPECT_EQ(Combo.SearchText().size(), 32);
  Type(&Combo, "g");
  EXPECT_EQ(Combo.SearchText().size(), 32);
}

// Leaving the combo while its list is open keeps the row that keys chose in the list, and
// only that one.
TEST_P(LookupCombo, LeavingTheOpenListKeepsTheRowKeysChose)
{
  struct Case {
    const char* typed;  // characters typed into the open list
    int key;  // then this key (0 none)
    bool leave;  // then the focus goes elsewhere
    const char* stored;
  } cases[] = {
      {"ar", 0, true, "2/002"},  // typed and left (Tab, a click elsewhere)
      {"", Qt::Key_Down, true, "1/001"},  // walked and left
      {"", 0, true, "2/001"},  // only looked at
      {"ar", Qt::Key_Escape, false, "2/001"},  // given up
      {"ar", Qt::Key_Return, false, "2/002"},
  };
  for (const Case& c : cases) {
    Now += 5000;
    Combo.DropDown();
    ASSERT_TRUE(Combo.ListVisible());
    Type(&Combo, QString::fromLatin1(c.typed));
    if (c.key)
      Key(&Combo, c.key);
    if (c.leave) {
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QCoreApplication::sendEvent(&Combo, &out);
    }
    EXPECT_FALSE(Combo.ListVisible()) << c.typed << c.key;
    EXPECT_EQ(RecKey(), QString::fromLatin1(c.stored)) << c.typed << c.key;
    if (Rec.State() != dsBrowse)
      Rec.Cancel();
  }
}

TEST_P(LookupCombo, ReadOnlyAndCircularLinksAreRefused)
{
  Combo.SetReadOnly(true);
  Type(&Combo, "ar");
  Key(&Combo, Qt::Key_Up);
  EXPECT_EQ(RecKey(), "2/001");
  EXPECT_EQ(Rec.State(), dsBrowse);
  Combo.SetReadOnly(false);

  TQXSLookupComboBox other;
  other.SetListDataSet(&Rec);
  other.SetKeyField("ID");
  TQXSDataSource recSrc;
  recSrc.SetDataSet(&Rec);
  other.SetDataSource(&recSrc);
  EXPECT_THROW(other.SetDataField("ID"), EDatabaseError);
  other.SetDataSource(nullptr);
  EXPECT_THROW(Combo.SetListField("NOME;NADA"), EDatabaseError);
}

TEST_P(LookupCombo, ListBoxMovesAndSelectsRows)
{
  TQXSDBLookupListBox box;
  box.SetRowCount(2);
  box.SetListDataSet(List.get());
  box.SetKeyField("CODCOLIGADA;CODCFO");
  box.SetListField("CODCFO;NOME");
  box.SetListFieldIndex(1);
  box.SetDataSource(&Src);
  box.SetDataField("CODCOLCFO;CODCFO");
  EXPECT_EQ(box.DisplayText(), "Granitos Serra");
  EXPECT_EQ(box.RecordCount(), 2);
  Key(&box, Qt::Key_End);
  EXPECT_EQ(RecKey(), "1/001");
  EXPECT_EQ(box.ScrollPosition(), 4);
  Key(&box, Qt::Key_Home);
  EXPECT_EQ(RecKey(), "2/002");
  EXPECT_EQ(box.ScrollPosition(), 0);
  box.SelectRowAt(box.RowHeight() + 1);
  EXPECT_EQ(RecKey(), "2/001");
  Type(&box, "m");
  EXPECT_EQ(RecKey(), "1/001");
  box.SetDataSource(nullptr);
}

QX_INSTANTIATE_DB_TEST(LookupCombo);

}  // namespace

namespace {

void Leave(QWidget* W)
{
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(W, &out);
}

// Typed text replaces the inner edit's text, then the focus leaves.
void TypeAndLeave(TQXSLookupSearchKey& Sk, const QString& Text)
{
  Sk.Edit()->selectAll();
  if (Text.isEmpty())
    Key(Sk.Edit(), Qt::Key_Delete);
  else
    Type(Sk.Edit(), Text);
  Leave(Sk.Edit());
}

class SearchKey : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    RunSchema(*Db, SchemaFiles());
    const struct {
      int col;
      const char* cfo;
      const char* nome;
      int ativo;
    } rows[] = {{1, "001", "Mármores do Sul", 1}, {2, "001", "Granitos Serra", 1},   {2, "002", "Granitos Bahia", 1},
                {2, "003", "Ardósias Minas", 1},  {2, "004", "Granitos Parados", 0}, {2, "000042", "Quartzitos", 1}};
    for (const auto& r : rows)
      ExecSQLCommandDB(Db,
                       "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) "
                       "VALUES (:A, :B, :C, :D, 1, :E)",
                       {r.col, r.cfo, QString::fromUtf8(r.nome), QString::fromUtf8(r.nome), r.ativo});
    LookupTableConditions() << "GCCUSTO=ATIVO='T'"
                            << "fcfo=ATIVO=1";
    Rec.FieldDefs()->Add("ID", ftInteger);
    Rec.FieldDefs()->Add("CODCOLCFO", ftSmallint);
    Rec.FieldDefs()->Add("CODCFO", ftString, 25);
    Rec.CreateDataSet();
    Rec.AppendRecord({1, 2, "001"});
    Rec.First();
    Src.SetDataSet(&Rec);
    LigaAoFornecedor(Sk, "NOME");
  }
  // A key on the record's supplier of company 2, showing ListField.
  void LigaAoFornecedor(TQXSLookupSearchKey& Chave, const char* ListField)
  {
    Chave.AlternateDBName = AliasName;
    Chave.ComponentState |= csLoading;
    Chave.SetListTableName("FCFO");
    Chave.SetKeyField("CODCOLIGADA;CODCFO");
    Chave.SetListField(ListField);
    Chave.SetFilter("CODCOLIGADA = 2");
    Chave.SetDataSource(&Src);
    Chave.SetDataField("CODCOLCFO;CODCFO");
    Chave.Loaded();
  }
  void TearDown() override
  {
    LookupTableConditions().clear();
    Sk.SetDataSource(nullptr);
    DbTest::TearDown();
  }
  QString RecKey() const
  {
    return Rec.FieldByName("CODCOLCFO")->AsString() + "/" + Rec.FieldByName("CODCFO")->AsString();
  }

  bool FApp = qxui::App() != nullptr;
  TQXSClientDataSet Rec;
  TQXSDataSource Src;
  TQXSLookupSearchKey Sk;
};

TEST_P(SearchKey, KeyLookupShowsTheRowOfTheRecordsKey)
{
  EXPECT_EQ(Sk.SQLText(),
            "SELECT NOME,CODCOLIGADA,CODCFO FROM FCFO\n"
            "WHERE CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO AND (CODCOLIGADA = 2)\n"
            "ORDER BY NOME");
  EXPECT_EQ(Sk.Text(), "Granitos Serra");
  Rec.AppendRecord({2, 2, "003"});
  EXPECT_EQ(Sk.Text(), QString::fromUtf8("Ardósias Minas"));
  // either key field null: no query, no text
  Rec.AppendRecord({3, 2, QVariant()});
  EXPECT_EQ(Sk.Text(), "");
  EXPECT_FALSE(Sk.Query()->Active());
  Rec.First();
  EXPECT_EQ(Sk.Text(), "Granitos Serra");
}

TEST_P(SearchKey, FindsByPartOfTheNameAndByCode)
{
  // several matches drop the list down; the inactive one is left out by the table's condition
  TypeAndLeave(Sk, "granitos");
  EXPECT_TRUE(Sk.SearchMode());
  EXPECT_TRUE(Sk.SQLText().contains("\nAND (CODCOLIGADA = 2)\nAND ATIVO=1\nORDER BY NOME"));
  ASSERT_TRUE(Sk.ListVisible());
  EXPECT_EQ(Sk.Query()->RecordCount(), 2);
  EXPECT_EQ(Sk.Query()->Params()->Items(0)->AsString(), "granitos%");
  Key(Sk.Edit(), Qt::Key_Home);
  Key(Sk.Edit(), Qt::Key_Return);
  EXPECT_FALSE(Sk.ListVisible());
  EXPECT_EQ(RecKey(), "2/002");
  EXPECT_EQ(Sk.Text(), "Granitos Bahia");
  EXPECT_FALSE(Sk.SearchMode());

  // one match fills the key; case and accents do not matter, nor where the part stands
  const struct {
    const char* typed;
    const char* key;
    const char* text;
  } cases[] = {{"ARDOSIA", "2/003", "Ardósias Minas"}, {"%serra", "2/001", "Granitos Serra"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeAndLeave(Sk, c.typed);
    EXPECT_EQ(RecKey(), c.key);
    EXPECT_EQ(Sk.Text(), QString::fromUtf8(c.text));
    EXPECT_FALSE(Sk.SearchMode());
    EXPECT_FALSE(Sk.ListVisible());
  }

  // by code
  Sk.SetListField("CODCFO;NOME");
  TypeAndLeave(Sk, "003");
  EXPECT_EQ(RecKey(), "2/003");
  EXPECT_EQ(Sk.Text(), "003");
  Rec.Post();
  EXPECT_EQ(RecKey(), "2/003");
}

TEST_P(SearchKey, TextThatMatchesNothingShowsTheMessageAndKeepsTheKey)
{
  const QString hostile = "x' OR '1'='1";
  const struct {
    QString typed;
    QString message;
  } cases[] = {{"zzz", ""}, {hostile, ""}, {"Mármores", "Registro não existente"}};  // another company's
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    if (!c.message.isEmpty())
      Sk.NotFoundMessage = c.message;
    qxui::Script script;
    script.Answer(mrOk, Sk.NotFoundMessage);
    TypeAndLeave(Sk, c.typed);
    ASSERT_EQ(script.Shown().size(), 1);
    EXPECT_EQ(script.Shown().first().Type, mtError);
    EXPECT_EQ(RecKey(), "2/001");
    EXPECT_FALSE(Sk.ListVisible());
  }
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM FCFO", {}, 0).toInt(), 6);

  // an emptied text clears the key fields without a message
  qxui::Script quiet;
  TypeAndLeave(Sk, "");
  EXPECT_TRUE(Rec.FieldByName("CODCOLCFO")->IsNull());
  EXPECT_TRUE(Rec.FieldByName("CODCFO")->IsNull());
  EXPECT_FALSE(Sk.ListVisible());
}

TEST_P(SearchKey, TypedTextIsCutToTheFieldAndPadded)
{
  Sk.SetListField("CODCFO;NOME");
  auto bound = [&](const QString& Typed) {
    qxui::Script script;
    script.Answer(mrOk);
    TypeAndLeave(Sk, Typed);
    script.Clear();
    return Sk.Query()->Params()->Items(0)->AsString();
  };
  EXPECT_EQ(bound("99"), "99%");
  EXPECT_EQ(bound(QString(25, u'9')), QString(25, u'9'));
  EXPECT_EQ(bound(QString(30, u'9')), QString(25, u'9'));
  Sk.Like = false;
  EXPECT_EQ(bound("99"), "99");
  Sk.Like = true;

  Sk.CompletaComZerosEsq = true;
  Sk.SetEditMask("999999");
  Sk.SetMaskActive(false);
  TypeAndLeave(Sk, "42");
  EXPECT_EQ(RecKey(), "2/000042");
  EXPECT_EQ(Sk.Text(), "000042");
}

TEST_P(SearchKey, ArrowsWalkTheMatchesOfTheTypedText)
{
  TypeAndLeave(Sk, "granitos");
  ASSERT_TRUE(Sk.ListVisible());
  Key(Sk.Edit(), Qt::Key_Escape);
  ASSERT_FALSE(Sk.ListVisible());
  // Bahia, Serra by name; the record holds Serra
  const struct {
    int key;
    const char* rec;
  } steps[] = {{Qt::Key_Up, "2/002"}, {Qt::Key_Down, "2/001"}};
  for (const auto& s : steps) {
    Key(Sk.Edit(), s.key);
    EXPECT_EQ(RecKey(), s.rec);
    EXPECT_EQ(Sk.Text(), "granitos");
    EXPECT_EQ(Sk.Query()->RecordCount(), 2);
  }
  // leaving keeps the row picked last
  qxui::Script script;
  Leave(Sk.Edit());
  EXPECT_EQ(RecKey(), "2/001");
}

// Keys of one field group read the record's row once in one change of the record, each with
// its own columns; a key that reads again by itself afterwards sees what was changed meanwhile.
TEST_P(SearchKey, KeysOfOneFieldGroupShareTheReadOfTheRecordsRow)
{
  TQXSLookupSearchKey codigo;
  LigaAoFornecedor(codigo, "CODCFO;NOME");
  const QRegularExpression leitura(QStringLiteral("FROM FCFO"));
  {
    qxtest::TRastroSqlite rastro(Db);
    Rec.AppendRecord({2, 2, "003"});
    EXPECT_EQ(Sk.Text(), QString::fromUtf8("Ardósias Minas"));
    EXPECT_EQ(codigo.Text(), "003");
    ASSERT_EQ(codigo.Query()->FieldCount(), 3);
    EXPECT_EQ(codigo.Query()->Fields(0)->FieldName, "CODCFO");
    EXPECT_EQ(codigo.Query()->Fields(2)->FieldName, "CODCOLIGADA");
    // the append changes the record twice: each time the first key reads, the second takes its row
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(leitura), 2);
    }
    // a key with no row: both empty
    Rec.AppendRecord({3, 2, "999"});
    EXPECT_EQ(Sk.Text(), "");
    EXPECT_EQ(codigo.Text(), "");
    EXPECT_TRUE(codigo.Query()->Active() && codigo.Query()->IsEmpty());
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(leitura), 4);
    }
  }
  Rec.Prior();
  ExecSQLCommandDB(Db, "UPDATE FCFO SET NOME = :1 WHERE CODCOLIGADA = 2 AND CODCFO = '003'",
                   {QString::fromUtf8("Ardósias Gerais")});
  codigo.SetListField("NOME;CODCFO");
  EXPECT_EQ(codigo.Text(), QString::fromUtf8("Ardósias Gerais"));
}

QX_INSTANTIATE_DB_TEST(SearchKey);

// Cost centres under the mask "##.##" (a code mask, or the edit's own mask "99.99"), picked
// by code into a record, in a form a user drives with the keyboard.
class MaskSearchKey : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    RunSchema(*Db, SchemaFiles());
    ExecSQLCommandDB(Db, "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra', '1', 'P')",
                     {});
    for (const char* c : {"01", "01.01", "01.02"})
      ExecSQLCommandDB(Db, "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :C, :N, :R)",
                       {c, QString("Centro ") + c, c});
    Rec.FieldDefs()->Add("CODCCUSTO", ftString, 25);
    Rec.CreateDataSet();
    Rec.Append();
    Src.SetDataSet(&Rec);
    new QVBoxLayout(&Form);
    Other = new QLineEdit(&Form);
    Form.layout()->addWidget(Other);
    Form.show();
    QApplication::setActiveWindow(&Form);
  }
  void TearDown() override
  {
    Drop();
    DbTest::TearDown();
  }
  // A key of the cost centre in the form, before the other edit.
  void Place(bool Coded)
  {
    Drop();
    if (Coded) {
      auto* k = new TQXSLookupMaskSearchKey(&Form);
      k->VerificaSeUltimoNivel = true;
      // as the header form does: a cost centre refused for its level is not kept
      k->OnErrorUltimoNivel = [this](QObject*) { Rec.FieldByName("CODCCUSTO")->Clear(); };
      Sk = k;
    } else {
      Sk = new TQXSLookupSearchKey(&Form);
    }
    static_cast<QVBoxLayout*>(Form.layout())->insertWidget(0, Sk);
    Sk->AlternateDBName = AliasName;
    Sk->SetListTableName("GCCUSTO");
    Sk->SetKeyField("CODCCUSTO");
    Sk->SetListField("CODCCUSTO;NOME");
    Sk->SetFilter("CODCOLIGADA = 1");
    Sk->SetDataSource(&Src);
    Sk->SetDataField("CODCCUSTO");
    Sk->SetEditMask(Coded ? "##.##" : "99.99");
    Sk->show();
  }
  void Drop()
  {
    if (Sk)
      Sk->SetDataSource(nullptr);
    delete Sk;
    Sk = nullptr;
  }
  QString Code() const { return Rec.FieldByName("CODCCUSTO")->AsString(); }

  bool FApp = qxui::App() != nullptr;
  TQXSClientDataSet Rec;
  TQXSDataSource Src;
  QWidget Form;
  TQXSLookupSearchKey* Sk = nullptr;
  QLineEdit* Other = nullptr;
};

TEST_P(MaskSearchKey, ACodeTypedAgainAfterARefusalIsTaken)
{
  const struct {
    bool coded;
    const char* refused;
    const char* message;  // empty: refused for its level, without a message
  } cases[] = {
      {true, "0199", "Registro não existe."},
      {true, "01", ""},  // a first level, which starts all three codes
      {false, "0199", "Registro não existe."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.coded ? "coded " : "plain ") + c.refused);
    Place(c.coded);
    Rec.FieldByName("CODCCUSTO")->Clear();
    Other->setFocus();
    qxui::Script script;
    if (*c.message)
      script.Answer(mrOk, QString::fromUtf8(c.message));
    TypeIntoSearch(Sk, c.refused);
    EXPECT_EQ(script.Pending(), 0);
    ASSERT_TRUE(Sk->Edit()->hasFocus());
    EXPECT_FALSE(Sk->ListVisible());
    EXPECT_EQ(Code(), "");
    // still in the control: all of it selected and erased, the good code typed, Tab
    QTest::keyClick(Sk->Edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Sk->Edit(), Qt::Key_Backspace);
    QTest::keyClicks(Sk->Edit(), "0102");
    EXPECT_EQ(Sk->Text(), "01.02");
    QTest::keyClick(Sk->Edit(), Qt::Key_Tab);
    EXPECT_TRUE(Other->hasFocus());
    EXPECT_EQ(Code(), "01.02");
    EXPECT_EQ(Sk->Text(), "01.02");
  }
}

QX_INSTANTIATE_DB_TEST(MaskSearchKey);

}  // namespace

namespace {

// A search key bound to a lookup field can go away while its record is still bound.
TEST(SearchKeyLookupField, DestroyedWhileBound)
{
  qxui::App();
  TQXSClientDataSet cidades;
  cidades.FieldDefs()->Add("CODCIDADE", ftInteger);
  cidades.FieldDefs()->Add("NOMECIDADE", ftString, 30);
  cidades.CreateDataSet();
  cidades.AppendRecord({7, "Vitória"});
  TQXSClientDataSet rec;
  auto* cod = new TIntegerField(&rec);
  cod->FieldName = "CODCIDADE";
  cod->SetDataSet(&rec);
  auto* look = new TStringField(&rec);
  look->FieldName = "NOMECIDADE";
  look->FieldKind = fkLookup;
  look->LookupDataSet = &cidades;
  look->KeyFields = "CODCIDADE";
  look->LookupKeyFields = "CODCIDADE";
  look->LookupResultField = "NOMECIDADE";
  look->Size = 30;
  look->SetDataSet(&rec);
  rec.CreateDataSet();
  rec.AppendRecord({7});
  TQXSDataSource src;
  src.SetDataSet(&rec);
  auto sk = std::make_unique<TQXSLookupSearchKey>();
  sk->SetDataSource(&src);
  sk->SetDataField("NOMECIDADE");
  ASSERT_TRUE(sk->LookupMode());
  ASSERT_EQ(sk->KeyReceivingFields(), QList<TField*>{cod});
  sk.reset();
  EXPECT_EQ(rec.FieldByName("CODCIDADE")->AsInteger(), 7);
}

}  // namespace

namespace {

class DataLkp : public qxtest::DbTest {};

TEST_P(DataLkp, CompanyQueriesFollowTheCompanyDataSet)
{
  RunSchema(*Db, SchemaFiles());
  for (const auto& r : {QVariantList{1, "V1", "Ana"}, QVariantList{2, "V2", "Bia"}, QVariantList{2, "V3", "Caio"}})
    ExecSQLCommandDB(Db, "INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME) VALUES (:A, :B, :C)", r);
  TQXSClientDataSet coligada;
  coligada.FieldDefs()->Add("CODCOLIGADA", ftSmallint);
  coligada.CreateDataSet();
  coligada.AppendRecord({2});
  TdmQXSDataLkp dm;
  EXPECT_EQ(dmQXSDataLkp, &dm);
  dm.SetColigada(&coligada);
  dm.LookTVen->DatabaseName = AliasName;
  dm.LookTVen->Open();
  EXPECT_EQ(dm.LookTVen->RecordCount(), 2);
  coligada.Edit();
  coligada.FieldByName("CODCOLIGADA")->SetAsInteger(1);
  coligada.Post();
  EXPECT_EQ(dm.LookTVen->RecordCount(), 1);

  dm.LookSimNao->Open();
  QStringList rows;
  for (dm.LookSimNao->First(); !dm.LookSimNao->Eof(); dm.LookSimNao->Next())
    rows << dm.LookSimNao->FieldByName("Codigo")->AsString() + "=" +
                dm.LookSimNao->FieldByName("Descricao")->AsString();
  EXPECT_EQ(rows, QStringList({"T=Sim", "t=Sim", "F=Não", "f=Não"}));
  EXPECT_EQ(dm.LookGCCusto->FieldByName("CODCCUSTO")->DisplayLabel, "Código");
}

QX_INSTANTIATE_DB_TEST(DataLkp);

}  // namespace
