#pragma once
#include "QXSView.h"

// The operation natures of the current branch and fiscal year of the nature module,
// titled with the company's name of the registry.
class TfvNatureza : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvNatureza(QWidget* Owner = nullptr);
  ~TfvNatureza() override;

  // Deletes the current nature with its lists, opened for it, and reloads the list.
  void ExcluiNatureza();

protected:
  void FormCreate() override;
};
