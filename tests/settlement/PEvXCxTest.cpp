// "Extratos de Caixa" as a user drives it from Financeiro: an account typed, lines typed
// and saved, the list and the balances read.
#include "CadastrosMenuFixture.h"
#include "PEuParam.h"
#include "PEmXCx.h"
#include "PEvXCx.h"
#include "QXSBDE.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

namespace {

// Each test here starts from a logged-in program with cash accounts CX1 and CX2 at zero, so every
// balance it expects is the sum of the lines that test writes. The window is driven through its
// controls, and results are read both from its labels and grid and from the tables.
class ExtratoJanela : public CadastrosMenu {
protected:
  void SetUp() override
  {
    // The copy is taken before the base start-up runs, so it holds the values from before the
    // program touched them.
    FParametros = *ParametrosPecuno();
    CadastrosMenu::SetUp();
    for (const char* c : {"CX1", "CX2"})
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, "
                                      "SALDONAOCOMPENSADO) VALUES (1, :1, :2, 1, 0, 0)"),
                       {QString::fromLatin1(c), QString::fromLatin1(c)});
    // The branch is added only when absent, so one already present is neither duplicated nor
    // changed.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1"), {}))
      Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')"));
  }
  void TearDown() override
  {
    // The base closes the windows first, so they live out their time with the parameters they ran
    // under. Then the contents are written back through the pointer, or a flag set by one test
    // would reach the next.
    CadastrosMenu::TearDown();
    *ParametrosPecuno() = FParametros;
  }
  // The window on CX1 for March 2025.
  TfvXCx* AbreConta()
  {
    // Abre gives null when the command is missing or the active window is of another type, so
    // callers assert the result before using it.
    TfvXCx* j = Abre<TfvXCx>("mnuFinXCX");
    if (!j)
      return nullptr;
    Digita(j->edtDataInicial, QStringLiteral("01/03/2025"));
    Digita(j->edtDataFinal, QStringLiteral("31/03/2025"));
    Digita(j->edtConta, QStringLiteral("CX1"));
    return j;
  }
  // Fills only the four fields every line has. The caller clicks btnNovo first, picks a type or
  // destination account itself, and clicks btnSalvar to store the line.
  static void Preenche(TfvXCx* J, const QString& Data, const QString& Documento, const QString& Historico,
                       const QString& Valor)
  {
    Digita(J->edtData, Data);
    Digita(J->edtDocumento, Documento);
    Digita(J->edtHistorico, Historico);
    Digita(J->edtValor, Valor);
  }
  // The empty QVariant handed in as fallback would convert to 0, so the checks for "nothing there"
  // use COUNT(*), which always yields a row.
  QVariant Valor(const QString& Sql) { return ExecSQLValorDB(Db, Sql, {}, QVariant()); }

private:
  TPECXParametros FParametros;
};

TEST_P(ExtratoJanela, SaqueETransferenciaDigitados)
{
  TfvXCx* j = AbreConta();
  ASSERT_TRUE(j);
  EXPECT_LE(j->minimumWidth(), 1366);
  EXPECT_LE(j->minimumHeight(), 768);
  ASSERT_TRUE(j->btnNovo->isEnabled());
  j->btnNovo->click();
  // The type is left as btnNovo sets it, which gives a withdrawal: 150,25 is typed unsigned and
  // listed as -150,25. The comma in the history must come back intact.
  Preenche(j, QStringLiteral("10/03/2025"), QStringLiteral("77"), QStringLiteral("Pagamento Silva, Joao"),
           QStringLiteral("150,25"));
  j->btnSalvar->click();
  QCoreApplication::processEvents();

  j->btnNovo->click();
  j->cbTipo->setFocus();
  QTest::keyClick(j->cbTipo, Qt::Key_Down);
  QTest::keyClick(j->cbTipo, Qt::Key_Down);
  // Selection depends on the order of the combo's entries, so the type reached is asserted before
  // anything is typed under it.
  ASSERT_EQ(j->cbTipo->currentData().toInt(), 3);
  Preenche(j, QStringLiteral("11/03/2025"), QStringLiteral("78"), QStringLiteral("Para o banco"),
           QStringLiteral("100"));
  Digita(j->edtContaDestino, QStringLiteral("CX2"));
  j->btnSalvar->click();
  QCoreApplication::processEvents();

  ASSERT_EQ(j->grdExtrato->rowCount(), 2);
  EXPECT_EQ(j->grdExtrato->item(0, 4)->text(), QStringLiteral("Pagamento Silva, Joao"));
  EXPECT_EQ(j->grdExtrato->item(0, 5)->text(), QStringLiteral("-150,25"));
  EXPECT_EQ(j->grdExtrato->item(1, 2)->text(), QStringLiteral("Saque Transferência"));
  // Both lines are pending: -150,25 - 100,00 = -250,25. The other balance stays at zero because
  // nothing has been compensated.
  EXPECT_EQ(j->lblSaldoNaoCompensado->text(), QStringLiteral("-250,25"));
  EXPECT_EQ(j->lblSaldoInstantaneo->text(), QStringLiteral("0,00"));
  // Saving the transfer also writes its counterpart, a line of type 4 in CX2, and raises that
  // account's pending balance by the same 100.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT VALOR FROM FXCX WHERE CODCXA = 'CX2' AND TIPO = 4")).toDouble(), 100.0);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT SALDONAOCOMPENSADO FROM FCXA WHERE CODCXA = 'CX2'")).toDouble(), 100.0);
}

