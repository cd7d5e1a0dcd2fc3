#include "MemDataSet.h"
#include "db/DbValues.h"
#include "db/SqlSupport.h"
#include "db/StoredForm.h"
#include "core/Currency.h"
#include <QtCore/QPointer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One record of every field type, opened and in edit state.
class FieldFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    Ds.Open();
    Ds.Edit();
  }
  TMemDataSet Ds{{{"S", ftString, 5},
                  {"I", ftInteger},
                  {"SI", ftSmallint},
                  {"F", ftFloat},
                  {"C", ftCurrency},
                  {"B", ftBCD},
                  {"L", ftBoolean},
                  {"D", ftDate},
                  {"T", ftTime},
                  {"DT", ftDateTime},
                  {"M", ftMemo},
                  {"BL", ftBlob},
                  {"LI", ftLargeint}},
                 {{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}}};
  TField* F(const char* Name) { return Ds.FieldByName(QString::fromUtf8(Name)); }
};

TEST_F(FieldFixture, DefaultFieldsHaveTheClassOfTheirType)
{
  EXPECT_NE(dynamic_cast<TStringField*>(F("S")), nullptr);
  EXPECT_EQ(F("S")->Size, 5);
  EXPECT_NE(dynamic_cast<TSmallintField*>(F("SI")), nullptr);
  EXPECT_NE(dynamic_cast<TCurrencyField*>(F("C")), nullptr);
  EXPECT_NE(dynamic_cast<TBCDField*>(F("B")), nullptr);
  EXPECT_NE(dynamic_cast<TDateTimeField*>(F("D")), nullptr);  // TDateField derives from it
  EXPECT_NE(dynamic_cast<TBlobField*>(F("M")), nullptr);  // TMemoField derives from TBlobField
  EXPECT_EQ(F("BL")->DataType, ftBlob);
  EXPECT_EQ(F("M")->DataType, ftMemo);
  EXPECT_EQ(Ds.FieldByName("dt"), F("DT"));  // any case
  EXPECT_EQ(F("I")->FieldNo(), 2);
}

