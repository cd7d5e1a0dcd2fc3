#include "CCustoFixture.h"
#include "MDdContab.h"
#include "QXSDataLkp.h"
#include "db/TField.h"
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

// The accounting-links dialog in value mode over in-memory links of one register.
class ContDlgValor : public CCustoSession {};

TEST_P(ContDlgValor, AnEmptyApportionmentTakesTheAccountsDefault)
{
  PlanoDeContas();
  if (!ExisteTabela(Main.get(), QStringLiteral("CRATEIOPC")))
    Exec(
        QStringLiteral("CREATE TABLE CRATEIOPC (CODCOLIGADA SMALLINT NOT NULL, CODCONTA VARCHAR(40) NOT NULL, "
                       "CODCOLGERENCIAL SMALLINT NOT NULL, CODGERENCIAL VARCHAR(40) NOT NULL, PERCENTUAL NUMERIC(15, "
                       "4), PRIMARY KEY (CODCOLIGADA, CODCONTA, CODCOLGERENCIAL, CODGERENCIAL))"));
  Exec(
      QStringLiteral("INSERT INTO CRATEIOPC (CODCOLIGADA, CODCONTA, CODCOLGERENCIAL, CODGERENCIAL, PERCENTUAL) "
                     "VALUES (1, '1.1.01', 1, 'G1', 33.33), (1, '1.1.01', 1, 'G2', 33.33), (1, '1.1.01', 0, 'G3', "
                     "33.33), (1, '1.1.02', 1, 'G9', 100)"));
  TQXSClientDataSet contas;
  contas.FieldDefs()->Add(QStringLiteral("IDFILCONT"), ftInteger);
  contas.FieldDefs()->Add(QStringLiteral("TIPO"), ftInteger);
  contas.FieldDefs()->Add(QStringLiteral("CODCOLCONTA"), ftInteger);
  contas.FieldDefs()->Add(QStringLiteral("CODCONTA"), ftString, 40);
  contas.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
  contas.CreateDataSet();
  TQXSClientDataSet rateio;
  for (const char* n : {"IDFILCONT", "TIPO", "CODCOLIGADA", "CODCOLCONTA", "CODCOLCONTAGER"})
    rateio.FieldDefs()->Add(QString::fromLatin1(n), ftInteger);
  rateio.FieldDefs()->Add(QStringLiteral("CODCONTA"), ftString, 40);
  rateio.FieldDefs()->Add(QStringLiteral("CODCONTAGER"), ftString, 40);
  rateio.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
  rateio.CreateDataSet();
  contas.AppendRecord({1, 1, 1, QStringLiteral("1.1.01"), 100.0});
  contas.AppendRecord({2, 1, 1, QStringLiteral("1.1.02"), 50.0});
  auto* d = new TfdContDlg;
  d->Prepara(&contas, &rateio, true, false, QStringLiteral("IDFILCONT"), false, QStringLiteral("TIPO"));
  d->show();
  // three thirds of 100.00: the last row takes what is left; only an account that
  // requires apportionment takes it, and only once
  const struct {
    int Id;
    QStringList Linhas;
  } casos[] = {{1, {"1/G1=33.33", "1/G2=33.33", "0/G3=33.34"}},
               {2, {}},
               {1, {"1/G1=33.33", "1/G2=33.33", "0/G3=33.34"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Id);
    ASSERT_TRUE(contas.Locate(QStringLiteral("IDFILCONT"), c.Id));
    d->PageCtrl->setCurrentWidget(d->tsIdentificacao);
    d->PageCtrl->setCurrentWidget(d->tsRateio);
    QStringList linhas;
    for (rateio.First(); !rateio.Eof(); rateio.Next())
      linhas << QStringLiteral("%1/%2=%3")
                    .arg(rateio.FieldByName(QStringLiteral("CODCOLCONTAGER"))->AsInteger())
                    .arg(rateio.FieldByName(QStringLiteral("CODCONTAGER"))->AsString())
                    .arg(rateio.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 0, 'f', 2);
    EXPECT_EQ(linhas, c.Linhas);
  }
  delete d;
}

QX_INSTANTIATE_DB_TEST(ContDlgValor);

}  // namespace
