/*
 * Lists customer/supplier types with a picture telling shared ones (company 0) from those of the
 * company. FormCreate adds a calculated Icone field to the data module's query before it opens,
 * NomeIconeTipoCF turns it into a bitmap name, and the grid delegate paints that bitmap.
 * FormCreate and FormDestroy pair the activation of the query through FAberto.
 */
#include "PEvTipoCF.h"
#include "PEmBmp.h"
#include "PEmPcn.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "PLuCampoComplCalc.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtGui/QPainter>
#include <QtWidgets/QStyledItemDelegate>

TfvTipoCF* fvTipoCF = nullptr;

namespace {

// The column "Icone": the picture of a company type, or of a shared one.
class TTipoCFIconeDelegate : public QStyledItemDelegate {
public:
  // The grid is the Qt parent and so deletes the delegate; FGrid is a plain back reference.
  TTipoCFIconeDelegate(TQXSDBGrid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::paint(Painter, Option, Index);
    TDataSet* d = FGrid->DataSet();
    if (!d || !d->Active() || Index.row() >= d->LoadedRecordCount())
      return;
    QString nome;
    // Field reads are pointed at the painted row for a moment, without changing the current
    // record. Both exits set -1 again, or later reads would still see this row; after an error the
    // cell just stays without a picture.
    d->SetDisplayRecord(Index.row());
    try {
      nome = NomeIconeTipoCF(d);
    } catch (...) {
      d->SetDisplayRecord(-1);
      return;
    }
    d->SetDisplayRecord(-1);
    const QPixmap* p = PecunoBitmaps() ? PecunoBitmaps()->Imagem(nome) : nullptr;
    const QPixmap desenho = p ? *p : DesenhaBitmapPecuno(nome);
    Painter->drawPixmap(Option.rect.topLeft() + QPoint(2, 2), desenho);
  }

private:
  TQXSDBGrid* FGrid;
};

}  // namespace

QString NomeIconeTipoCF(TDataSet* TipoCF)
{
  // Without the Icone field the company code decides: 0 gives bmpTcfGlob, any other value bmpTcf.
  TField* f = TipoCF->FindField(QStringLiteral("Icone"));
  const bool global = f ? f->AsInteger() == 1 : TipoCF->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() == 0;
  return global ? QStringLiteral("bmpTcfGlob") : QStringLiteral("bmpTcf");
}

TfvTipoCF::TfvTipoCF(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTipoCF"));
  SetCaption(QStringLiteral("Tipos de Cliente/Fornecedor"));
  Tag = 2007;
  ChildCtrl->FormID = QStringLiteral("300071");
  Grid->AddColumn(QStringLiteral("Icone"), QStringLiteral(" "));
  // The delegate is bound to column 0, so Icone has to remain the first column added.
  Grid->setItemDelegateForColumn(0, new TTipoCFIconeDelegate(Grid));
  Grid->AddColumn(QStringLiteral("CODTCF"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  resize(480, 380);
}

TfvTipoCF::~TfvTipoCF()
{
  if (fvTipoCF == this)
    fvTipoCF = nullptr;
}

void TfvTipoCF::FormCreate()
{
  if (!fdmPcn)
    throw Exception(QStringLiteral("Módulo financeiro não criado."));
  TQXSQuery* t = fdmPcn->tTipoCF;
  // the picture column: 1 for a shared type, 0 for one of the company
  if (!t->Active() && !t->FindField(QStringLiteral("Icone")) && RecriaCamposPersistentes(t)) {
    // Runs only on a closed query that lacks the field, so reopening the view does not add it
    // twice.
    AdicionaCampoIcone(t);
    t->OnCalcFields = [](TDataSet* D) {
      D->FieldByName(QStringLiteral("Icone"))
          ->SetAsInteger(D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() == 0 ? 1 : 0);
    };
  }
  dsChild->SetDataSet(t);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  ActivateDataSets({fdmPcn->tTipoCF});
  // Set last, so a failure above leaves FormDestroy nothing to deactivate.
  FAberto = true;
}

void TfvTipoCF::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (FAberto && fdmPcn) {
    // Cleared first, so a repeated call does not deactivate the query again.
    FAberto = false;
    DeactivateDataSets({fdmPcn->tTipoCF});
  }
}
