#pragma once
#include "db/TDataSet.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TField;

using TFieldNotifyEvent = std::function<void(TField* Sender)>;

// One saved handler: of a dataset, of a field, or a pair of integers instead.
class TClasseDefEventos {
public:
  explicit TClasseDefEventos(TDataSetNotifyEvent Event) : DataSetEvent(std::move(Event)) {}
  explicit TClasseDefEventos(TFieldNotifyEvent Event) : FieldEvent(std::move(Event)) {}
  TClasseDefEventos(int A, int B) : Value1(A), Value2(B) {}

  TDataSetNotifyEvent DataSetEvent;
  TFieldNotifyEvent FieldEvent;
  int Value1 = 0;
  int Value2 = 0;
};

// Named saved handlers plus what SaveDataSetState remembers of a dataset. Keys are the
// dataset's (or field's) name followed by the upper-cased event name ("qMovAFTERINSERT").
class TItensDataSetProps {
public:
  bool ControlsDisabled = false;
  bool Filtered = false;
  QString FilterText;
  TBookmark Bookmark;

  int Count() const { return int(FItems.size()); }
  QString Names(int Index) const { return FItems.at(Index).first; }
  int IndexOf(const QString& Name) const;
  // The item named Owner followed by Event, found without making that name.
  int IndexOf(QStringView Owner, QLatin1String Event) const;
  TClasseDefEventos* Objects(int Index) const { return FItems.at(Index).second.get(); }
  TClasseDefEventos* Find(const QString& Name) const;
  TClasseDefEventos* Find(QStringView Owner, QLatin1String Event) const;
  // Names compared without regard to case by the lookups so far (a name saved in the case
  // it is asked in is found without).
  static quint64 ComparacoesSemCaixa();
  // The first item of a name stays: saving twice keeps the handler saved first.
  void Add(const QString& Name, std::unique_ptr<TClasseDefEventos> Item);
  // Frees the saved handlers.
  void Clear() { FItems.clear(); }

private:
  std::vector<std::pair<QString, std::unique_ptr<TClasseDefEventos>>> FItems;
};

void LiberaObjetosLista(TItensDataSetProps& List);

// One flag per field, in field order.
using TStatusReadOnly = QList<bool>;

// Saves and clears AfterInsert, AfterEdit, AfterPost, AfterScroll, BeforeEdit,
// BeforeScroll (and BeforePost); keeps the position; switches a filter off; disables the
// controls. Restore puts back the handlers, the filter, then the position and the
// controls; a caller that fails in between must restore in its own cleanup.
void SaveDataSetState(TItensDataSetProps& State, TDataSet* DataSet, bool SaveFilter, bool SavePosition,
                      bool IncludeBeforePost);
void RestoreDataSetState(TItensDataSetProps& State, TDataSet* DataSet, bool RestoreFilter, bool IncludeBeforePost);

void SaveFieldOnChange(TItensDataSetProps& State, TField* Field);
void RestoreFieldOnChange(TItensDataSetProps& State, TField* Field);

void SaveFieldsReadOnly(TDataSet* DataSet, TStatusReadOnly& Flags);
void RestoreFieldsReadOnly(TDataSet* DataSet, const TStatusReadOnly& Flags);
void SaveFieldsRequired(TDataSet* DataSet, TStatusReadOnly& Flags);
void RestoreFieldsRequired(TDataSet* DataSet, const TStatusReadOnly& Flags);
void SetFieldsRequired(TDataSet* DataSet, bool Value);

// Open and a database dataset with cached updates, or any client dataset.
bool IsCachedDataSet(TDataSet* DataSet);
// Open and holding changes not applied.
bool HasPendingUpdates(TDataSet* DataSet);
// Drops the pending changes of an open dataset with its handlers and filter held off.
void DiscardUpdates(TDataSet* DataSet);
// Closes and reopens every open dataset of the list (nullptr skipped).
void RefreshOpenDataSets(const QList<TDataSet*>& DataSets);
// Every database dataset owned by the data module, last first, gets the connection
// context's database name.
void SetDataModuleDatabase(QObject* DataModule);
// Records shown; a filtered dataset is walked and left where it was.
int CountDataSetRecords(TDataSet* DataSet);

// False when both fields' sources tell the columns they read and these differ (a field
// read from a registry under the name of a column of the table).
bool ReadsSameColumn(const TField* Field, const TField* Stored);
// Whether the current record still equals its stored row, read by the key fields (on
// the main database); a field that reads another column than the stored one of its name
// is not compared. No row: true only for a new record of a cached query not yet
// applied. A failure shows "Impossível comparar registros. Campo ... não encontrado."
// and answers false.
bool CompareDataSetRecords(TDataSet* DataSet, const QString& Table, const QStringList& KeyFields);
// The same over the given fields only (names the dataset lacks are skipped).
bool CompareDataSetFields(TDataSet* DataSet, const QString& Table, const QStringList& KeyFields,
                          const QStringList& Fields);
// "SELECT * FROM T WHERE K1 = :K1 AND K2 = :K2 " with the key fields' current values
// in Values (string columns as text).
QString BuildKeySelect(TDataSet* DataSet, const QString& Table, const QStringList& KeyFields, QVariantList& Values);
// 0 unknown, 1 string, 2 small integer, 3 integer, 6 float, 9 date, 15 blob, 16 memo.
int GetColumnDataType(const QString& Table, const QString& Column);
// Kind 1: "<table>.HISTORICOLONGO", else "<table>.HISTORICOCURTO".
void SetHistoricoOrigin(TField* Field, const QString& Table, int Kind);
