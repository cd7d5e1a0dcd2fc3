/*
 * Checks the general lookup module and the helpers that shape forms by field rights. The database
 * tests write parameters or rows first and then build a fresh module with cleared caches, because
 * lists and masks follow the parameters. The form tests need no database: they bind controls to
 * in-memory datasets, run the adjusting functions and look at what is hidden, disabled or left
 * alone. One of them drives two tab widgets through the same steps, one with Qt's own call and one
 * under an adjustment, and expects equal results.
 */
#include "MDdmMedulonLk.h"
#include "MovimentoFixture.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTabWidget>

namespace {

// The rows of a fixed list as "code description" texts.
QStringList MedulonLkLinhas(TDataSet* T)
{
  // Leaves the dataset at Eof. The columns are joined in field order, so a change in a list's
  // column order fails the tests as well.
  QStringList r;
  for (T->First(); !T->Eof(); T->Next()) {
    QStringList cols;
    for (int i = 0; i < T->FieldCount(); ++i)
      cols << T->Fields(i)->AsString();
    r << cols.join(u' ');
  }
  return r;
}

TEST(dmMedulonLkTexts, FiltersAndMaskPatterns)
{
  EXPECT_EQ(FiltroCodColigadaGlobal(3), QStringLiteral("((CODCOLIGADA = 0) OR (CODCOLIGADA = 3))"));
  EXPECT_EQ(FiltroCodColigadaFilial(1, 2), QStringLiteral("((CODCOLIGADA = 1) AND (CODFILIAL = 2))"));
  // The mask's separator takes a place too: "##.#" has four characters and gives four underscores.
  EXPECT_EQ(FiltroLocalEstoque(1, 2, QStringLiteral("##.#")),
            QStringLiteral("(((CODCOLIGADA = 1) AND (CODFILIAL = 2)) AND (CODLOC LIKE '____'))"));
  // A mask made only of Q in either case, or an empty one, accepts a code of any length from one
  // character up ("_%"). One other character is enough to fix the length: "QQA" gives "___".
  const QPair<const char*, const char*> mascaras[] = {
      {"QQQ", "_%"}, {"qq", "_%"}, {"", "_%"}, {"AAA", "___"}, {"QQA", "___"}};
  for (const auto& m : mascaras)
    EXPECT_EQ(TdmMedulonLk::PadraoMascara(QLatin1String(m.first)), QLatin1String(m.second)) << m.first;
}

class dmMedulonLkDb : public MovimentoSession {
protected:
  // the module's queries run on the session's database
  void SetUp() override
  {
    // The base session is set up before the name changes, and TearDown undoes the two in the
    // opposite order.
    MovimentoSession::SetUp();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
  }
  void TearDown() override
  {
    DefaultDatabaseName = FBanco;
    MovimentoSession::TearDown();
  }
  QString FBanco;
  std::unique_ptr<TdmMedulonLk> Modulo()
  {
    // Parameters may have been cached by an earlier module or by the test's own setup; without
    // clearing them the new module could still show the old values.
    LimpaCachesModulo();
    return std::make_unique<TdmMedulonLk>();
  }
  // Takes the SET part of an UPDATE for company 1. A module built earlier is not expected to
  // follow the change, so call this first and Modulo() afterwards.
  void Parametros(const QString& Atribuicoes)
  {
    // An UPDATE on a missing row changes nothing and raises no error, so the row has to be there
    // beforehand.
    ParametrosGeraisAtuais();  // the row exists
    Exec(QStringLiteral("UPDATE zPAR SET %1 WHERE CODCOLIGADA = 1").arg(Atribuicoes));
  }
};

// Fixed lists in their order, with their columns; lists of the general parameters.
TEST_P(dmMedulonLkDb, FixedAndParameterLists)
{
  auto m = Modulo();
  EXPECT_EQ(dmMedulonLk(), m.get());
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookTipoIdentific"))),
            QStringList({QStringLiteral("P Produtos"), QStringLiteral("S Serviços"), QStringLiteral("A Ambos")}));
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookSimNao"))),
            QStringList({QStringLiteral("0 Não Falso Inativo"), QStringLiteral("1 Sim Verdadeiro Ativo")}));
  EXPECT_EQ(m->Lista(QStringLiteral("LookTipoContCpg"))->Fields(0)->FieldName, QStringLiteral("CODCONTAGEM"));
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookMeses"))).last(), QStringLiteral("12 Dezembro"));
  // Position and code differ in this list: the third row carries code 4.
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookIntegrCnt"))).at(2),
            QStringLiteral("4 Editar Contrato (todos os contratos)"));
  // every module active: issuer and recipient lists without a second "E"
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookEmitente"))),
            QStringList({QStringLiteral("E Empresa"), QStringLiteral("C Cliente"), QStringLiteral("F Fornecedor")}));
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookDestinatario"))),
            QStringList({QStringLiteral("E Empresa"), QStringLiteral("C Cliente"), QStringLiteral("F Fornecedor")}));
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookEfeitoOrcamento"))).size(), 13);
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookAviso"))).last(), QStringLiteral("B Barra"));
  // Destroying the module must also clear the global accessor, which is what the next line checks.
  m.reset();
  EXPECT_EQ(dmMedulonLk(), nullptr);

  // Only price 2 and stock table 3 are switched on, each with its own name, so the lists below
  // must skip the unused numbers and show "Atacado" and "Cor". DESCRICAOORCADO supplies the word
  // "Meta" in the budget effects.
  Parametros(
      QStringLiteral("USAPRECOPROD2 = 1, NOMEDOPRECOPROD2 = 'Atacado', USACODREDUZPROD = '0', "
                     "CADCODAUXPROD = 1, USATABESTOQUE1 = 0, USATABESTOQUE2 = 0, USATABESTOQUE3 = 1, NOMETABESTOQUE3 = "
                     "'Cor', DESCRICAOORCADO = "
                     "'Meta', CONTROLEORCAMENTO = '1'"));
  m = Modulo();
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookPrecosFixos"))),
            QStringList({QStringLiteral("0 Nenhum"), QStringLiteral("2 Atacado")}));
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookCodProduto"))),
            QStringList({QStringLiteral("0 Código Principal"), QStringLiteral("3 Número no Fabricante"),
                         QStringLiteral("4 Código EAN"), QStringLiteral("5 Código Auxiliar")}));
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LkTabelaOrcada"))),
            QStringList({QStringLiteral("M Movimento"), QStringLiteral("P Produto"), QStringLiteral("3 Cor")}));
  // the new budget control drops the update rows and blocks
  const QStringList efeito = MedulonLkLinhas(m->Lista(QStringLiteral("LookEfeitoOrcamento")));
  // Four of the 13 rows seen under the default parameters are gone.
  EXPECT_EQ(efeito.size(), 9);
  EXPECT_EQ(efeito.mid(0, 3), QStringList({QStringLiteral("N Nenhum Efeito"), QStringLiteral("U Aumenta Meta"),
                                           QStringLiteral("I Diminui Meta")}));
  // "L Bloqueia" comes after "B Barra", which was the last row under the default parameters.
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookAviso"))),
            QStringList({QStringLiteral("A Avisa"), QStringLiteral("B Barra"), QStringLiteral("L Bloqueia")}));
  EXPECT_EQ(MedulonLkLinhas(m->Lista(QStringLiteral("LookAcharAliquotaItem"))).mid(0, 3),
            QStringList({QStringLiteral("E Estado"), QStringLiteral("U Município"), QStringLiteral("N Natureza")}));
}

