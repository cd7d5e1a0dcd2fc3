#include "MovimentoServFixture.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include <QtCore/QDateTime>

namespace {

using movservfixture::TdmMovimentoServTeste;

// One item as it stands in the database before a bulk edit.
struct EdLoteItem {
  int Seq;
  int IdPrd;
  double Quantidade;
  const char* Und;
  double Preco;
  double Total;
  double Desconto;
};

// A sale of type 2.1.01 (movement 10) with units of 1 and 0 decimals, products 7 (kind
// "P") and 8 (kind "S"), and values of two decimals, rounded.
class EdicaoLoteDb : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz SA', "
        "'Matriz', 'ES')");
    Tipo(QStringLiteral("2.1.01"));
    TodosDireitos(QStringLiteral("2.1.01"));
    Exec("INSERT INTO TUND (CODUND, NCASASDECIMAIS, FATORCONVERSAO, CODUNDBASE) VALUES ('M2', 1, 1, 'M2')");
    Exec("INSERT INTO TUND (CODUND, NCASASDECIMAIS, FATORCONVERSAO, CODUNDBASE) VALUES ('PC', 0, 1, 'PC')");
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TIPO) VALUES (1, 7, '01.001', 'P')");
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TIPO) VALUES (1, 8, '01.002', 'S')");
    InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}, {"STATUS", "R"}});
    Parametros(QStringLiteral("NUMDECVALORES = 2, ARREDOUTRUNCA = 'A'"));
    Modulo = std::make_unique<TdmMovimentoServTeste>();
  }
  void TearDown() override
  {
    Modulo.reset();
    CloseSharedDataSets();
    LimpaCachesModulo();
    MovimentoServSession::TearDown();
  }

  // The movement's items replaced by these, the type reread and the movement opened.
  void Abre(std::initializer_list<EdLoteItem> Itens)
  {
    Exec("DELETE FROM TITMMOV WHERE IDMOV = 10");
    int n = 0;
    for (const EdLoteItem& i : Itens)
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND, "
          "PRECOUNITARIO, VALORTOTALITEM, VALORDESC, PERCENTUALDESC) VALUES (1, 10, :1, :2, :3, :4, :5, :6, :7, :8, "
          ":9)",
          {i.Seq, ++n, i.IdPrd, i.Quantidade, QString::fromLatin1(i.Und), i.Preco, i.Total, i.Desconto, 0});
    Modulo.reset();
    LimpaCachesModulo();
    Modulo = std::make_unique<TdmMovimentoServTeste>();
    S()->SetCodFilial(1);
    S()->SetModoProcessamento(true);
    S()->AbreMovimento(10);
    Modulo->TItmMov()->Close();
    Modulo->TItmMov()->Open();
    S()->SetRecalculoPendente(false);
  }

  // A field of every item, by NSEQITMMOV.
  QMap<int, double> Coluna(const char* Campo) const
  {
    QMap<int, double> r;
    TDataSet* itens = Modulo->TItmMov();
    for (itens->First(); !itens->Eof(); itens->Next())
      r.insert(Modulo->Item("NSEQITMMOV")->AsInteger(), Modulo->Item(Campo)->AsFloat());
    return r;
  }

  TMovimentoServ* S() const { return Modulo->Serv(); }
  std::unique_ptr<TdmMovimentoServTeste> Modulo;
};

