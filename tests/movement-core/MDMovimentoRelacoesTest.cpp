/*
 * Checks what becomes of the rows that link movements when an item is deleted, when an apply fails
 * and when a new item is cancelled. Movement 50 is built with links in both directions and opened,
 * its item dataset is changed, and the outcome is read by SQL or from the datasets. Deletions
 * reach the relation tables only through Grava, so the tests look at the tables around that call.
 */
#include "MDServicosOutrosModulos.h"
#include "MovimentoSatelitesFixture.h"
#include "core/Exception.h"

namespace {

// The installed lambda writes to a local list of the test, so it has to be removed when the test
// ends.
struct EstornoInstalado {
  ~EstornoInstalado() { InstalaEstornaVinculoCotacaoMov(nullptr); }
};

class MovimentoRelacoesDb : public MovimentoSatelitesDb {
protected:
  void SetUp() override
  {
    MovimentoSatelitesDb::SetUp();
    // The reference-copy type below points to this reason; its quantity check is what makes the
    // item relations stay.
    Exec("INSERT INTO TMOTIVOREFMOV (CODCOLIGADA, IDMOTIVOREF, CONSISTEQTDEITENS) VALUES (1, 5, 1)");
  }
  void Relacao(int IdMovOrigem, int NSeqOrigem, int IdMovDestino, int NSeqDestino)
  {
    Insere(QStringLiteral("TITMMOVRELAC"), {{"CODCOLORIGEM", 1},
                                            {"IDMOVORIGEM", IdMovOrigem},
                                            {"NSEQITMMOVORIGEM", NSeqOrigem},
                                            {"CODCOLDESTINO", 1},
                                            {"IDMOVDESTINO", IdMovDestino},
                                            {"NSEQITMMOVDESTINO", NSeqDestino}});
  }
  void RelacaoMov(int IdMovOrigem, int IdMovDestino)
  {
    Insere(QStringLiteral("TMOVRELAC"), {{"CODCOLORIGEM", 1},
                                         {"IDMOVORIGEM", IdMovOrigem},
                                         {"CODCOLDESTINO", 1},
                                         {"IDMOVDESTINO", IdMovDestino},
                                         {"TIPORELAC", "P"}});
  }
  // Movement 50 of a type with the columns given: item 1 came from request 45 and two later
  // movements, 60 and 61, came from it; 60 has no other header relation, 61 has two. Item 2
  // went to 60 too.
  void Movimento(const QString& CodTmv, const QMap<QString, QVariant>& Tipo)
  {
    // Only movement 50 gets a row of its own here; 45, 55, 60 and 61 appear just as numbers in the
    // relations.
    TipoComDireitos(CodTmv, Tipo);
    InsereMovimento(50, CodTmv, {{"CODFILIAL", 1}, {"CODLOC", "01"}, {"STSCOMPRAS", "G"}});
    InsereItem(50, 1, 7, 4, 10);
    InsereItem(50, 2, 7, 1, 10);
    Relacao(45, 1, 50, 1);
    Relacao(50, 1, 60, 1);
    Relacao(50, 1, 61, 1);
    Relacao(50, 2, 60, 2);
    RelacaoMov(45, 50);
    RelacaoMov(50, 60);
    RelacaoMov(50, 61);
    RelacaoMov(55, 61);
    // Batch 1 serves the row below and batch 7 the cancelled item. The first test runs this twice
    // without deleting the batches, hence the NOT EXISTS.
    for (int lote : {1, 7})
      Exec(
          "INSERT INTO TLOTEPEPSUEPS (CODCOLIGADA, IDLOTE, IDPRD, CODFILIAL, SALDO) SELECT 1, :1, 7, 1, 10 WHERE NOT "
          "EXISTS (SELECT 1 FROM TLOTEPEPSUEPS WHERE CODCOLIGADA = 1 AND IDLOTE = :2)",
          {lote, lote});
    Exec("INSERT INTO TITMLOTEPEPSUEPS (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE) VALUES (1, 50, 2, 1, 1)");
    AbreMovimento(50);
  }
  // Reads the database and not the datasets, so deletions still waiting for the apply do not show.
  QList<QVariantList> Relacoes()
  {
    return Linhas(
        QStringLiteral("SELECT IDMOVORIGEM, NSEQITMMOVORIGEM, IDMOVDESTINO, NSEQITMMOVDESTINO FROM "
                       "TITMMOVRELAC ORDER BY IDMOVORIGEM, NSEQITMMOVORIGEM, IDMOVDESTINO"));
  }
  QList<QVariantList> RelacoesMov()
  {
    return Linhas(QStringLiteral("SELECT IDMOVORIGEM, IDMOVDESTINO FROM TMOVRELAC ORDER BY IDMOVORIGEM, IDMOVDESTINO"));
  }
};

TEST_P(MovimentoRelacoesDb, DeletedItemLosesItsRelationsAtTheApply)
{
  const EstornoInstalado estorno;
  QList<QVariantList> estornos;
  InstalaEstornaVinculoCotacaoMov([&](const QString& Sts, int IdMov, int NSeq, double Quantidade) {
    estornos << QVariantList{Sts, IdMov, NSeq, Quantidade};
  });
  const struct {
    const char* CodTmv;
    QMap<QString, QVariant> Tipo;
    QList<QVariantList> Relacoes;
  } casos[] = {
      // both item relations and the lone header relation of 60 go; 61 keeps its two
      {"2.1.50", {}, {{50, 2, 60, 2}}},
      // a reference copy whose reason checks quantities keeps the relations it is the origin of
      {"2.1.51", {{"USARCOPIA", 1}, {"IDMOTIVOREF", 5}}, {{50, 1, 60, 1}, {50, 1, 61, 1}, {50, 2, 60, 2}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.CodTmv);
    Movimento(QString::fromLatin1(c.CodTmv), c.Tipo);
    // Delete acts on the current item, so a failed search must stop the test here.
    ASSERT_TRUE(S()->LocalizaItem(50, 1));
    Modulo->TItmMov()->Delete();
    // nothing leaves before the apply
    EXPECT_EQ(Relacoes().size(), 4);
    estornos.clear();
    Modulo->Grava();
    // The reversal receives the header's STSCOMPRAS and the deleted item's number and quantity.
    EXPECT_EQ(estornos, (QList<QVariantList>{{"G", 50, 1, 4.0}}));
    EXPECT_EQ(Relacoes(), c.Relacoes);
    // The header rows end the same in both cases: 50 to 60 goes even where the item relations
    // stay. 45 to 50 remains although its one item relation belonged to the deleted item.
    EXPECT_EQ(RelacoesMov(), (QList<QVariantList>{{45, 50}, {50, 61}, {55, 61}}));
    Modulo.reset();
    // The next case inserts movement 50 again, so its rows are cleared, with items and header
    // last.
    for (const char* t : {"TITMMOVRELAC", "TMOVRELAC", "TITMLOTEPEPSUEPS", "TITMMOVCOMPL", "TITMMOV", "TMOV"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
  }
}

TEST_P(MovimentoRelacoesDb, FailedApplyLeavesEveryRelation)
{
  Movimento(QStringLiteral("2.1.50"), {});
  ASSERT_TRUE(S()->LocalizaItem(50, 1));
  Modulo->TItmMov()->Delete();
  // the last dataset of the movement fails: a cost batch the item already has
  Modulo->TItmMov()->Last();
  // Post accepts the row, whose key 1, 50, 2, 1 repeats the one Movimento inserted; the error
  // comes only from Grava.
  TDataSet* custo = D(mcTItmLotePepsUeps);
  custo->Append();
  for (const auto& [campo, valor] :
       {std::pair{"CODCOLIGADA", 1}, std::pair{"IDMOV", 50}, std::pair{"NSEQITMMOV", 2}, std::pair{"IDLOTE", 1}})
    custo->FieldByName(QLatin1String(campo))->SetAsInteger(valor);
  custo->Post();
  EXPECT_NE(Erro([&] { Modulo->Grava(); }), QString());
  // The whole apply is undone, including the item deletion: four relations of each sort and both
  // items are still there.
  EXPECT_EQ(Relacoes().size(), 4);
  EXPECT_EQ(RelacoesMov().size(), 4);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = 50")), (QList<QVariantList>{{2}}));
}

TEST_P(MovimentoRelacoesDb, CancelledNewItemLeavesNoRowsAndGivesBackItsNumbers)
{
  Movimento(QStringLiteral("2.1.50"), {});
  Insere(QStringLiteral("TITMMOVCOMPL"), {{"CODCOLIGADA", 1}, {"IDMOV", 50}, {"NSEQITMMOV", 1}});
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 50, 1, 10, 4)");
  // Movimento has already opened the movement, so it is opened anew to load the two rows just
  // inserted.
  Modulo.reset();
  AbreMovimento(50);
  const int seq = S()->ProximoNSeqItmMov(), num = S()->ProximoNumeroSequencial(), ori = S()->ProximoNSeqOrigem();
  ASSERT_EQ(seq, 3);
  // Counts an item's rows whichever item is current: the filter is lifted for the walk and then
  // put back as it was. The cursor is not restored.
  auto conta = [&](int Indice, int NSeq) {
    TDataSet* d = D(Indice);
    const bool filtrado = d->Filtered();
    d->SetFiltered(false);
    int n = 0;
    for (d->First(); !d->Eof(); d->Next())
      n += d->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() == NSeq;
    d->SetFiltered(filtrado);
    return n;
  };
  // The splitting mode keeps the complement row of the cancelled item. It has to run last, because
  // that leftover row would make the count after the Append 2 instead of 1.
  const struct {
    quint8 Modo;
    int Complementos;
  } casos[] = {{TMovimentoServico::moNormal, 0}, {TMovimentoServico::moDesdobramento, 1}};
  TDataSet* itens = Modulo->TItmMov();
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Modo));
    S()->SetModoOperacao(c.Modo);
    // Append alone numbers the item 3, moves the counter to 4 and creates the complement row.
    itens->Append();
    ASSERT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 3);
    EXPECT_EQ(S()->ProximoNSeqItmMov(), seq + 1);
    EXPECT_EQ(conta(mcTItmMovCompl, 3), 1);
    for (int i : {mcTItmLotePrd, mcTItmNumSerie, mcTItmLotePepsUeps}) {
      TDataSet* d = D(i);
      d->Append();
      d->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
      d->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(50);
      d->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(3);
      if (i == mcTItmLotePrd)
        d->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(11);
      else if (i == mcTItmNumSerie)
        d->FieldByName(QStringLiteral("NUMSERIE"))->SetAsString(QStringLiteral("S9"));
      else
        d->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(7);
      d->Post();
    }
    itens->Cancel();
    EXPECT_EQ(conta(mcTItmMovCompl, 3), c.Complementos);
    for (int i : {mcTItmLotePrd, mcTItmNumSerie, mcTItmLotePepsUeps})
      EXPECT_EQ(conta(i, 3), 0) << i;
    // The numbers must be back at their starting values, or the second pass would not get item 3
    // again.
    EXPECT_EQ(S()->ProximoNSeqItmMov(), seq);
    EXPECT_EQ(S()->ProximoNumeroSequencial(), num);
    EXPECT_EQ(S()->ProximoNSeqOrigem(), ori);
    // the other items' rows stay
    EXPECT_EQ(conta(mcTItmMovCompl, 1), 1);
    EXPECT_EQ(conta(mcTItmLotePrd, 1), 1);
    EXPECT_EQ(conta(mcTItmLotePepsUeps, 2), 1);
  }
  // an item being edited, not new, loses nothing when cancelled
  itens->First();
  itens->Edit();
  itens->Cancel();
  EXPECT_EQ(conta(mcTItmMovCompl, 1), 1);
  EXPECT_EQ(conta(mcTItmLotePrd, 1), 1);
  // Giving a number back here would bring the counter to 2, which an existing item already has.
  EXPECT_EQ(S()->ProximoNSeqItmMov(), seq);
}

QX_INSTANTIATE_DB_TEST(MovimentoRelacoesDb);

}  // namespace
