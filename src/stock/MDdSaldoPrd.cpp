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
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdSaldoPrd* fdSaldoPrd = nullptr;

namespace {

const QString kSaldoPrdServico = QStringLiteral("TfdSaldoPrd.MostraSaldoPrd");
const QString kEventoSaldoPrd = QStringLiteral("ccOnDialogSaldoPrd");

bool EventoSaldoPrdRegistrado()
{
  TQXSPlugin* p = QXSPlugin();
  return p && p->Commands()->IsRegistered(kEventoSaldoPrd);
}

void ExecutaEventoSaldoPrd(int IdPrd, int CodFilial, const QString& CodLoc)
{
  if (!EventoSaldoPrdRegistrado())
    return;
  TPrdSaldoLoc p;
  p.IdPrd = IdPrd;
  p.CodFilial = CodFilial;
  p.CodLoc = CodLoc;
  QXSPlugin()->Commands()->Execute(kEventoSaldoPrd, false, &p);
}

QPushButton* BotaoCustom(QWidget* Pai)
{
  auto* b = new QPushButton(QStringLiteral("Rotina Customizada"), Pai);
  b->setObjectName(QStringLiteral("btnCustom"));
  b->setVisible(EventoSaldoPrdRegistrado());
  return b;
}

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
  QString c = QStringLiteral(" AND (TITMTMV.EFEITOSALDOA%1='A' OR TITMTMV.EFEITOSALDOA%1='D'").arg(N);
  if (N == 2)
    c += QStringLiteral(" OR TITMTMV.EFEITOSALDOB2='A' OR TITMTMV.EFEITOSALDOB2='D'");
  return c + QStringLiteral(") ");
}

}  // namespace

