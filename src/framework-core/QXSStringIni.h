#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

// Lines of a text (split at CR LF, CR or LF) and the text of lines (each ended by CR LF).
QStringList TextToLines(const QString& Text);
QString LinesToText(const QStringList& Lines);

// INI text kept in memory: "[SECTION]" header lines followed by "key=value" lines.
// Sections and keys are found without regard to case; a new section is written as its
// header, the key line and an empty line. Integer values are stored as decimal text,
// Booleans as "TRUE"/"FALSE", strings as they are; other value types are neither written
// nor read. Descendants load the text in BeforeRead and store it in AfterWrite.
class TStringIni {
public:
  TStringIni();
  virtual ~TStringIni();

  QStringList Lines;

  void Clear() { Lines.clear(); }
  // The lines as one text (each line ended by CR LF), and back.
  QString Text() const { return LinesToText(Lines); }
  void SetText(const QString& Value) { Lines = TextToLines(Value); }

  void WriteString(const QString& Section, const QString& Key, const QString& Value);
  QString ReadString(const QString& Section, const QString& Key, const QString& Default) const;

  // Loads first when there are no lines; AfterWrite runs also when the type is not stored.
  virtual void WriteValue(const QString& Section, const QString& Key, const QVariant& Value);
  // The stored value in the type of Default (an integer, a Boolean or a string); empty
  // for any other type. A stored integer that is not a whole number raises EConvertError.
  virtual QVariant ReadValue(const QString& Section, const QString& Key, const QVariant& Default);

protected:
  virtual void BeforeRead(QStringList& Lines);
  virtual void AfterWrite(QStringList& Lines);

private:
  int FindSection(const QString& Section) const;
  int FindKey(int Header, const QString& Key) const;
};

// Whether a value is of an integer type that the INI store writes.
bool IsIniIntegerValue(const QVariant& Value);
