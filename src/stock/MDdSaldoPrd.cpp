/*
 * Shows the balances, costs, stock levels, history, picture, movements and production of one
 * product, and in a second dialog its balances per location. The constructor builds queries, grids
 * and tabs according to the company's parameters, so several pages and grids may be null
 * afterwards. MostraSaldoPrd is the entry: it allows one open dialog at a time, calls Preenche to
 * open the queries, then shows it modally. InfoProduto has to be opened first, because the header,
 * history, lot page and production read from it. Movements and the balances of similar products
 * are opened later, on request. Double-clicking a balance row leads to TfdSaldoPrdLoc.
 */
#include "MDdSaldoPrd.h"
#include "MDLookup.h"
#include "MDParametros.h"
#include "MDProducaoEstoque.h"
#include "PLPluginMan.h"
#include "MDuMovUtil.h"
#include "MDvProduto.h"
#include "Main.h"
#include "PEuMoeda.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

// Points to the dialog while MostraSaldoPrd has one on its stack, and is null otherwise. It does
// not own the dialog.
TfdSaldoPrd* fdSaldoPrd = nullptr;

namespace {

// The service name under which other modules open the dialog, registered in RegistraSaldoPrd.
const QString kSaldoPrdServico = QStringLiteral("TfdSaldoPrd.MostraSaldoPrd");
const QString kEventoSaldoPrd = QStringLiteral("ccOnDialogSaldoPrd");

// The plugin manager may be absent, so a null pointer counts as no handler. BotaoCustom uses the
// answer to show or hide its button.
bool EventoSaldoPrdRegistrado()
{
  TQXSPlugin* p = QXSPlugin();
  return p && p->Commands()->IsRegistered(kEventoSaldoPrd);
}

// Both dialogs end here. The registration is checked again at the click, because the button's
// visibility was settled when the dialog was built.
void ExecutaEventoSaldoPrd(int IdPrd, int CodFilial, const QString& CodLoc)
{
  if (!EventoSaldoPrdRegistrado())
    return;
  TPrdSaldoLoc p;
  p.IdPrd = IdPrd;
  p.CodFilial = CodFilial;
  p.CodLoc = CodLoc;
  // The handler receives the address of a local record, so the pointer is good only during this
  // call.
  QXSPlugin()->Commands()->Execute(kEventoSaldoPrd, false, &p);
}

// The parent must not be null: a button made visible without a parent would open as a window of
// its own. The click is connected by each dialog, since each passes different data.
QPushButton* BotaoCustom(QWidget* Pai)
{
  auto* b = new QPushButton(QStringLiteral("Rotina Customizada"), Pai);
  b->setObjectName(QStringLiteral("btnCustom"));
  b->setVisible(EventoSaldoPrdRegistrado());
  return b;
}

// Lists the ten physical balances with their table in front, as in "TPRDLOC.SALDOFISICO1,
// TPRDLOC.SALDOFISICO2" and so on up to 10. The column names stay the same for each table, which
// lets AplicaFormatoSaldos treat the results alike.
QString SaldosSelecao(const char* Tabela)
{
  QStringList c;
  for (int n = 1; n <= 10; ++n)
    c << QStringLiteral("%1.SALDOFISICO%2").arg(QLatin1String(Tabela)).arg(n);
  return c.join(QStringLiteral(", "));
}

// The condition of a slot's effect: "A" or "D" (slot 2 also by the financial balance).
QString CondicaoSaldo(int N)
{
  // The text must keep starting with " AND (TITMTMV.EFEITOSALDOA", because btnPesquisarClick
  // searches for exactly that to find a condition already in the query. For slot 3 it tests
  // EFEITOSALDOA3 alone; slot 2 tests EFEITOSALDOA2 and EFEITOSALDOB2, all inside one pair of
  // parentheses so that the ORs do not loosen the other conditions.
  QString c = QStringLiteral(" AND (TITMTMV.EFEITOSALDOA%1='A' OR TITMTMV.EFEITOSALDOA%1='D'").arg(N);
  if (N == 2)
    c += QStringLiteral(" OR TITMTMV.EFEITOSALDOB2='A' OR TITMTMV.EFEITOSALDOB2='D'");
  return c + QStringLiteral(") ");
}

}  // namespace

