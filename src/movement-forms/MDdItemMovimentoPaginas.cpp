// The item form's pages besides identification and lots: apportionments, taxes, history,
// tables, integrations and import.
#include "EDTVALUE.h"
#include "MDuBuscaMov.h"
#include "MDParametros.h"
#include "MDLookup.h"
#include "MDdmMedulonLk.h"
#include "PEuParam.h"
#include "PLRecordView.h"
#include "MDCacheTMV.h"
#include "MDdItemMovimento.h"
#include "MDdPaginaControles.h"
#include "MDmMovimento.h"
#include "MDuDragDropList.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopedValueRollback>
#include <QtGui/QAction>
#include <QtGui/QTextBlock>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The page is created without a parent because addTab takes it over. The object name is set first,
// so the page already has it when the tab widget receives it.
QWidget* PagItem(QTabWidget* Abas, const char* Nome, const QString& Titulo)
{
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  Abas->addTab(p, Titulo);
  return p;
}

// A box for an amount or a percentage: four decimals and no negatives. The inclusion methods can
// therefore treat 0 as nothing entered.
TeditValue* PagValor(QWidget* Pai, const char* Nome)
{
  auto* e = new TeditValue(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetValueType(vtFloat);
  e->SetDecimalPlaces(4);
  e->SetAllowNegative(false);
  e->setMaximumWidth(120);
  return e;
}

// Creates the search without binding it; the caller still has to give it a data source and a
// field. Lista is the semicolon-separated list of fields to show, with the one that leads the list
// first.
TQXSLookupSearchKey* PagBusca(QWidget* Pai, const char* Nome, const char* Tabela, const char* Chave, const char* Lista)
{
  TQXSLookupSearchKey* k = NovaBuscaMov(Pai, Nome, Tabela, Chave, Lista);
  k->AlternateDBName = DefaultDatabaseName;
  k->setMinimumWidth(120);
  return k;
}

// Columns are added in the order given, and callers rely on it when they address a column by
// index, as with the caption of Columns(1).
TQXSDBGrid* PagGrade(QWidget* Pai, const char* Nome, TDataSource* Fonte, std::initializer_list<const char*> Colunas)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->SetDataSource(Fonte);
  for (const char* c : Colunas)
    g->AddColumn(QString::fromLatin1(c));
  return g;
}

TQXSDBEdit* PagEdit(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  return e;
}

// The control is registered twice: as the buddy, for Qt's shortcut handling, and as the focus
// control, which ConfiguraOutrasPaginas uses to find the label that belongs to a field and hide or
// rename it.
TQXSLabel* PagRotulo(const QString& Texto, QWidget* Controle, QWidget* Pai)
{
  auto* l = new TQXSLabel(Pai);
  l->setText(Texto);
  l->SetFocusControl(Controle);
  l->setBuddy(Controle);
  return l;
}

// Calls back after every key or mouse release on the object it watches.
class PagFiltroSoltura : public QObject {
public:
  // The filter belongs to Pai and is destroyed with it, so the callback must not use anything that
  // dies earlier.
  PagFiltroSoltura(std::function<void()> Acao, QObject* Pai) : QObject(Pai), FAcao(std::move(Acao)) {}

protected:
  // Releases are used because a filter runs before the watched object handles the event: at the
  // press the caret would still be in its old place, while at the release it has moved. The event
  // itself is passed on unchanged.
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() == QEvent::KeyRelease || Event->type() == QEvent::MouseButtonRelease)
      FAcao();
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> FAcao;
};

// Reads a setting of the movement type as a number. No module, no type, an unknown field and a
// null all give 0, so callers see an absent setting as switched off.
int PagInteiroTipo(TdmMovimento* M, const char* Nome)
{
  TTMV* t = M ? M->GetTmv() : nullptr;
  const TTMVItem* c = t ? t->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return c && !c->Nulo() ? c->GetAsInteger() : 0;
}

// The text counterpart, trimmed; a missing or null setting gives an empty string. Blanks alone
// thus count as not filled in.
QString PagTextoTipo(TdmMovimento* M, const char* Nome)
{
  TTMV* t = M ? M->GetTmv() : nullptr;
  const TTMVItem* c = t ? t->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return c && !c->Nulo() ? c->GetAsString().trimmed() : QString();
}

// The amount of a selector: the value when shown and above zero, else the percentage.
double PagValorRateio(const TeditValue* Valor, const TeditValue* Percentual)
{
  // With the value box shown, 150 in it and 10 in the percentage, the result is 150. With that box
  // hidden, the result is 10. The caller does not learn which of the two it got.
  if (!Valor->isHidden() && Valor->Value() > 0)
    return Valor->Value();
  if (Percentual->Value() > 0)
    return Percentual->Value();
  return 0;
}

// The code chosen in a selector: the field of the selector record its search writes.
QString PagCodigo(TQXSLookupSearchKey* K)
{
  // Follows the search to its own data source and field, so one function serves both selectors.
  // Without an open dataset or a matching field the code is empty, and the inclusion methods then
  // do nothing.
  TDataSet* d = K->DataSource() ? K->DataSource()->DataSet() : nullptr;
  const TField* f = d && d->Active() ? d->FindField(K->DataField()) : nullptr;
  return f ? f->AsString().trimmed() : QString();
}

// The selector record cancelled and started again, empty.
void PagLimpa(TQXSLookupSearchKey* K)
{
  TDataSet* d = K->DataSource() ? K->DataSource()->DataSet() : nullptr;
  if (!d || !d->Active())
    return;
  // The pending record is dropped before a new one starts, so a code already used does not remain
  // as a stored row of the selector dataset. The fresh record is in insert state, ready for the
  // next choice.
  if (d->State() == dsInsert || d->State() == dsEdit)
    d->Cancel();
  d->Append();
}

// Hides a grid column whose field the dataset does not hold.
void PagColunasExistentes(TQXSDBGrid* G)
{
  TDataSet* d = G->DataSource() ? G->DataSource()->DataSet() : nullptr;
  if (!d || !d->Active())
    return;
  // Columns are only hidden here, not shown again, and a closed dataset leaves the grid as it is
  // because its fields cannot be judged yet.
  for (int i = 0; i < G->ColumnCount(); ++i) {
    TColumn* c = G->Columns(i);
    if (!d->FindField(c->FieldName))
      c->SetVisible(false);
  }
}

}  // namespace

