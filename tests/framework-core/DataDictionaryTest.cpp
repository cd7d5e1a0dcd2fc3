/*
 * Tests the data dictionary from two sides: field preferences stored in GPREFCAMPOS and column
 * captions stored in GCAMPOS. The first fixture opens a default connection, sets the current
 * company and system, and lets a dictionary load preferences, save them and hook datasets so that
 * new records take defaults and posts check required columns. The second builds the schema, new or
 * upgraded, and checks that captions exist and reach the fields' display names. Both touch state
 * shared beyond the test, namely the current company, the control redirect and the cached
 * captions, so it has to be put back afterwards.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSDictionary.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace ddtest {

// A data-aware control as the forms publish it.
class TFakeDBEdit : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString DataField MEMBER DataField)
  Q_PROPERTY(TDataSource* DataSource MEMBER DataSource)
public:
  // GetControlField gets a plain QObject pointer, so it can reach these only through the
  // properties declared above, by their names.
  QString DataField;
  TDataSource* DataSource = nullptr;
};

}  // namespace ddtest

namespace {

// Company 1 of system "T" with a small registry table and its field preferences.
class DataDictionary : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    // The schema must come first: it creates GPREFCAMPOS, which Pref fills.
    RunSchema(*Db, SchemaFiles());
    ExecSQLCommandDB(Db,
                     "CREATE TABLE TDDMOV (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, SERIE VARCHAR(5), "
                     "QTD INTEGER, OBS VARCHAR(20), PRIMARY KEY (CODCOLIGADA, IDMOV))",
                     {});
    // A second connection to the same database as Db. No test hands the dictionary a connection,
    // so the assertion below makes sure that the default one is Main.
    Main = std::make_unique<TQXSDatabase>();
    Main->DatabaseName = QStringLiteral("QXSMAIN");
    Main->AliasName = AliasName;
    Main->Open();
    ASSERT_EQ(DefaultConnection(), Main.get());
    // Remembers the shared company and system so that TearDown can restore them for later tests.
    FColigada = PlenorbQX()->CodColigada;
    FSistema = PlenorbQX()->CodSistema;
    PlenorbQX()->CodColigada = 1;
    PlenorbQX()->CodSistema = QStringLiteral("T");
  }
  void TearDown() override
  {
    // The dictionary goes first, while its connection is still open. Left to the destructor the
    // order would be the reverse, because members are destroyed from last to first and Main is
    // declared after Dictionary.
    Dictionary.reset();
    PlenorbQX()->CodColigada = FColigada;
    PlenorbQX()->CodSistema = FSistema;
    Main.reset();
    DbTest::TearDown();
  }
  void Pref(int Coligada, const char* Tabela, const char* Coluna, const char* Obrigatorio, const char* Default)
  {
    // The insert names no columns, so the values must keep the table's column order: company,
    // system, table key, column, required as "T" or "F", default.
    ExecSQLCommandDB(Db, "INSERT INTO GPREFCAMPOS VALUES(:1,:2,:3,:4,:5,:6)",
                     {Coligada, QStringLiteral("T"), QString::fromLatin1(Tabela), QString::fromLatin1(Coluna),
                      QString::fromLatin1(Obrigatorio), QString::fromLatin1(Default)});
  }
  QStringList Stored(const char* Tabela)
  {
    // Lists company 1's rows for one table key as column/required/default, for example
    // "SERIE/T/A", sorted so that whole lists can be compared.
    QStringList rows;
    ForEachSQLRecordDB(Db,
                       "SELECT NOMECOLUNA, OBRIGATORIO, VALORDEFAULT FROM GPREFCAMPOS WHERE CODCOLIGADA = 1 AND "
                       "NOMETABELA = :1 ORDER BY NOMECOLUNA",
                       {QString::fromLatin1(Tabela)}, [&](TDataSet* D) {
                         rows << D->Fields(0)->AsString() + u'/' + D->Fields(1)->AsString() + u'/' +
                                     D->Fields(2)->AsString();
                       });
    return rows;
  }
  std::unique_ptr<TQXSTable> OpenTable()
  {
    auto t = std::make_unique<TQXSTable>();
    // Opened through Main, the connection registered under this name, and not through Db.
    t->DatabaseName = QStringLiteral("QXSMAIN");
    t->TableName = QStringLiteral("TDDMOV");
    t->Open();
    return t;
  }
  std::unique_ptr<TDataDictionary> Dictionary = std::make_unique<TDataDictionary>();
  std::unique_ptr<TQXSDatabase> Main;

private:
  int FColigada = 0;
  QString FSistema;
};

TEST_P(DataDictionary, VariantKeyReadsColumnsOfItsTableAndRowsOfItsOwn)
{
  Pref(1, "TDDMOV_1", "SERIE", "T", "A");
  Pref(1, "TDDMOV_1", "SUMIU", "T", "");  // column no longer in the table
  Pref(1, "TDDMOV", "SERIE", "F", "B");
  Pref(2, "TDDMOV_1", "OBS", "T", "x");
  // The key TDDMOV_1 takes its columns from TDDMOV but its preferences only from rows stored under
  // TDDMOV_1. The plain TDDMOV row with default B must not mix in.
  TFieldPreferences* serie = Dictionary->GetPreferences(QStringLiteral("TDDMOV_1"), QStringLiteral("SERIE"));
  ASSERT_NE(serie, nullptr);
  EXPECT_TRUE(serie->Required());
  EXPECT_EQ(serie->DefaultValue(), QStringLiteral("A"));
  TFieldPreferences* obs = Dictionary->GetPreferences(QStringLiteral("TDDMOV_1"), QStringLiteral("OBS"));
  ASSERT_NE(obs, nullptr);  // a column without a row gets empty preferences
  EXPECT_FALSE(obs->Required());
  // A stored row is not enough: SUMIU is no column of the table, so there are no preferences for
  // it. An empty column name gives null as well.
  EXPECT_EQ(Dictionary->GetPreferences(QStringLiteral("TDDMOV_1"), QStringLiteral("SUMIU")), nullptr);
  EXPECT_EQ(Dictionary->GetPreferences(QStringLiteral("TDDMOV_1"), QString()), nullptr);
  EXPECT_EQ(Dictionary->GetPreferences(QStringLiteral("TDDMOV"), QStringLiteral("SERIE"))->DefaultValue(),
            QStringLiteral("B"));
  // The variant and the plain table are separate entries, hence two. Looking up a name that
  // differs only in case must not add a third.
  EXPECT_EQ(Dictionary->TableCount(), 2);
  EXPECT_EQ(Dictionary->FindTable(QStringLiteral("tddmov_1")), Dictionary->FindTable(QStringLiteral("TDDMOV_1")));

  // loaded rows mark the table modified: saving drops the row of the missing column, and
  // preferences neither required nor with a default are not written
  EXPECT_TRUE(Dictionary->FindTable(QStringLiteral("TDDMOV_1"))->Modified());
  Dictionary->SaveAll();
  EXPECT_EQ(Stored("TDDMOV_1"), QStringList({"SERIE/T/A"}));
  EXPECT_FALSE(Dictionary->FindTable(QStringLiteral("TDDMOV_1"))->Modified());

  // Without the required mark and the default, SERIE has nothing left to store, so saving removes
  // its row. OBS is not required but has a default, which is enough to be written. Both pointers
  // are used after SaveAll, so saving must not replace the preference objects.
  serie->SetRequired(false);
  serie->SetDefaultValue(QString());
  obs->SetDefaultValue(QStringLiteral("nada"));
  Dictionary->SaveAll();
  EXPECT_EQ(Stored("TDDMOV_1"), QStringList({"OBS/F/nada"}));
  // Saving rewrites rows of the current company only; the one of company 2 must survive.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM GPREFCAMPOS WHERE CODCOLIGADA = 2", {}, 0).toInt(), 1);
}

TEST_P(DataDictionary, FailedLoadIsForgottenAndTriedAgain)
{
  try {
    // The key refers to a table TDDNOVA that does not exist yet, so its columns cannot be read.
    Dictionary->GetPreferences(QStringLiteral("TDDNOVA_2"), QStringLiteral("X"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Não foi possível carregar as informações referentes à tabela TDDNOVA_2"));
  }
  // No entry may remain after the failure. A half-loaded one would be found by the next call,
  // which would then not read the table just created.
  EXPECT_EQ(Dictionary->FindTable(QStringLiteral("TDDNOVA_2")), nullptr);
  ExecSQLCommandDB(Db, "CREATE TABLE TDDNOVA (X INTEGER NOT NULL PRIMARY KEY)", {});
  EXPECT_NE(Dictionary->GetPreferences(QStringLiteral("TDDNOVA_2"), QStringLiteral("X")), nullptr);
}

TEST_P(DataDictionary, NewRecordsTakeDefaultsAfterTheDataSetsOwnHandler)
{
  Pref(1, "TDDMOV_9", "SERIE", "F", "A1");
  Pref(1, "TDDMOV_9", "QTD", "F", "7");
  Pref(1, "TDDMOV_9", "OBS", "F", "obs");
  auto t = OpenTable();
  QStringList calls;
  // The dataset's own handler runs first and sets Z. The dictionary's default is applied after it
  // and wins, so SERIE ends as A1.
  t->OnNewRecord = [&](TDataSet* D) {
    calls << QStringLiteral("own");
    D->FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("Z"));
  };
  t->FieldByName(QStringLiteral("QTD"))->DefaultExpression = QStringLiteral("3");
  t->FieldByName(QStringLiteral("OBS"))->ReadOnly = true;
  // Any field of the dataset serves to register it. The callback supplies the variant suffix: "9"
  // leads to the key TDDMOV_9, where the three defaults were stored.
  Dictionary->RegisterDataSet(t->FieldByName(QStringLiteral("SERIE")), QString(), [&](TDataSet*) {
    calls << QStringLiteral("suffix");
    return QStringLiteral("9");
  });
  t->Insert();
  EXPECT_EQ(calls.first(), QStringLiteral("own"));
  EXPECT_EQ(t->FieldByName(QStringLiteral("SERIE"))->AsString(), QStringLiteral("A1"));
  // A field with a default expression of its own is passed over, so the stored 7 is not applied.
  EXPECT_NE(t->FieldByName(QStringLiteral("QTD"))->AsString(), QStringLiteral("7"));  // its own default expression
  EXPECT_TRUE(t->FieldByName(QStringLiteral("OBS"))->IsNull());  // read-only
  t->Cancel();

  // Unregistering must give back the handler that was replaced. SERIE then stays Z, which shows
  // that the dictionary no longer takes part.
  Dictionary->UnregisterDataSet(t->FieldByName(QStringLiteral("SERIE")));
  EXPECT_FALSE(Dictionary->IsRegistered(t.get()));
  t->Insert();
  EXPECT_EQ(t->FieldByName(QStringLiteral("SERIE"))->AsString(), QStringLiteral("Z"));  // own handler back
  t->Cancel();
}

TEST_P(DataDictionary, InvalidDefaultAbandonsTheInsert)
{
  // QTD is an integer column, so this text cannot be converted. It is accepted when stored and
  // only fails when a new record tries to use it.
  Pref(1, "TDDMOV", "QTD", "F", "abc");
  auto t = OpenTable();
  Dictionary->RegisterDataSet(t->FieldByName(QStringLiteral("QTD")), QString(), {});
  try {
    t->Insert();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("\"abc\" não é válido para o Valor Default do campo QTD"));
  }
  // The exception may leave the dataset in insert mode; if so, the pending record is dropped
  // before the table is destroyed.
  if (t->State() == dsInsert)
    t->Cancel();
}

TEST_P(DataDictionary, RequiredColumnsOfTheCheckedTablesStopThePost)
{
  Pref(1, "TDDMOV", "OBS", "T", "");
  auto t = OpenTable();
  int own = 0;
  // The dataset's own handler is still called when the dictionary then refuses the post, hence own
  // is 1 after the failure.
  t->BeforePost = [&](TDataSet*) { ++own; };
  // The list names the tables whose required columns are checked, separated by semicolons;
  // "tddmov" matches TDDMOV in spite of the case.
  Dictionary->RegisterDataSet(t->FieldByName(QStringLiteral("IDMOV")), QStringLiteral("TOUTRA;tddmov"), {});
  t->Insert();
  t->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  t->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(10);
  // The error message shows this label, not the column name.
  t->FieldByName(QStringLiteral("OBS"))->DisplayLabel = QStringLiteral("Observação");
  try {
    t->Post();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("O campo 'Observação' deve ter um valor"));
  }
  EXPECT_EQ(own, 1);
  // The refused record stays in insert mode, so the user can fill in the field and post again
  // without typing the rest once more.
  EXPECT_EQ(t->State(), dsInsert);
  t->FieldByName(QStringLiteral("OBS"))->SetAsString(QStringLiteral("ok"));
  t->Post();
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT OBS FROM TDDMOV WHERE IDMOV = 10", {}, QString()).toString(),
            QStringLiteral("ok"));

  // a table outside the list, an invisible field: not checked
  Dictionary->UnregisterDataSet(t->FieldByName(QStringLiteral("IDMOV")));
  Dictionary->RegisterDataSet(t->FieldByName(QStringLiteral("IDMOV")), QStringLiteral("TOUTRA"), {});
  t->Insert();
  t->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  t->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(11);
  t->Post();
  Dictionary->UnregisterDataSet(t->FieldByName(QStringLiteral("IDMOV")));
  Dictionary->RegisterDataSet(t->FieldByName(QStringLiteral("IDMOV")), QString(), {});
  t->FieldByName(QStringLiteral("OBS"))->Visible = false;
  t->Insert();
  t->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  t->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(12);
  t->Post();
  // Records 10, 11 and 12: the last two were posted with OBS empty, so neither was stopped.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM TDDMOV", {}, 0).toInt(), 3);
}

TEST_P(DataDictionary, OriginsAndControls)
{
  Pref(1, "TDDMOV", "SERIE", "T", "S1");
  auto q = OpenSQLQueryDB(Main.get(), "SELECT IDMOV, SERIE AS S FROM TDDMOV", {});
  TField* s = q->FieldByName(QStringLiteral("S"));
  EXPECT_EQ(Dictionary->GetFieldPreferences(s, {}), nullptr);  // a query field without origin
  // Preferences are found through Origin, not through the field name: the alias S leads to SERIE
  // of TDDMOV, with the owner prefix and the case ignored.
  s->Origin = QStringLiteral("dbo.tddmov.serie");
  ASSERT_NE(Dictionary->GetFieldPreferences(s, {}), nullptr);
  EXPECT_EQ(Dictionary->GetFieldPreferences(s, {})->DefaultValue(), QStringLiteral("S1"));

  // a control shows the last field of its DataField list
  TDataSource source;
  source.SetDataSet(q.get());
  ddtest::TFakeDBEdit control;
  control.DataField = QStringLiteral("IDMOV;S");
  EXPECT_EQ(GetControlField(&control), nullptr);  // no data source
  control.DataSource = &source;
  EXPECT_EQ(GetControlField(&control), s);
  // An unknown field name gives null and does not raise.
  control.DataField = QStringLiteral("NADA");
  EXPECT_EQ(GetControlField(&control), nullptr);
  QObject plain;  // no DataField property
  EXPECT_EQ(GetControlField(&plain), nullptr);
  // an inner control stands for its owner
  ddtest::TFakeDBEdit inner;
  // Both objects live on the stack. The inner one is declared later and so destroyed first, which
  // detaches it from its parent; in the reverse order the parent would try to delete it.
  inner.setParent(&control);
  control.DataField = QStringLiteral("S");
  // The inner control has no data source of its own, so without the redirect the result would be
  // null.
  SetControlFieldRedirect([](QObject* C) { return C->parent(); });
  EXPECT_EQ(GetControlField(&inner), s);
  // The redirect is held outside this test and would otherwise affect controls looked up by later
  // ones.
  SetControlFieldRedirect({});
}

TEST_P(DataDictionary, ControlsOfCalculatedAndLookupFields)
{
  auto lookup = OpenSQLQueryDB(Main.get(), "SELECT IDMOV, OBS FROM TDDMOV", {});
  TQXSQuery q;
  q.DatabaseName = Main->DatabaseName;
  q.SQL << QStringLiteral("SELECT CODCOLIGADA, IDMOV FROM TDDMOV");
  // Creating the fields by hand before Open lets the calculated and lookup fields stand beside the
  // stored ones; the query itself returns only two columns.
  for (const char* n : {"CODCOLIGADA", "IDMOV"})
    CreateFieldOfType(ftInteger, &q)->FieldName = QString::fromLatin1(n);
  TField* calc = CreateFieldOfType(ftString, &q);
  calc->FieldName = QStringLiteral("CALC");
  calc->FieldKind = fkCalculated;
  TField* look = CreateFieldOfType(ftString, &q);
  look->FieldName = QStringLiteral("LOOKMOV");
  look->FieldKind = fkLookup;
  look->LookupDataSet = lookup.get();
  look->KeyFields = QStringLiteral("CODCOLIGADA;IDMOV");
  look->LookupKeyFields = QStringLiteral("CODCOLIGADA;IDMOV");
  look->LookupResultField = QStringLiteral("OBS");
  q.Open();
  TDataSource source;
  source.SetDataSet(&q);
  ddtest::TFakeDBEdit control;
  control.DataSource = &source;
  control.DataField = QStringLiteral("LOOKMOV");
  // A lookup field shows a value from another dataset, so its control stands for the key it is
  // found by. With two key fields the last one counts, here IDMOV, in line with the rule for
  // DataField lists.
  EXPECT_EQ(GetControlField(&control), q.FieldByName(QStringLiteral("IDMOV")));
  control.DataField = QStringLiteral("CALC");
  // A calculated field has no column behind it, so its control has no field to offer.
  EXPECT_EQ(GetControlField(&control), nullptr);
}

QX_INSTANTIATE_DB_TEST(DataDictionary);

// Every column of every table of the schema has its caption in the dictionary, in a new
// database and in one upgraded from the steps before the captions.
class DictionaryCaptions : public qxtest::DbTest {
protected:
  void TearDown() override
  {
    // Captions are kept outside the fixture. Without this the next test would see those read from
    // the database of this one.
    ClearDictionaryCaptions();
    DbTest::TearDown();
  }
  // The tables the schema files leave, each once: those created, less those dropped, under
  // the names they were renamed to.
  static QStringList Tabelas()
  {
    // One alternative matches at a time: group 1 holds a created table, 2 a dropped one, 3 and 4
    // the old and new names of a rename.
    static const QRegularExpression passo(
        QStringLiteral("CREATE TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)|DROP TABLE\\s+(?:IF\\s+EXISTS\\s+)?(\\w+)|"
                       "ALTER TABLE\\s+(\\w+)\\s+RENAME TO\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    // Steps are replayed in file order, so a later drop or rename acts on what came before:
    // creating A and then renaming it to B leaves only B. Names are put in upper case so that
    // spelling differences do not produce two entries.
    for (const auto& [nome, texto] : SchemaFiles())
      for (const QRegularExpressionMatch& m : passo.globalMatch(QString::fromUtf8(texto))) {
        if (!m.captured(1).isEmpty() && !out.contains(m.captured(1).toUpper()))
          out << m.captured(1).toUpper();
        if (!m.captured(2).isEmpty())
          out.removeAll(m.captured(2).toUpper());
        if (!m.captured(3).isEmpty()) {
          out.removeAll(m.captured(3).toUpper());
          // The new name may already be listed, for instance when a table was created under it
          // earlier, and must not appear twice.
          if (!out.contains(m.captured(4).toUpper()))
            out << m.captured(4).toUpper();
        }
      }
    return out;
  }
  // The columns of the schema's tables without a caption ("TABELA.COLUNA").
  QStringList SemLegenda()
  {
    QStringList out;
    for (const QString& t : Tabelas()) {
      QStringList colunas;
      // The condition is never true, so the query returns the column names and no rows.
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t), {})->GetFieldNames(colunas);
      // Adds "#" to the real columns, so GCAMPOS must also hold an entry with that column name for
      // every table.
      colunas.prepend(QStringLiteral("#"));
      // A missing row, a NULL and a text of blanks all count as having no caption.
      for (const QString& c : colunas)
        if (ExecSQLValorDB(Db, QStringLiteral("SELECT DESCRICAO FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"),
                           {t, c.toUpper()}, QVariant())
                .toString()
                .trimmed()
                .isEmpty())
          out << t + u'.' + c.toUpper();
    }
    return out;
  }
};

TEST_P(DictionaryCaptions, NewDatabase)
{
  RunSchema(*Db, SchemaFiles());
  // Guards the next check: if the pattern stopped matching, the table list would be empty and no
  // caption could be reported missing.
  ASSERT_GT(Tabelas().size(), 60);
  EXPECT_EQ(SemLegenda(), QStringList());
  // the captions are the forms' words
  const struct {
    const char* Tabela;
    const char* Coluna;
    const char* Legenda;
  } casos[] = {{"GFILIAL", "INSCRICAOESTADUAL", "Inscrição Estadual"},
               {"GFILIAL", "CODFILIAL", "Código"},
               {"GFILIAL", "CGC", "CNPJ"},
               {"GCOLIGADA", "NOMEFANTASIA", "Nome Fantasia"},
               {"GACESSO", "DBPASSWORD", "Senha do Banco de Dados"},
               {"GFILIAL", "ESTADO", "Estado"}};
  for (const auto& c : casos)
    EXPECT_EQ(DictionaryCaption(Db, QString::fromLatin1(c.Tabela), QString::fromLatin1(c.Coluna)),
              QString::fromUtf8(c.Legenda))
        << c.Coluna;
}

TEST_P(DictionaryCaptions, UpgradedDatabase)
{
  QList<QPair<QString, QByteArray>> antes;
  // Schema files are ordered by the number before the first dash. Those up to 27 make up the
  // database from before the captions; 28 and later are left for the upgrade.
  for (const auto& f : SchemaFiles())
    if (f.first.section(u'-', 0, 0).toInt() < 28)
      antes << f;
  // Makes sure that some steps were held back, or there would be no upgrade to test.
  ASSERT_LT(antes.size(), SchemaFiles().size());
  RunSchema(*Db, antes);
  // a caption of the installation is kept, an empty one is filled in
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES ('GFILIAL', 'FAX', "
                                  "'Fax da Filial')"),
                   {});
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES ('GFILIAL', 'RUA', '')"),
                   {});
  // The full list is passed again, including steps already applied, so running the schema over an
  // existing database must cope with them. The two captions inserted above have to be in place
  // before this call.
  RunSchema(*Db, SchemaFiles());
  EXPECT_EQ(SemLegenda(), QStringList());
  EXPECT_EQ(DictionaryCaption(Db, QStringLiteral("GFILIAL"), QStringLiteral("FAX")), QStringLiteral("Fax da Filial"));
  EXPECT_EQ(DictionaryCaption(Db, QStringLiteral("GFILIAL"), QStringLiteral("RUA")), QStringLiteral("Rua"));
}

// A field the code left without a label is shown by the caption of the table column it
// reads, through a join and an alias, in its messages too; a label set in code, an
// expression and a column outside the dictionary keep their own. The dictionary is read
// once.
TEST_P(DictionaryCaptions, FieldsWithoutLabelShowTheirColumnsCaption)
{
  RunSchema(*Db, SchemaFiles());
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Modelo', "
                                  "'1', 'Modelo')"),
                   {});
  // Gives filial.Edit() below a record to work on.
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')"),
                   {});
  // The same column name can have different captions: CODCOLIGADA is "Código" in GCOLIGADA but
  // "Coligada" in GPERMIS. The lookup must therefore know which table a field was read from, even
  // behind a join or an alias. COUNT(*) comes from no column and keeps its name.
  const struct {
    const char* Sql;
    const char* Campo;
    const char* Rotulo;  // set in code
    const char* Nome;
  } casos[] = {
      // the company's code, not the permission's
      {"SELECT C.* FROM GPERMIS P, GCOLIGADA C WHERE P.CODCOLIGADA = C.CODCOLIGADA", "CODCOLIGADA", "", "Código"},
      {"SELECT CODCOLIGADA FROM GPERMIS", "CODCOLIGADA", "", "Coligada"},
      {"SELECT F.NOMEFANTASIA AS APELIDO FROM GFILIAL F", "APELIDO", "", "Nome Fantasia"},
      {"SELECT INSCRICAOESTADUAL FROM GFILIAL", "INSCRICAOESTADUAL", "", "Inscrição Estadual"},
      {"SELECT CGC FROM GFILIAL", "CGC", "CPF/CNPJ", "CPF/CNPJ"},
      {"SELECT COUNT(*) AS TOTAL FROM GFILIAL", "TOTAL", "", "TOTAL"},
  };
  for (const auto& c : casos) {
    auto q = OpenSQLQueryDB(Db, QString::fromLatin1(c.Sql), {});
    TField* f = q->FieldByName(QString::fromLatin1(c.Campo));
    // An empty label counts as none and lets the dictionary's caption through; the label set for
    // CGC takes precedence over it.
    f->DisplayLabel = QString::fromUtf8(c.Rotulo);
    EXPECT_EQ(f->DisplayName(), QString::fromUtf8(c.Nome)) << c.Sql;
  }
  // a table's fields, and the message of a read-only one
  TQXSTable filial;
  filial.DatabaseName = Db->DatabaseName;
  filial.TableName = QStringLiteral("GFILIAL");
  filial.Open();
  EXPECT_EQ(filial.FieldByName(QStringLiteral("CODFILIAL"))->DisplayName(), QStringLiteral("Código"));
  filial.Edit();
  // The assignment must fail with a message that uses the caption "Estado", not the column name.
  filial.FieldByName(QStringLiteral("ESTADO"))->ReadOnly = true;
  try {
    filial.FieldByName(QStringLiteral("ESTADO"))->SetAsString(QStringLiteral("ES"));
    ADD_FAILURE() << "campo só de leitura alterado";
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("O campo 'Estado' não pode ser modificado"));
  }
  filial.Cancel();
  // read once: a caption changed afterwards shows after the captions are cleared
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE GCAMPOS SET DESCRICAO = 'Filial' WHERE TABELA = 'GFILIAL' AND "
                                  "COLUNA = 'CODFILIAL'"),
                   {});
  // The update alone does not show, because captions already read are reused.
  EXPECT_EQ(filial.FieldByName(QStringLiteral("CODFILIAL"))->DisplayName(), QStringLiteral("Código"));
  ClearDictionaryCaptions();
  // The same open field now gives the new text, so it does not hold the caption itself but asks
  // for it whenever its name is shown.
  EXPECT_EQ(filial.FieldByName(QStringLiteral("CODFILIAL"))->DisplayName(), QStringLiteral("Filial"));
}

QX_INSTANTIATE_DB_TEST(DictionaryCaptions);

}  // namespace

#include "DataDictionaryTest.moc"
