#pragma once
#include "ui/Forms.h"

class TDataSet;
class TDataSetProvider;
class TQXSADOQuery;
class TQXSClientDataSet;

// The cube list data module: the cubes of a company (by type, or by system outside
// system "G") and one cube with its saved file, read and written through the cube
// providers over the framework's service connection.
class TdmCube : public TDataModule {
public:
  explicit TdmCube(QObject* Owner = nullptr);
  ~TdmCube() override;

  TQXSClientDataSet* Cubos;
  TQXSClientDataSet* CuboPorId;
  TQXSADOQuery* TiposCubo;
  TQXSADOQuery* Sistemas;

  // The providers of the cube server.
  TDataSetProvider* provCubosPorTipo;
  TDataSetProvider* provTodosCubos;
  TDataSetProvider* provCuboPorId;

private:
  void CubosCalcFields(TDataSet* DataSet);
  void CuboBeforePost(TDataSet* DataSet);
  TQXSADOQuery* FPorTipo;
  TQXSADOQuery* FTodos;
  TQXSADOQuery* FPorId;
};
