// "Produtos/Serviços" as a user drives it: the filter, the list, and deletions from it.
#include "ProdutoJanelasFixture.h"
#include "QXSPagedQuery.h"
#include "mddMovPend.h"
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>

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

int ColunaDe(TfvProduto* L, const char* Campo)
{
  for (int i = 0; i < L->Grid->ColumnCount(); ++i)
    if (L->Grid->Columns(i)->FieldName == QLatin1String(Campo))
      return i;
  return -1;
}

// The title counts the products without reading them all: a list longer than its first block
// shows its total while rows remain unread, counted once as the list opens, and a product
// deleted from it leaves the count.
TEST_P(ListaProdutos, TitleCountsProductsWithoutReadingThemAll)
{
  Db->StartTransaction();
  for (int i = 1; i <= 150; ++i)
    Produto(i, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData(), "Chapa");
  Db->Commit();
  const int contagens = TfQXSView::TitleCountsRun();
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  EXPECT_EQ(TfQXSView::TitleCountsRun() - contagens, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(TfQXSView::TitleCountsRun() - contagens, 1);
  TDataSet* d = lista->GetDataSet();
  EXPECT_TRUE(lista->Caption().endsWith(QStringLiteral(" (150)"))) << lista->Caption().toStdString();
  EXPECT_FALSE(d->AllRecordsLoaded());
  EXPECT_LT(d->LoadedRecordCount(), 150);

  lista->Grid->setFocus();
  QTest::keyClick(lista->Grid, Qt::Key_Home, Qt::ControlModifier);
  Base->Answer(mrYes);
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRD")).toInt(), 149);
  EXPECT_TRUE(lista->Caption().endsWith(QStringLiteral(" (149)"))) << lista->Caption().toStdString();
}

// The list reads a first page and counts the products for its title once that page is
// shown, once; Ctrl+End reads the rest as the grid asks, each product once and in order, also
// when a product written after the page sorts before every row.
TEST_P(ListaProdutos, FirstPageThenTheRestAsTheGridAsks)
{
  QStringList esperado;
  Db->StartTransaction();
  for (int i = 1; i <= 130; ++i) {
    const QString codigo = QStringLiteral("%1").arg(i + 100);
    Produto(i, codigo.toLatin1().constData(), "Chapa");
    esperado << codigo;
  }
  Db->Commit();
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  auto* q = dynamic_cast<TQXSPagedQuery*>(lista->GetDataSet());
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(lista->Caption().endsWith(QStringLiteral(" (130)"))) << lista->Caption().toStdString();

  struct Caso {
    const char* Nome;
    const char* Novo;  // a product written once the first page is read
  };
  for (const Caso& c : {Caso{"lista parada", nullptr}, Caso{"produto novo antes de todos", "000"}}) {
    SCOPED_TRACE(c.Nome);
    const int contagens = TfQXSView::TitleCountsRun();
    FiltroTodos();
    QTest::mouseClick(lista->btnFiltrar, Qt::LeftButton);
    EXPECT_LE(q->LoadedRecordCount(), q->PageSize());
    EXPECT_FALSE(q->AllRecordsLoaded());
    EXPECT_EQ(lista->Grid->model()->index(0, 1).data().toString(), esperado.first());
    EXPECT_FALSE(lista->Caption().contains(u'(')) << lista->Caption().toStdString();
    EXPECT_EQ(TfQXSView::TitleCountsRun(), contagens);
    QCoreApplication::processEvents();
    EXPECT_TRUE(lista->Caption().endsWith(QStringLiteral(" (%1)").arg(esperado.size())))
        << lista->Caption().toStdString();
    EXPECT_EQ(TfQXSView::TitleCountsRun(), contagens + 1);
    if (c.Novo)
      Produto(200, c.Novo, "Novo");  // shown by the next filter
    // Ctrl+End until the last product, as the rows arrive
    lista->Grid->setFocus();
    for (int i = 0; i < 5 && q->RecNo() < esperado.size(); ++i) {
      QTest::keyClick(lista->Grid, Qt::Key_End, Qt::ControlModifier);
      QCoreApplication::processEvents();
    }
    EXPECT_TRUE(q->AllRecordsLoaded());
    EXPECT_EQ(CodigosDaLista(lista), esperado.join(u','));
    EXPECT_EQ(q->RecNo(), esperado.size());
    EXPECT_EQ(TfQXSView::TitleCountsRun(), contagens + 1);
  }
}

// A new filtering shows the new rows once: the old rows are not shown again after the
// dialog nor an empty grid before the new ones; titles, hidden columns and widths stay, the
// current row is the first product. A cancelled filtering keeps the rows and the current one.
TEST_P(ListaProdutos, ANewFilteringShowsTheNewRowsOnce)
{
  Db->StartTransaction();
  for (int i = 1; i <= 130; ++i)
    Produto(i, QStringLiteral("%1").arg(i + 100).toLatin1().constData(), "Chapa");
  Db->Commit();
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  TDataSet* d = lista->GetDataSet();
  auto* q = dynamic_cast<TQXSPagedQuery*>(d);
  ASSERT_NE(q, nullptr);
  // the first page holds the first block and no more than one row past it
  EXPECT_LT(d->LoadedRecordCount(), q->PageSize());
  EXPECT_FALSE(d->AllRecordsLoaded());
  const int nome = ColunaDe(lista, "NOMEFANTASIA");
  const int codigo = ColunaDe(lista, "CODIGOPRD");
  QAbstractItemModel* m = lista->Grid->model();
  QStringList titulos;
  QList<bool> ocultas;
  for (int i = 0; i < lista->Grid->ColumnCount(); ++i) {
    titulos << m->headerData(i, Qt::Horizontal).toString();
    ocultas << lista->Grid->isColumnHidden(i);
  }
  const QRect segunda = lista->Grid->visualRect(m->index(1, codigo));
  QTest::mouseClick(lista->Grid->viewport(), Qt::LeftButton, Qt::NoModifier, segunda.center());
  ASSERT_EQ(d->RecNo(), 2);

  // every reset of the grid's rows, by the first code it shows ("" for none)
  QStringList mostradas;
  const QMetaObject::Connection conta = QObject::connect(m, &QAbstractItemModel::modelReset, lista, [&] {
    mostradas << (m->rowCount() > 0 ? m->index(0, codigo).data().toString() : QString());
  });
  Produto(200, "000", "Novo");
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnFechar->click(); });
  Clica(lista->btnFiltrar);
  EXPECT_EQ(d->RecNo(), 2);
  EXPECT_EQ(m->index(0, codigo).data().toString(), QStringLiteral("101"));
  for (const QString& primeira : mostradas)
    EXPECT_EQ(primeira, QStringLiteral("101"));

  mostradas.clear();
  FiltroTodos();
  Clica(lista->btnFiltrar);
  QObject::disconnect(conta);
  EXPECT_EQ(mostradas, QStringList{QStringLiteral("000")});
  EXPECT_EQ(m->index(0, codigo).data().toString(), QStringLiteral("000"));
  EXPECT_EQ(m->index(1, nome).data().toString(), QStringLiteral("Chapa"));
  EXPECT_EQ(d->RecNo(), 1);
  EXPECT_EQ(lista->Grid->currentIndex().row(), 0);
  EXPECT_EQ(lista->Grid->columnWidth(nome), 220);
  for (int i = 0; i < lista->Grid->ColumnCount(); ++i) {
    EXPECT_EQ(m->headerData(i, Qt::Horizontal).toString(), titulos.at(i)) << i;
    EXPECT_EQ(lista->Grid->isColumnHidden(i), ocultas.at(i)) << i;
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(lista->Caption().endsWith(QStringLiteral(" (131)"))) << lista->Caption().toStdString();
  EXPECT_TRUE(lista->btnNovo->isEnabled());
  EXPECT_TRUE(lista->btnFiltrar->isEnabled());
}

