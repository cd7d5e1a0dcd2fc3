/*
 * Saves and deletes a movement type together with its companion rows, and converts the short
 * histories of its movements into long ones. Salva posts the datasets and sends their cached
 * updates within one transaction: header, then item and extension rows, then the companions. The
 * caches are marked as committed only after the database commit, so a failed save keeps its
 * changes pending for another try. Exclui works in the other direction, dependants before header.
 * Both empty the shared type cache once they succeed.
 */
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDdmTipoMov.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"

namespace {

// A closed dataset, an absent column, a null and text that is not a whole number all come back as
// 0, so a caller cannot tell them from a stored 0.
int TmvGravaInteiro(const TDataSet* D, const char* Campo)
{
  const TField* f = D && D->Active() ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsString().trimmed().toInt() : 0;
}

// Tells whether Post can be called; an open dataset that is only browsing has no row to post. D
// must not be null.
bool TmvGravaEditando(const TDataSet* D) { return D->Active() && (D->State() == dsEdit || D->State() == dsInsert); }

// The tables of a type's rows besides its header, in the order they are deleted.
const char* const kTmvGravaDependentes[] = {"TITMTMV",     "TTMVEXT",         "TTRBTMV",
                                            "TTMVSERIE",   "TUSRTMV",         "TSTATUSLOTEPRDTMV",
                                            "TTMVTIPODOC", "TTMVFATURAMENTO", "ZFORMULATMV"};

}  // namespace

TDatabase* TdmTipoMov::Banco() const { return TTMV->Database(); }

QList<TQXSQuery*> TdmTipoMov::Companheiras() const
{
  // Salva walks this list twice, to apply and to commit, so a dataset added here takes part in
  // both steps. TitmTMV and TTMVEXT stay out because their CODTMV may have to be filled in before
  // they are posted.
  return {qTrbTmv, qTrbItmTmv, qSerieTmv, qUsrTMV, qStatusLotePrdTmv, qTtmvTipoDoc, qConsist, qTmvFaturamento};
}

void TdmTipoMov::Salva()
{
  TDatabase* db = Banco();
  const bool propria = !db->InTransaction();
  // ConverteHistoricos clears the flag, so its value is kept to be put back if a later step fails.
  const bool historico = HistoricoAlterado;
  if (propria)
    db->StartTransaction();
  try {
    // a save tried again after a failure edits the rows it had posted
    if (!TmvGravaEditando(TTMV))
      TTMV->Edit();
    // Post moves the row into the cached updates and ApplyUpdates sends them; the cache itself is
    // kept until CommitUpdates, after the commit.
    TTMV->Post();
    if (TTMV->UpdatesPending())
      TTMV->ApplyUpdates();
    if (HistoricoAlterado && TmvGravaInteiro(TTMV, "TIPOHISTORICO") == 1)
      ConverteHistoricos();
    // Read once the header is posted, so the item and extension rows get the code as saved. A code
    // they already have is left alone.
    const QString cod = TTMV->FieldByName(QStringLiteral("CODTMV"))->AsString();
    for (TQXSQuery* q : {TitmTMV, TTMVEXT}) {
      if (TmvGravaEditando(q)) {
        TField* f = q->FieldByName(QStringLiteral("CODTMV"));
        if (f->IsNull() || f->AsString().isEmpty())
          f->SetValue(cod);
        q->Post();
      }
      if (q->Active() && q->UpdatesPending())
        q->ApplyUpdates();
    }
    for (TQXSQuery* q : Companheiras())
      if (q->Active()) {
        // CheckBrowseMode posts a row still being typed, so that it counts among the pending
        // updates tested next.
        q->CheckBrowseMode();
        if (q->UpdatesPending())
          q->ApplyUpdates();
      }
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria)
      db->Rollback();
    // the conversion runs again with the next save
    HistoricoAlterado = historico;
    throw;
  }
  // This has to wait for the commit. If the caches were cleared inside the try, a later rollback
  // would leave nothing pending and the next save would not send the lost rows.
  for (TQXSQuery* q : {TTMV, TitmTMV, TTMVEXT})
    if (q->Active())
      q->CommitUpdates();
  for (TQXSQuery* q : Companheiras())
    if (q->Active())
      q->CommitUpdates();
  if (TCacheTMV* cache = CacheTMV())
    cache->Limpa();
  AvisaCasasDecimais();
}

void TdmTipoMov::AvisaCasasDecimais()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (!par)
    return;
  // These are warnings only, as the type is already saved. With 2 decimals for values and 4 for
  // taxes, the first message appears if EDITANATIT is set; the second does not, since it looks at
  // values alone.
  if (TmvGravaInteiro(TitmTMV, "EDITANATIT") != 0 && (par->NumDecValores() > 2 || par->NumDecTributos() > 2))
    ShowMessage(
        QStringLiteral("Para que não haja problemas de arredondamento \r\ndurante a escrituração dos "
                       "movimentos, sugerimos que o número de casas decimais \r\npara valores e tributos, seja "
                       "ajustado para 2."));
  if (TmvGravaInteiro(TitmTMV, "INTEGRARHAVRO") == 1 && par->NumDecValores() > 2)
    ShowMessage(QStringLiteral("O número de casas decimais para valores utilizadas no sistema é %1, porém o QX Havro "
                               "utiliza\rsomente 2 casas. Ao realizar a integração, os valores dos bens poderão ser "
                               "arredondados.\rRecomendamos então que os produtos a serem integrados sejam "
                               "parametrizados para utilizarem 2 casas.")
                    .arg(par->NumDecValores()));
}

