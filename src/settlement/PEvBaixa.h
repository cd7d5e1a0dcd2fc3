#pragma once
#include "core/Currency.h"
#include "ui/Forms.h"
#include <QtCore/QDate>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TBxLan;

// "Baixa de Lançamento": settles one open entry with the date, cash account, amount,
// interest, fine and discount that the settlement proposes at that date, which the user
// may change. An amount below the net value leaves a remainder with the due date and
// document number typed.
class TfvBaixa : public TForm {
  Q_OBJECT
public:
  TfvBaixa(int Coligada, int IdLan, QWidget* Owner = nullptr);
  ~TfvBaixa() override;

  QLabel* lblLancamento;
  QLineEdit* edtDataBaixa;
  QLineEdit* edtCodCxa;
  QLineEdit* edtJuros;
  QLineEdit* edtMulta;
  QLineEdit* edtDesconto;
  QLabel* lblValorLiquido;
  QLineEdit* edtValorBaixa;
  QLineEdit* edtVencimentoParcela;
  QLineEdit* edtNumeroDocParcela;
  QPushButton* btnOK;
  QPushButton* btnCancelar;

  void edtDataBaixaExit();
  void ValoresExit();
  void btnOKClick();

private:
  // The values of the entry at the date, proposed again.
  void Calcula(const QDate& Data);
  // The net value with the interest, fine and discount typed.
  Currency ValorLiquido() const;
  void MostraValorLiquido();

  int FColigada;
  int FIdLan;
  std::unique_ptr<TBxLan> FBxLan;
  QString FTipoDoc;
  QDate FData;
  Currency FLiquido, FJuros, FMulta, FDesconto;
  // The amount last proposed: while the user leaves it, it follows the net value.
  QString FValorProposto;
};

// Opens the dialog on the entry; true when the entry was settled.
bool BaixaLancamento(int Coligada, int IdLan);
// Reverses the entry's settlement once the reversal's checks and its question agree;
// true when it was reversed.
bool CancelaBaixaLancamento(int Coligada, int IdLan);
// "Baixar" and "Cancelar Baixa" in the list of financial entries.
void RegistraBaixaLancamento();
