/*
 * Works the lot selection form with keys and clicks, then reads the sale item, its lot rows and
 * the stock balances to see what the selection left behind. Stock comes from entry movements that
 * are really saved (Chapas) or from rows written directly (LotesVenda). Venda must run before the
 * form opens, because the form works on the module's current item. The form is modal, so the steps
 * run inside a hook while the call that opened it is still waiting, and the item is checked after
 * that call returns. A separate test, without a database, covers the rewriting of filter text.
 */
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "InsereCustom.h"
#include "LotesCustom.h"
#include "dLotesCustom.h"
#include "MDEstoqueInterface.h"
#include "MDRegistroEstoque.h"
#include "MultiplosReg.h"
#include "ModuloMovimentoFixture.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "RegistroPedra.h"
#include "mLotesCustom.h"
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Filter conditions: whole unqualified names only, quoted text untouched.
TEST(QualificaFiltroLotes, WholeColumnNamesOnly)
{
  // IDLOTE exists in both TLOTEPRD and ZLOTEPRDCOMPL, so a bare name would be ambiguous in a query
  // that joins them. The cases pin the limits of the rewrite: a name that already has its table
  // gets no second prefix, IDSTATUSANTERIOR and XIDLOTE merely contain a known name and stay, and
  // 'IDLOTE 7' stays inside its quotes while the IDLOTE after it is qualified.
  const struct {
    const char* Antes;
    const char* Depois;
  } casos[] = {
      {"(IDLOTE = 5)", "(TLOTEPRD.IDLOTE = 5)"},
      {"IDSTATUS=1 AND CODLOCALIZACAO = 'P1'", "TLOTEPRD.IDSTATUS=1 AND ZLOTEPRDCOMPL.CODLOCALIZACAO = 'P1'"},
      {"TLOTEPRD.IDSTATUS = 1", "TLOTEPRD.IDSTATUS = 1"},
      {"IDSTATUSANTERIOR = 2 AND XIDLOTE = 3", "IDSTATUSANTERIOR = 2 AND XIDLOTE = 3"},
      {"NUMLOTE = 'IDLOTE 7' OR (IDLOTE IN (1,2))", "NUMLOTE = 'IDLOTE 7' OR (TLOTEPRD.IDLOTE IN (1,2))"},
      {"", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(QualificaFiltroLotes(QString::fromLatin1(c.Antes)), QString::fromLatin1(c.Depois)) << c.Antes;
}

// A company that buys blocks (product 10) and saws them into slabs (product 11) through the
// entry type 1.2.01, and sells slabs by lot through 2.2.01, at branch 1, location "01".
class SelecaoLotes : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    // the form's tests show widgets
    qxui::App();
    // what an earlier test's program registered and cached
    IntegracoesColigada = nullptr;
    CarregaParametrosPecuno = nullptr;
    // The caches outlive the database of the test that filled them, so they are emptied before the
    // base SetUp starts on the new one.
    LimpaCachesModulo();
    ModuloMovimentoSession::SetUp();
    // Remembered before the registrations below, so that TearDown can put it back.
    FAnterior = EstoqueMov();
    // Status 1 is free and the only one listed for type 2.2.01, while status 3 is blocked; the
    // lists expected later depend on this. As the product codes match the TIPOPRD rows, product 10
    // is a block and 11 a slab. CONTROLASTATUS starts at 0, and one test switches it.
    for (const char* sql : {
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz SA', "
             "'Matriz', 'ES')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
             "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD, SALDODISPONIVEL) VALUES (1, 'TTB1', 2)",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 1, '01', 'Blocos')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 2, '02', 'Chapas')",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0)",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (3, 'Bloqueado', 1)",
             "INSERT INTO ZCLASSIFICACAO (CODCLASSIFICACAO, DESCRICAO) VALUES ('A', 'Primeira')",
             "INSERT INTO ZCLASSIFICACAO (CODCLASSIFICACAO, DESCRICAO) VALUES ('B', 'Segunda')",
             "UPDATE TPRD SET CONTROLADOPORLOTE = 1, CODTB1FAT = '01', NOMEFANTASIA = 'Bloco Granito' WHERE IDPRD = 10",
             "UPDATE TPRD SET CONTROLADOPORLOTE = 1, CODTB1FAT = '02', NOMEFANTASIA = 'Chapa Granito' WHERE IDPRD = 11",
             "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES, CONTROLASTATUS) VALUES (1, '2.2.01', 1, "
             "0)",
             "INSERT INTO TSTATUSDISPTMV (CODCOLIGADA, CODTMV, IDSTATUS) VALUES (1, '2.2.01', 1)",
         })
      Exec(QString::fromUtf8(sql));
    Tipo(QStringLiteral("1.2.01"), {{"CODLOC", "01"}});
    TodosDireitos(QStringLiteral("1.2.01"));
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.2.01', 'A', 1)");
    // The two effects are opposite: the entry adds to the stone quantity and the sale takes from
    // it. That is how ten slabs of 5.22 first bring the location to 52.2 and a sale of three then
    // leaves 36.54.
    AtualizaTipo(QStringLiteral("EFEITOSALDOA2 = 'A'"), QStringLiteral("1.2.01"));
    AtualizaTipo(QStringLiteral("EFEITOSALDOA2 = 'D'"), QStringLiteral("2.2.01"));
    RegistraEstoque();
    RegistraPedra();
    RegistraFiltros();
    // A global of the whole program, pointed at this test's database until TearDown restores it.
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
  }
  void TearDown() override
  {
    // Also covers a test that ends by an exception before its own restore: a hook left behind
    // could hold references to locals that are gone.
    SetModalFormHook(FGancho);
    DefaultDatabaseName = FBanco;
    SetEstoqueMov(FAnterior);
    ModuloMovimentoSession::TearDown();
  }

  // An entry movement stored with one item of the product and the lots created for it.
  QList<int> Entrada(int IdPrd, int TipoPrd, TEntradaLoteCustom E)
  {
    // The lots come before the item here. They are created for sequence 1 of a movement that has
    // only a header, and the item is added afterwards because its quantity is the sum of theirs.
    RecriaModulo(QStringLiteral("1.2.01"));
    Modulo->Serv()->SetCodFilial(1);
    Modulo->TMov()->Insert();
    // The product id goes into the number, so the block's entry (E10) and the slabs' entry (E11)
    // differ.
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("E%1").arg(IdPrd));
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    Cab("CODFILIAL")->SetAsInteger(1);
    Cab("CODLOC")->SetAsString(QStringLiteral("01"));
    Cab("STATUS")->SetAsString(QStringLiteral("A"));
    // The header has its IDMOV as soon as it is inserted, long before Salvar, and the lots are
    // tied to that number.
    const int idMov = Cab("IDMOV")->AsInteger();
    TItemLoteCustom item{1, idMov, 1, IdPrd, QString(), QStringLiteral("C001"), 1, QDate(2026, 3, 2)};
    const QList<int> criados = CriaLotesCustom(item, TipoPrd, E);
    QString unidades;
    const QList<TLoteItemConfirmado> lotes = ConfirmaLotesItem(1, idMov, 1, IdPrd, &unidades);
    // Ten slabs of 2.9 x 1.8 have 5.22 each, which gives an item of 52.2. Using the same Calc
    // values for the lot rows keeps item and lots in agreement.
    double total = 0;
    for (const TLoteItemConfirmado& l : lotes)
      total += l.Calc;
    NovoItem(IdPrd, total, 100);
    for (const TLoteItemConfirmado& l : lotes)
      NovoLote(1, l.IdLote, l.Calc);
    Modulo->Salvar();
    EXPECT_GT(Modulo->IdMovGravado(), 0);
    return criados;
  }
  // A block bought and sawn into ten slabs of 2.9 x 1.8.
  QList<int> Chapas()
  {
    TEntradaLoteCustom bloco;
    bloco.Numero = QStringLiteral("B1");
    bloco.ComprimentoLiquido = 2.9;
    bloco.AlturaLiquida = 1.8;
    bloco.EspessuraLiquida = 1.7;
    bloco.Copia = true;
    bloco.IdStatus = 1;
    Entrada(10, tpBloco, bloco);
    // The slabs start as a copy of the block, so they share its length, height and number. The
    // number is why the sale test expects lot numbers beginning with "B1". Only the slabs' ids are
    // returned; the block's are dropped.
    TEntradaLoteCustom chapas = bloco;
    chapas.QtdUnd = 10;
    chapas.EspessuraLiquida = 0.02;
    chapas.CodClassificacao = QStringLiteral("A");
    return Entrada(11, tpChapaBruta, chapas);
  }
  // A sale of branch 1 with one slab item, current and posted.
  void Venda()
  {
    RecriaModulo();
    Modulo->Serv()->SetCodFilial(1);
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("000900"));
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    Cab("CODFILIAL")->SetAsInteger(1);
    Cab("CODLOC")->SetAsString(QStringLiteral("01"));
    Cab("STATUS")->SetAsString(QStringLiteral("A"));
    // Quantity 1 and price 80 are values to recognise later: a cancelled selection leaves the 1,
    // and a selection with no single price leaves the 80.
    NovoItem(11, 1, 80);
  }
  // The selection form shown modally by its menu target; Passos drives it, the
  // filter dialog is answered with "Todos".
  void Abre(const std::function<void(TfLotesCustom*)>& Passos)
  {
    // Windows other than the filter dialog and the selection form are cancelled, so a test that
    // needs to work in a further window installs its own hook instead of calling Abre.
    FGancho = SetModalFormHook([Passos](TForm* F) {
      if (auto* d = qobject_cast<TDlgGFiltros*>(F))
        d->btnTodos->click();
      else if (auto* l = qobject_cast<TfLotesCustom*>(F))
        Passos(l);
      else
        F->SetModalResult(mrCancel);
    });
    // Returns only when the form has closed, so the earlier hook can go back on the next line.
    // Passos therefore has to finish by confirming or cancelling the selection.
    TfQXSMDI::RunTarget(QStringLiteral("TfLotesCustom"));
    SetModalFormHook(FGancho);
  }
  static int Linhas(TQXSDBGrid* G)
  {
    // Counting moves the dataset to its end, so a caller that needs a current row must go back to
    // one. A closed or absent dataset counts as 0.
    int n = 0;
    TDataSet* d = G->DataSet();
    if (d && d->Active())
      for (d->First(); !d->Eof(); d->Next())
        ++n;
    return n;
  }
  double Saldo(const QString& Sql, const QVariantList& Valores = {})
  {
    // The fallback is -1, so a balance row that does not exist cannot pass for a balance of zero.
    return ExecSQLValorDB(Db, Sql, Valores, -1).toDouble();
  }

  IMDEstoqueMov* FAnterior = nullptr;
  TModalFormHook FGancho;
  QString FBanco;
};

