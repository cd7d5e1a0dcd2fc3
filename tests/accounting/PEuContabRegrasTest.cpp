/*
 * Checks the small rules that decide whether and how a financial entry is accounted: its
 * accounting date, whether it or its settlement is accountable, which event it takes, and how its
 * lines and their apportionment are filtered. Entries are datasets built with a few named fields,
 * while document types, events and accounts are rows inserted into the test database before the
 * rule is called. General parameters are set through the shared ParametrosPecuno() object just
 * before the call, so a case depends on the values set last.
 */
#include "LancamentoContabilFixture.h"
#include "PEDadosApp.h"
#include <gtest/gtest.h>

using RegrasContabeisLan = LancamentoContabil;

// The accounting date each option picks, in both modes, with empty dates.
TEST_P(RegrasContabeisLan, AccountingDateByOption)
{
  const QDate base = PEDadosApp()->GetDataBase();
  // The six dates all differ, so a returned date shows which field or argument supplied it.
  const QDate baixa(2026, 4, 10), informada(2026, 4, 20), emissao(2026, 1, 5), op1(2026, 2, 1), contab(2026, 3, 3),
      cheque(2026, 4, 2);
  auto comCheque = Lancamento({{"DATABAIXA", baixa},
                               {"DATAEMISSAO", emissao},
                               {"DATACHEQUE", cheque},
                               {"DATACONTABILIZ", contab},
                               {"DATAOP1", op1}});
  // With only DATABAIXA given, the fallbacks show. Option 6 returns DATACHEQUE, 2 April, for
  // comCheque; without a cheque date it returns the date passed in, 20 April, and when that is
  // null too it returns DATABAIXA, 10 April.
  auto semDatas = Lancamento({{"DATABAIXA", baixa}});
  // Baixa is the date passed as an argument, distinct from the entry's DATABAIXA field. The mode
  // matters as well: option 3 on semDatas gives the date passed in under mode 3 but the base date
  // under mode 4.
  struct Caso {
    TDataSet* Lan;
    int Opcao, Modo;
    QDate Baixa, Esperada;
  } const casos[] = {
      {comCheque.get(), 0, 4, informada, base},        {comCheque.get(), 1, 4, informada, base},
      {comCheque.get(), 14, 4, informada, base},       {comCheque.get(), 2, 4, informada, informada},
      {comCheque.get(), 130, 4, informada, informada}, {comCheque.get(), 13, 4, QDate(), baixa},
      {comCheque.get(), 4, 4, informada, emissao},     {comCheque.get(), 6, 4, informada, cheque},
      {comCheque.get(), 7, 4, informada, contab},      {comCheque.get(), 8, 4, informada, op1},
      {semDatas.get(), 6, 4, informada, informada},    {semDatas.get(), 6, 4, QDate(), baixa},
      {semDatas.get(), 3, 3, informada, informada},    {semDatas.get(), 3, 4, informada, base},
      {semDatas.get(), 9, 3, QDate(), baixa},          {semDatas.get(), 5, 4, QDate(), base},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(DataContabilizacaoLan(c.Lan, c.Opcao, c.Modo, c.Baixa), c.Esperada)
        << "opção " << c.Opcao << " modo " << c.Modo;
}

// Which entries are accountable now, with the module's accounting off and on.
TEST_P(RegrasContabeisLan, AccountableEntriesByStatus)
{
  // Esperado holds for integration switched on. Type 1 is accepted with statuses 0 and 2, type 2
  // with 1 and 3 but not with 0, 2 or 4, and type 0 is refused with status 1.
  struct Caso {
    int TipoContabil, Status;
    bool Esperado;
  } const casos[] = {{1, 0, true},  {1, 2, true},  {2, 1, true},  {2, 3, true},
                     {2, 0, false}, {2, 2, false}, {2, 4, false}, {0, 1, false}};
  for (bool integrado : {false, true}) {
    ParametrosPecuno()->IntegracaoQXRatium = integrado;
    for (const Caso& c : casos) {
      auto lan = Lancamento({{"TIPOCONTABILLAN", c.TipoContabil}, {"STATUSLAN", c.Status}});
      EXPECT_EQ(LancamentoContabilizavel(lan.get()), integrado && c.Esperado)
          << c.TipoContabil << "/" << c.Status << " integrado " << integrado;
    }
  }
}

// Settlements of value zero by document type and the general parameter; linked returns.
TEST_P(RegrasContabeisLan, SettlementsOfValueZero)
{
  // PROPRIO refuses zero settlements by its own flag, GERAL defers to the general parameter, and
  // CONTA does neither, so it accepts zero even with the parameter on.
  Exec(
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, USARPARAMETROSGERAIS, NAOCONTABILIZABX0) VALUES (1, 'PROPRIO', 0, 1), "
      "(1, 'GERAL', 1, 0), (1, 'CONTA', 0, 0)");
  // The last four rows use CONTA, which has no objection of its own. A linked return of value 5 is
  // refused with Param160 at 1 and accepted at 0, and an ordinary settlement of 5 passes with
  // Param160 at 1.
  struct Caso {
    const char* Tipo;
    bool Param177;
    double Valor;
    bool Devolucao;
    int Param160;
    bool Esperado;
  } const casos[] = {
      {"PROPRIO", false, 0, false, 0, false}, {"PROPRIO", true, 0, false, 0, false},
      {"PROPRIO", false, 5, false, 0, true},  {"GERAL", true, 0, false, 0, false},
      {"GERAL", false, 0, false, 0, true},    {"GERAL", true, 5, false, 0, true},
      {"CONTA", true, 0, false, 0, true},     {"CONTA", false, 5, true, 1, false},
      {"CONTA", false, 5, true, 0, true},     {"CONTA", false, 5, false, 1, true},
  };
  for (const Caso& c : casos) {
    ParametrosPecuno()->NaoContBxZero = c.Param177;
    ParametrosPecuno()->TipoContabilizDevol = c.Param160;
    auto lan = Lancamento({{"CODTDO", QString::fromLatin1(c.Tipo)}, {"VALORBAIXADO", c.Valor}});
    EXPECT_EQ(BaixaContabilizavel(lan.get(), c.Devolucao), c.Esperado)
        << c.Tipo << " 177=" << c.Param177 << " valor " << c.Valor << " devolução " << c.Devolucao;
  }
}

