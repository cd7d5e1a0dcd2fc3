#pragma once
#include "core/Exception.h"
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TDatabase;
class TSqlCursor;
class TQXSADOConnection;
class TDCube;
class TDCubeField;
struct TDCubePivot;
struct TDCubeStore;

// Orientation of a field.
constexpr int DCColumn = 1;
constexpr int DCRow = 2;
constexpr int DCData = 3;
constexpr int DCPage = 4;  // query area

// Aggregate of a data field.
constexpr int DCAggSum = 0;
constexpr int DCAggCount = 1;
constexpr int DCAggAverage = 2;
constexpr int DCAggMin = 3;
constexpr int DCAggMax = 4;

// Subtotal of a dimension field.
constexpr int DCSubNone = 0;
constexpr int DCSubTotal = 1;
constexpr int DCSubAverage = 2;
constexpr int DCSubCount = 3;

// Relative value of a data field: share of the row's total, of the grand total, of the
// column's total.
constexpr int DCRelNone = 0;
constexpr int DCRelRow = 1;
constexpr int DCRelGrand = 2;
constexpr int DCRelColumn = 3;

// Ranking of a dimension field's items.
constexpr int DCRankNone = 0;
constexpr int DCRankDescending = 1;
constexpr int DCRankAscending = 2;

// The error the cube reports when a dimension would lose its last visible item.
constexpr int DCErrAllItemsHidden = 1017;

// The file format version this program writes (and the newest it reads).
constexpr quint32 DCubeFileVersion = 1;

class EDCubeError : public Exception {
public:
  using Exception::Exception;
};

// One distinct value of a dimension field.
class TDCubeItem {
public:
  QString Name() const { return FName; }
  QString Text() const { return FText; }
  void SetText(const QString& Value);
  bool Visible() const { return FVisible; }
  // False (and the cube's error 1017) when it would hide the field's last visible item.
  bool SetVisible(bool Value);
  QVariant Key() const { return FKey; }

private:
  friend class TDCube;
  friend class TDCubeField;
  TDCubeField* FField = nullptr;
  QString FName;
  QString FText;
  QVariant FKey;  // the value as read, for ordering
  int FMember = -1;  // member number in the cube's data
  bool FVisible = true;
};

class TDCubeField {
public:
  QString Name() const { return FName; }
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  int Orientation() const { return FOrientation; }
  // Moves the field to the end of the other area.
  void SetOrientation(int Value);
  // 0-based within its area.
  int Position() const { return FPosition; }
  void SetPosition(int Value);
  double Width() const { return FWidth; }
  void SetWidth(double Value);
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  int SubTotalFunction() const { return FSubTotal; }
  void SetSubTotalFunction(int Value);
  int AggregateFunction() const { return FAggregate; }
  void SetAggregateFunction(int Value);
  QString TotalCaption() const { return FTotalCaption; }
  void SetTotalCaption(const QString& Value);
  int RelativeValue() const { return FRelative; }
  void SetRelativeValue(int Value);
  QString NumberFormat() const { return FNumberFormat; }
  void SetNumberFormat(const QString& Value);
  int RankOrder() const { return FRankOrder; }
  void SetRankOrder(int Value);
  // Index among all fields of the data field the items are ranked by; -1: by item name.
  int RankField() const { return FRankField; }
  void SetRankField(int Value);
  int DataKind() const { return FDataKind; }
  void SetDataKind(int Value);

  int ItemCount() const { return int(FItems.size()); }
  TDCubeItem* Item(int Index) const;
  TDCubeItem* FindItem(const QString& Name) const;
  // Removes the item and the data of that value.
  void RemoveItem(int Index);

private:
  friend class TDCube;
  friend class TDCubeItem;
  TDCube* FCube = nullptr;
  QString FName;
  QString FCaption;
  int FOrientation = DCPage;
  int FPosition = 0;
  double FWidth = 0;
  bool FExpanded = true;
  int FSubTotal = DCSubTotal;
  int FAggregate = DCAggSum;
  QString FTotalCaption = QStringLiteral("Total");
  int FRelative = DCRelNone;
  QString FNumberFormat;
  int FRankOrder = DCRankNone;
  int FRankField = -1;
  int FDataKind = 0;
  std::vector<std::unique_ptr<TDCubeItem>> FItems;
};

// The pivot cube: the SQL sentence, its fields in four areas and the fetched data,
// aggregated by the distinct values of its dimension fields (memory follows the
// distinct combinations, not the rows read). The grid (TDCubeGrid) shows one.
class TDCube : public QObject {
  Q_OBJECT
public:
  explicit TDCube(QObject* Owner = nullptr);
  ~TDCube() override;

