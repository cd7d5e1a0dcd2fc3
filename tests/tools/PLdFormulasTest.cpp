/*
 * Drives the formula editing form over formulas stored in the test database: checking and testing
 * on save, copying between companies, and inserting text in the editor. Rows are stored before the
 * Formulas dataset is opened, and the form is then created over the open dataset, so a change can
 * be followed from the field through the save button to the table. Messages are answered by a
 * script that lives in a small scope around the action expected to raise them.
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

// Gives these tests a suite of their own over the shared fixture, since TEST_P and the
// instantiation at the end go by the class name.
class FormulaEdit : public StoredForms {};

TEST_P(FormulaEdit, FormulaEditedCheckedAndTested)
{
  Formula(S("DOBRO"), S("2 * 3"));
  Formula(S("TXT"), S("'pronto'"));
  Formulas->Open();
  ASSERT_TRUE(Formulas->Locate(S("CODIGO"), S("DOBRO")));
  std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
  f->show();
  // the functions and commands of the catalogue are listed
  EXPECT_GT(f->lvFuncoes->topLevelItemCount(), 10);
  EXPECT_GT(f->lvComandos->topLevelItemCount(), 3);

  // With the test after saving switched off, the steps below see only the syntax check and the
  // question.
  f->cTestarAoSalvar->setChecked(false);
  Formulas->Edit();
  Formulas->FieldByName(S("TEXTO"))->SetAsString(S("1 + { sem fim"));
  {
    qxui::Script script;
    script.Answer(mrOk, S("Erro de sintaxe na fórmula: "));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Formulas->State(), dsEdit);
  // The unclosed brace stands at position 4 of "1 + { sem fim", so the marked error may not begin
  // before it. The failed check comes before the question, which is why the script expects one
  // message only.
  const QTextCursor c = f->mTEXTO->textCursor();
  EXPECT_TRUE(c.hasSelection());
  EXPECT_GE(c.selectionStart(), 4);

  // a sound text asks the change question; No leaves the row in edit without a message
  Formulas->FieldByName(S("TEXTO"))->SetAsString(S("4 * 5"));
  {
    qxui::Script script;
    script.Answer(mrNo, S("Confirma alteração?"));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Formulas->State(), dsEdit);
  f->cTestarAoSalvar->setChecked(true);
  {
    qxui::Script script;
    script.Answer(mrYes, S("Confirma alteração?"));
    f->btnSalvar->click();
    // Lets queued events run, so that a result shown after the save is in place before it is read.
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Formulas->State(), dsBrowse);
  EXPECT_EQ(Valor(S("SELECT TEXTO FROM GFORMULA WHERE CODIGO = 'DOBRO'"), {}).toString(), S("4 * 5"));
  // tested after the save
  EXPECT_EQ(f->lResultado->text(), S("20,0000"));

  // a text result is shown as it is
  ASSERT_TRUE(Formulas->Locate(S("CODIGO"), S("TXT")));
  f->btnTestar->click();
  EXPECT_EQ(f->lResultado->text(), S("pronto"));
  f->close();
}

// The copy between companies goes to the installed copier; without one the form offers none.
TEST_P(FormulaEdit, CopyingGoesToTheInstalledCopier)
{
  Formula(S("DOBRO"), S("2 * 3"));
  Formulas->Open();
  {
    std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
    f->show();
    EXPECT_FALSE(f->ChildCtrl->OnCopyRecords);
    EXPECT_FALSE(f->btnCopiarRegistros->isVisible());
    f->close();
  }
  QList<QVariantList> copias;
  // Installed before the second form is created, because the form above, made without a copier,
  // shows no button. The call hands back the previous copier.
  const TCopiaFormulasProc anterior = SetCopiaFormulasProc([&](int De, int Para, bool Todos, bool Sobrescreve) {
    copias << QVariantList{De, Para, Todos, Sobrescreve};
  });
  std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
  f->show();
  EXPECT_TRUE(f->btnCopiarRegistros->isVisible());
  ASSERT_TRUE(f->ChildCtrl->OnCopyRecords);
  f->ChildCtrl->OnCopyRecords(f.get(), 1, 2, true, false);
  f->ChildCtrl->OnCopyRecords(f.get(), 1, 3, false, true);
  // The copier captures the local list by reference and must be removed before the list goes out
  // of scope.
  SetCopiaFormulasProc(anterior);
  EXPECT_EQ(copias, (QList<QVariantList>{{1, 2, true, false}, {1, 3, false, true}}));
  f->close();
}

TEST_P(FormulaEdit, EditorInsertsAtTheCaret)
{
  Formula(S("DOBRO"), S(""));
  Formulas->Open();
  std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
  f->show();
  f->PageCtrl->setCurrentWidget(f->tsEditor);
  struct Caso {
    const char* Texto;
    bool Chamada;
    const char* Resultado;
    // Caret position expected after the insertion. A call whose last argument is empty gets the
    // caret before the closing parenthesis: " MAX ( , )" has ten characters and the caret stands
    // at 9. With the last argument filled it goes to the end, as in " MAX ( , 2)" at 11. "Se
    // Entao" takes it between the two blanks, at 3, and "HOJE " at its end.
    int Cursor;
  } casos[] = {
      {" MAX ( , )", true, " MAX ( , )", 9},
      {" MAX (1 , 2)", true, " MAX (1 , 2)", 12},
      {" MAX ( , 2)", true, " MAX ( , 2)", 11},
      {"Se  Entao\r\nFimSe", false, "Se  Entao\nFimSe", 3},
      {"HOJE ", false, "HOJE ", 5},
      {"( )", true, "( )", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Texto);
    // Emptied for each case, so that positions count from the start of the inserted text.
    f->mEditor->setPlainText(QString());
    f->InsereTexto(S(c.Texto), c.Chamada);
    EXPECT_EQ(f->mEditor->toPlainText(), S(c.Resultado));
    EXPECT_EQ(f->mEditor->textCursor().position(), c.Cursor);
  }
  EXPECT_TRUE(f->lPosicao->text().startsWith(S("Col: ")));
  // a column title sorts its list without regard to case
  f->lvFuncoes->sortByColumn(1, Qt::AscendingOrder);
  // Comparing neighbours is enough to prove the order; equal names are allowed.
  for (int i = 1; i < f->lvFuncoes->topLevelItemCount(); ++i)
    EXPECT_LE(f->lvFuncoes->topLevelItem(i - 1)->text(1).compare(f->lvFuncoes->topLevelItem(i)->text(1),
                                                                 Qt::CaseInsensitive),
              0);
  {
    qxui::Script script;
    script.Answer(mrOk, S("Selecione uma Função"));
    // Without a current item there is nothing to insert, and the form must say so instead of using
    // an item that does not exist.
    f->lvFuncoes->setCurrentItem(nullptr);
    f->InsereItem(f->lvFuncoes);
  }
  Formulas->Cancel();
  f->close();
}

QX_INSTANTIATE_DB_TEST(FormulaEdit);

}  // namespace
