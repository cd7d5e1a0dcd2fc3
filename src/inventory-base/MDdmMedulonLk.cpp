/*
 * Supplies lookup data found by name, builds SQL filter texts, and fits forms to the rights of
 * their fields. The constructor of TdmMedulonLk creates tables, queries and in-memory lists from
 * the constant arrays below, then fills the lists that depend on the general parameters; the
 * finished object registers itself for dmMedulonLk(). Tables and queries get their company and
 * other parameters in BeforeOpen handlers, so each opening uses the values current at that moment.
 * The form routines work in sequence: field rights set the controls, labels follow their controls,
 * and panels or tab sheets left with nothing visible are hidden. TAjusteAbas can put off the tab
 * layout while MostraAbaPagina changes several tabs.
 */
#include "MDdmMedulonLk.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSSpecial.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TTable.h"
#include <QtCore/QHash>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

namespace {

// Returned by reference so that the constructor and destructor can assign the pointer as well as
// read it.
TdmMedulonLk*& MedulonLkAtual()
{
  // Function-local, so it exists from the first call on and starts as nullptr.
  static TdmMedulonLk* atual = nullptr;
  return atual;
}

// The fixed lists: rows "code=description" separated by "|".
struct TMedulonLkFixa {
  // Key under which the list is registered and later found through Lista(); a repeated name would
  // replace the earlier hash entry.
  const char* Nome;
  // Holds "code=description" rows in kMedulonLkFixas, but semicolon-separated column names in
  // kMedulonLkFixasColunas, whose rows are added in CriaListasFixas.
  const char* Linhas;
};

// Codes go into a column of 10 characters and descriptions into one of 100, see NovaLista. A
// description may hold '=' because rows are split at the first one, but never '|', which ends the
// row.
const TMedulonLkFixa kMedulonLkFixas[] = {
    {"LookTipoIdentific", "P=Produtos|S=Serviços|A=Ambos"},
    {"LookEditaMostra", "E=Edita|M=Mostra"},
    {"LookNumeracao", "G=Geral|F=Filial"},
    {"LookEditaNao", "E=Edita|N=Não Edita|M=Mostra"},
    {"LookAviso", "N=Não confere|A=Avisa|B=Barra"},
    {"LookEditaMostraNao", "E=Edita|M=Mostra|N=Não Edita"},
    {"LookIsencao", "I=Isento|N=Normal|O=Outros"},
    {"LookDataDefault", "E=Data de Emissão|S=Data do Sistema|N=Nenhum"},
    {"LookDataDefault2", "0=Data de Emissão|1=Data Entrada/Saída|2=Data Extra 1|3=Data Extra 2"},
    {"LookDataDefault3", "0=Data de Emissão|1=Data de Saída|2=Data Extra 1|3=Data Extra 2|4=Data do Sistema"},
    {"LookDataDefault4",
     "E=Data de Emissão|G=Data de Entrega|S=Data de Entr/Saída|D=Data Extra 1|X=Data Extra "
     "2|I=Sistema|V=Vencimento"},
    {"LookNumeracao2",
     "G=Utilizar Numeração Geral|F=Utilizar Numeração por Filial|E=Numeração Não Sequencial|N=Não "
     "utilizar"},
    {"LookNumeracao3", "F=Nº Mov. + Seqüencial|S=Seqüencial"},
    {"LookRenumerar", "0=Não Permitir|1=Permitir|2=Permitir sem alterar a série"},
    {"LookImpressao",
     "0=Não Imprime|1=Imprime Automático com Edição|2=Imprime Automático sem Edição|3=Imprime "
     "Manual sem Edição|4=Imprime Manual com Edição"},
    {"LookTipoDoc", "F=Fatura|O=Outros"},
    {"LookDescDesp", "P=Percentual|V=Valor|A=Ambos"},
    {"LookIntegrCnt",
     "0=Não Relacionar|1=Editar Contrato (somente do cliente do mov.)|4=Editar Contrato (todos os "
     "contratos)|2=Relacionar com Item de Contrato|3=Editar Contrato Origem e Destino|5=Editar Item "
     "de Contrato por Filial"},
    {"LookEfeitoSaldo", "N=Não Altera|A=Aumenta|D=Diminui"},
    {"LookContaCaixa", "1=Define Conta|2=Conta 1 do Local|3=Conta 2 do Local"},
    {"LookTipoTransf", "1=Filiais|2=Centros de Custo|3=Filiais e Centros de Custo"},
    {"LookContabil", "C=Contábil|N=Não-Contábil|A=A Contabilizar|B=Baixa Contábil"},
    {"LookAssociacao", "N=Não Associa|F=Associa ao Funcionário|M=Associa ao Movimento"},
    {"LookContaTrabalho", "N=Não Afeta|A=Entrada CT|D=Saída CT por Faturamento|C=Entrada CT Devolução Prd. Acabado"},
    {"LookTipoMov", "A=Ambos|P=Produto|S=Serviço"},
    {"LookTipoNat", "E=Entrada|S=Saída"},
    {"LookCIFFOB", "0=Não Edita|1=Edita|2=Sempre CIF|3=Sempre FOB|4=Default CIF|5=Default FOB"},
    {"LookTipoDistribuicao", "0=Nenhum|1=Requisição|2=Encomenda|3=Transferência"},
    {"LookClasseFiscalECF", "0=Incidência|1=Isento|2=Substituição|3=Não Incidência"},
    {"LookSelecNat", "0=Não Seleciona|1=Seleciona por Movimento|2=Seleciona por Item"},
    {"LookSeriePrincipal", "0=Não|1=Sim"},
    {"LookClasseMen", "001=Tributária|002=Contábil|003=Compras|004=Outras"},
    {"LookRegerarQuaisProdutos",
     "T=Todos os produtos|D=Apenas os produtos com custo desatualizado|F=Faixa de "
     "produtos|M=Apenas os produtos movimentados"},
    {"LookOpcoesMascaraPrd",
     "0=Não controla níveis de máscara|1=Controla níveis de máscara|2=Completa com zeros a "
     "esquerda"},
    {"LookEditaMostraPersonaliza", "E=Edita|M=Mostra|P=Personalizado"},
    {"LookMovImpresso", "0=Não Impresso|1=Impresso"},
    {"LookStsCompras", "C=Em Cotação|P=Parc. Cotado|T=Cotado|G=Gerado por Cotação|S=Suspenso"},
    {"LookDtRecItemMov", "0=Não Edita|1=Edita|2=Consiste|3=Mostra"},
    {"LookAlteraPreco",
     "0=Calcular Preço Unitário|1=Calcular Preço Total|2=Calcular Preço Total com "
     "Desconto|3=Calcular Preço Total com Despesa|4=Calcular Preço Total c/Despesa e Desconto"},
    {"LookLancamentosDesdobrado", "N=Não Gerar|G=Gerar|D=Copiar"},
    {"LookTipoOrcamento", "F=Físico|S=Financeiro|A=Físico e Financeiro"},
    {"LookEditaMostraCNPJ", "E=Edita|M=Mostra|C=Edita Somente CNPJ/CPF"},
    {"LookConsisteCodCFO", "0=Não Consiste|1=Base CNPJ"},
    {"LookEditaObrigMostraNao", "O=Edita|E=Edita Obrigatoriamente|M=Mostra|N=Não Edita"},
    {"LookAlteraPrecoTabela", "1=Preço 1|2=Preço 2|3=Preço 3|4=Preço 4|5=Preço 5"},
    {"LookMeses",
     "1=Janeiro|2=Fevereiro|3=Março|4=Abril|5=Maio|6=Junho|7=Julho|8=Agosto|9=Setembro|10=Outubro|11="
     "Novembro|12=Dezembro"},
    {"LookBimestres",
     "1=Primeiro Bimestre|2=Segundo Bimestre|3=Terceiro Bimestre|4=Quarto Bimestre|5=Quinto "
     "Bimestre|6=Sexto Bimestre"},
    {"LookTrimestres", "1=Primeiro Trimestre|2=Segundo Trimestre|3=Terceiro Trimestre|4=Quarto Trimestre"},
    {"LookSemestres", "1=Primeiro Semestre|2=Segundo Semestre"},
    {"LookTabBaseOrcamento", "C=Centro de Custo|V=Funcionário 1"},
    {"LookUsarCTRC", "0=Não Usar CTRC|1=Usar CTRC Saida|2=Usar CTRC Entrada|3=Informar CTRC"},
    {"LookEditaNaoEdita", "1=Edita|0=Não Edita"},
    {"LookNaoEditaEditaMostra", "0=Não Edita|1=Edita|2=Mostra"},
    {"LookRateioValorFin", "0=Não Aplicar|1=Aplicar Rateio Proporcional|2=Aplicar Rateio Condicional"},
    {"LookUsaRateioOrcamento", "0=Não Utiliza|1=Utiliza do Movimento|2=Utiliza do Item"},
};

// Lists with columns of their own names.
const TMedulonLkFixa kMedulonLkFixasColunas[] = {
    {"LookTipoContCpg", "CODCONTAGEM;DESCCONTAGEM"},
    {"LookTipoContaPrd", "CODTIPOCONTAPRD;DESCTIPOCONTAPRD"},
    {"LookSimNao", "CODIGO;DESCRICAO;DESCRICAO2;DESCRICAO3"},
};

// The lists built from the general parameters.
const char* const kMedulonLkCarregadas[] = {"LookPrecosFixos",       "LookEmitente",        "LookDestinatario",
                                            "LookCodProduto",        "LookCodPrd",          "LookPadUnid",
                                            "LkTabelaOrcada",        "LookEfeitoOrcamento", "LookAcharAliquota",
                                            "LookAcharAliquotaItem", "LookSaldos",          "LookSerieOld"};

// Adds the rows after those already present, without looking for a repeated code; a caller that
// wants a fresh list clears it first.
void MedulonLkLinhas(TDataSet* Tabela, const char* Linhas)
{
  // The texts hold accented letters, so they are decoded as UTF-8 before being split.
  for (const QString& l : QString::fromUtf8(Linhas).split(u'|')) {
    // "S=Serviços" gives i = 1, hence code "S" and description "Serviços". Without a '=' i is -1,
    // and both left(-1) and mid(0) give the whole text, so code and description are equal.
    const int i = l.indexOf(u'=');
    TdmMedulonLk::AdicionaLinha(Tabela, l.left(i), l.mid(i + 1));
  }
}

// The company's lookup queries: name, statement; every one binds :CODCOLIGADA.
struct TMedulonLkQuery {
  // Key for Query(). CriaQueries fetches some queries again by this name to replace their
  // BeforeOpen, so a renamed entry must be renamed there too.
  const char* Nome;
  const char* SQL;
};

// Some statements also accept CODCOLIGADA = 0, so LookCliFor, LookFCXA and LookCGerencia return
// the rows of company 0 next to those of the current one. Statements with further parameters, such
// as LookTTB1 or LookRelatMov, get a fuller BeforeOpen in CriaQueries.
const TMedulonLkQuery kMedulonLkQueries[] = {
    {"LookTrb", "SELECT CODCOLIGADA, CODTRB, DESCRICAO FROM DTRIBUTO WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookTip", "SELECT CODCOLIGADA, CODTIP, DESCRICAO FROM TTIP WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookCpg",
     "SELECT CODCOLIGADA, CODCPG, NOME, CODCPG || ' - ' || NOME AS CODCPG_NOME FROM TCPG WHERE "
     "CODCOLIGADA = :CODCOLIGADA"},
    {"LookCntPar", "SELECT * FROM TCNTPAR WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookCliFor",
     "SELECT CODCOLIGADA, CODCFO, NOMEFANTASIA, ATIVO, CODCFO || ' - ' || NOMEFANTASIA AS "
     "CODCFO_NOMEFANTASIA, CGCCFO FROM FCFO WHERE (CODCOLIGADA = 0 OR CODCOLIGADA = :CODCOLIGADA)"},
    {"LookNat",
     "SELECT CODNAT, NOME, IDNAT, CODNAT || ' - ' || NOME AS CODNAT_NOME FROM DNATUREZA WHERE "
     "CODCOLIGADA = :CODCOLIGADA ORDER BY CODNAT"},
    {"LookVen",
     "SELECT CODVEN, NOME, CODVEN || ' - ' || NOME AS CODVEN_NOME FROM TVEN WHERE CODCOLIGADA = "
     ":CODCOLIGADA"},
    {"LookRpr",
     "SELECT CODRPR, NOME, CODRPR || ' - ' || NOME AS CODRPR_NOME FROM TRPR WHERE CODCOLIGADA = "
     ":CODCOLIGADA"},
    {"LookEventosCont",
     "SELECT CODEVENTO, NOME, NUMEVENTO FROM TEVENTOSCONT WHERE CODCOLIGADA = :CODCOLIGADA AND "
     "CODAPLIC = 'T'  AND INATIVO <> 1 ORDER BY NUMEVENTO"},
    {"LookTmv",
     "SELECT CODCOLIGADA, CODTMV, NOME, INTEGRADOFABRIX, CODTMV || ' - ' || NOME AS CODTMV_NOME FROM "
     "TTMV WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookTMen", "SELECT * FROM TMEN WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookTTra",
     "SELECT CODTRA, NOME, CODTRA || ' - ' || NOME AS CODTRA_NOME FROM TTRA WHERE CODCOLIGADA = "
     ":CODCOLIGADA"},
    {"LookFTB1",
     "SELECT CODTB1PCN, DESCRICAO, CODCOLIGADA, CODTB1PCN || ' - ' || DESCRICAO AS "
     "CODTB1PCN_DESCRICAO FROM FTB1 WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookFTB2",
     "SELECT CODTB2PCN, DESCRICAO, CODCOLIGADA, CODTB2PCN || ' - ' || DESCRICAO AS "
     "CODTB2PCN_DESCRICAO FROM FTB2 WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookFTB3",
     "SELECT CODTB3PCN, DESCRICAO, CODCOLIGADA, CODTB3PCN || ' - ' || DESCRICAO AS "
     "CODTB3PCN_DESCRICAO FROM FTB3 WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookFTB4",
     "SELECT CODTB4PCN, DESCRICAO, CODCOLIGADA, CODTB4PCN || ' - ' || DESCRICAO AS "
     "CODTB4PCN_DESCRICAO FROM FTB4 WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookFTB5",
     "SELECT CODTB5PCN, DESCRICAO, CODCOLIGADA, CODTB5PCN || ' - ' || DESCRICAO AS "
     "CODTB5PCN_DESCRICAO FROM FTB5 WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookFTDO",
     "SELECT CODCOLIGADA, CODTDO, DESCRICAO, CODTDO || ' - ' || DESCRICAO AS DOC FROM FTDO WHERE "
     "CODCOLIGADA = :CODCOLIGADA"},
    {"LookFormula",
     "SELECT CODCOLIGADA, APLICACAO, CODIGO, CODIGO || ' - ' || TITULO AS TITULO, CRITICAGLOBAL, "
     "NUMERODECIMAIS, GRUPO, TEXTO, INDSELECAO FROM GFORMULA WHERE CODCOLIGADA = :CODCOLIGADA AND "
     "APLICACAO = 'T'"},
    {"LookFCXA",
     "SELECT CODCOLIGADA, CODCXA, DESCRICAO FROM FCXA WHERE (CODCOLIGADA = 0 OR CODCOLIGADA = "
     ":CODCOLIGADA)"},
    {"LookCta",
     "SELECT CODCOLIGADA, CODCONTA, DESCRICAO, RATEIO, REDUZIDO FROM CCONTA WHERE CODCOLIGADA = "
     ":CODCOLIGADA"},
    {"LookTLoc",
     "SELECT CODCOLIGADA, CODFILIAL, CODLOC, NOME, CODLOC || ' - ' || NOME AS CODLOC_NOME FROM TLOC "
     "WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODCOLIGADA, CODFILIAL, CODLOC"},
    {"LookPrd",
     "SELECT CODCOLIGADA, IDPRD, NOMEFANTASIA, DESCRICAO, CODIGOPRD, CODIGOPRD || ' - ' || NOMEFANTASIA "
     "AS CODIGOPRD_NOMEFANTASIA FROM TPRD WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODIGOPRD"},
    {"LookTMov", "SELECT CODCOLIGADA, IDMOV, NUMEROMOV FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookTCnt", "SELECT * FROM TCNT WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookTPar", "SELECT * FROM TPAR WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookGrd", "SELECT * FROM TGRD WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookTTrbPrd", "SELECT * FROM TTRBPRD WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookChistp", "SELECT * FROM CHISTP WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookSerie", "SELECT * FROM TSERIE WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookSerieTMV", "SELECT * FROM TTMVSERIE WHERE CODCOLIGADA = :CODCOLIGADA"},
    {"LookCGerencia", "SELECT * FROM CGERENCIA WHERE (CODCOLIGADA=0 OR CODCOLIGADA=:CodColigada) AND ANALITICA=1"},
    {"LookFilialComLocal",
     "SELECT CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA FROM GFILIAL F WHERE CODCOLIGADA = "
     ":CODCOLIGADA AND EXISTS (SELECT 1 FROM TLOC L WHERE L.CODCOLIGADA = F.CODCOLIGADA AND "
     "L.CODFILIAL = F.CODFILIAL)"},
    {"LookTTB1",
     "SELECT CODTB1FAT, DESCRICAO, CODCOLIGADA, CODTB1FAT || ' - ' || DESCRICAO AS CODTB1FAT_DESCRICAO "
     "FROM TTB1 WHERE CODCOLIGADA = :CODCOLIGADA AND CODTB1FAT LIKE :CODTB1FAT"},
    {"LookTTB2",
     "SELECT CODTB2FAT, DESCRICAO, CODCOLIGADA, CODTB2FAT || ' - ' || DESCRICAO AS CODTB2FAT_DESCRICAO "
     "FROM TTB2 WHERE CODCOLIGADA = :CODCOLIGADA AND CODTB2FAT LIKE :CODTB2FAT"},
    {"LookTTB3",
     "SELECT CODTB3FAT, DESCRICAO, CODCOLIGADA, CODTB3FAT || ' - ' || DESCRICAO AS CODTB3FAT_DESCRICAO "
     "FROM TTB3 WHERE CODCOLIGADA = :CODCOLIGADA AND CODTB3FAT LIKE :CODTB3FAT"},
    {"LookTTB4",
     "SELECT CODTB4FAT, DESCRICAO, CODCOLIGADA, CODTB4FAT || ' - ' || DESCRICAO AS CODTB4FAT_DESCRICAO "
     "FROM TTB4 WHERE CODCOLIGADA = :CODCOLIGADA AND CODTB4FAT LIKE :CODTB4FAT"},
    {"LookTTB5",
     "SELECT CODTB5FAT, DESCRICAO, CODCOLIGADA, CODTB5FAT || ' - ' || DESCRICAO AS CODTB5FAT_DESCRICAO "
     "FROM TTB5 WHERE CODCOLIGADA = :CODCOLIGADA AND CODTB5FAT LIKE :CODTB5FAT"},
    {"LookRelat", "SELECT * FROM RRELAT WHERE CODCOLIGADA = :CODCOLIGADA AND CODAPLIC=:CODAPLIC"},
    {"LookRelatMov",
     "SELECT * FROM RRELAT WHERE CODCOLIGADA = :CODCOLIGADA AND CODAPLIC=:CODAPLIC AND "
     "IDTIPORELATORIO = :IDTIPORELATORIO"},
    {"LookRelatFat",
     "SELECT * FROM RRELAT WHERE CODCOLIGADA = :CODCOLIGADA AND CODAPLIC=:CODAPLIC AND "
     "IDTIPORELATORIO = :IDTIPORELATORIO"},
    {"LookRelatDup",
     "SELECT * FROM RRELAT WHERE CODCOLIGADA = :CODCOLIGADA AND CODAPLIC=:CODAPLIC AND "
     "IDTIPORELATORIO = :IDTIPORELATORIO"},
};

// Lookups that their users parameterise, and lists of every row.
const TMedulonLkQuery kMedulonLkQueriesLivres[] = {
    {"LookTipoRelat", "SELECT * FROM RRELTIP WHERE CODAPLIC = :CODAPLIC"},
    {"qFor", "SELECT CODCFO, NOMEFANTASIA, CGCCFO FROM FCFO WHERE CODCOLIGADA = :CODCOLIGADA AND PAGREC <> :Cliente"},
    {"LookTItmGrd",
     "SELECT CODGRD, NSEQITMGRD FROM TITMGRD WHERE CODCOLIGADA = :CODCOLIGADA AND CODGRD = :CODGRD "
     "AND INATIVO<>1"},
    {"LookUndCompraVenda", "SELECT CODUND, CODUNDBASE, DESCRICAO FROM TUND WHERE CODUNDBASE = :CODUNDBASE"},
    {"LookUnidade", "SELECT * FROM TUND"},
    {"LookTStaCnt", "SELECT * FROM TSTACNT"},
    {"LookPessoa", "SELECT CODIGO, NOME FROM PPESSOA"},
    {"LookMoeda", "SELECT SIMBOLO FROM GMOEDA"},
};

// The report types of the three report lookups.
const QPair<const char*, const char*> kMedulonLkRelatorios[] = {{"LookRelatMov", "NOTA FISCAL"},
                                                                {"LookRelatFat", "FATURA"},
                                                                {"LookRelatDup", "DOCUMENTO"}};

// A parameter the statement does not have is skipped silently. This lets one handler serve
// differing statements: LookTipoRelat has no :CODCOLIGADA, yet shares its handler with LookRelat.
void MedulonLkParam(TQXSQuery* Q, const QString& Nome, const QVariant& Valor)
{
  if (TParam* p = Q->Params()->FindParam(Nome))
    p->SetValue(Valor);
}

}  // namespace

