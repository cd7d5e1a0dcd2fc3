// The block traceability and export packing-list forms, made hidden at start: the slabs
// sawn from the typed block with their status, and the empty packing-list grids with their
// legend.
#include "BlocosRastreabilidade.h"
#include "EstoqueLotesFixture.h"
#include "RomaneioCavalete.h"
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTableWidget>

namespace {

class Rastreabilidade : public EstoqueLotes {};

// Hidden at start; "..." lists the company's slabs of the typed block with product and
// status, another block's and another company's left out; a new number lists again.
TEST_P(Rastreabilidade, SlabsOfTheTypedBlock)
{
  for (const char* s : {
           "UPDATE ZLOTEPRDCOMPL SET NUMBLORIGEM = 'B-101' WHERE IDLOTE IN (102, 103)",
           "UPDATE TLOTEPRD SET IDSTATUS = 2 WHERE IDLOTE = 103",
           "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, 104, 'C-104', 1, 11)",
           "INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, DESCRICAOLOTE, IDPRD, NUMBLORIGEM) VALUES (1, "
           "104, 'C-104', 'CHAPA AZUL', 11, 'B-77')",
       })
    Exec(QString::fromUtf8(s));
  ASSERT_NE(fRastreio, nullptr);
  EXPECT_FALSE(fRastreio->isVisible());
  EXPECT_EQ(fRastreio->Caption(), QStringLiteral("Blocos - Rastreabilidade"));
  EXPECT_EQ(fRastreio->lblNivel->text(), QStringLiteral("Chapas Brutas"));
  EXPECT_TRUE(fRastreio->StatusBar->findChildren<QLabel*>().isEmpty());
  fRastreio->Show();
  Digita(fRastreio->edtBloco, QStringLiteral("B-101"));
  QTest::mouseClick(fRastreio->btnBuscar, Qt::LeftButton);
  QAbstractItemModel* m = fRastreio->Grid->model();
  QStringList linhas;
  for (int r = 0; r < m->rowCount(); ++r)
    linhas << QStringList{m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                          m->index(r, 2).data().toString()}
                  .join(u'|');
  EXPECT_EQ(linhas, (QStringList{"C-102|CHAPA AZUL|Disponível", "C-103|CHAPA AZUL|Reservado"}));
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Status"));
  EXPECT_LE(fRastreio->Grid->columnWidth(1), 200);

  Digita(fRastreio->edtBloco, QStringLiteral("B-77"));
  QTest::mouseClick(fRastreio->btnBuscar, Qt::LeftButton);
  ASSERT_EQ(fRastreio->Grid->model()->rowCount(), 1);
  EXPECT_EQ(fRastreio->Grid->model()->index(0, 0).data().toString(), QStringLiteral("C-104"));
}

// Eleven empty grids of 9 columns by 6 rows, 24 pixels wide, no fixed rows or columns, no
// border nor scroll bars, and the legend of defects.
TEST_P(Rastreabilidade, PackingListLayout)
{
  ASSERT_NE(romanio2, nullptr);
  EXPECT_FALSE(romanio2->isVisible());
  EXPECT_EQ(romanio2->Caption(), QStringLiteral("Romaneio de Exportação"));
  ASSERT_EQ(romanio2->Grades.size(), 11);
  for (QTableWidget* g : romanio2->Grades) {
    EXPECT_EQ(g->columnCount(), 9);
    EXPECT_EQ(g->rowCount(), 6);
    EXPECT_EQ(g->columnWidth(0), 24);
    EXPECT_TRUE(g->horizontalHeader()->isHidden());
    EXPECT_TRUE(g->verticalHeader()->isHidden());
    EXPECT_EQ(g->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(g->item(0, 0), nullptr);
  }
  QStringList legenda;
  for (QLabel* l : romanio2->Panel2->findChildren<QLabel*>())
    legenda << l->text();
  EXPECT_EQ(legenda, (QStringList{"LEGENDA:", "1 - Fissura", "2 - Trinca", "3 - Faixa", "4 - Pé-de-Galinha",
                                  "5 - Barbante", "Mula (a)"}));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(Rastreabilidade);
