/*
 * GravaBaixa drives the run: it claims the settled entries, makes the statement line, saves, and
 * then adds what follows from the settlement, such as cheque compensation, the remainder, tax
 * entries and the entries a credit note pays. The steps share the cursor of qLan, so several of
 * them return to their entry by IDLAN when done. They also share wtValores, where a DifBxParcial
 * above zero asks for a remainder, and the engine's FCodColXCx and FIdXCx, which name the
 * statement line. New entries are made by copying an entry, appending a row and replaying the copy
 * into it.
 */
#include "MDPlugins.h"
#include "PEmBaixa.h"
#include "PEmXCx.h"
#include "PEuBaixaCampos.h"
#include "PEuHistorico.h"
#include "PEuCalc.h"
#include "PEuRelacoes.h"
#include "PEuParam.h"
#include "PEuStatusMov.h"
#include "PEuUtil.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/RecordSavepoints.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include <QtCore/QScopeGuard>
#include <QtCore/QScopedValueRollback>
#include <utility>

// Writing a settlement: the entry with its details, its statement line, the remainder of a
// partial settlement and the compensation of cheque lines, in one transaction.

namespace bc = BaixaCampos;

namespace {

const QString kAlteradoPorOutro =
    QStringLiteral("A baixa não foi efetuada. O lançamento foi alterado por outro usuário.");

// Posts a row without running its BeforePost handler. The handler is put back on failure too,
// since the dataset lives on and later posts depend on it.
void PostaSemAntesGravar(TDataSet* D)
{
  const TDataSetNotifyEvent antes = D->BeforePost;
  D->BeforePost = nullptr;
  try {
    D->Post();
  } catch (...) {
    D->BeforePost = antes;
    throw;
  }
  D->BeforePost = antes;
}

}  // namespace

void TfPEmBaixa::GravaLancamentos(bool SemPos)
{
  // The member is set before the updates are applied and keeps this value after the call, until
  // the next save sets it again.
  SemPosGravacao = SemPos;
  try {
    GravaComplemento();
    AplicaAtualizacoes();
  } catch (const Exception& e) {
    // Only the message survives: a derived exception type is lost here, so callers cannot tell
    // failures apart by type. GravaBaixa therefore notes a refused claim in a flag of its own.
    throw Exception(e.Message());
  }
  LiberaMemoriaLote();
}

