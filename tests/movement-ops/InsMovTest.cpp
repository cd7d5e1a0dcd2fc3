// Movements built and changed by program through the movement data module.
#include "InsMov.h"
#include "MDParametros.h"
#include "ModuloMovimentoFixture.h"
#include "MovRelacoes.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>
#include <functional>
#include <iterator>
#include <tuple>

namespace {

// Drives TInsMov, which builds and changes movements from column names and values, and checks the
// rows that reach the database. Fields are collected with AdicionaCampo or passed as a semicolon
// list with values in the same order. The rows stay in the data sets of a movement module, under a
// provisional id, until GravaMovimento stores them; IdMovGravado then gives the id to query by.
// Except in one test, the objects work on the fixture's own module, so a change left pending by
// one would reach the next.
class InsMov : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    // a sale type with lots and shares of both kinds on the header and the items
    Tipo(QStringLiteral("2.2.05"), {{"CODLOC", "01"},
                                    {"CONSISTELOTE", 1},
                                    {"USARRATCCU", 1},
                                    {"USARRATDEP", 1},
                                    {"USARRATCCUIT", 1},
                                    {"USARRATDEPIT", 1},
                                    {"EDITARFORMAPAGAMENTO", 1}});
    TodosDireitos(QStringLiteral("2.2.05"));
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.05', 'A', 1)");
    // Two cost centres, so that a share can be moved from one to the other and two items can have
    // different ones.
    Exec(
        "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, PERMITELANC) VALUES (1, '1.001', 'Lavra', "
        "'1', 'T'), (1, '1.002', 'Serraria', '2', 'T')");
    // The branch may already be there; it has to exist before the department below, which refers
    // to it.
    if (Conta(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")) == 0)
      Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz', 'Matriz')");
    // A department is identified within its branch, which is why the department shares pass
    // CODFILIAL together with CODDEPARTAMENTO.
    Exec("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 1, '01', 'Vendas')");
  }

  // The header of a new sale of the type, and its two items.
  int NovaVenda(TInsMov& I, const QString& CodTmv = QStringLiteral("2.2.05"))
  {
    // AdicionaCampo accumulates, so fields left from an earlier use of the same object are dropped
    // first.
    I.LimpaCampos();
    I.AdicionaCampo(QStringLiteral("CODTMV"), CodTmv);
    I.AdicionaCampo(QStringLiteral("CODFILIAL"), 1);
    I.AdicionaCampo(QStringLiteral("NUMEROMOV"), QStringLiteral("000777"));
    I.AdicionaCampo(QStringLiteral("CODCFO"), QStringLiteral("C001"));
    // In lower case on purpose: column names are matched without regard to case.
    I.AdicionaCampo(QStringLiteral("codcolcfo"), 1);
    I.AdicionaCampo(QStringLiteral("OBSERVACAO"), QStringLiteral("Chapas por programa"));
    // Called without arguments, it takes the fields collected above. The id returned is
    // provisional and serves to address the movement until it is saved.
    const int id = I.InsereMovimento();
    // The items below pass their own lists, so the header's fields are no longer wanted.
    I.LimpaCampos();
    // Worth 2 x 10 = 20.
    I.InsereItem(QStringLiteral("IDPRD;QUANTIDADE;PRECOUNITARIO"), {10, 2, 10});
    // The blanks around QUANTIDADE must be ignored. This item is worth 1.5 x 100.25 = 150.375,
    // which makes 170.375 with the first.
    I.InsereItem(QStringLiteral("IDPRD; QUANTIDADE ;PRECOUNITARIO"), {11, 1.5, 100.25});
    return id;
  }

  // The id replaces every %1 in the text, so a UNION may use it in both halves and still take a
  // single argument.
  QList<QVariantList> Linhas(const QString& Sql, int IdMov) { return qxtest::SelectAll(*Db, Sql.arg(IdMov)); }
};

// A sale built whole (header, two items, a lot, a tax, shares of both kinds, complements,
// histories, a payment) is saved, reopened by its id with every row as given; an item and
// the tax changed through the object are saved again under the same id.
TEST_P(InsMov, BuildsAWholeMovementSavesItAndChangesIt)
{
  TInsMov ins(true);
  ASSERT_EQ(ins.Modulo(), Modulo.get());
  const int provisorio = NovaVenda(ins);
  EXPECT_TRUE(ins.EmEdicao());
  // LimpaCampos was called before the items, and the lists passed to InsereItem do not stay among
  // the collected fields: the answer is an invalid QVariant.
  EXPECT_EQ(ins.ValorCampo(QStringLiteral("idprd")), QVariant());
  // Finding an item makes it the current row, and Item() reads the current row; each number has to
  // be read before the next search.
  ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 11));
  const int seq2 = Item("NSEQITMMOV")->AsInteger();
  ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 10));
  const int seq1 = Item("NSEQITMMOV")->AsInteger();
  // The numbers are already distinct before saving, so they can address the items in the calls
  // below.
  EXPECT_NE(seq1, seq2);
  ins.InsereLoteNoItem(provisorio, seq1, QStringLiteral("IDLOTE;QUANTIDADE2"), {500, 2});
  // the movement's tax as the form adds it; the object changes it
  TDataSet* trb = Ds("TTrbMov");
  trb->Append();
  // Only the tax code and the rate are set here; the value is left for AlteraTributoMov.
  trb->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("ICMS"));
  trb->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(18);
  trb->Post();
  // Finds the row by its tax code and changes only VALOR; the rate of 18 must survive.
  ins.AlteraTributoMov(provisorio, QStringLiteral("ICMS"), QStringLiteral("VALOR"), {22.5});
  // Shares are stored as given: 23.5 is not the items' 170.375, and saving does not adjust it.
  ins.InsereRateioCCustoMov(QStringLiteral("CODCCUSTO;VALOR"), {QStringLiteral("1.001"), 23.5});
  ins.InsereRateioDepMov(QStringLiteral("CODFILIAL;CODDEPARTAMENTO;VALOR"), {1, QStringLiteral("01"), 23.5});
  // The whole value of the second item, 150.375, goes to one cost centre and, below, to one
  // department.
  ins.InsereRateioCCustoNoItem(provisorio, seq2, QStringLiteral("CODCCUSTO;VALOR"), {QStringLiteral("1.002"), 150.375});
  ins.InsereRateioDepNoItem(provisorio, seq2, QStringLiteral("CODFILIAL;CODDEPARTAMENTO;VALOR"),
                            {1, QStringLiteral("01"), 150.375});
  ins.AlteraComplementoMov(QStringLiteral("CODCOLIGADA"), {1});
  // Only the first item's complement is touched, yet both items must have their row after saving.
  ins.AlteraComplementoNoItem(provisorio, seq1, QStringLiteral("CODCOLIGADA"), {1});
  // The text is passed under the name HISTORICO and read back from HISTORICOCURTO, the column this
  // type uses.
  ins.AlteraHistoricoMov(QStringLiteral("HISTORICO"), {QStringLiteral("Venda por programa")});
  ins.AlteraHistoricoNoItem(provisorio, seq2, QStringLiteral("HISTORICO"), {QStringLiteral("Chapa 2")});
  // The payment covers both items: 20 + 150.375 = 170.375.
  ins.InserePagamento(QStringLiteral("IDSEQPAGTO;IDFORMAPAGTO;DEBITOCREDITO;DESCRICAO;DATAVENCIMENTO;VALOR"),
                      {901, 3, QStringLiteral("C"), QStringLiteral("Dinheiro"), QDateTime(QDate(2024, 7, 1), QTime()),
                       170.375});
  // Brings the payments' total into the header. It has to come after the payment is inserted, or
  // there would be nothing to bring.
  ins.AtualizaValorRecebido();
  EXPECT_DOUBLE_EQ(Cab("VALORRECEBIDO")->AsFloat(), 170.375);
  ins.GravaMovimento();
  EXPECT_FALSE(ins.EmEdicao());
  // From here on the rows are found by the stored id; the provisional one no longer serves.
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);

  // Reopening puts the module on the stored movement, ready for the changes further down.
  ins.AbreMovimento(id);
  EXPECT_EQ(Cab("IDMOV")->AsInteger(), id);
  EXPECT_EQ(Linhas("SELECT CODTMV, CODFILIAL, NUMEROMOV, CODCFO, CODCOLCFO, OBSERVACAO FROM TMOV WHERE IDMOV = %1", id),
            (QList<QVariantList>{{"2.2.05", 1, "000777", "C001", 1, "Chapas por programa"}}));
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, IDPRD, QUANTIDADE, PRECOUNITARIO FROM TITMMOV WHERE IDMOV = %1 ORDER BY "
                   "NSEQITMMOV",
                   id),
            (QList<QVariantList>{{seq1, 10, 2, 10}, {seq2, 11, 1.5, 100.25}}));
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, IDLOTE, QUANTIDADE2 FROM TITMLOTEPRD WHERE IDMOV = %1", id),
            (QList<QVariantList>{{seq1, 500, 2}}));
  // The tax of the movement itself is stored with item number 0; taxes of items carry the item's
  // number in the same table.
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, CODTRB, ALIQUOTA, VALOR FROM TTRBMOV WHERE IDMOV = %1", id),
            (QList<QVariantList>{{0, "ICMS", 18, 22.5}}));
  EXPECT_EQ(Linhas("SELECT CODCCUSTO, VALOR FROM TMOVRATCCU WHERE IDMOV = %1", id),
            (QList<QVariantList>{{"1.001", 23.5}}));
  EXPECT_EQ(Linhas("SELECT CODFILIAL, CODDEPARTAMENTO, VALOR FROM TMOVRATDEP WHERE IDMOV = %1", id),
            (QList<QVariantList>{{1, "01", 23.5}}));
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, CODCCUSTO, VALOR FROM TITMMOVRATCCU WHERE IDMOV = %1", id),
            (QList<QVariantList>{{seq2, "1.002", 150.375}}));
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, CODFILIAL, CODDEPARTAMENTO, VALOR FROM TITMMOVRATDEP WHERE IDMOV = %1", id),
            (QList<QVariantList>{{seq2, 1, "01", 150.375}}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVCOMPL WHERE IDMOV = %1", id), (QList<QVariantList>{{1}}));
  // every item has its complement row
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV FROM TITMMOVCOMPL WHERE IDMOV = %1 ORDER BY NSEQITMMOV", id),
            (QList<QVariantList>{{seq1}, {seq2}}));
  EXPECT_EQ(Linhas("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = %1", id),
            (QList<QVariantList>{{"Venda por programa"}}));
  // Only the item that was given a text has a history row; the first item has none.
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, HISTORICOCURTO FROM TITMMOVHISTORICO WHERE IDMOV = %1", id),
            (QList<QVariantList>{{seq2, "Chapa 2"}}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVPAGTO WHERE IDMOV = %1", id), (QList<QVariantList>{{1}}));

  // Changing a stored movement puts it in edit. The item, tax and lot changes that follow join the
  // same edit and are stored by one GravaMovimento.
  ins.AlteraMovimento(id, QStringLiteral("OBSERVACAO"), {QStringLiteral("Alterado")});
  // Returns the number of the item it changed, the same one it was asked for.
  EXPECT_EQ(ins.AlteraItem(id, seq1, QStringLiteral("QUANTIDADE"), {3}), seq1);
  ins.AlteraTributoMov(id, QStringLiteral("ICMS"), QStringLiteral("VALOR"), {30});
  // A lot is addressed by movement, item and lot id together, since the same lot may be in more
  // than one item.
  ins.AlteraLoteItem(id, seq1, 500, QStringLiteral("QUANTIDADE2"), {3});
  ins.GravaMovimento();
  // The same id means the stored movement was updated and no second one was inserted.
  EXPECT_EQ(Modulo->IdMovGravado(), id);
  // Confirms the same from the table: no other movement of the company exists.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV <> %1", id), (QList<QVariantList>{{0}}));
  EXPECT_EQ(Linhas("SELECT OBSERVACAO FROM TMOV WHERE IDMOV = %1", id), (QList<QVariantList>{{"Alterado"}}));
  // The second item was not mentioned in the changes and must keep its 1.5.
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, QUANTIDADE FROM TITMMOV WHERE IDMOV = %1 ORDER BY NSEQITMMOV", id),
            (QList<QVariantList>{{seq1, 3}, {seq2, 1.5}}));
  EXPECT_EQ(Linhas("SELECT VALOR FROM TTRBMOV WHERE IDMOV = %1", id), (QList<QVariantList>{{30}}));
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, IDLOTE, QUANTIDADE2 FROM TITMLOTEPRD WHERE IDMOV = %1", id),
            (QList<QVariantList>{{seq1, 500, 3}}));
}