TEST_F(FieldFixture, ConversionsBetweenTypes)
{
  F("S")->SetAsInteger(42);
  EXPECT_EQ(F("S")->Value(), QVariant(QStringLiteral("42")));
  F("S")->SetAsFloat(1.5);
  EXPECT_EQ(F("S")->AsString(), QStringLiteral("1,5"));
  F("S")->SetAsBoolean(true);
  EXPECT_EQ(F("S")->AsString(), QStringLiteral("T"));
  EXPECT_TRUE(F("S")->AsBoolean());
  F("S")->SetAsString(QStringLiteral("abcdefgh"));  // cut to the size
  EXPECT_EQ(F("S")->AsString(), QStringLiteral("abcde"));

  F("I")->SetAsString(QStringLiteral(" 17 "));
  EXPECT_EQ(F("I")->AsInteger(), 17);
  F("I")->SetAsFloat(2.6);
  EXPECT_EQ(F("I")->AsInteger(), 3);
  EXPECT_EQ(F("I")->AsString(), QStringLiteral("3"));

  F("F")->SetAsString(QStringLiteral("1.234,5"));
  EXPECT_DOUBLE_EQ(F("F")->AsFloat(), 1234.5);
  F("F")->SetAsString(QStringLiteral("0.25"));
  EXPECT_DOUBLE_EQ(F("F")->AsFloat(), 0.25);
  EXPECT_EQ(F("F")->AsString(), QStringLiteral("0,25"));

  F("C")->SetAsFloat(0.1 + 0.2);
  EXPECT_EQ(F("C")->AsCurrency(), Currency::FromRaw(3000));
  F("B")->SetAsString(QStringLiteral("12,3456"));
  EXPECT_EQ(F("B")->Value().value<Currency>(), Currency::FromRaw(123456));
  EXPECT_EQ(F("B")->AsString(), QStringLiteral("12,3456"));

  F("L")->SetAsString(QStringLiteral("Sim"));
  EXPECT_TRUE(F("L")->AsBoolean());
  F("L")->SetAsInteger(0);
  EXPECT_FALSE(F("L")->AsBoolean());

  F("D")->SetAsString(QStringLiteral("31/12/2024"));
  EXPECT_EQ(F("D")->Value(), QVariant(QDate(2024, 12, 31)));
  F("D")->SetAsDateTime(QDateTime(QDate(2024, 2, 3), QTime(10, 0)));
  EXPECT_EQ(F("D")->AsString(), QStringLiteral("03/02/2024"));
  F("T")->SetAsString(QStringLiteral("08:30"));
  EXPECT_EQ(F("T")->Value(), QVariant(QTime(8, 30)));
  F("DT")->SetAsString(QStringLiteral("01/02/2024 13:14:15"));
  EXPECT_EQ(F("DT")->AsDateTime(), QDateTime(QDate(2024, 2, 1), QTime(13, 14, 15)));
  EXPECT_EQ(F("DT")->AsString(), QStringLiteral("01/02/2024 13:14:15"));
  F("DT")->SetAsDateTime(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
  EXPECT_EQ(F("DT")->AsString(), QStringLiteral("01/02/2024"));

  F("LI")->SetAsLargeInt(5000000000LL);
  EXPECT_EQ(F("LI")->AsLargeInt(), 5000000000LL);
  F("BL")->SetValue(QByteArray("\x01\x02", 2));
  EXPECT_EQ(static_cast<TBlobField*>(F("BL"))->BlobSize(), 2);
  F("M")->SetAsString(QStringLiteral("texto longo"));
  EXPECT_EQ(F("M")->AsString(), QStringLiteral("texto longo"));
}

TEST_F(FieldFixture, ConversionErrorsArePortugueseAndChangeNothing)
{
  F("I")->SetAsInteger(5);
  struct Case {
    const char* field;
    QVariant value;
    const char* message;
  } cases[] = {
      {"I", QStringLiteral("abc"), "'abc' não é um valor inteiro válido"},
      {"F", QStringLiteral("1x"), "'1x' não é um valor de ponto flutuante válido"},
      {"D", QStringLiteral("32/01/2024"), "'32/01/2024' não é uma data válida"},
      {"L", QStringLiteral("talvez"), "'talvez' não é um valor booleano válido para o campo 'L'"},
      {"SI", 40000, "40000 não é um valor válido para o campo 'SI'. O intervalo permitido é de -32768 a 32767"},
  };
  for (const auto& c : cases) {
    try {
      if (c.value.typeId() == QMetaType::QString)
        F(c.field)->SetAsString(c.value.toString());
      else
        F(c.field)->SetValue(c.value);
      ADD_FAILURE() << c.field << " accepted " << c.value.toString().toStdString();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
    }
  }
  EXPECT_EQ(F("I")->AsInteger(), 5);
  EXPECT_THROW(F("D")->AsInteger(), EDatabaseError);  // no integer view of a date
}

// A money field reads a double its record holds straight as money, rounded to four places
// halves away from zero, and refuses one out of range with the money's message; every value of
// another type (a float, an int, a long, a text, a flag) goes through the general reading as
// before, and money stands as it is.
TEST(MoneyFields, ADoubleReadsStraightAsMoneyAndOtherTypesAsBefore)
{
  struct Caso {
    const char* nome;
    QVariant valor;  // as the record holds it
    qint64 bruto;  // the money read, in ten-thousandths
    bool direto;  // taken straight from a double
    const char* erro;  // the message; nullptr: read
  };
  const Caso casos[] = {
      {"double", 12.5, 125000, true, nullptr},
      {"double com mais casas", 1.23456, 12346, true, nullptr},
      {"metade negativa", -2.00005, -20001, true, nullptr},
      {"soma inexata", 0.1 + 0.2, 3000, true, nullptr},
      {"double fora do limite", 1e20, 0, true, "Valor monetário fora do limite permitido (±922.337.203.685.477,5807)."},
      {"float", QVariant(2.25f), 22500, false, nullptr},
      {"inteiro", 7, 70000, false, nullptr},
      {"inteiro longo", QVariant(qint64(3)), 30000, false, nullptr},
      {"texto", QStringLiteral("12,3456"), 123456, false, nullptr},
      {"dinheiro", QVariant::fromValue(Currency::FromRaw(99)), 99, false, nullptr},
      {"lógico", true, 0, false, "Não é possível acessar o campo '%1' como tipo %2"},
  };
  for (const char* coluna : {"C", "B"}) {
    const bool bcd = coluna[0] == 'B';
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(coluna) + ": " + c.nome);
      TMemDataSet ds{{{coluna, bcd ? ftBCD : ftCurrency}}, {{c.valor}}};
      ds.Open();
      TField* f = ds.Fields(0);
      const quint64 antes = qxdb::DoublesTakenAsMoney();
      try {
        const QVariant v = f->Value();
        EXPECT_EQ(qxdb::DoublesTakenAsMoney() - antes, c.direto ? 1u : 0u);
        ASSERT_FALSE(c.erro);
        EXPECT_EQ(v.typeId(), qMetaTypeId<Currency>());
        EXPECT_EQ(v.value<Currency>(), Currency::FromRaw(c.bruto));
        EXPECT_EQ(f->AsCurrency(), Currency::FromRaw(c.bruto));
      } catch (const Exception& e) {
        EXPECT_EQ(qxdb::DoublesTakenAsMoney() - antes, c.direto ? 1u : 0u);
        ASSERT_TRUE(c.erro);
        const QString esperado =
            c.valor.typeId() == QMetaType::Bool
                ? QString::fromUtf8(c.erro).arg(QLatin1String(coluna), QLatin1String(bcd ? "BCD" : "Currency"))
                : QString::fromUtf8(c.erro);
        EXPECT_EQ(e.Message(), esperado);
      }
    }
  }
}

