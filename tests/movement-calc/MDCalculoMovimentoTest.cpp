/*
 * Tests the calculation of a sale: item prices and totals, discounts, freight shares, item and
 * movement taxes, header values and the tax summary. The fixture stores a movement type, a
 * movement and its formulas; Liga opens the datasets live and binds them to a TCalculoMovimento,
 * and Calcula then takes the type from the cache and writes into those datasets. Changes to the
 * type or to the parameters must be followed by LimpaCachesModulo, and must come before Liga where
 * they touch stored rows. Some tests call the tax functions directly, on datasets from the
 * database or in memory.
 */
#include "MDCacheTMV.h"
#include "MDCalculoMovimento.h"
#include "MDCalculoTributo.h"
#include "MovimentoFixture.h"
#include "db/TClientDataSet.h"
#include <QtCore/QMap>
#include <map>

namespace {

// What the test functions ULTIMOITEM and VALORTRB work on.
TDataSet* CalculoItensAlvo = nullptr;
// Neither pointer owns its dataset. A test whose formulas use these functions sets the pointer
// after Liga has opened the datasets, and TearDown takes it back.
TDataSet* CalculoTributosAlvo = nullptr;

// A sale of type 2.2.01 stored as movement 7, its datasets opened live, and a calculator.
class CalculoMovimento : public MovimentoFixture {
protected:
  void SetUp() override
  {
    MovimentoFixture::SetUp();
    // Two decimals for taxes: the ISS of 10.725 is expected as 10.73.
    Exec(QStringLiteral("UPDATE zPAR SET NUMDECTRIBUTOS = 2, NUMDECCUSTO = 2"));
    // The table may already be there, and creating it twice would fail.
    if (!ExisteTabela(Db, QStringLiteral("DTRIBUTO")))
      Exec(
          QStringLiteral("CREATE TABLE DTRIBUTO (CODCOLIGADA SMALLINT NOT NULL, CODTRB VARCHAR(10) NOT NULL, "
                         "TIPOTRIBFISC VARCHAR(5), PRIMARY KEY (CODCOLIGADA, CODTRB))"));
    for (const char* trb : {"ICMS", "ISS"})
      Exec(QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB) VALUES (1, :1)"), {QString::fromLatin1(trb)});
    // The payment condition names the price formula, and the movement below uses condition 01.
    // This is how PRECO reaches the items.
    Exec(QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, CODFRMPRECO1) VALUES (1, '01', 'PRECO')"));
    // price 15, 25 and 35 by item sequence
    Formula(QStringLiteral("PRECO"), QStringLiteral("ITEMTESTE('NSEQITMMOV') * 10 + 5"));
    Formula(QStringLiteral("BRUTO"), QStringLiteral("ITEMTESTE('QUANTIDADE') * ITEMTESTE('PRECOUNITARIO')"));
    // The base reads the item's discount and freight share, so both must be written before the
    // item taxes are worked out.
    Formula(QStringLiteral("BCICMS"), QStringLiteral("ITEMTESTE('QUANTIDADE') * ITEMTESTE('PRECOUNITARIO') - "
                                                     "ITEMTESTE('VALORDESC') + ITEMTESTE('RATEIOFRETE')"));
    // Reads gross and freight from the header, which ties the movement taxes to a point after both
    // are known.
    Formula(QStringLiteral("BCISS"), QStringLiteral("MOVTESTE('VALORBRUTO') + MOVTESTE('VALORFRETE')"));
    Formula(QStringLiteral("SUB"), QStringLiteral("MOVTESTE('VALORBRUTO') - MOVTESTE('VALORDESC')"));
    Formula(QStringLiteral("LIQ"),
            QStringLiteral("MOVTESTE('VALORBRUTO') - MOVTESTE('VALORDESC') + MOVTESTE('VALORFRETE')"));
    // The base formula for spreading extra 1. A base of 0 leaves nothing to spread by, so the 9
    // stored in the items must stay.
    Formula(QStringLiteral("ZERO"), QStringLiteral("0"));
    // The type is written before the movement that names it.
    Tipo({});
    Exec(
        QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODFILIAL, CODLOC, NUMEROMOV, CODTMV, CODCPG, "
                       "PERCENTUALFRETE) VALUES (1, 7, 1, '01', '7', '2.2.01', '01', 10)"));
    // quantities 2, 1 and 4; the third item has a discount of 10 %; every item holds 9 in
    // the shares that must stay
    const double quantidades[] = {2, 1, 4};
    // The price is stored as 0, so a price found later can only come from the formula. The other
    // shares start at 9 because 0 could not be told from a share that was calculated as nothing.
    for (int i = 1; i <= 3; ++i)
      Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, QUANTIDADE, "
                          "PRECOUNITARIO, PERCENTUALDESC, VALORDESC, RATEIOSEGURO, RATEIODESC, RATEIOEXTRA1) "
                          "VALUES (1, 7, :1, :2, :3, 0, :4, 0, 9, 9, 9)"),
           {i, i, quantidades[i - 1], i == 3 ? 10 : 0});
    for (int i = 1; i <= 3; ++i)
      Exec(QStringLiteral("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, ALIQUOTA, EDITADO) VALUES "
                          "(1, 7, :1, 'ICMS', 18, 0)"),
           {i});
    // Sequence 0 marks a tax of the movement itself; the ICMS rows carry the sequence of their
    // item. Liga separates the two by this number.
    Exec(
        QStringLiteral("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, ALIQUOTA, EDITADO) VALUES "
                       "(1, 7, 0, 'ISS', 5, 0)"));
  }
  // ULTIMOITEM moves the items to their last row and gives 1; VALORTRB(code) reads the
  // VALOR of a tax row.
  void Extra() override
  {
    // The value 1 lets the function stand in a sum: what matters is that the cursor has moved
    // while a formula is being worked out.
    FuncoesFormula().Add(
        QStringLiteral("ULTIMOITEM"), QStringLiteral("Vai ao último item"), tpValor, {tpSemParametros},
        [](TValorFormula& R) {
          CalculoItensAlvo->Last();
          R = ValorNumero(1);
        },
        kfVariavelSistema);
    FuncoesFormula().Add(
        QStringLiteral("VALORTRB"), QStringLiteral("Valor de um tributo"), tpValor, {tpString},
        [](TValorFormula& R, const TValorFormula* A, int) {
          TDataSet* d = CalculoTributosAlvo;
          // The calculation stands on a tax row while the formula runs. Locate moves that same
          // cursor, so the position is saved and put back; without it the result would be written
          // to the row that was looked up.
          const TBookmark b = d->GetBookmark();
          R = ValorNumero(d->Locate(QStringLiteral("CODTRB"), TextoDoValor(A[0]))
                              ? d->FieldByName(QStringLiteral("VALOR"))->AsFloat()
                              : -1);
          d->GotoBookmark(b);
        },
        kfFuncao);
  }
  // The calculator is bound to the datasets by plain pointers, so it goes before them, and the
  // datasets go before the base closes the session.
  void TearDown() override
  {
    CalculoItensAlvo = CalculoTributosAlvo = nullptr;
    Calc.reset();
    for (auto& d : DataSets)
      d.reset();
    MovimentoFixture::TearDown();
  }

  // The table of the three type tables that has the column.
  QString TabelaDoTipo(const QString& Coluna)
  {
    // The condition 1 = 0 gives no rows but still the columns, so FindField can tell which table
    // has the name. The first table that has it wins.
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"})
      if (OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(t)), {})->FindField(Coluna))
        return QLatin1String(t);
    // Does not end the test, but names the parameter that fits none of the tables.
    ADD_FAILURE() << Coluna.toStdString();
    return QString();
  }
  // Type 2.2.01 with the sale's parameters, changed by Mudancas.
  void Tipo(const QMap<QString, QVariant>& Mudancas)
  {
    // The keys are column names of the type tables, without the table; TabelaDoTipo finds it for
    // each. Here the price comes from a formula, discount and freight are percentages, and the
    // freight is spread over the items.
    QMap<QString, QVariant> p = {
        {"IGNORARFRMPRECONOCALCULO", 2},
        {"BUSCARPRECOEM", 16384},
        {"EDICAOPRECO", "S"},
        {"EDITAPRECOTOTIT", 1},
        {"ALTERAPRECOUNIT", 4},
        {"USADESCIT", 1},
        {"TIPODESCIT", "P"},
        {"DESCITAFETAMOV", 1},
        {"USATRBIT", 1},
        {"USATRBMOV", 1},
        {"CODFRMBRUTO", "BRUTO"},
        {"CODFRMSUBTOTAL", "SUB"},
        {"CODFRMLIQUIDO", "LIQ"},
        {"EDICAOFRETE", 1},
        {"TIPOFRETE", "P"},
        {"TIPORATEIOFRETE", 1},
        {"TIPORATEIODESC", 1},
        {"TIPORATEIOSEGURO", 0},
        {"TIPORATEIOEXTRA1", 2},
        {"CODFRMRATEIOEXTRA1", "ZERO"},
        {"TIPORATEIODEDMAT", 1},
    };
    // BCISS names the movement tax's base formula
    for (auto it = Mudancas.cbegin(); it != Mudancas.cend(); ++it)
      if (it.key() != QLatin1String("BCISS"))
        p[it.key()] = it.value();
    // a type that movements name is not deleted: they are set aside while it is written again
    Exec(QStringLiteral("UPDATE TMOV SET CODTMV = '2.2.01-' WHERE CODTMV = '2.2.01'"));
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT", "TTRBTMV"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // Columns and values by table, kept in step. Each starts with the two key columns, so a table
    // gets its row even if no parameter falls to it.
    QMap<QString, QPair<QStringList, QVariantList>> porTabela;
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"})
      porTabela[QLatin1String(t)] = {{QStringLiteral("CODCOLIGADA"), QStringLiteral("CODTMV")},
                                     {1, QStringLiteral("2.2.01")}};
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
      // Bound by reference: with a copy the additions below would be lost and just the keys
      // inserted.
      auto& [colunas, valores] = porTabela[TabelaDoTipo(it.key())];
      colunas << it.key();
      valores << it.value();
    }
    for (auto it = porTabela.cbegin(); it != porTabela.cend(); ++it) {
      QStringList marcas;
      // One numbered marker for each column, so the statement always fits the number of values
      // collected.
      for (int i = 1; i <= it.value().first.size(); ++i)
        marcas << QStringLiteral(":%1").arg(i);
      Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(it.key(), it.value().first.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
           it.value().second);
    }
    Exec(
        QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, "
                       "CODFRMBCTRIBUTO) VALUES (1, '2.2.01', 'I', 1, 'ICMS', 'BCICMS')"));
    // BCISS is not a column of the type. A test gives another formula name under this key, even
    // one that does not exist, to make the movement tax fail.
    Exec(QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, "
                        "CODFRMBCTRIBUTO) VALUES (1, '2.2.01', 'M', 1, 'ISS', :1)"),
         {Mudancas.value(QStringLiteral("BCISS"), QStringLiteral("BCISS"))});
    Exec(QStringLiteral("UPDATE TMOV SET CODTMV = '2.2.01' WHERE CODTMV = '2.2.01-'"));
    // The type has just been written again, and the cache could still give back the one read
    // before.
    LimpaCachesModulo();
  }
  // Asked for again at each use, because Tipo empties the cache it comes from.
  TTMV* TipoMov() { return CacheTMV()->GetTMV(QStringLiteral("2.2.01")); }

  // The true opens the query for editing, which the calculation needs to write its results.
  // DataSets owns the query; the plain pointer stays valid when the vector grows, since just the
  // owning pointers move.
  TDataSet* Abre(const QString& SQL)
  {
    DataSets.push_back(OpenSQLQuery(SQL, {}, true));
    return DataSets.back().get();
  }
  // Binds the movement's datasets (without fiscal data).
  void Liga()
  {
    // Items and item taxes are both ordered by sequence, so a test can step through the two
    // together. A second call opens new datasets and replaces the calculator; the older datasets
    // live on until TearDown.
    Cab = Abre(QStringLiteral("SELECT * FROM TMOV WHERE IDMOV = 7"));
    Itens = Abre(QStringLiteral("SELECT * FROM TITMMOV WHERE IDMOV = 7 ORDER BY NSEQITMMOV"));
    TrbMov = Abre(QStringLiteral("SELECT * FROM TTRBMOV WHERE IDMOV = 7 AND NSEQITMMOV = 0"));
    TrbItm = Abre(QStringLiteral("SELECT * FROM TTRBMOV WHERE IDMOV = 7 AND NSEQITMMOV > 0 ORDER BY NSEQITMMOV"));
    Resumo = Abre(QStringLiteral("SELECT * FROM ZMOVRESUMOTRBIT WHERE IDMOV = 7"));
    Calc = std::make_unique<TCalculoMovimento>();
    Calc->AtribuiDataSets(Cab, Itens, TrbMov, TrbItm, nullptr, nullptr, nullptr, Resumo, nullptr, nullptr, nullptr,
                          nullptr, nullptr);
  }
  static double V(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsFloat(); }
  // Every value of every row of a dataset.
  static QList<QVariantList> Linhas(TDataSet* D)
  {
    // Leaves the cursor at the end and sees just the rows that pass the filter. A caller that
    // cares about the position must set or check it around this call.
    QList<QVariantList> r;
    for (D->First(); !D->Eof(); D->Next()) {
      QVariantList l;
      for (TField* f : *D->Fields())
        l << f->Value();
      r << l;
    }
    return r;
  }

  // Declared before Calc, so that even without TearDown the calculator would be destroyed before
  // the datasets it points to.
  std::vector<std::unique_ptr<TQXSQuery>> DataSets;
  std::unique_ptr<TCalculoMovimento> Calc;
  TDataSet *Cab = nullptr, *Itens = nullptr, *TrbMov = nullptr, *TrbItm = nullptr, *Resumo = nullptr;
};

