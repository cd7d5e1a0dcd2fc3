// The tracking dialog as a user opens it from the movement list: the current movement's
// tree of billings and splits, the movements listed for a node, a grouping redirected.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDdRastreamentoMovimento.h"
#include "MDmMovimento.h"
#include "MdTreeViewMov.h"
#include "UiScript.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace {

class Rastreamento : public MovimentoMenu {
protected:
  void Relacao(int Origem, int Destino, const char* Letra)
  {
    ExecV(QStringLiteral("INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC) "
                         "VALUES (1, :1, 1, :2, :3)"),
          {Origem, Destino, QString::fromLatin1(Letra)});
  }

  // The nodes, parents first, indented by depth, with the legend of their image (the
  // company node as "*").
  static QStringList Arvore(TfdRastreamentoMovimento* D)
  {
    QStringList r;
    for (QTreeWidgetItemIterator it(D->tvMovimentos); *it; ++it) {
      int nivel = 0;
      for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
        ++nivel;
      const int imagem = (*it)->data(0, RoleImagemRelacao).toInt();
      r << QString(nivel * 2, u' ') + (imagem == 0
                                           ? QStringLiteral("*")
                                           : (*it)->text(0) + QStringLiteral(" [") + LegendaImagem(imagem) + u']');
    }
    return r;
  }

  // The rows of the movement list: number and legend.
  static QStringList Lista(TfdRastreamentoMovimento* D)
  {
    QStringList r;
    for (int i = 0; i < D->lvMovimentos->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* l = D->lvMovimentos->topLevelItem(i);
      r << l->text(3) + u' ' + LegendaImagem(l->data(0, RoleImagemRelacao).toInt());
    }
    return r;
  }

  static QTreeWidgetItem* No(TfdRastreamentoMovimento* D, const QString& Rotulo)
  {
    for (QTreeWidgetItemIterator it(D->tvMovimentos); *it; ++it)
      if ((*it)->text(0) == Rotulo)
        return *it;
    ADD_FAILURE() << "nó " << Rotulo.toStdString();
    return nullptr;
  }

  // Clicks the node, as a user picks it.
  static void Clica(TfdRastreamentoMovimento* D, QTreeWidgetItem* No)
  {
    QTreeWidget* t = D->tvMovimentos;
    t->scrollToItem(No);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualItemRect(No).center());
  }

  // The list of type 1.2.01 with the movement's row clicked, then the tracking button; Passo
  // reads the dialog and closes it.
  void Rastreia(const QString& Numero, std::function<void(TfdRastreamentoMovimento*)> Passo)
  {
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->btnMovRelac->isEnabled());
    const int linha = int(Numeros(v).indexOf(Numero));
    ASSERT_GE(linha, 0);
    TQXSDBGrid* g = v->Grid;
    g->resize(900, 400);
    const QModelIndex i = g->model()->index(linha, 3);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
    bool visto = false;
    When<TfdRastreamentoMovimento>([&](TfdRastreamentoMovimento* D) {
      visto = true;
      Passo(D);
      D->SetModalResult(mrOk);
    });
    v->btnMovRelac->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(visto);
  }
};

