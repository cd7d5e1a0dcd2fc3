/*
 * Checks the form that runs several formulas over the rows of a context query and writes one line
 * per result. A formula that fails must give an error line and leave the others to run.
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

class FormulaBatchTest : public StoredForms {};

TEST_P(FormulaBatchTest, BatchTestNeverStopsOnAFormula)
{
  Formula(S("BOA"), S("1 + 1"));
  Formula(S("RUIM"), S("1 / 0"));
  Formula(S("TXT"), S("'ok'"));
  std::unique_ptr<TfdTesteFormulas> f(new TfdTesteFormulas());
  // the initial context query reads the employees of company 1
  EXPECT_TRUE(f->qContexto->Active());
  // Narrows the context to one row, so each selected formula is calculated once.
  f->mSQL->setPlainText(S("SELECT CODIGO FROM GFORMULA WHERE CODIGO = 'BOA'"));
  f->btnAbrirClick();
  ASSERT_TRUE(f->qContexto->Active());
  f->eChave->setText(S("CODIGO"));
  ASSERT_EQ(f->gFormulas->topLevelItemCount(), 3);
  for (int i = 0; i < 3; ++i)
    f->gFormulas->topLevelItem(i)->setSelected(true);
  // Removes earlier output, so that the line count below covers this run alone.
  f->mResultado->clear();
  f->btnExecutarClick();
  const QStringList linhas = f->mResultado->toPlainText().split(u'\n');
  // One line for the context row, naming the key field and its value, and one for each of the
  // three formulas.
  ASSERT_EQ(linhas.size(), 4) << f->mResultado->toPlainText().toStdString();
  EXPECT_EQ(linhas[0], S("Processando CODIGO=BOA"));
  EXPECT_TRUE(linhas.contains(S("Fórmula BOA = 2,00")));
  EXPECT_TRUE(linhas.contains(S("Fórmula TXT = ok")));
  // The division by zero is reported in its own line; the text after the prefix is not compared.
  EXPECT_EQ(linhas.filter(S("Fórmula RUIM = Erro = ")).size(), 1);
}

QX_INSTANTIATE_DB_TEST(FormulaBatchTest);

}  // namespace