// Creates all queries closed and all widgets empty; the data comes with Preenche. The order
// matters in places: queries exist before the grids that show them, and optional pages are created
// before the code that tests their pointers.
TfdSaldoPrd::TfdSaldoPrd(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdSaldoPrd"));
  SetCaption(QStringLiteral("Saldos e Custos"));
  Position = poScreenCenter;
  HelpContext = 5180;
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Like most queries here it takes the company as :1 and the product as :2, so Preenche can open
  // several of them with one parameter list.
  InfoProduto = Consulta("InfoProduto", QStringLiteral("SELECT * FROM TPRD WHERE CODCOLIGADA = :1 AND IDPRD = :2"));
  // The left joins keep a balance row even if its branch or location has no record; only the names
  // are then empty. IDPRD is not among the columns, so code that needs the product must get it
  // elsewhere.
  Saldos = Consulta("Saldos",
                    QStringLiteral("SELECT TPRDLOC.CODFILIAL, GFILIAL.NOMEFANTASIA AS NOMEFILIAL, TPRDLOC.CODLOC, "
                                   "TLOC.NOME AS NOMELOCAL, %1, TPRDLOC.SALDOFINANCEIRO2, TPRDLOC.CUSTOUNITARIO, "
                                   "TPRDLOC.CUSTOMEDIO, TPRDLOC.CUSTOREPOSICAO, TPRDLOC.CUSTOREPOSICAOB, "
                                   "TPRDLOC.PRATELEIRA FROM TPRDLOC LEFT JOIN GFILIAL ON (GFILIAL.CODCOLIGADA = "
                                   "TPRDLOC.CODCOLIGADA AND GFILIAL.CODFILIAL = TPRDLOC.CODFILIAL) LEFT JOIN TLOC ON "
                                   "(TLOC.CODCOLIGADA = TPRDLOC.CODCOLIGADA AND TLOC.CODFILIAL = TPRDLOC.CODFILIAL AND "
                                   "TLOC.CODLOC = TPRDLOC.CODLOC) WHERE TPRDLOC.CODCOLIGADA = :1 AND TPRDLOC.IDPRD = "
                                   ":2 ORDER BY TPRDLOC.CODCOLIGADA, TPRDLOC.CODFILIAL, TPRDLOC.CODLOC")
                        .arg(SaldosSelecao("TPRDLOC")));
  SaldosGrd =
      Consulta("SaldosGrd",
               QStringLiteral(
                   "SELECT TITMGRDPRDLOC.CODFILIAL, TITMGRDPRDLOC.CODLOC, TITMGRDPRDLOC.CODGRD, TITMGRD.CODITMGRD, "
                   "%1 FROM TITMGRDPRDLOC LEFT JOIN TITMGRD ON (TITMGRD.CODCOLIGADA = TITMGRDPRDLOC.CODCOLIGADA AND "
                   "TITMGRD.CODGRD = TITMGRDPRDLOC.CODGRD AND TITMGRD.NSEQITMGRD = TITMGRDPRDLOC.NSEQITMGRD) WHERE "
                   "TITMGRDPRDLOC.CODCOLIGADA = :1 AND TITMGRDPRDLOC.IDPRD = :2 ORDER BY TITMGRDPRDLOC.CODFILIAL, "
                   "TITMGRDPRDLOC.CODLOC, TITMGRDPRDLOC.CODGRD, TITMGRDPRDLOC.NSEQITMGRD")
                   .arg(SaldosSelecao("TITMGRDPRDLOC")));
  // The product is filtered on TLOTEPRD, since the balance row reaches its product through the
  // lot. The inner join therefore drops a balance whose lot does not exist.
  SaldosLote =
      Consulta("SaldosLote",
               QStringLiteral(
                   "SELECT TLOTEPRDLOC.CODFILIAL, TLOTEPRDLOC.CODLOC, TLOTEPRD.NUMLOTE, %1 FROM TLOTEPRDLOC JOIN "
                   "TLOTEPRD ON (TLOTEPRD.CODCOLIGADA = TLOTEPRDLOC.CODCOLIGADA AND TLOTEPRD.IDLOTE = "
                   "TLOTEPRDLOC.IDLOTE) WHERE TLOTEPRDLOC.CODCOLIGADA = :1 AND TLOTEPRD.IDPRD = :2 ORDER BY "
                   "TLOTEPRDLOC.CODFILIAL, TLOTEPRDLOC.CODLOC, TLOTEPRD.NUMLOTE")
                   .arg(SaldosSelecao("TLOTEPRDLOC")));
  // Each sum is named after its column, so "SUM(SALDOFISICO4) AS SALDOFISICO4" gets its label and
  // format like the plain balances. Without a GROUP BY the query gives exactly one row, even for a
  // product with no balances.
  QStringList somas;
  for (int n = 1; n <= 10; ++n)
    somas << QStringLiteral("SUM(SALDOFISICO%1) AS SALDOFISICO%1").arg(n);
  SaldoConsolidado = Consulta("SaldoConsolidado",
                              QStringLiteral("SELECT %1, SUM(SALDOFINANCEIRO2) AS SALDOFINANCEIRO2 FROM TPRDLOC WHERE "
                                             "CODCOLIGADA = :1 AND IDPRD = :2")
                                  .arg(somas.join(QStringLiteral(", "))));
  // TIPOSIMILAR null or 0 reads as "Similar", and any other value as "Substituto". The similar
  // product's id is selected for the detail queries and hidden from the grid once the query is
  // open.
  PrdSimilar =
      Consulta("PrdSimilar",
               QStringLiteral(
                   "SELECT TPRDSIMILAR.IDPRDSIMILAR, TPRD.CODIGOPRD, TPRD.NOMEFANTASIA, TPRD.NUMNOFABRIC, "
                   "TPRDSIMILAR.TIPOSIMILAR, CASE WHEN COALESCE(TPRDSIMILAR.TIPOSIMILAR, 0) <> 0 THEN 'Substituto' "
                   "ELSE 'Similar' END AS SIMILAR FROM TPRDSIMILAR JOIN TPRD ON (TPRD.CODCOLIGADA = "
                   "TPRDSIMILAR.CODCOLIGADA AND TPRD.IDPRD = TPRDSIMILAR.IDPRDSIMILAR) WHERE TPRDSIMILAR.CODCOLIGADA "
                   "= :1 AND TPRDSIMILAR.IDPRD = :2 ORDER BY TPRD.CODIGOPRD"));
  // Labels and hidden columns can be set only when the fields exist, that is after each opening.
  // Abre attaches the grid again afterwards, so that these settings reach its columns.
  PrdSimilar->AfterOpen = [](TDataSet* D) {
    for (const char* c : {"IDPRDSIMILAR", "TIPOSIMILAR"})
      D->FieldByName(QLatin1String(c))->Visible = false;
    const char* rotulos[][2] = {{"CODIGOPRD", "Código"},
                                {"NOMEFANTASIA", "Nome"},
                                {"NUMNOFABRIC", "Nº no Fabricante"},
                                {"SIMILAR", "Tipo"}};
    for (const auto& r : rotulos)
      D->FieldByName(QLatin1String(r[0]))->DisplayLabel = QString::fromUtf8(r[1]);
    D->FieldByName(QStringLiteral("NOMEFANTASIA"))->DisplayWidth = 40;
  };
  // Moving to another similar product reloads its balances. The scroll that may come with the
  // first opening has no effect, because AbreSaldosSimilar returns while the detail pages are
  // hidden.
  PrdSimilar->AfterScroll = [this](TDataSet*) { AbreSaldosSimilar(); };
  // the similar product's balances read as the product's own
  SaldosSimilar = Consulta("SaldosSimilar", Saldos->SQLText());
  SaldosGrdSimilar = Consulta("SaldosGrdSimilar", SaldosGrd->SQLText());
  SaldosLoteSimilar = Consulta("SaldosLoteSimilar", SaldosLote->SQLText());
  qLocInfo =
      Consulta("qLocInfo",
               QStringLiteral("SELECT CODFILIAL, CODLOC, SALDFISMIN, SALDOFISMAX, PONTOREPOSICAO, CONSTEORICO, "
                              "TEMPOESTQMIN, TEMPOCOMPRA, TEMPOFORNEC, TEMPOREPOSICAO, CLASSEABC, TEMPOESTQMAX, "
                              "CONSDIAPRATICO, LOTEECONCOMPRAS FROM TPRDLOCINFO WHERE CODCOLIGADA = :1 AND IDPRD "
                              "= :2 ORDER BY CODFILIAL, CODLOC"));
  // The columns follow the level at which the company keeps this data: level 1 hides both branch
  // and location, level 2 shows the branch, level 3 shows both.
  qLocInfo->AfterOpen = [p](TDataSet* D) {
    const char* rotulos[][2] = {{"CODFILIAL", "Filial"},
                                {"CODLOC", "Local"},
                                {"SALDFISMIN", "Estoque Mínimo"},
                                {"SALDOFISMAX", "Estoque Máximo"},
                                {"PONTOREPOSICAO", "Ponto de Pedido"},
                                {"CONSTEORICO", "Consumo Teórico"},
                                {"TEMPOESTQMIN", "Tempo Estoque Mínimo"},
                                {"TEMPOCOMPRA", "Tempo de Compra"},
                                {"TEMPOFORNEC", "Tempo de Fornecimento"},
                                {"TEMPOREPOSICAO", "Tempo de Reposição"},
                                {"CLASSEABC", "Classe ABC"},
                                {"TEMPOESTQMAX", "Tempo Estoque Máximo"},
                                {"CONSDIAPRATICO", "Consumo Diário Prático"},
                                {"LOTEECONCOMPRAS", "Lote de Compra"}};
    for (const auto& r : rotulos)
      D->FieldByName(QLatin1String(r[0]))->DisplayLabel = QString::fromUtf8(r[1]);
    const int nivel = p ? p->NivelLocInfo() : 0;
    D->FieldByName(QStringLiteral("CODFILIAL"))->Visible = nivel != 1;
    D->FieldByName(QStringLiteral("CODLOC"))->Visible = nivel == 3;
    if (p)
      for (const char* c :
           {"SALDFISMIN", "SALDOFISMAX", "PONTOREPOSICAO", "CONSTEORICO", "CONSDIAPRATICO", "LOTEECONCOMPRAS"})
        D->FieldByName(QLatin1String(c))->DisplayFormat = FormatoCasasDecimais(p->NumDecSaldo());
  };
  Fabric = Consulta("Fabric", QStringLiteral("SELECT NOME FROM TFAB WHERE CODCOLIGADA = :1 AND CODFAB = :2"));
  Historico = Consulta("Historico", QStringLiteral("SELECT HISTORICOCURTO, HISTORICOLONGO FROM TPRDHISTORICO WHERE "
                                                   "CODCOLIGADA = :1 AND IDPRD = :2"));
  // Movements of the product within a period and type. The end parameter :4 is exclusive: for a
  // search from 01/03 to 31/03 it holds 01/04 at midnight. Products of type S give no rows. A
  // movement of a 1.1 or 2.1 type with status F counts only if its type has AFETAESTOQUEAPOSFAT
  // set, and one with IDOBJOF only if its type starts with R and it was processed. The slot
  // condition is inserted before the ORDER BY at search time, so the WHERE part has to stay open
  // to a further AND.
  qMov = Consulta(
      "qMov",
      QStringLiteral(
          "SELECT TMOV.IDMOV, TMOV.CODTMV, TMOV.CODFILIAL, TMOV.DATAEMISSAO, TMOV.NUMEROMOV, TMOV.SERIE, TLOC.NOME AS "
          "NOMELOCAL, TITMMOV.QUANTIDADE, TITMMOV.PRECOUNITARIO, TITMMOV.VALORTOTALITEM, TMOV.STATUS, "
          "TMOV.IDMOVPEDDESDOBRADO, TMOV.IDMOVLCTPECUNO, TMOV.FLAGAGRUPADOPECUNO, TMOV.IDOBJOF FROM TITMMOV JOIN TMOV "
          "ON (TMOV.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TMOV.IDMOV = TITMMOV.IDMOV) JOIN TITMTMV ON "
          "(TITMTMV.CODCOLIGADA = TMOV.CODCOLIGADA AND TITMTMV.CODTMV = TMOV.CODTMV) JOIN TPRD ON (TPRD.CODCOLIGADA = "
          "TITMMOV.CODCOLIGADA AND TPRD.IDPRD = TITMMOV.IDPRD) LEFT JOIN TLOC ON (TLOC.CODCOLIGADA = TMOV.CODCOLIGADA "
          "AND TLOC.CODFILIAL = TMOV.CODFILIAL AND TLOC.CODLOC = TMOV.CODLOC) WHERE TITMMOV.CODCOLIGADA = :1 AND "
          "TITMMOV.IDPRD = :2 AND TMOV.DATAEMISSAO >= :3 AND TMOV.DATAEMISSAO < :4 AND TMOV.CODTMV LIKE :5 AND "
          "TMOV.STATUS NOT IN ('C', 'O', 'R') AND (TPRD.TIPO IS NULL OR TPRD.TIPO <> 'S') AND NOT (TMOV.STATUS = 'F' "
          "AND (TMOV.CODTMV LIKE '1.1%' OR TMOV.CODTMV LIKE '2.1%') AND COALESCE(TITMTMV.AFETAESTOQUEAPOSFAT, 0) = 0) "
          "AND (TMOV.IDOBJOF IS NULL OR (TITMTMV.STATUSINICIAL = 'R' AND TMOV.FLAGPROCESSADO = 1)) ORDER BY "
          "TMOV.CODTMV, TMOV.CODFILIAL, TMOV.DATAEMISSAO, TMOV.NUMEROMOV"));
  {
    // The status text is not a column of the SELECT but a calculated field, owned by the query and
    // filled by OnCalcFields for each row. Its name and kind are set before it is attached to the
    // data set.
    auto* f = new TStringField(qMov);
    f->FieldName = QStringLiteral("STATUSTEXTO");
    f->setObjectName(f->FieldName);
    f->FieldKind = fkCalculated;
    f->Size = 60;
    f->DisplayLabel = QStringLiteral("Status");
    f->SetDataSet(qMov);
  }
  // The text depends on several columns besides STATUS. They have to stay in the SELECT although
  // the AfterOpen handler hides them.
  qMov->OnCalcFields = [](TDataSet* D) {
    auto inteiro = [D](const char* c) { return D->FieldByName(QLatin1String(c))->AsInteger(); };
    D->FieldByName(QStringLiteral("STATUSTEXTO"))
        ->SetAsString(StatusMovimentoTexto(D->FieldByName(QStringLiteral("STATUS"))->AsString(),
                                           D->FieldByName(QStringLiteral("CODTMV"))->AsString(), inteiro("IDMOV"),
                                           inteiro("IDMOVPEDDESDOBRADO"), inteiro("IDMOVLCTPECUNO"),
                                           inteiro("FLAGAGRUPADOPECUNO"),
                                           !D->FieldByName(QStringLiteral("IDOBJOF"))->IsNull()));
  };
  // The seven balance queries share one formatting handler. The loop has to come after the last of
  // them is created, since it takes the pointers as they are now.
  for (TQXSQuery* q :
       {Saldos, SaldosGrd, SaldosLote, SaldoConsolidado, SaldosSimilar, SaldosGrdSimilar, SaldosLoteSimilar})
    q->AfterOpen = [this](TDataSet* D) { AplicaFormatoSaldos(D); };
  qMov->AfterOpen = [p](TDataSet* D) {
    const char* rotulos[][2] = {{"CODTMV", "Tipo"},
                                {"CODFILIAL", "Filial"},
                                {"DATAEMISSAO", "Data"},
                                {"NUMEROMOV", "Número"},
                                {"SERIE", "Série"},
                                {"NOMELOCAL", "Local"},
                                {"QUANTIDADE", "Quantidade"},
                                {"PRECOUNITARIO", "Valor Unitário"},
                                {"VALORTOTALITEM", "Valor do Item"}};
    for (const auto& r : rotulos)
      D->FieldByName(QLatin1String(r[0]))->DisplayLabel = QString::fromUtf8(r[1]);
    // Hidden but needed: IDMOV opens the movement on a double click, and the others feed the
    // status text.
    for (const char* c : {"IDMOV", "STATUS", "IDMOVPEDDESDOBRADO", "IDMOVLCTPECUNO", "FLAGAGRUPADOPECUNO", "IDOBJOF"})
      D->FieldByName(QLatin1String(c))->Visible = false;
    D->FieldByName(QStringLiteral("DATAEMISSAO"))->DisplayFormat = QStringLiteral("dd/mm/yyyy");
    if (p)
      for (const char* c : {"PRECOUNITARIO", "VALORTOTALITEM"})
        D->FieldByName(QLatin1String(c))->DisplayFormat = FormatoCasasDecimais(p->NumDecValores());
  };

  auto* v = new QVBoxLayout(this);
  // the product's identification and prices
  auto* cabecalho = new QGridLayout;
  // Titles and values fill columns 0 to 7 in four pairs; the empty column 8 takes the spare width
  // and keeps the pairs together on the left.
  cabecalho->setColumnStretch(8, 1);
  NovoValor(cabecalho, 0, 0, QStringLiteral("Código:"), "CODIGOPRD");
  NovoValor(cabecalho, 0, 2, QStringLiteral("Unidade de Controle:"), "CODUNDCONTROLE");
  NovoValor(cabecalho, 0, 4, QStringLiteral("Código Reduzido:"), "CODIGOREDUZIDO");
  NovoValor(cabecalho, 0, 6, QStringLiteral("Data de Cadastro:"), "DTCADASTRAMENTO");
  NovoValor(cabecalho, 1, 0, QStringLiteral("Nome:"), "NOMEFANTASIA");
  NovoValor(cabecalho, 1, 4, QStringLiteral("Código Auxiliar:"), "CODIGOAUXILIAR");
  using Usa = bool (TCacheParItemGerais::*)() const;
  using Nome = const QString& (TCacheParItemGerais::*)() const;
  // Member function pointers let the loop below treat the five numbered getters as a list. Entry n
  // - 1 belongs to price n in both arrays, so their order must match.
  const Usa usaPreco[] = {&TCacheParItemGerais::UsaPrecoProd1, &TCacheParItemGerais::UsaPrecoProd2,
                          &TCacheParItemGerais::UsaPrecoProd3, &TCacheParItemGerais::UsaPrecoProd4,
                          &TCacheParItemGerais::UsaPrecoProd5};
  const Nome nomePreco[] = {&TCacheParItemGerais::NomeDoPrecoProd1, &TCacheParItemGerais::NomeDoPrecoProd2,
                            &TCacheParItemGerais::NomeDoPrecoProd3, &TCacheParItemGerais::NomeDoPrecoProd4,
                            &TCacheParItemGerais::NomeDoPrecoProd5};
  for (int n = 1; n <= 5; ++n) {
    const bool usa = p && (p->*usaPreco[n - 1])();
    const QString nome = p ? (p->*nomePreco[n - 1])().trimmed() : QString();
    const QByteArray campo = QStringLiteral("PRECO%1").arg(n).toLatin1();
    // Four prices fit on a line. Price 1 goes to row 2, column 0, price 4 to row 2, column 6, and
    // price 5 wraps to row 3, column 0. A price without a configured name is titled "Preço" and
    // its number.
    QLabel* valor = NovoValor(cabecalho, 2 + (n - 1) / 4, ((n - 1) % 4) * 2,
                              (nome.isEmpty() ? QStringLiteral("Preço %1").arg(n) : nome) + u':', campo.constData());
    valor->setVisible(usa);
    // The title is never empty here, because it ends with a colon at least, so Rotulo finds a
    // label for each price.
    Rotulo(QString::fromLatin1(campo))->setVisible(usa);
  }
  v->addLayout(cabecalho);
  pcPrincipal = new QTabWidget(this);
  pcPrincipal->setObjectName(QStringLiteral("pcPrincipal"));
  v->addWidget(pcPrincipal, 1);
  auto* tsSaldosCustos = new QWidget;
  tsSaldosCustos->setObjectName(QStringLiteral("tsSaldosCustos"));
  pcPrincipal->addTab(tsSaldosCustos, QStringLiteral("&Saldos e Custos"));
  auto* vs = new QVBoxLayout(tsSaldosCustos);
  auto* grupos = new QHBoxLayout;
  // Creates a group box, stores it in the member passed by reference and returns its grid layout.
  // The variable lg is then reused for each group in turn.
  auto grupo = [this, grupos](const char* Nome, const QString& Titulo, QGroupBox*& G) {
    G = new QGroupBox(Titulo, this);
    G->setObjectName(QLatin1String(Nome));
    grupos->addWidget(G);
    return new QGridLayout(G);
  };
  QGridLayout* lg = grupo("gbPosicaoGeral", QStringLiteral("Posição Geral do Estoque"), gbPosicaoGeral);
  NovoValor(lg, 0, 0, QStringLiteral("Estoque Mínimo:"), "ESTOQUEMINIMO");
  NovoValor(lg, 1, 0, QStringLiteral("Estoque Máximo:"), "ESTOQUEMAXIMO");
  NovoValor(lg, 2, 0, QStringLiteral("Ponto de Pedido:"), "PONTODEPEDIDO");
  lg = grupo("gbCustoGeral", QStringLiteral("Custo/Data Geral"), gbCustoGeral);
  const QString reposicao = p ? p->NomeCustoReposicao().trimmed() : QString(),
                reposicaoB = p ? p->NomeCustoReposicaoB().trimmed() : QString();
  const struct {
    const char* Custo;
    const char* Data;
    QString Titulo;
  } custos[] = {{"CUSTOUNITARIO", "DTCUSTOUNITARIO", QStringLiteral("Custo Unitário:")},
                {"CUSTOMEDIO", "DATACUSTOMEDIO", QStringLiteral("Custo Médio:")},
                {"CUSTOREPOSICAO", "DTULTIMACOMPRA",
                 (reposicao.isEmpty() ? QStringLiteral("Custo de Reposição") : reposicao) + u':'},
                {"CUSTOREPOSICAOB", "DTULTIMACOMPRAB",
                 (reposicaoB.isEmpty() ? QStringLiteral("Custo de Reposição B") : reposicaoB) + u':'}};
  // Each cost takes one row: title and value in columns 0 and 1, its date in column 3. The dates
  // are created without a title, so Rotulo gives null for them and only Valor may be used.
  for (int i = 0; i < 4; ++i) {
    NovoValor(lg, i, 0, custos[i].Titulo, custos[i].Custo);
    NovoValor(lg, i, 2, QString(), custos[i].Data);
  }
  lg = grupo("gbSaldoGeral", QStringLiteral("Saldo Geral"), gbSaldoGeral);
  NovoValor(lg, 0, 0, QStringLiteral("Físico:"), "SALDOGERALFISICO");
  NovoValor(lg, 1, 0, QStringLiteral("Financeiro:"), "SALDOGERALFINANC");
  vs->addLayout(grupos);
  pcSaldos = new QTabWidget(tsSaldosCustos);
  pcSaldos->setObjectName(QStringLiteral("pcSaldos"));
  vs->addWidget(pcSaldos);
  // Adds a page with one read-only grid to pcSaldos and returns the grid. The page itself goes out
  // through the reference, as Preenche needs tsSaldo and tsSaldoLote to select or hide them.
  auto pagina = [this](const char* Nome, const QString& Titulo, const char* NomeGrade, TQXSQuery* Dados,
                       QWidget*& Pagina) {
    Pagina = new QWidget;
    Pagina->setObjectName(QLatin1String(Nome));
    pcSaldos->addTab(Pagina, Titulo);
    auto* l = new QVBoxLayout(Pagina);
    TQXSDBGrid* g = Grade(Pagina, NomeGrade, Dados);
    l->addWidget(g);
    return g;
  };
  gridSaldos = pagina("tsSaldo", QStringLiteral("Saldo"), "gridSaldos", Saldos, tsSaldo);
  connect(gridSaldos, &QAbstractItemView::doubleClicked, this, Guarded([this] { gridSaldosDblClick(); }));
  // Without numbered grids in the company both the page and gridSaldosGrd stay null. The similar
  // products' pages below use that pointer as their condition.
  if (p && p->UsaGradeNumerada() != 0)
    gridSaldosGrd = pagina("tsSaldoGrade", QStringLiteral("Saldo por Grade"), "gridSaldosGrd", SaldosGrd, tsSaldoGrade);
  // The lot page is always created, and Preenche shows or hides its tab for the product at hand.
  gridSaldosLote = pagina("tsSaldoLote", QStringLiteral("Saldo por Lote"), "gridSaldosLote", SaldosLote, tsSaldoLote);
  gridConsolidado =
      pagina("tsConsolidado", QStringLiteral("Consolidado"), "gridConsolidado", SaldoConsolidado, tsConsolidado);
  if (p && p->UsaPrdSimilar()) {
    gridSimilares = pagina("tsSimilares", QStringLiteral("S&imilares"), "gridSimilares", PrdSimilar, tsSimilares);
    pcPrincipal->setTabText(0, QStringLiteral("Saldos e Custos / Similares "));
    // The cast holds because the lambda above gives each page a QVBoxLayout.
    auto* l = static_cast<QVBoxLayout*>(tsSimilares->layout());
    pnlSaldoSimilar = new QWidget(tsSimilares);
    pnlSaldoSimilar->setObjectName(QStringLiteral("pnlSaldoSimilar"));
    auto* hb = new QHBoxLayout(pnlSaldoSimilar);
    hb->setContentsMargins(0, 0, 0, 0);
    btnSaldoSimilar = new QPushButton(QStringLiteral("Saldo similares"), pnlSaldoSimilar);
    btnSaldoSimilar->setObjectName(QStringLiteral("btnSaldoSimilar"));
    connect(btnSaldoSimilar, &QPushButton::clicked, this, Guarded([this] { MostraSaldosSimilares(); }));
    hb->addWidget(btnSaldoSimilar);
    hb->addStretch(1);
    l->addWidget(pnlSaldoSimilar);
    pcSimilares = new QTabWidget(tsSimilares);
    pcSimilares->setObjectName(QStringLiteral("pcSimilares"));
    pcSimilares->setFixedHeight(160);
    // Hidden on purpose until the button is pressed: AbreSaldosSimilar takes this state as the
    // sign that no detail is wanted, which spares three queries on each scroll.
    pcSimilares->setVisible(false);
    l->addWidget(pcSimilares);
    auto similar = [this](const char* Nome, const QString& Titulo, TQXSQuery* Dados) {
      auto* pagina = new QWidget;
      pagina->setObjectName(QLatin1String(Nome));
      pcSimilares->addTab(pagina, Titulo);
      auto* lp = new QVBoxLayout(pagina);
      lp->setContentsMargins(2, 2, 2, 2);
      // The grid's name comes from the page's by replacing the "ts" prefix: "tsSaldosSimilar"
      // becomes "gridSaldosSimilar". Names passed here must therefore begin with two characters to
      // be dropped.
      TQXSDBGrid* g = Grade(pagina, QByteArray("grid").append(Nome + 2).constData(), Dados);
      lp->addWidget(g);
      return g;
    };
    gridSaldosSimilar = similar("tsSaldosSimilar", QStringLiteral("Saldo"), SaldosSimilar);
    connect(gridSaldosSimilar, &QAbstractItemView::doubleClicked, this,
            Guarded([this] { gridSaldosSimilarDblClick(); }));
    if (gridSaldosGrd)
      gridSaldosGrdSimilar = similar("tsSaldosGrdSimilar", QStringLiteral("Saldo por Grade"), SaldosGrdSimilar);
    gridSaldosLoteSimilar = similar("tsSaldosLoteSimilar", QStringLiteral("Saldo por Lote"), SaldosLoteSimilar);
  }

  // the stock data per branch and location, when the company keeps it so
  if (UsaNivelInfoLocal()) {
    tsInfoEstoque = new QWidget;
    tsInfoEstoque->setObjectName(QStringLiteral("tsInfoEstoque"));
    pcPrincipal->addTab(tsInfoEstoque, QStringLiteral("Informações de Estoque"));
    auto* l = new QVBoxLayout(tsInfoEstoque);
    gridLocInfo = Grade(tsInfoEstoque, "gridLocInfo", qLocInfo);
    l->addWidget(gridLocInfo);
  }
  // The general stock position and the tab by branch and location exclude each other: when the tab
  // was created, the group is hidden.
  gbPosicaoGeral->setVisible(!tsInfoEstoque);

  tsMovimentos = new QWidget;
  tsMovimentos->setObjectName(QStringLiteral("tsMovimentos"));
  pcPrincipal->addTab(tsMovimentos, QStringLiteral("Movimentos"));
  auto* vm = new QVBoxLayout(tsMovimentos);
  auto* filtro = new QHBoxLayout;
  edDataInicial = new QDateEdit(tsMovimentos);
  edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
  edDataInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  edDataFinal = new QDateEdit(tsMovimentos);
  edDataFinal->setObjectName(QStringLiteral("edDataFinal"));
  edDataFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  cbSaldo = new QComboBox(tsMovimentos);
  cbSaldo->setObjectName(QStringLiteral("cbSaldo"));
  // The blank first entry carries 0, which btnPesquisarClick refuses, so a slot has to be chosen
  // deliberately. The others carry their number, 1 to 10, whatever name the company gives them.
  cbSaldo->addItem(QString(), 0);
  for (int n = 1; n <= 10; ++n)
    cbSaldo->addItem(p ? p->GetNomeSaldo(n) : QStringLiteral("Saldo %1").arg(n), n);
  cbTipoMov = new QComboBox(tsMovimentos);
  cbTipoMov->setObjectName(QStringLiteral("cbTipoMov"));
  // Unlike the blank slot, a blank type is valid and stands for all types. The entries carry the
  // bare code as data, since the visible text also holds the name.
  cbTipoMov->addItem(QString(), QString());
  ForEachSQLRecord(QStringLiteral("SELECT CODTMV, NOME FROM TTMV WHERE CODCOLIGADA = :1 ORDER BY CODTMV"),
                   {CurrentCodColigada()}, [this](TDataSet* D) {
                     const QString c = D->FieldByName(QStringLiteral("CODTMV"))->AsString();
                     cbTipoMov->addItem(c + QStringLiteral(" - ") + D->FieldByName(QStringLiteral("NOME"))->AsString(),
                                        c);
                   });
  btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), tsMovimentos);
  btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
  connect(btnPesquisar, &QPushButton::clicked, this, Guarded([this] { btnPesquisarClick(); }));
  for (auto [rotulo, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
           {"De:", edDataInicial}, {"Até:", edDataFinal}, {"Saldo:", cbSaldo}, {"Tipo:", cbTipoMov}}) {
    filtro->addWidget(new QLabel(QString::fromUtf8(rotulo), tsMovimentos));
    filtro->addWidget(w);
  }
  filtro->addWidget(btnPesquisar);
  vm->addLayout(filtro);
  gridMov = Grade(tsMovimentos, "gridMov", qMov);
  connect(gridMov, &QAbstractItemView::doubleClicked, this, Guarded([this] { gridMovDblClick(); }));
  vm->addWidget(gridMov, 1);

  // the product's manufacturer, history and picture
  tsHistorico = new QWidget;
  tsHistorico->setObjectName(QStringLiteral("tsHistorico"));
  // Inserted as the second tab although built after the others. The production page goes in at
  // index 2 next, so the order becomes balances, history, production, stock information,
  // movements. Balances must stay at index 0, which Preenche selects.
  pcPrincipal->insertTab(1, tsHistorico, QStringLiteral("Histórico"));
  auto* vh = new QVBoxLayout(tsHistorico);
  gbFabricante = new QGroupBox(QStringLiteral("Fabricante:"), tsHistorico);
  gbFabricante->setObjectName(QStringLiteral("gbFabricante"));
  auto* hf = new QHBoxLayout(gbFabricante);
  lblFabricante = new QLabel(gbFabricante);
  lblFabricante->setObjectName(QStringLiteral("lblFabricante"));
  hf->addWidget(lblFabricante);
  vh->addWidget(gbFabricante);
  auto* hh = new QHBoxLayout;
  memHistorico = new QPlainTextEdit(tsHistorico);
  memHistorico->setObjectName(QStringLiteral("memHistorico"));
  memHistorico->setReadOnly(true);
  hh->addWidget(memHistorico, 1);
  auto* vf = new QVBoxLayout;
  sbFoto = new QScrollArea(tsHistorico);
  sbFoto->setObjectName(QStringLiteral("sbFoto"));
  sbFoto->setMinimumSize(220, 180);
  // Created without a parent because setWidget below hands it to the scroll area, which owns it
  // from then on.
  imgFoto = new QLabel;
  imgFoto->setObjectName(QStringLiteral("imgFoto"));
  imgFoto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The mouse events of the picture reach this dialog's eventFilter, which turns them into
  // dragging.
  imgFoto->installEventFilter(this);
  sbFoto->setWidget(imgFoto);
  vf->addWidget(sbFoto, 1);
  chkAjustarTamanho = new QCheckBox(QStringLiteral("Ajustar Tamanho"), tsHistorico);
  chkAjustarTamanho->setObjectName(QStringLiteral("chkAjustarTamanho"));
  connect(chkAjustarTamanho, &QCheckBox::toggled, this, [this] { AjustaFoto(); });
  vf->addWidget(chkAjustarTamanho);
  hh->addLayout(vf);
  vh->addLayout(hh, 1);

  // production in progress, while the production module is integrated
  if (p && p->IntegradoQxFabrix()) {
    // The pointer stays null when production is not integrated, and PreencheProducao then returns
    // at once.
    tsProducao = new QWidget;
    tsProducao->setObjectName(QStringLiteral("tsProducao"));
    pcPrincipal->insertTab(2, tsProducao, QStringLiteral("Saldo em Produção"));
    auto* vp = new QVBoxLayout(tsProducao);
    lblTotalProducao = new QLabel(tsProducao);
    lblTotalProducao->setObjectName(QStringLiteral("lblTotalProducao"));
    vp->addWidget(lblTotalProducao);
    // Built by hand and not through Grade, so it is absent from FGrades. Abre does not refresh it
    // and GradeAtual does not return it; PreencheProducao attaches its data itself.
    gridProducao = new TQXSDBGrid(tsProducao);
    gridProducao->setObjectName(QStringLiteral("gridProducao"));
    gridProducao->ReadOnly = true;
    FFonteProducao = new TDataSource(this);
    gridProducao->SetDataSource(FFonteProducao);
    vp->addWidget(gridProducao, 1);
  }

  auto* rodape = new QHBoxLayout;
  btnConfigurar = new QPushButton(QStringLiteral("Configurar colunas"), this);
  btnConfigurar->setObjectName(QStringLiteral("btnConfigurar"));
  connect(btnConfigurar, &QPushButton::clicked, this, Guarded([this] {
            // GradeAtual may find no grid, for example on the history or production tab; the
            // button then does nothing.
            if (TQXSDBGrid* g = GradeAtual()) {
              TfQXSViewConfig dlg(this);
              dlg.Executa(g);
            }
          }));
  rodape->addWidget(btnConfigurar);
  btnCustom = BotaoCustom(this);
  connect(btnCustom, &QPushButton::clicked, this, Guarded([this] { btnCustomClick(); }));
  rodape->addWidget(btnCustom);
  rodape->addStretch(1);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  connect(btnFechar, &QPushButton::clicked, this, [this] { Close(); });
  rodape->addWidget(btnFechar);
  v->addLayout(rodape);
  resize(900, 560);
}

