#pragma once
#include <QtCore/QString>

// Process-wide format settings, fixed at start and never taken from the
// operating system's regional settings.
struct TFormatSettings {
  QChar DecimalSeparator = u',';
  QChar ThousandSeparator = u'.';
  QChar DateSeparator = u'/';
  QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
  QString CurrencyString;  // empty: amounts print without a symbol
  int CurrencyDecimals = 2;
  int TwoDigitYearCenturyWindow = 70;  // two-digit years fall within the 70 years before now
};

// The one settings object every formatting routine reads.
TFormatSettings& FormatSettings();
