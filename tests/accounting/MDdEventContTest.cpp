/*
 * Drives the accounting event registry as a user would: the list is opened from its menu target,
 * events and items are typed into their forms, and the results are read back from the database.
 * The item forms are modal, so each test installs a hook that works on the form while it is open
 * and must leave it with a modal result. Messages are answered by scripts that live as long as the
 * step they belong to, over a fixture script that has no answers. Items stay in the data module's
 * cache until the event is saved, which is why counts are taken after btnSalvar. Forms, data
 * module, parameters and default database are shared state, which the fixture or a local guard
 * puts back.
 */
#include "CTRegistroContabil.h"
#include "MDdEventCont.h"
#include "MDmEventContExt.h"
#include "MDvEventCont.h"
#include "ModuleSession.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "PEuParam.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "Main.h"
#include "QXSMDI.h"
#include "PlenorbQX.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

// All six cases fit one reading: a text without 0 gets one in front, then the digits not yet
// present follow in ascending order. "2" becomes 02 and then 0213, "20" already has its 0 and
// becomes 2013, and a complete "3210" stays as it is. The leading 0 matters because the priority
// is also kept as a number, where 0213 reads 213.
TEST(NormalizaPrioridade, QuatroFontes)
{
  const std::pair<const char*, const char*> casos[] = {{"", "0123"},   {"0", "0123"},   {"2", "0213"},
                                                       {"20", "2013"}, {"213", "0213"}, {"3210", "3210"}};
  for (const auto& [texto, esperado] : casos)
    EXPECT_EQ(NormalizaPrioridade(QString::fromLatin1(texto)), QString::fromLatin1(esperado)) << texto;
}

// Answers by script, but each message takes the focus away as a real message box does: its
// window becomes the active one while it is open.
class CaixaQueTomaOFoco : public qxui::Script {
public:
  // The scripted answer is taken while the box is open and active, so whatever reacts to the loss
  // of focus runs during the message, as it would on screen. That is how a second message, raised
  // by the first one, would come to light.
  TDialogAnswer Execute(const TDialogRequest& Pedido) override
  {
    QWidget* antes = QApplication::activeWindow();
    QWidget caixa;
    caixa.setFocusPolicy(Qt::StrongFocus);
    caixa.show();
    QApplication::setActiveWindow(&caixa);
    caixa.setFocus();
    const TDialogAnswer r = qxui::Script::Execute(Pedido);
    caixa.hide();
    // The former window becomes active again before the caller goes on, so later checks of the
    // focus see the form and not the hidden box. With no active window before, there is nothing to
    // give back.
    if (antes)
      QApplication::setActiveWindow(antes);
    return r;
  }
};

// The registry's forms over company 1 with event 3 (number 10) whose branch priority is 213.
class EventContForms : public ModuleSession {
protected:
  // Holds the default database name found at the start, for TearDown to put back.
  QString FBanco;
  // Receives what SetModalFormHook returns, the hook in place before the test's own, so that
  // TearDown can reinstate it even when a test stopped halfway.
  TModalFormHook FHook;
  // a message no test answers fails the test instead of waiting
  std::unique_ptr<qxui::Script> FSemResposta;

  void SetUp() override
  {
    ModuleSession::SetUp();
    // This has to come before any form or message box, as Qt allows no widget without an
    // application object.
    qxui::App();
    FSemResposta = std::make_unique<qxui::Script>();
    // The priority 213 is 0213 without its leading zero: source 0 first, then 2, 1 and 3.
    ExecSQLCommandDB(Db,
                     "INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, CODAPLIC, NUMEVENTO, USAPERCENTUAL, "
                     "BUSCARFILIALEM, USARPRIORIDADEFILIAL, INATIVO) VALUES (1, 3, 'Venda', 'T', 10, 0, 213, 0, 0)",
                     {});
    FBanco = DefaultDatabaseName;
    // The forms are to work on the session's database, so the default name must change before any
    // of them opens.
    DefaultDatabaseName = Main->DatabaseName;
    RegistraContabilidade();
    FormRegistry->RegisterPair(fvEventContExt, fdEventContExt);
  }
  void TearDown() override
  {
    SetModalFormHook(FHook);
    // A test may have freed the forms already. The pointers are then expected to be null, and
    // deleting null does nothing.
    delete fdEventContExt;
    delete fvEventContExt;
    UnregisterMenuTarget(QStringLiteral("TfvEventContExt"));
    UnregisterFormPair(QStringLiteral("TfvEventContExt"));
    DefaultDatabaseName = FBanco;
    // The script without answers goes last, after the forms, so that a question asked while they
    // are being destroyed still meets it.
    FSemResposta.reset();
    ModuleSession::TearDown();
  }
  // Typed as a user types; a search is left with Tab when its window is active, else by
  // its focus leaving.
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    // A plain control takes the focus and the keys itself, whereas a search key passes them to its
    // inner editor. Callers can therefore hand over either kind.
    auto* k = qobject_cast<TQXSLookupSearchKey*>(Controle);
    if (!k) {
      Controle->setFocus(Qt::MouseFocusReason);
      QTest::keyClicks(Controle, Texto);
      QTest::keyClick(Controle, Qt::Key_Tab);
      return;
    }
    k->Edit()->setFocus(Qt::MouseFocusReason);
    // Selecting the old text makes the typed text replace it instead of being added to it.
    k->Edit()->selectAll();
    QTest::keyClicks(k->Edit(), Texto);
    if (k->Edit()->hasFocus()) {
      QTest::keyClick(k->Edit(), Qt::Key_Tab);
    } else {
      // In a window that is not active the editor has no focus to lose, so Tab would not make it
      // leave. The event is sent by hand to start the search.
      QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
      QCoreApplication::sendEvent(k->Edit(), &saida);
    }
  }
  // The rows the item forms choose from: an analytic account, a management account, the
  // formula of the running system and a tax.
  void Cadastros()
  {
    ExecSQLCommandDB(Db,
                     "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA, RATEIO) VALUES (1, '1.1', "
                     "'Caixa geral', 1, '1')",
                     {});
    ExecSQLCommandDB(
        Db, "INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, 'G1', 'Vendas', 1)", {});
    ExecSQLCommandDB(Db, "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO) VALUES (1, 'ICMS', 'ICMS')", {});
    // The formula carries the code of the running application, which comes from the data module.
    // That module lives as long as a form of the registry, so the list must be open before this is
    // called.
    ExecSQLCommandDB(Db,
                     "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO) VALUES (1, :1, 'LIQ', 'Liquido')",
                     {dmEventContExt->CodAplicacao()});
  }
  // Serves for single numbers as well as counts, such as the stored priority 3210.
  int Conta(const char* SQL) { return ExecSQLValor(QString::fromUtf8(SQL), {}, 0).toInt(); }
};

