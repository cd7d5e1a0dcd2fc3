/*
 * Exercises TfdContDlg, the dialog for accounting links and their apportionment, on two in-memory
 * data sets that stand in for a registry's tables, and then the department lookup of
 * TdmLkContabil. A test builds the data sets, passes them to Prepara, shows the dialog, types and
 * clicks, and reads the data sets back. The fourth argument of Prepara picks the mode and must
 * agree with the amount column: true with PERCENTUAL, false with VALOR. The dialog works on the
 * caller's data sets by pointer, so they have to outlive it.
 */
#include "CCustoFixture.h"
#include "LookupTyping.h"
#include "QXSCodeEdit.h"
#include "Calculadora.h"
#include "PlenorbQX.h"
#include "MDdContab.h"
#include "QXSControls.h"
#include "QXSDataLkp.h"
#include "QXSDictionary.h"
#include "QXSLookupsColigada.h"
#include "db/TParams.h"
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include "UiScript.h"
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include "db/TField.h"
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

// The accounting-links dialog in value mode over in-memory links of one register.
class ContDlgValor : public CCustoSession {};

// Opening the apportionment page on a link without rows should fill them from the account's
// percentages in CRATEIOPC.
TEST_P(ContDlgValor, AnEmptyApportionmentTakesTheAccountsDefault)
{
  PlanoDeContas();
  if (!ExisteTabela(Main.get(), QStringLiteral("CRATEIOPC")))
    Exec(
        QStringLiteral("CREATE TABLE CRATEIOPC (CODCOLIGADA SMALLINT NOT NULL, CODCONTA VARCHAR(40) NOT NULL, "
                       "CODCOLGERENCIAL SMALLINT NOT NULL, CODGERENCIAL VARCHAR(40) NOT NULL, PERCENTUAL NUMERIC(15, "
                       "4), PRIMARY KEY (CODCOLIGADA, CODCONTA, CODCOLGERENCIAL, CODGERENCIAL))"));
  // The three shares of 1.1.01 add up to 99.99, so rounding leaves a remainder to place. 1.1.02
  // has a row too, which shows that its empty result comes from the account's own setting and not
  // from a lack of percentages.
  Exec(
      QStringLiteral("INSERT INTO CRATEIOPC (CODCOLIGADA, CODCONTA, CODCOLGERENCIAL, CODGERENCIAL, PERCENTUAL) "
                     "VALUES (1, '1.1.01', 1, 'G1', 33.33), (1, '1.1.01', 1, 'G2', 33.33), (1, '1.1.01', 0, 'G3', "
                     "33.33), (1, '1.1.02', 1, 'G9', 100)"));
  TQXSClientDataSet contas;
  contas.FieldDefs()->Add(QStringLiteral("IDFILCONT"), ftInteger);
  contas.FieldDefs()->Add(QStringLiteral("TIPO"), ftInteger);
  contas.FieldDefs()->Add(QStringLiteral("CODCOLCONTA"), ftInteger);
  contas.FieldDefs()->Add(QStringLiteral("CODCONTA"), ftString, 40);
  contas.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
  contas.CreateDataSet();
  TQXSClientDataSet rateio;
  for (const char* n : {"IDFILCONT", "TIPO", "CODCOLIGADA", "CODCOLCONTA", "CODCOLCONTAGER"})
    rateio.FieldDefs()->Add(QString::fromLatin1(n), ftInteger);
  rateio.FieldDefs()->Add(QStringLiteral("CODCONTA"), ftString, 40);
  rateio.FieldDefs()->Add(QStringLiteral("CODCONTAGER"), ftString, 40);
  rateio.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
  rateio.CreateDataSet();
  // Values follow the order of the FieldDefs: key, TIPO, company, account, amount.
  contas.AppendRecord({1, 1, 1, QStringLiteral("1.1.01"), 100.0});
  contas.AppendRecord({2, 1, 1, QStringLiteral("1.1.02"), 50.0});
  auto* d = new TfdContDlg;
  d->Prepara(&contas, &rateio, true, false, QStringLiteral("IDFILCONT"), false, QStringLiteral("TIPO"));
  d->show();
  // three thirds of 100.00: the last row takes what is left; only an account that
  // requires apportionment takes it, and only once
  const struct {
    // 33.33 % of 100.00 gives 33.33 for G1 and again for G2; 100.00 less 66.66 leaves 33.34 for
    // G3.
    int Id;
    QStringList Linhas;
  } casos[] = {{1, {"1/G1=33.33", "1/G2=33.33", "0/G3=33.34"}},
               {2, {}},
               {1, {"1/G1=33.33", "1/G2=33.33", "0/G3=33.34"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Id);
    ASSERT_TRUE(contas.Locate(QStringLiteral("IDFILCONT"), c.Id));
    // Choosing the page that is already current signals no change in Qt, so the dialog first goes
    // back to the other page and then enters the apportionment anew.
    d->PageCtrl->setCurrentWidget(d->tsIdentificacao);
    d->PageCtrl->setCurrentWidget(d->tsRateio);
    QStringList linhas;
    // Link 2 must show none of the three rows just made for link 1, so this loop has to see the
    // rows of the current link alone.
    for (rateio.First(); !rateio.Eof(); rateio.Next())
      linhas << QStringLiteral("%1/%2=%3")
                    .arg(rateio.FieldByName(QStringLiteral("CODCOLCONTAGER"))->AsInteger())
                    .arg(rateio.FieldByName(QStringLiteral("CODCONTAGER"))->AsString())
                    .arg(rateio.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 0, 'f', 2);
    EXPECT_EQ(linhas, c.Linhas);
  }
  delete d;
}

QX_INSTANTIATE_DB_TEST(ContDlgValor);

// The dialog over in-memory links and apportionment of one register, in either mode.
class ContDlgRateio : public CCustoSession {
protected:
  // Members of the fixture, so they are still alive when a dialog held in a test's local variable
  // is destroyed.
  TQXSClientDataSet Contas, Rateio;
  // Builds both data sets with CampoValor as the amount column, PERCENTUAL or VALOR. Call it once
  // per test, before the first AppendRecord; that call must list its values in the order of the
  // definitions here.
  void Monta(const char* CampoValor)
  {
    PlanoDeContas();
    ContasGerenciais();
    Contas.FieldDefs()->Add(QStringLiteral("IDFILCONT"), ftInteger);
    Contas.FieldDefs()->Add(QStringLiteral("TIPO"), ftInteger);
    Contas.FieldDefs()->Add(QStringLiteral("CODCOLCONTA"), ftInteger);
    Contas.FieldDefs()->Add(QStringLiteral("CODCONTA"), ftString, 40);
    Contas.FieldDefs()->Add(QString::fromLatin1(CampoValor), ftFloat);
    Contas.CreateDataSet();
    for (const char* n : {"IDFILCONT", "TIPO", "CODCOLIGADA", "CODCOLCONTA", "CODCOLCONTAGER"})
      Rateio.FieldDefs()->Add(QString::fromLatin1(n), ftInteger);
    Rateio.FieldDefs()->Add(QStringLiteral("CODCONTA"), ftString, 40);
    Rateio.FieldDefs()->Add(QStringLiteral("CODCONTAGER"), ftString, 40);
    Rateio.FieldDefs()->Add(QString::fromLatin1(CampoValor), ftFloat);
    Rateio.CreateDataSet();
  }
  // Lists the rows as account=amount with two decimals. It leaves the cursor at the end, so a test
  // calls First before it reads or edits a row.
  QStringList Linhas(const char* CampoValor)
  {
    QStringList r;
    for (Rateio.First(); !Rateio.Eof(); Rateio.Next())
      r << Rateio.FieldByName(QStringLiteral("CODCONTAGER"))->AsString() + u'=' +
               QString::number(Rateio.FieldByName(QString::fromLatin1(CampoValor))->AsFloat(), 'f', 2);
    return r;
  }
  // Adds a row through the dialog's own controls. Leaving the account field can fill in a proposed
  // amount, so the amount is emptied after the account is typed and not before.
  static void Inclui(TfdContDlg* D, const QString& Conta, const QString& Valor)
  {
    TypeIntoSearch(D->cCODCONTAGER, Conta);
    D->eValorRateio->setFocus();
    D->eValorRateio->clear();
    QTest::keyClicks(D->eValorRateio, Valor);
    D->btnIncluirRateio->click();
  }
};

TEST_P(ContDlgRateio, PercentualFechaEm100)
{
  Monta("PERCENTUAL");
  Contas.AppendRecord({1, 1, 1, QStringLiteral("1.1.01"), 100.0});
  std::unique_ptr<TfdContDlg> d(new TfdContDlg);
  d->Prepara(&Contas, &Rateio, true, true, QStringLiteral("IDFILCONT"), false, QStringLiteral("TIPO"));
  d->show();
  // The hint must hold 15 lines parted by plain line feeds, with no carriage return left in the
  // text.
  EXPECT_EQ(d->cCOMPLHISTORICO->toolTip().split(u'\n').size(), 15);
  EXPECT_FALSE(d->cCOMPLHISTORICO->toolTip().contains(u'\r'));
  d->PageCtrl->setCurrentWidget(d->tsRateio);
  Inclui(d.get(), QStringLiteral("G1"), QStringLiteral("60"));
  Inclui(d.get(), QStringLiteral("G2"), QStringLiteral("30"));
  EXPECT_EQ(Linhas("PERCENTUAL"), QStringList({"G1=60.00", "G2=30.00"}));
  // leaving the management account proposes what is missing to 100
  d->eValorRateio->clear();
  TypeIntoSearch(d->cCODCONTAGER, QStringLiteral("G3"));
  // 100 less 60 and 30 leaves 10, written with a decimal comma. The amount was emptied beforehand
  // so that the proposal had a blank field to fill.
  EXPECT_EQ(d->eValorRateio->text(), QStringLiteral("10,00"));
  d->eValorRateio->clear();
  {
    // an account already there: asked first; No keeps its value
    qxui::Script s;
    s.Answer(mrNo, QStringLiteral("Esta conta já faz parte do rateio. Alterar o valor?"));
    Inclui(d.get(), QStringLiteral("G1"), QStringLiteral("70"));
  }
  EXPECT_EQ(Linhas("PERCENTUAL"), QStringList({"G1=60.00", "G2=30.00"}));
  {
    // the check runs while the dialog still stands, and only warns
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Total das contas de rateio não fecham em 100 %"));
    // The total is still 90, so closing warns. The count below makes sure that the message comes
    // once.
    d->close();
    EXPECT_EQ(s.Shown().size(), 1);
  }
}

TEST_P(ContDlgRateio, PercentualDigitadoNoModoValor)
{
  Monta("VALOR");
  Contas.AppendRecord({1, 1, 1, QStringLiteral("1.1.01"), 250.0});
  std::unique_ptr<TfdContDlg> d(new TfdContDlg);
  d->Prepara(&Contas, &Rateio, true, false, QStringLiteral("IDFILCONT"), false, QStringLiteral("TIPO"));
  d->show();
  d->PageCtrl->setCurrentWidget(d->tsRateio);
  // In value mode a typed percent sign means a share of the link's amount: 10 % of 250 is 25, and
  // the 225 that follows completes it.
  Inclui(d.get(), QStringLiteral("G1"), QStringLiteral("10%"));
  Inclui(d.get(), QStringLiteral("G2"), QStringLiteral("225"));
  EXPECT_EQ(Linhas("VALOR"), QStringList({"G1=25.00", "G2=225.00"}));
  {
    qxui::Script s;
    // A zero amount is refused before a row is added, so the total stays at 250.
    s.Answer(mrOk, QStringLiteral("Valor inválido."));
    Inclui(d.get(), QStringLiteral("G3"), QStringLiteral("0"));
  }
  // a row changed and saved in place refreshes the total
  EXPECT_EQ(d->eTotalRateado->text(), QStringLiteral("250.000000"));
  Rateio.First();
  Rateio.Edit();
  Rateio.FieldByName(QStringLiteral("VALOR"))->SetAsFloat(30.0);
  // The edit bypasses the dialog's controls, so the total can only follow through the data set's
  // AfterPost: 30 + 225 = 255.
  Rateio.Post();
  EXPECT_EQ(d->eTotalRateado->text(), QStringLiteral("255.000000"));
  {
    qxui::Script s;
    // 255 no longer matches the 250 of the link.
    s.Answer(mrOk, QStringLiteral("Total das contas de rateio não fecham com o valor da conta contábil!"));
    d->close();
  }
  // The handler was empty before Prepara, so empty is what closing has to bring back.
  EXPECT_FALSE(Rateio.AfterPost) << "the registry's handler is put back";
}

// The management account to add is typed under the mask of its first character or found
// by its reduced code, among the company's analytic accounts only; once added, the choice
// is emptied for the next one.
TEST_P(ContDlgRateio, ContaGerencialPorCodigoComMascaraOuPorReduzido)
{
  // Restores the global parameters in its destructor, so they return even when a failed ASSERT
  // leaves the test early.
  struct Volta {
    TRegParams Contab = ParametrosContabeis();
    ~Volta() { ParametrosContabeis() = Contab; }
  } volta;
  // Two different masks, to show that the first character chooses: accounts in 1 read as 1.01 and
  // accounts in 2 as 21.1.
  ParametrosContabeis().MascaraGerencial[1] = QStringLiteral("#.##");
  ParametrosContabeis().MascaraGerencial[2] = QStringLiteral("##.#");
  Monta("PERCENTUAL");
  Exec(QStringLiteral("DELETE FROM CGERENCIA"));
  // 1.01 and 21.1 qualify. 1.03 is not analytic and 1.02 belongs to company 2, so neither may be
  // found.
  Exec(
      QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, "
                     "'1.01', 'Vendas', 'V1', 1), (1, '21.1', 'Custos', 'C2', 1), (1, '1.03', 'Grupo', 'G', 0), "
                     "(2, '1.02', 'De outra', 'O', 1)"));
  Contas.AppendRecord({1, 1, 1, QStringLiteral("1.1.01"), 100.0});
  std::unique_ptr<TfdContDlg> d(new TfdContDlg);
  d->Prepara(&Contas, &Rateio, true, true, QStringLiteral("IDFILCONT"), false, QStringLiteral("TIPO"));
  d->show();
  d->PageCtrl->setCurrentWidget(d->tsRateio);
  ASSERT_TRUE(d->cCODCONTAGER->isVisible());
  ASSERT_TRUE(d->pqContaGerReduzido->isVisible());
  // Typed without the separator: under #.## the digits 101 become 1.01, and the reduced code V1 is
  // filled in with it.
  TypeIntoSearch(d->cCODCONTAGER, QStringLiteral("101"));
  EXPECT_EQ(d->cCODCONTAGER->EditMask(), QStringLiteral("#.##"));
  EXPECT_EQ(d->ContaGer->FieldByName(QStringLiteral("CODCONTA"))->AsString(), QStringLiteral("1.01"));
  EXPECT_EQ(d->pqContaGerReduzido->Text(), QStringLiteral("V1"));
  // leaving it proposes the whole 100 %
  EXPECT_EQ(d->eValorRateio->text(), QStringLiteral("100,00"));
  d->eValorRateio->clear();
  QTest::keyClicks(d->eValorRateio, QStringLiteral("40"));
  d->btnIncluirRateio->click();
  EXPECT_TRUE(d->ContaGer->FieldByName(QStringLiteral("CODCONTA"))->IsNull());
  // An emptied masked field may still show its separator, so the dot is removed before the check.
  EXPECT_TRUE(d->cCODCONTAGER->Text().trimmed().remove(u'.').isEmpty()) << qPrintable(d->cCODCONTAGER->Text());
  EXPECT_TRUE(d->eValorRateio->text().isEmpty());
  // by reduced code, the code follows
  TypeIntoSearch(d->pqContaGerReduzido, QStringLiteral("C2"));
  EXPECT_EQ(d->cCODCONTAGER->Text(), QStringLiteral("21.1"));
  // 100 less the 40 already added. The click below takes this proposal as it stands.
  EXPECT_EQ(d->eValorRateio->text(), QStringLiteral("60,00"));
  d->btnIncluirRateio->click();
  EXPECT_EQ(Linhas("PERCENTUAL"), QStringList({"1.01=40.00", "21.1=60.00"}));
  Rateio.First();
  EXPECT_EQ(Rateio.FieldByName(QStringLiteral("CODCOLCONTAGER"))->AsInteger(), 1);
  // another company's account and a synthetic one name nothing
  for (const char* digitado : {"102", "103"}) {
    SCOPED_TRACE(digitado);
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Registro não existe."));
    // 102 reads as 1.02 and 103 as 1.03, the two rows that do not qualify.
    TypeIntoSearch(d->cCODCONTAGER, QString::fromLatin1(digitado));
    EXPECT_EQ(s.Shown().size(), 1);
    EXPECT_TRUE(d->ContaGer->FieldByName(QStringLiteral("CODCONTA"))->IsNull());
    // Removes the refused text so that the next code starts from an empty field.
    d->cCODCONTAGER->Edit()->clear();
  }
  d->close();
}

