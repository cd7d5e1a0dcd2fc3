#pragma once
#include "DbTypes.h"
#include "core/Currency.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

class QIODevice;
class TClientDataSet;
class TDataSet;

// One column of a dataset. Values are read from and written to the dataset's active
// record; NULL is an invalid QVariant. Created by the dataset at open (default fields) or
// in code before open with the dataset as owner (persistent fields).
class TField : public QObject {
  Q_OBJECT
public:
  explicit TField(QObject* Owner = nullptr);
  ~TField() override;

  QString FieldName;
  QString DisplayLabel;  // empty: the field name is shown
  TFieldType DataType = ftUnknown;
  int Size = 0;
  TFieldKind FieldKind = fkData;
  bool ReadOnly = false;
  bool Required = false;
  bool Visible = true;
  int DisplayWidth = 0;  // 0: derived from the type and size
  TAlignment Alignment = taLeftJustify;
  QString EditMask;
  QString DisplayFormat;
  QString EditFormat;
  QString DefaultExpression;
  QString Origin;
  int Tag = 0;
  // Lookup fields: KeyFields of this dataset matched to LookupKeyFields of LookupDataSet.
  QPointer<TDataSet> LookupDataSet;
  QString KeyFields;
  QString LookupKeyFields;
  QString LookupResultField;

  std::function<void(TField* Sender)> OnChange;
  std::function<void(TField* Sender)> OnValidate;
  std::function<void(TField* Sender, QString& Text, bool DisplayText)> OnGetText;
  std::function<void(TField* Sender, const QString& Text)> OnSetText;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* DataSet);
  // DisplayLabel; without one, the caption of the installed caption source, else FieldName.
  QString DisplayName() const;
  // The caption of a field without a label ("" for none); the framework installs its data
  // dictionary here. Returns the one replaced.
  using TCaptionSource = QString (*)(const TField* Field);
  static TCaptionSource SetCaptionSource(TCaptionSource Source);
  QString FullName() const { return FieldName; }
  int Index() const;
  void SetIndex(int Value);
  int FieldNo() const { return FFieldNo; }  // column number in the cursor, 0 when not a data column
  int ValueSlot() const { return FSlot; }  // index of the value in a record's values, -1 when unbound
  bool Calculated() const { return FieldKind == fkCalculated; }
  bool IsLookup() const { return FieldKind == fkLookup; }
  virtual bool IsBlob() const { return false; }
  bool CanModify() const;
  int GetDisplayWidth() const;

  QVariant Value() const;
  void SetValue(const QVariant& Value);
  QVariant AsVariant() const { return Value(); }
  void SetAsVariant(const QVariant& Value) { SetValue(Value); }
  bool IsNull() const;
  void Clear() { SetValue(QVariant()); }

  QString AsString() const;
  void SetAsString(const QString& Value);
  int AsInteger() const;
  void SetAsInteger(int Value);
  qint64 AsLargeInt() const;
  void SetAsLargeInt(qint64 Value);
  double AsFloat() const;
  void SetAsFloat(double Value);
  Currency AsCurrency() const;
  void SetAsCurrency(Currency Value);
  Currency AsBCD() const { return AsCurrency(); }
  void SetAsBCD(Currency Value) { SetAsCurrency(Value); }
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  QDateTime AsDateTime() const;
  void SetAsDateTime(const QDateTime& Value);
  QDate AsDate() const;

  // Text for editing and for display (both through OnGetText); setting Text goes
  // through OnSetText.
  QString Text() const;
  void SetText(const QString& Value);
  QString DisplayText() const;

  // Value before the edit (edit and insert states; the value as read under cached
  // updates), the value being written, and the value the record holds now.
  QVariant OldValue() const;
  // Whether OldValue() is null, without copying the value read.
  bool OldIsNull() const;
  // True when the value held and the value read are the same stored value (same type and
  // equal, or both null): Value() and OldValue() are then equal. False tells nothing.
  bool HoldsOldValue() const;
  QVariant NewValue() const;
  void SetNewValue(const QVariant& Value);
  QVariant CurValue() const;

  void FocusControl();
  // Runs OnValidate with Value as the field's value; used by the dataset before it stores.
  void Validate(const QVariant& Value);
  // Runs OnChange; used by the dataset after it stored.
  void Change();
  // The value converted to this field's type (raises EConvertError).
  virtual QVariant ConvertValue(const QVariant& Value) const;

