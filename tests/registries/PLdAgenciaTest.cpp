#include "GlobaisFixture.h"
#include "PLdAgencia.h"
#include "PLdBancos.h"
#include "PLvBancos.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

class AgenciaForm : public GlobaisSession {
protected:
  void SetUp() override
  {
    GlobaisSession::SetUp();
    Exec(QStringLiteral("INSERT INTO GBANCO (NUMBANCO, NOME, NUMEROOFICIAL) VALUES ('001', 'Banco do Brasil', '001')"));
    Exec(
        QStringLiteral("INSERT INTO GAGENCIA (NUMBANCO, NUMAGENCIA, NOME, TIPOAGENCIA) VALUES ('001', '1234', "
                       "'Centro', 0)"));
  }
};

// A new bank shows no agencies page until it is saved; a new agency is numbered with
// digits only; an existing agency keeps its number.
TEST_P(AgenciaForm, AgencyNumberIsDigitsAndStays)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvBancos"));
  ASSERT_NE(fvBancos, nullptr);
  EXPECT_EQ(fvBancos->GridAgencias->DataSet()->RecordCount(), 1);
  std::unique_ptr<TfdBancos> b(CreateForm<TfdBancos>(nullptr));
  b->show();
  EXPECT_TRUE(b->PageCtrl->isTabVisible(b->PageCtrl->indexOf(b->tsAgencias)));
  b->btnNovo->click();
  EXPECT_FALSE(b->PageCtrl->isTabVisible(b->PageCtrl->indexOf(b->tsAgencias)));
  b->GetDataSet()->Cancel();
  ASSERT_TRUE(b->GetDataSet()->Locate(QStringLiteral("NUMBANCO"), QStringLiteral("001")));
  EXPECT_TRUE(b->PageCtrl->isTabVisible(b->PageCtrl->indexOf(b->tsAgencias)));

  TModalFormHook anterior = SetModalFormHook([](TForm* F) {
    auto* a = qobject_cast<TfdAgencia*>(F);
    ASSERT_NE(a, nullptr);
    a->show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(a->cNUMAGENCIA->ReadOnly());
    const struct {
      const char* Numero;
      const char* Mensagem;
    } casos[] = {{"12A4", "Código da agência deve conter apenas números!"}, {"5678", ""}};
    for (const auto& c : casos) {
      Digita(a->cNUMAGENCIA, QString::fromLatin1(c.Numero));
      Digita(a->cNOME, QStringLiteral("Praia"));
      qxui::Script s;
      if (*c.Mensagem)
        s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      a->btnSalvar->click();
    }
    EXPECT_TRUE(a->cNUMAGENCIA->ReadOnly());
    a->close();
  });
  b->btnNovaAgencia->click();
  SetModalFormHook(anterior);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GAGENCIA WHERE NUMBANCO = '001'")).toInt(), 2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT TIPOAGENCIA FROM GAGENCIA WHERE NUMAGENCIA = '5678'")).toInt(), 0);
}

QX_INSTANTIATE_DB_TEST(AgenciaForm);

}  // namespace
