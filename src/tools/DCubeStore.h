#pragma once
#include <QtCore/QStringList>
#include <unordered_map>
#include <utility>
#include <vector>

class TDCubeField;

// The fetched data of a cube: one cell per distinct combination of the dimension
// values, with four accumulators per measure (sum, count, min, max) and the count of
// rows read.
struct TDCubeStore {
  std::vector<int> Dims;  // field indexes of the dimensions
  std::vector<int> Measures;  // field indexes of the measures
  std::vector<qint32> Members;
  std::vector<double> Acc;
  size_t Cells = 0;
  // The database gave the sums alone (a count for a measure that is not a number): no
  // counts, extremes or counts of rows.
  bool SumsOnly = false;
  // Items removed from the data: field index and item name.
  std::vector<std::pair<int, QString>> Removed;
  size_t Stride() const { return Measures.size() * 4 + 1; }
};

struct TDCubeAxisNode {
  int Parent = -1;
  int Level = 0;
  int Member = -1;
  std::vector<int> Children;
};

// A line of an axis: a member, a subtotal (Kind 1, of field SubField) or the grand total (2).
struct TDCubeAxisLine {
  int Node = 0;
  int Kind = 0;
  int SubField = -1;
  QStringList Headings;
};

// The grid as computed from the store and the fields.
struct TDCubePivot {
  std::vector<int> RowDims, ColDims;
  std::vector<TDCubeField*> RowFieldList, ColFieldList;
  std::vector<TDCubeField*> Data;
  std::vector<int> DataMeasure;  // measure of each data field; -1 when not fetched
  std::vector<TDCubeAxisNode> RowNodes, ColNodes;
  std::vector<TDCubeAxisLine> Rows, ColLines;
  size_t Stride = 1;
  std::unordered_map<quint64, std::vector<double>> Cells;  // (row node, column node)
};
