/*
 * Drives the stored-SQL list form TfvConsSQL on a test database: its sentence tree, the copy and
 * delete buttons, the run from another view's record and the recovery from a lost data module. The
 * tests store their rows with Sentenca and Formula first, then act on the tree or the buttons and
 * read the outcome from the form or straight from GCONSSQL through Valor. Answers to message and
 * input boxes are queued in a qxui::Script before the click that raises them. Rights, modal hooks
 * and query services are process-wide, so a test that replaces one puts the former value back.
 */
#include "StoredFormsFixture.h"
#include "DFormulFind.h"
#include "PLmConsSQL.h"
#include "PLdConsSQL.h"
#include "PLdConsSQLEditor.h"
#include "QXSGeneralForms.h"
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

// Expected texts carry accents, as in "Visível", so literals are decoded explicitly as UTF-8.
QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class StoredSqlList : public StoredForms {};

TEST_P(StoredSqlList, SentenceTreeFollowsCompaniesAndCodes)
{
  // A.2X is stored after B but expected under A and before B, so the tree has to follow the codes,
  // not the order of insertion.
  for (const char* c : {"A", "A.1", "A.1.1", "B", "A.2X"})
    Sentenca(S(c), S("SELECT 1 FROM GFORMULA"));
  // The last argument stores the sentence under company 0, whose node reads "Visível a todas
  // Coligadas"; the sentences stored without it appear under company 1.
  Sentenca(S("G"), S("SELECT 2 FROM GFORMULA"), 0);
  std::unique_ptr<TfvConsSQL> f(CreateForm<TfvConsSQL>());
  f->show();
  const QStringList arvore = Arvore(f->TreeView);
  // Two company nodes plus six sentences make 8. This is an ASSERT because the lines below index
  // the list.
  ASSERT_EQ(arvore.size(), 8) << arvore.join(u'|').toStdString();
  EXPECT_EQ(arvore[0], S("0 - Visível a todas Coligadas"));
  EXPECT_EQ(arvore[1], S("  G - G"));
  EXPECT_TRUE(arvore[2].startsWith(S("1 - ")));
  EXPECT_EQ(arvore.mid(3), (QStringList{S("  A - A"), S("    A.1 - A.1"), S("      A.1.1 - A.1.1"),
                                        S("    A.2X - A.2X"), S("  B - B")}));
  // a node selects its row; a row selects its node
  f->TreeView->setCurrentItem(f->FindNode(1, S("a.1")));
  // The node was looked up as "a.1" and the row holds "A.1", so FindNode ignores case.
  EXPECT_EQ(f->Dm->qConsSQL->FieldByName(S("CODSENTENCA"))->AsString(), S("A.1"));
  EXPECT_TRUE(f->btnEditar->isEnabled());
  // The second top-level node is a company: it stands for no sentence, so there is nothing to
  // edit.
  f->TreeView->setCurrentItem(f->TreeView->topLevelItem(1));
  EXPECT_FALSE(f->btnEditar->isEnabled());
  // The opposite direction: moving the dataset must move the current node too.
  f->Dm->qConsSQL->Locate(S("CODSENTENCA"), S("B"));
  EXPECT_EQ(f->TreeView->currentItem()->text(0), S("B - B"));
  f->close();
}

TEST_P(StoredSqlList, CopyStructureProposesTheNextFreeCode)
{
  for (const char* c : {"A", "A.1", "A.2", "ABCDEFGHIJKLMNO"})
    Sentenca(S(c), S("SELECT 1 FROM GFORMULA"));
  std::unique_ptr<TfvConsSQL> f(CreateForm<TfvConsSQL>());
  f->show();
  f->TreeView->setCurrentItem(f->FindNode(1, S("A")));
  // without the insert right there is no copy
  EXPECT_FALSE(f->btnCopiarEstrutura->isEnabled());
  // The destructor restores the rights function even when a failed ASSERT leaves the test early.
  struct TDireitos {
    TUserRightProc Anterior = UserRightProc;
    ~TDireitos() { UserRightProc = Anterior; }
  } direitos;
  // Grants exactly one right. Copying becomes possible while deleting stays disabled, which shows
  // that the two buttons depend on different rights.
  UserRightProc = [](int Codigo, int Indice) { return Codigo == 100038 && Indice == 1; };
  // Replacing the function raises no event in the form, so the buttons have to be recomputed by
  // hand.
  f->UpdateButtons();
  EXPECT_TRUE(f->btnCopiarEstrutura->isEnabled());
  EXPECT_FALSE(f->btnExcluir->isEnabled());
  {
    qxui::Script script;
    // A.1 and A.2 are taken below A, so A.3 is the next free code.
    script.AnswerInput(S("A.3"), S("Informe o Código da nova consulta SQL"));
    f->btnCopiarEstrutura->click();
    ASSERT_EQ(script.Shown().size(), 1);
    EXPECT_EQ(script.Shown().at(0).Value, S("A.3"));
  }
  EXPECT_EQ(Valor(S("SELECT TITULO FROM GCONSSQL WHERE CODSENTENCA = 'A.3'"), {}).toString(), S("Cópia de A"));
  EXPECT_EQ(Valor(S("SELECT SENTENCA FROM GCONSSQL WHERE CODSENTENCA = 'A.3'"), {}).toString(),
            S("SELECT 1 FROM GFORMULA"));
  ASSERT_NE(f->FindNode(1, S("A.3")), nullptr) << Arvore(f->TreeView).join(u'|').toStdString();
  ASSERT_NE(f->TreeView->currentItem(), nullptr);
  EXPECT_EQ(f->TreeView->currentItem()->text(0), S("A.3 - Cópia de A"));

  // a code over 16 characters is refused after the input; nothing is written
  f->TreeView->setCurrentItem(f->FindNode(1, S("ABCDEFGHIJKLMNO")));
  {
    qxui::Script script;
    // The selected code has 15 characters; with ".1" it reaches 17, one over the limit of 16.
    script.AnswerInput(S("ABCDEFGHIJKLMNO.1"));
    script.Answer(mrOk, S("excederia o máximo de caracteres permitido (16)!"));
    f->btnCopiarEstrutura->click();
  }
  // The four sentences stored at the start plus the accepted copy A.3.
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GCONSSQL"), {}).toInt(), 5);
  f->close();
}

