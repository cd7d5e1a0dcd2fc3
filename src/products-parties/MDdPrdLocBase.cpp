/*
 * Edits one stock location row of a product in the dataset passed to the constructor: branch,
 * location code, allocation and level. The location search depends on the branch, so an event
 * filter rebuilds its condition whenever the code edit gains focus. SetChaveFixa can lock branch
 * and location, and OK posts the row before ending the dialog. The dataset must be given and open,
 * since the methods use it without a null test.
 */
#include "MDdPrdLocBase.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdPrdLocBase::TfdPrdLocBase(QWidget* Owner, TDataSet* PrdLocBase) : TForm(Owner)
{
  SetName(QStringLiteral("fdPrdLocBase"));
  SetCaption(QStringLiteral("Local"));
  SetBorderStyle(bsDialog);
  dsPrdLocBase = new TQXSDataSource(this);
  dsPrdLocBase->SetDataSet(PrdLocBase);
  qFilial = new TQXSQuery(this);
  qFilial->setObjectName(QStringLiteral("qFilial"));
  qFilial->DatabaseName = DefaultDatabaseName;
  qFilial->SQL = QStringList{QStringLiteral("select codfilial, nomefantasia"), QStringLiteral("from gfilial"),
                             QStringLiteral("where codcoligada = :codcoligada")};
  // Bound once at construction, so the branch list stays that of the company current when the
  // dialog was created.
  qFilial->ParamByName(QStringLiteral("codcoligada"))->SetAsInteger(CurrentCodColigada());
  qFilial->Open();
  dsFilial = new TQXSDataSource(this);
  dsFilial->SetDataSet(qFilial);

  auto* lay = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  cCODFILIAL = new TQXSDBLookupComboBox(this);
  cCODFILIAL->setObjectName(QStringLiteral("cCODFILIAL"));
  cCODFILIAL->SetListSource(dsFilial);
  cCODFILIAL->SetKeyField(QStringLiteral("CODFILIAL"));
  cCODFILIAL->SetListField(QStringLiteral("CODFILIAL;NOMEFANTASIA"));
  cCODFILIAL->SetDataSource(dsPrdLocBase);
  cCODFILIAL->SetDataField(QStringLiteral("CODFILIAL"));
  cCODFILIAL->DropDownWidth = 300;
  campos->addRow(QStringLiteral("Filial:"), cCODFILIAL);
  cCODLOC = new TQXSLookupSearchKey(this);
  cCODLOC->setObjectName(QStringLiteral("cCODLOC"));
  cCODLOC->SetListTableName(QStringLiteral("TLOC"));
  cCODLOC->SetKeyField(QStringLiteral("CODLOC"));
  cCODLOC->SetListField(QStringLiteral("CODLOC;NOME"));
  cCODLOC->NotFoundMessage = QStringLiteral("Registro não existente");
  cCODLOC->SetDataSource(dsPrdLocBase);
  cCODLOC->SetDataField(QStringLiteral("CODLOC"));
  // The filter goes on the inner edit, which is the widget that receives the focus event.
  cCODLOC->Edit()->installEventFilter(this);
  campos->addRow(QStringLiteral("Local de Estoque:"), cCODLOC);
  cALOCACAO = new TQXSDBEdit(this);
  cALOCACAO->setObjectName(QStringLiteral("cALOCACAO"));
  cALOCACAO->SetDataSource(dsPrdLocBase);
  cALOCACAO->SetDataField(QStringLiteral("ALOCACAO"));
  campos->addRow(QStringLiteral("Alocação:"), cALOCACAO);
  cSALDODESEJADO = new TQXSDBEdit(this);
  cSALDODESEJADO->setObjectName(QStringLiteral("cSALDODESEJADO"));
  cSALDODESEJADO->SetDataSource(dsPrdLocBase);
  cSALDODESEJADO->SetDataField(QStringLiteral("SALDODESEJADO"));
  // Bound to its field but hidden and given no row in the layout.
  cSALDODESEJADO->hide();
  lay->addLayout(campos);
  rgNIVEL = new TQXSDBRadioGroup(this);
  rgNIVEL->setObjectName(QStringLiteral("rgNIVEL"));
  rgNIVEL->setTitle(QStringLiteral("Nível"));
  rgNIVEL->SetItems({QStringLiteral("Normal"), QStringLiteral("Base")});
  // Paired by position: NIVEL 0 is "Normal" and 1 is "Base".
  rgNIVEL->Values = QStringList{QStringLiteral("0"), QStringLiteral("1")};
  rgNIVEL->SetDataSource(dsPrdLocBase);
  rgNIVEL->SetDataField(QStringLiteral("NIVEL"));
  lay->addWidget(rgNIVEL);
  lay->addStretch();
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOk = AddButton(this, botoes, "btnOk", QStringLiteral("Ok"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(botoes);
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  // Cancel just ends the dialog with mrCancel; this class does not cancel the dataset's pending
  // row, so that is up to whoever opened the dialog.
  BindModalResult(btnCancelar, mrCancel);
  resize(380, 230);
}

TfdPrdLocBase::~TfdPrdLocBase() = default;

bool TfdPrdLocBase::eventFilter(QObject* Watched, QEvent* Event)
{
  // the list is narrowed before the search of the entered control runs
  if (Event->type() == QEvent::FocusIn && Watched == cCODLOC->Edit())
    cCODLOCEnter();
  // The event is passed on, so the edit still receives its focus normally.
  return TForm::eventFilter(Watched, Event);
}

void TfdPrdLocBase::SetChaveFixa(bool Value)
{
  TDataSet* d = dsPrdLocBase->DataSet();
  // ReadOnly is set on the dataset's fields, not on the dialog, so it outlasts the dialog until
  // set back. With true, code that assigns these two fields is affected as well, so a new row's
  // key has to be filled in beforehand.
  for (const char* c : {"CODFILIAL", "CODLOC"})
    d->FieldByName(QLatin1String(c))->ReadOnly = Value;
  cCODFILIAL->setEnabled(!Value);
  cCODLOC->setEnabled(!Value);
}

void TfdPrdLocBase::cCODLOCEnter()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // The length of the location mask is the length a complete code must have; without parameters it
  // is 0.
  const int tamanho = p ? int(p->MascLocal().size()) : 0;
  const int filial = dsPrdLocBase->DataSet()->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  // In LIKE each underscore matches exactly one character, so shorter codes are left out. With
  // company 1, branch 2 and a mask of 6 characters the condition is ((CODCOLIGADA = 1) AND
  // (CODFILIAL = 2) AND (CODLOC LIKE '______')). It is built on each entry because the branch may
  // have been changed since the last one.
  cCODLOC->SetFilter(QStringLiteral("((CODCOLIGADA = %1) AND (CODFILIAL = %2) AND (CODLOC LIKE '%3'))")
                         .arg(CurrentCodColigada())
                         .arg(filial)
                         .arg(QString(tamanho, u'_')));
}

void TfdPrdLocBase::btnOkClick()
{
  TDataSet* d = dsPrdLocBase->DataSet();
  // Posting is skipped when nothing is being edited. If Post throws, mrOk is not set and the
  // dialog stays open for correction.
  if (d->State() == dsEdit || d->State() == dsInsert)
    d->Post();
  SetModalResult(mrOk);
}
