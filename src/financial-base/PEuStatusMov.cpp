/*
 * Keeps the counters of generated and open entries on TMOV rows, and the status letter derived
 * from them. The public functions reduce each event to a movement and a change of the counters;
 * StatusMovAtualiza applies it to the generating movement and then copies the resulting status to
 * the movements that share its entries. Settlements and reversals arrive as an entry dataset, from
 * which StatusMovBaixaOuEstorno finds the movement directly or through the invoice.
 */
#include "PEuStatusMov.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <set>
#include <utility>

namespace {

const QString& StatusMovErro()
{
  static const QString texto = QStringLiteral("Erro na atualização do status do movimento no faturamento: %1");
  return texto;
}

// The status the counters of the current row give.
QString StatusMovCalcula(TDataSet* Mov)
{
  // Movement types starting with 2.1 or 1.1 keep the status they already have; their counters do
  // not decide it.
  const QString codTmv = Mov->FieldByName(QStringLiteral("CODTMV"))->AsString();
  if (codTmv.startsWith(QLatin1String("2.1")) || codTmv.startsWith(QLatin1String("1.1")))
    return Mov->FieldByName(QStringLiteral("STATUS"))->AsString();
  int gerados = Mov->FieldByName(QStringLiteral("NUMEROLCTGERADO"))->AsInteger();
  // With GEROUFATURA 1 two generated entries are left out of the comparison: 5 generated and 3
  // open give F, since 5 - 2 = 3.
  if (Mov->FieldByName(QStringLiteral("GEROUFATURA"))->AsInteger() == 1)
    gerados -= 2;
  const int abertos = Mov->FieldByName(QStringLiteral("NUMEROLCTABERTO"))->AsInteger();
  // Tested before the comparison, so a movement with nothing generated and nothing open gets Q
  // instead of F.
  if (abertos == 0)
    return QStringLiteral("Q");
  return abertos == gerados ? QStringLiteral("F") : QStringLiteral("P");
}

// Adjusts the counters of the generating movement, then copies its status to every
// movement using its entries. DeltaGerados/DeltaAbertos are added to the counters.
void StatusMovAtualiza(int Coligada, int IdMov, bool ExigeMovimento, int DeltaGerados, int DeltaAbertos)
{
  // Both IDMOV and IDMOVLCTPECUNO must equal IdMov, so only a movement that generates its own
  // entries is found; one that uses another's entries is not.
  const auto mov = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDMOV, CODTMV, STATUS, NUMEROLCTGERADO, "
                                               "NUMEROLCTABERTO, GEROUFATURA FROM TMOV WHERE CODCOLIGADA = :1 AND "
                                               "IDMOVLCTPECUNO = :2 AND IDMOV = :3"),
                                {Coligada, IdMov, IdMov}, true);
  if (mov->IsEmpty()) {
    // Changes of the open count demand the movement; adding or removing a generated entry
    // tolerates its absence.
    if (ExigeMovimento)
      throw Exception(StatusMovErro().arg(QStringLiteral("Movimento não encontrado.")));
    return;
  }
  QString status;
  try {
    for (mov->First(); !mov->Eof(); mov->Next()) {
      mov->Edit();
      TField* gerados = mov->FieldByName(QStringLiteral("NUMEROLCTGERADO"));
      TField* abertos = mov->FieldByName(QStringLiteral("NUMEROLCTABERTO"));
      if (DeltaGerados != 0)
        gerados->SetAsInteger(gerados->AsInteger() + DeltaGerados);
      if (DeltaAbertos != 0)
        abertos->SetAsInteger(abertos->AsInteger() + DeltaAbertos);
      // Calculated between the counter changes and Post, so it sees the new counts. The letter
      // itself is written by the UPDATE below, which also covers this row.
      status = StatusMovCalcula(mov.get());
      mov->Post();
    }
    mov->Close();
    ExecSQLCommand(QStringLiteral("UPDATE TMOV SET STATUS = :1 WHERE CODCOLIGADA = :2 AND IDMOVLCTPECUNO = :3"),
                   {status, Coligada, IdMov});
  } catch (const Exception& e) {
    throw Exception(StatusMovErro().arg(e.Message()));
  }
}

void StatusMovBaixaOuEstorno(TDataSet* Lancamento, bool Decrementa)
{
  const int coligada = Lancamento->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const int idMov = Lancamento->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  if (idMov != 0) {
    AtualizaStatusMovimento(coligada, idMov, Decrementa, false, true);
    return;
  }
  if (Lancamento->FieldByName(QStringLiteral("NFOUDUP"))->AsInteger() != 2)
    return;
  // The movements are collected before the first update, so the query is read to its end before
  // any counter changes.
  std::set<std::pair<int, int>> movimentos;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT DISTINCT CODCOLIGADA, IDMOV FROM FLAN WHERE CODCOLIGADA = :1 "
                                             "AND IDFAT = :2 AND IDMOV IS NOT NULL"),
                              {coligada, Lancamento->FieldByName(QStringLiteral("IDFAT"))->Value()});
  for (q->First(); !q->Eof(); q->Next())
    movimentos.emplace(q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger());
  for (const auto& [c, m] : movimentos) {
    const int gerouFatura =
        ExecSQLValor(QStringLiteral("SELECT GEROUFATURA FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {c, m}, 0)
            .toInt();
    // Only movements with GEROUFATURA 2 are touched; one not found reads as 0 and is skipped.
    if (gerouFatura == 2)
      AtualizaStatusMovimento(c, m, Decrementa, false, true);
  }
}

}  // namespace

void AtualizaStatusMovimento(int Coligada, int IdMov, bool Decrementa, bool, bool AjustaAbertos)
{
  if (IdMov <= 0)
    return;
  // The generated count stays as it is. Without AjustaAbertos both deltas are 0 and only the
  // status is recalculated and copied.
  StatusMovAtualiza(Coligada, IdMov, true, 0, AjustaAbertos ? (Decrementa ? -1 : 1) : 0);
}

void AtualizaStatusMovimentoAtual(int IdMov, bool Decrementa, bool SemEfeito, bool AjustaAbertos)
{
  AtualizaStatusMovimento(QXSApplication()->GetCodColigada(), IdMov, Decrementa, SemEfeito, AjustaAbertos);
}

void AtualizaStatusMovimentoBaixa(TDataSet* Lancamento, bool) { StatusMovBaixaOuEstorno(Lancamento, true); }

void AtualizaStatusMovimentoEstorno(TDataSet* Lancamento, bool) { StatusMovBaixaOuEstorno(Lancamento, false); }

void AtualizaMovimentosFaturaLan(TDataSet* Lancamento, int)
{
  // This test must come first: StatusMovBaixaOuEstorno would otherwise lower the movement of any
  // entry that has an IDMOV, even outside an invoice.
  if (Lancamento->FieldByName(QStringLiteral("IDFAT"))->IsNull() ||
      Lancamento->FieldByName(QStringLiteral("NFOUDUP"))->AsInteger() != 2)
    return;
  StatusMovBaixaOuEstorno(Lancamento, true);
}

void AtualizaLancamentosGeradosMovimento(int IdMov, bool Inclui)
{
  // A new entry counts as generated and as open, so both move together: 2 generated and 1 open
  // become 3 and 2, still P.
  const int delta = Inclui ? 1 : -1;
  StatusMovAtualiza(QXSApplication()->GetCodColigada(), IdMov, false, delta, delta);
}