TEST_P(StoredSqlList, DeletingALeafRemovesItsNodeOnly)
{
  for (const char* c : {"A", "A.1", "B"})
    Sentenca(S(c), S("SELECT 1 FROM GFORMULA"));
  struct TDireitos {
    TUserRightProc Anterior = UserRightProc;
    ~TDireitos() { UserRightProc = Anterior; }
  } direitos;
  UserRightProc = [](int, int) { return true; };
  std::unique_ptr<TfvConsSQL> f(CreateForm<TfvConsSQL>());
  f->show();
  f->TreeView->setCurrentItem(f->FindNode(1, S("A.1")));
  ASSERT_TRUE(f->btnExcluir->isEnabled());
  {
    qxui::Script script;
    // The refusal runs first, on the same node, to show that the button alone deletes nothing.
    script.Answer(mrNo, S("Confirma exclusão?"));
    f->btnExcluir->click();
  }
  EXPECT_NE(f->FindNode(1, S("A.1")), nullptr);
  {
    qxui::Script script;
    script.Answer(mrYes, S("Confirma exclusão?"));
    f->btnExcluir->click();
  }
  EXPECT_EQ(f->FindNode(1, S("A.1")), nullptr);
  EXPECT_NE(f->FindNode(1, S("A")), nullptr);
  // Valor gives an invalid QVariant when the query finds no row.
  EXPECT_FALSE(Valor(S("SELECT 1 FROM GCONSSQL WHERE CODSENTENCA = 'A.1'"), {}).isValid());
  f->close();
}

TEST_P(StoredSqlList, PickerRunsTheSentenceForTheViewRecord)
{
  Formula(S("ALFA"), S("1"));
  Formula(S("BETA"), S("2"));
  Sentenca(S("POR"), S("SELECT TITULO FROM GFORMULA WHERE CODIGO = :CODIGO_S"));
  // This dataset plays the view's record. Its CODIGO, BETA, is the value that has to reach
  // :CODIGO_S, while ALFA is there to be left out.
  auto fonte = OpenSQLQuery(S("SELECT CODIGO FROM GFORMULA WHERE CODIGO = 'BETA'"), {});
  QString resultado;
  bool lista = false;
  // ShowStoredSQL does not return until its windows close, so a timer that fires inside their
  // event loops has to operate them.
  QTimer relogio;
  relogio.setInterval(10);
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible())
        continue;
      if (auto* e = qobject_cast<TfdExecSQL*>(w)) {
        // filled from the view's record and run at once
        if (e->Query->Active())
          resultado = e->Query->FieldByName(S("TITULO"))->AsString();
        e->btnOK->click();
        return;
      }
      // The list stays visible while the execution window is open and the timer keeps firing; the
      // flag keeps the double click to a single one.
      if (auto* v = qobject_cast<TfvConsSQL*>(w); v && !lista) {
        lista = true;
        EXPECT_FALSE(v->ToolbarAction->isVisible());
        v->TreeView->setCurrentItem(v->FindNode(1, S("POR")));
        // out of this timer's slot, so that the timer goes on inside the next modal window
        QTimer::singleShot(0, v, [v] { v->TreeViewDblClick(); });
        return;
      }
    }
  });
  relogio.start();
  qxui::Script script;
  // the list views' stored-SQL button, through the installed query service
  TQueryServices* anterior = QueryServices();
  // Both services are read before the two registration calls so that they can be put back
  // afterwards.
  TFilterDialogHost* host = FilterDialogHost();
  RegistraConsultasFormulas();
  RegistraFiltros();
  QueryServices()->ShowStoredSQL(nullptr, fonte.get());
  SetQueryServices(anterior);
  SetFilterDialogHost(host);
  // The registration also added these menu targets, which would otherwise stay for later tests.
  UnregisterMenuTarget(S("TfvConsSQL"));
  UnregisterMenuTarget(S("TfvFormulas"));
  relogio.stop();
  EXPECT_TRUE(lista);
  EXPECT_EQ(resultado, S("BETA"));
}