// A value within a field's range or size is kept as given; beyond it a small number is refused
// and a text cut at the field's size.
TEST_F(FieldFixture, ValuesAtTheLimitsOfTheirFields)
{
  struct Case {
    const char* field;
    QVariant value;
    QVariant kept;  // invalid: refused
  } cases[] = {
      {"SI", 32767, 32767},
      {"SI", -32768, -32768},
      {"SI", 32768, QVariant()},
      {"SI", -32769, QVariant()},
      {"I", 2147483647, 2147483647},
      {"LI", 7, qint64(7)},
      {"C", 7, QVariant::fromValue(Currency::FromInt(7))},
      {"B", -3, QVariant::fromValue(Currency::FromInt(-3))},
      {"S", QStringLiteral("abcde"), QStringLiteral("abcde")},
      {"S", QStringLiteral("abcdef"), QStringLiteral("abcde")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
    TField* f = F(c.field);
    f->Clear();
    if (!c.kept.isValid()) {
      EXPECT_THROW(f->SetValue(c.value), EConvertError);
      EXPECT_TRUE(f->IsNull());
      continue;
    }
    f->SetValue(c.value);
    EXPECT_EQ(f->Value(), c.kept);
    EXPECT_EQ(f->Value().typeId(), c.kept.typeId());
  }
}

TEST_F(FieldFixture, NullsReadAsEmptyDefaults)
{
  for (int i = 0; i < Ds.FieldCount(); ++i) {
    TField* f = Ds.Fields(i);
    EXPECT_TRUE(f->IsNull()) << f->FieldName.toStdString();
    EXPECT_FALSE(f->Value().isValid());
    EXPECT_EQ(f->AsString(), QString());
    EXPECT_EQ(f->DisplayText(), QString());
  }
  EXPECT_EQ(F("I")->AsInteger(), 0);
  EXPECT_EQ(F("F")->AsFloat(), 0.0);
  F("I")->SetAsInteger(3);
  F("I")->SetAsString(QString());  // empty text clears a number
  EXPECT_TRUE(F("I")->IsNull());
  F("S")->SetAsString(QStringLiteral("x"));
  F("S")->Clear();
  EXPECT_TRUE(F("S")->IsNull());
}

// Number masks as a table, each case formatted between the others so no mask's reading is
// taken for another's.
TEST(FormatFloat, MasksOneAfterAnother)
{
  struct Caso {
    const char* Mascara;
    double Valor;
    const char* Texto;
  };
  const Caso casos[] = {
      {"#,##0.00", 1234.5, "1.234,50"},
      {"0.###", 1234.5, "1234,5"},
      {"#,##0.00;(#,##0.00);zero", -5, "(5,00)"},
      {"#,##0.00;(#,##0.00);zero", 0, "zero"},
      {"0000", 7, "0007"},
      {"\"R$ \"#,##0.00", 10, "R$ 10,00"},
      {"#,##0.00;;-", 0.001, "-"},
      {"#,##0.00", -0.001, "0,00"},
      {"#,##0.00", -1234567.891, "-1.234.567,89"},
      {"", 2.5, "2,5"},
  };
  for (int volta = 0; volta < 2; ++volta)
    for (const Caso& c : casos)
      EXPECT_EQ(DbConvert::FormatFloat(QString::fromUtf8(c.Mascara), c.Valor), QString::fromUtf8(c.Texto))
          << c.Mascara << " " << c.Valor;
}

TEST_F(FieldFixture, TextAndDisplayText)
{
  F("F")->SetAsFloat(1234.5);
  EXPECT_EQ(F("F")->DisplayText(), QStringLiteral("1234,5"));
  F("F")->DisplayFormat = QStringLiteral("#,##0.00");
  EXPECT_EQ(F("F")->DisplayText(), QStringLiteral("1.234,50"));
  EXPECT_EQ(F("F")->Text(), QStringLiteral("1.234,50"));  // no edit format: the display format
  F("F")->EditFormat = QStringLiteral("0.###");
  EXPECT_EQ(F("F")->Text(), QStringLiteral("1234,5"));
  F("C")->SetAsFloat(-1234.567);
  EXPECT_EQ(F("C")->DisplayText(), QStringLiteral("-1.234,57"));
  EXPECT_EQ(F("C")->Text(), QStringLiteral("-1234,57"));
  F("D")->SetAsString(QStringLiteral("05/03/2024"));
  F("D")->DisplayFormat = QStringLiteral("dd/mm/yy");
  EXPECT_EQ(F("D")->DisplayText(), QStringLiteral("05/03/24"));
  F("DT")->SetAsString(QStringLiteral("05/03/2024 07:08:09"));
  F("DT")->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
  EXPECT_EQ(F("DT")->DisplayText(), QStringLiteral("05/03/2024 07:08"));
  F("S")->EditMask = QStringLiteral("99-999;0;_");
  F("S")->SetAsString(QStringLiteral("12345"));
  EXPECT_EQ(F("S")->DisplayText(), QStringLiteral("12-345"));
  EXPECT_EQ(F("S")->Text(), QStringLiteral("12345"));
  auto* b = static_cast<TBooleanField*>(F("L"));
  b->DisplayValues = QStringLiteral("Sim;Não");
  b->SetText(QStringLiteral("não"));
  EXPECT_EQ(b->DisplayText(), QStringLiteral("Não"));

  // OnGetText serves both texts; OnSetText replaces the parse.
  F("I")->OnGetText = [](TField* f, QString& t, bool display) {
    t = (display ? QStringLiteral("D") : QStringLiteral("E")) + QString::number(f->AsInteger());
  };
  F("I")->OnSetText = [](TField* f, const QString& t) { f->SetAsInteger(t.size()); };
  F("I")->SetText(QStringLiteral("abcd"));
  EXPECT_EQ(F("I")->AsInteger(), 4);
  EXPECT_EQ(F("I")->DisplayText(), QStringLiteral("D4"));
  EXPECT_EQ(F("I")->Text(), QStringLiteral("E4"));
}

// A column name the result repeats, in any case, gets one default field, that of its first
// column, with or without fields of the dataset's own beside them.
TEST(DataSetFields, ARepeatedColumnNameGetsOneFieldWhateverItsCase)
{
  for (const bool calculated : {false, true}) {
    SCOPED_TRACE(calculated ? "com campo calculado" : "sem campos próprios");
    TMemDataSet ds({{"ID", ftInteger},
                    {"Nome", ftString, 10},
                    {"NOME", ftString, 10},
                    {"id", ftInteger},
                    {"nome", ftString, 10},
                    {"VALOR", ftFloat}},
                   {{7, QStringLiteral("primeiro"), QStringLiteral("segundo"), 8, QStringLiteral("terceiro"), 1.5}});
    if (calculated) {
      auto* total = new TFloatField(&ds);
      total->FieldName = QStringLiteral("TOTAL");
      total->FieldKind = fkCalculated;
    }
    ds.Open();
    QStringList names;
    ds.GetFieldNames(names);
    EXPECT_EQ(names, calculated ? (QStringList{"ID", "Nome", "VALOR", "TOTAL"}) : (QStringList{"ID", "Nome", "VALOR"}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("primeiro"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("id"))->AsInteger(), 7);
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 1.5);
  }
}

// Wide rows bind by a table of names: repeats in any case, letters past ASCII among them,
// still give one field each, bound to the first column of the name.
TEST(DataSetFields, AWideRowGetsOneFieldPerNameAtItsFirstColumn)
{
  QList<TMemDataSet::Column> cols;
  QVariantList row;
  QList<QByteArray> names;
  for (int i = 0; i < 20; ++i)
    names << QByteArray("C") + QByteArray::number(i);
  names << "Ação"
        << "AÇÃO"
        << "c3"
        << "ação"
        << "C19"
        << "K";
  for (const QByteArray& n : names) {
    cols.append({n.constData(), ftInteger});
    row << int(row.size());
  }
  // the Kelvin sign folds to "k"
  const QByteArray kelvin = QStringLiteral("\u212A").toUtf8();
  cols.append({kelvin.constData(), ftInteger});
  row << int(row.size());
  TMemDataSet ds(cols, {row});
  ds.Open();
  QStringList got;
  ds.GetFieldNames(got);
  ASSERT_EQ(got.size(), 22);
  EXPECT_EQ(got.at(20), QStringLiteral("Ação"));
  EXPECT_EQ(got.at(21), QStringLiteral("K"));
  const struct {
    const char* Name;
    int Value;
  } casos[] = {{"C0", 0}, {"c3", 3}, {"C19", 19}, {"AÇÃO", 20}, {"ação", 20}, {"k", 25}};
  for (const auto& c : casos)
    EXPECT_EQ(ds.FieldByName(QString::fromUtf8(c.Name))->AsInteger(), c.Value) << c.Name;
}

// Fields made by hand may repeat a name: a lookup finds the first of it, in its spelling or
// another, before and after the index of names is made, and after a field is added.
TEST(DataSetFields, ARepeatedNameFindsItsFirstField)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(1));
  TField* campos[3] = {};
  for (TField*& f : campos) {
    f = new TStringField(&ds);
    f->FieldName = QStringLiteral("NAME");
  }
  for (const char* nome : {"NAME", "Name", "NAME"})
    EXPECT_EQ(ds.FindField(QString::fromLatin1(nome)), campos[0]) << nome;
  auto* outro = new TStringField(&ds);
  outro->FieldName = QStringLiteral("OUTRO");
  EXPECT_EQ(ds.FindField(QStringLiteral("OUTRO")), outro);
  EXPECT_EQ(ds.FindField(QStringLiteral("NAME")), campos[0]);
  delete campos[0];
  EXPECT_EQ(ds.FindField(QStringLiteral("NAME")), campos[1]);
  EXPECT_EQ(ds.FindField(QStringLiteral("name")), campos[1]);
}