// The calculator (financial and accounting systems only) hands its result to the field
// being edited; the grid's hints name the management account and wait 5 s to show.
TEST_P(ContDlgRateio, CalculadoraEDicasDaGrade)
{
  // The system code is process-wide; the destructor puts the old one back on any way out of the
  // test.
  struct SistemaDeVolta {
    QString Antigo = PlenorbQX()->CodSistema;
    ~SistemaDeVolta() { PlenorbQX()->CodSistema = Antigo; }
  } volta;
  Monta("VALOR");
  Contas.AppendRecord({1, 1, 1, QStringLiteral("1.1.01"), 250.0});
  // The order is link key, TIPO, company, the account's company, the management account's company,
  // account, management account and amount. The two rows add up to the link's 250.
  Rateio.AppendRecord({1, 1, 1, 1, 1, QStringLiteral("1.1.01"), QStringLiteral("G1"), 100.0});
  Rateio.AppendRecord({1, 1, 1, 1, 1, QStringLiteral("1.1.01"), QStringLiteral("G9"), 150.0});
  const struct {
    const char* Sistema;
    bool Calculadora;
  } casos[] = {{"D", true}, {"F", true}, {"T", false}};
  std::unique_ptr<TfdContDlg> d(new TfdContDlg);
  d->Prepara(&Contas, &Rateio, true, false, QStringLiteral("IDFILCONT"), false, QStringLiteral("TIPO"));
  for (const auto& c : casos) {
    PlenorbQX()->CodSistema = QString::fromLatin1(c.Sistema);
    // The button is decided when the dialog is shown, so a new system code takes effect only after
    // hiding and showing it again.
    d->hide();
    d->show();
    EXPECT_EQ(d->btnCalculadora->isVisible(), c.Calculadora) << c.Sistema;
  }
  PlenorbQX()->CodSistema = QStringLiteral("F");
  d->hide();
  d->show();
  QApplication::setActiveWindow(d.get());
  d->cValor->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(d->cValor->hasFocus());
  // Starts at a value that cannot pass the check for 250, so the test fails if the hook never
  // runs.
  double visto = -1;
  const TModalFormHook antes = SetModalFormHook([&visto](TForm* F) {
    auto* calc = qobject_cast<Tfrmcalc*>(F);
    ASSERT_NE(calc, nullptr);
    // The calculator opens with the amount of the field that had the focus.
    visto = calc->CurrentValue();
    // The leading C keeps the 250 on display out of the sum, so 120*2 gives the 240 expected in
    // the field.
    calc->Keys(QStringLiteral("C120*2="));
    calc->Key(u'X');
    F->SetModalResult(mrOk);
  });
  d->btnCalculadora->click();
  // The hook holds a reference to visto, so the earlier one returns as soon as the click is over.
  SetModalFormHook(antes);
  EXPECT_DOUBLE_EQ(visto, 250.0);
  d->btnSalvar->click();
  EXPECT_DOUBLE_EQ(Contas.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 240.0);

  // Setting this variable to a number of seconds keeps the dialog on screen for a look; unset, the
  // run goes straight on.
  if (qEnvironmentVariableIsSet("QX_CONTAB_OLHAR"))
    QTest::qWait(qEnvironmentVariableIntValue("QX_CONTAB_OLHAR") * 1000);
  // hints of the apportionment grid
  d->PageCtrl->setCurrentWidget(d->tsRateio);
  // The longer delay must belong to the dialog and its grid; the application's own style keeps
  // another value.
  EXPECT_EQ(d->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, d->GridRateio), 5000);
  EXPECT_EQ(d->GridRateio->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, d->GridRateio), 5000);
  EXPECT_NE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 5000);
  Rateio.First();
  EXPECT_EQ(d->DicaRateio(Rateio.FieldByName(QStringLiteral("CODCONTAGER"))), QStringLiteral("G1 - Vendas"));
  // Columns other than the management account give the cell's text as it is displayed.
  EXPECT_EQ(d->DicaRateio(Rateio.FieldByName(QStringLiteral("VALOR"))),
            Rateio.FieldByName(QStringLiteral("VALOR"))->DisplayText());
  Rateio.Last();
  // G9 has no management account behind it, so the name after the dash stays empty.
  EXPECT_EQ(d->DicaRateio(Rateio.FieldByName(QStringLiteral("CODCONTAGER"))), QStringLiteral("G9 - "));
  // resting the mouse on a cell sets the grid's hint
  int coluna = 0;
  // Finds the column by field name, so the test does not depend on its position in the grid.
  while (d->GridRateio->Columns(coluna)->FieldName != u"CODCONTAGER")
    ++coluna;
  // visualRect answers in the coordinates of the viewport, which is why the event is sent to the
  // viewport and not to the grid.
  const QRect celula = d->GridRateio->visualRect(d->GridRateio->model()->index(0, coluna));
  QMouseEvent mover(QEvent::MouseMove, celula.center(), d->GridRateio->viewport()->mapToGlobal(celula.center()),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers at once, so the hint is already set when it returns.
  QCoreApplication::sendEvent(d->GridRateio->viewport(), &mover);
  EXPECT_EQ(d->GridRateio->toolTip(), QStringLiteral("G1 - Vendas"));
  {
    qxui::Script s;
    // The calculator changed the link to 240 while its rows still add up to 250.
    s.Answer(mrOk, QStringLiteral("Total das contas de rateio não fecham com o valor da conta contábil!"));
    d->close();
  }
}