TEST_P(EventContForms, NovoEventoComItemPeloMenu)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  ASSERT_TRUE(fvEventContExt->isVisible());
  ASSERT_NE(dmEventContExt, nullptr);
  EXPECT_EQ(dmEventContExt->qEvc->RecordCount(), 1);
  Cadastros();
  fvEventContExt->btnNovo->click();
  ASSERT_NE(fdEventContExt, nullptr);
  ASSERT_TRUE(fdEventContExt->isVisible());
  EXPECT_GE(fdEventContExt->width(), 500);
  EXPECT_EQ(fdEventContExt->PageCtrl->indexOf(fdEventContExt->tsDiario), -1) << "journal page only in Portugal";
  // The position in a combo is the digit of the source: 0 for the movement, 1 for the accounting
  // default. The combos themselves stand in order of priority.
  EXPECT_EQ(fdEventContExt->cbFilial[1]->itemText(1), u"Default Contábil");
  EXPECT_EQ(fdEventContExt->cbFilial[0]->itemText(0), u"Movimento");
  Digita(fdEventContExt->cNUMEVENTO, QStringLiteral("11"));
  Digita(fdEventContExt->cNOME, QStringLiteral("Compra de blocos"));
  // the item typed in its own form joins the event's cache
  FHook = SetModalFormHook([this](TForm* F) {
    auto* f = qobject_cast<TfdItmEventCont*>(F);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cCOMPLHISTORICO->toolTip().count(u'\r'), 14);
    TDataSet* item = dmEventContExt->qItmEvc;
    EXPECT_EQ(item->FieldByName(QStringLiteral("NUMEROINTERNO"))->AsInteger(), 1);
    // Origin 2 takes a typed account and shows the second page in place of the first.
    f->cORIGEMCONTA->SelectKeyValue(2);
    EXPECT_TRUE(f->pcConta->isTabVisible(1));
    EXPECT_FALSE(f->pcConta->isTabVisible(0));
    Digita(f->cCODCONTA, QStringLiteral("1.1"));
    f->cTIPOLANCAMENTO->SelectKeyValue(1);
    Digita(f->cCODFRM, QStringLiteral("LIQ"));
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    f->btnOK->click();
    // An item still being edited means that OK was refused. The form is cancelled by force, since
    // it would otherwise stay open and the test would wait for ever.
    if (item->State() != dsBrowse) {
      ADD_FAILURE() << "the item was not posted";
      F->SetModalResult(mrCancel);
    }
  });
  fdEventContExt->Itens.btnNovo->click();
  // The hook is removed once the item is done, so that it does not act on a later modal form.
  SetModalFormHook(nullptr);
  EXPECT_EQ(dmEventContExt->qItmEvc->RecordCount(), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVC"), 0) << "kept until the event is saved";
  fdEventContExt->btnSalvar->click();
  // One save writes both the event and its cached item, so the item count goes from 0 to 1 here.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TEVENTOSCONT WHERE NUMEVENTO = 11 AND NOME = 'Compra de blocos'"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVC WHERE CODCONTA = '1.1' AND CODFRM = 'LIQ' AND TIPOLANCAMENTO = 1"), 1);
}

// An event opened and left as it was is closed with OK without a question; its caption
// names it, a new one has the form's own; closing the list closes its form.
TEST_P(EventContForms, SemMudancaOKNaoPerguntaEAListaLevaOForm)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  QTest::mouseClick(fvEventContExt->btnEditar, Qt::LeftButton);
  // The form may be destroyed when it closes. A QPointer then turns null, where a plain pointer
  // would be left dangling for the checks below.
  QPointer<TfdEventContExt> f = fdEventContExt;
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->isVisible());
  EXPECT_EQ(f->Caption(), QStringLiteral("Evento Contábil - Venda"));
  QTest::mouseClick(f->btnOK, Qt::LeftButton);
  // Qt puts off deletions requested with deleteLater until control is back in the event loop.
  // Sending these events now makes the closing complete before the result is examined.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(FSemResposta->Shown().isEmpty()) << FSemResposta->Shown().value(0).Text.toStdString();
  // A form that is gone and a form that is merely hidden both count as closed.
  EXPECT_TRUE(!f || !f->isVisible());
  // a new event: the form's caption; the list closed takes the form with it
  QTest::mouseClick(fvEventContExt->btnNovo, Qt::LeftButton);
  f = fdEventContExt;
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Caption(), QStringLiteral("Evento Contábil"));
  QPointer<TfvEventContExt> lista = fvEventContExt;
  // The new event has been opened but nothing typed, so closing the list must take its form along
  // without a question.
  lista->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_TRUE(!f || !f->isVisible());
  EXPECT_TRUE(FSemResposta->Shown().isEmpty()) << FSemResposta->Shown().value(0).Text.toStdString();
}

