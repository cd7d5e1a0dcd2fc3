#include "MDdUser.h"
#include "MDvUser.h"
#include "SegurancaModuloFixture.h"
#include "QXSControls.h"
#include "db/TDataSource.h"
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

class UserMDForm : public SegurancaModuloSession {
protected:
  // The user list opened from its menu command, the user chosen and edited.
  TfdUserMD* Edita(const char* Usuario)
  {
    TfQXSMDI::RunTarget(QStringLiteral("TfvUserMD"));
    EXPECT_NE(fvUserMD, nullptr);
    if (!fvUserMD)
      return nullptr;
    EXPECT_TRUE(dmSecurity->Usuario->Locate(QStringLiteral("CODUSUARIO"), QString::fromLatin1(Usuario)));
    QTest::mouseClick(fvUserMD->btnEditar, Qt::LeftButton);
    EXPECT_NE(fdUserMD, nullptr);
    return fdUserMD;
  }
  // The node of the type code, clicked as a user does.
  void Escolhe(TfdUserMD* F, const char* Codigo)
  {
    auto itens = F->tvTipoMov->findItems(QString::fromLatin1(Codigo) + QStringLiteral(" - "),
                                         Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(itens.size(), 1) << Codigo;
    F->PageCtrl->setCurrentWidget(F->tsTipoMov);
    F->tvTipoMov->scrollToItem(itens.first());
    const QRect r = F->tvTipoMov->visualItemRect(itens.first());
    QTest::mouseClick(F->tvTipoMov->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(F->tvTipoMov->currentItem(), itens.first());
  }
  QString Direito(const char* Usuario, const char* Tipo, const char* Colunas)
  {
    return Linhas(QStringLiteral("SELECT %1 FROM TUSRTMV WHERE CODCOLIGADA = 1 AND CODUSUARIO = :1 AND CODTMV = :2")
                      .arg(QString::fromLatin1(Colunas)),
                  {QString::fromLatin1(Usuario), QString::fromLatin1(Tipo)})
        .join(u'/');
  }
};

// The supervisor sees the edited user's rights, not his own; a type without a row gets
// one with every right 0 at once, a group hides the rights, and moving away from a
// changed type asks whether to keep the change.
TEST_P(UserMDForm, SupervisorGrantsRightsTypeByType)
{
  Direitos("ANA", "1.1.01", "CONSULTAR=1");
  Direitos("BETO", "2.1.01", "CONSULTAR=1");
  TfdUserMD* f = Edita("BETO");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsTipoMov)));
  EXPECT_FALSE(f->spdCopiaAcessoaMovimentos->isHidden());
  const QSize tela(1366, 768);
  EXPECT_LE(f->width(), tela.width());
  EXPECT_LE(f->height(), tela.height());
  EXPECT_GE(f->width(), f->minimumSizeHint().width());
  TDataSet* grade = f->dsTmvPermis->DataSet();
  ASSERT_EQ(grade->RecordCount(), 1);
  EXPECT_EQ(grade->FieldByName(QStringLiteral("CODUSUARIO"))->AsString(), QStringLiteral("BETO"));
  EXPECT_EQ(grade->FieldByName(QStringLiteral("TIPOMOV"))->AsString(), QStringLiteral("2.1.01 - Venda de chapas"));

  Escolhe(f, "1.1.01");
  EXPECT_EQ(Direito("BETO", "1.1.01",
                    "CONSULTAR+INCLUIR+EXCLUIR+ALTERAR+ATIVAR+IMPRIMIR+REIMPRIMIR+REABRIR+ALTERARDEPOISIMP+LANCAR+"
                    "FATURAR+INCLUIRPORFAT+COPIAR+CANCELAR+CONTABILIZAR+ESTORNARCONTAB+ALTERARDEPOISEMAIL+EMAIL+"
                    "COTAR+ZMOVINTEGRA"),
            QStringLiteral("0"));
  EXPECT_TRUE(f->gbTmvPermis->isVisibleTo(f));
  EXPECT_EQ(f->gbTmvPermis->title(), QStringLiteral("Movimentos do tipo - 1.1.01"));
  Escolhe(f, "1.1");
  EXPECT_FALSE(f->gbTmvPermis->isVisibleTo(f));
  // a group shows no rights: marking them changes no type's row
  QTest::mouseClick(f->spbMarcaTodasPermissoesMov, Qt::LeftButton);
  EXPECT_EQ(grade->State(), dsBrowse);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TUSRTMV WHERE CODTMV = '1.1'")), QStringList{"0"});

  // mark all, hide option included; Yes keeps it
  Escolhe(f, "1.1.01");
  QTest::mouseClick(f->spbMarcaTodasPermissoesMov, Qt::LeftButton);
  EXPECT_TRUE(f->cbTrava->isChecked());
  EXPECT_TRUE(f->IsModified());
  Dialogs->Answer(mrYes, QStringLiteral("Confirma alterações para movimentos do tipo 1.1.01 - Compra de blocos ?"));
  Escolhe(f, "2.1.01");
  EXPECT_EQ(Direito("BETO", "1.1.01", "INCLUIR, EXCLUIR, EMAIL, ZMOVINTEGRA, REIMPRIMIR"), QStringLiteral("1|1|1|1|0"));
  // No drops it
  QTest::mouseClick(f->spbMarcaTodasPermissoesMov, Qt::LeftButton);
  Dialogs->Answer(mrNo, QStringLiteral("Confirma alterações para movimentos do tipo 2.1.01 - Venda de chapas ?"));
  Escolhe(f, "1.1.02");
  EXPECT_EQ(Direito("BETO", "2.1.01", "CONSULTAR, INCLUIR"), QStringLiteral("1|0"));
  // the session user's rows are untouched
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTMV FROM TUSRTMV WHERE CODUSUARIO = 'ANA'")), QStringList{"1.1.01"});
}

