/*
 * Edits one customer/supplier type. The constructor builds and binds the controls, FormCreate
 * attaches the dataset of fdmPcn and activates it, and FormDestroy releases it again. In between,
 * state changes decide which fields can be edited and data changes refresh the caption.
 */
#include "PEdTipoCF.h"
#include "PEmPcn.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

TfdTipoCF* fdTipoCF = nullptr;

TfdTipoCF::TfdTipoCF(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTipoCF"));
  SetCaption(QStringLiteral("Tipo de Cliente/Fornecedor: (Identificador)"));
  Tag = 2007;
  ChildCtrl->FormID = QStringLiteral("300072");
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("&Identificação"));
  LayoutIdentificacao = new QFormLayout(tsIdentificacao);
  const auto edit = [this](const char* Nome, const char* Campo) {
    auto* e = new TQXSDBEdit(tsIdentificacao);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    return e;
  };
  cCODTCF = edit("cCODTCF", "CODTCF");
  lCODTCF = new QLabel(QStringLiteral("&Código:"), tsIdentificacao);
  lCODTCF->setBuddy(cCODTCF);
  LayoutIdentificacao->addRow(lCODTCF, cCODTCF);
  cDESCRICAO = edit("cDESCRICAO", "DESCRICAO");
  LayoutIdentificacao->addRow(QStringLiteral("D&escrição:"), cDESCRICAO);
  cCAMPOLIVRE = edit("cCAMPOLIVRE", "CAMPOLIVRE");
  LayoutIdentificacao->addRow(QStringLiteral("Ca&mpo Livre:"), cCAMPOLIVRE);
  chkGlobal = new TQXSDBCheckBox(tsIdentificacao);
  chkGlobal->setObjectName(QStringLiteral("chkGlobal"));
  chkGlobal->SetCaption(QStringLiteral("&Global"));
  // A checked box stores company 0, which makes the type global. The unchecked value depends on
  // the current company and is set in FormCreate.
  chkGlobal->ValueChecked = QStringLiteral("0");
  chkGlobal->SetDataSource(dsChild);
  chkGlobal->SetDataField(QStringLiteral("CODCOLIGADA"));
  LayoutIdentificacao->addRow(QString(), chkGlobal);
  resize(460, 240);
}

TfdTipoCF::~TfdTipoCF()
{
  if (fdTipoCF == this)
    fdTipoCF = nullptr;
}

void TfdTipoCF::FormCreate()
{
  if (!fdmPcn)
    throw Exception(QStringLiteral("Módulo financeiro não criado."));
  // unchecking gives the type back to the current company
  chkGlobal->ValueUnchecked = QString::number(CurrentCodColigada());
  dsChild->SetDataSet(fdmPcn->tTipoCF);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({fdmPcn->tTipoCF});
  // Set only after activation worked, so FormDestroy releases nothing it did not activate.
  // DoStateChange then runs once by hand to apply the enabling rules to the opened dataset.
  FAberto = true;
  DoStateChange();
}

void TfdTipoCF::FormDestroy()
{
  // The data module may already be gone when the form closes, so it is tested before its dataset
  // is released.
  if (FAberto && fdmPcn) {
    FAberto = false;
    DeactivateDataSets({fdmPcn->tTipoCF});
  }
  TfQXSEdit::FormDestroy();
}

void TfdTipoCF::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* d = GetDataSet();
  // A state change can arrive before the controls or the dataset exist.
  if (!cCODTCF || !d)
    return;
  // Code and company can be set only while the row is new; Global also needs the parameter
  // AceitaCfoGlobal.
  const bool novo = d->State() == dsInsert;
  cCODTCF->setEnabled(novo);
  lCODTCF->setEnabled(novo);
  chkGlobal->setEnabled(novo && ParametrosPecuno()->AceitaCfoGlobal);
}

void TfdTipoCF::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  TDataSet* d = GetDataSet();
  // A null Field stands for a change of the whole record, so typing in a single field does not
  // rebuild the caption.
  if (!Field && d && d->Active() && !d->IsEmpty())
    SetCaption(QStringLiteral("Tipo de Cliente/Fornecedor : %1 - %2")
                   .arg(d->FieldByName(QStringLiteral("CODTCF"))->AsString(),
                        d->FieldByName(QStringLiteral("DESCRICAO"))->AsString()));
}