TEST_P(EventContForms, PrioridadesTrocamEGravamOsDigitos)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  fvEventContExt->btnEditar->click();
  ASSERT_NE(fdEventContExt, nullptr);
  QComboBox** c = fdEventContExt->cbFilial;
  // The stored 213 is read as 0213, so the combos show 0, 2, 1 and 3 in order of priority.
  EXPECT_EQ(QList<int>({c[0]->currentIndex(), c[1]->currentIndex(), c[2]->currentIndex(), c[3]->currentIndex()}),
            QList<int>({0, 2, 1, 3}));
  // with the options off only the first combo changes
  EXPECT_FALSE(c[1]->isEnabled());
  EXPECT_TRUE(c[0]->isEnabled());
  c[0]->setFocus();
  c[0]->setCurrentIndex(3);
  // Qt emits activated when the user picks an entry, not when code sets the index, so the test
  // sends the signal itself to set off the swap.
  emit c[0]->activated(3);
  // Source 3 was in the last combo, which now receives the 0 that the first one gave up. Swapping
  // keeps each source present exactly once: 0213 becomes 3210.
  EXPECT_EQ(QList<int>({c[0]->currentIndex(), c[1]->currentIndex(), c[2]->currentIndex(), c[3]->currentIndex()}),
            QList<int>({3, 2, 1, 0}));
  fdEventContExt->btnSalvar->click();
  EXPECT_EQ(Conta("SELECT BUSCARFILIALEM FROM TEVENTOSCONT WHERE CODEVENTO = 3"), 3210);
  // one module for every form of the registry, freed with the last of them
  EXPECT_EQ(fdEventContExt->Dm, fvEventContExt->Dm);
  // The order shows the shared ownership: the module survives the first form, since the list still
  // uses it, and goes with the second.
  delete fdEventContExt;
  EXPECT_NE(dmEventContExt, nullptr);
  delete fvEventContExt;
  EXPECT_EQ(dmEventContExt, nullptr);
}

TEST_P(EventContForms, CopiaPeloDialogoDaLista)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  // Counts how often the hook reached the end of its work. Without it, a dialog that did not open
  // would go unnoticed until the copy was looked for.
  int rodada = 0;
  FHook = SetModalFormHook([&rodada](TForm* F) {
    auto* d = qobject_cast<TfdEvContCopia*>(F);
    ASSERT_NE(d, nullptr);
    // The number is shown with four digits, so event 10 reads 0010.
    EXPECT_EQ(d->eNumeroOrigem->text(), u"0010");
    EXPECT_EQ(d->eNomeOrigem->text(), u"Venda");
    qxui::Script s;
    // an empty name is refused and the dialog stays; the number already used too
    s.Answer(mrOk, QStringLiteral("Nome do evento contábil deve ser preenchido."));
    s.Answer(mrOk, QStringLiteral("Já existe evento contábil cadastrado com este número."));
    d->eNumero->setFocus();
    QTest::keyClicks(d->eNumero, QStringLiteral("10"));
    // First try: the number 10 is typed and the name is empty, so the message is about the name
    // although the number is taken too.
    d->btnCopiar->click();
    QTest::keyClicks(d->eNome, QStringLiteral("Venda a prazo"));
    // Second try: the name is there now, and the number 10, which belongs to the original event,
    // is what gets refused.
    d->btnCopiar->click();
    // The old number is selected so that 12 replaces it; typed after it, the field would hold
    // 1012.
    d->eNumero->selectAll();
    QTest::keyClicks(d->eNumero, QStringLiteral("12"));
    d->btnCopiar->click();
    ++rodada;
    if (F->ModalResult() != mrOk) {
      ADD_FAILURE() << "the copy did not close the dialog";
      F->SetModalResult(mrCancel);
    }
  });
  fvEventContExt->btnCopiar->click();
  EXPECT_EQ(rodada, 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TEVENTOSCONT WHERE NUMEVENTO = 12 AND NOME = 'Venda a prazo'"), 1);
  // The list shows the copy beside the original without being opened again.
  EXPECT_EQ(dmEventContExt->qEvc->RecordCount(), 2);
}

TEST_P(EventContForms, UsuarioNovoErraEDepoisExclui)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  fvEventContExt->btnNovo->click();
  ASSERT_NE(fdEventContExt, nullptr);
  Digita(fdEventContExt->cNUMEVENTO, QStringLiteral("15"));
  {
    // saving without a name: one message, the event stays in the form
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Campo [Nome] do Evento não foi preenchido!"));
    fdEventContExt->btnSalvar->click();
    EXPECT_EQ(s.Shown().size(), 1);
  }
  // The refused save leaves the dataset inserting, so the name can be added and the same event
  // saved without starting over.
  EXPECT_EQ(dmEventContExt->qEvc->State(), dsInsert);
  Digita(fdEventContExt->cNOME, QStringLiteral("Retorno"));
  fdEventContExt->btnSalvar->click();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TEVENTOSCONT WHERE NUMEVENTO = 15"), 1);
  // the stored event 3 with an item goes with its rows
  ExecSQLCommandDB(Db,
                   "INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, ORIGEMCONTA, CODCONTA, TIPOLANCAMENTO, "
                   "CODFRM, INCIDENCIA) VALUES (1, 3, 1, 2, '1.1', 1, 'LIQ', 'M')",
                   {});
  // Deletion works on the current event, which is the new number 15 at this point, so the stored
  // event must be found first.
  ASSERT_TRUE(dmEventContExt->qEvc->Locate(QStringLiteral("CODEVENTO"), 3));
  dmEventContExt->qItmEvc->Close();
  dmEventContExt->qItmEvc->Open();
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    fdEventContExt->btnExcluir->click();
  }
  // Both tables are checked, because an item left behind without its event would not be visible in
  // the list.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TEVENTOSCONT WHERE CODEVENTO = 3"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVC"), 0);
}

