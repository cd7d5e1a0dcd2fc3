// Reversing settlements: the entry open again, what the settlement generated cancelled, its
// statement line reversed and the balance back; refusals change nothing.
#include "BaixaModuloFixture.h"
#include "PEmActions.h"
#include "PEmBaixa.h"
#include "QXSGeneralForms.h"
#include "UiScript.h"
#include <memory>
#include <gtest/gtest.h>

namespace {

Currency C(double V) { return Currency(V); }

// Snapshot queries handed to Foto before and after a step that must change nothing. Each orders by
// its ids so that equal contents give equal snapshots. A column left out here can change
// unnoticed: DATACANCELBAIXA, for one, is not compared.
const char* const kEntradas =
    "SELECT IDLAN, STATUSLAN, VALORORIGINAL, VALORBAIXADO, DATABAIXA, IDXCX, CODBAIXA FROM FLAN ORDER BY IDLAN";
const char* const kLinhas = "SELECT IDXCX, CODCXA, VALOR, COMPENSADO, IDLAN FROM FXCX ORDER BY IDXCX";
const char* const kSaldos = "SELECT CODCXA, SALDOINSTANTANEO, SALDONAOCOMPENSADO FROM FCXA ORDER BY CODCXA";
const char* const kRelacoes = "SELECT IDLAN, IDLANREL, TIPOREL FROM FRELLAN ORDER BY IDLAN, IDLANREL";

}  // namespace

// The user may reverse settlements of both kinds.
class CancelaBaixaLan : public BaixaModulo {
protected:
  // The base fixture comes up first. The global rights procedure is saved before it is replaced,
  // so that TearDown can put the same one back.
  void SetUp() override
  {
    BaixaModulo::SetUp();
    qxui::App();
    FDireitos = UserRightProc;
    // Grants whatever right is asked for, so a refusal seen in these tests does not come from the
    // user's rights.
    UserRightProc = [](int, int) { return true; };
    Acoes = std::make_unique<TdmPeActions>();
  }
  // Undoes SetUp in reverse: the actions module goes while the fixture is still up, and the global
  // rights procedure is restored so that later tests do not inherit the permissive one.
  void TearDown() override
  {
    Acoes.reset();
    UserRightProc = FDireitos;
    BaixaModulo::TearDown();
  }
  // Signed sum over the lines of CX1, compensated or not. A line of 1250 and its reversal of -1250
  // give 0, although both rows remain.
  Currency SomaLinhas()
  {
    return C(Valor(QStringLiteral("SELECT SUM(VALOR) FROM FXCX WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'")).toDouble());
  }
  int Linhas() { return Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(); }

  std::unique_ptr<TdmPeActions> Acoes;

private:
  TUserRightProc FDireitos;
};

TEST_P(CancelaBaixaLan, BaixaIntegralDesfeita)
{
  struct TCaso {
    const char* Nome;
    int PagRec;
    double Sinal;  // of the line
  };
  // A receivable of 1250 raises the balance by 1250 and a payable lowers it by the same amount.
  const TCaso casos[] = {{"a receber", 1, 1}, {"a pagar", 2, -1}};
  int id = 100;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Entrada(++id, c.PagRec, 1250);
    // Both cases run on one database, as entries 101 and 102, so balance and line count are taken
    // afresh for each and compared as differences.
    const Currency saldo = Saldo();
    const int linhas = Linhas();
    ASSERT_EQ(Baixa(id, Vencimento()), QString());
    ASSERT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
    // Read before the reversal, which clears the column. A null would convert to 0, so the check
    // for non-zero proves that a line was linked.
    const int linha = Lan(id, "IDXCX").toInt();
    ASSERT_NE(linha, 0);
    EXPECT_EQ(Saldo(), saldo + C(1250 * c.Sinal));

    ASSERT_EQ(CancelaBaixa(id), QString());
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 0);
    EXPECT_EQ(LanC(id, "VALORBAIXADO"), C(0));
    EXPECT_TRUE(Lan(id, "DATABAIXA").isNull());
    EXPECT_TRUE(Lan(id, "IDXCX").isNull());
    EXPECT_FALSE(Lan(id, "DATACANCELBAIXA").isNull());
    // the line stays, reversed by a line of the opposite value; the balance is back
    EXPECT_EQ(Linhas(), linhas + 2);
    EXPECT_EQ(SomaLinhas(), C(0));
    EXPECT_EQ(Saldo(), saldo);
    // settled again after the reversal
    ASSERT_EQ(Baixa(id, Vencimento()), QString());
    EXPECT_EQ(Saldo(), saldo + C(1250 * c.Sinal));
    ASSERT_EQ(CancelaBaixa(id), QString());
    EXPECT_EQ(Saldo(), saldo);
  }
}

