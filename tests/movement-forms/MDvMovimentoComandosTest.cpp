// The list's commands on marked movements as a user runs them: rows marked with the mouse,
// the command from its button or menu item, the dialogs answered, then the database read.
#include "MovimentoMenuFixture.h"
#include "MDDFatPed.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MDuFaturaMov.h"
#include "MDuMovContexto.h"
#include "MDvLogRefat.h"
#include "MDvMovimentoComandos.h"
#include "MultiRegistros.h"
#include "QXSControls.h"
#include "Main.h"
#include "UiScript.h"
#include "interop/HostedObjects.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>

namespace {

// What one billing run of the test engine saw and was answered.
struct TFaturamentoVisto {
  // The keys of the marked rows in the order the engine read them. They are appended, so a record
  // reused for a second run must be reset first.
  QStringList Selecao;
  QString Ordem;
  // The three answers start at -99, which none of the expected dialog results equals, so a
  // question that was never asked shows up as a failed comparison.
  int Agrupamento = -99;
  int Desdobramento = -99;
  int Exibicao = -99;
  bool Transferencia = false;
};

// The engine is built by a factory that takes no arguments, so it reaches the running test's
// record through this pointer. It is set only between SetUp and TearDown of ComandosLista, and the
// engine uses it without a null check.
TFaturamentoVisto* gVisto = nullptr;

// An engine that asks the view's questions in the order a billing run does.
class TMotorTeste : public TFaturaMovMotor {
public:
  // an engine over the movement data module reopens its header when made: the marks are
  // read before
  TMotorTeste()
  {
    // Closing and opening the header dataset here reproduces the disturbance a real engine causes.
    // If the command read its marks only after making the engine, the count of two selected rows
    // in the billing test would be at risk.
    TDataSet* cab = dmMovimentoI->TMov();
    cab->Close();
    cab->Open();
  }
  // Copies the selection and ordering first, then raises the three callbacks one after another.
  // Each callback blocks on its dialog and its return value is stored, so the test can tell which
  // dialog produced which answer.
  void Fatura(TSelectionList* Selecao, const QString& OrderBy) override
  {
    for (int i = 0; i < Selecao->Count(); ++i)
      gVisto->Selecao << Selecao->Strings(i);
    gVisto->Ordem = OrderBy;
    gVisto->Agrupamento = OnEscolheAgrupamento(OrderBy, QStringLiteral("1"));
    gVisto->Desdobramento = OnConfirmaDesdobramento(QStringLiteral("000001"), true);
    // The context lives on this stack frame and is passed by address, so the receiver may use it
    // only until OnExibeMovimento returns.
    TFaturamentoContexto c;
    c.Modo = QStringLiteral("F");
    c.Mensagem = QStringLiteral("Quantidade maior que o saldo do pedido.");
    gVisto->Exibicao = OnExibeMovimento(&c);
  }
  // Only leaves a trace that the transfer route was taken; the billing test expects the flag to
  // stay false for ordinary orders.
  void FaturaTransferencia(TSelectionList*, const QString&) override { gVisto->Transferencia = true; }
};

// Fixture for the list commands: it adds to the menu fixture the record of a billing run, and
// makes sure no test leaves an engine registered for the next one.
class ComandosLista : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    gVisto = &Visto;
  }
  void TearDown() override
  {
    // The registration outlives the test object, so it is removed before the pointer is cleared;
    // otherwise a later command could build an engine that writes through a null record.
    RegistraFaturaMov(nullptr);
    gVisto = nullptr;
    MovimentoMenu::TearDown();
  }

  // Clicks the title of the grid's column of the field, as a user orders the list.
  static void Ordena(TfvMovimento* V, const QString& Campo)
  {
    TQXSDBGrid* g = V->Grid;
    // Looks the column up by field name because its position in the grid is not fixed for the
    // test; the comparison ignores case and the first match wins.
    for (int c = 0; c < g->ColumnCount(); ++c)
      if (g->Columns(c)->FieldName.compare(Campo, Qt::CaseInsensitive) == 0) {
        g->TitleClick(c, false);
        return;
      }
    // Reached only when no column has the field. The failure is not fatal, so the calling test
    // goes on with the list in its previous order.
    ADD_FAILURE() << "coluna " << Campo.toStdString();
  }
  QString Status(int IdMov)
  {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = :1"), {IdMov}, QString()).toString();
  }
  int Conta(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, 0).toInt();
  }

  // Google Test builds a new fixture object for each test, so the record starts fresh every time;
  // gVisto points here while the test runs.
  TFaturamentoVisto Visto;
};

