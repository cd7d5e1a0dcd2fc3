/*
 * Builds the modal dialog over the financial entries of one movement, with a side grid of its
 * invoices that a toggle button reveals. The constructor only lays out widgets; FormCreate then
 * takes the shared data modules, points them at the movement and opens the entries, and
 * FormDestroy gives the modules back. The entry grid, the cheque buttons and the totals check work
 * on the dataset held by FLan, so its state decides what is shown, editable and saved. The close
 * button saves and reconciles the entries with the expected value, while FormCloseQuery refuses to
 * close on pending changes or differing totals.
 */
#include "MDMovimentoFat.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDMDIF.h"
#include "MDmFat.h"
#include "MDmLan.h"
#include "MDmMovimento.h"
#include "PEmBmp.h"
#include "PEdCheque.h"
#include "PEmXCx.h"
#include "PEuCalc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtGui/QPainter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <memory>

namespace {

// The toolbar is the parent of the button, so Qt frees both together. Without a box layout the
// button is still created and returned, just not placed.
QToolButton* FatBotao(QWidget* Barra, const char* Nome, const QString& Dica)
{
  auto* b = new QToolButton(Barra);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setText(Dica);
  b->setToolTip(Dica);
  // With 5 items in the layout the new button goes in at index 4, so successive calls line up in
  // call order and the last item stays last.
  if (auto* l = qobject_cast<QBoxLayout*>(Barra->layout()))
    l->insertWidget(l->count() - 1, b);  // before the stretch
  return b;
}

// Draws the picture of the row in the cells of the columns it serves; the grid's own
// delegate keeps the cell editing of the other columns.
class TFiguraMovFatDelegate : public QStyledItemDelegate {
public:
  using TNome = QString (*)(const QString& Coluna, TDataSet* Linha);
  // The grid becomes the parent of the delegate, which keeps FGrid valid for as long as cells can
  // be painted.
  TFiguraMovFatDelegate(TQXSDBGrid* Grid, TNome Nome, bool NoTopo)
      : QStyledItemDelegate(Grid), FGrid(Grid), FNome(Nome), FNoTopo(NoTopo)
  {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    // The cell is drawn in two layers: first the normal background and selection with the text
    // emptied, then the picture on top.
    QStyleOptionViewItem opcao = Option;
    initStyleOption(&opcao, Index);
    opcao.text.clear();
    // The invalid index matters: the base paint fills its option from the index once more, and the
    // real one would bring the text back.
    QStyledItemDelegate::paint(Painter, opcao, QModelIndex());
    TDataSet* ds = FGrid->DataSet();
    // A repaint can come while the dataset is closed or holds fewer loaded rows than the view asks
    // for. The background is already drawn by then, so only the picture is left out.
    if (!ds || !ds->Active() || Index.column() >= FGrid->ColumnCount() || Index.row() >= ds->LoadedRecordCount() ||
        !PecunoBitmaps())
      return;
    const QString coluna = FGrid->Columns(Index.column())->FieldName;
    QString nome;
    // Field reads between this call and SetDisplayRecord(-1) refer to the painted row. The catch
    // below swallows an Exception so that the reset is still reached and later reads are not left
    // on this row.
    ds->SetDisplayRecord(Index.row());
    try {
      nome = FNome(coluna, ds);
    } catch (const Exception&) {
      // a row without the columns the picture needs has none
    }
    ds->SetDisplayRecord(-1);
    // Pictures sit 2 pixels in from the corner of the cell; with FNoTopo set, the "Icone" picture
    // touches the top edge instead.
    if (const QPixmap* figura = nome.isEmpty() ? nullptr : PecunoBitmaps()->Imagem(nome))
      Painter->drawPixmap(Option.rect.x() + 2, Option.rect.y() + (FNoTopo && coluna == QLatin1String("Icone") ? 0 : 2),
                          *figura);
  }

private:
  TQXSDBGrid* FGrid;
  TNome FNome;
  bool FNoTopo;
};

// The picture columns first, each of its own delegate.
void ColunasFiguraMovFat(TQXSDBGrid* Grid, TFiguraMovFatDelegate::TNome Nome, bool NoTopo)
{
  // Both columns share this one delegate, which tells them apart by the field name of the column
  // being painted.
  auto* d = new TFiguraMovFatDelegate(Grid, Nome, NoTopo);
  for (const char* c : {"Icone", "Status"}) {
    TColumn* coluna = Grid->AddColumn(QString::fromLatin1(c), QStringLiteral(" "));
    coluna->SetWidth(24);
    coluna->ReadOnly = true;
    // The index is that of the column just added, so this has to follow AddColumn within the same
    // pass of the loop.
    Grid->setItemDelegateForColumn(Grid->ColumnCount() - 1, d);
  }
}

}  // namespace

