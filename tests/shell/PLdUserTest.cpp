/*
 * These tests open the user form and the user list as child windows of a small main window and
 * work them through their controls and methods, then read the tables back with SQL. Changes stay
 * pending in the form and its data sets until Commit, so many checks compare the state before and
 * after it. The forms share the global references fdUser and fvUser and the data module's Usuario
 * data set, whose current record decides which user is edited. Modal dialogs are handled by a
 * hook, and message boxes by answers registered beforehand. The later tests log in a user without
 * supervision and check the same limits in the controls and in the data module.
 */
#include "PLdUser.h"
#include "PLPermissoes.h"
#include "QXSApplication.h"
#include "QXSCrypto.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "DlgFiltro.h"
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "QXSViewServices.h"
#include "QXSViewTools.h"
#include "ui/Actions.h"
#include "SegurancaFixture.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test a main window with an MDI area, and logs in with the supervisor flag on. Tests
// for a limited user turn the flag off themselves, after LoginAs.
class UsuarioForm : public qxtest::SegurancaTest {
protected:
  // The base fixture goes first, and the window is shown and registered as main form before a test
  // opens a child form.
  void SetUp() override
  {
    SegurancaTest::SetUp();
    Janela = new TForm;
    Janela->SetName(QStringLiteral("fMain"));
    auto* area = new QMdiArea(Janela);
    (new QVBoxLayout(Janela))->addWidget(area);
    Janela->SetMdiArea(area);
    Janela->resize(900, 700);
    Janela->Show();
    Application->SetMainForm(Janela);
    UsuarioAtual.Supervisor = true;
  }
  // Takes things down in reverse: the user form, the main form reference, the window, and the base
  // fixture last. Release only schedules the deletion, so the posted deletions must be delivered
  // while the window still exists.
  void TearDown() override
  {
    if (fdUser)
      fdUser->Release();
    // the released form goes now; the global reference to it goes too
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fdUser = nullptr;
    QCoreApplication::processEvents();
    Application->SetMainForm(nullptr);
    delete Janela;
    QCoreApplication::processEvents();
    SegurancaTest::TearDown();
  }
  // Places the shared data set on the user before showing the form, which has no user argument and
  // works on the current record. ShowChildForm fills in fdUser; callers assert on the result,
  // since a failed Locate here is reported but does not stop the test.
  TfdUser* AbreUsuario(const char* Codigo)
  {
    Dm->Usuario->Open();
    EXPECT_TRUE(Dm->Usuario->Locate(QStringLiteral("CODUSUARIO"), QString::fromLatin1(Codigo)));
    TfQXSChild::ShowChildForm(TFormReference(fdUser), FormClassOf<TfdUser>(), false);
    if (fdUser)
      fdUser->PageCtrl->setCurrentWidget(fdUser->PageSeguranca);
    return fdUser;
  }
  // Reads what is stored, not what is pending in the form. Access rows come first and profile rows
  // after them: "T|2|0|1" is system T, company 2, no supervisor flag, report right; "T|2|ADM|1" is
  // profile ADM there with INDICE 1.
  QStringList Acessos(const QString& Usuario)
  {
    return Linhas(QStringLiteral("SELECT CODSISTEMA, CODCOLIGADA, SUPERVISOR, CRIARELAT FROM GPERMIS "
                                 "WHERE CODUSUARIO = :1 ORDER BY CODSISTEMA, CODCOLIGADA"),
                  {Usuario}) +
           Linhas(QStringLiteral("SELECT CODSISTEMA, CODCOLIGADA, CODPERFIL, INDICE FROM GUSRPERFIL "
                                 "WHERE CODUSUARIO = :1 ORDER BY CODSISTEMA, CODCOLIGADA, INDICE"),
                  {Usuario});
  }
  // Inverts the tick instead of setting it, so a second call for the same profile undoes the
  // first. The ASSERT leaves only this helper; the calling test goes on.
  void Marca(TfdUser* F, const char* Perfil)
  {
    auto itens = F->ListPerfis->findItems(QString::fromLatin1(Perfil), Qt::MatchExactly);
    ASSERT_EQ(itens.size(), 1);
    itens.first()->setCheckState(itens.first()->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }

  // Created in SetUp and deleted in TearDown; it must outlive the child forms opened inside it.
  TForm* Janela = nullptr;
};

// The security page offers the systems and companies the administrator supervises;
// access and profiles set there are written with the user, the appointments of a
// company whose access goes after a question.
TEST_P(UsuarioForm, ConfiguracoesDeSeguranca)
{
  TfdUser* f = AbreUsuario("BETO");
  ASSERT_TRUE(f);
  ASSERT_EQ(f->cbSistemas->count(), 2);
  EXPECT_EQ(f->cbSistemas->currentData().toString(), QStringLiteral("T"));
  // One row for each company of the selected system: row 0 is company 1, where BETO has access,
  // and row 1 is company 2, where he has none.
  ASSERT_EQ(f->GridPermis->rowCount(), 2);
  EXPECT_EQ(f->GridPermis->item(0, TfdUser::colDescricao)->text(), QStringLiteral("1 - Pedra Azul"));
  EXPECT_EQ(f->GridPermis->item(0, TfdUser::colAcesso)->checkState(), Qt::Checked);
  EXPECT_EQ(f->GridPermis->item(1, TfdUser::colAcesso)->checkState(), Qt::Unchecked);
  EXPECT_EQ(f->ListPerfis->count(), 2);
  EXPECT_EQ(f->ListPerfis->findItems(QStringLiteral("VEND"), Qt::MatchExactly).first()->checkState(), Qt::Checked);

  // the report right gives access; the profiles follow the ticks, in list order
  f->AlteraColigada(1, TfdUser::colRelat, true);
  // Ticking the report right alone has also ticked the access, since the right has no meaning
  // without it.
  EXPECT_EQ(f->GridPermis->item(1, TfdUser::colAcesso)->checkState(), Qt::Checked);
  // The profile list belongs to the current row, so company 2 must be current before the profiles
  // are ticked.
  f->GridPermis->setCurrentCell(1, TfdUser::colDescricao);
  // VEND is ticked before ADM on purpose: the stored order must come from the list, not from the
  // clicks.
  Marca(f, "VEND");
  Marca(f, "ADM");
  EXPECT_TRUE(f->IsModified());
  // company 1 has an appointment: asked first
  Dialogs->Answer(mrYes, QStringLiteral("Existem compromissos agendados para este usuário no Sistema e Coligada "
                                        "estipulados. Com a remoção da permissão de acesso a esta Coligada, estes "
                                        "compromissos serão excluídos. Deseja continuar?"));
  // The question comes at this point, when the tick is removed, not at Commit.
  f->AlteraColigada(0, TfdUser::colAcesso, false);
  f->Commit();
  EXPECT_FALSE(f->IsModified());
  // Company 1 of system T has left both tables. INDICE does not repeat within the user, even
  // across systems: FIN holds 2, so the new rows for company 2 get 1 for ADM and 3 for VEND.
  EXPECT_EQ(Acessos(QStringLiteral("BETO")),
            QStringList({QStringLiteral("F|1|0|0"), QStringLiteral("T|2|0|1"), QStringLiteral("F|1|FIN|2"),
                         QStringLiteral("T|2|ADM|1"), QStringLiteral("T|2|VEND|3")}));
  EXPECT_EQ(Conta(QStringLiteral("GCOMPROMISSO")), 0);
  EXPECT_EQ(Conta(QStringLiteral("GAGENDA")), 0);
}

// The only supervisor of a company keeps the flag, with the warning; No to the question
// about appointments changes nothing.
TEST_P(UsuarioForm, RecusasDaPaginaDeSeguranca)
{
  TfdUser* f = AbreUsuario("ANA");
  ASSERT_TRUE(f);
  // A warning with a single answer: the form refuses the change, and no choice lets it through.
  Dialogs->Answer(mrOk, QStringLiteral("O usuário \"ANA\" é o único usuário com privilégio de supervisor na coligada "
                                       "\r\"1 - Pedra Azul\" no sistema \"Rochas\".\r\rNão é possível remover esta "
                                       "permissão sem que antes seja incluído um outro supervisor para esta licença "
                                       "(coligada/sistema)."));
  f->AlteraColigada(0, TfdUser::colSupervisor, false);
  EXPECT_EQ(f->GridPermis->item(0, TfdUser::colSupervisor)->checkState(), Qt::Checked);
  EXPECT_EQ(f->GridPermis->item(0, TfdUser::colAcesso)->checkState(), Qt::Checked);
  // Undone before the record moves, so the second half starts with nothing pending from ANA.
  Dialogs->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
  f->btnDesfazerClick();
  EXPECT_FALSE(f->IsModified());

  // The form stays open while the record beneath it changes, so the page is filled again by hand
  // for BETO.
  Dm->Usuario->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("BETO"));
  f->PageSegurancaShow();
  Dialogs->Answer(mrNo);
  // Answering No raises EAbort, which ends the operation without an error message of its own.
  EXPECT_THROW(f->AlteraColigada(0, TfdUser::colAcesso, false), EAbort);
  EXPECT_EQ(f->GridPermis->item(0, TfdUser::colAcesso)->checkState(), Qt::Checked);
  // The company object behind the row is checked as well as the tick, because it carries the mark
  // of a pending change.
  EXPECT_FALSE(f->ColigadaAtual() && f->SistemaAtual()->Coligada(0)->Alterado);
}

