// Service tax data of a movement, construction-site balances and deductions, and the
// fiscal parameter readers.
#include "MDServicosFiscais.h"
#include "TributoFixture.h"

namespace {

// Sets up two service tributes of fiscal type 3 (ISS and ISSF) and ICMS of type 1, so that the
// tests can tell a search by fiscal type from one by tribute code.
class ServicosFiscais : public TributoSession {
protected:
  void SetUp() override
  {
    TributoSession::SetUp();
    Tributo("ISS", "U", 0, "3");
    Tributo("ISSF", "U", 0, "3");
    Tributo("ICMS", "E", 0, "1");
    // Products 1 and 2 have an ISS service code in the municipality. Product 2 also has a blank
    // one under ISSF, which must not hide its 1401, and product 3 has a code under ICMS alone,
    // which must not count.
    const char* linhas[] = {
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, 1), (1, 2), (1, 3)",
        "INSERT INTO DTRBMUNICIPIOPRD (CODCOLIGADA, CODETDMUNICIPIO, CODMUNICIPIO, CODTRB, IDPRD, CODIGOSERVICO) "
        "VALUES (1, 'ES', '03200', 'ISS', 1, '0107')",
        "INSERT INTO DTRBMUNICIPIOPRD (CODCOLIGADA, CODETDMUNICIPIO, CODMUNICIPIO, CODTRB, IDPRD, CODIGOSERVICO) "
        "VALUES (1, 'ES', '03200', 'ISS', 2, '1401')",
        "INSERT INTO DTRBMUNICIPIOPRD (CODCOLIGADA, CODETDMUNICIPIO, CODMUNICIPIO, CODTRB, IDPRD, CODIGOSERVICO) "
        "VALUES (1, 'ES', '03200', 'ISSF', 2, '  ')",
        "INSERT INTO DTRBMUNICIPIOPRD (CODCOLIGADA, CODETDMUNICIPIO, CODMUNICIPIO, CODTRB, IDPRD, CODIGOSERVICO) "
        "VALUES (1, 'ES', '03200', 'ICMS', 3, '9999')",
    };
    for (const char* s : linhas)
      Exec(QString::fromLatin1(s));
  }
  // Adds an ISS period of branch 1. The date in CODPER places it in a month, and IdPer is what the
  // searches return.
  void Periodo(int IdPer, const QDate& Data)
  {
    Exec(QStringLiteral("INSERT INTO DPERIODO (CODCOLIGADA, IDPER, CODFILIAL, CODTRB, CODPER) VALUES (1, :1, 1, "
                        "'ISS', :2)"),
         {IdPer, QDateTime(Data, QTime(0, 0))});
  }
};

TEST_P(ServicosFiscais, TheHeadersServiceCodeAndMunicipality)
{
  Cabecalho({{QStringLiteral("CODETDMUNSERV"), QStringLiteral("ES")},
             {QStringLiteral("CODMUNSERVICO"), QStringLiteral("03200")}});
  EXPECT_EQ(CodigoServicoMunicipio(2, QStringLiteral("ES"), QStringLiteral("03200")), QStringLiteral("1401"));
  EXPECT_EQ(CodigoServicoMunicipio(3, QStringLiteral("ES"), QStringLiteral("03200")), QString());  // not ISS
  // The item without a service code comes first and the one with 1401 last. The header ends with
  // 1401 and not with the 0107 of item 2, so a later code replaces an earlier one.
  Item(1, 3);
  Item(2, 1);
  Item(3, 2);
  Itens->First();
  DefineCodigoServico(Movimento.get(), Itens.get());
  EXPECT_EQ(Texto(Movimento.get(), "CODIGOSERVICO"), QStringLiteral("1401"));
  // The items are walked to find the code, and the cursor must be back where the caller had it.
  EXPECT_EQ(Itens->RecNo(), 1);
  // Takes the header out of edit, which the next check depends on.
  Movimento->Post();

  // the municipality is written only while the header is being edited
  PreencheMunicipioServico(Movimento.get(), QStringLiteral("SP"), QStringLiteral("50308"));
  EXPECT_EQ(Texto(Movimento.get(), "CODMUNSERVICO"), QStringLiteral("03200"));
  Movimento->Edit();
  PreencheMunicipioServico(Movimento.get(), QStringLiteral("SP"), QStringLiteral("50308"));
  EXPECT_EQ(Texto(Movimento.get(), "CODETDMUNSERV"), QStringLiteral("SP"));
  EXPECT_EQ(Texto(Movimento.get(), "CODMUNSERVICO"), QStringLiteral("50308"));
}

