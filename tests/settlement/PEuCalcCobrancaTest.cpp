// Collection numbers of a movement's slips: the remittance chosen or remembered, a typed
// starting number, the sequence advanced with each entry, all or none numbered, and two
// stations drawing from one remittance.
#include "CobrancaFixture.h"
#include "PEuBoleto.h"
#include "db/TDatabase.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

// Numbers the collection slips of a movement through Numera and checks what stays in the tables.
// Numera asks a callback for the remittance, an optional starting number and whether to stop
// asking, then stores number, bar code and typeable line in each entry and advances the
// remittance's sequence. The tests compare the entries with that sequence, since the two must move
// together: after a refusal neither has changed. The entries, the remittance and the reading
// helpers come from the inherited fixture.
class CalcCobranca : public Cobranca {};

// The dialog's answers for each entry and the numbers they give.
TEST_P(CalcCobranca, NumeraAsEntradasDoMovimento)
{
  // Digitado is given as the answer to the first question only. Perguntas is how often the
  // callback must be called for the three entries.
  struct TCaso {
    const char* Nome;
    qint64 Digitado;
    bool NaoExibir;
    qint64 Primeiro;  // our-number base of the first entry
    int Perguntas;
  };
  // A typed 0 means none was typed, so numbering follows the sequence: 100, 101, 102. A typed 500
  // replaces it and gives 500, 501, 502. Asking to stop the questions brings them from three down
  // to one, with the first answer serving the remaining entries.
  const TCaso casos[] = {
      {"remessa escolhida a cada entrada", 0, false, 100, 3},
      {"número digitado na primeira, depois a sequência", 500, false, 500, 3},
      {"número digitado e não exibir mais", 500, true, 500, 1},
      {"não exibir mais, sem número", 0, true, 100, 1},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Entries that already have a number are not numbered again, as the end of this test shows, so
    // each case has to start with them blank.
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET CNABNOSSONUMERO = NULL, CODIGOBARRA = NULL, IPTE = NULL"), {});
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FREMCOB SET SEQNOSSONUMERO = 100"), {});
    int perguntas = 0;
    const QString erro = Numera([&](TParRemCob& p) {
      EXPECT_EQ(p.CodBanco, QStringLiteral("001"));
      p.IdRemCob = 1;
      // From the second question on the answer is 0, so 501 and 502 can only come from the
      // sequence that the typed 500 moved.
      p.NossoNumero = perguntas++ == 0 ? c.Digitado : 0;
      p.NaoExibir = c.NaoExibir;
    });
    ASSERT_EQ(erro, QString());
    EXPECT_EQ(perguntas, c.Perguntas);
    EXPECT_EQ(NossosNumeros(), QStringList({Numero(c.Primeiro), Numero(c.Primeiro + 1), Numero(c.Primeiro + 2)}));
    // The sequence holds the next free number, not the last one used: after 500 to 502 it is 503.
    EXPECT_EQ(Sequencia(), c.Primeiro + 3);
    for (int id = 2001; id <= 2003; ++id) {
      const QString codigo = Lan(id, "CODIGOBARRA").toString();
      // The fixed positions read below make sense only in a code of full length, so the test stops
      // here otherwise.
      ASSERT_EQ(codigo.size(), 44) << id;
      // bank, currency, value in cents and the free field of bank 001 (agreement of 7)
      EXPECT_EQ(codigo.left(4), QStringLiteral("0019"));
      EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("0000015000"));
      // The last 25 positions are six zeros, the 17 digits of the entry's number and the closing
      // 18.
      EXPECT_EQ(codigo.mid(19),
                QStringLiteral("000000") + Lan(id, "CNABNOSSONUMERO").toString() + QStringLiteral("18"));
      // The typeable line must be derived from the stored code and must also convert back to it
      // without loss.
      EXPECT_EQ(Lan(id, "IPTE").toString(), LinhaDigitavelDeCodBarras(codigo, true));
      EXPECT_EQ(CodBarrasDeLinhaDigitavel(Lan(id, "IPTE").toString()), codigo);
    }
  }
  // numbered already: the first entry's number is returned and nothing changes
  const QString antes = Foto({"SELECT IDLAN, CNABNOSSONUMERO, CODIGOBARRA, IPTE FROM FLAN ORDER BY IDLAN",
                              "SELECT SEQNOSSONUMERO FROM FREMCOB"});
  QString existente;
  EXPECT_EQ(Numera([](TParRemCob& p) { p.IdRemCob = 1; }, &existente), QString());
  // Number 100 was left by the last case of the table above, which started from the sequence; the
  // order of the cases matters here.
  EXPECT_EQ(existente, Numero(100));
  EXPECT_EQ(Foto({"SELECT IDLAN, CNABNOSSONUMERO, CODIGOBARRA, IPTE FROM FLAN ORDER BY IDLAN",
                  "SELECT SEQNOSSONUMERO FROM FREMCOB"}),
            antes);
}

