/*
 * Lets the user pick the current fiscal year, and the branch too when the parameters work by
 * branch, in a modal dialog opened from a menu target. Both combos write to a row appended to
 * ExerciciosCorrentes in the data module. A change of branch reloads the list of years, and
 * confirming hands the choice to the module before the dialog closes.
 */
#include "MDdSelExercicio.h"
#include "MDParametros.h"
#include "MDmSelExercicio.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "QXSHelp.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdMDSelExercicio::TfdMDSelExercicio(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdMDSelExercicio"));
  SetCaption(QStringLiteral("Alterar Exercício Corrente"));
  SetBorderStyle(bsDialog);
  auto* lay = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  campos->setRowWrapPolicy(QFormLayout::WrapAllRows);
  dsExerciciosCorrentes = new TDataSource(this);
  cFilial = new TQXSDBLookupComboBox(this);
  cFilial->setObjectName(QStringLiteral("cFilial"));
  cFilial->SetKeyField(QStringLiteral("CODFILIAL"));
  cFilial->SetListField(QStringLiteral("CODFILIAL;NOME;ESTADO"));
  cFilial->DropDownWidth = 400;
  lFilial = new QLabel(QStringLiteral("Filial:"), this);
  lFilial->setBuddy(cFilial);
  cExercicio = new TQXSDBLookupComboBox(this);
  cExercicio->setObjectName(QStringLiteral("cExercicio"));
  cExercicio->SetKeyField(QStringLiteral("ID_EXERCICIO"));
  cExercicio->SetListField(QStringLiteral("DATAINICIAL;DATAFINAL;DESCRICAO"));
  cExercicio->DropDownWidth = 400;
  lExercicio = new QLabel(QStringLiteral("Exercício Corrente:"), this);
  lExercicio->setBuddy(cExercicio);
  campos->addRow(lFilial, cFilial);
  campos->addRow(lExercicio, cExercicio);
  lay->addLayout(campos);
  lay->addStretch();
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnConfirmar = AddButton(this, botoes, "btnConfirmar", QStringLiteral("&Confirmar"));
  btnFechar = AddButton(this, botoes, "btnFechar", QStringLiteral("&Fechar"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(botoes);
  connect(btnConfirmar, &QPushButton::clicked, this, Guarded([this] { btnConfirmarClick(); }));
  BindModalResult(btnFechar, mrCancel);
  // HelpContext is read at the click, after FormCreate has set it.
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  resize(360, 150);
}

// FDados is null if FormCreate never obtained the module, and then there is nothing to undo.
// Otherwise the change handler goes first, so that closing the lookups cannot call back into a
// form being destroyed, and the module reference is released last.
TfdMDSelExercicio::~TfdMDSelExercicio()
{
  if (!FDados)
    return;
  dsExerciciosCorrentes->OnDataChange = nullptr;
  DeactivateDataSets({FDados->LookFilial, FDados->LookExercicios});
  ReleaseDataModuleRef(FDados);
}

void TfdMDSelExercicio::FormCreate()
{
  HelpContext = 5421;
  FDados = GetDataModuleRef(mMDSelExercicio);
  TfQXSForm::FormCreate();
  SetFormID(QStringLiteral("312133"));
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Missing parameters are treated like a company that does not work by branch. The combo is
  // hidden but still bound below.
  if (!p || !p->NaturezaPorFilial()) {
    lFilial->hide();
    cFilial->hide();
  }
  dsExerciciosCorrentes->SetDataSet(FDados->ExerciciosCorrentes);
  cFilial->SetListDataSet(FDados->LookFilial);
  cFilial->SetDataSource(dsExerciciosCorrentes);
  cFilial->SetDataField(QStringLiteral("CODFILIAL"));
  cExercicio->SetListDataSet(FDados->LookExercicios);
  cExercicio->SetDataSource(dsExerciciosCorrentes);
  cExercicio->SetDataField(QStringLiteral("IDEXERCICIOCORRENTE"));
  dsExerciciosCorrentes->OnDataChange = [this](TDataSource*, TField* Field) { dsExerciciosCorrentesDataChange(Field); };
  // Gives the two combos a new row to write to.
  FDados->ExerciciosCorrentes->Append();
  ActivateDataSets({FDados->LookFilial, FDados->LookExercicios});
  // Loads the first list of years explicitly, once the lookups are active; later loads come from
  // the change handler.
  FDados->CarregaExerciciosFilial();
}

// A null Field means the change is not tied to one field, and it is ignored. Only CODFILIAL, in
// any letter case, reloads the years; choosing a year does not.
void TfdMDSelExercicio::dsExerciciosCorrentesDataChange(TField* Field)
{
  if (Field && Field->FieldName.compare(QLatin1String("CODFILIAL"), Qt::CaseInsensitive) == 0)
    FDados->CarregaExerciciosFilial();
}

// If the module raises, mrOk is not set and the dialog does not close as confirmed.
void TfdMDSelExercicio::btnConfirmarClick()
{
  FDados->ConfirmaExercicioCorrente();
  SetModalResult(mrOk);
}

void RegistraSelExercicio()
{
  // Each command creates its own dialog, and the unique_ptr destroys it when ShowModal returns,
  // which also releases the data module reference.
  RegisterMenuTarget(QStringLiteral("TfdMDSelExercicio"), [] {
    std::unique_ptr<TfdMDSelExercicio> dlg(CreateForm<TfdMDSelExercicio>(nullptr));
    dlg->ShowModal();
  });
}
