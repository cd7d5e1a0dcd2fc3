#include "DbFixture.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/SqlSupport.h"
#include "db/TDatabase.h"
#include "db/postgresql/PgBackend.h"
#include "db/sqlite/SqliteBackend.h"
#include "db/sqlite/SqliteColumnTypes.h"
#include <QtCore/QDateTime>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

using qxtest::SelectAll;

namespace {

QList<QVariantList> Rest(TSqlCursor& C)
{
  QList<QVariantList> rows;
  while (C.Fetch(1000, rows)) {
  }
  return rows;
}

}  // namespace

class BackendCursor : public qxtest::DbTest {
protected:
  // Rows 1..N of table NUMEROS (N, TEXTO), made by the server.
  void Numbers(int N)
  {
    Db->Execute(QStringLiteral("CREATE TABLE NUMEROS (N INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(20))"), {});
    Db->Execute(QStringLiteral("INSERT INTO NUMEROS (N, TEXTO) WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL "
                               "SELECT N + 1 FROM S WHERE N < ?) SELECT N, 'linha' FROM S"),
                {{N, ftInteger}});
  }
  int StreamingCursors() const
  {
    if (auto* sqlite = dynamic_cast<TSqliteBackend*>(Db->Backend()))
      return sqlite->StreamingCursors();
    auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
    return pg ? pg->StreamingCursors() : -1;
  }
};

TEST_P(BackendCursor, TypesRoundTripByColumn)
{
  Db->Execute(QStringLiteral("CREATE TABLE TIPOS (I INTEGER, S SMALLINT, V VARCHAR(12), C CHAR(3), N NUMERIC(15,4), "
                             "Q NUMERIC(15,6), D DATE, H TIMESTAMP, M TEXT, B BLOB)"),
              {});
  const QDate day(2024, 2, 29);
  const QDateTime moment(QDate(2024, 12, 31), QTime(23, 59, 58, 123));
  const QByteArray bytes("\x00\x01\xff'\\x", 6);
  const QString memo = QStringLiteral("linha 1\nlinha 2 – ção").repeated(300);
  Db->Execute(QStringLiteral("INSERT INTO TIPOS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {{-7, ftInteger},
               {true, ftBoolean},
               {QStringLiteral("João d'Ávila"), ftString},
               {QStringLiteral("ABC"), ftString},
               {QVariant::fromValue(Currency::FromRaw(123456789)), ftBCD},
               {1.234567, ftFloat},
               {day, ftDate},
               {moment, ftDateTime},
               {memo, ftMemo},
               {bytes, ftBlob}});
  // typed NULLs
  Db->Execute(QStringLiteral("INSERT INTO TIPOS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), {{QVariant(), ftInteger},
                                                                                          {QVariant(), ftSmallint},
                                                                                          {QVariant(), ftString},
                                                                                          {QVariant(), ftString},
                                                                                          {QVariant(), ftBCD},
                                                                                          {QVariant(), ftFloat},
                                                                                          {QVariant(), ftDate},
                                                                                          {QVariant(), ftDateTime},
                                                                                          {QVariant(), ftMemo},
                                                                                          {QVariant(), ftBlob}});

  auto c = Db->OpenCursor(QStringLiteral("SELECT i, S, V, C, N, Q, D, H, M, B FROM TIPOS ORDER BY I"), {});
  struct Col {
    const char* Name;
    TFieldType Type;
    int Size, Precision, Scale;
  } expected[] = {{"I", ftInteger, 0, 0, 0}, {"S", ftSmallint, 0, 0, 0}, {"V", ftString, 12, 0, 0},
                  {"C", ftString, 3, 0, 0},  {"N", ftBCD, 0, 15, 4},     {"Q", ftFloat, 0, 15, 6},
                  {"D", ftDate, 0, 0, 0},    {"H", ftDateTime, 0, 0, 0}, {"M", ftMemo, 0, 0, 0},
                  {"B", ftBlob, 0, 0, 0}};
  ASSERT_EQ(c->Columns().size(), 10);
  for (int i = 0; i < 10; ++i) {
    const TColumnInfo& col = c->Columns()[i];
    EXPECT_EQ(col.Name, QLatin1String(expected[i].Name));
    EXPECT_EQ(col.DataType, expected[i].Type) << expected[i].Name;
    EXPECT_EQ(col.Size, expected[i].Size) << expected[i].Name;
    EXPECT_EQ(col.Precision, expected[i].Precision) << expected[i].Name;
    EXPECT_EQ(col.Scale, expected[i].Scale) << expected[i].Name;
  }
  const auto rows = Rest(*c);
  ASSERT_EQ(rows.size(), 2);
  const QVariantList& r = rows[IsPostgreSQL() ? 0 : 1];  // NULLs sort first on SQLite, last on PostgreSQL
  EXPECT_EQ(r[0], QVariant(-7));
  EXPECT_EQ(r[1].toInt(), 1);
  EXPECT_EQ(r[2], QVariant(QStringLiteral("João d'Ávila")));
  EXPECT_EQ(r[3], QVariant(QStringLiteral("ABC")));
  EXPECT_EQ(Currency(r[4].toDouble()), Currency::FromRaw(123456789));
  EXPECT_DOUBLE_EQ(r[5].toDouble(), 1.234567);
  EXPECT_EQ(r[6], QVariant(day));
  EXPECT_EQ(r[7], QVariant(moment));
  EXPECT_EQ(r[8], QVariant(memo));
  EXPECT_EQ(r[9], QVariant(bytes));
  for (const QVariant& v : rows[IsPostgreSQL() ? 1 : 0])
    EXPECT_TRUE(v.isNull());
}