// Only "Icone" is overridden for an entry of type FATURA; its "Status" picture still comes from
// NomeBitmapLancamento, like that of other entries.
QString FiguraLancamentoMov(const QString& Coluna, TDataSet* Lancamento)
{
  if (Coluna == QLatin1String("Icone") &&
      Lancamento->FieldByName(QStringLiteral("CODTDO"))->AsString().trimmed() == QLatin1String("FATURA"))
    return QStringLiteral("bmpFatura");
  return NomeBitmapLancamento(Coluna, Lancamento, QXSApplication()->GetDataBase());
}

// "Icone" follows PAGREC and "Status" follows STATUSLAN, which indexes the table of names: 0 gives
// bmpFatura and 3 gives bmpFaturaParcial. Values outside the known ones give an empty name, for
// which the delegate draws nothing.
QString FiguraFaturaMov(const QString& Coluna, TDataSet* Fatura)
{
  if (Coluna == QLatin1String("Icone")) {
    const int pagRec = Fatura->FieldByName(QStringLiteral("PAGREC"))->AsInteger();
    return pagRec == 1 ? QStringLiteral("bmpRec") : pagRec == 2 ? QStringLiteral("bmpPag") : QString();
  }
  if (Coluna != QLatin1String("Status"))
    return QString();
  static const char* const nomes[] = {"bmpFatura", "bmpFaturaQuitada", "bmpCancelado", "bmpFaturaParcial"};
  const int status = Fatura->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger();
  return status >= 0 && status <= 3 ? QString::fromLatin1(nomes[status]) : QString();
}

// The comparison is on trimmed text, so " 18 " counts as withheld while "018" does not.
bool TributoRetido(const QString& TipoTribFisc)
{
  const QString t = TipoTribFisc.trimmed();
  return t == QLatin1String("18") || t == QLatin1String("19") || t == QLatin1String("20");
}

