#pragma once
#include "QXSView.h"

class QToolButton;
class TdmGradeNumerada;

// "Grades Numeradas por Produto": the numbered grids of the company's base products, with
// the numbered-grid wizard.
class TfvGradeNumerada : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvGradeNumerada(QWidget* Owner = nullptr);
  ~TfvGradeNumerada() override;

  TdmGradeNumerada* Modulo = nullptr;
  QToolButton* btnProdutoBase = nullptr;
  QToolButton* btnAssistente = nullptr;

  // Runs the wizard modally, then reads the list again.
  void btnAssistenteClick();

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvGradeNumerada* fvGradeNumerada;

// The numbered grid list view and edit form and their menu command.
void RegistraGradeNumerada();
