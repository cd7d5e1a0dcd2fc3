#pragma once
#include <QtCore/QString>

// The financial module's constant names.
// Cash-statement kinds (FXCX.TIPO) 0 to 17; kind 0 has no name.
extern const QString NomesTipoExtrato[18];
// Date kinds 0 to 5.
extern const QString NomesTipoData[6];
// Value kinds 0 to 8: the original value and the eight optional values.
extern const QString NomesTipoValor[9];

// The name of a kind; empty outside the table.
QString NomeTipoExtrato(int Tipo);
QString NomeTipoData(int Tipo);
QString NomeTipoValor(int Tipo);