TEST_P(EventContForms, ItemGerencialPeloFormDoItem)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  Cadastros();
  fvEventContExt->btnEditar->click();
  ASSERT_NE(fdEventContExt, nullptr);
  // Records the forms in the order in which they opened, to show that the second was reached from
  // within the first.
  QStringList abertos;
  FHook = SetModalFormHook([&abertos](TForm* F) {
    // Each call of the hook has a script of its own. The generated item's form opens while the
    // item's handler is still running, so two of them are then nested and each answers its own
    // form's question.
    qxui::Script s;
    if (auto* g = qobject_cast<TfdItmEvcGer*>(F)) {
      abertos << QStringLiteral("gerado");
      g->cORIGEMCONTA->SelectKeyValue(2);
      EXPECT_TRUE(g->pcConta->isTabVisible(1));
      Digita(g->cCODCONTAGER, QStringLiteral("G1"));
      Digita(g->cCODFRM, QStringLiteral("LIQ"));
      s.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
      g->btnOK->click();
    } else if (auto* f = qobject_cast<TfdItmEventCont*>(F)) {
      abertos << QStringLiteral("item");
      f->cORIGEMCONTA->SelectKeyValue(2);
      Digita(f->cCODCONTA, QStringLiteral("1.1"));
      f->cTIPOLANCAMENTO->SelectKeyValue(2);
      Digita(f->cCODFRM, QStringLiteral("LIQ"));
      // This click opens the second modal form and calls the same hook again. It returns when the
      // generated item has been posted or cancelled.
      f->Gerados.btnNovo->click();
      EXPECT_EQ(dmEventContExt->qItmEvcGer->RecordCount(), 1);
      // Once it has a generated item, the new item is confirmed as a change and no longer as an
      // inclusion, as it is in the other tests.
      s.Answer(mrYes, QStringLiteral("Confirma a alteração ?"));
      f->btnOK->click();
    }
    // This check is common to both forms: one that was not accepted is cancelled, since it would
    // otherwise never close.
    if (F->ModalResult() != mrOk) {
      ADD_FAILURE() << "not posted";
      F->SetModalResult(mrCancel);
    }
  });
  fdEventContExt->Itens.btnNovo->click();
  SetModalFormHook(nullptr);
  EXPECT_EQ(abertos, QStringList({"item", "gerado"}));
  fdEventContExt->btnSalvar->click();
  // The saved row must carry the whole chain of keys: event 3, its item 1 and the first generated
  // item under that.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVCGER WHERE CODEVENTO = 3 AND NUMEROITMEVC = 1 AND NSEQINTERNO = 1 AND "
                  "CODCONTAGER = 'G1'"),
            1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVC WHERE CODEVENTO = 3 AND TIPOLANCAMENTO = 2"), 1);
}

TEST_P(EventContForms, TributoSegueOrigemDoDefault)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  Cadastros();
  fvEventContExt->btnEditar->click();
  ASSERT_NE(fdEventContExt, nullptr);
  FHook = SetModalFormHook([](TForm* F) {
    auto* f = qobject_cast<TfdItmEventCont*>(F);
    ASSERT_NE(f, nullptr);
    f->cORIGEMCONTA->SelectKeyValue(1);
    EXPECT_TRUE(f->pcConta->isTabVisible(0));
    // Default 3 asks for a tax and default 5 does not. Going from one to the other shows that the
    // tax already typed is not left behind in the item when its field disappears.
    f->cDEFAULTCONTA->SelectKeyValue(3);
    EXPECT_TRUE(f->cCODTRB->isVisible());
    Digita(f->cCODTRB, QStringLiteral("ICMS"));
    f->cDEFAULTCONTA->SelectKeyValue(5);
    TDataSet* item = dmEventContExt->qItmEvc;
    EXPECT_FALSE(f->cCODTRB->isVisible());
    EXPECT_TRUE(item->FieldByName(QStringLiteral("CODTRB"))->IsNull());
    EXPECT_EQ(item->FieldByName(QStringLiteral("INCIDENCIA"))->AsString(), u"I");
    EXPECT_FALSE(f->cINCIDENCIA->isEnabled());
    // The item is cancelled on purpose, so that the check after the click can show that the cache
    // is empty again.
    F->SetModalResult(mrCancel);
  });
  fdEventContExt->Itens.btnNovo->click();
  SetModalFormHook(nullptr);
  EXPECT_TRUE(dmEventContExt->qItmEvc->IsEmpty()) << "a cancelled item leaves nothing";
}

