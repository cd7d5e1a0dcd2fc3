#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

class TDataSet;

// The data set that gives the fields of a table's restriction (the security data module
// registers one per table); nullptr when none is registered.
using TRestrictionDataSetFinder = std::function<TDataSet*(const QString& Tabela)>;
TRestrictionDataSetFinder SetRestrictionDataSetFinder(TRestrictionDataSetFinder Finder);

// Rows of a table that a user may never see: the SQL condition of the stored filter the
// user works under in that table and the current company. Empty when there is none. A
// restriction that cannot be built gives a condition that no row meets. DataSet gives the
// fields when no data set is registered for the table; Error receives why a restriction
// could not be built.
void GetFiltroRestricaoUsuario(const QString& Tabela, bool UseOrigin, const QString& DateFormat, QString& Clause,
                               const QString& User = QString(), TDataSet* DataSet = nullptr, QString* Error = nullptr);
// Raises unless the current record of DataSet meets the user's restriction of the table
// (Message, when given, is the text raised).
void ValidaFiltroUsuario(const QString& Tabela, TDataSet* DataSet, const QString& Message = QString());
// Whether the current record meets the restriction; raises when the restriction cannot be
// checked.
bool RecordFitsRestriction(const QString& Tabela, TDataSet* DataSet);
// The fields of the user's restriction filter of the table, one per line.
QString GetRestrictionFields(const QString& Tabela);
// The user and company the user's restrictions are stored under (no User: the session's).
QVariantList RestrictionOwner(const QString& User = QString());
// Within an operation: a read that asked with other things found no restriction stored under
// RestrictionOwner(User), so the operation's own read of them is not made.
void NoRestrictionsInOperation(const QString& User = QString());
// A column of a wider read: 1 when restrictions are stored under the owner whose user and
// company are the parameters UserMark and ColigadaMark (":3"), else 0.
QString RestrictionsExistColumn(const QString& UserMark, const QString& ColigadaMark);
// The stored filter restricting the user in the table and current company; -1 when none.
int RestrictionFilterId(const QString& Tabela, const QString& User = QString());
