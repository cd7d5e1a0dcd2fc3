#pragma once
#include "ui/Forms.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The defect map of a slab: an 8 x 8 grid over the slab, each cell empty or holding one
// defect of the defect list; stored as one ZDEFEITOS row per marked cell.
class TfDefeitos : public TForm {
  Q_OBJECT
public:
  TfDefeitos(QWidget* Owner, int IdLote);
  ~TfDefeitos() override;

  QTableWidget* StringGrid1 = nullptr;
  QComboBox* cbCaracteristica = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* btnSalvar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnFechar = nullptr;

  int IdLote() const { return FIdLote; }
  // The text of cell (Coluna, Linha).
  QString Celula(int Coluna, int Linha) const;

  void btnSalvarClick();
  void btnCancelarClick();
  // The cells read again from the database.
  void Carrega();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void SelecionaCelula(int Linha, int Coluna);
  void LimpaCelula();
  int FIdLote = 0;
  int FLinha = -1, FColuna = -1;
};
