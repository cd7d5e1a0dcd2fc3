// The lot insertion view over the item of a new purchase, opened as the item form's stone
// button opens it: lots created through the creation form, corrected, deleted, confirmed
// into the item or cancelled, and the stored movement read.
#include "InsercaoLotesFixture.h"

namespace {

class InsercaoLotes : public qxstone::InsercaoLotesBase {};

// The button's refusals, each with the header as it stands; nothing opens.
TEST_P(InsercaoLotes, RoutineRefusals)
{
  NovaCompra(10, false);
  EXPECT_TRUE(MostraRotinaCustomizada(Modulo.get()));
  EXPECT_EQ(Erro([this] { RotinaCustomizadaItem(Modulo.get(), nullptr); }),
            QStringLiteral("Informe a data emissão/entrada do movimento !"));
  Cab("DATASAIDA")->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
  Cab("CODCFO")->Clear();
  EXPECT_EQ(Erro([this] { RotinaCustomizadaItem(Modulo.get(), nullptr); }),
            QStringLiteral("Selecione o Cliente/Fornecedor antes de prosseguir !"));
  // a type that creates no lots shows no button
  Exec("UPDATE ZPARAMTMV SET INCLUIRNOVOSLOTES = 0");
  EXPECT_FALSE(MostraRotinaCustomizada(Modulo.get()));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRD")), 0);
}

// A block and a series of 40 slabs created from the view and confirmed into their items.
TEST_P(InsercaoLotes, CreatesAndConfirmsIntoTheItem)
{
  NovaCompra(10);
  Quando<TfvInsercaoLotes>([this](TfvInsercaoLotes* V) {
    EXPECT_EQ(V->Caption().left(24), QStringLiteral("Lançamento em Estoque | "));
    EXPECT_TRUE(V->Grid->Columns(1)->Visible() == false && V->Grid->Columns(14)->Visible());
    Quando<TfInsereCustom>([this](TfInsereCustom* F) { Cria(F, "B123", nullptr, "2,800", "1,900", "1,700"); });
    QTest::mouseClick(V->btnnovo, Qt::LeftButton);
    EXPECT_EQ(V->qLista->RecordCount(), 1);
    EXPECT_EQ(V->lbTotalMetragem->text(), QStringLiteral("9,044"));
    Confirma(V);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  EXPECT_EQ(LotesDoItem(), QStringList{QStringLiteral("B123=9.044")});
  EXPECT_DOUBLE_EQ(Item("QUANTIDADE")->AsFloat(), 9.044);
  EXPECT_EQ(Item("CAMPOLIVRE")->AsString(), QStringLiteral("1"));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE CONFIRMADO = 1")), 1);
  Modulo->TItmMov()->Post();

  // the sawing entry: 40 slabs of 2.900 x 1.800 from block B123
  NovoItem(11, 1, 50);
  Quando<TfvInsercaoLotes>([this](TfvInsercaoLotes* V) {
    EXPECT_TRUE(V->Grid->Columns(3)->Visible() && !V->Grid->Columns(14)->Visible());
    Quando<TfInsereCustom>([this](TfInsereCustom* F) { Cria(F, "B123", "40", "2,900", "1,800"); });
    QTest::mouseClick(V->btnnovo, Qt::LeftButton);
    EXPECT_EQ(V->qLista->RecordCount(), 40);
    EXPECT_EQ(V->lbTotalUnidades->text(), QStringLiteral("40"));
    EXPECT_EQ(V->lbTotalMetragem->text(), QStringLiteral("208,800"));
    Confirma(V);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  const QStringList chapas = LotesDoItem();
  ASSERT_EQ(chapas.size(), 40);
  EXPECT_EQ(chapas.first(), QStringLiteral("B123.01=5.22"));
  EXPECT_EQ(chapas.last(), QStringLiteral("B123.40=5.22"));
  EXPECT_DOUBLE_EQ(Item("QUANTIDADE")->AsFloat(), 208.8);
  EXPECT_EQ(Item("CAMPOLIVRE")->AsString(), QStringLiteral("40"));
  Modulo->TItmMov()->Post();
  const QString blocos = Valor(QStringLiteral("SELECT IDLOTE FROM TLOTEPRD WHERE IDPRD = 10")).toString();

  // answering Cancel to the question closes the view and confirms nothing
  Quando<TfvInsercaoLotes>([this](TfvInsercaoLotes* V) {
    Quando<TfInsereCustom>([this](TfInsereCustom* F) { Cria(F, "B124", "2", "2,900", "1,800"); });
    QTest::mouseClick(V->btnnovo, Qt::LeftButton);
    qxui::Script s;
    s.Answer(mrCancel, QStringLiteral("Confirma as alterações ?"));
    QTest::mouseClick(V->SpeedButton3, Qt::LeftButton);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  EXPECT_EQ(LotesDoItem().size(), 40);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE CONFIRMADO IS NULL")), 2);
  // cancelling later deletes only those
  Quando<TfvInsercaoLotes>([](TfvInsercaoLotes* V) {
    EXPECT_EQ(V->qLista->RecordCount(), 42);
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma cancelar as alterações ?"));
    QTest::mouseClick(V->SpeedButton4, Qt::LeftButton);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE CONFIRMADO IS NULL")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRD")), 41);

  // stored through the movement store, every lot enters the location's stock
  struct Estoque {
    IMDEstoqueMov* Anterior = EstoqueMov();
    ~Estoque() { SetEstoqueMov(Anterior); }
  } guarda;
  RegistraEstoque();
  Modulo->Salvar();
  const int idMov = Modulo->IdMovGravado();
  ASSERT_GT(idMov, 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1"), {idMov}), 41);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRDLOC WHERE CODFILIAL = 1 AND CODLOC = '01' AND "
                                 "SALDOFISICO2 > 0")),
            41);
  EXPECT_DOUBLE_EQ(
      Valor(QStringLiteral("SELECT SALDOFISICO2 FROM TLOTEPRDLOC WHERE IDLOTE = :1"), {blocos.toInt()}).toDouble(),
      9.044);
  const struct {
    int IdPrd;
    double Saldo;
  } saldos[] = {{10, 9.044}, {11, 208.8}};
  for (const auto& s : saldos)
    EXPECT_NEAR(Valor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = :1 AND CODFILIAL = 1 AND CODLOC = "
                                     "'01'"),
                      {s.IdPrd})
                    .toDouble(),
                s.Saldo, 1e-9)
        << s.IdPrd;
}

// Corrections in the list: renumbering by block and sequence, the measure limit, deletion
// of a listed lot with its item row and one log row.
TEST_P(InsercaoLotes, CorrectsAndDeletesListedLots)
{
  NovaCompra(11);
  TItemLoteCustom item{
      1, Cab("IDMOV")->AsInteger(), Item("NSEQITMMOV")->AsInteger(), 11, QString(), QStringLiteral("C001"),
      1, QDate(2026, 3, 2)};
  TEntradaLoteCustom e;
  e.Numero = QStringLiteral("C12");
  e.QtdUnd = 3;
  e.Copia = true;
  e.ComprimentoLiquido = 2.9;
  e.AlturaLiquida = 1.8;
  e.EspessuraLiquida = 0.02;
  const QList<int> lotes = CriaLotesCustom(item, tpChapaBruta, e);
  ASSERT_EQ(lotes.size(), 3);
  Exec("UPDATE ZPARAMETROS SET CAMPOEXT4M3 = '6'");
  // the material is the product's fourth table
  Exec("UPDATE ZPARAMETROS SET CODTABTIPOMATERIAL = 'TTB4'");
  Exec("UPDATE TPRD SET CODTB4FAT = 'GR', CODTB3FAT = 'P1' WHERE IDPRD IN (11, 12)");
  Quando<TfvInsercaoLotes>([&](TfvInsercaoLotes* V) {
    TDataSet* l = V->qLista;
    // Seq 4, 10 and 250 on the first row
    for (const auto& [seq, numero] : {std::pair{4, "C12.04"}, {10, "C12.10"}, {250, "C12.250"}}) {
      l->First();
      l->Edit();
      l->FieldByName(QStringLiteral("IDAPONTAPRODUCAO"))->SetAsInteger(seq);
      l->Post();
      EXPECT_EQ(Valor(QStringLiteral("SELECT NUMLOTE FROM TLOTEPRD WHERE IDLOTE = :1"), {lotes.at(0)}).toString(),
                QString::fromLatin1(numero));
      EXPECT_EQ(Valor(QStringLiteral("SELECT RGLOTE FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1"), {lotes.at(0)}).toString(),
                QString::fromLatin1(numero));
    }
    // a measure over the limit stays in edit; within it the quantity follows
    l->Locate(QStringLiteral("IDLOTE"), lotes.at(1));
    l->Edit();
    l->FieldByName(QStringLiteral("COMPRIMENTOLIQUIDO"))->SetAsFloat(3.5);
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Medida é Maior do que o Limite Parametrizado . Cancele para prosseguir "));
      bool recusou = false;
      try {
        l->Post();
      } catch (const EAbort&) {
        recusou = true;
      }
      EXPECT_TRUE(recusou);
    }
    EXPECT_EQ(l->State(), dsEdit);
    l->FieldByName(QStringLiteral("COMPRIMENTOLIQUIDO"))->SetAsFloat(3.0);
    l->Post();
    EXPECT_DOUBLE_EQ(
        Valor(QStringLiteral("SELECT QUANTIDADELIQUIDA FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1"), {lotes.at(1)}).toDouble(),
        5.4);
    EXPECT_EQ(V->lbTotalMetragem->text(), QStringLiteral("15,840"));

    // the lot is in the item's rows too
    Modulo->AdicionaLote(lotes.at(2), Currency(5.22));
    ASSERT_TRUE(Modulo->LocalizaLoteItem(item.IdMov, item.NSeqItmMov, lotes.at(2)));
    l->Locate(QStringLiteral("IDLOTE"), lotes.at(2));
    V->Grid->selectRow(l->RecNo() - 1);
    {
      qxui::Script s;
      s.Answer(mrCancel, QStringLiteral("Confirma a exclusão dos lotes ?"));
      QTest::mouseClick(V->btnExcluir, Qt::LeftButton);
    }
    EXPECT_EQ(l->RecordCount(), 3);
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma a exclusão dos lotes ?"));
      QTest::mouseClick(V->btnExcluir, Qt::LeftButton);
    }
    EXPECT_EQ(l->RecordCount(), 2);

    // a lot of another product of the same material and group with the same number stops it
    Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, 9001, 12, 'C12.02')");
    Exec("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, IDPRD, QTDUND) VALUES (1, 9001, 'C12.02', 12, 1)");
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma as alterações ?"));
      s.Answer(mrOk, QStringLiteral("O lote C12.02 está repetido !"));
      QTest::mouseClick(V->SpeedButton3, Qt::LeftButton);
    }
    EXPECT_EQ(V->ModalResult(), mrNone);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE CONFIRMADO = 1")), 0);
    Exec("UPDATE TPRD SET CODTB4FAT = 'MA' WHERE IDPRD = 12");
    Confirma(V);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  for (const char* t : {"TLOTEPRD", "ZLOTEPRDCOMPL", "ZTEMPLOTE", "TLOTEPRDCOMPL"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDLOTE = :1").arg(QLatin1String(t)), {lotes.at(2)}), 0)
        << t;
  EXPECT_EQ(Valor(QStringLiteral("SELECT VALORATUAL FROM ZLOGLOTEPRD WHERE IDLOTE = :1"), {lotes.at(2)}).toString(),
            QStringLiteral("Lote apagado na Tela de Inclusão de Lotes - Idmov:%1").arg(item.IdMov));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOGLOTEPRD")), 1);
  EXPECT_EQ(LotesDoItem().size(), 2);
  EXPECT_DOUBLE_EQ(Item("QUANTIDADE")->AsFloat(), 10.62);
}

// A lot of cut pieces edited in the list to no units is refused before anything is written,
// so the totals never divide by zero.
TEST_P(InsercaoLotes, RefusesCutPiecesOfNoUnits)
{
  Exec("INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 4, '04', 'Recortados')");
  Exec(
      "UPDATE TPRD SET CODTB1FAT = '04', CONTROLADOPORLOTE = 1, ESPESSURA = 0.02, CODUNDCONTROLE = 'M2', CODIGOPRD = "
      "'01.003', ULTIMONIVEL = 1 WHERE IDPRD = 12");
  NovaCompra(12);
  TItemLoteCustom item{
      1, Cab("IDMOV")->AsInteger(), Item("NSEQITMMOV")->AsInteger(), 12, QString(), QStringLiteral("C001"),
      1, QDate(2026, 3, 2)};
  TEntradaLoteCustom e;
  e.Numero = QStringLiteral("R1");
  e.QtdUnd = 8;
  e.ComprimentoLiquido = 0.5;
  e.AlturaLiquida = 0.4;
  e.EspessuraLiquida = 0.02;
  const QList<int> lotes = CriaLotesCustom(item, tpRecortadoPadrao, e);
  ASSERT_EQ(lotes.size(), 1);
  Quando<TfvInsercaoLotes>([this](TfvInsercaoLotes* V) {
    EXPECT_EQ(V->lbTotalMetragem->text(), QStringLiteral("1,600"));
    TDataSet* l = V->qLista;
    for (int und : {0, -1}) {
      l->Edit();
      l->FieldByName(QStringLiteral("QTDUND"))->SetAsInteger(und);
      EXPECT_EQ(Erro([l] { l->Post(); }), QStringLiteral("Informe a quantidade de recortados  !")) << und;
      EXPECT_EQ(l->State(), dsEdit);
      l->Cancel();
    }
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE QTDUND = 8")), 1);
    EXPECT_EQ(V->lbTotalMetragem->text(), QStringLiteral("1,600"));
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma cancelar as alterações ?"));
    QTest::mouseClick(V->SpeedButton4, Qt::LeftButton);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDCOMPL")), 0);
}

// The search toolbar finds a lot by number (ignoring case) or by id and warns when none
// matches; the moves walk the list; a title click returns the search to "ID Lote";
// "Configurar Colunas" hides a column and the next opening shows the saved layout.
TEST_P(InsercaoLotes, SearchesAndConfiguresColumns)
{
  NovaCompra(11);
  TItemLoteCustom item{
      1, Cab("IDMOV")->AsInteger(), Item("NSEQITMMOV")->AsInteger(), 11, QString(), QStringLiteral("C001"),
      1, QDate(2026, 3, 2)};
  TEntradaLoteCustom e;
  e.Numero = QStringLiteral("C12");
  e.QtdUnd = 3;
  e.Copia = true;
  e.ComprimentoLiquido = 2.9;
  e.AlturaLiquida = 1.8;
  e.EspessuraLiquida = 0.02;
  const QList<int> lotes = CriaLotesCustom(item, tpChapaBruta, e);
  ASSERT_EQ(lotes.size(), 3);
  Quando<TfvInsercaoLotes>([&](TfvInsercaoLotes* V) {
    TDataSet* l = V->qLista;
    const auto rg = [l] { return l->FieldByName(QStringLiteral("RGLOTE"))->AsString(); };
    EXPECT_EQ(V->cbLocalizar->currentText(), QStringLiteral("Número"));
    const auto procura = [V](const QString& Texto) {
      V->edLocalizar->clear();
      QTest::keyClicks(V->edLocalizar, Texto);
      QTest::mouseClick(V->btnLocalizar, Qt::LeftButton);
    };
    procura(QStringLiteral("c12.02"));
    EXPECT_EQ(rg(), QStringLiteral("C12.02"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Nenhum registro encontrado !"));
      procura(QStringLiteral("X9"));
    }
    EXPECT_EQ(rg(), QStringLiteral("C12.02"));
    const struct {
      QPushButton* Botao;
      const char* Numero;
    } passos[] = {{V->btnUltimo, "C12.03"},
                  {V->btnAnterior, "C12.02"},
                  {V->btnPrimeiro, "C12.01"},
                  {V->btnProximo, "C12.02"}};
    for (const auto& p : passos) {
      QTest::mouseClick(p.Botao, Qt::LeftButton);
      EXPECT_EQ(rg(), QString::fromLatin1(p.Numero)) << p.Botao->text().toStdString();
    }
    // a title click searches by lot id
    QHeaderView* h = V->Grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(V->cbLocalizar->currentText(), QStringLiteral("ID Lote"));
    procura(QString::number(lotes.at(2)));
    EXPECT_EQ(rg(), QStringLiteral("C12.03"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Nenhum registro encontrado !"));
      procura(QStringLiteral("C12.01"));
    }

    Quando<TfQXSViewConfig>([](TfQXSViewConfig* D) {
      const QList<QListWidgetItem*> itens = D->eColumns->findItems(QStringLiteral("Altura"), Qt::MatchExactly);
      ASSERT_EQ(itens.size(), 1);
      D->eColumns->clearSelection();
      itens.first()->setSelected(true);
      QTest::mouseClick(D->btnRemove, Qt::LeftButton);
      if (!D->eSalvar->isChecked())
        QTest::mouseClick(D->eSalvar, Qt::LeftButton);
      QTest::mouseClick(D->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(V->btnConfigurar, Qt::LeftButton);
    EXPECT_FALSE(GetColumnByFieldName(V->Grid, QStringLiteral("ALTURALIQUIDA"))->Visible());
    Confirma(V);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  Quando<TfvInsercaoLotes>([](TfvInsercaoLotes* V) {
    EXPECT_FALSE(GetColumnByFieldName(V->Grid, QStringLiteral("ALTURALIQUIDA"))->Visible());
    EXPECT_TRUE(GetColumnByFieldName(V->Grid, QStringLiteral("COMPRIMENTOLIQUIDO"))->Visible());
    Confirma(V);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
}

QX_INSTANTIATE_DB_TEST(InsercaoLotes);

}  // namespace
