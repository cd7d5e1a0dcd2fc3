#pragma once
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <memory>

class TDataSet;
class TField;
class TQXReportSystem;

// Prints the records of a data set as a plain columnar listing: one line per record,
// the columns of FieldsToPrint ("FIELD" or "FIELD;width" in characters), under a page
// header with the company, the page number, the owner form's caption and the titles.
class QXSQuickList : public QObject {
  Q_OBJECT
public:
  explicit QXSQuickList(QObject* Owner = nullptr);
  ~QXSQuickList() override;

  QStringList FieldsToPrint;
  TDataSet* DataSet = nullptr;
  QString NomeEmpresa;
  // Format of currency and decimal columns.
  QString NumberFormat = QStringLiteral("0.00");
  // A field whose total ends the listing; none by default.
  TField* CampoTotal = nullptr;
  // A total line for every currency and decimal column.
  bool TotalizaValores = false;

  // The report output, created on the first print and kept with its settings.
  TQXReportSystem* ReportSystem() const { return FReport.get(); }
  void Imprime();

private:
  struct TColuna {
    TField* Field = nullptr;
    int Width = 0;
  };
  QList<TColuna> Colunas() const;
  void PrintHeader();
  void PrintBody();
  QString OwnerCaption() const;
  std::unique_ptr<TQXReportSystem> FReport;
};
