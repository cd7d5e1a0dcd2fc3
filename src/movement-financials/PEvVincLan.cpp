/*
 * Runs the dialog that ties one origin entry to other entries, as returns, advances or a credit
 * note. AbreVinculo checks the origin, builds the statements and fills two in-memory lists, linked
 * and candidate; the link buttons move rows between them without touching the database. Returns
 * and credit notes are recorded in a column of the linked entry (FCampoRelacao), advances as rows
 * of FRELLAN, and an empty FCampoRelacao marks the second way throughout. AtualizaTotais keeps
 * FTotal in step with the linked list, and FSemEventos silences scroll handling while code walks
 * that list. Only btnOKClick writes, in one transaction, after the checks on the totals have
 * passed.
 */
#include "PEvVincLan.h"
#include "MDdVinculaMov.h"
#include "PEDadosApp.h"
#include "PEmBaixa.h"
#include "PEmVinculo.h"
#include "PEuCalc.h"
#include "PEuListaLancamentos.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSGeneralForms.h"
#include "QXSHelp.h"
#include "QXSLookupSearch.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/DbValues.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Columns of the entry lists, with their types.
struct TColunaLista {
  const char* Nome;
  TFieldType Tipo;
  int Tamanho;
};

// Vinculados is built from this table, and CopiaLinha copies by matching names. A FLAN column that
// is not listed here does not reach the linked list, so a column read through V() has to be added
// here first.
const TColunaLista ColunasLista[] = {
    {"CODCOLIGADA", ftSmallint, 0},
    {"IDLAN", ftInteger, 0},
    {"CODCOLCFO", ftSmallint, 0},
    {"CODCFO", ftString, 25},
    {"CODTDO", ftString, 10},
    {"NUMERODOCUMENTO", ftString, 40},
    {"VALORORIGINAL", ftCurrency, 0},
    {"VALORBAIXADO", ftCurrency, 0},
    {"DATAVENCIMENTO", ftDateTime, 0},
    {"DATABAIXA", ftDateTime, 0},
    {"HISTORICO", ftString, 255},
    {"CODFILIAL", ftSmallint, 0},
    {"CODCCUSTO", ftString, 25},
    {"CODCOLCXA", ftSmallint, 0},
    {"CODCXA", ftString, 10},
    {"STATUSLAN", ftSmallint, 0},
    {"PAGREC", ftSmallint, 0},
    {"NFOUDUP", ftSmallint, 0},
    {"CNABSTATUS", ftSmallint, 0},
    {"STATUSEXTRATO", ftSmallint, 0},
    {"TEMCHEQUEPARCIAL", ftSmallint, 0},
    {"LIBAUTORIZADA", ftSmallint, 0},
    {"STATUSEXPORTACAO", ftSmallint, 0},
    {"IDDEVOLUCAO", ftInteger, 0},
    {"IDNOTACREDITO", ftInteger, 0},
    {"VALORDEVOLUCAO", ftCurrency, 0},
    {"VALORADIANTAMENTO", ftCurrency, 0},
    {"VALORNOTACREDITO", ftCurrency, 0},
    {"MOEDAVINCULO", ftString, 10},
    {"CODMOEVALORORIGINAL", ftString, 10},
    {"COTACAOBAIXA", ftFloat, 0},
};

QString L(const char* Texto) { return QString::fromLatin1(Texto); }

// Marks for the due dates of the filter, bound when the list is read.
const QString MarcaInicio = QStringLiteral("{DATAINICIO}");
const QString MarcaFim = QStringLiteral("{DATAFIM}");

// A condition text entering a statement as one clause: " AND (...)", or nothing.
QString Clausula(const QString& Condicao)
{
  // " and CODTDO = 'A' OR CODTDO = 'B'" becomes " AND (CODTDO = 'A' OR CODTDO = 'B')". The
  // parentheses keep an OR inside the condition from loosening the clauses around it; a blank text
  // adds nothing.
  QString c = Condicao.trimmed();
  // The word boundary removes a leading AND but leaves alone a column whose name merely starts
  // with those letters, such as ANDAR.
  static const QRegularExpression e(QStringLiteral("^AND\\b"), QRegularExpression::CaseInsensitiveOption);
  c.remove(e);
  c = c.trimmed();
  return c.isEmpty() ? QString() : QStringLiteral(" AND (") + c + u')';
}

QDate DataTrabalho() { return PEDadosApp()->GetDataBase(); }

// A total's panel, wide enough for a large amount from the start: its text changes with
// every link and selection, and neither the panel nor its neighbours move or lose text.
QLabel* PainelTotal(QWidget* Pai, const char* Nome, const QString& Rotulo)
{
  auto* l = new QLabel(Rotulo + QStringLiteral("0,00"), Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(l->fontMetrics().horizontalAdvance(Rotulo + QStringLiteral("(999.999.999,99)")) + 8);
  return l;
}

}  // namespace

// Text and values grow together: each question mark in the piece needs one value, in the same
// order, or the later values would be bound to the wrong places.
TSqlVinculo& TSqlVinculo::Add(const QString& Peca, const QVariantList& V)
{
  Texto += Peca;
  Valores += V;
  return *this;
}

TSqlVinculo& TSqlVinculo::Add(const TSqlVinculo& Outra) { return Add(Outra.Texto, Outra.Valores); }

// Numbers the question marks from left to right, so "A = ? AND B = ?" becomes "A = :1 AND B = :2".
// This waits until the statement is complete because pieces are joined in different orders and
// cannot know their numbers earlier. A question mark inside a quoted text would be numbered too,
// so pieces must not contain one.
QString TSqlVinculo::Final() const
{
  QString t = Texto;
  int n = 0;
  for (int pos = t.indexOf(u'?'); pos >= 0; pos = t.indexOf(u'?', pos)) {
    const QString marca = QStringLiteral(":%1").arg(++n);
    t.replace(pos, 1, marca);
    pos += marca.size();
  }
  return t;
}

// ---------------------------------------------------------------------------
// Creation