// The grid's hint is the cell under the mouse: a classification code with its description
// in this company, other text trimmed, nothing over an empty cell.
TEST_P(ListaProdutos, CellHintsNameTheCellUnderTheMouse)
{
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Outra', '2', 'Outra')"));
  Exec(QStringLiteral("INSERT INTO TTB3 (CODCOLIGADA, CODTB3FAT, DESCRICAO) VALUES (2, 'G1', 'De outra')"));
  Exec(QStringLiteral("INSERT INTO TTB3 (CODCOLIGADA, CODTB3FAT, DESCRICAO) VALUES (1, 'G1', 'Granitos')"));
  Produto(1, "01", "Granito Preto");
  Exec(QStringLiteral("UPDATE TPRD SET CODTB3FAT = 'G1', CODIGOAUXILIAR = ' AUX-9 ' WHERE IDPRD = 1"));
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  lista->Grid->resize(900, 400);
  const std::pair<const char*, const char*> casos[] = {{"CODTB3FAT", "G1 - Granitos"},
                                                       {"CODIGOAUXILIAR", "AUX-9"},
                                                       {"NOMEFANTASIA", "Granito Preto"},
                                                       {"CODTB1FAT", ""},
                                                       {"CODIGOPRD", "01"}};
  for (const auto& [campo, dica] : casos) {
    const int coluna = ColunaDe(lista, campo);
    ASSERT_GE(coluna, 0) << campo;
    const QModelIndex i = lista->Grid->model()->index(0, coluna);
    lista->Grid->scrollTo(i);
    QTest::mouseMove(lista->Grid->viewport(), lista->Grid->visualRect(i).center());
    EXPECT_EQ(lista->Grid->toolTip(), QString::fromUtf8(dica)) << campo;
  }
}

