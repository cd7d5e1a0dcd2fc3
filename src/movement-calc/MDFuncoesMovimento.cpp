/*
 * Builds the catalogue of functions that a movement formula can call and registers it, with the
 * code that answers each function and the lookups offered for its parameters.
 * RegistraCatalogoMovimento drives it: base functions first, then the function list joined to the
 * callback map, then the lookups. The function code is the one link between the three sets, so it
 * must be spelled alike in all of them; a code without a partner raises no error here. The
 * function list is built once and shared, while callbacks and lookups are built anew for each
 * registration. Filters that depend on the current company or application are functions, evaluated
 * when called.
 */
#include "MDFuncoesMovimento.h"
#include "QXSApplication.h"

namespace {

// These short names keep the rows of the list below readable. The same set serves for a function's
// result and for its parameters, so the place in the row tells which is meant.
constexpr int CatValor = tpValor;
constexpr int CatData = tpData;
constexpr int CatTexto = tpString;
// Stands for a type not fixed in advance. As a result it suits functions such as TABMOV, whose
// second parameter says which kind of value is wanted, or RESULTSQL, whose value depends on the
// query; ATRIBUI also takes its two parameters this way.
constexpr int CatTabela = tpIndefinido;
// Has two uses. As the only entry of a parameter list it marks a function without parameters,
// which RegistraCatalogoMovimento turns into a system variable. As a result, as in TABAVANCA, it
// marks a function called for its effect, with no value to give back.
constexpr int CatNenhum = tpSemParametros;

// Each row holds the code, the description, the result type and the parameter types in calling
// order. The position in that last list is the index the lookups refer to: IUR takes a date, a
// text and three numbers, and its lookup is tied to index 1, the text. Inserting a parameter
// before another therefore means changing the indexes in CatalogoMontaConsultas too.
std::vector<TFuncaoMovimento> CatalogoMontaLista()
{
  // A new function needs a row here and a callback under the same code in one of the groups joined
  // by CallbacksMovimento; if a parameter is to be picked from a table, it also needs a pair in
  // CatalogoMontaConsultas. Codes should stay unique, because registration keeps one entry per
  // code for the lookups and a later row takes the place of an earlier one. Descriptions are read
  // as UTF-8, which the accented letters depend on, and codes as Latin-1. A function without
  // parameters is written with {CatNenhum}, not with an empty list, which would register it as a
  // function instead of a variable.
  std::vector<TFuncaoMovimento> c = {
      {"LAQ", "Alíquota do tributo especificado para o item do movimento", CatValor, {CatTexto}},
      {"LBC", "Base de cálculo do tributo para o item do movimento.", CatValor, {CatTexto}},
      {"LVL", "Valor do tributo especificado para o item do movimento.", CatValor, {CatTexto}},
      {"LBT", "Soma das bases de cálculo do tributo especificado de todos os itens do movimento", CatValor, {CatTexto}},
      {"ALIQITMPPROD", "Alíquota do tributo no item buscando no produto", CatValor, {CatTexto}},
      {"MAQ", "Alíquota do tributo especificado para o movimento", CatValor, {CatTexto}},
      {"MBC", "Base de cálculo do tributo para o movimento", CatValor, {CatTexto}},
      {"VLT", "Soma dos valores do tributo especificado de todos os itens do movimento", CatValor, {CatTexto}},
      {"MVT", "Valor total do tributo especificado para o movimento", CatValor, {CatTexto}},
      {"VLTST", "Soma da diferença entre dois tributos de todos os itens do movimento", CatValor, {CatTexto, CatTexto}},
      {"EXISTETRIBUTO",
       "Informa se o tributo está cadastrado em uma tabela. 0-Não, 1-Sim. Par 2:(P)roduto,(I)tem,(M)ovimento",
       CatValor,
       {CatTexto, CatTexto}},
      {"VTN", "Valor total de tributos dos itens", CatValor, {CatNenhum}},
      {"VTM", "Valor total de tributos do movimento", CatValor, {CatNenhum}},
      {"MVB", "Valor bruto do movimento", CatValor, {CatNenhum}},
      {"MVL", "Valor líquido do movimento", CatValor, {CatNenhum}},
      {"MDZ", "Valor despesa do movimento", CatValor, {CatNenhum}},
      {"MZP", "Percentual de despesa do movimento", CatValor, {CatNenhum}},
      {"MDT", "Valor do desconto do movimento", CatValor, {CatNenhum}},
      {"MEP", "Percentual de desconto do movimento", CatValor, {CatNenhum}},
      {"ME1", "Valor extra 1 do movimento", CatValor, {CatNenhum}},
      {"M1P", "Percentual extra 1 do movimento", CatValor, {CatNenhum}},
      {"ME2", "Valor extra 2 do movimento", CatValor, {CatNenhum}},
      {"M2P", "Percentual extra 2 do movimento", CatValor, {CatNenhum}},
      {"MSG", "Valor do seguro do movimento", CatValor, {CatNenhum}},
      {"MSP", "Percentual de seguro do movimento", CatValor, {CatNenhum}},
      {"MFR", "Valor do frete do movimento", CatValor, {CatNenhum}},
      {"MFP", "Percentual de Frete do movimento", CatValor, {CatNenhum}},
      {"MOU", "Valor outros (Subtotal) do movimento", CatValor, {CatNenhum}},
      {"MVS", "Valor total dos serviços do movimento", CatValor, {CatNenhum}},
      {"MVP", "Valor total dos produtos do movimento", CatValor, {CatNenhum}},
      {"MBS", "Valor total da base de cálculo dos serviços", CatValor, {CatNenhum}},
      {"QPC", "Comissao da tabela opcional 1 do movimento", CatValor, {CatNenhum}},
      {"OPC", "Deflator da condição de pagamento", CatValor, {CatNenhum}},
      {"MPZ", "Prazo Médio da Condição de Pagamento", CatValor, {CatNenhum}},
      {"VRP", "Valor de Rateio de Pagamentos", CatValor, {CatNenhum}},
      {"QTDITENSMOV", "Retorna a quantidade de itens de um movimento", CatValor, {CatNenhum}},
      {"COMISSAOTABNMOV", "Comissão da Tabela N do Movimento", CatValor, {CatValor}},
      {"DOM", "Data do movimento", CatValor, {CatNenhum}},
      {"DDC", "Data de cancelamento do movimento", CatValor, {CatNenhum}},
      {"KQT", "Quantidade do item do movimento", CatValor, {CatNenhum}},
      {"KPU", "Preço unitário do item do movimento", CatValor, {CatNenhum}},
      {"KPT", "Preço tabela do item do movimento", CatValor, {CatNenhum}},
      {"KDE", "Desconto no item do movimento", CatValor, {CatNenhum}},
      {"KDS", "Acréscimo no preço do item do movimento", CatValor, {CatNenhum}},
      {"KDP", "Percentual de Desconto no Item de movimento", CatValor, {CatNenhum}},
      {"KSP", "Percentual de acréscimo no preço do item do movimento", CatValor, {CatNenhum}},
      {"VLRITEM", "Valor do item ( Quantidade * Preço Unitário )", CatValor, {CatNenhum}},
      {"KPUF", "Preço unitário formatado com número de casas decimais definido no produto", CatTexto, {CatNenhum}},
      {"KCC", "Valor do custo do item no pedido", CatValor, {CatNenhum}},
      {"KQP", "Quantidade em unidade auxiliar do item do movimento", CatValor, {CatNenhum}},
      {"FATCONV",
       "Fator de conversão entre a unidade do item de movimento e a unidade de produto",
       CatValor,
       {CatNenhum}},
      {"PEC", "Produto pertence à estrutura ou componentes do Fabrix", CatValor, {CatNenhum}},
      {"PRE", "Preço unitário do produto", CatValor, {CatValor}},
      {"KQN", "Quantidade do item do movimento com sinal do saldo. Par : Saldo", CatValor, {CatValor}},
      {"EFI",
       "Efeito físico do tipo de movimento. Par : Saldo (1-aumenta, -1-diminui ou 0-não afeta)",
       CatValor,
       {CatValor}},
      {"EFF",
       "Efeito financeiro do tipo de movimento. Par : Saldo (1-aumenta, -1-diminui ou 0-não afeta)",
       CatValor,
       {CatValor}},
      {"CONVUND", "Fator de Conversão entre Unidades", CatValor, {CatTexto, CatTexto}},
      {"DAT", "Data do sistema", CatData, {CatNenhum}},
      {"DEM", "Data de emissão do movimento", CatData, {CatNenhum}},
      {"DES", "Data de saída do movimento", CatData, {CatNenhum}},
      {"DA1", "Data 1 do movimento", CatData, {CatNenhum}},
      {"DA2", "Data 2 do movimento", CatData, {CatNenhum}},
      {"DATACONVMOE", "Data configurada para conversão da moeda", CatData, {CatNenhum}},
      {"DATANULA", "Data nula", CatValor, {CatNenhum}},
      {"TABMOV",
       "Valor de um campo do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABITM",
       "Valor de um campo do item do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABPRD",
       "Valor de um campo de produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABPRDLOC",
       "Valor de um campo de saldos/custos de um ITEM DO MOVIMENTO. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABPRDLOCGERAL",
       "Valor de um campo de saldos/custos de um PRODUTO em um local de estoque. Par 2 - (V)alor, (I)nteiro, (S)tring, "
       "(D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABPRDCUSTOFILIAL",
       "Valor de um campo de custo de um ITEM DO MOVIMENTO na filial. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABPRDCUSTOGERALFILIAL",
       "Valor de um campo de custo de um PRODUTO em uma filial. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABITMCNT", "Valor de um campo do item de contrato", CatTabela, {CatTexto, CatTexto}},
      {"TABMOVRELAC", "Valor de um campo do movimento relacionado ao mov. corrente.", CatTexto, {CatTexto, CatTexto}},
      {"TABMOVRELACPED",
       "Valor de um campo de 1 dos pedidos que gerou o movimento corrente.",
       CatTexto,
       {CatTexto, CatTexto}},
      {"TABMOVPEDDESDOBRADO",
       "Valor de um campo do pedido desdobrado relativo ao pedido corrente.",
       CatTexto,
       {CatTexto, CatTexto}},
      {"TABMOVDESTINO",
       "Valor de um campo de 1 dos movimentos gerados pelo pedido corrente.",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABMOVPEDDIST", "Campo do pedido que registrou adiantamento da nota", CatTabela, {CatTexto, CatTexto}},
      {"DTABLCT", "Valor de um campo do lançamento do tipo duplicata", CatTabela, {CatTexto, CatTexto, CatValor}},
      {"NTABLCT", "Valor de um campo do lançamento do tipo nota fiscal", CatTabela, {CatTexto, CatTexto}},
      {"TABLCTPROP",
       "Campo do lançamento de uma nota fiscal que foi paga com adiantamento",
       CatTabela,
       {CatTexto, CatTexto, CatValor}},
      {"TABLAN", "Valor de um campo do lançamento", CatTabela, {CatTexto, CatTexto}},
      {"TABFAT", "Valor de um campo da fatura", CatTabela, {CatTexto, CatTexto}},
      {"TABCLIFOR",
       "Valor de um campo de Cli/For. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto, CatValor, CatTexto}},
      {"TABNATITEM", "Valor de um campo da Natureza do Item", CatTabela, {CatTexto, CatTexto}},
      {"TABNAT", "Valor de um campo da Natureza do Item", CatTabela, {CatTexto, CatTexto}},
      {"TABNATMOV", "Valor de um campo da Natureza do Movimento", CatTabela, {CatTexto, CatTexto, CatTexto}},
      {"TABCONDPAGTO", "Valor de um campo da Condição de Pagamento", CatTabela, {CatTexto, CatTexto}},
      {"TABMOVCOMPL",
       "Valor de um campo complementar de movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABPRDCFO",
       "Valor de um campo do cliente/fornecedor do produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABITMMOVCOMPL",
       "Valor de um campo complementar de um item do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABITMMOVFISCAL",
       "Valor de um campo fiscal de um item do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABPRDCOMPL",
       "Valor de um campo complementar de produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABCFOCOMPL",
       "Valor de um campo complementar de cli/for. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto, CatValor, CatTexto}},
      {"TABCFODEF",
       "Valor de um campo default de cli/for. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto, CatValor, CatTexto}},
      {"TABRELSLD",
       "Valor de um campo da ficha física-financeira. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto, CatValor}},
      {"TABPAGTO",
       "Valor de um campo do pagamento do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABMOVRATCCU",
       "Valor de um campo do rateio por C. Custo do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABMOVRATDEP",
       "Valor de um campo do rateio por Depto. do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABTRBECF",
       "Valor de um campo da tributação de cupom fiscal de um produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABRPR",
       "Valor de um campo do cadastro de Representantes. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABMEIOPAGTO",
       "Valor de um meio de pagamento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABPRDCFOCOMPL",
       "Valor de um campo complementar do cliente/fornecedor do produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       CatTabela,
       {CatTexto, CatTexto}},
      {"TABINI", "É início da tabela. Parâmetro: Nome da tabela. Resultado: 0-Não 1-Sim", CatValor, {CatTexto}},
      {"TABFIM", "É fim da tabela. Parâmetro: Nome da tabela. Resultado: 0-Não 1-Sim", CatValor, {CatTexto}},
      {"TABAVANCA", "Avança um registro da tabela. Parâmetro: Nome da tabela.", CatNenhum, {CatTexto}},
      {"TABVOLTA", "Retorna um registro da tabela. Parâmetro: Nome da tabela.", CatNenhum, {CatTexto}},
      {"TABIRINI", "Vai para o primeiro registro da tabela. Parâmetro: Nome da tabela.", CatNenhum, {CatTexto}},
      {"TABIRFIM", "Vai para o último registro da tabela. Parâmetro: Nome da tabela.", CatNenhum, {CatTexto}},
      {"CAMPONULO",
       "Campo especificado da tabela especificada é nulo (1) ou não (0). Se o campo não existir retorna -1.",
       CatValor,
       {CatTexto, CatTexto}},
      {"CODCNT", "Código do contrato que gerou o primeiro item do movimento.", CatTexto, {CatNenhum}},
      {"NOMERPRCNT", "Nome do representante do contrato que gerou o primeiro item do movimento.", CatTexto, {CatNenhum}},
      {"IPF", "Preço de Faturamento do Item de Contrato", CatValor, {CatNenhum}},
      {"IUR",
       "Reajuste de Periódicos baseado no último reajuste do Item de Contrato.",
       CatValor,
       {CatData, CatTexto, CatValor, CatValor, CatValor}},
      {"PROXVCTOTMCNT", "Próximo vencimento de um item de contrato periódico", CatTexto, {CatNenhum}},
      {"PARCITEMCNTLAN",
       "Parcelas do item de contrato dado o lançamento. 1-TotalParcelas, 2-ParcelaAtual 3- ParcelaAtual/TotalParcelas",
       CatTexto,
       {CatValor}},
      {"PARCITEMCNTMOV",
       "Parcelas do item de contrato dado o item de movimento. 1-TotalParcelas, 2-ParcelaAtual 3- "
       "ParcelaAtual/TotalParcelas",
       CatTexto,
       {CatValor}},
      {"DTPRIMVENCITMCNTPERIODICO", "Data do primeiro vencimento do item de contrato periódico", CatTexto, {CatNenhum}},
      {"VALORPRIMPARCITMCNT",
       "Valor da primeira parcela (excetuando-se os reajustes) do item de contrato",
       CatValor,
       {CatNenhum}},
      {"PARCITEMCNT", "Total de parcelas do item de contrato dado o item de contrato.", CatTexto, {CatNenhum}},
      {"PARCATUALITEMCNT", "Parcela atual de um item de contrato dado o item de contrato.", CatTexto, {CatNenhum}},
      {"VECTON", "Data do vencimento especificado", CatTexto, {CatValor}},
      {"VALORABERTOITEMLCT",
       "Valor de um item de movimento em relação ao total de contas a pagar/receber em aberto do movimento",
       CatValor,
       {CatNenhum}},
      {"VALORBAIXADOITEMLCT",
       "Valor de um item de movimento em relação ao total de contas a pagar/receber baixadas do movimento",
       CatValor,
       {CatNenhum}},
      {"VALORBAIXADOULTITEMLCT", "Valor do último lançamento baixado de um item de movimento", CatValor, {CatNenhum}},
      {"VALORJUROSITEMLCTBAIXADO",
       "Valor dos juros de um item de movimento em relação ao total de contas a pagar/receber baixadas do movimento",
       CatValor,
       {CatNenhum}},
      {"VALORDESCONTOITEMLCTBAIXADO",
       "Valor dos descontos de um item de movimento em relação ao total de contas a pagar/receber baixadas do "
       "movimento",
       CatValor,
       {CatNenhum}},
      {"VALORORIGINALITEMLCTBAIXADO",
       "Valor original de um item de movimento em relação ao total de contas a pagar/receber baixadas do movimento",
       CatValor,
       {CatNenhum}},
      {"EXIGERECIBO",
       "Informa se o portador de um lançamento exige emissão de recibo. 0 - Não, 1 - Sim",
       CatValor,
       {CatNenhum}},
      {"PROPORCAOADIANTAMENTO",
       "Informa o fator de proporção entre o valor do pedido e total adiantado",
       CatValor,
       {CatNenhum}},
      {"VALORRECIBO", "Informa o valor do recibo emitido para um movimento", CatValor, {CatNenhum}},
      {"EXISTECOBRANCA",
       "Informa se existe uma dada forma de cobrança para os lançamentos de uma nota",
       CatValor,
       {CatTexto}},
      {"LINHACODBARRACOB", "Linha do código de barra para cobrança eletrônica.", CatTexto, {CatNenhum}},
      {"IPTE",
       "IPTE (linha digitável) correspondente ao código de barra para cobrança eletrônica.",
       CatTexto,
       {CatNenhum}},
      {"DVCAMPOLIVRE", "Dígito verificador do campo livre do código de barras.", CatTexto, {CatNenhum}},
      {"VACFO", "Valor em Aberto C/F", CatValor, {CatValor, CatTexto}},
      {"TIPOCLIFOR", "Tipo cliente / fornecedor ( F-pessoa física ou J-pessoa jurídica )", CatTexto, {CatNenhum}},
      {"RATEIOVALORMOV", "Valor do rateio do campo do movimento para o item corrente.", CatValor, {CatTexto}},
      {"RATEIOVALORMOVARRED",
       "Valor do rateio do campo do movimento para o item corrente, arredondado conforme parâmetro.",
       CatValor,
       {CatTexto, CatValor}},
      {"SOMARATCCU", "Valor Rateio Centro de Custo", CatValor, {CatTexto}},
      {"SOMAITMRATCCU", "Valor Rateio Centro de Custo de Item", CatValor, {CatTexto}},
      {"RATEIOCONDITM", "Valor de Rateio Condicional x Item Movimento", CatValor, {CatValor, CatTexto, CatTexto}},
      {"RATEIOCONDPRD", "Valor de Rateio Condicional x Produto", CatValor, {CatValor, CatTexto, CatTexto}},
      {"TVIM", "Totaliza valores dos itens do movimento", CatValor, {CatTexto}},
      {"NUMEROPEDRELACITEMMOV", "Número do pedido relac. ao item do movimento ", CatTexto, {CatNenhum}},
      {"TEMQTDADESDOBRAR", "Retorna se um pedido tem quantidades desdobradas em aberto", CatValor, {CatNenhum}},
      {"QTDRECCOMDESDOBRAMENTO",
       "Quantidade recebida de um item considerando os movimentos desdobrados.",
       CatValor,
       {CatNenhum}},
      {"SERVICO", "Informações sobre os itens da nota classificados como serviços", CatTexto, {CatValor, CatTexto}},
      {"NSERIESMOV", "Relaciona números de serie do movimento", CatTexto, {CatNenhum}},
      {"CENTROSPRODUCAO", "Centros de produção de um produto", CatTexto, {CatNenhum}},
      {"DESCTBNPCN",
       "Descrição da tabela opcional especificada, relativa a tabela do parâmetro 2",
       CatTexto,
       {CatTexto, CatTexto}},
      {"GIROPRD",
       "Giro de Movimentação de um determinado produto",
       CatValor,
       {CatTexto, CatData, CatData, CatTexto, CatValor, CatTexto}},
      {"CMO", "Valor de Cotação da Moeda", CatValor, {CatTexto, CatData}},
      {"CMOMETODOULTIMA",
       "Cotação da Moeda do mov na data especificada ou a última se não encontrada",
       CatValor,
       {CatData}},
      {"FOR", "Retorna resultado de uma fórmula", CatTabela, {CatTexto}},
      {"EXECSQL", "Execução de SQL", CatValor, {CatTexto}},
      {"RESULTSQL", "Retorna valor de um campo da consulta SQL", CatTabela, {CatTexto, CatTexto}},
      {"PROXREGSQL", "Avança para o próximo registro da consulta SQL", CatValor, {CatTexto}},
      {"PARMQRY", "Valor de um campo da query do relatório", CatTabela, {CatTexto}},
      {"INCMES", "Incrementa mes", CatValor, {CatValor, CatValor}},
      {"DECMES", "Decrementa mes", CatValor, {CatValor, CatValor}},
      {"INCANO", "Retorna ano apos incrementar n meses", CatValor, {CatValor, CatValor, CatValor}},
      {"DECANO", "Retorna ano apos decrementar n meses", CatValor, {CatValor, CatValor, CatValor}},
      {"MTDATA", "Monta data", CatData, {CatValor, CatValor, CatValor}},
      {"DIADT", "Dia de uma data", CatValor, {CatData}},
      {"MESDT", "Mes de uma data", CatValor, {CatData}},
      {"ANODT", "Ano de uma data", CatValor, {CatData}},
      {"DIASEMANA", "Dia da Semana", CatValor, {CatData}},
      {"CONCAT", "Concatenação de strings", CatTexto, {CatTexto, CatTexto}},
      {"SUBSTR", "Substring", CatTexto, {CatTexto, CatValor, CatValor}},
      {"TAMANHOSTR", "Retorna o número de caracteres de um texto", CatValor, {CatTexto}},
      {"RETIRACARACTERES", "Retira os caracteres indicados do texto", CatTexto, {CatTexto, CatTexto}},
      {"VAL", "Converte String em valor.", CatValor, {CatTexto}},
      {"STR", "Valor em String.", CatValor, {CatValor, CatTexto}},
      {"CHR", "Caracter ASCII correspondente ao indíce informado", CatTexto, {CatValor}},
      {"ATRIBUI", "Atribui valor a memória", CatTabela, {CatTabela, CatTabela}},
      {"COLIGADACORRENTE", "Número da Coligada corrente", CatValor, {CatNenhum}},
      {"CONCAT2", "Concatenação de strings acrescentando espaço entre elas", CatTexto, {CatTexto, CatTexto}},
      {"INTTOSTRFORMAT", "Transforma um valor inteiro em caracter com zeros à esquerda", CatTexto, {CatValor, CatValor}},
      {"ARREDVALOR", "Arredonda um valor com o número de casas decimais informado", CatValor, {CatValor, CatValor}},
      {"TRUNCVALOR", "Trunca um valor com o número de casas decimais informado", CatValor, {CatValor, CatValor}},
  };
  // reserved codes, answered by one routine per result type
  for (const char* r :
       {"SCM", "SAM", "SCU", "SRA", "SRB", "PEM", "PEX", "PPP", "PMG", "PUG", "PRG", "PBG", "PMB", "VCM", "PPC",
        "MPF", "MRP", "FPC", "MVC", "MVQ", "VC2", "VC3", "PPD", "RDI", "MQT", "LVO", "LVQ", "LSQ", "MEX", "UFC",
        "KQS", "PMF", "PRF", "PSA", "DAI", "DAX", "EAI", "EAX", "NFR", "NML", "KFR", "KML", "PPL", "PPB", "MPL",
        "MPB", "RDF", "GFA", "GDU", "GDM", "GD1", "GD2", "PIP", "ULT", "SMO", "SUO", "SAO", "SBO", "WCM", "WC2",
        "WC3", "GCM", "GC2", "GC3", "HCM", "HC2", "HC3", "MAD", "GTO", "GGE", "GCL", "GRE", "PCP", "PAM", "PAX",
        "PAP", "PBM", "PBX", "PBP", "KPR", "MQD", "MFQ", "RDC", "MTF", "KQI", "KQR", "MP2"})
    c.push_back({r, "A Implementar", CatValor, {CatNenhum}});
  // The reserved codes come after the described ones, and so are registered last. They too have
  // {CatNenhum} as parameters, so a formula sees them as system variables. The loops differ only
  // in the result type given to the codes: this one declares text, which means that moving a code
  // to another loop changes the type the catalogue reports for it.
  for (const char* r : {"MST", "MCC", "MNU", "PTI", "CEP", "LST", "OCO", "DSI", "ESI", "CTT", "MSE", "PD1", "PD2",
                        "PDX", "PNF", "YCO", "KIS", "MGS", "MGN"})
    c.push_back({r, "A Implementar", CatTexto, {CatNenhum}});
  // Date results. As with the other reserved codes, the entry is made whether or not the callback
  // map has the code; without a callback it is registered with an empty one.
  for (const char* r : {"MDP", "PDM", "PDU", "PDR", "PDB", "LDV", "LDE", "LDS", "LDP", "PDT", "PVA", "PVB"})
    c.push_back({r, "A Implementar", CatData, {CatNenhum}});
  // These codes promise no result type, the same declaration that the table functions use.
  for (const char* r : {"PHI", "MLE"})
    c.push_back({r, "A Implementar", CatTabela, {CatNenhum}});
  return c;
}

// The lookup of one or more parameters: table, key, shown fields and filter.
struct TCatalogoConsulta {
  // One lookup can serve many functions, with one pair for each parameter. A function whose
  // parameters share a lookup is listed once per parameter: VLTST appears with 0 and with 1, as
  // both are taxes. CAMPONULO also has two pairs, but in separate lookups, since its first
  // parameter names a table and its second a column.
  QList<QPair<const char*, int>> Parametros;  // function code and parameter index from 0
  // Tabela and Chave point to text owned elsewhere. The entries use string literals, which live as
  // long as the program; a pointer to a temporary string would be left dangling before
  // registration reads it.
  const char* Tabela;
  // In the entries below, the key column is also the first of the fields shown.
  const char* Chave;
  // Two fields are the rule. The lookup of CAMPONULO's column has a third, TABELA, since it lists
  // columns of eight tables and the same column name may occur in more than one.
  QStringList Campos;
  // A function and not a text, so that a condition on the current company or application is worked
  // out at the moment of the call instead of being frozen when the catalogue is built.
  TFiltroParametro Filtro;
};

// Wraps a text that never changes in the form that TCatalogoConsulta expects, so that fixed and
// computed filters can be used alike.
TFiltroParametro CatalogoFiltroFixo(const QString& Texto)
{
  // The text is captured by copy: the returned filter outlives the caller's string, which is often
  // a temporary.
  return [Texto] { return Texto; };
}

// Filter of the dictionary rows of one table's columns.
TFiltroParametro CatalogoColunasDe(const char* Tabela)
{
  // For "TPRD" the text is (TABELA='TPRD') and ( COLUNA<>'#'). The name is put in once, here, and
  // not at each call. Rows with '#' as the column are left out because they stand for a table as a
  // whole; the lookups that choose a table, such as the one for TABINI, ask for exactly those
  // rows.
  return CatalogoFiltroFixo(QStringLiteral("(TABELA='%1') and ( COLUNA<>'#')").arg(QLatin1String(Tabela)));
}
// Selects the same rows as CatalogoColunasDe. The two texts differ by one space, after the <>
// sign, which SQL ignores but a comparison of filter texts would not.
TFiltroParametro CatalogoColunasDeEsp(const char* Tabela)
{
  return CatalogoFiltroFixo(QStringLiteral("(TABELA='%1') and ( COLUNA<> '#')").arg(QLatin1String(Tabela)));
}

// Called from inside the filters of GFORMULA and GCONSSQL, so the code is asked for each time such
// a filter runs. The application object need not exist yet when the catalogue is registered.
QString CatalogoCodigoAplicacao()
{
  TQXSApplication* a = QXSApplication();
  // Without an application object the code is empty, and the filter is still a well-formed
  // condition, comparing APLICACAO with an empty text.
  return a ? a->GetCodSistema() : QString();
}

// Returns the lookups by value, since one registration is all that uses them. Nothing here reaches
// the database: the entries only name tables and columns and carry the filters to be evaluated
// later.
std::vector<TCatalogoConsulta> CatalogoMontaConsultas()
{
  // For the lookups that choose a column of a known table.
  const QStringList colDesc = {QStringLiteral("COLUNA"), QStringLiteral("DESCRICAO")};
  // For the lookups that choose a table, where the key is TABELA instead of COLUNA.
  const QStringList tabDesc = {QStringLiteral("TABELA"), QStringLiteral("DESCRICAO")};
  // A lambda without captures: with company 1 current it gives CODCOLIGADA = 1, and after a change
  // of company the next call gives the new number. A fixed filter would go on listing the taxes of
  // the company that was current at registration.
  const TFiltroParametro tributos = [] { return QStringLiteral("CODCOLIGADA = %1").arg(CurrentCodColigada()); };
  // Limits the functions that move through a table, or test its start and end, to four tables:
  // TITMMOV, TITMCNT, FLAN and TTRBMOV. The alternatives stand in parentheses because AND binds
  // tighter than OR; without them the '#' condition would hold for TITMMOV alone and the columns
  // of the other three would be listed as well.
  const TFiltroParametro cursores = CatalogoFiltroFixo(
      QStringLiteral("COLUNA = '#' AND (TABELA = 'TITMMOV' OR TABELA = 'TITMCNT' OR TABELA = 'FLAN' OR TABELA = "
                     "'TTRBMOV')"));
  // Entries are grouped by what is listed and not by function. Formulas and SQL sentences treat
  // the application code differently: FOR compares APLICACAO with its first character, while
  // EXECSQL, RESULTSQL and PROXREGSQL compare it with the whole code, so that a code AB would give
  // 'A' for the first and 'AB' for the others. Functions such as TABMOV have a lookup for the
  // column alone, as their second parameter is a letter explained in the description. Where
  // columns of two tables are offered, as TMOV and TMOVFISCAL, each condition has its own
  // parentheses before the two are joined by or.
  std::vector<TCatalogoConsulta> c = {
      {{{"LAQ", 0},
        {"LBC", 0},
        {"LVL", 0},
        {"LBT", 0},
        {"ALIQITMPPROD", 0},
        {"MAQ", 0},
        {"MBC", 0},
        {"VLT", 0},
        {"MVT", 0},
        {"EXISTETRIBUTO", 0},
        {"VLTST", 0},
        {"VLTST", 1}},
       "DTRIBUTO",
       "CODTRB",
       {QStringLiteral("CODTRB"), QStringLiteral("DESCRICAO")},
       tributos},
      {{{"IUR", 1}},
       "GMOEDA",
       "SIMBOLO",
       {QStringLiteral("SIMBOLO"), QStringLiteral("DESCRICAO")},
       CatalogoFiltroFixo({})},
      {{{"FOR", 0}},
       "GFORMULA",
       "CODIGO",
       {QStringLiteral("CODIGO"), QStringLiteral("TITULO")},
       [] { return QStringLiteral("APLICACAO = '%1'").arg(CatalogoCodigoAplicacao().left(1)); }},
      {{{"EXECSQL", 0}, {"RESULTSQL", 0}, {"PROXREGSQL", 0}},
       "GCONSSQL",
       "CODSENTENCA",
       {QStringLiteral("CODSENTENCA"), QStringLiteral("TITULO")},
       [] { return QStringLiteral("APLICACAO = '%1'").arg(CatalogoCodigoAplicacao()); }},
      {{{"TABINI", 0}, {"TABFIM", 0}, {"TABAVANCA", 0}, {"TABVOLTA", 0}, {"TABIRINI", 0}, {"TABIRFIM", 0}},
       "GCAMPOS",
       "TABELA",
       tabDesc,
       cursores},
      {{{"CAMPONULO", 0}},
       "GCAMPOS",
       "TABELA",
       tabDesc,
       CatalogoFiltroFixo(QStringLiteral(
           "COLUNA = '#' AND (TABELA = 'TPRD' OR TABELA = 'TMOV' OR TABELA = 'TITMMOV' OR TABELA = 'TCNT' OR TABELA = "
           "'TITMCNT' OR TABELA = 'TLAN' OR TABELA = 'TPRDLOC') "))},
      {{{"CAMPONULO", 1}},
       "GCAMPOS",
       "COLUNA",
       {QStringLiteral("COLUNA"), QStringLiteral("DESCRICAO"), QStringLiteral("TABELA")},
       CatalogoFiltroFixo(QStringLiteral(
           "RELATORIO = 1 AND COLUNA <> '#' AND (TABELA = 'TPRD' OR TABELA = 'TMOV' OR TABELA = 'TITMMOV' OR TABELA = "
           "'TCNT' OR TABELA = 'TITMCNT' OR TABELA = 'TLAN' OR TABELA = 'TPRDLOC' OR TABELA = 'TPRDCUSTOFILIAL')"))},
      {{{"TABMOV", 0},
        {"TABMOVRELAC", 0},
        {"TABMOVRELACPED", 0},
        {"TABMOVPEDDESDOBRADO", 0},
        {"TABMOVPEDDIST", 0},
        {"TABMOVDESTINO", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoFiltroFixo(QStringLiteral("(%1) or (%2)")
                              .arg(QStringLiteral("(TABELA='TMOV') and ( COLUNA<> '#')"),
                                   QStringLiteral("(TABELA='TMOVFISCAL') and ( COLUNA<> '#')")))},
      {{{"RATEIOVALORMOV", 0}, {"RATEIOVALORMOVARRED", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoFiltroFixo(
           QStringLiteral("(%1) or (%2)")
               .arg(QStringLiteral("(TABELA='TMOV') and ( (COLUNA= 'VALORFRETE') or (COLUNA= 'VALORDESC') or (COLUNA= "
                                   "'VALORDESP') or (COLUNA= 'VALORSEGURO') or (COLUNA= 'VALOREXTRA1') or (COLUNA= "
                                   "'VALOREXTRA2') or(COLUNA= 'VALORFRETECTRC'))"),
                    QStringLiteral("(TABELA='TMOVFISCAL') and ( (COLUNA= 'VLRDEDUCAOMATERIAL') or (COLUNA= "
                                   "'VLRDEDCAOSUBEMPREITADA') or (COLUNA= 'VLRDEDUCAOOUTRO'))")))},
      {{{"TABITM", 0}, {"RATEIOCONDITM", 1}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDe("TITMMOV")},
      {{{"TVIM", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoFiltroFixo(QStringLiteral(
           "(TABELA='TITMMOV') and ((COLUNA= 'PERCENTCOMISSAO') or (COLUNA= 'PERCENTUALDESC') or (COLUNA= "
           "'PERCENTUALDESP') or (COLUNA= 'PRECOTABELA') or (COLUNA= 'PRECOUNITARIO') or (COLUNA= 'VALORDESC') "
           "or(COLUNA= "
           "'VALORDESCCONDICONALITM') or(COLUNA= 'VALORDESP') or(COLUNA= 'VALORDESPCONDICIONALITM') or(COLUNA= "
           "'VALORESCRITURACAO') or(COLUNA= 'VALORFINANCEIRO') or(COLUNA= 'VALORFINPEDIDO') or(COLUNA= "
           "'VALORFRETECTRC') or(COLUNA= 'VALOROPFRM1') or(COLUNA= 'VALOROPFRM2') or(COLUNA= 'VALORTOTALITEM') "
           "or(COLUNA= "
           "'VALORUNITARIO') or(COLUNA= 'RATEIOFRETE') or(COLUNA= 'RATEIOFRETECTRC') or(COLUNA= 'RATEIOSEGURO'))"))},
      {{{"SERVICO", 1}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoFiltroFixo(QStringLiteral("((TABELA='TITMMOV') and ( COLUNA<>'#')) or ((TABELA='TPRD') and (( "
                                         "COLUNA='DESCRICAO' or COLUNA='NOMEFANTASIA')))"))},
      {{{"TABPRD", 0}, {"TABTRBECF", 0}, {"RATEIOCONDPRD", 1}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDe("TPRD")},
      {{{"TABITMCNT", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDe("TITMCNT")},
      {{{"DTABLCT", 0}, {"NTABLCT", 0}, {"TABLAN", 0}, {"TABLCTPROP", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoColunasDe("FLAN")},
      {{{"TABFAT", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDe("FFAT")},
      {{{"TABNATITEM", 0}, {"TABNAT", 0}, {"TABNATMOV", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoColunasDe("DNATUREZA")},
      {{{"TABPRDLOC", 0}, {"TABPRDLOCGERAL", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDe("TPRDLOC")},
      {{{"TABPRDCUSTOFILIAL", 0}, {"TABPRDCUSTOGERALFILIAL", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoColunasDe("TPRDCUSTOFILIAL")},
      {{{"TABMOVCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("TMOVCOMPL")},
      {{{"TABCLIFOR", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoFiltroFixo(QStringLiteral("(TABELA = 'FCFO') AND (COLUNA <> '#')"))},
      {{{"TABPRDCFO", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoFiltroFixo(QStringLiteral("(TABELA = 'TPRDCFO') AND (COLUNA <> '#')"))},
      {{{"TABITMMOVCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("TITMMOVCOMPL")},
      {{{"TABITMMOVFISCAL", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("TITMMOVFISCAL")},
      {{{"TABPRDCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("TPRDCOMPL")},
      {{{"TABCFOCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("FCFOCOMPL")},
      {{{"TABCFODEF", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("FCFODEF")},
      {{{"TABRELSLD", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("TRELSLD")},
      {{{"TABPAGTO", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDe("TPAGTO")},
      {{{"TABMOVRATCCU", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("TMOVRATCCU")},
      {{{"TABMOVRATDEP", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("TMOVRATDEP")},
      {{{"TABRPR", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("TRPR")},
      {{{"TABMEIOPAGTO", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       CatalogoFiltroFixo(QStringLiteral("(TABELA='TFORMAPAGTO') and (COLUNA<> '#')"))},
      {{{"TABCONDPAGTO", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDe("TCPG")},
      {{{"TABPRDCFOCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, CatalogoColunasDeEsp("TPRDCFOCOMPL")},
  };
  // A parameter that appears in none of the pairs has no lookup from here, as with both texts of
  // CONCAT.
  return c;
}

// The callbacks of the framework's general functions, by code.
TCallbacksMovimento CatalogoCallbacksGerais()
{
  // A catalogue used only as a go-between: the framework registers its functions in it, and their
  // codes and callbacks are copied out. It ends with this method, while the descriptions and types
  // of the movement functions come from the list above.
  TFuncoesFormula gerais;
  RegistraFuncoesInternas(gerais);
  TCallbacksMovimento c;
  // Assigned by code, so if a code were registered twice the later callback would remain. The map
  // holds its own copies and does not depend on the temporary catalogue.
  for (int i = 0; i < gerais.Count(); ++i)
    c[gerais.Nome(i)] = gerais.Callback(i);
  return c;
}

// A function without parameters runs as a system variable: a callback written with
// parameters is called without any.
TCallbackFormula CatalogoComoVariavel(const TCallbackFormula& C)
{
  // Two cases pass unchanged: a callback already written as a variable, and one with no function
  // to call. The second covers the empty callback of a code that no group answers, which thus
  // stays empty instead of being wrapped around a null function.
  if (C.Variavel || !C.Funcao)
    return C;
  // The function is copied out so that the lambda holds it by value. Capturing C would tie the
  // variable to a reference that may be gone when a formula runs.
  const TProcFuncao f = C.Funcao;
  // The function gets a null pointer for its parameters and -1 beside it. A callback listed with
  // {CatNenhum} must therefore never read a parameter; giving such a function a parameter means
  // changing its row in the list as well, or it will go on being called this way.
  return TCallbackFormula([f](TValorFormula& R) { f(R, nullptr, -1); });
}

}  // namespace

// Gives a reference to the shared list, so callers pay for no copy and may keep the reference or
// pointers to its rows for as long as the program runs.
const std::vector<TFuncaoMovimento>& CatalogoFuncoesMovimento()
{
  // Built at the first call and kept from then on; C++ makes this initialisation happen once even
  // when several threads arrive together. The list is const, so what a function declares cannot be
  // altered after that.
  static const std::vector<TFuncaoMovimento> c = CatalogoMontaLista();
  return c;
}

// Gathers under each code the routine that answers it. Each call builds the whole map again, which
// is why the registration below calls it once and keeps the result.
TCallbacksMovimento CallbacksMovimento()
{
  // The general callbacks go in first, and the same map then passes through the five groups in
  // turn. Each group finds what was put in before it and can replace it, so the order decides
  // which callback stays when two places answer the same code. Moving this line after the groups
  // would discard what they added.
  TCallbacksMovimento c = CatalogoCallbacksGerais();
  CallbacksTabelasMovimento(c);
  CallbacksDatasTextosMovimento(c);
  CallbacksValoresMovimento(c);
  CallbacksFinanceirosMovimento(c);
  CallbacksRelacoesMovimento(c);
  return c;
}

// Fills the catalogue in two passes, functions and then lookups. For example, MVB has {CatNenhum}
// and becomes a system variable, whereas DIADT, with one date parameter, becomes a function called
// with it.
void RegistraCatalogoMovimento(TFuncoesFormula& Catalogo)
{
  // The base functions are in the catalogue before any movement function is added.
  RegistraFuncoesBase(Catalogo);
  // Made once, ahead of the loop, since building it runs all the callback groups; the loop only
  // searches it.
  const TCallbacksMovimento callbacks = CallbacksMovimento();
  // Remembers the entry that Add returned for each code, for use by the second pass. The entries
  // belong to the catalogue and are not freed here. As they are used after every function has been
  // added, the scheme relies on the catalogue leaving earlier entries in place while it grows.
  std::map<QString, TDadosFuncao*> porCodigo;
  for (const TFuncaoMovimento& f : CatalogoFuncoesMovimento()) {
    const QString codigo = QString::fromLatin1(f.Codigo);
    // The marker counts only when it is the single entry of the list. An empty list, or the marker
    // beside other types, gives an ordinary function.
    const bool semParametros = f.Parametros.size() == 1 && f.Parametros[0] == tpSemParametros;
    const auto c = callbacks.find(codigo);
    // A code without a callback is registered all the same, with an empty one, so its description
    // and types still appear in the catalogue.
    TCallbackFormula callback = c == callbacks.end() ? TCallbackFormula() : c->second;
    // Only variables are adapted. A function with parameters keeps its callback as the group
    // supplied it, since it will receive real arguments.
    if (semParametros)
      callback = CatalogoComoVariavel(callback);
    // The parameter list is passed as it stands, so a variable's entry still carries the
    // tpSemParametros marker along with its kind. If a code were repeated, this assignment would
    // keep the later entry, and the lookups would go to that one.
    porCodigo[codigo] = Catalogo.Add(codigo, QString::fromUtf8(f.Descricao), f.Resultado, f.Parametros, callback,
                                     semParametros ? kfVariavelSistema : kfFuncao);
  }
  // Runs after all functions are registered, because a lookup is attached to an existing entry.
  // There is one call for each pair: the tax lookup on DTRIBUTO has twelve pairs and so makes
  // twelve calls, the last two for the two parameters of VLTST. The list is a temporary that the
  // loop keeps alive until it ends.
  for (const TCatalogoConsulta& c : CatalogoMontaConsultas())
    for (const auto& [codigo, indice] : c.Parametros) {
      // Searched with find and not with [], which would insert a null entry for a code that is not
      // there. For such a code AddParamLookup is still called, with a null function.
      const auto f = porCodigo.find(QString::fromLatin1(codigo));
      Catalogo.AddParamLookup(f == porCodigo.end() ? nullptr : f->second, indice, QString::fromLatin1(c.Tabela),
                              QString::fromLatin1(c.Chave), c.Campos, c.Filtro);
    }
}