TEST_P(ServicosFiscais, RatesBasesAndWithholdingOfTheTaxRows)
{
  // ISS counts as withheld with Recolhimento 2 or 4 and a base other than zero. The ICMS row added
  // in each case has 4 and a base of 100, and must not make the answer true.
  struct Caso {
    const char* Recolhimento;
    double Base;
    bool Retido;
  } casos[] = {{"4", 100, true}, {"2", 100, true}, {"4", 0, false}, {"1", 100, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Recolhimento);
    // Rows of the previous case would otherwise still answer for this one.
    Tributos->EmptyDataSet();
    Linha(1, "ICMS", 17, 100, "4");
    Linha(1, "ISS", 5, c.Base, c.Recolhimento);
    EXPECT_EQ(TemIssRetido(Tributos.get()), c.Retido);
  }
  Tributos->EmptyDataSet();
  Linha(1, "ISS", 5, 100);
  Linha(2, "ISSF", 3, 50);
  Linha(3, "ISS", 2, 0);
  Linha(2, "ICMS", 17, 80);
  Currency a;
  // Both ISS and ISSF are of type 3. The last such row, with rate 2, has no base and is passed
  // over, so the 3 of ISSF remains.
  EXPECT_TRUE(AliquotaPorTipoFiscal(QStringLiteral("3"), Tributos.get(), a));
  EXPECT_DOUBLE_EQ(a.ToDouble(), 3);  // the last with a base
  EXPECT_FALSE(AliquotaPorTipoFiscal(QStringLiteral("2"), Tributos.get(), a));
  // When nothing is found the output is set to zero; it does not keep the 3 of the call before.
  EXPECT_DOUBLE_EQ(a.ToDouble(), 0);
  // The item narrows the search: item 2 has 50 under ISSF and 80 under ICMS, and the 100 of item 1
  // stays out.
  EXPECT_DOUBLE_EQ(BaseItemPorTipoFiscal(QStringLiteral("3"), Tributos.get(), 2).ToDouble(), 50);
  EXPECT_DOUBLE_EQ(BaseItemPorTipoFiscal(QStringLiteral("1"), Tributos.get(), 2).ToDouble(), 80);
}

TEST_P(ServicosFiscais, ConstructionSiteBalancesAndDeductions)
{
  // January looks for the December period of the year before; the last of that month wins
  Periodo(1, QDate(2025, 12, 1));
  Periodo(2, QDate(2025, 12, 20));
  Periodo(3, QDate(2026, 1, 10));
  EXPECT_EQ(IdPeriodoAnterior(1, 1, QStringLiteral("ISS"), 1, 2026), 2);
  EXPECT_EQ(IdPeriodoAnterior(1, 1, QStringLiteral("ISS"), 2, 2026), 3);
  // May looks at April alone. With no period there the answer is 0, and the search does not go
  // further back to January.
  EXPECT_EQ(IdPeriodoAnterior(1, 1, QStringLiteral("ISS"), 5, 2026), 0);
  Exec(
      QStringLiteral("INSERT INTO DPERPRJ (CODCOLIGADA, IDPER, IDPRJ, SALDOMATERIAIS, SALDOSUBEMPREITADA, "
                     "SALDOTRBATUAL) VALUES (1, 2, 7, 1500, 250, 0)"));
  Exec(
      QStringLiteral("INSERT INTO DPERPRJ (CODCOLIGADA, IDPER, IDPRJ, SALDOMATERIAIS, SALDOSUBEMPREITADA, "
                     "SALDOTRBATUAL) VALUES (1, 2, 8, 0, 0, 0)"));
  // The date leads to December's period 2, whose row for project 7 holds the balances.
  EXPECT_DOUBLE_EQ(SaldoMateriaisAnterior(7, 1, QDate(2026, 1, 15)).ToDouble(), 1500);
  EXPECT_DOUBLE_EQ(SaldoSubempreitadaAnterior(7, 1, QDate(2026, 1, 15)).ToDouble(), 250);
  EXPECT_DOUBLE_EQ(SaldoMateriaisAnterior(8, 1, QDate(2026, 1, 15)).ToDouble(), 0);
  // March looks for a February period; there is none, so the balance is zero and not an error.
  EXPECT_DOUBLE_EQ(SaldoMateriaisAnterior(7, 1, QDate(2026, 3, 15)).ToDouble(), 0);

  // the month's deductions of the other exits of the branch and project
  struct Mov {
    // Each amount is double the one before, so a sum shows exactly which movements were counted.
    int IdMov;
    const char* CodTmv;
    QDate Data;
    double Material, Sub;
  } movs[] = {{1, "2.2.01", QDate(2026, 1, 5), 100, 10},
              {2, "2.2.01", QDate(2026, 1, 31), 200, 20},
              {3, "1.2.01", QDate(2026, 1, 6), 400, 40},
              {4, "2.2.01", QDate(2026, 2, 1), 800, 80}};
  for (const Mov& m : movs) {
    Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODFILIAL, CODTMV, IDPRJ, DATAEMISSAO) VALUES (1, "
                        ":1, 1, :2, 7, :3)"),
         {m.IdMov, QString::fromLatin1(m.CodTmv), QDateTime(m.Data, QTime(0, 0))});
    Exec(QStringLiteral("INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, VLRDEDUCAOMATERIAL, VLRDEDCAOSUBEMPREITADA) "
                        "VALUES (1, :1, :2, :3)"),
         {m.IdMov, m.Material, m.Sub});
  }
  // Movement 9 is not in the table, so nothing is excluded: 100 + 200 = 300. The 31st counts
  // although the date given is the 20th, because the whole month is taken. Movement 3 is left out
  // by its type, 1.2.01, and movement 4 by its February date.
  EXPECT_DOUBLE_EQ(DeducaoMateriaisMes(7, 1, 9, QDate(2026, 1, 20)).ToDouble(), 300);
  EXPECT_DOUBLE_EQ(DeducaoMateriaisMes(7, 1, 2, QDate(2026, 1, 20)).ToDouble(), 100);  // not itself
  // Leaving out movement 1 takes away its 10 and keeps the 20 of movement 2.
  EXPECT_DOUBLE_EQ(DeducaoSubempreitadaMes(7, 1, 1, QDate(2026, 1, 20)).ToDouble(), 20);
  EXPECT_DOUBLE_EQ(DeducaoSubempreitadaMes(7, 1, 1, QDate(2026, 3, 20)).ToDouble(), 0);
}

