/*
 * Keeps one company's module parameters in a cache item whose fields and getters are generated
 * from macro lists, so a setting is named once beside its column. The lists are grouped by the
 * kind of value, and the class expands them twice, into public getters and into private fields
 * with the prefix F. The load fills those fields from the zPAR and TCNTPAR rows, and the getters
 * then answer from memory without touching the database. The free functions at the end reach the
 * item of a company through a cache list and empty the caches when the company or the saved
 * parameters change.
 */
#pragma once
#include "MDCache.h"
#include "core/Currency.h"
#include <QtCore/QChar>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <functional>
#include <memory>

// Settings read from zPAR, by kind: the property, then its column.
// clang-format off

// True when the integer column holds 1.
#define QX_ZPAR_FLAGS(X)                                                                                     \
  X(ValorFinancRecalcNaSaida, "VALORFINANCRECALCNASAIDA") X(CadDescrAuxProd, "CADDESCRAUXPROD")             \
  X(CadCaracFisProd, "CADCARACFISPROD") X(CadComisProd, "CADCOMISPROD") X(CadCodAuxProd, "CADCODAUXPROD")   \
  X(CadCondPgtoProd, "CADCONDPGTOPROD") X(UsaPrecoProd1, "USAPRECOPROD1") X(UsaPrecoProd2, "USAPRECOPROD2")  \
  X(UsaPrecoProd3, "USAPRECOPROD3") X(UsaPrecoProd4, "USAPRECOPROD4") X(UsaPrecoProd5, "USAPRECOPROD5")      \
  X(UsaDadosFiscProd, "USADADOSFISCPROD") X(UsaMargemLucro, "USAMARGEMLUCRO")                               \
  X(UsaRelacProdForn, "USARELACPRODFORN") X(UsaNumDecProd, "USANUMDECPROD") X(UsaLocalUnico, "USALOCALUNICO") \
  X(PermiteLoteNumSerie, "PERMITELOTENUMSERIE") X(PermiteVisualizarTabela, "PERMITEVIZUALTAB")              \
  X(UsaNumLoteSeq, "NUMEROLOTESEQ") X(NumLoteRepetido, "NUMLOTEREPETIDO")                                   \
  X(AgrupaCfoDifGerarFinanceiro, "AGRUPACFODIFGERARFIN") X(AgrupaCfoDifAoFaturar, "AGRUPACFODIFFATURAR")    \
  X(ConsistePrdInativo, "CONSISTEPRDINATIVO") X(VinculaNatMen, "USARELACNATMEN") X(Controlatrib, "CONTROLATRIB") \
  X(UsaTabEstFabric, "USATABESTFABRIC") X(CadastraNiveisEstoque, "CADNIVELESTPROD")                         \
  X(EditaCustosNoCadastro, "EDITACUSTOS") X(CustoUnitarioOnLine, "ALTCUSTOUNITPROD")                        \
  X(CustoMedioOnLine, "ALTCUSTOMEDPROD") X(CustoReposicaoOnLine, "ALTCUSTOREPPROD")                         \
  X(CustoReposicaoBOnLine, "ALTCUSTOREPBPROD") X(RecalculoMovCustoMedio, "RECALCMOVCUSTOMEDIO")             \
  X(ConsisteSaldoServicos, "CONSISTESLDSERVICOS") X(UsaContaTrabalho, "USACONTATRABALHO")                   \
  X(ControlaAdiantamento, "CONTROLAADIANTAMENTO") X(ManterCustoMedioAoZerarSaldo, "MANTERCMEDIOSESALDOZERO") \
  X(UsaPRDCustos, "USAPRDCUSTOS") X(UsaPrdSugestao, "USAPRDSUGESTAO") X(UsaPrdSimilar, "USAPRDSIMILAR")      \
  X(UsaTipoAplicacao, "USATIPOAPL") X(CpgFaturaProximoMes, "CPGFATURAPROXIMOMES") X(UsaPesavel, "USAPESAVEL") \
  X(ZerarFinancSeFisicoZerar, "ZERARFINANCSEZERARFISICO") X(UsaPrdComposto, "USAPRDCOMPOSTO")               \
  X(UsaRelacVendFilial, "USARELACVENDFILIAL") X(CComplementarVisaoProduto, "CAMPOCOMPVISAOPRD")             \
  X(ContabilizarOffLine, "CONTABILIZAROFFLINE") X(UsarMascaraTabOpcional, "USARMASCARATABOPCIONAL")         \
  X(SobreporValComDefault, "SOBREPORVALCOMDEFAULT") X(UsarPartidaDobrada, "USARPARTIDADOBRADA")             \
  X(UsarCalculoCustoProduto, "USARCALCULOCUSTOPRD") X(UsarContraPartida, "USARCONTRAPARTIDA")               \
  X(VerificarRegrasAmarracao, "VERIFICARPARRATIUM") X(ComplUltNivCodPrd, "COMPLULTNIVCODPRD")               \
  X(FechamentoEstoquePorSaldo, "FECHAESTOQUEPORSALDO") X(GradeNumerada2D, "GRADENUMERADA2D")                \
  X(DefaultCasasDecimaisUND, "DEFAULTCASASDECUND")

