/*
 * Builds SQL text and lookup conditions for stock and billing movements, and answers questions
 * about their types, items, taxes and places. The small helpers in the unnamed namespace read type
 * settings, general parameters and nullable fields, and the public functions branch on those
 * values. Functions returning SQL or a filter do not run the lookup they describe: they hand back
 * text with named parameters, which the caller binds or finds in the map passed in. Others query
 * at once in the session's company. Price functions share one rounding rule, and stock closing
 * goes through a small object that remembers the dates it has read.
 */
#include "MDuMovUtil.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDFinanceiro.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>

namespace {

int MovUtilColigada() { return MdDadosApp()->GetCodColigada(); }

QString MovUtilTexto(TTMV* Tmv, const char* Coluna) { return Tmv->Campo(QString::fromLatin1(Coluna))->GetAsString(); }

int MovUtilInteiro(TTMV* Tmv, const char* Coluna) { return Tmv->Campo(QString::fromLatin1(Coluna))->GetAsInteger(); }

// Gives the first letter of a setting, or a space when the setting is empty. The space matches
// none of the letters tested in this code, so callers land in their default branch without
// checking for empty text.
QChar MovUtilLetra(TTMV* Tmv, const char* Coluna)
{
  const QString s = MovUtilTexto(Tmv, Coluna);
  return s.isEmpty() ? QChar(u' ') : s.at(0);
}

// Never returns null: a company without general parameters raises an exception, which lets callers
// use the pointer directly.
TCacheParItemGerais* MovUtilParametros()
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (!par)
    throw Exception(QStringLiteral("Parâmetros gerais da coligada não encontrados."));
  return par;
}

QString MovUtilCondicaoPagRec(const char* Valor)
{
  return QStringLiteral(" AND ( ") + QStringLiteral("PAGREC") + QStringLiteral(" <> ") + QString::fromLatin1(Valor) +
         QStringLiteral(" )");
}

// Work-account condition of the product lookups.
bool MovUtilContaTrabalhoProduto(TTMV* Tmv)
{
  // The company parameter outranks the movement type: while work accounts are off, the type's
  // letter is not even read.
  if (!MovUtilParametros()->UsaContaTrabalho())
    return false;
  // E and S are the letters that restrict products. C, which SQLMovimentosRelacionados treats
  // specially, adds no product condition.
  const QChar k = MovUtilLetra(Tmv, "USACONTATRABALHO");
  return k == u'E' || k == u'S';
}

// Null counts as 0.0, so sums and products over item columns need no null test of their own.
double MovUtilValor(TDataSet* D, const char* Coluna)
{
  TField* f = D->FieldByNameLatin1(Coluna);
  return f->IsNull() ? 0.0 : f->AsFloat();
}

QString MovUtilCampoTexto(TDataSet* D, const char* Coluna)
{
  TField* f = D->FieldByName(QString::fromLatin1(Coluna));
  return f->IsNull() ? QString() : f->AsString();
}

// Arithmetic stays in long double until this point. The value is narrowed to double and rounded
// here, to the number of decimals set in the general parameters.
Currency MovUtilArredonda(long double Valor)
{
  return ArredondaValorParametro(MovUtilParametros()->NumDecValores(), double(Valor));
}

// The pattern is anchored at both ends and is built once, on first use. A letter or underscore
// must come first, so COR_1 matches while 1COR, A.B and A B do not.
const QRegularExpression& MovUtilIdentificador()
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re;
}

}  // namespace

// Chooses which PAGREC value to exclude. Reference motives 4 and 5 settle it before the emitter
// and recipient settings are read; otherwise an F in either setting excludes 1, and everything
// else excludes 2. Parametros gains an entry only in the root-of-registration case, so a caller
// must bind whatever the map holds rather than a fixed list.
void FiltroCfoMovimento(TDataSet* Cabecalho, TTMV* Tmv, quint8 ModoOperacao, QString& Filtro, QVariantMap& Parametros)
{
  // The company condition goes first because each piece appended below starts with AND and needs
  // something before it.
  FiltroColigadaCfo(Filtro);
  const int motivo = MovUtilInteiro(Tmv, "IDMOTIVOREF");
  if (motivo == 4) {
    Filtro += MovUtilCondicaoPagRec("1");
    return;
  }
  if (motivo == 5) {
    Filtro += MovUtilCondicaoPagRec("2");
    return;
  }
  if (MovUtilTexto(Tmv, "TIPOEMITENTE") == u"F" || MovUtilTexto(Tmv, "TIPODESTIN") == u"F") {
    Filtro += MovUtilCondicaoPagRec("1");
    if (ModoOperacao == 4 && MovUtilInteiro(Tmv, "CONSISTECODCFO") == 1) {
      TField* colCfo = Cabecalho->FieldByName(QStringLiteral("CODCOLCFO"));
      const QString cgc =
          ExecSQLValor(QStringLiteral("SELECT CGCCFO FROM FCFO (NOLOCK) WHERE CODCFO = :CODCFO AND             "
                                      "CODCOLIGADA = :CODCOLIGADA "),
                       {MovUtilCampoTexto(Cabecalho, "CODCFO"), colCfo->IsNull() ? 0 : colCfo->AsInteger()}, QString())
              .toString();
      // Eighteen characters is the length of a punctuated CNPJ. Its first 11 characters are the
      // root and the slash, so 12.345.678/0001-95 becomes the pattern 12.345.678/% and finds every
      // establishment of the same root. A number of another length adds no condition.
      if (cgc.size() == 18) {
        Filtro += QStringLiteral(" AND CGCCFO LIKE :RAIZCGCCFO");
        Parametros.insert(QStringLiteral("RAIZCGCCFO"), cgc.left(11) + u'%');
      }
    }
    return;
  }
  Filtro += MovUtilCondicaoPagRec("2");
}