// Covers an exception thrown in Preenche or ShowModal, where MostraSaldoPrd does not get to clear
// the pointer itself. The comparison leaves the pointer alone if it refers to another dialog.
TfdSaldoPrd::~TfdSaldoPrd()
{
  if (fdSaldoPrd == this)
    fdSaldoPrd = nullptr;
}

// The query belongs to the dialog and is destroyed with it. It stays closed; the text waits for
// its parameters until Abre or PrepareSQLDataSet.
TQXSQuery* TfdSaldoPrd::Consulta(const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(this);
  q->setObjectName(QLatin1String(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

// Gives the grid a data source of its own and records the pair in FGrades. That list is how Abre
// finds the grids of a query and GradeAtual the one in use, so a grid meant for either has to be
// created here.
TQXSDBGrid* TfdSaldoPrd::Grade(QWidget* Pai, const char* Nome, TQXSQuery* Dados)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QLatin1String(Nome));
  auto* fonte = new TDataSource(this);
  fonte->SetDataSet(Dados);
  g->SetDataSource(fonte);
  g->ReadOnly = true;
  FGrades.push_back({g, fonte});
  return g;
}

// Closes, binds the parameters by position and opens again, so it serves for the first load and
// for each reload. Most callers pass the query's own text; the movement search passes a changed
// one.
void TfdSaldoPrd::Abre(TQXSQuery* Q, const QString& SQL, const QVariantList& Parametros)
{
  Q->Close();
  PrepareSQLDataSet(Q, SQL, Parametros);
  Q->Open();
  // the grids take the labels and hidden columns set once the fields exist, then the
  // user's layout
  for (const auto& [grade, fonte] : FGrades)
    if (fonte->DataSet() == Q) {
      // The open has already run the AfterOpen handlers, so attaching again lets the grid pick up
      // labels, formats and hidden columns. The saved layout must come after that, or it would be
      // applied to columns about to be replaced.
      grade->SetDataSource(fonte);
      CarregaConfigGrid(grade);
    }
}

TQXSDBGrid* TfdSaldoPrd::GradeAtual() const
{
  // the grid the user is in, else the first one the page shows
  TQXSDBGrid* visivel = nullptr;
  // The list is in order of creation. On the similar products page, with no grid focused, this
  // gives the list of similar products and not the balances below it. Grids on tabs not in front
  // are not visible and are skipped.
  for (const auto& g : FGrades) {
    if (!g.first->isVisible())
      continue;
    if (g.first->hasFocus())
      return g.first;
    if (!visivel)
      visivel = g.first;
  }
  return visivel;
}

// One handler for seven queries with different columns, hence FindField with a null check where a
// missing column is expected. Without parameters it leaves the fields with their raw names and
// default formats.
void TfdSaldoPrd::AplicaFormatoSaldos(TDataSet* D)
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p)
    return;
  for (int n = 1; n <= 10; ++n)
    if (TField* f = D->FindField(QStringLiteral("SALDOFISICO%1").arg(n))) {
      // The slot's label is the name the company gave it, so the same balance reads the same in
      // the grids and in the slot list of the movement search.
      f->DisplayLabel = p->GetNomeSaldo(n);
      f->DisplayFormat = FormatoCasasDecimais(p->NumDecSaldo());
    }
  for (const char* c : {"SALDOFINANCEIRO2", "CUSTOUNITARIO", "CUSTOMEDIO", "CUSTOREPOSICAO", "CUSTOREPOSICAOB"})
    if (TField* f = D->FindField(QLatin1String(c)))
      f->DisplayFormat = FormatoCasasDecimais(p->NumDecCusto());
  const char* rotulos[][2] = {{"CODFILIAL", "Filial"}, {"NOMEFILIAL", "Nome Filial"},
                              {"CODLOC", "Local"},     {"NOMELOCAL", "Nome Local"},
                              {"CODGRD", "Grade"},     {"CODITMGRD", "Item da Grade"},
                              {"NUMLOTE", "Lote"}};
  for (const auto& r : rotulos)
    if (TField* f = D->FindField(QLatin1String(r[0])))
      f->DisplayLabel = QString::fromUtf8(r[1]);
}

