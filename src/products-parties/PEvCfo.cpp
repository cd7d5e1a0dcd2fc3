/*
 * Lists customers and suppliers in a grid fed by a query that belongs to a data module. When the
 * form shows, it runs the user filter, builds the query text from the module's base text, the
 * user's rights and the filter's clause, and opens it through AbreLista; the filter button takes
 * the same path again. AbreLista calls a hook before and after the opening, where a descendant
 * adds its own steps. Company, active flag and kind become one index from 0 to 7, which the hint
 * text, the picture and the grid delegate share. In dialog mode the form neither loads the base
 * text nor runs the filter on show.
 */
#include "PEvCfo.h"
#include "DlgFiltro.h"
#include "PEmActions.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSDataLkp.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSUserSetup.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>

TfvCliFor* fvCliFor = nullptr;

namespace {

// Section of the user setup where FormShow reads, and may rewrite, the saved sort order. The key
// inside it is the form's name.
const QString kSecaoOrdem = QStringLiteral("OrdenacaoVisao");

// The button is a child of Barra and is deleted with it. A bar without a layout still gets the
// child, but nothing positions it.
QToolButton* BotaoBarra(QWidget* Barra, const char* Nome, const QString& Texto, const QString& Dica)
{
  auto* b = new QToolButton(Barra);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setText(Texto);
  b->setToolTip(Dica);
  if (Barra->layout())
    Barra->layout()->addWidget(b);
  return b;
}

// A field missing from the query reads as 0. For ATIVO or PAGREC that leads to the inactive icon,
// for CODCOLIGADA to the shared one.
int ValorCampo(TDataSet* D, const char* Nome)
{
  TField* f = D->FindField(QString::fromLatin1(Nome));
  return f ? f->AsInteger() : 0;
}

// Draws the kind icon in the cells of ICONE_TIPO, from the row's company, ATIVO and PAGREC.
class TIconeTipoDelegate : public QStyledItemDelegate {
public:
  explicit TIconeTipoDelegate(TQXSDBGrid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    TDataSet* ds = FGrid->DataSet();
    TColumn* c = Index.column() < FGrid->ColumnCount() ? FGrid->Columns(Index.column()) : nullptr;
    // The delegate serves the whole grid, so the column is recognised by field name and still
    // found after being moved. Other columns, and rows past the loaded records, get the normal
    // painting.
    if (!ds || !ds->Active() || !c || c->FieldName.compare(QLatin1String("ICONE_TIPO"), Qt::CaseInsensitive) != 0 ||
        Index.row() >= ds->LoadedRecordCount()) {
      QStyledItemDelegate::paint(Painter, Option, Index);
      return;
    }
    int indice = 0;
    // The painted row is seldom the current one. SetDisplayRecord points the field reads at it
    // without moving the data set, and -1 ends that.
    QX_GUARD({
      ds->SetDisplayRecord(Index.row());
      indice = IndiceIconeCliFor(ValorCampo(ds, "CODCOLIGADA"), ValorCampo(ds, "ATIVO"), ValorCampo(ds, "PAGREC"));
      ds->SetDisplayRecord(-1);
    });
    QStyleOptionViewItem opcao = Option;
    initStyleOption(&opcao, Index);
    opcao.text.clear();
    // The base class fills the option from the index it is given, which would bring the cleared
    // text back. An empty index has no text to give.
    QStyledItemDelegate::paint(Painter, opcao, QModelIndex());
    const QPixmap p = IconeCliFor(indice);
    const QRect r = Option.rect;
    // Centres the picture in the cell: a 16 pixel icon in a cell 40 wide starts 12 pixels in.
    Painter->drawPixmap(r.x() + (r.width() - p.width()) / 2, r.y() + (r.height() - p.height()) / 2, p);
  }

private:
  TQXSDBGrid* FGrid;
};

}  // namespace

int IndiceIconeCliFor(int CodColigada, int Ativo, int PagRec)
{
  // A row that is not active, or whose PagRec is outside 1 to 3, falls to 3, the inactive kind.
  // Company 0 adds 4: company 0, active, PagRec 2 gives 4 + 1 = 5, "Fornecedor Global". The order
  // of the texts, colours and letters below depends on this numbering.
  const int tipo = Ativo == 1 && PagRec >= 1 && PagRec <= 3 ? PagRec - 1 : 3;
  return (CodColigada == 0 ? 4 : 0) + tipo;
}

