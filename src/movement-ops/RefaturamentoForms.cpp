/*
 * Lets the user bill the price differences of a customer's past invoices through two modal forms.
 * The list's command opens the parameter dialog, which checks period, customer and price base and
 * copies them into the product form. That form lists the invoiced products whose base price is now
 * above the price billed, and hands the ids chosen to TdmRefaturamento, which does the run. Both
 * forms do their loading in DoShow, so their public fields must be filled before ShowModal. The
 * registration at the end ties the command to the movement list and offers the undo of a lot as a
 * service.
 */
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDmMovimento.h"
#include "MDvMovimento.h"
#include "Main.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "Refaturamento.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// grid columns of the product form
enum TRefatColuna { rcCodigo, rcNome, rcPreco1, rcPreco5 = rcPreco1 + 4, rcValorCfo, rcPrecoUnitario, rcDiferenca };

// %1 takes the qualified price column, such as TPRD.PRECO3 or TPRDCFO.VALOR; the other values are
// bound. DISTINCT includes PRECOUNITARIO, so a product billed at two prices comes back as two
// rows. A null base price makes the subtraction null, and the row drops out. Items already flagged
// and invoices that carry a lot number are left out too. :6 is an exclusive upper bound, so the
// caller must pass the day after the last one.
const char* const kRefatProdutos =
    "SELECT DISTINCT TPRD.IDPRD, TPRD.CODIGOPRD, TPRD.NOMEFANTASIA, TPRD.PRECO1, TPRD.PRECO2, TPRD.PRECO3, "
    "TPRD.PRECO4, TPRD.PRECO5, TPRDCFO.VALOR, TITMMOV.PRECOUNITARIO FROM TMOV INNER JOIN TITMMOV ON "
    "TITMMOV.CODCOLIGADA = TMOV.CODCOLIGADA AND TITMMOV.IDMOV = TMOV.IDMOV INNER JOIN TPRD ON TPRD.CODCOLIGADA = "
    "TITMMOV.CODCOLIGADA AND TPRD.IDPRD = TITMMOV.IDPRD INNER JOIN TPRDCFO ON TPRDCFO.CODCOLIGADA = "
    "TITMMOV.CODCOLIGADA AND TPRDCFO.IDPRD = TITMMOV.IDPRD AND TPRDCFO.CODCOLCFO = TMOV.CODCOLCFO AND "
    "TPRDCFO.CODCFO = TMOV.CODCFO WHERE TMOV.CODCOLIGADA = :1 AND TMOV.STATUS <> 'C' AND TMOV.CODCOLCFO = :2 AND "
    "TMOV.CODCFO = :3 AND TMOV.CODTMV = :4 AND TMOV.DATAEMISSAO >= :5 AND TMOV.DATAEMISSAO < :6 AND "
    "COALESCE(TITMMOV.FLAGREFATURAMENTO, 0) = 0 AND TMOV.IDLOTEPROCESSOREFAT IS NULL AND %1 - TITMMOV.PRECOUNITARIO "
    "> 0 ORDER BY TPRD.CODIGOPRD";

// Text that doesn't match the format, empty text included, gives an invalid QDate; btnOKClick
// relies on that for its checks.
QDate RefatData(const QLineEdit* E) { return QDate::fromString(E->text().trimmed(), QStringLiteral("dd/MM/yyyy")); }

// Leaves out Qt::ItemIsEditable. The item has no owner until setItem hands it to the grid.
QTableWidgetItem* RefatCelula(const QString& Texto)
{
  auto* i = new QTableWidgetItem(Texto);
  i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return i;
}

// A null price shows as an empty cell, which keeps it apart from a price of zero.
QString RefatValor(TField* F) { return F->IsNull() ? QString() : Currency(F->AsFloat()).ToString(); }

// The list's command: the dialog with the list's type as the type of the new invoices.
void RefaturaMovimentos(TfvMovimento* V)
{
  // Nothing opens while a movement of the list is being edited.
  if (V->MovimentoEmEdicao())
    return;
  std::unique_ptr<TfdPedeRefat> d(CreateForm<TfdPedeRefat>(nullptr));
  // the list's current type
  d->CodTmvNovo = dmMovimentoI ? dmMovimentoI->Serv()->GetCodTmv() : QString();
  // CodTmvNovo has to be set by now, because the dialog's DoShow leaves that type out of the
  // origin types.
  d->ShowModal();
  // The dialog is destroyed before the list is reloaded. The reload follows any way of closing it,
  // cancel included.
  d.reset();
  V->Modulo()->AtualizaMov();
}

}  // namespace

