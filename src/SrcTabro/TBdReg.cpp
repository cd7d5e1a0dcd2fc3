/*
 * Builds the window that edits one region and the grid of its states. Its controls are bound to
 * two queries of the shared module dmRegiao: dsChild carries the region and dsEtdReg the states. A
 * state row that goes into edit or insert fires EstadosMudaram, which marks the region as changed;
 * Commit then posts the open state row first and the region after it. FormShow activates the
 * states query and LiberaEstados gives it back when the window closes or is destroyed.
 */
#include "TBdReg.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "TBmRegiao.h"
#include "ui/Actions.h"
#include "db/TField.h"
#include <QtCore/QCoreApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdReg* fdReg = nullptr;

TfdReg::TfdReg(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdReg"));
  SetCaption(QStringLiteral("Região"));
  ChildCtrl->FormID = QStringLiteral("3200302");
  tsRegiao = new QWidget;
  tsRegiao->setObjectName(QStringLiteral("tsRegiao"));
  PageCtrl->addTab(tsRegiao, QStringLiteral("&Identificação"));
  auto* v = new QVBoxLayout(tsRegiao);
  auto* f = new QFormLayout;
  v->addLayout(f);
  cCODREGIAO = AdicionaEditDB(tsRegiao, f, "cCODREGIAO", QStringLiteral("Si&gla:"), dsChild, "CODREGIAO");
  cDESCRICAO = AdicionaEditDB(tsRegiao, f, "cDESCRICAO", QStringLiteral("Desc&rição:"), dsChild, "DESCRICAO");
  cALIQUOTAS = AdicionaEditDB(tsRegiao, f, "cALIQUOTAS", QStringLiteral("Alí&quota Saída:"), dsChild, "ALIQUOTAS");
  cALIQUOTAE = AdicionaEditDB(tsRegiao, f, "cALIQUOTAE", QStringLiteral("A&líquota Entrada:"), dsChild, "ALIQUOTAE");

  dsEtdReg = new TQXSDataSource(this);
  dsEtdReg->setObjectName(QStringLiteral("dsEtdReg"));
  gridEstados = new TQXSDBGrid(tsRegiao);
  gridEstados->setObjectName(QStringLiteral("gridEstados"));
  gridEstados->SetDataSource(dsEtdReg);
  gridEstados->AddColumn(QStringLiteral("CODETD"), QStringLiteral("Sigla "));
  gridEstados->AddColumn(QStringLiteral("NOME"), QStringLiteral("Descrição"));
  v->addWidget(gridEstados, 1);
  auto* linha = new QHBoxLayout;
  v->addLayout(linha);
  auto* fe = new QFormLayout;
  linha->addLayout(fe);
  cCODETD = AdicionaEditDB(tsRegiao, fe, "cCODETD", QStringLiteral("&Estado:"), dsEtdReg, "CODETD");
  btnIncluirEstados = new QPushButton(QStringLiteral("Incluir Estados"), tsRegiao);
  btnIncluirEstados->setObjectName(QStringLiteral("btnIncluirEstados"));
  btnExcluirEstados = new QPushButton(QStringLiteral("Excluir Estados"), tsRegiao);
  btnExcluirEstados->setObjectName(QStringLiteral("btnExcluirEstados"));
  linha->addStretch();
  linha->addWidget(btnIncluirEstados);
  linha->addWidget(btnExcluirEstados);
  connect(btnIncluirEstados, &QPushButton::clicked, this, Guarded([this] { btnIncluirEstadosClick(); }));
  connect(btnExcluirEstados, &QPushButton::clicked, this, Guarded([this] { btnExcluirEstadosClick(); }));
  // Undo takes back the pending states too
  connect(btnDesfazer, &QPushButton::pressed, this, Guarded([this] { PreparaGravacao(false); }));
  dsEtdReg->OnStateChange = [this](TDataSource*) { RunGuarded([this] { EstadosMudaram(); }); };
  // the list is read again after a Delete, also a refused one
  SetControlOnClick(btnExcluir, [this, excluir = ControlOnClick(btnExcluir)] {
    // The handler the button had before is captured as excluir and handed to the module; without a
    // module it runs directly.
    if (dmRegiao)
      dmRegiao->ExcluiDaJanela(excluir);
    else if (excluir)
      excluir();
  });
  resize(480, 440);
}

