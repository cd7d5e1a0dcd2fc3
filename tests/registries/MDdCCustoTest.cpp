/*
 * Drives the cost centre tree and its edit form as a user does, by menu target, clicks and
 * keystrokes, and checks the outcome with SQL. A test inserts its rows, opens the tree, selects a
 * node and opens the form from it; both windows are reached through the globals fvCCustoMD and
 * fdCCustoMD. Modal windows are handled in two ways: a qxui::Script holds the answers to messages,
 * and a modal form hook plays the user inside the links dialog. Both must be in place before the
 * click that brings the window up.
 */
#include "CCustoFixture.h"
#include "LookupTyping.h"
#include "QXSCodeEdit.h"
#include "MDParametros.h"
#include "MDContaGerPadrao.h"
#include "MDdCCusto.h"
#include "MDdContab.h"
#include "MDdmCCusto.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "RARegistro.h"
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Session with the accounting integration switched on for whatever company is asked. The forms and
// settings it touches are process-wide, so TearDown has to undo each of them before the base
// session goes.
class CCustoContabil : public CCustoSession {
protected:
  void SetUp() override
  {
    CCustoSession::SetUp();
    IntegracoesColigada = [](int) {
      TIntegracoesColigada i;
      i.IntegradoQXRatium = true;
      return i;
    };
    // Comes after the integration answer is replaced, so that no answer cached earlier stays in
    // use.
    LimpaCachesModulo();
    RegistraCentrosCustoDepartamentos();
  }
  void TearDown() override
  {
    // The hooks of these tests capture locals by reference, and those are gone by now, so the
    // earlier hook must be back before another form can open.
    SetModalFormHook(FHook);
    ParametrosContabeis() = TRegParams();
    // One test sets this to a lambda that refers to its own local case, so it must not survive
    // that test.
    ContaGerencialGlobal = nullptr;
    // The edit form goes before the tree it was opened from. Deleting null is harmless in a test
    // that opened neither.
    delete fdCCustoMD;
    delete fvCCustoMD;
    for (const char* t : {"TfvCCusto", "TfvCCustoMD", "TfvDepto"})
      UnregisterMenuTarget(QString::fromLatin1(t));
    CCustoSession::TearDown();
  }
  // The tree from its menu command, the edit form of the row typed by New or Edit.
  void AbreArvore()
  {
    TfQXSMDI::RunTarget(QStringLiteral("TfvCCustoMD"));
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(fvCCustoMD, nullptr);
    ASSERT_TRUE(fvCCustoMD->isVisible());
    // usable size: the tree and the buttons show
    EXPECT_GE(fvCCustoMD->width(), 400);
    EXPECT_GE(fvCCustoMD->height(), 300);
  }
  // Types without emptying the control first, so it suits the blank fields of a new row; a filled
  // field needs its text selected before, as novoNome does.
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    Controle->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(Controle, Texto);
    QTest::keyClick(Controle, Qt::Key_Tab);
  }
  // The hook that was active before the test installed its own; TearDown puts it back.
  TModalFormHook FHook;
};

TEST_P(CCustoContabil, TheUserAddsACostCentreFromTheMenu)
{
  CentrosCusto({"01"});
  AbreArvore();
  fvCCustoMD->SelecionaNo(QStringLiteral("01"));
  fvCCustoMD->btnIncluir->click();
  ASSERT_NE(fdCCustoMD, nullptr);
  ASSERT_TRUE(fdCCustoMD->isVisible());
  EXPECT_GE(fdCCustoMD->width(), 400);
  // The code can be typed while the row is new. Once saved it is read-only, as checked at the end.
  EXPECT_FALSE(fdCCustoMD->cCODCCUSTO->ReadOnly());
  EXPECT_EQ(fdCCustoMD->Caption(), QStringLiteral("Centro de Custo"));
  Digita(fdCCustoMD->cCODCCUSTO, QStringLiteral("01.02"));
  Digita(fdCCustoMD->cNOME, QStringLiteral("Serraria"));
  fdCCustoMD->btnSalvar->click();
  // Only code and name were typed: the short code takes the code itself, and PERMITELANC starts as
  // T.
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME || '/' || CODREDUZIDO || '/' || PERMITELANC FROM GCCUSTO WHERE "
                                 "CODCCUSTO = '01.02'"))
                .toString(),
            "Serraria/01.02/T");
  // the saved row joins the tree under its superior level and is selected
  EXPECT_EQ(fvCCustoMD->CodigoSelecionado(), QStringLiteral("01.02"));
  EXPECT_EQ(fvCCustoMD->TreeView->currentItem()->parent()->data(0, ArvoreCCusto::Codigo).toString(), "01");
  EXPECT_TRUE(fdCCustoMD->cCODCCUSTO->ReadOnly());
  EXPECT_EQ(fdCCustoMD->Caption(), QStringLiteral("01.02 - Serraria"));
}

