/*
 * Drives the general parameters form with simulated typing, clicks and focus changes, then reads
 * zPAR and its neighbouring tables to see what was stored. A test prepares rows, opens the form,
 * acts on it through the fixture's helpers and saves. Rows must be in place before the form opens,
 * because it shows what it loaded then. Dialogs are answered by a script object that has to exist,
 * with its answers queued in order, before the action that raises them. Tests that depend on focus
 * must first make the form the active window.
 */
#include "MDDPARFAT.h"
#include "ModuleSession.h"
#include "../support/UiScript.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookupSearch.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "QXSSignals.h"
#include "db/TDatabase.h"
#include "db/TTable.h"
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

namespace {

// Asked by both the save button and Ok when there is something to store.
const QString kParFatConfirma = QStringLiteral("Confirma alterações nos parâmetros ?");
const QString kParFatCarregar = QStringLiteral("Carregar a Numeração de Movimento");

// Keeps track of the forms it opens and deletes those still alive at the end, so a test that stops
// at a failed assertion leaves no window behind.
class ParFatDb : public ModuleSession {
public:
  // Public so that the lambdas of a case table can run SQL through a plain ParFatDb pointer. The
  // text is read as UTF-8 because statements may hold accented letters.
  void Executa(const char* Sql) { Exec(QString::fromUtf8(Sql)); }

protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    // Qt needs its application object before any widget is created.
    qxui::App();
    // The global default database name is pointed at this test's connection, so that data access
    // by default name lands in the test database. The earlier value is kept for TearDown.
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
  }
  void TearDown() override
  {
    // Forms go first, while the database name and the session they use are still valid. A form
    // already destroyed has turned its QPointer null, and deleting null does nothing.
    for (QPointer<TfdParFat>& f : FForms)
      delete f.data();
    DefaultDatabaseName = FNomeBanco;
    ModuleSession::TearDown();
  }
  // The form as the main window's command opens it, shown.
  TfdParFat* Abre(const QString& Mensagem = QString())
  {
    // The script lives until the function returns, so it also covers a message raised while the
    // form is created or shown.
    qxui::Script s;
    if (!Mensagem.isEmpty())
      s.Answer(mrOk, Mensagem);
    auto* f = CreateForm<TfdParFat>(nullptr);
    FForms << f;
    f->show();
    // Lets the events queued by show() run before the test touches the controls.
    QCoreApplication::processEvents();
    return f;
  }
  // Types the text into the edit of the column and leaves it.
  static void Digita(TfdParFat* F, const char* Coluna, const QString& Texto)
  {
    // An empty text just clears the field. DoExit is called directly so that the checks made on
    // leaving the field run without the focus having to move. The helpers that assert return void,
    // as the ASSERT macros require.
    TQXSDBLineEdit* e = F->Edit(QString::fromLatin1(Coluna));
    ASSERT_NE(e, nullptr) << Coluna;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, Texto);
    QX_GUARD(e->DoExit());
  }
  // Opens the list of the column and takes the item with the text, by keyboard.
  static void Escolhe(TfdParFat* F, const char* Coluna, const QString& Texto)
  {
    // The item is chosen with Return in the popup and not with setCurrentIndex, because QComboBox
    // emits its activated signal for a user's choice and not for a change made by code.
    QComboBox* c = F->Lista(QString::fromLatin1(Coluna));
    ASSERT_NE(c, nullptr) << Coluna;
    const int i = c->findText(Texto);
    ASSERT_GE(i, 0) << Texto.toStdString();
    c->setFocus();
    c->showPopup();
    c->view()->setCurrentIndex(c->model()->index(i, 0));
    QTest::keyClick(c->view(), Qt::Key_Return);
  }
  // The general stock closing date typed, its warning answered.
  static void DigitaFechamento(TfdParFat* F, const QString& Data)
  {
    // For dates expected to raise the recalculation warning; without a queued answer that dialog
    // would have no reply. The warning comes while the date is being left, so the script must
    // surround the typing.
    qxui::Script s;
    s.Answer(mrOk, "ATENÇÃO : Os saldos e custos / ficha física-financeira dos produtos só serão recalculados");
    Digita(F, "DATAFECHAMENTOESTOQUE", Data);
  }
  static void EntraEstoque(TfdParFat* F)
  {
    // The page known to the tab control is the widget two levels above tbsEstoque. Passing
    // tbsEstoque itself to indexOf would give -1.
    F->pagctrlProduto->setCurrentIndex(F->pagctrlProduto->indexOf(F->tbsEstoque->parentWidget()->parentWidget()));
  }
  // The form made the active window, as when the user works in it.
  static void Ativa(TfdParFat* F)
  {
    // Qt reports a focus widget only while one of the application's windows is active, so focus
    // tests call this before moving the focus.
    QApplication::setActiveWindow(F);
    QCoreApplication::processEvents();
    ASSERT_TRUE(F->isActiveWindow());
  }
  static void Marca(TfdParFat* F, const char* Nome)
  {
    // A click toggles a check box, so calling this twice restores it, and a disabled button
    // ignores the click. Controls are found by object name, which must therefore stay in step with
    // the tests.
    auto* c = F->findChild<QAbstractButton*>(QString::fromLatin1(Nome));
    ASSERT_NE(c, nullptr) << Nome;
    c->click();
  }
  // "&Salvar" answered Yes, with the refusal expected (empty: none).
  static void Salva(TfdParFat* F, const QString& Recusa = QString())
  {
    // The answers are queued in the order of the dialogs: the confirmation first, then the refusal
    // that the save itself raises.
    qxui::Script s;
    s.Answer(mrYes, kParFatConfirma);
    if (!Recusa.isEmpty())
      s.Answer(mrOk, Recusa);
    F->btnSalvar->click();
  }
  // Enters the numbering page, answering Yes to the loading question.
  static void AbreNumeracao(TfdParFat* F)
  {
    // The loading question appears on the page change, so its answer has to be queued before the
    // index is set.
    qxui::Script s;
    s.Answer(mrYes, kParFatCarregar);
    F->pagctrlPar->setCurrentIndex(F->pagctrlPar->indexOf(F->tabshtNumeracao));
  }
  // Types a new series into the series grid.
  static void NovaSerie(TfdParFat* F, const QString& Serie)
  {
    F->grdSerie->setFocus();
    // The Insert key appends a row, which is why the new series is written to the last one.
    // Setting the cell text is what triggers the form's handling of the series.
    QTest::keyClick(F->grdSerie, Qt::Key_Insert);
    const int linha = F->grdSerie->rowCount() - 1;
    F->grdSerie->item(linha, 0)->setText(Serie);
  }
  QString Par(const char* Coluna, int Coligada = 1)
  {
    // A column name cannot be a bound parameter, so it is placed in the SQL text while the company
    // is bound. A null column reads as an empty text here; tests that care about null use Valor
    // and isNull.
    return Valor(QStringLiteral("SELECT %1 FROM zPAR WHERE CODCOLIGADA = :1").arg(QLatin1String(Coluna)), {Coligada})
        .toString();
  }
  void Filiais()
  {
    // With two branches, a series is expected to have three counters: the general one and one per
    // branch.
    for (int f : {1, 2})
      Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, :1, :2, :3)"),
           {f, QStringLiteral("Filial %1").arg(f), QStringLiteral("F%1").arg(f)});
  }
  QList<QPointer<TfdParFat>> FForms;
  QString FNomeBanco;
};

