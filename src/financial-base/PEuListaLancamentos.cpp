/*
 * Gives entry lists their status pictures and their signed totals. Painting reads each row through
 * the dataset's display record, while the sum walks the dataset's own cursor with the controls
 * disabled and values each row by the same rule as a single entry.
 */
#include "PEuListaLancamentos.h"
#include "PEDadosApp.h"
#include "PEuMoeda.h"
#include "PEuUtil.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QSet>
#include <QtGui/QPainter>

TBitmapLancamentoDelegate::TBitmapLancamentoDelegate(TQXSDBGrid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

void TBitmapLancamentoDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                      const QModelIndex& Index) const
{
  TDataSet* ds = FGrid->DataSet();
  TColumn* c = Index.column() < FGrid->ColumnCount() ? FGrid->Columns(Index.column()) : nullptr;
  if (!ds || !ds->Active() || !c ||
      (c->FieldName != QLatin1String("Icone") && c->FieldName != QLatin1String("Status")) ||
      Index.row() >= ds->LoadedRecordCount()) {
    QStyledItemDelegate::paint(Painter, Option, Index);
    return;
  }
  QStyleOptionViewItem opcao = Option;
  initStyleOption(&opcao, Index);
  opcao.text.clear();
  // The invalid index keeps the base class from fetching the cell's text again, so only the
  // background and selection are drawn under the picture.
  QStyledItemDelegate::paint(Painter, opcao, QModelIndex());
  const QPixmap* figura = nullptr;
  ds->SetDisplayRecord(Index.row());
  try {
    figura = PEuUtil::BitmapLancamento(c->FieldName, ds);
  } catch (const Exception&) {
    // an entry without the status columns has no picture
  }
  // Also reached after a caught Exception, so later reads do not stay on the painted row.
  ds->SetDisplayRecord(-1);
  if (figura)
    Painter->drawPixmap(Option.rect.x() + 2, Option.rect.y() + 2, *figura);
}

Currency ValorListaLancamento(TDataSet* D, bool Baixados)
{
  Currency v;
  if (Baixados)
    v = D->FieldByName(QStringLiteral("VALORBAIXADO"))->AsCurrency();
  else
    v = ConverteParaMoedaNacional(D->FieldByName(QStringLiteral("CODMOEVALORORIGINAL"))->AsString(),
                                  PEDadosApp()->GetDataBase(),
                                  D->FieldByName(QStringLiteral("VALORORIGINAL"))->AsCurrency());
  // Only PAGREC 1 counts as positive: 100 with another value gives -100.
  return D->FieldByName(QStringLiteral("PAGREC"))->AsInteger() == 1 ? v : -v;
}

Currency SomaListaLancamentos(TDataSet* D, bool Baixados, const QList<int>& Linhas)
{
  Currency total;
  if (!D->Active())
    return total;
  // Linhas holds positions counted from 0 at the first row; as a set, a repeated position is
  // summed once.
  const QSet<int> linhas(Linhas.begin(), Linhas.end());
  D->DisableControls();
  int i = 0;
  for (D->First(); !D->Eof(); D->Next(), ++i)
    if (linhas.isEmpty() || linhas.contains(i))
      total += ValorListaLancamento(D, Baixados);
  D->First();
  D->EnableControls();
  return total;
}
