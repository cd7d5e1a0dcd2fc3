// Movements built and changed by program through the movement data module.
#include "InsMov.h"
#include "ModuloMovimentoFixture.h"
#include "MovRelacoes.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>

namespace {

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
    Exec(
        "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, PERMITELANC) VALUES (1, '1.001', 'Lavra', "
        "'1', 'T'), (1, '1.002', 'Serraria', '2', 'T')");
    if (Conta(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")) == 0)
      Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz', 'Matriz')");
    Exec("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 1, '01', 'Vendas')");
  }

  // The header of a new sale of the type, and its two items.
  int NovaVenda(TInsMov& I, const QString& CodTmv = QStringLiteral("2.2.05"))
  {
    I.LimpaCampos();
    I.AdicionaCampo(QStringLiteral("CODTMV"), CodTmv);
    I.AdicionaCampo(QStringLiteral("CODFILIAL"), 1);
    I.AdicionaCampo(QStringLiteral("NUMEROMOV"), QStringLiteral("000777"));
    I.AdicionaCampo(QStringLiteral("CODCFO"), QStringLiteral("C001"));
    I.AdicionaCampo(QStringLiteral("codcolcfo"), 1);
    I.AdicionaCampo(QStringLiteral("OBSERVACAO"), QStringLiteral("Chapas por programa"));
    const int id = I.InsereMovimento();
    I.LimpaCampos();
    I.InsereItem(QStringLiteral("IDPRD;QUANTIDADE;PRECOUNITARIO"), {10, 2, 10});
    I.InsereItem(QStringLiteral("IDPRD; QUANTIDADE ;PRECOUNITARIO"), {11, 1.5, 100.25});
    return id;
  }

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
  EXPECT_EQ(ins.ValorCampo(QStringLiteral("idprd")), QVariant());
  ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 11));
  const int seq2 = Item("NSEQITMMOV")->AsInteger();
  ASSERT_TRUE(ins.LocalizaItemProduto(provisorio, 10));
  const int seq1 = Item("NSEQITMMOV")->AsInteger();
  EXPECT_NE(seq1, seq2);
  ins.InsereLoteNoItem(provisorio, seq1, QStringLiteral("IDLOTE;QUANTIDADE2"), {500, 2});
  // the movement's tax as the form adds it; the object changes it
  TDataSet* trb = Ds("TTrbMov");
  trb->Append();
  trb->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("ICMS"));
  trb->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(18);
  trb->Post();
  ins.AlteraTributoMov(provisorio, QStringLiteral("ICMS"), QStringLiteral("VALOR"), {22.5});
  ins.InsereRateioCCustoMov(QStringLiteral("CODCCUSTO;VALOR"), {QStringLiteral("1.001"), 23.5});
  ins.InsereRateioDepMov(QStringLiteral("CODFILIAL;CODDEPARTAMENTO;VALOR"), {1, QStringLiteral("01"), 23.5});
  ins.InsereRateioCCustoNoItem(provisorio, seq2, QStringLiteral("CODCCUSTO;VALOR"), {QStringLiteral("1.002"), 150.375});
  ins.InsereRateioDepNoItem(provisorio, seq2, QStringLiteral("CODFILIAL;CODDEPARTAMENTO;VALOR"),
                            {1, QStringLiteral("01"), 150.375});
  ins.AlteraComplementoMov(QStringLiteral("CODCOLIGADA"), {1});
  ins.AlteraComplementoNoItem(provisorio, seq1, QStringLiteral("CODCOLIGADA"), {1});
  ins.AlteraHistoricoMov(QStringLiteral("HISTORICO"), {QStringLiteral("Venda por programa")});
  ins.AlteraHistoricoNoItem(provisorio, seq2, QStringLiteral("HISTORICO"), {QStringLiteral("Chapa 2")});
  ins.InserePagamento(QStringLiteral("IDSEQPAGTO;IDFORMAPAGTO;DEBITOCREDITO;DESCRICAO;DATAVENCIMENTO;VALOR"),
                      {901, 3, QStringLiteral("C"), QStringLiteral("Dinheiro"), QDateTime(QDate(2024, 7, 1), QTime()),
                       170.375});
  ins.AtualizaValorRecebido();
  EXPECT_DOUBLE_EQ(Cab("VALORRECEBIDO")->AsFloat(), 170.375);
  ins.GravaMovimento();
  EXPECT_FALSE(ins.EmEdicao());
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);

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
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, HISTORICOCURTO FROM TITMMOVHISTORICO WHERE IDMOV = %1", id),
            (QList<QVariantList>{{seq2, "Chapa 2"}}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVPAGTO WHERE IDMOV = %1", id), (QList<QVariantList>{{1}}));

  ins.AlteraMovimento(id, QStringLiteral("OBSERVACAO"), {QStringLiteral("Alterado")});
  EXPECT_EQ(ins.AlteraItem(id, seq1, QStringLiteral("QUANTIDADE"), {3}), seq1);
  ins.AlteraTributoMov(id, QStringLiteral("ICMS"), QStringLiteral("VALOR"), {30});
  ins.AlteraLoteItem(id, seq1, 500, QStringLiteral("QUANTIDADE2"), {3});
  ins.GravaMovimento();
  EXPECT_EQ(Modulo->IdMovGravado(), id);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV <> %1", id), (QList<QVariantList>{{0}}));
  EXPECT_EQ(Linhas("SELECT OBSERVACAO FROM TMOV WHERE IDMOV = %1", id), (QList<QVariantList>{{"Alterado"}}));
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
  const struct {
    const char* Caso;
    std::function<void(TInsMov&)> Operacao;
    QString Mensagem;
  } casos[] = {
      {"item sem movimento em edição", [](TInsMov& I) { I.InsereItem(QStringLiteral("IDPRD"), {10}); },
       QStringLiteral("Para se incluir Item deve existir um movimento em edição.")},
      {"cabeçalho sem filial",
       [](TInsMov& I) {
         I.InsereMovimento(QStringLiteral("CODTMV;NUMEROMOV"), {QStringLiteral("2.2.05"), "1"});
       },
       QStringLiteral("Código da filial não informado!")},
      {"lote num tipo sem lotes",
       [this](TInsMov& I) {
         NovaVenda(I, QStringLiteral("2.2.01"));
         I.InsereLoteItem(QStringLiteral("IDLOTE;QUANTIDADE2"), {500, 1});
       },
       QStringLiteral("Item de Lote não está habilitado para o tipo de movimento 2.2.01")},
      {"item que não existe",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         I.AlteraItem(id, 99, QStringLiteral("QUANTIDADE"), {5});
       },
       QStringLiteral("Item No99 do movimento com ID: %1 não localizado!")},
      {"lote que o item não tem",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         I.InsereLoteNoItem(id, 1, QStringLiteral("IDLOTE;QUANTIDADE2"), {500, 1});
         I.AlteraLoteItem(id, 2, 500, QStringLiteral("QUANTIDADE2"), {7});
       },
       QStringLiteral("Lote 500 do Item 2 do movimento Id. %1 não encontrado!")},
      {"tributo que não existe",
       [this](TInsMov& I) {
         const int id = NovaVenda(I);
         I.AlteraTributoMov(id, QStringLiteral("IPI"), QStringLiteral("VALOR"), {1});
       },
       QStringLiteral("Tributo IPI do movimento Id. %1 não encontrado!")},
      {"campo com nome errado",
       [this](TInsMov& I) {
         NovaVenda(I);
         I.InsereItem(QStringLiteral("IDPRD;QUANTIDDE"), {12, 1});
       },
       QStringLiteral("Tabela TItmMov | Campo QUANTIDDE não encontrado!")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    TInsMov ins(true);
    QString mensagem;
    try {
      c.Operacao(ins);
      ADD_FAILURE() << "sem recusa";
    } catch (const Exception& e) {
      mensagem = e.Message();
    }
    // %1 stands for the movement's id
    const QStringList partes = c.Mensagem.split(QStringLiteral("%1"));
    QStringList escapadas;
    for (const QString& p : partes)
      escapadas << QRegularExpression::escape(p);
    const QString padrao = escapadas.join(QStringLiteral("-?\\d+"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + padrao + QStringLiteral("$")).match(mensagem).hasMatch())
        << qPrintable(mensagem);
    EXPECT_FALSE(ins.EmEdicao());
    EXPECT_NE(Modulo->TMov()->State(), dsInsert);
    EXPECT_NE(Modulo->TMov()->State(), dsEdit);
    EXPECT_FALSE(Modulo->TItmMov()->UpdatesPending());
    // the next movement saves whole
    NovaVenda(ins);
    ins.GravaMovimento();
    const int id = Modulo->IdMovGravado();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = %1", id), (QList<QVariantList>{{2}}));
  }
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = %1", 1), (QList<QVariantList>{{7}}));
}