TEST_P(ParFatDb, CompanyWithoutRowOpensWithDefaultsAndOkAsksFirst)
{
  // Company 2 has no zPAR row, which the next assertion makes sure of. The values checked after
  // opening are therefore defaults and not stored data.
  App.SetCodColigada(2);
  ASSERT_EQ(Valor("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 2").toInt(), 0);
  TfdParFat* f = Abre();
  EXPECT_EQ(f->Caption(), "Parâmetros Gerais ");
  EXPECT_GE(f->width(), 800);
  EXPECT_EQ(f->Edit("MASCCODPROD")->text(), "##.###");
  EXPECT_EQ(f->Edit("NOMETABESTOQUE2")->text(), "Classe");
  EXPECT_EQ(f->Edit("NOMECONDPGTO")->text(), "Condições de Pagamento");
  EXPECT_EQ(f->dbspnQuant->value(), 2);
  EXPECT_EQ(f->dbspnTribMov->value(), 8);
  EXPECT_EQ(f->dbspnMaxLinMov->value(), 1000);
  EXPECT_TRUE(f->radCurto->isChecked());

  // the row is being edited from the start: Ok asks, No keeps the form open
  {
    qxui::Script s;
    s.Answer(mrNo, kParFatConfirma);
    f->btnOk->click();
  }
  // After the answer No the modal result is still unset, so the dialog has not ended and editing
  // can go on.
  EXPECT_EQ(f->ModalResult(), mrNone);
  Digita(f, "NOMETABELAPROD", "Chapas");
  Salva(f);
  EXPECT_EQ(Par("NOMETABELAPROD", 2), "Chapas");
  // A default that the user did not touch is written along with the one changed field.
  EXPECT_EQ(Par("MASCCODPROD", 2), "##.###");
  // saved and unchanged since: Ok closes without asking
  f->btnOk->click();
  EXPECT_EQ(f->ModalResult(), mrOk);
}

TEST_P(ParFatDb, SaveRefusesBrokenRulesAndKeepsTheStoredRow)
{
  ParametrosGeraisAtuais();  // the company's row with its defaults
  // The conversion date of 1 March is set once here, and the resets in the loop leave it alone, so
  // the closing-date cases can rely on it.
  Exec(
      "UPDATE zPAR SET MASCCODPROD = '##.###', DATAFECHAMENTOESTOQUE = :1, DATACONVCUSTOFILIAL = :2 WHERE "
      "CODCOLIGADA = 1",
      {QDateTime(QDate(2024, 3, 31), QTime()), QDateTime(QDate(2024, 3, 1), QTime())});

  // Dados prepares rows before the form opens, and a null one means nothing to prepare. Usuario
  // then acts on the open form.
  struct TCaso {
    const char* Nome;
    std::function<void(ParFatDb*)> Dados;
    std::function<void(TfdParFat*)> Usuario;
    QString Mensagem;  // empty: stored
  };
  const QString mascaraProduto = QStringLiteral("A máscara informada para Produtos é inválida");
  const QString grade = QStringLiteral("A máscara do produto não é compatível com a Grade Numerada por Produto.");
  const auto produto = [](ParFatDb* T) {
    T->Executa("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO) VALUES (1, 1, '01.001', 'Granito')");
  };
  const auto gradeLigada = [](ParFatDb* T) { T->Executa("UPDATE zPAR SET GRADENUMERADA2D = 1 WHERE CODCOLIGADA = 1"); };
  const auto fechamento = [](TfdParFat* F) { DigitaFechamento(F, "01/04/2024"); };
  // With product '01.001' stored, "##.##" is too short by one character and is refused, while
  // "##.####" is accepted; with no products the short mask passes too. For the per-product grid
  // "##.QQQQ" fits, but "##.###" and "####" do not. A closing date of 15/02 precedes the
  // conversion of 01/03, and one of 01/04 precedes the accounting closing of 30/04, so both are
  // refused.
  const TCaso casos[] = {
      {"limite zero", nullptr,
       [](TfdParFat* F) {
         Escolhe(F, "DESCPRDCOMLIMITE", "Descrição Principal");
         Digita(F, "LIMITEDESCPRD", "0");
       },
       QStringLiteral("Não é permitido tamanho de descrição zerado.")},
      {"máscara curta com produtos", produto, [](TfdParFat* F) { Digita(F, "MASCCODPROD", "##.##"); }, mascaraProduto},
      {"máscara curta sem produtos", nullptr, [](TfdParFat* F) { Digita(F, "MASCCODPROD", "##.##"); }, QString()},
      {"máscara maior com produtos", produto, [](TfdParFat* F) { Digita(F, "MASCCODPROD", "##.####"); }, QString()},
      {"grade ##.QQQQ", nullptr,
       [](TfdParFat* F) {
         // The mask is typed before the stock page is entered, because the grid check box is
         // enabled according to the mask.
         Digita(F, "MASCCODPROD", "##.QQQQ");
         EntraEstoque(F);
         qxui::Script s;
         s.Answer(mrYes, "Confirma a ativação da Grade Numerada por Produto?");
         Marca(F, "cGRADENUMERADA2D");
       },
       QString()},
      {"grade ligada, máscara ##.###", gradeLigada, [](TfdParFat* F) { Digita(F, "MASCCODPROD", "##.###"); }, grade},
      {"grade ligada, máscara ####", gradeLigada, [](TfdParFat* F) { Digita(F, "MASCCODPROD", "####"); }, grade},
      {"fechamento antes da conversão", nullptr, [](TfdParFat* F) { DigitaFechamento(F, "15/02/2024"); },
       QStringLiteral("Data de Fechamento do Estoque não pode ser menor que a data da conversão do custo por filial "
                      "(01/03/2024")},
      {"contabilidade fechada depois",
       [](ParFatDb* T) { T->Executa("INSERT INTO CPARAM (CODCOLIGADA, ID, TEXTO) VALUES (1, 90, '30/04/2024')"); },
       fechamento,
       QStringLiteral("Data de Fechamento do Estoque deve ser maior ou igual a Data de Fechamento da Contabilidade")},
      {"contabilidade sem fechamento", nullptr, fechamento, QString()},
      {"unidades com 3 casas",
       [](ParFatDb* T) { T->Executa("INSERT INTO TUND (CODUND, NCASASDECIMAIS) VALUES ('M3', 3)"); },
       [](TfdParFat* F) { Marca(F, "cDEFAULTCASASDECUND"); },
       QStringLiteral("Não é possível habilitar parâmetro (Buscar default de casas decimais para quantidade em "
                      "Unidades).\rExiste Unidades contendo número de casas decimais maior que o número cadastrado nos "
                      "parâmetros gerais.")},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The tables and the columns that the cases change are reset on every pass, so that no case
    // depends on the one before it.
    Exec("DELETE FROM TPRD");
    Exec("DELETE FROM TUND");
    Exec("DELETE FROM CPARAM");
    Exec(
        "UPDATE zPAR SET MASCCODPROD = '##.###', GRADENUMERADA2D = 0, DEFAULTCASASDECUND = 0, DESCPRDCOMLIMITE = 0, "
        "DATAFECHAMENTOESTOQUE = :1, NOMETABELAPROD = 'Produtos' WHERE CODCOLIGADA = 1",
        {QDateTime(QDate(2024, 3, 31), QTime())});
    if (c.Dados)
      c.Dados(this);
    // Opened after the case's data is written, so that the form loads the row as the case needs
    // it.
    TfdParFat* f = Abre();
    c.Usuario(f);
    // This unrelated field is changed in every case and serves as a witness: whether it reaches
    // zPAR tells whether the save as a whole went through.
    Digita(f, "NOMETABELAPROD", "Chapas");
    {
      qxui::Script s;
      s.Answer(mrYes, kParFatConfirma);
      if (!c.Mensagem.isEmpty())
        s.Answer(mrOk, QStringLiteral("Erro ao salvar parâmetros gerais.\n\rMensagem original: ") + c.Mensagem);
      f->btnSalvar->click();
    }
    // a refusal stores nothing and keeps the user's text in the form
    EXPECT_EQ(Par("NOMETABELAPROD"), c.Mensagem.isEmpty() ? "Chapas" : "Produtos");
    // The dataset must still be in edit state exactly in the cases that expect a refusal.
    EXPECT_EQ(f->TPar->State() == dsEdit, !c.Mensagem.isEmpty());
    EXPECT_EQ(f->Edit("NOMETABELAPROD")->text(), "Chapas");
    {
      // Ends the form of this case before the next pass changes the row and opens another one.
      qxui::Script s;
      f->btnCancelar->click();
    }
  }
}

