/*
 * Lists the open movements that contain one product, under its code and description and above
 * their count. The constructor only lays out the window; MostraPendentes runs the query, fills the
 * labels and the grid, and blocks until the window closes. The form owns the query and the data
 * source merely refers to it, which governs the order of the clean-up.
 */
#include "mddMovPend.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The grouping adds up the lines of a movement: two lines of the product with 3 and 5 show as one
// row with Qtde 8. The type patterns are prefixes, so '1.1%' takes 1.1.01 and also 1.10. NOLOCK
// reads without waiting for other users' locks, so figures not yet committed can appear.
const char* const kSqlMovPend =
    " SELECT M.CODTMV Tipo, M.NUMEROMOV Numero, M.SERIE Serie,  M.DATAEMISSAO Emissao, M.DATAENTREGA Entrega,  "
    "SUM(T.QUANTIDADE) Qtde, M.CODCCUSTO Centro_Custo  FROM TMOV M (NOLOCK), TITMMOV T (NOLOCK)  WHERE "
    "M.CODCOLIGADA = :1 AND (M.CODTMV LIKE '1.1%' OR  M.CODTMV LIKE '2.1%') AND (M.STATUS = 'A' OR M.STATUS = "
    "'R') AND M.CODCOLIGADA = T.CODCOLIGADA AND M.IDMOV = T.IDMOV  AND T.IDPRD = :2 GROUP BY M.CODTMV, "
    "M.NUMEROMOV, M.SERIE, M.DATAEMISSAO, M.DATAENTREGA, M.CODCCUSTO ";

}  // namespace

TfdMovPendente::TfdMovPendente(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdMovPendente"));
  SetCaption(QStringLiteral("Movimentos pendentes"));
  setProperty("FormID", QStringLiteral("312214"));
  dsMovPend = new TQXSDataSource(this);
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  lblCodigo = new QLabel(this);
  lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
  lblDescricao = new QLabel(this);
  lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
  f->addRow(QStringLiteral("Produto:"), lblCodigo);
  f->addRow(QStringLiteral("Descrição:"), lblDescricao);
  v->addLayout(f);
  Grid = new TQXSDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->SetDataSource(dsMovPend);
  v->addWidget(Grid);
  auto* b = new QHBoxLayout;
  lblQuantidade = new QLabel(this);
  lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
  b->addWidget(lblQuantidade);
  b->addStretch();
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { Close(); }));
  b->addWidget(btnFechar);
  v->addLayout(b);
  resize(640, 360);
}

TfdMovPendente::~TfdMovPendente()
{
  // The query is a member and is destroyed right after this body, while the data source, a child
  // of the form, lives on until the base destructor. Without this line the source would be left
  // pointing at a destroyed query.
  dsMovPend->SetDataSet(nullptr);
  if (qMovPend)
    qMovPend->Close();
}

void TfdMovPendente::MostraPendentes(int CodColigada, int IdPrd, const QString& CodigoPrd, const QString& Descricao)
{
  // The values stand in the order of the markers: :1 is the company, :2 the product.
  qMovPend = OpenSQLQuery(QString::fromLatin1(kSqlMovPend), {CodColigada, IdPrd});
  // Tested before anything is shown, so for a product without movements the caller gets the
  // exception and no window appears.
  if (qMovPend->IsEmpty())
    throw Exception(QStringLiteral("Não existem movimentos pendentes para o produto escolhido"));
  dsMovPend->SetDataSet(qMovPend.get());
  // The first name of each pair is an alias from the SELECT, so renaming one there means renaming
  // it here. The titles hold accents and are therefore read as UTF-8.
  const std::pair<const char*, const char*> colunas[] = {{"TIPO", "Tipo"},
                                                         {"NUMERO", "Número"},
                                                         {"SERIE", "Série"},
                                                         {"EMISSAO", "Emissão"},
                                                         {"ENTREGA", "Entrega"},
                                                         {"QTDE", "Qtde"},
                                                         {"CENTRO_CUSTO", "Centro de Custo"}};
  for (const auto& [campo, titulo] : colunas) {
    TColumn* col = Grid->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    if (qstrcmp(campo, "NUMERO") == 0 || qstrcmp(campo, "QTDE") == 0)
      col->SetWidth(80);
  }
  lblCodigo->setText(CodigoPrd);
  lblDescricao->setText(Descricao);
  // This counts the grouped rows, not the units: rows with Qtde 8 and 4 give "Movimentos: 2".
  lblQuantidade->setText(QStringLiteral("Movimentos: %1").arg(qMovPend->RecordCount()));
  ShowModal();
  // ShowModal returns only once the window is closed, so the grid no longer needs the rows. The
  // query object itself stays with the form.
  qMovPend->Close();
}