TfdSaldoPrd::TfdSaldoPrd(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdSaldoPrd"));
  SetCaption(QStringLiteral("Saldos e Custos"));
  Position = poScreenCenter;
  HelpContext = 5180;
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  InfoProduto = Consulta("InfoProduto", QStringLiteral("SELECT * FROM TPRD WHERE CODCOLIGADA = :1 AND IDPRD = :2"));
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
  SaldosLote =
      Consulta("SaldosLote",
               QStringLiteral(
                   "SELECT TLOTEPRDLOC.CODFILIAL, TLOTEPRDLOC.CODLOC, TLOTEPRD.NUMLOTE, %1 FROM TLOTEPRDLOC JOIN "
                   "TLOTEPRD ON (TLOTEPRD.CODCOLIGADA = TLOTEPRDLOC.CODCOLIGADA AND TLOTEPRD.IDLOTE = "
                   "TLOTEPRDLOC.IDLOTE) WHERE TLOTEPRDLOC.CODCOLIGADA = :1 AND TLOTEPRD.IDPRD = :2 ORDER BY "
                   "TLOTEPRDLOC.CODFILIAL, TLOTEPRDLOC.CODLOC, TLOTEPRD.NUMLOTE")
                   .arg(SaldosSelecao("TLOTEPRDLOC")));
  QStringList somas;
  for (int n = 1; n <= 10; ++n)
    somas << QStringLiteral("SUM(SALDOFISICO%1) AS SALDOFISICO%1").arg(n);
  SaldoConsolidado = Consulta("SaldoConsolidado",
                              QStringLiteral("SELECT %1, SUM(SALDOFINANCEIRO2) AS SALDOFINANCEIRO2 FROM TPRDLOC WHERE "
                                             "CODCOLIGADA = :1 AND IDPRD = :2")
                                  .arg(somas.join(QStringLiteral(", "))));
  PrdSimilar =
      Consulta("PrdSimilar",
               QStringLiteral(
                   "SELECT TPRD.CODIGOPRD, TPRD.NOMEFANTASIA, TPRD.NUMNOFABRIC, TPRDSIMILAR.TIPOSIMILAR, CASE WHEN "
                   "COALESCE(TPRDSIMILAR.TIPOSIMILAR, 0) <> 0 THEN 'Substituto' ELSE 'Similar' END AS SIMILAR FROM "
                   "TPRDSIMILAR JOIN TPRD ON (TPRD.CODCOLIGADA = TPRDSIMILAR.CODCOLIGADA AND TPRD.IDPRD = "
                   "TPRDSIMILAR.IDPRDSIMILAR) WHERE TPRDSIMILAR.CODCOLIGADA = :1 AND TPRDSIMILAR.IDPRD = :2"));
  Fabric = Consulta("Fabric", QStringLiteral("SELECT NOME FROM TFAB WHERE CODCOLIGADA = :1 AND CODFAB = :2"));
  Historico = Consulta("Historico", QStringLiteral("SELECT HISTORICOCURTO, HISTORICOLONGO FROM TPRDHISTORICO WHERE "
                                                   "CODCOLIGADA = :1 AND IDPRD = :2"));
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
    auto* f = new TStringField(qMov);
    f->FieldName = QStringLiteral("STATUSTEXTO");
    f->setObjectName(f->FieldName);
    f->FieldKind = fkCalculated;
    f->Size = 60;
    f->DisplayLabel = QStringLiteral("Status");
    f->SetDataSet(qMov);
  }
  qMov->OnCalcFields = [](TDataSet* D) {
    auto inteiro = [D](const char* c) { return D->FieldByName(QLatin1String(c))->AsInteger(); };
    D->FieldByName(QStringLiteral("STATUSTEXTO"))
        ->SetAsString(StatusMovimentoTexto(D->FieldByName(QStringLiteral("STATUS"))->AsString(),
                                           D->FieldByName(QStringLiteral("CODTMV"))->AsString(), inteiro("IDMOV"),
                                           inteiro("IDMOVPEDDESDOBRADO"), inteiro("IDMOVLCTPECUNO"),
                                           inteiro("FLAGAGRUPADOPECUNO"),
                                           !D->FieldByName(QStringLiteral("IDOBJOF"))->IsNull()));
  };
  for (TQXSQuery* q : {Saldos, SaldosGrd, SaldosLote, SaldoConsolidado})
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
    if (p)
      for (const char* c : {"PRECOUNITARIO", "VALORTOTALITEM"})
        D->FieldByName(QLatin1String(c))->DisplayFormat = FormatoCasasDecimais(p->NumDecValores());
  };

  auto* v = new QVBoxLayout(this);
  lblProduto = new QLabel(this);
  lblProduto->setObjectName(QStringLiteral("lblProduto"));
  v->addWidget(lblProduto);
  pcPrincipal = new QTabWidget(this);
  pcPrincipal->setObjectName(QStringLiteral("pcPrincipal"));
  v->addWidget(pcPrincipal, 1);
  auto* tsSaldosCustos = new QWidget;
  tsSaldosCustos->setObjectName(QStringLiteral("tsSaldosCustos"));
  pcPrincipal->addTab(tsSaldosCustos, QStringLiteral("&Saldos e Custos"));
  auto* vs = new QVBoxLayout(tsSaldosCustos);
  pcSaldos = new QTabWidget(tsSaldosCustos);
  pcSaldos->setObjectName(QStringLiteral("pcSaldos"));
  vs->addWidget(pcSaldos);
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
  if (p && p->UsaGradeNumerada() != 0)
    gridSaldosGrd = pagina("tsSaldoGrade", QStringLiteral("Saldo por Grade"), "gridSaldosGrd", SaldosGrd, tsSaldoGrade);
  gridSaldosLote = pagina("tsSaldoLote", QStringLiteral("Saldo por Lote"), "gridSaldosLote", SaldosLote, tsSaldoLote);
  gridConsolidado =
      pagina("tsConsolidado", QStringLiteral("Consolidado"), "gridConsolidado", SaldoConsolidado, tsConsolidado);
  if (p && p->UsaPrdSimilar())
    gridSimilares = pagina("tsSimilares", QStringLiteral("S&imilares"), "gridSimilares", PrdSimilar, tsSimilares);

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
  cbSaldo->addItem(QString(), 0);
  for (int n = 1; n <= 10; ++n)
    cbSaldo->addItem(p ? p->GetNomeSaldo(n) : QStringLiteral("Saldo %1").arg(n), n);
  cbTipoMov = new QComboBox(tsMovimentos);
  cbTipoMov->setObjectName(QStringLiteral("cbTipoMov"));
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
  imgFoto = new QLabel;
  imgFoto->setObjectName(QStringLiteral("imgFoto"));
  imgFoto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    tsProducao = new QWidget;
    tsProducao->setObjectName(QStringLiteral("tsProducao"));
    pcPrincipal->insertTab(2, tsProducao, QStringLiteral("Saldo em Produção"));
    auto* vp = new QVBoxLayout(tsProducao);
    lblTotalProducao = new QLabel(tsProducao);
    lblTotalProducao->setObjectName(QStringLiteral("lblTotalProducao"));
    vp->addWidget(lblTotalProducao);
    gridProducao = new TQXSDBGrid(tsProducao);
    gridProducao->setObjectName(QStringLiteral("gridProducao"));
    gridProducao->ReadOnly = true;
    FFonteProducao = new TDataSource(this);
    gridProducao->SetDataSource(FFonteProducao);
    vp->addWidget(gridProducao, 1);
  }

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
  resize(900, 560);
}

