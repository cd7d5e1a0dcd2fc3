/*
 * Drives the contact dialog of the customer/supplier form through its buttons and fields, then
 * compares the dataset states in memory with the rows in FCFOCONTATO. Data takes two steps: Salvar
 * in the dialog posts into the cached contacts, and GravaCliFor on the data module writes them, so
 * a query made between the two still finds the old rows. The tests share the data module, the
 * fdCliForContato pointer, the parameters and the rights function, so whatever a test changes
 * there has to be put back. The last fixture begins at the login instead and reaches the same
 * dialog through the menu.
 */
#include "CadastrosMenuFixture.h"
#include "DlgGFiltros.h"
#include "MDdCFO.h"
#include "MDvCFO.h"
#include "PLGeraTags.h"
#include "PLdValCompl.h"
#include "PEdCfoContato.h"
#include "PEmActions.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "PLRecordView.h"
#include "NovoCampoCompl.h"
#include "PLmCampoCompl.h"
#include "QXSMidas.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "UiScript.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include <QtWidgets/QPushButton>

namespace {

// The program logged in, a customer of company 1 held by the customer/supplier module and
// the contacts panel of its form, whose New opens the dialog.
class ContatoCliFor : public CadastrosMenu {
protected:
  void SetUp() override
  {
    // The base goes first, because the insert and the data module below need the program logged in
    // and its database open.
    CadastrosMenu::SetUp();
    FPermite = ParametrosPecuno()->PermitirNomeContatoIgual;
    Exec(QStringLiteral(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'CTT01', 'Pedreira', 1)"));
    Dm = dmCFOExt();
    // A fatal assertion here leaves SetUp with Painel still null. TearDown therefore tests Dm
    // before using it, and deleting a null Painel does nothing.
    ASSERT_NE(Dm, nullptr);
    Dm->CliFor->Open();
    // Contato is opened only once CliFor stands on CTT01, as the contacts belong to the current
    // customer.
    ASSERT_TRUE(Dm->CliFor->Locate(QStringLiteral("CODCFO"), QStringLiteral("CTT01")));
    Dm->Contato->Open();
    Painel = new TQXSViewPanel(Frame);
    auto* grade = new TQXSDBGrid(Painel);
    auto* fonte = new TDataSource(Painel);
    fonte->SetDataSet(Dm->Contato);
    grade->SetDataSource(fonte);
    Painel->SetDBGrid(grade);
    // The panel asks this callback which form to open, and LigaContatosCliFor answers through the
    // two references. It captures the fixture, so the panel must not outlive it.
    Painel->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
      LigaContatosCliFor(Frame, Dm->Contato, R, C);
    };
  }
  void TearDown() override
  {
    // A test may end, or fail, with the dialog open. The contact being typed is cancelled first,
    // then the dialog is closed, and only then is the customer that holds the contact cancelled.
    if (fdCliForContato) {
      if (fdCliForContato->IsEditing())
        fdCliForContato->GetDataSet()->Cancel();
      fdCliForContato->Close();
    }
    // Posting a contact puts the customer into edit, so a test that stops before GravaCliFor
    // leaves it in that state.
    if (Dm && Dm->CliFor->Active() && Dm->CliFor->State() != dsBrowse)
      Dm->CliFor->Cancel();
    // Goes before the base's TearDown, while Frame is still there: a parent deleted first would
    // take the panel along and leave this pointer dangling.
    delete Painel;
    ParametrosPecuno()->PermitirNomeContatoIgual = FPermite;
    CadastrosMenu::TearDown();
  }
  // New on the panel, the name and phone typed, Salvar clicked.
  TfdCliForContato* Inclui(const QString& Nome, const QString& Telefone)
  {
    Painel->NewClick();
    QCoreApplication::processEvents();
    // Read only after the events have run, and again after each reopening, since closing the
    // dialog sets this pointer to null.
    TfdCliForContato* d = fdCliForContato;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded here and callers get null, which they must test before using the dialog.
    EXPECT_NE(d, nullptr);
    if (!d)
      return nullptr;
    EXPECT_EQ(Dm->Contato->State(), dsInsert);
    Digita(d->cNOME, Nome);
    Digita(d->cTELEFONE, Telefone);
    d->btnSalvar->click();
    QCoreApplication::processEvents();
    return d;
  }
  QString Contatos()
  {
    // Reads the database, not the cache, as count:first name:last name. With no rows MIN and MAX
    // are NULL and COALESCE turns them into empty text, giving "0::"; Ana Souza and Beto Lima give
    // "2:Ana Souza:Beto Lima".
    return Valor(QStringLiteral("SELECT COUNT(*) || ':' || COALESCE(MIN(NOME), '') || ':' || COALESCE(MAX(NOME), '') "
                                "FROM FCFOCONTATO WHERE CODCOLIGADA = 1 AND CODCFO = 'CTT01'"))
        .toString();
  }
  TdmCFOExt* Dm = nullptr;
  TQXSViewPanel* Painel = nullptr;

private:
  bool FPermite = false;
};

// Two contacts typed in the dialog stay in the record's cached contacts until the record's
// save writes them; a later one repeating a stored name is refused with its message unless
// the parameter allows repeated names.
TEST_P(ContatoCliFor, ContactsAreWrittenByTheRecordsSave)
{
  // The third contact repeats Ana Souza, so the first and last names are the same in both cases
  // and only the count tells them apart: 2 when it is refused, 3 when it is accepted.
  const struct {
    bool Permite;
    const char* Resultado;
  } casos[] = {{false, "2:Ana Souza:Beto Lima"}, {true, "3:Ana Souza:Beto Lima"}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.Permite);
    // The second round must not meet the rows written by the first, so they are deleted and the
    // customer is reopened and located again before its contacts.
    Exec(QStringLiteral("DELETE FROM FCFOCONTATO"));
    Dm->CliFor->Close();
    Dm->CliFor->Open();
    ASSERT_TRUE(Dm->CliFor->Locate(QStringLiteral("CODCFO"), QStringLiteral("CTT01")));
    Dm->Contato->Open();
    ParametrosPecuno()->PermitirNomeContatoIgual = k.Permite;
    TfdCliForContato* d = Inclui(QStringLiteral("Ana Souza"), QStringLiteral("2733334444"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().left(7), "Contato");
    // The dialog stays open after Salvar, so the second contact is typed into the same instance.
    d->btnNovo->click();
    QCoreApplication::processEvents();
    Digita(d->cNOME, QStringLiteral("Beto Lima"));
    d->btnSalvar->click();
    EXPECT_EQ(Dm->Contato->State(), dsBrowse);
    // Both contacts are posted by now, yet the table is still empty; the customer in edit is what
    // makes the coming save take them along.
    EXPECT_EQ(Contatos(), "0::");
    EXPECT_EQ(Dm->CliFor->State(), dsEdit);
    Dm->GravaCliFor();
    EXPECT_EQ(Contatos(), "2:Ana Souza:Beto Lima");
    EXPECT_EQ(Valor("SELECT TELEFONE FROM FCFOCONTATO WHERE CODCFO = 'CTT01' AND IDCONTATO = 1").toString(),
              "2733334444");
    // The ids follow the order of typing: Ana Souza got 1 and Beto Lima gets 2.
    EXPECT_EQ(Valor("SELECT IDCONTATO FROM FCFOCONTATO WHERE CODCFO = 'CTT01' AND NOME = 'Beto Lima'").toInt(), 2);
    {
      // The refusal message is expected only in the round that forbids repeated names. The answer
      // has to be queued before the click that brings the message up.
      qxui::Script s;
      if (!k.Permite)
        s.Answer(mrOk, QStringLiteral("O contato \"Ana Souza\" já está cadastrado."));
      d->btnNovo->click();
      QCoreApplication::processEvents();
      Digita(d->cNOME, QStringLiteral("Ana Souza"));
      d->btnSalvar->click();
      QCoreApplication::processEvents();
      // A refused contact stays in insert with its text, so it has to be undone, with a
      // confirmation, before the customer is saved below.
      EXPECT_EQ(Dm->Contato->State(), k.Permite ? dsBrowse : dsInsert);
      if (!k.Permite) {
        s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
        d->btnDesfazer->click();
      }
    }
    Dm->GravaCliFor();
    EXPECT_EQ(Contatos(), k.Resultado);
    d->Close();
    QCoreApplication::processEvents();
  }
}

// Desfazer in the dialog drops the contact being typed; a contact posted and then the
// record's changes cancelled leaves nothing either.
TEST_P(ContatoCliFor, UndoLeavesNothing)
{
  // Inclui is not used here because it clicks Salvar, and this contact must still be unposted when
  // it is undone.
  Painel->NewClick();
  QCoreApplication::processEvents();
  TfdCliForContato* d = fdCliForContato;
  ASSERT_NE(d, nullptr);
  Digita(d->cNOME, QStringLiteral("Caio Reis"));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
    d->btnDesfazer->click();
  }
  EXPECT_EQ(Dm->Contato->State(), dsBrowse);
  EXPECT_EQ(Dm->Contato->RecordCount(), 0);
  EXPECT_FALSE(Dm->Contato->UpdatesPending());

