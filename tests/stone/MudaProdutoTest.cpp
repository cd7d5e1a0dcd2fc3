// "Troca de Produto" started from the stone stock view over the marked lots: free lots move to
// the chosen product with one log row each; a lot in stock or in a movement refuses the whole
// change by name.
#include "EstoqueLotesFixture.h"
#include "MudaProduto.h"
#include <QtWidgets/QComboBox>

namespace {

class TrocaProduto : public EstoqueLotes {
protected:
  void SetUp() override
  {
    EstoqueLotes::SetUp();
    Exec(
        QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODTB1FAT, ULTIMONIVEL) VALUES "
                       "(1, 12, '01.004', 'CHAPA VERDE', '02', 1), (1, 13, '01.005', 'GRANALHA', '02', 1), (1, 14, "
                       "'01', 'CHAPAS', '02', 0)"));
    Exec(QStringLiteral("UPDATE TPRD SET ULTIMONIVEL = 1 WHERE IDPRD IN (10, 11)"));
    // the lots hold no stock
    Exec(QStringLiteral("UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 0"));
  }
  // The view's "Troca de Produto" over the marked lots, the dialog driven by Passo.
  void Troca(const QList<int>& Lotes, std::function<void(TfMudaProduto*)> Passo)
  {
    if (!FView)
      FView = AbreEstoque();
    TfvEstoqueCustom* v = FView;
    ASSERT_NE(v, nullptr);
    Marca(v, Lotes);
    When<TfMudaProduto>(Passo);
    v->TrocaProduto->trigger();
    EXPECT_TRUE(Steps.empty());
  }
  // The first product beginning with Texto, then Abaixo rows down, chosen with the keyboard.
  static void Escolhe(TfMudaProduto* F, const QString& Texto, int Abaixo)
  {
    F->cbProduto->setFocus();
    QTest::keyClicks(F->cbProduto, Texto);
    for (int i = 0; i < Abaixo; ++i)
      QTest::keyClick(F->cbProduto, Qt::Key_Down);
  }
  TfvEstoqueCustom* FView = nullptr;
  QString Produtos()
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral(
                           "SELECT TLOTEPRD.IDLOTE, TLOTEPRD.IDPRD, ZLOTEPRDCOMPL.IDPRD IDPRDPEDRA FROM TLOTEPRD "
                           "JOIN "
                           "ZLOTEPRDCOMPL ON ZLOTEPRDCOMPL.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND "
                           "ZLOTEPRDCOMPL.IDLOTE = TLOTEPRD.IDLOTE ORDER BY TLOTEPRD.IDLOTE"),
                       {}, [&](TDataSet* D) {
                         r << QStringLiteral("%1:%2/%3")
                                  .arg(D->Fields(0)->AsInteger())
                                  .arg(D->Fields(1)->AsInteger())
                                  .arg(D->Fields(2)->AsInteger());
                       });
    return r.join(u' ');
  }
  QStringList Logs()
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT IDLOTE, TABELA, CAMPO, VALORANTERIOR, VALORATUAL, USUARIO FROM "
                                      "ZLOGLOTEPRD ORDER BY IDLOTE"),
                       {}, [&](TDataSet* D) {
                         QStringList c;
                         for (int i = 0; i < D->FieldCount(); ++i)
                           c << D->Fields(i)->AsString();
                         r << c.join(u'|');
                       });
    return r;
  }
};

// Only last-level block and slab products are offered; "Aplicar" without a product asks and
// changes nothing; three free lots (one already of the product) get the product and a log
// row each.
TEST_P(TrocaProduto, FreeLotsMoveToTheChosenProduct)
{
  Troca({101, 102, 103}, [&](TfMudaProduto* F) {
    EXPECT_EQ(F->Caption(), QStringLiteral("Troca de Produto"));
    QStringList oferta;
    for (int i = 0; i < F->cbProduto->count(); ++i)
      oferta << F->cbProduto->itemText(i);
    EXPECT_EQ(oferta, (QStringList{QStringLiteral("BLOCO AZUL  (01.001)"), QStringLiteral("CHAPA AZUL  (01.002)"),
                                   QStringLiteral("CHAPA VERDE  (01.004)")}));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma a alteração do produto para estes lotes ?"));
      QTest::mouseClick(F->btnAplicar, Qt::LeftButton);
    }
    EXPECT_EQ(F->ModalResult(), mrNone);
    Escolhe(F, QStringLiteral("CHAPA"), 1);
    EXPECT_EQ(F->cbProduto->currentText(), QStringLiteral("CHAPA VERDE  (01.004)"));
    {
      qxui::Script s;
      s.Answer(mrCancel, QStringLiteral("Confirma a alteração do produto para estes lotes ?"));
      QTest::mouseClick(F->btnAplicar, Qt::LeftButton);
    }
    EXPECT_EQ(Produtos(), QStringLiteral("101:10/10 102:11/11 103:11/11"));
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma a alteração do produto para estes lotes ?"));
    s.Answer(mrOk, QStringLiteral("Processo finalizado !"));
    QTest::mouseClick(F->btnAplicar, Qt::LeftButton);
  });
  EXPECT_EQ(Produtos(), QStringLiteral("101:12/12 102:12/12 103:12/12"));
  EXPECT_EQ(Logs(), (QStringList{QStringLiteral("101|TLOTEPRD|TROCA PRODUTO|10|12|mestre"),
                                 QStringLiteral("102|TLOTEPRD|TROCA PRODUTO|11|12|mestre"),
                                 QStringLiteral("103|TLOTEPRD|TROCA PRODUTO|11|12|mestre")}));
}

// A lot that holds a balance, or that a movement item carries, is named and nothing changes.
TEST_P(TrocaProduto, LotInStockOrMovementRefusesTheChange)
{
  const struct {
    const char* Preparo;
    const char* Mensagem;
  } casos[] = {
      {"UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 4 WHERE IDLOTE = 103", "Lote C-103: possui saldo em estoque."},
      {"INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 1, 1, 102, 3)",
       "Lote C-102: está em itens de movimentos."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    Exec(QStringLiteral("UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 0"));
    Exec(QStringLiteral("DELETE FROM TITMLOTEPRD"));
    Exec(QString::fromUtf8(c.Preparo));
    Troca({101, 102, 103}, [&](TfMudaProduto* F) {
      Escolhe(F, QStringLiteral("CHAPA"), 1);
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma a alteração do produto para estes lotes ?"));
      s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      QTest::mouseClick(F->btnAplicar, Qt::LeftButton);
      EXPECT_EQ(F->ModalResult(), mrNone);
      QTest::mouseClick(F->btnFechar, Qt::LeftButton);
    });
    EXPECT_EQ(Produtos(), QStringLiteral("101:10/10 102:11/11 103:11/11"));
    EXPECT_EQ(Logs(), QStringList());
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(TrocaProduto);