TfvVincLan::TfvVincLan(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fvVincLan"));
  SetCaption(QStringLiteral("Vinculação de Lançamentos "));
  Position = poScreenCenter;
  const TPECXParametros* par = ParametrosPecuno();

  Vinculados = new TClientDataSet(this);
  Vinculados->setObjectName(QStringLiteral("Vinculados"));
  for (const TColunaLista& c : ColunasLista)
    Vinculados->FieldDefs()->Add(L(c.Nome), c.Tipo, c.Tamanho);
  // This column has no counterpart in FLAN under that name: it is worked out when the list is read
  // and changed by linking or by typing a partial value.
  Vinculados->FieldDefs()->Add(QStringLiteral("ValorVinculado"), ftCurrency, 0);
  // the relation column as read, to know which links changed
  Vinculados->FieldDefs()->Add(QStringLiteral("RELACAOLIDA"), ftInteger, 0);
  Vinculados->CreateDataSet();
  Vinculados->FieldByName(QStringLiteral("ValorVinculado"))->DisplayLabel = QStringLiteral("Valor Vinculado");
  Vinculados->FieldByName(QStringLiteral("ValorVinculado"))->OnSetText = [this](TField*, const QString& Texto) {
    ValorVinculadoSetText(Texto);
  };
  Vinculados->OnFilterRecord = [this](TDataSet* D, bool& Aceita) {
    // For returns and credit notes the dataset also holds entries that are not linked, and this
    // filter shows only those whose relation column points to the origin. For advances there is no
    // relation column and each row counts as linked.
    Aceita = FCampoRelacao.isEmpty() || D->FieldByName(FCampoRelacao)->AsInteger() == FIdLan;
  };
  // Code that walks the list sets FSemEventos first, otherwise each step would recompute the
  // percentage and overwrite the remembered partial value.
  Vinculados->AfterScroll = [this](TDataSet*) {
    if (!FSemEventos)
      VinculadosAfterScroll();
  };
  dsVinculados = new TQXSDataSource(this);
  dsVinculados->SetDataSet(Vinculados);

  wtVincParcial = new TClientDataSet(this);
  wtVincParcial->setObjectName(QStringLiteral("wtVincParcial"));
  wtVincParcial->FieldDefs()->Add(QStringLiteral("Percentual"), ftFloat, 0);
  wtVincParcial->CreateDataSet();
  // One permanent row gives the percentage edit a field to bind to. The row starts at 100 before
  // the text handler is attached, so filling it does not run the handler.
  wtVincParcial->Append();
  wtVincParcial->FieldByName(QStringLiteral("Percentual"))->SetAsFloat(100);
  wtVincParcial->Post();
  wtVincParcial->FieldByName(QStringLiteral("Percentual"))->OnSetText = [this](TField*, const QString& Texto) {
    wtVincParcialPercentualSetText(Texto);
  };
  dsVincParcial = new TQXSDataSource(this);
  dsVincParcial->SetDataSet(wtVincParcial);

  wtFilial = new TClientDataSet(this);
  wtFilial->setObjectName(QStringLiteral("wtFilial"));
  wtFilial->FieldDefs()->Add(QStringLiteral("CODFILIAL"), ftSmallint, 0);
  wtFilial->CreateDataSet();
  // The filter's branch lives in a single row that starts null, which CarregaNaoVinculados reads
  // as no branch chosen.
  wtFilial->Append();
  wtFilial->Post();
  // the chosen branch's name beside its code
  wtFilial->FieldByName(QStringLiteral("CODFILIAL"))->OnChange = [this](TField* F) {
    // The label is created further down. That is in order because this runs only when the code
    // changes, after the constructor has built the controls.
    cDescFilial->setText(F->IsNull() ? QString()
                                     : ExecSQLValor(QStringLiteral("SELECT NOMEFANTASIA FROM GFILIAL WHERE CODCOLIGADA "
                                                                   "= :1 AND CODFILIAL = :2"),
                                                    {CodColigadaAtual(), F->AsInteger()}, QVariant())
                                           .toString());
  };
  dsFilial = new TQXSDataSource(this);
  dsFilial->SetDataSet(wtFilial);

  wtCliFor = new TClientDataSet(this);
  wtCliFor->setObjectName(QStringLiteral("wtCliFor"));
  wtCliFor->FieldDefs()->Add(QStringLiteral("CODCOLIGADA"), ftSmallint, 0);
  wtCliFor->FieldDefs()->Add(QStringLiteral("CODCFO"), ftString, 25);
  wtCliFor->CreateDataSet();
  wtCliFor->Append();
  wtCliFor->Post();
  dsCliFor = new TQXSDataSource(this);
  dsCliFor->SetDataSet(wtCliFor);

  // the shared links data module and the settlement data module, held while open
  GetDataModuleRef(FVinculo);
  GetDataModuleRef(FBaixa);
  dsNaoVinculados = new TQXSDataSource(this);
  // The candidate list belongs to the shared links module and not to this form, which is why the
  // destructor empties it.
  dsNaoVinculados->SetDataSet(FVinculo->NaoVinculados);

  auto* v = new QVBoxLayout(this);
  panValLan = new QLabel(this);
  panValLan->setObjectName(QStringLiteral("panValLan"));
  v->addWidget(panValLan);

  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* p3 = new QHBoxLayout(Panel3);
  p3->setContentsMargins(0, 0, 0, 0);
  pnlVincParcial = new QWidget(Panel3);
  pnlVincParcial->setObjectName(QStringLiteral("pnlVincParcial"));
  auto* pp = new QHBoxLayout(pnlVincParcial);
  pp->setContentsMargins(0, 0, 0, 0);
  cValorVinculado = new TQXSDBEdit(pnlVincParcial);
  cValorVinculado->setObjectName(QStringLiteral("cValorVinculado"));
  cValorVinculado->SetDataSource(dsVinculados);
  cValorVinculado->SetDataField(QStringLiteral("ValorVinculado"));
  cPercentual = new TQXSDBEdit(pnlVincParcial);
  cPercentual->setObjectName(QStringLiteral("cPercentual"));
  cPercentual->SetDataSource(dsVincParcial);
  cPercentual->SetDataField(QStringLiteral("Percentual"));
  auto* lv = new QLabel(QStringLiteral("&Vínculo Parcial:"), pnlVincParcial);
  lv->setBuddy(cValorVinculado);
  pp->addWidget(lv);
  pp->addWidget(cValorVinculado);
  pp->addWidget(new QLabel(QStringLiteral("%:"), pnlVincParcial));
  pp->addWidget(cPercentual);
  p3->addWidget(pnlVincParcial);
  p3->addStretch();
  panTotal = PainelTotal(Panel3, "panTotal", QStringLiteral("Total Vinculado: "));
  p3->addWidget(panTotal);
  panLiquido = PainelTotal(Panel3, "panLiquido", QStringLiteral("Total Líquido: "));
  p3->addWidget(panLiquido);
  v->addWidget(new QLabel(QStringLiteral("  Lançamentos vinculados"), this));
  v->addWidget(Panel3);

  // Builds both grids alike. They are read-only with whole-row multiple selection, as the link
  // buttons work on the selected rows; only the linked grid gets the value and currency columns.
  const auto grade = [this](const char* Nome, TQXSDataSource* Ds, bool ComValor) {
    auto* g = new TQXSDBGrid(this);
    g->setObjectName(L(Nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->ReadOnly = true;
    g->MultiSelect = true;
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setToolTip(QStringLiteral("Ctrl + click para selecionar lançamento"));
    g->SetDataSource(Ds);
    g->setItemDelegate(new TBitmapLancamentoDelegate(g));
    // the entry's pictures, drawn from its status columns
    for (const char* nome : {"Icone", "Status"})
      g->AddColumn(L(nome), QString())->SetWidth(24);
    for (const auto& [campo, titulo] :
         {std::pair{"IDLAN", "Ref."}, std::pair{"CODCFO", "Cli/For"}, std::pair{"CODTDO", "Tipo Doc."},
          std::pair{"NUMERODOCUMENTO", "Número Documento"}, std::pair{"VALORORIGINAL", "Valor Original"},
          std::pair{"VALORBAIXADO", "Valor Baixado"}, std::pair{"DATAVENCIMENTO", "Vencimento"},
          std::pair{"HISTORICO", "Histórico"}, std::pair{"CODFILIAL", "Filial"}, std::pair{"CODCCUSTO", "C. Custo"},
          std::pair{"CODCXA", "Conta Caixa"}})
      g->AddColumn(L(campo), QString::fromUtf8(titulo));
    if (ComValor) {
      g->AddColumn(QStringLiteral("ValorVinculado"), QStringLiteral("Valor Vinculado"));
      g->AddColumn(QStringLiteral("MOEDAVINCULO"), QStringLiteral("Moeda Vínculo"));
    }
    g->ApplyColumnLayout();
    return g;
  };
  dbgVinc = grade("dbgVinc", dsVinculados, true);
  v->addWidget(dbgVinc, 1);

  grpVencimento = new QGroupBox(QStringLiteral("Vencimento"), this);
  grpVencimento->setObjectName(QStringLiteral("grpVencimento"));
  auto* gv = new QHBoxLayout(grpVencimento);
  dtVencInicio = new TQXSDBEditDate(grpVencimento);
  dtVencInicio->setObjectName(QStringLiteral("dtVencInicio"));
  dtVencFim = new TQXSDBEditDate(grpVencimento);
  dtVencFim->setObjectName(QStringLiteral("dtVencFim"));
  auto* li = new QLabel(QStringLiteral("&Início:"), grpVencimento);
  li->setBuddy(dtVencInicio);
  auto* lt = new QLabel(QStringLiteral("&Término:"), grpVencimento);
  lt->setBuddy(dtVencFim);
  gv->addWidget(li);
  gv->addWidget(dtVencInicio);
  gv->addWidget(lt);
  gv->addWidget(dtVencFim);
  lblFilial = new QLabel(QStringLiteral("Filial:"), grpVencimento);
  cCodFilial = new TQXSDBEdit(grpVencimento);
  cCodFilial->setObjectName(QStringLiteral("cCodFilial"));
  cCodFilial->SetDataSource(dsFilial);
  cCodFilial->SetDataField(QStringLiteral("CODFILIAL"));
  cDescFilial = new QLabel(grpVencimento);
  cDescFilial->setObjectName(QStringLiteral("cDescFilial"));
  gv->addWidget(lblFilial);
  gv->addWidget(cCodFilial);
  gv->addWidget(cDescFilial);
  btnAplicFiltro = AddButton(grpVencimento, gv, "btnAplicFiltro", QStringLiteral("&Aplicar Filtro"));
  v->addWidget(grpVencimento);

  PnlLanNaoVinculados = new QWidget(this);
  PnlLanNaoVinculados->setObjectName(QStringLiteral("PnlLanNaoVinculados"));
  auto* pn = new QHBoxLayout(PnlLanNaoVinculados);
  pn->setContentsMargins(0, 0, 0, 0);
  const auto botao = [this, pn](const char* Nome, const QString& Texto, const QString& Dica) {
    auto* b = new QToolButton(PnlLanNaoVinculados);
    b->setObjectName(L(Nome));
    b->setText(Texto);
    b->setToolTip(Dica);
    pn->addWidget(b);
    return b;
  };
  sbtnVinc = botao("sbtnVinc", QStringLiteral("↑"), QStringLiteral("Vincula o(s) lançamento(s) selecionado(s)."));
  sbtnDesvinc =
      botao("sbtnDesvinc", QStringLiteral("↓"), QStringLiteral("Desvincula o(s) lançamento(s) selecionado(s)."));
  sbtnVincAll = botao("sbtnVincAll", QStringLiteral("⇈"), QStringLiteral("Vincular todos"));
  sbtnDesvincAll = botao("sbtnDesvincAll", QStringLiteral("⇊"), QStringLiteral("Desvincular todos"));
  pnlCliFor = new QWidget(PnlLanNaoVinculados);
  pnlCliFor->setObjectName(QStringLiteral("pnlCliFor"));
  auto* pc = new QHBoxLayout(pnlCliFor);
  pc->setContentsMargins(0, 0, 0, 0);
  const auto busca = [this, pc](const char* Nome, const QString& Lista) {
    auto* k = new TQXSLookupSearchKey(pnlCliFor);
    k->setObjectName(L(Nome));
    k->AlternateDBName = DefaultDatabaseName;
    k->SetListTableName(QStringLiteral("FCFO"));
    k->SetKeyField(QStringLiteral("CODCOLIGADA;CODCFO"));
    k->SetListField(Lista);
    // Both searches are bound to the same row and the same two fields, one listing by code and the
    // other by name, so they stand for a single choice.
    k->SetDataSource(dsCliFor);
    k->SetDataField(QStringLiteral("CODCOLIGADA;CODCFO"));
    pc->addWidget(k);
    return k;
  };
  LskCodCFo = busca("LskCodCFo", QStringLiteral("CODCFO;NOMEFANTASIA"));
  LskNomeCFo = busca("LskNomeCFo", QStringLiteral("NOMEFANTASIA;CODCFO"));
  btnLocaliza = AddButton(pnlCliFor, pc, "btnLocaliza", QStringLiteral("Filtrar"));
  btnLocaliza->setToolTip(QStringLiteral("Filtrar lançamentos do Cliente/ Fornecedor selecionado."));
  pn->addWidget(pnlCliFor, 1);
  pn->addStretch();
  panTotSel = PainelTotal(PnlLanNaoVinculados, "panTotSel", QStringLiteral("Total Selecionado: "));
  pn->addWidget(panTotSel);
  v->addWidget(new QLabel(QStringLiteral("  Lançamentos não vinculados"), this));
  v->addWidget(PnlLanNaoVinculados);
  dbgNaoVinc = grade("dbgNaoVinc", dsNaoVinculados, false);
  v->addWidget(dbgNaoVinc, 1);

  auto* bb = new QHBoxLayout;
  btnAjuda = AddButton(this, bb, "btnAjuda", QStringLiteral("&Ajuda"));
  bb->addStretch();
  btnOK = AddButton(this, bb, "btnOK", QStringLiteral("OK"));
  btnCancelar = AddButton(this, bb, "btnCancelar", QStringLiteral("Cancelar"));
  // Only Cancel closes with a fixed result. OK has none because btnOKClick sets it itself, once
  // the checks and the save have succeeded.
  BindModalResult(btnCancelar, mrCancel);
  v->addLayout(bb);

  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { btnAjudaClick(); }));
  connect(sbtnVinc, &QToolButton::clicked, this, Guarded([this] { sbtnVincClick(); }));
  connect(sbtnDesvinc, &QToolButton::clicked, this, Guarded([this] { sbtnDesvincClick(); }));
  connect(sbtnVincAll, &QToolButton::clicked, this, Guarded([this] { sbtnVincAllClick(); }));
  connect(sbtnDesvincAll, &QToolButton::clicked, this, Guarded([this] { sbtnDesvincAllClick(); }));
  connect(btnAplicFiltro, &QPushButton::clicked, this, Guarded([this] { btnAplicFiltroClick(); }));
  connect(btnLocaliza, &QPushButton::clicked, this, Guarded([this] { btnLocalizaClick(); }));
  connect(dbgNaoVinc, &QAbstractItemView::clicked, this, Guarded([this] { dbgNaoVincCellClick(); }));

  // FormCreate
  const bool filiais = par->PermitirVincularEntreFiliais;
  lblFilial->setVisible(filiais);
  cCodFilial->setVisible(filiais);
  cDescFilial->setVisible(filiais);
  // Hidden until AbreVinculo knows the link type and the parameter that allows advances between
  // different customers or suppliers.
  pnlCliFor->hide();
  resize(900, 640);
}

// The links module may outlive this form, so its candidate rows are emptied and its relation
// dataset closed before the reference is given back. The references are tested because
// construction may not have filled them.
TfvVincLan::~TfvVincLan()
{
  // FormDestroy
  Vinculados->Close();
  if (FVinculo) {
    FVinculo->NaoVinculados->EmptyDataSet();
    FVinculo->Relacionamento->Close();
    ReleaseDataModuleRef(FVinculo);
  }
  if (FBaixa)
    ReleaseDataModuleRef(FBaixa);
}

// ---------------------------------------------------------------------------
// Small helpers

TField* TfvVincLan::V(const char* Campo) const { return Vinculados->FieldByName(L(Campo)); }
// V reads the linked list, O the origin entry and N the candidates, each on the current row of its
// dataset. O needs qLanVinculo, so it works only after AbreVinculo has opened the origin.
TField* TfvVincLan::O(const char* Campo) const { return qLanVinculo->FieldByName(L(Campo)); }
TField* TfvVincLan::N(const char* Campo) const { return FVinculo->NaoVinculados->FieldByName(L(Campo)); }
TDataSet* TfvVincLan::NaoVinc() const { return FVinculo->NaoVinculados; }

QString TfvVincLan::Dinheiro(Currency Valor, int Decimais) const
{
  return DbConvert::FormatFloat(FormatoCasasDecimais(Decimais), Valor.ToDouble());
}

