// The pages of the customer/supplier form opened from Cadastros > Clientes / Fornecedores:
// accounting links, bank payment data and attachments, driven as a user drives them.
#include "AnexoClifor.h"
#include "RowsText.h"
#include "CadastrosMenuFixture.h"
#include "DlgGFiltros.h"
#include "LookupTyping.h"
#include "MDdCFO.h"
#include "MDdContab.h"
#include "MDParametros.h"
#include "MDmCFO.h"
#include "MDvCFO.h"
#include "PEdCfoContab.h"
#include "PEdCfoCredito.h"
#include "PEdCfoRateio.h"
#include "PEdDadosPgto.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "PortugalFixture.h"
#include "PLFrameMorada.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSGeneral.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSViewTools.h"
#include "db/TField.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <optional>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

// Drives the customer/supplier form through the real menu and swaps process-wide state for test
// values: the financial parameters, the lookup search clock and the three hooks that open or save
// files. Since that state outlives a test, SetUp copies it first and TearDown puts it back.
class CfoPaginas : public CadastrosMenu {
protected:
  void SetUp() override
  {
    // The copy is taken before the base SetUp and before a test calls Parametros, so TearDown
    // restores the values from before this test.
    FParametros = *ParametrosPecuno();
    FRelogioAntes = LookupSearchClock;
    // The lambda reads FRelogio through this, so it must not outlive the fixture; TearDown puts
    // the former clock back for that reason.
    LookupSearchClock = [this] { return FRelogio; };
    FAbrir = Tfdanexoclifor::DialogoAbrir;
    FSalvar = TCfoAnexos::DialogoSalvar;
    FAbreCom = TCfoAnexos::AbreComPrograma;
    CadastrosMenu::SetUp();
    // 1.1.01 and 3.1.01 belong to company 1 and are the accounts the links use. Only 1.1.01 has
    // RATEIO '1', and it is the one given apportionment rows in the links test.
    Exec(
        QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, RATEIO, ANALITICA) VALUES (1, '1.1.01', "
                       "'Clientes', '1', 1), (1, '3.1.01', 'Receitas', '0', 1), (0, '9.1', 'Do grupo', '0', 1)"));
    // G1 and G2 are the management accounts typed as the two apportionment rows of the debit link.
    Exec(
        QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, "
                       "'G1', 'Vendas', 'R1', 1), (1, 'G2', 'Serviços', 'R2', 1)"));
  }
  void TearDown() override
  {
    // The base goes first, while the test's clock, parameters and hooks are still in place, so
    // whatever it closes does not run on half-restored state.
    CadastrosMenu::TearDown();
    TdmMDCFO::RetiraAlteracaoCliFor();
    *ParametrosPecuno() = FParametros;
    LimpaParametrosGerais();
    Tfdanexoclifor::DialogoAbrir = FAbrir;
    TCfoAnexos::DialogoSalvar = FSalvar;
    TCfoAnexos::AbreComPrograma = FAbreCom;
    LookupSearchClock = FRelogioAntes;
  }
  // Keys typed into a combo a while after the last ones, and the combo left.
  void Escolhe(QWidget* Combo, const char* Texto)
  {
    // The clock moves only here. Keys of one call share one instant and so form one search text,
    // while the jump of 5000 keeps "01" from being joined to a "04" typed by the call before.
    FRelogio += 5000;
    Digita(Combo, QString::fromUtf8(Texto));
  }
  // Financial parameters stored for the company, as the list reads them again.
  static void Parametros(const std::function<void(TPECXParametros*)>& Altera)
  {
    // The live object is changed in place and then stored. Both steps are needed: a change kept
    // only in memory would be lost when the list reads the parameters again, so call this before
    // Edita.
    Altera(ParametrosPecuno());
    GravaParametrosPecuno();
  }
  // A party stored before the form opens.
  void Parte(const char* Codigo, int PagRec)
  {
    // PagRec 1 is a customer, 2 a supplier and 3 both. The code is pasted into the SQL text, so it
    // must hold no quotes.
    Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, PESSOAFISOUJUR, ATIVO) "
                        "VALUES (1, '%1', 'Pedreira %1', 'Pedreira %1', %2, 'J', 1)")
             .arg(QLatin1String(Codigo))
             .arg(PagRec));
  }
  // Tipo 1 is a debit and 2 a credit; PagRec 1 is the customer side and 2 the supplier side. The
  // caller supplies an Id not used before, and the account is the 1.1.01 stored by SetUp.
  void Vinculo(int Id, const char* Codigo, int Tipo, int PagRec, int Percentual)
  {
    Exec(QStringLiteral("INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, TIPO, PAGREC, PERCENTUAL, "
                        "CODCOLCONTA, CODCONTA) VALUES (1, %1, 1, '%2', %3, %4, %5, 1, '1.1.01')")
             .arg(Id)
             .arg(QLatin1String(Codigo))
             .arg(Tipo)
             .arg(PagRec)
             .arg(Percentual));
  }
  // The edit form of a party, from the list that Cadastros > Clientes / Fornecedores opens.
  TfdMDCFO* Edita(const char* Codigo)
  {
    // The answer to the filter dialog is armed before Abre because the dialog comes up while the
    // list is still opening.
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
    TfvMDCFO* l = Abre<TfvMDCFO>("mnuCfo");
    if (!l)
      return nullptr;
    // A party that is not found marks the test as failed but does not stop it. A list or form that
    // does not open gives nullptr, which is why callers assert the result before using it.
    EXPECT_TRUE(l->GetDataSet()->Locate(QStringLiteral("CODCFO"), QString::fromLatin1(Codigo)));
    return Clica<TfdMDCFO>(l, "btnEditar");
  }
  QString Texto(const QString& Sql) { return ExecSQLValorDB(Db, Sql, {}, QVariant()).toString(); }
  // Fields come back joined by commas and rows by semicolons, as in "1,G1,70;1,G2,30", so a query
  // that returns several rows needs an ORDER BY to compare reliably.
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  // Counts the messages shown since Marca whose whole text equals Texto. Take Marca from
  // Base->Shown().size() just before the action, or messages from earlier steps are counted too.
  int Perguntas(qsizetype Marca, const QString& Texto) const
  {
    int n = 0;
    for (qsizetype i = Marca; i < Base->Shown().size(); ++i)
      n += Base->Shown().at(i).Text == Texto;
    return n;
  }
  static void Processa()
  {
    // processEvents() alone does not destroy objects released with deleteLater() when no event
    // loop is running, so those deletions are sent explicitly first. Deletions requested during
    // processEvents() wait for the next call, hence the places that call Processa twice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

private:
  TPECXParametros FParametros;
  std::function<qint64()> FRelogioAntes;
  qint64 FRelogio = 1000000;
  // decltype keeps these copies of the same type as the hooks they save, so a change to a hook's
  // signature needs no change here.
  decltype(Tfdanexoclifor::DialogoAbrir) FAbrir;
  decltype(TCfoAnexos::DialogoSalvar) FSalvar;
  decltype(TCfoAnexos::AbreComPrograma) FAbreCom;
};

