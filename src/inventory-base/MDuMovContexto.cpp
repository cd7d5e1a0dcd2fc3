/*
 * Saves, commits or cancels all the datasets of one movement as a unit. The constructor copies the
 * arrays into slots indexed by the enums, and that order drives each walk: the header comes first,
 * so forward order writes it before its items and reverse order removes the items before it.
 * AplicaAtualizacoes runs first, then ConfirmaAtualizacoes once the database has committed, or
 * CancelaAtualizacoes to give up. During these steps detail filters are lifted, and event handlers
 * switched off for the save are put back even when an error escapes.
 */
#include "MDuMovContexto.h"
#include "MDCacheTMV.h"
#include "MDPlugins.h"
#include "PLPluginMan.h"
#include "db/TDBDataSet.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <algorithm>

namespace {

// Both DataSetDetalhe and the filter guard read this list. A dataset filtered to the current item
// but absent here would keep its filter on while updates are applied.
constexpr int kMovContextoDetalhes[] = {mcTTrbItmMov,      mcTItmMovGrd,    mcTMovContRat,   mcTItmMovCompl,
                                        mcTItmLotePrd,     mcTItmMovRatCCu, mcTItmMovRatDep, mcTItmNumSerie,
                                        mcTItemMovBEM,     mcTPlugin,       mcVEPI,          mcVHistEPI,
                                        mcTItmLotePepsUeps};

bool MovContextoEditando(TDataSet* D)
{
  const TDataSetState s = D->State();
  return s == dsEdit || s == dsInsert || s == dsSetKey;
}

// Filters of the detail datasets off while it lives, back as they were afterwards.
class MovContextoSemFiltros {
public:
  explicit MovContextoSemFiltros(const TMovimentoContexto& C)
  {
    // Only datasets found filtered are switched off and remembered, so one that had its filter off
    // does not come back with it on.
    for (int i : kMovContextoDetalhes)
      if (TDataSet* d = C.DataSet(TMovContextoDataSet(i)); d && d->Filtered()) {
        d->SetFiltered(false);
        FFiltrados << d;
      }
  }
  ~MovContextoSemFiltros()
  {
    for (TDataSet* d : FFiltrados)
      try {
        // An exception leaving a destructor would end the program, so each failure is swallowed,
        // and the remaining datasets still get their filters back.
        d->SetFiltered(true);
      } catch (...) {
      }
  }

private:
  QList<TDataSet*> FFiltrados;
};

}  // namespace

TMovimentoContexto::TMovimentoContexto(std::unique_ptr<TaDataSets> DataSets, std::unique_ptr<TaDataSources> DataSources)
    : FArrayDataSets(std::move(DataSets)), FArrayDataSources(std::move(DataSources))
{
  // Positions must follow the enum, with a null item holding the place of an absent dataset. Slots
  // beyond a shorter array stay null, and items added to the array later are not seen here.
  const QList<TDataSet*> ds = FArrayDataSets ? FArrayDataSets->GetDataSets() : QList<TDataSet*>();
  for (int i = 0; i < mcNumDataSets && i < ds.size(); ++i)
    FDataSets[size_t(i)] = ds[i];
  const QList<TDataSource*> fontes = FArrayDataSources ? FArrayDataSources->GetDataSources() : QList<TDataSource*>();
  for (int i = 0; i < mcNumDataSources && i < fontes.size(); ++i)
    FDataSources[size_t(i)] = fontes[i];
}

TMovimentoContexto::~TMovimentoContexto() = default;

bool TMovimentoContexto::DataSetDetalhe(int Indice)
{
  return std::find(std::begin(kMovContextoDetalhes), std::end(kMovContextoDetalhes), Indice) !=
         std::end(kMovContextoDetalhes);
}

QList<TDataSet*> TMovimentoContexto::ComAtualizacoes() const
{
  QList<TDataSet*> r;
  for (TDataSet* d : FDataSets)
    if (d && d->Active() && d->CachedUpdates() && qobject_cast<TDBDataSet*>(d))
      r << d;
  return r;
}

void TMovimentoContexto::AplicaAtualizacoes()
{
  TDataSet* mov = TMov();
  TDataSet* itens = TItmMov();
  const TDataSetNotifyEvent calcMov = mov ? mov->OnCalcFields : TDataSetNotifyEvent();
  const TDataSetNotifyEvent calcItens = itens ? itens->OnCalcFields : TDataSetNotifyEvent();
  if (mov)
    mov->OnCalcFields = nullptr;
  if (itens)
    itens->OnCalcFields = nullptr;
  try {
    AplicaAtualizacoesInterno();
  } catch (...) {
    // The error may have come out of the deletion pass, which would otherwise leave the flag set
    // for later callers.
    FAplicandoExclusoes = false;
    if (mov)
      mov->OnCalcFields = calcMov;
    if (itens)
      itens->OnCalcFields = calcItens;
    throw;
  }
  if (mov)
    mov->OnCalcFields = calcMov;
  if (itens)
    itens->OnCalcFields = calcItens;
}