TEST_P(ParFatDb, DuplicateSeriesLeavesTheParametersAsTheyWere)
{
  Filiais();
  TfdParFat* f = Abre();
  AbreNumeracao(f);
  NovaSerie(f, "ab");
  // "ab" is turned into "AB" in the form, so the later "Ab" counts as the same series.
  ASSERT_EQ(f->Series().size(), 1);
  EXPECT_EQ(f->Series().first().Serie, "AB");
  // the same series typed again is refused at once
  {
    qxui::Script s;
    s.Answer(mrOk, "Série AB já definida.");
    NovaSerie(f, "Ab");
  }
  EXPECT_EQ(f->Series().size(), 1);
  // another session stores AB meanwhile
  Exec("INSERT INTO TSERIE (CODCOLIGADA, SERIE, GERAL) VALUES (1, 'AB', 1)");
  f->pagctrlPar->setCurrentIndex(0);
  Digita(f, "NOMETABELAPROD", "Chapas");
  bool sinal = false;
  TpcsSignalClient ouvinte;
  // Subscribed before the first save, so that the flag would also catch a signal sent by the save
  // that fails.
  ouvinte.Subscribe(QStringLiteral("MainMnuMudou"));
  ouvinte.OnSignalChange = [&sinal](auto*, const QString&, const QString&, qint32, QObject*) { sinal = true; };
  // The form loaded its series before the other row was inserted, so typing could not reveal the
  // clash; it comes out when the save writes the series.
  Salva(f, QStringLiteral("Série Duplicada :AB."));
  EXPECT_NE(Par("NOMETABELAPROD"), "Chapas");
  // Neither the parameter, nor a counter, nor the menu signal may survive the refusal. This covers
  // the whole save and not just the series insert that failed.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GAUTOINC WHERE CODAUTOINC LIKE 'AB%'").toInt(), 0);
  EXPECT_FALSE(sinal);
  EXPECT_EQ(f->Edit("NOMETABELAPROD")->text(), "Chapas");
  EXPECT_EQ(f->TPar->State(), dsEdit);
  // once the other row is gone the same save goes through and the menus are told
  Exec("DELETE FROM TSERIE");
  // The form kept its text and its edit state, so saving again needs no retyping.
  Salva(f);
  EXPECT_EQ(Par("NOMETABELAPROD"), "Chapas");
  EXPECT_TRUE(sinal);
}

TEST_P(ParFatDb, StoredSeriesDescriptionChangesOnlyThroughThePopup)
{
  Exec("INSERT INTO TSERIE (CODCOLIGADA, SERIE, GERAL, DESCRICAO) VALUES (1, 'X', 1, 'Notas')");
  TfdParFat* f = Abre();
  AbreNumeracao(f);
  ASSERT_EQ(f->grdSerie->rowCount(), 1);
  // The description cell of a stored series cannot be edited in place, which leaves the menu
  // action as the way to change it.
  EXPECT_FALSE(f->grdSerie->item(0, 1)->flags() & Qt::ItemIsEditable);
  // The action works on the current series, so a cell of that row is made current before it is
  // triggered.
  f->grdSerie->setCurrentCell(0, 0);
  auto* menu = f->grdSerie->findChild<QAction*>(QStringLiteral("mnuAlteraDescricaoSerie"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->text(), "Alterar descrição da série corrente");
  {
    qxui::Script s;
    // AnswerInput supplies the text for the input box. The Value recorded for that dialog is the
    // text it was opened with, here the stored description "Notas".
    s.AnswerInput(QStringLiteral("Notas de saída"));
    menu->trigger();
    ASSERT_EQ(s.Shown().size(), 1);
    EXPECT_EQ(s.Shown()[0].Value, "Notas");
  }
  // The grid shows the new description straight away; the table is read after the save.
  EXPECT_EQ(f->grdSerie->item(0, 1)->text(), "Notas de saída");
  Salva(f);
  EXPECT_EQ(Valor("SELECT DESCRICAO FROM TSERIE WHERE SERIE = 'X'").toString(), "Notas de saída");
}

TEST_P(ParFatDb, SeriesAndBranchCountersGetTheirKeys)
{
  Filiais();
  Exec("INSERT INTO TSERIE (CODCOLIGADA, SERIE, GERAL) VALUES (1, 'X', 1)");
  // A counter key is the series padded with blanks to three characters, then six digits for the
  // branch, with zeros for the general counter. Series X gives 'X  000000', AB gives 'AB 000001'
  // for branch 1, and ABCD, already longer, gives 'ABCD000001' without padding.
  Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'X  000000', 41)");
  TfdParFat* f = Abre();
  AbreNumeracao(f);
  // the stored series gets its missing branch counters at once
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GAUTOINC WHERE CODAUTOINC LIKE 'X  00000_'").toInt(), 3);
  NovaSerie(f, "AB");
  NovaSerie(f, "ABCD");
  // the branch counters of the current series, then its general one
  f->btnNumeraFilial->click();
  EXPECT_EQ(f->grdNumera->rowCount(), 2);
  f->btnNumeraGeral->click();
  ASSERT_EQ(f->grdNumera->rowCount(), 1);
  // The last series added, ABCD, is the current one, so the 7 typed here belongs to its general
  // counter.
  f->grdNumera->item(0, 1)->setText("7");
  Salva(f);
  QStringList chaves;
  // Expected in turn: six counters for the two new series, five with the %SN and %RC prefixes, the
  // typed value 7, and three series counting X. Inside IN the percent sign is an ordinary
  // character, not a wildcard.
  for (const QVariant& v :
       {Valor("SELECT COUNT(*) FROM GAUTOINC WHERE CODSISTEMA = 'T' AND CODAUTOINC IN ('AB 000000', 'AB 000001', "
              "'AB 000002', 'ABCD000000', 'ABCD000001', 'ABCD000002')"),
        Valor("SELECT COUNT(*) FROM GAUTOINC WHERE CODSISTEMA = 'T' AND CODAUTOINC IN ('%SN000000', '%SN000001', "
              "'%RC000001', '%SN000002', '%RC000002')"),
        Valor("SELECT VALAUTOINC FROM GAUTOINC WHERE CODAUTOINC = 'ABCD000000'"),
        Valor("SELECT COUNT(*) FROM TSERIE WHERE CODCOLIGADA = 1")})
    chaves << v.toString();
  EXPECT_EQ(chaves, (QStringList{"6", "5", "7", "3"}));

  // deleting an unused series takes its counters with it; one used by a movement type stays
  Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE) VALUES (1, '1.1.01', 'X')");
  // Looks the row up by its text at the time of use, because a deletion moves the rows below it.
  // The result is -1 when the series is not in the grid.
  const auto linha = [f](const QString& S) {
    for (int r = 0; r < f->grdSerie->rowCount(); ++r)
      if (f->grdSerie->item(r, 0)->text() == S)
        return r;
    return -1;
  };
  {
    // The refusal must come on the Delete key itself, before any save, because a movement type
    // refers to series X.
    qxui::Script s;
    s.Answer(mrOk, "Série já utilizada nos tipos de movimentos");
    f->grdSerie->setCurrentCell(linha("X"), 0);
    QTest::keyClick(f->grdSerie, Qt::Key_Delete);
  }
  f->grdSerie->setCurrentCell(linha("AB"), 0);
  QTest::keyClick(f->grdSerie, Qt::Key_Delete);
  Salva(f);
  // The blank in 'AB %' keeps the keys of ABCD out of this count; the next check shows that they
  // survived.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GAUTOINC WHERE CODAUTOINC LIKE 'AB %'").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GAUTOINC WHERE CODAUTOINC LIKE 'ABCD%'").toInt(), 3);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TSERIE WHERE SERIE IN ('X', 'ABCD')").toInt(), 2);
}

