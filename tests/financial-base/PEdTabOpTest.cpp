/*
 * Runs CopiaTabelaOpcional on optional table 3, from company 1 to company 2, and checks both the
 * rows it leaves and the log it writes. The fixture seeds the source rows and redirects three
 * process-wide settings: the default database name, the QX_ROOT variable and the routine that
 * opens text files. Each test then adds the target rows its case needs, calls the copy and
 * compares its result with the number of errors expected. Tables are read back as one joined
 * string and the log as text, so a check covers order, content and row count together.
 */
#include "PEdTabOp.h"
#include "PEmContBx.h"
#include "QXSBDE.h"
#include "QXSTreeTimer.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Table 3 of company 1 with two codes, A with a debit link on an account of company 0
// and a credit link of company 1, each apportioned; copies go to company 2.
class CopiaTabOpDb : public TabelasFinanceiras {
protected:
  // The base fixture runs first, because the steps below already use Main and Db.
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    qxui::App();
    // The old name, variable and opener are kept before being replaced, since they outlive the
    // fixture and TearDown has to put them back for later tests.
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    FRaiz = qgetenv("QX_ROOT");
    qputenv("QX_ROOT", FDir.path().toUtf8());
    FAbre = OpenTextFileProc;
    // The replacement opener starts no viewer. It notes the path and reports success, so Abertos
    // tells a test whether the log was shown, and how often.
    OpenTextFileProc = [this](const QString& F) {
      Abertos << F;
      return true;
    };
    // The doubled quote stores x'y. The copy must carry that quote as data, and the first copying
    // test looks for it in company 2.
    Exec("INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN, DESCRICAO, CAMPOLIVRE) VALUES (1, 'A', 'Alfa', 'x''y')");
    Exec("INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN, DESCRICAO) VALUES (1, 'B', 'Beta')");
    Link(10, "A", 1, 0, "1.1");
    Link(11, "A", 2, 1, "2.1");
    // The two apportionment rows mix the companies in opposite ways: 0 for the account and 1 for
    // the managerial account here, 1 and 0 in the next one. Both columns thus show a company that
    // stays and one that changes.
    Exec(
        "INSERT INTO FTB3RAT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
        "CODCONTAGER, PERCENTUAL) VALUES (1, 10, 'A', 1, 0, '1.1', 1, 'G1', 100)");
    Exec(
        "INSERT INTO FTB3RAT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
        "CODCONTAGER, PERCENTUAL) VALUES (1, 11, 'A', 2, 1, '2.1', 0, 'G2', 100)");
  }
  void TearDown() override
  {
    OpenTextFileProc = FAbre;
    qputenv("QX_ROOT", FRaiz);
    DefaultDatabaseName = FNomeBanco;
    TabelasFinanceiras::TearDown();
  }
  void Exec(const char* Sql, const QVariantList& Valores = {})
  {
    ExecSQLCommandDB(Db, QString::fromUtf8(Sql), Valores);
  }
  // Writes for company 1 with a percentage of 100. Id is the number by which the FTB3RAT rows
  // refer to their link.
  void Link(int Id, const char* Codigo, int DebCred, int ColConta, const char* Conta)
  {
    Exec(
        "INSERT INTO FTB3CONT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, PERCENTUAL) "
        "VALUES (1, :1, :2, :3, :4, :5, 100)",
        {Id, QString::fromLatin1(Codigo), DebCred, ColConta, QString::fromLatin1(Conta)});
  }
  // Joins fields with commas and records with semicolons. A null field adds empty text, as after
  // the last comma of "B,Própria,". The order of records is the query's, so queries returning
  // several rows need an ORDER BY.
  QString Valores(const char* Sql)
  {
    QStringList l;
    ForEachSQLRecordDB(Db, QString::fromUtf8(Sql), {}, [&](TDataSet* D) {
      QStringList c;
      for (int i = 0; i < D->FieldCount(); ++i)
        c << D->Fields(i)->AsString();
      l << c.join(QLatin1Char(','));
    });
    return l.join(QLatin1Char(';'));
  }
  // A log that cannot be opened reads as empty text, so the content checks fail with a plain
  // message.
  QString Log()
  {
    QFile f(ArquivoCopiaTabelaOpcional(3));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QStringList Abertos;
  QString FNomeBanco;
  QTemporaryDir FDir;
  QByteArray FRaiz;
  std::function<bool(const QString&)> FAbre;
};

TEST_P(CopiaTabOpDb, AnotherMaskCopiesNothingAndShowsTheLog)
{
  // Only company 2 gets this mask here. The difference between the companies counts as one error
  // and is found before a row is written.
  Exec("INSERT INTO FPARAM (CODCOLIGADA, ID, TEXTO) VALUES (2, 9, '##.##')");
  EXPECT_EQ(CopiaTabelaOpcional(ocTabOpFin1 + 2, 1, 2, false, false, QStringLiteral("A")), 1);
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB3 WHERE CODCOLIGADA = 2"), QStringLiteral("0"));
  EXPECT_EQ(Abertos, QStringList{ArquivoCopiaTabelaOpcional(3)});
  EXPECT_TRUE(Log().contains(QStringLiteral(
      "1 - Não foi possível copiar a Tabela Opcional 3.\rA máscara para a tabela na coligada 2 é diferente da "
      "máscara na coligada 1.\r\n\r\nTotal de Erros : 1\r\n")))
      << Log().toStdString();
}

