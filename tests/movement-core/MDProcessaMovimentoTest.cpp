#include "MDClasses.h"
#include "MDEstoqueInterface.h"
#include "ModuloMovimentoFixture.h"
#include "PLPluginMan.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "db/TDatabase.h"

namespace {

// Records the movements whose stock effect was applied.
class ProcEstoque : public IMDEstoqueMov {
public:
  ProcEstoque() : FAnterior(EstoqueMov()) { SetEstoqueMov(this); }
  ~ProcEstoque() override { SetEstoqueMov(FAnterior); }
  void AtualizaEstoqueMov(TDataSet* Movimento, TTMV*, bool Estorna, TObject* Lotes, bool Ultimo) override
  {
    EXPECT_FALSE(Estorna);
    EXPECT_EQ(Lotes, nullptr);
    EXPECT_FALSE(Ultimo);
    Aplicados << Movimento->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  }
  QList<int> Aplicados;

private:
  IMDEstoqueMov* FAnterior;
};

// The save's batch routine, failing for one movement.
class ProcRotinaLotes {
public:
  explicit ProcRotinaLotes(int Falha)
  {
    RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"),
                       [this, Falha](TDatabase&, const QString&, QList<TSqlValue>& P) {
                         Salvos << P.value(0).Value.toInt();
                         if (Salvos.last() == Falha)
                           throw Exception(QStringLiteral("Saldo de recorte inconsistente"));
                       });
  }
  ~ProcRotinaLotes() { RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"), nullptr); }
  QList<int> Salvos;
};

// Registers a command for an event while it lives.
struct ProcComando {
  explicit ProcComando(const QString& Evento)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Processa"), Evento, 0, 0, [](QObject*) {});
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~ProcComando() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

// Sales of a type that bills (2.1.01) and of one that neither bills nor orders (2.1.02),
// processed through the program's own movement data module.
class ProcessaMovimentoDb : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz SA', "
        "'Matriz', 'ES')");
    Tipo(QStringLiteral("2.1.01"), {{"FATURA", 1}, {"GERAMOVPED", 0}});
    Tipo(QStringLiteral("2.1.02"), {{"FATURA", 0}, {"GERAMOVPED", 0}});
    TodosDireitos(QStringLiteral("2.1.01"));
    TodosDireitos(QStringLiteral("2.1.02"));
    for (int id = 1; id <= 5; ++id)
      InsereMovimento(id, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}, {"CODLOC", "01"}, {"STATUS", "R"}});
    NovoModulo();
  }
  // A module over the type as it stands now.
  void NovoModulo()
  {
    Modulo.reset();
    LimpaCachesModulo();
    Modulo = std::make_unique<TdmMovimento>();
    S()->SetCodFilial(1);
  }
  void TearDown() override
  {
    Modulo.reset();
    CloseSharedDataSets();
    LimpaCachesModulo();
    ModuloMovimentoSession::TearDown();
  }

  static std::unique_ptr<TSelectionList> Lista(std::initializer_list<const char*> Ids)
  {
    auto l = std::make_unique<TSelectionList>();
    for (const char* id : Ids)
      l->AddSelecao(QString::fromLatin1(id));
    return l;
  }
  QString Estados() const
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT IDMOV, STATUS, FLAGPROCESSADO FROM TMOV ORDER BY IDMOV")))
      r << QStringLiteral("%1%2%3").arg(l.value(0).toInt()).arg(l.value(1).toString()).arg(l.value(2).toInt());
    return r.join(u' ');
  }

  TMovimentoServ* S() const { return Modulo->Serv(); }
};