TEST_P(ParFatDb, FieldsAffectingMovementsAreStoredInTheOrderShown)
{
  ParametrosGeraisAtuais();
  // The name is stored in lowercase on purpose: it must still tick its item, and the save then
  // writes it in capitals.
  Exec("UPDATE zPAR SET CAMPOSAFETAMCONTAB = 'codloc;' WHERE CODCOLIGADA = 1");
  TfdParFat* f = Abre();
  QListWidget* l = f->clbCamposAfetamContab;
  EXPECT_EQ(l->count(), 88);
  EXPECT_EQ(f->clbCamposAfetamCalculo->count(), 74);
  EXPECT_EQ(f->clbCamposAfetamLanc->count(), 68);
  // Gives null for a text that is not in the list, which is why the tests assert on the pointer
  // before using it.
  const auto item = [l](const QString& Texto) {
    const auto achados = l->findItems(Texto, Qt::MatchExactly);
    return achados.isEmpty() ? nullptr : achados.first();
  };
  ASSERT_NE(item("Local de Estoque"), nullptr);
  EXPECT_EQ(item("Local de Estoque")->checkState(), Qt::Checked);
  ASSERT_NE(item("Rateio de centro de custo"), nullptr);
  ASSERT_NE(item("Centro de Custo( Item de Movimento )"), nullptr);
  // Ticked in the reverse of the displayed order, to show that the stored text follows the list
  // and not the clicks. TITMMOV.CODCCUSTO is ticked last and stored first, and a semicolon follows
  // each name, the last one included.
  item("Rateio de centro de custo")->setCheckState(Qt::Checked);
  item("Centro de Custo( Item de Movimento )")->setCheckState(Qt::Checked);
  Salva(f);
  EXPECT_EQ(Par("CAMPOSAFETAMCONTAB"), "TITMMOV.CODCCUSTO;CODLOC;RATCCU;");
  // nothing checked in a list stores nothing
  EXPECT_TRUE(Valor("SELECT CAMPOSAFETAMLANCAMENTO FROM zPAR WHERE CODCOLIGADA = 1").isNull());
}

TEST_P(ParFatDb, LineLimitChangedAfterSaveIsNotLostOnOk)
{
  TfdParFat* f = Abre();
  Salva(f);
  // The value is changed when the row has just been saved, so Ok must notice this new change and
  // ask again, not close at once as it does for an unchanged form.
  f->dbspnMaxLinMov->setValue(250);
  {
    qxui::Script s;
    s.Answer(mrYes, kParFatConfirma);
    f->btnOk->click();
  }
  EXPECT_EQ(f->ModalResult(), mrOk);
  EXPECT_EQ(Par("MAXLINHASFILTROMOV"), "250");
}

TEST_P(ParFatDb, ListsShowTheTextsAndStoreTheKeys)
{
  Exec("INSERT INTO GCALEND (CODIGO, NOME) VALUES ('CAL9', 'Pedreira Norte')");
  ParametrosGeraisAtuais();
  // Keys are stored first so that the opposite direction is checked as well: 'R' must show "Nome"
  // and 3 must show its own text.
  Exec("UPDATE zPAR SET CAMPODESCCFO = 'R', USACODIGOEAN = 3 WHERE CODCOLIGADA = 1");
  TfdParFat* f = Abre();
  EXPECT_EQ(f->Lista("CAMPODESCCFO")->currentText(), "Nome");
  EXPECT_EQ(f->Lista("USACODIGOEAN")->currentText(), "Obrigatório para Tipo Produto");
  // A text has a different key depending on the column: "Nome Fantasia" is N for CAMPODESCCFO but
  // F for CAMPODESCTRANSP. The calendar entry comes from the GCALEND row inserted above, so that
  // list is filled from a table.
  const struct {
    const char* Coluna;
    const char* Texto;
    const char* Gravado;
  } casos[] = {
      {"CAMPODESCCFO", "Nome Fantasia", "N"},      {"CAMPODESCFILIAL", "Nome", "N"},
      {"CAMPODESCTRANSP", "Nome Fantasia", "F"},   {"REMETENTEEMAIL", "Usuário Logado", "U"},
      {"CAMPODESCPRD", "Descrição Auxiliar", "A"}, {"USACODREDUZPROD", "Não Sequencial", "2"},
      {"USACODIGOEAN", "Usa Opcional", "1"},       {"ORDEMFICHAESTOQUE", "Ordem em que movimento afetou estoque", "2"},
      {"CODCALENDARIO", "Pedreira Norte", "CAL9"},
  };
  for (const auto& c : casos)
    Escolhe(f, c.Coluna, QString::fromUtf8(c.Texto));
  Salva(f);
  for (const auto& c : casos)
    EXPECT_EQ(Par(c.Coluna), c.Gravado) << c.Coluna;
}

TEST_P(ParFatDb, PeriodDatesAreTypedAsDatesAndABadOneIsRefused)
{
  TfdParFat* f = Abre();
  // Eight digits without separators are read as day, month and year, giving 1 February 2024.
  Digita(f, "DATAINICIOMOV", "01022024");
  {
    qxui::Script s;
    s.Answer(mrOk, "31/02/2024 não é uma data válida");
    Digita(f, "DATAFIMMOV", "31/02/2024");
  }
  // Typing again first clears the refused text. 29 February is accepted because 2024 is a leap
  // year.
  Digita(f, "DATAFIMMOV", "29/02/2024");
  Salva(f);
  EXPECT_EQ(Valor("SELECT DATAINICIOMOV FROM zPAR WHERE CODCOLIGADA = 1").toDateTime().date(), QDate(2024, 2, 1));
  EXPECT_EQ(Valor("SELECT DATAFIMMOV FROM zPAR WHERE CODCOLIGADA = 1").toDateTime().date(), QDate(2024, 2, 29));
}

