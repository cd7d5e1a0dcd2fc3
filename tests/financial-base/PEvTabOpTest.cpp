/*
 * Drives the optional-table forms with clicks and key presses, then checks the rows left in FTB2,
 * FTB3, FTB5 and their link tables. A test sets parameters and rows, opens a list form through its
 * menu target and works there or in an edit form. Links edited on the accounting page stay in the
 * form until Save or a move to another row, so the database is read both before and after those
 * steps. Scripts answer the message boxes, while a modal hook fills in the link dialog. Forms,
 * rights and the default database name are globals, which is why setup saves and teardown restores
 * them.
 */
#include "PEdTabOp.h"
#include "LookupTyping.h"
#include "QXSCodeEdit.h"
#include "PEmPcn.h"
#include "PEvTabOp.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "Main.h"
#include "MDdContab.h"
#include "MDdCCusto.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The optional-table forms opened from the menu over the registers module of company 1.
class TabOpFormTest : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    qxui::App();
    FNomeBanco = DefaultDatabaseName;
    // Changed before Dm and Pcn are built, so both are constructed with Main's database as the
    // default.
    DefaultDatabaseName = Main->DatabaseName;
    Dm = std::make_unique<TdmQXSData>();
    Pcn = std::make_unique<TfdmPcn>();
    RegistraTabelasOpcionais();
    FormRegistry->RegisterPair(fvTabOp2Ext, fdTabOp2Ext);
    FormRegistry->RegisterPair(fvTabOp3Ext, fdTabOp3Ext);
    FDireitos = UserRightProc;
    // Grants every right for the duration of the test; the previous procedure is kept in FDireitos
    // because this is a global.
    UserRightProc = [](int, int) { return true; };
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
  }
  void TearDown() override
  {
    // The list forms go before the data modules they were opened over. Deleting a null pointer
    // does nothing, so a test that opened just one of the two needs no special case.
    delete fvTabOp2Ext;
    delete fvTabOp3Ext;
    // Reverse of the order of creation in SetUp: Pcn was built after Dm and goes first.
    Pcn.reset();
    Dm.reset();
    UserRightProc = FDireitos;
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    // Covers all five numbers and not just 2 and 3, since one test registers the pair of table 5
    // itself.
    for (int n = 1; n <= 5; ++n) {
      UnregisterMenuTarget(QStringLiteral("TfvTabOp%1Ext").arg(n));
      UnregisterFormPair(QStringLiteral("TfvTabOp%1Ext").arg(n));
    }
    DefaultDatabaseName = FNomeBanco;
    TabelasFinanceiras::TearDown();
  }
  void Exec(const char* Sql) { ExecSQLCommandDB(Db, QString::fromUtf8(Sql), {}); }
  // The accounts, branch and cost centre the links dialog finds.
  void PlanoFilialCentro()
  {
    Exec(
        "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '1.2', 'Bancos', 1), (1, '2.1', "
        "'Fornecedores', 1)");
    // Inserted only when absent, because the base session may already hold branch 1 and a second
    // insert would repeat the key.
    if (Valor("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1") == "0")
      Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')");
    Exec(
        "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO, PERMITELANC) VALUES (1, '1.002.03', "
        "'Corte', '12', 'T', 'T')");
  }
  // Gives the single value as text, so counts are compared with strings such as "1" and not with
  // integers.
  QString Valor(const char* Sql) { return ExecSQLValorDB(Db, QString::fromUtf8(Sql), {}, QVariant()).toString(); }
  std::unique_ptr<TdmQXSData> Dm;
  std::unique_ptr<TfdmPcn> Pcn;
  decltype(UserRightProc) FDireitos;
  bool FConfirma = false;
  QString FNomeBanco;
};

