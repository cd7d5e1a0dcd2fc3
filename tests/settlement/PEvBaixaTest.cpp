// "Baixar" and "Cancelar Baixa" in Financeiro > "Lançamentos Financeiros" as a user drives
// them: the dialog "Baixa de Lançamento" typed into, the questions answered, the database read.
#include "BaixaMenuFixture.h"
#include "PEvBaixa.h"
#include "PEvLanFin.h"
#include "PEuParam.h"
#include "UiScript.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

namespace {

// The tests click the list's own buttons, fill in the dialog through its fields and then read the
// database to see what was written. The dialog's script is registered with When before the button
// is clicked, since it has to be waiting when the window appears. Values seen inside the dialog
// are kept in locals and compared after it closes. The helpers open the list, choose a row, find a
// button and take a snapshot of entry 601 and the totals, so a test can compare before and after.
class BaixaJanela : public BaixaMenu {
protected:
  // The list with every entry, the row of IdLan chosen.
  TfvLanFin* Lista(int IdLan)
  {
    // A null list is passed on to the caller, so each test asserts it before use.
    auto* l = Abre<TfvLanFin>("mnuFinLan");
    if (!l)
      return nullptr;
    // The filter click loads the rows, and Escolhe looks the entry up among them, so it has to
    // come first.
    QTest::mouseClick(l->btnFiltrar, Qt::LeftButton);
    Escolhe(l, IdLan);
    return l;
  }
  // Chooses the row as a user does, with a click on the grid, so that the buttons are updated for
  // it. A failed ASSERT here leaves only this helper and the calling test goes on.
  static void Escolhe(TfvLanFin* L, int IdLan)
  {
    // Ids runs parallel to the grid rows, so the index of the entry is its row; an entry not
    // listed gives -1 and stops at the next line.
    const int linha = int(L->Ids.indexOf(IdLan));
    ASSERT_GE(linha, 0);
    // The item's rectangle is in viewport coordinates, which is why the click goes to the viewport
    // and not to the grid itself.
    QTest::mouseClick(L->Grid->viewport(), Qt::LeftButton, {},
                      L->Grid->visualItemRect(L->Grid->item(linha, 2)).center());
    QCoreApplication::processEvents();
  }
  // Looks the button up by object name; a name that doesn't exist gives null, which most callers
  // use without checking.
  static QPushButton* Botao(TfvLanFin* L, const char* Nome)
  {
    return L->findChild<QPushButton*>(QString::fromLatin1(Nome));
  }
  // Status and Baixado belong to entry 601 alone, while Linhas counts all statement lines and
  // Abertos all open entries, so a stray line or remainder shows up too.
  struct TEstado {
    int Status;
    Currency Baixado;
    int Linhas;
    Currency Saldo;
    int Abertos;
  };
  TEstado Estado()
  {
    // The values fill TEstado by position, so their order has to follow the order of its fields.
    return {Valor(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE IDLAN = 601")).toInt(),
            Moeda(QStringLiteral("SELECT VALORBAIXADO FROM FLAN WHERE IDLAN = 601")),
            Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(), SaldoCX1(),
            Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE STATUSLAN = 0")).toInt()};
  }
};

// A late receivable settled in part: the typed date brings its interest, a discount and a
// smaller amount are typed with the remainder's due date; entry, remainder, line and
// balance follow.
TEST_P(BaixaJanela, BaixaParcialDigitada)
{
  TfvLanFin* lista = Lista(601);
  ASSERT_TRUE(lista);
  QPushButton* baixar = Botao(lista, "btnBaixar");
  ASSERT_TRUE(baixar);
  EXPECT_TRUE(baixar->isEnabled());
  EXPECT_FALSE(Botao(lista, "btnCancelarBaixa")->isEnabled());

  QStringList vistos;
  // The numbers run 1000 + 25 interest = 1025, less 5 discount = 1020, of which 600 is paid and
  // 420 remains.
  When<TfvBaixa>([&](TfvBaixa* D) {
    EXPECT_EQ(D->Caption(), QStringLiteral("Baixa de Lançamento"));
    EXPECT_EQ(D->edtCodCxa->text(), QStringLiteral("CX1"));
    Digita(D->edtDataBaixa, QStringLiteral("20/03/2025"));
    // These are read before the discount is typed, so they show what the date alone changed.
    vistos << D->edtJuros->text() << D->lblValorLiquido->text() << D->edtValorBaixa->text();
    // The remainder's due date is closed while the amount equals the net value, and opens once
    // 600,00 is typed against 1.020,00.
    EXPECT_FALSE(D->edtVencimentoParcela->isEnabled());
    Digita(D->edtDesconto, QStringLiteral("5,00"));
    vistos << D->lblValorLiquido->text() << D->edtValorBaixa->text();
    Digita(D->edtValorBaixa, QStringLiteral("600,00"));
    EXPECT_TRUE(D->edtVencimentoParcela->isEnabled());
    Digita(D->edtVencimentoParcela, QStringLiteral("30/04/2025"));
    Digita(D->edtNumeroDocParcela, QStringLiteral("NF-601/2"));
    D->btnOK->click();
  });
  baixar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(vistos, (QStringList{"25,00", "1.025,00", "1.025,00", "1.020,00", "1.020,00"}));

  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE IDLAN = 601")).toInt(), 1);
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORBAIXADO FROM FLAN WHERE IDLAN = 601")), Currency(600));
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORJUROS FROM FLAN WHERE IDLAN = 601")), Currency(25));
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORDESCONTO FROM FLAN WHERE IDLAN = 601")), Currency(5));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATABAIXA FROM FLAN WHERE IDLAN = 601")).toDateTime().date(),
            QDate(2025, 3, 20));
  // The remainder's id is needed by the reads that follow, so the test stops here when there is
  // none.
  const int parcela = Parcela(601);
  ASSERT_GT(parcela, 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE IDLAN = :1"), {parcela}).toInt(), 0);
  // The remainder takes what is left of the net value, 1020 - 600, and not of the original 1000.
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORORIGINAL FROM FLAN WHERE IDLAN = :1"), {parcela}), Currency(420));
  EXPECT_EQ(Valor(QStringLiteral("SELECT NUMERODOCUMENTO FROM FLAN WHERE IDLAN = :1"), {parcela}).toString(),
            QStringLiteral("NF-601/2"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATAVENCIMENTO FROM FLAN WHERE IDLAN = :1"), {parcela}).toDateTime().date(),
            QDate(2025, 4, 30));
  // The relation row goes from the settled entry to its remainder, in that direction.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FRELLAN WHERE IDLAN = 601 AND IDLANREL = :1 AND TIPOREL = 11"),
                  {parcela})
                .toInt(),
            1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(), 1);
  // The join starts from the line recorded on the entry, so it proves that 601 points to this line
  // and not only that some line of 600 exists.
  EXPECT_EQ(Moeda(QStringLiteral("SELECT X.VALOR FROM FXCX X JOIN FLAN L ON L.CODCOLXCX = X.CODCOLIGADA AND L.IDXCX = "
                                 "X.IDXCX WHERE L.IDLAN = 601 AND X.CODCXA = 'CX1' AND X.TIPO = 5")),
            Currency(600));
  EXPECT_EQ(SaldoCX1(), Currency(600));

