#pragma once
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

// A push button that takes its size from the sizes kept for every such button of the program,
// while its text, icon, icon size, font, style (with the styles a proxy style passes to),
// resolution and what makes it a default, flat or menu button stay the same. Each form makes
// buttons of its own with the same captions, and the base button measures its text again for
// each one. A button under a style sheet is measured each time.
class TQXSPushButton : public QPushButton {
public:
  explicit TQXSPushButton(QWidget* Parent = nullptr);
  explicit TQXSPushButton(const QString& Texto, QWidget* Parent = nullptr);
  QSize sizeHint() const override;
  // Sizes measured by the base button, for every button of the program.
  static int TamanhosMedidos();
};

// A tool button that takes its size from the sizes kept for every such button of the program,
// as TQXSPushButton does, while its text, icon, icon size, font, style, resolution, button
// style, arrow, menu and popup mode stay the same.
class TQXSToolButton : public QToolButton {
public:
  explicit TQXSToolButton(QWidget* Parent = nullptr);
  QSize sizeHint() const override;
};
