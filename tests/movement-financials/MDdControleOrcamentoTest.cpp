// The budget query windows as a user drives them: the main window's consultation and the
// product list's command.
#include "MDRegistroFinanceiroMov.h"
#include "MDServicosOutrosModulos.h"
#include "MDdControleOrcamProduto.h"
#include "MDdControleOrcamento.h"
#include "MDdEscolheTabelaOrcada.h"
#include "QXSControls.h"
#include "ProdutoJanelasFixture.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {

// Seeds movement and product budgets with different years and periods, opens the consultation
// windows as a user would, and compares the rows they show with strings worked out from the seeded
// figures. The windows are modal, so a test first registers with When what to do inside them, then
// triggers the opening, and checks the captured values once control has come back. SetUp's figures
// are shared by the tests, so changing one budget line can move several expected strings.
class ConsultaOrcamento : public ProdutoJanelas {
protected:
  void SetUp() override
  {
    ProdutoJanelas::SetUp();
    RegistraFinanceiroMovimento();
    // A branch that is already there is kept as it is; its NOMEFANTASIA, not its NOME, is what the
    // grid is expected to show as "Matriz".
    if (!Valor(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")).toInt())
      Exec(QStringLiteral(
          "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz SA', 'Matriz')"));
    // Deleted and inserted again, so that cost centre 01 is called Serraria whatever was there
    // before; the expected hint "01 - Serraria" depends on it.
    Exec(QStringLiteral("DELETE FROM GCCUSTO WHERE CODCOLIGADA = 1 AND CODCCUSTO = '01'"));
    Exec(QStringLiteral(
        "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME) VALUES (1, '01', '01', 'Serraria')"));
    Produto(1, "01", "Granito Preto");
    Exec(QStringLiteral("UPDATE TPRD SET CODIGOREDUZIDO = 'GP' WHERE IDPRD = 1"));
    // movement budgets of cost centre 01 in 2025 and 2026, a product budget of 2026
    Orcamento(900, "NULL", 2025, 2, 10, 4, 1000, 400);
    // The real figures exceed the budgeted ones, which makes both differences negative: 20 - 25 =
    // -5 and 2000 - 2500 = -500.
    Orcamento(901, "NULL", 2026, 2, 20, 25, 2000, 2500);
    Linha(901, 3, 5, 1, 500, 100);
    // Budget 902 has lines for periods 2 and 4 and none for period 1, so the yearly consultation
    // leaves it out while the product window adds its two lines together.
    Orcamento(902, "1", 2026, 2, 7, 3, 70, 30);
    Linha(902, 4, 1, 1, 10, 10);
    // The one product budget with a line in period 1, hence the only row expected from the yearly
    // consultation.
    Orcamento(903, "1", 2025, 1, 2, 2, 20, 20);
  }
  void TearDown() override
  {
    // The menu target, the product queries and the installed services are reached through free
    // functions and not through the fixture, so they are cleared here or they would outlast the
    // test.
    UnregisterMenuTarget(QStringLiteral("TfdEscolheTabelaOrcada"));
    ConsultasProduto() = TConsultasProduto();
    InstalaControleOrcamentoMov(nullptr);
    InstalaCalculoParcelas(nullptr);
    InstalaFinanceiro(nullptr);
    ProdutoJanelas::TearDown();
  }
  // Writes a budget header and its first period line. IdPrd is pasted into the SQL text, because a
  // bound value could not carry the word NULL as a null; pass either "NULL" for a movement budget
  // or a product number as text. CODVEN is not set here.
  void Orcamento(int Id, const char* IdPrd, int Ano, int Seq, double QO, double QR, double VO, double VR)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO TCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODFILIAL, CODLOC, "
                         "ANOORCAMENTO, IDPRD) VALUES (1, :1, '01', 1, '01', :2, %1)")
                         .arg(QLatin1String(IdPrd)),
                     {Id, Ano});
    Linha(Id, Seq, QO, QR, VO, VR);
  }
  // Adds one period line to the budget Id. Seq is the period the consultation filters on: with
  // quarters, 2 is the second quarter. The pairs are budgeted then real, first quantities, then
  // values.
  void Linha(int Id, int Seq, double QO, double QR, double VO, double VR)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO TITMCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, SEQITMORCA, QUANTIDADEORCADA, "
                         "QUANTIDADEREAL, VALORORCADO, VALORREAL) VALUES (1, :1, :2, :3, :4, :5, :6)"),
                     {Id, Seq, QO, QR, VO, VR});
  }
  // Flattens the dataset into one string, fields parted by commas and rows by semicolons, using
  // the display text so that number formats are tested too. Decimal commas are not escaped: 1000
  // appears as "1.000,00" and looks like two fields. An empty dataset gives an empty string. The
  // walk moves the dataset's cursor and leaves it at the end.
  static QString Grade(TDataSet* D, const QStringList& Colunas)
  {
    QStringList l;
    for (D->First(); !D->Eof(); D->Next()) {
      QStringList c;
      for (const QString& n : Colunas)
        c << D->FieldByName(n)->DisplayText();
      l << c.join(u',');
    }
    return l.join(u';');
  }
};