// Loads one product into the dialog. The header, lot and production steps read InfoProduto, so
// they must follow the loop that opens it. Movements are left closed until the user searches.
void TfdSaldoPrd::Preenche(int IdPrd, bool AbreMovimento)
{
  // Set before the other steps, because PreencheInfoEstoque, PreencheHistorico and
  // PreencheProducao take the product from here and not as an argument.
  FIdPrd = IdPrd;
  FAbreMovimento = AbreMovimento;
  edDataInicial->setDate(QDate::currentDate());
  edDataFinal->setDate(QDate::currentDate());
  const QVariantList chave{CurrentCodColigada(), IdPrd};
  for (TQXSQuery* q : {InfoProduto, Saldos, SaldosGrd, SaldosLote, SaldoConsolidado, PrdSimilar}) {
    Abre(q, q->SQLText(), chave);
  }
  const QString codigo = InfoProduto->FieldByName(QStringLiteral("CODIGOPRD"))->AsString(),
                nome = InfoProduto->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString();
  SetCaption(codigo + QStringLiteral(" - ") + nome);
  PreencheCabecalho();
  PreencheInfoEstoque();
  const int lote = pcSaldos->indexOf(tsSaldoLote);
  // Only a product with CONTROLADOPORLOTE equal to 1 shows the lot tab. The tab is hidden and not
  // removed, so the indexes of the others do not move.
  pcSaldos->setTabVisible(lote, InfoProduto->FieldByName(QStringLiteral("CONTROLADOPORLOTE"))->AsInteger() == 1);
  PreencheHistorico();
  PreencheProducao();
  // Done last, so the dialog opens on the balances whatever the steps above did to the tabs.
  pcPrincipal->setCurrentIndex(0);
  pcSaldos->setCurrentWidget(tsSaldo);
}

