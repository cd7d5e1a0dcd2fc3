// The tax rows of an entry settled in part: the entry keeps the share of each base that
// the value settled pays, the remainder gets the rest, and both add up to the row as it was.
#include "BaixaModuloFixture.h"
#include "PEuBxLan.h"
#include "PEuDatas.h"
#include "QXSBDE.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include <gtest/gtest.h>
#include <vector>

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
      // 500.00 pays 510.99 of the base (500.00 of the 1,957.00 net)
      {"quinhentos",
       500,
       {t("CSRF", 510.99, 3.32), t("IRRF", 510.99, 7.66)},
       {t("CSRF", 1489.01, 9.68), t("IRRF", 1489.01, 22.34)},
       1489.02},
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

// The shared fixture with the tax collector R1, the tax document type TRB and the taxes of
// the entries' rows.
class BaixaRetencoes : public BaixaTributos {
protected:
  void SetUp() override
  {
    BaixaTributos::SetUp();
    CliFor(1, QStringLiteral("R1"), {"PAGREC", "ATIVO"}, {2, 1});
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("TRB"), 2, 0});
    for (const auto& [cod, tipo] : {std::pair{"IRRF", "6"}, std::pair{"CSRF", "18"}, std::pair{"ISS", "0"}})
      Insere(QStringLiteral("DTRIBUTO"), {"CODCOLIGADA", "CODTRB", "DESCRICAO", "TIPOTRIBFISC"},
             {1, QString::fromLatin1(cod), QString::fromLatin1(cod), QString::fromLatin1(tipo)});
    Param()->CodTdoTributo = QStringLiteral("TRB");
    Param()->CodCfoTributos = QStringLiteral("R1");
    Param()->CodColCfoTributos = 1;
    Param()->DefaultHistTributo = QStringLiteral("Ref. [NUM] trib. [TRB] ret. [RET]");
  }
  // The tax entries made at the settlement of IdLan: "CODTDO CODCFO valor status histórico".
  QStringList Gerados(int IdLan)
  {
    QStringList out;
    for (const QVariantList& r :
         qxtest::SelectAll(*Db, QStringLiteral(
                                    "SELECT F.CODTDO, F.CODCFO, F.VALORORIGINAL, F.STATUSLAN, F.HISTORICO, F.PAGREC, "
                                    "F.CLASSIFICACAO FROM FLAN F JOIN FRELLAN R ON R.CODCOLIGADA = F.CODCOLIGADA AND "
                                    "R.IDLANREL = F.IDLAN WHERE R.IDLAN = %1 AND R.TIPOREL = 9 ORDER BY F.IDLAN")
                                    .arg(IdLan)))
      out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(r[0].toString(), r[1].toString(), Currency(r[2].toDouble()).ToString(), r[3].toString(),
                      r[5].toString(), r[6].toString(), r[4].toString());
    return out;
  }
  int Gerado(int IdLan)
  {
    return Valor(QStringLiteral("SELECT MIN(IDLANREL) FROM FRELLAN WHERE IDLAN = :1 AND TIPOREL = 9"), {IdLan}).toInt();
  }
  QStringList Rateio(const char* Tabela, const char* Chave, int IdLan)
  {
    QStringList out;
    for (const QVariantList& r :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT %1, VALOR FROM %2 WHERE IDLAN = %3 ORDER BY %1")
                                    .arg(QLatin1String(Chave), QLatin1String(Tabela))
                                    .arg(IdLan)))
      out << QStringLiteral("%1 %2").arg(r[0].toString(), Currency(r[1].toDouble()).ToString());
    return out;
  }
};

// A payable with taxes of 0.00 and 12.34 settled on or after 1 February 2004 gets one open
// payment entry for the tax of value, related by type 9, issued on the settlement day and
// due on the withholding date; settled before, none. The reversal takes it away again.
TEST_P(BaixaRetencoes, LancamentosDosTributosRetidosNaBaixa)
{
  struct TCaso {
    const char* Nome;
    QDate Dia;
    int Gerados;
  };
  const TCaso casos[] = {{"depois de fevereiro de 2004", Vencimento(), 1}, {"31/01/2004", QDate(2004, 1, 31), 0}};
  int id = 300;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    ++id;
    Entrada(id, 2, 1000, {"DATAEMISSAO"}, {QDate(2004, 1, 2).startOfDay()});
    Tributo(id * 10, id, "ISS", 1000, 0, 0);
    Tributo(id * 10 + 1, id, "CSRF", 1000, 1.234, 12.34);
    ASSERT_EQ(Baixa(id, c.Dia), QString());
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
    const QStringList gerados = Gerados(id);
    ASSERT_EQ(gerados.size(), c.Gerados);
    if (c.Gerados == 0)
      continue;
    EXPECT_EQ(
        gerados[0],
        QStringLiteral("TRB R1 %1 0 2 18 Ref. DOC-%2 trib. CSRF ret. 1708").arg(Currency(12.34).ToString()).arg(id));
    const int trb = Gerado(id);
    EXPECT_EQ(Lan(trb, "DATAEMISSAO").toDateTime().date(), c.Dia);
    EXPECT_EQ(Lan(trb, "DATAVENCIMENTO").toDateTime().date(), VencimentoRetencaoQuinzenal(1, c.Dia));
    EXPECT_TRUE(Lan(trb, "DATABAIXA").isNull());
    EXPECT_EQ(LanC(trb, "VALORBAIXADO"), Currency());
    EXPECT_TRUE(Lan(trb, "CODDIARIOBAIXA").isNull());  // journals are the Portuguese edition's
    // the settlement reversed takes its tax entry with it
    qxui::App();
    TodosOsDireitos direitos;
    ASSERT_EQ(CancelaBaixa(id), QString());
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 0);
    const QVariant status = Lan(trb, "STATUSLAN");
    EXPECT_TRUE(status.isNull() || status.toInt() == 2) << status.toInt();
  }
}