// "Consultar Movimentos Pendentes": refused for several products; a product without open
// orders has nothing to show; otherwise the open orders of types 1.1 and 2.1 of this company,
// each with its quantity summed.
TEST_P(ListaProdutos, PendingMovementsOfOneProduct)
{
  Produto(1, "01", "Com pedidos");
  Produto(2, "02", "Sem pedidos");
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Outra', '2', 'Outra')"));
  const struct {
    int Coligada, IdMov;
    const char *Tipo, *Status, *Numero;
    double Quantidades[2];
  } movimentos[] = {
      {1, 10, "1.1.01", "A", "000010", {2, 3}},  // counted: 5
      {1, 11, "2.1.05", "R", "000011", {4, 0}},  // counted: 4
      {1, 12, "1.1.01", "F", "000012", {7, 0}},  // closed
      {1, 13, "1.2.01", "A", "000013", {8, 0}},  // another type
      {2, 14, "1.1.01", "A", "000014", {9, 0}},  // another company
  };
  for (const auto& m : movimentos) {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, STATUS, NUMEROMOV, SERIE) VALUES "
                                    "(:1, :2, :3, :4, :5, 'A')"),
                     {m.Coligada, m.IdMov, QString::fromLatin1(m.Tipo), QString::fromLatin1(m.Status),
                      QString::fromLatin1(m.Numero)});
    for (int k = 0; k < 2 && m.Quantidades[k] > 0; ++k)
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES "
                                      "(:1, :2, :3, 1, :4)"),
                       {m.Coligada, m.IdMov, k + 1, m.Quantidades[k]});
  }
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  lista->Grid->setFocus();
  QItemSelectionModel* sel = lista->Grid->selectionModel();
  sel->clearSelection();
  for (int linha : {0, 1}) {
    const QRect r = lista->Grid->visualRect(lista->Grid->model()->index(linha, 1));
    QTest::mouseClick(lista->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
  }
  ASSERT_EQ(lista->Grid->SelectedRows().size(), 2);
  Base->Answer(mrOk, QStringLiteral("Operação inválida para vários produtos.\rSelecione apenas o produto desejado."));
  QTest::keyClick(lista->Grid, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Base->Pending(), 0);

  sel->clearSelection();
  QTest::keyClick(lista->Grid, Qt::Key_End, Qt::ControlModifier);
  Base->Answer(mrOk, QStringLiteral("Não existem movimentos pendentes para o produto escolhido"));
  QTest::keyClick(lista->Grid, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Base->Pending(), 0);

  QStringList linhas;
  QString produto;
  When<TfdMovPendente>([&](TfdMovPendente* D) {
    produto = D->lblCodigo->text() + u'|' + D->lblDescricao->text();
    TDataSet* q = D->dsMovPend->DataSet();
    for (q->First(); !q->Eof(); q->Next())
      linhas << q->FieldByName(QStringLiteral("TIPO"))->AsString() + u'|' +
                    q->FieldByName(QStringLiteral("NUMERO"))->AsString() + u'|' +
                    QString::number(q->FieldByName(QStringLiteral("QTDE"))->AsFloat());
    D->btnFechar->click();
  });
  QTest::keyClick(lista->Grid, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(lista->Grid, Qt::Key_P, Qt::ControlModifier);
  linhas.sort();
  EXPECT_EQ(linhas, QStringList({"1.1.01|000010|5", "2.1.05|000011|4"}));
  EXPECT_EQ(produto, QStringLiteral("01|"));
}

// Balances, budget control and last purchases are served by other modules: until one is
// installed its command is disabled and says why; installed, it receives the current product.
TEST_P(ListaProdutos, ConsultationsRunTheInstalledServices)
{
  struct Restaura {
    TConsultasProduto Antes = ConsultasProduto();
    ~Restaura() { ConsultasProduto() = Antes; }
  } restaura;
  ConsultasProduto() = TConsultasProduto();
  Produto(7, "01", "Granito");
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  for (QAction* a :
       {lista->mnuSaldoseCustos, lista->mnuConsultarControleOrcamentario, lista->ltimasComprasdoProduto1}) {
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(a->toolTip().startsWith(QStringLiteral("Ainda não disponível"))) << a->objectName().toStdString();
  }
  EXPECT_FALSE(lista->btnSaldos->isEnabled());

  QStringList chamadas;
  ConsultasProduto().SaldosECustos = [&](int Id) { chamadas << QStringLiteral("saldos %1").arg(Id); };
  ConsultasProduto().ControleOrcamentario = [&](int Id) { chamadas << QStringLiteral("orçamento %1").arg(Id); };
  ConsultasProduto().UltimasCompras = [&](int Id) { chamadas << QStringLiteral("compras %1").arg(Id); };
  FiltroTodos();
  Clica(lista->btnFiltrar);
  ASSERT_TRUE(lista->mnuSaldoseCustos->isEnabled());
  lista->Grid->setFocus();
  QTest::keyClick(lista->Grid, Qt::Key_T, Qt::ControlModifier);
  QTest::keyClick(lista->Grid, Qt::Key_O, Qt::ControlModifier);
  lista->ltimasComprasdoProduto1->trigger();
  Clica(lista->btnSaldos);
  EXPECT_EQ(chamadas, QStringList({"saldos 7", "orçamento 7", "compras 7", "saldos 7"}));
}

QX_INSTANTIATE_DB_TEST(ListaProdutos);

}  // namespace