// Gives the kind of a document type. The messages in AbreVinculo and ChecaOrigem tie 1 to returns,
// 2 to advances, 3 to credit notes and 4 to forecasts. A type that is not found yields 0.
int TfvVincLan::TipoDocumento(const QString& CodTdo) const
{
  return ExecSQLValor(QStringLiteral("SELECT EDEVOLUCAO FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                      {CodColigadaAtual(), CodTdo}, 0)
      .toInt();
}

// Tells whether closing or reloading would lose links. Advances ask the change log of the relation
// dataset; the other types compare each row's relation column with RELACAOLIDA, the value it had
// when read.
bool TfvVincLan::AlteracoesPendentes() const
{
  if (FTipo == tvAdiantamento || FTipo == tvAdiantamentoLan)
    return FVinculo->Relacionamento->Active() && FVinculo->Relacionamento->ChangeCount() > 0;
  if (!Vinculados->Active() || FCampoRelacao.isEmpty())
    return false;
  // Position and filter are put back at the end, so the question can be asked at any moment
  // without the user seeing the list move.
  const TBookmark marca = Vinculados->GetBookmark();
  const bool filtrado = Vinculados->Filtered();
  auto* self = const_cast<TfvVincLan*>(this);
  self->FSemEventos = true;
  Vinculados->DisableControls();
  // The filter has to be off: an entry just unlinked has a null relation and would be hidden, and
  // its change would go unnoticed.
  Vinculados->SetFiltered(false);
  bool pendente = false;
  for (Vinculados->First(); !Vinculados->Eof() && !pendente; Vinculados->Next())
    pendente = !qxdb::SameValue(Vinculados->FieldByName(FCampoRelacao)->Value(),
                                Vinculados->FieldByName(QStringLiteral("RELACAOLIDA"))->Value());
  Vinculados->SetFiltered(filtrado);
  // The marked row is returned to only if the bookmark still holds, as with an empty list there
  // may be none to go back to.
  if (Vinculados->BookmarkValid(marca))
    Vinculados->GotoBookmark(marca);
  Vinculados->EnableControls();
  self->FSemEventos = false;
  return pendente;
}

// ---------------------------------------------------------------------------
// Opening

void TfvVincLan::AbreVinculo(int Tipo, int IdLan, const QString& CondicaoExtra, bool RepassaBaixa)
{
  const TPECXParametros* par = ParametrosPecuno();
  // These fields are set before anything else because the checks, the statements and the totals
  // below read them instead of taking parameters.
  FTipo = Tipo;
  FIdLan = IdLan;
  FRepassaBaixa = RepassaBaixa;
  FCondicaoExtra = CondicaoExtra;
  if (IdLan <= 0)
    throw Exception(QStringLiteral("Não foi definido registro para vínculo."));
  for (QWidget* w : std::initializer_list<QWidget*>{sbtnVinc, sbtnDesvinc, sbtnVincAll, sbtnDesvincAll, btnAplicFiltro})
    w->setEnabled(true);
  // Both ends of the due-date filter start at the working date, so a credit note first offers only
  // the entries due on that day until another range is applied.
  dtVencInicio->setText(FormatDateShort(DataTrabalho()));
  dtVencFim->setText(FormatDateShort(DataTrabalho()));
  // The origin is read once and kept open. Later checks and limits compare against this copy of
  // its values, read through O().
  qLanVinculo = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                             {CodColigadaAtual(), IdLan});
  if (qLanVinculo->IsEmpty())
    throw Exception(QStringLiteral("Registro não encontrado."));
  switch (Tipo) {
  case tvDevolucao: SetCaption(QStringLiteral("Lançamento a devoluções")); break;
  case tvAdiantamento: SetCaption(QStringLiteral("Lançamento a adiantamentos")); break;
  case tvAdiantamentoLan: SetCaption(QStringLiteral("Adiantamento a lançamentos")); break;
  case tvNotaCredito: SetCaption(QStringLiteral("Nota de crédito a lançamentos")); break;
  default: throw Exception(QStringLiteral("Tipo de vínculo indefinido."));
  }
  // The kind of the origin's document decides which link types it may start. An advance may only
  // be the origin of an advance-to-entries link, and a return may not be an origin at all.
  const int especie = TipoDocumento(O("CODTDO")->AsString());
  if (Tipo == tvAdiantamentoLan) {
    if (especie != 2)
      throw Exception(QStringLiteral("A origem do vínculo deverá ser um lançamento de adiantamento."));
  } else if (especie == 1)
    throw Exception(QStringLiteral("Lançamentos de devolução não podem ser origem de vínculo."));
  else if (especie == 2)
    throw Exception(QStringLiteral(
        "Lançamentos de adiantamento só podem ser origem de vínculos do tipo \"Adiantamento a Lançamentos.\""));
  // Stays empty for both advance types. Other methods test that emptiness to tell links kept in
  // FRELLAN from links kept in a column of FLAN.
  FCampoRelacao.clear();
  switch (Tipo) {
  case tvDevolucao:
    if (especie == 1 || especie == 2 || especie == 3)
      throw Exception(
          QStringLiteral("Lançamentos dos tipos devolução, adiantamento ou nota de crédito não podem ser "
                         "vinculados a devoluções."));
    FCampoRelacao = QStringLiteral("IDDEVOLUCAO");
    break;
  case tvAdiantamento:
  case tvAdiantamentoLan:
    if (especie == 1 || especie == 3 || (Tipo == tvAdiantamento && especie == 2))
      throw Exception(
          QStringLiteral("Lançamentos dos tipos devolução, adiantamento ou nota de crédito não podem ser "
                         "vinculados a adiantamentos."));
    break;
  case tvNotaCredito:
    if (especie != 3)
      throw Exception(QStringLiteral("Este lançamento não é do tipo Nota de Crédito."));
    FCampoRelacao = QStringLiteral("IDNOTACREDITO");
    break;
  }
  grpVencimento->setVisible(Tipo == tvNotaCredito);
  btnAplicFiltro->setEnabled(Tipo == tvNotaCredito);
  ChecaOrigem(especie);

  QString texto;
  Currency valor = O("VALORORIGINAL")->AsCurrency();
  if (Tipo == tvNotaCredito)
    texto = QStringLiteral("Valor da nota de crédito: ");
  else if (Tipo == tvAdiantamentoLan) {
    texto = QStringLiteral("Valor do adiantamento: ");
    // What an advance can cover is the amount actually settled, so that value is shown in place of
    // the one it was issued for.
    valor = O("VALORBAIXADO")->AsCurrency();
  } else
    texto = QStringLiteral("Valor do lançamento: ");
  panValLan->setText(texto + Dinheiro(valor));
  // The currency of the origin's cash account is kept for later: partial values of an advance are
  // measured in it.
  GetMoedaContaCaixa(O("CODCOLCXA")->AsInteger(), O("CODCXA")->AsString(), FMoedaCaixa);

  const int pagRec = O("PAGREC")->AsInteger();
  // Returns and credit notes are matched with entries of the opposite side: a PAGREC of 2 looks
  // for 1, and any other value looks for 2. Advances look on the origin's own side.
  FPagRec = (Tipo == tvDevolucao || Tipo == tvNotaCredito) ? (pagRec == 2 ? 1 : 2) : pagRec;
  panLiquido->setVisible(Tipo == tvNotaCredito);
  FCodColCfo = O("CODCOLCFO")->AsInteger();
  FCodCfo = O("CODCFO")->AsString();

  // The order matters: the statements must exist before either list is read, and the totals need
  // the linked list.
  MontaConsultas();
  AbreVinculados();
  CarregaNaoVinculados(FCodColCfo, FCodCfo);
  AtualizaTotais();
  const bool cliFor = (Tipo == tvAdiantamento || Tipo == tvAdiantamentoLan) && par->PermiteVincAdEntreCliFor;
  if (cliFor) {
    // The search also admits customers and suppliers registered under company 0, besides those of
    // the current company.
    const QString filtro = QStringLiteral(" CODCOLIGADA = 0 OR CODCOLIGADA = ") + QString::number(CodColigadaAtual());
    LskCodCFo->SetFilter(filtro);
    LskNomeCFo->SetFilter(filtro);
  }
  pnlCliFor->setVisible(cliFor);
  PnlLanNaoVinculados->setMinimumHeight(cliFor ? 52 : 30);
}

void TfvVincLan::ChecaOrigem(int Especie)
{
  const TPECXParametros* par = ParametrosPecuno();
  const int coligada = CodColigadaAtual();
  // Tells whether FRELLAN has a relation of the given type with this entry in the given column.
  // IDLANREL holds the advance in types 2 and 22, and IDLAN the entry it is applied to.
  const auto relacoes = [&](const char* Coluna, int TipoRel) {
    return ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FRELLAN WHERE CODCOLIGADA = :1 AND %1 = :2 AND "
                                       "TIPOREL = :3")
                            .arg(L(Coluna)),
                        {coligada, FIdLan, TipoRel}, 0)
               .toInt() > 0;
  };
  const auto inteiro = [this](const char* Campo) { return O(Campo)->AsInteger(); };
  // An entry tied to another as its advance, return or credit-note item cannot start links of its
  // own. An advance as origin is left out here because it has its own check further down.
  if (FTipo != tvAdiantamentoLan &&
      (relacoes("IDLANREL", 2) || !O("IDDEVOLUCAO")->IsNull() || !O("IDNOTACREDITO")->IsNull()))
    throw Exception(QStringLiteral("Este lançamento já está vinculado."));
  if (FTipo == tvDevolucao) {
    // Returns and advances exclude each other on one entry unless the UsarDevAdiMesmoLan parameter
    // allows both; the check on VALORDEVOLUCAO below is the same rule seen from the advance side.
    if (relacoes("IDLAN", 2) && !par->UsarDevAdiMesmoLan)
      throw Exception(QStringLiteral("Este lançamento já possui adiantamentos vinculados."));
    if (relacoes("IDLAN", 22))
      throw Exception(QStringLiteral("Este lançamento já está vinculado a um adiantamento."));
  }
  if (FTipo == tvAdiantamento && O("VALORDEVOLUCAO")->AsCurrency() > Currency() && !par->UsarDevAdiMesmoLan)
    throw Exception(QStringLiteral("Este lançamento já possui devoluções vinculadas."));
  if (inteiro("ALTERACAOBLOQUEADA") == 1)
    throw Exception(QStringLiteral("Este lançamento está bloqueado para alterações."));
  if (FTipo == tvAdiantamentoLan) {
    if (relacoes("IDLANREL", 2))
      throw Exception(QStringLiteral("Este adiantamento já está vinculado a um único lançamento."));
    // The status rule is reversed for an advance: it must be settled (1) before it can be spread,
    // while any other origin must still be open (0).
    if (inteiro("STATUSLAN") != 1)
      throw Exception(QStringLiteral("O adiantamento deve estar baixado para ser vinculado."));
  } else if (inteiro("STATUSLAN") != 0)
    throw Exception(QStringLiteral("O lançamento ref. \"%1\" deve estar em aberto para ser vinculado").arg(FIdLan));
  if (inteiro("NFOUDUP") == 1)
    throw Exception(QStringLiteral("Lançamentos faturados não podem ser vinculados."));
  if (Especie == 4)
    throw Exception(QStringLiteral("Lançamentos de previsão não podem ser vinculados."));
  // Bank remittance and cheque conditions concern an entry still to be paid, so an advance,
  // already required to be settled, skips them.
  if (FTipo != tvAdiantamentoLan) {
    const int cnab = inteiro("CNABSTATUS");
    if (cnab == 1 || cnab == 2 || cnab == 4)
      throw Exception(QStringLiteral("Lançamentos remetidos não podem ser vinculados."));
    const int extrato = inteiro("STATUSEXTRATO");
    if (extrato == 7 || extrato == 12 || inteiro("TEMCHEQUEPARCIAL") == 1)
      throw Exception(QStringLiteral("Lançamentos com cheque não podem ser vinculados."));
    if (relacoes("IDLAN", 22))
      throw Exception(QStringLiteral("O lançamento ref. \"%1\" já está vinculado a um adiantamento.").arg(FIdLan));
  }
  if (EhPortugal() && (relacoes("IDLAN", 7) || relacoes("IDLAN", 8)))
    throw Exception(QStringLiteral("Letra reformada não pode ser vinculada"));
}

