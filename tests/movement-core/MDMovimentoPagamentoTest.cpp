/*
 * Exercises the payment side of a movement: payment rows made from items or from a payment
 * condition, the list of fields that affect entries, and the customer and budget warnings. A test
 * inserts its type and movement rows first and then opens the movement, because opening reads
 * them; after that it calls the service through S() and compares the datasets or the answers.
 * Calculations and dialogs of other modules are stood in for by lambdas that record what they are
 * asked. Those lambdas are installed globally, so a guard object removes them when the test ends.
 */
#include "MDServicosOutrosModulos.h"
#include "MovimentoSatelitesFixture.h"
#include "PEuConsisteCliFor.h"
#include "UiScript.h"
#include "core/Exception.h"

namespace {

// Puts back the services a test installs.
struct ServicosInstalados {
  // The installed lambdas capture locals of the test by reference and must not outlive it. A
  // destructor also runs when an ASSERT leaves the test early.
  ~ServicosInstalados()
  {
    InstalaCalculoParcelas(nullptr);
    InstalaLiberaBloqueioCliente(nullptr);
  }
};

class MovimentoPagamentoDb : public MovimentoSatelitesDb {
protected:
  // Rows come back in dataset order with the time of day dropped. The walk leaves the cursor at
  // the end, so callers must position it again before they use the current row.
  QList<QVariantList> Pagamentos()
  {
    QList<QVariantList> r;
    TDataSet* p = D(mcTPagamento);
    for (p->First(); !p->Eof(); p->Next())
      r << QVariantList{p->FieldByName(QStringLiteral("IDFORMAPAGTO"))->AsInteger(),
                        p->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date(),
                        p->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToDouble()};
    return r;
  }
};

TEST_P(MovimentoPagamentoDb, OnePaymentPerItemAtItsDeliveryDate)
{
  TipoComDireitos(QStringLiteral("2.1.01"), {});
  InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  // Quantity 2 at 150 gives the 300 expected on 1 July, and quantity 1 at 80.5 gives the 80.5 on 1
  // August.
  InsereItem(10, 1, 7, 2, 150, {{"DATAENTREGA", QDateTime(QDate(2024, 7, 1), QTime(0, 0))}});
  InsereItem(10, 2, 7, 1, 80.5, {{"DATAENTREGA", QDateTime(QDate(2024, 8, 1), QTime(0, 0))}});
  AbreMovimento(10);
  // A payment entered beforehand must survive, as the generator adds rows and does not replace
  // them. AppendRecord fills fields by position: form, due date, value.
  D(mcTPagamento)->AppendRecord({3, QDateTime(QDate(2024, 6, 10), QTime(0, 0)), 10.0});
  Modulo->TItmMov()->Last();
  S()->GeraPagamentosPorEntrega(5);
  EXPECT_EQ(Pagamentos(), (QList<QVariantList>{{3, QDate(2024, 6, 10), 10.0},
                                               {5, QDate(2024, 7, 1), 300.0},
                                               {5, QDate(2024, 8, 1), 80.5}}));
  // the current item stays where it was
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 2);
}

