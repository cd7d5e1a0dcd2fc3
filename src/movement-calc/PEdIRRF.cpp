/*
 * Edits one income-tax revenue code through controls bound by dsChild to the client dataset of the
 * shared module fPEmIRRF. FormCreate acquires the module and attaches the dataset before the base
 * setup, and FormDestroy releases it after the base teardown. Data changes decide whether the code
 * fields can be edited, and Commit asks for confirmation when the category is narrowed.
 */
#include "PEdIRRF.h"
#include "CadastrosShell.h"
#include "PEmIRRF.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

TfPEdIRRF::TfPEdIRRF(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fPEdIRRF"));
  SetCaption(QStringLiteral("Código da Receita"));
  SetFormID(QStringLiteral("300972"));
  HelpContext = 5250;
  tsIdentificacao = qxcad::Pagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), 5250);
  auto* l = new QFormLayout(tsIdentificacao);
  cCODRECEITA = qxcad::Edit(tsIdentificacao, l, "cCODRECEITA", QStringLiteral("&Código da Receita:"), dsChild,
                            "CODRECEITA", &lCODRECEITA);
  cDESCRICAO = qxcad::Edit(tsIdentificacao, l, "cDESCRICAO", QStringLiteral("&Descrição:"), dsChild, "DESCRICAO");
  cALIQUOTA = qxcad::Edit(tsIdentificacao, l, "cALIQUOTA", QStringLiteral("A&líquota (%):"), dsChild, "ALIQUOTA");
  cCODRECEITAOFICIAL =
      qxcad::Edit(tsIdentificacao, l, "cCODRECEITAOFICIAL", QStringLiteral("Código &Oficial da Receita:"), dsChild,
                  "CODRECEITAOFICIAL", &lCODRECEITAOFICIAL);
  rgPESSOAFISOUJUR = new TQXSDBRadioGroup(tsIdentificacao);
  rgPESSOAFISOUJUR->setObjectName(QStringLiteral("rgPESSOAFISOUJUR"));
  rgPESSOAFISOUJUR->setTitle(QStringLiteral("Aplicá&vel em:"));
  rgPESSOAFISOUJUR->SetItems(
      {QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica"), QStringLiteral("Ambos")});
  // Values pair with the items by position, so "Pessoa Jurídica" stores "J". The "A" must stay the
  // same literal that AplicavelEmRestringido tests.
  rgPESSOAFISOUJUR->Values = {QStringLiteral("F"), QStringLiteral("J"), QStringLiteral("A")};
  rgPESSOAFISOUJUR->SetDataSource(dsChild);
  rgPESSOAFISOUJUR->SetDataField(QStringLiteral("PESSOAFISOUJUR"));
  l->addRow(rgPESSOAFISOUJUR);
  resize(560, 340);
}

TfPEdIRRF::~TfPEdIRRF() { BeforeDestruction(); }

void TfPEdIRRF::FormCreate()
{
  AcquireDataModule(fPEmIRRF);
  dsChild->SetDataSet(fPEmIRRF->cdsIRRF);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfPEdIRRF::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  ReleaseDataModule(fPEmIRRF);
}

void TfPEdIRRF::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  TDataSet* d = fPEmIRRF ? static_cast<TDataSet*>(fPEmIRRF->cdsIRRF) : nullptr;
  // A row posted to the client dataset but not yet applied still counts as new: reopened, its
  // state is dsEdit while its update status stays usInserted.
  const bool novo = d && d->Active() && (d->State() == dsInsert || d->UpdateStatus() == usInserted);
  for (QWidget* w : std::initializer_list<QWidget*>{cCODRECEITA, lCODRECEITA, cCODRECEITAOFICIAL, lCODRECEITAOFICIAL})
    w->setEnabled(novo);
}

void TfPEdIRRF::Commit()
{
  TDataSet* d = fPEmIRRF->cdsIRRF;
  // The question is the last operand, so it appears only for a row in edit whose category narrows:
  // "F" to "J" asks, "F" to "A" does not. Any answer but Yes aborts by exception, and the base
  // Commit is not reached.
  if (d->State() == dsEdit &&
      TfPEmIRRF::AplicavelEmRestringido(fPEmIRRF->AplicavelEmAtual,
                                        d->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->AsString()) &&
      MessageDlg(QStringLiteral("A alteração do campo \"Aplicável em\" provoca a execução de um processo de validação "
                                "que poderá demorar.\rConfirma o processamento?"),
                 mtConfirmation, TMsgDlgButtons(mbYes) | mbNo) != mrYes)
    Abort();
  TfQXSEdit::Commit();
}
