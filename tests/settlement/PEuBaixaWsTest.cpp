// The hosted settlement form "Trivax.Ws.frmFin": a settlement request settles its entries
// and "retfinlanbaixa.xml" says "1", or says why none was settled.
#include "BaixaMenuFixture.h"
#include "QXSInterop.h"
#include "interop/HostedObjects.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A request as the complementary-invoice run sends it, one payment of Valor on CX1.
QString Requisicao(const QList<int>& IdLans, const QString& Valor)
{
  QString ids;
  // Each id becomes its own element with no separator, so {603, 602} gives
  // <int>603</int><int>602</int>, in the order of the list.
  for (int id : IdLans)
    ids += QStringLiteral("<int>%1</int>").arg(id);
  // The two-argument arg() fills both places in one pass, so a percent sign in a value is not
  // expanded again. Valor goes in as written, which lets a case send text that is no number.
  return QStringLiteral(
             "<FinLanBaixaTBCParamsProc><CodColigada>1</CodColigada><CodUsuario>mestre</CodUsuario>"
             "<DataBaixa>20/03/2025</DataBaixa><DataSistema>20/03/2025</DataSistema><CodMoeda>R$</CodMoeda>"
             "<HistoricoBaixa>Variação Cambial Negativa em Embarque - NF 77</HistoricoBaixa><CotacaoBaixa/>"
             "<UsarDataVencimentoBaixa>false</UsarDataVencimentoBaixa>"
             "<TipoGeracaoExtrato>ExtratoParaCadaLancamento</TipoGeracaoExtrato>"
             "<ContabilizarPosBaixa>false</ContabilizarPosBaixa><Pagamentos><FinPagamentoBaixaTBCParamsProc>"
             "<ListIdLan>%1</ListIdLan><MeioPagamento><Cheque/><CodColigada>1</CodColigada>"
             "<IdFormaPagto>1</IdFormaPagto><Valor>%2</Valor><CodColCxa>1</CodColCxa><CodCxa>CX1</CodCxa>"
             "</MeioPagamento></FinPagamentoBaixaTBCParamsProc></Pagamentos></FinLanBaixaTBCParamsProc>")
      .arg(ids, Valor);
}

// The result file goes to the current folder: a folder of the test's own, not the checkout.
class BaixaWs : public BaixaMenu {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Pasta.isValid());
    Antes = QDir::currentPath();
    // The current folder belongs to the whole process, so it is switched before the base SetUp
    // runs and its old value is kept for TearDown.
    QDir::setCurrent(Pasta.path());
    BaixaMenu::SetUp();
  }
  void TearDown() override
  {
    BaixaMenu::TearDown();
    // Going back must happen here, before Pasta is destroyed with the fixture and deletes its
    // folder; some platforms refuse to remove the current folder.
    QDir::setCurrent(Antes);
  }
  QTemporaryDir Pasta;
  QString Antes;
};

TEST_P(BaixaWs, BaixaOuRecusa)
{
  ASSERT_TRUE(IsHostedHandlerRegistered(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmFin")));
  Receber(602, QStringLiteral("NF-602"), 300);
  // Status 2 makes 602 the entry that gets refused, while 603 stays as Receber left it.
  Exec(QStringLiteral("UPDATE FLAN SET STATUSLAN = 2 WHERE IDLAN = 602"));
  Receber(603, QStringLiteral("NF-603"), 200);
  struct TCaso {
    const char* Nome;
    QList<int> IdLans;
    const char* Valor;
    const char* Retorno;
    int Baixados;  // entries settled afterwards
    double Saldo;
  };
  // The cases share one database and the checks count whole tables, so the order matters: the
  // refusals must leave nothing behind, and the one success comes last. In the second case 500,00
  // covers 200 + 300, and 603 is listed first so that a settlement left standing would show.
  // "1O25,00" holds a letter O, not a zero.
  const TCaso casos[] = {
      {"lançamento cancelado", {602}, "300,00", "Lançamentos devem estar em aberto para poderem ser baixados.", 0, 0},
      {"o segundo recusado desfaz o primeiro",
       {603, 602},
       "500,00",
       "Lançamentos devem estar em aberto para poderem ser baixados.",
       0,
       0},
      {"valor com letras", {601}, "1O25,00", "Valor inválido em \"Valor\": \"1O25,00\".", 0, 0},
      {"baixa com o valor, a conta e o histórico", {601}, "1.025,00", "1", 1, 1025},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    TQXSInteropX host;
    host.ExecuteZ(QStringLiteral("Trivax.Ws.frmFin"), Requisicao(c.IdLans, QString::fromUtf8(c.Valor)),
                  QStringLiteral("Trivax.Ws"), false);
    EXPECT_EQ(ReadHostedResult(QStringLiteral("retfinlanbaixa.xml")), QString::fromUtf8(c.Retorno));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE STATUSLAN = 1")).toInt(), c.Baixados);
    EXPECT_EQ(SaldoCX1(), Currency(c.Saldo));
    // Baixados serves here too, as a settled entry is expected to leave one row in FXCX and a
    // refused request none.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(), c.Baixados);
  }
  // From here on the checks read what the last case left: 1.025,00 was paid, of which 25 is
  // recorded as interest.
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORBAIXADO FROM FLAN WHERE IDLAN = 601")), Currency(1025));
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORJUROS FROM FLAN WHERE IDLAN = 601")), Currency(25));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATABAIXA FROM FLAN WHERE IDLAN = 601")).toDateTime().date(),
            QDate(2025, 3, 20));
  // The query needs no WHERE because the loop ended with a single row in FXCX.
  EXPECT_EQ(Valor(QStringLiteral("SELECT HISTORICO FROM FXCX")).toString(),
            QStringLiteral("Variação Cambial Negativa em Embarque - NF 77"));
  EXPECT_EQ(Parcela(601), 0);
}

QX_INSTANTIATE_DB_TEST(BaixaWs);

}  // namespace