  // the list was read again: the settled entry offers "Cancelar Baixa", the remainder "Baixar"
  EXPECT_TRUE(lista->Ids.contains(parcela));
  // The list was reloaded, so the row has to be chosen again; the button pointer still serves
  // because the window is the same.
  Escolhe(lista, 601);
  EXPECT_FALSE(baixar->isEnabled());
  EXPECT_TRUE(Botao(lista, "btnCancelarBaixa")->isEnabled());
  Escolhe(lista, parcela);
  EXPECT_TRUE(baixar->isEnabled());
}

// A value the user typed is the one settled, zero included; an untouched one keeps the
// value proposed at the date.
TEST_P(BaixaJanela, ValoresDigitadosValem)
{
  // A null text leaves the field alone, while an empty one erases it, and the two must give
  // different results: erased interest is stored as zero, untouched interest as 25. A zero Parcela
  // means that no remainder is expected.
  struct TCaso {
    const char* Nome;
    const char* Juros;  // nullptr: untouched
    const char* Multa;
    const char* Valor;
    Currency JurosGravado, MultaGravada, Baixado, Parcela;
  };
  // Each entry is worth 1000 and earns 25 interest at the typed date. Untouched interest with a
  // fine of 3 gives 1028; zeroed interest with 600 paid leaves 400.
  const TCaso casos[] = {
      {"juros zerados", "0", nullptr, nullptr, Currency(), Currency(), Currency(1000), Currency()},
      {"juros apagados", "", nullptr, nullptr, Currency(), Currency(), Currency(1000), Currency()},
      {"juros zerados, baixa parcial", "0", nullptr, "600,00", Currency(), Currency(), Currency(600), Currency(400)},
      {"multa digitada", nullptr, "3,00", nullptr, Currency(25), Currency(3), Currency(1028), Currency()},
      {"nada digitado", nullptr, nullptr, nullptr, Currency(25), Currency(), Currency(1025), Currency()},
  };
  // One receivable for each case, 611 to 615, because a settled entry can't be settled again. The
  // loop below raises id from 610 before using it, so both counts match.
  for (int i = 1; i <= int(std::size(casos)); ++i)
    Receber(610 + i, QStringLiteral("NF-%1").arg(610 + i), 1000);
  TfvLanFin* lista = Lista(601);
  ASSERT_TRUE(lista);
  int id = 610;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    ++id;
    // The cases pay into the same account and its balance grows, so only the difference is
    // compared.
    const Currency saldo = SaldoCX1();
    QTest::mouseClick(lista->btnFiltrar, Qt::LeftButton);
    Escolhe(lista, id);
    QString liquido;
    When<TfvBaixa>([&](TfvBaixa* D) {
      Digita(D->edtDataBaixa, QStringLiteral("20/03/2025"));
      // Shows that interest was really proposed before it is erased; otherwise a stored zero would
      // prove nothing.
      EXPECT_EQ(D->edtJuros->text(), QStringLiteral("25,00"));
      if (c.Juros) {
        // The old text is removed by key presses, as a user would, so the case with an empty text
        // is a real edit too.
        D->edtJuros->setFocus(Qt::MouseFocusReason);
        D->edtJuros->selectAll();
        QTest::keyClick(D->edtJuros, Qt::Key_Delete);
        Digita(D->edtJuros, QString::fromLatin1(c.Juros));
      }
      if (c.Multa)
        Digita(D->edtMulta, QString::fromLatin1(c.Multa));
      liquido = D->lblValorLiquido->text();
      // A smaller amount leaves a remainder, which the dialog won't accept without a due date, so
      // the two are typed together.
      if (c.Valor) {
        Digita(D->edtValorBaixa, QString::fromLatin1(c.Valor));
        Digita(D->edtVencimentoParcela, QStringLiteral("30/04/2025"));
      }
      D->btnOK->click();
    });
    Botao(lista, "btnBaixar")->click();
    QCoreApplication::processEvents();
    // The net value shown is what was paid plus what remains: 600 + 400 gives "1.000,00", and 1028
    // with no remainder gives "1.028,00".
    const Currency liquidoVisto = c.Parcela == Currency() ? c.Baixado : c.Baixado + c.Parcela;
    EXPECT_EQ(liquido, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(liquidoVisto.ToDouble(), 'f', 2));
    EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE IDLAN = :1"), {id}).toInt(), 1);
    EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORJUROS FROM FLAN WHERE IDLAN = :1"), {id}), c.JurosGravado);
    EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORMULTA FROM FLAN WHERE IDLAN = :1"), {id}), c.MultaGravada);
    EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORBAIXADO FROM FLAN WHERE IDLAN = :1"), {id}), c.Baixado);
    EXPECT_EQ(SaldoCX1() - saldo, c.Baixado);
    const int parcela = Parcela(id);
    // The remainder must exist exactly when the case expects one, so a remainder of zero value
    // fails as well.
    EXPECT_EQ(parcela > 0, c.Parcela != Currency());
    if (parcela > 0) {
      EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORORIGINAL FROM FLAN WHERE IDLAN = :1"), {parcela}), c.Parcela);
    }
  }
}

