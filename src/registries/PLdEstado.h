#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBLookupComboBox;

// "Estado": one state; its code is typed only while it is new.
class TfdEstado : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdEstado(QWidget* Owner = nullptr);
  ~TfdEstado() override;
  TQXSDBEdit* cCODETD = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBLookupComboBox* cIDPAIS = nullptr;
  TQXSDBLookupComboBox* cNACIONAL = nullptr;

  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAberto = false;
};

extern TfdEstado* fdEstado;
