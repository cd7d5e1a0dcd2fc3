/*
 * Ties return movements to one movement by writing its id into their IDMOVRELAC, or clears that
 * tie. CarregaMovimento shows the movement and copies the candidate returns into an in-memory
 * dataset; clicks on the first grid column flip VINCULADO there without touching the database.
 * btnOKClick compares that flag with OLD_VINCULADO, updates the rows that differ in one
 * transaction and, if the user asked for it, goes on to the financial entries. That last step
 * calls a function installed from outside through InstalaFormularioVinculo. PagRec must be set
 * before CarregaMovimento, which uses it to select the candidates.
 */
#include "MDdVinculaMov.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Holds the installed link function. Being a local static it is created on first use, whatever the
// start-up order, and it is empty until one is installed, so callers test it before calling. The
// reference lets the installer assign to it.
TfdVinculaMov::TAbreVinculo& FormularioVinculo()
{
  static TfdVinculaMov::TAbreVinculo abre;
  return abre;
}

QLabel* RotuloDado(QFormLayout* Lay, QWidget* Pai, const char* Nome, const QString& Texto)
{
  auto* l = new QLabel(Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  Lay->addRow(Texto, l);
  return l;
}

// The tie pictures: a box with a tick, an empty box.
QPixmap FiguraVinculo(bool Vinculado)
{
  QPixmap p(16, 16);
  // A new pixmap has undefined contents. The transparent fill lets the cell's background, selected
  // or not, show around the box.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(64, 64, 64), 1));
  g.setBrush(Qt::white);
  g.drawRect(QRectF(1.5, 1.5, 12, 12));
  if (Vinculado) {
    g.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 4)}));
  }
  return p;
}

// The tie column: the row's picture 2 pixels right of and below the cell's corner.
class TFiguraVinculoDelegate : public QStyledItemDelegate {
public:
  TFiguraVinculoDelegate(TfdVinculaMov* Dialogo, QObject* Pai) : QStyledItemDelegate(Pai), FDialogo(Dialogo) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QStyleOptionViewItem o(Option);
    initStyleOption(&o, Index);
    // The state is taken from the display text, not from the field: the OnGetText of VINCULADO
    // gives a mark for a tied row and an empty text otherwise. Changing that handler changes which
    // picture is drawn.
    const bool vinculado = !o.text.isEmpty();
    // Without text the style draws only the cell's background and selection, and the mark does not
    // appear under the picture.
    o.text.clear();
    QStyle* estilo = o.widget ? o.widget->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, Painter, o.widget);
    // Picture 0 is the ticked box and picture 1 the empty one, the order in which the constructor
    // fills ilSelected.
    Painter->drawPixmap(Option.rect.x() + 2, Option.rect.y() + 2, FDialogo->ilSelected.at(vinculado ? 0 : 1));
  }

private:
  TfdVinculaMov* FDialogo;
};

}  // namespace

void TfdVinculaMov::InstalaFormularioVinculo(TAbreVinculo Abre) { FormularioVinculo() = std::move(Abre); }