// The type list holds only types whose code has the mask's length, of the current company.
TEST_P(dmMedulonLkDb, TypeListFollowsTheMask)
{
  // The mask in force at first is six characters long, so "1.1.001" with seven and "1.1" with
  // three drop out. The type 2.2.02 inserted next has the right length but belongs to company 2.
  for (const char* c : {"1.1.01", "1.1.02", "1.1.001", "1.1"})
    InsereTipo(1, QLatin1String(c), {{"NOME", "Tipo"}});
  InsereTipo(2, QStringLiteral("2.2.02"));
  auto m = Modulo();
  TQXSQuery* q = m->Query(QStringLiteral("LookTmv"));
  q->Open();
  QStringList codigos;
  for (; !q->Eof(); q->Next())
    codigos << q->FieldByName(QStringLiteral("CODTMV_NOME"))->AsString();
  EXPECT_EQ(codigos, QStringList({QStringLiteral("1.1.01 - Tipo"), QStringLiteral("1.1.02 - Tipo")}));
  q->Close();
  // Seven characters now, so of the same rows only "1.1.001" fits.
  Parametros(QStringLiteral("MASCCODTIPOMOV = '#.#.###'"));
  m = Modulo();
  // The query has to be fetched again, since the earlier pointer came from the module that was
  // just replaced.
  q = m->Query(QStringLiteral("LookTmv"));
  q->Open();
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODTMV"))->AsString(), QStringLiteral("1.1.001"));
}

