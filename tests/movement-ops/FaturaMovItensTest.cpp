// The items of an invoice built from orders: merged by product, limited by the balance,
// with their lots, boxes and apportionments; the removal of items not billed and the
// financial value kept from the order after the confirmation.
#include "FaturaMovFixture.h"
#include "UiScript.h"

namespace {

// Checks the copy of order items into a new invoice along two routes. Most copy cases go through
// FaturaPeloMotor, where the checks run inside the engine's display callback, while the invoice is
// still in the module's datasets. The tests of what happens around the confirmation build the
// invoice with Fatura, change its rows and then call TFaturaMovCabecalho directly. In both routes
// Tipos has to come first, because Pedido writes the order under CodOrigem and the module is
// reopened on the invoice type. Results are read back through Itens and Linhas, which lift the
// dataset's filter while they read.
class FaturaMovItensDb : public FaturaMovSession {
protected:
  void SetUp() override
  {
    FaturaMovSession::SetUp();
    // With every product of type 'P', a destination type whose TIPOIDENTIFIC is 'S' finds no item
    // it can bill; the refusal test depends on this.
    Exec("UPDATE TPRD SET TIPO = 'P' WHERE CODCOLIGADA = 1");
    Exec(
        "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDPRD) VALUES (1, 500, 'L500', 10), (1, 501, 'L501', "
        "10)");
  }
};

using Valores = QMap<QString, QVariant>;

// The item dataset's row of the sequence marked for billing.
void Marca(TDataSet* Itens, int Seq)
{
  // A missing sequence fails the test and leaves this helper before Edit, so no other row gets
  // marked. The assertion returns only from here: the calling test goes on.
  ASSERT_TRUE(Itens->Locate(QStringLiteral("NSEQITMMOV"), Seq));
  Itens->Edit();
  Itens->FieldByName(QStringLiteral("FLAG"))->SetAsInteger(1);
  Itens->Post();
}

// Each case creates its types and orders, then compares the invoice's rows while the engine shows
// it.
TEST_P(FaturaMovItensDb, ItemsOfTheNewInvoice)
{
  const Valores un{{"IDPRD", 10}, {"QUANTIDADE", 5}, {"PRECOUNITARIO", 10}, {"CODUND", "UN"}};
  // 120 for a box of 12 is the same 10 per unit as in the item above, so the two differ only in
  // unit and quantity.
  const Valores cx{{"IDPRD", 10}, {"QUANTIDADE", 2}, {"PRECOUNITARIO", 120}, {"CODUND", "CX"}};
  const QStringList colunas{"IDPRD", "CODUND", "QUANTIDADE", "QUANTIDADEARECEBER", "QUANTIDADEORIGINAL"};
  // Declared before the table because the lambdas capture it by reference; the loop fills it
  // before the check reads it.
  QList<int> pedidos;
  const struct {
    const char* Caso;
    Valores Origem, Destino;
    std::function<QList<int>()> Pedidos;
    std::function<void()> Confere;
  } casos[] = {
      {"mesclados por produto com a conversão da unidade",
       {},
       {},
       [&] {
         // A braced list is evaluated left to right, so the order in UN gets the lower id and is
         // pedidos[0].
         return QList<int>{Pedido({}, {un}), Pedido({}, {cx})};
       },
       [&] {
         // 5 UN + 2 CX x 12 = 29, in the unit of the first order item.
         EXPECT_EQ(Itens(colunas), (QList<QVariantList>{{10, "UN", 29, 29, 29}}));
         // the merged item keeps the link of the first order item
         EXPECT_EQ(Itens({"IDINTEGRACAO", "NSEQORIGEM"}), (QList<QVariantList>{{pedidos[0], 1}}));
       }},
      {"três pedidos mesclados no mesmo item, com outro produto entre eles",
       {},
       {},
       [&] {
         return QList<int>{Pedido({}, {un}),
                           Pedido({}, {Valores{{"IDPRD", 11}, {"QUANTIDADE", 3}, {"PRECOUNITARIO", 1}}, cx}),
                           Pedido({}, {un})};
       },
       [&] {
         // 5 + 2 x 12 + 5 = 34 for product 10. Product 11 stays a row of its own and does not stop
         // the third order from joining the first row.
         EXPECT_EQ(Itens({"IDPRD", "QUANTIDADE", "QUANTIDADEARECEBER", "QUANTIDADEORIGINAL"}),
                   (QList<QVariantList>{{10, 34, 34, 34}, {11, 3, 3, 3}}));
       }},
      {"itens de pedido não agrupados",
       {{"NAOAGRUPARITENSPED", 1}},
       {},
       [&] {
         return QList<int>{Pedido({}, {un}), Pedido({}, {cx})};
       },
       [&] {
         // Kept apart, the boxes are not converted: 2 CX stay 2, not 24.
         EXPECT_EQ(Itens(colunas), (QList<QVariantList>{{10, "UN", 5, 5, 5}, {10, "CX", 2, 2, 2}}));
       }},
      {"quantidade limitada ao saldo",
       {{"CONSIDERARSALDOAOFATURARPED", 1}},
       {},
       [&] {
         // The rows use branch 1 and location '01', the ones Pedido gives an order by default.
         // Product 12 gets no row.
         Exec(
             "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 10, 1, '01', 5), "
             "(1, 11, 1, '01', -2)");
         return QList<int>{Pedido({}, {Valores{{"IDPRD", 10}, {"QUANTIDADE", 8}, {"PRECOUNITARIO", 1}},
                                       Valores{{"IDPRD", 11}, {"QUANTIDADE", 3}, {"PRECOUNITARIO", 1}},
                                       Valores{{"IDPRD", 12}, {"QUANTIDADE", 4}, {"PRECOUNITARIO", 1}}})};
       },
       [&] {
         // a balance of 5 limits 8; a negative balance gives 0; no balance row counts as 0
         EXPECT_EQ(Itens({"IDPRD", "QUANTIDADE", "QUANTIDADEORIGINAL"}),
                   (QList<QVariantList>{{10, 5, 8}, {11, 0, 3}, {12, 0, 4}}));
       }},
      {"lotes sem nada a receber ficam de fora",
       {},
       {{"CONSISTELOTE", 1}},
       [&] {
         const int id = Pedido({}, {un});
         // The id is passed twice, once for each place where :1 appears.
         Exec(
             "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2, QUANTIDADEARECEBER) "
             "VALUES (1, :1, 1, 500, 3, 2), (1, :1, 1, 501, 2, 0)",
             {id, id});
         return QList<int>{id};
       },
       [&] {
         // Lot 500 holds 3 but has only 2 left to receive, so it enters with 2; lot 501 has 0 left
         // and gets no row.
         EXPECT_EQ(Linhas(Ds("TItmLotePrd"), {"IDLOTE", "QUANTIDADE2", "QUANTIDADEARECEBER"}),
                   (QList<QVariantList>{{500, 2, 2}}));
       }},
      {"lote separado fatura a quantidade separada",
       {{"SEPARACAO", 1}},
       {{"CONSISTELOTE", 1}},
       [&] {
         const int id = Pedido({{"STATUSSEPARACAO", "S"}}, {Valores{{"IDPRD", 10},
                                                                    {"QUANTIDADE", 5},
                                                                    {"QUANTIDADESEPARADA", 4},
                                                                    {"PRECOUNITARIO", 10},
                                                                    {"CODLOCALBN", "ALM-01"}}});
         // The separated quantities of the lots, 2 + 2, add up to the 4 separated on the item.
         Exec(
             "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2, QUANTIDADEARECEBER, "
             "QUANTIDADESEPARADA) VALUES (1, :1, 1, 500, 3, 3, 2), (1, :1, 1, 501, 2, 2, 2)",
             {id, id});
         return QList<int>{id};
       },
       [&] {
         // the item bills its separated quantity and keeps the asset location of the order item
         EXPECT_EQ(Itens({"QUANTIDADE", "CODLOCALBN"}), (QList<QVariantList>{{4, "ALM-01"}}));
         // Lot 500 still has 3 to receive, yet it enters with the 2 separated.
         EXPECT_EQ(Linhas(Ds("TItmLotePrd"), {"IDLOTE", "QUANTIDADE2", "QUANTIDADEARECEBER"}),
                   (QList<QVariantList>{{500, 2, 2}, {501, 2, 2}}));
       }},
      {"caixas do item do pedido",
       {},
       {},
       [&] {
         const int id = Pedido({}, {un});
         Exec(
             "INSERT INTO ZITMCAIXAMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, IDLOTE, TOTAL, CAIXA, QUANTIDADE) "
             "VALUES (1, :1, 1, 10, 500, 3.4567, 'CX1', 2)",
             {id});
         return QList<int>{id};
       },
       [&] {
         // The box's CAIXA is read here as NUMBOX, and its total of 3.4567 is rounded to three
         // decimals, 3.457.
         EXPECT_EQ(Linhas(Modulo->qCaixaLote(), {"IDLOTE", "IDPRD", "NUMBOX", "QUANTIDADE", "TOTAL"}),
                   (QList<QVariantList>{{500, 10, "CX1", 2, 3.457}}));
       }},
      {"rateio de centro de custo do item em percentuais",
       {{"EDICAOPRECO", "N"}},
       {{"USARRATCCUIT", 1}, {"TIPORATEIO", "P"}},
       [&] {
         const int id = Pedido({}, {Valores{{"IDPRD", 10}, {"QUANTIDADE", 3}, {"PRECOUNITARIO", 10}}});
         int n = 0;
         for (const char* cc : {"1.001", "1.002", "1.003"})
           Insere(QStringLiteral("TITMMOVRATCCU"), {{"CODCOLIGADA", 1},
                                                    {"IDMOV", id},
                                                    {"NSEQITMMOV", 1},
                                                    {"IDMOVRATCCU", ++n},
                                                    {"CODCCUSTO", cc},
                                                    {"VALOR", 1}});
         return QList<int>{id};
       },
       [&] {
         // Three equal shares round to 33.33 each, 99.99 in all; the last one takes the missing
         // 0.01 so that the sum is 100.
         EXPECT_EQ(Linhas(Ds("TItmMovRatCCu"), {"CODCCUSTO", "PERCENTUAL"}),
                   (QList<QVariantList>{{"1.001", 33.33}, {"1.002", 33.33}, {"1.003", 33.34}}));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Tipos(c.Origem, c.Destino);
    pedidos = c.Pedidos();
    // An exception from the engine counts as a failure of this case only, and the loop goes on to
    // the next.
    try {
      FaturaPeloMotor(pedidos, [&] { c.Confere(); });
    } catch (const Exception& e) {
      ADD_FAILURE() << e.Message().toStdString();
    }
  }
}

// Orders in dollars merged into one item: the invoice's amounts are already converted, so
// only each order item's amount is converted before it is added.
TEST_P(FaturaMovItensDb, MergedAmountsConvertOnlyTheOrderItem)
{
  Tipos({{"SOMARVALFINFAT", 128}, {"USADESPIT", 1}},
        {{"CODMOEDA", "R$"}, {"EDITAPRECOTOTIT", 1}, {"USADESPIT", 1}, {"TIPODESPIT", "V"}});
  const Valores item{{"IDPRD", 10}, {"QUANTIDADE", 1}, {"PRECOUNITARIO", 10}, {"VALORTOTALITEM", 10}, {"VALORDESP", 2}};
  const QList<int> ids{Pedido({{"CODMOEVALORLIQUIDO", "US$"}}, {item}),
                       Pedido({{"CODMOEVALORLIQUIDO", "US$"}}, {item})};
  qxui::Script dialogos;
  // One answer for each of the two orders. The date selects the rate of 5; an earlier day in June
  // would give 4, and totals of 80 and 16.
  dialogos.AnswerInput(QStringLiteral("15/06/2024"), QStringLiteral("Informe data base para conversão da moeda:"));
  dialogos.AnswerInput(QStringLiteral("15/06/2024"), QStringLiteral("Informe data base para conversão da moeda:"));
  FaturaPeloMotor(ids, [&] {
    // Each order gives 10 x 5 = 50 and 2 x 5 = 10, hence 100 and 20. Converting the running amount
    // again would give 50 x 5 + 50 = 300.
    EXPECT_EQ(Itens({"QUANTIDADE", "VALORTOTALITEM", "VALORDESP"}), (QList<QVariantList>{{2, 100, 20}}));
  });
}

// Nothing to bill: products of another kind, or no item marked or with a quantity.
TEST_P(FaturaMovItensDb, NothingLeftToBillIsRefusedWithItsMessage)
{
  // Messages are compared whole, so the line break and the spaces around it count.
  const QString semItens = QStringLiteral(
      "Não existem itens a serem faturados! \r\n Possivelmente o tipo dos produtos dos itens não pode ser faturado "
      "para "
      "o tipo de movimento destino.");
  const QString nenhum = QStringLiteral("Todos os itens têm quantidade zero ou não foram marcados para faturamento!");
  const Valores a{{"IDPRD", 10}, {"QUANTIDADE", 5}, {"PRECOUNITARIO", 10}};
  const Valores b{{"IDPRD", 11}, {"QUANTIDADE", 2}, {"PRECOUNITARIO", 10}};
  // An empty Mensagem means the billing must pass, and Restam then lists the products left.
  // Marcados holds item sequences, not products: {2} is item b, product 11.
  const struct {
    const char* Caso;
    Valores Origem, Destino;
    QList<Valores> Itens;
    QList<int> Marcados;
    QString Mensagem;
    QList<QVariantList> Restam;
  } casos[] = {
      {"serviços de um pedido de produtos", {}, {{"TIPOIDENTIFIC", "S"}}, {a, b}, {}, semItens, {}},
      {"nenhum item marcado", {{"MARCARITENSFATPED", 1}}, {}, {a, b}, {}, nenhum, {}},
      {"só o item marcado", {{"MARCARITENSFATPED", 1}}, {}, {a, b}, {2}, QString(), {{11}}},
      {"quantidade zero sai",
       {},
       {{"ACEITAITMQTDEZERO", 0}},
       {a, Valores{{"IDPRD", 11}, {"QUANTIDADE", 0}}},
       {},
       QString(),
       {{10}}},
      {"só quantidade zero", {}, {{"ACEITAITMQTDEZERO", 0}}, {Valores{{"IDPRD", 11}, {"QUANTIDADE", 0}}}, {}, nenhum, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Tipos(c.Origem, c.Destino);
    const int id = Pedido({}, c.Itens);
    TFaturaMov fatura;
    QString mensagem;
    try {
      // The marks go on the invoice's rows, not on the order's, so the invoice is built first;
      // Confirma comes last because it removes the rows not to be billed.
      Fatura(fatura, {id});
      for (int seq : c.Marcados)
        Marca(Modulo->TItmMov(), seq);
      TFaturaMovCabecalho::Confirma(fatura);
    } catch (const Exception& e) {
      // Kept for the comparison below, so an unexpected exception also shows up in the cases that
      // expect no message.
      mensagem = e.Message();
    }
    EXPECT_EQ(mensagem, c.Mensagem);
    if (c.Mensagem.isEmpty()) {
      EXPECT_EQ(Itens({"IDPRD"}), c.Restam);
    }
  }
}

// After the confirmation the financial value of each item follows the quantity billed; an
// item whose original quantity is 0 keeps its value instead of dividing by zero.
TEST_P(FaturaMovItensDb, FinancialValueFollowsTheQuantityBilled)
{
  // Zero quantities are accepted here; otherwise the confirmation would remove product 11 before
  // its value could be checked.
  Tipos({}, {{"RELACITENSFATURAMENTO", 1}, {"ACEITAITMQTDEZERO", 1}});
  // Product 11 states its 0 to receive explicitly, since Pedido would otherwise copy the quantity
  // of 1. That 0 becomes its original quantity in the invoice.
  const int id = Pedido({}, {Valores{{"IDPRD", 10}, {"QUANTIDADE", 4}, {"PRECOUNITARIO", 25}, {"VALORFINANCEIRO", 100}},
                             Valores{{"IDPRD", 11},
                                     {"QUANTIDADE", 1},
                                     {"QUANTIDADEARECEBER", 0},
                                     {"PRECOUNITARIO", 10},
                                     {"VALORFINANCEIRO", 10}}});
  TFaturaMov fatura;
  Fatura(fatura, {id});
  TDataSet* itens = Modulo->TItmMov();
  ASSERT_TRUE(itens->Locate(QStringLiteral("IDPRD"), 10));
  itens->Edit();
  itens->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(3);
  itens->Post();
  ASSERT_TRUE(itens->Locate(QStringLiteral("IDPRD"), 11));
  itens->Edit();
  // 7 differs from the item's financial value of 10, so finding it afterwards shows that the
  // recalculation left the field alone.
  itens->FieldByName(QStringLiteral("VALORFINPEDIDO"))->SetAsFloat(7);
  itens->Post();
  // Runs after both edits, because the recalculation works from the quantity now in the row: 100 x
  // 3 / 4 = 75 for product 10.
  TFaturaMovCabecalho::Confirma(fatura);
  EXPECT_EQ(Itens({"IDPRD", "QUANTIDADEORIGINAL", "VALORFINANCEIRO", "VALORFINPEDIDO"}),
            (QList<QVariantList>{{10, 4, 100, 75}, {11, 0, 10, 7}}));
}

// Delivery dates past the current month of the server's date are listed by item.
TEST_P(FaturaMovItensDb, DeliveryDatesPastTheMonthAreListed)
{
  Tipos({}, {{"EDITADTENTREGAIT", 1}});
  const QDate hoje = GetServerDate();
  const QDate fim(hoje.year(), hoje.month(), hoje.daysInMonth());
  // The two dates sit on either side of the limit: the last day of the month is accepted and the
  // day after it is not. In June, 30/06 passes and 01/07 is listed.
  const int id =
      Pedido({}, {Valores{{"IDPRD", 10}, {"QUANTIDADE", 1}, {"DATAENTREGA", QDateTime(fim, QTime())}},
                  Valores{{"IDPRD", 11}, {"QUANTIDADE", 1}, {"DATAENTREGA", QDateTime(fim.addDays(1), QTime())}}});
  TFaturaMov fatura;
  Fatura(fatura, {id});
  // The second item is named by its NUMEROSEQUENCIAL. value() returns an empty default when the
  // row is missing, so the comparison fails instead of reading out of range.
  EXPECT_EQ(TFaturaMovCabecalho::DatasInvalidas(fatura),
            QStringList{Itens({"NUMEROSEQUENCIAL"}).value(1).value(0).toString()});
}

// GoogleTest runs TEST_P cases only for an instantiated suite.
QX_INSTANTIATE_DB_TEST(FaturaMovItensDb);

}  // namespace