// Events from the optional table that parameter 146 names; only active events count.
TEST_P(RegrasContabeisLan, EventsFromOptionalTables)
{
  // Event 5 is the one that can be found: 6 is inactive and 7 belongs to company 2, so a column
  // pointing at either must yield an empty event.
  Exec(
      "INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, INATIVO) VALUES (1, 5, 'Baixa', 0), (1, 6, 'Velho', "
      "1), (2, 7, 'Outra', 0)");
  Exec("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, CODEVENTO, CODEVENTOBX) VALUES (1, 'A', 6, 5), (1, 'B', 7, NULL)");
  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, CODEVENTOBX) VALUES (1, 'DUP', 5)");
  auto lan = Lancamento({{"CODTB1PCN", QStringLiteral("A")}, {"CODTDO", QStringLiteral("DUP")}});
  auto outro = Lancamento({{"CODTB1PCN", QStringLiteral("B")}});
  struct Caso {
    int Param146;
    TDataSet* Lan;
    const char* Coluna;
    const char* Evento;
  } const casos[] = {
      {1, lan.get(), "CODEVENTOBX", "5"}, {200, lan.get(), "CODEVENTOBX", "5"}, {1, lan.get(), "CODEVENTO", ""},
      {6, lan.get(), "CODEVENTOBX", "5"}, {212, lan.get(), "CODEVENTO", ""},    {7, lan.get(), "CODEVENTOBX", ""},
      {1, outro.get(), "CODEVENTO", ""},  {1, outro.get(), "CODEVENTOBX", ""},
  };
  ParametrosPecuno()->UsarEventoContab = true;
  for (const Caso& c : casos) {
    ParametrosPecuno()->TblOpDefaultEvc = c.Param146;
    // The starting value "x" makes the rows expecting an empty string prove that the call
    // overwrites the argument even when it finds no event.
    QString evento = QStringLiteral("x");
    EventoTabelaOpcional(QString::fromLatin1(c.Coluna), c.Lan, evento);
    EXPECT_EQ(evento, QLatin1String(c.Evento)) << c.Param146 << " " << c.Coluna;
  }
  EXPECT_TRUE(UsaEventoTabelaOpcional());
  ParametrosPecuno()->TblOpDefaultEvc = 0;
  EXPECT_FALSE(UsaEventoTabelaOpcional());

  // the settlement column of an entry accounted at settlement depends on whose entry it is
  struct Coluna {
    // At operation 3 an entry of type 1 uses CODEVENTOBX. For type 2 the column is
    // CODEVENTOBXCONT, except when SoPecuno is on and IDMOV is filled, as with 9, which brings
    // back CODEVENTOBX.
    int Operacao, TipoContabil;
    bool SoPecuno;
    QVariant IdMov;
    const char* Esperada;
  } const colunas[] = {
      {4, 2, false, 0, "CODEVENTO"},      {3, 1, false, 0, "CODEVENTOBX"}, {3, 2, false, 9, "CODEVENTOBXCONT"},
      {3, 2, true, 0, "CODEVENTOBXCONT"}, {3, 2, true, 9, "CODEVENTOBX"},
  };
  for (const Coluna& c : colunas) {
    ParametrosPecuno()->EventoBxContSoPecuno = c.SoPecuno;
    auto l = Lancamento({{"TIPOCONTABILLAN", c.TipoContabil}, {"IDMOV", c.IdMov}});
    EXPECT_EQ(ColunaEventoLan(l.get(), c.Operacao), QLatin1String(c.Esperada));
  }
}

