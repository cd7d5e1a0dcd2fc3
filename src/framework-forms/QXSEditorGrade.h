#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

class QWidget;
class TDataSet;
class TQXSDBGrid;

// A grid whose cells are typed in place: Insert (or Down on the last row) adds a row; F2,
// Enter, a typed key or a double click opens the cell's editor; Esc on the grid gives up the
// row's changes. Subclasses build the editor and write its value.
class TEditorCelulasGrade : public QObject {
public:
  explicit TEditorCelulasGrade(TQXSDBGrid* Grade);
  bool eventFilter(QObject* Alvo, QEvent* Evento) override;

protected:
  virtual TDataSet* Dados() const = 0;
  // Opens the editor over the current cell, starting with the typed text (empty: the value).
  virtual void Edita(const QString& Inicio) = 0;
  // A key pressed in the open editor; true when it was handled.
  virtual bool TeclaEditor(int Tecla) = 0;

  void Insere();
  void Vai(int Linha, int Coluna);
  // Places the editor over the current cell and gives it the focus.
  void MostraEditor(QWidget* Editor, bool LarguraDoEditor = false);
  void Fecha();

  TQXSDBGrid* FGrade;
  QPointer<QWidget> FEditor;
};