// Two users edit one cost centre: the other one saves a new name after this form read the
// row; the name typed here is then refused with the system's message and nothing is
// written. Read again, the form shows the other's name and saves.
TEST_P(CCustoContabil, ACostCentreChangedByAnotherUserIsNotOverwritten)
{
  CentrosCusto({"01", "02"});
  AbreArvore();
  fvCCustoMD->SelecionaNo(QStringLiteral("02"));
  fvCCustoMD->btnEditar->click();
  ASSERT_NE(fdCCustoMD, nullptr);
  // A second connection plays the other user, so its update reaches the row without passing
  // through this form's data set. The result 1 is the number of rows changed.
  auto outro = NewConnection(QStringLiteral("OUTRO"));
  ASSERT_EQ(outro->Execute(QStringLiteral("UPDATE GCCUSTO SET NOME = 'Britagem' WHERE CODCOLIGADA = 1 AND "
                                          "CODCCUSTO = '02'"),
                           {}),
            1);
  const auto novoNome = [this](const QString& Nome) {
    fdCCustoMD->cNOME->setFocus(Qt::MouseFocusReason);
    // Ctrl+A selects the old name so that the typed one replaces it instead of joining it.
    QTest::keyClick(fdCCustoMD->cNOME, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fdCCustoMD->cNOME, Nome);
    QTest::keyClick(fdCCustoMD->cNOME, Qt::Key_Tab);
  };
  novoNome(QStringLiteral("Serraria"));
  {
    // The script lives just for this click, so its answer cannot serve a later message.
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Este registro foi alterado por outro usuário."));
    fdCCustoMD->btnSalvar->click();
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GCCUSTO WHERE CODCCUSTO = '02'")).toString(),
            QStringLiteral("Britagem"));
  TDataSet* cc = fdCCustoMD->GetDataSet();
  // Cancel drops the refused name and Refresh fetches the row as it now stands. Saving again
  // without this would still compare against the name read at first. Locate then sets the cursor
  // on 02 wherever the refresh left it.
  cc->Cancel();
  cc->Refresh();
  ASSERT_TRUE(cc->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("02")));
  EXPECT_EQ(cc->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Britagem"));
  cc->Edit();
  novoNome(QStringLiteral("Serraria"));
  fdCCustoMD->btnSalvar->click();
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GCCUSTO WHERE CODCCUSTO = '02'")).toString(),
            QStringLiteral("Serraria"));
}

// The accounting page is tried twice. Without a code the form asks for one and returns to the
// identification page; with 05 typed but not saved it asks for the save, and the link groups stay
// disabled.
TEST_P(CCustoContabil, AnUnsavedCostCentreHasNoAccountingYet)
{
  AbreArvore();
  fvCCustoMD->btnIncluir->click();
  ASSERT_NE(fdCCustoMD, nullptr);
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Informe primeiro o código do Centro de Custo!"));
    fdCCustoMD->PageCtrl->setCurrentWidget(fdCCustoMD->tsContabilidade);
  }
  EXPECT_EQ(fdCCustoMD->PageCtrl->currentWidget(), fdCCustoMD->tsIdentificacao);
  Digita(fdCCustoMD->cCODCCUSTO, QStringLiteral("05"));
  EXPECT_EQ(fdCCustoMD->cCODCCUSTO->text(), QStringLiteral("05"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Salve o registro antes de informar a contabilidade"));
    fdCCustoMD->PageCtrl->setCurrentWidget(fdCCustoMD->tsContabilidade);
  }
  EXPECT_FALSE(fdCCustoMD->Debito.Grupo->isEnabled());
  // Holds when either the button or the group around it is disabled.
  EXPECT_FALSE(fdCCustoMD->Credito.btnNovo->isEnabled() && fdCCustoMD->Credito.Grupo->isEnabled());
}

