#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include "MDuMovContexto.h"
#include "QXSEdit.h"
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class TAction;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBGrid;
class TQXSDBMemo;
class TQXSDBText;
class TQXSDataSource;
class TMovAnexos;
class TMovObservacoes;
class TMovPedras;
class TMovRateios;
class TMovRetencoes;
class TMovNFTerceiros;
class TMovTransporte;
class TMovIntegracoes;
class TQXSQuery;
struct TMovControlesPorCampos;
class TQXSLookupSearchKey;
class TQXSLookupMaskSearchKey;
class TTMV;
class TdmMovimento;

// "Movimento": the header of one movement of the movement data module, on pages shaped by
// its movement type, with its items. Saving, cancelling and deleting are the module's.
class TfdMDMovimento : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdMDMovimento(QWidget* Owner = nullptr);
  ~TfdMDMovimento() override;

  bool EmFaturamento = false;
  bool ImprimeAposSalvar = true;
  // From creation to the first show a read the pages' adjustments repeat for the same
  // movement takes its first answer; Le reads it otherwise.
  QVariant LeituraAbertura(const QString& Chave, const std::function<QVariant()>& Le);
  // Whether the stored movement IdMov has taxes of its own (Itens false) or of its items: both
  // read by one statement, once while the form opens.
  bool TemTributosGravados(int IdMov, bool Itens);
  // The adjustment at the first show, right after the creation's: what that one read is kept.
  bool ReajusteDaAbertura() const { return FReusaDireitos; }
  // A page of PageCtrl whose tab goes in when it is first shown, at the place it takes among
  // the tabs added before and after it; the page is held hidden until then. A null Pagina
  // keeps the place for a page made later.
  void ReservaAba(QWidget* Pagina, const QString& Titulo);
  // The tab of Pagina shown or hidden; a reserved page's tab goes in when it is first shown.
  void MostraAba(QWidget* Pagina, bool Visivel);
  bool MarcaItensFaturamento = false;

  // Pages.
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsCabecalho = nullptr;
  QWidget* tsTributos = nullptr;
  QWidget* tsTabelas = nullptr;
  // Made when a transfer type is first adjusted, or by PaginaTransferencia; null until then.
  QWidget* tsTransferencia = nullptr;
  QWidget* PaginaTransferencia();
  QWidget* tsObservacoes = nullptr;
  // Identification page.
  QGroupBox* gbStatus = nullptr;
  TQXSDBText* cCALCSTATUS = nullptr;
  TQXSDBText* cCODTMV = nullptr;
  QLabel* lFilial = nullptr;
  QLabel* pnlAviso = nullptr;
  QGroupBox* gbIdentificacao = nullptr;
  TQXSDBEdit* cIDMOV = nullptr;
  TQXSDBEdit* cNUMEROMOV = nullptr;
  TQXSLookupSearchKey* cSERIE = nullptr;
  // The sub-series, second number, time, destination lookups and commissions: made when their
  // field would first show (CriaAdiados); null until then.
  TQXSDBEdit* cSUBSERIE = nullptr;
  TQXSDBEdit* cSEGUNDONUMERO = nullptr;
  TQXSDBEditDate* cDATAEMISSAO = nullptr;
  TQXSDBEditDate* cDATASAIDA = nullptr;
  TQXSDBEdit* cHORASAIDA = nullptr;
  QWidget* pnlCliFor = nullptr;
  // The party's controls: made when a type shows the panel (CriaCliFor); null until then.
  QLabel* lCliFor = nullptr;
  TQXSLookupSearchKey* cCODCFO = nullptr;
  TQXSLookupSearchKey* cNOMECFO = nullptr;
  TQXSLookupSearchKey* cCGCCFO = nullptr;
  // The delivery address of the party (sales only).
  QPushButton* btnSeleEndereco = nullptr;
  QWidget* pnlFilialDestino = nullptr;
  TQXSLookupSearchKey* cCODFILIALDESTINO = nullptr;
  TQXSLookupSearchKey* cCODLOCDESTINO = nullptr;
  QWidget* pnlLocal = nullptr;
  TQXSLookupSearchKey* cCODLOC = nullptr;
  TQXSLookupSearchKey* cIDNAT = nullptr;
  TQXSLookupSearchKey* cCODCPG = nullptr;
  TQXSLookupSearchKey* cCODVEN1 = nullptr;
  TQXSDBEdit* cPERCCOMISSAO = nullptr;
  TQXSLookupSearchKey* cCODRPR = nullptr;
  TQXSDBEdit* cCOMISSAOREPRES = nullptr;
  QGroupBox* gbItens = nullptr;
  QPushButton* btnNovoItem = nullptr;
  QPushButton* btnEditarItem = nullptr;
  QPushButton* btnExcluirItem = nullptr;
  QPushButton* btnLanctosAbertos = nullptr;
  TQXSDBGrid* grdItens = nullptr;
  TQXSDBEdit* cVALORBRUTO = nullptr;
  TQXSDBEdit* cVALOROUTROS = nullptr;
  TQXSDBEdit* cVALORLIQUIDO = nullptr;
  QLabel* lSubTotal = nullptr;
  // The entries and invoices the movement generated.
  QPushButton* btnFinanceiro = nullptr;
  // The payment lines of the movement (types that edit payment forms).
  QPushButton* btnPagamentos = nullptr;
  // The accounting view of the stored movement.
  QPushButton* btnContabilizacao = nullptr;
  // Header page: made when "Cabeçalho" is first shown, when a type that controls safety
  // devices is adjusted, or by CriaCabecalho; null until then.
  void CriaCabecalho();
  bool CabecalhoCriado() const { return cNORDEM != nullptr; }
  TQXSDBEdit* cNORDEM = nullptr;
  QLabel* lNORDEM = nullptr;
  TQXSLookupSearchKey* cCODFILIALENTREGA = nullptr;
  QLabel* lCODFILIALENTREGA = nullptr;
  TQXSLookupSearchKey* cCODLOCENTREGA = nullptr;
  TQXSLookupSearchKey* cCODDEPARTAMENTO = nullptr;
  TQXSLookupSearchKey* cCODTDO = nullptr;
  TQXSLookupMaskSearchKey* cIDNAT2 = nullptr;
  TQXSDBEditDate* cDATAENTREGA = nullptr;
  TQXSDBEditDate* cDATALANCAMENTO = nullptr;
  // "Dispositivo de Segurança:": the numbering authorisation and the safety devices.
  QGroupBox* gbDispositivoSeg = nullptr;
  TQXSLookupSearchKey* cIDAIDF = nullptr;
  // Made when a type that controls safety devices is first adjusted; null until then.
  TQXSDBGrid* grdDispSeg = nullptr;
  // The currency of the net value.
  TQXSLookupSearchKey* cCODMOEVALORLIQUIDO = nullptr;
  // The item kind and the Z reduction of the status group, shown as their fields are.
  QLabel* lTipoItens = nullptr;
  QLabel* cTipoItens = nullptr;
  QLabel* lReducaoZ = nullptr;
  QLabel* cReducaoZ = nullptr;
  // The optional tables: financial (CODTB1PCN..) and stock (CODTB1FAT..), 1 to 5, and the
  // cost centre: made when "Tabelas" is first shown (or by CriaTabelas); null until then.
  TQXSLookupMaskSearchKey* cCODTBPCN[5] = {};
  TQXSLookupMaskSearchKey* cCODTBFAT[5] = {};
  TQXSLookupSearchKey* cCODCCUSTO = nullptr;
  void CriaTabelas();
  bool TabelasCriadas() const { return cCODCCUSTO != nullptr; }
  // Taxes, transfer and notes. The tax list is made when its page is first shown; null
  // until then.
  TQXSDBGrid* grdTributos = nullptr;
  // The transfer page's controls: made when a transfer type is first adjusted (or by
  // CriaTransferencia); null until then.
  void CriaTransferencia();
  QLabel* lTransferencia = nullptr;
  TQXSLookupSearchKey* cCODDEPTODESTINO = nullptr;
  // "Observações": made when the page is first shown (or by CriaObservacoes); null until then.
  void CriaObservacoes();
  bool ObservacoesCriadas() const { return cHISTORICO != nullptr; }
  TQXSLookupSearchKey* cCODMEN = nullptr;
  TQXSLookupSearchKey* cCODMEN2 = nullptr;
  TQXSDBEdit* cOBSERVACAO = nullptr;
  TQXSDBEdit* cCAMPOLIVRE1 = nullptr;
  TQXSDBEdit* cCAMPOLIVRE2 = nullptr;
  TQXSDBEdit* cCAMPOLIVRE3 = nullptr;
  TQXSDBMemo* cHISTORICO = nullptr;
  // The standard messages dragged into the history; the read-only history (TIPOHISTORICO 1).
  QPushButton* btnMensagens = nullptr;
  QPushButton* btnHistorico = nullptr;
  QPushButton* btnResumoTributos = nullptr;
  // "Copiar Histórico de outro Movimento" and its panel.
  QPushButton* btnCopiaHistorico = nullptr;
  QWidget* pnlCopiaHistorico = nullptr;
  QLineEdit* eNumeroMovCopia = nullptr;
  QLineEdit* eFilialCopia = nullptr;
  QPushButton* btnCopiar = nullptr;
  QPushButton* btnFecharCopia = nullptr;
  // "Integração Fiscal": the material and sub-contract deductions with their summaries, made
  // when the page is first shown (or by CriaDeducoes); null until then.
  QWidget* tsIntegracaoFiscal = nullptr;
  void CriaDeducoes();
  bool DeducoesCriadas() const { return cVLRDEDUCAOMATERIAL != nullptr; }
  TQXSDBEdit* cVLRDEDUCAOMATERIAL = nullptr;
  QPushButton* btnResumoMaterial = nullptr;
  TQXSDBEdit* cVLRDEDCAOSUBEMPREITADA = nullptr;
  QPushButton* btnResumoSubEmpreitada = nullptr;
  // The "Anexos" page.
  TMovAnexos* Anexos = nullptr;
  // The "NF Terceiros" page.
  TMovNFTerceiros* NFTerceiros = nullptr;
  // "Rateios"; the withholding fields and the typed net value; the history rules and the
  // complementary fields; the stone pages and tools.
  TMovRateios* Rateios = nullptr;
  TMovRetencoes* Retencoes = nullptr;
  TMovObservacoes* Observacoes = nullptr;
  TMovPedras* Pedras = nullptr;
  // The transport, transport document and import/export pages.
  TMovTransporte* Transporte = nullptr;
  // The fiscal fields by document type, the extemporaneous mark and the final consumer.
  TMovIntegracoes* Integracoes = nullptr;
  TAction* actRecalcular = nullptr;

  void SetContexto(TFaturamentoContexto* Contexto);
  // New, Save, Delete and Undo hidden.
  void OcultaBotoesEdicao();
  // Every editing control off; grids read-only; only Cancel and Help act.
  void ModoSomenteLeitura();
  void Commit() override;
  void Rollback() override;
  void RecalculaMovimento();
  // The open entries of the movement's party; without a party Avisa says so.
  void MostraLanctosAbertos(bool Avisa);
  void btnFinanceiroClick();
  void btnContabilizacaoClick();
  // The key of the item grid's layout and sort order: it names the movement type.
  QString ChaveGrade() const;
  void PreparaTela();
  void AjustaColunasItens();
  void AjustaControles();
  void AjustaFiltrosLookups();
  // The payment condition's filter by the type's reference motive and family.
  void FiltraCondicaoPagamento();
  // The location lookups of a branch: the list of the branch, or the current value only.
  void FiltraLocalPorFilial(TQXSLookupSearchKey* Lookup, const char* CampoFilial, const char* CampoLocal);
  QString FiltroLocalPorFilial(const char* CampoFilial);
  void AjustaFiltroTipoDocumento();
  // The branch name, the item kind and the Z reduction shown by their fields.
  void AjustaDescricoes();
  // The series shown when empty or of the type.
  void AjustaSerie();
  bool SerieDoTipo();
  // The tax grid's read-only columns, the tributes page and the safety devices by the type.
  void AjustaTributos(bool Editavel);
  // The apportionment's cost-centre lookups by the cost-centre mask rule of the type.
  void AjustaMascarasRateio();
  // Controls made on a page after the form was adjusted take what the show and the
  // adjustments gave the others: their fields' rules, the required marks and colours.
  void AjustaControlesFeitos(const QList<QWidget*>& Raizes);
  // The transport page's captions of the carriers and of the nature's party, and that party's
  // code mask, once its controls are made.
  void AjustaRotulosTransporte();

  // Item tools of the grid's menu and of the buttons over the grid.
  QPushButton* btnAtribuiPreco = nullptr;
  QPushButton* btnAgrupaItens = nullptr;
  QPushButton* btnCopiaNatureza = nullptr;
  QPushButton* btnExpandePrdComposto = nullptr;
  QPushButton* btnExpandeEstrutura = nullptr;
  QPushButton* btnExpandeGrid = nullptr;
  void ReajustaPrecos();
  void AplicaPercentualQuantidade();
  void AlteraDataEntregaItens();
  void AlteraComissaoVendedor();
  // The chosen price source applied to the selected items (the current one without a selection).
  void AtribuiPrecoItens();
  void AgrupaItensRepetidos();
  void ExpandeItens(bool Estrutura);
  void CopiaNaturezaItens();
  // "Expandir Grid" / "Restaurar Grid".
  void AlternaGradeItens();
  // The last purchases (or the pending orders) of the current item's product; nothing
  // without items.
  void MostraComprasItem(bool Compras);
  // "Mensagens": the company's messages, dragged into the history memo; not modal.
  void MostraMensagens();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormCloseQuery() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void DoStateChange() override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // The page control's data controls and labels, found again only when its widgets change.
  std::unique_ptr<TMovControlesPorCampos> FControlesPorCampos;
  TdmMovimento* Modulo() const;
  void TituloNovo();
  void AjustaRotulos();
  // The code masks of the number, party, natures, cost centre and optional tables.
  void AjustaMascaras(TTMV* T);
  // A cost-centre lookup by the global mask at any level, or by the type's reduced-code mask
  // at the last level only.
  void MascaraCCusto(TQXSLookupSearchKey* K, TTMV* T);
  void AjustaListaCfo();
  // The lookups the type needs, opened at creation through the shared-open count; the same
  // ones released at destruction.
  void AbreLookupsTipo();
  void FechaLookupsTipo();
  void AjustaRegrasTipo(TTMV* T);
  void btnOKMovClick();
  void btnSalvarMovClick();
  void btnNovoMovClick();
  void btnExcluirMovClick();
  // The item list's Delete: the selected items (or the current one) after the question.
  void acnDelItemExecute();
  void AposRolarCabecalho(TDataSet* D);
  void EscolhaDoServico(QVariant& Escolha);
  void CarregaOrdemItens();
  void AplicaSomenteLeitura();
  // The item form on a new item or on the current one.
  void AbreItem(bool Novo);
  void CriaFerramentasItens(QBoxLayout* Botoes);
  void AjustaFerramentasItens();
  // Refused with Mensagem unless the movement is pending.
  bool VerificaPendente(const QString& Mensagem);
  // The selected rows of the item grid as item bookmarks; the current one without a selection.
  QList<QByteArray> ItensSelecionados();
  // Controls of the identification page made when their field would first show: the field and
  // what makes, places and links the control.
  struct TControleAdiado {
    const char* Campo;
    std::function<QWidget*()> Cria;
  };
  QList<TControleAdiado> FAdiados;
  // An edit of the header's field Campo at row L, column C of Pai's grid, with its label; a
  // Tamanho above 0 is its length.
  void AdiaEdit(TQXSDBEdit*& Controle, QWidget* Pai, int L, int C, const QString& Rotulo, const char* Nome,
                const char* Campo, int Largura, int Tamanho = 0);
  // Those whose field would show now made, all of them without a header.
  void CriaAdiados();
  // The party's controls, when the type shows their panel, taking what was set before them;
  // the controls made.
  QList<QWidget*> CriaCliFor();
  QString FRotuloCliFor;
  bool FSeleEndereco = false;
  bool FListaCfoAjustada = false;
  bool FMascarasAjustadas = false;
  std::optional<std::pair<QString, QVariantMap>> FFiltroCfo;
  // The destination lookups' filters until they are made.
  QString FFiltroFilialDestino;
  std::optional<QString> FFiltroLocalDestino;
  bool FExibida = false;
  // The deduction values shown for sales of branches that deduct them.
  void AjustaDeducoes();
  // The deductions' rows as the last adjustment decided.
  void MostraDeducoes();
  QGroupBox* gbDeducoes = nullptr;
  QLabel* FReservaDeducoes = nullptr;
  bool FDeducoes[2] = {};
  bool FDeducoesAjustadas = false;
  void CriaDispositivos();
  void CriaTributos();
  // The filters and masks of the "Tabelas" lookups; nothing before they are made.
  void AjustaFiltrosTabelas();
  void AjustaMascarasTabelas();
  // Before the "Tabelas" lookups are made: the page held by its reserve label while a group
  // of them would show by the fields' rules.
  void AjustaReservaTabelas();
  QLabel* FReservaTabelas = nullptr;
  bool FTabelasVazias[3] = {};
  // The same for "Cabeçalho"; what the adjustments give its controls before they are made is
  // kept by kind (the last of each) and given to them when they are.
  void AjustaReservaCabecalho();
  void NoCabecalho(const char* Chave, std::function<void()> Ajuste);
  QLabel* FReservaCabecalho = nullptr;
  // Until "Observações" is made: an empty label holds the page, whose buttons always show.
  QLabel* FReservaObservacoes = nullptr;
  // What the type and the company give the "Observações" controls: captions, filters, the
  // history's length and its button; nothing before they are made.
  void AjustaObservacoes();
  bool FCabecalhoVazio[3] = {};
  QList<std::pair<QByteArray, std::function<void()>>> FAjustesCabecalho;
  // The tax list's edit triggers and read-only columns as the last adjustment left them.
  void AjustaGradeTributos();
  // The summary T of the movement's project, branch and reference date, its button off meanwhile.
  template <class T> void MostraResumoDeducao(QPushButton* Botao);
  TQXSDataSource* dsMovFiscal = nullptr;
  bool FGradeExpandida = false;
  TQXSQuery* qMensagens = nullptr;
  TQXSDataSource* dsItem = nullptr;
  TQXSDataSource* dsTrbMov = nullptr;
  TQXSDataSource* dsHistorico = nullptr;
  TQXSDataSource* dsDispSeg = nullptr;
  TFaturamentoContexto* FContexto = nullptr;
  bool LigouModoProcessamento = false;
  bool FSomenteLeitura = false;
  bool FColunasItens = false;
  // The item columns went in before the items were linked; the selection is cleared when
  // the screen is prepared.
  bool FColunasAntes = false;
  bool FReusaDireitos = false;
  bool FTributosEditaveis = false;
  // From creation to the first show the rights' checks share their reads, and a read the
  // adjustments repeat for the same movement takes its first answer.
  std::shared_ptr<void> FLeituraDireitos;
  QHash<QString, QVariant> FLidosNaAbertura;
  // The same for the supervisor mark and the user's preferences, until the first show or
  // the next turn of the events, whichever comes first.
  std::shared_ptr<void> FLeiturasAbertura;
  std::function<void(TDataSet*)> FRolagemAnterior;
  QString FChaveGrade;
  QList<QPointer<TDataSet>> FLookupsTipo;
  // The reserved pages in their tab order, each with the count of the other tabs before it.
  struct TAbaReservada {
    QWidget* Pagina;
    QString Titulo;
    int Antes;
  };
  QList<TAbaReservada> FAbasReservadas;
  // The tab of Pagina, a reserved page's put in as it stood at its reservation; -1 for a page
  // neither in nor reserved.
  int InsereAba(QWidget* Pagina);
  // The item tools made with the form by their units, found by name at the first adjustment.
  struct TFerramentasItens {
    bool Achadas = false;
    QPointer<QPushButton> Saldos, Pesos, CodBar, OutroMov;
    QPointer<QAction> Desconto, DataEntrega, UltimasCompras, PedidosPendentes;
  } FFerramentas;
};

extern TfdMDMovimento* fdMDMovimento;

// The tax summary of the movement's items in an information box.
void MostraResumoTributos();

// The header form of the current movement of the movement data module shown modally
// (read-only or editable without the edit buttons); refused while another is open.
class TExibirMovimento {
public:
  static int Exibe(bool SomenteLeitura);
};
int ExibeMovimento(bool SomenteLeitura);
