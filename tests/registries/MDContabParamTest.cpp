/*
 * Runs the loader of the accounting parameters against rows written to CPARAM and GUSRPAR and
 * compares the global record it fills. The table-driven cases empty their table, insert their
 * rows, call CarregaParametrosContabeis and then read ParametrosContabeis. Two further tests go
 * beside the loader: one asks directly for a user's period, the other calls the account readers,
 * which keep a cache.
 */
#include "MDContabParam.h"
#include "ModuleSession.h"
#include "QXSStringIni.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// One CPARAM row. A null Texto is stored as SQL NULL, so a case can give a number without a text.
struct ContabParamLinha {
  int Id;
  const char* Texto;
  int Inteiro;
};

}  // namespace

// The accounting parameters of company 1 for the logged-in user ANA.
class ContabParam : public ModuleSession {
protected:
  void TearDown() override
  {
    // The record is global and outlives the test, so a fresh one keeps these values from the next
    // test.
    ParametrosContabeis() = TRegParams();
    ModuleSession::TearDown();
  }
  void Linhas(const std::vector<ContabParamLinha>& Linhas, int Coligada = 1)
  {
    for (const ContabParamLinha& l : Linhas)
      Exec(QStringLiteral("INSERT INTO CPARAM (CODCOLIGADA, ID, TEXTO, INTEIRO) VALUES (:1, :2, :3, :4)"),
           {Coligada, l.Id, l.Texto ? QVariant(QString::fromUtf8(l.Texto)) : QVariant(), l.Inteiro});
  }
  void Preferencias(const QString& Usuario, const QString& Texto)
  {
    Exec(QStringLiteral("INSERT INTO GUSRPAR (CODUSUARIO, CODSISTEMA, PREFERENCIAS) VALUES (:1, 'C', :2)"),
         {Usuario, Texto});
  }
};

