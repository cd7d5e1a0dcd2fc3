#pragma once
#include "db/DbTypes.h"
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TQXSQuery;

// Place and size of a control item inside its box.
struct TControlPosition {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  void Assign(const TControlPosition& Source) { *this = Source; }
};

enum TControlType { ctNone, ctEdit, ctComboBox, ctCheckbox, ctRadioButton };

// An extra input control that a list view keeps with each stored filter.
class TControlItem {
public:
  TControlItem() = default;
  ~TControlItem();

  TControlType ControlType = ctNone;
  TControlPosition ControlPosition;
  QString Description;
  QString KeyField;
  QString ListField;
  QStringList Items;  // plain combo: entries; data-bound combo: the lines of its SELECT
  QStringList Values;  // plain combo: stored value per entry (empty: the entry itself)

  QString DisplayName() const;
  bool DataBound() const { return !KeyField.isEmpty() && !ListField.isEmpty(); }

  void SetItems(const QStringList& Value) { Items = Value; }
  void SetValues(const QStringList& Value) { Values = Value; }
  void SetControlPosition(const TControlPosition& Value) { ControlPosition.Assign(Value); }

  void SetValue(const QVariant& Value);
  QVariant GetValue();
  void Assign(TControlItem& Source);

  // The created control (none until the box creates it) and its label.
  QWidget* Control() const { return FControl; }
  QLabel* Label() const { return FLabel; }
  void CreateControl(QWidget* Parent);
  void ClearControlRef();

private:
  QPointer<QWidget> FControl;
  QPointer<QLabel> FLabel;
  std::shared_ptr<TQXSQuery> FLookupQuery;
  QVariant FValue;
};

class TControlItems {
public:
  int Count() const { return int(FItems.size()); }
  TControlItem* GetItem(int Index) const { return FItems.at(size_t(Index)).get(); }
  TControlItem* Add();
  void Clear() { FItems.clear(); }
  // Copies the items (values included) of another collection.
  void Assign(const TControlItems& Source);

private:
  std::vector<std::unique_ptr<TControlItem>> FItems;
};

// Group box that shows control items and lets its owner save and load their values.
class TSaveGroupBox : public QGroupBox {
  Q_OBJECT
public:
  explicit TSaveGroupBox(QWidget* Parent = nullptr);

  TControlItems& ControlItems() { return FControlItems; }
  void SetControlItems(const TControlItems& Value) { FControlItems.Assign(Value); }

  std::function<void(QObject* Sender)> OnSave;
  std::function<void(QObject* Sender, int IdFiltro)> OnLoad;

  virtual void DoSave();
  virtual void DoLoad(int IdFiltro);
  void CreateControls();
  void ClearControlRefs();

private:
  TControlItems FControlItems;
};

// A field of a report built from a filter.
class TGroupItem {
public:
  QString BreakMask;
  QString Description;
  QString TableName;
  QString FieldName;
  bool Total = false;
  bool Title = false;
  bool ForceNewPage = false;
  TFieldType DataType = ftUnknown;
  QStringList Fields;  // fields of the group's table printed with it

  QString QualifiedName() const { return TableName + QLatin1Char('.') + FieldName; }
  int ID = 0;  // collection id, unique within its collection
};

class TGroupItems {
public:
  TGroupItem* Add();
  int Count() const { return int(FItems.size()); }
  TGroupItem* GetItem(int Index) const { return FItems.at(size_t(Index)).get(); }
  TGroupItem* FindGroupItem(const QString& Description) const;
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TGroupItem>> FItems;
  int FNextId = 0;
};

class TFilterLookupItem;
using TFilterLookupEvent = std::function<void(TFilterLookupItem* Sender, QString& Filter)>;

// For a field of the filtered data set, the table from which its values are offered.
class TFilterLookupItem {
public:
  QString FieldName;
  QString LookupTableName;
  QString LookupKeyField;
  QString LookupListFields;
  QString LookupOrderBy;
  TFilterLookupEvent OnLookup;

  QString DisplayName() const;
};

class TFilterLookups {
public:
  TFilterLookupItem* Add();
  int Count() const { return int(FItems.size()); }
  TFilterLookupItem* GetItem(int Index) const { return FItems.at(size_t(Index)).get(); }

private:
  std::vector<std::unique_ptr<TFilterLookupItem>> FItems;
};
