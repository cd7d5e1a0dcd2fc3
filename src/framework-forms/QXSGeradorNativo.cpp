/*
 * Prints reports whose layouts are functions inside the program, behind the IGerador interface. A
 * layout is registered under a report code; a run reads the code for the company and report id
 * from RRELAT, fetches the layout and turns the filter lines into an SQL condition with separate
 * values. A TQXReportSystem then calls the layout from its OnPrint. Layouts must be registered
 * before a report is requested, since an unknown code raises an exception.
 */
#include "QXSGeradorNativo.h"
#include "QXReportSystem.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGerador.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

namespace {

QHash<QString, TLayoutGerador>& LayoutsGerador()
{
  // Built on the first call, so layouts can be registered from static initialisers in other files
  // whatever order those run in.
  static QHash<QString, TLayoutGerador> layouts;
  return layouts;
}

[[noreturn]] void FiltroInvalidoGerador(const QString& Linha)
{
  throw Exception(QStringLiteral("Filtro inválido para o relatório: %1").arg(Linha));
}

// Trimmed because registration trims its keys as well; the comparison stays case-sensitive.
QString CodigoRelatorio(int CodColigada, int IdRelatorio)
{
  return ExecSQLValor(QStringLiteral("SELECT CODRELATORIO FROM RRELAT WHERE CODCOLIGADA = :1 AND ID = :2"),
                      {CodColigada, IdRelatorio}, QString())
      .toString()
      .trimmed();
}

// Returns a copy, so a later registration under the same code does not disturb a run in progress.
// An empty code is refused before the iterator is read.
TLayoutGerador LayoutDoRelatorio(int CodColigada, int IdRelatorio)
{
  const QString codigo = CodigoRelatorio(CodColigada, IdRelatorio);
  const auto it = LayoutsGerador().constFind(codigo);
  if (codigo.isEmpty() || it == LayoutsGerador().constEnd())
    throw Exception(QStringLiteral("O relatório %1 não está disponível no gerador de relatórios.").arg(IdRelatorio));
  return it.value();
}

// Holds no state of its own; each run works on local objects in Gera. The reference counts are
// constant because the single instance is static and Release must not free it.
class TGeradorNativo : public IGerador {
public:
  long QueryInterface(const void*, void**) override { return -1; }
  unsigned long AddRef() override { return 1; }
  unsigned long Release() override { return 1; }
  void Reservado3() override {}
  void RegistraFiltroRestricao(TGeradorFiltroRestricao) override {}
  void DefineContexto(TPlenorbEXE*) override {}
  void Finaliza() override {}
  void Reservado7() override {}
  void AbreDesigner(const QString&, const QString&) override
  {
    throw Exception(QStringLiteral("Os relatórios do gerador do programa são definidos no próprio programa."));
  }
  void Inicializa(QString&) override {}
  // Opens the preview despite its name; sending to printer or file is the job of Processar.
  void Imprimir(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString&, int,
                quint8, const TGeradorCallback& Callback, const QVariant&, const QVariant&, const QVariant&,
                const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&) override
  {
    Gera(CodColigada, IdRelatorio, Filtros, false, false, Callback);
  }
  void Processar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString&, int,
                 quint8 Flag, const TGeradorCallback& Callback, const QVariant&, const QVariant&, const QVariant&,
                 const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                 const QVariant&, int) override
  {
    // Any nonzero Flag selects a file, zero the printer.
    Gera(CodColigada, IdRelatorio, Filtros, true, Flag != 0, Callback);
  }
  void Gravar(const QString&, const QString&, const QStringList&, QString&, int, QStringList&, quint8) override
  {
    throw Exception(QStringLiteral("O gerador do programa não grava relatórios em texto."));
  }
  void Executar(const QString&, const QString&, const QStringList&, QString&, int, QString&, quint8, quint8) override
  {
    throw Exception(QStringLiteral("O gerador do programa não executa relatórios em arquivo."));
  }
  void Reservado14() override {}
  void Reservado15() override {}
  void Reservado16() override {}
  void RegistraTipoRelatorio(TGeradorTipoRelatorio) override {}

private:
  static void Gera(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, bool Imprime,
                   bool Arquivo, const TGeradorCallback& Callback)
  {
    const int coligada = CodColigada.toInt();
    const int id = IdRelatorio.toInt();
    // Layout and filter are resolved before the report system exists, so a bad request throws
    // without opening anything.
    const TLayoutGerador layout = LayoutDoRelatorio(coligada, id);
    const TFiltroGerador filtro = MontaFiltroGerador(coligada, id, Filtros);
    TQXReportSystem rs;
    rs.FontName = QStringLiteral("Courier New");
    // Captures locals by reference, so OnPrint may fire only while this function is still running.
    // The callback below is captured by value instead.
    rs.OnPrint = [&rs, &layout, &filtro](TReportSystem*) { layout(&rs, filtro); };
    if (!Imprime) {
      rs.DefaultDest = rdPreview;
      rs.ShowSetup = false;
      rs.OnImpressoPreview = [Callback](TQXReportSystem*) {
        if (Callback)
          Callback(nullptr);
      };
    } else {
      rs.DefaultDest = Arquivo ? rdFile : rdPrinter;
    }
    const bool ok = rs.Executa();
    // Reads the destination back after the run, since it can differ from the default set above. A
    // run that ended in the preview is not reported as printed here.
    if (ok && Imprime && rs.ReportDest != rdPreview && Callback)
      Callback(nullptr);
  }
};

}  // namespace