// Amounts the dialog refuses with a message, nothing written; the user corrects or leaves.
TEST_P(BaixaJanela, ValoresRecusados)
{
  TfvLanFin* lista = Lista(601);
  ASSERT_TRUE(lista);
  // Taken once for all the cases: as none may write anything, each must end in this same state,
  // with 601 still open for the next.
  const TEstado antes = Estado();
  struct TCaso {
    const char* Campo;
    const char* Texto;
    const char* Mensagem;
  };
  // The third message has a place for the net value, which is filled from the dialog when the case
  // runs.
  const TCaso casos[] = {
      {"edtValorBaixa", "mil reais", "\"mil reais\" não é um valor válido."},
      {"edtDesconto", "5,0a", "\"5,0a\" não é um valor válido."},
      {"edtValorBaixa", "1.999,00", "Valor da baixa(1.999,00) maior que o valor líquido do lançamento (%1)."},
      {"edtVencimentoParcela", "", "O vencimento da parcela deve ser preenchido."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Campo);
    When<TfvBaixa>([&](TfvBaixa* D) {
      Digita(D->edtDataBaixa, QStringLiteral("20/03/2025"));
      QString mensagem = QString::fromUtf8(c.Mensagem);
      // Only a message with the marker goes through arg, which warns when there is nothing to
      // replace.
      if (mensagem.contains(QStringLiteral("%1")))
        mensagem = mensagem.arg(D->lblValorLiquido->text());
      // The due date matters only when there is a remainder, so a smaller amount is typed first:
      // 100 of 1025 leaves 925.
      if (QString::fromLatin1(c.Campo) == u"edtVencimentoParcela")
        Digita(D->edtValorBaixa, QStringLiteral("100,00"));
      // Typed last, so that the bad text is what "OK" meets and no later entry recalculates over
      // it.
      Digita(D->findChild<QLineEdit*>(QString::fromLatin1(c.Campo)), QString::fromUtf8(c.Texto));
      {
        // The script lives only for this block and so covers the refusal alone, not the Cancel
        // that follows.
        qxui::Script s;
        s.Answer(mrOk, mensagem);
        D->btnOK->click();
        QCoreApplication::processEvents();
      }
      // A refusal must leave the dialog open for correction; Cancel then closes it so that the
      // next case can open its own.
      EXPECT_TRUE(D->isVisible());
      D->btnCancelar->click();
    });
    Botao(lista, "btnBaixar")->click();
    QCoreApplication::processEvents();
    const TEstado depois = Estado();
    EXPECT_EQ(depois.Status, antes.Status);
    EXPECT_EQ(depois.Linhas, antes.Linhas);
    EXPECT_EQ(depois.Saldo, antes.Saldo);
    EXPECT_EQ(depois.Abertos, antes.Abertos);
  }
}

