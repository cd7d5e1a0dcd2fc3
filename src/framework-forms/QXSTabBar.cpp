#include "QXSTabBar.h"
#include "EstilosVigiados.h"
#include <QtCore/QHash>
#include <QtCore/QEvent>
#include <QtCore/QList>
#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyle>

namespace {

// What a tab's size is measured by: its text and icon, the bar's font, style (with the styles
// a proxy style passes to), icon size, shape, mode and resolution.
struct TChaveTamanho {
  QString Texto;
  qint64 Icone = 0;
  QFont Fonte;
  QList<const QStyle*> Estilos;
  QSize Icones;
  int Forma = 0;
  bool Documento = false;
  int DpiX = 0;
  int DpiY = 0;
  bool operator==(const TChaveTamanho&) const = default;
};

size_t qHash(const TChaveTamanho& C, size_t Seed = 0)
{
  size_t h = qHashMulti(Seed, C.Texto, C.Icone, C.Fonte, C.Icones.width(), C.Icones.height(), C.Forma, C.Documento,
                        C.DpiX, C.DpiY);
  for (const QStyle* s : C.Estilos)
    h = qHashMulti(h, quintptr(s));
  return h;
}

// more texts than the program's bars show: the kept sizes start again
constexpr qsizetype kMaxTamanhos = 512;

// kept for the program's life: styles may end after the program's other objects
QHash<TChaveTamanho, QSize>& Tamanhos()
{
  static auto* t = new QHash<TChaveTamanho, QSize>;
  return *t;
}

// The style and those it passes to; a style ended drops the sizes.
QList<const QStyle*> Estilos(const QStyle* Estilo)
{
  static auto* vigiados = new QList<const QStyle*>;
  return CadeiaDeEstilos(Estilo, *vigiados, [] { Tamanhos().clear(); });
}

}  // namespace

TQXSTabBar::TQXSTabBar(QWidget* Parent) : QTabBar(Parent) {}

void TQXSTabBar::SeguraMedidas(bool Segura)
{
  if (FSegura == Segura)
    return;
  FSegura = Segura;
  if (Segura)
    return;
  // as a change of font does: the tabs are laid out again, measured
  QEvent e(QEvent::FontChange);
  changeEvent(&e);
}

QSize TQXSTabBar::minimumTabSizeHint(int Index) const
{
  return FSegura ? QSize(0, 0) : QTabBar::minimumTabSizeHint(Index);
}

QSize TQXSTabBar::tabSizeHint(int Index) const
{
  if (FSegura)
    return QSize(0, 0);
  const QStyle* estilo = style();
  if (Index < 0 || Index >= count() || tabButton(Index, LeftSide) || tabButton(Index, RightSide) ||
      estilo->inherits("QStyleSheetStyle")) {
    ++FMedidos;
    return QTabBar::tabSizeHint(Index);
  }
  TChaveTamanho chave{tabText(Index), tabIcon(Index).cacheKey(),
                      font(),         Estilos(estilo),
                      iconSize(),     int(shape()),
                      documentMode(), logicalDpiX(),
                      logicalDpiY()};
  QHash<TChaveTamanho, QSize>& tamanhos = Tamanhos();
  if (const auto t = tamanhos.constFind(chave); t != tamanhos.cend())
    return *t;
  if (tamanhos.size() >= kMaxTamanhos)
    tamanhos.clear();
  ++FMedidos;
  const QSize medido = QTabBar::tabSizeHint(Index);
  tamanhos.insert(std::move(chave), medido);
  return medido;
}

TQXSPageControl::TQXSPageControl(QWidget* Parent) : QTabWidget(Parent)
{
  // as the page control's own bar is made
  auto* barra = new TQXSTabBar(this);
  barra->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
  barra->setDrawBase(false);
  setTabBar(barra);
}