// Texts come back as bound, short or long, plain or accented, empty or with an accent at
// the very end.
TEST_P(BackendCursor, TextsRoundTripWhateverTheirLengthAndLetters)
{
  Db->Execute(QStringLiteral("CREATE TABLE TEXTOS (N INTEGER NOT NULL PRIMARY KEY, T VARCHAR(300))"), {});
  const QString cases[] = {QString(),
                           QStringLiteral("C1"),
                           QStringLiteral("Marmoraria São Jorge"),
                           QString(127, u'a') + u'é',
                           QString(128, u'b'),
                           QString(129, u'c'),
                           QString(128, u'd') + u'ç',
                           QStringLiteral("Granito Verde Ubatuba ").repeated(12)};
  int n = 0;
  for (const QString& t : cases)
    Db->Execute(QStringLiteral("INSERT INTO TEXTOS (N, T) VALUES (?, ?)"), {{++n, ftInteger}, {t, ftString}});
  auto c = Db->OpenCursor(QStringLiteral("SELECT N, T FROM TEXTOS ORDER BY N"), {});
  const auto rows = Rest(*c);
  ASSERT_EQ(rows.size(), n);
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(rows[i][1].toString(), cases[i]) << i;
}

TEST_P(BackendCursor, DatesCompareAndExpressionsKeepTheirTypes)
{
  Db->Execute(QStringLiteral("CREATE TABLE MOV (ID INTEGER, DATA DATE, HORA TIMESTAMP, VALOR NUMERIC(15,2))"), {});
  const QDateTime base(QDate(2024, 1, 31), QTime(9, 5, 7, 40));
  for (int i = 0; i < 4; ++i)
    Db->Execute(QStringLiteral("INSERT INTO MOV VALUES (?, ?, ?, ?)"), {{i, ftInteger},
                                                                        {base.date().addDays(i * 10), ftDate},
                                                                        {base.addSecs(i * 3600), ftDateTime},
                                                                        {1.5 * i, ftBCD}});
  const auto since = SelectAll(*Db, QStringLiteral("SELECT ID FROM MOV WHERE DATA >= ? AND HORA < ? ORDER BY ID"),
                               {{QDate(2024, 2, 10), ftDate}, {base.addSecs(3 * 3600), ftDateTime}});
  EXPECT_EQ(since, (QList<QVariantList>{{1}, {2}}));
  const auto agg =
      SelectAll(*Db, QStringLiteral("SELECT MAX(DATA) AS ULTIMA, MAX(HORA), COUNT(*), SUM(VALOR) FROM MOV"));
  // SQLite stores a date as the date-time at midnight (one form that every comparison
  // respects), so an expression over it reads as that date-time
  EXPECT_EQ(agg[0][0],
            IsPostgreSQL() ? QVariant(QDate(2024, 3, 1)) : QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 0))));
  EXPECT_EQ(agg[0][1], QVariant(base.addSecs(3 * 3600)));
  EXPECT_EQ(agg[0][2].toInt(), 4);
  EXPECT_DOUBLE_EQ(agg[0][3].toDouble(), 9.0);
  auto c = Db->OpenCursor(QStringLiteral("SELECT MAX(DATA) AS ULTIMA FROM MOV WHERE ID < 0"), {});
  EXPECT_EQ(c->Columns()[0].Name, "ULTIMA");
  QList<QVariantList> rows;
  EXPECT_FALSE(c->Fetch(10, rows));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0][0].isNull());
}

TEST_P(BackendCursor, FetchesInPiecesAndReportsTheEnd)
{
  Numbers(25);
  auto c = Db->OpenCursor(QStringLiteral("SELECT N FROM NUMEROS ORDER BY N"), {});
  QList<QVariantList> rows;
  EXPECT_TRUE(c->Fetch(10, rows));
  EXPECT_TRUE(c->Fetch(10, rows));
  EXPECT_FALSE(c->Fetch(10, rows));
  EXPECT_FALSE(c->Fetch(10, rows));
  ASSERT_EQ(rows.size(), 25);
  EXPECT_EQ(rows.last()[0].toInt(), 25);
  auto empty = Db->OpenCursor(QStringLiteral("SELECT N, TEXTO FROM NUMEROS WHERE N > 100"), {});
  EXPECT_EQ(empty->Columns().size(), 2);
  rows.clear();
  EXPECT_FALSE(empty->Fetch(10, rows));
  EXPECT_TRUE(rows.isEmpty());
}