TEST_P(TabOpFormTest, UserAddsARowOfTableTwoWithoutAccountingPage)
{
  Param()->NomeTabOp2 = QStringLiteral("Obras");
  Param()->IntegracaoQXRatium = false;
  TfQXSMDI::RunTarget(QStringLiteral("TfvTabOp2Ext"));
  ASSERT_NE(fvTabOp2Ext, nullptr);
  EXPECT_TRUE(fvTabOp2Ext->isVisible());
  EXPECT_TRUE(fvTabOp2Ext->Caption().startsWith(QStringLiteral("Obras"))) << qPrintable(fvTabOp2Ext->Caption());

  // The edit form is created directly here, without the list form's edit button, and the test owns
  // it.
  std::unique_ptr<TfdTabOp2Ext> f(CreateForm<TfdTabOp2Ext>(nullptr));
  f->show();
  // The form must be at least as wide as its layout asks for and still fit a 1366 by 768 screen.
  EXPECT_GE(f->width(), f->minimumSizeHint().width());
  EXPECT_LE(f->width(), 1366);
  EXPECT_LE(f->height(), 768);
  // With IntegracaoQXRatium off, the accounting page and the PERMITELANC box are both hidden. The
  // saved row must still carry PERMITELANC = 1, a value the user had no way to enter.
  EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsContabilidade)));
  EXPECT_FALSE(f->cPERMITELANC->isVisible());
  f->btnNovo->click();
  f->cCodTabOp->setFocus();
  QTest::keyClicks(f->cCodTabOp, "OB1");
  f->cDESCRICAO->setFocus();
  QTest::keyClicks(f->cDESCRICAO, "Obra Norte");
  {
    // A script without answers: this save is expected to ask nothing.
    qxui::Script s;
    f->btnSalvar->click();
  }
  EXPECT_EQ(Valor("SELECT DESCRICAO FROM FTB2 WHERE CODCOLIGADA = 1 AND CODTB2PCN = 'OB1'"), "Obra Norte");
  EXPECT_EQ(Valor("SELECT PERMITELANC FROM FTB2 WHERE CODTB2PCN = 'OB1'"), "1");
  EXPECT_EQ(Valor("SELECT ATIVO FROM FTB2 WHERE CODTB2PCN = 'OB1'"), "1");
  EXPECT_EQ(f->Caption(), QStringLiteral("Obras - Obra Norte"));
  // Once the row is saved its code is locked, as it is the key that links and entries refer to.
  EXPECT_TRUE(f->cCodTabOp->ReadOnly());
}

TEST_P(TabOpFormTest, DeletingARowTakesItsLinksAndApportionmentOrNothing)
{
  Exec("INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN, DESCRICAO) VALUES (1, 'A', 'Alfa')");
  Exec(
      "INSERT INTO FTB3CONT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA) VALUES (1, 1, "
      "'A', 1, 1, '1.1')");
  Exec(
      "INSERT INTO FTB3RAT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTAGER, CODCONTAGER) VALUES (1, "
      "1, 'A', 1, 1, 'G')");
  TfQXSMDI::RunTarget(QStringLiteral("TfvTabOp3Ext"));
  ASSERT_NE(fvTabOp3Ext, nullptr);
  // an entry still uses the code: nothing goes
  Exec("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODTB3PCN) VALUES (1, 1, 'A')");
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    s.Answer(mrOk,
             QStringLiteral("Registro não pode ser excluído, porque está sendo referenciado por outra tabela.\n"));
    // The refusal comes from the FLAN row that names code A. The counts below must all stay at 1:
    // had the link and apportionment deletions been kept when the parent row was refused, FTB3RAT
    // and FTB3CONT would show 0.
    fvTabOp3Ext->btnExcluir->click();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3RAT"), "1");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3CONT"), "1");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3"), "1");

  // Removes the sole reference to code A, so the same click now succeeds and takes the three rows
  // together.
  Exec("DELETE FROM FLAN");
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    fvTabOp3Ext->btnExcluir->click();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3RAT"), "0");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3CONT"), "0");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3"), "0");
}

