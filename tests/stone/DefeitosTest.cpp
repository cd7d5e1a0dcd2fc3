// The defect map of a slab opened from its detail ("Características"): defects put on cells
// by clicks, a cell cleared by a double click, the map saved whole and read back.
#include "Defeitos.h"
#include "EstoqueLotesFixture.h"
#include "dLotesCustom.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTableWidget>

namespace {

class MapaDefeitos : public EstoqueLotes {
protected:
  void SetUp() override
  {
    EstoqueLotes::SetUp();
    Exec(QStringLiteral("INSERT INTO ZCADDEFEITOS (CODIGO, DESCRICAO) VALUES ('01', 'TRINCA'), ('02', 'MANCHA')"));
    Exec(
        QStringLiteral("INSERT INTO ZDEFEITOS (CODCOLIGADA, IDLOTE, LINHA, COLUNA, CODIGO) VALUES (1, 102, 0, 7, "
                       "'02-MANCHA'), (1, 103, 1, 1, '01-TRINCA')"));
  }
  // The map of the slab, opened from the detail the stock view opens; Passo drives it.
  void Abre(int Lote, std::function<void(TfDefeitos*)> Passo)
  {
    TfvEstoqueCustom* v = AbreEstoque();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->q->Locate(QStringLiteral("IDLOTE"), Lote));
    v->btnEditarClick();
    QCoreApplication::processEvents();
    QMdiSubWindow* s = Frame->MdiClient->activeSubWindow();
    auto* d = s ? qobject_cast<TfdLotesCustom*>(s->widget()) : nullptr;
    ASSERT_NE(d, nullptr);
    When<TfDefeitos>(Passo);
    QTest::mouseClick(d->btnCaracteristicas, Qt::LeftButton);
    EXPECT_TRUE(Steps.empty());
  }
  static void Clica(TfDefeitos* F, int Coluna, int Linha, bool Duplo = false)
  {
    const QRect r = F->StringGrid1->visualItemRect(F->StringGrid1->item(Linha, Coluna));
    // a double click comes after the click of its first press
    QTest::mouseClick(F->StringGrid1->viewport(), Qt::LeftButton, {}, r.center());
    if (Duplo)
      QTest::mouseDClick(F->StringGrid1->viewport(), Qt::LeftButton, {}, r.center());
  }
  static void Escolhe(TfDefeitos* F, const QString& Defeito)
  {
    F->cbCaracteristica->setFocus();
    QTest::keyClicks(F->cbCaracteristica, Defeito);
  }
  static void Salva(TfDefeitos* F)
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma salvar ?"));
    QTest::mouseClick(F->btnSalvar, Qt::LeftButton);
  }
  QStringList Mapa(int Lote)
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT LINHA, COLUNA, CODIGO FROM ZDEFEITOS WHERE CODCOLIGADA = 1 AND IDLOTE = "
                                      ":1 ORDER BY COLUNA, LINHA"),
                       {Lote}, [&](TDataSet* D) {
                         r << QStringLiteral("%1,%2=%3")
                                  .arg(D->Fields(0)->AsInteger())
                                  .arg(D->Fields(1)->AsInteger())
                                  .arg(D->Fields(2)->AsString());
                       });
    return r;
  }
};

// The stored defect shows in its cell; a click with no defect chosen writes nothing; the same
// defect on two cells gives two rows; a double click clears a cell; "Cancelar" reads the map
// back; the other slab's map is not touched.
TEST_P(MapaDefeitos, DefectsMarkedClearedAndSaved)
{
  Abre(102, [&](TfDefeitos* F) {
    EXPECT_EQ(F->Caption(), QStringLiteral("TRIVAX - Apontamento de Características: C-102 - CHAPA AZUL"));
    EXPECT_EQ(F->cbCaracteristica->count(), 2);
    EXPECT_EQ(F->Celula(7, 0), QStringLiteral("02-MANCHA"));
    Clica(F, 2, 3);
    EXPECT_EQ(F->Celula(2, 3), QString());
    Escolhe(F, QStringLiteral("01"));
    EXPECT_EQ(F->cbCaracteristica->currentText(), QStringLiteral("01-TRINCA"));
    Clica(F, 2, 3);
    Clica(F, 5, 6);
    Clica(F, 7, 0, true);
    EXPECT_EQ(F->Celula(7, 0), QString());
    EXPECT_EQ(F->Celula(2, 3), QStringLiteral("01-TRINCA"));
    Salva(F);
    EXPECT_EQ(Mapa(102), (QStringList{QStringLiteral("3,2=01-TRINCA"), QStringLiteral("6,5=01-TRINCA")}));
    // the dialog stays open; "Cancelar" drops what was not saved
    Clica(F, 0, 0);
    EXPECT_EQ(F->Celula(0, 0), QStringLiteral("01-TRINCA"));
    QTest::mouseClick(F->btnCancelar, Qt::LeftButton);
    EXPECT_EQ(F->Celula(0, 0), QString());
    EXPECT_EQ(F->Celula(5, 6), QStringLiteral("01-TRINCA"));
    // an empty map deletes every row of the slab
    Clica(F, 2, 3, true);
    Clica(F, 5, 6, true);
    Salva(F);
    QTest::mouseClick(F->btnFechar, Qt::LeftButton);
  });
  EXPECT_EQ(Mapa(102), QStringList());
  EXPECT_EQ(Mapa(103), QStringList{QStringLiteral("1,1=01-TRINCA")});
}

}  // namespace

QX_INSTANTIATE_DB_TEST(MapaDefeitos);
