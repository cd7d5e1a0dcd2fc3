#pragma once
#include <QtWidgets/QGroupBox>
#include <functional>

class QLabel;
class TDataSet;
class TDataSource;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSDataSource;
class TQXSLookupSearchKey;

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
  // The customer, customer-type and product controls are searches over their tables;
  // a table this database lacks leaves a plain edit of the code (its search is null).
  QWidget* cCODCFO = nullptr;
  QWidget* cCODTCFO = nullptr;
  TQXSDBLookupComboBox* cCODFILIALCFO = nullptr;
  QWidget* cIDPRD = nullptr;
  TQXSLookupSearchKey* pqCODCFO = nullptr;
  TQXSLookupSearchKey* pqCODTCFO = nullptr;
  TQXSLookupSearchKey* pqIDPRD = nullptr;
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
  // Runs before any control of the frame takes the focus (the nature's code check).
  std::function<void()> OnEntraControle;

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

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