void TdmTipoMov::ConverteHistoricos()
{
  // The conversion must not run twice over the same rows: afterwards HISTORICOCURTO is null, and a
  // second pass would write that empty text over HISTORICOLONGO. HistoricoAlterado guards against
  // this and is cleared at the end.
  if (!HistoricoAlterado || TmvGravaInteiro(TTMV, "TIPOHISTORICO") == 0)
    return;
  TDatabase* db = Banco();
  // Called from Salva, the conversion finds a transaction open and leaves its end to Salva;
  // otherwise it opens and ends its own.
  const bool aberta = db->InTransaction();
  ShowStatusMessage(QStringLiteral("Convertendo Históricos dos Movimentos"));
  const int coligada = CurrentCodColigada();
  try {
    // the history tables of movements; a database without them has nothing to convert
    auto historicos = [&](const char* Tabela) {
      const QString tabela = QLatin1String(Tabela);
      if (!ExisteTabela(db, tabela))
        return std::unique_ptr<TQXSQuery>();
      return OpenSQLQuery(QStringLiteral("SELECT * FROM %1(nolock) WHERE CODCOLIGADA = :CODCOLIGADA1 AND IDMOV IN "
                                         "(SELECT IDMOV FROM TMOV(nolock) WHERE CODCOLIGADA = :CODCOLIGADA2 AND CODTMV "
                                         "= :CODTMV)")
                              .arg(tabela),
                          {coligada, coligada, CodTmvHistorico});
    };
    // A pointer is null when its table is absent, which is why the loops below test it before
    // Eof().
    auto cab = historicos("TMOVHISTORICO");
    auto itens = historicos("TITMMOVHISTORICO");
    if (!aberta)
      db->StartTransaction();
    try {
      for (; cab && !cab->Eof(); cab->Next())
        ExecSQLCommand(QStringLiteral("UPDATE TMOVHISTORICO SET HISTORICOLONGO = :HISTORICO, HISTORICOCURTO = NULL "
                                      "WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"),
                       {cab->FieldByName(QStringLiteral("HISTORICOCURTO"))->AsString(), coligada,
                        cab->FieldByName(QStringLiteral("IDMOV"))->Value()});
      // A movement can have several item rows, so the sequence number completes the key; without
      // it, one item's text would be spread over all items of the movement.
      for (; itens && !itens->Eof(); itens->Next())
        ExecSQLCommand(QStringLiteral("UPDATE TITMMOVHISTORICO SET HISTORICOLONGO = :HISTORICO, HISTORICOCURTO = "
                                      "NULL WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV = "
                                      ":NSEQITMMOV"),
                       {itens->FieldByName(QStringLiteral("HISTORICOCURTO"))->AsString(), coligada,
                        itens->FieldByName(QStringLiteral("IDMOV"))->Value(),
                        itens->FieldByName(QStringLiteral("NSEQITMMOV"))->Value()});
      // CodTmvHistorico also chose the movements above, so the converted rows and the header
      // marked here belong to the same type.
      ExecSQLCommand(QStringLiteral("UPDATE TTMV SET TIPOHISTORICO = :TIPOHISTORICO WHERE CODCOLIGADA = :CODCOLIGADA "
                                    "AND CODTMV = :CODTMV"),
                     {1, coligada, CodTmvHistorico});
      if (!aberta)
        db->Commit();
    } catch (...) {
      if (!aberta)
        db->Rollback();
      throw;
    }
  } catch (const Exception&) {
    // The status text is cleared before the throw leaves the method. The general message replaces
    // the original one, and during a save Salva puts back the flag cleared here.
    ShowStatusMessage(QString());
    HistoricoAlterado = false;
    throw Exception(QStringLiteral("Ocorreu um erro durante a Conversão dos Históricos."));
  }
  ShowStatusMessage(QString());
  HistoricoAlterado = false;
}

void TdmTipoMov::ApagaDependentes(const QString& CodTmv)
{
  for (const char* tabela : kTmvGravaDependentes)
    ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND CODTMV = :2").arg(QLatin1String(tabela)),
                   {CurrentCodColigada(), CodTmv});
}

void TdmTipoMov::ConfereExclusao(const QString& CodTmv)
{
  const QString recusa = QStringLiteral("Tipo de Movimento %1 não pode ser excluído.");
  // The added semicolon closes the code: "1.1;" is found in the list and refused, while "1.1.01;"
  // is not found and goes on. An empty code is refused too, since ";" alone is found.
  if (QStringLiteral("1;1.1;1.2;2;2.1;2.2;3;3.1;3.2;3.3;").contains(CodTmv + QLatin1Char(';')))
    throw Exception(recusa.arg(QString()));
  // the code and its wildcard are bound, not pasted
  auto q = OpenSQLQuery(QStringLiteral("SELECT COUNT(*) QTDE FROM TTMV WHERE  CODCOLIGADA = :1 AND   CODTMV LIKE :2"),
                        {CurrentCodColigada(), CodTmv + QLatin1Char('%')});
  if (q->Fields(0)->AsInteger() > 1)
    throw Exception(recusa.arg(QStringLiteral("Analítico")));
}

void TdmTipoMov::Exclui()
{
  TTMV->CheckBrowseMode();
  // Read before the delete, after which the dataset no longer stands on this row.
  const QString cod = TTMV->FieldByName(QStringLiteral("CODTMV"))->AsString();
  ConfereExclusao(cod);
  TDatabase* db = Banco();
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    // a failed companion delete stops the header's
    ApagaDependentes(cod);
    TTMV->Delete();
    TTMV->ApplyUpdates();
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria)
      db->Rollback();
    // Takes back the cached delete, so the header row shows again and a later ApplyUpdates does
    // not send it.
    if (TTMV->UpdatesPending())
      TTMV->CancelUpdates();
    throw;
  }
  TTMV->CommitUpdates();
  if (TCacheTMV* cache = CacheTMV())
    cache->Limpa();
}
