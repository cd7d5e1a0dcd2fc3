/*
 * Checks, cancels, deletes and settles invoices together with the entries tied to them by IDFAT.
 * In FLAN, NFOUDUP 1 marks entries billed into an invoice and 2 marks the invoice's own
 * instalments, and the statements on FLAN filter by it. Cancelling works through the instalments,
 * then frees the billed entries and sets the invoice to status 2, which ExcluiFaturas demands
 * before it deletes. When a linked entry is settled or reopened, AtualizaFaturaPelaBaixa
 * recomputes the invoice's settled value and carries a change of status to the billed entries and,
 * where due, their movements.
 */
#include "PEuFatura.h"
#include "MDClasses.h"
#include "PEDadosApp.h"
#include "PEuInsLan.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuRelacoes.h"
#include "PEuStatusMov.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <functional>

namespace {

TField* CampoFat(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }
int IntFat(TDataSet* D, const char* Nome) { return CampoFat(D, Nome)->AsInteger(); }

[[noreturn]] void ErroFat(const QString& Texto) { throw Exception(Texto); }

// Runs Fazer, raising its failure as Prefixo followed by the cause.
void EnvolveFat(const QString& Prefixo, const std::function<void()>& Fazer)
{
  try {
    Fazer();
  } catch (const Exception& e) {
    ErroFat(Prefixo + e.Message());
  }
}

QString RefFatura(const char* Texto, int IdFat)
{
  return QString::fromUtf8(Texto) + QLatin1Char('"') + QString::number(IdFat) + QStringLiteral("\". - ");
}

// Runs Fazer in the open transaction, or in one of its own when none is open.
void EmTransacaoFat(const std::function<void()>& Fazer)
{
  TDatabase* db = DefaultConnection();
  // Only the call that opened the transaction ends it. When one was already open, a failure is
  // just passed on and the rollback is left to whoever started it, so the outer work is not
  // committed or undone halfway.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    Fazer();
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
  if (propria)
    db->Commit();
}

void EventoFatura(const char* Evento, int IdFat)
{
  TQXSPlugin* plugins = QXSPlugin();
  const QString evento = QString::fromLatin1(Evento);
  // The event is optional: with no plugin manager or no registered command, the invoice operation
  // goes on without it.
  if (!plugins || !plugins->Commands()->IsRegistered(evento))
    return;
  TPlgGenerico plg;
  plg.Valor = IdFat;
  plugins->Commands()->Execute(evento, false, &plg);
}

// The texts that set each optional date following the settlement date.
QString SqlDatasOpcionaisBaixa(int& Quantas)
{
  // An option counts when it is in use and its origin is 2. Quantas returns how many placeholders
  // were added, which the caller needs to supply the values: with options 1 and 3 the text sets
  // DATAOP1 and DATAOP3, and Quantas is 2.
  const TPECXParametros* p = ParametrosPecuno();
  const bool usa[5] = {p->UsarDataOp1, p->UsarDataOp2, p->UsarDataOp3, p->UsarDataOp4, p->UsarDataOp5};
  const int origem[5] = {p->DefaultDataOp1, p->DefaultDataOp2, p->DefaultDataOp3, p->DefaultDataOp4, p->DefaultDataOp5};
  QString sql;
  Quantas = 0;
  for (int i = 0; i < 5; ++i)
    if (usa[i] && origem[i] == 2) {
      sql += QStringLiteral(", DATAOP%1 = :DATABAIXA ").arg(i + 1);
      ++Quantas;
    }
  return sql;
}

void AtualizaLancamentosFaturados(int IdFat, bool Baixa, bool AtualizaMovimentos, const QDate& Data)
{
  const int coligada = CurrentCodColigada();
  if (Baixa) {
    int datas = 0;
    const QString opcionais = SqlDatasOpcionaisBaixa(datas);
    const QVariant data = QDateTime(Data, QTime(0, 0));
    // The values follow the order of the placeholders in the statement, with the date repeated for
    // each optional column: two of them give 1, date, date, date, coligada, IdFat, 1.
    QVariantList valores{1, data};
    for (int i = 0; i < datas; ++i)
      valores << data;
    valores << coligada << IdFat << 1;
    ExecSQLCommand(QStringLiteral("UPDATE FLAN SET STATUSLAN = :STATUSLAN, VALORBAIXADO = VALORORIGINAL, DATABAIXA = "
                                  ":DATABAIXA ") +
                       opcionais +
                       QStringLiteral("WHERE CODCOLIGADA = :CODCOLIGADA AND IDFAT = :IDFAT AND NFOUDUP = :NFOUDUP"),
                   valores);
  } else {
    ExecSQLCommand(QStringLiteral("UPDATE FLAN SET STATUSLAN = :1, VALORBAIXADO = 0, DATABAIXA = NULL WHERE "
                                  "CODCOLIGADA = :2 AND IDFAT = :3 AND NFOUDUP = :4"),
                   {0, coligada, IdFat, 1});
  }
  if (!AtualizaMovimentos)
    return;
  // If an instalment of the invoice carries a movement itself, the movements of the billed entries
  // are left alone.
  const QVariant comMovimento = ExecSQLValor(
      QStringLiteral("SELECT 1 FROM FLAN WHERE CODCOLIGADA = :CODCOLIGADA   AND IDFAT       = :IDFAT   AND NFOUDUP     "
                     "= :NFOUDUP   AND IDMOV IS NOT NULL "),
      {coligada, IdFat, 2}, QVariant());
  if (!comMovimento.isNull())
    return;
  auto q = OpenSQLQuery(QStringLiteral(
                            "SELECT IDMOV FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDFAT = :2 AND NFOUDUP = :4"),
                        {coligada, IdFat, 1});
  QList<int> movimentos;
  for (q->First(); !q->Eof(); q->Next())
    movimentos << q->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  q.reset();
  for (int idMov : movimentos) {
    try {
      AtualizaStatusMovimentoAtual(idMov, Baixa, false, true);
    } catch (const Exception& e) {
      ErroFat(QStringLiteral("Erro na atualização do status do movimento no faturamento: %1").arg(e.Message()));
    }
  }
}

// The order matters: the movements are found through the billed entries' IDFAT and NFOUDUP 1, and
// the second step clears both. N is the number of instalments to take off each movement's
// counters: with N = 3 a counter of 5 becomes 2, and one of 2 becomes 0.
void DesfazFaturamento(int IdFat, int N)
{
  const int coligada = CurrentCodColigada();
  EnvolveFat(RefFatura("Erro no cancelamento da fatura ref. ", IdFat), [&] {
    auto q = OpenSQLQuery(QStringLiteral("SELECT DISTINCT IDMOV FROM FLAN (NOLOCK) WHERE CODCOLIGADA=:1 AND IDFAT =:2 "
                                         "AND NFOUDUP = :3"),
                          {coligada, IdFat, 1});
    QList<int> movimentos;
    for (q->First(); !q->Eof(); q->Next())
      if (!q->FieldByName(QStringLiteral("IDMOV"))->IsNull())
        movimentos << q->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
    q.reset();
    // each movement once; its counters never go below zero
    for (int idMov : movimentos)
      ExecSQLCommand(QStringLiteral(
                         "UPDATE TMOV SET GEROUFATURA = :1, NUMEROLCTGERADO = CASE WHEN NUMEROLCTGERADO > :2 THEN "
                         "NUMEROLCTGERADO - :3 ELSE 0 END, NUMEROLCTABERTO = CASE WHEN NUMEROLCTABERTO > :4 THEN "
                         "NUMEROLCTABERTO - :5 ELSE 0 END WHERE CODCOLIGADA = :6 AND GEROUFATURA = :7 AND IDMOV = :8"),
                     {0, N, N, N, N, coligada, 2, idMov});
  });
  EnvolveFat(QStringLiteral("Erro no cancelamento do lançamento faturado. - "), [&] {
    ExecSQLCommand(QStringLiteral(
                       "UPDATE FLAN SET NFOUDUP = :1, IDFAT = NULL WHERE CODCOLIGADA = :2 AND IDFAT = :3 AND "
                       "NFOUDUP = :4"),
                   {0, coligada, IdFat, 1});
  });
  EnvolveFat(RefFatura("Erro no cancelamento da fatura ref. ", IdFat), [&] {
    ExecSQLCommand(QStringLiteral("UPDATE FFAT SET STATUSLAN = :1 WHERE CODCOLIGADA = :2 AND IDFAT = :3"),
                   {2, coligada, IdFat});
  });
  EventoFatura("ccOnCommitCancelaFatura", IdFat);
}

}  // namespace