TEST_P(ParFatDb, ClassificationUseBoxesFollowTheBitsAndRequireTheMask)
{
  ParametrosGeraisAtuais();
  // The use column is a set of bits: 5 is 1 + 4, which ticks the product box (1) and the movement
  // box (4) and leaves the movement item box (2) clear.
  Exec(
      "UPDATE zPAR SET USATABESTOQUE2 = 5, USATABESTOQUE4 = 0, MASCTABESTOQUE4 = NULL, USARMASCARATABOPCIONAL = 0 "
      "WHERE CODCOLIGADA = 1");
  TfdParFat* f = Abre();
  const auto caixa = [f](const char* Nome) { return f->findChild<QCheckBox*>(QString::fromLatin1(Nome)); };
  EXPECT_TRUE(caixa("cbT2Prd")->isChecked());
  EXPECT_FALSE(caixa("cbT2ItmMov")->isChecked());
  EXPECT_TRUE(caixa("cbT2Mov")->isChecked());
  EXPECT_FALSE(f->Edit("MASCTABESTOQUE1")->isEnabled());
  Marca(f, "cUSARMASCARATABOPCIONAL");
  EXPECT_TRUE(f->Edit("MASCTABESTOQUE1")->isEnabled());

  // Unticking the product box takes 1 from 5 and leaves 4. Ticking cbT4Mov puts table 4 in use
  // while its mask is null and masks have just been switched on, so the save is refused.
  Marca(f, "cbT2Prd");
  Marca(f, "cbT4Mov");
  Salva(f, QStringLiteral("deve ter um valor"));
  // The refused save must not store the valid change to table 2 either, so the old 5 is still
  // there.
  EXPECT_EQ(Par("USATABESTOQUE2"), "5");
  EXPECT_EQ(Par("USATABESTOQUE4"), "0");
  Marca(f, "cbT4Mov");  // unchecked again: the empty mask is allowed
  Salva(f);
  EXPECT_EQ(Par("USATABESTOQUE2"), "4");
  EXPECT_EQ(Par("USATABESTOQUE4"), "0");
  EXPECT_EQ(Par("USARMASCARATABOPCIONAL"), "1");
}

TEST_P(ParFatDb, BudgetControlEnablesItsControlsByVersion)
{
  Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('R$', 'Real')");
  TfdParFat* f = Abre();
  // The page has to be the current one, because isVisible is false for any widget on a hidden tab
  // page.
  f->pagctrlPar->setCurrentIndex(f->pagctrlPar->indexOf(f->tbsOrcamento->parentWidget()->parentWidget()));
  const struct {
    int Item;
    // Button 2 hides the period controls but keeps the descriptions open, button 1 enables
    // everything, and button 0 shows the period controls disabled and closes the descriptions.
    bool PeriodoVisivel, PeriodoHabilitado, Descricoes;
  } casos[] = {{2, false, false, true}, {1, true, true, true}, {0, true, false, false}};
  for (const auto& c : casos) {
    f->cCONTROLEORCAMENTO->Button(c.Item)->click();
    // The casts give the three different control types one common type, which the initializer list
    // needs.
    for (QWidget* w : {static_cast<QWidget*>(f->Lista("PERIODICIDADEORCAMENTO")),
                       static_cast<QWidget*>(f->Edit("DATAINICIALORCAMENTO")),
                       static_cast<QWidget*>(f->Lista("CODMOEDAORCAMENTO"))}) {
      EXPECT_EQ(w->isVisible(), c.PeriodoVisivel) << c.Item;
      EXPECT_EQ(w->isEnabled(), c.PeriodoHabilitado) << c.Item;
    }
    EXPECT_EQ(f->Edit("DESCRICAOORCADO")->isEnabled(), c.Descricoes) << c.Item;
  }
  // The last case left the controls disabled, so button 1 is chosen again before anything is typed
  // into them.
  f->cCONTROLEORCAMENTO->Button(1)->click();
  Escolhe(f, "PERIODICIDADEORCAMENTO", "Trimestral");
  Escolhe(f, "CODMOEDAORCAMENTO", "R$");
  Digita(f, "DATAINICIALORCAMENTO", "01/01/2025");
  Salva(f);
  EXPECT_EQ(Par("CONTROLEORCAMENTO"), "S");
  EXPECT_EQ(Par("PERIODICIDADEORCAMENTO"), "T");
  EXPECT_EQ(Par("CODMOEDAORCAMENTO"), "R$");
}

TEST_P(ParFatDb, PerProductGridIsConfirmedOnceAndClosesTheOriginalGrid)
{
  ParametrosGeraisAtuais();
  // Starts with the original grid in use and a mask without a dot, the state in which the
  // per-product grid cannot be chosen yet.
  Exec("UPDATE zPAR SET MASCCODPROD = '####', GRADENUMERADA2D = 0, USAGRDNUMERADA = 1 WHERE CODCOLIGADA = 1");
  TfdParFat* f = Abre();
  Ativa(f);
  auto* grade2d = f->findChild<QCheckBox*>(QStringLiteral("cGRADENUMERADA2D"));
  EntraEstoque(f);
  EXPECT_FALSE(grade2d->isEnabled());  // a mask without a dot
  EXPECT_TRUE(f->cUSAGRDNUMERADA->isEnabled());
  f->pagctrlProduto->setCurrentIndex(0);
  // The mask now has a dot, and entering the stock page again is what shows the check box enabled.
  Digita(f, "MASCCODPROD", "##.####");
  EntraEstoque(f);
  ASSERT_TRUE(grade2d->isEnabled());
  const QString pergunta = QStringLiteral("Confirma a ativação da Grade Numerada por Produto?");
  {
    qxui::Script s;
    s.Answer(mrNo, pergunta);
    grade2d->click();
  }
  // Answering No undoes the tick but leaves the box enabled, so the user can try again.
  EXPECT_FALSE(grade2d->isChecked());
  EXPECT_TRUE(grade2d->isEnabled());
  {
    qxui::Script s;
    s.Answer(mrYes, pergunta);
    grade2d->click();
  }
  EXPECT_TRUE(grade2d->isChecked());
  // After Yes the box is locked as well as ticked, so the choice cannot be undone in the form. The
  // original grid's switch and the shelf name close with it.
  EXPECT_FALSE(grade2d->isEnabled());
  EXPECT_FALSE(f->cUSAGRDNUMERADA->isEnabled());
  EXPECT_FALSE(f->Edit("NOMEPRATELEIRA")->isEnabled());
  Salva(f);
  EXPECT_EQ(Par("GRADENUMERADA2D"), "1");
  EXPECT_EQ(Par("MASCCODPROD"), "##.####");
}

