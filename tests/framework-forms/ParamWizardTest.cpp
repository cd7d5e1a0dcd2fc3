/*
 * Tests three dialogs: copying records to other companies, editing parameters, and the base
 * wizard. The copy tests seed companies and permissions and point the current user, system and
 * company globals at them, since the dialog takes its source and its choices from there. The
 * dialogs are mostly driven by calling their handlers directly, and ModalResult shows whether they
 * would close. The wizard tests that need a modal run install a hook, which acts while ShowModal
 * is running and must be removed afterwards.
 */
#include "DbFixture.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSFirstData.h"
#include "QXSMidas.h"
#include "QXSParam.h"
#include "QXSControls.h"
#include "SchemaFiles.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Companies 1 (current), 2, 3 and 4; the user may reach 1, 2 and 4 in the system.
class CopyToCompanies : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxtest::DbTest::SetUp();
    qxui::App();
    RunSchema(*Db, SchemaFiles());
    ASSERT_TRUE(GravaDadosIniciais(Db));
    // The system and the user come from the initial data written just above, so the permissions
    // below refer to rows that exist.
    const QString sistema = ExecSQLValorDB(Db, "SELECT CODSISTEMA FROM GSISTEMA", {}, QString()).toString();
    const QString usuario = ExecSQLValorDB(Db, "SELECT CODUSUARIO FROM GUSUARIO", {}, QString()).toString();
    for (int c : {2, 3, 4})
      ExecSQLCommandDB(Db, "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (:1, :2, :3, :4)",
                       {c, QString("Filial %1").arg(c), QString("CGC%1").arg(c), QString("Pedreira %1").arg(c)});
    // Company 3 gets no permission, so its absence from the list shows that permissions are
    // applied.
    for (int c : {2, 4})
      ExecSQLCommandDB(Db, "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO) VALUES (:1, :2, :3)",
                       {c, sistema, usuario});
    // The current values are kept before being replaced, because these globals outlive the test.
    SavedUser = UsuarioAtual.CodUsuario;
    SavedSystem = CodSistema;
    SavedColigada = ColigadaAtual.CodColigada;
    UsuarioAtual.CodUsuario = usuario;
    CodSistema = sistema;
    ColigadaAtual.CodColigada = 1;
  }
  void TearDown() override
  {
    UsuarioAtual.CodUsuario = SavedUser;
    CodSistema = SavedSystem;
    ColigadaAtual.CodColigada = SavedColigada;
    qxtest::DbTest::TearDown();
  }
  QString SavedUser, SavedSystem;
  int SavedColigada = 0;
};

TEST_P(CopyToCompanies, ListsTheOtherPermittedCompaniesAndCopiesToTheCheckedOnes)
{
  TfQXSCopy dlg;
  dlg.AfterConstruction();
  dlg.Database = Db;
  dlg.FillColigadas();
  // Of four companies, 1 is the current one and 3 is not permitted, which leaves 2 and 4.
  ASSERT_EQ(dlg.eColigadas->count(), 2);
  QStringList texts;
  for (int i = 0; i < dlg.eColigadas->count(); ++i)
    texts << dlg.eColigadas->item(i)->text();
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"2 - Pedreira 2", "4 - Pedreira 4"}));

  QList<QList<QVariant>> calls;
  // Each call is recorded before the failure is raised, so the failing copy to company 4 is
  // counted too.
  dlg.CopyEvent = [&](QObject*, int From, int To, bool All, bool Overwrite) {
    calls << QList<QVariant>{From, To, All, Overwrite};
    if (To == 4 && calls.size() == 2)
      throw Exception("falha na cópia");
  };
  // With no company checked, OK raises before asking for confirmation, and the dialog stays open.
  try {
    dlg.btnOKClick();
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Selecione pelo menos UMA coligada de destino");
  }
  EXPECT_EQ(dlg.ModalResult(), mrNone);

  dlg.btnMarcarTodasClick();
  // Index 1 of this combo is what turns the Overwrite argument to true in the calls below.
  dlg.eSeExistir->SetItemIndex(1);
  qxui::Script script;
  script.Answer(mrNo, "Confirma a cópia do(s) registro(s)?");
  // Answering no raises EAbort before the first copy, so the event has not been called.
  EXPECT_THROW(dlg.btnOKClick(), EAbort);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(dlg.ModalResult(), mrNone);

  // The second company fails: the first stays copied, the dialog stays open.
  dlg.eColigadas->sortItems();
  script.Answer(mrYes, "Confirma a cópia");
  EXPECT_THROW(dlg.btnOKClick(), Exception);
  ASSERT_EQ(calls.size(), 2);
  // From company 1 to company 2, not all records, overwriting existing ones.
  EXPECT_EQ(calls[0], (QList<QVariant>{1, 2, false, true}));
  EXPECT_EQ(dlg.ModalResult(), mrNone);

  calls.clear();
  // Only company 2 stays checked, so a single call is expected. Index 1 of eCopiar makes the All
  // argument true.
  dlg.eColigadas->item(1)->setCheckState(Qt::Unchecked);
  dlg.eCopiar->SetItemIndex(1);
  script.Answer(mrYes, "Confirma a cópia");
  dlg.btnOKClick();
  EXPECT_EQ(calls, (QList<QList<QVariant>>{{1, 2, true, true}}));
  EXPECT_EQ(dlg.ModalResult(), mrOk);
}

