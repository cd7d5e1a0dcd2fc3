// "Grade Numerada por Produto" as a user reaches it from the menu: the general parameter
// that shows the command, a grid typed with its rows and columns, a row deactivated, and a
// grid deleted; its products are read back from the database.
#include "CadastrosMenuFixture.h"
#include "RowsText.h"
#include "MDDPARFAT.h"
#include "MDdGradeNumerada.h"
#include "MDdGradeNumeradaAssistente.h"
#include "MDmGradeNumerada.h"
#include "MDvGradeNumerada.h"
#include "MDvGrd.h"
#include "MDParametros.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "QXSViewTools.h"
#include "UiScript.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

class GradeNumeradaMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    // the profile of a new database widened with the company's module rights, as the
    // program does at its first start once the company is chosen
    ConcedePerfilGeral(Db, QXSApplication()->GetCodSistema(), true);
    Frame->AplicaPermissoes();
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    LimpaParametrosGerais();
  }
  // Parâmetros > Gerais, page Produto > Estoque: Passo acts there, then OK saves.
  void Parametros(const std::function<void(TfdParFat*)>& Passo)
  {
    bool abriu = false;
    When<TfdParFat>([&abriu, Passo](TfdParFat* F) {
      abriu = true;
      QApplication::setActiveWindow(F);
      F->pagctrlPar->setCurrentWidget(F->tabshtProduto);
      F->pagctrlProduto->setCurrentIndex(F->pagctrlProduto->indexOf(F->tbsEstoque->parentWidget()->parentWidget()));
      QCoreApplication::processEvents();
      Passo(F);
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Confirma alterações nos parâmetros ?"));
      F->btnOk->click();
    });
    QAction* a = Frame->Item(QStringLiteral("mnuParametrosGeraisTabelas"));
    ASSERT_TRUE(a && a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(abriu);
  }
  // What the event loop does once a window is closed: it is freed.
  static void Libera()
  {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  bool Visivel(const char* Item)
  {
    QAction* a = Frame->Item(QString::fromLatin1(Item));
    return a && a->isVisible();
  }
  // The per-product grid switched on for company 1, as the general parameters leave it.
  void LigaGradePorProduto()
  {
    Exec(QStringLiteral("UPDATE zPAR SET GRADENUMERADA2D = 1 WHERE CODCOLIGADA = 1"));
    LimpaParametrosGerais();
    Frame->AdaptaMenu(999);
  }
  // A row or column typed in its dialog, opened by the panel's button, and confirmed.
  template <class T> void Item(TQXSViewButton* Botao, const QString& Codigo, const QString& Descricao)
  {
    bool abriu = false;
    When<T>([&abriu, Codigo, Descricao](T* D) {
      abriu = true;
      QApplication::setActiveWindow(D);
      if (!Codigo.isNull())
        Digita(D->cCODIGO, Codigo);
      if (!Descricao.isNull())
        Digita(D->cDESCRICAO, Descricao);
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
      D->btnOK->click();
      QCoreApplication::processEvents();
    });
    ASSERT_TRUE(Botao->Button()->isEnabled());
    Botao->Button()->click();
    Libera();
    EXPECT_TRUE(abriu);
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql, true); }
};

