/*
 * Lets the user pick one unit-price source out of those a bit mask allows. Executa fills the combo
 * with what Fontes returns for the mask, btnOkClick refuses to go on without a choice, and DoClose
 * copies the chosen text to PrecoSelecionado. The choice travels as the displayed name, not as its
 * bit.
 */
#include "MddSelPrecoItmMov.h"
#include "MDParametros.h"
#include "core/Exception.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>

namespace {

// Condition of an entry: 0 none, 1 the stock module, 2 the contracts module.
struct TFonteSelPreco {
  const char* Nome;
  qint64 Bit;
  int Condicao;
};

// Each Bit is a single bit above the five lowest, which Fontes keeps for the product prices. The
// order here is the order shown in the combo.
const TFonteSelPreco kFontesSelPreco[] = {{"Custo Unitário", 256, 1},
                                          {"Custo Médio Local", 32, 1},
                                          {"Custo Médio Filial", 4194304, 1},
                                          {"Custo Médio Geral", 2097152, 1},
                                          {"Custo Repos. A", 64, 1},
                                          {"Custo Repos. B", 128, 1},
                                          {"Custo Rep.A Geral", 512, 1},
                                          {"Custo Rep.B Geral", 1024, 1},
                                          {"Custo do Mov. Relacionado", 131072, 1},
                                          {"Grupo Cliente/Forn", 524288, 0},
                                          {"Funcionário/Filial/CCusto", 8192, 2},
                                          {"Fórmula de Preço 01", 16384, 0},
                                          {"Fórmula de Preço 02", 32768, 0},
                                          {"Preço por cliente/fornecedor", 65536, 0},
                                          {"Preço da última compra", 262144, 0},
                                          {"Preço da última compra filial", 1048576, 0}};

}  // namespace

TfdSelPrecoItmMov::TfdSelPrecoItmMov(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdSelPrecoItmMov"));
  SetCaption(QStringLiteral("Selecionar Preço"));
  SetBorderStyle(bsDialog);
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  cmbPrecoUnitario = new QComboBox(this);
  cmbPrecoUnitario->setObjectName(QStringLiteral("cmbPrecoUnitario"));
  cmbPrecoUnitario->setMinimumWidth(240);
  f->addRow(QStringLiteral("Seleção de Preço:"), cmbPrecoUnitario);
  v->addLayout(f);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOk = AddButton(this, b, "btnOk", QStringLiteral("&Ok"));
  btnCancelar = AddButton(this, b, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, b, "btnAjuda", QStringLiteral("&Ajuda"));
  btnOk->setDefault(true);
  v->addLayout(b);
  BindModalResult(btnCancelar, mrCancel);
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
}

// Product prices 1 to 5 take bits 0 to 4 and come first, under the names set in the parameters,
// then the fixed sources follow. A mask of 259 (256 + 2 + 1) gives prices 1 and 2, if in use, and
// "Custo Unitário" if the stock module is active. Without parameters only the entries of Condicao
// 0 can appear.
QStringList TfdSelPrecoItmMov::Fontes(qint64 Mascara)
{
  QStringList r;
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (p) {
    const QString nomes[] = {p->NomeDoPrecoProd1(), p->NomeDoPrecoProd2(), p->NomeDoPrecoProd3(), p->NomeDoPrecoProd4(),
                             p->NomeDoPrecoProd5()};
    const bool usa[] = {p->UsaPrecoProd1(), p->UsaPrecoProd2(), p->UsaPrecoProd3(), p->UsaPrecoProd4(),
                        p->UsaPrecoProd5()};
    for (int i = 0; i < 5; ++i)
      if ((Mascara & (qint64(1) << i)) && usa[i])
        r << nomes[i];
  }
  const bool estoque = p && p->EstoqueAtivo();
  const bool contratos = p && p->ContratosAtivo();
  for (const TFonteSelPreco& f : kFontesSelPreco)
    if ((Mascara & f.Bit) == f.Bit &&
        (f.Condicao == 0 || (f.Condicao == 1 && estoque) || (f.Condicao == 2 && contratos)))
      r << QString::fromUtf8(f.Nome);
  return r;
}

int TfdSelPrecoItmMov::Executa(qint64 Mascara)
{
  FMascara = Mascara;
  cmbPrecoUnitario->clear();
  cmbPrecoUnitario->addItems(Fontes(Mascara));
  // A filled combo would otherwise show its first entry as if it had been chosen. With -1 the user
  // has to pick one before btnOkClick accepts.
  cmbPrecoUnitario->setCurrentIndex(-1);
  return ShowModal();
}

void TfdSelPrecoItmMov::btnOkClick()
{
  if (cmbPrecoUnitario->currentIndex() < 0) {
    // The result goes back to mrNone before the raise, so the dialog stays open for another try.
    SetModalResult(mrNone);
    throw Exception(QStringLiteral("Preço inválido."));
  }
  SetModalResult(mrOk);
}

// The text is taken whatever the modal result is, so an entry picked before a cancel is left in
// PrecoSelecionado too. Callers tell the cases apart by the result of Executa.
void TfdSelPrecoItmMov::DoClose(TCloseAction& Action)
{
  PrecoSelecionado = cmbPrecoUnitario->currentIndex() >= 0 ? cmbPrecoUnitario->currentText() : QString();
  TForm::DoClose(Action);
}
