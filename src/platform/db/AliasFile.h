#pragma once
#include <QtCore/QList>
#include <QtCore/QStringList>

// The aliases file: an INI text of "[ALIAS]" sections holding "DRIVER=..." and one
// "NAME=VALUE" line per parameter. Names of aliases and keys compare without case; keys
// may hold blanks ("DATABASE NAME"). Lines of other sections and comments are kept as
// they are when the file is written again.
class TAliasFile {
public:
  explicit TAliasFile(const QString& Path);  // a missing file reads as empty

  QStringList Names() const;
  bool Contains(const QString& Alias) const;
  QString Value(const QString& Alias, const QString& Key) const;
  QStringList Params(const QString& Alias) const;  // "NAME=VALUE", DRIVER left out
  // Sets one key, adding the alias when it is missing.
  void Set(const QString& Alias, const QString& Key, const QString& Value);
  void Remove(const QString& Alias);
  // Writes the file whole; EDatabaseError when it cannot.
  void Save() const;

  static QString KeyOf(const QString& Line);
  static QString ValueOf(const QString& Line);

private:
  struct TSection {
    QString Name;
    QStringList Lines;
  };
  const TSection* Find(const QString& Alias) const;
  static bool IsEntry(const QString& Line);

  QString FPath;
  QStringList FHead;  // lines before the first section
  QList<TSection> FSections;
};
