#include "PEuHistorico.h"
#include "LancamentoFinanceiroFixture.h"
#include "db/TField.h"

namespace {

class HistoricoLan : public LancamentoFinanceiro {
protected:
  void SetUp() override
  {
    LancamentoFinanceiro::SetUp();
    Exec(
        "CREATE TABLE IF NOT EXISTS PFUNC (CODCOLIGADA SMALLINT NOT NULL, CHAPA VARCHAR(16) NOT NULL, "
        "NOME VARCHAR(120), PRIMARY KEY (CODCOLIGADA, CHAPA))");
    Exec(
        "CREATE TABLE IF NOT EXISTS FFAT (CODCOLIGADA SMALLINT NOT NULL, IDFAT INTEGER NOT NULL, "
        "CODCFO VARCHAR(25), DATAVENCIMENTO TIMESTAMP, PRIMARY KEY (CODCOLIGADA, IDFAT))");
    Exec(
        "CREATE TABLE IF NOT EXISTS FLANCOMPL (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, "
        "PRIMARY KEY (CODCOLIGADA, IDLAN))");
    Exec("INSERT INTO PFUNC (CODCOLIGADA, CHAPA, NOME) VALUES (1, '0042', 'Rui Alves')");
    Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C1', 'Cliente 1', 3)");
    Lancamento(1, {"CODCFO", "CODCOLCFO", "NUMERODOCUMENTO", "HISTORICO", "DATAVENCIMENTO", "CHAPA", "IDFAT"},
               {"C1", 1, "NF-77", "Vence [VEN] a [FUN]", QDateTime(QDate(2024, 3, 10), QTime()), "0042", 9});
  }
  QString Monta(const QString& Template, int IdLan = 1)
  {
    auto q = AbreLancamento(IdLan);
    QString h;
    MontaHistoricoLancamento(Template, q.get(), 0, h);
    return h;
  }
};

}  // namespace

TEST(HistoricoTags, TagsAreReplacedWithoutRegardToCase)
{
  EXPECT_EQ(SubstituiTag("[NUM]", "12", "Doc [num] e [Num] de [NUMX]"), "Doc 12 e 12 de [NUMX]");
  QString h;
  MontaHistoricoLancamento(QString(300, u'a'), nullptr, 0, h);
  EXPECT_EQ(h, QString(255, u'a'));
}

TEST_P(HistoricoLan, EntryTemplatesAreExpanded)
{
  struct Caso {
    const char* Template;
    const char* Historico;
  } casos[] = {
      {"", ""},
      {"Compra de blocos", "Compra de blocos"},
      {"Pagamento [num] ref. [REF]", "Pagamento NF-77 ref. 1"},
      // a tag inside the entry's history is replaced by a later row of the table
      {"[HIS]", "Vence 10/03/2024 a [FUN]"},
      // ... and a lookup tag only when the template names it too
      {"[HIS] / [FUN]", "Vence 10/03/2024 a Rui Alves / Rui Alves"},
      // a bracketed word that is no tag stays; so does a cost-centre name without cost centre
      {"[XYZ] [DCG] [CCU]", "[XYZ] [DCG] "},
      // an entry whose invoice does not exist has an empty invoice due date
      {"Fatura [DVF].", "Fatura ."},
      // no complementary column defined: the tag stays as written
      {"Obra [CCL:OBRA]", "Obra [CCL:OBRA]"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Monta(QString::fromUtf8(c.Template)), QString::fromUtf8(c.Historico)) << c.Template;

  Exec("INSERT INTO FFAT (CODCOLIGADA, IDFAT, CODCFO, DATAVENCIMENTO) VALUES (1, 9, 'C1', :1)",
       {QDateTime(QDate(2024, 4, 5), QTime())});
  EXPECT_EQ(Monta("Fatura [DVF]."), "Fatura 05/04/2024.");

  // the complementary column defined: its value, or empty while the entry has no row
  Exec("ALTER TABLE FLANCOMPL ADD OBRA VARCHAR(20)");
  Exec("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA) VALUES (1, 'F', 'FLANCOMPL', 'OBRA')");
  EXPECT_EQ(Monta("Obra [ccl:obra]"), "Obra ");
  Exec("INSERT INTO FLANCOMPL (CODCOLIGADA, IDLAN, OBRA) VALUES (1, 1, 'Ponte')");
  EXPECT_EQ(Monta("Obra [CCL:OBRA]"), "Obra Ponte");
  QString sql;
  SelectCamposComplementares("FLANCOMPL", "F", 1, sql);
  EXPECT_EQ(sql, "SELECT OBRA FROM FLANCOMPL WHERE CODCOLIGADA = 1 ");
  SelectCamposComplementares("FXCXCOMPL", "F", 1, sql);
  EXPECT_EQ(sql, "");
}

TEST_P(HistoricoLan, StatementTemplateNamesTheKind)
{
  auto x = OpenSQLQueryDB(
      Db,
      "SELECT 1 AS CODCOLIGADA, 55 AS IDXCX, 8 AS TIPO, 'D1' AS NUMERODOCUMENTO, 'h' AS HISTORICO, "
      "NULL AS DATA, NULL AS DATAVENCIMENTO, 'CX' AS CODCXA, 1 AS CODCOLCXA, 'Ana' AS NOMINAL, 10 AS VALOR, "
      "NULL AS DATACOMPENSACAO, NULL AS CODTB1PCN, NULL AS CODTB2PCN, NULL AS CODTB3PCN, NULL AS CODTB4PCN, "
      "NULL AS CODTB5PCN, NULL AS CODCXATRANSF, NULL AS CODCOLCXATRANSF, NULL AS CODEVENTO",
      {});
  QString h;
  MontaHistoricoXCx("[OPE] [REF] [nom]", x.get(), h);
  EXPECT_EQ(h, QString::fromUtf8("Dep. Canc. de Baixa 55 Ana"));
}

QX_INSTANTIATE_DB_TEST(HistoricoLan);