// The data module pointers stay null until FormCreate runs, so nothing here may touch FLan, FFat
// or FExtrato; the handlers connected below rely on FormCreate having run first.
TfdMDMovimentoFat::TfdMDMovimentoFat(QWidget* Owner, bool JuntaMovimento, Currency Valor, int IdMov)
    : TfQXSView(Owner), FIdMov(IdMov), FJuntaMovimento(JuntaMovimento), FValor(Valor)
{
  SetName(QStringLiteral("fdMDMovimentoFat"));
  SetCaption(QStringLiteral("Faturamento ( Integração Financeira )"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  ShareMainDataSet = false;
  ControlUpdates = false;
  btnNovo->setVisible(false);
  btnExcluir->setVisible(false);
  // Ctrl+Del, the view's delete shortcut, deletes nothing here
  btnExcluir->setEnabled(false);
  btnNovo->setEnabled(false);

  btnFaturas = FatBotao(ToolbarAction, "btnFaturas", QStringLiteral("Faturas"));
  btnFaturas->setCheckable(true);
  btnRefazTrb = FatBotao(ToolbarAction, "btnRefazTrb", QStringLiteral("Refaz tributação dos lançamentos"));
  btnECheque = FatBotao(ToolbarAction, "btnECheque", QStringLiteral("Emite os Cheques Para Pagamento"));
  btnCancelaECheque =
      FatBotao(ToolbarAction, "btnCancelaECheque", QStringLiteral("Cancela os Cheques Emitidos Para Pagamento"));
  btnRCheque = FatBotao(ToolbarAction, "btnRCheque", QStringLiteral("Cadastrar Cheques"));
  btnCancelaRCheque = FatBotao(ToolbarAction, "btnCancelaRCheque", QStringLiteral("Cancelar Cheques"));
  chkUmCheque = new QCheckBox(QStringLiteral("Somente o lançamento selecionado"), ToolbarAction);
  chkUmCheque->setObjectName(QStringLiteral("chkUmCheque"));
  if (auto* l = qobject_cast<QBoxLayout*>(ToolbarAction->layout()))
    l->insertWidget(l->count() - 1, chkUmCheque);
  // The cheque controls start hidden, and AjustaBotoesCheque later shows only the pair that suits
  // the entries.
  for (QWidget* w :
       {static_cast<QWidget*>(btnECheque), static_cast<QWidget*>(btnCancelaECheque), static_cast<QWidget*>(btnRCheque),
        static_cast<QWidget*>(btnCancelaRCheque), static_cast<QWidget*>(chkUmCheque)})
    w->setVisible(false);
  connect(btnFaturas, &QToolButton::clicked, this, Guarded([this] { btnFaturasClick(); }));
  connect(btnRefazTrb, &QToolButton::clicked, this, Guarded([this] { btnRefazTrbClick(); }));
  connect(btnECheque, &QToolButton::clicked, this, Guarded([this] { btnEChequeClick(); }));
  connect(btnCancelaECheque, &QToolButton::clicked, this, Guarded([this] { btnCancelaEChequeClick(); }));
  connect(btnRCheque, &QToolButton::clicked, this, Guarded([this] { btnRChequeClick(); }));
  connect(btnCancelaRCheque, &QToolButton::clicked, this, Guarded([this] { btnCancelaRChequeClick(); }));

  Grid->MultiSelect = true;
  Grid->RowSelect = true;
  Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  const QList<std::pair<const char*, const char*>> colunas = {{"CODTDO", "Tipo Doc."},
                                                              {"NUMERODOCUMENTO", "Nº Documento"},
                                                              {"DATAVENCIMENTO", "Vencimento"},
                                                              {"VALORORIGINAL", "Valor Original"},
                                                              {"CODCFO", "Cliente/Fornecedor"},
                                                              {"IDLAN", "Ref."},
                                                              {"VALORBAIXADO", "Valor Baixado"},
                                                              {"DATABAIXA", "Data da Baixa"},
                                                              {"HISTORICO", "Histórico"},
                                                              {"CODMOEVALORORIGINAL", "Moeda"},
                                                              {"CODFILIAL", "Filial"}};
  // The pictures take grid columns 0 and 1, and the text columns follow them.
  ColunasFiguraMovFat(Grid, FiguraLancamentoMov, false);
  for (const auto& [campo, titulo] : colunas)
    Grid->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));

  // the invoices, left of the entries, hidden until "Faturas" is down
  dsFat = new TQXSDataSource(this);
  dsFat->setObjectName(QStringLiteral("dsFat"));
  dsFat->AutoEdit = false;
  Splitter = new QSplitter(Qt::Horizontal, ClientArea);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  grdFat = new TQXSDBGrid(Splitter);
  grdFat->setObjectName(QStringLiteral("grdFat"));
  grdFat->SetDataSource(dsFat);
  grdFat->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdFat->setSelectionBehavior(QAbstractItemView::SelectRows);
  QFont titulo = grdFat->horizontalHeader()->font();
  titulo.setBold(true);
  grdFat->horizontalHeader()->setFont(titulo);
  const QList<std::pair<const char*, const char*>> colunasFat = {{"NUMERODOCUMENTO", "Nº Documento"},
                                                                 {"DATAVENCIMENTO", "Vencimento"},
                                                                 {"VALORORIGINAL", "Valor Original"},
                                                                 {"CODCFO", "Cliente/Fornecedor"},
                                                                 {"IDFAT", "Ref."},
                                                                 {"HISTORICO", "Histórico"},
                                                                 {"SIMBMOEDA", "Moeda"},
                                                                 {"CODFILIAL", "Filial"},
                                                                 {"VALORBAIXADO", "Valor Baixado"}};
  ColunasFiguraMovFat(grdFat, FiguraFaturaMov, true);
  for (const auto& [campo, titulo2] : colunasFat)
    grdFat->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo2));
  // The base view placed Grid directly in the client area; it moves into the splitter, which then
  // takes its place there.
  ClientArea->layout()->removeWidget(Grid);
  Splitter->addWidget(grdFat);
  Splitter->addWidget(Grid);
  ClientArea->layout()->addWidget(Splitter);
  grdFat->setVisible(false);
  connect(grdFat, &QAbstractItemView::doubleClicked, this, Guarded([this] { btnEditarClick(); }));

  ppMenu = new QMenu(this);
  ppMenu->setObjectName(QStringLiteral("ppMenu"));
  CalcLiquido = new TAction(this);
  CalcLiquido->SetName(QStringLiteral("CalcLiquido"));
  CalcLiquido->SetCaption(QStringLiteral("Calcular Valor Líquido"));
  CalcLiquido->OnExecute = [this](TAction*) { CalcLiquidoExecute(); };
  connect(CalcLiquido, &QAction::triggered, this, Guarded([this] { CalcLiquido->Execute(); }));
  ppMenu->addAction(CalcLiquido);
  ppMenu->actions().constFirst()->setObjectName(QStringLiteral("pmnuCalcularValorLiquido"));
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling view the requested point is in viewport coordinates, so the viewport, not the
  // grid, maps it to the screen.
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& P) { ppMenu->popup(Grid->viewport()->mapToGlobal(P)); });

  pnControle = new QWidget(this);
  pnControle->setObjectName(QStringLiteral("pnControle"));
  auto* botoes = new QHBoxLayout(pnControle);
  botoes->addStretch();
  btnOk = AddButton(pnControle, botoes, "btnOk", QStringLiteral("Fechar"));
  layout()->addWidget(pnControle);
  // Saving comes before the modal result: when it throws, the result is not set and the dialog
  // stays open with the entries as they were.
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] {
            btnOkClick();
            SetModalResult(mrOk);
          }));
  resize(643, 361);
}

