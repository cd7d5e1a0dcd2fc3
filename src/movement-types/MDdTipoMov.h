#pragma once
#include "QXSEdit.h"
#include <QtCore/QHash>
#include <QtCore/QPointer>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTableWidget;
class QToolButton;
class QMenu;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TQXSDataSource;
class TQXSDBBinCheckListBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSLookupControl;
class TTmvEditCodigo;
class TdmTipoMov;

// "Tipo de Movimento": one movement type over its header, item-parameter and extension
// rows. A tree of pages beside a stack of them; each page is built by its own routine.
// The tag tying a group to the check box or edit-mode combo switching it is the dynamic
// property "Tag" of both.
class TfdTipoMov : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTipoMov(QWidget* Owner = nullptr);
  ~TfdTipoMov() override;

  TQXSDataSource* dsItmTmv = nullptr;
  TQXSDataSource* dsTTMvExt = nullptr;
  TQXSDataSource* dsTTrbTmv = nullptr;
  TQXSDataSource* dsTTrbItmTmv = nullptr;
  TQXSDataSource* dsSerieTmv = nullptr;
  TQXSDataSource* dsTtmvTipodoc = nullptr;
  TQXSDataSource* dsNatureza = nullptr;
  TQXSDataSource* dsConsist = nullptr;
  QMenu* popTipoMovCompras = nullptr;

  QTreeWidget* tvPaginas = nullptr;
  QStackedWidget* stPaginas = nullptr;
  // The top pages (each a stack of its sub-pages) and the sub-pages by caption path.
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsItens = nullptr;
  QWidget* tsTabelas = nullptr;
  QWidget* tsTributos = nullptr;
  QWidget* tsValFinanc = nullptr;
  QWidget* tsTransporte = nullptr;
  QWidget* tsCamposLivres = nullptr;
  QWidget* tsFaturamento = nullptr;
  QWidget* tsIntegracao = nullptr;
  QWidget* tsImpressao = nullptr;
  QWidget* tsContabilizacao = nullptr;

  TTmvEditCodigo* cCODTMV = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  QCheckBox* cASSOCIASEGNUMEROCONT = nullptr;
  QList<QCheckBox*> BuscarPrecoEm;  // the price sources; property "Bit" is the bit written
  QString CodigoAnterior;  // the code when the code edit was entered

  // The form's checks, then the type's rows written together by the data module's save.
  void Commit() override;
  void Consiste();
  // The safety-equipment integration's required parameters for its kind (0: none).
  void ConsisteIntegracaoSanio(int Valor);
  // The control of a column ("TTMV.CODTMV"); the first when several edit it.
  QWidget* Controle(const QString& Coluna) const;
  QStringList Colunas() const { return FColunas; }
  // The page of a tree path ("Identificação/Datas"); nullptr when none.
  QWidget* Pagina(const QString& Caminho) const;
  QStringList Caminhos() const;
  void MostraPagina(const QString& Caminho);
  // The code of the type shown and its family: the code begins with Prefixo ("1", "2.2" ...).
  QString CodigoTipo() const;
  bool Familia(const QString& Prefixo) const { return !Prefixo.isEmpty() && CodigoTipo().startsWith(Prefixo); }
  // The level check of the code edit's text against the company's types.
  bool ConfereNivel();
  void cCODTMVExit();
  void AtualizaBuscarPreco();
  void BuscarPrecoClick(QCheckBox* Caixa);
  void tsContabilizacaoShow();
  // Set-up for the current type: family captions, pages and controls.
  void AfterScrollTipoMov();
  // Types whose financial entries are always generated on inclusion.
  bool GeraFinanceiroSempreNaInclusao() const;
  // The optional billing tables offered on the header and item pages.
  void ConfiguraTabelasOpcionais();
  void MostraControle(const QString& Coluna, bool Visivel);
  // Enables or disables the control of "TABLE.COLUMN" with its label.
  void HabilitaControle(const char* Coluna, bool Sim);
  // The reactions of the form to a parameter changed on one of the type's rows.
  void ReageCampo(TField* Campo);
  // The hint pause of the form's controls (5000 ms).
  void AplicaPausaDicas();

  // Page builders, one per sub-page.
  void MontaCaracteristicas(QWidget* P);
  void MontaEmitente(QWidget* P);
  void MontaDadosFiscais(QWidget* P);
  void MontaEscrituracao(QWidget* P);
  void MontaDatas(QWidget* P);
  void MontaFuncionarios(QWidget* P);
  void MontaPagamento(QWidget* P);
  void MontaOutrosDados(QWidget* P);
  void MontaAprovacao(QWidget* P);
  void MontaConsistencias(QWidget* P);
  void MontaItensIdentificacao(QWidget* P);
  void MontaItensPrecos(QWidget* P);
  void MontaItensOutrosDados(QWidget* P);
  void MontaItensEstoque(QWidget* P);
  void MontaItensCustos(QWidget* P);
  void MontaItensRessuprimento(QWidget* P);
  void MontaItensSeparacao(QWidget* P);
  void MontaTabelas(QWidget* P, bool Cabecalho);
  void MontaTributosItens(QWidget* P);
  void MontaTributosMovimento(QWidget* P);
  void MontaDescontosDespesas(QWidget* P);
  void MontaValoresExtras(QWidget* P);
  void MontaRateioValores(QWidget* P);
  void MontaTransporte(QWidget* P);
  void MontaCamposLivres(QWidget* P);
  void MontaCamposComplementares(QWidget* P);
  void MontaFinanceiroOpcoes(QWidget* P);
  void MontaFinanceiroOutros(QWidget* P);
  void MontaFinanceiroValores(QWidget* P);
  void MontaFaturamentoCaracteristicas(QWidget* P);
  void MontaFaturamentoOutras(QWidget* P);
  void MontaImpressao(QWidget* P);
  void MontaContabilGeral(QWidget* P);
  void MontaContabilDiario(QWidget* P);

  // Building blocks of the pages: the current form layout receives the controls.
  QGroupBox* Grupo(const QString& Titulo, int Tag = 0, bool Oculto = false);
  void FimGrupo();
  TQXSDBEdit* Edit(const QString& Rotulo, const char* Coluna, int Tag = 0, bool Oculto = false);
  QCheckBox* Caixa(const QString& Rotulo, const char* Coluna, int Tag = 0, bool Oculto = false,
                   const QString& Marcado = QStringLiteral("1"), const QString& Desmarcado = QStringLiteral("0"));
  TQXSLookupControl* Escolha(const QString& Rotulo, const char* Coluna, const char* Lista, int Tag = 0,
                             bool Oculto = false, const char* Chave = "CODIGO", const char* Mostra = "DESCRICAO");
  TQXSLookupControl* Busca(const QString& Rotulo, const char* Coluna, const char* Tabela, const char* Chave,
                           const char* Mostra, int Tag = 0, bool Oculto = false);
  QWidget* Opcoes(const QString& Rotulo, const char* Coluna, const QStringList& Itens, int Tag = 0,
                  bool Oculto = false);
  TQXSDBBinCheckListBox* ListaBits(const QString& Rotulo, const char* Coluna, const QStringList& Itens);
  TQXSDBGrid* Grade(TDataSource* Fonte, const QStringList& Colunas, const QString& Dica = QString());

  // List editors: complementary fields shown, lot statuses moved and the specific
  // billing selection; edited here, written by the save.
  QListWidget* lbComplMovDisp = nullptr;
  QListWidget* lbComplMovVis = nullptr;
  QListWidget* lbComplItmDisp = nullptr;
  QListWidget* lbComplItmVis = nullptr;
  QLabel* lblSemComplMov = nullptr;
  QLabel* lblSemComplItm = nullptr;
  QListWidget* clbStatusLote = nullptr;
  QTreeWidget* ArvoreMovSelec = nullptr;
  QTableWidget* gdMovDisponiveis = nullptr;
  QToolButton* sbAddMov = nullptr;
  QToolButton* sbRemMov = nullptr;
  void MontaParCampos(bool Movimento);
  void MontaListaStatusLote();
  void MontaSelecaoFaturamento();
  void CarregaCamposComplementares();
  void CarregaListaCampos(QListWidget* Disponiveis, QListWidget* Visiveis, const QString& Tabela,
                          const QString& Armazenado);
  void AdicionaCampos(QListWidget* Disponiveis, QListWidget* Visiveis);
  void RemoveCampos(QListWidget* Disponiveis, QListWidget* Visiveis);
  void AdicionaTodosCampos(QListWidget* Disponiveis, QListWidget* Visiveis);
  void RemoveTodosCampos(QListWidget* Disponiveis, QListWidget* Visiveis);
  void SobeCampo(QListWidget* Visiveis);
  void DesceCampo(QListWidget* Visiveis);
  void GravaCamposComplementares();
  void GravaListaCampos(QListWidget* Visiveis, const char* Coluna);
  void CarregaStatusLote();
  void MarcaStatusLote();
  void LimpaStatusLote();
  void GravaStatusLote();
  void AtualizaStatusLote();
  void ConfiguraSelecaoFaturamento();
  bool SelecaoFaturamentoAtiva() const;
  void MontaMovDisponiveis();
  void AbreMovFaturamento();
  void CarregaArvoreFaturamento();
  void HabilitaSelecaoFaturamento(bool Sim);
  void AdicionaMovFaturamento();
  void IncluiMovFaturamento(const QString& CodTmvFat, const QString& Nome);
  int ContaMovFaturamento() const;
  void ExcluiMovFaturamento();
  void DefineMovDefault(QTreeWidgetItem* No);
  // The generated type's lookup: the chosen types, or the family's last-level types.
  void FiltraMovGerado(bool Selecao);
  void AplicaCamposComplementares();
  void EntraSeries();
  void LigaGradesListas();
  void AbreTributo(TDataSource* Fonte);
  void ReageListas(TField* Campo);
  // Groups switched by the check box or edit-mode combo of the same tag, and controls
  // enabled by one column's value.
  bool ExisteCheckBoxRelacionado(int Tag) const;
  void HabilitaGBs(QWidget* Controle, TDataSource* Fonte);
  void HabilitaCBs(TDataSource* Fonte);
  void ReageDependentes(TDataSource* Fonte, TField* Campo);
  // Captions and switches of the billing page and the exit location by family.
  void ConfiguraFamilia();

  // Parameters switching locations and branches, parties and employees, the numbering,
  // the currency of the entries, the Havro integration, the budget and the departments;
  // the filters given to the lookups when they are used.
  TQXSLookupControl* cLOOKGERARNUMEROMOV = nullptr;  // the numbering's registered generators
  void MontaDependentes();
  void ReageDependentes2(TDataSource* Fonte, TField* Campo);
  void AjustaNumeracao(const QString& Edicao);
  void AjustaLocais();
  void AjustaEmitenteDestino();
  // "(CODCOLIGADA = c OR CODCOLIGADA = 0 ) AND (ATIVO = 1)" and the party kind's restriction.
  QString FiltroBaseCliFor() const;
  QString FiltroCliFor(const QString& Tipo) const;
  void FiltraFuncionarios();
  void AjustaIndexador();
  void FilialAlterada(const QString& Coluna);
  // The branch choices list the global branch list.
  void LigaFiliais();
  void FiltraLookupUsado(TQXSLookupControl* Busca);
  void HabilitaLocalizacaoHavro();
  void AjustaDepartamentos();
  void MostraFaturamento();
  // Controls enabled or shown by one column's value.
  void AplicaRegrasDependentes(TDataSource* Fonte, TField* Campo);
  void AjustaFuncionario1();
  void HabilitaMaximoProdutoServico();
  // "Tipo de Consumo" and the consumption items by the supply kinds (-1: as the list shows them).
  void AjustaRessuprimento(qint64 Valor = -1);
  void AjustaContaTrabalho();
  // Shown another page: the stock and cost effects of a purchase requisition are locked.
  void AjustaRequisicaoCompra();
  // A change of the type's rows, companion rows or lists counts as a change of the type.
  bool IsModified() override;

  // ---- set-up by family and by the module's and the financial parameters
  // A tab of the tree shown or hidden ("Itens/Custos", "Financeiro"); a hidden tab stays
  // out of the tree.
  void MostraAba(const QString& Caminho, bool Visivel);
  bool AbaVisivel(const QString& Caminho) const;
  // The controls switched by the parameters: those set at creation, or those set at show.
  void ConfiguraParametros(bool NoShow);
  // What the show does: first pages, the groups set at show, hints.
  void ConfiguraShow();
  void ConfiguraRotulos();
  // Help contexts of the form and its pages.
  void ChildCtrlCreate();
  void ConfiguraFiltros();
  void AjustaPortugal();
  void AjustaCamposDescritivos();
  void ConfiguraOrcamento();
  void BloqueiaOrcamentoEmUso();
  void ConfiguraCompras();
  void ConfiguraVendas();
  void ConfiguraTransferencia();
  void ConfiguraFinanceiroTransferencia();
  void AjustaNumeracaoLancamento();
  // What the shown type's values switch on the form (refresh for the current type).
  void AtualizaPorTipo();
  // The check box of that caption (several boxes may edit one column).
  QCheckBox* CaixaDeTexto(const QString& Texto) const;
  // The group of that object name or, failing it, of that caption.
  QWidget* GrupoDe(const QString& Nome) const;
  // The header's after-scroll chained to the refresh for the type shown, and put back.
  void LigaAfterScroll();
  void DesligaAfterScroll();
  std::function<void(TDataSet*)> FAfterScrollAnterior;
  QPointer<QObject> FDmAfterScroll;

  // The datasets of other modules and of the type's module the form works on, acquired
  // through the shared-dataset counter at creation and released on closing.
  QList<TDataSet*> ConjuntosCompartilhados() const;
  void AtivaCompartilhados();
  void DesativaCompartilhados();
  // "Editar Preço Total" switches the group of the total price and the items' optional values.
  void AjustaPrecoTotal();
  QWidget* eMaximoServicos = nullptr;  // "Nº máx. de serviços:", bound to no column

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  void DoStateChange() override;

