// The product-lot registry as a user reaches it from Integrações > Custom > Lotes: a new
// lot numbered in sequence under the lot mask, a repeated number refused unless allowed,
// the plug-in hooks, and a lot that a movement carries kept from deletion.
#include "CommercialRegistryFixture.h"
#include "../products-parties/NovoCampoCompl.h"
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "MDdLoteProduto.h"
#include "MDdmLotePrd.h"
#include "MDvLotePrd.h"
#include "PLPluginMan.h"
#include "PLRecordView.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include "QXSApplication.h"
#include "UiScript.h"

namespace {

// Works the lot list and its edit form with clicks and keystrokes against the test database, then
// reads the tables back with SQL to see what was stored. The fixture seeds two products with one
// lot each, lot 7 numbered 0007 for product 1 and lot 8 numbered 0003 for product 2. AbreLista
// reaches the list through the filter dialog, and NovoLote fills and saves a new lot and hands
// back the messages shown. The tests share the global form pointers fvLotePrd and fdLoteProduto,
// so a test closes the edit form before it opens the next one. A change to zPAR is followed by
// LimpaParametrosGerais before the forms are used again.
class LoteProdutoJanela : public CadastroComercial {
protected:
  LoteProdutoJanela() : CadastroComercial(&RegistraLotesProduto, "TfvLotePrd") {}
  // The current dialog host and query services are saved before RegistraFiltros and the base SetUp
  // run, so that TearDown puts back what was there before the fixture. The seed rows come last
  // because they need the database that the base SetUp prepares.
  void SetUp() override
  {
    FHost = FilterDialogHost();
    FServicos = QueryServices();
    RegistraFiltros();
    CadastroComercial::SetUp();
    // Lot 7 belongs to product 1 and lot 8 to product 2. With the mask '####' and sequential
    // numbering on, 0007 is the number the next lot of product 1 follows. The GFILTROS row carries
    // the description that AbreLista selects, so the two texts must stay equal.
    for (const char* sql : {
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Liberado', 0)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO, CONTROLADOPORLOTE) VALUES "
             "(1, 1, '01.001', 'Granito Preto', 'P', 0, 1), (1, 2, '02.001', 'Mármore Branco', 'P', 0, 1)",
             "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, 7, '0007', 1, 1), (1, "
             "8, '0003', 1, 2)",
             "INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
             "(1, 81, 'T', 'TLOTEPRD', 'Todos os lotes', 'mestre', 'W32')",
             "UPDATE zPAR SET MASCARANUMLOTE = '####', NUMEROLOTESEQ = 1, PERMITEVIZUALTAB = 1 WHERE CODCOLIGADA = 1",
         })
      Exec(QString::fromUtf8(sql));
    // Must come after the UPDATE of zPAR above, which changes the table directly.
    LimpaParametrosGerais();
  }
  // Goes backwards through SetUp: the base closes its part first, then the lot registration is
  // removed, and the saved host and services return last.
  void TearDown() override
  {
    CadastroComercial::TearDown();
    RemoveLotePrd();
    SetFilterDialogHost(FHost);
    SetQueryServices(FServicos);
  }
  // Returns the global list pointer, which is null if the list did not open. Callers hold it in a
  // QPointer, which turns null by itself if the window is destroyed.
  TfvLotePrd* AbreLista()
  {
    // Registered before the menu command, because the filter dialog appears while that command
    // runs. A failed ASSERT here leaves just the lambda, without pressing OK, and the caller goes
    // on.
    When<TDlgGFiltros>([](TDlgGFiltros* D) {
      ASSERT_TRUE(D->SelectFilter(QStringLiteral("Todos os lotes")));
      D->btnOk->click();
    });
    Menu("mnuIntLotes");
    Fecha();
    return fvLotePrd;
  }
  // A new lot of the product typed into the edit form and saved; the messages shown.
  QStringList NovoLote(TfvLotePrd* Lista, const QString& Produto, const QString& Numero)
  {
    // Marks how many messages were already shown, so that the result covers this save and not
    // earlier ones.
    const qsizetype marca = Base->Shown().size();
    Clica(Lista->btnNovo);
    Fecha();
    TfdLoteProduto* f = fdLoteProduto;
    // An ASSERT cannot be used in a function that returns a value, hence the EXPECT and the
    // explicit return. The empty list returned then looks like a save without messages; the failed
    // EXPECT is what marks the test.
    EXPECT_NE(f, nullptr);
    if (!f)
      return {};
    f->cIDPRD->setFocus();
    QTest::keyClicks(f->cIDPRD, Produto);
    // Moving the focus on takes it off the product field, as it does for a user going to the next
    // field. The typed "Lib" is the start of 'Liberado', the seeded status 1.
    f->cIDSTATUS->setFocus();
    QTest::keyClicks(f->cIDSTATUS, QStringLiteral("Lib"));
    // An empty Numero leaves the number edit alone, which is what sequential numbering needs:
    // there the edit is disabled.
    if (!Numero.isEmpty())
      Digita(f->cNUMLOTE, Numero);
    Clica(f->btnSalvar);
    Fecha();
    return Dialogos(marca);
  }

private:
  // Borrowed pointers, held just to be given back in TearDown; the fixture does not delete them.
  TFilterDialogHost* FHost = nullptr;
  TQueryServices* FServicos = nullptr;
};

TEST_P(LoteProdutoJanela, NewLotsAreNumberedAndCheckedFromTheList)
{
  QStringList chamadas;
  // Registers two plug-in commands for the length of the test. It is declared after chamadas and
  // so destroyed before it, which keeps the handlers from outliving the list they write to.
  struct Comandos {
    explicit Comandos(QStringList& Chamadas)
    {
      // The commands are added with this object as the owner, and that is the key by which the
      // destructor removes them. The owner is cleared afterwards so that later additions are not
      // counted as this object's.
      QXSPlugin()->Commands()->LoadingOwner = this;
      for (const char* evento : {"ccOnBeforePostLotePrd", "ccOnClickBtnDialogLotePrd"})
        QXSPlugin()->Commands()->Add(QStringLiteral("Lote"), QLatin1String(evento), 0, 0,
                                     [&Chamadas, evento](QObject* P) {
                                       // A sender that is not a data set is recorded with an empty
                                       // number, so a wrong sender shows up as a mismatch in the
                                       // list instead of a crash.
                                       auto* d = qobject_cast<TDataSet*>(P);
                                       Chamadas << QLatin1String(evento) + u' ' +
                                                       (d ? d->FieldByName(QStringLiteral("NUMLOTE"))->AsString()
                                                          : QString());
                                     });
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    // Runs on an early return from a failed ASSERT too, so the commands do not stay registered for
    // the next test.
    ~Comandos() { QXSPlugin()->Commands()->RemoveOwner(this); }
  } comandos(chamadas);

  QPointer<TfvLotePrd> lista = AbreLista();
  ASSERT_TRUE(lista);
  ASSERT_TRUE(lista->btnNovo->isEnabled());

  // the number edit is off: the next number under the mask comes at the save
  EXPECT_EQ(NovoLote(lista, QStringLiteral("01.001"), QString()), QStringList());
  ASSERT_TRUE(fdLoteProduto);
  EXPECT_FALSE(fdLoteProduto->cNUMLOTE->isEnabled());
  // the product chosen by code shows in the choice by name
  EXPECT_EQ(fdLoteProduto->cNOMEPRD->Text(), QStringLiteral("Granito Preto"));
  // Leaves out the two seeded lots, so one row remains: 0007 is followed by 0008, code 01.001
  // resolved to product 1 and "Lib" to status 1.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMLOTE, IDPRD, IDSTATUS FROM TLOTEPRD WHERE IDLOTE NOT IN (7, 8)")),
            QStringLiteral("0008,1,1"));
  // The seed puts nothing in this table, so the single row was written by the save of the new lot.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRDCOMPL")), QStringLiteral("1"));
  // The hook already sees 0008, so the number must be assigned before the hook runs, not after it.
  EXPECT_EQ(chamadas, QStringList({QStringLiteral("ccOnBeforePostLotePrd 0008")}));
  // The form stays open on the saved lot, and the custom button therefore passes a record that has
  // its number.
  Clica(fdLoteProduto->btnRotinaCustomizada);
  EXPECT_EQ(chamadas.size(), 2);
  EXPECT_EQ(chamadas.value(1), QStringLiteral("ccOnClickBtnDialogLotePrd 0008"));
  fdLoteProduto->close();
  Fecha();

  // typed numbers: a repeated one refused for the same product, allowed by the parameter
  Exec(QStringLiteral("UPDATE zPAR SET NUMEROLOTESEQ = 0 WHERE CODCOLIGADA = 1"));
  LimpaParametrosGerais();
  qxui::Script s;
  // The answer is queued before the save, since the message appears while the save click is being
  // handled. This script stays in place until the test ends, which covers the later allowed save
  // as well.
  s.Answer(mrOk, QStringLiteral("Lote com número 0007 já cadastrado para este produto."));
  NovoLote(lista, QStringLiteral("01.001"), QStringLiteral("0007"));
  EXPECT_EQ(s.Shown().size(), 1);
  ASSERT_TRUE(fdLoteProduto);
  // The refused lot is still an unsaved insert in the form's data set; it is dropped before the
  // form closes so that nothing of it is pending.
  fdLoteProduto->GetDataSet()->Cancel();
  fdLoteProduto->close();
  Fecha();
  Exec(QStringLiteral("UPDATE zPAR SET NUMLOTEREPETIDO = 1 WHERE CODCOLIGADA = 1"));
  LimpaParametrosGerais();
  NovoLote(lista, QStringLiteral("01.001"), QStringLiteral("0007"));
  // Two rows are the seeded lot 7 and the one just saved. Had the save been refused again, the
  // count would have stayed at 1.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRD WHERE NUMLOTE = '0007'")), QStringLiteral("2"));
  fdLoteProduto->close();
  Fecha();
}

// A new lot's complementary row takes the company's defaults; a value typed into its bound
// field on the "Campo Complementar" page is saved with the lot.
TEST_P(LoteProdutoJanela, ComplementaryFieldsStartFromDefaultsAndSaveWithTheLot)
{
  // a complementary field of the company, as its registry makes it
  NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TLOTEPRDCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE")}, QStringLiteral("COR"),
                 QStringLiteral("Cor"), tcAlfanumerico);
  // Comes after NovoCampoCompl because an UPDATE changes nothing until the row of COR exists, and
  // before the form opens so that the new lot finds the default.
  Exec(
      QStringLiteral("UPDATE GDEFCOMPL SET VALORDEFAULT = 'Cinza' WHERE TABDADOS = 'TLOTEPRDCOMPL' AND NOMECOLUNA = "
                     "'COR'"));
  QPointer<TfvLotePrd> lista = AbreLista();
  ASSERT_TRUE(lista);
  EXPECT_EQ(NovoLote(lista, QStringLiteral("01.001"), QString()), QStringList());
  ASSERT_TRUE(fdLoteProduto);
  // The inner join leaves out lots 7 and 8, which have no complementary row here, so the result is
  // the new lot alone.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT L.NUMLOTE, C.COR FROM TLOTEPRD L JOIN TLOTEPRDCOMPL C ON C.CODCOLIGADA = "
                                  "L.CODCOLIGADA AND C.IDLOTE = L.IDLOTE")),
            QStringLiteral("0008,Cinza"));
  // The form still shows the lot just saved, so the next save changes that row and does not insert
  // another.
  TfdLoteProduto* f = fdLoteProduto;
  f->PageCtrl->setCurrentWidget(f->tsCampoCompl);
  auto* cor = qobject_cast<QLineEdit*>(f->CampoComplView->Editor(QStringLiteral("COR")));
  ASSERT_TRUE(cor);
  EXPECT_EQ(cor->text(), QStringLiteral("Cinza"));
  cor->setFocus();
  // Selecting the whole text makes the typing replace "Cinza" instead of being added to it.
  cor->selectAll();
  QTest::keyClicks(cor, QStringLiteral("Verde"));
  // Typing in the bound editor has to enable the button by itself; clicking a disabled button
  // would do nothing and the stored value would stay "Cinza".
  ASSERT_TRUE(f->btnSalvar->isEnabled());
  Clica(f->btnSalvar);
  Fecha();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COR FROM TLOTEPRDCOMPL")), QStringLiteral("Verde"));
  f->close();
  Fecha();
}

