#pragma once
#include "QXSForm.h"
#include "QXSView.h"
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;
class TdmCube;
class TfdCube;
class TQXSQuery;

// The queries of the per-user variable dialogs.
class TdmData : public TDataModule {
public:
  explicit TdmData(QObject* Owner = nullptr);
  ~TdmData() override;

  TQXSQuery* VariaveisCubo;
  TQXSQuery* Usuarios;
  // Rows are added only by "Incluir Associação", never through the grid.
  bool InsertGuard = true;
};

// "Cubos de Decisão": the stored cubes of one type (-1: every type).
class TfvCube : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCube(QWidget* Owner = nullptr);
  ~TfvCube() override;

  TdmCube* CubeModule = nullptr;
  int CubeType = -1;
  QString OpenFilter = QStringLiteral("Cubos|*.cub");

  QToolButton* btnOpenCube;
  QToolButton* btnEditCube;
  QToolButton* btnImport;
  QToolButton* btnCopyCube;
  QToolButton* btnAssocVar;

  // The open-files dialog (filter) → the chosen files; tests replace it.
  static std::function<QStringList(QWidget* Parent, const QString& Filter)> OpenFilesDialog;
  // Runs the creation wizard and the editor wizard (cube id → changed?); empty: none built.
  static std::function<void(QWidget* Parent)> RunCreationWizard;
  static std::function<bool(QWidget* Parent, int IdCubo)> RunEditorWizard;

  static TfvCube* FindList(int CubeType);
  static TfdCube* FindOpenCube(int IdCubo);
  int CurrentCubeId() const;
  QString CurrentCubeName() const;
  // Red data date: now later than the data date plus the days allowed (no date: late).
  static bool IsOverdue(const QDateTime& DataDate, int Days, const QDateTime& Now);

  void DoDataChange(TField* Field) override;
  void DoStateChange() override;
  // Novo: the creation wizard.
  void btnNovoCuboClick();
  // "Abrir Cubo": the selected cube; without one, the creation wizard.
  void btnOpenCubeClick();
  void btnEditCubeClick();
  void btnEditarCuboClick();
  void btnExcluirCuboClick();
  void btnImportClick();
  void ImportFiles(const QStringList& Files);
  void btnCopyCubeClick();
  void btnAssocVarClick();
  void GridDblClickCube();
  void MoveToCube(int IdCubo);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  void OpenCubes();
  int ImportOne(const QString& FileName);
};

// "Associação de Variáveis - %s": values of the cube's own variables per user.
class TfdAssocVariavel : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdAssocVariavel(QWidget* Owner = nullptr);
  ~TfdAssocVariavel() override;

  int IdCubo = 0;
  QStringList Variaveis;
  TdmData* Data = nullptr;

  QTableWidget* GridUsuarios;
  QTableWidget* GridVariaveis;
  QLabel* lVariaveis;
  QPushButton* btnIncluir;
  QPushButton* btnExcluir;
  QPushButton* btnFechar;

  void LoadUsers();
  void UserChanged();
  QString CurrentUser() const;
  void btnIncluirClick();
  void btnExcluirClick();

private:
  void FillVariables();
  void ValueEdited(int Row);
  bool FFilling = false;
};

// "Selecionar usuário": a user without values for the cube.
class TfdSelecaoUsuario : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdSelecaoUsuario(QWidget* Owner = nullptr);
  ~TfdSelecaoUsuario() override;

  QListWidget* cLkpUsuario;
  QPushButton* btnOK;
  QPushButton* btnCancelar;
  void Fill(TQXSQuery* Usuarios);
};

void ShowCubeList(int CubeType, int Tag, const QString& Prefix, const QString& Caption);
void ExecuteAssocVariavel(int IdCubo, const QString& Nome);
bool ExecuteSelecaoUsuario(int IdCubo, QString& CodUsuario, QString& Nome);
// Switches on the menu command of the cube list.
void RegistraCubos();
