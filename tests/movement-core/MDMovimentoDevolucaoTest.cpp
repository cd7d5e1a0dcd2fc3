#include "MovimentoSatelitesFixture.h"
#include "core/Exception.h"

namespace {

class MovimentoDevolucaoDb : public MovimentoSatelitesDb {
protected:
  void SetUp() override
  {
    MovimentoSatelitesDb::SetUp();
    Exec("INSERT INTO TMOTIVOREFMOV (CODCOLIGADA, IDMOTIVOREF, CONSISTEQTDEITENS) VALUES (1, 5, 1)");
    // the sale: items worth 800 and 200, discount 50, expense 20, freight 30 (its type does
    // not let the freight be typed)
    TipoComDireitos(QStringLiteral("2.2.01"), {{"EDICAODESCMOV", 1}, {"EDICAODESPMOV", 1}, {"EDICAOFRETE", 0}});
    InsereMovimento(20, QStringLiteral("2.2.01"),
                    {{"CODFILIAL", 1}, {"VALORDESC", 50.0}, {"VALORDESP", 20.0}, {"VALORFRETE", 30.0}});
    InsereItem(20, 1, 7, 10, 80);
    InsereItem(20, 2, 7, 2, 100);
  }
  // A return IdMov of a new type whose discount is typed as TipoDesc: two of the first
  // item and one of the second at the sale's prices, one more of the second at 90; the
  // expense already typed.
  void Devolucao(int IdMov, const char* TipoDesc)
  {
    const QString tmv = QStringLiteral("2.2.%1").arg(IdMov);
    TipoComDireitos(tmv, {{"EDICAODESCMOV", 1},
                          {"USARCOPIA", 1},
                          {"IDMOTIVOREF", 5},
                          {"TIPODESCMOV", QString::fromLatin1(TipoDesc)},
                          {"TIPODESPMOV", "V"},
                          {"TIPOFRETE", "A"}});
    InsereMovimento(IdMov, tmv, {{"CODFILIAL", 1}, {"VALORDESP", 7.0}});
    InsereItem(IdMov, 1, 7, 2, 80);
    InsereItem(IdMov, 2, 7, 1, 100);
    InsereItem(IdMov, 3, 7, 1, 90);
    for (const auto& [origem, destino] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 2}})
      Relacao(IdMov, origem, 20, destino);
    Insere(
        QStringLiteral("TMOVRELAC"),
        {{"CODCOLORIGEM", 1}, {"IDMOVORIGEM", IdMov}, {"CODCOLDESTINO", 1}, {"IDMOVDESTINO", 20}, {"TIPORELAC", "V"}});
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
  QVariant Cab(const char* Campo) const
  {
    const TField* f = Modulo->Cab(Campo);
    return f->IsNull() ? QVariant() : QVariant(f->AsCurrency().ToDouble());
  }
  QList<int> Itens()
  {
    QList<int> r;
    TDataSet* i = Modulo->TItmMov();
    for (i->First(); !i->Eof(); i->Next())
      r << i->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
    return r;
  }
};

TEST_P(MovimentoDevolucaoDb, ReturnTakesItsShareOfTheReturnedHeaderValues)
{
  // 80 x 50 x 2 / 1000 and 100 x 50 x 1 / 1000; nothing for the item at another price, none
  // into the expense already typed, none of a freight the sale's type does not type
  const struct {
    int IdMov;
    const char* TipoDesc;
    QVariant Percentual;
  } casos[] = {{30, "P", 3.7143}, {31, "V", QVariant()}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.TipoDesc);
    Devolucao(c.IdMov, c.TipoDesc);
    Modulo.reset();
    AbreMovimento(c.IdMov);
    S()->DistribuiValoresDevolucao();
    EXPECT_EQ(Cab("VALORDESC"), QVariant(13.0));
    EXPECT_EQ(Cab("PERCENTUALDESC"), c.Percentual);
    EXPECT_EQ(Cab("VALORDESP"), QVariant(7.0));
    EXPECT_EQ(Cab("VALORFRETE"), QVariant());
    EXPECT_EQ(Cab("PERCENTUALFRETE"), QVariant());
  }
  // one item alone: it adds only when its price is the returned item's
  Modulo->TMov()->Cancel();
  Modulo->TItmMov()->First();
  EXPECT_TRUE(S()->SomaValorDevolucaoItem({true, false, false, false, false, false}));
  Modulo->TItmMov()->Last();
  EXPECT_FALSE(S()->SomaValorDevolucaoItem({true, true, true, true, true, true}));
  EXPECT_EQ(Cab("VALORDESC"), QVariant(8.0));
  // the sale has a return; the return has none
  EXPECT_FALSE(MovimentoTemDevolucao(S()));
  Modulo.reset();
  AbreMovimento(20);
  EXPECT_TRUE(MovimentoTemDevolucao(S()));
}