// Prices by a multiplier rounded to the value decimals with the total left for the next
// calculation; quantities rounded to the unit's decimals, or the value decimals for a
// unit the cache does not know.
TEST_P(EdicaoLoteDb, MultipliersRoundPricesAndQuantities)
{
  Abre({{1, 7, 3, "M2", 10, 30, 0}, {2, 8, 3.333, "XX", 3.33, 11.09, 0}, {3, 8, 3, "PC", 2.5, 7.5, 0}});
  S()->AplicaFatorPreco(Currency(1.1));
  EXPECT_EQ(Coluna("PRECOUNITARIO"), (QMap<int, double>{{1, 11}, {2, 3.66}, {3, 2.75}}));
  EXPECT_EQ(Coluna("VALORTOTALITEM"), (QMap<int, double>{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_TRUE(S()->RecalculoPendente());
  EXPECT_EQ(Modulo->TMov()->State(), dsEdit);

  S()->SetRecalculoPendente(false);
  S()->AplicaFatorQuantidade(Currency(0.5));
  EXPECT_EQ(Coluna("QUANTIDADE"), (QMap<int, double>{{1, 1.5}, {2, 1.67}, {3, 2}}));
  EXPECT_TRUE(S()->RecalculoPendente());
}

// Dates go into every item, also those a filter hides; the filter comes back and the
// cursor ends on the first item.
TEST_P(EdicaoLoteDb, DatesReachEveryItemAndTheFilterComesBack)
{
  Abre({{1, 7, 1, "M2", 10, 10, 0}, {2, 8, 1, "M2", 10, 10, 0}, {5, 7, 1, "M2", 10, 10, 0}});
  TDataSet* itens = Modulo->TItmMov();
  itens->SetFilter(QStringLiteral("IDPRD = 7"));
  itens->SetFiltered(true);
  itens->Last();
  S()->AplicaDataEntrega(QDate(2024, 8, 1));
  S()->AplicaRegistroExportacao(QStringLiteral("RE-2024/77"), QDate(2024, 8, 2));
  EXPECT_TRUE(itens->Filtered());
  EXPECT_EQ(itens->RecordCount(), 2);
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 1);
  itens->SetFiltered(false);
  for (itens->First(); !itens->Eof(); itens->Next()) {
    EXPECT_EQ(Modulo->Item("DATAENTREGA")->AsDateTime().date(), QDate(2024, 8, 1));
    EXPECT_EQ(Modulo->Item("DATARE")->AsDateTime().date(), QDate(2024, 8, 2));
    EXPECT_EQ(Modulo->Item("REGISTROEXPORTACAO")->AsString(), QStringLiteral("RE-2024/77"));
  }
  EXPECT_FALSE(S()->RecalculoPendente());
}

// A discount by product kind, as a percentage or an amount: items that already have one
// are left alone; an item whose total is typed takes its base from the total; an item
// without any base takes no discount instead of a division by zero.
TEST_P(EdicaoLoteDb, DiscountByKindSkipsDiscountedItemsAndItemsWithoutBase)
{
  AtualizaTipo(QStringLiteral("EDICAOPRECO = 'E', EDITAPRECOTOTIT = 1"), QStringLiteral("2.1.01"));
  const struct {
    const char* Tipo;
    const char* Modo;
    double Valor;
    QMap<int, double> Desconto, Percentual;
  } casos[] = {
      {"A", "P", 10, {{1, 10}, {2, 3}, {3, 10}, {4, 15}, {6, 0}}, {{1, 10}, {2, 0}, {3, 10}, {4, 10}, {6, 10}}},
      {"P", "V", 15, {{1, 15}, {2, 3}, {3, 0}, {4, 15}, {6, 0}}, {{1, 15}, {2, 0}, {3, 0}, {4, 10}, {6, 0}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Modo);
    // 1 and 2 of kind P (2 discounted), 3 of kind S, 4 with a typed total, 6 without base
    Abre({{1, 7, 5, "M2", 20, 100, 0},
          {2, 7, 5, "M2", 20, 100, 3},
          {3, 8, 5, "M2", 20, 100, 0},
          {4, 7, 5, "M2", 0, 150, 0},
          {6, 7, 5, "M2", 0, 0, 0}});
    S()->AplicaDescontoItens(QString::fromLatin1(c.Tipo), QString::fromLatin1(c.Modo), Currency(c.Valor));
    EXPECT_EQ(Coluna("VALORDESC"), c.Desconto);
    EXPECT_EQ(Coluna("PERCENTUALDESC"), c.Percentual);
    EXPECT_TRUE(S()->RecalculoPendente());
    S()->Cancelar();
  }
}

// A quantity change clears the value the user did not type, as the type says.
TEST_P(EdicaoLoteDb, QuantityChangeClearsTheValueNotTyped)
{
  const struct {
    int EditaTotal, AlteraPreco;
    double Preco, Total;
  } casos[] = {{0, 1, 10, 50}, {1, 1, 10, 0}, {1, 0, 0, 50}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.EditaTotal * 10 + c.AlteraPreco);
    AtualizaTipo(QStringLiteral("EDITAPRECOTOTIT = %1, ALTERAPRECOUNIT = %2").arg(c.EditaTotal).arg(c.AlteraPreco),
                 QStringLiteral("2.1.01"));
    Abre({{1, 7, 5, "M2", 10, 50, 0}});
    Modulo->TItmMov()->Edit();
    Modulo->Item("QUANTIDADE")->SetAsFloat(6);
    S()->QuantidadeItemAlterada();
    EXPECT_DOUBLE_EQ(Modulo->Item("PRECOUNITARIO")->AsFloat(), c.Preco);
    EXPECT_DOUBLE_EQ(Modulo->Item("VALORTOTALITEM")->AsFloat(), c.Total);
    Modulo->TItmMov()->Cancel();
  }
  // a quantity below the item's, in the unit's own terms
  EXPECT_TRUE(S()->QuantidadeMenorQueItem(QStringLiteral("M2"), QStringLiteral("M2"), Currency(4.9)));
  EXPECT_FALSE(S()->QuantidadeMenorQueItem(QStringLiteral("M2"), QStringLiteral("M2"), Currency(5)));
}

QX_INSTANTIATE_DB_TEST(EdicaoLoteDb);

}  // namespace