// Each entry this run settled must still be open in the database. The read locks the row
// until the transaction ends (where the write transaction holds the database, it is locked
// already), so of two stations settling one entry only the first goes on; the other waits
// for it and then finds the entry no longer open. The read of a single entry also says
// whether returns point to it and whether it has transfer shares.
// A single entry opened in this operation, whose opening read those two already, is claimed
// by its own update instead when the settlement's own transaction undoes every row written
// before it (PelaGravacao): the update finds the row by every column as read, the status open
// among them, and must change one row, else the settlement stops with the same message (the
// update waits for another station's lock as the read would). Returns true when it is so.
bool TfPEmBaixa::ReivindicaLancamentos(bool Varios, bool PelaGravacao)
{
  const QString lock = DefaultConnection()->Backend()->LockClause();
  FBaixa->FReivindicado = {};
  if (!Varios) {
    const int id = bc::Inteiro(qLan, "IDLAN");
    const int coligada = CodColigadaAtual();
    // Taken and cleared in one step, so what the opening read serves one claim only; a later claim
    // of the same entry goes to the locking read.
    const TBaixa::TLidoNaAbertura lido = std::exchange(FBaixa->FLidoNaAbertura, {});
    TField* status = bc::Campo(qLan, "STATUSLAN");
    // The old status must be 0 because the update searches by the values as read. Had the entry
    // been read with status 1, the update would find its row and prove nothing about it having
    // been open.
    if (PelaGravacao && lido.Operacao != 0 && lido.Operacao == TLeiturasOperacao::Numero() && lido.IdLan == id &&
        qLan->UpdateStatus() == usModified && !status->OldValue().isNull() && status->OldValue().toInt() == 0) {
      FBaixa->FReivindicado = {id, lido.Devolucoes, lido.Repasses};
      return true;
    }
    // The parameters are positional, hence company and entry are passed three times, once for each
    // subquery and once for the row itself.
    const auto linha = OpenSQLQuery(
        QStringLiteral(
            "SELECT STATUSLAN, CASE WHEN EXISTS (SELECT 1 FROM FLAN D WHERE D.CODCOLIGADA = :1 AND "
            "D.IDDEVOLUCAO = :2) THEN 1 ELSE 0 END AS DEVOLUCOES, CASE WHEN EXISTS (SELECT 1 FROM FREPASSE R WHERE "
            "R.CODCOLIGADA = :3 AND R.IDLAN = :4) THEN 1 ELSE 0 END AS REPASSES FROM FLAN WHERE CODCOLIGADA = :5 AND "
            "IDLAN = :6") +
            lock,
        {coligada, id, coligada, id, coligada, id});
    // A row that is gone or has a null status is refused just like one that is no longer open. The
    // cached changes are dropped, so the refused settlement is not written by a later save.
    if (linha->IsEmpty() || linha->Fields(0)->IsNull() || linha->Fields(0)->AsInteger() != 0) {
      qLan->CancelUpdates();
      throw Exception(kAlteradoPorOutro);
    }
    FBaixa->FReivindicado = {id, linha->Fields(1)->AsInteger() != 0, linha->Fields(2)->AsInteger() != 0};
    return false;
  }
  const QString sql = QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2") + lock;
  QList<int> ids;
  const int atual = bc::Inteiro(qLan, "IDLAN");
  for (qLan->First(); !qLan->Eof(); qLan->Next()) {
    TField* status = bc::Campo(qLan, "STATUSLAN");
    // Only entries this run moved from open to another status are claimed. With old and new
    // statuses 0 to 1, 1 to 1 and 0 to 0, just the first is checked; the others were merely opened
    // alongside.
    if (status->AsInteger() != 0 && status->OldValue().toInt() == 0)
      ids << bc::Inteiro(qLan, "IDLAN");
  }
  qLan->Locate(QStringLiteral("IDLAN"), atual);
  // The reads follow in a second loop, with the cursor already back on the caller's entry. One
  // refused entry stops the whole group.
  for (int id : ids) {
    const QVariant status = ExecSQLValor(sql, {CodColigadaAtual(), id}, QVariant());
    if (status.isNull() || status.toInt() != 0) {
      qLan->CancelUpdates();
      throw Exception(kAlteradoPorOutro);
    }
  }
  return false;
}

