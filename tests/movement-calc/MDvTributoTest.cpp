// The tributes registry as a user drives it: the list from its menu command, a new tribute
// typed in the edit form with its defaults, and its debit lines edited on the accounting page.
#include "MDRegistroCalculo.h"
#include "LookupTyping.h"
#include "QXSCodeEdit.h"
#include "MDdContab.h"
#include "MDdTributo.h"
#include "MDvTributo.h"
#include "NaturezaFixture.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include "QXSViewTools.h"
#include "TBmTributo.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Waits for a modal dialog of type T and hands it to Acao. It must be armed before the click that
// opens the dialog, because that click returns only when the dialog closes, and the timer fires
// inside the dialog's own event loop. A try that finds no modal widget, or one of another type,
// counts as a miss and arms the next timer with one try less. With the default 200 there are 201
// looks, 5 ms apart, so about a second passes before the failure is recorded.
template <class T> void TributoQuandoModal(std::function<void(T*)> Acao, int Tentativas = 200)
{
  // Acao is copied into the timer, which fires after this call has returned. What Acao itself
  // captures by reference must still be alive then.
  QTimer::singleShot(5, [Acao, Tentativas] {
    if (auto* f = qobject_cast<T*>(QApplication::activeModalWidget()))
      Acao(f);
    else if (Tentativas > 0)
      TributoQuandoModal<T>(Acao, Tentativas - 1);
    else
      ADD_FAILURE() << "diálogo modal não apareceu";
  });
}

// Opens the tribute forms on the session's database. The settings changed here are globals that
// outlive a test, so SetUp keeps the old value of each in a member and TearDown puts it back.
class TributoForm : public NaturezaSession {
protected:
  void SetUp() override
  {
    // The base goes first: the inserts and Main->DatabaseName below need the session it opens.
    NaturezaSession::SetUp();
    qxui::App();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    // One tribute for company 1 and one for company 2. The second is there so that a list that
    // ignored the company would show two rows instead of one.
    Exec(
        QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, TIPO, ALIQUOTA, ACHARALIQUOTA, "
                       "INCIDENCIA, ABRANGENCIA, TIPOTRIBFISC) VALUES (1, 'ICMS', 'Imposto estadual', '2', 18, 'E', "
                       "'P', 'E', '1'), (2, 'IPI', 'Outra coligada', '2', 5, 'T', 'P', 'F', '2')"));
    RegistraCalculoMovimento();
    // the pair the main window registers at start-up
    FormRegistry->RegisterPair(fvMDTributo, fdMDTributo);
    FDireitos = UserRightProc;
    // Grants every right to every user, so that the tests do not depend on stored permissions.
    UserRightProc = [](int, int) { return true; };
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
    // Setting the hook returns the previous one, which TearDown hands back.
    FGancho = SetModalFormHook(nullptr);
  }
  void TearDown() override
  {
    // The forms go before the data module whose datasets they show. Deleting a null pointer does
    // nothing, so a form that was never opened needs no check.
    delete fdMDTributo;
    delete fvMDTributo;
    delete dmTributo;
    // Objects waiting on deleteLater are destroyed now, while the session and the test's settings
    // are still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetModalFormHook(FGancho);
    UserRightProc = FDireitos;
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    for (const char* alvo : {"TfvMDTributo", "TfvIRRF", "TfvINSSExt"})
      UnregisterMenuTarget(QString::fromLatin1(alvo));
    DefaultDatabaseName = FBanco;
    NaturezaSession::TearDown();
  }
  // Replaces the text of a control with keystrokes, as a user would. End and twelve backspaces
  // clear at most twelve characters, so a longer starting text would keep its beginning. The final
  // Tab moves the focus away, and the tests read the field only after that.
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    // A widget gets the keyboard focus only while its window is the active one.
    QApplication::setActiveWindow(Controle->window());
    Controle->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Controle, Qt::Key_End);
    for (int i = 0; i < 12; ++i)
      QTest::keyClick(Controle, Qt::Key_Backspace);
    QTest::keyClicks(Controle, Texto);
    QTest::keyClick(Controle, Qt::Key_Tab);
  }
  // Reads the debit lines from the database and not from the form's dataset, so it shows only what
  // has been saved. A line looks like "ICMS:1:3.1.01:ICMS a recolher"; an empty table gives an
  // empty string.
  QString Linhas()
  {
    QStringList r;
    auto q = OpenSQLQuery(QStringLiteral(
                              "SELECT CODTRB, TIPO, CODCONTA, COMPLHISTORICO FROM DTRBCONT ORDER BY CODTRB, TIPO"),
                          {});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1:%2:%3:%4")
               .arg(q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString(),
                    q->Fields(3)->AsString());
    return r.join(u' ');
  }
  decltype(UserRightProc) FDireitos;
  bool FConfirma = false;
  TModalFormHook FGancho;
  QString FBanco;
};