// Every movement is checked before any changes: a bad one anywhere in the selection
// leaves all of them as they were; an empty selection changes nothing.
TEST_P(ProcessaMovimentoDb, ValidationRefusesTheWholeSelection)
{
  Exec("UPDATE TMOV SET STATUS = 'N' WHERE IDMOV = 3");
  Exec("UPDATE TMOV SET INTEGRAAPLICACAO = 'N', STATUS = 'Z', FLAGPROCESSADO = 1 WHERE IDMOV = 4");
  Exec("UPDATE TMOV SET INTEGRAAPLICACAO = 'N', STATUS = 'R' WHERE IDMOV = 5");
  const ProcEstoque estoque;
  const QString antes = Estados();
  const struct {
    std::unique_ptr<TSelectionList> Lista;
    const char* Erro;
  } casos[] = {
      {Lista({}), ""},
      {Lista({"1", "2", "3"}), "Todos os movimentos devem ter Status \"Não Processado\"."},
      {Lista({"1", "5"}),
       "Todos os movimentos incluídos pelo QX Reparana devem ter status \"Terminado\" ou \"A Faturar\"."},
      {Lista({"1", "4"}), "O movimento 000004 A de 10/06/2024 já foi processado."},
      {Lista({"1", "99"}), "Movimento Id. 99 não encontrado!"},
      {Lista({"1", "x"}), "'x' não é um valor inteiro válido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Erro);
    EXPECT_EQ(Erro([&] { S()->ProcessaMovimentos(c.Lista.get()); }), QString::fromUtf8(c.Erro));
    EXPECT_FALSE(S()->GetModoProcessamento());
    EXPECT_EQ(Estados(), antes);
  }
  EXPECT_TRUE(estoque.Aplicados.isEmpty());
}

// Each movement in a transaction of its own: when the third of five fails to save, the
// first two stay processed, the third is rolled back and the last two are untouched.
TEST_P(ProcessaMovimentoDb, FailureKeepsTheCommittedMovementsAndStops)
{
  Exec("UPDATE TMOV SET CODTMV = '2.1.02' WHERE IDMOV = 2");
  const ProcEstoque estoque;
  const ProcRotinaLotes rotina(3);
  const auto lista = Lista({"1", "2", "3", "4", "5"});
  EXPECT_EQ(Erro([&] { S()->ProcessaMovimentos(lista.get()); }),
            QStringLiteral("Erro na gravação do movimento: \rSaldo de recorte inconsistente"));
  EXPECT_EQ(Estados(), QStringLiteral("1A0 2N0 3R0 4R0 5R0"));
  EXPECT_EQ(estoque.Aplicados, (QList<int>{1, 2, 3}));
  EXPECT_EQ(rotina.Salvos, (QList<int>{1, 2, 3}));
  EXPECT_FALSE(S()->GetModoProcessamento());
  EXPECT_FALSE(DefaultConnection()->InTransaction());
  EXPECT_TRUE(S()->RegeraFinanceiro());
  EXPECT_TRUE(S()->Recontabilizar());
}

// Inside the caller's transaction the batch neither commits nor rolls back: the
// caller's outcome decides for every movement.
TEST_P(ProcessaMovimentoDb, CallerTransactionDecides)
{
  const ProcEstoque estoque;
  const auto lista = Lista({"1", "2"});
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  try {
    S()->ProcessaMovimentos(lista.get());
    EXPECT_TRUE(db->InTransaction());
  } catch (...) {
    db->Rollback();
    throw;
  }
  db->Rollback();
  EXPECT_EQ(Estados(), QStringLiteral("1R0 2R0 3R0 4R0 5R0"));
  EXPECT_EQ(estoque.Aplicados, (QList<int>{1, 2}));
}

// A maintenance-module movement is flagged and keeps its status; a registered command
// takes the stock effect and the save, while the header's change is still posted.
TEST_P(ProcessaMovimentoDb, MaintenanceMovementsAndTheProcessingCommand)
{
  Exec("UPDATE TMOV SET INTEGRAAPLICACAO = 'N', STATUS = 'A', FLAGPROCESSADO = 0 WHERE IDMOV = 1");
  {
    const ProcEstoque estoque;
    const ProcRotinaLotes rotina(0);
    const auto lista = Lista({"1", "2"});
    const ProcComando comando(QStringLiteral("ccOnProcessaMov"));
    S()->ProcessaMovimentos(lista.get());
    EXPECT_EQ(Estados(), QStringLiteral("1A1 2A0 3R0 4R0 5R0"));
    EXPECT_TRUE(estoque.Aplicados.isEmpty());
    EXPECT_TRUE(rotina.Salvos.isEmpty());
  }

  // without the command, and without a stock service, a type that moves stock is refused
  Exec("UPDATE TMOV SET STATUS = 'R' WHERE IDMOV = 3");
  AtualizaTipo(QStringLiteral("EFEITOSALDOA1 = 'D'"), QStringLiteral("2.1.01"));
  NovoModulo();
  const auto tres = Lista({"3"});
  EXPECT_EQ(Erro([&] { S()->ProcessaMovimentos(tres.get()); }),
            QStringLiteral("Erro na gravação do movimento: \rO controle de estoque não está disponível."));
  EXPECT_EQ(Estados(), QStringLiteral("1A1 2A0 3R0 4R0 5R0"));
}

// The coupon-less movements of a selection: cancelled ones and those with a register or
// a coupon number drop out; none left is an error.
TEST_P(ProcessaMovimentoDb, MovementsWithoutCoupon)
{
  Exec("UPDATE TMOV SET STATUS = 'C' WHERE IDMOV = 1");
  Exec("UPDATE TMOV SET NUMEROCUPOM = 77 WHERE IDMOV = 2");
  Exec("UPDATE TMOV SET NUMEROCAIXA = 3 WHERE IDMOV = 3");
  const auto lista = Lista({"5", "1", "2", "3", "4"});
  const std::unique_ptr<TSelectionList> semCupom = S()->MovimentosSemCupom(lista.get());
  ASSERT_EQ(semCupom->Count(), 2);
  EXPECT_EQ(semCupom->Strings(0), QStringLiteral("5"));
  EXPECT_EQ(semCupom->Strings(1), QStringLiteral("4"));
  const auto emitidos = Lista({"1", "2", "3"});
  EXPECT_EQ(Erro([&] { S()->MovimentosSemCupom(emitidos.get()); }),
            QStringLiteral("Já foram emitidos cupons fiscais para todos os movimentos válidos selecionados"));
}

QX_INSTANTIATE_DB_TEST(ProcessaMovimentoDb);

}  // namespace
