// Estoque > "Regerar Saldos e Custos de Produtos" as a user drives it.
#include "CadastrosMenuFixture.h"
#include "MDParametros.h"
#include "MDRegeraSaldos.h"
#include "MDdRegeraSaldos.h"
#include "QXSProgress.h"
#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

// Seeds a stock movement that the stored balances do not reflect, runs the recalculation dialog
// from the menu and checks what the replay changed. Two products hold a balance of 99 while their
// one movement brings in 7 of each, so a replayed product goes to 7 and an untouched one keeps 99.
// The fixture also puts a modal form hook in front of the previous one for the length of the test.
// The answers to the messages are queued before OK is clicked, since the whole run takes place
// inside that click.
class RegeraMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    const QDateTime fechamento(QDate(2024, 5, 31), QTime(0, 0));
    // The UPDATE below changes nothing without a row for company 1, so one is inserted when the
    // base fixture left none.
    if (Valor(QStringLiteral("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1")).toInt() == 0)
      Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA) VALUES (1)"));
    // The stock closing date is 31/05/2024 and the movement below is dated 10/06/2024, so the
    // movement falls after the closing.
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE zPAR SET DATAFECHAMENTOESTOQUE = :1, NUMDECSALDO = 4, NUMDECCUSTO = 2 "
                                    "WHERE CODCOLIGADA = 1"),
                     {fechamento});
    // The 99 in TPRDLOC is wrong on purpose: it matches no movement, so any balance that was
    // recalculated is told apart from one that was not.
    for (const char* sql : {
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', 'M2', "
             "1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO, ULTIMONIVEL) VALUES "
             "(1, 21, '02.001', 'M2', 0, 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO, ULTIMONIVEL) VALUES "
             "(1, 22, '02.002', 'M2', 0, 1)",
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
                         "DATAMOVIMENTO, DATAEMISSAO) VALUES (1, 1, '1.2.01', '1', 'A', 1, '01', :1, :2)"),
                     {dia, dia});
    // The item number comes from the product: 21 - 20 = 1 and 22 - 20 = 2. The value is listed
    // twice because :1 stands twice in the command, once for NSEQITMMOV and once for
    // NUMEROSEQUENCIAL.
    for (int prd : {21, 22})
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, "
                                      "QUANTIDADE, CODUND, CODLOC) VALUES (1, 1, :1, :1, :2, 7, 'M2', '01')"),
                       {prd - 20, prd - 20, prd});
    // The rows above were written directly by SQL, so this comes after the last of them.
    LimpaCachesModulo();
    // the progress window of the run works in its own loop
    FAnterior = SetModalFormHook([this](TForm* F) {
      if (qobject_cast<TfQXSProgress*>(F))
        return;
      // FAnterior is read when a form is shown, not when the hook is made, so the assignment above
      // has long been done by then. It is empty if there was no hook before.
      if (FAnterior)
        FAnterior(F);
    });
  }
  // The hook captures this fixture, so it has to be replaced before the fixture is destroyed.
  void TearDown() override
  {
    SetModalFormHook(FAnterior);
    CadastrosMenu::TearDown();
  }
  TModalFormHook FAnterior;
};

// The command opens the dialog; a code range typed, the log asked, the exclusivity question
// answered: the range's product is replayed, the other left as it was, the files written
// in the log folder.
TEST_P(RegeraMenu, RangeTypedAndRunFromTheMenu)
{
  // Tells whether the handler ran at all. Without the check after the trigger, a dialog that never
  // opened would skip the expectations inside the handler unnoticed.
  bool aberto = false;
  When<TfdRegeraSaldos>([&](TfdRegeraSaldos* D) {
    aberto = true;
    // the choices by keyboard, as a user tabbing through the dialog
    D->rbFaixa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(D->rbFaixa, Qt::Key_Space);
    // The same code at both ends makes a range of one product, which also shows that both ends
    // belong to the range.
    Digita(D->edtProdutoIni, QStringLiteral("02.001"));
    Digita(D->edtProdutoFim, QStringLiteral("02.001"));
    D->chkGravarLog->setFocus(Qt::TabFocusReason);
    QTest::keyClick(D->chkGravarLog, Qt::Key_Space);
    EXPECT_TRUE(D->rbFaixa->isChecked());
    EXPECT_EQ(D->edtProdutoFim->text(), QStringLiteral("02.001"));
    EXPECT_TRUE(D->chkGravarLog->isChecked());
    // Not touched by the test, so this is the dialog's starting state, and it is what brings up
    // the exclusivity question answered next.
    EXPECT_TRUE(D->chkExclusivo->isChecked());
    Base->Answer(mrYes, QStringLiteral("Com a opção de exclusividade, nenhum outro usuário conseguirá fazer "
                                       "movimentações que afetem estoque/custos durante a execução deste processo.\r\n"
                                       "Para que nenhum usuário consiga fazer alterações nos movimentos anteriormente "
                                       "detalhados, a data de fechamento do estoque será TEMPORARIAMENTE alterada pelo "
                                       "QUARRODEX para a data do sistema, apenas durante a execução do processo. "
                                       "\r\n\r\nConfirma regerar saldos e custos COM exclusividade?"));
    Base->Answer(mrOk, QStringLiteral("Processo de regerar saldos e custos concluído com sucesso."));
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
    QCoreApplication::processEvents();
  });
  QAction* a = Frame->Item(QStringLiteral("mnuRegerarSaldosCustos"));
  ASSERT_TRUE(a && a->isEnabled());
  a->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(aberto);
  // Product 21 goes from 99 to the 7 of its movement, while 22, outside the range, keeps its 99
  // although it has the same kind of item.
  EXPECT_EQ(Valor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 21")).toDouble(), 7);
  EXPECT_EQ(Valor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 22")).toDouble(), 99);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TRELSLD WHERE IDPRD = 21")).toInt(), 1);
  const QDir pasta(PastaLogRegerar());
  EXPECT_TRUE(pasta.exists(QStringLiteral("REGERAR_LOG.TXT")));
  EXPECT_TRUE(pasta.exists(QStringLiteral("REGERAR_INFO.TXT")));
  // The question warns that the closing date is changed during the run; here it must be 31/05/2024
  // again, as SetUp wrote it.
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATAFECHAMENTOESTOQUE FROM zPAR WHERE CODCOLIGADA = 1")).toDateTime(),
            QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
}

QX_INSTANTIATE_DB_TEST(RegeraMenu);

}  // namespace