bool DescricaoFiltro(int IdFiltro, QString& Descricao)
{
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT DESCRICAO FROM GFILTROS(NOLOCK) WHERE CODCOLIGADA = :Codcoligada AND ID = :IdFiltro"),
                   {MovUtilColigada(), IdFiltro});
  // Without a matching row Descricao keeps the caller's text. A row whose description is null
  // still answers true, with an empty string.
  if (q->Eof())
    return false;
  Descricao = MovUtilCampoTexto(q.get(), "DESCRICAO");
  return true;
}

// Replaces SQL with a complete select. QUALCODIGOIT decides which column is compared with :CODIGO,
// and later conditions are appended with a leading AND, so each branch of the switch has to end in
// a finished condition.
void SQLProdutoPorCodigo(TTMV* Tmv, QString& SQL)
{
  SQL = QStringLiteral("SELECT IDPRD FROM TPRD (nolock) WHERE CODCOLIGADA = :CODCOLIGADA AND ");
  switch (MovUtilLetra(Tmv, "QUALCODIGOIT").unicode()) {
  // Letter 0 and the default compare the same column, so an empty or unlisted setting searches by
  // CODIGOPRD.
  case u'0': SQL += QStringLiteral("CODIGOPRD = :CODIGO "); break;
  case u'1': SQL += QStringLiteral("CODIGOREDUZIDO = :CODIGO "); break;
  // This is the one branch that uses :CODFAB, so the caller has to bind that parameter for letter
  // 3 and not for the others.
  case u'3': SQL += QStringLiteral("CODFAB = :CODFAB AND NUMNOFABRIC = :CODIGO "); break;
  case u'4':
    SQL += QStringLiteral(" IDPRD IN ( SELECT B.IDPRD FROM TPRDCODIGO B ") +
           QStringLiteral(" WHERE B.CODCOLIGADA = CODCOLIGADA AND B.CODIGO = :CODIGO ") +
           QStringLiteral(" AND B.TIPO = ") + QStringLiteral("1") + QStringLiteral(" ) ");
    break;
  case u'5': SQL += QStringLiteral("CODIGOAUXILIAR = :CODIGO "); break;
  default: SQL += QStringLiteral("CODIGOPRD = :CODIGO"); break;
  }
  SQL += QStringLiteral(" AND ((INATIVO = 0) OR (INATIVO IS NULL)) ");
  TCacheParItemGerais* par = MovUtilParametros();
  if (par->OpcaoMascProd() == 1)
    SQL += QStringLiteral(" AND ULTIMONIVEL = 1 ");
  // Only P and S narrow the search by TIPO. With any other setting, products of both kinds can be
  // found.
  const QString tipo = MovUtilTexto(Tmv, "TIPOIDENTIFIC");
  if (tipo == u"P" || tipo == u"S")
    SQL += QStringLiteral(" AND TIPO = '") + tipo + u'\'';
  if (MovUtilContaTrabalhoProduto(Tmv))
    SQL += QStringLiteral(" AND TIPOCONTA = '") + QStringLiteral("T") + u'\'';
}

bool UsaLocalEstoque(TTMV* Tmv)
{
  TCacheParItemGerais* par = MovUtilParametros();
  return par->EstoqueAtivo() && Tmv->GetPrefixoCodigo() != u"3.2" &&
         (par->ConsisteSaldoServicos() || MovUtilTexto(Tmv, "TIPOIDENTIFIC") != u"S");
}

