// The INSS/PJ registry as a user drives it: opened from its menu command, a row typed into
// its edit form, the required fields in their order, and only the company's rows.
#include "../inventory-base/ModuleSession.h"
#include "UiScript.h"
#include "MDdINSSExt.h"
#include "MDmINSS.h"
#include "MDRegistroCalculo.h"
#include "MDvINSSExt.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "db/TQuery.h"
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

class INSSExtForm : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    Exec(
        QStringLiteral("INSERT INTO TINSS (CODCOLIGADA, CODIGOINSS, DESCRICAO, ALIQUOTA) VALUES (1, '2100', "
                       "'Cessão de mão de obra', 11)"));
    Exec(
        QStringLiteral("INSERT INTO TINSS (CODCOLIGADA, CODIGOINSS, DESCRICAO, ALIQUOTA) VALUES (2, '2631', "
                       "'Empreitada', 3.5)"));
    RegistraCalculoMovimento();
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
  }
  void TearDown() override
  {
    delete fvINSSExt;
    delete dmINSS;  // the shared module goes with the session's database
    UserRightProc = FDireitos;
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    UnregisterMenuTarget(QStringLiteral("TfvINSSExt"));
    DefaultDatabaseName = FNomeBanco;
    ModuleSession::TearDown();
  }
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    Controle->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(Controle, Texto);
    QTest::keyClick(Controle, Qt::Key_Tab);
  }
  decltype(UserRightProc) FDireitos;
  bool FConfirma = false;
  QString FNomeBanco;
};

TEST_P(INSSExtForm, UserAddsACodeAfterTheRequiredFieldsAreAsked)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvINSSExt"));
  ASSERT_NE(fvINSSExt, nullptr);
  EXPECT_TRUE(fvINSSExt->isVisible());
  EXPECT_TRUE(fvINSSExt->Caption().startsWith(QStringLiteral("INSS/PJ")));
  ASSERT_NE(dmINSS, nullptr);
  // another company's rows are never listed
  EXPECT_EQ(dmINSS->qINSS->RecordCount(), 1);
  EXPECT_FALSE(dmINSS->qINSS->FieldByName(QStringLiteral("CODCOLIGADA"))->Visible);

  std::unique_ptr<TfdINSSExt> f(CreateForm<TfdINSSExt>(nullptr));
  f->show();
  EXPECT_GE(f->width(), f->minimumSizeHint().width());
  EXPECT_LE(f->height(), 768);
  f->btnNovo->click();
  EXPECT_EQ(dmINSS->qINSS->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  // neither code nor description: only the code is reported
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("O código do INSS é obrigatório."));
    f->btnSalvar->click();
  }
  Digita(f->cCODIGOINSS, QStringLiteral("2631"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("A descrição do INSS é obrigatória."));
    f->btnSalvar->click();
  }
  Digita(f->cDESCRICAO, QStringLiteral("Empreitada"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("A alíquota do INSS é obrigatória."));
    f->btnSalvar->click();
  }
  Digita(f->cALIQUOTA, QStringLiteral("3,5"));
  Digita(f->cREDUCAOINSS, QStringLiteral("10"));
  f->btnSalvar->click();
  // the same code of the other company stays apart
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TINSS WHERE CODIGOINSS = '2631'")).toInt(), 2);
  const auto r =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM TINSS WHERE CODCOLIGADA = 1 AND CODIGOINSS = '2631'"), {});
  EXPECT_EQ(r->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Empreitada"));
  EXPECT_DOUBLE_EQ(r->FieldByName(QStringLiteral("ALIQUOTA"))->AsFloat(), 3.5);
  EXPECT_DOUBLE_EQ(r->FieldByName(QStringLiteral("REDUCAOINSS"))->AsFloat(), 10);
  f->close();
  // the last form closed frees the shared module
  f.reset();
  delete fvINSSExt;
  EXPECT_EQ(dmINSS, nullptr);
}

QX_INSTANTIATE_DB_TEST(INSSExtForm);

}  // namespace
