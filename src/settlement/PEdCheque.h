#pragma once
#include "QXSChild.h"
#include <QtCore/QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TDataSet;
class TfPEmBaixa;
class TfPEmXCx;
class TPLCampoComplView;
class TPortaLeitora;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSLookupSearchKey;
class TQXSDataSource;

// The cheque of the selected entries: received from the customer (kind 1) or paid to the
// supplier (kind 2), typed in the statement module's cheque buffer and issued on OK.
class TfPEdCheque : public TfQXSChild {
  Q_OBJECT
public:
  // Raises "Nenhum lançamento foi selecionado!" for an empty list.
  TfPEdCheque(QWidget* Owner, int Tipo, const QStringList& Lista, TDataSet* Lancamentos);
  ~TfPEdCheque() override;

  // Prepares the cheque for the listed entries (mode 10, 20 or 30), shows the form
  // modally and returns its modal result; Imprimir: "&Imprimir cheque".
  int Executa(const QStringList& Lista, int Modo, bool& Imprimir);
  // The entries view's way in: the form for the selection, shown and freed.
  static int EmiteCheque(int Tipo, const QStringList& Lista, TDataSet* Lancamentos, int Modo, bool& Imprimir);

  QTabWidget* PgCtrlCheque;
  QWidget *tsIdentificacao, *tsOpcionais, *tsDadosAdicionais, *tsComplementares;
  TQXSDBEdit *cCodCxa, *cNUMERODOCUMENTO, *cVALOR, *cNOMINAL, *cCODCCUSTO, *cHISTORICO;
  // Branch and department lookups with their registry buttons; the accounting event by code
  // and by name, among the financial application's events.
  TQXSLookupSearchKey *cCODFILIAL, *cCODDEPARTAMENTO, *cCODEVENTO, *cNOMEEVENTO;
  QToolButton *btnFilial, *btnDepto;
  QLabel *lblEvento, *lblDepto;
  TQXSDBEditDate *cDATA, *cDATAVENCIMENTO, *cDATACUSTODIABANCO, *cDATACUSTODIAFILIAL, *cDATAPRORROGACAO;
  TQXSDBEdit *cCODIGOBANCO, *cCODIGOAGENCIA, *cCONTACORRENTE, *cNOMEEMITENTE, *cTELEMITENTE, *cPRACACHEQUE,
      *cCODBANCOCUSTODIA, *cCODAGENCIACUSTODIA, *cNUMINSCRICAOCH, *cCMCCH, *cCODFILIALCUSTODIA;
  TQXSDBEdit* cCODTBPCN[5];
  QLabel *lblDescCxa, *lblExtenso, *lblDataExtenso, *lblContabil;
  QLabel* lblTabOp[5];
  QToolButton* DescricaoVarHis;
  QComboBox *cCONTABIL, *cTIPOCUSTODIA, *cTIPOINSCRICAOCH;
  QCheckBox *cPreDatado, *chkCompensar, *chkParcial, *chkBaixar, *chkImprimir, *chkDataVenc;
  QGroupBox *gbCustodiaBanco, *gbCustodiaFilial;
  TPLCampoComplView* CampoComplView;
  QPushButton *btnLerCheque, *btnNovo, *btnOk, *btnCancelar, *btnAjuda;
  // the reader
  QFrame* pnlLeitora;
  QLabel* lblLeitora;
  QToolButton* btnFecharLeitora;
  QLineEdit* EdtLeitoraChequeTeclado;
  QTimer* TimLeitoraChequesTeclado;
  QTimer* TimLeitoraSerial;

  void btnOkClick();
  void btnNovoClick();
  void btnCancelarClick();
  void btnLerChequeClick();
  void cCodCxaExit();
  void cDATAExit();
  void cDATAVENCIMENTOExit();
  void cVALORExit();
  void cNUMERODOCUMENTOExit();
  void cPreDatadoClick();
  void cTIPOCUSTODIACloseUp();
  void chkParcialClick();
  void chkDataVencClick();
  void DescricaoVarHisClick();
  // The branch and department registries; on OK their lookups read again.
  void btnFilialClick();
  void btnDeptoClick();
  void PgCtrlChequeChange();
  // The reader's handlers.
  void commLeitoraRxChar();
  void TimLeitoraSerialTimer();
  void EdtLeitoraChequeTecladoEnter();
  void EdtLeitoraChequeTecladoExit();
  void EdtLeitoraChequeTecladoChange();
  void TimLeitoraChequesTecladoTimer();
  bool LeituraTeclado() const;
  // The port was opened by a reading.
  bool PortaAberta() const { return FPortaAberta; }

protected:
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  TDataSet* Cheque() const;
  void PreparaCheque();
  bool Grava();
  void EmiteChequeLinha(bool Confirma);
  void RecalculaValor();
  void AtualizaExtenso();
  void AtualizaDataExtenso();
  void CalculaCidade();
  void ConfereColigadaConta();
  void AjustaCustodia();
  // The department lookup offers the active departments of the cheque's branch.
  void FiltraDepartamentos();
  void CarregaCustodiaPreferencias();
  void LimpaCustodiaPreferencias();
  void AjustaPaginas();
  void AjustaDataDiaUtil(TQXSDBEditDate* Edit, const char* Campo);
  void AposData(const char* Campo);
  void AtribuiContabil();
  QDate DataBaixaCheque();
  void LeituraErro();
  void AoSair(QWidget* W, std::function<void()> Acao);

  int FTipo;
  int FModo = 10;
  TDataSet* FLancamentos;
  QStringList FLista;
  QStringList FGerados;
  bool FPronto = false;
  bool FConfirma = false;
  QString FContaAoEntrar, FFilialAoEntrar, FDataAoEntrar;
  int FColigadaConta = 0;
  QString FCidade;
  int FTicks = 0;
  QString FBufferSerial;
  bool FPortaAberta = false;
  QString FUltimaFalhaContabil;
  std::unique_ptr<TPortaLeitora> commLeitora;
  QHash<QObject*, std::function<void()>> FAoSair;
  TfPEmXCx* FXCx = nullptr;
  TfPEmBaixa* FBaixa = nullptr;
  TQXSDataSource *dsXCxAux, *dsChequeCompl;
};