// Shown modally and deleted by its caller: the data modules are given back here.
TfdMDMovimentoFat::~TfdMDMovimentoFat() { BeforeDestruction(); }

// A positive IDMOVLCTPECUNO replaces the given movement: when movement 50 refers to 48, the
// entries of 48 are shown. A zero or missing reference keeps 50.
void TfdMDMovimentoFat::Mostra(QWidget* Owner, Currency Valor, int IdMov)
{
  const int referencia = ExecSQLValor(QStringLiteral("SELECT IDMOVLCTPECUNO FROM TMOV WHERE CODCOLIGADA = :1 AND "
                                                     "IDMOV = :2"),
                                      {QXSApplication()->GetCodColigada(), IdMov}, 0)
                             .toInt();
  // The smart pointer frees the dialog even when opening or running it throws.
  std::unique_ptr<TfdMDMovimentoFat> f(new TfdMDMovimentoFat(Owner, false, Valor, referencia > 0 ? referencia : IdMov));
  f->AfterConstruction();
  f->ShowModal();
}

// Queries the database at each call, so callers that need the type more than once keep it in a
// local. The result is null when the movement has no type code or the cache is absent; the button
// and tax checks take that as nothing to show.
TTMV* TfdMDMovimentoFat::Tipo() const
{
  const QString codTmv = ExecSQLValor(QStringLiteral("SELECT CODTMV FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                                      {QXSApplication()->GetCodColigada(), FIdMov}, QString())
                             .toString();
  return codTmv.isEmpty() || !CacheTMV() ? nullptr : CacheTMV()->GetTMV(codTmv);
}

// The order matters: the modules are fetched and attached to the data sources, the movement and
// its filters are set, and only then does Reabre load the entries.
void TfdMDMovimentoFat::FormCreate()
{
  GetDataModuleRef(FLan);
  GetDataModuleRef(FFat);
  GetDataModuleRef(FExtrato);
  dsChild->SetDataSet(FLan->qLan);
  SetMainDataSource(dsChild);
  dsFat->SetDataSet(FFat->qFat);
  TTMV* tmv = Tipo();
  FLan->SetMovimento(tmv, FIdMov);
  FFat->SetIdMov(FIdMov);
  FLan->SetJuntaMovimento(FJuntaMovimento);
  FLan->SetFiltraFatura(false);
  TfQXSView::FormCreate();
  // The invoice toggle appears only for movement types whose generated document kind is "F".
  btnFaturas->setVisible(tmv &&
                         tmv->Campo(QStringLiteral("TIPODOCGERADO"))->GetAsString().trimmed() == QLatin1String("F"));
  btnRefazTrb->setVisible(TemTributoRetido());
  // The entries must be open before AjustaBotoesCheque runs, because it reads PAGREC from the
  // current one.
  FLan->Reabre();
  AjustaBotoesCheque();
}

// Editing rights are applied after the base class has shown the form, and FormActivate is called
// directly so that the net value command matches the entries just loaded.
void TfdMDMovimentoFat::FormShow()
{
  TfQXSView::FormShow();
  AjustaAutoEdit();
  FormActivate();
}

void TfdMDMovimentoFat::FormActivate()
{
  // The net value is worked out for the current entry, so the command is off when there is none.
  CalcLiquido->SetEnabled(FLan && FLan->qLan->Active() && FLan->qLan->RecordCount() > 0);
}

void TfdMDMovimentoFat::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The data sources let go of the datasets before the modules that own them are released, so the
  // grids do not point at a dataset that may be gone.
  dsChild->SetDataSet(nullptr);
  dsFat->SetDataSet(nullptr);
  // The modules are released in the reverse of the order in which FormCreate took them. The
  // pointers are then cleared, so a second run finds nothing to release.
  for (TDataModule* m :
       {static_cast<TDataModule*>(FExtrato), static_cast<TDataModule*>(FFat), static_cast<TDataModule*>(FLan)})
    if (m)
      ReleaseDataModuleRef(m);
  FExtrato = nullptr;
  FFat = nullptr;
  FLan = nullptr;
}

// Both tax lists of the type are searched, that of the items and that of the movement, and the
// first withheld tax ends the search. A tax missing from the cache counts as not withheld.
bool TfdMDMovimentoFat::TemTributoRetido() const
{
  TTMV* tmv = Tipo();
  if (!tmv)
    return false;
  const auto retido = [](const TTributoTMV* T) {
    const TCacheTributoItem* c = T ? GetTributoCache(T->CodTrb) : nullptr;
    return c && TributoRetido(c->TipoTribFisc);
  };
  for (int i = 0; i < tmv->NumTributosItem(); ++i)
    if (retido(tmv->GetTributoItem(i)))
      return true;
  for (int i = 0; i < tmv->NumTributosMov(); ++i)
    if (retido(tmv->GetTributoMov(i)))
      return true;
  return false;
}

// Returns early, leaving the controls hidden as the constructor made them, when the movement type
// does not register cheques or the movement module is in mode 4. Otherwise exactly one pair of
// buttons is shown.
void TfdMDMovimentoFat::AjustaBotoesCheque()
{
  TTMV* tmv = Tipo();
  if (!tmv || !tmv->Campo(QStringLiteral("CADASTRACHEQLAN"))->GetAsBoolean())
    return;
  if (dmMovimentoI && dmMovimentoI->GetModoOperacao() == 4)
    return;
  // The PAGREC of the current entry speaks for the whole set: 2 shows the emission pair. Another
  // value, or no open entries at all, shows the registration pair.
  const bool pagar = FLan->qLan->Active() && !FLan->qLan->IsEmpty() &&
                     FLan->qLan->FieldByName(QStringLiteral("PAGREC"))->AsInteger() == 2;
  btnECheque->setVisible(pagar);
  btnCancelaECheque->setVisible(pagar);
  btnRCheque->setVisible(!pagar);
  btnCancelaRCheque->setVisible(!pagar);
  chkUmCheque->setVisible(true);
}

// One permission drives both data sources and the grid, so typing in a cell and editing through
// the data source are allowed or refused together.
void TfdMDMovimentoFat::AjustaAutoEdit()
{
  const bool pode = FLan && FLan->PodeAlterarLancamentos();
  dsChild->AutoEdit = pode;
  dsFat->AutoEdit = pode;
  // values are typed into the entries' cells
  Grid->Editing = pode;
  // Editing starts from the edit key or by typing; a double click is not among the triggers and
  // does not open a cell editor.
  Grid->setEditTriggers(pode ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

void TfdMDMovimentoFat::btnEditarClick()
{
  TDataSet* lan = FLan->qLan;
  if (!lan->Active() || lan->IsEmpty())
    return;
  // The financial action receives company and entry joined by a semicolon: company 1 with entry
  // 250 gives "1;250".
  const QString parametros = QString::number(QXSApplication()->GetCodColigada()) + u';' +
                             lan->FieldByName(QStringLiteral("IDLAN"))->AsString();
  // The entry opens through the MDI main form, so any other kind of main form ends in the
  // exception below.
  auto* mdi = qobject_cast<TfQXSMDI*>(Application->MainForm());
  if (!mdi)
    throw Exception(QStringLiteral("Lançamentos Financeiros não disponível."));
  mdi->ExecutaAction(QStringLiteral("FinLanAction"), parametros);
}

void TfdMDMovimentoFat::btnFaturasClick() { AlternaFaturas(); }

void TfdMDMovimentoFat::AlternaFaturas()
{
  // The button has already flipped when the click arrives, so its checked state is the state being
  // asked for.
  const bool mostra = btnFaturas->isChecked();
  // When FFat refuses, the button is put back up and the visibility of the grid is left as it was.
  if (!FFat->MostraFaturas(mostra)) {
    btnFaturas->setChecked(false);
    return;
  }
  grdFat->setVisible(mostra);
}

void TfdMDMovimentoFat::btnRefazTrbClick()
{
  if (MessageDlg(QStringLiteral("Confirma a regeração dos tributos dos lançamentos?"), mtConfirmation, mbYes | mbNo) !=
      mrYes)
    return;
  FLan->CorrigeTributos(FIdMov, Tipo());
}

// Asks the database about the whole movement, whatever row is current and whether or not the
// single-entry box is ticked.
bool TfdMDMovimentoFat::TemChequesEmitidos() const
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM FLAN WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND STATUSEXTRATO IN "
                                  "(7, 12)"),
                   {QXSApplication()->GetCodColigada(), FIdMov});
}