// Whole numbers kept as they are. Several names begin with Usa like the flags above, yet belong
// here because their getter returns int: a 2 in USAGRDNUMERADA stays 2 in UsaGradeNumerada(),
// whereas in the flag list it would collapse to false. Moving an entry between the two lists
// therefore changes what its callers can tell apart.
#define QX_ZPAR_INTEGERS(X)                                                                                  \
  X(TipoHistorico, "TIPOHISTORICO") X(UsaTabEstoque1, "USATABESTOQUE1") X(UsaTabEstoque2, "USATABESTOQUE2")  \
  X(UsaTabEstoque3, "USATABESTOQUE3") X(UsaTabEstoque4, "USATABESTOQUE4") X(UsaTabEstoque5, "USATABESTOQUE5") \
  X(TabClassifAgrupaProdutos, "TABCLASSIFGRPPRD") X(OpcaoMascProd, "MASCHIERARQPROD")                       \
  X(UsaGradeNumerada, "USAGRDNUMERADA") X(NumDecValores, "NUMDECVALORES") X(NumDecPeso, "NUMDECPESO")        \
  X(NumDecTributos, "NUMDECTRIBUTOS") X(NumDecSaldo, "NUMDECSALDO") X(NumDecCusto, "NUMDECCUSTO")            \
  X(DescricaoComLimite, "DESCPRDCOMLIMITE") X(LimiteDescricao, "LIMITEDESCPRD")                             \
  X(NumMaxTribMov, "NUMMAXTRIBMOV") X(NumMaxTribItem, "NUMMAXTRIBITEM") X(NumMaxTribProd, "NUMMAXTRIBPROD")  \
  X(NumMaxCondPgto, "NUMMAXCONDPGTO") X(DiasCarenciaJuros, "DIASCARENCIAJUROS") X(NivelLocInfo, "NIVELLOCINFO") \
  X(TipoRespPrd, "TIPORESPPRD") X(UsaCodigoEAN, "USACODIGOEAN") X(TipoCtrlLocBase, "TIPOCTRLLOCBASE")        \
  X(UsaGestaoPolo, "USAGESTAOPOLO") X(OrdemFichaEstoque, "ORDEMFICHAESTOQUE")                               \
  X(NumMaxLinPrd, "MAXLINHASFILTROPRD") X(NumMaxLinMov, "MAXLINHASFILTROMOV")                               \
  X(FixarDiaBaseVencimento, "FIXARDIABASEVENCIMENTO") X(CodigoAuxUnicoPrd, "CODIGOAUXUNICOPRD")             \
  X(TipoInventario, "TIPOINVENTARIO")

