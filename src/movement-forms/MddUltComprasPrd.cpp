/*
 * Shows, read only, the purchase movements of one product in the current company.
 * MostraUltimasComprasProduto makes the dialog, has CarregaUltimasCompras load it and shows it
 * modally. The Compras flag picks one of two statements that share the text of SqlCompras and
 * differ only in their condition. The rows reach the grid through qUltCompras and dsUltCompras,
 * while the two fields above it are filled by separate product lookups.
 */
#include "MddUltComprasPrd.h"
#include "MDLookup.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

// Condicao becomes part of the statement text, so it must come from code and may use the aliases
// m, fo, i and v. Each matching item gives a row: a movement with the product in two items appears
// twice.
QString SqlCompras(const QString& Condicao)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Either name column is returned under the alias nomefantasia, so the grid column NOMEFANTASIA
  // works for both settings.
  const QString nome =
      p && p->CampoDescreveCFO() == QLatin1String("R") ? QStringLiteral("fo.NOME") : QStringLiteral("fo.NOMEFANTASIA");
  // The nolock hints read without waiting for other users' locks, so rows of a transaction still
  // open may show up. Both texts go into one arg call, which fills the markers in a single pass
  // and does not search Condicao, with its own percent sign, for more of them.
  return QStringLiteral(
             "select m.numeromov, m.codtmv, m.codfilial, m.dataemissao, m.dataentrega, m.codcfo, %1 as nomefantasia, "
             "i.quantidade, i.PrecoUnitario, i.codund from tmov m (nolock), fcfo fo (nolock), titmmov i (nolock), "
             "titmtmv v (nolock) where m.codcolcfo = fo.codcoligada and m.codcfo = fo.codcfo and m.codcoligada = "
             "i.codcoligada and m.idmov = i.idmov and m.codcoligada = v.codcoligada and m.codtmv = v.codtmv and %2 "
             "and m.codcoligada = :codcoligada and i.idprd = :idprd")
      .arg(nome, Condicao);
}

}  // namespace

QString SQLUltimasCompras() { return SqlCompras(QStringLiteral("v.codtmv like '1.2.%' and m.status <> 'C'")); }

QString SQLPedidosPendentes() { return SqlCompras(QStringLiteral("v.tipomovcompras = '2' and m.status = 'A'")); }

QString CodigoProdutoCotacao(int IdPrd)
{
  // "0", the product code, stands when the purchasing table does not exist or has no row for the
  // company. The table is looked for first because the query would fail without it.
  QString escolha = QStringLiteral("0");
  if (ExisteTabela(DefaultConnection(), QStringLiteral("TCPARAMETROS")))
    escolha = ExecSQLValor(QStringLiteral("SELECT CODIGOPRDCOTACAO FROM TCPARAMETROS WHERE CODCOLIGADA = :1 AND "
                                          "CODFILIAL IS NULL"),
                           {QXSApplication()->GetCodColigada()}, QStringLiteral("0"))
                  .toString()
                  .trimmed();
  // The order of these fields fixes the values of coluna below. The digits mean the same columns
  // as in TfdPesqItem::Executa: "3" gives coluna 2, NUMNOFABRIC. A digit not listed, such as "4",
  // falls back to CODIGOPRD.
  const QVariantList v = BuscaCampoProduto(IdPrd, {QStringLiteral("CODIGOPRD"), QStringLiteral("CODIGOREDUZIDO"),
                                                   QStringLiteral("NUMNOFABRIC"), QStringLiteral("CODIGOAUXILIAR")});
  int coluna = 0;
  if (escolha == QLatin1String("1"))
    coluna = 1;
  else if (escolha == QLatin1String("3"))
    coluna = 2;
  else if (escolha == QLatin1String("5"))
    coluna = 3;
  // An answer with too few values or a null column gives an empty code instead of an access past
  // the end.
  return coluna < v.size() && !v.at(coluna).isNull() ? v.at(coluna).toString() : QString();
}