// Used both to arm the answer and to count the messages by exact comparison, so it must match the
// form's text to the letter.
const QString kConfere =
    QStringLiteral("Os percentuais da contabilidade não estão conferindo. Confirma contabilização?");

// The coherence question follows the totals of each side shown: debits and credits equal
// and either 100 or 0 pass; anything else asks, and every side asked must be confirmed.
TEST_P(CfoPaginas, TheAccountingPercentagesAreCheckedBeforeASave)
{
  Parametros([](TPECXParametros* P) { P->IntegracaoQXRatium = true; });
  // C3 is balanced at 60/60 but is neither 100 nor 0, so it asks. C5 is both customer and
  // supplier, and 60/100 and 50/0 ask once each. C6 is a supplier only: its customer side of
  // 60/100 is not shown and is ignored, and 100/100 passes.
  const struct {
    const char* Codigo;
    int PagRec;
    int Deb, Cred, DebFor, CredFor;  // 0: no link
    int Perguntas;
  } casos[] = {
      {"C1", 1, 100, 100, 0, 0, 0}, {"C2", 1, 0, 0, 0, 0, 0},     {"C3", 1, 60, 60, 0, 0, 1},
      {"C4", 1, 60, 100, 0, 0, 1},  {"C5", 3, 60, 100, 50, 0, 2}, {"C6", 2, 60, 100, 100, 100, 0},
  };
  // Runs on across all parties so that no two links share an id: C1 takes 1 and 2, C2 none, C3 3
  // and 4, up to 13 for the last link of C6.
  int id = 1;
  for (const auto& c : casos) {
    Parte(c.Codigo, c.PagRec);
    // The position gives both keys: i % 2 + 1 is the type and i / 2 + 1 the side. For C5, index 2
    // holds 50 and becomes type 1, side 2, a supplier debit; index 3 holds 0 and stores no link.
    const int valores[4] = {c.Deb, c.Cred, c.DebFor, c.CredFor};
    for (int i = 0; i < 4; ++i)
      if (valores[i])
        Vinculo(id++, c.Codigo, i % 2 + 1, i / 2 + 1, valores[i]);
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    TfdMDCFO* f = Edita(c.Codigo);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->Contabilidade->tsContabilidade)));
    const qsizetype marca = Base->Shown().size();
    // One Yes is queued for each expected question before the click, because the questions come up
    // while the click is being handled. A No to the first would keep the second side of C5 from
    // being asked.
    for (int i = 0; i < c.Perguntas; ++i)
      Base->Answer(mrYes, kConfere);
    f->btnOK->click();
    Processa();
    EXPECT_EQ(Perguntas(marca, kConfere), c.Perguntas);
    Processa();
    // The list is still open after the form closes. Closing what remains lets the next case start
    // from the menu again; subWindowList() returns a copy, so closing windows inside the loop does
    // not disturb it.
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      s->widget()->close();
    Processa();
  }
}