// Texts taken without a default, so a caller must be ready for an empty one. The property and its
// column don't always share a name: MascFuncionario comes from MASCVENDEDOR and NomeGradeNumerada
// from NOMEPRATELEIRA. Search for the column, not the property, when tracing a value to the
// database.
#define QX_ZPAR_TEXTS(X)                                                                                     \
  X(MascTabEstoque1, "MASCTABESTOQUE1") X(MascTabEstoque2, "MASCTABESTOQUE2")                               \
  X(MascTabEstoque3, "MASCTABESTOQUE3") X(MascTabEstoque4, "MASCTABESTOQUE4")                               \
  X(MascTabEstoque5, "MASCTABESTOQUE5") X(MascCodProd, "MASCCODPROD") X(MascCodNCM, "MASCARACODNCM")         \
  X(MascCodReduzProd, "MASCCODREDUZPROD") X(CodUnidadeProd, "CODUNIDADEPROD")                               \
  X(NomeDoPrecoProd1, "NOMEDOPRECOPROD1") X(NomeDoPrecoProd2, "NOMEDOPRECOPROD2")                           \
  X(NomeDoPrecoProd3, "NOMEDOPRECOPROD3") X(NomeDoPrecoProd4, "NOMEDOPRECOPROD4")                           \
  X(NomeDoPrecoProd5, "NOMEDOPRECOPROD5") X(CodMoePrecoProd1, "CODMOEPRECOPROD1")                           \
  X(CodMoePrecoProd2, "CODMOEPRECOPROD2") X(CodMoePrecoProd3, "CODMOEPRECOPROD3")                           \
  X(CodMoePrecoProd4, "CODMOEPRECOPROD4") X(CodMoePrecoProd5, "CODMOEPRECOPROD5")                           \
  X(NomeGradeNumerada, "NOMEPRATELEIRA") X(MascLocal, "MASCLOCAL") X(NomeCampoLivre1Prd, "NOMECAMPOLIVRE1PRD") \
  X(NomeCampoLivre2Prd, "NOMECAMPOLIVRE2PRD") X(NomeCampoLivre3Prd, "NOMECAMPOLIVRE3PRD")                   \
  X(MascaraNumLote, "MASCARANUMLOTE") X(MascFuncionario, "MASCVENDEDOR") X(MascFabric, "MASCFABRIC")          \
  X(MascTabRepres, "MASCTABREPRES") X(NomeCustoReposicao, "NOMECUSTOREPOSICAO")                             \
  X(NomeCustoReposicaoB, "NOMECUSTOREPOSICAOB") X(CodCalendario, "CODCALENDARIO")                           \
  X(NomePrdDataExtra1, "NOMEPRDDATAEXTRA1") X(NomePrdDataExtra2, "NOMEPRDDATAEXTRA2")                       \
  X(CampoDescrevePRD, "CAMPODESCPRD") X(CampoDescreveCFO, "CAMPODESCCFO") X(CampoDescreveFilial, "CAMPODESCFILIAL") \
  X(CampoDescreveTransportadora, "CAMPODESCTRANSP") X(CampoDescreveRepresentate, "CAMPODESCREPRES")         \
  X(PeriodicidadeOrcamento, "PERIODICIDADEORCAMENTO") X(DescricaoOrcado, "DESCRICAOORCADO")                 \
  X(DescricaoOrcamentoReal, "DESCRICAOORCAMENTOREAL") X(DescricaoOrcamentoOpcional1, "DESCRICAOORCAMENTOOPCIONAL1") \
  X(DescricaoOrcamentoOpcional2, "DESCRICAOORCAMENTOOPCIONAL2") X(CodMoedaOrcamento, "CODMOEDAORCAMENTO")   \
  X(SeparadorGrdCodigo, "SEPARADOR") X(CamposAfetamLancamento, "CAMPOSAFETAMLANCAMENTO")                    \
  X(CamposAfetamContab, "CAMPOSAFETAMCONTAB") X(CamposAfetamCalculoMov, "CAMPOSAFETAMCALCULOMOV")           \
  X(RemetenteEmail, "REMETENTEEMAIL")

