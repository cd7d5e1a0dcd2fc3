// The customer/supplier applied to or removed from the products of a classification value:
// every product of the value and of the current company only, once, in one transaction.
#include "MDPrdCfoClassif.h"
#include "ModuleSession.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include <gtest/gtest.h>

namespace {

class PrdCfoClassif : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    FBancoAntigo = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'F01', 'Granitos ES', 2)");
    Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (0, 'G01', 'Global', 2)");
    // products 1 and 2 of value 'GRA' in table 2, 3 of another value, 4 of the value in company 2
    Produto(1, 1, "GRA");
    Produto(1, 2, "GRA");
    Produto(1, 3, "MAR");
    Produto(2, 4, "GRA");
  }
  void TearDown() override
  {
    DefaultDatabaseName = FBancoAntigo;
    ModuleSession::TearDown();
  }
  void Produto(int Coligada, int Id, const char* Valor)
  {
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO, CODTB2FAT) VALUES (:1, :2, "
        ":3, :4, 'P', 0, :5)",
        {Coligada, Id, QStringLiteral("01.%1").arg(Id), QStringLiteral("Produto %1").arg(Id),
         QString::fromLatin1(Valor)});
  }
  // The customer/supplier rows: company:product:customer company:code, by product.
  QString Linhas(const QString& Tabela = QStringLiteral("TPRDCFO"))
  {
    QStringList l;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO FROM %1 ORDER BY CODCOLIGADA, "
                                      "IDPRD, CODCOLCFO, CODCFO")
                           .arg(Tabela),
                       {}, [&](TDataSet* D) {
                         QStringList c;
                         for (int i = 0; i < 4; ++i)
                           c << D->Fields(i)->AsString();
                         l << c.join(u':');
                       });
    return l.join(u',');
  }
  // Makes the next write of a TPRDCFO row of product 2 fail.
  void FalhaNoProduto2(const char* Operacao)
  {
    const QString op = QString::fromLatin1(Operacao);
    if (IsPostgreSQL()) {
      Exec(QStringLiteral("CREATE FUNCTION QX_FALHA_PRDCFO() RETURNS trigger AS $$ BEGIN IF %1.IDPRD = 2 THEN RAISE "
                          "EXCEPTION 'falha'; END IF; RETURN %1; END $$ LANGUAGE plpgsql")
               .arg(op == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW")));
      Exec(QStringLiteral("CREATE TRIGGER QX_FALHA BEFORE %1 ON TPRDCFO FOR EACH ROW EXECUTE FUNCTION "
                          "QX_FALHA_PRDCFO()")
               .arg(op));
    } else {
      Exec(QStringLiteral("CREATE TRIGGER QX_FALHA BEFORE %1 ON TPRDCFO WHEN %2.IDPRD = 2 BEGIN SELECT RAISE(ABORT, "
                          "'falha'); END")
               .arg(op, op == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW")));
    }
  }
  void SemFalha()
  {
    Exec(QStringLiteral("DROP TRIGGER QX_FALHA") + (IsPostgreSQL() ? QStringLiteral(" ON TPRDCFO") : QString()));
    if (IsPostgreSQL())
      Exec(QStringLiteral("DROP FUNCTION QX_FALHA_PRDCFO()"));
  }

private:
  QString FBancoAntigo;
};

// Applying adds the customer/supplier to each product of the value of the current company,
// once: a second call and a product that had it already add nothing; a shared customer of
// company 0 is applied the same way. Removing takes the rows off those products with their
// price history and complementary row, and leaves other products and suppliers alone.
TEST_P(PrdCfoClassif, AppliesAndRemovesOnTheProductsOfTheValue)
{
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, VALOR) VALUES (1, 2, 1, 'F01', 12.5)");
  AplicaCfoTabelaClassificacao(0, 1, QStringLiteral("GRA"), QStringLiteral("CODTB2FAT"), QStringLiteral("F01"));
  AplicaCfoTabelaClassificacao(0, 1, QStringLiteral("GRA"), QStringLiteral("CODTB2FAT"), QStringLiteral("F01"));
  TPrdCfoClassificacao::AplicarCFOTabelaClassificacao(QString(), 0, 0, QStringLiteral("GRA"),
                                                      QStringLiteral("CODTB2FAT"), QStringLiteral("G01"));
  EXPECT_EQ(Linhas(), "1:1:0:G01,1:1:1:F01,1:2:0:G01,1:2:1:F01");
  EXPECT_EQ(Valor("SELECT ATIVO FROM TPRDCFO WHERE IDPRD = 1 AND CODCFO = 'F01'").toInt(), 1);
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM TPRDCFO WHERE IDPRD = 2 AND CODCFO = 'F01'").toDouble(), 12.5);

  Exec("INSERT INTO TPRDCFOHIST (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, IDHIST, VALOR) VALUES (1, 2, 1, 'F01', 1, 12)");
  Exec("INSERT INTO TPRDCFOCOMPL (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO) VALUES (1, 2, 1, 'F01')");
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO) VALUES (1, 3, 1, 'F01')");
  ExcluiCfoTabelaClassificacao(0, 1, QStringLiteral("GRA"), QStringLiteral("CODTB2FAT"), QStringLiteral("F01"));
  EXPECT_EQ(Linhas(), "1:1:0:G01,1:2:0:G01,1:3:1:F01");
  EXPECT_EQ(Linhas(QStringLiteral("TPRDCFOHIST")), "");
  EXPECT_EQ(Linhas(QStringLiteral("TPRDCFOCOMPL")), "");
}

// Bad calls raise their message and write nothing: an unknown customer/supplier, an empty
// code or value, a column that is not a classification column (never pasted into SQL).
TEST_P(PrdCfoClassif, BadCallsRaiseAndWriteNothing)
{
  const struct {
    const char* Cfo;
    const char* Valor;
    const char* Coluna;
    const char* Mensagem;
  } casos[] = {
      {"X99", "GRA", "CODTB2FAT", "Cliente/Fornecedor não cadastrado."},
      {"", "GRA", "CODTB2FAT", "Informe o código do Cliente/Fornecedor!"},
      {"F01", " ", "CODTB2FAT", "Informe o valor da tabela de classificação!"},
      {"F01", "GRA", "CODTB2FAT = CODTB2FAT OR 1 = 1 --", "Coluna de classificação inválida"},
      {"F01", "GRA", "NOMEFANTASIA", "Coluna de classificação inválida"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Coluna);
    for (bool aplica : {true, false}) {
      try {
        if (aplica)
          AplicaCfoTabelaClassificacao(0, 1, QString::fromUtf8(c.Valor), QString::fromUtf8(c.Coluna),
                                       QString::fromUtf8(c.Cfo));
        else
          ExcluiCfoTabelaClassificacao(0, 1, QString::fromUtf8(c.Valor), QString::fromUtf8(c.Coluna),
                                       QString::fromUtf8(c.Cfo));
        ADD_FAILURE() << "sem erro";
      } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.Mensagem))) << e.Message().toStdString();
      }
    }
  }
  EXPECT_EQ(Linhas(), "");
}

