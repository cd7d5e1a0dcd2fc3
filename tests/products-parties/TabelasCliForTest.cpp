/*
 * Checks the customer/supplier tables by plain SQL, with no window involved: the data dictionary
 * must describe their columns, and their keys must refuse rows and changes that break a reference.
 * Statements expected to fail run inside Erro, whose text is searched for the constraint's name,
 * so a refusal for another reason does not count. The party's row is counted again afterwards,
 * since a refusal must also leave it in place. Constraint names are thus part of what is tested,
 * and renaming one in the schema breaks these tests.
 */
#include "ModuleSession.h"
#include "PEuErroBanco.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include <gtest/gtest.h>
#include <QtCore/QHash>

namespace {

class TabelasCliFor : public ModuleSession {
protected:
  // The columns of a table as the database declares them.
  QStringList Colunas(const QString& Tabela)
  {
    // Both branches give upper-case names, the case of the dictionary's keys. PostgreSQL keeps
    // unquoted names in lower case, hence lower(?) for the table, and current_schema() keeps out a
    // table of the same name in another schema. An unknown table gives an empty list, not an
    // error.
    const QString sql =
        IsPostgreSQL() ? QStringLiteral(
                             "SELECT upper(column_name) FROM information_schema.columns WHERE table_name = lower(?) "
                             "AND table_schema = current_schema()")
                       : QStringLiteral("SELECT upper(name) FROM pragma_table_info(?)");
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(*Db, sql, {{Tabela, ftString}}))
      r << l.value(0).toString();
    return r;
  }
  void CliFor(int Coligada, const char* Codigo)
  {
    ExecSQLCommandDB(Db,
                     "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, PESSOAFISOUJUR) "
                     "VALUES (:1, :2, 'Granitos', 'Granitos Ltda', 3, 'J')",
                     {Coligada, QString::fromLatin1(Codigo)});
  }
  int Conta(const char* Sql) { return ExecSQLValorDB(Db, QString::fromUtf8(Sql), {}, -1).toInt(); }
};

// Every column of the customer/supplier tables and of the staff, representatives and
// carriers has its caption in the data dictionary, and each table its title.
TEST_P(TabelasCliFor, EveryColumnHasItsCaption)
{
  // Captions are keyed "TABLE.COLUMN" and a table's title "TABLE.#", for example "FCFO.TELEX" and
  // "FCFO.#". value() gives an empty string for an absent key, so a missing caption and a blank
  // one fail alike.
  QHash<QString, QString> legendas;
  for (const QVariantList& l : qxtest::SelectAll(*Db, QStringLiteral("SELECT TABELA, COLUNA, DESCRICAO FROM GCAMPOS")))
    legendas.insert(l.value(0).toString() + u'.' + l.value(1).toString(), l.value(2).toString());
  const char* tabelas[] = {
      "FCFO",          "FCFOCOMPL",        "FCFOPT",  "ZCFOANEXOS", "GENDERECO", "FCFOCONTATO", "FCFOCONTATOCOMPL",
      "FCFOCONTATOPT", "FDADOSPGTO",       "FTRBCFO", "FCFOINSCST", "FCFOCONT",  "FCFORAT",     "FCFORATCCU",
      "FCFORATDEP",    "TDIASFIXOSVENCFO", "FCFODEF", "TVEN",       "TRPR",      "TTRA"};
  for (const char* t : tabelas) {
    const QString tabela = QLatin1String(t);
    const QStringList colunas = Colunas(tabela);
    // Without this check a table missing from the database would pass its column check, because
    // the loop below would run zero times.
    EXPECT_FALSE(colunas.isEmpty()) << t;
    EXPECT_FALSE(legendas.value(tabela + QStringLiteral(".#")).isEmpty()) << t;
    for (const QString& c : colunas)
      EXPECT_FALSE(legendas.value(tabela + u'.' + c).isEmpty()) << t << '.' << qPrintable(c);
  }
  // the defaults of the inventory module
  for (const char* c : {"CODCPGVENDA", "CIFFOB", "CODTRA2", "DIASVENCSEMANA", "PERCDESCCOMPRA", "CODIGOINSS"})
    EXPECT_TRUE(Colunas(QStringLiteral("FCFODEF")).contains(QLatin1String(c))) << c;
  EXPECT_EQ(legendas.value(QStringLiteral("FCFO.TELEX")), QStringLiteral("Celular"));
}

