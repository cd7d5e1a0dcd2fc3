#include "MovimentoSatelitesFixture.h"
#include "MDCache.h"
#include "MDuMovUtil.h"
#include "core/Exception.h"
#include <functional>

namespace {

struct LinhaRateio {
  int NSeq;
  const char* CCusto;
  double Valor;
  const char* Historico;
};

class MovimentoRateioDb : public MovimentoSatelitesDb {
protected:
  void SetUp() override
  {
    MovimentoSatelitesDb::SetUp();
    Parametros(QStringLiteral("NUMDECVALORES = 2"));
  }
  // Movement IdMov of a new type with cost-centre apportionment on header and items (on the
  // header alone without RateioItens), of kind Tipo, with two items (Preco1 and 700) and the
  // item rows given; opened anew.
  void Movimento(int IdMov, const char* Tipo, std::initializer_list<LinhaRateio> Linhas, double Liquido = 1000,
                 double Preco1 = 300, bool RateioItens = true)
  {
    const QString codTmv = QStringLiteral("2.1.%1").arg(IdMov);
    TipoComDireitos(codTmv, {{"TIPORATEIO", QString::fromLatin1(Tipo)},
                             {"USARRATCCU", 1},
                             {"USARRATCCUIT", RateioItens ? 1 : 0},
                             {"USARRATDEP", 1},
                             {"USARRATDEPIT", RateioItens ? 1 : 0}});
    InsereMovimento(IdMov, codTmv, {{"CODFILIAL", 1}, {"VALORBRUTOINTERNO", 1000.0}, {"VALORLIQUIDO", Liquido}});
    InsereItem(IdMov, 1, 7, 1, Preco1);
    InsereItem(IdMov, 2, 7, 1, 700);
    const QString coluna = QString::fromLatin1(Tipo) == QLatin1String("V") ? "VALOR" : "PERCENTUAL";
    int id = 0;
    for (const LinhaRateio& l : Linhas)
      Insere(QStringLiteral("TITMMOVRATCCU"),
             {{"CODCOLIGADA", 1},
              {"IDMOV", IdMov},
              {"NSEQITMMOV", l.NSeq},
              {"IDMOVRATCCU", IdMov + ++id},
              {"CODCCUSTO", QString::fromLatin1(l.CCusto)},
              {coluna, l.Valor},
              {"HISTORICO", l.Historico ? QVariant(QString::fromLatin1(l.Historico)) : QVariant()}});
    Modulo.reset();
    AbreMovimento(IdMov);
  }
  // The header's cost-centre rows as code, amount of the type's column and history.
  QList<QVariantList> Cabecalho()
  {
    QList<QVariantList> r;
    TDataSet* d = D(mcTMovRatCCu);
    QString coluna;
    TipoRateioTexto(S()->Tmv(), coluna);
    for (d->First(); !d->Eof(); d->Next())
      r << QVariantList{d->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(),
                        d->FieldByName(coluna)->AsCurrency().ToDouble(),
                        d->FieldByName(QStringLiteral("HISTORICO"))->AsString()};
    return r;
  }
};

TEST_P(MovimentoRateioDb, HeaderRowsAreRebuiltFromTheItemRows)
{
  const struct {
    const char* Nome;
    const char* Tipo;
    std::initializer_list<LinhaRateio> Linhas;
    QList<QVariantList> Esperado;
    int IdMov;
  } casos[] = {
      // 60 % and 40 % of 300, 100 % of 700 in 1000: 18 and 12, the last row 100 - 30
      {"percentage",
       "P",
       {{1, "A", 60, "pedreira"}, {1, "B", 40, nullptr}, {2, "C", 100, nullptr}},
       {{"A", 18.0, "pedreira"}, {"B", 12.0, ""}, {"C", 70.0, ""}},
       10},
      // the same cost centre on two items: one row with the sum and both histories
      {"value",
       "V",
       {{1, "A", 180, "serra"}, {1, "B", 120, nullptr}, {2, "A", 700, "polimento"}},
       {{"A", 880.0, "serra polimento"}, {"B", 120.0, ""}},
       20},
      // shares rounded to the decimals of values (9.999 and 20.001), the last row 100 - 65
      {"percentage rounded",
       "P",
       {{1, "A", 33.33, nullptr}, {1, "B", 66.67, nullptr}, {2, "A", 50, nullptr}, {2, "C", 50, nullptr}},
       {{"A", 45.0, ""}, {"B", 20.0, ""}, {"C", 35.0, ""}},
       30},
      // value rows that sum to nothing give no proportion and stay; zero amounts make no
      // header row; the one header row takes the whole net value
      {"value zero rows",
       "V",
       {{1, "A", 0, nullptr}, {1, "B", 0, nullptr}, {2, "C", 700, nullptr}},
       {{"C", 1000.0, ""}},
       40},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Movimento(c.IdMov, c.Tipo, c.Linhas);
    S()->RegeraRateiosMovimento();
    EXPECT_EQ(Cabecalho(), c.Esperado);
    // the item rows are back on the current item
    EXPECT_TRUE(D(mcTItmMovRatCCu)->Filtered());
    EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 1);
    // saved, the rows are there with identifiers of their own
    Modulo->Grava();
    EXPECT_EQ(Linhas(
                  QStringLiteral("SELECT COUNT(DISTINCT IDMOVRATCCU) FROM TMOVRATCCU WHERE IDMOV = %1").arg(c.IdMov)),
              (QList<QVariantList>{{int(c.Esperado.size())}}));
  }
}