QString TextoTipoCliFor(int Indice)
{
  static const char* const kTextos[] = {"Cliente", "Fornecedor", "Cliente e Fornecedor", "Inativo"};
  // Out-of-range values are clamped before the remainder is taken: 9 becomes 7, and 7 % 4 = 3
  // gives "Inativo", with " Global" added.
  const QString texto = QString::fromUtf8(kTextos[qBound(0, Indice, 7) % 4]);
  return Indice >= 4 ? texto + QStringLiteral(" Global") : texto;
}

QPixmap IconeCliFor(int Indice)
{
  // The eight pictures are painted on first request and kept for the life of the program, so
  // repainting the grid costs no drawing. QPixmap shares its data, so returning one by value is
  // cheap.
  static QPixmap icones[8];
  Indice = qBound(0, Indice, 7);
  QPixmap& p = icones[Indice];
  if (p.isNull()) {
    static const QColor kCores[] = {QColor(30, 100, 200), QColor(210, 120, 20), QColor(40, 150, 60),
                                    QColor(150, 150, 150)};
    static const char kLetras[] = {'C', 'F', 'A', 'I'};
    p = QPixmap(16, 16);
    p.fill(Qt::transparent);
    QPainter pt(&p);
    pt.setRenderHint(QPainter::Antialiasing);
    // Shared rows get a square with a black outline, the company's own a circle without one. The
    // colour and letter are the same for both.
    pt.setPen(Indice >= 4 ? QPen(Qt::black, 1.5) : QPen(Qt::NoPen));
    pt.setBrush(kCores[Indice % 4]);
    if (Indice >= 4)
      pt.drawRect(QRectF(1, 1, 14, 14));
    else
      pt.drawEllipse(QRectF(1, 1, 14, 14));
    QFont f = pt.font();
    f.setPixelSize(10);
    f.setBold(true);
    pt.setFont(f);
    // Text is drawn with the pen, which up to here is the outline's or none at all. Without this
    // line the letter would come out black or not at all.
    pt.setPen(Qt::white);
    pt.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char(kLetras[Indice % 4])));
  }
  return p;
}

TfvCliFor::TfvCliFor(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvCliFor"));
  SetCaption(QStringLiteral("Clientes / Fornecedores"));
  Tag = 2004;
  ChildCtrl->FormID = QStringLiteral("300221");
  ChildCtrl->UseFieldPreferences = true;
  ChildCtrl->ExecSQL = true;
  btnFiltrar = BotaoBarra(ToolbarAction, "btnFiltrar", QStringLiteral("Filtrar"), QStringLiteral("Filtrar (F4)"));
  sbptotal = BotaoBarra(ToolbarAction, "sbptotal", QStringLiteral("Dados"), QStringLiteral("Dados da Visão"));
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  connect(sbptotal, &QToolButton::clicked, this, Guarded([this] { sbptotalClick(); }));
  // editingFinished comes on Enter and on leaving the box, so the search text is put in shape in
  // both cases.
  connect(eProcurar, &QLineEdit::editingFinished, this, Guarded([this] { eProcurarExit(); }));

  FiltroCFO = new TDlgFiltro(this);
  FiltroCFO->SetName(QStringLiteral("FiltroCFO"));
  FiltroCFO->Caption = QStringLiteral("Filtro de Clientes / Fornecedores");
  FiltroCFO->Tag = 810004000;
  FiltroCFO->Dateformat = QStringLiteral("mm/dd/yyyy");
  FiltroCFO->TableInSelect = QStringLiteral("FCFO");
  FiltroCFO->DialogStyle = dsModal;
  FiltroCFO->UserMode = umGlobal;
  FiltroCFO->FiltraPorGlobais = true;
  FiltroCFO->OriginBased = true;
  FiltroCFO->IgnoraLookup = true;
  FiltroCFO->TagIncluir = 10;
  FiltroCFO->TagEditar = 11;
  FiltroCFO->TagExcluir = 12;
  FiltroCFO->DataSource = dsChild;
  // An entry reads field, stored values, shown texts, with values and texts paired by position:
  // PAGREC 2 is shown as Fornecedor. Both lists must keep the same length and order.
  FiltroCFO->CamposComplementares = QStringList{QStringLiteral("CONTRIBUINTE:0;1,Não;Sim"),
                                                QStringLiteral("ATIVO:0;1,Não;Sim"),
                                                QStringLiteral("PESSOAFISOUJUR:J;F,Jurídica;Física"),
                                                QStringLiteral("PAGREC:1;2;3,Cliente;Fornecedor;Ambos"),
                                                QStringLiteral("TIPODOC:C;D,Tipo C;Tipo D"),
                                                QStringLiteral("PAGTPCONTA:1;2,Conta Corrente;Poupança")};

  UsaIconeTipoCliFor(Grid);
  resize(760, 480);
}