// A refusal leaves every entry without a number and the sequence as it was.
TEST_P(CalcCobranca, RecusaNaoNumeraNenhuma)
{
  struct TCaso {
    const char* Nome;
    std::function<void()> Prepara;
    int IdRemCob;
    QString Mensagem;
  };
  // Changes only the third entry, so the first two could be numbered and the refusal comes late.
  // That is what shows whether earlier entries are left without a number.
  const auto lan3 = [this](const char* Sets) {
    return [this, Sets] {
      ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET %1 WHERE IDLAN = 2003").arg(QLatin1String(Sets)), {});
    };
  };
  // In the limit case the three entries would need 100, 101 and 102, but remittance 2 ends at 101,
  // so the third one is refused.
  const TCaso casos[] = {
      {"convênio da terceira difere", lan3("CONVENIO = '7777777'"), 1,
       QStringLiteral("O Convênio da Remessa de cobrança é: 1234567.\rO Convênio lançamento \"2003\" é 7777777.\r"
                      "Por favor, atualize o Convênio da remessa de cobrança de acordo com ao lançamento.")},
      {"terceira bloqueada", lan3("ALTERACAOBLOQUEADA = 1"), 1,
       QStringLiteral("Lançamento bloqueado para alterações.")},
      {"terceira sem data de vencimento", lan3("DATAVENCIMENTO = NULL"), 1,
       QStringLiteral("Campo \"Data de Vencimento\" está vazio.")},
      {"terceira passa do limite", [this] { Remessa(2, 100, 101); }, 2,
       QStringLiteral("O nosso número 102 ultrapassa o limite superior 101 da remessa de cobrança 2.")},
      {"remessa não informada", [] {}, 0, QStringLiteral("Remessa de cobrança não informado.")},
      {"banco sem remessa", [this] { ExecSQLCommandDB(Db, QStringLiteral("UPDATE FREMCOB SET CODBANCO = '237'"), {}); },
       1, QStringLiteral("Erro ao gerar o nosso número para o lançamento.\rRegistro de remessa não encontrado.")},
      {"conta caixa sem conta corrente",
       [this] { ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET NROCONTA = '99999'"), {}); }, 1,
       QStringLiteral("A Conta Caixa escolhida não está preparada para Integração Bancária.\r\nAlgum dado relativo "
                      "à Conta Corrente associada pode estar faltando.")},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Runs before the snapshot, so the case's own change is part of the state that must remain the
    // same.
    c.Prepara();
    const QString antes = Foto({"SELECT IDLAN, CNABNOSSONUMERO, CODIGOBARRA, IPTE FROM FLAN ORDER BY IDLAN",
                                "SELECT IDREMCOB, SEQNOSSONUMERO FROM FREMCOB ORDER BY IDREMCOB"});
    const int remessa = c.IdRemCob;
    EXPECT_EQ(Numera([remessa](TParRemCob& p) {
                p.IdRemCob = remessa;
                p.NaoExibir = true;
              }),
              c.Mensagem);
    EXPECT_EQ(NossosNumeros(), QStringList({QString(), QString(), QString()}));
    EXPECT_EQ(Foto({"SELECT IDLAN, CNABNOSSONUMERO, CODIGOBARRA, IPTE FROM FLAN ORDER BY IDLAN",
                    "SELECT IDREMCOB, SEQNOSSONUMERO FROM FREMCOB ORDER BY IDREMCOB"}),
              antes);
    // put back for the next case
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE FLAN SET CONVENIO = '1234567', ALTERACAOBLOQUEADA = 0, DATAVENCIMENTO = :1 "
                                    "WHERE IDMOV = 50"),
                     {Vencimento().startOfDay()});
    // Sets every remittance back, including number 2, which the limit case added and which stays
    // in the table.
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FREMCOB SET CODBANCO = '001'"), {});
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET NROCONTA = '56789' WHERE CODCXA = 'CX1'"), {});
  }
}

