// The physical-financial card report: its rows read from the stock card.
#include "MDCacheTMV.h"
#include "MDEstoque.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDRegeraSaldos.h"
#include "MDRelFichaEstoque.h"
#include "QXFormula.h"
#include "TipoMovimentoFixture.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "TempRoot.h"
#include <memory>

namespace {

// Builds a small stock history in a test database, then checks what the card report reads from it.
// SetUp of the fixture seeds the tables, applies five movements one by one and recalculates; each
// test then asks LeFichaEstoque for a period. Resumo flattens the returned groups into a single
// string to compare, Erro turns a refusal into its message, and one test goes on to
// LinhasFichaEstoque for the printed text. The expected figures all derive from that shared
// history, so changing a seeded date, quantity or formula shifts the results of several tests.
QDateTime Dia(int D, int M = 6) { return QDateTime(QDate(2024, M, D), QTime(0, 0)); }

// Product 10 (average cost, M2) bought, sold, moved by a "3.1" transfer to branch 2 and
// bought again, the movements applied by the stock engine and the card written by a full
// recalculation.
class FichaDb : public TipoMovimentoSession {
protected:
  // The order matters: parameters, master rows and movement types must exist before the stock
  // engine runs, and the movements before the recalculation.
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    FRaiz = std::make_unique<qxtest::TempRootScope>();
    ASSERT_TRUE(FRaiz->IsValid());
    Exec("DELETE FROM zPAR");
    Exec(
        "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO, "
        "DATAFECHAMENTOESTOQUE) VALUES (1, 2, 'A', 4, 2, :1)",
        {Dia(31, 5)});
    // The statements hold accented names such as Pátio, hence the fromUtf8 conversion; the printed
    // report is compared with those same names.
    for (const char* sql : {
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 2, 'Filial')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 2, '01', 'Loja')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', 'M2', "
             "1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, TIPOCALCULOCUSTO) "
             "VALUES (1, 10, '01.001', 'Chapa Branco Siena', 'M2', 0)",
         })
      Exec(QString::fromUtf8(sql));
    // Only the purchase type names a value formula. VF is the constant 180, so each purchase is
    // worth 180 whatever its quantity: 10 units cost 18 each, 4 units cost 45 each.
    InsereTipo(1, QStringLiteral("1.1.01"),
               {{"EFEITOSALDOA2", "A"}, {"EFEITOSALDOB2", "A"}, {"CODFRMVALORFINANC", "VF"}});
    InsereTipo(1, QStringLiteral("2.2.01"), {{"EFEITOSALDOA2", "D"}, {"EFEITOSALDOB2", "D"}});
    InsereTipo(1, QStringLiteral("3.1.01"), {{"EFEITOSALDOA2", "D"}, {"EFEITOSALDOB2", "D"}});
    // Clears the module caches after the parameters and types were written directly by SQL, so
    // that the lookups below do not work from entries loaded earlier.
    LimpaCachesModulo();
    RegistraFuncoesBase();
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'VF', 'VF', '180')");
    struct TMov {
      int Id;
      const char* Tipo;
      QDateTime Data;
      double Qtde;
    };
    // Listed in date order, which is also the order of application, because the average cost of an
    // issue depends on the receipts before it. The balance at branch 1 runs 10, 7, 5, 9 and, after
    // the July sale, 8.
    for (const TMov& m : {TMov{1, "1.1.01", Dia(15), 10}, TMov{2, "2.2.01", Dia(16), 3}, TMov{3, "3.1.01", Dia(18), 2},
                          TMov{4, "1.1.01", Dia(20), 4}, TMov{5, "2.2.01", Dia(5, 7), 1}}) {
      // Every movement carries branch 2 as destination, yet only the 3.1.01 one shows up there in
      // the expected cards.
      Exec(
          "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, CODLOC, "
          "CODFILIALDESTINO, CODLOCDESTINO, DATAMOVIMENTO, DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 'A', 1, '01', 2, "
          "'01', :4, :5)",
          {m.Id, QString::fromLatin1(m.Tipo), QStringLiteral("00%1").arg(m.Id), m.Data, m.Data});
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND, CODLOC) "
          "VALUES (1, :1, 1, 1, 10, :2, 'M2', '01')",
          {m.Id, m.Qtde});
      // The header is read back from the table because the engine takes it as an open query; its
      // item row must already be stored. The first false applies the movement instead of reversing
      // it.
      std::unique_ptr<TQXSQuery> cab =
          OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {m.Id});
      TEstoque::AtualizaEstoqueMov(cab.get(), CacheTMV()->GetTMV(QString::fromLatin1(m.Tipo)), false, nullptr, true);
    }
    LimpaCachesModulo();
    RegeraSaldosECustos(QStringLiteral("T"), QString(), QString(), 2, false, false, false, true, false, false, nullptr,
                        false, QStringLiteral("0"), nullptr);
  }
  void TearDown() override
  {
    // Releases the fixture's own objects before the base session ends, the reverse of the order in
    // which SetUp created them.
    Motor.reset();
    FRaiz.reset();
    TipoMovimentoSession::TearDown();
  }
  // Null prints as "-", which keeps an empty column distinct from a real zero: a receipt row shows
  // "-/-/-" on its issue side, while an opening balance of nothing shows 0/0/0.
  static QString N(const QVariant& V) { return V.isNull() ? QStringLiteral("-") : QString::number(V.toDouble()); }
  // Each location as "branch/location base: balance/average/value" and its rows as
  // "type qty-in/unit/value qty-out/cost/value = balance/average/value".
  static QString Resumo(const TFichaEstoque& F)
  {
    QStringList out;
    for (const TGrupoFicha& g : F.Grupos) {
      // The strings go to a single arg call, so text inside a location name is never taken for a
      // placeholder.
      QStringList l{QStringLiteral("%1/%2 %3 base %4/%5/%6")
                        .arg(QString::number(g.CodFilial), g.CodLoc, g.NomeLoc, QString::number(g.SaldoAnterior),
                             N(g.CustoMedioAnterior), N(g.TotalAnterior))};
      for (const TLinhaFicha& r : g.Linhas)
        l << QStringLiteral("%1 %2 %3/%4/%5 %6/%7/%8 = %9/%10/%11")
                 .arg(r.Data.date().toString(QStringLiteral("dd")), r.CodTmv, N(r.QtdeEntrada), N(r.CustoUnitario),
                      N(r.TotalEntrada), N(r.QtdeSaida), N(r.CustoMedItem), N(r.TotalSaida), QString::number(r.Saldo),
                      N(r.CustoMedio), N(r.Total));
      l << QStringLiteral("in %1/%2 out %3/%4 end %5/%6/%7")
               .arg(QString::number(g.QtdeEntradas), g.ValorEntradas.ToString(), QString::number(g.QtdeSaidas),
                    g.ValorSaidas.ToString(), QString::number(g.SaldoFinal), N(g.CustoMedioFinal), N(g.TotalFinal));
      out << l.join(QStringLiteral(" | "));
    }
    return out.join(QStringLiteral(" || "));
  }
  // Saldo defaults to 2, the balance whose effect fields the movement types set. Filial 0 keeps
  // all branches. Dates pass through unchecked, so a test can hand over an invalid QDate.
  static TOpcoesFicha Opcoes(const QDate& Ini, const QDate& Fim, int Saldo = 2, int Filial = 0)
  {
    TOpcoesFicha o;
    o.CodigoPrd = QStringLiteral("01.001");
    o.Inicio = Ini;
    o.Fim = Fim;
    o.Saldo = Saldo;
    o.CodFilial = Filial;
    return o;
  }
  // Returns an empty string when the report is accepted, so a choice that should be refused but is
  // not fails the comparison.
  static QString Erro(const TOpcoesFicha& O)
  {
    try {
      LeFichaEstoque(O);
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }

  std::unique_ptr<tTFormula> Motor;
  std::unique_ptr<qxtest::TempRootScope> FRaiz;
};

