#pragma once
#include "ui/Forms.h"
#include <memory>

class QLabel;
class QPushButton;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;

// "Movimentos pendentes": the open orders (types 1.1 and 2.1, status A or R) that name one
// product, read-only.
class TfdMovPendente : public TForm {
  Q_OBJECT
public:
  explicit TfdMovPendente(QWidget* Owner = nullptr);
  ~TfdMovPendente() override;

  QLabel* lblCodigo = nullptr;
  QLabel* lblDescricao = nullptr;
  QLabel* lblQuantidade = nullptr;
  TQXSDBGrid* Grid = nullptr;
  TQXSDataSource* dsMovPend = nullptr;
  QPushButton* btnFechar = nullptr;
  std::unique_ptr<TQXSQuery> qMovPend;

  // Reads the product's pending movements and shows them modally; raises when there is none.
  void MostraPendentes(int CodColigada, int IdPrd, const QString& CodigoPrd, const QString& Descricao);
};