// Emission and registration share this path. FLan picks the entries and the mode, then calls back
// so that this dialog can open the cheque form for them.
void TfdMDMovimentoFat::CadastraCheques()
{
  FLan->EmiteCheques(chkUmCheque->isChecked(), TemChequesEmitidos(),
                     [this](const QStringList& Lancamentos, int PagRec, int Modo) {
                       return AbreCheques(Lancamentos, PagRec, Modo);
                     });
}

bool TfdMDMovimentoFat::AbreCheques(const QStringList& Lancamentos, int PagRec, int Modo)
{
  bool imprimir = false;
  const int resultado = TfPEdCheque::EmiteCheque(PagRec, Lancamentos, FLan->qLan, Modo, imprimir);
  // The entries are reopened whatever the form returned, so the grid shows the stored state; only
  // a result of 1 is reported to FLan as success.
  FLan->Reabre();
  return resultado == 1;
}

void TfdMDMovimentoFat::CancelaCheques() { FLan->EstornaCheques(chkUmCheque->isChecked()); }

void TfdMDMovimentoFat::CalcLiquidoExecute()
{
  TDataSet* lan = FLan->qLan;
  if (!lan->Active() || lan->IsEmpty())
    return;
  // The tax dataset is passed only when it is open; otherwise the calculation gets a null in its
  // place.
  const Currency liquido = ValorLiquidoNaData(lan, FLan->qTrbLan->Active() ? FLan->qTrbLan : nullptr, false);
  ShowMessage(QStringLiteral("Valor Líquido do lançamento: ") + lan->FieldByName(QStringLiteral("IDLAN"))->AsString() +
              QStringLiteral("\r") + QStringLiteral("R$ ") + QString::number(liquido.ToDouble(), 'f', 2));
}

