/*
 * Prints a data set as fixed-width text lines through a report object. Imprime checks the data set
 * and the field list, then hands PrintHeader and PrintBody to FReport as callbacks and starts it.
 * Both callbacks call Colunas again, so titles and rows are laid out from the same widths. FReport
 * must exist before either callback runs, and it is kept for the next print.
 */
#include "QXSQuickList.h"
#include "QXReportSystem.h"
#include "QXSFormat.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"

namespace {

// Decides which columns are written with NumberFormat and summed as Currency.
bool IsMoney(const TField* F) { return F->DataType == ftCurrency || F->DataType == ftBCD; }

bool IsLeftAligned(const TField* F)
{
  switch (F->DataType) {
  case ftString:
  case ftFixedChar:
  case ftWideString:
  case ftMemo:
  case ftFmtMemo:
  case ftDate:
  case ftDateTime: return true;
  default: return false;
  }
}

QString MoneyText(const QString& Format, Currency Value) { return DbConvert::FormatFloat(Format, Value.ToDouble()); }

}  // namespace

QXSQuickList::QXSQuickList(QObject* Owner) : QObject(Owner) { setObjectName(QStringLiteral("Report")); }

QXSQuickList::~QXSQuickList() = default;

QString QXSQuickList::OwnerCaption() const
{
  for (QObject* o = parent(); o; o = o->parent())
    if (auto* f = qobject_cast<TForm*>(o))
      return f->Caption();
  return QString();
}

// Turns FieldsToPrint into field and width pairs. "NOME;20" gives width 20, while "NOME" keeps -1
// and takes the field's display width. An entry without a name is skipped, even if it has a width;
// a named entry with an empty, non-numeric or negative width raises EConvertError. Zero is
// accepted.
QList<QXSQuickList::TColuna> QXSQuickList::Colunas() const
{
  QList<TColuna> r;
  for (const QString& entry : FieldsToPrint) {
    const QString e = entry.trimmed();
    QString name = e;
    int width = -1;
    const int semi = e.indexOf(QLatin1Char(';'));
    if (semi >= 0) {
      name = e.left(semi).trimmed();
      bool ok = false;
      width = e.mid(semi + 1).trimmed().toInt(&ok);
      if (!name.isEmpty() && (!ok || width < 0))
        throw EConvertError(
            QStringLiteral("Largura inválida para o campo %1: \"%2\".").arg(name, e.mid(semi + 1).trimmed()));
    }
    if (name.isEmpty())
      continue;
    TField* f = DataSet->FieldByName(name);
    r.append({f, width < 0 ? f->GetDisplayWidth() : width});
  }
  return r;
}

void QXSQuickList::Imprime()
{
  // The null test comes first, since the later checks dereference DataSet. A closed data set or
  // one being edited gets the same warning.
  if (!DataSet || DataSet->State() != dsBrowse) {
    MessageDlg(QStringLiteral("O Dataset não esta em modo de pesquisa."), mtWarning, mbOK);
    return;
  }
  if (DataSet->IsEmpty()) {
    MessageDlg(QStringLiteral("Não há registros para imprimir."), mtInformation, mbOK);
    return;
  }
  Colunas();  // a wrong field list stops here, before any dialog
  if (!FReport) {
    FReport = std::make_unique<TQXReportSystem>();
    // Set just once, at creation, so settings changed later through ReportSystem() survive the
    // next print.
    FReport->OldMargens = true;
  }
  FReport->OnPrint = [this](TReportSystem*) { PrintBody(); };
  FReport->OnPrintHeader = [this](TReportSystem*) { PrintHeader(); };
  FReport->Executa();
}

void QXSQuickList::PrintHeader()
{
  TQXReportSystem* r = FReport.get();
  r->SetFonte(QStringLiteral("Courier New"), 8);
  r->Home();
  // The company name is cut at 91 characters and padded to 110; with the blank and five digits for
  // the page that makes 116 columns, the same width as the rules printed with 116 below and in
  // PrintBody.
  r->ImprimeLinha(FormatExt(QStringLiteral("%-*.*s %5d"), {110, 91, NomeEmpresa, r->CurrentPage()}));
  r->ImprimeLinha(FormatExt(QStringLiteral("Listagem - %s"), {OwnerCaption()}));
  r->ImprimeLinha(QString());
  QString titles;
  for (const TColuna& c : Colunas())
    titles += FormatExt(QStringLiteral("%-*.*s "), {c.Width, c.Width, c.Field->DisplayName()});
  r->SetNegrito(true);
  r->ImprimeLinha(titles);
  r->SetNegrito(false);
  r->ImprimeLinha(FormatExt(QStringLiteral("%116k"), {'='}));
}

void QXSQuickList::PrintBody()
{
  const QList<TColuna> cols = Colunas();
  // One running total per listed column, addressed by its position in cols, so the indexes must
  // stay in step.
  QList<Currency> totals(cols.size());
  DataSet->DisableControls();
  try {
    DataSet->First();
    while (!DataSet->Eof()) {
      QString line;
      for (int i = 0; i < cols.size(); ++i) {
        const TColuna& c = cols.at(i);
        if (IsLeftAligned(c.Field))
          line += FormatExt(QStringLiteral("%-*.*s "), {c.Width, c.Width, c.Field->DisplayText()});
        else if (IsMoney(c.Field)) {
          line +=
              FormatExt(QStringLiteral("%*.*s "), {c.Width, c.Width, MoneyText(NumberFormat, c.Field->AsCurrency())});
          totals[i] += c.Field->AsCurrency();
        } else
          line += FormatExt(QStringLiteral("%*.*s "), {c.Width, c.Width, c.Field->DisplayText()});
        // Money columns were already added above, so the total field is added here just when it is
        // of another type; otherwise it would count twice.
        if (c.Field == CampoTotal && !IsMoney(c.Field))
          totals[i] += Currency(c.Field->AsFloat());
      }
      FReport->ImprimeLinha(line);
      DataSet->Next();
    }
    // the total line: every money column when asked, and the total field
    bool any = false;
    QString line;
    for (int i = 0; i < cols.size(); ++i) {
      const TColuna& c = cols.at(i);
      // Money columns are summed in any case, but their totals appear only with TotalizaValores or
      // for CampoTotal. The word "Total" goes into the first column when that column has no total
      // of its own.
      if ((TotalizaValores && IsMoney(c.Field)) || c.Field == CampoTotal) {
        any = true;
        line += FormatExt(QStringLiteral("%*.*s "), {c.Width, c.Width, MoneyText(NumberFormat, totals.at(i))});
      } else
        line += FormatExt(QStringLiteral("%-*.*s "), {c.Width, c.Width, i == 0 ? QStringLiteral("Total") : QString()});
    }
    if (any) {
      FReport->ImprimeLinha(FormatExt(QStringLiteral("%116k"), {'-'}));
      FReport->ImprimeLinha(line);
    }
  } catch (...) {
    // DisableControls needs its matching EnableControls on the failing path too, or the attached
    // controls would stay frozen after an exception.
    DataSet->EnableControls();
    throw;
  }
  DataSet->EnableControls();
}