void TMovimentoContexto::AplicaAtualizacoesInterno()
{
  TDataSet* mov = TMov();
  const int idMov = mov->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  const QString codTmv = mov->FieldByName(QStringLiteral("CODTMV"))->AsString();

  // Decided afresh on each save: the log needs the plugin command registered, a known movement
  // type and its GERARLOGMOV equal to 1.
  FGeraLog = false;
  if (TQXSPlugin* plugins = QXSPlugin();
      plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnInsertMovLog")))
    if (TTMV* tipo = codTmv.isEmpty() ? nullptr : CacheTMV()->GetTMV(codTmv))
      if (TTMVItem* p = tipo->ProcuraCampo(QStringLiteral("GERARLOGMOV")))
        FGeraLog = p->GetAsInteger() == 1;

  TBookmark marca;
  if (FGeraLog) {
    marca = mov->GetBookmark();
    TPlgLogMov log;
    log.IdMov = idMov;
    log.Tabelas = {{QStringLiteral("TMOV"), mov},
                   {QStringLiteral("TMOVHISTORICO"), DataSet(mcTMovHistorico)},
                   {QStringLiteral("TITMMOV"), TItmMov()},
                   {QStringLiteral("TTRBMOV"), DataSet(mcTTrbMov)},
                   {QStringLiteral("TTRBMOV"), DataSet(mcTTrbItmMov)}};
    QXSPlugin()->Commands()->Execute(QStringLiteral("ccOnInsertMovLog"), false, &log);
  }

  // Comes before any update is applied here, so the handler sees the removed items while their
  // deletion is still only cached.
  NotificaItensExcluidos();

  {
    MovContextoSemFiltros semFiltros(*this);
    // Taken once, after the filters are off, so both passes walk the same datasets.
    const QList<TDataSet*> lista = ComAtualizacoes();
    // AplicaDataSet does the same work in both passes; only this flag, readable through
    // AplicandoExclusoes, tells them apart. Whatever writes the records can use it to take
    // deletions alone in the reverse pass and leave inserts and changes for the forward one.
    FAplicandoExclusoes = true;
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
      AplicaDataSet(*it);
    FAplicandoExclusoes = false;
    for (TDataSet* d : lista)
      AplicaDataSet(d);
    if (!marca.isEmpty()) {
      if (mov->FieldByName(QStringLiteral("IDMOV"))->AsInteger() != idMov && mov->BookmarkValid(marca))
        mov->GotoBookmark(marca);
      mov->FreeBookmark(marca);
    }
  }
}

void TMovimentoContexto::AplicaDataSet(TDataSet* D)
{
  // An open edit is reason enough to continue even with nothing pending: Post turns it into a
  // cached update, which ApplyUpdates then sends.
  if (!D->UpdatesPending() && !MovContextoEditando(D))
    return;
  if (D->State() != dsBrowse)
    D->Post();
  D->ApplyUpdates();
}

void TMovimentoContexto::NotificaItensExcluidos()
{
  TDataSet* itens = TItmMov();
  if (!itens || !qobject_cast<TDBDataSet*>(itens) || !itens->Active() || !itens->CachedUpdates() ||
      !itens->UpdatesPending())
    return;
  if (itens->State() != dsBrowse)
    itens->Post();
  // The walk over deleted items must not trigger the scroll handler or redraw the controls at each
  // step.
  const TDataSetNotifyEvent aposRolar = itens->AfterScroll;
  itens->AfterScroll = nullptr;
  itens->DisableControls();
  auto restaura = [&] {
    // The view returns to the live records before First, and the scroll handler comes back only
    // after it, so no event fires. The cursor ends on the first item, not where it stood before.
    itens->SetUpdateRecordTypes(TUpdateRecordTypes(rtModified | rtInserted | rtUnmodified));
    itens->First();
    itens->AfterScroll = aposRolar;
    itens->EnableControls();
  };
  try {
    itens->SetUpdateRecordTypes(TUpdateRecordTypes(rtDeleted));
    for (itens->First(); !itens->Eof(); itens->Next())
      if (FOnItemExcluido)
        FOnItemExcluido(itens);
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
}

void TMovimentoContexto::ConfirmaAtualizacoes()
{
  // Unlike TaComponents::ConfirmaAtualizacoes, this does not refresh the datasets after the
  // commit.
  MovContextoSemFiltros semFiltros(*this);
  for (TDataSet* d : ComAtualizacoes())
    d->CommitUpdates();
}

void TMovimentoContexto::CancelaAtualizacoes()
{
  MovContextoSemFiltros semFiltros(*this);
  const QList<TDataSet*> lista = ComAtualizacoes();
  for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
    (*it)->CancelUpdates();
    (*it)->Cancel();
  }
}

void TMovimentoContexto::PostaDataSets(bool IncluiCabecalho)
{
  // Stops at index 1 because the header at 0 is posted last and only on request, after its
  // details.
  for (int i = mcNumDataSets - 1; i >= 1; --i)
    if (TDataSet* d = FDataSets[size_t(i)]; d && d->Active() && MovContextoEditando(d))
      d->Post();
  TDataSet* mov = TMov();
  if (IncluiCabecalho && mov && mov->Active() && MovContextoEditando(mov)) {
    mov->DisableControls();
    try {
      mov->Post();
    } catch (...) {
      mov->EnableControls();
      throw;
    }
    mov->EnableControls();
  }
}

TContratoContexto::TContratoContexto(TDataSet* Candidatos)
    : Titulo(QStringLiteral("Associação ao item de contrato")), DataSet(Candidatos)
{
  // With fewer than two candidates, none included, the user only confirms; with two or more, or a
  // null dataset, the text asks for a choice.
  Pergunta = Candidatos && Candidatos->RecordCount() < 2
                 ? QStringLiteral("Item de contrato CANCELADO. Confirma associação?")
                 : QStringLiteral("Escolha o item de contrato desejado:");
}