// Puts an optional title at the given column and the value in the next one, and records both under
// the field name. Each field name may be used once, since a second insert would replace the entry
// and leave the first label unreachable.
QLabel* TfdSaldoPrd::NovoValor(QGridLayout* L, int Linha, int Coluna, const QString& Titulo, const char* Campo)
{
  const QString campo = QLatin1String(Campo);
  if (!Titulo.isEmpty()) {
    auto* r = new QLabel(Titulo, this);
    r->setObjectName(QStringLiteral("lbl") + campo);
    L->addWidget(r, Linha, Coluna);
    FRotulos.insert(campo, r);
  }
  auto* v = new QLabel(this);
  v->setObjectName(QStringLiteral("val") + campo);
  v->setTextInteractionFlags(Qt::TextSelectableByMouse);
  L->addWidget(v, Linha, Coluna + 1);
  FValores.insert(campo, v);
  return v;
}

// Gives null for a field that NovoValor did not lay out. Callers use the result unchecked, so a
// field must be added in the constructor before it is filled.
QLabel* TfdSaldoPrd::Valor(const QString& Campo) const { return FValores.value(Campo); }

QLabel* TfdSaldoPrd::Rotulo(const QString& Campo) const { return FRotulos.value(Campo); }

// Decides in the constructor whether the stock information tab exists. Levels 2 and 3 always want
// it. Level 1 wants it only if the company does not keep stock levels on the product; if it does,
// the general position group shows them instead. Any other level gives false.
bool TfdSaldoPrd::UsaNivelInfoLocal()
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p)
    return false;
  const int nivel = p->NivelLocInfo();
  return (!p->CadastraNiveisEstoque() && nivel == 1) || nivel == 2 || nivel == 3;
}

