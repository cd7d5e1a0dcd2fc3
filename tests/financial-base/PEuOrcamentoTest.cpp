/*
 * Checks how entries are booked on budgets and how the booked totals are rebuilt from the stored
 * entries. AtualizaRealizado adds one value to the matching lines of the budgets whose period
 * holds the date, after an optional check against the planned value; RecalculaRealizado computes
 * the same figures from FLAN. Values are signed by nature: a receivable (PagRec 1) adds, a payable
 * (PagRec 2) subtracts, so expense budgets are planned and realised in negative numbers. The
 * switches behind Param() choose the check, the hierarchy, the kind of line and the second level,
 * and have to be set before the call they affect. Figures are read back on the connection the
 * bookings use, so that changes in an open transaction are seen.
 */
#include "PEuOrcamento.h"
#include "LancamentoFinanceiroFixture.h"
#include "ParametrosFinanceirosGuard.h"
#include "db/TDatabase.h"

namespace {

// Fixture whose budgets cover January 2026. Orcamento and Linha store planned values, Lanca books
// a value directly, and Entrada stores an entry for a recomputation to find.
class OrcamentoDb : public LancamentoFinanceiro {
protected:
  void SetUp() override
  {
    LancamentoFinanceiro::SetUp();
    Exec(
        "CREATE TABLE IF NOT EXISTS FLANRATDEP (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, "
        "CODFILIAL SMALLINT NOT NULL, CODDEPARTAMENTO VARCHAR(25) NOT NULL, VALOR NUMERIC(15,4), "
        "PRIMARY KEY (CODCOLIGADA, IDLAN, CODFILIAL, CODDEPARTAMENTO))");
    // EDEVOLUCAO 4 makes "PREV" a forecast type, whose entries are not booked; "NF" is an ordinary
    // one.
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, 'PREV', 4)");
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, 'NF', 0)");
    // With this switch off AtualizaRealizado books nothing, so the tests start with it on.
    Param()->AtualizarValorOrcAutomatico = true;
    Param()->NumCasasDecimais = 2;
  }
  // The sign of Previsto gives the budget its nature: negative for expenses, positive for income.
  // Descricao reappears in the refusal messages.
  void Orcamento(int Id, const char* Descricao, double Previsto, double Realizado = 0)
  {
    Exec(
        "INSERT INTO FORCAMENTO (CODCOLIGADA, IDORCAMENTO, DESCRICAO, VALORPREVISTO, VALORREALIZADO, DATAINICIAL, "
        "DATAFINAL) VALUES (1, :1, :2, :3, :4, :5, :6)",
        {Id, QString::fromUtf8(Descricao), Previsto, Realizado, QDate(2026, 1, 1), QDate(2026, 1, 31)});
  }
  // Writes the line alone and leaves the budget's own total as it is, so a test can start from
  // figures that do not agree.
  void Linha(int Id, const char* CCusto, double Previsto, double Realizado = 0)
  {
    Exec(
        "INSERT INTO FORCAMENTOCCUSTO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, VALORPREVISTO, VALORREALIZADO) "
        "VALUES (1, :1, :2, :3, :4)",
        {Id, QString::fromUtf8(CCusto), Previsto, Realizado});
  }
  // A money value read on the connection the budgets write on.
  static double Num(const QString& Sql, const QVariantList& Valores = {})
  {
    return OpenSQLQuery(Sql, Valores)->Fields(0)->AsCurrency().ToDouble();
  }
  double Realizado(int Id, const char* CCusto)
  {
    return Num(
        "SELECT VALORREALIZADO FROM FORCAMENTOCCUSTO WHERE CODCOLIGADA = 1 AND IDORCAMENTO = :1 AND "
        "CODCCUSTO = :2",
        {Id, QString::fromUtf8(CCusto)});
  }
  // The total kept on the budget row itself, which is stored apart from the lines and is not their
  // sum on reading.
  double RealizadoOrc(int Id)
  {
    return Num("SELECT VALORREALIZADO FROM FORCAMENTO WHERE CODCOLIGADA = 1 AND IDORCAMENTO = :1", {Id});
  }
  // Books a value of the entry's nature on a cost centre on 15/01/2026.
  void Lanca(TOrcamento& O, const char* CCusto, int PagRec, double Valor, bool Consiste = true, const char* Tdo = "NF")
  {
    // Valor is passed on with its own sign, and the nature is applied afterwards. Lanca with
    // PagRec 2 and -200 therefore adds 200 to a negative figure, which is how an old value is
    // taken back.
    TChaveOrcamento chave;
    chave.CodCCusto = QString::fromUtf8(CCusto);
    O.AtualizaRealizado(1, chave, QString(), PagRec, QString::fromUtf8(Tdo), QDate(2026, 1, 15), Currency(Valor),
                        Consiste);
  }
  // An entry of the budgets' month.
  void Entrada(int IdLan, int PagRec, int Status, double Valor, const char* CCusto, const QVariant& NfOuDup = 0,
               const char* Tdo = "NF", const QDate& Vencimento = QDate(2026, 1, 10))
  {
    // the entry's codes are registered ones
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM FTB2 WHERE CODCOLIGADA = 1 AND CODTB2PCN = 'A'"), {}))
      Exec("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN) VALUES (1, 'A')");
    // Several entries share a cost centre, so its row is inserted just the first time.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GCCUSTO WHERE CODCOLIGADA = 1 AND CODCCUSTO = :1"),
                     {QString::fromUtf8(CCusto)}))
      Exec(QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :1, :2, :3)"),
           {QString::fromUtf8(CCusto), QString::fromUtf8(CCusto), QString::fromUtf8(CCusto)});
    // Status 1 fills the settled value and date from the original value and the due date;
    // otherwise both stay null. The cost centre's code also serves as the department, and the
    // second-level code is "A" throughout.
    Lancamento(IdLan,
               {"PAGREC", "STATUSLAN", "NFOUDUP", "CODTDO", "VALORORIGINAL", "VALORBAIXADO", "DATAVENCIMENTO",
                "DATABAIXA", "CODCCUSTO", "CODFILIAL", "CODDEPARTAMENTO", "CODTB2PCN"},
               {PagRec, Status, NfOuDup, QString::fromUtf8(Tdo), Valor, Status == 1 ? QVariant(Valor) : QVariant(),
                Vencimento, Status == 1 ? QVariant(Vencimento) : QVariant(), QString::fromUtf8(CCusto), 1,
                QString::fromUtf8(CCusto), QStringLiteral("A")});
  }
};

}  // namespace

