/*
 * Runs the cash statement window: it loads one account's lines for a period, enters new lines, and
 * changes the state of the chosen one. Everything works on the module's shared qExtrato dataset,
 * which Carrega reopens and copies into the grid as text. The grid's first column carries IDXCX,
 * and the operations use it to find the record again. Each operation takes the chosen id, asks for
 * a date where one is needed, calls the module and reloads, also after a failure. New lines go
 * through Append, Post and Salva, and HabilitaEdicao switches the window between browsing and
 * editing.
 */
#include "PEvXCx.h"
#include "PEmXCx.h"
#include "PEDadosApp.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TfvXCx* fvXCx = nullptr;

namespace {

// Largura is a maximum width in pixels; the default 0 leaves the field free to stretch, as
// edtHistorico does.
QLineEdit* Edit(QWidget* Owner, const char* Nome, int Largura = 0)
{
  auto* e = new QLineEdit(Owner);
  e->setObjectName(QString::fromLatin1(Nome));
  if (Largura > 0)
    e->setMaximumWidth(Largura);
  return e;
}

QPushButton* Botao(QWidget* Owner, const char* Nome, const QString& Texto)
{
  auto* b = new QPushButton(Texto, Owner);
  b->setObjectName(QString::fromLatin1(Nome));
  return b;
}

// Turns typed text into a date or throws, so callers never get an invalid date from it. An empty
// field is refused, and so is an impossible day such as 31/02/2024.
QDate LeData(const QString& Texto)
{
  const QDate d = QDate::fromString(Texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid())
    throw Exception(QStringLiteral("\"%1\" não é uma data válida.").arg(Texto.trimmed()));
  return d;
}

// Formats with the Brazilian separators whatever the system locale is: 1234.5 becomes "1.234,50".
// The result is for display only; amounts are read from the dataset, not back from these texts.
QString Dinheiro(Currency V) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(V.ToDouble(), 'f', 2); }

}  // namespace

