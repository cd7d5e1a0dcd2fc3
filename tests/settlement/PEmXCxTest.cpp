// The cash statement saved through its data module: line rules, derived lines, balances and
// accounting, read back from the database.
#include "ExtratoFixture.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include <QtCore/QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using P = TValoresCampos;
// Builds one column/value pair for a line. The column name is plain ASCII, so Latin-1 is enough;
// the value goes in as a QString, which reads a literal as UTF-8 and so keeps accents such as the
// one in "Silva, João".
QPair<QString, QString> V(const char* C, const QString& T) { return {QString::fromLatin1(C), T}; }

// Saves; the message of the failure, empty when it passes (the pending lines are then dropped).
QString Salva(TfPEmXCx* M)
{
  try {
    // M->Salva reports a refusal by throwing Exception. Any other exception type is not caught
    // here and ends the test as a failure instead of being compared as a message.
    M->Salva();
  } catch (const Exception& e) {
    // Dropping the pending lines here lets one module go through many refused cases: a refused
    // line left behind would be sent again with the next save. A test that has to correct a
    // refused line must call M->Salva itself.
    M->Cancela();
    return e.Message();
  }
  return QString();
}

}  // namespace

TEST_P(Extrato, RegrasDaLinha)
{
  // One row of the table: Valores go over the fixture's default line and Prepara, which may be
  // null, changes the setting beforehand. Mensagem decides which check applies. When it is empty,
  // Confere must return Esperado; when it is set, no line may be stored and the last two members
  // stay unused.
  struct TCaso {
    const char* Nome;
    P Valores;
    std::function<void()> Prepara;
    QString Mensagem;  // empty: saved
    QString Confere;  // with a saved line: SQL of one value
    QVariant Esperado;
  };
  const QString zero = QStringLiteral("O valor do extrato não pode ser igual a zero.");
  // Both dates in the text are the same because the case closes the statement on the line's own
  // day. The text is fixed, so it holds while Dia() is 10 March 2025.
  const QString fechamento = QStringLiteral(
      "A data do extrato (\"10/03/2025\") deve ser posterior à data de "
      "fechamento do extrato (\"10/03/2025\").");
  // Returns a function instead of setting the date at once: the table is built before the loop,
  // and the closing date may change only when its own case runs. D is captured by value because
  // the argument is gone by then.
  const auto fecha = [](const QDate& D) { return [D]() { ParametrosPecuno()->DataFechamentoXCx = Serial(D); }; };
  // The first case adds three columns to check their signs in one query: 100 typed on a kind 1
  // line becomes -100 in each, giving -300. If one of them kept its plus sign, the sum would be
  // -100. The two closing date cases stand on either side of the boundary: the closing day itself
  // is refused and the day after it is accepted.
  const std::vector<TCaso> casos = {
      {"saque positivo fica negativo",
       {V("TIPO", "1"), V("VALOR", "100")},
       nullptr,
       {},
       "SELECT VALOR + VALOREMREAIS + VALORCONTABIL FROM FXCX",
       -300},
      {"depósito negativo mantém o sinal",
       {V("TIPO", "2"), V("VALOR", "-100")},
       nullptr,
       {},
       "SELECT VALOR FROM FXCX",
       -100},
      {"valor com vírgula e histórico com vírgula",
       {V("TIPO", "2"), V("VALOR", "1234,56"), V("HISTORICO", "Silva, João")},
       nullptr,
       {},
       "SELECT VALOR FROM FXCX WHERE HISTORICO = 'Silva, João'",
       1234.56},
      {"valor zero", {V("TIPO", "2"), V("VALOR", "0")}, nullptr, zero, {}, {}},
      {"data igual ao fechamento", {V("TIPO", "2"), V("VALOR", "5")}, fecha(Dia()), fechamento, {}, {}},
      {"dia seguinte ao fechamento",
       {V("TIPO", "2"), V("VALOR", "5")},
       fecha(Dia().addDays(-1)),
       {},
       "SELECT COUNT(*) FROM FXCX",
       1},
      {"contábil fora do domínio",
       {V("TIPO", "2"), V("VALOR", "5"), V("CONTABIL", "2")},
       nullptr,
       QStringLiteral("Valor \"2\" é inválido para o campo \"Contábil\"."),
       {},
       {}},
      {"contábil sem integração vira 0",
       {V("TIPO", "2"), V("VALOR", "5"), V("CONTABIL", "1")},
       nullptr,
       {},
       "SELECT CONTABIL FROM FXCX",
       0},
      {"tabela opcional exigida no saque",
       {V("TIPO", "1"), V("VALOR", "5")},
       []() {
         // This case and the next use the same two settings and differ in the kind of the line:
         // kind 1 is refused without the optional table, kind 2 is saved. Together they show that
         // the requirement depends on the kind.
         ParametrosPecuno()->UsarTabOp1 = true;
         ParametrosPecuno()->ObrigTabOp1Extrato = 3;
       },
       QStringLiteral("O(s) campo(s) obrigatório(s) \" Portador\" deve(m) ser preenchido(s)."),
       {},
       {}},
      {"tabela opcional dispensada no depósito",
       {V("TIPO", "2"), V("VALOR", "5")},
       []() {
         ParametrosPecuno()->UsarTabOp1 = true;
         ParametrosPecuno()->ObrigTabOp1Extrato = 3;
       },
       {},
       "SELECT COUNT(*) FROM FXCX",
       1},
      {"transferência para a mesma conta",
       {V("TIPO", "3"), V("VALOR", "5"), V("CODCOLCXATRANSF", "1"), V("CODCXATRANSF", "CX1")},
       nullptr,
       QStringLiteral("Não é possível fazer uma transferência para a mesma conta."),
       {},
       {}},
      {"custódia limpa sem custódia",
       {V("TIPO", "2"), V("VALOR", "5"), V("TIPOCUSTODIA", "0"), V("CODBANCOCUSTODIA", "001"),
        V("CODFILIALCUSTODIA", "1")},
       nullptr,
       {},
       "SELECT COUNT(*) FROM FXCX WHERE CODBANCOCUSTODIA IS NULL AND CODFILIALCUSTODIA IS NULL",
       1},
      {"conta inativa",
       {V("TIPO", "2"), V("VALOR", "5")},
       [this]() { ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET ATIVA = 0 WHERE CODCXA = 'CX1'"), {}); },
       QStringLiteral("A Conta Caixa selecionada está inativa."),
       {},
       {}},
      {"cheque gravado guarda o último número da conta",
       {V("TIPO", "7"), V("VALOR", "5")},
       nullptr,
       {},
       "SELECT ULTIMOCHEQUE FROM FCXA WHERE CODCXA = 'CX1'",
       1},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Declared inside the loop and before Prepara, so its lifetime covers the parameter changes of
    // exactly one case. ParametrosPecuno() is shared by the whole process, so a value set by one
    // case can reach the next.
    ParametrosFinanceirosGuard guarda;
    // The checks count whole tables (COUNT(*) equal to 1, Linhas() equal to 0), so a row from the
    // case before would break them.
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FXCX"), {});
    // The rows were deleted by SQL, which does not go through the module's balance handling, so
    // both balances are put back to zero with them. ATIVA returns to 1 because one case
    // deactivates CX1 and the case after it needs the account active. ULTIMOCHEQUE is not reset;
    // the single case of kind 7 is the one that reads it.
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET ATIVA = 1, SALDOINSTANTANEO = 0, SALDONAOCOMPENSADO = 0"), {});
    if (c.Prepara)
      c.Prepara();
    Linha(c.Valores);
    const QString erro = Salva(M.get());
    EXPECT_EQ(erro, c.Mensagem);
    // Comparing as double lets counts, flags and amounts share the Esperado column. The comparison
    // allows a few units in the last place, which covers 1234.56 coming back from the database.
    if (c.Mensagem.isEmpty())
      EXPECT_DOUBLE_EQ(Valor(c.Confere).toDouble(), c.Esperado.toDouble());
    else
      EXPECT_EQ(Linhas(), 0);
  }
}

// A stored line changed by the user keeps its sign; only new lines are signed by kind.
TEST_P(Extrato, AlteracaoNaoMudaSinal)
{
  // The row goes in by SQL because a new line of kind 1 entered through the module would be stored
  // as -40. With +40 in the table, signing the line again on a change would show as -40 at the
  // end.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FXCX (CODCOLIGADA, IDXCX, TIPO, CODCOLCXA, CODCXA, VALOR, DATA, "
                                  "CODFILIAL, NUMERODOCUMENTO, COMPENSADO, CONTABIL) VALUES (1, 900, 1, 1, 'CX1', 40, "
                                  ":1, 1, '9', 0, 0)"),
                   {Dia().startOfDay()});
  // The period has the same first and last day, which must include the row dated Dia(). The
  // assertion stops the test before Edit if the row was not loaded.
  M->AbreExtratoConta(1, QStringLiteral("CX1"), Dia(), Dia());
  ASSERT_FALSE(M->qExtrato->IsEmpty());
  M->qExtrato->Edit();
  M->qExtrato->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(QStringLiteral("Revisto"));
  M->qExtrato->Post();
  // Two checks are needed: the new HISTORICO proves that the save wrote the line, and the
  // unchanged 40 proves that writing it left the sign alone. The amount by itself would also pass
  // if nothing had been saved.
  EXPECT_EQ(Salva(M.get()), QString());
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT VALOR FROM FXCX WHERE IDXCX = 900")).toDouble(), 40.0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT HISTORICO FROM FXCX WHERE IDXCX = 900")).toString(),
            QStringLiteral("Revisto"));
}