TEST_P(CCustoContabil, LinksAreEnteredInTheDialogAndGoWithTheCostCentre)
{
  CentrosCusto({"01", "01.01", "02"});
  Exec(QStringLiteral(
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '1.1.01', 'Caixa', 1)"));
  AbreArvore();
  fvCCustoMD->SelecionaNo(QStringLiteral("02"));
  ASSERT_EQ(fvCCustoMD->CodigoSelecionado(), QStringLiteral("02"));
  ASSERT_TRUE(fvCCustoMD->btnEditar->isEnabled());
  TDataSet* t = fvCCustoMD->dsChild->GetDataSet();
  // The row must be found both by the code alone and by company and code together; in the second
  // form the values follow the order of the field names.
  EXPECT_TRUE(t->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("02")));
  EXPECT_TRUE(t->Locate(QStringLiteral("CODCOLIGADA;CODCCUSTO"), QVariantList{1, QStringLiteral("02")}));
  fvCCustoMD->btnEditar->click();
  ASSERT_NE(fdCCustoMD, nullptr);
  fdCCustoMD->PageCtrl->setCurrentWidget(fdCCustoMD->tsContabilidade);
  ASSERT_TRUE(fdCCustoMD->Debito.Grupo->isEnabled());
  // a link without an account is refused; with one it is written at once, at 100 %
  FHook = SetModalFormHook([](TForm* F) {
    auto* d = qobject_cast<TfdContDlg*>(F);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->lValor->text(), QStringLiteral("&Percentual:"));
    EXPECT_TRUE(d->cCODCCUSTO->ReadOnly());
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Nenhum valor foi informado para conta contábil!"));
      d->btnSalvar->click();
    }
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("1.1.01"));
    qxui::Script s;
    // The dialog asks for confirmation only under this user setting, so an answer is queued only
    // then.
    if (UsuarioAtual.ConfirmaBtnOk)
      s.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    d->btnOK->click();
    F->SetModalResult(mrOk);
  });
  fdCCustoMD->Debito.btnNovo->click();
  // Nothing but the account was typed: TIPO 1 comes from the debit group, 100 is the starting
  // percentage and 02 is the cost centre being edited.
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODCONTA || '/' || TIPO || '/' || CAST(PERCENTUAL AS INTEGER) || '/' || "
                                 "CODCCUSTO FROM TCCUSTOCONT"))
                .toString(),
            "1.1.01/1/100/02");
  // The key was generated on saving, so it is read back to hang an apportionment row on the new
  // link.
  const int id = Valor(QStringLiteral("SELECT IDCCUSTOCONT FROM TCCUSTOCONT")).toInt();
  Exec(QStringLiteral("INSERT INTO TCCUSTORAT (CODCOLIGADA, IDCCUSTOCONT, CODCOLCONTAGER, CODCONTAGER, CODCCUSTO, "
                      "PERCENTUAL) VALUES (1, :1, 1, 'G1', '02', 100)"),
       {id});
  // the lower-levels check still applies while the module lives
  TDataSet* cc = fdCCustoMD->GetDataSet();
  ASSERT_TRUE(cc->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("01")));
  // 01 still has 01.01 below it, so the delete raises an error, which Erro returns as text, and
  // the three rows stay.
  EXPECT_EQ(Erro([&] { cc->Delete(); }),
            QStringLiteral("Centro de Custo não pode ser excluído!\rExistem Centros de Custos de graus inferiores."));
  EXPECT_EQ(Codigos(), (QStringList{"01", "01.01", "02"}));
  // the links and their apportionment go with the cost centre
  ASSERT_TRUE(cc->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("02")));
  // 02 has no lower level, so this delete goes through and takes the rows of both link tables with
  // it.
  cc->Delete();
  EXPECT_EQ(Codigos(), (QStringList{"01", "01.01"}));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCCUSTOCONT")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCCUSTORAT")), 0);
  // Neither the refused delete nor the accepted one may leave a transaction open.
  EXPECT_FALSE(Main->InTransaction());
}

