// "Vincular Movimentos" from the stone stock view: the marked movements of a stored filter
// linked to the marked lots, their value shared by net quantity into the lots' production
// cost; unlinking acts on the marked movements, and a link is never doubled.
#include "EstoqueLotesFixture.h"
#include "VincMov.h"
#include <QtGui/QImage>

namespace {

class VincMov : public EstoqueLotes {
protected:
  void SetUp() override
  {
    EstoqueLotes::SetUp();
    for (const char* s : {
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'F1', 'Pedreira Sul', 2)",
             "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, CODCFO, CODCOLCFO, VALORLIQUIDO) VALUES (1, "
             "501, '1.2.01', '000501', 'F1', 1, 1200), (1, 502, '1.2.05', '000502', 'F1', 1, 300), (1, 503, "
             "'2.2.01', '000503', NULL, NULL, 0)",
             "INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
             "(1, 81, 'T', 'TMOVR', 'Custos', 'mestre', 'W32')",
             "INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADORLOGICO) "
             "VALUES (1, 81, 1, 1, 'VALORLIQUIDO', '>', '0', 'E')",
         })
      Exec(QString::fromUtf8(s));
  }
  // The view opened, the lots marked and the form driven by Passo.
  void AbreVinculos(const QList<int>& Lotes, std::function<void(TfVincMov*)> Passo)
  {
    if (!FView)
      FView = AbreEstoque();
    TfvEstoqueCustom* v = FView;
    ASSERT_NE(v, nullptr);
    Marca(v, Lotes);
    When<TfVincMov>(Passo);
    ASSERT_TRUE(v->btnUser8->isEnabled());
    QTest::mouseClick(v->btnUser8, Qt::LeftButton);
    EXPECT_TRUE(Steps.empty());
  }
  // "Filtro" answered with the stored filter of the movements with a value.
  void Filtra(TfVincMov* F)
  {
    When<TDlgGFiltros>([](TDlgGFiltros* D) {
      ASSERT_TRUE(D->SelectFilter(QStringLiteral("Custos")));
      D->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    QTest::mouseClick(F->btnFiltro, Qt::LeftButton);
  }
  // Toggles the marks of the movements' rows with Space; the cursor ends on the row of
  // Cursor.
  static void MarcaMov(TfVincMov* F, const QList<int>& Movs, int Cursor)
  {
    QApplication::setActiveWindow(F);
    F->Grid->setFocus();
    const auto vai = [F](int Mov) {
      QTest::keyClick(F->Grid, Qt::Key_Home);
      for (int i = 0; i < 10 && F->qMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger() != Mov; ++i)
        QTest::keyClick(F->Grid, Qt::Key_Down);
      ASSERT_EQ(F->qMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), Mov);
    };
    for (int m : Movs) {
      vai(m);
      QTest::keyClick(F->Grid, Qt::Key_Space);
    }
    vai(Cursor);
  }
  static void Clica(QPushButton* B, const QString& Pergunta, int Resposta = mrOk)
  {
    qxui::Script s;
    s.Answer(Resposta, Pergunta);
    QTest::mouseClick(B, Qt::LeftButton);
  }
  QString Vinculos()
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT IDMOV, IDLOTE, CODTMV, USUARIOVINCULO FROM ZCOMPOSICAOCUSTO WHERE "
                                      "CODCOLIGADA = 1 ORDER BY IDMOV, IDLOTE"),
                       {}, [&](TDataSet* D) {
                         r << QStringLiteral("%1/%2 %3 %4")
                                  .arg(D->Fields(0)->AsString(), D->Fields(1)->AsString(), D->Fields(2)->AsString(),
                                       D->Fields(3)->AsString());
                       });
    return r.join(u',');
  }
  double Custo(int Lote) { return Z("CUSTOPRODUCAO", Lote); }
  TfvEstoqueCustom* FView = nullptr;
};

const QString kVinculo = QStringLiteral("Confirma o vínculo destes movimentos a estes lotes ?");
const QString kDesvinculo = QStringLiteral("Confirma o DESVÍNCULO destes movimentos a estes lotes ?");