TEST_P(Extrato, TransferenciaECPMF)
{
  // The automatic tax is switched on for CX1, the account a line gets when no CODCXA is given. It
  // is the origin of the transfer, so the tax line is expected there.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET CPMFAUTOMATICO = 1 WHERE CODCXA = 'CX1'"), {});
  // a transfer between national accounts: the deposit on CX2, linked both ways, and its CPMF
  Linha({V("TIPO", "3"), V("VALOR", "1000"), V("CODCOLCXATRANSF", "1"), V("CODCXATRANSF", "CX2"),
         V("NUMERODOCUMENTO", "123"), V("HISTORICO", "Para o banco")});
  ASSERT_EQ(Salva(M.get()), QString());
  // One typed line must produce three rows in one save: the withdrawal (kind 3), the deposit it
  // creates (kind 4) and the tax (kind 11). Each is asserted to exist before its fields are read.
  auto w = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FXCX WHERE TIPO = 3"), {});
  auto d = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FXCX WHERE TIPO = 4"), {});
  auto c = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FXCX WHERE TIPO = 11"), {});
  ASSERT_FALSE(w->IsEmpty());
  ASSERT_FALSE(d->IsEmpty());
  ASSERT_FALSE(c->IsEmpty());
  const auto F = [](TDataSet* D, const char* N) { return D->FieldByName(QString::fromLatin1(N)); };
  EXPECT_EQ(F(w.get(), "VALOR")->AsCurrency(), Currency(-1000));
  EXPECT_EQ(F(d.get(), "VALOR")->AsCurrency(), Currency(1000));
  EXPECT_EQ(F(d.get(), "CODCXA")->AsString(), QStringLiteral("CX2"));
  EXPECT_EQ(F(d.get(), "HISTORICO")->AsString(), QStringLiteral("Para o banco"));
  EXPECT_EQ(F(d.get(), "CONTABIL")->AsInteger(), 0);
  // The withdrawal carries the key of the deposit in IDXCXTRANSF and CODCOLXCXTRANSF. The way back
  // is checked further down through LocalizaTransferencia, not through a column.
  EXPECT_EQ(F(w.get(), "IDXCXTRANSF")->AsInteger(), F(d.get(), "IDXCX")->AsInteger());
  EXPECT_EQ(F(w.get(), "CODCOLXCXTRANSF")->AsInteger(), 1);
  int col = 0, id = 0;
  // Opening CX2 makes the deposit the current line of qExtrato, the starting point from which
  // LocalizaTransferencia must fill col and id with the withdrawal's key. It also leaves the
  // module showing stored lines, which is why the filter is changed before new ones are entered
  // below.
  M->AbreExtratoConta(1, QStringLiteral("CX2"), Dia(), Dia());
  M->XCx()->LocalizaTransferencia(M->qExtrato, col, id, true);
  EXPECT_EQ(id, F(w.get(), "IDXCX")->AsInteger());
  // The tax is 0.38 % of the amount: 1000 x 0.0038 = 3.80, negative because it leaves the account.
  // Its document number is formed from the withdrawal's, "123" giving "23A", and its HISTORICO
  // names the withdrawal's number.
  EXPECT_EQ(F(c.get(), "VALOR")->AsCurrency(), Currency(-3.8));
  EXPECT_EQ(F(c.get(), "NUMERODOCUMENTO")->AsString(), QStringLiteral("23A"));
  EXPECT_EQ(F(c.get(), "HISTORICO")->AsString(),
            QStringLiteral("CPMF referente ao extrato Ref. %1").arg(F(w.get(), "IDXCX")->AsInteger()));
  // The link runs both ways: IDCPMF on the withdrawal holds the tax line's number, while the tax
  // line refers back to the withdrawal in its text.
  EXPECT_EQ(F(w.get(), "IDCPMF")->AsInteger(), F(c.get(), "IDXCX")->AsInteger());
  EXPECT_EQ(ContasDivergentes(), 0);

  // a deposit, and a withdrawal whose tax rounds to 0.00, get no CPMF
  M->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
  Linha({V("TIPO", "2"), V("VALOR", "500")});
  // 1.00 x 0.0038 = 0.0038, which rounds to 0.00, so no tax line is due. The count below therefore
  // stays at 1, the row left by the transfer above.
  Linha({V("TIPO", "1"), V("VALOR", "1")});
  ASSERT_EQ(Salva(M.get()), QString());
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE TIPO = 11")).toInt(), 1);
}