// Takes the module with GetPEmXCx, which the destructor gives back. No statement is loaded here:
// the grid stays empty until the account is entered, "Atualizar" is pressed or "Novo" needs an
// open dataset.
TfvXCx::TfvXCx(QWidget* Owner) : TfQXSChild(Owner), FModulo(GetPEmXCx())
{
  SetName(QStringLiteral("fvXCx"));
  SetCaption(QStringLiteral("Extratos de Caixa"));
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  edtConta = Edit(this, "edtConta", 120);
  edtDataInicial = Edit(this, "edtDataInicial", 100);
  edtDataFinal = Edit(this, "edtDataFinal", 100);
  const QDate hoje = QDate::currentDate();
  // The period starts as the current month to date: opened on 17 May, it runs from 01/05 to 17/05.
  edtDataInicial->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
  edtDataFinal->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
  btnAtualizar = Botao(this, "btnAtualizar", QStringLiteral("Atualizar"));
  topo->addWidget(new QLabel(QStringLiteral("Conta/Caixa:"), this));
  topo->addWidget(edtConta);
  topo->addWidget(new QLabel(QStringLiteral("Período:"), this));
  topo->addWidget(edtDataInicial);
  topo->addWidget(new QLabel(QStringLiteral("a"), this));
  topo->addWidget(edtDataFinal);
  topo->addWidget(btnAtualizar);
  topo->addStretch();
  raiz->addLayout(topo);

  grdExtrato = new QTableWidget(0, 8, this);
  grdExtrato->setObjectName(QStringLiteral("grdExtrato"));
  grdExtrato->setHorizontalHeaderLabels({QStringLiteral("Ref."), QStringLiteral("Data"), QStringLiteral("Tipo"),
                                         QStringLiteral("Número Documento"), QStringLiteral("Histórico"),
                                         QStringLiteral("Valor"), QStringLiteral("Compensado"),
                                         QStringLiteral("Valor em Reais")});
  // Column 7, the value in reais, stays hidden until Carrega finds that the account is in a
  // foreign currency.
  grdExtrato->setColumnHidden(7, true);
  grdExtrato->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdExtrato->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdExtrato->horizontalHeader()->setStretchLastSection(true);
  raiz->addWidget(grdExtrato, 1);

  auto* saldos = new QHBoxLayout;
  lblSaldoInstantaneo = new QLabel(this);
  lblSaldoInstantaneo->setObjectName(QStringLiteral("lblSaldoInstantaneo"));
  lblSaldoNaoCompensado = new QLabel(this);
  lblSaldoNaoCompensado->setObjectName(QStringLiteral("lblSaldoNaoCompensado"));
  saldos->addWidget(new QLabel(QStringLiteral("Saldo Instantâneo:"), this));
  saldos->addWidget(lblSaldoInstantaneo);
  saldos->addSpacing(24);
  saldos->addWidget(new QLabel(QStringLiteral("Saldo Não Compensado:"), this));
  saldos->addWidget(lblSaldoNaoCompensado);
  saldos->addSpacing(24);
  lblMoeda = new QLabel(this);
  lblMoeda->setObjectName(QStringLiteral("lblMoeda"));
  lblMoeda->hide();
  saldos->addWidget(lblMoeda);
  saldos->addStretch();
  raiz->addLayout(saldos);

  auto* grade = new QGridLayout;
  cbTipo = new QComboBox(this);
  cbTipo->setObjectName(QStringLiteral("cbTipo"));
  // The type number travels as the item's data, so btnSalvarClick reads it from there and does not
  // depend on the position or the wording in the list.
  for (int t : {1, 2, 3})
    cbTipo->addItem(DescricaoTipoXCx(t), t);
  edtData = Edit(this, "edtData", 100);
  edtDocumento = Edit(this, "edtDocumento", 160);
  edtHistorico = Edit(this, "edtHistorico");
  edtValor = Edit(this, "edtValor", 140);
  edtContaDestino = Edit(this, "edtContaDestino", 120);
  chkCompensado = new QCheckBox(QStringLiteral("Compensado"), this);
  chkCompensado->setObjectName(QStringLiteral("chkCompensado"));
  grade->addWidget(new QLabel(QStringLiteral("Tipo"), this), 0, 0);
  grade->addWidget(cbTipo, 0, 1);
  grade->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 2);
  grade->addWidget(edtData, 0, 3);
  grade->addWidget(new QLabel(QStringLiteral("Número Documento"), this), 0, 4);
  grade->addWidget(edtDocumento, 0, 5);
  grade->addWidget(new QLabel(QStringLiteral("Histórico"), this), 1, 0);
  grade->addWidget(edtHistorico, 1, 1, 1, 5);
  grade->addWidget(new QLabel(QStringLiteral("Valor"), this), 2, 0);
  grade->addWidget(edtValor, 2, 1);
  grade->addWidget(new QLabel(QStringLiteral("Conta/Caixa Destino"), this), 2, 2);
  grade->addWidget(edtContaDestino, 2, 3);
  grade->addWidget(chkCompensado, 2, 5);
  raiz->addLayout(grade);

  auto* botoes = new QHBoxLayout;
  btnNovo = Botao(this, "btnNovo", QStringLiteral("Novo"));
  btnSalvar = Botao(this, "btnSalvar", QStringLiteral("Salvar"));
  btnCancelar = Botao(this, "btnCancelar", QStringLiteral("Cancelar"));
  btnCompensar = Botao(this, "btnCompensar", QStringLiteral("Compensar"));
  btnDescompensar = Botao(this, "btnDescompensar", QStringLiteral("Cancelar Compensação"));
  btnCancelarExtrato = Botao(this, "btnCancelarExtrato", QStringLiteral("Cancelar"));
  btnEstornar = Botao(this, "btnEstornar", QStringLiteral("Estornar"));
  auto* operacoes = new QHBoxLayout;
  operacoes->addWidget(btnCompensar);
  operacoes->addWidget(btnDescompensar);
  operacoes->addWidget(btnCancelarExtrato);
  operacoes->addWidget(btnEstornar);
  operacoes->addStretch();
  // Index 2 puts this row right below the grid, ahead of the balances and the entry fields that
  // were already added to raiz. Adding another layout before the grid would require changing the
  // index.
  raiz->insertLayout(2, operacoes);
  botoes->addStretch();
  botoes->addWidget(btnNovo);
  botoes->addWidget(btnSalvar);
  botoes->addWidget(btnCancelar);
  raiz->addLayout(botoes);

  connect(btnAtualizar, &QPushButton::clicked, this, Guarded([this] { btnAtualizarClick(); }));
  // Leaving the account field or pressing Enter in it reloads the list, through the same handler
  // and the same checks as the button.
  connect(edtConta, &QLineEdit::editingFinished, this, Guarded([this] { btnAtualizarClick(); }));
  connect(btnNovo, &QPushButton::clicked, this, Guarded([this] { btnNovoClick(); }));
  connect(btnSalvar, &QPushButton::clicked, this, Guarded([this] { btnSalvarClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { btnCancelarClick(); }));
  connect(btnCompensar, &QPushButton::clicked, this, Guarded([this] { btnCompensarClick(); }));
  connect(btnDescompensar, &QPushButton::clicked, this, Guarded([this] { btnDescompensarClick(); }));
  connect(btnCancelarExtrato, &QPushButton::clicked, this, Guarded([this] { btnCancelarExtratoClick(); }));
  connect(btnEstornar, &QPushButton::clicked, this, Guarded([this] { btnEstornarClick(); }));
  connect(grdExtrato, &QTableWidget::currentCellChanged, this, [this] { HabilitaOperacoes(); });
  // Has to come after every widget and FModulo exist, because it touches the entry fields and,
  // through HabilitaOperacoes, the grid and the dataset.
  HabilitaEdicao(false);
  resize(900, 560);
  setMinimumSize(720, 460);
}

