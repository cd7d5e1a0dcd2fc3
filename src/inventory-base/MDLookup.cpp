/*
 * Fetches registry values by key and builds SQL conditions for lookups of masked codes.
 * TLookupCache keeps the rows it has fetched in a client dataset and goes to the database only for
 * a key it does not hold. The free functions keep nothing: nearly all go through BuscaValor, which
 * runs one query per call, and the text forms then put the caller's default in place of Null
 * through TextoLk. The session's company is read anew at each use. The filter functions at the end
 * only compose text and run no query.
 */
#include "MDLookup.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "db/SqlSupport.h"
#include "db/TField.h"

// ---- TLookupCache ----

TLookupCache::TLookupCache(const QString& Tabela, const QStringList& CamposChave, const QStringList& CamposSelecionados,
                           const QString& Condicao)
    : FTabela(Tabela), FCondicao(Condicao), FCamposChave(CamposChave), FCamposSelecionados(CamposSelecionados),
      FCache(std::make_unique<TQXSClientDataSet>())
{
  // With the table TPRD, the keys CodColigada and IdPrd and no selected fields, the key part
  // becomes "CodColigada= :CodColigada AND IdPrd= :IdPrd" after " Select *  ". The parameters
  // stand in key order, which is the order Busca must receive its values in. When fields are
  // selected, the key fields have to be among them, since the cache is searched by them.
  const QString colunas = CamposSelecionados.isEmpty() ? QString() : CamposSelecionados.join(u',');
  QStringList chaves;
  for (const QString& k : CamposChave)
    chaves << k + QStringLiteral("= :") + k;
  FSQLBusca = (colunas.isEmpty() ? QStringLiteral(" Select *  ") : QStringLiteral(" Select ") + colunas) +
              QStringLiteral(" FROM ") + Tabela + QStringLiteral(" (nolock) ") + QStringLiteral(" WHERE ( ") +
              chaves.join(QStringLiteral(" AND ")) + QStringLiteral(" ) ");
  // The brackets around the extra condition, like those around the keys, keep an OR inside it from
  // widening the key test.
  if (!Condicao.isEmpty())
    FSQLBusca += QStringLiteral(" AND (") + Condicao + QStringLiteral(") ");

  // The condition 0 = 1 brings no rows, only the column layout. It is copied to the cache before
  // the dataset is created, so that the cache has the same names, types and sizes as the rows it
  // will receive.
  const std::unique_ptr<TQXSQuery> estrutura =
      OpenSQLQuery((colunas.isEmpty() ? QStringLiteral("Select * ") : QStringLiteral("Select ") + colunas) +
                       QStringLiteral(" From ") + Tabela + QStringLiteral("(NoLock)") + QStringLiteral(" Where 0 = 1 "),
                   {});
  for (int i = 0; i < estrutura->FieldCount(); ++i) {
    const TField* f = estrutura->Fields(i);
    // Only true data columns are defined; fields of other kinds are not kept in the cache.
    if (f->FieldKind == fkData)
      FCache->FieldDefs()->Add(f->FieldName, f->DataType, f->Size);
  }
  FCache->CreateDataSet();
}

// Defined here and not in the header, because the header only declares TQXSClientDataSet and the
// unique_ptr needs the complete class to delete it.
TLookupCache::~TLookupCache()
{
  if (FCache)
    FCache->Close();
}

// Compares the keys of the row the cache stands on as text, which spares Busca a search when the
// same key is asked for several times in a row. The comparison is exact; a difference in case only
// means that Busca goes on to its search.
bool TLookupCache::RegistroAtual(const QVariantList& Valores) const
{
  if (FCache->IsEmpty())
    return false;
  for (int i = 0; i < FCamposChave.size(); ++i)
    if (FCache->FieldByName(FCamposChave.at(i))->AsString() != Valores.value(i).toString())
      return false;
  return true;
}

