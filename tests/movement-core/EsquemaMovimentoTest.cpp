/*
 * Checks the schema files against a real database engine in two table-driven tests. The first
 * inserts a registry row and a row that names it, expects the engine to refuse deletion and key
 * change, then removes the use and deletes the row. The second only runs queries, to prove that
 * their columns exist. Falha turns an engine error into a code the test can compare, while Exec
 * lets the exception through and so ends the test.
 */
#include "DbFixture.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include <gtest/gtest.h>

namespace {

// The program's schema as a new database gets it.
class EsquemaMovimento : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    // Needs the database handle, so it follows the base set-up; the company row below in turn
    // needs the tables created here.
    RunSchema(*Db, SchemaFiles());
    // The cases use company 1, except one FCXA row of company 0. No company 0 is inserted here, so
    // that case relies on FCXA accepting a row without it.
    Exec("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Modelo', '1', 'Empresa Modelo')");
  }

  void Exec(const QString& Sql) { Db->Execute(Sql, {}); }
  // Takes the first column of the first row. A result without rows also gives 0, which cannot be
  // confused with a count because COUNT(*) always returns a row.
  int Conta(const QString& Sql) { return qxtest::SelectAll(*Db, Sql).value(0).value(0).toInt(); }

  // The engine code and message of a statement that fails; 0 when it runs.
  int Falha(const QString& Sql, QString& Mensagem)
  {
    // Only engine errors become a code; an exception of another type leaves this method and fails
    // the test.
    try {
      Exec(Sql);
    } catch (const EDBEngineError& E) {
      Mensagem = E.Message();
      return E.ErrorCode();
    }
    // Mensagem is not touched on success and keeps the text of an earlier failure, so the returned
    // code has to be checked along with the message.
    return 0;
  }
};

// GoogleTest runs a TEST_P body once per parameter value, so the tests below need this
// instantiation to run at all.
QX_INSTANTIATE_DB_TEST(EsquemaMovimento);

}  // namespace

