/*
 * Shows, in a modal grid, the budgeted and real quantities and values of one product, summed by
 * branch, location, cost centre and year. The constructor wires query, data source and grid;
 * Mostra then opens the queries, labels the fields, adds the columns and blocks until the form is
 * closed. Columns are built from the open query's fields, so the query has to be opened first.
 */
#include "MDdControleOrcamProduto.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "PEuMoeda.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

TfdControleOrcamentarioPrd::TfdControleOrcamentarioPrd(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdControleOrcamentarioPrd"));
  SetCaption(QStringLiteral("Controle Orçamentário"));
  auto* v = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  btnConfigurar = new QPushButton(QStringLiteral("Configurar colunas"), this);
  btnConfigurar->setObjectName(QStringLiteral("btnConfigurar"));
  connect(btnConfigurar, &QPushButton::clicked, this, Guarded([this] { btnConfigurarClick(); }));
  topo->addWidget(btnConfigurar);
  auto* f = new QFormLayout;
  lblCodigoReduzido = new QLabel(this);
  lblCodigoReduzido->setObjectName(QStringLiteral("lblCodigoReduzido"));
  lblNomeFantasia = new QLabel(this);
  lblNomeFantasia->setObjectName(QStringLiteral("lblNomeFantasia"));
  f->addRow(QStringLiteral("Código Reduzido:"), lblCodigoReduzido);
  f->addRow(QStringLiteral("Nome:"), lblNomeFantasia);
  topo->addLayout(f);
  topo->addStretch();
  v->addLayout(topo);
  qPrd = new TQXSQuery(this);
  qPrd->setObjectName(QStringLiteral("qPrd"));
  qOrcamento = new TQXSQuery(this);
  qOrcamento->setObjectName(QStringLiteral("qOrcamento"));
  dsOrcamento = new TQXSDataSource(this);
  // The grid sees qOrcamento only through this data source, so Mostra just has to open the query
  // for the rows to reach it.
  dsOrcamento->SetDataSet(qOrcamento);
  dbgOrcamento = new TQXSDBGrid(this);
  dbgOrcamento->setObjectName(QStringLiteral("dbgOrcamento"));
  dbgOrcamento->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgOrcamento->SetDataSource(dsOrcamento);
  v->addWidget(dbgOrcamento);
  resize(820, 420);
}

TfdControleOrcamentarioPrd::~TfdControleOrcamentarioPrd() = default;

void TfdControleOrcamentarioPrd::FormCreate()
{
  TfQXSForm::FormCreate();
  SetFormID(QStringLiteral("311793"));
}

void TfdControleOrcamentarioPrd::Mostra(int IDPRD)
{
  const int coligada = MdDadosApp()->GetCodColigada();
  PrepareSQLDataSet(qPrd,
                    QStringLiteral("SELECT CODCOLIGADA, IDPRD, NOMEFANTASIA, CODIGOREDUZIDO FROM TPRD WHERE "
                                   "CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"),
                    {coligada, IDPRD});
  qPrd->Open();
  lblNomeFantasia->setText(qPrd->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString());
  lblCodigoReduzido->setText(qPrd->FieldByName(QStringLiteral("CODIGOREDUZIDO"))->AsString());
  // There is no filter on the budget item's sequence, so the figures of all the items of a budget
  // are added into its year. The inner join with GFILIAL leaves out budgets whose branch has no
  // row there.
  PrepareSQLDataSet(
      qOrcamento,
      QStringLiteral("SELECT T.CODFILIAL, F.NOMEFANTASIA, T.CODLOC, T.CODCCUSTO, T.ANOORCAMENTO, "
                     "SUM(I.QUANTIDADEORCADA) QTDEORCADA, SUM(I.QUANTIDADEREAL) QTDEREAL, SUM(I.VALORORCADO) "
                     "VALORORCADO, SUM(I.VALORREAL) VALORREAL FROM TITMCONTORCAMENTARIO I JOIN TCONTORCAMENTARIO T ON "
                     "(T.CODCOLIGADA = I.CODCOLIGADA AND T.IDORCAMENTO = I.IDORCAMENTO) JOIN GFILIAL F ON "
                     "(F.CODFILIAL = T.CODFILIAL AND F.CODCOLIGADA = T.CODCOLIGADA) WHERE T.CODCOLIGADA = :CODCOLIGADA "
                     "AND T.IDPRD = :IDPRD GROUP BY T.CODFILIAL, F.NOMEFANTASIA, T.CODLOC, T.CODCCUSTO, "
                     "T.ANOORCAMENTO ORDER BY T.CODFILIAL, T.CODLOC, T.CODCCUSTO, T.ANOORCAMENTO"),
      {coligada, IDPRD});
  qOrcamento->Open();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Two decimals apply when the general parameters are not available.
  const QString mascara = FormatoCasasDecimais(p ? p->NumDecValores() : 2);
  const struct {
    const char* Nome;
    const char* Titulo;
  } colunas[] = {{"CODFILIAL", "Cod. Filial"},       {"NOMEFANTASIA", "Nome"},       {"CODLOC", "Cod. Local"},
                 {"CODCCUSTO", "Cod. Centro Custo"}, {"QTDEORCADA", "Qtde. Orçada"}, {"QTDEREAL", "Qtde. Real"},
                 {"VALORORCADO", "Valor Orçado"},    {"VALORREAL", "Valor Real"},    {"ANOORCAMENTO", "Ano Orçamento"}};
  // These names must match the columns of the SELECT above. NOMEFANTASIA is the branch's name
  // here, not the product's, which is shown in the label.
  for (const auto& c : colunas) {
    TField* f = qOrcamento->FieldByName(QLatin1String(c.Nome));
    // Set before AddColumn, which receives the label as the column title. The titles hold accented
    // letters, hence the conversion from UTF-8.
    f->DisplayLabel = QString::fromUtf8(c.Titulo);
    dbgOrcamento->AddColumn(f->FieldName, f->DisplayLabel);
    if (f->FieldName == QLatin1String("VALORORCADO") || f->FieldName == QLatin1String("VALORREAL")) {
      f->DisplayWidth = 10;
      f->DisplayFormat = mascara;
    }
  }
  // Comes after the loop, when the nine columns it works on exist.
  CarregaConfigGrid(dbgOrcamento);
  ShowModal();
}

void TfdControleOrcamentarioPrd::btnConfigurarClick()
{
  TfQXSViewConfig config;
  config.Executa(dbgOrcamento);
}

// Each consultation gets its own form, so columns are added to a fresh grid; the form is destroyed
// once Mostra returns from the modal loop.
void ConsultaControleOrcamentarioProduto(int IdPrd)
{
  std::unique_ptr<TfdControleOrcamentarioPrd> f(CreateForm<TfdControleOrcamentarioPrd>(nullptr));
  f->Mostra(IdPrd);
}
