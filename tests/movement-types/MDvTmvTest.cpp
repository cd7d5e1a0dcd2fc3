// The list of movement types opened from its command: the standard groups of a new
// company, the last-level rule of Edit, the copy and the movement commands it holds.
#include "MDdmMedulonLk.h"
#include "MDRegistroTipoMov.h"
#include "MDdTipoMov.h"
#include "MDdtmvcopy.h"
#include "MDvTmv.h"
#include "Main.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "TipoMovFormFixture.h"
#include <QtCore/QPointer>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <QtGui/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// A main window with the movement menu and the three movement buttons.
class TmvView : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    Frame = CriaFrameTiposMovimento();
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
  }
  void TearDown() override
  {
    FechaFrameTiposMovimento(Frame);
    UserRightProc = FDireitos;
    TipoMovForm::TearDown();
  }
  // As the main window's command does: the view opens and the movement commands go off.
  void Abre()
  {
    TfQXSMDI::RunTarget(QStringLiteral("TfvTipoMov"));
    for (const char* n : {"mnuMovimentos", "btnMovCompras", "btnMovVendas", "btnMovTransf"})
      Frame->findChild<QAction*>(QString::fromLatin1(n))->setEnabled(false);
    ASSERT_NE(fvTipoMov, nullptr);
  }
  QStringList Codigos()
  {
    QStringList out;
    ForEachSQLRecordDB(Db, QStringLiteral("SELECT CODTMV FROM TTMV WHERE CODCOLIGADA = 1 ORDER BY CODTMV"), {},
                       [&](TDataSet* D) { out << D->Fields(0)->AsString(); });
    return out;
  }
  TForm* Frame = nullptr;
  decltype(UserRightProc) FDireitos;
};

TEST_P(TmvView, ANewCompanyGetsTheTwelveGroupsOnceAndClosingGivesTheCommandsBack)
{
  Abre();
  const QStringList grupos = {"1", "1.1", "1.2", "2", "2.1", "2.2", "3", "3.1", "3.2", "3.3", "4", "4.1"};
  EXPECT_EQ(Codigos(), grupos);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = '3.2'")).toString(),
            QStringLiteral("Transferências de Faturamento"));
  EXPECT_EQ(fvTipoMov->Grid->model()->rowCount(), 12);
  EXPECT_TRUE(fvTipoMov->Caption().startsWith(QStringLiteral("Tipos de Movimento")));
  fvTipoMov->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const char* n : {"mnuMovimentos", "btnMovCompras", "btnMovVendas", "btnMovTransf"})
    EXPECT_TRUE(Frame->findChild<QAction*>(QString::fromLatin1(n))->isEnabled()) << n;
  Abre();
  EXPECT_EQ(Codigos(), grupos);
}

