/*
 * Produces a stored report as text lines or as a PDF for the report e-mail. ReportMailLines reads
 * the field definitions from RCAMREL, builds one SELECT over a single table from them and the
 * filters, and formats each record as a padded line. ReportMailPdf draws such lines on A4 pages.
 * InstallReportMailGenerator puts both behind ReportMailGenerator, and must run before TSendEmail
 * can produce a report.
 */
#include "QXSReportMail.h"
#include "QXSBDE.h"
#include "QXSGeradorNativo.h"
#include "QXSSendEmail.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>
#include <QtGui/QFontDatabase>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

namespace {

struct TCampo {
  QString Coluna;
  int Largura = 0;
  int Alinhamento = 0;
};

// Accepts exactly TABLE.COLUMN, each part starting with a letter or underscore: "PFUNC.NOME"
// passes, "NOME" and "A.B.C" do not. Identifiers cannot be bound as parameters and go into the SQL
// text, so field and filter names must pass here first.
bool NomeValido(const QString& Nome)
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(Nome).hasMatch();
}

QString Celula(TField* F)
{
  const QVariant v = F->Value();
  if (v.isNull())
    return QString();
  if (F->DataType == ftDate || F->DataType == ftDateTime)
    return F->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
  return F->AsString().trimmed();
}

// Cuts the text to the column width, then pads it; a width of zero or less leaves it as it is.
// Centring puts the odd blank on the right: "ABC" in 10 columns gets 7 / 2 = 3 blanks before and 4
// after.
QString Ajusta(const QString& Texto, const TCampo& C)
{
  if (C.Largura <= 0)
    return Texto;
  const QString t = Texto.left(C.Largura);
  if (C.Alinhamento == 1)
    return t.rightJustified(C.Largura);
  if (C.Alinhamento == 2) {
    const int antes = (C.Largura - t.size()) / 2;
    return (QString(antes, u' ') + t).leftJustified(C.Largura);
  }
  return t.leftJustified(C.Largura);
}

}  // namespace