// A lot that a movement item carries, or that holds stock, is not deleted; a free one goes
// with its complementary row, balances and stock card rows.
TEST_P(LoteProdutoJanela, DeletionKeepsCarriedLots)
{
  // Both lots get a complementary row, so that the check at the end can tell that just the row of
  // the deleted lot went.
  Exec(QStringLiteral("INSERT INTO TLOTEPRDCOMPL (CODCOLIGADA, IDLOTE) VALUES (1, 7), (1, 8)"));
  Exec(
      QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES "
                     "(1, 2, 1, '01', 8, 0)"));
  Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, STATUS) VALUES (1, 50, '1.1.01', 'A')"));
  Exec(
      QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES (1, 50, 1, 1, "
                     "1)"));
  Exec(
      QStringLiteral("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 50, 1, "
                     "7, 1)"));
  // Runs the action and returns the message of the Exception it raised, or an empty text if it
  // went through. Other exception types are not caught and fail the test.
  const auto Falha = [](const std::function<void()>& F) {
    try {
      F();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  TdmLotePrd* m = nullptr;
  GetDataModuleRef(m);
  m->Filtra(QString());
  TDataSet* d = m->qLotePrd;
  ASSERT_TRUE(d->Locate(QStringLiteral("IDLOTE"), 7));
  // Lot 7 has no balance row, so the refusal comes from the movement item alone.
  EXPECT_EQ(Falha([&] { d->Delete(); }),
            QStringLiteral("Não foi possível excluir o lote selecionado.\rLote já movimentado."));
  // Lot 8 is in no movement, which leaves its balance of 2 as the reason for the refusal.
  Exec(QStringLiteral("UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 2 WHERE IDLOTE = 8"));
  ASSERT_TRUE(d->Locate(QStringLiteral("IDLOTE"), 8));
  EXPECT_EQ(Falha([&] { d->Delete(); }),
            QStringLiteral("Não foi possível excluir o lote selecionado.\rLote com saldo em estoque."));
  Exec(QStringLiteral("UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 0 WHERE IDLOTE = 8"));
  ASSERT_TRUE(d->Locate(QStringLiteral("IDLOTE"), 8));
  // Called without Falha, so a refusal at this point fails the test by its exception. With the
  // balance back to 0, nothing holds the lot any more.
  d->Delete();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDLOTE FROM TLOTEPRD ORDER BY IDLOTE")), QStringLiteral("7"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDLOTE FROM TLOTEPRDCOMPL")), QStringLiteral("7"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRDLOC")), QStringLiteral("0"));
  ReleaseDataModuleRef(m);
}