TEST_P(Extrato, SaldosSeguemAsLinhas)
{
  // Amounts are given without a sign, as a user types them, and the kind supplies it on saving: a
  // "1" with 200 ends as -200.
  struct TInclusao {
    const char* Tipo;
    const char* Valor;
    bool Compensado;
    const char* Conta;
  };
  // Compensated lines add to one balance and the others to the second. For CX1 that is 300 - 20 =
  // 280 compensated and -200 + 50 = -150 pending. The line on CX2 shares the save and is covered
  // by ContasDivergentes.
  const TInclusao inclusoes[] = {{"2", "300", true, "CX1"},
                                 {"1", "200", false, "CX1"},
                                 {"2", "50", false, "CX1"},
                                 {"1", "20", true, "CX1"},
                                 {"2", "75.5", false, "CX2"}};
  for (const TInclusao& i : inclusoes) {
    P p{V("TIPO", QString::fromLatin1(i.Tipo)), V("VALOR", QString::fromLatin1(i.Valor)),
        V("CODCXA", QString::fromLatin1(i.Conta))};
    if (i.Compensado)
      p << V("COMPENSADO", "1");
    Linha(p);
    if (i.Compensado) {
      // Linha leaves the line it has just added as the current one, so Edit reopens that same line
      // to give it the compensation date that goes with COMPENSADO = 1.
      M->qExtrato->Edit();
      M->qExtrato->FieldByName(QStringLiteral("DATACOMPENSACAO"))->SetAsDateTime(Dia().startOfDay());
      M->qExtrato->Post();
    }
  }
  ASSERT_EQ(Salva(M.get()), QString());
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), true), Currency(280));
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), false), Currency(-150));
  EXPECT_EQ(ContasDivergentes(), 0);

  // state changes: the pending withdrawal compensated, the pending deposit cancelled, the
  // compensated withdrawal back to pending
  M->AbreExtratoConta(1, QStringLiteral("CX1"), Dia(), Dia());
  TDataSet* d = M->qExtrato;
  // Every line is edited and posted, including the 300 one that no branch changes. Posting it
  // untouched must not count its amount a second time.
  for (d->First(); !d->Eof(); d->Next()) {
    const Currency v = d->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    d->Edit();
    // Lines are recognised by their stored, signed amount. From 280 and -150: compensating -200
    // gives 80 and 50, cancelling the 50 gives 80 and 0, and returning -20 to pending gives 100
    // and -20. In COMPENSADO, 0 is pending, 1 compensated and 2 cancelled.
    if (v == Currency(-200)) {
      d->FieldByName(QStringLiteral("COMPENSADO"))->SetAsInteger(1);
      d->FieldByName(QStringLiteral("DATACOMPENSACAO"))->SetAsDateTime(Dia().startOfDay());
    } else if (v == Currency(50)) {
      d->FieldByName(QStringLiteral("COMPENSADO"))->SetAsInteger(2);
    } else if (v == Currency(-20)) {
      d->FieldByName(QStringLiteral("COMPENSADO"))->SetAsInteger(0);
      // A line that goes back to pending loses its compensation date together with the flag; the
      // two fields are changed as a pair, as in the opposite move above.
      d->FieldByName(QStringLiteral("DATACOMPENSACAO"))->Clear();
    }
    d->Post();
  }
  ASSERT_EQ(Salva(M.get()), QString());
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), true), Currency(100));
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), false), Currency(-20));
  EXPECT_EQ(ContasDivergentes(), 0);

  // a line refused after two good ones in the same save leaves lines and balances as they were
  const int antes = Linhas();
  M->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
  Linha({V("TIPO", "2"), V("VALOR", "10")});
  Linha({V("TIPO", "1"), V("VALOR", "10")});
  // The zero line comes last so that the two good ones are handled first and have to be undone.
  // Those two add up to zero (10 - 10), so a partial write would show in the number of lines, not
  // in the pending balance.
  Linha({V("TIPO", "2"), V("VALOR", "0")});
  EXPECT_EQ(Salva(M.get()), QStringLiteral("O valor do extrato não pode ser igual a zero."));
  EXPECT_EQ(Linhas(), antes);
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), true), Currency(100));
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), false), Currency(-20));
}

TEST_P(Extrato, LimiteInferior)
{
  const QString limite = QStringLiteral("O Limite Inferior deve ser menor ou igual ao valor do Saldo Instantâneo.");
  // The balance of 100 is written straight into the account, with no lines behind it, so the limit
  // check starts from a known figure: limit 0, balance 100.
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE FCXA SET USARLIMITEINFERIOR = 1, LIMITEINFERIOR = 0, SALDOINSTANTANEO = 100 "
                                  "WHERE CODCXA = 'CX1'"),
                   {});
  // Adds one compensated line to CX1, saves it and returns the message, empty when accepted.
  // Inside the lambda, Valor is the typed amount and hides the fixture's query method of the same
  // name.
  const auto compensada = [this](const char* Tipo, const char* Valor) {
    Linha({V("TIPO", QString::fromLatin1(Tipo)), V("VALOR", QString::fromLatin1(Valor)), V("COMPENSADO", "1")});
    M->qExtrato->Edit();
    M->qExtrato->FieldByName(QStringLiteral("DATACOMPENSACAO"))->SetAsDateTime(Dia().startOfDay());
    M->qExtrato->Post();
    return Salva(M.get());
  };
  // The two sides of the limit: 100 - 100.01 = -0.01 is refused and leaves the balance at 100,
  // while 100 - 100 = 0 equals the limit and passes.
  EXPECT_EQ(compensada("1", "100.01"), limite);
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), true), Currency(100));
  EXPECT_EQ(compensada("1", "100"), QString());
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), true), Currency(0));
  // an account already below its limit still takes deposits and pending lines
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET SALDOINSTANTANEO = -50 WHERE CODCXA = 'CX1'"), {});
  // From -50 the deposit leads to -40, still below the limit, and must pass because it raises the
  // balance. The pending withdrawal of 5 does not touch the compensated balance that the limit
  // looks at.
  EXPECT_EQ(compensada("2", "10"), QString());
  Linha({V("TIPO", "1"), V("VALOR", "5")});
  EXPECT_EQ(Salva(M.get()), QString());
  // A compensated withdrawal of 1 would take -40 to -41, so it is refused and -40 remains. Being
  // below the limit blocks the lines that lower the balance further.
  EXPECT_EQ(compensada("1", "1"), limite);
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), true), Currency(-40));
}

// Several compensated lines of one save meet the lower limit in their order: a withdrawal
// below it is refused even when a later line of the same save would cover it.
TEST_P(Extrato, LimiteInferiorNaOrdemDasLinhas)
{
  const QString limite = QStringLiteral("O Limite Inferior deve ser menor ou igual ao valor do Saldo Instantâneo.");
  struct TLinha {
    const char* Tipo;
    const char* Valor;
    bool Compensado;
  };
  // Instantaneo and Pendente are the balances of CX1 expected after the save. A refused case
  // expects the starting values of 100 and 0.
  struct TCaso {
    const char* Nome;
    std::vector<TLinha> Linhas;
    QString Mensagem;
    double Instantaneo, Pendente;
  };
  // All cases start from 100. The first falls to -50 on its first line and is refused, although
  // the deposit would bring it to 50; in the reverse order it goes 200, then 50, and passes. Two
  // withdrawals of 60 give 40, then -20, and the refusal undoes both. The pending 500 is left out
  // of the check, so 100 - 100 = 0 passes. The last runs 120, then 0, with 5 pending.
  const std::vector<TCaso> casos = {
      {"saque abaixo do limite antes do depósito", {{"1", "150", true}, {"2", "100", true}}, limite, 100, 0},
      {"depósito antes do saque", {{"2", "100", true}, {"1", "150", true}}, {}, 50, 0},
      {"o segundo saque passa do limite", {{"1", "60", true}, {"1", "60", true}}, limite, 100, 0},
      {"saque pendente não conta", {{"1", "500", false}, {"1", "100", true}}, {}, 0, -500},
      {"depósito e saque no limite", {{"2", "20", true}, {"1", "120", true}, {"2", "5", false}}, {}, 0, 5},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FXCX"), {});
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE FCXA SET USARLIMITEINFERIOR = 1, LIMITEINFERIOR = 0, SALDOINSTANTANEO = "
                                    "100, SALDONAOCOMPENSADO = 0 WHERE CODCXA = 'CX1'"),
                     {});
    // The table was emptied by SQL, so the dataset is reopened as well; otherwise it would still
    // hold the lines that the previous case saved.
    M->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
    for (const TLinha& l : c.Linhas) {
      P p{V("TIPO", QString::fromLatin1(l.Tipo)), V("VALOR", QString::fromLatin1(l.Valor))};
      if (l.Compensado)
        p << V("COMPENSADO", "1");
      Linha(p);
      if (l.Compensado) {
        M->qExtrato->Edit();
        M->qExtrato->FieldByName(QStringLiteral("DATACOMPENSACAO"))->SetAsDateTime(Dia().startOfDay());
        M->qExtrato->Post();
      }
    }
    // The lines are saved together, not one by one, since the order within a single save is what
    // is being tested. A refusal must leave none of them, including those that met the limit.
    EXPECT_EQ(Salva(M.get()), c.Mensagem);
    EXPECT_EQ(Linhas(), c.Mensagem.isEmpty() ? int(c.Linhas.size()) : 0);
    EXPECT_EQ(Saldo(QStringLiteral("CX1"), true), Currency(c.Instantaneo));
    EXPECT_EQ(Saldo(QStringLiteral("CX1"), false), Currency(c.Pendente));
  }
}

