#pragma once
#include "PEdCfo.h"

class TQXSDBLookupComboBox;
class TQXSViewPanel;
class QToolButton;
class TdmCFOExt;
class TCfoContabilidade;
class TCfoDadosBancarios;
class TCfoAnexos;
class TCfoRateios;
class TCfoCredito;
class TCfoImpostos;

// The customer/supplier edit form users work with: the row with its payment and delivery
// addresses, defaults, optional fields and other commercial data. Before any move away
// from the record (New, scroll, search, Save, OK) the record and all its details are
// written in one step; a refusal keeps the user on the record with one warning.
class TfdCliForExt : public TfdCliFor {
  Q_OBJECT
public:
  explicit TfdCliForExt(QWidget* Owner = nullptr);
  ~TfdCliForExt() override;

  // The controls of one address (main, payment or delivery).
  struct TEndereco {
    QWidget* Pagina = nullptr;
    TFrmCEP* CEP = nullptr;
    TQXSDBEdit* Rua = nullptr;
    TQXSDBEdit* Numero = nullptr;
    TQXSDBEdit* Complemento = nullptr;
    TQXSDBEdit* Bairro = nullptr;
    TQXSLookupSearchKey* Estado = nullptr;
    TQXSLookupSearchKey* Municipio = nullptr;
    TQXSDBEdit* CaixaPostal = nullptr;
    TQXSLookupSearchKey* Pais = nullptr;
    TQXSDBLookupComboBox* TipoRua = nullptr;
    TQXSDBLookupComboBox* TipoBairro = nullptr;
    QWidget* pnlCidade = nullptr;
    TQXSDBEdit* Cidade = nullptr;
    TQXSDBEdit* Telefone = nullptr;
    TQXSDBEdit* Fax = nullptr;
    TQXSDBEdit* Email = nullptr;
    TQXSDBEdit* Contato = nullptr;
    QWidget* Painel = nullptr;  // the Brazilian address controls
    TFrmMorada* Morada = nullptr;  // the Portuguese frame (payment and delivery)
    QString Sufixo;  // "", "PGTO" or "ENTREGA"
  };

  TdmCFOExt* ModuloExt() const;

  TQXSDataSource* dsFCFODef = nullptr;

  TQXSLookupSearchKey* cCODTCF = nullptr;
  QLabel* lCODTCF = nullptr;
  TQXSDBCheckBox* cCONTRIBUINTE = nullptr;
  QLabel* lSUFRAMA = nullptr;
  TQXSDBEdit* cSUFRAMA = nullptr;
  QLabel* lTIPOOPCOMBUSTIVEL = nullptr;
  TQXSDBLookupComboBox* cTIPOOPCOMBUSTIVEL = nullptr;
  QLabel* lDTNASCIMENTO = nullptr;
  TQXSDBEdit* cDTNASCIMENTO = nullptr;
  QLabel* lESTADOCIVIL = nullptr;
  TQXSDBLookupComboBox* cESTADOCIVIL = nullptr;

  TEndereco EndPrincipal;
  TEndereco EndPagamento;
  TEndereco EndEntrega;
  QWidget* tsPagamento = nullptr;
  QWidget* tsEntrega = nullptr;
  TFrmMorada* FrmMoradaPgto = nullptr;
  TFrmMorada* FrmMoradaEntrega = nullptr;
  TQXSDBEdit* cCEPCAIXAPOSTAL = nullptr;
  QPushButton* btnRepetir = nullptr;

  QWidget* tsEnderecosEntrega = nullptr;
  TQXSDataSource* dsEndereco = nullptr;
  TQXSViewPanel* pnlEndereco = nullptr;
  TQXSDBGrid* dbgEndereco = nullptr;

  QWidget* tsContatos = nullptr;
  TQXSDataSource* dsFcfoContato = nullptr;
  TQXSViewPanel* pnlFcfoContato = nullptr;
  TQXSDBGrid* dbgContato = nullptr;

  QWidget* tsRepPrd = nullptr;
  TQXSQuery* qRep = nullptr;
  TQXSQuery* lookrep = nullptr;
  TQXSQuery* qTipoPrd = nullptr;
  TQXSDataSource* dsRep = nullptr;
  TQXSDBGrid* dbgRep = nullptr;
  QToolButton* btnIncluirRep = nullptr;
  TQXSLookupSearchKey* cCODRPR = nullptr;
  TQXSLookupSearchKey* cCODTBFAT = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // posts the row being edited
  QToolButton* SpeedButton2 = nullptr;  // deletes the current row

