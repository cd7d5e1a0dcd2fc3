/*
 * Lists the customer and supplier groups by code and description. The module is acquired and its
 * groups opened in FormCreate, before the base class starts on the bound query, and given back in
 * FormDestroy after the base has finished. RegistraGrupoCF makes the list reachable from the menu
 * and pairs it with its edit form.
 */
#include "MDvGrupoCF.h"
#include "MDdGrupoCF.h"
#include "MDmGrupoCF.h"
#include "Main.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"

TfvGrupoCF* fvGrupoCF = nullptr;

TfvGrupoCF::TfvGrupoCF(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvGrupoCF"));
  SetCaption(QStringLiteral("Grupos de Clientes/Fornecedores"));
  Tag = 936;
  HelpContext = 5281;
  ChildCtrl->FormID = QStringLiteral("311821");
  Grid->AddColumn(QStringLiteral("GRUPOCF"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))->SetWidth(300);
  resize(520, 380);
}

TfvGrupoCF::~TfvGrupoCF()
{
  if (fvGrupoCF == this)
    fvGrupoCF = nullptr;
}

void TfvGrupoCF::FormCreate()
{
  Modulo = AcquireDataModule(dmGrupoCF);
  Modulo->AbreGrupos();
  dsChild->SetDataSet(Modulo->qGRUPOCF);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvGrupoCF::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    // Cleared so that a repeated FormDestroy finds nothing to release.
    Modulo = nullptr;
  }
}

void RegistraGrupoCF()
{
  // The pairing sits in a lambda, so it is made when the registry runs it and not during this
  // call.
  RegisterFormPair(QStringLiteral("TfvGrupoCF"), [] { FormRegistry->RegisterPair(fvGrupoCF, fdGrupoCF); });
  RegisterMenuTarget(QStringLiteral("TfvGrupoCF"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvGrupoCF), FormClassOf<TfvGrupoCF>(), false); });
}