// Tries the cheapest source first: the current row, then the kept rows, then the database. A row
// once kept is not read again, so later changes in the table stay unseen for the life of the
// cache. A key without a row is not remembered and costs a query each time it is asked for.
bool TLookupCache::Busca(const QVariantList& Valores)
{
  if (Valores.size() < FCamposChave.size())
    return false;
  // The test is on the text: a null or "" ends the search, while the number 0 becomes "0" and is
  // looked up.
  for (const QVariant& v : Valores)
    if (v.toString().isEmpty())
      return false;
  FValoresChave = Valores;
  if (RegistroAtual(Valores))
    return true;
  // Locate takes a plain value for one key and a list for several, matching the names joined with
  // ";": for "CodColigada;IdPrd" the value is a list such as {1, 25}.
  const QVariant chave = Valores.size() == 1 ? Valores.first() : QVariant(Valores);
  if (FCache->Locate(FCamposChave.join(u';'), chave))
    return true;

  // The values go in key order, the order in which the constructor wrote the parameters.
  const std::unique_ptr<TQXSQuery> q = OpenSQLQuery(FSQLBusca, Valores);
  if (q->IsEmpty())
    return false;
  // Only the first row of the result is kept. Append and Post leave the cache standing on it,
  // which Campo relies on to read the right row.
  FCache->Append();
  for (int i = 0; i < q->FieldCount(); ++i) {
    const TField* f = q->Fields(i);
    // Columns are matched by name, and one that has no counterpart in the cache is skipped.
    if (TField* destino = FCache->FindField(f->FieldName))
      destino->SetValue(f->Value());
  }
  FCache->Post();
  return true;
}

// The returned field belongs to the cache and follows its current row: the next Busca for another
// key changes what it reads. Take the value out before asking again, and do not keep the pointer
// longer than the cache.
TField* TLookupCache::Campo(const QVariantList& Valores, const QString& Nome)
{
  return Busca(Valores) ? FCache->FieldByName(Nome) : nullptr;
}

// ---- Common helpers ----

QString MontaSelect(const QStringList& Campos) { return QStringLiteral("Select ") + Campos.join(u','); }
QString MontaSelect(const QString& Campos) { return QStringLiteral("Select ") + Campos; }

// The result has one entry per requested field, in the order asked, even when no row was found;
// callers may index it without checking its size. Each name serves to read a column of the result,
// so it must be the column's name there.
QVariantList BuscaValor(const QString& SQL, const QStringList& Campos, const QVariantList& Valores)
{
  const std::unique_ptr<TQXSQuery> q = OpenSQLQuery(SQL, Valores);
  QVariantList r;
  for (const QString& c : Campos)
    r << (q->IsEmpty() ? QVariant() : q->FieldByName(c)->Value());
  return r;
}

QVariant BuscaValor(const QString& SQL, const QString& Campo, const QVariantList& Valores)
{
  // The list form gives exactly one entry for one field, so there is always a first one to take.
  return BuscaValor(SQL, QStringList{Campo}, Valores).first();
}

QVariant ValorPadraoSeNulo(const QVariant& Valor, const QVariant& Padrao) { return Valor.isNull() ? Padrao : Valor; }

// ---- Lookups ----

namespace {

// Asked at every call and not stored, so a change of the session's company takes effect with the
// next lookup.
int ColigadaLk() { return MdDadosApp()->GetCodColigada(); }

// The default covers a missing row as well as a null column, since BuscaValor gives Null for both.
QString TextoLk(const QVariant& Valor, const QString& Padrao) { return ValorPadraoSeNulo(Valor, Padrao).toString(); }

// A number read from a column of any numeric type (money included).
double NumeroLk(const QVariant& Valor)
{
  // A null or a text that is no number gives 0, not an error.
  bool ok = false;
  const double v = QxVariantDouble(Valor, ok);
  return ok ? v : 0;
}

// These endings start with a space so that they can follow MontaSelect directly. The values are
// bound by position, so the lists passed with them must keep the order of the parameters, the
// company first where there is one. Units have no company in their condition.
const QString kDeProduto = QStringLiteral(" From TPRD Where CodColigada = :CodColigada and IdPrd = :IdProduto ");
const QString kDeUnidade = QStringLiteral(" From TUND Where CodUND = :CodUND ");
const QString kDeMovimento = QStringLiteral(" From TMOV  Where CodColigada = :CodColigada and       IdMov = :IdMov ");
const QString kDeParametro = QStringLiteral(" FROM zPAR (NoLock)WHERE CODCOLIGADA = :CODCOLIGADA");
const QString kDeColigada = QStringLiteral(" FROM GCOLIGADA (NoLock)WHERE CODCOLIGADA = :CODCOLIGADA ");

}  // namespace

