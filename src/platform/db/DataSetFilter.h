#pragma once
#include "DbTypes.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>
#include <vector>

class TDataSet;
class TField;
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
  // Takes Text when it differs from the text compiled only in its whole numbers, each put in
  // the expression as compiling Text would put it; false (the expression as it was) otherwise.
  bool Rebind(const QString& Text);

  // A whole number of the text: where it is, its constant and the field it was compared with.
  struct TLiteral {
    qsizetype Start = 0;
    qsizetype Length = 0;
    TFilterNode* Node = nullptr;
    const TField* Field = nullptr;
  };

private:
  std::unique_ptr<TFilterNode> FRoot;
  TFilterOptions FOptions;
  QString FText;
  std::vector<TLiteral> FLiterals;
};
