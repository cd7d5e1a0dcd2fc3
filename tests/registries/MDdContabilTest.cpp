// The accounting-links base form: the page stays closed for a record not yet saved, and
// each panel opens the one links dialog on its own links.
#include "CCustoFixture.h"
#include "LookupTyping.h"
#include "QXSCodeEdit.h"
#include "MDdContab.h"
#include "MDdContabil.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "QXSViewTools.h"
#include "db/TField.h"
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Call it before the click that opens the dialog: that click does not return until the dialog
// closes, so the work must already be waiting in the event loop. Each check comes 5 ms after the
// last one. With the default 200 retries there are 201 checks, about a second in all, and then the
// test is marked as failed.
template <class T> void ContabilQuandoModal(std::function<void(T*)> Acao, int Tentativas = 200)
{
  // The action is captured by value because this function returns before the timer fires.
  // References held inside the action stay good while the caller is blocked in its click.
  QTimer::singleShot(5, [Acao, Tentativas] {
    // With no modal window, or one of another type, the cast gives null and the check is tried
    // again.
    if (auto* f = qobject_cast<T*>(QApplication::activeModalWidget()))
      Acao(f);
    else if (Tentativas > 0)
      ContabilQuandoModal<T>(Acao, Tentativas - 1);
    else
      ADD_FAILURE() << "diálogo modal não apareceu";
  });
}

// A registry of codes whose links are numbered by IDXCONT.
class TfdContabilTeste : public TfdContabil {
public:
  // The form only points at the four datasets. The tests own them and delete the form first, so
  // the data sources never outlive what they read.
  explicit TfdContabilTeste(TDataSet* Registro, TDataSet* Deb, TDataSet* Cred, TDataSet* Rat)
  {
    dsChild->SetDataSet(Registro);
    dsDebitos->SetDataSet(Deb);
    dsCreditos->SetDataSet(Cred);
    dsRateio->SetDataSet(Rat);
    // Created without a parent: insertTab hands the page to the tab widget, which then destroys it
    // together with the edit inside it.
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsIdentificacao"));
    auto* e = new TQXSDBEdit(p);
    e->setObjectName(QStringLiteral("cCODIGO"));
    e->SetDataSource(dsChild);
    e->SetDataField(QStringLiteral("CODIGO"));
    // Going in at index 0 pushes the form's own pages up by one, so the tests use index 0 to leave
    // the accounting page and find that page by its widget.
    PageCtrl->insertTab(0, p, QStringLiteral("Identificação"));
    // Inserting a tab in front keeps the page that was current, so the new first page has to be
    // selected explicitly.
    PageCtrl->setCurrentIndex(0);
  }
  // The links dialog gets this name as its CampoId, which the first test checks. The link sets and
  // the apportionment set all carry the field.
  QString CampoChaveRateio() const override { return QStringLiteral("IDXCONT"); }
};

// Builds one empty in-memory set of links. With Rateio it also gets the two CODCONTAGER fields,
// which the debit and credit sets do without. All definitions must be added before CreateDataSet,
// which builds the fields from them.
std::unique_ptr<TQXSClientDataSet> ContabilLinhas(bool Rateio)
{
  auto d = std::make_unique<TQXSClientDataSet>();
  for (const char* n : {"IDXCONT", "TIPO", "CODCOLIGADA", "CODCOLCONTA", "CODFILIAL"})
    d->FieldDefs()->Add(QString::fromLatin1(n), ftInteger);
  for (const char* n : {"CODCONTA", "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP", "COMPLHISTORICO", "CLASSCONTA"})
    d->FieldDefs()->Add(QString::fromLatin1(n), ftString, 40);
  if (Rateio) {
    d->FieldDefs()->Add(QStringLiteral("CODCOLCONTAGER"), ftInteger);
    d->FieldDefs()->Add(QStringLiteral("CODCONTAGER"), ftString, 40);
  }
  d->FieldDefs()->Add(QStringLiteral("PERCENTUAL"), ftFloat);
  d->CreateDataSet();
  return d;
}

class ContabilForm : public CCustoSession {
protected:
  void SetUp() override
  {
    CCustoSession::SetUp();
    // With the confirmation on, OK would ask a question first, as the department test answers;
    // here the dialogs must close on the click alone.
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
    // With no hook in place the dialog runs as a real modal window, which is where
    // ContabilQuandoModal looks for it. The previous hook is kept for TearDown.
    FGancho = SetModalFormHook(nullptr);
  }
  void TearDown() override
  {
    // Both settings are global to the program, so they go back to their old values for the tests
    // that follow.
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    SetModalFormHook(FGancho);
    CCustoSession::TearDown();
  }
  bool FConfirma = false;
  TModalFormHook FGancho;
};

