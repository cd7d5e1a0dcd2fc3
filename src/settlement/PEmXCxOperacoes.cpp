// The operations of the cash-statement module that other modules call: including a line,
// compensating, cancelling and reversing lines with their pairs, and the cheques of entries.
#include "PEDadosApp.h"
#include "PEmXCx.h"
#include "FiltroUsuario.h"
#include "PEuCaixa.h"
#include "PEuCalc.h"
#include "PEuHistorico.h"
#include "PEuNumDoc.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuUserSetup.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include "XCxCampos.h"
#include <utility>

namespace {

// Prefixes put before the cause when an operation fails. Each ends in " - " so that the cause can
// be appended as it is. The rethrow is a plain Exception, so a caller that needs to tell a derived
// type such as EContabilidadeXCx apart can't do so once the prefix is on.
const QString kErroGeracaoXCx = QStringLiteral("Erro na geração do extrato/cheque. - ");
const QString kErroCompensacaoXCx = QStringLiteral("Erro na compensação do extrato/cheque. - ");
const QString kErroDescompensacaoXCx = QStringLiteral("Erro no cancelamento da compensação do extrato. - ");
const QString kErroCancelamentoXCx = QStringLiteral("Erro no cancelamento do extrato. - ");
const QString kErroEstornoXCx = QStringLiteral("Erro no estorno do extrato. - ");

// A transaction of the operation's own when none is open; rolled back unless confirmed.
class TTransacaoXCx {
public:
  // Whether a transaction is open is asked once, here. An operation called inside another's
  // transaction finds it open, so its Confirma and destructor do nothing and the outer operation
  // alone decides between commit and rollback.
  explicit TTransacaoXCx(TDatabase* Db) : FDb(Db), FIniciou(!Db->InTransaction())
  {
    if (FIniciou)
      FDb->StartTransaction();
  }
  // When this object lives inside a try block, unwinding destroys it before the catch handler
  // runs, so the database is rolled back before the handler calls Cancela on the cached changes.
  // InTransaction is asked again because the transaction may already have ended.
  ~TTransacaoXCx()
  {
    if (FIniciou && FDb->InTransaction())
      FDb->Rollback();
  }
  void Confirma()
  {
    if (FIniciou)
      FDb->Commit();
    // Cleared only after Commit returns: if Commit throws, the flag is still set and the
    // destructor rolls back whatever is still open.
    FIniciou = false;
  }

private:
  TDatabase* FDb;
  bool FIniciou;
};

// Opens a live query with cached updates and hands it to the caller, who owns it. Posted rows
// reach the database only through ApplyUpdates, and CommitUpdates then clears them from the cache.
// With the condition 0=1 it serves as an empty buffer for new FXCX lines.
std::unique_ptr<TQXSQuery> ConsultaExtratoAux(const QString& Sql, const QVariantList& Valores)
{
  auto q = std::make_unique<TQXSQuery>();
  q->DatabaseName = DefaultDatabaseName;
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  PrepareSQLDataSet(q.get(), Sql, Valores);
  q->Open();
  return q;
}

// Every field of the current record but CODCOLIGADA that holds a value.
TValoresCampos ValoresDoRegistro(TDataSet* DataSet)
{
  TValoresCampos valores;
  // A dataset with no rows is still accepted in dsInsert, because a record being typed counts as
  // its current record even before Post. The buffers of ChequeAux and ChequeComplAux are in
  // exactly that state after their Append.
  if (!DataSet || !DataSet->Active() || (DataSet->IsEmpty() && DataSet->State() != dsInsert))
    return valores;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    if (f->FieldName == u"CODCOLIGADA" || f->IsNull())
      continue;
    QString texto = f->AsString();
    // Blank texts are left out like nulls, so the result can't say that a field is to be emptied.
    // EmiteChequesLancamentos adds such fields back itself, with an empty value.
    if (!texto.isEmpty())
      valores.append({f->FieldName, std::move(texto)});
  }
  return valores;
}

}  // namespace

// Puts the statement back on the lines it showed and the validation pass on.
struct TRestauraExtrato {
  TfPEmXCx* M;
  TFiltroExtrato Filtro;
  ~TRestauraExtrato()
  {
    // Set before the reopening, so that validation is on again even when the reopening fails. The
    // exception is swallowed because this destructor can run during unwinding, where a second
    // exception would end the program. The reopening also moves qExtrato, so results must be read
    // from it before this object goes out of scope.
    M->PassoValidacao = true;
    try {
      M->RestauraExtrato(Filtro);
    } catch (const Exception&) {
    }
  }
};

void TfPEmXCx::GravaLinhasGeradas(TQXSQuery* Q)
{
  if (!Q->UpdatesPending())
    return;
  // All rows are prepared before ApplyUpdates sends the first one, so a row that fails in
  // PreparaLinha stops the batch before any is written. The balances are moved in a second pass,
  // from the values the preparation left in the rows.
  for (Q->First(); !Q->Eof(); Q->Next())
    PreparaLinha(Q, true, false);
  Q->ApplyUpdates();
  for (Q->First(); !Q->Eof(); Q->Next())
    AtualizaSaldoCaixa(xcx::Int(Q, "CODCOLCXA"), Q->FieldByName(QStringLiteral("CODCXA"))->AsString(),
                       xcx::Int(Q, "COMPENSADO"), xcx::Val(Q, "VALOR"));
  // The rows stop being pending only after both the writing and the balances succeeded. The
  // database side is undone by the caller's transaction, which has to be open already.
  Q->CommitUpdates();
}

void TfPEmXCx::CarregaLancamentos(const QString& Condicao, const QVariantList& Valores)
{
  // Created on the first load and owned by the module, so qLan is null until then; error paths
  // that may run earlier have to test it.
  if (!qLan) {
    qLan = new TQXSQuery(this);
    qLan->setObjectName(QStringLiteral("qLan"));
    qLan->DatabaseName = DefaultDatabaseName;
    qLan->RequestLive = true;
    qLan->UpdateMode = upWhereKeyOnly;
    qLan->SetCachedUpdates(true);
  }
  qLan->Close();
  // Condicao becomes part of the SQL text, so it should hold only field names, constants and
  // markers, with the data passed in Valores in marker order.
  PrepareSQLDataSet(qLan, QStringLiteral("SELECT * FROM FLAN WHERE %1").arg(Condicao), Valores);
  qLan->Open();
}

// ---------------------------------------------------------------------------
// Including a line