// A view does not own its item delegate, so the grid is made its parent and deletes it.
void UsaIconeTipoCliFor(TQXSDBGrid* Grid) { Grid->setItemDelegate(new TIconeTipoDelegate(Grid)); }

TfvCliFor::~TfvCliFor()
{
  // Called while the object is still a TfvCliFor. From the base destructor, virtual calls would no
  // longer reach the overrides of this class.
  BeforeDestruction();
  // Another instance may have taken the global pointer, so it is cleared only when it points here.
  if (fvCliFor == this)
    fvCliFor = nullptr;
}

TdmCFO* TfvCliFor::Modulo() const
{
  // Throws rather than returning null, so callers use the result unchecked.
  TdmCFO* dm = dmCFOExt();
  if (!dm)
    throw Exception(QStringLiteral("Módulo de clientes/fornecedores não criado."));
  return dm;
}

// Goes through the virtual Modulo, so the code of this class works on the query of whatever module
// a descendant supplies.
TQXSQuery* TfvCliFor::Consulta() const { return Modulo()->CliFor; }

void TfvCliFor::FormCreate()
{
  TFormReference ref;
  TFormClass edicao;
  FormRegistry->FindEdit(TFormClass::Of(this), ref, edicao);
  // Dialog mode needs both the user's preference and a registered edit form. Without such a form
  // the list does its own filtering.
  ModoDialogo = QXSUserSetup()->GetDialogoAntesDaVisao() && !edicao.IsNull();
  FiltroCFO->CodColigada = QString::number(CurrentCodColigada());
  FiltroCFO->CodAplicacao = QXSApplication()->GetCodSistema();
  // A data set that a descendant has already connected is kept.
  if (!dsChild->GetDataSet())
    dsChild->SetDataSet(Consulta());
  SetMainDataSource(dsChild);
  // the columns of a descendant are its own
  if (Grid->ColumnCount() == 0) {
    for (const char* c : {"ICONE_TIPO", "CODCFO", "NOMEFANTASIA", "NOME", "CGCCFO", "ATIVO", "BAIRROENTREGA"})
      Grid->AddColumn(QString::fromLatin1(c));
    for (const char* c : {"ICONE_TIPO", "ATIVO", "BAIRROENTREGA"})
      GetColumnByFieldName(Grid, QString::fromLatin1(c))->SetVisible(false);
  }
  if (!ModoDialogo) {
    PEuParam::CarregaParametrosPecuno();
    // The text from which FormShow and MontaTextoLista start. Both append " AND ..." to it, so it
    // must already hold a WHERE clause and must not end in ORDER BY.
    Modulo()->SQLBaseCliFor = Modulo()->GetSQLCliFor();
  }
  TfQXSView::FormCreate();
  if (dmQXSDataLkp && dmQXSDataLkp->LookGEtd) {
    ActivateDataSets({dmQXSDataLkp->LookGEtd});
    // Records that the lookup was activated here, so that FormClose releases it only in that case.
    FLookupEstado = true;
  }
  SearchMasks.insert(QStringLiteral("CODCFO"), ParametrosPecuno()->MascaraCliFor);
}

void TfvCliFor::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  if (FLookupEstado && dmQXSDataLkp) {
    // Cleared first, so that a second close does not release the lookup twice.
    FLookupEstado = false;
    DeactivateDataSets({dmQXSDataLkp->LookGEtd});
  }
}