// The consultation the main window reaches by its handler: the period is required, chosen
// by keyboard; the grid shows that quarter of every year of the movement budgets only; the
// pointer over a cost centre shows its name, over a figure its text.
TEST_P(ConsultaOrcamento, ChoiceDialogAndGridByQuarter)
{
  Parametro("PERIODICIDADEORCAMENTO", QStringLiteral("T"));
  QString grade, titulos, periodo;
  QStringList dicas, colunas;
  When<TfdEscolheTabelaOrcada>([&](TfdEscolheTabelaOrcada* D) {
    EXPECT_EQ(D->cbPeriodo->count(), 4);
    // The answer has to be queued before the click, since the message box holds up the click until
    // it is closed. ModalResult still being mrNone then shows that the dialog stayed open.
    Base->Answer(mrOk, QStringLiteral("Escolha o período desejado"));
    Clica(D->btnOK);
    EXPECT_EQ(D->ModalResult(), int(mrNone));
    D->cbPeriodo->setFocus();
    // No period is selected at first, so the first Down reaches the first quarter and the second
    // Down the second.
    QTest::keyClick(D->cbPeriodo, Qt::Key_Down);
    QTest::keyClick(D->cbPeriodo, Qt::Key_Down);
    EXPECT_EQ(D->cbPeriodo->currentText(), QStringLiteral("Segundo Trimestre"));
    Clica(D->btnOK);
  });
  When<TfdControleOrcamentario>([&](TfdControleOrcamentario* G) {
    grade =
        Grade(G->qOrcamento, {QStringLiteral("CODFILIAL"), QStringLiteral("NOMEFILIAL"), QStringLiteral("CODCCUSTO"),
                              QStringLiteral("ANOORCAMENTO"), QStringLiteral("QTDEORCADA"), QStringLiteral("QTDEREAL"),
                              QStringLiteral("SALDOQTDE"), QStringLiteral("VALORORCADO"), QStringLiteral("VALORREAL"),
                              QStringLiteral("SALDOVALOR")});
    titulos = G->qOrcamento->FieldByName(QStringLiteral("CODCCUSTO"))->DisplayName() + u'|' +
              G->qOrcamento->FieldByName(QStringLiteral("SALDOVALOR"))->DisplayName();
    periodo = G->lblTabelaOrcada->text() + u'|' + G->lblPeriodo->text() + u'|' + G->lblTabelaBase->text();
    TQXSDBGrid* g = G->dbgControleOrcamentario;
    for (int c = 0; c < g->ColumnCount(); ++c)
      colunas << g->Columns(c)->Title.Caption;
    // The outer loop runs over the field names, so the hints are collected in this order wherever
    // the columns stand in the grid.
    for (const char* campo : {"CODCCUSTO", "VALORREAL", "NOMEFILIAL"})
      for (int c = 0; c < g->ColumnCount(); ++c)
        if (g->Columns(c)->FieldName == QLatin1String(campo)) {
          // Row 1 is the second row, the 2026 budget, which is why the hint expected over
          // VALORREAL is 2.500,00 and not 400,00.
          const QModelIndex i = g->model()->index(1, c);
          // Scrolling comes before visualRect, whose result is in viewport coordinates and would
          // otherwise point outside the visible area for a column further right.
          g->scrollTo(i);
          // the pointer's move as the window system hands it to a modal window
          const QPoint p = g->visualRect(i).center();
          QMouseEvent movimento(QEvent::MouseMove, QPointF(p), QPointF(g->viewport()->mapToGlobal(p)), Qt::NoButton,
                                Qt::NoButton, Qt::NoModifier);
          // Goes to the viewport, the widget that receives the mouse in a Qt item view. sendEvent
          // returns after the event is handled, so the hint can be read straight away.
          QApplication::sendEvent(g->viewport(), &movimento);
          dicas << g->toolTip();
        }
    G->SetModalResult(mrOk);
  });
  // Blocks until both windows have closed; the strings captured by reference above are filled only
  // after this call.
  Frame->ExecutaHandler(QStringLiteral("mnuConsultarControleOrcamentarioClick"));
  EXPECT_EQ(grade, QStringLiteral("1,Matriz,01,2025,10,4,6,1.000,00,400,00,600,00;"
                                  "1,Matriz,01,2026,20,25,-5,2.000,00,2.500,00,-500,00"));
  EXPECT_EQ(titulos, QStringLiteral("Cod. Centro Custo|Dif. Valor Orç/Real"));
  // the grid shows every figure under its title
  EXPECT_EQ(colunas.join(u'|'), QStringLiteral("Cod. Filial|Nome|Cod. Local|Cod. Centro Custo|Ano Orçamento|Qtde. "
                                               "Orçada|Qtde. Real|Dif. Qtde Orç/Real|Valor Orçado|Valor Real|Dif. "
                                               "Valor Orç/Real"));
  EXPECT_EQ(dicas,
            QStringList({QStringLiteral("01 - Serraria"), QStringLiteral("2.500,00"), QStringLiteral("Matriz")}));
  EXPECT_EQ(periodo, QStringLiteral("Tabela Orçada: Movimento|Período : Segundo Trimestre|Tabela Base: Centro de "
                                    "Custo"));
}

