/*
 * Builds the dialog that edits one tax row and keeps two of its fields in step with the fiscal
 * kind of the chosen tribute. The constructor lays out the controls on dsChild, and SetDataSet
 * then supplies the row and the lookup lists. Showing the form, moving to another record, closing
 * the tribute list and leaving the tribute combo all lead to AjustaTipoTributo. That method reads
 * the fiscal kind from DTRIBUTO, filters the base tributes held by the shared data module and
 * enables or disables the dependent fields.
 */
#include "MDdTrbTMv.h"
#include "MDLookup.h"
#include "MDdmMedulonLk.h"
#include "MDdmTipoMov.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "db/TParams.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

TfdTrbTMv::TfdTrbTMv(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTrbTMv"));
  SetCaption(QStringLiteral("Tributo"));
  ChildCtrl->FormID = QStringLiteral("311322");
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  // Chave is the list column whose value goes into Campo, and Lista names the columns shown,
  // separated by semicolons. The list source is still missing at this point; SetDataSet links it.
  const auto combo = [&](const char* Nome, const char* Campo, const char* Chave, const char* Lista) {
    auto* c = new TQXSDBLookupComboBox(tsIdentificacao);
    c->setObjectName(QString::fromLatin1(Nome));
    c->SetDataSource(dsChild);
    c->SetDataField(QString::fromLatin1(Campo));
    c->SetKeyField(QString::fromLatin1(Chave));
    c->SetListField(QString::fromLatin1(Lista));
    return c;
  };
  const auto edit = [&](const char* Nome, const char* Campo) {
    auto* e = new TQXSDBEdit(tsIdentificacao);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    return e;
  };
  cCODTRB = combo("cCODTRB", "CODTRB", "CODTRB", "CODTRB;DESCRICAO");
  f->addRow(QStringLiteral("Tributo:"), cCODTRB);
  cALIQUOTATRIBUTO = edit("cALIQUOTATRIBUTO", "ALIQUOTATRIBUTO");
  f->addRow(QStringLiteral("Alíquota (%):"), cALIQUOTATRIBUTO);
  cCODFRMBCTRIBUTO = combo("cCODFRMBCTRIBUTO", "CODFRMBCTRIBUTO", "CODIGO", "CODIGO;TITULO");
  f->addRow(QStringLiteral("Fórmula de Base de Cálculo do Tributo:"), cCODFRMBCTRIBUTO);
  cACHARALIQUOTA = combo("cACHARALIQUOTA", "ACHARALIQUOTA", "CODIGO", "DESCRICAO");
  f->addRow(QStringLiteral("Procura Aliquota em:"), cACHARALIQUOTA);
  cCODRETENCAO = edit("cCODRETENCAO", "CODRETENCAO");
  f->addRow(QStringLiteral("Cód. Receita"), cCODRETENCAO);
  cTIPORECOLHIMENTO = combo("cTIPORECOLHIMENTO", "TIPORECOLHIMENTO", "CODIGO", "DESCRICAO");
  lTIPORECOLHIMENTO = new QLabel(QStringLiteral("Tipo de Recolhimento:"), tsIdentificacao);
  lTIPORECOLHIMENTO->setObjectName(QStringLiteral("lTIPORECOLHIMENTO"));
  f->addRow(lTIPORECOLHIMENTO, cTIPORECOLHIMENTO);
  cCODTRBBASE = combo("cCODTRBBASE", "CODTRBBASE", "CODTRB", "DESCRICAO");
  lCODTRBBASE = new QLabel(QStringLiteral("Tributo Base:"), tsIdentificacao);
  lCODTRBBASE->setObjectName(QStringLiteral("lCODTRBBASE"));
  f->addRow(lCODTRBBASE, cCODTRBBASE);
  // the tribute chosen: on closing its list and on leaving it
  cCODTRB->OnCloseUp = [this](QObject*) { AjustaTipoTributo(); };
  cCODTRB->installEventFilter(this);
  // the tributes of the company, for the tribute combo
  FTributos = new TQXSQuery(this);
  FTributos->setObjectName(QStringLiteral("qTributos"));
  FTributos->DatabaseName = DefaultDatabaseName;
  FTributos->SetSQLText(QStringLiteral("SELECT * FROM DTRIBUTO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODTRB"));
  resize(520, 330);
}

// Called here because the object is still a TfdTrbTMv at this point; from a base destructor,
// virtual calls would no longer reach the overrides of this class.
TfdTrbTMv::~TfdTrbTMv() { BeforeDestruction(); }

