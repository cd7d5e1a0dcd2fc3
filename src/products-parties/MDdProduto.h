#pragma once
#include "QXSCodeEdit.h"
#include "QXSEdit.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TDataSet;
class TQXSDataSource;
class TQXSDBCheckBox;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSLookupMaskSearchKey;
class TQXSLookupSearchKey;
class TQXSViewPanel;
class TQXSDBEdit;
class TQXSDBMemo;
class TQXSDBRadioGroup;
class TdmProduto;
class TfrmPrdLocBase;

// The serial numbers of a product, served by the stock module once it installs them: its
// serial-number dataset and the edit form of one number. Until then the product form's
// serial-number commands stay disabled with the reason in their hint.
class TServicoNumSerie {
public:
  virtual ~TServicoNumSerie() = default;
  virtual TDataSet* NumSeries() = 0;
  // Keeps the product, whether it is lot-controlled and its mask, and reopens the numbers.
  virtual void Prepara(int IdPrd, bool ControladoPorLote, const QString& Mascara) = 0;
  // The edit form of one serial number, linked to the page's panel.
  virtual void LigaFormNumSerie(QWidget* Dono, TFormReference& Reference, TFormClass& FormClass) = 0;
};
TServicoNumSerie* ServicoNumSerie();
void SetServicoNumSerie(TServicoNumSerie* Servico);

// The product code edit: after the masked edit's own exit checks, the form's.
class TPrdCodigoEdit : public TQXSDBEditMask {
  Q_OBJECT
public:
  using TQXSDBEditMask::TQXSDBEditMask;
  std::function<void()> AoSair;

protected:
  void focusOutEvent(QFocusEvent* Event) override;
};

