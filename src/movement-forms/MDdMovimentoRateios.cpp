// The header form's apportionment page, withholding fields, tax columns and typed net value.
#include "MDdMovimentoRateios.h"
#include "MDdPaginaControles.h"
#include "MDuBuscaMov.h"
#include "EDTVALUE.h"
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDdmLookMov.h"
#include "MDdmMedulonLk.h"
#include "MDmMovimento.h"
#include "MDuUtil.h"
#include "QXSBotao.h"
#include "QXSApplication.h"
#include "QXSCodeEdit.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <iterator>

namespace {

// Manages how a movement is split over cost centres and departments, and shows its withholding
// fields, tax columns and typed net value. In TMovRateios, Ajusta binds the datasets through Liga,
// makes the page when the movement's type needs it and decides what can be edited; additions go
// through the movement module, and AtualizaTotais then compares the sums with their target.
// TMovRetencoes builds its panel first and the fields later, and keeps the last adjustment in
// members so that late controls get the same state. Both read the type's settings through the
// helpers at the top, where a missing module, type or field counts as zero or empty.
int RatInteiroTipo(const char* Nome)
{
  TTMV* t = dmMovimentoI ? dmMovimentoI->GetTmv() : nullptr;
  const TTMVItem* c = t ? t->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return c && !c->Nulo() ? c->GetAsInteger() : 0;
}

// A missing module, type or field and a null value all give an empty string, so callers can
// compare the result without testing each case. Blanks around the value are dropped.
QString RatTextoTipo(const char* Nome)
{
  TTMV* t = dmMovimentoI ? dmMovimentoI->GetTmv() : nullptr;
  const TTMVItem* c = t ? t->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return c && !c->Nulo() ? c->GetAsString().trimmed() : QString();
}

// The editor holds no null and no negative number, so 0 stands for "nothing typed"; RatQuantia
// relies on this when it tests for a value above zero.
TeditValue* RatValor(QWidget* Pai, const char* Nome)
{
  auto* e = new TeditValue(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetValueType(vtFloat);
  e->SetDecimalPlaces(2);
  e->SetAllowNegative(false);
  e->SetAllowNull(false);
  e->setMaximumWidth(120);
  return e;
}

TQXSLookupSearchKey* RatBusca(QWidget* Pai, const char* Nome, const char* Tabela, const char* Chave, const char* Lista,
                              bool Mascara = false)
{
  TQXSLookupSearchKey* k = nullptr;
  // The masked kind is set up by hand with the table, key, list and message it needs; the plain
  // kind gets its setup from NovaBuscaMov. The database name and the width below apply to both.
  if (Mascara) {
    // a cost-centre code typed through its mask
    k = new TQXSLookupMaskSearchKey(Pai);
    k->setObjectName(QString::fromLatin1(Nome));
    k->SetListTableName(QString::fromLatin1(Tabela));
    k->SetKeyField(QString::fromLatin1(Chave));
    k->SetListField(QString::fromLatin1(Lista));
    k->NotFoundMessage = QStringLiteral("Registro nao existente");
  } else
    k = NovaBuscaMov(Pai, Nome, Tabela, Chave, Lista);
  k->AlternateDBName = DefaultDatabaseName;
  k->setMinimumWidth(110);
  return k;
}

TQXSDBGrid* RatGrade(QWidget* Pai, const char* Nome, TDataSource* Fonte,
                     std::initializer_list<std::pair<const char*, const char*>> Colunas)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->SetDataSource(Fonte);
  // The columns follow the order of the list given. Titles are read as UTF-8 because they carry
  // accents; the field names are plain Latin text.
  for (const auto& [campo, titulo] : Colunas)
    g->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  return g;
}

// The amount typed: the value when shown and above zero, else the percentage above zero.
double RatQuantia(const TeditValue* Valor, const TeditValue* Percentual)
{
  // isHidden tells whether the editor itself was hidden, not whether its page is on screen, so an
  // amount on a page behind another still counts. Value 150 with percentage 10 gives 150; value 0
  // with percentage 10 gives 10; both at 0 give 0, which the callers take as nothing to add.
  if (!Valor->isHidden() && Valor->Value() > 0)
    return Valor->Value();
  if (Percentual->Value() > 0)
    return Percentual->Value();
  return 0;
}

QString RatCodigo(TQXSLookupSearchKey* K)
{
  // The code is read from the record the lookup is bound to, not from the text on screen. A source
  // without an open dataset, an unknown field or a null gives an empty code.
  TDataSet* d = K->DataSource() ? K->DataSource()->DataSet() : nullptr;
  const TField* f = d && d->Active() ? d->FindField(K->DataField()) : nullptr;
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// The lookup record in edit again, empty.
void RatLimpaSelecao(TDataSource* Fonte)
{
  TDataSet* d = Fonte ? Fonte->DataSet() : nullptr;
  if (!d || !d->Active())
    return;
  // The selection record is scratch data: it is cancelled, not posted, before a new one is
  // appended, so that choices do not pile up as rows in the lookup dataset.
  if (d->State() == dsInsert || d->State() == dsEdit)
    d->Cancel();
  d->Append();
}

void RatPosta(TDataSource* Fonte)
{
  TDataSet* d = Fonte ? Fonte->DataSet() : nullptr;
  // Posting is tried just while a row is being edited, since Post in browse state is an error.
  // Callers can therefore use this at any moment, also with a source not bound yet.
  if (d && (d->State() == dsEdit || d->State() == dsInsert))
    d->Post();
}

double RatSoma(TDataSet* D, const char* Campo)
{
  double total = 0;
  if (!D || !D->Active() || D->IsEmpty())
    return total;
  // The sum walks the same dataset the grid shows, so the current row is marked first and the
  // controls are detached to keep the grid from scrolling through every row.
  const TBookmark b = D->GetBookmark();
  D->DisableControls();
  for (D->First(); !D->Eof(); D->Next())
    total += D->FieldByName(QLatin1String(Campo))->AsFloat();
  // The row is looked up again before jumping to it, and the controls are attached after that, so
  // the grid repaints once, on the row the user had.
  if (D->BookmarkValid(b))
    D->GotoBookmark(b);
  D->EnableControls();
  return total;
}

}  // namespace

TMovRateios::TMovRateios(TfdMDMovimento* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Rateios"));
  dsRateioCCu = new TDataSource(this);
  dsRateioCCu->setObjectName(QStringLiteral("dsRateioCCu"));
  dsRateioDep = new TDataSource(this);
  dsRateioDep->setObjectName(QStringLiteral("dsRateioDep"));
  dsLookRatCCu = new TDataSource(this);
  dsLookRatCCu->setObjectName(QStringLiteral("dsLookRatCCu"));
  dsLookRatDep = new TDataSource(this);
  dsLookRatDep->setObjectName(QStringLiteral("dsLookRatDep"));

  // The page sits in a scroll area, and setWidget puts a viewport between the two. So the widget
  // in the tab is two parents above tsRateios, which is why Cria and Ajusta climb through
  // parentWidget.
  auto* rolagem = new QScrollArea;
  rolagem->setObjectName(QStringLiteral("tsRateiosRolagem"));
  rolagem->setWidgetResizable(true);
  rolagem->setFrameShape(QFrame::NoFrame);
  tsRateios = new QWidget;
  tsRateios->setObjectName(QStringLiteral("tsRateios"));
  rolagem->setWidget(tsRateios);
  Form->ReservaAba(rolagem, QStringLiteral("Rateios"));
  new QVBoxLayout(tsRateios);

  // leaving a grid posts the row of the sub-page shown
  const auto posta = [this] {
    // tsRatDepto is null until Cria runs, and testing it first keeps pcRateios from being used too
    // early. Before that, and on the cost-centre page, the cost-centre source is the one posted.
    RatPosta(tsRatDepto && pcRateios->currentWidget() == tsRatDepto ? dsRateioDep : dsRateioCCu);
    AtualizaTotais();
  };
  // Kept in a member so that eventFilter can run the same step when a grid loses the focus.
  FPosta = posta;
  connect(Form->PageCtrl, &QTabWidget::currentChanged, this, Guarded([posta] { posta(); }));
  for (TDataSource* f : {dsRateioCCu, dsRateioDep})
    f->OnStateChange = [this](TDataSource* S) {
      TDataSet* d = S->DataSet();
      // Back in browse state means a post or a cancel has ended, so the totals are worked out then
      // and not while a row is half typed.
      if (d && d->State() == dsBrowse)
        AtualizaTotais();
    };
}

void TMovRateios::Cria()
{
  // The cost-centre grid marks the page as made. Both sub-pages are made in one go, so testing one
  // grid is enough here and in Ajusta.
  if (grdRatCCu)
    return;
  // the page with its viewport, hidden while it held nothing shown
  pagina::Visivel(tsRateios->parentWidget(), true);
  pagina::Visivel(tsRateios, true);
  pcRateios = new QTabWidget(tsRateios);
  pcRateios->setObjectName(QStringLiteral("pcRateios"));
  static_cast<QBoxLayout*>(tsRateios->layout())->addWidget(pcRateios);
  // One builder serves both sub-pages, with the flag choosing captions, table, field and names. A
  // control added here appears on both pages unless the flag is tested, and needs its own pair of
  // members at the end.
  const auto monta = [this](bool CCusto) {
    // Ends the object names of this sub-page, so that "lblTotalRat" becomes lblTotalRatCCu on one
    // and lblTotalRatDep on the other.
    const char* sufixo = CCusto ? "CCu" : "Dep";
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(CCusto ? "tsRatCCusto" : "tsRatDepto"));
    pcRateios->addTab(p, CCusto ? QStringLiteral("Centro de Custo") : QStringLiteral("Departamento"));
    auto* vp = new QVBoxLayout(p);
    auto* gbGrade = new QGroupBox(CCusto ? QStringLiteral("Rateio Por Centro de Custo:")
                                         : QStringLiteral("Rateio Por Departamento:"),
                                  p);
    gbGrade->setObjectName(QStringLiteral("gbRateio") + QLatin1String(sufixo));
    auto* vg = new QVBoxLayout(gbGrade);
    TQXSDBGrid* grade = CCusto ? RatGrade(gbGrade, "grdRatCCu", dsRateioCCu,
                                          {{"CODCCUSTO", "Centro de Custo"},
                                           {"NOME", "Nome"},
                                           {"VALOR", "Valor"},
                                           {"PERCENTUAL", "Percentual"},
                                           {"HISTORICO", "Histórico"}})
                               : RatGrade(gbGrade, "grdRatDep", dsRateioDep,
                                          {{"CODDEPARTAMENTO", "Departamento"},
                                           {"NOME", "Nome"},
                                           {"VALOR", "Valor"},
                                           {"PERCENTUAL", "Percentual"}});
    grade->setMinimumHeight(140);
    vg->addWidget(grade, 1);
    auto* rodape = new QHBoxLayout;
    auto* total = new QLabel(QStringLiteral("Total Rateado:"), gbGrade);
    total->setMinimumWidth(200);
    total->setObjectName(QStringLiteral("lblTotalRat") + QLatin1String(sufixo));
    auto* diferenca = new QLabel(QStringLiteral("Diferença:"), gbGrade);
    diferenca->setMinimumWidth(200);
    diferenca->setObjectName(QStringLiteral("lblDiferencaRat") + QLatin1String(sufixo));
    auto* exclui = new TQXSPushButton(QStringLiteral("Excluir"), gbGrade);
    exclui->setObjectName(QStringLiteral("btnExcluirRat") + QLatin1String(sufixo));
    rodape->addWidget(total);
    rodape->addSpacing(24);
    rodape->addWidget(diferenca);
    rodape->addStretch(1);
    rodape->addWidget(exclui);
    vg->addLayout(rodape);
    vp->addWidget(gbGrade, 1);

    auto* gbSel = new QGroupBox(CCusto ? QStringLiteral("Seleção do Centro de Custo:")
                                       : QStringLiteral("Seleção do Departamento:"),
                                p);
    gbSel->setObjectName(QStringLiteral("gbSelecao") + QLatin1String(sufixo));
    auto* gs = new QGridLayout(gbSel);
    TDataSource* fonte = CCusto ? dsLookRatCCu : dsLookRatDep;
    const char* campo = CCusto ? "CODCCUSTO" : "CODDEPARTAMENTO";
    const char* tabela = CCusto ? "GCCUSTO" : "GDEPTO";
    // Two lookups share one key field: this one lists the code first, the next one the name first.
    // They are bound to the same record below, so a choice made in either shows in both. Just the
    // cost-centre code is typed through a mask.
    TQXSLookupSearchKey* codigo = RatBusca(gbSel, CCusto ? "cCODCCUSTORat" : "cCODDEPARTAMENTORat", tabela, campo,
                                           CCusto ? "CODCCUSTO;NOME" : "CODDEPARTAMENTO;NOME", CCusto);
    TQXSLookupSearchKey* nome = RatBusca(gbSel, CCusto ? "cNOMECCUSTORat" : "cNOMEDEPARTAMENTORat", tabela, campo,
                                         CCusto ? "NOME;CODCCUSTO" : "NOME;CODDEPARTAMENTO");
    for (TQXSLookupSearchKey* k : {codigo, nome}) {
      k->SetDataSource(fonte);
      k->SetDataField(QString::fromLatin1(campo));
    }
    gs->addWidget(new QLabel(CCusto ? QStringLiteral("Centro de Custo:") : QStringLiteral("Departamento:"), gbSel), 0,
                  0);
    gs->addWidget(codigo, 0, 1);
    gs->addWidget(nome, 0, 2, 1, 3);
    TeditValue* valor = RatValor(gbSel, CCusto ? "edValorCCu" : "edValorDep");
    TeditValue* percentual = RatValor(gbSel, CCusto ? "edPercentualCCu" : "edPercentualDep");
    gs->addWidget(new QLabel(QStringLiteral("Valor:"), gbSel), 1, 0);
    gs->addWidget(valor, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Percentual:"), gbSel), 1, 2);
    gs->addWidget(percentual, 1, 3);
    auto* historico = new QLineEdit(gbSel);
    historico->setObjectName(QStringLiteral("edHistorico") + QLatin1String(sufixo));
    auto* lHistorico = new QLabel(QStringLiteral("Histórico:"), gbSel);
    lHistorico->setObjectName(QStringLiteral("lblHistorico") + QLatin1String(sufixo));
    gs->addWidget(lHistorico, 2, 0);
    gs->addWidget(historico, 2, 1, 1, 4);
    auto* inclui = new TQXSPushButton(QStringLiteral("Incluir"), gbSel);
    inclui->setObjectName(QStringLiteral("btnIncluirRat") + QLatin1String(sufixo));
    gs->addWidget(inclui, 0, 5);
    auto* padrao = new TQXSToolButton(gbSel);
    padrao->setObjectName(QStringLiteral("btnDefaultRat") + QLatin1String(sufixo));
    padrao->setText(QStringLiteral("Default"));
    padrao->setToolTip(QStringLiteral("Aplicar default rateios por Cliente / Fornecedor"));
    gs->addWidget(padrao, 1, 5);
    gs->setColumnStretch(4, 1);
    vp->addWidget(gbSel);
    if (!CCusto) {
      // departments keep no history
      historico->hide();
      lHistorico->hide();
    }
    (CCusto ? tsRatCCusto : tsRatDepto) = p;
    (CCusto ? grdRatCCu : grdRatDep) = grade;
    (CCusto ? lblTotalRatCCu : lblTotalRatDep) = total;
    (CCusto ? lblDiferencaRatCCu : lblDiferencaRatDep) = diferenca;
    (CCusto ? btnExcluirRatCCu : btnExcluirRatDep) = exclui;
    (CCusto ? cCODCCUSTORat : cCODDEPARTAMENTORat) = codigo;
    (CCusto ? cNOMECCUSTORat : cNOMEDEPARTAMENTORat) = nome;
    (CCusto ? edValorCCu : edValorDep) = valor;
    (CCusto ? edPercentualCCu : edPercentualDep) = percentual;
    (CCusto ? edHistoricoCCu : edHistoricoDep) = historico;
    (CCusto ? btnIncluirRatCCu : btnIncluirRatDep) = inclui;
    (CCusto ? btnDefaultRatCCu : btnDefaultRatDep) = padrao;
  };
  monta(true);
  monta(false);

  connect(btnIncluirRatCCu, &QPushButton::clicked, this, Guarded([this] { IncluiCCusto(); }));
  connect(btnIncluirRatDep, &QPushButton::clicked, this, Guarded([this] { IncluiDepto(); }));
  connect(btnDefaultRatCCu, &QToolButton::clicked, this, Guarded([this] { AplicaDefault(1); }));
  connect(btnDefaultRatDep, &QToolButton::clicked, this, Guarded([this] { AplicaDefault(2); }));
  // Removes the current row of the list given. An empty or closed list is left alone, but the
  // totals are still written again.
  const auto exclui = [this](TDataSource* Fonte) {
    TDataSet* d = Fonte->DataSet();
    if (d && d->Active() && !d->IsEmpty())
      d->Delete();
    AtualizaTotais();
  };
  connect(btnExcluirRatCCu, &QPushButton::clicked, this, Guarded([this, exclui] { exclui(dsRateioCCu); }));
  connect(btnExcluirRatDep, &QPushButton::clicked, this, Guarded([this, exclui] { exclui(dsRateioDep); }));
  // The filter sends the grids' focus events to eventFilter, which posts the row when a grid is
  // left.
  for (TQXSDBGrid* g : {grdRatCCu, grdRatDep})
    g->installEventFilter(this);
  // By the time this signal comes, the new sub-page is already the current one, so the page just
  // left cannot be told from pcRateios; both sources are posted instead. The connection is made
  // after both pages were added, so adding them does not trigger it.
  connect(pcRateios, &QTabWidget::currentChanged, this, Guarded([this] {
            for (TDataSource* f : {dsRateioCCu, dsRateioDep})
              RatPosta(f);
            AtualizaTotais();
          }));
  // The form's adjustment may have passed before these controls existed, so they are adjusted and
  // shown now.
  pagina::AjustaFeitos(FForm, tsRateios);
  pagina::MostraFilhos(tsRateios);
  // the cost-centre code takes the header's mask
  FForm->AjustaMascarasRateio();
}

bool TMovRateios::eventFilter(QObject* Watched, QEvent* Event)
{
  // The event is watched, not consumed: it goes on to the base class, and the grid handles its
  // loss of focus as usual.
  if (Event->type() == QEvent::FocusOut && (Watched == grdRatCCu || Watched == grdRatDep))
    RunGuarded(FPosta);
  return QObject::eventFilter(Watched, Event);
}

void TMovRateios::Liga()
{
  TdmMovimento* m = dmMovimentoI;
  // FLigado makes repeated calls harmless, which matters because Ajusta calls this each time.
  // Desliga clears it, so a later Ajusta binds everything again.
  if (!m || FLigado)
    return;
  FLigado = true;
  dsRateioCCu->SetDataSet(m->DataSet(mcTMovRatCCu));
  dsRateioDep->SetDataSet(m->DataSet(mcTMovRatDep));
  // The lookups are opened before their lists are bound, because the loop below appends just to
  // lists that are already open.
  m->AbreLookupsRateio();
  if (TdmLookMov* look = dmLookMov()) {
    dsLookRatCCu->SetDataSet(look->Lista(QStringLiteral("cdsLookRatCCu")));
    dsLookRatDep->SetDataSet(look->Lista(QStringLiteral("cdsLookRatDep")));
  }
  // Each lookup list is given a blank record to hold the user's choice. The lookup controls write
  // their code there and RatCodigo reads it back; a list already in edit keeps its record.
  for (TDataSource* f : {dsLookRatCCu, dsLookRatDep})
    if (TDataSet* d = f->DataSet(); d && d->Active() && d->State() == dsBrowse)
      d->Append();
}

void TMovRateios::Desliga()
{
  if (!FLigado)
    return;
  FLigado = false;
  // The half-made selection is cancelled before the lists are closed, so it does not end up as a
  // row.
  for (TDataSource* f : {dsLookRatCCu, dsLookRatDep})
    if (TDataSet* d = f->DataSet(); d && d->Active() && (d->State() == dsEdit || d->State() == dsInsert))
      d->Cancel();
  if (dmMovimentoI)
    dmMovimentoI->FechaLookupsRateio();
  // All four sources are detached, so after this the grids and lookups show nothing until Liga
  // runs again.
  for (TDataSource* f : {dsLookRatCCu, dsLookRatDep, dsRateioCCu, dsRateioDep})
    f->SetDataSet(nullptr);
}

void TMovRateios::Ajusta(bool Editavel)
{
  // The binding comes first, since the columns and totals set below are worked out from the
  // datasets.
  Liga();
  // Splitting on the header or per item is enough to show the sub-page; which of the two it is
  // decides further down whether the buttons or the grid can be used.
  const bool ccu = RatInteiroTipo("USARRATCCU") != 0 || RatInteiroTipo("USARRATCCUIT") != 0;
  const bool dep = RatInteiroTipo("USARRATDEP") != 0 || RatInteiroTipo("USARRATDEPIT") != 0;
  // the sub-pages are made when a type that apportions first shows the page
  if (ccu || dep)
    Cria();
  // Climbs from the page to the viewport and then to the scroll area, which is the widget the tab
  // holds.
  FForm->MostraAba(tsRateios->parentWidget()->parentWidget(), ccu || dep);
  // Holds while no type that apportions has been met: there are no controls to adjust yet.
  if (!grdRatCCu)
    return;
  pcRateios->setTabVisible(pcRateios->indexOf(tsRatCCusto), ccu);
  pcRateios->setTabVisible(pcRateios->indexOf(tsRatDepto), dep);
  // per-item apportionment replaces the header's
  const bool botoes = Editavel && RatInteiroTipo("USARRATCCUIT") == 0;
  for (QWidget* w : std::initializer_list<QWidget*>{btnIncluirRatCCu, btnExcluirRatCCu, btnIncluirRatDep,
                                                    btnExcluirRatDep, btnDefaultRatCCu, btnDefaultRatDep})
    w->setEnabled(botoes);
  // Sets in-place editing and column visibility for one grid. With editing on, a double click or
  // the edit key opens a cell; otherwise no action does.
  const auto grade = [](TQXSDBGrid* G, bool Edita) {
    G->setEditTriggers(Edita ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    TDataSet* d = G->DataSource() ? G->DataSource()->DataSet() : nullptr;
    for (int i = 0; i < G->ColumnCount(); ++i) {
      TColumn* c = G->Columns(i);
      const TField* f = d && d->Active() ? d->FindField(c->FieldName) : nullptr;
      // With no open dataset every column stays visible, since there is nothing to judge by. With
      // one, a column needs a field of that name that is itself marked visible.
      c->SetVisible(!d || !d->Active() || (f && f->Visible));
    }
  };
  // Buttons and grid take turns: with USARRATCCUIT at 1 on a movement that can be changed, the
  // buttons are off and the cost-centre cells can be edited; with it at 0 it is the other way
  // round.
  grade(grdRatCCu, Editavel && RatInteiroTipo("USARRATCCUIT") != 0);
  grade(grdRatDep, Editavel && RatInteiroTipo("USARRATDEPIT") != 0);
  AtualizaTotais();
}

void TMovRateios::IncluiCCusto()
{
  const double quantia = RatQuantia(edValorCCu, edPercentualCCu);
  // Without an amount the method leaves at once and keeps the chosen cost centre, so the user can
  // type the amount and try again.
  if (quantia <= 0)
    return;
  // The code has to be read before RatLimpaSelecao, which cancels the record that holds it.
  const QString codigo = RatCodigo(cCODCCUSTORat);
  if (!codigo.isEmpty())
    dmMovimentoI->AdicionaRateioCCustoMov(codigo, edHistoricoCCu->text(), ArredondaValorParametro(4, quantia));
  // The entry is cleared even when no cost centre was chosen, so an amount without a code is
  // dropped and nothing is added.
  RatLimpaSelecao(dsLookRatCCu);
  edValorCCu->SetValue(0);
  edPercentualCCu->SetValue(0);
  AtualizaTotais();
  // The focus goes back to the code for the next entry, but not when the control is out of sight,
  // as when its page is not the one shown.
  if (cCODCCUSTORat->isVisible())
    cCODCCUSTORat->setFocus();
}

void TMovRateios::IncluiDepto()
{
  // Works as the cost-centre entry does, on the department's controls. Value 0 with percentage 25
  // passes 25 on as the amount; with both at 0 nothing is added or cleared.
  const double quantia = RatQuantia(edValorDep, edPercentualDep);
  if (quantia <= 0)
    return;
  const QString codigo = RatCodigo(cCODDEPARTAMENTORat);
  if (!codigo.isEmpty())
    dmMovimentoI->AdicionaRateioDeptoMov(codigo, edHistoricoDep->text(), ArredondaValorParametro(4, quantia));
  // Gives the lookups a fresh record once the code has been used, so the next department starts
  // from a blank choice.
  RatLimpaSelecao(dsLookRatDep);
  edValorDep->SetValue(0);
  edPercentualDep->SetValue(0);
  AtualizaTotais();
  if (cCODDEPARTAMENTORat->isVisible())
    cCODDEPARTAMENTORat->setFocus();
}

void TMovRateios::AplicaDefault(int Tipo)
{
  TdmMovimento* m = dmMovimentoI;
  TDataSet* cab = m->TMov();
  const QString cfo = cab->FieldByName(QStringLiteral("CODCFO"))->AsString().trimmed();
  // The default split is asked for by client or supplier, so it cannot be applied until the header
  // names one.
  if (cfo.isEmpty())
    throw Exception(QStringLiteral("Antes de aplicar o rateio, preencha o Cliente/Fornecedor do movimento"));
  // An existing split is refused, not replaced or added to: the user has to remove the rows first.
  if (m->TemRateioMov(Tipo))
    throw Exception(QStringLiteral("Já existe rateio informado para este movimento"));
  // The movement is recalculated before VALORLIQUIDO is read below, so the split is made on the
  // net value as the items now stand.
  FForm->RecalculaMovimento();
  const int colCfo = cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger();
  const Currency liquido = cab->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency();
  // Type 1 is the cost-centre split; any other value takes the department one. The two buttons
  // pass 1 and 2.
  if (Tipo == 1)
    m->RateioPadraoCCustoCliente(colCfo, cfo, edHistoricoCCu->text(), liquido);
  else
    m->RateioPadraoDeptoCliente(colCfo, cfo, edHistoricoCCu->text(), liquido);
  AtualizaTotais();
}

void TMovRateios::AtualizaTotais()
{
  TdmMovimento* m = dmMovimentoI;
  // The labels are null until Cria runs, while a page change or a source's change of state can
  // call this earlier; it then does nothing.
  if (!m || !m->TMov()->Active() || !lblTotalRatCCu)
    return;
  // by value against the net value, by percentage against 100%
  const bool porValor = RatTextoTipo("TIPORATEIO") == QLatin1String("V");
  // Net value 1000 with rows of 600 and 300 shows "900,00" and a difference of "100,00". By
  // percentage, rows of 60 and 30 show "90,00 %" and "10,00 %". A negative difference means that
  // more than the target was split.
  const double alvo = porValor ? m->TMov()->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsFloat() : 100.0;
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  const auto mostra = [&](TDataSource* Fonte, QLabel* Total, QLabel* Diferenca) {
    const double soma = RatSoma(Fonte->DataSet(), porValor ? "VALOR" : "PERCENTUAL");
    const QString sufixo = porValor ? QString() : QStringLiteral(" %");
    Total->setText(QStringLiteral("Total Rateado: ") + br.toString(soma, 'f', 2) + sufixo);
    Diferenca->setText(QStringLiteral("Diferença: ") + br.toString(alvo - soma, 'f', 2) + sufixo);
  };
  // Both lists are measured against the same target, each on its own: a movement split both ways
  // should show no difference on either page.
  mostra(dsRateioCCu, lblTotalRatCCu, lblDiferencaRatCCu);
  mostra(dsRateioDep, lblTotalRatDep, lblDiferencaRatDep);
}

// ---------------------------------------------------------------------------

TMovRetencoes::TMovRetencoes(TfdMDMovimento* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Retencoes"));
  // the withholding panel is made when its groups would show or "Tributos" is first shown
  // (CriaPainel), the typed net value beside the net value when a type first checks it
  // (CriaValorInformado)
  // the item-tax summary on the identification page
  btnResumoTributosItens =
      new TQXSPushButton(QStringLiteral("Resumo dos Tributos dos Itens"), Form->cVALORLIQUIDO->parentWidget());
  btnResumoTributosItens->setObjectName(QStringLiteral("btnResumoTributosItens"));
  connect(btnResumoTributosItens, &QPushButton::clicked, this, Guarded([] { MostraResumoTributos(); }));
  // The button takes the first two columns of row 1; CriaValorInformado later uses columns 4 and 5
  // of the same row, so a change here must leave those free.
  if (auto* g = qobject_cast<QGridLayout*>(Form->cVALORLIQUIDO->parentWidget()->layout()))
    g->addWidget(btnResumoTributosItens, 1, 0, 1, 2, Qt::AlignLeft);
}

// Tells whether the panel is set to show, even while its tab is not the current one; isVisible
// would answer no in that case.
bool TMovRetencoes::Mostrada() const { return pnlRetencoes && !pnlRetencoes->isHidden(); }

void TMovRetencoes::CriaPainel(bool Reservas)
{
  if (pnlRetencoes)
    return;
  QWidget* pagina = FForm->tsTributos;
  pnlRetencoes = new QWidget(pagina);
  pnlRetencoes->setObjectName(QStringLiteral("pnlRetencoes"));
  auto* h = new QHBoxLayout(pnlRetencoes);
  h->setContentsMargins(0, 0, 0, 0);
  // the groups hold their fields once "Tributos" is first shown; until then an empty label
  // holds each group while its fields would show
  auto* irrf = new QGroupBox(QStringLiteral(" IRRF "), pnlRetencoes);
  irrf->setObjectName(QStringLiteral("gbIRRF"));
  gbIRRF = irrf;
  auto* inss = new QGroupBox(QStringLiteral(" INSS Pessoa Física "), pnlRetencoes);
  inss->setObjectName(QStringLiteral("gbINSS"));
  gbINSS = inss;
  // Ajusta asks for the placeholders because the fields may come much later; Cria does not, since
  // it fills the groups right after this call. Their visibility follows MostraGruposPorCampos when
  // that has already run.
  if (Reservas) {
    FReservas[0] = new QLabel(irrf);
    FReservas[1] = new QLabel(inss);
    if (FGruposAjustados)
      for (int n = 0; n < 2; ++n)
        pagina::Visivel(FReservas[n], FGrupos[n]);
  }
  h->addWidget(irrf);
  h->addWidget(inss, 1);
  // after the items-tax summary, before the tax list, as made with the form
  if (auto* v = qobject_cast<QVBoxLayout*>(pagina->layout()))
    v->addWidget(pnlRetencoes);
  // Changes the order among siblings, not the layout: the panel comes before the tax list, as it
  // would if it had been made first.
  if (FForm->grdTributos)
    pnlRetencoes->stackUnder(FForm->grdTributos);
  // as the last adjustment left them
  if (FAjustada) {
    gbIRRF->setEnabled(FIrrf);
    gbINSS->setEnabled(FInss);
    pnlRetencoes->setVisible(FIrrf || FInss);
  }
}

void TMovRetencoes::CriaValorInformado()
{
  if (edValorLiquidoInformado)
    return;
  QWidget* pai = btnResumoTributosItens->parentWidget();
  auto* lInformado = new QLabel(QStringLiteral("Valor Informado:"), pai);
  lInformado->setObjectName(QStringLiteral("lblValorLiquidoInformado"));
  FRotuloValor = lInformado;
  edValorLiquidoInformado = new QLineEdit(pai);
  edValorLiquidoInformado->setObjectName(QStringLiteral("edValorLiquidoInformado"));
  edValorLiquidoInformado->setMaximumWidth(140);
  edValorLiquidoInformado->setAlignment(Qt::AlignRight);
  edValorLiquidoInformado->setToolTip(QStringLiteral("Valor Líquido Informado"));
  if (auto* g = qobject_cast<QGridLayout*>(pai->layout())) {
    g->addWidget(lInformado, 1, 4);
    g->addWidget(edValorLiquidoInformado, 1, 5);
  }
  // before the summary among their siblings and in the tab order, as when made with the form
  lInformado->stackUnder(btnResumoTributosItens);
  edValorLiquidoInformado->stackUnder(btnResumoTributosItens);
  // Walks the focus chain back from the button to the nearest widget that takes the focus,
  // skipping labels and the like. The chain is a ring, so coming back to the button means there is
  // none, and the tab order is then left as it is.
  QWidget* antes = btnResumoTributosItens->previousInFocusChain();
  while (antes != btnResumoTributosItens && antes->focusPolicy() == Qt::NoFocus)
    antes = antes->previousInFocusChain();
  if (antes != btnResumoTributosItens)
    QWidget::setTabOrder(antes, edValorLiquidoInformado);
  connect(edValorLiquidoInformado, &QLineEdit::textChanged, this, Guarded([this] { ValorLiquidoChange(); }));
}

void TMovRetencoes::MostraGruposPorCampos()
{
  TDataSet* cab = FForm->dsChild->DataSet();
  // Once the real fields exist they show themselves, and the placeholders this method serves are
  // gone.
  if (Criada() || !cab)
    return;
  bool algum[2] = {false, false};
  // The first two names of the list belong to the IRRF group and the rest to the INSS group:
  // indexes 0 and 1 set algum[0], from 2 on they set algum[1]. One field that shows is enough to
  // show its group, so the order of that list matters.
  for (size_t i = 0; i < std::size(kCamposCabecalho); ++i)
    algum[i >= 2] = algum[i >= 2] || PropriedadeCampos(cab, QLatin1String(kCamposCabecalho[i]), 1);
  // Kept for a panel that does not exist yet: CriaPainel gives its placeholders this visibility.
  FGrupos[0] = algum[0];
  FGrupos[1] = algum[1];
  FGruposAjustados = true;
  if (FReservas[0])
    for (int n = 0; n < 2; ++n)
      pagina::Visivel(FReservas[n], algum[n]);
}

void TMovRetencoes::Cria()
{
  if (Criada())
    return;
  // Does nothing when Ajusta has already made the panel; the placeholders it may hold are removed
  // next.
  CriaPainel(false);
  // Taken by reference so that the member itself is set to null; MostraGruposPorCampos tests it
  // and would otherwise use a deleted label. They go before the groups get their layouts.
  for (QLabel*& r : FReservas) {
    delete r;
    r = nullptr;
  }
  TDataSource* fonte = FForm->dsChild;
  // All six fields are bound to the header's own source, so what is typed goes into the movement's
  // record with no further copying.
  const auto edit = [fonte](QWidget* Pai, const char* Nome, const char* Campo) {
    return pagina::Edit(Pai, Nome, fonte, Campo, 140);
  };
  const auto rotulo = pagina::Rotulo;
  auto* gi = new QGridLayout(gbIRRF);
  cCODIGOIRRF = edit(gbIRRF, "cCODIGOIRRF", "CODIGOIRRF");
  cDEDUCAOIRRF = edit(gbIRRF, "cDEDUCAOIRRF", "DEDUCAOIRRF");
  gi->addWidget(rotulo(gbIRRF, QStringLiteral("Código de Receita"), cCODIGOIRRF), 0, 0);
  gi->addWidget(cCODIGOIRRF, 0, 1);
  gi->addWidget(rotulo(gbIRRF, QStringLiteral("Base IRRF (%)"), cDEDUCAOIRRF), 1, 0);
  gi->addWidget(cDEDUCAOIRRF, 1, 1);
  gi->setRowStretch(2, 1);
  auto* gn = new QGridLayout(gbINSS);
  cINSSEMOUTRAEMPRESA = edit(gbINSS, "cINSSEMOUTRAEMPRESA", "INSSEMOUTRAEMPRESA");
  cPERCBASEINSSEMPREGADO = edit(gbINSS, "cPERCBASEINSSEMPREGADO", "PERCBASEINSSEMPREGADO");
  cPERCENTBASEINSS = edit(gbINSS, "cPERCENTBASEINSS", "PERCENTBASEINSS");
  cOCAUTONOMO = edit(gbINSS, "cOCAUTONOMO", "OCAUTONOMO");
  gn->addWidget(rotulo(gbINSS, QStringLiteral("Ocorrência autônomo:"), cOCAUTONOMO), 0, 0);
  gn->addWidget(cOCAUTONOMO, 0, 1);
  gn->addWidget(rotulo(gbINSS, QStringLiteral("Valor Pago em Outra Empresa"), cINSSEMOUTRAEMPRESA), 1, 0);
  gn->addWidget(cINSSEMOUTRAEMPRESA, 1, 1);
  gn->addWidget(rotulo(gbINSS, QStringLiteral("% Dedução Empregado"), cPERCBASEINSSEMPREGADO), 0, 2);
  gn->addWidget(cPERCBASEINSSEMPREGADO, 0, 3);
  gn->addWidget(rotulo(gbINSS, QStringLiteral("% Dedução Empregador"), cPERCENTBASEINSS), 1, 2);
  gn->addWidget(cPERCENTBASEINSS, 1, 3);
  connect(cOCAUTONOMO, &QLineEdit::editingFinished, this, Guarded([this] { OcAutonomoExit(); }));

  // shown as made with the form, then as the last adjustment left the form
  pagina::MostraFilhos(gbIRRF);
  pagina::MostraFilhos(gbINSS);
  // The form's general adjustment has to come first: AjustaCampos below starts from the enabled
  // state it leaves and narrows it.
  FForm->AjustaControlesFeitos({pnlRetencoes});
  if (FAjustada)
    AjustaCampos();
}

void TMovRetencoes::Ajusta(bool Editavel)
{
  TdmMovimento* m = dmMovimentoI;
  if (!m || !m->GetTmv())
    return;
  // The class comes from the document type named by the movement's type. A type without one gives
  // 0, which turns both groups off.
  const int classe = [m] {
    const QString tdo = RatTextoTipo("CODTDOLANDUP");
    if (tdo.isEmpty())
      return 0;
    return ExecSQLValor(QStringLiteral("SELECT EDEVOLUCAO FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                        {m->GetCodColigada(), tdo}, 0)
        .toInt();
  }();
  // Class 5 gives IRRF alone, 9 gives INSS alone and 10 gives both. IRRF also needs
  // CODFRMVALORIRLAN to be empty, so a type with that formula and class 10 shows the INSS group as
  // the usable one.
  const bool irrf = (classe == 5 || classe == 10) && RatTextoTipo("CODFRMVALORIRLAN").isEmpty();
  const bool inss = classe == 9 || classe == 10;
  // Stored before the panel is made, because CriaPainel reads these members to set up the groups
  // it has just created.
  FIrrf = irrf;
  FInss = inss;
  FAjustada = true;
  if (irrf || inss)
    CriaPainel(true);
  if (pnlRetencoes) {
    gbIRRF->setEnabled(irrf);
    gbINSS->setEnabled(inss);
    pnlRetencoes->setVisible(irrf || inss);
  }
  // Has to be set before AjustaCampos, which reads it; Cria also uses it when the fields are made
  // later.
  FEditavel = Editavel;
  AjustaCampos();
  // the tributes page also for the withholding panel
  const int aba = FForm->PageCtrl->indexOf(FForm->tsTributos->parentWidget()->parentWidget());
  // This step can turn the tab on but does not turn it off, so a tab shown for the movement's
  // taxes stays when there is no withholding.
  if (Mostrada())
    MostraAbaPagina(FForm->PageCtrl, aba, true);
  AjustaColunasTributos();
  // the item-tax summaries: the movement has item taxes, or its type uses them
  const int idMov = m->TMov()->Active() ? m->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger() : 0;
  // each read once while the form opens
  const auto doTipo = [&] {
    // Asks whether the type has at least one tax set per item. It is handed to LeituraAbertura
    // together with a key holding the type's code, so that another type does not get this one's
    // answer.
    return ExistsSQL(QStringLiteral(
                         "SELECT 1 FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND ITEMOUMOVIMENTO = 'I'"),
                     {m->GetCodColigada(), m->GetCodTmv()});
  };
  // The tests stop at the first that settles the matter: taxes already recorded for the movement,
  // then the type's USATRBIT setting, and the query on the type's taxes last.
  const bool resumo = FForm->TemTributosGravados(idMov, true) ||
                      (RatInteiroTipo("USATRBIT") != 0 &&
                       FForm->LeituraAbertura(QStringLiteral("TTRBTMVITENS;%1").arg(m->GetCodTmv()), doTipo).toBool());
  btnResumoTributosItens->setVisible(resumo);
  FForm->btnResumoTributos->setVisible(resumo);

  const bool consiste = RatInteiroTipo("CONSISTEVALORLIQUIDO") != 0;
  if (consiste)
    CriaValorInformado();
  // Until some type has checked the net value the editor does not exist; once made, it is hidden
  // and shown again as the type changes.
  if (!edValorLiquidoInformado)
    return;
  edValorLiquidoInformado->setVisible(consiste);
  FRotuloValor->setVisible(consiste);
  edValorLiquidoInformado->setEnabled(Editavel);
  if (consiste) {
    const double liquido = m->TMov()->Active() ? m->TMov()->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsFloat() : 0;
    const TCacheParItemGerais* p = ParametrosGeraisAtuais();
    // Without the general parameters two decimals are used. A net value of 1234.5 then shows as
    // "1.234,50", while zero or less leaves the box empty.
    const int decimais = p ? p->NumDecValores() : 2;
    // Setting the text fires textChanged, and the flag keeps ValorLiquidoChange from taking the
    // displayed text for something the user typed.
    FMostrandoValor = true;
    edValorLiquidoInformado->setText(
        liquido > 0 ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(liquido, 'f', decimais) : QString());
    FMostrandoValor = false;
    // The module gets the net value itself and not the text shown, so the decimals cut for display
    // do not change it.
    m->SetValorLiquidoInformado(ArredondaValorParametro(4, liquido));
  }
}

void TMovRetencoes::AjustaCampos()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m || !Criada())
    return;
  // This can switch a field off but not on: each one stays enabled just if the form's own
  // adjustment had enabled it and the movement can be changed. isEnabled is also false inside a
  // disabled group.
  for (QWidget* w : {static_cast<QWidget*>(cCODIGOIRRF), static_cast<QWidget*>(cDEDUCAOIRRF),
                     static_cast<QWidget*>(cINSSEMOUTRAEMPRESA), static_cast<QWidget*>(cPERCBASEINSSEMPREGADO),
                     static_cast<QWidget*>(cPERCENTBASEINSS), static_cast<QWidget*>(cOCAUTONOMO)})
    w->setEnabled(FEditavel && w->isEnabled());
  // the field for INSS withheld elsewhere by the occurrence kept
  const int oc = m->TMov()->Active() ? m->TMov()->FieldByName(QStringLiteral("OCAUTONOMO"))->AsString().toInt() : 0;
  // Occurrences 5 to 8 leave the field usable. A blank or non-numeric occurrence counts as 0 and
  // turns it off, as does a header that is not open.
  cINSSEMOUTRAEMPRESA->setEnabled(cINSSEMOUTRAEMPRESA->isEnabled() && oc >= 5 && oc <= 8);
}

void TMovRetencoes::AjustaColunasTributos()
{
  TdmMovimento* m = dmMovimentoI;
  TQXSDBGrid* g = FForm->grdTributos;
  if (!m || !g)
    return;
  const QVariantList chave{m->GetCodColigada(), m->GetCodTmv()};
  // The base column is wanted when at least one movement-level tax of this type names a base tax;
  // null and blank codes both count as none.
  const bool base = ExistsSQL(QStringLiteral("SELECT 1 FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND "
                                             "ITEMOUMOVIMENTO = 'M' AND CODTRBBASE IS NOT NULL AND CODTRBBASE <> ''"),
                              chave);
  // The same test for the collection type, which decides on the NOMERECOLHIMENTO column.
  const bool recolhimento =
      ExistsSQL(QStringLiteral("SELECT 1 FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND ITEMOUMOVIMENTO = "
                               "'M' AND TIPORECOLHIMENTO IS NOT NULL AND TIPORECOLHIMENTO <> ''"),
                chave);
  TDataSet* trb = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
  for (int i = 0; i < g->ColumnCount(); ++i) {
    TColumn* c = g->Columns(i);
    // With an open dataset a column needs a field of its name; with none every column passes. The
    // two special columns must then also pass their own test.
    bool visivel = !trb || !trb->Active() || trb->FindField(c->FieldName);
    if (c->FieldName == QLatin1String("CODTRBBASE"))
      visivel = visivel && base;
    else if (c->FieldName == QLatin1String("NOMERECOLHIMENTO"))
      visivel = visivel && recolhimento;
    c->SetVisible(visivel);
  }
}

void TMovRetencoes::OcAutonomoExit()
{
  TDataSet* cab = dmMovimentoI ? dmMovimentoI->TMov() : nullptr;
  if (!cab || !cab->Active())
    return;
  // Read from the control and not from the record, so the answer follows what was just typed. Text
  // that is not a number counts as 0.
  const int oc = cOCAUTONOMO->text().trimmed().toInt();
  const bool habilita = oc >= 5 && oc <= 8;
  // The field is set from the occurrence and the group alone, so unlike AjustaCampos this can
  // enable it again: going from 3 to 6 opens it, going back to 3 closes it.
  cINSSEMOUTRAEMPRESA->setEnabled(habilita && gbINSS->isEnabled());
  TField* f = cab->FieldByName(QStringLiteral("INSSEMOUTRAEMPRESA"));
  // An amount that no longer applies is removed from the record, since the user cannot reach the
  // disabled field to clear it. The null test keeps the header out of edit when there is nothing
  // to remove.
  if (!habilita && !f->IsNull()) {
    if (cab->State() != dsEdit && cab->State() != dsInsert)
      cab->Edit();
    f->Clear();
  }
}

void TMovRetencoes::ValorLiquidoChange()
{
  // A text set by Ajusta is ignored here; Ajusta passes the value to the module itself.
  if (FMostrandoValor || !dmMovimentoI)
    return;
  // a text that is not a number is 0
  QString texto = edValorLiquidoInformado->text().trimmed();
  bool ok = false;
  // The Brazilian reading comes first, so "1.234,50" is 1234.5 and "1.234" is 1234. Text it
  // rejects, such as "1234.5", is tried again with a decimal point and gives 1234.5.
  double valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto, &ok);
  if (!ok)
    valor = texto.toDouble(&ok);
  // Runs at each change of the text, so the module follows the typing step by step, and emptying
  // the box sets the typed value to 0.
  dmMovimentoI->SetValorLiquidoInformado(ArredondaValorParametro(4, ok ? valor : 0));
}