// Links typed in the links dialog wait for the record's save: a customer debit of 60 % with
// two apportionment rows and a credit of 100 % show their totals and raise the question;
// No keeps the user on the page with nothing written, Yes writes the links and their rows.
TEST_P(CfoPaginas, LinksTypedInTheDialogAreSavedAfterTheQuestion)
{
  Parametros([](TPECXParametros* P) { P->IntegracaoQXRatium = true; });
  Parte("C0001", 1);
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  TCfoContabilidade* p = f->Contabilidade;
  f->PageCtrl->setCurrentWidget(p->tsContabilidade);
  Processa();
  EXPECT_FALSE(p->PageCtrlContab->isTabVisible(p->PageCtrlContab->indexOf(p->tsFornecedor)));
  // Armed before the click on the new button, since the dialog runs inside that click.
  When<TfdContDlg>([](TfdContDlg* d) {
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("1.1.01"));
    d->cValor->setFocus();
    // Selecting everything makes the typed 60 replace the value already in the field instead of
    // being added to it.
    d->cValor->selectAll();
    QTest::keyClicks(d->cValor, QStringLiteral("60"));
    // The link is saved first and the dialog stays open, so the rows typed on the apportionment
    // page have a link to belong to.
    d->btnSalvar->click();
    d->PageCtrl->setCurrentWidget(d->tsRateio);
    for (const auto& [conta, valor] : {std::pair{"G1", "70"}, std::pair{"G2", "30"}}) {
      TypeIntoSearch(d->cCODCONTAGER, QString::fromLatin1(conta));
      d->eValorRateio->clear();
      QTest::keyClicks(d->eValorRateio, QString::fromLatin1(valor));
      d->btnIncluirRateio->click();
    }
    d->btnOK->click();
  });
  p->pnlCfoDeb->ButtonNew->Button()->click();
  Processa();
  // No percentage is typed for the credit, yet its total below is 100,00: the dialog's own
  // proposal is what gets accepted.
  When<TfdContDlg>([this](TfdContDlg* d) {
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("3.1.01"));
    // The confirmation depends on a setting of the current user, so its answer is queued only when
    // the question will come.
    if (UsuarioAtual.ConfirmaBtnOk)
      Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    d->btnOK->click();
  });
  p->pnlCfoCred->ButtonNew->Button()->click();
  Processa();
  // Index 0 is the customer side. The difference is debits less credits: 60 - 100 = -40.
  EXPECT_EQ(p->eTotDeb[0]->text(), QStringLiteral("60,00"));
  EXPECT_EQ(p->eTotCred[0]->text(), QStringLiteral("100,00"));
  EXPECT_EQ(p->eDiferenca[0]->text(), QStringLiteral("-40,00"));

  // Leaving the accounting page before saving gives the later check its meaning: answering No must
  // bring the user back to it.
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  Base->Answer(mrNo, kConfere);
  f->btnSalvar->click();
  Processa();
  EXPECT_EQ(f->PageCtrl->currentWidget(), p->tsContabilidade);
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FCFOCONT")), "0");
  Base->Answer(mrYes, kConfere);
  f->btnSalvar->click();
  Processa();
  // The cast to integer keeps the expected text independent of how a database prints decimals.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT TIPO, PAGREC, CAST(PERCENTUAL AS INTEGER), CODCONTA FROM FCFOCONT ORDER BY "
                                  "TIPO")),
            "1,1,60,1.1.01;2,1,100,3.1.01");
  // The join on TIPO = 1 shows that the rows hang on the debit link, not merely that they were
  // written.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT R.PAGREC, R.CODCONTAGER, CAST(R.PERCENTUAL AS INTEGER) FROM FCFORAT R JOIN "
                                  "FCFOCONT C ON C.CODCOLIGADA = R.CODCOLIGADA AND C.IDCFOCONT = R.IDCFOCONT AND "
                                  "C.TIPO = 1 ORDER BY R.CODCONTAGER")),
            "1,G1,70;1,G2,30");
}

