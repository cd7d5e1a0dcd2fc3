#pragma once
#include "QXSForm.h"

class QLabel;
class QPushButton;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSQuery;

// "Controle Orçamentário" of one product: budgeted and real figures of all its budgets by
// branch, location, cost centre and year.
class TfdControleOrcamentarioPrd : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdControleOrcamentarioPrd(QWidget* Owner = nullptr);
  ~TfdControleOrcamentarioPrd() override;

  QPushButton* btnConfigurar = nullptr;
  QLabel* lblNomeFantasia = nullptr;
  QLabel* lblCodigoReduzido = nullptr;
  TQXSDBGrid* dbgOrcamento = nullptr;
  TQXSQuery* qPrd = nullptr;
  TQXSQuery* qOrcamento = nullptr;
  TQXSDataSource* dsOrcamento = nullptr;

  // Opens the product and its figures and shows the form modally.
  void Mostra(int IDPRD);
  void btnConfigurarClick();

protected:
  void FormCreate() override;
};

// The product list's consultation of one product.
void ConsultaControleOrcamentarioProduto(int IdPrd);
