/*
 * Builds the edit form for one currency quotation and binds its controls, through dsChild, to the
 * qcotacao dataset of dmcotamoeda. That module has to exist before FormCreate runs, because the
 * dataset is attached there. From then on DoStateChange ties the two currency keys to the state of
 * the dataset.
 */
#include "PLdCotacao.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "pldmcotacao.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdCotaMoeda* fdCotaMoeda = nullptr;

namespace {

// Both currency keys look up GMOEDA by SIMBOLO and list the symbol with its description; the field
// in Campo is the one difference in their binding.
TQXSLookupSearchKey* CotaMoedaChave(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QStringLiteral("GMOEDA"));
  k->SetKeyField(QStringLiteral("SIMBOLO"));
  k->SetListField(QStringLiteral("SIMBOLO;DESCRICAO"));
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  return k;
}

}  // namespace

TfdCotaMoeda::TfdCotaMoeda(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCotaMoeda"));
  SetCaption(QStringLiteral("Cotação"));
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("tsPrincipal"));
  PageCtrl->addTab(p, QStringLiteral("Principal"));
  auto* f = new QFormLayout(p);
  cDATA = new TQXSDBEditDate(p);
  cDATA->setObjectName(QStringLiteral("cDATA"));
  cDATA->SetDataSource(dsChild);
  cDATA->SetDataField(QStringLiteral("DATA"));
  f->addRow(QStringLiteral("Data:"), cDATA);
  cSIMBOLO = CotaMoedaChave(p, "cSIMBOLO", dsChild, "SIMBOLO");
  f->addRow(QStringLiteral("Símbolo:"), cSIMBOLO);
  cFATOR = new TQXSDBEdit(p);
  cFATOR->setObjectName(QStringLiteral("cFATOR"));
  cFATOR->SetDataSource(dsChild);
  cFATOR->SetDataField(QStringLiteral("FATOR"));
  f->addRow(QStringLiteral("Valor:"), cFATOR);
  cSIMBOLOREF = CotaMoedaChave(p, "cSIMBOLOREF", dsChild, "SIMBOLOREF");
  f->addRow(QStringLiteral("Símbolo Referência:"), cSIMBOLOREF);
  resize(460, 240);
}

TfdCotaMoeda::~TfdCotaMoeda()
{
  if (fdCotaMoeda == this)
    fdCotaMoeda = nullptr;
}

void TfdCotaMoeda::FormCreate()
{
  // Tested before qcotacao is read through the pointer, so a missing module ends in a message
  // instead of a null dereference.
  if (!dmcotamoeda)
    throw Exception(QStringLiteral("Módulo de cotações não criado."));
  dsChild->SetDataSet(dmcotamoeda->qcotacao);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  // Sets the currency keys for the state the dataset is already in when the form opens.
  DoStateChange();
}

void TfdCotaMoeda::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (!cSIMBOLO || !dmcotamoeda)
    return;
  const bool inserindo = dmcotamoeda->qcotacao->State() == dsInsert;
  cSIMBOLO->setEnabled(inserindo);
  cSIMBOLOREF->setEnabled(inserindo);
}