TEST_P(MovimentoPagamentoDb, ConditionInstalmentsFromTheTypesBaseDate)
{
  const ServicosInstalados servicos;
  QList<TCondicaoPagamentoMov> pedidos;
  // Both dates are counted from the base date received, so a wrong base shows up in the payment
  // rows as well as in the recorded request.
  InstalaCalculoParcelas([&](const TCondicaoPagamentoMov& C) {
    pedidos << C;
    return QList<TParcelaMov>{{C.DataBase.addDays(30), Currency(400)}, {C.DataBase.addDays(60), Currency(600)}};
  });
  const QDateTime emissao(QDate(2024, 6, 10), QTime(0, 0));
  // The time of day checks that only the date reaches the calculation.
  const QDateTime extra1(QDate(2024, 6, 15), QTime(14, 30));
  const struct {
    const char* CodTmv;
    const char* Letra;
    bool ComExtra1;
    QDate Base;
    int PagRec;
  } casos[] = {
      {"2.1.01", "D", true, QDate(2024, 6, 15), 1},  {"2.1.02", "D", false, QDate(2024, 6, 10), 1},
      {"2.1.03", "G", false, QDate(2024, 6, 20), 1}, {"2.1.04", "S", false, QDate(2024, 6, 21), 1},
      {"2.1.05", "X", false, QDate(2024, 6, 22), 1}, {"2.1.06", "E", false, QDate(2024, 6, 10), 1},
      {"1.1.07", "Z", true, QDate(2024, 6, 10), 2},  {"1.1.08", "I", true, QDate::currentDate(), 2},
  };
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.CodTmv);
    const QString tmv = QString::fromLatin1(c.CodTmv);
    TipoComDireitos(tmv, {{"DATABASEVENCLAN", QString::fromLatin1(c.Letra)}});
    InsereMovimento(++id, tmv,
                    {{"CODFILIAL", 1},
                     {"CODCPG", "01"},
                     {"CODCFO", "C01"},
                     {"CODCOLCFO", 1},
                     {"VALORLIQUIDO", 1000.0},
                     {"DATAEMISSAO", emissao},
                     {"DATAEXTRA1", c.ComExtra1 ? QVariant(extra1) : QVariant()},
                     {"DATAENTREGA", QDateTime(QDate(2024, 6, 20), QTime(0, 0))},
                     {"DATASAIDA", QDateTime(QDate(2024, 6, 21), QTime(0, 0))},
                     {"DATAEXTRA2", QDateTime(QDate(2024, 6, 22), QTime(0, 0))}});
    // Drops the module of the previous case so that nothing it held for the earlier type reaches
    // this one.
    Modulo.reset();
    AbreMovimento(id);
    // Cleared after the opening, so that the count below covers just the explicit call.
    pedidos.clear();
    S()->GeraPagamentosCondicao(4);
    // An ASSERT, because the lines below index the first request.
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].DataBase, c.Base);
    EXPECT_EQ(pedidos[0].PagRec, c.PagRec);
    EXPECT_EQ(pedidos[0].Pagar, c.PagRec == 2);
    EXPECT_EQ(pedidos[0].CodCpg, QStringLiteral("01"));
    EXPECT_EQ(pedidos[0].CodCfo, QStringLiteral("C01"));
    EXPECT_EQ(pedidos[0].Valor, Currency(1000));
    // For 2.1.01 the base of 15 June gives 400 on 15 July and 600 on 14 August.
    EXPECT_EQ(Pagamentos(), (QList<QVariantList>{{4, c.Base.addDays(30), 400.0}, {4, c.Base.addDays(60), 600.0}}));
    D(mcTPagamento)->First();
    // Delete moves the cursor to a neighbouring row, so no Next is needed. The last pass leaves
    // the dataset empty, which the check after the loop relies on.
    while (!D(mcTPagamento)->IsEmpty())
      D(mcTPagamento)->Delete();
  }
  // a condition without instalments adds nothing
  InstalaCalculoParcelas([](const TCondicaoPagamentoMov&) { return QList<TParcelaMov>{}; });
  S()->GeraPagamentosCondicao(4);
  EXPECT_TRUE(D(mcTPagamento)->IsEmpty());
}