QVariant BuscaCampoProduto(int IdPrd, const QString& Campo)
{
  // Campo is used twice, as text in the SELECT and as the name read from the result, so it has to
  // be a plain column name. It goes into the SQL unquoted and must come from the program, not from
  // input.
  return BuscaValor(MontaSelect(Campo) + kDeProduto, Campo, {ColigadaLk(), IdPrd});
}

QVariantList BuscaCampoProduto(int IdPrd, const QStringList& Campos)
{
  return BuscaValor(MontaSelect(Campos) + kDeProduto, Campos, {ColigadaLk(), IdPrd});
}

QString CodigoProduto(int IdPrd, const QString& Padrao)
{
  return TextoLk(BuscaCampoProduto(IdPrd, QStringLiteral("CodigoPrd")), Padrao);
}

// Makes up to two lookups. With mode "D" and an empty DESCRICAO, the second one reads
// NOMEFANTASIA. A null DESCRICAO gives the default at once, so with a default such as "?" the
// trade name is not tried; it is tried for null only when the default is empty.
QString DescricaoProduto(int IdPrd, const QString& Padrao)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Without loaded parameters the mode stays empty, no column is chosen and the trade name is read
  // directly.
  const QString modo = p ? p->CampoDescrevePRD() : QString();
  QString campo;
  if (modo == QLatin1String("N"))
    campo = QStringLiteral("NOMEFANTASIA");
  else if (modo == QLatin1String("D"))
    campo = QStringLiteral("DESCRICAO");
  else if (modo == QLatin1String("A"))
    campo = QStringLiteral("DESCRICAOAUX");
  QString texto;
  if (!campo.isEmpty())
    texto = TextoLk(BuscaCampoProduto(IdPrd, campo), Padrao);
  if (texto.isEmpty())
    texto = TextoLk(BuscaCampoProduto(IdPrd, QStringLiteral("NOMEFANTASIA")), Padrao);
  return texto;
}

// Takes the company from the caller, unlike most lookups here, which use the session's.
QVariant BuscaCampoCfo(int CodColigada, const QString& CodCfo, const QString& Campo)
{
  return BuscaValor(QStringLiteral("Select ") + Campo +
                        QStringLiteral(" From FCFO Where CodColigada = :CodColigada and       CodCFO = :CodCFO "),
                    Campo, {CodColigada, CodCfo});
}

QString NomeCfo(int CodColigada, const QString& CodCfo, const QString& Padrao)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Missing parameters count as not "R", so the trade name is read.
  const bool razao = p && p->CampoDescreveCFO() == QLatin1String("R");
  return TextoLk(BuscaCampoCfo(CodColigada, CodCfo, razao ? QStringLiteral("Nome") : QStringLiteral("NomeFantasia")),
                 Padrao);
}

QVariant BuscaCampoVendedor(const QString& CodVen, const QString& Campo)
{
  return BuscaValor(QStringLiteral("Select ") + Campo +
                        QStringLiteral(" From TVEN Where CodColigada = :CodColigada and       CodVen = :CodVen "),
                    Campo, {ColigadaLk(), CodVen});
}

QString NomeVendedor(const QString& CodVen, const QString& Padrao)
{
  return TextoLk(BuscaCampoVendedor(CodVen, QStringLiteral("Nome")), Padrao);
}

QVariant BuscaCampoFilial(int CodFilial, const QString& Campo)
{
  return BuscaValor(QStringLiteral("Select ") + Campo +
                        QStringLiteral(
                            " From GFilial Where CodColigada = :CodColigada and       CodFilial = :CodFilial "),
                    Campo, {ColigadaLk(), CodFilial});
}

