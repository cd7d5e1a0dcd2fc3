#include "MDCacheAPI.h"
#include "MDExpandeItens.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "MovServiceFixture.h"
#include "QXSApplication.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// One item as the test compares it.
struct ItemKit {
  int IdPrd;
  double Quantidade;
  QString CodUnd;
  QString CodCCusto;
  int IdPrdComposto;
  bool operator==(const ItemKit& o) const
  {
    return IdPrd == o.IdPrd && qAbs(Quantidade - o.Quantidade) < 1e-6 && CodUnd == o.CodUnd &&
           CodCCusto == o.CodCCusto && IdPrdComposto == o.IdPrdComposto;
  }
};

std::ostream& operator<<(std::ostream& S, const ItemKit& I)
{
  return S << "{" << I.IdPrd << ", " << I.Quantidade << ", " << I.CodUnd.toStdString() << ", "
           << I.CodCCusto.toStdString() << ", " << I.IdPrdComposto << "}";
}

// Kits of the product registry and production structures of the suite's schema, and a new
// sale in the movement data module:
//   30 kit (UN): 2 UN of 31, 1 UN of 32
//   33 kit (UN): 1 UN of 31, 2 KG of 34;  34 sub-kit (KG): 4 UN of 32
//   39 kit (UN): 1 UN of 31, 2 KG of 29 (a sub-kit kept in UN: KG does not convert)
//   35 kit (UN): 1 UN of 31 and itself;  36 and 37 (UN) contain each other
//   38 (UN) made by a structure of 2 units (20000) of 31
class ExpandeItens : public MovServiceSession {
protected:
  void SetUp() override
  {
    MovServiceSession::SetUp();
    QXSApplication()->SetDataBase(QDate(2024, 6, 11));
    // the item's unit may be typed
    Tipo(QStringLiteral("2.2.01"), {{"CODLOC", "01"}, {"CADASTRAUNID", 1}});
    TodosDireitos(QStringLiteral("2.2.01"));
    Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '1.01', 'Serraria', '101')");
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', 'UN', 1)");
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'Caixa', 'UN', 12)");
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('KG', 'Quilo', 'KG', 1)");
    const std::pair<int, const char*> produtos[] = {{29, "UN"}, {30, "UN"}, {31, "UN"}, {32, "UN"},
                                                    {33, "UN"}, {34, "KG"}, {35, "UN"}, {36, "UN"},
                                                    {37, "UN"}, {38, "UN"}, {39, "UN"}};
    for (const auto& [id, und] : produtos)
      Exec(
          "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, TIPO, ULTIMONIVEL) "
          "VALUES (1, :1, :2, :3, :4, 'P', 1)",
          {id, QStringLiteral("01.%1").arg(id), QStringLiteral("Produto %1").arg(id), QString::fromLatin1(und)});
    const struct {
      int Kit, Componente, Seq;
      double Quantidade;
      const char* Und;
    } composicao[] = {{30, 31, 1, 2, "UN"}, {30, 32, 2, 1, "UN"}, {33, 31, 1, 1, "UN"}, {33, 34, 2, 2, "KG"},
                      {34, 32, 1, 4, "UN"}, {35, 31, 1, 1, "UN"}, {35, 35, 2, 1, "UN"}, {36, 37, 1, 1, "UN"},
                      {37, 36, 1, 1, "UN"}, {39, 31, 1, 1, "UN"}, {39, 29, 2, 2, "KG"}, {29, 32, 1, 1, "UN"}};
    for (const auto& c : composicao)
      Exec(
          "INSERT INTO TPRDCOMPOSTO (CODCOLIGADA, IDPRD, IDPRDCOMPONENTE, NUMEROSEQUENCIAL, QUANTIDADE, CODUND) "
          "VALUES (1, :1, :2, :3, :4, :5)",
          {c.Kit, c.Componente, c.Seq, c.Quantidade, QString::fromLatin1(c.Und)});
    Exec("INSERT INTO KESTRUTURA (CODCOLIGADA, CODESTRUTURA, IDPRODUTO) VALUES (1, 'E38', 38)");
    Exec(
        "INSERT INTO KCOMPONENTE (CODCOLIGADA, CODESTRUTURA, IDAUTOINC, IDPRODUTO, QTDUSADA) VALUES (1, 'E38', 1, "
        "31, 20000)");
    LimpaCachesModulo();
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
    Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
    Modulo->TMov()->Insert();
    Modulo->TMov()->FieldByName(QStringLiteral("CODCFO"))->SetAsString(QStringLiteral("C001"));
    Modulo->TMov()->FieldByName(QStringLiteral("CODCOLCFO"))->SetAsInteger(1);
  }
  void TearDown() override
  {
    Modulo.reset();
    MovServiceSession::TearDown();
  }

  TDataSet* Itens() const { return Modulo->TItmMov(); }

  void NovoItem(int IdPrd, double Quantidade, const char* Und, const char* CCusto = "")
  {
    Itens()->Append();
    Itens()->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(IdPrd);
    Itens()->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(Quantidade);
    Itens()->FieldByName(QStringLiteral("CODUND"))->SetAsString(QString::fromLatin1(Und));
    if (*CCusto)
      Itens()->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(QString::fromLatin1(CCusto));
    Itens()->Post();
  }

  void Limpa()
  {
    Itens()->First();
    while (!Itens()->IsEmpty())
      Itens()->Delete();
  }

  QList<ItemKit> Lista() const
  {
    QList<ItemKit> r;
    for (Itens()->First(); !Itens()->Eof(); Itens()->Next()) {
      const auto f = [this](const char* n) { return Itens()->FieldByName(QLatin1String(n)); };
      r << ItemKit{f("IDPRD")->AsInteger(), f("QUANTIDADE")->AsFloat(), f("CODUND")->AsString(),
                   f("CODCCUSTO")->AsString(), f("IDPRDCOMPOSTO")->AsInteger()};
    }
    return r;
  }

  std::unique_ptr<TdmMovimento> Modulo;
};