QStringList ReportMailLines(const QString& Company, int ReportId, const QStringList& Filters)
{
  QStringList titulos;
  QList<TCampo> campos;
  QString tabela;
  ForEachSQLRecord(QStringLiteral("SELECT DESCCAMPO, TEXTOCAMPO, MAXCOLUNAS, ALINHAMENTO, TIPOCAMPO FROM RCAMREL "
                                  "WHERE CODCOLIGADA = :1 AND IDRELATORIO = :2 AND VISIVEL = 1 ORDER BY ORDEMCAMPO"),
                   {Company.toInt(), ReportId}, [&](TDataSet* Q) {
                     const QString desc = Q->FieldByName(QStringLiteral("DESCCAMPO"))->AsString().trimmed();
                     // Fields of another type supply heading texts instead of columns. Empty texts
                     // and those starting with "TAG:" are left out.
                     if (Q->FieldByName(QStringLiteral("TIPOCAMPO"))->AsInteger() != 1) {
                       const QString texto = Q->FieldByName(QStringLiteral("TEXTOCAMPO"))->AsString();
                       if (!texto.isEmpty() && !texto.startsWith(QLatin1String("TAG:")))
                         titulos << texto;
                       return;
                     }
                     const QString t = desc.section(u'.', 0, 0).toUpper();
                     // The first data field sets the table and later ones must match it, because
                     // the SELECT has a single FROM table and no join. Both sides are upper-cased,
                     // so case does not matter.
                     if (!NomeValido(desc) || (!tabela.isEmpty() && t != tabela))
                       throw Exception(QStringLiteral("Campo inválido no relatório %1: %2").arg(ReportId).arg(desc));
                     tabela = t;
                     campos << TCampo{desc.section(u'.', 1).toUpper(),
                                      Q->FieldByName(QStringLiteral("MAXCOLUNAS"))->AsInteger(),
                                      Q->FieldByName(QStringLiteral("ALINHAMENTO"))->AsInteger()};
                   });
  // Without columns there is no SELECT to build, so a report made of heading texts alone also ends
  // here.
  if (campos.isEmpty())
    throw Exception(QStringLiteral("O relatório %1 não tem campos.").arg(ReportId));
  static const QStringList operadores{QStringLiteral("="),   QStringLiteral("<>"), QStringLiteral("<"),
                                      QStringLiteral(">"),   QStringLiteral("<="), QStringLiteral(">="),
                                      QStringLiteral("LIKE")};
  QStringList condicoes;
  QVariantList valores;
  for (const QString& linha : Filters) {
    // For "1;(;;PFUNC.NOME;=;ANA;;;);E;" part 3 is the field, part 4 the operator and part 5 the
    // value. Lines with fewer than six parts are skipped, while an unknown operator or another
    // table's field raises an exception.
    const QStringList p = linha.split(u';');
    // group;(;;FIELD;operator;value;;;);E;
    if (p.size() < 6)
      continue;
    const QString campo = p.at(3).trimmed();
    const QString operador = p.at(4).trimmed().toUpper();
    if (!NomeValido(campo) || campo.section(u'.', 0, 0).toUpper() != tabela || !operadores.contains(operador))
      throw Exception(QStringLiteral("Filtro inválido no relatório %1: %2").arg(ReportId).arg(linha));
    valores << p.at(5);
    // The value is appended first, so the list size is the number of its placeholder: the first
    // filter gives "NOME = :1". Swapping the two steps would shift the numbering.
    condicoes << QStringLiteral("%1 %2 :%3").arg(campo.section(u'.', 1).toUpper(), operador).arg(valores.size());
  }
  QStringList colunas;
  for (const TCampo& c : campos)
    colunas << c.Coluna;
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(colunas.join(QStringLiteral(", ")), tabela);
  if (!condicoes.isEmpty())
    sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY ") + colunas.join(QStringLiteral(", "));
  QStringList linhas = titulos;
  ForEachSQLRecord(sql, valores, [&](TDataSet* Q) {
    QStringList celulas;
    // Fields(i) matches campos.at(i) because the SELECT lists the columns in the order of campos.
    for (int i = 0; i < campos.size(); ++i)
      celulas << Ajusta(Celula(Q->Fields(i)), campos.at(i));
    QString linha = celulas.join(u' ');
    // Padding at the end of the line is dropped, but leading blanks stay, since they hold the
    // alignment of the columns.
    while (linha.endsWith(u' '))
      linha.chop(1);
    linhas << linha;
  });
  return linhas;
}

QString ReportMailPdf(const QStringList& Lines, const QString& FileName)
{
  const QString arquivo = FileName + QStringLiteral(".pdf");
  QPdfWriter pdf(arquivo);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(300);
  pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  QPainter p;
  if (!p.begin(&pdf))
    throw Exception(QStringLiteral("Não foi possível gerar o arquivo %1 para ser anexado ao e-mail").arg(arquivo));
  QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fonte.setPointSize(9);
  p.setFont(fonte);
  // The metrics come from the painter on the PDF, so they are in its 300 dpi units, like the page
  // height read next. Resolution and margins must be set before both are read.
  const int altura = p.fontMetrics().lineSpacing();
  const int pagina = pdf.height();
  int y = altura;
  for (const QString& l : Lines) {
    // y is the baseline of the next line, which is why it starts one line height down. The page
    // breaks just when another line is waiting, so no blank page follows the last one.
    if (y > pagina) {
      pdf.newPage();
      y = altura;
    }
    p.drawText(0, y, l);
    y += altura;
  }
  // Finishes the PDF before its name is returned, as the caller goes on to attach the file.
  p.end();
  return arquivo;
}

void InstallReportMailGenerator()
{
  ReportMailGenerator.Gravar = [](const QString& Company, int ReportId, const QStringList& Params, QStringList& Body) {
    // Appends to Body, keeping what the caller already put there. The text form comes from
    // ReportMailLines for every report, without the generator test made in Executar.
    Body << ReportMailLines(Company, ReportId, Params);
  };
  ReportMailGenerator.Executar = [](const QString& Company, int ReportId, const QStringList& Params,
                                    const QString& FileName) {
    // a report drawn by the program's own generator goes as its PDF
    if (RelatorioDoGerador(Company.toInt(), ReportId))
      return GeraPdfGerador(Company.toInt(), ReportId, Params, FileName);
    return ReportMailPdf(ReportMailLines(Company, ReportId, Params), FileName);
  };
}