// Builds the remaining pages once, before any item is shown. The tax grid, its page and dsChild
// must already exist. Object names matter here: ConfiguraOutrasPaginas and AjustaProcedencia find
// many of these controls by name, so renaming one breaks the lookup there.
void TfdItemMovimento::CriaPaginasItem()
{
  // "Rateios"
  tsRateios = PagItem(PageCtrl, "tsRateios", QStringLiteral("Rateios"));
  auto* vr = new QVBoxLayout(tsRateios);
  pcRateios = new QTabWidget(tsRateios);
  pcRateios->setObjectName(QStringLiteral("pcRateios"));
  vr->addWidget(pcRateios, 1);
  auto* totais = new QHBoxLayout;
  totais->addWidget(new QLabel(QStringLiteral("Total Rateado:"), tsRateios));
  lblTotalRateado = new QLabel(tsRateios);
  lblTotalRateado->setObjectName(QStringLiteral("lblTotalRateado"));
  totais->addWidget(lblTotalRateado);
  totais->addWidget(new QLabel(QStringLiteral("Diferença:"), tsRateios));
  lblDiferencaRateio = new QLabel(tsRateios);
  lblDiferencaRateio->setObjectName(QStringLiteral("lblDiferencaRateio"));
  totais->addWidget(lblDiferencaRateio);
  totais->addStretch(1);
  vr->addLayout(totais);

  dsRatCCu = new TDataSource(this);
  dsRatCCu->setObjectName(QStringLiteral("dsRatCCu"));
  tsRatCCusto = PagItem(pcRateios, "tsRatCCusto", QStringLiteral("Centro de Custo"));
  auto* gc = new QGridLayout(tsRatCCusto);
  // the selector record the two apportionment searches write
  auto* selecao = new TClientDataSet(this);
  // One in-memory record holds the chosen cost centre and the chosen department, so the searches
  // have somewhere to write without touching the apportionment rows.
  selecao->setObjectName(QStringLiteral("cdsSelRateio"));
  selecao->FieldDefs()->Add(QStringLiteral("CODCCUSTO"), ftString, 25);
  selecao->FieldDefs()->Add(QStringLiteral("CODDEPARTAMENTO"), ftString, 25);
  selecao->CreateDataSet();
  // The record stays in insert state from here on. PagCodigo reads the code straight from it,
  // without a Post.
  selecao->Append();
  auto* dsSelecao = new TDataSource(this);
  dsSelecao->setObjectName(QStringLiteral("dsSelRateio"));
  dsSelecao->SetDataSet(selecao);
  cCODCCUSTORat = PagBusca(tsRatCCusto, "cCODCCUSTORat", "GCCUSTO", "CODCCUSTO", "CODCCUSTO;NOME");
  cCODCCUSTORat->SetDataSource(dsSelecao);
  cCODCCUSTORat->SetDataField(QStringLiteral("CODCCUSTO"));
  gc->addWidget(new QLabel(QStringLiteral("Centro de Custo:"), tsRatCCusto), 0, 0);
  gc->addWidget(cCODCCUSTORat, 0, 1, 1, 3);
  edPercentualCCu = PagValor(tsRatCCusto, "edPercentualCCu");
  gc->addWidget(new QLabel(QStringLiteral("Percentual:"), tsRatCCusto), 1, 0);
  gc->addWidget(edPercentualCCu, 1, 1);
  edValorCCu = PagValor(tsRatCCusto, "edValorCCu");
  gc->addWidget(new QLabel(QStringLiteral("Valor:"), tsRatCCusto), 1, 2);
  gc->addWidget(edValorCCu, 1, 3);
  edHistoricoCCu = new QLineEdit(tsRatCCusto);
  edHistoricoCCu->setObjectName(QStringLiteral("edHistoricoCCu"));
  gc->addWidget(new QLabel(QStringLiteral("Histórico:"), tsRatCCusto), 2, 0);
  gc->addWidget(edHistoricoCCu, 2, 1, 1, 3);
  btnIncluirRatCCu = new QPushButton(QStringLiteral("Incluir"), tsRatCCusto);
  btnIncluirRatCCu->setObjectName(QStringLiteral("btnIncluirRatCCu"));
  btnExcluirRatCCu = new QPushButton(QStringLiteral("Excluir"), tsRatCCusto);
  btnExcluirRatCCu->setObjectName(QStringLiteral("btnExcluirRatCCu"));
  gc->addWidget(btnIncluirRatCCu, 0, 4);
  gc->addWidget(btnExcluirRatCCu, 1, 4);
  grdRatCCu = PagGrade(tsRatCCusto, "grdRatCCu", dsRatCCu, {"CODCCUSTO", "NOME", "PERCENTUAL", "VALOR", "HISTORICO"});
  // The index refers to NOME in the column list just above; changing the order of that list means
  // changing this index as well.
  grdRatCCu->Columns(1)->Title.Caption = QStringLiteral("Nome");
  gc->addWidget(grdRatCCu, 3, 0, 1, 5);
  gc->setRowStretch(3, 1);

  dsRatDep = new TDataSource(this);
  dsRatDep->setObjectName(QStringLiteral("dsRatDep"));
  tsRatDepto = PagItem(pcRateios, "tsRatDepto", QStringLiteral("Departamento"));
  auto* gd = new QGridLayout(tsRatDepto);
  cCODDEPARTAMENTORat =
      PagBusca(tsRatDepto, "cCODDEPARTAMENTORat", "GDEPTO", "CODDEPARTAMENTO", "CODDEPARTAMENTO;NOME");
  cCODDEPARTAMENTORat->SetDataSource(dsSelecao);
  cCODDEPARTAMENTORat->SetDataField(QStringLiteral("CODDEPARTAMENTO"));
  gd->addWidget(new QLabel(QStringLiteral("Departamento:"), tsRatDepto), 0, 0);
  gd->addWidget(cCODDEPARTAMENTORat, 0, 1, 1, 3);
  edValorDep = PagValor(tsRatDepto, "edValorDep");
  gd->addWidget(new QLabel(QStringLiteral("Valor:"), tsRatDepto), 1, 0);
  gd->addWidget(edValorDep, 1, 1);
  edPercentualDep = PagValor(tsRatDepto, "edPercentualDep");
  gd->addWidget(new QLabel(QStringLiteral("Percentual:"), tsRatDepto), 1, 2);
  gd->addWidget(edPercentualDep, 1, 3);
  btnIncluirRatDep = new QPushButton(QStringLiteral("Incluir"), tsRatDepto);
  btnIncluirRatDep->setObjectName(QStringLiteral("btnIncluirRatDep"));
  btnExcluirRatDep = new QPushButton(QStringLiteral("Excluir"), tsRatDepto);
  btnExcluirRatDep->setObjectName(QStringLiteral("btnExcluirRatDep"));
  gd->addWidget(btnIncluirRatDep, 0, 4);
  gd->addWidget(btnExcluirRatDep, 1, 4);
  grdRatDep = PagGrade(tsRatDepto, "grdRatDep", dsRatDep, {"CODDEPARTAMENTO", "NOME", "VALOR", "PERCENTUAL"});
  grdRatDep->Columns(1)->Title.Caption = QStringLiteral("Nome");
  gd->addWidget(grdRatDep, 2, 0, 1, 5);
  gd->setRowStretch(2, 1);

  // The page's handlers are wrapped by Guarded because what they call may raise, and an exception
  // must not escape from a Qt slot.
  connect(btnIncluirRatCCu, &QPushButton::clicked, this, Guarded([this] { btnIncluirRatCCuClick(); }));
  connect(btnIncluirRatDep, &QPushButton::clicked, this, Guarded([this] { btnIncluirRatDepClick(); }));
  // Deletes the current row of the given source. An absent, closed or empty dataset is skipped, so
  // clicking with nothing listed does nothing.
  const auto exclui = [](TDataSource* Fonte) {
    TDataSet* d = Fonte->DataSet();
    if (d && d->Active() && !d->IsEmpty())
      d->Delete();
  };
  connect(btnExcluirRatCCu, &QPushButton::clicked, this, Guarded([this, exclui] { exclui(dsRatCCu); }));
  connect(btnExcluirRatDep, &QPushButton::clicked, this, Guarded([this, exclui] { exclui(dsRatDep); }));
  // Leaving the percentage turns it into an amount in the value box, which is then what the
  // include button uses.
  connect(edPercentualCCu, &QLineEdit::editingFinished, this, Guarded([this] { edPercentualCCuExit(); }));
  // The totals are recalculated on record moves and field changes alike. AtualizaTotaisRateio
  // itself leaves early during typing and during its own walk, which keeps this handler from
  // looping.
  for (TDataSource* f : {dsRatCCu, dsRatDep})
    f->OnDataChange = [this](TDataSource*, TField*) { AtualizaTotaisRateio(); };
  // leaving the sub-pages posts the pending row of the one shown
  connect(pcRateios, &QTabWidget::currentChanged, this, Guarded([this] {
            // Both datasets are checked, not just the one behind the page being left. The totals
            // come after the posts, because a row still in edit would make the calculation leave
            // early.
            for (TDataSource* f : {dsRatCCu, dsRatDep})
              if (TDataSet* d = f->DataSet(); d && (d->State() == dsEdit || d->State() == dsInsert))
                d->Post();
            AtualizaTotaisRateio();
          }));

  // the tax grid's columns and the movement's tax summary
  for (const char* c :
       {"LOOKUPCODTRB", "BASEDECALCULO", "ALIQUOTA", "VALOR", "LOOKEDITADO", "CODTRBBASE", "NOMERECOLHIMENTO",
        "CODRETENCAO", "PERCDIFERIMENTOPARCIALICMS", "SITTRIBUTARIA", "MODALIDADEBC", "CODENQIPI"})
    grdTributos->AddColumn(QString::fromLatin1(c));
  btnResumoTributos = new QPushButton(QStringLiteral("Resumo dos Tributos dos Itens"), tsTributos);
  btnResumoTributos->setObjectName(QStringLiteral("btnResumoTributos"));
  tsTributos->layout()->addWidget(btnResumoTributos);
  connect(btnResumoTributos, &QPushButton::clicked, this, Guarded([this] {
            QString texto;
            // The module fills the text through the reference argument, so it has to be complete
            // before the message is shown.
            Modulo()->ResumoTributosItens(texto);
            MessageDlg(texto, mtInformation, mbOK);
          }));

  // "Histórico"
  tsHistorico = PagItem(PageCtrl, "tsHistorico", QStringLiteral("Histórico"));
  auto* vh = new QVBoxLayout(tsHistorico);
  auto* fh = new QGridLayout;
  cCODMEN = PagBusca(tsHistorico, "cCODMEN", "TMEN", "CODMEN", "CODMEN;DESCRICAO");
  cCODMEN->SetDataSource(dsChild);
  cCODMEN->SetDataField(QStringLiteral("CODMEN"));
  cCODCPG = PagBusca(tsHistorico, "cCODCPG", "TCPG", "CODCPG", "CODCPG;NOME");
  cCODCPG->SetDataSource(dsChild);
  cCODCPG->SetDataField(QStringLiteral("CODCPG"));
  fh->addWidget(PagRotulo(QStringLiteral("Mensagem:"), cCODMEN, tsHistorico), 0, 0);
  fh->addWidget(cCODMEN, 0, 1);
  fh->addWidget(PagRotulo(QStringLiteral("Cond. Pagtº:"), cCODCPG, tsHistorico), 1, 0);
  fh->addWidget(cCODCPG, 1, 1);
  btnMensagens = new QPushButton(QStringLiteral("Mensagens"), tsHistorico);
  btnMensagens->setObjectName(QStringLiteral("btnMensagens"));
  fh->addWidget(btnMensagens, 0, 2);
  connect(btnMensagens, &QPushButton::clicked, this, Guarded([this] { MostraMensagens(); }));
  fh->setColumnStretch(1, 1);
  vh->addLayout(fh);
  cHISTORICOItem = new TQXSDBMemo(tsHistorico);
  cHISTORICOItem->setObjectName(QStringLiteral("cHISTORICOItem"));
  // Only the field is set at this point. The memo's data source is created in
  // ConfiguraPaginasItem, which takes the missing source as the sign that this is the first pass.
  cHISTORICOItem->SetDataField(QStringLiteral("HISTORICO"));
  vh->addWidget(cHISTORICOItem, 1);
  cHISTORICOItem->setProperty("qxHistoricoItem", true);
  // the caret's line and column, shown from the memo's popup menu
  pnlPosicaoCursor = pagina::PosicaoCursor(tsHistorico, lblLinhaCursor, lblColunaCursor);
  vh->addWidget(pnlPosicaoCursor);
  actPosicaoCursor = new QAction(QStringLiteral("Visualizar Posição do Cursor"), cHISTORICOItem);
  actPosicaoCursor->setObjectName(QStringLiteral("actPosicaoCursor"));
  // With this policy the memo's popup menu consists of its actions, so the action added below
  // appears there in place of the standard edit menu.
  cHISTORICOItem->setContextMenuPolicy(Qt::ActionsContextMenu);
  cHISTORICOItem->addAction(actPosicaoCursor);
  // Showing the panel also switches the memo to a fixed-pitch font, in which a column number
  // matches the same horizontal position on each line. The position is filled in at once, without
  // waiting for a key.
  connect(actPosicaoCursor, &QAction::triggered, this, Guarded([this] {
            pnlPosicaoCursor->show();
            cHISTORICOItem->setFont(QFont(QStringLiteral("Courier New")));
            AtualizaPosicaoCursor();
          }));
  // One filter watches two objects because a scrolling text widget gets its keys itself while
  // mouse events go to its viewport. Watching just one would miss either clicks or keys. The memo
  // owns the filter.
  auto* filtro = new PagFiltroSoltura([this] { AtualizaPosicaoCursor(); }, cHISTORICOItem);
  cHISTORICOItem->installEventFilter(filtro);
  cHISTORICOItem->viewport()->installEventFilter(filtro);

  // "Tabelas": classification and financial tables, department, representatives and the
  // budget nature, each a code lookup beside its description lookup
  tsTabelas = PagItem(PageCtrl, "tsTabelas", QStringLiteral("Tabelas"));
  auto* gt = new QGridLayout(tsTabelas);
  // Places a label and two searches bound to the same field: one lists the code first, the other
  // the description first, so the user can look up either way. For CODTB1FAT the names are
  // cCODTB1FAT, cDESCCODTB1FAT and lblCODTB1FAT, which ConfiguraOutrasPaginas rebuilds to set
  // filters and captions.
  const auto par = [this](QGridLayout* G, int Linha, int Coluna, const QString& Campo, const QString& Tabela,
                          const QString& Chave, const QString& Descricao, const QString& Rotulo) {
    const QByteArray codigo = (QStringLiteral("c") + Campo).toLatin1();
    const QByteArray nome = (QStringLiteral("cDESC") + Campo).toLatin1();
    TQXSLookupSearchKey* k = PagBusca(tsTabelas, codigo.constData(), Tabela.toLatin1().constData(),
                                      Chave.toLatin1().constData(), (Chave + u';' + Descricao).toLatin1().constData());
    TQXSLookupSearchKey* d = PagBusca(tsTabelas, nome.constData(), Tabela.toLatin1().constData(),
                                      Chave.toLatin1().constData(), (Descricao + u';' + Chave).toLatin1().constData());
    for (TQXSLookupSearchKey* l : {k, d}) {
      l->SetDataSource(dsChild);
      l->SetDataField(Campo);
    }
    k->setMaximumWidth(140);
    auto* r = PagRotulo(Rotulo, k, tsTabelas);
    r->setObjectName(QStringLiteral("lbl") + Campo);
    G->addWidget(r, Linha, Coluna);
    G->addWidget(k, Linha, Coluna + 1);
    G->addWidget(d, Linha, Coluna + 2);
  };
  // Each number gives one row with two tables side by side. For 2, row 1 holds CODTB2FAT from TTB2
  // on the left and CODTB2PCN from FTB2 on the right. The captions are defaults that the
  // parameters may replace.
  for (int i = 1; i <= 5; ++i) {
    const QString fat = QStringLiteral("CODTB%1FAT").arg(i);
    const QString pcn = QStringLiteral("CODTB%1PCN").arg(i);
    par(gt, i - 1, 0, fat, QStringLiteral("TTB%1").arg(i), fat, QStringLiteral("DESCRICAO"),
        QStringLiteral("Tabela %1:").arg(i));
    par(gt, i - 1, 3, pcn, QStringLiteral("FTB%1").arg(i), pcn, QStringLiteral("DESCRICAO"),
        QStringLiteral("Tabela Financeira %1:").arg(i));
  }
  par(gt, 5, 0, QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("GDEPTO"), QStringLiteral("CODDEPARTAMENTO"),
      QStringLiteral("NOME"), QStringLiteral("Departamento:"));
  // the budget nature: its table is not kept here, so its code is typed
  TQXSDBEdit* orcamento = PagEdit(tsTabelas, "cCODTBORCAMENTO", dsChild, "CODTBORCAMENTO");
  orcamento->setMaximumWidth(140);
  gt->addWidget(PagRotulo(QStringLiteral("Natureza Orçamentária Financeira:"), orcamento, tsTabelas), 5, 3);
  gt->addWidget(orcamento, 5, 4);
  // Both groups search the same table by CODRPR, but they write to different item fields, CODRPR
  // for the first and CODRPR2 for the second.
  for (int n = 1; n <= 2; ++n) {
    auto* g = new QGroupBox(QStringLiteral("Representante %1").arg(n), tsTabelas);
    g->setObjectName(QStringLiteral("gbRepresentante%1").arg(n));
    auto* gg = new QGridLayout(g);
    const QString campo = n == 1 ? QStringLiteral("CODRPR") : QStringLiteral("CODRPR2");
    // The searches are created on tsTabelas, but adding them to the group's grid makes the group
    // their parent. The visibility test on the group later depends on finding them as its
    // children.
    par(gg, 0, 0, campo, QStringLiteral("TRPR"), QStringLiteral("CODRPR"), QStringLiteral("NOMEFANTASIA"),
        QStringLiteral("Representante:"));
    const char* comissao = n == 1 ? "COMISSAOREPRES" : "COMISSAOREPRES2";
    TQXSDBEdit* c =
        PagEdit(g, (QStringLiteral("c") + QLatin1String(comissao)).toLatin1().constData(), dsChild, comissao);
    c->setMaximumWidth(100);
    gg->addWidget(PagRotulo(QStringLiteral("Comissão:"), c, g), 1, 0);
    gg->addWidget(c, 1, 1);
    gt->addWidget(g, 6, n == 1 ? 0 : 3, 1, 3);
  }
  gt->setColumnStretch(2, 1);
  gt->setColumnStretch(5, 1);
  gt->setRowStretch(7, 1);

  // "Integrações" with "Fiscal"
  tsIntegracoes = PagItem(PageCtrl, "tsIntegracoes", QStringLiteral("Integrações"));
  auto* vi = new QVBoxLayout(tsIntegracoes);
  pcIntegracoes = new QTabWidget(tsIntegracoes);
  pcIntegracoes->setObjectName(QStringLiteral("pcIntegracoes"));
  vi->addWidget(pcIntegracoes);
  tsFiscal = PagItem(pcIntegracoes, "tsFiscal", QStringLiteral("Fiscal"));
  auto* ff = new QFormLayout(tsFiscal);
  TQXSDBEdit* cst = PagEdit(tsFiscal, "cCST", dsChild, "CST");
  // The tax situation is displayed only; the user changes its origin through the radio buttons,
  // which go through the module.
  cst->SetReadOnly(true);
  ff->addRow(QStringLiteral("Situação Tributária:"), cst);
  rgProcedencia = new QGroupBox(QStringLiteral("Procedência da Mercadoria"), tsFiscal);
  rgProcedencia->setObjectName(QStringLiteral("rgProcedencia"));
  auto* vp = new QVBoxLayout(rgProcedencia);
  auto* grupo = new QButtonGroup(rgProcedencia);
  grupo->setObjectName(QStringLiteral("grpProcedencia"));
  // The button's position doubles as its id: 0, 1 and 2 are also the first characters of CST that
  // AjustaProcedencia looks for and the index given to DefineSituacaoTributaria. Reordering the
  // texts would change what is stored.
  int i = 0;
  for (const char* t :
       {"Nacional", "Estrangeira adquirida via importação direta", "Estrangeira adquirida mercado interno"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), rgProcedencia);
    r->setObjectName(QStringLiteral("rbProcedencia%1").arg(i));
    grupo->addButton(r, i++);
    vp->addWidget(r);
  }
  ff->addRow(rgProcedencia);
  // No member keeps this source. ConfiguraPaginasItem finds it again by the object name to attach
  // the fiscal dataset.
  auto* dsFiscal = new TDataSource(this);
  dsFiscal->setObjectName(QStringLiteral("dsItmMovFiscal"));
  // a fiscal field typed changes the item, whose save stores the record
  dsFiscal->OnStateChange = [this](TDataSource* S) {
    if (TDataSet* d = S->DataSet(); d && Modulo() && (d->State() == dsEdit || d->State() == dsInsert))
      Modulo()->MarcaItemAlterado();
  };
  TQXSDBEdit* servico = PagEdit(tsFiscal, "cVALSERVICONFE", dsChild, "VALSERVICONFE");
  servico->SetReadOnly(true);
  ff->addRow(PagRotulo(QStringLiteral("Valor do Serviço (NF-e)"), servico, tsFiscal), servico);
  cIDCLASSIFENERGIACOMUNIC = PagEdit(tsFiscal, "cIDCLASSIFENERGIACOMUNIC", dsChild, "IDCLASSIFENERGIACOMUNIC");
  lblClassifEnergia = PagRotulo(QStringLiteral("Classificação Item de Energia:"), cIDCLASSIFENERGIACOMUNIC, tsFiscal);
  ff->addRow(lblClassifEnergia, cIDCLASSIFENERGIACOMUNIC);
  // The third element says where a field lives: in the item itself or in its separate fiscal
  // record.
  const std::tuple<const char*, const char*, TDataSource*> fiscais[] = {
      {"TRIBUTACAOECF", "Tributação ECF :", dsChild},
      {"VALORESCRITURACAO", "Rateio de Escrituração de Redução Z:", dsChild},
      {"INFADICIONAISNFE", "Inf. Adicionais NF-e", dsFiscal},
      {"NATREC", "Natureza da Receita:", dsFiscal},
      {"TIPOCREDITO", "Tipo do Crédito", dsFiscal},
      {"NATBCCRED", "Base de Crédito:", dsFiscal},
      {"INDNATFRETE", "Natureza do Frete:", dsFiscal}};
  for (const auto& [campo, rotulo, fonte] : fiscais) {
    // The prefix tells the two records apart: TRIBUTACAOECF of the item becomes cTRIBUTACAOECF,
    // and NATREC of the fiscal record becomes cFiscalNATREC.
    const QString nome =
        (fonte == dsChild ? QStringLiteral("c") : QStringLiteral("cFiscal")) + QString::fromLatin1(campo);
    TQXSDBEdit* e = PagEdit(tsFiscal, nome.toLatin1().constData(), fonte, campo);
    ff->addRow(PagRotulo(QString::fromUtf8(rotulo), e, tsFiscal), e);
  }
  // idClicked answers to the user's click and not to setChecked, so when AjustaProcedencia marks a
  // button to reflect the item, nothing is written back.
  connect(grupo, &QButtonGroup::idClicked, this,
          [this](int Id) { RunGuarded([this, Id] { rgProcedenciaClick(Id); }); });

  // "Outros Valores"
  tsOutrosValores = PagItem(PageCtrl, "tsOutrosValores", QStringLiteral("Outros Valores"));
  auto* vo = new QGridLayout(tsOutrosValores);
  // The form layout is installed on the group right away, because the row helper below casts the
  // group's layout to that type without testing it.
  const auto caixa = [this](const char* Nome, const QString& Titulo) {
    auto* g = new QGroupBox(Titulo, tsOutrosValores);
    g->setObjectName(QString::fromLatin1(Nome));
    new QFormLayout(g);
    return g;
  };
  // Adds a labelled field of the item to a group and returns the editor, so the caller can adjust
  // it further.
  const auto linha = [this](QGroupBox* G, const char* Campo, const QString& Rotulo, bool SoLeitura) {
    TQXSDBEdit* e =
        PagEdit(G, (QStringLiteral("c") + QString::fromLatin1(Campo)).toLatin1().constData(), dsChild, Campo);
    e->SetReadOnly(SoLeitura);
    static_cast<QFormLayout*>(G->layout())->addRow(PagRotulo(Rotulo, e, G), e);
    return e;
  };
  gbOrcamento = caixa("gbOrcamento", QStringLiteral("Orçamento"));
  // The same field already has an editor called cCODTBORCAMENTO on the tables page. The different
  // name keeps the two apart when controls are looked up by name.
  linha(gbOrcamento, "CODTBORCAMENTO", QStringLiteral("Natureza Orçamentária:"), false)
      ->setObjectName(QStringLiteral("cCODTBORCAMENTOOrc"));
  linha(gbOrcamento, "DATAORCAMENTO", QStringLiteral("Data Orçamento:"), true);
  linha(gbOrcamento, "VALORUNTORCAMENTO", QStringLiteral("Valor Unitário Orçamento:"), true);
  gbRateioValores = caixa("gbRateioValores", QStringLiteral(" Rateio de Valores Financeiros do Movimento "));
  const std::pair<const char*, const char*> rateados[] = {{"RATEIOFRETE", "Frete:"},
                                                          {"RATEIOSEGURO", "Seguro:"},
                                                          {"RATEIODESC", "Desconto:"},
                                                          {"RATEIODESP", "Despesa:"},
                                                          {"RATEIOEXTRA1", "Extra 1:"},
                                                          {"RATEIOEXTRA2", "Extra 2:"},
                                                          {"RATEIOFRETECTRC", "Frete CTRC:"},
                                                          {"RATEIODEDMAT", "Dedução Material:"},
                                                          {"RATEIODEDSUB", "Dedução Subempreitada:"},
                                                          {"RATEIODEDOUT", "Outras Deduções:"}};
  // These amounts are shown read-only. ConfiguraOutrasPaginas later hides the rows whose
  // apportionment setting does not call for them, finding each editor by the name built here.
  for (const auto& [campo, rotulo] : rateados)
    linha(gbRateioValores, campo, QString::fromUtf8(rotulo), true);
  gbOutrosValoresItem = caixa("gbOutrosValoresItem", QStringLiteral(" Outros Valores do Item "));
  linha(gbOutrosValoresItem, "VALOROPFRM1", QStringLiteral("Valor Opcional 1:"), true);
  linha(gbOutrosValoresItem, "VALOROPFRM2", QStringLiteral("Valor Opcional 2:"), true);
  linha(gbOutrosValoresItem, "VALORFRETECTRC", QStringLiteral("Valor Frete CTRC:"), true);
  gbComissao = caixa("gbComissao", QStringLiteral("Comissão do Funcionário"));
  auto* vendedor = PagBusca(gbComissao, "cCODVEN1", "TVEN", "CODVEN", "CODVEN;NOME");
  vendedor->SetDataSource(dsChild);
  vendedor->SetDataField(QStringLiteral("CODVEN1"));
  static_cast<QFormLayout*>(gbComissao->layout())
      ->addRow(PagRotulo(QStringLiteral("Vendedor:"), vendedor, gbComissao), vendedor);
  linha(gbComissao, "PERCENTCOMISSAO", QStringLiteral("Percentual Comissão:"), false);
  vo->addWidget(gbOrcamento, 0, 0);
  vo->addWidget(gbRateioValores, 0, 1, 3, 1);
  vo->addWidget(gbOutrosValoresItem, 1, 0);
  vo->addWidget(gbComissao, 2, 0);
  vo->setRowStretch(3, 1);

  // "Anexos": the item's attachments
  tsAnexos = PagItem(PageCtrl, "tsAnexos", QStringLiteral("Anexos"));
  auto* va = new QVBoxLayout(tsAnexos);
  dsItmAnexo = new TDataSource(this);
  dsItmAnexo->setObjectName(QStringLiteral("dsItmAnexo"));
  grdAnexos = new TQXSDBGrid(tsAnexos);
  grdAnexos->setObjectName(QStringLiteral("grdAnexos"));
  grdAnexos->SetDataSource(dsItmAnexo);
  grdAnexos->AddColumn(QStringLiteral("ID"));
  grdAnexos->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data/Hora"));
  grdAnexos->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
  grdAnexos->AddColumn(QStringLiteral("DESCRICAO"));
  // Attachments cannot be edited in the cells; the grid is for consulting them, and entering the
  // page reloads it.
  grdAnexos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  va->addWidget(grdAnexos);

  // "Campos Complementares", after "Lote"
  tsCamposCompl = new QWidget;
  tsCamposCompl->setObjectName(QStringLiteral("tsCamposCompl"));
  // Inserted instead of appended, so the tab sits right after the lot page. If that page has not
  // been built, it goes to position 1.
  PageCtrl->insertTab(tsLote ? PageCtrl->indexOf(tsLote) + 1 : 1, tsCamposCompl,
                      QStringLiteral("Campos Complementares"));
  auto* vc = new QVBoxLayout(tsCamposCompl);
  dsItmMovCompl = new TDataSource(this);
  dsItmMovCompl->setObjectName(QStringLiteral("dsItmMovCompl"));
  CampoComplView = new TPLCampoComplView(tsCamposCompl);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = QStringLiteral("TITMMOVCOMPL");
  vc->addWidget(CampoComplView);

  // "Importação": the import data of the fiscal record
  tsImportacao = PagItem(PageCtrl, "tsImportacao", QStringLiteral("Importação"));
  auto* fi = new QFormLayout(tsImportacao);
  fi->setObjectName(QStringLiteral("flImportacao"));
  const std::pair<const char*, const char*> importacao[] = {{"NROADICAO", "Número da Adição:"},
                                                            {"NROITEM", "Número do Item na Adição:"},
                                                            {"VALORDESC", "Valor do desconto da DI:"},
                                                            {"VALORDESPADU", "Despesas Aduaneiras:"}};
  // The import fields live in the same fiscal record as part of the fiscal page and share its
  // source, so typing here also marks the item as changed.
  for (const auto& [campo, rotulo] : importacao) {
    TQXSDBEdit* e =
        PagEdit(tsImportacao, (QStringLiteral("cFiscal") + QString::fromLatin1(campo)).toLatin1().constData(), dsFiscal,
                campo);
    fi->addRow(PagRotulo(QString::fromUtf8(rotulo), e, tsImportacao), e);
  }

  // Connected at the end so that adding the tabs above does not trigger the handler on half-built
  // pages. Both tab widgets pass the page itself instead of its index, which lets one method serve
  // the two.
  connect(PageCtrl, &QTabWidget::currentChanged, this,
          [this](int Indice) { RunGuarded([this, Indice] { PaginaItemAlterada(PageCtrl->widget(Indice)); }); });
  connect(pcIntegracoes, &QTabWidget::currentChanged, this,
          [this](int Indice) { RunGuarded([this, Indice] { PaginaItemAlterada(pcIntegracoes->widget(Indice)); }); });
}