// Other statements on the connection while a big result is half read lose none of its rows.
TEST_P(BackendCursor, StreamingCursorSurvivesOtherStatements)
{
  const int total = 50000;
  Numbers(total);
  Db->Execute(QStringLiteral("CREATE TABLE LOG (N INTEGER)"), {});
  auto big = Db->OpenCursor(QStringLiteral("SELECT N, TEXTO FROM NUMEROS ORDER BY N"), {});
  QList<QVariantList> rows;
  ASSERT_TRUE(big->Fetch(10, rows));
  if (IsPostgreSQL()) {
    EXPECT_EQ(StreamingCursors(), 1);  // rows come as read, not all at open
  }

  Db->StartTransaction();
  Db->Execute(QStringLiteral("INSERT INTO LOG (N) VALUES (?)"), {{1, ftInteger}});
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT COUNT(*) FROM NUMEROS WHERE N <= 100"))[0][0].toInt(), 100);
  Db->Execute(QStringLiteral("UPDATE NUMEROS SET TEXTO = 'mudou' WHERE N > ?"), {{total - 5, ftInteger}});
  Db->Commit();
  if (IsPostgreSQL()) {
    EXPECT_EQ(StreamingCursors(), 1);  // still streaming on a connection of its own
    EXPECT_EQ(TPgBackend::BufferedRows(), 0);
  }

  while (big->Fetch(7000, rows)) {
  }
  ASSERT_EQ(rows.size(), total);
  for (int i = 0; i < total; ++i)
    ASSERT_EQ(rows[i][0].toInt(), i + 1) << "fora de ordem na linha " << i;
  EXPECT_EQ(rows.last()[1].toString(), "linha");  // read as it was when opened
}

// A write to a table that a half-read result does not read leaves it streaming; one that
// changes its rows, directly, under a view or by a trigger, finds them read as they were.
TEST_P(BackendCursor, WriteReadsAheadOnlyTheResultsOfItsTables)
{
  const int total = 20000;
  Numbers(total);
  Db->Execute(QStringLiteral("CREATE TABLE LOG (N INTEGER)"), {});
  Db->Execute(QStringLiteral("CREATE TABLE GATILHO (N INTEGER)"), {});
  Db->Execute(QStringLiteral("CREATE VIEW VNUMEROS AS SELECT N, TEXTO FROM NUMEROS"), {});
  if (IsPostgreSQL()) {
    Db->Execute(QStringLiteral("CREATE FUNCTION GATILHO_MARCA() RETURNS TRIGGER AS $$ BEGIN UPDATE NUMEROS SET "
                               "TEXTO = 'gatilho' WHERE N = NEW.N; RETURN NEW; END $$ LANGUAGE plpgsql"),
                {});
    Db->Execute(QStringLiteral("CREATE TRIGGER GATILHO_MARCA AFTER INSERT ON GATILHO FOR EACH ROW EXECUTE FUNCTION "
                               "GATILHO_MARCA()"),
                {});
  } else {
    Db->Execute(QStringLiteral("CREATE TRIGGER GATILHO_MARCA AFTER INSERT ON GATILHO BEGIN UPDATE NUMEROS SET "
                               "TEXTO = 'gatilho' WHERE N = NEW.N; END"),
                {});
  }
  const struct {
    const char* Leitura;
    const char* Escrita;
    bool Afeta;
  } casos[] = {
      {"SELECT N, TEXTO FROM NUMEROS ORDER BY N", "INSERT INTO LOG (N) VALUES (?)", false},
      {"SELECT N, TEXTO FROM NUMEROS ORDER BY N", "UPDATE NUMEROS SET TEXTO = 'mudou' WHERE N > ?", true},
      {"SELECT N, TEXTO FROM NUMEROS ORDER BY N", "INSERT INTO GATILHO (N) VALUES (?)", true},
      {"SELECT N, TEXTO FROM VNUMEROS ORDER BY N", "UPDATE NUMEROS SET TEXTO = 'mudou' WHERE N > ?", true},
      {"SELECT COUNT(*) FROM NUMEROS UNION ALL SELECT N FROM NUMEROS", "DELETE FROM NUMEROS WHERE N > ?", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Leitura) + " / " + c.Escrita);
    const QString escrita = QString::fromLatin1(c.Escrita);
    const QList<TSqlValue> valor{{total - 5, ftInteger}};
    // run once before, so that the statement is the one kept prepared
    Db->Execute(escrita, valor);
    Db->Execute(QStringLiteral("DELETE FROM NUMEROS"), {});
    Db->Execute(QStringLiteral("INSERT INTO NUMEROS (N, TEXTO) WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + "
                               "1 FROM S WHERE N < ?) SELECT N, 'linha' FROM S"),
                {{total, ftInteger}});
    auto leitura = Db->OpenCursor(QString::fromLatin1(c.Leitura), {});
    QList<QVariantList> rows;
    ASSERT_TRUE(leitura->Fetch(10, rows));
    Db->Execute(escrita, valor);
    // PostgreSQL reads on a connection of its own: every result streams on
    EXPECT_EQ(StreamingCursors(), IsPostgreSQL() || !c.Afeta ? 1 : 0);
    while (leitura->Fetch(5000, rows)) {
    }
    const bool contagem = QByteArray(c.Leitura).startsWith("SELECT COUNT");
    ASSERT_EQ(rows.size(), total + (contagem ? 1 : 0));
    if (contagem) {
      EXPECT_EQ(rows.first()[0].toInt(), total);
      int maior = 0;
      for (int i = 1; i < rows.size(); ++i)
        maior = std::max(maior, rows[i][0].toInt());
      EXPECT_EQ(maior, total);
    } else
      for (int i = total - 10; i < total; ++i)
        EXPECT_EQ(rows[i][1].toString(), "linha") << "linha " << i + 1 << " mudou sob a leitura";
  }
}

