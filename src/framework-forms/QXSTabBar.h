#pragma once
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

// A tab bar that takes the size of a tab's text and icon from the sizes kept for every bar of
// the program, while the font, style, icon size, shape, mode and resolution it was measured by
// stay the same. The bar lays itself out at every tab added and every tab shown or hidden,
// measuring each tab again, and each form makes bars of its own with the same tabs; kept sizes
// spare those measures. A tab with buttons, or a bar under a style sheet, is measured each time.
class TQXSTabBar : public QTabBar {
public:
  explicit TQXSTabBar(QWidget* Parent = nullptr);
  // Sizes measured by the base bar so far.
  int TamanhosMedidos() const { return FMedidos; }
  // While held the bar measures no tab: the bar lays itself out at each tab added, and a form
  // adding its pages one by one needs only the layout after the last. The first layout after
  // the hold measures every tab.
  void SeguraMedidas(bool Segura);

protected:
  QSize tabSizeHint(int Index) const override;
  QSize minimumTabSizeHint(int Index) const override;

private:
  mutable int FMedidos = 0;
  bool FSegura = false;
};

// A page control whose tabs are a TQXSTabBar.
class TQXSPageControl : public QTabWidget {
public:
  explicit TQXSPageControl(QWidget* Parent = nullptr);
};
