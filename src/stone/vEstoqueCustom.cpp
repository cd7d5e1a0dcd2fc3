/*
 * Shows a company's stone stock as a paged, filterable list and starts the work done on marked
 * rows: totals, labels, reports, export and other registered tools. The filter dialog supplies a
 * condition, which is qualified, appended to the base statement and opened with the order in
 * force. Actions on marked rows go through PercorreMarcadas, which moves the dataset over them and
 * then restores the current row and the marks. While it runs, FTotalizando holds back the totals
 * that a change of selection otherwise recalculates. The title's row count comes from the loaded
 * rows when all are read, otherwise from a separate count run after the page is shown.
 */
#include "vEstoqueCustom.h"
#include "MDuUtil.h"
#include "DlgFiltro.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSPagedQuery.h"
#include "QXSSQLUtils.h"
#include "RelEstoque.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "mLotesCustom.h"
#include "trexcel.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>

// The instance in use: RegistraEstoqueCustom hands this pointer to ShowChildForm by reference, and
// the destructor sets it back to null.
TfvEstoqueCustom* fvEstoqueCustom = nullptr;

namespace {

const QString kSelecione = QStringLiteral("Selecione ao menos um registro !");
const QString kSelecionePonto = QStringLiteral("Selecione ao menos um registro.");
const QString kTitulo = QStringLiteral("Estoque de Blocos/Chapas/Recortados");

// A null measure or weight counts as zero, so a row without one still adds its other values to the
// totals.
double Valor(const TField* F) { return F->IsNull() ? 0.0 : F->AsFloat(); }

}  // namespace

// The text ends inside its WHERE clause: callers append " AND ..." first and the order last. A lot
// gives one row for each of its balance rows in TLOTEPRDLOC, and a single row with null balances
// when it has none. A lot without its ZLOTEPRDCOMPL row or its status is absent because of the
// inner joins.
QString SqlEstoqueCustom()
{
  return QStringLiteral(
      "SELECT TLOTEPRD.CODCOLIGADA, ZLOTEPRDCOMPL.RGLOTE, ZLOTEPRDCOMPL.CODFRENTE, ZLOTEPRDCOMPL.CODCLASSIFICACAO, "
      "ZLOTEPRDCOMPL.PARECERTEC, ZLOTEPRDCOMPL.IDLOTE, ZLOTEPRDCOMPL.IDLOTEORIGEM, ZLOTEPRDCOMPL.USERNAME, "
      "TPRD.CODIGOPRD, TPRD.IDPRD, TPRD.NOMEFANTASIA, ZLOTEPRDCOMPL.COMPRIMENTOBRUTO, ZLOTEPRDCOMPL.ALTURABRUTA, "
      "ZLOTEPRDCOMPL.ESPESSURABRUTA, ZLOTEPRDCOMPL.QUANTIDADEBRUTA, ZLOTEPRDCOMPL.COMPRIMENTOLIQUIDO, "
      "ZLOTEPRDCOMPL.ALTURALIQUIDA, ZLOTEPRDCOMPL.ESPESSURALIQUIDA, ZLOTEPRDCOMPL.QUANTIDADELIQUIDA, "
      "ZLOTEPRDCOMPL.CODCAVALETE, ZLOTEPRDCOMPL.CODLOCALIZACAO, ZLOCALIZACAO.DESCRICAO AS DESLOCALIZACAO, "
      "TLOTEPRD.IDSTATUS, TSTATUSLOTEPRD.DESCRICAO AS DESCSTATUS, TLOTEPRD.DATAENTRADA, "
      "TLOTEPRDLOC.SALDOFISICO2, TLOTEPRDLOC.SALDOFISICO3, TLOTEPRDLOC.SALDOFISICO4, TLOTEPRDLOC.SALDOFISICO5, "
      "TLOTEPRDLOC.SALDOFISICO6, TLOTEPRDLOC.SALDOFISICO7, TLOTEPRDLOC.SALDOFISICO8, TLOTEPRDLOC.SALDOFISICO9, "
      "TLOTEPRDLOC.SALDOFISICO10, TLOTEPRDLOC.CODFILIAL, TLOTEPRDLOC.CODLOC, ZLOTEPRDCOMPL.NUMBLORIGEM, "
      "ZLOTEPRDCOMPL.PESOBRUTO, ZLOTEPRDCOMPL.PESOLIQUIDO, TPRD.CODTB1FAT, TPRD.CODTB2FAT, TPRD.CODTB3FAT, "
      "TPRD.CODTB4FAT, TPRD.CODTB5FAT, TLOTEPRD.IDSTATUS AS IDSTATUS_1, TLOTEPRD.IDLOTE AS IDLOTE2, "
      "ZLOTEPRDCOMPL.RESINADO, ZLOTEPRDCOMPL.CODORDEM, ZLOTEPRDCOMPL.ULTIMOUSUARIO, TLOTEPRD.CODCFO, "
      "TLOTEPRD.NUMLOTEFABRICANTE, FCFO.NOMEFANTASIA AS NOMEFANTASIA_1, ZCLASSIFICACAO.DESCRICAO, "
      "ZLOTEPRDCOMPL.CUSTOPRODUCAO, ZLOTEPRDCOMPL.COMPEXTRA1, ZLOTEPRDCOMPL.ALTEXTRA1, ZLOTEPRDCOMPL.ESPEXTRA1, "
      "ZLOTEPRDCOMPL.QUANTEXTRA1, ZLOTEPRDCOMPL.COMPEXTRA2, ZLOTEPRDCOMPL.ALTEXTRA2, ZLOTEPRDCOMPL.ESPEXTRA2, "
      "ZLOTEPRDCOMPL.QUANTEXTRA2, "
      "LEFT(FCFO.NOMEFANTASIA, 80) + ' | Cnpj: ' + FCFO.CGCCFO + ' | ' + FCFO.CIDADE + '/' + FCFO.CODETD AS FORNEC "
      "FROM TLOTEPRD (NOLOCK) "
      "INNER JOIN ZLOTEPRDCOMPL (NOLOCK) ON ZLOTEPRDCOMPL.IDLOTE = TLOTEPRD.IDLOTE AND "
      "ZLOTEPRDCOMPL.CODCOLIGADA = TLOTEPRD.CODCOLIGADA "
      "LEFT JOIN TPRD (NOLOCK) ON TLOTEPRD.IDPRD = TPRD.IDPRD AND TLOTEPRD.CODCOLIGADA = TPRD.CODCOLIGADA "
      "INNER JOIN TSTATUSLOTEPRD (NOLOCK) ON TLOTEPRD.IDSTATUS = TSTATUSLOTEPRD.IDSTATUS "
      "LEFT JOIN TLOTEPRDLOC (NOLOCK) ON TLOTEPRDLOC.IDLOTE = TLOTEPRD.IDLOTE AND "
      "TLOTEPRDLOC.CODCOLIGADA = TLOTEPRD.CODCOLIGADA "
      "LEFT JOIN ZLOCALIZACAO (NOLOCK) ON ZLOCALIZACAO.CODLOCALIZACAO = ZLOTEPRDCOMPL.CODLOCALIZACAO AND "
      "ZLOCALIZACAO.CODCOLIGADA = ZLOTEPRDCOMPL.CODCOLIGADA "
      "LEFT JOIN FCFO (NOLOCK) ON TLOTEPRD.CODCFO = FCFO.CODCFO AND TLOTEPRD.CODCOLCFO = FCFO.CODCOLIGADA "
      "LEFT JOIN ZCLASSIFICACAO (NOLOCK) ON ZCLASSIFICACAO.CODCLASSIFICACAO = ZLOTEPRDCOMPL.CODCLASSIFICACAO "
      // a bound that every lot's key meets: the planner reads the lots through their key's
      // index, in the list's order, instead of joining and sorting them all for a first page
      "WHERE TLOTEPRD.CODCOLIGADA = :COLIGADA AND TLOTEPRD.IDLOTE >= -2147483648");
}