// Tables told apart by their whole names, in capitals or not, quoted, beyond ASCII, long.
TEST_P(BackendCursor, WriteReadsAheadTheResultsOfItsTablesWhateverTheirNames)
{
  if (IsPostgreSQL())
    GTEST_SKIP() << "reads on a connection of its own: every result streams on";
  const int total = 2000;
  const QString longo = u'"' + QString(70, u'L') + u'"';
  const QString longoOutro = u'"' + QString(69, u'L') + QStringLiteral("M\"");
  const QString tabelas[] = {QStringLiteral("\"Ação\""),
                             QStringLiteral("\"AÇÃO\""),
                             QStringLiteral("\"Com\"\"Aspas\""),
                             QStringLiteral("minusculas"),
                             longo,
                             longoOutro};
  for (const QString& t : tabelas) {
    Db->Execute(QStringLiteral("CREATE TABLE %1 (N INTEGER, TEXTO VARCHAR(20))").arg(t), {});
    Db->Execute(QStringLiteral("INSERT INTO %1 (N, TEXTO) WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 "
                               "FROM S WHERE N < ?) SELECT N, 'linha' FROM S")
                    .arg(t),
                {{total, ftInteger}});
  }
  const struct {
    QString Lida, Escrita;
    bool Afeta;
  } casos[] = {
      {tabelas[0], tabelas[0], true},
      {tabelas[0], tabelas[1], false},
      {tabelas[2], tabelas[2], true},
      {tabelas[2], tabelas[0], false},
      {tabelas[3], QStringLiteral("MINUSCULAS"), true},
      {tabelas[4], tabelas[4], true},
      {tabelas[4], tabelas[5], false},
      {tabelas[5], tabelas[3], false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(qPrintable(c.Lida + u'/' + c.Escrita));
    const QString escrita = QStringLiteral("UPDATE %1 SET TEXTO = 'mudou' WHERE N > ?").arg(c.Escrita);
    const QList<TSqlValue> valor{{total - 5, ftInteger}};
    Db->Execute(escrita, valor);
    Db->Execute(QStringLiteral("UPDATE %1 SET TEXTO = 'linha'").arg(c.Escrita), {});
    auto leitura = Db->OpenCursor(QStringLiteral("SELECT N, TEXTO FROM %1 ORDER BY N").arg(c.Lida), {});
    QList<QVariantList> rows;
    ASSERT_TRUE(leitura->Fetch(10, rows));
    Db->Execute(escrita, valor);
    EXPECT_EQ(StreamingCursors(), c.Afeta ? 0 : 1);
    while (leitura->Fetch(500, rows)) {
    }
    ASSERT_EQ(rows.size(), total);
    for (int i = total - 10; i < total; ++i)
      EXPECT_EQ(rows[i][1].toString(), "linha") << "linha " << i + 1 << " mudou sob a leitura";
    Db->Execute(QStringLiteral("UPDATE %1 SET TEXTO = 'linha'").arg(c.Escrita), {});
  }
}

// A result column names the table column it reads, under any alias; an expression names
// none. A column named while another result streams in a transaction costs it no row.
TEST_P(BackendCursor, ColumnsNameTheTableColumnTheyRead)
{
  Numbers(3000);
  Db->Execute(QStringLiteral("CREATE TABLE GRUPOS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"), {});
  const auto origens = [this](TSqlCursor& C) {
    QStringList out;
    for (TColumnInfo c : C.Columns()) {
      TColumnOrigin o = c.Origin;
      out << (Db->NameOrigin(o) ? o.Table + u'.' + o.Column : QString());
    }
    return out;
  };
  const struct {
    const char* Sql;
    QStringList Origens;
  } casos[] = {
      {"SELECT N, TEXTO AS APELIDO, N + 1 AS SOMA, 'x' AS K FROM NUMEROS", {"NUMEROS.N", "NUMEROS.TEXTO", "", ""}},
      {"SELECT G.NOME AS GRUPO, X.N FROM NUMEROS X, GRUPOS G WHERE G.ID = X.N", {"GRUPOS.NOME", "NUMEROS.N"}},
      {"SELECT * FROM GRUPOS", {"GRUPOS.ID", "GRUPOS.NOME"}},
  };
  for (bool tx : {false, true}) {
    if (tx)
      Db->StartTransaction();
    for (const auto& c : casos) {
      auto cursor = Db->OpenCursor(QString::fromLatin1(c.Sql), {});
      EXPECT_EQ(origens(*cursor), c.Origens) << c.Sql << (tx ? " (transação)" : "");
      Rest(*cursor);
    }
    if (tx)
      Db->Rollback();
  }
  // named while another result of the transaction is half read
  Db->StartTransaction();
  auto big = Db->OpenCursor(QStringLiteral("SELECT N FROM NUMEROS ORDER BY N"), {});
  QList<QVariantList> rows;
  ASSERT_TRUE(big->Fetch(10, rows));
  auto grupos = Db->OpenCursor(QStringLiteral("SELECT NOME FROM GRUPOS"), {});
  EXPECT_EQ(origens(*grupos), QStringList{QStringLiteral("GRUPOS.NOME")});
  while (big->Fetch(1000, rows)) {
  }
  EXPECT_EQ(rows.size(), 3000);
  Db->Rollback();
}

// A column of any name, quoted with marks, digits or letters beyond ASCII, names the table column
// it reads in capitals, after a column dropped before it too.
TEST_P(BackendCursor, ColumnsOfAnyNameNameTheirTableColumn)
{
  Db->Execute(QString::fromUtf8("CREATE TABLE \"Peças\" (\"Ação\" INTEGER, X INTEGER, \"a:1;2\" VARCHAR(5), "
                                "\"Último 𝄞\" INTEGER)"),
              {});
  Db->Execute(QStringLiteral("ALTER TABLE \"Peças\" DROP COLUMN X"), {});
  auto cursor = Db->OpenCursor(QString::fromUtf8("SELECT * FROM \"Peças\""), {});
  QStringList origens;
  for (TColumnInfo c : cursor->Columns()) {
    TColumnOrigin o = c.Origin;
    origens << (Db->NameOrigin(o) ? o.Table + u'.' + o.Column : QString());
  }
  EXPECT_EQ(origens, QString::fromUtf8("PEÇAS.AÇÃO|PEÇAS.A:1;2|PEÇAS.ÚLTIMO 𝄞").split(u'|'));
  Rest(*cursor);
}

// Names come in capitals whatever their letters; each column takes its own table's origin
// and type, in whatever order the tables' columns come.
TEST_P(BackendCursor, ColumnNamesInCapitalsWithTheirOwnOriginsAndTypes)
{
  Db->Execute(QStringLiteral("CREATE TABLE NUMEROS (N INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(20))"), {});
  Db->Execute(QStringLiteral("CREATE TABLE GRUPOS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(35))"), {});
  Db->Execute(QStringLiteral("INSERT INTO NUMEROS (N, TEXTO) VALUES (1, 'um')"), {});
  Db->Execute(QStringLiteral("INSERT INTO GRUPOS (ID, NOME) VALUES (1, 'primeiro')"), {});
  const struct {
    const char* Nome;
    const char* Origem;
    TFieldType Tipo;
    int Tamanho;
  } esperadas[] = {
      {"GRUPO", "GRUPOS.NOME", ftString, 35},   {"N", "NUMEROS.N", ftInteger, 0},
      {"ID", "GRUPOS.ID", ftInteger, 0},        {"NOME", "GRUPOS.NOME", ftString, 35},
      {"TEXTO", "NUMEROS.TEXTO", ftString, 20}, {"AÇÃO", "NUMEROS.TEXTO", ftString, 20},
      {"TEXTO", "NUMEROS.TEXTO", ftString, 20}, {"SOMA", "", ftUnknown, 0},
  };
  const QString sql = QStringLiteral(
      "SELECT g.nome AS Grupo, x.n, g.Id, g.NOME, x.texto AS Texto, x.TEXTO AS \"Ação\", x.texto, x.n + 1 AS soma "
      "FROM numeros x, grupos g WHERE g.id = x.n");
  // described when prepared, and again by the statement kept for the same text
  for (int vez = 0; vez < 2; ++vez) {
    auto cursor = Db->OpenCursor(sql, {});
    const QList<TColumnInfo> cols = cursor->Columns();
    ASSERT_EQ(cols.size(), qsizetype(std::size(esperadas)));
    for (int i = 0; i < cols.size(); ++i) {
      const auto& e = esperadas[i];
      TColumnOrigin o = cols[i].Origin;
      const QString origem = Db->NameOrigin(o) ? o.Table + u'.' + o.Column : QString();
      EXPECT_EQ(cols[i].Name, QString::fromUtf8(e.Nome)) << i << " vez " << vez;
      EXPECT_EQ(origem, QString::fromLatin1(e.Origem)) << i << " vez " << vez;
      if (e.Tipo != ftUnknown) {
        EXPECT_EQ(cols[i].DataType, e.Tipo) << i << " vez " << vez;
        if (e.Tipo == ftString) {
          EXPECT_EQ(cols[i].Size, e.Tamanho) << i << " vez " << vez;
        }
      }
    }
    const QList<QVariantList> rows = Rest(*cursor);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("primeiro"));
    EXPECT_EQ(rows[0].value(7).toInt(), 2);
  }
}

