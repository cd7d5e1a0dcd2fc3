#pragma once
#include <QtCore/QObject>

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSLookupSearchKey;
class TQXSDataSource;
class TTMV;
class TfdMDMovimento;

// The header form's "Integrações" page: the "Integração Fiscal" group with the energy and
// communication invoice fields by the document type, the fiscal coupon's data, "Contribuinte Credenciado" by the
// type's taxes, the ISS deduction of São Paulo service invoices and "Extemporâneo" for a
// movement posted on another date; "Consumidor Final" always.
class TMovIntegracoes : public QObject {
  Q_OBJECT
public:
  explicit TMovIntegracoes(TfdMDMovimento* Form);

  // The deductions' group of the page, titled "Integração Fiscal".
  QGroupBox* gbIntegracaoFiscal = nullptr;
  // The page's other groups and fields are made when the page is first shown (or by Cria);
  // null until then.
  TQXSDBEdit* cVLRDEDUCAOOUTRO = nullptr;
  TQXSDBLookupComboBox* cIDCLASSECONSUMO = nullptr;
  TQXSDBLookupComboBox* cIDTIPOLIGACAO = nullptr;
  TQXSDBLookupComboBox* cIDGRUPOTENSAO = nullptr;
  TQXSDBLookupComboBox* cIDTIPOUTILIZACAO = nullptr;
  TQXSDBEdit* cCONTACONSUMO = nullptr;
  QLabel* lCONTACONSUMO = nullptr;
  TQXSDBEdit* cDEMANDAPONTA = nullptr;
  TQXSDBEdit* cDEMANDAFORAPONTA = nullptr;
  TQXSDBCheckBox* cCONTRIBUINTECREDENCIADO = nullptr;
  TQXSDBCheckBox* cEXTENPORANEO = nullptr;
  QGroupBox* gbCupomFiscal = nullptr;
  TQXSDBEdit* cVALORRECEBIDO = nullptr;
  TQXSDBEdit* cNUMEROCAIXA = nullptr;
  TQXSDBEdit* cNUMEROCUPOM = nullptr;
  TQXSDBEdit* cCALCTROCO = nullptr;
  TQXSDBEdit* cCRO = nullptr;
  TQXSDBEdit* cPONTOVENDA = nullptr;
  QGroupBox* gbNfeEstadual = nullptr;
  TQXSDBCheckBox* cOPERACAOCONSUMIDORFINAL = nullptr;

  // After the controls took their fields' rules; PodeAlterar is the movement's edit right.
  void Ajusta(bool PodeAlterar);
  // The page's groups and fields, made once and adjusted as the last adjustment left the form.
  void Cria();
  bool Criada() const { return cOPERACAOCONSUMIDORFINAL != nullptr; }
  // The received value coloured as a button (types that edit payment forms) or as an edit.
  void AjustaRecebido(bool ComoBotao);
  // The fields of the document type's model: "06" energy, "21" and "22" communication.
  void AjustaTipoDocumento();
  // "Extemporâneo" and the page by the posting date.
  void AjustaIntegracoes();
  void CamposEnergia(bool V);
  void CamposComunicacao(bool V);
  // The header fields the page's controls show.
  static constexpr const char* kCamposCabecalho[] = {"VALORRECEBIDO", "NUMEROCAIXA", "NUMEROCUPOM", "CALCTROCO",
                                                     "CRO",           "PONTOVENDA",  "EXTENPORANEO"};
  // A service invoice of a São Paulo city branch (type NFE 1 or 2).
  static bool NFeServicoSaoPaulo(TTMV* T, int CodColigada, int CodFilial);

private:
  QWidget* Pagina() const;
  // The fields by the type, the document type and the dates.
  void AjustaCampos();
  // The page shown, its empty groups hidden: with the form's other pages, or alone.
  void MostraPagina(bool SoEla = false);
  // The value lists read again once, when their fields are first shown.
  void ReleListas();
  bool FListasRelidas = false;
  TfdMDMovimento* FForm;
  TQXSDataSource* dsMov = nullptr;
  TQXSDataSource* dsFiscal = nullptr;
  bool FPodeAlterar = false;
  bool FAjustada = false;
  bool FRecebidoComoBotao = false;
  TQXSDataSource* dsClasseConsumo = nullptr;
  TQXSDataSource* dsTipoLigacao = nullptr;
  TQXSDataSource* dsGrupoTensao = nullptr;
  TQXSDataSource* dsTipoUtilizacao = nullptr;
};