// The join to TLOTEPRDLOC has to stay although no column of it is read: a lot with balances in two
// places fills two rows of the list and must count as two. The inner joins stay because they
// remove rows. A change to the joins of SqlEstoqueCustom that adds or removes rows must be
// repeated here.
QString SqlContagemEstoque()
{
  // the rows of the list without a condition: the left joins on whole keys (product,
  // location, supplier, classification) add no row and are left out
  return QStringLiteral(
      "SELECT COUNT(*) FROM TLOTEPRD (NOLOCK) "
      "INNER JOIN ZLOTEPRDCOMPL (NOLOCK) ON ZLOTEPRDCOMPL.IDLOTE = TLOTEPRD.IDLOTE AND "
      "ZLOTEPRDCOMPL.CODCOLIGADA = TLOTEPRD.CODCOLIGADA "
      "INNER JOIN TSTATUSLOTEPRD (NOLOCK) ON TLOTEPRD.IDSTATUS = TSTATUSLOTEPRD.IDSTATUS "
      "LEFT JOIN TLOTEPRDLOC (NOLOCK) ON TLOTEPRDLOC.IDLOTE = TLOTEPRD.IDLOTE AND "
      "TLOTEPRDLOC.CODCOLIGADA = TLOTEPRD.CODCOLIGADA "
      "WHERE TLOTEPRD.CODCOLIGADA = :COLIGADA");
}

QString OrdemEstoqueCustom()
{
  // the lot's key of the company's lots, then the balance row's: one row for each key, so
  // that the rows past the first page follow it without a gap or a repeat
  return QStringLiteral(" ORDER BY ") + ChaveOrdemEstoque();
}

// Used by the default order and as the tail of a title's order. GridTitleClick turns each comma
// followed by a space into a semicolon, so the terms must keep exactly that separator.
QString ChaveOrdemEstoque()
{
  return QStringLiteral("TLOTEPRD.IDLOTE, TLOTEPRDLOC.CODFILIAL, TLOTEPRDLOC.CODLOC, TLOTEPRDLOC.IDPRD");
}

// Puts the table before column names that several joined tables share, and replaces
// DESLOCALIZACAO, an alias that a WHERE clause cannot use, by its real column. For example,
// IDSTATUS = 1 OR IDSTATUS = 2 becomes TLOTEPRD.IDSTATUS = 1 OR TLOTEPRD.IDSTATUS = 2. A name
// without a rule comes back unchanged.
QString QualificaFiltroEstoque(const QString& Condicao)
{
  struct Regra {
    const char* Nome;
    const char* Qualificado;
    // True rewrites each occurrence of the name, false only the first one in the condition.
    bool Todas;
  };
  static const Regra regras[] = {{"IDLOTE", "ZLOTEPRDCOMPL.IDLOTE", false},
                                 {"IDSTATUS", "TLOTEPRD.IDSTATUS", true},
                                 {"NOMEFANTASIA", "TPRD.NOMEFANTASIA", false},
                                 {"CODLOCALIZACAO", "ZLOTEPRDCOMPL.CODLOCALIZACAO", false},
                                 {"DESLOCALIZACAO", "ZLOCALIZACAO.DESCRICAO", false}};
  // the names outside quoted texts are rewritten; quoted texts stay as typed
  QHash<QString, bool> feito;
  return TrocaNomesSoltos(Condicao, [&feito](const QString& Nome) {
    for (const Regra& g : regras) {
      const QString nome = QString::fromLatin1(g.Nome);
      if (Nome == nome && (g.Todas || !feito.value(nome))) {
        // Remembered for the length of one call, so that a rule limited to the first occurrence
        // knows it has been used.
        feito.insert(nome, true);
        return QString::fromLatin1(g.Qualificado);
      }
    }
    return Nome;
  });
}

