#pragma once
#include <QtWidgets/QGroupBox>

class QLabel;
class TDataSet;
class TDataSource;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSDataSource;

// The selection rules of the current nature: the state/region/municipality rule, the
// customer rule and the product rule, each with the one target control its value calls
// for, and whether the customer must be a contributor.
class TfdNatRegraSel : public QGroupBox {
  Q_OBJECT
public:
  explicit TfdNatRegraSel(TDataSource* Natureza, QWidget* Parent = nullptr);
  ~TfdNatRegraSel() override;

  TQXSDBRadioGroup* rgFLAGEST = nullptr;
  TQXSDBRadioGroup* rgFLAGCF = nullptr;
  TQXSDBRadioGroup* rgFLAGPRD = nullptr;
  TQXSDBLookupComboBox* cCODETD = nullptr;
  TQXSDBLookupComboBox* cIDREGIAO = nullptr;
  TQXSDBLookupComboBox* cIDGRUPO = nullptr;
  TQXSDBEdit* cCODCFO = nullptr;
  TQXSDBEdit* cCODTCFO = nullptr;
  TQXSDBLookupComboBox* cCODFILIALCFO = nullptr;
  TQXSDBEdit* cIDPRD = nullptr;
  TQXSDBLookupComboBox* cTIPOPRD = nullptr;
  TQXSDBRadioGroup* rgCONTRIBUINTE = nullptr;

  void ConfiguraPesquisas();
  void AjustaEstadoRegiao();
  void AjustaCliFor();
  void AjustaProduto();
  void ConfiguraTipoProduto();
  void PosicionaEstadoRegiao();
  void PosicionaCliFor();
  void PosicionaProduto();
  // A change of one of the rule flags.
  void CampoAlterado(const QString& Campo);

private:
  TDataSet* Natureza() const;
  bool Editando() const;
  TQXSDataSource* FRegioes = nullptr;
  TQXSDataSource* FEstados = nullptr;
  TQXSDataSource* FGrupos = nullptr;
  TQXSDataSource* FFiliais = nullptr;
  TQXSDataSource* FClasses = nullptr;
  TQXSDataSource* FListaEst = nullptr;
  TDataSource* FNatureza = nullptr;
};