// When the permissions cannot be written, the user's own change is not written either,
// and the form keeps both to try again.
TEST_P(UsuarioForm, FalhaNasPermissoesDesfazOUsuario)
{
  // Sets up a table whose foreign key points at GPERMIS. The row inserted next refers to BETO's
  // access to company 1, so the database refuses to delete that access.
  Prende(
      QStringLiteral("(CODCOLIGADA, CODSISTEMA, CODUSUARIO) REFERENCES GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO)"));
  Exec(QStringLiteral("INSERT INTO QXPRENDE (CODCOLIGADA, CODSISTEMA, CODUSUARIO) VALUES (1, 'T', 'BETO')"));
  TfdUser* f = AbreUsuario("BETO");
  ASSERT_TRUE(f);
  Dialogs->Answer(mrYes);
  f->AlteraColigada(0, TfdUser::colAcesso, false);
  // Now two changes are pending, the access and the name, and they must be written together or not
  // at all.
  F(Dm->Usuario, "NOME")->SetAsString(QStringLiteral("Beto Novo"));
  // Read after the changes in the form, yet it shows the old rows, because nothing is written
  // before Commit.
  const QStringList antes = Acessos(QStringLiteral("BETO"));
  EXPECT_THROW(f->Commit(), Exception);
  // The status window must be gone even though Commit left through an exception.
  EXPECT_EQ(StatusMessageForm(), nullptr);
  EXPECT_EQ(Acessos(QStringLiteral("BETO")), antes);
  // The name could have been written by itself; it still reads "beto" because the failure of the
  // permissions takes it back.
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GUSUARIO WHERE CODUSUARIO = 'BETO'")).toString(),
            QStringLiteral("beto"));
  EXPECT_TRUE(f->IsModified());

  // With the reference gone the delete can succeed. Commit is simply called again, with nothing
  // entered a second time, which shows that the form kept both changes.
  Exec(QStringLiteral("DELETE FROM QXPRENDE"));
  f->Commit();
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GUSUARIO WHERE CODUSUARIO = 'BETO'")).toString(),
            QStringLiteral("Beto Novo"));
  EXPECT_EQ(Conta(QStringLiteral("GPERMIS"), QStringLiteral("CODUSUARIO = 'BETO' AND CODSISTEMA = 'T'")), 0);
}