TEST_P(ContabilForm, EachPanelOpensTheLinksDialogOnItsLinksAndANewRecordKeepsThePageClosed)
{
  PlanoDeContas();
  TQXSClientDataSet registro;
  registro.FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 10);
  registro.CreateDataSet();
  // One posted record leaves the registry browsing a saved row, the state in which the accounting
  // page may open.
  registro.AppendRecord({QStringLiteral("A")});
  auto deb = ContabilLinhas(false), cred = ContabilLinhas(false), rat = ContabilLinhas(true);
  // One counter serves both sets: the debit link takes 1 and the credit link 2. They share one
  // apportionment set, so equal numbers would make its rows ambiguous.
  int proximo = 0;
  deb->OnNewRecord = [&](TDataSet* D) {
    D->FieldByName(QStringLiteral("IDXCONT"))->SetAsInteger(++proximo);
    D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
  };
  cred->OnNewRecord = [&](TDataSet* D) {
    D->FieldByName(QStringLiteral("IDXCONT"))->SetAsInteger(++proximo);
    D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(2);
  };
  // the registry keeps its links open through the shared use count, as its form's show does
  ActivateDataSets({deb.get(), cred.get(), rat.get()});
  auto* f = new TfdContabilTeste(&registro, deb.get(), cred.get(), rat.get());
  f->show();
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsContabilidade)));
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  EXPECT_TRUE(f->tsContabilidade->isEnabled());

  // the user types a debit link in the dialog the panel opens
  ContabilQuandoModal<TfdContDlg>([&](TfdContDlg* d) {
    EXPECT_EQ(d->Contas(), deb.get());
    EXPECT_EQ(d->Rateio(), rat.get());
    EXPECT_EQ(d->CampoId(), QStringLiteral("IDXCONT"));
    EXPECT_TRUE(d->Percentual());
    EXPECT_FALSE(d->FilialObrigatoria());
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("1.1.02"));
    QTest::keyClicks(d->cCOMPLHISTORICO, QStringLiteral("frete"));
    d->btnOK->click();
  });
  // Blocks until the action above has pressed OK, so the row can be checked right after it.
  f->pnlDebito->ButtonNew->Button()->click();
  ASSERT_EQ(deb->RecordCount(), 1);
  EXPECT_EQ(deb->FieldByName(QStringLiteral("CODCONTA"))->AsString(), QStringLiteral("1.1.02"));
  EXPECT_EQ(deb->FieldByName(QStringLiteral("COMPLHISTORICO"))->AsString(), QStringLiteral("frete"));
  // Only the account code was typed; the company of the account was filled in by the search.
  EXPECT_EQ(deb->FieldByName(QStringLiteral("CODCOLCONTA"))->AsInteger(), 1);
  EXPECT_EQ(cred->RecordCount(), 0);

  // the credit panel opens the dialog prepared on the credits (the closed one is gone
  // once the event loop has run)
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Tells a dialog that never came from one that wrote nothing, so the row checks are not reached
  // without it.
  bool aberto = false;
  ContabilQuandoModal<TfdContDlg>([&](TfdContDlg* d) {
    aberto = true;
    EXPECT_EQ(d->Contas(), cred.get());
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("1.1.02"));
    d->btnOK->click();
  });
  f->pnlCredito->ButtonNew->Button()->click();
  ASSERT_TRUE(aberto);
  ASSERT_EQ(cred->RecordCount(), 1);
  EXPECT_EQ(cred->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 2);
  // Still the one debit from before: the credit link went to its own set only.
  EXPECT_EQ(deb->RecordCount(), 1);

  // a record being inserted: the page tells to save first and stays closed
  f->PageCtrl->setCurrentIndex(0);
  f->btnNovo->click();
  ASSERT_EQ(registro.State(), dsInsert);
  {
    // The block ends the script right after the page change, so going back to the first page below
    // runs with no answer prepared.
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Salve o registro antes de informar a contabilidade"));
    f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  }
  // The page is current but disabled; moving to another page enables it again, so a later visit
  // can be judged afresh.
  EXPECT_FALSE(f->tsContabilidade->isEnabled());
  f->PageCtrl->setCurrentIndex(0);
  EXPECT_TRUE(f->tsContabilidade->isEnabled());
  // Drops the unsaved record before the form and the registry are destroyed.
  registro.Cancel();
  // Must come before the end of the test, because the form still points at datasets that are
  // locals here.
  delete f;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DeactivateDataSets({deb.get(), cred.get(), rat.get()});
}