// The statements of the two lists. Every value is bound; the conditions of a plug-in and
// of the caller enter as one parenthesised clause each.
void TfvVincLan::MontaConsultas()
{
  const TPECXParametros* par = ParametrosPecuno();
  const int coligada = CodColigadaAtual();
  // a flag column without a value counts as not set
  TSqlVinculo base;
  base.Add(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = ? AND (NFOUDUP IS NULL OR NFOUDUP <> 1) AND "
                          "(NUMBLOQUEIOS = 0 OR NUMBLOQUEIOS IS NULL) AND (BAIXAAUTORIZADA IS NULL OR "
                          "BAIXAAUTORIZADA <> 0) AND PAGREC = ?"),
           {coligada, FPagRec});
  const bool relacao = FTipo == tvDevolucao || FTipo == tvNotaCredito;
  // An entry already linked to this origin is kept whatever its status, so old links remain
  // visible; other entries must be open. The column name cannot be a bound value, so it is put
  // into the text from the fixed names set in AbreVinculo.
  if (relacao)
    base.Add(QStringLiteral(" AND (STATUSLAN = ? OR %1 = ?) AND (STATUSEXTRATO IS NULL OR STATUSEXTRATO = ?)")
                 .arg(FCampoRelacao),
             {0, FIdLan, 0});
  // Without links between branches, both lists are limited to the branch of the origin entry.
  if (!par->PermitirVincularEntreFiliais)
    base.Add(QStringLiteral(" AND CODFILIAL = ?"), {O("CODFILIAL")->Value()});

  // the condition a plug-in gives in place of the customer/supplier's
  FComPlugin = false;
  // Cleared on each call so that a condition from an earlier opening does not linger when no
  // plug-in answers this time.
  FCondicaoPlugin.clear();
  if (TQXSPlugin* p = QXSPlugin(); p && p->Commands()->IsRegistered(QStringLiteral("ccOnSelectLanBaseGrupo"))) {
    TPlgSelectLanBaseGrupo plg;
    plg.CodColCfo = FCodColCfo;
    plg.CodCfo = FCodCfo;
    p->Commands()->Execute(QStringLiteral("ccOnSelectLanBaseGrupo"), false, &plg);
    // The plug-in's condition replaces the customer/supplier one even if it comes back empty; the
    // lists then carry no customer/supplier limit.
    FCondicaoPlugin = Clausula(plg.Condicao);
    FComPlugin = true;
  }
  const auto documentos = [&](TSqlVinculo& S, int Especie) {
    S.Add(QStringLiteral(" AND CODTDO IN (SELECT CODTDO FROM FTDO WHERE CODCOLIGADA = ? AND EDEVOLUCAO = ?)"),
          {coligada, Especie});
  };
  // Excludes by kind with a double negation so that document types without a kind stay in. A type
  // of kind 2 enters the inner list and is refused; a type with a null kind does not enter it and
  // is accepted.
  const auto ordinarios = [&](TSqlVinculo& S) {
    S.Add(QStringLiteral(" AND CODTDO NOT IN (SELECT CODTDO FROM FTDO WHERE CODCOLIGADA = ? AND EDEVOLUCAO NOT IN "
                         "(?, ?, ?, ?) AND EDEVOLUCAO IS NOT NULL)"),
          {coligada, 0, 5, 9, 10});
  };
  // The null test is needed because NOT IN on a null column is not true in SQL, and entries with
  // no remittance status would disappear.
  const auto semRemessa = [](TSqlVinculo& S) {
    S.Add(QStringLiteral(" AND (CNABSTATUS IS NULL OR CNABSTATUS NOT IN (?, ?, ?))"), {1, 2, 4});
  };

  // candidates: the customer/supplier condition goes between the two halves when loaded
  FNaoAntes = base;
  // Holds the second half of the candidates statement. It is kept apart from the first so that
  // another customer or supplier can be put between them without building the rest again.
  TSqlVinculo nao;
  switch (FTipo) {
  // Candidates are settled advances that take part in no type 2 relation on either side and carry
  // no advance or return value of their own.
  case tvAdiantamento:
    nao.Add(QStringLiteral(" AND STATUSLAN = ? AND NOT EXISTS (SELECT 1 FROM FRELLAN R WHERE R.CODCOLIGADA = "
                           "FLAN.CODCOLIGADA AND R.TIPOREL = ? AND (R.IDLAN = FLAN.IDLAN OR R.IDLANREL = FLAN.IDLAN))"),
            {1, 2});
    documentos(nao, 2);
    nao.Add(QStringLiteral(" AND COALESCE(VALORADIANTAMENTO, 0) = 0 AND COALESCE(VALORDEVOLUCAO, 0) = 0"));
    break;
  // Candidates are open entries of ordinary document types, not sent to the bank, not yet tied to
  // this advance and with no return or advance value.
  case tvAdiantamentoLan:
    nao.Add(QStringLiteral(" AND STATUSLAN = ?"), {0});
    semRemessa(nao);
    nao.Add(QStringLiteral(" AND IDLAN NOT IN (SELECT IDLAN FROM FRELLAN WHERE CODCOLIGADA = ? AND IDLANREL = ? AND "
                           "TIPOREL = ?)"),
            {coligada, FIdLan, 22});
    ordinarios(nao);
    nao.Add(QStringLiteral(" AND IDDEVOLUCAO IS NULL AND COALESCE(VALORADIANTAMENTO, 0) = 0 AND "
                           "COALESCE(VALORDEVOLUCAO, 0) = 0 AND (STATUSEXTRATO IS NULL OR STATUSEXTRATO NOT IN (?, "
                           "?))"),
            {7, 12});
    break;
  case tvDevolucao:
    nao.Add(QStringLiteral(" AND IDNOTACREDITO IS NULL AND IDDEVOLUCAO IS NULL"));
    documentos(nao, 1);
    semRemessa(nao);
    break;
  case tvNotaCredito:
    nao.Add(QStringLiteral(" AND IDNOTACREDITO IS NULL AND IDDEVOLUCAO IS NULL"));
    ordinarios(nao);
    // The marks travel as bound values and are exchanged for the dates by LeLista at each read, so
    // a new date range needs no new statement.
    nao.Add(QStringLiteral(" AND (DATAVENCIMENTO >= ? AND DATAVENCIMENTO <= ?)"), {MarcaInicio, MarcaFim});
    break;
  }
  FNaoDepois = nao;

  // linked entries
  TSqlVinculo vin = base;
  // For returns and credit notes this statement brings linked entries and linkable ones together.
  // VinculaLancamento looks for its row here, so an entry that is left out of this list cannot be
  // linked even when the candidate grid shows it.
  if (relacao) {
    vin.Add(CondicaoCliFor(FCodColCfo, FCodCfo));
    if (FTipo == tvDevolucao)
      documentos(vin, 1);
    else
      vin.Add(QStringLiteral(" AND (IDNOTACREDITO = ? OR (DATAVENCIMENTO BETWEEN ? AND ?))"),
              {FIdLan, MarcaInicio, MarcaFim});
    // The caller's extra condition applies to returns and credit notes only; the advance branches
    // below do not use it.
    vin.Add(Clausula(FCondicaoExtra));
  } else if (FTipo == tvAdiantamento)
    vin.Add(QStringLiteral(" AND IDLAN IN (SELECT IDLANREL FROM FRELLAN WHERE CODCOLIGADA = ? AND IDLAN = ? AND "
                           "TIPOREL = ?)"),
            {coligada, FIdLan, 2});
  else
    vin.Add(QStringLiteral(" AND IDLAN IN (SELECT IDLAN FROM FRELLAN WHERE CODCOLIGADA = ? AND IDLANREL = ? AND "
                           "TIPOREL = ?)"),
            {coligada, FIdLan, 22});
  // The order also affects what is saved: GravaValoresVinculo spreads an advance over its entries
  // in list order, with rows linked later coming after these.
  vin.Add(QStringLiteral(" ORDER BY IDLAN"));
  FVinculadosSql = vin;
}

// The customer/supplier condition, or the plug-in's (which may name their parameters).
TSqlVinculo TfvVincLan::CondicaoCliFor(int CodColCfo, const QString& CodCfo) const
{
  TSqlVinculo s;
  if (!FComPlugin)
    return s.Add(QStringLiteral(" AND CODCOLCFO = ? AND CODCFO = ?"), {CodColCfo, CodCfo});
  QString c = FCondicaoPlugin;
  static const QRegularExpression nomes(QStringLiteral(":(CodColCfo|CodCfo)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  QVariantList valores;
  // The leftmost name is replaced on each pass, so the values line up with the question marks.
  // "CODCFO = :CodCfo AND CODCOLCFO = :CodColCfo" yields the code first and the company second.
  // The loop ends because a replaced name no longer matches.
  for (auto m = nomes.match(c); m.hasMatch(); m = nomes.match(c)) {
    valores << (m.captured(1).compare(QLatin1String("CodCfo"), Qt::CaseInsensitive) == 0 ? QVariant(CodCfo)
                                                                                         : QVariant(CodColCfo));
    c.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("?"));
  }
  return s.Add(c, valores);
}

// Runs a statement of the lists with the due dates of the filter in place of their marks.
void TfvVincLan::LeLista(const TSqlVinculo& Sql, const std::function<void(TDataSet*)>& Linha)
{
  QDateTime ini, fim;
  TryTextToDate(dtVencInicio->text(), false, ini);
  TryTextToDate(dtVencFim->text(), false, fim);
  // Works on a copy, so the stored statement keeps its marks and can be read again with other
  // dates.
  QVariantList valores = Sql.Valores;
  for (QVariant& v : valores)
    if (v.typeId() == QMetaType::QString && v.toString() == MarcaInicio)
      v = QDateTime(ini.date(), QTime(0, 0));
    else if (v.typeId() == QMetaType::QString && v.toString() == MarcaFim)
      v = QDateTime(fim.date(), QTime(23, 59, 59));
  ForEachSQLRecord(Sql.Final(), valores, Linha);
}

void TfvVincLan::AbreVinculados()
{
  FSemEventos = true;
  Vinculados->DisableControls();
  // The filter stays off while rows are loaded, since entries without a link are stored too, for
  // VinculaLancamento to find.
  Vinculados->SetFiltered(false);
  Vinculados->EmptyDataSet();
  try {
    LeLista(FVinculadosSql, [this](TDataSet* R) {
      Vinculados->Append();
      CopiaLinha(R, Vinculados, false);
      // The value starts as the sum of the three link values stored on the entry. Showing the form
      // or typing a partial value may replace it later.
      V("ValorVinculado")
          ->SetAsCurrency(R->FieldByName(QStringLiteral("VALORADIANTAMENTO"))->AsCurrency() +
                          R->FieldByName(QStringLiteral("VALORDEVOLUCAO"))->AsCurrency() +
                          R->FieldByName(QStringLiteral("VALORNOTACREDITO"))->AsCurrency());
      if (!FCampoRelacao.isEmpty())
        V("RELACAOLIDA")->SetValue(R->FieldByName(FCampoRelacao)->Value());
      Vinculados->Post();
    });
  } catch (const Exception& e) {
    // Controls and events are switched back on before the error leaves, otherwise the grid would
    // stay frozen and scroll handling silent.
    Vinculados->EnableControls();
    FSemEventos = false;
    throw Exception(QStringLiteral("Erro ao abrir tabela de lançamentos.\r(%1)").arg(e.Message()));
  }
  Vinculados->SetFiltered(!FCampoRelacao.isEmpty());
  Vinculados->First();
  Vinculados->EnableControls();
  FSemEventos = false;
  if (FTipo == tvAdiantamento || FTipo == tvAdiantamentoLan) {
    TClientDataSet* r = FVinculo->Relacionamento;
    try {
      r->Close();
      // Loads the company's relations, not only those of this origin. Added and deleted rows
      // remain in the dataset's change log until OK applies them or they are cancelled.
      FVinculo->RelLancamentos->SetSQLText(QStringLiteral("SELECT * FROM FRELLAN (NOLOCK) WHERE CODCOLIGADA=:1"));
      FVinculo->ProvRelLan->UpdateTableName = QStringLiteral("FRELLAN");
      FVinculo->RelLancamentos->SetParamValue(FVinculo->RelLancamentos->Params()->Items(0), CodColigadaAtual());
      r->Open();
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("Erro ao abrir tabela de relacionamento de lançamentos.\r(%1)").arg(e.Message()));
    }
  }
  VinculadosAfterScroll();
}

