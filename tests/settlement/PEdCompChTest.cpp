// The compensation batch of issued cheques answered as a user answers its dialog, one line
// at a time; then the lines and the entries they pay read back.
#include "ExtratoFixture.h"
#include "PEdCompCh.h"
#include "PEdLanCheq.h"
#include "PEmBmp.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "UiScript.h"
#include "ui/Forms.h"
#include <gtest/gtest.h>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

namespace {

// Keeps a modal form hook in place for one scope. The constructor stores what SetModalFormHook
// returns and the destructor hands it back, so a test that leaves early still restores it. The
// hooks below capture locals by reference, so a HookModal is declared after them and destroyed
// before them.
struct HookModal {
  explicit HookModal(TModalFormHook Hook) : Anterior(SetModalFormHook(std::move(Hook))) {}
  ~HookModal() { SetModalFormHook(Anterior); }
  TModalFormHook Anterior;
};

const QString kNaoEfetuada = QStringLiteral("Compensação não foi efetuada.");

class CompensacaoCheques : public Extrato {
protected:
  // The fixture's own setup runs first because the inserts need its database. Supplier F1 and
  // document type NF must exist before Cheques, whose entries refer to both codes.
  void SetUp() override
  {
    Extrato::SetUp();
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'F1', "
                         "'Fornecedor', 'F1', 2)"),
                     {});
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 'Nota "
                         "Fiscal', 3, 0)"),
                     {});
  }
  // One pay cheque per entry of the values (entries 1, 2 ...), issued on CX1; the lines issued.
  QStringList Cheques(std::initializer_list<double> Valores)
  {
    QStringList ids;
    int id = 0;
    for (double v : Valores) {
      // Entry numbers start at 1 and follow the order of the values: {10, 20} gives entry 1 for 10
      // with document D1, and entry 2 for 20 with D2. Estados relies on this order.
      ++id;
      Lancamento(id,
                 {"PAGREC", "STATUSLAN", "CODCOLCFO", "CODCFO", "VALORORIGINAL", "DATAEMISSAO", "DATAVENCIMENTO",
                  "CODFILIAL", "HISTORICO", "NFOUDUP", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL", "CODTDO",
                  "NUMERODOCUMENTO"},
                 {2, 0, 1, QStringLiteral("F1"), v, Dia().startOfDay(), Dia().startOfDay(), 1,
                  QStringLiteral("Compra %1").arg(id), 0, 0, QStringLiteral("R$"), QStringLiteral("NF"),
                  QStringLiteral("D%1").arg(id)});
      ids << QString::number(id);
    }
    TDataSet* aux = M->ChequeAux();
    // Fields can be assigned only while the dataset is in edit or insert state, so it is switched
    // to edit unless it is already in one of them.
    if (aux->State() != dsEdit && aux->State() != dsInsert)
      aux->Edit();
    M->XCx()->AtribuiValoresCampos(aux, {{QStringLiteral("CODCOLCXA"), QStringLiteral("1")},
                                         {QStringLiteral("CODCXA"), QStringLiteral("CX1")},
                                         {QStringLiteral("NUMERODOCUMENTO"), QStringLiteral("500")},
                                         {QStringLiteral("DATA"), Dia().toString(QStringLiteral("dd/MM/yyyy"))}});
    auto lancamentos =
        OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 ORDER BY IDLAN"), {}, true);
    QStringList gerados;
    M->EmiteChequesLancamentos(2, 20, gerados, false, false, lancamentos.get(), ids);
    return gerados;
  }
  // "compensated, settled" of every entry's cheque, in entry order.
  QStringList Estados()
  {
    // Each element joins two flags, so "1,1" is a compensated line with a settled entry and "0,0"
    // one left untouched. The inner join drops an entry without a line, which would shorten the
    // list and fail the comparison.
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT X.COMPENSADO, L.STATUSLAN FROM FLAN L, FXCX X WHERE X.CODCOLIGADA = "
                                      "L.CODCOLXCX AND X.IDXCX = L.IDXCX ORDER BY L.IDLAN"),
                       {}, [&](TDataSet* D) { r << D->Fields(0)->AsString() + u',' + D->Fields(1)->AsString(); });
    return r;
  }
};

}  // namespace