// Ten slabs in stock; three picked by keys and a click, confirmed and stored: those three
// at zero, the location down by their square metres, the other seven untouched.
TEST_P(SelecaoLotes, SlabsSoldByLot)
{
  const QList<int> chapas = Chapas();
  ASSERT_EQ(chapas.size(), 10);
  // The location's total, kept apart from the balances of the single lots; the test follows both.
  const QString saldoLocal =
      QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 11 AND CODFILIAL = 1 AND CODLOC = '01'");
  ASSERT_NEAR(Saldo(saldoLocal), 52.2, 1e-9);

  Venda();
  QList<int> vendidas;
  Abre([&](TfLotesCustom* f) {
    EXPECT_EQ(f->Caption(), QStringLiteral("Seleção de Blocos/Chapas/Recortados"));
    EXPECT_EQ(Linhas(f->GridDisp), 10);
    EXPECT_EQ(Linhas(f->GridSel), 0);
    EXPECT_EQ(GetColumnByFieldName(f->GridDisp, QStringLiteral("QUANTIDADELIQUIDA"))->Title.Caption,
              QStringLiteral("M2"));
    f->GridDisp->setFocus();
    // Linhas left the cursor at the end of the list, so it returns to the first row before the
    // marking starts.
    f->qDisp->First();
    for (int i = 0; i < 3; ++i) {
      // The id is noted before the keys move on, as the test assumes no particular order of the
      // list.
      vendidas << f->qDisp->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
      QTest::keyClick(f->GridDisp, Qt::Key_Space);
      QTest::keyClick(f->GridDisp, Qt::Key_Down);
    }
    // btnRemove takes the marked rows out of the available list and into the selection; btnInsert
    // goes the other way.
    QTest::mouseClick(f->btnRemove, Qt::LeftButton);
    EXPECT_EQ(Linhas(f->GridSel), 3);
    EXPECT_EQ(Linhas(f->GridDisp), 7);
    EXPECT_EQ(f->lblTotalUnd->text(), QStringLiteral("3"));
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma a Seleção ? "));
    QTest::mouseClick(f->btnConf, Qt::LeftButton);
  });
  ASSERT_EQ(vendidas.size(), 3);
  // Confirming replaces the item's quantity 1 by the area of the lots, 3 x 5.22 = 15.66, and puts
  // the number of lots in CAMPOLIVRE.
  EXPECT_NEAR(Item("QUANTIDADE")->AsFloat(), 3 * 5.22, 1e-9);
  EXPECT_EQ(Item("CAMPOLIVRE")->AsString(), QStringLiteral("3"));
  // each new lot row shows its lot's number
  TDataSet* linhas = Ds("TItmLotePrd");
  // Counted so that the checks inside the loop cannot pass merely because there are no rows.
  int mostrados = 0;
  for (linhas->First(); !linhas->Eof(); linhas->Next(), ++mostrados) {
    const QString numero = linhas->FieldByName(QStringLiteral("NUMLOTE"))->AsString();
    EXPECT_TRUE(numero.startsWith(QStringLiteral("B1"))) << numero.toStdString();
    EXPECT_EQ(numero, ExecSQLValorDB(Db, QStringLiteral("SELECT NUMLOTE FROM TLOTEPRD WHERE IDLOTE = :1"),
                                     {linhas->FieldByName(QStringLiteral("IDLOTE"))->AsInteger()}, QVariant())
                          .toString());
  }
  EXPECT_EQ(mostrados, 3);
  Modulo->TItmMov()->Post();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);

  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1"), {id}), 3);
  for (int lote : chapas) {
    const double esperado = vendidas.contains(lote) ? 0 : 5.22;
    EXPECT_NEAR(Saldo(QStringLiteral("SELECT SALDOFISICO2 FROM TLOTEPRDLOC WHERE IDLOTE = :1 AND CODFILIAL = 1 AND "
                                     "CODLOC = '01'"),
                      {lote}),
                esperado, 1e-9)
        << lote;
  }
  EXPECT_NEAR(Saldo(saldoLocal), 7 * 5.22, 1e-9);

  // one of them sold again where the company blocks negative balances: the lot's message,
  // nothing of the second sale stored
  Exec("UPDATE zPAR SET LIMNEGSALDO2 = 'B'");
  // Taken before the second sale, so that an unchanged count shows nothing of it was stored.
  const int movimentos = Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV"));
  Venda();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("000901"));
  // The item gets the lot's own 5.22, so item and lot row agree and what stands against the sale
  // is the lot's balance, 0 after the first sale.
  Modulo->TItmMov()->Edit();
  Item("QUANTIDADE")->SetAsFloat(5.22);
  Modulo->TItmMov()->Post();
  NovoLote(1, vendidas[0], 5.22);
  const QString erro = Erro([&] { Modulo->Salvar(); });
  EXPECT_TRUE(erro.contains(QStringLiteral("com Saldo Insuficiente para esta Movimentação"))) << erro.toStdString();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV")), movimentos);
  EXPECT_NEAR(Saldo(QStringLiteral("SELECT SALDOFISICO2 FROM TLOTEPRDLOC WHERE IDLOTE = :1"), {vendidas[0]}), 0, 1e-9);
  EXPECT_NEAR(Saldo(saldoLocal), 7 * 5.22, 1e-9);
}

