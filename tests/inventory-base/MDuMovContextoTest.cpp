#include "MovimentoFixture.h"
#include "MDPlugins.h"
#include "MDuMovContexto.h"
#include "PLPluginMan.h"
#include "db/TDataSource.h"
#include "db/TUpdateSQL.h"

namespace {

// The movement's datasets as the movement data module builds them: the header, the items
// and the item grid in cached updates, the item taxes filtered to the current item, the
// others closed.
class MovContextoDb : public MovimentoSession {
protected:
  void SetUp() override
  {
    MovimentoSession::SetUp();
    InsereTipo(1, QStringLiteral("2.1.01"), {{"GERARLOGMOV", 1}});
    InsereMovimento(1, QStringLiteral("2.1.01"));
    for (int n = 1; n <= 2; ++n)
      Insere(QStringLiteral("TITMMOV"), {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", n}, {"IDPRD", 10 + n}});
    LimpaCachesModulo();

    auto ds = std::make_unique<TaDataSets>();
    for (int i = 0; i < mcNumDataSets; ++i) {
      QString sql = QStringLiteral("SELECT * FROM TMOV WHERE 1 = 0");
      if (i == mcTMov)
        sql = QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 1");
      else if (i == mcTItmMov || i == mcTTrbItmMov || i == mcTItmMovGrd)
        sql = QStringLiteral("SELECT * FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = 1 ORDER BY NSEQITMMOV");
      Conjuntos.push_back(CreateSQLQueryDB(Main.get(), sql, {}, true));
      ds->AddDataSet(Conjuntos.back().get());
    }
    auto fontes = std::make_unique<TaDataSources>();
    for (int i = 0; i < mcNumDataSources; ++i) {
      Fontes.push_back(std::make_unique<TDataSource>());
      fontes->AddDataSource(Fontes.back().get());
    }
    Contexto = std::make_unique<TMovimentoContexto>(std::move(ds), std::move(fontes));

    Upd.ModifySQL << QStringLiteral(
        "UPDATE TITMMOV SET IDPRD = :IDPRD WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND "
        "IDMOV = :OLD_IDMOV AND NSEQITMMOV = :OLD_NSEQITMMOV");
    Upd.InsertSQL << QStringLiteral(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD) VALUES "
        "(:CODCOLIGADA, :IDMOV, :NSEQITMMOV, :IDPRD)");
    Upd.DeleteSQL << QStringLiteral(
        "DELETE FROM TITMMOV WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV "
        "AND NSEQITMMOV = :OLD_NSEQITMMOV");
    TDataSet* itens = Itens();
    itens->SetCachedUpdates(true);
    itens->SetUpdateObject(&Upd);
    // the data module's handler: deletions in the first pass, the rest in the second
    itens->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction& action) {
      Passos << (Contexto->AplicandoExclusoes() ? QStringLiteral("1") : QStringLiteral("2")) +
                    QString::number(int(kind));
      if ((kind == ukDelete) == Contexto->AplicandoExclusoes())
        Upd.Apply(kind);
      action = kind != ukDelete && Contexto->AplicandoExclusoes() ? uaSkip : uaApplied;
    };
    itens->Open();
    Mov()->SetCachedUpdates(true);
    Mov()->OnCalcFields = [](TDataSet*) {};
    Mov()->Open();
    TDataSet* taxas = Contexto->DataSet(mcTTrbItmMov);
    taxas->SetFilter(QStringLiteral("NSEQITMMOV = 1"));
    taxas->SetFiltered(true);
    taxas->Open();
    Contexto->SetOnItemExcluido(
        [this](TDataSet* d) { Excluidos << d->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(); });
  }
  void TearDown() override
  {
    Contexto.reset();
    Conjuntos.clear();
    MovimentoSession::TearDown();
  }
  TDataSet* Mov() { return Contexto->TMov(); }
  TDataSet* Itens() { return Contexto->TItmMov(); }
  // Item 1 deleted and a new item 1 appended in its place.
  void TrocaItem()
  {
    TDataSet* itens = Itens();
    ASSERT_TRUE(itens->Locate(QStringLiteral("NSEQITMMOV"), 1));
    itens->Delete();
    itens->Append();
    itens->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    itens->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(1);
    itens->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(1);
    itens->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(99);
  }
  QString Produtos()
  {
    QStringList r;
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQueryDB(Main.get(),
                       QStringLiteral("SELECT NSEQITMMOV, IDPRD FROM TITMMOV WHERE IDMOV = 1 ORDER BY NSEQITMMOV"), {});
    for (q->First(); !q->Eof(); q->Next())
      r << QStringLiteral("%1:%2").arg(q->Fields(0)->AsInteger()).arg(q->Fields(1)->AsInteger());
    return r.join(u' ');
  }
  std::vector<std::unique_ptr<TQXSQuery>> Conjuntos;
  std::vector<std::unique_ptr<TDataSource>> Fontes;
  std::unique_ptr<TMovimentoContexto> Contexto;
  TUpdateSQL Upd;
  QStringList Passos;
  QList<int> Excluidos;
};

// Removes the commands it registered.
struct MovContextoComando {
  MovContextoComando(const QString& Evento, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Log"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~MovContextoComando() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

// A deleted item and a new one with the same key: every deletion reaches the database
// before any insert; the deleted item is announced once.
TEST_P(MovContextoDb, DeletionsBeforeInsertsWithTheSameKey)
{
  TrocaItem();
  Main->StartTransaction();
  Contexto->AplicaAtualizacoes();
  Main->Commit();
  Contexto->ConfirmaAtualizacoes();
  EXPECT_EQ(Produtos(), QStringLiteral("1:99 2:12"));
  EXPECT_EQ(Passos, (QStringList{"12", "11", "22", "21"}));
  EXPECT_EQ(Excluidos, QList<int>{1});
  EXPECT_FALSE(Itens()->UpdatesPending());
  EXPECT_FALSE(Contexto->AplicandoExclusoes());
  EXPECT_FALSE(Contexto->GeraLog());  // no command for the log event

  // a save without deleted items announces none
  Excluidos.clear();
  ASSERT_TRUE(Itens()->Locate(QStringLiteral("NSEQITMMOV"), 2));
  Itens()->Edit();
  Itens()->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(55);
  Contexto->AplicaAtualizacoes();
  Contexto->ConfirmaAtualizacoes();
  EXPECT_EQ(Excluidos, QList<int>());
  EXPECT_EQ(Produtos(), QStringLiteral("1:99 2:55"));
}

// With a command for the log event, the plug-in sees the pending changes before they are
// applied, with the five tables in order.
TEST_P(MovContextoDb, ChangeLogSeesPendingChanges)
{
  QStringList tabelas;
  int idMov = 0;
  QString visto;
  MovContextoComando comando(QStringLiteral("ccOnInsertMovLog"), [&](QObject* p) {
    auto* log = qobject_cast<TPlgLogMov*>(p);
    ASSERT_NE(log, nullptr);
    idMov = log->IdMov;
    for (const auto& [nome, d] : log->Tabelas)
      tabelas << nome + (d ? QString() : QStringLiteral("?"));
    visto = Produtos();
  });
  TrocaItem();
  Contexto->AplicaAtualizacoes();
  EXPECT_TRUE(Contexto->GeraLog());
  EXPECT_EQ(idMov, 1);
  EXPECT_EQ(tabelas, (QStringList{"TMOV", "TMOVHISTORICO", "TITMMOV", "TTRBMOV", "TTRBMOV"}));
  EXPECT_EQ(visto, QStringLiteral("1:11 2:12"));
  EXPECT_EQ(Produtos(), QStringLiteral("1:99 2:12"));
}

// A failure in the second pass escapes with the filters, the calculated fields and the
// pass flag restored; the caller's rollback leaves the database as it was and the
// changes can still be cancelled.
TEST_P(MovContextoDb, FailureInTheSecondPassRestoresTheDataSets)
{
  TDataSet* grade = Contexto->DataSet(mcTItmMovGrd);
  grade->SetCachedUpdates(true);
  grade->OnUpdateRecord = [this](TDataSet*, TUpdateKind, TUpdateAction& action) {
    if (!Contexto->AplicandoExclusoes())
      throw EDatabaseError(QStringLiteral("falha na grade"));
    action = uaSkip;
  };
  grade->Open();
  grade->Edit();
  grade->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(7);
  TrocaItem();
  Main->StartTransaction();
  EXPECT_EQ(Erro([&] { Contexto->AplicaAtualizacoes(); }), QStringLiteral("falha na grade"));
  Main->Rollback();
  EXPECT_FALSE(Contexto->AplicandoExclusoes());
  EXPECT_TRUE(Contexto->DataSet(mcTTrbItmMov)->Filtered());
  EXPECT_TRUE(static_cast<bool>(Mov()->OnCalcFields));
  EXPECT_EQ(Produtos(), QStringLiteral("1:11 2:12"));
  EXPECT_TRUE(Itens()->UpdatesPending());
  Contexto->CancelaAtualizacoes();
  EXPECT_FALSE(Itens()->UpdatesPending());
  EXPECT_FALSE(grade->UpdatesPending());
  EXPECT_TRUE(Contexto->DataSet(mcTTrbItmMov)->Filtered());
}

// Open edits are posted from the details up; the header only when asked.
TEST_P(MovContextoDb, PostsOpenEdits)
{
  Mov()->Edit();
  Mov()->FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("B"));
  Itens()->Edit();
  Itens()->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(5);
  Contexto->PostaDataSets(false);
  EXPECT_EQ(Itens()->State(), dsBrowse);
  EXPECT_EQ(Mov()->State(), dsEdit);
  Contexto->PostaDataSets(true);
  EXPECT_EQ(Mov()->State(), dsBrowse);
  EXPECT_TRUE(Mov()->UpdatesPending());

  EXPECT_TRUE(TMovimentoContexto::DataSetDetalhe(mcTItmLotePepsUeps));
  EXPECT_FALSE(TMovimentoContexto::DataSetDetalhe(mcTItmMov));
  EXPECT_EQ(Contexto->DataSet(mcTComponenteCarga), Conjuntos[44].get());
  EXPECT_EQ(Contexto->DataSource(mcdsItmMovCompl), Fontes[5].get());
  TContratoContexto contrato(Itens());
  EXPECT_EQ(contrato.Titulo, QStringLiteral("Associação ao item de contrato"));
  EXPECT_EQ(contrato.Pergunta, QStringLiteral("Escolha o item de contrato desejado:"));
  EXPECT_FALSE(contrato.Confirmado);
}

QX_INSTANTIATE_DB_TEST(MovContextoDb);

}  // namespace
