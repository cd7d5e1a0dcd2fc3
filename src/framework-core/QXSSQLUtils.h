#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <vector>

class TDataSet;
class TField;

// Fields and datasets.
QString GetFieldOriginName(TField* Field);
// Table and column of a field, upper case: from its origin ("TABLE.FIELD" or
// "OWNER.TABLE.FIELD"), else its name and the table of a table dataset.
void SplitFieldOrigin(TField* Field, QString& TableName, QString& FieldName);
QString GetDetailLinkFieldNames(TDataSet* DataSet);
// The field's value as it can be bound again: blobs as blob markers, long memos as text.
QVariant FieldValueToVariant(TField* Field);
void SetFieldValues(TDataSet* DataSet, const QString& FieldNames, const QVariantList& Values);

// SELECT builders and column types (field-type codes: 0 unknown, 1 string, 2 small
// integer, 3 integer, 6 float, 9 date, 15 blob, 16 memo).
void SQLNoLockHint(QString& Text);
// A statement that counts SQL's rows: COUNT(*) over its FROM and WHERE when each row of those
// is one row of the statement (no DISTINCT, grouping, aggregate, set operation or row limit,
// no parameter among its columns), else over the statement as a derived table.
QString SQLForCount(const QString& SQL);
// A word of a statement outside parentheses, literals, quoted names and comments, in upper case.
struct TSQLWord {
  qsizetype At;
  QString Text;
};
// The statement's words outside parentheses, literals, quoted names and comments; false when
// the text cannot be read (an open literal, comment or parenthesis).
bool SQLTopLevelWords(const QString& SQL, std::vector<TSQLWord>& Words);
int GetColumnFieldType(const QString& TableName, const QString& ColumnName);
void SelectColumnValue(const QString& TableName, const QString& KeyField1, const QString& KeyValue1,
                       const QString& KeyField2, const QString& KeyValue2, const QString& ResultField, bool UseCompany,
                       QString& Result);

// Numbers and texts.
void ArredondaCasasRef(double& Value, int Decimals);
QString DecimalMask(int Decimals);
QString FormatColumnMask(int Decimals);
void AdjustMonthOverflow(int& Year, int& Month, int& Day);
QString PadAmountInWords(const QString& Text);