// A customer/supplier that details, defaults or movements still name is kept whole, and
// the refusal names the constraint that the financial base's messages translate.
TEST_P(TabelasCliFor, APartyStillNamedIsKeptWhole)
{
  CliFor(1, "C1");
  // Detalhe has to start with INSERT INTO, the table and a space, because the cleanup takes the
  // table's name from the third word: "INSERT INTO FCFOCOMPL (CODCOLIGADA" gives "FCFOCOMPL". In
  // the rows of company 2, CODCOLCFO = 1 is what ties them to the party of company 1.
  const struct {
    const char* Detalhe;
    const char* Restricao;
    bool Traduzida;  // the financial base names it "Cli/For"
  } casos[] = {
      {"INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'C1', 1, 'Ana Lima')",
       "FKFCFOCONTATO_FCFO", false},
      {"INSERT INTO FCFOCOMPL (CODCOLIGADA, CODCFO) VALUES (1, 'C1')", "FKFCFOCOMPL_FCFO", true},
      {"INSERT INTO FCFORATCCU (CODCOLIGADA, IDCFORATCCU, CODCFO, CODCOLCFO, CODCCUSTO) VALUES (1, 1, 'C1', 1, "
       "'1.001.01')",
       "FKFCFORATCCU_FCFO", true},
      {"INSERT INTO TDIASFIXOSVENCFO (CODCOLIGADA, CODCOLCFO, CODCFO, DIA) VALUES (2, 1, 'C1', 10)",
       "FKTDIASFIXOSVENCFO_FCFO", false},
      {"INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO) VALUES (2, 1, 'C1')", "FKFCFODEF_FCFO", true},
      {"INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODCOLCFO, CODCFO) VALUES (1, 7, '2.2.01', 1, 'C1')",
       "FKTMOV_FCFO", true},
  };
  ExecSQLCommandDB(
      Db, "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME) VALUES (1, '1.001.01', '1', 'Serraria')",
      {});
  for (const auto& c : casos) {
    const QString detalhe = QString::fromUtf8(c.Detalhe);
    ExecSQLCommandDB(Db, detalhe, {});
    for (const char* sql :
         {"DELETE FROM FCFO WHERE CODCFO = 'C1'", "UPDATE FCFO SET CODCFO = 'C9' WHERE CODCFO = 'C1'"}) {
      const QString m = Erro([&] { ExecSQLCommandDB(Db, QString::fromUtf8(sql), {}); });
      EXPECT_TRUE(m.contains(QLatin1String(c.Restricao))) << c.Restricao << ": " << qPrintable(m);
      if (c.Traduzida) {
        // The handler raises the translated sentence with the database's own message kept whole
        // behind it, so the expected text ends in m.
        EXPECT_EQ(Erro([&] { TrataErroBanco(m, 211, nullptr); }),
                  QStringLiteral("Erro na tabela FCFO. Código incorreto para Cli/For.\r\rDescrição Técnica:\r") + m)
            << c.Restricao;
      }
    }
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO WHERE CODCFO = 'C1'"), 1) << c.Restricao;
    // without the row the party goes; put it back for the next case
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM ") + detalhe.section(u' ', 2, 2), {});
    // The rename and the delete refused above now both succeed, which shows that the detail row
    // alone held the party.
    ExecSQLCommandDB(Db, "UPDATE FCFO SET CODCFO = 'C9' WHERE CODCFO = 'C1'", {});
    ExecSQLCommandDB(Db, "DELETE FROM FCFO WHERE CODCFO = 'C9'", {});
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO"), 0) << c.Restricao;
    CliFor(1, "C1");
  }
  // a second row under the same key is refused with the sentence of the key
  const QString m = Erro([&] { CliFor(1, "C1"); });
  EXPECT_TRUE(m.contains(QLatin1String("PKFCFO"))) << qPrintable(m);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO"), 1);
}