// New lines take their numbers when they are written, one after the other from the
// company's counter; a save that fails leaves the counter as it was, and the next one
// numbers the same lines again without a gap.
TEST_P(Extrato, NumeracaoNaGravacao)
{
  // Reads the company's counter for IDXCX straight from the database. With no counter row yet, MAX
  // gives null and ISNULL turns it into 0.
  const auto contador = [this] {
    return Valor(QStringLiteral("SELECT ISNULL(MAX(VALAUTOINC), 0) FROM GAUTOINC WHERE CODCOLIGADA = 1 AND "
                                "CODAUTOINC = 'IDXCX'"))
        .toInt();
  };
  Linha({V("TIPO", "2"), V("VALOR", "10")});
  ASSERT_EQ(Salva(M.get()), QString());
  // The counter holds the last number given, not the next one: after one save it equals the line's
  // own IDXCX. The numbers expected further down count on from here.
  const int inicio = contador();
  ASSERT_EQ(Valor(QStringLiteral("SELECT MAX(IDXCX) FROM FXCX")).toInt(), inicio);

  M->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
  const auto linha = [this](const char* Documento, const char* Valor) {
    Linha(
        {V("TIPO", "2"), V("VALOR", QString::fromLatin1(Valor)), V("NUMERODOCUMENTO", QString::fromLatin1(Documento))});
  };
  linha("A", "10");
  // The invalid line stands between two good ones, so A comes before the refusal and C after it.
  // Neither may use up a number.
  linha("B", "0");
  linha("C", "30");
  // Checked before the save as well: entering and posting lines in the dataset must not move the
  // counter.
  EXPECT_EQ(contador(), inicio);
  // Calls the module directly instead of the Salva helper, whose Cancela would drop the three
  // lines. They have to survive the failure so that B can be corrected and the same set saved
  // again.
  EXPECT_THROW(M->Salva(), Exception);
  EXPECT_EQ(contador(), inicio);
  EXPECT_EQ(Linhas(), 1);
  // the refused line corrected, the save again
  ASSERT_TRUE(M->qExtrato->Locate(QStringLiteral("NUMERODOCUMENTO"), QStringLiteral("B")));
  M->qExtrato->Edit();
  M->qExtrato->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Currency(20));
  M->qExtrato->Post();
  ASSERT_EQ(Salva(M.get()), QString());
  EXPECT_EQ(contador(), inicio + 3);
  // The numbers follow the order of entry: A, B and C take inicio + 1, + 2 and + 3. A number lost
  // in the failed attempt would shift all three.
  for (const auto& [documento, id] : {std::pair{"A", 1}, {"B", 2}, {"C", 3}})
    EXPECT_EQ(Valor(QStringLiteral("SELECT IDXCX FROM FXCX WHERE NUMERODOCUMENTO = :1"),
                    {QString::fromLatin1(documento)})
                  .toInt(),
              inicio + id)
        << documento;
  EXPECT_EQ(ContasDivergentes(), 0);
}

TEST_P(Extrato, Contabilidade)
{
  // Without this integration the module stores CONTABIL as 0, as the table in RegrasDaLinha shows,
  // and no accounting lines would be made.
  ParametrosPecuno()->IntegracaoQXRatium = true;
  for (const char* conta : {"1.1", "1.2", "3.1"})
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO) VALUES (1, :1, "
                                    ":2, :3)"),
                     {QString::fromLatin1(conta), QString::fromLatin1(conta), QString::fromLatin1(conta)});
  // Adds a default accounting entry for one cash account: which ledger account takes what
  // percentage of a line. Tipo is the side, 1 for debit and 2 for credit, as in FXCXCONT.
  const auto padrao = [this](int Id, const char* Cxa, int Tipo, const char* Conta, double Percentual) {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO FCXACONT (CODCOLIGADA, IDCXACONT, CODCOLCXA, CODCXA, TIPO, MUTUO, "
                                    "PERCENTUAL, CODCOLCONTA, CODCONTA) VALUES (1, :1, 1, :2, :3, 0, :4, 1, :5)"),
                     {Id, QString::fromLatin1(Cxa), Tipo, Percentual, QString::fromLatin1(Conta)});
  };
  padrao(1, "CX1", 2, "1.1", 100);
  padrao(2, "CX2", 1, "1.2", 100);
  // a transfer: the destination's account debited, the origin's credited
  Linha({V("TIPO", "3"), V("VALOR", "500"), V("CODCOLCXATRANSF", "1"), V("CODCXATRANSF", "CX2"), V("CONTABIL", "1")});
  ASSERT_EQ(Salva(M.get()), QString());
  const int id = Valor(QStringLiteral("SELECT IDXCX FROM FXCX WHERE TIPO = 3")).toInt();
  // The debit side comes from the default of CX2, the destination, and the credit side from the
  // default of CX1. The amounts are positive on both sides, although the withdrawal itself is
  // stored as -500.
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODCONTA FROM FXCXCONT WHERE IDXCX = :1 AND TIPO = 1"), {id}).toString(),
            QStringLiteral("1.2"));
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALOR FROM FXCXCONT WHERE IDXCX = :1 AND TIPO = 2"), {id}), Currency(500));
  EXPECT_EQ(TfPEmXCx::ContaLinhasContabeis(1, id, 2), 1);

  // a manual withdrawal with a CPMF default and an unbalanced set: refused, nothing written
  const int antes = Linhas();
  // Halving the credit default upsets the totals: the next transfer of 80 would be debited 80 on
  // 1.2 and credited 40 on 1.1.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXACONT SET PERCENTUAL = 50 WHERE IDCXACONT = 1"), {});
  Linha({V("TIPO", "3"), V("VALOR", "80"), V("CODCOLCXATRANSF", "1"), V("CODCXATRANSF", "CX2"), V("CONTABIL", "1")});
  const QString erro = Salva(M.get());
  EXPECT_EQ(erro, QStringLiteral("O extrato não foi gerado, pois a contabilização não foi efetuada.\rOs totais da "
                                 "contabilidade não estão conferindo."));
  // The flag outlives the Cancela done by the helper, so a caller can still tell an accounting
  // failure from any other refusal.
  EXPECT_TRUE(M->FalhaContabil());
  EXPECT_EQ(Linhas(), antes);
  // The two rows are the debit and the credit of the first transfer; the refused one adds none.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCXCONT")).toInt(), 2);
  EXPECT_EQ(ContasDivergentes(), 0);

  // a handler that changes nothing sees the failure once more, then the save ends
  int chamadas = 0;
  // The handler receives a value it could change but leaves it as it is. It must be called once
  // and the save must then fail, not retry for as long as the handler does nothing. It refers to a
  // local counter, so saves that may call it have to stay within this test.
  M->OnErroContabilizacao = [&chamadas](QVariant&) { ++chamadas; };
  Linha({V("TIPO", "3"), V("VALOR", "80"), V("CODCOLCXATRANSF", "1"), V("CODCXATRANSF", "CX2"), V("CONTABIL", "1")});
  EXPECT_FALSE(Salva(M.get()).isEmpty());
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(Linhas(), antes);
}

// Two stations moving one account at once: the second waits for the first's row lock and
// both amounts count.
TEST_P(Extrato, DuasEstacoesSomam)
{
  if (!IsPostgreSQL())
    GTEST_SKIP() << "concorrência entre conexões: PostgreSQL";
  // Each station needs a connection of its own, because the row lock is held by a transaction.
  // Station A takes it with its first change and keeps it until Commit.
  auto a = NewConnection(QStringLiteral("ESTACAOA"));
  a->StartTransaction();
  AtualizaSaldoCaixa(1, QStringLiteral("CX1"), 0, Currency(100), a.get());
  // Atomic because the main thread reads it while the other one may be writing it. The plain erro
  // string needs no such care, as it is read after the join.
  std::atomic<bool> gravou{false};
  QString erro;
  std::thread outra([&] {
    // The exception has to be caught inside the thread: one that leaves a std::thread function
    // ends the whole program. Its text is kept and compared after the join.
    try {
      auto b = NewConnection(QStringLiteral("ESTACAOB"));
      b->StartTransaction();
      AtualizaSaldoCaixa(1, QStringLiteral("CX1"), 0, Currency(50), b.get());
      AtualizaSaldoCaixa(1, QStringLiteral("CX1"), 1, Currency(7), b.get());
      b->Commit();
      gravou = true;
    } catch (const Exception& e) {
      erro = e.Message();
    }
  });
  // The pause gives station B time to reach the locked row. Had B not been made to wait, it would
  // have committed by now and gravou would be true.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FALSE(gravou.load());
  // A changes the row again under the lock it already holds, then commits, which releases B. The
  // commit must come before the join, or the two would wait for each other without end.
  AtualizaSaldoCaixa(1, QStringLiteral("CX1"), 1, Currency(3), a.get());
  a->Commit();
  outra.join();
  EXPECT_EQ(erro, QString());
  EXPECT_TRUE(gravou.load());
  // The third argument picks the balance: 0 pending, 1 compensated. Pending is 100 + 50 = 150 and
  // compensated is 3 + 7 = 10. An update working from a value read before the lock was released
  // would lose one of the amounts.
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), false), Currency(150));
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), true), Currency(10));
}

