#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDataSet;

// History texts of financial entries and cash-statement rows expanded from templates with
// bracketed tags; results are cut to 255 characters.

// Every occurrence of Tag in Texto, found without regard to case, replaced by Valor.
QString SubstituiTag(const QString& Tag, const QString& Valor, const QString& Texto);
// The complementary columns of a table (GDEFCOMPL), in the database's order; empty when
// none. Coligada -1 is the financial module's current company; an empty Aplicacao takes
// every application.
QStringList ListaCamposComplementares(const QString& Tabela, const QString& Aplicacao, int Coligada);
// "SELECT <columns> FROM <table> WHERE CODCOLIGADA = <company> ", empty without columns.
void SelectCamposComplementares(const QString& Tabela, const QString& Aplicacao, int Coligada, QString& Sql);
// The entry's history: Lancamento is positioned on its FLAN row; IdLan is the identifier
// of a row being inserted (0 when none).
void MontaHistoricoLancamento(const QString& Template, TDataSet* Lancamento, int IdLan, QString& Historico);
// The history of a cash-statement row (FXCX).
void MontaHistoricoXCx(const QString& Template, TDataSet* Extrato, QString& Historico);
