/*
 * Supplies the first search text for a list of functions or commands and a window that steps
 * through the matching rows. Prepara binds the window to a list and rewinds it; each
 * btnProximoClick then resumes from FPosicao, the row after the last hit. The list belongs to the
 * caller, so it has to stay alive while searches can still run on it.
 */
#include "DFormulFind.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

bool FindLetra(QChar C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }

}  // namespace

// The run grows from the caret both ways. In "X SOMA(" with the caret at 4, inicio stops at 2 and
// fim at 6, giving "SOMA". In "(ABC" with the caret at 2, the run is preceded by "(", so the
// result is empty. A caret at 0 gives nothing either.
QString PalavraNoCursor(const QString& Texto, int Cursor, const QString& Selecao)
{
  if (!Selecao.isEmpty())
    return Selecao;
  if (Cursor <= 0 || Cursor > Texto.size())
    return QString();
  int inicio = Cursor;
  while (inicio > 0 && FindLetra(Texto[inicio - 1]))
    --inicio;
  int fim = Cursor;
  while (fim < Texto.size() && FindLetra(Texto[fim]))
    ++fim;
  if (inicio == fim || (inicio > 0 && Texto[inicio - 1] != u' '))
    return QString();
  return Texto.mid(inicio, fim - inicio);
}

TFormulaFind::TFormulaFind(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("FormulaFind"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* lay = new QVBoxLayout(this);
  auto* linha = new QHBoxLayout;
  lay->addLayout(linha);
  linha->addWidget(new QLabel(QStringLiteral("Procurar:"), this));
  cbTexto = new QComboBox(this);
  cbTexto->setObjectName(QStringLiteral("cbTexto"));
  cbTexto->setEditable(true);
  // Typed texts are put in the history by btnProximoClick, not by the combo box itself.
  cbTexto->setInsertPolicy(QComboBox::NoInsert);
  linha->addWidget(cbTexto, 1);
  cNome = new QCheckBox(QStringLiteral("Pesquisar pelo Nome"), this);
  cNome->setObjectName(QStringLiteral("cNome"));
  cNome->setChecked(true);
  cDescricao = new QCheckBox(QStringLiteral("Pesquisar pela Descrição"), this);
  cDescricao->setObjectName(QStringLiteral("cDescricao"));
  cDescricao->setChecked(true);
  lay->addWidget(cNome);
  lay->addWidget(cDescricao);
  auto* botoes = new QHBoxLayout;
  lay->addLayout(botoes);
  botoes->addStretch();
  btnProximo = new QPushButton(QStringLiteral("Procurar &Proximo"), this);
  btnProximo->setObjectName(QStringLiteral("btnProximo"));
  btnProximo->setDefault(true);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  botoes->addWidget(btnProximo);
  botoes->addWidget(btnFechar);
  // one scope always stays on
  connect(cNome, &QCheckBox::toggled, this, [this](bool C) { cDescricao->setEnabled(C); });
  // Both boxes start ticked. Clearing one greys out the other while it is still ticked; ticking
  // the first again releases it.
  connect(cDescricao, &QCheckBox::toggled, this, [this](bool C) { cNome->setEnabled(C); });
  connect(btnProximo, &QPushButton::clicked, this, Guarded([this] { btnProximoClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { hide(); });
}

TFormulaFind::~TFormulaFind() = default;

void TFormulaFind::Prepara(QTreeWidget* Lista, const QString& Palavra, const QString& Texto)
{
  FLista = Lista;
  FPosicao = 0;
  SetCaption(QStringLiteral("Procurar %1").arg(Palavra));
  cbTexto->setEditText(Texto);
  // A current row the user already has is left alone.
  if (Lista && !Lista->currentItem() && Lista->topLevelItemCount() > 0)
    Lista->setCurrentItem(Lista->topLevelItem(0));
}

bool TFormulaFind::btnProximoClick()
{
  try {
    const QString texto = cbTexto->currentText();
    if (!texto.isEmpty() && cbTexto->findText(texto) < 0)
      cbTexto->addItem(texto);
    if (!FLista)
      return false;
    const QString procura = texto.toUpper();
    // Both sides are upper-cased, so case does not matter. An empty text is contained in every
    // string and therefore matches the next row.
    for (int i = FPosicao; i < FLista->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = FLista->topLevelItem(i);
      const bool acha = (cNome->isChecked() && it->text(0).toUpper().contains(procura)) ||
                        (cDescricao->isChecked() && it->text(1).toUpper().contains(procura));
      if (!acha)
        continue;
      // Only the hit stays bold; the pass over all rows also clears the mark of the previous hit.
      for (int k = 0; k < FLista->topLevelItemCount(); ++k) {
        QFont f = FLista->topLevelItem(k)->font(0);
        f.setBold(k == i);
        FLista->topLevelItem(k)->setFont(0, f);
      }
      FLista->setCurrentItem(it);
      FLista->scrollToItem(it);
      FPosicao = i + 1;
      return true;
    }
    // Rewinding after a miss makes the next click search from the top again.
    FPosicao = 0;
    ShowMessage(QStringLiteral("Texto não encontrado."));
    return false;
  } catch (const Exception& e) {
    ShowMessage(QStringLiteral("Erro ao procurar Texto\r%1").arg(e.Message()));
    // Rethrown after the message, so the caller still learns of the failure.
    throw;
  }
}
