// Estoque > "Ficha Físico-Financeira" as a user drives it.
#include "CadastrosMenuFixture.h"
#include "MDParametros.h"
#include "MDdRelFichaEstoque.h"
#include "QXReportSystem.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Products 02.001 and 02.002 received on 10/06/2024 (7 M2 each) by a movement the stock
// engine never applied: their locations hold 99 and the stock card is empty.
class FichaMenu : public CadastrosMenu {
protected:
  // Builds on the base fixture: parameters first, then products, location and movement type, then
  // the movement and its items, and the caches last. The closing date of 31/05/2024 lies before
  // the movement and before the period the tests ask for.
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    // Makes sure company 1 has a parameter row, since the UPDATE that follows would otherwise
    // change nothing.
    if (Valor(QStringLiteral("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1")).toInt() == 0)
      Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA) VALUES (1)"));
    // Four decimals for balances and two for costs agree with the "0,0000 0,00 0,00" expected in
    // the printed card.
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE zPAR SET DATAFECHAMENTOESTOQUE = :1, NUMDECSALDO = 4, NUMDECCUSTO = 2 "
                                    "WHERE CODCOLIGADA = 1"),
                     {QDateTime(QDate(2024, 5, 31), QTime(0, 0))});
    // The names and codes here are printed on the card, such as "01 - Pátio" and "02.001 - Bloco
    // Verde Ubatuba", so changing one means changing the expected texts too.
    for (const char* sql : {
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', 'M2', "
             "1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, TIPOCALCULOCUSTO, "
             "ULTIMONIVEL) VALUES (1, 21, '02.001', 'Bloco Verde Ubatuba', 'M2', 0, 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, TIPOCALCULOCUSTO, "
             "ULTIMONIVEL) VALUES (1, 22, '02.002', 'Chapa Preto São Gabriel', 'M2', 0, 1)",
             "INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (1, '1.2.01')",
             "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, EFEITOSALDOA2) VALUES (1, '1.2.01', 'A')",
             "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '1.2.01')",
             "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 21, 1, '01', 99)",
             "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 22, 1, '01', 99)",
         })
      Exec(QString::fromUtf8(sql));
    const QDateTime dia(QDate(2024, 6, 10), QTime(0, 0));
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, STATUS, CODFILIAL, CODLOC, "
                         "DATAMOVIMENTO, DATAEMISSAO) VALUES (1, 1, '1.2.01', '000451', 'A', 1, '01', :1, :2)"),
                     {dia, dia});
    // Gives product 21 item 1 and product 22 item 2 of the same movement, so that one item can be
    // spoiled without touching the other.
    for (int prd : {21, 22})
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, "
                                      "QUANTIDADE, CODUND, CODLOC) VALUES (1, 1, :1, :1, :2, 7, 'M2', '01')"),
                       {prd - 20, prd - 20, prd});
    LimpaCachesModulo();
  }
  // The dialog's product, period and recalculation choice typed as a user does.
  static void Preenche(TfdRelFichaEstoque* D, const QString& Produto, const QString& Ini, const QString& Fim,
                       bool Regerar)
  {
    // Fills product, start date and end date in that order. The first pair states its type and the
    // other two braces take it over.
    for (const auto& [e, t] : {std::pair{D->edtProduto, Produto}, {D->edtDataIni, Ini}, {D->edtDataFim, Fim}}) {
      // an empty field is cleared by the keyboard
      if (t.isEmpty()) {
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
      }
      Digita(e, t);
    }
    // Space toggles the box, so it is pressed only when the box differs from the wanted state.
    // That lets the same dialog be filled again and again without undoing an earlier choice.
    if (D->chkRegerar->isChecked() != Regerar) {
      D->chkRegerar->setFocus(Qt::TabFocusReason);
      QTest::keyClick(D->chkRegerar, Qt::Key_Space);
    }
  }
  // Queues the answer to the exclusivity question, so it must be called before the click that
  // starts the run.
  void Exclusividade(int Resposta)
  {
    Base->Answer(Resposta, QStringLiteral("Confirma regerar saldos e custos COM exclusividade?"));
  }
  // A failed ASSERT leaves just this helper, and the test goes on to find its dialog handler never
  // ran. The handlers close the dialog themselves, since the trigger returns after the dialog
  // does.
  void AbreFicha()
  {
    QAction* a = Frame->Item(QStringLiteral("FichaFinanceira1"));
    ASSERT_TRUE(a && a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();
  }
  // Puts the text of the report items one under another, in page order and then item order, so
  // that one item is one line of the result and can be searched by its start.
  static QString Paginas(TQXReportSystem* R)
  {
    QStringList t;
    for (const TReportPage& p : R->Pages())
      for (const TReportItem& i : p.Items)
        t << i.Text;
    return t.join(u'\n');
  }
};