// Per location: the balance before the period from the last row before it (or the first
// row's balance before), the rows of the period in card order, the period's totals and the
// balance after; rows outside the period stay out; the branch filter keeps one location.
TEST_P(FichaDb, RowsOfThePeriodPerLocation)
{
  // In the first case the opening 10/18/180 comes from the 15 June purchase, before the period.
  // Issues of 54 and 36 leave 5 units worth 90; the purchase of 4 for 180 makes 9 worth 270,
  // average 30. In August the July sale has already taken one unit at 30, leaving 8 worth 240.
  const struct {
    QDate Ini, Fim;
    int Filial;
    const char* Esperado;
  } casos[] = {
      {QDate(2024, 6, 16), QDate(2024, 6, 30), 0,
       "1/01 Pátio base 10/18/180 | 16 2.2.01 -/-/- 3/18/54 = 7/18/126 | 18 3.1.01 -/-/- 2/18/36 = 5/18/90 | "
       "20 1.1.01 4/45/180 -/-/- = 9/30/270 | in 4/180 out 5/90 end 9/30/270 || "
       "2/01 Loja base 0/0/0 | 18 3.1.01 2/18/36 -/-/- = 2/18/36 | in 2/36 out 0/0 end 2/18/36"},
      {QDate(2024, 6, 1), QDate(2024, 6, 30), 2,
       "2/01 Loja base 0/0/0 | 18 3.1.01 2/18/36 -/-/- = 2/18/36 | in 2/36 out 0/0 end 2/18/36"},
      // no movement in the period: the balances carried
      {QDate(2024, 8, 1), QDate(2024, 8, 31), 0,
       "1/01 Pátio base 8/30/240 | in 0/0 out 0/0 end 8/30/240 || 2/01 Loja base 2/18/36 | in 0/0 out 0/0 end "
       "2/18/36"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Resumo(LeFichaEstoque(Opcoes(c.Ini, c.Fim, 2, c.Filial))), QString::fromUtf8(c.Esperado))
        << c.Ini.toString().toStdString();
}

// The printed lines: title, product, slot and period; the location; the balance before,
// a row and the totals in their columns.
TEST_P(FichaDb, PrintedLines)
{
  // Branch 1 alone gives a single location block, so the line positions below are fixed: three
  // heading lines, the location at 4, the opening balance at 7, three rows at 8 to 10 and the
  // totals at 11.
  const QStringList l = LinhasFichaEstoque(LeFichaEstoque(Opcoes(QDate(2024, 6, 16), QDate(2024, 6, 30), 2, 1)));
  // Stops the test on a different size, since the at calls below need these indexes to exist.
  ASSERT_EQ(l.size(), 12);
  EXPECT_EQ(l.mid(0, 3), QStringList({QStringLiteral("Ficha Físico-Financeira"),
                                      QStringLiteral("Produto: 01.001 - Chapa Branco Siena"),
                                      QStringLiteral("Saldo: 2    Período: 16/06/2024 a 30/06/2024")}));
  EXPECT_EQ(l.at(4), QStringLiteral("Filial: 1 - Matriz    Local: 01 - Pátio"));
  // Trimmed, so only the gap between label and figures is checked here, not the indentation.
  // Quantities print with four decimals, costs and values with two.
  EXPECT_EQ(l.at(7).trimmed(), QStringLiteral("Saldo anterior") + QString(102, u' ') +
                                   QStringLiteral("10,0000       18,00        180,00"));
  EXPECT_EQ(l.at(8), QStringLiteral("16/06/2024 2.2.01     002") + QString(53, u' ') +
                         QStringLiteral("3,0000       18,00         54,00       7,0000       18,00        126,00"));
  // The two unit cost columns stay blank in the totals, as they have no meaningful sum; the
  // closing average of 30,00 is printed.
  EXPECT_EQ(l.at(11), QStringLiteral("Totais do período") + QString(22, u' ') +
                          QStringLiteral("4,0000                    180,00       5,0000                     90,00"
                                         "       9,0000       30,00        270,00"));
}

// Missing or unknown product, missing or inverted period, and a period with nothing of
// the product (before any row, or a slot without rows) each raise their message.
TEST_P(FichaDb, RefusedChoices)
{
  // Two spaces instead of an empty code: a blank product counts as missing.
  TOpcoesFicha semProduto = Opcoes(QDate(2024, 6, 1), QDate(2024, 6, 30));
  semProduto.CodigoPrd = QStringLiteral("  ");
  TOpcoesFicha desconhecido = semProduto;
  desconhecido.CodigoPrd = QStringLiteral("09.999");
  const QString nada = QStringLiteral(
      "Não há movimentação nem saldo do produto na ficha física-financeira até o fim do período informado.");
  // The last two cases share a message for different reasons: 14 June is the day before the first
  // movement, and balance 1 has no card rows. A period after the movements is not refused, as the
  // August case above shows.
  const struct {
    TOpcoesFicha O;
    QString Mensagem;
  } casos[] = {
      {semProduto, QStringLiteral("Informe o produto.")},
      {desconhecido, QStringLiteral("Produto não encontrado: 09.999")},
      {Opcoes(QDate(), QDate(2024, 6, 30)), QStringLiteral("Informe o período da ficha (data inicial e data final).")},
      {Opcoes(QDate(2024, 6, 30), QDate(2024, 6, 1)),
       QStringLiteral("A data inicial não pode ser maior que a data final.")},
      {Opcoes(QDate(2024, 6, 1), QDate(2024, 6, 14)), nada},
      {Opcoes(QDate(2024, 6, 1), QDate(2024, 6, 30), 1), nada},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Erro(c.O), c.Mensagem);
}

// Tests written with TEST_P run only once their suite is instantiated.
QX_INSTANTIATE_DB_TEST(FichaDb);

}  // namespace