// Four cheques answered "Sim" (after looking at its entries), "Não", "Sim Para Todos"; the
// fourth follows without a dialog. Compensated lines settle their entries.
TEST_P(CompensacaoCheques, RespostasPorCheque)
{
  const QStringList linhas = Cheques({10, 20, 30, 40});
  ASSERT_EQ(linhas.size(), 4);
  // the entries are due on the working date
  struct VoltaData {
    // Reads the working date before SetDataBase changes it below. The destructor puts it back even
    // when an assertion ends the test, since the application object outlives the test.
    QDate Data = QXSApplication()->GetDataBase();
    ~VoltaData() { QXSApplication()->SetDataBase(Data); }
  } volta;
  QXSApplication()->SetDataBase(Dia());
  qxui::Script script;
  script.Answer(mrOk, kNaoEfetuada);
  // Three clicks serve four cheques, because the last one also answers for the fourth.
  QStringList respostas{QStringLiteral("btnSim"), QStringLiteral("btnNao"), QStringLiteral("btnSimTodos")};
  QStringList lancamentosDoCheque, perguntas;
  int dialogos = 0;
  // Receives both kinds of form. Clicking sbtnVisaoLan inside the first compensation dialog opens
  // the entry list, so the hook is entered again before its outer call has finished. The list
  // branch returns early and leaves dialogos unchanged.
  HookModal hook([&](TForm* F) {
    if (auto* l = qobject_cast<TfdLanCheq*>(F)) {
      // each entry with its side and status pictures drawn in the first two columns
      l->resize(640, 300);
      const QImage tela = l->grdLan->viewport()->grab().toImage();
      for (int i = 0; i < l->grdLan->rowCount(); ++i) {
        QStringList linha;
        for (int c : {0, 1}) {
          const QString nome = l->grdLan->item(i, c)->data(Qt::UserRole).toString();
          linha << nome;
          // Without a picture of that name the pixel check is skipped, but the name is already in
          // linha and is still compared at the end.
          const QPixmap* figura = PecunoBitmaps() ? PecunoBitmaps()->Imagem(nome) : nullptr;
          if (!figura)
            continue;
          const QRect celula = l->grdLan->visualItemRect(l->grdLan->item(i, c));
          const QImage desenho = figura->toImage().convertToFormat(QImage::Format_RGB32);
          // Compares one pixel, the centre of the picture, taken from the cell at an offset of 2
          // pixels. Both images are converted to RGB32 so that a difference in format cannot cause
          // a mismatch.
          EXPECT_EQ(tela.copy(celula.x() + 2, celula.y() + 2, desenho.width(), desenho.height())
                        .convertToFormat(QImage::Format_RGB32)
                        .pixel(desenho.width() / 2, desenho.height() / 2),
                    desenho.pixel(desenho.width() / 2, desenho.height() / 2))
              << nome.toStdString();
        }
        lancamentosDoCheque << linha.join(u' ') + u' ' + l->grdLan->item(i, 2)->text() + u'=' +
                                   l->grdLan->item(i, 7)->text();
      }
      F->SetModalResult(mrOk);
      return;
    }
    auto* d = qobject_cast<TfdCompCh*>(F);
    // A failed ASSERT in the lambda leaves only the lambda; the test body goes on.
    ASSERT_NE(d, nullptr);
    ++dialogos;
    perguntas << d->lblPergunta->text();
    EXPECT_EQ(d->dbedtCompensacao->text(), QStringLiteral("10/03/2025"));
    if (dialogos == 1)
      QTest::mouseClick(d->sbtnVisaoLan, Qt::LeftButton);
    // Guards takeFirst, which must not be called on an empty list, in case a fourth dialog
    // appears.
    ASSERT_FALSE(respostas.isEmpty());
    QTest::mouseClick(d->findChild<QPushButton*>(respostas.takeFirst()), Qt::LeftButton);
  });
  CompensaCheques(linhas, true, false, true, 2, Dia());
  EXPECT_EQ(dialogos, 3);
  EXPECT_EQ(perguntas.first(), QStringLiteral("Confirma compensação deste cheque?"));
  // Only the first cheque's entries were opened, hence one element: the two picture names, then
  // column 2 (entry 1), "=" and column 7 (10,00).
  EXPECT_EQ(lancamentosDoCheque, QStringList{QStringLiteral("bmpPag bmpVencendoCheqPar 1=10,00")});
  EXPECT_EQ(Estados(),
            (QStringList{QStringLiteral("1,1"), QStringLiteral("0,0"), QStringLiteral("1,1"), QStringLiteral("1,1")}));
  EXPECT_EQ(ContasDivergentes(), 0);
}