// Refused choices each with their message; then the card of a product whose movement was
// never replayed is empty until the recalculation option replays it, and the preview holds
// the product, the balance before, the movement and the balance after.
TEST_P(FichaMenu, RecalculatedBeforeThePreview)
{
  QString previa;
  bool aberto = false;
  // One dialog serves all the attempts: a refused one leaves it open and the next call of Preenche
  // overwrites the fields. The answer to each message is queued before the click that causes it.
  When<TfdRelFichaEstoque>([&](TfdRelFichaEstoque* D) {
    aberto = true;
    EXPECT_FALSE(D->chkRegerar->isChecked());
    Base->Answer(mrOk, QStringLiteral("Informe o produto."));
    Preenche(D, QString(), QStringLiteral("01/06/2024"), QStringLiteral("30/06/2024"), false);
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    Base->Answer(mrOk, QStringLiteral("Informe o período da ficha (data inicial e data final)."));
    Preenche(D, QStringLiteral("02.001"), QString(), QStringLiteral("30/06/2024"), false);
    // The name appears although the period is incomplete, so the lookup depends on the product
    // field and not on the other choices.
    EXPECT_EQ(D->lblNomeProduto->text(), QStringLiteral("Bloco Verde Ubatuba"));
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    // the card was never written
    Base->Answer(mrOk, QStringLiteral("Não há movimentação nem saldo do produto na ficha física-financeira"));
    Preenche(D, QStringLiteral("02.001"), QStringLiteral("01/06/2024"), QStringLiteral("30/06/2024"), false);
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    // The three refusals must all have been shown by now; otherwise a leftover answer would be
    // mixed up with those of the recalculation.
    EXPECT_EQ(Base->Pending(), 0);
    // with the recalculation: the exclusivity question, the run's message, then the preview
    Exclusividade(mrYes);
    Base->Answer(mrOk, QStringLiteral("Processo de regerar saldos e custos concluído com sucesso."));
    // Same product and period as the attempt before; just the recalculation choice differs, so the
    // card found now comes from the replay.
    Preenche(D, QStringLiteral("02.001"), QStringLiteral("01/06/2024"), QStringLiteral("30/06/2024"), true);
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    // Closes the dialog after the preview, which lets the menu command in AbreFicha return.
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  // Registered before AbreFicha because the preview opens inside the click on btnVisualizar. The
  // text is copied out here, while the preview and its report still exist, and checked after
  // everything has closed.
  When<TQXSRPPreview>([&](TQXSRPPreview* P) {
    ASSERT_TRUE(P->ReportSystem);
    previa = Paginas(P->ReportSystem);
    P->SetModalResult(mrOk);
  });
  AbreFicha();
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Base->Pending(), 0);
  for (const QString& t :
       {QStringLiteral("Ficha Físico-Financeira"), QStringLiteral("Produto: 02.001 - Bloco Verde Ubatuba"),
        QStringLiteral("Saldo: 2    Período: 01/06/2024 a 30/06/2024"),
        QStringLiteral("Filial: 1    Local: 01 - Pátio"), QStringLiteral("10/06/2024 1.2.01     000451")})
    EXPECT_TRUE(previa.contains(t)) << t.toStdString() << "\n" << previa.toStdString();
  const QStringList linhas = previa.split(u'\n');
  // Finds the first line with the given start and reduces its column padding to single spaces, so
  // the comparison does not depend on column widths. It returns an empty text when no line
  // matches, which fails the checks below.
  auto linha = [&](const QString& Inicio) {
    for (const QString& l : linhas)
      if (l.startsWith(Inicio))
        return l.simplified();
    return QString();
  };
  // The movement of 10/06 is the product's only one, so the balance before the period is zero.
  EXPECT_EQ(linha(QStringLiteral("Saldo anterior")), QStringLiteral("Saldo anterior 0,0000 0,00 0,00"));
  // Compared up to the quantity, 7,0000; the columns after it are left out of the check but shown
  // if it fails.
  EXPECT_TRUE(linha(QStringLiteral("10/06/2024")).startsWith(QStringLiteral("10/06/2024 1.2.01 000451 7,0000")))
      << linha(QStringLiteral("10/06/2024")).toStdString();
  EXPECT_TRUE(linha(QStringLiteral("Totais do período")).startsWith(QStringLiteral("Totais do período 7,0000")));
  // the one product replayed, the other left as it was, the closing date back
  EXPECT_EQ(Valor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 21")).toDouble(), 7);
  EXPECT_EQ(Valor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 22")).toDouble(), 99);
  // A single card row for the single movement item: the refused attempts before the replay left
  // none behind.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRELSLD WHERE IDPRD = 21")).toInt(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATAFECHAMENTOESTOQUE FROM zPAR WHERE CODCOLIGADA = 1")).toDateTime(),
            QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
}

// A recalculation that fails for the product prints nothing: the run's message, then the
// refusal, and no preview; the exclusivity question answered No also prints nothing.
TEST_P(FichaMenu, FailedRecalculationPrintsNothing)
{
  // The unit 'XX' is not among the seeded ones, where M2 is the only unit, so the replay of
  // product 22 fails. The item of product 21 keeps M2.
  Exec(QStringLiteral("UPDATE TITMMOV SET CODUND = 'XX' WHERE IDPRD = 22"));
  When<TfdRelFichaEstoque>([&](TfdRelFichaEstoque* D) {
    // The first attempt brings three messages in this order: the question answered Yes, the
    // failure of the run and the refusal to print.
    Exclusividade(mrYes);
    Base->Answer(mrOk, QStringLiteral(
                           "O Processo de regerar saldos e custos foi cancelado pelo usuário ou apresentou erros."));
    Base->Answer(mrOk, QStringLiteral("A regeração de saldos e custos do produto apresentou erros. A ficha "
                                      "física-financeira não será impressa."));
    Preenche(D, QStringLiteral("02.002"), QStringLiteral("01/06/2024"), QStringLiteral("30/06/2024"), true);
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
    // The second attempt uses product 21, whose data is in order, so what stops it is the answer
    // No and not a failed replay.
    Exclusividade(mrNo);
    Base->Answer(mrOk, QStringLiteral("Não conseguiu garantir a exclusividade do banco de dados."));
    Preenche(D, QStringLiteral("02.001"), QStringLiteral("01/06/2024"), QStringLiteral("30/06/2024"), true);
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  AbreFicha();
  // Nothing left in the queue means that both attempts showed their messages, and so that the
  // dialog did open.
  EXPECT_EQ(Base->Pending(), 0);
  // Neither the failed run nor the refused one may leave card rows behind.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRELSLD")).toInt(), 0);
  // With the answer No the replay must not start: product 21 would have gone to 7, as in the test
  // before.
  EXPECT_EQ(Valor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 21")).toDouble(), 99);
}

// Binds the tests of this fixture to the databases they run on; without it the TEST_P bodies above
// would not run.
QX_INSTANTIATE_DB_TEST(FichaMenu);

}  // namespace