// In Portugal the journal default is typed or chosen among the company's journals, or taken
// from where its origin says; resting on an item's account names it.
TEST_P(EventContForms, DiarioDaListaEDicaDaConta)
{
  // The country is shared state. A destructor changes it back even when a failed ASSERT returns
  // from the test early.
  struct PaisDeVolta {
    ~PaisDeVolta() { PlenorbQX()->SetPais(QString()); }
  } volta;
  // The country is set before the list opens, because the journal page depends on it.
  PlenorbQX()->SetPais(QStringLiteral("PTG"));
  // The third journal belongs to company 2 and must not be offered, so the list is expected to
  // hold two rows.
  ExecSQLCommandDB(Db,
                   "INSERT INTO CPDIARIOPTG (CODCOLIGADA, CODDIARIO, DESCDIARIO) VALUES (1, 'VD', 'Diário de Vendas'), "
                   "(1, 'CP', 'Diário de Compras'), (2, 'OU', 'Outra empresa')",
                   {});
  ExecSQLCommandDB(Db, "INSERT INTO TPEVENTCONTDIARIODEFAULT (CODCOLIGADA, CODEVENTO, ORIGDEFDIARIO) VALUES (1, 3, 2)",
                   {});
  ExecSQLCommandDB(Db, "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO) VALUES (1, '1.1', 'Caixa geral')", {});
  ExecSQLCommandDB(Db,
                   "INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, DESCRICAO, ORIGEMCONTA, CODCOLCONTA, "
                   "CODCONTA, TIPOLANCAMENTO, CODFRM) VALUES (1, 3, 1, 'Caixa', 2, 1, '1.1', 1, 'LIQ')",
                   {});
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  fvEventContExt->btnEditar->click();
  TfdEventContExt* f = fdEventContExt;
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->PageCtrl->indexOf(f->tsDiario), -1);
  f->PageCtrl->setCurrentWidget(f->tsDiario);
  // The two pages exclude each other in each case. Origin 1 comes last because the steps that
  // follow choose a journal, which needs the page for typing it.
  const struct {
    int Origem;
    bool Informa, Default;
    const char* Onde;
  } casos[] = {{2, false, true, "Tipo de Movimento"}, {3, false, true, "Conta/Caixa"}, {1, true, false, ""}};
  for (const auto& c : casos) {
    f->cORIGDEFDIARIO->SelectKeyValue(c.Origem);
    EXPECT_TRUE(f->pcDiario->isVisible()) << c.Origem;
    EXPECT_EQ(f->pcDiario->isTabVisible(f->pcDiario->indexOf(f->tsInformaDiario)), c.Informa) << c.Origem;
    EXPECT_EQ(f->pcDiario->isTabVisible(f->pcDiario->indexOf(f->tsDefaultDiario)), c.Default) << c.Origem;
    EXPECT_EQ(f->lDefaultDiario->text(), QString::fromUtf8(c.Onde)) << c.Origem;
  }
  // the list offers only the company's journals; the chosen one shows its code
  EXPECT_EQ(f->cDESCDIARIO->ListDataSet()->RecordCount(), 2);
  // The choice is made by key and must reach the code field beside it as well.
  f->cDESCDIARIO->SelectKeyValue(QStringLiteral("VD"));
  EXPECT_EQ(f->cCODDIARIO->text(), QStringLiteral("VD"));
  // Set to a number of seconds, this variable keeps the form on screen for someone to look at.
  // Without it the test does not stop.
  if (qEnvironmentVariableIsSet("QX_EVENTO_OLHAR"))
    QTest::qWait(qEnvironmentVariableIntValue("QX_EVENTO_OLHAR") * 1000);
  {
    qxui::Script s;
    f->btnSalvar->click();
  }
  // The event was stored with origin 2, so finding origin 1 with journal VD proves that the save
  // took the new choice.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPEVENTCONTDIARIODEFAULT WHERE CODEVENTO = 3 AND ORIGDEFDIARIO = 1 AND "
                  "CODDIARIO = 'VD'"),
            1);

  // the item grid's hint over the account
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  TQXSDBGrid* g = f->Itens.Grid;
  int coluna = -1;
  // The column is found by its field name, so the test does not depend on the layout of the grid.
  // If it is not there, -1 remains and the ASSERT stops the test.
  for (int i = 0; i < g->ColumnCount(); ++i)
    if (g->Columns(i)->FieldName == u"CODCONTA")
      coluna = i;
  ASSERT_GE(coluna, 0);
  // The view receives mouse moves through its viewport, so the event goes there, aimed at the
  // middle of the cell in the first row.
  auto repousa = [g](int Coluna) {
    const QRect r = g->visualRect(g->model()->index(0, Coluna));
    QMouseEvent mover(QEvent::MouseMove, r.center(), g->viewport()->mapToGlobal(r.center()), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(g->viewport(), &mover);
  };
  repousa(coluna);
  EXPECT_EQ(g->toolTip(), QStringLiteral("1.1 - Caixa geral"));
  // Moving on to another column must clear the hint, or the account's name would remain over cells
  // it does not describe.
  repousa(0);
  EXPECT_EQ(g->toolTip(), QString());
}

// The item form finds its account by description or reduced code (analytic accounts of the
// company only), its formula by title and its history by description.
TEST_P(EventContForms, ItemAchaContaFormulaEHistoricoPelaPesquisa)
{
  // The rows are chosen to catch a search that is too wide: 1.3 also begins with "Bancos" but
  // belongs to company 2, and account 1 is not analytic. The text "banc" must therefore lead to
  // 1.2.
  ExecSQLCommandDB(
      Db,
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, '1', 'Ativo', "
      "'1', 0), (1, '1.1', 'Caixa geral', '101', 1), (1, '1.2', 'Bancos', '102', 1), (2, '1.3', 'Bancos "
      "de outra', '103', 1)",
      {});
  ExecSQLCommandDB(Db, "INSERT INTO CHISTP (CODCOLIGADA, CODHISTP, DESCRICAO) VALUES (1, 'H1', 'Venda de chapas')", {});
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  // Both titles begin with "Valor", so typing "valor" finds LIQ alone only if the search is
  // limited to the running application. The list is opened first because the code comes from its
  // module.
  ExecSQLCommandDB(Db,
                   "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO) VALUES (1, :1, 'LIQ', 'Valor "
                   "liquido'), (1, 'Z', 'OUT', 'Valor de outro sistema')",
                   {dmEventContExt->CodAplicacao()});
  fvEventContExt->btnEditar->click();
  ASSERT_NE(fdEventContExt, nullptr);
  // typed text, then the search leaves (the focus itself stays)
  auto digita = [](TQXSLookupSearchKey* k, const QString& Texto) {
    k->Edit()->selectAll();
    QTest::keyClicks(k->Edit(), Texto);
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(k->Edit(), &saida);
  };
  FHook = SetModalFormHook([&digita](TForm* F) {
    auto* f = qobject_cast<TfdItmEventCont*>(F);
    ASSERT_NE(f, nullptr);
    TDataSet* item = dmEventContExt->qItmEvc;
    f->cORIGEMCONTA->SelectKeyValue(2);
    digita(f->pqContaDescricao, QStringLiteral("banc"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("CODCONTA"))->AsString(), QStringLiteral("1.2"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("CODCOLCONTA"))->AsInteger(), 1);
    EXPECT_EQ(f->cCODCONTA->Text(), QStringLiteral("1.2"));
    // Searching by reduced code replaces the account found by description, and the description
    // search must follow: 101 gives 1.1 and shows "Caixa geral".
    digita(f->pqContaReduzido, QStringLiteral("101"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("CODCONTA"))->AsString(), QStringLiteral("1.1"));
    EXPECT_EQ(f->pqContaDescricao->Text(), QStringLiteral("Caixa geral"));
    f->cTIPOLANCAMENTO->SelectKeyValue(1);
    digita(f->pqFormula, QStringLiteral("valor"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("CODFRM"))->AsString(), QStringLiteral("LIQ"));
    if (qEnvironmentVariableIsSet("QX_EVENTO_OLHAR"))
      QTest::qWait(qEnvironmentVariableIntValue("QX_EVENTO_OLHAR") * 1000);
    // The history search is on another page, which has to be in front before it is typed into.
    f->PageCtrl->setCurrentWidget(f->tsComplementares);
    digita(f->pqHistorico, QStringLiteral("venda"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("CODHISTP"))->AsString(), QStringLiteral("H1"));
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    f->btnOK->click();
    if (F->ModalResult() != mrOk) {
      ADD_FAILURE() << "not posted";
      F->SetModalResult(mrCancel);
    }
  });
  fdEventContExt->Itens.btnNovo->click();
  SetModalFormHook(nullptr);
  fdEventContExt->btnSalvar->click();
  // The account saved is 1.1, the later choice, and not the 1.2 found first.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVC WHERE CODEVENTO = 3 AND CODCOLCONTA = 1 AND CODCONTA = '1.1' AND "
                  "CODFRM = 'LIQ' AND CODHISTP = 'H1'"),
            1);
}

