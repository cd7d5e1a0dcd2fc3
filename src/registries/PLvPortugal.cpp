/*
 * Builds the list and edit forms of parishes and postal codes and connects them to the menu. All
 * four use the global dmPortugal module, which each acquires in FormCreate before binding a
 * dataset and releases in FormDestroy after the inherited teardown. A list and its edit form bind
 * the same dataset, so both work on its current record.
 */
#include "PLvPortugal.h"
#include "CadastrosShell.h"
#include "Filial.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfvFreguesia* fvFreguesia = nullptr;
TfdFreguesia* fdFreguesia = nullptr;
TfvCodigoPostal* fvCodigoPostal = nullptr;
TfdCodigoPostal* fdCodigoPostal = nullptr;

// ---------------------------------------------------------------------------------------
// Parishes

TfvFreguesia::TfvFreguesia(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvFreguesia"));
  SetCaption(QStringLiteral("Freguesia"));
}

TfvFreguesia::~TfvFreguesia()
{
  // Only the instance the global points at clears it, so destroying another instance leaves the
  // pointer alone.
  if (fvFreguesia == this)
    fvFreguesia = nullptr;
}

void TfvFreguesia::FormCreate()
{
  // Comes before the first use of dmPortugal; FormDestroy makes the one matching release.
  AcquireDataModule(dmPortugal);
  dsChild->SetDataSet(dmPortugal->Freguesia);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvFreguesia::FormDestroy()
{
  TfQXSView::FormDestroy();
  ReleaseDataModule(dmPortugal);
}

TfdFreguesia::TfdFreguesia(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdFreguesia"));
  SetCaption(QStringLiteral("Freguesia"));
  QWidget* id = qxcad::Pagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), 0);
  auto* l = new QFormLayout(id);
  cCODIGO = qxcad::Edit(id, l, "cCODIGO", QStringLiteral("&Código:"), dsChild, "CODIGO");
  cDESCRICAO = qxcad::Edit(id, l, "cDESCRICAO", QStringLiteral("&Descrição:"), dsChild, "DESCRICAO");
  cMUNICIPIO = new TQXSDBLookupComboBox(id);
  cMUNICIPIO->setObjectName(QStringLiteral("cMUNICIPIO"));
  // The key has two parts, so choosing a municipality fills both fields of the parish. The order
  // has to match the field list given to SetDataField in FormCreate.
  cMUNICIPIO->SetKeyField(QStringLiteral("CODMUNICIPIO;CODETDMUNICIPIO"));
  cMUNICIPIO->SetListField(QStringLiteral("NOMEMUNICIPIO;CODMUNICIPIO"));
  cMUNICIPIO->DropDownWidth = 300;
  // The shortcut letter is the o, as C is already taken by the code field.
  l->addRow(QStringLiteral("C&oncelho:"), cMUNICIPIO);
  LookMunicipio = new TQXSQuery(this);
  LookMunicipio->setObjectName(QStringLiteral("LookMunicipio"));
  LookMunicipio->SetSQLText(
      QStringLiteral("SELECT CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO FROM GMUNICIPIO ORDER BY NOMEMUNICIPIO"));
  LookMunicipio->DatabaseName = DefaultDatabaseName;
  resize(640, 300);
}

TfdFreguesia::~TfdFreguesia()
{
  if (fdFreguesia == this)
    fdFreguesia = nullptr;
}

void TfdFreguesia::FormCreate()
{
  AcquireDataModule(dmPortugal);
  // Read again here, before the query is activated, so a default database changed since the
  // constructor ran is the one queried.
  LookMunicipio->DatabaseName = DefaultDatabaseName;
  ActivateDataSets({LookMunicipio});
  dsChild->SetDataSet(dmPortugal->Freguesia);
  SetMainDataSource(dsChild);
  cMUNICIPIO->SetListDataSet(LookMunicipio);
  cMUNICIPIO->SetDataSource(dsChild);
  cMUNICIPIO->SetDataField(QStringLiteral("CODMUNICIPIO;CODETDMUNICIPIO"));
  TfQXSEdit::FormCreate();
}

void TfdFreguesia::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // The query belongs to this form and not to dmPortugal, so its activation is undone here
  // separately from the release of the module.
  DeactivateDataSets({LookMunicipio});
  ReleaseDataModule(dmPortugal);
}

// ---------------------------------------------------------------------------------------
// Postal codes

TfvCodigoPostal::TfvCodigoPostal(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvCodigoPostal"));
  SetCaption(QStringLiteral("Código Postal"));
}

TfvCodigoPostal::~TfvCodigoPostal()
{
  if (fvCodigoPostal == this)
    fvCodigoPostal = nullptr;
}

void TfvCodigoPostal::FormCreate()
{
  AcquireDataModule(dmPortugal);
  dsChild->SetDataSet(dmPortugal->CodigoPostal);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvCodigoPostal::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The inherited teardown has already run at this point, while dsChild could still reach the
  // module's dataset.
  ReleaseDataModule(dmPortugal);
}

TfdCodigoPostal::TfdCodigoPostal(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCodigoPostal"));
  SetCaption(QStringLiteral("Código Postal"));
  QWidget* id = qxcad::Pagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), 0);
  auto* l = new QFormLayout(id);
  cCODIGO = qxcad::Edit(id, l, "cCODIGO", QStringLiteral("&Código:"), dsChild, "CODIGO");
  cDESCRICAO = qxcad::Edit(id, l, "cDESCRICAO", QStringLiteral("&Descrição:"), dsChild, "DESCRICAO");
  resize(640, 280);
}

TfdCodigoPostal::~TfdCodigoPostal()
{
  if (fdCodigoPostal == this)
    fdCodigoPostal = nullptr;
}

void TfdCodigoPostal::FormCreate()
{
  AcquireDataModule(dmPortugal);
  dsChild->SetDataSet(dmPortugal->CodigoPostal);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdCodigoPostal::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  ReleaseDataModule(dmPortugal);
}

void RegistraLocalizacaoPT()
{
  // Joins each list to its edit form by the global pointers, which the form destructors reset to
  // null.
  FormRegistry->RegisterPair(fvFreguesia, fdFreguesia);
  FormRegistry->RegisterPair(fvCodigoPostal, fdCodigoPostal);
  // The lambda runs when the command is chosen, so registering opens no form.
  RegisterMenuTarget(QStringLiteral("TfvFreguesia"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvFreguesia), FormClassOf<TfvFreguesia>(), false);
  });
  RegisterMenuTarget(QStringLiteral("TfvCodigoPostal"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvCodigoPostal), FormClassOf<TfvCodigoPostal>(), false);
  });
}