TfdSaldoPrd::~TfdSaldoPrd()
{
  if (fdSaldoPrd == this)
    fdSaldoPrd = nullptr;
}

TQXSQuery* TfdSaldoPrd::Consulta(const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(this);
  q->setObjectName(QLatin1String(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

TQXSDBGrid* TfdSaldoPrd::Grade(QWidget* Pai, const char* Nome, TQXSQuery* Dados)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QLatin1String(Nome));
  auto* fonte = new TDataSource(this);
  fonte->SetDataSet(Dados);
  g->SetDataSource(fonte);
  g->ReadOnly = true;
  return g;
}

void TfdSaldoPrd::AplicaFormatoSaldos(TDataSet* D)
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p)
    return;
  for (int n = 1; n <= 10; ++n)
    if (TField* f = D->FindField(QStringLiteral("SALDOFISICO%1").arg(n))) {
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

void TfdSaldoPrd::Preenche(int IdPrd, bool AbreMovimento)
{
  FIdPrd = IdPrd;
  FAbreMovimento = AbreMovimento;
  edDataInicial->setDate(QDate::currentDate());
  edDataFinal->setDate(QDate::currentDate());
  const QVariantList chave{CurrentCodColigada(), IdPrd};
  for (TQXSQuery* q : {InfoProduto, Saldos, SaldosGrd, SaldosLote, SaldoConsolidado, PrdSimilar}) {
    q->Close();
    PrepareSQLDataSet(q, q->SQLText(), chave);
    q->Open();
  }
  const QString codigo = InfoProduto->FieldByName(QStringLiteral("CODIGOPRD"))->AsString(),
                nome = InfoProduto->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString();
  SetCaption(codigo + QStringLiteral(" - ") + nome);
  lblProduto->setText(codigo + QStringLiteral(" - ") + nome);
  const int lote = pcSaldos->indexOf(tsSaldoLote);
  pcSaldos->setTabVisible(lote, InfoProduto->FieldByName(QStringLiteral("CONTROLADOPORLOTE"))->AsInteger() == 1);
  PreencheHistorico();
  PreencheProducao();
  pcPrincipal->setCurrentIndex(0);
  pcSaldos->setCurrentWidget(tsSaldo);
}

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
  FFoto = QPixmap();
  const TField* imagem = InfoProduto->FieldByName(QStringLiteral("IDIMAGEM"));
  if (!imagem->IsNull()) {
    const QVariant v =
        ExecSQLValor(QStringLiteral("SELECT IMAGEM FROM GIMAGEM WHERE ID = :1"), {imagem->AsInteger()}, QVariant());
    const QByteArray bytes = IsBlobVariant(v) ? GetBlobVariantData(v) : v.toByteArray();
    FFoto.loadFromData(bytes);
  }
  imgFoto->move(0, 0);
  AjustaFoto();
}