TEST_P(TributoForm, TheListOpensFromItsCommandAndANewTributeIsTypedWithItsDefaults)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvMDTributo"));
  ASSERT_NE(fvMDTributo, nullptr);
  EXPECT_TRUE(fvMDTributo->isVisible());
  ASSERT_NE(dmTributo, nullptr);
  EXPECT_EQ(dmTributo->QTrb->RecordCount(), 1);  // another company's tribute is not listed
  EXPECT_EQ(fvMDTributo->Grid->ColumnCount(), 6);
  // The three texts come from the codes SetUp stored: TIPO '2' reads "Fixo", ABRANGENCIA 'E' reads
  // "Estadual" and ACHARALIQUOTA 'E' reads "Estado".
  EXPECT_EQ(dmTributo->QTrb->FieldByName(QStringLiteral("DescricaoTipo"))->AsString(), QStringLiteral("Fixo"));
  EXPECT_EQ(dmTributo->QTrb->FieldByName(QStringLiteral("DescrAbrangencia"))->AsString(), QStringLiteral("Estadual"));
  EXPECT_EQ(dmTributo->QTrb->FieldByName(QStringLiteral("LOOKPROCURARALIQUOTA"))->AsString(), QStringLiteral("Estado"));

  qxui::Script semDialogos;
  fvMDTributo->btnNovo->click();
  ASSERT_NE(fdMDTributo, nullptr);
  TfdMDTributo* f = fdMDTributo;
  EXPECT_TRUE(f->isVisible());
  EXPECT_GE(f->width(), f->minimumSizeHint().width());
  TDataSet* trb = dmTributo->QTrb;
  // The record is still being inserted, so the values checked next are the defaults of the new
  // row, before anything is posted.
  ASSERT_EQ(trb->State(), dsInsert);
  const struct {
    const char* Campo;
    const char* Valor;
  } padroes[] = {{"CODCOLIGADA", "1"}, {"ABRANGENCIA", "F"}, {"APURACAO", "M"},       {"TIPO", "1"},
                 {"BASECALCULO", "1"}, {"ALIQUOTA", "0"},    {"VALORMINIMOGUIA", "0"}};
  for (const auto& p : padroes)
    EXPECT_EQ(trb->FieldByName(QString::fromLatin1(p.Campo))->AsString(), QString::fromLatin1(p.Valor)) << p.Campo;
  // a new tribute: the key is typed, the variable rate is closed
  EXPECT_TRUE(f->cCODTRB->isEnabled());
  EXPECT_FALSE(f->cALIQUOTA->isEnabled());
  Digita(f->cCODTRB, QStringLiteral("ISS"));
  Digita(f->cDESCRICAO, QStringLiteral("Imposto municipal"));
  // Index 1 is the second button of the group. It stores TIPO '2', as the saved row shows further
  // down, and it opens the rate that the default TIPO '1' keeps closed.
  f->rgTIPO->findChildren<QRadioButton*>().at(1)->click();  // "Fixo"
  EXPECT_TRUE(f->cALIQUOTA->isEnabled());
  Digita(f->cALIQUOTA, QStringLiteral("5"));
  EXPECT_EQ(trb->FieldByName(QStringLiteral("CODTRB"))->AsString(), QStringLiteral("ISS"));
  EXPECT_EQ(trb->FieldByName(QStringLiteral("ALIQUOTA"))->AsFloat(), 5.0);
  // These three codes are set on the dataset, not typed, so the two checks below prove that the
  // lookup controls follow the record.
  trb->FieldByName(QStringLiteral("INCIDENCIA"))->SetAsString(QStringLiteral("S"));
  trb->FieldByName(QStringLiteral("ACHARALIQUOTA"))->SetAsString(QStringLiteral("R"));
  trb->FieldByName(QStringLiteral("TIPOTRIBFISC"))->SetAsString(QStringLiteral("3"));
  EXPECT_EQ(f->cINCIDENCIA->Text(), QStringLiteral("Serviço"));
  EXPECT_EQ(f->cACHARALIQUOTA->Text(), QStringLiteral("Projeto"));
  f->btnSalvar->click();
  EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO || '/' || TIPO || '/' || ACHARALIQUOTA FROM DTRIBUTO WHERE "
                                 "CODCOLIGADA = 1 AND CODTRB = 'ISS'"))
                .toString(),
            QStringLiteral("Imposto municipal/2/R"));
  EXPECT_EQ(f->Caption(), QStringLiteral("Tributo : ISS - Imposto municipal"));
  // once saved the key is closed
  EXPECT_FALSE(f->cCODTRB->isEnabled());
}