// The user replaces a row's debit link on the accounting page: the deletion and the new
// links reach the database together at Save, or nothing does.
TEST_P(TabOpFormTest, UserReplacesALinkOnTheAccountingPageAndTheSaveWritesAllOrNothing)
{
  Param()->NomeTabOp3 = QStringLiteral("Frentes");
  Param()->IntegracaoQXRatium = true;
  PlanoFilialCentro();
  Exec("INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN, DESCRICAO) VALUES (1, 'A', 'Alfa')");
  Exec(
      "INSERT INTO FTB3CONT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, PERCENTUAL, "
      "CODFILIAL) VALUES (1, 500, 'A', 1, 1, '1.1', 100, 1)");
  Exec(
      "INSERT INTO FTB3RAT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
      "CODCONTAGER, PERCENTUAL) VALUES (1, 500, 'A', 1, 1, '1.1', 1, 'G1', 100)");
  TfQXSMDI::RunTarget(QStringLiteral("TfvTabOp3Ext"));
  ASSERT_NE(fvTabOp3Ext, nullptr);
  fvTabOp3Ext->btnEditar->click();
  ASSERT_NE(fdTabOp3Ext, nullptr);
  // Takes ownership of the edit form, which is therefore destroyed at the end of the test, before
  // TearDown deletes the list form.
  std::unique_ptr<TfdTabOp3Ext> f(fdTabOp3Ext);
  ASSERT_TRUE(f->isVisible());
  EXPECT_EQ(f->Caption(), QStringLiteral("Frentes - Alfa"));
  const int pagina = f->PageCtrl->indexOf(f->tsContabilidade);
  ASSERT_TRUE(f->PageCtrl->isTabVisible(pagina));
  QTest::mouseClick(f->PageCtrl->tabBar(), Qt::LeftButton, {}, f->PageCtrl->tabBar()->tabRect(pagina).center());
  ASSERT_EQ(f->PageCtrl->currentWidget(), f->tsContabilidade);
  TDataSet* deb = f->Debito.Fonte->DataSet();
  ASSERT_EQ(deb->RecordCount(), 1);
  EXPECT_EQ(f->cTotalDebito->text(), QStringLiteral("100,00"));

  // the old link goes, with its apportionment; two new ones on one account come
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    f->Debito.btnExcluir->click();
  }
  EXPECT_EQ(deb->RecordCount(), 0);
  QStringList propostos;
  // Runs for each link dialog that btnNovo opens. It notes the proposed percentage before typing
  // over it, so the two proposals can be checked afterwards. The list is captured by reference, so
  // the hook must be removed before the list goes out of scope.
  const TModalFormHook antes = SetModalFormHook([&propostos](TForm* F) {
    auto* d = qobject_cast<TfdContDlg*>(F);
    // A failed ASSERT inside the lambda returns from the hook alone; the test body carries on.
    ASSERT_NE(d, nullptr);
    propostos << d->cValor->text();
    qxui::Script semResposta;
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("1.2"));
    d->cCODFILIAL->setFocus();
    QTest::keyClicks(d->cCODFILIAL, QStringLiteral("1"));
    // The cost centre is typed without its dots; the saved row further down shows that it resolved
    // to 1.002.03.
    TypeIntoSearch(d->cCODCCUSTO, QStringLiteral("100203"));
    d->cValor->setFocus();
    // Selects the proposed text so that typing 50 replaces it and does not add digits to it.
    d->cValor->selectAll();
    QTest::keyClicks(d->cValor, QStringLiteral("50"));
    // Leaves the field before OK is clicked, so the edit is finished by then.
    QTest::keyClick(d->cValor, Qt::Key_Tab);
    d->btnOK->click();
    F->SetModalResult(mrOk);
  });
  f->Debito.btnNovo->click();
  f->Debito.btnNovo->click();
  SetModalFormHook(antes);
  ASSERT_EQ(deb->RecordCount(), 2);
  // With the old link deleted nothing is allocated, so the first dialog proposes 100. It is saved
  // as 50, which leaves 100 - 50 = 50 for the second.
  EXPECT_EQ(propostos.value(0), QStringLiteral("100,00"));
  EXPECT_EQ(propostos.value(1), QStringLiteral("50,00"));
  // nothing is written before Save
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3CONT"), "1");
  {
    qxui::Script s;
    // Both new links are debits on account 1.2, so Save is refused with this message.
    s.Answer(mrOk, QStringLiteral("Existe mais de um débito default com a conta contábil \" 1.2\"."));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3CONT"), "1");
  // The count of 1 would also fit a lone new link; the account tells them apart. 1.1 is the old
  // link, so even its deletion has not reached the database.
  EXPECT_EQ(Valor("SELECT CODCONTA FROM FTB3CONT"), "1.1");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3RAT"), "1");

  // the user removes the duplicate and saves again
  deb->Last();
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    f->Debito.btnExcluir->click();
  }
  {
    qxui::Script s;
    f->btnSalvar->click();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3CONT"), "1");
  // Joins the saved link into one string: code A, side 1 (debit), account 1.2, branch 1, the cost
  // centre and 50 percent. The cast keeps decimals out of the text. A total below 100 does not
  // stop the save.
  EXPECT_EQ(Valor("SELECT CODTB3PCN || '/' || DEBOUCRED || '/' || CODCONTA || '/' || CODFILIAL || '/' || CODCCUSTO || "
                  "'/' || CAST(PERCENTUAL AS INTEGER) FROM FTB3CONT"),
            "A/1/1.2/1/1.002.03/50");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3RAT"), "0");
  EXPECT_FALSE(Main->InTransaction());
}