// Shared customers/suppliers live in company 0; a detail row of another company may name
// them, and every column that names a registry is checked against it.
TEST_P(TabelasCliFor, SharedPartiesAndTheRegistriesTheyName)
{
  // The party exists in company 0 only, so rows of company 1 reach it through CODCOLCFO = 0, as
  // the FCFOCONT row below does.
  CliFor(0, "G1");
  ExecSQLCommandDB(Db, "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA) VALUES (1, '1.1')", {});
  // This account exists so that the FCFORAT statement below has a single unmatched reference,
  // IDCFOCONT 99, and is refused by that constraint.
  ExecSQLCommandDB(Db, "INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA) VALUES (1, '1')", {});
  ExecSQLCommandDB(Db,
                   "INSERT INTO FCFOINSCST (CODCOLIGADA, CODCFO, CODETD, INSCRESTADUALST) VALUES (0, 'G1', 'ES', '1')",
                   {});
  ExecSQLCommandDB(Db,
                   "INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, TIPO, PAGREC, PERCENTUAL, "
                   "CODCOLCONTA, CODCONTA) VALUES (1, 1, 0, 'G1', 1, 1, 100, 1, '1.1')",
                   {});
  // Each statement breaks one reference. FTRBCFO reaches the party with CODCOLCFO = 0 and fails on
  // CODTRB; the FDADOSPGTO insert names no separate party company, so G1 is sought in company 1,
  // where it does not exist.
  const struct {
    const char* Sql;
    const char* Restricao;
  } recusados[] = {
      {"UPDATE FCFO SET CODETD = 'XX'", "FKFCFO_GETD"},
      {"UPDATE FCFO SET CODETDENTREGA = 'XX'", "FKFCFO_GETDENT"},
      {"UPDATE FCFO SET CODCOLTCF = 0, CODTCF = 'NAOHA'", "FKFCFO_FTCF"},
      {"UPDATE FCFO SET CODTRA = 'NAOHA'", "FKFCFO_TTRA"},
      {"INSERT INTO FCFOINSCST (CODCOLIGADA, CODCFO, CODETD) VALUES (0, 'G1', 'XX')", "FKFCFOINSCST_GETD"},
      {"INSERT INTO FTRBCFO (CODCOLIGADA, CODCFO, CODTRB, CODCOLCFO) VALUES (1, 'G1', 'NAOHA', 0)",
       "FKFTRBCFO_DTRIBUTO"},
      {"INSERT INTO FCFORAT (CODCOLIGADA, IDCFOCONT, CODCOLCONTAGER, CODCONTAGER) VALUES (1, 99, 1, '1')",
       "FKFCFORAT_FCFOCONT"},
      {"INSERT INTO FDADOSPGTO (CODCOLIGADA, CODCFO, IDPGTO) VALUES (1, 'G1', 1)", "FKFDADOSPGTO_FCFO"},
  };
  for (const auto& r : recusados) {
    const QString m = Erro([&] { ExecSQLCommandDB(Db, QString::fromUtf8(r.Sql), {}); });
    EXPECT_TRUE(m.contains(QLatin1String(r.Restricao))) << r.Restricao << ": " << qPrintable(m);
  }
  // The updates have no WHERE and aim at the single party; CODETD and CODTRA still being null
  // shows that the refused values were not kept.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO WHERE CODETD IS NULL AND CODTRA IS NULL"), 1);
}

QX_INSTANTIATE_DB_TEST(TabelasCliFor);

}  // namespace