// Connects the pages to the module's datasets and then decides what is visible. The datasets come
// first because the column checks at the end look at their fields. Without a module, or before the
// pages are built, it does nothing.
void TfdItemMovimento::ConfiguraPaginasItem()
{
  TdmMovimento* m = Modulo();
  if (!m || !tsRateios)
    return;
  dsRatCCu->SetDataSet(m->DataSet(mcTItmMovRatCCu));
  dsRatDep->SetDataSet(m->DataSet(mcTItmMovRatDep));
  // The history source is created on the first pass only. Later calls find it in place, so no
  // further sources pile up on the form.
  if (!cHISTORICOItem->DataSource()) {
    auto* fonte = new TDataSource(this);
    fonte->setObjectName(QStringLiteral("dsHstItem"));
    fonte->SetDataSet(m->cdsHSTITEM());
    cHISTORICOItem->SetDataSource(fonte);
  }
  if (auto* fiscal = findChild<TDataSource*>(QStringLiteral("dsItmMovFiscal")))
    fiscal->SetDataSet(m->TitmmovFiscal());
  dsItmAnexo->SetDataSet(m->DataSetPorNome(QStringLiteral("qItmAnexo")));
  dsItmMovCompl->SetDataSet(m->DataSet(mcTItmMovCompl));
  ConfiguraOutrasPaginas();
  // The tab appears when the type uses at least one kind of apportionment, and inside it each
  // sub-page follows its own setting.
  const bool ccu = PagInteiroTipo(m, "USARRATCCUIT") != 0;
  const bool dep = PagInteiroTipo(m, "USARRATDEPIT") != 0;
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsRateios), ccu || dep);
  pcRateios->setTabVisible(pcRateios->indexOf(tsRatCCusto), ccu);
  pcRateios->setTabVisible(pcRateios->indexOf(tsRatDepto), dep);
  for (QWidget* w : {static_cast<QWidget*>(btnIncluirRatCCu), static_cast<QWidget*>(btnExcluirRatCCu),
                     static_cast<QWidget*>(btnIncluirRatDep), static_cast<QWidget*>(btnExcluirRatDep)})
    w->setEnabled(PodeEditar());
  PagColunasExistentes(grdRatCCu);
  PagColunasExistentes(grdRatDep);
  AjustaColunasTributos();
}