TEST(OrcamentoCodigos, SuperiorCodesAndSecondLevelTable)
{
  // The codes above come back nearest first, by cutting at the last separator again and again. A
  // trailing separator counts as a cut of its own, so "01.02." yields "01.02" and then "01"; a
  // code without separators has nothing above it.
  const struct {
    const char* codigo;
    QStringList superiores;
  } codigos[] = {
      {"01.02.003", {"01.02", "01"}},
      {"01.02.", {"01.02", "01"}},
      {"1/2;3,4:5", {"1/2;3,4", "1/2;3", "1/2", "1"}},
      {"0102", {}},
      {"", {}},
  };
  for (const auto& c : codigos)
    EXPECT_EQ(TOrcamento::CodigosSuperiores(QString::fromUtf8(c.codigo)), c.superiores) << c.codigo;

  // The parameters are one shared record, so the guard puts them back for later tests.
  ParametrosFinanceirosGuard guarda;
  TPECXParametros* p = ParametrosPecuno();
  p->NomeTabOp2 = QStringLiteral("Projeto");
  p->NomeTabOp5 = QStringLiteral("Frente de Lavra");
  // The table numbers run from 200 for CODTB1PCN, so 204 is CODTB5PCN. A number outside the range,
  // such as 0 or 999, falls back to the first column and a fixed name.
  const struct {
    int tabela;
    const char *campo, *nome;
  } tabelas[] = {
      {200, "CODTB1PCN", ""},
      {201, "CODTB2PCN", "Projeto"},
      {204, "CODTB5PCN", "Frente de Lavra"},
      {0, "CODTB1PCN", "Segundo Nível"},
      {999, "CODTB1PCN", "Segundo Nível"},
  };
  // Emptied to tell two cases apart: table 200 returns the parameter as it is, even blank, whereas
  // an unknown table returns the fixed name.
  p->NomeTabOp1 = QString();
  for (const auto& t : tabelas) {
    p->TabNivel2Orcamento = t.tabela;
    EXPECT_EQ(TOrcamento::CampoTabelaOrcamento(), QString::fromUtf8(t.campo)) << t.tabela;
    EXPECT_EQ(TOrcamento::NomeTabelaSegundoNivel(), QString::fromUtf8(t.nome)) << t.tabela;
  }

  // the object follows TabNivel1Orcamento and carries its events over
  p->TabNivel1Orcamento = 107;
  // The event assigned here is the one expected to survive the change of class further down.
  auto o = TOrcamento::Cria();
  int chamadas = 0;
  o->OnAvisaOrcamentoAtingido = [&](TOrcamento*, QVariant&) { ++chamadas; };
  TOrcamento* antes = o.get();
  // Cria takes over the old object. While TabNivel1Orcamento is unchanged it hands the same one
  // back, which the pointer comparison shows.
  o = TOrcamento::Cria(std::move(o));
  EXPECT_EQ(o.get(), antes);
  p->TabNivel1Orcamento = 106;
  // With 106 the lines are departments, so another object is needed. The pointer in antes must not
  // be used from here on.
  o = TOrcamento::Cria(std::move(o));
  EXPECT_EQ(o->CampoChaveLinha(), "CODDEPTO");
  EXPECT_EQ(o->NomeChaveLinhaPlural(), "Departamentos");
  QVariant r;
  // Called on the new object: the handler assigned to the old one still counts.
  o->OnAvisaOrcamentoAtingido(o.get(), r);
  EXPECT_EQ(chamadas, 1);
}

