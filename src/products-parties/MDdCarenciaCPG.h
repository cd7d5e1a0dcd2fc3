#pragma once
#include "ui/Forms.h"

class QGroupBox;
class QPushButton;
class TDataSet;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;

// "Dias de Carência": the fixed grace days of one instalment group (or the fixed due days
// of a customer/supplier), one day of the month per row.
class TfdCarenciaCPG : public TForm {
  Q_OBJECT
public:
  explicit TfdCarenciaCPG(QWidget* Owner = nullptr);
  ~TfdCarenciaCPG() override;

  QGroupBox* gbCarencias = nullptr;
  TQXSDBGrid* grdCarencias = nullptr;
  TQXSDBEdit* cDIA = nullptr;
  QPushButton* btnInserir = nullptr;
  QPushButton* btnExcluir = nullptr;
  QPushButton* btnFechar = nullptr;
  TQXSDataSource* dsCarencia = nullptr;

  // Titles the box after group Parcela and shows the dialog over DataSet.
  void MostraCarencias(int Parcela, TDataSet* DataSet);
  void btnInserirClick();
  void btnExcluirClick();
  void btnFecharClick();
};