void SQLMovimentosRelacionados(TTMV* Tmv, QString& SQL)
{
  // N stands in when the company does not use work accounts, which sends the query to the plain
  // TMOV branch whatever the type says.
  QChar k(u'N');
  if (MovUtilParametros()->UsaContaTrabalho())
    k = MovUtilLetra(Tmv, "USACONTATRABALHO");
  SQL = QStringLiteral("SELECT DISTINCT TMOV.CODCOLCFO, TMOV.CODCFO, TMOV.CODCOLIGADA, TMOV.IDMOV, ") +
        QStringLiteral(
            " TMOV.DATAEMISSAO, TMOV.VALORLIQUIDO, TMOV.NUMEROMOV || ' - ' || TMOV.SERIE AS "
            "NUMEROMOV_SERIE");
  // Each branch supplies its own FROM and its customer condition, and ends in AND so that the
  // shared conditions below can follow directly. With E the customer is matched in TCTT instead of
  // the movement header; several TCTT rows can lead to one movement, and DISTINCT folds them
  // together.
  if (k == u'E')
    SQL += QStringLiteral(" FROM TMOV (nolock) ,TCTT (nolock)") + QStringLiteral(" WHERE") +
           QStringLiteral(" TMOV.CODCOLIGADA = TCTT.CODCOLIGADA AND") +
           QStringLiteral(" TMOV.IDMOV       = TCTT.IDMOVORI AND") + QStringLiteral(" TCTT.CODCFO      = :CODCFO AND") +
           QStringLiteral(" TCTT.CODCOLCFO   = :CODCOLCFO AND");
  else if (k == u'C')
    SQL += QStringLiteral(" FROM TMOV (nolock),TITMTMV (nolock)") + QStringLiteral(" WHERE") +
           QStringLiteral(" TMOV.CODCOLIGADA = TITMTMV.CODCOLIGADA AND") +
           QStringLiteral(" TMOV.CODTMV = TITMTMV.CODTMV AND") + QStringLiteral(" TITMTMV.USACONTATRABALHO= 'D' AND") +
           QStringLiteral(" TMOV.CODCFO      = :CODCFO AND") + QStringLiteral(" TMOV.CODCOLCFO   = :CODCOLCFO AND");
  else
    SQL += QStringLiteral(" FROM TMOV (nolock)") + QStringLiteral(" WHERE") +
           QStringLiteral(" TMOV.CODCFO      = :CODCFO AND") + QStringLiteral(" TMOV.CODCOLCFO   = :CODCOLCFO AND");
  // The movement being edited is left out of its own list. The OR keeps the movement already
  // related to it selectable even when its status is the one being excluded; without it, an
  // existing link would vanish from the list.
  SQL += QStringLiteral(" TMOV.CODCOLIGADA = :CODCOLIGADA AND") + QStringLiteral(" TMOV.IDMOV <> :IDMOV AND") +
         QStringLiteral(" (TMOV.STATUS <> :STATUS OR TMOV.IDMOV = :IDMOVRELAC)");
  // The :CODTMV parameter exists only when the type names a related type, so callers must bind it
  // under the same test.
  if (!MovUtilTexto(Tmv, "TMVMOVRELAC").isEmpty())
    SQL += QStringLiteral(" AND TMOV.CODTMV = :CODTMV");
  SQL += QStringLiteral(" ORDER BY");
  // Oracle gets the whole expression and other databases the column alias. Both sort by the same
  // number and series text.
  SQL += IsOracleDatabase() ? QStringLiteral(" TMOV.NUMEROMOV || ' - ' || TMOV.SERIE ,")
                            : QStringLiteral(" NUMEROMOV_SERIE,");
  SQL += QStringLiteral(" TMOV.CODCOLIGADA, TMOV.IDMOV, TMOV.DATAEMISSAO,TMOV.VALORLIQUIDO");
}

// Filtro is replaced, while Parametros is added to and keeps what the caller already put there.
// The customer parameters are inserted only together with the condition that uses them, so text
// and map stay in step.
void FiltroProdutosItem(TTMV* Tmv, int CodColCfo, const QString& CodCfo, QString& Filtro, QVariantMap& Parametros)
{
  TCacheParItemGerais* par = MovUtilParametros();
  const int coligada = MovUtilColigada();
  Filtro = QStringLiteral(
      " CODCOLIGADA= :COLIGADAPRD AND ((INATIVO = 0) OR (INATIVO IS NULL)) AND ((PRODUTOBASE = "
      "0) OR (PRODUTOBASE IS NULL))");
  Parametros.insert(QStringLiteral("COLIGADAPRD"), coligada);
  if (par->OpcaoMascProd() == 1)
    Filtro += QStringLiteral(" AND ULTIMONIVEL = 1");
  const QString tipo = MovUtilTexto(Tmv, "TIPOIDENTIFIC");
  if (tipo == u"P" || tipo == u"S")
    Filtro += QStringLiteral(" AND TIPO = '") + tipo + u'\'';
  // The first text keeps products not flagged as PRODUTOEPI, with null read as 0. The second
  // admits 0, 1 and null alike.
  static const QString soNao = QStringLiteral(" AND (PRODUTOEPI = 0 OR PRODUTOEPI IS NULL) ");
  static const QString todos = QStringLiteral(" AND (PRODUTOEPI = 1 or PRODUTOEPI = 0 OR PRODUTOEPI IS NULL) ");
  if (!par->IntegradoQXSanio())
    Filtro += soNao;
  else
    switch (MovUtilInteiro(Tmv, "MOVGERACONTROLEEPI")) {
    // Settings 2, 3 and 4 demand flagged products, and 1 accepts both kinds. A value outside 0 to
    // 4 adds no condition.
    case 2:
    case 3:
    case 4: Filtro += QStringLiteral(" AND PRODUTOEPI = 1 "); break;
    case 1: Filtro += QStringLiteral(" AND (PRODUTOEPI = 0 OR PRODUTOEPI IS NULL OR PRODUTOEPI = 1) "); break;
    // With setting 0 the type itself decides. Prefix 3.1 accepts both kinds; other types accept
    // both only when EFEITOSALDOA2 is N, and exclude flagged products when that balance is
    // affected.
    case 0:
      if (Tmv->GetPrefixoCodigo() == u"3.1")
        Filtro += todos;
      else if (MovUtilTexto(Tmv, "EFEITOSALDOA2") != u"N")
        Filtro += soNao;
      else
        Filtro += todos;
      break;
    default: break;
    }
  if (MovUtilContaTrabalhoProduto(Tmv))
    Filtro += QStringLiteral(" AND TIPOCONTA = '") + QStringLiteral("T") + u'\'';
  if (MovUtilInteiro(Tmv, "USARELACPRODFORN") != 0) {
    // :COLIGADAPRD appears a second time here and relies on the single named value inserted above.
    Filtro += QStringLiteral(" AND IDPRD in ( SELECT B.IDPRD FROM TPRDCFO B ") +
              QStringLiteral(
                  " WHERE B.CODCOLIGADA = :COLIGADAPRD AND B.CODCOLCFO = :CODCOLCFOPRD AND B.CODCFO = "
                  ":CODCFOPRD)");
    Parametros.insert(QStringLiteral("CODCOLCFOPRD"), CodColCfo);
    Parametros.insert(QStringLiteral("CODCFOPRD"), CodCfo);
  }
}

