/*
 * Declares the form that edits one manufacturer, with its pages and main bound fields public so
 * that other code can reach them.
 */
#pragma once
#include "QXSEdit.h"

class QGroupBox;
class QLabel;
class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSLookupSearchKey;
class TdmFab;

// "Fabricantes": one manufacturer with its identification, address and parameters.
class TfdFabric : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdFabric(QWidget* Owner = nullptr);
  ~TfdFabric() override;

  // Null until FormCreate acquires it and again after FormDestroy; that one acquisition is matched
  // by one release.
  TdmFab* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsEndereco = nullptr;
  QWidget* tsParametros = nullptr;
  TQXSDBEditMask* cCODFAB = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cCGC = nullptr;
  // Taken from the layout row of cINSCRESTADUAL, not created separately.
  QLabel* lblINSCRESTADUAL = nullptr;
  TQXSDBEdit* cINSCRESTADUAL = nullptr;
  TQXSDBEdit* cRUA = nullptr;
  TQXSDBEdit* cCIDADE = nullptr;
  TQXSLookupSearchKey* cCODETD = nullptr;
  TQXSDBEdit* cDESCONTOPADRAO = nullptr;
  TQXSDBEdit* cCOMISSAOPERCENT = nullptr;
  TQXSDBEdit* cOBSERVACAO = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
  // The data module of this layer, one user more.
  virtual TdmFab* AdquireModulo();
};

extern TfdFabric* fdFabric;
