#include "CaixasRecortados.h"
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "ModuloMovimentoFixture.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "RegistroPedra.h"
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <tuple>

namespace {

// Box conditions: the box table's whole unqualified names only, quoted text untouched.
TEST(QualificaFiltroCaixas, WholeColumnNamesOnly)
{
  const struct {
    const char* Antes;
    const char* Depois;
  } casos[] = {
      {"(IDLOTE = 23)", "(ZLOTEPRDAUX.IDLOTE = 23)"},
      {"IDMOV = 1 AND IDMOV <> 2", "ZLOTEPRDAUX.IDMOV = 1 AND ZLOTEPRDAUX.IDMOV <> 2"},
      {"DESLOCALIZACAO = 'P1' AND NUMBOX LIKE 'IDLOTE%'",
       "ZLOCALIZACAO.DESCRICAO = 'P1' AND ZLOTEPRDAUX.NUMBOX LIKE 'IDLOTE%'"},
      {"ZLOTEPRDAUX.M2 > 1 AND XIDMOV = 3 AND IDMOVDESTINO = 4",
       "ZLOTEPRDAUX.M2 > 1 AND XIDMOV = 3 AND IDMOVDESTINO = 4"},
      {"", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(QualificaFiltroCaixas(QString::fromLatin1(c.Antes)), QString::fromLatin1(c.Depois)) << c.Antes;
}

// Cut pieces of kind 4 (product 12) in lots 23 and 3, slabs (product 11) of kind 2. Boxes:
// "1" and "2" of lot 23, "12" of lot 3, and "7" of lot 3 held by an earlier movement.
class CaixasRecortados : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    qxui::App();
    // what an earlier test's program registered and cached
    IntegracoesColigada = nullptr;
    CarregaParametrosPecuno = nullptr;
    LimpaCachesModulo();
    ModuloMovimentoSession::SetUp();
    for (const char* sql : {
             "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD) VALUES (1, 'TTB1')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 2, '02', 'Chapas')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 4, '04', 'Recortados')",
             "UPDATE TPRD SET CODTB1FAT = '02' WHERE IDPRD = 11",
             "UPDATE TPRD SET CODTB1FAT = '04' WHERE IDPRD = 12",
             "INSERT INTO ZITMCAIXAMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, IDLOTE, TOTAL, CAIXA, QUANTIDADE) "
             "VALUES (1, 99, 1, 12, 3, 1, '7', 4)",
         })
      Exec(QString::fromUtf8(sql));
    for (int lote : {23, 3}) {
      Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, :1, 12, :2)",
           {lote, QStringLiteral("N%1").arg(lote)});
      Exec(
          "INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, IDPRD, RGLOTE, DESCRICAOLOTE) VALUES (1, :1, 12, :2, "
          "'Soleira')",
          {lote, QStringLiteral("R%1").arg(lote)});
    }
    const struct {
      int Lote;
      const char* Caixa;
      int Pecas;
      double M2;
    } caixas[] = {{23, "1", 10, 2.5}, {23, "2", 8, 3.0}, {3, "12", 5, 1.25}, {3, "7", 4, 1}};
    for (const auto& c : caixas)
      Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, NUMBOX, QUANTIDADE, M2) VALUES (1, :1, :2, :3, :4)",
           {c.Lote, QString::fromLatin1(c.Caixa), c.Pecas, c.M2});
    RegistraPedra();
    RegistraFiltros();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
  }
  void TearDown() override
  {
    SetModalFormHook(FGancho);
    DefaultDatabaseName = FBanco;
    ModuloMovimentoSession::TearDown();
  }

  // A sale with one item of the product, current and posted.
  void Venda(int IdPrd, const char* Numero = "000700")
  {
    RecriaModulo();
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QString::fromLatin1(Numero));
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    Cab("CODFILIAL")->SetAsInteger(1);
    Cab("CODLOC")->SetAsString(QStringLiteral("01"));
    Cab("STATUS")->SetAsString(QStringLiteral("A"));
    NovoItem(IdPrd, 1, 80);
  }
  // The box dialog by its target; Passos drives it. False when no dialog came up.
  bool Abre(const std::function<void(TfdSelCaixaLote*)>& Passos)
  {
    bool aberto = false;
    FGancho = SetModalFormHook([&](TForm* F) {
      if (auto* d = qobject_cast<TfdSelCaixaLote*>(F)) {
        aberto = true;
        Passos(d);
      } else
        F->SetModalResult(mrCancel);
    });
    TfQXSMDI::RunTarget(QStringLiteral("TfdSelCaixaLote"));
    SetModalFormHook(FGancho);
    return aberto;
  }
  // The rows of a list as lot/box, in their order.
  static QString Caixas(TDataSet* D)
  {
    QStringList r;
    if (D->Active())
      for (D->First(); !D->Eof(); D->Next())
        r << D->FieldByName(QStringLiteral("IDLOTE"))->AsString() + u'/' +
                 D->FieldByName(QStringLiteral("NUMBOX"))->AsString();
    return r.join(u',');
  }
  // Marks the rows at the positions by keys: Home, Down to each row, Space.
  static void Marca(TQXSDBGrid* G, const QList<int>& Linhas)
  {
    G->setFocus();
    QTest::keyClick(G, Qt::Key_Home);
    for (int i = 0; i <= *std::max_element(Linhas.begin(), Linhas.end()); ++i) {
      if (Linhas.contains(i))
        QTest::keyClick(G, Qt::Key_Space);
      QTest::keyClick(G, Qt::Key_Down);
    }
  }
  static void Responde(QPushButton* B, const QString& Pergunta, int Resposta)
  {
    qxui::Script s;
    s.Answer(Resposta, Pergunta);
    QTest::mouseClick(B, Qt::LeftButton);
  }

  TModalFormHook FGancho;
  QString FBanco;
};

