/*
 * Asks for the product, period, slot, branch and location of a stock card and sends them to
 * ImprimeFichaEstoque, either for viewing or for printing. Both buttons go through Opcoes, which
 * reads and checks the fields and throws on bad input, so nothing is printed from a half-read
 * form. Leaving the product field looks up its name for display, without affecting the options.
 * The registration function ties the dialog to a target name and to the hosted menu action.
 */
#include "MDdRelFichaEstoque.h"
#include "MDRelFichaEstoque.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDateEdit.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "interop/HostedObjects.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {

// An empty text is no date; anything else must be one.
QDate FchDataDigitada(const QLineEdit* Edit)
{
  const QString texto = Edit->text().trimmed();
  if (texto.isEmpty())
    return QDate();
  QDateTime d;
  // The message quotes the text as typed, so the user can tell which of the two date fields was
  // refused.
  if (!TryTextToDate(texto, false, d))
    throw Exception(QStringLiteral("%1 não é uma data válida").arg(texto));
  return d.date();
}

}  // namespace

TfdRelFichaEstoque::TfdRelFichaEstoque(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdRelFichaEstoque"));
  SetCaption(QStringLiteral("Ficha Físico-Financeira"));
  SetBorderStyle(bsDialog);
  auto* lay = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  auto edit = [this](const char* Nome) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(Nome));
    return e;
  };
  edtProduto = edit("edtProduto");
  lblNomeProduto = new QLabel(this);
  lblNomeProduto->setObjectName(QStringLiteral("lblNomeProduto"));
  edtDataIni = edit("edtDataIni");
  edtDataFim = edit("edtDataFim");
  edtSaldo = new QSpinBox(this);
  edtSaldo->setObjectName(QStringLiteral("edtSaldo"));
  edtSaldo->setRange(1, 10);
  edtSaldo->setValue(2);
  edtFilial = edit("edtFilial");
  edtLocal = edit("edtLocal");
  campos->addRow(QStringLiteral("Produto:"), edtProduto);
  campos->addRow(QString(), lblNomeProduto);
  campos->addRow(QStringLiteral("Data inicial:"), edtDataIni);
  campos->addRow(QStringLiteral("Data final:"), edtDataFim);
  campos->addRow(QStringLiteral("Saldo:"), edtSaldo);
  campos->addRow(QStringLiteral("Filial (vazio: todas):"), edtFilial);
  campos->addRow(QStringLiteral("Local (vazio: todos):"), edtLocal);
  lay->addLayout(campos);
  chkRegerar = new QCheckBox(QStringLiteral("Regerar saldos e custos do produto antes de imprimir"), this);
  chkRegerar->setObjectName(QStringLiteral("chkRegerar"));
  lay->addWidget(chkRegerar);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnVisualizar = AddButton(this, botoes, "btnVisualizar", QStringLiteral("&Visualizar"));
  btnImprimir = AddButton(this, botoes, "btnImprimir", QStringLiteral("&Imprimir"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  lay->addLayout(botoes);
  connect(btnVisualizar, &QPushButton::clicked, this, Guarded([this] { btnVisualizarClick(); }));
  connect(btnImprimir, &QPushButton::clicked, this, Guarded([this] { btnImprimirClick(); }));
  // editingFinished comes on Enter or when the field loses focus, so the name is looked up once
  // per entry and not at every key.
  connect(edtProduto, &QLineEdit::editingFinished, this, Guarded([this] { edtProdutoExit(); }));
  BindModalResult(btnCancelar, mrCancel);
  const QDate hoje = QDate::currentDate();
  // The period starts as the current month so far: on the 17th it runs from the 1st to the 17th.
  edtDataIni->setText(FormatDateShort(QDate(hoje.year(), hoje.month(), 1)));
  edtDataFim->setText(FormatDateShort(hoje));
  resize(460, 300);
}

// Dates are read before the branch, so with several bad fields the first bad date is the one
// reported. The product code is only trimmed here; its existence is not checked.
TOpcoesFicha TfdRelFichaEstoque::Opcoes() const
{
  TOpcoesFicha o;
  o.CodigoPrd = edtProduto->text().trimmed();
  o.Inicio = FchDataDigitada(edtDataIni);
  o.Fim = FchDataDigitada(edtDataFim);
  o.Saldo = edtSaldo->value();
  const QString filial = edtFilial->text().trimmed();
  // An empty branch leaves CodFilial at the default of TOpcoesFicha. Otherwise the whole text must
  // be a number above zero: "12" passes, while "12a", "0" and "-3" are refused.
  if (!filial.isEmpty()) {
    bool ok = false;
    o.CodFilial = filial.toInt(&ok);
    if (!ok || o.CodFilial <= 0)
      throw Exception(QStringLiteral("Filial inválida: %1").arg(filial));
  }
  o.CodLoc = edtLocal->text().trimmed();
  o.Regerar = chkRegerar->isChecked();
  return o;
}

// Searches by the product's code within the current company. An empty field clears the label
// without a query, and a code that is not found gives the empty default text.
void TfdRelFichaEstoque::edtProdutoExit()
{
  const QString codigo = edtProduto->text().trimmed();
  lblNomeProduto->setText(
      codigo.isEmpty()
          ? QString()
          : ExecSQLValor(QStringLiteral("SELECT NOMEFANTASIA FROM TPRD WHERE CODCOLIGADA = :1 AND CODIGOPRD = :2"),
                         {CurrentCodColigada(), codigo}, QString())
                .toString());
}

// The second argument is all that differs between the two buttons: true for viewing, false for
// printing. An exception from Opcoes leaves before the card is started.
void TfdRelFichaEstoque::btnVisualizarClick() { ImprimeFichaEstoque(Opcoes(), true); }

void TfdRelFichaEstoque::btnImprimirClick() { ImprimeFichaEstoque(Opcoes(), false); }

// The hosted action does not create the dialog itself but runs the target by name, so both ways of
// opening it share the code above and the two names must stay equal.
void RegistraRelFichaEstoque()
{
  RegisterMenuTarget(QStringLiteral("TfdRelFichaEstoque"), [] {
    std::unique_ptr<TfdRelFichaEstoque> dlg(CreateForm<TfdRelFichaEstoque>(nullptr));
    dlg->ShowModal();
  });
  // Estoque > "Ficha Físico-Financeira" names this action
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("EstRelFichaEstoqueProcAction"),
                        [](const THostedCall&) {
                          TfQXSMDI::RunTarget(QStringLiteral("TfdRelFichaEstoque"));
                          return QVariant();
                        });
}