// "Cancelar Baixa" asks first: No leaves the settlement, Yes reverses it with its
// remainder and line.
TEST_P(BaixaJanela, CancelarBaixaPergunta)
{
  TfvLanFin* lista = Lista(601);
  ASSERT_TRUE(lista);
  // A partial settlement, 400 of 1025, so that the reversal has a remainder to undo as well as a
  // line.
  When<TfvBaixa>([&](TfvBaixa* D) {
    Digita(D->edtDataBaixa, QStringLiteral("20/03/2025"));
    Digita(D->edtValorBaixa, QStringLiteral("400,00"));
    Digita(D->edtVencimentoParcela, QStringLiteral("30/04/2025"));
    D->btnOK->click();
  });
  Botao(lista, "btnBaixar")->click();
  QCoreApplication::processEvents();
  const TEstado baixado = Estado();
  // Without a settlement there is nothing to cancel, so the test stops here instead of failing at
  // every later step.
  ASSERT_EQ(baixado.Status, 1);
  const int parcela = Parcela(601);
  ASSERT_GT(parcela, 0);
  // Cancelling applies to the chosen row, and the list was read again after the settlement.
  Escolhe(lista, 601);
  QPushButton* cancelar = Botao(lista, "btnCancelarBaixa");
  ASSERT_TRUE(cancelar->isEnabled());

  const QString pergunta = QStringLiteral("Confirma o cancelamento da baixa do lançamento ref. \"601\" ?");
  {
    // Each answer has its own script and block, so the "No" can't be used for the second click.
    qxui::Script s;
    s.Answer(mrNo, pergunta);
    cancelar->click();
    QCoreApplication::processEvents();
  }
  const TEstado recusado = Estado();
  // All five values are compared with the state after the settlement, not with the one before it.
  EXPECT_EQ(recusado.Status, baixado.Status);
  EXPECT_EQ(recusado.Baixado, baixado.Baixado);
  EXPECT_EQ(recusado.Linhas, baixado.Linhas);
  EXPECT_EQ(recusado.Saldo, baixado.Saldo);
  EXPECT_EQ(recusado.Abertos, baixado.Abertos);

  {
    qxui::Script s;
    s.Answer(mrYes, pergunta);
    cancelar->click();
    QCoreApplication::processEvents();
  }
  const TEstado revertido = Estado();
  EXPECT_EQ(revertido.Status, 0);
  EXPECT_EQ(revertido.Baixado, Currency());
  // The 400 was the account's whole balance, so undoing it brings the balance back to zero.
  EXPECT_EQ(revertido.Saldo, Currency());
  // the remainder is no longer open
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDLAN = :1 AND STATUSLAN = 0"), {parcela}).toInt(),
            0);
  // The one open entry is 601 itself, back to status 0; the remainder is not counted, as checked
  // just above.
  EXPECT_EQ(revertido.Abertos, 1);
  Escolhe(lista, 601);
  EXPECT_TRUE(Botao(lista, "btnBaixar")->isEnabled());
}

