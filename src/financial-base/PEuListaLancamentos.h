#pragma once
#include "core/Currency.h"
#include <QtCore/QList>
#include <QtWidgets/QStyledItemDelegate>

class TDataSet;
class TQXSDBGrid;

// Draws the entry's status picture in the cells of the columns Icone and Status of an
// entry grid; the other cells as usual.
class TBitmapLancamentoDelegate : public QStyledItemDelegate {
public:
  explicit TBitmapLancamentoDelegate(TQXSDBGrid* Grid);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
  TQXSDBGrid* FGrid;
};

// The entry's value in the lists of a party's entries, in the national currency and
// negative for payables: VALORBAIXADO in the list of settled entries, else VALORORIGINAL.
Currency ValorListaLancamento(TDataSet* Lancamento, bool Baixados);
// The sum of those values over the rows of the list (all of them when Linhas is empty); the
// list is left on its first row.
Currency SomaListaLancamentos(TDataSet* Lancamentos, bool Baixados, const QList<int>& Linhas = {});