void TfPEmXCx::IncluiExtratoDataSet(TDataSet* DataSet, int TipoContabil, int& CodColigada, int& IdXCx,
                                    TDataSet* Lancamento)
{
  // The key is read back after the save and not before it: until then a new line carries a
  // provisional negative number, which would mean nothing to the caller.
  IncluiExtrato(TipoContabil, ValoresDoRegistro(DataSet), Lancamento);
  CodColigada = xcx::Int(qExtrato, "CODCOLIGADA");
  IdXCx = xcx::Int(qExtrato, "IDXCX");
}

void TfPEmXCx::IncluiExtrato(int TipoContabil, const TValoresCampos& Valores, TDataSet* Lancamento)
{
  // The previous filter is received only because AbreExtrato hands it back. It isn't restored,
  // unlike in the operations that use TRestauraExtrato, since IncluiExtratoDataSet and other
  // callers read the new line from qExtrato afterwards.
  TFiltroExtrato anterior;
  AbreExtrato(0, 0, anterior);
  try {
    qExtrato->Append();
    FXCx->LiberaCamposInclusaoLista(qExtrato);
    FXCx->AtribuiValoresCampos(qExtrato, Valores);
    // the accounting flag and company of the line follow the entry's accounting type; a
    // settlement's line keeps the value it was given
    if (Lancamento)
      FXCx->PreparaExtratoBaixa(Lancamento, qExtrato, false, true);
    else
      FXCx->DefineContabilBaixa(qExtrato, TipoContabil);
    // Compared only now because the step above may have changed the company of the line.
    if (xcx::Int(qExtrato, "CODCOLIGADA") != CodColigadaAtual())
      FXCx->LimpaDimensoes(qExtrato);
    qExtrato->Post();
    // the line of another company has no branch: the accounting handler completes it
    if (xcx::Int(qExtrato, "CODCOLIGADA") != CodColigadaAtual()) {
      // Raised after Post, so the line is already in the cache when the handler below tries again.
      // The type matters too: a plain Exception would go to the second catch, which cancels the
      // line without offering a retry.
      FFalhaContabil = true;
      throw EContabilidadeXCx(QStringLiteral("O campo Filial não pode ficar vazio."));
    }
    SalvaUmaVez();
  } catch (const EContabilidadeXCx& e) {
    try {
      // A normal return means that a retry has written the line, and the inclusion counts as done.
      // If the handler gives up it throws, and the pending line is cancelled so that it can't go
      // along with the next save.
      TrataErroContabilizacao(e.Message(), false);
    } catch (const Exception& f) {
      Cancela();
      throw Exception(kErroGeracaoXCx + f.Message());
    }
  } catch (const Exception& e) {
    Cancela();
    throw Exception(kErroGeracaoXCx + e.Message());
  }
  // the written line stays current for the caller
}

// ---------------------------------------------------------------------------
// Compensation

void TfPEmXCx::CompensaExtrato(int CodColigada, int IdXCx, bool Concilia, const QDate& Data)
{
  TFiltroExtrato anterior;
  AbreExtrato(CodColigada, IdXCx, anterior);
  // Declared outside the try so that the order on failure is rollback, then Cancela, then the
  // reopening of the earlier statement. On success it runs after the commit.
  TRestauraExtrato restaura{this, anterior};
  try {
    if (qExtrato->IsEmpty())
      throw Exception(QStringLiteral("Extrato não encontrado."));
    TTransacaoXCx t(qExtrato->Database());
    FXCx->MarcaCompensado(qExtrato, Concilia, Data);
    SalvaUmaVez();
    t.Confirma();
  } catch (const Exception& e) {
    Cancela();
    throw Exception(kErroCompensacaoXCx + e.Message());
  }
}

void TfPEmXCx::DescompensaExtrato(int CodColigada, int IdXCx)
{
  TFiltroExtrato anterior;
  AbreExtrato(CodColigada, IdXCx, anterior);
  TRestauraExtrato restaura{this, anterior};
  // A line that doesn't exist or isn't compensated is left as it is without an error, while
  // CompensaExtrato raises one for a missing line.
  if (qExtrato->IsEmpty() || xcx::Int(qExtrato, "COMPENSADO") != 1)
    return;
  try {
    TTransacaoXCx t(qExtrato->Database());
    FXCx->ConsisteDescompensacaoExportada(qExtrato);
    FXCx->DesmarcaCompensado(qExtrato);
    // The requested line is saved with validation and its pair without it, since the pair merely
    // follows a change already checked. The restaura object turns validation on again at the end,
    // whichever way the method is left.
    PassoValidacao = true;
    SalvaUmaVez();
    PassoValidacao = false;
    // the other line of a transfer or reversal pair follows
    if (!ParametrosPecuno()->CompensaExtTransfSeparado || TXCx::EhExtratoEstornado(qExtrato) ||
        TXCx::EhTipoCancelamento(qExtrato)) {
      // With CompensaExtTransfSeparado on, the two lines of a transfer are handled apart, and only
      // a line accepted by EhExtratoEstornado or EhTipoCancelamento still takes its pair along.
      // The id stays 0 when no pair is found. The pair has to be located while qExtrato is on the
      // first line, because AbreExtrato then replaces it.
      int coligada = 0, id = 0;
      FXCx->LocalizaTransferencia(qExtrato, coligada, id, true);
      if (id > 0) {
        TFiltroExtrato ignorado;
        AbreExtrato(coligada, id, ignorado);
        if (!qExtrato->IsEmpty()) {
          FXCx->DesmarcaCompensado(qExtrato);
          SalvaUmaVez();
        }
      }
    }
    t.Confirma();
  } catch (const Exception& e) {
    Cancela();
    throw Exception(kErroDescompensacaoXCx + e.Message());
  }
}

// ---------------------------------------------------------------------------
// Cancellation

void TfPEmXCx::MarcaCanceladoAtual(int NumLote, const QString& TextoLote, bool FlagLote, const QDate& DataLote)
{
  // Works on the current line of qExtrato and needs the caller's transaction: the DELETE below
  // goes straight to the database, and only a rollback can undo it. The accounting rows of TIPO 1
  // and 2 are loaded into caches, marked together with the line and then written before it.
  const int coligada = xcx::Int(qExtrato, "CODCOLIGADA"), id = xcx::Int(qExtrato, "IDXCX");
  const QString sql = QStringLiteral("SELECT * FROM FXCXCONT WHERE CODCOLIGADA = :1 AND IDXCX = :2 AND TIPO = :3");
  auto deb = ConsultaExtratoAux(sql, {coligada, id, 1});
  auto cred = ConsultaExtratoAux(sql, {coligada, id, 2});
  FXCx->MarcaCancelado(qExtrato, deb.get(), DataLote, FlagLote, TextoLote, NumLote, cred.get());
  // the apportionments go with their accounting lines
  ExecSQLCommand(QStringLiteral("DELETE FROM FXCXRAT WHERE CODCOLIGADA = :1 AND IDXCX = :2"), {coligada, id});
  deb->ApplyUpdates();
  cred->ApplyUpdates();
  SalvaUmaVez();
  // The caches are cleared only when the save of the line has succeeded as well.
  deb->CommitUpdates();
  cred->CommitUpdates();
}