TEST_P(CancelaBaixaLan, ParcelaDaBaixaParcialCancelada)
{
  // the remainder 102 of the settlement of 101 (relation 11), still open
  Entrada(101, 1, 2000);
  // Entry 101 is settled in full and the remainder is then built by hand, so the test depends on
  // the relation row and not on how a partial settlement creates it.
  ASSERT_EQ(Baixa(101, Vencimento()), QString());
  Entrada(102, 1, 200, {"DATAVENCIMENTO"}, {Vencimento().addMonths(1).startOfDay()});
  Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 101, 102, 11});
  ASSERT_EQ(CancelaBaixa(101), QString());
  EXPECT_EQ(Lan(101, "STATUSLAN").toInt(), 0);
  // The remainder is not deleted: it goes from open (0) to cancelled (2), while its relation row
  // is removed.
  EXPECT_EQ(Lan(102, "STATUSLAN").toInt(), 2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FRELLAN WHERE TIPOREL = 11")).toInt(), 0);
  EXPECT_EQ(SomaLinhas(), C(0));
  EXPECT_EQ(Saldo(), C(0));
}

TEST_P(CancelaBaixaLan, RecusadoNadaMuda)
{
  struct TCaso {
    const char* Nome;
    const char* Ajuste;  // made after the settlement of 101
    const char* Mensagem;  // null: any failure
  };
  const TCaso casos[] = {
      {"faturado", "UPDATE FLAN SET NFOUDUP = 1 WHERE IDLAN = 101",
       "O lançamento ref. \"101\" não pode ter a baixa cancelada porque está faturado."},
      {"descontado", "UPDATE FLAN SET DESCONTADO = 1 WHERE IDLAN = 101",
       "O lançamento ref. \"101\" não pode ter a baixa cancelada porque está descontado."},
      {"conta caixa inativa", "UPDATE FCXA SET ATIVA = 0", nullptr},
      {"parcela já baixada", "UPDATE FLAN SET STATUSLAN = 1 WHERE IDLAN = 102",
       "O lançamento ref. \"101\" não pode ter a baixa cancelada. \rA parcela gerada por baixa parcial deve estar "
       "em aberto."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each case reuses ids 101 and 102, so the rows of the one before must go first. ATIVA returns
    // to 1 because the inactive account case switches it off, and the next settlement would be
    // refused.
    for (const char* t : {"DELETE FROM FRELLAN", "DELETE FROM FLAN", "DELETE FROM FXCX",
                          "UPDATE FCXA SET SALDOINSTANTANEO = 0, SALDONAOCOMPENSADO = 0, ATIVA = 1"})
      ExecSQLCommandDB(Db, QString::fromLatin1(t), {});
    Entrada(101, 1, 2000);
    ASSERT_EQ(Baixa(101, Vencimento()), QString());
    Entrada(102, 1, 200);
    Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 101, 102, 11});
    // Applied only after the settlement, since an inactive account would already stop the
    // settlement itself.
    ExecSQLCommandDB(Db, QString::fromLatin1(c.Ajuste), {});
    // Taken after the adjustment, so that the adjustment does not count as a change made by the
    // refused reversal.
    const QString antes = Foto({kEntradas, kLinhas, kSaldos, kRelacoes});
    const QString erro = CancelaBaixa(101);
    if (c.Mensagem)
      EXPECT_EQ(erro, QString::fromUtf8(c.Mensagem));
    else
      EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(Foto({kEntradas, kLinhas, kSaldos, kRelacoes}), antes);
  }
}

TEST_P(CancelaBaixaLan, FalhaDepoisDeGravarDesfazTudo)
{
  // the notice after the entries were written fails: entries, remainder, lines and balance
  // stay as the settlement left them
  Entrada(101, 1, 2000);
  ASSERT_EQ(Baixa(101, Vencimento()), QString());
  Entrada(102, 1, 200);
  Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 101, 102, 11});
  const QString antes = Foto({kEntradas, kLinhas, kSaldos, kRelacoes});
  {
    // The failing command lives only in this block; it must be gone before the second reversal
    // below, which has to succeed.
    ComandoTeste falha(QStringLiteral("TCancelaBaixaLancamento"),
                       [](QObject*) { throw Exception(QStringLiteral("Estorno recusado.")); });
    EXPECT_EQ(CancelaBaixa(101), QStringLiteral("Estorno recusado."));
  }
  EXPECT_EQ(Foto({kEntradas, kLinhas, kSaldos, kRelacoes}), antes);
  // and the next reversal goes through
  ASSERT_EQ(CancelaBaixa(101), QString());
  EXPECT_EQ(Lan(101, "STATUSLAN").toInt(), 0);
  EXPECT_EQ(Lan(102, "STATUSLAN").toInt(), 2);
  EXPECT_EQ(Saldo(), C(0));
}

