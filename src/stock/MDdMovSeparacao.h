#pragma once
#include "QXSForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;
class TDataSource;
class TQXSDBGrid;
class TdmMovSeparacao;

// "Separação de Pedidos": a clerk reads the codes of an order's goods, item by item, and
// saves, finishes or undoes the picking.
class TfdMovSeparacao : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdMovSeparacao(QWidget* Owner = nullptr);
  ~TfdMovSeparacao() override;

  // Picks the header's current movement; a refusal keeps the form from opening.
  static void Executa(TDataSet* Cabecalho, TDataSet* Itens);
  void PreparaSeparacao(TDataSet* Cabecalho, TDataSet* Itens);

  TdmMovSeparacao* dmMovSeparacao = nullptr;
  QLineEdit *edtNumeroMov = nullptr, *edtCliFor = nullptr, *edtDataEmissao = nullptr, *edtSerie = nullptr,
            *edtFilial = nullptr, *edtLocal = nullptr;
  QLineEdit* edtCodigoPrd = nullptr;
  QLineEdit* edtQuantidade = nullptr;
  QLineEdit* edtDescricao = nullptr;
  QLabel* lblLote = nullptr;
  QLineEdit* edtLote = nullptr;
  TQXSDBGrid* gridItens = nullptr;
  TDataSource* dsItmMovSep = nullptr;
  QPushButton *btnOk = nullptr, *btnFinalizar = nullptr, *btnFinalizarDivergencia = nullptr, *btnDesfazer = nullptr,
              *btnFechar = nullptr, *btnConfigurar = nullptr, *btnAjuda = nullptr;

  void edtCodigoPrdExit();
  void btnOkClick();
  void btnFinalizarClick();
  void btnFinalizarDivergenciaClick();
  void btnDesfazerClick();
  // The menu-right code of the movement's family (802, 803, 804; 0 for others).
  static int CodigoMenu(const QString& CodTmv);

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void keyPressEvent(QKeyEvent* Evento) override;

private:
  void MostraColunas();
  bool FLido = false;  // the code in the box was read
};
