// The item form's "Lote" page as a person selling slabs uses it: a pending movement opened
// from its list, a new item typed, lots included, found, changed and removed on the page,
// pieces applied, quantity and measure taken from the lots; Salvar stores the item's lots.
#include "MovimentoMenuFixture.h"
#include "LookupTyping.h"
#include "MDParametros.h"
#include "MDdItemMovimento.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

class LotesDoItem : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TTMV SET CODLOC = '01.001', CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = "
             "'ZERO' WHERE CODCOLIGADA = 1 AND CODTMV IN ('1.2.01', '2.2.01')",
             "UPDATE TITMTMV SET CONSISTELOTE = 1, QUALTIPOUNID = 'E', QUALCODIGOIT = '0', BUSCARPRECOEM = 1, "
             "CADASTRAUNID = 1, EDICAOPRECO = 'E' WHERE CODCOLIGADA = 1 AND CODTMV IN ('1.2.01', '2.2.01')",
             "UPDATE TITMTMV SET EFEITOSALDOA2 = 'A' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "UPDATE TITMTMV SET EFEITOSALDOA2 = 'D' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', "
             "'0')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', "
             "'M2', 1)",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('ML', 'Metro Linear', 'M2', "
             "2)",
             // a block, slabs and standardised cut pieces, each kind by the first table
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, ULTIMONIVEL, CODUNDCONTROLE, "
             "CODTB1FAT, CONTROLADOPORLOTE) VALUES (1, 10, '01.001', 'Bloco Preto', 100, 1, 'M2', '01', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, ULTIMONIVEL, CODUNDCONTROLE, "
             "CODTB1FAT, CONTROLADOPORLOTE) VALUES (1, 11, '01.002', 'Chapa Preta', 50, 1, 'M2', '02', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, ULTIMONIVEL, CODUNDCONTROLE, "
             "CODTB1FAT, CONTROLADOPORLOTE) VALUES (1, 12, '01.003', 'Recortado Preto', 80, 1, 'M2', '04', 1)",
             "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD) VALUES (1, 'TTB1')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 1, '01', 'Blocos')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 2, '02', 'Chapas')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 4, '04', "
             "'Recortados')",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0)",
             "INSERT INTO TSTATUSLOTEPRDTMV (CODCOLIGADA, IDSTATUS, CODTMV) VALUES (1, 1, '1.2.01')",
             "INSERT INTO TSTATUSLOTEPRDTMV (CODCOLIGADA, IDSTATUS, CODTMV) VALUES (1, 1, '2.2.01')",
         })
      Exec(QString::fromUtf8(sql));
    // the lots in stock at branch 1, location 01.001: id, product, number, balance, net
    // length and height, gross length and height
    const struct {
      int IdLote;
      int IdPrd;
      const char* Numero;
      double Saldo;
      double C, A, CB, AB;
    } lotes[] = {{100, 11, "L100", 5.22, 2.9, 1.8, 3, 1.9}, {101, 11, "L101", 5.22, 2.9, 1.8, 3, 1.9},
                 {102, 11, "L102", 3, 2, 1.5, 2, 1.5},      {200, 12, "R200", 4, 1, 0.5, 1, 0.5},
                 {201, 12, "R201", 4, 1, 1.5, 1, 1.5},      {202, 12, "R202", 4, 1, 2, 1, 2}};
    for (const auto& l : lotes) {
      ExecV(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, :1, :2, 1, "
                           ":3)"),
            {l.IdLote, QString::fromLatin1(l.Numero), l.IdPrd});
      ExecV(QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) "
                           "VALUES (1, :1, 1, '01.001', :2, :3)"),
            {l.IdPrd, l.IdLote, l.Saldo});
      ExecV(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, IDPRD, CONFIRMADO, COMPRIMENTOLIQUIDO, "
                           "ALTURALIQUIDA, COMPRIMENTOBRUTO, ALTURABRUTA) VALUES (1, :1, :2, 1, :3, :4, :5, :6)"),
            {l.IdLote, l.IdPrd, l.C, l.A, l.CB, l.AB});
    }
    // a pending sale and a pending purchase at the yard
    Movimento(500, "2.2.01", 1, "000500", 0);
    Movimento(501, "1.2.01", 1, "000501", 0);
    Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', DATASAIDA = DATAEMISSAO WHERE IDMOV IN (500, 501)"));
    LimpaCachesDoModulo();
  }
  void TearDown() override
  {
    if (fdItemMovimento) {
      if (TDataSet* d = fdItemMovimento->GetDataSet(); d && (d->State() == dsEdit || d->State() == dsInsert))
        d->Cancel();
      fdItemMovimento->SetModalResult(mrCancel);
      fdItemMovimento->OnCloseQuery = nullptr;
      fdItemMovimento->Close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    MovimentoMenu::TearDown();
  }

  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }

  // The movement opened from its list with Editar.
  TfdMDMovimento* Abre(const char* Comando, const QString& CodTmv, int IdMov)
  {
    TfvMovimento* v = AbreVisao(Comando, CodTmv, QStringLiteral("1"));
    if (!v || !v->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(v, "btnEditar");
  }

  // The item form on a new item of the product, its quantity typed (none when empty).
  TfdItemMovimento* NovoItem(TfdMDMovimento* F, const QString& Produto, const QString& Quantidade)
  {
    QTest::mouseClick(F->btnNovoItem, Qt::LeftButton);
    QCoreApplication::processEvents();
    TfdItemMovimento* item = fdItemMovimento;
    if (!item)
      return nullptr;
    TypeIntoSearch(item->cCODIGOPRD, Produto);
    QCoreApplication::processEvents();
    if (!Quantidade.isEmpty())
      Digita(item->cQUANTIDADE, Quantidade);
    return item;
  }

  // A click on the page's tab.
  static void Pagina(TfdItemMovimento* Item, QWidget* Pagina)
  {
    QTabBar* barra = Item->PageCtrl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(Item->PageCtrl->indexOf(Pagina)).center());
    QCoreApplication::processEvents();
  }

  static void Clique(QAbstractButton* B)
  {
    QTest::mouseClick(B, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // Typed into the lot finder and Enter.
  static void Localiza(TfdItemMovimento* Item, const QString& Numero)
  {
    Item->edLocalizaLote->setFocus();
    Item->edLocalizaLote->clear();
    QTest::keyClicks(Item->edLocalizaLote, Numero);
    QTest::keyClick(Item->edLocalizaLote, Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  // "Quantidade:" typed over and "Incluir".
  static void Inclui(TfdItemMovimento* Item, const QString& Quantidade = QString())
  {
    if (!Quantidade.isNull()) {
      Item->edQuantidadeLote->setFocus();
      Item->edQuantidadeLote->selectAll();
      QTest::keyClicks(Item->edQuantidadeLote, Quantidade);
    }
    Clique(Item->btnIncluirLote);
  }

  // The item's chosen lots: "NUMLOTE=QUANTIDADE2" in the grid's order.
  static QString Escolhidos(TfdItemMovimento* Item)
  {
    QStringList r;
    TDataSet* d = Item->dsItmLotePrd->DataSet();
    const TBookmark marca = d->GetBookmark();
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QStringLiteral("NUMLOTE"))->AsString() + u'=' +
               DbConvert::FloatToStr(d->FieldByName(QStringLiteral("QUANTIDADE2"))->AsFloat());
    if (d->BookmarkValid(marca))
      d->GotoBookmark(marca);
    return r.join(u' ');
  }

  // A click on a row of the chosen lots, with Ctrl to add it to the selection.
  static void MarcaLinha(TfdItemMovimento* Item, int Linha, Qt::KeyboardModifiers Mod = {})
  {
    TQXSDBGrid* g = Item->grdLotesSelecionados;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Mod, g->visualRect(g->model()->index(Linha, 0)).center());
    QCoreApplication::processEvents();
  }

  // An edit's whole text typed over, as a user selecting it first, and the edit left.
  static void Redigita(QLineEdit* E, const QString& Texto)
  {
    QApplication::setActiveWindow(E->window());
    E->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    E->selectAll();
    QTest::keyClicks(E, Texto);
    QTest::keyClick(E, Qt::Key_Tab);
    QCoreApplication::processEvents();
  }

  QString Texto(TfdItemMovimento* Item, const char* Campo) const
  {
    return Item->GetDataSet()->FieldByName(QLatin1String(Campo))->AsString();
  }
};

// A sale of slabs: the page offers the lots of the product at the yard; each lot's balance is
// offered, the difference caps what is included, a zero difference and bad quantities are
// refused, a lot is found by the start of its number, a chosen lot's quantity changed and a
// lot removed; Salvar stores the item's lots, and the reopened item shows them.
TEST_P(LotesDoItem, SlabsChosenOnTheLotPageAndStored)
{
  TfdMDMovimento* f = Abre("mnuVendas", QStringLiteral("2.2.01"), 500);
  ASSERT_TRUE(f);
  TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.002"), QStringLiteral("8"));
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->PageCtrl->isTabVisible(item->PageCtrl->indexOf(item->tsLote)));
  EXPECT_FALSE(item->btnCaixas->isHidden());
  EXPECT_FALSE(item->btnAtualizaMetragem->isHidden());
  EXPECT_FALSE(item->btnDetalhaItem->isHidden());
  // no ZPARAMTMV row for the sale: no stone routine
  EXPECT_TRUE(item->btnCustom->isHidden());
  EXPECT_TRUE(item->btnAtualizaQtdLotes->isHidden());

  Pagina(item, item->tsLote);
  ASSERT_EQ(item->PageCtrl->currentWidget(), item->tsLote);
  EXPECT_EQ(item->grdLotesDisponiveis->model()->rowCount(), 3);
  EXPECT_EQ(item->edDiferenca->text(), QStringLiteral("8"));
  // an exit offers the current lot's balance
  EXPECT_EQ(item->edQuantidadeLote->text(), QStringLiteral("5,22"));
  Inclui(item);
  EXPECT_EQ(Escolhidos(item), QStringLiteral("L100=5,22"));
  EXPECT_EQ(item->edDiferenca->text(), QStringLiteral("2,78"));
  EXPECT_EQ(QApplication::focusWidget(), item->edLocalizaLote);

  Localiza(item, QStringLiteral("l101"));
  EXPECT_EQ(item->dsLotePrd->DataSet()->FieldByName(QStringLiteral("NUMLOTE"))->AsString(), QStringLiteral("L101"));
  EXPECT_EQ(item->edQuantidadeLote->text(), QStringLiteral("5,22"));
  // 5.22 typed, 2.78 left: the difference is included
  Inclui(item);
  EXPECT_EQ(Escolhidos(item), QStringLiteral("L100=5,22 L101=2,78"));
  EXPECT_EQ(item->edDiferenca->text(), QStringLiteral("0"));

  // refusals: nothing changes
  const struct {
    const char* Digitado;
    const char* Mensagem;
  } recusas[] = {{nullptr, "Impossível incluir item de lote com quantidade zero!"},
                 {"0", "Quantidade deve ser maior que zero."},
                 {"abc", "Quantidade inválida."}};
  for (const auto& r : recusas) {
    SCOPED_TRACE(r.Mensagem);
    Base->Answer(mrOk, QString::fromUtf8(r.Mensagem));
    Inclui(item, r.Digitado ? QString::fromLatin1(r.Digitado) : QString());
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(Escolhidos(item), QStringLiteral("L100=5,22 L101=2,78"));
  }
  Base->Answer(mrOk, QStringLiteral("Lote número X9 inexistente ou não disponível."));
  Localiza(item, QStringLiteral("X9"));
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_TRUE(item->edLocalizaLote->text().isEmpty());

  // the second chosen lot's quantity: zero refused, 2,5 kept
  MarcaLinha(item, 1);
  Base->Answer(mrOk, QStringLiteral("Quantidade deve ser maior que zero."));
  Redigita(item->cQUANTIDADE2, QStringLiteral("0"));
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Escolhidos(item), QStringLiteral("L100=5,22 L101=2,78"));
  MarcaLinha(item, 1);
  Redigita(item->cQUANTIDADE2, QStringLiteral("2,5"));
  EXPECT_EQ(Escolhidos(item), QStringLiteral("L100=5,22 L101=2,5"));
  EXPECT_EQ(item->edDiferenca->text(), QStringLiteral("0,28"));

  // the first one removed
  MarcaLinha(item, 0);
  Clique(item->btnExcluirLote);
  EXPECT_EQ(Escolhidos(item), QStringLiteral("L101=2,5"));
  EXPECT_EQ(item->edDiferenca->text(), QStringLiteral("5,5"));

  Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
  Clique(item->btnOK);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(fdItemMovimento, nullptr);
  Clique(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = 500")).toInt(), 1);
  EXPECT_NEAR(Valor(QStringLiteral("SELECT QUANTIDADE2 FROM TITMLOTEPRD WHERE IDMOV = 500 AND IDLOTE = 101")).toDouble(),
              2.5, 1e-9);
  EXPECT_NEAR(Valor(QStringLiteral("SELECT QUANTIDADE FROM TITMMOV WHERE IDMOV = 500")).toDouble(), 8, 1e-9);

  // the item reopened from the list of items shows its lot
  QTest::mouseClick(f->btnEditarItem, Qt::LeftButton);
  QCoreApplication::processEvents();
  item = fdItemMovimento;
  ASSERT_TRUE(item);
  Pagina(item, item->tsLote);
  EXPECT_EQ(Escolhidos(item), QStringLiteral("L101=2,5"));
  EXPECT_EQ(item->edDiferenca->text(), QStringLiteral("5,5"));
}