// Marked orders reach the engine with the grid's ordering; the grouping options follow the
// ordering, the split dialog offers the automatic split, the new invoice's header form opens
// in billing mode with its edit buttons hidden and the engine's message shown.
TEST_P(ComandosLista, BillingHandsTheMarkedOrdersAndTheDialogsToTheEngine)
{
  Exec(QStringLiteral("UPDATE TTMV SET GERAMOVPED = 1 WHERE CODTMV = '1.1.01'"));
  Movimento(1, "1.1.01", 1, "000001", 100);
  Movimento(2, "1.1.01", 1, "000002", 50);
  Movimento(3, "1.1.01", 1, "000003", 70);
  // The factory makes a new engine on every call, so the two passes below do not share engine
  // state; what they saw goes through gVisto.
  RegistraFaturaMov([] { return std::make_unique<TMotorTeste>(); });
  const struct {
    const char* Ordem;
    // The texts the grouping dialog must offer for that ordering. Sorting by CODCFO adds the
    // grouping by customer or supplier as a third option; sorting by NUMEROMOV leaves two.
    QStringList Opcoes;
  } casos[] = {{"CODCFO", {"Receber", "Agrupar Todos", "Agrupar por Cliente/Fornecedor"}},
               {"NUMEROMOV", {"Receber", "Agrupar Todos"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Ordem);
    // Without this reset the second pass would append its two rows to the two of the first, and
    // the size check would see 4.
    Visto = TFaturamentoVisto();
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.1.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->btnFaturarPedido->isVisibleTo(v) && v->btnFaturarPedido->isEnabled());
    // Ordering comes before marking because Marca takes row positions, and a new order puts other
    // movements at those positions.
    Ordena(v, QString::fromLatin1(c.Ordem));
    Marca(v, {0, 2});
    QStringList oferecidas, caption;
    // The handlers and answers are set up before the click, since the dialogs open inside the
    // click and it does not return until they are closed.
    When<TfDFatPed>([&](TfDFatPed* D) {
      oferecidas = D->Itens();
      caption << D->Caption();
      // Picks the last option: index 2 of three for CODCFO, index 1 of two for NUMEROMOV. The
      // expected result thus differs between the cases, and a constant answer could not satisfy
      // both.
      D->SetItemIndex(int(D->Opcoes.size()) - 1);
      D->btnOk->click();
    });
    bool automatico = false;
    When<TfDDesdped>([&](TfDDesdped* D) {
      // The button's state is read while the dialog is open; the Yes that follows is what the
      // engine receives as mrYes.
      automatico = D->btnAutomatico->isEnabled();
      D->btnSim->click();
    });
    bool botoesOcultos = false;
    When<TfdMDMovimento>([&](TfdMDMovimento* F) {
      // This must be read inside the handler: once the form is closed, every child widget reports
      // itself as not visible and the check would prove nothing.
      botoesOcultos = !F->btnSalvar->isVisible() && !F->btnNovo->isVisible() && F->EmFaturamento;
      // Closes the header form without saving. The same value travels back through
      // OnExibeMovimento, which is why Exibicao is expected to be mrCancel.
      F->SetModalResult(mrCancel);
    });
    Base->Answer(mrOk, QStringLiteral("Quantidade maior que o saldo do pedido."));
    QTest::mouseClick(v->btnFaturarPedido, Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_EQ(Visto.Selecao.size(), 2);
    // Only the field name is looked for, so the ordering text may carry more than the bare column;
    // on failure the grid's own sort text is printed beside it.
    EXPECT_TRUE(Visto.Ordem.contains(QString::fromLatin1(c.Ordem)))
        << Visto.Ordem.toStdString() << " / " << v->Grid->GetSortText().toStdString();
    EXPECT_EQ(oferecidas, c.Opcoes);
    // The captions were gathered in a list, so equality with a single entry also proves that the
    // dialog was shown exactly once.
    EXPECT_EQ(caption, QStringList{QStringLiteral("Recebimento de Pedido de Compra")});
    EXPECT_EQ(Visto.Agrupamento, int(c.Opcoes.size()) - 1);
    EXPECT_TRUE(automatico);
    EXPECT_EQ(Visto.Desdobramento, mrYes);
    EXPECT_TRUE(botoesOcultos);
    EXPECT_EQ(Visto.Exibicao, mrCancel);
    EXPECT_FALSE(Visto.Transferencia);
    EXPECT_EQ(v->Modulo()->GetModoOperacao(), 3);
    v->Close();
    QCoreApplication::processEvents();
    // processEvents alone does not carry out deferred deletions when no event loop is running.
    // Sending them explicitly destroys the closed view before the next pass opens another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // the orders themselves are the engine's to write
  EXPECT_EQ(Status(1), QStringLiteral("A"));
}

// Without a billing engine the command says so and the orders and the service stay as
// they were.
TEST_P(ComandosLista, BillingWithoutAnEngineChangesNothing)
{
  Exec(QStringLiteral("UPDATE TTMV SET GERAMOVPED = 1 WHERE CODTMV = '1.1.01'"));
  Movimento(1, "1.1.01", 1, "000001", 100);
  // Clears the registration explicitly, so the test does not depend on what ran before it.
  RegistraFaturaMov(nullptr);
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.1.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  Marca(v, {0});
  // The mode is taken before the click and compared afterwards, so the test holds whatever mode
  // the view opens in.
  const int modo = v->Modulo()->GetModoOperacao();
  Base->Answer(mrOk, QStringLiteral("O faturamento de pedidos não está disponível nesta instalação."));
  QTest::mouseClick(v->btnFaturarPedido, Qt::LeftButton);
  EXPECT_EQ(v->Modulo()->GetModoOperacao(), modo);
  EXPECT_EQ(Status(1), QStringLiteral("A"));
}

// The status correction puts the current row back to "A" only when it is in billing ("U");
// the other marked rows are left as they are.
TEST_P(ComandosLista, StatusCorrectionOfTheCurrentRowInBillingOnly)
{
  Movimento(1, "1.2.01", 1, "000001", 100, QStringLiteral("U"));
  Movimento(2, "1.2.01", 1, "000002", 50, QStringLiteral("U"));
  Movimento(3, "1.2.01", 1, "000003", 70, QStringLiteral("F"));
  const struct {
    QList<int> Marcadas;  // the last is the current row
    // The statuses of movements 1, 2 and 3 after the command. The database is not reset between
    // cases, so the second starts from A, U, F: its current row is movement 3 with F, nothing
    // changes, and the A of movement 1 comes from the first case.
    QStringList Depois;
  } casos[] = {{{1, 0}, {"A", "U", "F"}}, {{1, 2}, {"A", "U", "F"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Marcadas.last());
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    Marca(v, c.Marcadas);
    // Triggering the action runs the command directly, without opening the menu that holds it.
    v->Comando(QStringLiteral("CorrigirStatusEmFaturamento1"))->trigger();
    EXPECT_EQ((QStringList{Status(1), Status(2), Status(3)}), c.Depois);
    v->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Two marked movements deleted: the first goes with its boxes freed, the second, in billing,
// is refused and named, whole.
TEST_P(ComandosLista, DeletingTwoMarkedTheSecondRefused)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 50, QStringLiteral("U"));
  // The right to delete is granted before the view opens; the test then asserts that the delete
  // button is enabled.
  Exec(QStringLiteral("UPDATE TUSRTMV SET EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
  // Both movements get the same set of dependent rows: one item, one box on that item and one lot
  // row holding the box. Only their status differs, so any difference in the outcome comes from
  // it.
  for (int id : {1, 2}) {
    ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES (1, :1, 1, "
                         "NULL, 1)"),
          {id});
    ExecV(QStringLiteral("INSERT INTO ZITMCAIXAMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, CAIXA, QUANTIDADE) "
                         "VALUES (1, :1, 1, 7, :2, 1)"),
          {id, QStringLiteral("CX%1").arg(id)});
    ExecV(QStringLiteral("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, NUMBOX, QUANTIDADE, IDMOV, NUMEROMOV, CODCFO) "
                         "VALUES (1, 7, :1, 1, :2, 'N', 'C001')"),
          {QStringLiteral("CX%1").arg(id), id});
  }
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  Marca(v, {0, 1});
  ASSERT_TRUE(v->btnExcluir->isEnabled());
  // One confirmation covers both marked rows. The refusal of the second is a message of its own
  // that names its ID, and it must not undo the deletion of the first.
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  Base->Answer(mrOk, QStringLiteral("Movimento com ID 2 não foi excluído."));
  QTest::mouseClick(v->btnExcluir, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = 1")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = 1")), 0);
  // A freed box keeps its lot row and only loses its link to the movement, hence the test for a
  // null IDMOV instead of a missing row.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE NUMBOX = 'CX1' AND IDMOV IS NULL")), 1);
  EXPECT_EQ(Status(2), QStringLiteral("U"));
  // Item, box and lot link of the refused movement are each still there, which shows that the
  // refusal comes before any of its dependent rows is touched, or that they are restored.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = 2")), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZITMCAIXAMOV WHERE IDMOV = 2")), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE NUMBOX = 'CX2' AND IDMOV = 2")), 1);
  // The list is read after the command, so this also proves that it was refreshed and no longer
  // shows the deleted movement.
  EXPECT_EQ(Numeros(v), QStringList{QStringLiteral("000002")});
}

// The cancellation of the current row hands the hosted form its request, the typed reason
// escaped; the movement's boxes are freed only when the form cancelled it.
TEST_P(ComandosLista, CancellationRequestAndBoxesFreedOnlyWhenCancelled)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 50);
  ExecV(QStringLiteral("UPDATE TMOV SET DATAEMISSAO = :1"), {QDateTime(QDate::currentDate(), QTime(0, 0))});
  // Box CX9 is tied to movement 2 in two tables, the box rows of the item and the lot rows; both
  // have to be released together.
  Exec(
      QStringLiteral("INSERT INTO ZITMCAIXAMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, CAIXA, QUANTIDADE) VALUES "
                     "(1, 2, 1, 7, 'CX9', 1)"));
  Exec(
      QStringLiteral("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, NUMBOX, QUANTIDADE, IDMOV, NUMEROMOV, CODCFO) "
                     "VALUES (1, 7, 'CX9', 1, 2, '000002', 'C001')"));
  QStringList requisicoes;
  bool cancela = false;
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovCancel"),
                        [&](const THostedCall& C) {
                          // The handler returns an empty value whether it cancels or not. The only
                          // difference is the status written to the row, so the command has to
                          // learn the outcome from the database.
                          requisicoes << C.Params;
                          if (cancela)
                            ExecSQLCommand(QStringLiteral("UPDATE TMOV SET STATUS = 'C' WHERE IDMOV = 2"), {});
                          return QVariant();
                        });
  // The handler holds references to locals of this test. The guard is declared after them, so it
  // is destroyed first and removes the handler before they go, also when an ASSERT leaves the test
  // early.
  const auto fora = qScopeGuard(
      [] { UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovCancel")); });
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  const struct {
    bool Cancela;
    const char* Motivo;
    // The number of rows expected in each of the two box tables. The case that does not cancel
    // comes first, because the other changes movement 2 and its boxes for good.
    int CaixasDepois;
  } casos[] = {{false, "Preço <errado> & frete", 1}, {true, "Cliente desistiu", 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Motivo);
    cancela = c.Cancela;
    // Emptied on each pass so that the size check below counts only this pass's request.
    requisicoes.clear();
    // two marked, the current row is the second: only it is cancelled
    Marca(v, {0, 1});
    Base->Answer(mrOk, QStringLiteral("Confirma cancelar este movimento ?"));
    Base->AnswerInput(QString::fromUtf8(c.Motivo), QStringLiteral("Informe o Motivo do Cancelamento: "));
    QTest::mouseClick(v->btnCancelar, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(requisicoes.size(), 1);
    QString motivo = QString::fromUtf8(c.Motivo);
    // The ampersand must be replaced first. Done last, it would also hit the entities just
    // written, turning "&lt;" into "&amp;lt;". The first reason becomes "Preço &lt;errado&gt;
    // &amp; frete".
    motivo.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    // The whole text is compared, so the order of the elements and the empty NumeroMov are part of
    // what is checked. Both values go in through one arg call, so a percent mark inside the reason
    // would not be taken for a placeholder.
    EXPECT_EQ(requisicoes.first(),
              QStringLiteral("<MovCancelMovProcParams><MovimentosACancelar><MovimentosCancelar><ApagarMovRelac>true<"
                             "/ApagarMovRelac><CodColigada>1</CodColigada><CodSistemaLogado>T</CodSistemaLogado><"
                             "CodUsuarioLogado>mestre</CodUsuarioLogado><DataCancelamento>%1</DataCancelamento><"
                             "IdExercicioFiscal>1</IdExercicioFiscal><IdMov>2</IdMov><MotivoCancelamento>%2</"
                             "MotivoCancelamento><codfilial>1</codfilial><NumeroMov></NumeroMov></"
                             "MovimentosCancelar></MovimentosACancelar></MovCancelMovProcParams>")
                  .arg(hoje, motivo));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZITMCAIXAMOV WHERE IDMOV = 2")), c.CaixasDepois);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE NUMBOX = 'CX9' AND IDMOV = 2")),
              c.CaixasDepois);
  }
  // Movement 1 was marked in both passes but was never the current row, so it must have kept its
  // status.
  EXPECT_EQ(Status(1), QStringLiteral("A"));
}

