#pragma once
#include "QXSChild.h"
#include <QtCore/QList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The entry chosen in the list when a command of the list runs.
struct TLanFinAtual {
  int Coligada = 0;
  int IdLan = 0;
  int StatusLan = 0;
};

// A command that another folder adds to the list at start-up: a button with its caption,
// enabled while Habilitado says so for the chosen entry; the list is read again after
// Executa.
struct TComandoLanFin {
  QString Nome;  // the button's object name
  QString Caption;
  std::function<bool(const TLanFinAtual& Lan)> Habilitado;
  std::function<void(const TLanFinAtual& Lan)> Executa;
};
// A later registration of the same name replaces the earlier one; windows opened
// afterwards show it.
void RegistraComandoLanFin(const TComandoLanFin& Comando);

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
  // IDLAN and STATUSLAN of each grid row.
  QList<int> Ids;
  QList<int> Status;
  // The buttons of the registered commands, in their order.
  QList<QPushButton*> Comandos;

  void btnFiltrarClick();
  void GridDblClick(int Linha);
  // The entry of the current grid row; IdLan 0 when there is none.
  TLanFinAtual LancamentoAtual() const;
  void HabilitaComandos();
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
