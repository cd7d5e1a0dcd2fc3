#pragma once
#include "ui/Forms.h"

class QFormLayout;
class QPushButton;
class QVBoxLayout;
class TDataSet;
class TDataSource;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TdmProduto;

// Base of the product form's detail dialogs: edits the current row of one detail dataset of
// the product module; OK posts the row being typed and closes, Cancel (or closing the window)
// cancels it.
class TfdPrdDetalhe : public TForm {
  Q_OBJECT
public:
  explicit TfdPrdDetalhe(QWidget* Owner = nullptr);
  ~TfdPrdDetalhe() override;

  TdmProduto* Modulo = nullptr;
  TQXSDataSource* dsDetalhe = nullptr;
  QVBoxLayout* Corpo = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  TDataSet* Detalhe() const;
  bool Editando() const;
  virtual void btnOkClick();
  virtual void btnCancelClick();

protected:
  // Binds the dialog to Modulo and the dataset it edits.
  void VinculaDetalhe(TdmProduto* Produto, TDataSet* DataSet);
  void DoClose(TCloseAction& Action) override;
  // A lookup list over Fonte that writes Campo of the detail row.
  TQXSDBLookupComboBox* ListaDetalhe(QWidget* Pai, const char* Nome, const char* Campo, TDataSource* Fonte,
                                     const char* Chave, const char* Campos);
  // An edit of Campo of the detail row, added as a labelled row of L.
  TQXSDBEdit* EditDetalhe(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, const char* Campo);
};