// A failure while the tax entries are made leaves no part of the settlement.
TEST_P(BaixaRetencoes, FalhaNoLancamentoDoTributoNaoGravaNada)
{
  Entrada(401, 2, 1000);
  Tributo(4010, 401, "IRRF", 1000, 1.5, 15);
  const QString antes =
      Foto({"SELECT IDLAN, STATUSLAN, VALORBAIXADO FROM FLAN ORDER BY IDLAN", "SELECT COUNT(*) FROM FRELLAN",
            "SELECT COUNT(*) FROM FXCX", "SELECT SALDOINSTANTANEO FROM FCXA"});
  {
    ComandoTeste falha(QStringLiteral("TOnBeforePostLancamento"), [](QObject* P) {
      auto* d = static_cast<TDataSet*>(P);
      if (d->FieldByName(QStringLiteral("CODTDO"))->AsString() == u"TRB")
        throw Exception(QStringLiteral("Tributo recusado."));
    });
    EXPECT_EQ(Baixa(401, Vencimento()), QStringLiteral("Tributo recusado."));
  }
  EXPECT_EQ(Foto({"SELECT IDLAN, STATUSLAN, VALORBAIXADO FROM FLAN ORDER BY IDLAN", "SELECT COUNT(*) FROM FRELLAN",
                  "SELECT COUNT(*) FROM FXCX", "SELECT SALDOINSTANTANEO FROM FCXA"}),
            antes);
  ASSERT_EQ(Baixa(401, Vencimento()), QString());
  EXPECT_EQ(Gerados(401).size(), 1);
}

// A failure at the last step of a partial settlement that makes a tax entry and a remainder
// leaves the entry open with its tax rows whole, no new entry, no relation, no cash line and
// the balance as it was.
TEST_P(BaixaRetencoes, FalhaNoFimDaBaixaParcialNaoGravaNada)
{
  Entrada(451, 2, 1000);
  Tributo(4510, 451, "IRRF", 1000, 1.5, 15);
  const auto estado = [this] {
    return Foto({"SELECT IDLAN, STATUSLAN, VALORBAIXADO, VALORORIGINAL FROM FLAN ORDER BY IDLAN",
                 "SELECT IDLAN, CODTRB, BASEDECALCULO, VALOR FROM FTRBLAN ORDER BY IDLAN, CODTRB",
                 "SELECT COUNT(*) FROM FRELLAN", "SELECT COUNT(*) FROM FXCX", "SELECT COUNT(*) FROM ZLANCONT",
                 "SELECT SALDOINSTANTANEO, SALDONAOCOMPENSADO FROM FCXA"});
  };
  const QString antes = estado();
  {
    ComandoTeste falha(QStringLiteral("TBaixaLancamento"),
                       [](QObject*) { throw Exception(QStringLiteral("Falha depois da baixa.")); });
    EXPECT_EQ(Baixa(451, Vencimento(), 492.5), QStringLiteral("Falha depois da baixa."));
  }
  EXPECT_EQ(estado(), antes);
  // and then it goes through: half settled, the other half left with its tax, 7.50 to pay
  ASSERT_EQ(Baixa(451, Vencimento(), 492.5), QString());
  EXPECT_EQ(Tributos(451),
            QStringList{QStringLiteral("IRRF %1 %2 1708").arg(Currency(500).ToString(), Currency(7.5).ToString())});
  EXPECT_EQ(Gerados(451).size(), 1);
  EXPECT_EQ(LanC(Gerado(451), "VALORORIGINAL"), Currency(7.5));
  const int resto = Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = 451 AND TIPOREL = 11")).toInt();
  ASSERT_GT(resto, 0);
  EXPECT_EQ(Tributos(resto),
            QStringList{QStringLiteral("IRRF %1 %2 1708").arg(Currency(500).ToString(), Currency(7.5).ToString())});
  EXPECT_EQ(Saldo(), -Currency(492.5));
}