TEST_P(MovimentoDevolucaoDb, EmptyValueByTheKindOfTheType)
{
  TipoComDireitos(QStringLiteral("2.2.40"),
                  {{"TIPODESCMOV", "V"}, {"TIPODESPMOV", "P"}, {"TIPOFRETE", "A"}, {"TIPOSEGURO", "X"}});
  InsereMovimento(40, QStringLiteral("2.2.40"), {{"CODFILIAL", 1}});
  AbreMovimento(40);
  const struct {
    const char* Valor;
    const char* Percentual;
    const char* Tipo;
    double ValorAtual, PercentualAtual;
    bool Esperado;
  } casos[] = {
      {"VALORDESC", "PERCENTUALDESC", "TIPODESCMOV", 0, 5, true},
      {"VALORDESC", "PERCENTUALDESC", "TIPODESCMOV", 1, 0, false},
      {"VALORDESP", "PERCENTUALDESP", "TIPODESPMOV", 5, 0, true},
      {"VALORDESP", "PERCENTUALDESP", "TIPODESPMOV", 0, 1, false},
      {"VALORFRETE", "PERCENTUALFRETE", "TIPOFRETE", 0, 0, true},
      {"VALORFRETE", "PERCENTUALFRETE", "TIPOFRETE", 0, 1, false},
      {"VALORSEGURO", "PERCENTUALSEGURO", "TIPOSEGURO", 0, 0, false},
  };
  TDataSet* cab = Modulo->TMov();
  cab->Edit();
  for (const auto& c : casos) {
    Modulo->Cab(c.Valor)->SetAsFloat(c.ValorAtual);
    Modulo->Cab(c.Percentual)->SetAsFloat(c.PercentualAtual);
    EXPECT_EQ(S()->ValorAindaVazio(QLatin1String(c.Valor), QLatin1String(c.Percentual), QLatin1String(c.Tipo)),
              c.Esperado)
        << c.Valor << " " << c.ValorAtual << " " << c.PercentualAtual;
  }
  // a null value counts as 0
  Modulo->Cab("VALORDESC")->Clear();
  EXPECT_TRUE(S()->ValorAindaVazio(QStringLiteral("VALORDESC"), QStringLiteral("PERCENTUALDESC"),
                                   QStringLiteral("TIPODESCMOV")));
  cab->Cancel();
}

TEST_P(MovimentoDevolucaoDb, ItemsInAQuotationCannotBeEdited)
{
  TipoComDireitos(QStringLiteral("1.1.40"), {{"TIPOMOVCOMPRAS", 1}});
  TipoComDireitos(QStringLiteral("1.1.41"), {{"TIPOMOVCOMPRAS", 2}});
  for (int id : {40, 41}) {
    InsereMovimento(id, QStringLiteral("1.1.%1").arg(id), {{"CODFILIAL", 1}});
    InsereItem(id, 1, 7, 1, 10);
    InsereItem(id, 2, 7, 1, 10);
    Insere(QStringLiteral("TCCOTACAOITMMOV"),
           {{"CODCOLIGADA", 1}, {"IDMOV", id}, {"NSEQITMMOV", 1}, {"CODCOTACAO", "Q1"}, {"TIPOMOVCOMPRAS", 1}});
  }
  const QString mensagem = QStringLiteral("Esse item de movimento não pode ser editado pois está em cotação");
  AbreMovimento(40);
  EXPECT_EQ(Erro([&] { S()->VerificaItemAtualEmCotacao(); }), mensagem);
  EXPECT_EQ(Erro([&] { S()->VerificaItemEmCotacao(40, 2); }), QString());
  Modulo.reset();
  AbreMovimento(41);
  EXPECT_EQ(Erro([&] { S()->VerificaItemEmCotacao(41, 1); }), QString());
}