// A registry row that a movement or another registry still names is refused deletion and a
// change of its key, as a foreign key named after both tables; once nothing names it, it goes.
TEST_P(EsquemaMovimento, ARegistryInUseKeepsItsRowAndItsKey)
{
  // The cases share one database and run in order. Each movement case has its own IDMOV, and each
  // case removes both of its rows, so a new case needs identifiers that do not clash with rows
  // still present.
  const struct {
    const char* Registro;  // the row
    const char* Usa;  // a row that names it
    const char* Tabela;  // the registry and the condition of its row
    // A condition without WHERE. The FCXA cases include CODCOLIGADA because their rows belong to
    // different companies, 0 and 1.
    const char* Chave;
    const char* NovaChave;  // SET clause that changes the key
    // The referencing table comes first and the registry second: FKTMOV_TTMV guards the TTMV rows
    // that TMOV names.
    const char* Restricao;
    const char* Solta;  // takes the use away
  } casos[] = {
      {"INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '2.2.01', 'Venda')",
       "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV) VALUES (1, 1, '2.2.01')", "TTMV", "CODTMV = '2.2.01'",
       "CODTMV = '2.2.02'", "FKTMOV_TTMV", "DELETE FROM TMOV WHERE IDMOV = 1"},
      {"INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME) VALUES (1, '01.01', '11', 'Serraria')",
       "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODCCUSTO) VALUES (1, 2, '01.01')", "GCCUSTO", "CODCCUSTO = '01.01'",
       "CODCCUSTO = '01.02'", "FKTMOV_GCCUSTO", "DELETE FROM TMOV WHERE IDMOV = 2"},
      {"INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME) VALUES (1, '02.01', '21', 'Polimento')",
       "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODCCUSTO) VALUES (1, 3, 1, '02.01')", "GCCUSTO",
       "CODCCUSTO = '02.01'", "CODCCUSTO = '02.02'", "FKTITMMOV_GCCUSTO", "DELETE FROM TITMMOV WHERE IDMOV = 3"},
      {"INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO) VALUES (0, 'CX01', 'Caixa geral')",
       "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODCOLCXA, CODCXA) VALUES (1, 4, 0, 'CX01')", "FCXA",
       "CODCOLIGADA = 0 AND CODCXA = 'CX01'", "CODCXA = 'CX02'", "FKTMOV_FCXA", "DELETE FROM TMOV WHERE IDMOV = 4"},
      {"INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO) VALUES (1, 'CX09', 'Caixa loja')",
       "INSERT INTO TTMV (CODCOLIGADA, CODTMV, CODCOLCXA, CODCXALAN) VALUES (1, '1.2.01', 1, 'CX09')", "FCXA",
       "CODCOLIGADA = 1 AND CODCXA = 'CX09'", "CODCXA = 'CX08'", "FKTTMV_FCXA",
       "DELETE FROM TTMV WHERE CODTMV = '1.2.01'"},
      {"INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO) VALUES (1, 'NF', 'Nota fiscal')",
       "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTDO) VALUES (1, 5, 'NF')", "FTDO", "CODTDO = 'NF'", "CODTDO = 'NFE'",
       "FKTMOV_FTDO", "DELETE FROM TMOV WHERE IDMOV = 5"},
      {"INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, DESCRICAO) VALUES (1, 'OBRA1', 'Obra')",
       "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTB1PCN) VALUES (1, 6, 'OBRA1')", "FTB1", "CODTB1PCN = 'OBRA1'",
       "CODTB1PCN = 'OBRA2'", "FKTMOV_FTB1", "DELETE FROM TMOV WHERE IDMOV = 6"},
      {"INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, DESCRICAO) VALUES (1, 'T2', 'Tabela 2')",
       "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTB2PCN) VALUES (1, 7, 'T2')", "FTB2", "CODTB2PCN = 'T2'",
       "CODTB2PCN = 'T2B'", "FKTMOV_FTB2", "DELETE FROM TMOV WHERE IDMOV = 7"},
      {"INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN, DESCRICAO) VALUES (1, 'T3', 'Tabela 3')",
       "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTB3PCN) VALUES (1, 8, 'T3')", "FTB3", "CODTB3PCN = 'T3'",
       "CODTB3PCN = 'T3B'", "FKTMOV_FTB3", "DELETE FROM TMOV WHERE IDMOV = 8"},
      {"INSERT INTO FTB5 (CODCOLIGADA, CODTB5PCN, DESCRICAO) VALUES (1, 'T5', 'Tabela 5')",
       "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTB5PCN) VALUES (1, 9, 'T5')", "FTB5", "CODTB5PCN = 'T5'",
       "CODTB5PCN = 'T5B'", "FKTMOV_FTB5", "DELETE FROM TMOV WHERE IDMOV = 9"},
      {"INSERT INTO FTB4 (CODCOLIGADA, CODTB4PCN, DESCRICAO) VALUES (1, 'P4', 'Projeto')",
       "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODTB4PCN) VALUES (1, 1, 'C1', 'P4')", "FTB4",
       "CODTB4PCN = 'P4'", "CODTB4PCN = 'P5'", "FKFCFODEF_FTB4", "DELETE FROM FCFODEF WHERE CODCFO = 'C1'"},
  };
  // the movement whose item names a cost centre
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV) VALUES (1, 3)");
  // For the first case, TMOV 1 names type 2.2.01. Deleting the type and renaming it to 2.2.02 both
  // fail; once TMOV 1 is deleted, the type can go too.
  for (const auto& c : casos) {
    // The expectations do not stop the loop, so the constraint name in the trace tells which case
    // a failure belongs to.
    SCOPED_TRACE(c.Restricao);
    const QString tabela = QLatin1String(c.Tabela), chave = QLatin1String(c.Chave);
    // Starts with a blank because it is appended directly to a table name or a SET clause.
    const QString onde = QStringLiteral(" WHERE ") + chave;
    Exec(QLatin1String(c.Registro));
    Exec(QLatin1String(c.Usa));
    QString mensagem;
    EXPECT_EQ(Falha(QStringLiteral("DELETE FROM ") + tabela + onde, mensagem), DbiErr::ForeignKey);
    // The code alone would also match another foreign key; the name proves that the intended one
    // refused the statement.
    EXPECT_TRUE(mensagem.contains(QLatin1String(c.Restricao))) << mensagem.toStdString();
    // Becomes, for example, UPDATE TTMV SET CODTMV = '2.2.02' WHERE CODTMV = '2.2.01'.
    EXPECT_EQ(Falha(QStringLiteral("UPDATE %1 SET %2%3").arg(tabela, QLatin1String(c.NovaChave), onde), mensagem),
              DbiErr::ForeignKey);
    EXPECT_TRUE(mensagem.contains(QLatin1String(c.Restricao))) << mensagem.toStdString();
    // Counting under the old key covers both attempts: a deleted row and a renamed one would each
    // give 0.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + onde), 1);
    // other columns of the row still change
    Exec(QStringLiteral("UPDATE %1 SET CODCOLIGADA = CODCOLIGADA%2").arg(tabela, onde));
    Exec(QLatin1String(c.Solta));
    // Uses Exec and not Falha, so a refusal at this point throws and ends the test.
    Exec(QStringLiteral("DELETE FROM ") + tabela + onde);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + onde), 0);
  }
}