// Lines of a foreign-currency account: valued at the day's quotation, and a transfer's
// deposit converted into the destination's currency.
TEST_P(Extrato, MoedaEstrangeira)
{
  // Keeps the global quotation function and puts it back when the test ends, including when an
  // ASSERT leaves early. It must be declared before the replacement, since Antes copies the
  // function in place at that moment.
  struct TCotacao {
    decltype(LeCotacaoMoeda) Antes = LeCotacaoMoeda;
    ~TCotacao() { LeCotacaoMoeda = Antes; }
  } cotacao;
  // A fixed quotation makes the amounts below independent of any stored rates: 3.0 for US$ and 0.0
  // for any other symbol.
  LeCotacaoMoeda = [](const QString& Moeda, const QDate&, int) { return Moeda == u"US$" ? 3.0 : 0.0; };
  ParametrosPecuno()->UsarMultiplasMoedas = true;
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', "
                                  "'Dólar', 2)"),
                   {});
  Conta(QStringLiteral("CXU"), QStringLiteral("CODMOEDA = 'US$'"));
  Linha({V("TIPO", "2"), V("VALOR", "100"), V("CODCXA", "CXU")});
  // 1000.00 in reais is 333.33 dollars at 3.00
  Linha({V("TIPO", "3"), V("VALOR", "1000"), V("CODCOLCXATRANSF", "1"), V("CODCXATRANSF", "CXU")});
  ASSERT_EQ(Salva(M.get()), QString());
  auto d = OpenSQLQueryDB(
      Db, QStringLiteral("SELECT VALOR, VALOREMREAIS, VALORCONTABIL, COTACAOINCLUSAO FROM FXCX WHERE TIPO = 2"), {});
  ASSERT_FALSE(d->IsEmpty());
  // VALOR stays in the account's currency, 100 dollars, while the other two amounts are in reais:
  // 100 x 3.0 = 300. COTACAOINCLUSAO also reads 300 here, not the unit rate of 3.0.
  EXPECT_EQ(d->Fields(0)->AsCurrency(), Currency(100));
  EXPECT_EQ(d->Fields(1)->AsCurrency(), Currency(300));
  EXPECT_EQ(d->Fields(2)->AsCurrency(), Currency(300));
  EXPECT_DOUBLE_EQ(d->Fields(3)->AsFloat(), 300.0);
  // 1000 / 3 is rounded to 333.33 first and the value in reais is then worked out from the rounded
  // amount: 333.33 x 3 = 999.99. The missing cent is expected and is not forced back to 1000.
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALOR FROM FXCX WHERE TIPO = 4")), Currency(333.33));
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALOREMREAIS FROM FXCX WHERE TIPO = 4")), Currency(999.99));
  EXPECT_EQ(ContasDivergentes(), 0);
}

// A withdrawal from a foreign-currency account valued at the average rate of its balance:
// the account's credit line on the book value and the exchange variation on its side.
TEST_P(Extrato, VariacaoCambial)
{
  struct TCotacao {
    decltype(LeCotacaoMoeda) Antes = LeCotacaoMoeda;
    ~TCotacao() { LeCotacaoMoeda = Antes; }
  } cotacao;
  LeCotacaoMoeda = [](const QString& Moeda, const QDate&, int) { return Moeda == u"US$" ? 3.0 : 0.0; };
  ParametrosPecuno()->UsarMultiplasMoedas = true;
  ParametrosPecuno()->IntegracaoQXRatium = true;
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', "
                                  "'Dólar', 2)"),
                   {});
  // 100 dollars held at an average of 2.60
  Conta(QStringLiteral("CXU"), QStringLiteral("CODMOEDA = 'US$', SALDOINSTANTANEO = 100, SALDOINSTANTANEOREAIS = 260"));
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FCXACONT (CODCOLIGADA, IDCXACONT, CODCOLCXA, CODCXA, TIPO, MUTUO, "
                                  "PERCENTUAL, CODCOLCONTA, CODCONTA) VALUES (1, 1, 1, 'CXU', 2, 0, 100, 1, '1.1')"),
                   {});
  // Gives the variation one ledger account for each side, 4.1 for TIPO 1 and 3.1 for TIPO 2.
  // Different codes let the final check tell which side was used.
  for (int tipo : {1, 2})
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO FPARCONT (CODCOLIGADA, VALOR, TIPO, CODCOLCONTA, CODCONTA) VALUES (1, "
                                    "14, :1, 1, :2)"),
                     {tipo, tipo == 1 ? QStringLiteral("4.1") : QStringLiteral("3.1")});
  Linha({V("TIPO", "1"), V("VALOR", "10"), V("CODCXA", "CXU"), V("CONTABIL", "1")});
  TDataSet* x = M->qExtrato;
  x->Edit();
  // The two steps are called directly, in this order and on an open edit, so their results can be
  // read from the line before anything is saved.
  M->XCx()->NormalizaXCx(x);
  M->XCx()->PreparaInclusaoXCx(x);
  x->Post();
  // The 10 dollars leave at both rates: 10 x 3.0 = 30 at the day's quotation and 10 x 2.60 = 26 on
  // the books. The difference of 4 is the exchange variation.
  EXPECT_EQ(x->FieldByName(QStringLiteral("VALOREMREAIS"))->AsCurrency(), Currency(-30));
  EXPECT_EQ(x->FieldByName(QStringLiteral("VALORCONTABIL"))->AsCurrency(), Currency(-26));
  EXPECT_EQ(M->XCx()->VariacaoCambial, Currency(4));
  // Opens an empty dataset with the table's structure. With cached updates the generated rows stay
  // in memory, so they can be inspected without reaching the table.
  const auto linhas = [this](const char* Tabela) {
    auto q =
        CreateSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(QString::fromLatin1(Tabela)), {}, true);
    q->SetCachedUpdates(true);
    q->Open();
    return q;
  };
  auto deb = linhas("FXCXCONT"), cred = linhas("FXCXCONT"), ratDeb = linhas("FXCXRAT"), ratCred = linhas("FXCXRAT");
  // Mind the order of the datasets: the debit lines come before the credit lines, but for the
  // apportionment the credit set is passed before the debit one. All have the same type, so the
  // compiler would not notice a swap.
  M->XCx()->GeraContabilidadeXCx(x, deb.get(), M->XCx()->VariacaoCambial, nullptr, ratCred.get(), ratDeb.get(),
                                 cred.get());
  EXPECT_TRUE(deb->IsEmpty());
  QStringList credito;
  for (cred->First(); !cred->Eof(); cred->Next())
    credito << cred->FieldByName(QStringLiteral("CODCONTA"))->AsString() + u'=' +
                   cred->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToString();
  // 26 and 4 together make the 30 reais of the line. The debit set stays empty because CXU has a
  // default on the credit side alone and the variation also falls on the credit side.
  EXPECT_EQ(credito, (QStringList{QStringLiteral("1.1=26"), QStringLiteral("3.1=4")}));
  // The line was posted in the dataset but not saved, and it is dropped here.
  M->Cancela();
}

