/*
 * Looks for records that still use a nature and stops with an exception at the first kind that has
 * some. Pesquisa stores the company and the nature, then runs the three searches in turn. Each
 * search checks that its tables exist, builds a count query and derives the listing query from the
 * same text. VerificaReferencias runs the count and, only when it is positive, the listing that
 * goes into the message. The searches take their keys from the stored fields, so calling one
 * directly without an earlier Pesquisa searches with zeros.
 */
#include "TBPesquisaNatureza.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"

namespace {

// Tables of other registries: a database without them has nothing that refers.
bool PesquisaTabelas(std::initializer_list<const char*> Tabelas)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  for (const char* t : Tabelas)
    if (!ExisteTabela(db, QString::fromLatin1(t)))
      return false;
  return true;
}

}  // namespace

// A normal return means that none of the searches found a reference; an exception in one search
// keeps the later ones from running.
void TPesquisaNatureza::Pesquisa(int CodColigada, int IdNat)
{
  FCodColigada = CodColigada;
  FIdNat = IdNat;
  PesquisaMovimentos();
  PesquisaContratos();
  PesquisaTributacaoECF();
}

void TPesquisaNatureza::PesquisaMovimentos()
{
  if (!PesquisaTabelas({"TITMTMV", "TMOV", "TITMMOV"}))
    return;
  // The nature is passed once for each column compared (M.IDNAT, M.IDNAT2 and I.IDNAT), so the
  // value list must keep the order of :1 to :4.
  const QString contagem = QStringLiteral(
      "SELECT COUNT(*) FROM TITMTMV T (NOLOCK), TMOV M (NOLOCK),  TITMMOV I (NOLOCK) WHERE T.CODCOLIGADA = :1 AND  "
      "T.GERAESCRITURACAO = 1 AND M.CODCOLIGADA = T.CODCOLIGADA  AND M.CODTMV = T.CODTMV AND M.CODCOLIGADA = "
      "I.CODCOLIGADA  AND M.IDMOV = I.IDMOV AND M.CODLAFE IS NULL AND M.CODLAF IS NULL  AND (M.IDNAT = :2 OR "
      "M.IDNAT2 = :3 OR I.IDNAT = :4)");
  // Only the selected column differs between the two queries, so one value list fits both. The
  // replacement depends on the exact text COUNT(*) and works on a copy, because replace changes
  // the string in place.
  VerificaReferencias(contagem, QString(contagem).replace(QStringLiteral("COUNT(*)"), QStringLiteral("M.NUMEROMOV")),
                      QStringLiteral("Movimento(s)"), {FCodColigada, FIdNat, FIdNat, FIdNat});
}

