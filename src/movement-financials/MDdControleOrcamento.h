#pragma once
#include "QXSForm.h"

class QLabel;
class QPushButton;
class TField;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSQuery;

// "Controle Orçamentário": budgeted and real figures of the budgets of one budgeted table
// and base for one period, by branch, location, base, item and year.
class TfdControleOrcamentario : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdControleOrcamentario(QWidget* Owner = nullptr);
  ~TfdControleOrcamentario() override;

  QPushButton* btnConfigurar = nullptr;
  QLabel* lblTabelaOrcada = nullptr;
  QLabel* lblPeriodo = nullptr;
  QLabel* lblTabelaBase = nullptr;
  TQXSDBGrid* dbgControleOrcamentario = nullptr;
  TQXSQuery* qOrcamento = nullptr;
  TQXSDataSource* dsOrcamento = nullptr;

  QString TabelaOrcada;
  QString TabelaBase;
  int Periodo = 0;
  QString DescPeriodo;

  // Builds and opens the query and shows the form modally.
  void Mostra(const QString& Base, const QString& Tabela, const QString& DescPeriodo, int Periodo);
  void btnConfigurarClick();
  // The hint of a grid cell: its text; a date in words; a cost centre with its name.
  QString DicaCelula(TField* Field) const;
  void dbgControleOrcamentarioMouseOverCell(TField* Field);

protected:
  void FormCreate() override;
};

// The main window's consultation: the choice dialog, then the grid of the chosen budgets.
void ConsultaControleOrcamentario();
