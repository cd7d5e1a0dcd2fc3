#pragma once
#include "ui/Forms.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;

// "Procurar Função" / "Procurar Comando": finds items of a function or command list by
// name or description; shown modeless, always on top.
class TFormulaFind : public TForm {
  Q_OBJECT
public:
  explicit TFormulaFind(QWidget* Owner = nullptr);
  ~TFormulaFind() override;

  QComboBox* cbTexto = nullptr;
  QCheckBox* cNome = nullptr;
  QCheckBox* cDescricao = nullptr;
  QPushButton* btnProximo = nullptr;
  QPushButton* btnFechar = nullptr;

  // The list searched (its first column is the name, its second the description), the
  // word of the caption ("Função" or "Comando") and the initial text. The search starts
  // from the first item.
  void Prepara(QTreeWidget* Lista, const QString& Palavra, const QString& Texto);
  // "Procurar &Proximo": true when an item was found.
  bool btnProximoClick();

private:
  QTreeWidget* FLista = nullptr;
  int FPosicao = 0;
};

// The initial text of a search: the selection, else the run of letters A-Z and a-z that
// the caret touches when it starts the text or follows a blank.
QString PalavraNoCursor(const QString& Texto, int Cursor, const QString& Selecao);
