/*
 * Builds the schema in a test database and checks that the security tables, their keys and their
 * indexes work on each database the suite is run for. The fixture reads the database's own
 * catalogue to list foreign keys and indexes, and wraps statements that must fail in a transaction
 * of their own. Each test runs the schema files first, since nothing else creates the tables. The
 * last test applies an older set of files and then the full set, to show that an existing database
 * is upgraded with its data kept.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "QXSFirstData.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include <gtest/gtest.h>
#include <QtCore/QSet>
#include <algorithm>
#include <functional>

namespace {

using Files = QList<QPair<QString, QByteArray>>;

class SecurityTables : public qxtest::DbTest {
protected:
  // Fetches in blocks of 100 until a fetch brings nothing. The loop body is empty because this
  // counts on Fetch appending to the list and not replacing it.
  QList<QVariantList> Rows(const QString& Sql, const QList<TSqlValue>& Values = {})
  {
    QList<QVariantList> rows;
    auto c = Db->OpenCursor(Sql, Values);
    while (c->Fetch(100, rows) > 0) {
    }
    return rows;
  }

  // The column lists of the table's foreign keys and of its indexes (primary key too),
  // each as a list of column positions or names in key order.
  void Keys(const QString& Table, QList<QStringList>& ForeignKeys, QList<QStringList>& Indexes)
  {
    // PostgreSQL gives both keys and indexes as column numbers, such as "1 3", so splitting at the
    // space makes the two lists comparable. to_regclass yields NULL for an unknown table, which
    // leaves both lists empty and raises no error.
    if (IsPostgreSQL()) {
      const QString rel = Table.toLower();
      for (const auto& r : Rows(QStringLiteral("SELECT array_to_string(conkey, ' ') FROM pg_constraint "
                                               "WHERE contype = 'f' AND conrelid = to_regclass(?)"),
                                {TSqlValue{rel, ftString}}))
        ForeignKeys << r[0].toString().split(u' ');
      for (const auto& r :
           Rows(QStringLiteral("SELECT CAST(indkey AS TEXT) FROM pg_index WHERE indrelid = to_regclass(?)"),
                {TSqlValue{rel, ftString}}))
        Indexes << r[0].toString().split(u' ');
      return;
    }
    QMap<int, QStringList> fks;
    for (const auto& r : Rows(QStringLiteral("SELECT id, \"from\" FROM pragma_foreign_key_list(?) ORDER BY id, seq"),
                              {TSqlValue{Table, ftString}}))
      fks[r[0].toInt()] << r[1].toString();
    ForeignKeys = fks.values();
    // The other branch compares column names, not numbers, which is fine as long as keys and
    // indexes of one call use the same form.
    for (const auto& i : Rows(QStringLiteral("SELECT name FROM pragma_index_list(?)"), {TSqlValue{Table, ftString}})) {
      QStringList cols;
      for (const auto& c : Rows(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                {TSqlValue{i[0].toString(), ftString}}))
        cols << c[0].toString();
      Indexes << cols;
    }
  }

  // The statement runs in its own transaction because PostgreSQL rejects everything after an error
  // until a rollback. The rollback also undoes a statement that unexpectedly succeeds, so later
  // checks start from the same rows.
  void ExpectRefused(const char* Sql)
  {
    SCOPED_TRACE(Sql);
    Db->StartTransaction();
    EXPECT_THROW(ExecSQLCommandDB(Db, QString::fromUtf8(Sql), {}), Exception);
    Db->Rollback();
  }
};

// One row of each security table, its check value computed from the row as read back
// (every column the check routine reads is there) and stored.
TEST_P(SecurityTables, AFreshDatabaseHoldsTheSecurityTablesWithTheirKeys)
{
  // The rows below refer to company 1, user 'mestre' and system 'T', which this test does not
  // insert, so the schema and the initial data must supply them.
  RunSchema(*Db, SchemaFiles());
  ASSERT_TRUE(GravaDadosIniciais(Db));
  // Order matters: the profile VENDAS has to exist before the rows that refer to it.
  const char* inserts[] = {
      "INSERT INTO GACESSO (CODACESSO, DESCRICAO, DBUSERNAME, DBPASSWORD) VALUES ('PADRAO', 'Acesso padrão', 'u', 's')",
      "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME) VALUES ('T', 'VENDAS', 'Vendas')",
      "INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) VALUES (1, 'mestre', 'T', "
      "'VENDAS', 1)",
      "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'VENDAS', 800000001, '* *')",
      "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR) "
      "VALUES ('T', 'VENDAS', 'GCOLIGADA', 'IDIMAGEM', 'T', 'F')",
      "INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, NIVELEMISSAO, NIVELALTERACAO) VALUES ('T', 'VENDAS', 3, "
      "2, 1)",
      "INSERT INTO GIMAGEM (ID, CODSISTEMA, IMAGEM) VALUES (1, 'G', NULL)",
  };
  for (const char* s : inserts)
    ExecSQLCommandDB(Db, QString::fromUtf8(s), {});
  // Neither column was named in its insert, so 0 and 1 must come from the column defaults. The
  // fallback of -1 cannot be mistaken for either.
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT DONOTABELA FROM GACESSO"), {}, -1).toInt(), 0);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT STATUS FROM GPERFIL"), {}, -1).toInt(), 1);

  const struct {
    const char* Table;
    std::function<std::int16_t(TDataSet*)> Controle;
  } checks[] = {
      {"GACESSO", ControleAcesso},     {"GPERFIL", ControlePerfil},    {"GUSRPERFIL", ControleUsrPerfil},
      {"GAUTZMENU", ControleAutzMenu}, {"RPERMIS", ControlePermisRel},
  };
  for (const auto& k : checks) {
    SCOPED_TRACE(k.Table);
    const QString table = QLatin1String(k.Table);
    auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM ") + table, {});
    ASSERT_FALSE(q->IsEmpty());
    std::int16_t value = 0;
    // The routine works on a SELECT * of the real table, so a column it needs but the schema lacks
    // shows up here as an exception.
    ASSERT_NO_THROW(value = k.Controle(q.get()));
    q->Close();
    // There is no WHERE, so the value goes to each row of the table; reading it back shows that
    // CONTROLE stores the 16-bit number unchanged.
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE %1 SET CONTROLE = :1").arg(table), {value});
    EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT CONTROLE FROM ") + table, {}, 0).toInt(), value);
  }

  // keys and references hold
  ExpectRefused("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME) VALUES ('T', 'VENDAS', 'Outra')");
  ExpectRefused("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME) VALUES ('X', 'VENDAS', 'Sem sistema')");
  // Company, user and system are those of the accepted row, which leaves the missing profile
  // COMPRAS as the reason for refusal. The next two vary the user and then the company in the same
  // way.
  ExpectRefused(
      "INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
      "VALUES (1, 'mestre', 'T', 'COMPRAS', 2)");
  ExpectRefused(
      "INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
      "VALUES (1, 'ninguem', 'T', 'VENDAS', 1)");
  ExpectRefused(
      "INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
      "VALUES (9, 'mestre', 'T', 'VENDAS', 1)");
  ExpectRefused(
      "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'VENDAS', 800000001, '*')");
  ExpectRefused(
      "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA) VALUES ('T', 'COMPRAS', 'GCOLIGADA', 'CGC')");
  ExpectRefused("INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT) VALUES ('T', 'COMPRAS', 1)");
  // DBUSERNAME is left out, so this one tests a required column and not a key.
  ExpectRefused("INSERT INTO GACESSO (CODACESSO, DESCRICAO, DBPASSWORD) VALUES ('OUTRO', 'Sem usuário', 's')");
  ExpectRefused("DELETE FROM GPERFIL WHERE CODPERFIL = 'VENDAS'");  // its rows still refer to it

  // the profile goes once its rows are gone, in the order the delete cascade runs
  for (const char* t : {"GAUTZTAB", "GAUTZMENU", "RPERMIS", "GUSRPERFIL", "GPERFIL"})
    ExecSQLCommandDB(
        Db, QStringLiteral("DELETE FROM %1 WHERE CODPERFIL = 'VENDAS' AND CODSISTEMA = 'T'").arg(QLatin1String(t)), {});
  EXPECT_FALSE(ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GPERFIL"), {}));
}

// Every foreign key of the security and company tables is the leading part of an index.
TEST_P(SecurityTables, EveryForeignKeyHasAnIndex)
{
  RunSchema(*Db, SchemaFiles());
  int checked = 0;
  for (const char* t :
       {"GCOLIGADA", "GSISTEMA", "GUSUARIO", "GPERMIS", "GPARAMS", "GUSRPAR", "GDEPPAR", "GCCUPAR", "GPREFCAMPOS",
        "GACESSO", "GPERFIL", "GUSRPERFIL", "GAUTZMENU", "GAUTZTAB", "RPERMIS", "GIMAGEM"}) {
    SCOPED_TRACE(t);
    QList<QStringList> fks, indexes;
    Keys(QLatin1String(t), fks, indexes);
    for (const QStringList& fk : fks) {
      // Columns are compared as sets, so their order inside the leading part is free: a key (A, B)
      // is covered by an index (B, A, C) but not by (A, C, B).
      const bool covered = std::any_of(indexes.begin(), indexes.end(), [&](const QStringList& i) {
        // The size test must come first, because the iterator range below would run past the end
        // of a shorter index.
        return i.size() >= fk.size() &&
               QSet<QString>(i.begin(), i.begin() + fk.size()) == QSet<QString>(fk.begin(), fk.end());
      });
      EXPECT_TRUE(covered) << fk.join(u',').toStdString();
      ++checked;
    }
  }
  // The total guards against a loop that finds nothing, for instance after a table is renamed.
  // Adding or removing a foreign key in one of the listed tables means changing this number.
  EXPECT_EQ(checked, 13);
}

// A database made before the security tables gets them at its next connection, and keeps
// its data.
TEST_P(SecurityTables, AnOlderDatabaseIsUpgraded)
{
  Files older;
  // Names are compared as text, so the files whose names sort before "03" form the older database.
  for (const auto& f : SchemaFiles())
    if (f.first < QLatin1String("03"))
      older << f;
  // Makes sure at least one file is left for the upgrade to apply.
  ASSERT_LT(older.size(), SchemaFiles().size());
  RunSchema(*Db, older);
  // the supervisor as a database of that time holds it (columns of that time only)
  ExecSQLCommandDB(Db, "INSERT INTO GUSUARIO (CODUSUARIO, NOME, DATAINICIO) VALUES ('mestre', 'Supervisor', :1)",
                   {QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
  // Shows that the table is really absent before the upgrade, so the count of 0 afterwards proves
  // that it was created.
  EXPECT_THROW(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM GPERFIL"), {}, 0), Exception);

  RunSchema(*Db, SchemaFiles());
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM GPERFIL"), {}, -1).toInt(), 0);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NOME FROM GUSUARIO WHERE CODUSUARIO = 'mestre'"), {}, QString())
                .toString(),
            QStringLiteral("Supervisor"));
  // The version table holds one row per applied file. Recording the older files a second time
  // would push the count above the number of files.
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM QXSCHEMAVERSION"), {}, 0).toInt(),
            SchemaFiles().size());
  // applying again changes nothing
  RunSchema(*Db, SchemaFiles());
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM QXSCHEMAVERSION"), {}, 0).toInt(),
            SchemaFiles().size());
}

QX_INSTANTIATE_DB_TEST(SecurityTables);

}  // namespace
