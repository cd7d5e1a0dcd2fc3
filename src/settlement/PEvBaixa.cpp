/*
 * Settles one financial entry through a modal dialog, and cancels a settlement already made. The
 * dialog reads the entry, proposes interest, fine, discount and net value at a date, and keeps
 * those proposals so it can later tell which amounts the user changed. Changing the date
 * recalculates every proposal; changing an amount only moves the net value. OK validates the
 * fields and hands the result to the settlement object, which does the actual work. Both
 * operations are registered as commands of the entry view, chosen by the entry's status.
 */
#include "PEvBaixa.h"
#include "PEmBaixa.h"
#include "PEuBxLan.h"
#include "PEuCalc.h"
#include "PEuLanCancel.h"
#include "PEvLanFin.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QLocale>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kBxFormatoData = QStringLiteral("dd/MM/yyyy");

// The text carries thousands separators and two decimals; BxLeValor removes those separators when
// reading it back.
QString BxDinheiro(Currency V) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(V.ToDouble(), 'f', 2); }

// A typed amount ("1.234,56"); empty is 0.
Currency BxLeValor(QLineEdit* E)
{
  const QString t = E->text().trimmed();
  if (t.isEmpty())
    return Currency();
  Currency v;
  // A dot is taken as a thousands separator and dropped, so "1.234,56" is parsed as "1234,56".
  if (!Currency::TryParse(QString(t).remove(u'.'), v))
    throw Exception(QStringLiteral("\"%1\" não é um valor válido.").arg(t));
  // Discount is typed as a positive amount as well; ValorLiquido does the subtracting.
  if (v < Currency())
    throw Exception(QStringLiteral("Nenhum valor pode ser negativo."));
  return v;
}

// A typed date (dd/mm/aaaa); an empty text is no date.
QDate BxLeData(QLineEdit* E)
{
  const QString t = E->text().trimmed();
  if (t.isEmpty() || t == u"/  /")
    return QDate();
  const QDate d = QDate::fromString(t, kBxFormatoData);
  if (!d.isValid())
    throw Exception(QStringLiteral("\"%1\" não é uma data válida.").arg(t));
  return d;
}

// Throws when the entry does not exist, so callers can read fields without testing for an empty
// result. The caller owns the query and must keep it alive while using its fields.
std::unique_ptr<TQXSQuery> BxLeLancamento(int Coligada, int IdLan)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"), {Coligada, IdLan});
  if (q->IsEmpty())
    throw Exception(QStringLiteral("Lançamento ref. \"%1\" não encontrado.").arg(IdLan));
  return q;
}

QLineEdit* BxCampo(QWidget* Owner, const char* Nome)
{
  auto* e = new QLineEdit(Owner);
  e->setObjectName(QString::fromLatin1(Nome));
  return e;
}

}  // namespace

