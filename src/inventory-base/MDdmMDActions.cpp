/*
 * Builds the program's action lists, one per menu subject, and in each the actions that stand for
 * its rights. Two constant tables drive the constructor: one for lists that have just insert,
 * remove and edit, whose names and hints are mostly derived, and one for lists that spell out each
 * action. NovaLista and NovaAcao create the objects, index them by name and record their order of
 * creation. Only when both tables have been worked through is the module registered with the form
 * security, so it is registered complete. Lookups by name afterwards read the hashes.
 */
#include "MDdmMDActions.h"
#include "QXSApplication.h"
#include "ui/Actions.h"
#include <initializer_list>

namespace {

// A list whose three rights are inserting, removing and editing its subject. Names and
// hints left null follow the pattern: the list's name with Inserir / Remover / Editar,
// and those words, a blank and the subject.
struct TMDActionsPadrao {
  // Also the stem of the derived action names: actGrade gives actGradeInserir, actGradeRemover and
  // actGradeEditar.
  const char* Lista;
  // Stored as the list's Tag and, written as text, used as the category of its three actions.
  int Codigo;
  // Text that follows the verb in a derived hint. It may be null only in a row that gives all
  // three hints itself, as actTabCli1 does.
  const char* Assunto;
  // By position: insert, remove, edit. Each entry is decided on its own, so a row can replace one
  // name and leave the other two derived.
  const char* Nomes[3];
  // Same positions as the names. Null asks for the derived hint, while an empty text is a value of
  // its own and gives an empty hint, as in actINSS.
  const char* Dicas[3];
};

// number, name, hint and category (null: the list's menu code)
struct TMDActionsAcao {
  // Becomes the action's Tag. It need be neither consecutive nor ascending within a list.
  int Indice;
  const char* Nome;
  const char* Dica;
  // Null takes the list's code as text. An empty text is not null and gives an empty category, as
  // for the action of actSaldosCustos.
  const char* Categoria;
};

// A list whose actions do not fit the three-verb pattern. Nothing is derived here except a null
// category.
struct TMDActionsLista {
  const char* Nome;
  // Becomes the list's Tag; 0 is allowed, as for actDefContabFilial.
  int Codigo;
  // An initializer_list does not own its elements. It is usable here because the rows are
  // constants at namespace scope, whose element arrays live as long as the program. A row
  // assembled inside a function and kept beyond it would point at elements that are gone.
  std::initializer_list<TMDActionsAcao> Acoes;
};

// Each row gives one list and exactly three actions, numbered 1 to 3. Empty braces in the last two
// columns leave all three pointers null, so everything is derived: actUnidades gets
// actUnidadesInserir with the hint "Inserir unidades". Filled entries must keep their exact
// spelling, because Acao() finds an action only by its exact name. actFamilia shows a partial row:
// its second action is actFamiliaRermover, while the first and third are derived as
// actFamiliaInserir and actFamiliaEditar.
const TMDActionsPadrao kMDActionsPadrao[] = {
    {"actLocaisDeEstoque", 809001040, "Locais de Estoque", {}, {}},
    {"actFabricantes", 809001000, "Fabricantes", {}, {}},
    {"actRepresentantes", 815001030, "representantes", {}, {}},
    {"actFuncionarios", 815001070, "funcionários", {}, {}},
    {"actNaturezaOperacao",
     820,
     nullptr,
     {},
     {"Inserir Naturezas Fiscais", "Remover Natureza Fiscal", "Editar Natureza Operação"}},
    {"actTransportadora", 815001050, "transportadora", {}, {}},
    {"actEstados", 831, "estados", {}, {}},
    {"actTipoCliFor",
     810007000,
     nullptr,
     {},
     {"Inserir tipo de cliente/fornecedor", "Remover tipo de cliente fornecedor", "Editar tipo de cliente/fornecedor"}},
    {"actGrade", 809001010, "Grade", {}, {}},
    {"actUnidades", 809001120, "unidades", {}, {}},
    {"actCpg", 815001000, "condições de pagamento", {}, {}},
    {"actTributos", 829, "tributos", {}, {}},
    {"actMensagens", 815001150, "mensagens", {}, {}},
    {"actTabClass1", 809001060, "tabela classificação1", {}, {}},
    {"actTabClass2", 809001070, "tabela classificação2", {}, {}},
    {"actTabClass3", 809001080, "tabela classificação3", {}, {}},
    {"actTabClass4", 809001090, "tabela classificação4", {}, {nullptr, nullptr, "Editartabela classificação4"}},
    {"actTabClass5", 809001100, "tabela classificação5", {}, {}},
    {"actTipoContrato", 844, "contrato", {}, {}},
    {"actStatusContrato", 845, "status contrato", {}, {}},
    {"actMotivosCancelamento", 846, "motivos cancelamento", {}, {}},
    {"actTpProdFaturamento", 809001110, "tipos produtos para faturamento", {}, {}},
    {"actTpProdFilial", 848, "Tipo de produto por filial", {}, {}},
    {"actEventosContabeis", 815001010, "eventos contábeis", {}, {}},
    {"actTribCpFisc", 815001060, "tributação cupom fiscal", {}, {}},
    {"actSegmento", 884, "Segmento", {}, {}},
    {"actClassMov", 885, "classificação de movimento", {}, {}},
    {"actTipoEntrega", 891, "tipo de entrega", {}, {}},
    {"actFormaAquisicao", 906, "forma de aquisição", {}, {}},
    {"actFamilia", 907, "família", {nullptr, "actFamiliaRermover", nullptr}, {}},
    {"actClasse", 908, "Classe", {}, {}},
    {"actFPagto", 815001170, "forma de pagamento", {}, {}},
    {"actMunicipio", 811001001, "Município", {}, {}},
    {"actTipoDoc", 810006000, "tipo documento", {}, {}},
    {"actPessoa", 930, "pessoa", {}, {}},
    {"actPVenda", 935, "ponto de venda", {}, {}},
    {"actGrpCliFor", 809001140, "grupo de cliente / fornecedor", {}, {}},
    {"actStatusLctProd", 948, "status lote produto", {"actLctProdInserir", "actLctProdRemover", "actLctProdEditar"}, {}},
    {"actExerFisc", 966, "Exercício Físcal", {}, {"Incluir Exercício Físcal", nullptr, nullptr}},
    {"actTabCli1", 900, nullptr, {}, {"Incluir", "Remover", "Editar"}},
    {"actTabCli2", 901, nullptr, {}, {"Inserir", "Remover", "Editar"}},
    {"actTabCli3", 902, nullptr, {}, {"Incluir", "Remover", "Editar"}},
    {"actTabCli4", 903, nullptr, {}, {"Inserir", "Remover", "Editar"}},
    {"actTabCli5", 904, nullptr, {}, {"Inserir", "Remover", "Editar"}},
    {"actDiasTrab", 957, "dias trabalhados", {}, {}},
    {"actGrpClABC", 958, "classe ABC", {}, {nullptr, "Excluir classe ABC", nullptr}},
    {"actTipoAplic", 959, nullptr, {}, {"Inserir", "Remover", "Editar"}},
    {"actMotivo", 890, "motivos cancelamento", {"Action1", "Action2", "Action3"}, {}},
    {"actReducaoZ", 976, "Redução Z", {}, {nullptr, nullptr, "Editar  Redução Z"}},
    {"actINSS", 815001020, nullptr, {"actInssIncluir", "actInssExcluir", "actInssEditar"}, {"", "", ""}},
    {"actRegiao",
     811001004,
     "Região",
     {"actRegiaoInserir", "actRegiaoExcluir", "actRegiaoAlterar"},
     {"Inserir Região", "Excluir Região", "Alterar Região"}},
    {"actVeiculos",
     815001090,
     "Veículos",
     {nullptr, nullptr, "actVeiculosAlterar"},
     {"Incluir Veículos", "Remover Veículos", "Alterar Veículos"}},
    {"actMovimentosWeb",
     815002000,
     "Movimentos",
     {"actMovWebAInserir", "actMovWebRemover", "actMovWebAlterar"},
     {"Incluir Movimentos", "Remover Movimentos", "Alterar Movimentos"}},
    {"actStatusLote", 809001050, "Status de Lote", {}, {}},
    {"ActPeriodoOrcamento", 815001120, "Período de Orçamento", {}, {}},
    {"actNaturezaOrcamento",
     815001140,
     "Natureza do Orçamento",
     {},
     {"Incluir Natureza do Orçamento", "Remover Natureza do Orçamento", "Editar Natureza do Orçamento "}},
    {"actOrcamento", 815001130, "Orçamento", {}, {}},
};

// The numbers are written out because they do not follow the 1, 2, 3 meaning of the other table:
// in actIRRF 2 is the editing action and 3 the excluding one. A number identifies an action only
// together with its category: actProdutos has 4 twice, once under its own code and once under 815.
// The order of the rows is kept as the order of creation, so the filter actions of actCompras come
// as 10, 9, 8. Empty braces, as for actMovLotes, give a list without actions that is still
// created.
const TMDActionsLista kMDActionsListas[] = {
    {"actCompras",
     802,
     {{1, "actMovComprasInserir", "Inserir Movs. Compra", nullptr},
      {2, "actMovComprasRemover", "Remover Movs. Compra", nullptr},
      {3, "actMovComprasEditar", "Editar Movs. Compra", nullptr},
      {5, "actMovComprasProcessaGrupo", "Processa grupo", nullptr},
      {6, "actMovComprasFinalizarSepDiv", "Finalizar Separação C/ Divergência", nullptr},
      {7, "actMovComprasEnviaOrdemDeCompra", "Envio de Ordem de Compra via e-mail", nullptr},
      {10, "actMovComprasFiltroInclui", "Incluir filtro movimento de compras", nullptr},
      {9, "actMovComprasFiltroExclui", "Excluir filtro movimento de compras", nullptr},
      {8, "actMovComprasFiltroAltera", "Alterar filtro movimento de compras", nullptr},
      {11, "actDesaprovar", "Desaprovar Movimentos / Itens de compra", nullptr},
      {12, "actMovComprasImprimirRelSimplificado", "Imprimir relatório simplificado", nullptr},
      {13, "actMovComprasDadosdaSelecao", "Dados da seleção", nullptr},
      {14, "actMovComprasValorBrutodaSelecao", "Valor bruto da seleção", nullptr},
      {15, "actMovComprasColocarMovSeparacao", "Colocar Movimento em separação", nullptr},
      {16, "actMovComprasIniciarSeparacao", "Iniciar separação", nullptr},
      {17, "actMovComprasAtivoInativo", "Ativar / Inativar", nullptr}}},
    {"actVendas",
     803,
     {{1, "actMovVendasInserir", "Inserir Movs. Venda", nullptr},
      {2, "actMovVendasRemover", "Remover Movs. Venda", nullptr},
      {3, "actMovVendasEditar", "Editar Movs. Vendas", nullptr},
      {5, "actMovVendasProcessaGrupo", "Processa grupo", nullptr},
      {6, "actMovVendasFinalizarSepDiv", "Finalizar Separação Com Divergência", nullptr},
      {10, "actMovVendasFiltroInclui", "Incluir filtro movimento de venda", nullptr},
      {9, "actMovVendasFiltroExclui", "Excluir filtro movimento de venda", nullptr},
      {8, "actMovVendasFiltroAltera", "Alterar filtro movimento de venda", nullptr},
      {11, "actMovVendaDesaprovar", "Desaprovar Movimentos / Itens de venda", nullptr},
      {12, "actMovVendaImprimirRelSimplificado", "Imprimir relatório simplificado", nullptr},
      {13, "actMovVendaDadosdaSelecao", "Dados da seleção", nullptr},
      {14, "actMovVendaImprimirValorBrutodaSelecao", "Valor bruto da seleção", nullptr},
      {15, "actMovVendaColocarMovSeparacao", "Colocar Movimento em separação", nullptr},
      {16, "actMovVendaIniciarSeparacao", "Iniciar Separação", nullptr},
      {17, "actMovVendaAtivoInativo", "Ativar / Inativar", nullptr}}},
    {"actTransferencias",
     804,
     {{1, "actMovTransfInserir", "Inserir Movs. Transf.", nullptr},
      {2, "actMovTransfRemover", "Remover Movs. Transf.", nullptr},
      {3, "actMovTransfEditar", "Editar Movs. Transf", nullptr},
      {5, "actMovTransfProcessaGrupo", "Processa grupo", nullptr},
      {6, "actMovTransfFinalizarSepDiv", "Finalizar Separação Com Divergência", nullptr},
      {10, "actMovTransfFiltroInclui", "Incluir filtro movimento de transferência", nullptr},
      {9, "actMovTransfFiltroExclui", "Excluir filtro movimento de transferência", nullptr},
      {8, "actMovTransfFiltroAltera", "Alterar filtro movimento de transferência", nullptr},
      {11, "actMovTransDesaprovar", "Desaprovar Movimentos / Itens de transferência", nullptr},
      {12, "actMovTransfImprimirRelSimplificado", "Imprimir relatório simplificado", nullptr},
      {13, "actMovTransfDadosdaSelecao", "Dados da seleção", nullptr},
      {14, "actMovTransfValorBrutodaSelecao", "Valor bruto da seleção", nullptr},
      {15, "actMovTransColocarMovSeparacao", "Colocar Movimento em separação", nullptr},
      {16, "actMovTransIniciarSeparacao", "Iniciar separação", nullptr},
      {17, "actMovTransAtivoInativo", "Ativar / Inativar", nullptr}}},
    {"actProdutos",
     809002000,
     {{1, "actProdutosInserir", "Inserir Produtos", nullptr},
      {2, "actProdutosRemover", "Remover Produtos", nullptr},
      {3, "actProdutosEditar", "Alterar Produtos", nullptr},
      {9, "actIncluirFiltrosPrd", "Incluir filtros produtos", nullptr},
      {7, "actAlterarFiltrosPrd", "Alterar filtros produtos", nullptr},
      {8, "actExcluirFiltrosPrd", "Excluir filtros produtos", nullptr},
      {4, "actReajustePreco", "Reajustar Preços de Produto", nullptr},
      {5, "actAplicarTributosPrd", "Aplicar Tributos ao Produto", nullptr},
      {10, "actAplicarCFO", "Aplicar Cliente/fornecedor", nullptr},
      {11, "actComissaoFun", "Aplicar Comissão Funcionário", nullptr},
      {13, "actLoteVisualizar", "Visualizar Lote", nullptr},
      {14, "actLoteInserir", "Inserir Lote", nullptr},
      {15, "actLoteRemover", "Remover Lote", nullptr},
      {16, "actLoteEditar", "Alterar Lote", nullptr},
      {17, "actTratarEPI", "Vincula/Desvincular Produto a EPI do QX Sanio", nullptr},
      {22, "actListImpr", "Lista ou Imprime Dados", nullptr},
      {4, "actProdutosAlterar", "Alterar Campos de Produtos", "815"}}},
    {"actMovLotes", 805, {}},
    {"actContrato",
     811,
     {{1, "actContratoInserir", "Inserir", nullptr},
      {2, "actContratoRemover", "Remover", nullptr},
      {3, "actContratoEditar", "Editar", nullptr},
      {5, "actContratoPodeNavegar", "Permite navegar entre registros no diálogo", nullptr},
      {6, "actCancelarCnt", "Cancelar Contrato", nullptr},
      {7, "actDescancCnt", "Desfazer Cancelamento", nullptr},
      {10, "actContratoFiltroInclui", "Incluir filtro contratos", nullptr},
      {9, "actContratoFiltroExclui", "Excluir filtro contratos", nullptr},
      {8, "actContratoFiltroAltera", "Alterar filtro contratos", nullptr},
      {11, "actContratoProporcionalizacao", "Proporcionalização de Parcelas", nullptr},
      {12, "actFaturarCnt", "Faturar Contrato", nullptr},
      {13, "actImprimirDocs", "Imprimir Documentos", nullptr},
      {14, "actGerarPrevisoes", "Gerar Previsões", nullptr},
      {15, "actExcluirPrevisoes", "Excluir Previsões", nullptr}}},
    {"actFatLote",
     812,
     {{1, "ActLotInserir", "Inserir", nullptr},
      {2, "ActLotRemover", "Remover", nullptr},
      {3, "ActLotEditar", "Editar", nullptr},
      {4, "ActLotMostrarFaturamento", "Mostrar Faturamento", nullptr},
      {5, "ActLotFaturarLote", "Faturar Lote", nullptr},
      {6, "ActLotExcluirFaturamento", "Excluir Faturamento", nullptr},
      {7, "ActLotCancelarFaturamento", "Cancelar Faturamento", nullptr},
      {8, "ActLotImprimirDocumentos", "Imprimir Documentos", nullptr},
      {11, "actIncluirFiltroLotFaturamento", "Incluir filtro lote de faturamento", nullptr},
      {10, "actExcluirFiltroLotFaturamento", "Excluir filtro lote de faturamento", nullptr},
      {9, "actAlterarFiltroLotFaturamento", "Alterar filtro lote de faturamento", nullptr}}},
    {"actFatPrevisao", 813, {}},
    {"actDefContabFilial", 0, {}},
    {"actLoteProduto",
     948,
     {{1, "actLtProdInserir", "Inserir status lote produto", "947"},
      {2, "actLtProdRemover", "Remover status lote produto", "947"},
      {3, "actLtProdEditar", "Editar status lote produto", "947"}}},
    {"actIRRF",
     810009000,
     {{1, "actIncluirIRRF", "Inclusão de IRRF", "979"},
      {2, "actAlterarIRRF", "Alteração de IRRF", "979"},
      {3, "actExcluirIRRF", "Exclusão de IRRF", "979"}}},
    {"actRessuprimento",
     953,
     {{1, "actRessupCalcularConsumo", "Calcular Consumo", nullptr},
      {2, "actRessupCalcularClasseABC", "Calcular Classe ABC", nullptr},
      {5, "actRessupCalcularEstoqueMin", "Calcular Estoque Mínimo", nullptr},
      {3, "actRessupCalcularEstoqueMax", "Calcular Estoque Máximo", nullptr},
      {4, "actRessupCalcularPontoReposicao", "Calcular Ponto Reposoição", nullptr},
      {6, "actRessupCalcularLoteEconomico", "Calcular Lote Economico de Compra", nullptr},
      {7, "actRessupCalcularSugestaoCompra", "Calcular Sugestão de Compra", nullptr},
      {8, "actRessupTodos", "Selecionar Todos os Itens", nullptr}}},
    {"actCotacao",
     887,
     {{1, "actCotacaoInserir", "Inserir Cotação", nullptr},
      {2, "actCotacaoExcluir", "Excluir Cotação", nullptr},
      {3, "actCotacaoEditar", "Editar Cotacao", nullptr},
      {4, "actCotacaoRegistrarNegociacao", "Registrar Negociação", nullptr},
      {5, "actCotacaoGeraOC", "Gerar Ordens de Compra", nullptr},
      {6, "actCotacaoImprimirOC", "Imprimir Ordens de Compra", nullptr},
      {7, "actCotacaoEnvioOCViaMail", "Enviar OC via Email", nullptr},
      {8, "actCotacaoCotarSolicitacoesOutrosCompradores", "Cotar Solicitações de Outros Compradores", nullptr},
      {9, "actCotacaoAlteraOfertaGlobal", "Alterar Oferta Global", nullptr},
      {10, "actCotacaoAlterarDataEntrega", "Altera Data de Entrega dos Itens de Orçamento", nullptr}}},
    {"actInventario",
     988,
     {{1, "actInventarioIncluir", "Inclui Inventário", nullptr},
      {2, "actInventarioExcluir", "Exclui Inventário", nullptr},
      {3, "actInventarioCancelar", "Cancela Inventário", nullptr},
      {4, "actApurarDiferenca", "Apura Diferença de Inventário", nullptr},
      {5, "actEncerrarInventario", "Encerra e Gera Movimentos de Acerto de Inventário", nullptr},
      {6, "actItemInventarioIncluir", "Inclui Item p/ Inventário", nullptr},
      {7, "actItemInventarioExcluir", "Exclui Item p/ Inventário", nullptr},
      {8, "actItemInventarioAlterarGeraAcerto", "Autoriza Geração de Acerto", nullptr}}},
    {"actImportacaoContagemArquivoTexto", 989, {}},
    {"actParametroInventario", 990, {}},
    {"actSaldosCustos", 809002010, {{1, "Action4", "", ""}}},
    {"actMotivoRef", 815001080, {{3, "actMotivoRefEditar", "Editar Motivo de Referência", nullptr}}},
    {"actRealocacaoOrcamento",
     997,
     {{1, "actNivel1", "Realoca entre Naturezas do Centro de Custo", nullptr},
      {2, "actNivel2", "Realoca entre Naturezas e Centros de Custo que esta Associado", nullptr},
      {3, "actNivel3",
       "Realoca entre Naturezas e Centros de Custo que esta Associado, com Valores dos Períodos Anteriores", nullptr},
      {4, "actNivel4",
       "Realoca entre Naturezas e Centros de Custo que esta Associado, com Valores de Todos os Períodos", nullptr}}},
    {"actOrcAgrupaCCusto",
     815001090,
     {{1, "actAgrupaCCustoInserir", "Inserir Agrupamento de Centro de Custo", "815001160"},
      {2, "actAgrupaCCustoRemover", "Remover Agrupamento de Centro de Custo", "815001160"},
      {4, "actProcAgrupaCCustoMnt", "Processo de Manutenção do Agrupamento Centro de Custo", "815001160"}}},
    {"actOrcVincTbOrcaCCusto",
     815001100,
     {{1, "actVincTbOrcCCustoInserir", "Inserir Vinculo da Natureza do Orçamento e Centro de Custo", nullptr},
      {2, "actVincTbOrcCCustoRemover", "Remover Vinculo da Natureza do Orçamento e Centro de Custo", nullptr},
      {4, "actProcVincTbOrcaCCusto", "Processo de Manutenção do Vínculo da Natureza do Orçamento e Centro de Custo",
       nullptr}}},
    {"actOrcVincUsuarioCCusto",
     815001110,
     {{1, "actVincUsuarioCCustoInserir", "Inserir Vinculo do Usuário e Centro de Custo", nullptr},
      {2, "actVincUsuarioCCustoRemover", "Remover Vinculo do Usuário e Centro de Custo", nullptr},
      {4, "actProcVincUsuarioCCusto", "Processo de Manutenção do Vínculo do Usuário e Centro de Custo", nullptr}}},
};

// Index 0, 1 and 2 match the positions in Nomes and Dicas and become action numbers 1, 2 and 3.
// The words go into both the action names and the hints, so changing one renames every action
// derived from it.
const char* const kMDActionsVerbos[3] = {"Inserir", "Remover", "Editar"};

}  // namespace