// Each refusal raises its message, leaves no movement in edit nor a pending change in the
// module, and a second movement then saves.
TEST_P(InsMov, RefusalsLeaveTheModuleReadyForTheNextMovement)
{
  // In each case the last call of Operacao is the one refused; the calls before it only bring the
  // module to the state in which that happens.
  const struct {
    const char* Caso;
    std::function<void(TInsMov&)> Operacao;
    QString Mensagem;
  } casos[] = {
      {"item sem movimento em edição", [](TInsMov& I) { I.InsereItem(QStringLiteral("IDPRD"), {10}); },
       QStringLiteral("Para se incluir Item deve existir um movimento em edição.")},
      {"cabeçalho sem filial",
       [](TInsMov& I) {
         // Type and number are given but no branch, so the refusal comes at the header, before
         // there is a movement to add to.
         I.InsereMovimento(QStringLiteral("CODTMV;NUMEROMOV"), {QStringLiteral("2.2.05"), "1"});
       },
       QStringLiteral("Código da filial não informado!")},
      {"lote num tipo sem lotes",
       [this](TInsMov& I) {
         // Type 2.2.01 is used because 2.2.05 has lots switched on and would accept the row.
         NovaVenda(I, QStringLiteral("2.2.01"));
         I.InsereLoteItem(QStringLiteral("IDLOTE;QUANTIDADE2"), {500, 1});
       },
       QStringLiteral("Item de Lote não está habilitado para o tipo de movimento 2.2.01")},
      {"item que não existe",
       [this](TInsMov& I) {
         // The sale has two items, so the search runs over real rows and 99 still matches none.
         const int id = NovaVenda(I);
         I.AlteraItem(id, 99, QStringLiteral("QUANTIDADE"), {5});
       },
       QStringLiteral("Item No99 do movimento com ID: %1 não localizado!")},
      {"lote que o item não tem",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         // Lot 500 is given to item 1 and then looked for in item 2: a search by lot alone would
         // find it and raise nothing.
         I.InsereLoteNoItem(id, 1, QStringLiteral("IDLOTE;QUANTIDADE2"), {500, 1});
         I.AlteraLoteItem(id, 2, 500, QStringLiteral("QUANTIDADE2"), {7});
       },
       QStringLiteral("Lote 500 do Item 2 do movimento Id. %1 não encontrado!")},
      {"tributo que não existe",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         // NovaVenda adds no tax, so no code can be found.
         I.AlteraTributoMov(id, QStringLiteral("IPI"), QStringLiteral("VALOR"), {1});
       },
       QStringLiteral("Tributo IPI do movimento Id. %1 não encontrado!")},
      {"campo com nome errado",
       [this](TInsMov& I) {
         NovaVenda(I);
         // The misspelt name comes second, after a valid one, when a new item may already be
         // started. The checks after the refusal show that nothing of it stays pending.
         I.InsereItem(QStringLiteral("IDPRD;QUANTIDDE"), {12, 1});
       },
       QStringLiteral("Tabela TItmMov | Campo QUANTIDDE não encontrado!")},
      {"grade num tipo sem grade",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         I.InsereItemGrade(id, 1, QStringLiteral("NSEQITMGRD;QUANTIDADE"), {1, 2});
       },
       QStringLiteral("Item de Grade não está habilitado para o tipo de movimento 2.2.05")},
      {"número de série num tipo sem números de série",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         I.InsereNumeroSerie(id, 1, QStringLiteral("NUMSERIE"), {QStringLiteral("S-1")});
       },
       QStringLiteral("Item de Número de Série não está habilitado para o tipo de movimento 2.2.05")},
      {"exclusão de item que não existe",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         I.ExcluiItem(id, 99);
       },
       QStringLiteral("Item No99 do movimento com ID: %1 não localizado!")},
      {"rateio de item que não existe",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         // Item 1 exists but has no shares; the message therefore names the item and the cost
         // centre.
         I.AlteraRateioCCustoItem(id, 1, QStringLiteral("9.999"), QStringLiteral("VALOR"), {1});
       },
       QStringLiteral("Rateio do movimento Id. %1 do Item 1 por centro de custo 9.999 não encontrado!")},
      {"segundo movimento com o primeiro em edição",
       [this](TInsMov& I) {
         NovaVenda(I);
         // Type and branch are both valid here; what is refused is starting a movement while the
         // first is still in edit.
         I.InsereMovimento(QStringLiteral("CODTMV;CODFILIAL"), {QStringLiteral("2.2.05"), 1});
       },
       QStringLiteral("A inclusão do movimento anterior deve ser finalizada.")},
      {"tributo do item que não existe",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         I.AlteraTributoItem(id, 1, QStringLiteral("IPI"), QStringLiteral("VALOR"), {1});
       },
       QStringLiteral("Tributo IPI do Item 1 do movimento Id. %1 não encontrado!")},
      {"rateio de departamento do movimento que não existe",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         // Branch 1 exists, department 77 does not, and the sale has no department shares in any
         // case.
         I.AlteraRateioDepMov(id, 1, QStringLiteral("77"), QStringLiteral("VALOR"), {1});
       },
       QStringLiteral("Rateio do movimento Id. %1 por departamento 77 não encontrado!")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    // A new object for each case over the same module: whatever a refusal failed to undo would be
    // met by the cases after it.
    TInsMov ins(true);
    QString mensagem;
    try {
      c.Operacao(ins);
      // ADD_FAILURE records the failure without leaving the loop; the message then stays empty and
      // the comparison below fails too.
      ADD_FAILURE() << "sem recusa";
    } catch (const Exception& e) {
      mensagem = e.Message();
    }
    // %1 stands for the movement's id
    const QStringList partes = c.Mensagem.split(QStringLiteral("%1"));
    // The literal pieces are escaped so that the full stops and other signs of a message match
    // only themselves.
    QStringList escapadas;
    for (const QString& p : partes)
      escapadas << QRegularExpression::escape(p);
    // The minus is optional because a provisional id may be negative. "movimento Id. %1 por"
    // accepts "movimento Id. -1 por" as well as "movimento Id. 12 por". A message without %1 is a
    // single piece and must match exactly.
    const QString padrao = escapadas.join(QStringLiteral("-?\\d+"));
    // Anchored at both ends, so text added before or after the message also fails.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + padrao + QStringLiteral("$")).match(mensagem).hasMatch())
        << qPrintable(mensagem);
    EXPECT_FALSE(ins.EmEdicao());
    // Neither insert nor edit: the header that NovaVenda opened was cancelled by the refusal.
    EXPECT_NE(Modulo->TMov()->State(), dsInsert);
    EXPECT_NE(Modulo->TMov()->State(), dsEdit);
    // The items posted before the refusal are gone too; otherwise they could be saved with the
    // next movement.
    EXPECT_FALSE(Modulo->TItmMov()->UpdatesPending());
    // the next movement saves whole
    NovaVenda(ins);
    // Saved through the same object that was just refused, not a new one.
    ins.GravaMovimento();
    const int id = Modulo->IdMovGravado();
    ASSERT_GT(id, 0);
    // Exactly the two items of this sale, with none left over from the refused one.
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = %1", id), (QList<QVariantList>{{2}}));
  }
  // One stored movement per case: the refused ones left no header behind. Here %1 receives the
  // company, not a movement id.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = %1", 1),
            (QList<QVariantList>{{int(std::size(casos))}}));
}

