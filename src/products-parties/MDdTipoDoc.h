#pragma once
#include "PEdTipoDoc.h"

class TQXSDataSource;

// "Tipo de documento" of the inventory module: the financial form with the tab "Opções "
// (last number in the financial module, sequence format and separator).
class TfdMdTipoDoc : public TfdTipoDoc {
  Q_OBJECT
public:
  explicit TfdMdTipoDoc(QWidget* Owner = nullptr);
  ~TfdMdTipoDoc() override;

  QWidget* tsOpcoes = nullptr;
  TQXSDBEdit* cULTIMONUMEROFAT = nullptr;
  TQXSDBLookupComboBox* cTIPOSEQ = nullptr;
  TQXSDBEdit* cSEPARADORSEQ = nullptr;
  TQXSDataSource* dsSeq = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
  void ChildCtrlChangeCaption() override;

private:
  TDataSetNotifyEvent FAfterPostTdo;
  bool FLigado = false;
};

extern TfdMdTipoDoc* fdMdTipoDoc;
