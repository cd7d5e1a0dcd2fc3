#pragma once
#include "QXSEdit.h"

class QLabel;
class QPushButton;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;

// "Banco": one bank, and on its "Agências" page the bank's agencies.
class TfdBancos : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdBancos(QWidget* Owner = nullptr);
  ~TfdBancos() override;
  TQXSDBEdit* cNUMBANCO = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cNOMEREDUZIDO = nullptr;
  TQXSDBEdit* cMASCCONTA = nullptr;
  TQXSDBEdit* cDIGBANCO = nullptr;
  TQXSDBEdit* cNUMEROOFICIAL = nullptr;
  QLabel* lDIGBANCO = nullptr;
  QLabel* lNUMEROOFICIAL = nullptr;
  QWidget* tsAgencias = nullptr;
  TQXSDBGrid* GridAgencias = nullptr;
  TQXSDataSource* dsAgencias = nullptr;
  QPushButton* btnNovaAgencia = nullptr;
  QPushButton* btnEditarAgencia = nullptr;
  QPushButton* btnExcluirAgencia = nullptr;

  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  void AbreAgencia(bool Nova);
  bool FAberto = false;
};

extern TfdBancos* fdBancos;