  // This one is posted, so Desfazer no longer applies to it; cancelling the customer is what
  // clears the cached contact.
  Inclui(QStringLiteral("Davi Melo"), QStringLiteral("11"));
  EXPECT_TRUE(Dm->Contato->UpdatesPending());
  Dm->CliFor->Cancel();
  EXPECT_FALSE(Dm->Contato->UpdatesPending());
  // Saving after the cancel proves that nothing was left behind in the cache to be written.
  Dm->GravaCliFor();
  EXPECT_EQ(Contatos(), "0::");
}

// Closing the dialog drops only what was being typed: a contact posted stays in the record's
// cached contacts and is written by its save; a new one or a change not posted is not.
TEST_P(ContatoCliFor, ClosingKeepsPostedContactsAndDropsTheOneBeingTyped)
{
  TfdCliForContato* d = Inclui(QStringLiteral("Ana Souza"), QStringLiteral("2733334444"));
  ASSERT_NE(d, nullptr);
  d->btnNovo->click();
  QCoreApplication::processEvents();
  Digita(d->cNOME, QStringLiteral("Beto Lima"));
  // Confirms that the second contact is really unposted; otherwise the close below would have
  // nothing to drop.
  ASSERT_EQ(Dm->Contato->State(), dsInsert);
  d->Close();
  QCoreApplication::processEvents();
  EXPECT_EQ(fdCliForContato, nullptr);
  EXPECT_EQ(Dm->Contato->State(), dsBrowse);
  // Of the two contacts typed only the posted one remains, still pending, and the close has not
  // cancelled the customer's edit.
  EXPECT_EQ(Dm->Contato->RecordCount(), 1);
  EXPECT_TRUE(Dm->Contato->UpdatesPending());
  EXPECT_EQ(Dm->CliFor->State(), dsEdit);
  Dm->GravaCliFor();
  EXPECT_EQ(Contatos(), "1:Ana Souza:Ana Souza");

  // a change typed into the stored contact and the dialog closed
  ASSERT_TRUE(Dm->Contato->Locate(QStringLiteral("NOME"), QStringLiteral("Ana Souza")));
  Painel->EditClick();
  QCoreApplication::processEvents();
  // The earlier dialog is gone after its close, so the pointer is fetched again rather than
  // reused.
  d = fdCliForContato;
  ASSERT_NE(d, nullptr);
  Digita(d->cTELEFONE, QStringLiteral("99"));
  EXPECT_EQ(Dm->Contato->State(), dsEdit);
  d->Close();
  QCoreApplication::processEvents();
  EXPECT_EQ(Dm->Contato->State(), dsBrowse);
  // The customer may or may not be in edit after a dropped change. It is saved only if it is, and
  // in both cases the stored phone must be the old one.
  if (Dm->CliFor->State() != dsBrowse)
    Dm->GravaCliFor();
  EXPECT_EQ(Valor("SELECT TELEFONE FROM FCFOCONTATO WHERE CODCFO = 'CTT01'").toString(), "2733334444");
}

