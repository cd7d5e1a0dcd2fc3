#pragma once
#include "QXSStringIni.h"
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <memory>

class TQXSADOConnection;
class TQXSADOQuery;

// INI text kept in a memo column of one row of a table, the row chosen by its key
// values, reached through ADO. The key values are bound as parameters, converted to the
// type of their columns.
class TDBMemoIni : public QObject {
  Q_OBJECT
public:
  explicit TDBMemoIni(QObject* Owner = nullptr);
  ~TDBMemoIni() override;

  QString Name() const { return objectName(); }
  void SetName(const QString& Value) { setObjectName(Value); }

  QString TableName;
  QString DataBaseName;  // kept, not used
  QString FieldName;  // the memo column
  QStringList KeyFieldValues;  // in the order of KeyFieldNames
  QString KeyFieldNames;  // "CODCOLIGADA;ID"
  bool AutoInsert = true;  // a missing row is inserted with the key values

  // The connection of the row's query; none: the one ADO datasets choose by default.
  void SetConnection(TQXSADOConnection* Value);

  // Reads the row (inserting it when it is missing and AutoInsert is set; otherwise
  // "Não encontrou registro para DBMemoIni: <name>") and loads its text.
  void Open();
  void Close();
  bool Active() const;
  // Writes the text, trimmed, into the row.
  void Save();

  // Open first when closed, and close again at the end; WriteValue saves.
  void WriteValue(const QString& Section, const QString& Key, const QVariant& Value);
  QVariant ReadValue(const QString& Section, const QString& Key, const QVariant& Default);
  void WriteString(const QString& Section, const QString& Key, const QString& Value);
  QString ReadString(const QString& Section, const QString& Key, const QString& Default);
  void WriteBool(const QString& Section, const QString& Key, bool Value);
  bool ReadBool(const QString& Section, const QString& Key, bool Default);
  void WriteInteger(const QString& Section, const QString& Key, int Value);

  TStringIni* Ini() const { return FIni.get(); }
  // The statement that reads the row ("SELECT * FROM T WHERE (A = :A)AND (B = :B)").
  QString RowStatement() const;

private:
  QVariantList KeyValues(TQXSADOQuery* Probe) const;
  std::unique_ptr<TStringIni> FIni;
  std::unique_ptr<TQXSADOQuery> FTable;
  QPointer<TQXSADOConnection> FConnection;
};