TfdVinculaMov::TfdVinculaMov(QWidget* Owner) : TfQXSParam(Owner)
{
  SetName(QStringLiteral("fdVinculaMov"));
  SetCaption(QStringLiteral("Vinculação de Movimento de Devolução"));
  Position = poScreenCenter;
  tsIdentificacao = new QWidget(PageCtrl);
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  // There is a single page, so a row of tabs would offer no choice.
  PageCtrl->tabBar()->hide();
  auto* lay = new QVBoxLayout(tsIdentificacao);
  auto* dados = new QFormLayout();
  lblNumeroMov = RotuloDado(dados, tsIdentificacao, "lblNumeroMov", QStringLiteral("Nº Mov.:"));
  lblCliFor = RotuloDado(dados, tsIdentificacao, "lblCliFor", QStringLiteral("Cli./For.:"));
  lblSerie = RotuloDado(dados, tsIdentificacao, "lblSerie", QStringLiteral("Série:"));
  lblTipoMov = RotuloDado(dados, tsIdentificacao, "lblTipoMov", QStringLiteral("Tipo Mov.:"));
  lblDataMov = RotuloDado(dados, tsIdentificacao, "lblDataMov", QStringLiteral("Dt. Mov.:"));
  lblValorLiquido = RotuloDado(dados, tsIdentificacao, "lblValorLiquido", QStringLiteral("Valor Líquido:"));
  lblFilial = RotuloDado(dados, tsIdentificacao, "lblFilial", QStringLiteral("Filial:"));
  lay->addLayout(dados);

  cdsMovDevolucao = new TClientDataSet(this);
  cdsMovDevolucao->setObjectName(QStringLiteral("cdsMovDevolucao"));
  auto* defs = cdsMovDevolucao->FieldDefs();
  defs->Add(QStringLiteral("IDMOV"), ftInteger, 0);
  defs->Add(QStringLiteral("CODTMV"), ftString, 10);
  defs->Add(QStringLiteral("NUMEROMOV"), ftString, 35);
  defs->Add(QStringLiteral("SERIE"), ftString, 8);
  defs->Add(QStringLiteral("DATAMOVIMENTO"), ftDateTime, 0);
  defs->Add(QStringLiteral("VALORLIQUIDO"), ftCurrency, 0);
  defs->Add(QStringLiteral("CODFILIAL"), ftInteger, 0);
  defs->Add(QStringLiteral("VINCULADO"), ftBoolean, 0);
  // The tie as it stands in the database. It is kept beside VINCULADO so that btnOKClick can tell
  // which rows the user really changed.
  defs->Add(QStringLiteral("OLD_VINCULADO"), ftBoolean, 0);
  cdsMovDevolucao->CreateDataSet();
  cdsMovDevolucao->FieldByName(QStringLiteral("VALORLIQUIDO"))->DisplayFormat = QStringLiteral("0.00");
  // the tie shown as a mark, where the picture of a tied row stands
  cdsMovDevolucao->FieldByName(QStringLiteral("VINCULADO"))->OnGetText = [](TField* F, QString& Texto, bool) {
    Texto = F->AsBoolean() ? QStringLiteral("✔") : QString();
  };
  dsMovDevolucao = new TQXSDataSource(this);
  dsMovDevolucao->SetDataSet(cdsMovDevolucao);
  grdMovDevolucao = new TQXSDBGrid(tsIdentificacao);
  grdMovDevolucao->setObjectName(QStringLiteral("grdMovDevolucao"));
  grdMovDevolucao->SetDataSource(dsMovDevolucao);
  // This column must stay first: the picture delegate is set on column 0 and
  // grdMovDevolucaoCellClick reacts to column 0 only.
  grdMovDevolucao->AddColumn(QStringLiteral("VINCULADO"), QString())->SetWidth(24);
  grdMovDevolucao->AddColumn(QStringLiteral("CODTMV"), QStringLiteral("Tipo Mov."));
  grdMovDevolucao->AddColumn(QStringLiteral("NUMEROMOV"), QStringLiteral("Número"));
  grdMovDevolucao->AddColumn(QStringLiteral("SERIE"), QStringLiteral("Série"));
  grdMovDevolucao->AddColumn(QStringLiteral("DATAMOVIMENTO"), QStringLiteral("Data mov."));
  grdMovDevolucao->AddColumn(QStringLiteral("VALORLIQUIDO"), QStringLiteral("Vlr. Líquido"));
  grdMovDevolucao->AddColumn(QStringLiteral("CODFILIAL"), QStringLiteral("Filial"));
  grdMovDevolucao->ApplyColumnLayout();
  // Filled before the delegate is installed, because painting reads both pictures from here.
  ilSelected = {FiguraVinculo(true), FiguraVinculo(false)};
  grdMovDevolucao->setItemDelegateForColumn(0, new TFiguraVinculoDelegate(this, grdMovDevolucao));
  lay->addWidget(grdMovDevolucao, 1);
  connect(grdMovDevolucao, &QAbstractItemView::clicked, this, [this](const QModelIndex& Indice) {
    // Guarded returns a callable, which is run at once. It is built for each click because the
    // handler needs the clicked column.
    Guarded([this, Indice] { grdMovDevolucaoCellClick(Indice.column()); })();
  });

  ckVincLan = new QCheckBox(QStringLiteral("Vincular Lançamentos Financeiros"), ToolbarAction);
  ckVincLan->setObjectName(QStringLiteral("ckVincLan"));
  // A widget accepts only one layout, so an existing toolbar layout is reused and a new one is
  // made only when there is none.
  if (auto* barra = ToolbarAction->layout())
    barra->addWidget(ckVincLan);
  else
    (new QHBoxLayout(ToolbarAction))->addWidget(ckVincLan);
  resize(620, 420);
}

