#pragma once
#include <QtCore/QFlags>
#include <QtCore/QString>

// Field types, numbered as the engine numbers them (15 blob, 16 memo: blob markers rely on it).
enum TFieldType : int {
  ftUnknown = 0,
  ftString = 1,
  ftSmallint = 2,
  ftInteger = 3,
  ftWord = 4,
  ftBoolean = 5,
  ftFloat = 6,
  ftCurrency = 7,
  ftBCD = 8,
  ftDate = 9,
  ftTime = 10,
  ftDateTime = 11,
  ftBytes = 12,
  ftVarBytes = 13,
  ftAutoInc = 14,
  ftBlob = 15,
  ftMemo = 16,
  ftGraphic = 17,
  ftFmtMemo = 18,
  ftParadoxOle = 19,
  ftDBaseOle = 20,
  ftTypedBinary = 21,
  ftCursor = 22,
  ftFixedChar = 23,
  ftWideString = 24,
  ftLargeint = 25,
  ftDataSet = 26
};

enum TDataSetState {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// Answer of an error handler of post, delete and edit.
enum TDataAction { daFail, daAbort, daRetry };

// Which cached records a dataset shows.
enum TUpdateRecordType { rtModified = 1, rtInserted = 2, rtDeleted = 4, rtUnmodified = 8 };
Q_DECLARE_FLAGS(TUpdateRecordTypes, TUpdateRecordType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TUpdateRecordTypes)

// How a live dataset finds its row when it writes it back.
enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

enum TFilterOption { foCaseInsensitive = 1, foNoPartialCompare = 2 };
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

// Notifications a dataset sends to its data sources and links.
enum TDataEvent {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
  deFocusControl
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TIndexOption { ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8 };
Q_DECLARE_FLAGS(TIndexOptions, TIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIndexOptions)

// The table column that a result column reads, as the engine reports it: by name, or by
// the engine's numbers that TDatabase::NameOrigin turns into names. Empty for an expression.
struct TColumnOrigin {
  QString Table;  // upper case
  QString Column;  // upper case
  quint32 TableId = 0;
  int ColumnId = 0;
  bool IsEmpty() const { return Column.isEmpty() && TableId == 0; }
};

// A name as toCaseFolded gives it, the key of case-insensitive look-ups of names; a plain
// ASCII name (the usual column name) is only lowered, without the Unicode tables.
inline QString CaseFoldKey(const QString& Name)
{
  const QChar* p = Name.constData();
  bool upper = false;
  for (qsizetype i = 0; i < Name.size(); ++i) {
    const char16_t c = p[i].unicode();
    if (c >= 0x80)
      return Name.toCaseFolded();
    if (c >= u'A' && c <= u'Z')
      upper = true;
  }
  if (!upper)
    return Name;
  QString key(Name.size(), Qt::Uninitialized);
  QChar* q = key.data();
  for (qsizetype i = 0; i < Name.size(); ++i) {
    const char16_t c = p[i].unicode();
    q[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
  }
  return key;
}

// Two names equal without regard to case, as QString compares them: plain ASCII letters
// folded here, anything else by QString (case folding keeps a name's length).
inline bool SameNameWithoutCase(const QString& A, const QString& B)
{
  if (A.size() != B.size())
    return false;
  const QChar* a = A.constData();
  const QChar* b = B.constData();
  for (qsizetype i = 0; i < A.size(); ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x == y)
      continue;
    if (x >= 0x80 || y >= 0x80)
      return A.compare(B, Qt::CaseInsensitive) == 0;
    if (x >= u'A' && x <= u'Z')
      x += 32;
    if (y >= u'A' && y <= u'Z')
      y += 32;
    if (x != y)
      return false;
  }
  return true;
}

// Name holds exactly the Latin-1 text Literal, read in one pass.
inline bool SameNameAsLatin1(const QString& Name, const char* Literal)
{
  const QChar* c = Name.constData();
  const qsizetype n = Name.size();
  for (qsizetype i = 0; i < n; ++i)
    if (Literal[i] == '\0' || c[i].unicode() != uchar(Literal[i]))
      return false;
  return Literal[n] == '\0';
}
