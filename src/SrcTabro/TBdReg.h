#pragma once
#include "QXSEdit.h"

class QPushButton;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;

// "Região": one region with its rates and the grid of its states. A change of the states
// puts the region into edit, so that its post writes them together.
class TfdReg : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdReg(QWidget* Owner = nullptr);
  ~TfdReg() override;

  QWidget* tsRegiao = nullptr;
  TQXSDBEdit* cCODREGIAO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cALIQUOTAS = nullptr;
  TQXSDBEdit* cALIQUOTAE = nullptr;
  TQXSDataSource* dsEtdReg = nullptr;
  TQXSDBGrid* gridEstados = nullptr;
  // the state of the grid's current row, as the user types it
  TQXSDBEdit* cCODETD = nullptr;
  QPushButton* btnIncluirEstados = nullptr;
  QPushButton* btnExcluirEstados = nullptr;

  void btnIncluirEstadosClick();
  void btnExcluirEstadosClick();
  bool IsModified() override;
  void Commit() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;

private:
  void EstadosMudaram();
  // Posts a state row being edited and puts the region into edit when states are pending.
  void PreparaGravacao(bool Posta);
  void LiberaEstados();
  bool FEstadosAtivos = false;
};

extern TfdReg* fdReg;