// The job-title list, filled the first time the field is entered, offers the titles of
// every customer/supplier of every company; a title typed is kept with the contact.
TEST_P(ContatoCliFor, JobTitlesOfEveryCompanyAreOffered)
{
  Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (2, 'OUT01', 'Outra', 1)"));
  Exec(
      QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, FUNCAO) VALUES "
                     "(2, 'OUT01', 1, 'Rui Prado', 'Vendas'), (2, 'OUT01', 2, 'Lia Prado', NULL), "
                     "(1, 'CTT01', 1, 'Eva Mota', 'Compras'), (1, 'CTT01', 2, 'Ivo Mota', 'Compras')"));
  // Lia Prado was inserted without a title and gets one here, so the table holds Compras twice and
  // Diretoria and Vendas once each.
  Exec(QStringLiteral("UPDATE FCFOCONTATO SET FUNCAO = 'Diretoria' WHERE NOME = 'Lia Prado'"));
  // The rows were inserted by SQL behind the dataset, which sees them only when reopened.
  Dm->Contato->Close();
  Dm->Contato->Open();
  TfdCliForContato* d = Inclui(QStringLiteral("Gil Souza"), QStringLiteral("22"));
  ASSERT_NE(d, nullptr);
  const auto itens = [d] {
    QStringList r;
    for (int i = 0; i < d->cFUNCAO->count(); ++i)
      r << d->cFUNCAO->itemText(i);
    return r;
  };
  // Qt delivers focus to a widget only in the active window, and it is entering the field that
  // fills the list.
  QApplication::setActiveWindow(d->window());
  d->cFUNCAO->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  // Titles come from both companies, in alphabetical order, and Compras appears once although two
  // contacts have it.
  EXPECT_EQ(itens(), (QStringList{"Compras", "Diretoria", "Vendas"}));
  // Changes a title in the database after the list was filled. The list must still show Vendas and
  // not Estoque below, which proves that it is not read again; the typed Qualidade does not join
  // it either.
  Exec(QStringLiteral("UPDATE FCFOCONTATO SET FUNCAO = 'Estoque' WHERE NOME = 'Rui Prado'"));
  d->cNOME->setFocus(Qt::MouseFocusReason);
  Digita(d->cFUNCAO, QStringLiteral("Qualidade"));
  EXPECT_EQ(itens(), (QStringList{"Compras", "Diretoria", "Vendas"}));
  d->btnSalvar->click();
  Dm->GravaCliFor();
  EXPECT_EQ(Valor("SELECT FUNCAO FROM FCFOCONTATO WHERE NOME = 'Gil Souza'").toString(), "Qualidade");
}

