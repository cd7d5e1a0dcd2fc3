// Reversal of settlements: the entries, what the settlement generated and its statement lines.
#include "PEmBaixa.h"
#include "PEmXCx.h"
#include "PEuBaixaCampos.h"
#include "PEuLanCancel.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <exception>

namespace bc = BaixaCampos;

namespace {

// Runs Fim when the scope ends; while a failure unwinds, a failure of Fim is dropped.
template <class T> class AoSair {
public:
  explicit AoSair(T F) : Fim(std::move(F)) {}
  ~AoSair() noexcept(false)
  {
    // The count is compared with the one taken at construction instead of with zero, so a guard
    // created while another exception is already unwinding still counts its own scope as left
    // normally, and a failure of Fim then reaches the caller.
    if (std::uncaught_exceptions() == Excecoes) {
      Fim();
      return;
    }
    try {
      Fim();
    } catch (...) {
    }
  }

private:
  T Fim;
  int Excecoes = std::uncaught_exceptions();
};

// The kind of a statement line's value: receivable (1) from 0 up, payable (2) below.
int PagRecDoValor(double Valor) { return Valor >= 0 ? 1 : 2; }

double ValorExtrato(int Coligada, int IdXCx)
{
  return ExecSQLValor(QStringLiteral("SELECT VALOR FROM FXCX (NOLOCK) WHERE CODCOLIGADA = :1 AND IDXCX = :2"),
                      {Coligada, IdXCx}, 0)
      .toDouble();
}

// Whether the entries of the statement line are opened with their returns.
bool ComDevolucoesExtrato(int Coligada, int IdXCx)
{
  // A line without entries gives a null sum, which reads as 0, so its entries are opened without
  // returns.
  return ExecSQLValor(QStringLiteral(
                          "SELECT SUM(VALORDEVOLUCAO) FROM FLAN (NOLOCK) WHERE CODCOLXCX = :1 AND IDXCX = :2"),
                      {Coligada, IdXCx}, 0)
             .toDouble() > 0;
}

// Drops the rows of the statement buffer (cached, never written).
void EsvaziaExtratos(TDataSet* Extratos)
{
  if (!Extratos->Active()) {
    Extratos->Open();
    return;
  }
  // An open edit is cancelled first, so that no half-entered row is left when the cached rows are
  // dropped.
  if (bc::EmEdicao(Extratos))
    Extratos->Cancel();
  Extratos->CancelUpdates();
}

}  // namespace