TfdUltComprasPrd::TfdUltComprasPrd(QWidget* Owner) : TfQXSParam(Owner)
{
  SetName(QStringLiteral("fdUltComprasPrd"));
  SetCaption(QStringLiteral("Ultimas compras do produto"));
  qUltCompras = new TQXSQuery(this);
  qUltCompras->setObjectName(QStringLiteral("qUltCompras"));
  qUltCompras->DatabaseName = DefaultDatabaseName;
  dsUltCompras = new TQXSDataSource(this);
  dsUltCompras->SetDataSet(qUltCompras);
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsUltCompras"));
  PageCtrl->addTab(pagina, QStringLiteral("Produto"));
  auto* g = new QGridLayout(pagina);
  // Each call takes two grid columns, the label in Coluna and the field beside it, hence 0 and 2
  // for the two fields and a span of 4 for the grid below.
  const auto edit = [&](const char* Nome, const QString& Rotulo, int Coluna) {
    auto* e = new QLineEdit(pagina);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setReadOnly(true);
    auto* l = new QLabel(Rotulo, pagina);
    l->setBuddy(e);
    g->addWidget(l, 0, Coluna);
    g->addWidget(e, 0, Coluna + 1);
    return e;
  };
  eCodigo = edit("eCodigo", QStringLiteral("Código:"), 0);
  eCodigo->setMaximumWidth(180);
  eDescricao = edit("eDescricao", QStringLiteral("Descrição:"), 2);
  g->setColumnStretch(3, 1);
  grdUltCompras = new TQXSDBGrid(pagina);
  grdUltCompras->setObjectName(QStringLiteral("grdUltCompras"));
  grdUltCompras->SetDataSource(dsUltCompras);
  grdUltCompras->ReadOnly = true;
  grdUltCompras->RowSelect = true;
  // Campo must match a column or alias of the SqlCompras statement.
  const struct {
    const char* Campo;
    const char* Titulo;
  } colunas[] = {{"CODCFO", "Cli/For"},           {"NOMEFANTASIA", "Nome"},
                 {"QUANTIDADE", "Quantidade"},    {"PRECOUNITARIO", "Preço Unitário"},
                 {"CODUND", "Unidade"},           {"NUMEROMOV", "Número"},
                 {"CODFILIAL", "Filial"},         {"CODTMV", "Tipo de Movimento"},
                 {"DATAEMISSAO", "Data Emissão"}, {"DATAENTREGA", "Data Entrega"}};
  for (const auto& c : colunas)
    grdUltCompras->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
  g->addWidget(grdUltCompras, 1, 0, 1, 4);
  btnCancelar->hide();
  setMinimumSize(640, 360);
  resize(860, 440);
}

// Closes the query while the grid and the data source still exist; the child objects are deleted
// later, by the base destructors.
TfdUltComprasPrd::~TfdUltComprasPrd() { qUltCompras->Close(); }

void TfdUltComprasPrd::CarregaUltimasCompras(int IdPrd, bool Compras)
{
  FIdPrd = IdPrd;
  SetCaption(Compras ? QStringLiteral("Últimas Compras do Produto")
                     : QStringLiteral("Últimos Pedidos Pendentes do Produto"));
  // Closing first lets the same dialog be loaded again for another product. The statement is set
  // before the parameters because they belong to its text, and Open comes last.
  qUltCompras->Close();
  qUltCompras->SetSQLText((Compras ? SQLUltimasCompras() : SQLPedidosPendentes()) +
                          QStringLiteral(" order by m.dataemissao desc "));
  qUltCompras->ParamByName(QStringLiteral("codcoligada"))->SetAsInteger(QXSApplication()->GetCodColigada());
  qUltCompras->ParamByName(QStringLiteral("idprd"))->SetAsInteger(IdPrd);
  qUltCompras->Open();
  eCodigo->setText(CodigoProdutoCotacao(IdPrd));
  eDescricao->setText(DescricaoProduto(IdPrd, QString()));
}

void MostraUltimasComprasProduto(int IdPrd, bool Compras)
{
  auto* f = new TfdUltComprasPrd(nullptr);
  // Releases the dialog on each way out, also when the load or ShowModal raises.
  const auto libera = qScopeGuard([f] { f->Release(); });
  f->CarregaUltimasCompras(IdPrd, Compras);
  f->ShowModal();
}