// Column names as the backends give them, in capitals; Ascii: made in one pass, without the
// full conversion.
const struct {
  const char* Nome;
  const char* Maiusculo;
  bool Ascii;
} kNomes[] = {
    {"CODCOLIGADA", "CODCOLIGADA", true},
    {"idmov", "IDMOV", true},
    {"ValorBrutoItem", "VALORBRUTOITEM", true},
    {"CAMPO_2_x9", "CAMPO_2_X9", true},
    {"`az{@#$", "`AZ{@#$", true},  // the characters either side of the small letters stay
    {"?column?", "?COLUMN?", true},
    {"a b-c.d", "A B-C.D", true},
    {"Ação", "AÇÃO", false},
    {"preço_unitário", "PREÇO_UNITÁRIO", false},
    {"straße", "STRASSE", false},  // one letter becomes two
    {"ﬁm", "FIM", false},
    {"ıd", "ID", false},
    {"", "", false},
    // eight bytes at a time, then the rest
    {"abcdefgh", "ABCDEFGH", true},
    {"`az{@#$[`az{@#$[Zz", "`AZ{@#$[`AZ{@#$[ZZ", true},
    {"valorbrutoitemorig_moeda", "VALORBRUTOITEMORIG_MOEDA", true},
    {"preçounitario", "PREÇOUNITARIO", false},
    {"abcdefgé", "ABCDEFGÉ", false},
    {"valorbrutoitemé", "VALORBRUTOITEMÉ", false},
};

