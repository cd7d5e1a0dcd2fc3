#pragma once
#include "QXSEdit.h"

class QComboBox;
class QTabWidget;
class TeditValue;
class QGroupBox;
class QLabel;
class QLineEdit;
class TAction;
class TDataSource;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSLabel;
class TQXSLookupSearchKey;
class TQXSDBMemo;
class TPLCampoComplView;
class QAction;
class TdmMovimento;
class TQXSQuery;

// "Item": one item of the movement under edit, over the item dataset of the movement data
// module; its save only posts the cached item (the header's save stores the movement).
class TfdItemMovimento : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdItemMovimento(QWidget* Owner = nullptr);
  ~TfdItemMovimento() override;

  QWidget* tsIdentificacao = nullptr;
  QWidget* tsTributos = nullptr;
  QWidget* tsExportacao = nullptr;
  QWidget* pnlCodigoPrd = nullptr;
  QWidget* pnlEAN = nullptr;
  TQXSLabel* lblCodigoPrd = nullptr;
  TQXSLookupSearchKey* cCODIGOPRD = nullptr;
  TQXSLookupSearchKey* cIDPRD = nullptr;
  TQXSLabel* lblEAN = nullptr;
  TQXSLookupSearchKey* cVALORCODIGOPRD = nullptr;
  QLabel* lblDescricaoPrd = nullptr;
  TQXSLabel* lblUnidade = nullptr;
  TQXSLookupSearchKey* cCODUND = nullptr;
  TQXSLookupSearchKey* cDESCUND = nullptr;
  TQXSLabel* lblQuantidade = nullptr;
  TQXSDBEdit* cQUANTIDADE = nullptr;
  TQXSLabel* lblPrecoUnitario = nullptr;
  TQXSDBEdit* cPRECOUNITARIO = nullptr;
  QLabel* lblSelecaoPreco = nullptr;
  QComboBox* cmbPrecoUnitario = nullptr;
  TQXSDBCheckBox* chkPRECOEDITADO = nullptr;
  TQXSLabel* lblValorTotal = nullptr;
  TQXSDBEdit* cVALORTOTALITEM = nullptr;
  QGroupBox* gbValores = nullptr;
  QLabel* lblDesconto = nullptr;
  QLabel* lblDespesa = nullptr;
  QLabel* lblValor = nullptr;
  QLabel* lblPercentual = nullptr;
  TQXSDBEdit* cVALORDESC = nullptr;
  TQXSDBEdit* cVALORDESP = nullptr;
  TQXSDBEdit* cPERCENTUALDESC = nullptr;
  TQXSDBEdit* cPERCENTUALDESP = nullptr;
  QLabel* lblMultiplo = nullptr;
  QLabel* lblMultiploValor = nullptr;
  QToolButton* btnSaldos = nullptr;
  QToolButton* btnRecalcular = nullptr;
  // the stone lots of the item
  QToolButton* btnCustom = nullptr;
  QToolButton* btnAtualizaQtdLotes = nullptr;
  QToolButton* btnCaixas = nullptr;
  QToolButton* btnAtualizaMetragem = nullptr;
  QToolButton* btnSelLotesRef = nullptr;
  QToolButton* btnDetalhaItem = nullptr;
  // "Lote": available lots of the product and the lots of the item
  QWidget* tsLote = nullptr;
  TDataSource* dsLotePrd = nullptr;
  TDataSource* dsItmLotePrd = nullptr;
  TQXSDBGrid* grdLotesDisponiveis = nullptr;
  TQXSDBGrid* grdLotesSelecionados = nullptr;
  QLineEdit* edQuantidadeLote = nullptr;
  QLineEdit* edLocalizaLote = nullptr;
  QLineEdit* edDiferenca = nullptr;
  QLineEdit* edQtdPecas = nullptr;
  TQXSDBEdit* cQUANTIDADE2 = nullptr;
  QPushButton* btnIncluirLote = nullptr;
  QPushButton* btnExcluirLote = nullptr;
  QPushButton* btnAplicar = nullptr;
  QPushButton* btnLocalizaLote = nullptr;
  QPushButton* btnConfigLotes = nullptr;
  TAction* actRecalcular = nullptr;
  TDataSource* dsTrbItem = nullptr;
  TQXSDBGrid* grdTributos = nullptr;
  TQXSLabel* lblRegistroExportacao = nullptr;
  TQXSDBEdit* cREGISTROEXPORTACAO = nullptr;
  TQXSLabel* lblDataRE = nullptr;
  TQXSDBEdit* cDATARE = nullptr;

  // "Rateios": the item's apportionment over cost centres and departments.
  QWidget* tsRateios = nullptr;
  QTabWidget* pcRateios = nullptr;
  QWidget* tsRatCCusto = nullptr;
  QWidget* tsRatDepto = nullptr;
  TDataSource* dsRatCCu = nullptr;
  TDataSource* dsRatDep = nullptr;
  TQXSDBGrid* grdRatCCu = nullptr;
  TQXSDBGrid* grdRatDep = nullptr;
  TQXSLookupSearchKey* cCODCCUSTORat = nullptr;
  TQXSLookupSearchKey* cCODDEPARTAMENTORat = nullptr;
  TeditValue* edPercentualCCu = nullptr;
  TeditValue* edValorCCu = nullptr;
  QLineEdit* edHistoricoCCu = nullptr;
  TeditValue* edValorDep = nullptr;
  TeditValue* edPercentualDep = nullptr;
  QPushButton* btnIncluirRatCCu = nullptr;
  QPushButton* btnExcluirRatCCu = nullptr;
  QPushButton* btnIncluirRatDep = nullptr;
  QPushButton* btnExcluirRatDep = nullptr;
  QLabel* lblTotalRateado = nullptr;
  QLabel* lblDiferencaRateio = nullptr;
  // "Histórico", "Tabelas", "Integrações" (with "Fiscal"), "Importação".
  QWidget* tsHistorico = nullptr;
  QWidget* tsTabelas = nullptr;
  QWidget* tsIntegracoes = nullptr;
  QTabWidget* pcIntegracoes = nullptr;
  QWidget* tsFiscal = nullptr;
  QGroupBox* rgProcedencia = nullptr;
  QWidget* tsImportacao = nullptr;
  QPushButton* btnResumoTributos = nullptr;
  // "Histórico": message and payment condition, "Mensagens", the caret panel.
  TQXSDBMemo* cHISTORICOItem = nullptr;
  TQXSLookupSearchKey* cCODMEN = nullptr;
  TQXSLookupSearchKey* cCODCPG = nullptr;
  QPushButton* btnMensagens = nullptr;
  QWidget* pnlPosicaoCursor = nullptr;
  QLabel* lblLinhaCursor = nullptr;
  QLabel* lblColunaCursor = nullptr;
  QAction* actPosicaoCursor = nullptr;
  // "Outros Valores"
  QWidget* tsOutrosValores = nullptr;
  QGroupBox* gbOrcamento = nullptr;
  QGroupBox* gbRateioValores = nullptr;
  QGroupBox* gbOutrosValoresItem = nullptr;
  QGroupBox* gbComissao = nullptr;
  // "Fiscal": the energy or communication classification
  TQXSLabel* lblClassifEnergia = nullptr;
  TQXSDBEdit* cIDCLASSIFENERGIACOMUNIC = nullptr;
  // "Anexos" and "Campos Complementares"
  QWidget* tsAnexos = nullptr;
  TDataSource* dsItmAnexo = nullptr;
  TQXSDBGrid* grdAnexos = nullptr;
  QWidget* tsCamposCompl = nullptr;
  TDataSource* dsItmMovCompl = nullptr;
  TPLCampoComplView* CampoComplView = nullptr;

  // The caret's line and column (from 1) shown in the history panel.
  void AtualizaPosicaoCursor();
  // "Mensagens": the company's messages, dropped onto the item's history.
  void MostraMensagens();
  // "Total Rateado:" and "Diferença:" of the apportionment sub-page shown.
  void AtualizaTotaisRateio();
  // The item's fiscal record follows the current item.
  void FiltraFiscalItem();
  // The help context of the page shown.
  void AtualizaAjuda();
  // The warning of a unit typed over the one the item was read with.
  void cCODUNDChange();

  void btnIncluirRatCCuClick();
  void btnIncluirRatDepClick();
  void edPercentualCCuExit();
  // The tax grid's optional columns by the type's item taxes.
  void AjustaColunasTributos();
  // The origin choice of "Fiscal" from the item's CST.
  void AjustaProcedencia();
  void rgProcedenciaClick(int Indice);

  // The user may change the item (rights on the movement).
  bool PodeEditar() const { return FPodeEditar; }
  // The product-dependent controls and the caption follow the current item.
  void AtualizaProduto();
  void Recalcula();
  // "Saldos e Custos" of the item's product.
  void MostraSaldos();
  void btnSalvarItemClick();
  void btnNovoItemClick();
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

  // Lot page commands.
  void AtualizaDiferencaLote();
  void btnIncluirLoteClick();
  void btnExcluirLoteClick();
  void btnAplicarClick();
  void LocalizaLote();
  void cQUANTIDADE2Exit();
  void AtualizaQuantidadeLotes();
  void AtualizaMetragemItem();
  void SelecaoLotesReferencia();
  // The key of the available-lots grid's layout: form, grid and movement type.
  QString ChaveGradeLotes() const;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormCloseQuery() override;
  void FormDestroy() override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CriaPaginaLote();
  void CriaPaginasItem();
  void ConfiguraPaginasItem();
  void PaginaItemAlterada(QWidget* Pagina);
  void ConfiguraOutrasPaginas();
  void AtualizaBotoesLote();
  void PaginaAlterada(int Indice);
  void LoteDisponivelAlterado();
  bool PaginaLoteVisivel();
  void ConfiguraTipoMovimento();
  void ConfiguraCodigoProduto();
  void ConfiguraFiltros();
  void CarregaFontesPreco();
  void ConfiguraExportacaoImportacao();
  void ConfiguraUnidades();
  void AjustaControlesPorCampos();
  void AplicaPermissao();
  void ItemAfterScroll(TDataSet* DataSet);
  void cLOOKIDPRDExit();
  void cmbPrecoUnitarioChange(int Indice);
  void MontaTitulo();
  QString MensagemProduto(const QString& Codigo) const;
  QString Texto(const QString& Campo) const;
  TdmMovimento* Modulo() const;

  QVariant FIdPrdAtual;
  QVariant FSeqAtual;
  TDataSetNotifyEvent FAfterScrollAnterior;
  bool FLigado = false;
  bool FPodeEditar = true;
  bool FConfigurandoFontes = false;
  QString FCampoCodigo;
  TQXSQuery* qMensagens = nullptr;
  // the unit warning was shown since the unit left the one read
  bool FAvisouUnidade = false;
  bool FSomandoRateio = false;
};

extern TfdItemMovimento* fdItemMovimento;

// The link form of the movement's item list: the form variable and class that its New
// (NewRecord) and Edit (ShowRecord) open.
void ItemMovimentoLinkForm(QObject* Sender, TFormReference& Reference, TFormClass& FormClass);
// Opens the item form as the item list does: on a new item, or on the current one.
TfdItemMovimento* AbreItemMovimento(bool Novo, bool Modal = false);