// The link grids show the account's description and the cost centre's name; the
// apportionment grid the management account's short code, blank for an unknown one.
TEST_P(CCustoContabil, LinkGridsShowTheAccountNamesAndShortCodes)
{
  CentrosCusto({"02"});
  PlanoDeContas();
  ContasGerenciais();
  // TIPO 1 sends link 7 to the debit grid and TIPO 2 sends link 8 to the credit grid. Account 9.9
  // is the one expected to show no description.
  Exec(
      QStringLiteral("INSERT INTO TCCUSTOCONT (CODCOLIGADA, IDCCUSTOCONT, TIPO, PERCENTUAL, CODCCUSTO, CODCOLCONTA, "
                     "CODCONTA) VALUES (1, 7, 1, 100, '02', 1, '1.1.01'), (1, 8, 2, 100, '02', 1, '9.9')"));
  Exec(
      QStringLiteral("INSERT INTO TCCUSTORAT (CODCOLIGADA, IDCCUSTOCONT, CODCOLCONTAGER, CODCONTAGER, CODCCUSTO, TIPO, "
                     "PERCENTUAL) VALUES (1, 7, 1, 'G1', '02', 1, 60), (1, 7, 1, 'G9', '02', 1, 40)"));
  AbreArvore();
  fvCCustoMD->SelecionaNo(QStringLiteral("02"));
  fvCCustoMD->btnEditar->click();
  ASSERT_NE(fdCCustoMD, nullptr);
  fdCCustoMD->PageCtrl->setCurrentWidget(fdCCustoMD->tsContabilidade);
  const struct {
    TQXSDBGrid* Grid;
    QString Descricao;
  } casos[] = {{fdCCustoMD->Debito.Grid, QStringLiteral("Despesas rateadas")}, {fdCCustoMD->Credito.Grid, QString()}};
  for (const auto& c : casos) {
    QAbstractItemModel* m = c.Grid->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    // QString() compares equal to an empty string, so it stands for the blank cell of the unknown
    // account.
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), c.Descricao);
  }
  TDataSet* deb = fdCCustoMD->Contabil->qCCustoDeb;
  EXPECT_EQ(deb->FieldByName(QStringLiteral("LOOKCODCCUSTO"))->AsString(), QStringLiteral("Centro 02"));
  QStringList reduzidos;
  TDataSet* rat = fdCCustoMD->Contabil->qCCustoRat;
  for (rat->First(); !rat->Eof(); rat->Next())
    reduzidos << rat->FieldByName(QStringLiteral("CODCONTAGER"))->AsString() + QLatin1Char('=') +
                     rat->FieldByName(QStringLiteral("REDUZIDO"))->AsString();
  EXPECT_EQ(reduzidos, (QStringList{"G1=R1", "G9="}));
}

