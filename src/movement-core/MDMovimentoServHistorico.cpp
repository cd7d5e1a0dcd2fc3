// The movement service: histories of the movement and of its items, loaded into the
// module's history buffers, written back row by row and copied from another movement.
#include "MDCacheTMV.h"
#include "MDLookup.h"
#include "MDMovHistorico.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"

namespace {

bool HistEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// An insert in progress stays an insert: Edit is called only when the row is in neither edit nor
// insert state, so pending values are kept.
void HistEdita(TDataSet* D)
{
  if (!HistEditando(D))
    D->Edit();
}

// A TClientDataSet drops its rows in a single call. Any other dataset is emptied by deleting row
// by row, so its delete events run for each one.
void HistEsvazia(TDataSet* D)
{
  if (auto* c = dynamic_cast<TClientDataSet*>(D)) {
    c->EmptyDataSet();
    return;
  }
  D->First();
  // Each Delete shrinks the set and leaves the cursor on a remaining row, so the loop ends without
  // calling Next.
  while (!D->IsEmpty())
    D->Delete();
}

// This wipes the ReadOnly flag of every field and keeps no copy, so callers must run
// SaveFieldsReadOnly first and RestoreFieldsReadOnly afterwards.
void HistSemLeitura(TDataSet* D)
{
  for (int i = 0; i < D->FieldCount(); ++i)
    D->Fields(i)->ReadOnly = false;
}

// Open does nothing on an active dataset, so the Close is what forces the rows to be read again.
void HistReabre(TDataSet* D)
{
  D->Close();
  D->Open();
}

}  // namespace

// The text column depends on the movement type. The loads and the writes both take it from here,
// so text is read from the column it is saved in. It is joined into the SQL because a column name
// cannot be a bound parameter.
QString TMovimentoServ::ColunaHistorico() const { return CampoHistoricoTmv(Tmv()); }

void TMovimentoServ::AjustaTextoHistorico(const QString& Texto, QString& Resultado) const
{
  Resultado = AjustaTamanhoHistorico(Tmv(), Texto);
}

// Flag is a pending request passed by reference. It is lowered only after the command returns, so
// an exception leaves it raised and the deletion still pending.
void TMovimentoServ::ExcluiHistoricoMov(bool& Flag)
{
  if (!Flag)
    return;
  ExecSQLCommand(QStringLiteral("DELETE FROM TMOVHISTORICO WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"),
                 {GetCodColigada(), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant()});
  Flag = false;
}

void TMovimentoServ::InsereHistoricoMov(bool& Flag, QString& Texto)
{
  if (!Flag)
    return;
  ExecSQLCommand(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, ") + ColunaHistorico() +
                     QStringLiteral(") VALUES (:CODCOLIGADA, :IDMOV, :HISTORICO)"),
                 {GetCodColigada(), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant(), Texto});
  // Text and flag are cleared only once the INSERT has gone through; if it throws, the caller
  // still holds both.
  Texto.clear();
  Flag = false;
}

// An UPDATE creates no row, so a movement without a stored history would silently keep none.
// ExisteHistoricoMov tells the two cases apart. The values follow the order of the placeholders,
// with the text first.
void TMovimentoServ::AlteraHistoricoMov(bool& Flag, QString& Texto)
{
  if (!Flag)
    return;
  ExecSQLCommand(QStringLiteral("UPDATE TMOVHISTORICO SET ") + ColunaHistorico() +
                     QStringLiteral(" = :HISTORICO WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"),
                 {Texto, GetCodColigada(), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant()});
  Texto.clear();
  Flag = false;
}

// NOLOCK reads without waiting for other transactions, so a row that is not yet committed can
// count as existing.
bool TMovimentoServ::ExisteHistoricoMov()
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TMOVHISTORICO ") + QStringLiteral(" (NOLOCK) ") +
                       QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV"),
                   {GetCodColigada(), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant()});
}

// Unlike the movement versions, the item versions take Flag by value: they test it but cannot
// lower it, so resetting it is up to the caller.
void TMovimentoServ::ExcluiHistoricoItem(bool Flag, int NSeqItmMov)
{
  if (!Flag)
    return;
  ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVHISTORICO WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV "
                                "AND NSEQITMMOV = :NSEQITMMOV"),
                 {GetCodColigada(), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant(), NSeqItmMov});
}

