#pragma once
#include "DbTypes.h"
#include "core/Currency.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TField;
class TParams;
struct TSqlValue;

// One parameter of a statement: a name, a type and a value (NULL: invalid QVariant).
// Setting a value through an As* setter sets the type too; setting Value on an untyped
// parameter types it after the value.
class TParam {
public:
  explicit TParam(TParams* Collection = nullptr, const QString& Name = QString(), TFieldType DataType = ftUnknown,
                  TParamType ParamType = ptInput);

  // a parameter of a list is renamed through Assign, which its list's name index and
  // generation follow
  QString Name;
  TFieldType DataType = ftUnknown;
  TParamType ParamType = ptInput;
  bool Bound = false;  // given a value by the caller (master-detail fills only the others)
  int Size = 0;

  TParams* Collection() const { return FCollection; }
  QVariant Value() const { return FValue; }
  void SetValue(const QVariant& Value);
  bool IsNull() const;
  void Clear();

  QString AsString() const;
  void SetAsString(const QString& Value);
  int AsInteger() const;
  void SetAsInteger(int Value);
  void SetAsSmallInt(int Value);
  void SetAsWord(int Value);
  qint64 AsLargeInt() const;
  void SetAsLargeInt(qint64 Value);
  double AsFloat() const;
  void SetAsFloat(double Value);
  Currency AsCurrency() const;
  void SetAsCurrency(Currency Value);
  Currency AsBCD() const { return AsCurrency(); }
  void SetAsBCD(Currency Value);
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  QDate AsDate() const;
  void SetAsDate(const QDate& Value);
  QDateTime AsDateTime() const;
  void SetAsDateTime(const QDateTime& Value);
  QTime AsTime() const;
  void SetAsTime(const QTime& Value);
  QString AsMemo() const { return AsString(); }
  void SetAsMemo(const QString& Value);
  QByteArray AsBlob() const;
  void SetAsBlob(const QByteArray& Value);

  // Name, type, kind and value of Source.
  void Assign(const TParam& Source);
  // The field's type and value.
  void AssignField(const TField* Field);
  // The field's type with Value.
  void AssignFieldValue(const TField* Field, const QVariant& Value);
  // The value as bound to a "?" marker.
  TSqlValue SqlValue() const;
  // What SqlValue gives after AssignFieldValue(Field, Value), with no parameter set.
  static TSqlValue FieldSqlValue(const TField* Field, const QVariant& Value);
  // What SqlValue gives after a setter of Type set Value (SetAsBlob: ftBlob).
  static TSqlValue SqlValueOf(TFieldType Type, const QVariant& Value);

private:
  void Set(TFieldType Type, const QVariant& Value);
  TParams* FCollection;
  QVariant FValue;
};

// The parameters of a statement, by position and by name.
class TParams {
public:
  TParams();
  ~TParams();
  TParams(const TParams&) = delete;
  TParams& operator=(const TParams&) = delete;

  int Count() const { return FList.size(); }
  TParam* Items(int Index) const;
  TParam* operator[](int Index) const { return Items(Index); }
  // The first parameter of that name, any case; ParamByName raises when there is none.
  TParam* FindParam(const QString& Name) const;
  TParam* ParamByName(const QString& Name) const;
  TParam* CreateParam(TFieldType DataType, const QString& Name, TParamType ParamType = ptInput);
  void RemoveParam(TParam* Param);
  void Clear();
  // A copy of every parameter of Source.
  void Assign(const TParams& Source);
  // Each parameter takes the value and type of the parameter of Source with its name.
  void AssignValues(const TParams& Source);
  // Values of a ";" list of names: a value for one name, a QVariantList for several.
  QVariant ParamValues(const QString& Names) const;
  void SetParamValues(const QString& Names, const QVariant& Values);

  // Markers ":NAME" of an SQL text (outside quoted literals and "::" casts) in text
  // order; returns the text with "?" in their place. With DoCreate the list becomes one
  // parameter per marker (a name standing twice gives two parameters).
  QString ParseSQL(const QString& SQL, bool DoCreate);
  static QString ParseSQL(const QString& SQL, QStringList& Names);
  // The text with each marker replaced by Replace(name) in one pass, by the same rule; a
  // null result keeps the marker as written.
  static QString ReplaceMarkers(const QString& SQL, const std::function<QString(const QString& Name)>& Replace);

  QList<TParam*>::const_iterator begin() const { return FList.cbegin(); }
  QList<TParam*>::const_iterator end() const { return FList.cend(); }
  // Changes whenever a parameter is added, removed or renamed, never to a number another list
  // had: the same generation is the same parameters with the same names.
  quint64 Generation() const { return FGeneration; }

private:
  friend class TParam;
  void Changed();
  QList<TParam*> FList;
  quint64 FGeneration = 0;
  // folded name -> the first parameter of that name
  mutable QHash<QString, TParam*> FIndex;
  mutable bool FIndexed = false;
  // names asked for again by the same text (a literal's, mostly): the text's address and what
  // the index gave for it, kept while the index stands
  struct TSeen {
    const QChar* Text = nullptr;
    TParam* Param = nullptr;
  };
  static constexpr int kSeen = 32;
  mutable std::unique_ptr<TSeen[]> FSeen;
};