// The item reversal hands its form the current row's key, company, fiscal year and branch.
TEST_P(ComandosLista, ItemReversalRequest)
{
  // ID 4 and branch 2 differ from the 1 used for company and fiscal year, so a swap of either with
  // its neighbours would change "4;1;1;2".
  Movimento(4, "1.2.01", 2, "000004", 100);
  QStringList requisicoes;
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmEstorno"), [&](const THostedCall& C) {
    requisicoes << C.Params;
    return QVariant();
  });
  const auto fora =
      qScopeGuard([] { UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmEstorno")); });
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("2"));
  ASSERT_TRUE(v);
  // No row is marked beforehand: the command works from the current row alone.
  v->Comando(QStringLiteral("mnuEstornarItem"))->trigger();
  EXPECT_EQ(requisicoes, QStringList{QStringLiteral("4;1;1;2")});
}

// Without the hosted forms the cancellation and the reversal say so and change nothing.
TEST_P(ComandosLista, CancellationWithoutItsFormChangesNothing)
{
  // an installation whose cancellation form is not there
  UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovCancel"));
  Movimento(1, "1.2.01", 1, "000001", 100);
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  // The notice is the only dialog answered here; neither the confirmation nor the reason prompt of
  // the normal cancellation is prepared.
  Base->Answer(mrOk, QStringLiteral("O cancelamento de movimentos não está disponível nesta instalação."));
  QTest::mouseClick(v->btnCancelar, Qt::LeftButton);
  Base->Answer(mrOk, QStringLiteral("O estorno de itens não recebidos não está disponível nesta instalação."));
  v->Comando(QStringLiteral("mnuEstornarItem"))->trigger();
  EXPECT_EQ(Status(1), QStringLiteral("A"));
}

