/*
 * Checks how an entry's value is shared among cost centres and departments: filling from the
 * party's percentages, replacement by a single row, the totals required before saving, and what a
 * row works out when it is posted. The rows live in qLanRatCCu and qLanRatDep under the entry in
 * qLan, and ConsisteRateios judges them against the entry's value. The outcome depends on options
 * in Param() and on the cost centres' own flags. Table-driven tests therefore set these again for
 * each case, and two of them also discard the module M, which the next Novo builds again.
 */
#include "ModuloLancamentoFixture.h"
#include "QXSAutoInc.h"

namespace {

using RateioLan = ModuloLancamentoDb;

// VALOR of every row of the dataset, in order.
QList<double> Valores(TDataSet* D)
{
  // Reading moves the cursor to the end, so callers position the dataset again before looking at a
  // field.
  QList<double> out;
  for (D->First(); !D->Eof(); D->Next())
    out << D->FieldByName(QStringLiteral("VALOR"))->AsFloat();
  return out;
}

}  // namespace

TEST_P(RateioLan, PartyDefaultsAndSingleRows)
{
  struct Caso {
    const char* nome;
    double valor;
    double p1, p2;
    QList<double> ccusto;
  };
  // the rows are rounded to two decimals when posted; the last takes what is left at 100%
  const Caso casos[] = {
      {"100%, rounding to the last row", 100.01, 50, 50, {50.01, 50.00}},
      {"90%, nothing adjusted", 100, 40, 50, {40, 50}},
  };
  int id = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FCFORATCCU"), {});
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FCFORATDEP"), {});
    Insere(QStringLiteral("FCFORATCCU"),
           {"CODCOLIGADA", "IDCFORATCCU", "CODCOLCFO", "CODCFO", "CODCCUSTO", "PERCENTUAL"},
           {1, ++id, 1, "F1", "01", c.p1});
    Insere(QStringLiteral("FCFORATCCU"),
           {"CODCOLIGADA", "IDCFORATCCU", "CODCOLCFO", "CODCFO", "CODCCUSTO", "PERCENTUAL"},
           {1, ++id, 1, "F1", "02", c.p2});
    Insere(QStringLiteral("FCFORATDEP"),
           {"CODCOLIGADA", "IDCFORATDEP", "CODCOLCFO", "CODCFO", "CODFILIAL", "CODDEPARTAMENTO", "PERCENTUAL"},
           {1, id, 1, "F1", 1, "D1", c.p1});
    // The offset of 100 keeps this key apart from the department row above, which uses id itself.
    Insere(QStringLiteral("FCFORATDEP"),
           {"CODCOLIGADA", "IDCFORATDEP", "CODCOLCFO", "CODCFO", "CODFILIAL", "CODDEPARTAMENTO", "PERCENTUAL"},
           {1, id + 100, 1, "F1", 1, "D2", c.p2});
    const int idLan = Novo(c.valor);
    M->Lancamento()->RateioCCustoPadrao();
    M->Lancamento()->RateioDeptoPadrao();
    EXPECT_EQ(Valores(M->qLanRatCCu), c.ccusto);
    EXPECT_EQ(Valores(M->qLanRatDep), c.ccusto);
    M->qLanRatCCu->First();
    EXPECT_EQ(Get(M->qLanRatCCu, "CODCCUSTO").toString(), "01");
    EXPECT_EQ(Get(M->qLanRatCCu, "IDLAN").toInt(), idLan);
    M->qLanRatDep->Last();
    EXPECT_EQ(Get(M->qLanRatDep, "CODDEPARTAMENTO").toString(), "D2");
    M->CancelaAtualizacoes();
  }

  // single rows replace the apportionment; 0 leaves it empty
  Novo(100);
  M->Lancamento()->RateioCCustoPadrao();
  // The default rows of the last case, 40 and 50, are in place at this point, so a single row of
  // 100 shows that they were removed.
  M->Lancamento()->RateioCCustoUnico(QStringLiteral("02"), Currency(100));
  EXPECT_EQ(Valores(M->qLanRatCCu), QList<double>{100});
  EXPECT_EQ(Get(M->qLanRatCCu, "CODCCUSTO").toString(), "02");
  Linha(M->qLanRatDep, {"CODFILIAL", "CODDEPARTAMENTO", "VALOR"}, {1, "D1", 60});
  M->Lancamento()->RateioDeptoUnico(QStringLiteral("D2"), Currency());
  EXPECT_TRUE(M->qLanRatDep->IsEmpty());
  M->Lancamento()->RateioDeptoUnico(QStringLiteral("D2"), Currency(70));
  // The second argument is the amount already shared out. The entry is worth 100, so the last row
  // receives the missing 30 and goes from 70 to 100.
  M->Lancamento()->AjustaUltimoRateio(M->qLanRatDep, Currency(70));
  EXPECT_EQ(Valores(M->qLanRatDep), QList<double>{100});
  // The branch was not passed to RateioDeptoUnico, yet the row has one.
  EXPECT_EQ(Get(M->qLanRatDep, "CODFILIAL").toInt(), 1);
}

