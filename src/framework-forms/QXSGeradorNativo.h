#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

class IGerador;
class TQXReportSystem;

// The rows a report's filter rows select: a condition over qualified columns, its values
// bound in order (":F1", ":F2", ...).
struct TFiltroGerador {
  QString Condicao;
  QVariantList Valores;
};

// A layout of the program's own generator, drawn in code on the report output for the rows
// of the filter.
using TLayoutGerador = std::function<void(TQXReportSystem* Relatorio, const TFiltroGerador& Filtro)>;
void RegistraLayoutGerador(const QString& CodRelatorio, TLayoutGerador Layout);
bool LayoutGeradorRegistrado(const QString& CodRelatorio);

// The filter rows of a report made one condition. A row holds ten fields: the field group,
// the opening bracket, an empty field, a column that is one of the report's RCAMREL fields,
// the operator "=", the value, two empty fields, the closing bracket and the connector ("E"
// or "OU"). Anything else raises "Filtro inválido para o relatório: ..." with the row.
TFiltroGerador MontaFiltroGerador(int CodColigada, int IdRelatorio, const QStringList& Filtros);

// True when the report's CODRELATORIO names a registered layout.
bool RelatorioDoGerador(int CodColigada, int IdRelatorio);
// The report's layout written as a PDF at Arquivo + ".pdf" without asking anything;
// answers that file. A report without a layout or a malformed filter row is refused.
QString GeraPdfGerador(int CodColigada, int IdRelatorio, const QStringList& Filtros, const QString& Arquivo);

// The program's own generator over the report output: the RRELAT reports whose
// CODRELATORIO names a registered layout. Imprimir previews (printing from the preview
// confirms); Processar asks printer or file, a PDF when the file flag is set, and confirms
// once the output was written.
IGerador* GeradorNativo();
