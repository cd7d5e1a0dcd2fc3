/*
 * Reads natures and branches from the database into cache items and hands out the two lists that
 * hold them. A nature is filled by two queries: one copies its own columns, the other adds its
 * tribute rates under the IDNAT that the first has just stored. The two item getters go through
 * GetItemInt, while LocalizaNaturezaCache only scans what the list already holds. Each list lives
 * in a static slot inside its accessor, so all callers share it.
 */
#include "TBCacheNatureza.h"
#include "MDDadosApp.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// The column name is read as Latin-1, which suits the plain ASCII names passed below.
QString CacheNatTexto(TDataSet& Q, const char* Coluna)
{
  return Q.FieldByName(QString::fromLatin1(Coluna))->AsString();
}
int CacheNatInteiro(TDataSet& Q, const char* Coluna) { return Q.FieldByName(QString::fromLatin1(Coluna))->AsInteger(); }
Currency CacheNatValor(TDataSet& Q, const char* Coluna)
{
  return Q.FieldByName(QString::fromLatin1(Coluna))->AsCurrency();
}

}  // namespace

// Tributos is null until this runs, and CarregaTributos, GetTributo and GetAliquotaTributo use it
// untested, so this must come first.
void TCacheNaturezaItem::Inicializa() { Tributos = std::make_unique<TItensList>(); }

void TCacheNaturezaItem::Carrega()
{
  // The order matters: CarregaTributos filters by IDNAT, which stays 0 until CarregaNatureza has
  // copied it from the row.
  CarregaNatureza();
  CarregaTributos();
}

