/*
 * Runs the data module's debit, credit and apportionment datasets against a real database, from
 * opening through applying to cancelling. The fixture stores the rows, builds a one-record
 * movement header and lets the generator's binding open the datasets for that movement. The tests
 * then edit those datasets, which hold their changes until AplicaAtualizacoes, and compare what is
 * pending with what a separate query finds stored.
 */
#include "MDCacheTMV.h"
#include "MDContabilMov.h"
#include "MDdmContMov.h"
#include "QXSBDE.h"
#include "TipoMovimentoFixture.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>

// Movement 500 with a debit line, a credit line and an apportionment row already stored;
// the data module's line datasets opened by a generator bound to the movement.
class ContabMovDm : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    Exec(
        "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, RATEIO) VALUES (1, '1.1', 'Caixa', 'C1', "
        "'0'), (1, '2.1', 'Vendas', 'V1', '0')");
    Exec(
        "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, ATIVO) VALUES "
        "(1, 500, 1, 1, 1, '1.1', 10, 1), (1, 500, 2, 2, 1, '2.1', 10, 1), (1, 501, 3, 2, 1, '2.1', 99, 1)");
    Exec(
        "INSERT INTO ZMOVRAT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
        "CODCONTAGER, VALOR) VALUES (1, 500, 1, 1, 1, '1.1', 1, 'G1', 10)");
    InsereTipo(1, QStringLiteral("2.2.01"));
    LimpaCachesModulo();
    Cab = std::make_unique<TClientDataSet>();
    Cab->FieldDefs()->Add(QStringLiteral("CODCOLIGADA"), ftInteger);
    Cab->FieldDefs()->Add(QStringLiteral("IDMOV"), ftInteger);
    Cab->FieldDefs()->Add(QStringLiteral("CODFILIAL"), ftInteger);
    Cab->CreateDataSet();
    Cab->AppendRecord({1, 500, 1});
    Dm = std::make_unique<TfdmContabMov>();
    G = std::make_unique<TMDContabil>(CamposContabilizacao(), -1);
    // The rows above have to be stored and the header filled by now, because this call opens the
    // line datasets for the header's movement.
    InicializaContabilMov(CacheTMV()->GetTMV(QStringLiteral("2.2.01")), Cab.get(), nullptr, G.get(), nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, Dm->qMovContRat, Dm->qMovContCred, Dm->qMovContDeb);
  }
  void TearDown() override
  {
    // The generator is closed down to nesting 0 and released before the data module, since it is
    // bound to that module's datasets. The test on G covers a SetUp that stopped before creating
    // it.
    while (G && G->Aninhamento() > 0)
      G->Finaliza();
    G.reset();
    Dm.reset();
    TipoMovimentoSession::TearDown();
  }
  // "IDMOVCONT:TIPO:CODCONTA" of the movement's stored lines, by IDMOVCONT.
  QString Gravadas()
  {
    // Reads through its own query, so pending dataset changes do not show. The rows from SetUp
    // give "1:1:1.1 2:2:2.1".
    QStringList r;
    auto q =
        OpenSQLQueryDB(Db, "SELECT IDMOVCONT, TIPO, CODCONTA FROM ZMOVCONT WHERE IDMOV = 500 ORDER BY IDMOVCONT", {});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1:%2:%3")
               .arg(q->Fields()->Fields(0)->AsString(), q->Fields()->Fields(1)->AsString(),
                    q->Fields()->Fields(2)->AsString());
    return r.join(u' ');
  }
  void Linha(TDataSet* D, int Id, int Tipo, const char* Conta)
  {
    D->Append();
    D->FieldByName("CODCOLIGADA")->SetAsInteger(1);
    D->FieldByName("IDMOV")->SetAsInteger(500);
    D->FieldByName("IDMOVCONT")->SetAsInteger(Id);
    D->FieldByName("TIPO")->SetAsInteger(Tipo);
    D->FieldByName("CODCOLCONTA")->SetAsInteger(1);
    D->FieldByName("CODCONTA")->SetAsString(QString::fromLatin1(Conta));
    D->FieldByName("VALOR")->SetAsFloat(10);
    // Post leaves the line pending in the dataset; the database sees it at AplicaAtualizacoes.
    D->Post();
  }

  std::unique_ptr<TClientDataSet> Cab;
  std::unique_ptr<TfdmContabMov> Dm;
  std::unique_ptr<TMDContabil> G;
};

// The generator's binding opens the movement's rows; the lines show their account.
TEST_P(ContabMovDm, BindingOpensTheMovementsLines)
{
  ASSERT_TRUE(Dm->qMovContDeb->Active());
  EXPECT_EQ(Dm->qMovContDeb->RecordCount(), 1);
  EXPECT_EQ(Dm->qMovContCred->RecordCount(), 1);
  Dm->qMovContDeb->First();  // the apportionment follows the line
  EXPECT_EQ(Dm->qMovContRat->RecordCount(), 1);
  EXPECT_EQ(Dm->qMovContDeb->FieldByName("DESCCONTA")->AsString(), QStringLiteral("Caixa"));
  EXPECT_EQ(Dm->qMovContCred->FieldByName("REDUZIDO")->AsString(), QStringLiteral("V1"));
  EXPECT_EQ(Dm->qMovContDeb->FieldByName("CODCONTA")->DisplayLabel, QStringLiteral("Conta Contábil"));
  Dm->qMovContDeb->Append();
  EXPECT_EQ(Dm->qMovContDeb->FieldByName("ATIVO")->AsInteger(), 1);
  Dm->qMovContDeb->Cancel();
}

// Regenerating swaps the keys of the two lines: deletions reach the database first.
TEST_P(ContabMovDm, RegeneratedLinesDeleteFirst)
{
  // The apportionment goes first, while the debit line it follows still exists.
  for (TDataSet* d : {static_cast<TDataSet*>(Dm->qMovContRat), static_cast<TDataSet*>(Dm->qMovContDeb),
                      static_cast<TDataSet*>(Dm->qMovContCred)})
    while (!d->IsEmpty())
      d->Delete();
  // Key 2 was the credit line and becomes a debit, and key 1 the reverse. Inserting debit 2 before
  // the stored credit 2 is deleted would collide.
  Linha(Dm->qMovContDeb, 2, 1, "2.1");
  Linha(Dm->qMovContCred, 1, 2, "1.1");
  Dm->AplicaAtualizacoes();
  EXPECT_EQ(Gravadas(), QStringLiteral("1:2:1.1 2:1:2.1"));
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM ZMOVRAT", {}, 0).toInt(), 0);
  EXPECT_FALSE(Dm->qMovContDeb->UpdatesPending());
}

// A line whose key is taken gives the dataset's message and stays pending; cancelling
// drops it.
TEST_P(ContabMovDm, RepeatedKeyIsRefusedAndStaysPending)
{
  // Key 3 is held by movement 501, which this dataset does not show, so Post accepts the line and
  // the refusal comes when it is applied.
  Linha(Dm->qMovContCred, 3, 2, "2.1");
  EXPECT_EQ(Erro([&] { Dm->AplicaAtualizacoes(); }), QStringLiteral("Lançamento de crédito com chave repetida."));
  EXPECT_TRUE(Dm->qMovContCred->UpdatesPending());
  EXPECT_EQ(Gravadas(), QStringLiteral("1:1:1.1 2:2:2.1"));
  Dm->CancelaAtualizacoes();
  EXPECT_FALSE(Dm->qMovContCred->UpdatesPending());
  EXPECT_EQ(Dm->qMovContCred->RecordCount(), 1);
}

QX_INSTANTIATE_DB_TEST(ContabMovDm);
