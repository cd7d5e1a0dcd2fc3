#pragma once
#include <QtCore/QObject>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TDataSet;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;
class TfdCliForExt;

// The "Rateios" page of the customer/supplier form: the default allocation of the party's
// entries over cost centres and over departments of the default branch.
class TCfoRateios : public QObject {
  Q_OBJECT
public:
  explicit TCfoRateios(TfdCliForExt* Form);

  QWidget* tsRateios = nullptr;
  QTabWidget* PageCtrlRateio = nullptr;
  QWidget* tsRatCCu = nullptr;
  QWidget* tsRatDep = nullptr;
  TQXSDataSource* dsRatCCu = nullptr;
  TQXSDataSource* dsRatDep = nullptr;
  TQXSDataSource* dsTotalCCu = nullptr;
  TQXSDataSource* dsTotalDep = nullptr;
  QLineEdit* cCODCCUSTOLookup = nullptr;
  QLineEdit* ePercentualCCu = nullptr;
  QLineEdit* eHistoricoCCu = nullptr;  // hidden
  QPushButton* btnIncluirRateioCCu = nullptr;
  QPushButton* btnExcluirRateioCCu = nullptr;
  TQXSDBGrid* GridRateioCCusto = nullptr;
  TQXSDBEdit* eTotalCCu = nullptr;
  TQXSDBEdit* eDiferencaCCu = nullptr;
  QLineEdit* cCODDEPARTAMENTOLookup = nullptr;
  QLineEdit* ePercentualDep = nullptr;
  QPushButton* btnIncluirRateioDep = nullptr;
  QPushButton* btnExcluirRateioDep = nullptr;
  TQXSDBGrid* GridRateioDepto = nullptr;
  TQXSDBEdit* eTotalDep = nullptr;
  TQXSDBEdit* eDiferencaDep = nullptr;

  // Binds the allocations and shows the pages the financial parameters offer.
  void Liga();
  void AjustaRateios();
  // Name columns and the include buttons by the user's column rights; run at show.
  void AjustaDireitos();
  void btnIncluirRateioCCuClick();
  void btnExcluirRateioCCuClick();
  void btnIncluirRateioDepClick();
  void btnExcluirRateioDepClick();
  // Deletes the current allocation row of R; the record's save writes it.
  void ExcluiRateio(TDataSet* R);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TfdCliForExt* FForm;
};