QString NomeFantasiaFilial(int CodFilial, const QString& Padrao)
{
  return TextoLk(BuscaCampoFilial(CodFilial, QStringLiteral("NomeFantasia")), Padrao);
}

QVariant BuscaCampoCondPagto(const QString& CodCpg, const QString& Campo)
{
  return BuscaValor(QStringLiteral("Select ") + Campo +
                        QStringLiteral(" From TCPG Where CodColigada = :CodColigada and       CodCPG = :CodCPG "),
                    Campo, {ColigadaLk(), CodCpg});
}

QString NomeCondPagto(const QString& CodCpg, const QString& Padrao)
{
  return TextoLk(BuscaCampoCondPagto(CodCpg, QStringLiteral("Nome")), Padrao);
}

// The unit code alone is the key, so the result does not depend on the session's company.
QVariant BuscaCampoUnidade(const QString& CodUnd, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) + kDeUnidade, Campo, {CodUnd});
}

QVariantList BuscaCampoUnidade(const QString& CodUnd, const QStringList& Campos)
{
  return BuscaValor(MontaSelect(Campos) + kDeUnidade, Campos, {CodUnd});
}

QString DescricaoUnidade(const QString& CodUnd, const QString& Padrao)
{
  return TextoLk(BuscaCampoUnidade(CodUnd, QStringLiteral("Descricao")), Padrao);
}

// The default comes back both for an unknown unit and for one whose CODUNDBASE is null.
QString BuscaUnidadeBase(const QString& CodUnd, const QString& Padrao)
{
  return TextoLk(BuscaValor(QStringLiteral("SELECT CODUNDBASE FROM TUND WHERE CODUND = :CODUND"),
                            QStringLiteral("CODUNDBASE"), {CodUnd}),
                 Padrao);
}

QVariant BuscaCampoFabricante(const QString& CodFab, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) +
                        QStringLiteral(" From TFAB  Where CodColigada = :CodColigada and       CodFab = :CodFab "),
                    Campo, {ColigadaLk(), CodFab});
}

QVariant BuscaCampoDepartamento(int CodFilial, const QString& CodDepartamento, const QString& Campo)
{
  // The department code is looked up within its branch, so company, branch and code are all
  // needed, bound in that order.
  return BuscaValor(MontaSelect(Campo) +
                        QStringLiteral(" From GDEPTO  Where CodColigada = :CodColigada and       "
                                       "CodFilial = :CodFilial and  CodDepartamento = :CodDepartamento "),
                    Campo, {ColigadaLk(), CodFilial, CodDepartamento});
}

QVariant BuscaCampoLocal(int CodFilial, const QString& CodLoc, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) + QStringLiteral(" From TLOC  Where CodColigada = :CodColigada and       "
                                                        "CodFilial = :CodFilial and  CodLoc = :CodLoc "),
                    Campo, {ColigadaLk(), CodFilial, CodLoc});
}

QVariant BuscaCampoTransportadora(const QString& CodTra, const QString& Campo)
{
  return BuscaValor(QStringLiteral("Select ") + Campo +
                        QStringLiteral(" From TTRA Where CodColigada = :CodColigada and       CodTra = :CodTra "),
                    Campo, {ColigadaLk(), CodTra});
}

QString NomeTransportadora(const QString& CodTra, const QString& Padrao)
{
  return TextoLk(BuscaCampoTransportadora(CodTra, QStringLiteral("Nome")), Padrao);
}

QVariant BuscaCampoCotacao(const QString& CodCotacao, const QString& Campo)
{
  return BuscaValor(QStringLiteral("Select ") + Campo +
                        QStringLiteral(
                            " From TCCOTACAO Where CodColigada = :CodColigada and       CodCotacao = :CodCotacao "),
                    Campo, {ColigadaLk(), CodCotacao});
}

QVariant BuscaCampoMovimento(int IdMov, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) + kDeMovimento, Campo, {ColigadaLk(), IdMov});
}

QVariantList BuscaCampoMovimento(int IdMov, const QStringList& Campos)
{
  return BuscaValor(MontaSelect(Campos) + kDeMovimento, Campos, {ColigadaLk(), IdMov});
}

