#include "QXSControls.h"
#include "QXSTabBar.h"
#include "UiScript.h"
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// The bar's answer beside the base bar's own measure.
struct TBarraMedida : TQXSTabBar {
  QSize Dada(int I) const { return tabSizeHint(I); }
  QSize DaBase(int I) const { return QTabBar::tabSizeHint(I); }
};

// A plain bar that counts its measures.
struct TBarraContada : QTabBar {
  mutable int Medidos = 0;
  QSize tabSizeHint(int I) const override
  {
    ++Medidos;
    return QTabBar::tabSizeHint(I);
  }
};

// A page control over a bar of its own, made as the system's page control makes its bar.
template <class B> struct TPaginas : QTabWidget {
  B* Barra = new B;
  TPaginas()
  {
    Barra->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    Barra->setDrawBase(false);
    setTabBar(Barra);
  }
};

struct TEstiloDeVolta {
  QString Nome = QApplication::style()->name();
  ~TEstiloDeVolta() { QApplication::setStyle(QStyleFactory::create(Nome)); }
};

const char* const kTitulos[] = {"Identificação",     "Cabeçalho",   "Tributos",      "Tabelas",
                                "Integração Fiscal", "Observações", "Transporte",    "Rateios",
                                "Revisões",          "NF-e Blocos", "Transferência", "Campos Complementares"};

template <class P> void Preenche(P& Paginas)
{
  for (const char* t : kTitulos)
    Paginas.addTab(new QLabel(QString::fromUtf8(t)), QString::fromUtf8(t));
}

// Every tab's size as the base bar measures it, with the bar's current index, visible and
// enabled tabs as they are.
void ConfereTamanhos(const TBarraMedida& B, const char* Onde)
{
  for (int i = 0; i < B.count(); ++i)
    EXPECT_EQ(B.Dada(i), B.DaBase(i)) << Onde << " tab " << i;
}

}  // namespace

