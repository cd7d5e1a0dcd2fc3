// "Produtos/Serviços" as a user drives it: the filter, the list, and deletions from it.
#include "ProdutoJanelasFixture.h"
#include <QtCore/QItemSelectionModel>

namespace {

using ListaProdutos = ProdutoJanelas;

// The menu command and the toolbar's button open the list after the filter: "Todos" shows
// every product of the company (none of another), a cancelled filter leaves the list as it
// was, and no title shows a raw column name.
TEST_P(ListaProdutos, TheMenuOpensTheFilteredList)
{
  Produto(1, "02", "Granito Preto");
  Produto(2, "01", "Mármore Branco");
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Outra', '2', 'Outra')"));
  Produto(3, "00", "De outra coligada", 2);
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  EXPECT_EQ(CodigosDaLista(lista), QStringLiteral("01,02"));
  EXPECT_TRUE(lista->Caption().endsWith(QStringLiteral(" (2)"))) << lista->Caption().toStdString();
  for (int i = 0; i < lista->Grid->ColumnCount(); ++i) {
    const TColumn* c = lista->Grid->Columns(i);
    if (!c->Visible())
      continue;
    const QString titulo = lista->Grid->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_FALSE(titulo.isEmpty() || titulo == c->FieldName) << c->FieldName.toStdString();
  }

  // a product typed meanwhile shows after a new filter; a cancelled one keeps the list
  Produto(4, "03", "Quartzito");
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnFechar->click(); });
  Clica(lista->btnFiltrar);
  EXPECT_EQ(CodigosDaLista(lista), QStringLiteral("01,02"));
  FiltroTodos();
  Clica(lista->btnFiltrar);
  EXPECT_EQ(CodigosDaLista(lista), QStringLiteral("01,02,03"));

  // the toolbar's button runs the same action: the open list comes to the front
  QAction* botao = Frame->Item(QStringLiteral("btnProduto"));
  ASSERT_TRUE(botao);
  ASSERT_TRUE(botao->isEnabled());
  botao->trigger();
  QCoreApplication::processEvents();
  int listas = 0;
  for (QMdiSubWindow* w : Frame->findChild<QMdiArea*>()->subWindowList())
    listas += qobject_cast<TfvProduto*>(w->widget()) ? 1 : 0;
  EXPECT_EQ(listas, 1);
}

// Deleting from the list: one product used by a movement item is refused and stays; two
// selected products go together, with their rows.
TEST_P(ListaProdutos, DeletesOneOrSeveralSelectedProducts)
{
  Produto(1, "01", "Usado");
  Produto(2, "02", "Livre A");
  Produto(3, "03", "Livre B");
  Produto(4, "04", "Fica");
  for (int id : {1, 2, 3})
    ExecSQLCommandDB(
        Db, QStringLiteral("INSERT INTO TPRDHISTORICO (CODCOLIGADA, IDPRD, HISTORICOCURTO) VALUES (1, :1, 'h')"), {id});
  Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV) VALUES (1, 50)"));
  Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD) VALUES (1, 50, 1, 1)"));
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  ASSERT_EQ(CodigosDaLista(lista), QStringLiteral("01,02,03,04"));

  Base->Answer(mrYes);
  Base->Answer(mrOk, QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."));
  lista->Grid->setFocus();
  QTest::keyClick(lista->Grid, Qt::Key_Home, Qt::ControlModifier);
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRD WHERE IDPRD = 1")).toInt(), 1);

  // rows 2 and 3 selected with Ctrl and the mouse
  QItemSelectionModel* sel = lista->Grid->selectionModel();
  sel->clearSelection();
  for (int linha : {1, 2}) {
    const QRect r = lista->Grid->visualRect(lista->Grid->model()->index(linha, 1));
    QTest::mouseClick(lista->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
  }
  ASSERT_EQ(lista->Grid->SelectedRows(), (QList<int>{1, 2}));
  Base->Answer(mrYes);
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODIGOPRD FROM TPRD ORDER BY CODIGOPRD")), QStringLiteral("01;04"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD FROM TPRDHISTORICO ORDER BY IDPRD")), QStringLiteral("1"));
  EXPECT_EQ(CodigosDaLista(lista), QStringLiteral("01,04"));
}

QX_INSTANTIATE_DB_TEST(ListaProdutos);

}  // namespace