// Controls are created before the entry is read because Calcula writes into them. An entry that is
// not found makes the constructor throw, so the dialog is never shown empty.
TfvBaixa::TfvBaixa(int Coligada, int IdLan, QWidget* Owner)
    : TForm(Owner), FColigada(Coligada), FIdLan(IdLan), FBxLan(std::make_unique<TBxLan>())
{
  SetName(QStringLiteral("fvBaixa"));
  SetCaption(QStringLiteral("Baixa de Lançamento"));
  SetBorderStyle(bsDialog);
  auto* layout = new QVBoxLayout(this);
  lblLancamento = new QLabel(this);
  lblLancamento->setObjectName(QStringLiteral("lblLancamento"));
  layout->addWidget(lblLancamento);
  auto* campos = new QFormLayout();
  const auto linha = [&](const char* Rotulo, QWidget* Controle) {
    auto* l = new QLabel(QString::fromUtf8(Rotulo), this);
    l->setBuddy(Controle);
    campos->addRow(l, Controle);
  };
  edtDataBaixa = BxCampo(this, "edtDataBaixa");
  linha("Data da Baixa", edtDataBaixa);
  edtCodCxa = BxCampo(this, "edtCodCxa");
  linha("Conta/Caixa", edtCodCxa);
  edtJuros = BxCampo(this, "edtJuros");
  linha("Juros", edtJuros);
  edtMulta = BxCampo(this, "edtMulta");
  linha("Multa", edtMulta);
  edtDesconto = BxCampo(this, "edtDesconto");
  linha("Desconto", edtDesconto);
  lblValorLiquido = new QLabel(this);
  lblValorLiquido->setObjectName(QStringLiteral("lblValorLiquido"));
  linha("Valor Líquido", lblValorLiquido);
  edtValorBaixa = BxCampo(this, "edtValorBaixa");
  linha("Valor da Baixa", edtValorBaixa);
  edtVencimentoParcela = BxCampo(this, "edtVencimentoParcela");
  linha("Vencimento da Parcela", edtVencimentoParcela);
  edtNumeroDocParcela = BxCampo(this, "edtNumeroDocParcela");
  edtNumeroDocParcela->setMaxLength(40);
  linha("Número do Documento da Parcela", edtNumeroDocParcela);
  layout->addLayout(campos);
  auto* botoes = new QHBoxLayout();
  botoes->addStretch();
  btnOK = AddButton(this, botoes, "btnOK", QStringLiteral("OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  layout->addLayout(botoes);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  BindModalResult(btnCancelar, mrCancel);
  connect(edtDataBaixa, &QLineEdit::editingFinished, this, Guarded([this] { edtDataBaixaExit(); }));
  // editingFinished comes from the user leaving the field or pressing Enter, not from setText, so
  // the amounts written by Calcula and MostraValorLiquido do not trigger this handler again.
  for (QLineEdit* e : {edtJuros, edtMulta, edtDesconto, edtValorBaixa})
    connect(e, &QLineEdit::editingFinished, this, Guarded([this] { ValoresExit(); }));

  const auto q = BxLeLancamento(FColigada, FIdLan);
  const auto f = [&q](const char* Nome) { return q->FieldByName(QString::fromLatin1(Nome)); };
  // The four texts go into a single arg call, so a document number that happens to contain
  // something like "%4" is not substituted in turn.
  lblLancamento->setText(QStringLiteral("Ref. %1 - Documento %2 - %3 - Vencimento %4 - Valor Original %5")
                             .arg(FIdLan)
                             .arg(f("NUMERODOCUMENTO")->AsString(), f("CODCFO")->AsString(),
                                  f("DATAVENCIMENTO")->AsDateTime().date().toString(kBxFormatoData),
                                  BxDinheiro(f("VALORORIGINAL")->AsCurrency())));
  edtCodCxa->setText(f("CODCXA")->AsString());
  edtNumeroDocParcela->setText(f("NUMERODOCUMENTO")->AsString());
  // the remainder keeps the entry's document type
  FTipoDoc = f("CODTDO")->AsString();
  TBaixa* baixa = BaixaAtual();
  QDate data = baixa ? baixa->DataBaixaPadrao(q.get(), false) : QDate();
  // The application's base date stands in when there is no current settlement object or it offers
  // no valid date.
  if (!data.isValid())
    data = QXSApplication()->GetDataBase();
  Calcula(data);
  resize(560, sizeHint().height());
}

TfvBaixa::~TfvBaixa() = default;

// Reads the entry again and replaces everything typed in the amount fields with the proposal for
// Data. FJuros, FMulta, FDesconto and FLiquido become the baseline against which later typing is
// measured, so they must change together with the fields.
void TfvBaixa::Calcula(const QDate& Data)
{
  const auto q = BxLeLancamento(FColigada, FIdLan);
  TValoresLan v;
  InicializaValoresLan(v);
  CalculaValorAtualizado(q.get(), v, true, Data, false, true, false);
  FData = Data;
  FJuros = v.Juros;
  FMulta = v.Multa;
  FDesconto = v.Desconto;
  FLiquido = CalculaValorLiquido(q.get(), nullptr, true, Data);
  edtDataBaixa->setText(Data.toString(kBxFormatoData));
  edtJuros->setText(BxDinheiro(FJuros));
  edtMulta->setText(BxDinheiro(FMulta));
  edtDesconto->setText(BxDinheiro(FDesconto));
  // The proposal is kept as text, exactly as displayed, so that MostraValorLiquido can recognise a
  // field the user has not touched.
  FValorProposto = BxDinheiro(FLiquido);
  edtValorBaixa->setText(FValorProposto);
  MostraValorLiquido();
}

// Applies only the differences from the proposal to the calculated net. With a net of 1,000.00 and
// proposed interest of 10.00, typing 15.00 gives 1,005.00; raising the discount by 5.00 brings it
// back to 1,000.00. Throws if one of the three fields is not a valid amount.
Currency TfvBaixa::ValorLiquido() const
{
  return FLiquido + (BxLeValor(edtJuros) - FJuros) + (BxLeValor(edtMulta) - FMulta) -
         (BxLeValor(edtDesconto) - FDesconto);
}

void TfvBaixa::MostraValorLiquido()
{
  Currency liquido = FLiquido;
  Currency valor = liquido;
  try {
    liquido = ValorLiquido();
    // An untouched settlement value follows the new net; one typed by the user stays, even if it
    // now makes the settlement partial.
    if (edtValorBaixa->text().trimmed() == FValorProposto) {
      FValorProposto = BxDinheiro(liquido);
      edtValorBaixa->setText(FValorProposto);
    }
    valor = BxLeValor(edtValorBaixa);
  } catch (const Exception&) {
    // a value still being typed is judged at OK
  }
  lblValorLiquido->setText(BxDinheiro(liquido));
  // Instalment fields apply only when something remains to be paid: 400.00 of 1,000.00 enables
  // them, while 0.00 or the full 1,000.00 does not.
  const bool parcial = valor > Currency() && valor < liquido;
  edtVencimentoParcela->setEnabled(parcial);
  edtNumeroDocParcela->setEnabled(parcial);
}

void TfvBaixa::edtDataBaixaExit()
{
  const QDate data = BxLeData(edtDataBaixa);
  // Merely passing through the field must not recalculate, since that would discard amounts
  // already typed. An empty date is tolerated here and refused at OK.
  if (data.isValid() && data != FData)
    Calcula(data);
}

void TfvBaixa::ValoresExit() { MostraValorLiquido(); }

// Each check throws before the settlement object is touched, so a refusal leaves the dialog open
// with the typed values.
void TfvBaixa::btnOKClick()
{
  const QDate data = BxLeData(edtDataBaixa);
  if (!data.isValid())
    throw Exception(QStringLiteral("A data da baixa deve ser preenchida."));
  // Must come before the amounts are read, because Calcula rewrites their fields.
  if (data != FData)
    Calcula(data);
  const QString conta = edtCodCxa->text().trimmed();
  if (conta.isEmpty())
    throw Exception(QStringLiteral("Uma conta/caixa deve ser selecionada."));
  const Currency juros = BxLeValor(edtJuros);
  const Currency multa = BxLeValor(edtMulta);
  const Currency desconto = BxLeValor(edtDesconto);
  const Currency liquido = ValorLiquido();
  const Currency valor = BxLeValor(edtValorBaixa);
  if (valor <= Currency())
    throw Exception(QStringLiteral("O valor da baixa deve ser maior que zero."));
  // The limit is the net including the user's own changes, so raising the interest also raises the
  // highest value accepted.
  if (valor > liquido)
    throw Exception(QStringLiteral("Valor da baixa(%1) maior que o valor líquido do lançamento (%2).")
                        .arg(BxDinheiro(valor), BxDinheiro(liquido)));
  const bool parcial = valor < liquido;
  QDate vencimento;
  if (parcial) {
    vencimento = BxLeData(edtVencimentoParcela);
    if (!vencimento.isValid())
      throw Exception(QStringLiteral("O vencimento da parcela deve ser preenchido."));
  }
  TDadosBaixa* d = FBxLan->Dados();
  // The settlement object lives as long as the dialog and OK can be pressed again after a failure,
  // so its data is initialised on each attempt, ahead of the setters.
  d->Inicializa();
  FBxLan->SetDataBaixa(data);
  FBxLan->SetCodColCxa(FColigada);
  FBxLan->SetCodCxa(conta);
  // what the user changed stands as typed, zero included; untouched values are the ones
  // proposed at the date
  if (juros != FJuros || multa != FMulta || desconto != FDesconto) {
    // One change fixes all three amounts: if only the interest goes from 10.00 to 0.00, the fine
    // and discount are sent along as they stand in their fields.
    d->ValoresInformadosFixos = true;
    FBxLan->SetJuros(juros);
    FBxLan->SetDesconto(desconto);
    d->MultaInformada = multa;
  }
  // A value is passed only for a partial settlement. Paying 400.00 of 1,000.00 sends the value and
  // the data of the remaining instalment; paying the full net sends neither.
  if (parcial) {
    FBxLan->SetValorBaixa(valor);
    FBxLan->SetVencimentoParcela(vencimento);
    FBxLan->SetTipoDocParcela(FTipoDoc);
    FBxLan->SetNumeroDocParcela(edtNumeroDocParcela->text().trimmed());
  }
  FBxLan->Baixar(FIdLan);
  // Reached only if Baixar did not throw, so mrOk means the settlement was carried out.
  SetModalResult(mrOk);
}

bool BaixaLancamento(int Coligada, int IdLan)
{
  TfvBaixa dlg(Coligada, IdLan, nullptr);
  return dlg.ShowModal() == mrOk;
}

// Returns false, without an exception, when validation declines. The confirmation callback is
// installed before ValidaCancelamentoBaixa is called and answers 6 for yes and 7 for anything
// else, including a closed dialog.
bool CancelaBaixaLancamento(int Coligada, int IdLan)
{
  TCancel cancel;
  cancel.IniciaCancelamentoBaixas();
  cancel.OnConfirmaCancelamentoBaixa = [IdLan](void*, QVariant& Resposta) {
    Resposta = MessageDlg(QStringLiteral("Confirma o cancelamento da baixa do lançamento ref. \"%1\" ?").arg(IdLan),
                          mtConfirmation, mbYes | mbNo) == mrYes
                   ? 6
                   : 7;
  };
  {
    // The inner block ends the life of this query before CancelaBaixa starts working on the entry.
    const auto q = BxLeLancamento(Coligada, IdLan);
    // A link to either a return or a credit note is enough to count as linked.
    const bool vinculado = !q->FieldByName(QStringLiteral("IDDEVOLUCAO"))->IsNull() ||
                           !q->FieldByName(QStringLiteral("IDNOTACREDITO"))->IsNull();
    if (!cancel.ValidaCancelamentoBaixa(q.get(), vinculado))
      return false;
  }
  TBxLan bx;
  bx.CancelaBaixa(IdLan);
  return true;
}

// Each command pairs a state test with its action. The tests exclude each other, status 0 for
// settling and 1 for cancelling, so an entry never qualifies for both. The boolean results of the
// actions are dropped here.
void RegistraBaixaLancamento()
{
  RegistraComandoLanFin({QStringLiteral("btnBaixar"), QStringLiteral("Baixar"),
                         [](const TLanFinAtual& L) { return L.StatusLan == 0; },
                         [](const TLanFinAtual& L) { BaixaLancamento(L.Coligada, L.IdLan); }});
  RegistraComandoLanFin({QStringLiteral("btnCancelarBaixa"), QStringLiteral("Cancelar Baixa"),
                         [](const TLanFinAtual& L) { return L.StatusLan == 1; },
                         [](const TLanFinAtual& L) { CancelaBaixaLancamento(L.Coligada, L.IdLan); }});
}
