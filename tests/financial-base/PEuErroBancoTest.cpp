/*
 * Checks how a database error message becomes a sentence for the user, by the constraint name
 * found in it and the number of the table being saved. One test feeds made-up messages through a
 * table of names; the other provokes real violations and passes on the engine's own text, so it
 * also proves that the engine reports the constraint names. Tratada() gives the outcome as text
 * and Rotulada() builds the expected labelled form.
 */
#include "PEuErroBanco.h"
#include "LancamentoFinanceiroFixture.h"
#include "ParametrosFinanceirosGuard.h"
#include "core/Exception.h"

namespace {

// The message TrataErroBanco raises; "<nada>" when it returns.
QString Tratada(const QString& Mensagem, int Tabela, TDataSet* DataSet = nullptr)
{
  // A normal return needs a marker of its own, since an empty string could also be the message of
  // a raised exception.
  try {
    TrataErroBanco(Mensagem, Tabela, DataSet);
  } catch (const Exception& E) {
    return E.Message();
  }
  return QStringLiteral("<nada>");
}

QString Rotulada(const char* Tabela, const char* Rotulo, const QString& Mensagem)
{
  // The three values go in with one arg() call, so a percent sign followed by a digit inside the
  // engine's message is not taken for a placeholder.
  return QStringLiteral("Erro na tabela %1. Código incorreto para %2.\r\rDescrição Técnica:\r%3")
      .arg(QLatin1String(Tabela), QString::fromUtf8(Rotulo), Mensagem);
}

class ErroBancoDb : public LancamentoFinanceiro {
protected:
  void SetUp() override
  {
    LancamentoFinanceiro::SetUp();
    // The constraint names matter as much as the columns: they are what the translation looks for
    // in the engine's message, so renaming one here breaks the sentences expected below.
    Exec(
        "CREATE TABLE IF NOT EXISTS FLANCOMPL (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, "
        "CONSTRAINT PKFLANCOMPL PRIMARY KEY (CODCOLIGADA, IDLAN), CONSTRAINT FKFLANCOMPL_FLAN FOREIGN KEY "
        "(CODCOLIGADA, IDLAN) REFERENCES FLAN (CODCOLIGADA, IDLAN))");
  }
  // The engine's message of a statement that fails.
  QString Falha(const char* Sql)
  {
    // An empty result means the statement went through.
    try {
      Exec(QString::fromUtf8(Sql));
    } catch (const EDatabaseError& E) {
      return E.Message();
    }
    return QString();
  }
};

}  // namespace

TEST(ErroBanco, ConstraintNamesGiveTheirSentences)
{
  ParametrosFinanceirosGuard guarda;
  // The name is set but the table is switched off, so the FKFLAN_FTB1 row expects the bare
  // message: a name alone gives no label.
  ParametrosPecuno()->UsarTabOp1 = false;
  ParametrosPecuno()->NomeTabOp1 = QStringLiteral("Portador");
  // Some names contain others. FKFCFO_GETDENT also matches FKFCFO_GETD, yet must give "Estado de
  // Entrega", so the longer name has to be recognised first; FKFREPASSE_FLANREP and
  // FKFREPASSE_FLAN are the same case.
  struct Caso {
    const char* Mensagem;
    int Tabela;
    const char* Rotulo;  // nullptr: the message itself; "=" prefix: the exact sentence
  } casos[] = {
      {"violates FKFCFO_GETDENT", 211, "Estado de Entrega"},
      {"violates FKFCFO_GETD", 211, "Estado"},
      {"x FKFCFODEF_TCPG y", 211, "Condição de Pagamento"},
      {"dup PKFLANRATCCU", 208, "=Um centro de custo deve ser rateado apenas uma vez em um mesmo lançamento."},
      {"dup PKFLANCOMPL", 208, "=Já existe um registro de campos complementares para este lançamento."},
      {"FKFREPASSE_FLANREP", 208, "Lançamento de Repasse"},
      {"FKFREPASSE_FLAN", 208, "Lançamento"},
      {"FKFLAN_FFAT", 208, "Fatura "},
      {"FKFLAN_FTB1", 208, nullptr},
      {"FKTTMV_FCXA", 205, nullptr},
      {"FKFXCX_FCXA", 205, "Extrato"},
      {"nenhuma restrição", 208, nullptr},
      // names are matched with their case
      {"fkfcfo_getd", 211, nullptr},
  };
  for (const Caso& c : casos) {
    const QString m = QString::fromUtf8(c.Mensagem);
    QString esperado = m;
    // The prefix is dropped and the rest compared whole, with no table name or technical
    // description around it.
    if (c.Rotulo && c.Rotulo[0] == '=')
      esperado = QString::fromUtf8(c.Rotulo + 1);
    else if (c.Rotulo)
      esperado = Rotulada(c.Tabela == 211 ? "FCFO" : c.Tabela == 208 ? "FLAN" : "FCXA", c.Rotulo, m);
    EXPECT_EQ(Tratada(m, c.Tabela), esperado) << c.Mensagem;
  }
  // an optional table in use is named by its parameter
  ParametrosPecuno()->UsarTabOp1 = true;
  EXPECT_EQ(Tratada("FKFLAN_FTB1", 208), Rotulada("FLAN", "Portador", "FKFLAN_FTB1"));
  // An unknown table number returns without raising, unlike an unknown constraint of a known
  // table, which raises the message unchanged.
  EXPECT_EQ(Tratada("FKFLAN_FTB1", 999), "<nada>");
}

TEST_P(ErroBancoDb, RealViolationsReachTheirSentences)
{
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C1', 'Granitos', 3)");
  Lancamento(7, {"PAGREC"}, {1});
  // a foreign key broken by an insert, by an update and by deleting the referred row
  QString m = Falha("INSERT INTO FCFOCOMPL (CODCOLIGADA, CODCFO) VALUES (1, 'NAOHA')");
  EXPECT_EQ(Tratada(m, 211), Rotulada("FCFO", "Cli/For", m));
  m = Falha("INSERT INTO FLANCOMPL (CODCOLIGADA, IDLAN) VALUES (1, 8)");
  EXPECT_EQ(Tratada(m, 208), Rotulada("FLAN", "Lançamento", m));
  // These valid child rows come only after the failed inserts; the update, the delete and the
  // duplicate below need them in order to fail.
  Exec("INSERT INTO FLANCOMPL (CODCOLIGADA, IDLAN) VALUES (1, 7)");
  Exec("INSERT INTO FCFOCOMPL (CODCOLIGADA, CODCFO) VALUES (1, 'C1')");
  m = Falha("UPDATE FCFOCOMPL SET CODCFO = 'C2'");
  EXPECT_EQ(Tratada(m, 211), Rotulada("FCFO", "Cli/For", m));
  // Refused because the FLANCOMPL row still refers to entry 7.
  m = Falha("DELETE FROM FLAN WHERE IDLAN = 7");
  EXPECT_EQ(Tratada(m, 208), Rotulada("FLAN", "Lançamento", m));
  // a duplicate key
  m = Falha("INSERT INTO FLANCOMPL (CODCOLIGADA, IDLAN) VALUES (1, 7)");
  EXPECT_EQ(Tratada(m, 208), QString::fromUtf8("Já existe um registro de campos complementares para este lançamento."));
  // nothing of the failed statements stayed
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM FCFOCOMPL", {}, 0).toInt(), 1);
  // Entry 7 is still there, so the refused delete removed nothing.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM FLAN", {}, 0).toInt(), 1);
}

// Needed for the TEST_P case only; the plain TEST above runs without it.
QX_INSTANTIATE_DB_TEST(ErroBancoDb);
