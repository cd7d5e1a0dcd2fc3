#pragma once
#include "QXSADO.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QStringList>

class TDataSet;
class TDCube;

// The options of one open cube, read from its QCUBO row.
class TCubeConfig {
public:
  explicit TCubeConfig(TDataSet* DataSet);

  int IdCubo = 0;
  int IdTipoCubo = 0;
  QString Nome;
  QDateTime DataAtualizacao;  // null when the stored cube has no data
  int DiasAtualizacao = 0;
  QString OpcaoSalvar;
  QString StoredProc;
  int TempoAtualizacao = 0;
  bool SalvarVisaoUsr = false;
};

// Kinds of GetParamNames.
constexpr int cpTodos = 0;
constexpr int cpVariaveis = 1;
constexpr int cpParametros = 2;

// Reading of parameter texts: lines of a name, "=" and a value (CR LF or CR alone).
QList<QPair<QString, QString>> CubeParamLines(const QString& Text);
// The value of the line named Name (letter case ignored); empty when there is none.
QString CubeParamValue(const QString& Text, const QString& Name);

// The cube database service: blobs, identifiers, copies, parameters and variables, the
// data load into the pivot cube and the users' layouts. It works on a connection of its
// own, made from the context text.
class TSrvCubeDB : public TPlenorbServices {
public:
  explicit TSrvCubeDB(const QString& ContextText);
  ~TSrvCubeDB() override;
  QString ClassName() const override { return QStringLiteral("TSrvCubeDB"); }

  void SaveCubeBlobToFile(int IdCubo, const QString& FileName);
  void SaveCube(int IdCubo, const QString& FileName, const QDateTime& DataDate, int LoadSeconds,
                const QString& ParamText);
  int NewCubeId();
  // False (nothing changed, NewId untouched) when the copy fails.
  bool CopyCube(int SourceId, const QString& NewName, int& NewId);
  QString GetVariableValue(int IdCubo, const QString& Name);
  static void GetParamNames(const QString& SQL, QStringList& List, int Kind);
  QString GetVariables(int IdCubo, const QString& SQL, bool WithValues, bool OnlyCustom);
  bool HasUpdateDate(int IdCubo);
  QString GetParamValues(int IdCubo, const QString& SQL);
  void SaveParams(int IdCubo, const QString& ParamText);
  void DeleteParams(int IdCubo);
  // The SQL with each parameter replaced by its value as a literal of its type.
  QString ReplaceParams(const QString& SQL, const QString& ParamText);
  // The same for a database kind; BuiltIn gives the values of variables (upper case, with
  // "$") that the text cannot change.
  static QString ReplaceParams(const QString& SQL, const QString& ParamText, TServerKind Kind,
                               const QHash<QString, QString>& BuiltIn = {});
  void ExecStoredProc(const QString& ProcName, const QString& ProcParamText);
  void LoadData(TDCube* Cube, const QString& ProcName, int& LoadSeconds, const QString& ParamText,
                const QString& ProcParamText);
  QString GetCubeSQL(int IdCubo);
  static bool HasVariables(const QString& SQL);
  void DeleteUserVars(int IdCubo);
  void SyncUserVars(int IdCubo, const QString& VariableText);
  QString GetStoredVariables(int IdCubo);
  bool VariablesChanged(int IdCubo, const QString& SQL);
  static QString GetLayout(TDCube* Cube, bool WithHiddenItems);
  static void ApplyLayout(TDCube* Cube, const QString& Layout, bool WithHiddenItems);
  void LoadUserView(int IdCubo, TDCube* Cube);
  void SaveUserView(int IdCubo, TDCube* Cube);
  void DeleteUserViews(int IdCubo);

private:
  QString CodUsuario() const;
};