TEST_P(CancelaBaixaLan, LancamentoEmAbertoSoDescompensaALinha)
{
  Entrada(101, 1, 1250);
  Entrada(102, 1, 500);
  ASSERT_EQ(Baixa(101, Vencimento()), QString());
  const int linha = Lan(101, "IDXCX").toInt();
  // Marks the line compensated by hand and, in the next statement, moves its 1250 to the matching
  // balance column, so that line and account agree before the call.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FXCX SET COMPENSADO = 1 WHERE IDXCX = :1"), {linha});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET SALDOINSTANTANEO = 1250, SALDONAOCOMPENSADO = 0"), {});
  // Only the entries are photographed: the line's compensation is expected to change.
  const QString entradas = Foto({kEntradas});
  const int linhas = Linhas();
  TfPEmBaixa* m = nullptr;
  GetDataModuleRef(m);
  // Releases the module on every way out of the test, including a thrown exception. It holds a
  // reference to the pointer, so it must be declared after it.
  struct TLibera {
    TfPEmBaixa*& M;
    ~TLibera() { ReleaseDataModuleRef(M); }
  } libera{m};
  // without the flag nothing happens; with it only the line's compensation is undone
  m->CancelaBaixa(102, false, 1, linha, nullptr, -1, QString(), false, QDate());
  EXPECT_EQ(Valor(QStringLiteral("SELECT COMPENSADO FROM FXCX WHERE IDXCX = :1"), {linha}).toInt(), 1);
  m->CancelaBaixa(102, true, 1, linha, nullptr, -1, QString(), false, QDate());
  EXPECT_EQ(Valor(QStringLiteral("SELECT COMPENSADO FROM FXCX WHERE IDXCX = :1"), {linha}).toInt(), 0);
  EXPECT_EQ(Foto({kEntradas}), entradas);
  EXPECT_EQ(Linhas(), linhas);
  // The total is still 1250: undoing the compensation takes no money out of the account, unlike a
  // reversal that adds an opposite line.
  EXPECT_EQ(Saldo(), C(1250));
}

// A reversal started from a statement line reverses every entry it paid; a failure after
// the rows were written leaves everything as the settlement left it.
TEST_P(CancelaBaixaLan, PelaLinhaDoExtrato)
{
  Cheque(900, {{101, 1000}, {102, 500}});
  ASSERT_EQ(Baixa(101, Vencimento()), QString());
  ASSERT_EQ(Lan(102, "STATUSLAN").toInt(), 1);
  TfPEmBaixa* m = nullptr;
  GetDataModuleRef(m);
  struct TLibera {
    TfPEmBaixa*& M;
    ~TLibera() { ReleaseDataModuleRef(M); }
  } libera{m};
  const auto cancela = [m] {
    try {
      m->CancelaBaixa(0, false, 1, 900, nullptr, -1, QString(), false, QDate());
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  // The settled state, not the initial one, is what the failed reversal must leave behind.
  const QString baixado = Foto({kEntradas, kLinhas, kSaldos, kRelacoes});
  {
    ComandoTeste falha(QStringLiteral("TCancelaBaixaLancamento"),
                       [](QObject*) { throw Exception(QStringLiteral("Estorno recusado.")); });
    EXPECT_EQ(cancela(), QStringLiteral("Estorno recusado."));
  }
  EXPECT_EQ(Foto({kEntradas, kLinhas, kSaldos, kRelacoes}), baixado);

  ASSERT_EQ(cancela(), QString());
  for (int id : {101, 102}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 0);
    EXPECT_EQ(LanC(id, "VALORBAIXADO"), C(0));
    EXPECT_TRUE(Lan(id, "DATABAIXA").isNull());
  }
  // The cheque's line gets no opposite line here; it only stops being compensated. The 1500
  // therefore stays in the account, now held wholly in SALDONAOCOMPENSADO.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COMPENSADO FROM FXCX WHERE IDXCX = 900")).toInt(), 0);
  EXPECT_EQ(Saldo(), C(1500));
  EXPECT_EQ(Valor(QStringLiteral("SELECT SALDONAOCOMPENSADO FROM FCXA WHERE CODCXA = 'CX1'")).toDouble(), 1500.0);
}

// The tests above are parameterized and run only through this instantiation, so a new TEST_P of
// this fixture needs no registration of its own.
QX_INSTANTIATE_DB_TEST(CancelaBaixaLan);
