/*
 * Builds a fixed modal dialog in code and reports which of its buttons closed it. The constructor
 * lays out the labels and ties the buttons to modal results; Mostra then fills the value labels,
 * which start empty, and only afterwards enters the modal loop.
 */
#include "MDDMDIF.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdmDiferenca::TfdmDiferenca(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdmDiferenca"));
  SetCaption(QStringLiteral("?"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  // The dialog is the parent and frees the label; the object name repeats the field's name.
  const auto rotulo = [this, lay](const char* Nome, const QString& Texto) {
    auto* l = new QLabel(Texto, this);
    l->setObjectName(QLatin1String(Nome));
    lay->addWidget(l);
    return l;
  };
  lblMsg1 = rotulo("lblMsg1", QStringLiteral("O Valor dos lançamentos não está fechando."));
  lblValorTotal = rotulo("lblValorTotal", QString());
  lblValorEncontrado = rotulo("lblValorEncontrado", QString());
  lblvalorDiferenca = rotulo("lblvalorDiferenca", QString());
  btnPrimeiro = AddButton(this, lay, "btnPrimeiro", QStringLiteral("Acertar diferença no primeiro lançamento"));
  btnUltimo = AddButton(this, lay, "btnUltimo", QStringLiteral("Acertar a diferença no último lançamento"));
  btnManual = AddButton(this, lay, "btnManual", QStringLiteral("Acertar a diferença manualmente"));
  BindModalResult(btnPrimeiro, mrYes);
  BindModalResult(btnUltimo, mrNo);
  BindModalResult(btnManual, mrCancel);
}

TfdmDiferenca::~TfdmDiferenca() = default;

// QString::number ignores the user's locale: 1234.5 shows as 1234.50, without a thousands
// separator.
QString TfdmDiferenca::TextoValor(Currency Valor) { return QString::number(Valor.ToDouble(), 'f', 2); }

int TfdmDiferenca::Mostra(Currency Esperado, Currency Encontrado)
{
  lblValorTotal->setText(QStringLiteral("Valor Esperado: ") + TextoValor(Esperado));
  lblValorEncontrado->setText(QStringLiteral("Valor Encontrado: ") + TextoValor(Encontrado));
  // Expected minus found: 100.00 against 100.01 shows -0.01, so a negative value means too much
  // was entered.
  lblvalorDiferenca->setText(QStringLiteral("Diferenca : ") + TextoValor(Esperado - Encontrado));
  return ShowModal();
}
