#pragma once
#include "QXSChild.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TDataSet;
class TfdMDMovimento;

// "Pesquisa Item": moves the movement's item list to the item of a sequence number or of a
// product found by one of its keys.
class TfdPesqItem : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdPesqItem(QWidget* Owner = nullptr);

  QComboBox* cbPesquisa = nullptr;
  QLineEdit* edValor = nullptr;
  QPushButton* btnPesquisa = nullptr;
  QPushButton* btnCancelar = nullptr;

  // Preselects the key of the type's item code, keeps the dataset and shows the dialog.
  int Executa(TDataSet* Itens, const QString& QualCodigoIt);
  void Pesquisa();

private:
  void cbPesquisaChange(int Indice);
  TDataSet* FItens = nullptr;
};

// The header form's "Pesquisar Item" (Ctrl+F3) over its item grid.
void LigaPesquisaItem(TfdMDMovimento* Form);