// Boxes picked, searched and returned; the Available list keeps box "12" of lot 3 apart
// from box "1" of lot 23; confirming gives the item its lots, area and box count, and the
// save holds the boxes, which a second sale no longer finds.
TEST_P(CaixasRecortados, BoxesPickedIntoTheItemAndHeldBySave)
{
  Venda(12);
  const bool aberto = Abre([&](TfdSelCaixaLote* f) {
    EXPECT_EQ(f->Caption(), QStringLiteral("Seleção de Caixas/Cavalete (Recortados)"));
    EXPECT_EQ(Caixas(f->qCaixas), QStringLiteral("23/1,3/12,23/2"));
    // search by the start of the box number, and the message when nothing matches
    QTest::keyClicks(f->edtPesquisaDisp, QStringLiteral("12"));
    QTest::mouseClick(f->btnBuscarDisp, Qt::LeftButton);
    EXPECT_EQ(f->qCaixas->FieldByName(QStringLiteral("NUMBOX"))->AsString(), QStringLiteral("12"));
    f->edtPesquisaDisp->clear();
    QTest::keyClicks(f->edtPesquisaDisp, QStringLiteral("x"));
    Responde(f->btnBuscarDisp, QStringLiteral("Nenhum registro encontrado !"), mrOk);
    EXPECT_EQ(f->qCaixas->FieldByName(QStringLiteral("NUMBOX"))->AsString(), QStringLiteral("2"));

    Marca(f->gridcaixasdisp, {0});
    QTest::mouseClick(f->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(Caixas(f->qCaixas), QStringLiteral("3/12,23/2"));
    QTest::mouseClick(f->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(Caixas(f->qCaixas), QString());
    EXPECT_EQ(Caixas(f->GridSel->DataSet()), QStringLiteral("23/1,3/12,23/2"));
    // a box returned is offered again at once
    Marca(f->GridSel, {1});
    QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(Caixas(f->qCaixas), QStringLiteral("3/12"));
    Responde(f->btnConf, QStringLiteral("Confirma a seleção ? "), mrCancel);
    EXPECT_TRUE(f->isVisible());
    Responde(f->btnConf, QStringLiteral("Confirma a seleção ? "), mrOk);
  });
  ASSERT_TRUE(aberto);
  // two boxes of one lot: one lot row with their sum, the free field counts boxes
  EXPECT_NEAR(Item("QUANTIDADE")->AsFloat(), 5.5, 1e-9);
  EXPECT_EQ(Item("CAMPOLIVRE")->AsString(), QStringLiteral("2"));
  EXPECT_EQ(Modulo->TItmMov()->State(), dsBrowse);
  TDataSet* lotes = Ds("TItmLotePrd");
  EXPECT_EQ(lotes->RecordCount(), 1);
  lotes->First();
  EXPECT_EQ(lotes->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), 23);
  EXPECT_NEAR(lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->AsFloat(), 5.5, 1e-9);

  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZITMCAIXAMOV WHERE IDMOV = :1 AND NSEQITMMOV = 1 AND IDPRD = "
                                 "12 AND IDLOTE = 23"),
                  {id}),
            2);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDMOV = :1 AND NUMEROMOV = '000700' AND "
                                 "CODCFO = 'C001' AND IDLOTE = 23"),
                  {id}),
            2);

  Venda(12, "000701");
  EXPECT_TRUE(Abre([&](TfdSelCaixaLote* f) {
    EXPECT_EQ(Caixas(f->qCaixas), QStringLiteral("3/12"));
    Responde(f->btnCancel, QStringLiteral("Confirma Cancelar ? "), mrOk);
  }));
}

