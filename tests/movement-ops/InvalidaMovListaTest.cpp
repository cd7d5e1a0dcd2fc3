// A sale taken out of the books from "Vendas e Outras Saídas" as a user does it: the row
// marked, "Cancelar" or the delete button, the questions answered; then the database read.
#include "MovimentoMenuFixture.h"
#include "LinhasConsulta.h"
#include "QXSControls.h"
#include "UiScript.h"
#include "ui/Dialogs.h"
#include <QtTest/QTest>

namespace {

class InvalidaMovLista : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TUSRTMV SET CANCELAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
    for (int p : {10, 11})
      ExecV(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, :1)"), {p});
    LimpaCachesDoModulo();
  }

  // A sale of today with two items, as stored.
  void Venda(int IdMov)
  {
    Movimento(IdMov, "2.2.01", 1, "000901", 100, QStringLiteral("A"), QStringLiteral("A"), QDate::currentDate());
    for (int seq : {1, 2})
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                           "PRECOUNITARIO, CODUND) VALUES (1, :1, :2, :3, :4, 1, 10, 'UN')"),
            {IdMov, seq, seq, 9 + seq});
    ExecV(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, :1, 'Chapas')"),
          {IdMov});
  }

  // Marks one row with Ctrl and a click, as a user does.
  static void Marca(TfvMovimento* V, int Linha)
  {
    TQXSDBGrid* g = V->Grid;
    g->resize(900, 400);
    const QModelIndex i = g->model()->index(Linha, 3);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
  }

  QStringList Linhas(const char* Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, QLatin1String(Sql), Valores);
  }
};

// "Cancelar" on the marked sale, confirmed and with a typed reason: the sale is "C" with
// today's date and the reason over its history. The delete button then leaves no row of it.
TEST_P(InvalidaMovLista, CancelThenDeleteASaleFromTheList)
{
  Venda(7);
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_EQ(Numeros(v), QStringList{QStringLiteral("000901")});
  Marca(v, 0);
  Base->Answer(mrOk, QStringLiteral("Confirma cancelar este movimento ?"));
  Base->AnswerInput(QStringLiteral("Pedido em duplicidade"), QStringLiteral("Informe o Motivo do Cancelamento: "));
  QTest::mouseClick(v->btnCancelar, Qt::LeftButton);
  QCoreApplication::processEvents();

  EXPECT_EQ(Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = 7"),
            QStringList{QStringLiteral("C | ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))});
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = 7"), {},
                           QString())
                .toString(),
            QStringLiteral("Motivo do Cancelamento: Pedido em duplicidade\rUsuario: mestre\rData: ") +
                QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\rChapas"));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = 7"), QStringList{QStringLiteral("2")});

  if (v->Grid->SelectedRows().isEmpty())
    Marca(v, 0);
  ASSERT_EQ(v->Grid->SelectedRows().size(), 1);
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  QTest::mouseClick(v->btnExcluir, Qt::LeftButton);
  QCoreApplication::processEvents();
  for (const char* t : {"TMOV", "TITMMOV", "TMOVHISTORICO"})
    EXPECT_EQ(Linhas(qPrintable(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDMOV = 7").arg(QLatin1String(t)))),
              QStringList{QStringLiteral("0")})
        << t;
}

QX_INSTANTIATE_DB_TEST(InvalidaMovLista);

}  // namespace
