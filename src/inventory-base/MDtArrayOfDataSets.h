#pragma once
#include "core/StringList.h"
#include <QtCore/QList>

class QObject;
class TDataSet;
class TDataSource;

// A growable array of components it does not own. The cached-update walks take only
// the open database datasets among them.
class TaComponents : public TObject {
public:
  virtual int Count() const { return int(FItems.size()); }
  virtual QList<QObject*> GetItems() const { return FItems; }
  virtual void SetItems(const QList<QObject*>& Items) { FItems = Items; }
  virtual void Add(QObject* Componente) { FItems.append(Componente); }

  void AddDataSet(TDataSet* DataSet);
  void AddDataSource(TDataSource* DataSource);
  // Only an open dataset.
  void AddDataSetAtivo(TDataSet* DataSet);
  QList<TDataSet*> GetDataSets() const;
  QList<TDataSource*> GetDataSources() const;

  // Posts the record being edited and applies the pending updates of each dataset,
  // last to first when Reverso.
  void AplicaAtualizacoes(bool Reverso = false);
  // Commits the applied updates and refreshes, first to last.
  void ConfirmaAtualizacoes();
  // Cancels the pending updates and the edit, last to first.
  void CancelaAtualizacoes();
  bool TemAtualizacoesPendentes() const;
  // Moves the controls' values into the records being edited; true when any of them
  // is modified.
  bool GravaEdicoes();

private:
  QList<TDataSet*> ComAtualizacoes() const;
  QList<QObject*> FItems;
};

class TaDataSets : public TaComponents {};
class TaDataSources : public TaComponents {};