TEST_P(ParFatDb, LeavingThePeriodsWarnsOfAnInvertedPeriod)
{
  ParametrosGeraisAtuais();
  // A case with invalid operation dates stores null in those columns, which leaves the movement
  // period as the only one that can raise a warning.
  const struct {
    const char* Nome;
    QDate InicioOper, FimOper;
    const char* Inicio;
    const char* Fim;
    QString Aviso;  // empty: none
  } casos[] = {
      {"movimentação invertida",
       {},
       {},
       "10/03/2024",
       "01/03/2024",
       QStringLiteral("Período de movimentação inválido !")},
      {"operação invertida", QDate(2024, 5, 1), QDate(2024, 4, 1), "01/03/2024", "10/03/2024",
       QStringLiteral("Período de operação inválido !")},
      {"períodos em ordem", QDate(2024, 4, 1), QDate(2024, 5, 1), "01/03/2024", "10/03/2024", QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The operation dates are written straight to the row, before the form opens, as there is no
    // edit to type them into.
    Exec("UPDATE zPAR SET DATAINICIOOPER = :1, DATAFIMOPER = :2 WHERE CODCOLIGADA = 1",
         {c.InicioOper.isValid() ? QVariant(c.InicioOper.startOfDay()) : QVariant(),
          c.FimOper.isValid() ? QVariant(c.FimOper.startOfDay()) : QVariant()});
    TfdParFat* f = Abre();
    Ativa(f);
    Digita(f, "DATAINICIOMOV", QString::fromLatin1(c.Inicio));
    Digita(f, "DATAFIMMOV", QString::fromLatin1(c.Fim));
    {
      qxui::Script s;
      if (!c.Aviso.isEmpty())
        s.Answer(mrOk, c.Aviso);
      // Moving the focus to a field outside the periods is what starts the check, so the script
      // must already hold the expected answer.
      f->Edit("NOMETABMENSAGEM")->setFocus();
    }
    // the focus goes back to the start of an inverted movement period (the operation
    // dates are bound but not shown)
    QCoreApplication::processEvents();
    // Only the first case has no operation dates, and it is the one with the inverted movement
    // period, so it alone checks where the focus returns.
    if (!c.InicioOper.isValid()) {
      EXPECT_EQ(QApplication::focusWidget(), f->Edit("DATAINICIOMOV"));
    }
    qxui::Script s;
    f->btnCancelar->click();
  }
}

TEST_P(ParFatDb, StockPageSwitchesEnableTheirControls)
{
  ParametrosGeraisAtuais();
  Exec("UPDATE zPAR SET FECHAESTOQUEPORSALDO = 0, CADNIVELESTPROD = '1' WHERE CODCOLIGADA = 1");
  TfdParFat* f = Abre();
  EntraEstoque(f);
  // With CADNIVELESTPROD at '1' the level list starts disabled, and ticking ckcNivel opens it.
  EXPECT_FALSE(f->Lista("NIVELLOCINFO")->isEnabled());
  EXPECT_TRUE(f->Edit("DATAFECHAMENTOESTOQUE")->isEnabled());
  EXPECT_FALSE(f->Edit("DATAFECHAMENTOESTOQUE3")->isEnabled());
  Marca(f, "ckcNivel");
  // Closing by balance swaps the dates that can be edited: the general one is disabled and
  // DATAFECHAMENTOESTOQUE3 is enabled.
  Marca(f, "cFECHAESTOQUEPORSALDO");
  EXPECT_TRUE(f->Lista("NIVELLOCINFO")->isEnabled());
  EXPECT_FALSE(f->Edit("DATAFECHAMENTOESTOQUE")->isEnabled());
  EXPECT_TRUE(f->Edit("DATAFECHAMENTOESTOQUE3")->isEnabled());
  Digita(f, "DATAFECHAMENTOESTOQUE3", "31/01/2024");  // balance dates ask nothing
  Escolhe(f, "NIVELLOCINFO", "Por Local");
  Salva(f);
  EXPECT_EQ(Valor("SELECT DATAFECHAMENTOESTOQUE3 FROM zPAR WHERE CODCOLIGADA = 1").toDateTime().date(),
            QDate(2024, 1, 31));
  EXPECT_EQ(Par("FECHAESTOQUEPORSALDO"), "1");
}

TEST_P(ParFatDb, ProductSubPagesStoreBalanceChecksPricesAndOptionalDates)
{
  Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('US$', 'Dólar')");
  ParametrosGeraisAtuais();
  // Both switches start off, so that the disabled state can be seen before they are clicked.
  Exec("UPDATE zPAR SET USAPRECOPROD3 = 0, EDICAOPRDDATAEXTRA1 = 0, LIMNEGSALDO2 = 'N' WHERE CODCOLIGADA = 1");
  TfdParFat* f = Abre();
  auto* preco3 = f->findChild<QGroupBox*>(QStringLiteral("gbxPreco3"));
  EXPECT_FALSE(preco3->isEnabled());
  EXPECT_FALSE(f->Edit("NOMEPRDDATAEXTRA1")->isEnabled());
  // The switches must be ticked before the typing below, because the fields they govern are
  // disabled until then.
  Marca(f, "dbchkPreco3");
  Marca(f, "cEDICAOPRDDATAEXTRA1");
  EXPECT_TRUE(preco3->isEnabled());
  EXPECT_TRUE(f->Edit("NOMEPRDDATAEXTRA1")->isEnabled());
  Digita(f, "NOMEDOPRECOPROD3", "Exportacao");
  Escolhe(f, "CODMOEPRECOPROD3", "US$");
  Digita(f, "NOMEPRDDATAEXTRA1", "Extracao");
  Escolhe(f, "LIMNEGSALDO2", "Avisa A");
  Escolhe(f, "LIMNEGESTMAXSALDO7", "Barra B");
  Salva(f);
  // Listed in the order of the columns read in the loop. The shown texts "Avisa A" and "Barra B"
  // are stored as the keys A and B.
  const QStringList esperado{"1", "Exportacao", "US$", "1", "Extracao", "A", "B"};
  QStringList gravado;
  for (const char* c : {"USAPRECOPROD3", "NOMEDOPRECOPROD3", "CODMOEPRECOPROD3", "EDICAOPRDDATAEXTRA1",
                        "NOMEPRDDATAEXTRA1", "LIMNEGSALDO2", "LIMNEGESTMAXSALDO7"})
    gravado << Par(c);
  EXPECT_EQ(gravado, esperado);
}

// The company's integrations show the fiscal-books switch and sub-page and the work-account
// switch; the stored release date is shown; the classification tables in use, the mask
// option, the monthly average cost and the default unit typed into its key reach the row.
TEST_P(ParFatDb, IntegrationsAndProductChoicesReachTheRow)
{
  // Puts the global integration function back when the test ends, even if a failed assertion
  // returns early, and then clears the cached parameters so that the next test does not inherit
  // the replaced integrations.
  struct TRestauraIntegracoes {
    decltype(IntegracoesColigada) Antes = IntegracoesColigada;
    ~TRestauraIntegracoes()
    {
      IntegracoesColigada = Antes;
      LimpaParametrosGerais();
    }
  } restaura;
  ParametrosGeraisAtuais();
  Exec(
      "UPDATE zPAR SET DATAULTIMALIBERACAOBASE = :1, USATABESTOQUE1 = 0, USATABESTOQUE2 = 1, NOMETABESTOQUE2 = "
      "'Classe', "
      "USATABESTOQUE3 = 0, NOMETABESTOQUE3 = 'Status', USACONTATRABALHO = 1 WHERE CODCOLIGADA = 1",
      {QDateTime(QDate(2026, 3, 15), QTime(0, 0))});
  Exec("INSERT INTO TUND (CODUND, DESCRICAO) VALUES ('M2', 'Metro quadrado')");
  const auto caixa = [](TfdParFat* F, const char* Nome) { return F->findChild<QCheckBox*>(QString::fromLatin1(Nome)); };
  // The page is two levels above tbsEscrituracaoFiscal, as with the stock page, so indexOf gets
  // that ancestor.
  const auto fiscal = [](TfdParFat* F) {
    return F->pagctrlProduto->isTabVisible(
        F->pagctrlProduto->indexOf(F->tbsEscrituracaoFiscal->parentWidget()->parentWidget()));
  };

  LimpaParametrosGerais();
  TfdParFat* f = Abre();
  // isHidden tells whether the widget itself was hidden. isVisible would also be false for a
  // widget that merely sits on a page not being shown.
  EXPECT_TRUE(caixa(f, "cSELECNATUREZA")->isHidden());
  EXPECT_TRUE(caixa(f, "dbchkContaTrabalho")->isHidden());
  EXPECT_FALSE(fiscal(f));
  EXPECT_TRUE(f->gbxTaxasFinanceiras->isHidden());
  EXPECT_FALSE(f->lUltimaDataLiberacao->isHidden());
  EXPECT_EQ(f->lUltimaDataLiberacao->text(), "Data Última Liberação: 15/03/2026");
  QComboBox* classif = f->Lista("TABCLASSIFGRPPRD");
  QStringList textos;
  for (int i = 0; i < classif->count(); ++i)
    textos << classif->itemText(i);
  // Table 2 is the only one of the first three marked as in use, so its name "Classe" follows the
  // empty choice while "Status" is left out.
  EXPECT_EQ(textos, QStringList({"Nenhuma", "Classe"}));

  Escolhe(f, "TABCLASSIFGRPPRD", "Classe");
  Escolhe(f, "MASCHIERARQPROD", "Completa com zeros a esquerda");
  Marca(f, "cCALCCUSTOMEDIOMENSAL");
  // an unknown unit is refused with the key's message, a known one is taken
  QLineEdit* und = f->dblkcmbUnd->Edit();
  {
    // The message comes when Tab leaves the field, so the script must cover the key presses as
    // well.
    qxui::Script s;
    s.Answer(mrOk, "Registro nao existente");
    und->setFocus();
    QTest::keyClicks(und, "XX");
    QTest::keyClick(und, Qt::Key_Tab);
  }
  // The refused "XX" is removed before the known unit is typed; otherwise the new keys would be
  // added to it.
  und->setFocus();
  und->selectAll();
  QTest::keyClick(und, Qt::Key_Delete);
  QTest::keyClicks(und, "M2");
  QTest::keyClick(und, Qt::Key_Tab);
  Salva(f);
  // Three one-character columns joined in reading order: 2 for the table, 2 for the mask choice
  // and 1 for the monthly cost.
  EXPECT_EQ(Par("TABCLASSIFGRPPRD") + Par("MASCHIERARQPROD") + Par("CALCCUSTOMEDIOMENSAL"), "221");
  EXPECT_EQ(Par("CODUNIDADEPROD"), "M2");
  f->close();

  // Replaces the global function with one that reports both integrations for whatever company is
  // asked.
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxTabro = true;
    i.IntegradoQxFabrix = true;
    return i;
  };
  // The parameters cached so far carry the earlier integrations, so they are dropped before the
  // form is opened again.
  LimpaParametrosGerais();
  f = Abre();
  EXPECT_FALSE(caixa(f, "cSELECNATUREZA")->isHidden());
  EXPECT_FALSE(caixa(f, "dbchkContaTrabalho")->isHidden());
  EXPECT_TRUE(fiscal(f));
  EXPECT_EQ(f->cIdPrdFrete->Filter(), "CODCOLIGADA = 1");
}