TEST_P(CopyToCompanies, AUserOfOneCompanySeesNoOther)
{
  // The one permission left is for the current company, which is never offered as its own
  // destination.
  ExecSQLCommandDB(Db, "DELETE FROM GPERMIS WHERE CODCOLIGADA <> 1", {});
  TfQXSCopy dlg;
  dlg.Database = Db;
  dlg.FillColigadas();
  EXPECT_EQ(dlg.eColigadas->count(), 0);
  dlg.CopyEvent = [](QObject*, int, int, bool, bool) {};
  EXPECT_THROW(dlg.btnOKClick(), Exception);
}

QX_INSTANTIATE_DB_TEST(CopyToCompanies);

// ---------------------------------------------------------------------------
// Parameter dialog

TEST(ParamDialog, OkPostsAndCancelCancelsTheParameterRecord)
{
  qxui::App();
  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("DIAS", ftInteger);
  ds.CreateDataSet();
  ds.AppendRecord({5});
  TfQXSParam dlg;
  dlg.AfterConstruction();
  dlg.dsParam->SetDataSet(&ds);
  ds.Edit();
  ds.FieldByName("DIAS")->SetAsInteger(9);
  dlg.btnOKClick();
  EXPECT_EQ(dlg.ModalResult(), mrOk);
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.FieldByName("DIAS")->AsInteger(), 9);
  ds.Edit();
  ds.FieldByName("DIAS")->SetAsInteger(1);
  dlg.btnCancelarClick();
  EXPECT_EQ(dlg.ModalResult(), mrCancel);
  EXPECT_EQ(ds.FieldByName("DIAS")->AsInteger(), 9);
}

// ---------------------------------------------------------------------------
// Wizard: welcome, two steps and the finish page.

class TestWizard : public TfQXSWizard {
public:
  explicit TestWizard() : TfQXSWizard(nullptr)
  {
    SetCaption("Assistente de Importação");
    Step2 = new QWidget(PageControl);
    // The added page lands between the base wizard's own pages: it is page 2 of 4, and the finish
    // page stays last as 3.
    AddPage(Step2, "Passo 2");
  }
  QWidget* Step2;
  QStringList Log;
  bool Refuse = false;

protected:
  void PageEntered() override { Log << QString("entrou %1").arg(CurrentPage); }
  void ValidatePage() override
  {
    // Logged before the possible exception and with the page being left, since CurrentPage has not
    // changed yet.
    Log << QString("valida %1").arg(CurrentPage);
    if (Refuse)
      throw Exception("Preencha o arquivo");
  }
  void BeforeNext() override { Log << "antes"; }
};

TEST(Wizard, NextAndBackSkipDisabledPagesAndTheLastPageFinishes)
{
  qxui::App();
  TestWizard w;
  w.AfterConstruction();
  ASSERT_EQ(w.PageCount(), 4);
  // No page is current until the first GoToPage, even after construction is complete.
  EXPECT_EQ(w.CurrentPage, -1);
  w.GoToPage(0);
  EXPECT_EQ(w.Log, (QStringList{"entrou 0"}));
  EXPECT_FALSE(w.btnBack->isEnabled());

  // With page 1 disabled, next goes from 0 to 2 and back returns from 2 to 0.
  w.SetPageEnabled(1, false);
  w.Log.clear();
  w.btnNextExecute();
  EXPECT_EQ(w.CurrentPage, 2);
  EXPECT_EQ(w.GetActivePage(), w.Step2);
  // BeforeNext comes first, then validation of the old page, then entry to the new one.
  EXPECT_EQ(w.Log, (QStringList{"antes", "valida 0", "entrou 2"}));
  w.btnBackExecute();
  EXPECT_EQ(w.CurrentPage, 0);

  w.btnNextExecute();
  w.Refuse = true;
  EXPECT_THROW(w.btnNextExecute(), Exception);  // validation keeps the page
  EXPECT_EQ(w.CurrentPage, 2);
  w.Refuse = false;
  w.btnNextExecute();
  EXPECT_EQ(w.CurrentPage, 3);
  EXPECT_EQ(w.btnNext->text(), "Terminar");
  EXPECT_FALSE(w.btnCancel->isEnabled());

  // Shown, the wizard starts again at its first page.
  SetModalFormHook([&](TForm* F) {
    EXPECT_EQ(w.CurrentPage, 0);
    w.GoToPage(3);
    w.Log.clear();
    w.btnNextExecute();
    // If next did not close the form, a result is set anyway, so the run ends and the mrOk check
    // fails.
    if (F->ModalResult() == mrNone)
      F->SetModalResult(mrAbort);
  });
  EXPECT_EQ(w.ShowModal(), mrOk);
  // The hook refers to locals of this test, so it must not stay installed after they are gone.
  SetModalFormHook(nullptr);
  EXPECT_TRUE(w.Log.contains("valida 3"));
}

TEST(Wizard, CancelAsksFirst)
{
  qxui::App();
  TestWizard w;
  w.AfterConstruction();
  qxui::Script script;
  SetModalFormHook([&](TForm*) {
    // The question includes the caption given in the constructor. Answering no leaves the form
    // open; answering yes closes it with mrCancel.
    script.Answer(mrNo, "Tem certeza que deseja sair do Assistente de Importação?");
    w.btnCancelExecute();
    EXPECT_EQ(w.ModalResult(), mrNone);
    script.Answer(mrYes, "Tem certeza que deseja sair do Assistente de Importação?");
    w.btnCancelExecute();
    if (w.ModalResult() == mrNone)
      w.SetModalResult(mrAbort);
  });
  EXPECT_EQ(w.ShowModal(), mrCancel);
  SetModalFormHook(nullptr);
  EXPECT_EQ(w.CurrentPage, 0);
}

}  // namespace