void TCacheNaturezaItem::CarregaNatureza()
{
  // The outer join keeps a nature that has no DHISTNATUREZA row. IDNAT and CODCOLIGADA exist in
  // both tables and need the table prefix. The values follow the order of the markers, company
  // first.
  AbreConsulta(
      QStringLiteral(
          "SELECT CODNAT, NOME, FATORICMS, FATORSUBST, ALIQICMS, ALIQSUBST,  IDPRD, ORIGEMDESTINO, NATREVERSA, "
          "BASEICMSCOMIPI, TIPOMOVIMENTO,  TIPOFECHAMENTO, TIPOIPI, TIPONATICMS, CONTROLAFECHAMENTO, FECHAMENTOST,  "
          "FISCAL,USAALIQUOTADAPI, LANCAIPIEMOUTROSOUISENTOS , INTEGRACAO ,  CODEVENTOQXTABRO , "
          "ICMSSEMDESCONTO,COLOCARREDUCAOEM, DNATUREZA.IDNAT , CODFILIAL, DISPLEGAL, PRAZORETORNO , ICMSDOBRO , "
          "ICMSMETADE, IPISEMDESCONTO,  ICMSDENTRO,LANCAREDPRODISENTOOUOUTROS,ICMSINDEXADO,ID_EXERCICIO, "
          "AFETABASEIPI,REDNAFETACAMPOS , CODLOTERATIUM, TIPOICMSNCONTABIL,  ICMSSTANTECIPADO, "
          "FATORREDST,AFETABASEICMS,ALIQUOTAFIXADIFERENCIAL,  SOMAICMSDENTROVLRCONT  FROM DNATUREZA (NOLOCK) "
          " LEFT OUTER JOIN DHISTNATUREZA (NOLOCK)  ON   (DNATUREZA.CODCOLIGADA = DHISTNATUREZA.CODCOLIGADA AND   "
          "DNATUREZA.IDNAT       = DHISTNATUREZA.IDNAT) WHERE DNATUREZA.CODCOLIGADA = :CODCOLIGADA  AND   "
          "DNATUREZA.IDNAT       = :IDNAT"),
      {CodColigada(), GetCodigoInt()});
  // Fields are fetched by name, so the order of the SELECT is free, but a column read below must
  // also be in its list.
  TDataSet& q = *Consulta();
  CodNat = CacheNatTexto(q, "CODNAT");
  IdPrd = CacheNatInteiro(q, "IDPRD");
  OrigemDestino = CacheNatTexto(q, "ORIGEMDESTINO");
  NatReversa = CacheNatInteiro(q, "NATREVERSA");
  BaseICMSComIPI = CacheNatTexto(q, "BASEICMSCOMIPI");
  TipoMovimento = CacheNatTexto(q, "TIPOMOVIMENTO");
  TipoFechamento = CacheNatTexto(q, "TIPOFECHAMENTO");
  TipoIPI = CacheNatTexto(q, "TIPOIPI");
  TipoNatICMS = CacheNatTexto(q, "TIPONATICMS");
  ControlaFechamento = CacheNatInteiro(q, "CONTROLAFECHAMENTO");
  FechamentoST = CacheNatInteiro(q, "FECHAMENTOST");
  Fiscal = CacheNatInteiro(q, "FISCAL");
  AliqSubst = CacheNatValor(q, "ALIQSUBST");
  FatorICMS = CacheNatValor(q, "FATORICMS");
  FatorSubst = CacheNatValor(q, "FATORSUBST");
  AliqICMS = CacheNatValor(q, "ALIQICMS");
  LancaIPIEMOutrosOuIsentos = CacheNatTexto(q, "LANCAIPIEMOUTROSOUISENTOS");
  INTEGRACAO = CacheNatTexto(q, "INTEGRACAO");
  Nome = CacheNatTexto(q, "NOME");
  // This and ID_EXERCICIO are part of what LocalizaNaturezaCache compares, along with CodNat and
  // the company.
  CODFILIAL = CacheNatInteiro(q, "CODFILIAL");
  ID_EXERCICIO = CacheNatInteiro(q, "ID_EXERCICIO");
  CODEVENTOQXTABRO = CacheNatInteiro(q, "CODEVENTOQXTABRO");
  IDNAT = CacheNatInteiro(q, "IDNAT");
  COLOCARREDUCAOEM = CacheNatTexto(q, "COLOCARREDUCAOEM");
  DISPLEGAL = CacheNatTexto(q, "DISPLEGAL");
  USAALIQUOTADAPI = CacheNatInteiro(q, "USAALIQUOTADAPI");
  ICMSSEMDESCONTO = CacheNatInteiro(q, "ICMSSEMDESCONTO");
  PRAZORETORNO = CacheNatInteiro(q, "PRAZORETORNO");
  IPISEMDESCONTO = CacheNatInteiro(q, "IPISEMDESCONTO");
  ICMSINDEXADO = CacheNatInteiro(q, "ICMSINDEXADO");
  ICMSDOBRO = CacheNatInteiro(q, "ICMSDOBRO");
  ICMSMETADE = CacheNatInteiro(q, "ICMSMETADE");
  LANCAREDPRODISENTOOUOUTROS = CacheNatInteiro(q, "LANCAREDPRODISENTOOUOUTROS");
  ICMSDENTRO = CacheNatInteiro(q, "ICMSDENTRO");
  AFETABASEIPI = CacheNatInteiro(q, "AFETABASEIPI");
  REDNAFETACAMPOS = CacheNatInteiro(q, "REDNAFETACAMPOS");
  CODLOTERATIUM = CacheNatInteiro(q, "CODLOTERATIUM");
  TIPOICMSNCONTABIL = CacheNatInteiro(q, "TIPOICMSNCONTABIL");
  ICMSSTANTECIPADO = CacheNatInteiro(q, "ICMSSTANTECIPADO");
  FATORREDST = CacheNatValor(q, "FATORREDST");
  AFETABASEICMS = CacheNatInteiro(q, "AFETABASEICMS");
  ALIQUOTAFIXADIFERENCIAL = CacheNatInteiro(q, "ALIQUOTAFIXADIFERENCIAL");
  SOMAICMSDENTROVLRCONT = CacheNatInteiro(q, "SOMAICMSDENTROVLRCONT");
}

