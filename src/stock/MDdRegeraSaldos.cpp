/*
 * Builds the dialog that collects the product selection and options of a balance and cost
 * recalculation, then runs it inside a progress window. The constructor lays out the controls and
 * enables those that apply; the OK button reads them all and passes them to RegeraSaldosECustos in
 * one call. QuaisProdutos turns the chosen radio button into the one-letter code that call takes.
 * The registration function makes the dialog reachable by name, and the hosted menu action goes
 * through that same name.
 */
#include "MDdRegeraSaldos.h"
#include "MDParametros.h"
#include "MDRegeraSaldos.h"
#include "QXSMDI.h"
#include "QXSProgress.h"
#include "interop/HostedObjects.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

TfdRegeraSaldos::TfdRegeraSaldos(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdRegeraSaldos"));
  SetCaption(QStringLiteral("Regerar Saldos e Custos de Produtos"));
  SetBorderStyle(bsDialog);
  auto* lay = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Produtos"), this);
  auto* gl = new QVBoxLayout(grupo);
  // The radio buttons exclude one another because they share the group box as parent.
  // QuaisProdutos relies on that when it tests them one by one.
  auto radio = [&](const char* Nome, const QString& Texto) {
    auto* r = new QRadioButton(Texto, grupo);
    r->setObjectName(QLatin1String(Nome));
    gl->addWidget(r);
    return r;
  };
  rbTodos = radio("rbTodos", QStringLiteral("Todos"));
  rbFaixa = radio("rbFaixa", QStringLiteral("Faixa de códigos"));
  rbMarcadosSaldo = radio("rbMarcadosSaldo", QStringLiteral("Marcados para recálculo de saldo"));
  rbMarcadosCusto = radio("rbMarcadosCusto", QStringLiteral("Marcados para recálculo de custo médio"));
  rbTodos->setChecked(true);
  lay->addWidget(grupo);
  auto* campos = new QFormLayout;
  edtProdutoIni = new QLineEdit(this);
  edtProdutoIni->setObjectName(QStringLiteral("edtProdutoIni"));
  edtProdutoFim = new QLineEdit(this);
  edtProdutoFim->setObjectName(QStringLiteral("edtProdutoFim"));
  edtSaldo = new QSpinBox(this);
  edtSaldo->setObjectName(QStringLiteral("edtSaldo"));
  edtSaldo->setRange(1, 10);
  edtSaldo->setValue(2);
  campos->addRow(QStringLiteral("Produto inicial:"), edtProdutoIni);
  campos->addRow(QStringLiteral("Produto final:"), edtProdutoFim);
  campos->addRow(QStringLiteral("Saldo:"), edtSaldo);
  lay->addLayout(campos);
  auto caixa = [&](const char* Nome, const QString& Texto) {
    auto* c = new QCheckBox(Texto, this);
    c->setObjectName(QLatin1String(Nome));
    lay->addWidget(c);
    return c;
  };
  chkRecalcularReposicao = caixa("chkRecalcularReposicao", QStringLiteral("Recalcular custos de reposição"));
  chkSoFicha = caixa("chkSoFicha", QStringLiteral("Regerar apenas a ficha física-financeira"));
  chkForcarTotal = caixa("chkForcarTotal", QStringLiteral("Forçar regeração total (desde a data de fechamento)"));
  chkTodosSaldos = caixa("chkTodosSaldos", QStringLiteral("Regerar todos os saldos"));
  chkExclusivo = caixa("chkExclusivo", QStringLiteral("Executar com exclusividade"));
  chkGravarLog = caixa("chkGravarLog", QStringLiteral("Gravar log"));
  chkExclusivo->setChecked(true);
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Without loaded parameters the closing counts as not being per slot. Both slot controls are
  // then disabled but still read on OK, so the run gets slot 2 and an unchecked box.
  const bool porSaldo = p && p->FechamentoEstoquePorSaldo();
  edtSaldo->setEnabled(porSaldo);
  chkTodosSaldos->setEnabled(porSaldo);
  auto faixa = [this] {
    edtProdutoIni->setEnabled(rbFaixa->isChecked());
    edtProdutoFim->setEnabled(rbFaixa->isChecked());
  };
  connect(rbFaixa, &QRadioButton::toggled, this, faixa);
  faixa();
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = AddButton(this, botoes, "btnOK", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  lay->addLayout(botoes);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  BindModalResult(btnCancelar, mrCancel);
  resize(420, 420);
}

// Gives F for the code range, M for products marked for balance, D for those marked for average
// cost and T for all. T is also the answer when no button is checked.
QString TfdRegeraSaldos::QuaisProdutos() const
{
  if (rbFaixa->isChecked())
    return QStringLiteral("F");
  if (rbMarcadosSaldo->isChecked())
    return QStringLiteral("M");
  if (rbMarcadosCusto->isChecked())
    return QStringLiteral("D");
  return QStringLiteral("T");
}

void TfdRegeraSaldos::btnOKClick()
{
  TQXSProgress progresso;
  progresso.CanCancel = true;
  progresso.SetCaption(QStringLiteral("Regerando Saldos e Custos..."));
  std::exception_ptr erro;
  // The callback captures locals by reference, so it may run only while Execute is on the stack.
  // An exception is held in erro instead of passing through the progress window, and is thrown
  // again once Execute has returned.
  progresso.OnExecute = [&](QObject*) {
    try {
      RegeraSaldosECustos(QuaisProdutos(), edtProdutoIni->text().trimmed(), edtProdutoFim->text().trimmed(),
                          edtSaldo->value(), chkRecalcularReposicao->isChecked(), chkSoFicha->isChecked(),
                          chkExclusivo->isChecked(), chkForcarTotal->isChecked(), chkGravarLog->isChecked(),
                          chkTodosSaldos->isChecked(), &progresso, true, QStringLiteral("0"), nullptr);
    } catch (...) {
      erro = std::current_exception();
    }
  };
  progresso.Execute();
  // Rethrowing here skips the modal result, so after a failed run the dialog stays open with the
  // options as they were set.
  if (erro)
    std::rethrow_exception(erro);
  SetModalResult(mrOk);
}

// Must run before the menu command is used, since both the target and the hosted handler exist
// from this call on. The name given to RunTarget has to match the one given to RegisterMenuTarget.
void RegistraRegeraSaldos()
{
  RegisterMenuTarget(QStringLiteral("TfdRegeraSaldos"), [] {
    // The unique_ptr owns the dialog and destroys it when ShowModal returns, so each opening
    // starts from the default options.
    std::unique_ptr<TfdRegeraSaldos> dlg(CreateForm<TfdRegeraSaldos>(nullptr));
    dlg->ShowModal();
  });
  // Estoque > "Regerar Saldos e Custos de Produtos" names this action
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("EstRegerarSaldosECustosProcAction"),
                        [](const THostedCall&) {
                          TfQXSMDI::RunTarget(QStringLiteral("TfdRegeraSaldos"));
                          return QVariant();
                        });
}
