#pragma once
#include "QXSParam.h"
#include <QtCore/QList>
#include <QtGui/QPixmap>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class TClientDataSet;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;

// "Vinculação de Movimento de Devolução": the return movements of the movement's
// customer/supplier that are free or tied to it; ticking ties them (TMOV.IDMOVRELAC).
class TfdVinculaMov : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdVinculaMov(QWidget* Owner = nullptr);
  ~TfdVinculaMov() override;

  QWidget* tsIdentificacao;
  QLabel *lblNumeroMov, *lblCliFor, *lblSerie, *lblTipoMov, *lblDataMov, *lblValorLiquido, *lblFilial;
  TQXSDBGrid* grdMovDevolucao;
  TClientDataSet* cdsMovDevolucao;
  TQXSDataSource* dsMovDevolucao;
  QCheckBox* ckVincLan;
  // picture 0: a tied return movement; picture 1: a free one
  QList<QPixmap> ilSelected;
  std::unique_ptr<TQXSQuery> qMov;

  // The condition on the return movements changed by the last OK (" AND IDMOV IN (...)").
  QString Condicao;
  // Document kind of the returns looked for (1 receivable, 2 payable).
  int PagRec = 1;
  int IdMov = 0;

  void CarregaMovimento(int IdMovimento);
  void grdMovDevolucaoCellClick(int Coluna);
  void btnOKClick() override;
  void VinculaLancamentos();

  // The entry link form the financial step opens for each entry of the movement (type,
  // IDLAN, condition on the return movements); none installed: the step is not offered.
  using TAbreVinculo = std::function<void(int Tipo, int IdLan, const QString& Condicao)>;
  static void InstalaFormularioVinculo(TAbreVinculo Abre);
};

// Ties the return movements of each movement (returns of kind PagRec), one after the other
// in one dialog: the list's command.
struct TMovimentoDevolucao {
  int PagRec;
  int IdMov;
};
void VinculaDevolucaoMovimentos(const QList<TMovimentoDevolucao>& Movimentos);