// A stored movement that may no longer be changed (cancelled) is refused by the change of
// its header; nothing is in edit and the stored row is as it was.
TEST_P(InsMov, ACancelledMovementIsNotChanged)
{
  TInsMov ins(true);
  NovaVenda(ins);
  ins.GravaMovimento();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  // Cancelled straight in the table, behind the module's back, so the refusal depends on the
  // stored status and not on the row the module still holds from saving.
  Exec("UPDATE TMOV SET STATUS = 'C' WHERE IDMOV = :1", {id});
  try {
    ins.AlteraMovimento(id, QStringLiteral("OBSERVACAO"), {QStringLiteral("Alterado")});
    // Reached only when the change is accepted; the macro does not throw, so the checks after the
    // block still run.
    ADD_FAILURE() << "sem recusa";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Movimento com ID %1 não pode ser alterado.").arg(id));
  }
  // The refusal has to come before the header goes into edit, or be undone with it.
  EXPECT_FALSE(ins.EmEdicao());
  EXPECT_NE(Modulo->TMov()->State(), dsEdit);
  EXPECT_EQ(Linhas("SELECT OBSERVACAO FROM TMOV WHERE IDMOV = %1", id), (QList<QVariantList>{{"Chapas por programa"}}));
}

// A new movement is inserted into the header opened with its current condition: set to none
// (as billing does), the stored movements of the type are not read; after saving, the header
// is reopened over the type and branch and stands on the saved movement, and the next
// movement of another type is inserted with that type's rows.
TEST_P(InsMov, TheHeaderKeepsItsConditionWhenTheTypeIsSetAndStandsOnTheSavedMovement)
{
  Tipo(QStringLiteral("2.2.06"), {{"CODLOC", "01"}});
  TodosDireitos(QStringLiteral("2.2.06"));
  Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.06', 'A', 1)");
  TInsMov ins(true);
  // The ids of two stored sales of the type. They are what would show up in the header if the
  // condition were lost.
  QList<int> gravados;
  for (int n = 0; n < 2; ++n) {
    NovaVenda(ins);
    ins.GravaMovimento();
    gravados << Modulo->IdMovGravado();
  }
  // The condition matches no row, because the company is filled in every stored movement.
  ins.AbreMovimentos(QStringLiteral("2.2.05"), 1, true, QStringLiteral("(CODCOLIGADA IS NULL)"));
  EXPECT_EQ(Modulo->TMov()->RecordCount(), 0);
  const int provisorio = NovaVenda(ins);
  // Only the new row. If setting CODTMV had reopened the header without the condition, the two
  // stored sales would be there and the count would be 3.
  EXPECT_EQ(Modulo->TMov()->RecordCount(), 1);
  EXPECT_EQ(Cab("IDMOV")->AsInteger(), provisorio);
  // The condition is also still the one the object reports, not replaced by one made from the
  // type.
  EXPECT_EQ(ins.GetFiltroMov(), QStringLiteral("(CODCOLIGADA IS NULL)"));
  ins.GravaMovimento();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  // The new sale received an id of its own and did not overwrite an earlier one.
  EXPECT_FALSE(gravados.contains(id));
  EXPECT_EQ(Cab("IDMOV")->AsInteger(), id);
  // After saving, the header shows the type and branch without the condition: two earlier sales
  // and this one.
  EXPECT_EQ(Modulo->TMov()->RecordCount(), 3);
  EXPECT_EQ(Linhas("SELECT CODTMV, NUMEROMOV, CODCFO FROM TMOV WHERE IDMOV = %1", id),
            (QList<QVariantList>{{"2.2.05", "000777", "C001"}}));
  EXPECT_EQ(Linhas("SELECT IDPRD, QUANTIDADE FROM TITMMOV WHERE IDMOV = %1 ORDER BY IDPRD", id),
            (QList<QVariantList>{{10, 2}, {11, 1.5}}));

  // another type: its header holds only what it stores, and the saved one is stood on
  NovaVenda(ins, QStringLiteral("2.2.06"));
  // Setting CODTMV on the new header is enough to take the module to the other type.
  EXPECT_EQ(Modulo->GetCodTmv(), QStringLiteral("2.2.06"));
  ins.GravaMovimento();
  const int outro = Modulo->IdMovGravado();
  EXPECT_EQ(Cab("IDMOV")->AsInteger(), outro);
  // The three sales of 2.2.05 are left out, which shows that the header was reopened for the new
  // type.
  EXPECT_EQ(Modulo->TMov()->RecordCount(), 1);
  // Called with 0, so the condition takes in the stored ids of both types.
  EXPECT_EQ(Linhas("SELECT CODTMV, COUNT(*) FROM TMOV WHERE IDMOV > %1 GROUP BY CODTMV ORDER BY CODTMV", 0),
            (QList<QVariantList>{{"2.2.05", 3}, {"2.2.06", 1}}));
}

