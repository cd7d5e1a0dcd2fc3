/*
 * Checks the form that builds a function call from its parameters. Prepara loads a function of the
 * catalogue into a tree, values are applied to the selected node, and MontaChamada turns the tree
 * into text at any moment. The finished call is left in CallText only when the form is confirmed.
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

class FormulaParamForm : public StoredForms {};

// Returns the first position whose name matches exactly, case included, or -1. Callers must check
// for -1 before they pass the result to Prepara.
int PosicaoCatalogo(const char* Nome)
{
  for (int i = 0; i < FuncoesFormula().Count(); ++i)
    if (FuncoesFormula().Nome(i) == QLatin1String(Nome))
      return i;
  return -1;
}

TEST_P(FormulaParamForm, ParameterFormBuildsTheCall)
{
  const int max = PosicaoCatalogo("MAX");
  ASSERT_GE(max, 0);
  std::unique_ptr<TfdParamFuncFormula> f(CreateForm<TfdParamFuncFormula>());
  f->Prepara(max, S("Preço"));
  EXPECT_EQ(f->windowTitle(), S("Parâmetros da função MAX (fórmula Preço)"));
  QTreeWidgetItem* raiz = f->TreeView->topLevelItem(0);
  ASSERT_EQ(raiz->childCount(), 2);
  EXPECT_EQ(raiz->child(0)->text(0), S("Parâmetro 1: <VALOR>"));
  EXPECT_EQ(f->MontaChamada(), S(" MAX ( , )"));
  EXPECT_FALSE(f->btnLimpar->isEnabled());
  // The node is selected first because the value goes to the current one. A value found in the
  // list, such as ABS, is chosen as an item; anything else, such as 2, is typed.
  auto aplica = [&](QTreeWidgetItem* No, const QString& Valor) {
    f->TreeView->setCurrentItem(No);
    const int k = f->cbValor->findText(Valor);
    if (k >= 0)
      f->cbValor->setCurrentIndex(k);
    else
      f->cbValor->setEditText(Valor);
    f->btnAplicar->click();
  };
  aplica(raiz->child(1), S("2"));
  // Parameters may be filled in any order: the empty first one keeps its place as a blank before
  // the comma.
  EXPECT_EQ(f->MontaChamada(), S(" MAX ( , 2)"));
  aplica(raiz->child(0), S("1"));
  EXPECT_EQ(f->MontaChamada(), S(" MAX (1 , 2)"));
  EXPECT_TRUE(f->btnLimpar->isEnabled());
  // a nested function, filled in turn
  aplica(raiz->child(0), S("ABS"));
  // Applying ABS hangs the function below parameter 1, with a parameter node of its own.
  QTreeWidgetItem* abs = raiz->child(0)->child(0);
  ASSERT_EQ(abs->childCount(), 1);
  aplica(abs->child(0), S("3"));
  EXPECT_EQ(f->MontaChamada(), S(" MAX ( ABS (3) , 2)"));
  f->TreeView->setCurrentItem(raiz->child(1));
  // Clearing parameter 2 must leave the nested call in parameter 1 alone.
  f->btnLimpar->click();
  EXPECT_EQ(f->MontaChamada(), S(" MAX ( ABS (3) , )"));
  f->btnCancelar->click();
  EXPECT_TRUE(f->CallText.isEmpty());

  // a text parameter is quoted
  const int execsql = PosicaoCatalogo("EXECSQL");
  ASSERT_GE(execsql, 0);
  f->Prepara(execsql, S("X"));
  // Prepara is called again on the same form, so the root is fetched anew instead of reusing raiz
  // from the first function.
  aplica(f->TreeView->topLevelItem(0)->child(0), S("ABC"));
  f->btnOK->click();
  EXPECT_EQ(f->CallText, S(" EXECSQL ('ABC')"));
}

QX_INSTANTIATE_DB_TEST(FormulaParamForm);

}  // namespace
