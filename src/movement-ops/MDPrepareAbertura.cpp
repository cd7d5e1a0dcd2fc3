/*
 * Opens the detail datasets of a movement without running a full query for those that have no
 * rows. One statement asks, for each condition of the table below, whether rows exist. The
 * answers, handed in by the caller or fetched here, decide whether a dataset is read ahead and
 * opened or merely opened empty.
 */
#include "MDPrepare.h"
#include "QXSBDE.h"
#include "db/ReadAhead.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Whether each detail table of a movement holds rows of it, in the order of the conditions
// below; one pair of markers (company, movement) per condition.
const char* const kAberturaDetalhes[] = {
    "TTRBMOV WHERE CODCOLIGADA = ? AND IDMOV = ? AND NSEQITMMOV = 0",
    "TTRBMOV WHERE CODCOLIGADA = ? AND IDMOV = ? AND NSEQITMMOV <> 0",
    "TMOVCOMPL WHERE CODCOLIGADA = ? AND IDMOV = ?",
    "TITMMOVCOMPL WHERE CODCOLIGADA = ? AND IDMOV = ?",
    "TMOVRATCCU WHERE CODCOLIGADA = ? AND IDMOV = ?",
    "TMOVRATDEP WHERE CODCOLIGADA = ? AND IDMOV = ?",
    "TITMMOVRATCCU WHERE CODCOLIGADA = ? AND IDMOV = ?",
    "TITMMOVRATDEP WHERE CODCOLIGADA = ? AND IDMOV = ?",
    "TPAGTO P INNER JOIN TMOVPAGTO M ON P.CODCOLIGADA = M.CODCOLIGADA AND P.IDSEQPAGTO = M.IDSEQPAGTO WHERE "
    "M.CODCOLIGADA = ? AND M.IDMOV = ?",
    "ZMOVRESUMOTRBIT WHERE CODCOLIGADA = ? AND IDMOV = ?",
};

// Built on first use and kept. Each condition becomes one column of 0 or 1, so column n of the
// single result row answers for condition n.
const QString& AberturaSql()
{
  static const QString sql = [] {
    QStringList partes;
    for (const QString& c : TfdmPrepare::CondicoesDetalhes())
      partes << QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1) THEN 1 ELSE 0 END").arg(c);
    return QStringLiteral("SELECT ") + partes.join(QStringLiteral(", "));
  }();
  return sql;
}

}  // namespace

const QStringList& TfdmPrepare::CondicoesDetalhes()
{
  static const QStringList c = [] {
    QStringList l;
    for (const char* d : kAberturaDetalhes)
      l << QLatin1String(d);
    return l;
  }();
  return c;
}

// With Cabecalho false the header dataset qMov is left as it is, neither closed nor reopened.
void TfdmPrepare::AbreMovimentoCalculoSoComLinhas(int IdMov, bool Cabecalho, const QVariantList& TemLinhas)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const int coligada = CurrentCodColigada();
  // Position alone ties a dataset to its condition: qTrbMov at 0 goes with NSEQITMMOV = 0,
  // qTrbItmMov at 1 with NSEQITMMOV <> 0. The assertion checks the count, not the order.
  const TQXSQuery* const detalhes[] = {qTrbMov,    qTrbItmMov,    qMovCompl,     qItmMovCompl, qMovRatCCu,
                                       qMovRatDep, qItmMovRatCCu, qItmMovRatDep, qPagamento,   qMovResumoTrbIt};
  static_assert(std::size(detalhes) == std::size(kAberturaDetalhes));
  QVariantList temLinhas = TemLinhas;
  // A list of any other length, an empty one included, is dropped and the database is asked.
  if (temLinhas.size() != qsizetype(std::size(kAberturaDetalhes))) {
    QList<TSqlValue> valores;
    for (qsizetype i = 0; i < qsizetype(std::size(kAberturaDetalhes)); ++i)
      valores << TSqlValue{coligada, ftInteger} << TSqlValue{IdMov, ftInteger};
    QList<QVariantList> linhas;
    db->OpenCursor(AberturaSql(), valores)->Fetch(1, linhas);
    temLinhas = linhas.value(0);
  }
  QList<QPair<TQXSQuery*, bool>> abertos;
  for (TQXSQuery* q : DataSetsMovimento()) {
    if (q == qMov && !Cabecalho)
      continue;
    // Closed before the next test, so the four datasets skipped there end up closed.
    q->Close();
    if (q == qItmMovGrd || q == qHstMov || q == qItmNumSeriePrd || q == qItmLotePrd)
      continue;
    q->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
    q->Params()->ParamByName(QStringLiteral("IDMOV"))->SetAsInteger(IdMov);
    const auto d = std::find(std::begin(detalhes), std::end(detalhes), q);
    const qsizetype n = d - std::begin(detalhes);
    // Opened empty only on a definite 0; a dataset without a condition, or one with no answer, is
    // opened in full.
    abertos.append({q, d != std::end(detalhes) && temLinhas.size() > n && temLinhas.at(n).toInt() == 0});
  }
  // those that hold rows are read together, then opened in the same order
  QList<TQuery*> lidos;
  for (const auto& [q, vazio] : abertos)
    if (!vazio)
      lidos << q;
  // unless they went ahead with the header already
  if (!std::exchange(FDetalhesAdiante, false) || lidos != FDetalhesLidos)
    ReadAhead(lidos);
  // Kept so that a later call can tell whether rows read in advance match the datasets it needs.
  FDetalhesLidos = lidos;
  for (const auto& [q, vazio] : abertos)
    if (vazio)
      q->OpenEmpty();
    else
      q->Open();
}