// Without the right "Editar cliente/fornecedor" a contact is changed and another added, but
// Excluir stays off; with the right it is on.
TEST_P(ContatoCliFor, WithoutTheEditRightAContactIsNotDeleted)
{
  ASSERT_NE(dmPeActions(), nullptr);
  TAction* editar = dmPeActions()->Acao(QStringLiteral("actCliForEditar"));
  ASSERT_NE(editar, nullptr);
  // Puts the rights function back when the test leaves this scope, also when a fatal assertion
  // returns early. Otherwise later tests would run with the replaced one.
  struct Volta {
    TUserRightProc Antes = UserRightProc;
    ~Volta() { UserRightProc = Antes; }
  } volta;
  // A right is identified by a pair: the action's Category read as a number and its Tag as the
  // index.
  const int codigo = editar->Category.toInt();
  const int indice = editar->Tag;
  // Refuses this one pair and passes the others to the earlier function, answering false if there
  // was none. The earlier function is captured by value, because calling UserRightProc from here
  // would call this lambda again.
  UserRightProc = [antes = volta.Antes, codigo, indice](int Codigo, int Indice) {
    return !(Codigo == codigo && Indice == indice) && antes && antes(Codigo, Indice);
  };
  Exec(
      QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, TELEFONE) VALUES "
                     "(1, 'CTT01', 1, 'Eva Mota', '11')"));
  Dm->Contato->Close();
  Dm->Contato->Open();
  Painel->EditClick();
  QCoreApplication::processEvents();
  TfdCliForContato* d = fdCliForContato;
  ASSERT_NE(d, nullptr);
  // Checked on opening, after saving a change and after adding a contact, as each of these steps
  // could enable the button again.
  EXPECT_FALSE(d->btnExcluir->isEnabled());
  Digita(d->cTELEFONE, QStringLiteral("2799998888"));
  d->btnSalvar->click();
  EXPECT_FALSE(d->btnExcluir->isEnabled());
  d->btnNovo->click();
  Digita(d->cNOME, QStringLiteral("Gil Souza"));
  d->btnSalvar->click();
  EXPECT_FALSE(d->btnExcluir->isEnabled());
  Dm->GravaCliFor();
  EXPECT_EQ(Contatos(), "2:Eva Mota:Gil Souza");
  EXPECT_EQ(Valor("SELECT TELEFONE FROM FCFOCONTATO WHERE NOME = 'Eva Mota'").toString(), "2799998888");

  // The reverse of the function above: this pair is always granted, whatever the earlier function
  // says, and the others are still passed on.
  UserRightProc = [antes = volta.Antes, codigo, indice](int Codigo, int Indice) {
    return (Codigo == codigo && Indice == indice) || (antes && antes(Codigo, Indice));
  };
  // The dialog was not closed, so d is still valid; a new EditClick is enough for the button to
  // follow the changed right.
  Painel->EditClick();
  QCoreApplication::processEvents();
  EXPECT_TRUE(d->btnExcluir->isEnabled());
}