// Undo drops the pending links; a move to the next row first writes them for the row they
// belong to.
TEST_P(TabOpFormTest, UndoDropsPendingLinksAndMovingOnWritesThem)
{
  Param()->IntegracaoQXRatium = true;
  PlanoFilialCentro();
  Exec("INSERT INTO FTB5 (CODCOLIGADA, CODTB5PCN, DESCRICAO) VALUES (1, 'A', 'Alfa')");
  Exec("INSERT INTO FTB5 (CODCOLIGADA, CODTB5PCN, DESCRICAO) VALUES (1, 'B', 'Beta')");
  // SetUp registers the pairs of tables 2 and 3 only, so this test adds its own before running the
  // menu target.
  FormRegistry->RegisterPair(fvTabOp5Ext, fdTabOp5Ext);
  TfQXSMDI::RunTarget(QStringLiteral("TfvTabOp5Ext"));
  ASSERT_NE(fvTabOp5Ext, nullptr);
  // TearDown does not delete this form, so the test owns it. The edit form is declared later and
  // is thus destroyed first.
  std::unique_ptr<TfvTabOp5Ext> v(fvTabOp5Ext);
  fvTabOp5Ext->btnEditar->click();
  ASSERT_NE(fdTabOp5Ext, nullptr);
  std::unique_ptr<TfdTabOp5Ext> f(fdTabOp5Ext);
  ASSERT_EQ(f->dsChild->DataSet()->FieldByName(QStringLiteral("CODTB5PCN"))->AsString(), QStringLiteral("A"));
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  TDataSet* cred = f->Credito.Fonte->DataSet();
  const TModalFormHook antes = SetModalFormHook([](TForm* F) {
    auto* d = qobject_cast<TfdContDlg*>(F);
    ASSERT_NE(d, nullptr);
    qxui::Script semResposta;
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("2.1"));
    d->cCODFILIAL->setFocus();
    QTest::keyClicks(d->cCODFILIAL, QStringLiteral("1"));
    // The percentage is left as proposed, which is why the total and the saved row both show 100.
    d->btnOK->click();
    F->SetModalResult(mrOk);
  });
  f->Credito.btnNovo->click();
  ASSERT_EQ(cred->RecordCount(), 1);
  EXPECT_EQ(f->cTotalCredito->text(), QStringLiteral("100,00"));
  f->btnDesfazer->click();
  EXPECT_EQ(cred->RecordCount(), 0);
  EXPECT_EQ(f->cTotalCredito->text(), QStringLiteral("0,00"));

  // Adds the link again after the undo, so exactly one pending link exists when the form moves on.
  f->Credito.btnNovo->click();
  SetModalFormHook(antes);
  {
    qxui::Script s;
    f->btnNext->click();
  }
  // Side 2 is credit. The code must read A: writing after the move would attach the link to B.
  EXPECT_EQ(Valor("SELECT CODTB5PCN || '/' || DEBOUCRED || '/' || CODCONTA || '/' || CAST(PERCENTUAL AS INTEGER) "
                  "FROM FTB5CONT"),
            "A/2/2.1/100");
  EXPECT_EQ(f->dsChild->DataSet()->FieldByName(QStringLiteral("CODTB5PCN"))->AsString(), QStringLiteral("B"));
  // Row B has no links of its own, so the list must be empty and not still show the one from A.
  EXPECT_EQ(cred->RecordCount(), 0);
}

// TEST_P only defines the cases; they run through an instantiation.
QX_INSTANTIATE_DB_TEST(TabOpFormTest);

}  // namespace
