// The item grids as a user reaches them from the menu: a grid typed with its items in the
// form's grid, reopened and edited, and deleted unless a product uses it.
#include "CadastrosMenuFixture.h"
#include "RowsText.h"
#include "MDParametros.h"
#include "MDdGrd.h"
#include "MDdmGrd.h"
#include "MDvGrd.h"
#include "QXSControls.h"
#include "UiScript.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

class GrdMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    // the profile of a new database widened with the company's module rights, as the
    // program does at its first start once the company is chosen
    ConcedePerfilGeral(Db, QXSApplication()->GetCodSistema(), true);
    Frame->AplicaPermissoes();
    // the item grid in use, under the company's name for it
    Exec(
        QStringLiteral("UPDATE zPAR SET USAGRDNUMERADA = 1, NOMEPRATELEIRA = 'Grade de Chapas' WHERE CODCOLIGADA = 1"));
    LimpaParametrosGerais();
    Frame->AdaptaMenu(999);
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    LimpaParametrosGerais();
  }
  // Types Texto into the grid's current cell through its editor, written with Enter.
  static void Celula(TQXSDBGrid* Grade, const QString& Texto)
  {
    QApplication::setActiveWindow(Grade->window());
    Grade->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Grade, Qt::Key_F2);
    QCoreApplication::processEvents();
    auto* editor = Grade->findChild<QLineEdit*>(QStringLiteral("EditorItem"));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, Texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // A new item row typed: its code and its two coordinates.
  static void NovoItem(TQXSDBGrid* Grade, const char* Codigo, const char* Um, const char* Dois)
  {
    Grade->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Grade, Qt::Key_Insert);
    QCoreApplication::processEvents();
    int coluna = 0;
    for (const char* t : {Codigo, Um, Dois}) {
      Grade->setCurrentIndex(Grade->model()->index(Grade->currentIndex().row(), coluna++));
      Celula(Grade, QString::fromLatin1(t));
    }
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql, true); }
};

// Cadastros > Tabelas Auxiliares > Grade de Chapas (the company's name for its grids): a
// grid typed with two items is written with them at the save; reopened, an item is added
// and the description changed. A grid a product uses is not deleted; once free, it goes
// with its items.
TEST_P(GrdMenu, AGridWithItsItemsFromTheMenu)
{
  QAction* comando = Frame->Item(QStringLiteral("mnuGrade"));
  ASSERT_NE(comando, nullptr);
  EXPECT_TRUE(comando->isVisible());
  EXPECT_EQ(comando->text(), QStringLiteral("Grade de Chapas"));
  auto* lista = Abre<TfvGrd>("mnuGrade");
  ASSERT_NE(lista, nullptr);
  EXPECT_TRUE(lista->windowTitle().startsWith(QStringLiteral("Grade de Chapas"))) << lista->windowTitle().toStdString();

  auto* f = Clica<TfdGrd>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetDataSet()->State(), dsInsert);
  EXPECT_EQ(f->gridItens->Columns(1)->Title.Caption, QStringLiteral("1ª Grade de Chapas"));
  Digita(f->cCODGRD, QStringLiteral("CH"));
  Digita(f->cDESCRICAO, QStringLiteral("Chapas polidas"));
  NovoItem(f->gridItens, "P2", "P", "2");
  NovoItem(f->gridItens, "P3", "P", "3");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TGRD")), "0");
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODGRD, DESCRICAO FROM TGRD")), "1,CH,Chapas polidas");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODGRD, NSEQITMGRD, CODITMGRD, CODITMGRD1, CODITMGRD2 FROM TITMGRD ORDER "
                                  "BY NSEQITMGRD")),
            "CH,1,P2,P,2;CH,2,P3,P,3");
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
  f->Close();
  QCoreApplication::processEvents();

  f = Clica<TfdGrd>(lista, "btnEditar");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Grade de Chapas: Cod. CH"));
  EXPECT_EQ(f->Modulo->qItmGrd->RecordCount(), 2);
  Digita(f->cDESCRICAO, QStringLiteral("Chapas"));
  // the code of a grid being edited is not typed over
  EXPECT_TRUE(f->cCODGRD->ReadOnly());
  NovoItem(f->gridItens, "B2", "B", "2");
  // item P3 set inactive from its list of two values; a text dropped with Esc is not written
  TDataSet* itens = f->Modulo->qItmGrd;
  // a click on the cell (a row left in insert is posted first, which brings back the first column)
  const auto clica = [f](int Linha, int Coluna) {
    for (int i = 0; i < 2 && f->gridItens->currentIndex() != f->gridItens->model()->index(Linha, Coluna); ++i) {
      const QRect r = f->gridItens->visualRect(f->gridItens->model()->index(Linha, Coluna));
      QTest::mouseClick(f->gridItens->viewport(), Qt::LeftButton, {}, r.center());
      QCoreApplication::processEvents();
    }
    ASSERT_EQ(f->gridItens->currentIndex().column(), Coluna);
  };
  clica(1, 4);
  ASSERT_EQ(itens->FieldByName(QStringLiteral("CODITMGRD"))->AsString(), QStringLiteral("P3"));
  QTest::keyClick(f->gridItens, Qt::Key_F2);
  auto* ativo = f->gridItens->findChild<QComboBox*>(QStringLiteral("EditorItem"));
  ASSERT_NE(ativo, nullptr);
  QTest::keyClicks(ativo, QStringLiteral("I"));
  EXPECT_EQ(ativo->currentText(), QStringLiteral("Inativo"));
  QTest::keyClick(ativo, Qt::Key_Return);
  QCoreApplication::processEvents();
  clica(1, 3);
  QTest::keyClick(f->gridItens, Qt::Key_F2);
  auto* descricao = f->gridItens->findChild<QLineEdit*>(QStringLiteral("EditorItem"));
  ASSERT_NE(descricao, nullptr);
  QTest::keyClicks(descricao, QStringLiteral("Perdido"));
  QTest::keyClick(descricao, Qt::Key_Escape);
  QCoreApplication::processEvents();
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT DESCRICAO FROM TGRD")), "Chapas");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMGRD, CODITMGRD, CODITMGRD1, CODITMGRD2, COALESCE(DESCRICAO, ''), "
                                  "INATIVO FROM TITMGRD ORDER BY NSEQITMGRD")),
            "1,P2,P,2,,0;2,P3,P,3,,1;3,B2,B,2,,0");
  f->Close();
  QCoreApplication::processEvents();

  Exec(
      QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODGRD) VALUES (1, 5, '01.001', "
                     "'Chapa', 'CH')"));
  lista->Grid->setFocus();
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Base->Answer(mrOk, QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."));
  lista->btnExcluir->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM TGRD) + (SELECT COUNT(*) FROM TITMGRD)")), "4");

  Exec(QStringLiteral("UPDATE TPRD SET CODGRD = NULL WHERE IDPRD = 5"));
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  lista->btnExcluir->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM TGRD) + (SELECT COUNT(*) FROM TITMGRD)")), "0");
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
}

QX_INSTANTIATE_DB_TEST(GrdMenu);

}  // namespace
