#include "ModuloMovimentoFixture.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "RegistroPedra.h"
#include "Revisao.h"
#include "SubItens.h"
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

namespace {

// A sale of three cut-piece items (material "M1"); item 2 has the sub-items 1, 2 and 5 of
// 1, 2 and 0.5 square metres, none of them main; item 1 has its main sub-item 1 and a
// second one.
class SubItens : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    qxui::App();
    // what an earlier test's program registered and cached
    IntegracoesColigada = nullptr;
    CarregaParametrosPecuno = nullptr;
    LimpaCachesModulo();
    ModuloMovimentoSession::SetUp();
    Exec("INSERT INTO TTB4 (CODCOLIGADA, CODTB4FAT, DESCRICAO) VALUES (1, 'M1', 'Mármore Branco')");
    Exec("INSERT INTO ZTIPOPECA (DESCRICAO, CODCOLIGADA) VALUES ('Soleira', 1)");
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("000800"));
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    Cab("CODFILIAL")->SetAsInteger(1);
    Cab("CODLOC")->SetAsString(QStringLiteral("01"));
    Cab("STATUS")->SetAsString(QStringLiteral("A"));
    for (int i = 0; i < 3; ++i) {
      NovoItem(12, 1, 80);
      Modulo->TItmMov()->Edit();
      Item("CODTB4FAT")->SetAsString(QStringLiteral("M1"));
      Modulo->TItmMov()->Post();
    }
    FIdMov = Cab("IDMOV")->AsInteger();
    const struct {
      int Seq, Item, Corte;
      double Comprimento, M2;
    } linhas[] = {{2, 1, 0, 1, 1}, {2, 2, 0, 2, 2}, {2, 5, 0, 0.5, 0.5}, {1, 1, 1, 1.2, 1.2}, {1, 2, 0, 0.4, 0.4}};
    for (const auto& l : linhas)
      Exec(
          "INSERT INTO ZSUBITEM (CODCOLIGADA, IDMOV, NSEQITMMOV, ITEM, IDPRD, CODCORTE, QUANTIDADE, COMPRIMENTO, "
          "ALTURA, TOTALM2) VALUES (1, :1, :2, :3, 12, :4, 1, :5, 1, :6)",
          {FIdMov, l.Seq, l.Item, l.Corte, l.Comprimento, l.M2});
    ASSERT_TRUE(Modulo->TItmMov()->Locate(QStringLiteral("NSEQITMMOV"), 2));
    RegistraPedra();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
  }
  void TearDown() override
  {
    SetModalFormHook(FGancho);
    DefaultDatabaseName = FBanco;
    ModuloMovimentoSession::TearDown();
  }
  // The detailing by its target with the copy dialog driven by Copia.
  void Abre(const std::function<void(TfDetalhaItem*)>& Passos,
            const std::function<void(TfCopiaSubitem*)>& Copia = nullptr)
  {
    FGancho = SetModalFormHook([&](TForm* F) {
      if (auto* d = qobject_cast<TfDetalhaItem*>(F))
        Passos(d);
      else if (auto* c = qobject_cast<TfCopiaSubitem*>(F); c && Copia)
        Copia(c);
      else
        F->SetModalResult(mrCancel);
    });
    TfQXSMDI::RunTarget(QStringLiteral("TfDetalhaItem"));
    SetModalFormHook(FGancho);
  }
  QString SubItensDe(int Seq)
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT ITEM, CODCORTE, TOTALM2 FROM ZSUBITEM WHERE IDMOV = :1 AND NSEQITMMOV = "
                                      ":2 ORDER BY ITEM"),
                       {FIdMov, Seq}, [&](TDataSet* D) {
                         r << QStringLiteral("%1:%2:%3")
                                  .arg(D->FieldByName(QStringLiteral("ITEM"))->AsInteger())
                                  .arg(D->FieldByName(QStringLiteral("CODCORTE"))->AsInteger())
                                  .arg(D->FieldByName(QStringLiteral("TOTALM2"))->AsFloat());
                       });
    return r.join(u',');
  }
  static void Fecha(TfDetalhaItem* F, const QString& Mensagem)
  {
    qxui::Script s;
    s.Answer(mrOk, Mensagem);
    QTest::mouseClick(F->btnFechar, Qt::LeftButton);
  }

  int FIdMov = 0;
  TModalFormHook FGancho;
  QString FBanco;
};