TEST_P(MovimentoRateioDb, ValueRowsFollowTheItemValueAndTheNetValue)
{
  // the first item went from 100 to 150 after its rows were typed; the net value is 1200
  Movimento(10, "V", {{1, "A", 60, nullptr}, {1, "B", 40, nullptr}, {2, "C", 700, nullptr}}, 1200, 150);
  S()->RegeraRateiosMovimento();
  TDataSet* itens = D(mcTItmMovRatCCu);
  itens->SetFiltered(false);
  QList<double> valores;
  for (itens->First(); !itens->Eof(); itens->Next())
    valores << itens->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToDouble();
  EXPECT_EQ(valores, (QList<double>{90, 60, 700}));
  // 90, 60 and 700 re-spread over 1200: the last row takes the remainder
  EXPECT_EQ(Cabecalho(), (QList<QVariantList>{{"A", 127.06, ""}, {"B", 84.71, ""}, {"C", 988.23, ""}}));
}

// A type without item rows leaves the header rows alone when they are rebuilt; with the
// one-shot switch on, the next rebuild (or the next recalculation, even with nothing to
// calculate) spreads the items' value rows over the items' values and makes the header
// rows from them. A kind whose items hold no row keeps its header rows.
TEST_P(MovimentoRateioDb, ForcedRebuildTakesItemRowsOfATypeWithoutThem)
{
  const struct {
    const char* Nome;
    bool PeloCalculo;
    int IdMov;
  } casos[] = {{"rebuild", false, 60}, {"recalculation", true, 70}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // the first item went to 150 after its rows of 60 and 40 were typed; net value 850
    Movimento(c.IdMov, "V", {{1, "A", 60, nullptr}, {1, "B", 40, nullptr}, {2, "A", 700, "polimento"}}, 850, 150,
              false);
    Insere(QStringLiteral("TMOVRATDEP"),
           {{"CODCOLIGADA", 1}, {"IDMOV", c.IdMov}, {"CODFILIAL", 1}, {"CODDEPARTAMENTO", "D1"}, {"VALOR", 850}});
    Modulo.reset();
    AbreMovimento(c.IdMov);
    S()->RegeraRateiosMovimento();
    EXPECT_EQ(Cabecalho(), QList<QVariantList>());

    S()->SetForcaRateioItens(true);
    if (c.PeloCalculo) {
      S()->SetRecalculoPendente(false);
      S()->CalculaMovimento();
    } else
      S()->RegeraRateiosMovimento();
    EXPECT_FALSE(S()->ForcaRateioItens());
    TDataSet* itens = D(mcTItmMovRatCCu);
    itens->SetFiltered(false);
    QList<double> valores;
    for (itens->First(); !itens->Eof(); itens->Next())
      valores << itens->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToDouble();
    EXPECT_EQ(valores, (QList<double>{90, 60, 700}));
    EXPECT_EQ(Cabecalho(), (QList<QVariantList>{{"A", 790.0, "polimento"}, {"B", 60.0, ""}}));
    TDataSet* dep = D(mcTMovRatDep);
    EXPECT_EQ(dep->RecordCount(), 1);
    EXPECT_EQ(dep->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency(850));

    // the switch served once: header rows taken away stay away
    TDataSet* cab = D(mcTMovRatCCu);
    for (cab->First(); !cab->IsEmpty();)
      cab->Delete();
    S()->RegeraRateiosMovimento();
    EXPECT_EQ(Cabecalho(), QList<QVariantList>());
  }
}

