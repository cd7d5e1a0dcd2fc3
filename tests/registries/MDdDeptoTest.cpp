/*
 * Drives the department tree, the department form with its accounting links and the framework's
 * cost-centre form against rows in the test database. The fixture inserts the departments, creates
 * the data module, points both application objects at its company query and registers the menu
 * targets through which two of the tests open their views. Views, forms and tests share the
 * module's department dataset, so its current record decides what a form shows. Modal forms are
 * handled by a hook, which must be set before the click that opens them.
 */
#include "CCustoFixture.h"
#include "LookupTyping.h"
#include "QXSCodeEdit.h"
#include "MDdContab.h"
#include "MDdDepto.h"
#include "MDmDepto.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSMDI.h"
#include "QXSChildCtrl.h"
#include "RAdCCusto.h"
#include "RARegistro.h"
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The global data module's departments: branch 1 with 01, 01.01 and 02 (inactive), branch 2
// with 01.
class Departamentos : public CCustoSession {
protected:
  void SetUp() override
  {
    CCustoSession::SetUp();
    Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz'), (1, 2, 'Pátio')"));
    // Produção has an empty location and Vendas a null one; the tree shows both without brackets,
    // while Serraria gets (Galpão). The lower-case t of Loja is there on purpose, for the image
    // check.
    Exec(
        QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME, LOCALIZACAO, ATIVO) VALUES "
                       "(1, 1, '01', 'Produção', '', 'T'), (1, 1, '01.01', 'Serraria', 'Galpão', 'T'), "
                       "(1, 1, '02', 'Antigo', NULL, 'F'), (1, 2, '01', 'Vendas', NULL, 'T'), "
                       "(1, 2, '02', 'Loja', NULL, 't')"));
    Dm = std::make_unique<TdmQXSData>();
    QXSApplication()->CompanyQuery = Dm->Coligada;
    // the session of these tests is the fixture's own
    App.CompanyQuery = Dm->Coligada;
    LoginAs(QStringLiteral("ANA"), 1);
    ColigadaAtual.MascaraCC = QStringLiteral("##.##.###");
    RegistraCentrosCustoDepartamentos();
  }
  // The order matters: views go before the module they read, and both company queries are cleared
  // before the module is destroyed, so nothing keeps a pointer into it.
  void TearDown() override
  {
    SetModalFormHook(FHook);
    // A view that the test did not open is null, and deleting null does nothing.
    delete fvDepto;
    delete fvDeptoMD;
    for (const char* t : {"TfvCCusto", "TfvCCustoMD", "TfvDepto", "TfvDeptoMD"})
      UnregisterMenuTarget(QString::fromLatin1(t));
    QXSApplication()->CompanyQuery = nullptr;
    App.CompanyQuery = nullptr;
    // A test may stop halfway through an edit; pending changes are dropped here before the module
    // is destroyed.
    for (TDataSet* d : Dm->findChildren<TDataSet*>())
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Cancel();
    Dm.reset();
    CCustoSession::TearDown();
  }
  // Writes the tree from top to bottom, one line per item: a space for each level, the text, a
  // slash and the image number. A department under another under a branch is at level 3, as in "
  // 01.01 - Serraria (Galpão)/2".
  QStringList Arvore(QTreeWidget* T) const
  {
    QStringList r;
    // The iterator also visits collapsed and hidden items, so a missing line means that the item
    // is not in the tree at all.
    for (QTreeWidgetItemIterator it(T); *it; ++it) {
      int nivel = 0;
      for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
        ++nivel;
      r << QString(nivel, u' ') + (*it)->text(0) + u'/' + QString::number((*it)->data(0, ArvoreCCusto::Imagem).toInt());
    }
    return r;
  }
  std::unique_ptr<TdmQXSData> Dm;
  TModalFormHook FHook;
};

TEST_P(Departamentos, BranchesWithTheirDepartmentsInOneTree)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvDepto"));
  ASSERT_NE(fvDepto, nullptr);
  // Antigo and Loja are both absent until the box for inactive departments is checked.
  EXPECT_EQ(Arvore(fvDepto->TrvDepto),
            (QStringList{"Pedra Azul/0", " 1 - Matriz/1", "  01 - Produção/2", "   01.01 - Serraria (Galpão)/2",
                         " 2 - Pátio/1", "  01 - Vendas/2"}));
  fvDepto->chkInativo->setChecked(true);
  // inactive departments show with their image; "t" is active
  EXPECT_TRUE(Arvore(fvDepto->TrvDepto).contains(QStringLiteral("  02 - Antigo/3")));
  EXPECT_TRUE(Arvore(fvDepto->TrvDepto).contains(QStringLiteral("  02 - Loja/2")));
  // a branch node offers only New
  fvDepto->TrvDepto->setCurrentItem(fvDepto->TrvDepto->topLevelItem(0)->child(1));
  EXPECT_TRUE(fvDepto->btnNovo->isEnabled());
  EXPECT_FALSE(fvDepto->btnEditar->isEnabled());
  EXPECT_FALSE(fvDepto->btnExcluir->isEnabled());
  // a department node moves the table to it
  fvDepto->TrvDepto->setCurrentItem(fvDepto->TrvDepto->topLevelItem(0)->child(1)->child(0));
  // Code 01 exists in both branches, so it is the branch that shows the table moved to the right
  // record.
  EXPECT_EQ(Dm->Depto->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 2);
  EXPECT_TRUE(fvDepto->btnEditar->isEnabled());
  // the edit form names the department's branch
  QStringList visto;
  // The texts are read while the form still exists, and the result is then cancel, so the
  // department stays unchanged. The returned hook is the earlier one, which TearDown puts back.
  FHook = SetModalFormHook([&visto](TForm* F) {
    if (auto* f = qobject_cast<TfdDepto*>(F))
      visto << f->cNOMEFILIAL->text() << f->Caption();
    F->SetModalResult(mrCancel);
  });
  fvDepto->btnEditar->click();
  EXPECT_EQ(visto, QStringList({"Pátio", "01 - Vendas"}));
}