// Gives nullptr before the first module is complete and after the registered one is destroyed, so
// the result has to be checked where that can happen.
TdmMedulonLk* dmMedulonLk() { return MedulonLkAtual(); }

// The order matters: CarregaListas clears lists that CriaListasFixas creates and rewrites the
// LookTmv statement that CriaQueries creates.
TdmMedulonLk::TdmMedulonLk(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmMedulonLk"));
  CriaTabelas();
  CriaQueries();
  CriaListasFixas();
  CarregaListas();
  // Registered last, so dmMedulonLk() does not hand out a half-built module. A second module takes
  // the place of the first.
  MedulonLkAtual() = this;
}

TdmMedulonLk::~TdmMedulonLk()
{
  // When a newer module was created before this one is destroyed, the pointer already names the
  // newer one and has to stay.
  if (MedulonLkAtual() == this)
    MedulonLkAtual() = nullptr;
}

// These three accessors give nullptr for an unknown name, the default value of QHash::value. The
// code below uses the result without a check, so the names it asks for must match those in the
// arrays.
TQXSQuery* TdmMedulonLk::Query(const QString& Nome) const { return FQueries.value(Nome); }
TTable* TdmMedulonLk::Tabela(const QString& Nome) const { return FTabelas.value(Nome); }
TClientDataSet* TdmMedulonLk::Lista(const QString& Nome) const { return FListas.value(Nome); }

