#pragma once
#include "DbTypes.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>

class TDataSet;
struct TFilterNode;

// A dataset filter text compiled against the dataset's fields:
//   FIELD = 'x' AND (F2 > 3 OR F3 IS NULL) AND NOT F4 <> 'A*'
// Operators = <> < > <= >=, IS [NOT] NULL, [NOT] LIKE, [NOT] IN (...), AND, OR, NOT,
// + - * /, UPPER/LOWER/TRIM/SUBSTRING; a string literal ending in '*' compares as a
// prefix unless foNoPartialCompare. Syntax errors raise EDatabaseError.
class TFilterExpression {
public:
  TFilterExpression(const TDataSet* DataSet, const QString& Text, TFilterOptions Options);
  ~TFilterExpression();
  // Evaluates against the values of one record (the dataset's record layout).
  bool Evaluate(const QVariantList& Values) const;

private:
  std::unique_ptr<TFilterNode> FRoot;
  TFilterOptions FOptions;
};
