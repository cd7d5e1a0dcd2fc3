/*
 * Lists the natures of one branch and lets the user switch branch from a toolbar combo. The
 * current branch lives in dmNatureza, where the edit form reads it too. NaturezaFilialInicial
 * picks the first branch, FormShow fills the combo and opens the list, and cbFilialChange moves
 * the module to another branch and reloads.
 */
#include "MDvNatureza.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "TBExercicioNatureza.h"
#include "TBmNatureza.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Actions.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

TfvMDNatureza* fvMDNatureza = nullptr;

// A company without branches gets branch 0. The exercise is looked up by branch, so the two are
// always set together.
void NaturezaFilialInicial()
{
  TdmNatureza* m = dmNatureza;
  m->QFilial->Close();
  m->AtribuiParamColigadaAtual(m->QFilial);
  m->QFilial->Open();
  const int filial = m->QFilial->IsEmpty() ? 0 : m->QFilial->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  m->SetFilialCorrente(filial);
  m->SetExercicioCorrente(ExercicioNatureza()->GetIdExercicio(filial));
}

TfvMDNatureza::TfvMDNatureza(QWidget* Owner) : TfvNatureza(Owner)
{
  SetName(QStringLiteral("fvMDNatureza"));
  SetFormID(QStringLiteral("310071"));
  HelpContext = 5218;
  auto* rotulo = new QLabel(QStringLiteral("Filial"), ToolbarLocate);
  cbFilial = new QComboBox(ToolbarLocate);
  cbFilial->setObjectName(QStringLiteral("cbFilial"));
  cbFilial->setMinimumContentsLength(16);
  rotulo->setBuddy(cbFilial);
  ToolbarLocate->layout()->addWidget(rotulo);
  ToolbarLocate->layout()->addWidget(cbFilial);
  btnReport->setVisible(true);
  SetControlOnClick(btnExcluir, [this] { ExcluiNatureza(); });
}

TfvMDNatureza::~TfvMDNatureza()
{
  BeforeDestruction();
  if (fvMDNatureza == this)
    fvMDNatureza = nullptr;
}

void TfvMDNatureza::FormCreate()
{
  dmNatureza->ListaDescricaoCompleta = false;
  NaturezaFilialInicial();
  TfvNatureza::FormCreate();
}

void TfvMDNatureza::FormShow()
{
  TdmNatureza* m = dmNatureza;
  for (TDataSet* d : {static_cast<TDataSet*>(m->QRegiao), static_cast<TDataSet*>(m->QTrb)}) {
    d->Close();
    m->AtribuiParamColigadaAtual(d);
  }
  m->QRegiao->Open();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // Where the DTRIBUTO table does not exist, QTrb stays closed.
  if (ExisteTabela(db, QStringLiteral("DTRIBUTO")))
    m->QTrb->Open();
  if (!m->QGEtd->Active())
    m->QGEtd->Open();
  {
    // On a second showing the slot is already connected, so clearing and filling the combo would
    // otherwise fire it and change the current branch.
    const QSignalBlocker bloqueio(cbFilial);
    cbFilial->clear();
    for (m->QFilial->First(); !m->QFilial->Eof(); m->QFilial->Next()) {
      QString nome = m->QFilial->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString();
      if (nome.trimmed().isEmpty())
        nome = m->QFilial->FieldByName(QStringLiteral("NOME"))->AsString();
      cbFilial->addItem(nome, m->QFilial->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger());
    }
    // A current branch missing from the list leaves the combo without a selection.
    cbFilial->setCurrentIndex(cbFilial->findData(m->FilialCorrente()));
  }
  // FormShow can run again, and a unique connection keeps the slot from firing twice; Qt supports
  // this for member functions, not for lambdas.
  connect(cbFilial, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfvMDNatureza::cbFilialChange,
          Qt::UniqueConnection);
  m->QNatureza->Close();
  m->AtribuiParamsListaNaturezas(m->QNatureza, m->FilialCorrente());
  m->QNatureza->Open();
  // the grid takes its columns from the fields as the list shows them
  dsChild->SetDataSet(nullptr);
  dsChild->SetDataSet(m->QNatureza);
  TfvNatureza::FormShow();
  m->AbreClassificacaoProduto();
}

void TfvMDNatureza::cbFilialChange(int Index)
{
  // The combo reports -1 when nothing is selected.
  if (Index < 0)
    return;
  TdmNatureza* m = dmNatureza;
  // Closed before branch and exercise change, then reopened with the new branch's parameters.
  m->QNatureza->Close();
  const int filial = cbFilial->itemData(Index).toInt();
  m->SetFilialCorrente(filial);
  m->SetExercicioCorrente(ExercicioNatureza()->GetIdExercicio(filial));
  m->AtribuiParamsListaNaturezas(m->QNatureza, filial);
  m->QNatureza->Open();
}