// The fields are told apart by position alone, joined with semicolons, with the lot's number in
// sixth place. An IdLote containing a semicolon would shift the fields after it.
QString LinhaFiltroRelatorioEstoque(const QString& IdLote)
{
  return QStringList{QStringLiteral("2"),
                     QStringLiteral("("),
                     QString(),
                     QStringLiteral("ZLOTEPRDCOMPL.IDLOTE"),
                     QStringLiteral("="),
                     IdLote,
                     QString(),
                     QString(),
                     QStringLiteral(")"),
                     QStringLiteral("E"),
                     QString()}
      .join(u';');
}

// Builds the controls, the query and the filter dialog without reading any lot. The query is tied
// to the form in FormCreate and first opened from FormShow, through btnFiltrarClick.
TfvEstoqueCustom::TfvEstoqueCustom(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvEstoqueCustom"));
  SetCaption(kTitulo);
  const char* colunas[][2] = {{"IDLOTE", "ID Lote"},
                              {"RGLOTE", "Número"},
                              {"CODIGOPRD", "Cód. Produto"},
                              {"NOMEFANTASIA", "Produto"},
                              {"CODCAVALETE", "Cavalete"},
                              {"COMPRIMENTOLIQUIDO", "Comp Liq"},
                              {"ALTURALIQUIDA", "Alt Liq"},
                              {"ESPESSURALIQUIDA", "Esp/Larg Liq"},
                              {"QUANTIDADELIQUIDA", "Qtd Liq"},
                              {"COMPRIMENTOBRUTO", "Comp Brut."},
                              {"ALTURABRUTA", "Alt Brut."},
                              {"ESPESSURABRUTA", "Esp/Larg Bruta"},
                              {"QUANTIDADEBRUTA", "Qtd Bruta"},
                              {"SALDOFISICO2", "Saldo Físico"},
                              {"DESCRICAO", "Classificação"},
                              {"DESCSTATUS", "Status"},
                              {"CODFILIAL", "Filial"},
                              {"DESLOCALIZACAO", "Localização"},
                              {"DATAENTRADA", "Data"},
                              {"USERNAME", "Usuário"},
                              {"SALDOFISICO10", "Saldo 10"},
                              {"SALDOFISICO9", "Saldo 9"},
                              {"PESOBRUTO", "Peso Bruto"},
                              {"PESOLIQUIDO", "Peso Liq"},
                              {"CODFRENTE", "Cód. Frente"},
                              {"NUMBLORIGEM", "Bloco"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  Grid->MultiSelect = true;
  Grid->NewMultiSelect = true;
  Grid->RowSelect = true;
  // the grid does not sort by itself: a title click sorts the list's statement
  Grid->SetSortColumns(false);
  // The handler already on the grid is captured before it is replaced and still runs first; the
  // sort follows it.
  Grid->OnTitleClick = [this, base = Grid->OnTitleClick](TColumn* Column) {
    if (base)
      base(Column);
    RunGuarded([&] { GridTitleClick(Column); });
  };
  // Rows are neither inserted nor deleted from this list. A double click opens the lot's own form
  // through btnEditarClick.
  HasEditForm = false;
  CanInsert = false;
  CanDelete = false;
  // the list is read only once the filter is chosen, not first with every lot at showing
  ShareMainDataSet = false;

  // Takes the member pointer by reference, so the call both creates the button and fills the
  // member. The connections below therefore have to come after these calls.
  const auto botao = [this](QToolButton*& B, const char* Nome, const QString& Texto, const QString& Dica) {
    B = new QToolButton(ToolbarAction);
    B->setObjectName(QString::fromLatin1(Nome));
    B->setText(Texto);
    B->setToolTip(Dica);
    B->setAutoRaise(true);
    ToolbarAction->layout()->addWidget(B);
  };
  botao(btnFiltrar, "btnFiltrar", QStringLiteral("Filtrar"), QStringLiteral("Filtrar"));
  botao(SpeedButton1, "SpeedButton1", QStringLiteral("Múltiplos Lotes"), QString());
  botao(btnImprimirDocs, "btnImprimirDocs", QStringLiteral("Relatórios"), QStringLiteral("Relatórios"));
  botao(SpeedButton6, "SpeedButton6", QStringLiteral("Excel"), QStringLiteral("Exportar para o Excel"));
  botao(SpeedButton2, "SpeedButton2", QStringLiteral("Etiq. Amarelas"), QStringLiteral("Impressão Etiquetas Amarelas"));
  botao(SpeedButton3, "SpeedButton3", QStringLiteral("Etiq. Brancas"), QStringLiteral("Impressão Etiquetas Brancas"));
  botao(btnUser8, "btnUser8", QStringLiteral("Vincular Movimentos"), QStringLiteral("Vincular Movimentos"));
  botao(SpeedButton5, "SpeedButton5", QStringLiteral("Remessa"), QStringLiteral("Gerar Simples Remessa"));
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
  connect(btnImprimirDocs, &QToolButton::clicked, this, Guarded([this] { btnImprimirDocsClick(); }));
  connect(SpeedButton6, &QToolButton::clicked, this, Guarded([this] { SpeedButton6Click(); }));
  connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
  connect(SpeedButton3, &QToolButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
  connect(btnUser8, &QToolButton::clicked, this, Guarded([this] { btnUser8Click(); }));
  connect(SpeedButton5, &QToolButton::clicked, this, Guarded([this] { SpeedButton5Click(); }));

  const auto acao = [this](QAction*& A, const char* Nome, const QString& Texto) {
    A = new QAction(Texto, Grid);
    A->setObjectName(QString::fromLatin1(Nome));
    Grid->addAction(A);
  };
  acao(SelecionarTodos, "SelecionarTodos1", QStringLiteral("Selecionar Todos"));
  acao(DesmarcarTodos, "DesmarcarTodos1", QStringLiteral("Desmarcar Todos"));
  acao(ExportarLotes, "ExportarLotes1", QStringLiteral("Exportar Lotes  - Outros Sistemas"));
  acao(ExportarExcel, "ExportarExcel1", QStringLiteral("Exportar Excel - Medidas Reservas"));
  acao(TrocaProduto, "TrocaProduto1", QStringLiteral("Troca de Produto"));
  // With this policy Qt builds the context menu from the actions added to the grid, in the order
  // in which they were added.
  Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(SelecionarTodos, &QAction::triggered, this, Guarded([this] { SelecionarTodosClick(); }));
  connect(DesmarcarTodos, &QAction::triggered, this, Guarded([this] { DesmarcarTodosClick(); }));
  connect(ExportarLotes, &QAction::triggered, this, Guarded([this] { ExportarLotesClick(); }));
  connect(ExportarExcel, &QAction::triggered, this, Guarded([this] { SpeedButton6Click(); }));
  connect(TrocaProduto, &QAction::triggered, this, Guarded([this] { TrocaProdutoClick(); }));

  // Shift with Up or Down marks the row it leaves; Escape clears the marks
  Grid->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
    TDataSet* d = GetDataSet();
    if (!d || !d->Active() || d->IsEmpty())
      return;
    // Qt can report arrow keys with the keypad modifier set, so that bit is masked out before the
    // comparison. Shift must then be the only modifier: Ctrl+Shift+Down marks nothing here. The
    // row marked is the dataset's current one, before the key moves it.
    if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && (Shift & ~Qt::KeypadModifier) == Qt::ShiftModifier)
      Grid->selectionModel()->select(Grid->model()->index(d->CurrentRecordIndex(), 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    else if (Key == Qt::Key_Escape && Shift == Qt::NoModifier) {
      DesmarcarTodosClick();
      Key = 0;
    }
  };

  // a double click on a row opens the lot (the multi-selection grid takes the press itself)
  Grid->viewport()->installEventFilter(this);

  StatusBar = new QStatusBar(ClientArea);
  StatusBar->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar->setSizeGripEnabled(false);
  // EscreveTotais writes to these labels by position, 0 to 4, so at least five are needed and
  // their order decides which total appears where.
  for (int largura : {150, 150, 150, 170, 170, 150}) {
    auto* l = new QLabel(StatusBar);
    l->setMinimumWidth(largura);
    StatusBar->addWidget(l);
    Paineis << l;
  }
  ClientArea->layout()->addWidget(StatusBar);

  // Rows arrive a page at a time, so the loaded rows may be only the beginning of the list. Code
  // that needs the full list has to read to the end first, as SelecionarTodosClick does.
  q = new TQXSPagedQuery(this, kPaginaEstoque);
  q->setObjectName(QStringLiteral("q"));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SqlEstoqueCustom() + OrdemEstoqueCustom());
  // The company is bound at each opening, so btnFiltrarClick and Reabre can replace the statement
  // or reopen it without setting the parameter themselves.
  q->BeforeOpen = [this](TDataSet*) { q->ParamByName(QStringLiteral("COLIGADA"))->SetAsInteger(CurrentCodColigada()); };
  q->AfterOpen = [this](TDataSet* D) {
    FContagem = -1;  // counted again for the rows as they are now
    // Labels and formats are applied again after each opening, because a new statement may bring
    // new field objects. FindField lets a column that is not in the statement be passed over.
    const char* rotulos[][2] = {
        {"CODCLASSIFICACAO", "Cód. Classific"}, {"PARECERTEC", "Parecer"}, {"IDLOTEORIGEM", "ID Origem"},
        {"CODLOCALIZACAO", "Cód. Local"},       {"CODLOC", "Loc Estoque"}, {"CODORDEM", "Ordem Produção"}};
    for (const auto& r : rotulos)
      if (TField* f = D->FindField(QString::fromLatin1(r[0])))
        f->DisplayLabel = QString::fromUtf8(r[1]);
    // Balances 3 to 8 have no grid column in the table above; 2, 9 and 10 get their titles there.
    for (int i = 3; i <= 8; ++i)
      if (TField* f = D->FindField(QStringLiteral("SALDOFISICO%1").arg(i)))
        f->DisplayLabel = QStringLiteral("Saldo %1").arg(i);
    for (const char* c :
         {"COMPRIMENTOLIQUIDO", "ALTURALIQUIDA", "ESPESSURALIQUIDA", "QUANTIDADELIQUIDA", "COMPRIMENTOBRUTO",
          "ALTURABRUTA", "ESPESSURABRUTA", "QUANTIDADEBRUTA", "SALDOFISICO2", "SALDOFISICO9", "SALDOFISICO10"})
      if (TField* f = D->FindField(QString::fromLatin1(c)))
        f->DisplayFormat = QStringLiteral("###,###,##0.000");
    // Weights show two decimals, unlike the measures and balances above, which show three.
    for (const char* c : {"PESOBRUTO", "PESOLIQUIDO"})
      if (TField* f = D->FindField(QString::fromLatin1(c)))
        f->DisplayFormat = QStringLiteral("###,###,##0.00");
    // Keys needed by code rather than by the user; IDSTATUS_1 and IDLOTE2 repeat IDSTATUS and the
    // lot number under other aliases.
    for (const char* c : {"CODCOLIGADA", "IDPRD", "IDSTATUS_1", "IDLOTE2"})
      if (TField* f = D->FindField(QString::fromLatin1(c)))
        f->Visible = false;
  };

  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->Caption = QStringLiteral("Filtro de Estoque Blocos/Chapas/Recortados");
  DlgFiltro->CodAplicacao = QStringLiteral("Z");
  DlgFiltro->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltro->TableInSelect = QStringLiteral("ZLOTEPRDCOMPL");
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->OkNoDuploClique = true;
  DlgFiltro->UserMode = umGlobal;
  DlgFiltro->OriginBased = true;
  DlgFiltro->TagEditar = 10;
  DlgFiltro->TagExcluir = 11;
  DlgFiltro->TagIncluir = 12;
  // Each entry gives the filtered column, the table to look in, that table's key and the column
  // shown. QualificaFiltroEstoque has a rule for each of these filtered columns, so a new lookup
  // on a name shared by several tables needs one as well.
  const char* lookups[][4] = {{"IDSTATUS", "TSTATUSLOTEPRD", "IDSTATUS", "DESCRICAO"},
                              {"NOMEFANTASIA", "TPRD", "IDPRD", "NOMEFANTASIA"},
                              {"CODLOCALIZACAO", "ZLOCALIZACAO", "CODLOCALIZACAO", "DESCRICAO"}};
  for (const auto& l : lookups) {
    TFilterLookupItem* i = DlgFiltro->Lookups().Add();
    i->FieldName = QString::fromLatin1(l[0]);
    i->LookupTableName = QString::fromLatin1(l[1]);
    i->LookupKeyField = QString::fromLatin1(l[2]);
    i->LookupListFields = QString::fromLatin1(l[3]);
  }
  resize(1100, 520);
}

// The global is cleared only when it points to this very form, so destroying another instance
// leaves the one in use reachable.
TfvEstoqueCustom::~TfvEstoqueCustom()
{
  if (fvEstoqueCustom == this)
    fvEstoqueCustom = nullptr;
}

// The dataset is attached to dsChild, and dsChild made the main source, before the base class runs
// its own creation, so that the base finds them in place. The base buttons are hidden and the
// tools checked only afterwards.
void TfvEstoqueCustom::FormCreate()
{
  dsChild->SetDataSet(q);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  // A button the base did not create is null and is passed over.
  for (QToolButton* b : {btnNovo, btnExcluir, btnExecSQL})
    if (b)
      b->setVisible(false);
  DlgFiltro->CodColigada = QString::number(CurrentCodColigada());
  DlgFiltro->DataSource = dsChild;
  const QString semFerramenta = QStringLiteral("Ferramenta não disponível nesta instalação.");
  // A tool whose menu target is not registered gets a disabled button whose tooltip says why. This
  // is checked once, at creation: a target registered later enables its button only in a newly
  // created form.
  for (auto [b, alvo] : {std::pair{SpeedButton1, "TfwMultiplosReg"}, std::pair{btnUser8, "TfVincMov"}}) {
    b->setEnabled(IsMenuTargetRegistered(QString::fromLatin1(alvo)));
    if (!b->isEnabled())
      b->setToolTip(semFerramenta);
  }
  // Each change of marks by the user recalculates the totals. PercorreMarcadas sets the marks
  // itself, so without the FTotalizando test CalculaTotais would trigger itself again. The
  // connection belongs to the grid's present selection model; giving the grid another model means
  // connecting again.
  connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, Guarded([this] {
            if (!FTotalizando)
              CalculaTotais();
          }));
}

// Showing the form asks for the filter at once. The totals are written afterwards, as zeros, since
// a fresh list has no marks, whether the dialog was accepted or cancelled.
void TfvEstoqueCustom::FormShow()
{
  TfQXSView::FormShow();
  btnFiltrarClick();
  EscreveTotais({});
}

// The data source is detached after the base class has finished with it, so that dsChild does not
// keep a pointer to a query that goes away with this form.
void TfvEstoqueCustom::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

// Asks for a condition and reopens the list with it. The dialog needs the list's columns, so a
// closed query is first opened with a condition that no row meets. The statement is then rebuilt
// from the base text each time, so conditions of successive filters do not pile up.
void TfvEstoqueCustom::btnFiltrarClick()
{
  // Only the value 1 in the company's parameters offers the dialog's button for all rows. It is
  // read at each click, so a changed parameter takes effect at the next filter.
  DlgFiltro->ShowBtnTodos =
      ExecSQLValor(QStringLiteral("select permitebotaotodos from zparametros where codcoligada=:a"),
                   {CurrentCodColigada()}, 0)
          .toInt() == 1;
  DlgFiltro->CodColigada = QString::number(CurrentCodColigada());
  DlgFiltro->User = QXSApplication()->GetCodUsuario();
  // the order the user chose by a title stays
  QString ordem;
  // Read before the statement is replaced, because the chosen order is kept only in the query's
  // text. Its terms are separated by semicolons, which become commas for SQL; without a chosen
  // order the default key order applies.
  GetSQLOrderBy(q, ordem);
  const QString fim = ordem.isEmpty() ? OrdemEstoqueCustom() : QStringLiteral(" ORDER BY ") + ordem.replace(u';', u',');
  if (!q->Active()) {
    // the dialog checks conditions against the list's columns: they come without any lot
    q->SetSQLText(SqlEstoqueCustom() + QStringLiteral(" AND 1 = 0") + fim);
    q->Open();
  }
  // Cancelling leaves the list closed, including one that was open under an earlier filter. Other
  // methods therefore test Active before they touch the query.
  if (!DlgFiltro->Execute()) {
    q->Close();
    return;
  }
  const QString condicao = DlgFiltro->Clausula.trimmed();
  // ContaLinhas chooses its statement by this text, so it is set before the new rows arrive and a
  // count can be asked for.
  FCondicao = condicao;
  q->Close();
  q->SetSQLText(SqlEstoqueCustom() +
                (condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + QualificaFiltroEstoque(condicao)) + fim);
  q->Open();
  ViewCaption = kTitulo + QStringLiteral(" - Filtro: ") + DlgFiltro->FilterName;
  FillSearchFields();
  Actions->UpdateActions();
  DoStateChange();
  // Opening the query may already have written a title with the former caption. This direct call
  // writes it again now that ViewCaption names the new filter.
  dsChildDataChange(dsChild, nullptr);
}

// Runs Acao once for each marked row, with the dataset standing on that row, and does nothing when
// the list is closed, empty or without marks. Acao must not close, reorder or filter the dataset:
// the rows are visited by number, and the numbers would then point to other lots.
void TfvEstoqueCustom::PercorreMarcadas(const std::function<void(TDataSet*)>& Acao)
{
  TDataSet* d = GetDataSet();
  // A copy taken before the controls are disabled, since the marks in the grid do not survive the
  // walk. The row numbers start at zero.
  const QList<int> linhas = Grid->SelectedRows();
  if (!d || !d->Active() || d->IsEmpty() || linhas.isEmpty())
    return;
  const QScopedValueRollback guarda(FTotalizando, true);
  const int atual = d->RecNo();
  // Shared by the normal and the failing path, so an exception in Acao cannot leave the controls
  // disabled or the marks lost.
  const auto remarca = [&] {
    // the grid reads its rows again when the controls come back: the marks are put back
    d->SetRecNo(atual);
    d->EnableControls();
    // one range per run of adjacent rows
    QItemSelection s;
    // Marked rows 2, 3, 4 and 7 give two ranges: j runs from the first entry to the third and
    // selects 2 to 4, then i moves to the fourth entry and selects 7 alone. Selecting all rows
    // thus costs a single range instead of one for each row.
    for (qsizetype i = 0; i < linhas.size();) {
      qsizetype j = i;
      while (j + 1 < linhas.size() && linhas.at(j + 1) == linhas.at(j) + 1)
        ++j;
      s.select(Grid->model()->index(linhas.at(i), 0), Grid->model()->index(linhas.at(j), 0));
      i = j + 1;
    }
    Grid->selectionModel()->select(s, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  d->DisableControls();
  try {
    for (int i : linhas) {
      // Grid rows count from zero and RecNo from one: row 0 is record 1.
      d->SetRecNo(i + 1);
      Acao(d);
    }
  } catch (...) {
    remarca();
    throw;
  }
  remarca();
}

// Sums the marked rows and writes the panels. Without marks the walk calls nothing, so zeros are
// both shown and returned.
TTotaisSelecao TfvEstoqueCustom::CalculaTotais()
{
  TTotaisSelecao t;
  // the fields found once for every marked row
  TField *liquida = nullptr, *bruta = nullptr, *pesoBruto = nullptr, *pesoLiquido = nullptr;
  PercorreMarcadas([&](TDataSet* d) {
    // The first marked row looks the four fields up and later rows reuse them. The pointers hold
    // because the dataset stays open during the walk; they must not be kept beyond this call.
    if (!liquida) {
      liquida = d->FieldByName(QStringLiteral("QUANTIDADELIQUIDA"));
      bruta = d->FieldByName(QStringLiteral("QUANTIDADEBRUTA"));
      pesoBruto = d->FieldByName(QStringLiteral("PESOBRUTO"));
      pesoLiquido = d->FieldByName(QStringLiteral("PESOLIQUIDO"));
    }
    t.MedLiquida += Valor(liquida);
    t.MedBruta += Valor(bruta);
    t.PesoBruto += Valor(pesoBruto);
    t.PesoLiquido += Valor(pesoLiquido);
    // One for each marked row, whatever quantity the row carries.
    ++t.Unidades;
  });
  EscreveTotais(t);
  return t;
}

void TfvEstoqueCustom::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  // the base view's count would hold the first page back: the list writes its own title
  TfQXSDBChild::dsChildDataChange(Sender, Field);
  // Comes after the base handler so that the title written here is the one that stays.
  EscreveTitulo();
  Grid->viewport()->update();
}

// Writes the caption with the row count when it is known, otherwise without it while a count is
// queued. It runs at each data change, so it must stay cheap and must not query the database
// directly.
void TfvEstoqueCustom::EscreveTitulo()
{
  if (!q->Active() || q->State() != dsBrowse)
    return;
  // Once all rows are loaded their number is known without a query.
  if (FContagem < 0 && q->AllRecordsLoaded())
    FContagem = q->RecordCount();
  if (FContagem >= 0) {
    // Rows added after the count can make the loaded number larger: with 120 counted and 123
    // loaded, the title shows 123.
    SetCaption(ViewCaption + QStringLiteral(" (") + QString::number(std::max(FContagem, q->LoadedRecordCount())) +
               u')');
    return;
  }
  // the rows the first page leaves unread are counted by the database once it is shown
  SetCaption(ViewCaption);
  // Moving through the rows calls this method repeatedly; one queued count is enough for all those
  // calls.
  if (FContagemPendente)
    return;
  FContagemPendente = true;
  // A zero delay runs the count when control returns to the event loop, after the page can be
  // painted. With the form as context, Qt drops the call if the form is destroyed first.
  QTimer::singleShot(0, this, Guarded([this] {
                       // Reset before the query runs, so that a count that fails can be asked for
                       // again by a later change.
                       FContagemPendente = false;
                       // By then the list may have been closed, or its rows all loaded and
                       // counted.
                       if (!q->Active() || FContagem >= 0)
                         return;
                       ContaLinhas();
                       // FContagem is no longer negative here, so this call writes the number and
                       // queues nothing more.
                       EscreveTitulo();
                     }));
}

// Without a condition the short statement is enough. With one, the full statement is the base of
// the count, because the condition may name columns of tables that the short one does not join.
// Both take the company as their only parameter.
void TfvEstoqueCustom::ContaLinhas()
{
  const QString sql = FCondicao.isEmpty() ? SqlContagemEstoque() : SQLForCount(q->SQLText());
  FContagem = ExecSQLValor(sql, {CurrentCodColigada()}, 0).toInt();
  ++ContagensFeitas;
}

// Sorts by the clicked column, in the database. For RGLOTE, the second column of the SELECT, the
// first click gives 2 ASC followed by the four key terms, so lots with equal numbers still have a
// fixed order from page to page.
void TfvEstoqueCustom::GridTitleClick(TColumn* Column)
{
  TField* f = Column ? Column->Field() : nullptr;
  // A field without a positive number has no place in the SELECT to sort by.
  if (!f || f->FieldNo() <= 0 || !q->Active())
    return;
  // the search goes by the clicked column
  int i = eProcurarPor->findText(Column->Title.Caption.trimmed());
  if (i < 0)
    i = eProcurarPor->findText(f->DisplayLabel);
  if (i >= 0)
    eProcurarPor->setCurrentIndex(i);
  eProcurar->selectAll();
  // The whole list is ordered by the database, not only the rows read so far: the
  // column's place in the statement names it without the ambiguity of its bare name.
  // rows of equal values keep the list's key order (pages follow one order)
  const QString ordem = QString::number(f->FieldNo()) +
                        (TagOrdem == 0 ? QStringLiteral(" ASC;") : QStringLiteral(" DESC;")) +
                        QString(ChaveOrdemEstoque()).replace(QLatin1String(", "), QLatin1String(";"));
  // One flag serves all columns: the direction flips at each title click, also when the next click
  // is on a different column.
  TagOrdem = TagOrdem == 0 ? 1 : 0;
  {
    // the marks name rows of the old order: they go with it
    const QScopedValueRollback guarda(FTotalizando, true);
    Grid->clearSelection();
  }
  SetSQLOrderBy(q, ordem);
  // The guard above held back the recalculation, so the panels are brought to zero here.
  EscreveTotais({});
}

// Passing {} shows the state without marks. Each sum is rounded to six decimals first: 0.1 + 0.2,
// held as 0.30000000000000004, is shown as 0.3.
void TfvEstoqueCustom::EscreveTotais(const TTotaisSelecao& T)
{
  // sums of three-decimal measures, shown without the binary noise of the additions
  const auto n = [](double V) { return DbConvert::FloatToStr(QString::number(V, 'f', 6).toDouble()); };
  Paineis[0]->setText(QStringLiteral("Total Med Líquida: ") + n(T.MedLiquida));
  Paineis[1]->setText(QStringLiteral("Total Med Bruta: ") + n(T.MedBruta));
  Paineis[2]->setText(QStringLiteral("Total Unidades: ") + QString::number(T.Unidades));
  Paineis[3]->setText(QStringLiteral("Total Peso Bruto: ") + n(T.PesoBruto));
  Paineis[4]->setText(QStringLiteral("Total Peso Líq: ") + n(T.PesoLiquido));
}

// Marks the full result of the filter, not just the loaded pages, so on a long list this reads all
// of its rows into memory. The totals wait until the marks are complete and are then calculated
// once.
void TfvEstoqueCustom::SelecionarTodosClick()
{
  if (!q->Active() || q->IsEmpty())
    return;
  {
    const QScopedValueRollback guarda(FTotalizando, true);
    const int atual = q->RecNo();
    q->Last();  // every row read, so that every row can be marked
    // Goes back to the row the user was on, since reading to the end moved the cursor.
    q->SetRecNo(atual);
    Grid->selectAll();
  }
  CalculaTotais();
}

void TfvEstoqueCustom::DesmarcarTodosClick()
{
  {
    const QScopedValueRollback guarda(FTotalizando, true);
    Grid->clearSelection();
  }
  EscreveTotais({});
}

// Gives number and RGLOTE of the marked rows in grid order, or raises Mensagem when there are
// none. The result is therefore never empty, which callers rely on when they take last().
QList<TLoteEtiqueta> TfvEstoqueCustom::LotesSelecionados(const QString& Mensagem)
{
  QList<TLoteEtiqueta> lotes;
  PercorreMarcadas([&](TDataSet* d) {
    lotes.append(
        {d->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), d->FieldByName(QStringLiteral("RGLOTE"))->AsString()});
  });
  if (lotes.isEmpty())
    throw Exception(Mensagem);
  return lotes;
}

// Any kind other than teAmarela gets the question for white labels. The question comes before the
// check for marks, so confirming without a marked row raises the message from LotesSelecionados.
void TfvEstoqueCustom::ImprimeEtiquetasSelecionadas(TTipoEtiqueta Tipo)
{
  const QString pergunta = Tipo == teAmarela
                               ? QStringLiteral("Confirma a Impressão das Etiquetas AMARELAS (Chapas Brutas) ? ")
                               : QStringLiteral("Confirma a Impressão das Etiquetas BRANCAS (Chapas Polidas) ? ");
  if (Application->MessageBox(pergunta, QStringLiteral("Etiquetas"), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  const QList<TLoteEtiqueta> lotes = LotesSelecionados(kSelecione);
  // Labels that could not be printed come back as a list and are reported together in one message
  // after the run.
  const QList<TEtiquetaNaoImpressa> falhas = ImprimeEtiquetas(CurrentCodColigada(), lotes, Tipo);
  if (!falhas.isEmpty())
    Application->MessageBox(MensagemEtiquetasNaoImpressas(falhas), QStringLiteral("Erro"), MB_OK | MB_ICONERROR);
}

// Passes the marked lots to the report dialog through ZRELESTOQUE, in rows belonging to this
// company and user. They have to stay there until the modal dialog closes, and are deleted whether
// it ends normally or by an exception.
void TfvEstoqueCustom::btnImprimirDocsClick()
{
  const QList<TLoteEtiqueta> lotes = LotesSelecionados(kSelecionePonto);
  const int coligada = CurrentCodColigada();
  const QString usuario = QXSApplication()->GetCodUsuario();
  const QString apaga = QStringLiteral("DELETE FROM ZRELESTOQUE WHERE CODCOLIGADA=:A AND CODUSUARIO=:B ");
  // Clears rows left by an interrupted run, which would otherwise join the new choice.
  ExecSQLCommand(apaga, {coligada, usuario});
  // The INSERT names no columns, so the values must follow the table's own column order: company,
  // user, lot.
  for (const TLoteEtiqueta& l : lotes)
    ExecSQLCommand(QStringLiteral("INSERT INTO ZRELESTOQUE VALUES(:A,:B,:C) "), {coligada, usuario, l.IdLote});
  try {
    TfRelEstoque dlg(this);
    dlg.ShowModal();
  } catch (...) {
    ExecSQLCommand(apaga, {coligada, usuario});
    throw;
  }
  ExecSQLCommand(apaga, {coligada, usuario});
  // Leaves the last of the marked lots as the current row.
  q->Locate(QStringLiteral("IDLOTE"), lotes.last().IdLote);
}

void TfvEstoqueCustom::SpeedButton6Click()
{
  ExportaGridExcel(Grid, QStringLiteral("Exportar dados para Planilha"), Caption());
}

// Copies the marked lots into the shared selection of dmLotesCustom, where the tool started next
// finds them. ComDescricao adds the product name in DESCRICAO; otherwise that field is not set.
void TfvEstoqueCustom::EnchSelecao(bool ComDescricao)
{
  if (!dmLotesCustom)
    throw Exception(QStringLiteral("Módulo de lotes não disponível."));
  TClientDataSet* s = dmLotesCustom->cdsSelecao;
  // Emptied first, so that lots of an earlier choice are not handed to the next tool.
  s->EmptyDataSet();
  PercorreMarcadas([&](TDataSet* d) {
    s->Append();
    s->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(d->FieldByName(QStringLiteral("IDLOTE"))->AsInteger());
    if (ComDescricao)
      s->FieldByName(QStringLiteral("DESCRICAO"))
          ->SetAsString(d->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString());
    s->Post();
  });
}

// Reads the list again and returns to the same position: from record 40 it opens on record 1 and
// moves 39 on. The position is kept, not the lot, so another lot may be current if rows came or
// went above it.
void TfvEstoqueCustom::Reabre()
{
  const int atual = q->RecNo();
  q->Close();
  q->Open();
  if (atual > 0 && !q->IsEmpty())
    q->MoveBy(atual - 1);
}

// The order matters: the marks are checked, then copied to the selection, then the tool runs, and
// only then is the list reopened to show what changed. Reopening earlier would lose the marks
// before they were copied.
void TfvEstoqueCustom::RodaFerramenta(const QString& Alvo, bool ComDescricao)
{
  if (Grid->SelectedRows().isEmpty())
    throw Exception(kSelecione);
  EnchSelecao(ComDescricao);
  TfQXSMDI::RunTarget(Alvo);
  Reabre();
}

void TfvEstoqueCustom::SpeedButton1Click() { RodaFerramenta(QStringLiteral("TfwMultiplosReg"), true); }

// This tool gets the lot numbers alone; the other two also get the product names.
void TfvEstoqueCustom::btnUser8Click() { RodaFerramenta(QStringLiteral("TfVincMov"), false); }

void TfvEstoqueCustom::TrocaProdutoClick() { RodaFerramenta(QStringLiteral("TfMudaProduto"), true); }

// With lot 0 the list keeps its position, with any other number it goes to that lot. A closed list
// stays closed, since there is no result of a filter to refresh.
void TfvEstoqueCustom::AtualizaLista(int IdLote)
{
  if (!q->Active())
    return;
  if (IdLote == 0) {
    Reabre();
    return;
  }
  q->Close();
  q->Open();
  q->Locate(QStringLiteral("IDLOTE"), IdLote);
}

// After the confirmation, calls the stored procedure once for each marked row, in grid order, for
// the current company and user. An exception ends the loop, so the rows after it are not sent.
void TfvEstoqueCustom::SpeedButton5Click()
{
  if (Application->MessageBox(QStringLiteral("Confirmar gerar movimentos de remessa para os blocos selecionados ?"),
                              QStringLiteral("Confirma"), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  const QList<TLoteEtiqueta> lotes = LotesSelecionados(kSelecionePonto);
  const int coligada = CurrentCodColigada();
  const QString usuario = QXSApplication()->GetCodUsuario();
  ExecSQLCommand(QStringLiteral("DELETE FROM ZRELESTOQUE WHERE CODCOLIGADA=:A AND CODUSUARIO=:B "),
                 {coligada, usuario});
  for (const TLoteEtiqueta& l : lotes)
    ExecSQLCommand(QStringLiteral("EXEC DBO.SP_GERAREMESSA(:A,:USUARIO,:IDLOTE) "), {coligada, usuario, l.IdLote});
  q->Locate(QStringLiteral("IDLOTE"), lotes.last().IdLote);
}

void TfvEstoqueCustom::ExportarLotesClick()
{
  if (Grid->SelectedRows().isEmpty())
    throw Exception(kSelecione);
  Reabre();
}

// Opens the lot on a left double click over a row. Other events, and clicks outside the rows or on
// a closed list, go on to the base class.
bool TfvEstoqueCustom::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == Grid->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
    const auto* m = static_cast<QMouseEvent*>(Event);
    // The filter sits on the viewport, so the event's position is already in the coordinates that
    // indexAt expects.
    const QModelIndex i = Grid->indexAt(m->position().toPoint());
    if (m->button() == Qt::LeftButton && i.isValid() && q->Active()) {
      // Exceptions are handled inside RunGuarded because Qt does not allow them to pass out of an
      // event handler.
      RunGuarded([&] {
        // The clicked row is made current first, because btnEditarClick takes the lot from the
        // current record.
        q->SetRecNo(i.row() + 1);
        btnEditarClick();
      });
      // Marks the event as handled, so the grid does not also act on it.
      return true;
    }
  }
  return TfQXSView::eventFilter(Watched, Event);
}

// Loads the current lot into the shared data module and then starts the detail form, if its target
// is registered. It reads the current row, not the marks, and does nothing on a closed or empty
// list.
void TfvEstoqueCustom::btnEditarClick()
{
  if (!q->Active() || q->IsEmpty())
    return;
  const int lote = q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
  // the lot is loaded before its detail shows it
  if (dmLotesCustom)
    dmLotesCustom->CarregaLote(CurrentCodColigada(), lote);
  if (IsMenuTargetRegistered(QStringLiteral("TfdLotesCustom")))
    TfQXSMDI::RunTarget(QStringLiteral("TfdLotesCustom"));
}

// Has to run before the menu can open this list by name. The form itself is created only when the
// target is run.
void RegistraEstoqueCustom()
{
  RegisterMenuTarget(QStringLiteral("TfvEstoqueCustom"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvEstoqueCustom), FormClassOf<TfvEstoqueCustom>(), false);
  });
}