// Copies the open InfoProduto row into the labels made by NovoValor. Balances, costs and values
// each have their own number of decimals, and all three fall back to 2 without parameters.
void TfdSaldoPrd::PreencheCabecalho()
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString saldo = FormatoCasasDecimais(p ? p->NumDecSaldo() : 2),
                custo = FormatoCasasDecimais(p ? p->NumDecCusto() : 2),
                valor = FormatoCasasDecimais(p ? p->NumDecValores() : 2);
  auto campo = [this](const char* C) { return InfoProduto->FieldByName(QLatin1String(C)); };
  auto numero = [&](const char* C, const QString& Mascara) {
    Valor(QLatin1String(C))->setText(DbConvert::FormatFloat(Mascara, campo(C)->AsFloat()));
  };
  // a date shows only when it is above zero
  auto data = [&](const char* C) {
    const TField* f = campo(C);
    // Day zero of the Delphi date scale is 30/12/1899, so a stored 0 arrives as that day and
    // counts as no date. The label is hidden as well as emptied.
    const bool tem = !f->IsNull() && f->AsDateTime().date() > QDate(1899, 12, 30);
    Valor(QLatin1String(C))->setText(tem ? f->AsDateTime().toString(QStringLiteral("dd/MM/yyyy")) : QString());
    Valor(QLatin1String(C))->setVisible(tem);
  };
  for (const char* c : {"CODIGOPRD", "CODUNDCONTROLE", "CODIGOREDUZIDO", "NOMEFANTASIA", "CODIGOAUXILIAR"})
    Valor(QLatin1String(c))->setText(campo(c)->AsString());
  data("DTCADASTRAMENTO");
  // All five prices are filled, including those the constructor hid; visibility is settled there
  // and not touched here. The temporary byte array lives until the call returns, so the pointer is
  // valid throughout.
  for (int n = 1; n <= 5; ++n)
    numero(QStringLiteral("PRECO%1").arg(n).toLatin1().constData(), valor);
  // the general position: the product's first level, when levels are kept
  const bool niveis = p && p->CadastraNiveisEstoque();
  // The label's key and the column differ: the label ESTOQUEMINIMO shows the column
  // ESTOQUEMINIMO1, and likewise for the other two.
  const char* posicao[][2] = {{"ESTOQUEMINIMO", "ESTOQUEMINIMO1"},
                              {"ESTOQUEMAXIMO", "ESTOQUEMAXIMO1"},
                              {"PONTODEPEDIDO", "PONTODEPEDIDO1"}};
  for (const auto& c : posicao)
    Valor(QLatin1String(c[0]))->setText(niveis ? DbConvert::FormatFloat(saldo, campo(c[1])->AsFloat()) : QString());
  for (const char* c : {"CUSTOUNITARIO", "CUSTOMEDIO", "CUSTOREPOSICAO", "CUSTOREPOSICAOB"})
    numero(c, custo);
  for (const char* c : {"DTCUSTOUNITARIO", "DATACUSTOMEDIO", "DTULTIMACOMPRA", "DTULTIMACOMPRAB"})
    data(c);
  // first or last in: no average cost
  const int calculo = campo("TIPOCALCULOCUSTO")->AsInteger();
  // Calculation types 1 and 2 hide the title, value and date of the average cost; the remaining
  // types show it.
  const bool medio = calculo != 1 && calculo != 2;
  Rotulo(QStringLiteral("CUSTOMEDIO"))->setVisible(medio);
  Valor(QStringLiteral("CUSTOMEDIO"))->setVisible(medio);
  // Has to come after the date loop, which may just have made this label visible. When the average
  // applies, the loop's own choice stands.
  if (!medio)
    Valor(QStringLiteral("DATACUSTOMEDIO"))->setVisible(false);
  numero("SALDOGERALFISICO", saldo);
  numero("SALDOGERALFINANC", custo);
}

// The query belongs to the optional tab, so without the tab it is not opened at all.
void TfdSaldoPrd::PreencheInfoEstoque()
{
  if (!tsInfoEstoque)
    return;
  Abre(qLocInfo, qLocInfo->SQLText(), {CurrentCodColigada(), FIdPrd});
}

// Swaps the button for the detail pages. The pages must be made visible before the last call,
// because AbreSaldosSimilar returns while they are hidden.
void TfdSaldoPrd::MostraSaldosSimilares()
{
  if (!pcSimilares)
    return;
  pnlSaldoSimilar->setVisible(false);
  pcSimilares->setVisible(true);
  pcSimilares->setCurrentIndex(0);
  AbreSaldosSimilar();
}

void TfdSaldoPrd::AbreSaldosSimilar()
{
  // detail of the similar product under the cursor, once its pages are shown
  if (!pcSimilares || pcSimilares->isHidden())
    return;
  // With no similar product under the cursor the queries are opened for product 0, so the grids do
  // not go on showing the balances of the product selected before.
  const QVariantList chave{CurrentCodColigada(),
                           PrdSimilar->Active() && !PrdSimilar->IsEmpty()
                               ? PrdSimilar->FieldByName(QStringLiteral("IDPRDSIMILAR"))->AsInteger()
                               : 0};
  for (TQXSQuery* q : {SaldosSimilar, SaldosGrdSimilar, SaldosLoteSimilar}) {
    Abre(q, q->SQLText(), chave);
  }
}

// Fills the manufacturer, the history text and the picture. The two queries have no grid attached,
// so they are opened directly and not through Abre.
void TfdSaldoPrd::PreencheHistorico()
{
  const int coligada = CurrentCodColigada();
  Fabric->Close();
  PrepareSQLDataSet(Fabric, Fabric->SQLText(),
                    {coligada, InfoProduto->FieldByName(QStringLiteral("CODFAB"))->AsString()});
  Fabric->Open();
  lblFabricante->setText(Fabric->IsEmpty() ? QString() : Fabric->FieldByName(QStringLiteral("NOME"))->AsString());
  Historico->Close();
  PrepareSQLDataSet(Historico, Historico->SQLText(), {coligada, FIdPrd});
  Historico->Open();
  // the long history when the company keeps it
  const bool longo = BuscaCampoParametro(QStringLiteral("TIPOHISTORICO")).toInt() != 0;
  memHistorico->setPlainText(
      Historico->IsEmpty()
          ? QString()
          : Historico->FieldByName(longo ? QStringLiteral("HISTORICOLONGO") : QStringLiteral("HISTORICOCURTO"))
                ->AsString());
  // Cleared first, so a product without an image, or with data that cannot be read as one, leaves
  // a null pixmap, and AjustaFoto then empties the label.
  FFoto = QPixmap();
  const TField* imagem = InfoProduto->FieldByName(QStringLiteral("IDIMAGEM"));
  if (!imagem->IsNull()) {
    const QVariant v =
        ExecSQLValor(QStringLiteral("SELECT IMAGEM FROM GIMAGEM WHERE ID = :1"), {imagem->AsInteger()}, QVariant());
    // The image may arrive wrapped as a blob or as a plain byte array, so both forms are reduced
    // to bytes before loading.
    const QByteArray bytes = IsBlobVariant(v) ? GetBlobVariantData(v) : v.toByteArray();
    FFoto.loadFromData(bytes);
  }
  // Puts the picture back at the corner, undoing any earlier drag.
  imgFoto->move(0, 0);
  AjustaFoto();
}