// A complementary value alone, typed on its page, puts the contact into edit, so that the
// customer/supplier's save writes it.
TEST_P(ContatoCliFor, AComplementaryValueAloneIsSavedWithItsContact)
{
  NovoCampoCompl(QStringLiteral("F"), QStringLiteral("FCFOCONTATOCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO"), QStringLiteral("IDCONTATO")},
                 QStringLiteral("SETOR"), QStringLiteral("Setor"), tcAlfanumerico);
  Exec(QStringLiteral(
      "INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'CTT01', 1, 'Eva Mota')"));
  // The complementary row exists with its key alone, so the value typed later is the only
  // difference to be saved.
  Exec(QStringLiteral("INSERT INTO FCFOCONTATOCOMPL (CODCOLIGADA, CODCFO, IDCONTATO) VALUES (1, 'CTT01', 1)"));
  // Closed along with the contacts because the table has just gained the column SETOR, which a
  // dataset opened earlier would not have.
  Dm->ContatoCompl->Close();
  Dm->Contato->Close();
  Dm->Contato->Open();
  Painel->EditClick();
  QCoreApplication::processEvents();
  TfdCliForContato* d = fdCliForContato;
  ASSERT_NE(d, nullptr);
  d->PageCtrl->setCurrentWidget(d->tsComplementares);
  QWidget* setor = d->ComplView->Editor(QStringLiteral("SETOR"));
  ASSERT_NE(setor, nullptr);
  // Showing the page must not by itself put the contact into edit; only typing does, as the next
  // check confirms.
  EXPECT_EQ(Dm->Contato->State(), dsBrowse);
  Digita(setor, QStringLiteral("Lavra"));
  EXPECT_EQ(Dm->Contato->State(), dsEdit);
  d->btnSalvar->click();
  Dm->GravaCliFor();
  EXPECT_EQ(Valor("SELECT SETOR FROM FCFOCONTATOCOMPL WHERE CODCFO = 'CTT01' AND IDCONTATO = 1").toString(), "Lavra");
}