// Acts on the page just entered: taxes adjust their columns, attachments are read again and the
// fiscal page marks the origin. The remaining pages, apart from the apportionments, post a pending
// apportionment row, so that it is not left half-typed behind them.
void TfdItemMovimento::PaginaItemAlterada(QWidget* Pagina)
{
  if (!Modulo())
    return;
  if (Pagina == tsTributos)
    AjustaColunasTributos();
  else if (Pagina == tsAnexos) {
    if (TDataSet* d = dsItmAnexo->DataSet()) {
      // Closing and reopening runs the query again, so the list shows the attachments as they are
      // now.
      d->Close();
      d->Open();
    }
  } else if (Pagina == tsFiscal || (Pagina == tsIntegracoes && pcIntegracoes->currentWidget() == tsFiscal))
    AjustaProcedencia();
  else if (Pagina != tsRateios)
    for (TDataSource* f : {dsRatCCu, dsRatDep})
      if (TDataSet* d = f->DataSet(); d && (d->State() == dsEdit || d->State() == dsInsert))
        d->Post();
}

// Adds a cost centre share from the selector. A missing code or an amount that is not above zero
// ends it without a message and leaves the boxes as they were.
void TfdItemMovimento::btnIncluirRatCCuClick()
{
  const double valor = PagValorRateio(edValorCCu, edPercentualCCu);
  const QString codigo = PagCodigo(cCODCCUSTORat);
  if (valor <= 0 || codigo.isEmpty())
    return;
  // The row is added before the boxes are cleared. If the module raises, the clearing is skipped
  // and the user's input is still there to be corrected.
  Modulo()->AdicionaRateioCCustoItem(codigo, edHistoricoCCu->text(), ArredondaValorParametro(4, valor));
  edValorCCu->clear();
  edPercentualCCu->clear();
  // Starts the selector record afresh. That record is shared, so the code chosen on the department
  // page is emptied along with this one.
  PagLimpa(cCODCCUSTORat);
  // Focus moves only if the search is on screen, so the method does not pull the focus to a
  // control that the user cannot see.
  if (cCODCCUSTORat->isVisible())
    cCODCCUSTORat->setFocus();
}

