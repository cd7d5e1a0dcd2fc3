/*
 * Keeps components in the order they were added and runs the cached-update cycle over them: apply
 * and then commit, or cancel. Those steps and the pending check all start from ComAtualizacoes,
 * which is rebuilt on each call, so a dataset closed between two steps simply drops out of the
 * next one.
 */
#include "MDtArrayOfDataSets.h"
#include "db/TDBDataSet.h"
#include "db/TDataSource.h"
#include <algorithm>

void TaComponents::AddDataSet(TDataSet* DataSet) { Add(DataSet); }

void TaComponents::AddDataSource(TDataSource* DataSource) { Add(DataSource); }

void TaComponents::AddDataSetAtivo(TDataSet* DataSet)
{
  if (DataSet && DataSet->Active())
    Add(DataSet);
}

QList<TDataSet*> TaComponents::GetDataSets() const
{
  // An item that is not a TDataSet gives a null entry instead of being skipped, so positions match
  // the array; TMovimentoContexto indexes the result by its enum.
  QList<TDataSet*> r;
  for (QObject* o : GetItems())
    r << qobject_cast<TDataSet*>(o);
  return r;
}

QList<TDataSource*> TaComponents::GetDataSources() const
{
  QList<TDataSource*> r;
  for (QObject* o : GetItems())
    r << qobject_cast<TDataSource*>(o);
  return r;
}

QList<TDataSet*> TaComponents::ComAtualizacoes() const
{
  QList<TDataSet*> r;
  for (QObject* o : GetItems()) {
    auto* d = qobject_cast<TDBDataSet*>(o);
    if (d && d->Active() && d->CachedUpdates())
      r << d;
  }
  return r;
}

void TaComponents::AplicaAtualizacoes(bool Reverso)
{
  QList<TDataSet*> lista = ComAtualizacoes();
  if (Reverso)
    std::reverse(lista.begin(), lista.end());
  for (TDataSet* d : lista) {
    if (!d->UpdatesPending())
      continue;
    if (d->State() == dsEdit || d->State() == dsInsert)
      d->Post();
    d->ApplyUpdates();
  }
}

void TaComponents::ConfirmaAtualizacoes()
{
  for (TDataSet* d : ComAtualizacoes()) {
    d->CommitUpdates();
    d->Refresh();
  }
}

void TaComponents::CancelaAtualizacoes()
{
  QList<TDataSet*> lista = ComAtualizacoes();
  for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
    (*it)->CancelUpdates();
    (*it)->Cancel();
  }
}

bool TaComponents::TemAtualizacoesPendentes() const
{
  for (TDataSet* d : ComAtualizacoes())
    if (d->UpdatesPending())
      return true;
  return false;
}

bool TaComponents::GravaEdicoes()
{
  bool modificado = false;
  for (QObject* o : GetItems()) {
    auto* d = qobject_cast<TDataSet*>(o);
    if (d && (d->State() == dsEdit || d->State() == dsInsert)) {
      // UpdateRecord has to come before Modified is read, because a value still sitting in a
      // control has not yet marked the record. The record stays in edit; nothing is posted.
      d->UpdateRecord();
      modificado = modificado || d->Modified();
    }
  }
  return modificado;
}