void TfvCliFor::FormShow()
{
  TQXSQuery* q = Consulta();
  if (!ModoDialogo) {
    q->Close();
    // The condition that is never true brings the fields without any rows.
    q->SetSQLText(Modulo()->SQLBaseCliFor + QStringLiteral(" AND 1 = 0"));
    // open and empty, so that the saved order finds its fields
    q->Open();
    // the kind icon is sorted by the kind itself
    if (QXSUserSetup()->ReadValue(kSecaoOrdem, QStringLiteral("SalvaOrdenacao"), false).toBool() &&
        QXSUserSetup()->ReadValue(kSecaoOrdem, Name(), QString()).toString() == QLatin1String("ICONE_TIPO"))
      QXSUserSetup()->WriteValue(kSecaoOrdem, Name(), QStringLiteral("PAGREC"));
  }
  TfQXSView::FormShow();
  if (ModoDialogo)
    return;
  // Cancelling the filter closes the form, and Abort then leaves the rest of the showing without
  // an error message.
  if (!FiltroCFO->Execute()) {
    Close();
    Abort();
  }
  // The order must be read before MontaTextoLista, which writes a new text with no ORDER BY. If
  // there was none, the list goes by code.
  const QString ordem = DataSetOrder(q);
  q->Close();
  MontaTextoLista();
  if (ordem.isEmpty())
    q->SetSQLText(q->SQLText() + QStringLiteral(" ORDER BY FCFO.CODCFO"));
  else
    SetDataSetOrder(q, ordem);
  AbreLista();
}

void TfvCliFor::MontaTextoLista()
{
  // Rows of kind 3 are both customer and supplier, so lacking either right hides them too. With
  // only the supplier right, just PAGREC 2 is left of the three kinds. Without the actions module
  // no restriction is added.
  QString texto = Modulo()->SQLBaseCliFor;
  TdmPeActions* acoes = dmPeActions();
  if (acoes && !acoes->PermiteCliente())
    texto += QStringLiteral("\n AND ( PAGREC <> 1 AND PAGREC <> 3 )");
  if (acoes && !acoes->PermiteFornecedor())
    texto += QStringLiteral("\n AND ( PAGREC <> 2 AND PAGREC <> 3 )");
  // The parentheses keep an OR inside the clause from undoing the conditions before it.
  if (!FiltroCFO->Clausula.trimmed().isEmpty())
    texto += QStringLiteral("\n AND (") + FiltroCFO->Clausula + u')';
  Consulta()->SetSQLText(texto);
}

void TfvCliFor::AbreLista()
{
  // PreparaConsulta may throw, and the query then stays closed. After the opening, the state and
  // data changes are signalled by hand; the null field means the whole record, which also
  // refreshes the caption.
  PreparaConsulta();
  Consulta()->Open();
  ListaAberta();
  DoStateChange();
  DoDataChange(nullptr);
  dsChildDataChange(dsChild, nullptr);
}

void TfvCliFor::btnFiltrarClick()
{
  // Cancelling here leaves the open list as it was, unlike in FormShow, where it closes the form.
  if (!FiltroCFO->Execute())
    return;
  TQXSQuery* q = Consulta();
  q->Close();
  MontaTextoLista();
  // A new filter goes back to the order by code, whatever order the list had.
  q->SetSQLText(q->SQLText() + QStringLiteral(" ORDER BY FCFO.CODCFO"));
  AbreLista();
}

void TfvCliFor::sbptotalClick()
{
  TDataSet* ds = GetDataSet();
  // A missing or closed data set counts as zero rows.
  const int linhas = ds && ds->Active() ? ds->RecordCount() : 0;
  MessageDlg(QStringLiteral("Registros encontrados na visão: %1\rSelecionados: %2")
                 .arg(linhas)
                 .arg(Grid->SelectedRows().size()),
             mtInformation, mbOK);
}

void TfvCliFor::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSView::dsChildDataChange(Sender, Field);
  // A null field means the row or the whole data changed. A change to one field leaves the caption
  // alone.
  if (!Field)
    RefreshRecordCaption();
}

void TfvCliFor::eProcurarExit()
{
  TField* f = GetSearchField();
  const QString texto = eProcurar->text().trimmed();
  // Only a search on CGCCFO is reformatted; other fields keep the text as typed.
  if (!f || texto.isEmpty() || f->FieldName.compare(QLatin1String("CGCCFO"), Qt::CaseInsensitive) != 0)
    return;
  const QString formatado = FormataCPFCNPJ(SomenteDigitos(texto));
  // setText does not raise editingFinished, so this does not call itself again.
  if (formatado != eProcurar->text())
    eProcurar->setText(formatado);
}