TEST(DataSetFields, LookupByNameAndPersistentFields)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(2));
  auto* name = new TStringField(&ds);
  name->FieldName = QStringLiteral("NAME");
  name->Size = 3;
  name->DisplayLabel = QStringLiteral("Nome");
  ds.Open();
  EXPECT_EQ(ds.FieldCount(), 1);  // persistent data fields: no default fields
  EXPECT_EQ(ds.FieldByName(QStringLiteral("name")), name);
  EXPECT_EQ(ds.FindField(QStringLiteral("ID")), nullptr);
  try {
    ds.FieldByName(QStringLiteral("ID"));
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Campo 'ID' não encontrado"));
  }
  EXPECT_EQ(name->AsString(), QStringLiteral("N1"));
  ds.Close();
  EXPECT_EQ(ds.FieldCount(), 1);  // persistent fields outlive the close

  TMemDataSet plain(IdNameValue(), NumberedRows(1));
  plain.Open();
  QStringList names;
  plain.GetFieldNames(names);
  EXPECT_EQ(names, (QStringList{"ID", "NAME", "VALUE"}));
  QPointer<TField> f = plain.Fields(0);
  plain.Close();
  EXPECT_TRUE(f.isNull());  // default fields go with the close
  EXPECT_EQ(plain.FieldCount(), 0);
}