// A yearly budget asks no period and shows period 1; the product table shows product budgets.
TEST_P(ConsultaOrcamento, YearlyProductBudgetsAskNoPeriod)
{
  Parametro("PERIODICIDADEORCAMENTO", QStringLiteral("A"));
  QString grade;
  // Starts as true so that the check at the end also fails if the budget window never opens.
  bool periodo = true;
  When<TfdEscolheTabelaOrcada>([&](TfdEscolheTabelaOrcada* D) {
    EXPECT_TRUE(D->cbPeriodo->isHidden());
    D->cbTabelaOrcada->setFocus();
    QTest::keyClick(D->cbTabelaOrcada, Qt::Key_Down);
    EXPECT_EQ(D->cbTabelaOrcada->currentText(), QStringLiteral("Por Produto"));
    Clica(D->btnOK);
  });
  When<TfdControleOrcamentario>([&](TfdControleOrcamentario* G) {
    grade = Grade(G->qOrcamento, {QStringLiteral("CODIGOREDUZIDO"), QStringLiteral("NOMEPRODUTO"),
                                  QStringLiteral("ANOORCAMENTO"), QStringLiteral("QTDEORCADA")});
    periodo = !G->lblPeriodo->isHidden();
    G->SetModalResult(mrOk);
  });
  Frame->ExecutaHandler(QStringLiteral("mnuConsultarControleOrcamentarioClick"));
  // Budget 903 has a line in period 1; 902, also of this product, has none and gives no row.
  EXPECT_EQ(grade, QStringLiteral("GP,Granito Preto,2025,2"));
  EXPECT_FALSE(periodo);
}