// Allocations: cost centres are chosen by code, name or reduced code, each combo showing the
// others' choice; an inactive one is not offered, leaving the code proposes what lacks to
// 100, a repeated one is refused with its message, a negative percentage counts as 0. The
// department combos offer the default branch's departments only. Both are written with the
// record and the totals follow.
TEST_P(CfoPaginas, AllocationsProposeTheRemainderAndRefuseRepeatedEntries)
{
  Parte("C0001", 1);
  Exec(
      QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOMEFANTASIA, NOME) VALUES (1, 7, 'Serraria', "
                     "'Serraria do Vale'), (1, 8, 'Matriz', 'Matriz')"));
  // 01, 02 and 03 are active; 04 is the inactive one that must not be offered.
  Exec(
      QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO) VALUES (1, '01', "
                     "'Extração', '1', 'T'), (1, '02', 'Serragem', '2', 'T'), (1, '03', 'Polimento', '3', 'T'), "
                     "(1, '04', 'Antigo', '4', 'F')"));
  Exec(
      QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME, ATIVO) VALUES (1, 7, 'D7', "
                     "'Corte', 'T'), (1, 8, 'D8', 'Matriz', 'T')"));
  // Makes branch 7 the party's default, so of the two departments only D7 may be offered. It has
  // to be stored before the form opens.
  Exec(QStringLiteral("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODFILIAL) VALUES (1, 1, 'C0001', 7)"));
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  TCfoRateios* p = f->Rateios;
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(p->tsRateios)));
  f->PageCtrl->setCurrentWidget(p->tsRateios);
  Processa();
  // The field is left in editing after the keys, so the include button has to take the value as it
  // stands there.
  const auto percentual = [&](QLineEdit* E, const char* Valor) {
    E->setFocus(Qt::MouseFocusReason);
    E->selectAll();
    QTest::keyClicks(E, QString::fromLatin1(Valor));
  };
  const auto inclui = [&](QPushButton* B) {
    B->click();
    Processa();
  };
  Escolhe(p->cCODCCUSTOLookup, "04");
  EXPECT_NE(p->cCODCCUSTOLookup->Text(), QStringLiteral("04"));
  // With nothing allocated yet, leaving the code proposes the full 100, which is then typed over
  // with 60.
  Escolhe(p->cCODCCUSTOLookup, "01");
  EXPECT_EQ(p->LcmRatCCustoNome->Text(), QStringLiteral("Extração"));
  EXPECT_EQ(p->LcmRatCCustoReduz->Text(), QStringLiteral("1"));
  EXPECT_EQ(p->ePercentualCCu->text(), QStringLiteral("100,00"));
  percentual(p->ePercentualCCu, "60");
  inclui(p->btnIncluirRateioCCu);
  Escolhe(p->LcmRatCCustoNome, "Serr");
  EXPECT_EQ(p->cCODCCUSTOLookup->Text(), QStringLiteral("02"));
  EXPECT_EQ(p->LcmRatCCustoReduz->Text(), QStringLiteral("2"));
  // No keys are typed: the combo only gets the focus and loses it. That keeps 02, chosen through
  // its name, and sets off the proposal tied to leaving the code: 100 - 60 = 40.
  Escolhe(p->cCODCCUSTOLookup, "");
  EXPECT_EQ(p->cCODCCUSTOLookup->Text(), QStringLiteral("02"));
  EXPECT_EQ(p->ePercentualCCu->text(), QStringLiteral("40,00"));
  inclui(p->btnIncluirRateioCCu);
  // 01 is already in the list with 60, so the 10 typed here must not be added; the total further
  // down would otherwise pass 100.
  Escolhe(p->cCODCCUSTOLookup, "01");
  percentual(p->ePercentualCCu, "10");
  Base->Answer(mrOk, QStringLiteral("Este Centro de Custo já faz parte do rateio."));
  inclui(p->btnIncluirRateioCCu);
  Escolhe(p->LcmRatCCustoReduz, "3");
  EXPECT_EQ(p->cCODCCUSTOLookup->Text(), QStringLiteral("03"));
  EXPECT_EQ(p->LcmRatCCustoNome->Text(), QStringLiteral("Polimento"));
  // -5 is taken as 0 and the row is still included: the total stays 60 + 40 + 0 = 100, and cost
  // centre 03 is later found in the table with 0.
  percentual(p->ePercentualCCu, "-5");
  inclui(p->btnIncluirRateioCCu);
  EXPECT_EQ(p->eTotalCCu->text(), QStringLiteral("100,00"));
  EXPECT_EQ(p->eDiferencaCCu->text(), QStringLiteral("0,00"));

  p->PageCtrlRateio->setCurrentWidget(p->tsRatDep);
  Processa();
  // D8 and "Matriz" belong to branch 8. Typing D8 ends on D7 through its first letter, and the
  // second pass starts with D7 already chosen, so "Mat" must leave it there.
  for (const auto& [combo, texto] :
       {std::pair{p->cCODDEPARTAMENTOLookup, "D8"}, std::pair{p->LcmRatDeptoNome, "Mat"}}) {
    Escolhe(combo, texto);
    EXPECT_EQ(p->cCODDEPARTAMENTOLookup->Text(), QStringLiteral("D7")) << texto;
    EXPECT_EQ(p->LcmRatDeptoNome->Text(), QStringLiteral("Corte")) << texto;
  }
  Escolhe(p->cCODDEPARTAMENTOLookup, "D");
  EXPECT_EQ(p->ePercentualDep->text(), QStringLiteral("100,00"));
  inclui(p->btnIncluirRateioDep);
  // The combo still holds D7 after the first inclusion, so pressing the button again without
  // choosing anything is the repeated entry.
  Base->Answer(mrOk, QStringLiteral("Este departamento já faz parte do rateio."));
  inclui(p->btnIncluirRateioDep);
  EXPECT_EQ(p->eTotalDep->text(), QStringLiteral("100,00"));
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FCFORATCCU")), "0");
  f->btnSalvar->click();
  Processa();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLCFO, CODCFO, CODCCUSTO, CAST(PERCENTUAL AS INTEGER) FROM FCFORATCCU "
                                  "ORDER BY CODCCUSTO")),
            "1,C0001,01,60;1,C0001,02,40;1,C0001,03,0");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODFILIAL, CODDEPARTAMENTO, CAST(PERCENTUAL AS INTEGER) FROM FCFORATDEP")),
            "7,D7,100");
}

