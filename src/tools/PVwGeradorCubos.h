#pragma once
#include "QXSParam.h"
#include <QtCore/QList>
#include <QtCore/QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TDCube;

// One column of the sentence with its formatting in the cube.
struct TCubeWizardField {
  QString FieldName;
  QString Caption;
  int Mask = 0;  // 0 "#,##0", 1 "#,##0.00%", 2 "#,##0.00" and more decimals
  int DataType = 0;
  int Totalize = 1;  // 0 none, 1 total, 2 average, 3 count
  int Aggregate = 0;  // 0 total, 2 average
  bool Percent = false;
  QString RankOn;
  bool RankAsc = false;
  int NumCasasDec = 0;  // 0: not given
};

// "Assistente de Criação de Cubos de Decisão": an SQL sentence, its columns placed in
// the areas of the pivot grid and formatted, and the cube stored in the database or in
// a cube file.
class TfwGeradorCubos : public TfQXSWizard {
  Q_OBJECT
public:
  explicit TfwGeradorCubos(QWidget* Owner = nullptr);
  ~TfwGeradorCubos() override;

  // The open dialog (filter) → file; the save dialog (filter) → file; tests replace them.
  static std::function<QString(QWidget* Parent, const QString& Filter, bool Save)> FileDialog;

  QWidget* Step2;
  QWidget* Step3;
  QWidget* Step4;

  QPlainTextEdit* mSQL;
  QToolButton* btnLoadSQL;
  QToolButton* btnMaximized;
  QToolButton* btnVarColigada;
  QToolButton* btnVarUsuario;

  QListWidget* ListFields;
  QListWidget* ListPageFields;
  QListWidget* ListRowFields;
  QListWidget* ListColFields;
  QListWidget* ListDataFields;

  QListWidget* dbgFields2;
  QLineEdit* cFIELDNAME;
  QLineEdit* cCAPTION;
  QComboBox* cLocation;
  QComboBox* cTOTALIZE;
  QComboBox* cAGGREGATE;
  QComboBox* cRANKBYLOOKUP;
  QCheckBox* cRANKASC;
  QCheckBox* cPERCENT;
  QComboBox* cbMASK;
  QSpinBox* edtCasasDec;
  QLabel* lCasasDec;

  QButtonGroup* rgSave;
  QLabel* lCubeName;
  QLineEdit* edCubeName;
  QPushButton* btnFileName;
  QButtonGroup* rgCubeType;
  QComboBox* cbCubeType;

  QList<TCubeWizardField> Fields;
  QStringList DataFields;
  bool Enlarged = false;

  void ValidateSQL();
  void ValidateDimensions();
  void GenerateCube();
  // Stores the cube file as a new cube; the editor stores it over its cube.
  virtual void SaveToDatabase(const QString& FileName);
  // Drops the selected items of Source on Target.
  void DropFields(QListWidget* Source, QListWidget* Target);
  void MoveSelected(int Area, bool Up);
  // 1 query area, 2 rows, 3 columns, 4 data.
  int FieldArea(const QString& Name) const;
  TCubeWizardField* FindWizardField(const QString& Name);
  void SelectField(int Row);
  int CubeTypeId() const;
  bool SaveToFile() const;
  void rgSaveClick();
  void btnVarClick(const QString& Text);
  void btnLoadSQLClick();
  void btnFileNameClick();
  // The user-defined cube types (above 6) into cbCubeType.
  void LoadCubeTypes();
  // The field shown on the formatting page.
  int CurrentField = -1;

protected:
  void PageEntered() override;
  void ValidatePage() override;
  void UpdateState() override;
  void AddCubeFields(TDCube* Cube, QListWidget* List, int Orientation);
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  QString FWelcome;

private:
  void FieldChanged();
  void ShowDecimals();
  bool FLoadingField = false;
};

// Runs the creation wizard modally.
void ExecuteGeradorCubos(QWidget* Owner);
