// The deduction summaries of a sale's "Integração Fiscal" page: material and sub-contracting
// acquired in the month by the project's items of the deducting natures, deducted by the other
// sales of the month, and the balance in red below zero and in blue from zero up.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDdResumoSubEmpreitada.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

// Checks the two deduction summaries opened from a sale's fiscal page against a small ledger whose
// sums can be done by hand. SetUp stores five movements of project 7: 20 and 22 are the ones that
// count, while 10 is the sale being edited, 21 falls in July and 23 belongs to branch 2. Resumo
// clicks a button, reads the summary window from inside a callback and closes it, and the test
// compares the texts it returns.
class ResumoDeducao : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Construtora Sul', 'Construtora Sul', 3, 1)",
             "INSERT INTO DPARAMETROSEMPRESA (CODCOLIGADA, CODFILIAL, EMITELIVROCONSTCIVIL, DEDUZMATERIAIS, "
             "DEDUZSUBEMPREITADA) VALUES (1, 1, 1, 1, 1)",
             // deducting material, construction class 02, none, deducting sub-contracting
             "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, ORIGEMDESTINO, "
             "DEDUZMATERIAIS, CLASSIFOPCCIVIL, DEDUZSUBEMPREITADA) VALUES (1, 1, '1.101', 1, 'E', 'D', 1, NULL, 0), "
             "(1, 2, '1.102', 1, 'E', 'D', 0, '02', 0), (1, 3, '1.103', 1, 'E', 'D', 0, '05', 0), "
             "(1, 4, '1.104', 1, 'E', 'D', 0, NULL, 1)",
         })
      Exec(QString::fromUtf8(sql));
    // id, type, branch, issue or exit date, material and sub-contract deductions
    const struct {
      // The 999 on movement 10 is there to be left out: this is the sale the test edits, and
      // counting its own deductions would give 1029 of material instead of 30.
      int Id;
      const char* Tipo;
      int Filial;
      QDate Data;
      int Material, Sub;
    } movimentos[] = {{10, "2.2.01", 1, QDate(2024, 6, 10), 999, 999},
                      {20, "1.2.01", 1, QDate(2024, 6, 15), 0, 0},
                      {21, "1.2.01", 1, QDate(2024, 7, 1), 0, 0},
                      {22, "2.2.01", 1, QDate(2024, 6, 5), 30, 40},
                      {23, "1.2.01", 2, QDate(2024, 6, 15), 0, 0}};
    for (const auto& m : movimentos) {
      Movimento(m.Id, m.Tipo, m.Filial, "000001", 100, QStringLiteral("A"), QStringLiteral("A"), m.Data);
      NoPatio(m.Id);
      // DATASAIDA gets the same day as m.Data, so whichever of the two dates a summary goes by,
      // the movement falls in the same month.
      ExecV(QStringLiteral("UPDATE TMOV SET IDPRJ = 7, DATASAIDA = :1 WHERE IDMOV = :2"),
            {QDateTime(m.Data, QTime(0, 0)), m.Id});
      ExecV(QStringLiteral("INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, VLRDEDUCAOMATERIAL, VLRDEDCAOSUBEMPREITADA) "
                           "VALUES (1, :1, :2, :3)"),
            {m.Id, m.Material, m.Sub});
    }
    // movement, sequence, nature, quantity, price, discount, expense
    const struct {
      // Movement 20 gives material of 2 x 10 - 1 + 0.5 = 19.50 (item 1) plus 5.00 (item 2, class
      // 02) = 24.50, and sub-contracting of 40.00 (item 4). Item 3 has class 05 and no deducting
      // flag, so its 300 must stay out, as must the 500 of movement 21 and the 1000 of movement
      // 23.
      int Id, Seq, Natureza;
      double Quantidade, Preco, Desconto, Despesa;
    } itens[] = {{20, 1, 1, 2, 10, 1, 0.5}, {20, 2, 2, 1, 5, 0, 0},   {20, 3, 3, 3, 100, 0, 0},
                 {20, 4, 4, 1, 40, 0, 0},   {21, 1, 1, 1, 500, 0, 0}, {23, 1, 1, 1, 1000, 0, 0}};
    for (const auto& i : itens)
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, IDNAT, "
                           "QUANTIDADE, PRECOUNITARIO, VALORDESC, VALORDESP) VALUES (1, :1, :2, :3, NULL, :4, :5, :6, "
                           ":7, :8)"),
            {i.Id, i.Seq, i.Seq, i.Natureza, i.Quantidade, i.Preco, i.Desconto, i.Despesa});
    LimpaCachesDoModulo();
  }

  // The summary its button opens: the four values and the balance's colour.
  template <class T> QStringList Resumo(QPushButton* Botao)
  {
    QStringList r;
    // Registered before the click, since the callback has to be waiting when the window opens. If
    // no window of type T came up, r would stay empty and the caller's comparison would fail.
    When<T>([&r, Botao](T* D) {
      EXPECT_FALSE(Botao->isEnabled());
      r << D->windowTitle() << D->lblSaldoAnterior->text() << D->lblAdquirido->text() << D->lblDeduzido->text()
        << D->lblSaldo->text() << D->lblSaldo->styleSheet();
      D->Close();
    });
    QTest::mouseClick(Botao, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Botao->isEnabled());
    return r;
  }
};

TEST_P(ResumoDeducao, MonthsAcquisitionsLessTheOtherSalesDeductions)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  // indexOf knows only the tab widget's direct pages, and tsIntegracaoFiscal lies two levels below
  // one; passing it directly would give -1.
  QWidget* pagina = f->tsIntegracaoFiscal->parentWidget()->parentWidget();
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(pagina)));
  f->PageCtrl->setCurrentWidget(pagina);
  QCoreApplication::processEvents();
  EXPECT_EQ(Resumo<TfdResumoMaterial>(f->btnResumoMaterial),
            (QStringList{QStringLiteral("Resumo Materiais"), QStringLiteral("0,00"), QStringLiteral("24,50"),
                         QStringLiteral("30,00"), QStringLiteral("-5,50"), QStringLiteral("color: red")}));
  // 40,00 less 40,00 is the boundary: a balance of exactly zero is blue, where the material
  // balance of 24,50 - 30,00 = -5,50 is red.
  EXPECT_EQ(Resumo<TfdResumoSubEmpreitada>(f->btnResumoSubEmpreitada),
            (QStringList{QStringLiteral("Resumo Subempreitada"), QStringLiteral("0,00"), QStringLiteral("40,00"),
                         QStringLiteral("40,00"), QStringLiteral("0,00"), QStringLiteral("color: blue")}));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(ResumoDeducao);