// The registry's links kept in memory outlive the dialog: closed and shown again, it finds
// them as they were and says nothing. Its search bar and apportionment grid speak in
// captions, and the grid shows the dialog's own columns in either mode.
TEST_P(ContDlgRateio, ReabertoSobreAsMesmasContas)
{
  Monta("PERCENTUAL");
  Contas.AppendRecord({1, 1, 1, QStringLiteral("1.1.02"), 100.0});
  Contas.AppendRecord({2, 2, 1, QStringLiteral("1.1.02"), 100.0});
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    // Holds no answers; it is there to record a message, and none may appear on showing the
    // dialog.
    qxui::Script s;
    // The pointer turns null if closing leads to the dialog's deletion, which keeps the delete at
    // the end of the round harmless.
    QPointer<TfdContDlg> d = DialogoContabil();
    ASSERT_TRUE(d);
    d->Prepara(&Contas, &Rateio, true, true, QStringLiteral("IDFILCONT"), false, QStringLiteral("TIPO"));
    d->show();
    EXPECT_TRUE(s.Shown().isEmpty());
    EXPECT_TRUE(Contas.Active());
    EXPECT_EQ(Contas.RecordCount(), 2);
    QStringList procura;
    for (int i = 0; i < d->eProcurarPor->count(); ++i)
      procura << d->eProcurarPor->itemText(i);
    // The search list must offer the caption that the dictionary gives for CODCONTA and not the
    // field name itself.
    const QString rotulo = DictionaryCaption(Main.get(), QString(), QStringLiteral("CODCONTA"));
    EXPECT_FALSE(rotulo.isEmpty());
    EXPECT_TRUE(procura.contains(rotulo)) << procura.join(u'|').toStdString();
    EXPECT_FALSE(procura.contains(QStringLiteral("CODCONTA"))) << procura.join(u'|').toStdString();
    QStringList colunas;
    for (int i = 0; i < d->GridRateio->ColumnCount(); ++i)
      if (d->GridRateio->Columns(i)->Visible())
        colunas << d->GridRateio->Columns(i)->FieldName + u'=' + d->GridRateio->Columns(i)->Title.Caption;
    EXPECT_EQ(colunas, QStringList({"CODCONTAGER=Conta Gerencial", "PERCENTUAL=Percentual"}));
    d->close();
    // Carries out deletions that were put off during close, so the checks below see the links
    // after the dialog has finished with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Contas.Active()) << "the registry's links stay open";
    EXPECT_EQ(Contas.RecordCount(), 2);
    delete d.data();
  }
  // value mode over another registry's apportionment with short codes
  TQXSClientDataSet contas, rateio;
  contas.FieldDefs()->Add(QStringLiteral("IDMOVCONT"), ftInteger);
  contas.FieldDefs()->Add(QStringLiteral("CODCOLCONTA"), ftInteger);
  contas.FieldDefs()->Add(QStringLiteral("CODCONTA"), ftString, 40);
  contas.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
  contas.CreateDataSet();
  rateio.FieldDefs()->Add(QStringLiteral("IDMOVCONT"), ftInteger);
  rateio.FieldDefs()->Add(QStringLiteral("CODCONTAGER"), ftString, 40);
  rateio.FieldDefs()->Add(QStringLiteral("REDUZIDO"), ftString, 20);
  rateio.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
  rateio.CreateDataSet();
  contas.AppendRecord({7, 1, QStringLiteral("1.1.02"), 80.0});
  std::unique_ptr<TfdContDlg> d(new TfdContDlg);
  // These links have no TIPO field, so an empty name is passed for it. The apportionment has
  // REDUZIDO, and here the argument before that name is true.
  d->Prepara(&contas, &rateio, true, false, QStringLiteral("IDMOVCONT"), true, QString());
  d->show();
  QStringList colunas;
  for (int i = 0; i < d->GridRateio->ColumnCount(); ++i)
    if (d->GridRateio->Columns(i)->Visible())
      colunas << d->GridRateio->Columns(i)->FieldName + u'=' + d->GridRateio->Columns(i)->Title.Caption;
  EXPECT_EQ(colunas, QStringList({"CODCONTAGER=Conta Gerencial", "REDUZIDO=Reduzido", "VALOR=Valor"}));
  d->close();
}