TEST_P(ParFatDb, DependentSwitchesFollowTheirMasters)
{
  ParametrosGeraisAtuais();
  // Starts with the masters and dependents in a mixed state, so that both the values on opening
  // and the changes made afterwards can be checked.
  Exec(
      "UPDATE zPAR SET USACODREDUZPROD = '1', COPIARCODREDUZ = 1, USARCONTRAPARTIDA = 1, USARPARTIDADOBRADA = 0, "
      "NUMEROLOTESEQ = 0, NUMLOTEREPETIDO = 0 WHERE CODCOLIGADA = 1");
  TfdParFat* f = Abre();
  const auto caixa = [f](const char* Nome) { return f->findChild<QCheckBox*>(QString::fromLatin1(Nome)); };
  EXPECT_TRUE(f->Edit("MASCCODREDUZPROD")->isEnabled());
  EXPECT_FALSE(f->Edit("MASCARANUMLOTE")->isEnabled());
  EXPECT_TRUE(caixa("cNUMLOTEREPETIDO")->isEnabled());

  // Choosing the non-sequential code must clear the copy switch as well as disable it, otherwise a
  // stale 1 would be stored.
  Escolhe(f, "USACODREDUZPROD", "Não Sequencial");
  EXPECT_FALSE(caixa("cCOPIARCODREDUZ")->isChecked());
  EXPECT_FALSE(caixa("cCOPIARCODREDUZ")->isEnabled());
  Escolhe(f, "USACODREDUZPROD", "Não Utiliza");
  EXPECT_FALSE(f->Edit("MASCCODREDUZPROD")->isEnabled());
  Escolhe(f, "USACODREDUZPROD", "Sequencial");
  // Going back to the sequential code enables the switch again but does not restore the tick it
  // had before.
  EXPECT_TRUE(caixa("cCOPIARCODREDUZ")->isEnabled());
  EXPECT_FALSE(caixa("cCOPIARCODREDUZ")->isChecked());
  EXPECT_TRUE(f->Edit("MASCCODREDUZPROD")->isEnabled());

  // Double entry excludes the counterpart switch, which is unticked and closed.
  Marca(f, "cUSARPARTIDADOBRADA");
  EXPECT_FALSE(caixa("cUSARCONTRAPARTIDA")->isChecked());
  EXPECT_FALSE(caixa("cUSARCONTRAPARTIDA")->isEnabled());

  // Sequential lot numbers open the lot mask and close the switch for repeated numbers.
  Marca(f, "cNUMEROLOTESEQ");
  EXPECT_TRUE(f->Edit("MASCARANUMLOTE")->isEnabled());
  EXPECT_FALSE(caixa("cNUMLOTEREPETIDO")->isEnabled());
  Digita(f, "MASCARANUMLOTE", "####");
  Salva(f);
  // Joined in order: double entry 1, counterpart 0, copy of the reduced code 0.
  EXPECT_EQ(Par("USARPARTIDADOBRADA") + Par("USARCONTRAPARTIDA") + Par("COPIARCODREDUZ"), "100");
}

TEST_P(ParFatDb, NoToTheManagementLevelQuestionRevertsTheLevelOnly)
{
  // A row of stock by location exists, so a change of level has data behind it and the form asks
  // before accepting it.
  Exec("INSERT INTO TPRDLOCINFO (CODCOLIGADA, IDPRDLOCINFO, IDPRD) VALUES (1, 1, 10)");
  TfdParFat* f = Abre();
  Marca(f, "ckcNivel");
  Digita(f, "NOMETABELAPROD", "Chapas");
  // The text shown before the change is kept, so that the return after No can be compared without
  // assuming which level is the default.
  const QString nivel = f->Lista("NIVELLOCINFO")->currentText();
  {
    qxui::Script s;
    s.Answer(mrNo, "Deseja, realmente, alterar o nível de gestão?");
    Escolhe(f, "NIVELLOCINFO", "Por Local");
  }
  // No takes back the level alone. The product table name typed before it stays, and the row is
  // still being edited.
  EXPECT_EQ(f->Lista("NIVELLOCINFO")->currentText(), nivel);
  EXPECT_EQ(f->Edit("NOMETABELAPROD")->text(), "Chapas");
  EXPECT_EQ(f->TPar->State(), dsEdit);
  {
    qxui::Script s;
    s.Answer(mrYes, "Deseja, realmente, alterar o nível de gestão?");
    Escolhe(f, "NIVELLOCINFO", "Por Filial");
  }
  Salva(f);
  EXPECT_EQ(Par("NIVELLOCINFO"), "2");
  // The column runs opposite to the check box: ticking ckcNivel stores 0, just as a stored 1
  // leaves the level list disabled on opening.
  EXPECT_EQ(Par("CADNIVELESTPROD"), "0");
  EXPECT_EQ(Par("NOMETABELAPROD"), "Chapas");
}

