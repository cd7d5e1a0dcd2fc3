#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

// Text-level checks of SQL texts.

// Strips comments and quoted texts from a text at once; the output is read afterwards.
class TAuxParser {
public:
  explicit TAuxParser(const QString& Text);
  const QString& Output() const { return FOutput; }

private:
  QString FOutput;
};

// True when none of the words occurs as a whole token of the text (upper-cased,
// without comments and quoted texts).
class TSQLInspector {
public:
  TSQLInspector(const QString& Text, const QStringList& Words);
  bool Result() const { return FResult; }
  const QString& Text() const { return FText; }

private:
  QString FText;
  bool FResult = true;
};

// The words a query must not hold.
const QStringList& PalavrasProibidasSQL();
// True when the text is one query: it starts with SELECT (or WITH), holds none of the
// forbidden words and no ";" but a final one.
bool IsSelectOnly(const QString& Text);
