#pragma once
#include "QXSEdit.h"

class QWidget;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;
class TfdmGrd;

// "Grade Numerada": an item grid with its items, saved together; copied to other
// companies with the framework's copy button.
class TfdGrd : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdGrd(QWidget* Owner = nullptr);
  ~TfdGrd() override;

  TfdmGrd* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODGRD = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDataSource* dsItmGrd = nullptr;
  TQXSDBGrid* gridItens = nullptr;

  bool IsModified() override;
  void Commit() override;
  void Rollback() override;
  // The caption and the coordinate titles after the module's name for grids.
  void AtualizaTitulos();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;
};

extern TfdGrd* fdGrd;