// Clicking another address page runs the exit check of the control being edited once,
// while its page is shown: a code that does not exist gets one message and the page stays
// with the focus on the code; a code that exists lets the click show the page. So in
// Portugal for the frame's municipality, and elsewhere for the country.
TEST_P(CfoPaginas, LeavingAnAddressPageChecksItsFrameOnce)
{
  // The Portuguese cases must stay ahead of the others: the Portugal setup is ended at the first
  // case without it and is not created again.
  const struct {
    bool Portugal;
    const char* Codigo;
    const char* Mensagem;  // nullptr: none
    bool Troca;
  } casos[] = {
      {true, "9999", "Registro não existe.", false},
      {true, "1106", nullptr, true},
      {false, "XX", "Registro não existe.", false},
  };
  Parte("C0001", 1);
  // Held in an optional so that it can end halfway through the test; reset() on one already empty
  // does nothing.
  std::optional<TPortugal> portugal(std::in_place, Db);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    if (!c.Portugal)
      portugal.reset();
    TfdMDCFO* f = Edita("C0001");
    ASSERT_TRUE(f);
    f->PageCtrl->setCurrentWidget(f->tsEndereco);
    Processa();
    ASSERT_EQ(f->PageCtrlEndereco->currentWidget(), f->tsPrincipal);
    TQXSLookupSearchKey* busca = c.Portugal ? f->FrmMoradaPrincipal->cCODMUNICIPIO : f->cPAIS;
    QApplication::setActiveWindow(f->window());
    busca->Edit()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(busca->Edit(), QString::fromLatin1(c.Codigo));
    const qsizetype marca = Base->Shown().size();
    if (c.Mensagem)
      Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    QTabBar* abas = f->PageCtrlEndereco->tabBar();
    // A real click on the tab is used because setCurrentWidget() would change the page without the
    // mouse press that a user's focus change starts from.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(f->PageCtrlEndereco->indexOf(f->tsPagamento)).center());
    Processa();
    EXPECT_EQ(Perguntas(marca, QStringLiteral("Registro não existe.")), c.Mensagem ? 1 : 0);
    // The line above counts the expected text, this one counts every message, so a second message
    // with another text would fail as well.
    EXPECT_EQ(Base->Shown().size() - marca, c.Mensagem ? 1 : 0);
    EXPECT_EQ(f->PageCtrlEndereco->currentWidget(), c.Troca ? f->tsPagamento : f->tsPrincipal);
    if (!c.Troca) {
      EXPECT_EQ(QApplication::focusWidget(), busca->Edit());
    }
    // The bad code is cleared and the edit cancelled so that closing the windows finds nothing to
    // check or to save, and no unexpected message comes up.
    busca->Edit()->clear();
    f->GetDataSet()->Cancel();
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      s->widget()->close();
    Processa();
  }
}

