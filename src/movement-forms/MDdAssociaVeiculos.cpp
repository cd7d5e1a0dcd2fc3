#include "MDdAssociaVeiculos.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdAssociaVeiculos::TfdAssociaVeiculos(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdAssociaVeiculos"));
  SetCaption(QStringLiteral("Associa Veículos"));
  qVeiculos = new TQXSQuery(this);
  qVeiculos->setObjectName(QStringLiteral("qVeiculos"));
  qVeiculos->DatabaseName = DefaultDatabaseName;
  qVeiculos->SetSQLText(QStringLiteral("SELECT * FROM TVEICULOS"));
  dsVeiculos = new TQXSDataSource(this);
  dsVeiculos->SetDataSet(qVeiculos);
  auto* v = new QVBoxLayout(this);
  grdVeiculos = new TQXSDBGrid(this);
  grdVeiculos->setObjectName(QStringLiteral("grdVeiculos"));
  grdVeiculos->ReadOnly = true;
  grdVeiculos->RowSelect = true;
  grdVeiculos->MultiSelect = true;
  grdVeiculos->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdVeiculos->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdVeiculos->setToolTip(QStringLiteral("Pressione Ctrl + Click para selecionar os registros"));
  for (const auto& [c, t] :
       {std::pair{"PLACA", "Placa"}, std::pair{"UF", "UF"}, std::pair{"MARCA", "Marca"}, std::pair{"MODELO", "Modelo"},
        std::pair{"ANOMOD", "Ano Modelo"}, std::pair{"ANOFAB", "Ano Fabricação"}})
    grdVeiculos->AddColumn(QString::fromLatin1(c), QString::fromUtf8(t));
  grdVeiculos->SetSortColumns(true);
  grdVeiculos->SetDataSource(dsVeiculos);
  v->addWidget(grdVeiculos, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  btnOk = AddButton(this, botoes, "btnOk", QStringLiteral("&Ok"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("&Ajuda"));
  v->addLayout(botoes);
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
  setMinimumSize(560, 340);
  resize(620, 380);
}

TfdAssociaVeiculos::~TfdAssociaVeiculos() = default;

void TfdAssociaVeiculos::DoShow()
{
  TForm::DoShow();
  if (!qVeiculos->Active())
    qVeiculos->Open();
  // nothing is chosen until the user picks a row
  grdVeiculos->clearSelection();
}

void TfdAssociaVeiculos::DoClose(TCloseAction& Action)
{
  qVeiculos->Close();
  TForm::DoClose(Action);
}

void TfdAssociaVeiculos::btnOkClick()
{
  const QList<int> linhas = grdVeiculos->SelectedRows();
  if (linhas.isEmpty() || !qVeiculos->Active()) {
    ShowMessage(QStringLiteral("Nenhum veículo foi selecionado!"));
    return;
  }
  QList<QPair<QString, QString>> escolhidos;
  int i = 0;
  for (qVeiculos->First(); !qVeiculos->Eof(); qVeiculos->Next(), ++i)
    if (linhas.contains(i))
      escolhidos << qMakePair(qVeiculos->FieldByName(QStringLiteral("UF"))->AsString(),
                              qVeiculos->FieldByName(QStringLiteral("PLACA"))->AsString());
  TDataSet* c = ComponenteCarga;
  if (c) {
    for (const auto& [uf, placa] : escolhidos) {
      if (c->Locate(QStringLiteral("CODETDPLACA;PLACA"), QVariant(QVariantList{uf, placa}), {}))
        continue;
      c->Append();
      c->FieldByName(QStringLiteral("CODETDPLACA"))->SetAsString(uf);
      c->FieldByName(QStringLiteral("PLACA"))->SetAsString(placa);
      c->Post();
    }
  }
  SetModalResult(mrOk);
}