// An object with a module of its own saves through it; the global module stays the global
// one, on its movement, before and after the object.
TEST_P(InsMov, AModuleOfItsOwnSavesAndLeavesTheGlobalModuleAlone)
{
  // Leaves the shared module in the middle of an insert, a state that any use of it by the object
  // below would disturb.
  Modulo->TMov()->Insert();
  {
    // With false the object works on a module of its own. The inner block ends its life before the
    // last checks.
    TInsMov ins(false);
    ASSERT_NE(ins.Modulo(), Modulo.get());
    // Creating a second module must not redirect the global pointer, which other code may be
    // using.
    EXPECT_EQ(dmMovimentoI, Modulo.get());
    NovaVenda(ins);
    ins.GravaMovimento();
    // Asked of the object's own module; the shared one has saved nothing.
    const int id = ins.Modulo()->IdMovGravado();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = %1", id), (QList<QVariantList>{{2}}));
  }
  // Checked again once the object is destroyed, since its end must not clear or change the pointer
  // either.
  EXPECT_EQ(dmMovimentoI, Modulo.get());
  // Still on the insert started at the top, neither posted nor cancelled.
  EXPECT_EQ(Modulo->TMov()->State(), dsInsert);
  Modulo->TMov()->Cancel();
}

// Relation rows are written by name and read back by the relation readers (the item row
// with its quantity and unit); a misspelt name or another company writes nothing.
TEST_P(InsMov, RelationRowsAreWrittenByTheirColumnNames)
{
  TInsMov ins(true);
  ins.LimpaCampos();
  // A lower-case name reaches the column here too, although relations are not part of the
  // movement's data sets.
  ins.AdicionaCampo(QStringLiteral("idmovorigem"), 10);
  ins.AdicionaCampo(QStringLiteral("IDMOVDESTINO"), 20);
  ins.AdicionaCampo(QStringLiteral("TIPORELAC"), QStringLiteral("P"));
  ins.AdicionaCampo(QStringLiteral("IDPROCESSO"), 7);
  // Takes the collected fields and writes at once: no movement is in edit and no GravaMovimento
  // follows. The company is not given, and the row is read back under company 1.
  ins.InsereRelacaoMov();
  // Item 2 of movement 10 goes to item 1 of movement 20, with the values in the order of the
  // names.
  ins.InsereRelacaoItem(QStringLiteral("IDMOVORIGEM;NSEQITMMOVORIGEM;IDMOVDESTINO;NSEQITMMOVDESTINO;QUANTIDADE;CODUND"),
                        {10, 2, 20, 1, 3.5, QStringLiteral("UN")});
  // The readers take the company and the destination: from 20 they reach origin 10 and, in the
  // next check, process 7.
  EXPECT_EQ(PedidosFatura(1, 20), QList<int>{10});
  EXPECT_EQ(ProcessosMovimento(1, 20), QList<int>{7});
  TRelacaoItmMov item;
  // Goes from the destination item back to its origin and fills the record only when it finds a
  // row, hence the ASSERT before its fields are read.
  ASSERT_TRUE(ItemOrigem(1, 20, 1, item));
  EXPECT_EQ(item.IdMovOrigem, 10);
  EXPECT_EQ(item.NSeqItmMovOrigem, 2);
  EXPECT_EQ(Linhas("SELECT QUANTIDADE, CODUND FROM TITMMOVRELAC WHERE IDMOVDESTINO = %1", 20),
            (QList<QVariantList>{{3.5, "UN"}}));

  // The first list has a misspelt column; in the second the names are right but the origin belongs
  // to company 2. Both use destination 21, which has no relation otherwise.
  const struct {
    QString Campos;
    QVariantList Valores;
    QString Mensagem;
  } recusas[] = {
      {QStringLiteral("IDMOVORIGEM;IDMOVDESTIN;TIPORELAC"),
       {11, 21, QStringLiteral("P")},
       QStringLiteral("Tabela TMOVRELAC | Campo IDMOVDESTIN não encontrado!")},
      {QStringLiteral("CODCOLORIGEM;IDMOVORIGEM;IDMOVDESTINO;TIPORELAC"),
       {2, 11, 21, QStringLiteral("P")},
       QStringLiteral("Tabela TMOVRELAC | Campo CODCOLORIGEM: a relação deve ser da coligada 1.")},
  };
  for (const auto& r : recusas) {
    try {
      ins.InsereRelacaoMov(r.Campos, r.Valores);
      ADD_FAILURE() << qPrintable(r.Campos);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), r.Mensagem);
    }
  }
  // Empty for 21: both refusals happened before anything was written, including the values whose
  // names were right.
  EXPECT_EQ(PedidosFatura(1, 21), QList<int>());
}