TfdReg::~TfdReg()
{
  // Called here because virtual calls still reach the overrides of TfdReg; in the base destructor
  // they no longer would.
  BeforeDestruction();
  dsEtdReg->OnStateChange = nullptr;
  if (fdReg == this)
    fdReg = nullptr;
}

void TfdReg::FormCreate()
{
  // The pointer from new is dropped: the lines below rely on the module's constructor having set
  // dmRegiao.
  if (!dmRegiao)
    new TdmRegiao(QCoreApplication::instance());
  dsChild->SetDataSet(dmRegiao->QRegiao);
  SetMainDataSource(dsChild);
  dsEtdReg->SetDataSet(dmRegiao->QEtdReg);
  TfQXSEdit::FormCreate();
  // the data module writes the region and its states after each post
  ControlUpdates = false;
}

void TfdReg::FormShow()
{
  TfQXSEdit::FormShow();
  if (!FEstadosAtivos) {
    if (!dmRegiao->QEtdReg->Active())
      dmRegiao->AbreEstadosRegiao();
    ActivateDataSets({dmRegiao->QEtdReg});
    FEstadosAtivos = true;
  }
  cCODREGIAO->setFocus();
}

void TfdReg::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  LiberaEstados();
}

void TfdReg::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  LiberaEstados();
}

void TfdReg::LiberaEstados()
{
  // FormClose and FormDestroy both end here. The first call clears the flag and deactivates the
  // query, the second returns at once, so one activation in FormShow is matched by one
  // deactivation.
  if (!FEstadosAtivos || !dmRegiao)
    return;
  FEstadosAtivos = false;
  DeactivateDataSets({dmRegiao->QEtdReg});
}

void TfdReg::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  TDataSet* d = GetDataSet();
  // A null Field means that the record as a whole changed, not one column. A new or absent region
  // keeps the caption it had.
  if (!Field && d && d->Active() && !d->IsEmpty() && d->State() != dsInsert)
    SetCaption(dmRegiao->TituloRegiao());
}

void TfdReg::EstadosMudaram()
{
  TDataSet* etd = dsEtdReg->DataSet();
  if (etd && (etd->State() == dsEdit || etd->State() == dsInsert))
    dmRegiao->MarcaRegiaoAlterada();
}

void TfdReg::btnIncluirEstadosClick()
{
  TDataSet* etd = dmRegiao->QEtdReg;
  if (!etd->Active())
    return;
  etd->Append();
  cCODETD->setFocus();
}

void TfdReg::btnExcluirEstadosClick()
{
  TDataSet* etd = dmRegiao->QEtdReg;
  if (!etd->Active() || etd->IsEmpty())
    return;
  // Marked by hand, because a Delete leaves the grid in neither edit nor insert, the two states
  // EstadosMudaram reacts to.
  dmRegiao->MarcaRegiaoAlterada();
  etd->Delete();
  etd->First();
}

// Commit passes true, which posts the open state row. The undo button passes false on pressed,
// which Qt emits before clicked, so the row stays unposted. In both cases a region still in browse
// goes into edit when states are pending, before the base class saves or undoes it.
void TfdReg::PreparaGravacao(bool Posta)
{
  if (!dmRegiao)
    return;
  TDataSet* etd = dmRegiao->QEtdReg;
  if (Posta && etd->Active() && (etd->State() == dsEdit || etd->State() == dsInsert))
    etd->Post();
  TDataSet* reg = dmRegiao->QRegiao;
  if (dmRegiao->EstadosPendentes() && reg->Active() && reg->State() == dsBrowse)
    dmRegiao->MarcaRegiaoAlterada();
}

bool TfdReg::IsModified() { return TfQXSEdit::IsModified() || (dmRegiao && dmRegiao->EstadosPendentes()); }

void TfdReg::Commit()
{
  PreparaGravacao(true);
  TfQXSEdit::Commit();
}