// On a new database the grid commands are hidden. The item grid, once the company
// holds its choice, is switched on in the general parameters and shows "&Grade Numerada"
// under its name; the grid per product, switched on there once and for good, replaces it
// with "Grade Numerada por Produto", whose list opens from the menu.
TEST_P(GradeNumeradaMenu, TheParametersShowTheGridCommands)
{
  EXPECT_FALSE(Visivel("mnuGradeNumerada2D"));
  EXPECT_FALSE(Visivel("mnuGrade"));

  // a company whose parameters hold the item grid's choice, as it was not to use it
  Exec(QStringLiteral("UPDATE zPAR SET USAGRDNUMERADA = 0 WHERE CODCOLIGADA = 1"));
  Parametros([](TfdParFat* F) {
    ASSERT_TRUE(F->cUSAGRDNUMERADA->isEnabled());
    for (QRadioButton* b : F->cUSAGRDNUMERADA->findChildren<QRadioButton*>())
      if (b->text() == QLatin1String("Utilizar com controle de estoque"))
        b->click();
  });
  EXPECT_EQ(Valor(QStringLiteral("SELECT USAGRDNUMERADA FROM zPAR WHERE CODCOLIGADA = 1")).toInt(), 1);
  EXPECT_TRUE(Visivel("mnuTabAux"));
  EXPECT_TRUE(Visivel("mnuGrade"));
  EXPECT_FALSE(Visivel("mnuGradeNumerada2D"));
  EXPECT_EQ(Frame->Item(QStringLiteral("mnuGrade"))->text(), QStringLiteral("Grade Numerada"));
  auto* grades = Abre<TfvGrd>("mnuGrade");
  ASSERT_NE(grades, nullptr);
  // the parameters open only with every window closed
  grades->Close();
  Libera();

  // the grid per product asks for a product code whose last level has four places at least
  Parametros([](TfdParFat* F) {
    auto* grade2d = F->findChild<QCheckBox*>(QStringLiteral("cGRADENUMERADA2D"));
    ASSERT_NE(grade2d, nullptr);
    EXPECT_FALSE(grade2d->isEnabled());
    F->pagctrlProduto->setCurrentIndex(0);
    TQXSDBLineEdit* mascara = F->Edit(QStringLiteral("MASCCODPROD"));
    ASSERT_NE(mascara, nullptr);
    Digita(mascara, QStringLiteral("##.###.####"));
    F->pagctrlProduto->setCurrentIndex(F->pagctrlProduto->indexOf(F->tbsEstoque->parentWidget()->parentWidget()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(grade2d->isEnabled());
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a ativação da Grade Numerada por Produto?"));
    grade2d->click();
  });
  EXPECT_EQ(Valor(QStringLiteral("SELECT GRADENUMERADA2D FROM zPAR WHERE CODCOLIGADA = 1")).toInt(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT MASCCODPROD FROM zPAR WHERE CODCOLIGADA = 1")).toString(), "##.###.####");
  EXPECT_TRUE(Visivel("mnuGradeNumerada2D"));
  EXPECT_FALSE(Visivel("mnuGrade"));
  auto* lista = Abre<TfvGradeNumerada>("mnuGradeNumerada2D");
  ASSERT_NE(lista, nullptr);
  EXPECT_TRUE(lista->windowTitle().startsWith(QStringLiteral("Grades Numeradas por Produto")))
      << lista->windowTitle().toStdString();
  // the list opens the grid wizard
  bool assistente = false;
  When<TfdGradeNumeradaAssistente>([&assistente](TfdGradeNumeradaAssistente* W) {
    assistente = true;
    EXPECT_EQ(W->Caption(), QStringLiteral("Assistente de Grade Numerada por Produto"));
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Tem certeza que deseja sair do Assistente de Grade Numerada por Produto?"));
    W->btnCancel->click();
  });
  lista->btnAssistente->click();
  Libera();
  EXPECT_TRUE(assistente);
}

// Cadastros > Tabelas Auxiliares > Grade Numerada por Produto: a grid typed for a base
// product, then its rows and columns in their dialogs; reopened from the list and edited.
// A row whose product is in a pending order is not deactivated, another is, with its
// products; the grid deleted from the list leaves its products as plain products.
TEST_P(GradeNumeradaMenu, AGridWithItsRowsAndColumnsFromTheMenu)
{
  Exec(
      QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO, PRODUTOBASE) "
                     "VALUES (1, 10, '01.001', 'Granito Preto', 'P', 0, 1), (1, 20, '02.001', 'Mármore Branco', "
                     "'P', 0, 1), (1, 30, '03.001', 'Quartzito', 'P', 0, 0)"));
  LigaGradePorProduto();
  auto* lista = Abre<TfvGradeNumerada>("mnuGradeNumerada2D");
  ASSERT_NE(lista, nullptr);
  auto* f = Clica<TfdGradeNumerada>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetDataSet()->State(), dsInsert);
  EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsLinha)));
  // only base products are offered
  QStringList ofertados;
  for (f->LookProduto->First(); !f->LookProduto->Eof(); f->LookProduto->Next())
    ofertados << f->LookProduto->FieldByName(QStringLiteral("CODIGOPRD"))->AsString();
  EXPECT_EQ(ofertados, (QStringList{"01.001", "02.001"}));
  Digita(f->cIDPRD, QStringLiteral("02.001"));
  Digita(f->cNOMELINHA, QStringLiteral("cor"));
  Digita(f->cNOMECOLUNA, QStringLiteral("espessura"));
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  const int grade = Valor(QStringLiteral("SELECT IDGRD FROM TGRADE WHERE CODCOLIGADA = 1")).toInt();
  ASSERT_GT(grade, 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, NOMELINHA, NOMECOLUNA FROM TGRADE")), "20,cor,espessura");
  EXPECT_EQ(f->cIDGRD->text(), QString::number(grade));
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsLinha)));
  EXPECT_EQ(f->PageCtrl->tabText(f->PageCtrl->indexOf(f->tsLinha)), "Cor");
  EXPECT_EQ(f->PageCtrl->tabText(f->PageCtrl->indexOf(f->tsColuna)), "Espessura");

  f->PageCtrl->setCurrentWidget(f->tsLinha);
  Item<TfdGradeNumeradaLinha>(f->pnlLinha->ButtonNew, QStringLiteral("P"), QStringLiteral("Preto"));
  Item<TfdGradeNumeradaLinha>(f->pnlLinha->ButtonNew, QStringLiteral("B"), QStringLiteral("Branco"));
  f->PageCtrl->setCurrentWidget(f->tsColuna);
  Item<TfdGradeNumeradaColuna>(f->pnlColuna->ButtonNew, QStringLiteral("2"), QStringLiteral("2 cm"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDGRD, CODIGO, NSEQ, DESCRICAO, INATIVO FROM TLINHA ORDER BY NSEQ")),
            QStringLiteral("%1,P,1,Preto,0;%1,B,2,Branco,0").arg(grade));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDGRD, CODIGO, NSEQ, DESCRICAO, INATIVO FROM TCOLUNA")),
            QStringLiteral("%1,2,1,2 cm,0").arg(grade));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
  f->Close();
  Libera();

  // the grid's products, one of them in a pending sales order
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO, "
                                  "IDGRD, CODLINHA, CODCOLUNA) VALUES (1, 21, '02.001.0101', 'Mármore Branco', 'P', "
                                  "0, :1, 'P', '2'), (1, 22, '02.001.0201', 'Mármore Branco', 'P', 0, :2, 'B', '2')"),
                   {grade, grade});
  Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, STATUS) VALUES (1, 1, '2.1.05', 'R')"));
  Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD) VALUES (1, 1, 1, 22)"));

  f = Clica<TfdGradeNumerada>(lista, "btnEditar");
  ASSERT_NE(f, nullptr);
  Digita(f->cNOMECOLUNA, QStringLiteral("medida"));
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NOMECOLUNA FROM TGRADE")), "medida");
  EXPECT_EQ(f->PageCtrl->tabText(f->PageCtrl->indexOf(f->tsColuna)), "Medida");
  EXPECT_EQ(f->Modulo->qPRDGRADE->RecordCount(), 2);

  f->PageCtrl->setCurrentWidget(f->tsLinha);
  const auto desativa = [&](const char* Codigo, const QString& Recusa) {
    ASSERT_TRUE(f->Modulo->qLINHA->Locate(QStringLiteral("CODIGO"), QString::fromLatin1(Codigo)));
    bool abriu = false;
    When<TfdGradeNumeradaLinha>([&abriu, Recusa, this](TfdGradeNumeradaLinha* D) {
      abriu = true;
      QApplication::setActiveWindow(D);
      if (!Recusa.isEmpty())
        Base->Answer(mrOk, Recusa);
      D->cINATIVO->click();
      QCoreApplication::processEvents();
      if (Recusa.isEmpty()) {
        qxui::Script s;
        s.Answer(mrYes, QStringLiteral("Confirma a alteração ?"));
        D->btnOK->click();
      } else {
        EXPECT_EQ(D->GetDataSet()->FieldByName(QStringLiteral("INATIVO"))->AsInteger(), 0);
        EXPECT_FALSE(D->cINATIVO->isChecked());
        D->btnCancelar->click();
      }
      QCoreApplication::processEvents();
    });
    f->pnlLinha->ButtonEdit->Button()->click();
    Libera();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(Base->Pending(), 0);
  };
  desativa("B", QStringLiteral(
                    "A linha não pode ser desativada porque existem pedidos pendentes para o produto 02.001.0201."));
  desativa("P", QString());
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODIGO, INATIVO FROM TLINHA ORDER BY NSEQ")), "P,1;B,0");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, INATIVO FROM TPRD WHERE IDPRD IN (21, 22) ORDER BY IDPRD")),
            "21,1;22,0");
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
  f->Close();
  Libera();

  lista->Grid->setFocus();
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  lista->btnExcluir->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM TGRADE) + (SELECT COUNT(*) FROM TLINHA) + (SELECT "
                                  "COUNT(*) FROM TCOLUNA)")),
            "0");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, IDGRD, CODLINHA, CODCOLUNA, INATIVO FROM TPRD WHERE IDPRD IN (21, "
                                  "22) ORDER BY IDPRD")),
            "21,null,null,null,1;22,null,null,null,0");
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
}

QX_INSTANTIATE_DB_TEST(GradeNumeradaMenu);

}  // namespace