TEST_P(CopiaTabOpDb, CopiesMissingCodesWithLinksAndOverwritesWithoutOrphans)
{
  // company 2 already has B, with a link of its own
  Exec("INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN, DESCRICAO) VALUES (2, 'B', 'Própria')");
  Exec(
      "INSERT INTO FTB3CONT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA) VALUES (2, 99, "
      "'B', 1, 2, '9.9')");
  // The first flag is true here and no code is named, so the whole table is a candidate: A is
  // missing in company 2 and gets copied, while B exists there and keeps its description and its
  // link to 9.9.
  EXPECT_EQ(CopiaTabelaOpcional(ocTabOpFin1 + 2, 1, 2, true, false, QString()), 0);
  EXPECT_TRUE(Abertos.isEmpty());
  EXPECT_TRUE(
      Log().startsWith(QStringLiteral("CONSISTÊNCIA DA COPIA DA TABELA OPCIONAL 3 DA COLIGADA 1 PARA A "
                                      "COLIGADA 2   - ")));
  EXPECT_TRUE(Log().endsWith(QStringLiteral("\r\n\r\nTotal de Erros : 0\r\n"))) << Log().toStdString();
  EXPECT_EQ(Valores("SELECT CODTB3PCN, DESCRICAO, CAMPOLIVRE FROM FTB3 WHERE CODCOLIGADA = 2 ORDER BY CODTB3PCN"),
            QStringLiteral("A,Alfa,x'y;B,Própria,"));
  // company 0 stays 0, any other becomes the target
  const char* links =
      "SELECT CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA FROM FTB3CONT WHERE CODCOLIGADA = 2 ORDER BY CODTB3PCN, "
      "DEBOUCRED";
  // A's debit link keeps account company 0, its credit link goes from 1 to 2, and B's row is the
  // one company 2 already had.
  EXPECT_EQ(Valores(links), QStringLiteral("A,1,0,1.1;A,2,2,2.1;B,1,2,9.9"));
  const char* rateios =
      "SELECT R.CODCOLCONTA, R.CODCOLCONTAGER, R.CODCONTAGER FROM FTB3RAT R JOIN FTB3CONT C ON "
      "C.CODCOLIGADA = R.CODCOLIGADA AND C.IDTB3CONT = R.IDTB3CONT WHERE R.CODCOLIGADA = 2 ORDER BY "
      "R.CODCONTAGER";
  EXPECT_EQ(Valores(rateios), QStringLiteral("0,2,G1;2,0,G2"));

  // overwriting twice leaves one set of links and no orphan apportionment
  for (int vez = 0; vez < 2; ++vez)
    EXPECT_EQ(CopiaTabelaOpcional(ocTabOpFin1 + 2, 1, 2, false, true, QStringLiteral("A")), 0);
  EXPECT_EQ(Valores(links), QStringLiteral("A,1,0,1.1;A,2,2,2.1;B,1,2,9.9"));
  // The joined query drops apportionment rows whose link is gone, whereas this count includes
  // them. Both giving two rows shows that no orphan stayed behind.
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB3RAT WHERE CODCOLIGADA = 2"), QStringLiteral("2"));
  EXPECT_EQ(Valores(rateios), QStringLiteral("0,2,G1;2,0,G2"));
  // the source is never touched
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB3CONT WHERE CODCOLIGADA = 1"), QStringLiteral("2"));
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB3RAT WHERE CODCOLIGADA = 1"), QStringLiteral("2"));
}

TEST_P(CopiaTabOpDb, AFailingApportionmentLeavesNothingOfItsRow)
{
  // the target already holds the apportionment key the copy will draw
  Exec(
      "INSERT INTO FTB3RAT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTAGER, CODCONTAGER) VALUES (2, "
      "2, 'Z', 2, 0, 'G2')");
  // Company 2 has no links yet, so the copies of links 10 and 11 are numbered 1 and 2. The credit
  // row G2 then meets the planted row with link 2, company 0 and G2. By that time the code and its
  // links have been written, so the zero counts below prove that they were undone together.
  EXPECT_EQ(CopiaTabelaOpcional(ocTabOpFin1 + 2, 1, 2, false, false, QStringLiteral("A")), 1);
  // The message names the link by its source number 11, not by the number 2 drawn in the target.
  EXPECT_TRUE(Log().contains(
      QStringLiteral("1 - Não foi possível copiar o rateio da contabilização ref. \"11\", Conta Gerencial \"G2\" da "
                     "Tabela Opcional 3 - Código A \r(")))
      << Log().toStdString();
  EXPECT_EQ(Abertos.size(), 1);
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB3 WHERE CODCOLIGADA = 2"), QStringLiteral("0"));
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB3CONT WHERE CODCOLIGADA = 2"), QStringLiteral("0"));
  // The one row left is the planted one.
  EXPECT_EQ(Valores("SELECT COUNT(*) FROM FTB3RAT WHERE CODCOLIGADA = 2"), QStringLiteral("1"));
}

QX_INSTANTIATE_DB_TEST(CopiaTabOpDb);

}  // namespace
