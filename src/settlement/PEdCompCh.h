#pragma once
#include "ui/Forms.h"
#include <QtCore/QDate>
#include <QtCore/QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TDataSet;

// "Compensação de Cheque": asks whether one statement line (a cheque) is compensated, and
// at which date. Answers: mrYes, mrNo, mrYesToAll, mrNoToAll.
class TfdCompCh : public TForm {
  Q_OBJECT
public:
  TfdCompCh(QWidget* Owner, int Modo);

  QWidget* pnlCheque;
  QLabel *lblNumero, *lblValor, *lblConta, *lblNominal, *lblData, *lblDataCheque;
  QLabel *lblBaixa, *lblPergunta, *lblAviso;
  QLineEdit* dbedtCompensacao;
  QPushButton *btnSim, *btnNao, *btnSimTodos, *btnNaoTodos;
  QToolButton* sbtnVisaoLan;

  // Shows the line of XCx (positioned on it); Data in: the date proposed (invalid: none),
  // out: the date typed. Cheque: the cheque wording. PagRec 1 receive, 2 pay.
  int Executa(int Coligada, int IdXCx, TDataSet* XCx, QDate& Data, bool Cheque, int PagRec);

  void dbedtCompensacaoExit();
  void btnSimClick(int Resultado);
  void sbtnVisaoLanClick();

private:
  QDate DataDigitada() const;
  int FModo;
  int FColigada = 0, FIdXCx = 0, FPagRec = 2;
  QDate FData;
  QString FUltimaVerificada;
};

// Compensates the cheques of Linhas ("company;IDXCX"), asking each (Compensa), settling the
// entries they pay (Baixa, or by the side's parameter). PagRec 1 receive, 2 pay; Data the
// settlement date (invalid: none). Each line's failure is shown and the batch goes on.
void CompensaCheques(const QStringList& Linhas, bool Compensa, bool Baixa, bool Cheque, int PagRec, const QDate& Data);
// Settles the entries of one line (unless compensated) and compensates it, in one transaction.
void CompensaChequeLancamento(int Coligada, int IdXCx, TDataSet* XCx, bool Concilia, bool Baixa, bool Compensa,
                              const QDate& Data);