// The default management account: a code lookup under the management mask over the
// company's analytic accounts (and company 0's when those serve every company); the
// account picked brings its company and description.
TEST_P(CCustoContabil, TheDefaultManagementAccountIsPickedUnderItsMask)
{
  CentrosCusto({"02"});
  ContasGerenciais();
  // The rows of ContasGerenciais give way to four chosen ones: 1.01 qualifies, 1.02 is not
  // analytic, 2.01 belongs to company 0 and 3.01 to another company.
  Exec(QStringLiteral("DELETE FROM CGERENCIA"));
  Exec(
      QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, "
                     "'1.01', 'Vendas', 'V', 1), (1, '1.02', 'Receitas', 'S', 0), (0, '2.01', 'Global', 'X', 1), "
                     "(2, '3.01', 'Outra', 'O', 1)"));
  ParametrosContabeis().MascaraGerencial[0] = QStringLiteral("#.##");
  AbreArvore();
  fvCCustoMD->SelecionaNo(QStringLiteral("02"));
  fvCCustoMD->btnEditar->click();
  ASSERT_NE(fdCCustoMD, nullptr);
  TContaGerPadrao* g = fdCCustoMD->ContaGer;
  ASSERT_TRUE(g->cCODCONTAGER->isVisible());
  const struct {
    bool Global;
    QStringList Contas;
  } casos[] = {{false, {"1.01"}}, {true, {"1.01", "2.01"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Global);
    ContaGerencialGlobal = [&c] { return c.Global; };
    // The list is built under the answer valid at this moment, so Prepara has to run again after
    // each change of ContaGerencialGlobal.
    g->Prepara();
    QStringList contas;
    for (g->qContaGer->First(); !g->qContaGer->Eof(); g->qContaGer->Next())
      contas << g->qContaGer->FieldByName(QStringLiteral("CODCONTA"))->AsString();
    EXPECT_EQ(contas, c.Contas);
  }
  // typed without its separator, company 0's account is taken
  fdCCustoMD->activateWindow();
  // Qt gives a control keyboard focus only in the active window, and the hasFocus check below
  // depends on it.
  QApplication::setActiveWindow(fdCCustoMD);
  g->cCODCONTAGER->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(g->cCODCONTAGER->Edit()->hasFocus());
  g->cCODCONTAGER->Edit()->selectAll();
  // The mask #.## turns 201 into 2.01. That account is in the list because the last case left
  // ContaGerencialGlobal answering true.
  QTest::keyClicks(g->cCODCONTAGER->Edit(), QStringLiteral("201"));
  QTest::keyClick(g->cCODCONTAGER->Edit(), Qt::Key_Tab);
  EXPECT_EQ(g->lDescContaGer->text(), QStringLiteral("Global"));
  fdCCustoMD->btnSalvar->click();
  // The account's company is stored along with its code: 0, not the 1 of the cost centre.
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODCOLCONTAGER || '/' || CODCONTAGER FROM GCCUSTO WHERE CODCCUSTO = '02'"))
                .toString(),
            "0/2.01");
}

// A typed standard history must exist for the company; with leading zeros kept, "5" is
// found as "0000000005".
TEST_P(CCustoContabil, TheLinksStandardHistoryMustExist)
{
  CentrosCusto({"02"});
  PlanoDeContas();
  if (!ExisteTabela(Main.get(), QStringLiteral("CHISTP")))
    Exec(
        QStringLiteral("CREATE TABLE CHISTP (CODCOLIGADA SMALLINT NOT NULL, CODHISTP VARCHAR(10) NOT NULL, DESCRICAO "
                       "VARCHAR(60), PRIMARY KEY (CODCOLIGADA, CODHISTP))"));
  Exec(
      QStringLiteral("INSERT INTO CHISTP (CODCOLIGADA, CODHISTP, DESCRICAO) VALUES (1, '0000000005', 'Pagamento'), "
                     "(1, 'H1', 'Venda'), (2, 'H2', 'Outra')"));
  Exec(
      QStringLiteral("INSERT INTO TCCUSTOCONT (CODCOLIGADA, IDCCUSTOCONT, TIPO, PERCENTUAL, CODCCUSTO, CODCOLCONTA, "
                     "CODCONTA) VALUES (1, 7, 1, 100, '02', 1, '1.1.02')"));
  AbreArvore();
  fvCCustoMD->SelecionaNo(QStringLiteral("02"));
  fvCCustoMD->btnEditar->click();
  ASSERT_NE(fdCCustoMD, nullptr);
  fdCCustoMD->PageCtrl->setCurrentWidget(fdCCustoMD->tsContabilidade);
  // An empty Gravado marks a refused entry. With zeros on, 5 is padded to ten characters and
  // found; with zeros off it is looked up as typed and refused. H2 exists, but for company 2, and
  // X exists nowhere.
  const struct {
    bool Zeros;
    const char* Digitado;
    const char* Gravado;
  } casos[] = {{true, "5", "0000000005"}, {false, "5", ""}, {false, "H1", "H1"}, {true, "H2", ""}, {true, "X", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Digitado);
    ParametrosContabeis().HistoricoComZeros = c.Zeros;
    const bool recusado = QString::fromLatin1(c.Gravado).isEmpty();
    // only the hook found before the first case is put back at the end
    const TModalFormHook antes = SetModalFormHook([&c, recusado](TForm* F) {
      auto* d = qobject_cast<TfdContDlg*>(F);
      ASSERT_NE(d, nullptr);
      qxui::Script s;
      if (recusado)
        s.Answer(mrOk, QStringLiteral("Histórico Padrão Inválido!"));
      TypeIntoEdit(d->cCODHISTP->Edit(), QString::fromLatin1(c.Digitado));
      if (UsuarioAtual.ConfirmaBtnOk)
        s.Answer(mrYes, QStringLiteral("Confirma a alteração ?"));
      d->btnOK->click();
      F->SetModalResult(mrOk);
    });
    if (&c == &casos[0])
      FHook = antes;
    fdCCustoMD->Debito.btnEditar->click();
    // A refused history empties the column even when the case before had stored one: 0000000005 is
    // gone after the second case and H1 after the fourth.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(CODHISTP, '') FROM TCCUSTOCONT")).toString(),
              QString::fromLatin1(c.Gravado));
  }
}