TEST_P(ServicosFiscais, ParameterReadersAndTheGuide)
{
  EXPECT_FALSE(DeduzMateriais(1, 1, true));  // no row
  EXPECT_FALSE(DeduzSubempreitada(1, 1, true));
  Exec(
      QStringLiteral("INSERT INTO DPARAMETROSEMPRESA (CODCOLIGADA, CODFILIAL, EMITELIVROCONSTCIVIL, DEDUZMATERIAIS, "
                     "DEDUZSUBEMPREITADA) VALUES (1, 1, 1, 1, 0)"));
  // Three things must hold together: the third argument, EMITELIVROCONSTCIVIL and the deduction's
  // own column. The checks around this one turn each of them off in turn.
  EXPECT_TRUE(DeduzMateriais(1, 1, true));
  EXPECT_FALSE(DeduzMateriais(1, 1, false));
  EXPECT_FALSE(DeduzSubempreitada(1, 1, true));
  Exec(QStringLiteral("UPDATE DPARAMETROSEMPRESA SET EMITELIVROCONSTCIVIL = 0"));
  EXPECT_FALSE(DeduzMateriais(1, 1, true));

  Exec(
      QStringLiteral("INSERT INTO DGUIAPERIODO (CODCOLIGADA, IDGUIA, VALORMULTA, VALORJUROS, VALORDEDUCAO, "
                     "VALORPAGO) VALUES (1, 5, 1, 2, 3, 4)"));
  // The four amounts replace the stored ones and are not added to them: zeros overwrite 1, 2 and
  // 3, and the paid 4 becomes 10, not 14.
  AtualizaGuiaPeriodo(1, 5, Currency(), Currency(), Currency(), Currency(10));
  const auto g = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM DGUIAPERIODO"), {});
  for (const char* c : {"VALORMULTA", "VALORJUROS", "VALORDEDUCAO"})
    EXPECT_DOUBLE_EQ(g->FieldByName(QString::fromLatin1(c))->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(g->FieldByName(QStringLiteral("VALORPAGO"))->AsFloat(), 10);

  EXPECT_FALSE(ApuracaoIntegrada());
  Exec(QStringLiteral("INSERT INTO RTTMV (CODCOLIGADA, CODTMV, USAAPURACAO) VALUES (1, '2.2.01', 1)"));
  Exec(QStringLiteral("INSERT INTO RTTMV (CODCOLIGADA, CODTMV, USAAPURACAO) VALUES (1, '2.2.02', 2)"));
  // USAAPURACAO 1 is not enough by itself; the type also needs its RTTMVAPUR row, inserted next.
  EXPECT_FALSE(TipoUsaApuracao(QStringLiteral("2.2.01")));  // no assessment row
  Exec(QStringLiteral("INSERT INTO RTTMVAPUR (CODCOLIGADA, CODTMV, USATPAPUR) VALUES (1, '2.2.01', 1)"));
  EXPECT_TRUE(TipoUsaApuracao(QStringLiteral("2.2.01")));
  EXPECT_FALSE(TipoUsaApuracaoPropria(QStringLiteral("2.2.01")));
  // USAAPURACAO 2 marks the type's own assessment, and here no RTTMVAPUR row is needed.
  EXPECT_TRUE(TipoUsaApuracaoPropria(QStringLiteral("2.2.02")));
}

QX_INSTANTIATE_DB_TEST(ServicosFiscais);

}  // namespace