// Shows FFoto in its own size or fitted to the visible area. It runs when the history is filled
// and when the check box changes.
void TfdSaldoPrd::AjustaFoto()
{
  if (FFoto.isNull()) {
    imgFoto->clear();
    imgFoto->resize(0, 0);
    return;
  }
  if (chkAjustarTamanho->isChecked()) {
    const QSize area = sbFoto->viewport()->size();
    // The proportions are kept: a picture of 800 by 600 in an area of 200 by 180 becomes 200 by
    // 150. Scaling starts from FFoto and not from the pixmap on display, so switching back and
    // forth loses no quality.
    imgFoto->setPixmap(FFoto.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgFoto->move(0, 0);
  } else
    imgFoto->setPixmap(FFoto);
  // The scroll area does not resize its widget by default, so the label takes the size of the
  // pixmap here; the scroll bars follow from that size.
  imgFoto->resize(imgFoto->pixmap().size());
}

bool TfdSaldoPrd::eventFilter(QObject* Objeto, QEvent* Evento)
{
  // the picture is dragged within its tab with the left button
  if (Objeto == imgFoto) {
    if (Evento->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(Evento);
      if (m->button() == Qt::LeftButton)
        FArraste = m->position().toPoint();
    } else if (Evento->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(Evento);
      // Positions are relative to the label, which moves along with the mouse, so FArraste stays
      // fixed during the drag. Pressed at (30, 40) and moved to (35, 42), the label shifts by (5,
      // 2) and the cursor is over its point (30, 40) again. A move event has to test buttons(),
      // because button() reports no button for it.
      if (m->buttons() & Qt::LeftButton)
        imgFoto->move(imgFoto->pos() + m->position().toPoint() - FArraste);
    }
  }
  // The event is passed on even after a drag step, so the label still gets its normal handling.
  return TForm::eventFilter(Objeto, Evento);
}

// Shows production either as a grid per item or as one total. The grid needs both the company's
// use of numbered grids and a product with a grid code; otherwise the total label takes its place.
void TfdSaldoPrd::PreencheProducao()
{
  if (!tsProducao)
    return;
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const bool grade = p && p->UsaGradeNumerada() != 0 &&
                     !InfoProduto->FieldByName(QStringLiteral("CODGRD"))->AsString().trimmed().isEmpty();
  // The source must let go of the old data set before the reset destroys it, or it would be left
  // pointing at a deleted object.
  FFonteProducao->SetDataSet(nullptr);
  FProducaoGrade.reset();
  gridProducao->setVisible(grade);
  lblTotalProducao->setVisible(!grade);
  if (grade) {
    FProducaoGrade = QtdEmProducaoGrade(CurrentCodColigada(), FIdPrd);
    if (FProducaoGrade) {
      TDataSet* d = FProducaoGrade.get();
      // The columns are addressed by position and not by name, so the count is checked first. The
      // first is hidden; the next three are the grid code, the item code and the quantity.
      if (d->FieldCount() >= 4) {
        d->Fields(0)->Visible = false;
        d->Fields(1)->DisplayLabel = QStringLiteral("Cód. Grade");
        d->Fields(2)->DisplayLabel = QStringLiteral("Cód. Item da Grade");
        d->Fields(3)->DisplayLabel = QStringLiteral("Quantidade");
        if (p)
          d->Fields(3)->DisplayFormat = FormatoCasasDecimais(p->NumDecSaldo());
      }
      FFonteProducao->SetDataSet(d);
    }
    // Attached after the fields are set up, so that the grid builds its columns from the labels
    // above. If no data set came back, the source stays empty and so does the grid.
    gridProducao->SetDataSource(FFonteProducao);
  } else {
    const double total = QtdEmProducaoPrd(CurrentCodColigada(), FIdPrd);
    lblTotalProducao->setText(
        QStringLiteral("Total em Produção: ") +
        DbConvert::FormatFloat(p ? FormatoCasasDecimais(p->NumDecSaldo()) : QStringLiteral("0.00"), total));
  }
}

// Passes branch 0 and an empty location, as it speaks for the product as a whole. The dialog per
// location passes those of its current row.
void TfdSaldoPrd::btnCustomClick() { ExecutaEventoSaldoPrd(FIdPrd, 0, QString()); }

// Opens the dialog for one product and returns when it is closed. AbreMovimento tells whether a
// double click on a movement may open it.
void TfdSaldoPrd::MostraSaldoPrd(int IdPrd, bool AbreMovimento)
{
  // A second call while the dialog is on screen, for instance from a custom routine started by it,
  // gets a message and no new window.
  if (fdSaldoPrd && fdSaldoPrd->isVisible()) {
    ShowMessage(
        QStringLiteral("Não é possível executar esta operação. Já existe uma janela \"Saldos e Custos\" "
                       "aberta."));
    return;
  }
  TfdSaldoPrd dialogo;
  // Set before Preenche, so the global is valid while the data loads. If loading throws, the
  // destructor clears it.
  fdSaldoPrd = &dialogo;
  dialogo.Preenche(IdPrd, AbreMovimento);
  dialogo.ShowModal();
  fdSaldoPrd = nullptr;
}

// Validates the filters, puts the slot's condition into the movement query and opens it. The slot
// is compulsory, the type optional.
void TfdSaldoPrd::btnPesquisarClick()
{
  const int saldo = cbSaldo->currentData().toInt();
  if (saldo < 1) {
    cbSaldo->setFocus();
    ShowMessage(QStringLiteral("Obrigatório informar o filtro por Saldo!"));
    return;
  }
  const QString tipo = cbTipoMov->currentData().toString();
  // Tells "this type does not touch the slot" apart from an empty result. The code is matched as a
  // prefix, as in the search itself: choosing 2.1 also covers 2.1.10. With no type chosen the
  // check is skipped.
  if (!tipo.isEmpty() &&
      !ExistsSQL(QStringLiteral("SELECT CODTMV FROM TITMTMV (NOLOCK) WHERE CODCOLIGADA = :1 AND CODTMV LIKE :2 ") +
                     CondicaoSaldo(saldo),
                 {CurrentCodColigada(), tipo + u'%'})) {
    ShowMessage(QStringLiteral("Movimentos do tipo ") + tipo + QStringLiteral(" não afetam o ") +
                cbSaldo->currentText());
    return;
  }
  QString sql = qMov->SQLText();
  // If the text already holds a slot condition from an earlier search, the cut is made there, so
  // the new one replaces it instead of adding to it. Otherwise marca is -1 and the cut falls at
  // the ORDER BY. This needs the slot condition to remain the last one in the WHERE part.
  const int marca = sql.indexOf(QStringLiteral(" AND (TITMTMV.EFEITOSALDOA"));
  const int ordem = sql.lastIndexOf(QStringLiteral("ORDER BY"));
  const QString cauda = sql.mid(ordem);
  // The condition carries its own blanks at both ends, so it joins the text before it and the
  // ORDER BY after it without further spacing.
  sql = sql.left(marca >= 0 ? marca : ordem) + CondicaoSaldo(saldo) + cauda;
  // the end date counts whole: up to the day after it, exclusive
  Abre(qMov, sql,
       {CurrentCodColigada(), FIdPrd, QDateTime(edDataInicial->date(), QTime(0, 0)),
        QDateTime(edDataFinal->date().addDays(1), QTime(0, 0)), tipo.isEmpty() ? QStringLiteral("%") : tipo + u'%'});
}

// Shared by the product's balances and those of a similar product; IdPrd comes as an argument
// because the balance rows do not carry it. Branch and location are taken from the row under the
// cursor.
void TfdSaldoPrd::AbreLocal(TDataSet* Linhas, int IdPrd)
{
  if (!Linhas->Active() || Linhas->IsEmpty())
    return;
  // The local dialog is destroyed on return, before its owner. It must be loaded before it is
  // shown, since ShowModal blocks until it is closed.
  TfdSaldoPrdLoc local(this);
  local.Abre(IdPrd, Linhas->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
             Linhas->FieldByName(QStringLiteral("CODLOC"))->AsString());
  local.ShowModal();
}

void TfdSaldoPrd::gridSaldosDblClick() { AbreLocal(Saldos, FIdPrd); }

// The product is the similar one under the cursor in the list above, not FIdPrd, which remains the
// product the dialog was opened for.
void TfdSaldoPrd::gridSaldosSimilarDblClick()
{
  if (PrdSimilar->Active() && !PrdSimilar->IsEmpty())
    AbreLocal(SaldosSimilar, PrdSimilar->FieldByName(QStringLiteral("IDPRDSIMILAR"))->AsInteger());
}

// Opens the movement for consultation through a service of another module. If that service is not
// registered, the double click has no effect.
void TfdSaldoPrd::gridMovDblClick()
{
  if (!qMov->Active() || qMov->IsEmpty())
    return;
  // The flag is false when the caller asked for no movement details, as a service call with 0 as
  // its second argument does.
  if (!FAbreMovimento) {
    ShowMessage(QStringLiteral("Não é possível exibir detalhes deste movimento. Já existe um movimento em edição!"));
    return;
  }
  const QString servico = QStringLiteral("ExibeMovimentoConsulta");
  if (IsModuleServiceRegistered(servico))
    CallModuleService(servico, {qMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger()});
}

// Builds the dialog of balances per location around one query with its grid. The query also brings
// the location's stock level, which Abre uses to choose the levels shown below the grid.
TfdSaldoPrdLoc::TfdSaldoPrdLoc(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdSaldoPrdLoc"));
  SetCaption(QStringLiteral("Saldos"));
  Position = poScreenCenter;
  HelpContext = 5180;
  qryChild = new TQXSQuery(this);
  qryChild->setObjectName(QStringLiteral("qryChild"));
  qryChild->DatabaseName = DefaultDatabaseName;
  qryChild->SetSQLText(
      QStringLiteral("SELECT TPRDLOC.CODFILIAL, GFILIAL.NOMEFANTASIA AS NOMEFILIAL, TPRDLOC.CODLOC, TLOC.NOME AS "
                     "NOMELOCAL, TLOC.NIVELESTOQUE, %1, TPRDLOC.SALDOFINANCEIRO2, TPRDLOC.CUSTOUNITARIO, "
                     "TPRDLOC.DATACUSTOUNITARIO, TPRDLOC.CUSTOMEDIO, TPRDLOC.DATACUSTOMEDIO, TPRDLOC.CUSTOREPOSICAO, "
                     "TPRDLOC.DATACUSTOREPOSICAO, TPRDLOC.CUSTOREPOSICAOB, TPRDLOC.DATACUSTOREPOSICAOB, "
                     "TPRDLOC.PRATELEIRA FROM TPRDLOC LEFT JOIN GFILIAL ON (GFILIAL.CODCOLIGADA = TPRDLOC.CODCOLIGADA "
                     "AND GFILIAL.CODFILIAL = TPRDLOC.CODFILIAL) LEFT JOIN TLOC ON (TLOC.CODCOLIGADA = "
                     "TPRDLOC.CODCOLIGADA AND TLOC.CODFILIAL = TPRDLOC.CODFILIAL AND TLOC.CODLOC = TPRDLOC.CODLOC) "
                     "WHERE TPRDLOC.CODCOLIGADA = :1 AND TPRDLOC.IDPRD = :2 ORDER BY TPRDLOC.CODFILIAL, "
                     "TPRDLOC.CODLOC")
          .arg(SaldosSelecao("TPRDLOC")));
  auto* v = new QVBoxLayout(this);
  gridLocal = new TQXSDBGrid(this);
  gridLocal->setObjectName(QStringLiteral("gridLocal"));
  FFonte = new TDataSource(this);
  FFonte->SetDataSet(qryChild);
  gridLocal->SetDataSource(FFonte);
  gridLocal->ReadOnly = true;
  v->addWidget(gridLocal, 1);
  // the product's stock levels of the location's level, when levels are kept
  gbPosicao = new QGroupBox(QStringLiteral("Posição do Estoque"), this);
  gbPosicao->setObjectName(QStringLiteral("gbPosicao"));
  auto* lp = new QHBoxLayout(gbPosicao);
  for (auto [campo, titulo] :
       std::initializer_list<std::pair<const char*, const char*>>{{"ESTOQUEMINIMO", "Estoque Mínimo:"},
                                                                  {"ESTOQUEMAXIMO", "Estoque Máximo:"},
                                                                  {"PONTODEPEDIDO", "Ponto de Pedido:"}}) {
    lp->addWidget(new QLabel(QString::fromUtf8(titulo), gbPosicao));
    auto* valor = new QLabel(gbPosicao);
    valor->setObjectName(QStringLiteral("val") + QLatin1String(campo));
    lp->addWidget(valor);
    lp->addSpacing(16);
    // The key is the field name without a level number. Abre gives its columns the same names by
    // alias, so it can fill the labels by walking this map.
    FNiveis.insert(QLatin1String(campo), valor);
  }
  lp->addStretch(1);
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Only the visibility depends on the parameter; Abre fills the labels in either case.
  gbPosicao->setVisible(par && par->CadastraNiveisEstoque());
  v->addWidget(gbPosicao);
  auto* rodape = new QHBoxLayout;
  btnCustom = BotaoCustom(this);
  connect(btnCustom, &QPushButton::clicked, this, Guarded([this] { btnCustomClick(); }));
  rodape->addWidget(btnCustom);
  rodape->addStretch(1);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  connect(btnFechar, &QPushButton::clicked, this, [this] { Close(); });
  rodape->addWidget(btnFechar);
  v->addLayout(rodape);
  resize(760, 320);
}

TfdSaldoPrdLoc::~TfdSaldoPrdLoc() = default;

// Sends the branch and location of the current row, which may differ from the one the dialog was
// opened on if the user has moved in the grid.
void TfdSaldoPrdLoc::btnCustomClick()
{
  if (!qryChild->Active() || qryChild->IsEmpty())
    return;
  ExecutaEventoSaldoPrd(FIdPrd, qryChild->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                        qryChild->FieldByName(QStringLiteral("CODLOC"))->AsString());
}

// Must be called before ShowModal. It opens the query, moves to the chosen location, dresses the
// fields and then reads the stock levels of that location.
void TfdSaldoPrdLoc::Abre(int IdPrd, int CodFilial, const QString& CodLoc)
{
  FIdPrd = IdPrd;
  qryChild->Close();
  // every location of the product, the cursor on the chosen one
  PrepareSQLDataSet(qryChild, qryChild->SQLText(), {CurrentCodColigada(), IdPrd});
  qryChild->Open();
  // The values stand in the order of the field names, location before branch. Both are needed, as
  // a location is identified by the pair. The level read below comes from the row found here.
  qryChild->Locate(QStringLiteral("CODLOC;CODFILIAL"), QVariantList{CodLoc, CodFilial}, {});
  // a cost date shows only when it is set
  for (const char* c : {"DATACUSTOUNITARIO", "DATACUSTOMEDIO", "DATACUSTOREPOSICAO", "DATACUSTOREPOSICAOB"})
    qryChild->FieldByName(QLatin1String(c))->OnGetText = [](TField* F, QString& Texto, bool) {
      const QDateTime d = F->AsDateTime();
      // Null, invalid and day-zero dates (30/12/1899) give an empty text, while the stored value
      // is left as it is.
      Texto = F->IsNull() || !d.isValid() || d.date() <= QDate(1899, 12, 30)
                  ? QString()
                  : d.date().toString(QStringLiteral("dd/MM/yyyy"));
    };
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (p)
    for (int n = 1; n <= 10; ++n) {
      TField* f = qryChild->FieldByName(QStringLiteral("SALDOFISICO%1").arg(n));
      f->DisplayLabel = p->GetNomeSaldo(n);
      f->DisplayFormat = FormatoCasasDecimais(p->NumDecSaldo());
    }
  for (const auto& r : std::initializer_list<std::pair<const char*, const char*>>{
           {"CODFILIAL", "Filial"}, {"NOMEFILIAL", "Nome Filial"}, {"CODLOC", "Local"}, {"NOMELOCAL", "Nome Local"}})
    qryChild->FieldByName(QLatin1String(r.first))->DisplayLabel = QString::fromUtf8(r.second);
  // Attached again so that the grid takes the labels, formats and text handlers set above, which
  // could not exist before the query was open.
  gridLocal->SetDataSource(FFonte);
  // level n of the product, n being the location's level from 1 to 3, else 1
  int nivel = qryChild->IsEmpty() ? 1 : qryChild->FieldByName(QStringLiteral("NIVELESTOQUE"))->AsInteger();
  // The number becomes part of the column names, so it must be a level that has columns. Level 2
  // reads ESTOQUEMINIMO2, ESTOQUEMAXIMO2 and PONTODEPEDIDO2; a 0 or a 7 falls back to level 1.
  if (nivel < 1 || nivel > 3)
    nivel = 1;
  ForEachSQLRecord(QStringLiteral("SELECT ESTOQUEMINIMO%1 AS ESTOQUEMINIMO, ESTOQUEMAXIMO%1 AS ESTOQUEMAXIMO, "
                                  "PONTODEPEDIDO%1 AS PONTODEPEDIDO FROM TPRD WHERE CODCOLIGADA = :1 AND IDPRD = :2")
                       .arg(nivel),
                   {CurrentCodColigada(), IdPrd}, [this, p](TDataSet* D) {
                     // Each map key is also an alias in the SELECT, so a label added in the
                     // constructor needs a column of the same name here.
                     for (auto i = FNiveis.cbegin(); i != FNiveis.cend(); ++i)
                       i.value()->setText(DbConvert::FormatFloat(FormatoCasasDecimais(p ? p->NumDecSaldo() : 2),
                                                                 D->FieldByName(i.key())->AsFloat()));
                   });
  SetCaption(QStringLiteral("Local: ") + CodLoc + QStringLiteral(" - Filial: ") + QString::number(CodFilial));
}

// Offers the dialog in two ways: as a hook for the product screens, which permits opening
// movements, and as a named service for other modules. Neither works before this has run.
void RegistraSaldoPrd()
{
  ConsultasProduto().SaldosECustos = [](int IdPrd) { TfdSaldoPrd::MostraSaldoPrd(IdPrd, true); };
  RegisterModuleService(kSaldoPrdServico, [](const QVariantList& Args) {
    // The first argument is the product, and the second says whether movements may be opened. Left
    // out, the second counts as 1 and permits it; 0 forbids it.
    TfdSaldoPrd::MostraSaldoPrd(Args.value(0).toInt(), Args.value(1, 1).toInt() != 0);
    return QVariant();
  });
}