TEST_P(OrcamentoDb, ExceededLineByModeAndNature)
{
  Orcamento(1, "Despesas", -5000);
  Linha(1, "01.02.003", -1000);
  TOrcamentoCCusto o;
  // The amounts are shown without their sign, and the realised one already includes the refused
  // booking: 800 + 300 = 1.100,00.
  const QString mensagem = QStringLiteral(
      "O valor do lançamento ultrapassa o Valor Previsto definido para o Centro de Custo '01.02.003' no orçamento "
      "'Despesas'. \rO Valor Previsto é de '1.000,00' e o Valor já Realizado é de '1.100,00'.");
  // The line is planned at -1000 and stands at -800, so a payable of 300 exceeds it. Mode 0 does
  // not check, 1 asks through OnAvisaOrcamentoAtingido, 2 refuses and 3 asks through
  // OnLiberaOrcamentoPorSenha. The accepting reply differs: 6 in mode 1, but 0 in mode 3, where 6
  // refuses.
  const struct {
    int modo, pagRec;
    bool consiste;
    QVariant resposta;  // invalid: no event assigned
    double depois;
  } casos[] = {
      {0, 2, true, QVariant(), -1100},
      {2, 2, true, QVariant(), -800},
      {2, 2, false, QVariant(), -1100},  // the negated old value of a change is not checked
      {2, 1, true, QVariant(), -500},  // a receivable is never checked
      {1, 2, true, QVariant(), -800},  // "Avisa" without an event refuses like "Barra"
      {1, 2, true, 7, -800},
      {1, 2, true, 6, -1100},
      {3, 2, true, QVariant(), -800},
      {3, 2, true, 6, -800},
      {3, 2, true, 0, -1100},
  };
  for (const auto& c : casos) {
    // Puts the line back to -800, as accepted cases move it.
    Exec("UPDATE FORCAMENTOCCUSTO SET VALORREALIZADO = -800");
    Param()->ControlarLanPorOrc = c.modo;
    Param()->ControlarOrcBxInc = 1;
    QString pergunta;
    // The object outlives each pass, while the handler refers to locals of that pass; a handler
    // left over would also hide the cases without an event.
    o.OnAvisaOrcamentoAtingido = o.OnLiberaOrcamentoPorSenha = nullptr;
    if (c.resposta.isValid()) {
      // Resposta works both ways: it arrives holding the message and leaves holding the reply.
      auto evento = [&](TOrcamento* Sender, QVariant& Resposta) {
        EXPECT_EQ(Sender, &o);
        pergunta = Resposta.toString();
        Resposta = c.resposta;
      };
      (c.modo == 1 ? o.OnAvisaOrcamentoAtingido : o.OnLiberaOrcamentoPorSenha) = evento;
    }
    const QString erro = Erro([&] { Lanca(o, "01.02.003", c.pagRec, 300, c.consiste); });
    // A figure still at -800 means that the booking was refused, so the expected message is
    // derived from it.
    const bool recusa = c.depois == -800;
    EXPECT_EQ(erro, recusa ? mensagem : QString()) << c.modo << " " << c.pagRec;
    EXPECT_DOUBLE_EQ(Realizado(1, "01.02.003"), c.depois) << c.modo << " " << c.pagRec;
    if (c.resposta.isValid()) {
      EXPECT_EQ(pergunta, mensagem + (c.modo == 1 ? QStringLiteral("Deseja Incluir/Alterar o lançamento?")
                                                  : QStringLiteral("\r")));
    }
  }
}