// The batch number, text and flag are unnamed because they aren't used: the pair is marked with 0,
// an empty text and false, and only DataLote is taken over. A number of 0 or a missing line ends
// the work quietly.
void TfPEmXCx::CancelaLinhaDoPar(int Coligada, int IdXCx, const QString& Historico, const QDate& Data, int,
                                 const QString&, bool, const QDate& DataLote)
{
  if (IdXCx <= 0)
    return;
  TFiltroExtrato ignorado;
  AbreExtrato(Coligada, IdXCx, ignorado);
  if (qExtrato->IsEmpty())
    return;
  // Read before anything changes the line. A pair with COMPENSADO 2 isn't marked a second time,
  // but the line its IDCPMF points to is still visited.
  const int cpmf = xcx::Int(qExtrato, "IDCPMF");
  if (xcx::Int(qExtrato, "COMPENSADO") != 2) {
    PassoValidacao = false;
    MarcaCanceladoAtual(0, QString(), false, DataLote);
  }
  CancelaCPMF(Coligada, cpmf, Historico, Data, 0, QString(), false, DataLote);
}

// This method and CancelaLinhaDoPar call each other, walking from a line to its pair and from the
// pair to that line's own IDCPMF. The walk stops here at a number of 0, a missing line or one
// whose COMPENSADO is 2. Every step reopens qExtrato, so the caller's line is no longer current
// afterwards.
void TfPEmXCx::CancelaCPMF(int Coligada, int IdCPMF, const QString& Historico, const QDate& Data, int NumLote,
                           const QString& TextoLote, bool FlagLote, const QDate& DataLote)
{
  if (IdCPMF <= 0)
    return;
  TFiltroExtrato ignorado;
  AbreExtrato(Coligada, IdCPMF, ignorado);
  if (qExtrato->IsEmpty() || xcx::Int(qExtrato, "COMPENSADO") == 2)
    return;
  // With no pair the line is reversed, which creates an opposite line, instead of being marked
  // cancelled. CancelaExtrato applies the same rule to types 5, 6 and 11. Validation is switched
  // on for it because a caller may have turned it off.
  if (xcx::Int(qExtrato, "IDXCXTRANSF") == 0) {
    PassoValidacao = true;
    EstornaAtual(Historico, Data);
    return;
  }
  int coligada = 0, id = 0;
  // The pair is looked up before the marking, while the line still holds its original data, and
  // before CancelaLinhaDoPar opens another line in qExtrato.
  FXCx->LocalizaTransferencia(qExtrato, coligada, id, false);
  PassoValidacao = false;
  MarcaCanceladoAtual(NumLote, TextoLote, FlagLote, DataLote);
  CancelaLinhaDoPar(coligada, id, Historico, Data, NumLote, TextoLote, FlagLote, DataLote);
}