// Lots of the slab product in the sale's stock, by hand: 601 (class A) and 602 (class B,
// nothing available) allowed, 603 blocked, 604 at another location, 605 offered by reference.
void LotesVenda(const std::function<void(const QString&, const QVariantList&)>& Exec)
{
  // The five lots have the same net area, so what separates them is status, location and balance.
  // Without status control only 601 is expected beside 605; with it, 602 is listed too, despite
  // its zero balance. Lot 605 is an ordinary available lot until a test writes it to ZTEMPLOTE3,
  // which moves it to the referenced list. Weights of 100 and 110 make two lots total 200 and 220.
  const struct {
    int IdLote, IdStatus;
    const char* CodLoc;
    double Saldo;
    const char* Classe;
  } lotes[] = {{601, 1, "01", 5.22, "A"},
               {602, 1, "01", 0, "B"},
               {603, 3, "01", 5.22, "A"},
               {604, 1, "02", 5.22, "A"},
               {605, 1, "01", 5.22, "A"}};
  // A lot needs its three rows under one IDLOTE: the lot itself, its stone data and its balance at
  // a location.
  for (const auto& l : lotes) {
    Exec(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, :1, 11, :2, "
                        ":3)"),
         {l.IdLote, QString::number(l.IdLote), l.IdStatus});
    Exec(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, IDPRD, QUANTIDADELIQUIDA, "
                        "CODCLASSIFICACAO, PESOLIQUIDO, PESOBRUTO) VALUES (1, :1, :2, 11, 5.22, :3, 100, 110)"),
         {l.IdLote, QStringLiteral("L%1").arg(l.IdLote), QString::fromLatin1(l.Classe)});
    Exec(QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES "
                        "(1, 11, 1, :1, :2, :3)"),
         {QString::fromLatin1(l.CodLoc), l.IdLote, l.Saldo});
  }
}