void ValidaFaturamentoLancamento(TDataSet* Lancamento)
{
  const int id = IntFat(Lancamento, "IDLAN");
  ValidaFaturamentoLancamento(Lancamento, ExisteRelacaoLanEmQualquerLado(id, 2, 22));
}

// Returns normally only if no check refuses the entry. recusa throws, so the first check that
// fails decides the message and the later ones are not reached.
void ValidaFaturamentoLancamento(TDataSet* Lancamento, bool Vinculado)
{
  const int id = IntFat(Lancamento, "IDLAN");
  const auto recusa = [id](const char* Texto) {
    ErroFat(QStringLiteral("Erro no faturamento do lançamento ref.\"%1\". \r").arg(id) + QString::fromUtf8(Texto));
  };
  if (IntFat(Lancamento, "STATUSLAN") != 0)
    recusa("Apenas lançamentos em aberto podem ser faturados.");
  const int extrato = IntFat(Lancamento, "STATUSEXTRATO");
  if (extrato == 7 || extrato == 12 || IntFat(Lancamento, "TEMCHEQUEPARCIAL") == 1)
    recusa("Lançamentos com cheque não podem ser faturados.");
  if (IntFat(Lancamento, "NFOUDUP") == 2)
    recusa("Vencimentos de Fatura não podem ser faturados.");
  if (!CampoFat(Lancamento, "IDDEVOLUCAO")->IsNull() || !CampoFat(Lancamento, "IDNOTACREDITO")->IsNull() ||
      CampoFat(Lancamento, "VALORNOTACREDITO")->AsCurrency() > Currency(0) ||
      CampoFat(Lancamento, "VALORDEVOLUCAO")->AsCurrency() > Currency(0) || Vinculado)
    recusa("Lançamentos vinculados não podem ser faturados.");
  if (IntFat(Lancamento, "ALTERACAOBLOQUEADA") == 1)
    recusa("Lançamentos bloqueados para alteração não podem ser faturados.");
  const int cnab = IntFat(Lancamento, "CNABSTATUS");
  if (cnab == 1 || cnab == 2 || cnab == 4)
    recusa("Lançamentos remetidos para o banco não podem ser faturados.");
  if (EhPortugal() && LanTemRelacaoTipo7ou8(id))
    recusa("Letra Reformada não pode ser faturada.");
  // These two classes are refused only when DarfPeloModuloFiscal is on and the running system is
  // not D, the one from which they may still be invoiced.
  const int classificacao = IntFat(Lancamento, "CLASSIFICACAO");
  if ((classificacao == 7 || classificacao == 13) && ParametrosPecuno()->DarfPeloModuloFiscal &&
      QXSApplication()->GetCodSistema() != u"D")
    recusa(
        "Lançamentos de IR Pessoa Física devem ser faturados através da geração de guias DARF pelo QX "
        "Tabro.\rEsse procedimento se faz necessário para a correta geração da DCTF e DIRF");
  if (TipoDocEDevolucao(CampoFat(Lancamento, "CODTDO")->AsString(), nullptr) == 4)
    ErroFat(QStringLiteral("Lançamentos de previsão não podem ser faturados."));
}