void TfPEmXCx::CancelaExtrato(TDataSet* DataSet, const QString& Historico, const QDate& Data, bool Verifica,
                              int NumLote, const QString& TextoLote, bool FlagLote, const QDate& DataLote)
{
  // Copied first, because DataSet could be qExtrato itself, which the next step reopens.
  const int coligada = xcx::Int(DataSet, "CODCOLIGADA"), idXCx = xcx::Int(DataSet, "IDXCX");
  TFiltroExtrato anterior;
  AbreExtrato(coligada, idXCx, anterior);
  TRestauraExtrato restaura{this, anterior};
  try {
    if (qExtrato->IsEmpty())
      throw Exception(QStringLiteral("Extrato não encontrado."));
    if (xcx::Int(qExtrato, "COMPENSADO") == 2)
      return;
    // The entry is searched from both sides: first an FLAN row that points to this line, then the
    // IDLAN kept in the line. It stays 0 when neither exists, and then the checks on entries don't
    // apply.
    int idLan = ExecSQLValor(QStringLiteral("SELECT IDLAN FROM FLAN WHERE CODCOLIGADA = :1 AND IDXCX = :2"),
                             {CodColigadaAtual(), idXCx}, 0)
                    .toInt();
    if (idLan == 0)
      idLan = ExecSQLValor(QStringLiteral("SELECT IDLAN FROM FXCX WHERE CODCOLIGADA = :1 AND IDXCX = :2"),
                           {CodColigadaAtual(), idXCx}, 0)
                  .toInt();
    const int tipo = xcx::Int(qExtrato, "TIPO");
    // With Verifica off, these refusals are skipped. A type 5 line with IDXCXTRANSF 0 then goes on
    // to the reversal below; with Verifica on and an entry found, the same line is refused and the
    // user is told to cancel the settlement.
    if (Verifica && idLan != 0) {
      if (tipo == 5 || tipo == 6)
        throw Exception(QStringLiteral("O lançamento de extrato ref: \"%1\" é referente à baixa do lançamento ref: "
                                       "\"%2\". Para cancelar este extrato cancele a baixa do lançamento.")
                            .arg(idXCx)
                            .arg(idLan));
      if (tipo == 15 && xcx::Int(qExtrato, "IDXCXTRANSF") == 0 &&
          ExecSQLValor(QStringLiteral("SELECT DESCONTADO FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                       {CodColigadaAtual(), idLan}, 0)
                  .toInt() == 1)
        throw Exception(QStringLiteral("O lançamento de extrato ref: \"%1\" é referente a um [Desconto de Duplicatas]. "
                                       "Para cancelar este extrato efetue a Devolução do Desconto.")
                            .arg(idXCx));
    }
    // a settlement or CPMF line not yet reversed is reversed instead
    if ((tipo == 5 || tipo == 6 || tipo == 11) && xcx::Int(qExtrato, "IDXCXTRANSF") == 0) {
      QString historico;
      MontaHistoricoXCx(Historico, qExtrato, historico);
      TTransacaoXCx t(qExtrato->Database());
      EstornaAtual(historico, Data);
      t.Confirma();
      return;
    }
    // Placed after the reversal branch on purpose of order: a compensated line of type 5, 6 or 11
    // without a pair has already been reversed and returned, while other compensated lines are
    // refused here.
    if (xcx::Int(qExtrato, "COMPENSADO") == 1)
      throw Exception(QStringLiteral("Extrato ref. \"%1\": impossível cancelar extrato já compensado.").arg(idXCx));
    // The value -1 asks for the batch number of the parameters, and a negative parameter becomes
    // 0. So a parameter of 37 gives 37 and one of -1 gives 0; any other NumLote passed in is used
    // unchanged.
    if (NumLote == -1)
      NumLote = qMax(ParametrosPecuno()->NumLoteEstorno, 0);
    TTransacaoXCx t(qExtrato->Database());
    int colPar = 0, idPar = 0;
    // The pair and the IDCPMF are collected before the first change, since each of the three
    // cancellations below may leave qExtrato on a different line. All of them share this
    // transaction, so a failure in the last one also undoes the first.
    FXCx->LocalizaTransferencia(qExtrato, colPar, idPar, false);
    const int cpmf = xcx::Int(qExtrato, "IDCPMF");
    PassoValidacao = false;
    MarcaCanceladoAtual(NumLote, TextoLote, FlagLote, DataLote);
    CancelaLinhaDoPar(colPar, idPar, Historico, Data, NumLote, TextoLote, FlagLote, DataLote);
    CancelaCPMF(CodColigadaAtual(), cpmf, Historico, Data, NumLote, TextoLote, FlagLote, DataLote);
    t.Confirma();
  } catch (const Exception& e) {
    Cancela();
    throw Exception(kErroCancelamentoXCx + e.Message());
  }
}

// ---------------------------------------------------------------------------
// Reversal

void TfPEmXCx::EstornaAtual(const QString& Historico, const QDate& Data)
{
  // Reverses the current line inside the caller's transaction. GeraEstorno fills an empty FXCX
  // buffer with the opposite line and works on qExtrato; the generated line is written first and
  // the changes of the original are saved after it. The company and IDCPMF are read at the start
  // because the second half needs them after the line has been saved.
  const int coligada = xcx::Int(qExtrato, "CODCOLIGADA"), cpmf = xcx::Int(qExtrato, "IDCPMF");
  auto aux = ConsultaExtratoAux(QStringLiteral("SELECT * FROM FXCX WHERE 0=1"), {});
  // The new rows get the same initial values as new rows of the module, through NovoRegistro. The
  // handler holds a pointer to the module, which outlives this local query.
  aux->OnNewRecord = [this](TDataSet* D) { NovoRegistro(D); };
  FXCx->GeraEstorno(qExtrato, aux.get(), Historico, Data);
  GravaLinhasGeradas(aux.get());
  SalvaUmaVez();
  if (cpmf <= 0)
    return;
  TFiltroExtrato ignorado;
  // The line that IDCPMF points to is reversed the same way, unless it already has a pair or its
  // COMPENSADO is 2. From here on qExtrato is on that line and not on the original, so callers
  // must read what they need from the original beforehand.
  AbreExtrato(coligada, cpmf, ignorado);
  if (qExtrato->IsEmpty() || xcx::Int(qExtrato, "IDXCXTRANSF") != 0 || xcx::Int(qExtrato, "COMPENSADO") == 2)
    return;
  auto auxCpmf = ConsultaExtratoAux(QStringLiteral("SELECT * FROM FXCX WHERE 0=1"), {});
  auxCpmf->OnNewRecord = [this](TDataSet* D) { NovoRegistro(D); };
  FXCx->GeraEstorno(qExtrato, auxCpmf.get(), Historico, Data);
  GravaLinhasGeradas(auxCpmf.get());
  SalvaUmaVez();
}

void TfPEmXCx::EstornaExtrato(const QString& Historico, const QDate& Data)
{
  try {
    // Works on whatever line the caller has left current in qExtrato, so no key is passed and no
    // filter is put back afterwards.
    if (!qExtrato->Active() || qExtrato->IsEmpty())
      throw Exception(QStringLiteral("Extrato não encontrado."));
    TTransacaoXCx t(qExtrato->Database());
    EstornaAtual(Historico, Data);
    t.Confirma();
  } catch (const Exception& e) {
    Cancela();
    throw Exception(kErroEstornoXCx + e.Message());
  }
}

// ---------------------------------------------------------------------------
// Cheques of entries

void TfPEmXCx::EstornaCheque(int IdLan, int CodColigada, const QString& Historico, const QDate& Data, int IdXCx)
{
  try {
    EstornaChequeExtrato(IdLan, CodColigada, false, Historico, Data, IdXCx);
  } catch (const EEstornoCheque& e) {
    // The first attempt raises EEstornoCheque for an inconsistency that may be passed over. It
    // comes from a check made before the transaction starts, so nothing has been written yet and
    // the second attempt can begin afresh, with Forcar on. Without a handler, or when the user
    // declines, the original exception goes on.
    if (!OnConfirmacao || !OnConfirmacao(e.Message()))
      throw;
    EstornaChequeExtrato(IdLan, CodColigada, true, Historico, Data, IdXCx);
  }
}

void TfPEmXCx::EstornaChequeExtrato(int IdLan, int CodColigada, bool Forcar, const QString& Historico,
                                    const QDate& Data, int IdXCx)
{
  TFiltroExtrato anterior = FFiltro;
  TRestauraExtrato restaura{this, anterior};
  const QString porLinha = QStringLiteral("CODCOLIGADA = :1 AND IDXCX = :2 AND CODCOLXCX = :3");
  // Loads the entries into qLan and the cheque line into qExtrato by one of two routes. Given an
  // entry, its IDXCX leads to the line and to all entries sharing it; an entry without one is
  // matched through the IDLAN of FXCX. Given only a line, its own IDLAN picks a single entry, and
  // without that the entries pointing to the line are loaded.
  if (IdLan != 0) {
    CarregaLancamentos(QStringLiteral("CODCOLIGADA = :1 AND IDLAN = :2"), {CodColigada, IdLan});
    int colXCx = xcx::Int(qLan, "CODCOLXCX"), idXCx = xcx::Int(qLan, "IDXCX");
    TFiltroExtrato ignorado;
    if (idXCx == 0) {
      idXCx = ExecSQLValor(QStringLiteral("SELECT IDXCX FROM FXCX WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                           {CodColigada, IdLan}, 0)
                  .toInt();
      AbreExtrato(CodColigada, idXCx, ignorado);
    } else {
      AbreExtrato(colXCx, idXCx, ignorado);
      CarregaLancamentos(porLinha, {CodColigada, idXCx, colXCx});
      // Loading the whole group leaves qLan on its first row; the checks below read the current
      // one, so it is moved back to the entry that was asked for.
      qLan->Locate(QStringLiteral("IDLAN"), IdLan, {});
    }
  } else {
    TFiltroExtrato ignorado;
    AbreExtrato(CodColigada, IdXCx, ignorado);
    if (!qExtrato->IsEmpty() && xcx::Int(qExtrato, "COMPENSADO") == 2)
      throw Exception(QStringLiteral("Extrato já cancelado."));
    const int idLanLinha = xcx::Int(qExtrato, "IDLAN");
    if (idLanLinha == 0)
      CarregaLancamentos(porLinha, {CodColigada, IdXCx, CodColigada});
    else
      CarregaLancamentos(QStringLiteral("CODCOLIGADA = :1 AND IDLAN = :2"), {CodColigada, idLanLinha});
  }
  if (!qLan->IsEmpty()) {
    // An entry whose STATUSEXTRATO is neither 7 nor 12 ends the method without an error or a
    // change. When no entry was loaded, the work goes on with the line alone.
    const int status = xcx::Int(qLan, "STATUSEXTRATO");
    if (status != 7 && status != 12)
      return;
  }
  // Kept outside the try below so that its EEstornoCheque reaches EstornaCheque with its type
  // intact. Inside, it would be turned into a plain Exception and no question could be asked.
  FXCx->ConsisteCancelamentoCheque(qLan, qExtrato, !Forcar, Data);
  try {
    TTransacaoXCx t(qExtrato->Database());
    // Taken now because EstornaAtual may leave qExtrato on another line.
    const Currency valorLinha = xcx::Val(qExtrato, "VALOR");
    if (qExtrato->IsEmpty()) {
      qExtrato->Append();
      FXCx->PreencheDepositoCancCheque(qExtrato, qLan);
      qExtrato->Post();
      SalvaUmaVez();
    } else
      EstornaAtual(Historico, Data);
    if (IdLan != 0) {
      for (qLan->First(); !qLan->Eof(); qLan->Next())
        FXCx->DesvinculaChequeLancamento(qLan);
    } else {
      // Only this line's share is taken off each entry. With VALORCHEQUE 500 and a line of -300,
      // abs is 300 and 200 remains. The link is kept while another line of type 7 or 12 with
      // COMPENSADO other than 2 exists for the entry, and removed otherwise. The query runs after
      // the reversal was saved, so it sees the new state.
      const Currency abs = valorLinha < Currency() ? -valorLinha : valorLinha;
      for (qLan->First(); !qLan->Eof(); qLan->Next()) {
        qLan->Edit();
        qLan->FieldByName(QStringLiteral("VALORCHEQUE"))->SetAsCurrency(xcx::Val(qLan, "VALORCHEQUE") - abs);
        qLan->Post();
        if (!ExistsSQL(QStringLiteral("SELECT IDXCX FROM FXCX WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND (TIPO = :3 OR "
                                      "TIPO = :4) AND COMPENSADO <> 2"),
                       {xcx::Int(qLan, "CODCOLIGADA"), xcx::Int(qLan, "IDLAN"), 7, 12}))
          FXCx->DesvinculaChequeLancamento(qLan);
      }
    }
    qLan->ApplyUpdates();
    t.Confirma();
    // The entries leave the cache only after the commit, so a failed commit still finds them
    // pending and the handler can drop them.
    qLan->CommitUpdates();
  } catch (const Exception& e) {
    Cancela();
    if (qLan->Active())
      qLan->CancelUpdates();
    throw Exception(kErroEstornoXCx + e.Message());
  }
}

void TfPEmXCx::EstornaBaixaSemExtrato(int IdLan, Currency Valor)
{
  // Asked before anything is opened, so declining leaves the statement as it was. With no handler
  // assigned, the reversal goes ahead without a question.
  if (OnConfirmacao &&
      !OnConfirmacao(QStringLiteral("ATENÇÃO : Inconsistência nos dados. O extrato referente a baixa do lançamento "
                                    "ref. \"%1\" não foi encontrado.")
                         .arg(IdLan)))
    return;
  TFiltroExtrato anterior;
  AbreExtrato(0, 0, anterior);
  TRestauraExtrato restaura{this, anterior};
  CarregaLancamentos(QStringLiteral("CODCOLIGADA = :1 AND IDLAN = :2"), {CodColigadaAtual(), IdLan});
  if (qLan->IsEmpty())
    throw Exception(QStringLiteral("Lançamento não encontrado."));
  try {
    FXCx->IncluiEstornoBaixa(qExtrato, qLan, Valor);
    Salva();
  } catch (...) {
    Cancela();
    // Rethrown as it came, with its type and without a prefix.
    throw;
  }
}

// ---------------------------------------------------------------------------
// Cheques issued for entries

namespace {

// "IDLAN IN (...)" of the listed entries with their values bound; " 0 = 1 " for none.
QString CondicaoLancamentos(const QStringList& Lancamentos, QVariantList& Valores)
{
  // The company takes marker :1, so the entries start at :2. The list 15, 18 gives "IDLAN IN (:2,
  // :3)" with the company, 15 and 18 as values. Text that isn't a number becomes 0. An empty list
  // needs its own condition because "IN ()" isn't valid SQL.
  Valores = {CodColigadaAtual()};
  if (Lancamentos.isEmpty())
    return QStringLiteral("(CODCOLIGADA = :1) AND ( 0 = 1 )");
  QStringList marcas;
  for (const QString& id : Lancamentos) {
    Valores << id.trimmed().toInt();
    marcas << QStringLiteral(":%1").arg(Valores.size());
  }
  return QStringLiteral("(CODCOLIGADA = :1) AND (IDLAN IN (%1))").arg(marcas.join(QStringLiteral(", ")));
}

QString ValorDe(const TValoresCampos& Valores, const QString& Campo)
{
  // The first match wins, regardless of case. A missing field and one with an empty value give the
  // same result, so callers can't tell them apart.
  for (const auto& p : Valores)
    if (p.first.compare(Campo, Qt::CaseInsensitive) == 0)
      return p.second;
  return QString();
}

}  // namespace

void TfPEmXCx::GeraExtratoLancamentos(int PagRec, const QStringList& Lancamentos, bool Verificar, bool DataVenc,
                                      bool Parcial, const TValoresCampos& ValoresCompl, const TValoresCampos& Valores)
{
  // Works in two stages: the first fills the cached line, its complement and the entries, and the
  // second writes them together. An error in the first stage therefore only has caches to clear.
  TFiltroExtrato anterior = FFiltro;
  TRestauraExtrato restaura{this, anterior};
  try {
    QVariantList valores;
    CarregaLancamentos(CondicaoLancamentos(Lancamentos, valores), valores);
    const bool varios = qLan->RecordCount() > 1;
    qLan->First();
    const int tipoContabil = xcx::Int(qLan, "TIPOCONTABILLAN");
    // Only the first ten characters count, so a time after the date is ignored: "05/03/2024
    // 10:30:00" gives 5 March 2024. If DATA is absent the date is invalid, and it is passed on
    // like that.
    const QDate data =
        QDate::fromString(ValorDe(Valores, QStringLiteral("DATA")).left(10), QStringLiteral("dd/MM/yyyy"));
    // All entries are checked before the first change, each against the accounting type of the
    // first one.
    for (qLan->First(); !qLan->Eof(); qLan->Next())
      ConsisteEmissaoCheque(qLan, PagRec, tipoContabil, varios, data);
    qLan->First();
    if (xcx::Int(qLan, "STATUSLAN") == 1 && ParametrosPecuno()->UsarChqLanBaixado) {
      // the settlement's own line becomes the cheque
      int idXCx = xcx::Int(qLan, "IDXCX"), colXCx = xcx::Int(qLan, "CODCOLXCX");
      if (idXCx == 0) {
        colXCx = CodColigadaAtual();
        idXCx = ExecSQLValor(QStringLiteral("SELECT IDXCX FROM FXCX WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                             {colXCx, xcx::Int(qLan, "IDLAN")}, 0)
                    .toInt();
      }
      TFiltroExtrato ignorado;
      AbreExtrato(colXCx, idXCx, ignorado);
      if (qExtrato->IsEmpty())
        throw Exception(QStringLiteral("Extrato não encontrado."));
      // The fields are opened for writing because an existing line is being turned into a cheque,
      // and the typed values must be able to replace what it holds.
      for (int i = 0; i < qExtrato->FieldCount(); ++i)
        qExtrato->Fields(i)->ReadOnly = false;
      qExtrato->Edit();
      // These fields stay as the settlement wrote them, whatever was typed in the form. Blank
      // values are skipped too, so an empty field of the form doesn't erase data of the settled
      // line.
      static const QStringList kFixos{"TIPO", "VALOR",     "CODCXA",   "CODFILIAL",
                                      "DATA", "CODCOLCXA", "CONTABIL", "PREDATADO"};
      for (const auto& p : Valores)
        if (!kFixos.contains(p.first.trimmed(), Qt::CaseInsensitive) && !p.second.trimmed().isEmpty())
          FXCx->AtribuiValorCampo(qExtrato, p.first, p.second);
      // One settlement line can serve several entries. When FLAN rows point to it, all of them are
      // loaded in place of the requested list, so that every one is linked to the cheque and none
      // is left behind.
      if (ExistsSQL(QStringLiteral("SELECT IDLAN FROM FLAN WHERE IDXCX = :1 AND CODCOLXCX = :2"), {idXCx, colXCx}))
        CarregaLancamentos(QStringLiteral("CODCOLIGADA = :1 AND IDXCX = :2 AND CODCOLXCX = :3"),
                           {CodColigadaAtual(), idXCx, colXCx});
      for (qLan->First(); !qLan->Eof(); qLan->Next())
        VinculaChequeLancamentoBaixado(qExtrato, qLan, PagRec);
      qLan->First();
      // Read after the linking loop, so the line takes the STATUSEXTRATO as that loop left it in
      // the first entry.
      xcx::C(qExtrato, "TIPO")->SetValue(xcx::C(qLan, "STATUSEXTRATO")->Value());
      xcx::C(qExtrato, "HISTORICO")->SetAsString(::MontaHistoricoCheque(xcx::Txt(qExtrato, "HISTORICO"), qLan));
      xcx::C(qExtrato, "NOMINAL")->SetAsString(::MontaHistoricoCheque(xcx::Txt(qExtrato, "NOMINAL"), qLan));
      qExtrato->Post();
    } else {
      TFiltroExtrato ignorado;
      AbreExtrato(0, 0, ignorado);
      qExtrato->Append();
      // The order decides which value wins: the initial values come first, the typed ones replace
      // them, and PreparaExtratoBaixa then sets what depends on the entries. The value is checked
      // before the loop links the entries to the line.
      InicializaChequeDataSet(qExtrato, qLan, PagRec);
      FXCx->LiberaCamposInclusaoLista(qExtrato);
      FXCx->AtribuiValoresCampos(qExtrato, Valores);
      FXCx->PreparaExtratoBaixa(qLan, qExtrato, DataVenc, Parcial);
      if (Verificar)
        ConsisteValorCheque(qExtrato, qLan, Parcial, PagRec, DataVenc);
      for (qLan->First(); !qLan->Eof(); qLan->Next())
        VinculaChequeLancamento(qExtrato, qLan, Parcial, varios, DataVenc);
      qLan->First();
      FinalizaChequeLancamento(qExtrato, qLan, true, varios);
      qExtrato->Post();
    }
    if (!ValoresCompl.isEmpty()) {
      // written with the line by the save
      if (LocalizaComplemento(qExtrato))
        qExtratoCompl->Edit();
      else
        qExtratoCompl->Append();
      FXCx->AtribuiValoresCampos(qExtratoCompl, ValoresCompl);
      qExtratoCompl->Post();
    }
    // Checked last, when the number and account can no longer be changed by the assignments above.
    ConsisteNumeroCheque(qExtrato);
    xcx::Grava(qExtrato);
  } catch (const Exception& e) {
    Cancela();
    // qLan is tested because a failure before its first load would find it null.
    if (qLan && qLan->Active())
      qLan->CancelUpdates();
    throw Exception(kErroGeracaoXCx + e.Message());
  }
  try {
    TTransacaoXCx t(qExtrato->Database());
    // The line has to be saved before the entries: the save draws the definitive number and passes
    // it to the entries that took the provisional one. Written first, the entries would store a
    // negative IDXCX.
    SalvaUmaVez();
    qLan->ApplyUpdates();
    t.Confirma();
    qLan->CommitUpdates();
  } catch (const EContabilidadeXCx& e) {
    try {
      TrataErroContabilizacao(e.Message(), false);
      qLan->ApplyUpdates();
      qLan->CommitUpdates();
    } catch (const Exception& f) {
      Cancela();
      qLan->CancelUpdates();
      throw Exception(kErroGeracaoXCx + f.Message());
    }
  } catch (const Exception& e) {
    Cancela();
    qLan->CancelUpdates();
    throw Exception(kErroGeracaoXCx + e.Message());
  }
  // the written line stays current for the caller until the filter is put back
  FUltimoGerado = {xcx::Int(qExtrato, "CODCOLIGADA"), xcx::Int(qExtrato, "IDXCX"), xcx::Int(qExtrato, "COMPENSADO")};
}

void TfPEmXCx::EmiteChequesLancamentos(int PagRec, int Modo, QStringList& Gerados, bool DataVenc, bool Parcial,
                                       TDataSet* Lancamentos, const QStringList& Selecionados)
{
  Gerados.clear();
  // the caller's entries are read again at the end, also after a failure
  struct TRecarrega {
    // Its destructor runs on every way out. The current IDLAN is kept before the dataset is
    // closed, so the user returns to the same entry after the reopening, and an open edit is
    // dropped first. EnableControls is called on both paths, because each DisableControls needs
    // its counterpart.
    TDataSet* D;
    ~TRecarrega()
    {
      if (!D || !D->Active())
        return;
      try {
        D->DisableControls();
        const QVariant id = D->IsEmpty() ? QVariant() : D->FieldByName(QStringLiteral("IDLAN"))->Value();
        if (D->State() == dsEdit || D->State() == dsInsert)
          D->Cancel();
        D->Close();
        D->Open();
        if (!id.isNull())
          D->Locate(QStringLiteral("IDLAN"), id, {});
        D->EnableControls();
      } catch (const Exception&) {
        D->EnableControls();
      }
    }
  } recarrega{Lancamentos};
  // the cheques to issue, each with its entries
  QList<QStringList> grupos;
  // Mode 30 issues one cheque per customer/supplier, mode 10 one for the whole selection and mode
  // 20 one per entry; another mode issues none. The sorting is essential in mode 30, as a group
  // starts whenever the key changes. Entries 11 (A), 12 (B) and 13 (A) are read as 11, 13, 12 and
  // give the groups 11, 13 and 12.
  if (Modo == 30) {
    QVariantList valores;
    const QString condicao = CondicaoLancamentos(Selecionados, valores);
    QString cfo;
    int colCfo = -1;
    ForEachSQLRecord(QStringLiteral("SELECT IDLAN, CODCOLCFO, CODCFO FROM FLAN WHERE %1 ORDER BY CODCOLCFO, CODCFO, "
                                    "IDLAN")
                         .arg(condicao),
                     valores, [&](TDataSet* Q) {
                       if (grupos.isEmpty() || xcx::Int(Q, "CODCOLCFO") != colCfo || xcx::Txt(Q, "CODCFO") != cfo)
                         grupos.append(QStringList());
                       colCfo = xcx::Int(Q, "CODCOLCFO");
                       cfo = xcx::Txt(Q, "CODCFO");
                       grupos.last() << QString::number(xcx::Int(Q, "IDLAN"));
                     });
  } else if (Modo == 10)
    grupos.append(Selecionados);
  else if (Modo == 20)
    for (const QString& id : Selecionados)
      grupos.append(QStringList{id});
  // Fields that must reach the new line even when blank. ValoresDoRegistro drops blanks, so
  // without this list the line would keep whatever its initialisation put there, although the user
  // had cleared it in the form.
  static const char* const kLimpos[] = {
      "HISTORICO",         "NOMINAL",          "CODCCUSTO",          "CODDEPARTAMENTO", "CODIGOBANCO",
      "CODIGOAGENCIA",     "CONTACORRENTE",    "DATAVENCIMENTO",     "DATAPRORROGACAO", "TELEMITENTE",
      "NOMEEMITENTE",      "PRACACHEQUE",      "TIPOCUSTODIA",       "TIPOINSCRICAOCH", "DATACUSTODIAFILIAL",
      "DATACUSTODIABANCO", "CODBANCOCUSTODIA", "CODAGENCIACUSTODIA", "NUMINSCRICAOCH",  "CMCCH"};
  // The same buffer serves all cheques of the run. The number and value of one cheque are still in
  // it when the next begins, which is what lets each number follow from the previous one.
  TQXSQuery* aux = ChequeAux();
  TQXSQuery* complementoDigitado = ChequeComplAux();
  for (int i = 0; i < grupos.size(); ++i) {
    const QStringList& grupo = grupos.at(i);
    // the first cheque keeps the typed number, each following one the previous number plus one
    NumeraCheque(aux, i == 0 ? 0 : 1);
    if (Modo == 10 && xcx::C(aux, "NOMINAL")->IsNull()) {
      xcx::Edita(aux);
      xcx::C(aux, "NOMINAL")->SetAsString(QString());
    }
    ValidaFiltroUsuario(QStringLiteral("FXCX"), aux);
    // Only a zero COTACAOINCLUSAO is filled, so a typed rate is kept. The currency comes from the
    // first entry of the group, and a blank one or R$ needs no rate.
    if (ParametrosPecuno()->UsarMoedaVinculoAdiantamento && !grupo.isEmpty() &&
        xcx::C(aux, "COTACAOINCLUSAO")->AsFloat() == 0) {
      const QString moeda = ExecSQLValor(QStringLiteral("SELECT CODMOEVALORORIGINAL FROM FLAN WHERE CODCOLIGADA = :1 "
                                                        "AND IDLAN = :2"),
                                         {CodColigadaAtual(), grupo.first().trimmed().toInt()}, QString())
                                .toString()
                                .trimmed();
      if (!moeda.isEmpty() && moeda != u"R$") {
        // kept as an integer in the currency's decimals, as the entries keep theirs
        const double cotacao = ArredondaDouble(CotacaoMoeda(moeda, xcx::Dt(aux, "DATA")), 4);
        xcx::Edita(aux);
        xcx::C(aux, "COTACAOINCLUSAO")->SetAsFloat(double(CotacaoParaInteiro(NumCasasDecimaisMoeda(moeda), cotacao)));
      }
    }
    // the value of each cheque from its own entries
    if (!Parcial && Lancamentos && Lancamentos->Active() && !grupo.isEmpty() &&
        Lancamentos->Locate(QStringLiteral("IDLAN"), grupo.first().trimmed().toInt(), {})) {
      ::AtribuiValorCheque(grupo, aux, Lancamentos, DataVenc, Parcial, Modo);
      // the caller's entries are only read: what the valuation put in them is dropped
      if (Lancamentos->State() == dsEdit || Lancamentos->State() == dsInsert)
        Lancamentos->Cancel();
    }
    // Taken only now, so that it includes the number, rate and value just set in the buffer.
    TValoresCampos valores = ValoresDoRegistro(aux);
    for (const char* c : kLimpos)
      if (ValorDe(valores, QString::fromLatin1(c)).trimmed().isEmpty())
        valores.append({QString::fromLatin1(c), QString()});
    // Each cheque is written on its own. Unless the caller holds a transaction, a failure at the
    // third one leaves the first two issued, and Gerados lists those of them that aren't
    // compensated.
    GeraExtratoLancamentos(PagRec, grupo, true, DataVenc, Parcial, ValoresDoRegistro(complementoDigitado), valores);
    if (FUltimoGerado.Compensado == 0)
      Gerados << QStringLiteral("%1;%2").arg(FUltimoGerado.Coligada).arg(FUltimoGerado.IdXCx);
  }
  // the account of the last issue is offered again next time
  TPEUserSetup* preferencias = PEUserSetup();
  // Reached only when every cheque has been issued. With the preference off, 0 and an empty
  // account are stored, which forgets an account remembered earlier.
  const bool guarda = preferencias->SalvarUltCCaixaEmissaoCheque();
  preferencias->SetUltimaColCxaCheque(guarda ? xcx::Int(aux, "CODCOLCXA") : 0);
  preferencias->SetUltimaCxaCheque(guarda ? xcx::Txt(aux, "CODCXA") : QString());
}

// ---------------------------------------------------------------------------
// The cheque edit form's buffers and small services

namespace {

TQXSQuery* Buffer(TfPEmXCx* Dono, const char* Nome, const QString& Tabela)
{
  auto* q = new TQXSQuery(Dono);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->RequestLive = true;
  q->SetCachedUpdates(true);
  PrepareSQLDataSet(q, QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(Tabela), {});
  q->Open();
  // Left in insert mode and never posted here, so the form has a blank record to type into. The
  // owner passed to the constructor frees the query.
  q->Append();
  return q;
}

}  // namespace

TQXSQuery* TfPEmXCx::ChequeAux()
{
  if (!cdsXCxAux)
    cdsXCxAux = Buffer(this, "cdsXCxAux", QStringLiteral("FXCX"));
  return cdsXCxAux;
}

TQXSQuery* TfPEmXCx::ChequeComplAux()
{
  if (!cdsChequeCompl)
    cdsChequeCompl = Buffer(this, "cdsChequeCompl", QStringLiteral("FXCXCOMPL"));
  return cdsChequeCompl;
}

void TfPEmXCx::AtribuiNumeroCheque(TDataSet* Cheque) { NumeraCheque(Cheque, -1); }

void TfPEmXCx::FormataNumeroDocumento(TDataSet* Cheque)
{
  TField* f = xcx::C(Cheque, "NUMERODOCUMENTO");
  // A null number stays null, and the dataset isn't put into edit mode for nothing.
  if (f->IsNull())
    return;
  QString numero = f->AsString();
  FXCx->FormataNumeroDocumento(numero);
  xcx::Edita(Cheque);
  f->SetAsString(numero);
}

void TfPEmXCx::ValidaValorCheque(TDataSet* Lancamentos, bool Parcial, bool DataVenc, int Tipo)
{
  ConsisteValorCheque(ChequeAux(), Lancamentos, Parcial, Tipo, DataVenc);
}

void TfPEmXCx::VerificaChequeExistente(const QString& Numero, const QString& CodCxa, int CodColCxa, int Classe)
{
  // the cheque being typed does not count against itself
  if (ExisteNumeroCheque(Numero, CodCxa, CodColCxa, Classe, xcx::Int(ChequeAux(), "IDXCX")))
    throw Exception(
        QStringLiteral("Já existe o cheque de número \"%1\" para a conta caixa \"%2\".").arg(Numero, CodCxa));
}

void TfPEmXCx::InicializaChequeLista(const QStringList& Lista, TDataSet* Lancamentos, int Modo, int Tipo)
{
  ::InicializaChequeLista(Lista, ChequeAux(), Lancamentos, Modo, Tipo);
}

void TfPEmXCx::PreencheEmitenteCheque(TDataSet* Cheque, TDataSet* Lancamentos, int Tipo)
{
  ::PreencheEmitenteCheque(Cheque, Lancamentos, Tipo);
}

Currency TfPEmXCx::ValorChequeLancamentos(const QStringList& Lista, TDataSet* Lancamentos, int Modo, bool DataVenc)
{
  // The leading :: is required. The member has the same name and hides the free function, so an
  // unqualified call would look for a member with these arguments and not compile.
  return ::ValorChequeLancamentos(Lista, Lancamentos, ChequeAux(), Modo, DataVenc);
}

void TfPEmXCx::AtribuiValorCheque(const QStringList& Lista, TDataSet* Lancamentos, int Modo, bool DataVenc,
                                  bool Parcial)
{
  QStringList lista = Lista;
  if (Modo == 30) {
    // only the listed entries of the current entry's customer/supplier
    const int colCfo = xcx::Int(Lancamentos, "CODCOLCFO");
    const QString cfo = xcx::Txt(Lancamentos, "CODCFO");
    // The customer/supplier and the position are taken before the loop, because each Locate moves
    // the caller's dataset. Listed entries that aren't found are dropped. The position is restored
    // afterwards so that the valuation starts from the entry that was current.
    const TBookmark volta = Lancamentos->GetBookmark();
    lista.clear();
    for (const QString& id : Lista)
      if (Lancamentos->Locate(QStringLiteral("IDLAN"), id.trimmed().toInt(), {}) &&
          xcx::Int(Lancamentos, "CODCOLCFO") == colCfo && xcx::Txt(Lancamentos, "CODCFO") == cfo)
        lista << id;
    if (Lancamentos->BookmarkValid(volta))
      Lancamentos->GotoBookmark(volta);
  }
  ::AtribuiValorCheque(lista, ChequeAux(), Lancamentos, DataVenc, Parcial, Modo);
}

void TfPEmXCx::CopiaClassificacaoCheque(TDataSet* Lancamentos, int Modo, const QStringList& Lista)
{
  ::CopiaClassificacaoCheque(ChequeAux(), Lancamentos, Modo, Lista);
}

void TfPEmXCx::DefineVencimentoPreDatado(TDataSet* Lancamentos)
{
  ::DefineVencimentoPreDatado(ChequeAux(), Lancamentos);
}

void TfPEmXCx::MontaHistoricoCheque(const QString& Texto, TDataSet* Lancamentos, QString& Resultado)
{
  Resultado = ::MontaHistoricoCheque(Texto, Lancamentos);
}

int TfPEmXCx::ColigadaDoExtrato(int ColCxa, const QString& CodCxa, int Modo)
{
  return FXCx->ColigadaDoExtrato(ColCxa, CodCxa, Modo);
}

QDate TfPEmXCx::DiaUtilCheque(QString& Motivo, const QDate& Data)
{
  return ::DiaUtilCheque(xcx::Int(ChequeAux(), "CODFILIAL"), Motivo, Data);
}

void TfPEmXCx::AtualizaCotacaoInclusao(const QString& Moeda, TDataSet* DataSet)
{
  FXCx->AtualizaCotacaoInclusao(Moeda, DataSet);
}

void TfPEmXCx::ConsisteMoedaContaCheque(TDataSet* Cheque) { ::ConsisteMoedaContaCheque(Cheque); }

void TfPEmXCx::IncluiComplementoDefault(TDataSet* Compl) { FXCx->IncluiComplementoDefault(Compl); }