QString DescricaoMotivo(const QString& CodMotivo, const QString& Padrao)
{
  return TextoLk(BuscaValor(QStringLiteral("Select DscMotivo From TMOTIVO Where CodColigada = :CodColigada and "
                                           "CodMotivo = :CodMotivo"),
                            QStringLiteral("DscMotivo"), {ColigadaLk(), CodMotivo}),
                 Padrao);
}

QVariant BuscaCampoParametro(const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) + kDeParametro, Campo, {ColigadaLk()});
}

QVariantList BuscaCampoParametro(const QStringList& Campos)
{
  return BuscaValor(MontaSelect(Campos) + kDeParametro, Campos, {ColigadaLk()});
}

// Joins the type with its item settings, so one call can read a column of either table. A type
// without a row in TITMTMV gives Null even for columns of TTMV. Campo is written without a table
// prefix and must therefore exist in only one of the two.
QVariant BuscaCampoTipoMovimento(const QString& CodTmv, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) +
                        QStringLiteral(" From TTMV T (NoLock), TITMTMV I (NoLock)Where T.CodColigada = :CodColigada "
                                       "and T.CodTmv = :CodTmv and       T.CodTMV = I.CodTMV and T.CodColigada = "
                                       "I.CodColigada "),
                    Campo, {ColigadaLk(), CodTmv});
}

QString NomeTipoMovimento(const QString& CodTmv, const QString& Padrao)
{
  return TextoLk(BuscaCampoTipoMovimento(CodTmv, QStringLiteral("Nome")), Padrao);
}

// The origin state is bound before the destination; swapping them asks for the rate of the
// opposite direction. A pair without a rate falls back to 0, which a caller cannot tell from a
// registered rate of 0.
double AliquotaInterestadual(const QString& EstadoOrigem, const QString& EstadoDestino)
{
  return NumeroLk(
      ExecSQLValor(QStringLiteral("SELECT ALIQUOTA                        FROM DALIQINTERESTADUAL (NOLOCK)       "
                                  "WHERE CODCOLIGADA   = :CodColigada AND       CODETDORIGEM  = :Estado1 AND      "
                                  "      CODETDDESTINO = :Estado2          "),
                   {ColigadaLk(), EstadoOrigem, EstadoDestino}, 0));
}

QVariant BuscaCampoColigada(int CodColigada, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) + kDeColigada, Campo, {CodColigada});
}

QVariantList BuscaCampoColigada(int CodColigada, const QStringList& Campos)
{
  return BuscaValor(MontaSelect(Campos) + kDeColigada, Campos, {CodColigada});
}

// Finds the seller of the logged-in user through the person: TVEN.CODPESSOA leads to
// PPESSOA.CODIGO, whose CODUSUARIO is the user. When several sellers match, the ordering by CODVEN
// makes the first code win, so repeated calls agree.
QVariant BuscaCampoVendedorUsuario(const QString& Campo)
{
  // The alias VEN gives the result column a fixed name to read, as the prefixed "A." name would
  // not serve for that.
  return BuscaValor(MontaSelect(QStringLiteral("A.") + Campo + QStringLiteral(" AS VEN ")) +
                        QStringLiteral(" FROM TVEN A(NoLock), PPESSOA B(NoLock), GUSUARIO C(NoLock) "
                                       " WHERE (A.CODPESSOA = B.CODIGO)       AND   (B.CODUSUARIO = C.CODUSUARIO) "
                                       " AND   (A.CODCOLIGADA = :1)           AND   (C.CODUSUARIO = :2)           "
                                       " ORDER BY A.CODVEN                   "),
                    QStringLiteral("VEN"), {ColigadaLk(), MdDadosApp()->GetCodUsuario()});
}

QString BuscaVendedorUsuario(const QString& Padrao)
{
  return TextoLk(BuscaCampoVendedorUsuario(QStringLiteral("CODVEN")), Padrao);
}

QVariant BuscaCampoParametroNatureza(const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) + QStringLiteral(" FROM DPARAMETROS (NoLock) Where CodColigada = :CodColigada "),
                    Campo, {ColigadaLk()});
}

