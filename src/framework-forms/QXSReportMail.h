#pragma once
#include <QtCore/QStringList>

// The stored reports (RRELAT/RCAMREL) as the report e-mail sends them. The visible data
// fields of a report (TIPOCAMPO 1, DESCCAMPO "TABLE.COLUMN", all of one table) are its
// columns in ORDEMCAMPO order, each MAXCOLUNAS wide (ALINHAMENTO 1 right, 2 centred); the
// texts of its other visible fields head the report. Filter lines
// "group;(;;TABLE.COLUMN;operator;value;;;);E;" restrict the rows, values bound.
QStringList ReportMailLines(const QString& Company, int ReportId, const QStringList& Filters);
// The lines written as a PDF at FileName + ".pdf"; answers that file.
QString ReportMailPdf(const QStringList& Lines, const QString& FileName);
// Installs both as the report e-mail's generator.
void InstallReportMailGenerator();
