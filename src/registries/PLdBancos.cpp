#include "PLdBancos.h"
#include "PLdAgencia.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <memory>

TfdBancos* fdBancos = nullptr;

TfdBancos::TfdBancos(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdBancos"));
  SetCaption(QStringLiteral("Banco"));
  Tag = 100014;
  HelpContext = 30061;
  ChildCtrl->FormID = QStringLiteral("101081");
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(id);
  const auto edit = [&](const char* Nome, const QString& Rotulo, const char* Campo, QLabel** Rot = nullptr) {
    auto* e = new TQXSDBEdit(id);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    auto* l = new QLabel(Rotulo, id);
    l->setBuddy(e);
    f->addRow(l, e);
    if (Rot)
      *Rot = l;
    return e;
  };
  cNUMBANCO = edit("cNUMBANCO", QStringLiteral("Número:"), "NUMBANCO");
  cNOME = edit("cNOME", QStringLiteral("Nome:"), "NOME");
  cNOMEREDUZIDO = edit("cNOMEREDUZIDO", QStringLiteral("Nome Reduzido:"), "NOMEREDUZIDO");
  cMASCCONTA = edit("cMASCCONTA", QStringLiteral("Máscara de conta corrente:"), "MASCCONTA");
  cDIGBANCO = edit("cDIGBANCO", QStringLiteral("Dígito:"), "DIGBANCO", &lDIGBANCO);
  cNUMEROOFICIAL = edit("cNUMEROOFICIAL", QStringLiteral("Código Febraban:"), "NUMEROOFICIAL", &lNUMEROOFICIAL);

  tsAgencias = new QWidget;
  tsAgencias->setObjectName(QStringLiteral("tsAgencias"));
  PageCtrl->addTab(tsAgencias, QStringLiteral("Agências"));
  auto* v = new QVBoxLayout(tsAgencias);
  auto* botoes = new QHBoxLayout;
  const auto botao = [&](const char* Nome, const QString& Texto) {
    auto* b = new QPushButton(Texto, tsAgencias);
    b->setObjectName(QString::fromLatin1(Nome));
    botoes->addWidget(b);
    return b;
  };
  btnNovaAgencia = botao("btnNovaAgencia", QStringLiteral("Novo"));
  btnEditarAgencia = botao("btnEditarAgencia", QStringLiteral("Editar"));
  btnExcluirAgencia = botao("btnExcluirAgencia", QStringLiteral("Excluir"));
  botoes->addStretch();
  v->addLayout(botoes);
  dsAgencias = new TQXSDataSource(this);
  GridAgencias = new TQXSDBGrid(tsAgencias);
  GridAgencias->setObjectName(QStringLiteral("GridAgencias"));
  for (const char* c : {"NUMAGENCIA", "DIGAG", "NOME", "PRACA", "CODCOMPENSACAO", "RUA", "NUMERO", "COMPLEMENTO",
                        "BAIRRO", "CIDADE", "ESTADO", "CEP", "PAIS"})
    GridAgencias->AddColumn(QString::fromLatin1(c));
  GridAgencias->RowSelect = true;
  GridAgencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(GridAgencias);
  connect(btnNovaAgencia, &QPushButton::clicked, this, Guarded([this] { AbreAgencia(true); }));
  connect(btnEditarAgencia, &QPushButton::clicked, this, Guarded([this] { AbreAgencia(false); }));
  connect(GridAgencias, &QAbstractItemView::doubleClicked, this, Guarded([this] { AbreAgencia(false); }));
  connect(btnExcluirAgencia, &QPushButton::clicked, this, Guarded([this] {
            TDataSet* a = dmQXSData->Agencias;
            if (a->Active() && !a->IsEmpty() && Confirm(QStringLiteral("Confirma a exclusão ?")))
              a->Delete();
          }));
  resize(640, 420);
}

TfdBancos::~TfdBancos()
{
  if (fdBancos == this)
    fdBancos = nullptr;
}

void TfdBancos::FormCreate()
{
  ActivateDataSets({dmQXSData->Bancos, dmQXSData->Agencias, dmQXSData->Etd});
  FAberto = true;
  dsChild->SetDataSet(dmQXSData->Bancos);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  dsAgencias->SetDataSet(dmQXSData->Agencias);
  GridAgencias->SetDataSource(dsAgencias);
  if (EhPortugal())
    for (QWidget* w : {static_cast<QWidget*>(lDIGBANCO), static_cast<QWidget*>(cDIGBANCO),
                       static_cast<QWidget*>(lNUMEROOFICIAL), static_cast<QWidget*>(cNUMEROOFICIAL)})
      w->setVisible(false);
  DoStateChange();
}

void TfdBancos::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->Agencias, dmQXSData->Etd, dmQXSData->Bancos});
  }
}

void TfdBancos::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (!tsAgencias || !dmQXSData)
    return;
  // a new bank has no agencies until it is saved
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsAgencias), dmQXSData->Bancos->State() != dsInsert);
}

void TfdBancos::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (!Field && dmQXSData && dmQXSData->Bancos->Active() && !dmQXSData->Bancos->IsEmpty())
    SetCaption(dmQXSData->Bancos->FieldByName(QStringLiteral("NOME"))->AsString());
}

void TfdBancos::AbreAgencia(bool Nova)
{
  TDataSet* a = dmQXSData->Agencias;
  if (!Nova && (!a->Active() || a->IsEmpty()))
    return;
  std::unique_ptr<TfdAgencia> f(CreateForm<TfdAgencia>(this));
  if (Nova)
    a->Append();
  f->ShowModal();
  if (a->State() != dsBrowse)
    a->Cancel();
}