void TfdTrbTMv::SetDataSet(TDataSet* Tributos)
{
  dsChild->SetDataSet(Tributos);
  SetMainDataSource(dsChild);
  TdmTipoMov* dm = dmTipoMov();
  // Opens the list if needed and hangs it on the combo through a source owned by the dialog. A
  // null list leaves the combo unlinked, so a list name that is not found does no harm here.
  const auto liga = [this](TQXSDBLookupComboBox* C, TDataSet* Lista) {
    if (!Lista)
      return;
    if (!Lista->Active())
      Lista->Open();
    auto* fonte = new TQXSDataSource(this);
    fonte->SetDataSet(Lista);
    FListas << fonte;
    C->SetListSource(fonte);
  };
  if (!FTributos->Active()) {
    FTributos->Params()->FindParam(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
    FTributos->Open();
  }
  // The query selects every column, so the description is looked for at run time; without it the
  // combo shows the code alone.
  if (!FTributos->FindField(QStringLiteral("DESCRICAO")))
    cCODTRB->SetListField(QStringLiteral("CODTRB"));
  liga(cCODTRB, FTributos);
  if (dm) {
    // The company has to be bound before liga runs, because liga opens a closed query straight
    // away.
    dm->qFormulas->Params()->FindParam(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
    dm->qTributoBase->Params()->FindParam(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
    liga(cCODFRMBCTRIBUTO, dm->qFormulas);
    liga(cTIPORECOLHIMENTO, dm->Lista(QStringLiteral("lookTipoRecolhimento")));
    liga(cCODTRBBASE, dm->qTributoBase);
  }
  if (TdmMedulonLk* lk = dmMedulonLk()) {
    // The dataset pointer tells item taxes from movement taxes: qTrbItmTmv gets the item list, and
    // another dataset, or no data module, gets the movement list.
    const bool item = Tributos && dm && Tributos == dm->qTrbItmTmv;
    liga(cACHARALIQUOTA,
         lk->Lista(item ? QStringLiteral("LookAcharAliquotaItem") : QStringLiteral("LookAcharAliquota")));
  }
}

void TfdTrbTMv::FormShow()
{
  TfQXSEdit::FormShow();
  AjustaTipoTributo();
}

void TfdTrbTMv::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSEdit::dsChildDataChange(Sender, Field);
  // A null Field means the change is not tied to a single field, as when the dialog moves to
  // another record.
  if (!Field)
    AjustaTipoTributo();
}

bool TfdTrbTMv::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == cCODTRB && Event->type() == QEvent::FocusOut)
    QX_GUARD(AjustaTipoTributo());
  return TfQXSEdit::eventFilter(Watched, Event);
}

// With no open dataset the kind stays empty. Kind 3 enables both the collection type and the base
// tribute, kinds 1 and 2 disable both, and an empty or different kind enables the base tribute
// alone.
void TfdTrbTMv::AjustaTipoTributo()
{
  TDataSet* d = dsChild->GetDataSet();
  QString tipo;
  if (d && d->Active()) {
    const QString trb = d->FieldByName(QStringLiteral("CODTRB"))->AsString();
    tipo = BuscaValor(QStringLiteral("SELECT TIPOTRIBFISC FROM DTRIBUTO WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                     "CODTRB=:CODTRB"),
                      QStringLiteral("TIPOTRIBFISC"), {CurrentCodColigada(), trb})
               .toString();
  }
  if (TdmTipoMov* dm = dmTipoMov()) {
    TDataSet* base = dm->qTributoBase;
    // Filtering is off while the text changes, so the list is refiltered once, at the end. Quotes
    // are doubled to keep the literal whole: a kind A'B becomes 'A''B'. The filter stays on
    // qTributoBase after the dialog is done with it.
    base->SetFiltered(false);
    base->SetFilter(QStringLiteral("TIPOTRIBFISC='%1'").arg(QString(tipo).replace(u'\'', QStringLiteral("''"))));
    base->SetFiltered(true);
  }
  const bool recolhimento = tipo == u"3";
  lTIPORECOLHIMENTO->setEnabled(recolhimento);
  cTIPORECOLHIMENTO->setEnabled(recolhimento);
  const bool base = tipo != u"1" && tipo != u"2";
  lCODTRBBASE->setEnabled(base);
  cCODTRBBASE->setEnabled(base);
}
