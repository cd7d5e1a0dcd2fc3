#pragma once
#include "QXSEdit.h"

class QToolButton;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBMemo;

// "Agência": one agency of the current bank; its number is typed only while it is new.
class TfdAgencia : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdAgencia(QWidget* Owner = nullptr);
  ~TfdAgencia() override;
  TQXSDBEdit* cNUMAGENCIA = nullptr;
  TQXSDBEdit* cDIGAG = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cESTADO = nullptr;
  TQXSDBLookupComboBox* cLookupEstado = nullptr;
  TQXSDBLookupComboBox* cTIPOAGENCIA = nullptr;
  TQXSDBMemo* cINFORMACOESADICIONAIS = nullptr;
  QToolButton* btnEstados = nullptr;

  void DoStateChange() override;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void Fecha();
  bool FAberto = false;
};

extern TfdAgencia* fdAgencia;
