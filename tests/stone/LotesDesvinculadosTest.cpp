#include "LotesDesvinculados.h"
#include "ModuleSession.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "RegistroPedra.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

namespace {

// Lots of company 1: 701 by ANA and 702 by BIA held by no item, 703 by ANA held by an item;
// each with its stone, complement, work and balance rows.
class LotesDesvinculados : public ModuleSession {
protected:
  void SetUp() override
  {
    qxui::App();
    ModuleSession::SetUp();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    const struct {
      int IdLote;
      const char* Usuario;
    } lotes[] = {{701, "ANA"}, {702, "BIA"}, {703, "ANA"}};
    for (const auto& l : lotes) {
      const QVariantList id{l.IdLote};
      Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, :1, 11, 'N')", id);
      Exec(
          "INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, DESCRICAOLOTE, USERNAME) VALUES (1, :1, :2, "
          "'Granito', :3)",
          {l.IdLote, QStringLiteral("R%1").arg(l.IdLote), QString::fromLatin1(l.Usuario)});
      Exec("INSERT INTO TLOTEPRDCOMPL (CODCOLIGADA, IDLOTE) VALUES (1, :1)", id);
      Exec("INSERT INTO ZTEMPLOTE (CODCOLIGADA, IDLOTE, IDMOV, NSEQITMMOV) VALUES (1, :1, 5, 1)", id);
      Exec(
          "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES (1, 11, 1, "
          "'01', :1, 0)",
          id);
    }
    Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 9, 1, 703, 1)");
  }
  void TearDown() override
  {
    DefaultDatabaseName = FBanco;
    ModuleSession::TearDown();
  }
  QString Lista(bool PorUsuario)
  {
    QVariantList v{1};
    if (PorUsuario)
      v << QStringLiteral("ANA");
    QStringList r;
    ForEachSQLRecord(SqlLotesDesvinculados(PorUsuario), v,
                     [&](TDataSet* D) { r << D->FieldByName(QStringLiteral("IDLOTE"))->AsString(); });
    return r.join(u',');
  }
  int Linhas(int IdLote)
  {
    int n = 0;
    for (const char* t : {"ZLOTEPRDCOMPL", "TLOTEPRDCOMPL", "ZTEMPLOTE", "TLOTEPRDLOC", "TLOTEPRD"})
      n += ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDLOTE = :1").arg(QLatin1String(t)), {IdLote}, 0)
               .toInt();
    return n;
  }

  QString FBanco;
};

// The lists by company and by user; a lot held by an item (checked again at deletion) is
// left with its reason, the others go with every row and a log row.
TEST_P(LotesDesvinculados, ListedAndDeletedWithEveryRow)
{
  EXPECT_EQ(Lista(false), QStringLiteral("701,702"));
  EXPECT_EQ(Lista(true), QStringLiteral("701"));

  const QList<TLoteNaoExcluido> restantes = ExcluiLotesDesvinculados(1, {701, 703});
  ASSERT_EQ(restantes.size(), 1);
  EXPECT_EQ(restantes.at(0).IdLote, 703);
  EXPECT_EQ(restantes.at(0).Motivo, QStringLiteral("O lote está vinculado a um item de movimento."));
  EXPECT_EQ(Linhas(701), 0);
  EXPECT_EQ(Linhas(703), 5);
  EXPECT_EQ(Linhas(702), 5);
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT VALORANTERIOR || '|' || VALORATUAL || '|' || TABELA FROM ZLOGLOTEPRD "
                                        "WHERE IDLOTE = 701"),
                         {}, QVariant())
                .toString(),
            QStringLiteral("R701 - Granito|Lote apagado utilizando Desvinculo de Lotes|DELETE"));
  EXPECT_EQ(Lista(false), QStringLiteral("702"));
}

// The "(Por Usuário)" command lists the user's lot; the marked lot is deleted after the
// question, a refused question deletes nothing.
TEST_P(LotesDesvinculados, ViewDeletesTheMarkedLots)
{
  RegistraPedra();
  TfQXSMDI::RunTarget(QStringLiteral("TfvLotesDes.PorUsuario"));
  ASSERT_NE(fvLotesDes, nullptr);
  std::unique_ptr<TfvLotesDes> fecha(fvLotesDes);
  EXPECT_EQ(fvLotesDes->Caption().left(19), QStringLiteral("Lotes Desvinculados"));
  TfvLotesDes* v = fvLotesDes;
  EXPECT_EQ(v->qLotes->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), 701);
  const QString pergunta = QStringLiteral(
      "Confirma apagar os lotes selecionados ?\nPor segurança, verifique se algum "
      "usuário não está lançando agora estes lotes. ");
  v->Grid->setFocus();
  QTest::keyClick(v->Grid, Qt::Key_Space);
  {
    qxui::Script s;
    s.Answer(mrCancel, pergunta);
    QTest::mouseClick(v->btnApagar, Qt::LeftButton);
  }
  EXPECT_EQ(Linhas(701), 5);
  {
    qxui::Script s;
    s.Answer(mrOk, pergunta);
    QTest::mouseClick(v->btnApagar, Qt::LeftButton);
  }
  EXPECT_EQ(Linhas(701), 0);
  EXPECT_EQ(Linhas(702), 5);
  EXPECT_TRUE(v->qLotes->IsEmpty());
}

}  // namespace

QX_INSTANTIATE_DB_TEST(LotesDesvinculados);