// A row is identified by branch, location and product together within the company; the list below
// follows the order of the conditions.
QVariant BuscaCampoProdutoLocal(int CodFilial, const QString& CodLoc, int IdPrd, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) + QStringLiteral(" FROM TPRDLOC (nolock)             Where CodColigada = "
                                                        ":CodColigada  and   codfilial = :codfilial      and   codloc "
                                                        "= :codloc            and   idprd = :idprd             "),
                    Campo, {ColigadaLk(), CodFilial, CodLoc, IdPrd});
}

// The default replaces Null only; a stored 0 is returned as 0.
Currency ValorProdutoLocal(int CodFilial, const QString& CodLoc, int IdPrd, Currency Padrao, const QString& Campo)
{
  const QVariant v = BuscaCampoProdutoLocal(CodFilial, CodLoc, IdPrd, Campo);
  if (v.isNull())
    return Padrao;
  // A value already held as Currency is taken as it is, without passing through a double. Other
  // numeric types are converted by NumeroLk, and what is no number becomes 0.
  return QxIsCurrency(v) ? v.value<Currency>() : Currency(NumeroLk(v));
}

// The product comes before the branch here, while BuscaCampoProdutoLocal takes the branch first.
// Both are ints, so the compiler does not notice a swap.
QVariant BuscaCampoCustoFilial(int IdPrd, int CodFilial, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) + QStringLiteral(" FROM TPRDCUSTOFILIAL (nolock)     Where CodColigada = "
                                                        ":CodColigada  and   idprd = :idprd              and   "
                                                        "codfilial = :codfilial     "),
                    Campo, {ColigadaLk(), IdPrd, CodFilial});
}

// No row, a null cost and a stored zero all give 0.
double BuscaCustoMedio(int IdPrd, int CodFilial)
{
  return NumeroLk(ValorPadraoSeNulo(BuscaCampoCustoFilial(IdPrd, CodFilial, QStringLiteral("CUSTOMEDIO")), 0));
}

QVariant BuscaCampoNatureza(int IdNat, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) +
                        QStringLiteral(" From DNATUREZA Where CodColigada = :CodColigada and IdNat = :IdNat "),
                    Campo, {ColigadaLk(), IdNat});
}

QString CodigoNatureza(int IdNat, const QString& Padrao)
{
  return TextoLk(BuscaCampoNatureza(IdNat, QStringLiteral("CodNat")), Padrao);
}

// CodColCfo is matched in its own column, apart from the session's company, so the party may
// belong to a different company than the product.
QVariant BuscaCampoProdutoCfo(int IdPrd, int CodColCfo, const QString& CodCfo, const QString& Campo)
{
  return BuscaValor(MontaSelect(Campo) + QStringLiteral(" From TPRDCFO Where CodColigada = :CodColigada and IdPrd = "
                                                        ":IdPrd and CodColCfo = :CodColCfo and CodCfo = :CodCfo "),
                    Campo, {ColigadaLk(), IdPrd, CodColCfo, CodCfo});
}

// An unknown cost centre gives the same False as one whose PERMITELANC is not 'T'.
bool CentroCustoPermiteLancamento(const QString& CodCCusto)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA=:1 AND CODCCUSTO = :2 AND "
                                  "PERMITELANC='T' "),
                   {ColigadaLk(), CodCCusto});
}

// The code is bound before the company, the reverse of most lookups here, because the statement
// names them in that order.
QVariant BuscaCampoCentroCusto(int CodColigada, const QString& CodCCusto, const QString& Campo)
{
  return ExecSQLValor(QStringLiteral("SELECT ") + Campo +
                          QStringLiteral(" FROM GCCUSTO WHERE CODCCUSTO=:CODCCUSTO AND CODCOLIGADA=:CODCOLIGADA"),
                      {CodCCusto, CodColigada}, QString());
}

QString CodigoFabricanteProduto(int IdPrd)
{
  return ExecSQLValor(QStringLiteral(
                          "Select CODFAB From TPRD (NOLOCK) Where CodColigada = :CodColigada and IdPrd = :IdProduto"),
                      {ColigadaLk(), IdPrd}, QString())
      .toString();
}

