/*
 * Runs the formula list form TfvFormulas over one valid and one broken formula, checking the
 * syntax report and the deletion, and separately checks that registration makes both list forms
 * menu targets. The report is caught through the static MostraErros hook, and message boxes are
 * answered by scripts queued before each action.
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

class FormulaList : public StoredForms {};

TEST_P(FormulaList, SyntaxCheckOfAllFormulas)
{
  Formula(S("BOA"), S("1"));
  Formula(S("RUIM"), S("1 + "));
  Formulas->Open();
  std::unique_ptr<TfvFormulas> f(CreateForm<TfvFormulas>());
  f->show();
  QStringList mostradas;
  // The hook is static and shared by all instances of the form, so the former one is kept.
  const auto anterior = TfvFormulas::MostraErros;
  TfvFormulas::MostraErros = [&](QWidget*, const QStringList& L) { mostradas = L; };
  {
    qxui::Script script;
    script.Answer(mrOk, S("Operação finalizada!"));
    f->btnVerificar->click();
  }
  // Restored before the first ASSERT: the lambda holds a reference to the local list and must not
  // outlive this test.
  TfvFormulas::MostraErros = anterior;
  ASSERT_EQ(mostradas.size(), 1);
  // The code is padded to eight columns before " - ", hence five spaces after RUIM.
  EXPECT_TRUE(mostradas[0].startsWith(S("RUIM     - RUIM ")));

  // deleting asks the formula's own question
  ASSERT_TRUE(Formulas->Locate(S("CODIGO"), S("RUIM")));
  {
    qxui::Script script;
    script.Answer(mrNo, S("A responsabilidade pela exclusão de Fórmulas é do usuário."));
    f->btnExcluirFormulaClick();
  }
  EXPECT_TRUE(Valor(S("SELECT 1 FROM GFORMULA WHERE CODIGO = 'RUIM'"), {}).isValid());
  {
    qxui::Script script;
    script.Answer(mrYes, S("Confirma exclusão?"));
    f->btnExcluirFormulaClick();
  }
  EXPECT_FALSE(Valor(S("SELECT 1 FROM GFORMULA WHERE CODIGO = 'RUIM'"), {}).isValid());
  // The deletion must not reach the neighbouring formula.
  EXPECT_TRUE(Valor(S("SELECT 1 FROM GFORMULA WHERE CODIGO = 'BOA'"), {}).isValid());
  f->close();
}

TEST(ConsultasRegistration, MenuTargets)
{
  qxui::App();
  RegistraConsultasFormulas();
  EXPECT_TRUE(IsMenuTargetRegistered(S("TfvConsSQL")));
  EXPECT_TRUE(IsMenuTargetRegistered(S("TfvFormulas")));
  // Leaves the registry without these entries for the tests that follow.
  UnregisterMenuTarget(S("TfvConsSQL"));
  UnregisterMenuTarget(S("TfvFormulas"));
}

QX_INSTANTIATE_DB_TEST(FormulaList);

}  // namespace