// A literal name looked up in turn in datasets of the same columns finds each one's own
// field, and a field renamed to a name of the same length is no longer found by the old one.
TEST(DataSetFields, LiteralLookupKeepsEachDataSetsOwnFields)
{
  TMemDataSet a(IdNameValue(), NumberedRows(1)), b(IdNameValue(), NumberedRows(1));
  a.Open();
  b.Open();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.FindFieldLatin1("NAME"), a.Fields(1));
    EXPECT_EQ(b.FindFieldLatin1("NAME"), b.Fields(1));
  }
  a.Fields(1)->FieldName = QStringLiteral("NOME");
  EXPECT_EQ(a.FindFieldLatin1("NAME"), nullptr);
  EXPECT_EQ(a.FindFieldLatin1("NOME"), a.Fields(1));
  EXPECT_EQ(b.FindFieldLatin1("NAME"), b.Fields(1));
  b.Close();
  b.Open();
  EXPECT_EQ(b.FindFieldLatin1("NAME"), b.Fields(1));
  EXPECT_EQ(b.FindFieldLatin1("NAME")->AsString(), a.Fields(1)->AsString());
}

// A literal found already is not found again once the field's name changes where it stands
// (a name made at run time, changed in place, or given anew at the same length).
TEST(DataSetFields, LiteralLookupSeesANameChangedInPlace)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(1));
  const std::function<void(QString&)> mudancas[] = {
      [](QString& N) { N[1] = u'O'; },
      [](QString& N) { N.replace(1, 1, u'O'); },
      [](QString& N) { N = QString::fromLatin1("NOME"); },
  };
  for (const auto& muda : mudancas) {
    TField* f = new TStringField(&ds);
    f->FieldName = QString::fromLatin1("NA") + QString::fromLatin1("ME");
    ASSERT_EQ(ds.FindFieldLatin1("NAME"), f);
    ASSERT_EQ(ds.FindFieldLatin1("NAME"), f);
    muda(f->FieldName);
    EXPECT_EQ(ds.FindFieldLatin1("NAME"), nullptr);
    EXPECT_EQ(ds.FindFieldLatin1("NOME"), f);
    delete f;
  }
}