// A restriction-filter association is written with the user; one added and then undone
// never reaches the database.
TEST_P(UsuarioForm, AssociacaoDeFiltrosDesfeita)
{
  TQXSQuery descreve;
  // Registered under TMOV before the form opens, so that the list of tables can offer this name
  // further down.
  Dm->AddDataSet(QStringLiteral("TMOV"), &descreve);
  TfdUser* f = AbreUsuario("BETO");
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->PageFiltros);
  TDataSet* filtros = Dm->FiltroUsr;
  ASSERT_TRUE(filtros->Active());
  EXPECT_EQ(filtros->RecordCount(), 1);
  // Writes the association straight into the data set, without the page's combo boxes. Post ends
  // the edit but leaves the row pending.
  auto associa = [&] {
    filtros->Append();
    F(filtros, "CODCOLIGADA")->SetAsInteger(2);
    F(filtros, "TABELA")->SetAsString(QStringLiteral("TMOV"));
    F(filtros, "IDFILTRO")->SetAsInteger(9);
    filtros->Post();
  };
  associa();
  EXPECT_TRUE(f->IsModified());
  // Still the single stored association: the new one exists only in the data set.
  EXPECT_EQ(Conta(QStringLiteral("GFILTROUSUARIO")), 1);
  Dialogs->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
  f->btnDesfazerClick();
  EXPECT_EQ(Conta(QStringLiteral("GFILTROUSUARIO")), 1);
  EXPECT_FALSE(f->IsModified());

  // through the choices of the page: company, table, then one of their restriction filters
  Exec(
      QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, TABELA, DESCRICAO, CODUSUARIO) "
                     "VALUES (2, 9, 'TMOV', 'Só vendas', '<restricao>')"));
  // This filter has the right company and table, but it belongs to a user instead of carrying
  // '<restricao>', so it must not be offered.
  Exec(
      QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, TABELA, DESCRICAO, CODUSUARIO) "
                     "VALUES (2, 10, 'TMOV', 'De um usuário', 'ANA')"));
  f->btnInsertFiltro->click();
  // There is nothing to choose from until both company and table are known.
  EXPECT_FALSE(f->cLOOKFILTRO->isEnabled());
  f->cLOOKCOLIGADA->setCurrentIndex(f->cLOOKCOLIGADA->findText(QStringLiteral("Mármore Sul")));
  // QComboBox does not emit its activated signal for a change made in code, so each choice is
  // handed to EscolheAssociacao directly. Company and table come first, because together they
  // decide the contents of the filter box.
  f->EscolheAssociacao(f->cLOOKCOLIGADA);
  f->cLOOKTABELA->setCurrentIndex(f->cLOOKTABELA->findText(QStringLiteral("TMOV")));
  f->EscolheAssociacao(f->cLOOKTABELA);
  // Only filter 9 is left; filter 10 is ANA's.
  ASSERT_EQ(f->cLOOKFILTRO->count(), 1);
  EXPECT_TRUE(f->cLOOKFILTRO->isEnabled());
  f->cLOOKFILTRO->setCurrentIndex(0);
  f->EscolheAssociacao(f->cLOOKFILTRO);
  f->Commit();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO FROM GFILTROUSUARIO "
                                  "ORDER BY CODCOLIGADA")),
            QStringList({QStringLiteral("1|BETO|TMOV|7"), QStringLiteral("2|BETO|TMOV|9")}));
  EXPECT_EQ(filtros->RecordCount(), 2);
}