void TfPEmBaixa::GravaBaixa(bool Cheque, bool Varios, bool GeraExtrato)
{
  TDatabase* db = DefaultConnection();
  // True when this call owns the transaction. Only then does it commit, roll back, switch the
  // savepoints off or allow the claim by update, as all of these rely on a failure undoing
  // everything from here on.
  const bool inicio = !db->InTransaction();
  if (inicio)
    db->StartTransaction();
  // a failure rolls back this transaction whole: the writes of the entries need no savepoint
  struct TDesfeitaInteira {
    bool& Valor;
    const bool Antes;
    ~TDesfeitaInteira() { Valor = Antes; }
  } desfeita{TransacaoDesfeitaInteira, TransacaoDesfeitaInteira};
  if (inicio)
    TransacaoDesfeitaInteira = true;
  // what the claim read holds for this writing only
  struct TEsqueceReivindicado {
    TBaixa* B;
    ~TEsqueceReivindicado() { B->FReivindicado = {}; }
  } esquece{FBaixa.get()};
  // an entry claimed by its own update: an update that found no row is the claim refused
  bool recusada = false;
  const TUpdateErrorEvent erroAntes = qLan->OnUpdateError;
  // The handler set below refers to local variables of this call, so it must be off the dataset
  // before they go out of scope, whichever way the call ends.
  const auto restauraErro = qScopeGuard([this, &erroAntes] { qLan->OnUpdateError = erroAntes; });
  try {
    // The claim looks at the update status and old values of the rows, so an edit still open has
    // to be posted first.
    if (bc::EmEdicao(qLan))
      qLan->Post();
    if (ReivindicaLancamentos(Cheque && Varios, inicio))
      qLan->OnUpdateError = [&recusada, &erroAntes](TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A) {
        QString texto;
        // Only an update that found no row means the entry was taken; any other error goes to the
        // handler that was there before, if there was one.
        if (BDEErrorCode(E, texto) == DbiErr::UpdateFailed) {
          recusada = true;
          throw Exception(kAlteradoPorOutro);
        }
        if (erroAntes)
          erroAntes(D, E, K, A);
      };
    DiarioBaixa.clear();
    SeqDiarioBaixa.clear();
    if (!(Cheque && Varios))
      FBaixa->GeraDiarioBaixa(DiarioBaixa, SeqDiarioBaixa);
    // With several entries, journal and transfer shares are handled row by row before the save,
    // and AposGravar is called here for each modified row because the save below is told to skip
    // the after-save step. A single entry gets its journal above and its share adjustment after
    // the save.
    if (Cheque && Varios) {
      const int atual = bc::Inteiro(qLan, "IDLAN");
      for (qLan->First(); !qLan->Eof(); qLan->Next()) {
        if (bc::Inteiro(qLan, "STATUSLAN") == 1)
          FBaixa->GeraDiarioBaixa(DiarioBaixa, SeqDiarioBaixa);
        FBaixa->AjustaVlrRepasse(Repasses);
        if (qLan->UpdateStatus() == usModified)
          AposGravar(ukModify);
      }
      qLan->Locate(QStringLiteral("IDLAN"), atual);
    }
    // Comes before the save so that the keys of the new statement line are written with the entry
    // itself.
    if (!Cheque)
      GeraExtratos(GeraExtrato, Varios);
    GravaLancamentos(Cheque && Varios);
    // Must follow the save, as the cheque lines and their state are looked up in the database.
    if (Cheque)
      CompensaExtratosCheque();
    if (!(Cheque && Varios))
      FBaixa->AjustaVlrRepasse(Repasses);
    // Sets DifBxParcial back to zero when it is done, so the second call further down makes an
    // entry only if a step in between has asked for another remainder.
    GeraParcelaBaixaParcial();
    GeraLancamentosTributos();
    if (!(Cheque && Varios))
      FBaixa->ProcessaVinculos(false);
    FBaixa->NotificaBaixaLancamento();
    // BaixaNotaCredito leaves qLan on the last linked entry it opened, so the tax step that
    // follows works on that entry and no longer on the credit note.
    if (ParametrosPecuno()->UsarNotaCredito && FBaixa->EhNotaCredito(qLan)) {
      BaixaNotaCredito();
      GeraLancamentosTributos();
    }
    // the remainder of a linked return, or of the last entry a credit note paid, settled in part
    GeraParcelaBaixaParcial();
    FBaixa->AtualizaVencimentoIRRF();
    if (inicio)
      db->Commit();
  } catch (...) {
    if (bc::EmEdicao(wtValores))
      wtValores->Cancel();
    // The transaction may already have ended through the failure itself, so it is checked before
    // rolling back.
    if (inicio && db->InTransaction())
      db->Rollback();
    // as a refused claim read: the entry is read again by the next settlement
    if (recusada)
      qLan->CancelUpdates();
    throw;
  }
}

