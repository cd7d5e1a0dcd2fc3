// The tax rows of an entry settled in part: the entry keeps the share of each base that
// the value settled pays, the remainder gets the rest, and both add up to the row as it was.
#include "BaixaModuloFixture.h"
#include "PEuBxLan.h"
#include "core/Exception.h"
#include <gtest/gtest.h>

class BaixaTributos : public BaixaModulo {
protected:
  void Tributo(int IdTrbLan, int IdLan, const char* CodTrb, double Base, double Aliquota, double Valor)
  {
    Insere(QStringLiteral("FTRBLAN"),
           {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "BASEDECALCULO", "ALIQUOTA", "VALOR", "CODRETENCAO"},
           {1, IdTrbLan, IdLan, QString::fromLatin1(CodTrb), Base, Aliquota, Valor, QStringLiteral("1708")});
  }
  // "CODTRB base valor retenção" of the entry's tax rows.
  QStringList Tributos(int IdLan)
  {
    QStringList out;
    for (const QVariantList& r : qxtest::SelectAll(
             *Db, QStringLiteral("SELECT CODTRB, BASEDECALCULO, VALOR, CODRETENCAO FROM FTRBLAN WHERE CODCOLIGADA = 1 "
                                 "AND IDLAN = %1 ORDER BY CODTRB")
                      .arg(IdLan)))
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(r[0].toString(), Currency(r[1].toDouble()).ToString(), Currency(r[2].toDouble()).ToString(),
                      r[3].toString());
    return out;
  }
};

TEST_P(BaixaTributos, BaixaParcialDivideOsTributos)
{
  struct TCaso {
    const char* Nome;
    double Pago;
    QStringList Baixado, Resto;
    double ValorResto;  // the remainder's VALORORIGINAL
  };
  const auto t = [](const char* Cod, double Base, double Valor) {
    return QStringLiteral("%1 %2 %3 1708")
        .arg(QString::fromLatin1(Cod), Currency(Base).ToString(), Currency(Valor).ToString());
  };
  // an entry of 2,000.00 with income tax at 1.5 % (30.00) and another tax at 0.65 % (13.00):
  // its net value before the settlement is 1,957.00
  const TCaso casos[] = {
      {"um quarto",
       489.25,
       {t("CSRF", 500, 3.25), t("IRRF", 500, 7.5)},
       {t("CSRF", 1500, 9.75), t("IRRF", 1500, 22.5)},
       1500},
      // 1.5 % of 103.00 and of 1,897.00 round to 1.55 and 28.46, a cent more than the tax:
      // the remainder takes the rounding
      {"arredondamento no resto",
       100.79,
       {t("CSRF", 103, 0.67), t("IRRF", 103, 1.55)},
       {t("CSRF", 1897, 12.33), t("IRRF", 1897, 28.45)},
       1896.99},
  };
  int id = 900;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    ++id;
    Entrada(id, 1, 2000);
    Tributo(id * 10, id, "IRRF", 2000, 1.5, 30);
    Tributo(id * 10 + 1, id, "CSRF", 2000, 0.65, 13);
    ASSERT_EQ(Baixa(id, Vencimento(), c.Pago), QString());
    EXPECT_EQ(LanC(id, "VALORBAIXADO"), Currency(c.Pago));
    EXPECT_EQ(Tributos(id), c.Baixado);
    const int resto =
        Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = :1 AND TIPOREL = 11"), {id}).toInt();
    ASSERT_GT(resto, 0);
    EXPECT_EQ(Tributos(resto), c.Resto);
    // the remainder is the net value left plus the taxes it carries
    EXPECT_EQ(LanC(resto, "VALORORIGINAL"), Currency(c.ValorResto));
  }
}

QX_INSTANTIATE_DB_TEST(BaixaTributos);