TEST_P(ExtratoJanela, DataInvalidaMantemALinha)
{
  TfvXCx* j = AbreConta();
  ASSERT_TRUE(j);
  j->btnNovo->click();
  Preenche(j, QStringLiteral("31/02/2025"), QStringLiteral("5"), QStringLiteral("Troco"), QStringLiteral("10"));
  {
    // Answers are queued before the click because click() runs the handler at once, and a modal
    // message would otherwise wait inside it.
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("\"31/02/2025\" não é uma data válida."));
    j->btnSalvar->click();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(), 0);
  EXPECT_TRUE(j->btnSalvar->isEnabled());
  EXPECT_EQ(j->edtHistorico->text(), QStringLiteral("Troco"));
  // Only the date is retyped; the other fields must have survived the refusal. 28/02 falls before
  // the window's period, which starts on 01/03, so the result is looked up in the table and not in
  // the list.
  Digita(j->edtData, QStringLiteral("28/02/2025"));
  j->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE HISTORICO = 'Troco'")).toInt(), 1);
}

// A foreign-currency account: the line typed in its currency, its value in reais at the day's
// quotation in the list, the currency beside the balances; a national account shows neither.
TEST_P(ExtratoJanela, ContaEmMoedaEstrangeira)
{
  // Set before the window is opened; TearDown puts the old value back.
  ParametrosPecuno()->UsarMultiplasMoedas = true;
  Exec(
      QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM) VALUES ('US$', 'Dólar', 4, "
                     "0)"));
  // The factor is stored scaled by the currency's 4 decimal places: 30000 stands for 3,0000 reais
  // per dollar. Its date is that of the line typed below.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, "
                                  "30000)"),
                   {QDate(2025, 3, 10).startOfDay()});
  Exec(
      QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, SALDONAOCOMPENSADO, "
                     "CODMOEDA) VALUES (1, 'CXU', 'Conta em dólar', 1, 0, 0, 'US$')"));
  TfvXCx* j = AbreConta();
  ASSERT_TRUE(j);
  Digita(j->edtConta, QStringLiteral("CXU"));
  j->btnAtualizar->click();
  EXPECT_FALSE(j->lblMoeda->isHidden());
  EXPECT_EQ(j->lblMoeda->text(), QStringLiteral("Moeda: US$"));
  j->btnNovo->click();
  j->cbTipo->setFocus();
  QTest::keyClick(j->cbTipo, Qt::Key_Down);
  ASSERT_EQ(j->cbTipo->currentData().toInt(), 2);
  Preenche(j, QStringLiteral("10/03/2025"), QStringLiteral("9"), QStringLiteral("Remessa, exterior"),
           QStringLiteral("100,50"));
  j->btnSalvar->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(j->grdExtrato->rowCount(), 1);
  EXPECT_FALSE(j->grdExtrato->isColumnHidden(7));
  EXPECT_EQ(j->grdExtrato->item(0, 5)->text(), QStringLiteral("100,50"));
  // 100,50 x 3,0000 = 301,50 in reais, while column 5 and the balances stay in the account's own
  // currency.
  EXPECT_EQ(j->grdExtrato->item(0, 7)->text(), QStringLiteral("301,50"));
  EXPECT_EQ(j->lblSaldoNaoCompensado->text(), QStringLiteral("100,50"));
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT VALOREMREAIS FROM FXCX WHERE CODCXA = 'CXU'")).toDouble(), 301.5);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT SALDONAOCOMPENSADO FROM FCXA WHERE CODCXA = 'CXU'")).toDouble(), 100.5);

  Digita(j->edtConta, QStringLiteral("CX1"));
  j->btnAtualizar->click();
  EXPECT_TRUE(j->lblMoeda->isHidden());
  EXPECT_TRUE(j->grdExtrato->isColumnHidden(7));
  EXPECT_EQ(j->grdExtrato->rowCount(), 0);
}