// Companies, shared sentences, sentences with and without children each have their image.
TEST_P(StoredSqlList, SentenceTreeImages)
{
  for (const char* c : {"A", "A.1", "B"})
    Sentenca(S(c), S("SELECT 1 FROM GFORMULA"));
  Sentenca(S("G"), S("SELECT 2 FROM GFORMULA"), 0);
  std::unique_ptr<TfvConsSQL> f(CreateForm<TfvConsSQL>());
  f->show();
  // The image number is kept in column 0 under UserRole + 1. A missing node gives -1, so the
  // comparison fails instead of reading through a null pointer.
  auto imagem = [](QTreeWidgetItem* N) { return N ? N->data(0, Qt::UserRole + 1).toInt() : -1; };
  EXPECT_EQ(imagem(f->TreeView->topLevelItem(0)), 0);
  EXPECT_EQ(imagem(f->TreeView->topLevelItem(1)), 1);
  EXPECT_EQ(imagem(f->FindNode(0, S("G"))), 2);
  EXPECT_EQ(imagem(f->FindNode(1, S("A"))), 4);
  EXPECT_EQ(imagem(f->FindNode(1, S("A.1"))), 2);
  // With true as second argument the leaf B changes from image 2 to 3, while a company keeps 1.
  EXPECT_EQ(TfvConsSQL::NodeImage(f->FindNode(1, S("B")), true), 3);
  EXPECT_EQ(TfvConsSQL::NodeImage(f->TreeView->topLevelItem(1), true), 1);
  EXPECT_FALSE(f->FindNode(1, S("A"))->icon(0).isNull());
  f->close();
}

// When the shared data module is gone after the edit form, the list says so, takes a
// new one and shows its sentences again.
TEST_P(StoredSqlList, ListTakesANewDataModuleWhenItIsGone)
{
  for (const char* c : {"A", "B"})
    Sentenca(S(c), S("SELECT 1 FROM GFORMULA"));
  std::unique_ptr<TfvConsSQL> f(CreateForm<TfvConsSQL>());
  f->show();
  f->TreeView->setCurrentItem(f->FindNode(1, S("B")));
  // QPointer turns null when its object is destroyed, which lets the test see the old module go
  // without touching freed memory.
  const QPointer<TdmConsSQL> antigo(f->Dm);
  auto gancho = SetModalFormHook([&](TForm* F) {
    // one release too many: the edit form frees the module as it goes
    if (qobject_cast<TfdConsSQL*>(F))
      ReleaseDataModuleRef(f->Dm);
    // Cancelling ends any modal form that reaches the hook, so the test never waits for input.
    F->SetModalResult(mrCancel);
  });
  {
    qxui::Script script;
    script.Answer(mrOk, S("Data-module não criado!!!"));
    f->btnEditarClick();
  }
  SetModalFormHook(gancho);
  EXPECT_TRUE(antigo.isNull());
  ASSERT_NE(f->Dm, nullptr);
  EXPECT_TRUE(f->Dm->qConsSQL->Active());
  // The form must also hand out the new query; a dataset kept from the old module would dangle.
  EXPECT_EQ(f->GetDataSet(), f->Dm->qConsSQL);
  EXPECT_NE(f->FindNode(1, S("A")), nullptr);
  // the list keeps working on the new module
  f->TreeView->setCurrentItem(f->FindNode(1, S("A")));
  EXPECT_EQ(f->Dm->qConsSQL->FieldByName(S("CODSENTENCA"))->AsString(), S("A"));
  // an edit form gives its reference back when its caller frees it
  const int usuarios = f->Dm->Tag;
  gancho = SetModalFormHook([](TForm* F) { F->SetModalResult(mrCancel); });
  f->btnEditarClick();
  SetModalFormHook(gancho);
  // Tag counts the module's users here: one more than before would mean a reference left behind,
  // one less a release too many.
  EXPECT_EQ(f->Dm->Tag, usuarios);
  f->close();
}

// TEST_P bodies do not run until their suite is instantiated, and the name must be that of the
// fixture class.
QX_INSTANTIATE_DB_TEST(StoredSqlList);

}  // namespace
