// Transfer entries split after a settlement through the facade: the receivables still open
// move to a new transfer entry, the old one keeps what was transferred.
#include "BaixaModuloFixture.h"
#include <gtest/gtest.h>

namespace {

Currency C(double V) { return Currency(V); }

}  // namespace

// The transfer entry 150 to F1 owes 10 % of the receivables 101, 102 and 103 of 1,000.00 each.
class RegeraRepasse : public BaixaModulo {
protected:
  void SetUp() override
  {
    BaixaModulo::SetUp();
    for (int id : {101, 102, 103})
      Entrada(id, 1, 1000);
    Entrada(150, 2, 300, {"NUMERODOCUMENTO", "VALORREPASSE", "BAIXAAUTORIZADA"}, {QStringLiteral("REP150"), 0, 0});
    Fonte(101, 150, 0, 0);
    Fonte(102, 150, 0, 0);
    Fonte(103, 150, 12, 0);
  }
  void Fonte(int IdLan, int IdRepasse, int EmDia, int Atraso)
  {
    Insere(QStringLiteral("FREPASSE"),
           {"CODCOLIGADA", "IDLAN", "IDLANREPASSE", "PERCENTUAL", "POLITICAREPEMDIA", "POLITICAREPATRASO"},
           {1, IdLan, IdRepasse, 10, EmDia, Atraso});
  }
  int RepasseDe(int IdLan)
  {
    return Valor(QStringLiteral("SELECT IDLANREPASSE FROM FREPASSE WHERE CODCOLIGADA = 1 AND IDLAN = :1"), {IdLan})
        .toInt();
  }
  int Lancamentos() { return Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN")).toInt(); }
};

TEST_P(RegeraRepasse, FontesEmAbertoPassamParaNovoRepasse)
{
  ASSERT_EQ(Baixa(101, Vencimento()), QString());
  // 102 and 103 move to a new transfer entry owing their shares; 150 owes what it received
  const int novo = RepasseDe(102);
  ASSERT_NE(novo, 150);
  EXPECT_EQ(RepasseDe(103), novo);
  EXPECT_EQ(RepasseDe(101), 150);
  EXPECT_EQ(LanC(150, "VALORREPASSE"), C(100));
  EXPECT_EQ(LanC(150, "VALORORIGINAL"), C(100));
  EXPECT_EQ(Lan(150, "BAIXAAUTORIZADA").toInt(), 2);
  EXPECT_EQ(Lan(150, "STATUSLAN").toInt(), 0);
  EXPECT_EQ(Lan(novo, "PAGREC").toInt(), 2);
  EXPECT_EQ(Lan(novo, "CODCFO").toString(), QStringLiteral("F1"));
  EXPECT_EQ(Lan(novo, "STATUSLAN").toInt(), 0);
  EXPECT_EQ(LanC(novo, "VALORORIGINAL"), C(200));
  EXPECT_EQ(LanC(novo, "VALORREPASSE"), C(0));
  EXPECT_EQ(Lan(novo, "BAIXAAUTORIZADA").toInt(), 0);
  // the later due date of its sources (103: twelve days after its own); the document renamed
  EXPECT_EQ(Lan(novo, "DATAVENCIMENTO").toDateTime().date(), Vencimento().addDays(12));
  EXPECT_EQ(Lan(novo, "NUMERODOCUMENTO").toString(), QStringLiteral("EP150R"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT PERCENTUAL FROM FREPASSE WHERE IDLAN = 103")).toDouble(), 10.0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT POLITICAREPEMDIA FROM FREPASSE WHERE IDLAN = 103")).toInt(), 12);

  // the next settlement splits the new one again; the last leaves no new entry
  ASSERT_EQ(Baixa(102, Vencimento()), QString());
  const int terceiro = RepasseDe(103);
  EXPECT_NE(terceiro, novo);
  EXPECT_EQ(LanC(novo, "VALORORIGINAL"), C(100));
  EXPECT_EQ(LanC(terceiro, "VALORORIGINAL"), C(100));
  EXPECT_EQ(Lan(terceiro, "NUMERODOCUMENTO").toString(), QStringLiteral("P150RR"));
  const int lancamentos = Lancamentos();
  ASSERT_EQ(Baixa(103, Vencimento()), QString());
  EXPECT_EQ(Lancamentos(), lancamentos);
  EXPECT_EQ(RepasseDe(103), terceiro);
  EXPECT_EQ(LanC(terceiro, "VALORREPASSE"), C(100));
  EXPECT_EQ(LanC(terceiro, "VALORORIGINAL"), C(100));
  EXPECT_EQ(Lan(terceiro, "BAIXAAUTORIZADA").toInt(), 2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FREPASSE")).toInt(), 3);
}

TEST_P(RegeraRepasse, FalhaDaRegeneracaoDesfazORepasse)
{
  // the old transfer entry's closing post fails, after the new entry and rows were written
  ComandoTeste falha(QStringLiteral("TOnBeforePostLancamento"), [](QObject* P) {
    auto* d = static_cast<TDataSet*>(P);
    if (d->FieldByName(QStringLiteral("IDLAN"))->AsInteger() == 150 && d->State() == dsEdit)
      throw Exception(QStringLiteral("Repasse recusado."));
  });
  const char* const consultas[] = {"SELECT IDLAN, IDLANREPASSE, PERCENTUAL FROM FREPASSE ORDER BY IDLAN",
                                   "SELECT COUNT(*) FROM FLAN"};
  const QString antes = Foto({consultas[0], consultas[1]});
  EXPECT_EQ(Baixa(101, Vencimento()), QStringLiteral("Erro na atualização do repasse. (Repasse recusado.)"));
  EXPECT_EQ(Foto({consultas[0], consultas[1]}), antes);
  // the settlement itself stands, with the share it transferred
  EXPECT_EQ(Lan(101, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(LanC(150, "VALORREPASSE"), C(100));
  EXPECT_EQ(LanC(150, "VALORORIGINAL"), C(300));
  EXPECT_EQ(Lan(150, "BAIXAAUTORIZADA").toInt(), 0);
}

QX_INSTANTIATE_DB_TEST(RegeraRepasse);
