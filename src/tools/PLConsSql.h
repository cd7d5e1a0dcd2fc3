#pragma once
#include <QtCore/QString>

// Reader of the stored SQL sentences (GCONSSQL).

// The text of a sentence: the company's own, else the one shared by all companies
// (company 0). Raises "Código da Sentença SQL ... não foi encontrado." when neither exists.
QString GetConsSQLText(int CodColigada, const QString& Aplicacao, const QString& CodSentenca);
// GetConsSQLText compacted by CompactSQLText.
QString GetConsSQLCompactText(int CodColigada, const QString& Aplicacao, const QString& CodSentenca);
// Line breaks and tabs become blanks, runs of blanks outside quotes shrink to one and a
// blank before a comma goes; quoted texts stay as they are.
QString CompactSQLText(const QString& Text);