// Row operations on a sale in edit, each saved with the movement and read back: an item
// deleted, the four kinds of shares changed (a key column too), the shares of one item
// deleted while the other item's stay, a share on the current item, an item's tax, the
// current item's history and the transport row.
TEST_P(InsMov, RowOperationsAreSavedWithTheMovement)
{
  const QString cc1 = QStringLiteral("1.001"), cc2 = QStringLiteral("1.002"), dep = QStringLiteral("01");
  const QString ccItem = QStringLiteral("CODCCUSTO;VALOR"), depItem = QStringLiteral("CODFILIAL;CODDEPARTAMENTO;VALOR");
  // The item numbers are known only after the sale is built, so both the operation and the
  // expected rows are functions that receive them.
  const struct {
    const char* Caso;
    std::function<void(TInsMov&, int IdMov, int Seq1, int Seq2)> Operacao;
    const char* Consulta;  // %1: the saved movement
    std::function<QList<QVariantList>(int Seq1, int Seq2)> Esperado;
  } casos[] = {
      {"item excluído", [](TInsMov& I, int Id, int, int Seq2) { EXPECT_EQ(I.ExcluiItem(Id, Seq2), 0); },
       "SELECT NSEQITMMOV, IDPRD FROM TITMMOV WHERE IDMOV = %1",
       [](int Seq1, int) {
         // The remaining item keeps its own number; the items are not renumbered after a deletion.
         return QList<QVariantList>{{Seq1, 10}};
       }},
      {"rateio do movimento por centro de custo alterado",
       [&](TInsMov& I, int Id, int, int) {
         I.InsereRateioCCustoMov(ccItem, {cc1, 23.5});
         // The share is found by the old cost centre and receives the new one, so a single row
         // must result: 1.002 with 30, and none left for 1.001.
         I.AlteraRateioCCustoMov(Id, cc1, ccItem, {cc2, 30});
       },
       "SELECT CODCCUSTO, VALOR FROM TMOVRATCCU WHERE IDMOV = %1",
       [](int, int) {
         return QList<QVariantList>{{"1.002", 30}};
       }},
      {"rateio do movimento por departamento alterado",
       [&](TInsMov& I, int Id, int, int) {
         I.InsereRateioDepMov(depItem, {1, dep, 10});
         // Branch and department together find the share; only the value changes, from 10 to
         // 12.25.
         I.AlteraRateioDepMov(Id, 1, dep, QStringLiteral("VALOR"), {12.25});
       },
       "SELECT CODFILIAL, CODDEPARTAMENTO, VALOR FROM TMOVRATDEP WHERE IDMOV = %1",
       [](int, int) {
         return QList<QVariantList>{{1, "01", 12.25}};
       }},
      {"rateios do item alterados",
       [&](TInsMov& I, int Id, int Seq1, int) {
         I.InsereRateioCCustoNoItem(Id, Seq1, ccItem, {cc1, 5});
         // The join brings both shares of the item into one row, so 7 and 8 also prove that
         // neither change touched the other kind.
         I.AlteraRateioCCustoItem(Id, Seq1, cc1, QStringLiteral("VALOR"), {7});
         I.InsereRateioDepNoItem(Id, Seq1, depItem, {1, dep, 5});
         I.AlteraRateioDepItem(Id, Seq1, 1, dep, QStringLiteral("VALOR"), {8});
       },
       "SELECT R.NSEQITMMOV, R.CODCCUSTO, R.VALOR, D.VALOR FROM TITMMOVRATCCU R JOIN TITMMOVRATDEP D ON D.IDMOV = "
       "R.IDMOV AND D.NSEQITMMOV = R.NSEQITMMOV WHERE R.IDMOV = %1",
       [](int Seq1, int) {
         return QList<QVariantList>{{Seq1, "1.001", 7, 8}};
       }},
      {"rateios de um item excluídos, os do outro ficam",
       [&](TInsMov& I, int Id, int Seq1, int Seq2) {
         // Both items receive two cost centres and one department, so that each deletion below has
         // rows it must leave alone.
         for (int seq : {Seq1, Seq2}) {
           I.InsereRateioCCustoNoItem(Id, seq, ccItem, {cc1, 3});
           I.InsereRateioCCustoNoItem(Id, seq, ccItem, {cc2, 4});
           I.InsereRateioDepNoItem(Id, seq, depItem, {1, dep, 7});
         }
         // Crossed on purpose: cost centres leave the first item, departments the second. What
         // stays is two cost centre rows of the second item and one department row of the first.
         I.ExcluiRateiosCCustoItem(Id, Seq1);
         I.ExcluiRateiosDepItem(Id, Seq2);
       },
       "SELECT 'C', NSEQITMMOV, CODCCUSTO FROM TITMMOVRATCCU WHERE IDMOV = %1 UNION ALL SELECT 'D', NSEQITMMOV, "
       "CODDEPARTAMENTO FROM TITMMOVRATDEP WHERE IDMOV = %1 ORDER BY 1, 2, 3",
       [](int Seq1, int Seq2) {
         return QList<QVariantList>{{"C", Seq2, "1.001"}, {"C", Seq2, "1.002"}, {"D", Seq1, "01"}};
       }},
      {"rateio no item corrente",
       [&](TInsMov& I, int Id, int, int Seq2) {
         // The two inserts below take no item number and work on the current item. An ASSERT
         // inside this function leaves only the function, so the loop goes on to save and compare,
         // and fails there as well.
         ASSERT_TRUE(I.LocalizaItem(Id, Seq2));
         I.InsereRateioCCustoItem(ccItem, {cc2, 9});
         I.InsereRateioDepItem(depItem, {1, dep, 9});
       },
       "SELECT R.NSEQITMMOV, R.CODCCUSTO, D.CODDEPARTAMENTO FROM TITMMOVRATCCU R JOIN TITMMOVRATDEP D ON D.IDMOV = "
       "R.IDMOV AND D.NSEQITMMOV = R.NSEQITMMOV WHERE R.IDMOV = %1",
       [](int, int Seq2) {
         return QList<QVariantList>{{Seq2, "1.002", "01"}};
       }},
      {"tributo do item alterado",
       [&](TInsMov& I, int Id, int Seq1, int) {
         // The tax row is appended to the item's data set without a number; it belongs to the item
         // that is current at that moment.
         ASSERT_TRUE(I.LocalizaItem(Id, Seq1));
         TDataSet* trb = Ds("TTrbItmMov");
         trb->Append();
         trb->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("IPI"));
         trb->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(5);
         trb->Post();
         // Only VALOR changes to 1.25; the rate of 5 set above stays.
         I.AlteraTributoItem(Id, Seq1, QStringLiteral("IPI"), QStringLiteral("VALOR"), {1.25});
       },
       "SELECT NSEQITMMOV, CODTRB, ALIQUOTA, VALOR FROM TTRBMOV WHERE IDMOV = %1 AND NSEQITMMOV > 0",
       [](int Seq1, int) {
         return QList<QVariantList>{{Seq1, "IPI", 5, 1.25}};
       }},
      {"histórico do item corrente",
       [&](TInsMov& I, int Id, int, int Seq2) {
         ASSERT_TRUE(I.LocalizaItem(Id, Seq2));
         // No item number here either: the text goes to the item just located.
         I.AlteraHistoricoItem(QStringLiteral("HISTORICO"), {QStringLiteral("Chapa polida")});
       },
       "SELECT NSEQITMMOV, HISTORICOCURTO FROM TITMMOVHISTORICO WHERE IDMOV = %1",
       [](int, int Seq2) {
         return QList<QVariantList>{{Seq2, "Chapa polida"}};
       }},
      {"transporte",
       [](TInsMov& I, int, int, int) {
         // The row needs neither an id nor an item; it belongs to the movement in edit. One of the
         // names is in lower case.
         I.InsereTransporte(QStringLiteral("CODETDENTREGA;codmunentrega"),
                            {QStringLiteral("ES"), QStringLiteral("03205")});
       },
       "SELECT CODETDENTREGA, CODMUNENTREGA FROM TMOVTRANSP WHERE IDMOV = %1",
       [](int, int) {
         return QList<QVariantList>{{"ES", "03205"}};
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    TInsMov ins(true);
    const int provisorio = NovaVenda(ins);
    // The numbers are read before the operation because some cases delete an item or move the
    // current row.
    ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 10));
    const int seq1 = Item("NSEQITMMOV")->AsInteger();
    ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 11));
    const int seq2 = Item("NSEQITMMOV")->AsInteger();
    c.Operacao(ins, provisorio, seq1, seq2);
    // None of the operations may save or close the edit by itself; the rows are stored only by the
    // GravaMovimento below.
    EXPECT_TRUE(ins.EmEdicao());
    ins.GravaMovimento();
    const int id = Modulo->IdMovGravado();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Linhas(QString::fromUtf8(c.Consulta), id), c.Esperado(seq1, seq2));
  }
}