// The balances page of a lot opened from the list titles its columns with the branch and
// location labels and the company's slot names, at the first showing and after moving to
// another lot.
TEST_P(LoteProdutoJanela, BalancesPageUnderTheCompanysSlotNames)
{
  Exec(QStringLiteral("UPDATE zPAR SET NOMESALDO5PROD = 'Consignado' WHERE CODCOLIGADA = 1"));
  LimpaParametrosGerais();
  // The two lots differ in slot 5, 3 for lot 8 and 4 for lot 7, so the value read in the grid
  // tells which lot it shows.
  Exec(
      QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO5) VALUES "
                     "(1, 2, 1, '01', 8, 3), (1, 1, 1, '01', 7, 4)"));
  QPointer<TfvLotePrd> lista = AbreLista();
  ASSERT_TRUE(lista);
  // The edit button opens the current row of the list, so lot 8 is located first.
  ASSERT_TRUE(lista->GetDataSet()->Locate(QStringLiteral("IDLOTE"), 8));
  Clica(lista->btnEditar);
  Fecha();
  ASSERT_TRUE(fdLoteProduto);
  TfdLoteProduto* f = fdLoteProduto;
  // Joins the titles of the first five columns, or fewer if the grid has fewer; a missing column
  // then shows as a shorter text and not as a bad index.
  auto titulos = [f] {
    QStringList r;
    for (int i = 0; i < f->gridSaldos->ColumnCount() && i < 5; ++i)
      r << f->gridSaldos->Columns(i)->Title.Caption;
    return r.join(u',');
  };
  QTabBar* abas = f->PageCtrl->tabBar();
  // The tab itself is clicked, so the page opens by the path a user takes. The ASSERT after it
  // makes sure the click landed before the grid is read.
  QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(f->PageCtrl->indexOf(f->tsSaldos)).center());
  ASSERT_EQ(f->PageCtrl->currentWidget(), f->tsSaldos);
  EXPECT_EQ(titulos(), QStringLiteral("Cód. Filial,Nome Filial,Cód. Local,Nome Local,Saldo de Balanço"));
  TColumn* c = nullptr;
  // Looked up by field name, because the column's position in the grid is not part of what is
  // checked.
  for (int i = 0; i < f->gridSaldos->ColumnCount(); ++i)
    if (f->gridSaldos->Columns(i)->FieldName == QLatin1String("SALDOFISICO5"))
      c = f->gridSaldos->Columns(i);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Title.Caption, QStringLiteral("Consignado"));
  EXPECT_EQ(f->gridSaldos->DataSet()->FieldByName(QStringLiteral("SALDOFISICO5"))->AsFloat(), 3);
  // another lot: the balances read again keep their titles
  ASSERT_TRUE(f->GetDataSet()->Locate(QStringLiteral("IDLOTE"), 7));
  EXPECT_EQ(f->gridSaldos->DataSet()->FieldByName(QStringLiteral("SALDOFISICO5"))->AsFloat(), 4);
  EXPECT_EQ(titulos(), QStringLiteral("Cód. Filial,Nome Filial,Cód. Local,Nome Local,Saldo de Balanço"));
  f->close();
  Fecha();
}

}  // namespace

// TEST_P bodies run only when the suite is instantiated, so a new fixture needs a line like this
// one.
QX_INSTANTIATE_DB_TEST(LoteProdutoJanela);