// A calculator that was never bound and one that was let go must raise the same message.
TEST_P(CalculoMovimento, WithoutBoundDataSetsRaises)
{
  TCalculoMovimento c;
  EXPECT_EQ(Erro([&] { c.Calcula(TipoMov(), false); }), QStringLiteral("Movimento a calcular ainda não informado."));
  Liga();
  Calc->LimpaDataSets();
  EXPECT_FALSE(Calc->Atribuido());
  EXPECT_EQ(Erro([&] { Calc->Calcula(TipoMov(), false); }),
            QStringLiteral("Movimento a calcular ainda não informado."));
}

TEST_P(CalculoMovimento, WithoutAFormulaEngineRaisesAndChangesNothing)
{
  Liga();
  const QList<QVariantList> antes = Linhas(Itens);
  // Taken away after the rows were copied. The items must come out equal and not in edit state, so
  // the check for the engine has to come before the first change.
  Motor.reset();
  EXPECT_EQ(Erro([&] { Calc->Calcula(TipoMov(), false); }),
            QStringLiteral("Nenhum motor de fórmulas definido para o cálculo do movimento."));
  EXPECT_EQ(Linhas(Itens), antes);
  EXPECT_EQ(Itens->State(), dsBrowse);
}

// Prices 15, 25, 35 by formula; totals 30, 25 and 140 less a discount of 14; freight 10 %
// of 195 spread as 3, 2.50 and 14; ICMS at 18 % on 33, 27.50 and 140; ISS at 5 % on 214.50.
TEST_P(CalculoMovimento, CalculatesASmallSaleInItsFixedOrder)
{
  Liga();
  // The second argument stays false throughout these tests.
  ASSERT_TRUE(Calc->Calcula(TipoMov(), false));
  // Posts the header if the run left it in edit state, so that the values are read from a settled
  // row.
  Cab->CheckBrowseMode();
  struct Item {
    double Preco, Total, Desconto, Frete, Base, Icms;
  };
  // The third item is 4 at 35 = 140, less 10% = 126. Its freight share goes by the 140 before the
  // discount: 19.50 times 140 / 195 = 14. The ICMS base is 140 - 14 + 14 = 140, and 18% of it is
  // 25.20.
  const Item esperados[] = {{15, 30, 0, 3, 33, 5.94}, {25, 25, 0, 2.5, 27.5, 4.95}, {35, 126, 14, 14, 140, 25.2}};
  // Both cursors start at the top and move together, one ICMS row for each item.
  Itens->First();
  TrbItm->First();
  for (const Item& e : esperados) {
    SCOPED_TRACE(Itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger());
    EXPECT_DOUBLE_EQ(V(Itens, "PRECOUNITARIO"), e.Preco);
    EXPECT_DOUBLE_EQ(V(Itens, "VALORTOTALITEM"), e.Total);
    EXPECT_DOUBLE_EQ(V(Itens, "VALORDESC"), e.Desconto);
    EXPECT_DOUBLE_EQ(V(Itens, "RATEIOFRETE"), e.Frete);
    // the discount already comes from the items; insurance is not spread; extra 1 has no
    // base; the material deduction spreads 0 without fiscal data
    EXPECT_DOUBLE_EQ(V(Itens, "RATEIODESC"), 9);
    EXPECT_DOUBLE_EQ(V(Itens, "RATEIOSEGURO"), 9);
    EXPECT_DOUBLE_EQ(V(Itens, "RATEIOEXTRA1"), 9);
    EXPECT_DOUBLE_EQ(V(Itens, "RATEIODEDMAT"), 0);
    EXPECT_FALSE(Itens->FieldByName(QStringLiteral("RATEIODEDMAT"))->IsNull());
    EXPECT_DOUBLE_EQ(V(TrbItm, "BASEDECALCULO"), e.Base);
    EXPECT_DOUBLE_EQ(V(TrbItm, "BASEDECALCULOCALCULADA"), e.Base);
    EXPECT_DOUBLE_EQ(V(TrbItm, "VALOR"), e.Icms);
    Itens->Next();
    TrbItm->Next();
  }
  // The gross is 30 + 25 + 140, before the discount; the three item totals would add up to 181.
  EXPECT_DOUBLE_EQ(V(Cab, "VALORBRUTOINTERNO"), 195);
  EXPECT_DOUBLE_EQ(V(Cab, "VALORBRUTO"), 195);
  EXPECT_DOUBLE_EQ(V(Cab, "VALORDESC"), 14);
  // 14 of 195 is 7.17948...%, kept with four decimals.
  EXPECT_DOUBLE_EQ(V(Cab, "PERCENTUALDESC"), 7.1795);
  EXPECT_DOUBLE_EQ(V(Cab, "VALORFRETE"), 19.5);
  // The subtotal formula, 195 - 14. The net adds the freight of 19.50 to it and gives 200.50.
  EXPECT_DOUBLE_EQ(V(Cab, "VALOROUTROS"), 181);
  EXPECT_DOUBLE_EQ(V(Cab, "VALORLIQUIDO"), 200.5);
  EXPECT_EQ(Cab->FieldByName(QStringLiteral("USARATEIOVALORFIN"))->AsInteger(), 1);
  EXPECT_DOUBLE_EQ(V(TrbMov, "BASEDECALCULO"), 214.5);
  // 5% of 214.50 is 10.725, rounded up to 10.73.
  EXPECT_DOUBLE_EQ(V(TrbMov, "VALOR"), 10.73);
  // one summary row, appended with the company and the movement
  const QList<QVariantList> resumo = Linhas(Resumo);
  // Linhas has run to the end, but with a single row the cursor still stands on it, so the fields
  // can be read below. The value is 5.94 + 4.95 + 25.20 = 36.09.
  ASSERT_EQ(resumo.size(), 1);
  EXPECT_EQ(Resumo->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  EXPECT_EQ(Resumo->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 7);
  EXPECT_EQ(Resumo->FieldByName(QStringLiteral("CODTRB"))->AsString(), QStringLiteral("ICMS"));
  EXPECT_DOUBLE_EQ(V(Resumo, "VALOR"), 36.09);
  // a second run changes nothing and appends no second summary row
  ASSERT_TRUE(Calc->Calcula(TipoMov(), false));
  EXPECT_EQ(Linhas(Resumo), resumo);
  EXPECT_DOUBLE_EQ(V(Cab, "VALORLIQUIDO"), 200.5);
}

// A movement-tax formula that fails leaves every dataset, handler, flag and position as it
// was before the run.
TEST_P(CalculoMovimento, AFailingRunGivesTheDataSetsBack)
{
  // The base formula of the movement tax does not exist. Items and header are worked out before
  // that tax, so the run fails when there is already much to take back.
  Tipo({{"BCISS", "NAOHA"}});
  Liga();
  // Handlers, flags and a filter are set before the run because the calculation has to write to
  // these same datasets and fields; each must be found again afterwards.
  int depoisGravar = 0;
  Itens->AfterPost = [&depoisGravar](TDataSet*) { ++depoisGravar; };
  bool mudou = false;
  Cab->FieldByName(QStringLiteral("VALORBRUTO"))->OnChange = [&mudou](TField*) { mudou = true; };
  // Both are fields that the calculation fills. The run has to get past the flag to write them,
  // and a failure must not leave them open.
  Cab->FieldByName(QStringLiteral("VALORLIQUIDO"))->ReadOnly = true;
  Itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->ReadOnly = true;
  TrbItm->SetFilter(QStringLiteral("CODTRB = 'ICMS'"));
  TrbItm->SetFiltered(true);
  QMap<TDataSet*, QList<QVariantList>> antes;
  // The copies are taken after the filter is set and before the cursor is placed, because Linhas
  // moves it.
  for (TDataSet* d : {Cab, Itens, TrbMov, TrbItm, Resumo})
    antes[d] = Linhas(d);
  Itens->Last();
  const int posicao = Itens->RecNo();

  // Any message will do; the point is that the error reaches the caller after the data is put
  // back.
  EXPECT_FALSE(Erro([&] { Calc->Calcula(TipoMov(), false); }).isEmpty());

  // Position and states come first, since the comparison of the rows below moves the cursors.
  EXPECT_EQ(Itens->RecNo(), posicao);
  EXPECT_EQ(Itens->State(), dsBrowse);
  EXPECT_EQ(Cab->State(), dsBrowse);
  for (TDataSet* d : {Cab, Itens, TrbMov, TrbItm, Resumo})
    EXPECT_EQ(Linhas(d), antes[d]) << d->Name().toStdString();
  EXPECT_TRUE(Cab->FieldByName(QStringLiteral("VALORLIQUIDO"))->ReadOnly);
  EXPECT_TRUE(Itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->ReadOnly);
  // This field was writable before the run and must not come back locked: the flags are restored,
  // not simply set.
  EXPECT_FALSE(Itens->FieldByName(QStringLiteral("VALORDESC"))->ReadOnly);
  EXPECT_TRUE(TrbItm->Filtered());
  EXPECT_FALSE(Itens->ControlsDisabled());
  // Whatever the run put on the formula context's stack must be taken off again, or later formulas
  // would see this movement.
  EXPECT_EQ(FormulaMovimento()->Empilhamentos(), 0);
  // the handlers are back
  depoisGravar = 0;
  // The counter was just set to 0, so this one post must bring it to exactly 1. A handler that was
  // lost would leave it at 0.
  Itens->Edit();
  Itens->Post();
  EXPECT_EQ(depoisGravar, 1);
  Cab->Edit();
  Cab->FieldByName(QStringLiteral("VALORBRUTO"))->SetAsFloat(1);
  EXPECT_TRUE(mudou);
  // The value 1 served to set off OnChange and must not be stored.
  Cab->Cancel();
  // and the stored rows are as they were
  auto itens = OpenSQLQuery(QStringLiteral("SELECT PRECOUNITARIO FROM TITMMOV WHERE IDMOV = 7"), {});
  // Read through a query of its own, which shows the database and not the datasets' rows: the
  // prices are still the 0 that SetUp stored.
  for (; !itens->Eof(); itens->Next())
    EXPECT_DOUBLE_EQ(V(itens.get(), "PRECOUNITARIO"), 0);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM ZMOVRESUMOTRBIT"), {}, 0).toInt(), 0);
}

// Freight kind, value and percentage typed, with or without items (gross 195 or 0), the
// value and percentage expected.
struct CasoCabecalho {
  const char* Tipo;
  double Valor, Percentual;
  bool ComItens;
  double ValorEsperado, PercentualEsperado;
};

// Kind V keeps the value and works out the percentage, 50 / 195 = 25.641%. Kind P does the
// reverse, 10% of 195 = 19.50. Kind A goes by the percentage if there is one and otherwise by the
// value, 39 / 195 = 20%. With a gross of 0 no division is made and the derived side is 0.
TEST_P(CalculoMovimento, HeaderValuesFollowTheirKind)
{
  const CasoCabecalho casos[] = {
      {"V", 50, 3, true, 50, 25.641}, {"P", 50, 10, true, 19.5, 10}, {"A", 39, 0, true, 39, 20},
      {"A", 50, 10, true, 19.5, 10},  {"A", 0, 0, true, 0, 0},       {"V", 50, 10, false, 50, 0},
      {"P", 50, 10, false, 0, 10},    {"A", 50, 10, false, 0, 10},
  };
  // The cases with items must come first: the items deleted for a case without them are not stored
  // again.
  for (const CasoCabecalho& c : casos) {
    SCOPED_TRACE(std::string(c.Tipo) + (c.ComItens ? " com itens" : " sem itens"));
    // Taxes are switched off, so just the header values are at work.
    Tipo({{"TIPOFRETE", c.Tipo}, {"USATRBIT", 0}, {"USATRBMOV", 0}});
    if (!c.ComItens)
      Exec(QStringLiteral("DELETE FROM TITMMOV"));
    // Typed again for each case, before Liga opens the header that must carry them.
    Exec(QStringLiteral("UPDATE TMOV SET VALORFRETE = :1, PERCENTUALFRETE = :2"), {c.Valor, c.Percentual});
    Liga();
    Calc->Calcula(TipoMov(), false);
    EXPECT_DOUBLE_EQ(V(Cab, "VALORBRUTO"), c.ComItens ? 195 : 0);
    EXPECT_DOUBLE_EQ(V(Cab, "VALORFRETE"), c.ValorEsperado);
    EXPECT_DOUBLE_EQ(V(Cab, "PERCENTUALFRETE"), c.PercentualEsperado);
    // Drops a header edit still open, so the calculated values do not get in the way of the next
    // case.
    Cab->Cancel();
  }
}

// Tax rows in memory with the columns the calculation reads.
std::unique_ptr<TClientDataSet> LinhasTributo()
{
  // Decimal fields for bases, rates and values, so amounts like 10.05 are held exactly.
  auto d = std::make_unique<TClientDataSet>();
  d->FieldDefs()->Add(QStringLiteral("NSEQITMMOV"), ftInteger);
  d->FieldDefs()->Add(QStringLiteral("CODTRB"), ftString, 10);
  d->FieldDefs()->Add(QStringLiteral("EDITADO"), ftInteger);
  for (const char* c : {"BASEDECALCULOCALCULADA", "BASEDECALCULO", "ALIQUOTA", "PERCDIFERIMENTOPARCIALICMS", "VALOR"})
    d->FieldDefs()->Add(QString::fromLatin1(c), ftBCD);
  // The columns must be defined by now; this creates the empty dataset from them and opens it.
  d->CreateDataSet();
  return d;
}

// Sequence, tax, EDITADO, typed base, rate (negative: none), deferral, typed value; then
// the base from the formula (negative: none written), the base and the value expected.
struct LinhaTributo {
  // A negative Aliquota or CalculadaEsperada stands for null, since 0 is a value that a rate or a
  // base can really have.
  int Seq;
  const char* CodTrb;
  int Editado;
  double Base, Aliquota, Diferimento, Valor;
  double CalculadaEsperada, BaseEsperada, ValorEsperado;
};

// Calls the item tax function on rows in memory, so that edited, incomplete and orphaned rows can
// stand side by side. The whole set is run once rounding (A) and once truncating (T).
TEST_P(CalculoMovimento, ItemTaxRowsAndTheirSummary)
{
  // The base is simply the unit price, so each item's expected base can be read from the list of
  // prices.
  Formula(QStringLiteral("BASEX"), QStringLiteral("ITEMTESTE('PRECOUNITARIO')"));
  Exec(QStringLiteral("UPDATE TTRBTMV SET CODFRMBCTRIBUTO = 'BASEX' WHERE CODTRB = 'ICMS'"));
  Exec(QStringLiteral("DELETE FROM TITMMOV"));
  const double precos[] = {1000, 1000, 1000, 10.05};
  for (int i = 1; i <= 4; ++i)
    Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, QUANTIDADE, "
                        "PRECOUNITARIO) VALUES (1, 7, :1, :2, 1, :3)"),
         {i, i, precos[i - 1]});
  for (const char* modo : {"A", "T"}) {
    SCOPED_TRACE(modo);
    // The caches are emptied next, or the second turn could go on with the mode of the first.
    Exec(QStringLiteral("UPDATE zPAR SET ARREDOUTRUNCA = :1 WHERE CODCOLIGADA = 1"), {QString::fromLatin1(modo)});
    LimpaCachesModulo();
    const bool arredonda = modo[0] == 'A';
    // Item 4 tells the modes apart: 12% of 10.05 is 1.206, which is 1.21 rounded and 1.20
    // truncated. The deferral of item 3 does not: 33.33% of 180 is 59.994, which is 59.99 both
    // ways.
    const LinhaTributo linhas[] = {
        // edited by the user: base and value stay and count
        {1, "ICMS", 1, 500, 18, 0, 7, 1000, 500, 7},
        // without a rate: the base only
        {2, "ICMS", 0, 0, -1, 0, 3, 1000, 1000, 3},
        // 180.00 less 59.99 deferred
        {3, "ICMS", 0, 0, 18, 33.33, 0, 1000, 1000, 120.01},
        {4, "ICMS", 0, 0, 12, 0, 0, 10.05, 10.05, arredonda ? 1.21 : 1.20},
        // an item no longer there: untouched, its value counts
        {9, "ICMS", 0, 0, 18, 0, 2, -1, 0, 2},
        // another tax: untouched and not counted
        {1, "ISS", 0, 0, 5, 0, 50, -1, 0, 50},
    };
    // Built anew for each mode, because the calculation writes into these rows.
    auto tributos = LinhasTributo();
    for (const LinhaTributo& l : linhas) {
      tributos->Append();
      tributos->FieldByName(QStringLiteral("NSEQITMMOV"))->SetValue(l.Seq);
      tributos->FieldByName(QStringLiteral("CODTRB"))->SetValue(QString::fromLatin1(l.CodTrb));
      tributos->FieldByName(QStringLiteral("EDITADO"))->SetValue(l.Editado);
      tributos->FieldByName(QStringLiteral("BASEDECALCULO"))->SetAsFloat(l.Base);
      // Left unset for a negative rate, so the field stays null and the row counts as one without
      // a rate.
      if (l.Aliquota >= 0)
        tributos->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(l.Aliquota);
      tributos->FieldByName(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"))->SetAsFloat(l.Diferimento);
      tributos->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(l.Valor);
      tributos->Post();
    }
    auto resumo = Memoria({{"CODCOLIGADA", 0}, {"IDMOV", 0}, {"CODTRB", QString()}, {"VALOR", 0.0}});
    // Memoria starts with one row made from the given values. Deleting it leaves the columns with
    // no rows, so the summary row must be appended by the calculation.
    resumo->Delete();
    auto cabecalho = Memoria({{"IDMOV", 7}});
    auto itens = OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE IDMOV = 7 ORDER BY NSEQITMMOV"), {});
    // run twice: the summary row is appended once
    for (int vez = 0; vez < 2; ++vez)
      CalculaTributosItens(TipoMov(), cabecalho.get(), itens.get(), tributos.get(), resumo.get());
    // The rows were appended in the order of the list and are read back in the same order.
    tributos->First();
    for (const LinhaTributo& l : linhas) {
      SCOPED_TRACE(l.Seq);
      TField* calculada = tributos->FieldByName(QStringLiteral("BASEDECALCULOCALCULADA"));
      if (l.CalculadaEsperada < 0)
        EXPECT_TRUE(calculada->IsNull());
      else
        EXPECT_DOUBLE_EQ(calculada->AsFloat(), l.CalculadaEsperada);
      EXPECT_DOUBLE_EQ(V(tributos.get(), "BASEDECALCULO"), l.BaseEsperada);
      EXPECT_DOUBLE_EQ(V(tributos.get(), "VALOR"), l.ValorEsperado);
      tributos->Next();
    }
    // A second row would mean that the second run did not find the summary of the first, or that
    // ISS got one of its own.
    ASSERT_EQ(resumo->RecordCount(), 1);
    resumo->First();
    EXPECT_EQ(resumo->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
    EXPECT_EQ(resumo->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 7);
    EXPECT_EQ(resumo->FieldByName(QStringLiteral("CODTRB"))->AsString(), QStringLiteral("ICMS"));
    // 7 + 3 + 120.01 + 1.21 + 2 = 133.22, or 133.21 with the 1.20 of the truncating mode. The 50
    // of ISS is left out.
    EXPECT_DOUBLE_EQ(V(resumo.get(), "VALOR"), arredonda ? 133.22 : 133.21);
  }
}

// A base formula that moves the item cursor: every item still gets its base.
TEST_P(CalculoMovimento, ABaseFormulaThatMovesTheItemsSkipsNoItem)
{
  // The cursor is sent to the last item in the middle of each base. The bases are 1 plus the
  // quantity: 3, 2 and 5.
  Formula(QStringLiteral("BASEX"), QStringLiteral("ULTIMOITEM + ITEMTESTE('QUANTIDADE')"));
  Exec(QStringLiteral("UPDATE TTRBTMV SET CODFRMBCTRIBUTO = 'BASEX' WHERE CODTRB = 'ICMS'"));
  LimpaCachesModulo();
  Liga();
  // Set after Liga, which gives Itens its dataset, and before the formula runs, which uses the
  // pointer.
  CalculoItensAlvo = Itens;
  CalculaTributosItens(TipoMov(), Cab, Itens, TrbItm, Resumo);
  // If the quantity came from the row the cursor was sent to, each base would be 1 + 4 = 5.
  const double esperadas[] = {3, 2, 5};
  TrbItm->First();
  for (double e : esperadas) {
    EXPECT_DOUBLE_EQ(V(TrbItm, "BASEDECALCULOCALCULADA"), e);
    TrbItm->Next();
  }
}

// ISS's base reads PIS's value, which the first run writes after ISS: the second run
// works out ISS again with it.
TEST_P(CalculoMovimento, TheMovementTaxesSecondRunUsesItsOwnBases)
{
  // The new tax needs its row here as well as in the type and in the movement.
  Exec(QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB) VALUES (1, 'PIS')"));
  Formula(QStringLiteral("BCISS2"), QStringLiteral("VALORTRB('PIS') + 100"));
  Formula(QStringLiteral("BCPIS"), QStringLiteral("200"));
  Exec(QStringLiteral("UPDATE TTRBTMV SET CODFRMBCTRIBUTO = 'BCISS2' WHERE CODTRB = 'ISS'"));
  Exec(
      QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, "
                     "CODFRMBCTRIBUTO) VALUES (1, '2.2.01', 'M', 2, 'PIS', 'BCPIS')"));
  // Both values start at 0, so what ISS reads from PIS in the first run is a known 0.
  Exec(QStringLiteral("UPDATE TTRBMOV SET ALIQUOTA = 10, VALOR = 0 WHERE CODTRB = 'ISS'"));
  Exec(
      QStringLiteral("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, ALIQUOTA, EDITADO, VALOR) "
                     "VALUES (1, 7, 0, 'PIS', 10, 0, 0)"));
  LimpaCachesModulo();
  Liga();
  // Set here because VALORTRB reads the same dataset that the calculation is stepping through; its
  // bookmark brings the cursor back to the tax being worked out.
  CalculoTributosAlvo = TrbMov;
  // In the first run ISS has a base of 0 + 100 and PIS gets 10% of 200 = 20. In the second run ISS
  // has a base of 20 + 100 = 120 and a value of 12; a single run would leave 100 and 10.
  CalculaTributosMovimento(TipoMov(), Cab, Itens, TrbMov);
  // The run leaves the cursor on a row that is not fixed here, so each tax is looked up by its
  // code.
  ASSERT_TRUE(TrbMov->Locate(QStringLiteral("CODTRB"), QStringLiteral("ISS")));
  EXPECT_DOUBLE_EQ(V(TrbMov, "BASEDECALCULO"), 120);
  EXPECT_DOUBLE_EQ(V(TrbMov, "VALOR"), 12);
  ASSERT_TRUE(TrbMov->Locate(QStringLiteral("CODTRB"), QStringLiteral("PIS")));
  EXPECT_DOUBLE_EQ(V(TrbMov, "VALOR"), 20);
}

QX_INSTANTIATE_DB_TEST(CalculoMovimento);

}  // namespace
