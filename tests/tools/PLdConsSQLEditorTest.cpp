/*
 * Drives the SQL editor form through its widgets and handlers, with the GCAMPOS table as the
 * dictionary of tables and columns. One test parses a SELECT into its parts, adds fields, removes
 * tables and reads the assembled text back. The other feeds keys with explicit times to the
 * incremental search of the table grid. Both rewrite GCAMPOS before the form is created, since the
 * form's lists are checked right after creation.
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
#include <QtGui/QKeyEvent>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class StoredSqlEditor : public StoredForms {};

TEST_P(StoredSqlEditor, SqlEditorAssemblesOverTheDictionary)
{
  // A row whose COLUNA is "#" describes the table itself, the others its columns. Three "#" rows
  // therefore give three entries in the table list.
  const QList<QVariantList> dicionario = {{S("TPRD"), S("#"), S("Produtos")},     {S("TPRD"), S("NOME"), S("Nome")},
                                          {S("TPRD"), S("PRECO"), S("Preço")},    {S("TPRDLOC"), S("#"), S("Locais")},
                                          {S("TPRDLOC"), S("LOCAL"), S("Local")}, {S("TLOC"), S("#"), S("Lugares")}};
  Exec(S("DELETE FROM GCAMPOS"), {});
  for (const QVariantList& d : dicionario)
    Exec(S("INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES (:1, :2, :3)"), d);
  std::unique_ptr<TfdConsSQLEditor> f(CreateForm<TfdConsSQLEditor>());
  EXPECT_EQ(f->TabsDisp->topLevelItemCount(), 3);
  f->SetText(S("SELECT TPRD.NOME FROM TPRD, TPRDLOC WHERE TPRD.PRECO > 1 ORDER BY TPRD.NOME"));
  EXPECT_EQ(f->TabsSel->count(), 2);
  EXPECT_EQ(f->vFilter->toPlainText(), S("TPRD.PRECO > 1"));
  // the fields of the selected tables, "*" included
  int visiveis = 0;
  for (int i = 0; i < f->FieldsDisp->topLevelItemCount(); ++i)
    visiveis += f->FieldsDisp->topLevelItem(i)->isHidden() ? 0 : 1;
  // NOME and PRECO of TPRD, LOCAL of TPRDLOC, and one "*" for each of the two tables.
  EXPECT_EQ(visiveis, 5);
  // adding a field already listed asks first
  for (int i = 0; i < f->FieldsDisp->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = f->FieldsDisp->topLevelItem(i);
    // NOME is already in the field list and raises the question; LOCAL is not and is added without
    // one. The answer No skips NOME alone, so LOCAL still goes in.
    it->setSelected(it->text(1) == S("NOME") || it->text(1) == S("LOCAL"));
  }
  {
    qxui::Script script;
    script.Answer(mrNo, S("O campo \"NOME\" da tabela \"TPRD\" já se encontra na lista"));
    f->btnAddFieldClick();
  }
  EXPECT_EQ(f->vFields->toPlainText(), S("TPRD.NOME, TPRDLOC.LOCAL"));
  EXPECT_EQ(f->Text(), S("SELECT TPRD.NOME, TPRDLOC.LOCAL\r\nFROM TPRD, TPRDLOC\r\nWHERE TPRD.PRECO > 1\r\n"
                         "ORDER BY TPRD.NOME\r\n"));
  // removing TPRD drops every entry that holds its name, TPRDLOC's too
  f->TabsSel->setCurrentItem(f->TabsSel->findItems(S("TPRD"), Qt::MatchExactly).at(0));
  f->btnRemoveTableClick();
  EXPECT_EQ(f->vFields->toPlainText(), S(""));
  // The filter stays while a table is left, even though it names the removed one. It is cleared
  // once the last table goes.
  EXPECT_EQ(f->vFilter->toPlainText(), S("TPRD.PRECO > 1"));
  // Nothing is selected again here: the click acts on the table that is left, TPRDLOC.
  f->btnRemoveTableClick();
  EXPECT_EQ(f->TabsSel->count(), 0);
  EXPECT_TRUE(f->vFilter->toPlainText().isEmpty());
  EXPECT_FALSE(f->btnRemoveTable->isEnabled());
}

// Keys typed in a grid search its first column; keys less than 700 ms apart add up.
TEST_P(StoredSqlEditor, SqlEditorGridsSearchAsTheUserTypes)
{
  Exec(S("DELETE FROM GCAMPOS"), {});
  for (const char* t : {"TABA", "TBCD", "TBXA", "TCAD"})
    Exec(S("INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES (:1, '#', :2)"), {S(t), S(t)});
  std::unique_ptr<TfdConsSQLEditor> f(CreateForm<TfdConsSQLEditor>());
  ASSERT_EQ(f->TabsDisp->topLevelItemCount(), 4);
  // The times are arguments, so the limit is tested without waiting. From 1600 to 2299 is 699 ms
  // and "x" extends "tb" to "tbx"; from 2299 to 3000 is 701 ms and "c" starts anew. A text without
  // a match still grows, as "ct" shows, and "tC" finds TCAD because case is ignored.
  struct Caso {
    const char* Tecla;
    qint64 Momento;
    const char* Busca;
    const char* Atual;
  } casos[] = {
      {"t", 1000, "t", "TABA"},  {"b", 1600, "tb", "TBCD"}, {"x", 2299, "tbx", "TBXA"},
      {"c", 3000, "c", "TBXA"},  // a new search finds nothing and leaves the row
      {"t", 3100, "ct", "TBXA"}, {"t", 4000, "t", "TABA"},  {"C", 4100, "tC", "TCAD"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Tecla);
    f->IncrementalSearch(f->TabsDisp, S(c.Tecla), c.Momento);
    EXPECT_EQ(f->SearchText(), S(c.Busca));
    ASSERT_NE(f->TabsDisp->currentItem(), nullptr);
    EXPECT_EQ(f->TabsDisp->currentItem()->text(0), S(c.Atual));
  }
  // a key pressed in the grid goes to the search
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, S("b"));
  // A time far in the past, so that the key event sent next starts a new search and the text is
  // "b", not "zb".
  f->IncrementalSearch(f->TabsDisp, S("z"), -100000);
  QApplication::sendEvent(f->TabsDisp, &tecla);
  EXPECT_EQ(f->SearchText(), S("b"));
}

QX_INSTANTIATE_DB_TEST(StoredSqlEditor);

}  // namespace