TEST_P(RateioLan, TotalsCheckedBeforeSaving)
{
  struct Caso {
    const char* nome;
    int pagRec;
    std::function<void(TPECXParametros*)> param;
    QList<double> ccusto, depto;
    QString erro;
    int statusLan = 0, nfOuDup = 0;
  };
  const auto nada = [](TPECXParametros*) {};
  // Builds an option setter for the table. Valor is captured by copy because the inner lambda runs
  // long after this call has returned.
  const auto obrig = [](int Valor) { return [Valor](TPECXParametros* p) { p->ObrigUsarRatCCu = Valor; }; };
  // The %1 stays open for the total that each case expects; arg returns a new string, so the
  // pattern can be used again.
  const QString cc100 = QStringLiteral(
      "O total do rateio por centro de custo (%1) deve ser igual ao valor do "
      "lançamento(100,00).");
  const QString depto = QStringLiteral("O total do rateio por departamento deve ser igual ao valor do lançamento.");
  // The total is compared after rounding to cents: 50 + 49.996 = 99.996 counts as 100.00, while 50
  // + 49.99 = 99.99 is refused. The cases also show the values of the two options: 1 always
  // requires rows and 4 turns the check off; for cost centres, 2 requires them for receivables and
  // 3 for payables. NFOUDUP 3 skips both checks.
  const Caso casos[] = {
      {"passes by rounding", 2, nada, {50, 49.996}, {}, {}},
      {"one cent short", 2, nada, {50, 49.99}, {}, cc100.arg(QStringLiteral("99,99"))},
      {"negative total", 2, nada, {-10}, {}, {}},
      {"none, not required", 2, obrig(0), {}, {}, {}},
      {"none, always required", 2, obrig(1), {}, {}, cc100.arg(QStringLiteral("0,00"))},
      {"none, required for receivables: a payable", 2, obrig(2), {}, {}, {}},
      {"none, required for receivables: a receivable", 1, obrig(2), {}, {}, cc100.arg(QStringLiteral("0,00"))},
      {"none, required for payables: a payable", 2, obrig(3), {}, {}, cc100.arg(QStringLiteral("0,00"))},
      {"none, required for payables: a receivable", 1, obrig(3), {}, {}, {}},
      {"cost centres not used", 2, obrig(4), {50}, {}, {}},
      {"departments short", 2, nada, {100}, {90}, depto},
      {"departments not used", 2, [](TPECXParametros* p) { p->ObrigUsarRatDep = 4; }, {100}, {90}, {}},
      {"departments required", 2, [](TPECXParametros* p) { p->ObrigUsarRatDep = 1; }, {100}, {}, depto},
      {"invoice being built", 2, nada, {10}, {90}, {}, 0, 3},
      {"settled, by the settled value", 2, [](TPECXParametros* p) { p->ConsisteRatPorValorBx = true; }, {50}, {}, {}, 1},
      {"settled, by the original value",
       2,
       nada,
       {50},
       {},
       QStringLiteral("O total do rateio por centro de custo "
                      "(50,00) deve ser igual ao valor do "
                      "lançamento(100,00)."),
       1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Resets what the former case changed. The four decimals set next matter for 49.996, which at
    // two decimals would be posted as 50.00 before the check could see it.
    AplicaDefaultsParametros();
    // rows keep four decimals
    Param()->NumCasasDecimais = 4;
    c.param(Param());
    Novo(100);
    Set(M->qLan, "PAGREC", c.pagRec);
    Set(M->qLan, "STATUSLAN", c.statusLan);
    // A settled entry gets a settled value of 50 against an original value of 100, so the same row
    // of 50 passes or fails depending on which value the option selects.
    Set(M->qLan, "VALORBAIXADO", c.statusLan == 1 ? 50 : 0);
    Set(M->qLan, "NFOUDUP", c.nfOuDup);
    const QStringList ccs{"01", "02"};
    for (int i = 0; i < c.ccusto.size(); ++i)
      Linha(M->qLanRatCCu, {"CODCCUSTO", "VALOR"}, {ccs[i], c.ccusto[i]});
    for (double v : c.depto)
      Linha(M->qLanRatDep, {"CODFILIAL", "CODDEPARTAMENTO", "VALOR"}, {1, "D1", v});
    EXPECT_EQ(Erro([&] { M->Lancamento()->ConsisteRateios(); }), c.erro);
    M->CancelaAtualizacoes();
    // With the module gone, the next Novo has to build one, and it does so under that case's
    // options.
    M.reset();
  }
}

TEST_P(RateioLan, RowsOfAnApportionment)
{
  Novo(1000);
  M->qLan->Post();
  // keys, counter and required fields of a cost-centre row
  M->qLanRatCCu->Append();
  EXPECT_EQ(Get(M->qLanRatCCu, "IDLAN"), Get(M->qLan, "IDLAN"));
  // The number is assigned on Append. The refused Post below must not take another one, which is
  // why the counter is later expected to stand at the very next value.
  const int primeiro = Get(M->qLanRatCCu, "IDRATCCU").toInt();
  const QString erro = Erro([&] { M->qLanRatCCu->Post(); });
  EXPECT_TRUE(erro.startsWith(QStringLiteral("O(s) campo(s) obrigatório(s) \""))) << erro.toStdString();
  // After the refusal the row is still being inserted, so the missing fields can be filled in and
  // the same record posted.
  EXPECT_EQ(M->qLanRatCCu->State(), dsInsert);
  Set(M->qLanRatCCu, "CODCCUSTO", "01");
  Set(M->qLanRatCCu, "VALOR", 250.004);
  M->qLanRatCCu->Post();
  EXPECT_DOUBLE_EQ(Get(M->qLanRatCCu, "VALOR").toDouble(), 250);
  // The share is worked out on Post from the rounded value: 250 of 1000 is 25%.
  EXPECT_DOUBLE_EQ(Get(M->qLanRatCCu, "PERCENTUAL").toDouble(), 25);
  // the counter is the one of company 0
  EXPECT_EQ(QXSAutoInc()->NextValueColigada(0, QStringLiteral("IDRATCCU"), QStringLiteral("F")), primeiro + 1);
  // a department row names its empty fields
  M->qLanRatDep->Append();
  Set(M->qLanRatDep, "VALOR", 10);
  EXPECT_TRUE(Erro([&] { M->qLanRatDep->Post(); }).startsWith(QStringLiteral("O(s) campo(s) obrigatório(s)")));
  M->qLanRatDep->Cancel();

  // the share follows the settled value when the option is on
  Param()->ConsisteRatPorValorBx = true;
  M->qLan->Edit();
  Set(M->qLan, "STATUSLAN", 1);
  Set(M->qLan, "VALORBAIXADO", 500);
  M->qLanRatCCu->First();
  // The row is posted again without changes just to have its share recalculated: 250 of the
  // settled 500 is 50%.
  M->qLanRatCCu->Edit();
  M->qLanRatCCu->Post();
  EXPECT_DOUBLE_EQ(Get(M->qLanRatCCu, "PERCENTUAL").toDouble(), 50);
}

// An instantiation in googletest covers the whole suite, so the test defined after it runs as
// well.
QX_INSTANTIATE_DB_TEST(RateioLan);

TEST_P(RateioLan, ACentreRefusedIsReportedBeforeTheTotalUnlessTheEntryTakesNone)
{
  struct Caso {
    const char* nome;
    QList<const char*> centros;
    QList<double> valores;
    int nfOuDup;
    QString erro;
  };
  const QString recusado = QStringLiteral("Centro de Custo \"02\" não permite lançamentos.");
  const QString inativo = QStringLiteral("Centro de Custo \"01\" não está ativo(a).");
  // In the first case the rows total 90 of 100, but the refused centre is reported and not the
  // total. The total's message appears only when both centres are accepted.
  const Caso casos[] = {
      {"refused second row, total short", {"01", "02"}, {50, 40}, 0, recusado},
      {"refused second row, total right", {"01", "02"}, {50, 50}, 0, recusado},
      {"the first refusal of the rows", {"02", "01"}, {50, 50}, 0, recusado},
      {"invoice being built", {"01", "02"}, {50, 40}, 3, {}},
      {"centres accepted, total short",
       {"01", "01"},
       {50, 40},
       0,
       QStringLiteral("O total do rateio por centro de custo (90,00) deve ser igual ao valor do lançamento(100,00).")},
  };
  // The whole table runs twice, the second time with centre 01 inactive, to show that row order
  // decides which refusal is reported.
  for (const bool primeiroInativo : {false, true})
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.nome) + (primeiroInativo ? ", 01 inactive" : ""));
      // Both centres are written in every round, so the flags never depend on the round before.
      ExecSQLCommandDB(Db, QStringLiteral("UPDATE GCCUSTO SET PERMITELANC = :1, ATIVO = 1 WHERE CODCCUSTO = '02'"),
                       {0});
      ExecSQLCommandDB(Db, QStringLiteral("UPDATE GCCUSTO SET PERMITELANC = 1, ATIVO = :1 WHERE CODCCUSTO = '01'"),
                       {primeiroInativo ? 0 : 1});
      AplicaDefaultsParametros();
      Novo(100);
      Set(M->qLan, "NFOUDUP", c.nfOuDup);
      for (int i = 0; i < c.centros.size(); ++i)
        Linha(M->qLanRatCCu, {"CODCCUSTO", "VALOR"}, {QString::fromLatin1(c.centros[i]), c.valores[i]});
      // With 01 inactive, cases that begin with 01 expect its message. The case ordered 02, 01
      // still expects the refusal of 02, and the invoice being built still expects no error.
      QString esperado = c.erro;
      // an inactive first centre is the first refusal the rows meet
      if (primeiroInativo && !esperado.isEmpty() && qstrcmp(c.centros.first(), "01") == 0)
        esperado = inativo;
      EXPECT_EQ(Erro([&] { M->Lancamento()->ConsisteRateios(); }), esperado);
      M->CancelaAtualizacoes();
      M.reset();
    }
}
