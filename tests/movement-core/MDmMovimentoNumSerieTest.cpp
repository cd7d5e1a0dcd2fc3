#include "LinhasConsulta.h"
#include "ModuloMovimentoFixture.h"

namespace {

// A type that takes serial numbers, with numbers and a batch of the products in stock.
class NumSerieModulo : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, 601, 10, 'L-601')");
    struct Serie {
      int IdPrd;
      const char* Numero;
      int Filial;
      const char* Local;
      QVariant Lote;
    } const series[] = {{10, "S-10'A", 1, "01", 601},
                        {10, "S-10B", 1, "01", QVariant()},
                        {10, "S-10C", 1, "02", 601},
                        {10, "S-10D", 2, "01", 601},
                        {11, "S-11A", 1, "01", QVariant()}};
    for (const Serie& s : series)
      Exec(
          "INSERT INTO TNUMSERIE (CODCOLIGADA, IDPRD, NUMSERIE, CODFILIAL, CODLOC, IDLOTE) VALUES (1, :1, :2, :3, :4, "
          ":5)",
          {s.IdPrd, QString::fromLatin1(s.Numero), s.Filial, QString::fromLatin1(s.Local), s.Lote});
    Exec("UPDATE TPRD SET CONTROLADOPORLOTE = 1 WHERE CODCOLIGADA = 1 AND IDPRD = 10");
    Exec("UPDATE TTMV SET ACEITANUMSERIE = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  }

  TMovimentoServ* Servico() const { return dynamic_cast<TMovimentoServ*>(Modulo->Servico()); }

  // The available numbers of the current item, each with its batch number.
  QStringList Disponiveis()
  {
    QStringList out;
    TDataSet* d = Ds("TNumSerieDisp");
    if (!d->Active())
      return out;
    for (d->First(); !d->Eof(); d->Next())
      out << d->FieldByName(QStringLiteral("NUMSERIE"))->AsString() + u'/' +
                 d->FieldByName(QStringLiteral("NUMLOTE"))->AsString().trimmed();
    return out;
  }
};

// Moving between items lists the serial numbers of each item's product at the header's
// branch and the item's location; the batch column holds the batch number only while
// batches and serial numbers go together and the product is batch-controlled. Values are
// bound, so a number with a quote lists as any other.
TEST_P(NumSerieModulo, ItemScrollListsTheItemsSerialNumbersWithTheirBatch)
{
  struct Caso {
    bool LoteNumSerie;
    QStringList Produto10, Produto11;
  } const casos[] = {
      {true, {QStringLiteral("S-10'A/L-601"), QStringLiteral("S-10B/")}, {QStringLiteral("S-11A/")}},
      {false, {QStringLiteral("S-10'A/"), QStringLiteral("S-10B/")}, {QStringLiteral("S-11A/")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.LoteNumSerie);
    ParametrosGeraisAtuais();
    Exec("UPDATE zPAR SET PERMITELOTENUMSERIE = :1 WHERE CODCOLIGADA = 1", {c.LoteNumSerie ? 1 : 0});
    LimpaParametrosGerais();
    RecriaModulo();
    Modulo->TMov()->Insert();
    Cab("CODFILIAL")->SetAsInteger(1);
    NovoItem(10, 1, 10);
    NovoItem(11, 1, 20);
    TDataSet* itens = Modulo->TItmMov();
    for (itens->First(); !itens->Eof(); itens->Next()) {
      itens->Edit();
      Item("CODLOC")->SetAsString(QStringLiteral("01"));
      itens->Post();
    }
    Servico()->ReabreNumSerieDisponiveis();
    Modulo->TItmMov()->First();
    EXPECT_EQ(Disponiveis(), c.Produto10);
    Modulo->TItmMov()->Next();
    EXPECT_EQ(Disponiveis(), c.Produto11);
    Modulo->TItmMov()->First();
    EXPECT_EQ(Disponiveis(), c.Produto10);
    Modulo->Cancelar();
  }
}

// The serial numbers given to the items are stored with the movement; opened again and
// changed, the movement keeps what it sends: a number taken out is gone, the numbers of a
// deleted item go with it, and the other item keeps its own.
TEST_P(NumSerieModulo, ItemSerialNumbersAreStoredWithTheMovement)
{
  const auto numero = [this](int Seq, const char* Numero) {
    TDataSet* itens = Modulo->TItmMov();
    ASSERT_TRUE(itens->Locate(QStringLiteral("NSEQITMMOV"), Seq));
    TDataSet* series = Ds("TItmNumSerie");
    series->Append();
    series->FieldByName(QStringLiteral("NUMSERIE"))->SetAsString(QLatin1String(Numero));
    series->Post();
  };
  const QString series = QStringLiteral(
      "SELECT NSEQITMMOV, NUMSERIE, IDPRD FROM TITMNUMSERIEPRD WHERE CODCOLIGADA = 1 AND IDMOV = :1 ORDER BY 2");
  RecriaModulo();
  Modulo->TMov()->Insert();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("000321"));
  NovoItem(10, 2, 10);
  NovoItem(11, 1, 20);
  NovoItem(10, 1, 10);
  numero(1, "S-10'A");
  numero(1, "S-10B");
  numero(2, "S-11A");
  numero(3, "S-10C");
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(LinhasConsulta(Db, series, {id}),
            (QStringList{"1 | S-10'A | 10", "1 | S-10B | 10", "3 | S-10C | 10", "2 | S-11A | 11"}));

  Modulo->AbreMovimento(id);
  Modulo->TMov()->Edit();
  TDataSet* s = Ds("TItmNumSerie");
  ASSERT_TRUE(s->Locate(QStringLiteral("NUMSERIE"), QStringLiteral("S-10B")));
  s->Delete();
  ASSERT_TRUE(Modulo->TItmMov()->Locate(QStringLiteral("NSEQITMMOV"), 2));
  Modulo->TItmMov()->Delete();
  Modulo->Salvar();
  EXPECT_EQ(Modulo->IdMovGravado(), id);
  EXPECT_EQ(LinhasConsulta(Db, series, {id}), (QStringList{"1 | S-10'A | 10", "3 | S-10C | 10"}));
}

QX_INSTANTIATE_DB_TEST(NumSerieModulo);

}  // namespace
