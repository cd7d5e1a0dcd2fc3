/*
 * Provides the common frame of the product detail dialogs: a body that derived dialogs fill, the
 * OK and Cancel buttons, and a source over the detail row. A derived dialog calls VinculaDetalhe
 * to choose the dataset; from then on Editando decides whether there is a pending row to post or
 * cancel.
 */
#include "MDdPrdDetalhe.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSLookup.h"
#include "db/TDataSet.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdPrdDetalhe::TfdPrdDetalhe(QWidget* Owner) : TForm(Owner)
{
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  dsDetalhe = new TQXSDataSource(this);
  dsDetalhe->setObjectName(QStringLiteral("dsDetalhe"));
  dsDetalhe->AutoEdit = true;
  auto* v = new QVBoxLayout(this);
  // Sits above the stretch and the buttons, so controls added later by a derived constructor still
  // appear on top.
  Corpo = new QVBoxLayout;
  v->addLayout(Corpo);
  v->addStretch();
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOk = AddButton(this, b, "btnOk", QStringLiteral("&OK"));
  btnCancel = AddButton(this, b, "btnCancel", QStringLiteral("&Cancelar"));
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(); }));
  v->addLayout(b);
}

TfdPrdDetalhe::~TfdPrdDetalhe() = default;

TDataSet* TfdPrdDetalhe::Detalhe() const { return dsDetalhe->GetDataSet(); }

bool TfdPrdDetalhe::Editando() const
{
  TDataSet* d = Detalhe();
  // A dialog not yet bound, or bound to a closed dataset, counts as not editing.
  return d && d->Active() && (d->State() == dsEdit || d->State() == dsInsert);
}

void TfdPrdDetalhe::VinculaDetalhe(TdmProduto* Produto, TDataSet* DataSet)
{
  Modulo = Produto;
  dsDetalhe->SetDataSet(DataSet);
}

void TfdPrdDetalhe::btnOkClick()
{
  // Posting comes before the result is set: if Post throws, the dialog stays open with the row
  // still pending. A row in browse state is not posted.
  if (Editando())
    Detalhe()->Post();
  SetModalResult(mrOk);
  // A modal dialog ends through its result; one shown non-modally has to be closed explicitly.
  if (!Modal())
    Close();
}

void TfdPrdDetalhe::btnCancelClick()
{
  if (Editando())
    Detalhe()->Cancel();
  SetModalResult(mrCancel);
  if (!Modal())
    Close();
}

void TfdPrdDetalhe::DoClose(TCloseAction& Action)
{
  // Covers closing by the window itself. After OK or Cancel the row has already left the edit
  // state, so nothing is cancelled twice.
  if (Editando())
    Detalhe()->Cancel();
  TForm::DoClose(Action);
}

TQXSDBLookupComboBox* TfdPrdDetalhe::ListaDetalhe(QWidget* Pai, const char* Nome, const char* Campo, TDataSource* Fonte,
                                                  const char* Chave, const char* Campos)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(dsDetalhe);
  c->SetDataField(QString::fromLatin1(Campo));
  // Fonte and its dataset belong to the caller, which also has to open it.
  c->SetListSource(Fonte);
  c->SetKeyField(QString::fromLatin1(Chave));
  c->SetListField(QString::fromLatin1(Campos));
  return c;
}

TQXSDBEdit* TfdPrdDetalhe::EditDetalhe(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo,
                                       const char* Campo)
{
  return AdicionaEditDB(Pai, L, Nome, Rotulo, dsDetalhe, Campo);
}