// ---------------------------------------------------------------------------
// The product form

TfdRefaturamento::TfdRefaturamento(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdRefaturamento"));
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  lblSelecione = new QLabel(QStringLiteral("Selecione os itens a refaturar:"), this);
  lblSelecione->setObjectName(QStringLiteral("lblSelecione"));
  lay->addWidget(lblSelecione);
  // The enum's last value plus one gives 10 columns, matching the ten header labels below; a new
  // column needs both changed.
  Grid = new QTableWidget(0, rcDiferenca + 1, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows can be picked at once; btnRefaturarClick reads them as whole rows.
  Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Preço 1"),
                                   QStringLiteral("Preço 2"), QStringLiteral("Preço 3"), QStringLiteral("Preço 4"),
                                   QStringLiteral("Preço 5"), QStringLiteral("Preço do Cliente"),
                                   QStringLiteral("Preço Faturado"), QStringLiteral("Diferença")});
  // the base price chosen is shown on show
  for (int c = rcPreco1; c <= rcValorCfo; ++c)
    Grid->setColumnHidden(c, true);
  lay->addWidget(Grid, 1);
  auto* rodape = new QHBoxLayout;
  chkTodos = new QCheckBox(QStringLiteral("Refaturar todos os itens"), this);
  chkTodos->setObjectName(QStringLiteral("chkTodos"));
  rodape->addWidget(chkTodos);
  lblSelecionados = new QLabel(this);
  lblSelecionados->setObjectName(QStringLiteral("lblSelecionados"));
  rodape->addWidget(lblSelecionados);
  rodape->addStretch(1);
  btnRefaturar = AddButton(this, rodape, "btnRefaturar", QStringLiteral("Refaturar"));
  btnCancelar = AddButton(this, rodape, "btnCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(rodape);
  connect(Grid, &QTableWidget::itemSelectionChanged, this, Guarded([this] { AtualizaContagem(); }));
  connect(chkTodos, &QCheckBox::clicked, this, Guarded([this] { chkTodosClick(); }));
  connect(btnRefaturar, &QPushButton::clicked, this, Guarded([this] { btnRefaturarClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
  resize(760, 480);
}

// The period and PrecoBase must already be set by the opener, since the caption and the query are
// built from them here.
void TfdRefaturamento::DoShow()
{
  SetCaption(QStringLiteral("Refaturamento do período ") + DataInicial.toString(QStringLiteral("dd/MM/yyyy")) +
             QStringLiteral(" a ") + DataFinal.toString(QStringLiteral("dd/MM/yyyy")));
  ColunaPreco = ColunaPrecoBase(PrecoBase);
  Carrega();
  TfQXSForm::DoShow();
}

void TfdRefaturamento::Carrega()
{
  // Cleared before the price base is checked, so an unknown code leaves an empty grid and not the
  // rows of an earlier load.
  Grid->setRowCount(0);
  const QString coluna = ColunaPrecoBase(PrecoBase);
  if (coluna.isEmpty())
    return;
  const bool cliente = coluna == QLatin1String("VALOR");
  // The price columns follow the codes: "3" gives 2 + 3 - 1 = 4, the column Preço 3. The
  // customer's price has its own column, as its code "F" is no number.
  Grid->setColumnHidden(cliente ? int(rcValorCfo) : rcPreco1 + PrecoBase.toInt() - 1, false);
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  Grid->setColumnWidth(rcCodigo, (par ? par->MascCodProd().size() : 0) + 50);
  // The period's end is passed as midnight of the next day: 01/03 to 31/03 reads from 01/03 00:00
  // up to but not including 01/04 00:00, so an invoice issued on the afternoon of the 31st is
  // still found. The column name can go into the text because it comes from ColunaPrecoBase and
  // not from what the user typed.
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QString::fromLatin1(kRefatProdutos)
                       .arg((cliente ? QStringLiteral("TPRDCFO.") : QStringLiteral("TPRD.")) + coluna),
                   {CurrentCodColigada(), CodColCfo, CodCfo, CodTmvOrigem, QDateTime(DataInicial, QTime(0, 0)),
                    QDateTime(DataFinal.addDays(1), QTime(0, 0))});
  const QString nomes[] = {QStringLiteral("PRECO1"), QStringLiteral("PRECO2"), QStringLiteral("PRECO3"),
                           QStringLiteral("PRECO4"), QStringLiteral("PRECO5"), QStringLiteral("VALOR")};
  for (; !q->Eof(); q->Next()) {
    const int l = Grid->rowCount();
    Grid->insertRow(l);
    QTableWidgetItem* codigo = RefatCelula(q->FieldByName(QStringLiteral("CODIGOPRD"))->AsString().trimmed());
    // The product's id travels with the code cell; btnRefaturarClick reads it back from there.
    codigo->setData(Qt::UserRole, q->FieldByName(QStringLiteral("IDPRD"))->AsInteger());
    Grid->setItem(l, rcCodigo, codigo);
    Grid->setItem(l, rcNome, RefatCelula(q->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString().trimmed()));
    // The order of nomes must match the enum: indexes 0 to 5 land on columns 2 to 7. All six are
    // filled although the constructor hides them and just the chosen one is shown.
    for (int c = 0; c < 6; ++c)
      Grid->setItem(l, rcPreco1 + c, RefatCelula(RefatValor(q->FieldByName(nomes[c]))));
    TField* preco = q->FieldByName(QStringLiteral("PRECOUNITARIO"));
    Grid->setItem(l, rcPrecoUnitario, RefatCelula(RefatValor(preco)));
    // the difference is kept exact in the cell's data
    const Currency diferenca = Currency(q->FieldByName(coluna)->AsFloat()) - Currency(preco->AsFloat());
    QTableWidgetItem* d = RefatCelula(diferenca.ToString());
    // Stored as the raw integer so that the later check needs no parsing of the formatted text.
    d->setData(Qt::UserRole, QVariant::fromValue(diferenca.Raw()));
    Grid->setItem(l, rcDiferenca, d);
  }
  AtualizaContagem();
}

void TfdRefaturamento::AtualizaContagem()
{
  // Counts rows, not products: a product listed at two billed prices counts as two here but is
  // passed to the run once.
  const int n = chkTodos->isChecked() ? Grid->rowCount() : int(Grid->selectionModel()->selectedRows().size());
  lblSelecionados->setText(QStringLiteral("Selecionados: ") + QString::number(n));
}

void TfdRefaturamento::chkTodosClick()
{
  // Disabling the grid keeps its selection, so unticking the box brings back the rows picked
  // before, and the count with them.
  Grid->setEnabled(!chkTodos->isChecked());
  AtualizaContagem();
}

void TfdRefaturamento::btnRefaturarClick()
{
  const int atual = Grid->currentRow();
  // Runs on every way out from here on, the two warnings and an exception included, so the form
  // closes with mrOk in each case. NoUpdate moves the current cell without touching the selection.
  // The guard is declared before dm, so dm is destroyed first and has settled its own transaction
  // by the time the modal result is set.
  const auto fecha = qScopeGuard([this, atual] {
    if (atual >= 0)
      Grid->setCurrentCell(atual, Grid->currentColumn() < 0 ? 0 : Grid->currentColumn(), QItemSelectionModel::NoUpdate);
    SetModalResult(mrOk);
  });
  QList<int> linhas;
  if (chkTodos->isChecked()) {
    for (int l = 0; l < Grid->rowCount(); ++l)
      linhas << l;
  } else {
    for (const QModelIndex& i : Grid->selectionModel()->selectedRows())
      linhas << i.row();
    // The selection model gives no promise of row order. Sorting restores the grid's order, which
    // is by product code, so Produtos comes out the same however the rows were clicked.
    std::sort(linhas.begin(), linhas.end());
  }
  Produtos.clear();
  for (int l : std::as_const(linhas)) {
    // One row without a positive difference stops the whole run: the return comes before Refatura,
    // so nothing is billed for the other rows either.
    if (Currency::FromRaw(Grid->item(l, rcDiferenca)->data(Qt::UserRole).toLongLong()) <= Currency(0)) {
      MessageDlg(QStringLiteral("Existem produtos selecionados que não podem ser refaturados pois não há diferença "
                                "de valor a faturar."),
                 mtWarning, mbOK);
      return;
    }
    const QString id = Grid->item(l, rcCodigo)->data(Qt::UserRole).toString();
    // The run is given products, not prices. If product 10 was billed at 5,00 and at 6,00 and both
    // rows are chosen, its id goes in once.
    if (!Produtos.contains(id))
      Produtos << id;
  }
  // Also reached with the box ticked when the grid has no rows.
  if (Produtos.isEmpty()) {
    MessageDlg(QStringLiteral("Nenhum produto foi selecionado para refaturamento."), mtWarning, mbOK);
    return;
  }
  // A fresh module for this run alone; its destructor commits a transaction it started and left
  // open. The lot number that Refatura answers isn't used here.
  TdmRefaturamento dm;
  dm.Refatura(CodColCfo, CodTmvOrigem, CodTmvNovo, CodCfo, PrecoBase, DataInicial, DataFinal, Produtos);
}

// ---------------------------------------------------------------------------
// The parameter dialog

TfdPedeRefat::TfdPedeRefat(QWidget* Owner) : TfQXSParam(Owner)
{
  SetName(QStringLiteral("fdPedeRefat"));
  SetCaption(QStringLiteral("Refaturamento de Movimentos"));
  Position = poScreenCenter;
  auto* pagina = new QWidget(PageCtrl);
  pagina->setObjectName(QStringLiteral("tsParametros"));
  PageCtrl->addTab(pagina, QStringLiteral("Parâmetros"));
  auto* form = new QFormLayout(pagina);
  cbPrecoBase = new QComboBox(pagina);
  cbPrecoBase->setObjectName(QStringLiteral("cbPrecoBase"));
  form->addRow(QStringLiteral("Preço-Base para Refaturamento:"), cbPrecoBase);
  edtDataInicial = new QLineEdit(pagina);
  edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
  edtDataInicial->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  form->addRow(QStringLiteral("Data Inicial:"), edtDataInicial);
  edtDataFinal = new QLineEdit(pagina);
  edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
  edtDataFinal->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  form->addRow(QStringLiteral("Data Final:"), edtDataFinal);
  edtCliente = new QLineEdit(pagina);
  edtCliente->setObjectName(QStringLiteral("edtCliente"));
  form->addRow(QStringLiteral("Cliente:"), edtCliente);
  auto* tipo = new QHBoxLayout;
  cbTipoMov = new QComboBox(pagina);
  cbTipoMov->setObjectName(QStringLiteral("cbTipoMov"));
  tipo->addWidget(cbTipoMov);
  lblNomeTipoMov = new QLabel(pagina);
  lblNomeTipoMov->setObjectName(QStringLiteral("lblNomeTipoMov"));
  tipo->addWidget(lblNomeTipoMov, 1);
  form->addRow(QStringLiteral("Tipo de Movimento"), tipo);
  connect(edtCliente, &QLineEdit::editingFinished, this, Guarded([this] { edtClienteExit(); }));
  // Item data holds the type's code in UserRole and its name in the role after it. Clearing the
  // combo sends index -1, for which itemData is empty, so the label is emptied as well.
  connect(cbTipoMov, &QComboBox::currentIndexChanged, this,
          [this](int I) { lblNomeTipoMov->setText(cbTipoMov->itemData(I, Qt::UserRole + 1).toString()); });
  resize(520, 300);
}

void TfdPedeRefat::DoShow()
{
  // Both combos are refilled on each show, so they are cleared first or their entries would
  // double.
  cbPrecoBase->clear();
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais()) {
    const std::pair<bool, QString> precos[] = {{p->UsaPrecoProd1(), p->NomeDoPrecoProd1()},
                                               {p->UsaPrecoProd2(), p->NomeDoPrecoProd2()},
                                               {p->UsaPrecoProd3(), p->NomeDoPrecoProd3()},
                                               {p->UsaPrecoProd4(), p->NomeDoPrecoProd4()},
                                               {p->UsaPrecoProd5(), p->NomeDoPrecoProd5()}};
    // The item's data is the price number, not its position: with just prices 1 and 4 in use, the
    // second entry carries "4". Readers must therefore use currentData or findData, not the index.
    for (int n = 0; n < 5; ++n)
      if (precos[n].first)
        cbPrecoBase->addItem(precos[n].second.trimmed(), QString::number(n + 1));
  }
  // Added whatever the parameters say, even when there are none, so the combo has at least this
  // entry and index 0 is a valid fallback below.
  cbPrecoBase->addItem(QStringLiteral("Cliente/Fornecedor"), QStringLiteral("F"));
  const int um = cbPrecoBase->findData(QStringLiteral("1"));
  cbPrecoBase->setCurrentIndex(um >= 0 ? um : 0);

  cbTipoMov->clear();
  // Offers as origin the invoicing types whose code starts with 2.2, except the type the new
  // invoices will get.
  ForEachSQLRecord(QStringLiteral("SELECT CODTMV, NOME FROM TTMV WHERE CODCOLIGADA = :1 AND CODTMV LIKE '2.2%' AND "
                                  "FATURA = 1 AND CODTMV <> :2 ORDER BY CODTMV"),
                   {CurrentCodColigada(), CodTmvNovo}, [this](TDataSet* D) {
                     const QString codigo = D->FieldByName(QStringLiteral("CODTMV"))->AsString().trimmed();
                     cbTipoMov->addItem(codigo, codigo);
                     cbTipoMov->setItemData(cbTipoMov->count() - 1,
                                            D->FieldByName(QStringLiteral("NOME"))->AsString().trimmed(),
                                            Qt::UserRole + 1);
                   });
  TfQXSParam::DoShow();
}

void TfdPedeRefat::edtClienteExit()
{
  // The field holds either a typed code or the "code -  name" text written below. Taking the part
  // before the separator lets this run again on its own result: "C001 -  Loja" gives "C001". The
  // separator, one space before the dash and two after, must stay the same in both places.
  const QString codigo = edtCliente->text().section(QStringLiteral(" -  "), 0, 0).trimmed();
  // Reset before the search, so a code that isn't found leaves no earlier customer behind;
  // btnOKClick sees the empty CodCfo and refuses.
  CodCfo.clear();
  CodColCfo = 0;
  if (codigo.isEmpty())
    return;
  QList<int> coligadas{CurrentCodColigada()};
  // Company 0 is searched when the parameters accept global customers. It is skipped if it is
  // already the current one, which would repeat the same query.
  if (ParametrosPecuno()->AceitaCfoGlobal && CurrentCodColigada() != 0)
    coligadas << 0;
  for (int c : std::as_const(coligadas)) {
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral("SELECT CODCFO, NOMEFANTASIA FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                     {c, codigo});
    if (q->Eof())
      continue;
    // The first match wins, so the current company's customer comes before a global one with the
    // same code. CodColCfo keeps the company where it was found, as the product query needs both
    // parts of the key.
    CodColCfo = c;
    CodCfo = q->FieldByName(QStringLiteral("CODCFO"))->AsString().trimmed();
    edtCliente->setText(CodCfo + QStringLiteral(" -  ") +
                        q->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString().trimmed());
    return;
  }
}

void TfdPedeRefat::btnOKClick()
{
  // a failed check leaves the dialog open for the correction
  if (!RefatData(edtDataInicial).isValid()) {
    MessageDlg(QStringLiteral("O campo Data Inicial deve ser preenchido."), mtWarning, mbOK);
    return;
  }
  if (!RefatData(edtDataFinal).isValid()) {
    MessageDlg(QStringLiteral("O campo Data Final deve ser preenchido."), mtWarning, mbOK);
    return;
  }
  // Looks the customer up again from the text as it stands now, so the checks don't depend on the
  // field's own event having run.
  edtClienteExit();
  if (CodCfo.isEmpty()) {
    MessageDlg(QStringLiteral("O campo Cliente deve ser preenchido."), mtWarning, mbOK);
    return;
  }
  if (cbPrecoBase->currentIndex() < 0) {
    MessageDlg(QStringLiteral("O campo Preço-Base para Refaturamento deve ser preenchido."), mtWarning, mbOK);
    return;
  }
  std::unique_ptr<TfdRefaturamento> f(CreateForm<TfdRefaturamento>(nullptr));
  // Everything the product form needs is copied before ShowModal, as its DoShow runs the query
  // with these values.
  f->DataInicial = RefatData(edtDataInicial);
  f->DataFinal = RefatData(edtDataFinal);
  f->CodTmvOrigem = cbTipoMov->currentData().toString();
  f->CodTmvNovo = CodTmvNovo;
  f->CodColCfo = CodColCfo;
  f->CodCfo = CodCfo;
  f->PrecoBase = cbPrecoBase->currentData().toString();
  // Closes this dialog with mrOk whatever the product form answered, cancel included, and also
  // when ShowModal throws.
  const auto fecha = qScopeGuard([this] { SetModalResult(mrOk); });
  f->ShowModal();
}

void TfdPedeRefat::btnCancelarClick() { SetModalResult(mrCancel); }

void RegistraRefaturamento()
{
  RegistraComandoMovimento(QStringLiteral("mnuRefaturar"), RefaturaMovimentos);
  // (IdLoteProcesso) -> true when the lot was undone
  RegisterModuleService(QStringLiteral("ExcluiRefaturamento"), [](const QVariantList& A) {
    TdmRefaturamento dm;
    // A call without arguments gives an empty QVariant, and so lot 0.
    return QVariant(dm.ExcluiRefaturamento(A.value(0).toInt()));
  });
}
