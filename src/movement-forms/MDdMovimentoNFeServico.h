#pragma once
#include <QtCore/QObject>

class QTabWidget;
class QWidget;
class TQXSDataSource;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBLookupComboBox;
class TQXSDBMemo;
class TfdMDMovimento;

// The header form's "NF-e Serviço" page: the receipt of a service invoice issued in São
// Paulo (its status decides which parts show and which are editable) and the general
// information of a received service invoice.
class TMovNFeServico : public QObject {
  Q_OBJECT
public:
  explicit TMovNFeServico(TfdMDMovimento* Form);

  QWidget* tsNFeServico = nullptr;
  // The sub-pages, their tabs and their controls: made when a type that shows the page is
  // first adjusted; null until then.
  QTabWidget* pcNFeServico = nullptr;
  // "Dados do Recibo"
  QWidget* tsDadosRecibo = nullptr;
  TQXSDBLookupComboBox* cRECIBONFESTATUS = nullptr;
  TQXSDBLookupComboBox* cRECIBONFETIPO = nullptr;
  TQXSDBLookupComboBox* cRECIBONFESITUACAO = nullptr;
  TQXSDBEdit* cRECIBONFESERIE = nullptr;
  TQXSDBEdit* cRECIBONFENUMERO = nullptr;
  TQXSDBEdit* cVALORSERVICO = nullptr;
  TQXSDBEdit* cDEDUCAOSERVICO = nullptr;
  TQXSDBEdit* cALIQUOTAISS = nullptr;
  TQXSDBEdit* cCODIGOSERVICO = nullptr;
  TQXSDBCheckBox* chkISSRETIDO = nullptr;
  TQXSDBCheckBox* chkEDITADO = nullptr;
  // "Discriminação do Serviço"
  QWidget* tsDiscriminacao = nullptr;
  TQXSDBMemo* cDISCRIMINACAO = nullptr;
  // "Dados da NF-e"
  QWidget* tsDadosNFe = nullptr;
  // "Informações Gerais" of a received service invoice
  QWidget* tsInformacoesGerais = nullptr;
  TQXSDBEdit* cBASEDECALCULOInf = nullptr;
  TQXSDBEdit* cDEDUCAOSERVICOInf = nullptr;
  TQXSDBEdit* cVALORSERVICOInf = nullptr;

  // The page by the type's NFE and the branch; PodeAlterar is the movement's edit right.
  void Ajusta(bool PodeAlterar);
  // The receipt's parts by its status.
  void AjustaReciboNFe();

private:
  void CriaRecibo();
  void CriaInformacoesGerais();
  // VALORSERVICO := BASEDECALCULO - DEDUCAOSERVICO of a received invoice.
  void CalculaValorServico();
  TfdMDMovimento* FForm;
  bool FPodeAlterar = false;
  bool FRecebida = false;
  bool FCalculando = false;
  TQXSDataSource* dsMov = nullptr;
  TQXSDataSource* dsNFE = nullptr;
  TQXSDataSource* dsStatus = nullptr;
  TQXSDataSource* dsSituacao = nullptr;
  TQXSDataSource* dsTipoRecibo = nullptr;
};