// Every group's name fits its column on one line.
TEST_P(TmvView, NamesFitTheirColumnOnOneLine)
{
  Abre();
  TQXSDBGrid* g = fvTipoMov->Grid;
  EXPECT_FALSE(g->wordWrap());
  QAbstractItemModel* m = g->model();
  ASSERT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
  for (int linha = 0; linha < m->rowCount(); ++linha) {
    const QString nome = m->index(linha, 1).data().toString();
    EXPECT_GE(g->columnWidth(1), g->fontMetrics().horizontalAdvance(nome)) << nome.toStdString();
  }
  fvTipoMov->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(TmvView, TheGroupsAreWrittenAllOrNone)
{
  // a row already holding one of the codes makes the twelfth insert fail
  Exec(QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (2, '4.1', 'Outra empresa')"));
  Dm->TTMV->Open();
  Dm->TTMV->SetFilter(QStringLiteral("CODCOLIGADA = 1"));
  Dm->TTMV->SetFiltered(true);
  ASSERT_TRUE(Dm->TTMV->IsEmpty());
  Exec(QStringLiteral("UPDATE TTMV SET CODCOLIGADA = 1 WHERE CODTMV = '4.1'"));
  EXPECT_THROW(TfvTipoMov::CriaGruposPadrao(Dm.get()), Exception);
  EXPECT_EQ(Codigos(), QStringList({QStringLiteral("4.1")}));
  // the data module is left as it was
  EXPECT_TRUE(Dm->TTMV->BeforePost != nullptr);
  EXPECT_FALSE(Dm->TTMV->UpdatesPending());
}

// "Novo" on the list opens the edit form on a new type, its lists bound to the module's
// look-ups (the default accounting event among them).
TEST_P(TmvView, NewOpensTheEditFormOnANewType)
{
  TiposBasicos();
  TdmMedulonLk lookups;
  Abre();
  fvTipoMov->btnNovo->click();
  QCoreApplication::processEvents();
  ASSERT_NE(fdTipoMov, nullptr);
  EXPECT_EQ(fdTipoMov->GetDataSet()->State(), dsInsert);
  fdTipoMov->GetDataSet()->Cancel();
  fdTipoMov->Close();
}

TEST_P(TmvView, EditOpensOnlyLastLevelTypesAndACopyReloadsTheList)
{
  TiposBasicos();
  // what the save's checks ask of a purchase type
  AtualizaTipo(QStringLiteral("QUALTIPOUNID = 'E', CODFRMBRUTO = 'F0', CODFRMSUBTOTAL = 'F0', CODFRMLIQUIDO = 'F0', "
                              "MASCARANUMEROMOV = '######'"),
               QStringLiteral("1.2.01"));
  Abre();
  TDataSet* t = Dm->TTMV;
  ASSERT_TRUE(t->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2")));
  Dialogos->Answer(mrOk, QStringLiteral("Apenas Tipos de Movimentos de último nível podem ser alterados."));
  fvTipoMov->btnEditar->click();
  EXPECT_EQ(fdTipoMov, nullptr);

  // a cancelled copy changes nothing; a copy made reloads the list
  ASSERT_TRUE(t->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
  Modal = [](TForm* F) { static_cast<TfdTMvCopy*>(F)->btnFechar->click(); };
  fvTipoMov->btnCopy->click();
  EXPECT_EQ(fvTipoMov->Grid->model()->rowCount(), 7);
  ASSERT_TRUE(t->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
  Modal = [this](TForm* F) {
    auto* d = static_cast<TfdTMvCopy*>(F);
    EXPECT_EQ(d->EOrigemTMv->text(), QStringLiteral("1.2.01"));
    DigitaCodigo(d->ENovoTMv, QStringLiteral("1.2.02"));
    Dialogos->Answer(mrOk, QStringLiteral("Cópia Gerada com Sucesso!"));
    d->btnCopiar->click();
    d->btnFechar->click();
  };
  fvTipoMov->btnCopy->click();
  EXPECT_TRUE(t->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.02")));
  EXPECT_EQ(fvTipoMov->Grid->model()->rowCount(), 8);

  // a last-level type opens in the edit form
  ASSERT_TRUE(t->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
  fvTipoMov->btnEditar->click();
  ASSERT_NE(fdTipoMov, nullptr);
  EXPECT_EQ(fdTipoMov->cCODTMV->text(), QStringLiteral("1.2.01"));
  EXPECT_TRUE(fdTipoMov->PageCtrl->isEnabled());
  Digita(fdTipoMov->cNOME, QStringLiteral("Compra de chapas"));
  Dialogos->Answer(mrYes, QStringLiteral("Confirma"));
  fdTipoMov->btnOK->click();
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'")).toString(),
            QStringLiteral("Compra de chapas"));
  if (fdTipoMov)
    fdTipoMov->Close();
}

// "Excluir" deletes a type through the type's own deletion: its item, extension, tax, series,
// rights, batch-status and document-type rows go with it, so that a new type of the same code
// starts clean. A type that stored movements use is refused and keeps every row.
TEST_P(TmvView, DeleteGoesThroughTheTypesDeletionAndRefusesATypeInUse)
{
  TiposBasicos();
  Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV) VALUES (1, 1, '2.2.01')"));
  const char* const tabelas[] = {"TTMV",      "TITMTMV", "TTMVEXT",           "TTRBTMV",
                                 "TTMVSERIE", "TUSRTMV", "TSTATUSLOTEPRDTMV", "TTMVTIPODOC"};
  Abre();
  TDataSet* t = Dm->TTMV;
  ASSERT_TRUE(t->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
  Dialogos->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  fvTipoMov->btnExcluir->click();
  for (const char* tabela : tabelas)
    EXPECT_EQ(Conta(tabela, QStringLiteral("1.2.01")), 0) << tabela;

  ASSERT_TRUE(t->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.2.01")));
  const int antes = Conta("TITMTMV", QStringLiteral("2.2.01"));
  Dialogos->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Dialogos->Answer(mrOk, QString());  // the database's refusal
  fvTipoMov->btnExcluir->click();
  ASSERT_FALSE(Dialogos->Shown().isEmpty());
  EXPECT_TRUE(Dialogos->Shown().last().Text.contains(QLatin1String("FKTMOV_TTMV")))
      << Dialogos->Shown().last().Text.toStdString();
  EXPECT_EQ(Conta("TTMV", QStringLiteral("2.2.01")), 1);
  EXPECT_EQ(Conta("TITMTMV", QStringLiteral("2.2.01")), antes);
  EXPECT_TRUE(t->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.2.01")));
  EXPECT_FALSE(Db->InTransaction());

  // the edit form's "Excluir" takes the same way, its pending changes dropped
  Exec(QStringLiteral("DELETE FROM TMOV"));
  fvTipoMov->btnEditar->click();
  ASSERT_NE(fdTipoMov, nullptr);
  Digita(fdTipoMov->cNOME, QStringLiteral("Venda alterada"));
  Dialogos->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  fdTipoMov->btnExcluir->click();
  for (const char* tabela : tabelas)
    EXPECT_EQ(Conta(tabela, QStringLiteral("2.2.01")), 0) << tabela;
  if (fdTipoMov)
    fdTipoMov->Close();
}

QX_INSTANTIATE_DB_TEST(TmvView);

}  // namespace