// A complementary value edited from the values grid with a double click, the contact left
// as it was otherwise: the contact counts as changed and the customer/supplier's save writes
// the value, whether the contact had a complementary row or not.
TEST_P(ContatoCliFor, AValueEditedFromTheGridIsSavedWithItsContact)
{
  NovoCampoCompl(QStringLiteral("F"), QStringLiteral("FCFOCONTATOCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO"), QStringLiteral("IDCONTATO")},
                 QStringLiteral("SETOR"), QStringLiteral("Setor"), tcAlfanumerico);
  // The first round changes an existing value, Pátio; the second has no complementary row, so the
  // save has to create one.
  for (const bool comLinha : {true, false}) {
    SCOPED_TRACE(comLinha);
    Exec(QStringLiteral("DELETE FROM FCFOCONTATOCOMPL"));
    Exec(QStringLiteral("DELETE FROM FCFOCONTATO"));
    Exec(QStringLiteral(
        "INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'CTT01', 1, 'Eva Mota')"));
    if (comLinha)
      Exec(QStringLiteral(
          "INSERT INTO FCFOCONTATOCOMPL (CODCOLIGADA, CODCFO, IDCONTATO, SETOR) VALUES (1, 'CTT01', 1, 'Pátio')"));
    Dm->ContatoCompl->Close();
    Dm->Contato->Close();
    Dm->Contato->Open();
    Painel->EditClick();
    QCoreApplication::processEvents();
    TfdCliForContato* d = fdCliForContato;
    ASSERT_NE(d, nullptr);
    d->PageCtrl->setCurrentWidget(d->tsComplementares);
    QCoreApplication::processEvents();
    TDataSet* valores = d->dsValoresCompl->DataSet();
    ASSERT_NE(valores, nullptr);
    ASSERT_TRUE(valores->Locate(QStringLiteral("FIELDNAME"), QStringLiteral("SETOR")));
    // The field is listed even without a complementary row, with an empty value.
    EXPECT_EQ(valores->FieldByName(QStringLiteral("VALUE"))->AsString(), comLinha ? "Pátio" : "");
    EXPECT_EQ(Dm->Contato->State(), dsBrowse);
    // Registered before the double click, because the value editor opens while that click is being
    // handled and must be filled in and confirmed there.
    When<TfdValCompl>([](TfdValCompl* V) {
      EXPECT_EQ(V->Caption(), QStringLiteral("Setor"));
      Digita(V->Editor(), QStringLiteral("Lavra"));
      V->btnOK->click();
    });
    QTableView* grade = d->dbgContatoCompl;
    // RecNo counts from 1 and the model's rows from 0, so record 1 is row 0.
    const QModelIndex celula = grade->model()->index(valores->RecNo() - 1, 1);
    grade->setCurrentIndex(celula);
    // Queued ahead of the double click for the same reason: the question comes up during it.
    Base->Answer(mrYes, QStringLiteral("Confirma a alteração ?"));
    emit grade->doubleClicked(celula);
    QCoreApplication::processEvents();
    EXPECT_EQ(Dm->Contato->State(), dsEdit);
    // The value is already in the complementary dataset, but it reaches the table only with
    // GravaCliFor below.
    EXPECT_EQ(Dm->ContatoCompl->FieldByName(QStringLiteral("SETOR"))->AsString(), QStringLiteral("Lavra"));
    d->btnSalvar->click();
    Dm->GravaCliFor();
    EXPECT_EQ(Valor("SELECT SETOR FROM FCFOCONTATOCOMPL WHERE CODCFO = 'CTT01' AND IDCONTATO = 1").toString(), "Lavra");
    // The contact was put into edit only to carry the value, so its own data must come out of the
    // save unchanged.
    EXPECT_EQ(Valor("SELECT NOME FROM FCFOCONTATO WHERE CODCFO = 'CTT01' AND IDCONTATO = 1").toString(), "Eva Mota");
    d->Close();
    QCoreApplication::processEvents();
  }
}

QX_INSTANTIATE_DB_TEST(ContatoCliFor);

// A database never entered, its first login as README says: mestre changes the password,
// the program grants the supervisor the profile "Geral" with every right it registers, the
// financial module's actions too; in a party's contacts Excluir is on for him.
class PrimeiroAcesso : public Shell {
protected:
  void SetUp() override
  {
    TelaDeUsuario(FTela);
    Shell::SetUp();
  }
  void TearDown() override
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TForm*>(s->widget())) {
        // An edit in progress is cancelled and the close query removed, so that no form can ask a
        // question or refuse to close during the cleanup.
        if (auto* db = qobject_cast<TfQXSDBChild*>(f); db && db->IsEditing())
          db->GetDataSet()->Cancel();
        f->OnCloseQuery = nullptr;
        f->Close();
      }
    // processEvents alone does not carry out deferred deletions, so they are sent explicitly and
    // the closed windows are gone before the base takes the program down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Shell::TearDown();
  }