// The commission change of the marked movements, as a table: only what was typed changes,
// items within the range only, an empty final item does nothing, the procedure's refusal
// leaves every row as it was; a user without the profile is refused even with nothing marked.
TEST_P(ComandosLista, CommissionChangeOfTheMarkedMovements)
{
  // V1 is the seller every row starts with and V2 the one typed in the dialog, so a change of
  // seller can be told from an untouched row.
  Exec(QStringLiteral("INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME) VALUES (1, 'V1', 'Ana'), (1, 'V2', 'Bruno')"));
  Exec(QStringLiteral("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME) VALUES (1, 'R1', 'Rep Um')"));
  // Movements 1 and 2 will be marked; 3 stays unmarked as the control that must never change.
  for (int id : {1, 2, 3}) {
    Movimento(id, "2.2.01", 1, qPrintable(QStringLiteral("00000%1").arg(id)), 100);
    ExecV(QStringLiteral("UPDATE TMOV SET CODVEN1 = 'V1', PERCCOMISSAO = 2, CODRPR = 'R1', COMISSAOREPRES = 1 WHERE "
                         "IDMOV = :1"),
          {id});
    // The sequences lie on either side of the final item 999 typed below: item 1 falls within the
    // range and item 1000 outside it.
    for (int seq : {1, 1000})
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, QUANTIDADE, CODVEN1, PERCENTCOMISSAO, "
                           "CODRPR, COMISSAOREPRES) VALUES (1, :1, :2, 1, 'V1', 2, 'R1', 1)"),
            {id, seq});
  }
  // header and items of a movement: "seller % representative %" each
  auto linhas = [this](int Id) {
    // Yields three strings, the header first and then the items by sequence. The percentage column
    // has a different name in each table, so the UNION pairs the columns by position.
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db,
                           QStringLiteral(
                               "SELECT CODVEN1, PERCCOMISSAO, CODRPR, COMISSAOREPRES FROM TMOV WHERE IDMOV = %1 "
                               "UNION ALL SELECT CODVEN1, PERCENTCOMISSAO, CODRPR, COMISSAOREPRES FROM (SELECT * FROM "
                               "TITMMOV WHERE IDMOV = %1 ORDER BY NSEQITMMOV) I")
                               .arg(Id)))
      r << QStringLiteral("%1 %2 %3 %4")
               .arg(l.value(0).toString())
               .arg(l.value(1).toDouble())
               .arg(l.value(2).toString())
               .arg(l.value(3).toDouble());
    return r;
  };
  // The starting state of every movement: header, item 1 and item 1000. It doubles as the
  // expectation wherever nothing may change.
  const QStringList antes{"V1 2 R1 1", "V1 2 R1 1", "V1 2 R1 1"};
  Exec(QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME) VALUES ('T', 'ALTCOMISSAO', 'Comissões')"));
  // Ties the user to the profile that permits changing commissions; the last part of the test
  // removes this link and expects the refusal.
  Exec(
      QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) VALUES (1, "
                     "'mestre', 'T', 'ALTCOMISSAO', 9)"));
  const struct {
    const char* Caso;
    const char* Vendedor;
    const char* ComVen;
    const char* ItemFinal;
    const char* Erro;  // the refusal shown, if any
    // In the first case "3,5" with a decimal comma becomes 3.5 on the header and on item 1, while
    // item 1000 keeps 2. The seller stays V1 because that field was left alone.
    QStringList Depois;  // of the marked movement 1
  } casos[] = {
      {"percentual", "", "3,5", "999", nullptr, {"V1 3.5 R1 1", "V1 3.5 R1 1", "V1 2 R1 1"}},
      {"vendedor", "V2", "", "999", nullptr, {"V2 2 R1 1", "V2 2 R1 1", "V1 2 R1 1"}},
      {"sem item final", "V2", "9", "", nullptr, antes},
      {"procedimento recusa", "V2", "150", "999", "Percentual de comissão fora de 0 a 100 no movimento 1.", antes},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    // Puts the seller columns back before each case, so that no expectation depends on the case
    // before. The representative's columns need no reset, since no case types into them.
    for (int id : {1, 2})
      ExecV(QStringLiteral("UPDATE TMOV SET CODVEN1 = 'V1', PERCCOMISSAO = 2 WHERE IDMOV = :1"), {id});
    Exec(QStringLiteral("UPDATE TITMMOV SET CODVEN1 = 'V1', PERCENTCOMISSAO = 2"));
    TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    Marca(v, {0, 1});
    When<TfMulti>([&](TfMulti* D) {
      // Tests the first character, so an empty string means the field is not touched at all and
      // keeps what the dialog put there.
      if (*c.Vendedor)
        Digita(D->edtCodVen, QString::fromLatin1(c.Vendedor));
      if (*c.ComVen)
        Digita(D->edtComissaoVen, QString::fromLatin1(c.ComVen));
      // Cleared in every case, so that the one without a final item really runs with an empty
      // field whatever the dialog opened with.
      D->edtItemFinal->clear();
      if (*c.ItemFinal)
        Digita(D->edtItemFinal, QString::fromLatin1(c.ItemFinal));
      // The confirmation is prepared only when a final item was typed; with the field empty the
      // button does nothing and the answer would be left waiting for a question that never comes.
      if (*c.ItemFinal)
        Base->Answer(mrOk, QStringLiteral("Confirma efetuar as modificações"));
      // The second message depends on the outcome: the procedure's refusal or the notice of
      // completion, never both.
      if (c.Erro)
        Base->Answer(mrOk, QString::fromUtf8(c.Erro));
      else if (*c.ItemFinal)
        Base->Answer(mrOk, QStringLiteral("Alterações concluídas !"));
      QTest::mouseClick(D->BitBtn1, Qt::LeftButton);
      // A dialog that did nothing is still open with no result. Without this second click its
      // modal loop would not end and the triggered command would not return.
      if (D->ModalResult() == mrNone)
        D->BitBtn2->click();
    });
    v->Comando(QStringLiteral("mnuComissionamento"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(linhas(1), c.Depois);
    if (!c.Erro)
      EXPECT_EQ(linhas(2), c.Depois);
    else
      EXPECT_EQ(linhas(2), antes);
    // The unmarked movement is checked after every case, which catches an update that reaches
    // beyond the marked rows.
    EXPECT_EQ(linhas(3), antes);
    v->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The last case was refused and left the starting values in place, so the final comparison with
  // the same rows remains valid.
  Exec(QStringLiteral("DELETE FROM GUSRPERFIL WHERE CODPERFIL = 'ALTCOMISSAO'"));
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  Base->Answer(mrOk, QStringLiteral("Este usuário não tem permissão para modificar comissões !"));
  v->Comando(QStringLiteral("mnuComissionamento"))->trigger();
  EXPECT_EQ(linhas(1), antes);
}

// The accounting reversal of the marked movements: no date chosen passes a null date to
// every reversal, a chosen date is passed to each, a cancelled date dialog reverses none.
TEST_P(ComandosLista, AccountingReversalDates)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 50);
  QStringList estornos;
  RegisterModuleService(QStringLiteral("EstornaContabilidadeMovimento"), [&](const QVariantList& A) {
    // The service receives the header dataset as a plain object. If the cast fails, an empty ID is
    // recorded and the comparison fails without a null pointer being used. The ID is read during
    // the call, so the dataset must stand on the movement being reversed.
    auto* cab = qobject_cast<TDataSet*>(A.value(1).value<QObject*>());
    // Joins type, ID, reason and date in one string. The brackets make an empty reason visible,
    // and an invalid date is written as "sem data".
    estornos << QStringLiteral("%1 %2 [%3] %4")
                    .arg(A.value(0).toString(), cab ? cab->FieldByName(QStringLiteral("IDMOV"))->AsString() : QString(),
                         A.value(2).toString(),
                         A.value(3).toDate().isValid() ? A.value(3).toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                       : QStringLiteral("sem data"));
    return QVariant();
  });
  const auto fora = qScopeGuard([] { UnregisterModuleService(QStringLiteral("EstornaContabilidadeMovimento")); });
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const struct {
    const char* Caso;
    int EscolheData;  // answer to choosing a date
    // An empty string and a null pointer mean different things: with the empty one the date dialog
    // is declined and never opens, with the null one it opens and is cancelled.
    const char* Data;  // typed into the date dialog; nullptr: the dialog is cancelled
    QStringList Esperados;
  } casos[] = {
      {"sem data", mrNo, "", {"1.2.01 1 [] sem data", "1.2.01 2 [] sem data"}},
      {"com data", mrYes, "05/03/2024", {"1.2.01 1 [ajuste] 05/03/2024", "1.2.01 2 [ajuste] 05/03/2024"}},
      {"data cancelada", mrYes, nullptr, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    estornos.clear();
    // One view serves all three cases, so the marks of the previous pass are dropped before the
    // rows are marked again.
    v->Grid->clearSelection();
    Marca(v, {0, 1});
    Base->Answer(mrYes, QStringLiteral("Confirma estorno da contabilidade?"));
    Base->Answer(c.EscolheData, QStringLiteral("Deseja escolher uma data para os lançamentos de estorno?"));
    // The handler is installed only when the answer leads to the date dialog; otherwise it would
    // stay waiting for a dialog that does not open.
    if (c.EscolheData == mrYes)
      When<TfDPedDatMot>([&](TfDPedDatMot* D) {
        EXPECT_EQ(D->Caption(), QStringLiteral("Estorno da contabilidade"));
        EXPECT_EQ(D->lblData->text(), QStringLiteral("Data do Lct de Estorno"));
        if (!c.Data) {
          D->btnCancelar->click();
          return;
        }
        // Selecting the whole content makes the typed digits replace whatever date the dialog
        // proposed.
        D->dbedtdtUmaData->selectAll();
        // Only the digits are typed, "05032024" for the second case, and the service must still
        // receive 5 March 2024.
        QTest::keyClicks(D->dbedtdtUmaData, QString::fromLatin1(c.Data).remove(u'/'));
        QTest::keyClicks(D->edtMotivo, QStringLiteral("ajuste"));
        D->btnOk->click();
      });
    if (!c.Data)
      Base->Answer(mrOk, QStringLiteral("Estorno da contabilidade cancelado!"));
    v->Comando(QStringLiteral("mnuEstornarCont"))->trigger();
    QCoreApplication::processEvents();
    // Both number and order count: one call for each marked movement, and an empty list when the
    // date dialog was cancelled.
    EXPECT_EQ(estornos, c.Esperados);
  }
}

// A type without its accounting event asks for one; OK without a choice keeps asking, a
// cancelled choice runs nothing.
TEST_P(ComandosLista, AccountingAsksTheEventOnlyWhenTheTypeHasNone)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Exec(QStringLiteral("UPDATE TTMV SET CODEVENTO = NULL WHERE CODTMV = '1.2.01'"));
  // The type was changed by direct SQL, which the module cannot notice, so its caches are emptied
  // before the view opens.
  LimpaCachesDoModulo();
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  Marca(v, {0});
  Base->Answer(mrYes, QStringLiteral("Gerar contabilização das notas selecionadas?"));
  bool continuaAberto = false;
  When<TdEscolhaEVC>([&](TdEscolhaEVC* D) {
    // Prepared inside the handler because the message is raised by the OK click that follows,
    // while the dialog is already open.
    Base->Answer(mrOk, QStringLiteral("Escolha o evento contábil desejado."));
    D->btnOk->click();
    // Must be read before the cancel click, which sets a result of its own. Since the flag starts
    // as false, the later check also proves that the dialog appeared.
    continuaAberto = D->ModalResult() == mrNone;
    D->btnCancelar->click();
  });
  v->Comando(QStringLiteral("mnuGerarCont"))->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(continuaAberto);
  // A null export status does not satisfy "> 0", so a row that was never exported counts as
  // untouched whether it holds null or zero.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = 1 AND STATUSEXPORTCONT > 0")), 0);
}