// Each chain as its tree and the movements listed for the tracked node in both views:
// orders grouped into one invoice, an order whose remainder was split off and billed on its
// own, and relations that loop back (the chain stops at the movement already on it).
TEST_P(Rastreamento, TreeOfEachChain)
{
  Movimento(1, "1.1.01", 1, "000001", 100);
  Movimento(2, "1.1.01", 1, "000002", 50);
  Movimento(3, "1.1.01", 1, "000003", 40);
  Movimento(10, "1.2.01", 1, "000010", 150);
  Movimento(11, "1.2.01", 1, "000011", 40, QStringLiteral("A"), QStringLiteral("B"));
  Exec(QStringLiteral("UPDATE TMOV SET DATAMOVIMENTO = DATAEMISSAO"));
  const struct {
    const char* Caso;
    QList<std::tuple<int, int, const char*>> Relacoes;
    const char* Numero;
    QStringList Arvore, Parcial, Total;
  } casos[] = {
      {"agrupado",
       {{1, 10, "P"}, {2, 10, "P"}},
       "000010",
       {"*", "  1.1.01 - 000001 [Incluído]", "    1.2.01 - 000010 [Agrupado]"},
       {"000001 Origem do Agrupamento", "000002 Origem do Agrupamento", "000010 Agrupado"},
       {"000001 Origem do Agrupamento", "000002 Origem do Agrupamento", "000010 Agrupado"}},
      {"desdobrado",
       {{1, 10, "P"}, {1, 3, "Q"}, {3, 11, "P"}},
       "000011",
       {"*", "  1.1.01 - 000001 [Incluído]", "    1.2.01 - 000010 [Faturado]", "  1.1.01 - 000003 - A [Desdobrado]",
        "    1.2.01 - 000011 [Faturado]"},
       {"000003 Desdobrado", "000011 Faturado"},
       {"000001 Incluído", "000003 Desdobrado", "000011 Faturado"}},
      {"ciclo",
       {{10, 11, "P"}, {11, 10, "P"}, {10, 10, "Q"}},
       "000010",
       {"*", "  1.2.01 - 000011 [Incluído]", "    1.2.01 - 000010 [Faturado]"},
       {"000011 Incluído", "000010 Faturado"},
       {"000011 Incluído", "000010 Faturado"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Exec(QStringLiteral("DELETE FROM TMOVRELAC"));
    for (const auto& [origem, destino, letra] : c.Relacoes)
      Relacao(origem, destino, letra);
    Rastreia(QString::fromLatin1(c.Numero), [&](TfdRastreamentoMovimento* D) {
      EXPECT_EQ(Arvore(D), c.Arvore);
      EXPECT_TRUE(D->width() <= 1366 && D->height() <= 768 && D->width() >= D->minimumSizeHint().width() &&
                  D->height() >= D->minimumSizeHint().height());
      ASSERT_TRUE(D->NoRastreado());
      EXPECT_EQ(D->tvMovimentos->currentItem(), D->NoRastreado());
      EXPECT_EQ(Lista(D), c.Parcial);
      D->rbTotal->click();
      EXPECT_EQ(Lista(D), c.Total);
      // a movement without items, quotations or returns shows only its list
      EXPECT_FALSE(D->PageCtrl->isTabVisible(D->PageCtrl->indexOf(D->tsItens)));
      EXPECT_FALSE(D->PageCtrl->isTabVisible(D->PageCtrl->indexOf(D->tsDevolucao)));
    });
  }
}

// The grouping's pop-up offers its orders, the one shown chosen; picking the second
// rebuilds the chain through it, and the company node's pop-up restores the first.
TEST_P(Rastreamento, GroupingRedirectedAndRestored)
{
  Movimento(1, "1.1.01", 1, "000001", 100);
  Movimento(2, "1.1.01", 1, "000002", 50);
  Movimento(10, "1.2.01", 1, "000010", 150);
  Exec(QStringLiteral("UPDATE TMOV SET DATAMOVIMENTO = DATAEMISSAO"));
  Relacao(1, 10, "P");
  Relacao(2, 10, "P");
  // a return of the invoice
  Movimento(12, "1.2.01", 1, "000012", 20);
  Relacao(12, 10, "V");
  Rastreia(QStringLiteral("000010"), [&](TfdRastreamentoMovimento* D) {
    ASSERT_TRUE(D->PageCtrl->isTabVisible(D->PageCtrl->indexOf(D->tsDevolucao)));
    ASSERT_EQ(D->lvDevolucao->topLevelItemCount(), 1);
    EXPECT_EQ(D->lvDevolucao->topLevelItem(0)->text(3), QStringLiteral("000012"));
    QTreeWidgetItem* agrupado = No(D, QStringLiteral("1.2.01 - 000010"));
    ASSERT_TRUE(agrupado);
    // the order node offers nothing to redirect
    D->pmArvorePopup(No(D, QStringLiteral("1.1.01 - 000001")));
    EXPECT_FALSE(D->mnuRedireciona->isVisible());
    Clica(D, agrupado);
    D->pmArvorePopup(agrupado);
    ASSERT_TRUE(D->mnuRedireciona->isVisible());
    EXPECT_FALSE(D->mnuRestaurar->isVisible());
    QStringList opcoes;
    When<TfdBuscaMovAgrupado>([&](TfdBuscaMovAgrupado* B) {
      for (QRadioButton* b : B->Opcoes)
        opcoes << b->text() + (b->isChecked() ? QStringLiteral(" *") : QString());
      B->Opcoes.value(1)->click();
      B->btnOK->click();
    });
    D->mnuRedireciona->trigger();
    EXPECT_EQ(opcoes, QStringList({QStringLiteral("1.1.01 / 000001 - A - 10/06/2024 *"),
                                   QStringLiteral("1.1.01 / 000002 - A - 10/06/2024")}));
    EXPECT_EQ(Arvore(D), QStringList({QStringLiteral("*"), QStringLiteral("  1.1.01 - 000002 [Incluído]"),
                                      QStringLiteral("    1.2.01 - 000010 [Agrupado]")}));
    QTreeWidgetItem* empresa = D->tvMovimentos->topLevelItem(0);
    D->pmArvorePopup(empresa);
    ASSERT_TRUE(D->mnuRestaurar->isVisible());
    D->mnuRestaurar->trigger();
    EXPECT_EQ(Arvore(D), QStringList({QStringLiteral("*"), QStringLiteral("  1.1.01 - 000001 [Incluído]"),
                                      QStringLiteral("    1.2.01 - 000010 [Agrupado]")}));
    // a click on the company node leaves the lists empty
    Clica(D, D->tvMovimentos->topLevelItem(0));
    EXPECT_TRUE(Lista(D).isEmpty());
    EXPECT_EQ(D->lblStatus->text(), QStringLiteral("Status: "));
  });
}

// The node's pages: its items, its purchase quotations of the type's purchase kind with
// their status texts (an unknown code shows none), each page shown only when it has rows.
TEST_P(Rastreamento, PagesOfTheNode)
{
  // the quotation tables belong to the purchase subsystem, not built here
  if (!ExisteTabela(Db, QStringLiteral("TCCOTACAO")))
    Exec(
        QStringLiteral("CREATE TABLE TCCOTACAO (CODCOLIGADA SMALLINT, CODCOTACAO VARCHAR(15), DATCOTACAO TIMESTAMP, "
                       "CODCOMPRADOR VARCHAR(16), STSCOTACAO VARCHAR(1))"));
  if (!ExisteTabela(Db, QStringLiteral("TCCOTACAOITMMOV")))
    Exec(
        QStringLiteral("CREATE TABLE TCCOTACAOITMMOV (CODCOLIGADA SMALLINT, CODCOTACAO VARCHAR(15), IDMOV INTEGER, "
                       "NSEQITMMOV INTEGER, TIPOMOVCOMPRAS INTEGER)"));
  for (const char* sql : {
           "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', 'M2', 1)",
           "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE) VALUES "
           "(1, 7, '01.001', 'Chapa Preta', 'P', 1, 'M2')",
           "UPDATE TITMTMV SET TIPOMOVCOMPRAS = 1 WHERE CODTMV = '1.2.01'",
           "INSERT INTO TCCOTACAO (CODCOLIGADA, CODCOTACAO, CODCOMPRADOR, STSCOTACAO) VALUES (1, 'C1', 'ANA', '6')",
           "INSERT INTO TCCOTACAO (CODCOLIGADA, CODCOTACAO, CODCOMPRADOR, STSCOTACAO) VALUES (1, 'C2', 'ANA', 'X')",
           "INSERT INTO TCCOTACAO (CODCOLIGADA, CODCOTACAO, CODCOMPRADOR, STSCOTACAO) VALUES (1, 'C3', 'ANA', '1')",
           // two items of C1, one of C2; C3 of another purchase kind
           "INSERT INTO TCCOTACAOITMMOV (CODCOLIGADA, CODCOTACAO, IDMOV, NSEQITMMOV, TIPOMOVCOMPRAS) VALUES (1, 'C1', "
           "10, 1, 1)",
           "INSERT INTO TCCOTACAOITMMOV (CODCOLIGADA, CODCOTACAO, IDMOV, NSEQITMMOV, TIPOMOVCOMPRAS) VALUES (1, 'C1', "
           "10, 2, 1)",
           "INSERT INTO TCCOTACAOITMMOV (CODCOLIGADA, CODCOTACAO, IDMOV, NSEQITMMOV, TIPOMOVCOMPRAS) VALUES (1, 'C2', "
           "10, 1, 1)",
           "INSERT INTO TCCOTACAOITMMOV (CODCOLIGADA, CODCOTACAO, IDMOV, NSEQITMMOV, TIPOMOVCOMPRAS) VALUES (1, 'C3', "
           "10, 1, 2)",
       })
    Exec(QString::fromUtf8(sql));
  LimpaCachesDoModulo();
  Movimento(1, "1.1.01", 1, "000001", 100);
  Movimento(10, "1.2.01", 1, "000010", 150);
  Relacao(1, 10, "P");
  ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                       "PRECOUNITARIO, VALORDESP, VALORDESC, CODUND) VALUES (1, 10, 1, 1, 7, :1, :2, :3, :4, 'M2')"),
        {2.5, 40, 3, 1});
  Rastreia(QStringLiteral("000010"), [&](TfdRastreamentoMovimento* D) {
    QTabWidget* p = D->PageCtrl;
    ASSERT_TRUE(p->isTabVisible(p->indexOf(D->tsItens)));
    EXPECT_EQ(D->lblNumeroMov->text(), QStringLiteral("000010"));
    ASSERT_EQ(D->lvItens->topLevelItemCount(), 1);
    QStringList item;
    for (int c = 0; c < 7; ++c)
      item << D->lvItens->topLevelItem(0)->text(c);
    EXPECT_EQ(item, QStringList({QStringLiteral("01.001"), QStringLiteral("Chapa Preta"), QStringLiteral("2,50"),
                                 QStringLiteral("40,00"), QString(), QStringLiteral("3,00"), QStringLiteral("1,00")}));
    ASSERT_TRUE(p->isTabVisible(p->indexOf(D->tsCotacao)));
    QStringList cotacoes;
    for (int i = 0; i < D->lvCotacao->topLevelItemCount(); ++i)
      cotacoes << D->lvCotacao->topLevelItem(i)->text(0) + u' ' + D->lvCotacao->topLevelItem(i)->text(2);
    EXPECT_EQ(cotacoes, QStringList({QStringLiteral("C1 Pedido Compra Gerado"), QStringLiteral("C2 ")}));
    // the order has neither
    Clica(D, No(D, QStringLiteral("1.1.01 - 000001")));
    EXPECT_FALSE(p->isTabVisible(p->indexOf(D->tsItens)));
    EXPECT_FALSE(p->isTabVisible(p->indexOf(D->tsCotacao)));
  });
}