TEST_P(MovimentoRateioDb, CustomerDefaultSplitGivesTheLastRowTheRemainder)
{
  for (const char* c : {"A", "B", "X"})
    Insere(QStringLiteral("GCCUSTO"), {{"CODCOLIGADA", 1}, {"CODCCUSTO", c}, {"CODREDUZIDO", c}});
  for (const char* c : {"C01", "C02"})
    Insere(QStringLiteral("FCFO"), {{"CODCOLIGADA", 1}, {"CODCFO", c}, {"NOMEFANTASIA", c}, {"PAGREC", 1}});
  int id = 0;
  for (const auto& l : {std::pair{"A", 33.33}, std::pair{"B", 66.67}})
    Insere(QStringLiteral("FCFORATCCU"), {{"CODCOLIGADA", 1},
                                          {"IDCFORATCCU", ++id},
                                          {"CODCFO", "C01"},
                                          {"CODCOLCFO", 1},
                                          {"CODCCUSTO", QString::fromLatin1(l.first)},
                                          {"PERCENTUAL", l.second}});
  Insere(QStringLiteral("FCFORATCCU"), {{"CODCOLIGADA", 1},
                                        {"IDCFORATCCU", ++id},
                                        {"CODCFO", "C02"},
                                        {"CODCOLCFO", 1},
                                        {"CODCCUSTO", "X"},
                                        {"PERCENTUAL", 100}});
  const struct {
    const char* Tipo;
    QList<QVariantList> Esperado;
    int IdMov;
  } casos[] = {{"V", {{"A", 333.3, "venda"}, {"B", 666.7, "venda"}}, 10},
               {"P", {{"A", 33.33, "venda"}, {"B", 66.67, "venda"}}, 20}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Movimento(c.IdMov, c.Tipo, {});
    S()->RateioPadraoCCustoCliente(1, QStringLiteral("C01"), QStringLiteral("venda"), Currency(1000));
    EXPECT_EQ(Cabecalho(), c.Esperado);
    EXPECT_TRUE(S()->TemRateioMov(1));
    EXPECT_FALSE(S()->TemRateioMov(2));
    EXPECT_FALSE(S()->TemRateioMov(3));
  }
}