// Deleting lines: only a cancelled line goes, with its accounting lines and complement; a
// refusal among them writes nothing.
TEST_P(Extrato, ExclusaoApenasDeCancelados)
{
  // The column must exist before the filter opens the datasets, otherwise qExtratoCompl would have
  // no such field.
  CampoComplementarExtrato(QStringLiteral("OBSXCX"));
  M->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
  Linha({V("TIPO", "2"), V("VALOR", "50"), V("HISTORICO", "pendente")});
  Linha({V("TIPO", "2"), V("VALOR", "70"), V("HISTORICO", "cancelado")});
  // The complement row belongs to the current statement line, which is the one just added,
  // "cancelado". It has to be appended before another line is entered.
  M->qExtratoCompl->Append();
  M->qExtratoCompl->FieldByName(QStringLiteral("OBSXCX"))->SetAsString(QStringLiteral("nota"));
  M->qExtratoCompl->Post();
  ASSERT_EQ(Salva(M.get()), QString());
  const int pendente = Valor(QStringLiteral("SELECT IDXCX FROM FXCX WHERE HISTORICO = 'pendente'")).toInt();
  const int cancelado = Valor(QStringLiteral("SELECT IDXCX FROM FXCX WHERE HISTORICO = 'cancelado'")).toInt();
  EXPECT_EQ(Valor(QStringLiteral("SELECT OBSXCX FROM FXCXCOMPL WHERE IDXCX = :1"), {cancelado}).toString(),
            QStringLiteral("nota"));
  TFiltroExtrato anterior;
  M->AbreExtrato(1, cancelado, anterior);
  // Cancelling goes through the module, not through SQL, so the line's state and the account's
  // balances change together.
  M->CancelaExtrato(M->qExtrato, QString(), Dia(), true, -1, QString(), false, Dia());
  // accounting lines the line kept
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FXCXCONT (CODCOLIGADA, IDXCXCONT, IDXCX, TIPO, CODCOLCONTA, CODCONTA, "
                                  "VALOR, CODFILIAL) VALUES (1, 900, :1, 1, 1, '1.1', 70, 1)"),
                   {cancelado});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FXCXRAT (CODCOLIGADA, IDXCXCONT, IDXCX, TIPO, CODCOLCONTA, CODCONTA, "
                                  "CODCOLCONTAGER, CODCONTAGER, VALOR) VALUES (1, 900, :1, 1, 1, '1.1', 1, 'G1', 70)"),
                   {cancelado});
  // Read after the cancellation, which has already taken the 70 out. Deleting the line later must
  // leave both balances exactly here.
  const Currency instantaneo = Saldo(QStringLiteral("CX1"), true), pendentes = Saldo(QStringLiteral("CX1"), false);
  // Reloads the company's lines, deletes the given ones in the dataset and saves once. The
  // deletions reach the database in that save, so a refusal can still stop all of them.
  const auto exclui = [this](const std::vector<int>& Ids) {
    M->SetFiltroExtrato({QStringLiteral("CODCOLIGADA = 1"), {}});
    for (int id : Ids) {
      EXPECT_TRUE(M->qExtrato->Locate(QStringLiteral("IDXCX"), id));
      M->qExtrato->Delete();
    }
    return Salva(M.get());
  };
  // The cancelled line is deleted first and the pending one second, so the refusal comes after a
  // deletion that was allowed. That one must be undone along with its accounting line and
  // complement.
  EXPECT_EQ(exclui({cancelado, pendente}),
            QStringLiteral("Extrato ref. \"%1\" não foi excluído. Apenas extratos cancelados podem ser excluídos.")
                .arg(pendente));
  EXPECT_EQ(Linhas(), 2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCXCONT")).toInt(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCXCOMPL")).toInt(), 1);

  EXPECT_EQ(exclui({cancelado}), QString());
  EXPECT_EQ(Valor(QStringLiteral("SELECT IDXCX FROM FXCX")).toInt(), pendente);
  // These three tables hold rows that depend on the line, and each had one before. None may be
  // left pointing at a line that no longer exists.
  for (const char* tabela : {"FXCXCONT", "FXCXRAT", "FXCXCOMPL"})
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt(), 0) << tabela;
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), true), instantaneo);
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), false), pendentes);
  EXPECT_EQ(ContasDivergentes(), 0);
}

// Complement rows travel with their lines: the default of a new line, the typed complement of a
// transfer on both legs, and none written by a refused save.
TEST_P(Extrato, ComplementoNaGravacao)
{
  CampoComplementarExtrato(QStringLiteral("OBSXCX"), QStringLiteral("padrão"));
  M->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
  // Returns the stored complement of the line that meets the condition. The condition is pasted
  // into the SQL text, so it is meant for the fixed strings of this test; it may refer to the line
  // as X and the complement as C.
  const auto obs = [this](const char* Condicao) {
    return Valor(QStringLiteral("SELECT C.OBSXCX FROM FXCXCOMPL C, FXCX X WHERE X.CODCOLIGADA = C.CODCOLIGADA AND "
                                "X.IDXCX = C.IDXCX AND %1")
                     .arg(QLatin1String(Condicao)))
        .toString();
  };
  const auto complemento = [this](const QString& Texto) {
    M->qExtratoCompl->Append();
    M->qExtratoCompl->FieldByName(QStringLiteral("OBSXCX"))->SetAsString(Texto);
    M->qExtratoCompl->Post();
  };
  // This line gets no complement of its own, yet a row with the column's default must be written
  // for it.
  Linha({V("TIPO", "2"), V("VALOR", "10")});
  Linha({V("TIPO", "3"), V("VALOR", "40"), V("CODCOLCXATRANSF", "1"), V("CODCXATRANSF", "CX2")});
  complemento(QStringLiteral("Silva, João"));
  ASSERT_EQ(Salva(M.get()), QString());
  EXPECT_EQ(obs("X.TIPO = 2"), QStringLiteral("padrão"));
  EXPECT_EQ(obs("X.TIPO = 3"), QStringLiteral("Silva, João"));
  EXPECT_EQ(obs("X.TIPO = 4 AND X.CODCXA = 'CX2'"), QStringLiteral("Silva, João"));
  // Two typed lines give three complement rows, since the deposit that the transfer creates has
  // its own.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCXCOMPL")).toInt(), 3);

  // a change of a saved line's complement is written
  M->SetFiltroExtrato({QStringLiteral("CODCOLIGADA = 1 AND TIPO = 2"), {}});
  // Places qExtratoCompl on the row of the current statement line. Without it, Edit could open the
  // complement of another line.
  ASSERT_TRUE(M->LocalizaComplemento(M->qExtrato));
  M->qExtratoCompl->Edit();
  M->qExtratoCompl->FieldByName(QStringLiteral("OBSXCX"))->SetAsString(QStringLiteral("revisto"));
  M->qExtratoCompl->Post();
  ASSERT_EQ(Salva(M.get()), QString());
  EXPECT_EQ(obs("X.TIPO = 2"), QStringLiteral("revisto"));

  // a refused line leaves no complement behind
  M->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
  Linha({V("TIPO", "2"), V("VALOR", "0")});
  complemento(QStringLiteral("recusado"));
  EXPECT_EQ(Salva(M.get()), QStringLiteral("O valor do extrato não pode ser igual a zero."));
  // Both counts are those from before the refused save, so neither the zero line nor the
  // complement typed for it was stored.
  EXPECT_EQ(Linhas(), 3);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCXCOMPL")).toInt(), 3);
}