TEST_P(MovimentoDevolucaoDb, DeletingAnItemFromARequestTakesItsSiblings)
{
  TipoComDireitos(QStringLiteral("1.1.50"), {{"TIPOMOVCOMPRAS", 2}});
  InsereMovimento(50, QStringLiteral("1.1.50"), {{"CODFILIAL", 1}, {"STSCOMPRAS", "G"}});
  for (int n = 1; n <= 6; ++n)
    InsereItem(50, n, 7, 1, 10);
  // items 1 to 3 came from request 45, item 4 from request 46, item 6 from 45 but through a
  // quotation; item 5 came from nowhere
  for (int n : {1, 2, 3, 6})
    Relacao(45, n, 50, n);
  Relacao(46, 1, 50, 4);
  Insere(QStringLiteral("TCCOTACAOITMMOV"),
         {{"CODCOLIGADA", 1}, {"IDMOV", 50}, {"NSEQITMMOV", 6}, {"CODCOTACAO", "Q1"}, {"TIPOMOVCOMPRAS", 2}});
  AbreMovimento(50);
  TDataSet* itens = Modulo->TItmMov();
  auto marca = [&](int NSeq) {
    EXPECT_TRUE(itens->Locate(QStringLiteral("NSEQITMMOV"), NSeq));
    return itens->GetBookmark();
  };
  // the quotation item and the lone item go alone
  S()->ExcluiItemSelecionado({marca(6)}, 0);
  S()->ExcluiItemSelecionado({marca(5)}, 0);
  EXPECT_EQ(Itens(), (QList<int>{1, 2, 3, 4}));
  // one selected of three siblings: all three go, and the user is told afterwards
  EXPECT_EQ(Erro([&] {
              S()->ExcluiItemSelecionado({marca(4), marca(2)}, 1);
            }),
            QStringLiteral("Atenção: Foram também excluídos itens que vieram do mesmo movimento de origem "));
  EXPECT_EQ(Itens(), (QList<int>{4}));
  // the only item of its request, selected: no warning
  EXPECT_EQ(Erro([&] { S()->ExcluiItemSelecionado({marca(4)}, 0); }), QString());
  EXPECT_TRUE(itens->IsEmpty());
}

TEST_P(MovimentoDevolucaoDb, RemovingARelatedMovementTakesItsItemsAndRelations)
{
  Devolucao(30, "V");
  // another returned sale with one item taken from it
  InsereMovimento(21, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}});
  InsereItem(21, 1, 7, 1, 10);
  InsereItem(30, 4, 7, 1, 10);
  Relacao(30, 4, 21, 1);
  AbreMovimento(30);
  TDataSet* rel = D(mcqRelItmMovDevolucao);
  ASSERT_TRUE(D(mcqRelMovDevolucao)->Locate(QStringLiteral("IDMOVDESTINO"), 20));
  S()->RemoveItensMovRelacionado();
  EXPECT_FALSE(S()->RemovendoItensMovRelacionado());
  EXPECT_EQ(Itens(), (QList<int>{4}));
  EXPECT_FALSE(rel->Filtered());
  EXPECT_EQ(rel->RecordCount(), 1);
  // a cached relation of an item is dropped by its origin
  S()->ExcluiRelacaoItem(30, 9);
  EXPECT_EQ(rel->RecordCount(), 1);
  S()->ExcluiRelacaoItem(30, 4);
  EXPECT_TRUE(rel->IsEmpty());
}

QX_INSTANTIATE_DB_TEST(MovimentoDevolucaoDb);

}  // namespace