// A movement with slips of two banks: each entry is numbered from its own bank's remittance
// and coded with its own cash account, and each sequence advances by its own entries.
TEST_P(CalcCobranca, DoisBancosNoMesmoMovimento)
{
  // The rows are inserted from bank to agency to account to cash account, each one naming the keys
  // of those before it.
  Insere(QStringLiteral("GBANCO"), {"NUMBANCO", "NOME", "NUMEROOFICIAL"},
         {QStringLiteral("237"), QStringLiteral("Bradesco"), QStringLiteral("237")});
  Insere(QStringLiteral("GAGENCIA"), {"NUMBANCO", "NUMAGENCIA", "NOME", "DIGAG"},
         {QStringLiteral("237"), QStringLiteral("4321"), QStringLiteral("Sul"), QStringLiteral("0")});
  Insere(QStringLiteral("FCONTA"),
         {"CODCOLIGADA", "NUMBANCO", "NUMAGENCIA", "NROCONTA", "DIGCONTA", "CARTEIRA", "TIPOCOB", "CODCEDENTE"},
         {1, QStringLiteral("237"), QStringLiteral("4321"), QStringLiteral("7654321"), QStringLiteral("8"),
          QStringLiteral("9"), 1, QStringLiteral("98765")});
  Insere(QStringLiteral("FCXA"),
         {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA", "SALDOINSTANTANEO", "SALDONAOCOMPENSADO", "NUMBANCO",
          "NUMAGENCIA", "NROCONTA", "CODCOLCONTA"},
         {1, QStringLiteral("CX2"), QStringLiteral("CX2"), 1, 0, 0, QStringLiteral("237"), QStringLiteral("4321"),
          QStringLiteral("7654321"), 1});
  Insere(QStringLiteral("FREMCOB"), {"CODCOLIGADA", "IDREMCOB", "CODBANCO", "AGENCIA", "CEDENTE", "SEQNOSSONUMERO"},
         {1, 2, QStringLiteral("237"), QStringLiteral("4321"), QStringLiteral("98765"), 300});
  // A fourth entry in the same movement, with its own bank and cash account.
  Entrada(2004, 1, 150, {"IDMOV", "NFOUDUP", "CODCXA", "CNABBANCO", "CNABCARTEIRA"},
          {kIdMov, 0, QStringLiteral("CX2"), QStringLiteral("237"), QStringLiteral("9")});

  QStringList bancos;
  ASSERT_EQ(Numera([&](TParRemCob& p) {
              // Records who is asking: despite NaoExibir, the callback is called once for each
              // bank, because the answer for 001 does not serve 237.
              bancos << p.CodBanco;
              p.IdRemCob = p.CodBanco == u"237" ? 2 : 1;
              p.NaoExibir = true;
            }),
            QString());
  EXPECT_EQ(bancos, QStringList({QStringLiteral("001"), QStringLiteral("237")}));
  // The number of bank 237 is the sequence 300 in eleven digits followed by the check digit 2. The
  // bar code takes only the eleven digits, between 432109 (agency and portfolio) and 76543210
  // (account and a zero).
  EXPECT_EQ(NossosNumeros(), QStringList({Numero(100), Numero(101), Numero(102), QStringLiteral("000000003002")}));
  EXPECT_EQ(Sequencia(1), 103);
  EXPECT_EQ(Sequencia(2), 301);
  // the value with no layout row is the net value; due 10/03/2025, count 1016
  EXPECT_EQ(Lan(2004, "CODIGOBARRA").toString(), QStringLiteral("23792101600000150004321090000000030076543210"));
  // The same code rearranged: the free field is split over the first three groups, each closed by
  // its own check digit, and the general digit 2, the count 1016 and the value follow.
  EXPECT_EQ(Lan(2004, "IPTE").toString(), QStringLiteral("23794321039000000003500765432109210160000015000"));
  EXPECT_EQ(Lan(2003, "CODIGOBARRA").toString().left(4), QStringLiteral("0019"));
}

// Another station holds the remittance while it takes a number: this one waits for it and
// numbers on from the sequence the other left, never reusing its number.
TEST_P(CalcCobranca, DuasEstacoesNaoRepetemNumero)
{
  // The wait depends on a row lock held by a second connection, so the test runs on PostgreSQL
  // only.
  if (!IsPostgreSQL())
    GTEST_SKIP() << "concorrência entre conexões: PostgreSQL";
  auto outra = NewConnection(QStringLiteral("OUTRA"));
  // The update must happen inside an open transaction: its row lock lasts until the Commit in the
  // thread below.
  outra->StartTransaction();
  ASSERT_EQ(ExecSQLCommandDB(outra.get(),
                             QStringLiteral(
                                 "UPDATE FREMCOB SET SEQNOSSONUMERO = SEQNOSSONUMERO + 1 WHERE CODCOLIGADA = 1 "
                                 "AND IDREMCOB = 1"),
                             {}),
            1);
  std::atomic<bool> terminou{false};
  std::thread fim([&] {
    // Gives Numera time to reach the locked row; with an immediate commit there might be nothing
    // to wait for.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    terminou = true;
    outra->Commit();
  });
  const QString erro = Numera([](TParRemCob& p) {
    p.IdRemCob = 1;
    p.NaoExibir = true;
  });
  // The thread uses outra and must be joined before either of them is destroyed.
  fim.join();
  EXPECT_EQ(erro, QString());
  EXPECT_TRUE(terminou.load());
  // the other station took 100
  EXPECT_EQ(NossosNumeros(), QStringList({Numero(101), Numero(102), Numero(103)}));
  // The other station moved the sequence from 100 to 101, and the three entries numbered here move
  // it to 104.
  EXPECT_EQ(Sequencia(), 104);
}

QX_INSTANTIATE_DB_TEST(CalcCobranca);