// The item's codes are typed as the user types them: the account under the mask of its first
// character (company 0's accounts only when registries are shared), the cost centre under the
// company's mask, the branch from the company's branches and a department of that branch. A
// code that names nothing says so once.
TEST_P(EventContForms, ItemDigitaCodigosComMascaras)
{
  // The members copy the settings when the object is created, so it must stand before the first
  // change. Its destructor restores them however the test ends.
  struct Volta {
    TRegParams Contab = ParametrosContabeis();
    bool Global = ParametrosPecuno()->AceitaCfoGlobal;
    ~Volta()
    {
      ParametrosContabeis() = Contab;
      ParametrosPecuno()->AceitaCfoGlobal = Global;
    }
  } volta;
  // The index follows the first digit of the account: 1 selects "#.#.##" and 2 selects "##.###".
  // Entry 0 is given the same mask as 1.
  ParametrosContabeis().MascaraConta[0] = QStringLiteral("#.#.##");
  ParametrosContabeis().MascaraConta[1] = QStringLiteral("#.#.##");
  ParametrosContabeis().MascaraConta[2] = QStringLiteral("##.###");
  ExecSQLCommandDB(Db,
                   "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '1.1.01', 'Caixa', 1), "
                   "(1, '21.001', 'Fornecedores', 1), (0, '1.1.02', 'Bancos comuns', 1), (2, '1.1.03', 'De outra', 1)",
                   {});
  ExecSQLCommandDB(Db,
                   "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz'), (1, 2, 'Serra'), "
                   "(2, 3, 'Outra empresa')",
                   {});
  ExecSQLCommandDB(Db,
                   "INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 1, '01', 'Vendas'), "
                   "(1, 2, '02', 'Serraria')",
                   {});
  ExecSQLCommandDB(Db,
                   "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '1.001.01', 'Corte', "
                   "'1')",
                   {});
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  fvEventContExt->btnEditar->click();
  ASSERT_NE(fdEventContExt, nullptr);
  // Counts the openings, so that a hook that did not run cannot pass for success. The flag next to
  // it tells the hook which of the two rounds it is in.
  int aberturas = 0;
  bool global = false;
  FHook = SetModalFormHook([&aberturas, &global](TForm* F) {
    auto* f = qobject_cast<TfdItmEventCont*>(F);
    ASSERT_NE(f, nullptr);
    ++aberturas;
    // With the form active the editors really gain and lose the focus, so Digita leaves them with
    // Tab.
    QApplication::setActiveWindow(f);
    TDataSet* item = dmEventContExt->qItmEvc;
    f->cORIGEMCONTA->SelectKeyValue(2);
    EXPECT_EQ(f->cCODCONTA->EditMask(), QStringLiteral("#.#.##"));
    // the mask puts the separators in; the first character chooses it
    const struct {
      bool Global;
      const char* Digitado;
      const char* Conta;  // empty: not found
      int Coligada;
      const char* Mascara;
    } casos[] = {{false, "1101", "1.1.01", 1, "#.#.##"},
                 {false, "21001", "21.001", 1, "##.###"},
                 {false, "1102", "", 0, "#.#.##"},
                 {true, "1102", "1.1.02", 0, "#.#.##"},
                 {true, "1103", "", 0, "#.#.##"}};
    for (const auto& c : casos) {
      if (c.Global != global)
        continue;
      SCOPED_TRACE(c.Digitado);
      f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
      // A new script for each case makes the count of messages below refer to this code alone.
      CaixaQueTomaOFoco s;
      if (!*c.Conta)
        s.Answer(mrOk, QStringLiteral("Registro nao existente"));
      Digita(f->cCODCONTA, QString::fromLatin1(c.Digitado));
      EXPECT_EQ(f->cCODCONTA->EditMask(), QString::fromLatin1(c.Mascara));
      if (*c.Conta) {
        EXPECT_EQ(item->FieldByName(QStringLiteral("CODCONTA"))->AsString(), QString::fromLatin1(c.Conta));
        EXPECT_EQ(item->FieldByName(QStringLiteral("CODCOLCONTA"))->AsInteger(), c.Coligada);
      }
      EXPECT_EQ(s.Shown().size(), *c.Conta ? 0 : 1) << "one message for a code that names nothing";
      // The text that found nothing is removed, so that it is not searched again when the focus
      // next leaves the field.
      if (!*c.Conta)
        f->cCODCONTA->Edit()->clear();
    }
    // Sharing matters here for the accounts, so the second round stops before the branch and the
    // cost centre.
    if (global) {
      F->SetModalResult(mrCancel);
      return;
    }
    // branch 2 of the company, then only its departments
    f->PageCtrl->setCurrentWidget(f->tsComplementares);
    // Branch 3 belongs to company 2, which leaves two of the three rows.
    EXPECT_EQ(f->cCODFILIAL->ListDataSet()->RecordCount(), 2);
    f->cCODFILIAL->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f->cCODFILIAL, QStringLiteral("Se"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 2);
    EXPECT_EQ(f->cCODFILIAL->Text(), QStringLiteral("Serra"));
    {
      CaixaQueTomaOFoco s;
      s.Answer(mrOk, QStringLiteral("Registro nao existente"));
      // Department 01 exists, but in branch 1. With branch 2 chosen it must be refused and leave
      // the field null.
      Digita(f->cCODDEPARTAMENTO, QStringLiteral("01"));
      EXPECT_TRUE(item->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->IsNull());
    }
    Digita(f->cCODDEPARTAMENTO, QStringLiteral("02"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString(), QStringLiteral("02"));
    EXPECT_EQ(f->cCODCCUSTO->EditMask(), ColigadaAtual.MascaraCC);
    // The digits alone are typed and the mask supplies the points: 100101 becomes 1.001.01.
    Digita(f->cCODCCUSTO, QStringLiteral("100101"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QStringLiteral("1.001.01"));
    if (qEnvironmentVariableIsSet("QX_EVENTO_OLHAR"))
      QTest::qWait(qEnvironmentVariableIntValue("QX_EVENTO_OLHAR") * 1000);
    F->SetModalResult(mrCancel);
  });
  // the accounts of company 0 serve when registries are shared
  for (bool g : {false, true}) {
    // The hook reads this flag during the click, so it and the parameter must both be set before
    // the form opens.
    global = g;
    ParametrosPecuno()->AceitaCfoGlobal = g;
    fdEventContExt->Itens.btnNovo->click();
  }
  SetModalFormHook(nullptr);
  EXPECT_EQ(aberturas, 2);
}

// OK over a code that names nothing: the confirmation's box is no leaving of the search, and
// the search's "not found" when the focus leaves it for the save stops the save there, with
// no second message about the empty account; the item stays in the form.
TEST_P(EventContForms, CodigoNaoAchadoParaOOK)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  Cadastros();
  fvEventContExt->btnEditar->click();
  ASSERT_NE(fdEventContExt, nullptr);
  QStringList vistas;
  FHook = SetModalFormHook([&vistas](TForm* F) {
    auto* f = qobject_cast<TfdItmEventCont*>(F);
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f);
    f->cORIGEMCONTA->SelectKeyValue(2);
    // The code is typed without leaving the editor, so it has not been looked up yet when OK is
    // pressed. Digita would leave the field and run the search too early.
    f->cCODCONTA->Edit()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f->cCODCONTA->Edit(), QStringLiteral("9.9"));
    ASSERT_TRUE(f->cCODCONTA->Edit()->hasFocus());
    CaixaQueTomaOFoco s;
    s.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    s.Answer(mrOk, QStringLiteral("Registro nao existente"));
    // A click made by code does not move the focus, so the account editor still has it when the
    // confirmation opens.
    f->btnOK->click();
    // The texts are copied because the script ends with the hook, while the comparison is made
    // after the form has closed.
    for (const TDialogRequest& r : s.Shown())
      vistas << r.Text;
    // The item is still being inserted and the form has not been accepted, so the user could
    // correct the account.
    EXPECT_EQ(dmEventContExt->qItmEvc->State(), dsInsert);
    EXPECT_NE(F->ModalResult(), mrOk);
    F->SetModalResult(mrCancel);
  });
  fdEventContExt->Itens.btnNovo->click();
  SetModalFormHook(nullptr);
  EXPECT_EQ(vistas, QStringList({"Confirma a inclusão ?", "Registro nao existente"}));
}

