#pragma once
#include "QXSParam.h"

class QLineEdit;
class TQXSDBGrid;
class TQXSQuery;

// "Ultimas compras do produto": the product's last purchases (purchase types, movements not
// cancelled) or its pending orders, newest first. Changes nothing.
class TfdUltComprasPrd : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdUltComprasPrd(QWidget* Owner = nullptr);
  ~TfdUltComprasPrd() override;

  QLineEdit* eCodigo = nullptr;
  QLineEdit* eDescricao = nullptr;
  TQXSDBGrid* grdUltCompras = nullptr;
  TQXSQuery* qUltCompras = nullptr;

  // The caption, statement and rows of the product: last purchases when Compras, else its
  // pending orders.
  void CarregaUltimasCompras(int IdPrd, bool Compras);
  int IdPrd() const { return FIdPrd; }

private:
  int FIdPrd = 0;
  TQXSDataSource* dsUltCompras = nullptr;
};

// The purchases of a product in the current company: past purchases (types '1.2.%', not
// cancelled) and the pending orders (types taking items from orders, status "A"); parameters
// :codcoligada and :idprd, no order.
QString SQLUltimasCompras();
QString SQLPedidosPendentes();
// The product's code in the column the purchasing parameter CODIGOPRDCOTACAO chooses.
QString CodigoProdutoCotacao(int IdPrd);
// The dialog of the product made, shown modally and freed.
void MostraUltimasComprasProduto(int IdPrd, bool Compras);