// Reads the same letter as SQLProdutoPorCodigo, so a letter added to one switch needs a matching
// case in the other. For letter 4 the name is VALORCODIGOPRD, since that code is not looked up in
// a column of TPRD.
void CodigoProdutoPorTipo(TTMV* Tmv, QString& Campo)
{
  switch (MovUtilLetra(Tmv, "QUALCODIGOIT").unicode()) {
  case u'1': Campo = QStringLiteral("CODIGOREDUZIDO"); break;
  case u'3': Campo = QStringLiteral("NUMNOFABRIC"); break;
  case u'4': Campo = QStringLiteral("VALORCODIGOPRD"); break;
  case u'5': Campo = QStringLiteral("CODIGOAUXILIAR"); break;
  default: Campo = QStringLiteral("CODIGOPRD"); break;
  }
}

void CampoDescricaoProduto(QString& Campo)
{
  const QString c = MovUtilParametros()->CampoDescrevePRD();
  if (c == u"N")
    Campo = QStringLiteral("NOMEFANTASIA");
  else if (c == u"A")
    Campo = QStringLiteral("DESCRICAOAUX");
  else
    Campo = QStringLiteral("DESCRICAO");
}

// Leaves a comma after every name, including the last, so that fixed columns can be appended
// directly. For example, "COR; TAMANHO;;" becomes "COR,TAMANHO," and an empty list becomes an
// empty string.
QString ListaCamposVirgula(const QString& Campos)
{
  QString r;
  for (const QString& c : Campos.split(u';'))
    if (!c.trimmed().isEmpty())
      r += c.trimmed() + u',';
  return r;
}

// Table and column names cannot be bound as parameters, so they are checked before being joined
// into the text. For TITMMOVCOMPL and the list "COR;PESO" the result starts "select
// COR,PESO,CODCOLIGADA, IDMOV, NSEQITMMOV from".
void SQLCamposComplemento(const QString& Tabela, const QString& Campos, QString& SQL)
{
  // The upper-case copy serves the comparisons only; the statement keeps the spelling the caller
  // gave.
  const QString tabela = Tabela.toUpper();
  if (tabela != u"TMOVCOMPL" && tabela != u"TITMMOVCOMPL")
    throw Exception(QStringLiteral("Tabela de complemento inválida: %1").arg(Tabela));
  // Blank pieces pass this check because ListaCamposVirgula drops them afterwards.
  for (const QString& c : Campos.split(u';'))
    if (!c.trimmed().isEmpty() && !MovUtilIdentificador().match(c.trimmed()).hasMatch())
      throw Exception(QStringLiteral("Campo de complemento inválido: %1").arg(c.trimmed()));
  SQL = QStringLiteral("select ") + ListaCamposVirgula(Campos) + QStringLiteral("CODCOLIGADA, IDMOV");
  if (tabela == u"TITMMOVCOMPL")
    SQL += QStringLiteral(", NSEQITMMOV");
  SQL += QStringLiteral(" from ") + Tabela + QStringLiteral(" where CODCOLIGADA = :CODCOLIGADA and IDMOV = :IDMOV");
}

bool ConsisteQtdeItensMotivo(int IdMotivoRef)
{
  return ExecSQLValor(QStringLiteral(" SELECT CONSISTEQTDEITENS FROM TMOTIVOREFMOV (NOLOCK)        WHERE  CODCOLIGADA "
                                     "=:1 AND IDMOTIVOREF =:2 "),
                      {MovUtilColigada(), IdMotivoRef}, 0)
             .toInt() != 0;
}

// Returns the stored number itself, unlike ConsisteQtdeItensMotivo, which reduces its column to
// yes or no. Callers can therefore tell different nonzero settings apart.
int PermiteIncItemMotivo(int IdMotivoRef)
{
  return ExecSQLValor(QStringLiteral(" SELECT PERMITEINCITEM FROM TMOTIVOREFMOV (NOLOCK)        WHERE  CODCOLIGADA "
                                     "=:1 AND IDMOTIVOREF =:2 "),
                      {MovUtilColigada(), IdMotivoRef}, 0)
      .toInt();
}

bool LancamentoEmRemessa(int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM FLAN WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND CNABSTATUS = 1"),
                   {MovUtilColigada(), IdMov});
}