// Creates the statement line from the buffered rows and writes its keys into the current entry.
// With nothing to create, an entry is still tied to the line the engine already names; without
// such a line it is left as it is.
void TfPEmBaixa::GeraExtratos(bool GeraExtrato, bool)
{
  try {
    if (GeraExtrato && cdsXCx->Active() && !cdsXCx->IsEmpty()) {
      cdsXCx->First();
      int coligada = 0, idXCx = 0;
      // in a transaction undone whole on failure the line's rows need no savepoint each
      TDatabase* db = DefaultConnection();
      // Both switches last until the end of this block, so what is written afterwards behaves as
      // before.
      const TRecordSavepointsOff semMarcas(db, TransacaoDesfeitaInteira && db->InTransaction() && RecordSavepoints(db));
      // and its row goes to the server with the settlement's next statement
      const QScopedValueRollback comOProximo(FXCx->qExtrato->InsertsWithNext,
                                             TransacaoDesfeitaInteira && db->InTransaction());
      FXCx->IncluiExtratoDataSet(cdsXCx, bc::Inteiro(qLan, "TIPOCONTABILLAN"), coligada, idXCx, qLan);
      FBaixa->FCodColXCx = coligada;
      FBaixa->FIdXCx = idXCx;
    }
  } catch (...) {
    cdsXCx->CancelUpdates();
    throw;
  }
  cdsXCx->CancelUpdates();
  if (FBaixa->FIdXCx <= 0)
    return;
  bc::EditaSeParado(qLan);
  bc::Campo(qLan, "CODCOLXCX")->SetAsInteger(FBaixa->FCodColXCx);
  bc::Campo(qLan, "IDXCX")->SetAsInteger(FBaixa->FIdXCx);
  // The entry was already posted by the settlement; only the two keys changed, so the BeforePost
  // handler is not run a second time for them.
  PostaSemAntesGravar(qLan);
}

// Without a partial cheque, at most the engine's line is compensated, on the compensation date or,
// failing that, the settlement date. With one, each open cheque line of the entry is compensated
// on the settlement date.
void TfPEmBaixa::CompensaExtratosCheque()
{
  if (ParametroPagRec(bc::Inteiro(qLan, "PAGREC")))
    return;
  const QDate baixa = bc::Data(qLan, "DATABAIXA");
  if (!FBaixa->TemChequeParcial()) {
    if (FBaixa->FIdXCx > 0 && FBaixa->FCompensaExtrato)
      FXCx->CompensaExtrato(FBaixa->FCodColXCx, FBaixa->FIdXCx, false,
                            FBaixa->FDataCompensacao.isValid() ? FBaixa->FDataCompensacao : baixa);
    return;
  }
  const int coligada = CodColigadaAtual();
  QList<QPair<int, int>> linhas;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDXCX FROM FXCX WHERE CODCOLIGADA = :1 AND IDLAN = "
                                             ":2 AND TIPO IN (:3, :4) AND COMPENSADO = :5"),
                              {coligada, bc::Inteiro(qLan, "IDLAN"), 7, 12, 0});
  // The keys are collected before anything is compensated, because the compensation concerns the
  // very column the query filters by.
  for (q->First(); !q->Eof(); q->Next())
    linhas << qMakePair(q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger());
  // The line the entry points to need not carry the entry's id, so the query can miss it. It is
  // added only if absent from the list and still uncompensated, which keeps it from being
  // compensated twice.
  if (!bc::Nulo(qLan, "IDXCX")) {
    const QPair<int, int> propria{bc::Inteiro(qLan, "CODCOLXCX"), bc::Inteiro(qLan, "IDXCX")};
    if (!linhas.contains(propria) &&
        ExistsSQL(QStringLiteral("SELECT 1 FROM FXCX WHERE CODCOLIGADA = :1 AND IDXCX = :2 AND TIPO IN (:3, :4) AND "
                                 "COMPENSADO = :5"),
                  {propria.first, propria.second, 7, 12, 0}))
      linhas << propria;
  }
  for (const auto& [col, id] : linhas)
    FXCx->CompensaExtrato(col, id, false, baixa);
}

// Copies the tax rows with a positive value to the remainder. They stay cached here; the save that
// follows in GeraParcelaBaixaParcial writes them.
void TfPEmBaixa::CopiaTributosParcela(int IdLan)
{
  if (!CDSTrbLan->Active() || CDSTrbLan->IsEmpty())
    return;
  if (!qTrbLan->Active())
    qTrbLan->Open();
  for (CDSTrbLan->First(); !CDSTrbLan->Eof(); CDSTrbLan->Next()) {
    if (bc::Valor(CDSTrbLan, "VALOR") <= Currency())
      continue;
    qTrbLan->Append();
    for (int i = 0; i < CDSTrbLan->FieldCount(); ++i) {
      TField* origem = CDSTrbLan->Fields(i);
      const QString nome = origem->FieldName.toUpper();
      // The row's own key and the entry's id must not come from the source: the first would repeat
      // an existing key, the second is set to the new entry below.
      if (nome == u"IDTRBLAN" || nome == u"IDLAN")
        continue;
      // Fields are matched by name, so a buffer column the table does not have is passed over.
      if (TField* destino = qTrbLan->FindField(nome))
        destino->SetValue(origem->Value());
    }
    bc::Campo(qTrbLan, "IDLAN")->SetAsInteger(IdLan);
    qTrbLan->Post();
  }
}