TEST_P(ParFatDb, LongHistoryIsConvertedOnceAndTheReducedCodeCounterStored)
{
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA) VALUES (1, 1, '01.001', 'Bloco')");
  Exec("INSERT INTO TPRDHISTORICO (CODCOLIGADA, IDPRD, HISTORICOCURTO) VALUES (1, 1, 'Bloco serrado')");
  TfdParFat* f = Abre();
  {
    qxui::Script s;
    // The question is raised by the click, while the texts themselves are checked after the save.
    s.Answer(mrYes, "A alteração de histórico curto para histórico longo");
    f->radLongo->click();
  }
  Salva(f);
  // The conversion moves the text: the long history receives it and the short one becomes null.
  EXPECT_EQ(Valor("SELECT HISTORICOLONGO FROM TPRDHISTORICO").toString(), "Bloco serrado");
  EXPECT_TRUE(Valor("SELECT HISTORICOCURTO FROM TPRDHISTORICO").isNull());
  EXPECT_EQ(Par("TIPOHISTORICO"), "1");
  {
    qxui::Script s;
    // The way back is closed, since a long text might not fit a short history; after the message
    // the long option must be selected again.
    s.Answer(mrOk, "Um histórico longo não pode ser alterado para um histórico curto !");
    f->radCurto->click();
  }
  EXPECT_TRUE(f->radLongo->isChecked());
  // only the counter changed: Ok asks and stores it
  f->SpinCodReduz->setValue(120);
  {
    qxui::Script s;
    s.Answer(mrYes, kParFatConfirma);
    f->btnOk->click();
  }
  EXPECT_EQ(f->ModalResult(), mrOk);
  // The counter is kept in GAUTOINC under a fixed key and not in zPAR, so a change to it alone
  // does not touch the parameter row's columns.
  EXPECT_EQ(Valor("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = "
                  "'CODIGOREDUZIDO'")
                .toInt(),
            120);
}

TEST_P(ParFatDb, MaskEditsTakeMaskCharactersAndRefuseEmptyRegistryMasks)
{
  TfdParFat* f = Abre();
  // Of the six keys typed, 9 and X are not mask characters and are dropped, leaving "#.#Q".
  Digita(f, "MASCCODPROD", "9X#.#Q");
  EXPECT_EQ(f->Edit("MASCCODPROD")->text(), "#.#Q");
  for (const char* coluna :
       {"MASCLOCAL", "MASCVENDEDOR", "MASCTABREPRES", "MASCFABRIC", "MASCNATUREZA", "MASCODTIPOAPL"}) {
    SCOPED_TRACE(coluna);
    {
      qxui::Script s;
      // The warning is raised on leaving the emptied field, which Digita does at the end of its
      // typing.
      s.Answer(mrOk, "Máscara nula inválida !");
      Digita(f, coluna, "");
    }
    // A mask is typed back at once, so that the next column is tested with this one valid again.
    Digita(f, coluna, "##");
  }
  // the product mask is checked when saving, not on leaving it
  Digita(f, "MASCCODPROD", "");
}

// Leaving the group of a classification table in use with its mask empty warns and gives
// the focus back to the mask; a table not in use is left freely.
TEST_P(ParFatDb, LeavingAClassificationGroupInUseWithoutMaskWarns)
{
  ParametrosGeraisAtuais();
  // Table 2 is in use and table 3 is not, both with null masks, so the use flag is the only
  // difference between the two groups.
  Exec(
      "UPDATE zPAR SET USATABESTOQUE2 = 1, MASCTABESTOQUE2 = NULL, USATABESTOQUE3 = 0, MASCTABESTOQUE3 = NULL, "
      "USARMASCARATABOPCIONAL = 1 WHERE CODCOLIGADA = 1");
  TfdParFat* f = Abre();
  f->pagctrlPar->setCurrentIndex(f->pagctrlPar->indexOf(f->tabshtClassificacao->parentWidget()->parentWidget()));
  // The check depends on real focus changes, which need the form to be the active window.
  Ativa(f);
  const auto nome = [f](int N) { return f->Edit(QStringLiteral("NOMETABESTOQUE%1").arg(N)); };
  nome(3)->setFocus();
  nome(2)->setFocus();  // leaving table 3, not in use: nothing
  {
    qxui::Script s;
    // Only now does the focus leave the group of table 2, the one that is in use without a mask.
    s.Answer(mrOk, "Máscara nula inválida !");
    nome(3)->setFocus();
  }
  // Pending events are run first, so that the focus has settled before it is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), f->Edit("MASCTABESTOQUE2"));
}

TEST_P(ParFatDb, SecondSessionGetsAReadOnlyFormAndACrashedOneKeepsNothing)
{
  ParametrosGeraisAtuais();
  const QString mensagem = QStringLiteral("Você não pode alterar a configuração do sistema");
  // A connection of its own plays the second session, because the lease has to be held by somebody
  // other than the form's session.
  auto outra = NewConnection(QStringLiteral("OUTRASESSAO"));
  // Held by a raw pointer and deleted on the last line, so that the lease is not given back before
  // the form has been opened again.
  auto* lease = new TExclusivoParFat(outra.get(), 1);
  ASSERT_TRUE(lease->Obtido());
  {
    TfdParFat* f = Abre(mensagem);
    EXPECT_TRUE(f->SomenteLeitura());
    EXPECT_FALSE(f->btnOk->isEnabled());
    // The read-only form leaves its dataset browsing, so no field can begin an edit.
    EXPECT_EQ(f->TPar->State(), dsBrowse);
    f->Close();
  }
  // another company is free meanwhile
  EXPECT_TRUE(TExclusivoParFat(Db, 2).Obtido());
  // the other program ends without giving the lease back
  if (IsPostgreSQL())
    outra->Close();
  else
    Exec("UPDATE ZEXCLUSIVO SET DONO = :1",
         {QStringLiteral("%1|2147483000|x").arg(TExclusivoParFat::Dono(QString()).section('|', 0, 0))});
  // The lease object still exists here. The form must get its own lease because the holder is
  // gone, on PostgreSQL through the closed connection and elsewhere through the rewritten owner
  // text.
  TfdParFat* f = Abre();
  EXPECT_FALSE(f->SomenteLeitura());
  EXPECT_EQ(f->TPar->State(), dsEdit);
  f->Close();
  // Deleted after the new form has closed, so its clean-up cannot disturb the checks above.
  delete lease;
}

// Reservations are refused while an active product of the company uses the old grid;
// products of another company or inactive ones do not count.
TEST_P(ParFatDb, ReservationsRefusedWhileProductsUseTheOldGrid)
{
  ParametrosGeraisAtuais();
  // Company 2 is added only if the session did not bring it, so the insert cannot hit an existing
  // row.
  if (Valor(QStringLiteral("SELECT COUNT(*) FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toInt() == 0)
    Exec("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Outra', '2', 'Outra')");
  struct TCaso {
    const char* Nome;
    int Coligada;
    int Inativo;
    bool Recusa;
  };
  // The three products differ in company and inactive flag alone; all carry the old grid code
  // 'G1', so just the first one should block.
  const TCaso casos[] = {
      {"ativo da coligada", 1, 0, true},
      {"inativo da coligada", 1, 1, false},
      {"ativo de outra coligada", 2, 0, false},
  };
  const QString recusa =
      QStringLiteral("Não pode utilizar recurso de reserva ! Existem produtos que usam grade Antiga.");
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TPRD");
    // Put back to 'N' on each pass, since an accepted case stores 'S' and the next click would
    // then untick the box.
    Exec("UPDATE zPAR SET USARESERVA = 'N' WHERE CODCOLIGADA = 1");
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, CODGRD, INATIVO) VALUES (:1, 1, '01.001', "
        "'Granito', 'G1', :2)",
        {c.Coligada, c.Inativo});
    TfdParFat* f = Abre();
    Marca(f, "cUsaReserva");
    // The tick is accepted by the form in all cases; the refusal comes when saving.
    Salva(f, c.Recusa ? recusa : QString());
    EXPECT_EQ(Par("USARESERVA"), c.Recusa ? "N" : "S");
    {
      // A refused save leaves the form open and editing, so it is cancelled before the next pass.
      qxui::Script s;
      f->btnCancelar->click();
    }
  }
}

// Tests written with TEST_P run only for an instantiated suite, so this line has to name the
// fixture.
QX_INSTANTIATE_DB_TEST(ParFatDb);

}  // namespace
