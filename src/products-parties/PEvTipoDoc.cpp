/*
 * Lists the document types of the finance module and deletes them together with their accounting
 * entries. The form opens three data sets that belong to that module and releases them when it is
 * destroyed. Deletion asks its own question and runs in one transaction, so either both the
 * entries and the record go or neither does.
 */
#include "PEvTipoDoc.h"
#include "PEmBmp.h"
#include "PEmContBx.h"
#include "PEmPcn.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSDBChild.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TQuery.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtGui/QPainter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>

TfvTipoDoc* fvTipoDoc = nullptr;

namespace {

// The company column shows the document picture.
class TTipoDocColigadaDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QStyleOptionViewItem o = Option;
    initStyleOption(&o, Index);
    // The company number is dropped so that only the picture shows in the cell.
    o.text.clear();
    QStyledItemDelegate::paint(Painter, o, QModelIndex());
    // The ready picture is used if the bitmap module exists and has it; otherwise the picture is
    // drawn again on each paint.
    const QPixmap* p = PecunoBitmaps() ? PecunoBitmaps()->Imagem(QStringLiteral("bmpDoc")) : nullptr;
    const QPixmap desenho = p ? *p : DesenhaBitmapPecuno(QStringLiteral("bmpDoc"));
    Painter->drawPixmap(Option.rect.topLeft() + QPoint(2, 2), desenho);
  }
};

}  // namespace

TfvTipoDoc::TfvTipoDoc(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTipoDoc"));
  SetCaption(QStringLiteral("Tipos de Documento"));
  ChildCtrl->FormID = QStringLiteral("300231");
  Grid->AddColumn(QStringLiteral("CODCOLIGADA"), QStringLiteral(" "))->SetWidth(22);
  // The delegate is tied to position 0, so CODCOLIGADA must remain the first column added.
  Grid->setItemDelegateForColumn(0, new TTipoDocColigadaDelegate(Grid));
  Grid->AddColumn(QStringLiteral("CODTDO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  Grid->AddColumn(QStringLiteral("ULTIMONUMERO"), QStringLiteral("Último Número"));
  const char* ocultas[][2] = {{"PAGREC", "Pag/Rec"},
                              {"CODCFO", "Cliente/Fornecedor"},
                              {"ESPECIECNAB", "Espécie"},
                              {"CODMODDOC", "Modelo"},
                              {"EDEVOLUCAO", "Classificação"},
                              {"CODEVENTO", "Evento Cont."},
                              {"CODEVENTOBX", "Evento Cont. Baixa"},
                              {"CODEVENTOBXCONT", "Evento Cont. Baixa Contábil"}};
  // These columns exist in the grid from the start but are hidden.
  for (const auto& c : ocultas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]))->SetVisible(false);
  SetControlOnClick(btnExcluir, [this] { btnExcluirClick(); });
  resize(560, 400);
}

TfvTipoDoc::~TfvTipoDoc()
{
  if (fvTipoDoc == this)
    fvTipoDoc = nullptr;
}

void TfvTipoDoc::FormCreate()
{
  // Checked first, because the steps below use fdmPcn without testing it.
  if (!fdmPcn)
    throw Exception(QStringLiteral("Módulo financeiro não criado."));
  dsChild->SetDataSet(fdmPcn->qTdo);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  ActivateDataSets({fdmPcn->qTdo, fdmPcn->LookPagRec, fdmPcn->LookSeq});
  // Set only after the activation succeeded, so FormDestroy does not release data sets that were
  // never opened here.
  FAberto = true;
}

void TfvTipoDoc::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The finance module may already be gone when the form is destroyed, and then there is nothing
  // to release.
  if (FAberto && fdmPcn) {
    FAberto = false;
    DeactivateDataSets({fdmPcn->qTdo, fdmPcn->LookPagRec, fdmPcn->LookSeq});
  }
}

void TfvTipoDoc::btnExcluirClick()
{
  TDataSet* d = GetDataSet();
  if (!d || !d->Active() || d->IsEmpty())
    return;
  // The question is asked below, so the control's own confirmation is off in the meantime to avoid
  // asking twice. The old value comes back on each way out, including a refusal or an exception.
  const bool confirma = ChildCtrl->ConfirmUpdate;
  ChildCtrl->ConfirmUpdate = false;
  struct TVolta {
    TQXSChildCtrl* Ctrl;
    bool Valor;
    ~TVolta() { Ctrl->ConfirmUpdate = Valor; }
  } volta{ChildCtrl, confirma};
  if (MessageDlg(SConfirmDelete, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // The cast is unchecked and relies on qTdo being a TQuery. The transaction is started on that
  // query's own database.
  TDatabase* db = static_cast<TQuery*>(fdmPcn->qTdo)->Database();
  db->StartTransaction();
  try {
    // The accounting entries go before the record, while it is still the current row that the call
    // receives.
    fdmPcn->ExcluiContabilizacao(d, ocTipoDoc);
    DeleteRecord();
    db->Commit();
  } catch (const EAbort&) {
    // An abort is silent: the work is undone and the exception goes on with no message. This
    // handler has to stand before the general one, which would show an error.
    db->Rollback();
    throw;
  } catch (const Exception& e) {
    // Undone before the message appears, so the transaction is not held open while the user reads
    // it. The text of the database error is added below the general explanation.
    db->Rollback();
    MessageDlg(QStringLiteral("Registro não pode ser excluído, porque está sendo referenciado por outra tabela.") +
                   QLatin1Char('\n') + e.Message(),
               mtError, {mbOK});
  }
}