// The department version of the same steps; it takes no history text. Here too the module call
// comes before the clearing, so a failure keeps the input.
void TfdItemMovimento::btnIncluirRatDepClick()
{
  const double valor = PagValorRateio(edValorDep, edPercentualDep);
  const QString codigo = PagCodigo(cCODDEPARTAMENTORat);
  if (valor <= 0 || codigo.isEmpty())
    return;
  Modulo()->AdicionaRateioDeptoItem(codigo, ArredondaValorParametro(4, valor));
  edValorDep->clear();
  edPercentualDep->clear();
  PagLimpa(cCODDEPARTAMENTORat);
  if (cCODDEPARTAMENTORat->isVisible())
    cCODDEPARTAMENTORat->setFocus();
}

// Converts the percentage into an amount of the item's gross value: 12.5 on 2000 puts 250 in the
// value box. With that box hidden nothing is calculated, and the percentage itself is what
// PagValorRateio returns.
void TfdItemMovimento::edPercentualCCuExit()
{
  if (edValorCCu->isHidden())
    return;
  const TField* bruto = GetDataSet()->FindField(QStringLiteral("VALORBRUTOITEM"));
  // A missing or null gross value counts as 0, and the resulting zero amount makes PagValorRateio
  // fall back to the percentage.
  const double total = bruto && !bruto->IsNull() ? bruto->AsFloat() : 0;
  edValorCCu->SetValue(ArredondaValorParametro(4, total * edPercentualCCu->Value() / 100).ToDouble());
}

