/*
 * Shows the list of accounting events and opens the dialog that copies them. The base form gets
 * its data module from a virtual method, binds the grid to the module's event query and opens it;
 * saving and cancelling are passed on to the same module. The derived form supplies the module
 * held in a global pointer and releases it when the form is destroyed.
 */
#include "MDvEventCont.h"
#include "MDdEventCont.h"
#include "MDmEventContExt.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>
#include <memory>

TfvEventContExt* fvEventContExt = nullptr;

TfvEventCont::TfvEventCont(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvEventCont"));
  SetCaption(QStringLiteral("Eventos Contábeis"));
  Grid->AddColumn(QStringLiteral("NUMEVENTO"), QStringLiteral("Número"));
  Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
  btnCopiar = new QToolButton(ToolbarAction);
  btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
  btnCopiar->setText(QStringLiteral("Copiar"));
  btnCopiar->setToolTip(QStringLiteral("Copiar"));
  if (ToolbarAction->layout())
    ToolbarAction->layout()->addWidget(btnCopiar);
  connect(btnCopiar, &QToolButton::clicked, this, Guarded([this] { btnCopiarClick(); }));
  resize(560, 420);
}

TfvEventCont::~TfvEventCont() { BeforeDestruction(); }

void TfvEventCont::FormCreate()
{
  Dm = ObtemModulo();
  dsChild->SetDataSet(Dm->qEvc);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  if (!Dm->qEvc->Active())
    Dm->qEvc->Open();
}

void TfvEventCont::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The base form is torn down before the module goes, because its data source is bound to the
  // module's query.
  LiberaModulo();
  Dm = nullptr;
}

void TfvEventCont::Commit()
{
  // A save that fails ends in Abort, so the caller does not carry on as if the data were stored.
  if (Dm && !Dm->Salvar())
    Abort();
}

void TfvEventCont::Rollback()
{
  if (Dm)
    Dm->Cancelar();
}

void TfvEventCont::btnCopiarClick()
{
  if (!Dm || !Dm->qEvc->Active() || Dm->qEvc->IsEmpty())
    return;
  std::unique_ptr<TfdEvContCopia> d(new TfdEvContCopia(Dm, this));
  if (d->ShowModal() == mrOk) {
    // Reopening the query makes the list show the rows added by the copy.
    Dm->qEvc->Close();
    Dm->qEvc->Open();
  }
}

// ---------------------------------------------------------------------------

TfvEventContExt::TfvEventContExt(QWidget* Owner) : TfvEventCont(Owner)
{
  SetName(QStringLiteral("fvEventContExt"));
  Tag = 815001010;
  HelpContext = 5310;
}

TfvEventContExt::~TfvEventContExt()
{
  // the module is released by this class: FormDestroy runs while it still stands
  BeforeDestruction();
  if (fvEventContExt == this)
    fvEventContExt = nullptr;
}

TdmEventCont* TfvEventContExt::ObtemModulo() { return AcquireDataModule(dmEventContExt); }

void TfvEventContExt::LiberaModulo()
{
  if (dmEventContExt)
    ReleaseDataModule(dmEventContExt);
}