protected:
  // Text of a value of this field's type (Display: for showing, else for editing).
  virtual QString FormatValue(const QVariant& Value, bool Display) const;
  // Value of a text typed for this field.
  virtual QVariant ParseText(const QString& Text) const;
  [[noreturn]] void AccessError(const char* TypeName) const;
  [[noreturn]] void RangeError(const QString& Value, const QString& Min, const QString& Max) const;

private:
  friend class TDataSet;
  friend class TFields;
  friend class TFilterExpression;
  const QVariant& RawValue() const;
  TDataSet* FDataSet = nullptr;
  int FFieldNo = 0;
  int FSlot = -1;  // index of the value in a record
  bool FValidating = false;
  bool FDefaultField = false;  // created by the dataset at open
  QVariant FProposed;
};

class TStringField : public TField {
  Q_OBJECT
public:
  explicit TStringField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
  bool FixedChar = false;

protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;
};

// Integer-valued fields share range checks.
class TIntegerField : public TField {
  Q_OBJECT
public:
  explicit TIntegerField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
  qint64 MinValue = 0;  // both 0: the type's range
  qint64 MaxValue = 0;

protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;
  qint64 FLow;
  qint64 FHigh;
};

class TSmallintField : public TIntegerField {
  Q_OBJECT
public:
  explicit TSmallintField(QObject* Owner = nullptr);
};

class TWordField : public TIntegerField {
  Q_OBJECT
public:
  explicit TWordField(QObject* Owner = nullptr);
};

class TAutoIncField : public TIntegerField {
  Q_OBJECT
public:
  explicit TAutoIncField(QObject* Owner = nullptr);
};

class TLargeintField : public TIntegerField {
  Q_OBJECT
public:
  explicit TLargeintField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
};

class TFloatField : public TField {
  Q_OBJECT
public:
  explicit TFloatField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
  bool IsCurrency = false;  // displayed as money (two decimals, thousands)
  int Precision = 15;

protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;
};

class TCurrencyField : public TFloatField {
  Q_OBJECT
public:
  explicit TCurrencyField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
};

// Exact decimal: the value is a Currency.
class TBCDField : public TField {
  Q_OBJECT
public:
  explicit TBCDField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
  bool IsCurrency = false;
  int Precision = 18;

protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;
};

class TBooleanField : public TField {
  Q_OBJECT
public:
  explicit TBooleanField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
  QString DisplayValues;  // "Sim;Não"; empty: "True;False"
protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;
};

// Date and time: the value is a QDateTime (TDateField a QDate, TTimeField a QTime).
class TDateTimeField : public TField {
  Q_OBJECT
public:
  explicit TDateTimeField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;

protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;
};

class TDateField : public TDateTimeField {
  Q_OBJECT
public:
  explicit TDateField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
};

class TTimeField : public TDateTimeField {
  Q_OBJECT
public:
  explicit TTimeField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
};

// Binary data: the value is a QByteArray.
class TBlobField : public TField {
  Q_OBJECT
public:
  explicit TBlobField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;
  bool IsBlob() const override { return true; }
  TFieldType BlobType() const { return DataType; }
  QByteArray AsBytes() const;
  void SetAsBytes(const QByteArray& Value);
  int BlobSize() const;
  void LoadFromFile(const QString& FileName);
  void SaveToFile(const QString& FileName) const;
  void LoadFromStream(QIODevice* Stream);
  void SaveToStream(QIODevice* Stream) const;

protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;
};

// Long text: the value is a QString.
class TMemoField : public TBlobField {
  Q_OBJECT
public:
  explicit TMemoField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;

protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;
};

class TBytesField : public TField {
  Q_OBJECT
public:
  explicit TBytesField(QObject* Owner = nullptr);
  QVariant ConvertValue(const QVariant& Value) const override;

protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;
};

// A column whose value is the detail rows of the record (a data packet): NestedDataSet
// shows them and writes its changes back into the record.
class TDataSetField : public TField {
  Q_OBJECT
public:
  explicit TDataSetField(QObject* Owner = nullptr);
  ~TDataSetField() override;
  QVariant ConvertValue(const QVariant& Value) const override;
  // The client dataset attached to this field, else one of the field's own.
  TClientDataSet* NestedDataSet() const;

protected:
  QString FormatValue(const QVariant& Value, bool Display) const override;
  QVariant ParseText(const QString& Text) const override;

private:
  mutable QPointer<TClientDataSet> FOwnNested;
};

// A column whose type the engine could not tell: keeps what it is given.
class TVariantField : public TField {
  Q_OBJECT
public:
  explicit TVariantField(QObject* Owner = nullptr);
};

