#include "CCustoFixture.h"
#include "RAdCopiaNivelCC.h"
#include "RAvCCusto.h"
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

class CCustoArvore : public CCustoSession {
protected:
  void TearDown() override
  {
    delete View.data();
    CCustoSession::TearDown();
  }
  void Abre()
  {
    View = CreateForm<TfRAvCCusto>(nullptr);
    View->show();
    QCoreApplication::processEvents();
  }
  // The tree as "code>code" lines of each node under its parent, in tree order.
  QStringList Ramos() const
  {
    QStringList r;
    for (QTreeWidgetItemIterator it(View->TreeView); *it; ++it) {
      QTreeWidgetItem* pai = (*it)->parent();
      if (!pai)
        continue;
      const QString p = pai->parent() ? pai->data(0, ArvoreCCusto::Codigo).toString() : QStringLiteral("*");
      r << p + u'>' + (*it)->data(0, ArvoreCCusto::Codigo).toString();
    }
    return r;
  }
  QPointer<TfRAvCCusto> View;
};

TEST_P(CCustoArvore, NodesHangUnderTheirNearestAncestor)
{
  struct {
    QStringList Codigos;
    QStringList Ramos;
  } casos[] = {
      {{"01", "01.01", "01.01.001", "01.02", "02"}, {"*>01", "01>01.01", "01.01>01.01.001", "01>01.02", "*>02"}},
      {{"01", "01.01.001"}, {"*>01", "01>01.01.001"}},
  };
  for (const auto& c : casos) {
    Exec(QStringLiteral("DELETE FROM GCCUSTO"));
    CentrosCusto(c.Codigos);
    Abre();
    EXPECT_EQ(Ramos(), c.Ramos);
    EXPECT_EQ(View->TreeView->topLevelItem(0)->text(0), QStringLiteral("Pedra Azul"));
    EXPECT_EQ(View->RecordCount(), c.Codigos.size());
    delete View.data();
  }
  // a code that only begins others selects the first of them
  Abre();
  EXPECT_TRUE(View->SelecionaNo(QStringLiteral("01.0")));
  EXPECT_EQ(View->CodigoSelecionado(), QStringLiteral("01.01.001"));
  EXPECT_FALSE(View->SelecionaNo(QStringLiteral("03")));
}

TEST_P(CCustoArvore, FindDeleteAndInactiveImages)
{
  CentrosCusto({"01", "01.01", "02"});
  Exec(QStringLiteral("UPDATE GCCUSTO SET ATIVO = 'F', NOME = 'Pátio' WHERE CODCCUSTO = '02'"));
  Abre();
  View->SelecionaNo(QStringLiteral("02"));
  EXPECT_EQ(View->TreeView->currentItem()->data(0, ArvoreCCusto::Imagem).toInt(), 2);
  EXPECT_EQ(View->TreeView->currentItem()->text(0), QStringLiteral("02 - Pátio"));
  // finding by name moves the tree
  View->cbPesquisaCCusto->setCurrentIndex(2);
  QTest::keyClicks(View->eLocalizar, QStringLiteral("centro 01.0"));
  ASSERT_TRUE(View->btnLocalizar->isEnabled());
  QTest::keyClick(View->eLocalizar, Qt::Key_Return);
  EXPECT_EQ(View->CodigoSelecionado(), QStringLiteral("01.01"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Centro de custo não encontrado!"));
    View->eLocalizar->setText(QStringLiteral("Nenhum"));
    View->btnLocalizar->click();
  }
  // a node with children is not deleted, before any question
  View->SelecionaNo(QStringLiteral("01"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Existem Centros de Custos de graus inferiores."));
    View->btnExcluir->click();
  }
  // Ctrl+Delete on a leaf asks and deletes; Ctrl+Shift+Delete does nothing
  View->SelecionaNo(QStringLiteral("01.01"));
  QTest::keyClick(View->TreeView, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma exclusão?"));
    QTest::keyClick(View->TreeView, Qt::Key_Delete, Qt::ControlModifier);
  }
  EXPECT_EQ(Codigos(), (QStringList{"01", "02"}));
  EXPECT_EQ(Ramos(), (QStringList{"*>01", "*>02"}));
}

TEST_P(CCustoArvore, LevelCopyLogsWhatItSkipsAndInsertsAllOrNothing)
{
  CentrosCusto({"01", "01.01", "01.01.001", "01.02", "02", "02.01", "03"});
  auto copia = [&](const char* Destino) {
    std::unique_ptr<TfdCopiaNivelCC> d(CreateForm<TfdCopiaNivelCC>(nullptr));
    EXPECT_TRUE(d->EscolheOrigem(QStringLiteral("01")));
    // the destinations are the other codes of the origin's level
    QStringList destinos;
    for (int i = 0; i < d->LookCCDestino->count(); ++i)
      destinos << d->LookCCDestino->itemData(i).toList().value(1).toString();
    EXPECT_EQ(destinos, (QStringList{"02", "03"}));
    EXPECT_TRUE(d->EscolheDestino(QString::fromLatin1(Destino)));
    d->btnOK->click();
    return d->Memo->toPlainText().split(u'\n');
  };
  QStringList log;
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Processo finalizado com sucesso"));
    log = copia("02");
  }
  ASSERT_EQ(log.size(), 7);
  EXPECT_TRUE(log.at(0).startsWith(QStringLiteral("Cópia de Centro de custo  - Data: "))) << log.at(0).toStdString();
  EXPECT_EQ(log.at(1), QStringLiteral("Origem: 01   |   Destino: 02"));
  EXPECT_EQ(log.mid(4), (QStringList{"01.01 - O centro de custo não foi copiado porque já existe no destino - 02.01",
                                     "02.01.001 - Centro de Custo incluído com sucesso !",
                                     "02.02 - Centro de Custo incluído com sucesso !"}));
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODREDUZIDO FROM GCCUSTO WHERE CODCCUSTO = '02.01.001'")).toString(),
            "02.01.001");

  // a failure in the middle of the inserts leaves none of them: 03.01.001 is taken as a short code
  Exec(QStringLiteral("UPDATE GCCUSTO SET CODREDUZIDO = '03.01.001' WHERE CODCCUSTO = '02.02'"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("O processo foi encerrado e a cópia não foi executada."));
    log = copia("03");
  }
  EXPECT_EQ(log.at(4), QStringLiteral("Erro encontrado: "));
  EXPECT_EQ(log.last(), QStringLiteral("O processo foi encerrado e a cópia não foi executada."));
  EXPECT_EQ(Codigos(), (QStringList{"01", "01.01", "01.01.001", "01.02", "02", "02.01", "02.01.001", "02.02", "03"}));
}

QX_INSTANTIATE_DB_TEST(CCustoArvore);

}  // namespace