// The module reopened for one line after another behaves as one just made: the read-only
// state of a compensated line shown before does not stay on the fields, and a complement
// column added between two lines is there for the second.
TEST_P(Extrato, ReaberturaComoModuloNovo)
{
  Linha({V("TIPO", "2"), V("VALOR", "10"), V("COMPENSADO", "1"),
         V("DATACOMPENSACAO", Dia().toString(QStringLiteral("dd/MM/yyyy")))});
  ASSERT_EQ(Salva(M.get()), QString());
  const int id = Valor(QStringLiteral("SELECT IDXCX FROM FXCX")).toInt();
  // Lists the names of the read-only fields in the order of the dataset, so two modules can be
  // compared as plain lists.
  const auto somenteLeitura = [](TDataSet* D) {
    QStringList campos;
    for (int i = 0; i < D->FieldCount(); ++i)
      if (D->Fields(i)->ReadOnly)
        campos << D->Fields(i)->FieldName;
    return campos;
  };
  TFiltroExtrato anterior;
  M->AbreExtrato(1, id, anterior);
  ASSERT_FALSE(M->qExtrato->IsEmpty());
  EXPECT_TRUE(M->qExtrato->FieldByName(QStringLiteral("VALOR"))->ReadOnly);
  // Opens the module with no line, ready for a new one. The read-only state set for the
  // compensated line has to be lifted by this call.
  M->AbreExtrato(0, 0, anterior);
  QStringList novo;
  {
    // A second module, used only as the reference for a fresh state. The block destroys it before
    // the test goes on with M.
    TfPEmXCx outro;
    outro.SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
    novo = somenteLeitura(outro.qExtrato);
  }
  EXPECT_EQ(somenteLeitura(M->qExtrato), novo);

  // The column is added while M is already open, so its complement dataset still has the old
  // structure. A line is then written through IncluiExtrato, which receives each value explicitly,
  // before M is opened again.
  CampoComplementarExtrato(QStringLiteral("OBSNOVA"));
  M->IncluiExtrato(0, {V("CODCOLCXA", "1"), V("CODCXA", "CX1"), V("TIPO", "2"), V("VALOR", "5"), V("CODFILIAL", "1"),
                       V("NUMERODOCUMENTO", "2"), V("DATA", Dia().toString(QStringLiteral("dd/MM/yyyy")))});
  M->AbreExtrato(0, 0, anterior);
  // Asserted first because the writes below need the field; without it the test stops here with a
  // clear cause.
  ASSERT_NE(M->qExtratoCompl->FindField(QStringLiteral("OBSNOVA")), nullptr);
  Linha({V("TIPO", "2"), V("VALOR", "7")});
  M->qExtratoCompl->Append();
  M->qExtratoCompl->FieldByName(QStringLiteral("OBSNOVA"))->SetAsString(QStringLiteral("depois"));
  M->qExtratoCompl->Post();
  ASSERT_EQ(Salva(M.get()), QString());
  EXPECT_EQ(Valor(QStringLiteral("SELECT C.OBSNOVA FROM FXCXCOMPL C, FXCX X WHERE X.CODCOLIGADA = C.CODCOLIGADA AND "
                                 "X.IDXCX = C.IDXCX AND X.VALOR = 7"))
                .toString(),
            QStringLiteral("depois"));
  EXPECT_EQ(Linhas(), 3);
  EXPECT_EQ(ContasDivergentes(), 0);
}

// A user restricted to the lines of one account saves on it and nowhere else.
TEST_P(Extrato, RestricaoDoUsuario)
{
  // The filter has to be tied to the user under whom the module saves, or it would restrict
  // nobody. An empty application user falls back to the one held by PlenorbQX.
  QString usuario = QXSApplication()->GetCodUsuario();
  if (usuario.isEmpty())
    usuario = PlenorbQX()->CodUsuario;
  // The restriction takes three rows that share the filter number 50: the filter itself on FXCX,
  // its condition CODCXA = 'CX1', and the link to the user.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, "
                                  "CONVERTIDO) VALUES (1, 50, 'F', 'FXCX', 'Restricao', '<restricao>', 'W32')"),
                   {});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
                                  "OPERADORLOGICO) VALUES (1, 50, 1, 1, 'CODCXA', '=', 'CX1', 'E')"),
                   {});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, "
                                  ":1, 'FXCX', 50)"),
                   {usuario});
  // This line is allowed and is entered together with one that is not. The single refused line
  // must stop the whole save, so no line is stored and the pending balance of CX1 stays at zero.
  Linha({V("TIPO", "2"), V("VALOR", "10")});
  Linha({V("TIPO", "2"), V("VALOR", "20"), V("CODCXA", "CX2")});
  EXPECT_EQ(Salva(M.get()), QStringLiteral("Essas informações não podem ser salvas!\r\rSuas permissões (filtro por "
                                           "usuário) restringem o acesso a esses dados.\rOs possíveis campos que estão "
                                           "bloqueando esta operação são:\r\rCODCXA"));
  EXPECT_EQ(Linhas(), 0);
  EXPECT_EQ(Saldo(QStringLiteral("CX1"), false), Currency());
  // The allowed line again, now alone. That it passes shows the refusal came from the line on CX2.
  Linha({V("TIPO", "2"), V("VALOR", "10")});
  EXPECT_EQ(Salva(M.get()), QString());
  EXPECT_EQ(Linhas(), 1);
  EXPECT_EQ(ContasDivergentes(), 0);
}

// Ledger account and accounting event of the statement's accounting tests.
class ExtratoContabil : public Extrato {
protected:
  void ContaContabil(const char* Conta)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO) VALUES (1, :1, "
                                    ":2, :3)"),
                     {QString::fromLatin1(Conta), QString::fromLatin1(Conta), QString::fromLatin1(Conta)});
  }
  // An event debiting one account and crediting 1.1, each at 100 % of the line's value.
  void EventoContabil(int Codigo, const char* Debito)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, USAPERCENTUAL, "
                                    "PERMITEVALORZERO, INATIVO) VALUES (1, :1, 'Evento', 1, 0, 0)"),
                     {Codigo});
    int n = 0;
    // Two items, numbered 1 and 2 by n: the debit on the given account and the credit on 1.1.
    // Equal percentages keep the event balanced. The type is passed twice, because :5
    // (ORIGEMDEFAULT) takes the same value as :3.
    for (const auto& [tipo, conta] : {std::pair{1, Debito}, std::pair{2, "1.1"}})
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, TIPOLANCAMENTO, "
                                      "ORIGEMCONTA, CODCOLCONTA, CODCONTA, DEFAULTCONTA, ORIGEMDEFAULT, INCIDENCIA, "
                                      "PERCENTUAL, VALORINCIDENCIA) VALUES (1, :1, :2, :3, 2, 1, :4, 0, :5, 'M', 100, "
                                      "0)"),
                       {Codigo, ++n, tipo, QString::fromLatin1(conta), tipo});
  }
};

// Lines from accounting events: the line's own event, and the event its optional table gives.
TEST_P(ExtratoContabil, ContabilidadePorEvento)
{
  ParametrosFinanceirosGuard guarda;
  ParametrosPecuno()->IntegracaoQXRatium = true;
  ParametrosPecuno()->UsarEventoContab = true;
  for (const char* conta : {"1.1", "3.1", "3.2"})
    ContaContabil(conta);
  // The two events differ in their debit account, so the account found in the accounting lines
  // tells which event was applied.
  EventoContabil(5, "3.1");
  EventoContabil(6, "3.2");
  // Gives each accounting line of a statement kind as "side account amount". Sorting by side puts
  // the debit first and makes the list comparable.
  const auto linhas = [this](int Tipo) {
    QStringList r;
    auto q =
        OpenSQLQueryDB(Db,
                       QStringLiteral("SELECT C.TIPO, C.CODCONTA, C.VALOR FROM FXCXCONT C, FXCX X WHERE "
                                      "X.CODCOLIGADA = C.CODCOLIGADA AND X.IDXCX = C.IDXCX AND X.TIPO = :1 ORDER BY "
                                      "C.TIPO"),
                       {Tipo});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1 %2 %3")
               .arg(q->Fields(0)->AsInteger())
               .arg(q->Fields(1)->AsString(), q->Fields(2)->AsCurrency().ToString());
    return r;
  };
  Linha({V("TIPO", "1"), V("VALOR", "100"), V("CONTABIL", "1"), V("CODEVENTO", "5")});
  ASSERT_EQ(Salva(M.get()), QString());
  // The line is stored as -100, but both accounting amounts are positive; the side carries the
  // direction.
  EXPECT_EQ(linhas(1), (QStringList{QStringLiteral("1 3.1 100"), QStringLiteral("2 1.1 100")}));

  // no event on the line: optional table 1's record gives it
  ParametrosPecuno()->UsarTabOp1 = true;
  ParametrosPecuno()->TblOpDefaultEvc = 1;
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, DESCRICAO, CODEVENTOXCX, PERMITELANC, "
                                  "ATIVO) VALUES (1, 'P1', 'Portador', 6, 1, 1)"),
                   {});
  // No CODEVENTO is given. Record P1 carries event 6, which must be stored on the line as well as
  // used for its accounting.
  Linha({V("TIPO", "2"), V("VALOR", "30"), V("CONTABIL", "1"), V("CODTB1PCN", "P1")});
  ASSERT_EQ(Salva(M.get()), QString());
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODEVENTO FROM FXCX WHERE TIPO = 2")).toInt(), 6);
  EXPECT_EQ(linhas(2), (QStringList{QStringLiteral("1 3.2 30"), QStringLiteral("2 1.1 30")}));
  EXPECT_EQ(ContasDivergentes(), 0);
}

