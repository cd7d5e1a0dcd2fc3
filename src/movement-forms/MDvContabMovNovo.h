#pragma once
#include "QXSParam.h"
#include "db/TDataSet.h"

class QGroupBox;
class QLabel;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBText;
class TQXSLookupSearchKey;
class TdmMovimento;

// "Contabilização do Movimento": the active debit and credit postings of the movement under
// edit with their totals and difference, its event and accounting date and, in Portugal,
// its journal. Read-only; OK keeps the header's accounting export status in step.
class TfvContabMovNovo : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfvContabMovNovo(QWidget* Owner = nullptr);
  ~TfvContabMovNovo() override;

  QWidget* tsLancamentos = nullptr;
  QGroupBox* gbDebitos = nullptr;
  TQXSDBGrid* grdDebitos = nullptr;
  QGroupBox* gbCreditos = nullptr;
  TQXSDBGrid* grdCreditos = nullptr;
  QWidget* pnlRodape = nullptr;
  TQXSLookupSearchKey* cNUMEVENTO = nullptr;
  TQXSLookupSearchKey* cNOMEEVENTO = nullptr;
  QLabel* lDiario = nullptr;
  TQXSDBText* cCODDIARIO = nullptr;
  TQXSLookupSearchKey* cDIARIO = nullptr;
  TQXSDBEdit* cDATACONTABILIZACAO = nullptr;
  QLabel* lDebitos = nullptr;
  QLabel* lCreditos = nullptr;
  QLabel* lDiferenca = nullptr;

  void CalculaTotais(TDataSet* Origem = nullptr);
  void btnOKClick() override;
  int ShowModal() override;

protected:
  void FormCreate() override;

private:
  TdmMovimento* Modulo() const;
  void Ativa();
  void Desativa();
  TQXSDataSource* dsMov = nullptr;
  TQXSDataSource* dsDebitos = nullptr;
  TQXSDataSource* dsCreditos = nullptr;
  TDataSetNotifyEvent FDebPost, FDebDelete, FCredPost, FCredDelete;
  bool FAtivo = false;
  bool FPermiteTotais = false;
};

// The accounting view of the movement under edit, modal; its modal result.
int MostraContabilizacaoMovimento();
