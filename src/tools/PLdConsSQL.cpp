/*
 * Edits one stored SQL sentence and lets the user run it or open it in the SQL editor. The
 * constructor binds the controls to dsChild, which gets its data set only in FormCreate, once the
 * data module Dm is acquired. FormShow then opens the query and enables the buttons by the user's
 * rights. Dm is given back in FormDestroy, or in the destructor when FormDestroy did not run. The
 * company check box is not data-bound, so DoDataChange and its click handler carry its value to
 * and from the record.
 */
#include "PLdConsSQL.h"
#include "PLvConsSQL.h"
#include "PLdConsSQLEditor.h"
#include "PLdExecSQL.h"
#include "PLmConsSQL.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <algorithm>

// ---------------------------------------------------------------------------
// TfdConsSQL

TfdConsSQL::TfdConsSQL(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdConsSQL"));
  SetCaption(QStringLiteral("Consulta SQL"));
  Tag = 800000014;
  ChildCtrl->OnHelpContext = [this](QObject*) { HelpContext = 30136; };
  // Dm is tested because it is null until FormCreate and again after FormDestroy.
  ChildCtrl->OnChangeCaption = [this](QObject*, QString& Caption) {
    if (Dm)
      Caption = GetConsSQLCaption(Dm);
  };
  Position = poMainFormCenter;
  resize(640, 560);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsConsSQL"));
  PageCtrl->addTab(page, QStringLiteral("Consulta SQL"));
  auto* lay = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  lay->addLayout(form);
  eCODSENTENCA = new TQXSDBEdit(page);
  eCODSENTENCA->setObjectName(QStringLiteral("eCODSENTENCA"));
  eCODSENTENCA->SetDataSource(dsChild);
  eCODSENTENCA->SetDataField(QStringLiteral("CODSENTENCA"));
  form->addRow(QStringLiteral("Código:"), eCODSENTENCA);
  eTITULO = new TQXSDBEdit(page);
  eTITULO->setObjectName(QStringLiteral("eTITULO"));
  eTITULO->SetDataSource(dsChild);
  eTITULO->SetDataField(QStringLiteral("TITULO"));
  form->addRow(QStringLiteral("Título:"), eTITULO);
  cCODCOLIGADA = new QCheckBox(QStringLiteral("Visível a todas Coligadas"), page);
  cCODCOLIGADA->setObjectName(QStringLiteral("cCODCOLIGADA"));
  form->addRow(QString(), cCODCOLIGADA);
  rDISPONIVEL = new TQXSDBRadioGroup(page);
  rDISPONIVEL->setObjectName(QStringLiteral("rDISPONIVEL"));
  rDISPONIVEL->setTitle(QStringLiteral("Validação"));
  rDISPONIVEL->SetItems({QStringLiteral("Lotes"), QStringLiteral("Cavaletes"), QStringLiteral("Nenhum")});
  // The stored values pair with the captions by position: Lotes stores 6, Cavaletes 7 and Nenhum
  // 0. Reordering one list without the other would change the meaning of saved records.
  rDISPONIVEL->Values = {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("0")};
  rDISPONIVEL->SetDataSource(dsChild);
  rDISPONIVEL->SetDataField(QStringLiteral("DISPONIVEL"));
  form->addRow(QString(), rDISPONIVEL);
  lay->addWidget(new QLabel(QStringLiteral("SQL:"), page));
  cSENTENCA = new TQXSDBMemo(page);
  cSENTENCA->setObjectName(QStringLiteral("cSENTENCA"));
  cSENTENCA->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  cSENTENCA->SetDataSource(dsChild);
  cSENTENCA->SetDataField(QStringLiteral("SENTENCA"));
  lay->addWidget(cSENTENCA, 1);
  auto* rodape = new QFormLayout;
  lay->addLayout(rodape);
  tDTULTALTERACAO = new TQXSDBText(page);
  tDTULTALTERACAO->SetDataSource(dsChild);
  tDTULTALTERACAO->SetDataField(QStringLiteral("DTULTALTERACAO"));
  rodape->addRow(QStringLiteral("Data da Última Alteração:"), tDTULTALTERACAO);
  tUSRULTALTERACAO = new TQXSDBText(page);
  tUSRULTALTERACAO->SetDataSource(dsChild);
  tUSRULTALTERACAO->SetDataField(QStringLiteral("USRULTALTERACAO"));
  rodape->addRow(QStringLiteral("Usuário responsável:"), tUSRULTALTERACAO);
  auto* botoes = new QHBoxLayout;
  lay->addLayout(botoes);
  btnExecutar = new QPushButton(QStringLiteral("E&xecutar"), page);
  btnExecutar->setObjectName(QStringLiteral("btnExecutar"));
  btnExecutar->setToolTip(QStringLiteral("Executar Sentença SQL"));
  btnEditor = new QPushButton(QStringLiteral("E&ditor"), page);
  btnEditor->setObjectName(QStringLiteral("btnEditor"));
  botoes->addWidget(btnExecutar);
  botoes->addWidget(btnEditor);
  botoes->addStretch();
  connect(btnExecutar, &QPushButton::clicked, this, Guarded([this] { btnExecutarClick(); }));
  connect(btnEditor, &QPushButton::clicked, this, Guarded([this] { btnEditorClick(); }));
  connect(cCODCOLIGADA, &QCheckBox::toggled, this, Guarded([this](bool C) { cCODCOLIGADAClick(C); }));
}

