#pragma once
#include "PVdCubeAlone.h"
#include "QXSEdit.h"
#include <QtCore/QDateTime>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBMemo;
class TCubeConfig;
class TDataSet;
class TSrvCubeDB;

// A cube stored in the database: loads it, reloads its data when asked or when it is
// old, applies the user's view, colours the grid by type, enables the commands by the
// rights on the type and offers to store the cube back on closing.
class TfdCube : public TfdCubeAlone {
  Q_OBJECT
public:
  explicit TfdCube(QWidget* Owner = nullptr);
  ~TfdCube() override;

  // The open window of the cube, or none.
  static TfdCube* FindWindow(int IdCubo);
  // Yes/No questions about refreshing old data; tests replace the clock.
  static std::function<QDateTime()> ServerNow;

  QToolButton* btnRefreshCube;
  bool Modified = false;
  bool Refreshed = false;
  bool ViewLoaded = false;
  QString TempFile;
  QString ParamValues;
  QString VariableValues;
  std::unique_ptr<TSrvCubeDB> Srv;
  std::unique_ptr<TCubeConfig> Config;
  int IdCubo() const;

  void LoadCube(int IdCubo);
  void ShowCubeInfo();
  void UpdateCommands();
  void RefreshCube() override;
  void StoreCube();
  void btnRefreshCubeClick();
  // The first activation: the user's view.
  void FirstActivation();
  bool CloseQuery() override;
  void btnConfigPrintClick() override;
  bool btnSortClick() override;

protected:
  void showEvent(QShowEvent* Event) override;
};

void ShowCube(int IdCubo);
bool CubeNeedsRefresh(int DiasAtualizacao, const QDateTime& DataAtualizacao);
bool ConfirmRefreshByAge(double Elapsed);
bool HasOrdinaryParams(const QString& SQL);
// The cube's name without the characters a file name cannot hold.
QString CubeExportFileName(const QString& CubeName);
// The values of a stored procedure's parameters, lines name "=" value.
QString ExecuteProcParams(const QString& ProcName);
// The colours of the grid's fields and totals by cube type.
void CubeTypeColors(int IdTipoCubo, QColor& Fields, QColor& Totals);

// "Cubo": the record of a cube in the list (name, companies, system, password, procedure,
// storing options and notes), edited in the list's own dataset.
class TfdCubeData : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCubeData(QWidget* Owner = nullptr);
  ~TfdCubeData() override;

  // The new-password dialog (new password and confirmation); set by the program's start.
  static std::function<bool(QString& NewPassword)> NewPasswordDialog;

  TQXSDBEdit* cNOME = nullptr;
  TQXSDBCheckBox* cCODCOLIGADA = nullptr;
  TQXSDBEdit* cLOOKTIPO = nullptr;
  TQXSDBLookupComboBox* cLOOKSISTEMA = nullptr;
  TQXSDBEdit* cSENHA = nullptr;
  QPushButton* btnTrocaSenha = nullptr;
  QPushButton* btnLimpaSenha = nullptr;
  TQXSDBEdit* cSTOREDPROC = nullptr;
  TQXSDBCheckBox* cOPCAOSALVAR = nullptr;
  TQXSDBCheckBox* cSALVARVISAOUSR = nullptr;
  QLabel* lDIASATUALIZACAO = nullptr;
  TQXSDBEdit* cDIASATUALIZACAOCUBO = nullptr;
  TQXSDBMemo* cOBSERVACOES = nullptr;

  void btnTrocaSenhaClick();
  void btnLimpaSenhaClick();
  void cOPCAOSALVARClick();
  void cSALVARVISAOUSRClick(bool Checked);
  void Commit() override;

protected:
  void FormCreate() override;
  void FormShow() override;

private:
  void EditRecord();
};

// Edits the current row of the list's cubes and sends it to the server.
void ExecuteCubeData(TDataSet* Cubos, TDataSet* Sistemas);