TEST(ColumnNames, InCapitalsAPlainNameInOnePassAnyOtherInFull)
{
  for (const auto& n : kNomes) {
    const QString esperado = QString::fromUtf8(n.Maiusculo);
    ASSERT_EQ(QString::fromUtf8(n.Nome).toUpper(), esperado) << n.Nome;
    QString feito = QStringLiteral("antes");
    EXPECT_EQ(QxAsciiUpperName(n.Nome, qsizetype(strlen(n.Nome)), feito), n.Ascii) << n.Nome;
    EXPECT_EQ(feito, n.Ascii ? esperado : QStringLiteral("antes")) << n.Nome;
    EXPECT_EQ(QxUpperName(n.Nome), esperado) << n.Nome;
    // the same names already in text, whole and as a part of a longer text
    const QString texto = QString::fromUtf8(n.Nome);
    EXPECT_EQ(QxUpperName(texto), esperado) << n.Nome;
    const QString maior = u'<' + texto + u'>';
    EXPECT_EQ(QxUpperName(QStringView(maior).sliced(1, texto.size())), esperado) << n.Nome;
  }
  EXPECT_TRUE(QxUpperName(nullptr).isEmpty());
  // a name already in capitals is the same text, not a copy
  const QString capitais = QString::fromLatin1("CODCOLIGADA");
  EXPECT_EQ(QxUpperName(capitais).constData(), capitais.constData());
}

// Each backend names a result's columns so, when the statement is prepared and again when kept.
TEST(DeclaredTypes, EachDeclarationReadsAsItselfWhateverWasReadBefore)
{
  // more declarations than are kept at hand, alike but for a byte, read again in other orders
  std::vector<QByteArray> declaracoes = {"",         "INTEGER", "integer", "NUMERIC(15,4)", "NUMERIC(15,5)",
                                         "DATETIME", "TEXT",    "XYZ",     "VARCHAR(çã)"};
  for (int n = 1; n <= 150; ++n)
    declaracoes.push_back("VARCHAR(" + QByteArray::number(n) + ")");
  auto le = [](const QByteArray& d) {
    TColumnInfo c;
    c.DataType = ftUnknown;
    const bool conhecido = TSqliteColumnTypes::FromDeclaredType(d.constData(), c);
    return std::tuple(conhecido, int(c.DataType), c.Size, c.Precision, c.Scale);
  };
  std::vector<std::tuple<bool, int, int, int, int>> primeiras;
  for (const QByteArray& d : declaracoes)
    primeiras.push_back(le(d));
  for (int n = 1; n <= 150; ++n)
    EXPECT_EQ(primeiras[size_t(8 + n)], std::tuple(true, int(ftString), n, 0, 0)) << n;
  EXPECT_FALSE(std::get<0>(primeiras[0]));
  EXPECT_EQ(primeiras[1], primeiras[2]);
  EXPECT_NE(std::get<4>(primeiras[3]), std::get<4>(primeiras[4]));
  for (int vez = 0; vez < 3; ++vez)
    for (size_t i = 0; i < declaracoes.size(); ++i) {
      const size_t k = vez == 1 ? declaracoes.size() - 1 - i : (i * 7 + size_t(vez)) % declaracoes.size();
      EXPECT_EQ(le(declaracoes[k]), primeiras[k]) << declaracoes[k].constData();
    }
}

TEST_P(BackendCursor, ColumnNamesInCapitalsWhateverTheirCharacters)
{
  QStringList colunas;
  QList<QString> esperados;
  int i = 0;
  for (const auto& n : kNomes)
    if (*n.Nome) {  // an empty name is not one PostgreSQL takes
      colunas << QStringLiteral("%1 AS \"%2\"").arg(++i).arg(QString::fromUtf8(n.Nome));
      esperados << QString::fromUtf8(n.Maiusculo);
    }
  const QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "));
  for (int vez = 0; vez < 2; ++vez) {
    auto cursor = Db->OpenCursor(sql, {});
    const QList<TColumnInfo> cols = cursor->Columns();
    ASSERT_EQ(cols.size(), esperados.size());
    for (qsizetype c = 0; c < cols.size(); ++c)
      EXPECT_EQ(cols[c].Name, esperados[c]) << c << " vez " << vez;
    const QList<QVariantList> rows = Rest(*cursor);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(0).toInt(), 1);
  }
}

