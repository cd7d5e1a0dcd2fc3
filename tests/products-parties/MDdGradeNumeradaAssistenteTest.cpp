// The numbered grid wizard walked with its buttons: a base product from another, grid
// products of checked cells, their refresh from the base, and a grid copied from another;
// a run that fails leaves nothing behind.
#include "MDdGradeNumeradaAssistente.h"
#include "RowsText.h"
#include "MDmGradeNumerada.h"
#include "ModuleSession.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include "ui/Actions.h"
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Seeds a small product catalogue and walks the numbered grid wizard over it as a user would,
// checking afterwards what each run wrote. SetUp leaves base product 10 with grid 7 (two rows by
// two columns), base product 12 without a grid and plain product 11 as a source to copy. The
// helpers open the wizard, move it page by page, set choices in its dataset and tick product
// cells; ProdutosDaGrade chains them into one complete run. Results are read back as text from the
// tables, so the expected strings depend on the seeded rows and counters.
class Assistente : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    // The default database name is a global, so the old value is kept and TearDown puts it back
    // for the tests that follow.
    FBancoAntigo = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    ParametrosGeraisAtuais();
    // The last four digits of the mask hold the cell: two for the row and two for the column. Row
    // 2 with column 1 under 01.001 gives 01.001.0201.
    Exec("UPDATE zPAR SET MASCCODPROD = '##.###.####', MASCHIERARQPROD = 1 WHERE CODCOLIGADA = 1");
    LimpaCachesModulo();
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO, PRODUTOBASE, PRECO1) VALUES "
        "(1, 9, '01', 'Granitos', 'P', 0, 0, NULL), (1, 10, '01.001', 'Granito', 'P', 0, 1, 100), (1, 11, '02', "
        "'Bloco', 'P', 0, NULL, 40), (1, 12, '01.003', 'Quartzito', 'P', 0, 1, NULL)");
    Exec(
        "INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, VALOR) VALUES (1, 10, 1, 'F1', 10), (1, 11, 1, "
        "'F1', 5)");
    Exec("INSERT INTO TGRADE (CODCOLIGADA, IDGRD, IDPRD, NOMELINHA, NOMECOLUNA) VALUES (1, 7, 10, 'Cor', 'Tamanho')");
    Exec(
        "INSERT INTO TLINHA (CODCOLIGADA, IDGRD, CODIGO, NSEQ, DESCRICAO, INATIVO) VALUES (1, 7, 'P', 1, 'PRETO', "
        "0), (1, 7, 'B', 2, 'BRANCO', 0)");
    // Columns have no description, so generated names end in the plain 1 or 2, as in "Granito,
    // PRETO, 1".
    Exec(
        "INSERT INTO TCOLUNA (CODCOLIGADA, IDGRD, CODIGO, NSEQ, DESCRICAO, INATIVO) VALUES (1, 7, '1', 1, NULL, 0), "
        "(1, 7, '2', 2, NULL, 0)");
    // The counters hold the last number used: the next product gets 101 and the next grid 8, which
    // the tests expect literally.
    Exec(
        "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDPRD', 100), (1, "
        "'T', 'IDGRD', 7)");
  }
  void TearDown() override
  {
    DefaultDatabaseName = FBancoAntigo;
    ModuleSession::TearDown();
  }
  std::unique_ptr<TfdGradeNumeradaAssistente> Abre()
  {
    auto w = std::make_unique<TfdGradeNumeradaAssistente>();
    // make_unique runs only the constructor, so this second construction step is called by hand
    // before the window is shown. The caller owns the window.
    w->AfterConstruction();
    w->show();
    w->GoToPage(0);
    return w;
  }
  static TDatabase* Banco()
  {
    TDatabase* d = nullptr;
    ResolveDatabase(d);
    return d;
  }
  static void Avanca(TfdGradeNumeradaAssistente* W)
  {
    // The enabled state is refreshed by hand, without waiting for the event loop. A failed ASSERT
    // leaves only this helper, not the test, so the page checks after a call tell whether the
    // wizard really moved.
    W->WizardAction()->Update();
    ASSERT_TRUE(W->btnNext->isEnabled());
    QTest::mouseClick(W->btnNext, Qt::LeftButton);
  }
  static void Escolhe(TfdGradeNumeradaAssistente* W, const char* Campo, int Valor)
  {
    TDataSet* q = W->Modulo->qWizard;
    // A dataset already being edited is left as it is, so several choices can be set in turn on
    // the same row. Nothing is posted here.
    if (q->State() != dsEdit && q->State() != dsInsert)
      q->Edit();
    q->FieldByName(QString::fromLatin1(Campo))->SetAsInteger(Valor);
  }
  // The product cells listed on the fourth page, checked by their codes.
  static void Marca(TfdGradeNumeradaAssistente* W, const QStringList& Codigos)
  {
    for (int i = 0; i < W->lvProdutos->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = W->lvProdutos->topLevelItem(i);
      // Every item is set, not just the wanted ones, so earlier ticks do not survive. A code that
      // is not listed is ignored silently.
      it->setCheckState(0, Codigos.contains(it->text(3)) ? Qt::Checked : Qt::Unchecked);
    }
  }
  static QStringList Listados(TfdGradeNumeradaAssistente* W)
  {
    QStringList r;
    for (int i = 0; i < W->lvProdutos->topLevelItemCount(); ++i)
      r << W->lvProdutos->topLevelItem(i)->text(1) + u'/' + W->lvProdutos->topLevelItem(i)->text(2) + u'/' +
               W->lvProdutos->topLevelItem(i)->text(3);
    return r;
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql, true); }
  // Runs the grid products option for base product 10 with the checked codes.
  void ProdutosDaGrade(QRadioButton* TfdGradeNumeradaAssistente::*Opcao, const QStringList& Codigos,
                       const QString& Mensagem, QStringList* Lista = nullptr)
  {
    auto w = Abre();
    Avanca(w.get());
    // The option comes as a pointer to member because the window it belongs to exists only after
    // Abre.
    QTest::mouseClick(w.get()->*Opcao, Qt::LeftButton);
    Avanca(w.get());
    ASSERT_EQ(w->PageControl->currentWidget(), w->Step3);
    Escolhe(w.get(), "IDPRDBASE", 10);
    Avanca(w.get());
    ASSERT_EQ(w->PageControl->currentWidget(), w->Step4);
    if (Lista)
      *Lista = Listados(w.get());
    Marca(w.get(), Codigos);
    Avanca(w.get());
    ASSERT_EQ(w->PageControl->currentWidget(), w->StepN);
    qxui::Script script;
    // The answer is queued before the click, since the message appears while the click is still
    // being handled.
    script.Answer(mrOk, Mensagem);
    QTest::mouseClick(w->btnExecutar, Qt::LeftButton);
  }

