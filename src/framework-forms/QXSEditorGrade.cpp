/*
 * Gives a data grid in-place cell editing by filtering events of the grid, its viewport and the
 * open editor. Keys and double clicks arrive in eventFilter, which inserts or cancels a row itself
 * or calls the subclass's Edita. A subclass shows its widget with MostraEditor and removes it with
 * Fecha. FEditor ties these together: while it is set, grid keys are left alone and the editor's
 * keys go to TeclaEditor.
 */
#include "QXSEditorGrade.h"

#include "QXSControls.h"
#include "db/TDataSet.h"
#include "ui/Forms.h"
#include <QtGui/QKeyEvent>
#include <algorithm>

TEditorCelulasGrade::TEditorCelulasGrade(TQXSDBGrid* Grade) : QObject(Grade), FGrade(Grade)
{
  Grade->installEventFilter(this);
  // Mouse events of an item view are delivered to its viewport, so a filter on the grid alone
  // would miss the double clicks.
  Grade->viewport()->installEventFilter(this);
  Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grade->setSelectionBehavior(QAbstractItemView::SelectItems);
}

bool TEditorCelulasGrade::eventFilter(QObject* Alvo, QEvent* Evento)
{
  if (FEditor && Alvo == FEditor && Evento->type() == QEvent::KeyPress)
    return TeclaEditor(static_cast<QKeyEvent*>(Evento)->key());
  if (Alvo == FGrade->viewport() && Evento->type() == QEvent::MouseButtonDblClick) {
    RunGuarded([this] { Edita(QString()); });
    return true;
  }
  if (Alvo != FGrade || Evento->type() != QEvent::KeyPress || FEditor)
    return false;
  auto* k = static_cast<QKeyEvent*>(Evento);
  bool feito = true;
  RunGuarded([&] {
    TDataSet* d = Dados();
    if (!d || !d->Active())
      return void(feito = false);
    // On an empty grid the current row is -1 and rowCount() - 1 is -1 too, so Down inserts the
    // first row.
    const bool ultima = FGrade->currentIndex().row() >= FGrade->model()->rowCount() - 1;
    switch (k->key()) {
    case Qt::Key_Insert: Insere(); break;
    case Qt::Key_Down:
      // An untouched new row does not lead to another one, so repeated Down does not pile up blank
      // rows.
      if (!ultima || (d->State() == dsInsert && !d->Modified()))
        feito = false;
      else
        Insere();
      break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter: Edita(QString()); break;
    case Qt::Key_Escape:
      if (d->State() == dsInsert || d->State() == dsEdit)
        d->Cancel();
      else
        feito = false;
      break;
    default:
      feito = !k->text().trimmed().isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      if (feito)
        Edita(k->text());
    }
  });
  return feito;
}

void TEditorCelulasGrade::Insere()
{
  TDataSet* d = Dados();
  if (!d->CanModify())
    return;
  // A pending row is posted first; if Post throws, nothing is appended.
  if (d->State() == dsInsert || d->State() == dsEdit)
    d->Post();
  d->Append();
  Vai(d->CurrentRecordIndex(), 0);
}

void TEditorCelulasGrade::Vai(int Linha, int Coluna)
{
  if (Linha >= 0 && Linha < FGrade->model()->rowCount())
    FGrade->setCurrentIndex(FGrade->model()->index(Linha, Coluna));
}

void TEditorCelulasGrade::MostraEditor(QWidget* Editor, bool LarguraDoEditor)
{
  FEditor = Editor;
  QRect area = FGrade->visualRect(FGrade->currentIndex());
  area.setHeight(std::max(area.height(), Editor->sizeHint().height()));
  if (LarguraDoEditor)
    area.setWidth(std::max(area.width(), Editor->sizeHint().width()));
  Editor->setGeometry(area);
  Editor->installEventFilter(this);
  Editor->show();
  Editor->setFocus(Qt::OtherFocusReason);
}

void TEditorCelulasGrade::Fecha()
{
  if (!FEditor)
    return;
  QWidget* e = FEditor;
  // Cleared before the focus moves, so a nested Fecha returns at once.
  FEditor = nullptr;
  // the grid takes the focus first: a focused editor hidden would hand it on down the chain
  FGrade->setFocus(Qt::OtherFocusReason);
  e->hide();
  // Deletion is deferred because the call may come from the editor's own key event.
  e->deleteLater();
}
