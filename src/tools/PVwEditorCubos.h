#pragma once
#include "PVwGeradorCubos.h"
#include <memory>

class TdmCube;

// "Assistente de Edição de Cubos de Decisão": the creation wizard over a stored cube.
// The rebuilt cube is stored back under a new identifier, without data.
class TfwEditorCubos : public TfwGeradorCubos {
  Q_OBJECT
public:
  explicit TfwEditorCubos(QWidget* Owner = nullptr);
  ~TfwEditorCubos() override;

  // Loads the cube and shows the editor; true when it ended with its finish button.
  bool EditCube(int IdCubo);
  // Loads the cube into the pages (EditCube before showing).
  void LoadCube(int IdCubo);
  void CheckSQLChanges();
  void LoadFieldsFromCube();
  void SaveToDatabase(const QString& FileName) override;

  std::unique_ptr<TdmCube> CubeModule;
  std::unique_ptr<TDCube> StoredCube;
  int IdCubo = 0;
  int NewIdCubo = 0;
  bool VariablesChanged = false;
  QString NewVariables;

protected:
  void PageEntered() override;
  void ValidatePage() override;
};
