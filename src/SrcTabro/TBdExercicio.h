/*
 * Declares the fiscal-year form, whose editors are created in the constructor and owned by its tab
 * page.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBEditDate;

// "Exercício": the dates, description and nature-code mask of one fiscal year.
class TfdExercicio : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdExercicio(QWidget* Owner = nullptr);
  ~TfdExercicio() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEditDate* cDATAINICIAL = nullptr;
  TQXSDBEditDate* cDATAFINAL = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cMASCARATABELANAT = nullptr;

  void Commit() override;

protected:
  void FormShow() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Null until assigned, and null again once the form it points to is destroyed.
extern TfdExercicio* fdExercicio;