// The links dialog finds what the user types: the account under the mask of its first
// character, by description and by reduced code (analytic accounts of the company, and of
// company 0 only with a shared chart); the cost centre under the company's mask or by
// reduced code, only those accepting entries; the branch, and a department of that branch.
TEST_P(ContabilForm, TheLinksDialogFindsWhatTheUserTypes)
{
  // A full copy: the parameters are shared by reference, and the masks and the chart setting
  // changed below are put back from it.
  const TRegParams antes = ParametrosContabeis();
  // The first digit typed picks the slot: 1101 takes slot 1 and becomes 1.1.01, while 21001 takes
  // slot 2 and becomes 21.001.
  ParametrosContabeis().MascaraConta[0] = QStringLiteral("#.#.##");
  ParametrosContabeis().MascaraConta[1] = QStringLiteral("#.#.##");
  ParametrosContabeis().MascaraConta[2] = QStringLiteral("##.###");
  // Each refused account has one reason of its own: 1.1.05 is not analytic, 1.1.03 belongs to
  // company 0 and 1.1.04 to company 2.
  Exec(QStringLiteral(
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, '1.1.01', 'Caixa', 'CX', "
      "1), (1, '21.001', 'Fornecedores', 'FO', 1), (1, '1.1.05', 'Ativo total', 'AT', 0), (0, '1.1.03', 'Comum', "
      "'CM', 1), (2, '1.1.04', 'De outra', 'OU', 1)"));
  CentrosCusto({"01.01.001"});
  // Both are active; only PERMITELANC differs, so F2 can be refused for that reason alone.
  Exec(QStringLiteral(
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO, PERMITELANC) VALUES (1, '01.01.002', "
      "'Fechado', 'F2', 'T', 'F'), (1, '01.02.003', 'Serraria', 'R3', 'T', 'T')"));
  // the cost-centre lists offer only those accepting entries
  Exec(QStringLiteral("UPDATE GCCUPAR SET LOOKUPTODOS = 'F' WHERE CODCOLIGADA = 1"));
  LimpaCachesModulo();
  Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 7, 'Matriz'), (1, 8, 'Serra')"));
  // One department in each branch, so a list of exactly one shows that the branch filter worked.
  Exec(
      QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 7, '01', "
                     "'Vendas'), (1, 8, '02', 'Corte')"));
  TQXSClientDataSet registro;
  registro.FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 10);
  registro.CreateDataSet();
  registro.AppendRecord({QStringLiteral("A")});
  auto deb = ContabilLinhas(false), cred = ContabilLinhas(false), rat = ContabilLinhas(true);
  int proximo = 0;
  deb->OnNewRecord = [&](TDataSet* D) {
    D->FieldByName(QStringLiteral("IDXCONT"))->SetAsInteger(++proximo);
    D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
  };
  ActivateDataSets({deb.get(), cred.get(), rat.get()});
  auto* f = new TfdContabilTeste(&registro, deb.get(), cred.get(), rat.get());
  f->show();
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  // typed, found (empty: "not found"), its company and the mask then in use
  const struct {
    bool Compartilhado;
    const char* Digitado;
    const char* Conta;
    int Coligada;
    const char* Mascara;
  } contas[] = {{false, "1101", "1.1.01", 1, "#.#.##"}, {false, "21001", "21.001", 1, "##.###"},
                {false, "1105", "", 0, "#.#.##"},       {false, "1103", "", 0, "#.#.##"},
                {true, "1104", "", 0, "#.#.##"},        {true, "1103", "1.1.03", 0, "#.#.##"}};
  // One dialog for each setting. 1103 is not found in the first pass and is found under company 0
  // in the second; 1104, of another company, stays out even when the chart is shared.
  for (bool compartilhado : {false, true}) {
    SCOPED_TRACE(compartilhado);
    ParametrosContabeis().PlanoContasCompartilhado = compartilhado;
    bool aberto = false;
    ContabilQuandoModal<TfdContDlg>([&](TfdContDlg* d) {
      aberto = true;
      TDataSet* c = d->Contas();
      EXPECT_EQ(d->cCODCONTA->EditMask(), QStringLiteral("#.#.##"));
      for (const auto& k : contas) {
        if (k.Compartilhado != compartilhado)
          continue;
        SCOPED_TRACE(k.Digitado);
        qxui::Script s;
        // An empty expected account means that the search must end in the message, so the answer
        // is prepared only then.
        if (!*k.Conta)
          s.Answer(mrOk, QStringLiteral("Registro não existe."));
        TypeIntoSearch(d->cCODCONTA, QString::fromLatin1(k.Digitado));
        // Checked for failed searches too: the mask follows the digits typed, not the account
        // found.
        EXPECT_EQ(d->cCODCONTA->EditMask(), QString::fromLatin1(k.Mascara));
        if (*k.Conta) {
          EXPECT_EQ(c->FieldByName(QStringLiteral("CODCONTA"))->AsString(), QString::fromLatin1(k.Conta));
          EXPECT_EQ(c->FieldByName(QStringLiteral("CODCOLCONTA"))->AsInteger(), k.Coligada);
        } else {
          // Removes the text that matched nothing, so the next case starts from an empty search.
          d->cCODCONTA->Edit()->clear();
        }
      }
      if (compartilhado) {
        // Saves the last account found in this pass, 1.1.03 of company 0, which becomes the first
        // row compared at the end.
        d->btnOK->click();
        return;
      }
      // by description, then by reduced code: the code's mask follows
      TypeIntoSearch(d->pqContaDescricao, QStringLiteral("Fornec"));
      EXPECT_EQ(c->FieldByName(QStringLiteral("CODCONTA"))->AsString(), QStringLiteral("21.001"));
      EXPECT_EQ(d->cCODCONTA->EditMask(), QStringLiteral("##.###"));
      TypeIntoSearch(d->pqContaReduzido, QStringLiteral("CX"));
      EXPECT_EQ(c->FieldByName(QStringLiteral("CODCONTA"))->AsString(), QStringLiteral("1.1.01"));
      EXPECT_EQ(d->cCODCONTA->EditMask(), QStringLiteral("#.#.##"));
      // cost centres: under the company's mask; one closed for entries is not offered
      EXPECT_EQ(d->cCODCCUSTO->EditMask(), QStringLiteral("##.##.###"));
      TypeIntoSearch(d->cCODCCUSTO, QStringLiteral("0101001"));
      EXPECT_EQ(c->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QStringLiteral("01.01.001"));
      {
        qxui::Script s;
        s.Answer(mrOk, QStringLiteral("Registro não existe."));
        TypeIntoSearch(d->pqCCustoReduzido, QStringLiteral("F2"));
        // Cleared while the script is still alive, before the search for R3 begins.
        d->pqCCustoReduzido->Edit()->clear();
      }
      TypeIntoSearch(d->pqCCustoReduzido, QStringLiteral("R3"));
      EXPECT_EQ(c->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QStringLiteral("01.02.003"));
      // the branch by its code, then a department of that branch only
      d->cCODFILIAL->setFocus();
      // The branch reaches the record with the key itself; the edit does not have to be left
      // first.
      QTest::keyClicks(d->cCODFILIAL, QStringLiteral("8"));
      EXPECT_EQ(c->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 8);
      ASSERT_EQ(d->Lk->LookDepto->RecordCount(), 1);
      EXPECT_EQ(d->Lk->LookDepto->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString(), QStringLiteral("02"));
      d->cCODDEPARTAMENTO->setFocus();
      QTest::keyClicks(d->cCODDEPARTAMENTO, QStringLiteral("02"));
      EXPECT_EQ(c->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString(), QStringLiteral("02"));
      // For looking at the dialog by eye: the variable gives the seconds to keep it open. Unset,
      // the test does not wait; a value that is not a number counts as 0.
      if (qEnvironmentVariableIsSet("QX_CONTDLG_OLHAR"))
        QTest::qWait(qEnvironmentVariableIntValue("QX_CONTDLG_OLHAR") * 1000);
      d->btnOK->click();
    });
    f->pnlDebito->ButtonNew->Button()->click();
    ASSERT_TRUE(aberto);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ParametrosContabeis() = antes;
  QStringList linhas;
  for (deb->First(); !deb->Eof(); deb->Next())
    linhas << QStringLiteral("%1/%2/%3/%4/%5")
                  .arg(deb->FieldByName(QStringLiteral("CODCOLCONTA"))->AsInteger())
                  .arg(deb->FieldByName(QStringLiteral("CODCONTA"))->AsString(),
                       deb->FieldByName(QStringLiteral("CODCCUSTO"))->AsString())
                  .arg(deb->FieldByName(QStringLiteral("CODFILIAL"))->AsString(),
                       deb->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString());
  // Sorted so that the comparison does not depend on the order of the rows in the set.
  linhas.sort();
  // Company, account, cost centre, branch and department. The shared pass chose only an account,
  // hence the three empty parts; the other row keeps the last choices made, by CX and R3.
  EXPECT_EQ(linhas, QStringList({"0/1.1.03///", "1/1.1.01/01.02.003/8/02"}));
  delete f;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DeactivateDataSets({deb.get(), cred.get(), rat.get()});
}

// TEST_P cases run only for an instantiated fixture, so this must name the same class as the tests
// above.
QX_INSTANTIATE_DB_TEST(ContabilForm);

}  // namespace