// The global pointer is cleared only when it refers to this window, so destroying another instance
// leaves it alone. Cancela must run before ReleasePEmXCx, while the module is still held.
TfvXCx::~TfvXCx()
{
  if (fvXCx == this)
    fvXCx = nullptr;
  FModulo->Cancela();
  ReleasePEmXCx();
}

// Switches the entry fields on or off as a group. "Novo" is available only outside editing and
// with an account typed, so this must be called again after the account changes, as
// btnAtualizarClick does.
void TfvXCx::HabilitaEdicao(bool Editando)
{
  for (QWidget* w : std::initializer_list<QWidget*>{cbTipo, edtData, edtDocumento, edtHistorico, edtValor,
                                                    edtContaDestino, chkCompensado, btnSalvar, btnCancelar})
    w->setEnabled(Editando);
  btnNovo->setEnabled(!Editando && !edtConta->text().trimmed().isEmpty());
  HabilitaOperacoes();
}

// Reads the id back from the text of column 0, so IDXCX must remain the first column filled by
// Carrega. It gives 0 with no current row or while the row has no item yet.
int TfvXCx::LinhaEscolhida() const
{
  const int r = grdExtrato->currentRow();
  if (r < 0 || !grdExtrato->item(r, 0))
    return 0;
  return grdExtrato->item(r, 0)->text().toInt();
}

// Enables the operations according to the record behind the chosen row. Locate moves the dataset's
// cursor, and it is tried only outside insert and edit so that a record being typed is not left.
void TfvXCx::HabilitaOperacoes()
{
  TDataSet* d = FModulo->qExtrato;
  const int id = LinhaEscolhida();
  const bool editando = d->State() == dsInsert || d->State() == dsEdit;
  const bool ok = id > 0 && !editando && d->Active() && d->Locate(QStringLiteral("IDXCX"), id, {});
  // Null counts as 0, so a line with no COMPENSADO can be cleared and one with no ESTORNADO can be
  // reversed.
  const auto f = [d](const char* N) {
    TField* c = d->FieldByName(QString::fromLatin1(N));
    return c->IsNull() ? 0 : c->AsInteger();
  };
  // With no usable line the value is -1, which matches neither 0 nor 1. A value of 2 turns all
  // four operations off, since cancelling and reversing both exclude it.
  const int compensado = ok ? f("COMPENSADO") : -1;
  btnCompensar->setEnabled(ok && compensado == 0);
  btnDescompensar->setEnabled(ok && compensado == 1);
  btnCancelarExtrato->setEnabled(ok && compensado != 2);
  // only the kinds that have a reversing kind, once
  btnEstornar->setEnabled(ok && compensado != 2 && TXCx::TipoEstorno(f("TIPO")) != 0 && f("ESTORNADO") != 1);
}

// Proposes the application's base date, not the computer's date. An invalid result means only that
// the user gave up; a badly typed date throws from LeData instead.
QDate TfvXCx::PedeData(const QString& Titulo, const QString& Pergunta)
{
  QString texto = PEDadosApp()->GetDataBase().toString(QStringLiteral("dd/MM/yyyy"));
  if (!InputQuery(Titulo, Pergunta, texto))
    return QDate();
  return LeData(texto);
}

// Answering No to the second question does not stop the operation: the line is still cleared, with
// concilia false. Only giving up on the date ends it.
void TfvXCx::btnCompensarClick()
{
  const int id = LinhaEscolhida();
  if (id <= 0)
    return;
  const QDate data = PedeData(QStringLiteral("Compensar"), QStringLiteral("Data de compensação:"));
  if (!data.isValid())
    return;
  const bool concilia =
      MessageDlg(QStringLiteral("Marcar o extrato também como conciliado?"), mtConfirmation, mbYes | mbNo) == mrYes;
  try {
    FModulo->CompensaExtrato(CodColigadaAtual(), id, concilia, data);
  } catch (...) {
    // Reloads before passing the error on, so the grid, balances and buttons reflect the stored
    // state and not the one before the attempt.
    Carrega();
    throw;
  }
  Carrega();
}