void TfvVincLan::CarregaNaoVinculados(int CodColCfo, const QString& CodCfo)
{
  // Joins the two stored halves around the customer/supplier condition. It works on a copy of the
  // first half, so repeated searches do not pile up conditions.
  TSqlVinculo s = FNaoAntes;
  s.Add(CondicaoCliFor(CodColCfo, CodCfo));
  s.Add(FNaoDepois);
  // The remittance and branch conditions are added at load time only for credit notes. The branch
  // comes from the filter, so a new choice counts at the next load.
  if (FTipo == tvNotaCredito) {
    s.Add(QStringLiteral(" AND (CNABSTATUS IS NULL OR CNABSTATUS NOT IN (?, ?, ?))"), {1, 2, 4});
    if (!wtFilial->FieldByName(QStringLiteral("CODFILIAL"))->IsNull())
      s.Add(QStringLiteral(" AND CODFILIAL = ?"), {wtFilial->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger()});
  }
  s.Add(QStringLiteral(" ORDER BY IDLAN"));
  TDataSet* n = NaoVinc();
  n->DisableControls();
  FVinculo->NaoVinculados->EmptyDataSet();
  try {
    LeLista(s, [this, n](TDataSet* R) {
      // entries already tied to another origin stay out
      if (!FCampoRelacao.isEmpty() && !R->FieldByName(FCampoRelacao)->IsNull())
        return;
      // Rows are appended one by one to the shared in-memory list, so the grid works on copies and
      // unlinked entries can be put back into it.
      n->Append();
      CopiaLinha(R, n, false);
      n->Post();
    });
  } catch (...) {
    n->EnableControls();
    throw;
  }
  n->First();
  n->EnableControls();
  // A fresh list has no selection, so the sum of the former one is cleared.
  panTotSel->setText(QStringLiteral("Total Selecionado: (%1)").arg(Dinheiro(Currency())));
}

// Copies the columns both rows have (data columns only).
void TfvVincLan::CopiaLinha(TDataSet* De, TDataSet* Para, bool SemRelacao)
{
  // Goes by the fields of the target, so columns found only in the source are dropped and columns
  // found only in the target, such as ValorVinculado, keep their value.
  for (TField* f : *Para->Fields()) {
    if (f->FieldKind != fkData)
      continue;
    // When an entry is unlinked its relation is left null in the copy, so it returns to the
    // candidates free of the origin.
    if (SemRelacao && f->FieldName == FCampoRelacao)
      continue;
    if (TField* o = De->FindField(f->FieldName); o && o->FieldKind == fkData)
      f->SetValue(o->Value());
  }
}

// ---------------------------------------------------------------------------
// Showing

void TfvVincLan::showEvent(QShowEvent* Event)
{
  TfQXSForm::showEvent(Event);
  RunGuarded([this] { FormShow(); });
}

void TfvVincLan::FormShow()
{
  const TPECXParametros* par = ParametrosPecuno();
  const int casas = par->NumCasasDecimais;
  for (TField* f : *Vinculados->Fields())
    if (f->DataType == ftCurrency)
      f->DisplayFormat = FormatoCasasDecimais(casas);
  wtVincParcial->FieldByName(QStringLiteral("Percentual"))->DisplayFormat = FormatoCasasDecimais(casas);
  pnlVincParcial->setVisible(FTipo == tvAdiantamentoLan);
  // With returns linked by net value, the stored link value is replaced by each entry's net value
  // at the working date. The adjustment runs at show time, after AbreVinculo has loaded the list.
  const bool liquido = FTipo == tvDevolucao && par->VincDevolucaoVrLiquido;
  for (int i = 0; i < dbgVinc->ColumnCount(); ++i)
    if (dbgVinc->Columns(i)->FieldName == u"ValorVinculado")
      dbgVinc->Columns(i)->SetVisible(FTipo == tvAdiantamentoLan || liquido);
  if (liquido && Vinculados->Active()) {
    FSemEventos = true;
    Vinculados->DisableControls();
    for (Vinculados->First(); !Vinculados->Eof(); Vinculados->Next()) {
      const Currency v = ValorLiquidoPorId(V("IDLAN")->AsInteger(), DataTrabalho());
      // A net value of zero or less does not replace what the row already has.
      if (v > Currency()) {
        Vinculados->Edit();
        V("ValorVinculado")->SetAsCurrency(v);
        Vinculados->Post();
      }
    }
    Vinculados->First();
    Vinculados->EnableControls();
    FSemEventos = false;
    // In this mode the total sums ValorVinculado, so the one computed by AbreVinculo is out of
    // date after the loop.
    AtualizaTotais();
  }
}

// ---------------------------------------------------------------------------
// Linking and unlinking

QList<int> TfvVincLan::Selecionados(TQXSDBGrid* Grid, TDataSet* Lista) const
{
  // read in place: moving the list would move the grid and its selection
  QList<int> ids;
  // The ids are gathered before any row is linked or unlinked. Those operations delete and add
  // rows, after which the selected row positions would point to other entries.
  for (int linha : Grid->SelectedRows()) {
    Lista->SetDisplayRecord(linha);
    ids << Lista->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
  }
  // Returns reading to the dataset's own current record; otherwise later field reads would still
  // come from the last selected row.
  Lista->SetDisplayRecord(-1);
  return ids;
}

void TfvVincLan::sbtnVincClick()
{
  const QList<int> ids = Selecionados(dbgNaoVinc, NaoVinc());
  if (ids.isEmpty())
    throw Exception(QStringLiteral("Nenhum lançamento foi selecionado."));
  VinculaIds(ids);
}

void TfvVincLan::sbtnVincAllClick()
{
  TDataSet* n = NaoVinc();
  if (n->IsEmpty())
    throw Exception(QStringLiteral("Não existem lançamentos a serem vinculados."));
  const bool liquido = FTipo == tvDevolucao && ParametrosPecuno()->VincDevolucaoVrLiquido;
  AtualizaTotais();
  Currency resta = O("VALORORIGINAL")->AsCurrency() - FTotal;
  QList<int> ids;
  // Takes candidates in order until their values cover what is left. With 100 to cover, 30 linked
  // and candidates of 50, 40 and 10, the rest goes 70, 20, -20: the first two are taken and the
  // third stays.
  for (n->First(); !n->Eof() && resta > Currency(); n->Next()) {
    ids << N("IDLAN")->AsInteger();
    // In net-value mode nothing is subtracted, so if any amount is left at the start, the whole
    // candidate list is taken.
    if (!liquido)
      resta -= N("VALORORIGINAL")->AsCurrency();
  }
  VinculaIds(ids);
}

void TfvVincLan::VinculaIds(const QList<int>& Ids)
{
  TDataSet* n = NaoVinc();
  try {
    for (int id : Ids) {
      // Locate also makes the candidate the current row, which VinculaAdiantamento reads and
      // copies. An id no longer in the list is passed over.
      if (!n->Locate(QStringLiteral("IDLAN"), id))
        continue;
      if (FTipo == tvDevolucao || FTipo == tvNotaCredito)
        VinculaLancamento(id);
      else
        VinculaAdiantamento();
      // Removed only after the link succeeded, so a refused entry stays among the candidates. The
      // totals are renewed at once because the next link in the loop depends on FTotal.
      n->Delete();
      AtualizaTotais();
    }
  } catch (const EAbort&) {
    AtualizaTotais();
    throw;
  } catch (const Exception& e) {
    AtualizaTotais();
    // These two messages are recognised by their text and passed on unchanged. If the wording in
    // VinculaLancamento is altered, it must be altered here too.
    if (e.Message() == u"Registro não encontrado." ||
        e.Message() == u"O valor total vinculado já ultrapassou o valor do lançamento original.")
      throw;
    throw Exception(QStringLiteral("Erro ao vincular lançamentos.\r(%1)").arg(e.Message()));
  }
  Vinculados->First();
  VinculadosAfterScroll();
}

// Types 1 and 3: the candidate is one of the rows the link may reach.
void TfvVincLan::VinculaLancamento(int IdLan)
{
  const TPECXParametros* par = ParametrosPecuno();
  FSemEventos = true;
  // The row to link has no relation yet and is hidden by the filter, so the filter comes off for
  // the search. Each way out of this method turns it on again.
  Vinculados->SetFiltered(false);
  const bool achou = Vinculados->Locate(QStringLiteral("CODCOLIGADA;IDLAN"), QVariantList{CodColigadaAtual(), IdLan}) &&
                     Vinculados->FieldByName(FCampoRelacao)->IsNull();
  if (!achou) {
    Vinculados->SetFiltered(true);
    FSemEventos = false;
    throw Exception(QStringLiteral("Registro não encontrado."));
  }
  Vinculados->Edit();
  Vinculados->FieldByName(FCampoRelacao)->SetAsInteger(FIdLan);
  const Currency valorLan = O("VALORORIGINAL")->AsCurrency();
  Currency valor;
  if (FTipo == tvDevolucao && par->VincDevolucaoVrLiquido)
    valor = ValorLiquidoPorId(IdLan, DataTrabalho());
  else if (FTotal + V("VALORORIGINAL")->AsCurrency() < valorLan)
    valor = V("VALORORIGINAL")->AsCurrency();
  else
    valor = valorLan - FTotal;
  if (valor <= Currency()) {
    // Cancelling the edit also undoes the relation written a few lines above, so a refused entry
    // remains unlinked.
    Vinculados->Cancel();
    Vinculados->SetFiltered(true);
    FSemEventos = false;
    throw Exception(QStringLiteral("O valor total vinculado já ultrapassou o valor do lançamento original."));
  }
  V("ValorVinculado")->SetAsCurrency(valor);
  FTotal += valor;
  Vinculados->Post();
  Vinculados->SetFiltered(true);
  FSemEventos = false;
}

