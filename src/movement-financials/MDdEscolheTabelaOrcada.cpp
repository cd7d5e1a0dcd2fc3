/*
 * Asks which budgeted table, base table and period to consult, and keeps the answers in members
 * for the caller. The constructor builds the page, reads the budget periodicity from the general
 * parameters and uses its first letter to fill the period list or to hide it. FPeriodo records
 * that decision, and btnOKClick relies on it to demand a period before it copies the choices out
 * and closes with mrOk. Cancelling stores no choice, so the result members mean something only
 * after mrOk.
 */
#include "MDdEscolheTabelaOrcada.h"
#include "MDParametros.h"
#include "QXSHelp.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Linhas holds entries of the form code=text separated by bars. "M=Por Movimento" is cut at its
// first equals sign: "Por Movimento" is shown and "M" becomes the item data, which btnOKClick
// reads back. The text can therefore change freely, but the code cannot.
void Preenche(QComboBox* C, const char* Linhas)
{
  for (const QString& l : QString::fromUtf8(Linhas).split(u'|')) {
    const int i = l.indexOf(u'=');
    C->addItem(l.mid(i + 1), l.left(i));
  }
}

}  // namespace

TfdEscolheTabelaOrcada::TfdEscolheTabelaOrcada(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdEscolheTabelaOrcada"));
  SetCaption(QStringLiteral("Controle Orçamentário"));
  auto* v = new QVBoxLayout(this);
  PageCtrl = new QTabWidget(this);
  PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
  auto* pagina = tsParametros = new QWidget(PageCtrl);
  pagina->setObjectName(QStringLiteral("tsParametros"));
  PageCtrl->addTab(pagina, QStringLiteral("Parâmetros"));
  SetComponentHelpContext(pagina, 5335);
  auto* f = new QFormLayout(pagina);
  // Takes the member pointer by reference, so the new combo box is stored in the member itself.
  const auto combo = [&](QComboBox*& C, const char* Nome) {
    C = new QComboBox(pagina);
    C->setObjectName(QString::fromLatin1(Nome));
  };
  combo(cbTabelaOrcada, "cbTabelaOrcada");
  Preenche(cbTabelaOrcada,
           "M=Por Movimento|P=Por Produto|1=Por Tabela Op. 1|2=Por Tabela Op. 2|3=Por Tabela Op. "
           "3|4=Por Tabela Op. 4|5=Por Tabela Op. 5");
  f->addRow(QStringLiteral("Tabela Orçada:"), cbTabelaOrcada);
  combo(cbTabBaseOrcamento, "cbTabBaseOrcamento");
  Preenche(cbTabBaseOrcamento, "C=Centro de Custo|V=Funcionário 1");
  f->addRow(QStringLiteral("Tabela Base do Orçamento:"), cbTabBaseOrcamento);
  combo(cbPeriodo, "cbPeriodo");
  lblPeriodo = new QLabel(QStringLiteral("Período:"), pagina);
  lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
  f->addRow(lblPeriodo, cbPeriodo);
  v->addWidget(PageCtrl);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  connect(btnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  b->addWidget(btnOK);
  b->addWidget(btnCancelar);
  v->addLayout(b);

  // the period as the module's periodicity asks for it
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString per = p ? p->PeriodicidadeOrcamento().trimmed().toUpper() : QString();
  FPeriodo = !per.isEmpty() && !per.startsWith(u'I') && !per.startsWith(u'A');
  if (FPeriodo) {
    if (per.startsWith(u'B'))
      Preenche(cbPeriodo,
               "1=Primeiro Bimestre|2=Segundo Bimestre|3=Terceiro Bimestre|4=Quarto Bimestre|5=Quinto "
               "Bimestre|6=Sexto Bimestre");
    else if (per.startsWith(u'T'))
      Preenche(cbPeriodo, "1=Primeiro Trimestre|2=Segundo Trimestre|3=Terceiro Trimestre|4=Quarto Trimestre");
    else if (per.startsWith(u'S'))
      Preenche(cbPeriodo, "1=Primeiro Semestre|2=Segundo Semestre");
    else
      Preenche(cbPeriodo,
               "1=Janeiro|2=Fevereiro|3=Março|4=Abril|5=Maio|6=Junho|7=Julho|8=Agosto|9=Setembro|10="
               "Outubro|11=Novembro|12=Dezembro");
    // Filling an empty combo box selects its first item. Clearing the selection makes the user
    // choose, and the check for a negative index in btnOKClick depends on it.
    cbPeriodo->setCurrentIndex(-1);
  }
  lblPeriodo->setVisible(FPeriodo);
  cbPeriodo->setVisible(FPeriodo);
  // The defaults are found by code, so reordering the lists does not change them.
  cbTabelaOrcada->setCurrentIndex(cbTabelaOrcada->findData(QStringLiteral("M")));
  cbTabBaseOrcamento->setCurrentIndex(cbTabBaseOrcamento->findData(QStringLiteral("C")));
  setMinimumWidth(360);
}

TfdEscolheTabelaOrcada::~TfdEscolheTabelaOrcada() = default;

void TfdEscolheTabelaOrcada::btnOKClick()
{
  Periodo = 0;
  // Raised before the tables are stored or the modal result is set, so a missing period does not
  // end the dialog as accepted.
  if (FPeriodo && cbPeriodo->currentIndex() < 0)
    throw Exception(QStringLiteral("Escolha o período desejado"));
  TabelaBase = cbTabBaseOrcamento->currentData().toString();
  TabelaOrcada = cbTabelaOrcada->currentData().toString();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString per = p ? p->PeriodicidadeOrcamento().trimmed().toUpper() : QString();
  if (per.startsWith(u'A'))
    Periodo = 1;
  else if (per.startsWith(u'I'))
    Periodo = 0;
  else if (!per.isEmpty()) {
    Periodo = cbPeriodo->currentData().toInt();
    DescPeriodo = cbPeriodo->currentText();
  }
  SetModalResult(mrOk);
}
