#include "MDdGrd.h"
#include "MDParametros.h"
#include "MDdmGrd.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdGrd* fdGrd = nullptr;

namespace {

QString NomeGradeGrdd()
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString n = p ? p->NomeGradeNumerada().trimmed() : QString();
  return n.isEmpty() ? QStringLiteral("Grade Numerada") : n;
}

}  // namespace

TfdGrd::TfdGrd(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdGrd"));
  SetCaption(QStringLiteral("Grade Numerada"));
  HelpContext = 5252;
  ChildCtrl->FormID = QStringLiteral("310142");
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* v = new QVBoxLayout(tsIdentificacao);
  auto* f = new QFormLayout;
  cCODGRD = AdicionaEditDB(tsIdentificacao, f, "cCODGRD", QStringLiteral("Código:"), dsChild, "CODGRD");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  v->addLayout(f);
  dsItmGrd = new TQXSDataSource(this);
  dsItmGrd->setObjectName(QStringLiteral("dsItmGrd"));
  gridItens = new TQXSDBGrid(tsIdentificacao);
  gridItens->setObjectName(QStringLiteral("gridItens"));
  gridItens->SetDataSource(dsItmGrd);
  gridItens->AddColumn(QStringLiteral("CODITMGRD"), QStringLiteral("Código"));
  gridItens->AddColumn(QStringLiteral("CODITMGRD1"), QStringLiteral("1ª Grade"));
  gridItens->AddColumn(QStringLiteral("CODITMGRD2"), QStringLiteral("2ª Grade"));
  gridItens->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição  do Item"))->SetWidth(220);
  gridItens->AddColumn(QStringLiteral("ATIVOINATIVO"), QStringLiteral("Ativo/Inativo"));
  v->addWidget(gridItens, 1);
  ChildCtrl->OnCopyRecords = [this](QObject*, int, int Para, bool Todos, bool Sobrepoe) {
    Modulo->CopiaParaColigada(Para, Todos, Sobrepoe);
  };
  resize(620, 440);
}

TfdGrd::~TfdGrd()
{
  if (fdGrd == this)
    fdGrd = nullptr;
}

void TfdGrd::FormCreate()
{
  Modulo = AcquireDataModule(fdmGrd);
  Modulo->AbreGrades();
  dsChild->SetDataSet(Modulo->qGrd);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  // the data module writes the grid with its items
  ControlUpdates = false;
}

void TfdGrd::FormShow()
{
  Modulo->ReabreItens();
  dsItmGrd->SetDataSet(Modulo->qItmGrd);
  TfQXSEdit::FormShow();
  AtualizaTitulos();
}

void TfdGrd::FormDestroy()
{
  dsItmGrd->SetDataSet(nullptr);
  TfQXSEdit::FormDestroy();
  if (Modulo) {
    Modulo->qItmGrd->Close();
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

bool TfdGrd::IsModified() { return TfQXSEdit::IsModified() || (Modulo && Modulo->TemAlteracoes()); }

void TfdGrd::Commit()
{
  if (IsEditing())
    GetDataSet()->Post();
  if (!Modulo->GravaAlteracoes())
    throw EAbort();
}

void TfdGrd::Rollback()
{
  Modulo->DesfazAlteracoes();
  TfQXSEdit::Rollback();
}

void TfdGrd::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* ds = GetDataSet();
  cCODGRD->SetReadOnly(ds && ds->State() == dsEdit);
}

void TfdGrd::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (!Field)
    AtualizaTitulos();
}

void TfdGrd::AtualizaTitulos()
{
  const QString nome = NomeGradeGrdd();
  TDataSet* ds = GetDataSet();
  const QString codigo = ds && ds->Active() ? ds->FieldByName(QStringLiteral("CODGRD"))->AsString() : QString();
  SetCaption(codigo.isEmpty() ? nome : nome + QStringLiteral(": Cod. ") + codigo);
  if (gridItens->ColumnCount() > 2) {
    gridItens->Columns(1)->Title.Caption = QStringLiteral("1ª ") + nome;
    gridItens->Columns(2)->Title.Caption = QStringLiteral("2ª ") + nome;
    gridItens->viewport()->update();
  }
}
