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

// A long series takes its lot numbers in one block after the counter's value and confirms
// every slab into the item with its number; the counter ends at the series' last lot.
TEST_P(InsercaoLotes, LongSeriesNumberedInOneBlock)
{
  Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDLOTEPRD', 700)");
  NovaCompra(11);
  Quando<TfvInsercaoLotes>([this](TfvInsercaoLotes* V) {
    Quando<TfInsereCustom>([this](TfInsereCustom* F) { Cria(F, "S9", "600", "2,900", "1,800"); });
    QTest::mouseClick(V->btnnovo, Qt::LeftButton);
    EXPECT_EQ(V->qLista->RecordCount(), 600);
    Confirma(V);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  const QStringList chapas = LotesDoItem();
  ASSERT_EQ(chapas.size(), 600);
  EXPECT_EQ(chapas.first(), QStringLiteral("S9.01=5.22"));
  EXPECT_EQ(chapas.last(), QStringLiteral("S9.600=5.22"));
  EXPECT_NEAR(Item("QUANTIDADE")->AsFloat(), 3132, 1e-6);
  const struct {
    const char* Sql;
    int Valor;
  } cases[] = {
      {"SELECT MIN(IDLOTE) FROM TLOTEPRD", 701},
      {"SELECT MAX(IDLOTE) FROM TLOTEPRD", 1300},
      {"SELECT VALAUTOINC FROM GAUTOINC WHERE CODAUTOINC = 'IDLOTEPRD'", 1300},
      {"SELECT COUNT(*) FROM ZTEMPLOTE WHERE CONFIRMADO = 1", 600},
      {"SELECT MAX(ZIDSEQ) FROM ZTEMPLOTE", 599},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Conta(QString::fromLatin1(c.Sql)), c.Valor) << c.Sql;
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

// Lots corrected by typing into the grid's cells: the sequence renumbers the lot when the
// column is left, slab measures go row after row, a measure over the limit or a text that is
// no number keeps the row, Esc takes it back, Enter walks the columns, a classification is
// picked from its list, and the read-only columns refuse.
TEST_P(InsercaoLotes, EditsTheLotsInTheGrid)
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
  Exec("INSERT INTO ZCLASSIFICACAO (CODCLASSIFICACAO, DESCRICAO) VALUES ('A', 'Extra')");
  Exec("INSERT INTO ZCLASSIFICACAO (CODCLASSIFICACAO, DESCRICAO) VALUES ('B', 'Comercial')");
  const auto lote = [&](const char* Coluna, int Lote) {
    return Valor(QStringLiteral("SELECT %1 FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1").arg(QLatin1String(Coluna)), {Lote});
  };
  Quando<TfvInsercaoLotes>([&](TfvInsercaoLotes* V) {
    V->show();
    TQXSDBGrid* g = V->Grid;
    TDataSet* l = V->qLista;
    const auto alvo = [g]() -> QWidget* { return g->CellEditor() ? g->CellEditor() : g; };
    const auto digita = [&](const QString& Texto) {
      for (QChar c : Texto)
        QTest::keyClicks(alvo(), QString(c));
    };
    const auto tecla = [&](Qt::Key K) { QTest::keyClick(alvo(), K); };
    const auto rg = [l] { return l->FieldByName(QStringLiteral("RGLOTE"))->AsString(); };
    g->setFocus();

    // the id, the thickness, the total and the rack refuse typing
    for (int c : {0, 7, 8, 9}) {
      g->SetSelectedIndex(c);
      digita(QStringLiteral("5"));
      EXPECT_EQ(g->CellEditor(), nullptr) << c;
      EXPECT_EQ(l->State(), dsBrowse) << c;
    }

    // Seq 10 on the first lot: Tab leaves the column, and the row is written
    g->SetSelectedIndex(3);
    digita(QStringLiteral("10"));
    EXPECT_EQ(l->State(), dsEdit);
    tecla(Qt::Key_Tab);
    EXPECT_EQ(l->State(), dsBrowse);
    EXPECT_EQ(g->SelectedIndex(), 4);
    EXPECT_EQ(rg(), QStringLiteral("C12.10"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NUMLOTE FROM TLOTEPRD WHERE IDLOTE = :1"), {lotes.at(0)}).toString(),
              QStringLiteral("C12.10"));
    EXPECT_EQ(lote("RGLOTE", lotes.at(0)).toString(), QStringLiteral("C12.10"));
    tecla(Qt::Key_Escape);

    // the second slab's measures, then on to the third's length
    tecla(Qt::Key_Down);
    g->SetSelectedIndex(5);
    digita(QStringLiteral("3"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(g->SelectedIndex(), 6);
    digita(QStringLiteral("1,9"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(l->State(), dsBrowse);
    EXPECT_EQ(l->RecNo(), 3);
    EXPECT_EQ(g->SelectedIndex(), 5);
    EXPECT_DOUBLE_EQ(lote("QUANTIDADELIQUIDA", lotes.at(1)).toDouble(), 5.7);
    EXPECT_EQ(V->lbTotalMetragem->text(), QStringLiteral("16,140"));

    // over the limit: the message, the row stays in edit on its column; Esc takes it back
    digita(QStringLiteral("3,5"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Medida é Maior do que o Limite Parametrizado . Cancele para prosseguir "));
      tecla(Qt::Key_Tab);
    }
    EXPECT_EQ(l->State(), dsEdit);
    EXPECT_EQ(g->SelectedIndex(), 5);
    tecla(Qt::Key_Escape);
    EXPECT_EQ(l->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(l->FieldByName(QStringLiteral("COMPRIMENTOLIQUIDO"))->AsFloat(), 2.9);
    // a text that is no number keeps the cell
    digita(QStringLiteral("x"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("'x' não é um valor de ponto flutuante válido"));
      tecla(Qt::Key_Tab);
    }
    ASSERT_NE(g->CellEditor(), nullptr);
    EXPECT_EQ(g->SelectedIndex(), 5);
    tecla(Qt::Key_Escape);
    tecla(Qt::Key_Escape);
    EXPECT_EQ(l->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(lote("COMPRIMENTOLIQUIDO", lotes.at(2)).toDouble(), 2.9);

    // Enter from the grid goes to the next column shown; leaving the height on the last
    // row stays on it
    tecla(Qt::Key_Return);
    EXPECT_EQ(g->SelectedIndex(), 6);
    tecla(Qt::Key_Left);
    EXPECT_EQ(g->SelectedIndex(), 5);
    EXPECT_EQ(l->RecNo(), 3);
    // the columns slabs hide are passed over; after the last comes the first
    const struct {
      int From, To;
    } passos[] = {{0, 2}, {13, 15}, {16, 0}};
    for (const auto& p : passos) {
      g->SetSelectedIndex(p.From);
      tecla(Qt::Key_Return);
      EXPECT_EQ(g->SelectedIndex(), p.To) << p.From;
      EXPECT_EQ(l->RecNo(), 3) << p.From;
    }

    // a classification picked from its list; Enter from the editor leaves the grid
    g->SetSelectedIndex(11);
    tecla(Qt::Key_F2);
    auto* lista = qobject_cast<QComboBox*>(g->CellEditor());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), 2);
    QTest::keyClicks(lista, QStringLiteral("C"));
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(g->CellEditor(), nullptr);
    EXPECT_EQ(l->FieldByName(QStringLiteral("CODCLASSIFICACAO"))->AsString(), QStringLiteral("B"));
    EXPECT_EQ(l->FieldByName(QStringLiteral("DESCCLASS"))->AsString(), QStringLiteral("Comercial"));
    tecla(Qt::Key_Up);
    EXPECT_EQ(l->State(), dsBrowse);
    EXPECT_EQ(lote("CODCLASSIFICACAO", lotes.at(2)).toString(), QStringLiteral("B"));
    Confirma(V);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  EXPECT_EQ(LotesDoItem(),
            (QStringList{QStringLiteral("C12.10=5.22"), QStringLiteral("C12.02=5.7"), QStringLiteral("C12.03=5.22")}));
}

// Block measures typed row after row: the width, the block's third measure, leads to the
// next block's length; the volumes are written as each row is left.
TEST_P(InsercaoLotes, TypesBlockMeasuresRowAfterRow)
{
  NovaCompra(10);
  TItemLoteCustom item{
      1, Cab("IDMOV")->AsInteger(), Item("NSEQITMMOV")->AsInteger(), 10, QString(), QStringLiteral("C001"),
      1, QDate(2026, 3, 2)};
  QList<int> lotes;
  for (const char* numero : {"B1", "B2"}) {
    TEntradaLoteCustom e;
    e.Numero = QString::fromLatin1(numero);
    e.ComprimentoLiquido = 2;
    e.AlturaLiquida = 1;
    e.EspessuraLiquida = 1;
    lotes << CriaLotesCustom(item, tpBloco, e);
  }
  ASSERT_EQ(lotes.size(), 2);
  Quando<TfvInsercaoLotes>([&](TfvInsercaoLotes* V) {
    V->show();
    TQXSDBGrid* g = V->Grid;
    const auto alvo = [g]() -> QWidget* { return g->CellEditor() ? g->CellEditor() : g; };
    g->setFocus();
    const auto digita = [&](const char* Texto) {
      for (QChar c : QString::fromLatin1(Texto))
        QTest::keyClicks(alvo(), QString(c));
      QTest::keyClick(alvo(), Qt::Key_Tab);
    };
    g->SetSelectedIndex(5);
    for (const char* m : {"2,8", "1,9", "1,7"})
      digita(m);
    EXPECT_EQ(V->qLista->RecNo(), 2);
    EXPECT_EQ(g->SelectedIndex(), 5);
    EXPECT_EQ(V->qLista->State(), dsBrowse);
    for (const char* m : {"3", "2", "1,5"})
      digita(m);
    EXPECT_EQ(V->qLista->State(), dsBrowse);
    EXPECT_EQ(V->lbTotalMetragem->text(), QStringLiteral("18,044"));
    Confirma(V);
  });
  RotinaCustomizadaItem(Modulo.get(), nullptr);
  EXPECT_EQ(LotesDoItem(), (QStringList{QStringLiteral("B1=9.044"), QStringLiteral("B2=9")}));
  const struct {
    int Lote;
    double Volume;
  } volumes[] = {{lotes.at(0), 9.044}, {lotes.at(1), 9}};
  for (const auto& v : volumes)
    EXPECT_DOUBLE_EQ(
        Valor(QStringLiteral("SELECT QUANTIDADELIQUIDA FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1"), {v.Lote}).toDouble(),
        v.Volume)
        << v.Lote;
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
    // the measures are read only; units typed as 0 are refused when the column is left
    TQXSDBGrid* g = V->Grid;
    for (int c : {5, 6, 7})
      EXPECT_FALSE(g->CanEditCell(c)) << c;
    V->show();
    g->SetSelectedIndex(1);
    QTest::keyClicks(g, QStringLiteral("0"));
    ASSERT_NE(g->CellEditor(), nullptr);
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Informe a quantidade de recortados  !"));
      QTest::keyClick(g->CellEditor(), Qt::Key_Tab);
    }
    EXPECT_EQ(g->SelectedIndex(), 1);
    EXPECT_EQ(l->State(), dsEdit);
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(l->State(), dsBrowse);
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