void SQLItensContrato(QString& SQL)
{
  QStringList linhas{QStringLiteral("Select"), QStringLiteral("B.STATUS,B.CODTMV,"),
                     QStringLiteral("B.CODFILIAL,B.CODLOC"), QStringLiteral("from")};
  if (IsOracleDatabase())
    linhas << QStringLiteral("TITMMOV A ,") << QStringLiteral("TMOV B ") << QStringLiteral("where ")
           << QStringLiteral("(A.CODCOLIGADA(+)=B.CODCOLIGADA) and ") << QStringLiteral("(A.IDMOV(+)=B.IDMOV) and ");
  else
    // The join every other database understands.
    linhas << QStringLiteral("TITMMOV A ") << QStringLiteral("left outer join TMOV B on (")
           << QStringLiteral("(A.CODCOLIGADA=B.CODCOLIGADA) and ") << QStringLiteral("(A.IDMOV=B.IDMOV)")
           << QStringLiteral(")") << QStringLiteral("where ");
  linhas << QStringLiteral("(A.CODCOLIGADA= :iCodColigada) and ") << QStringLiteral("(A.IDCNT= :iIdContrato) and ")
         << QStringLiteral("(A.NSEQITMCNT= :iNumSequencial) and") << QStringLiteral("(B.STATUS<>'C')");
  // The line break after each piece is also what separates words: "Select" and "from" carry no
  // space of their own, so joining the pieces without it would run them into their neighbours.
  SQL.clear();
  for (const QString& l : linhas)
    SQL += l + QStringLiteral("\r\n");
}

// Uses a fresh TFechamentoEstoque, so dates remembered in one call do not reach the next.
bool PeriodoEstoqueFechado(TTMV* Tmv, const QDateTime& Data) { return TFechamentoEstoque().Fechado(Tmv, Data); }

QDateTime TFechamentoEstoque::Data(int N)
{
  // An empty slot means the date was not read yet. A date that was read but is invalid still fills
  // the slot, so it is not requested again. N must stay within 0 to 10, the bounds of the array.
  if (!FDatas[N]) {
    TCacheParItemGerais* par = MovUtilParametros();
    FDatas[N] = N == 0 ? par->DataFechamentoEstoque() : par->DataFechamentoEstoqueN(N);
  }
  return *FDatas[N];
}

// Either the company has one closing date, or each balance has its own. In the second case the
// period counts as closed as soon as one balance the type affects is closed.
bool TFechamentoEstoque::Fechado(TTMV* Tmv, const QDateTime& Data)
{
  // The closing moment itself belongs to the closed period, and an invalid closing date closes
  // nothing.
  auto fechado = [&Data](const QDateTime& Fechamento) { return Fechamento.isValid() && Data <= Fechamento; };
  // The parameter Data hides the method of the same name, hence the explicit this-> in the calls
  // here.
  if (!MovUtilParametros()->FechamentoEstoquePorSaldo())
    return fechado(this->Data(0));
  // Balances marked N are skipped before their date is asked for, so a closing on a balance the
  // type does not touch cannot block the movement.
  for (int n = 1; n <= 10; ++n)
    if (Tmv->Campo(QStringLiteral("EFEITOSALDOA%1").arg(n))->GetAsString() != u"N" && fechado(this->Data(n)))
      return true;
  return false;
}

// The sign is already applied to the results, so callers simply add them. A stored 5 comes back as
// -5 for use 1, 5 for use 2 and 0 for any other use.
void ValoresOpcionaisItem(TDataSet* Itens, TTMV* Tmv, double& Valor1, double& Valor2)
{
  auto opcional = [&](int N) {
    const int uso = Tmv->Campo(QStringLiteral("USAVALOROPFRM%1").arg(N))->GetAsInteger();
    const QString coluna = QStringLiteral("VALOROPFRM%1").arg(N);
    TField* f = Itens->FieldByName(coluna);
    const double v = f->IsNull() ? 0.0 : f->AsFloat();
    return uso == 1 ? -v : uso == 2 ? v : 0.0;
  };
  Valor1 = opcional(1);
  Valor2 = opcional(2);
}

Currency CalculaPrecoItem(TDataSet* Itens, TTMV* Tmv)
{
  if (MovUtilTexto(Tmv, "EDICAOPRECO") == u"N")
    return Currency();
  double op1 = 0, op2 = 0;
  ValoresOpcionaisItem(Itens, Tmv, op1, op2);
  const long double total = MovUtilValor(Itens, "VALORTOTALITEM");
  const long double desc = MovUtilValor(Itens, "VALORDESC");
  const long double desp = MovUtilValor(Itens, "VALORDESP");
  // The typed total serves as the base only when it is positive. With zero or less, the
  // calculation falls through to price times quantity below.
  if (MovUtilInteiro(Tmv, "EDITAPRECOTOTIT") == 1 && total > 0) {
    const int uso1 = MovUtilInteiro(Tmv, "USAVALOROPFRM1");
    const int uso2 = MovUtilInteiro(Tmv, "USAVALOROPFRM2");
    long double r = 0;
    // Take total 100, discount 10, expense 5, a first optional value of 3 with use 1 and a second
    // of 2 with use 2. Cases 0 and 4 give 100; case 1 gives 100-10+5-3+2 = 94; case 2 applies just
    // the additions, 107; case 3 just the reductions, 87.
    switch (MovUtilInteiro(Tmv, "ALTERAPRECOUNIT")) {
    case 0:
    case 4: r = total; break;
    case 1: r = total - desc + desp + op1 + op2; break;
    case 2: r = total + desp + (uso1 == 2 ? op1 : 0) + (uso2 == 2 ? op2 : 0); break;
    case 3: r = total - desc + (uso1 == 1 ? op1 : 0) + (uso2 == 1 ? op2 : 0); break;
    default: return Currency();
    }
    return MovUtilArredonda(r);
  }
  const long double r =
      static_cast<long double>(MovUtilValor(Itens, "PRECOUNITARIO")) * MovUtilValor(Itens, "QUANTIDADE") - desc + desp +
      op1 + op2;
  return MovUtilArredonda(r);
}