// The column's text, the default when it is empty.
#define QX_ZPAR_TEXTS_OR_DEFAULT(X)                                                                          \
  X(NomeTabelaProd, "NOMETABELAPROD", "Produtos/Serviços") X(NomeTabelaTra, "NOMETRANSPORTADORA", "Transportadores") \
  X(NomeTabEstoque1, "NOMETABESTOQUE1", "Tipo") X(NomeTabEstoque2, "NOMETABESTOQUE2", "Classe")             \
  X(NomeTabEstoque3, "NOMETABESTOQUE3", "Status") X(NomeTabEstoque4, "NOMETABESTOQUE4", "Tabela de Classificação 4") \
  X(NomeTabEstoque5, "NOMETABESTOQUE5", "Tabela de Classificação 5")                                       \
  X(NomeLocal, "NOMELOCAL", "Local de Estoque") X(NomeTributo, "NOMETRIBUTO", "Tributo")                    \
  X(NomeCondPgto, "NOMECONDPGTO", "Condições de Pagamento") X(NomeFuncionario, "NOMEVENDEDOR", "Funcionários") \
  X(NomeFabric, "NOMEFABRIC", "Fabricantes") X(NomeTabRepres, "NOMETABREPRES", "Representantes")            \
  X(NomeTabMensagem, "NOMETABMENSAGEM", "Mensagens") X(NomeTabelaTipoAplicacao, "NOMETABELATIPOAPL", "Tipo de Aplicação")

// The column's first character (a blank for an empty text), as a text.
#define QX_ZPAR_CHARS(X) X(UsaCodReduzProd, "USACODREDUZPROD") X(ArredondaOuTrunca, "ARREDOUTRUNCA")

// Dates are held as QDateTime, whose default value is invalid, so callers should test isValid()
// before they compare or do arithmetic with one.
#define QX_ZPAR_DATES(X)                                                                                     \
  X(DataInicioMov, "DATAINICIOMOV") X(DataFimMov, "DATAFIMMOV")                                             \
  X(DataUltimaLiberacaoBase, "DATAULTIMALIBERACAOBASE") X(DataInicialOrcamento, "DATAINICIALORCAMENTO")     \
  X(DataConvCustoFilial, "DATACONVCUSTOFILIAL")

// A list with a single entry, kept in the same form as the others so that it passes through the
// same getter and field expansion. A further amount only needs another X entry here.
#define QX_ZPAR_MONEY(X) X(TaxaMensalJuros, "TAXAMENSALJUROS")

// Contract settings of TCNTPAR.
#define QX_TCNTPAR_FLAGS(X)                                                                                  \
  X(UsaNumeroSerie, "USANUMEROSERIE") X(UsaNumSerieSeq, "USANUMSERIESEQ") X(UsaRepresentante, "USAREPRESENTANTE") \
  X(UsaFuncCntNoIt, "USAFUNCCNTNOIT") X(UsaDataAux, "USADATAAUX") X(UsaTipoProdFat, "USATIPOPRODFAT")        \
  X(UsaPrdDefaultNoIt, "USAPRDDEFAULTNOIT") X(EdicaoHistorCnt, "EDICAOHISTORCNT")                           \
  X(EdicaoCampoComplCnt, "EDICAOCAMPOCOMPLCNT") X(CopiaHistorItmCntParaMov, "COPIAHISTORPARAMOV")           \
  X(FaturaCntEmDiasFixos, "FATURAEMDIASFIXOS") X(CopiaHistorCntParaMov, "COPIAHISTORCNTPARAMOV")            \
  X(UsaRateioCCuItemCnt, "USARATEIOCCUITEM") X(UsaRateioDepItemCnt, "USARATEIODEPITEM")

// True when the text column holds "1".
#define QX_TCNTPAR_FLAGS_TEXT(X)                                                                             \
  X(EdicaoCodTMv, "EDICAOCODTMV") X(EdicaoTB1PCn, "EDICAOTB1PCN") X(EdicaoTB2PCn, "EDICAOTB2PCN")            \
  X(EdicaoTB3PCn, "EDICAOTB3PCN") X(EdicaoTB4PCn, "EDICAOTB4PCN") X(EdicaoTB5PCn, "EDICAOTB5PCN")            \
  X(EdicaoTB1Fat, "EDICAOTBFAT1") X(EdicaoTB2Fat, "EDICAOTBFAT2") X(EdicaoTB3Fat, "EDICAOTBFAT3")            \
  X(EdicaoTB4Fat, "EDICAOTBFAT4") X(EdicaoTB5Fat, "EDICAOTBFAT5")