// The accounting-links dialog on a cost centre's link whose account requires apportionment.
TEST_P(CCustoContabil, TheApportionmentMustCloseAt100)
{
  CentrosCusto({"02"});
  PlanoDeContas();
  ContasGerenciais();
  Exec(
      QStringLiteral("INSERT INTO TCCUSTOCONT (CODCOLIGADA, IDCCUSTOCONT, TIPO, PERCENTUAL, CODCCUSTO, CODCOLCONTA, "
                     "CODCONTA) VALUES (1, 7, 1, 100, '02', 1, '1.1.01')"));
  Exec(
      QStringLiteral("INSERT INTO TCCUSTORAT (CODCOLIGADA, IDCCUSTOCONT, CODCOLCONTAGER, CODCONTAGER, CODCCUSTO, TIPO, "
                     "PERCENTUAL) VALUES (1, 7, 1, 'G1', '02', 1, 60), (1, 7, 1, 'G2', '02', 1, 30)"));
  AbreArvore();
  fvCCustoMD->SelecionaNo(QStringLiteral("02"));
  fvCCustoMD->btnEditar->click();
  ASSERT_NE(fdCCustoMD, nullptr);
  fdCCustoMD->PageCtrl->setCurrentWidget(fdCCustoMD->tsContabilidade);
  // Counts the openings of the dialog. At the first one the hook changes nothing and the total
  // stays at 60 + 30 = 90; at the second passo is 1 and the missing 10 are added.
  int passo = 0;
  FHook = SetModalFormHook([&passo](TForm* F) {
    auto* d = qobject_cast<TfdContDlg*>(F);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->ContaExigeRateio());
    EXPECT_DOUBLE_EQ(d->TotalRateado(), 90.0);
    if (passo++ == 1) {
      // the missing 10 % on a third management account closes it
      d->PageCtrl->setCurrentWidget(d->tsRateio);
      TypeIntoSearch(d->cCODCONTAGER, QStringLiteral("G3"));
      d->eValorRateio->clear();
      QTest::keyClicks(d->eValorRateio, QStringLiteral("10"));
      d->btnIncluirRateio->click();
      EXPECT_DOUBLE_EQ(d->TotalRateado(), 100.0);
    }
    F->SetModalResult(mrOk);
  });
  {
    // Placed around the whole click, so it also answers a message that appears after the hook has
    // returned.
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Total das contas de rateio não fecham em 100 %"));
    fdCCustoMD->Debito.btnEditar->click();
  }
  fdCCustoMD->Debito.btnEditar->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT SUM(PERCENTUAL) FROM TCCUSTORAT WHERE IDCCUSTOCONT = 7")), 100);
  // Only the management account and the percentage were typed; cost centre, TIPO and account come
  // from link 7.
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODCCUSTO || '/' || TIPO || '/' || CODCONTA FROM TCCUSTORAT WHERE "
                                 "CODCONTAGER = 'G3'"))
                .toString(),
            "02/1/1.1.01");
}

QX_INSTANTIATE_DB_TEST(CCustoContabil);

}  // namespace
