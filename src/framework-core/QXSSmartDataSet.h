#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class TClientDataSet;
class TDataSet;
class TField;
class TFieldDefs;
class TFields;

// Gives Destino the structure of Origem (all but calculated and lookup fields) and opens it;
// Modo 0 copies no record, 1 the current record of Origem, any other every record (Destino
// then stands on its first record).
void CopiaParaClientDataSet(TClientDataSet* Destino, TDataSet* Origem, int Modo);

class TSmartDataSet;

// One pending change of a smart data set: the key of the record, the state of its first
// change and of its latest.
class TDBCommand {
public:
  TDBCommand(TSmartDataSet* Owner, const QVariantList& KeyValues, quint8 State);
  TSmartDataSet* Owner;
  QVariantList KeyValues;
  quint8 FirstState;
  quint8 CurrentState;
};

// An editable in-memory copy of a data set that records, by record key, what the user
// inserted, changed and deleted, for its owner to write back. In vertical mode the current
// record of the source becomes one row per field ("Identificação", "Valor").
class TSmartDataSet {
public:
  enum : quint8 { stNone = 0, stInserting = 1, stDeleting = 2, stEditing = 3 };

  TSmartDataSet();
  virtual ~TSmartDataSet();
  TSmartDataSet(const TSmartDataSet&) = delete;
  TSmartDataSet& operator=(const TSmartDataSet&) = delete;

  void Setup(const QString& Table, const QString& KeyFields, const QString& Application, bool Vertical,
             TDataSet* Source);
  void Load(TDataSet* Source);
  void ClearCommands();

  TClientDataSet* DataSet() const { return FDataSet; }
  TDataSet* Source() const { return FSource; }
  QString Table() const { return FTable; }
  QString Application() const { return FApplication; }
  bool Vertical() const { return FVertical; }
  quint8 State() const { return FState; }
  QStringList KeyNames() const;
  // Pending changes by key text (the key values as text joined by the character of code 1).
  int CommandCount() const { return FCommandKeys.size(); }
  QString CommandKey(int Index) const { return FCommandKeys.at(Index); }
  TDBCommand* Command(int Index) const { return FCommands.at(Index); }
  TDBCommand* FindCommand(const QString& Key) const;

protected:
  virtual void DefineExtraFields(TFieldDefs* Defs);
  virtual void FillExtraFields(TFields* Fields, bool& Skip);
  virtual void SetupExtraFields(TFields* Fields);

private:
  void SetKeyNames(const QString& KeyFields);
  void ReadKeyValues();
  void SetKeysReadOnly(bool Value);
  void RecordChange();
  void CheckSize();
  void WireEvents();

  quint8 FState = stNone;
  TClientDataSet* FDataSet;
  TDataSet* FSource = nullptr;
  QString FTable;
  QStringList FCommandKeys;
  QList<TDBCommand*> FCommands;
  QVariantList FKeyNames;
  QVariantList FKeyValues;
  int FKeyCount = 1;
  bool FVertical = false;
  QString FApplication;
  bool FLoading = false;
};

// The vertical copy of a record's complementary fields: each row carries the field's
// description from GDEFCOMPL; fields without one are left out.
class TComplSmartDataSet : public TSmartDataSet {
protected:
  void DefineExtraFields(TFieldDefs* Defs) override;
  void FillExtraFields(TFields* Fields, bool& Skip) override;
  void SetupExtraFields(TFields* Fields) override;
};