TEST_P(OrcamentoDb, WhatBooksNothing)
{
  Orcamento(1, "Receitas", 5000);
  Linha(1, "01", 1000);
  TOrcamentoCCusto o;
  Lanca(o, "01", 1, 100, true, "PREV");  // a forecast document type
  Lanca(o, "01", 1, 0);
  // An empty cost centre matches no line and is ignored without an error.
  Lanca(o, "", 1, 100);
  EXPECT_DOUBLE_EQ(Realizado(1, "01"), 0);
  Lanca(o, "01", 1, 100, true, "SEMTIPO");  // a type without its row is not a forecast
  EXPECT_DOUBLE_EQ(Realizado(1, "01"), 100);
  Param()->AtualizarValorOrcAutomatico = false;
  // The same call that has just booked 100 now leaves the figure alone.
  Lanca(o, "01", 1, 100);
  EXPECT_DOUBLE_EQ(Realizado(1, "01"), 100);
  // outside the period
  Param()->AtualizarValorOrcAutomatico = true;
  TChaveOrcamento chave;
  chave.CodCCusto = QStringLiteral("01");
  // Called directly because Lanca fixes the date at 15/01/2026; 01/02/2026 is the first day after
  // the period.
  o.AtualizaRealizado(1, chave, QString(), 1, QStringLiteral("NF"), QDate(2026, 2, 1), Currency(100), true);
  EXPECT_DOUBLE_EQ(Realizado(1, "01"), 100);
}

TEST_P(OrcamentoDb, HierarchyReachesSuperiorLinesAndTheBudget)
{
  Orcamento(1, "Receitas", 5000);
  Linha(1, "01", 3000);
  Linha(1, "01.02", 2000);
  Linha(1, "01.02.003", 1000);
  Linha(1, "02", 1000);
  TOrcamentoCCusto o;
  Param()->ControlarLanPorOrc = 2;
  // Without the hierarchy just the line with the exact code moves; its superiors and the budget's
  // total stay at 0.
  Lanca(o, "01.02.003", 1, 100);
  EXPECT_DOUBLE_EQ(Realizado(1, "01.02.003"), 100);
  EXPECT_DOUBLE_EQ(Realizado(1, "01.02"), 0);
  EXPECT_DOUBLE_EQ(RealizadoOrc(1), 0);

  Param()->OrcamentoHierarquico = true;
  Lanca(o, "01.02.003", 1, 100);
  // a code without its own line still reaches the lines above it and the total
  Lanca(o, "01.02.004", 1, 50);
  // "01.02.003" holds both bookings of 100. Its superiors got the second 100 and the 50 of
  // "01.02.004", hence 150. "02" is not above either code.
  const struct {
    const char* linha;
    double realizado;
  } esperado[] = {{"01.02.003", 200}, {"01.02", 150}, {"01", 150}, {"02", 0}};
  for (const auto& e : esperado)
    EXPECT_DOUBLE_EQ(Realizado(1, e.linha), e.realizado) << e.linha;
  // 100 + 50: the booking made before the hierarchy was switched on never reached the total.
  EXPECT_DOUBLE_EQ(RealizadoOrc(1), 150);

  // the budget's own limit, checked for a payable against an expense budget
  Orcamento(2, "Despesas", -120);
  // The line allows 1000, so the refusal below can only come from the budget's 120: the first 100
  // fits, the second would make 200.
  Linha(2, "09.01", -1000);
  Lanca(o, "09.01", 2, 100);
  EXPECT_EQ(Erro([&] { Lanca(o, "09.01", 2, 100); }),
            QStringLiteral("O valor do lançamento ultrapassa o Valor Previsto definido no orçamento 'Despesas'. \rO "
                           "Valor Previsto é de '120,00' e o Valor já Realizado é de '200,00'."));
}