// The filters of an operation's lines and of a line's apportionment.
TEST_P(RegrasContabeisLan, FiltersLinesAndApportionment)
{
  auto linhas = Linhas();
  NovaLinha(linhas.get(), 1, 10, 1, 4, "1.1", 10);
  NovaLinha(linhas.get(), 2, 10, 1, 3, "1.1", 20);
  NovaLinha(linhas.get(), 3, 10, 1, 4, "1.2", 30);
  NovaLinha(linhas.get(), 4, 11, 1, 4, "1.2", 40);
  FiltraLancamentosContabeis(linhas.get(), 4, 0);
  EXPECT_EQ(linhas->Filter(), QStringLiteral("INCOUBX=4"));
  EXPECT_EQ(linhas->RecordCount(), 3);
  linhas->Next();
  // the same filter again leaves the dataset where it is
  FiltraLancamentosContabeis(linhas.get(), 4, 0);
  EXPECT_EQ(linhas->FieldByName(QStringLiteral("IDLANCONT"))->AsInteger(), 3);
  FiltraLancamentosContabeis(linhas.get(), 4, 10);
  EXPECT_EQ(linhas->Filter(), QStringLiteral("INCOUBX=4 AND IDLAN = 10"));
  EXPECT_EQ(linhas->RecordCount(), 2);
  // The filter text is still the one wanted but filtering is off, so comparing the text alone
  // would not be enough: the call must switch it on again.
  linhas->SetFiltered(false);
  FiltraLancamentosContabeis(linhas.get(), 4, 10);
  EXPECT_TRUE(linhas->Filtered());

  auto rateio = Rateios();
  NovoRateio(rateio.get(), 1, 10, 1, 4, "1.1", "G1", 4);
  NovoRateio(rateio.get(), 1, 10, 1, 4, "1.1", "G2", 6);
  NovoRateio(rateio.get(), 3, 10, 1, 4, "1.2", "G1", 30);
  linhas->Last();
  FiltraRateioLancamentoContabil(linhas.get(), rateio.get());
  EXPECT_EQ(rateio->RecordCount(), 1);
  linhas->First();
  FiltraRateioLancamentoContabil(linhas.get(), rateio.get());
  EXPECT_EQ(rateio->Filter(), QStringLiteral("IDLANCONT=1"));
  EXPECT_EQ(rateio->RecordCount(), 2);

  // an account asks for apportionment only when the chart says so
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '1'), (1, '1.2', '0')");
  EXPECT_TRUE(ContaExigeRateio(linhas.get()));
  linhas->Last();
  EXPECT_FALSE(ContaExigeRateio(linhas.get()));
}

// TEST_P only defines the tests; without an instantiation of the suite none of them would run.
QX_INSTANTIATE_DB_TEST(RegrasContabeisLan);
