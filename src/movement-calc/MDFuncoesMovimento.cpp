#include "MDFuncoesMovimento.h"
#include "QXSApplication.h"

namespace {

constexpr int V = tpValor;
constexpr int D = tpData;
constexpr int S = tpString;
constexpr int I = tpIndefinido;
constexpr int N = tpSemParametros;

std::vector<TFuncaoMovimento> MontaCatalogo()
{
  std::vector<TFuncaoMovimento> c = {
      {"LAQ", "Alíquota do tributo especificado para o item do movimento", V, {S}},
      {"LBC", "Base de cálculo do tributo para o item do movimento.", V, {S}},
      {"LVL", "Valor do tributo especificado para o item do movimento.", V, {S}},
      {"LBT", "Soma das bases de cálculo do tributo especificado de todos os itens do movimento", V, {S}},
      {"ALIQITMPPROD", "Alíquota do tributo no item buscando no produto", V, {S}},
      {"MAQ", "Alíquota do tributo especificado para o movimento", V, {S}},
      {"MBC", "Base de cálculo do tributo para o movimento", V, {S}},
      {"VLT", "Soma dos valores do tributo especificado de todos os itens do movimento", V, {S}},
      {"MVT", "Valor total do tributo especificado para o movimento", V, {S}},
      {"VLTST", "Soma da diferença entre dois tributos de todos os itens do movimento", V, {S, S}},
      {"EXISTETRIBUTO",
       "Informa se o tributo está cadastrado em uma tabela. 0-Não, 1-Sim. Par 2:(P)roduto,(I)tem,(M)ovimento",
       V,
       {S, S}},
      {"VTN", "Valor total de tributos dos itens", V, {N}},
      {"VTM", "Valor total de tributos do movimento", V, {N}},
      {"MVB", "Valor bruto do movimento", V, {N}},
      {"MVL", "Valor líquido do movimento", V, {N}},
      {"MDZ", "Valor despesa do movimento", V, {N}},
      {"MZP", "Percentual de despesa do movimento", V, {N}},
      {"MDT", "Valor do desconto do movimento", V, {N}},
      {"MEP", "Percentual de desconto do movimento", V, {N}},
      {"ME1", "Valor extra 1 do movimento", V, {N}},
      {"M1P", "Percentual extra 1 do movimento", V, {N}},
      {"ME2", "Valor extra 2 do movimento", V, {N}},
      {"M2P", "Percentual extra 2 do movimento", V, {N}},
      {"MSG", "Valor do seguro do movimento", V, {N}},
      {"MSP", "Percentual de seguro do movimento", V, {N}},
      {"MFR", "Valor do frete do movimento", V, {N}},
      {"MFP", "Percentual de Frete do movimento", V, {N}},
      {"MOU", "Valor outros (Subtotal) do movimento", V, {N}},
      {"MVS", "Valor total dos serviços do movimento", V, {N}},
      {"MVP", "Valor total dos produtos do movimento", V, {N}},
      {"MBS", "Valor total da base de cálculo dos serviços", V, {N}},
      {"QPC", "Comissao da tabela opcional 1 do movimento", V, {N}},
      {"OPC", "Deflator da condição de pagamento", V, {N}},
      {"MPZ", "Prazo Médio da Condição de Pagamento", V, {N}},
      {"VRP", "Valor de Rateio de Pagamentos", V, {N}},
      {"QTDITENSMOV", "Retorna a quantidade de itens de um movimento", V, {N}},
      {"COMISSAOTABNMOV", "Comissão da Tabela N do Movimento", V, {V}},
      {"DOM", "Data do movimento", V, {N}},
      {"DDC", "Data de cancelamento do movimento", V, {N}},
      {"KQT", "Quantidade do item do movimento", V, {N}},
      {"KPU", "Preço unitário do item do movimento", V, {N}},
      {"KPT", "Preço tabela do item do movimento", V, {N}},
      {"KDE", "Desconto no item do movimento", V, {N}},
      {"KDS", "Acréscimo no preço do item do movimento", V, {N}},
      {"KDP", "Percentual de Desconto no Item de movimento", V, {N}},
      {"KSP", "Percentual de acréscimo no preço do item do movimento", V, {N}},
      {"VLRITEM", "Valor do item ( Quantidade * Preço Unitário )", V, {N}},
      {"KPUF", "Preço unitário formatado com número de casas decimais definido no produto", S, {N}},
      {"KCC", "Valor do custo do item no pedido", V, {N}},
      {"KQP", "Quantidade em unidade auxiliar do item do movimento", V, {N}},
      {"FATCONV", "Fator de conversão entre a unidade do item de movimento e a unidade de produto", V, {N}},
      {"PEC", "Produto pertence à estrutura ou componentes do Fabrix", V, {N}},
      {"PRE", "Preço unitário do produto", V, {V}},
      {"KQN", "Quantidade do item do movimento com sinal do saldo. Par : Saldo", V, {V}},
      {"EFI", "Efeito físico do tipo de movimento. Par : Saldo (1-aumenta, -1-diminui ou 0-não afeta)", V, {V}},
      {"EFF", "Efeito financeiro do tipo de movimento. Par : Saldo (1-aumenta, -1-diminui ou 0-não afeta)", V, {V}},
      {"CONVUND", "Fator de Conversão entre Unidades", V, {S, S}},
      {"DAT", "Data do sistema", D, {N}},
      {"DEM", "Data de emissão do movimento", D, {N}},
      {"DES", "Data de saída do movimento", D, {N}},
      {"DA1", "Data 1 do movimento", D, {N}},
      {"DA2", "Data 2 do movimento", D, {N}},
      {"DATACONVMOE", "Data configurada para conversão da moeda", D, {N}},
      {"DATANULA", "Data nula", V, {N}},
      {"TABMOV", "Valor de um campo do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata", I, {S, S}},
      {"TABITM", "Valor de um campo do item do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata", I, {S, S}},
      {"TABPRD", "Valor de um campo de produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata", I, {S, S}},
      {"TABPRDLOC",
       "Valor de um campo de saldos/custos de um ITEM DO MOVIMENTO. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABPRDLOCGERAL",
       "Valor de um campo de saldos/custos de um PRODUTO em um local de estoque. Par 2 - (V)alor, (I)nteiro, (S)tring, "
       "(D)ata",
       I,
       {S, S}},
      {"TABPRDCUSTOFILIAL",
       "Valor de um campo de custo de um ITEM DO MOVIMENTO na filial. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABPRDCUSTOGERALFILIAL",
       "Valor de um campo de custo de um PRODUTO em uma filial. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABITMCNT", "Valor de um campo do item de contrato", I, {S, S}},
      {"TABMOVRELAC", "Valor de um campo do movimento relacionado ao mov. corrente.", S, {S, S}},
      {"TABMOVRELACPED", "Valor de um campo de 1 dos pedidos que gerou o movimento corrente.", S, {S, S}},
      {"TABMOVPEDDESDOBRADO", "Valor de um campo do pedido desdobrado relativo ao pedido corrente.", S, {S, S}},
      {"TABMOVDESTINO", "Valor de um campo de 1 dos movimentos gerados pelo pedido corrente.", I, {S, S}},
      {"TABMOVPEDDIST", "Campo do pedido que registrou adiantamento da nota", I, {S, S}},
      {"DTABLCT", "Valor de um campo do lançamento do tipo duplicata", I, {S, S, V}},
      {"NTABLCT", "Valor de um campo do lançamento do tipo nota fiscal", I, {S, S}},
      {"TABLCTPROP", "Campo do lançamento de uma nota fiscal que foi paga com adiantamento", I, {S, S, V}},
      {"TABLAN", "Valor de um campo do lançamento", I, {S, S}},
      {"TABFAT", "Valor de um campo da fatura", I, {S, S}},
      {"TABCLIFOR", "Valor de um campo de Cli/For. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata", I, {S, S, V, S}},
      {"TABNATITEM", "Valor de um campo da Natureza do Item", I, {S, S}},
      {"TABNAT", "Valor de um campo da Natureza do Item", I, {S, S}},
      {"TABNATMOV", "Valor de um campo da Natureza do Movimento", I, {S, S, S}},
      {"TABCONDPAGTO", "Valor de um campo da Condição de Pagamento", I, {S, S}},
      {"TABMOVCOMPL",
       "Valor de um campo complementar de movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABPRDCFO",
       "Valor de um campo do cliente/fornecedor do produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABITMMOVCOMPL",
       "Valor de um campo complementar de um item do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABITMMOVFISCAL",
       "Valor de um campo fiscal de um item do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABPRDCOMPL",
       "Valor de um campo complementar de produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABCFOCOMPL",
       "Valor de um campo complementar de cli/for. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S, V, S}},
      {"TABCFODEF",
       "Valor de um campo default de cli/for. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S, V, S}},
      {"TABRELSLD",
       "Valor de um campo da ficha física-financeira. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S, V}},
      {"TABPAGTO",
       "Valor de um campo do pagamento do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABMOVRATCCU",
       "Valor de um campo do rateio por C. Custo do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring",
       I,
       {S, S}},
      {"TABMOVRATDEP",
       "Valor de um campo do rateio por Depto. do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring",
       I,
       {S, S}},
      {"TABTRBECF",
       "Valor de um campo da tributação de cupom fiscal de um produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABRPR",
       "Valor de um campo do cadastro de Representantes. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABMEIOPAGTO", "Valor de um meio de pagamento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata", I, {S, S}},
      {"TABPRDCFOCOMPL",
       "Valor de um campo complementar do cliente/fornecedor do produto. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata",
       I,
       {S, S}},
      {"TABINI", "É início da tabela. Parâmetro: Nome da tabela. Resultado: 0-Não 1-Sim", V, {S}},
      {"TABFIM", "É fim da tabela. Parâmetro: Nome da tabela. Resultado: 0-Não 1-Sim", V, {S}},
      {"TABAVANCA", "Avança um registro da tabela. Parâmetro: Nome da tabela.", N, {S}},
      {"TABVOLTA", "Retorna um registro da tabela. Parâmetro: Nome da tabela.", N, {S}},
      {"TABIRINI", "Vai para o primeiro registro da tabela. Parâmetro: Nome da tabela.", N, {S}},
      {"TABIRFIM", "Vai para o último registro da tabela. Parâmetro: Nome da tabela.", N, {S}},
      {"CAMPONULO",
       "Campo especificado da tabela especificada é nulo (1) ou não (0). Se o campo não existir retorna -1.",
       V,
       {S, S}},
      {"CODCNT", "Código do contrato que gerou o primeiro item do movimento.", S, {N}},
      {"NOMERPRCNT", "Nome do representante do contrato que gerou o primeiro item do movimento.", S, {N}},
      {"IPF", "Preço de Faturamento do Item de Contrato", V, {N}},
      {"IUR", "Reajuste de Periódicos baseado no último reajuste do Item de Contrato.", V, {D, S, V, V, V}},
      {"PROXVCTOTMCNT", "Próximo vencimento de um item de contrato periódico", S, {N}},
      {"PARCITEMCNTLAN",
       "Parcelas do item de contrato dado o lançamento. 1-TotalParcelas, 2-ParcelaAtual 3- ParcelaAtual/TotalParcelas",
       S,
       {V}},
      {"PARCITEMCNTMOV",
       "Parcelas do item de contrato dado o item de movimento. 1-TotalParcelas, 2-ParcelaAtual 3- "
       "ParcelaAtual/TotalParcelas",
       S,
       {V}},
      {"DTPRIMVENCITMCNTPERIODICO", "Data do primeiro vencimento do item de contrato periódico", S, {N}},
      {"VALORPRIMPARCITMCNT", "Valor da primeira parcela (excetuando-se os reajustes) do item de contrato", V, {N}},
      {"PARCITEMCNT", "Total de parcelas do item de contrato dado o item de contrato.", S, {N}},
      {"PARCATUALITEMCNT", "Parcela atual de um item de contrato dado o item de contrato.", S, {N}},
      {"VECTON", "Data do vencimento especificado", S, {V}},
      {"VALORABERTOITEMLCT",
       "Valor de um item de movimento em relação ao total de contas a pagar/receber em aberto do movimento",
       V,
       {N}},
      {"VALORBAIXADOITEMLCT",
       "Valor de um item de movimento em relação ao total de contas a pagar/receber baixadas do movimento",
       V,
       {N}},
      {"VALORBAIXADOULTITEMLCT", "Valor do último lançamento baixado de um item de movimento", V, {N}},
      {"VALORJUROSITEMLCTBAIXADO",
       "Valor dos juros de um item de movimento em relação ao total de contas a pagar/receber baixadas do movimento",
       V,
       {N}},
      {"VALORDESCONTOITEMLCTBAIXADO",
       "Valor dos descontos de um item de movimento em relação ao total de contas a pagar/receber baixadas do "
       "movimento",
       V,
       {N}},
      {"VALORORIGINALITEMLCTBAIXADO",
       "Valor original de um item de movimento em relação ao total de contas a pagar/receber baixadas do movimento",
       V,
       {N}},
      {"EXIGERECIBO", "Informa se o portador de um lançamento exige emissão de recibo. 0 - Não, 1 - Sim", V, {N}},
      {"PROPORCAOADIANTAMENTO", "Informa o fator de proporção entre o valor do pedido e total adiantado", V, {N}},
      {"VALORRECIBO", "Informa o valor do recibo emitido para um movimento", V, {N}},
      {"EXISTECOBRANCA", "Informa se existe uma dada forma de cobrança para os lançamentos de uma nota", V, {S}},
      {"LINHACODBARRACOB", "Linha do código de barra para cobrança eletrônica.", S, {N}},
      {"IPTE", "IPTE (linha digitável) correspondente ao código de barra para cobrança eletrônica.", S, {N}},
      {"DVCAMPOLIVRE", "Dígito verificador do campo livre do código de barras.", S, {N}},
      {"VACFO", "Valor em Aberto C/F", V, {V, S}},
      {"TIPOCLIFOR", "Tipo cliente / fornecedor ( F-pessoa física ou J-pessoa jurídica )", S, {N}},
      {"RATEIOVALORMOV", "Valor do rateio do campo do movimento para o item corrente.", V, {S}},
      {"RATEIOVALORMOVARRED",
       "Valor do rateio do campo do movimento para o item corrente, arredondado conforme parâmetro.",
       V,
       {S, V}},
      {"SOMARATCCU", "Valor Rateio Centro de Custo", V, {S}},
      {"SOMAITMRATCCU", "Valor Rateio Centro de Custo de Item", V, {S}},
      {"RATEIOCONDITM", "Valor de Rateio Condicional x Item Movimento", V, {V, S, S}},
      {"RATEIOCONDPRD", "Valor de Rateio Condicional x Produto", V, {V, S, S}},
      {"TVIM", "Totaliza valores dos itens do movimento", V, {S}},
      {"NUMEROPEDRELACITEMMOV", "Número do pedido relac. ao item do movimento ", S, {N}},
      {"TEMQTDADESDOBRAR", "Retorna se um pedido tem quantidades desdobradas em aberto", V, {N}},
      {"QTDRECCOMDESDOBRAMENTO", "Quantidade recebida de um item considerando os movimentos desdobrados.", V, {N}},
      {"SERVICO", "Informações sobre os itens da nota classificados como serviços", S, {V, S}},
      {"NSERIESMOV", "Relaciona números de serie do movimento", S, {N}},
      {"CENTROSPRODUCAO", "Centros de produção de um produto", S, {N}},
      {"DESCTBNPCN", "Descrição da tabela opcional especificada, relativa a tabela do parâmetro 2", S, {S, S}},
      {"GIROPRD", "Giro de Movimentação de um determinado produto", V, {S, D, D, S, V, S}},
      {"CMO", "Valor de Cotação da Moeda", V, {S, D}},
      {"CMOMETODOULTIMA", "Cotação da Moeda do mov na data especificada ou a última se não encontrada", V, {D}},
      {"FOR", "Retorna resultado de uma fórmula", I, {S}},
      {"EXECSQL", "Execução de SQL", V, {S}},
      {"RESULTSQL", "Retorna valor de um campo da consulta SQL", I, {S, S}},
      {"PROXREGSQL", "Avança para o próximo registro da consulta SQL", V, {S}},
      {"PARMQRY", "Valor de um campo da query do relatório", I, {S}},
      {"INCMES", "Incrementa mes", V, {V, V}},
      {"DECMES", "Decrementa mes", V, {V, V}},
      {"INCANO", "Retorna ano apos incrementar n meses", V, {V, V, V}},
      {"DECANO", "Retorna ano apos decrementar n meses", V, {V, V, V}},
      {"MTDATA", "Monta data", D, {V, V, V}},
      {"DIADT", "Dia de uma data", V, {D}},
      {"MESDT", "Mes de uma data", V, {D}},
      {"ANODT", "Ano de uma data", V, {D}},
      {"DIASEMANA", "Dia da Semana", V, {D}},
      {"CONCAT", "Concatenação de strings", S, {S, S}},
      {"SUBSTR", "Substring", S, {S, V, V}},
      {"TAMANHOSTR", "Retorna o número de caracteres de um texto", V, {S}},
      {"RETIRACARACTERES", "Retira os caracteres indicados do texto", S, {S, S}},
      {"VAL", "Converte String em valor.", V, {S}},
      {"STR", "Valor em String.", V, {V, S}},
      {"CHR", "Caracter ASCII correspondente ao indíce informado", S, {V}},
      {"ATRIBUI", "Atribui valor a memória", I, {I, I}},
      {"COLIGADACORRENTE", "Número da Coligada corrente", V, {N}},
      {"CONCAT2", "Concatenação de strings acrescentando espaço entre elas", S, {S, S}},
      {"INTTOSTRFORMAT", "Transforma um valor inteiro em caracter com zeros à esquerda", S, {V, V}},
      {"ARREDVALOR", "Arredonda um valor com o número de casas decimais informado", V, {V, V}},
      {"TRUNCVALOR", "Trunca um valor com o número de casas decimais informado", V, {V, V}},
  };
  // reserved codes, answered by one routine per result type
  for (const char* r :
       {"SCM", "SAM", "SCU", "SRA", "SRB", "PEM", "PEX", "PPP", "PMG", "PUG", "PRG", "PBG", "PMB", "VCM", "PPC",
        "MPF", "MRP", "FPC", "MVC", "MVQ", "VC2", "VC3", "PPD", "RDI", "MQT", "LVO", "LVQ", "LSQ", "MEX", "UFC",
        "KQS", "PMF", "PRF", "PSA", "DAI", "DAX", "EAI", "EAX", "NFR", "NML", "KFR", "KML", "PPL", "PPB", "MPL",
        "MPB", "RDF", "GFA", "GDU", "GDM", "GD1", "GD2", "PIP", "ULT", "SMO", "SUO", "SAO", "SBO", "WCM", "WC2",
        "WC3", "GCM", "GC2", "GC3", "HCM", "HC2", "HC3", "MAD", "GTO", "GGE", "GCL", "GRE", "PCP", "PAM", "PAX",
        "PAP", "PBM", "PBX", "PBP", "KPR", "MQD", "MFQ", "RDC", "MTF", "KQI", "KQR", "MP2"})
    c.push_back({r, "A Implementar", V, {N}});
  for (const char* r : {"MST", "MCC", "MNU", "PTI", "CEP", "LST", "OCO", "DSI", "ESI", "CTT", "MSE", "PD1", "PD2",
                        "PDX", "PNF", "YCO", "KIS", "MGS", "MGN"})
    c.push_back({r, "A Implementar", S, {N}});
  for (const char* r : {"MDP", "PDM", "PDU", "PDR", "PDB", "LDV", "LDE", "LDS", "LDP", "PDT", "PVA", "PVB"})
    c.push_back({r, "A Implementar", D, {N}});
  for (const char* r : {"PHI", "MLE"})
    c.push_back({r, "A Implementar", I, {N}});
  return c;
}

// The lookup of one or more parameters: table, key, shown fields and filter.
struct TConsultaParametro {
  QList<QPair<const char*, int>> Parametros;  // function code and parameter index from 0
  const char* Tabela;
  const char* Chave;
  QStringList Campos;
  TFiltroParametro Filtro;
};

TFiltroParametro FiltroFixo(const QString& Texto)
{
  return [Texto] { return Texto; };
}

// Filter of the dictionary rows of one table's columns.
TFiltroParametro ColunasDe(const char* Tabela)
{
  return FiltroFixo(QStringLiteral("(TABELA='%1') and ( COLUNA<>'#')").arg(QLatin1String(Tabela)));
}
TFiltroParametro ColunasDeComEspaco(const char* Tabela)
{
  return FiltroFixo(QStringLiteral("(TABELA='%1') and ( COLUNA<> '#')").arg(QLatin1String(Tabela)));
}

QString CodigoAplicacao()
{
  TQXSApplication* a = QXSApplication();
  return a ? a->GetCodSistema() : QString();
}

std::vector<TConsultaParametro> MontaConsultas()
{
  const QStringList colDesc = {QStringLiteral("COLUNA"), QStringLiteral("DESCRICAO")};
  const QStringList tabDesc = {QStringLiteral("TABELA"), QStringLiteral("DESCRICAO")};
  const TFiltroParametro tributos = [] { return QStringLiteral("CODCOLIGADA = %1").arg(CurrentCodColigada()); };
  const TFiltroParametro cursores = FiltroFixo(
      QStringLiteral("COLUNA = '#' AND (TABELA = 'TITMMOV' OR TABELA = 'TITMCNT' OR TABELA = 'FLAN' OR TABELA = "
                     "'TTRBMOV')"));
  std::vector<TConsultaParametro> c = {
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
      {{{"IUR", 1}}, "GMOEDA", "SIMBOLO", {QStringLiteral("SIMBOLO"), QStringLiteral("DESCRICAO")}, FiltroFixo({})},
      {{{"FOR", 0}},
       "GFORMULA",
       "CODIGO",
       {QStringLiteral("CODIGO"), QStringLiteral("TITULO")},
       [] { return QStringLiteral("APLICACAO = '%1'").arg(CodigoAplicacao().left(1)); }},
      {{{"EXECSQL", 0}, {"RESULTSQL", 0}, {"PROXREGSQL", 0}},
       "GCONSSQL",
       "CODSENTENCA",
       {QStringLiteral("CODSENTENCA"), QStringLiteral("TITULO")},
       [] { return QStringLiteral("APLICACAO = '%1'").arg(CodigoAplicacao()); }},
      {{{"TABINI", 0}, {"TABFIM", 0}, {"TABAVANCA", 0}, {"TABVOLTA", 0}, {"TABIRINI", 0}, {"TABIRFIM", 0}},
       "GCAMPOS",
       "TABELA",
       tabDesc,
       cursores},
      {{{"CAMPONULO", 0}},
       "GCAMPOS",
       "TABELA",
       tabDesc,
       FiltroFixo(QStringLiteral(
           "COLUNA = '#' AND (TABELA = 'TPRD' OR TABELA = 'TMOV' OR TABELA = 'TITMMOV' OR TABELA = 'TCNT' OR TABELA = "
           "'TITMCNT' OR TABELA = 'TLAN' OR TABELA = 'TPRDLOC') "))},
      {{{"CAMPONULO", 1}},
       "GCAMPOS",
       "COLUNA",
       {QStringLiteral("COLUNA"), QStringLiteral("DESCRICAO"), QStringLiteral("TABELA")},
       FiltroFixo(QStringLiteral(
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
       FiltroFixo(QStringLiteral("(%1) or (%2)")
                      .arg(QStringLiteral("(TABELA='TMOV') and ( COLUNA<> '#')"),
                           QStringLiteral("(TABELA='TMOVFISCAL') and ( COLUNA<> '#')")))},
      {{{"RATEIOVALORMOV", 0}, {"RATEIOVALORMOVARRED", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       FiltroFixo(
           QStringLiteral("(%1) or (%2)")
               .arg(QStringLiteral("(TABELA='TMOV') and ( (COLUNA= 'VALORFRETE') or (COLUNA= 'VALORDESC') or (COLUNA= "
                                   "'VALORDESP') or (COLUNA= 'VALORSEGURO') or (COLUNA= 'VALOREXTRA1') or (COLUNA= "
                                   "'VALOREXTRA2') or(COLUNA= 'VALORFRETECTRC'))"),
                    QStringLiteral("(TABELA='TMOVFISCAL') and ( (COLUNA= 'VLRDEDUCAOMATERIAL') or (COLUNA= "
                                   "'VLRDEDCAOSUBEMPREITADA') or (COLUNA= 'VLRDEDUCAOOUTRO'))")))},
      {{{"TABITM", 0}, {"RATEIOCONDITM", 1}}, "GCAMPOS", "COLUNA", colDesc, ColunasDe("TITMMOV")},
      {{{"TVIM", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       FiltroFixo(QStringLiteral(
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
       FiltroFixo(QStringLiteral("((TABELA='TITMMOV') and ( COLUNA<>'#')) or ((TABELA='TPRD') and (( "
                                 "COLUNA='DESCRICAO' or COLUNA='NOMEFANTASIA')))"))},
      {{{"TABPRD", 0}, {"TABTRBECF", 0}, {"RATEIOCONDPRD", 1}}, "GCAMPOS", "COLUNA", colDesc, ColunasDe("TPRD")},
      {{{"TABITMCNT", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDe("TITMCNT")},
      {{{"DTABLCT", 0}, {"NTABLCT", 0}, {"TABLAN", 0}, {"TABLCTPROP", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       ColunasDe("FLAN")},
      {{{"TABFAT", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDe("FFAT")},
      {{{"TABNATITEM", 0}, {"TABNAT", 0}, {"TABNATMOV", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDe("DNATUREZA")},
      {{{"TABPRDLOC", 0}, {"TABPRDLOCGERAL", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDe("TPRDLOC")},
      {{{"TABPRDCUSTOFILIAL", 0}, {"TABPRDCUSTOGERALFILIAL", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       ColunasDe("TPRDCUSTOFILIAL")},
      {{{"TABMOVCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("TMOVCOMPL")},
      {{{"TABCLIFOR", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       FiltroFixo(QStringLiteral("(TABELA = 'FCFO') AND (COLUNA <> '#')"))},
      {{{"TABPRDCFO", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       FiltroFixo(QStringLiteral("(TABELA = 'TPRDCFO') AND (COLUNA <> '#')"))},
      {{{"TABITMMOVCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("TITMMOVCOMPL")},
      {{{"TABITMMOVFISCAL", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("TITMMOVFISCAL")},
      {{{"TABPRDCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("TPRDCOMPL")},
      {{{"TABCFOCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("FCFOCOMPL")},
      {{{"TABCFODEF", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("FCFODEF")},
      {{{"TABRELSLD", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("TRELSLD")},
      {{{"TABPAGTO", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDe("TPAGTO")},
      {{{"TABMOVRATCCU", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("TMOVRATCCU")},
      {{{"TABMOVRATDEP", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("TMOVRATDEP")},
      {{{"TABRPR", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("TRPR")},
      {{{"TABMEIOPAGTO", 0}},
       "GCAMPOS",
       "COLUNA",
       colDesc,
       FiltroFixo(QStringLiteral("(TABELA='TFORMAPAGTO') and (COLUNA<> '#')"))},
      {{{"TABCONDPAGTO", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDe("TCPG")},
      {{{"TABPRDCFOCOMPL", 0}}, "GCAMPOS", "COLUNA", colDesc, ColunasDeComEspaco("TPRDCFOCOMPL")},
  };
  return c;
}

// The callbacks of the framework's general functions, by code.
TCallbacksMovimento CallbacksGerais()
{
  TFuncoesFormula gerais;
  RegistraFuncoesInternas(gerais);
  TCallbacksMovimento c;
  for (int i = 0; i < gerais.Count(); ++i)
    c[gerais.Nome(i)] = gerais.Callback(i);
  return c;
}

// A function without parameters runs as a system variable: a callback written with
// parameters is called without any.
TCallbackFormula ComoVariavel(const TCallbackFormula& C)
{
  if (C.Variavel || !C.Funcao)
    return C;
  const TProcFuncao f = C.Funcao;
  return TCallbackFormula([f](TValorFormula& R) { f(R, nullptr, -1); });
}

}  // namespace

const std::vector<TFuncaoMovimento>& CatalogoFuncoesMovimento()
{
  static const std::vector<TFuncaoMovimento> c = MontaCatalogo();
  return c;
}

TCallbacksMovimento CallbacksMovimento()
{
  TCallbacksMovimento c = CallbacksGerais();
  CallbacksTabelasMovimento(c);
  CallbacksDatasTextosMovimento(c);
  return c;
}

void RegistraCatalogoMovimento(TFuncoesFormula& Catalogo)
{
  RegistraFuncoesBase(Catalogo);
  const TCallbacksMovimento callbacks = CallbacksMovimento();
  std::map<QString, TDadosFuncao*> porCodigo;
  for (const TFuncaoMovimento& f : CatalogoFuncoesMovimento()) {
    const QString codigo = QString::fromLatin1(f.Codigo);
    const bool semParametros = f.Parametros.size() == 1 && f.Parametros[0] == tpSemParametros;
    const auto c = callbacks.find(codigo);
    TCallbackFormula callback = c == callbacks.end() ? TCallbackFormula() : c->second;
    if (semParametros)
      callback = ComoVariavel(callback);
    porCodigo[codigo] = Catalogo.Add(codigo, QString::fromUtf8(f.Descricao), f.Resultado, f.Parametros, callback,
                                     semParametros ? kfVariavelSistema : kfFuncao);
  }
  for (const TConsultaParametro& c : MontaConsultas())
    for (const auto& [codigo, indice] : c.Parametros) {
      const auto f = porCodigo.find(QString::fromLatin1(codigo));
      Catalogo.AddParamLookup(f == porCodigo.end() ? nullptr : f->second, indice, QString::fromLatin1(c.Tabela),
                              QString::fromLatin1(c.Chave), c.Campos, c.Filtro);
    }
}