// A type with numbered grids and invoices of other issuers: the grid rows of an item and
// an invoice of another issuer are stored under the saved movement's id; changed, the
// movement keeps what is sent (a grid row changed, one added, the rows of a deleted item
// and a deleted invoice gone).
TEST_P(InsMov, GridRowsAndOtherIssuersInvoicesAreStoredWithTheMovement)
{
  // Numbered grids depend on this general parameter as well as on the type's EDICAOITMMOVGRD.
  Exec("UPDATE zPAR SET USAGRDNUMERADA = 1 WHERE CODCOLIGADA = 1");
  // Makes the parameters be read again, now with the flag just changed by SQL.
  LimpaParametrosGerais();
  Tipo(QStringLiteral("2.2.07"), {{"CODLOC", "01"}, {"EDICAOITMMOVGRD", 1}, {"REGISTRARNFTERCEIROS", 1}});
  TodosDireitos(QStringLiteral("2.2.07"));
  Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.07', 'A', 1)");
  // The fixture's module was created before the parameter and this type were in place, so it is
  // made again for them.
  RecriaModulo(QStringLiteral("2.2.07"));
  const QString grade = QStringLiteral("NSEQITMGRD;QUANTIDADE");
  const QString nota = QStringLiteral("CNPJCPFCEI;DATAEMISSAO;VALORTOTAL");
  const QString grades = QStringLiteral(
      "SELECT NSEQITMMOV, NSEQITMGRD, QUANTIDADE FROM TITMMOVGRD WHERE CODCOLIGADA = 1 "
      "AND IDMOV = %1 ORDER BY NSEQITMMOV, NSEQITMGRD");
  const QString notas =
      QStringLiteral("SELECT VALORTOTAL FROM TNFTERCEIROS WHERE CODCOLIGADA = 1 AND IDMOV = %1 ORDER BY VALORTOTAL");

  TInsMov ins(true);
  const int provisorio = NovaVenda(ins, QStringLiteral("2.2.07"));
  ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 10));
  const int seq1 = Item("NSEQITMMOV")->AsInteger();
  ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 11));
  const int seq2 = Item("NSEQITMMOV")->AsInteger();
  // The grid rows add up to their item's quantity: 0.5 + 1.5 = 2 for the first item and 1.5 for
  // the second.
  ins.InsereItemGrade(provisorio, seq1, grade, {1, 0.5});
  ins.InsereItemGrade(provisorio, seq1, grade, {2, 1.5});
  ins.InsereItemGrade(provisorio, seq2, grade, {3, 1.5});
  ins.InsereNotaTerceiros(nota, {QStringLiteral("11222333000181"), QDateTime(QDate(2024, 6, 3), QTime()), 50});
  // Same issuer, another date and value; the two notes are told apart below by VALORTOTAL.
  ins.InsereNotaTerceiros(nota, {QStringLiteral("11222333000181"), QDateTime(QDate(2024, 6, 4), QTime()), 70});
  ins.GravaMovimento();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Linhas(grades, id), (QList<QVariantList>{{seq1, 1, 0.5}, {seq1, 2, 1.5}, {seq2, 3, 1.5}}));
  EXPECT_EQ(Linhas(notas, id), (QList<QVariantList>{{50}, {70}}));
  // Nothing may stay under the provisional id: the notes must have been moved to the saved one.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TNFTERCEIROS WHERE IDMOV <> %1", id), (QList<QVariantList>{{0}}));

  // Besides changing the text, this puts the stored movement in edit, which the deletion and the
  // new grid row below need.
  ins.AlteraMovimento(id, QStringLiteral("OBSERVACAO"), {QStringLiteral("Alterado")});
  // The second item's grid row is not deleted separately; it has to go along with the item.
  EXPECT_EQ(ins.ExcluiItem(id, seq2), 0);
  ins.InsereItemGrade(id, seq1, grade, {4, 2});
  // The remaining changes are made directly in the module's data sets, as a form would, and must
  // be stored by the same save.
  TDataSet* grd = Ds("TItmMovGrd");
  ASSERT_TRUE(grd->Locate(QStringLiteral("NSEQITMMOV;NSEQITMGRD"), QVariantList{seq1, 1}));
  grd->Edit();
  grd->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(0.75);
  grd->Post();
  TDataSet* nfs = Ds("TNFTerceiros");
  ASSERT_TRUE(nfs->Locate(QStringLiteral("VALORTOTAL"), 70));
  nfs->Delete();
  ins.GravaMovimento();
  ASSERT_EQ(Modulo->IdMovGravado(), id);
  // The quantities now add up to 0.75 + 1.5 + 2 = 4.25, while the item was inserted with 2: the
  // save stores the rows as sent. The row of the deleted item, number 3, is gone.
  EXPECT_EQ(Linhas(grades, id), (QList<QVariantList>{{seq1, 1, 0.75}, {seq1, 2, 1.5}, {seq1, 4, 2}}));
  EXPECT_EQ(Linhas(notas, id), (QList<QVariantList>{{50}}));
}