// Base "Funcionário 1": only the budgets of a salesperson, under that title.
TEST_P(ConsultaOrcamento, SalespersonBaseLeavesOutBudgetsWithoutOne)
{
  Parametro("PERIODICIDADEORCAMENTO", QStringLiteral("T"));
  // Only 901 gets a salesperson; its third quarter holds 5 budgeted and a real value of 100, the
  // figures expected below.
  Exec(QStringLiteral("UPDATE TCONTORCAMENTARIO SET CODVEN = 'V1' WHERE IDORCAMENTO = 901"));
  Linha(900, 3, 9, 9, 90, 90);  // the third quarter of a budget without salesperson
  QString grade, titulo, base;
  When<TfdEscolheTabelaOrcada>([&](TfdEscolheTabelaOrcada* D) {
    D->cbTabBaseOrcamento->setFocus();
    QTest::keyClick(D->cbTabBaseOrcamento, Qt::Key_Down);
    EXPECT_EQ(D->cbTabBaseOrcamento->currentText(), QStringLiteral("Funcionário 1"));
    D->cbPeriodo->setFocus();
    for (int i = 0; i < 3; ++i)
      QTest::keyClick(D->cbPeriodo, Qt::Key_Down);
    EXPECT_EQ(D->cbPeriodo->currentText(), QStringLiteral("Terceiro Trimestre"));
    Clica(D->btnOK);
  });
  When<TfdControleOrcamentario>([&](TfdControleOrcamentario* G) {
    grade = Grade(G->qOrcamento, {QStringLiteral("CODVEN"), QStringLiteral("ANOORCAMENTO"),
                                  QStringLiteral("QTDEORCADA"), QStringLiteral("VALORREAL")});
    titulo = G->qOrcamento->FieldByName(QStringLiteral("CODVEN"))->DisplayName();
    base = G->lblTabelaBase->text();
    G->SetModalResult(mrOk);
  });
  Frame->ExecutaHandler(QStringLiteral("mnuConsultarControleOrcamentarioClick"));
  EXPECT_EQ(grade, QStringLiteral("V1,2026,5,100,00"));
  EXPECT_EQ(titulo, QStringLiteral("Funcionário 1"));
  EXPECT_EQ(base, QStringLiteral("Tabela Base: Funcionário 1"));
}

// Cadastros > Produtos/Serviços, the product under the cursor, "Consultar Controle
// Orçamentário": its budgeted and real figures per year, all periods together.
TEST_P(ConsultaOrcamento, ProductWindowFromTheProductList)
{
  QPointer<TfvProduto> lista = AbreLista();
  // Stops the test before the pointer is used if the list did not open.
  ASSERT_TRUE(lista);
  ASSERT_TRUE(lista->mnuConsultarControleOrcamentario->isEnabled());
  QString grade, nome;
  When<TfdControleOrcamentarioPrd>([&](TfdControleOrcamentarioPrd* F) {
    grade =
        Grade(F->qOrcamento, {QStringLiteral("CODFILIAL"), QStringLiteral("CODCCUSTO"), QStringLiteral("ANOORCAMENTO"),
                              QStringLiteral("QTDEORCADA"), QStringLiteral("QTDEREAL"), QStringLiteral("VALORORCADO"),
                              QStringLiteral("VALORREAL")});
    nome = F->lblCodigoReduzido->text() + u'|' + F->lblNomeFantasia->text();
    F->SetModalResult(mrOk);
  });
  // The shortcut is sent to the grid, so the grid takes the focus first, as it would have with a
  // user on a product row.
  lista->Grid->setFocus();
  QTest::keyClick(lista->Grid, Qt::Key_O, Qt::ControlModifier);
  // For 2026 the lines of periods 2 and 4 are summed: 7 + 1 = 8 budgeted, 3 + 1 = 4 real, 70 + 10
  // = 80 and 30 + 10 = 40. Budgets 900 and 901 have no product and stay out.
  EXPECT_EQ(grade, QStringLiteral("1,01,2025,2,2,20,00,20,00;1,01,2026,8,4,80,00,40,00"));
  EXPECT_EQ(nome, QStringLiteral("GP|Granito Preto"));
}

// The TEST_P bodies run only for the parameters an instantiation supplies, so this line must name
// the fixture.
QX_INSTANTIATE_DB_TEST(ConsultaOrcamento);

}  // namespace
