#pragma once
#include "QXSForm.h"
#include "core/Exception.h"
#include <QtCore/QDate>
#include <QtCore/QStringList>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDataSet;

// A readjustment whose formula failed.
class EReajusteErro : public Exception {
public:
  using Exception::Exception;
};

// What the readjustment dialog returns.
struct TParametrosReajuste {
  QString Coluna;  // "PRECO1" to "PRECO5"
  QString Motivo;
  QString Formula;  // formula code
  QString Regra;  // rounding rule: "C", "D", "E" or "N"
  int Limite = 0;
  int Tipo = 0;  // 0 formula, 1 percentage
  int Direcao = 0;  // 0 increase, 1 decrease
  double Taxa = 0;  // percentage, four decimals
};

// The index values an IUR('date','index',A,B,C) formula readjusts by: the monthly
// quotations of the index on day C, A months ending B months before the date, and their
// accumulated rate.
struct TPreviaIUR {
  bool Mostra = false;  // false: not an IUR formula, or C is 0 or the index is empty
  QString Data;  // the readjustment date as written in the formula
  QString Indice;
  QList<QDate> Datas;
  QList<double> Valores;
  QStringList Linhas;  // "date: value"
  double Taxa = 0;  // accumulated rate, in percent
};

// Reads the formula text and the quotations; a text that cannot be read raises.
TPreviaIUR PreviaIUR(const QString& Texto);
// The confirmation text of a preview, the rate with Decimais decimals.
QString TextoPreviaIUR(const TPreviaIUR& Previa, int Decimais);

// "Reajuste de Preços": by a formula of the company or by a percentage, on one of the
// prices in use, optionally rounded.
class TfdReajust : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdReajust(QWidget* Owner = nullptr);
  ~TfdReajust() override;

  QRadioButton* rbFormula = nullptr;
  QRadioButton* rbPercentual = nullptr;
  QComboBox* cFormula = nullptr;
  QComboBox* CBAcreDecr = nullptr;
  QDoubleSpinBox* edtPercentual = nullptr;
  QComboBox* cPreco = nullptr;
  QLineEdit* edtMotivo = nullptr;
  QComboBox* dbcmbArredondamento = nullptr;
  QSpinBox* edtLimite = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;

  // Shows the dialog in the mode ("reajusteprd" for products); for OK fills P.
  int Executa(const QString& Modo, TParametrosReajuste& P);
  void RGReajusteClick();
  void dbcmbArredondamentoClick();
  void btnOkClick();

  // The list of formulas, the first rounding item, "Fórmula" and the prices in use.
  void Prepara();

private:
  void LeControles(TParametrosReajuste& P) const;
};

// Readjusts the chosen price of the current product of Produtos and writes its history
// row, both or neither. A failing formula raises EReajusteErro.
void ReajustaPrecoProduto(TDataSet* Produtos, const TParametrosReajuste& P);
// The product list's command: asks, runs the dialog and readjusts the current product;
// any failure is told and the list is read again.
void ReajustaProdutoSelecionado(TDataSet* Produtos);