TEST_P(MovimentoRateioDb, AddingRowsGuardsDuplicatesAmountsAndTheOtherKind)
{
  Movimento(10, "P", {});
  TDataSet* cab = D(mcTMovRatCCu);
  S()->AdicionaRateioCCustoMov(QStringLiteral("A"), QStringLiteral("  "), Currency(40));
  S()->AdicionaRateioCCustoMov(QStringLiteral("B"), QStringLiteral(" lavra "), Currency(60));
  // a duplicate is refused before its amount is looked at; a new code with no amount adds nothing
  EXPECT_EQ(Erro([&] { S()->AdicionaRateioCCustoMov(QStringLiteral("A"), QString(), Currency()); }),
            QStringLiteral("Centro de custo já existe no rateio!"));
  EXPECT_EQ(Erro([&] { S()->AdicionaRateioCCustoMov(QStringLiteral("Z"), QString(), Currency(-5)); }), QString());
  EXPECT_EQ(Cabecalho(), (QList<QVariantList>{{"A", 40.0, ""}, {"B", 60.0, " lavra "}}));
  EXPECT_TRUE(cab->FieldByName(QStringLiteral("VALOR"))->IsNull());
  S()->AdicionaRateioDeptoMov(QStringLiteral("D1"), QStringLiteral("ignorado"), Currency(100));
  EXPECT_EQ(Erro([&] { S()->AdicionaRateioDeptoMov(QStringLiteral("D1"), QString(), Currency(1)); }),
            QStringLiteral("Departamento já existe no rateio!"));
  EXPECT_EQ(D(mcTMovRatDep)->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 1);

  // item rows take their identifiers from a counter of their own
  S()->AdicionaRateioCCustoItem(QStringLiteral("A"), QString(), Currency(100));
  S()->AdicionaRateioDeptoItem(QStringLiteral("D1"), Currency(100));
  EXPECT_EQ(D(mcTItmMovRatCCu)->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(), 1);
  Modulo->Grava();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODAUTOINC, VALAUTOINC FROM GAUTOINC WHERE CODAUTOINC IN ('IDMOVRATCCU', "
                                  "'IDITMMOVRATCCU') ORDER BY CODAUTOINC")),
            (QList<QVariantList>{{"IDITMMOVRATCCU", 1}, {"IDMOVRATCCU", 2}}));

  // the stored rows carry percentages: once the type asks for values no row may be added
  const QString mensagem = QStringLiteral(
      "Rateio não pode ser incluído. A parametrização de tipo de rateio deve ter sido \r\nalterada após a inclusão do "
      "desse movimento.Favor verificar parametrização!");
  Modulo.reset();
  AtualizaTipo(QStringLiteral("TIPORATEIO = 'V'"), QStringLiteral("2.1.10"));
  LimpaCaches();
  AbreMovimento(10);
  EXPECT_EQ(Erro([&] { S()->AdicionaRateioCCustoMov(QStringLiteral("C"), QString(), Currency(1)); }), mensagem);
  EXPECT_EQ(Erro([&] { S()->AdicionaRateioDeptoMov(QStringLiteral("D2"), QString(), Currency(1)); }), mensagem);
  EXPECT_EQ(Erro([&] { S()->AdicionaRateioCCustoItem(QStringLiteral("C"), QString(), Currency(1)); }), mensagem);
  EXPECT_EQ(D(mcTMovRatCCu)->RecordCount(), 2);
  // the second item has no rows: it takes rows of the new kind
  D(mcTItmMov)->Last();
  S()->AdicionaRateioCCustoItem(QStringLiteral("C"), QString(), Currency(700));
  EXPECT_EQ(D(mcTItmMovRatCCu)->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency(700));
}

TEST_P(MovimentoRateioDb, LookupsNameTheMissingRowAndVisibilityFollowsTheKind)
{
  Movimento(10, "P", {{1, "A", 100, nullptr}});
  S()->LocalizaRateioCCustoItem(10, 1, QStringLiteral("A"));
  const struct {
    std::function<void()> Busca;
    const char* Mensagem;
  } casos[] = {
      {[&] { S()->LocalizaRateioCCustoItem(10, 1, QStringLiteral("a")); },
       "Rateio do movimento Id. 10 do Item 1 por centro de custo a não encontrado!"},
      {[&] { S()->LocalizaRateioCCustoMov(10, QStringLiteral("A")); },
       "Rateio do movimento Id. 10 por centro de custo A não encontrado!"},
      {[&] { S()->LocalizaRateioDeptoMov(10, 1, QStringLiteral("D1")); },
       "Rateio do movimento Id. 10 por departamento D1 não encontrado!"},
      {[&] { S()->LocalizaRateioDeptoItem(10, 2, 1, QStringLiteral("D1")); },
       "Rateio do movimento Id. 10 do Item 2 por departamento D1 não encontrado!"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Erro(c.Busca), QString::fromUtf8(c.Mensagem));
  S()->AjustaVisibilidadeRateio();
  for (int i : {mcTMovRatCCu, mcTMovRatDep, mcTItmMovRatCCu, mcTItmMovRatDep}) {
    EXPECT_FALSE(D(i)->FieldByName(QStringLiteral("VALOR"))->Visible);
    EXPECT_TRUE(D(i)->FieldByName(QStringLiteral("PERCENTUAL"))->Visible);
  }
}

QX_INSTANTIATE_DB_TEST(MovimentoRateioDb);

}  // namespace
