/*
 * Edits one municipality: code, name and a state picked from a list. The data sets belong to the
 * module in Modulo, which has to be set before FormCreate runs, since that step binds and opens
 * them. FormClose and FormDestroy both release them through FechaEstados, and a flag keeps the
 * release to one time.
 */
#include "TBdMunicipio.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "TBmMunicipio.h"
#include "core/Exception.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdMunicipio::TfdMunicipio(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdMunicipio"));
  SetCaption(QStringLiteral("Municípios"));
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
  cCODMUNICIPIO = edit("cCODMUNICIPIO", QStringLiteral("Código:"), "CODMUNICIPIO");
  cNOMEMUNICIPIO = edit("cNOMEMUNICIPIO", QStringLiteral("Nome:"), "NOMEMUNICIPIO");
  cCODETDMUNICIPIO = new TQXSDBLookupComboBox(id);
  cCODETDMUNICIPIO->setObjectName(QStringLiteral("cCODETDMUNICIPIO"));
  cCODETDMUNICIPIO->SetKeyField(QStringLiteral("CODETD"));
  // The list shows two columns, code and name, while CODETD is the key written to CODETDMUNICIPIO.
  cCODETDMUNICIPIO->SetListField(QStringLiteral("CODETD;NOME"));
  cCODETDMUNICIPIO->SetDataSource(dsChild);
  cCODETDMUNICIPIO->SetDataField(QStringLiteral("CODETDMUNICIPIO"));
  f->addRow(QStringLiteral("Estado:"), cCODETDMUNICIPIO);
  resize(480, 240);
}

TfdMunicipio::~TfdMunicipio() = default;

void TfdMunicipio::FormCreate()
{
  if (!Modulo)
    throw Exception(QStringLiteral("Módulo de municípios não criado."));
  // The binding is done before the base FormCreate, so the base already finds its main source.
  dsChild->SetDataSet(Modulo->qMunicipio);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({Modulo->LookEstado, Modulo->qMunicipio});
  // Set after the activation: if that throws, the flag stays false and nothing is released later.
  FEstadosAbertos = true;
  cCODETDMUNICIPIO->SetListDataSet(Modulo->LookEstado);
}

void TfdMunicipio::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  FechaEstados();
}

void TfdMunicipio::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  FechaEstados();
}

void TfdMunicipio::FechaEstados()
{
  // Lowering the flag before the release makes a second call, from FormDestroy after FormClose, do
  // nothing.
  if (FEstadosAbertos && Modulo) {
    FEstadosAbertos = false;
    DeactivateDataSets({Modulo->LookEstado, Modulo->qMunicipio});
  }
}
