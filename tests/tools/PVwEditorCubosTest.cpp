/*
 * Takes a stored cube through the editing wizard page by page and checks what finishing leaves in
 * the database. The setup stores cube 5 with parameters, a user's view and a user's variable, and
 * both tests expect it back under id 6. One changes the sentence and must be warned; the other
 * leaves it alone and must not be. Pages are reached only by pressing Next in order, so each check
 * belongs to the page open at that moment.
 */
#include "CubeViewFixture.h"
#include "PVwEditorCubos.h"
#include "QXSHelp.h"
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace {

using qxtest::S;

class CubeEditor : public qxtest::CubeViewTest {
protected:
  void SetUp() override
  {
    // The base setup goes first, since the statements below need its database.
    CubeViewTest::SetUp();
    // The stored cube: values by region and year, products in the query area, regions
    // ranked by the value ascending, the value with three decimals.
    TDCube c;
    c.DCRecordSource = S("SELECT REGIAO, PRODUTO, ANO, VALOR FROM FATO WHERE REGIAO <> :$REG_S");
    c.AddField("VALOR", "Valor", DCData)->SetNumberFormat(S("      #,##0.000;      (#,##0.000)"));
    c.AddField("PRODUTO", "Produto", DCPage);
    TDCubeField* r = c.AddField("REGIAO", S("Região"), DCRow);
    c.AddField("ANO", "Ano", DCColumn);
    // The index 0 is VALOR, the first field added. Adding the fields in another order would rank
    // the regions by something else.
    r->SetRankField(0);
    r->SetRankOrder(DCRankAscending);
    r->SetSubTotalFunction(2);
    const QByteArray b = c.SaveToBytes(false);
    // The data date is filled in so that the test can see it being emptied when the edited cube is
    // stored.
    Exec(S("INSERT INTO QCUBO (IDCUBO, IDTIPOCUBO, NOME, CUBO, TAMANHO, CODCOLIGADA, CODSISTEMA, SALVARVISAOUSR, "
           "DATAATUALIZACAO) VALUES (5, 3, 'Vendas', :1, :2, 0, 'T', 'T', :3)"),
         {b, int(b.size()), QDateTime(QDate(2026, 1, 2), QTime(3, 4))});
    Exec(S("INSERT INTO QCUBOPARAMS (IDCUBO, PARAMS) VALUES (5, '$REG_S=SUL')"));
    Exec(S("INSERT INTO QCUBOUSRVIEW (CODUSUARIO, IDCUBO, LAYOUT) VALUES ('ANA', 5, 'x')"));
    Exec(S("INSERT INTO QCUBOUSRVAR (IDCUBO, CODUSUARIO, VARIAVEL, VALOR) VALUES (5, 'BIA', 'REG_S', 'SUL')"));
  }
  // Keeps the order of the list, so the comparisons below check the order of the fields as well as
  // their names.
  static QStringList Itens(QListWidget* L)
  {
    QStringList r;
    for (int i = 0; i < L->count(); ++i)
      r << L->item(i)->text();
    return r;
  }
};

TEST_P(CubeEditor, ChangedSentenceKeepsTheAreasAndFormatsAndStoresUnderANewId)
{
  TfwEditorCubos w;
  EXPECT_EQ(ComponentHelpContext(w.Step3), 120020);
  // Loaded before the form is shown, so the first page already has the name and type.
  w.LoadCube(5);
  EXPECT_EQ(w.edCubeName->text(), S("Vendas"));
  EXPECT_EQ(w.CubeTypeId(), 3);
  w.Show();
  w.btnNext->click();
  EXPECT_EQ(w.mSQL->toPlainText(), S("SELECT REGIAO, PRODUTO, ANO, VALOR FROM FATO WHERE REGIAO <> :$REG_S"));
  // PRODUTO leaves the sentence, QTD comes in, and a new variable of the user's.
  w.mSQL->setPlainText(S("SELECT REGIAO, ANO, VALOR, QTD FROM FATO WHERE REGIAO <> :$REG_S AND PRODUTO <> :$PROD_S"));
  {
    // Both messages belong to this one step: the first is about the users' views, the second about
    // their variables.
    qxui::Script s;
    s.Answer(mrOk, S("Ao finalizar a edição do cubo suas visualizações por usuário"));
    s.Answer(mrOk, S("Ao finalizar a edição do cubo as associações de variáveis"));
    w.btnNext->click();
  }
  ASSERT_EQ(w.GetActivePage(), w.Step2);
  EXPECT_TRUE(w.VariablesChanged);
  // QTD is offered as a field but lands in no area, while the remaining fields keep theirs.
  EXPECT_EQ(Itens(w.ListFields), QStringList({S("REGIAO"), S("ANO"), S("VALOR"), S("QTD")}));
  EXPECT_EQ(Itens(w.ListRowFields), QStringList({S("REGIAO")}));
  EXPECT_EQ(Itens(w.ListColFields), QStringList({S("ANO")}));
  EXPECT_EQ(Itens(w.ListDataFields), QStringList({S("VALOR")}));
  // PRODUTO was the only field of the query area and left with the sentence.
  EXPECT_TRUE(Itens(w.ListPageFields).isEmpty());
  w.btnNext->click();
  ASSERT_EQ(w.GetActivePage(), w.Step3);
  const TCubeWizardField* valor = w.FindWizardField(S("VALOR"));
  EXPECT_EQ(valor->Mask, 2);
  // The three decimals are read back from the 0.000 of the stored number format.
  EXPECT_EQ(valor->NumCasasDec, 3);
  const TCubeWizardField* regiao = w.FindWizardField(S("REGIAO"));
  EXPECT_EQ(regiao->Caption, S("Região"));
  // The stored rank index appears here as a field name, so it still points to VALOR although the
  // field list has changed.
  EXPECT_EQ(regiao->RankOn, S("VALOR"));
  EXPECT_TRUE(regiao->RankAsc);
  EXPECT_EQ(regiao->Totalize, 2);
  w.btnNext->click();
  ASSERT_EQ(w.GetActivePage(), w.Step4);
  EXPECT_FALSE(w.edCubeName->isEnabled());
  // This step does the storing, and the last page shows only once it has succeeded.
  w.btnNext->click();
  ASSERT_EQ(w.GetActivePage(), w.StepN);

  // The cube moves from 5 to 6: a new row is written and the old one is removed.
  EXPECT_EQ(w.NewIdCubo, 6);
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBO WHERE IDCUBO = 5")), 0);
  EXPECT_TRUE(Valor(S("SELECT DATAATUALIZACAO FROM QCUBO WHERE IDCUBO = 6")).isNull());
  EXPECT_EQ(Valor(S("SELECT USRULTALTER FROM QCUBO WHERE IDCUBO = 6")).toString(), S("ANA"));
  EXPECT_EQ(Conta(S("SELECT IDTIPOCUBO FROM QCUBO WHERE IDCUBO = 6")), 3);
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOUSRVIEW")), 0);
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOPARAMS")), 0);
  // Bia keeps her value and gets a row for the new variable.
  EXPECT_EQ(Valor(S("SELECT VALOR FROM QCUBOUSRVAR WHERE IDCUBO = 6 AND VARIAVEL = 'REG_S'")).toString(), S("SUL"));
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOUSRVAR WHERE IDCUBO = 6 AND CODUSUARIO = 'BIA' AND VARIAVEL = "
                    "'PROD_S'")),
            1);
  TDCube lido;
  lido.LoadFromBytes(Valor(S("SELECT CUBO FROM QCUBO WHERE IDCUBO = 6")).toByteArray());
  EXPECT_EQ(lido.FindField(S("PRODUTO")), nullptr);
  // A field left outside the areas is not stored in the cube, though the sentence selects it.
  EXPECT_EQ(lido.FindField(S("QTD")), nullptr);
  EXPECT_EQ(lido.FindField(S("VALOR"))->NumberFormat(), S("      #,##0.000;      (#,##0.000)"));
  EXPECT_EQ(lido.FindField(S("REGIAO"))->RankOrder(), DCRankAscending);
}

TEST_P(CubeEditor, UnchangedSentenceWarnsOfNothingYetDropsViewsAndParameters)
{
  TfwEditorCubos w;
  w.LoadCube(5);
  w.Show();
  {
    qxui::Script s;  // no warning expected
    // Five steps lead from the first page to the last. The second one leaves the sentence page,
    // where a changed sentence would have brought up the messages.
    w.btnNext->click();
    w.btnNext->click();
    EXPECT_FALSE(w.VariablesChanged);
    w.btnNext->click();
    w.btnNext->click();
    w.btnNext->click();
  }
  ASSERT_EQ(w.GetActivePage(), w.StepN);
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOUSRVIEW")), 0);
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOPARAMS")), 0);
  // Bia's one value moves to the new id, and no row is added because the sentence has no new
  // variable.
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOUSRVAR WHERE IDCUBO = 6")), 1);
}

QX_INSTANTIATE_DB_TEST(CubeEditor);

}  // namespace
