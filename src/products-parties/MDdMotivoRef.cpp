/*
 * Shows a reference motive with its stored settings locked and lets the user choose its default
 * movement type. FormCreate acquires dmMotivoRef, binds the motive query and loads the movement
 * types before the base form starts. From then on DoDataChange watches ORIGEMREF and reloads the
 * types when the origin differs from the one remembered in FOrigem. Protege applies the locks
 * after the base show and activate handlers, and FormDestroy detaches the queries before releasing
 * the module.
 */
#include "MDdMotivoRef.h"
#include "MDCamposAux.h"
#include "MDmMotivoRef.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

TfdMotivoRef* fdMotivoRef = nullptr;

TfdMotivoRef::TfdMotivoRef(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdMotivoRef"));
  SetCaption(QStringLiteral("Motivo de Referência"));
  Tag = 971;
  ChildCtrl->FormID = QStringLiteral("312182");
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cIDMOTIVOREF = AdicionaEditDB(tsIdentificacao, f, "cIDMOTIVOREF", QStringLiteral("Código:"), dsChild, "IDMOTIVOREF");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  rgORIGEMREF = new TQXSDBRadioGroup(tsIdentificacao);
  rgORIGEMREF->setObjectName(QStringLiteral("rgORIGEMREF"));
  rgORIGEMREF->setTitle(QStringLiteral("Origem"));
  rgORIGEMREF->SetItems({QStringLiteral("Entrada"), QStringLiteral("Saída")});
  // Values pair with the items by position: a stored ORIGEMREF of 0 shows "Entrada" and 1 shows
  // "Saída".
  rgORIGEMREF->Values = {QStringLiteral("0"), QStringLiteral("1")};
  rgORIGEMREF->SetDataSource(dsChild);
  rgORIGEMREF->SetDataField(QStringLiteral("ORIGEMREF"));
  f->addRow(rgORIGEMREF);
  cPERMITENMOV = AdicionaCheckDB(tsIdentificacao, f, "cPERMITENMOV", QStringLiteral("Permite N Movimentos"), dsChild,
                                 "PERMITENMOV");
  cCONSISTECFO = AdicionaCheckDB(tsIdentificacao, f, "cCONSISTECFO", QStringLiteral("Consiste Cliente/Fornecedor"),
                                 dsChild, "CONSISTECFO");
  cCONSISTEQTDEITENS =
      AdicionaCheckDB(tsIdentificacao, f, "cCONSISTEQTDEITENS", QStringLiteral("Consistir item pelo movimento origem"),
                      dsChild, "CONSISTEQTDEITENS");
  cCOPIARITENS =
      AdicionaCheckDB(tsIdentificacao, f, "cCOPIARITENS", QStringLiteral("Copiar Item"), dsChild, "COPIARITENS");
  cPERMITEINCITEM =
      AdicionaCheckDB(tsIdentificacao, f, "cPERMITEINCITEM",
                      QStringLiteral("Permite incluir novos ítens no movimento destino"), dsChild, "PERMITEINCITEM");
  dsTipoMov = new TDataSource(this);
  dsTipoMov->setObjectName(QStringLiteral("dsTipoMov"));
  cCODTMOVDEFAULT = new TQXSDBLookupComboBox(tsIdentificacao);
  cCODTMOVDEFAULT->setObjectName(QStringLiteral("cCODTMOVDEFAULT"));
  // CODTMV is what gets written to CODTMOVDEFAULT; the name is listed beside it to help the
  // choice.
  cCODTMOVDEFAULT->SetKeyField(QStringLiteral("CODTMV"));
  cCODTMOVDEFAULT->SetListField(QStringLiteral("CODTMV;NOME"));
  cCODTMOVDEFAULT->SetDataSource(dsChild);
  cCODTMOVDEFAULT->SetDataField(QStringLiteral("CODTMOVDEFAULT"));
  f->addRow(QStringLiteral("Tipo de Movimento Default"), cCODTMOVDEFAULT);
  resize(520, 400);
}

TfdMotivoRef::~TfdMotivoRef()
{
  if (fdMotivoRef == this)
    fdMotivoRef = nullptr;
}

void TfdMotivoRef::FormCreate()
{
  Modulo = AcquireDataModule(dmMotivoRef);
  // An already open query is kept open and not run again.
  if (!Modulo->qMotivoRef->Active())
    Modulo->qMotivoRef->Open();
  dsChild->SetDataSet(Modulo->qMotivoRef);
  SetMainDataSource(dsChild);
  // The types are loaded before the lookup receives qTipoMov as its list.
  Modulo->CarregaTipoMov();
  dsTipoMov->SetDataSet(Modulo->qTipoMov);
  cCODTMOVDEFAULT->SetListDataSet(Modulo->qTipoMov);
  TfQXSEdit::FormCreate();
}

void TfdMotivoRef::FormShow()
{
  TfQXSEdit::FormShow();
  Protege();
}

void TfdMotivoRef::FormActivate()
{
  TfQXSEdit::FormActivate();
  // Applied again on activation, after the base handler, so the locks hold whatever that handler
  // did to the controls.
  Protege();
  // The types are read afresh each time the form is activated, even if the origin has not changed.
  if (Modulo)
    Modulo->CarregaTipoMov();
}

void TfdMotivoRef::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Modulo is null if FormCreate did not get as far as acquiring it, and then there is nothing to
  // detach or release.
  if (Modulo) {
    cCODTMOVDEFAULT->SetListDataSet(nullptr);
    dsTipoMov->SetDataSet(nullptr);
    dsChild->SetDataSet(nullptr);
    // Comes after the three detachments, so no control or source of this form still refers to the
    // module's queries when it is released.
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

// Everything but the default movement type is kept as stored; motives are not deleted here.
void TfdMotivoRef::Protege()
{
  for (TQXSDBEdit* e : {cIDMOTIVOREF, cDESCRICAO})
    e->SetReadOnly(true);
  // Disabling the group blocks a change of origin by the user, while DoDataChange still follows
  // the origin of the row shown.
  rgORIGEMREF->setEnabled(false);
  for (TQXSDBCheckBox* c : {cPERMITENMOV, cCONSISTECFO, cCONSISTEQTDEITENS, cCOPIARITENS, cPERMITEINCITEM})
    c->setEnabled(false);
  btnExcluir->setVisible(false);
}

void TfdMotivoRef::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // Data changes can arrive while the module is not yet acquired or already released, or while the
  // query is closed; the field lookup below needs an open query.
  if (!Modulo || !Modulo->qMotivoRef->Active())
    return;
  // another origin offers other movement types
  TField* origem = Modulo->qMotivoRef->FieldByName(QStringLiteral("ORIGEMREF"));
  // A null origin becomes -1, distinct from the stored 0 and 1 and from the initial -2 of FOrigem,
  // so the first row seen counts as a change.
  const int o = origem->IsNull() ? -1 : origem->AsInteger();
  // A null Field means the change is not tied to one field, as when the row changes. Moving from a
  // row with origin 0 to one with origin 1 gives o = 1 against FOrigem = 0 and reloads the types;
  // a change to DESCRICAO does not.
  if (o != FOrigem && (!Field || Field == origem)) {
    FOrigem = o;
    Modulo->CarregaTipoMov();
  }
}

void TfdMotivoRef::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // Hidden again after the base has handled the new state, so the base cannot leave the delete
  // button showing.
  btnExcluir->setVisible(false);
}