// The statements of the movement's state, rights and re-invoicing read columns of the
// program's own tables, as a database the program creates has them.
TEST_P(EsquemaMovimento, TheMovementStatementsReadColumnsOfTheSchema)
{
  // The tables hold no movements here, so the results do not matter. Even with WHERE 1 = 0 the
  // engine must resolve every column name, and a missing column makes the statement fail.
  const char* const comandos[] = {
      "SELECT IDMOV, CODTMV, IDLOTEPROCESSOREFAT, FLAGAGRUPADOPECUNO, IDMOVLCTPECUNO, MOVIMPRESSO, STATUS, "
      "DOCIMPRESSO, IDLOT, INTEGRADOHAVRO, NUMEROLCTGERADO, IDOBJRN, DATAMOVIMENTO, CODLAF, CODLAFE, FATIMPRESSA, "
      "NUMEROLCTABERTO, GEROUFATURA, STATUSEXPORTCONT, STSCOMPRAS, FLAGPROCESSADO, NUMEROMOV, SERIE, DATAEMISSAO, "
      "IDREDUCAOZ, STSEMAIL FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 1",
      "SELECT 1 FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = 1 AND IDOBJOFICINA IS NOT NULL",
      "SELECT TMOV.IDMOV FROM TITMMOV, TMOV WHERE TMOV.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TMOV.IDMOVRELAC = "
      "TITMMOV.IDMOV AND TITMMOV.CODCOLIGADA = 1 AND TITMMOV.IDMOV = 1 AND TITMMOV.FLAGREFATURAMENTO = 1 AND "
      "TMOV.IDLOTEPROCESSOREFAT IS NOT NULL",
      "SELECT CODTB1PCN, CODTB2PCN, CODTB3PCN, CODTB4PCN, CODTB5PCN, VALSERVICONFE FROM TITMMOV WHERE 1 = 0",
      "SELECT ALIQORDENACAO, VALORCODIGOPRD FROM TITMMOV WHERE 1 = 0",
      "SELECT EMITELIVROCONSTCIVIL, DEDUZMATERIAIS, DEDUZSUBEMPREITADA FROM DPARAMETROSEMPRESA WHERE CODCOLIGADA = 1 "
      "AND CODFILIAL = 1",
  };
  // EXPECT_NO_THROW lets the loop go on after a failure, so one run reports every broken statement
  // with its text.
  for (const char* c : comandos)
    EXPECT_NO_THROW(qxtest::SelectAll(*Db, QString::fromLatin1(c))) << c;
}
