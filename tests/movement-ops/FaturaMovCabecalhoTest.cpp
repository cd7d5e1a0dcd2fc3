// The header of an invoice built from orders: columns by the destination's rules, currency
// conversion, grouped sums, weights, history, taxes, payments and apportionments.
#include "FaturaMovFixture.h"
#include "UiScript.h"

namespace {

// Bills one or more orders into a new invoice and checks the header and the datasets that hang on
// it, case by case from a table. A case holds the parameters of the source and destination types,
// a function that inserts the orders, the answers to dialogs if it expects some, and the checks.
// The loop sets the types first, then inserts the orders, scripts the dialogs and runs the
// billing, handing it the checks as a callback. All cases run in one test body and share the list
// of order ids.
class FaturaMovCabecalhoDb : public FaturaMovSession {};

using Valores = QMap<QString, QVariant>;

TEST_P(FaturaMovCabecalhoDb, HeaderOfTheNewInvoice)
{
  // The usual order line: 5 units at 100, worth 500, the gross value the first case gives its
  // order.
  const Valores item{{"IDPRD", 10}, {"QUANTIDADE", 5}, {"PRECOUNITARIO", 100}};
  // Declared ahead of the table because the checks capture it by reference; they read the ids the
  // loop stores later, not the empty list present when the table is built.
  QList<int> pedidos;
  const struct {
    const char* Caso;
    Valores Origem, Destino;
    // A function rather than a list of ids, so that the orders are inserted only when the loop
    // reaches the case, after its types are set.
    std::function<QList<int>()> Pedidos;
    // Null when the case expects no question.
    std::function<void(qxui::Script&)> Dialogos;
    std::function<void()> Confere;
  } casos[] = {
      {"colunas pelas regras do destino",
       {{"COPIANUMEROMOVFAT", 1}},
       {{"EDICAOOBSERVACAO", 1}, {"EDICAONUMPEDCF", 0}},
       [&] {
         return QList<int>{Pedido({{"OBSERVACAO", "Chapas"}, {"NORDEM", "OC-7"}, {"VALORBRUTO", 500}}, {item})};
       },
       nullptr,
       [&] {
         EXPECT_EQ(Cab("CODTMV")->AsString(), CodDestino);
         EXPECT_EQ(Cab("SERIE")->AsString(), QStringLiteral("A"));
         EXPECT_EQ(Cab("OBSERVACAO")->AsString(), QStringLiteral("Chapas"));
         // The order has OC-7, but the destination has EDICAONUMPEDCF at 0, so the column stays
         // empty. OBSERVACAO, whose parameter is 1, is carried over.
         EXPECT_TRUE(Cab("NORDEM")->IsNull());
         EXPECT_EQ(Cab("NUMEROMOV")->AsString(), QStringLiteral("P%1").arg(pedidos.value(0)));
         EXPECT_DOUBLE_EQ(Cab("VALORBRUTO")->AsFloat(), 500);
       }},
      {"moeda estrangeira pergunta a data até ser válida",
       {},
       {{"CODMOEDA", "R$"}, {"EDICAOFRETE", 1}, {"TIPOFRETE", "V"}},
       [&] {
         return QList<int>{Pedido({{"CODMOEVALORLIQUIDO", "US$"}, {"VALORFRETE", 10}}, {item})};
       },
       [](qxui::Script& s) {
         // February has no 31st, so the first answer is refused and the same question must come
         // again; the second answer ends it.
         s.AnswerInput(QStringLiteral("31/02/2024"), QStringLiteral("Informe data base para conversão da moeda:"));
         s.AnswerInput(QStringLiteral("15/06/2024"), QStringLiteral("Informe data base para conversão da moeda:"));
       },
       [&] { EXPECT_DOUBLE_EQ(Cab("VALORFRETE")->AsFloat(), 50); }},
      {"moeda do destino não pergunta",
       {},
       {{"CODMOEDA", "R$"}, {"EDICAOFRETE", 1}, {"TIPOFRETE", "V"}},
       [&] {
         // Same freight as the case before, but already in the destination's currency: 10 stays
         // 10, where the foreign one becomes 50.
         return QList<int>{Pedido({{"CODMOEVALORLIQUIDO", "R$"}, {"VALORFRETE", 10}}, {item})};
       },
       nullptr,
       [&] { EXPECT_DOUBLE_EQ(Cab("VALORFRETE")->AsFloat(), 10); }},
      {"fretes somados pela máscara",
       {{"EDICAOFRETE", 1}, {"SOMARVALFINFAT", 4}},
       {{"EDICAOFRETE", 1}, {"TIPOFRETE", "V"}},
       [&] {
         // 10 + 15 = 25 with SOMARVALFINFAT at 4. The next case has the same two orders and 0
         // there, and keeps the 10 of the first.
         return QList<int>{Pedido({{"VALORFRETE", 10}}, {item}), Pedido({{"VALORFRETE", 15}}, {item})};
       },
       nullptr,
       [&] { EXPECT_DOUBLE_EQ(Cab("VALORFRETE")->AsFloat(), 25); }},
      {"sem a máscara fica o frete do primeiro pedido",
       {{"EDICAOFRETE", 1}, {"SOMARVALFINFAT", 0}},
       {{"EDICAOFRETE", 1}, {"TIPOFRETE", "V"}},
       [&] {
         return QList<int>{Pedido({{"VALORFRETE", 10}}, {item}), Pedido({{"VALORFRETE", 15}}, {item})};
       },
       nullptr,
       [&] { EXPECT_DOUBLE_EQ(Cab("VALORFRETE")->AsFloat(), 10); }},
      {"pesos e volumes",
       {{"EDICAOPESOLIQ", 1}, {"EDICAOPESOBRU", 1}, {"EDICAOQTDEVOL", 1}},
       {{"EDICAOPESOLIQ", 1}, {"EDICAOPESOBRU", 1}, {"PESOBRUMOVEASOMA", 1}, {"EDICAOQTDEVOL", 1}},
       [&] {
         return QList<int>{Pedido({{"PESOLIQUIDO", 2}, {"PESOBRUTO", 4}, {"QUANTIDADE", 1}}, {item}),
                           Pedido({{"PESOLIQUIDO", 3}, {"PESOBRUTO", 5}, {"QUANTIDADE", 2}}, {item})};
       },
       nullptr,
       [&] {
         // Net weight 2 + 3 = 5; the volumes below add up likewise, 1 + 2 = 3. The 9 refused for
         // the gross weight is the orders' 4 + 5.
         EXPECT_DOUBLE_EQ(Cab("PESOLIQUIDO")->AsFloat(), 5);
         // the destination sums the items' gross weight: the orders' are not written
         EXPECT_NE(Cab("PESOBRUTO")->AsFloat(), 9);
         EXPECT_DOUBLE_EQ(Cab("QUANTIDADE")->AsFloat(), 3);
       }},
      {"histórico cortado na coluna curta",
       {{"TIPOHISTORICO", 1}},
       {{"EDICAOHISTORMOV", 1}, {"TIPOHISTORICO", 0}},
       [&] {
         const int id = Pedido({}, {item});
         // The short and long texts differ, so the check shows which one was copied. The long one
         // has 300 characters and changes letter after 250, which makes the place of the cut
         // visible.
         Insere(QStringLiteral("TMOVHISTORICO"), {{"CODCOLIGADA", 1},
                                                  {"IDMOV", id},
                                                  {"HISTORICOCURTO", "curto"},
                                                  {"HISTORICOLONGO", QString(250, u'a') + QString(50, u'b')}});
         return QList<int>{id};
       },
       nullptr,
       [&] {
         TDataSet* h = Modulo->cdsHSTMOV();
         h->First();
         // 250 + 5 = 255 characters: the beginning is kept and the last 45 are dropped.
         EXPECT_EQ(h->FieldByName(QStringLiteral("HISTORICO"))->AsString(), QString(250, u'a') + QString(5, u'b'));
       }},
      {"alíquota do tributo do pedido",
       {},
       {{"USATRBMOV", 1}},
       [&] {
         Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, ACHARALIQUOTA) VALUES (1, 'ISS', 'ISS', 'C')");
         Exec(
             "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, ACHARALIQUOTA) "
             "VALUES (1, :1, 'M', 1, 'ISS', 'M')",
             {CodDestino});
         // The module is rebuilt once the tax and its link to the destination type exist, so that
         // it starts with both in the database.
         RecriaModulo(CodDestino);
         const int id = Pedido({}, {item});
         Exec(
             "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, ALIQUOTA, EDITADO) VALUES (1, :1, 0, "
             "'ISS', 3.5, 1)",
             {id});
         return QList<int>{id};
       },
       nullptr,
       [&] {
         // The rate of 3.5 and the edited mark come from the order's own tax row; the inserts that
         // define the tax give no rate.
         EXPECT_EQ(Linhas(Ds("TTrbMov"), {"CODTRB", "ALIQUOTA", "EDITADO"}), (QList<QVariantList>{{"ISS", 3.5, 1}}));
       }},
      {"pagamentos dos pedidos agrupados",
       {{"EDITARFORMAPAGAMENTO", 1}},
       {{"EDITARFORMAPAGAMENTO", 1}},
       [&] {
         QList<int> ids{Pedido({}, {item}), Pedido({}, {item})};
         int seq = 700;
         // All three payments use the same form; they differ in order and in debit or credit.
         for (const auto& [id, dc, valor] :
              {std::tuple{ids[0], "C", 30}, std::tuple{ids[0], "D", 5}, std::tuple{ids[1], "C", 12}}) {
           // The sequence is raised here and reused unchanged by the link row below, which ties
           // the payment to its order.
           Insere(QStringLiteral("TPAGTO"), {{"CODCOLIGADA", 1},
                                             {"IDSEQPAGTO", ++seq},
                                             {"IDFORMAPAGTO", 3},
                                             {"DEBITOCREDITO", dc},
                                             {"VALOR", valor}});
           Insere(QStringLiteral("TMOVPAGTO"), {{"CODCOLIGADA", 1}, {"IDMOV", id}, {"IDSEQPAGTO", seq}});
         }
         return ids;
       },
       nullptr,
       [&] {
         EXPECT_EQ(Linhas(Ds("TPagamento"), {"IDFORMAPAGTO", "DEBITOCREDITO", "VALOR"}).size(), 3);
         // Only the credits count: 30 + 12 = 42. The debit of 5 is neither added nor subtracted.
         EXPECT_DOUBLE_EQ(Cab("VALORRECEBIDO")->AsFloat(), 42);
       }},
      {"rateio por valor: percentual do valor bruto e centros iguais somados",
       {},
       {{"USARRATCCU", 1}, {"TIPORATEIO", "V"}},
       [&] {
         // Order a splits by percentage and order b by value, so the first has to be turned into
         // values through its gross value before equal cost centres can be added.
         const int a = Pedido({{"VALORBRUTOINTERNO", 500}}, {item});
         const int b = Pedido({{"VALORBRUTOINTERNO", 100}}, {item});
         Insere(QStringLiteral("TMOVRATCCU"),
                {{"CODCOLIGADA", 1}, {"IDMOV", a}, {"IDMOVRATCCU", 1}, {"CODCCUSTO", "1.001"}, {"PERCENTUAL", 40}});
         Insere(QStringLiteral("TMOVRATCCU"),
                {{"CODCOLIGADA", 1}, {"IDMOV", a}, {"IDMOVRATCCU", 2}, {"CODCCUSTO", "1.002"}, {"PERCENTUAL", 60}});
         Insere(QStringLiteral("TMOVRATCCU"),
                {{"CODCOLIGADA", 1}, {"IDMOV", b}, {"IDMOVRATCCU", 3}, {"CODCCUSTO", "1.001"}, {"VALOR", 30}});
         return QList<int>{a, b};
       },
       nullptr,
       [&] {
         // Centre 1.001 gets 40% of 500, which is 200, plus the 30 of order b; centre 1.002 gets
         // 60% of 500.
         EXPECT_EQ(Linhas(Ds("TMovRatCCu"), {"CODCCUSTO", "VALOR"}),
                   (QList<QVariantList>{{"1.001", 230}, {"1.002", 300}}));
       }},
      {"rateio percentual: a última linha leva o resto",
       {{"EDICAOPRECO", "N"}},
       {{"USARRATCCU", 1}, {"TIPORATEIO", "P"}},
       [&] {
         const int a = Pedido({}, {Valores{{"IDPRD", 10}, {"QUANTIDADE", 3}, {"PRECOUNITARIO", 10}}});
         int n = 0;
         // Three equal shares cannot be written exactly with two decimals, which is what forces a
         // remainder.
         for (const char* cc : {"1.001", "1.002", "1.003"})
           Insere(QStringLiteral("TMOVRATCCU"),
                  {{"CODCOLIGADA", 1}, {"IDMOV", a}, {"IDMOVRATCCU", ++n}, {"CODCCUSTO", cc}, {"VALOR", 1}});
         return QList<int>{a};
       },
       nullptr,
       [&] {
         // 33.33 twice makes 66.66, so the last line takes 33.34 and the total is exactly 100.
         EXPECT_EQ(Linhas(Ds("TMovRatCCu"), {"CODCCUSTO", "PERCENTUAL"}),
                   (QList<QVariantList>{{"1.001", 33.33}, {"1.002", 33.33}, {"1.003", 33.34}}));
       }},
      {"rateio por departamento em percentuais",
       {{"EDICAOPRECO", "N"}},
       {{"USARRATDEP", 1}, {"TIPORATEIO", "P"}},
       [&] {
         const int a = Pedido({}, {Valores{{"IDPRD", 10}, {"QUANTIDADE", 3}, {"PRECOUNITARIO", 10}}});
         for (const auto& [dep, valor] : {std::pair{"01", 1}, std::pair{"02", 2}})
           Insere(QStringLiteral("TMOVRATDEP"),
                  {{"CODCOLIGADA", 1}, {"IDMOV", a}, {"CODFILIAL", 1}, {"CODDEPARTAMENTO", dep}, {"VALOR", valor}});
         return QList<int>{a};
       },
       nullptr,
       [&] {
         // Shares of 1 and 2 out of 3: 33.33 and 66.67, again adding up to 100.
         EXPECT_EQ(Linhas(Ds("TMovRatDep"), {"CODFILIAL", "CODDEPARTAMENTO", "PERCENTUAL"}),
                   (QList<QVariantList>{{1, "01", 33.33}, {1, "02", 66.67}}));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Tipos(c.Origem, c.Destino);
    // Stored in the outer variable, not a local one, because the checks read the ids from there.
    pedidos = c.Pedidos();
    // A new script for each case, filled before the billing starts, so the answers are ready when
    // a question comes up.
    qxui::Script dialogos;
    if (c.Dialogos)
      c.Dialogos(dialogos);
    try {
      FaturaPeloMotor(pedidos, [&] { c.Confere(); });
    } catch (const Exception& e) {
      // An exception is recorded as a failure of this case only, and the remaining cases still
      // run.
      ADD_FAILURE() << e.Message().toStdString();
      continue;
    }
    for (const TDialogRequest& r : dialogos.Shown())
      EXPECT_EQ(r.Caption, QStringLiteral("Conversão da Moeda"));
  }
}

QX_INSTANTIATE_DB_TEST(FaturaMovCabecalhoDb);

}  // namespace