// Defaults and the rows that change them, one company's rows per case.
TEST_P(ContabParam, LoadsTheRowsAndTheirDefaults)
{
  // Without row 25 the period ends on 31 December of the current year, so the expected date is
  // computed here.
  const int ano = QDate::currentDate().year();
  const QString mascara40(40, QLatin1Char('#'));
  struct Caso {
    const char* Nome;
    std::vector<ContabParamLinha> Linhas;
    bool Resposta;
    std::function<void(const TRegParams&)> Confere;
  } const casos[] = {
      {"no period end, no closing date",
       {{24, "2026-02-01", 0}},
       false,
       [&](const TRegParams& p) {
         EXPECT_EQ(p.InicioPeriodo, QDate(2026, 2, 1));
         EXPECT_EQ(p.FimPeriodo, QDate(ano, 12, 31));
         // With no row 90 the closing date is the day before the period starts: 2026-02-01 gives
         // 2026-01-31.
         EXPECT_EQ(p.DataFechamento, QDate(2026, 1, 31));
         EXPECT_EQ(p.Separador, QStringLiteral("-"));
         EXPECT_EQ(p.SimboloMoeda, QStringLiteral("R$ "));
         EXPECT_EQ(p.Caractere94, QStringLiteral("?"));
         // Flag 74 is on by default; the next case turns it off with INTEIRO 0.
         EXPECT_TRUE(p.Flag[74]);
       }},
      {"closing date and flags given",
       {{24, "01/01/2026", 0},
        {25, "31/12/2026", 0},
        {26, nullptr, 1},
        {27, nullptr, 1},
        {74, nullptr, 0},
        {79, " EUR ", 0},
        {90, "2026-03-31", 0},
        {95, nullptr, 1},
        {106, nullptr, 1}},
       false,
       [&](const TRegParams& p) {
         // Both date layouts are read: row 25 comes as 31/12/2026 and row 90 as 2026-03-31.
         EXPECT_EQ(p.FimPeriodo, QDate(2026, 12, 31));
         // Row 90 wins over the derived date, which would be 2025-12-31 for this start.
         EXPECT_EQ(p.DataFechamento, QDate(2026, 3, 31));
         EXPECT_TRUE(p.UsaCentroCusto && p.CentroCustoObrigatorio && p.FilialDoDocumento);
         EXPECT_FALSE(p.Flag[74]);
         EXPECT_TRUE(p.Flag[145]);  // follows 95 when absent
         // A text from the table is trimmed, while the default above keeps its trailing blank.
         EXPECT_EQ(p.SimboloMoeda, QStringLiteral("EUR"));
       }},
      {"separator between blanks",
       {{78, " / ", 0}},
       false,
       [](const TRegParams& p) { EXPECT_EQ(p.Separador, QStringLiteral("/")); }},
      {"blank separator",
       {{78, "   ", 0}},
       false,
       [](const TRegParams& p) { EXPECT_EQ(p.Separador, QStringLiteral("-")); }},
      {"a chart mask",
       {{3, "9.9.99", 0}},
       true,
       [](const TRegParams& p) {
         EXPECT_EQ(p.MascaraConta[3], QStringLiteral("9.9.99"));
         // The first character of the account picks the mask: 3101 starts with 3 and so gets the
         // text of row 3.
         EXPECT_EQ(MascaraContaContabil(QStringLiteral("3101")), QStringLiteral("9.9.99"));
       }},
      {"no masks",
       {{97, nullptr, 1}},
       true,
       [&](const TRegParams& p) {
         for (int i = 0; i < 10; ++i) {
           EXPECT_EQ(p.MascaraConta[i], mascara40) << i;
           EXPECT_EQ(p.MascaraGerencial[i], mascara40) << i;
         }
       }},
      {"no masks, then a management mask",
       {{3, "9.99", 0}, {97, nullptr, 1}, {114, "99.9", 0}},
       true,
       [&](const TRegParams& p) {
         // Row 97 overrides the account mask of row 3, but row 114 still sets management mask 1;
         // index 0 keeps the forty characters.
         EXPECT_EQ(p.MascaraConta[3], mascara40);
         EXPECT_EQ(p.MascaraGerencial[1], QStringLiteral("99.9"));
         EXPECT_EQ(p.MascaraGerencial[0], mascara40);
       }},
      {"skipped and unknown ids",
       {{20, "x", 1}, {138, nullptr, 1}, {150, nullptr, 1}},
       false,
       [](const TRegParams& p) {
         // INTEIRO is 1 in all three rows, yet nothing is switched on: 20 is skipped, 138 does not
         // count for company 1, and 150 must not disturb the load.
         EXPECT_FALSE(p.Flag[20]);
         EXPECT_FALSE(p.Flag138Global);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Rows of the case before would otherwise be loaded along with this one's.
    Exec(QStringLiteral("DELETE FROM CPARAM"));
    Linhas(c.Linhas);
    // The answer is true in the cases that hold a mask row or row 97, and false in the others.
    EXPECT_EQ(CarregaParametrosContabeis(), c.Resposta);
    c.Confere(ParametrosContabeis());
  }
  // flag 138 is company 0's
  Exec(QStringLiteral("DELETE FROM CPARAM"));
  Linhas({{138, nullptr, 1}}, 0);
  CarregaParametrosContabeis();
  EXPECT_TRUE(ParametrosContabeis().Flag138Global);
}

// The user's entry period: the accounting period without preferences, the generic keys,
// and the company's keys when both are filled.
TEST_P(ContabParam, TheUsersEntryPeriodComesFromTheUsersKeys)
{
  // The accounting period stays the same for the whole test; the cases vary the preferences alone.
  Linhas({{24, "2026-01-01", 0}, {25, "2026-12-31", 0}});
  struct Caso {
    const char* Nome;
    // INI text as stored in PREFERENCIAS; null means that the user gets no GUSRPAR row at all.
    const char* Preferencias;
    QDate Inicio, Fim;
    bool Bloqueado;
  } const casos[] = {
      {"no preferences", nullptr, QDate(2026, 1, 1), QDate(2026, 12, 31), false},
      {"generic keys", "[PERIODOUSRLCTS]\r\nPERIODOUSRLCTSINICIAL=01/02/2026\r\nPERIODOUSRLCTSFINAL=28/02/2026\r\n",
       QDate(2026, 2, 1), QDate(2026, 2, 28), false},
      {"company keys win",
       "[PERIODOUSRLCTS]\r\nPERIODOUSRLCTSINICIAL=01/02/2026\r\nPERIODOUSRLCTSFINAL=28/02/2026\r\n"
       "PERIODOUSRLCTSINICIALCOLIGADA1=01/03/2026\r\nPERIODOUSRLCTSFINALCOLIGADA1=31/03/2026\r\n"
       "[BARRARALTERACAODATA]\r\nBARRARALTERACAODATACOLIGADA1=T\r\n",
       QDate(2026, 3, 1), QDate(2026, 3, 31), true},
      {"another company's keys only",
       "[PERIODOUSRLCTS]\r\nPERIODOUSRLCTSINICIALCOLIGADA2=01/03/2026\r\nPERIODOUSRLCTSFINALCOLIGADA2=31/03/2026\r\n",
       QDate(2026, 1, 1), QDate(2026, 12, 31), false},
      {"company start without end",
       "[PERIODOUSRLCTS]\r\nPERIODOUSRLCTSINICIAL=01/02/2026\r\nPERIODOUSRLCTSFINAL=28/02/2026\r\n"
       "PERIODOUSRLCTSINICIALCOLIGADA1=01/03/2026\r\n",
       QDate(2026, 2, 1), QDate(2026, 2, 28), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec(QStringLiteral("DELETE FROM GUSRPAR"));
    if (c.Preferencias)
      Preferencias(QStringLiteral("ANA"), QString::fromLatin1(c.Preferencias));
    CarregaParametrosContabeis();
    // Start and end count as a pair. With a company start of 01/03 and no company end, the generic
    // 01/02 to 28/02 is used whole, not a mix of the two.
    EXPECT_EQ(ParametrosContabeis().InicioPeriodoUsuario, c.Inicio);
    EXPECT_EQ(ParametrosContabeis().FimPeriodoUsuario, c.Fim);
    EXPECT_EQ(ParametrosContabeis().BarraAlteracaoData, c.Bloqueado);
  }
  // a text that is no date fails the load
  Exec(QStringLiteral("DELETE FROM GUSRPAR"));
  Preferencias(QStringLiteral("ANA"),
               QStringLiteral("[PERIODOUSRLCTS]\r\nPERIODOUSRLCTSINICIAL=ontem\r\nPERIODOUSRLCTSFINAL=28/02/2026\r\n"));
  EXPECT_EQ(Erro([] { CarregaParametrosContabeis(); }), QStringLiteral("'ontem' não é uma data válida"));
}

// The user code is bound: a quote in it reads that user's row and nobody else's.
TEST_P(ContabParam, TheUserCodeIsBoundNotWrittenIntoTheStatement)
{
  ExecSQLCommandDB(Db, "INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO) VALUES (:1, 'Outro', 1, :2)",
                   {QStringLiteral("X' OR '1'='1"), QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  Linhas({{24, "2026-01-01", 0}, {25, "2026-12-31", 0}});
  Preferencias(QStringLiteral("ANA"),
               QStringLiteral(
                   "[PERIODOUSRLCTS]\r\nPERIODOUSRLCTSINICIAL=01/02/2026\r\nPERIODOUSRLCTSFINAL=28/02/2026\r\n"));
  // Fills the accounting period that the call below falls back to.
  CarregaParametrosContabeis();
  QString inicio, fim;
  // Starts as true, so the false expected below must have been written by the call.
  bool bloqueado = true;
  // Written into the statement, this code would make the condition true for ANA's row and bring
  // back her February dates. As a bound value it matches no preferences row, and the accounting
  // period is answered.
  RAUserSetup()->LePeriodoUsuario(QStringLiteral("X' OR '1'='1"), inicio, fim, bloqueado);
  EXPECT_EQ(inicio, QStringLiteral("01/01/2026"));
  EXPECT_EQ(fim, QStringLiteral("31/12/2026"));
  EXPECT_FALSE(bloqueado);
}

// Account readers: the named field of an account, empty for an account that does not exist.
TEST_P(ContabParam, AccountReadersAnswerTheFieldOrNothing)
{
  // Answers kept from an earlier test must not hide the rows inserted here; the call at the end
  // does the same for the tests that follow.
  LimpaCacheContas();
  Exec(
      QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, MOEDACOMPRA, MOEDAVENDA) VALUES (1, "
                     "'1.1.01', 'Caixa', 'US$', 'EUR')"));
  Exec(QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO) VALUES (1, 'G1', 'Vendas')"));
  EXPECT_EQ(GetCampoContaContabil(1, QStringLiteral("1.1.01"), QStringLiteral("DESCRICAO")), QStringLiteral("Caixa"));
  EXPECT_EQ(GetCampoContaContabil(1, QStringLiteral("9.9.99"), QStringLiteral("DESCRICAO")), QString());
  EXPECT_EQ(GetCampoContaGerencial(1, QStringLiteral("G1"), QStringLiteral("DESCRICAO")), QStringLiteral("Vendas"));
  // G1 belongs to company 1, so asking for company 2 finds nothing.
  EXPECT_EQ(GetCampoContaGerencial(2, QStringLiteral("G1"), QStringLiteral("DESCRICAO")), QString());
  QString moeda;
  MoedaCompraConta(1, QStringLiteral("1.1.01"), moeda);
  EXPECT_EQ(moeda, QStringLiteral("US$"));
  MoedaVendaConta(1, QStringLiteral("1.1.01"), moeda);
  EXPECT_EQ(moeda, QStringLiteral("EUR"));
  // moeda still holds EUR here, so the empty result shows that an unknown account clears the
  // output.
  MoedaVendaConta(1, QStringLiteral("9.9.99"), moeda);
  EXPECT_EQ(moeda, QString());
  EXPECT_TRUE(HistoricoTemMacro(QStringLiteral("Venda @NUMERO")));
  EXPECT_FALSE(HistoricoTemMacro(QStringLiteral("Venda")));
  LimpaCacheContas();
}

QX_INSTANTIATE_DB_TEST(ContabParam);