TEST_P(MovimentoPagamentoDb, ConditionRowsGiveTheInstalmentsWithoutAnInstalledCalculation)
{
  Parametros(QStringLiteral("NUMDECVALORES = 2"));
  // three monthly instalments, the first ten days after the base date, the cents on the last
  Insere(QStringLiteral("TCPG"), {{"CODCOLIGADA", 1},
                                  {"CODCPG", "03X"},
                                  {"ARREDPRIMOUULT", "U"},
                                  {"ARREDDEZOUCENT", "N"},
                                  {"VALORPAGAMENTO1", 100},
                                  {"QUANTASVEZES1", 3},
                                  {"PRAZO1", 10},
                                  {"PERIODOEMDIAS1", 30},
                                  {"CONTAGEMDIAS1", "P"},
                                  {"TIPO1", "0"}});
  TipoComDireitos(QStringLiteral("2.1.01"), {{"DATABASEVENCLAN", "E"}});
  InsereMovimento(10, QStringLiteral("2.1.01"),
                  {{"CODFILIAL", 1},
                   {"CODCPG", "03X"},
                   {"VALORLIQUIDO", 1000.0},
                   {"DATAEMISSAO", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
  AbreMovimento(10);
  // No calculation is installed in this test, so the service has to work from the TCPG row. This
  // depends on the other tests having removed theirs.
  S()->GeraPagamentosCondicao(2);
  // 1 March plus 10 days is 11 March, and the later dates keep day 11 instead of adding 30 days,
  // which would give 10 April. The last row is 1000 - 2 * 333.33 = 333.34.
  EXPECT_EQ(Pagamentos(), (QList<QVariantList>{{2, QDate(2024, 3, 11), 333.33},
                                               {2, QDate(2024, 4, 11), 333.33},
                                               {2, QDate(2024, 5, 11), 333.34}}));
}

TEST_P(MovimentoPagamentoDb, FieldsAffectingEntriesAndWholeNameLookup)
{
  Parametros(QStringLiteral("CAMPOSAFETAMLANCAMENTO = 'CODCPG;VALORLIQUIDO;'"));
  // The configured fields come first, then the date fields named by the type's letters, in a fixed
  // order that does not follow the type's columns. A type without letters adds nothing.
  const struct {
    const char* CodTmv;
    QMap<QString, QVariant> Tipo;
    const char* Lista;
  } casos[] = {
      {"2.1.01", {}, "CODCPG;VALORLIQUIDO;"},
      {"2.1.02", {{"DATA2LAN", "G"}}, "CODCPG;VALORLIQUIDO;DATAENTREGA;"},
      {"2.1.03",
       {{"DATABASEVENCLAN", "S"}, {"DATA1LAN", "G"}, {"DATA3LAN", "D"}, {"DATAEMISSAOLAN", "X"}, {"DATA2LAN", "E"}},
       "CODCPG;VALORLIQUIDO;DATAEXTRA1;DATAEXTRA2;DATAEMISSAO;DATAENTREGA;DATASAIDA;"},
  };
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.CodTmv);
    TipoComDireitos(QString::fromLatin1(c.CodTmv), c.Tipo);
    InsereMovimento(++id, QString::fromLatin1(c.CodTmv), {{"CODFILIAL", 1}});
    Modulo.reset();
    // opening the movements builds the list
    AbreMovimento(id);
    EXPECT_EQ(S()->CamposAfetamLancamento(), QString::fromLatin1(c.Lista));
  }
  // Names match whole and without regard to case, and a table prefix is part of the name. An empty
  // name is not found even between two separators, and the last entry needs no separator after it.
  const struct {
    const char* Campo;
    const char* Lista;
    bool Esperado;
  } lista[] = {{"DATASAIDA", "CODCPG;DATASAIDA;", true},
               {"DATA", "CODCPG;DATASAIDA;", false},
               {"datasaida", "CODCPG;DATASAIDA;", true},
               {"TITMMOV.QUANTIDADE", "TITMMOV.QUANTIDADE;", true},
               {"QUANTIDADE", "TITMMOV.QUANTIDADE;", false},
               {"", "CODCPG;;", false},
               {"CODCPG", "CODCPG", true}};
  for (const auto& l : lista)
    EXPECT_EQ(TMovimentoServ::CampoNaLista(QString::fromLatin1(l.Campo), QString::fromLatin1(l.Lista)), l.Esperado)
        << l.Campo << " in " << l.Lista;
}

TEST_P(MovimentoPagamentoDb, CustomerChecksWarnOnlyWhenTheTypeSaysSo)
{
  const ServicosInstalados servicos;
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, CFOIMOB) VALUES (1, 'C01', 'Um', 1, 1, 1)");
  int id = 10;
  // With A the blocked customer brings up a message and Consiste goes on; with B the same customer
  // makes it raise an error.
  for (const char* letra : {"A", "B"}) {
    SCOPED_TRACE(letra);
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoComDireitos(tmv, {{"AVICREDITOCLIFOR", QString::fromLatin1(letra)}});
    InsereMovimento(id, tmv, {{"CODFILIAL", 1}});
    Modulo.reset();
    // The number is raised only here, since the type code and the movement row above share it.
    AbreMovimento(id++);
    // The events are called directly below, so they must be connected first.
    S()->ConectaConsistenciaCliente();
    TConsisteCliFor* c = S()->ConsistenciaCliente();
    c->PagRec = 2;
    // Leaves the expired registration out of Consiste; its warning is tried through its own event
    // further down.
    c->ConsisteCadastroVencido = false;
    if (QByteArray(letra) == "A") {
      qxui::Script script;
      // The dialog has to be scripted before the call that shows it.
      script.Answer(mrOk, QStringLiteral("O cliente está bloqueado."));
      EXPECT_EQ(Erro([&] { c->Consiste(1, QStringLiteral("C01")); }), QString());
      // the other warnings of the type
      const struct {
        TCliForEvento* Evento;
        const char* Mensagem;
      } avisos[] = {{&c->OnSemCredito, "O Limite de Crédito do Cliente foi atingido."},
                    {&c->OnEmAtraso, "O cliente possui lançamentos em atraso."},
                    {&c->OnCadastroVencido, "O Cliente está com o cadastro vencido."}};
      for (const auto& a : avisos) {
        script.Answer(mrOk, QString::fromUtf8(a.Mensagem));
        // Starts at a value that is neither answer, so a handler that sets nothing fails the
        // check.
        int resposta = 0;
        (*a.Evento)(resposta);
        EXPECT_EQ(resposta, 7);
      }
    } else {
      EXPECT_EQ(Erro([&] { c->Consiste(1, QStringLiteral("C01")); }),
                QStringLiteral("O cliente / fornecedor \"C01\" está bloqueado."));
      int resposta = 0;
      c->OnSemCredito(resposta);
      EXPECT_EQ(resposta, 6);
    }
    // a release is refused until the settlement installs its dialog
    int resposta = 0;
    c->OnDesbloqueioPorSenha(QStringLiteral("bloqueado"), resposta);
    EXPECT_EQ(resposta, 6);
    QList<int> modos;
    InstalaLiberaBloqueioCliente([&](const QString&, int Modo) {
      modos << Modo;
      return true;
    });
    // The variable still holds 6 from the refusal, so the handler must overwrite it to give 7.
    c->OnDesbloqueioPorSenha(QStringLiteral("bloqueado"), resposta);
    EXPECT_EQ(resposta, 7);
    EXPECT_EQ(modos, QList<int>{0});
    // Removed inside the loop because the next letter must again start with no dialog installed;
    // the guard acts only at the end of the test.
    InstalaLiberaBloqueioCliente(nullptr);
    S()->DesconectaConsistenciaCliente();
    EXPECT_FALSE(c->OnSemCredito);
    EXPECT_FALSE(c->OnDesbloqueioPorSenha);
  }
}

