/*
 * Loads an aliases file into memory, answers look-ups and edits on that copy, and writes it back
 * whole. The constructor sorts the lines into FHead and FSections and keeps them raw; IsEntry,
 * KeyOf and ValueOf pick them apart at each query. Set and Remove change memory alone, so nothing
 * reaches the disk until Save is called.
 */
#include "AliasFile.h"
#include "core/Exception.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

TAliasFile::TAliasFile(const QString& Path) : FPath(Path)
{
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    return;
  const QString text = QString::fromUtf8(f.readAll());
  for (QString line : text.split(u'\n')) {
    if (line.endsWith(u'\r'))
      line.chop(1);
    const QString t = line.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']')) {
      FSections.append(TSection{t.mid(1, t.size() - 2).trimmed(), {}});
      continue;
    }
    (FSections.isEmpty() ? FHead : FSections.last().Lines).append(line);
  }
  // the split leaves one empty line after the final line break
  QStringList& last = FSections.isEmpty() ? FHead : FSections.last().Lines;
  // Save ends each line with a break, so "A=1\n" splits into "A=1" and an empty text. If that one
  // stayed, each load and save would add a blank line to the file.
  if (!last.isEmpty() && last.last().isEmpty())
    last.removeLast();
}

bool TAliasFile::IsEntry(const QString& Line)
{
  const QString t = Line.trimmed();
  return !t.isEmpty() && !t.startsWith(u';') && !t.startsWith(u'#') && t.contains(u'=');
}

QString TAliasFile::KeyOf(const QString& Line) { return Line.section(u'=', 0, 0).trimmed(); }

// Splits at the first '=', as KeyOf does, so "OPTIONS=a=b" has the key OPTIONS and the value
// "a=b".
QString TAliasFile::ValueOf(const QString& Line)
{
  const qsizetype p = Line.indexOf(u'=');
  return p < 0 ? QString() : Line.mid(p + 1).trimmed();
}

const TAliasFile::TSection* TAliasFile::Find(const QString& Alias) const
{
  for (const TSection& s : FSections)
    if (s.Name.compare(Alias.trimmed(), Qt::CaseInsensitive) == 0)
      return &s;
  return nullptr;
}

QStringList TAliasFile::Names() const
{
  QStringList r;
  for (const TSection& s : FSections)
    r << s.Name;
  return r;
}

bool TAliasFile::Contains(const QString& Alias) const { return !Alias.trimmed().isEmpty() && Find(Alias); }

QString TAliasFile::Value(const QString& Alias, const QString& Key) const
{
  if (const TSection* s = Find(Alias))
    for (const QString& line : s->Lines)
      if (IsEntry(line) && KeyOf(line).compare(Key.trimmed(), Qt::CaseInsensitive) == 0)
        return ValueOf(line);
  return QString();
}

QStringList TAliasFile::Params(const QString& Alias) const
{
  QStringList r;
  if (const TSection* s = Find(Alias))
    for (const QString& line : s->Lines)
      if (IsEntry(line) && KeyOf(line).compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) != 0)
        r << KeyOf(line) + u'=' + ValueOf(line);
  return r;
}

void TAliasFile::Set(const QString& Alias, const QString& Key, const QString& Value)
{
  TSection* s = const_cast<TSection*>(Find(Alias));
  if (!s) {
    FSections.append(TSection{Alias.trimmed(), {}});
    s = &FSections.last();
  }
  const QString entry = Key.trimmed() + u'=' + Value.trimmed();
  for (QString& line : s->Lines)
    if (IsEntry(line) && KeyOf(line).compare(Key.trimmed(), Qt::CaseInsensitive) == 0) {
      line = entry;
      return;
    }
  // after the last entry, before trailing blank lines
  qsizetype at = s->Lines.size();
  // With the lines "DRIVER=X", "" and "", at goes from 3 down to 1: the new entry lands right
  // under DRIVER and the blank lines still part it from the next section.
  while (at > 0 && s->Lines[at - 1].trimmed().isEmpty())
    --at;
  s->Lines.insert(at, entry);
}

void TAliasFile::Remove(const QString& Alias)
{
  for (qsizetype i = 0; i < FSections.size(); ++i)
    if (FSections[i].Name.compare(Alias.trimmed(), Qt::CaseInsensitive) == 0) {
      // Takes out the first match alone, which is the section Find gives for that name.
      FSections.removeAt(i);
      return;
    }
}

void TAliasFile::Save() const
{
  QString text;
  for (const QString& line : FHead)
    text += line + u'\n';
  for (const TSection& s : FSections) {
    text += u'[' + s.Name + QStringLiteral("]\n");
    for (const QString& line : s.Lines)
      text += line + u'\n';
  }
  QDir().mkpath(QFileInfo(FPath).absolutePath());
  QSaveFile f(FPath);
  // QSaveFile writes to a temporary file and puts it in the place of FPath only at commit, so a
  // failed write leaves the old file as it was.
  if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
    throw EDatabaseError(
        QStringLiteral("Não foi possível gravar o arquivo de aliases \"%1\": %2").arg(FPath, f.errorString()));
}