// What the request left open about the remainder comes from the copy: its document type, the
// new document number it was given and the due date the parameters choose.
void TfPEmBaixa::CompletaDadosParcela(TDataSet* Origem)
{
  bc::EditaSeParado(wtValores);
  if (bc::Texto(wtValores, "TipoDoc").trimmed().isEmpty())
    bc::Campo(wtValores, "TipoDoc")->SetAsString(bc::Texto(qLan, "CODTDO"));
  if (bc::Texto(wtValores, "NumeroDocumento").trimmed().isEmpty())
    bc::Campo(wtValores, "NumeroDocumento")->SetAsString(bc::Texto(qLan, "NUMERODOCUMENTO"));
  if (bc::Nulo(wtValores, "DataVencimento")) {
    QString texto;
    PEuUtil::ValorDataPorTipo(ParametrosPecuno()->DataVencParcela, Origem, texto);
    QDateTime dia;
    // An empty text or one that is no date falls back to the due date of the source entry, so the
    // request does not go on with an unparsed value.
    if (texto.isEmpty() || !DbConvert::TryStrToDateTime(texto, dia))
      dia = bc::Campo(Origem, "DATAVENCIMENTO")->AsDateTime();
    bc::Campo(wtValores, "DataVencimento")->SetAsDateTime(dia);
  }
  wtValores->Post();
}

// Turns the unpaid rest of a partial settlement into a new entry copied from its source. A rest of
// zero or less makes none, so calling it again is harmless once the value has been cleared.
void TfPEmBaixa::GeraParcelaBaixaParcial()
{
  if (wtValores->IsEmpty() || bc::Valor(wtValores, "DifBxParcial") <= Currency())
    return;
  const int idBaixado = bc::Inteiro(qLan, "IDLAN");
  // Clearing the rest is what keeps a later call from making the same remainder twice; the cursor
  // then returns to the settled entry, if it is among the rows open.
  const auto fim = [this, idBaixado] {
    bc::EditaSeParado(wtValores);
    bc::SetValor(wtValores, "DifBxParcial", Currency());
    wtValores->Post();
    if (qLan->Active() && !qLan->IsEmpty() && bc::Inteiro(qLan, "IDLAN") != idBaixado)
      qLan->Locate(QStringLiteral("IDLAN"), idBaixado);
  };
  try {
    PreparaReproducao(true, false, true);
    const int tipo = FBaixa->FTipoBaixaParcialVinculo;
    int idOrigem = idBaixado;
    // For types 1 and 2 the remainder belongs to the linked entry named in IdLanVinc. Otherwise it
    // belongs to the current one, as with type 3, which BaixaNotaCredito sets while the partly
    // paid entry is still current.
    if (tipo != 1 && tipo != 2) {
      CopiaLancamentoAtual();
      CopiaRateioCCusto();
    } else {
      idOrigem = bc::Inteiro(wtValores, "IdLanVinc");
      CopiaLancamentoPorId(idOrigem);
      CopiaRateioPorId(idOrigem);
    }
    const auto origem = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                                     {CodColigadaAtual(), idOrigem});
    qLan->Append();
    ReproduzLancamentos(true, true);
    CompletaDadosParcela(origem.get());
    FBaixa->PreparaParcelaBaixaParcial(origem.get(), idOrigem);
    ReproduzRateios();
    // The command runs before the Post, while the new row is still in edit, so a plugin is handed
    // the remainder together with the id of the settled entry.
    if (TQXSPlugin* plugins = QXSPlugin())
      if (plugins->Commands()->IsRegistered(QStringLiteral("ccOnGeraBaixaParcial"))) {
        TPlgGenerico evento;
        evento.DataSet = qLan;
        evento.Valor = idBaixado;
        plugins->Commands()->Execute(QStringLiteral("ccOnGeraBaixaParcial"), false, &evento);
      }
    qLan->Post();
    const int novo = bc::Inteiro(qLan, "IDLAN");
    // The relation needs the new id, so it is made after the Post; type 11 links source and
    // remainder.
    FBaixa->IncluiRelacaoLan(idOrigem, novo, 11);
    if (FBaixa->GeraExtratoParcela())
      GeraExtratos(true, false);
    if (bc::Inteiro(qLan, "STATUSLAN") == 1)
      AtualizaStatusMovimentoBaixa(qLan, false);
    // Two saves: the entry goes first, then the tax rows that carry its id.
    GravaLancamentos(false);
    CopiaTributosParcela(novo);
    GravaLancamentos(false);
  } catch (...) {
    if (bc::EmEdicao(qLan))
      qLan->Cancel();
    // A failure while tidying up is dropped, so the caller gets the error that stopped the
    // remainder.
    try {
      fim();
    } catch (...) {
    }
    throw;
  }
  fim();
}