// The re-billing log lists the company's re-billing runs; deleting a run asks about its
// first group of invoices and hands the run to the re-billing module; without the right
// on the run's type nothing is asked.
TEST_P(ComandosLista, RebillingLogDeletesARun)
{
  ExecV(QStringLiteral("INSERT INTO TLOTEPROCESSO (CODCOLIGADA, IDLOTEPROCESSO, TIPOPROCESSO, CODTMV, STATUS, "
                       "OBSERVACAO) VALUES (1, :1, :2, '2.2.01', 'L', 'junho')"),
        {7, QStringLiteral("Refaturamento")});
  // A run of another process type, 8, which the log must leave out; only run 7 is expected in the
  // list.
  ExecV(QStringLiteral("INSERT INTO TLOTEPROCESSO (CODCOLIGADA, IDLOTEPROCESSO, TIPOPROCESSO, CODTMV) VALUES (1, :1, "
                       ":2, '2.2.01')"),
        {8, QStringLiteral("BaixaAuto")});
  Movimento(11, "2.2.01", 1, "000011", 10, QStringLiteral("A"), QStringLiteral("B"), QDate(2024, 6, 5));
  Movimento(12, "2.2.01", 1, "000014", 10, QStringLiteral("A"), QStringLiteral("B"), QDate(2024, 6, 5));
  // The third invoice has another series and date, so it forms a group of its own. The question
  // therefore speaks of 2 invoices, 000011 to 000014 of series B, and not of 3.
  Movimento(13, "2.2.01", 1, "000020", 10, QStringLiteral("A"), QStringLiteral("C"), QDate(2024, 6, 9));
  Exec(QStringLiteral("UPDATE TMOV SET IDLOTEPROCESSOREFAT = 7"));
  QList<int> excluidos;
  RegisterModuleService(QStringLiteral("ExcluiRefaturamento"), [&](const QVariantList& A) {
    excluidos << A.value(0).toInt();
    return QVariant();
  });
  const auto fora = qScopeGuard([] { UnregisterModuleService(QStringLiteral("ExcluiRefaturamento")); });
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  // The pass without the right has to come first: the list of deleted runs is not emptied between
  // passes and must still be empty at its end.
  for (bool direito : {false, true}) {
    SCOPED_TRACE(direito);
    // The right changes while the view is already open, so the command has to look at its present
    // value and not at one kept from the opening.
    ExecV(QStringLiteral("UPDATE TUSRTMV SET EXCLUIR = :1 WHERE CODCOLIGADA = 1"), {direito ? 1 : 0});
    QStringList lotes;
    When<TfvLogRefat>([&](TfvLogRefat* L) {
      TDataSet* d = L->GetDataSet();
      for (d->First(); !d->Eof(); d->Next())
        lotes << d->FieldByName(QStringLiteral("IDLOTEPROCESSO"))->AsString() + u' ' +
                     d->FieldByName(QStringLiteral("STATUSCALC"))->AsString();
      // The expression is false only if all three are disabled: the log offers no ordinary new,
      // delete or edit.
      EXPECT_FALSE(L->btnNovo->isEnabled() || L->btnExcluir->isEnabled() || L->btnEditar->isEnabled());
      // Reading the list left the dataset at its end; going back to the first row makes run 7 the
      // current one before the delete click.
      d->First();
      if (direito)
        Base->Answer(mrYes,
                     QStringLiteral("Confirma exclusão de 2 notas geradas pelo refaturamento 7 ( 000011 a 000014 série "
                                    "B de 05/06/2024 ) ?"));
      else
        Base->Answer(mrOk, QStringLiteral("Usuário não possui permissão para excluir movimentos do tipo 2.2.01."));
      L->btnExcluirRefat->click();
      // The log stays open after the deletion or its refusal, so it is closed here to let the
      // triggered command return.
      L->SetModalResult(mrCancel);
    });
    v->Comando(QStringLiteral("mnuLogRefaturamento"))->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Status "L" is shown as "Liberado". Run 7 is listed in both passes, since the service of this
    // test only notes the number and deletes nothing.
    EXPECT_EQ(lotes, QStringList{QStringLiteral("7 Liberado")});
    EXPECT_EQ(excluidos, direito ? QList<int>{7} : QList<int>{});
  }
}