// The credit of "Parâmetros": without the entries table the list is empty and the open
// balance 0; with entries, the open balance counts receivables less payables, leaves out
// returns and invoices, shows what remains of the limit, and totals all or selected rows.
TEST_P(CfoPaginas, CreditShowsTheOpenBalanceAndTotalsTheEntries)
{
  Parte("C0001", 3);
  Exec(QStringLiteral("UPDATE FCFO SET LIMITECREDITO = 500 WHERE CODCFO = 'C0001'"));
  // Some databases may already have the entries table. Only where it is missing can the empty case
  // be tested, and the table is then created for the rest of the test.
  const bool semTabela = !ExisteTabela(Db, QStringLiteral("FLAN"));
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  TCfoCredito* p = f->Credito;
  f->PageCtrl->setCurrentWidget(f->tsParametros);
  Processa();
  ASSERT_TRUE(p->grpLancamentos->isVisible());
  if (semTabela) {
    p->btnLanAberto->click();
    Processa();
    EXPECT_EQ(p->eValorAberto->text(), QStringLiteral("0,00"));
    EXPECT_EQ(p->eRestante->text(), QStringLiteral("500,00"));
    // Both outcomes are accepted: a dataset that was never opened, or one that is open without
    // rows.
    EXPECT_FALSE(p->LanAberto->Active() && !p->LanAberto->IsEmpty());
    Exec(
        QStringLiteral("CREATE TABLE FLAN (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, CODFILIAL "
                       "SMALLINT, PAGREC SMALLINT, CODCOLCFO SMALLINT, CODCFO VARCHAR(25), CODTDO VARCHAR(10), "
                       "NUMERODOCUMENTO VARCHAR(40), STATUSLAN SMALLINT, NFOUDUP SMALLINT, CODMOEVALORORIGINAL "
                       "VARCHAR(10), VALORORIGINAL NUMERIC(15,4), VALORBAIXADO NUMERIC(15,4), DATAEMISSAO "
                       "TIMESTAMP, DATAVENCIMENTO TIMESTAMP, DATABAIXA TIMESTAMP, HISTORICO VARCHAR(250), PRIMARY "
                       "KEY (CODCOLIGADA, IDLAN))"));
  }
  // EDEVOLUCAO 4 is what makes DV a return; NF with 0 is an ordinary document.
  Exec(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, 'NF', 0), (1, 'DV', 4)"));
  // the entries' parties and currency are registered ones
  Parte("OUTRO", 3);
  Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('R$', 'Real')"));
  // Entries 1 and 2 are receivables of 100 and 3 is a payable of 30, giving 170. Left out are 4 as
  // a return, 5 for its NFOUDUP of 1, 6 as already settled and 7 as another party's.
  Exec(
      QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, CODCOLCFO, CODCFO, CODTDO, STATUSLAN, NFOUDUP, "
                     "VALORORIGINAL, VALORBAIXADO) VALUES (1, 1, 1, 1, 'C0001', 'NF', 0, 0, 100, 0), (1, 2, 1, 1, "
                     "'C0001', 'NF', 0, 0, 100, 0), (1, 3, 2, 1, 'C0001', 'NF', 0, 0, 30, 0), (1, 4, 1, 1, 'C0001', "
                     "'DV', 0, 0, 50, 0), (1, 5, 1, 1, 'C0001', 'NF', 0, 1, 70, 0), (1, 6, 1, 1, 'C0001', 'NF', 1, 0, "
                     "40, 40), (1, 7, 1, 1, 'OUTRO', 'NF', 0, 0, 900, 0)"));
  Exec(QStringLiteral("UPDATE FLAN SET CODMOEVALORORIGINAL = 'R$'"));
  p->btnLanAberto->click();
  Processa();
  EXPECT_EQ(p->eValorAberto->text(), QStringLiteral("170,00"));
  // What remains of the limit is 500 - 170 = 330.
  EXPECT_EQ(p->eRestante->text(), QStringLiteral("330,00"));
  ASSERT_EQ(p->LanAberto->RecordCount(), 3);
  p->sbtnTotalAberto->click();
  EXPECT_EQ(p->lTotalAberto->text(), QStringLiteral("Total na col. 1 : 170,00"));
  p->dbgLanAberto->selectAll();
  p->sbtnTotalSelecionado->click();
  // The space after the amount is part of the label and of the comparison.
  EXPECT_EQ(p->lTotalSelecionado->text(), QStringLiteral("Selecionados: 3 - Total: 170,00 "));
  p->btnLanBaixados->click();
  Processa();
  EXPECT_FALSE(p->eValorAberto->isVisible());
  // Entry 6 is the only settled one, so the total of this list is its 40.
  ASSERT_EQ(p->LanAberto->RecordCount(), 1);
  p->sbtnTotalAberto->click();
  EXPECT_EQ(p->lTotalAberto->text(), QStringLiteral("Total na col. 1 : 40,00"));
}

