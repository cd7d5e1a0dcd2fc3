/*
 * Shortcuts that read and write dataset columns by name on the current row, plus helpers that open
 * and post an edit only when the row's state calls for it. The accessors go through one by-name
 * lookup and keep no state, so the result depends on which row the dataset stands on.
 */
#pragma once
#include "core/Currency.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QDate>

// Column access of the settlement engine's rows.
namespace BaixaCampos {

inline TField* Campo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }
inline bool Nulo(TDataSet* D, const char* Nome) { return Campo(D, Nome)->IsNull(); }
inline int Inteiro(TDataSet* D, const char* Nome) { return Campo(D, Nome)->AsInteger(); }
inline QString Texto(TDataSet* D, const char* Nome) { return Campo(D, Nome)->AsString(); }
inline Currency Valor(TDataSet* D, const char* Nome) { return Campo(D, Nome)->AsCurrency(); }
inline void SetValor(TDataSet* D, const char* Nome, Currency V) { Campo(D, Nome)->SetAsCurrency(V); }
inline void SomaValor(TDataSet* D, const char* Nome, Currency Parcela) { SetValor(D, Nome, Valor(D, Nome) + Parcela); }
inline QDate Data(TDataSet* D, const char* Nome) { return Campo(D, Nome)->AsDateTime().date(); }
inline void SetData(TDataSet* D, const char* Nome, const QDate& Dia)
{
  // An invalid or null QDate is stored as NULL, so clearing a date needs no separate call.
  if (Dia.isValid())
    Campo(D, Nome)->SetAsDateTime(Dia.startOfDay());
  else
    Campo(D, Nome)->Clear();
}
inline bool EmEdicao(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }
// Edits the current row, or appends one to an empty dataset.
inline void EditaSeParado(TDataSet* D)
{
  // A pending edit or insert continues, keeping values already set in it.
  if (EmEdicao(D))
    return;
  if (D->IsEmpty())
    D->Append();
  else
    D->Edit();
}
inline void PostaSeEditando(TDataSet* D)
{
  // Does nothing outside an edit or insert, so a repeated call is harmless.
  if (EmEdicao(D))
    D->Post();
}
inline const char* const kCamposValoresOp[8] = {"VALOROP1", "VALOROP2", "VALOROP3", "VALOROP4",
                                                "VALOROP5", "VALOROP6", "VALOROP7", "VALOROP8"};
// Runs parallel to kCamposValoresOp: index 2 gives VALOROP3 there and ValorOp3 here, so keep both
// in the same order.
inline const char* const kCamposWtOp[8] = {"ValorOp1", "ValorOp2", "ValorOp3", "ValorOp4",
                                           "ValorOp5", "ValorOp6", "ValorOp7", "ValorOp8"};

}  // namespace BaixaCampos
