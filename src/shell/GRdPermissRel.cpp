// The report-group levels of a profile.
#include "GRdPermissRel.h"
#include "PLmSecurity.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

// The group combo shows DESCRICAO but carries GRUPORELAT as its item data. btnOKClick stores that
// data and Edita looks a row's group up by it, so the combo has to be filled here, before Edita
// selects anything.
TfdPermissRel::TfdPermissRel(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdPermissRel"));
  SetCaption(QStringLiteral("Grupo de Relatórios / Planilhas"));
  HelpContext = 30087;
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cGRUPORELAT = new QComboBox(this);
  cGRUPORELAT->setObjectName(QStringLiteral("cGRUPORELAT"));
  cGRUPORELAT->setToolTip(QStringLiteral("Grupo de Relatórios no qual o usuário está inserido"));
  cNIVELEMISSAO = new QSpinBox(this);
  cNIVELEMISSAO->setObjectName(QStringLiteral("cNIVELEMISSAO"));
  // A QSpinBox stops at 99 unless told otherwise, so without this range a stored level of 150
  // would show as 99 and be posted as 99 on OK.
  cNIVELEMISSAO->setRange(0, 32767);
  cNIVELEMISSAO->setToolTip(QStringLiteral("Nível de Emissão Máximo para o Grupo Corrente"));
  cNIVELALTERACAO = new QSpinBox(this);
  cNIVELALTERACAO->setObjectName(QStringLiteral("cNIVELALTERACAO"));
  cNIVELALTERACAO->setRange(0, 32767);
  cNIVELALTERACAO->setToolTip(QStringLiteral("Nível de Alteração Máximo para o Grupo Corrente"));
  form->addRow(QStringLiteral("Grupo:"), cGRUPORELAT);
  form->addRow(QStringLiteral("Nível de Emissão Máximo:"), cNIVELEMISSAO);
  form->addRow(QStringLiteral("Nível de Alteração Máximo:"), cNIVELALTERACAO);
  lay->addLayout(form);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  botoes->addWidget(btnOK);
  botoes->addWidget(btnCancelar);
  lay->addLayout(botoes);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  // the groups, reread each time the form opens
  TDataSet* grupos = dmSecurity->LookGrupoRel;
  // Open alone would keep the rows of an already open list; closing first makes it read the groups
  // again.
  grupos->Close();
  grupos->Open();
  for (grupos->First(); !grupos->Eof(); grupos->Next())
    cGRUPORELAT->addItem(grupos->FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
                         grupos->FieldByName(QStringLiteral("GRUPORELAT"))->AsInteger());
}

// The row must already be in edit or insert state, which Edita sees to. Post comes before
// SetModalResult: if it throws, the form stays open with its values and the row can still be
// corrected or cancelled.
void TfdPermissRel::btnOKClick()
{
  TDataSet* r = dmSecurity->PermissRel;
  r->FieldByName(QStringLiteral("GRUPORELAT"))->SetValue(cGRUPORELAT->currentData());
  r->FieldByName(QStringLiteral("NIVELEMISSAO"))->SetAsInteger(cNIVELEMISSAO->value());
  r->FieldByName(QStringLiteral("NIVELALTERACAO"))->SetAsInteger(cNIVELALTERACAO->value());
  r->Post();
  SetModalResult(mrOk);
}

// The form lives only for this call and works directly on the shared PermissRel row. Asked to edit
// when there is no row, it returns false without showing anything.
bool TfdPermissRel::Edita(bool Novo)
{
  TDataSet* r = dmSecurity->PermissRel;
  if (!r->Active())
    r->Open();
  if (!Novo && r->IsEmpty())
    return false;
  TfdPermissRel f;
  if (Novo) {
    // A new row starts from the widgets' own defaults, the first group and level 0, since nothing
    // is loaded into them.
    r->Append();
  } else {
    r->Edit();
    // findData gives -1 for a group that is not in the list, which leaves the combo with no
    // selection.
    f.cGRUPORELAT->setCurrentIndex(f.cGRUPORELAT->findData(r->FieldByName(QStringLiteral("GRUPORELAT"))->AsInteger()));
    f.cNIVELEMISSAO->setValue(r->FieldByName(QStringLiteral("NIVELEMISSAO"))->AsInteger());
    f.cNIVELALTERACAO->setValue(r->FieldByName(QStringLiteral("NIVELALTERACAO"))->AsInteger());
  }
  if (f.ShowModal() == mrOk)
    return true;
  // Cancelling or closing the window leaves the row in the state set above, so the pending change
  // is dropped here. The state is tested first because Cancel only has meaning on a row being
  // edited or inserted.
  if (r->State() == dsEdit || r->State() == dsInsert)
    r->Cancel();
  return false;
}