// The filter button opens the stored-filter dialog on the restriction filters of the
// association's company and table; the one chosen there is associated and saved.
TEST_P(UsuarioForm, FiltroEscolhidoNoDialogo)
{
  // Keeps the two global services and puts them back on leaving the test, also when an ASSERT
  // returns early. It has to be built before RegistraFiltros replaces them.
  struct Servicos {
    TFilterDialogHost* Host = FilterDialogHost();
    TQueryServices* Query = QueryServices();
    ~Servicos()
    {
      SetFilterDialogHost(Host);
      SetQueryServices(Query);
    }
  } servicos;
  RegistraFiltros();
  // the data set the list of the table works with
  std::unique_ptr<TQXSQuery> descreve = OpenSQLQuery(QStringLiteral("SELECT * FROM GCOLIGADA"), {});
  // Only a pointer is handed over; the query still belongs to this test.
  Dm->AddDataSet(QStringLiteral("TMOV"), descreve.get());
  // Filters 9 and 11 qualify; 10 has a user as its owner and 12 is from another company. Each
  // entry loses its closing parenthesis through chopped(1) so that the common values can follow:
  // "(2, 9, 'Só vendas', '<restricao>'" becomes a row ending in ", 'T', 'TMOV', 'W32')".
  for (const char* linha : {"(2, 9, 'Só vendas', '<restricao>')", "(2, 11, 'Só compras', '<restricao>')",
                            "(2, 10, 'De um usuário', 'ANA')", "(1, 12, 'Outra coligada', '<restricao>')"})
    Exec(QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, DESCRICAO, CODUSUARIO, CODAPLICACAO, TABELA, "
                        "CONVERTIDO) VALUES %1")
             .arg(QString::fromUtf8(linha).chopped(1) + QStringLiteral(", 'T', 'TMOV', 'W32')")));
  TfdUser* f = AbreUsuario("BETO");
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->PageFiltros);
  TDataSet* filtros = Dm->FiltroUsr;
  ASSERT_TRUE(filtros->Active());

  // without company and table the button does nothing
  f->btnInsertFiltro->click();
  EXPECT_FALSE(f->btnChooseFiltro->isEnabled());
  // The method is also called past the disabled button, and must stop by itself.
  EXPECT_THROW(f->btnChooseFiltroClick(), EAbort);
  f->cLOOKCOLIGADA->setCurrentIndex(f->cLOOKCOLIGADA->findText(QStringLiteral("Mármore Sul")));
  f->EscolheAssociacao(f->cLOOKCOLIGADA);
  f->cLOOKTABELA->setCurrentIndex(f->cLOOKTABELA->findText(QStringLiteral("TMOV")));
  f->EscolheAssociacao(f->cLOOKTABELA);
  EXPECT_TRUE(f->btnChooseFiltro->isEnabled());

  // Filled inside the hook and compared after the dialog has closed.
  QStringList vistos;
  QString usuario, tabela, coligada;
  // The hook gets the dialog when it would wait for the user, so it must close it through one of
  // its buttons. An ASSERT in here leaves only the lambda, not the test.
  TModalFormHook antigo = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TDlgGFiltros*>(F);
    ASSERT_NE(d, nullptr);
    vistos = d->Descricoes();
    usuario = d->User;
    tabela = d->Filtro()->TableInSelect;
    coligada = d->Filtro()->CodColigada;
    // When the filter is missing, the dialog is still closed, so the test can go on and report the
    // failure.
    if (!d->SelectFilter(QStringLiteral("Só compras"))) {
      ADD_FAILURE() << "filter not listed";
      d->btnFechar->click();
      return;
    }
    d->btnOk->click();
  });
  // The hook refers to local variables, so the previous one must return on each way out, failed
  // assertions included.
  auto volta = qScopeGuard([&] { SetModalFormHook(antigo); });
  f->btnChooseFiltroClick();
  // The list is in order of description: filter 11 comes before 9. Neither the user's own filter
  // nor the one of company 1 appears.
  EXPECT_EQ(vistos, QStringList({QStringLiteral("Só compras"), QStringLiteral("Só vendas")}));
  // The dialog is opened for the owner of restriction filters, not for the user being edited.
  EXPECT_EQ(usuario, QStringLiteral("<restricao>"));
  EXPECT_EQ(tabela, QStringLiteral("TMOV"));
  EXPECT_EQ(coligada, QStringLiteral("2"));
  EXPECT_EQ(F(filtros, "IDFILTRO")->AsInteger(), 11);
  EXPECT_EQ(f->cLOOKFILTRO->currentText(), QStringLiteral("Só compras"));

  // closing the dialog keeps the choice
  SetModalFormHook([](TForm* F) { qobject_cast<TDlgGFiltros*>(F)->btnFechar->click(); });
  // The choice made before is still pending, so a dialog closed without choosing must not clear or
  // replace it.
  f->btnChooseFiltroClick();
  EXPECT_EQ(F(filtros, "IDFILTRO")->AsInteger(), 11);
  f->Commit();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO FROM GFILTROUSUARIO "
                                  "ORDER BY CODCOLIGADA")),
            QStringList({QStringLiteral("1|BETO|TMOV|7"), QStringLiteral("2|BETO|TMOV|11")}));
}

