#pragma once
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TDataSet;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TfPEmLookup;
class TfdCliForExt;

// The "Rateios" page of the customer/supplier form: the default allocation of the party's
// entries over cost centres and over departments of the default branch. The cost centres
// and departments are chosen in combos over the financial lookup module's lists.
class TCfoRateios : public QObject {
  Q_OBJECT
public:
  explicit TCfoRateios(TfdCliForExt* Form);
  ~TCfoRateios() override;

  QWidget* tsRateios = nullptr;
  QTabWidget* PageCtrlRateio = nullptr;
  QWidget* tsRatCCu = nullptr;
  QWidget* tsRatDep = nullptr;
  TQXSDataSource* dsRatCCu = nullptr;
  TQXSDataSource* dsRatDep = nullptr;
  TQXSDataSource* dsTotalCCu = nullptr;
  TQXSDataSource* dsTotalDep = nullptr;
  // cost centre by code, by name and by reduced code
  TQXSDBLookupComboBox* cCODCCUSTOLookup = nullptr;
  TQXSDBLookupComboBox* LcmRatCCustoNome = nullptr;
  TQXSDBLookupComboBox* LcmRatCCustoReduz = nullptr;
  QLineEdit* ePercentualCCu = nullptr;
  QLineEdit* eHistoricoCCu = nullptr;  // hidden
  QPushButton* btnIncluirRateioCCu = nullptr;
  QPushButton* btnExcluirRateioCCu = nullptr;
  TQXSDBGrid* GridRateioCCusto = nullptr;
  TQXSDBEdit* eTotalCCu = nullptr;
  TQXSDBEdit* eDiferencaCCu = nullptr;
  // department by code and by name
  TQXSDBLookupComboBox* cCODDEPARTAMENTOLookup = nullptr;
  TQXSDBLookupComboBox* LcmRatDeptoNome = nullptr;
  QLineEdit* ePercentualDep = nullptr;
  QPushButton* btnIncluirRateioDep = nullptr;
  QPushButton* btnExcluirRateioDep = nullptr;
  TQXSDBGrid* GridRateioDepto = nullptr;
  TQXSDBEdit* eTotalDep = nullptr;
  TQXSDBEdit* eDiferencaDep = nullptr;

  // Binds the allocations and the lookup lists and shows the pages the financial
  // parameters offer.
  void Liga();
  void AjustaRateios();
  // Name columns and the include buttons by the user's column rights; run at show.
  void AjustaDireitos();
  void btnIncluirRateioCCuClick();
  void btnExcluirRateioCCuClick();
  void btnIncluirRateioDepClick();
  void btnExcluirRateioDepClick();
  void cCODCCUSTOLookupEnter();
  void cCODCCUSTOLookupExit();
  void cCODDEPARTAMENTOLookupEnter();
  void cCODDEPARTAMENTOLookupExit();
  void LcmRatDeptoNomeExit();
  // Deletes the current allocation row of R; the record's save writes it.
  void ExcluiRateio(TDataSet* R);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // The department list reopened for the default branch.
  void AbreDepartamentosDaFilial();
  // The department list closed, unfiltered and opened again.
  void ReabreDepartamentos();
  // CODFILIAL of the party's defaults (null when none).
  QVariant FilialDefault() const;
  TfdCliForExt* FForm;
  QPointer<TfPEmLookup> FLookup;
  QList<TDataSet*> FListas;
};