// Item shares of a type that keeps none reach the movement's shares only when the object
// switched the rebuild on before the recalculation (here one with nothing to calculate):
// percentages weighted by quantity (1 and 3 units), the last share taking the rest.
TEST_P(InsMov, ForcedItemSharesMakeTheMovementSharesOnRecalculation)
{
  // The header keeps cost centre shares and the items do not, so the header's can come from the
  // items only when the rebuild is forced. Shares are by percentage.
  Tipo(QStringLiteral("2.2.06"),
       {{"CODLOC", "01"}, {"USARRATCCU", 1}, {"USARRATCCUIT", 0}, {"TIPORATEIO", "P"}, {"ACEITAPRECOZERO", 1}});
  TodosDireitos(QStringLiteral("2.2.06"));
  Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.06', 'A', 1)");
  RecriaModulo(QStringLiteral("2.2.06"));
  // Weighted by quantity: the first share is 1 / (1 + 3) = 25%, and the last takes what is left,
  // 100 - 25 = 75%. Without the switch the movement has no shares.
  const struct {
    bool Forca;
    QList<QVariantList> Esperado;
  } casos[] = {{false, {}}, {true, {{"1.001", 25}, {"1.002", 75}}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Forca);
    TInsMov ins(true);
    ins.InsereMovimento(QStringLiteral("CODTMV;CODFILIAL;NUMEROMOV;CODCFO;CODCOLCFO"),
                        {QStringLiteral("2.2.06"), 1, QStringLiteral("000778"), QStringLiteral("C001"), 1});
    // Taken from the current header; it is the provisional id needed to locate the items.
    const int id = Cab("IDMOV")->AsInteger();
    TDataSet* rateios = Ds("TItmMovRatCCu");
    for (const auto& [prd, qtde, cc] : {std::tuple{10, 1, "1.001"}, std::tuple{11, 3, "1.002"}}) {
      const int seq = ins.InsereItem(QStringLiteral("IDPRD;QUANTIDADE;PRECOUNITARIO"), {prd, qtde, 10});
      // A share appended to the data set belongs to the current item, so the item just inserted is
      // located first.
      ASSERT_TRUE(ins.LocalizaItem(id, seq));
      rateios->Append();
      rateios->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(QLatin1String(cc));
      // Each item gives all of itself to one cost centre, so only the quantities can make the 25
      // and 75.
      rateios->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
      rateios->Post();
    }
    // Has to be set before the recalculation, which is where the shares are rebuilt.
    ins.SetForcaRateioItens(c.Forca);
    // With no recalculation pending there is nothing to calculate, and the shares must be rebuilt
    // all the same.
    Modulo->Serv()->SetRecalculoPendente(false);
    Modulo->CalculaMovimento();
    ins.GravaMovimento();
    const int gravado = Modulo->IdMovGravado();
    ASSERT_GT(gravado, 0);
    EXPECT_EQ(Linhas("SELECT CODCCUSTO, PERCENTUAL FROM TMOVRATCCU WHERE IDMOV = %1 ORDER BY CODCCUSTO", gravado),
              c.Esperado);
  }
}