TfdConsSQL::~TfdConsSQL()
{
  // freed without going through FormDestroy (a modal edit deleted by its caller)
  if (Dm)
    ReleaseDataModule(Dm);
}

void TfdConsSQL::FormCreate()
{
  TfQXSEdit::FormCreate();
  AcquireDataModule(Dm);
  ConsSQLBanco(Dm);
  // The controls were bound to dsChild in the constructor; from here on they have a data set to
  // show.
  dsChild->SetDataSet(Dm->qConsSQL);
  SetMainDataSource(dsChild);
  ChildCtrl->OnCopyRecords = [this](QObject*, int De, int Para, bool Todos, bool Sobrescreve) {
    Dm->CopyConsSQL(De, Para, Todos, Sobrescreve);
  };
}

void TfdConsSQL::FormShow()
{
  TfQXSEdit::FormShow();
  // A query that is already open is left alone, so it is not opened a second time.
  if (!Dm->qConsSQL->Active())
    Dm->qConsSQL->Open();
  const bool alterar = ConsSQLDireito(3);
  // Running needs the right asked for above or an administrator. The editor button copies this
  // state, so both are enabled or disabled together.
  btnExecutar->setEnabled(alterar || ConsSQLAdministrador());
  btnEditor->setEnabled(btnExecutar->isEnabled());
  // Sets the company check box for the record at hand. It must come after the query is open,
  // because DoDataChange leaves early on a closed one.
  DoDataChange(nullptr);
}

void TfdConsSQL::FormDestroy()
{
  ReleaseDataModule(Dm);
  // The null pointer tells the destructor that the data module was already released, so it is not
  // released twice.
  Dm = nullptr;
  TfQXSEdit::FormDestroy();
}

void TfdConsSQL::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (!Dm || !Dm->qConsSQL->Active() || FSetting)
    return;
  // setChecked emits toggled when the state changes, which calls cCODCOLIGADAClick. Without the
  // flag, merely moving to another record would put it in edit mode.
  FSetting = true;
  // Company 0 means shared by all companies, so the box is checked for 0 and clear for any other
  // number.
  cCODCOLIGADA->setChecked(Dm->qConsSQL->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() == 0);
  FSetting = false;
}

void TfdConsSQL::cCODCOLIGADAClick(bool Checked)
{
  if (FSetting || !Dm)
    return;
  TDataSet* q = Dm->qConsSQL;
  if (q->State() != dsEdit && q->State() != dsInsert)
    q->Edit();
  // Clearing the box gives the sentence to the current company.
  q->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(Checked ? 0 : ColigadaAtual.CodColigada);
}

void TfdConsSQL::btnExecutarClick()
{
  TDataSet* q = Dm->qConsSQL;
  // Pending changes are saved first, through the same button the user would press, so the sentence
  // that runs is the stored one.
  if (q->State() == dsEdit || q->State() == dsInsert)
    btnSalvar->click();
  // Still editing after the save means that it did not go through, so nothing is run.
  if (q->State() == dsEdit || q->State() == dsInsert)
    return;
  ExecuteConsSQL(q->FieldByName(QStringLiteral("SENTENCA"))->AsString(), nullptr, q, true, GetConsSQLCaption(Dm));
}

void TfdConsSQL::btnEditorClick()
{
  TDataSet* q = Dm->qConsSQL;
  const QString texto = EditConsSQLText(q->FieldByName(QStringLiteral("SENTENCA"))->AsString());
  // An empty text means the editor was not closed with OK; the record is then neither changed nor
  // put in edit mode.
  if (texto.isEmpty())
    return;
  if (q->State() != dsEdit && q->State() != dsInsert)
    q->Edit();
  q->FieldByName(QStringLiteral("SENTENCA"))->SetAsString(texto);
}
