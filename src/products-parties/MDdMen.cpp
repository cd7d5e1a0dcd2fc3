/*
 * Edits one document message, with its classification picked from a lookup list and its long text
 * in a memo. The constructor lays out the controls; FormCreate binds them to the TMen table of
 * dmMedulon and activates the class list. That activation is paired with one deactivation, done by
 * FormClose or, failing that, by FormDestroy, with FAtivo recording which is still owed. The copy
 * handler passes the work to the same data module.
 */
#include "MDdMen.h"
#include "MDParametros.h"
#include "MDdmMedulon.h"
#include "MDvMen.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdMens* fdMens = nullptr;

TfdMens::TfdMens(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdMens"));
  SetCaption(QStringLiteral("Mensagens"));
  Tag = 830;
  HelpContext = 5246;
  ChildCtrl->FormID = QStringLiteral("310122");
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(p, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(p);
  cCODMEN = AdicionaEditDB(p, f, "cCODMEN", QStringLiteral("Código:"), dsChild, "CODMEN");
  dsClassificacao = new TQXSDataSource(this);
  dsClassificacao->setObjectName(QStringLiteral("dsClassificacao"));
  // Stores the CODIGO of the chosen class in CODCLASSEMEN while showing its DESCRICAO; the list
  // itself is attached in FormCreate.
  cCODCLASSEMEN = new TQXSDBLookupComboBox(p);
  cCODCLASSEMEN->setObjectName(QStringLiteral("cCODCLASSEMEN"));
  cCODCLASSEMEN->SetKeyField(QStringLiteral("CODIGO"));
  cCODCLASSEMEN->SetListField(QStringLiteral("DESCRICAO"));
  cCODCLASSEMEN->SetDataSource(dsChild);
  cCODCLASSEMEN->SetDataField(QStringLiteral("CODCLASSEMEN"));
  f->addRow(QStringLiteral("Classificação:"), cCODCLASSEMEN);
  cDESCRICAO = AdicionaEditDB(p, f, "cDESCRICAO", QStringLiteral("Nome:"), dsChild, "DESCRICAO");
  cDESCRICAOMEMO = new TQXSDBMemo(p);
  cDESCRICAOMEMO->setObjectName(QStringLiteral("cDESCRICAOMEMO"));
  cDESCRICAOMEMO->SetDataSource(dsChild);
  cDESCRICAOMEMO->SetDataField(QStringLiteral("DESCRICAOMEMO"));
  cDESCRICAOMEMO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  f->addRow(QStringLiteral("Descrição:"), cDESCRICAOMEMO);
  ChildCtrl->OnCopyRecords = [this](QObject*, int De, int Para, bool Todos, bool Sobrescreve) {
    TdmMedulon* m = dmMedulon();
    if (!m)
      return;
    m->IniciaCopiaMen(De, Para, Sobrescreve);
    if (Todos) {
      m->CopiaTodasMen();
      return;
    }
    TDataSet* d = GetDataSet();
    if (d && d->Active() && !d->IsEmpty())
      m->CopiaMen(d->FieldByName(QStringLiteral("CODMEN"))->AsString());
    m->FinalizaCopiaMen();
  };
  resize(520, 360);
}

TfdMens::~TfdMens()
{
  if (fdMens == this)
    fdMens = nullptr;
}

void TfdMens::FormCreate()
{
  TdmMedulon* m = dmMedulon();
  // Without the module there is no table to bind, so creation stops here with an exception.
  if (!m)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  if (!m->TMen->Active())
    m->TMen->Open();
  dsChild->SetDataSet(m->TMen);
  SetMainDataSource(dsChild);
  if (TDataSet* l = ListaClasseMen()) {
    ActivateDataSets({l});
    // Set just when a list was found and activated, so a form without one has nothing to
    // deactivate later.
    FAtivo = true;
    dsClassificacao->SetDataSet(l);
    cCODCLASSEMEN->SetListDataSet(l);
  }
  TfQXSEdit::FormCreate();
  // The caption from the general parameters replaces the constructor's, after the base FormCreate
  // has run; without parameters "Mensagens" stays.
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais())
    SetCaption(p->NomeTabMensagem());
}

void TfdMens::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  if (FAtivo)
    if (TDataSet* l = ListaClasseMen())
      DeactivateDataSets({l});
  // Cleared so that FormDestroy does not deactivate the same list a second time.
  FAtivo = false;
}

void TfdMens::FormDestroy()
{
  // The lookup lets go of the class list before that list may be deactivated below.
  cCODCLASSEMEN->SetListDataSet(nullptr);
  dsClassificacao->SetDataSet(nullptr);
  TfQXSEdit::FormDestroy();
  if (FAtivo)
    if (TDataSet* l = ListaClasseMen())
      DeactivateDataSets({l});
  FAtivo = false;
}