// Serial numbers given to the items of a type that takes them are stored with the movement
// under its saved id, each with its item's product.
TEST_P(InsMov, SerialNumbersOfTheItemsAreSavedWithTheMovement)
{
  // The setup's type takes no serial numbers, and the refusals above rely on that; it is switched
  // on for this test alone.
  Exec("UPDATE TTMV SET ACEITANUMSERIE = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.05'");
  // The module already exists for the type as it was, so it is made again to take serial numbers.
  RecriaModulo(QStringLiteral("2.2.05"));
  TInsMov ins(true);
  const int provisorio = NovaVenda(ins);
  ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 10));
  const int seq1 = Item("NSEQITMMOV")->AsInteger();
  ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 11));
  const int seq2 = Item("NSEQITMMOV")->AsInteger();
  // Two numbers for the item with quantity 2; below, a single one for the item with 1.5.
  ins.InsereNumeroSerie(provisorio, seq1, QStringLiteral("NUMSERIE"), {QStringLiteral("GR-0001")});
  ins.InsereNumeroSerie(provisorio, seq1, QStringLiteral("numserie"), {QStringLiteral("GR-0002")});
  ins.InsereNumeroSerie(provisorio, seq2, QStringLiteral("NUMSERIE"), {QStringLiteral("MB-0001")});
  ins.GravaMovimento();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  // The product was not passed with the numbers: each row takes it from the item it was given to,
  // 10 or 11.
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, NUMSERIE, IDPRD FROM TITMNUMSERIEPRD WHERE IDMOV = %1 ORDER BY NUMSERIE", id),
            (QList<QVariantList>{{seq1, "GR-0001", 10}, {seq1, "GR-0002", 10}, {seq2, "MB-0001", 11}}));
  // No row may be left under the provisional id used when the numbers were inserted.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMNUMSERIEPRD WHERE IDMOV <> %1", id), (QList<QVariantList>{{0}}));
}

// Supplies the parameter that the TEST_P cases above run with.
QX_INSTANTIATE_DB_TEST(InsMov);

}  // namespace