// The property names must be unique across both tables, since all the lists expand into one class.
// TIPOHISTORICO exists in zPAR and in TCNTPAR, so the contract one is named TipoHistoricoCnt;
// calling it TipoHistorico too would declare the same getter and field twice and fail to compile.
// Case counts as well: diascarencancfat gives the field Fdiascarencancfat.
#define QX_TCNTPAR_INTEGERS(X)                                                                               \
  X(Diascarenparafat, "DIASCARENPARAFAT") X(diascarencancfat, "DIASCARENCANCFAT")                           \
  X(DiaFinalCarencia, "DIAFINALCARENCIA") X(NumMesesCarencia, "NUMMESESCARENCIA")                           \
  X(TipoHistoricoCnt, "TIPOHISTORICO") X(LimiteReajusteCnt, "LIMITEREAJUSTE")                               \
  X(BuscarPrecoCntEm, "BUSCARPRECOEM") X(PriorOrigemTabMov, "PRIORIDADEORIGEMTABMOV")

// The two movement types are easy to mix up: CodTmvCompraFat reads CODTMVCOMPRA, while
// CodTmvVendaFat reads the plain CODTMV.
#define QX_TCNTPAR_TEXTS(X)                                                                                  \
  X(MascCodContrato, "MASCCODCONTRATO") X(MascNumeroSerie, "MASCNUMEROSERIE") X(CodTmvCompraFat, "CODTMVCOMPRA") \
  X(CodTmvVendaFat, "CODTMV") X(QuebraPerDestCfo, "QUEBRAPERDESTCFO") X(QuebraPerDestRpr, "QUEBRAPERDESTRPR")  \
  X(QuebraNaoPerDestCfo, "QUEBRANAOPERDESTCFO") X(QuebraNaoPerDestRpr, "QUEBRANAOPERDESTRPR")                 \
  X(CodPrdUtilizado, "CODPRDUTILIZADO")

// The third argument is the default text. The getter and field macros swallow it in their variable
// arguments, so it matters only to an expansion that names it. The contract and its items have
// separate columns but share default wording, such as "Campo Livre 1" for both NomeCampoLivre1Cnt
// and NomeCampoLivre1ItmCnt.
#define QX_TCNTPAR_TEXTS_OR_DEFAULT(X)                                                                       \
  X(NomeCampoLivre1Cnt, "NOMECAMPOLIVRE1CNT", "Campo Livre 1")                                              \
  X(NomeCampoLivre2Cnt, "NOMECAMPOLIVRE2CNT", "Campo Livre 2")                                              \
  X(NomeCampoLivre3Cnt, "NOMECAMPOLIVRE3CNT", "Campo Livre 3")                                              \
  X(NomeCampoLivre1ItmCnt, "NOMECAMPOLIVRE1ITMCNT", "Campo Livre 1")                                        \
  X(NomeCampoLivre2ItmCnt, "NOMECAMPOLIVRE2ITMCNT", "Campo Livre 2")

// Contract counterpart of QX_ZPAR_CHARS. The getters return a QString and not a QChar, so callers
// compare with a one-character text.
#define QX_TCNTPAR_CHARS(X) X(ArredondamentoReajCnt, "ARREDONDAMENTOREAJUSTE") X(CopiarDataVencCnt, "COPIARDATAVENC")
#define QX_TCNTPAR_DATES(X) X(InicioOperacao, "INICIOOPERACAO")
// Amounts are declared as Currency in both field and getter, so they don't pass through a
// floating-point type on their way to the caller.
#define QX_TCNTPAR_MONEY(X) X(jurosporDia, "JUROSPORDIA") X(ValorMinimoNF, "VALORMINIMONF")

// The suite modules a company works integrated with.
#define QX_INTEGRACOES(X)                                                                                    \
  X(IntegradoQxPecuno) X(IntegradoQxOpilan) X(IntegradoQxFabrix) X(IntegradoQxTabro) X(IntegradoQxTerro)    \
  X(IntegradoQxReparana) X(IntegradoQxHavro) X(IntegradoQXRatium) X(IntegradoQXSanio)

// The answer of IntegracoesColigada for one company. Its members come from the same list as the
// integration getters and fields of TCacheParItemGerais, so the names match one to one and a
// module added to QX_INTEGRACOES appears in all three places.
struct TIntegracoesColigada {
// clang-format on
#define QX_DECLARE(Name) bool Name = false;
  // Expands to one flag per module, for example "bool IntegradoQxPecuno = false;". Because each
  // starts false, a default-constructed value already means that no module is integrated, and a
  // provider only has to set the ones that are.
  QX_INTEGRACOES(QX_DECLARE)
#undef QX_DECLARE
};