private:
  // A member, so the directory lasts until TearDown has finished and is removed with the fixture.
  QTemporaryDir FTela;
};

TEST_P(PrimeiroAcesso, TheSupervisorHoldsEveryRightTheProgramRegisters)
{
  PreparaPrograma();
  // Emptied after PreparaPrograma, so the rights found later can only come from what the program
  // grants at the login.
  for (const char* t : {"GUSRPERFIL", "GAUTZMENU", "GPERFIL"})
    Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
  // Must come before ConectaBanco, since the grant is to happen during that first login.
  ConcedePerfilGeralNoInicio(Frame->MDICtrl);
  Exec(QStringLiteral(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'CTT01', 'Pedreira', 1, 1)"));
  Exec(QStringLiteral(
      "INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'CTT01', 1, 'Eva Mota')"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("A senha deve ser trocada"));
    // The first entry logs in with the initial password; the second leaves the user blank and
    // gives the new password with its confirmation. Both handlers are set up before ConectaBanco,
    // which runs the login.
    When<TfQXSLogin>([](TfQXSLogin* D) {
      Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre"));
      Entra(D, QString(), QStringLiteral("granito9"), QStringLiteral("granito9"));
    });
    Frame->ConectaBanco();
  }
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  Frame->Show();
  QCoreApplication::processEvents();
  // Gathers each missing right as code/index, so that a failure names them all at once instead of
  // stopping at the first.
  QStringList faltam;
  for (TAction* acao : QXSFormSecurity()->ActionList()->ActionsList()) {
    bool numero = false;
    const int codigo = acao->Category.toInt(&numero);
    // Actions whose Category is not a positive number are skipped, as they carry no right code to
    // ask about. A Category of "962" with Tag 0 is asked as right 962, index 0, and listed as
    // 962/0 if missing.
    if (numero && codigo > 0 && !UserHasRight(codigo, acao->Tag))
      faltam << QStringLiteral("%1/%2").arg(codigo).arg(acao->Tag);
  }
  EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u',').toStdString();
  ASSERT_NE(dmPeActions(), nullptr);
  EXPECT_TRUE(dmPeActions()->PermiteEditarCliFor());

  // The filter dialog comes up while the menu command runs, so its answer is set up before the
  // trigger.
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  QAction* comando = Frame->Item(QStringLiteral("mnuCfo"));
  ASSERT_TRUE(comando && comando->isEnabled());
  comando->trigger();
  QCoreApplication::processEvents();
  auto* lista = qobject_cast<TfvMDCFO*>(Frame->MdiClient->activeSubWindow()->widget());
  ASSERT_NE(lista, nullptr);
  ASSERT_TRUE(lista->GetDataSet()->Locate(QStringLiteral("CODCFO"), QStringLiteral("CTT01")));
  lista->findChild<QAbstractButton*>(QStringLiteral("btnEditar"))->click();
  QCoreApplication::processEvents();
  ASSERT_NE(fdMDCFO, nullptr);
  fdMDCFO->PageCtrl->setCurrentWidget(fdMDCFO->tsContatos);
  auto* painel = fdMDCFO->findChild<TQXSViewPanel*>(QStringLiteral("pnlFcfoContato"));
  ASSERT_NE(painel, nullptr);
  // The checks on the dialog are inside the handler and would be silently skipped if it never
  // opened; this flag makes that case fail.
  bool aberto = false;
  When<TfdCliForContato>([&aberto](TfdCliForContato* D) {
    aberto = true;
    EXPECT_EQ(D->cNOME->text(), QStringLiteral("Eva Mota"));
    EXPECT_TRUE(D->btnExcluir->isEnabled());
    // Ends the dialog without posting anything, so that EditClick can return.
    D->SetModalResult(mrCancel);
  });
  painel->EditClick();
  QCoreApplication::processEvents();
  EXPECT_TRUE(aberto);
}

QX_INSTANTIATE_DB_TEST(PrimeiroAcesso);

}  // namespace