// Works through the pattern table first and the explicit one second, which fixes the order of
// lists and actions. Everything is created from constants; no database or user data is read here.
TdmMDActions::TdmMDActions(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmMDActions"));
  for (const TMDActionsPadrao& p : kMDActionsPadrao) {
    // Names are plain ASCII, so Latin-1 conversion is enough for them. Hints contain accented
    // letters and are converted from UTF-8 below; mixing the two up would garble the accents.
    TActionList* lista = NovaLista(QString::fromLatin1(p.Lista), p.Codigo);
    for (int i = 0; i < 3; ++i) {
      // A given name replaces the whole derived name, not just its ending: actLctProdInserir
      // belongs to the list actStatusLctProd.
      const QString nome = p.Nomes[i] ? QString::fromLatin1(p.Nomes[i])
                                      : QString::fromLatin1(p.Lista) + QString::fromLatin1(kMDActionsVerbos[i]);
      // The test is for null, not for emptiness. For actGrpClABC the middle hint is given as
      // "Excluir classe ABC", while the first is derived as "Inserir", a blank and "classe ABC".
      const QString dica = p.Dicas[i] ? QString::fromUtf8(p.Dicas[i])
                                      : QString::fromLatin1(kMDActionsVerbos[i]) + u' ' + QString::fromUtf8(p.Assunto);
      // The loop counts from 0 but rights count from 1: i = 0 is inserting with number 1, i = 2 is
      // editing with number 3.
      NovaAcao(lista, i + 1, nome, dica, QString::number(p.Codigo));
    }
  }
  // Here names, numbers and hints are taken as written. A row without actions skips the inner loop
  // and leaves just the list.
  for (const TMDActionsLista& l : kMDActionsListas) {
    // The list is created before its actions, since each one is attached to it. The code goes in
    // as a number here and again as text for actions with a null category.
    TActionList* lista = NovaLista(QString::fromLatin1(l.Nome), l.Codigo);
    for (const TMDActionsAcao& a : l.Acoes)
      NovaAcao(lista, a.Indice, QString::fromLatin1(a.Nome), QString::fromUtf8(a.Dica),
               a.Categoria ? QString::fromLatin1(a.Categoria) : QString::number(l.Codigo));
  }
  // Must stay after both loops: an action created below this call would not be there yet when the
  // module is registered.
  QXSFormSecurity()->RegisterDataModule(this);
}

