/*
 * Lists, in a read-only grid, the entries tied to one statement line: two picture cells followed
 * by seven text cells for each entry. Mostra reads the entries, fills the rows and returns once
 * the modal form is closed. A picture cell carries just the picture's name under Qt::UserRole, and
 * the delegate installed by the constructor looks the picture up when it paints. The columns are
 * laid out in the constructor and filled by position in Mostra, so both must change together.
 */
#include "PEdLanCheq.h"
#include "PEmBmp.h"
#include "QXSApplication.h"
#include "QXSBDE.h"

#include "core/Currency.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QHeaderView>
#include <QtGui/QPainter>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The entry's status picture named by the cell, two pixels right of and below its corner.
class TFiguraLanCheqDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    // The base paints first, so that the cell's background and selection lie under the picture.
    QStyledItemDelegate::paint(Painter, Option, Index);
    const QString nome = Index.data(Qt::UserRole).toString();
    // A cell without a name, a missing picture collection or a name it does not give a picture for
    // leaves the cell blank.
    if (const QPixmap* figura = nome.isEmpty() || !PecunoBitmaps() ? nullptr : PecunoBitmaps()->Imagem(nome))
      Painter->drawPixmap(Option.rect.x() + 2, Option.rect.y() + 2, *figura);
  }
};

// Text cell c goes to column kColunasFigura + c: the reference is in column 2 and the history in
// column 8. The 7 added in the constructor must equal the length of celulas in Mostra.
constexpr int kColunasFigura = 2;

}  // namespace

TfdLanCheq::TfdLanCheq(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdLanCheq"));
  SetCaption(QStringLiteral("Lançamentos do Cheque"));
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  grdLan = new QTableWidget(0, kColunasFigura + 7, this);
  grdLan->setObjectName(QStringLiteral("grdLan"));
  grdLan->setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Ref."),
                                     QStringLiteral("Cli/For"), QStringLiteral("Vencimento"), QStringLiteral("Tipo"),
                                     QStringLiteral("Documento"), QStringLiteral("Valor"),
                                     QStringLiteral("Histórico")});
  grdLan->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdLan->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdLan->horizontalHeader()->setStretchLastSection(true);
  grdLan->verticalHeader()->hide();
  auto* figuras = new TFiguraLanCheqDelegate(grdLan);
  for (int c = 0; c < kColunasFigura; ++c) {
    grdLan->setItemDelegateForColumn(c, figuras);
    grdLan->setColumnWidth(c, 24);
  }
  lay->addWidget(grdLan);
  auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
  fechar->setObjectName(QStringLiteral("btnFechar"));
  BindModalResult(fechar, mrOk);
  lay->addWidget(fechar, 0, Qt::AlignRight);
  resize(640, 300);
}

void TfdLanCheq::Mostra(int Coligada, int IdXCx)
{
  // The search uses the statement line's own key, not the entry's company, so entries of different
  // companies paid by the same line appear together.
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLXCX = :CODCOLXCX AND IDXCX = :IDXCX ORDER BY "
                                       "IDLAN"),
                        {Coligada, IdXCx});
  // Drops the rows of an earlier call while keeping the headers and the column delegates.
  grdLan->setRowCount(0);
  for (q->First(); !q->Eof(); q->Next()) {
    const int linha = grdLan->rowCount();
    grdLan->insertRow(linha);
    auto texto = [&](const char* Campo) {
      TField* f = q->FieldByName(QString::fromLatin1(Campo));
      return f->IsNull() ? QString() : f->AsString();
    };
    // a settled entry shows what was settled, any other its original value
    const bool baixado = q->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger() == 1;
    const Currency valor =
        q->FieldByName(baixado ? QStringLiteral("VALORBAIXADO") : QStringLiteral("VALORORIGINAL"))->AsCurrency();
    TField* venc = q->FieldByName(QStringLiteral("DATAVENCIMENTO"));
    const QStringList celulas{texto("IDLAN"),
                              texto("CODCFO"),
                              venc->IsNull() ? QString()
                                             : venc->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")),
                              texto("CODTDO"),
                              texto("NUMERODOCUMENTO"),
                              DbConvert::FormatFloat(QStringLiteral("#,##0.00"), valor.ToDouble()),
                              texto("HISTORICO")};
    const QDate hoje = QXSApplication()->GetDataBase();
    const QString colunasFigura[kColunasFigura] = {QStringLiteral("Icone"), QStringLiteral("Status")};
    for (int c = 0; c < kColunasFigura; ++c) {
      auto* figura = new QTableWidgetItem;
      // Stored under UserRole and not as display text, otherwise the base delegate would write the
      // name in the cell.
      figura->setData(Qt::UserRole, NomeBitmapLancamento(colunasFigura[c], q.get(), hoje));
      grdLan->setItem(linha, c, figura);
    }
    for (int c = 0; c < celulas.size(); ++c)
      grdLan->setItem(linha, kColunasFigura + c, new QTableWidgetItem(celulas.at(c)));
  }
  ShowModal();
}