// The access code is chosen among the codes shown with their descriptions; the validity
// dates show day, month, year, hour and minute and are typed through their mask.
TEST_P(UsuarioForm, AcessoEDatasDeValidade)
{
  Exec(
      QStringLiteral("INSERT INTO GACESSO (CODACESSO, DESCRICAO, DBUSERNAME, DBPASSWORD) VALUES "
                     "('QX', 'Acesso principal', 'qx', 'x'), ('RO', 'Somente leitura', 'ro', 'y')"));
  // The date goes in as a bound parameter, so no database's date notation is involved.
  Exec(QStringLiteral("UPDATE GUSUARIO SET CODACESSO = 'RO', DATAINICIO = :1 WHERE CODUSUARIO = 'BETO'"),
       {QDateTime(QDate(2024, 3, 5), QTime(14, 7))});
  TfdUser* f = AbreUsuario("BETO");
  ASSERT_TRUE(f);
  // The list has two columns, the code at position 0 and its description at 1, while the closed
  // box shows only the code.
  ASSERT_EQ(f->cCODACESSO->ListFields().size(), 2);
  EXPECT_EQ(f->cCODACESSO->ListFields().at(1)->FieldName, QStringLiteral("DESCRICAO"));
  EXPECT_EQ(f->cCODACESSO->Text(), QStringLiteral("RO"));
  for (const char* nome : {"DATAINICIO", "DATAEXPIRACAO"}) {
    // In this format mm is the month and nn the minutes, so 5 March 2024 at 14:07 shows as
    // 05/03/2024 14:07.
    EXPECT_EQ(F(Dm->Usuario, nome)->DisplayFormat, QStringLiteral("dd/mm/yyyy hh:nn")) << nome;
    EXPECT_EQ(F(Dm->Usuario, nome)->EditMask, QStringLiteral("00/00/0000 00:00;1;_")) << nome;
  }
  EXPECT_EQ(F(Dm->Usuario, "DATAINICIO")->DisplayText(), QStringLiteral("05/03/2024 14:07"));

  // another code chosen in the box is written with the user
  f->cCODACESSO->SelectKeyValue(QStringLiteral("QX"));
  f->Commit();
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODACESSO FROM GUSUARIO WHERE CODUSUARIO = 'BETO'")).toString(),
            QStringLiteral("QX"));
}

// The current company's settings copied to the others, and a profile taken from every
// company at once.
TEST_P(UsuarioForm, ConfiguracaoParaTodasAsColigadas)
{
  TfdUser* f = AbreUsuario("BETO");
  ASSERT_TRUE(f);
  // The current row is the source of the copy, here company 1 with its two profiles.
  f->GridPermis->setCurrentCell(0, TfdUser::colDescricao);
  f->CopiaConfiguracaoColigadas();
  // Company 2 had neither access nor profiles for BETO; the copy gives it both, in memory until
  // Commit.
  EXPECT_EQ(f->SistemaAtual()->Coligada(1)->Perfis(), QStringList({QStringLiteral("ADM"), QStringLiteral("VEND")}));
  EXPECT_TRUE(f->SistemaAtual()->Coligada(1)->Permitido());
  // With false the profile is removed, from the source company as well as from the copy.
  f->AssociaPerfilTodas(QStringLiteral("ADM"), false);
  f->Commit();
  // ADM is gone from both companies, and FIN in the other system is untouched. VEND appears twice
  // with different INDICE values, 3 in company 1 and 1 in company 2, again without repeating the 2
  // held by FIN.
  EXPECT_EQ(Acessos(QStringLiteral("BETO")),
            QStringList({QStringLiteral("F|1|0|0"), QStringLiteral("T|1|0|0"), QStringLiteral("T|2|0|0"),
                         QStringLiteral("F|1|FIN|2"), QStringLiteral("T|1|VEND|3"), QStringLiteral("T|2|VEND|1")}));
}