// Twelve tabs added to a page control not yet shown: the plain bar measures the tabs again at
// every tab added, the system's bar each text once, and nothing again once shown; a second
// page control with the same tabs measures none; a third, its measures held while the tabs go
// in, is laid out as the others once released; the bars show the same tabs, laid out and drawn
// the same, under the program's style and under Fusion.
TEST(TabBar, TabsAddedMeasureEachTextOnceForAllBarsAndLookTheSame)
{
  qxui::App();
  const TEstiloDeVolta volta;
  for (const bool programa : {true, false}) {
    SCOPED_TRACE(programa ? "program style" : "Fusion");
    if (programa)
      InstalaEstiloPrograma();
    else
      QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TPaginas<TBarraContada> plana;
    TQXSPageControl sistema, segundo, segura;
    Preenche(plana);
    Preenche(sistema);
    auto* barra = dynamic_cast<TQXSTabBar*>(sistema.tabBar());
    ASSERT_TRUE(barra);
    Preenche(segundo);
    auto* barra2 = dynamic_cast<TQXSTabBar*>(segundo.tabBar());
    ASSERT_TRUE(barra2);
    EXPECT_EQ(barra2->TamanhosMedidos(), 0);
    auto* barra3 = dynamic_cast<TQXSTabBar*>(segura.tabBar());
    ASSERT_TRUE(barra3);
    barra3->SeguraMedidas(true);
    Preenche(segura);
    barra3->SeguraMedidas(false);
    EXPECT_EQ(barra->objectName(), plana.tabBar()->objectName());
    EXPECT_EQ(barra->drawBase(), plana.tabBar()->drawBase());
    // each text, and the shortened one a tab's least size is measured by
    EXPECT_GE(plana.Barra->Medidos, 12 * 13 / 2);
    const int medidos = barra->TamanhosMedidos();
    EXPECT_GE(medidos, 12);
    EXPECT_LE(medidos, 2 * 12);
    for (QTabWidget* p : {static_cast<QTabWidget*>(&plana), static_cast<QTabWidget*>(&sistema),
                          static_cast<QTabWidget*>(&segundo), static_cast<QTabWidget*>(&segura)}) {
      p->setTabVisible(4, false);
      p->setTabEnabled(6, false);
      p->setCurrentIndex(2);
      p->resize(900, 300);
      p->show();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(barra->TamanhosMedidos(), medidos);
    EXPECT_EQ(barra2->TamanhosMedidos(), 0);
    for (TQXSPageControl* p : {&sistema, &segundo, &segura}) {
      ASSERT_EQ(p->count(), plana.count());
      for (int i = 0; i < p->count(); ++i) {
        EXPECT_EQ(p->tabBar()->tabText(i), plana.tabBar()->tabText(i));
        EXPECT_EQ(p->tabBar()->tabRect(i), plana.tabBar()->tabRect(i)) << i;
        EXPECT_EQ(p->tabBar()->isTabVisible(i), plana.tabBar()->isTabVisible(i));
        EXPECT_EQ(p->tabBar()->isTabEnabled(i), plana.tabBar()->isTabEnabled(i));
      }
      EXPECT_EQ(p->currentIndex(), plana.currentIndex());
      EXPECT_EQ(p->tabBar()->sizeHint(), plana.tabBar()->sizeHint());
      EXPECT_EQ(p->grab().toImage(), plana.grab().toImage());
    }
  }
}

// A kept size holds only while what the tab is measured by stays: a tab renamed or added once
// shown, another font, style, icon size, shape or mode, a tab with a button of its own, a bar
// under a style sheet and the program's style over another base are measured again, and every
// tab's size is what the base bar gives.
TEST(TabBar, ChangedTabsAndBarsAreMeasuredAgain)
{
  qxui::App();
  const TEstiloDeVolta volta;
  InstalaEstiloPrograma();
  ASSERT_TRUE(dynamic_cast<QProxyStyle*>(QApplication::style()));
  struct TCaso {
    const char* Nome;
    std::function<void(TPaginas<TBarraMedida>&)> Muda;
    bool Medida;  // measured again
  };
  QPixmap azul(16, 16);
  azul.fill(Qt::blue);
  const TCaso casos[] = {
      {"current tab", [](auto& P) { P.setCurrentIndex(5); }, false},
      {"tab hidden", [](auto& P) { P.setTabVisible(11, false); }, false},
      {"tab disabled", [](auto& P) { P.setTabEnabled(0, false); }, false},
      {"tab renamed", [](auto& P) { P.setTabText(3, QStringLiteral("Tabelas de Classificação")); }, true},
      {"tab added once shown", [](auto& P) { P.addTab(new QLabel, QStringLiteral("Histórico")); }, true},
      {"icon", [&](auto& P) { P.setTabIcon(1, QIcon(azul)); }, true},
      {"font",
       [](auto& P) {
         QFont f = P.Barra->font();
         f.setPointSize(f.pointSize() + 6);
         P.Barra->setFont(f);
       },
       true},
      {"style", [](auto& P) { P.Barra->setStyle(QStyleFactory::create(QStringLiteral("Windows"))); }, true},
      {"icon size", [](auto& P) { P.setIconSize(QSize(40, 40)); }, true},
      {"shape", [](auto& P) { P.setTabPosition(QTabWidget::West); }, true},
      {"mode", [](auto& P) { P.setDocumentMode(true); }, true},
      {"button", [](auto& P) { P.Barra->setTabButton(2, QTabBar::RightSide, new QToolButton); }, true},
      {"style sheet", [](auto& P) { P.setStyleSheet(QStringLiteral("QTabBar::tab { padding: 9px 30px; }")); }, true},
      // the program's style over another base: last, the cases above are measured over its own
      {"base style",
       [](auto&) {
         static_cast<QProxyStyle*>(QApplication::style())
             ->setBaseStyle(QStyleFactory::create(QStringLiteral("Windows")));
       },
       true},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    TPaginas<TBarraMedida> p;
    Preenche(p);
    p.setTabIcon(4, QIcon(azul));
    p.resize(900, 300);
    p.show();
    QCoreApplication::processEvents();
    ConfereTamanhos(*p.Barra, "before");
    const int medidos = p.Barra->TamanhosMedidos();
    QList<QSize> antes;
    for (int i = 0; i < p.count(); ++i)
      antes << p.Barra->Dada(i);
    EXPECT_EQ(p.Barra->TamanhosMedidos(), medidos);
    c.Muda(p);
    QCoreApplication::processEvents();
    ConfereTamanhos(*p.Barra, "after");
    EXPECT_EQ(p.Barra->TamanhosMedidos() > medidos, c.Medida);
  }
}
