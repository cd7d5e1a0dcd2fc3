#pragma once
#include "QXSEdit.h"
#include "ui/Forms.h"
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TPLCampoComplView;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSFrameView;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TQXSQuery;

// "Motivo de Alteração de Campo": the reason of a change of the status ("status"), the
// classification ("qualidade") or the location ("local"). Ok, Fechar and the close box all
// take the memo's text.
class TfrmMotivo : public TForm {
  Q_OBJECT
public:
  TfrmMotivo(QWidget* Owner, const QString& Campo);
  ~TfrmMotivo() override;

  QLabel* Label1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnFechar = nullptr;

  QString Motivo() const;
  // Shows the dialog modally for the field kind and returns the reason typed.
  static QString Pergunta(QWidget* Owner, const QString& Campo);

protected:
  void showEvent(QShowEvent* Event) override;
};

// The registration numbers (CNPJ) of the companies whose installations ask the reason of a
// status, classification or location change: the installation's setting, ";" separated.
QStringList CnpjsMotivoAlteracao();

// "Detalhamento de Informações": one stone lot of the lot data module with its measures,
// weights, location, rack, classification, status, complementary fields, history, boxes,
// change log, photos and cost composition. Creates and deletes no lot.
class TfdLotesCustom : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdLotesCustom(QWidget* Owner = nullptr);
  ~TfdLotesCustom() override;

  QWidget* tsIdentificacao = nullptr;
  QWidget* tsMedidasExtras = nullptr;
  QWidget* tsCompl = nullptr;
  QWidget* tsMovimentacao = nullptr;
  QWidget* tsCaixas = nullptr;
  QWidget* tsLog = nullptr;
  QWidget* tsFotos = nullptr;
  QWidget* tsCustos = nullptr;

  TQXSDBEdit* cIDLOTE = nullptr;
  TQXSDBEdit* cRGLOTE = nullptr;
  TQXSDBEdit* cNOMEFANTASIA = nullptr;
  TQXSDBEdit* cDATAENTRADA = nullptr;
  TQXSDBLookupComboBox* cIDSTATUS = nullptr;
  TQXSDBLookupComboBox* cCODLOCALIZACAO = nullptr;
  TQXSDBLookupComboBox* cDESLOCALIZACAO = nullptr;
  QLabel* lblCavalete = nullptr;
  QLabel* lblCodCavalete = nullptr;
  TQXSDBLookupComboBox* cCODCAVALETE = nullptr;
  TQXSDBLookupComboBox* cDESCAVALETE = nullptr;
  TQXSDBEdit* cUSERNAME = nullptr;
  TQXSDBLookupComboBox* cCODCLASSIFICACAO = nullptr;
  TQXSDBLookupComboBox* cDESCLASSIFICACAO = nullptr;
  TQXSDBLookupComboBox* cCODFRENTE = nullptr;
  TQXSDBLookupComboBox* cDESFRENTE = nullptr;
  QLabel* lblParecer = nullptr;
  TQXSDBEdit* cPARECERTEC = nullptr;
  TQXSDBCheckBox* cRESINADO = nullptr;
  TQXSDBEdit* cCODORDEM = nullptr;
  TQXSDBEdit* cCUSTOPRODUCAO = nullptr;
  QLabel* lblBlocoOrigem = nullptr;
  TQXSDBEdit* cNUMBLORIGEM = nullptr;
  TQXSDBEdit* cNUMLOTEFABRICANTE = nullptr;
  TQXSDBEdit* cFORNEC = nullptr;
  TQXSDBCheckBox* cREAPROV = nullptr;
  QGroupBox* gbBruta = nullptr;
  QGroupBox* gbLiquida = nullptr;
  QGroupBox* gbPesos = nullptr;
  QGroupBox* gbExtra1 = nullptr;
  QGroupBox* gbExtra2 = nullptr;
  TQXSDBEdit* cCOMPRIMENTOBRUTO = nullptr;
  TQXSDBEdit* cALTURABRUTA = nullptr;
  TQXSDBEdit* cESPESSURABRUTA = nullptr;
  TQXSDBEdit* cCALCBRUTO = nullptr;
  TQXSDBEdit* cQUANTIDADEBRUTA = nullptr;
  QLabel* lblEspessuraBruta = nullptr;
  TQXSDBEdit* cCOMPRIMENTOLIQUIDO = nullptr;
  TQXSDBEdit* cALTURALIQUIDA = nullptr;
  TQXSDBEdit* cESPESSURALIQUIDA = nullptr;
  TQXSDBEdit* cCALCLIQ = nullptr;
  TQXSDBEdit* cQUANTIDADELIQUIDA = nullptr;
  QLabel* lblEspessuraLiquida = nullptr;
  TQXSDBEdit* cPESOBRUTO = nullptr;
  TQXSDBEdit* cPESOLIQUIDO = nullptr;
  QPushButton* btnCaracteristicas = nullptr;

  TPLCampoComplView* CampoComplView = nullptr;
  TQXSDBGrid* gridMovimentacao = nullptr;
  TQXSDBGrid* gridCaixas = nullptr;
  TQXSDBGrid* gridLog = nullptr;
  TQXSDBGrid* gridFotos = nullptr;
  TQXSFrameView* frFotos = nullptr;
  QToolButton* btnVisualizar = nullptr;
  QToolButton* btnVincular = nullptr;
  QToolButton* btnDesvincular = nullptr;
  TQXSFrameView* frCustos = nullptr;
  TQXSDBGrid* gridCustos = nullptr;
  QToolButton* btnAtualizaCusto = nullptr;
  QToolButton* btnExcluiCusto = nullptr;

  // The picture file chosen to link ("QUARRODEX - Seleção de Foto"); empty when cancelled.
  static std::function<QString(QWidget* Parent, const QString& Titulo)> DialogoFoto;
  // Opens a file with the program the system associates with it.
  static std::function<bool(const QString& Arquivo)> AbreComPrograma;

  void btnSalvarClick();
  void btnOKClick();
  void btnCaracteristicasClick();
  void btnVisualizarClick();
  void btnVincularClick();
  void btnDesvincularClick();
  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void FormActivate() override;
  void PageCtrlChange() override;
  void btnScrollClick(TAction* Sender) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void AdaptaTipo();
  void EntraCampo(QWidget* Controle);
  void SaiCampo(QWidget* Controle);
  // The installation holds one of the companies whose changes need a reason.
  bool PedeMotivo() const;
  void VinculaFoto(TDataSet* Lote, const QString& Arquivo);
  // The list of the stock view reloaded (on the lot when IdLote is given).
  void RecarregaEstoque(int IdLote);
  TQXSDataSource* dsLotePrd = nullptr;
  TQXSDataSource* dsCompl = nullptr;
  TQXSDataSource* dsMovimentacao = nullptr;
  TQXSDataSource* dsAuxLote = nullptr;
  TQXSDataSource* dsLog = nullptr;
  QList<TQXSQuery*> FListas;
  TQXSQuery* qStatus = nullptr;
  TQXSQuery* qLocalizacao = nullptr;
  TQXSQuery* qCavalete = nullptr;
  TQXSQuery* qClassificacao = nullptr;
  TQXSQuery* qFrente = nullptr;
  QVariant FValorEntrada;
  QWidget* FCampoEntrada = nullptr;
  QList<QWidget*> FCamposMotivo;
  QList<TQXSDBEdit*> FCalculados;
  bool FOrdemDesc = false;
  int FTipoAdaptado = -1;
};

extern TfdLotesCustom* fdLotesCustom;

// The menu target "TfdLotesCustom": the detail of the lot loaded in the lot data module.
void RegistraDetalheLotes();
