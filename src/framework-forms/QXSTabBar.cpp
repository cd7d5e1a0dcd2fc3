#include "QXSTabBar.h"
#include <QtCore/QEvent>
#include <QtGui/QIcon>
#include <QtWidgets/QStyle>

namespace {

// more texts than any bar shows: the kept sizes start again
constexpr qsizetype kMaxTamanhos = 256;

}  // namespace

TQXSTabBar::TQXSTabBar(QWidget* Parent) : QTabBar(Parent) {}

TQXSTabBar::TEstado TQXSTabBar::Estado() const { return {font(), style(), iconSize(), shape(), documentMode()}; }

bool TQXSTabBar::event(QEvent* Event)
{
  // another resolution comes with another screen or window
  switch (Event->type()) {
  case QEvent::FontChange:
  case QEvent::StyleChange:
  case QEvent::ScreenChangeInternal:
  case QEvent::ParentChange: FTamanhos.clear(); break;
  default: break;
  }
  return QTabBar::event(Event);
}

QSize TQXSTabBar::tabSizeHint(int Index) const
{
  if (Index < 0 || Index >= count() || tabButton(Index, LeftSide) || tabButton(Index, RightSide) ||
      style()->inherits("QStyleSheetStyle")) {
    ++FMedidos;
    return QTabBar::tabSizeHint(Index);
  }
  if (TEstado e = Estado(); !(e == FEstado)) {
    FTamanhos.clear();
    FEstado = std::move(e);
  }
  const QPair<QString, qint64> chave(tabText(Index), tabIcon(Index).cacheKey());
  if (const auto t = FTamanhos.constFind(chave); t != FTamanhos.cend())
    return *t;
  if (FTamanhos.size() >= kMaxTamanhos)
    FTamanhos.clear();
  ++FMedidos;
  return FTamanhos[chave] = QTabBar::tabSizeHint(Index);
}

TQXSPageControl::TQXSPageControl(QWidget* Parent) : QTabWidget(Parent)
{
  // as the page control's own bar is made
  auto* barra = new TQXSTabBar(this);
  barra->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
  barra->setDrawBase(false);
  setTabBar(barra);
}