// A new sub-item after 1, 2 and 5 is number 6, typed and saved with its area and the item's
// material; "Fechar" asks for exactly one main sub-item and gives the item the area of the
// saved ones only.
TEST_P(SubItens, DetailingGivesTheItemItsArea)
{
  bool fechado = false;
  Abre([&](TfDetalhaItem* f) {
    EXPECT_EQ(f->Caption(), QStringLiteral("[TRIVAX] Detalhamento de Itens - Marmoraria"));
    Fecha(f, QStringLiteral("Selecione o Sub-Item principal"));
    QTest::mouseClick(f->btnNovo, Qt::LeftButton);
    EXPECT_EQ(f->qSubItens->FieldByName(QStringLiteral("ITEM"))->AsInteger(), 6);
    const std::pair<TQXSDBEdit*, const char*> digitados[] = {{f->edtQuantidade, "2"},
                                                             {f->edtComprimento, "3"},
                                                             {f->edtAltura, "1"}};
    for (const auto& [e, texto] : digitados) {
      e->setFocus();
      QTest::keyClicks(e, QString::fromLatin1(texto));
      QTest::keyClick(e, Qt::Key_Tab);
    }
    QTest::mouseClick(f->chkPrincipal, Qt::LeftButton);
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(SubItensDe(2), QStringLiteral("1:0:1,2:0:2,5:0:0.5,6:1:6"));
    EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT CODTBFAT FROM ZSUBITEM WHERE IDMOV = :1 AND ITEM = 6"),
                             {FIdMov}, QVariant())
                  .toString(),
              QStringLiteral("M1"));

    Exec("UPDATE ZSUBITEM SET CODCORTE = 1 WHERE IDMOV = :1 AND NSEQITMMOV = 2 AND ITEM = 1", {FIdMov});
    Fecha(f, QStringLiteral("Selecione apenas um Sub-Item principal"));
    Exec("UPDATE ZSUBITEM SET CODCORTE = 0 WHERE IDMOV = :1 AND NSEQITMMOV = 2 AND ITEM = 1", {FIdMov});
    // posted in the list, not saved: left out
    QTest::mouseClick(f->btnNovo, Qt::LeftButton);
    f->edtQuantidade->setFocus();
    QTest::keyClicks(f->edtQuantidade, QStringLiteral("4"));
    QTest::keyClick(f->edtQuantidade, Qt::Key_Tab);
    f->qSubItens->Post();
    QTest::mouseClick(f->btnFechar, Qt::LeftButton);
    fechado = f->ModalResult() == mrOk;
  });
  EXPECT_TRUE(fechado);
  EXPECT_NEAR(Item("QUANTIDADE")->AsFloat(), 9.5, 1e-9);
  EXPECT_EQ(Modulo->TItmMov()->State(), dsEdit);
  EXPECT_EQ(SubItensDe(2), QStringLiteral("1:0:1,2:0:2,5:0:0.5,6:1:6"));
}

// The copy dialog offers the other items; the main sub-item of the chosen one starts
// marked, a second one marked by keys; both land on the current item under its next
// numbers. Deleting a sub-item applies at once.
TEST_P(SubItens, CopyFromAnotherItemAndDelete)
{
  QStringList oferecidos;
  Abre(
      [&](TfDetalhaItem* f) {
        QTest::mouseClick(f->btnCopia, Qt::LeftButton);
        EXPECT_EQ(f->qSubItens->RecordCount(), 5);
        f->qSubItens->First();
        QTest::mouseClick(f->btnApagar, Qt::LeftButton);
        f->SetModalResult(mrCancel);
      },
      [&](TfCopiaSubitem* c) {
        EXPECT_EQ(c->Caption(), QStringLiteral("Cópia de Itens - Marmoraria"));
        for (int i = 0; i < c->cbItem->count(); ++i)
          oferecidos << c->cbItem->itemText(i);
        c->cbItem->setFocus();
        QTest::keyClick(c->cbItem, Qt::Key_Down);
        ASSERT_EQ(c->cbItem->currentText(), QStringLiteral("1"));
        EXPECT_EQ(c->Grid->SelectedRows(), QList<int>{0});
        c->Grid->setFocus();
        QTest::keyClick(c->Grid, Qt::Key_Home);
        QTest::keyClick(c->Grid, Qt::Key_Down);
        QTest::keyClick(c->Grid, Qt::Key_Space);
        QTest::mouseClick(c->btnCopiar, Qt::LeftButton);
      });
  EXPECT_EQ(oferecidos.join(u','), QStringLiteral("1,3"));
  EXPECT_EQ(SubItensDe(2), QStringLiteral("2:0:2,5:0:0.5,6:1:1.2,7:0:0.4"));
  EXPECT_EQ(SubItensDe(1), QStringLiteral("1:1:1.2,2:0:0.4"));
}

// "Revisão": a note typed into the movement's revisions reaches the database with its save,
// stamped with the movement and the user.
TEST_P(SubItens, RevisionNoteWrittenAtOnce)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfdRevisao"));
  ASSERT_NE(fdRevisao, nullptr);
  std::unique_ptr<TfdRevisao> fecha(fdRevisao);
  TfdRevisao* f = fdRevisao;
  EXPECT_TRUE(f->cID->isReadOnly());
  f->btnNovo->click();
  f->cREVISAO->setFocus();
  QTest::keyClicks(f->cREVISAO, QStringLiteral("R1"));
  f->cOBSERVACAO->setFocus();
  QTest::keyClicks(f->cOBSERVACAO, QStringLiteral("Medidas conferidas"));
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZMOVREVISAO WHERE IDMOV = :1 AND CODCOLIGADA = 1 AND REVISAO = "
                                 "'R1' AND OBSERVACAO = 'Medidas conferidas' AND USUARIO IS NOT NULL"),
                  {FIdMov}),
            1);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(SubItens);