// The journal of a Portuguese installation: each accounted line takes the journal of its event
// and the journal's next sequence; an event without a journal refuses the line, nothing written.
TEST_P(ExtratoContabil, DiarioDoExtrato)
{
  ParametrosFinanceirosGuard guarda;
  QTemporaryDir raiz;
  const QByteArray raizAnterior = qgetenv("QX_ROOT");
  qputenv("QX_ROOT", raiz.path().toLocal8Bit());
  // Restores the country and the environment however the test ends. It is declared after raiz and
  // so destroyed before it, which means QX_ROOT stops pointing at the temporary directory before
  // that directory is removed.
  struct TPais {
    QByteArray Raiz;
    ~TPais()
    {
      PlenorbQX()->SetPais(QString());
      // qgetenv gives an empty value for a variable that was not set, so an empty one is removed
      // instead of being set to an empty string.
      if (Raiz.isEmpty())
        qunsetenv("QX_ROOT");
      else
        qputenv("QX_ROOT", Raiz);
    }
  } pais{raizAnterior};
  // GPARAMS may have no row, in which case the UPDATE below would change nothing. The insert makes
  // sure there is one.
  if (Valor(QStringLiteral("SELECT COUNT(*) FROM GPARAMS")).toInt() == 0)
    ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GPARAMS (PAIS) VALUES ('PTG')"), {});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GPARAMS SET PAIS = 'PTG'"), {});
  PlenorbQX()->SetPais(QStringLiteral("PTG"));
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO CPDIARIOPTG (CODCOLIGADA, CODDIARIO, ATIVO) VALUES (1, 'D1', 1)"),
                   {});
  // The numbering period has to cover the line's date, hence the whole of 2025, and its prefix X
  // is the start of the sequences expected below.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO CPNUMERACAODIARIOPTG (CODCOLIGADA, CODDIARIO, IDNUMERACAO, CODFILIAL, "
                                  "DATAINICIAL, DATAFINAL, RADICAL) VALUES (1, 'D1', 1, 1, :1, :2, 'X')"),
                   {QDate(2025, 1, 1).startOfDay(), QDate(2025, 12, 31).startOfDay()});
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO CPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 108, 6)"), {});
  ParametrosPecuno()->IntegracaoQXRatium = true;
  ParametrosPecuno()->UsarEventoContab = true;
  for (const char* conta : {"1.1", "3.1"})
    ContaContabil(conta);
  EventoContabil(5, "3.1");
  // Event 7 has the same accounts as event 5 but gets no journal row, so the missing journal is
  // the one thing that can make it fail.
  EventoContabil(7, "3.1");
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO TPEVENTCONTDIARIODEFAULT (CODCOLIGADA, CODEVENTO, ORIGDEFDIARIO, "
                                  "CODDIARIO) VALUES (1, 5, 1, 'D1')"),
                   {});
  // A saved case has an empty message and its expected sequence; a refused one has a message and a
  // null sequence. The second saved line must continue the numbering of the first.
  const struct {
    const char* Evento;
    QString Mensagem;
    const char* Sequencia;
  } casos[] = {
      {"5", {}, "X000001"},
      {"5", {}, "X000002"},
      {"7", QStringLiteral("Diário não especificado no evento contábil!"), nullptr},
  };
  int gravadas = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Sequencia ? c.Sequencia : c.Evento);
    Linha({V("TIPO", "2"), V("VALOR", "30"), V("CONTABIL", "1"), V("CODEVENTO", QString::fromLatin1(c.Evento)),
           V("NUMERODOCUMENTO", QString::number(gravadas + 10))});
    EXPECT_EQ(Salva(M.get()), c.Mensagem);
    if (c.Sequencia) {
      // The document number was gravadas + 10 when the line was entered. After this increment the
      // same number is gravadas + 9: the first line is entered as 10 and read back as 1 + 9.
      ++gravadas;
      EXPECT_EQ(Valor(QStringLiteral("SELECT CODDIARIO FROM FXCX WHERE NUMERODOCUMENTO = :1"),
                      {QString::number(gravadas + 9)})
                    .toString(),
                QStringLiteral("D1"));
      EXPECT_EQ(Valor(QStringLiteral("SELECT SEQDIARIO FROM FXCX WHERE NUMERODOCUMENTO = :1"),
                      {QString::number(gravadas + 9)})
                    .toString(),
                QString::fromLatin1(c.Sequencia));
    }
    EXPECT_EQ(Linhas(), gravadas);
    // Each saved line has one debit and one credit. After the refused case the total stays at 4.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCXCONT")).toInt(), 2 * gravadas);
  }
  EXPECT_EQ(ContasDivergentes(), 0);
}

// The accounting flag, date and number of a settlement's line by the entry's accounting type.
TEST_P(Extrato, ContabilDaBaixa)
{
  ParametrosFinanceirosGuard guarda;
  ParametrosPecuno()->IntegracaoQXRatium = true;
  // Both values count: kind 7 is accounted in modes 1 and 2 but not in 0 or 3, and kind 5 is not
  // accounted even in mode 1.
  const struct {
    int Tipo, Modo, Contabil;
    bool Datado;
  } casos[] = {{7, 1, 1, true}, {7, 2, 1, true}, {7, 0, 0, false}, {7, 3, 0, false}, {5, 1, 0, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("tipo %1 modo %2").arg(c.Tipo).arg(c.Modo).toStdString());
    // The line asks for accounting with CONTABIL = 1, so where 0 is expected it must have been
    // cleared by DefineContabilBaixa.
    Linha({V("TIPO", QString::number(c.Tipo)), V("VALOR", "5"), V("CONTABIL", "1"), V("NUMERODOCUMENTO", "77")});
    TDataSet* x = M->qExtrato;
    M->XCx()->DefineContabilBaixa(x, c.Modo);
    x->Post();
    EXPECT_EQ(x->FieldByName(QStringLiteral("CONTABIL"))->AsInteger(), c.Contabil);
    EXPECT_EQ(x->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
    // An accounted line takes its own date and its document number, 77, for the accounting; the
    // others must have both fields empty, read here as a null date and an empty string.
    EXPECT_EQ(x->FieldByName(QStringLiteral("DATACONTABILIZ"))->AsDateTime().date(), c.Datado ? Dia() : QDate());
    EXPECT_EQ(x->FieldByName(QStringLiteral("NUMCONTABIL"))->AsString(), c.Datado ? QStringLiteral("77") : QString());
    // The line is examined in the dataset and then dropped, so each case starts without the
    // previous one.
    M->Cancela();
  }
}

QX_INSTANTIATE_DB_TEST(Extrato);
// A TEST_P body runs for the suites that are instantiated. The derived fixture forms a suite of
// its own, so it needs this second line and does not repeat the tests of Extrato.
QX_INSTANTIATE_DB_TEST(ExtratoContabil);
