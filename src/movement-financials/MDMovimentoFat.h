#pragma once
#include "QXSView.h"
#include "core/Currency.h"
#include <QtCore/QStringList>

class QCheckBox;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class TAction;
class TdmFat;
class TdmLan;
class TfPEmXCx;
class TQXSDataSource;
class TQXSDBGrid;
class TTMV;

// "Faturamento ( Integração Financeira )": the entries a movement generated and, on
// demand, its invoices; opens an entry in the financial module, registers or emits and
// reverses cheques, redoes the withheld taxes, shows an entry's net value and, while the
// entries may be changed, checks on closing that they add up to the movement's value.
class TfdMDMovimentoFat : public TfQXSView {
  Q_OBJECT
public:
  TfdMDMovimentoFat(QWidget* Owner, bool JuntaMovimento, Currency Valor, int IdMov);
  ~TfdMDMovimentoFat() override;

  // The view of a movement's entries after their generation: the reference movement of a
  // grouped generation when the movement has one. Shown modally and freed.
  static void Mostra(QWidget* Owner, Currency Valor, int IdMov);

  QToolButton* btnFaturas = nullptr;
  QToolButton* btnRefazTrb = nullptr;
  QToolButton* btnECheque = nullptr;
  QToolButton* btnCancelaECheque = nullptr;
  QToolButton* btnRCheque = nullptr;
  QToolButton* btnCancelaRCheque = nullptr;
  QCheckBox* chkUmCheque = nullptr;
  TQXSDBGrid* grdFat = nullptr;
  QSplitter* Splitter = nullptr;
  TQXSDataSource* dsFat = nullptr;
  QWidget* pnControle = nullptr;
  QPushButton* btnOk = nullptr;
  QMenu* ppMenu = nullptr;
  TAction* CalcLiquido = nullptr;

  TdmLan* Lan() const { return FLan; }
  TdmFat* Fat() const { return FFat; }

  void btnEditarClick() override;
  void btnFaturasClick();
  void btnRefazTrbClick();
  void btnEChequeClick() { CadastraCheques(); }
  void btnRChequeClick() { CadastraCheques(); }
  void btnCancelaEChequeClick() { CancelaCheques(); }
  void btnCancelaRChequeClick() { CancelaCheques(); }
  void btnOkClick();
  void CalcLiquidoExecute();

  void AjustaBotoesCheque();
  void AlternaFaturas();
  void AjustaAutoEdit();
  void CadastraCheques();
  void CancelaCheques();
  bool AbreCheques(const QStringList& Lancamentos, int PagRec, int Modo);
  void ConfereLancamentos();
  void SalvaLancamentos();
  bool TemTributoRetido() const;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormActivate() override;
  void FormCloseQuery() override;
  void FormDestroy() override;

private:
  TTMV* Tipo() const;
  bool TemChequesEmitidos() const;
  int FIdMov;
  bool FJuntaMovimento;
  Currency FValor;
  TdmLan* FLan = nullptr;
  TdmFat* FFat = nullptr;
  TfPEmXCx* FExtrato = nullptr;
};

// A fiscal kind of withheld tax ("18", "19", "20").
bool TributoRetido(const QString& TipoTribFisc);

class TDataSet;
// The picture names of the view's columns "Icone" and "Status" for the dataset's current
// row: of an entry (an invoice entry shows the invoice) and of an invoice; empty for none.
QString FiguraLancamentoMov(const QString& Coluna, TDataSet* Lancamento);
QString FiguraFaturaMov(const QString& Coluna, TDataSet* Fatura);