// Gross amount of the current record: discount, expense and optional values are not included.
Currency CalculaValorTotalItem(TDataSet* Itens)
{
  return MovUtilArredonda(static_cast<long double>(MovUtilValor(Itens, "QUANTIDADE")) *
                          MovUtilValor(Itens, "PRECOUNITARIO"));
}

// Adds amounts already rounded item by item. With two decimals, three items of 0.333 sum to 0.99,
// not to a rounded 0.999. The walk leaves the dataset at its end, so a caller that needs its
// record must return to it.
Currency SomaValorItens(TDataSet* Itens)
{
  Currency soma;
  for (Itens->First(); !Itens->Eof(); Itens->Next())
    soma = soma + CalculaValorTotalItem(Itens);
  return soma;
}

void TipoRateioTexto(TTMV* Tmv, QString& Texto)
{
  Texto = MovUtilTexto(Tmv, "TIPORATEIO") == u"V" ? QStringLiteral("VALOR") : QStringLiteral("PERCENTUAL");
}

bool MovimentosDeVariosCfo(const QStringList& IdsMov)
{
  // An empty list would produce "IN()", which is not valid SQL.
  if (IdsMov.isEmpty())
    return false;
  QVariantList valores{MovUtilColigada()};
  QStringList marcas;
  for (const QString& id : IdsMov) {
    // The company already occupies :1, and the marker is numbered after the value is appended, so
    // the ids start at :2. Two ids give "IN(:2,:3)". Text that is not a number is bound as 0.
    valores << id.trimmed().toInt();
    marcas << QStringLiteral(":%1").arg(valores.size());
  }
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT DISTINCT CODCOLCFO, CODCFO FROM TMOV WHERE CODCOLIGADA=:1 AND CODCOLCFO IS NOT NULL AND "
                       "CODCFO IS NOT NULL AND IDMOV IN(") +
                       marcas.join(u',') + QStringLiteral(") "),
                   valores);
  int linhas = 0;
  // Two distinct pairs settle the answer, so reading stops there.
  for (q->First(); !q->Eof() && linhas < 2; q->Next())
    ++linhas;
  return linhas >= 2;
}

// Balance 2 decides alone when it is A or D. Otherwise one A among the ten balances wins over any
// D: with balance 3 at D and balance 5 at A the answer is true. If none is A or D, the type's key
// decides, and keys starting with 1 count as increasing.
bool AumentaSaldoA(TTMV* Tmv)
{
  const QString a2 = MovUtilTexto(Tmv, "EFEITOSALDOA2");
  if (a2 == u"A")
    return true;
  if (a2 == u"D")
    return false;
  bool diminui = false;
  for (int n = 1; n <= 10; ++n) {
    const QString e = Tmv->Campo(QStringLiteral("EFEITOSALDOA%1").arg(n))->GetAsString();
    if (e == u"A")
      return true;
    diminui = diminui || e == u"D";
  }
  if (diminui)
    return false;
  return Tmv->Chave().startsWith(u'1');
}

bool LoteBloqueado(int IdLote)
{
  return ExecSQLValor(QStringLiteral("SELECT S.BLOQUEADO FROM TSTATUSLOTEPRD S, TLOTEPRD L WHERE L.CODCOLIGADA=:1 AND "
                                     "L.IDLOTE=:2 AND L.IDSTATUS=S.IDSTATUS"),
                      {MovUtilColigada(), IdLote}, 0)
             .toInt() == 1;
}

bool TributoPorMunicipio(TTMV* Tmv)
{
  // The list has no count here; the loop ends at the first null returned for an index.
  for (int i = 0; TTributoTMV* t = Tmv->GetTributoItem(i); ++i)
    if (t->AcharAliquota == u"U")
      return true;
  return false;
}

bool TemTributoItemTipo(TTMV* Tmv, const QString& TipoTribFisc)
{
  for (int i = 0; TTributoTMV* t = Tmv->GetTributoItem(i); ++i)
    if (t->TipoTribFisc == TipoTribFisc)
      return true;
  return false;
}

// Compares the kind held in the tribute cache for CodTrb, not the one on the type's own entry as
// TemTributoItemTipo does. An entry missing from the cache is passed over.
bool TemTributoMunicipioTipo(TTMV* Tmv, const QString& TipoTribFisc)
{
  for (int i = 0; TTributoTMV* t = Tmv->GetTributoItem(i); ++i)
    if (t->AcharAliquota == u"U")
      if (TCacheTributoItem* c = GetTributoCache(t->CodTrb); c && c->TipoTribFisc == TipoTribFisc)
        return true;
  return false;
}