  QWidget* tsOpcionais = nullptr;
  TQXSDBEdit* cOpcional[10] = {};  // CAMPOALFAOP1..3, VALOROP1..3, DATAOP1..3, CAMPOLIVRE
  QLabel* lOpcional[10] = {};

  QWidget* tsDefaults = nullptr;
  TQXSLookupSearchKey* cCODTBPCN[5] = {};
  QLabel* lCODTBPCN[5] = {};
  TQXSLookupSearchKey* cLOOKCODFILIAL = nullptr;
  TQXSLookupSearchKey* cLOOKCODDEPARTAMENTO = nullptr;
  TQXSLookupSearchKey* cLOOKCODCCUSTO = nullptr;
  TQXSLookupSearchKey* cLOOKCODCXA = nullptr;
  TQXSDBEdit* cTIPOCONTABILLAN = nullptr;
  QLabel* lIDPGTO = nullptr;
  TQXSDBEdit* cIDPGTO = nullptr;
  QGroupBox* grpCobranca = nullptr;
  TQXSDBEdit* cCODBANCOCOBRANCA = nullptr;
  TQXSDBEdit* cCNABCARTEIRA = nullptr;

  QWidget* tsParametros = nullptr;
  TQXSDBEdit* cDATACRIACAO = nullptr;
  TQXSDBEdit* cDATAULTMOVIMENTO = nullptr;
  TQXSDBEdit* cDATAULTALTERACAO = nullptr;

  // Pages of their own files.
  TCfoContabilidade* Contabilidade = nullptr;
  TCfoDadosBancarios* DadosBancarios = nullptr;
  TCfoAnexos* Anexos = nullptr;
  TCfoRateios* Rateios = nullptr;
  TCfoCredito* Credito = nullptr;
  TCfoImpostos* Impostos = nullptr;

  QWidget* tsOutrosDados = nullptr;
  TQXSLookupSearchKey* cLOOKCODTRA = nullptr;
  TQXSLookupSearchKey* cLOOKCODVEN = nullptr;
  TQXSDBEdit* cDTINICATIVIDADES = nullptr;
  TQXSDBEdit* cPATRIMONIO = nullptr;
  TQXSDBEdit* cNUMFUNCIONARIOS = nullptr;
  TQXSLookupSearchKey* cLOOKCODRPR = nullptr;
  QGroupBox* grpCondPagto = nullptr;
  QLabel* lCODCPG = nullptr;
  TQXSLookupSearchKey* cLOOKCODCPG = nullptr;
  QLabel* lCODCPGVENDA = nullptr;
  TQXSLookupSearchKey* cLOOKCODCPGVENDA = nullptr;

  // Writes the record and its details in one step after the checks: false, with one
  // warning and nothing written, when one refuses.
  bool GravaPendencias(bool Confirma);

  void btnNovoClick() override;
  void btnSalvarClick() override;
  void btnOKClick() override;
  void btnProcurarClick() override;
  void btnRepetirClick();
  // The copy dialog's handler: the current record, or every record, into company To.
  void ChildCtrlCopyRecords(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite);
  void DoDataChange(TField* Field) override;
  // Before another address page is shown from the keyboard. In Portugal the page being
  // left takes the focus first, so that the exit checks of its frame run while it is shown;
  // false, and the page stays, when a check refused what was typed. (A click on a tab takes
  // the focus by itself.)
  bool PageCtrlEnderecoChanging();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void btnScrollClick(TAction* Sender) override;
  void PageCtrlChange() override;
  void ConfiguraFrameCEP() override;
  void CEPPesquisado() override;
  void AjustaCategoria() override;
  void cPAGRECExit() override;
  void cPESSOAFISOUJURExit() override;
  void cCODCOLIGADAClick() override;
  QList<TDataSet*> DataSetsAbertos() const override;

private:
  friend class TCfoContabilidade;
  friend class TCfoImpostos;
  TEndereco CriaEndereco(QWidget* Pagina, const QString& Sufixo);
  // Portugal: the payment or delivery address in its frame, over the suffix's columns.
  void ConectaMoradaEndereco(const TEndereco& E, const QString& CampoPais);
  void DesconectaMoradas();
  void CriaRepresentantes();
  // Opens the representatives of the record shown (again only when it changed).
  void ReabreRepresentantes();
  void AtualizaTiposCliFor();
  void AjustaCondicoesPagamento();
  void AjustaCobranca();
  void AjustaOpcionais();
  void AjustaCidades();
  void AplicaFiltrosBusca();
  void FiltraDepartamento();
  // The default row of a new record exists before its page is edited.
  void InsereDefaults();
  bool FCriado = false;
};

extern TfdCliForExt* fdCliForExt;