  // Settings.
  QString DCRecordSource;
  int DCConnectType = 0;
  QString DCConnect;
  QString DCDatabaseName;
  bool QueryByPass = false;
  bool AutoDataRefresh = false;
  QString HeaderCaption;
  QString FooterCaption;
  int GridColor = 0;
  QString Font, FieldFont, HeadingsFont, TotalsFont, PrinterFont, PrinterFontHeadings, PrinterFontTotals;
  bool PrinterSizeToFit = false;
  // Where FetchData reads (nullptr: the thread's default ADO connection).
  TQXSADOConnection* Connection = nullptr;

  // Selection in data cells (0-based, inclusive).
  int SelStartCol = 0, SelEndCol = 0, SelStartRow = 0, SelEndRow = 0;

  // Fields.
  int FieldCount() const { return int(FFields.size()); }
  TDCubeField* Field(int Index) const;
  TDCubeField* FindField(const QString& Name) const;
  int IndexOfField(const TDCubeField* Field) const;
  TDCubeField* AddField(const QString& Name, const QString& Caption, int Orientation);
  // The fields of one area, by position.
  QList<TDCubeField*> AreaFields(int Orientation) const;
  QList<TDCubeField*> RowFields() const { return AreaFields(DCRow); }
  QList<TDCubeField*> ColumnFields() const { return AreaFields(DCColumn); }
  QList<TDCubeField*> DataFields() const { return AreaFields(DCData); }
  QList<TDCubeField*> PageFields() const { return AreaFields(DCPage); }
  void ClearFields();
  // Removes every item of every field, from the last to the first.
  void RemoveAllItems();

  // Data.
  // Reads DCRecordSource on Connection and replaces the data.
  void FetchData();
  // Replaces the data by the rows of an open dataset (from its current row on). A cube
  // without fields gets one per column: numbers as data, the rest in the query area.
  void LoadData(TDataSet* Source);
  bool HasData() const;
  void ClearData();
  // Recomputes the grid from the fields (pivot, filter and sort changes).
  void Refresh();

  // The grid: rows and columns of data cells, grand totals included.
  int DataRows() const;
  int DataCols() const;
  int RowHeadingLevels(int Row) const;
  QString RowHeading(int Row, int Level) const;  // Level from 1
  int ColumnHeadingLevels(int Col) const;
  QString ColumnHeading(int Col, int Level) const;
  bool IsTotalRow(int Row) const;
  bool IsTotalCol(int Col) const;
  // Null when no fetched row falls in the cell.
  QVariant DataValue(int Row, int Col) const;
  // The data field of a data column.
  TDCubeField* DataFieldOfCol(int Col) const;
  // The value written with the data field's number format.
  QString FormattedValue(int Row, int Col) const;

  // Files.
  void SaveToFile(const QString& FileName, bool WithData) const;
  void LoadFromFile(const QString& FileName);
  QByteArray SaveToBytes(bool WithData) const;
  // Reads the whole cube or raises EDCubeError and keeps the current one.
  void LoadFromBytes(const QByteArray& Bytes);

signals:
  void Changed();
  void Pivoted();
  void Filtered();
  void LoadCompleted();
  void InvalidFilter();
  void Error(int Code);

private:
  friend class TDCubeField;
  friend class TDCubeItem;
  void Invalidate();
  void Renumber(int Orientation);
  const TDCubePivot& Pivot() const;
  // Replaces the data by the rows NextRow gives (false: no more), columns named Names
  // of the field types Types.
  void LoadRows(const QStringList& Names, const QList<int>& Types,
                const std::function<bool(QVariantList& Row)>& NextRow, bool Aggregated, bool SumsOnly = false);
  // Untyped: the database gives no type to a computed column (SQLite).
  bool FetchAggregated(TDatabase* Db, const QString& Sql, bool Untyped);
  // Whether the fields show more than the sums of the measures (other aggregates,
  // subtotals of averages or counts).
  bool NeedsStatistics() const;
  // After a change of aggregate or subtotal: data fetched with the sums alone is fetched
  // again with every statistic when the fields now need them.
  void StatisticsChanged();
  void FetchAllStatistics();
  static std::function<bool(QVariantList&)> CursorRows(TSqlCursor* Cursor);
  void RemoveMember(TDCubeField* Field, int Member);

  std::vector<std::unique_ptr<TDCubeField>> FFields;
  std::unique_ptr<TDCubeStore> FStore;
  mutable std::unique_ptr<TDCubePivot> FPivot;
  bool FLoading = false;
  bool FAllStatistics = false;
};

// Text of a number by a format of "#,##0.00"-style sections ("positive;negative"),
// with "," for thousands and "." for the decimals written the Brazilian way.
QString FormatCubeNumber(const QString& Format, double Value);