// Shows the tax columns that make sense for the type: the field must exist in the open dataset,
// and two of the columns also need some item tax of the type to use them.
void TfdItemMovimento::AjustaColunasTributos()
{
  TdmMovimento* m = Modulo();
  // The order follows the parameters of both queries: company first, then movement type.
  const QVariantList chave{m->GetCodColigada(), m->GetCodTmv()};
  const bool base = ExistsSQL(QStringLiteral("SELECT 1 FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND "
                                             "ITEMOUMOVIMENTO = 'I' AND CODTRBBASE IS NOT NULL AND CODTRBBASE <> ''"),
                              chave);
  const bool recolhimento =
      ExistsSQL(QStringLiteral("SELECT 1 FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND ITEMOUMOVIMENTO = "
                               "'I' AND TIPORECOLHIMENTO IS NOT NULL AND TIPORECOLHIMENTO <> ''"),
                chave);
  TDataSet* trb = dsTrbItem->DataSet();
  for (int i = 0; i < grdTributos->ColumnCount(); ++i) {
    TColumn* c = grdTributos->Columns(i);
    // While the dataset is absent or closed its fields are unknown, so the column is not hidden on
    // that account.
    bool visivel = !trb || !trb->Active() || trb->FindField(c->FieldName);
    if (c->FieldName == QLatin1String("CODTRBBASE"))
      visivel = visivel && base;
    else if (c->FieldName == QLatin1String("NOMERECOLHIMENTO"))
      visivel = visivel && recolhimento;
    c->SetVisible(visivel);
  }
}

// Marks the radio button that matches the first character of CST: 040 selects the first option and
// 160 the second. Any other first character leaves the buttons as they are.
void TfdItemMovimento::AjustaProcedencia()
{
  const QString cst = Texto(QStringLiteral("CST"));
  // Without a tax situation there is no origin to change, so the group is disabled and its marks
  // stay untouched.
  rgProcedencia->setEnabled(!cst.isEmpty());
  if (cst.isEmpty())
    return;
  const QChar d = cst.at(0);
  if (d == u'0' || d == u'1' || d == u'2')
    if (auto* grupo = rgProcedencia->findChild<QButtonGroup*>(QStringLiteral("grpProcedencia")))
      if (QAbstractButton* b = grupo->button(d.digitValue()))
        b->setChecked(true);
  if (rgProcedencia->isVisible())
    rgProcedencia->setFocus();
}

void TfdItemMovimento::rgProcedenciaClick(int Indice) { Modulo()->DefineSituacaoTributaria(Indice); }