// "Não Para Todos" on the first of three: three refusals, one dialog, nothing written.
TEST_P(CompensacaoCheques, NaoParaTodos)
{
  const QStringList linhas = Cheques({10, 20, 30});
  qxui::Script script;
  // The refusal notice is expected once per cheque, although the dialog opens only once.
  for (int i = 0; i < 3; ++i)
    script.Answer(mrOk, kNaoEfetuada);
  int dialogos = 0;
  HookModal hook([&](TForm* F) {
    ++dialogos;
    QTest::mouseClick(qobject_cast<TfdCompCh*>(F)->btnNaoTodos, Qt::LeftButton);
  });
  CompensaCheques(linhas, true, true, true, 2, Dia());
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(Estados(), (QStringList{QStringLiteral("0,0"), QStringLiteral("0,0"), QStringLiteral("0,0")}));
}

// A compensation date on a holiday becomes the next working day, with its notice, and is the
// date of the compensation.
TEST_P(CompensacaoCheques, DataEmFeriado)
{
  const QStringList linhas = Cheques({10});
  Param()->CodCalendOficial = QStringLiteral("PADRAO");
  Param()->AceitaChequeFimSem = 1;
  ExecSQLCommandDB(Db,
                   QStringLiteral(
                       "INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME, FERIADO) VALUES ('PADRAO', :1, "
                       "'Feriado', 'T')"),
                   {QDate(2025, 3, 17).startOfDay()});
  // The holiday row was inserted directly by SQL, so holidays cached earlier must be dropped for
  // it to be seen.
  LimpaCacheFeriados();
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("O dia \"17/03/2025\" é "));
  HookModal hook([&](TForm* F) {
    auto* d = qobject_cast<TfdCompCh*>(F);
    // Typed keys are added to the text already there, so the field is emptied first.
    d->dbedtCompensacao->setText(QString());
    QTest::keyClicks(d->dbedtCompensacao, QStringLiteral("17/03/2025"));
    QTest::mouseClick(d->btnSim, Qt::LeftButton);
  });
  CompensaCheques(linhas, true, false, true, 2, Dia());
  // The scripted answer gives the start of the notice; this checks its end, with the new date.
  EXPECT_TRUE(script.Shown().first().Text.endsWith(QStringLiteral("A data será alterada para \"18/03/2025\".")));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATACOMPENSACAO FROM FXCX WHERE COMPENSADO = 1")).toDateTime().date(),
            QDate(2025, 3, 18));
}

// Settling without compensating asks nothing: an open line's entry is settled, the entry of a
// line already compensated is not settled again.
TEST_P(CompensacaoCheques, LinhaJaCompensadaNaoBaixaDeNovo)
{
  Param()->DesvinculaBxComp = true;
  const QStringList linhas = Cheques({10, 20});
  // Takes what follows the first ";" of the generated string as the line's number. This
  // compensates the second cheque before the batch runs.
  M->CompensaExtrato(1, linhas.at(1).section(u';', 1).toInt(), false, Dia());
  qxui::Script script;
  int dialogos = 0;
  HookModal hook([&](TForm*) { ++dialogos; });
  CompensaCheques(linhas, false, true, true, 2, Dia());
  EXPECT_EQ(dialogos, 0);
  // Cheque 1 goes from "0,0" to "0,1", settled but not compensated. Cheque 2 was compensated
  // beforehand with its entry open, and the batch must leave it at "1,0".
  EXPECT_EQ(Estados(), (QStringList{QStringLiteral("0,1"), QStringLiteral("1,0")}));
}

// TEST_P only defines the tests; they run once the suite is instantiated with parameters.
QX_INSTANTIATE_DB_TEST(CompensacaoCheques);