// Needs an open dataset that allows deletion. On an empty one the loop does not run.
void TdmMedulonLk::LimpaTabela(TDataSet* Tabela)
{
  Tabela->First();
  // Each Delete removes the current record and the dataset moves to a neighbouring one, so no
  // explicit step to the next record is needed.
  while (!Tabela->IsEmpty())
    Tabela->Delete();
}

// Writes by position, not by name, so it also serves lists whose columns are not called CODIGO and
// DESCRICAO. Only the first two columns are filled.
void TdmMedulonLk::AdicionaLinha(TDataSet* Tabela, const QString& Codigo, const QString& Descricao)
{
  Tabela->Append();
  Tabela->Fields(0)->SetAsString(Codigo);
  Tabela->Fields(1)->SetAsString(Descricao);
  Tabela->Post();
}

// Turns a code mask into a LIKE pattern. "99.99" has five characters, separator included, and
// gives "_____", which matches codes of exactly that length.
QString TdmMedulonLk::PadraoMascara(const QString& Mascara)
{
  // One character other than Q, in either case, is enough to make the length of the mask count.
  for (const QChar c : Mascara.toUpper())
    if (c != u'Q')
      return QString(Mascara.size(), u'_');
  // Reached for an empty mask or one made only of Q, such as "qqq": the pattern then accepts a
  // code of any length from one character up.
  return QStringLiteral("_%");
}