// A field object of the class that stands for DataType (owner and dataset not set).
TField* CreateFieldOfType(TFieldType DataType, QObject* Owner = nullptr);

// The fields of a dataset, in order.
class TFields {
public:
  explicit TFields(TDataSet* DataSet) : FDataSet(DataSet) {}
  int Count() const { return FList.size(); }
  TField* Fields(int Index) const;
  TField* operator[](int Index) const { return Fields(Index); }
  TField* FindField(const QString& FieldName) const;
  TField* FieldByName(const QString& FieldName) const;  // raises "Campo '<nome>' não encontrado"
  // FindField of a name the program writes as a literal (Latin-1, alive while the program
  // runs): found again by its address while the fields stay as they are.
  TField* FindFieldLatin1(const char* FieldName) const;
  TField* FieldByNumber(int FieldNo) const;
  int IndexOf(const TField* Field) const { return FList.indexOf(const_cast<TField*>(Field)); }
  void GetFieldNames(QStringList& List) const;
  TDataSet* DataSet() const { return FDataSet; }
  QList<TField*>::const_iterator begin() const { return FList.cbegin(); }
  QList<TField*>::const_iterator end() const { return FList.cend(); }
  // Changes whenever a field joins, leaves or moves: a field found by name stays the one
  // FindField finds while the count is the same and the field keeps its name. Each value is
  // given once, to one list: a list brought back whole over a close takes its value again.
  quint64 Generation() const { return FGeneration; }

private:
  friend class TDataSet;
  friend class TField;
  TDataSet* FDataSet;
  QList<TField*> FList;
  // The first field of each exact name, made on demand; forgotten when a field leaves or
  // moves, and a renamed field is found again by name.
  void Forget() const
  {
    FByName.clear();
    FIndexed = false;
    FGeneration = NewGeneration();
  }
  static quint64 NewGeneration();
  void Added(TField* Field) const;
  TField* FindFieldByName(const QString& FieldName) const;
  mutable QHash<QString, TField*> FByName;
  mutable bool FIndexed = false;
  mutable quint64 FGeneration = 0;
  // FindFieldLatin1's fields by the address of their name, for the generation they were found in
  mutable QHash<const char*, TField*> FByLiteral;
  mutable quint64 FLiteralGeneration = 0;
};

// Value conversions shared by fields and parameters (EConvertError in Portuguese).
namespace DbConvert {
// Text forms of the system's settings: decimal ",", date "dd/mm/yyyy".
QString FloatToStr(double Value);
bool TryStrToFloat(const QString& Text, double& Out);
bool TryStrToDateTime(const QString& Text, QDateTime& Out);
QString DateTimeToStr(const QDateTime& Value);
// Delphi-style number and date masks ("#,##0.00", "dd/mm/yyyy hh:nn").
QString FormatFloat(const QString& Format, double Value);
QString FormatDateTime(const QString& Format, const QDateTime& Value);
// An edit mask applied to a text ("!99999-999;0;_").
QString FormatMaskText(const QString& EditMask, const QString& Value);
// Days since 30/12/1899 with the time as fraction, and back.
double DateTimeToSerial(const QDateTime& Value);
QDateTime SerialToDateTime(double Serial);
}  // namespace DbConvert

// One column as the dataset's source describes it.
struct TFieldDef {
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  int Precision = 0;
  bool Required = false;
  int FieldNo = 0;  // 1-based column number
  // A nested dataset column: the detail's columns, and the link fields of master and
  // detail (";"-separated, pairwise).
  QList<TFieldDef> ChildDefs;
  QString MasterFields;
  QString DetailFields;
  TColumnOrigin Origin;  // the table column it reads, when the source tells
  bool operator==(const TFieldDef& Other) const;
};

class TFieldDefs {
public:
  int Count() const { return FList.size(); }
  const TFieldDef& Items(int Index) const { return FList.at(Index); }
  const TFieldDef& operator[](int Index) const { return FList.at(Index); }
  TFieldDef& Add(const QString& Name, TFieldType DataType, int Size = 0, bool Required = false);
  TFieldDef& Add(const TFieldDef& Def);  // a copy, numbered after the others
  int IndexOf(const QString& Name) const;  // any case; -1 when absent
  const TFieldDef* Find(const QString& Name) const;
  void Clear();
  // Changes whenever a column is added or the list is cleared (a def Add returns is changed
  // only as it is made); a copy carries its list's value. While it is the same, so are the
  // columns and their names.
  quint64 Generation() const { return FGeneration; }

private:
  QList<TFieldDef> FList;
  quint64 FGeneration = 0;
};