// ---------------------------------------------------------------------------
// Payment entries of the taxes withheld at settlement

void TfPEmBaixa::GeraLancamentosTributos()
{
  if (!qLan->Active() || qLan->IsEmpty())
    return;
  const int atual = bc::Inteiro(qLan, "IDLAN");
  // An entry qualifies when it is settled, dated 2004-02-01 or later (2004-01-31 is refused),
  // payable or a linked return, and has a tax row of at least 0.01. The query comes last, so
  // entries ruled out by their own fields cost no read.
  const auto qualifica = [this] {
    if (bc::Inteiro(qLan, "STATUSLAN") != 1 || bc::Nulo(qLan, "DATABAIXA") ||
        bc::Data(qLan, "DATABAIXA") < QDate(2004, 2, 1))
      return false;
    if (bc::Inteiro(qLan, "PAGREC") != 2 && !FBaixa->EhDevolucaoVinculada(qLan))
      return false;
    return ExistsSQL(QStringLiteral("SELECT 1 FROM FTRBLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND VALOR >= :3"),
                     {CodColigadaAtual(), bc::Inteiro(qLan, "IDLAN"), 0.01});
  };
  QList<int> ids;
  // The ids are gathered before any tax entry is made, since making them appends rows to the
  // dataset being walked.
  if (qLan->RecordCount() > 1) {
    for (qLan->First(); !qLan->Eof(); qLan->Next())
      if (qualifica())
        ids << bc::Inteiro(qLan, "IDLAN");
    qLan->Locate(QStringLiteral("IDLAN"), atual);
  } else if (qualifica())
    ids << atual;
  for (int id : ids)
    GeraLancamentosTributosLan(id);
  if (!ids.isEmpty())
    qLan->Locate(QStringLiteral("IDLAN"), atual);
}

void TfPEmBaixa::GeraLancamentosTributosLan(int IdLan)
{
  // the entries already made for this settlement are not made again
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM FRELLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND TIPOREL = :3"),
                {CodColigadaAtual(), IdLan, 9}))
    return;
  qLan->Locate(QStringLiteral("IDLAN"), IdLan);
  struct TTributo {
    QString CodTrb, CodRetencao;
    Currency Valor;
  };
  QList<TTributo> tributos;
  ForEachSQLRecord(QStringLiteral("SELECT CODTRB, CODRETENCAO, VALOR FROM FTRBLAN WHERE CODCOLIGADA = :1 AND IDLAN = "
                                  ":2 AND VALOR >= :3 ORDER BY IDTRBLAN"),
                   {CodColigadaAtual(), IdLan, 0.01}, [&](TDataSet* R) {
                     tributos << TTributo{bc::Texto(R, "CODTRB"), bc::Texto(R, "CODRETENCAO"), bc::Valor(R, "VALOR")};
                   });
  if (tributos.isEmpty())
    return;
  // The entry and its cost centre split are copied once, and the entry copy is then replayed into
  // a new row for each tax.
  PreparaReproducao(false, false, true);
  CopiaLancamentoAtual();
  CopiaRateioCCusto();
  QString historico;
  MontaHistoricoLancamento(ParametrosPecuno()->DefaultHistTributo, qLan, IdLan, historico);
  const auto origem = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                                   {CodColigadaAtual(), IdLan});
  try {
    for (const TTributo& t : tributos) {
      qLan->Append();
      ReproduzLancamentos(true, false);
      // Each tax starts from a fresh copy of the text, as the replacement uses up the
      // placeholders.
      QString texto = historico;
      texto.replace(QStringLiteral("[TRB]"), t.CodTrb);
      texto.replace(QStringLiteral("[RET]"), t.CodRetencao);
      FBaixa->PreencheLancamentoTributo(origem.get(), t.CodTrb, IdLan, texto, t.Valor);
      qLan->Post();
      FBaixa->IncluiRelacaoLan(IdLan, bc::Inteiro(qLan, "IDLAN"), 9);
      GravaLancamentos(false);
      // Back to the source entry, so the next tax does not start from the row just appended.
      qLan->Locate(QStringLiteral("IDLAN"), IdLan);
    }
  } catch (...) {
    if (bc::EmEdicao(qLan))
      qLan->Cancel();
    throw;
  }
}