// Runs in three stages: open the entries concerned, let the engine validate the reversal, then
// write it. Within the transaction the order is entries, notification, entries the settlement had
// generated, statement lines. A refusal by the validation returns quietly, before any transaction
// is started here.
void TfPEmBaixa::CancelaBaixa(int IdLan, bool ReverteExtrato, int CodColXCx, int IdXCx,
                              const std::function<bool(const QString& Mensagem)>& AoInconsistencia, int TamanhoLote,
                              const QString& TextoContabil, bool FlagContabil, const QDate& DataContabil)
{
  // the statement module is shared: its question goes back to what it was
  const auto confirmacao = FXCx->OnConfirmacao;
  FXCx->OnConfirmacao = AoInconsistencia;
  AtivaDataSets();
  Cancel()->OnConfirmaCancelamentoBaixa = nullptr;
  bool recarregado = false;
  // Runs on every way out, early returns and failures included. The reload is skipped once the
  // generated entries have caused one, and the datasets are released last because the reload still
  // needs them.
  AoSair fim{[&] {
    FXCx->OnConfirmacao = confirmacao;
    if (!recarregado)
      RecarregaLancamentos();
    DesativaDataSets();
  }};
  const int coligada = CodColigadaAtual();
  bool vinculados = false;
  if (IdLan != 0) {
    const auto lan = OpenSQLQuery(QStringLiteral("SELECT CODTDO, CODCOLXCX, IDXCX, IDDEVOLUCAO, IDNOTACREDITO FROM "
                                                 "FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                                  {coligada, IdLan});
    if (!lan->IsEmpty() && TipoDocEDevolucao(bc::Texto(lan.get(), "CODTDO"), FBaixa->FCacheTDO) == 3)
      AbreLancamentosVinculados(IdLan, true, false);
    else if (!lan->IsEmpty()) {
      vinculados = bc::Inteiro(lan.get(), "IDDEVOLUCAO") != 0 || bc::Inteiro(lan.get(), "IDNOTACREDITO") != 0;
      // An entry without a statement line is opened alone with the entries pointing to it. One
      // with a line brings in all entries of that line, and since IdLan 0 makes the opening read
      // the line from the engine, FCodColXCx and FIdXCx must be set before the call.
      if (bc::Nulo(lan.get(), "IDXCX")) {
        AbreLancamentosVinculados(IdLan, false, true);
        qLan->Locate(QStringLiteral("IDLAN"), IdLan);
      } else {
        FBaixa->FCodColXCx = bc::Inteiro(lan.get(), "CODCOLXCX");
        FBaixa->FIdXCx = bc::Inteiro(lan.get(), "IDXCX");
        AbreLancamentosVinculados(0, false, ComDevolucoesExtrato(FBaixa->FCodColXCx, FBaixa->FIdXCx));
      }
    }
  } else {
    FBaixa->FCodColXCx = CodColXCx;
    FBaixa->FIdXCx = IdXCx;
    AbreLancamentosVinculados(0, false, ComDevolucoesExtrato(CodColXCx, IdXCx));
  }

  const bool vazio = !qLan->Active() || qLan->IsEmpty();
  // The Locate is part of the test: the status is read from the row it lands on, so the two
  // conditions cannot change places.
  if (vazio || (IdLan != 0 && (!qLan->Locate(QStringLiteral("IDLAN"), IdLan) || bc::Inteiro(qLan, "STATUSLAN") != 1))) {
    // an entry not settled: at most the compensation of the statement line given is undone
    if (ReverteExtrato && IdXCx != 0 && !ParametroPagRec(PagRecDoValor(ValorExtrato(CodColXCx, IdXCx))))
      FXCx->DescompensaExtrato(CodColXCx, IdXCx);
    return;
  }

  LancamentosGerados.clear();
  LancamentosCancelados.clear();
  // CancelaExtratosBaixa later walks whatever this buffer holds, so rows left from an earlier run
  // would be reversed again.
  EsvaziaExtratos(cdsXCx);
  if (IdLan != 0)
    qLan->Locate(QStringLiteral("IDLAN"), IdLan);
  Cancel()->IniciaCancelamentoBaixas();
  if (!Cancel()->ValidaCancelamentoBaixa(qLan, vinculados))
    return;

  int lote = TamanhoLote;
  ValidaLoteLancamentos(lote);
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // Inside a caller's transaction neither commit nor rollback happens here; the failure is passed
  // on and the caller decides.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  const bool orcamento = ConsisteOrcamento;
  try {
    if (DataContabil.isValid())
      Cancel()->DataEstorno = DataContabil.startOfDay();
    ConsisteOrcamento = false;
    // Both values are taken before CancelaBaixas works on the rows, because the notification goes
    // out only after they are saved.
    const int idAtual = bc::Inteiro(qLan, "IDLAN");
    const bool codBaixa1 = bc::Inteiro(qLan, "CODBAIXA") == 1;
    Cancel()->CancelaBaixas(qLan, cdsXCx, qLanContDeb, qLanContCred, qLanRatCCu, qLanRatDep, Repasses,
                            LancamentosGerados, LancamentosCancelados, lote, TextoContabil, FlagContabil);
    GravaLancamentos(true);
    Cancel()->NotificaCancelamentoBaixa(idAtual, codBaixa1);
    if (!LancamentosGerados.isEmpty()) {
      // The generated entries are cancelled from freshly read data, after the reversal itself has
      // been saved; the flag spares the exit guard a second reload.
      RecarregaLancamentos();
      recarregado = true;
      for (const QString& gerado : LancamentosGerados)
        CancelaLancamento(gerado.toInt(), false, true, false, false, false, lote, TextoContabil, FlagContabil, false,
                          DataContabil);
    }
    CancelaExtratosBaixa(ReverteExtrato);
    if (propria)
      db->Commit();
    ConsisteOrcamento = orcamento;
  } catch (...) {
    ConsisteOrcamento = orcamento;
    if (propria && db->InTransaction())
      db->Rollback();
    // The open edit goes before the cached updates, and both go after the rollback, so memory
    // follows the database back.
    if (bc::EmEdicao(qLan))
      qLan->Cancel();
    CancelaAtualizacoes();
    throw;
  }
}

void TfPEmBaixa::CancelaExtratosBaixa(bool ReverteExtrato)
{
  // The buffer is emptied even if a line fails halfway, so the next run starts without these rows.
  AoSair vazio{[&] { EsvaziaExtratos(cdsXCx); }};
  const QString historico = Cancel()->Historico;
  const QDate data = Cancel()->DataCancelamento.date();
  for (cdsXCx->First(); !cdsXCx->Eof(); cdsXCx->Next()) {
    const int tipo = bc::Inteiro(cdsXCx, "TIPO");
    // Three cases: an existing line of type 7 or 12 only loses its compensation, and not even that
    // when ParametroPagRec holds for the sign of its value; a row without an entry is cancelled as
    // a line; a row carrying an entry has just that entry's value reversed. A type 7 row with a
    // null IDXCX falls through to the last two.
    if (!bc::Nulo(cdsXCx, "IDXCX") && (tipo == 7 || tipo == 12)) {
      const int col = bc::Inteiro(cdsXCx, "CODCOLIGADA"), id = bc::Inteiro(cdsXCx, "IDXCX");
      if (!ParametroPagRec(PagRecDoValor(ValorExtrato(col, id))))
        FXCx->DescompensaExtrato(col, id);
    } else if (bc::Nulo(cdsXCx, "IDLAN") || bc::Inteiro(cdsXCx, "IDLAN") == 0)
      FXCx->CancelaExtrato(cdsXCx, historico, data, ReverteExtrato, -1, QString(), false, QDate());
    else
      FXCx->EstornaBaixaSemExtrato(bc::Inteiro(cdsXCx, "IDLAN"), bc::Valor(cdsXCx, "VALOR"));
  }
}