// CancelaFatura does not call this check, so a caller that wants these refusals has to run it
// first.
void ValidaCancelamentoFatura(int IdFat)
{
  const int coligada = CurrentCodColigada();
  // The test on the invoice's origin applies only in system F. An invoice that is missing or has
  // no movement reads as 0 and passes it.
  if (PlenorbQX()->CodSistema == u"F") {
    const int idMov = ExecSQLValor(QStringLiteral("SELECT IDMOV FROM FFAT (NOLOCK) WHERE CODCOLIGADA=:1 AND IDFAT=:2"),
                                   {coligada, IdFat}, 0)
                          .toInt();
    if (idMov > 0)
      ErroFat(
          QStringLiteral("O QX Pecuno não pode cancelar faturas geradas por outro aplicativo. \rAs alterações "
                         "necessárias devem ser realizadas no QX Medulon."));
  }
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDFAT = :2 AND NFOUDUP = :3"),
                   {coligada, IdFat, 2});
  QList<int> parcelas;
  for (q->First(); !q->Eof(); q->Next())
    parcelas << q->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
  q.reset();
  TInsLan ins;
  for (int idLan : parcelas)
    ins.ValidaCancelamentoLancamento(idLan, true, false);
}

void CancelaFatura(int IdFat, bool /*TransacaoPropria*/)
{
  // An open transaction is joined even with TransacaoPropria: a second one cannot start.
  EmTransacaoFat([&] {
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDFAT = :2 AND NFOUDUP = :3"),
                          {CurrentCodColigada(), IdFat, 2});
    QList<int> parcelas;
    for (q->First(); !q->Eof(); q->Next())
      parcelas << q->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
    q.reset();
    EnvolveFat(QStringLiteral("Erro no cancelamento do vencimento de fatura. - "), [&] {
      TInsLan ins;
      for (int idLan : parcelas)
        ins.CancelaLancamento(idLan, true, PlenorbQX()->GetContextDate());
    });
    // The number of instalments is what comes off the movement counters; with none, N is 0 and
    // positive counters keep their values.
    DesfazFaturamento(IdFat, int(parcelas.size()));
  });
}