// Names keep finding the right field while fields are made anew, renamed, added and freed.
TEST(DataSetFields, LookupFollowsFieldsMadeRenamedAddedAndFreed)
{
  auto q = [](const char* N) { return QString::fromUtf8(N); };
  TMemDataSet ds(IdNameValue(), NumberedRows(2));
  ds.Open();
  EXPECT_EQ(ds.FindField(q("value")), ds.Fields(2));  // case ignored
  QPointer<TField> antigo = ds.FieldByName(q("ID"));
  EXPECT_EQ(ds.FindFieldLatin1("ID"), antigo.data());
  ds.Close();
  ds.Open();  // the default fields are made again
  EXPECT_TRUE(antigo.isNull());
  EXPECT_EQ(ds.FindField(q("ID")), ds.Fields(0));
  EXPECT_EQ(ds.FindFieldLatin1("ID"), ds.Fields(0));
  EXPECT_EQ(ds.FieldByNameLatin1("ID"), ds.Fields(0));
  EXPECT_EQ(ds.FieldByName(q("ID"))->AsInteger(), 1);
  ds.Close();

  TMemDataSet p(IdNameValue(), NumberedRows(1));
  auto* a = new TIntegerField(&p);
  a->FieldName = q("ID");
  auto* b = new TStringField(&p);
  b->FieldName = q("NAME");
  EXPECT_EQ(p.FindField(q("ID")), a);
  struct Passo {
    std::function<void()> Faz;
    const char* Nome;
    std::function<TField*()> Esperado;
  };
  TField* c = nullptr;
  const Passo passos[] = {
      {[&] { a->FieldName = q("CODIGO"); }, "CODIGO", [&] { return a; }},
      {[] {}, "ID", [] { return nullptr; }},
      {[&] { b->FieldName = q("ID"); }, "ID", [&] { return b; }},
      {[] {}, "id", [&] { return b; }},
      {[] {}, "NAME", [] { return nullptr; }},
      {[&] { (c = new TFloatField(&p))->FieldName = q("VALUE"); }, "VALUE", [&] { return c; }},
      {[&] { delete a; }, "CODIGO", [] { return nullptr; }},
      {[&] { c->SetIndex(0); }, "VALUE", [&] { return c; }},
      {[] {}, "ID", [&] { return b; }},
  };
  // a text without storage of its own (as a QStringLiteral), over one buffer for every name
  char16_t texto[16] = {};
  int n = 0;
  for (const Passo& passo : passos) {
    passo.Faz();
    EXPECT_EQ(p.FindField(q(passo.Nome)), passo.Esperado()) << "passo " << n << ": " << passo.Nome;
    const QString nome = q(passo.Nome);
    std::copy(nome.utf16(), nome.utf16() + nome.size(), texto);
    const QString bruto = QString::fromRawData(reinterpret_cast<const QChar*>(texto), nome.size());
    EXPECT_EQ(p.FindField(bruto), passo.Esperado()) << "passo " << n << ": " << passo.Nome;
    EXPECT_EQ(p.FindField(bruto), passo.Esperado()) << "passo " << n << ": " << passo.Nome;
    // a literal name found before is found again the same way (twice: the second by its address)
    EXPECT_EQ(p.FindFieldLatin1(passo.Nome), passo.Esperado()) << "passo " << n << ": " << passo.Nome;
    EXPECT_EQ(p.FindFieldLatin1(passo.Nome), passo.Esperado()) << "passo " << n << ": " << passo.Nome;
    ++n;
  }
  EXPECT_EQ(p.FieldCount(), 2);
  try {
    p.FieldByNameLatin1("CODIGO");
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Campo 'CODIGO' não encontrado"));
  }
}

