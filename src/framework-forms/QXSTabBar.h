#pragma once
#include <QtCore/QHash>
#include <QtCore/QPair>
#include <QtGui/QFont>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

// A tab bar that keeps the size of each tab's text and icon while its font, style, icon size,
// shape, mode and screen stay the same. The bar lays itself out at every tab added and
// every tab shown or hidden, measuring each tab again; kept sizes spare those measures. A tab
// with buttons, or a bar under a style sheet, is measured each time.
class TQXSTabBar : public QTabBar {
public:
  explicit TQXSTabBar(QWidget* Parent = nullptr);
  // Sizes measured by the base bar so far.
  int TamanhosMedidos() const { return FMedidos; }

protected:
  QSize tabSizeHint(int Index) const override;
  bool event(QEvent* Event) override;

private:
  struct TEstado {
    QFont Fonte;
    const QStyle* Estilo = nullptr;
    QSize Icones;
    Shape Forma = RoundedNorth;
    bool Documento = false;
    bool operator==(const TEstado&) const = default;
  };
  TEstado Estado() const;

  mutable TEstado FEstado;
  mutable QHash<QPair<QString, qint64>, QSize> FTamanhos;
  mutable int FMedidos = 0;
};

// A page control whose tabs are a TQXSTabBar.
class TQXSPageControl : public QTabWidget {
public:
  explicit TQXSPageControl(QWidget* Parent = nullptr);
};
