/*
 * Drives the function search of the formula editor: the word at the caret becomes the search text,
 * and each click on next selects a match in the function list. The first test goes through the
 * real form, with a script answering the message box; the second checks PalavraNoCursor alone,
 * without a database.
 */
#include "StoredFormsFixture.h"
#include "DFormulFind.h"
#include "PLmConsSQL.h"
#include "PLdConsSQLEditor.h"
#include "PLdFormulas.h"
#include "PLdParamFuncFormula.h"
#include "PLdTesteFormula.h"
#include "PLdExecSQL.h"
#include "PLvConsSQL.h"
#include "PLvFormulas.h"
#include "dtqxformula.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSViewServices.h"
#include "FiltroServices.h"
#include "DlgFiltro.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class FormulaFind : public StoredForms {};

TEST_P(FormulaFind, FindDialogSearchesTheLists)
{
  Formula(S("F"), S(""));
  Formulas->Open();
  std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
  f->show();
  f->PageCtrl->setCurrentWidget(f->tsEditor);
  f->mEditor->setPlainText(S("1 + raiz"));
  QTextCursor c = f->mEditor->textCursor();
  // Position 6 lies between the a and the i of raiz, so the dialog has to take the whole word
  // around the caret.
  c.setPosition(6);
  f->mEditor->setTextCursor(c);
  qxui::Script geral;
  f->btnProcurarClick();
  TFormulaFind* d = f->FormulaFind;
  EXPECT_EQ(d->windowTitle(), S("Procurar Função"));
  EXPECT_EQ(d->cbTexto->currentText(), S("raiz"));
  ASSERT_TRUE(d->btnProximoClick());
  // The text typed in lower case finds RAIZ, so case does not matter.
  EXPECT_EQ(f->lvFuncoes->currentItem()->text(0), S("RAIZ"));
  EXPECT_TRUE(f->lvFuncoes->currentItem()->font(0).bold());
  {
    qxui::Script script;
    // RAIZ is the only match, so going on from it ends in this message, which would wait for a
    // user without the scripted answer.
    script.Answer(mrOk, S("Texto não encontrado."));
    EXPECT_FALSE(d->btnProximoClick());
  }
  // from the first item again
  EXPECT_TRUE(d->btnProximoClick());
  // Searching the same text three times leaves a single entry in the box's list.
  EXPECT_EQ(d->cbTexto->count(), 1);
  // one scope always stays on
  d->cNome->setChecked(false);
  EXPECT_FALSE(d->cDescricao->isEnabled());
  // onwards from the last match, by description only
  d->cbTexto->setEditText(S("tangente"));
  EXPECT_TRUE(d->btnProximoClick());
  EXPECT_EQ(f->lvFuncoes->currentItem()->text(0), S("TAN"));
  Formulas->Cancel();
  f->close();
}

TEST(FormulaFindWord, WordAtTheCaret)
{
  struct Caso {
    const char* Texto;
    int Cursor;
    const char* Selecao;
    const char* Esperado;
  } casos[] = {
      {"1 + raiz", 6, "", "raiz"}, {"1 + raiz", 8, "", "raiz"},   {"raiz(2)", 2, "", "raiz"}, {"(raiz", 3, "", ""},
      {"abc", 0, "", ""},          {"1 + raiz", 6, "+ r", "+ r"}, {"1 + 22", 5, "", ""},
  };
  // A selection wins over the word, as "+ r" shows. The caret may stand at the end of the text
  // (8), but a number gives nothing, nor does a caret at position 0.
  for (const Caso& c : casos)
    EXPECT_EQ(PalavraNoCursor(S(c.Texto), c.Cursor, S(c.Selecao)), S(c.Esperado)) << c.Texto << " " << c.Cursor;
}

QX_INSTANTIATE_DB_TEST(FormulaFind);

}  // namespace