// Including a lot already chosen adds to its quantity on an exit and on an entry alike; an
// entry offers the remaining difference.
TEST_P(LotesDoItem, ReincludedLotGrowsOnEntryAndExitTypes)
{
  const struct {
    const char* Comando;
    const char* Tipo;
    int IdMov;
    const char* Oferta;
  } casos[] = {{"mnuVendas", "2.2.01", 500, "5,22"}, {"mnuCompras", "1.2.01", 501, "10"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    TfdMDMovimento* f = Abre(c.Comando, QString::fromLatin1(c.Tipo), c.IdMov);
    ASSERT_TRUE(f);
    TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.002"), QStringLiteral("10"));
    ASSERT_TRUE(item);
    Pagina(item, item->tsLote);
    Localiza(item, QStringLiteral("L100"));
    EXPECT_EQ(item->edQuantidadeLote->text(), QString::fromLatin1(c.Oferta));
    Inclui(item, QStringLiteral("2"));
    Localiza(item, QStringLiteral("L100"));
    Inclui(item, QStringLiteral("3"));
    EXPECT_EQ(Escolhidos(item), QStringLiteral("L100=5"));
    EXPECT_EQ(item->edDiferenca->text(), QStringLiteral("5"));
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    Clique(item->btnOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clique(f->btnSalvar);
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_NEAR(Valor(QStringLiteral("SELECT QUANTIDADE2 FROM TITMLOTEPRD WHERE IDMOV = :1 AND IDLOTE = 100"),
                      {c.IdMov})
                    .toDouble(),
                5, 1e-9);
    f->OnCloseQuery = nullptr;
    f->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// "Aplicar" with 3 pieces on two selected cut-piece lots: each becomes its gross area times
// 3, the item's quantity their sum plus the other lot, its free field the pieces. Pieces that
// overflow the second lot's quantity leave every lot and the item as they were.
TEST_P(LotesDoItem, PiecesAppliedToSelectedLotsAllOrNothing)
{
  TfdMDMovimento* f = Abre("mnuVendas", QStringLiteral("2.2.01"), 500);
  ASSERT_TRUE(f);
  TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.003"), QStringLiteral("20"));
  ASSERT_TRUE(item);
  Pagina(item, item->tsLote);
  for (const char* l : {"R200", "R201", "R202"}) {
    Localiza(item, QString::fromLatin1(l));
    Inclui(item, QStringLiteral("1"));
  }
  ASSERT_EQ(Escolhidos(item), QStringLiteral("R200=1 R201=1 R202=1"));

  MarcaLinha(item, 0);
  MarcaLinha(item, 1, Qt::ControlModifier);
  ASSERT_EQ(item->grdLotesSelecionados->SelectedRows(), (QList<int>{0, 1}));
  Base->Answer(mrOk, QStringLiteral("Valor monetário fora do limite permitido (±922.337.203.685.477,5807)."));
  Redigita(item->edQtdPecas, QStringLiteral("1000000000000000"));
  Clique(item->btnAplicar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Escolhidos(item), QStringLiteral("R200=1 R201=1 R202=1"));
  EXPECT_EQ(Texto(item, "QUANTIDADE"), QStringLiteral("20"));
  EXPECT_EQ(Texto(item, "CAMPOLIVRE"), QString());

  MarcaLinha(item, 0);
  MarcaLinha(item, 1, Qt::ControlModifier);
  Redigita(item->edQtdPecas, QStringLiteral("3"));
  Clique(item->btnAplicar);
  EXPECT_EQ(Escolhidos(item), QStringLiteral("R200=1,5 R201=4,5 R202=1"));
  EXPECT_NEAR(item->GetDataSet()->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat(), 7, 1e-9);
  EXPECT_EQ(Texto(item, "CAMPOLIVRE"), QStringLiteral("6"));
}

// The stone buttons: the item's quantity from its lots, its measure by the unit's ratio
// (area for a ratio of 1, length above 1), and "Caixas" on a block only warns.
TEST_P(LotesDoItem, QuantityAndMeasureFromTheLotsAndBoxesOnABlock)
{
  Exec(QStringLiteral("INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES) VALUES (1, '2.2.01', 1)"));
  TfdMDMovimento* f = Abre("mnuVendas", QStringLiteral("2.2.01"), 500);
  ASSERT_TRUE(f);
  TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.002"), QStringLiteral("10"));
  ASSERT_TRUE(item);
  ASSERT_FALSE(item->btnAtualizaQtdLotes->isHidden());
  EXPECT_FALSE(item->btnCustom->isHidden());
  Pagina(item, item->tsLote);
  Localiza(item, QStringLiteral("L100"));
  Inclui(item, QStringLiteral("2"));
  Localiza(item, QStringLiteral("L101"));
  Inclui(item, QStringLiteral("3"));
  Clique(item->btnAtualizaQtdLotes);
  EXPECT_EQ(Texto(item, "QUANTIDADE"), QStringLiteral("5"));
  EXPECT_EQ(Texto(item, "CAMPOLIVRE"), QStringLiteral("2"));
  EXPECT_EQ(item->edDiferenca->text(), QStringLiteral("0"));

  // 2 pieces of each lot: 2 x 2.9 x 1.8 twice by square metres, 2 x 2.9 twice by the metre
  const struct {
    const char* Unidade;
    double Esperado;
  } casos[] = {{"M2", 20.88}, {"ML", 11.6}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Unidade);
    Pagina(item, item->tsIdentificacao);
    TypeIntoSearch(item->cCODUND, QString::fromLatin1(c.Unidade));
    QCoreApplication::processEvents();
    ASSERT_EQ(Texto(item, "CODUND"), QString::fromLatin1(c.Unidade));
    Clique(item->btnAtualizaMetragem);
    EXPECT_NEAR(item->GetDataSet()->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat(), c.Esperado, 1e-9);
  }
  Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
  Clique(item->btnOK);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // a block: the boxes only warn, and a page entered without a quantity sends back
  item = NovoItem(f, QStringLiteral("01.001"), QString());
  ASSERT_TRUE(item);
  Base->Answer(mrOk, QStringLiteral("Somente Recortados Padronizados fazem vínculo de Caixas ! "));
  Clique(item->btnCaixas);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  Base->Answer(mrOk, QStringLiteral("Preencher o campo quantidade!"));
  Pagina(item, item->tsLote);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(item->PageCtrl->currentWidget(), item->tsIdentificacao);
}

// A return of a sale raises stock and checks the lot's party: a lot kept for another party is
// refused and nothing is chosen; a lot of no party is taken.
TEST_P(LotesDoItem, LotOfAnotherPartyRefusedOnAReturn)
{
  for (const char* sql : {"UPDATE TITMTMV SET EFEITOSALDOA2 = 'A' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
                          "UPDATE TTMVEXT SET CONSISTECFOLOTEMOV = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
                          "UPDATE TLOTEPRD SET CODCOLCFO = 1, CODCFO = 'F002' WHERE CODCOLIGADA = 1 AND IDLOTE = 100"})
    Exec(QString::fromLatin1(sql));
  LimpaCachesDoModulo();
  TfdMDMovimento* f = Abre("mnuVendas", QStringLiteral("2.2.01"), 500);
  ASSERT_TRUE(f);
  TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.002"), QStringLiteral("4"));
  ASSERT_TRUE(item);
  Pagina(item, item->tsLote);
  // an entry offers the difference
  EXPECT_EQ(item->edQuantidadeLote->text(), QStringLiteral("4"));
  Localiza(item, QStringLiteral("L100"));
  Base->Answer(mrOk, QStringLiteral("Lote L100 é específico para o fornecedor F002."));
  Inclui(item);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Escolhidos(item), QString());
  Localiza(item, QStringLiteral("L101"));
  Inclui(item);
  EXPECT_EQ(Escolhidos(item), QStringLiteral("L101=4"));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(LotesDoItem);