// Cancelling keeps the picked boxes and brings the item into line with them; a refused
// cancel keeps the dialog; confirming with no box gives 0 and "0"; a product not of kind 4
// gets its message and no dialog.
TEST_P(CaixasRecortados, CancelEmptySelectionAndOtherKinds)
{
  Venda(12);
  EXPECT_TRUE(Abre([&](TfdSelCaixaLote* f) {
    Marca(f->gridcaixasdisp, {1});
    QTest::mouseClick(f->SpeedButton6, Qt::LeftButton);
    Responde(f->btnCancel, QStringLiteral("Confirma Cancelar ? "), mrCancel);
    EXPECT_TRUE(f->isVisible());
    Responde(f->btnCancel, QStringLiteral("Confirma Cancelar ? "), mrOk);
  }));
  EXPECT_NEAR(Item("QUANTIDADE")->AsFloat(), 1.25, 1e-9);
  EXPECT_EQ(Item("CAMPOLIVRE")->AsString(), QStringLiteral("1"));
  EXPECT_EQ(Caixas(Modulo->qCaixaLote()), QStringLiteral("3/12"));

  EXPECT_TRUE(Abre([&](TfdSelCaixaLote* f) {
    EXPECT_EQ(Caixas(f->GridSel->DataSet()), QStringLiteral("3/12"));
    QTest::mouseClick(f->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(Caixas(f->qCaixas), QStringLiteral("23/1,3/12,23/2"));
    Responde(f->btnConf, QStringLiteral("Confirma a seleção ? "), mrOk);
  }));
  EXPECT_DOUBLE_EQ(Item("QUANTIDADE")->AsFloat(), 0);
  EXPECT_EQ(Item("CAMPOLIVRE")->AsString(), QStringLiteral("0"));
  EXPECT_TRUE(Ds("TItmLotePrd")->IsEmpty());

  Venda(11);
  qxui::Script s;
  s.Answer(mrOk, QStringLiteral("Somente Recortados Padronizados fazem vínculo de Caixas ! "));
  EXPECT_FALSE(Abre([](TfdSelCaixaLote*) {}));
}

// The adjustment routine after billing: each boxed item's lot rows and quantity become the
// square metres of its boxes; a lot without a box leaves the item.
TEST_P(CaixasRecortados, AdjustmentRoutineSetsLotsFromBoxes)
{
  Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, 99, 12, 'N99')");
  Venda(12);
  NovoLote(1, 99, 1);
  Modulo->TItmMov()->Edit();
  Item("QUANTIDADE")->SetAsFloat(1);
  Modulo->TItmMov()->Post();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  const std::tuple<int, const char*, double> caixas[] = {{23, "1", 2.5}, {23, "2", 3.0}, {3, "12", 1.25}};
  for (const auto& [lote, caixa, m2] : caixas)
    Exec(
        "INSERT INTO ZITMCAIXAMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, IDLOTE, TOTAL, CAIXA, QUANTIDADE) VALUES "
        "(1, :1, 1, 12, :2, :3, :4, 1)",
        {id, lote, m2, QString::fromLatin1(caixa)});
  ExecSQLCommandDB(Db, QStringLiteral("EXEC DBO.SP_ACERTAQTDLOTERECORTE :idmov, :coligada"), {id, 1});
  QStringList linhas;
  ForEachSQLRecordDB(Db,
                     QStringLiteral("SELECT IDLOTE, QUANTIDADE2, QUANTIDADEARECEBER FROM TITMLOTEPRD WHERE IDMOV = :1 "
                                    "ORDER BY IDLOTE"),
                     {id}, [&](TDataSet* D) {
                       linhas << QStringLiteral("%1:%2:%3")
                                     .arg(D->FieldByName(QStringLiteral("IDLOTE"))->AsInteger())
                                     .arg(D->FieldByName(QStringLiteral("QUANTIDADE2"))->AsFloat())
                                     .arg(D->FieldByName(QStringLiteral("QUANTIDADEARECEBER"))->AsFloat());
                     });
  EXPECT_EQ(linhas.join(u','), QStringLiteral("3:1.25:1.25,23:5.5:5.5"));
  EXPECT_NEAR(ExecSQLValorDB(Db, QStringLiteral("SELECT QUANTIDADE FROM TITMMOV WHERE IDMOV = :1"), {id}, 0).toDouble(),
              6.75, 1e-9);
}