// The generated item's management account is typed under the mask of its first character;
// a code of another company names nothing and says so once. Every message is answered
// here: the fixture fails one left unanswered instead of waiting.
TEST_P(EventContForms, GeradoDigitaContaGerencialComMascara)
{
  // Copies the parameters before the masks change and puts them back at the end, also after a
  // failed ASSERT.
  struct Volta {
    TRegParams Contab = ParametrosContabeis();
    ~Volta() { ParametrosContabeis() = Contab; }
  } volta;
  // As with the accounts, the index follows the first digit: 101 becomes 1.01 under "#.##" and 211
  // becomes 21.1 under "##.#".
  ParametrosContabeis().MascaraGerencial[0] = QStringLiteral("#.##");
  ParametrosContabeis().MascaraGerencial[1] = QStringLiteral("#.##");
  ParametrosContabeis().MascaraGerencial[2] = QStringLiteral("##.#");
  ExecSQLCommandDB(Db,
                   "INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '1.01', 'Vendas', "
                   "1), (1, '21.1', 'Custos', 1), (2, '1.02', 'De outra', 1)",
                   {});
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  Cadastros();
  fvEventContExt->btnEditar->click();
  ASSERT_NE(fdEventContExt, nullptr);
  QStringList vistos;
  FHook = SetModalFormHook([&vistos](TForm* F) {
    // This branch runs inside the other one, during its click on Gerados.btnNovo. The item's form
    // is still open underneath.
    if (auto* g = qobject_cast<TfdItmEvcGer*>(F)) {
      vistos << QStringLiteral("gerado");
      QApplication::setActiveWindow(g);
      g->cORIGEMCONTA->SelectKeyValue(2);
      EXPECT_EQ(g->cCODCONTAGER->EditMask(), QStringLiteral("#.##"));
      TDataSet* gerado = dmEventContExt->qItmEvcGer;
      const struct {
        const char* Digitado;
        const char* Conta;  // empty: not found
        const char* Mascara;
      } casos[] = {{"101", "1.01", "#.##"}, {"211", "21.1", "##.#"}, {"102", "", "#.##"}};
      for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitado);
        CaixaQueTomaOFoco s;
        if (!*c.Conta)
          s.Answer(mrOk, QStringLiteral("Registro nao existente"));
        Digita(g->cCODCONTAGER, QString::fromLatin1(c.Digitado));
        EXPECT_EQ(g->cCODCONTAGER->EditMask(), QString::fromLatin1(c.Mascara));
        if (*c.Conta) {
          EXPECT_EQ(gerado->FieldByName(QStringLiteral("CODCONTAGER"))->AsString(), QString::fromLatin1(c.Conta));
          EXPECT_EQ(gerado->FieldByName(QStringLiteral("CODCOLCONTAGER"))->AsInteger(), 1);
        }
        EXPECT_EQ(s.Shown().size(), *c.Conta ? 0 : 1);
        if (!*c.Conta)
          g->cCODCONTAGER->Edit()->clear();
      }
      F->SetModalResult(mrCancel);
    } else if (auto* f = qobject_cast<TfdItmEventCont*>(F)) {
      vistos << QStringLiteral("item");
      // a generated item needs its item first
      f->cORIGEMCONTA->SelectKeyValue(2);
      Digita(f->cCODCONTA, QStringLiteral("1.1"));
      f->cTIPOLANCAMENTO->SelectKeyValue(2);
      Digita(f->cCODFRM, QStringLiteral("LIQ"));
      f->Gerados.btnNovo->click();
      // Both forms are cancelled, as the test is about typing and saves nothing.
      F->SetModalResult(mrCancel);
    }
  });
  fdEventContExt->Itens.btnNovo->click();
  SetModalFormHook(nullptr);
  EXPECT_EQ(vistos, QStringList({"item", "gerado"}));
}