// Types 2 and 22: the candidate row joins the linked list and a relation row is added.
void TfvVincLan::VinculaAdiantamento()
{
  const TPECXParametros* par = ParametrosPecuno();
  TDataSet* n = NaoVinc();
  const int casas = par->NumCasasDecimais;
  Currency valor;
  QString moedaVinculo;
  if (FTipo == tvAdiantamentoLan) {
    // the entry's value in the advance's currency
    double convertido = N("VALORORIGINAL")->AsCurrency().ToDouble();
    QString moedaLan = N("CODMOEVALORORIGINAL")->AsString().trimmed();
    if (moedaLan.isEmpty())
      moedaLan = QStringLiteral("R$");
    if (moedaLan != FMoedaCaixa) {
      // The conversion depends on which side is national. An entry of 500 in R$ against an account
      // in a currency quoted at 5 becomes 100; an entry of 100 in that currency against an account
      // in R$ becomes 500.
      if (FMoedaCaixa != u"R$")
        convertido /= CotacaoParaMoedaNacional(FMoedaCaixa, DataTrabalho());
      else
        convertido *= CotacaoParaMoedaNacional(moedaLan, DataTrabalho());
    }
    const Currency baixado = O("VALORBAIXADO")->AsCurrency();
    const Currency arredondado = ArredondaPara(Currency(convertido), casas);
    // The last entry takes only what is left of the advance: with 1000 settled, 900 linked and an
    // entry of 300, the link is worth 100.
    if (ArredondaPara(arredondado + FTotal, casas) >= baixado)
      valor = baixado - FTotal;
    else
      valor = arredondado;
  } else {
    // An advance is linked for its whole settled value; no part of it is left over for another
    // entry.
    valor = N("VALORBAIXADO")->AsCurrency();
    if (par->UsarMoedaVinculoAdiantamento) {
      QString moedaAdiantamento;
      GetMoedaContaCaixa(N("CODCOLCXA")->AsInteger(), N("CODCXA")->AsString(), moedaAdiantamento);
      const QString moedaLan = N("CODMOEVALORORIGINAL")->AsString().trimmed();
      // The user is asked only when the entry names a currency that differs from that of its cash
      // account. The question comes before any list is changed, so cancelling leaves both lists as
      // they were.
      if (!moedaLan.isEmpty() && moedaAdiantamento != moedaLan) {
        QString escolhida;
        if (TfPEdMoedaVinculo::Escolhe(moedaLan, moedaAdiantamento, escolhida) != mrOk)
          throw EAbort();
        moedaVinculo = escolhida;
      }
    }
  }
  FSemEventos = true;
  Vinculados->Append();
  // The candidate is still the current row of its list here; VinculaIds deletes it after this
  // method returns.
  CopiaLinha(n, Vinculados, false);
  V("ValorVinculado")->SetAsCurrency(valor);
  if (!moedaVinculo.isEmpty())
    V("MOEDAVINCULO")->SetAsString(moedaVinculo);
  Vinculados->Post();
  FSemEventos = false;
  FTotal += valor;
  TClientDataSet* r = FVinculo->Relacionamento;
  r->Append();
  r->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  // The advance goes in IDLANREL and the entry that receives it in IDLAN. For an entry with
  // advances the origin is in IDLAN; for an advance with entries it is the other way round.
  if (FTipo == tvAdiantamento) {
    r->FieldByName(QStringLiteral("IDLAN"))->SetAsInteger(FIdLan);
    r->FieldByName(QStringLiteral("IDLANREL"))->SetAsInteger(N("IDLAN")->AsInteger());
  } else {
    r->FieldByName(QStringLiteral("IDLAN"))->SetAsInteger(N("IDLAN")->AsInteger());
    r->FieldByName(QStringLiteral("IDLANREL"))->SetAsInteger(FIdLan);
  }
  // The link type is itself the relation type, which the statements in MontaConsultas and the
  // search in DesvinculaIds rely on.
  r->FieldByName(QStringLiteral("TIPOREL"))->SetAsInteger(FTipo);
  r->Post();
}

void TfvVincLan::sbtnDesvincClick()
{
  const QList<int> ids = Selecionados(dbgVinc, Vinculados);
  if (ids.isEmpty())
    throw Exception(QStringLiteral("Nenhum lançamento foi selecionado."));
  DesvinculaIds(ids);
}

void TfvVincLan::sbtnDesvincAllClick()
{
  if (Vinculados->IsEmpty())
    throw Exception(QStringLiteral("Não existem lançamentos a serem desvinculados."));
  QList<int> ids;
  // The list is filtered, so only entries tied to the origin are collected. They are gathered
  // first because unlinking deletes or hides rows during the work.
  for (Vinculados->First(); !Vinculados->Eof(); Vinculados->Next())
    ids << V("IDLAN")->AsInteger();
  DesvinculaIds(ids);
}

void TfvVincLan::DesvinculaIds(const QList<int>& Ids)
{
  TDataSet* n = NaoVinc();
  bool baixados = false;
  FSemEventos = true;
  try {
    for (int id : Ids) {
      if (!Vinculados->Locate(QStringLiteral("IDLAN"), id))
        continue;
      // An entry already settled keeps its part of the advance. It is passed over so the others
      // can still be unlinked, and the user is told after the loop.
      if (FTipo == tvAdiantamentoLan && V("STATUSLAN")->AsInteger() == 1) {
        baixados = true;
        continue;
      }
      n->Append();
      // Copied to the candidates before the row is deleted or cleared below, while its values are
      // still there.
      CopiaLinha(Vinculados, n, true);
      n->Post();
      if (FTipo == tvAdiantamento || FTipo == tvAdiantamentoLan) {
        const int idLan = FTipo == tvAdiantamento ? FIdLan : id;
        const int idRel = FTipo == tvAdiantamento ? id : FIdLan;
        TClientDataSet* r = FVinculo->Relacionamento;
        // The relation must be found by its four key columns before the row is dropped; if it is
        // missing the operation stops, as the list and the relations no longer agree.
        if (!r->Locate(QStringLiteral("CODCOLIGADA;IDLAN;IDLANREL;TIPOREL"),
                       QVariantList{CodColigadaAtual(), idLan, idRel, FTipo}))
          throw Exception(QStringLiteral("Erro ao cancelar relacionamento entre lançamentos.\r(%1)").arg(QString()));
        r->Delete();
        Vinculados->Delete();
      } else {
        Vinculados->Edit();
        // The row stays in the dataset with a null relation and is hidden by the filter.
        // GravaRelacoes needs it to write the null to the database, and it can be linked again
        // from here.
        Vinculados->FieldByName(FCampoRelacao)->Clear();
        V("ValorVinculado")->SetAsCurrency(Currency());
        Vinculados->Post();
      }
    }
  } catch (...) {
    FSemEventos = false;
    AtualizaTotais();
    throw;
  }
  FSemEventos = false;
  Vinculados->First();
  AtualizaTotais();
  VinculadosAfterScroll();
  // Raised last, when lists and totals are already up to date, so the message does not undo the
  // entries that could be unlinked.
  if (baixados)
    throw Exception(QStringLiteral("Lançamentos baixados não podem ser desvinculados de um adiantamento."));
}

// ---------------------------------------------------------------------------
// Totals and the partial value

Currency TfvVincLan::ValorNaMoedaVinculo(TDataSet* Linha, Currency Valor) const
{
  const TPECXParametros* par = ParametrosPecuno();
  // Conversion applies only to advances with both currency parameters on and a link currency on
  // the row; otherwise the value passes through unchanged.
  if (FTipo != tvAdiantamento || !par->UsarMoedaVinculoAdiantamento || !par->UsarMultiplasMoedas ||
      Linha->FieldByName(QStringLiteral("MOEDAVINCULO"))->AsString().trimmed().isEmpty())
    return Valor;
  const double cotacao =
      CotacaoBaixaLancamento(Linha, Linha->FieldByName(QStringLiteral("DATABAIXA"))->AsDateTime().date());
  // A missing or negative rate cannot be divided by, so the value stays as it is. With a rate of
  // 5, a value of 500 becomes 100.
  if (cotacao <= 0)
    return Valor;
  return Currency(Valor.ToDouble() / cotacao);
}

void TfvVincLan::AtualizaTotais()
{
  const TPECXParametros* par = ParametrosPecuno();
  // Chooses what counts as linked. Where a partial or net value is possible, ValorVinculado is
  // summed; otherwise advances count by settled value and the rest by the value they were issued
  // for.
  const bool porValorVinculado = FTipo == tvAdiantamentoLan || (FTipo == tvDevolucao && par->VincDevolucaoVrLiquido);
  Currency total, liquido;
  // The former state is restored at the end instead of being set to false, because some callers
  // have already silenced the events.
  const bool eventos = FSemEventos;
  FSemEventos = true;
  const TBookmark marca = Vinculados->GetBookmark();
  Vinculados->DisableControls();
  for (Vinculados->First(); !Vinculados->Eof(); Vinculados->Next()) {
    if (porValorVinculado)
      total += V("ValorVinculado")->AsCurrency();
    else if (FTipo == tvAdiantamento)
      total += ValorNaMoedaVinculo(Vinculados, V("VALORBAIXADO")->AsCurrency());
    else
      total += V("VALORORIGINAL")->AsCurrency();
    if (FTipo == tvNotaCredito) {
      const Currency nc = V("VALORNOTACREDITO")->AsCurrency();
      // A credit-note value stored on the entry is preferred; without one the net value at the
      // working date is computed.
      liquido += nc > Currency() ? nc : ValorLiquidoPorId(V("IDLAN")->AsInteger(), DataTrabalho());
    }
  }
  if (Vinculados->BookmarkValid(marca))
    Vinculados->GotoBookmark(marca);
  Vinculados->EnableControls();
  FSemEventos = eventos;
  if (FTipo == tvAdiantamentoLan && qLanVinculo) {
    const Currency baixado = O("VALORBAIXADO")->AsCurrency();
    // Once the links use up the settled value of the advance, the total is held at that value and
    // both link buttons are disabled. Unlinking enables them again through this same method.
    const bool cheio = baixado <= total;
    if (cheio)
      total = baixado;
    sbtnVinc->setEnabled(!cheio);
    sbtnVincAll->setEnabled(!cheio);
  }
  FTotal = total;
  panTotal->setText(QStringLiteral("Total Vinculado: (%1)").arg(Dinheiro(total)));
  panLiquido->setText(QStringLiteral("Total Líquido: (%1)").arg(Dinheiro(liquido)));
}

void TfvVincLan::dbgNaoVincCellClick()
{
  TDataSet* n = NaoVinc();
  Currency soma;
  // Reads the selected rows in place without moving the list, which would disturb the selection.
  // Advances add up by settled value, other candidates by the value they were issued for.
  for (int linha : dbgNaoVinc->SelectedRows()) {
    n->SetDisplayRecord(linha);
    soma += FTipo == tvAdiantamento ? N("VALORBAIXADO")->AsCurrency() : N("VALORORIGINAL")->AsCurrency();
  }
  n->SetDisplayRecord(-1);
  panTotSel->setText(QStringLiteral("Total Selecionado: (%1)").arg(Dinheiro(soma)));
}

// The largest partial value: the entry's value in the advance's currency.
Currency TfvVincLan::ValorMaximoParcial() const
{
  const int casas = ParametrosPecuno()->NumCasasDecimais;
  // An entry without a currency is taken to be in R$.
  QString moeda = V("CODMOEVALORORIGINAL")->AsString().trimmed();
  if (moeda.isEmpty())
    moeda = QStringLiteral("R$");
  double valor = V("VALORORIGINAL")->AsCurrency().ToDouble();
  if (moeda != FMoedaCaixa)
    valor =
        valor * CotacaoParaMoedaNacional(moeda, DataTrabalho()) / CotacaoParaMoedaNacional(FMoedaCaixa, DataTrabalho());
  return ArredondaPara(Currency(valor), casas);
}

void TfvVincLan::VinculadosAfterScroll()
{
  // Partial values exist only when an advance is spread over entries, so the other types have
  // nothing to refresh.
  if (FTipo != tvAdiantamentoLan || !Vinculados->Active())
    return;
  // Only an open entry may have its share changed; with an empty list or a settled entry both
  // edits become read-only.
  const bool aberto = !Vinculados->IsEmpty() && V("STATUSLAN")->AsInteger() == 0;
  cValorVinculado->SetReadOnly(!aberto);
  cPercentual->SetReadOnly(!aberto);
  // Remembers the last accepted value of the current row. The typing handlers subtract it from the
  // total and put it back when the new value is refused.
  FValorParcialAntes = Vinculados->IsEmpty() ? Currency() : V("ValorVinculado")->AsCurrency();
  double percentual = 0;
  if (!Vinculados->IsEmpty() && V("VALORORIGINAL")->AsCurrency() > Currency()) {
    const Currency maximo = ValorMaximoParcial();
    // The share is shown against the largest value allowed: 100 linked out of 250 shows 40. A
    // maximum of zero leaves the percentage at zero and avoids a division by it.
    if (maximo > Currency())
      percentual = V("ValorVinculado")->AsCurrency().ToDouble() * 100.0 / maximo.ToDouble();
  }
  // While this is set, the percentage handler does not turn the figure back into a linked value,
  // which would set the two edits updating each other.
  FAjustando = true;
  // a percentage being typed keeps its edit open for its control
  const bool edita = wtVincParcial->State() == dsBrowse;
  if (edita)
    wtVincParcial->Edit();
  wtVincParcial->FieldByName(QStringLiteral("Percentual"))->SetAsFloat(percentual);
  if (edita)
    wtVincParcial->Post();
  FAjustando = false;
}