// 3 kits of 2 A and 1 B become 6 A and 3 B, with the origin's cost centre; a box of 12
// units is converted to the kit's control unit; a product without composition stays.
TEST_P(ExpandeItens, AKitItemBecomesItsComponentsWithScaledQuantities)
{
  NovoItem(30, 3, "UN", "1.01");
  NovoItem(32, 5, "UN");
  NovoItem(30, 1, "CX");
  ExpandeItensMovimento(Itens(), true, false);
  const QList<ItemKit> esperado{{32, 5, "UN", "", 0},
                                {31, 6, "UN", "1.01", 30},
                                {32, 3, "UN", "1.01", 30},
                                {31, 24, "UN", "", 30},
                                {32, 12, "UN", "", 30}};
  EXPECT_EQ(Lista(), esperado);
  // nothing left to expand: nothing changes
  ExpandeItensMovimento(Itens(), true, true);
  EXPECT_EQ(Lista(), esperado);
}

// A structure's used quantity is kept in ten-thousandths, in the component's control unit;
// a kit of the product registry is no structure.
TEST_P(ExpandeItens, StructuresDivideTheirQuantitiesBy10000)
{
  NovoItem(38, 1.5, "UN");
  NovoItem(30, 1, "UN");
  ExpandeItensMovimento(Itens(), false, false);
  const QList<ItemKit> esperado{{30, 1, "UN", "", 0}, {31, 3, "UN", "", 38}};
  EXPECT_EQ(Lista(), esperado);
}

// A single level leaves a component that is itself a kit; the complete expansion goes on.
TEST_P(ExpandeItens, SingleLevelAgainstCompleteExpansion)
{
  NovoItem(33, 2, "UN");
  ExpandeItensMovimento(Itens(), true, false);
  EXPECT_EQ(Lista(), (QList<ItemKit>{{31, 2, "UN", "", 33}, {34, 4, "KG", "", 33}}));
  ExpandeItensMovimento(Itens(), true, true);
  EXPECT_EQ(Lista(), (QList<ItemKit>{{31, 2, "UN", "", 33}, {32, 16, "UN", "", 34}}));
}

// A conversion that fails (KG of a kit kept in UN) undoes every change: the components
// inserted before it and the items an earlier level removed; a kit that contains itself,
// directly or through another, stops with its message and the items as they were.
TEST_P(ExpandeItens, AFailureOrACycleLeavesTheItemsAsTheyWere)
{
  NovoItem(30, 1, "UN");
  NovoItem(30, 2, "KG");
  const QList<ItemKit> antes = Lista();
  EXPECT_EQ(Erro([&] { ExpandeItensMovimento(Itens(), true, true); }),
            QStringLiteral("Conversão não permitida: a unidade de origem \"KG\" e a de destino \"UN\" possuem unidade "
                           "base diferente."));
  EXPECT_EQ(Lista(), antes);
  EXPECT_EQ(Itens()->State(), dsBrowse);

  // the second level fails: 29 arrives in KG and its control unit is UN
  Limpa();
  NovoItem(32, 1, "UN");
  NovoItem(39, 1, "UN");
  const QList<ItemKit> kit = Lista();
  EXPECT_FALSE(Erro([&] { ExpandeItensMovimento(Itens(), true, true); }).isEmpty());
  EXPECT_EQ(Lista(), kit);

  const struct {
    int IdPrd;
    const char* Mensagem;
  } ciclos[] = {{35, "A composição do produto 01.35 contém o próprio produto. Os itens não foram expandidos."},
                {36, "A composição do produto 01.36 contém o próprio produto. Os itens não foram expandidos."}};
  for (const auto& c : ciclos) {
    SCOPED_TRACE(c.IdPrd);
    Limpa();
    NovoItem(32, 1, "UN");
    NovoItem(c.IdPrd, 1, "UN");
    const QList<ItemKit> ciclo = Lista();
    EXPECT_EQ(Erro([&] { ExpandeItensMovimento(Itens(), true, true); }), QString::fromUtf8(c.Mensagem));
    EXPECT_EQ(Lista(), ciclo);
  }
}

QX_INSTANTIATE_DB_TEST(ExpandeItens);

}  // namespace