void TfdMDMovimentoFat::btnOkClick() { SalvaLancamentos(); }

// Does nothing when the entries may not be changed. Otherwise it posts the row being edited,
// compares the totals, posts again and, only if something changed, writes the entries and then
// redoes their taxes.
void TfdMDMovimentoFat::SalvaLancamentos()
{
  if (!FLan->PodeAlterarLancamentos())
    return;
  TDataSet* lan = FLan->qLan;
  // A value still being typed must reach the dataset first, or the totals would be compared
  // without it.
  if (lan->State() == dsEdit || lan->State() == dsInsert)
    lan->Post();
  ConfereLancamentos();
  // Settling a difference can leave a row in edit, hence the second post before pending updates
  // are tested.
  if (lan->State() == dsEdit || lan->State() == dsInsert)
    lan->Post();
  if (lan->UpdatesPending()) {
    // The qualified name calls the TfPEmLanFin version itself, even where a derived class
    // overrides it.
    FLan->TfPEmLanFin::GravaLancamentos();
    // The taxes are redone only after the write, so that they can work from stored entries.
    FLan->CorrigeTributos(FIdMov, Tipo());
  }
}

// Compares the entries with FValor and, on a mismatch, lets the user choose how to settle it. The
// check is skipped in mode 6 when the COPIALANCTOSPED setting of the type is "D".
void TfdMDMovimentoFat::ConfereLancamentos()
{
  TTMV* tmv = Tipo();
  if (dmMovimentoI && dmMovimentoI->GetModoOperacao() == 6 && tmv &&
      tmv->Campo(QStringLiteral("COPIALANCTOSPED"))->GetAsString().trimmed() == QLatin1String("D"))
    return;
  Currency encontrado;
  if (FLan->ConfereValores(FValor, encontrado))
    return;
  int resultado = mrNone;
  {
    // The inner block destroys the difference dialog before the chosen settlement is applied; only
    // its result code is carried out.
    std::unique_ptr<TfdmDiferenca> d(new TfdmDiferenca(this));
    resultado = d->Mostra(FValor, encontrado);
  }
  FLan->AcertaDiferenca(resultado, FValor, encontrado);
}

// Closing saves nothing by itself: Abort stops the close after each warning, and the user has to
// go back and save or correct the entries.
void TfdMDMovimentoFat::FormCloseQuery()
{
  TDataSet* lan = FLan ? FLan->qLan : nullptr;
  if (lan && lan->Active()) {
    if (lan->State() == dsEdit || lan->State() == dsInsert || lan->UpdatesPending()) {
      MessageDlg(QStringLiteral("Existem alterações nos lançamentos pendentes!"), mtWarning, mbOK);
      Abort();
    }
    // Totals are compared only while the entries may be changed; otherwise a difference the user
    // cannot correct would keep the dialog open for good.
    if (FLan->PodeAlterarLancamentos()) {
      Currency encontrado;
      if (!FLan->ConfereValores(FValor, encontrado)) {
        MessageDlg(QStringLiteral("Valores dos lançamentos não estão batendo!"), mtWarning, mbOK);
        Abort();
      }
    }
  }
  TfQXSView::FormCloseQuery();
}