TEST_P(TributoForm, TheAccountingPageEditsTheDebitLinesWithTheTribute)
{
  Exec(QStringLiteral(
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '3.1.01', 'ICMS', 1)"));
  TfQXSMDI::RunTarget(QStringLiteral("TfvMDTributo"));
  ASSERT_NE(fvMDTributo, nullptr);
  // The list holds only ICMS for company 1, so that is the record being edited.
  fvMDTributo->btnEditar->click();
  ASSERT_NE(fdMDTributo, nullptr);
  TfdMDTributo* f = fdMDTributo;
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  EXPECT_TRUE(f->tsContabilidade->isEnabled());
  EXPECT_EQ(f->lblCaptionDebito->text(), QStringLiteral("Débitos Default do Tributo"));
  EXPECT_EQ(f->HelpContext, 5243);

  bool aberto = false;
  // The lambda runs while the click below is still in progress, so it can write to the local
  // aberto. It has to press OK, or the click would not return.
  TributoQuandoModal<TfdContDlg>([&](TfdContDlg* d) {
    aberto = true;
    EXPECT_EQ(d->Contas(), dmTributo->QTrbContDeb);
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("3.1.01"));
    QTest::keyClicks(d->cCOMPLHISTORICO, QStringLiteral("ICMS a recolher"));
    d->btnOK->click();
  });
  f->pnlDebito->ButtonNew->Button()->click();
  ASSERT_TRUE(aberto);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // the line waits for the tribute's save
  EXPECT_EQ(Linhas(), QString());
  // A new debit line also takes the tribute itself out of browse state, although none of its own
  // fields was touched.
  EXPECT_NE(dmTributo->QTrb->State(), dsBrowse);
  f->btnSalvar->click();
  EXPECT_EQ(Linhas(), QStringLiteral("ICMS:1:3.1.01:ICMS a recolher"));
  EXPECT_EQ(dmTributo->QTrbContDeb->RecordCount(), 1);

  // deleting the line and undoing brings it back; deleting and saving removes it
  {
    // Each script lives in its own block, so it does not outlast the one question it answers.
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma exclusão ?"));
    f->pnlDebito->ButtonDelete->Button()->click();
  }
  EXPECT_EQ(dmTributo->QTrbContDeb->RecordCount(), 0);
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
    f->btnDesfazer->click();
  }
  // The deletion had not been saved, so the stored line is what the undo brings back.
  EXPECT_EQ(dmTributo->QTrbContDeb->RecordCount(), 1);
  EXPECT_EQ(dmTributo->QTrb->FieldByName(QStringLiteral("CODTRB"))->AsString(), QStringLiteral("ICMS"));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma exclusão ?"));
    f->pnlDebito->ButtonDelete->Button()->click();
  }
  f->btnSalvar->click();
  EXPECT_EQ(Linhas(), QString());
}

// TEST_P bodies run only for an instantiated suite.
QX_INSTANTIATE_DB_TEST(TributoForm);

}  // namespace