// A name written otherwise than declared finds the first field of that name without case
// (accented letters too), after the field of the exact name; renames are followed.
TEST(DataSetFields, ANameWithoutCaseFindsTheFirstFieldOfItAfterTheExactOne)
{
  auto q = [](const char* N) { return QString::fromUtf8(N); };
  TMemDataSet p(IdNameValue(), NumberedRows(1));
  TField* f[4];
  const char* names[] = {"Nome", "NOME", "Ação", "codigo"};
  for (int i = 0; i < 4; ++i)
    (f[i] = new TStringField(&p))->FieldName = q(names[i]);
  struct Passo {
    std::function<void()> Faz;
    const char* Nome;
    int Esperado;  // -1: none
  };
  const Passo passos[] = {
      {[] {}, "NOME", 1},
      {[] {}, "nome", 0},
      {[] {}, "Nome", 0},
      {[] {}, "AÇÃO", 2},
      {[] {}, "ação", 2},
      {[] {}, "CODIGO", 3},
      {[] {}, "CODIGOS", -1},
      {[&] { f[3]->FieldName = q("AÇÃO"); }, "AÇÃO", 3},
      {[] {}, "ação", 2},
      {[] {}, "codigo", -1},
      {[&] { f[2]->FieldName = q("x"); }, "ação", 3},
      {[&] { f[0]->FieldName = q("nOmE"); }, "nome", 0},
      {[&] { delete f[0]; }, "nome", 1},
  };
  int n = 0;
  for (const Passo& passo : passos) {
    passo.Faz();
    EXPECT_EQ(p.FindField(q(passo.Nome)), passo.Esperado < 0 ? nullptr : f[passo.Esperado])
        << "passo " << n << ": " << passo.Nome;
    ++n;
  }
  EXPECT_THROW(p.FieldByName(q("codigo")), EDatabaseError);
}