// The tax entry is apportioned by its collector's defaults (the last row takes the cents
// when they make 100 %, not otherwise) and, without them, like the settled entry's rows.
TEST_P(BaixaRetencoes, RateioDoLancamentoDoTributo)
{
  Param()->ObrigUsarRatCCu = 1;
  Param()->ObrigUsarRatDep = 1;
  Param()->BuscarOpcTrbLanSeCfoVazio = true;
  for (const char* cc : {"A", "B", "C"})
    Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
           {1, QString::fromLatin1(cc), QString::fromLatin1(cc), QString::fromLatin1(cc)});
  for (const char* dep : {"D1", "D2"})
    Insere(QStringLiteral("GDEPTO"), {"CODCOLIGADA", "CODFILIAL", "CODDEPARTAMENTO", "NOME"},
           {1, 1, QString::fromLatin1(dep), QString::fromLatin1(dep)});
  const auto padrao = [this](const std::vector<std::pair<const char*, double>>& Linhas) {
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FCFORATCCU"), {});
    int n = 0;
    for (const auto& [cc, perc] : Linhas)
      Insere(QStringLiteral("FCFORATCCU"),
             {"CODCOLIGADA", "IDCFORATCCU", "CODCOLCFO", "CODCFO", "CODCCUSTO", "PERCENTUAL"},
             {1, ++n, 1, QStringLiteral("R1"), QString::fromLatin1(cc), perc});
  };
  const auto c = [](const char* K, double V) {
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(K), Currency(V).ToString());
  };
  struct TCaso {
    const char* Nome;
    std::vector<std::pair<const char*, double>> Padroes;
    QStringList CCusto, Depto;
  };
  const TCaso casos[] = {
      {"padrões de 100 %",
       {{"A", 33.33}, {"B", 33.33}, {"C", 33.34}},
       {c("A", 33.33), c("B", 33.33), c("C", 33.34)},
       {c("D1", 75), c("D2", 25)}},
      {"padrões de 90 %", {{"A", 45}, {"B", 45}}, {c("A", 45), c("B", 45)}, {c("D1", 75), c("D2", 25)}},
      {"sem padrões", {}, {}, {c("D1", 75), c("D2", 25)}},
  };
  int id = 500;
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.Nome);
    padrao(k.Padroes);
    ++id;
    Entrada(id, 2, 10000);
    Tributo(id * 10, id, "IRRF", 10000, 1, 100);
    Insere(QStringLiteral("FLANRATDEP"), {"CODCOLIGADA", "IDLAN", "CODFILIAL", "CODDEPARTAMENTO", "VALOR"},
           {1, id, 1, QStringLiteral("D1"), 7500});
    Insere(QStringLiteral("FLANRATDEP"), {"CODCOLIGADA", "IDLAN", "CODFILIAL", "CODDEPARTAMENTO", "VALOR"},
           {1, id, 1, QStringLiteral("D2"), 2500});
    ASSERT_EQ(Baixa(id, Vencimento()), QString());
    const int trb = Gerado(id);
    ASSERT_GT(trb, 0);
    EXPECT_EQ(LanC(trb, "VALORORIGINAL"), Currency(100));
    EXPECT_EQ(Rateio("FLANRATCCU", "CODCCUSTO", trb), k.CCusto);
    EXPECT_EQ(Rateio("FLANRATDEP", "CODDEPARTAMENTO", trb), k.Depto);
  }
}

// The open income-tax entry of a settled entry follows the settlement date when its
// document type withholds at settlement; otherwise, or once paid, it stays as it was.
TEST_P(BaixaRetencoes, VencimentoDoIRRFSegueABaixa)
{
  Insere(QStringLiteral("FTDO"),
         {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO", "USARPARAMETROSGERAIS", "DATAGERACAOIRRF"},
         {1, QStringLiteral("NFB"), 3, 0, 0, 4});
  Insere(QStringLiteral("FTDO"),
         {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO", "USARPARAMETROSGERAIS", "DATAGERACAOIRRF"},
         {1, QStringLiteral("NFE"), 3, 0, 0, 1});
  struct TCaso {
    const char* Nome;
    const char* Tdo;
    int StatusIR;
    bool Segue;
  };
  const TCaso casos[] = {{"retenção na baixa", "NFB", 0, true},
                         {"retenção na emissão", "NFE", 0, false},
                         {"IR já pago", "NFB", 1, false}};
  const QDate dia = Vencimento().addDays(40);
  const QDate vencimentoIR(2025, 4, 20);
  int id = 600;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const int lan = ++id, ir = ++id;
    Entrada(lan, 2, 1000, {"CODTDO"}, {QString::fromLatin1(c.Tdo)});
    Entrada(ir, 2, 15, {"STATUSLAN", "DATAVENCIMENTO"}, {c.StatusIR, vencimentoIR.startOfDay()});
    Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, lan, ir, 1});
    ASSERT_EQ(Baixa(lan, dia), QString());
    QDate esperado = vencimentoIR;
    if (c.Segue) {
      const auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE IDLAN = :1"), {lan});
      esperado = VencimentoIRRFLancamento(q.get(), dia);
      ASSERT_NE(esperado, vencimentoIR);
    }
    EXPECT_EQ(Lan(ir, "DATAVENCIMENTO").toDateTime().date(), esperado);
  }
}

QX_INSTANTIATE_DB_TEST(BaixaTributos);
QX_INSTANTIATE_DB_TEST(BaixaRetencoes);
