/*
 * Gives the statement code short access to data set rows by column name. The typed readers turn an
 * absent or null column into a neutral value, so callers need no check of their own, while SetDt
 * writes through C. Edita and Grava bracket a change to a row, and Libera opens locked columns for
 * it before the values are set.
 */
#pragma once
// Column access of the statement and entry rows, shared by the folder's sources (called
// qualified: the folder compiles in batches).
#include "PEDadosApp.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSRound.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QDate>
#include <initializer_list>

namespace xcx {

inline TField* C(TDataSet* D, const char* N) { return D->FieldByName(QString::fromLatin1(N)); }

// A result of 0 does not tell an absent column from a null or a stored zero.
inline int Int(TDataSet* D, const char* N)
{
  TField* f = D->FindField(QString::fromLatin1(N));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

inline QString Txt(TDataSet* D, const char* N)
{
  TField* f = D->FindField(QString::fromLatin1(N));
  return f && !f->IsNull() ? f->AsString() : QString();
}

inline Currency Val(TDataSet* D, const char* N)
{
  TField* f = D->FindField(QString::fromLatin1(N));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

inline QDate Dt(TDataSet* D, const char* N)
{
  TField* f = D->FindField(QString::fromLatin1(N));
  return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}

// An invalid date is stored as null, which Dt reads back as an invalid date.
inline void SetDt(TDataSet* D, const char* N, const QDate& Data)
{
  if (Data.isValid())
    C(D, N)->SetAsDateTime(Data.startOfDay());
  else
    C(D, N)->Clear();
}

inline Currency Abs(Currency V) { return V < Currency() ? -V : V; }

// A row under insertion is left as it is, so a new row is not switched to edit.
inline void Edita(TDataSet* D)
{
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

inline void Grava(TDataSet* D)
{
  if (D->State() == dsEdit || D->State() == dsInsert)
    D->Post();
}

// The state columns are read-only to the user, not to the rules.
inline void Libera(TDataSet* D, std::initializer_list<const char*> Campos)
{
  for (const char* c : Campos)
    if (TField* f = D->FindField(QString::fromLatin1(c)))
      f->ReadOnly = false;
}

inline QDate Hoje() { return PEDadosApp()->GetDataBase(); }
inline int Decimais() { return ParametrosPecuno()->NumCasasDecimais; }
inline Currency Arredonda(Currency V) { return ArredondaValor(V, Decimais(), false); }

}  // namespace xcx
