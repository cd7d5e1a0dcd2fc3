#include "ShellFixture.h"
#include "DCube.h"
#include "DCubeGrid.h"
#include "PVdCube.h"
#include "PVvCube.h"
#include "PVwGeradorCubos.h"
#include "QXSMDI.h"
#include "db/TDataSet.h"
#include "ui/Actions.h"
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

namespace {

// The screen a user of the program has at least.
const QRect kTelaCubo(0, 0, 1366, 768);

// The supervisor of a fresh database in the program's main window, on that screen.
class CubeWindow : public Shell {
protected:
  void SetUp() override
  {
    TelaDeUsuario(FTela);
    Shell::SetUp();
    SemTroca();
    PreparaPrograma();
    When<TfQXSLogin>([](TfQXSLogin* D) { Shell::Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    Frame->ConectaBanco();
    Frame->Show();
    Frame->setGeometry(kTelaCubo.adjusted(0, 30, 0, 0));
    QCoreApplication::processEvents();
  }

  // A field of the wizard's list dragged to an area.
  static void Arrasta(TfwGeradorCubos* W, const QString& Nome, QListWidget* Alvo)
  {
    W->ListFields->clearSelection();
    W->ListFields->findItems(Nome, Qt::MatchExactly).first()->setSelected(true);
    W->DropFields(W->ListFields, Alvo);
  }

  // The grid as the window shows it: one line per row, the cells joined by "|".
  static QStringList Grade(TDCubeGrid* G)
  {
    QStringList r;
    QAbstractItemModel* m = G->findChild<QTableView*>(QStringLiteral("Grid"))->model();
    for (int l = 0; l < m->rowCount(); ++l) {
      QStringList c;
      for (int k = 0; k < m->columnCount(); ++k)
        c << m->index(l, k).data().toString();
      r << c.join(u'|');
    }
    return r;
  }

  QTemporaryDir FTela;
};

// A cube made from the menu with the creation wizard over a constant measure and opened
// from the cube list: every state counts 1, the data column bears the field's caption,
// the chart shows the values and the window lies on the screen at no less than its
// layout's minimum.
TEST_P(CubeWindow, ACubeOverAConstantMeasureCountsEveryState)
{
  Frame->Item(QStringLiteral("mnuCubosPivora"))->trigger();
  QCoreApplication::processEvents();
  auto* lista = qobject_cast<TfvCube*>(Frame->MdiClient->activeSubWindow()->widget());
  ASSERT_NE(lista, nullptr);

  When<TfwGeradorCubos>([](TfwGeradorCubos* W) {
    W->btnNext->click();
    QTest::keyClicks(W->mSQL, QStringLiteral("SELECT CODETD, NOME, 1 AS QTD FROM GETD WHERE CODETD IN "
                                             "('ES','MG','BA')"));
    W->btnNext->click();
    ASSERT_EQ(W->GetActivePage(), W->Step2);
    Arrasta(W, QStringLiteral("CODETD"), W->ListRowFields);
    Arrasta(W, QStringLiteral("QTD"), W->ListDataFields);
    W->btnNext->click();
    ASSERT_EQ(W->GetActivePage(), W->Step3);
    W->btnNext->click();
    ASSERT_EQ(W->GetActivePage(), W->Step4);
    QTest::keyClicks(W->edCubeName, QStringLiteral("Estados"));
    W->rgCubeType->button(1)->click();
    W->btnNext->click();
    ASSERT_EQ(W->GetActivePage(), W->StepN);
    W->btnNext->click();
  });
  lista->btnNovo->click();
  ASSERT_TRUE(Steps.empty());
  const int id = Valor(QStringLiteral("SELECT IDCUBO FROM QCUBO WHERE NOME = 'Estados'")).toInt();
  ASSERT_GT(id, 0);
  ASSERT_TRUE(lista->GetDataSet()->Locate(QStringLiteral("NOME"), QStringLiteral("Estados"), {}));
  lista->btnOpenCube->click();
  QCoreApplication::processEvents();

  QPointer<TfdCube> cubo = TfdCube::FindWindow(id);
  ASSERT_FALSE(cubo.isNull());
  EXPECT_EQ(Grade(cubo->Cube),
            QStringList({QStringLiteral("CODETD|QTD"), QStringLiteral("BA|1"), QStringLiteral("ES|1"),
                         QStringLiteral("MG|1"), QStringLiteral("Total|3")}));

  // the chart of the whole grid: one bar per state and the total
  cubo->PageCtrl->setCurrentWidget(cubo->PageChart);
  QCoreApplication::processEvents();
  QList<double> barras;
  for (QAbstractSeries* s : cubo->Chart->chart()->series())
    if (auto* b = qobject_cast<QBarSeries*>(s))
      for (QBarSet* c : b->barSets())
        for (int i = 0; i < c->count(); ++i)
          barras << c->at(i);
  EXPECT_EQ(barras, QList<double>({1, 1, 1, 3}));

  // the window lies inside the frame's area, no smaller than its layout needs
  QMdiSubWindow* sub = cubo->MdiSubWindow();
  ASSERT_NE(sub, nullptr);
  const QRect area = Frame->MdiClient->viewport()->rect();
  EXPECT_TRUE(area.contains(sub->geometry()))
      << sub->geometry().x() << ',' << sub->geometry().y() << ' ' << sub->width() << 'x' << sub->height() << " em "
      << area.width() << 'x' << area.height();
  const QSize min = cubo->minimumSizeHint();
  EXPECT_GE(cubo->width(), min.width());
  EXPECT_GE(cubo->height(), min.height());
  cubo->Close();
  lista->Close();
  QCoreApplication::processEvents();
}

}  // namespace

QX_INSTANTIATE_DB_TEST(CubeWindow);
