// "Últimas Compras do Produto" and "Últimos Pedidos Pendentes do Produto" from the item grid's
// menu of a purchase's header form: the current item's product, its code and description, its
// purchases newest first without cancelled movements, its pending orders only in status "A".
#include "MovimentoMenuFixture.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MDvProduto.h"
#include "MddUltComprasPrd.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>

namespace {

// Stores four movements that differ in type, status and day, then checks which of them the two
// product dialogs list for the current item. The test opens movement 96 for editing, clicks a row
// of its item grid, triggers the menu action, and a handler registered beforehand copies the
// dialog's texts and rows into local variables before closing it. The comparisons run after the
// dialog has gone. At the end the same dialog is reached through the callback in
// ConsultasProduto(), with a product id instead of a grid row.
class UltimasCompras : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    // Of the types used here, 1.2.01 alone gets TIPOMOVCOMPRAS 2. Movement 99, of type 1.1.01, is
    // in no expected list, although it is the newest and has status "A".
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "UPDATE TITMTMV SET TIPOMOVCOMPRAS = 2 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Pedreira Norte Ltda', 'Pedreira Norte', 2, 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', "
             "'M2', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE) "
             "VALUES (1, 10, '01.001', 'Chapa Preta', 'P', 1, 'M2')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE) "
             "VALUES (1, 11, '01.002', 'Chapa Branca', 'P', 1, 'M2')",
         })
      Exec(QString::fromUtf8(sql));
    // id, type, number, status, issue day of June; each buys 3 of product 10, the first also 11
    const struct {
      int Id;
      const char* Tipo;
      const char* Numero;
      // Purchases leave out "C", so product 10 gives 98 of day 25 and then 96 of day 10; pending
      // orders take "A" alone, which leaves 96.
      const char* Status;
      // Also makes the unit price differ per movement: 10 + Dia gives 20 for movement 96 and 35
      // for 98.
      int Dia;
    } movimentos[] = {{96, "1.2.01", "000096", "A", 10},
                      {97, "1.2.01", "000097", "C", 20},
                      {98, "1.2.01", "000098", "F", 25},
                      {99, "1.1.01", "000099", "A", 28}};
    for (const auto& m : movimentos) {
      Movimento(m.Id, m.Tipo, 1, m.Numero, 0, QString::fromLatin1(m.Status), QStringLiteral("A"),
                QDate(2024, 6, m.Dia));
      // Yard 01.001 was inserted above, so this adds no second TLOC row and just sets the
      // movement's CODLOC.
      NoPatio(m.Id);
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                           "PRECOUNITARIO, CODUND, CODLOC) VALUES (1, :1, 1, 1, 10, 3, :2, 'M2', '01.001')"),
            {m.Id, 10 + m.Dia});
    }
    // Gives movement 96 a second grid row with another product, so a dialog that ignored the
    // current row would fail the third case.
    Exec(
        QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                       "PRECOUNITARIO, CODUND, CODLOC) VALUES (1, 96, 2, 2, 11, 1, 50, 'M2', '01.001')"));
    // The base SetUp cleared the caches before the type was updated above, so this has to be
    // repeated once the data is complete.
    LimpaCachesDoModulo();
    LimpaParametrosGerais();
  }
};

TEST_P(UltimasCompras, PurchasesAndPendingOrdersOfTheCurrentItemsProduct)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 96, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  const struct {
    int Item;  // row of the item grid
    // The object name of the action, which findChild looks up, not the caption a person sees.
    const char* Entrada;
    const char* Titulo;
    const char* Codigo;
    const char* Descricao;
    const char* Numeros;  // the rows, newest first
    // One name per row, repeats kept. It is the supplier's NOMEFANTASIA, so "Ltda" from NOME must
    // not show.
    const char* Nomes;
  } casos[] = {
      {0, "mnuUltimasCompras", "Últimas Compras do Produto", "01.001", "Chapa Preta", "000098|000096",
       "Pedreira Norte|Pedreira Norte"},
      {0, "mnuPedidosPendentes", "Últimos Pedidos Pendentes do Produto", "01.001", "Chapa Preta", "000096",
       "Pedreira Norte"},
      {1, "mnuUltimasCompras", "Últimas Compras do Produto", "01.002", "Chapa Branca", "000096", "Pedreira Norte"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.Item).arg(QLatin1String(c.Entrada)).toStdString());
    const QModelIndex i = f->grdItens->model()->index(c.Item, 0);
    // An item view takes mouse events on its viewport, and visualRect is in viewport coordinates.
    // The click makes the row current before the action runs.
    QTest::mouseClick(f->grdItens->viewport(), Qt::LeftButton, {}, f->grdItens->visualRect(i).center());
    auto* a = f->findChild<QAction*>(QString::fromLatin1(c.Entrada));
    ASSERT_TRUE(a && a->isVisible() && f->grdItens->actions().contains(a));
    // Declared inside the loop so that each case starts empty: if the dialog did not open, the
    // comparisons below would fail instead of passing on the previous case's values.
    QString titulo, codigo, descricao;
    QStringList numeros, nomes;
    When<TfdUltComprasPrd>([&](TfdUltComprasPrd* D) {
      titulo = D->windowTitle();
      codigo = D->eCodigo->text();
      descricao = D->eDescricao->text();
      // The rows are gathered in dataset order, so the joined text checks the sorting as well as
      // the content.
      for (D->qUltCompras->First(); !D->qUltCompras->Eof(); D->qUltCompras->Next()) {
        numeros << D->qUltCompras->FieldByName(QStringLiteral("NUMEROMOV"))->AsString();
        nomes << D->qUltCompras->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString();
      }
      D->btnOK->click();
    });
    a->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(titulo, QString::fromUtf8(c.Titulo));
    EXPECT_EQ(codigo, QLatin1String(c.Codigo));
    EXPECT_EQ(descricao, QString::fromUtf8(c.Descricao));
    EXPECT_EQ(numeros.join(u'|'), QLatin1String(c.Numeros));
    EXPECT_EQ(nomes.join(u'|'), QLatin1String(c.Nomes));
  }
  // the product list's "Últimas Compras do Produto" opens the same dialog
  QString produto;
  When<TfdUltComprasPrd>([&](TfdUltComprasPrd* D) {
    produto = D->windowTitle() + u'|' + D->eCodigo->text();
    D->btnOK->click();
  });
  // The callback may be unset, so it is tested before the call. It takes the IDPRD, 10, and the
  // dialog has to show that product's code, 01.001.
  ASSERT_TRUE(ConsultasProduto().UltimasCompras);
  ConsultasProduto().UltimasCompras(10);
  EXPECT_EQ(produto, QStringLiteral("Últimas Compras do Produto|01.001"));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(UltimasCompras);