TEST_P(OrcamentoDb, ChangeBooksTheDifferenceInsideTheCallersTransaction)
{
  Orcamento(1, "Despesas", -5000);
  Linha(1, "07", -1000, -900);  // holds the entry's 200
  TOrcamentoCCusto o;
  Param()->ControlarLanPorOrc = 2;
  TDatabase* db = DefaultConnection();
  // A change is two bookings: the old value taken back unchecked, then the new one checked. Both
  // sit in one transaction, because a refusal of the second must also undo the first.
  auto altera = [&](double De, double Para) {
    db->StartTransaction();
    try {
      Lanca(o, "07", 2, -De, false);
      Lanca(o, "07", 2, Para, true);
    } catch (...) {
      db->Rollback();
      // Thrown again so that the caller sees the refusal after the rollback.
      throw;
    }
    db->Commit();
  };
  // -900 + 200 - 250 = -950, within the planned 1000.
  altera(200, 250);
  EXPECT_DOUBLE_EQ(Realizado(1, "07"), -950);
  // -950 + 250 - 400 would be -1100. After the refusal the line is back at -950, not at the
  // intermediate -700.
  EXPECT_FALSE(Erro([&] { altera(250, 400); }).isEmpty());
  EXPECT_DOUBLE_EQ(Realizado(1, "07"), -950);
}

TEST_P(OrcamentoDb, SameNatureAndTwoLevelsOfDepartments)
{
  // With this switch a payable goes just to budgets planned as expenses. Of the three below that
  // is budget 2: budget 1 is positive and budget 3 is planned at 0.
  Param()->TblAtualizaLanEmOrcMesmaNat = true;
  Param()->TabNivel1Orcamento = 106;
  Param()->NumeroDeNiveisOrcamento = 2;
  Param()->TabNivel2Orcamento = 201;
  Param()->NomeTabOp2 = QStringLiteral("Projeto");
  Param()->ControlarLanPorOrc = 2;
  Orcamento(1, "Receitas", 1000);
  Orcamento(2, "Despesas", -1000);
  Orcamento(3, "Sem previsão", 0);
  // The three budgets get identical lines, so nothing but the sign of the budget's own planned
  // value can tell them apart.
  for (int id = 1; id <= 3; ++id) {
    Exec(
        "INSERT INTO FORCAMENTOCCUSTO (CODCOLIGADA, IDORCAMENTO, CODFILIAL, CODDEPTO, VALORPREVISTO) VALUES (1, :1, "
        "1, 'D1', -500)",
        {id});
    Exec(
        "INSERT INTO FORCAMENTDETALHE (CODCOLIGADA, IDORCAMENTO, CODFILIAL, CODDEPTO, CODTB2PCN, VALORPREVISTO) "
        "VALUES (1, :1, 1, 'D1', 'P1', -100)",
        {id});
  }
  auto o = TOrcamento::Cria();
  // A department is identified by branch and code together, so both are filled in.
  TChaveOrcamento chave;
  chave.CodFilial = 1;
  chave.CodDepto = QStringLiteral("D1");
  // One booking updates the first-level line and its second-level detail alike.
  o->AtualizaRealizado(1, chave, QStringLiteral("P1"), 2, QStringLiteral("NF"), QDate(2026, 1, 5), Currency(60), true);
  auto linha = [&](const char* Tabela, int Id) {
    return Num(QStringLiteral("SELECT VALORREALIZADO FROM %1 WHERE IDORCAMENTO = :1 AND CODFILIAL = 1 AND "
                              "CODDEPTO = 'D1'")
                   .arg(QString::fromUtf8(Tabela)),
               {Id});
  };
  const double esperado[] = {0, -60, 0};
  for (int id = 1; id <= 3; ++id) {
    EXPECT_DOUBLE_EQ(linha("FORCAMENTOCCUSTO", id), esperado[id - 1]) << id;
    EXPECT_DOUBLE_EQ(linha("FORCAMENTDETALHE", id), esperado[id - 1]) << id;
  }
  // 60 + 50 = 110 exceeds the 100 of the detail "P1", although the department's line still has
  // room up to 500. The message names both levels, using NomeTabOp2 for the second.
  EXPECT_EQ(Erro([&] {
              o->AtualizaRealizado(1, chave, QStringLiteral("P1"), 2, QStringLiteral("NF"), QDate(2026, 1, 5),
                                   Currency(50), true);
            }),
            QStringLiteral("O valor do lançamento ultrapassa o Valor Previsto definido para o Departamento 'D1' "
                           "Projeto 'P1' no orçamento 'Despesas'. \rO Valor Previsto é de '100,00' e o Valor já "
                           "Realizado é de '110,00'."));
}