// A column definition is found by its name in any case, the first of a repeated name,
// and never by a name that only begins or ends like it.
TEST(DataSetFields, AColumnDefinitionIsFoundByItsWholeNameInAnyCase)
{
  TFieldDefs defs;
  for (const char* nome : {"IDMOV", "IDMOVX", "Ação", "ID", "idmov", "NOMEFANTASIA", "X"})
    defs.Add(QString::fromUtf8(nome), ftString, 10);
  const struct {
    const char* Nome;
    int Esperado;  // -1: none
  } casos[] = {
      {"IDMOV", 0},        {"idMov", 0},        {"IDMOVX", 1}, {"idmovx", 1},       {"AÇÃO", 2},     {"ação", 2},
      {"ACAO", -1},        {"ID", 3},           {"i", -1},     {"IDMO", -1},        {"IDMOVXY", -1}, {"x", 6},
      {"NOMEFANTASIA", 5}, {"nomefantasi", -1}, {"", -1},      {"OMEFANTASIA", -1},
  };
  for (const auto& c : casos) {
    const QString nome = QString::fromUtf8(c.Nome);
    EXPECT_EQ(defs.IndexOf(nome), c.Esperado) << c.Nome;
    EXPECT_EQ(defs.Find(nome), c.Esperado < 0 ? nullptr : &defs.Items(c.Esperado)) << c.Nome;
  }
}

TEST(DataSetFields, PersistentFieldOfAMissingColumnFailsTheOpen)
{
  TMemDataSet ds(IdNameValue(), NumberedRows(1));
  auto* f = new TIntegerField(&ds);
  f->FieldName = QStringLiteral("CODIGO");
  EXPECT_THROW(ds.Open(), EDatabaseError);
  EXPECT_FALSE(ds.Active());
}

// A value is null for the fields and the bound statements exactly when the variant says it
// is: no type, a type made without a value, or a null pointer; an empty text, a zero or an
// unset date is a value.
TEST(NullValue, NullExactlyWhenTheVariantIsNull)
{
  QObject dono;
  const struct {
    const char* Caso;
    QVariant Valor;
    bool Nulo;
  } casos[] = {
      {"sem tipo", QVariant(), true},
      {"inteiro feito nulo", QVariant(QMetaType::fromType<int>()), true},
      {"texto feito nulo", QVariant(QMetaType::fromType<QString>()), true},
      {"zero", QVariant(0), false},
      {"texto vazio", QVariant(QString()), false},
      {"texto", QVariant(QStringLiteral("A")), false},
      {"data não definida", QVariant(QDate()), false},
      {"moeda", QVariant::fromValue(Currency(12)), false},
      {"ponteiro nulo", QVariant::fromValue(static_cast<QObject*>(nullptr)), true},
      {"ponteiro", QVariant::fromValue(&dono), false},
      {"nullptr", QVariant::fromValue(nullptr), true},
  };
  TMemDataSet ds{{{"S", ftString, 5}}, {{QVariant()}}};
  ds.Open();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    EXPECT_EQ(c.Valor.isNull(), c.Nulo);
    EXPECT_EQ(qxdb::IsNullV(c.Valor), c.Nulo);
  }
  // a field's null check and a bound value's follow it
  ds.Edit();
  ds.FieldByName(QStringLiteral("S"))->SetValue(QVariant(QMetaType::fromType<QString>()));
  EXPECT_TRUE(ds.FieldByName(QStringLiteral("S"))->IsNull());
  EXPECT_TRUE(QxIsNullBindValue(QVariant(QMetaType::fromType<int>()), ftInteger));
  EXPECT_FALSE(QxIsNullBindValue(QVariant(0), ftInteger));
}

}  // namespace