// A failure on the second product leaves every product as it was: nothing applied, and on
// removal the rows and the price history of the first product are back.
TEST_P(PrdCfoClassif, AFailureLeavesEveryProductAsItWas)
{
  FalhaNoProduto2("INSERT");
  EXPECT_THROW(AplicaCfoTabelaClassificacao(0, 1, QStringLiteral("GRA"), QStringLiteral("CODTB2FAT"),
                                            QStringLiteral("F01")),
               Exception);
  EXPECT_EQ(Linhas(), "");
  SemFalha();

  AplicaCfoTabelaClassificacao(0, 1, QStringLiteral("GRA"), QStringLiteral("CODTB2FAT"), QStringLiteral("F01"));
  Exec("INSERT INTO TPRDCFOHIST (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, IDHIST, VALOR) VALUES (1, 1, 1, 'F01', 1, 12)");
  FalhaNoProduto2("DELETE");
  EXPECT_THROW(ExcluiCfoTabelaClassificacao(0, 1, QStringLiteral("GRA"), QStringLiteral("CODTB2FAT"),
                                            QStringLiteral("F01")),
               Exception);
  EXPECT_EQ(Linhas(), "1:1:1:F01,1:2:1:F01");
  EXPECT_EQ(Linhas(QStringLiteral("TPRDCFOHIST")), "1:1:1:F01");
  SemFalha();
}

QX_INSTANTIATE_DB_TEST(PrdCfoClassif);

}  // namespace