QX_INSTANTIATE_DB_TEST(ContDlgRateio);

// The dialog's department list is bound to the company: a company change reads it again for
// the new company; a freed list leaves the framework's list of such lookups.
class LkContabilColigada : public CCustoSession {};

TEST_P(LkContabilColigada, DepartmentsFollowTheCompany)
{
  Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz'), (2, 1, 'Sede')"));
  Exec(
      QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME, ATIVO) VALUES (1, 1, '01', "
                     "'Produção', 'T'), (2, 1, '07', 'Vendas', 'T')"));
  const auto departamentos = [](TDataSet* D) {
    QStringList r;
    for (D->First(); !D->Eof(); D->Next())
      r << D->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString();
    return r;
  };
  // Declared outside the block so that it can tell afterwards whether the list died together with
  // lk.
  QPointer<TQuery> lista;
  {
    TdmLkContabil lk;
    lista = lk.LookDepto;
    EXPECT_TRUE(ListaLookupsColigada().contains(lista));
    lk.Abre();
    EXPECT_EQ(departamentos(lk.LookDepto), QStringList({"01"}));
    // With the list open, changing the company must set the parameter and run the query again: 01
    // gives way to 07.
    App.SetCodColigada(2);
    EXPECT_TRUE(lk.LookDepto->Active());
    EXPECT_EQ(lk.LookDepto->ParamByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 2);
    EXPECT_EQ(departamentos(lk.LookDepto), QStringList({"07"}));
    // a closed one only takes the company
    lk.LookDepto->Close();
    App.SetCodColigada(1);
    EXPECT_FALSE(lk.LookDepto->Active());
    EXPECT_EQ(lk.LookDepto->ParamByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  }
  EXPECT_TRUE(lista.isNull());
  // Changes the company once more with the lookup gone: its entry must have left the list, with no
  // null left in its place.
  App.SetCodColigada(2);
  EXPECT_FALSE(ListaLookupsColigada().contains(nullptr));
  // The company belongs to the shared App object, so it goes back to 1 for later tests.
  App.SetCodColigada(1);
}

QX_INSTANTIATE_DB_TEST(LkContabilColigada);

}  // namespace