private:
  QWidget* NovaPaginaTopo(QWidget*& Topo, const char* Nome, const QString& Titulo);
  QWidget* NovaSubPagina(QWidget* Topo, const QString& Titulo, bool Oculta = false);
  QWidget* Linha(const QString& Rotulo, QWidget* Controle, const char* Coluna, int Tag, bool Oculto);
  TDataSource* FonteDe(const QString& Coluna) const;
  void LigaListas();
  void AtualizaPaginas();

  QHash<QString, QWidget*> FPaginas;
  QHash<QTreeWidgetItem*, QString> FCaminhoItem;
  QHash<QString, QWidget*> FControles;
  QStringList FColunas;
  QHash<QString, int> FNomes;
  QList<QPair<TQXSLookupControl*, QString>> FListas;
  QList<QFormLayout*> FPilha;
  QFormLayout* FForm = nullptr;
  QWidget* FHost = nullptr;
  bool FMontando = false;
  QString FTipoListas;  // the type whose lists are shown
  bool FCarregandoListas = false;
  bool FListasAlteradas = false;
  QList<QPointer<TDataSet>> FCompartilhados;
};

extern TfdTipoMov* fdTipoMov;

// The label standing for a control on its form layout (nullptr when none).
QLabel* TmvRotuloDoControle(QWidget* Controle);
// Enables or disables a control and its label (nothing for nullptr).
void TmvHabilitaComRotulo(QWidget* Controle, bool Sim);
