#pragma once
#include "PEdSendEMail.h"

class QPushButton;
class TDataSource;
class TDlgFiltro;
class TQXSDBGrid;

// The report e-mail to customers/suppliers: the parties are picked through the filter on
// their own page, and each report is filtered by the party's company and code.
class TPEdSendEMailCliForwz : public TPEdSendEMailwz {
  Q_OBJECT
public:
  explicit TPEdSendEMailCliForwz(QWidget* Owner = nullptr);
  ~TPEdSendEMailCliForwz() override;

  QWidget* StepCliFor = nullptr;
  QPushButton* btnFiltro = nullptr;
  TQXSDBGrid* GridPreparaCliFor = nullptr;
  TQXSQuery* qCFO = nullptr;
  TDataSource* dsCFO = nullptr;
  TDlgFiltro* DlgFiltro = nullptr;
  QString SQLOriginal;

  void btnFiltroClick();
  // The group of the report's field (RCAMREL), -1 when the report has none.
  int GrupoCampoRelatorio(int IdRelatorio, const QString& Campo) const;

protected:
  void FormCreate() override;
  void BeforeNext() override;
  void PageEntered() override;
  void MontaFiltro(TSendEmail* Sender, QStringList& Filtro) override;
  void AbreRelatorios() override;
  void ChaveDestinatario(int Indice, int& CodColigada, QString& Codigo) const override;
};
