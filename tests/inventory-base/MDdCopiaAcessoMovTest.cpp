#include "MDdCopiaAcessoMov.h"
#include "MDdmSecurity.h"
#include "SegurancaModuloFixture.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class CopiaAcessoMov : public SegurancaModuloSession {
protected:
  void SetUp() override
  {
    SegurancaModuloSession::SetUp();
    Direitos("BETO", "1.1.01", "INCLUIR=1,COTAR=1,ZMOVINTEGRA=1,REIMPRIMIR=1");
    Direitos("BETO", "2.1.01", "ALTERAR=1,CONSULTAR=1");
    Direitos("CAIO", "2.1.01", "EXCLUIR=1,COTAR=1");
    Direitos("CAIO", "1.1.02", "EXCLUIR=1");
  }
  // The dialog for BETO's rights: Marca checks the users listed, then OK is clicked.
  bool Copia(const QStringList& Marca)
  {
    SetModalFormHook([Marca](TForm* F) {
      auto* d = qobject_cast<TfdCopiaAcessoMov*>(F);
      ASSERT_NE(d, nullptr);
      for (int i = 0; i < d->eUsuarios->count(); ++i)
        if (Marca.contains(d->eUsuarios->item(i)->data(Qt::UserRole).toString()))
          d->eUsuarios->item(i)->setCheckState(Qt::Checked);
      QTest::mouseClick(d->btnOK, Qt::LeftButton);
      if (d->ModalResult() == mrNone)
        d->SetModalResult(mrCancel);
    });
    TfdCopiaAcessoMov d;
    return d.Executa(QStringLiteral("BETO"));
  }
  QStringList Caio()
  {
    return Linhas(
        QStringLiteral("SELECT CODTMV, INCLUIR, ALTERAR, EXCLUIR, CONSULTAR, REIMPRIMIR, COTAR, ZMOVINTEGRA "
                       "FROM TUSRTMV WHERE CODUSUARIO = 'CAIO' ORDER BY CODTMV"));
  }
};

// Copying rights for types A and B over a user with B and C: A and B as the source's
// (hide option and quotation right not copied), C unchanged.
TEST_P(CopiaAcessoMov, CopiesTheSourcesTypesAndKeepsTheOthers)
{
  Dialogs->Answer(mrYes, QStringLiteral("Confirma a cópia do(s) Acessos(s) a Movimento(s)?"));
  EXPECT_TRUE(Copia({QStringLiteral("CAIO")}));
  EXPECT_EQ(Caio(), QStringList({QStringLiteral("1.1.01|1|0|0|0|1|0|"), QStringLiteral("1.1.02|0|0|1|0||0|"),
                                 QStringLiteral("2.1.01|0|1|0|1||1|")}));
}

// No destination: the message, nothing copied; No to the question copies nothing either.
TEST_P(CopiaAcessoMov, RefusalsCopyNothing)
{
  const QStringList antes = Caio();
  Dialogs->Answer(mrOk, QStringLiteral("Selecione pelo menos UM usuario de destino"));
  EXPECT_FALSE(Copia({}));
  Dialogs->Answer(mrNo, QStringLiteral("Confirma a cópia do(s) Acessos(s) a Movimento(s)?"));
  EXPECT_FALSE(Copia({QStringLiteral("CAIO")}));
  EXPECT_EQ(Caio(), antes);
}

// Inside a transaction already open the copy is refused instead of reporting a success
// that the transaction's end could undo.
TEST_P(CopiaAcessoMov, CopyInsideAnOpenTransactionIsRefused)
{
  const QStringList antes = Caio();
  TDatabase* db = BancoSeguranca();
  db->StartTransaction();
  try {
    TfdCopiaAcessoMov::Copia(QStringLiteral("BETO"), {QStringLiteral("CAIO")});
    ADD_FAILURE() << "copiou dentro da transação";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro ao realizar manutenção. Favor verificar\r\r")));
  }
  db->Rollback();
  EXPECT_EQ(Caio(), antes);
}

QX_INSTANTIATE_DB_TEST(CopiaAcessoMov);

}  // namespace
