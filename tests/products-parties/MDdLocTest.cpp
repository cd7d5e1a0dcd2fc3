// "Locais de Estoque" as a user drives it from the menu.
#include "CondLocaisFixture.h"
#include "MDdLoc.h"
#include "MDdmLoc.h"
#include "MDvLoc.h"
#include "QXSCodeEdit.h"

namespace {

class LocaisJanela : public CondLocais {
protected:
  void SetUp() override
  {
    CondLocais::SetUp();
    if (Valor(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")).toInt() == 0)
      Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'x')"));
    Exec(QStringLiteral(
        "UPDATE GFILIAL SET NOME = 'Pedreira Norte Ltda', NOMEFANTASIA = 'Norte' WHERE CODCOLIGADA = 1 AND "
        "CODFILIAL = 1"));
  }
  void TearDown() override
  {
    CondLocais::TearDown();
    delete dmLoc;
  }
};

// A new location's code is typed under the location mask: other characters are refused
// and the separators come from the mask; without stock bands no band is asked for.
TEST_P(LocaisJanela, TheCodeIsTypedUnderTheLocationMask)
{
  Parametro("MASCLOCAL", QStringLiteral("##.##"));
  // without stock bands the band may stay empty
  Parametro("CADNIVELESTPROD", 0);
  Menu("mnuLoc");
  QPointer<TfvLocal> lista = Janela<TfvLocal>();
  ASSERT_TRUE(lista);
  EXPECT_EQ(lista->Caption().left(17), QStringLiteral("Locais de Estoque"));
  Clica(lista->btnNovo);
  QPointer<TfdLocal> f = fdLocal;
  ASSERT_TRUE(f);
  EXPECT_EQ(f->cCODLOC->GetMascara(), QStringLiteral("##.##"));
  EXPECT_FALSE(f->PageCtrl->isTabEnabled(f->PageCtrl->indexOf(f->tsEndereco)));
  Digita(f->cCODFILIAL, QStringLiteral("1"));
  f->cCODLOC->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(f->cCODLOC, QStringLiteral("0a1.0b2"));
  EXPECT_EQ(f->cCODLOC->text(), QStringLiteral("01.02"));
  Digita(f->cNOME, QStringLiteral("Patio de blocos"));
  const qsizetype marca = Base->Shown().size();
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(marca), QStringList());
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODFILIAL, CODLOC, NOME FROM TLOC")),
            QStringLiteral("1,1,01.02,Patio de blocos"));
  EXPECT_TRUE(f->PageCtrl->isTabEnabled(f->PageCtrl->indexOf(f->tsEndereco)));
}

// The branch column shows the branch's name when the parameter says "N", its trade name
// otherwise.
TEST_P(LocaisJanela, TheBranchColumnFollowsTheParameter)
{
  Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')"));
  const struct {
    const char* Parametro;
    const char* Coluna;
  } casos[] = {{"N", "Pedreira Norte Ltda"}, {"F", "Norte"}, {"X", "Norte"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Parametro);
    Parametro("CAMPODESCFILIAL", QString::fromLatin1(c.Parametro));
    Menu("mnuLoc");
    QPointer<TfvLocal> lista = Janela<TfvLocal>();
    ASSERT_TRUE(lista);
    QAbstractItemModel* m = lista->Grid->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Filial"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QString::fromUtf8(c.Coluna));
    lista->Close();
    Fecha();
    ASSERT_EQ(dmLoc, nullptr);
  }
}

// A user whose permission keeps the locations read-only sees them so: the captions say it,
// nothing can be added, and a typed change is not written.
TEST_P(LocaisJanela, ADenyingPermissionOpensThemReadOnly)
{
  Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')"));
  Exec(QStringLiteral("DELETE FROM GAUTZMENU WHERE TAGMENU = 809001040"));
  Exec(
      QStringLiteral("INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES, CONTROLE) VALUES ('T', "
                     "'Geral', 809001040, '*****', 0)"));
  Menu("mnuLoc");
  QPointer<TfvLocal> lista = Janela<TfvLocal>();
  ASSERT_TRUE(lista);
  EXPECT_EQ(lista->Caption().left(35), QStringLiteral("Locais de Estoque [Somente Leitura]"));
  EXPECT_FALSE(lista->btnNovo->isEnabled());
  EXPECT_FALSE(dmLoc->TLoc->CanModify());
  Clica(lista->btnEditar);
  QPointer<TfdLocal> f = fdLocal;
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->Caption().endsWith(QStringLiteral(" [Somente Leitura]"))) << f->Caption().toStdString();
  f->cNOME->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(f->cNOME, QStringLiteral("Outro"));
  EXPECT_EQ(f->GetDataSet()->State(), dsBrowse);
  EXPECT_EQ(Texto(QStringLiteral("SELECT NOME FROM TLOC")), QStringLiteral("Pátio"));
}

QX_INSTANTIATE_DB_TEST(LocaisJanela);

}  // namespace
