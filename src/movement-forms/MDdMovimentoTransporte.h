#pragma once
#include <QtCore/QObject>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSLookupSearchKey;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSViewPanel;
class TfdMDMovimento;
class TMovNFeServico;

// The header form's pages of transport ("Transporte": cargo components), of the road
// transport document ("CTRC": the covered invoices) and of import and export data, shown
// by the movement type and the nature.
class TMovTransporte : public QObject {
  Q_OBJECT
public:
  explicit TMovTransporte(TfdMDMovimento* Form);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

public:
  // "Transporte" with its sub-page "Transportadora" and the cargo components: the sub-pages
  // are made with the identification's controls, or before for a type that edits plates; null
  // until then.
  QWidget* tsTransporte = nullptr;
  QTabWidget* pcTransporte = nullptr;
  QWidget* tsTransportadora = nullptr;
  QGroupBox* gbComponenteCarga = nullptr;
  // The cargo components' panel, list and button: made with the sub-pages for a type that
  // edits plates (EDITADADOSPLACA), or when such a type is adjusted after; null until then.
  TQXSViewPanel* fComponenteCarga = nullptr;
  TQXSDBGrid* grdComponenteCarga = nullptr;
  QPushButton* btnAssociaComponentes = nullptr;
  // "Identificação": freight, its calculation data, volumes, contacts and the nature party;
  // each control shown and enabled as the type's field rules leave its field. Its controls
  // and the carrier's are made when "Transporte" is first shown (or by CriaIdentificacao);
  // null until then.
  QWidget* tsIdentTransporte = nullptr;
  TQXSDBRadioGroup* rgFRETECIFOUFOB = nullptr;
  QGroupBox* gbCalculoFrete = nullptr;
  TQXSDBEdit* cDISTANCIA = nullptr;
  TQXSDBLookupComboBox* cUNCALCULO = nullptr;
  TQXSDBLookupComboBox* cFORMACALCULO = nullptr;
  QGroupBox* gbVolume = nullptr;
  TQXSDBEdit* cQUANTIDADE = nullptr;
  TQXSDBEdit* cMARCA = nullptr;
  TQXSDBEdit* cESPECIE = nullptr;
  TQXSDBEdit* cVALORMERCADORIAS = nullptr;
  TQXSDBEdit* cNATUREZAVOLUMES = nullptr;
  TQXSDBEdit* cNUMERO = nullptr;
  TQXSDBEdit* cPESOBRUTO = nullptr;
  TQXSDBEdit* cPESOLIQUIDO = nullptr;
  QGroupBox* gbContato = nullptr;
  TQXSLookupSearchKey* cIDCONTATOENTREGA = nullptr;
  TQXSLookupSearchKey* cIDCONTATOCOBRANCA = nullptr;
  QGroupBox* gbCfoNatureza = nullptr;
  TQXSLookupSearchKey* cCODCFONATUREZA = nullptr;
  // "Transportadora": carriers, transport modes and plate.
  QGroupBox* gbTransportadora = nullptr;
  TQXSLookupSearchKey* cCODTRA = nullptr;
  TQXSLookupSearchKey* cCODTRA2 = nullptr;
  TQXSDBEdit* cVIADETRANSPORTE = nullptr;
  TQXSDBLookupComboBox* cCODVIATRANSPORTE = nullptr;
  TQXSDBEdit* cPLACA = nullptr;
  TQXSLookupSearchKey* cCODETDPLACA = nullptr;
  // "CTRC" with "CTRC Saída": the invoices the transport document covers. Its sub-pages
  // (pcCTRC with "Dados do Transporte" and "CTRC Saída") are made when its tab first goes in,
  // or by CriaAbasCTRC; null until then.
  QWidget* tsCTRC = nullptr;
  void CriaAbasCTRC();
  QTabWidget* pcCTRC = nullptr;
  QWidget* tsCTRCSaida = nullptr;
  // "Dados do Transporte": pickup and delivery states and municipalities. Its controls are
  // made when the first type that shows the page (USARCTRC 1 or 2) is adjusted; null until then.
  QWidget* tsDadosTransporte = nullptr;
  TQXSLookupSearchKey* cCODETDCOLETA = nullptr;
  TQXSLookupSearchKey* cCODMUNICIPIOCOLETA = nullptr;
  TQXSLookupSearchKey* cCODETDENTREGA = nullptr;
  TQXSLookupSearchKey* cCODMUNICIPIOENTREGA = nullptr;
  // Registrations of pickup and delivery, sender, redispatch and recipient.
  TQXSDBEdit* cINSCRESTCOLETA = nullptr;
  TQXSDBEdit* cINSCRMUNCOLETA = nullptr;
  TQXSDBEdit* cCNPJCPFCOLETA = nullptr;
  TQXSDBEdit* cINSCRESTENTREGA = nullptr;
  TQXSDBEdit* cINSCRMUNENTREGA = nullptr;
  TQXSDBEdit* cCNPJCPFENTREGA = nullptr;
  TQXSDBRadioGroup* rgTIPOREMETENTE = nullptr;
  TQXSLookupSearchKey* cREMETENTECODCFO = nullptr;
  TQXSLookupSearchKey* cREMETENTEFILIAL = nullptr;
  TQXSLookupSearchKey* cCODTRAREDESPACHO = nullptr;
  TQXSDBRadioGroup* rgTIPOFRETEREDESPACHO = nullptr;
  TQXSDBRadioGroup* rgTIPODESTINATARIO = nullptr;
  TQXSLookupSearchKey* cDESTINATARIOCODCFO = nullptr;
  TQXSLookupSearchKey* cDESTINATARIOFILIAL = nullptr;
  // The covered invoices' panel, list and button: made when the first type that lists
  // them (USARCTRC 1) is adjusted; null until then.
  TQXSViewPanel* fCTRC = nullptr;
  TQXSDBGrid* grdCTRC = nullptr;
  QPushButton* btnAssociaNotas = nullptr;
  // "Dados do CTRC" (a received freight bill): how many invoices it covers and their value,
  // and the invoices linked to it. This page and "CTRC Inf. na Entrada" are made when the
  // first type that shows one of them (USARCTRC 2 or 3) is adjusted; null until then.
  QWidget* tsDadosCTRC = nullptr;
  TQXSDBEdit* cQUANTIDADENOTAS = nullptr;
  TQXSDBEdit* cVALORNOTAS = nullptr;
  QPushButton* btnCarregarCobertos = nullptr;
  TQXSDBGrid* grdNFCobertas = nullptr;
  // "CTRC Inf. na Entrada" (an entry invoice): the freight bills it received, picked from
  // the company's bills with invoices left to link.
  QWidget* tsCTRCEntrada = nullptr;
  TQXSDBGrid* grdCTRCInfEntrada = nullptr;
  QPushButton* btnExcluirCTRC = nullptr;
  TQXSDBEdit* cVALORFRETECTRC = nullptr;
  QLineEdit* edPesquisaCTRC = nullptr;
  QPushButton* btnLocalizarCTRC = nullptr;
  TQXSDBGrid* grdMovCTRC = nullptr;
  QPushButton* btnIncluirCTRC = nullptr;
  // "Cópia por Referência": the movements this one returns (read only).
  QWidget* tsCopiaReferencia = nullptr;
  // Made when the first type that shows the page is adjusted; null until then.
  TQXSDBGrid* grdRelMovDevolucao = nullptr;
  // "NF-e Serviço": the service invoice's receipt or the received invoice's data.
  TMovNFeServico* NFeServico = nullptr;
  // "Calcular Soma Pesos" of the volume group (hidden).
  QPushButton* btnCalcularSomaPesos = nullptr;
  // Import and export data: the page's groups and buttons are made when a nature of import
  // or export is first adjusted; null until then.
  QWidget* tsImpExp = nullptr;
  QGroupBox* gbExportacao = nullptr;
  QGroupBox* gbImportacao = nullptr;
  TQXSDBEdit* cDECLARACAOEXPORTACAO = nullptr;
  TQXSDBEdit* cNATUREZAEXPORTACAO = nullptr;
  TQXSDBEdit* cCONHECIMENTOEMBARQUE = nullptr;
  TQXSDBEdit* cTIPOCE = nullptr;
  TQXSDBEdit* cDECLARACAOIMPORTACAO = nullptr;
  TQXSDBEditDate* cDATADE = nullptr;
  TQXSDBEditDate* cDATACE = nullptr;
  TQXSDBEditDate* cDATAAVERBACAO = nullptr;
  TQXSDBEditDate* cDATADI = nullptr;
  QPushButton* btnRelacionaMovExportacao = nullptr;
  QPushButton* btnRegistroExportacao = nullptr;
  // The transfer page's origin and destination (types "3.2"): made when a transfer type is
  // first adjusted; null until then.
  QGroupBox* gbOrigemTransf = nullptr;
  TQXSLookupSearchKey* cCODFILIALORIGEM = nullptr;
  TQXSLookupSearchKey* cCODCCUSTOORIGEM = nullptr;
  TQXSLookupSearchKey* cCODCFOORIGEM = nullptr;
  TQXSLookupSearchKey* cCODFILIALDESTINOTRF = nullptr;
  TQXSLookupSearchKey* cCODCCUSTODESTINO = nullptr;
  TQXSLookupSearchKey* cCODCFODESTINO = nullptr;