TEST_P(OrcamentoDb, RecomputationAgreesWithTheBookings)
{
  Param()->OrcamentoHierarquico = true;
  // Value 1 counts open entries as well as settled ones; the next test uses 0, which counts
  // settled ones alone.
  Param()->ControlarOrcBxInc = 1;
  Param()->NumeroDeNiveisOrcamento = 2;
  Param()->TabNivel2Orcamento = 201;
  // The 777 here, like the 55 and 9 on the lines, is a stale figure that the recomputation has to
  // replace, not add to.
  Orcamento(1, "Receitas", 5000, 777);
  Linha(1, "01", 0, 55);  // planned 0: gets only what the lines below pass up
  Linha(1, "01.02", 2000);
  Linha(1, "01.02.003", 1000);
  Linha(1, "02", 1000);
  Exec(
      "INSERT INTO FORCAMENTDETALHE (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODTB2PCN, VALORPREVISTO, "
      "VALORREALIZADO) VALUES (1, 1, '01.02.003', 'A', 100, 9)");
  // counted: open and settled entries of the period, payables negative
  Entrada(1, 1, 0, 300, "01.02.003");
  Entrada(2, 1, 1, 200, "01.02.003");
  Entrada(3, 2, 0, 50, "01.02.003");
  Entrada(4, 1, 0, 40, "01.02.009");  // no line of its own
  Entrada(5, 1, 0, 70, "02");
  Entrada(6, 1, 0, 10, "01.02", 0, "SEMTIPO");
  // left out: cancelled, grouped into an invoice, a forecast, outside the period
  Entrada(7, 1, 2, 1000, "01.02.003");
  Entrada(8, 1, 0, 1000, "01.02.003", 1);
  Entrada(9, 1, 0, 1000, "01.02.003", 0, "PREV");
  Entrada(10, 1, 0, 1000, "01.02.003", 0, "NF", QDate(2026, 2, 1));
  // An entry without a cost centre belongs to no line and is missing from the budget's total too.
  Entrada(11, 1, 0, 1000, "");

  TOrcamentoCCusto o;
  o.RecalculaRealizado();
  // "01.02.003" gets 300 + 200 - 50 = 450. "01.02" adds the 40 of "01.02.009" and its own 10,
  // making 500, which "01" takes over. The budget is 500 + 70 = 570.
  const struct {
    const char* linha;
    double realizado;
  } esperado[] = {{"01.02.003", 450}, {"01.02", 500}, {"01", 500}, {"02", 70}};
  for (const auto& e : esperado)
    EXPECT_DOUBLE_EQ(Realizado(1, e.linha), e.realizado) << e.linha;
  EXPECT_DOUBLE_EQ(RealizadoOrc(1), 570);
  // The one detail row matches "01.02.003" with the second-level code "A", which Entrada gives its
  // entries, so it gets the same 450.
  EXPECT_DOUBLE_EQ(Num("SELECT VALORREALIZADO FROM FORCAMENTDETALHE"), 450);
  TChaveOrcamento chave;
  chave.CodCCusto = QStringLiteral("01.02.003");
  // The calculation for a single line returns the same signed sum as the one stored on it.
  EXPECT_EQ(o.CalculaRealizado(true, 1, QDate(2026, 1, 1), QDate(2026, 1, 31), chave, QString(), 1, QString()),
            Currency(450));

  // booking the same entries one by one leaves the same values
  Exec("UPDATE FORCAMENTOCCUSTO SET VALORREALIZADO = 0");
  Exec("UPDATE FORCAMENTO SET VALORREALIZADO = 0");
  // Just the entries that the recomputation counted are booked, the payable through its nature and
  // not a negative value. Both routes have to agree, or a later recomputation would shift the
  // figures.
  for (const auto& [cc, pagRec, valor] :
       {std::tuple{"01.02.003", 1, 300.0}, std::tuple{"01.02.003", 1, 200.0}, std::tuple{"01.02.003", 2, 50.0},
        std::tuple{"01.02.009", 1, 40.0}, std::tuple{"02", 1, 70.0}, std::tuple{"01.02", 1, 10.0}})
    Lanca(o, cc, pagRec, valor);
  for (const auto& e : esperado)
    EXPECT_DOUBLE_EQ(Realizado(1, e.linha), e.realizado) << e.linha;
  EXPECT_DOUBLE_EQ(RealizadoOrc(1), 570);

  // inside the caller's transaction: undone with it
  DefaultConnection()->StartTransaction();
  // With no entries left the figures drop to 0. The rollback brings back 500, so the recomputation
  // must not commit a transaction that the caller opened.
  ExecSQLCommand(QStringLiteral("DELETE FROM FLAN"), {});
  o.RecalculaRealizado();
  EXPECT_DOUBLE_EQ(Realizado(1, "01.02"), 0);
  DefaultConnection()->Rollback();
  EXPECT_DOUBLE_EQ(Realizado(1, "01.02"), 500);
}