TEST_P(ExtratoJanela, OperacoesNaLinhaEscolhida)
{
  // a settlement deposit that another module wrote
  TfPEmXCx* m = GetPEmXCx();
  // Releases the module when the test ends, including when a failed ASSERT returns early.
  struct TSolta {
    ~TSolta() { ReleasePEmXCx(); }
  } solta;
  m->IncluiExtrato(0, {{QStringLiteral("TIPO"), QStringLiteral("5")},
                       {QStringLiteral("CODCOLCXA"), QStringLiteral("1")},
                       {QStringLiteral("CODCXA"), QStringLiteral("CX1")},
                       {QStringLiteral("CODFILIAL"), QStringLiteral("1")},
                       {QStringLiteral("DATA"), QStringLiteral("10/03/2025")},
                       {QStringLiteral("NUMERODOCUMENTO"), QStringLiteral("B1")},
                       {QStringLiteral("VALOR"), QStringLiteral("300")}});
  TfvXCx* j = AbreConta();
  ASSERT_TRUE(j);
  j->btnNovo->click();
  Preenche(j, QStringLiteral("11/03/2025"), QStringLiteral("9"), QStringLiteral("Saque"), QStringLiteral("50"));
  j->btnSalvar->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(j->grdExtrato->rowCount(), 2);
  // Clicks the centre of a cell through the viewport, whose coordinates visualItemRect uses, so
  // the row is chosen by a real mouse event. The row must exist, since item() is null otherwise.
  const auto clica = [j](int Linha) {
    QTest::mouseClick(j->grdExtrato->viewport(), Qt::LeftButton, {},
                      j->grdExtrato->visualItemRect(j->grdExtrato->item(Linha, 1)).center());
    QCoreApplication::processEvents();
  };

  // the pending withdrawal: an impossible date moves nothing, a good one compensates it
  clica(1);
  ASSERT_TRUE(j->btnCompensar->isEnabled());
  EXPECT_FALSE(j->btnDescompensar->isEnabled());
  {
    qxui::Script s;
    s.AnswerInput(QStringLiteral("31/02/2025"));
    s.Answer(mrOk, QStringLiteral("\"31/02/2025\" não é uma data válida."));
    j->btnCompensar->click();
    QCoreApplication::processEvents();
  }
  // Still 300 - 50 = 250, all of it pending.
  EXPECT_EQ(j->lblSaldoNaoCompensado->text(), QStringLiteral("250,00"));
  EXPECT_EQ(j->lblSaldoInstantaneo->text(), QStringLiteral("0,00"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE COMPENSADO = 1")).toInt(), 0);
  {
    qxui::Script s;
    s.AnswerInput(QStringLiteral("12/03/2025"));
    // The No answers a question asked after the date; the line still ends up compensated, with
    // RECONCILIADO at 0.
    s.Answer(mrNo);
    j->btnCompensar->click();
    QCoreApplication::processEvents();
  }
  // Compensating moves the -50 from one balance to the other: 250 + 50 = 300 pending, and 0 - 50 =
  // -50.
  EXPECT_EQ(j->lblSaldoNaoCompensado->text(), QStringLiteral("300,00"));
  EXPECT_EQ(j->lblSaldoInstantaneo->text(), QStringLiteral("-50,00"));
  EXPECT_EQ(j->grdExtrato->item(1, 6)->text(), QStringLiteral("Sim"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE COMPENSADO = 1 AND RECONCILIADO = 0")).toInt(), 1);

  // the settlement deposit reversed: the reversing line is listed
  clica(0);
  ASSERT_TRUE(j->btnEstornar->isEnabled());
  {
    qxui::Script s;
    s.AnswerInput(QStringLiteral("15/03/2025"));
    j->btnEstornar->click();
    QCoreApplication::processEvents();
  }
  // Reversal keeps the deposit and adds an opposite line on the date given, so the pending balance
  // goes from 300 to 0.
  ASSERT_EQ(j->grdExtrato->rowCount(), 3);
  EXPECT_EQ(j->grdExtrato->item(2, 1)->text(), QStringLiteral("15/03/2025"));
  EXPECT_EQ(j->grdExtrato->item(2, 2)->text(), QStringLiteral("Saque Canc. Baixa"));
  EXPECT_EQ(j->grdExtrato->item(2, 5)->text(), QStringLiteral("-300,00"));
  EXPECT_EQ(j->lblSaldoNaoCompensado->text(), QStringLiteral("0,00"));
  clica(0);
  // The deposit is selected again to show that a line already reversed cannot be reversed twice.
  EXPECT_FALSE(j->btnEstornar->isEnabled());
}

// TEST_P bodies only run once their suite is instantiated.
QX_INSTANTIATE_DB_TEST(ExtratoJanela);

}  // namespace