// Ids are sorted as text, so an expectation does not depend on the grid's order; with three digits
// each, text order is also numeric order. A closed dataset and an empty one both give an empty
// text. The cursor ends past the last row.
QString Lista(TDataSet* D)
{
  QStringList r;
  if (D->Active())
    for (D->First(); !D->Eof(); D->Next())
      r << D->FieldByName(QStringLiteral("IDLOTE"))->AsString();
  r.sort();
  return r.join(u',');
}

// The available list by status control, a lot taken out offered again whatever its balance,
// the referenced list; the item's quantity read at confirmation and the price rule.
TEST_P(SelecaoLotes, AvailableListAndConfirmation)
{
  LotesVenda([this](const QString& S, const QVariantList& V) { Exec(S, V); });
  Exec("UPDATE TITMTMV SET BUSCARPRECOEM = 65536 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  // Only class A has a price for C001. Lot 601 alone can therefore bring the item to 150, while a
  // choice that mixes it with 602 of class B keeps the 80 typed in the sale.
  Exec(
      "INSERT INTO ZTABELAPRECO (CODCOLIGADA, IDPRD, CODCFO, CODCLASSIFICACAO, VALOR) VALUES (1, 11, 'C001', 'A', "
      "150)");
  // marks the lots' rows by keys: Home, Down to each row, Space
  const auto marca = [](TQXSDBGrid* G, const QList<int>& Lotes) {
    // The order is read from the dataset first, because the keys can only step from row to row. A
    // lot that is not listed is passed over without a failure here; it shows in the list compared
    // afterwards.
    TDataSet* d = G->DataSet();
    QList<int> ordem;
    for (d->First(); !d->Eof(); d->Next())
      ordem << d->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
    G->setFocus();
    QTest::keyClick(G, Qt::Key_Home);
    for (int i = 0; i < ordem.size(); ++i) {
      if (Lotes.contains(ordem.at(i)))
        QTest::keyClick(G, Qt::Key_Space);
      QTest::keyClick(G, Qt::Key_Down);
    }
  };
  const auto confirma = [](TfLotesCustom* f, const QStringList& Avisos) {
    qxui::Script s;
    // Answers are queued in the order in which the windows come: the question first, then the
    // notices.
    s.Answer(mrOk, QStringLiteral("Confirma a Seleção ? "));
    for (const QString& a : Avisos)
      s.Answer(mrOk, a);
    QTest::mouseClick(f->btnConf, Qt::LeftButton);
  };
  const QString mistas =
      QStringLiteral("Os lotes selecionados têm classificações diferentes: o preço unitário do item não foi alterado.");

  // Lot 601 has 5.22 when it is chosen and 6 when the choice is confirmed. The first case thus
  // expects 6 at price 150. The second adds 602, 6 + 5.22 = 11.22, and mixes classes A and B, so
  // the notice appears and the price stays 80. The third confirms an empty selection: quantity 0,
  // count "0", price untouched.
  struct Caso {
    int ControlaStatus;
    const char* Disponiveis;
    QList<int> Escolhidos;
    double Quantidade, Preco;
    const char* CampoLivre;
    bool Mistas;
  } casos[] = {
      {0, "601", {601}, 6.0, 150, "1", false},
      {1, "601,602", {601, 602}, 6.0 + 5.22, 80, "2", true},
      {0, "601", {}, 0, 80, "0", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ControlaStatus);
    Exec("UPDATE ZPARAMTMV SET CONTROLASTATUS = :1 WHERE CODTMV = '2.2.01'", {c.ControlaStatus});
    // The previous pass left 6 here. Unless it starts again at 5.22, the later change to 6 would
    // prove nothing about when the quantity is read.
    Exec("UPDATE ZLOTEPRDCOMPL SET QUANTIDADELIQUIDA = 5.22 WHERE IDLOTE = 601");
    Venda();
    // Written after Venda because the row needs the IDMOV of the new sale, and before the form
    // opens and loads its lists.
    Exec("INSERT INTO ZTEMPLOTE3(CODCOLIGADA,IDMOV,NSEQITMMOV,IDLOTE) VALUES(1, :1, 1, 605)", {Cab("IDMOV")->Value()});
    Abre([&](TfLotesCustom* f) {
      EXPECT_EQ(Lista(f->qDisp), QString::fromLatin1(c.Disponiveis));
      EXPECT_EQ(Lista(f->qLocal), QStringLiteral("605"));
      marca(f->GridDisp, c.Escolhidos);
      QTest::mouseClick(f->btnRemove, Qt::LeftButton);
      EXPECT_EQ(Lista(f->qSel), QStringList([&] {
                                  QStringList r;
                                  for (int l : c.Escolhidos)
                                    r << QString::number(l);
                                  return r;
                                }())
                                    .join(u','));
      // With nothing chosen there is no 601 to put back. The pass without status control is the
      // telling one: a lot with no balance is not normally offered there, as 602 shows, yet 601
      // is, because it came out of the selection. The balance is restored at the end for the next
      // pass.
      if (!c.Escolhidos.isEmpty()) {
        // taken out with no balance left, it is offered again; back in, it leaves the list
        Exec("UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 0 WHERE IDLOTE = 601");
        marca(f->GridSel, {601});
        QTest::mouseClick(f->btnInsert, Qt::LeftButton);
        EXPECT_TRUE(Lista(f->qDisp).contains(QStringLiteral("601")));
        marca(f->GridDisp, {601});
        QTest::mouseClick(f->btnRemove, Qt::LeftButton);
        EXPECT_FALSE(Lista(f->qDisp).contains(QStringLiteral("601")));
        Exec("UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 5.22 WHERE IDLOTE = 601");
      }
      // the net quantity as it stands at confirmation
      Exec("UPDATE ZLOTEPRDCOMPL SET QUANTIDADELIQUIDA = 6 WHERE IDLOTE = 601");
      confirma(f, c.Mistas ? QStringList{mistas} : QStringList{});
    });
    EXPECT_NEAR(Item("QUANTIDADE")->AsFloat(), c.Quantidade, 1e-9);
    EXPECT_DOUBLE_EQ(Item("PRECOUNITARIO")->AsFloat(), c.Preco);
    EXPECT_EQ(Item("CAMPOLIVRE")->AsString(), QString::fromLatin1(c.CampoLivre));
    // Confirming also clears the references written for this sale.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZTEMPLOTE3")), 0);
    // The sale is not saved: the item's changes are dropped first, then the movement, and the next
    // pass makes its own.
    Modulo->TItmMov()->Cancel();
    Modulo->Cancelar();
  }
}

// Cancel leaves the item and its lot rows and drops from the selection what the database
// does not hold for the item.
TEST_P(SelecaoLotes, CancelKeepsTheItem)
{
  LotesVenda([this](const QString& S, const QVariantList& V) { Exec(S, V); });
  Venda();
  // Gives the item a lot row that exists only in the module. The form must show it as already
  // selected when it opens.
  NovoLote(1, 605, 5.22);
  Abre([&](TfLotesCustom* f) {
    EXPECT_EQ(Lista(f->qSel), QStringLiteral("605"));
    EXPECT_EQ(f->lblTotalMetragem->text(), QStringLiteral("5.22"));
    // Adds 601, the one lot still available, so the total becomes 2 x 5.22 = 10.44.
    QTest::mouseClick(f->btnRemoveAll, Qt::LeftButton);
    EXPECT_EQ(Lista(f->qSel), QStringLiteral("601,605"));
    // the totals beside the list: units, square metres and the lots' weights
    EXPECT_EQ(QStringList({f->lblTotalUnd->text(), f->lblTotalMetragem->text(), f->lblPesoLiq->text(),
                           f->lblPesoBruto->text()}),
              QStringList(
                  {QStringLiteral("2"), QStringLiteral("10.44"), QStringLiteral("200"), QStringLiteral("220")}));
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma cancelar ? "));
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
  });
  // Still the 1 given by Venda, neither 5.22 nor 10.44.
  EXPECT_DOUBLE_EQ(Item("QUANTIDADE")->AsFloat(), 1);
  // The sale was never saved, so the database holds no lot for its item and even 605 leaves the
  // temporary selection, while the module's own row for 605 remains.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZTEMPLOTE2")), 0);
  TDataSet* lotes = Ds("TItmLotePrd");
  lotes->First();
  EXPECT_EQ(lotes->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), 605);
}

