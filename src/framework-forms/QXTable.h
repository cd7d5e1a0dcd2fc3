#pragma once
#include "db/TTable.h"
#include <functional>

// A table that, with AutoSetRange, shows after every opening only the rows of one
// company (CodColigada) and, when given, of one branch (ConteudoCampo2) and a third
// value (ConteudoCampo3). Its index must begin with those fields.
class tQXTable : public TTable {
  Q_OBJECT
public:
  explicit tQXTable(QObject* Owner = nullptr);

  int CodColigada = 0;
  int ConteudoCampo2 = 0;
  int ConteudoCampo3 = 0;
  QString CampoCodColigada = QStringLiteral("codcoligada");
  QString Campo2Range = QStringLiteral("codfilial");
  QString Campo3Range;
  bool AutoSetRange = false;
  std::function<void(QObject* Sender)> OnIndexFieldNamesChange;

  // Restricts the table to the company range, keeping the current row when it is in it.
  void ApplyCompanyRange();
  // The range's values in their order (empty when no range applies).
  QVariantList CompanyRange() const;

protected:
  void InternalOpen() override;
  void DoAfterOpen() override;
};
