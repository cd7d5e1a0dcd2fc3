/*
 * Keeps an INI text in memory and moves it to and from a memo column of one table row. Open
 * validates the names, learns the key columns' types from an empty probe query, binds the
 * converted key values, finds or inserts the row and loads its memo into FIni. Reads and writes of
 * single values work on FIni, and Save puts the text back through the still open FTable. A value
 * call on a closed object opens it and closes it again, while a caller that opened it keeps it
 * open across calls.
 */
#include "QXSDBMemoIni.h"
#include "QXSADO.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>

namespace {

// Empty parts are kept, so an empty list gives one empty name. CheckMemoIniName then rejects it,
// which stops RowStatement from selecting the whole table.
QStringList KeyNames(const QString& KeyFieldNames)
{
  QStringList names;
  for (const QString& n : KeyFieldNames.split(u';'))
    names << n.trimmed();
  return names;
}

// Names go into the statement as they are: only plain identifiers are taken.
void CheckMemoIniName(const QString& Name)
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!re.match(Name).hasMatch())
    throw EDatabaseError(QStringLiteral("Nome inválido para DBMemoIni: \"%1\"").arg(Name));
}

QString TrimControls(const QString& Text)
{
  // Cuts every character of code 32 or below from both ends, so a non-breaking space (160) stays.
  // Text made only of such characters becomes empty.
  qsizetype b = 0, e = Text.size();
  while (b < e && Text.at(b).unicode() <= 32)
    ++b;
  while (e > b && Text.at(e - 1).unicode() <= 32)
    --e;
  return Text.mid(b, e - b);
}

// Integer text must convert completely: an empty string, "12a" or a number beyond 64 bits raises
// EConvertError instead of binding 0.
QVariant KeyValue(TFieldType Type, const QString& Text)
{
  switch (Type) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint: {
    bool ok = false;
    const qlonglong v = Text.trimmed().toLongLong(&ok);
    if (!ok)
      throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Text));
    return v;
  }
  case ftFloat:
  case ftCurrency:
  case ftBCD: {
    double v = 0;
    if (!DbConvert::TryStrToFloat(Text.trimmed(), v))
      throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(Text));
    return v;
  }
  default: return Text;
  }
}

}  // namespace

TDBMemoIni::TDBMemoIni(QObject* Owner) : QObject(Owner), FIni(std::make_unique<TStringIni>()) {}

TDBMemoIni::~TDBMemoIni() = default;

// Used from the next Open on. The pointer is guarded, so a connection destroyed meanwhile reads as
// null.
void TDBMemoIni::SetConnection(TQXSADOConnection* Value) { FConnection = Value; }

bool TDBMemoIni::Active() const { return FTable && FTable->Active(); }

QString TDBMemoIni::RowStatement() const
{
  CheckMemoIniName(TableName);
  QString where;
  for (const QString& name : KeyNames(KeyFieldNames)) {
    CheckMemoIniName(name);
    where += QStringLiteral("AND (%1 = :%1)").arg(name);
  }
  QString sql = QStringLiteral("SELECT * FROM ") + TableName;
  // Each condition starts with "AND ", four characters, and the first one is dropped: "AND (A =
  // :A)AND (B = :B)" becomes "(A = :A)AND (B = :B)".
  if (!where.isEmpty())
    sql += QStringLiteral(" WHERE ") + where.mid(4);
  return sql;
}

QVariantList TDBMemoIni::KeyValues(TQXSADOQuery* Probe) const
{
  QVariantList values;
  const QStringList names = KeyNames(KeyFieldNames);
  for (int i = 0; i < names.size(); ++i) {
    // A key without a value is bound as null, which keeps the parameters in step with the names.
    // In standard SQL an equality with null matches no row.
    if (i >= KeyFieldValues.size()) {
      values << QVariant();
      continue;
    }
    values << KeyValue(Probe->FieldByName(names.at(i))->DataType, KeyFieldValues.at(i));
  }
  return values;
}

void TDBMemoIni::Open()
{
  const QString sql = RowStatement();
  CheckMemoIniName(FieldName);
  // the key columns' types, from a statement that reads no row
  QVariantList values;
  {
    auto probe = CreateSQLQueryADO(QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(TableName), {}, FConnection);
    probe->Open();
    values = KeyValues(probe.get());
  }
  // The new query stays local until everything has succeeded, so a failed Open leaves FIni and an
  // earlier FTable as they were.
  auto table = CreateSQLQueryADO(sql, values, FConnection);
  table->RequestLive = true;
  table->Open();
  if (table->IsEmpty()) {
    if (!AutoInsert)
      throw Exception(QStringLiteral("Não encontrou registro para DBMemoIni: %1").arg(Name()));
    table->Insert();
    try {
      // Key columns beyond the given values are left unset. If a conversion or the Post fails, the
      // insert is cancelled before the error goes on.
      const QStringList names = KeyNames(KeyFieldNames);
      for (int i = 0; i < names.size() && i < KeyFieldValues.size(); ++i)
        table->FieldByName(names.at(i))->SetAsString(KeyFieldValues.at(i));
      table->Post();
    } catch (...) {
      table->Cancel();
      throw;
    }
  }
  FIni->SetText(table->FieldByName(FieldName)->AsString());
  FTable = std::move(table);
}

void TDBMemoIni::Close()
{
  // Does not save. FIni keeps its text, and the next successful Open replaces it with the row's.
  if (FTable)
    FTable->Close();
  FTable.reset();
}

void TDBMemoIni::Save()
{
  if (!Active())
    throw EDatabaseError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
  FTable->Edit();
  FTable->FieldByName(FieldName)->SetAsString(TrimControls(FIni->Text()));
  FTable->Post();
}

void TDBMemoIni::WriteValue(const QString& Section, const QString& Key, const QVariant& Value)
{
  // Remembers whether this call did the opening, so that only then does it close. For many writes,
  // open first: each one still saves, but the row is not looked up again.
  const bool opened = !Active();
  if (opened)
    Open();
  try {
    FIni->WriteValue(Section, Key, Value);
    Save();
  } catch (...) {
    if (opened)
      Close();
    throw;
  }
  if (opened)
    Close();
}

QVariant TDBMemoIni::ReadValue(const QString& Section, const QString& Key, const QVariant& Default)
{
  // With AutoInsert set, reading from a closed object can insert the missing row, because it goes
  // through Open.
  const bool opened = !Active();
  if (opened)
    Open();
  QVariant v;
  try {
    v = FIni->ReadValue(Section, Key, Default);
  } catch (...) {
    if (opened)
      Close();
    throw;
  }
  if (opened)
    Close();
  return v;
}

void TDBMemoIni::WriteString(const QString& Section, const QString& Key, const QString& Value)
{
  WriteValue(Section, Key, Value);
}

QString TDBMemoIni::ReadString(const QString& Section, const QString& Key, const QString& Default)
{
  return ReadValue(Section, Key, Default).toString();
}

void TDBMemoIni::WriteBool(const QString& Section, const QString& Key, bool Value) { WriteValue(Section, Key, Value); }

bool TDBMemoIni::ReadBool(const QString& Section, const QString& Key, bool Default)
{
  return ReadValue(Section, Key, Default).toBool();
}

void TDBMemoIni::WriteInteger(const QString& Section, const QString& Key, int Value)
{
  WriteValue(Section, Key, Value);
}