// The classification lookups bind the company and the mask's pattern.
TEST_P(dmMedulonLkDb, ClassificationTablesFollowTheirMasks)
{
  // Codes of two, three and one characters for company 1; the "02" added for company 2 would fit
  // both masks below and must not be counted.
  for (const char* c : {"01", "011", "1"})
    Insere(QStringLiteral("TTB1"), {{"CODCOLIGADA", 1}, {"CODTB1FAT", c}, {"DESCRICAO", "X"}});
  Insere(QStringLiteral("TTB1"), {{"CODCOLIGADA", 2}, {"CODTB1FAT", "02"}, {"DESCRICAO", "X"}});
  // Builds a module for each count so that the mask just written is read. The count is taken
  // before the module goes out of scope with its query.
  auto contar = [&] {
    auto m = Modulo();
    TQXSQuery* q = m->Query(QStringLiteral("LookTTB1"));
    q->Open();
    return q->RecordCount();
  };
  Parametros(QStringLiteral("MASCTABESTOQUE1 = 'QQQ'"));
  // "QQQ" becomes "_%" and admits all three codes of company 1; "##" becomes "__" and leaves only
  // "01".
  EXPECT_EQ(contar(), 3);
  Parametros(QStringLiteral("MASCTABESTOQUE1 = '##'"));
  EXPECT_EQ(contar(), 1);
}

// The message list shows the first 50 characters of each message.
TEST_P(dmMedulonLkDb, MessagesShowTheirStart)
{
  // 53 characters in all, so the cut at 50 falls inside the varied ending and keeps "bc" after the
  // 48 letters a. A cut one place off would show.
  const QString longa = QString(48, u'a') + QStringLiteral("bcdef");
  Insere(QStringLiteral("TMEN"), {{"CODCOLIGADA", 1}, {"CODMEN", "01"}, {"DESCRICAOMEMO", longa}});
  Insere(QStringLiteral("TMEN"), {{"CODCOLIGADA", 2}, {"CODMEN", "02"}, {"DESCRICAOMEMO", "outra"}});
  auto m = Modulo();
  TQXSQuery* q = m->Query(QStringLiteral("LookTMen"));
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAOEXT"))->AsString(), longa.left(50));
}

QX_INSTANTIATE_DB_TEST(dmMedulonLkDb);

}  // namespace