bool TemTributoMovTipo(TTMV* Tmv, const QString& TipoTribFisc)
{
  for (int i = 0; TTributoTMV* t = Tmv->GetTributoMov(i); ++i)
    if (t->TipoTribFisc == TipoTribFisc)
      return true;
  return false;
}

void MunicipioEstadoPrestacao(int Tipo, int CodColCfo, int CodFilial, QString& Estado, QString& Municipio,
                              const QString& CodCfo, int IdPrj)
{
  const int coligada = MovUtilColigada();
  // Clears both results when no row exists, so state and municipality never come from different
  // places. The state column is a parameter because the queries name it differently.
  auto le = [](const QString& SQL, const QVariantList& Valores, const char* CampoEstado, QString& E, QString& M) {
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(SQL, Valores);
    if (q->Eof()) {
      E.clear();
      M.clear();
      return;
    }
    E = MovUtilCampoTexto(q.get(), CampoEstado);
    M = MovUtilCampoTexto(q.get(), "CODMUNICIPIO");
  };
  QString ePrj, mPrj, eCfo, mCfo, eFil, mFil;
  le(QStringLiteral("SELECT ESTADO, CODMUNICIPIO FROM MPRJ (NOLOCK) WHERE CODCOLIGADA=:1 AND IDPRJ=:2"),
     {coligada, IdPrj}, "ESTADO", ePrj, mPrj);
  // The customer is searched in its own company, CodColCfo, while project and branch use the
  // session's.
  le(QStringLiteral("SELECT CODMUNICIPIO, CODETD FROM FCFO (NOLOCK) WHERE CODCOLIGADA=:1 AND CODCFO=:2"),
     {CodColCfo, CodCfo}, "CODETD", eCfo, mCfo);
  le(QStringLiteral("SELECT F.CODMUNICIPIO, F.ESTADO CODETD FROM GFILIAL F (NOLOCK), DFILIAL D (NOLOCK) WHERE "
                    "D.CODCOLIGADA=F.CODCOLIGADA AND D.CODFILIAL=F.CODFILIAL AND F.CODCOLIGADA=:1 AND F.CODFILIAL=:2"),
     {coligada, CodFilial}, "CODETD", eFil, mFil);
  if (Tipo == 0) {
    Estado = ePrj;
    Municipio = mPrj;
  } else if (Tipo == 1) {
    Estado = eCfo;
    Municipio = mCfo;
  } else {
    Estado = eFil;
    Municipio = mFil;
  }
}

void DescricaoMovimento(TDataSet* Movimento, QString& Descricao)
{
  Descricao = Movimento->FieldByName(QStringLiteral("NUMEROMOV"))->AsString() + u' ' +
              Movimento->FieldByName(QStringLiteral("SERIE"))->AsString() + QStringLiteral(" de ") +
              Movimento->FieldByName(QStringLiteral("DATAEMISSAO"))->DisplayText();
}

void DescricaoMovimentoPorId(int IdMov, QString& Descricao)
{
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT NUMEROMOV, SERIE, DATAEMISSAO FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                   {MovUtilColigada(), IdMov});
  DescricaoMovimento(q.get(), Descricao);
}

// Walks the dataset to its end. Ids are separated by semicolons with none trailing, and an empty
// dataset gives an empty string.
void ListaIdMov(TDataSet* Query, QString& Lista)
{
  QStringList ids;
  for (Query->First(); !Query->Eof(); Query->Next())
    ids << Query->FieldByName(QStringLiteral("IDMOV"))->AsString();
  Lista = ids.join(u';');
}

QString StatusMovimentoTexto(const QString& Status, const QString& CodTmv, int IdMov, int IdMovPedDesdobrado,
                             int IdMovLctPecuno, int FlagAgrupadoPecuno, bool ObjetoManutencao)
{
  // A link to another movement means grouped; a link to itself counts only with the flag. For
  // movement 10, link 12 is grouped, link 10 with flag 0 is not, and link 10 with flag 1 is.
  const bool agrupado = IdMovLctPecuno != 0 && (IdMovLctPecuno != IdMov || FlagAgrupadoPecuno == 1);
  const bool venda = CodTmv.startsWith(u'2');
  // An empty status becomes the null character, which no case matches, so it reads as Normal.
  const QChar s = Status.isEmpty() ? QChar() : Status.at(0);
  switch (s.unicode()) {
  case u'A': return venda ? QStringLiteral("A Faturar") : QStringLiteral("Pendente");
  case u'B': return QStringLiteral("Bloqueado");
  case u'C': return QStringLiteral("Cancelado  ");
  case u'D': return QStringLiteral("Perda  ");
  case u'E': return ObjetoManutencao ? QStringLiteral("Em Andamento") : QStringLiteral("Em Separação");
  case u'F':
    // The longer prefixes have to be tested first: 1.1 also starts with 1, and 2.1 with 2, so the
    // general tests would otherwise take them.
    if (CodTmv.startsWith(QStringLiteral("1.1")))
      return IdMovPedDesdobrado != 0 ? QStringLiteral("Rec/Desdobrado") : QStringLiteral("Recebido");
    if (CodTmv.startsWith(u'1'))
      return agrupado ? QStringLiteral("A Pag/Agrupado") : QStringLiteral("A Pagar");
    if (CodTmv.startsWith(QStringLiteral("2.1")))
      return IdMovPedDesdobrado != 0 ? QStringLiteral("Fat/Desdobrado") : QStringLiteral("Faturado");
    if (venda)
      return agrupado ? QStringLiteral("Fat/Agrupado") : QStringLiteral("Faturado");
    return QStringLiteral("Faturado");
  case u'I': return QStringLiteral("Inativo  ");
  case u'O': return ObjetoManutencao ? QStringLiteral("Aguardando análise") : QStringLiteral("Em orçamento");
  case u'P': return venda ? QStringLiteral("Fat.Parc.Quitado") : QStringLiteral("Parc.Quitado");
  case u'Q': return venda ? QStringLiteral("Fat.Quitado") : QStringLiteral("Quitado");
  case u'R': return QStringLiteral("Não Processado");
  case u'U': return QStringLiteral("Em faturamento");
  case u'Y': return ObjetoManutencao ? QStringLiteral("Não iniciado") : QStringLiteral("A Separar");
  case u'Z': return QStringLiteral("Terminado");
  default: return QStringLiteral("Normal");
  }
}

