#pragma once
#include "QXSForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TSelectionList;

// "Alteração de Comissionamento ": the seller, the representative and their commission
// percentages of the marked movements, in their headers and in a range of their items.
class TfMulti : public TfQXSForm {
  Q_OBJECT
public:
  TfMulti(QWidget* Owner, const TSelectionList* Selecao);

  QLineEdit* edtCodVen = nullptr;
  QLabel* lblNomeVen = nullptr;
  QLineEdit* edtCodRpr = nullptr;
  QLabel* lblNomeRpr = nullptr;
  QLineEdit* edtComissaoVen = nullptr;
  QLineEdit* edtComissaoRpr = nullptr;
  QLineEdit* edtItemInicial = nullptr;
  QLineEdit* edtItemFinal = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "Aplicar"
  QPushButton* BitBtn2 = nullptr;  // "Fechar"

  void Aplicar();

private:
  // The name of a code typed into a lookup; raises "Registro não existe." for an unknown one.
  QString Nome(const char* Tabela, const char* Chave, const QString& Codigo) const;
  const TSelectionList* FSelecao;
};

// The list's command: checks the profile and the marks, then the dialog.
class TfvMovimento;
void AlteraComissionamento(TfvMovimento* Visao);

// The procedure run for each changed movement: checks the movement's commission
// percentages after the change.
void RegistraProcedimentoComissao();