TEST_P(Departamentos, LinksStartAt100AndGoWithTheirApportionment)
{
  Exec(QStringLiteral(
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '3.1.01', 'Vendas', 1)"));
  TfQXSMDI::RunTarget(QStringLiteral("TfvDeptoMD"));
  ASSERT_NE(fvDeptoMD, nullptr);
  // Both key fields are needed, as code 01 alone would also match branch 2. It comes before the
  // form is created, because the new link takes its branch and department from this record.
  ASSERT_TRUE(Dm->Depto->Locate(QStringLiteral("CODFILIAL;CODDEPARTAMENTO"), QVariantList{1, QStringLiteral("01")}));
  std::unique_ptr<TfdDeptoMD> f(CreateForm<TfdDeptoMD>(nullptr));
  f->show();
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  FHook = SetModalFormHook([](TForm* F) {
    auto* d = qobject_cast<TfdContDlg*>(F);
    // A failed ASSERT leaves only this lambda; the test itself goes on after the click.
    ASSERT_NE(d, nullptr);
    TDataSet* c = d->Contas();
    // A new link starts with the whole percentage and with the department's own branch and code,
    // both locked against typing.
    EXPECT_EQ(c->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat(), 100.0);
    EXPECT_EQ(c->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 1);
    EXPECT_EQ(c->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString(), QStringLiteral("01"));
    EXPECT_TRUE(c->FieldByName(QStringLiteral("CODFILIAL"))->ReadOnly);
    EXPECT_TRUE(c->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->ReadOnly);
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("3.1.01"));
    qxui::Script s;
    // This fixture leaves the confirmation setting as it finds it, so the answer is prepared only
    // when the question will be asked.
    if (UsuarioAtual.ConfirmaBtnOk)
      s.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    d->btnOK->click();
    F->SetModalResult(mrOk);
  });
  f->Debito.btnNovo->click();
  EXPECT_EQ(f->Contabil->qDepDeb->RecordCount(), 1);
  EXPECT_TRUE(f->Contabil->AlteracoesPendentes());
  // Adding a link puts the department itself in edit, though none of its own fields changed; that
  // is what makes saving possible.
  EXPECT_EQ(Dm->Depto->State(), dsEdit);
  EXPECT_TRUE(f->btnSalvar->isEnabled());
  // kept until the department is saved
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TDEPCONT")), 0);
  f->btnSalvar->click();
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODCONTA || '/' || TIPO || '/' || CODFILIAL || '/' || CODDEPARTAMENTO FROM "
                                 "TDEPCONT"))
                .toString(),
            "3.1.01/1/1/01");
  // The apportionment rows below must carry the number the saved link received.
  const int id = Valor(QStringLiteral("SELECT IDDEPCONT FROM TDEPCONT")).toInt();
  Exec(QStringLiteral(
           "INSERT INTO TDEPRAT (CODCOLIGADA, IDDEPCONT, CODCOLCONTAGER, CODCONTAGER, CODFILIAL, "
           "CODDEPARTAMENTO, PERCENTUAL) VALUES (1, :1, 1, 'G1', 1, '01', 60), (1, :2, 1, 'G2', 1, '01', 40)"),
       {id, id});
  // The two rows, 60 and 40 of 100, went in by SQL behind the form's back, so the links are loaded
  // again before the delete.
  f->Contabil->CarregaDepartamento();
  ASSERT_EQ(f->Contabil->qDepDeb->RecordCount(), 1);
  // deleting the link takes its apportionment in the same save
  f->Debito.btnExcluir->click();
  // Both rows are still in the table: the delete waits for the save just as the insert did.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TDEPRAT")), 2);
  f->btnSalvar->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TDEPCONT")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TDEPRAT")), 0);
  f->close();
}

// The framework's own cost-centre form copies nothing between companies, and says so.
TEST_P(Departamentos, TheFrameworkCostCentreFormSaysItCopiedNothing)
{
  CentrosCusto({"01"});
  std::unique_ptr<TfdCCusto> f(CreateForm<TfdCCusto>(nullptr));
  f->show();
  // The handler is called directly below, so the test stops here if the form did not set one.
  ASSERT_TRUE(bool(f->ChildCtrl->OnCopyRecords));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Nenhum registro foi copiado."));
    f->ChildCtrl->OnCopyRecords(f.get(), 1, 2, true, false);
  }
  // The message alone would not prove it; company 2 must really have no cost centres.
  EXPECT_TRUE(Codigos(2).isEmpty());
  f->close();
}

QX_INSTANTIATE_DB_TEST(Departamentos);

}  // namespace
