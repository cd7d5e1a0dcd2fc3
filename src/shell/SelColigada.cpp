#include "SelColigada.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TQXSQuery* ConsultaColigadas()
{
  static TQXSQuery* query = [] {
    auto* q = new TQXSQuery;
    q->setObjectName(QStringLiteral("Coligada"));
    q->DatabaseName = DefaultDatabaseName;
    q->SQL << QStringLiteral(
        "SELECT C.* FROM GCOLIGADA C(NOLOCK), GPERMIS P(NOLOCK) WHERE P.CODCOLIGADA = C.CODCOLIGADA "
        "AND P.CODSISTEMA = :CODSISTEMA AND P.CODUSUARIO = :CODUSUARIO ORDER BY C.CODCOLIGADA");
    return q;
  }();
  return query;
}

TfdSelColigada::TfdSelColigada(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdSelColigada"));
  SetCaption(QStringLiteral("Selecione uma Empresa para operar o Sistema..."));
  HelpContext = 30007;
  Position = poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  Grid = new QTableWidget(0, 3, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome Fantasia"), QStringLiteral("CNPJ")});
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->setColumnWidth(1, 300);
  layout->addWidget(Grid);
  auto* buttons = new QHBoxLayout;
  btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
  btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
  btnAjuda->hide();
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  buttons->addWidget(btnAjuda);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancelar);
  layout->addLayout(buttons);
  resize(600, 360);
  BindModalResult(btnCancelar, mrCancel);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  connect(Grid, &QTableWidget::cellDoubleClicked, this, Guarded([this] { btnOKClick(); }));
}

TfdSelColigada::~TfdSelColigada() = default;

void TfdSelColigada::FormCreate()
{
  TfQXSForm::FormCreate();
  TQXSApplication* session = QXSApplication();
  FInicial = session->GetCodColigada();
  TQXSQuery* q = ConsultaColigadas();
  q->Close();
  q->OpenWithParams(QStringLiteral("CODSISTEMA;CODUSUARIO"),
                    QVariantList{session->GetCodSistema(), session->GetCodUsuario()});
  int current = -1;
  for (q->First(); !q->Eof(); q->Next()) {
    // only active companies are offered
    if (q->FieldByName(QStringLiteral("ATIVO"))->AsString() != QLatin1String("T"))
      continue;
    const int row = Grid->rowCount();
    Grid->insertRow(row);
    const int code = q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
    Grid->setItem(row, 0, new QTableWidgetItem(QString::number(code)));
    Grid->setItem(row, 1, new QTableWidgetItem(q->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString()));
    Grid->setItem(row, 2, new QTableWidgetItem(q->FieldByName(QStringLiteral("CGC"))->AsString()));
    if (code == FInicial)
      current = row;
  }
  if (Grid->rowCount() > 0)
    Grid->selectRow(current >= 0 ? current : 0);
  btnCancelar->setEnabled(FInicial > 0);
  q->Locate(QStringLiteral("CODCOLIGADA"), FInicial);
}

int TfdSelColigada::CodColigadaAtual() const
{
  const int row = Grid->currentRow();
  if (row < 0 || !Grid->item(row, 0))
    return 0;
  return Grid->item(row, 0)->text().toInt();
}

void TfdSelColigada::btnOKClick()
{
  if (!btnOK->isEnabled())
    return;
  const int code = CodColigadaAtual();
  if (code <= 0)
    throw Exception(QStringLiteral("Usuário não tem permissão para esta Coligada!"));
  QXSApplication()->SetCodColigada(code);
  SetModalResult(mrOk);
}

bool TfdSelColigada::CloseQuery()
{
  if (!TfQXSForm::CloseQuery())
    return false;
  if (ModalResult() == mrOk || QXSApplication()->GetCodColigada() > 0)
    return true;
  if (MessageDlg(QStringLiteral(
                     "Para utilizar o sistema é necessário selecionar uma coligada.\rDeseja realmente sair?"),
                 mtConfirmation, mbYes | mbNo) == mrYes)
    QXSApplication()->FatalError(QString());
  return false;
}
