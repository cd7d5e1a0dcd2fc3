#pragma once
#include "QXSChild.h"
#include <QtCore/QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Lançamentos Financeiros": the company's entries by customer/supplier, side, status and
// due-date range, with their status pictures; a double click opens one.
class TfvLanFin : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfvLanFin(QWidget* Owner = nullptr);
  ~TfvLanFin() override;

  QLineEdit* cCODCFO;
  QComboBox* cPAGREC;
  QComboBox* cSTATUSLAN;
  QLineEdit* cVENCINICIAL;
  QLineEdit* cVENCFINAL;
  QPushButton* btnFiltrar;
  QTableWidget* Grid;
  QLabel* lblTotal;
  // IDLAN of each grid row.
  QList<int> Ids;

  void btnFiltrarClick();
  void GridDblClick(int Linha);
};

// One entry, read-only: its columns, its net value at a typed date with the composition,
// and its details.
class TfdLanFin : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdLanFin(QWidget* Owner = nullptr);
  ~TfdLanFin() override;

  // Reads entry IdLan of company Coligada; false when there is none.
  bool Carrega(int Coligada, int IdLan);

  QTableWidget* Campos;
  QLineEdit* cDATABASE;
  QLabel* lblValorLiquido;
  QPlainTextEdit* mmComposicao;
  QTableWidget* Detalhes;
  int Coligada = 0;
  int IdLan = 0;

  void cDATABASEExit();
};

extern TfvLanFin* fvLanFin;

// Opens entry IdLan of Coligada in its window; says so when there is none.
void MostraLancamentoFinanceiro(int Coligada, int IdLan);
// The window, its menu target and the named action "FinLanAction" ("coligada;IDLAN").
void RegistraLanFin();
