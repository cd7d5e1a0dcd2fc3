/*
 * Lets the user pick one label from a sorted list in a fixed-border dialog. The labels come in
 * through CarregaCampos, and the picked one is left in CampoEscolhido, which btnOkClick sets just
 * before it ends the dialog with mrOk. The OK button and a double click on an item share that
 * path, while Cancelar ends with mrCancel and leaves CampoEscolhido as it was.
 */
#include "PEdCampos.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdCampos::TfdCampos(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdCampos"));
  SetCaption(QStringLiteral("Alteração Global"));
  SetBorderStyle(bsDialog);
  auto* lay = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(QStringLiteral(" Colunas disponíveis "), this);
  auto* g = new QVBoxLayout(GroupBox1);
  ListaCampos = new QListWidget(GroupBox1);
  ListaCampos->setObjectName(QStringLiteral("ListaCampos"));
  ListaCampos->setSortingEnabled(true);
  g->addWidget(ListaCampos);
  lay->addWidget(GroupBox1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOk = AddButton(this, botoes, "btnOk", QStringLiteral("OK"));
  btnOk->setDefault(true);
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(botoes);
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  connect(ListaCampos, &QListWidget::itemDoubleClicked, this, Guarded([this] { btnOkClick(); }));
  BindModalResult(btnCancelar, mrCancel);
  resize(300, 320);
}

TfdCampos::~TfdCampos() = default;

void TfdCampos::FormCreate()
{
  TfQXSChild::FormCreate();
  SetFormID(QStringLiteral("300423"));
}

void TfdCampos::FormShow()
{
  TfQXSChild::FormShow();
  ListaCampos->setFocus();
}

// Adds to what the list already holds, so a second call does not replace the first; sorting
// decides the final order.
void TfdCampos::CarregaCampos(const QStringList& Campos) { ListaCampos->addItems(Campos); }

void TfdCampos::btnOkClick()
{
  QListWidgetItem* item = ListaCampos->currentItem();
  // An item can be current without being selected, so both are tested; on failure the dialog stays
  // open.
  if (!item || !item->isSelected()) {
    MessageDlg(QStringLiteral("Deve ser selecionado um campo na lista."), mtWarning, mbOK);
    return;
  }
  CampoEscolhido = item->text();
  SetModalResult(mrOk);
}