bool MovimentoTemAtendimento(int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TMOVATEND T                          WHERE T.CODCOLIGADA "
                                  "=:CODCOLIGADA                AND   T.IDMOV       =:IDMOV                      "
                                  "AND   T.CODATENDIMENTO IN                        (SELECT CODATENDIMENTO FROM "
                                  "HATENDIMENTOEXT H       WHERE T.CODCOLIGADAATEND = H.CODCOLIGADA              AND "
                                  "  T.CODATENDIMENTO =   H.CODATENDIMENTO      AND   T.CODLOCAL       = H.CODLOCAL "
                                  "             AND   H.CODSTATUS      =:CODSTATUS)         "),
                   {MovUtilColigada(), IdMov, QStringLiteral("A")});
}

// Looks at the highest attendance number linked to the movement, so an earlier finished one does
// not count once a later one exists. With no attendance MAX yields null, nothing matches, and the
// answer is false.
bool AtendimentoFinalizado(int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM HATENDIMENTOEXT                                          WHERE "
                                  "CODSTATUS =:STATUS                                     AND   CODATENDIMENTO = "
                                  "                                            (SELECT MAX(CODATENDIMENTO) FROM "
                                  "TMOVATEND T                    WHERE T.IDMOV       =:IDMOV                      "
                                  "            AND   T.CODCOLIGADA =:CODCOLIGADA)        "),
                   {QStringLiteral("F"), IdMov, MovUtilColigada()});
}

int RenumeraSequencial(TDataSet* DataSet)
{
  TItensDataSetProps estado;
  TStatusReadOnly obrigatorios;
  SaveDataSetState(estado, DataSet, true, true, false);
  SaveFieldsRequired(DataSet, obrigatorios);
  // Required marks are lifted during the walk so that posting a new number is not refused because
  // some other field of the record is still blank.
  SetFieldsRequired(DataSet, false);
  int i = 1;
  try {
    TField* seq = DataSet->FieldByName(QStringLiteral("NUMEROSEQUENCIAL"));
    // Only records whose number is null or different are edited. Numbers 1, 3 and null become 1, 2
    // and 3, with two records posted and 4 returned; an empty dataset returns 1.
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next(), ++i)
      if (seq->IsNull() || seq->AsInteger() != i) {
        DataSet->Edit();
        seq->SetAsInteger(i);
        DataSet->Post();
      }
  } catch (...) {
    // Marks and dataset state are put back on failure as well, before the error goes on to the
    // caller. Records posted before the failure are not reverted here.
    RestoreFieldsRequired(DataSet, obrigatorios);
    RestoreDataSetState(estado, DataSet, true, false);
    throw;
  }
  RestoreFieldsRequired(DataSet, obrigatorios);
  RestoreDataSetState(estado, DataSet, true, false);
  return i;
}

void ModeloDocumento(const QString& CodTDO, QString& CodModDoc)
{
  CodModDoc =
      ExecSQLValor(QStringLiteral("SELECT CODMODDOC FROM FTDO (NOLOCK) WHERE  CODCOLIGADA = :CODCOLIGADA AND    "
                                  "CODTDO      = :CODTDO "),
                   {MovUtilColigada(), CodTDO}, QString())
          .toString();
}

int NovoIdMovLivre(int CodColigada)
{
  // Every attempt draws a new value from the counter, so a counter that lags moves forward as it
  // is tested. If it stands at 500 while 501 and 502 are taken, those two are discarded and 503 is
  // returned. The limit of 1000 keeps a counter that is far behind from looping without end.
  for (int tentativa = 0; tentativa < 1000; ++tentativa) {
    const int id = MdAutoInc()->NextValueColigada(CodColigada, QStringLiteral("IDMOV"), QStringLiteral("T"));
    if (!ExecSQLValor(QStringLiteral("SELECT 1 FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 UNION ALL SELECT 1 "
                                     "FROM TMOV WHERE CODCOLIGADA = :3 AND IDINTEGRACAO = :4"),
                      {CodColigada, id, CodColigada, id}, 0)
             .toInt())
      return id;
  }
  throw Exception(QStringLiteral("O contador de identificadores de movimentos (IDMOV) da coligada %1 está atrás dos "
                                 "movimentos gravados: nenhum identificador livre foi obtido.")
                      .arg(CodColigada));
}