// The item's cost-centre search, set to list active rows only, offers no inactive cost
// centre; switched off it does. Those closed for entries are never offered.
TEST_P(EventContForms, CentroDeCustoSoAtivos)
{
  // the typed-text searches' own active condition is not what is tried here
  const QStringList condicoes = LookupTableConditions();
  struct Volta {
    QStringList Condicoes;
    ~Volta()
    {
      LookupTableConditions() = Condicoes;
      LimpaCachesModulo();
    }
  } volta{condicoes};
  // Entries for this table are recognised by their prefix, whatever the case of the letters. With
  // them gone, the switch on the search itself is what decides about inactive rows.
  LookupTableConditions().removeIf([](const QString& c) { return c.startsWith(u"GCCUSTO=", Qt::CaseInsensitive); });
  // the company lists only the cost centres accepting entries
  if (ExecSQLCommandDB(Db, "UPDATE GCCUPAR SET LOOKUPTODOS = 'F' WHERE CODCOLIGADA = 1", {}) == 0)
    ExecSQLCommandDB(Db, "INSERT INTO GCCUPAR (CODCOLIGADA, LOOKUPTODOS) VALUES (1, 'F')", {});
  LimpaCachesModulo();
  // Each row separates one condition: 1.001.01 is active and open, 1.001.02 is inactive but open,
  // and 1.001.03 is active but closed for entries.
  ExecSQLCommandDB(Db,
                   "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO, PERMITELANC) VALUES (1, "
                   "'1.001.01', 'Corte', '1', 'T', 'T'), (1, '1.001.02', 'Parado', '2', 'F', 'T'), (1, '1.001.03', "
                   "'Fechado', '3', 'T', 'F')",
                   {});
  TfQXSMDI::RunTarget(QStringLiteral("TfvEventContExt"));
  ASSERT_NE(fvEventContExt, nullptr);
  fvEventContExt->btnEditar->click();
  ASSERT_NE(fdEventContExt, nullptr);
  int aberturas = 0;
  FHook = SetModalFormHook([&aberturas](TForm* F) {
    auto* f = qobject_cast<TfdItmEventCont*>(F);
    ASSERT_NE(f, nullptr);
    ++aberturas;
    QApplication::setActiveWindow(f);
    f->PageCtrl->setCurrentWidget(f->tsComplementares);
    // The form must open with the switch already on; the cases below then change it.
    EXPECT_TRUE(f->cCODCCUSTO->SomenteAtivos);
    TDataSet* item = dmEventContExt->qItmEvc;
    // Code 100102 is tried with the switch on and off and changes its result, whereas 100103 is
    // refused both ways because it is closed for entries.
    const struct {
      bool SoAtivos;
      const char* Digitado;
      const char* Centro;  // empty: not offered
    } casos[] = {{true, "100101", "1.001.01"},
                 {true, "100102", ""},
                 {false, "100102", "1.001.02"},
                 {false, "100103", ""},
                 {true, "100103", ""}};
    for (const auto& c : casos) {
      SCOPED_TRACE(c.Digitado);
      f->cCODCCUSTO->SomenteAtivos = c.SoAtivos;
      // The field is emptied first, so that the centre found in the previous case cannot pass for
      // the result of this one.
      item->FieldByName(QStringLiteral("CODCCUSTO"))->Clear();
      CaixaQueTomaOFoco s;
      if (!*c.Centro)
        s.Answer(mrOk, QStringLiteral("Registro nao existente"));
      Digita(f->cCODCCUSTO, QString::fromLatin1(c.Digitado));
      EXPECT_EQ(item->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QString::fromLatin1(c.Centro));
      // The condition must be in the filter exactly when the switch is on, which ties the result
      // to its cause and not to chance in the data.
      EXPECT_EQ(f->cCODCCUSTO->Filter().contains(u"ATIVO = 'T'"), c.SoAtivos);
      if (!*c.Centro)
        f->cCODCCUSTO->Edit()->clear();
    }
    F->SetModalResult(mrCancel);
  });
  fdEventContExt->Itens.btnNovo->click();
  SetModalFormHook(nullptr);
  EXPECT_EQ(aberturas, 1);
}

// Supplies the parameter for the form tests above; NormalizaPrioridade is a plain test and does
// not need it.
QX_INSTANTIATE_DB_TEST(EventContForms);
