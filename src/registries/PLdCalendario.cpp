#include "PLdCalendario.h"
#include "PLCopiaFeriado.h"
#include "PLdFeriado.h"
#include "PLvCalendario.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSDataLkp.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <memory>

TfdCalendario* fdCalendario = nullptr;

TfdCalendario::TfdCalendario(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCalendario"));
  SetCaption(QStringLiteral("Calendário"));
  Tag = 100015;
  HelpContext = 30066;
  ChildCtrl->FormID = QStringLiteral("101101");
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("&Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  const auto edit = [&](const char* Nome, const QString& Rotulo, const char* Campo) {
    auto* e = new TQXSDBEdit(tsIdentificacao);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    f->addRow(Rotulo, e);
    return e;
  };
  cCODIGO = edit("cCODIGO", QStringLiteral("Código:"), "CODIGO");
  cNOME = edit("cNOME", QStringLiteral("Nome:"), "NOME");

  tsFeriados = new QWidget;
  tsFeriados->setObjectName(QStringLiteral("tsFeriados"));
  PageCtrl->addTab(tsFeriados, QStringLiteral("&Feriados"));
  auto* v = new QVBoxLayout(tsFeriados);
  auto* botoes = new QHBoxLayout;
  const auto botao = [&](const char* Nome, const QString& Texto) {
    auto* b = new QPushButton(Texto, tsFeriados);
    b->setObjectName(QString::fromLatin1(Nome));
    botoes->addWidget(b);
    return b;
  };
  btnNovoFeriado = botao("btnNovoFeriado", QStringLiteral("Novo"));
  btnEditarFeriado = botao("btnEditarFeriado", QStringLiteral("Editar"));
  btnExcluirFeriado = botao("btnExcluirFeriado", QStringLiteral("Excluir"));
  btnCopiarFeriados = new QToolButton(tsFeriados);
  btnCopiarFeriados->setObjectName(QStringLiteral("btnCopiarFeriados"));
  btnCopiarFeriados->setText(QStringLiteral("Copiar feriados"));
  btnCopiarFeriados->setToolTip(QStringLiteral("Copiar feriados"));
  botoes->addWidget(btnCopiarFeriados);
  botoes->addStretch();
  v->addLayout(botoes);
  dsFeriados = new TQXSDataSource(this);
  GridFeriados = new TQXSDBGrid(tsFeriados);
  GridFeriados->setObjectName(QStringLiteral("GridFeriados"));
  ColunasFeriados(GridFeriados);
  v->addWidget(GridFeriados);
  connect(btnNovoFeriado, &QPushButton::clicked, this, Guarded([this] { AbreFeriado(true); }));
  connect(btnEditarFeriado, &QPushButton::clicked, this, Guarded([this] { AbreFeriado(false); }));
  connect(GridFeriados, &QAbstractItemView::doubleClicked, this, Guarded([this] { AbreFeriado(false); }));
  connect(btnExcluirFeriado, &QPushButton::clicked, this, Guarded([this] {
            PageCtrl->setCurrentWidget(tsFeriados);
            ExcluiClick();
          }));
  connect(btnCopiarFeriados, &QToolButton::clicked, this, Guarded([this] { CopiarFeriadosClick(); }));
  SetControlOnClick(btnExcluir, [this] { ExcluiClick(); });
  resize(680, 440);
}

TfdCalendario::~TfdCalendario()
{
  if (fdCalendario == this)
    fdCalendario = nullptr;
}

void TfdCalendario::FormCreate()
{
  dsChild->SetDataSet(dmQXSData->Calendario);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  if (dmQXSDataLkp && !dmQXSDataLkp->LookTipoFeriado->Active())
    dmQXSDataLkp->LookTipoFeriado->Open();
  ActivateDataSets({dmQXSData->Calendario, dmQXSData->Feriados});
  FAberto = true;
  dsFeriados->SetDataSet(dmQXSData->Feriados);
  GridFeriados->SetDataSource(dsFeriados);
}

void TfdCalendario::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  Fecha();
}

void TfdCalendario::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  Fecha();
}

void TfdCalendario::Fecha()
{
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->Feriados, dmQXSData->Calendario});
  }
}

void TfdCalendario::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (Field || !dmQXSData || !tsFeriados)
    return;
  TDataSet* c = dmQXSData->Calendario;
  // a new calendar has no holidays page until it is saved
  const bool inserindo = c->State() == dsInsert;
  if (inserindo)
    PageCtrl->setCurrentWidget(tsIdentificacao);
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsFeriados), !inserindo);
  if (c->Active() && !c->IsEmpty())
    SetCaption(c->FieldByName(QStringLiteral("NOME"))->AsString());
}

void TfdCalendario::ExcluiClick()
{
  TDataSet* c = dmQXSData->Calendario;
  const bool temFeriados = ExistsSQLDB(dmQXSData->Calendario->Database(),
                                       QStringLiteral("Select * from GFERIADO where CodCalendario = :CodCalend"),
                                       {c->FieldByName(QStringLiteral("CODIGO"))->AsString()});
  if (PageCtrl->currentWidget() == tsFeriados) {
    if (!temFeriados)
      throw Exception(QStringLiteral("Exclusão inválida! Não existem feriados cadastrados."));
    if (Confirm(QStringLiteral("Confirma a exclusão ?")))
      dmQXSData->Feriados->Delete();
    return;
  }
  if (temFeriados)
    throw Exception(QStringLiteral("Exclusão inválida! Existem feriados cadastrados para este calendário."));
  btnExcluirClick();
}

void TfdCalendario::AbreFeriado(bool Novo)
{
  TDataSet* f = dmQXSData->Feriados;
  if (!Novo && (!f->Active() || f->IsEmpty()))
    return;
  std::unique_ptr<TfdFeriado> form(CreateForm<TfdFeriado>(this));
  if (Novo)
    f->Append();
  form->ShowModal();
  if (f->State() != dsBrowse)
    f->Cancel();
}

void TfdCalendario::CopiarFeriadosClick()
{
  {
    std::unique_ptr<TfdCopiaFeriado> f(CreateForm<TfdCopiaFeriado>(this));
    f->Origem = dmQXSData->Calendario->FieldByName(QStringLiteral("CODIGO"))->AsString();
    f->ShowModal();
  }
  if (dmQXSData->Calendario->Active())
    dmQXSData->Calendario->Refresh();
  if (dmQXSData->Feriados->Active())
    dmQXSData->Feriados->Refresh();
}