// The copy dialog refuses blank or taken codes with its messages and stays open; its
// answer carries the transformed password.
TEST_P(UsuarioForm, DialogoDeCopia)
{
  TfdUserCopy::TResultado r;
  // One dialog serves all the cases: each refused attempt leaves it open for the next one, and
  // only the last click closes it.
  auto antigo = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdUserCopy*>(F);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lbUsuarios->count(), 2);
    // Each field is left blank in turn, and the name is a single space to show that spaces alone
    // count as blank. The last case is complete but uses an existing code.
    const struct {
      const char *Usuario, *Nome, *Senha;
      QString Mensagem;
    } casos[] = {
        {"", "Nome", "segredo", QStringLiteral("Informe os campos Usuário, Nome e Senha.")},
        {"NOVO", " ", "segredo", QStringLiteral("Informe os campos Usuário, Nome e Senha.")},
        {"NOVO", "Nome", "", QStringLiteral("Informe os campos Usuário, Nome e Senha.")},
        {"CAIO", "Nome", "segredo", QStringLiteral("Usuário \"CAIO\" já existe!")},
    };
    for (const auto& c : casos) {
      d->eUsuario->setText(QString::fromLatin1(c.Usuario));
      d->eNome->setText(QString::fromLatin1(c.Nome));
      d->eSenha->setText(QString::fromLatin1(c.Senha));
      Dialogs->Answer(mrOk, c.Mensagem);
      d->bOk->click();
      // mrNone means that the click on OK did not end the dialog.
      EXPECT_EQ(d->ModalResult(), mrNone) << c.Usuario;
    }
    // The name is still "Nome" from the last case, so the entry is now complete with a code nobody
    // has.
    d->eUsuario->setText(QStringLiteral("NOVO"));
    d->eSenha->setText(QStringLiteral("segredo"));
    d->bOk->click();
  });
  // Returns only after the hook has closed the dialog, with the answer already in the result.
  EXPECT_TRUE(TfdUserCopy::Executa(QStringLiteral("BETO"), QStringLiteral("beto"), QString(), r));
  SetModalFormHook(antigo);
  EXPECT_TRUE(r.Novo);
  EXPECT_EQ(r.Codigo, QStringLiteral("NOVO"));
  // The result does not carry the typed text, so the password is verified against the hash instead
  // of being compared.
  EXPECT_TRUE(ConfereHashSenha(r.Senha, QStringLiteral("segredo")));
}

// A user who is no supervisor sees only his own row, cannot add, delete or copy users,
// and edits only his password settings and the other page.
TEST_P(UsuarioForm, UsuarioSemSupervisao)
{
  LoginAs(QStringLiteral("BETO"), 1);
  // Set after LoginAs, so that this is the value in force when the forms open.
  UsuarioAtual.Supervisor = false;
  TfQXSChild::ShowChildForm(TFormReference(fvUser), FormClassOf<TfvUser>(), false);
  ASSERT_TRUE(fvUser);
  TDataSet* u = fvUser->GetDataSet();
  EXPECT_EQ(u->RecordCount(), 1);
  EXPECT_EQ(F(u, "CODUSUARIO")->AsString(), QStringLiteral("BETO"));
  EXPECT_FALSE(fvUser->bCopyUsr->isEnabled());
  EXPECT_FALSE(fvUser->btnReportPermis->isEnabled());
  // No record is located first: the list has left the data set on his only visible row.
  TfQXSChild::ShowChildForm(TFormReference(fdUser), FormClassOf<TfdUser>(), false);
  ASSERT_TRUE(fdUser);
  EXPECT_FALSE(fdUser->pnlIdentificacao->isEnabled());
  EXPECT_FALSE(fdUser->gbValidade->isEnabled());
  EXPECT_FALSE(fdUser->PageCtrl->isTabVisible(fdUser->PageCtrl->indexOf(fdUser->PageSeguranca)));
  EXPECT_TRUE(fdUser->PageCtrl->isTabVisible(fdUser->PageCtrl->indexOf(fdUser->PageOutros)));
  EXPECT_TRUE(fdUser->btnTrocaSenha->isEnabled());
  // A guarded pointer, because closing the list may destroy it.
  QPointer<TfvUser> lista = fvUser;
  lista->Close();
  // The list restricts the shared data set to his row. Closing it must lift the filter, or the
  // next form would still see one user.
  EXPECT_FALSE(Dm->Usuario->Filtered());
}

