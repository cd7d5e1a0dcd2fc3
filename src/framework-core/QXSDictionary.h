#pragma once
#include "db/TDataSet.h"
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TField;
class TFieldCollection;

// Given the dataset of an edit form, the variant of its table ("" for none).
using TGetPreferenceEvent = std::function<QString(TDataSet* DataSet)>;

// Default value and required flag of one column.
class TFieldPreferences {
public:
  explicit TFieldPreferences(TFieldCollection* Collection) : FCollection(Collection) {}
  QString FieldName;
  bool Required() const { return FRequired; }
  // Both setters mark the collection as modified, even with the same value.
  void SetRequired(bool Value);
  QString DefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(const QString& Value);
  TFieldCollection* Collection() const { return FCollection; }

private:
  TFieldCollection* FCollection;
  bool FRequired = false;
  QString FDefaultValue;
};

class TFieldCollection {
public:
  bool Modified = false;
  int Count() const { return int(FItems.size()); }
  TFieldPreferences* Items(int Index) const { return FItems.at(Index).get(); }
  TFieldPreferences* Add();
  void Delete(int Index);
  // The preferences of a column, compared exactly; nullptr when there are none.
  TFieldPreferences* Find(const QString& FieldName) const;

private:
  std::vector<std::unique_ptr<TFieldPreferences>> FItems;
};

// The field preferences of one table key: the table name, or the name, "_" and a variant.
class TTablePreferences {
public:
  TTablePreferences();
  ~TTablePreferences();
  TFieldCollection* Fields() const { return FFields.get(); }
  bool Modified() const { return FFields->Modified; }
  QStringList FieldNames;  // the table's columns, sorted
  QString TableName;  // the key

  // Columns of the table and the GPREFCAMPOS rows of the key for the context's company
  // and system; rows of columns that no longer exist are dropped.
  void Load();
  // Rewrites the key's rows (those required or with a default) in one transaction.
  void Save();

private:
  std::unique_ptr<TFieldCollection> FFields;
};

// Column preferences of registry tables (GPREFCAMPOS), loaded per table key on demand:
// defaults filled into new records and required columns checked before posting, in the
// datasets registered with it.
class TDataDictionary {
public:
  TDataDictionary();
  ~TDataDictionary();

  // nullptr when either name is empty or the table has no such column.
  TFieldPreferences* GetPreferences(const QString& TableName, const QString& ColumnName);
  TFieldPreferences* GetFieldPreferences(TField* Field, const TGetPreferenceEvent& OnGetPreference);
  // Takes over the new-record and before-post events of the field's dataset; Tables
  // ("TMOV;TITMMOV", empty for all) limits the tables whose required columns are checked.
  void RegisterDataSet(TField* Field, const QString& Tables, const TGetPreferenceEvent& OnGetPreference);
  // Gives the dataset its own events back.
  void UnregisterDataSet(TField* Field);
  void SaveAll();
  void Clear();

  TTablePreferences* FindTable(const QString& TableName) const;
  int TableCount() const { return int(FTables.size()); }
  bool IsRegistered(TDataSet* DataSet) const;

private:
  struct TDataSetListItem;
  TTablePreferences* LoadTable(const QString& TableName);
  void ApplyDefaults(TDataSetListItem* Item, TDataSet* DataSet);
  void CheckRequired(TDataSetListItem* Item, TDataSet* DataSet);
  TDataSetListItem* FindItem(TDataSet* DataSet) const;
  std::vector<std::pair<QString, std::unique_ptr<TTablePreferences>>> FTables;  // sorted, any case
  std::vector<std::unique_ptr<TDataSetListItem>> FDataSets;
};

// The program's data dictionary.
TDataDictionary* DataDictionary();

class TDatabase;
// The caption of a column in the data dictionary's table (GCAMPOS); empty when it has
// none. Without the table (or a column the table lacks) the caption the column carries
// in most tables counts. The captions of a database are read once.
QString DictionaryCaption(TDatabase* Database, const QString& Table, const QString& Column);
// The captions are read again at their next use.
void ClearDictionaryCaptions();
// Whether the column the field reads takes no null in its table and has no default there:
// a value the user must give.
bool ColumnRequired(TField* Field);

// The field a data-aware control shows (its "DataField" and "DataSource" properties),
// or nullptr. Controls that stand for another one are redirected first.
TField* GetControlField(QObject* Control);
// Forms install the redirection of composite controls (the inner edit of a search key to
// the key, a postal-code frame to its edit): each redirect answers the control it stands
// for, or nullptr. Add appends one; Set replaces them all (an empty one removes them).
void AddControlFieldRedirect(std::function<QObject*(QObject* Control)> Redirect);
void SetControlFieldRedirect(std::function<QObject*(QObject* Control)> Redirect);