// "Caixas (Recortados) - Consulta": all the company's boxes with their lots through the
// filter's "Todos"; a condition on names both joined tables carry stays on the boxes.
TEST_P(CaixasRecortados, BoxListThroughItsFilter)
{
  FGancho = SetModalFormHook([](TForm* F) {
    if (auto* d = qobject_cast<TDlgGFiltros*>(F))
      d->btnTodos->click();
    else
      F->SetModalResult(mrCancel);
  });
  TfQXSMDI::RunTarget(QStringLiteral("TfvCaixas"));
  SetModalFormHook(FGancho);
  ASSERT_NE(fvCaixas, nullptr);
  std::unique_ptr<TfvCaixas> fecha(fvCaixas);
  TfvCaixas* v = fvCaixas;
  EXPECT_TRUE(v->Caption().startsWith(QStringLiteral("Caixas/Cavaletes (Recortados)")));
  EXPECT_EQ(Caixas(v->qCaixas), QStringLiteral("23/1,3/12,23/2,3/7"));
  v->qCaixas->First();
  EXPECT_EQ(v->qCaixas->FieldByName(QStringLiteral("RGLOTE"))->AsString(), QStringLiteral("R23"));
  EXPECT_EQ(v->qCaixas->FieldByName(QStringLiteral("DESCRICAOLOTE"))->AsString(), QStringLiteral("Soleira"));
  EXPECT_EQ(GetColumnByFieldName(v->Grid, QStringLiteral("NUMEROMOV"))->Title.Caption, QStringLiteral("Pedido"));

  v->AplicaCondicao(QStringLiteral("IDLOTE = 3 AND QUANTIDADE > 4"));
  EXPECT_EQ(Caixas(v->qCaixas), QStringLiteral("3/12"));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(CaixasRecortados);
