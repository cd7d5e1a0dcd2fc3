/*
 * Lists the numbered grids by code and description, under the name the company's parameters give
 * them. FormCreate acquires and opens the data module, FormShow replaces the caption, and
 * FormDestroy gives the module back. RegistraGrd adds the form pair and the menu target.
 */
#include "MDvGrd.h"
#include "MDParametros.h"
#include "MDdGrd.h"
#include "MDdmGrd.h"
#include "Main.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "db/TParams.h"

TfvGrd* fvGrd = nullptr;

TfvGrd::TfvGrd(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvGrd"));
  SetCaption(QStringLiteral("Grades Numeradas"));
  Tag = 809001010;
  HelpContext = 5252;
  ChildCtrl->FormID = QStringLiteral("310141");
  Grid->AddColumn(QStringLiteral("CODGRD"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))->SetWidth(300);
  resize(520, 380);
}

TfvGrd::~TfvGrd()
{
  if (fvGrd == this)
    fvGrd = nullptr;
}

void TfvGrd::FormCreate()
{
  Modulo = AcquireDataModule(fdmGrd);
  Modulo->AbreGrades();
  dsChild->SetDataSet(Modulo->qGrd);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvGrd::FormShow()
{
  TfQXSView::FormShow();
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // With no parameters, or a name of blanks only, the constructor's caption stays. A name such as
  // " Tamanhos " is shown as "Tamanhos".
  if (p && !p->NomeGradeNumerada().trimmed().isEmpty())
    SetCaption(p->NomeGradeNumerada().trimmed());
}

void TfvGrd::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The base has finished with the view by now; the null test covers a form whose FormCreate
  // failed before it got the module.
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void RegistraGrd()
{
  RegisterFormPair(QStringLiteral("TfvGrd"), [] { FormRegistry->RegisterPair(fvGrd, fdGrd); });
  RegisterMenuTarget(QStringLiteral("TfvGrd"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvGrd), FormClassOf<TfvGrd>(), false); });
}