// A receivable with a linked return: the dialog proposes the amount less the return; "OK"
// settles both and writes the settlement's accounting lines, the return among them.
TEST_P(BaixaJanela, DevolucaoVinculadaReduzOValor)
{
  TPECXParametros* p = ParametrosPecuno();
  // The parameters are reached through a shared pointer, so a change would outlive the test. The
  // old values are copied into restaura before the assignments below, and the destructor puts them
  // back even when an ASSERT ends the test early.
  struct TRestaura {
    TPECXParametros* P;
    bool Devolucao, Contabil;
    ~TRestaura()
    {
      P->UsarDevolucao = Devolucao;
      P->IntegracaoQXRatium = Contabil;
    }
  } restaura{p, p->UsarDevolucao, p->IntegracaoQXRatium};
  p->UsarDevolucao = true;
  p->IntegracaoQXRatium = true;
  Exec(QStringLiteral(
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC, EDEVOLUCAO) VALUES (1, 'DEV', 'Devolução', 3, 1)"));
  // The 300 has to agree with the value of return 602, inserted next, which points back to 601
  // through IDDEVOLUCAO.
  ExecSQLCommandDB(Db,
                   QStringLiteral(
                       "UPDATE FLAN SET VALORDEVOLUCAO = 300, TIPOCONTABILLAN = 1, NUMEROCONTABIL = 'C-601', "
                       "DATACONTABILIZ = :1 WHERE IDLAN = 601"),
                   {QDate(2025, 2, 10).startOfDay()});
  ExecSQLCommandDB(
      Db,
      QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODCOLCFO, CODCFO, PAGREC, STATUSLAN, NUMERODOCUMENTO, "
                     "DATAVENCIMENTO, DATAEMISSAO, VALORORIGINAL, CODFILIAL, CODMOEVALORORIGINAL, CODTDO, IDDEVOLUCAO, "
                     "TIPOCONTABILLAN) VALUES (1, 602, 1, 'C0001', 2, 0, 'DV-1', :1, :2, 300, 1, 'R$', 'DEV', 601, 0)"),
      {QDate(2025, 3, 10).startOfDay(), QDate(2025, 2, 20).startOfDay()});
  // The accounts come first because the three rows below refer to them: 1.1 for cash account CX1,
  // 1.2 for customer C0001 and 3.2 for the return.
  for (const char* conta : {"1.1", "1.2", "3.2"})
    Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO) VALUES (1, '%1', '%1', '%1')")
             .arg(QLatin1String(conta)));
  Exec(
      QStringLiteral("INSERT INTO FCXACONT (CODCOLIGADA, IDCXACONT, CODCOLCXA, CODCXA, TIPO, MUTUO, PERCENTUAL, "
                     "CODCOLCONTA, CODCONTA) VALUES (1, 1, 1, 'CX1', 1, 0, 100, 1, '1.1')"));
  Exec(
      QStringLiteral("INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, TIPO, PAGREC, PERCENTUAL, "
                     "CODCOLCONTA, CODCONTA) VALUES (1, 1, 1, 'C0001', 1, 1, 100, 1, '1.2')"));
  Exec(QStringLiteral(
      "INSERT INTO FPARCONT (CODCOLIGADA, VALOR, TIPO, CODCOLCONTA, CODCONTA) VALUES (1, 12, 1, 1, '3.2')"));

  TfvLanFin* lista = Lista(601);
  ASSERT_TRUE(lista);
  QStringList vistos;
  When<TfvBaixa>([&](TfvBaixa* D) {
    // At this date no interest is added, so the net value is simply 1000 - 300 = 700.
    Digita(D->edtDataBaixa, QStringLiteral("10/03/2025"));
    vistos << D->lblValorLiquido->text() << D->edtValorBaixa->text();
    D->btnOK->click();
  });
  Botao(lista, "btnBaixar")->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(vistos, (QStringList{"700,00", "700,00"}));

  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE IDLAN = 601")).toInt(), 1);
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORBAIXADO FROM FLAN WHERE IDLAN = 601")), Currency(700));
  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE IDLAN = 602")).toInt(), 1);
  EXPECT_EQ(Moeda(QStringLiteral("SELECT VALORBAIXADO FROM FLAN WHERE IDLAN = 602")), Currency(300));
  // Paying 700 settles the whole net value, so neither entry may get a remainder or any other
  // relation.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FRELLAN WHERE IDLAN IN (601, 602)")).toInt(), 0);
  QStringList linhas;
  // The order is fixed by the query, so the lines can be compared as a list.
  for (const QVariantList& r : qxtest::SelectAll(
           *Db, QStringLiteral("SELECT TIPO, CODCONTA, VALOR FROM ZLANCONT WHERE IDLAN = 601 AND INCOUBX = 3 ORDER BY "
                               "TIPO, CODCONTA")))
    linhas << QStringLiteral("%1 %2 %3").arg(r[0].toString(), r[1].toString(), Currency(r[2].toDouble()).ToString());
  // Both sides add up to 1000: 700 into cash and 300 against the return, balanced by the
  // customer's full 1000.
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 1.1 ") + Currency(700).ToString(),
                                 QStringLiteral("1 3.2 ") + Currency(300).ToString(),
                                 QStringLiteral("2 1.2 ") + Currency(1000).ToString()}));
  // The return settles 300 without moving money, so only the 700 received reaches the account.
  EXPECT_EQ(SaldoCX1(), Currency(700));

  // the entry opened from the list shows those lines with the settlement's accounting number
  // and date
  QTest::mouseClick(lista->btnFiltrar, Qt::LeftButton);
  const int linha = int(lista->Ids.indexOf(601));
  ASSERT_GE(linha, 0);
  // Measured after the list is filtered again, since the row may have moved.
  const QPoint celula = lista->Grid->visualItemRect(lista->Grid->item(linha, 2)).center();
  QTest::mouseClick(lista->Grid->viewport(), Qt::LeftButton, {}, celula);
  QTest::mouseDClick(lista->Grid->viewport(), Qt::LeftButton, {}, celula);
  QCoreApplication::processEvents();
  // The entry opens as a child window of the main frame, so it is looked for there; the ASSERT
  // below catches both no window and a window of another type.
  QMdiSubWindow* ativa = Frame->MdiClient->activeSubWindow();
  TfdLanFin* janela = ativa ? qobject_cast<TfdLanFin*>(ativa->widget()) : nullptr;
  ASSERT_TRUE(janela);
  EXPECT_EQ(janela->IdLan, 601);
  QStringList vistas;
  // The grid mixes several kinds of detail, so the rows are picked by the text in the first
  // column. The columns are then put in the order side, account, value to match the lines read
  // from the database.
  for (int r = 0; r < janela->Detalhes->rowCount(); ++r)
    if (janela->Detalhes->item(r, 0)->text() == u"Contabilização")
      vistas << QStringLiteral("%1 %2 %3")
                    .arg(janela->Detalhes->item(r, 2)->text(), janela->Detalhes->item(r, 1)->text(),
                         janela->Detalhes->item(r, 3)->text());
  EXPECT_EQ(vistas, (QStringList{"Débito 1.1 700,00", "Débito 3.2 300,00", "Crédito 1.2 1.000,00"}));
  const auto campos =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT NUMCONTABILBX, DATACONTABILIZBX FROM FLAN WHERE IDLAN = 601"), {});
  // The window shows label and value pairs, and the labels are looked up by the fields' display
  // names, so the test holds no copy of those texts.
  QMap<QString, QString> mostrados;
  for (int r = 0; r < janela->Campos->rowCount(); ++r)
    mostrados.insert(janela->Campos->item(r, 0)->text(), janela->Campos->item(r, 1)->text());
  // The settlement's number is the expected "NF-601", distinct from the "C-601" that the entry
  // carried before.
  EXPECT_EQ(mostrados.value(campos->Fields(0)->DisplayName()), QStringLiteral("NF-601"));
  // Checked first because a null date would read as empty text, and so would a label missing from
  // the map, making the comparison pass for nothing.
  ASSERT_FALSE(campos->Fields(1)->IsNull());
  EXPECT_EQ(mostrados.value(campos->Fields(1)->DisplayName()), campos->Fields(1)->AsString());
}

// Runs the tests above, which TEST_P alone only defines.
QX_INSTANTIATE_DB_TEST(BaixaJanela);

}  // namespace