TEST_P(MovimentoPagamentoDb, BudgetWarningDropsTheQuestionAndReleaseAsksMode1)
{
  const ServicosInstalados servicos;
  TipoComDireitos(QStringLiteral("2.1.01"), {});
  InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  AbreMovimento(10);
  S()->ConectaAvisosFinanceiro();
  TFinanceiro* f = S()->Financeiro();
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Orçamento do centro 1.01 atingido. "));
    // The variant carries the text in and the answer out. The message shown stops after "atingido.
    // ", with the trailing space kept and the question cut off.
    QVariant resposta = QStringLiteral("Orçamento do centro 1.01 atingido. Deseja Baixar o lançamento?");
    f->OnAvisaOrcamentoAtingido(resposta);
    EXPECT_EQ(resposta.toInt(), int(mrOk));
  }
  QList<int> modos;
  InstalaLiberaBloqueioCliente([&](const QString& Mensagem, int Modo) {
    modos << Modo;
    // Granting just one text proves that the message is passed on unchanged and gives both
    // answers, 7 and 6, in one loop.
    return Mensagem == QLatin1String("libera");
  });
  for (const auto& [mensagem, esperado] : {std::pair{"libera", 7}, std::pair{"outra", 6}}) {
    QVariant resposta = QString::fromLatin1(mensagem);
    f->OnLiberaOrcamentoPorSenha(resposta);
    EXPECT_EQ(resposta.toInt(), esperado);
  }
  EXPECT_EQ(modos, (QList<int>{1, 1}));
  S()->DesconectaAvisosFinanceiro();
  EXPECT_FALSE(f->OnAvisaOrcamentoAtingido);
}

QX_INSTANTIATE_DB_TEST(MovimentoPagamentoDb);

}  // namespace