namespace {

// Field rights hide and disable the bound controls and their labels; containers left
// without a visible control disappear, tab sheets lose their tab.
TEST(dmMedulonLkForm, FieldRightsShapeTheForm)
{
  // Qt widgets cannot be created before the application object exists.
  qxui::App();
  TClientDataSet ds;
  for (const char* n : {"A", "B", "C"})
    ds.FieldDefs()->Add(QLatin1String(n), ftString, 10);
  // The fields are created here from the definitions, so their rights can be set only afterwards.
  ds.CreateDataSet();
  ds.FieldByName(QStringLiteral("A"))->Visible = false;
  ds.FieldByName(QStringLiteral("B"))->ReadOnly = true;
  TDataSource fonte;
  fonte.SetDataSet(&ds);

  // Declared after the dataset and its source, so the form and its edits are destroyed while both
  // still exist.
  QWidget form;
  auto edita = [&](QWidget* Pai, const char* Campo) {
    auto* e = new TQXSDBEdit(Pai);
    e->SetDataSource(&fonte);
    e->SetDataField(QLatin1String(Campo));
    return e;
  };
  auto* gb1 = new QGroupBox(&form);
  auto* rotuloA = new TQXSLabel(gb1);
  rotuloA->SetFocusControl(edita(gb1, "A"));
  auto* gb2 = new QGroupBox(&form);
  auto* rotuloB = new TQXSLabel(gb2);
  auto* editB = edita(gb2, "B");
  rotuloB->SetFocusControl(editB);
  auto* gb3 = new QGroupBox(&form);
  // An edit bound to several fields is hidden as soon as one of them is: A is invisible, so the
  // visible C does not save it or its group box.
  edita(gb3, "A;C");
  auto* abas = new QTabWidget(&form);
  auto* pagina1 = new QWidget;
  edita(pagina1, "A");
  auto* pagina2 = new QWidget;
  edita(pagina2, "C;X");  // a field not found counts as visible
  abas->addTab(pagina1, QStringLiteral("1"));
  abas->addTab(pagina2, QStringLiteral("2"));

  // Controls come first, containers second: a panel is judged by the controls left visible in it,
  // and those are settled by this call.
  AplicaPropriedadesCampos(&form);
  AjustaPaineisFormulario(&form);
  // The form is never shown, so isVisible would be false throughout; isHidden tells what was
  // hidden explicitly.
  EXPECT_TRUE(rotuloA->isHidden());
  EXPECT_TRUE(gb1->isHidden());
  // B is read-only, not invisible: a disabled control still keeps its container on the form.
  EXPECT_FALSE(gb2->isHidden());
  EXPECT_FALSE(editB->isEnabled());
  EXPECT_FALSE(rotuloB->isEnabled()) << "a label of a read-only field is disabled";
  EXPECT_TRUE(gb3->isHidden());
  EXPECT_FALSE(abas->isTabVisible(0));
  EXPECT_TRUE(abas->isTabVisible(1));

  // a label follows its control
  editB->setEnabled(true);
  // The label was disabled before because of the field's right; this time the control itself is
  // hidden, and the label must go with it.
  editB->hide();
  AjustaRotulos(&form);
  EXPECT_TRUE(rotuloB->isHidden());

  // B is read-only and still passes property 0, so that property does not look at the read-only
  // flag. Numbers 0 and 1 are accepted, and 2 raises.
  EXPECT_EQ(PropriedadeCampos(&ds, QStringLiteral("B;C"), 0), true);
  EXPECT_EQ(PropriedadeCampos(&ds, QStringLiteral("C"), 1), true);
  // Starts empty, so the comparison also fails when no exception comes. The trailing space belongs
  // to the expected message.
  QString erro;
  try {
    PropriedadeCampos(&ds, QStringLiteral("C"), 2);
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_EQ(erro, QStringLiteral("Propriedade inválida "));
  // The form owns this edit and deletes it. One control without a dataset is enough to make the
  // whole pass raise.
  new TQXSDBEdit(&form);  // bound to nothing
  erro.clear();
  try {
    AplicaPropriedadesCampos(&form);
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_EQ(erro, QStringLiteral("DataSet inválido."));
}

// Tabs shown and hidden under an adjustment read back at once as they would without it (the
// current tab moving off a hidden one, a tab shown while none is current taking the current
// place, each page shown with its tab), and the tab widget ends laid out as without it.
TEST(dmMedulonLkForm, TabsChangedUnderAnAdjustmentEndAsWithoutIt)
{
  qxui::App();
  QWidget janela;
  // Both tab widgets share one layout and have the same pages and titles, so their final geometry
  // can be compared.
  auto* layout = new QHBoxLayout(&janela);
  QTabWidget* abas[2] = {new QTabWidget, new QTabWidget};
  for (QTabWidget* a : abas) {
    for (int i = 0; i < 4; ++i)
      a->addTab(new QLabel(QStringLiteral("Página %1").arg(i)), QStringLiteral("Aba número %1").arg(i));
    layout->addWidget(a);
  }
  janela.resize(900, 300);
  // isVisible on a page is true only when its window is shown, and processing the events lets the
  // first layout settle before the steps begin.
  janela.show();
  QCoreApplication::processEvents();
  // After the seventh step all four tabs are hidden, so showing tab 2 next covers the case of no
  // current tab. The repeated {3, false} and {1, true} must change nothing. At the end tab 0 is
  // hidden and the other three are visible.
  const std::pair<int, bool> passos[] = {{0, false}, {1, false}, {0, true}, {2, false}, {3, false}, {3, false},
                                         {0, false}, {2, true},  {1, true}, {1, true},  {3, true}};
  // Called after every step with the adjustment still open, so state put off until its end would
  // be noticed.
  const auto iguais = [&abas] {
    EXPECT_EQ(abas[0]->currentIndex(), abas[1]->currentIndex());
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(abas[0]->isTabVisible(i), abas[1]->isTabVisible(i)) << i;
      EXPECT_EQ(abas[0]->widget(i)->isVisible(), abas[1]->widget(i)->isVisible()) << i;
    }
  };
  {
    const TAjusteAbas ajuste(abas[1]);
    const TAjusteAbas dentro(abas[1]);  // one inside another ends with the first
    for (const auto& [aba, visivel] : passos) {
      SCOPED_TRACE(testing::Message() << aba << ' ' << visivel);
      abas[0]->setTabVisible(aba, visivel);
      MostraAbaPagina(abas[1], aba, visivel);
      iguais();
    }
  }
  // The adjustment has ended with the block above; pending layout requests must run before sizes
  // are compared.
  QCoreApplication::processEvents();
  iguais();
  EXPECT_EQ(abas[0]->tabBar()->geometry().size(), abas[1]->tabBar()->geometry().size());
  EXPECT_EQ(abas[0]->currentWidget()->geometry(), abas[1]->currentWidget()->geometry());
  // without an adjustment the tab widget's own call
  MostraAbaPagina(abas[1], 0, true);
  EXPECT_TRUE(abas[1]->isTabVisible(0));
}

// A grid with no rows is a control: its viewport and titles are its own and stay, and the
// panel that holds it stays too.
TEST(dmMedulonLkForm, GridPartsAreNoPanels)
{
  qxui::App();
  TClientDataSet ds;
  ds.FieldDefs()->Add(QStringLiteral("A"), ftString, 10);
  ds.CreateDataSet();
  TDataSource fonte;
  fonte.SetDataSet(&ds);
  QWidget form;
  auto* painel = new QGroupBox(&form);
  auto* grade = new TQXSDBGrid(painel);
  grade->SetDataSource(&fonte);
  grade->AddColumn(QStringLiteral("A"));
  // The form must be shown here, because the checks on the grid's viewports use isVisible, which
  // depends on every ancestor.
  form.show();
  AjustaPaineisFormulario(&form);
  EXPECT_FALSE(painel->isHidden());
  EXPECT_TRUE(grade->viewport()->isVisible());
  EXPECT_TRUE(grade->horizontalHeader()->viewport()->isVisible());
}

}  // namespace
