/*
 * Edits a delivery type on one tab and its ranges in a grid on another, both on tables of the data
 * module dmTipoEntrega. FormCreate acquires that module before binding the two data sources, and
 * FormDestroy unbinds them before releasing it. Commit posts an open range row first and then lets
 * the base form save the type.
 */
#include "MDdTipoEntrega.h"
#include "MDCamposAux.h"
#include "MDdmTipoEntrega.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdTipoEntrega* fdTipoEntrega = nullptr;

TfdTipoEntrega::TfdTipoEntrega(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTipoEntrega"));
  SetCaption(QStringLiteral("Tipo de Entrega"));
  Tag = 891;
  HelpContext = 5264;
  ChildCtrl->FormID = QStringLiteral("310182");
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsTipoEntrega", QStringLiteral("Tipo de Entrega"), &tsTipoEntrega);
  cCODENTREGA =
      AdicionaEditDB(tsTipoEntrega, f, "cCODENTREGA", QStringLiteral("Cód. Tipo Entrega:"), dsChild, "CODENTREGA");
  cDSCENTREGA = AdicionaEditDB(tsTipoEntrega, f, "cDSCENTREGA", QStringLiteral("Descrição:"), dsChild, "DSCENTREGA");
  cVALOR = AdicionaEditDB(tsTipoEntrega, f, "cVALOR", QStringLiteral("Valor:"), dsChild, "VALOR");
  cPERSONALIZADO =
      AdicionaCheckDB(tsTipoEntrega, f, "cPERSONALIZADO", QStringLiteral("Personalizado"), dsChild, "PERSONALIZADO");
  tsFaixaEntrega = new QWidget;
  tsFaixaEntrega->setObjectName(QStringLiteral("tsFaixaEntrega"));
  PageCtrl->addTab(tsFaixaEntrega, QStringLiteral("Faixa de Entrega"));
  auto* v = new QVBoxLayout(tsFaixaEntrega);
  dsFaixaEntrega = new TDataSource(this);
  dsFaixaEntrega->setObjectName(QStringLiteral("dsFaixaEntrega"));
  grdFaixaEntrega = new TQXSDBGrid(tsFaixaEntrega);
  grdFaixaEntrega->setObjectName(QStringLiteral("grdFaixaEntrega"));
  grdFaixaEntrega->AddColumn(QStringLiteral("CODFAIXAENTREGA"), QStringLiteral("Código"));
  grdFaixaEntrega->AddColumn(QStringLiteral("DSCFAIXAENTREGA"), QStringLiteral("Descrição"))->SetWidth(300);
  grdFaixaEntrega->SetDataSource(dsFaixaEntrega);
  v->addWidget(grdFaixaEntrega);
  resize(560, 360);
}

TfdTipoEntrega::~TfdTipoEntrega()
{
  if (fdTipoEntrega == this)
    fdTipoEntrega = nullptr;
}

void TfdTipoEntrega::FormCreate()
{
  Modulo = AcquireDataModule(dmTipoEntrega);
  dsChild->SetDataSet(Modulo->TTipoEntrega);
  dsFaixaEntrega->SetDataSet(Modulo->TFaixaEntrega);
  SetMainDataSource(dsChild);
  // The base runs last, when the main data source is already in place.
  TfQXSEdit::FormCreate();
}

void TfdTipoEntrega::FormDestroy()
{
  // The base form is torn down while the tables are still bound; the null check below covers a
  // form that never acquired its module.
  TfQXSEdit::FormDestroy();
  if (Modulo) {
    dsFaixaEntrega->SetDataSet(nullptr);
    dsChild->SetDataSet(nullptr);
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfdTipoEntrega::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // Field is not looked at, so the title follows a move to another record as well as an edit to
  // one field; with a closed table it is not touched here.
  if (Modulo && Modulo->TTipoEntrega->Active())
    SetCaption(Modulo->TTipoEntrega->FieldByName(QStringLiteral("DSCENTREGA"))->AsString());
}

void TfdTipoEntrega::Commit()
{
  // Only a row in insert or edit state has something to post; in other states the type is saved
  // directly.
  if (Modulo && (Modulo->TFaixaEntrega->State() == dsInsert || Modulo->TFaixaEntrega->State() == dsEdit))
    Modulo->TFaixaEntrega->Post();
  TfQXSEdit::Commit();
}
