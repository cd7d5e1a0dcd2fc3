/*
 * Checks record copying against a real database, then the dataset helpers around it. The database
 * fixture creates three tables with two source rows for company 1; its tests copy rows to other
 * company codes and read the stored rows back to compare them. The remaining tests need no
 * connection: they build memory datasets or an unopened query and check parameter binding, field
 * and structure copying, typed assignment and insert text. The copier reads the source's current
 * record, so the tests position the source dataset before each copy.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <gtest/gtest.h>

namespace {

// Source row 10 fills the nullable columns and row 11 leaves them NULL, so copying the pair covers
// both values and NULLs.
class CopyRecordDb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    // This pointer lives outside the fixture and would survive the test, so TearDown has to clear
    // it.
    PlenorbQX()->Database = Db;
    Exec(
        "CREATE TABLE GCOPIA (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, NOME VARCHAR(40) NOT NULL, "
        "VALOR NUMERIC(15,4), DATA DATE, OBS TEXT, FOTO BLOB, PRIMARY KEY (CODCOLIGADA, ID))");
    Exec(
        "CREATE TABLE GGRUPO (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, DESCR VARCHAR(20), "
        "PRIMARY KEY (CODCOLIGADA, ID))");
    Exec("CREATE TABLE GCHAVE (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, PRIMARY KEY (CODCOLIGADA, ID))");
    // The length 3 is passed because the middle byte is zero: built from the literal alone, the
    // array would end after 01. The value 12.3456 uses the four decimals that NUMERIC(15,4) keeps.
    ExecSQLCommandDB(Db, "INSERT INTO GCOPIA VALUES (1, 10, 'Granito', 12.3456, :D, :O, :F)",
                     {QDate(2024, 3, 5), QString(300, u'x'), MakeBlobVariant(QByteArray("\x01\x00\xff", 3), ftBlob)});
    Exec("INSERT INTO GCOPIA (CODCOLIGADA, ID, NOME) VALUES (1, 11, 'Mármore')");
    Exec("INSERT INTO GGRUPO VALUES (1, 10, 'Grupo A')");
  }
  void TearDown() override
  {
    // Cleared before the base class tears down, so the shared object does not keep a pointer to a
    // database that is going away.
    PlenorbQX()->Database = nullptr;
    DbTest::TearDown();
  }
  void Exec(const char* Sql) { ExecSQLCommandDB(Db, QString::fromUtf8(Sql), {}); }
  std::unique_ptr<TQXSQuery> Open(const char* Sql) { return OpenSQLQueryDB(Db, QString::fromUtf8(Sql), {}); }
  int Count(const char* Sql) { return ExecSQLValorDB(Db, QString::fromUtf8(Sql), {}, 0).toInt(); }
  // Every column of a row as text, for comparing whole rows.
  QStringList Row(int Company, int Id)
  {
    // The company code is blanked so that copies under different companies compare equal, but its
    // position is kept: index 1 is ID, 2 is NOME and 6 is FOTO. A key that matches no row gives an
    // empty list, and calling at() on that is not allowed.
    auto q = OpenSQLQueryDB(Db, "SELECT * FROM GCOPIA WHERE CODCOLIGADA = :C AND ID = :I", {Company, Id});
    QStringList out;
    if (q->IsEmpty())
      return out;
    // Only ftBlob becomes hex text; a blob field of another type, such as a memo, falls through to
    // AsString. The bytes 01 00 ff come out as "0100ff".
    for (TField* f : *q->Fields())
      out << (f->FieldName == QLatin1String("CODCOLIGADA") ? QString()
              : f->IsBlob() && f->DataType == ftBlob       ? QString::fromLatin1(f->Value().toByteArray().toHex())
                                                           : f->AsString());
    return out;
  }
};

TEST_P(CopyRecordDb, CopiesEveryRowToAnotherCompanyWithTheNewKey)
{
  auto src = Open("SELECT * FROM GCOPIA WHERE CODCOLIGADA = 1 ORDER BY ID");
  TQXSCopyRecord copier(src.get(), "CODCOLIGADA;ID", "GCOPIA", Db);
  // Parameters are numbered by position in each statement. The update sets the five non-key fields
  // first and ends with the keys, so CODCOLIGADA is :1 in the insert but :6 in the update.
  EXPECT_EQ(copier.InsertQuery()->SQLText(),
            QStringLiteral("INSERT INTO GCOPIA\r  (CODCOLIGADA,ID,NOME,VALOR,DATA,OBS,FOTO)\r"
                           "  VALUES (:1,:2,:3,:4,:5,:6,:7)"));
  EXPECT_EQ(copier.UpdateQuery()->SQLText(),
            QStringLiteral("UPDATE GCOPIA SET\r  NOME = :1,\r  VALOR = :2,\r  DATA = :3,\r  OBS = :4,\r  FOTO = :5"
                           "\r  WHERE\r     CODCOLIGADA = :6 AND ID = :7"));
  // One copier serves the whole loop: moving the source is enough to change what is copied, and
  // only the company code is overridden.
  for (src->First(); !src->Eof(); src->Next())
    copier.CopyRecord("CODCOLIGADA", {2}, false);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GCOPIA WHERE CODCOLIGADA = 2"), 2);
  for (int id : {10, 11})
    EXPECT_EQ(Row(2, id), Row(1, id)) << id;  // blob, long memo, decimals and NULLs unchanged
  EXPECT_EQ(Row(2, 10).at(6), QStringLiteral("0100ff"));

  // A new key through both override names.
  src->First();
  // ID changes as well here (99 against 10), so the comparison skips both key columns with mid(2).
  copier.CopyRecord("CODCOLIGADA;ID", {3, 99}, false);
  EXPECT_EQ(Row(3, 99).mid(2), Row(1, 10).mid(2));
}

TEST_P(CopyRecordDb, KeyViolationUpdatesOnlyWhenAllowed)
{
  // Occupies key (2, 10) in advance, so that copying row 10 to company 2 must collide.
  Exec("INSERT INTO GCOPIA (CODCOLIGADA, ID, NOME, VALOR) VALUES (2, 10, 'Antigo', 1)");
  auto src = Open("SELECT * FROM GCOPIA WHERE CODCOLIGADA = 1 AND ID = 10");
  TQXSCopyRecord copier(src.get(), "CODCOLIGADA;ID", "GCOPIA", Db);

  // With false the key violation raises nothing and the existing row stays as it was.
  copier.CopyRecord("CODCOLIGADA", {2}, false);
  EXPECT_EQ(Row(2, 10).at(2), QStringLiteral("Antigo"));

  // With true the collision turns into an update of that row. Overrides apply to the update too:
  // the result is the source row with NOME replaced, and the old VALOR of 1 gives way to 12.3456.
  copier.CopyRecord("CODCOLIGADA;NOME", {2, "Novo"}, true);
  QStringList expected = Row(1, 10);
  expected[2] = QStringLiteral("Novo");
  EXPECT_EQ(Row(2, 10), expected);
  EXPECT_EQ(Row(1, 10).at(2), QStringLiteral("Granito"));  // the source row is untouched

  // Only key fields: the violation is absorbed and nothing changes.
  Exec("INSERT INTO GCHAVE VALUES (1, 10)");
  // With only key columns there is nothing to set, so the update field list is empty. Copying the
  // row without overrides repeats its own key, which guarantees the violation.
  auto keys = Open("SELECT * FROM GCHAVE");
  TQXSCopyRecord keyOnly(keys.get(), "CODCOLIGADA;ID", "GCHAVE", Db);
  EXPECT_TRUE(keyOnly.UpdateFields().isEmpty());
  EXPECT_NO_THROW(keyOnly.CopyRecord("", {}, true));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GCHAVE"), 1);
}

TEST_P(CopyRecordDb, InsideATransactionAViolationDoesNotSpoilItAndOtherErrorsRollBackAll)
{
  Exec("INSERT INTO GCOPIA (CODCOLIGADA, ID, NOME) VALUES (2, 10, 'Antigo')");
  auto src = Open("SELECT * FROM GCOPIA WHERE CODCOLIGADA = 1 ORDER BY ID");
  TQXSCopyRecord copier(src.get(), "CODCOLIGADA;ID", "GCOPIA", Db);

  // Some engines refuse further statements in a transaction once one has failed. The update and
  // the insert after the violation must still work, and Commit must keep both.
  Db->StartTransaction();
  copier.CopyRecord("CODCOLIGADA", {2}, true);  // violation turned into an update
  src->Next();
  copier.CopyRecord("CODCOLIGADA", {2}, false);  // plain insert after it
  Db->Commit();
  EXPECT_EQ(Row(2, 10).at(2), QStringLiteral("Granito"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GCOPIA WHERE CODCOLIGADA = 2"), 2);

  // A batch whose second row breaks a constraint: the caller rolls back, nothing stays.
  Db->StartTransaction();
  src->First();
  copier.CopyRecord("CODCOLIGADA", {5}, false);
  src->Next();
  // An empty QVariant stands for NULL and NOME is NOT NULL. This is not a key violation, so it
  // reaches the caller even though the last argument is false.
  EXPECT_THROW(copier.CopyRecord("CODCOLIGADA;NOME", {5, QVariant()}, false), EDBEngineError);
  // The copier leaves the transaction to its caller. Without this rollback the row (5, 10),
  // inserted just before, would still be pending.
  Db->Rollback();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GCOPIA WHERE CODCOLIGADA = 5"), 0);
}

TEST_P(CopyRecordDb, FieldsOfAnotherTableAreNotCopied)
{
  auto src = Open(
      "SELECT C.*, G.DESCR FROM GCOPIA C JOIN GGRUPO G ON G.CODCOLIGADA = C.CODCOLIGADA "
      "AND G.ID = C.ID");
  // The copier picks fields by the table named in Origin. DESCR names another table and is left
  // out; NOME still counts as GCOPIA despite the owner prefix and the lower case. Of the eight
  // fields, seven remain.
  src->FieldByName("DESCR")->Origin = QStringLiteral("GGRUPO.DESCR");
  src->FieldByName("NOME")->Origin = QStringLiteral("dbo.gcopia.nome");
  TQXSCopyRecord copier(src.get(), "CODCOLIGADA;ID", "GCOPIA", Db);
  EXPECT_EQ(copier.CopyFields().size(), 7);
  EXPECT_FALSE(copier.CopyFields().contains(src->FieldByName("DESCR")));
  copier.CopyRecord("CODCOLIGADA", {2}, false);
  EXPECT_EQ(Row(2, 10), Row(1, 10));
}

TEST_P(CopyRecordDb, MissingKeysAreRefusedBeforeAnythingIsWritten)
{
  auto src = Open("SELECT * FROM GCOPIA WHERE CODCOLIGADA = 1");
  // An empty list, a blank one and an empty item between two separators are refused alike, by the
  // constructor, so no copier exists that could write.
  for (const char* keys : {"", " ", "CODCOLIGADA;;ID"}) {
    try {
      TQXSCopyRecord copier(src.get(), keys, "GCOPIA", Db);
      ADD_FAILURE() << keys;
    } catch (const EDatabaseError& E) {
      EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Campos chave não informados"))) << keys;
    }
  }
  // CODIGO is not a field of the source, which the constructor also refuses.
  EXPECT_THROW(TQXSCopyRecord(src.get(), "CODCOLIGADA;CODIGO", "GCOPIA", Db), EDatabaseError);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GCOPIA"), 2);
}

TEST_P(CopyRecordDb, InsertQueryRowsWritesAllRowsOrNone)
{
  auto src = Open("SELECT * FROM GCOPIA WHERE CODCOLIGADA = 1 ORDER BY ID");
  // The value 7 replaces CODCOLIGADA; the other listed columns come from the source rows.
  InsertQueryRows("GCOPIA", "CODCOLIGADA;ID;NOME;VALOR", src.get(), QVariantList{7}, "CODCOLIGADA");
  auto q = Open("SELECT ID, NOME, VALOR FROM GCOPIA WHERE CODCOLIGADA = 7 ORDER BY ID");
  ASSERT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(q->FieldByName("NOME")->AsString(), QStringLiteral("Granito"));
  // FromRaw counts ten-thousandths: 12.3456 is 123456.
  EXPECT_EQ(q->FieldByName("VALOR")->AsCurrency(), Currency::FromRaw(123456));

  // Company 8 already holds ID 11: the second row fails and the first is not kept.
  Exec("INSERT INTO GCOPIA (CODCOLIGADA, ID, NOME) VALUES (8, 11, 'Ocupado')");
  // The source was already walked by the first call, so this call must rewind it to meet ID 11
  // again. Row 10 goes in first and is undone when row 11 collides; had it stayed, the count would
  // be 2.
  EXPECT_THROW(InsertQueryRows("GCOPIA", "CODCOLIGADA;ID;NOME", src.get(), QVariantList{8}, "CODCOLIGADA"),
               EDBEngineError);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GCOPIA WHERE CODCOLIGADA = 8"), 1);
  // The failure must not leave a transaction open on the connection.
  EXPECT_FALSE(Db->InTransaction());
}

QX_INSTANTIATE_DB_TEST(CopyRecordDb);

TEST(CopyRecord, SetParamsByNameTypesByValueAndNullsWhatIsMissing)
{
  TQXSQuery q;
  q.SetSQLText(QStringLiteral("SELECT :A, :B, :C, :D, :E, :F FROM X"));
  q.Params();
  // Blanks around the names are ignored. Six names meet five values, so F gets NULL. The type
  // follows the value: 256 characters become a memo while "curto" stays a string, and 1.23456 is
  // kept to four decimals as 1.2346.
  SetParamsByName(&q, " A ; B ;C;D;E;F",
                  QVariantList{QString(256, u'm'), 1.23456, qlonglong(5000000000LL), QDate(2024, 1, 2), "curto"});
  struct Case {
    const char* name;
    TFieldType type;
  } cases[] = {
      {"A", ftMemo}, {"B", ftBCD}, {"C", ftLargeint}, {"D", ftDateTime}, {"E", ftString},
  };
  for (const auto& c : cases)
    EXPECT_EQ(q.ParamByName(c.name)->DataType, c.type) << c.name;
  EXPECT_EQ(q.ParamByName("B")->AsCurrency(), Currency::FromRaw(12346));
  EXPECT_EQ(q.ParamByName("C")->AsLargeInt(), 5000000000LL);
  EXPECT_TRUE(IsParamNull(&q, "F"));  // three names, two values: the third is NULL
  EXPECT_FALSE(IsParamNull(&q, "E"));
  // A name that is not a parameter gives false instead of raising, so false alone does not prove
  // that a value is present.
  EXPECT_FALSE(IsParamNull(&q, "NENHUM"));

  // A value that is not a list supplies nothing, so A and B lose what the first call gave them.
  SetParamsByName(&q, "A;B", QVariant(QStringLiteral("não é lista")));
  EXPECT_TRUE(IsParamNull(&q, "A"));
  EXPECT_TRUE(IsParamNull(&q, "B"));
}

// An in-memory dataset with the given columns and rows.
std::unique_ptr<TClientDataSet> Memory(const QList<QPair<const char*, TFieldType>>& Columns,
                                       const QList<QVariantList>& Rows)
{
  // The column definitions must be complete before CreateDataSet. Row values go in by column
  // position, and First() is needed because appending leaves the cursor on the last row.
  auto ds = std::make_unique<TClientDataSet>();
  for (const auto& [name, type] : Columns)
    ds->FieldDefs()->Add(QString::fromUtf8(name), type, type == ftString ? 20 : 0);
  ds->CreateDataSet();
  for (const QVariantList& r : Rows)
    ds->AppendRecord(r);
  ds->First();
  return ds;
}

TEST(CopyRecord, CopyRecordFieldsSkipsNullsAndCanSilenceTheTargetEvents)
{
  // NOME is NULL in the source and SO_ORIGEM has no counterpart in the target; neither may disturb
  // the copy.
  auto src = Memory({{"ID", ftInteger}, {"NOME", ftString}, {"SO_ORIGEM", ftString}}, {{7, QVariant(), "x"}});
  auto dst = Memory({{"ID", ftInteger}, {"NOME", ftString}}, {{1, "Mantido"}});
  int changes = 0;
  dst->FieldByName("ID")->OnChange = [&](TField*) { ++changes; };

  EXPECT_TRUE(CopyRecordFields(src.get(), dst.get(), false));
  // The call puts the target in edit mode and does not post, which is left to the caller.
  EXPECT_EQ(dst->State(), dsEdit);
  EXPECT_EQ(dst->FieldByName("ID")->AsInteger(), 7);
  EXPECT_EQ(dst->FieldByName("NOME")->AsString(), QStringLiteral("Mantido"));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(dst->FieldByName("ID")->OnChange);  // given back

  // The new 8 is read while the source is still being edited, without a Post.
  src->Edit();
  src->FieldByName("ID")->SetAsInteger(8);
  EXPECT_TRUE(CopyRecordFields(src.get(), dst.get(), true));
  EXPECT_EQ(changes, 1);

  // The handler's own text does not reach the caller's message, which is a fixed one.
  dst->FieldByName("ID")->OnValidate = [](TField*) { throw Exception(QStringLiteral("inválido")); };
  try {
    CopyRecordFields(src.get(), dst.get(), true);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Erro durante cópia de registros"));
  }
  // A closed target gives false, not an exception.
  dst->Cancel();
  dst->Close();
  EXPECT_FALSE(CopyRecordFields(src.get(), dst.get(), true));
}

TEST(CopyRecord, CopyDataSetStructureModes)
{
  auto src = Memory({{"ID", ftInteger}, {"NOME", ftString}, {"VALOR", ftFloat}},
                    {{1, "a", 1.5}, {2, "b", 2.5}, {3, "c", 3.5}});
  // Stands on the second record, so that mode 1 (ID 2) cannot be mistaken for copying the first.
  src->Next();
  struct Case {
    int mode;
    // Mode 0 copies only the structure, 1 adds the current record and 2 adds all of them.
    QList<int> ids;
  } cases[] = {{0, {}}, {1, {2}}, {2, {1, 2, 3}}};
  for (const auto& c : cases) {
    TClientDataSet client;
    // A leftover definition that the copied structure must replace.
    client.FieldDefs()->Add(QStringLiteral("VELHO"), ftString, 5);
    CopyDataSetStructure(&client, src.get(), c.mode);
    ASSERT_TRUE(client.Active());
    QStringList names;
    client.GetFieldNames(names);
    EXPECT_EQ(names, QStringList({"ID", "NOME", "VALOR"}));
    QList<int> ids;
    for (client.First(); !client.Eof(); client.Next())
      ids << client.FieldByName("ID")->AsInteger();
    EXPECT_EQ(ids, c.ids) << c.mode;
    if (c.mode == 2) {
      client.First();
      EXPECT_EQ(client.FieldByName("NOME")->AsString(), QStringLiteral("a"));
      EXPECT_DOUBLE_EQ(client.FieldByName("VALOR")->AsFloat(), 1.5);
    }
    // Puts the source back on record 2, so the next case does not depend on where the copy left
    // it.
    src->First();
    src->Next();
  }
}

TEST(CopyRecord, SetFieldValueVariantByTypeAlsoOnReadOnlyFields)
{
  auto ds = Memory({{"S", ftString}, {"I", ftInteger}, {"F", ftFloat}, {"D", ftDateTime}, {"B", ftBoolean}},
                   {{"x", 1, 1.0, QDateTime(), true}});
  ds->Edit();
  // Assignment must get past the flag and put it back; the last loop checks this after the two
  // failed assignments as well.
  for (TField* f : *ds->Fields())
    f->ReadOnly = true;
  SetFieldValueVariant(ds->FieldByName("S"), 42);
  SetFieldValueVariant(ds->FieldByName("I"), QStringLiteral("17"));
  // Going through money rounds to four decimals: 2.123456 is 21234.56 ten-thousandths, which
  // becomes 21235, or 2.1235.
  SetFieldValueVariant(ds->FieldByName("F"), 2.123456);
  SetFieldValueVariant(ds->FieldByName("D"), QDate(2024, 2, 29));
  EXPECT_EQ(ds->FieldByName("S")->AsString(), QStringLiteral("42"));
  EXPECT_EQ(ds->FieldByName("I")->AsInteger(), 17);
  EXPECT_DOUBLE_EQ(ds->FieldByName("F")->AsFloat(), 2.1235);  // through money: four decimals
  EXPECT_EQ(ds->FieldByName("D")->AsDateTime(), QDate(2024, 2, 29).startOfDay());
  SetFieldValueVariant(ds->FieldByName("S"), QVariant());
  EXPECT_TRUE(ds->FieldByName("S")->IsNull());
  try {
    // Boolean fields are not among the supported types, and the error names the field.
    SetFieldValueVariant(ds->FieldByName("B"), false);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Tipo de dado desconhecido para o campo: B"));
  }
  EXPECT_THROW(SetFieldValueVariant(ds->FieldByName("I"), QStringLiteral("dezessete")), EConvertError);
  for (TField* f : *ds->Fields())
    EXPECT_TRUE(f->ReadOnly) << f->FieldName.toStdString();
}

TEST(CopyRecord, ValueArraysAndTheInsertText)
{
  auto ds = Memory({{"ID", ftInteger}, {"CODCOLIGADA", ftInteger}, {"NOME", ftString}}, {{5, 1, "Ana"}});
  // Results follow the order of the names, not of the columns. An unknown name keeps its place as
  // an empty value, so positions still match the list.
  EXPECT_EQ(GetFieldValues("NOME;NADA; ID", ds.get()), QVariantList({"Ana", QVariant(), 5}));
  // An empty item between separators is kept as "", yet an empty text gives an empty list, not a
  // single empty item.
  EXPECT_EQ(ListToVariantArray("A;B;;C"), QVariantList({"A", "B", "", "C"}));
  EXPECT_TRUE(ListToVariantArray("").isEmpty());

  QVariantList values;
  QString sql;
  InsertRecordSQL(ds.get(), values, 9, "GTAB", sql);
  EXPECT_EQ(sql, QStringLiteral("INSERT INTO GTAB VALUES(:CODCOLIGADA, :CODCOLIGADA, :NOME)"));
  // The company argument 9 replaces the record's own 1 wherever CODCOLIGADA stands; the other
  // values follow column order. The second call reuses the list and must replace its contents, not
  // add to them.
  EXPECT_EQ(values, QVariantList({5, 9, "Ana"}));
  auto first = Memory({{"CODCOLIGADA", ftInteger}, {"ID", ftInteger}}, {{1, 5}});
  InsertRecordSQL(first.get(), values, 9, "GTAB", sql);
  EXPECT_EQ(sql, QStringLiteral("INSERT INTO GTAB VALUES(:CODCOLIGADA, :ID)"));
  EXPECT_EQ(values, QVariantList({9, 5}));
}

}  // namespace
