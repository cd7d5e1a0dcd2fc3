#include "../shell/ShellFixture.h"
#include "MDRegistroTipoMov.h"
#include "MDdmTipoMov.h"
#include "MDvTmv.h"
#include "QXSControls.h"
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMdiArea>

namespace {

class RegistroTipoMov : public Shell {};

// The movement-type module is made at every company selection, for that company, and the
// one of the company left is freed.
TEST_P(RegistroTipoMov, TheModuleIsMadeAgainAtEveryCompanySelection)
{
  SemTroca();
  SegundaColigada(true);
  RegistraTiposMovimento();
  EXPECT_EQ(dmTipoMov(), nullptr);

  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  When<TfdSelColigada>([](TfdSelColigada* D) { D->btnOK->click(); });
  Frame->ConectaBanco();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  QPointer<TdmTipoMov> primeiro = dmTipoMov();
  ASSERT_FALSE(primeiro.isNull());
  EXPECT_EQ(primeiro->objectName(), QStringLiteral("dmTipoMov"));

  When<TfdSelColigada>([](TfdSelColigada* D) {
    D->Grid->selectRow(1);
    D->btnOK->click();
  });
  Frame->Item(QStringLiteral("mnuSelecionarColigada"))->trigger();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 2);
  EXPECT_TRUE(primeiro.isNull());
  ASSERT_NE(dmTipoMov(), nullptr);
  Exec("INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.1.01')");
  Exec("INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (2, '2.1.02')");
  dmTipoMov()->TTMV->Open();
  EXPECT_EQ(dmTipoMov()->TTMV->RecordCount(), 1);
  EXPECT_EQ(dmTipoMov()->TTMV->FieldByName(QStringLiteral("CODTMV"))->AsString(), QStringLiteral("2.1.02"));
}

// "Tipo de Movimento (Win 32)" opens the list of types alone: with another window open it
// is refused; while the list is open the movement commands are off, and back when it closes.
TEST_P(RegistroTipoMov, TheTypeListIsAnExclusiveOptionHoldingTheMovementCommands)
{
  SemTroca();
  RegistraTiposMovimento();
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  Frame->ConectaBanco();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  Frame->Show();  // its windows are shown with it
  QAction* comando = Frame->Item(QStringLiteral("ParmetrosIntegraoNet1"));
  ASSERT_NE(comando, nullptr);
  EXPECT_TRUE(comando->isEnabled());
  const QStringList movimento = {QStringLiteral("mnuMovimentos"), QStringLiteral("btnMovCompras"),
                                 QStringLiteral("btnMovVendas"), QStringLiteral("btnMovTransf")};
  const auto ligados = [&] {
    QStringList out;
    for (const QString& n : movimento)
      if (QAction* a = Frame->Item(n); a && a->isEnabled())
        out << n;
    return out;
  };
  const QStringList antes = ligados();
  EXPECT_FALSE(antes.isEmpty());

  comando->trigger();
  QCoreApplication::processEvents();
  ASSERT_NE(fvTipoMov, nullptr);
  EXPECT_EQ(Frame->MdiClient->subWindowList().size(), 1);
  EXPECT_TRUE(ligados().isEmpty());
  // the company had no types: it has the twelve groups now
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TTMV WHERE CODCOLIGADA = 1")).toInt(), 12);

  Base->Answer(mrOk, QStringLiteral("Acesso negado a esta opção exclusiva."));
  comando->trigger();
  EXPECT_EQ(Frame->MdiClient->subWindowList().size(), 1);

  fvTipoMov->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_EQ(Frame->MdiClient->subWindowList().size(), 0);
  EXPECT_EQ(ligados(), antes);
  comando->trigger();
  ASSERT_NE(fvTipoMov, nullptr);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TTMV WHERE CODCOLIGADA = 1")).toInt(), 12);
  fvTipoMov->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  UnregisterMenuTarget(QStringLiteral("TfvTipoMov"));
  UnregisterFormPair(QStringLiteral("TfvTipoMov"));
}

QX_INSTANTIATE_DB_TEST(RegistroTipoMov);

}  // namespace
