#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TdmPais;

// "País": one country; its id is given by the system.
class TfdPais : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdPais(QWidget* Owner = nullptr);
  ~TfdPais() override;
  TdmPais* Modulo = nullptr;
  TQXSDBEdit* cIDPAIS = nullptr;
  TQXSDBEdit* cCODPAIS = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdPais* fdPais;