// Registering a code again replaces its earlier layout.
void RegistraLayoutGerador(const QString& CodRelatorio, TLayoutGerador Layout)
{
  LayoutsGerador().insert(CodRelatorio.trimmed(), std::move(Layout));
}

bool LayoutGeradorRegistrado(const QString& CodRelatorio) { return LayoutsGerador().contains(CodRelatorio.trimmed()); }

// Lines "1;(;;T.A;=;5;;;;E;" and "1;;;T.B;=;7;;;);OU;" give "(T.A = :F1 OR T.B = :F2)" with the
// values 5 and 7, provided both columns are listed for the report. Column names enter the SQL
// text, so they must match the pattern and that list; values travel only in Valores.
TFiltroGerador MontaFiltroGerador(int CodColigada, int IdRelatorio, const QStringList& Filtros)
{
  QStringList campos;
  ForEachSQLRecord(QStringLiteral("SELECT DESCCAMPO FROM RCAMREL WHERE CODCOLIGADA = :1 AND IDRELATORIO = :2"),
                   {CodColigada, IdRelatorio}, [&campos](TDataSet* D) {
                     campos << D->FieldByName(QStringLiteral("DESCCAMPO"))->AsString().trimmed().toUpper();
                   });
  static const QRegularExpression abre(QStringLiteral("^\\(*$"));
  static const QRegularExpression fecha(QStringLiteral("^\\)*$"));
  static const QRegularExpression coluna(QStringLiteral("^[A-Z_][A-Z0-9_]*\\.[A-Z_][A-Z0-9_]*$"));
  TFiltroGerador r;
  int nivel = 0;
  for (qsizetype i = 0; i < Filtros.size(); ++i) {
    const QString& linha = Filtros.at(i);
    // A value that itself contains ";" produces extra parts and the line is refused.
    QStringList f = linha.split(u';');
    // ten fields, each followed by ";"
    if (f.size() != 11 || !f.last().isEmpty())
      FiltroInvalidoGerador(linha);
    bool grupoOk = false;
    // The group field only has to be an integer; its value is not used.
    f.at(0).toInt(&grupoOk);
    const QString nome = f.at(3).trimmed().toUpper();
    const QString conector = f.at(9).trimmed().toUpper();
    if (!grupoOk || !abre.match(f.at(1)).hasMatch() || !f.at(2).isEmpty() || !coluna.match(nome).hasMatch() ||
        !campos.contains(nome) || f.at(4) != QLatin1String("=") || !f.at(6).isEmpty() || !f.at(7).isEmpty() ||
        !fecha.match(f.at(8)).hasMatch() || (conector != QLatin1String("E") && conector != QLatin1String("OU")))
      FiltroInvalidoGerador(linha);
    // Opening brackets count before closing ones, so a line may close what it opens. Dropping
    // below zero is refused at once, even if later lines would bring the total back to zero.
    nivel += int(f.at(1).size());
    nivel -= int(f.at(8).size());
    if (nivel < 0)
      FiltroInvalidoGerador(linha);
    // A connector joins its line to the one before, so the first line's must be valid but has no
    // effect.
    if (i > 0)
      r.Condicao += conector == QLatin1String("E") ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    // Appended before the name is built, so that the new size is the parameter number, starting at
    // :F1.
    r.Valores << f.at(5);
    r.Condicao += f.at(1) + nome + QStringLiteral(" = :F%1").arg(r.Valores.size()) + f.at(8);
  }
  // An unclosed bracket belongs to no single line, so the message shows the whole filter.
  if (nivel != 0)
    FiltroInvalidoGerador(Filtros.join(u' '));
  // With no filter lines the condition accepts every row, and layouts can use Condicao without
  // testing for empty.
  if (r.Condicao.isEmpty())
    r.Condicao = QStringLiteral("1 = 1");
  return r;
}

// Answers without throwing for an unregistered code, unlike LayoutDoRelatorio, so callers can ask
// before starting a run.
bool RelatorioDoGerador(int CodColigada, int IdRelatorio)
{
  return LayoutsGerador().contains(CodigoRelatorio(CodColigada, IdRelatorio));
}

QString GeraPdfGerador(int CodColigada, int IdRelatorio, const QStringList& Filtros, const QString& Arquivo)
{
  const TLayoutGerador layout = LayoutDoRelatorio(CodColigada, IdRelatorio);
  const TFiltroGerador filtro = MontaFiltroGerador(CodColigada, IdRelatorio, Filtros);
  // The extension is appended unconditionally: "saida" becomes "saida.pdf", and "saida.pdf" would
  // become "saida.pdf.pdf".
  const QString pdf = Arquivo + QStringLiteral(".pdf");
  TQXReportSystem rs;
  rs.FontName = QStringLiteral("Courier New");
  rs.OnPrint = [&rs, &layout, &filtro](TReportSystem*) { layout(&rs, filtro); };
  rs.ShowSetup = false;
  rs.ShowStatus = false;
  rs.DefaultDest = rdFile;
  // With the setup turned off, destination and file name are set directly here.
  rs.ReportDest = rdFile;
  rs.OutputFileName = pdf;
  rs.PdfRenderer = true;
  if (!rs.Executa())
    throw Exception(QStringLiteral("O relatório %1 não foi gerado.").arg(IdRelatorio));
  return pdf;
}

// The caller gets a pointer to a static object and must not delete it.
IGerador* GeradorNativo()
{
  static TGeradorNativo gerador;
  return &gerador;
}