private:
  QString FBancoAntigo;
};

// A base product from product 02 with a new grid; the code is checked on leaving its page.
TEST_P(Assistente, CreatesABaseProductWithItsGrid)
{
  auto w = Abre();
  Avanca(w.get());
  QTest::mouseClick(w->rbCriaBase, Qt::LeftButton);
  Avanca(w.get());
  ASSERT_EQ(w->PageControl->currentWidget(), w->Step2);
  Escolhe(w.get(), "IDPRD", 11);
  QTest::keyClicks(w->eNovoProdutoBase, QStringLiteral("01.001"));
  QTest::keyClicks(w->eNomeLinha, QStringLiteral("COR"));
  QTest::keyClicks(w->eNomeColuna, QStringLiteral("medida"));
  {
    // The inner block ends this script before the one for the final message is created.
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("O produto 01.001 já existe!"));
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
  }
  EXPECT_EQ(w->PageControl->currentWidget(), w->Step2);
  w->eNovoProdutoBase->clear();
  w->WizardAction()->Update();
  EXPECT_FALSE(w->btnNext->isEnabled());
  EXPECT_FALSE(w->btnBack->isEnabled());
  QTest::keyClicks(w->eNovoProdutoBase, QStringLiteral("01.002"));
  Avanca(w.get());
  ASSERT_EQ(w->PageControl->currentWidget(), w->StepN);
  EXPECT_TRUE(w->reStepN->toPlainText().endsWith("será copiado com o código 01.002."));
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("Produto Base 01.002 criado com sucesso."));
  QTest::mouseClick(w->btnExecutar, Qt::LeftButton);
  // Name and price come from product 11, while the number follows the counter, 100 to 101. The
  // cast drops the decimals so the price compares as plain text.
  EXPECT_EQ(Linhas("SELECT IDPRD, NOMEFANTASIA, PRODUTOBASE, CAST(PRECO1 AS INTEGER) FROM TPRD WHERE CODIGOPRD = "
                   "'01.002'"),
            "101,Bloco,1,40");
  // The typed "COR" and "medida" are stored as "Cor" and "Medida".
  EXPECT_EQ(Linhas("SELECT IDGRD, NOMELINHA, NOMECOLUNA FROM TGRADE WHERE IDPRD = 101"), "8,Cor,Medida");
  EXPECT_EQ(Linhas("SELECT CODCFO FROM TPRDCFO WHERE IDPRD = 101"), "F1");
  EXPECT_FALSE(Banco()->InTransaction());
}