void TfvVincLan::ValidaValorParcial(Currency Lembrado)
{
  const int casas = ParametrosPecuno()->NumCasasDecimais;
  const Currency maximo = ValorMaximoParcial();
  const Currency valor = V("ValorVinculado")->AsCurrency();
  // Posts the remembered value in place of the refused one and refreshes the edits, so the list
  // holds an accepted value before the error is shown.
  const auto restaura = [&] {
    V("ValorVinculado")->SetAsCurrency(Lembrado);
    Vinculados->Post();
    VinculadosAfterScroll();
  };
  if (valor > Currency() && valor <= maximo) {
    const Currency baixado = O("VALORBAIXADO")->AsCurrency();
    // FTotal still includes the row's former value, so that is taken out first. With 1000 settled,
    // a total of 900 and a row going from 200 to 350, the result is 1050 and is refused; the
    // message offers 1000 - (900 - 200) = 300.
    if (valor + FTotal - Lembrado > baixado) {
      restaura();
      throw Exception(QStringLiteral("O total vinculado não pode ser maior que o valor do adiantamento. ") + u'\r' +
                      QStringLiteral("Este valor pode ser alterado para no máximo %1, ou outro lançamento deve ter "
                                     "seu valor de vínculo parcial reduzido.")
                          .arg(Dinheiro(baixado - (FTotal - Lembrado), casas)));
    }
    Vinculados->Post();
    // The total is renewed after the post, and the scroll handler then remembers the new value as
    // the one to restore next time.
    AtualizaTotais();
    VinculadosAfterScroll();
    return;
  }
  restaura();
  throw Exception(QStringLiteral("O valor parcial deve estar entre 0 e %1").arg(Dinheiro(maximo, casas)));
}

void TfvVincLan::ValorVinculadoSetText(const QString& Texto)
{
  TField* f = V("ValorVinculado");
  if (FTipo != tvAdiantamentoLan) {
    Currency c;
    // Accepts Brazilian notation: thousand dots are removed and the comma becomes the decimal
    // point, so "1.234,56" is read as 1234.56.
    if (!Currency::TryParse(QString(Texto).remove(u'.').replace(u',', u'.'), c))
      throw Exception(QStringLiteral("\"%1\" não é um valor válido.").arg(Texto));
    f->SetAsCurrency(c);
    return;
  }
  // Taken now because the edit, the post and the refresh that follow replace FValorParcialAntes.
  const Currency lembrado = FValorParcialAntes;
  Currency c;
  if (!Currency::TryParse(QString(Texto).remove(u'.').replace(u',', u'.'), c))
    throw Exception(QStringLiteral("\"%1\" não é um valor válido.").arg(Texto));
  // The bound edit may already have opened the row; an edit is started only when none is open.
  if (Vinculados->State() == dsBrowse)
    Vinculados->Edit();
  f->SetAsCurrency(c);
  ValidaValorParcial(lembrado);
}

void TfvVincLan::wtVincParcialPercentualSetText(const QString& Texto)
{
  bool ok = false;
  const double percentual = QString(Texto).remove(u'.').replace(u',', u'.').toDouble(&ok);
  if (!ok)
    throw Exception(QStringLiteral("\"%1\" não é um valor válido.").arg(Texto));
  wtVincParcial->FieldByName(QStringLiteral("Percentual"))->SetAsFloat(percentual);
  // The percentage itself has already been stored. It goes on to change the linked value only when
  // typed by the user, for an advance being spread, with a row to apply it to.
  if (FAjustando || FTipo != tvAdiantamentoLan || Vinculados->IsEmpty())
    return;
  const Currency lembrado = FValorParcialAntes;
  Vinculados->Edit();
  V("ValorVinculado")
      ->SetAsCurrency(ArredondaPara(Currency(percentual * ValorMaximoParcial().ToDouble() / 100.0),
                                    ParametrosPecuno()->NumCasasDecimais));
  ValidaValorParcial(lembrado);
}

// ---------------------------------------------------------------------------
// Filters

