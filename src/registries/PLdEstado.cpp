/*
 * Edits one state record of dmQXSData->Etd, with lookups for the country and for the national
 * flag. The constructor builds and binds the controls, but the lookup lists stay unattached until
 * FormCreate has opened their datasets. FormDestroy gives back the datasets that FormCreate
 * activated, with FAberto linking the two.
 */
#include "PLdEstado.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSMidas.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdEstado* fdEstado = nullptr;

TfdEstado::TfdEstado(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdEstado"));
  SetCaption(QStringLiteral("Estado"));
  Tag = 100013;
  HelpContext = 30059;
  ChildCtrl->FormID = QStringLiteral("101071");
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("tsEstado"));
  PageCtrl->addTab(p, QStringLiteral("Estado"));
  auto* f = new QFormLayout(p);
  const auto edit = [&](const char* Nome, const QString& Rotulo, const char* Campo) {
    auto* e = new TQXSDBEdit(p);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    f->addRow(Rotulo, e);
    return e;
  };
  // Chave is the column matched with the bound field and Mostra the column displayed; the list
  // dataset itself is set in FormCreate.
  const auto lista = [&](const char* Nome, const QString& Rotulo, const char* Campo, const char* Chave,
                         const char* Mostra) {
    auto* c = new TQXSDBLookupComboBox(p);
    c->setObjectName(QString::fromLatin1(Nome));
    c->SetKeyField(QString::fromLatin1(Chave));
    c->SetListField(QString::fromLatin1(Mostra));
    c->SetDataSource(dsChild);
    c->SetDataField(QString::fromLatin1(Campo));
    f->addRow(Rotulo, c);
    return c;
  };
  cCODETD = edit("cCODETD", QStringLiteral("&Sigla"), "CODETD");
  cNOME = edit("cNOME", QStringLiteral("No&me"), "NOME");
  cIDPAIS = lista("cIDPAIS", QStringLiteral("País:"), "IDPAIS", "IDPAIS", "DESCRICAO");
  cNACIONAL = lista("cNACIONAL", QStringLiteral("Es&tado Nacional"), "NACIONAL", "Tipo", "Descricao");
  resize(460, 240);
}

TfdEstado::~TfdEstado()
{
  // also shown modally and deleted by its caller
  BeforeDestruction();
  // Another instance may be the registered one, so the global is cleared just when it points here.
  if (fdEstado == this)
    fdEstado = nullptr;
}

void TfdEstado::FormCreate()
{
  dsChild->SetDataSet(dmQXSData->Etd);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({dmQXSData->Etd, dmQXSData->LookPais});
  FAberto = true;
  cIDPAIS->SetListDataSet(dmQXSData->LookPais);
  // This lookup is opened on first need and left open: FormDestroy releases LookPais and Etd but
  // not this one.
  if (!dmQXSData->LookEstNac->Active())
    dmQXSData->LookEstNac->Open();
  cNACIONAL->SetListDataSet(dmQXSData->LookEstNac);
  DoStateChange();
}

void TfdEstado::FormDestroy()
{
  // Runs before the base class teardown and releases in the reverse order of activation. Clearing
  // FAberto first keeps a repeated call from releasing twice, and the module test covers a
  // shutdown in which dmQXSData has already gone.
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->LookPais, dmQXSData->Etd});
  }
  TfQXSEdit::FormDestroy();
}

void TfdEstado::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (cCODETD && dmQXSData)
    cCODETD->setEnabled(dmQXSData->Etd->State() == dsInsert);
}

void TfdEstado::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // An edit of a single field leaves the caption alone; a call without a field rebuilds it,
  // falling back to BaseCaption when the title is empty.
  if (!Field && dmQXSData) {
    const QString titulo = dmQXSData->TituloEstado();
    SetCaption(titulo.isEmpty() ? BaseCaption : titulo);
  }
}
