#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;
class TUpdateSQL;
class TClientDataSet;

// The item grids of the company (TGRD) with their items (TITMGRD), each item with the codes
// of its two coordinates. Grid and items are kept as cached changes and written together;
// a grid is deleted with its items in one transaction, unless a product uses it.
class TfdmGrd : public TDataModule {
  Q_OBJECT
public:
  explicit TfdmGrd(QObject* Owner = nullptr);
  ~TfdmGrd() override;

  TQXSQuery* qGrd = nullptr;
  TQXSQuery* qItmGrd = nullptr;
  TUpdateSQL* usGrd = nullptr;
  TUpdateSQL* usItmGrd = nullptr;
  TClientDataSet* cdsAtivo = nullptr;

  void AbreGrades();
  void ReabreItens();
  bool TemAlteracoes();
  bool GravaAlteracoes();
  bool DesfazAlteracoes();
  // Copies the current grid (or every grid) with its items to company ToColigada.
  void CopiaParaColigada(int ToColigada, bool CopyAll, bool Overwrite);

private:
  void GradeAntesDeGravar(TDataSet* D);
  void GradeAntesDeExcluir(TDataSet* D);
  void GradeExcluida();
  void ItemAntesDeIncluir();
  void ItemNovo(TDataSet* D);
  void CopiaGrade(int ToColigada, bool Overwrite);
  int FProximoItem = 1;
  bool FItensSoParaExcluir = false;
};

extern TfdmGrd* fdmGrd;