void TfvVincLan::btnAplicFiltroClick()
{
  // Reading the lists again discards links that have not been saved, so the user is asked first,
  // but only if there are any.
  if (AlteracoesPendentes() &&
      MessageDlg(QStringLiteral("Alterações serão perdidas. Confirma?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // Drops unsaved relation rows too, so they do not remain pending after the linked list is
  // reloaded.
  if (FVinculo->Relacionamento->Active())
    FVinculo->Relacionamento->CancelUpdates();
  AbreVinculados();
  CarregaNaoVinculados(FCodColCfo, FCodCfo);
  AtualizaTotais();
}

void TfvVincLan::btnLocalizaClick()
{
  const QString codCfo = wtCliFor->FieldByName(QStringLiteral("CODCFO"))->AsString();
  // With no customer or supplier chosen, the search goes back to the origin's own. Only the
  // candidates are reloaded; links made so far stay.
  if (codCfo.isEmpty())
    CarregaNaoVinculados(FCodColCfo, FCodCfo);
  else
    CarregaNaoVinculados(wtCliFor->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), codCfo);
}

// ---------------------------------------------------------------------------
// OK

void TfvVincLan::EntregaBaixa()
{
  if (!FBaixa)
    return;
  // Passes the total and its currency to the settlement module. The caller must have brought
  // FTotal and FMoedaTotal up to date.
  FBaixa->SetValorVinculo(FTotal);
  FBaixa->SetMoedaVinculo(FMoedaTotal);
}

// Refuses links whose returns and advances would exceed the origin's net value; run on
// the values the links will write, before anything is saved.
void TfvVincLan::VerificaValorLiquido()
{
  if (FTipo != tvDevolucao && FTipo != tvAdiantamento)
    return;
  if (Vinculados->IsEmpty())
    return;
  // The origin is copied into a client dataset and the coming total is written to the copy, so the
  // net value can be computed as if the links were saved while the database stays unchanged.
  auto prov = std::make_unique<TDataSetProvider>(nullptr);
  prov->SetDataSet(qLanVinculo.get());
  TClientDataSet origem;
  origem.SetProvider(prov.get());
  origem.Open();
  origem.Edit();
  origem.FieldByName(FTipo == tvDevolucao ? QStringLiteral("VALORDEVOLUCAO") : QStringLiteral("VALORADIANTAMENTO"))
      ->SetAsCurrency(FTotal);
  origem.Post();
  const Currency devolucao = origem.FieldByName(QStringLiteral("VALORDEVOLUCAO"))->AsCurrency();
  const int coligada = CodColigadaAtual();
  // Advances count whether their value is on the entry or only a type 2 relation exists. The check
  // goes on only when returns and advances meet on the same entry.
  const bool adiantamentos =
      origem.FieldByName(QStringLiteral("VALORADIANTAMENTO"))->AsCurrency() > Currency() ||
      ExecSQLValor(QStringLiteral(
                       "SELECT COUNT(*) FROM FRELLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND TIPOREL = :3"),
                   {coligada, FIdLan, 2}, 0)
              .toInt() > 0;
  if (devolucao <= Currency() || !adiantamentos)
    return;
  const Currency liquido = CalculaValorLiquido(&origem, nullptr, false, DataTrabalho());
  origem.Close();
  // A net value of exactly zero is accepted; only a negative one is refused.
  if (liquido < Currency())
    throw Exception(QStringLiteral("Este lançamento poderá não ser baixado, pois possui devoluções e adiantamentos "
                                   "vinculados, com valor total (%1) maior que seu valor líquido (%2).")
                        .arg(Dinheiro(devolucao), Dinheiro(liquido)));
}

// Returns may reduce the entry down to nothing, not below: a total above the entry's value
// would leave it a negative balance to settle.
void TfvVincLan::VerificaValorDevolucao()
{
  if (FTipo != tvDevolucao || Vinculados->IsEmpty())
    return;
  const Currency valorLan = O("VALORORIGINAL")->AsCurrency();
  // Returns totalling 100 on an entry of 100 pass, and 120 are refused. FTotal must be current,
  // which btnOKClick ensures by calling AtualizaTotais first.
  if (FTotal > valorLan)
    throw Exception(QStringLiteral("O total das devoluções vinculadas (%1) é maior que o valor do lançamento (%2). "
                                   "Desvincule devoluções até que o total não ultrapasse o valor do lançamento.")
                        .arg(Dinheiro(FTotal), Dinheiro(valorLan)));
}

void TfvVincLan::btnOKClick()
{
  const TPECXParametros* par = ParametrosPecuno();
  AtualizaTotais();
  if (FTipo == tvNotaCredito) {
    // An empty list is refused only when the result goes to a settlement; otherwise it is a valid
    // way to remove the links of a credit note.
    if (Vinculados->IsEmpty() && FRepassaBaixa)
      throw Exception(QStringLiteral("Não existem lançamentos vinculados à Nota de Crédito."));
    // The linked entries have to cover the credit note: with a note of 100, a total of 90 is
    // refused and 100 or more is accepted.
    if (!Vinculados->IsEmpty() && FTotal < O("VALORORIGINAL")->AsCurrency())
      throw Exception(QStringLiteral("Esta Nota de Crédito poderá não ser baixada, pois o total dos valores originais "
                                     "de seus lançamentos vinculados (%1) é menor que o seu valor original (%2).")
                          .arg(Dinheiro(FTotal), Dinheiro(O("VALORORIGINAL")->AsCurrency())));
  }
  FMoedaTotal.clear();
  if (FTipo == tvAdiantamento && par->UsarMoedaVinculoAdiantamento && par->UsarMultiplasMoedas &&
      !Vinculados->IsEmpty()) {
    Vinculados->First();
    // Each row is compared with the first, since one total can be stated in only one currency.
    const QString primeira = V("MOEDAVINCULO")->AsString();
    for (; !Vinculados->Eof(); Vinculados->Next())
      if (V("MOEDAVINCULO")->AsString() != primeira)
        throw Exception(
            QStringLiteral("Existem adiantamentos vinculados ao lançamento com moedas de vínculo diferentes."));
  }
  if (FTipo == tvAdiantamento && par->UsarMoedaVinculoAdiantamento && !Vinculados->IsEmpty()) {
    Vinculados->Last();
    // The last row speaks for the list. When multiple currencies are on, the loop above has
    // already made sure that the rows agree.
    FMoedaTotal = V("MOEDAVINCULO")->AsString().trimmed();
  }
  if (FRepassaBaixa)
    EntregaBaixa();
  // With no link changed there is nothing to confirm or write; the total is handed over and the
  // form closes as accepted.
  if (!AlteracoesPendentes()) {
    EntregaBaixa();
    SetModalResult(mrOk);
    return;
  }
  // every check runs before anything is written
  VerificaValorDevolucao();
  VerificaValorLiquido();
  if (MessageDlg(QStringLiteral("Confirma a alteração?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  TDatabase* db = DefaultConnection();
  // A transaction already running is joined and left for its owner to end; only one started here
  // is committed or rolled back here.
  const bool inicio = !db->InTransaction();
  try {
    if (inicio)
      db->StartTransaction();
    // The values and the relations go in the same transaction, so a refusal in GravaRelacoes also
    // undoes the totals when the transaction belongs to this method.
    GravaValoresVinculo();
    GravaRelacoes();
    if (inicio)
      db->Commit();
  } catch (const Exception& e) {
    if (inicio && db->InTransaction())
      db->Rollback();
    throw Exception(QStringLiteral("Erro ao atualizar vínculos de lançamentos.") + u'\r' + e.Message());
  }
  // the lists now stand as written
  if (FTipo == tvAdiantamento || FTipo == tvAdiantamentoLan)
    FVinculo->Relacionamento->MergeChangeLog();
  else {
    FSemEventos = true;
    // Unlinked rows are hidden by the filter but were saved as well, so their remembered relation
    // is renewed too.
    Vinculados->SetFiltered(false);
    for (Vinculados->First(); !Vinculados->Eof(); Vinculados->Next()) {
      Vinculados->Edit();
      V("RELACAOLIDA")->SetValue(Vinculados->FieldByName(FCampoRelacao)->Value());
      Vinculados->Post();
    }
    Vinculados->SetFiltered(true);
    FSemEventos = false;
  }
  // Handed over again because GravaValoresVinculo has recomputed the total and its currency while
  // saving.
  EntregaBaixa();
  SetModalResult(mrOk);
}

void TfvVincLan::GravaValoresVinculo()
{
  const TPECXParametros* par = ParametrosPecuno();
  const int coligada = CodColigadaAtual();
  Currency total;
  QString moeda;
  const bool eventos = FSemEventos;
  FSemEventos = true;
  // The total is built again from the linked rows and not taken from FTotal. For advances the
  // currency of the last row is the one kept.
  for (Vinculados->First(); !Vinculados->Eof(); Vinculados->Next()) {
    if (FTipo == tvAdiantamento) {
      Currency v = V("VALORBAIXADO")->AsCurrency();
      if (par->UsarMoedaVinculoAdiantamento)
        v = ValorNaMoedaVinculo(Vinculados, v);
      total += v;
      moeda = V("MOEDAVINCULO")->AsString().trimmed();
    } else if (FTipo == tvAdiantamentoLan || (FTipo == tvDevolucao && par->VincDevolucaoVrLiquido))
      total += V("ValorVinculado")->AsCurrency();
    else
      total += V("VALORORIGINAL")->AsCurrency();
  }
  FSemEventos = eventos;
  // The amount distributed may not exceed what was settled on the advance, even when the linked
  // values add up to more.
  if (FTipo == tvAdiantamentoLan && total > O("VALORBAIXADO")->AsCurrency())
    total = O("VALORBAIXADO")->AsCurrency();
  const QString coluna = FTipo == tvDevolucao     ? QStringLiteral("VALORDEVOLUCAO")
                         : FTipo == tvNotaCredito ? QStringLiteral("VALORNOTACREDITO")
                                                  : QStringLiteral("VALORADIANTAMENTO");
  try {
    if (FTipo == tvAdiantamento) {
      const bool comMoeda = par->UsarMoedaVinculoAdiantamento && !moeda.isEmpty();
      ExecSQLCommand(QStringLiteral("UPDATE FLAN SET VALORADIANTAMENTO = :1, MOEDAVINCULO = :2 WHERE CODCOLIGADA = :3 "
                                    "AND IDLAN = :4"),
                     {total.ToDouble(), comMoeda ? QVariant(moeda) : QVariant(QMetaType(QMetaType::QString)), coligada,
                      FIdLan});
    } else
      ExecSQLCommand(QStringLiteral("UPDATE FLAN SET %1 = :1 WHERE CODCOLIGADA = :2 AND IDLAN = :3").arg(coluna),
                     {total.ToDouble(), coligada, FIdLan});
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao atualizar o valor do vínculo.") + u'\r' + e.Message());
  }
  FTotal = total;
  FMoedaTotal = FTipo == tvAdiantamento && par->UsarMoedaVinculoAdiantamento ? moeda : QString();
  if (FTipo == tvAdiantamentoLan) {
    // the advance spread over its entries in list order; the others hold none of it
    Currency resta = total;
    FSemEventos = true;
    for (Vinculados->First(); !Vinculados->Eof(); Vinculados->Next()) {
      // With 1000 to spread over links of 600, 300 and 200, the entries receive 600, 300 and 100.
      // Once nothing is left, the following ones receive zero.
      const Currency parte = std::min(V("ValorVinculado")->AsCurrency(), resta);
      resta -= parte;
      try {
        ExecSQLCommand(QStringLiteral("UPDATE FLAN SET VALORADIANTAMENTO = :1 WHERE CODCOLIGADA = :2 AND IDLAN = :3"),
                       {parte.ToDouble(), coligada, V("IDLAN")->AsInteger()});
      } catch (const Exception& e) {
        FSemEventos = eventos;
        throw Exception(QStringLiteral("Erro ao atualizar o valor de adiantamento.") + u'\r' + e.Message());
      }
    }
    FSemEventos = eventos;
    TDataSet* n = NaoVinc();
    // Candidates are loaded with no advance value, so in effect this clears the ones moved back by
    // an unlink.
    for (n->First(); !n->Eof(); n->Next())
      try {
        ExecSQLCommand(QStringLiteral("UPDATE FLAN SET VALORADIANTAMENTO = :1 WHERE CODCOLIGADA = :2 AND IDLAN = :3"),
                       {0, coligada, N("IDLAN")->AsInteger()});
      } catch (const Exception& e) {
        throw Exception(QStringLiteral("Erro ao zerar o valor de adiantamento.\r(%1)").arg(e.Message()));
      }
  }
  if (FTipo == tvAdiantamento && par->UsarMultiplasMoedas && par->UsarMoedaVinculoAdiantamento) {
    try {
      FSemEventos = true;
      // Each linked advance records its own link currency; rows without one are left alone, and
      // the candidates are set to null below so an unlinked advance does not keep it.
      for (Vinculados->First(); !Vinculados->Eof(); Vinculados->Next())
        if (!V("MOEDAVINCULO")->AsString().trimmed().isEmpty())
          ExecSQLCommand(QStringLiteral("UPDATE FLAN SET MOEDAVINCULO = :MOEDAVINCULO WHERE CODCOLIGADA = "
                                        ":CODCOLIGADA AND IDLAN = :IDLAN"),
                         {V("MOEDAVINCULO")->AsString(), coligada, V("IDLAN")->AsInteger()});
      FSemEventos = eventos;
      TDataSet* n = NaoVinc();
      for (n->First(); !n->Eof(); n->Next())
        ExecSQLCommand(QStringLiteral("UPDATE FLAN SET MOEDAVINCULO = NULL WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                      "IDLAN = :IDLAN"),
                       {coligada, N("IDLAN")->AsInteger()});
    } catch (const Exception& e) {
      FSemEventos = eventos;
      throw Exception(QStringLiteral("Erro ao atualizar a moeda de vínculo.\r(%1)").arg(e.Message()));
    }
  }
}

// The relation rows (types 2 and 22) or the relation columns (types 1 and 3), inside the
// transaction of OK.
void TfvVincLan::GravaRelacoes()
{
  if (FTipo == tvAdiantamento || FTipo == tvAdiantamentoLan) {
    // Sends the pending inserts and deletions of FRELLAN, with no errors tolerated before it
    // stops.
    FVinculo->Relacionamento->ApplyUpdates(0);
    return;
  }
  const bool eventos = FSemEventos;
  FSemEventos = true;
  // Without the filter, rows whose link was removed are visited too; with it on, their null would
  // not reach the database.
  Vinculados->SetFiltered(false);
  try {
    for (Vinculados->First(); !Vinculados->Eof(); Vinculados->Next()) {
      TField* rel = Vinculados->FieldByName(FCampoRelacao);
      // Only rows whose relation differs from the one read are written, so untouched entries
      // cannot cause a conflict here.
      if (qxdb::SameValue(rel->Value(), V("RELACAOLIDA")->Value()))
        continue;
      // the entry still stands as read: tied now to nothing else
      const int n = ExecSQLCommand(
          QStringLiteral("UPDATE FLAN SET %1 = :1 WHERE CODCOLIGADA = :2 AND IDLAN = :3 AND (%1 IS NULL OR %1 = :4)")
              .arg(FCampoRelacao),
          {rel->IsNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(rel->AsInteger()), CodColigadaAtual(),
           V("IDLAN")->AsInteger(), FIdLan});
      if (n != 1)
        throw Exception(
            QStringLiteral("O lançamento ref. \"%1\" foi alterado por outro usuário.").arg(V("IDLAN")->AsInteger()));
    }
  } catch (...) {
    // The screen state is restored before the error goes on to btnOKClick, which handles the
    // transaction.
    Vinculados->SetFiltered(true);
    FSemEventos = eventos;
    throw;
  }
  Vinculados->SetFiltered(true);
  FSemEventos = eventos;
}

// ---------------------------------------------------------------------------
// Closing and help

bool TfvVincLan::FormCloseQuery()
{
  // After OK the links are already saved, so no question is asked; the same holds when nothing was
  // changed.
  if (ModalResult() == mrOk || !AlteracoesPendentes())
    return true;
  if (MessageDlg(QStringLiteral("Confirma Cancelamento?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return false;
  // The relation dataset belongs to the shared module, so its unsaved rows are dropped explicitly
  // and do not depend on this form going away.
  if (FVinculo->Relacionamento->Active())
    FVinculo->Relacionamento->CancelUpdates();
  return true;
}

bool TfvVincLan::CloseQuery()
{
  // The base form decides first; if it refuses to close, the user is not asked about lost links.
  if (!TfQXSForm::CloseQuery())
    return false;
  return FormCloseQuery();
}

void TfvVincLan::btnAjudaClick() {}

TfvMDVincLan::TfvMDVincLan(QWidget* Owner) : TfvVincLan(Owner) { SetName(QStringLiteral("fvMDVincLan")); }

void TfvMDVincLan::btnAjudaClick()
{
  // Without a help service the button does nothing.
  if (THelpService* h = HelpService())
    h->ShowContext(h->HelpFile(), HelpContext);
}

// ---------------------------------------------------------------------------
// Link currency

TfPEdMoedaVinculo::TfPEdMoedaVinculo(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fPEdMoedaVinculo"));
  SetCaption(QStringLiteral("Moeda do Vínculo"));
  Position = poScreenCenter;
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  cMoedaVinculo = new QComboBox(this);
  cMoedaVinculo->setObjectName(QStringLiteral("cMoedaVinculo"));
  f->addRow(QStringLiteral("Moeda do Vínculo:"), cMoedaVinculo);
  v->addLayout(f);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOK = AddButton(this, b, "btnOK", QStringLiteral("&OK"));
  btnOK->setDefault(true);
  btnCancelar = AddButton(this, b, "btnCancelar", QStringLiteral("&Cancelar"));
  BindModalResult(btnOK, mrOk);
  BindModalResult(btnCancelar, mrCancel);
  v->addLayout(b);
}

int TfPEdMoedaVinculo::Escolhe(const QString& MoedaLancamento, const QString& MoedaCaixa, QString& Moeda)
{
  std::unique_ptr<TfPEdMoedaVinculo> d(CreateForm<TfPEdMoedaVinculo>(nullptr));
  // The order of the two items matters: the result below is read from the position, where 0 is the
  // cash account's currency and 1 the entry's.
  d->cMoedaVinculo->addItem(MoedaCaixa);
  d->cMoedaVinculo->addItem(MoedaLancamento);
  d->cMoedaVinculo->setCurrentIndex(0);
  const int r = d->ShowModal();
  // A currency is returned only when the entry's is chosen. Choosing the account's leaves it
  // empty, and ValorNaMoedaVinculo then does not convert the value. The return code is what
  // separates this from a cancelled dialog.
  Moeda = r == mrOk && d->cMoedaVinculo->currentIndex() == 1 ? MoedaLancamento : QString();
  return r;
}

void AbreVinculoLancamentoMD(int Tipo, int IdLan, const QString& Condicao)
{
  std::unique_ptr<TfvMDVincLan> f(CreateForm<TfvMDVincLan>(nullptr));
  // Opens without passing the result to a settlement, so a credit note may be confirmed with no
  // links. If the origin is refused, the exception leaves before the form is shown and the
  // unique_ptr frees it.
  f->AbreVinculo(Tipo, IdLan, Condicao, false);
  f->ShowModal();
}
