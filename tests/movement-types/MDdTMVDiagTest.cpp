// The movement-type flow diagram: trees from orders to invoices, a type ordering a
// type of a higher level left out, and the saved bitmap with the stock stripe.
#include "MDdTMVDiag.h"
#include "TipoMovFormFixture.h"
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// Lays out a small set of movement types as a flow diagram and checks it twice: by the geometry of
// the boxes, and by pixels of the bitmap saved through the preview. The fixture inserts the groups
// and five types, linked through CODTMVPED, before the form is made. Both tests press btnDiagrama
// first, since the boxes they read come from the diagram drawn then.
class TipoMovDiagrama : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    for (const char* c : {"1", "1.2", "2", "2.1", "2.2"})
      InsereTipo(1, QString::fromLatin1(c), {{QStringLiteral("NOME"), QStringLiteral("Grupo ") + c}});
    struct Tipo {
      const char* Codigo;
      const char* Nome;
      const char* Pedido;
      const char* Estoque;
    } tipos[] = {
        {"1.2.01", "Compra", nullptr, "N"},        {"2.2.01", "Venda", nullptr, "D"},
        {"2.1.01", "Pedido A", "2.2.01", "N"},     {"2.1.02", "Pedido B", "2.2.01", "N"},
        {"2.1.03", "Pedido do grupo", "2.1", "N"},
    };
    for (const Tipo& t : tipos) {
      QMap<QString, QVariant> colunas{{QStringLiteral("NOME"), QString::fromLatin1(t.Nome)},
                                      {QStringLiteral("EFEITOSALDOA2"), QString::fromLatin1(t.Estoque)}};
      // Types without an order target leave the column out of the insert.
      if (t.Pedido)
        colunas.insert(QStringLiteral("CODTMVPED"), QString::fromLatin1(t.Pedido));
      InsereTipo(1, QString::fromLatin1(t.Codigo), colunas);
    }
  }
};

TEST_P(TipoMovDiagrama, OrdersStandSideBySideAboveTheTypeTheyOrder)
{
  TfrmDiagMov form;
  form.show();
  form.btnDiagrama->click();
  ASSERT_NE(form.Diagrama(), nullptr);
  EXPECT_FALSE(form.btnDiagrama->isEnabled());
  EXPECT_TRUE(form.btnRefaz->isEnabled());
  const auto& caixas = form.Diagrama()->Caixas();
  // Five types were inserted but four have boxes: 2.1.03 orders 2.1, which is a group and not a
  // type of its own level.
  EXPECT_EQ(caixas.keys(), (QList<QString>{QStringLiteral("1.2.01"), QStringLiteral("2.1.01"), QStringLiteral("2.1.02"),
                                           QStringLiteral("2.2.01")}));
  const TMovShape venda = caixas.value(QStringLiteral("2.2.01"));
  const TMovShape a = caixas.value(QStringLiteral("2.1.01"));
  const TMovShape b = caixas.value(QStringLiteral("2.1.02"));
  // Two orders, 2.1.01 and 2.1.02, point to 2.2.01, so it spans two columns.
  EXPECT_EQ(venda.Span, 2);
  EXPECT_EQ(a.Caixa.top(), b.Caixa.top());
  // Y grows downwards, so a smaller bottom means the order is above the sale.
  EXPECT_LT(a.Caixa.bottom(), venda.Caixa.top());
  EXPECT_NE(a.Caixa.left(), b.Caixa.left());
  for (const TMovShape& s : {a, b}) {
    EXPECT_GE(s.Caixa.left(), venda.Caixa.left());
    EXPECT_LE(s.Caixa.right(), venda.Caixa.right());
    EXPECT_FALSE(s.Seta.isEmpty());  // an arrow down to the ordered type
  }
  // groups 1 and 2 never share a band
  EXPECT_NE(caixas.value(QStringLiteral("1.2.01")).BaseLinha, venda.BaseLinha);
  // zooming in moves the boxes and keeps the trees
  const QRect antes = venda.Caixa;
  form.btnAproximar->click();
  // The shapes above are copies from before the zoom, so the box is looked up again.
  EXPECT_GT(form.Diagrama()->Caixas().value(QStringLiteral("2.2.01")).Caixa.width(), antes.width());
  EXPECT_EQ(form.Diagrama()->Caixas().value(QStringLiteral("2.2.01")).Span, 2);
}

TEST_P(TipoMovDiagrama, TheSavedBitmapShowsTheStockStripeOfAStockType)
{
  QTemporaryDir dir;
  const QString arquivo = dir.filePath(QStringLiteral("diagrama"));
  const auto anterior = TfPreview::SaveDialog;
  TfPreview::SaveDialog = [&](QWidget*) { return arquivo; };
  TfrmDiagMov form;
  form.show();
  form.btnDiagrama->click();
  form.Legenda[2]->click();  // "Afeta Estoque / Saldo Físico - QXMEDULON"
  EXPECT_EQ(form.Diagrama()->EfeitosVisiveis(), int(TDiagramaMov::efEstoque));
  // Set before the click on btnSalvar, because the preview is answered while that click is still
  // running.
  Modal = [](TForm* F) {
    auto* p = qobject_cast<TfPreview*>(F);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Caption(), QStringLiteral("Preview Bitmap do Diagrama"));
    p->btnSalvar->click();
  };
  form.btnSalvar->click();
  // Put back before the assertion below, which can leave the test early; the replacement refers to
  // a local name.
  TfPreview::SaveDialog = anterior;
  const QImage img(arquivo + QStringLiteral(".bmp"));
  ASSERT_FALSE(img.isNull());
  // Samples the middle of the third of five stripes at the left of the box. With Altura 52, faixa
  // is 10 and the point is 7 to the right and 27 down from the corner.
  const auto terceiraFaixa = [&](const char* Codigo) {
    const TMovShape s = form.Diagrama()->Caixas().value(QLatin1String(Codigo));
    const int faixa = int(std::lround((form.Diagrama()->Altura - 2) / 5.0));
    return img.pixelColor(s.Caixa.left() + 2 + faixa / 2, s.Caixa.top() + 2 + 2 * faixa + faixa / 2);
  };
  // The sale was inserted with EFEITOSALDOA2 D and shows red; the order has N and keeps the box
  // colour.
  EXPECT_EQ(terceiraFaixa("2.2.01"), QColor(Qt::red));
  EXPECT_EQ(terceiraFaixa("2.1.01"), TDiagramaMov::CorCaixa);
}

QX_INSTANTIATE_DB_TEST(TipoMovDiagrama);

}  // namespace