// A purchase of 1.200,00 linked to a block of 6 m³ and a slab of 4 gives 720,00 and 480,00;
// linking it again adds nothing; a freight of 300,00 adds 180,00 and 120,00; unlinking acts
// on the marked freight, not on the purchase under the cursor.
TEST_P(VincMov, LinkShareAndUnlinkTheMarkedRows)
{
  AbreVinculos({101, 103}, [this](TfVincMov* F) {
    EXPECT_EQ(F->Caption(), QStringLiteral("Composição de Custos - Vínculos de Movimentos"));
    // the list is empty until a filter is chosen
    Clica(F->btnVincular, QStringLiteral("Selecione ao menos um tipo de movimento !"));
    Filtra(F);
    ASSERT_TRUE(F->qMov->Active());
    EXPECT_EQ(F->qMov->RecordCount(), 2);
    MarcaMov(F, {501}, 501);
    Clica(F->btnVincular, kVinculo, mrCancel);
    EXPECT_EQ(Vinculos(), QString());
    Clica(F->btnVincular, kVinculo);
    EXPECT_EQ(Vinculos(), QStringLiteral("501/101 1.2.01 mestre,501/103 1.2.01 mestre"));
    EXPECT_NEAR(Custo(101), 720, 1e-9);
    EXPECT_NEAR(Custo(103), 480, 1e-9);
    Clica(F->btnVincular, kVinculo);
    EXPECT_EQ(Vinculos(), QStringLiteral("501/101 1.2.01 mestre,501/103 1.2.01 mestre"));
    EXPECT_NEAR(Custo(101), 720, 1e-9);
    MarcaMov(F, {502}, 501);
    EXPECT_EQ(F->Grid->SelectedRows().size(), 2);
    Clica(F->btnVincular, kVinculo);
    EXPECT_NEAR(Custo(101), 900, 1e-9);
    EXPECT_NEAR(Custo(103), 600, 1e-9);
    MarcaMov(F, {501}, 501);
    EXPECT_EQ(F->Grid->SelectedRows().size(), 1);
    Clica(F->btnDesvincular, kDesvinculo);
    EXPECT_EQ(Vinculos(), QStringLiteral("501/101 1.2.01 mestre,501/103 1.2.01 mestre"));
    EXPECT_NEAR(Custo(101), 720, 1e-9);
    EXPECT_NEAR(Custo(103), 480, 1e-9);
    QTest::mouseClick(F->btnFechar, Qt::LeftButton);
  });
  EXPECT_NEAR(Custo(102), 0, 1e-9);
}

// Unlinking everything from the block sets its cost to 0 and gives the purchase's whole
// value to the slab still linked to it; a refused question changes nothing.
TEST_P(VincMov, UnlinkEverythingFromTheSelectedLots)
{
  AbreVinculos({101, 103}, [this](TfVincMov* F) {
    Filtra(F);
    MarcaMov(F, {501}, 501);
    Clica(F->btnVincular, kVinculo);
    QTest::mouseClick(F->btnFechar, Qt::LeftButton);
  });
  Exec("UPDATE ZLOTEPRDCOMPL SET CUSTOPRODUCAO = 55 WHERE IDLOTE = 102");
  const QString pergunta = QStringLiteral(
      " Este botão retira o vínculo de todos os movimentos atrelados aos lotes selecionados.\n Confirma esta operação "
      "?");
  AbreVinculos({101, 102}, [&](TfVincMov* F) {
    Clica(F->btnDesvincularTodos, pergunta, mrCancel);
    EXPECT_NEAR(Custo(101), 720, 1e-9);
    Clica(F->btnDesvincularTodos, pergunta);
    QTest::mouseClick(F->btnFechar, Qt::LeftButton);
  });
  EXPECT_EQ(Vinculos(), QStringLiteral("501/103 1.2.01 mestre"));
  EXPECT_NEAR(Custo(101), 0, 1e-9);
  EXPECT_NEAR(Custo(102), 0, 1e-9);
  EXPECT_NEAR(Custo(103), 1200, 1e-9);
}

// The share of the pixels of a grid row drawn in one colour, as the screen shows it.
double ParteDaCor(TQXSDBGrid* G, int Linha, const QColor& Cor)
{
  const QImage img = G->viewport()->grab().toImage();
  QRect r = G->visualRect(G->model()->index(Linha, 0));
  r.setRight(G->visualRect(G->model()->index(Linha, G->model()->columnCount() - 1)).right());
  r &= img.rect();
  int iguais = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      iguais += QColor(img.pixel(x * img.width() / G->viewport()->width(), y * img.height() / G->viewport()->height()))
                    .rgb() == Cor.rgb();
  return r.isEmpty() ? 0 : double(iguais) / (r.width() * r.height());
}

// Every second row of the movement list is light blue, the others plain; a marked row
// takes the highlight colour with white text.
TEST_P(VincMov, SecondRowsLightBlueAndMarkedRowsHighlighted)
{
  AbreVinculos({101}, [this](TfVincMov* F) {
    Filtra(F);
    ASSERT_EQ(F->qMov->RecordCount(), 2);
    F->Grid->clearSelection();
    const QColor azul(230, 242, 255), branco = F->Grid->palette().color(QPalette::Base);
    EXPECT_GT(ParteDaCor(F->Grid, 1, azul), 0.5);
    EXPECT_LT(ParteDaCor(F->Grid, 0, azul), 0.1);
    EXPECT_GT(ParteDaCor(F->Grid, 0, branco), 0.5);
    const int segundo = F->qMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger() == 501 ? 502 : 501;
    MarcaMov(F, {segundo}, segundo);
    ASSERT_EQ(F->Grid->SelectedRows(), QList<int>{1});
    const QPalette p = F->Grid->palette();
    EXPECT_GT(ParteDaCor(F->Grid, 1, p.color(QPalette::Active, QPalette::Highlight)), 0.5);
    EXPECT_EQ(p.color(QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_LT(ParteDaCor(F->Grid, 1, azul), 0.1);
    QTest::mouseClick(F->btnFechar, Qt::LeftButton);
  });
}

}  // namespace

QX_INSTANTIATE_DB_TEST(VincMov);