void TfdSaldoPrd::AjustaFoto()
{
  if (FFoto.isNull()) {
    imgFoto->clear();
    imgFoto->resize(0, 0);
    return;
  }
  if (chkAjustarTamanho->isChecked()) {
    const QSize area = sbFoto->viewport()->size();
    imgFoto->setPixmap(FFoto.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgFoto->move(0, 0);
  } else
    imgFoto->setPixmap(FFoto);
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
      if (m->buttons() & Qt::LeftButton)
        imgFoto->move(imgFoto->pos() + m->position().toPoint() - FArraste);
    }
  }
  return TForm::eventFilter(Objeto, Evento);
}

void TfdSaldoPrd::PreencheProducao()
{
  if (!tsProducao)
    return;
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const bool grade = p && p->UsaGradeNumerada() != 0 &&
                     !InfoProduto->FieldByName(QStringLiteral("CODGRD"))->AsString().trimmed().isEmpty();
  FFonteProducao->SetDataSet(nullptr);
  FProducaoGrade.reset();
  gridProducao->setVisible(grade);
  lblTotalProducao->setVisible(!grade);
  if (grade) {
    FProducaoGrade = QtdEmProducaoGrade(CurrentCodColigada(), FIdPrd);
    if (FProducaoGrade) {
      TDataSet* d = FProducaoGrade.get();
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
    gridProducao->SetDataSource(FFonteProducao);
  } else {
    const double total = QtdEmProducaoPrd(CurrentCodColigada(), FIdPrd);
    lblTotalProducao->setText(
        QStringLiteral("Total em Produção: ") +
        DbConvert::FormatFloat(p ? FormatoCasasDecimais(p->NumDecSaldo()) : QStringLiteral("0.00"), total));
  }
}

void TfdSaldoPrd::btnCustomClick() { ExecutaEventoSaldoPrd(FIdPrd, 0, QString()); }

void TfdSaldoPrd::MostraSaldoPrd(int IdPrd, bool AbreMovimento)
{
  if (fdSaldoPrd && fdSaldoPrd->isVisible()) {
    ShowMessage(
        QStringLiteral("Não é possível executar esta operação. Já existe uma janela \"Saldos e Custos\" "
                       "aberta."));
    return;
  }
  TfdSaldoPrd dialogo;
  fdSaldoPrd = &dialogo;
  dialogo.Preenche(IdPrd, AbreMovimento);
  dialogo.ShowModal();
  fdSaldoPrd = nullptr;
}

void TfdSaldoPrd::btnPesquisarClick()
{
  const int saldo = cbSaldo->currentData().toInt();
  if (saldo < 1) {
    cbSaldo->setFocus();
    ShowMessage(QStringLiteral("Obrigatório informar o filtro por Saldo!"));
    return;
  }
  const QString tipo = cbTipoMov->currentData().toString();
  if (!tipo.isEmpty() &&
      !ExistsSQL(QStringLiteral("SELECT CODTMV FROM TITMTMV (NOLOCK) WHERE CODCOLIGADA = :1 AND CODTMV LIKE :2 ") +
                     CondicaoSaldo(saldo),
                 {CurrentCodColigada(), tipo + u'%'})) {
    ShowMessage(QStringLiteral("Movimentos do tipo ") + tipo + QStringLiteral(" não afetam o ") +
                cbSaldo->currentText());
    return;
  }
  QString sql = qMov->SQLText();
  const int marca = sql.indexOf(QStringLiteral(" AND (TITMTMV.EFEITOSALDOA"));
  const int ordem = sql.lastIndexOf(QStringLiteral("ORDER BY"));
  const QString cauda = sql.mid(ordem);
  sql = sql.left(marca >= 0 ? marca : ordem) + CondicaoSaldo(saldo) + cauda;
  qMov->Close();
  // the end date counts whole: up to the day after it, exclusive
  PrepareSQLDataSet(qMov, sql,
                    {CurrentCodColigada(), FIdPrd, QDateTime(edDataInicial->date(), QTime(0, 0)),
                     QDateTime(edDataFinal->date().addDays(1), QTime(0, 0)),
                     tipo.isEmpty() ? QStringLiteral("%") : tipo + u'%'});
  qMov->Open();
}

void TfdSaldoPrd::gridSaldosDblClick()
{
  if (!Saldos->Active() || Saldos->IsEmpty())
    return;
  TfdSaldoPrdLoc local(this);
  local.Abre(FIdPrd, Saldos->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
             Saldos->FieldByName(QStringLiteral("CODLOC"))->AsString());
  local.ShowModal();
}

void TfdSaldoPrd::gridMovDblClick()
{
  if (!qMov->Active() || qMov->IsEmpty())
    return;
  if (!FAbreMovimento) {
    ShowMessage(QStringLiteral("Não é possível exibir detalhes deste movimento. Já existe um movimento em edição!"));
    return;
  }
  const QString servico = QStringLiteral("ExibeMovimentoConsulta");
  if (IsModuleServiceRegistered(servico))
    CallModuleService(servico, {qMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger()});
}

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
                     "WHERE TPRDLOC.CODCOLIGADA = :1 AND TPRDLOC.IDPRD = :2 AND TPRDLOC.CODFILIAL = :3 AND "
                     "TPRDLOC.CODLOC = :4")
          .arg(SaldosSelecao("TPRDLOC")));
  auto* v = new QVBoxLayout(this);
  gridLocal = new TQXSDBGrid(this);
  gridLocal->setObjectName(QStringLiteral("gridLocal"));
  auto* fonte = new TDataSource(this);
  fonte->SetDataSet(qryChild);
  gridLocal->SetDataSource(fonte);
  gridLocal->ReadOnly = true;
  v->addWidget(gridLocal, 1);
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