  // The pages by the type's rules and the nature; PodeAlterar is the movement's edit right.
  void Ajusta(bool PodeAlterar);
  // Association only while the list is empty or its row names no movement; the panel's
  // New and Edit exactly when association is off (with rows).
  void AjustaCTRCCobertos();
  void AjustaNaturezaImpExp();
  // The pickup and delivery municipality lists of their states.
  void FiltraMunicipios();
  // The identification and carrier controls, made once and adjusted as the last adjustment
  // left the form.
  void CriaIdentificacao();
  bool IdentificacaoCriada() const { return rgFRETECIFOUFOB != nullptr; }
  // The header fields the identification and carrier controls show.
  static constexpr const char* kCamposCabecalho[] = {
      "CODTRA",           "CODTRA2",           "VIADETRANSPORTE", "CODVIATRANSPORTE", "PLACA",      "CODETDPLACA",
      "FRETECIFOUFOB",    "DISTANCIA",         "UNCALCULO",       "FORMACALCULO",     "QUANTIDADE", "MARCA",
      "ESPECIE",          "VALORMERCADORIAS",  "NATUREZAVOLUMES", "NUMERO",           "PESOBRUTO",  "PESOLIQUIDO",
      "IDCONTATOENTREGA", "IDCONTATOCOBRANCA", "CODCFONATUREZA"};
  // After the controls took their fields' rules, before the empty panels are hidden: each
  // identification and carrier group shown exactly when one of its controls is.
  void MostraGruposPorCampos();
  // After the controls took their fields' rules: the sender and recipient kinds, and the
  // page "Transporte" shown when one of its sub-pages is.
  void AjustaAposCampos();
  // "Cliente" shows the party, "Empresa" the branch ("Diversos": neither, recipient only).
  void AjustaTipoRemetente();
  void AjustaTipoDestinatario();
  // The state registration left: checked against its state; an invalid one is said.
  void ConsisteInscricao(const char* CampoInscricao, const char* CampoEstado);
  // Origin and destination of a transfer by the type's billing and transfer kind.
  void AjustaTransferencia();
  // The transfer's origin and destination controls, made once for the first transfer type.
  void CriaTransferencia();
  // The destination departments of the chosen destination branch.
  void FiltraDeptoDestino();
  void btnAssociaNotasClick();
  void btnAssociaComponentesClick();
  void btnRelacionaMovExportacaoClick();
  void btnRegistroExportacaoClick();
  // The pages of a received freight bill (2) and of an invoice that received bills (3).
  void AjustaCTRCEntrada(int UsarCtrc);
  void btnCarregarCobertosClick();
  void btnIncluirCTRCClick();
  void btnExcluirCTRCClick();
  void btnLocalizarCTRCClick();
  // "Cópia por Referência" shown by the type's copy rule.
  void AjustaCopiaReferencia();

private:
  void CriaPaginaDadosTransporte();
  void CriaImpExp();
  void CriaComponentesCarga();
  void CriaCTRCSaida();
  void CriaPaginasCTRC();
  void CriaCopiaReferencia();
  void PaginaMudou(int Indice);
  void CriaPaginaIdentificacao();
  // The identification's lookups by their fields, the volume numbering and the contacts.
  void AjustaIdentificacao();
  // "Transporte" and its sub-pages shown when something on them is.
  void MostraPaginasTransporte();
  void CriaDadosTransporte(QWidget* Coleta, QWidget* Entrega);
  TfdMDMovimento* FForm;
  bool FPodeAlterar = false;
  bool FAjustada = false;
  // The sub-pages, with the places of the identification's and the carrier's controls.
  void CriaSubPaginas();
  // The identification's and the carrier's places before their controls are made.
  QLabel* FReservas[2] = {nullptr, nullptr};
  // Before the sub-pages are made: the label that holds "Transporte" while one of them would
  // show, and whether each would (identification, carrier); whether the cargo components show.
  QLabel* FReservaTransporte = nullptr;
  bool FSubPaginas[2] = {true, true};
  bool FComponentesCarga = false;
  TQXSDataSource* dsComponenteCarga = nullptr;
  TQXSDataSource* dsCTRC = nullptr;
  TQXSDataSource* dsMovFiscal = nullptr;
  TQXSDataSource* dsCabecalho = nullptr;
  TQXSDataSource* dsMovTransp = nullptr;
  QString FEstadoColetaAnterior;
  QString FEstadoEntregaAnterior;
  TQXSDataSource* dsTransfFat = nullptr;
  TQXSDataSource* dsMov = nullptr;
  TQXSDataSource* dsUnidadeCalc = nullptr;
  TQXSDataSource* dsFormaCalc = nullptr;
  TQXSDataSource* dsModalidade = nullptr;
  TQXSDataSource* dsCTRCMOV = nullptr;
  TQXSDataSource* dsNFCobertas = nullptr;
  TQXSDataSource* dsCTRCInfEntrada = nullptr;
  TQXSDataSource* dsLookMovCTRC = nullptr;
  TQXSDataSource* dsRelMovDevolucao = nullptr;
};