// Return linking shows one link dialog for the marked movements that have financial
// entries, in the type's mode; one without entries is skipped.
TEST_P(ComandosLista, ReturnLinkingSkipsMovementsWithoutEntries)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 50);
  Movimento(3, "1.2.01", 1, "000003", 70);
  QStringList vinculos;
  int chamadas = 0;
  RegisterModuleService(QStringLiteral("VinculaDevolucao"), [&](const QVariantList& A) {
    ++chamadas;
    // The arguments arrive as a flat list of company and movement pairs: 1, 1, 1, 3 becomes "1:1"
    // and "1:3". The bound keeps an odd last argument from being read past the end.
    for (int i = 0; i + 1 < A.size(); i += 2)
      vinculos << QStringLiteral("%1:%2").arg(A.at(i).toInt()).arg(A.at(i + 1).toInt());
    return QVariant();
  });
  const auto fora = qScopeGuard([] { UnregisterModuleService(QStringLiteral("VinculaDevolucao")); });
  // entries of movements 1 and 3
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
                     "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)"));
  // Gives entries 101 and 103 to movements 1 and 3. Movement 2 has none and must be missing from
  // the pairs, although it is marked between them.
  for (int id : {1, 3})
    ExecV(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, IDMOV, CODCOLCFO, CODCFO, "
                         "VALORORIGINAL) VALUES (1, :1, 2, 0, :2, 1, 'C001', 10)"),
          {id + 100, id});
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  Marca(v, {0, 1, 2});
  v->Comando(QStringLiteral("mnuVincularDevolucao"))->trigger();
  EXPECT_EQ(vinculos, QStringList({QStringLiteral("1:1"), QStringLiteral("1:3")}));
  // one dialog for them all
  EXPECT_EQ(chamadas, 1);
}