void TfvXCx::btnDescompensarClick()
{
  const int id = LinhaEscolhida();
  if (id <= 0)
    return;
  try {
    FModulo->DescompensaExtrato(CodColigadaAtual(), id);
  } catch (...) {
    Carrega();
    throw;
  }
  Carrega();
}

void TfvXCx::btnCancelarExtratoClick()
{
  const int id = LinhaEscolhida();
  if (id <= 0)
    return;
  const QDate data = PedeData(QStringLiteral("Cancelar"), QStringLiteral("Data do cancelamento:"));
  if (!data.isValid())
    return;
  try {
    // CancelaExtrato receives the dataset itself, so the cursor must be on the chosen line first.
    // The list may have changed since it was shown, hence the error when the id is no longer
    // found.
    TDataSet* d = FModulo->qExtrato;
    if (!d->Locate(QStringLiteral("IDXCX"), id, {}))
      throw Exception(QStringLiteral("Extrato não encontrado."));
    FModulo->CancelaExtrato(d, QString(), data, true, -1, QString(), false, data);
  } catch (...) {
    Carrega();
    throw;
  }
  Carrega();
}

// Reversal works on a dataset opened for the single line, so the list's filter is saved first and
// restored on both the success and the failure path. Without that, the module would keep the
// filter of the single line.
void TfvXCx::btnEstornarClick()
{
  const int id = LinhaEscolhida();
  if (id <= 0)
    return;
  const QDate data = PedeData(QStringLiteral("Estornar"), QStringLiteral("Data do estorno:"));
  if (!data.isValid())
    return;
  const TFiltroExtrato lista = FModulo->FiltroExtrato();
  try {
    TFiltroExtrato anterior;
    FModulo->AbreExtrato(CodColigadaAtual(), id, anterior);
    FModulo->EstornaExtrato(QString(), data);
  } catch (...) {
    FModulo->RestauraExtrato(lista);
    Carrega();
    throw;
  }
  FModulo->RestauraExtrato(lista);
  Carrega();
}

// Does nothing while a line is being entered or changes are unsaved, because reopening the dataset
// would discard them. This matters since the account field can trigger it during editing.
void TfvXCx::btnAtualizarClick()
{
  if (FModulo->qExtrato->UpdatesPending() || FModulo->qExtrato->State() == dsInsert)
    return;
  Carrega();
  HabilitaEdicao(false);
}

// Both dates are parsed before the dataset is reopened, so a bad date throws and leaves the
// current list on screen.
void TfvXCx::Carrega()
{
  const QString conta = edtConta->text().trimmed();
  const QDate ini = LeData(edtDataInicial->text()), fim = LeData(edtDataFinal->text());
  const int coligada = CodColigadaAtual();
  FModulo->AbreExtratoConta(coligada, conta, ini, fim);
  TDataSet* d = FModulo->qExtrato;
  // a foreign-currency account shows its currency and the lines' values in reais
  QString moeda;
  GetMoedaContaCaixa(coligada, conta, moeda);
  const bool estrangeira = !conta.isEmpty() && UsaMoedaEstrangeira(moeda);
  lblMoeda->setText(estrangeira ? QStringLiteral("Moeda: %1").arg(moeda) : QString());
  lblMoeda->setVisible(estrangeira);
  grdExtrato->setColumnHidden(7, !estrangeira);
  grdExtrato->setRowCount(0);
  for (d->First(); !d->Eof(); d->Next()) {
    const int r = grdExtrato->rowCount();
    grdExtrato->insertRow(r);
    const auto f = [d](const char* N) { return d->FieldByName(QString::fromLatin1(N)); };
    // The order must follow the grid's headers, with IDXCX first for LinhaEscolhida. Only
    // COMPENSADO 1 reads "Sim"; 0 and 2 both read "Não".
    const QStringList textos{f("IDXCX")->AsString(),
                             f("DATA")->IsNull() ? QString()
                                                 : f("DATA")->AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                             DescricaoTipoXCx(f("TIPO")->AsInteger()),
                             f("NUMERODOCUMENTO")->AsString(),
                             f("HISTORICO")->AsString(),
                             Dinheiro(f("VALOR")->AsCurrency()),
                             f("COMPENSADO")->AsInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"),
                             Dinheiro(f("VALOREMREAIS")->AsCurrency())};
    for (int c = 0; c < textos.size(); ++c)
      grdExtrato->setItem(r, c, new QTableWidgetItem(textos.at(c)));
  }
  // The balances are the ones stored for the account, not a sum of the lines shown, so changing
  // the period does not alter them.
  auto q = OpenSQLQuery(QStringLiteral("SELECT SALDOINSTANTANEO, SALDONAOCOMPENSADO FROM FCXA WHERE CODCOLIGADA = :1 "
                                       "AND CODCXA = :2"),
                        {coligada, conta});
  const auto saldo = [&q](const char* N) {
    // An account without a row, or a null balance, shows as 0,00.
    TField* f = q->IsEmpty() ? nullptr : q->FieldByName(QString::fromLatin1(N));
    return Dinheiro(f && !f->IsNull() ? f->AsCurrency() : Currency());
  };
  lblSaldoInstantaneo->setText(saldo("SALDOINSTANTANEO"));
  lblSaldoNaoCompensado->setText(saldo("SALDONAOCOMPENSADO"));
  HabilitaOperacoes();
}

