/*
 * Declares the edit form of a product lot status; it keeps no state of its own beyond its
 * controls, as the data comes from a module shared through a global pointer.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBCheckBox;
class TQXSDBEdit;
class TdmStatusLote;

// "Status do Lote do Produto": one row of the registry.
class TfdStatusloteprd : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdStatusloteprd(QWidget* Owner = nullptr);
  ~TfdStatusloteprd() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cIDSTATUS = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBCheckBox* cBLOQUEADO = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdStatusloteprd* fdStatusloteprd;
