/*
 * Builds a form with an empty strip on top, eleven read-only grids in the middle and the defect
 * legend at the bottom. The constructor does all the work and leaves the cells empty; Grades keeps
 * the grids in creation order, so index 0 is StringGrid1.
 */
#include "RomaneioCavalete.h"
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtGui/QPalette>

Tromanio2* romanio2 = nullptr;

Tromanio2::Tromanio2(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("romanio2"));
  SetCaption(QStringLiteral("Romaneio de Exportação"));
  Position = poScreenCenter;
  auto* raiz = new QVBoxLayout(this);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setMinimumHeight(32);
  raiz->addWidget(Panel1);
  auto* grades = new QGridLayout;
  raiz->addLayout(grades, 1);
  for (int i = 0; i < 11; ++i) {
    auto* g = new QTableWidget(6, 9, this);
    g->setObjectName(QStringLiteral("StringGrid%1").arg(i + 1));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    // A style's own minimum width could exceed 24 pixels and widen the columns, so the minimum is
    // dropped first.
    g->horizontalHeader()->setMinimumSectionSize(0);
    g->horizontalHeader()->setDefaultSectionSize(24);
    g->setFrameShape(QFrame::NoFrame);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Four grids to a row: index 5 lands in row 1, column 1, and the last, index 10, in row 2,
    // column 2.
    grades->addWidget(g, i / 4, i % 4);
    Grades << g;
  }
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  // A child widget does not paint its palette's Window colour unless this is on.
  Panel2->setAutoFillBackground(true);
  QPalette p = Panel2->palette();
  p.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));  // cream
  Panel2->setPalette(p);
  auto* legenda = new QHBoxLayout(Panel2);
  for (const char* t :
       {"LEGENDA:", "1 - Fissura", "2 - Trinca", "3 - Faixa", "4 - Pé-de-Galinha", "5 - Barbante", "Mula (a)"})
    legenda->addWidget(new QLabel(QString::fromUtf8(t), Panel2));
  legenda->addStretch();
  raiz->addWidget(Panel2);
  resize(1000, 640);
}

Tromanio2::~Tromanio2()
{
  if (romanio2 == this)
    romanio2 = nullptr;
}
