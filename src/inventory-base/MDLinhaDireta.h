#pragma once
#include "core/Currency.h"
#include "db/DbTypes.h"
#include <QtCore/QString>
#include <QtCore/QVariant>

struct TColumnInfo;

// Values of a row read by column position, as the column's own field gives them. Each
// reader answers false where the field would convert the value (a text past its column's
// size, a value of another kind, as SQLite allows): the caller then reads through the
// fields.
namespace LinhaDireta {

// A name whose letters fold alike in every comparison of names: plain ASCII.
bool NomeAscii(const QString& Nome);

bool ColunaTexto(TFieldType T);
bool ColunaInteira(TFieldType T);
bool ColunaMoeda(TFieldType T);

// What the field gives by AsString, AsInteger and AsCurrency.
bool Texto(const TColumnInfo& C, const QVariant& V, QString& Out);
bool Inteiro(const TColumnInfo& C, const QVariant& V, int& Out);
bool Moeda(const TColumnInfo& C, const QVariant& V, Currency& Out);
// What the field gives by Value(), for a column of text, memo, a whole number within its
// kind's range, a double, money or a date and time; false for any other kind, even null.
bool Valor(const TColumnInfo& C, const QVariant& V, QVariant& Out);

}  // namespace LinhaDireta