// The multiple update of the user list offers and writes only the fields that the user form
// lets the logged-in user change: to a user who supervises nothing, on his own row, his
// password-change settings; to a supervisor all of them.
TEST_P(UsuarioForm, AtualizacaoMultiplaSoDoQueOCadastroDeixaAlterar)
{
  // The names are in the order in which the dialog must offer them, since the lists are compared
  // position by position.
  const QStringList todos = {QStringLiteral("CODACESSO"),     QStringLiteral("STATUS"),
                             QStringLiteral("CONFIRMABTNOK"), QStringLiteral("OBRIGAALTERARSENHA"),
                             QStringLiteral("DATAEXPIRACAO"), QStringLiteral("DATAINICIO"),
                             QStringLiteral("DIASEXPSENHA")};
  // Both cases update the row of BETO: first he does it himself with two fields on offer, then ANA
  // as a supervisor with all seven.
  const struct {
    const char* Usuario;
    bool Supervisor;
    QStringList Oferecidos;
    const char* Campo;
    const char* Valor;
  } casos[] = {
      {"BETO", false, {QStringLiteral("OBRIGAALTERARSENHA"), QStringLiteral("DIASEXPSENHA")}, "DIASEXPSENHA", "45"},
      {"ANA", true, todos, "STATUS", "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Usuario);
    LoginAs(QString::fromLatin1(c.Usuario), 1);
    UsuarioAtual.Supervisor = c.Supervisor;
    TfQXSChild::ShowChildForm(TFormReference(fvUser), FormClassOf<TfvUser>(), false);
    ASSERT_TRUE(fvUser);
    QPointer<TfvUser> lista = fvUser;
    TDataSet* u = lista->GetDataSet();
    ASSERT_TRUE(u->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("BETO")));
    // RecNo counts from 1 and the rows of the model from 0, so record 1 is row 0.
    lista->Grid->selectionModel()->select(lista->Grid->model()->index(u->RecNo() - 1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The action works out its state on Update, so this is called after the selection and before
    // Enabled is read.
    lista->acnMultiUpdate->Update();
    ASSERT_TRUE(lista->acnMultiUpdate->Enabled());
    // The dialog lists display names, so the expected field names are translated through the data
    // set.
    QStringList esperados, oferecidos;
    for (const QString& campo : c.Oferecidos)
      esperados << u->FieldByName(campo)->DisplayName();
    const QString escolhido = u->FieldByName(QString::fromLatin1(c.Campo))->DisplayName();
    // The hook is called for the progress window too, which is not a TfQXSMultiUpdate and is left
    // alone.
    auto antigo = SetModalFormHook([&](TForm* F) {
      auto* d = qobject_cast<TfQXSMultiUpdate*>(F);
      if (!d)
        return;  // the update's progress
      for (int i = 0; i < d->eCampo->count(); ++i)
        oferecidos << d->eCampo->itemText(i);
      d->eCampo->setCurrentIndex(d->eCampo->findText(escolhido));
      // Typed as key presses, so the value passes through the editor as it would for a user.
      QTest::keyClicks(d->eValor, QString::fromLatin1(c.Valor));
      d->btnOK->click();
    });
    Dialogs->Answer(
        mrYes, QStringLiteral("Confirma atualização do campo \"%1\" nos 1 registros selecionados?").arg(escolhido));
    lista->btnMultiUpdate->click();
    // The hook refers to variables of this turn of the loop, so it is removed before they go.
    SetModalFormHook(antigo);
    EXPECT_EQ(oferecidos, esperados);
    EXPECT_EQ(Valor(
                  QStringLiteral("SELECT %1 FROM GUSUARIO WHERE CODUSUARIO = 'BETO'").arg(QString::fromLatin1(c.Campo)))
                  .toString(),
              QString::fromLatin1(c.Valor));
    lista->Close();
    // Delivers the scheduled deletion now, so that the next case opens a new list for its own user
    // instead of meeting this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista.isNull());
  }
}

// A user who supervises nothing changes, through no route, a column of access, validity or
// identity of any user, his own row included; his password settings he does change, and
// such a save puts back nothing a supervisor changed meanwhile.
TEST_P(UsuarioForm, SemSupervisaoNenhumaRotaAlteraOAcessoDeUmUsuario)
{
  LoginAs(QStringLiteral("BETO"), 1);
  UsuarioAtual.Supervisor = false;
  // Works on the data module without a form, so the limits must hold there and not just through
  // disabled controls.
  TDataSet* u = Dm->Usuario;
  u->Open();
  const QString campo = QStringLiteral("Somente um supervisor pode alterar o campo \"%1\" de um usuário.");
  // The first seven cases are his own row with fields he may not change, the eighth is a permitted
  // field on another user's row, and the last two must be written.
  const struct {
    const char* Usuario;
    const char* Campo;
    const char* Valor;
    QString Recusa;  // empty: written
  } casos[] = {
      {"BETO", "DATAEXPIRACAO", "31/12/2099 00:00", campo},
      {"BETO", "DATAINICIO", "01/01/2000 00:00", campo},
      {"BETO", "CODACESSO", "1", campo},
      {"BETO", "STATUS", "0", campo},
      {"BETO", "CONFIRMABTNOK", "1", campo},
      {"BETO", "NOME", "Outro Nome", campo},
      {"BETO", "EMAIL", "beto@x.com", campo},
      {"CAIO", "DIASEXPSENHA", "45", QStringLiteral("Somente um supervisor pode alterar outro usuário.")},
      {"BETO", "DIASEXPSENHA", "45", QString()},
      {"BETO", "OBRIGAALTERARSENHA", "T", QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Campo);
    const QString nome = QString::fromLatin1(c.Campo);
    const QString consulta =
        QStringLiteral("SELECT %1 FROM GUSUARIO WHERE CODUSUARIO = '%2'").arg(nome, QString::fromLatin1(c.Usuario));
    const QString antes = Valor(consulta).toString();
    ASSERT_TRUE(u->Locate(QStringLiteral("CODUSUARIO"), QString::fromLatin1(c.Usuario)));
    u->Edit();
    // SetText takes the value as typed on screen, which is why the dates are in day, month, year
    // order.
    u->FieldByName(nome)->SetText(QString::fromLatin1(c.Valor));
    if (c.Recusa.isEmpty()) {
      Dm->GravaUsuario();
      // Shows that something was written, so the value in the case must differ from the stored
      // one.
      EXPECT_NE(Valor(consulta).toString(), antes);
      continue;
    }
    // Only the message about a field has a place for its display name; the one about another user
    // is compared as it stands.
    const QString recusa =
        c.Recusa.contains(QStringLiteral("%1")) ? c.Recusa.arg(u->FieldByName(nome)->DisplayName()) : c.Recusa;
    EXPECT_EQ(Falha([&] { Dm->GravaUsuario(); }), recusa);
    // Cancel drops an edit still open, but a change already posted waits in the cache and needs
    // CancelUpdates. Left there, it would go along with the next case's save.
    u->Cancel();
    if (u->UpdatesPending())
      u->CancelUpdates();
    EXPECT_EQ(Valor(consulta).toString(), antes);
  }

  // a supervisor deactivates him while his row is open here: his save of his own
  // settings puts nothing back
  Exec(QStringLiteral("UPDATE GUSUARIO SET STATUS = 0 WHERE CODUSUARIO = 'BETO'"));
  ASSERT_TRUE(u->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("BETO")));
  u->Edit();
  u->FieldByName(QStringLiteral("DIASEXPSENHA"))->SetText(QStringLiteral("60"));
  // The data set read his row before the update above, so the save meets a row that has changed
  // and is refused. STATUS therefore stays at 0 instead of returning to the old value.
  EXPECT_EQ(Falha([&] { Dm->GravaUsuario(); }), QStringLiteral("Este registro foi alterado por outro usuário."));
  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUS FROM GUSUARIO WHERE CODUSUARIO = 'BETO'")).toInt(), 0);
  u->Cancel();
  if (u->UpdatesPending())
    u->CancelUpdates();

  // nor a new user, a deletion or a copy
  u->Append();
  F(u, "CODUSUARIO")->SetAsString(QStringLiteral("NOVO"));
  F(u, "NOME")->SetAsString(QStringLiteral("Novo"));
  // Code, name and password are all given, so the refusal is about his rights and not about a
  // blank field.
  Dm->NovaSenha = QStringLiteral("segredo");
  EXPECT_EQ(Falha([&] { Dm->GravaUsuario(); }), QStringLiteral("Somente um supervisor pode incluir usuários."));
  u->Cancel();
  // The cancelled insert leaves no new row, so the deletion is tried on his own existing record.
  ASSERT_TRUE(u->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("BETO")));
  EXPECT_EQ(Falha([&] { u->Delete(); }), QStringLiteral("Somente um supervisor pode excluir usuários."));
  // The same three users as before: neither the insertion nor the deletion reached the table.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GUSUARIO")).toInt(), 3);
  TfQXSChild::ShowChildForm(TFormReference(fvUser), FormClassOf<TfvUser>(), false);
  ASSERT_TRUE(fvUser);
  // The method is called directly because its button is disabled for him; it makes its own check.
  EXPECT_EQ(Falha([] { fvUser->bCopyUsrClick(); }), QStringLiteral("Somente um supervisor pode copiar usuários."));
  QPointer<TfvUser> lista = fvUser;
  lista->Close();
}