// ---- Filters of masked codes ----

namespace {

// An empty mask counts as empty because the loop finds nothing to refuse. "QQq" does too, but
// "Q.QQ" does not, since the point is not a Q.
bool MascaraVazia(const QString& Mascara)
{
  for (const QChar c : Mascara)
    if (c.toUpper() != u'Q')
      return false;
  return true;
}

// One "_" per mask character, separators included: "99.99" gives "_____", which matches any code
// of exactly five characters. The pattern fixes the length only, not the digits or the place of
// the point.
QString PadraoLike(const QString& Mascara) { return QString(Mascara.size(), u'_'); }

// Cuts by length alone, without regard to the SQL, so a condition must fit in 255 characters to
// come through whole. Keep this in mind when adding a term.
QString Limita255(const QString& Texto) { return Texto.left(255); }

}  // namespace

// For company 1, mask "99.99" and field CODVEN the result is "(CODCOLIGADA = 1) AND (CODVEN LIKE
// '_____')". The mask's own characters do not reach the SQL, but Campo is inserted as it stands.
QString FiltroMascara(const QString& Mascara, const QString& Campo)
{
  QString f = QStringLiteral("(CODCOLIGADA = %1)").arg(ColigadaLk());
  if (!MascaraVazia(Mascara))
    f += QStringLiteral(" AND (") + Campo + QStringLiteral(" LIKE '") + PadraoLike(Mascara) + QStringLiteral("')");
  return Limita255(f);
}

// Rows with PERMITELANC = 1 pass whatever the length of their code; the others must fit the mask.
// The outer brackets hold the OR together, so it cannot let in rows of other companies. An empty
// mask drops the whole term, PERMITELANC included.
QString FiltroMascaraPermiteLanc(const QString& Mascara, const QString& Campo)
{
  QString f = QStringLiteral("(CODCOLIGADA = %1)").arg(ColigadaLk());
  if (!MascaraVazia(Mascara))
    f += QStringLiteral(" AND (") + QStringLiteral("(") + Campo + QStringLiteral(" LIKE '") + PadraoLike(Mascara) +
         QStringLiteral("'") + QStringLiteral(" OR (PERMITELANC = 1)))");
  return Limita255(f);
}

QString FiltroMascaraFilial(const QString& Mascara, const QString& Campo, int CodFilial)
{
  // The length is limited again because the branch is added to a text that FiltroMascara had
  // already limited.
  return Limita255(FiltroMascara(Mascara, Campo) + QStringLiteral(" AND ") +
                   QStringLiteral("(CODFILIAL = %1)").arg(CodFilial));
}

// Party kinds are tested in a fixed order: an "F" in either place wins over a "C", so "C" with "F"
// excludes VENDECOMPRA 0 and not 1. Classe counts only when both kinds are "E"; "E" with an empty
// second kind adds no such condition.
QString FiltroVendedor(const QString& Mascara, const QString& TipoA, const QString& TipoB, int CodFilial,
                       const QString& Classe)
{
  QString f = FiltroMascara(Mascara, QStringLiteral("CODVEN"));
  if (CodFilial != 0)
    f += QStringLiteral(" AND (CODFILIAL = %1)").arg(CodFilial);
  // The conditions exclude one value instead of naming the wanted one, so sellers with any other
  // value stay in. A null VENDECOMPRA drops out, as "<>" is not true for null in SQL.
  const QString vendeCompra = QStringLiteral(" AND ( VENDECOMPRA <> %1 ) ");
  const auto eh = [&](const char* K) { return TipoA == QLatin1String(K) || TipoB == QLatin1String(K); };
  if (eh("F"))
    f += vendeCompra.arg(0);
  else if (eh("C"))
    f += vendeCompra.arg(1);
  else if (TipoA == QLatin1String("E") && TipoB == QLatin1String("E"))
    f += vendeCompra.arg(Classe == QLatin1String("1") ? 0 : 1);
  return Limita255(f);
}