// The same statement over a table made again with other columns describes what it reads now.
TEST_P(BackendCursor, TheSameTextOverATableMadeAgainIsDescribedAnew)
{
  const struct {
    const char* Ddl;
    TFieldType Type;
    int Size;
  } tabelas[] = {
      {"CREATE TABLE REFEITA (A INTEGER, B VARCHAR(10))", ftInteger, 10},
      {"CREATE TABLE REFEITA (A VARCHAR(7), B VARCHAR(10))", ftString, 10},
      {"CREATE TABLE REFEITA (A VARCHAR(7), B VARCHAR(30))", ftString, 30},
      {"CREATE TABLE REFEITA (A NUMERIC(15,2), B VARCHAR(30))", ftBCD, 30},
      {"CREATE TABLE REFEITA (B VARCHAR(30), A SMALLINT)", ftSmallint, 30},
  };
  for (const auto& t : tabelas) {
    Db->Execute(QString::fromLatin1(t.Ddl), {});
    for (int vez = 0; vez < 2; ++vez) {
      auto cursor = Db->OpenCursor(QStringLiteral("SELECT * FROM REFEITA"), {});
      const QList<TColumnInfo> cols = cursor->Columns();
      ASSERT_EQ(cols.size(), 2) << t.Ddl;
      const int a = cols.at(0).Name == u"A" ? 0 : 1;
      EXPECT_EQ(cols.at(a).Name, QStringLiteral("A")) << t.Ddl;
      EXPECT_EQ(cols.at(a).DataType, t.Type) << t.Ddl;
      EXPECT_EQ(cols.at(1 - a).Size, t.Size) << t.Ddl;
      TColumnOrigin o = cols.at(a).Origin;
      if (IsPostgreSQL()) {
        EXPECT_TRUE(Db->NameOrigin(o) && o.Column == u"A") << t.Ddl;
      }
      Rest(*cursor);
    }
    Db->Execute(QStringLiteral("DROP TABLE REFEITA"), {});
  }
}

// A read run again, whose results' description is kept with its statement, describes the table
// as it now is once another program (a connection this one is not told of) has made it again:
// its columns name the new table. Inside a transaction (the main connection) and outside (the
// read connections).
TEST_P(BackendCursor, AReadRunAgainDescribesATableAnotherProgramMadeAgain)
{
  std::unique_ptr<TDatabase> outra;
  PGconn* bruta = nullptr;
  if (auto* pg = dynamic_cast<TPgBackend*>(Db->Backend())) {
    const QByteArray info = QByteArrayLiteral("host=") + PQhost(pg->Handle()) + " port=" + PQport(pg->Handle()) +
                            " dbname=" + PQdb(pg->Handle()) + " user=" + PQuser(pg->Handle());
    bruta = PQconnectdb(info.constData());
    ASSERT_EQ(PQstatus(bruta), CONNECTION_OK) << PQerrorMessage(bruta);
  } else {
    outra = NewConnection(QStringLiteral("OUTRA"));
  }
  const auto fora = [&](const char* Sql) {
    if (bruta) {
      PGresult* r = PQexec(bruta, Sql);
      EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(bruta);
      PQclear(r);
    } else {
      outra->Execute(QString::fromLatin1(Sql), {});
    }
  };
  const QString select = QStringLiteral("SELECT A, B FROM REFEITA WHERE A >= ?");
  // the rows, checking that each column names the table as it is now
  const auto le = [&]() {
    auto c = Db->OpenCursor(select, {{0, ftInteger}});
    quint32 tabela = 0;
    if (bruta) {
      PGresult* r = PQexec(bruta, "SELECT oid FROM pg_catalog.pg_class WHERE relname = 'refeita'");
      tabela = quint32(QByteArray(PQgetvalue(r, 0, 0)).toUInt());
      PQclear(r);
    }
    const char* const nomes[] = {"A", "B"};
    EXPECT_EQ(c->Columns().size(), 2);
    for (int i = 0; i < c->Columns().size() && i < 2; ++i) {
      TColumnOrigin o = c->Columns()[i].Origin;
      if (bruta) {
        EXPECT_EQ(o.TableId, tabela) << i;
      }
      EXPECT_TRUE(Db->NameOrigin(o) && o.Table == u"REFEITA" && o.Column == QLatin1String(nomes[i])) << i;
    }
    return Rest(*c);
  };
  int n = 0;
  for (const bool tx : {true, false}) {
    SCOPED_TRACE(tx ? "transação" : "fora de transação");
    fora("CREATE TABLE REFEITA (A INTEGER, B VARCHAR(10))");
    // the row just written read three times, each in a transaction of its own when tx
    const auto leTresVezes = [&](const QString& B) {
      fora(QStringLiteral("INSERT INTO REFEITA (A, B) VALUES (%1, '%2')").arg(n).arg(B).toLatin1().constData());
      for (int vez = 0; vez < 3; ++vez) {
        if (tx)
          Db->StartTransaction();
        EXPECT_EQ(le(), (QList<QVariantList>{{n, B}}));
        if (tx)
          Db->Commit();
      }
      fora("DROP TABLE REFEITA");
    };
    ++n;
    leTresVezes(QStringLiteral("antes"));
    fora("CREATE TABLE REFEITA (A INTEGER, B VARCHAR(10))");
    leTresVezes(QStringLiteral("depois"));
  }
  if (bruta)
    PQfinish(bruta);
}

TEST_P(BackendCursor, InterleavedAndAbandonedCursors)
{
  Numbers(3000);
  auto a = Db->OpenCursor(QStringLiteral("SELECT N FROM NUMEROS ORDER BY N"), {});
  auto b = Db->OpenCursor(QStringLiteral("SELECT N FROM NUMEROS ORDER BY N DESC"), {});
  QList<QVariantList> ra, rb;
  bool moreA = true, moreB = true;
  while (moreA || moreB) {
    if (moreA)
      moreA = a->Fetch(100, ra);
    if (moreB)
      moreB = b->Fetch(150, rb);
  }
  ASSERT_EQ(ra.size(), 3000);
  ASSERT_EQ(rb.size(), 3000);
  EXPECT_EQ(ra[2999][0].toInt(), 3000);
  EXPECT_EQ(rb[2999][0].toInt(), 1);

  // a cursor dropped half read frees the connection, in and out of a transaction
  for (bool tx : {false, true}) {
    if (tx)
      Db->StartTransaction();
    auto dropped = Db->OpenCursor(QStringLiteral("SELECT N FROM NUMEROS ORDER BY N"), {});
    QList<QVariantList> some;
    dropped->Fetch(5, some);
    dropped.reset();
    EXPECT_EQ(Db->Execute(QStringLiteral("UPDATE NUMEROS SET TEXTO = 'x' WHERE N = 1"), {}), 1);
    if (tx)
      Db->Commit();
  }
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT TEXTO FROM NUMEROS WHERE N = 1"))[0][0].toString(), "x");
}

