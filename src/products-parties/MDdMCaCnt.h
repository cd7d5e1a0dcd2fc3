/*
 * Declares the motive form and its global pointer, which the destructor clears when it still
 * points at the form being destroyed.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;

// "Motivo para Cancelamento de Contratos": one motive.
class TfdMCanCnt : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdMCanCnt(QWidget* Owner = nullptr);
  ~TfdMCanCnt() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODMCACNT = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdMCanCnt* fdMCanCnt;
