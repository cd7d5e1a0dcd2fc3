/*
 * Tests the dialog that opens a query as formula context, runs stored sentences on it and searches
 * its rows. The engine behind it is made current through a global for the length of the test.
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

class FormulaContextPicker : public StoredForms {};

class TMotorComContexto : public TQXFormula {
public:
  using TQXFormula::TQXFormula;
  // A fixed query makes the context independent of any stored context definition.
  QString BuildContextSQL() override { return QStringLiteral("SELECT CODIGO, TITULO FROM GFORMULA ORDER BY CODIGO"); }
};

TEST_P(FormulaContextPicker, ContextPickerOpensSentencesAndLocates)
{
  Formula(S("ALFA"), S("1"));
  Formula(S("BETA"), S("2"));
  Sentenca(S("CTX"), S("SELECT CODIGO AS CHAVE FROM GFORMULA ORDER BY CODIGO DESC"));
  Sentenca(S("RUIM"), S("SELECT NADA FROM GFORMULA"));
  TMotorComContexto motor(nullptr, 2, 16, 16, QStringLiteral("QXSMAIN"), QStringLiteral("T"), 1);
  motor.ContextSearchField = S("TITULO");
  TQXFormula* anterior = FormulaCorrente;
  FormulaCorrente = &motor;
  // Puts the global back on any way out, also when a failed ASSERT returns early; otherwise it
  // would keep pointing at the local motor.
  struct TVolta {
    TQXFormula* M;
    ~TVolta() { FormulaCorrente = M; }
  } volta{anterior};
  TQXSQuery contexto;
  std::unique_ptr<TfdTFormul> f(CreateForm<TfdTFormul>());
  f->SetContexto(&contexto);
  f->Prepara();
  EXPECT_EQ(f->lvSentencas->topLevelItemCount(), 2);
  ASSERT_TRUE(contexto.Active());
  EXPECT_EQ(f->cbProcurarPor->currentText(), S("TITULO"));
  f->eProcurar->setText(S("be"));
  EXPECT_TRUE(f->btnLocalizarClick());
  // The search moves the data set itself, so its current row is now BETA.
  EXPECT_EQ(contexto.FieldByName(S("CODIGO"))->AsString(), S("BETA"));

  f->ExecutaSentenca(S("CTX"));
  // The descending order puts BETA on the first row, and the search list now offers the new
  // column.
  EXPECT_EQ(contexto.FieldByName(S("CHAVE"))->AsString(), S("BETA"));
  EXPECT_EQ(f->cbProcurarPor->currentText(), S("CHAVE"));
  {
    qxui::Script script;
    // The failing sentence shows a message box; the script expects this text and answers it.
    script.Answer(mrOk, S("Não foi possível abrir esta Consulta SQL!"));
    f->ExecutaSentenca(S("RUIM"));
  }
  // the previous query again
  ASSERT_TRUE(contexto.Active());
  // CHAVE is a column of CTX and not of the first query, so finding it shows which query was
  // opened again.
  EXPECT_NE(contexto.FindField(S("CHAVE")), nullptr);
}

QX_INSTANTIATE_DB_TEST(FormulaContextPicker);

}  // namespace