// A bank payment row typed in its dialog waits for the record's save and can then be the
// default bank data of "Defaults". The page shows only with electronic payments.
TEST_P(CfoPaginas, BankDataTypedInItsDialogIsSavedWithTheRecord)
{
  Parte("C0001", 2);
  {
    // Opened first with electronic payments off to see the page hidden. The block ends this
    // pointer's life before the form is closed and opened again with the new parameter.
    TfdMDCFO* f = Edita("C0001");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->DadosBancarios->tsDadosBancarios)));
    f->Close();
    Processa();
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      s->widget()->close();
    Processa();
  }
  Parametros([](TPECXParametros* P) { P->UsarPagEletronico = true; });
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->DadosBancarios->tsDadosBancarios)));
  f->PageCtrl->setCurrentWidget(f->DadosBancarios->tsDadosBancarios);
  Processa();
  When<TfdDadosPgto>([this](TfdDadosPgto* d) {
    Digita(d->cDESCRICAO, QStringLiteral("Conta principal"));
    Digita(d->cNUMEROBANCO, QStringLiteral("341"));
    Digita(d->cCODIGOAGENCIA, QStringLiteral("1234"));
    Digita(d->cCONTACORRENTE, QStringLiteral("55667"));
    // Only digits are typed; the field receives them with the punctuation of the number, and that
    // form is also what reaches the table.
    Digita(d->cCGCFAVORECIDO, QStringLiteral("11222333000181"));
    EXPECT_EQ(d->GetDataSet()->FieldByName(QStringLiteral("CGCFAVORECIDO"))->AsString(),
              QStringLiteral("11.222.333/0001-81"));
    if (UsuarioAtual.ConfirmaBtnOk)
      Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    d->btnOK->click();
  });
  f->DadosBancarios->pnlDadosPgto->ButtonNew->Button()->click();
  Processa();
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FDADOSPGTO")), "0");
  // The row already has its id while it exists only in the form, which lets it be chosen as the
  // default before anything is stored.
  const QString id = f->DadosBancarios->dsDadosPgto->GetDataSet()->FieldByName(QStringLiteral("IDPGTO"))->AsString();
  ASSERT_FALSE(id.isEmpty());
  f->PageCtrl->setCurrentWidget(f->tsDefaults);
  Processa();
  Digita(f->cIDPGTO, id);
  f->btnSalvar->click();
  Processa();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCFO, IDPGTO, DESCRICAO, NUMEROBANCO, CODIGOAGENCIA, "
                                  "CONTACORRENTE, CGCFAVORECIDO FROM FDADOSPGTO")),
            QStringLiteral("1,C0001,%1,Conta principal,341,1234,55667,11.222.333/0001-81").arg(id));
  // One save wrote both the bank row and the reference to it, with the same id.
  EXPECT_EQ(Texto(QStringLiteral("SELECT IDPGTO FROM FCFODEF WHERE CODCFO = 'C0001'")), id);
}