// An object with a module of its own saves through it; the global module stays the global
// one, on its movement, before and after the object.
TEST_P(InsMov, AModuleOfItsOwnSavesAndLeavesTheGlobalModuleAlone)
{
  Modulo->TMov()->Insert();
  {
    TInsMov ins(false);
    ASSERT_NE(ins.Modulo(), Modulo.get());
    EXPECT_EQ(dmMovimentoI, Modulo.get());
    NovaVenda(ins);
    ins.GravaMovimento();
    const int id = ins.Modulo()->IdMovGravado();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = %1", id), (QList<QVariantList>{{2}}));
  }
  EXPECT_EQ(dmMovimentoI, Modulo.get());
  EXPECT_EQ(Modulo->TMov()->State(), dsInsert);
  Modulo->TMov()->Cancel();
}

// Relation rows are written by name and read back by the relation readers (the item row
// with its quantity and unit); a misspelt name or another company writes nothing.
TEST_P(InsMov, RelationRowsAreWrittenByTheirColumnNames)
{
  TInsMov ins(true);
  ins.LimpaCampos();
  ins.AdicionaCampo(QStringLiteral("idmovorigem"), 10);
  ins.AdicionaCampo(QStringLiteral("IDMOVDESTINO"), 20);
  ins.AdicionaCampo(QStringLiteral("TIPORELAC"), QStringLiteral("P"));
  ins.AdicionaCampo(QStringLiteral("IDPROCESSO"), 7);
  ins.InsereRelacaoMov();
  ins.InsereRelacaoItem(QStringLiteral("IDMOVORIGEM;NSEQITMMOVORIGEM;IDMOVDESTINO;NSEQITMMOVDESTINO;QUANTIDADE;CODUND"),
                        {10, 2, 20, 1, 3.5, QStringLiteral("UN")});
  EXPECT_EQ(PedidosFatura(1, 20), QList<int>{10});
  EXPECT_EQ(ProcessosMovimento(1, 20), QList<int>{7});
  TRelacaoItmMov item;
  ASSERT_TRUE(ItemOrigem(1, 20, 1, item));
  EXPECT_EQ(item.IdMovOrigem, 10);
  EXPECT_EQ(item.NSeqItmMovOrigem, 2);
  EXPECT_EQ(Linhas("SELECT QUANTIDADE, CODUND FROM TITMMOVRELAC WHERE IDMOVDESTINO = %1", 20),
            (QList<QVariantList>{{3.5, "UN"}}));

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
  EXPECT_EQ(PedidosFatura(1, 21), QList<int>());
}

QX_INSTANTIATE_DB_TEST(InsMov);

}  // namespace