TfdVinculaMov::~TfdVinculaMov() = default;

// Loads one movement and its candidate returns. It can be called repeatedly on the same dialog,
// since it overwrites the labels and refills the grid. It throws when the movement does not exist
// in the current company or has status C, before any label has changed.
void TfdVinculaMov::CarregaMovimento(int IdMovimento)
{
  IdMov = IdMovimento;
  const int coligada = CodColigadaAtual();
  qMov =
      OpenSQLQuery(QStringLiteral(
                       "SELECT M.CODTMV, M.NUMEROMOV, M.SERIE, M.CODCFO, F.NOME, M.VALORLIQUIDO, M.DATAMOVIMENTO, "
                       "M.CODFILIAL, M.STATUS, M.CODCOLCFO FROM TMOV M LEFT JOIN FCFO F ON F.CODCOLIGADA = M.CODCOLCFO "
                       "AND F.CODCFO = M.CODCFO WHERE M.CODCOLIGADA = :1 AND M.IDMOV = :2 AND M.STATUS <> :3"),
                   {coligada, IdMov, QStringLiteral("C")});
  if (qMov->IsEmpty())
    throw Exception(QStringLiteral("Registro não encontrado."));
  const auto campo = [this](const char* Nome) { return qMov->FieldByName(QString::fromLatin1(Nome)); };
  lblNumeroMov->setText(campo("NUMEROMOV")->AsString());
  lblCliFor->setText(campo("CODCFO")->AsString() + QStringLiteral(" - ") + campo("NOME")->AsString());
  lblSerie->setText(campo("SERIE")->AsString());
  lblTipoMov->setText(campo("CODTMV")->AsString());
  lblDataMov->setText(campo("DATAMOVIMENTO")->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
  lblValorLiquido->setText(
      DbConvert::FormatFloat(QStringLiteral("#,##0.00"), campo("VALORLIQUIDO")->AsCurrency().ToDouble()));
  lblFilial->setText(campo("CODFILIAL")->AsString());
  // the financial step needs the entry link form
  ckVincLan->setVisible(campo("STATUS")->AsString() != u"A");
  // The box can be ticked only if a link function is installed. For a movement with status A it is
  // hidden altogether, and btnOKClick honours both conditions.
  ckVincLan->setEnabled(bool(FormularioVinculo()));
  if (!FormularioVinculo())
    ckVincLan->setToolTip(QStringLiteral("A vinculação de lançamentos não está disponível."));
  // Removes the rows of the movement loaded before; otherwise the new candidates would be added to
  // them.
  cdsMovDevolucao->EmptyDataSet();
  // Candidates belong to the same customer or supplier, have status A or F, and have a document
  // type with EDEVOLUCAO 1 and a PAGREC equal to PagRec or 3. Their IDMOVRELAC must be null, zero
  // or this movement. A return tied to another movement is left out, so it cannot be taken over
  // from here.
  ForEachSQLRecord(
      QStringLiteral("SELECT M.IDMOV, M.CODTMV, M.NUMEROMOV, M.SERIE, M.DATAMOVIMENTO, M.VALORLIQUIDO, M.CODFILIAL, "
                     "M.IDMOVRELAC FROM TMOV M, TTMV T, FTDO D WHERE M.CODCOLIGADA = :1 AND M.CODCOLCFO = :2 AND "
                     "M.CODCFO = :3 AND M.STATUS IN (:4, :5) AND T.CODCOLIGADA = M.CODCOLIGADA AND T.CODTMV = "
                     "M.CODTMV AND D.CODCOLIGADA = T.CODCOLIGADA AND D.CODTDO = T.CODTDOLANDUP AND D.EDEVOLUCAO = "
                     ":6 AND (D.PAGREC = :7 OR D.PAGREC = :8) AND (M.IDMOVRELAC IS NULL OR M.IDMOVRELAC = 0 OR "
                     "M.IDMOVRELAC = :9) ORDER BY M.DATAMOVIMENTO, M.IDMOV"),
      {coligada, campo("CODCOLCFO")->Value(), campo("CODCFO")->AsString(), QStringLiteral("A"), QStringLiteral("F"), 1,
       PagRec, 3, IdMov},
      [this](TDataSet* R) {
        cdsMovDevolucao->Append();
        for (const char* c : {"IDMOV", "CODTMV", "NUMEROMOV", "SERIE", "DATAMOVIMENTO", "VALORLIQUIDO", "CODFILIAL"})
          cdsMovDevolucao->FieldByName(QString::fromLatin1(c))
              ->SetValue(R->FieldByName(QString::fromLatin1(c))->Value());
        // The query lets through only null, zero or IdMov, so any other value than zero means tied
        // to this very movement. With IdMov 70, a row holding 70 starts ticked and one holding
        // null starts empty.
        const bool vinculado = R->FieldByName(QStringLiteral("IDMOVRELAC"))->AsInteger() != 0;
        cdsMovDevolucao->FieldByName(QStringLiteral("VINCULADO"))->SetAsBoolean(vinculado);
        cdsMovDevolucao->FieldByName(QStringLiteral("OLD_VINCULADO"))->SetAsBoolean(vinculado);
        cdsMovDevolucao->Post();
      });
  // Appending leaves the cursor on the last row; the user starts at the oldest movement.
  cdsMovDevolucao->First();
}

void TfdVinculaMov::grdMovDevolucaoCellClick(int Coluna)
{
  // Only the picture column toggles the tie. An empty dataset has no row to edit, and a read-only
  // grid must not change one.
  if (Coluna != 0 || grdMovDevolucao->ReadOnly || cdsMovDevolucao->IsEmpty())
    return;
  TField* vinculado = cdsMovDevolucao->FieldByName(QStringLiteral("VINCULADO"));
  // The flag can be set only in edit state, and posting at once leaves no half-edited row behind
  // when the user moves on.
  cdsMovDevolucao->Edit();
  vinculado->SetAsBoolean(!vinculado->AsBoolean());
  cdsMovDevolucao->Post();
}

// Writes the changed ties, then runs the optional financial step, and calls the inherited OK last.
// An exception on the way skips that call.
void TfdVinculaMov::btnOKClick()
{
  // A row still being edited is posted first, so that the loop below sees its final value.
  if (cdsMovDevolucao->State() != dsBrowse)
    cdsMovDevolucao->Post();
  Condicao.clear();
  QList<int> alterados;
  TDatabase* db = DefaultConnection();
  // Joins a transaction that is already running instead of starting another. In that case commit
  // and rollback are left to the code that began it.
  const bool inicio = !db->InTransaction();
  try {
    if (inicio)
      db->StartTransaction();
    for (cdsMovDevolucao->First(); !cdsMovDevolucao->Eof(); cdsMovDevolucao->Next()) {
      const bool agora = cdsMovDevolucao->FieldByName(QStringLiteral("VINCULADO"))->AsBoolean();
      // A row clicked twice is back at its loaded value and needs no update.
      if (agora == cdsMovDevolucao->FieldByName(QStringLiteral("OLD_VINCULADO"))->AsBoolean())
        continue;
      const int id = cdsMovDevolucao->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
      // Untying writes a null typed as integer rather than zero. CarregaMovimento accepts null as
      // free, so the return can then be offered to another movement.
      ExecSQLCommand(QStringLiteral("UPDATE TMOV SET IDMOVRELAC = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3"),
                     {agora ? QVariant(IdMov) : QVariant(QMetaType(QMetaType::Int)), CodColigadaAtual(), id});
      alterados << id;
    }
    if (inicio)
      db->Commit();
  } catch (const Exception& e) {
    if (inicio && db->InTransaction())
      db->Rollback();
    // Leaving here keeps OLD_VINCULADO as loaded, so pressing OK again after a rollback finds the
    // same differences and repeats the updates.
    throw Exception(QStringLiteral("Erro durante vínculo de movimentos.\r\n") + e.Message());
  }
  // the rows now stand as written
  for (cdsMovDevolucao->First(); !cdsMovDevolucao->Eof(); cdsMovDevolucao->Next()) {
    // Done only after the writes succeeded. With both flags equal, a later OK on the same rows
    // does not update them again.
    cdsMovDevolucao->Edit();
    cdsMovDevolucao->FieldByName(QStringLiteral("OLD_VINCULADO"))
        ->SetAsBoolean(cdsMovDevolucao->FieldByName(QStringLiteral("VINCULADO"))->AsBoolean());
    cdsMovDevolucao->Post();
  }
  if (!alterados.isEmpty()) {
    QStringList ids;
    for (int id : alterados)
      ids << QString::number(id);
    // A condition ready to be appended to a query: changed rows 12 and 15 give " AND IDMOV IN
    // (12,15)". It lists newly tied and newly untied returns alike, and stays empty when nothing
    // changed.
    Condicao = QStringLiteral(" AND IDMOV IN (") + ids.join(u',') + u')';
    // isVisible is true only while the dialog itself is on screen, so this test has to come before
    // the inherited OK.
    if (ckVincLan->isVisible() && ckVincLan->isEnabled() && ckVincLan->isChecked())
      VinculaLancamentos();
  }
  TfQXSParam::btnOKClick();
}

// Calls the installed function once for each financial entry of the main movement, in IDLAN order,
// handing it Condicao to find the changed returns.
void TfdVinculaMov::VinculaLancamentos()
{
  if (!FormularioVinculo())
    return;
  // The ids are collected first, so the query has been read to its end before the link function
  // runs.
  QList<int> lancamentos;
  ForEachSQLRecord(QStringLiteral("SELECT IDLAN FROM FLAN WHERE CODCOLIGADA=:1 AND IDMOV=:2 ORDER BY IDLAN"),
                   {CodColigadaAtual(), IdMov},
                   [&lancamentos](TDataSet* R) { lancamentos << R->Fields(0)->AsInteger(); });
  for (int idLan : lancamentos)
    FormularioVinculo()(1, idLan, Condicao);
}

void VinculaDevolucaoMovimentos(const QList<TMovimentoDevolucao>& Movimentos)
{
  // one dialog for all: what the user set in it (the financial step) carries over
  std::unique_ptr<TfdVinculaMov> f(CreateForm<TfdVinculaMov>(nullptr));
  for (const TMovimentoDevolucao& m : Movimentos) {
    // Set before loading, because the candidate query reads PagRec.
    f->PagRec = m.PagRec;
    f->CarregaMovimento(m.IdMov);
    // The modal result is not looked at: cancelling one movement goes on to the next. An exception
    // from CarregaMovimento, however, ends the whole round.
    f->ShowModal();
  }
}