// A file attached is stored at once with its bare name, its size, the user and the time. An
// attachment whose stored name holds folders and ".." is written only inside a fresh
// temporary folder and opened from there; saved back it is byte-equal; a write that fails
// is reported and no success is shown.
TEST_P(CfoPaginas, AttachmentsAreStoredOpenedFromATemporaryFolderAndSavedBack)
{
  Parte("C0001", 1);
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // The explicit length is needed because the text holds a zero byte, where the constructor would
  // otherwise stop. The 12 are 8 letters, the three special bytes and the literal's closing zero;
  // with 3000 more the file has 3012 bytes.
  const QByteArray conteudo = QByteArray("contrato\0\x01\xff", 12) + QByteArray(3000, 'x');
  const QString origem = pasta.filePath(QStringLiteral("contrato.pdf"));
  {
    QFile o(origem);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(conteudo);
  }
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  TCfoAnexos* p = f->Anexos;
  f->PageCtrl->setCurrentWidget(p->tsAnexos);
  Processa();
  // Stands in for the file dialog. This hook and the ones below capture the test's locals by
  // reference, so they must be replaced in TearDown before another test could call them.
  Tfdanexoclifor::DialogoAbrir = [&](QWidget*, const QString& Titulo) {
    EXPECT_EQ(Titulo, QStringLiteral("TRIVAX - Seleção de Arquivos"));
    return origem;
  };
  When<Tfdanexoclifor>([](Tfdanexoclifor* d) {
    d->btnAlterarLogo->click();
    // Cancelling after the file was picked shows that the attachment does not wait for the dialog
    // or for the record's save.
    d->btnCancelar->click();
  });
  p->fanexos->ButtonNew->Button()->click();
  Processa();
  // The time cannot be known beforehand, so the query reports only whether there is one.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCFO, CODCOLCFO, NOMEARQUIVO, TAMANHO, USUARIO, CASE WHEN "
                                  "DATAHORA IS NULL THEN 'sem' ELSE 'com' END FROM ZCFOANEXOS")),
            QStringLiteral("1,C0001,1,contrato.pdf,%1,mestre,com").arg(conteudo.size()));
  ASSERT_EQ(p->dsAnexo->GetDataSet()->RecordCount(), 1);

  // a name stored by another program, with folders and ".."
  Exec(QStringLiteral("UPDATE ZCFOANEXOS SET NOMEARQUIVO = '../../..\\sistema/../quarrodex.ini'"));
  // The name was changed directly in the table, behind the form, so the attachments have to be
  // read again.
  p->Reabre();
  const QString programa = QFileInfo(GetTempDir()).absoluteDir().absolutePath();
  QString aberto;
  // Records the path and reports success, so no program is started.
  TCfoAnexos::AbreComPrograma = [&](const QString& Arquivo) {
    aberto = Arquivo;
    return true;
  };
  p->SalvarArquivo1->trigger();
  Processa();
  ASSERT_FALSE(aberto.isEmpty());
  const QFileInfo info(aberto);
  EXPECT_EQ(info.fileName(), QStringLiteral("quarrodex.ini"));
  EXPECT_TRUE(info.absolutePath().startsWith(QFileInfo(GetTempDir()).absoluteFilePath()));
  // Together with the line above: the file lies below the temporary folder but not directly in it,
  // so it was given a folder of its own.
  EXPECT_NE(info.absolutePath(), QFileInfo(GetTempDir()).absoluteFilePath());
  EXPECT_FALSE(QFile::exists(QDir(programa).filePath(QStringLiteral("quarrodex.ini"))));
  QFile a(aberto);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), conteudo);

  const QString salvo = pasta.filePath(QStringLiteral("copia.ini"));
  QString extensao;
  TCfoAnexos::DialogoSalvar = [&](QWidget*, const QString& Nome, const QString& Extensao) {
    // The name proposed to the user is the reduced one, not the stored name with its folders.
    EXPECT_EQ(Nome, QStringLiteral("quarrodex.ini"));
    extensao = Extensao;
    return salvo;
  };
  Base->Answer(mrOk, QStringLiteral("Arquivo salvo com sucesso !"));
  p->SalvarArquivo2->trigger();
  Processa();
  EXPECT_EQ(extensao, QStringLiteral("ini"));
  QFile s(salvo);
  ASSERT_TRUE(s.open(QIODevice::ReadOnly));
  EXPECT_EQ(s.readAll(), conteudo);

  // a folder that does not exist cannot take the file
  TCfoAnexos::DialogoSalvar = [&](QWidget*, const QString&, const QString&) {
    // Opening a file for writing does not create missing folders, so the write fails although the
    // folder above exists.
    return pasta.filePath(QStringLiteral("nao-existe/copia.ini"));
  };
  const qsizetype marca = Base->Shown().size();
  Base->Answer(mrOk, QStringLiteral("Não foi possível gravar o arquivo \"%1\".")
                         .arg(pasta.filePath(QStringLiteral("nao-existe/copia.ini"))));
  p->SalvarArquivo2->trigger();
  Processa();
  // Exactly one message may appear, and the next check makes sure that it is not the success one.
  EXPECT_EQ(Base->Shown().size(), marca + 1);
  EXPECT_EQ(Perguntas(marca, QStringLiteral("Arquivo salvo com sucesso !")), 0);
}

// The name proposed when saving an attachment and its default extension.
TEST(CfoAnexoNomes, TheSafeNameAndTheProposedExtension)
{
  // The name is what follows the last slash or backslash, and ".." leaves nothing usable, so
  // "anexo" takes its place. Without a dot the extension is the first five characters, "relatorio"
  // giving "relat"; "a.tar.gz" gives "tar", not "gz".
  const struct {
    const char* Armazenado;
    const char* Nome;
    const char* Extensao;
  } casos[] = {
      {"foto.jpeg", "foto.jpeg", "jpeg"},
      {"relatorio", "relatorio", "relat"},
      {"C:\\docs\\nota.txt", "nota.txt", "txt"},
      {"../../etc/passwd", "passwd", "passw"},
      {"..", "anexo", "anexo"},
      {"a.tar.gz", "a.tar.gz", "tar"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Armazenado);
    // The extension is taken from the reduced name, so dots in the folders, as in
    // "../../etc/passwd", play no part in it.
    const QString nome = TCfoAnexos::NomeSeguro(QString::fromLatin1(c.Armazenado));
    EXPECT_EQ(nome, QString::fromLatin1(c.Nome));
    EXPECT_EQ(TCfoAnexos::ExtensaoPadrao(nome), QString::fromLatin1(c.Extensao));
  }
}

// The TEST_P cases above run only through this line, against the databases it supplies;
// CfoAnexoNomes is a plain TEST and needs none.
QX_INSTANTIATE_DB_TEST(CfoPaginas);

}  // namespace