// The query belongs to the module, which frees it, while FQueries only refers to it. With Coligada
// false no handler is set, so whoever opens the query must supply its parameters.
TQXSQuery* TdmMedulonLk::NovaQuery(const QString& Nome, const QString& SQL, bool Coligada)
{
  auto* q = new TQXSQuery(this);
  q->setObjectName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  // The company is read when the query opens, not here, so closing and reopening after a company
  // change is enough to get the new company's rows. The handler is stored in q itself, so the
  // captured pointer does not outlive it.
  if (Coligada)
    q->BeforeOpen = [q](TDataSet*) { MedulonLkParam(q, QStringLiteral("CODCOLIGADA"), CurrentCodColigada()); };
  FQueries.insert(Nome, q);
  return q;
}

// An empty Colunas means the usual pair CODIGO and DESCRICAO. CarregaListas searches by CODIGO, so
// the lists it fills must be created with that pair.
TClientDataSet* TdmMedulonLk::NovaLista(const QString& Nome, const QStringList& Colunas)
{
  auto* t = new TClientDataSet(this);
  t->setObjectName(Nome);
  const QStringList colunas =
      Colunas.isEmpty() ? QStringList{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")} : Colunas;
  // The first column is the code, 10 characters wide; all others are texts of 100.
  for (int i = 0; i < colunas.size(); ++i)
    t->FieldDefs()->Add(colunas.at(i), ftString, i == 0 ? 10 : 100);
  // The definitions must be complete at this point, since the dataset's columns are built from
  // them.
  t->CreateDataSet();
  FListas.insert(Nome, t);
  return t;
}

void TdmMedulonLk::CriaTabelas()
{
  // the company's master tables, limited to the current company when opened
  const struct {
    // The registered name, not the database table: tFil and tFilDestino both read GFILIAL, but as
    // separate datasets, each with its own current record.
    const char* Nome;
    const char* Tabela;
    const char* Codigo;
  } tabelas[] = {{"tFil", "GFILIAL", "CODFILIAL"},
                 {"tFilDestino", "GFILIAL", "CODFILIAL"},
                 {"tCpg", "TCPG", "CODCPG"},
                 {"tNat", "DNATUREZA", "CODNAT"},
                 {"tRpr", "TRPR", "CODRPR"}};
  for (const auto& t : tabelas) {
    auto* tabela = new TTable(this);
    tabela->setObjectName(QLatin1String(t.Nome));
    tabela->DatabaseName = DefaultDatabaseName;
    tabela->TableName = QLatin1String(t.Tabela);
    // Company first, then the code: for tCpg this gives "CODCOLIGADA;CODCPG". Records of one
    // company therefore stand together in code order.
    tabela->SetIndexFieldNames(QStringLiteral("CODCOLIGADA;") + QLatin1String(t.Codigo));
    // Copied into the handler by value, because the array it comes from is gone when the table is
    // opened.
    const QString nome = tabela->objectName();
    // The filter is rebuilt at each opening. For company 3, tCpg gets "CODCOLIGADA = 3" and tNat
    // "CODCOLIGADA = 3 OR CODCOLIGADA = 0", so tNat also shows the rows of company 0.
    tabela->BeforeOpen = [tabela, nome](TDataSet*) {
      const QString n = QString::number(CurrentCodColigada());
      tabela->SetFilter(nome == u"tNat" ? QStringLiteral("CODCOLIGADA = ") + n + QStringLiteral(" OR CODCOLIGADA = 0")
                                        : QStringLiteral("CODCOLIGADA = ") + n);
      tabela->SetFiltered(true);
    };
    FTabelas.insert(nome, tabela);
  }
}

// Creates every query first and then replaces BeforeOpen on some of them. Assigning a new handler
// drops the one from NovaQuery, so each replacement has to bind CODCOLIGADA again itself.
void TdmMedulonLk::CriaQueries()
{
  for (const TMedulonLkQuery& q : kMedulonLkQueries)
    NovaQuery(QLatin1String(q.Nome), QString::fromUtf8(q.SQL), true);
  for (const TMedulonLkQuery& q : kMedulonLkQueriesLivres)
    NovaQuery(QLatin1String(q.Nome), QString::fromUtf8(q.SQL), false);
  // the classification tables follow their masks
  for (int n = 1; n <= 5; ++n) {
    TQXSQuery* q = Query(QStringLiteral("LookTTB%1").arg(n));
    // n and q are captured by value: the loop variables are gone when the query opens.
    q->BeforeOpen = [q, n](TDataSet*) {
      MedulonLkParam(q, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
      const TCacheParItemGerais* par = ParametrosGeraisAtuais();
      // Without loaded parameters all five masks are empty, and PadraoMascara turns that into
      // "_%", so the query still opens and is not limited by code length.
      const QString masc[] = {par ? par->MascTabEstoque1() : QString(), par ? par->MascTabEstoque2() : QString(),
                              par ? par->MascTabEstoque3() : QString(), par ? par->MascTabEstoque4() : QString(),
                              par ? par->MascTabEstoque5() : QString()};
      // For n = 2 this binds CODTB2FAT with the pattern of the second mask; the array counts from
      // 0, hence n - 1.
      MedulonLkParam(q, QStringLiteral("CODTB%1FAT").arg(n), PadraoMascara(masc[n - 1]));
    };
  }
  // the first 50 characters of the message text
  TQXSQuery* mensagens = Query(QStringLiteral("LookTMen"));
  // Owned by the query, so it is freed with it.
  auto* ext = new TStringField(mensagens);
  ext->FieldName = QStringLiteral("DESCRICAOEXT");
  // Calculated, so the SELECT need not deliver the column; OnCalcFields below supplies its value
  // for each record.
  ext->FieldKind = fkCalculated;
  ext->Size = 50;
  mensagens->OnCalcFields = [](TDataSet* D) {
    // If the result has no DESCRICAOMEMO, the calculated field is simply left unset.
    if (TField* memo = D->FindField(QStringLiteral("DESCRICAOMEMO")))
      D->FieldByName(QStringLiteral("DESCRICAOEXT"))->SetAsString(memo->AsString().left(50));
  };
  for (const char* nome : {"LookRelat", "LookTipoRelat"}) {
    TQXSQuery* q = Query(QLatin1String(nome));
    // Both queries are limited to the reports of this application through CODAPLIC.
    q->BeforeOpen = [q](TDataSet*) {
      MedulonLkParam(q, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
      MedulonLkParam(q, QStringLiteral("CODAPLIC"), CodSistema);
    };
  }
  // The three statements are identical and differ only in the report type bound here.
  for (const auto& r : kMedulonLkRelatorios) {
    TQXSQuery* q = Query(QLatin1String(r.first));
    // Held as a QString so that the handler owns its copy of the text.
    const QString tipo = QString::fromLatin1(r.second);
    q->BeforeOpen = [q, tipo](TDataSet*) {
      MedulonLkParam(q, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
      MedulonLkParam(q, QStringLiteral("CODAPLIC"), CodSistema);
      // The type name is resolved to its id at each opening, not while the module is being built.
      MedulonLkParam(q, QStringLiteral("IDTIPORELATORIO"), GetIdTipoRelatorio(tipo));
    };
  }
}

// Must run before CarregaListas, which expects its lists to exist. Rows are added right after
// creation, so fixed lists need no further loading.
void TdmMedulonLk::CriaListasFixas()
{
  for (const TMedulonLkFixa& f : kMedulonLkFixas)
    MedulonLkLinhas(NovaLista(QLatin1String(f.Nome)), f.Linhas);
  // Only the columns come from the array; the rows of these three lists follow below.
  for (const TMedulonLkFixa& f : kMedulonLkFixasColunas)
    NovaLista(QLatin1String(f.Nome), QString::fromLatin1(f.Linhas).split(u';'));
  MedulonLkLinhas(Lista(QStringLiteral("LookTipoContCpg")), "C=Dias Corridos|U=Dias Úteis|F=Dias Fixos");
  MedulonLkLinhas(Lista(QStringLiteral("LookTipoContaPrd")),
                  "P=Conta Plena|T=Conta Trabalho|I=Processo Interno|O=Outros");
  // This list has four columns, and AdicionaLinha would fill just two, so whole records are
  // appended.
  TClientDataSet* simNao = Lista(QStringLiteral("LookSimNao"));
  simNao->AppendRecord(
      {QStringLiteral("0"), QStringLiteral("Não"), QStringLiteral("Falso"), QStringLiteral("Inativo")});
  simNao->AppendRecord(
      {QStringLiteral("1"), QStringLiteral("Sim"), QStringLiteral("Verdadeiro"), QStringLiteral("Ativo")});
  // Created without rows, because their content depends on the general parameters.
  for (const char* nome : kMedulonLkCarregadas)
    NovaLista(QLatin1String(nome));
  TClientDataSet* saldos = Lista(QStringLiteral("LookSaldos"));
  // LookSaldos is not filled by CarregaListas: it is rebuilt from the parameters at each opening
  // from here on.
  saldos->AfterOpen = [this](TDataSet* D) { LookSaldosAfterOpen(D); };
}

// Clears first, so reopening does not double the rows. There are always ten, coded "1" to "10";
// without loaded parameters their descriptions are empty.
void TdmMedulonLk::LookSaldosAfterOpen(TDataSet* DataSet)
{
  LimpaTabela(DataSet);
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  for (int n = 1; n <= 10; ++n)
    AdicionaLinha(DataSet, QString::number(n), par ? par->GetNomeSaldo(n) : QString());
}

// Can run again on the same module, since each list is cleared before it is filled.
void TdmMedulonLk::CarregaListas()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Without parameters the lists keep what they have, which is no rows after construction, and
  // LookTmv keeps the statement from kMedulonLkQueries.
  if (!par)
    return;
  // Fetches a list and empties it in one step. The name must be a registered one, as the result is
  // used unchecked.
  auto lista = [this](const char* Nome) {
    TClientDataSet* t = Lista(QLatin1String(Nome));
    LimpaTabela(t);
    return t;
  };
  // A code already in the list is left as it is, so the first description wins and the blocks
  // below may offer the same code under several conditions.
  auto linha = [](TDataSet* T, const QString& Codigo, const QString& Descricao) {
    if (!T->Locate(QStringLiteral("CODIGO"), Codigo))
      AdicionaLinha(T, Codigo, Descricao);
  };

  TClientDataSet* t = lista("LookPrecosFixos");
  linha(t, QStringLiteral("0"), QStringLiteral("Nenhum"));
  const bool usaPreco[] = {par->UsaPrecoProd1(), par->UsaPrecoProd2(), par->UsaPrecoProd3(), par->UsaPrecoProd4(),
                           par->UsaPrecoProd5()};
  const QString nomePreco[] = {par->NomeDoPrecoProd1(), par->NomeDoPrecoProd2(), par->NomeDoPrecoProd3(),
                               par->NomeDoPrecoProd4(), par->NomeDoPrecoProd5()};
  // The code is the number of the price, not its place in the list: with only prices 1 and 3 in
  // use, the list holds 0, 1 and 3.
  for (int n = 0; n < 5; ++n)
    if (usaPreco[n])
      linha(t, QString::number(n + 1), nomePreco[n]);

  // Customers are offered as soon as either sales or contracts are active; both the issuer and the
  // recipient list use this.
  const bool clientes = par->FaturamentoAtivo() || par->ContratosAtivo();
  t = lista("LookEmitente");
  linha(t, QStringLiteral("E"), QStringLiteral("Empresa"));
  if (clientes)
    linha(t, QStringLiteral("C"), QStringLiteral("Cliente"));
  if (par->ComprasAtivo())
    linha(t, QStringLiteral("F"), QStringLiteral("Fornecedor"));

  // Unlike the issuer list, this one can end up empty, when none of the conditions holds.
  t = lista("LookDestinatario");
  if (par->EstoqueAtivo())
    linha(t, QStringLiteral("E"), QStringLiteral("Empresa"));
  if (clientes)
    linha(t, QStringLiteral("C"), QStringLiteral("Cliente"));
  if (par->ComprasAtivo()) {
    linha(t, QStringLiteral("F"), QStringLiteral("Fornecedor"));
    // Offers the company even when stock control is off. With both stock and purchases active, E
    // is already present and is not added twice.
    linha(t, QStringLiteral("E"), QStringLiteral("Empresa"));
  }

  // The parameter is text, and every value other than "0" switches the reduced code on.
  const bool reduzido = par->UsaCodReduzProd() != u"0";
  t = lista("LookCodProduto");
  linha(t, QStringLiteral("0"), QStringLiteral("Código Principal"));
  if (reduzido)
    linha(t, QStringLiteral("1"), QStringLiteral("Código Reduzido"));
  linha(t, QStringLiteral("3"), QStringLiteral("Número no Fabricante"));
  linha(t, QStringLiteral("4"), QStringLiteral("Código EAN"));
  if (par->CadCodAuxProd())
    linha(t, QStringLiteral("5"), QStringLiteral("Código Auxiliar"));

  // Differs from LookCodProduto by offering the description (6) and leaving out the EAN code (4).
  t = lista("LookCodPrd");
  linha(t, QStringLiteral("0"), QStringLiteral("Código Principal"));
  linha(t, QStringLiteral("6"), QStringLiteral("Descrição"));
  if (reduzido)
    linha(t, QStringLiteral("1"), QStringLiteral("Código Reduzido"));
  linha(t, QStringLiteral("3"), QStringLiteral("Número no Fabricante"));
  if (par->CadCodAuxProd())
    linha(t, QStringLiteral("5"), QStringLiteral("Código Auxiliar"));

  t = lista("LookPadUnid");
  if (par->FaturamentoAtivo())
    linha(t, QStringLiteral("V"), QStringLiteral("Unidade de Venda"));
  if (par->ComprasAtivo())
    linha(t, QStringLiteral("C"), QStringLiteral("Unidade de Compra"));
  linha(t, QStringLiteral("E"), QStringLiteral("Unidade de Controle"));
  linha(t, QStringLiteral("F"), QStringLiteral("Tipo de Movimento"));
  linha(t, QStringLiteral("B"), QStringLiteral("Código EAN"));

  t = lista("LkTabelaOrcada");
  linha(t, QStringLiteral("M"), QStringLiteral("Movimento"));
  linha(t, QStringLiteral("P"), QStringLiteral("Produto"));
  const int usaTab[] = {par->UsaTabEstoque1(), par->UsaTabEstoque2(), par->UsaTabEstoque3(), par->UsaTabEstoque4(),
                        par->UsaTabEstoque5()};
  const QString nomeTab[] = {par->NomeTabEstoque1(), par->NomeTabEstoque2(), par->NomeTabEstoque3(),
                             par->NomeTabEstoque4(), par->NomeTabEstoque5()};
  // As with the prices, the code is the table's number, so unused tables leave gaps: with only
  // tables 2 and 4 in use, the rows are M, P, 2 and 4.
  for (int n = 0; n < 5; ++n)
    if (usaTab[n] > 0)
      linha(t, QString::number(n + 1), nomeTab[n]);

  t = lista("LookEfeitoOrcamento");
  linha(t, QStringLiteral("N"), QStringLiteral("Nenhum Efeito"));
  // The "Atualiza" rows are offered only while the new budget control is off.
  const bool atualiza = !par->ControlarOrcamentoNovo();
  const struct {
    const char* Codigos;
    QString Descricao;
    // Name used when the company has not given the balance one of its own.
    const char* Padrao;
  } grupos[] = {{"UIO", par->DescricaoOrcado(), "Orçado"},
                {"ADR", par->DescricaoOrcamentoReal(), "Real"},
                {"MPZ", par->DescricaoOrcamentoOpcional1(), "Opcional 1"},
                {"TCL", par->DescricaoOrcamentoOpcional2(), "Opcional 2"}};
  for (const auto& g : grupos) {
    // The default is a UTF-8 literal, since "Orçado" has a letter outside ASCII. With an empty
    // description the first row reads "Aumenta Orçado".
    const QString nome = g.Descricao.isEmpty() ? QString::fromUtf8(g.Padrao) : g.Descricao;
    linha(t, QString(QLatin1Char(g.Codigos[0])), QStringLiteral("Aumenta %1").arg(nome));
    linha(t, QString(QLatin1Char(g.Codigos[1])), QStringLiteral("Diminui %1").arg(nome));
    if (atualiza)
      linha(t, QString(QLatin1Char(g.Codigos[2])), QStringLiteral("Atualiza %1").arg(nome));
  }

  // only types whose code has the length of the type-code mask
  Query(QStringLiteral("LookTmv"))
      ->SetSQLText(
          QStringLiteral("SELECT CODCOLIGADA,CODTMV,NOME, INTEGRADOFABRIX, CODTMV || ' - ' || NOME AS "
                         "CODTMV_NOME FROM TTMV (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND   CODTMV LIKE '") +
          QString(par->MascCodTipoMov().size(), u'_') + QStringLiteral("'") +
          QStringLiteral(" ORDER BY CODCOLIGADA, CODTMV"));

  // "E=Estado|" has to stay the first row: the item list below skips it by its length in bytes.
  const char* aliquota =
      "E=Estado|N=Natureza|M=Pedido|P=Produto|C=Tipo Movimento|F=Tipo Prod P/Filial|T=Tributo|D="
      "Código de Receita";
  t = lista("LookAcharAliquota");
  MedulonLkLinhas(t, aliquota);
  if (par->IntegradoQxTerro())
    linha(t, QStringLiteral("R"), QStringLiteral("Projeto"));
  t = lista("LookAcharAliquotaItem");
  linha(t, QStringLiteral("E"), QStringLiteral("Estado"));
  linha(t, QStringLiteral("U"), QStringLiteral("Município"));
  // The nine skipped bytes are all ASCII, so the pointer lands on the "N" of "N=Natureza". This
  // puts U directly after E, and the rest follows in the same order as in LookAcharAliquota.
  MedulonLkLinhas(t, aliquota + 9);  // after "E=Estado|"
  if (par->IntegradoQxTerro())
    linha(t, QStringLiteral("R"), QStringLiteral("Projeto"));

  // Replaces the fixed rows N, A and B of LookAviso by A, B and L, so "Não confere" is no longer
  // offered under the new budget control.
  if (par->ControlarOrcamentoNovo()) {
    t = lista("LookAviso");
    linha(t, QStringLiteral("A"), QStringLiteral("Avisa"));
    linha(t, QStringLiteral("B"), QStringLiteral("Barra"));
    linha(t, QStringLiteral("L"), QStringLiteral("Bloqueia"));
  }
}

// ---- Filter texts ----

QString FiltroCodColigadaGlobal(int CodColigada)
{
  // The outer brackets keep the OR together when the text is joined to other conditions. Company 3
  // gives "((CODCOLIGADA = 0) OR (CODCOLIGADA = 3))".
  return QStringLiteral("((CODCOLIGADA = 0) OR (CODCOLIGADA = ") + QString::number(CodColigada) + QStringLiteral("))");
}

// Bracketed as a whole, so it can be nested, as FiltroLocalEstoque does.
QString FiltroCodColigadaFilial(int CodColigada, int CodFilial)
{
  return QStringLiteral("(") + FiltroCodColigada(CodColigada) + QStringLiteral(" AND (CODFILIAL = ") +
         QString::number(CodFilial) + QStringLiteral("))");
}

// Only the length of the mask counts, separators included: "99.999" gives six underscores, so only
// locations with a code of six characters pass.
QString FiltroLocalEstoque(int CodColigada, int CodFilial, const QString& Mascara)
{
  return QStringLiteral("(") + FiltroCodColigadaFilial(CodColigada, CodFilial) + QStringLiteral(" AND (CODLOC LIKE '") +
         QString(Mascara.size(), u'_') + QStringLiteral("'))");
}

// ---- Form routines ----

namespace {

// The tab widgets whose layout is put off, each with whether a tab changed meanwhile.
QHash<const QTabWidget*, bool>& AbasAdiadas()
{
  // Shared by all TAjusteAbas objects. An entry exists only while a guard for that tab widget is
  // alive, and its value turns true once MostraAbaPagina has changed a tab.
  static QHash<const QTabWidget*, bool> abas;
  return abas;
}

}  // namespace

// Scope guards may be nested: only the first one for a tab widget makes the entry and is
// responsible for it. A null tab widget makes the guard do nothing.
TAjusteAbas::TAjusteAbas(QTabWidget* Abas) : FAbas(Abas), FPrimeiro(Abas && !AbasAdiadas().contains(Abas))
{
  if (FPrimeiro)
    AbasAdiadas().insert(Abas, false);
}

TAjusteAbas::~TAjusteAbas()
{
  // An inner guard leaves the entry alone, so the layout waits for the outermost one.
  if (!FPrimeiro)
    return;
  // The entry is taken out before the layout step, so later calls of MostraAbaPagina act directly
  // again. The tab widget must outlive the guard, because it is used here.
  const bool mudou = AbasAdiadas().take(FAbas);
  // the current tab set as it is: the tab widget's own layout step, once
  if (const int atual = FAbas->currentIndex(); mudou && atual >= 0)
    FAbas->setTabVisible(atual, FAbas->isTabVisible(atual));
}

// While a guard is alive for Abas, the tab changes at once but the layout is left to the guard's
// destructor. Ten changes then cost one layout step instead of ten.
void MostraAbaPagina(QTabWidget* Abas, int Indice, bool Visivel)
{
  const auto adiada = AbasAdiadas().find(Abas);
  if (adiada == AbasAdiadas().end()) {
    Abas->setTabVisible(Indice, Visivel);
    return;
  }
  // what QTabWidget::setTabVisible does before its layout step
  QWidget* pagina = Abas->widget(Indice);
  // Read before the tab bar changes, because hiding or showing a tab can move the current index.
  const bool atualVisivel = Abas->isTabVisible(Abas->currentIndex());
  Abas->tabBar()->setTabVisible(Indice, Visivel);
  if (!Visivel) {
    if (pagina)
      pagina->setVisible(false);
  } else if (!atualVisivel) {
    // No visible tab was current, so the tab just shown becomes the current one; otherwise the
    // page on display would belong to a hidden tab.
    Abas->setCurrentIndex(Indice);
    if (pagina)
      pagina->setVisible(true);
  }
  *adiada = true;
}

namespace {

// The tab widget of a tab sheet; nullptr for any other widget.
QTabWidget* MedulonLkAbas(QWidget* W)
{
  // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the grandparent of
  // a sheet. A stacked widget standing alone gives nullptr.
  auto* pilha = qobject_cast<QStackedWidget*>(W->parentWidget());
  return pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
}

// Tells whether a widget is meant to be shown, whatever its parents' state. isHidden() is used
// instead of isVisible(), which would be false for everything in a form not yet on screen.
bool MedulonLkVisivel(QWidget* W)
{
  // The stack hides every sheet but the current one, so a sheet is judged by its tab and not by
  // its own hidden flag.
  if (QTabWidget* abas = MedulonLkAbas(W))
    return abas->isTabVisible(abas->indexOf(W));
  return !W->isHidden();
}

// Group boxes, panels (plain frames and widgets) and tab sheets.
bool MedulonLkPainel(QWidget* W)
{
  if (qobject_cast<QGroupBox*>(W) || MedulonLkAbas(W))
    return true;
  // Compares the exact class name, since qobject_cast would also accept every class derived from
  // QFrame or QWidget, labels and edit controls among them.
  const char* classe = W->metaObject()->className();
  return qstrcmp(classe, "QFrame") == 0 || qstrcmp(classe, "QWidget") == 0;
}

// Scroll areas are looked into but are not panels themselves. Any other visible widget counts as a
// control in its own right.
bool MedulonLkContainer(QWidget* W) { return MedulonLkPainel(W) || qobject_cast<QScrollArea*>(W); }

// A visible control inside, at any depth; containers count only through what they hold.
// Vistos keeps the answers found under W: a pass over a form asks again of the panels inside
// the ones it asked of before.
bool MedulonLkTemVisivel(QWidget* W, QHash<QWidget*, bool>& Vistos)
{
  // The answers hold for one pass only; after controls inside have been shown or hidden, a new
  // hash is needed.
  if (const auto v = Vistos.constFind(W); v != Vistos.cend())
    return *v;
  QWidget* raiz = W;
  // Only the content widget is searched, so the area's own viewport and scroll bars do not count
  // as visible controls. An area without content has nothing visible.
  if (auto* rolagem = qobject_cast<QScrollArea*>(W))
    raiz = rolagem->widget();
  bool tem = false;
  if (raiz)
    for (QObject* o : raiz->children()) {
      if (!o->isWidgetType())
        continue;
      auto* c = static_cast<QWidget*>(o);
      // A hidden child is skipped with all it contains, even if the widgets inside it are not
      // hidden themselves.
      if (!MedulonLkVisivel(c))
        continue;
      // A group box holding only an empty frame gives false, while one visible label inside that
      // frame makes both true.
      if (!MedulonLkContainer(c) || MedulonLkTemVisivel(c, Vistos)) {
        tem = true;
        break;
      }
    }
  Vistos.insert(W, tem);
  return tem;
}

// A panel found outside the controls, with its tab widget when it is a tab sheet.
struct TPainelForm {
  QWidget* W;
  // nullptr for ordinary panels; when set, W has to be shown or hidden through its tab.
  QTabWidget* Abas;
};

// The panels under Raiz in the order of findChildren, none inside a control: a widget that
// belongs to a control (a grid's viewport, the parts of a lookup) is the control's own, not a
// panel of the form.
void MedulonLkPaineis(const QObject* Raiz, QList<TPainelForm>& Lista)
{
  // the tab widget whose sheets Raiz's children are
  QTabWidget* abas = nullptr;
  // Every widget child of such a stack is a sheet and therefore a panel, whatever its class.
  if (Raiz->isWidgetType() && qobject_cast<const QStackedWidget*>(Raiz))
    abas = qobject_cast<QTabWidget*>(static_cast<const QWidget*>(Raiz)->parentWidget());
  for (QObject* o : Raiz->children()) {
    // An object that is not a widget is no panel, but its children are still searched.
    if (!o->isWidgetType()) {
      MedulonLkPaineis(o, Lista);
      continue;
    }
    auto* w = static_cast<QWidget*>(o);
    const char* classe = w->metaObject()->className();
    const bool painel =
        abas || qobject_cast<QGroupBox*>(w) || qstrcmp(classe, "QFrame") == 0 || qstrcmp(classe, "QWidget") == 0;
    // Added before its children, so an outer panel stands ahead of the panels inside it.
    if (painel)
      Lista << TPainelForm{w, abas};
    // Scroll areas, stacks and tab widgets are passed through without being listed themselves. The
    // search stops at every other widget, which keeps the inner parts of controls out.
    if (painel || qobject_cast<QScrollArea*>(w) || qobject_cast<QStackedWidget*>(w) || qobject_cast<QTabWidget*>(w))
      MedulonLkPaineis(w, Lista);
  }
}

// Visible and enabled of a data-aware control by the rights of its fields.
bool MedulonLkEstadoCampos(QWidget* W, bool& Visivel, bool& Habilitado)
{
  // Returns false for a widget that is not data-aware and then leaves both output values
  // untouched.
  auto* dados = dynamic_cast<IQXSDataAware*>(W);
  if (!dados)
    return false;
  TDataSet* ds = dados->DataSource() ? dados->DataSource()->DataSet() : nullptr;
  // A data-aware control must be linked to an open-ended chain of source and dataset here; with
  // either missing, the form's pass ends with this exception.
  if (!ds)
    throw Exception(QStringLiteral("DataSet inválido."));
  Visivel = PropriedadeCampos(ds, dados->DataField(), 1);
  Habilitado = !PropriedadeCampos(ds, dados->DataField(), 0);
  return true;
}

}  // namespace

// Combines a property over a list of fields separated by ';'. With 1 the result is true if no
// field found is invisible; with 0 it is true if at least one field found is read-only.
bool PropriedadeCampos(TDataSet* DataSet, const QString& Campos, int Propriedade)
{
  if (Propriedade != 0 && Propriedade != 1)
    throw Exception(QStringLiteral("Propriedade inválida "));
  const QStringList nomes = Campos.split(u';', Qt::SkipEmptyParts);
  for (const QString& n : nomes) {
    const TField* f = DataSet->FindField(n.trimmed());
    // Names the dataset does not have are passed over and do not affect the result.
    if (!f)
      continue;
    if (Propriedade == 1 && !f->Visible)
      return false;
    if (Propriedade == 0 && f->ReadOnly)
      return true;
  }
  // No field decided the matter: visible for 1, not read-only for 0. An empty field list therefore
  // leaves a control shown and enabled.
  return Propriedade == 1;
}

// Run it after the controls and labels have their final state: a label still visible counts as a
// control and keeps its panel open.
void AjustaPaineisFormulario(QWidget* Form)
{
  // a panel only ever goes from shown to hidden here: one already as it should be is left alone;
  // a panel hidden holds nothing visible, so what was found inside the others still holds
  QHash<QWidget*, bool> vistos;
  // Collected before anything is hidden, so the walk through the widget tree is finished when the
  // tabs start to change.
  QList<TPainelForm> paineis;
  MedulonLkPaineis(Form, paineis);
  for (const TPainelForm& p : std::as_const(paineis)) {
    // A sheet is asked through its tab, because a sheet that is merely not the current one is
    // hidden as a widget.
    const bool visivel = p.Abas ? p.Abas->isTabVisible(p.Abas->indexOf(p.W)) : !p.W->isHidden();
    if (!visivel || MedulonLkTemVisivel(p.W, vistos))
      continue;
    // Goes through MostraAbaPagina, so a caller holding a TAjusteAbas for this tab widget gets a
    // single layout at the end.
    if (p.Abas)
      MostraAbaPagina(p.Abas, p.Abas->indexOf(p.W), false);
    else
      p.W->setVisible(false);
  }
}

// Looks only at the contents; whether the panel itself is shown plays no part. Each call starts
// with an empty hash and so sees the present state.
bool PainelTemVisivel(QWidget* Painel)
{
  QHash<QWidget*, bool> vistos;
  return MedulonLkTemVisivel(Painel, vistos);
}

// Sets both ways: a control hidden or disabled earlier is shown or enabled again if its fields
// permit it. Widgets that are neither data-aware nor a label of such a control keep their state.
void AplicaPropriedadesCampos(QWidget* Form)
{
  for (QWidget* w : Form->findChildren<QWidget*>()) {
    bool visivel = true, habilitado = true;
    if (MedulonLkEstadoCampos(w, visivel, habilitado)) {
      w->setVisible(visivel);
      w->setEnabled(habilitado);
      continue;
    }
    auto* rotulo = qobject_cast<TQXSLabel*>(w);
    // The label's state is computed from the fields of its control, not read from the control, so
    // it does not matter which of the two the loop reaches first.
    if (rotulo && rotulo->FocusControl() && MedulonLkEstadoCampos(rotulo->FocusControl(), visivel, habilitado)) {
      w->setVisible(visivel);
      w->setEnabled(habilitado);
    }
  }
}

// Unlike AplicaPropriedadesCampos, this copies the control's actual state, so it also covers
// controls without fields and those changed by other code. Labels without a focus control are left
// alone.
void AjustaRotulos(QWidget* Form)
{
  for (TQXSLabel* r : Form->findChildren<TQXSLabel*>())
    if (QWidget* c = r->FocusControl()) {
      // isHidden() gives the control's own flag, so the result is right even before the form is
      // shown.
      r->setVisible(!c->isHidden());
      // isEnabled() is also false when a parent of the control is disabled, so the label then
      // turns disabled too.
      r->setEnabled(c->isEnabled());
    }
}