// Nothing to release by hand. Lists and actions were created with the module as owner and go with
// it; the hashes and order lists hold plain pointers.
TdmMDActions::~TdmMDActions() = default;

// Creates an empty list and enters it in both the name index and the order list. Names have to be
// unique: a second list with the same name would replace the first in the index, while the order
// list would hold both.
TActionList* TdmMDActions::NovaLista(const QString& Nome, int Codigo)
{
  auto* lista = new TActionList(this);
  lista->SetName(Nome);
  // Kept as a property named "Tag", which CodigoLista() reads back under the same name. The two
  // spellings must agree, or every code would read as 0.
  lista->setProperty("Tag", Codigo);
  FListas.insert(Nome, lista);
  // A QHash has no defined order, so the order of creation is kept apart for code that has to go
  // through the lists in sequence.
  FOrdem << lista;
  return lista;
}

void TdmMDActions::NovaAcao(TActionList* Lista, int Indice, const QString& Nome, const QString& Dica,
                            const QString& Categoria)
{
  // Owned by the module, not by the list it is attached to, so the action's lifetime does not hang
  // on that of its list.
  auto* acao = new TAction(this);
  acao->SetName(Nome);
  // Text, although most categories are the list's code in digits. It may differ from that code:
  // the actions of actIRRF carry 979, while the list's own code is 810009000.
  acao->Category = Categoria;
  // The number of the right within its category, not a position in the list: the first filter
  // action of actCompras is its seventh entry but has the number 10.
  acao->Tag = Indice;
  acao->SetHint(Dica);
  // Attached after name, category, number and hint are set, so the list receives an action that is
  // already filled in.
  acao->SetActionList(Lista);
  // One index serves the actions of all lists, so an action name has to be unique across the whole
  // module and not just within its list. A repeated name would make Acao() return the later one.
  FAcoes.insert(Nome, acao);
  // Order across all lists: the actions of one list stand together, in the order of its table row.
  FAcoesOrdem << acao;
}

// Returns 0 for a null list, and also for one whose code is 0, such as actDefContabFilial, so 0
// alone does not prove that there is no list. The code is not a key either: actStatusLctProd and
// actLoteProduto both give 948.
int TdmMDActions::CodigoLista(const TActionList* Lista) { return Lista ? Lista->property("Tag").toInt() : 0; }

// Null when no action has that name. The comparison is case-sensitive: ActLotInserir is found,
// actLotInserir is not.
TAction* TdmMDActions::Acao(const QString& Nome) const { return FAcoes.value(Nome); }

// Null for an unknown name, and case-sensitive too: ActPeriodoOrcamento is stored with a capital
// A, unlike the other lists.
TActionList* TdmMDActions::Lista(const QString& Nome) const { return FListas.value(Nome); }