void TfvXCx::btnNovoClick()
{
  // Append needs an open dataset, which is not there yet when "Novo" is the first action in the
  // window.
  if (!FModulo->qExtrato->Active())
    Carrega();
  FModulo->qExtrato->Append();
  // The date comes from the record just appended, so this line must follow Append.
  edtData->setText(
      FModulo->qExtrato->FieldByName(QStringLiteral("DATA"))->AsDate().toString(QStringLiteral("dd/MM/yyyy")));
  for (QLineEdit* e : {edtDocumento, edtHistorico, edtValor, edtContaDestino})
    e->clear();
  chkCompensado->setChecked(false);
  HabilitaEdicao(true);
  cbTipo->setFocus();
}

void TfvXCx::btnSalvarClick()
{
  TDataSet* d = FModulo->qExtrato;
  if (d->State() != dsInsert && d->State() != dsEdit)
    return;
  const auto f = [d](const char* N) { return d->FieldByName(QString::fromLatin1(N)); };
  // Date and amount are checked before any field is written, so a typing error leaves the record
  // untouched and still in editing. Thousands points are removed first: 1.234,56 reaches the
  // parser as 1234,56.
  const QDate data = LeData(edtData->text());
  Currency valor;
  if (!Currency::TryParse(edtValor->text().trimmed().remove(u'.'), valor))
    throw Exception(QStringLiteral("\"%1\" não é um valor válido.").arg(edtValor->text().trimmed()));
  const int tipo = cbTipo->currentData().toInt();
  const int coligada = CodColigadaAtual();
  f("TIPO")->SetAsInteger(tipo);
  f("CODCOLCXA")->SetAsInteger(coligada);
  f("CODCXA")->SetAsString(edtConta->text().trimmed());
  f("DATA")->SetAsDateTime(data.startOfDay());
  f("NUMERODOCUMENTO")->SetAsString(edtDocumento->text().trimmed());
  f("HISTORICO")->SetAsString(edtHistorico->text());
  f("VALOR")->SetAsCurrency(valor);
  f("CODFILIAL")->SetAsInteger(1);
  // Only type 3 has a destination account, and it is taken in the same coligada as the source.
  if (tipo == 3) {
    f("CODCOLCXATRANSF")->SetAsInteger(coligada);
    f("CODCXATRANSF")->SetAsString(edtContaDestino->text().trimmed());
  }
  // A line entered as already cleared takes its own date as the clearing date.
  if (chkCompensado->isChecked()) {
    f("COMPENSADO")->SetAsInteger(1);
    f("DATACOMPENSACAO")->SetAsDateTime(data.startOfDay());
  }
  d->Post();
  // Post has already ended the insert state when Salva runs. If Salva fails, Edit puts the record
  // back in dsEdit, which the test at the top accepts, so "Salvar" can be pressed again with the
  // fields still enabled.
  try {
    FModulo->Salva();
  } catch (...) {
    // the line stays for the user to correct
    d->Edit();
    throw;
  }
  HabilitaEdicao(false);
  Carrega();
}

// The module drops the pending entry first; only then can Carrega reopen the list without it.
void TfvXCx::btnCancelarClick()
{
  FModulo->Cancela();
  HabilitaEdicao(false);
  Carrega();
}