// ---------------------------------------------------------------------------
// Entries paid by a credit note

void TfPEmBaixa::BaixaNotaCredito()
{
  // Pays the linked entries in ascending order of original value until the credit is used up. With
  // a credit of 100 and net values 60, 30, 50 and 70, the totals run 60, 90, 140: two are paid in
  // full, the third leaves 40 open and the fourth is released.
  const int idNota = bc::Inteiro(qLan, "IDLAN");
  const Currency credito = bc::Valor(qLan, "VALORNOTACREDITO");
  const int coligada = CodColigadaAtual();
  MensagensNotaCredito.clear();
  struct TVinculado {
    int IdLan;
    QString Numero;
    Currency Liquido;
    Currency Valor;  // VALORORIGINAL
  };
  QList<TVinculado> vinculados;
  {
    // Read as a whole beforehand, because settling changes the status the query selects by. The
    // read takes no locks, so each entry is claimed again before it is settled.
    const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA   = :Coligada AND       "
                                               "IDNOTACREDITO = :IDLan AND       STATUSLAN     = :Status ORDER BY "
                                               "VALORORIGINAL"),
                                {coligada, idNota, 0});
    for (q->First(); !q->Eof(); q->Next())
      vinculados << TVinculado{bc::Inteiro(q.get(), "IDLAN"), bc::Texto(q.get(), "NUMERODOCUMENTO"),
                               CalculaValorLiquido(q.get(), nullptr, true, FBaixa->FDataBaixa),
                               bc::Valor(q.get(), "VALORORIGINAL")};
  }
  if (vinculados.isEmpty())
    throw Exception(
        QStringLiteral("Erro - (Baixa do(s) lançamento(s) vinculado(s) à Nota de Crédito).\r   Não há "
                       "lançamento(s) vinculado(s) a esta Nota de Crédito."));
  // nothing is asked while the linked entries are settled, and the request's values belong
  // to the credit note: all come back at the end
  TBaixa* b = FBaixa.get();
  TSetNotifyEvents salvos;
  TSetNotifyEvents* eventos = b->Eventos();
  salvos.OnConfirmaBaixa = std::exchange(eventos->OnConfirmaBaixa, nullptr);
  salvos.OnDadosBaixaParcial = std::exchange(eventos->OnDadosBaixaParcial, nullptr);
  salvos.OnPergunta = std::exchange(eventos->OnPergunta, nullptr);
  salvos.OnPerguntaBaixaParcial = std::exchange(eventos->OnPerguntaBaixaParcial, nullptr);
  // Restoring in a destructor also covers a failure in the middle, after which the engine must not
  // be left without its questions.
  struct TRestaura {
    TBaixa* B;
    TSetNotifyEvents* E;
    TSetNotifyEvents* S;
    Currency ValorBaixa, Desconto, Juros, Multa;
    bool Fixos, GeraParcela;
    ~TRestaura()
    {
      E->OnConfirmaBaixa = S->OnConfirmaBaixa;
      E->OnDadosBaixaParcial = S->OnDadosBaixaParcial;
      E->OnPergunta = S->OnPergunta;
      E->OnPerguntaBaixaParcial = S->OnPerguntaBaixaParcial;
      B->FValorBaixa = ValorBaixa;
      B->FDescontoInformado = Desconto;
      B->FJurosInformado = Juros;
      B->FMultaInformada = Multa;
      B->FValoresInformadosFixos = Fixos;
      B->FGeraParcela = GeraParcela;
    }
  } restaura{b,
             eventos,
             &salvos,
             std::exchange(b->FValorBaixa, Currency()),
             std::exchange(b->FDescontoInformado, Currency()),
             std::exchange(b->FJurosInformado, Currency()),
             std::exchange(b->FMultaInformada, Currency()),
             std::exchange(b->FValoresInformadosFixos, false),
             std::exchange(b->FGeraParcela, false)};
  // Names the entry for the error text; until the first linked entry is reached that is the credit
  // note itself.
  int atual = idNota;
  try {
    Currency total;
    int n = 0;
    // The test is strict: when the credit is exactly used up, say 90 after 60 and 30, the next
    // entry is not started with nothing to pay it.
    for (; n < vinculados.size() && credito > total; ++n) {
      const TVinculado& v = vinculados.at(n);
      atual = v.IdLan;
      total += v.Liquido;
      // Writing 0 over 0 changes no data, but it locks the row and its count tells whether the
      // entry is still open; anything but one row stops the run.
      if (ExecSQLCommand(QStringLiteral("UPDATE FLAN SET STATUSLAN = 0 WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND "
                                        "STATUSLAN = 0"),
                         {coligada, v.IdLan}) != 1)
        throw Exception(kAlteradoPorOutro);
      AbreLancamentoColigadaAtual(v.IdLan);
      bc::EditaSeParado(qLan);
      // Holds the part the credit does not cover: zero while the credit suffices, 140 - 100 = 40
      // for the third entry of the example.
      bc::SetValor(qLan, "VALORNOTACREDITO", credito >= total ? Currency() : total - credito);
      qLan->Post();
      b->FTipoBaixaParcialVinculo = 0;
      b->BaixaLancamentoSemCheque(false, false);
      GravaLancamentos(false);
      b->NotificaBaixaLancamento();
      // Can only be true in the last round, as the loop condition then fails. The remainder is not
      // made here: GravaBaixa calls GeraParcelaBaixaParcial after this method, which finds type 3
      // and the 40 in DifBxParcial.
      if (credito < total) {
        // the last entry is settled in part: its rest becomes a new entry
        b->FTipoBaixaParcialVinculo = 3;
        bc::EditaSeParado(wtValores);
        bc::SetValor(wtValores, "ValorBruto", v.Valor);
        bc::SetValor(wtValores, "DifBxParcial", total - credito);
        wtValores->Post();
      }
    }
    // Continues where the payment loop stopped: entries the credit did not reach lose their link
    // to the note and are listed for the user, under a heading added once.
    for (; n < vinculados.size(); ++n) {
      const TVinculado& v = vinculados.at(n);
      ExecSQLCommand(QStringLiteral("UPDATE FLAN SET IDNOTACREDITO = NULL WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                     {coligada, v.IdLan});
      if (MensagensNotaCredito.isEmpty())
        MensagensNotaCredito << QStringLiteral(
            "Foram vinculados lançamentos cuja soma excede o valor da Nota de Crédito.\rLançamento(s) não "
            "baixado(s):\r");
      MensagensNotaCredito << QStringLiteral("Ref: %1  Número documento: %2").arg(v.IdLan).arg(v.Numero);
    }
    GravaLancamentos(true);
  } catch (const Exception& e) {
    // The entry's number is put in front of the message and the failure goes on, so GravaBaixa
    // still undoes the credit note along with the entries already paid if the transaction is its
    // own.
    throw Exception(QStringLiteral("Erro ao baixar o lançamento ref. \"%1\" vinculado à Nota de Crédito. %2")
                        .arg(atual)
                        .arg(u'\r' + e.Message()));
  }
}
