#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSDBComboBox;
class TdmLoc;

// "Locais de Estoque": one location of a branch, its code under the location mask, and
// its address.
class TfdLocal : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdLocal(QWidget* Owner = nullptr);
  ~TfdLocal() override;

  TdmLoc* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsEndereco = nullptr;
  TQXSDBEdit* cCODFILIAL = nullptr;
  TQXSDBEdit* cNOMEFILIAL = nullptr;
  TQXSDBEditMask* cCODLOC = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBComboBox* cNIVELESTOQUE = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoStateChange() override;
};

extern TfdLocal* fdLocal;
