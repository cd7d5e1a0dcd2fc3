/*
 * Shows the message list in a grid, explains a classification code in the cell's hint, and
 * registers the form for the menu. FormCreate ties the grid to the TMen table of the company's
 * data module, and then activates the shared classification list that the hints look names up in.
 * FAtivo remembers that activation, so that FormDestroy undoes it once and only if it took place.
 */
#include "MDvMen.h"
#include "MDParametros.h"
#include "MDdMen.h"
#include "MDdmMedulon.h"
#include "MDdmMedulonLk.h"
#include "Main.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QToolTip>

TfvMens* fvMens = nullptr;

TDataSet* ListaClasseMen()
{
  TdmMedulonLk* lk = dmMedulonLk();
  return lk ? lk->Lista(QStringLiteral("LookClasseMen")) : nullptr;
}

TfvMens::TfvMens(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvMens"));
  SetCaption(QStringLiteral("Mensagens"));
  Tag = 830;
  HelpContext = 5246;
  ChildCtrl->FormID = QStringLiteral("310121");
  Grid->AddColumn(QStringLiteral("CODMEN"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Nome"))->SetWidth(280);
  Grid->AddColumn(QStringLiteral("CODCLASSEMEN"), QStringLiteral("Classificação"));
  Grid->OnMouseOverCell = [this](QObject*, TField* Campo) { GridMouseOverCell(Campo); };
  resize(560, 380);
}

TfvMens::~TfvMens()
{
  if (fvMens == this)
    fvMens = nullptr;
}

void TfvMens::FormCreate()
{
  TdmMedulon* m = dmMedulon();
  if (!m)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  if (!m->TMen->Active())
    m->TMen->Open();
  dsChild->SetDataSet(m->TMen);
  SetMainDataSource(dsChild);
  // before the base creation, which takes the caption the row count follows
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais())
    SetCaption(p->NomeTabMensagem());
  TfQXSView::FormCreate();
  if (TDataSet* l = ListaClasseMen()) {
    // Activated after the base creation: if that raises, FAtivo is still false and FormDestroy
    // does not release a use that was never taken.
    ActivateDataSets({l});
    FAtivo = true;
  }
}

void TfvMens::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (FAtivo)
    if (TDataSet* l = ListaClasseMen())
      DeactivateDataSets({l});
  FAtivo = false;
}

void TfvMens::GridMouseOverCell(TField* Campo)
{
  Grid->setToolTip(QString());
  if (Campo) {
    QString dica = Campo->AsString();
    if (Campo->FieldName.toUpper() == QLatin1String("CODCLASSEMEN")) {
      QString nome;
      if (TDataSet* l = ListaClasseMen(); l && l->Active() && !dica.isEmpty())
        nome = l->Lookup(QStringLiteral("CODIGO"), dica, QStringLiteral("DESCRICAO")).toString();
      dica += QStringLiteral(" - ") + nome;
    }
    Grid->setToolTip(dica);
  }
  // The tip on screen still belongs to the cell the mouse has left; once hidden, the next one
  // shows the text just set.
  QToolTip::hideText();
}

void RegistraMen()
{
  // The lambda reads fvMens and fdMens when it runs, not now, so registering does not need either
  // form to exist.
  RegisterFormPair(QStringLiteral("TfvMens"), [] { FormRegistry->RegisterPair(fvMens, fdMens); });
  RegisterMenuTarget(QStringLiteral("TfvMens"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvMens), FormClassOf<TfvMens>(), false); });
}