// A user who is no supervisor sees no "Movimentos" page and no copy button.
TEST_P(UserMDForm, NonSupervisorSeesNoMovementsPage)
{
  UsuarioAtual.Supervisor = false;
  TfdUserMD* f = Edita("ANA");
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsTipoMov)));
  EXPECT_TRUE(f->spdCopiaAcessoaMovimentos->isHidden());
  EXPECT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsEstoque)));
}

// The lot-status right is written when the user is saved, and taken away the same way.
TEST_P(UserMDForm, LotStatusRightFollowsTheSave)
{
  TfdUserMD* f = Edita("BETO");
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->tsEstoque);
  EXPECT_FALSE(f->cbStatus->isChecked());
  QTest::mouseClick(f->cbStatus, Qt::LeftButton, {}, QPoint(8, f->cbStatus->height() / 2));
  EXPECT_TRUE(f->cbStatus->isChecked());
  EXPECT_TRUE(f->IsModified());
  EXPECT_TRUE(Linhas(QStringLiteral("SELECT * FROM ZUSERSTATUSLOTE")).isEmpty());
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODUSUARIO, USUARIOLIBEROU FROM ZUSERSTATUSLOTE")),
            QStringList{"1|BETO|ANA"});
  QTest::mouseClick(f->cbStatus, Qt::LeftButton, {}, QPoint(8, f->cbStatus->height() / 2));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  EXPECT_TRUE(Linhas(QStringLiteral("SELECT * FROM ZUSERSTATUSLOTE")).isEmpty());
}

// The lot-status right is written in the user's own transaction: when it cannot be
// written, the user's other changes are not stored either.
TEST_P(UserMDForm, LotStatusRightIsSavedWithTheUserOrNotAtAll)
{
  const QString nome = Linhas(QStringLiteral("SELECT NOME FROM GUSUARIO WHERE CODUSUARIO = 'BETO'")).join(QString());
  TfdUserMD* f = Edita("BETO");
  ASSERT_TRUE(f);
  f->eNOME->setFocus();
  f->eNOME->selectAll();
  QTest::keyClicks(f->eNOME, QStringLiteral("Roberto Serrador"));
  f->PageCtrl->setCurrentWidget(f->tsEstoque);
  QTest::mouseClick(f->cbStatus, Qt::LeftButton, {}, QPoint(8, f->cbStatus->height() / 2));
  Exec(QStringLiteral("DROP TABLE ZUSERSTATUSLOTE"));
  {
    qxui::Script s;
    s.Answer(mrOk);
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NOME FROM GUSUARIO WHERE CODUSUARIO = 'BETO'")).join(QString()), nome);
}

QX_INSTANTIATE_DB_TEST(UserMDForm);

}  // namespace