TEST_P(BackendCursor, CursorOutlivesItsConnection)
{
  Numbers(10);
  auto c = Db->OpenCursor(QStringLiteral("SELECT N FROM NUMEROS ORDER BY N"), {});
  QList<QVariantList> rows;
  c->Fetch(2, rows);
  Db->Close();
  c->Fetch(100, rows);  // no crash; what was not read is gone
  c.reset();
  Db->Open();
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT COUNT(*) FROM NUMEROS"))[0][0].toInt(), 10);
}

// An error met half way through a result is reported as itself: by the read, or, inside a
// transaction that it aborted, by the next statement (not as an aborted-transaction error).
TEST_P(BackendCursor, ErrorHalfWayIsReportedAsItself)
{
  Numbers(5000);
  const QString sql =
      QStringLiteral("SELECT N, 100 / (N - 4000) FROM (SELECT N FROM NUMEROS ORDER BY N LIMIT 100000) T");
  auto divisionByZero = [](const EDBEngineError& E) {
    return !E.Errors().isEmpty() && E.Errors().first().SqlState == QLatin1String("22012");
  };
  for (bool tx : {false, true}) {
    SCOPED_TRACE(tx ? "in a transaction" : "outside a transaction");
    if (tx)
      Db->StartTransaction();
    auto c = Db->OpenCursor(sql, {});
    QList<QVariantList> rows;
    ASSERT_TRUE(c->Fetch(10, rows));
    if (!IsPostgreSQL()) {  // SQLite divides by zero into NULL
      Rest(*c);
      if (tx)
        Db->Commit();
      continue;
    }
    try {
      Db->Execute(QStringLiteral("UPDATE NUMEROS SET TEXTO = 'x' WHERE N = 1"), {});
      EXPECT_FALSE(tx) << "a transaction aborted by the read went on";
      Rest(*c);
      FAIL() << "o erro da leitura se perdeu";
    } catch (const EDBEngineError& e) {
      EXPECT_TRUE(divisionByZero(e)) << e.what();
    }
    if (tx)
      Db->Rollback();
    EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT COUNT(*) FROM NUMEROS WHERE TEXTO = 'x'"))[0][0].toInt(),
              tx ? 0 : 1);
    Db->Execute(QStringLiteral("UPDATE NUMEROS SET TEXTO = 'linha'"), {});
  }
}

// Read connections are few: results left half read beyond them stream on the main
// connection, and a table-wide lock waits for no reader of this connection.
TEST_P(BackendCursor, ManyHalfReadResultsAndTableLocks)
{
  Numbers(3000);
  std::vector<std::unique_ptr<TSqlCursor>> open;
  QList<QVariantList> rows;
  for (int i = 0; i < 8; ++i) {
    open.push_back(Db->OpenCursor(QStringLiteral("SELECT N FROM NUMEROS WHERE N > ? ORDER BY N"), {{i, ftInteger}}));
    ASSERT_TRUE(open.back()->Fetch(1, rows));
  }
  if (IsPostgreSQL()) {
    EXPECT_LE(dynamic_cast<TPgBackend*>(Db->Backend())->ReadConnections(), 4);
  }
  Db->Execute(QStringLiteral("ALTER TABLE NUMEROS ADD EXTRA INTEGER"), {});  // would wait forever for a reader
  for (int i = 0; i < 8; ++i) {
    QList<QVariantList> all;
    while (open[i]->Fetch(500, all)) {
    }
    ASSERT_EQ(all.size(), 3000 - i - 1) << i;
    EXPECT_EQ(all.first()[0].toInt(), i + 2);
  }
  // session settings and functions of this connection read here, not on another one
  if (IsPostgreSQL()) {
    Db->Execute(QStringLiteral("SELECT set_config('application_name', 'qx-teste', false)"), {});
    EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT current_setting('application_name')"))[0][0].toString(),
              "qx-teste");
    // no statement is compiled: a long list's first rows would wait for it
    EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT current_setting('jit')"))[0][0].toString(), "off");
    // a SELECT of a function that writes runs, and its write stays
    Db->Execute(QStringLiteral("CREATE TABLE LOG (N INTEGER)"), {});
    Db->Execute(QStringLiteral("CREATE FUNCTION QX_GRAVA(INTEGER) RETURNS INTEGER AS $$ INSERT INTO LOG VALUES ($1); "
                               "SELECT $1 $$ LANGUAGE SQL"),
                {});
    EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT QX_GRAVA(?)"), {{5, ftInteger}})[0][0].toInt(), 5);
    EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT SUM(N) FROM LOG"))[0][0].toInt(), 5);
  }
}

QX_INSTANTIATE_DB_TEST(BackendCursor);