// "Atualização de Múltiplos Registros" beside the Selected list: refused with no marked
// row; otherwise the marked Selected lot (and only it) goes to the multi-lot update, whose
// change the Selected list shows when it comes back, on the row it was on.
TEST_P(SelecaoLotes, MultiLotUpdateOfTheMarkedSelectedLots)
{
  LotesVenda([this](const QString& S, const QVariantList& V) { Exec(S, V); });
  Exec("INSERT INTO ZLOCALIZACAO (CODCOLIGADA, CODLOCALIZACAO, DESCRICAO, ATIVO) VALUES (1, 'P7', 'Pátio 7', 1)");
  // Constructed for its lifetime alone: nothing below names it, but it exists until the test ends,
  // while the windows are open.
  TdmLotesCustom lotes;
  Venda();
  // Abre would cancel the update window, so this test has its own hook. It is entered again while
  // the selection form's steps are still running, when the click on btnMultiUpdate opens that
  // window.
  FGancho = SetModalFormHook([](TForm* F) {
    if (auto* w = qobject_cast<TfwMultiplosReg*>(F)) {
      // one lot: its number may change; no product name came with it, so the thickness
      // is asked
      EXPECT_TRUE(w->edNumero->isEnabled());
      QTest::mouseClick(w->btnNext, Qt::LeftButton);
      EXPECT_TRUE(w->edEspessuraLiquida->isVisibleTo(w));
      w->dbCodLocalizacao->setFocus();
      QTest::keyClicks(w->dbCodLocalizacao, QStringLiteral("P7"));
      QTest::mouseClick(w->btnNext, Qt::LeftButton);
      QTest::mouseClick(w->btnNext, Qt::LeftButton);
      // Only the last click on Next raises the question, so the answer is queued just before it.
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma aplicar as alterações ?"));
      QTest::mouseClick(w->btnNext, Qt::LeftButton);
      return;
    }
    if (auto* d = qobject_cast<TDlgGFiltros*>(F)) {
      d->btnTodos->click();
      return;
    }
    auto* f = qobject_cast<TfLotesCustom*>(F);
    if (!f) {
      F->SetModalResult(mrCancel);
      return;
    }
    QTest::mouseClick(f->btnRemoveAll, Qt::LeftButton);
    EXPECT_EQ(Lista(f->qSel), QStringLiteral("601,605"));
    // the totals beside the list: units, square metres and the lots' weights
    EXPECT_EQ(QStringList({f->lblTotalUnd->text(), f->lblTotalMetragem->text(), f->lblPesoLiq->text(),
                           f->lblPesoBruto->text()}),
              QStringList(
                  {QStringLiteral("2"), QStringLiteral("10.44"), QStringLiteral("200"), QStringLiteral("220")}));
    EXPECT_EQ(f->btnMultiUpdate->toolTip(), QStringLiteral("Atualização de Múltiplos Registros"));
    {
      // The block ends this script before the next click on the same button, which should open the
      // update window and not the warning.
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Nenhum registro selecionado !"));
      QTest::mouseClick(f->btnMultiUpdate, Qt::LeftButton);
    }
    f->GridSel->setFocus();
    // The first row is marked and the cursor then moves to the second, which stays unmarked.
    // Marked lot and current lot differ, so an update that went by the cursor would change the
    // wrong one.
    QTest::keyClick(f->GridSel, Qt::Key_Home);
    QTest::keyClick(f->GridSel, Qt::Key_Space);
    QTest::keyClick(f->GridSel, Qt::Key_Down);
    const QString cursor = f->qSel->FieldByName(QStringLiteral("IDLOTE"))->AsString();
    QTest::mouseClick(f->btnMultiUpdate, Qt::LeftButton);
    // back on the row under the cursor
    EXPECT_EQ(f->qSel->FieldByName(QStringLiteral("IDLOTE"))->AsString(), cursor);
    // The typed code P7 comes back as the description of its ZLOCALIZACAO row. Only 601 has it,
    // and the location of 605, the row under the cursor, is still empty.
    QStringList locais;
    for (f->qSel->First(); !f->qSel->Eof(); f->qSel->Next())
      locais << f->qSel->FieldByName(QStringLiteral("IDLOTE"))->AsString() + u'=' +
                    f->qSel->FieldByName(QStringLiteral("DESLOCALIZACAO"))->AsString();
    locais.sort();
    EXPECT_EQ(locais, (QStringList{"601=Pátio 7", "605="}));
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma cancelar ? "));
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
  });
  TfQXSMDI::RunTarget(QStringLiteral("TfLotesCustom"));
  SetModalFormHook(FGancho);
  // The change is stored in the lot itself and logged once, and cancelling the selection
  // afterwards does not undo it.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE CODLOCALIZACAO = 'P7'")), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOGLOTEPRD WHERE CAMPO = 'CODLOCALIZACAO'")), 1);
}