// The approval-state buttons: each filters the list by its condition; pressed again it
// comes up and the list is as before the first press.
TEST_P(ComandosLista, ApprovalButtonsPressedTwiceRestoreTheList)
{
  Exec(QStringLiteral("UPDATE TITMTMV SET USARAPROVACAO = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
  LimpaCachesDoModulo();
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 50);
  Movimento(3, "1.2.01", 1, "000003", 70);
  // Movement 2 alone has an approval, so the two filters split the three movements into one and
  // two with none in common.
  Exec(QStringLiteral("INSERT INTO TMOVAPROVA (CODCOLIGADA, IDMOV, CODUSUARIO) VALUES (1, 2, 'mestre')"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->btnAprovados->isVisibleTo(v));
  auto ordenados = [v] {
    // Sorted so that the comparisons concern which movements are listed and not the order the grid
    // gives them after a refresh.
    QStringList n = Numeros(v);
    n.sort();
    return n;
  };
  const QStringList todos = ordenados();
  // Makes sure the list starts complete; otherwise the later comparisons with it could pass on a
  // list that was already filtered.
  ASSERT_EQ(todos.size(), 3);
  const struct {
    QToolButton* Botao;
    QStringList Filtrados;
  } casos[] = {{v->btnAprovados, {QStringLiteral("000002")}},
               {v->btnNaoAprovados, {QStringLiteral("000001"), QStringLiteral("000003")}}};
  for (const auto& c : casos) {
    QTest::mouseClick(c.Botao, Qt::LeftButton);
    EXPECT_TRUE(c.Botao->isChecked());
    EXPECT_EQ(ordenados(), c.Filtrados);
    QTest::mouseClick(c.Botao, Qt::LeftButton);
    EXPECT_FALSE(c.Botao->isChecked());
    EXPECT_EQ(ordenados(), todos);
  }
  // from one condition straight to the other, then up again
  QTest::mouseClick(v->btnAprovados, Qt::LeftButton);
  // The first button must come up by itself and its condition must go with it. If both conditions
  // stayed in force, no movement could meet them and the list would be empty.
  QTest::mouseClick(v->btnNaoAprovados, Qt::LeftButton);
  EXPECT_FALSE(v->btnAprovados->isChecked());
  EXPECT_EQ(ordenados(), casos[1].Filtrados);
  QTest::mouseClick(v->btnNaoAprovados, Qt::LeftButton);
  EXPECT_EQ(ordenados(), todos);
}

// Processing a group of movements not yet processed: one marked movement that is not in
// status "R" refuses the whole group before any is changed.
TEST_P(ComandosLista, ProcessingGroupRefusedWholeWhenOneIsNotPending)
{
  Exec(QStringLiteral("UPDATE TITMTMV SET STATUSINICIAL = 'R' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
  LimpaCachesDoModulo();
  Movimento(1, "1.2.01", 1, "000001", 100, QStringLiteral("R"));
  Movimento(2, "1.2.01", 1, "000002", 50, QStringLiteral("R"));
  Movimento(3, "1.2.01", 1, "000003", 70, QStringLiteral("A"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->btnProcessaMov->isVisibleTo(v));
  ASSERT_TRUE(v->btnProcessaMov->isEnabled());
  const QStringList numeros = Numeros(v);
  // The rows are looked up by number, so the marks do not depend on the list's order. The movement
  // with status A is marked last, after two that would qualify.
  Marca(v, {int(numeros.indexOf(QStringLiteral("000001"))), int(numeros.indexOf(QStringLiteral("000002"))),
            int(numeros.indexOf(QStringLiteral("000003")))});
  Base->Answer(mrOk, QStringLiteral("Todos os movimentos devem ter Status \"Não Processado\"."));
  QTest::mouseClick(v->btnProcessaMov, Qt::LeftButton);
  QCoreApplication::processEvents();
  // Movements 1 and 2 would have been accepted on their own; still being at "R" shows that all
  // statuses are checked before the first change.
  EXPECT_EQ(Status(1), QStringLiteral("R"));
  EXPECT_EQ(Status(2), QStringLiteral("R"));
  EXPECT_EQ(Status(3), QStringLiteral("A"));
  EXPECT_EQ(Numeros(v).size(), 3);
}

// TEST_P only defines the test bodies; they run when the suite is instantiated with its database
// parameters here.
QX_INSTANTIATE_DB_TEST(ComandosLista);

}  // namespace