void CancelaFaturaDataSet(TDataSet* Faturas, bool TransacaoPropria)
{
  if (Faturas->IsEmpty())
    return;
  CancelaFatura(IntFat(Faturas, "IDFAT"), TransacaoPropria);
}

void ExcluiFatura(int IdFat)
{
  const int coligada = CurrentCodColigada();
  try {
    // The link is cleared before the row goes, so no billed entry is left pointing at a deleted
    // invoice. After a cancellation it is normally cleared already and this update finds nothing.
    ExecSQLCommand(QStringLiteral(
                       "UPDATE FLAN SET NFOUDUP = :1, IDFAT = NULL WHERE CODCOLIGADA = :2 AND IDFAT = :3 AND "
                       "NFOUDUP = :4"),
                   {0, coligada, IdFat, 1});
  } catch (const Exception& e) {
    ErroFat(QStringLiteral("Erro no cancelamento do lançamento faturado. (%1) ").arg(e.Message()));
  }
  EnvolveFat(RefFatura("Erro na exclusão da fatura ref ", IdFat), [&] {
    ExecSQLCommand(QStringLiteral("DELETE FROM FFAT WHERE CODCOLIGADA = :1 AND IDFAT = :2"), {coligada, IdFat});
    EventoFatura("ccOnCommitExcluiFatura", IdFat);
  });
}

void ExcluiFaturas(TSelectionList* Lista, bool TransacaoPropria)
{
  const int coligada = CurrentCodColigada();
  TDatabase* db = DefaultConnection();
  // With TransacaoPropria and none open, each invoice gets its own transaction: if the third of
  // five fails, the first two stay deleted and the last two are not tried. Inside an open
  // transaction, the outcome of the whole list rests with the caller.
  for (int i = 0; i < Lista->Count(); ++i) {
    const QString texto = Lista->Strings(i);
    const int idFat = texto.toInt();
    const int status =
        ExecSQLValor(QStringLiteral("SELECT STATUSLAN FROM FFAT (NOLOCK) WHERE CODCOLIGADA = :1 AND IDFAT = :2"),
                     {coligada, idFat}, 0)
            .toInt();
    // An invoice that is not found reads as status 0 and is refused like any other that is not at
    // 2, the status DesfazFaturamento sets.
    if (status != 2)
      ErroFat(QStringLiteral("Fatura ref \"%1\" não foi excluída. Apenas Faturas canceladas podem ser excluídas.")
                  .arg(texto));
    const auto exclui = [&] {
      auto q =
          OpenSQLQuery(QStringLiteral("SELECT IDLAN FROM FLAN WHERE CODCOLIGADA = :1 AND IDFAT = :2 AND NFOUDUP = :3"),
                       {coligada, idFat, 2});
      QList<int> parcelas;
      for (q->First(); !q->Eof(); q->Next())
        parcelas << q->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
      q.reset();
      EnvolveFat(QStringLiteral("Erro na exclusão do vencimento de fatura. - "), [&] {
        TInsLan ins;
        for (int idLan : parcelas)
          ins.ExcluiLancamento(idLan);
      });
      ExcluiFatura(idFat);
    };
    if (TransacaoPropria && !db->InTransaction())
      EmTransacaoFat(exclui);
    else
      exclui();
  }
}