// Which suite modules a company works integrated with; installed at start-up by the
// program (none installed: no integration).
extern std::function<TIntegracoesColigada(int CodColigada)> IntegracoesColigada;
// Reloads the financial module's parameters of a company; installed by that module.
extern std::function<void(int CodColigada)> CarregaParametrosPecuno;

// Forward declarations are enough here because the class uses these types only by reference or
// inside std::unique_ptr in declarations. Code that destroys such a pointer, which includes a
// caller dropping the result, needs the full definition in sight.
class TLinhaParametros;
class TLinhaInserida;

// The general parameters of the module for one company (key "NULL"), read only once
// loaded. Loading them also writes the department and cost-centre masks and the tax
// number control of the session's company record when it is the company loaded.
class TCacheParItemGerais : public TCacheItem {
public:
  using TCacheItem::TCacheItem;

  // Gives the fields their values from the database; until it has run, the getters return the
  // initial values set beside the fields. The private steps below divide the work by source: the
  // integration flags, the zPAR row and the TCNTPAR row.
  void Carrega() override;

// Turns a list entry into a getter: X(UsaPesavel, "USAPESAVEL") becomes "bool UsaPesavel() const {
// return FUsaPesavel; }". The trailing "..." absorbs the column and any default, so the same macro
// serves entries with one, two or three arguments, including the settings written out singly after
// the lists.
#define QX_GET_BOOL(Name, ...) \
  bool Name() const { return F##Name; }
#define QX_GET_INT(Name, ...) \
  int Name() const { return F##Name; }
// Returns a reference to the field itself, which avoids a copy but ties the result to the item. A
// caller that keeps the text across a reload or an emptying of the cache should store it in a
// QString of its own.
#define QX_GET_TEXT(Name, ...) \
  const QString& Name() const { return F##Name; }
// Lends a reference to the field too, with the same limit on how long it may be held.
#define QX_GET_DATE(Name, ...) \
  const QDateTime& Name() const { return F##Name; }
#define QX_GET_MONEY(Name, ...) \
  Currency Name() const { return F##Name; }
  QX_ZPAR_FLAGS(QX_GET_BOOL)
  QX_ZPAR_INTEGERS(QX_GET_INT)
  QX_ZPAR_TEXTS(QX_GET_TEXT)
  QX_ZPAR_TEXTS_OR_DEFAULT(QX_GET_TEXT)
  QX_ZPAR_CHARS(QX_GET_TEXT)
  QX_ZPAR_DATES(QX_GET_DATE)
  QX_ZPAR_MONEY(QX_GET_MONEY)
  QX_TCNTPAR_FLAGS(QX_GET_BOOL)
  QX_TCNTPAR_FLAGS_TEXT(QX_GET_BOOL)
  QX_TCNTPAR_INTEGERS(QX_GET_INT)
  QX_TCNTPAR_TEXTS(QX_GET_TEXT)
  QX_TCNTPAR_TEXTS_OR_DEFAULT(QX_GET_TEXT)
  QX_TCNTPAR_CHARS(QX_GET_TEXT)
  QX_TCNTPAR_DATES(QX_GET_DATE)
  QX_TCNTPAR_MONEY(QX_GET_MONEY)
  QX_INTEGRACOES(QX_GET_BOOL)
  QX_GET_BOOL(ContratosAtivo)
  QX_GET_BOOL(ComprasAtivo)
  QX_GET_BOOL(FaturamentoAtivo)
  QX_GET_BOOL(EstoqueAtivo)
  QX_GET_BOOL(VisualizarLookupsTodosCCU)
  QX_GET_BOOL(NaturezaPorFilial)
  QX_GET_BOOL(CadDescVendaProd)
  QX_GET_BOOL(CadDescCompraProd)
  QX_GET_BOOL(EdicaoPrdDataExtra1)
  QX_GET_BOOL(EdicaoPrdDataExtra2)
  QX_GET_BOOL(ControlarOrcamento)
  QX_GET_BOOL(ControlarOrcamentoNovo)
  QX_GET_TEXT(NomeNatureza)
  QX_GET_TEXT(MascNatureza)
  QX_GET_TEXT(MascCodTipoMov)
  qint16 NaoAlterarCodigoPrd() const { return FNaoAlterarCodigoPrd; }
  // Never filled by the load.
  bool UsaNumSeqContrato() const { return false; }
  bool UsaCodFaturamento() const { return false; }
  // Returned by value, unlike the other text getters, because there is no field behind it to lend
  // a reference to.
  QString CodLocalUnico() const { return QString(); }
  QString MascaraCodTipoAplicacao() const { return QString(); }
#undef QX_GET_BOOL
#undef QX_GET_INT
#undef QX_GET_TEXT
#undef QX_GET_DATE
#undef QX_GET_MONEY

  // Stock balance N (1 to 10): its name and its four limit-check modes.
  QString GetNomeSaldo(int N) const;
  // The mode is a single character in a QChar, whereas the one-character settings from the
  // QX_..._CHARS lists are QString. N follows the numbering of the balances and starts at 1, not
  // 0.
  QChar GetLimNegSaldo(int N) const;
  QChar GetLimNegEstSegSaldo(int N) const;
  QChar GetLimNegEstMinSaldo(int N) const;
  QChar GetLimNegEstMaxSaldo(int N) const;

  // Read from the database at every call; null when there is none.
  QDateTime DataFechamentoEstoque();
  // Not const, unlike the plain getters, so it can't be called through a const item. As each call
  // costs a database access, a loop over many products should ask once and keep the result. The
  // null result means there is no closing date and has to be tested before any comparison.
  QDateTime DataFechamentoEstoqueN(int N);

  // The values of a new zPAR row, column and value in the order of the insert.
  const QList<QPair<QString, QVariant>>& ValoresPadrao() const { return FValoresPadrao; }

  // Steps of the load.
  void GaranteCalendarioPadrao();
  // Prepares the column and value pairs that ValoresPadrao() exposes. They must be in place before
  // a default row is built from them, and their order has to be kept, because it is the order of
  // the insert.
  void CarregaValoresPadrao();
  // The company's default row written; the row as written, or nullptr where it must be read back.
  // Gravada tells that the insert reported the row written.
  std::unique_ptr<TLinhaInserida> InsereParametrosPadrao(bool& Gravada);

private:
  // The integration flags depend on IntegracoesColigada, which may hold no function. Calling an
  // empty std::function throws std::bad_function_call, so it has to be tested first; with nothing
  // installed the flags stay false.
  void CarregaIntegracao();
  void CarregaZPAR();
  void CarregaTCNTPAR();
  // The readings of each table's row.
  void LeZPAR(const TLinhaParametros& Linha);
  // Has the same signature as LeZPAR, so LeLinha can be handed either one as a member pointer. A
  // reading can run twice in one load, first by column position and then again through the
  // dataset, so it should only assign fields. Appending to a list or counting in here would take
  // effect twice when the second pass is needed.
  void LeTCNTPAR(const TLinhaParametros& Linha);
  // The statement's row read by Le: by column position while every value is one its field
  // gives back as it stands and every reading finds its column so; otherwise read again,
  // from the start, through the fields of the item's dataset. Gives the row read.
  std::unique_ptr<TLinhaParametros> LeLinha(const QString& SQL, const QVariantList& Values,
                                            void (TCacheParItemGerais::*Le)(const TLinhaParametros&));

// Declares the field behind each getter, with the name built by pasting F before the property. The
// initial values are what the getters give before a load: false and 0 here, and the
// default-constructed value for texts, dates and amounts.
#define QX_FIELD_BOOL(Name, ...) bool F##Name = false;
#define QX_FIELD_INT(Name, ...) int F##Name = 0;
#define QX_FIELD_TEXT(Name, ...) QString F##Name;
#define QX_FIELD_DATE(Name, ...) QDateTime F##Name;
#define QX_FIELD_MONEY(Name, ...) Currency F##Name;
  // This block has to expand the same lists, with the matching kinds, as the getter block above. A
  // list expanded only there fails to compile for want of its fields, but one expanded only here
  // compiles and leaves settings that no getter reaches.
  QX_ZPAR_FLAGS(QX_FIELD_BOOL)
  QX_ZPAR_INTEGERS(QX_FIELD_INT)
  QX_ZPAR_TEXTS(QX_FIELD_TEXT)
  QX_ZPAR_TEXTS_OR_DEFAULT(QX_FIELD_TEXT)
  QX_ZPAR_CHARS(QX_FIELD_TEXT)
  QX_ZPAR_DATES(QX_FIELD_DATE)
  QX_ZPAR_MONEY(QX_FIELD_MONEY)
  QX_TCNTPAR_FLAGS(QX_FIELD_BOOL)
  QX_TCNTPAR_FLAGS_TEXT(QX_FIELD_BOOL)
  QX_TCNTPAR_INTEGERS(QX_FIELD_INT)
  QX_TCNTPAR_TEXTS(QX_FIELD_TEXT)
  QX_TCNTPAR_TEXTS_OR_DEFAULT(QX_FIELD_TEXT)
  QX_TCNTPAR_CHARS(QX_FIELD_TEXT)
  QX_TCNTPAR_DATES(QX_FIELD_DATE)
  QX_TCNTPAR_MONEY(QX_FIELD_MONEY)
  QX_INTEGRACOES(QX_FIELD_BOOL)
  QX_FIELD_BOOL(ContratosAtivo)
  QX_FIELD_BOOL(ComprasAtivo)
  QX_FIELD_BOOL(FaturamentoAtivo)
  QX_FIELD_BOOL(EstoqueAtivo)
  QX_FIELD_BOOL(VisualizarLookupsTodosCCU)
  QX_FIELD_BOOL(NaturezaPorFilial)
  QX_FIELD_BOOL(CadDescVendaProd)
  QX_FIELD_BOOL(CadDescCompraProd)
  QX_FIELD_BOOL(EdicaoPrdDataExtra1)
  QX_FIELD_BOOL(EdicaoPrdDataExtra2)
  QX_FIELD_BOOL(ControlarOrcamento)
  QX_FIELD_BOOL(ControlarOrcamentoNovo)
  QX_FIELD_TEXT(NomeNatureza)
  QX_FIELD_TEXT(MascNatureza)
  QX_FIELD_TEXT(MascCodTipoMov)
#undef QX_FIELD_BOOL
#undef QX_FIELD_INT
#undef QX_FIELD_TEXT
#undef QX_FIELD_DATE
#undef QX_FIELD_MONEY
  qint16 FNaoAlterarCodigoPrd = 0;
  // The ten entries have indexes 0 to 9 while the balances are numbered 1 to 10, so a number must
  // be shifted by one before it is used as an index: balance 10 is entry 9. A number outside 1 to
  // 10 has no entry and must not reach the array.
  QString FNomeSaldo[10];
  // Four parallel arrays, one for each check mode, sharing the index of FNomeSaldo. A default
  // QChar is the null character and not a blank, so an entry that was never filled equals neither
  // a letter nor ' '.
  QChar FLimNegSaldo[10], FLimNegEstSegSaldo[10], FLimNegEstMinSaldo[10], FLimNegEstMaxSaldo[10];
  // A list of pairs and not a map, since a map would sort by column name and lose the insert order
  // that ValoresPadrao() promises.
  QList<QPair<QString, QVariant>> FValoresPadrao;
  // Separate from FNomeNatureza, which has a getter; this one has none and serves the class's own
  // code only.
  QString FNomeNaturezaPadrao;
};

// The cache list of general parameters.
class TCacheParGerais : public TCacheList {
public:
  using TCacheList::TCacheList;
};

// The parameters of a company in the given list; nullptr when they cannot be loaded.
TCacheParItemGerais* ParametrosGerais(TCacheParGerais* List, int CodColigada);
// The program's list of general parameters.
TCacheParGerais* CacheParGerais();
// The parameters of the session's company.
TCacheParItemGerais* ParametrosGeraisAtuais();
// Every cache of the module emptied (at a company change).
void LimpaCachesModulo();
// The general parameters of every company emptied (after they are saved).
void LimpaParametrosGerais();