void TCacheNaturezaItem::CarregaTributos()
{
  // A data set of its own, apart from the item's Consulta, and released when the method ends.
  const std::unique_ptr<TDataSet> q =
      AbreSQL(QStringLiteral("SELECT CODTRB, ALIQTRB FROM DTRBNATUREZA (NOLOCK) WHERE CODCOLIGADA=:1 AND IDNAT=:2"),
              {CodColigada(), IDNAT});
  for (q->First(); !q->Eof(); q->Next()) {
    auto t = std::make_unique<TTrbNatureza>();
    t->CODTRB = CacheNatTexto(*q, "CODTRB");
    t->ALIQTRB = CacheNatValor(*q, "ALIQTRB");
    // The code is copied first because the evaluation order of arguments is unspecified:
    // t.release() could run before t->CODTRB was read and leave t null.
    const QString codigo = t->CODTRB;
    Tributos->AddObject(codigo, t.release());
  }
}

TTrbNatureza* TCacheNaturezaItem::GetTributo(int Index) const
{
  // The cast is unchecked; it relies on CarregaTributos adding nothing but TTrbNatureza objects.
  return static_cast<TTrbNatureza*>(Tributos->Objects(Index));
}

Currency TCacheNaturezaItem::GetAliquotaTributo(const QString& CodTrb) const
{
  // With "A" at 2 and "B" at 5, asking for "B" gives 5 and "b" gives 0. A result of 0 may also be
  // the rate of a listed tribute.
  for (int i = 0; i < Tributos->Count(); ++i)
    if (GetTributo(i)->CODTRB == CodTrb)
      return GetTributo(i)->ALIQTRB;
  return Currency();
}

void TCacheFilialItem::Carrega()
{
  AbreConsulta(QStringLiteral("Select ESTADO, NOME, NOMEFANTASIA, CGC, INSCRICAOESTADUAL  From GFILIAL (NOLOCK)  Where "
                              "CodColigada = :CodColigada and  CODFILIAL = :CODFILIAL"),
               {CodColigada(), GetCodigoInt()});
  TDataSet& q = *Consulta();
  ESTADO = CacheNatTexto(q, "ESTADO");
  NOMEFANTASIA = CacheNatTexto(q, "NOMEFANTASIA");
  NOME = CacheNatTexto(q, "NOME");
  CGC = CacheNatTexto(q, "CGC");
  INSCRICAOESTADUAL = CacheNatTexto(q, "INSCRICAOESTADUAL");
}

TCacheNatureza* CacheNatureza()
{
  static std::unique_ptr<TCacheNatureza> slot;
  // The item class named here is what the static_cast in GetCacheNaturezaItem depends on; the two
  // must change together.
  return ObtemCacheGlobal(slot, CacheItemClass<TCacheNaturezaItem>());
}

TCacheNaturezaItem* GetCacheNaturezaItem(TCacheNatureza* Cache, int IdNat)
{
  return static_cast<TCacheNaturezaItem*>(Cache->GetItemInt(IdNat));
}

TCacheNaturezaItem* LocalizaNaturezaCache(TCacheNatureza* Cache, const QString& CodNat, int CodFilial, int IdExercicio)
{
  const int coligada = MdDadosApp()->GetCodColigada();
  for (int i = 0; i < Cache->Count(); ++i) {
    // An entry without an object, or with one of another type, gives null here and is skipped.
    auto* n = dynamic_cast<TCacheNaturezaItem*>(Cache->Objects(i));
    // All four must match, with no fallback from a branch to the global nature: a nature stored
    // with CODFILIAL 0 is not found when asked for with branch 2.
    if (n && n->CodColigada() == coligada && n->CodNat == CodNat && n->CODFILIAL == CodFilial &&
        n->ID_EXERCICIO == IdExercicio)
      return n;
  }
  // Means that the nature is not loaded, not that the database lacks it.
  return nullptr;
}

TCacheFilial* CacheFilial()
{
  static std::unique_ptr<TCacheFilial> slot;
  return ObtemCacheGlobal(slot, CacheItemClass<TCacheFilialItem>());
}

TCacheFilialItem* GetCacheFilialItem(TCacheFilial* Cache, int CodFilial)
{
  return static_cast<TCacheFilialItem*>(Cache->GetItemInt(CodFilial));
}
