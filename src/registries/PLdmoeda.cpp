#include "PLdmoeda.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdMoeda* fdMoeda = nullptr;

TfdMoeda::TfdMoeda(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdMoeda"));
  SetCaption(QStringLiteral("Moeda"));
  Tag = 100011;
  HelpContext = 30050;
  ChildCtrl->FormID = QStringLiteral("101051");
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(id);
  const auto edit = [&](const char* Nome, const QString& Rotulo, const char* Campo) {
    auto* e = new TQXSDBEdit(id);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    f->addRow(Rotulo, e);
    return e;
  };
  cSIMBOLO = edit("cSIMBOLO", QStringLiteral("Símbolo:"), "SIMBOLO");
  cDESCRICAO = edit("cDESCRICAO", QStringLiteral("Descrição:"), "DESCRICAO");
  cNUMCASASDECIMAIS = edit("cNUMCASASDECIMAIS", QStringLiteral("Nº de Casas Decimais:"), "NUMCASASDECIMAIS");
  cDEFASAGEM = edit("cDEFASAGEM", QStringLiteral("Defasagem (em meses):"), "DEFASAGEM");
  cINTEIROSINGULAR = edit("cINTEIROSINGULAR", QStringLiteral("Inteiro Singular:"), "INTEIROSINGULAR");
  cFRACSINGULAR = edit("cFRACSINGULAR", QStringLiteral("Fracionário Singular:"), "FRACSINGULAR");
  cINTEIROPLURAL = edit("cINTEIROPLURAL", QStringLiteral("Inteiro Plural:"), "INTEIROPLURAL");
  cFRACPLURAL = edit("cFRACPLURAL", QStringLiteral("Fracionário Plural:"), "FRACPLURAL");
  resize(520, 340);
}

TfdMoeda::~TfdMoeda()
{
  if (fdMoeda == this)
    fdMoeda = nullptr;
}

void TfdMoeda::FormCreate()
{
  dsChild->SetDataSet(dmQXSData->Moeda);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({dmQXSData->Moeda});
  FAberto = true;
  if (IsSQLServerDatabase())
    cSIMBOLO->setEnabled(false);
  if (!QXSApplication()->IsSupervisor())
    cNUMCASASDECIMAIS->setEnabled(false);
  DoStateChange();
}

void TfdMoeda::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->Moeda});
  }
}

void TfdMoeda::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (!cSIMBOLO || !dmQXSData)
    return;
  const bool inserindo = dmQXSData->Moeda->State() == dsInsert;
  cNUMCASASDECIMAIS->setEnabled(inserindo || QXSApplication()->IsSupervisor());
  if (IsSQLServerDatabase())
    cSIMBOLO->setEnabled(inserindo);
}

void TfdMoeda::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (!Field && dmQXSData) {
    const QString titulo = dmQXSData->TituloMoeda();
    SetCaption(titulo.isEmpty() ? BaseCaption : titulo);
  }
}