// "Produtos": one product of the company on its pages; which pages, fields, labels and
// masks it shows follow the company's module parameters.
class TfdProduto : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdProduto(QWidget* Owner = nullptr);
  ~TfdProduto() override;

  TdmProduto* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsDescricao = nullptr;
  QWidget* tsCaracteristicas = nullptr;
  QWidget* tsClassificacao = nullptr;
  QWidget* tsPrecos = nullptr;
  QWidget* tsFabricantes = nullptr;
  QWidget* tsDescontos = nullptr;
  QWidget* tsOutros = nullptr;
  QWidget* tsLocalBase = nullptr;
  QWidget* tsFiscal = nullptr;
  QTabWidget* pcFiscal = nullptr;
  QWidget* tsTrbProduto = nullptr;
  QWidget* tsTrbMunicipio = nullptr;
  QWidget* tsOutrosFiscais = nullptr;
  QWidget* tsDadosEstaduais = nullptr;
  QWidget* tsContrato = nullptr;
  QWidget* tsEstoque = nullptr;
  QWidget* tsCustos = nullptr;
  QWidget* tsCliFor = nullptr;
  QWidget* tsContabilidade = nullptr;
  QWidget* tsSimilares = nullptr;
  QWidget* tsFuncionarios = nullptr;
  QWidget* tsCompl = nullptr;
  QWidget* tsGradeNumerada = nullptr;
  QWidget* tsCodigoBarras = nullptr;
  QWidget* tsNumSerie = nullptr;

  // A detail page: the rows of one detail dataset of the product in a grid, with the
  // buttons that add, change and remove them.
  struct TGradeDetalhe {
    TQXSDataSource* Fonte = nullptr;
    TQXSViewPanel* Painel = nullptr;
    TQXSDBGrid* Grade = nullptr;
  };
  TGradeDetalhe Tributos;
  TGradeDetalhe TributosMun;
  TGradeDetalhe LocInfo;
  TGradeDetalhe Fornecedores;
  TGradeDetalhe Creditos;
  TGradeDetalhe Debitos;
  TGradeDetalhe Similares;
  TGradeDetalhe Funcionarios;
  TGradeDetalhe CodigosEAN;
  TGradeDetalhe Complementos;
  TGradeDetalhe NumSeries;
  QPushButton* btnVisualizarNumSerie = nullptr;
  QPushButton* btnAgrupaCliFor = nullptr;
  QPushButton* btnGeraEAN = nullptr;
  TQXSDBEdit* cValorCompl = nullptr;

  TQXSDBEdit* cIDPRD = nullptr;
  TQXSDBRadioGroup* cTIPO = nullptr;
  QLabel* lCODIGOPRD = nullptr;
  TPrdCodigoEdit* cCODIGOPRD = nullptr;
  QLabel* lCODIGOREDUZIDO = nullptr;
  TQXSDBEditMask* cCODIGOREDUZIDO = nullptr;
  TQXSDBEdit* cCODIGOREDUZIDOTexto = nullptr;
  QLabel* lCODIGOAUXILIAR = nullptr;
  TQXSDBEdit* cCODIGOAUXILIAR = nullptr;
  TQXSDBEdit* cNOMEFANTASIA = nullptr;
  TQXSDBCheckBox* cULTIMONIVEL = nullptr;
  TQXSDBCheckBox* cINATIVO = nullptr;
  TQXSDBCheckBox* cINVENTARIOFISCAL = nullptr;
  TQXSDBMemo* cDESCRICAO = nullptr;
  TQXSDBMemo* cDESCRICAOAUX = nullptr;
  QLabel* lDESCRICAOAUX = nullptr;
  QLabel* lPreco[5] = {};
  TQXSDBEdit* cPRECO[5] = {};
  TQXSLookupSearchKey* cCODMOEPRECO[5] = {};
  QLabel* lTabela[5] = {};
  TQXSLookupSearchKey* cCODTBFAT[5] = {};
  TQXSLookupSearchKey* cDESCTBFAT[5] = {};
  TQXSLookupSearchKey* cCODFAB = nullptr;
  TQXSLookupSearchKey* cNOMEFAB = nullptr;
  TQXSDBEdit* cNUMNOFABRIC = nullptr;
  TQXSLookupSearchKey* cCODUNDCONTROLE = nullptr;
  TQXSLookupSearchKey* cCODUNDVENDA = nullptr;
  TQXSLookupSearchKey* cCODUNDCOMPRA = nullptr;
  TQXSLookupSearchKey* cCODCPG = nullptr;
  QLabel* lCODCPG = nullptr;
  TQXSLookupSearchKey* cCODTIPOAPL = nullptr;
  QLabel* lCODTIPOAPL = nullptr;
  TQXSLookupSearchKey* cGRPFATURAMENTO = nullptr;
  TQXSLookupSearchKey* cTRIBUTACAOECF = nullptr;
  QLabel* lTRIBUTACAOECF = nullptr;
  TQXSDBEdit* cMARGEMBRUTALUCRO = nullptr;
  QLabel* lMARGEMBRUTALUCRO = nullptr;
  QWidget* pnlDatasExtra = nullptr;
  TQXSDBEdit* cDATAEXTRA[2] = {};
  QLabel* lDATAEXTRA[2] = {};
  QGroupBox* gbProcedencia = nullptr;
  QGroupBox* gbMercosul = nullptr;
  QGroupBox* gbDadosFiscais = nullptr;
  QGroupBox* gbNumSerie = nullptr;
  TQXSDBEditMask* cNUMEROCCF = nullptr;
  TQXSDBCheckBox* cUSANUMSERIE = nullptr;
  QLabel* lTEMPO = nullptr;
  TQXSDBEdit* cTEMPO = nullptr;
  QLabel* lTIPOCONTA = nullptr;
  TQXSDBLookupComboBox* cTIPOCONTA = nullptr;
  TQXSLookupSearchKey* cCODIGOIRRF = nullptr;
  TQXSLookupSearchKey* cCODGRD = nullptr;
  TQXSLookupSearchKey* cDESCGRD = nullptr;
  QWidget* pnlGradeNumerada = nullptr;
  QLabel* lGradeNumerada = nullptr;
  QGroupBox* gbNiveisEstoque = nullptr;
  QGroupBox* gbCustoReposicao = nullptr;
  QGroupBox* gbCustoReposicaoB = nullptr;
  QGroupBox* gbCalculoCusto = nullptr;
  TQXSLookupSearchKey* cCODTIP = nullptr;
  TQXSLookupMaskSearchKey* cGERCODCONTA = nullptr;
  TQXSLookupSearchKey* cGERDESCRICAO = nullptr;
  TQXSDBCheckBox* cPESAVEL = nullptr;
  TQXSDBCheckBox* cCONTROLADOPORLOTE = nullptr;
  QWidget* gbLote = nullptr;
  TQXSDBEdit* cVALIDADEMINIMA = nullptr;
  TQXSDBEdit* cDESCONTOVENDA = nullptr;
  TQXSDBEdit* cDESCONTOCOMPRA = nullptr;
  TfrmPrdLocBase* frmPrdLocBase = nullptr;

  // The code exit check: an existing group code typed becomes the next free code below
  // it; a new product takes its parent's numbered grid; the manufacturer's number takes
  // the code when empty.
  void cCODIGOPRDExit();
  // The next free code one level below Base under the product mask; empty when it would
  // leave Base's branch.
  static QString ProximoCodigoDoNivel(const QString& Base);
  void cCONTROLADOPORLOTEClick();
  // The detail rows: a new one or the current one in its dialog, the current one removed.
  void NovoTributo(TGradeDetalhe& Pagina, bool Novo);
  void AbreConta(TGradeDetalhe& Pagina, bool Novo);
  void ExcluiDetalhe(TGradeDetalhe& Pagina);
  void ExcluiFornecedor();
  // Whether the user may change the product's taxes (right 5 of the products, or supervisor).
  static bool PodeAlterarTributos();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

private:
  QWidget* NovaPagina(const char* Nome, const QString& Titulo);
  void CriaPaginaFiscal();
  void CriaPaginasDetalhe();
  TGradeDetalhe CriaGrade(QWidget* Pai, const char* Nome,
                          std::initializer_list<std::pair<const char*, const char*>> Colunas);
  void LigaDetalhes();
  void ConfiguraPaginasDetalhe();
  void FechaBuscasSemTabela();
  void LayoutPortugal();
  void cGERCODCONTAChange();
  bool FMascarandoGer = false;
  void MostraPagina(QWidget* Pagina, bool Visivel);
  void ConfiguraParametros();
  void AtualizaProdutoCorrente();
  void AjustaFormatos();
  void cUSANUMSERIEClick();
  void PreparaNumSerie();
  void btnVisualizarNumSerieClick();
  void btnSalvarProdutoClick();
  void PostaComplementos();
  std::function<void(TDataSet*)> FAposMover;
  bool FAdquirido = false;
};

extern TfdProduto* fdProduto;
