#include "MDClasses.h"
#include "MDEstoqueInterface.h"
#include "MDRegistroEstoque.h"
#include "ModuloMovimentoFixture.h"
#include "ui/ScriptedDialogs.h"

namespace {

// The movement store over a sale type that takes slot 2 out, with the stock engine
// installed as at start-up.
class ArmazenaEstoque : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    FAnterior = EstoqueMov();
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz SA', "
        "'Matriz', 'ES')");
    Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')");
    AtualizaTipo(QStringLiteral("EFEITOSALDOA2 = 'D'"), QStringLiteral("2.2.01"));
    RegistraEstoque();
    RecriaModulo();
    Modulo->Serv()->SetCodFilial(1);
  }
  void TearDown() override
  {
    SetEstoqueMov(FAnterior);
    ModuloMovimentoSession::TearDown();
  }
  // Slot 2 of product 10 at branch 1, location "01" (none: no row).
  QString Saldo()
  {
    const QVariant v = ExecSQLValorDB(
        Db, QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 10 AND CODFILIAL = 1 AND CODLOC = '01'"), {},
        QVariant());
    return v.isNull() ? QStringLiteral("none") : QString::number(v.toDouble());
  }
  int NovaVenda(double Quantidade, const char* Status)
  {
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("000777"));
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    Cab("CODFILIAL")->SetAsInteger(1);
    Cab("CODLOC")->SetAsString(QStringLiteral("01"));
    Cab("STATUS")->SetAsString(QLatin1String(Status));
    NovoItem(10, Quantidade, 10);
    Modulo->Salvar();
    return Modulo->IdMovGravado();
  }

  IMDEstoqueMov* FAnterior = nullptr;
};

// A sale moves stock once when stored; stored again with another quantity it moves only
// the difference; deleted, its effect is taken back. A movement waiting to be processed
// (status "R") moves nothing.
TEST_P(ArmazenaEstoque, StoredMovementsCarryTheirStockEffect)
{
  const int id = NovaVenda(2, "A");
  ASSERT_GT(id, 0);
  EXPECT_EQ(Saldo(), QStringLiteral("-2"));

  RecriaModulo();
  Modulo->Serv()->SetCodFilial(1);
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Edit();
  Item("QUANTIDADE")->SetAsFloat(5);
  Modulo->TItmMov()->Post();
  Modulo->Salvar();
  EXPECT_EQ(Saldo(), QStringLiteral("-5"));

  EXPECT_EQ(ExcluiMovimento(RequisicaoExclusaoMovimento(1, QStringLiteral("ANA"), QString::number(id))), QString());
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
  EXPECT_EQ(Saldo(), QStringLiteral("0"));

  RecriaModulo();
  Modulo->Serv()->SetCodFilial(1);
  NovaVenda(3, "R");
  EXPECT_EQ(Saldo(), QStringLiteral("0"));
}

// With the negative balance blocked, a sale beyond the stock is refused when stored and
// when processed: nothing of it is stored, the processed one stays waiting, and the
// balance is untouched.
TEST_P(ArmazenaEstoque, BlockedNegativeBalanceStoresNothing)
{
  ASSERT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1")), 1);
  Exec("UPDATE zPAR SET LIMNEGSALDO2 = 'B'");
  Exec("INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 10, 1, '01', 1)");
  const QString mensagem = QStringLiteral("Saldo 2 após a movimentação: -1");
  EXPECT_TRUE(Erro([&] { NovaVenda(2, "A"); }).contains(mensagem));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOV")), 0);
  EXPECT_EQ(Saldo(), QStringLiteral("1"));

  RecriaModulo();
  Modulo->Serv()->SetCodFilial(1);
  const int id = NovaVenda(2, "R");
  ASSERT_GT(id, 0);
  TSelectionList lista;
  lista.AddSelecao(QString::number(id));
  EXPECT_TRUE(Erro([&] { Modulo->Serv()->ProcessaMovimentos(&lista); }).contains(mensagem));
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = :1"), {id}, QVariant()).toString(),
            QStringLiteral("R"));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1 AND FLAGEFEITOSALDO IS NOT NULL"),
                  {id}),
            0);
  EXPECT_EQ(Saldo(), QStringLiteral("1"));
}

// An "A" limit shows its warning on the stored balance each time an item is posted in the
// movement, and keeps the item.
TEST_P(ArmazenaEstoque, PostedItemShowsTheBalanceWarning)
{
  Exec("UPDATE zPAR SET LIMNEGSALDO2 = 'A'");
  Exec("INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 10, 1, '01', -1)");
  LimpaCachesModulo();
  RecriaModulo();
  Modulo->Serv()->SetCodFilial(1);
  TScriptedDialogService dialogos;
  TDialogServiceScope escopo(&dialogos);
  dialogos.Answer(mrOk, QStringLiteral("Saldo Insuficiente !"));
  Modulo->TMov()->Insert();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("000778"));
  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  Cab("CODCOLCFO")->SetAsInteger(1);
  Cab("CODFILIAL")->SetAsInteger(1);
  Cab("CODLOC")->SetAsString(QStringLiteral("01"));
  NovoItem(10, 2, 10);
  ASSERT_EQ(dialogos.Shown().size(), 1);
  EXPECT_EQ(dialogos.Shown()[0].Type, mtWarning);
  EXPECT_EQ(Modulo->TItmMov()->RecordCount(), 1);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(ArmazenaEstoque);