void TMovimentoServ::InsereHistoricoItem(bool Flag, int NSeqItmMov, const QString& Texto)
{
  if (!Flag)
    return;
  ExecSQLCommand(QStringLiteral("INSERT INTO TITMMOVHISTORICO (CODCOLIGADA, IDMOV, NSEQITMMOV, ") + ColunaHistorico() +
                     QStringLiteral(") VALUES (:CODCOLIGADA, :IDMOV, :NSEQITMMOV, :HISTORICO)"),
                 {GetCodColigada(), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant(), NSeqItmMov,
                  Texto});
}

void TMovimentoServ::AlteraHistoricoItem(bool Flag, int NSeqItmMov, const QString& Texto)
{
  if (!Flag)
    return;
  ExecSQLCommand(QStringLiteral("UPDATE TITMMOVHISTORICO SET ") + ColunaHistorico() + QStringLiteral(" = :HISTORICO ") +
                     QStringLiteral("WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV = :NSEQITMMOV"),
                 {Texto, GetCodColigada(), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant(),
                  NSeqItmMov});
}

bool TMovimentoServ::ExisteHistoricoItem(int NSeqItmMov)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TITMMOVHISTORICO ") + QStringLiteral(" (NOLOCK) ") +
                       QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA ") +
                       QStringLiteral("AND IDMOV=:IDMOV AND NSEQITMMOV = :NSEQITMMOV"),
                   {GetCodColigada(), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant(), NSeqItmMov});
}

// Rebuilds the movement's history buffer as exactly one row and leaves that row in edit. The
// excluded modes and any EDICAOHISTORMOV other than 1 or 2 return early and leave the buffer as it
// was.
void TMovimentoServ::CarregaHistoricoMov()
{
  const quint8 modo = GetModoOperacao();
  if (modo == moProcessamento || modo == moFaturamentoPedidos || modo == moDesdobramentoPedido ||
      modo == moCopiaReferencia)
    return;
  const int edicao = InteiroTmv("EDICAOHISTORMOV");
  if (edicao != 1 && edicao != 2)
    return;
  TDataSet* hst = DataSet(mccdsHSTMOV);
  if (!hst || !hst->Active())
    throw EExceptionMov(QStringLiteral("Client DataSet de Histórico de Movimento deve estar ativo!"));
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || !cab->Active())
    throw EExceptionMov(QStringLiteral("Movimento deve estar ativo!"));
  HistEsvazia(hst);
  TStatusReadOnly leitura;
  // The flags are saved before HistSemLeitura clears them, because protected fields such as IDMOV
  // have to be written here.
  SaveFieldsReadOnly(hst, leitura);
  try {
    HistSemLeitura(hst);
    hst->Append();
    hst->FieldByName(QStringLiteral("IDMOV"))->SetValue(cab->FieldByName(QStringLiteral("IDMOV"))->Value());
    TDataSet* historico = DataSet(mcTMovHistorico);
    // In moFaturamento and moDesdobramento the stored text is not read, so the row is created with
    // the key and no text.
    if (modo != moFaturamento && modo != moDesdobramento && historico) {
      HistReabre(historico);
      if (!historico->IsEmpty())
        hst->FieldByName(QStringLiteral("HISTORICO"))
            ->SetAsString(historico->FieldByName(ColunaHistorico())->AsString());
      historico->Close();
    }
    // Loaded text counts as unchanged; CopiaHistoricoMov and MarcaHistoricoItemAlterado are what
    // raise MODIFICADO.
    hst->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(false);
    hst->Post();
  } catch (...) {
    // The half-filled row is cancelled before the read-only flags return, then the exception goes
    // on to the caller.
    if (HistEditando(hst))
      hst->Cancel();
    RestoreFieldsReadOnly(hst, leitura);
    throw;
  }
  RestoreFieldsReadOnly(hst, leitura);
  hst->Edit();
}

