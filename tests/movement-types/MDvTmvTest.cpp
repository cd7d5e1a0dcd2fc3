// The list of movement types opened from its command: the standard groups of a new
// company, the last-level rule of Edit, the copy and the movement commands it holds.
#include "MDRegistroTipoMov.h"
#include "MDdTipoMov.h"
#include "MDdtmvcopy.h"
#include "MDvTmv.h"
#include "Main.h"
#include "QXSControls.h"
#include "TipoMovFormFixture.h"
#include <QtCore/QPointer>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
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
    FConexao = DefaultConnection();
    Frame = new TfQXSMDI;
    SetDefaultConnection(Main.get());  // the session's database stays the one queries use
    QMenu* mov = Frame->AddMenu(nullptr, QStringLiteral("mnuMovimentos"), QStringLiteral("Movimentos"), 0);
    for (const char* b : {"btnMovCompras", "btnMovVendas", "btnMovTransf"})
      Frame->AddItem(mov, QString::fromLatin1(b), QString::fromLatin1(b), 0);
    Frame->resize(1366, 768);
    Frame->Show();
    Application->SetMainForm(Frame);
    RegistraTiposMovimento();
  }
  void TearDown() override
  {
    if (fvTipoMov)
      fvTipoMov->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UnregisterMenuTarget(QStringLiteral("TfvTipoMov"));
    UnregisterFormPair(QStringLiteral("TfvTipoMov"));
    Application->SetMainForm(nullptr);
    delete Frame;
    SetDefaultConnection(FConexao);
    TipoMovForm::TearDown();
  }
  // As the main window's command does: the view opens and the movement commands go off.
  void Abre()
  {
    TfQXSMDI::RunTarget(QStringLiteral("TfvTipoMov"));
    for (const char* n : {"mnuMovimentos", "btnMovCompras", "btnMovVendas", "btnMovTransf"})
      Frame->Item(QString::fromLatin1(n))->setEnabled(false);
    ASSERT_NE(fvTipoMov, nullptr);
  }
  QStringList Codigos()
  {
    QStringList out;
    ForEachSQLRecordDB(Db, QStringLiteral("SELECT CODTMV FROM TTMV WHERE CODCOLIGADA = 1 ORDER BY CODTMV"), {},
                       [&](TDataSet* D) { out << D->Fields(0)->AsString(); });
    return out;
  }
  TfQXSMDI* Frame = nullptr;
  TQXSDatabase* FConexao = nullptr;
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
    EXPECT_TRUE(Frame->Item(QString::fromLatin1(n))->isEnabled()) << n;
  Abre();
  EXPECT_EQ(Codigos(), grupos);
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

QX_INSTANTIATE_DB_TEST(TmvView);

}  // namespace