// A double click on a listed movement opens it read-only and the list comes back as it
// was; with two rows selected it is refused.
TEST_P(Rastreamento, ListedMovementOpensReadOnly)
{
  Movimento(1, "1.1.01", 1, "000001", 100);
  Movimento(2, "1.1.01", 1, "000002", 50);
  Movimento(10, "1.2.01", 1, "000010", 150);
  Movimento(11, "1.2.01", 1, "000011", 10);
  Relacao(1, 10, "P");
  Relacao(2, 10, "P");
  QString aberto;
  Rastreia(QStringLiteral("000010"), [&](TfdRastreamentoMovimento* D) {
    QTreeWidget* l = D->lvMovimentos;
    ASSERT_EQ(l->topLevelItemCount(), 3);
    auto centro = [l](int Linha) { return l->visualItemRect(l->topLevelItem(Linha)).center(); };
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, centro(0));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier, centro(1));
    ASSERT_EQ(l->selectedItems().size(), 2);
    Base->Answer(mrOk, QStringLiteral("Somente um item poderá ser selecionado."));
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier, centro(1));
    EXPECT_EQ(l->selectedItems().size(), 2);

    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, centro(1));
    When<TfdMDMovimento>([&](TfdMDMovimento* F) {
      aberto = dmMovimentoI->TMov()->FieldByName(QStringLiteral("NUMEROMOV"))->AsString();
      F->SetModalResult(mrCancel);
    });
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, centro(1));
    QCoreApplication::processEvents();
  });
  EXPECT_EQ(aberto, QStringLiteral("000002"));
  ASSERT_TRUE(Visao());
  EXPECT_EQ(Numeros(Visao()), QStringList({QStringLiteral("000010"), QStringLiteral("000011")}));
}

QX_INSTANTIATE_DB_TEST(Rastreamento);

}  // namespace