// "Detalhamento de Informações" of the Selected lot under the cursor, shown modally by the
// detail button: a weight typed there is saved with the lot.
TEST_P(SelecaoLotes, DetailOfTheSelectedLot)
{
  LotesVenda([this](const QString& S, const QVariantList& V) { Exec(S, V); });
  TdmLotesCustom lotes;
  Venda();
  QString detalhado;
  // Captures the test's locals by reference, so it has to be replaced before they go out of scope.
  FGancho = SetModalFormHook([&](TForm* F) {
    if (auto* d = qobject_cast<TDlgGFiltros*>(F)) {
      d->btnTodos->click();
      return;
    }
    if (auto* d = qobject_cast<TfdLotesCustom*>(F)) {
      detalhado = d->cIDLOTE->text();
      // Qt gives keyboard focus only within the active window. The existing weight is selected so
      // that typing replaces it; otherwise 321 would be joined to the 110 already there.
      QApplication::setActiveWindow(d);
      d->cPESOBRUTO->setFocus();
      d->cPESOBRUTO->selectAll();
      QTest::keyClicks(d->cPESOBRUTO, QStringLiteral("321"));
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma salvar  ?"));
      QTest::mouseClick(d->btnSalvar, Qt::LeftButton);
      // The weight is stored by now, so closing with mrCancel loses nothing.
      d->SetModalResult(mrCancel);
      return;
    }
    auto* f = qobject_cast<TfLotesCustom*>(F);
    if (!f) {
      F->SetModalResult(mrCancel);
      return;
    }
    QTest::mouseClick(f->btnRemoveAll, Qt::LeftButton);
    f->GridSel->setFocus();
    // Moves to the second row, so a detail window that simply opened the first lot would fail the
    // comparison below.
    QTest::keyClick(f->GridSel, Qt::Key_Home);
    QTest::keyClick(f->GridSel, Qt::Key_Down);
    const QString cursor = f->qSel->FieldByName(QStringLiteral("IDLOTE"))->AsString();
    QTest::mouseClick(f->btnedit, Qt::LeftButton);
    EXPECT_EQ(detalhado, cursor);
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma cancelar ? "));
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
  });
  TfQXSMDI::RunTarget(QStringLiteral("TfLotesCustom"));
  SetModalFormHook(FGancho);
  // Has to stop the test, because the id is appended to the SQL text below and an empty one would
  // leave the statement incomplete.
  ASSERT_FALSE(detalhado.isEmpty());
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE PESOBRUTO = 321 AND IDLOTE = ") + detalhado),
            1);
}

}  // namespace

// The TEST_P cases run only through an instantiation, whereas the plain TEST for the filter text
// needs none.
QX_INSTANTIATE_DB_TEST(SelecaoLotes);