TEST_P(OrcamentoDb, RecomputationOfSettledApportionedDepartments)
{
  Param()->TabNivel1Orcamento = 106;
  Param()->ConsiderarRatNoOrcamento = true;
  // Only settled entries count here, so the 900 of entry 2 must not appear anywhere.
  Param()->ControlarOrcBxInc = 0;
  Orcamento(1, "Despesas", -5000, 777);
  // "D1" exists in two branches; branch 2 has to stay at 0, which shows that the branch is part of
  // the key.
  Exec(
      "INSERT INTO FORCAMENTOCCUSTO (CODCOLIGADA, IDORCAMENTO, CODFILIAL, CODDEPTO, VALORPREVISTO) VALUES "
      "(1, 1, 1, 'D1', -500), (1, 1, 1, 'D2', -500), (1, 1, 2, 'D1', -500)");
  // The entry's own department "X" has no budget line. What gets booked are its shares in
  // FLANRATDEP: 30 + 70 = 100.
  Entrada(1, 2, 1, 100, "X");
  Entrada(2, 2, 0, 900, "X");  // open: not settled
  Exec(
      "INSERT INTO FLANRATDEP (CODCOLIGADA, IDLAN, CODFILIAL, CODDEPARTAMENTO, VALOR) VALUES (1, 1, 1, 'D1', 30), "
      "(1, 1, 1, 'D2', 70), (1, 2, 1, 'D1', 900)");
  auto o = TOrcamento::Cria();
  o->RecalculaRealizado();
  auto linha = [&](int Filial, const char* Depto) {
    return Num("SELECT VALORREALIZADO FROM FORCAMENTOCCUSTO WHERE CODFILIAL = :1 AND CODDEPTO = :2",
               {Filial, QString::fromUtf8(Depto)});
  };
  EXPECT_DOUBLE_EQ(linha(1, "D1"), -30);
  EXPECT_DOUBLE_EQ(linha(1, "D2"), -70);
  EXPECT_DOUBLE_EQ(linha(2, "D1"), 0);
  EXPECT_DOUBLE_EQ(RealizadoOrc(1), 777);  // not hierarchical: the total stays
}

TEST_P(OrcamentoDb, FailedRecomputationLeavesTheStoredValues)
{
  Param()->ControlarOrcBxInc = 1;
  Orcamento(1, "Receitas", 5000, 777);
  Linha(1, "01", 1000, 300);
  Entrada(1, 1, 0, 100, "01");
  // Takes away a table that the recomputation reads, so that it fails.
  Exec("DROP TABLE FTDO");
  // The error reaches the caller; the stored 300 survives, and no transaction is left open on the
  // default connection.
  EXPECT_FALSE(Erro([] { TOrcamentoCCusto().RecalculaRealizado(); }).isEmpty());
  EXPECT_DOUBLE_EQ(Realizado(1, "01"), 300);
  EXPECT_FALSE(DefaultConnection()->InTransaction());
}

// Instantiated once for the whole fixture; the plain TEST above needs no database.
QX_INSTANTIATE_DB_TEST(OrcamentoDb);