void TfvCliFor::PercorreLinhas(const QString& Status, QItemSelectionModel::SelectionFlags Modo)
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  QProgressBar* barra = QXSApplication()->ProgressBar;
  // moving back to the row would leave only it selected
  const QList<int> antes = Grid->SelectedRows();
  int linhas = 0;
  {
    const TBookmark marca = ds->GetBookmark();
    ds->DisableControls();
    // The destructor puts things back even when the walk throws. Its block ends before the
    // selection is made, because going back to the bookmark would undo that selection. The move is
    // guarded since an exception leaving a destructor ends the program.
    struct TRestaura {
      TDataSet* D;
      TBookmark Marca;
      QProgressBar* Barra;
      ~TRestaura()
      {
        RunGuarded([this] { D->GotoBookmark(Marca); });
        D->EnableControls();
        if (Barra) {
          Barra->reset();
          Barra->setVisible(false);
        }
        QXSApplication()->SetStatusText(QString());
      }
    } restaura{ds, marca, barra};
    QXSApplication()->SetStatusText(Status);
    const int total = ds->RecordCount();
    if (barra) {
      barra->setRange(0, total);
      barra->setVisible(true);
    }
    // Counts the rows really walked; the selection below relies on this number and not on
    // RecordCount.
    for (ds->First(); !ds->Eof(); ds->Next())
      if (barra)
        barra->setValue(++linhas);
      else
        ++linhas;
  }
  // every row is a row of the grid, then each one is selected or flipped
  while (Grid->model()->canFetchMore(QModelIndex()))
    Grid->model()->fetchMore(QModelIndex());
  // The flip is worked out here from the rows selected before the walk: with 5 rows and 1 and 3
  // selected, rows 0, 2 and 4 are gathered. The result is applied in one step that replaces the
  // old selection.
  QItemSelection marcadas;
  for (int i = 0; i < linhas; ++i)
    if (!(Modo & QItemSelectionModel::Toggle) || !antes.contains(i))
      marcadas.select(Grid->model()->index(i, 0), Grid->model()->index(i, Grid->model()->columnCount() - 1));
  Grid->selectionModel()->select(marcadas, QItemSelectionModel::ClearAndSelect);
}

void TfvCliFor::MarcaTodos() { PercorreLinhas(QStringLiteral("Marcando Todos..."), QItemSelectionModel::Select); }

void TfvCliFor::DesmarcaTodos() { Grid->selectionModel()->clearSelection(); }

void TfvCliFor::InverteSelecao()
{
  PercorreLinhas(QStringLiteral("Invertendo Seleção..."), QItemSelectionModel::Toggle);
}

bool TfvCliFor::eventFilter(QObject* Watched, QEvent* Event)
{
  // Keys from widgets outside this form are left alone. The type is checked first because the cast
  // to QWidget is unchecked.
  if (Event->type() == QEvent::KeyPress && Watched->isWidgetType() &&
      (Watched == this || isAncestorOf(static_cast<QWidget*>(Watched)))) {
    auto* tecla = static_cast<QKeyEvent*>(Event);
    // Keys of the numeric keypad carry an extra modifier, which would make the comparisons below
    // fail.
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    if (tecla->key() == Qt::Key_F4 && mods == Qt::NoModifier) {
      if (btnFiltrar->isEnabled())
        btnFiltrar->click();
      // F4 is swallowed even while the button is disabled, so it does not go on to the focused
      // widget.
      return true;
    }
    // These keys work only in the grid itself and only with multiple selection on, which
    // TfvCliForExt turns on.
    if (Watched == Grid && mods == Qt::ControlModifier && Grid->MultiSelect) {
      const int k = tecla->key();
      if (k == Qt::Key_M || k == Qt::Key_E || k == Qt::Key_I) {
        // Exceptions must not travel through Qt's event dispatch, so they are handled here.
        RunGuarded([&] {
          if (k == Qt::Key_M)
            MarcaTodos();
          else if (k == Qt::Key_E)
            DesmarcaTodos();
          else
            InverteSelecao();
        });
        return true;
      }
    }
  }
  return TfQXSView::eventFilter(Watched, Event);
}