// Grid products of checked cells: a run whose third product fails (its code is already
// someone's) leaves nothing; without that product, three are made; a refresh of two after
// the base price changed; the cells offered follow the option.
TEST_P(Assistente, CreatesAndRefreshesGridProductsInOneRun)
{
  // Product 50 takes the code of row 2, column 1, without belonging to the grid.
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, INATIVO) VALUES (1, 50, '01.001.0201', "
      "'Avulso', 0)");
  QStringList lista;
  ProdutosDaGrade(&TfdGradeNumeradaAssistente::rbCriaProdutos, {"01.001.0101", "01.001.0102", "01.001.0201"},
                  QStringLiteral("Falha na criação dos produtos de grade:\r\nO produto 01.001.0201 já existe!"),
                  &lista);
  // The occupied code is still offered; the clash is found only on execution.
  EXPECT_EQ(lista, (QStringList{"Preto/1/01.001.0101", "Preto/2/01.001.0102", "Branco/1/01.001.0201",
                                "Branco/2/01.001.0202"}));
  // Numbers above 100 come from the counter, so product 50 is not counted. Zero here shows that
  // the cells made before the failure were undone too.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TPRD WHERE IDPRD > 100"), "0");
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TPRDCODIGO"), "0");
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TPRDCFO"), "2");
  EXPECT_FALSE(Banco()->InTransaction());

  Exec("DELETE FROM TPRD WHERE IDPRD = 50");
  ProdutosDaGrade(&TfdGradeNumeradaAssistente::rbCriaProdutos, {"01.001.0101", "01.001.0102", "01.001.0201"},
                  QStringLiteral("Produtos de grade criados com sucesso."));
  EXPECT_EQ(Linhas("SELECT CODIGOPRD, NOMEFANTASIA, CAST(PRECO1 AS INTEGER) FROM TPRD WHERE IDGRD = 7 ORDER BY "
                   "CODIGOPRD"),
            "01.001.0101,Granito, PRETO, 1,100;01.001.0102,Granito, PRETO, 2,100;01.001.0201,Granito, BRANCO, 1,100");
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TPRDCODIGO WHERE TIPO = 1"), "3");

  Exec("UPDATE TPRD SET PRECO1 = 120 WHERE IDPRD = 10");
  ProdutosDaGrade(&TfdGradeNumeradaAssistente::rbAtualizaProdutos, {"01.001.0101", "01.001.0201"},
                  QStringLiteral("Produtos de grade atualizados com sucesso."), &lista);
  // A refresh lists only cells that have a product, so 01.001.0202, never created, is absent.
  EXPECT_EQ(lista, (QStringList{"Preto/1/01.001.0101", "Preto/2/01.001.0102", "Branco/1/01.001.0201"}));
  // The unticked 01.001.0102 keeps the old price of 100.
  EXPECT_EQ(Linhas("SELECT CODIGOPRD, CAST(PRECO1 AS INTEGER) FROM TPRD WHERE IDGRD = 7 ORDER BY CODIGOPRD"),
            "01.001.0101,120;01.001.0102,100;01.001.0201,120");
}

// A new grid for base product 01.003 with the rows and columns of grid 7.
TEST_P(Assistente, CopiesAGridFromAnother)
{
  auto w = Abre();
  Avanca(w.get());
  QTest::mouseClick(w->rbCopiaGrade, Qt::LeftButton);
  Avanca(w.get());
  ASSERT_EQ(w->PageControl->currentWidget(), w->Step5);
  Escolhe(w.get(), "IDGRD", 7);
  Escolhe(w.get(), "IDPRDBASE", 12);
  Avanca(w.get());
  ASSERT_EQ(w->PageControl->currentWidget(), w->StepN);
  QTest::mouseClick(w->btnExecutar, Qt::LeftButton);
  EXPECT_EQ(Linhas("SELECT IDGRD, NOMELINHA, NOMECOLUNA FROM TGRADE WHERE IDPRD = 12"), "8,Cor,Tamanho");
  // Ordering by NSEQ shows that the sequence was copied as well: by code, B would come before P.
  EXPECT_EQ(Linhas("SELECT CODIGO FROM TLINHA WHERE IDGRD = 8 ORDER BY NSEQ"), "P;B");
  EXPECT_EQ(Linhas("SELECT CODIGO FROM TCOLUNA WHERE IDGRD = 8 ORDER BY NSEQ"), "1;2");
}

// Parameterised tests run only through an instantiation; without this line none of the three would
// execute.
QX_INSTANTIATE_DB_TEST(Assistente);

}  // namespace
