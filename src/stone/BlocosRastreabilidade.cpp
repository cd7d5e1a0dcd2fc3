/*
 * Finds the slabs that came from a given block and shows them with product and status in a
 * read-only grid. The constructor builds the layout by hand and chains query, data source and
 * grid, but leaves the query closed, so the grid stays empty until btnBuscarClick sets both
 * parameters and opens it. Closing the form frees it, and the destructor resets the global that
 * the registered creator had set.
 */
#include "BlocosRastreabilidade.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "RomaneioCavalete.h"
#include "db/TParams.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

TfRastreio* fRastreio = nullptr;

// The joins are inner ones: a slab appears only if its lot exists in TLOTEPRD for the same company
// and has a status found in TSTATUSLOTEPRD.
QString SqlRastreioBloco()
{
  return QStringLiteral(
      "SELECT Z.RGLOTE, Z.DESCRICAOLOTE, Z.COMPRIMENTOLIQUIDO, Z.ALTURALIQUIDA, Z.QUANTIDADELIQUIDA, Z.NUMBLORIGEM, "
      "S.DESCRICAO FROM ZLOTEPRDCOMPL Z(NOLOCK) JOIN TLOTEPRD T(NOLOCK) ON Z.IDLOTE=T.IDLOTE AND "
      "T.CODCOLIGADA=Z.CODCOLIGADA JOIN TSTATUSLOTEPRD S(NOLOCK) ON T.IDSTATUS=S.IDSTATUS WHERE NUMBLORIGEM=:BLOCO "
      "AND T.CODCOLIGADA=:COLIGADA ORDER BY Z.RGLOTE");
}

TfRastreio::TfRastreio(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fRastreio"));
  SetCaption(QStringLiteral("Blocos - Rastreabilidade"));
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QWidget(this);
  topo->setObjectName(QStringLiteral("Panel1"));
  auto* t = new QGridLayout(topo);
  t->addWidget(new QLabel(QStringLiteral("Informe o Número do Bloco:"), topo), 0, 0);
  edtBloco = new QLineEdit(topo);
  edtBloco->setObjectName(QStringLiteral("edtBloco"));
  t->addWidget(edtBloco, 0, 1);
  btnBuscar = new QPushButton(QStringLiteral("..."), topo);
  btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
  t->addWidget(btnBuscar, 0, 2);
  // Columns 0 to 2 hold the label, the edit and the button. The three labels take 3 to 5, leaving
  // coluna at 6, which is the span the second row needs to cover the full width.
  int coluna = 3;
  for (const char* c : {"Valor Bruto do Frete:", "Valor de Entrada NF:", "Valor Líquido do Frete:"})
    t->addWidget(new QLabel(QString::fromUtf8(c), topo), 0, coluna++);
  auto* faixa = new QHBoxLayout;
  for (const char* c : {"Data de Marcação:", "Data de Entrada:", "Nota Fiscal de Entrada:"})
    faixa->addWidget(new QLabel(QString::fromUtf8(c), topo));
  faixa->addStretch();
  t->addLayout(faixa, 1, 0, 1, coluna);
  raiz->addWidget(topo);

  qRastreio = new TQXSQuery(this);
  qRastreio->setObjectName(QStringLiteral("qRastreio"));
  qRastreio->DatabaseName = DefaultDatabaseName;
  qRastreio->SetSQLText(SqlRastreioBloco());
  dsRastreio = new TQXSDataSource(this);
  dsRastreio->SetDataSet(qRastreio);
  lblNivel = new QLabel(QStringLiteral("Chapas Brutas"), this);
  lblNivel->setObjectName(QStringLiteral("lblNivel"));
  raiz->addWidget(lblNivel);
  Grid = new TQXSDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->ReadOnly = true;
  Grid->AddColumn(QStringLiteral("RGLOTE"), QStringLiteral("Chapa"));
  Grid->AddColumn(QStringLiteral("DESCRICAOLOTE"), QStringLiteral("Produto"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Status"));
  Grid->SetDataSource(dsRastreio);
  raiz->addWidget(Grid, 1);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar1"));
  raiz->addWidget(StatusBar);
  connect(btnBuscar, &QPushButton::clicked, this, Guarded([this] { btnBuscarClick(); }));
  resize(640, 480);
}

TfRastreio::~TfRastreio()
{
  if (fRastreio == this)
    fRastreio = nullptr;
}

// The query is closed first so that the new parameter values take effect on Open. The company is
// read at each search, not when the form is built.
void TfRastreio::btnBuscarClick()
{
  qRastreio->Close();
  qRastreio->ParamByName(QStringLiteral("BLOCO"))->SetAsString(edtBloco->text());
  qRastreio->ParamByName(QStringLiteral("COLIGADA"))->SetAsInteger(CurrentCodColigada());
  qRastreio->Open();
  // the product column holds at most 200 pixels
  if (Grid->columnWidth(1) > 200)
    Grid->setColumnWidth(1, 200);
}

void TfRastreio::DoClose(TCloseAction& Action)
{
  TfQXSForm::DoClose(Action);
  // Set after the base call so that it prevails over the base's choice. The form is destroyed
  // instead of hidden, and a later use needs a new instance.
  Action = caFree;
}

void RegistraRastreabilidade()
{
  // The second function reports the current instance, which is null before creation and again
  // after the form is closed. An Owner that is not a widget gives a form without a parent.
  RegisterGlobalCreator(
      QStringLiteral("TfRastreio"),
      [](QObject* Owner) -> QObject* { return fRastreio = CreateForm<TfRastreio>(qobject_cast<QWidget*>(Owner)); },
      []() -> QObject* { return fRastreio; });
  RegisterGlobalCreator(
      QStringLiteral("Tromanio2"),
      [](QObject* Owner) -> QObject* { return romanio2 = new Tromanio2(qobject_cast<QWidget*>(Owner)); },
      []() -> QObject* { return romanio2; });
}