void TfdSaldoPrdLoc::btnCustomClick()
{
  if (!qryChild->Active() || qryChild->IsEmpty())
    return;
  ExecutaEventoSaldoPrd(FIdPrd, qryChild->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                        qryChild->FieldByName(QStringLiteral("CODLOC"))->AsString());
}

void TfdSaldoPrdLoc::Abre(int IdPrd, int CodFilial, const QString& CodLoc)
{
  FIdPrd = IdPrd;
  qryChild->Close();
  PrepareSQLDataSet(qryChild, qryChild->SQLText(), {CurrentCodColigada(), IdPrd, CodFilial, CodLoc});
  qryChild->Open();
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (p)
    for (int n = 1; n <= 10; ++n) {
      TField* f = qryChild->FieldByName(QStringLiteral("SALDOFISICO%1").arg(n));
      f->DisplayLabel = p->GetNomeSaldo(n);
      f->DisplayFormat = FormatoCasasDecimais(p->NumDecSaldo());
    }
  SetCaption(QStringLiteral("Local: ") + CodLoc + QStringLiteral(" - Filial: ") + QString::number(CodFilial));
}

void RegistraSaldoPrd()
{
  ConsultasProduto().SaldosECustos = [](int IdPrd) { TfdSaldoPrd::MostraSaldoPrd(IdPrd, true); };
  RegisterModuleService(kSaldoPrdServico, [](const QVariantList& Args) {
    TfdSaldoPrd::MostraSaldoPrd(Args.value(0).toInt(), Args.value(1, 1).toInt() != 0);
    return QVariant();
  });
}