// Gives the buffer one row per item, with or without a stored text. With items 1, 2 and 3 and a
// history for item 2 only, it gets three rows, the first and third with empty text.
void TMovimentoServ::CarregaHistoricoItens()
{
  const quint8 modo = GetModoOperacao();
  TDataSet* itens = DataSet(mcTItmMov);
  // Apart from moNormal and moReaberturaPedido, a mode must be numbered 8 or higher to load item
  // histories.
  if ((modo != moNormal && modo != moReaberturaPedido && modo < 8) || InteiroTmv("EDITAHISTORIT") == 0 || !itens ||
      !itens->Active())
    return;
  TDataSet* hst = DataSet(mccdsHSTITEM);
  if (!hst || !hst->Active())
    throw EExceptionMov(QStringLiteral("Client DataSet de Histórico do Item de Movimento deve estar ativo!"));
  if (DataSet(mcTMov)->State() == dsInsert)
    return;
  TDataSet* historico = DataSet(mcTItemHistorico);
  if (historico)
    HistReabre(historico);
  TStatusReadOnly leitura;
  SaveFieldsReadOnly(hst, leitura);
  TItensDataSetProps estado;
  // The loop below moves the item cursor, so the dataset's state is saved here and restored on
  // both the normal and the failing path.
  SaveDataSetState(estado, itens, false, true, false);
  const QString coluna = ColunaHistorico();
  try {
    HistSemLeitura(hst);
    HistEsvazia(hst);
    for (itens->First(); !itens->Eof(); itens->Next()) {
      const QVariant seq = itens->FieldByName(QStringLiteral("NSEQITMMOV"))->Value();
      hst->Append();
      QString texto;
      if (historico && historico->Locate(QStringLiteral("NSEQITMMOV"), seq))
        texto = historico->FieldByName(coluna)->AsString();
      hst->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(texto);
      hst->FieldByName(QStringLiteral("IDMOV"))->SetValue(itens->FieldByName(QStringLiteral("IDMOV"))->Value());
      hst->FieldByName(QStringLiteral("SEQUENCIAL"))->SetValue(seq);
      hst->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(false);
      hst->Post();
    }
  } catch (...) {
    if (HistEditando(hst))
      hst->Cancel();
    RestoreFieldsReadOnly(hst, leitura);
    RestoreDataSetState(estado, itens, false, false);
    if (historico)
      historico->Close();
    throw;
  }
  RestoreFieldsReadOnly(hst, leitura);
  RestoreDataSetState(estado, itens, false, false);
  // The items are back in their saved state by now, so the buffer is moved to the current item's
  // row and opened for typing.
  if (!itens->IsEmpty() &&
      hst->Locate(QStringLiteral("SEQUENCIAL"), itens->FieldByName(QStringLiteral("NSEQITMMOV"))->Value()))
    hst->Edit();
  if (historico)
    historico->Close();
}

// Finds the source movement by branch, number and the current type, then puts its history into the
// buffer under the current movement's IDMOV. Nothing is written to the history table here. If no
// movement matches, the buffer stays untouched.
void TMovimentoServ::CopiaHistoricoMov(const QString& NumeroMov, const QString& CodFilial)
{
  bool numero = false;
  int filial = CodFilial.trimmed().toInt(&numero);
  // Text that is not a number becomes branch -1: " 12 " searches branch 12, while "A1" or an empty
  // text searches -1.
  if (!numero)
    filial = -1;
  const QVariant idMov =
      BuscaValor(QStringLiteral("SELECT IDMOV FROM TMOV ") + QStringLiteral(" (NOLOCK) ") +
                     QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA AND ") +
                     QStringLiteral("CODFILIAL=:CODFILIAL AND NUMEROMOV=:NUMEROMOV AND CODTMV=:CODTMV"),
                 QStringLiteral("IDMOV"), {GetCodColigada(), filial, NumeroMov, FCodTmv});
  if (idMov.isNull())
    return;
  const QString texto =
      ExecSQLValor(QStringLiteral("SELECT ") + ColunaHistorico() +
                       QStringLiteral(" FROM TMOVHISTORICO (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                   {GetCodColigada(), idMov}, QString())
          .toString();
  TDataSet* hst = DataSet(mccdsHSTMOV);
  TDataSet* cab = DataSet(mcTMov);
  // The buffer holds a single movement row, so an existing one is overwritten and a row is
  // appended only when there is none.
  if (hst->IsEmpty())
    hst->Append();
  else
    HistEdita(hst);
  hst->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(texto);
  hst->FieldByName(QStringLiteral("IDMOV"))->SetValue(cab->FieldByName(QStringLiteral("IDMOV"))->Value());
  hst->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
  hst->Post();
  // The header is opened and a field assigned its own value, which marks the movement as changed
  // although no header data differs.
  HistEdita(cab);
  TField* coligada = cab->FieldByName(QStringLiteral("CODCOLIGADA"));
  coligada->SetValue(coligada->Value());
}

// Leaves both the item and its history row in edit, without posting. The buffer must already be on
// the item's row, since SEQUENCIAL is overwritten with the current item's number.
void TMovimentoServ::MarcaHistoricoItemAlterado()
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* hst = DataSet(mccdsHSTITEM);
  if (!itens || !hst)
    return;
  HistEdita(itens);
  HistEdita(hst);
  TField* coligada = itens->FieldByName(QStringLiteral("CODCOLIGADA"));
  coligada->SetValue(coligada->Value());
  hst->FieldByName(QStringLiteral("SEQUENCIAL"))->SetValue(itens->FieldByName(QStringLiteral("NSEQITMMOV"))->Value());
  hst->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
}