// Applies the type's settings and the general parameters to captions, filters and visibility. The
// order inside is fixed: fields first, then their groups, then the tabs, because each level is
// shown according to what is left visible in the one below.
void TfdItemMovimento::ConfiguraOutrasPaginas()
{
  TdmMovimento* m = Modulo();
  // The parameters may be missing, so each use below tests the pointer; features that depend on
  // them are then off and captions keep their defaults.
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const auto mostraAba = [](QTabWidget* Abas, QWidget* Pagina, bool Visivel) {
    Abas->setTabVisible(Abas->indexOf(Pagina), Visivel);
  };
  // isHidden is asked instead of isVisible because a control on a page that is not in front
  // reports itself as not visible. isHidden reflects the control's own state and so works for
  // pages in the background.
  const auto algumVisivel = [](QWidget* Grupo) {
    for (auto* e : Grupo->findChildren<QWidget*>())
      if ((qobject_cast<TQXSDBEdit*>(e) || qobject_cast<TQXSLookupSearchKey*>(e)) && !e->isHidden())
        return true;
    return false;
  };
  // Hides or shows a field together with its label. The label is found among the children of the
  // same parent by its focus control, so it must have been made with PagRotulo on that parent.
  const auto mostraCampo = [](QWidget* Controle, bool Visivel) {
    Controle->setVisible(Visivel);
    for (auto* r : Controle->parentWidget()->findChildren<TQXSLabel*>())
      if (r->FocusControl() == Controle)
        r->setVisible(Visivel);
  };

  // "Histórico"
  btnMensagens->setVisible(PagInteiroTipo(m, "EDITAHISTORIT") != 0);
  // The length limit of 255 applies when the type's history setting is 0, which includes the case
  // of the setting being absent.
  cHISTORICOItem->MaxLength = PagInteiroTipo(m, "TIPOHISTORICO") == 0 ? 255 : 0;
  mostraAba(PageCtrl, tsHistorico, !cCODMEN->isHidden() || !cCODCPG->isHidden() || !cHISTORICOItem->isHidden());

  // "Tabelas": names and filters of the tables, the representatives' lists
  const int coligada = m->GetCodColigada();
  const TPECXParametros* fin = ParametrosPecuno();
  // The names are held in table order, so index i - 1 belongs to table i in the loop below.
  // Without the financial parameters all five are empty and the default captions stay.
  const QString nomesFin[] = {fin ? fin->NomeTabOp1 : QString(), fin ? fin->NomeTabOp2 : QString(),
                              fin ? fin->NomeTabOp3 : QString(), fin ? fin->NomeTabOp4 : QString(),
                              fin ? fin->NomeTabOp5 : QString()};
  for (int i = 1; i <= 5; ++i) {
    const QString fat = QStringLiteral("CODTB%1FAT").arg(i);
    const QString pcn = QStringLiteral("CODTB%1PCN").arg(i);
    QString nome = par ? (i == 1   ? par->NomeTabEstoque1()
                          : i == 2 ? par->NomeTabEstoque2()
                          : i == 3 ? par->NomeTabEstoque3()
                          : i == 4 ? par->NomeTabEstoque4()
                                   : par->NomeTabEstoque5())
                       : QString();
    // A configured name replaces the default caption and gets a colon: Cor becomes Cor:. A blank
    // name changes nothing.
    if (auto* r = findChild<QLabel*>(QStringLiteral("lbl") + fat); r && !nome.trimmed().isEmpty())
      r->setText(nome.trimmed() + u':');
    if (auto* r = findChild<QLabel*>(QStringLiteral("lbl") + pcn); r && !nomesFin[i - 1].trimmed().isEmpty())
      r->setText(nomesFin[i - 1].trimmed() + u':');
    // The mask stays empty unless the parameters switch masks on. An empty mask selects the plain
    // company filter, a filled one the mask filter on the table's code.
    QString mascara;
    if (par && par->UsarMascaraTabOpcional())
      mascara = i == 1   ? par->MascTabEstoque1()
                : i == 2 ? par->MascTabEstoque2()
                : i == 3 ? par->MascTabEstoque3()
                : i == 4 ? par->MascTabEstoque4()
                         : par->MascTabEstoque5();
    // The code search and the description search write the same field, so both must get the same
    // filter; otherwise one could offer a code that the other leaves out.
    for (const QString& n : {QStringLiteral("c") + fat, QStringLiteral("cDESC") + fat})
      if (auto* k = findChild<TQXSLookupSearchKey*>(n))
        k->SetFilter(mascara.isEmpty() ? FiltroCodColigada(coligada) : FiltroMascara(mascara, fat));
    for (const QString& n : {QStringLiteral("c") + pcn, QStringLiteral("cDESC") + pcn})
      if (auto* k = findChild<TQXSLookupSearchKey*>(n))
        k->SetFilter(FiltroCodColigada(coligada));
  }
  // Departments are narrowed by branch as well as by company, and the branch comes from the
  // movement's header, not from the item.
  const int filial = m->TMov()->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  for (const char* n : {"cCODDEPARTAMENTO", "cDESCCODDEPARTAMENTO"})
    if (auto* k = findChild<TQXSLookupSearchKey*>(QLatin1String(n)))
      k->SetFilter(FiltroCodColigadaFilial(coligada, filial));
  // The first representative's description can follow the parameter: N lists NOME. Any other
  // value, or missing parameters, lists NOMEFANTASIA.
  const QString descRpr = par && par->CampoDescreveRepresentate() == QLatin1String("N")
                              ? QStringLiteral("NOME")
                              : QStringLiteral("NOMEFANTASIA");
  for (const char* campo : {"CODRPR", "CODRPR2"}) {
    const QString c = QString::fromLatin1(campo);
    // the second group's list stays on the trade name
    const QString desc = c == QLatin1String("CODRPR") ? descRpr : QStringLiteral("NOMEFANTASIA");
    // The code search lists the code first and its partner below lists the description first, the
    // same pairing with which the two were created.
    if (auto* k = findChild<TQXSLookupSearchKey*>(QStringLiteral("c") + c)) {
      k->SetListField(QStringLiteral("CODRPR;") + desc);
      k->SetFilter(FiltroCodColigada(coligada));
    }
    if (auto* k = findChild<TQXSLookupSearchKey*>(QStringLiteral("cDESC") + c)) {
      k->SetListField(desc + QStringLiteral(";CODRPR"));
      k->SetFilter(FiltroCodColigada(coligada));
    }
  }
  auto* rpr1 = findChild<QGroupBox*>(QStringLiteral("gbRepresentante1"));
  auto* rpr2 = findChild<QGroupBox*>(QStringLiteral("gbRepresentante2"));
  // The first group shows when at least one of its fields does. The second simply follows the
  // first, whatever its own fields say.
  rpr1->setVisible(algumVisivel(rpr1));
  rpr2->setVisible(!rpr1->isHidden());
  const QString orcamento = PagTextoTipo(m, "EDICAOTBORCAMENTOIT");
  auto* cOrcamento = tsTabelas->findChild<QWidget*>(QStringLiteral("cCODTBORCAMENTO"));
  // The current state takes part in the condition, so a control already hidden stays hidden. The
  // setting can hide it, when empty or N, but cannot bring it back.
  mostraCampo(cOrcamento, !cOrcamento->isHidden() && !orcamento.isEmpty() && orcamento != QLatin1String("N"));
  // The tab is kept if anything on it remains: the first group, the budget field or at least one
  // search.
  bool tabelas = !rpr1->isHidden() || !cOrcamento->isHidden();
  for (auto* k : tsTabelas->findChildren<TQXSLookupSearchKey*>())
    tabelas = tabelas || !k->isHidden();
  mostraAba(PageCtrl, tsTabelas, tabelas);

  // "Outros Valores": budget, apportioned header values, optional values, commission
  gbOrcamento->setVisible(par && par->ControlarOrcamentoNovo());
  // Pairs each amount with the type's setting that governs it. The row shows for a setting of 1 or
  // 2 and is hidden for other values, including an absent setting, which reads as 0.
  const std::pair<const char*, const char*> rateados[] = {
      {"RATEIOFRETE", "TIPORATEIOFRETE"},         {"RATEIOSEGURO", "TIPORATEIOSEGURO"},
      {"RATEIODESC", "TIPORATEIODESC"},           {"RATEIODESP", "TIPORATEIODESP"},
      {"RATEIOEXTRA1", "TIPORATEIOEXTRA1"},       {"RATEIOEXTRA2", "TIPORATEIOEXTRA2"},
      {"RATEIOFRETECTRC", "TIPORATEIOFRETECTRC"}, {"RATEIODEDMAT", "TIPORATEIODEDMAT"},
      {"RATEIODEDSUB", "TIPORATEIODEDSUB"},       {"RATEIODEDOUT", "TIPORATEIODEDOUT"}};
  for (const auto& [campo, tipo] : rateados)
    if (auto* e = gbRateioValores->findChild<QWidget*>(QStringLiteral("c") + QString::fromLatin1(campo))) {
      const int t = PagInteiroTipo(m, tipo);
      mostraCampo(e, t == 1 || t == 2);
    }
  // This must follow the loop above, since the group is shown only if some row in it is still
  // visible.
  gbRateioValores->setVisible(algumVisivel(gbRateioValores));
  // The type can name its optional values. The label is recognised by the name of the editor it
  // focuses; when no name is set the default caption stays.
  for (const auto& [campo, nome] :
       {std::pair{"VALOROPFRM1", "NOMEVALOROPFRM1"}, std::pair{"VALOROPFRM2", "NOMEVALOROPFRM2"}})
    if (const QString titulo = PagTextoTipo(m, nome); !titulo.isEmpty())
      for (auto* r : gbOutrosValoresItem->findChildren<TQXSLabel*>())
        if (r->FocusControl() && r->FocusControl()->objectName() == QStringLiteral("c") + QString::fromLatin1(campo))
          r->setText(titulo + u':');
  gbOutrosValoresItem->setVisible(algumVisivel(gbOutrosValoresItem));
  gbComissao->setVisible(algumVisivel(gbComissao));

  // "Fiscal": the NF-e service value and the energy or communication classification
  mostraCampo(findChild<QWidget*>(QStringLiteral("cVALSERVICONFE")), !PagTextoTipo(m, "CODFRMVALSERVICONFE").isEmpty());
  // A movement without a document type needs no query: the model stays empty and the
  // classification field is hidden.
  const QVariant tdo = m->TMov()->FieldByName(QStringLiteral("CODTDO"))->Value();
  const QString modelo =
      tdo.isNull() ? QString()
                   : ExecSQLValor(QStringLiteral("SELECT CODMODDOC FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                                  {m->GetCodColigada(), tdo}, QString())
                         .toString()
                         .trimmed();
  // The classification shows for document models 06, 21 and 22. The label says energy for 06 and
  // communication otherwise, which on screen means 21 and 22.
  mostraCampo(cIDCLASSIFENERGIACOMUNIC,
              modelo == QLatin1String("06") || modelo == QLatin1String("21") || modelo == QLatin1String("22"));
  lblClassifEnergia->setText(modelo == QLatin1String("06") ? QStringLiteral("Classificação Item de Energia:")
                                                           : QStringLiteral("Classificação Item de Comunicação:"));

  // "Integrações": only "Fiscal" is held here; its page shows when the type keeps the fiscal
  // books and the company works with them
  mostraAba(pcIntegracoes, tsFiscal, PagInteiroTipo(m, "GERAESCRITURACAO") == 1 && par && par->IntegradoQxTabro());
  // Walks the sub-tabs to learn whether one is visible, and brings the first such tab to the front
  // so that the page does not open on a hidden one. If none is visible, the whole tab is hidden.
  bool integracoes = false;
  for (int i = 0; i < pcIntegracoes->count(); ++i)
    if (pcIntegracoes->isTabVisible(i)) {
      if (!integracoes)
        pcIntegracoes->setCurrentIndex(i);
      integracoes = true;
    }
  mostraAba(PageCtrl, tsIntegracoes, integracoes);
  mostraAba(PageCtrl, tsOutrosValores,
            !gbOrcamento->isHidden() || !gbRateioValores->isHidden() || !gbOutrosValoresItem->isHidden() ||
                !gbComissao->isHidden());

  // "Anexos" when the type allows attachments; "Campos Complementares" always
  mostraAba(PageCtrl, tsAnexos,
            ExistsSQL(QStringLiteral(
                          "SELECT 1 FROM TITMTMV WHERE CODTMV = :1 AND ZPERMITEANEXO = 1 AND CODCOLIGADA = :2"),
                      {m->GetCodTmv(), m->GetCodColigada()}));
  // The missing data source marks the first pass, so the complementary fields are loaded once. The
  // three key fields identify the item: company, movement and item sequence.
  if (!CampoComplView->DataSource()) {
    CampoComplView->SetDataSource(dsItmMovCompl);
    CampoComplView->CarregaCampos(QStringLiteral("T"), m->GetCodColigada(),
                                  QStringLiteral("CODCOLIGADA;IDMOV;NSEQITMMOV"));
  }
  mostraAba(PageCtrl, tsCamposCompl, true);
}

void TfdItemMovimento::AtualizaPosicaoCursor()
{
  const QTextCursor c = cHISTORICOItem->textCursor();
  lblLinhaCursor->setText(QString::number(c.blockNumber() + 1));
  lblColunaCursor->setText(QString::number(c.positionInBlock() + 1));
}

void TfdItemMovimento::MostraMensagens()
{
  TDataSet* hst = Modulo()->cdsHSTITEM();
  // the item's history is saved with the movement
  TfuDragDropList::MostraMensagens(this, qMensagens, cHISTORICOItem, hst->FieldByName(QStringLiteral("HISTORICO")), [] {
    if (dmMovimentoI)
      dmMovimentoI->MarcaHistoricoItemAlterado();
  });
}

// Adds up the rows of the apportionment shown and displays the total and what is missing. It is
// called from the datasets' own change events, so it has to withstand being entered again while it
// is walking the rows.
void TfdItemMovimento::AtualizaTotaisRateio()
{
  TdmMovimento* m = Modulo();
  TDataSet* itens = GetDataSet();
  // The department sub-page uses its own rows; any other current sub-page falls to the cost
  // centres.
  TDataSet* rat = (pcRateios->currentWidget() == tsRatDepto ? dsRatDep : dsRatCCu)->DataSet();
  // the sum walks the rows: not while a row is typed, nor again from the walk's own events
  if (FSomandoRateio || (rat && rat->State() != dsBrowse && rat->Active()))
    return;
  // Without an open item or open rows there is nothing to compare, so the labels are emptied
  // instead of keeping figures of an earlier item.
  if (!m || !itens || !itens->Active() || !rat || !rat->Active()) {
    lblTotalRateado->clear();
    lblDiferencaRateio->clear();
    return;
  }
  // The flag is restored on each way out, also by an exception. If it stayed set, the totals would
  // not be calculated again.
  const QScopedValueRollback<bool> somando(FSomandoRateio, true);
  // by value against the item's value, or by percentage against 100
  const bool porValor = PagTextoTipo(m, "TIPORATEIO") == QLatin1String("V");
  const QString campo = porValor ? QStringLiteral("VALOR") : QStringLiteral("PERCENTUAL");
  Currency total;
  {
    // The walk leaves the cursor at the end, so the user's row is marked first, and the controls
    // are suspended so that the grid does not scroll along.
    const TBookmark marca = rat->GetBookmark();
    rat->DisableControls();
    for (rat->First(); !rat->Eof(); rat->Next())
      if (const TField* f = rat->FindField(campo); f && !f->IsNull())
        total += f->AsCurrency();
    // A bookmark that can no longer be reached is not an error here: the totals are already
    // summed, and EnableControls below must still run.
    try {
      rat->GotoBookmark(marca);
    } catch (const Exception&) {
    }
    rat->EnableControls();
  }
  // By percentage, rows of 60 and 25 show a total of 85.00 and a difference of 15.00. By value,
  // rows of 400 and 350 on an item worth 1000 show 750.00 and 250.00. A negative difference means
  // that too much was apportioned.
  const Currency base = porValor ? CalculaPrecoItem(itens, m->GetTmv()) : Currency(100);
  lblTotalRateado->setText(DbConvert::FormatFloat(QStringLiteral("#,##0.00"), total.ToDouble()));
  lblDiferencaRateio->setText(DbConvert::FormatFloat(QStringLiteral("#,##0.00"), (base - total).ToDouble()));
}

// Narrows the fiscal dataset to the current item by its sequence number, for instance NSEQITMMOV =
// 3. It has to be called when the item changes, or the fiscal fields would go on showing the
// previous item's record.
void TfdItemMovimento::FiltraFiscalItem()
{
  TdmMovimento* m = Modulo();
  TDataSet* fiscal = m ? m->TitmmovFiscal() : nullptr;
  TDataSet* itens = GetDataSet();
  if (!fiscal || !fiscal->Active() || !itens || !itens->Active())
    return;
  // typing into an empty record appends the item's row (its keys come from the item)
  const QString filtro =
      QStringLiteral("NSEQITMMOV = %1").arg(itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger());
  // An unchanged filter that is already on is left alone, so a repeated call does not disturb a
  // record being typed.
  if (fiscal->Filter() != filtro || !fiscal->Filtered()) {
    // A pending record is posted while its own item's filter still holds, before the new filter
    // takes it out of view.
    if (fiscal->State() == dsEdit || fiscal->State() == dsInsert)
      fiscal->Post();
    fiscal->SetFilter(filtro);
    fiscal->SetFiltered(true);
  }
}

// Sets the help topic for the page in front. Pages that are not in the table, such as the history
// and the attachments, keep the topic of the identification page.
void TfdItemMovimento::AtualizaAjuda()
{
  QWidget* p = PageCtrl->currentWidget();
  // The fiscal sub-page has a topic of its own, so it takes the place of the integrations page
  // that contains it.
  if (p == tsIntegracoes && pcIntegracoes->currentWidget() == tsFiscal)
    p = tsFiscal;
  const std::pair<QWidget*, int> contextos[] = {{tsIdentificacao, 5044}, {tsTabelas, 5046},       {tsTributos, 5047},
                                                {tsCamposCompl, 5228},   {tsLote, 5048},          {tsIntegracoes, 5052},
                                                {tsFiscal, 5058},        {tsOutrosValores, 5050}, {tsRateios, 5049},
                                                {tsExportacao, 5088}};
  HelpContext = 5044;
  for (const auto& [pagina, contexto] : contextos)
    if (pagina == p)
      HelpContext = contexto;
}