// The e-mail key filter.
TEST(UsuarioEmail, TeclasAceitas)
{
  // Each case gives the text so far, the cursor position and the key. An @ is accepted after
  // "ana", but not at the start and not when the text already has one, as in "a@b".
  const struct {
    const char* Texto;
    int Posicao;
    char Tecla;
    bool Aceita;
  } casos[] = {{"ana", 3, 'x', true},  {"ana", 3, '@', true}, {"", 0, '@', false},   {"a@b", 3, '@', false},
               {"ana", 3, '.', true},  {"ana", 3, '-', true}, {"ana", 3, '_', true}, {"ana", 3, ' ', false},
               {"ana", 3, '#', false}, {"ana", 3, '7', true}};
  for (const auto& c : casos)
    EXPECT_EQ(TfdUser::AceitaTeclaEmail(QString::fromLatin1(c.Texto), c.Posicao, QLatin1Char(c.Tecla)), c.Aceita)
        << c.Texto << " " << c.Tecla;
  // Kept out of the table because its key column is a char, while this letter needs a QChar.
  // Accented letters are refused.
  EXPECT_FALSE(TfdUser::AceitaTeclaEmail(QStringLiteral("ana"), 3, QChar(u'é')));
}

// Runs the UsuarioForm tests for their database parameter; the e-mail test is a plain TEST and
// needs no instantiation.
QX_INSTANTIATE_DB_TEST(UsuarioForm);

}  // namespace