// Derives the status from the two totals alone. For an invoice of 100, a settled value of 0 or
// less gives 0, 40 gives 3 (partly settled), and 100 or 120 gives 1.
int StatusFaturaPorValores(Currency ValorBaixado, Currency ValorOriginal)
{
  if (ValorBaixado <= Currency(0))
    return 0;
  // a settled value at or above the invoice's value settles it
  return ValorBaixado >= ValorOriginal ? 1 : 3;
}

// Modo 0 takes the amount off the invoice's settled value and any other mode adds it. With 200 of
// 300 settled, adding 100 gives 300 and status 1, which settles the billed entries; taking it off
// again gives 200 and status 3, which reopens them.
void AtualizaFaturaPelaBaixa(TDataSet* Lancamento, int Modo, const QDate& Data, Currency Valor)
{
  if (Lancamento->IsEmpty() || CampoFat(Lancamento, "IDFAT")->IsNull())
    return;
  const int coligada = CurrentCodColigada();
  const int idFat = IntFat(Lancamento, "IDFAT");
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FFAT WHERE CODCOLIGADA = :1 AND IDFAT = :2"), {coligada, idFat});
  if (q->IsEmpty())
    ErroFat(QStringLiteral("Fatura ref. \"%1\" não encontrada.").arg(CampoFat(Lancamento, "IDFAT")->AsString()));
  // A Valor of zero or less stands for the entry's whole original value.
  const Currency v = Valor > Currency(0) ? Valor : CampoFat(Lancamento, "VALORORIGINAL")->AsCurrency();
  Currency baixado = q->FieldByName(QStringLiteral("VALORBAIXADO"))->AsCurrency();
  baixado = Modo == 0 ? baixado - v : baixado + v;
  const Currency valorFatura = q->FieldByName(QStringLiteral("VALORORIGINAL"))->AsCurrency();
  const int anterior = q->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger();
  // The stored date is read so that it can be written back unchanged when the status stays the
  // same; it is replaced or cleared only along with a new status.
  QVariant dataBaixa = q->FieldByName(QStringLiteral("DATABAIXA"))->Value();
  q.reset();
  const int status = StatusFaturaPorValores(baixado, valorFatura);
  int novo = anterior;
  if (status != anterior) {
    if (status == 1) {
      AtualizaLancamentosFaturados(idFat, true, true, Data);
      dataBaixa = QDateTime(Data, QTime(0, 0));
    } else {
      // The billed entries are settled only as a whole, so any status other than 1 puts them back
      // to open. Movements are updated only when the invoice leaves status 1, as in 1 to 3; from 0
      // to 3 there is no settlement of theirs to undo.
      AtualizaLancamentosFaturados(idFat, false, anterior == 1, Data);
      dataBaixa = QVariant();
    }
    novo = status;
  }
  // A cleared date is bound as a null of date-time type, so the parameter keeps its type even
  // without a value.
  ExecSQLCommand(QStringLiteral(
                     "UPDATE FFAT SET VALORBAIXADO = :1, STATUSLAN = :2, DATABAIXA = :3 WHERE CODCOLIGADA = :4 AND "
                     "IDFAT = :5"),
                 {baixado.ToDouble(), novo, dataBaixa.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : dataBaixa,
                  coligada, idFat});
}