void TPesquisaNatureza::PesquisaContratos()
{
  if (!PesquisaTabelas({"TCNT", "TSTACNT", "TITMCNT", "TITMCNTADITIVO"}))
    return;
  // Both variants must keep the same order of :1 to :6, since one value list serves them. The
  // outer join to TITMCNTADITIVO keeps contract items without a row there, and the test A.DATA IS
  // NULL lets them through.
  QString contagem;
  if (IsOracleDatabase())
    contagem = QStringLiteral(
        "SELECT COUNT(*) FROM TCNT C, TSTACNT S, TITMCNT I, TITMCNTADITIVO A WHERE C.CODCOLIGADA = :1 AND "
        "S.CODCOLIGADA = C.CODCOLIGADA AND S.CODSTACNT = C.CODSTACNT AND S.ECANCELAMENTO <> 1 AND I.CODCOLIGADA = "
        "C.CODCOLIGADA AND I.IDCNT = C.IDCNT AND I.CODCOLIGADA = A.CODCOLIGADA(+) AND I.IDCNT = A.IDCNT(+) AND "
        "I.NSEQITMCNT = A.NSEQITMCNT(+) AND (I.DATAFIM IS NULL OR I.DATAFIM >= :2) AND (A.DATA IS NULL OR A.DATA >= "
        ":3) AND (C.IDNAT = :4 OR I.IDNAT = :5 OR I.IDNATMOV = :6)");
  else
    contagem = QStringLiteral(
        "SELECT COUNT(*) FROM TCNT C (NOLOCK) JOIN TSTACNT S (NOLOCK) ON S.CODCOLIGADA = C.CODCOLIGADA AND "
        "S.CODSTACNT = C.CODSTACNT JOIN TITMCNT I (NOLOCK) ON I.CODCOLIGADA = C.CODCOLIGADA AND I.IDCNT = C.IDCNT "
        "LEFT JOIN TITMCNTADITIVO A (NOLOCK) ON I.CODCOLIGADA = A.CODCOLIGADA AND I.IDCNT = A.IDCNT AND "
        "I.NSEQITMCNT = A.NSEQITMCNT WHERE C.CODCOLIGADA = :1 AND S.ECANCELAMENTO <> 1 AND (I.DATAFIM IS NULL OR "
        "I.DATAFIM >= :2) AND (A.DATA IS NULL OR A.DATA >= :3) AND (C.IDNAT = :4 OR I.IDNAT = :5 OR I.IDNATMOV = "
        ":6)");
  // The time is set to midnight so that an item whose DATAFIM is the base date itself still counts
  // as running, while one that ended the day before does not.
  const QDateTime hoje(QXSApplication()->GetDataBase(), QTime(0, 0));
  VerificaReferencias(contagem,
                      QString(contagem).replace(QStringLiteral("COUNT(*)"), QStringLiteral("C.CODIGOCONTRATO")),
                      QStringLiteral("Contrato(s)"), {FCodColigada, hoje, hoje, FIdNat, FIdNat, FIdNat});
}

void TPesquisaNatureza::PesquisaTributacaoECF()
{
  if (!PesquisaTabelas({"TTRIBUTACAOECF", "TTRIBUTACAOECFNAT"}))
    return;
  const QString contagem = QStringLiteral(
      "SELECT COUNT(*) FROM TTRIBUTACAOECF T (NOLOCK), TTRIBUTACAOECFNAT N (NOLOCK) WHERE T.CODCOLIGADA = :1 AND "
      "T.CODCOLIGADA = N.CODCOLIGADA AND T.TRIBUTACAOECF = N.TRIBUTACAOECF AND (T.IDNAT = :2 OR N.IDNAT = :3)");
  VerificaReferencias(contagem,
                      QString(contagem).replace(QStringLiteral("COUNT(*)"), QStringLiteral("T.TRIBUTACAOECF")),
                      QStringLiteral("Tributo(s) ECF"), {FCodColigada, FIdNat, FIdNat});
}

void TPesquisaNatureza::VerificaReferencias(const QString& SQLContagem, const QString& SQLLista, const QString& Tipo,
                                            const QVariantList& Valores)
{
  if (ExecSQLValor(SQLContagem, Valores, 0).toInt() <= 0)
    return;
  const QString lista = ListaReferencias(SQLLista, Valores);
  // The two-argument arg fills both places in one pass, so a "%1" inside a listed code stays as it
  // is.
  throw Exception(QStringLiteral("%1 possui(em) referência(s) à esta natureza: \r%2").arg(Tipo, lista));
}

QString TPesquisaNatureza::ListaReferencias(const QString& SQLLista, const QVariantList& Valores)
{
  // Clearing first keeps an earlier search out of the list. The field keeps the entries after the
  // exception, so Referencias() can still return them. The code must be the first column of the
  // listing query.
  FReferencias.clear();
  ForEachSQLRecord(SQLLista, Valores, [this](TDataSet* D) { FReferencias << D->Fields(0)->AsString(); });
  return JuntaReferencias(FReferencias);
}

QString TPesquisaNatureza::JuntaReferencias(const QStringList& Lista)
{
  QString texto;
  bool inicioLinha = true;
  for (int i = 0; i < Lista.size(); ++i) {
    if (!inicioLinha)
      texto += QStringLiteral(", ");
    texto += Lista.at(i);
    // True after entries 10, 20 and so on. With 11 entries, the tenth is followed by ",\r" and the
    // eleventh starts the new line without a ", " before it.
    inicioLinha = (i + 1) % 10 == 0;
    if (inicioLinha)
      texto += QStringLiteral(",\r");
  }
  return texto;
}
