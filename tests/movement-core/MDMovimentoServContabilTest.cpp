#include "MDContabParam.h"
#include "MDContabilizaMov.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MovimentoServFixture.h"
#include "PLPluginMan.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"

namespace {

using movservfixture::TdmMovimentoServTeste;

// A financial generator that records what it was asked.
class ServContabFinanceiro : public TFinanceiro {
public:
  explicit ServContabFinanceiro(QStringList* Registro) : FRegistro(Registro) {}
  bool GeraLancamentosParcelas(const TParcelas& D) override
  {
    *FRegistro << QStringLiteral("gera %1 %2").arg(D.Agrupar ? 1 : 0).arg(D.Total.ToDouble());
    return true;
  }
  void GravaLancamentos(bool Numera) override { *FRegistro << QStringLiteral("grava %1").arg(Numera ? 1 : 0); }

private:
  QStringList* FRegistro;
};

// Removes the plug-in command it registered.
struct ServContabComando {
  ServContabComando(const QString& Evento, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~ServContabComando() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

}  // namespace

// Movements 1 to 3 of a type that uses accounting events, each with a debit and a credit
// line waiting to be posted into batch 40.
class MovimentoServContabil : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    Integracoes = IntegracoesColigada;
    IntegracoesColigada = [](int) {
      TIntegracoesColigada i;
      i.IntegradoQXRatium = true;
      return i;
    };
    LimpaParametrosGerais();
    ParametrosContabeis() = TRegParams();
    InstalaFinanceiro([this] { return std::make_unique<ServContabFinanceiro>(&Registro); });
    Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz', 'M', 'ES')");
    Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, 40, 0)");
    Tipo(QStringLiteral("2.1.01"),
         {{"USAREVC", 2}, {"CODLOTERATIUM", 40}, {"USARADIANTAMENTO", QStringLiteral("A")}, {"FATURA", 0}});
    TodosDireitos(QStringLiteral("2.1.01"));
    for (int id = 1; id <= 3; ++id) {
      InsereMovimento(id, QStringLiteral("2.1.01"),
                      {{"CODFILIAL", 1},
                       {"CODCOLCFO", 1},
                       {"CODCFO", id == 3 ? QStringLiteral("C2") : QStringLiteral("C1")},
                       {"VALORADIANTAMENTO", 100.0 * id},
                       {"CODLOTE", QStringLiteral("40")},
                       {"STATUSEXPORTCONT", 0},
                       {"CODLOC", QStringLiteral("01")},
                       {"DATACONTABILIZACAO", QDateTime(QDate(2026, 3, 2), QTime())}});
    }
    Modulo = std::make_unique<TdmMovimentoServTeste>();
  }
  void TearDown() override
  {
    Modulo.reset();
    InstalaFinanceiro({});
    CloseSharedDataSets();
    IntegracoesColigada = Integracoes;
    LimpaParametrosGerais();
    MovimentoServSession::TearDown();
  }
  TMovimentoServ* S() const { return Modulo->Serv(); }
  // The movement's debit and credit lines, as its event generates them.
  void Linhas(int IdMov)
  {
    for (int tipo : {1, 2})
      Exec(
          "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, CODFILIAL, "
          "ATIVO) VALUES (1, :1, :2, :3, 1, :4, :5, 1, 1)",
          {IdMov, 10 * IdMov + tipo, tipo, tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1"), 10.0 * IdMov});
  }
  int Postadas(int IdMov)
  {
    return Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = :1 AND LCTREF IS NOT NULL", {IdMov}).toInt();
  }
  std::unique_ptr<TdmMovimentoServTeste> Modulo;
  decltype(IntegracoesColigada) Integracoes;
  QStringList Registro;
};

// The second movement's accounting fails: the first stays posted, the second is put back
// untouched whatever the answer, and the third follows the answer (2 stops the run).
TEST_P(MovimentoServContabil, AccountingRunStopsOrGoesOnByTheAnswer)
{
  // the event of movement 2 is refused; the others get their lines
  ServContabComando evento(QStringLiteral("ccOnGetEventoContabil"), [this](QObject* P) {
    auto* cab = qobject_cast<TDataSet*>(P->property("Cabecalho").value<QObject*>());
    const int id = cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
    if (id == 2)
      throw Exception(QStringLiteral("evento recusado"));
    Linhas(id);
  });
  for (int resposta : {2, 0}) {
    SCOPED_TRACE(resposta);
    Exec("DELETE FROM ZLCTLOTE");
    Exec("DELETE FROM ZMOVCONT");
    Exec("UPDATE TMOV SET CODEVENTO = NULL, STATUSEXPORTCONT = 0");
    QStringList erros;
    S()->OnErroContabilizacao = [&](TMovimentoServ*, const Exception& E, int& Acao) {
      erros << E.Message();
      EXPECT_TRUE(S()->Incluindo());
      Acao = resposta;
    };
    const QString erro = Erro([&] { S()->GeraContabilidade({"1", "2", "3"}, 0); });
    EXPECT_TRUE(erros.size() == 1 && erros.first().contains(QStringLiteral("evento recusado")))
        << qPrintable(erros.join(u"|"));
    EXPECT_EQ(erro.contains(QStringLiteral("evento recusado")), resposta == 2) << qPrintable(erro);
    EXPECT_EQ(Postadas(1), 2);
    EXPECT_EQ(Postadas(2), 0);
    EXPECT_TRUE(Valor("SELECT CODEVENTO FROM TMOV WHERE IDMOV = 2").isNull());
    EXPECT_EQ(Postadas(3), resposta == 2 ? 0 : 2);
    EXPECT_FALSE(S()->GetModoProcessamento());
  }
}

// Removing the accounting of a selection takes its entries out of the batch and clears the
// headers' accounting columns.
TEST_P(MovimentoServContabil, RemovalRunClearsHeadersAndEntries)
{
  for (int id : {1, 2}) {
    Linhas(id);
    QString d, s;
    ContabilizaMovimento(1, id, false, false, true, d, s);
  }
  Exec("UPDATE TMOV SET CODEVENTO = '5', STATUSEXPORTCONT = 1");
  S()->ExcluiContabilidade({"1", "2"});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZLCTLOTE").toInt(), 0);
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM CLOTE WHERE CODLOTE = 40").toDouble(), 0.0);
  EXPECT_EQ(Postadas(1) + Postadas(2), 0);
  auto q = OpenSQLQueryDB(Db, "SELECT CODEVENTO, CODLOTE, STATUSEXPORTCONT FROM TMOV WHERE IDMOV IN (1, 2)", {});
  for (; !q->Eof(); q->Next()) {
    EXPECT_TRUE(q->FieldByName("CODEVENTO")->IsNull());
    EXPECT_TRUE(q->FieldByName("CODLOTE")->IsNull());
    EXPECT_EQ(q->FieldByName("STATUSEXPORTCONT")->AsInteger(), 0);
  }
  EXPECT_EQ(Valor("SELECT CODEVENTO FROM TMOV WHERE IDMOV = 3").toString(), QStringLiteral("5"));
}

// Financial generation: grouped movements of two parties are refused before anything
// changes; grouped movements of one party share the first one's key and generate once,
// with the sum of their base values; one by one, each its own; without the financial
// subsystem the run is refused with its answer.
TEST_P(MovimentoServContabil, FinancialRunGroupedAndOneByOne)
{
  EXPECT_EQ(Erro([&] {
              S()->GeraFinanceiro({"1", "3"}, true);
            }),
            QStringLiteral("Não é permitido gerar financeiro agrupado para movimentos de Clientes/Fornecedores "
                           "diferentes."));
  EXPECT_EQ(S()->GetModoOperacao(), 0);
  EXPECT_FALSE(S()->GetModoProcessamento());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TMOV WHERE STATUS = 'F'").toInt(), 0);

  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, true, QStringLiteral("TMOV.IDMOV IN (1, 2)"));
  Currency gerado;
  S()->OnFinanceiroGerado = [&](TMovimentoServ*, Currency Total) { gerado = Total; };
  S()->GeraFinanceiro({"2", "1"}, true);
  EXPECT_EQ(Registro, QStringList({"gera 1 300", "grava 1"}));
  EXPECT_EQ(gerado, Currency(300));
  auto q = OpenSQLQueryDB(Db, "SELECT IDMOVLCTPECUNO, STATUS FROM TMOV WHERE IDMOV IN (1, 2)", {});
  for (; !q->Eof(); q->Next()) {
    EXPECT_EQ(q->FieldByName("IDMOVLCTPECUNO")->AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("STATUS")->AsString(), QStringLiteral("F"));
  }

  // a movement that already generated its entries is refused by the rights
  Registro.clear();
  EXPECT_NE(Erro([&] { S()->GeraFinanceiro({"1", "3"}, false); }), QString());
  EXPECT_TRUE(Registro.isEmpty());
  Exec("UPDATE TMOV SET STATUS = 'A'");
  S()->GeraFinanceiro({"1", "3"}, false);
  EXPECT_EQ(Registro, QStringList({"gera 0 300", "grava 1", "gera 0 100", "grava 1"}));
  EXPECT_EQ(Valor("SELECT IDMOVLCTPECUNO FROM TMOV WHERE IDMOV = 3").toInt(), 3);

  // the grouped list goes into statements: nothing but numbers is taken
  EXPECT_EQ(Erro([&] { S()->GeraLancamentosFinanceiro(true, QStringLiteral("(1) OR (1=1)"), Currency()); }),
            QStringLiteral("Lista de movimentos inválida: \"(1) OR (1=1)\"."));

  Modulo.reset();
  InstalaFinanceiro({});
  Modulo = std::make_unique<TdmMovimentoServTeste>();
  Exec("UPDATE TMOV SET STATUS = 'A', IDMOVLCTPECUNO = NULL");
  EXPECT_EQ(Erro([&] { S()->GeraFinanceiro({"1"}, false); }),
            QStringLiteral("Geração de Lançamentos para o Financeiro: O módulo financeiro não está disponível nesta "
                           "instalação."));
  EXPECT_EQ(Valor("SELECT STATUS FROM TMOV WHERE IDMOV = 1").toString(), QStringLiteral("A"));
}

QX_INSTANTIATE_DB_TEST(MovimentoServContabil);
