// The balance dialog as a user opens it from Cadastros > Produtos/Serviços, "Saldos".
#include "ProdutoJanelasFixture.h"
#include "MDdSaldoPrd.h"
#include "MDParametros.h"
#include "MDProducaoEstoque.h"
#include "MDRegistroEstoque.h"
#include "Main.h"
#include "PLPluginMan.h"
#include "QXSViewTools.h"
#include "TempRoot.h"
#include "UiScript.h"
#include <QtCore/QBuffer>
#include <QtCore/QScopeGuard>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QPushButton>

namespace {

class SaldoPrdJanela : public ProdutoJanelas {
protected:
  void SetUp() override
  {
    FConsultas = ConsultasProduto();
    ProdutoJanelas::SetUp();
    RegistraSaldoPrd();
    // the parameters read from this test's database, which makes their row
    LimpaParametrosGerais();
    Parametro("NOMESALDO5PROD", QStringLiteral("Consignado"));
    for (const char* sql : {
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 7, 'Filial Sete', 'Sete')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 7, 'P1', 'Pátio Norte')",
             "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '1.1.01', 'Compra')",
             "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, EFEITOSALDOA2) VALUES (1, '1.1.01', 'A')",
             "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '2.1.01', 'Pedido')",
             "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, EFEITOSALDOA4) VALUES (1, '2.1.01', 'A')",
         })
      Exec(QString::fromUtf8(sql));
    Produto(9, "01.009", "Granito Ocre");
    Exec(QStringLiteral("UPDATE TPRD SET CONTROLADOPORLOTE = 1 WHERE IDPRD = 9"));
    Exec(
        QStringLiteral("INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFISICO5) "
                       "VALUES (1, 9, 7, 'P1', 12.5, 3)"));
    Exec(
        QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, 40, 9, "
                       "'L-40', NULL)"));
    Exec(
        QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDLOTE, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) "
                       "VALUES (1, 40, 9, 7, 'P1', 4)"));
    // movements of the product: one at the end date's last minute, one at the next day's midnight
    const struct {
      int Id;
      const char* Tipo;
      QDateTime Data;
    } movs[] = {{1, "1.1.01", QDateTime(QDate(2024, 5, 10), QTime(23, 59))},
                {2, "1.1.01", QDateTime(QDate(2024, 5, 11), QTime(0, 0))},
                {3, "2.1.01", QDateTime(QDate(2024, 5, 10), QTime(9, 0))}};
    for (const auto& m : movs) {
      ExecSQLCommandDB(Db,
                       QStringLiteral(
                           "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, STATUS, CODFILIAL, CODLOC, "
                           "DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 7, 'P1', :4)"),
                       {m.Id, QString::fromLatin1(m.Tipo), QStringLiteral("00%1").arg(m.Id), m.Data});
      ExecSQLCommandDB(Db,
                       QStringLiteral(
                           "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES (1, :1, 1, "
                           "9, 2)"),
                       {m.Id});
    }
  }
  void TearDown() override
  {
    ProdutoJanelas::TearDown();
    UnregisterModuleService(QStringLiteral("TfdSaldoPrd.MostraSaldoPrd"));
    ConsultasProduto() = FConsultas;
  }
  // The values of a grid's column, rows joined by ",".
  static QString Coluna(TQXSDBGrid* G, const char* Campo)
  {
    QStringList r;
    TDataSet* d = G->DataSet();
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QLatin1String(Campo))->DisplayText();
    return r.join(u',');
  }

  // The fields of a grid's columns, as the user sees them.
  static QString Colunas(TQXSDBGrid* G)
  {
    QStringList r;
    for (int i = 0; i < G->ColumnCount(); ++i)
      r << G->Columns(i)->FieldName;
    return r.join(u',');
  }
  // A click on a row of a grid, as a user makes it.
  static void ClicaLinha(TQXSDBGrid* G, int Linha, bool Duplo = false)
  {
    const QRect r = G->visualRect(G->model()->index(Linha, 0));
    ASSERT_TRUE(r.isValid()) << "row " << Linha;
    QTest::mouseClick(G->viewport(), Qt::LeftButton, {}, r.center());
    if (Duplo)
      QTest::mouseDClick(G->viewport(), Qt::LeftButton, {}, r.center());
  }

private:
  TConsultasProduto FConsultas;
};

// The product's balances per location and lot under the company's slot names; a second
// opening is refused; the movements tab searches by slot and by date range, the end date
// counted up to its last minute only.
TEST_P(SaldoPrdJanela, BalancesLotsAndMovementsOfTheProduct)
{
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  ASSERT_TRUE(lista->btnSaldos->isEnabled());
  bool aberto = false;
  qxui::Script s;
  s.Answer(mrOk,
           QStringLiteral("Não é possível executar esta operação. Já existe uma janela \"Saldos e Custos\" aberta."));
  s.Answer(mrOk, QStringLiteral("Obrigatório informar o filtro por Saldo!"));
  s.Answer(mrOk, QStringLiteral("Movimentos do tipo 2.1.01 não afetam o Saldo Atual"));
  When<TfdSaldoPrd>([&](TfdSaldoPrd* D) {
    aberto = true;
    EXPECT_EQ(D->windowTitle(), QStringLiteral("01.009 - Granito Ocre"));
    // no production module, no plug-in command: neither its tab nor the custom button
    EXPECT_EQ(D->tsProducao, nullptr);
    EXPECT_FALSE(D->btnCustom->isVisibleTo(D));
    TDataSet* saldos = D->gridSaldos->DataSet();
    EXPECT_EQ(saldos->FieldByName(QStringLiteral("SALDOFISICO2"))->DisplayLabel, QStringLiteral("Saldo Atual"));
    EXPECT_EQ(saldos->FieldByName(QStringLiteral("SALDOFISICO5"))->DisplayLabel, QStringLiteral("Consignado"));
    EXPECT_EQ(Coluna(D->gridSaldos, "NOMELOCAL"), QStringLiteral("Pátio Norte"));
    EXPECT_EQ(Coluna(D->gridSaldos, "NOMEFILIAL"), QStringLiteral("Sete"));
    EXPECT_EQ(saldos->FieldByName(QStringLiteral("SALDOFISICO2"))->AsFloat(), 12.5);
    EXPECT_TRUE(D->pcSaldos->isTabVisible(D->pcSaldos->indexOf(D->tsSaldoLote)));
    EXPECT_EQ(Coluna(D->gridSaldosLote, "NUMLOTE"), QStringLiteral("L-40"));
    EXPECT_EQ(D->gridSaldosLote->DataSet()->FieldByName(QStringLiteral("SALDOFISICO2"))->AsFloat(), 4);
    EXPECT_EQ(D->gridConsolidado->DataSet()->FieldByName(QStringLiteral("SALDOFISICO5"))->AsFloat(), 3);

    // a second opening while this one shows
    TfdSaldoPrd::MostraSaldoPrd(9, true);

    D->pcPrincipal->setCurrentWidget(D->tsMovimentos);
    Clica(D->btnPesquisar);
    D->edDataInicial->setDate(QDate(2024, 5, 1));
    D->edDataFinal->setDate(QDate(2024, 5, 10));
    D->cbSaldo->setCurrentIndex(2);
    D->cbTipoMov->setCurrentIndex(D->cbTipoMov->findData(QStringLiteral("2.1.01")));
    Clica(D->btnPesquisar);
    EXPECT_FALSE(D->qMov->Active());
    D->cbTipoMov->setCurrentIndex(0);
    Clica(D->btnPesquisar);
    EXPECT_EQ(Coluna(D->gridMov, "NUMEROMOV"), QStringLiteral("001"));
    D->cbSaldo->setCurrentIndex(4);
    Clica(D->btnPesquisar);
    EXPECT_EQ(Coluna(D->gridMov, "NUMEROMOV"), QStringLiteral("003"));
    D->Close();
  });
  Clica(lista->btnSaldos);
  EXPECT_TRUE(aberto);
  EXPECT_EQ(fdSaldoPrd, nullptr);
}

// The history tab shows the manufacturer, the long history the company keeps and the
// product's picture, stretched on request; with the production module integrated the
// production tab shows the total it gives; the custom buttons of both dialogs hand the
// product, and from a location row its branch and location, to "ccOnDialogSaldoPrd".
TEST_P(SaldoPrdJanela, HistoryPictureProductionAndCustomButtons)
{
  Parametro("TIPOHISTORICO", 1);
  QImage foto(40, 30, QImage::Format_RGB32);
  foto.fill(Qt::darkGray);
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  foto.save(&b, "PNG");
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GIMAGEM (ID, CODSISTEMA, IMAGEM) VALUES (77, 'T', :1)"), {png});
  for (const char* sql : {
           "INSERT INTO TFAB (CODCOLIGADA, CODFAB, NOME) VALUES (1, 'F1', 'Pedreira Ocre')",
           "UPDATE TPRD SET CODFAB = 'F1', IDIMAGEM = 77 WHERE IDPRD = 9",
           "INSERT INTO TPRDHISTORICO (CODCOLIGADA, IDPRD, HISTORICOCURTO, HISTORICOLONGO) VALUES (1, 9, 'Curto', "
           "'Extraído na pedreira norte')",
           // a second location with its average cost dated
           "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, CUSTOMEDIO, DATACUSTOMEDIO) "
           "VALUES (1, 9, 7, 'P2', 1, 50, '2024-03-05 00:00:00')",
       })
    Exec(QString::fromUtf8(sql));
  const auto integracoes = IntegracoesColigada;
  const auto producao = ProducaoEstoque();
  const auto volta = qScopeGuard([&] {
    IntegracoesColigada = integracoes;
    ProducaoEstoque() = producao;
    LimpaParametrosGerais();
  });
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxFabrix = true;
    return i;
  };
  ProducaoEstoque().QtdEmProducaoPrd = [](int, int IdPrd) { return IdPrd == 9 ? 7.5 : 0.0; };
  LimpaParametrosGerais();
  QStringList chamadas;
  struct Comandos {
    explicit Comandos(QStringList& Chamadas)
    {
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(
          QStringLiteral("Saldos"), QStringLiteral("ccOnDialogSaldoPrd"), 0, 0, [&Chamadas](QObject* P) {
            auto* s = qobject_cast<TPrdSaldoLoc*>(P);
            Chamadas << (s ? QStringLiteral("%1 %2 '%3'").arg(s->IdPrd).arg(s->CodFilial).arg(s->CodLoc) : QString());
          });
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~Comandos() { QXSPlugin()->Commands()->RemoveOwner(this); }
  } comandos(chamadas);

  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  bool aberto = false, local = false;
  When<TfdSaldoPrd>([&](TfdSaldoPrd* D) {
    aberto = true;
    EXPECT_EQ(D->lblFabricante->text(), QStringLiteral("Pedreira Ocre"));
    EXPECT_EQ(D->memHistorico->toPlainText(), QStringLiteral("Extraído na pedreira norte"));
    EXPECT_EQ(D->imgFoto->pixmap().size(), QSize(40, 30));
    D->pcPrincipal->setCurrentWidget(D->tsHistorico);
    D->sbFoto->viewport()->resize(80, 90);
    QTest::mouseClick(D->chkAjustarTamanho, Qt::LeftButton);
    EXPECT_EQ(D->imgFoto->pixmap().width(), 80);
    ASSERT_NE(D->tsProducao, nullptr);
    EXPECT_TRUE(D->lblTotalProducao->text().startsWith(QStringLiteral("Total em Produção: 7")))
        << D->lblTotalProducao->text().toStdString();
    ASSERT_TRUE(D->btnCustom->isVisibleTo(D));
    QTest::mouseClick(D->btnCustom, Qt::LeftButton);

    When<TfdSaldoPrdLoc>([&](TfdSaldoPrdLoc* L) {
      local = true;
      EXPECT_EQ(L->windowTitle(), QStringLiteral("Local: P1 - Filial: 7"));
      // every location of the product, the cursor on the one double-clicked; a cost date
      // shows only when set
      TDataSet* q = L->qryChild;
      EXPECT_EQ(q->RecordCount(), 2);
      EXPECT_EQ(q->FieldByName(QStringLiteral("CODLOC"))->AsString(), QStringLiteral("P1"));
      EXPECT_EQ(q->FieldByName(QStringLiteral("DATACUSTOMEDIO"))->DisplayText(), QString());
      q->Next();
      EXPECT_EQ(q->FieldByName(QStringLiteral("DATACUSTOMEDIO"))->DisplayText(), QStringLiteral("05/03/2024"));
      q->Prior();
      QTest::mouseClick(L->btnCustom, Qt::LeftButton);
      L->Close();
    });
    D->pcPrincipal->setCurrentIndex(0);
    D->gridSaldos->resize(600, 200);
    const QModelIndex i = D->gridSaldos->model()->index(0, 1);
    QTest::mouseClick(D->gridSaldos->viewport(), Qt::LeftButton, {}, D->gridSaldos->visualRect(i).center());
    QTest::mouseDClick(D->gridSaldos->viewport(), Qt::LeftButton, {}, D->gridSaldos->visualRect(i).center());
    D->Close();
  });
  Clica(lista->btnSaldos);
  EXPECT_TRUE(aberto);
  EXPECT_TRUE(local);
  EXPECT_EQ(chamadas, QStringList({QStringLiteral("9 0 ''"), QStringLiteral("9 7 'P1'")}));
}

// With similar products in use the similars tab lists them as "Substituto" or "Similar";
// "Saldo similares" shows the balances of the similar product under the cursor, following
// the cursor, and a location row of it opens "Saldos" for that product.
TEST_P(SaldoPrdJanela, SimilarProductsAndTheirBalances)
{
  Parametro("USAPRDSIMILAR", 1);
  Parametro("CADNIVELESTPROD", 1);
  Produto(10, "01.010", "Granito Ocre Claro");
  Produto(11, "01.011", "Granito Ocre Escuro");
  for (const char* sql : {
           "UPDATE TPRD SET NUMNOFABRIC = 'F-10', ESTOQUEMINIMO1 = 1, ESTOQUEMINIMO2 = 4 WHERE IDPRD = 10",
           "UPDATE TLOC SET NIVELESTOQUE = 2 WHERE CODLOC = 'P1'",
           "INSERT INTO TPRDSIMILAR (CODCOLIGADA, IDPRD, IDPRDSIMILAR, TIPOSIMILAR) VALUES (1, 9, 11, 0)",
           "INSERT INTO TPRDSIMILAR (CODCOLIGADA, IDPRD, IDPRDSIMILAR, TIPOSIMILAR) VALUES (1, 9, 10, 1)",
           "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 10, 7, 'P1', 6)",
           "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, 41, 10, 'L-41')",
           "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDLOTE, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 41, "
           "10, 7, 'P1', 2)",
       })
    Exec(QString::fromUtf8(sql));
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  bool aberto = false, local = false;
  When<TfdSaldoPrd>([&](TfdSaldoPrd* D) {
    aberto = true;
    EXPECT_EQ(D->pcPrincipal->tabText(0), QStringLiteral("Saldos e Custos / Similares "));
    ASSERT_NE(D->tsSimilares, nullptr);
    D->pcSaldos->setCurrentWidget(D->tsSimilares);
    EXPECT_EQ(Colunas(D->gridSimilares), QStringLiteral("CODIGOPRD,NOMEFANTASIA,NUMNOFABRIC,SIMILAR"));
    EXPECT_EQ(Coluna(D->gridSimilares, "CODIGOPRD"), QStringLiteral("01.010,01.011"));
    EXPECT_EQ(Coluna(D->gridSimilares, "SIMILAR"), QStringLiteral("Substituto,Similar"));
    EXPECT_EQ(Coluna(D->gridSimilares, "NUMNOFABRIC"), QStringLiteral("F-10,"));
    EXPECT_TRUE(D->pcSimilares->isHidden());
    ClicaLinha(D->gridSimilares, 0);
    QTest::mouseClick(D->btnSaldoSimilar, Qt::LeftButton);
    EXPECT_TRUE(D->pnlSaldoSimilar->isHidden());
    ASSERT_TRUE(D->pcSimilares->isVisible());
    EXPECT_EQ(D->pcSimilares->height(), 160);
    EXPECT_EQ(D->gridSaldosGrdSimilar, nullptr);  // no numbered grids: no grid page
    EXPECT_EQ(Coluna(D->gridSaldosSimilar, "NOMELOCAL"), QStringLiteral("Pátio Norte"));
    EXPECT_EQ(D->gridSaldosSimilar->DataSet()->FieldByName(QStringLiteral("SALDOFISICO2"))->AsFloat(), 6);
    EXPECT_EQ(D->gridSaldosSimilar->DataSet()->FieldByName(QStringLiteral("SALDOFISICO2"))->DisplayLabel,
              QStringLiteral("Saldo Atual"));
    EXPECT_EQ(Coluna(D->gridSaldosLoteSimilar, "NUMLOTE"), QStringLiteral("L-41"));
    // the cursor on the product without balances
    ClicaLinha(D->gridSimilares, 1);
    EXPECT_TRUE(D->gridSaldosSimilar->DataSet()->IsEmpty());
    EXPECT_TRUE(D->gridSaldosLoteSimilar->DataSet()->IsEmpty());
    // a double click on the empty grid opens nothing
    QTest::mouseDClick(D->gridSaldosSimilar->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    ClicaLinha(D->gridSimilares, 0);
    When<TfdSaldoPrdLoc>([&](TfdSaldoPrdLoc* L) {
      local = true;
      EXPECT_EQ(L->windowTitle(), QStringLiteral("Local: P1 - Filial: 7"));
      EXPECT_EQ(L->qryChild->FieldByName(QStringLiteral("SALDOFISICO2"))->AsFloat(), 6);
      // the similar product's stock levels of the location's level
      EXPECT_TRUE(L->gbPosicao->isVisible());
      EXPECT_EQ(L->Nivel(QStringLiteral("ESTOQUEMINIMO"))->text(), QStringLiteral("4,00"));
      L->Close();
    });
    ClicaLinha(D->gridSaldosSimilar, 0, true);
    D->Close();
  });
  Clica(lista->btnSaldos);
  EXPECT_TRUE(aberto);
  EXPECT_TRUE(local);
}

// The stock data per branch and location shows on "Informações de Estoque" when the company
// keeps it so, with the branch and location columns of its level; otherwise the group
// "Posição Geral do Estoque" shows the product's first level, when levels are kept.
TEST_P(SaldoPrdJanela, StockInformationOrGeneralPosition)
{
  for (const char* sql : {
           "UPDATE TPRD SET ESTOQUEMINIMO1 = 5, ESTOQUEMAXIMO1 = 50, PONTODEPEDIDO1 = 10, ESTOQUEMINIMO2 = 7 WHERE "
           "IDPRD = 9",
           "INSERT INTO TPRDLOCINFO (CODCOLIGADA, IDPRDLOCINFO, IDPRD, CODFILIAL, CODLOC, SALDFISMIN, SALDOFISMAX, "
           "CLASSEABC) VALUES (1, 1, 9, 7, 'P1', 2, 20, 'A')",
       })
    Exec(QString::fromUtf8(sql));
  const struct {
    int Niveis, NivelLocInfo;
    bool Info;
    const char* Colunas;  // the stock data's first columns, or the general position's minimum
  } casos[] = {
      {1, 1, false, "5,00"},
      {0, 0, false, ""},
      {0, 1, true, "SALDFISMIN"},
      {1, 2, true, "CODFILIAL,SALDFISMIN"},
      {0, 3, true, "CODFILIAL,CODLOC,SALDFISMIN"},
  };
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "levels " << c.Niveis << ", stock data level " << c.NivelLocInfo);
    Parametro("CADNIVELESTPROD", c.Niveis);
    Parametro("NIVELLOCINFO", c.NivelLocInfo);
    bool aberto = false;
    When<TfdSaldoPrd>([&](TfdSaldoPrd* D) {
      aberto = true;
      EXPECT_EQ(D->gbPosicaoGeral->isVisible(), !c.Info);
      ASSERT_EQ(D->tsInfoEstoque != nullptr, c.Info);
      if (c.Info) {
        D->pcPrincipal->setCurrentWidget(D->tsInfoEstoque);
        EXPECT_TRUE(Colunas(D->gridLocInfo).startsWith(QLatin1String(c.Colunas)))
            << Colunas(D->gridLocInfo).toStdString();
        EXPECT_EQ(Coluna(D->gridLocInfo, "CLASSEABC"), QStringLiteral("A"));
        EXPECT_EQ(D->gridLocInfo->DataSet()->FieldByName(QStringLiteral("SALDOFISMAX"))->AsFloat(), 20);
      } else {
        EXPECT_EQ(D->Valor(QStringLiteral("ESTOQUEMINIMO"))->text(), QLatin1String(c.Colunas));
        EXPECT_EQ(D->Valor(QStringLiteral("ESTOQUEMAXIMO"))->text().isEmpty(), c.Niveis == 0);
      }
      D->Close();
    });
    Clica(lista->btnSaldos);
    EXPECT_TRUE(aberto);
  }
}

// The header shows the product and the prices in use under their names; the general costs
// show their dates only when set, and a product costed by first in shows no average cost.
TEST_P(SaldoPrdJanela, HeaderPricesAndGeneralCosts)
{
  Parametro("USAPRECOPROD2", 1);
  Parametro("NOMEDOPRECOPROD2", QStringLiteral("Atacado"));
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE TPRD SET CODUNDCONTROLE = 'M2', PRECO1 = 10, PRECO2 = 250.5, CUSTOUNITARIO "
                                  "= 80, DTCUSTOUNITARIO = :1, CUSTOMEDIO = 75, DATACUSTOMEDIO = :2, SALDOGERALFISICO "
                                  "= 15.5 WHERE IDPRD = 9"),
                   {QDateTime(QDate(2024, 3, 4), QTime(0, 0)), QDateTime(QDate(2024, 2, 1), QTime(0, 0))});
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  for (int calculo : {0, 1}) {
    SCOPED_TRACE(calculo);
    Exec(QStringLiteral("UPDATE TPRD SET TIPOCALCULOCUSTO = %1 WHERE IDPRD = 9").arg(calculo));
    bool aberto = false;
    When<TfdSaldoPrd>([&](TfdSaldoPrd* D) {
      aberto = true;
      EXPECT_EQ(D->Valor(QStringLiteral("CODIGOPRD"))->text(), QStringLiteral("01.009"));
      EXPECT_EQ(D->Valor(QStringLiteral("NOMEFANTASIA"))->text(), QStringLiteral("Granito Ocre"));
      EXPECT_EQ(D->Valor(QStringLiteral("CODUNDCONTROLE"))->text(), QStringLiteral("M2"));
      EXPECT_FALSE(D->Valor(QStringLiteral("PRECO1"))->isVisible());
      ASSERT_TRUE(D->Valor(QStringLiteral("PRECO2"))->isVisible());
      EXPECT_EQ(D->Rotulo(QStringLiteral("PRECO2"))->text(), QStringLiteral("Atacado:"));
      EXPECT_EQ(D->Valor(QStringLiteral("PRECO2"))->text(), QStringLiteral("250,50"));
      EXPECT_EQ(D->Valor(QStringLiteral("DTCUSTOUNITARIO"))->text(), QStringLiteral("04/03/2024"));
      EXPECT_FALSE(D->Valor(QStringLiteral("DTULTIMACOMPRA"))->isVisible());
      EXPECT_EQ(D->Valor(QStringLiteral("CUSTOMEDIO"))->isVisible(), calculo == 0);
      EXPECT_EQ(D->Valor(QStringLiteral("DATACUSTOMEDIO"))->isVisible(), calculo == 0);
      EXPECT_TRUE(D->Valor(QStringLiteral("SALDOGERALFISICO"))->text().startsWith(QStringLiteral("15,5")));
      D->Close();
    });
    Clica(lista->btnSaldos);
    EXPECT_TRUE(aberto);
  }
}

// "Configurar colunas" lays out the grid the user is in; the layout kept is the one the next
// opening shows.
TEST_P(SaldoPrdJanela, ColumnLayoutKeptForTheUser)
{
  qxtest::TempRootScope raiz;
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  auto visiveis = [](TQXSDBGrid* G) {
    QStringList r;
    for (int i = 0; i < G->ColumnCount(); ++i)
      if (G->Columns(i)->Visible())
        r << G->Columns(i)->FieldName;
    return r;
  };
  int aberturas = 0;
  for (int vez = 0; vez < 2; ++vez) {
    When<TfdSaldoPrd>([&](TfdSaldoPrd* D) {
      ++aberturas;
      EXPECT_EQ(visiveis(D->gridSaldos).contains(QStringLiteral("NOMEFILIAL")), vez == 0);
      if (vez == 0) {
        D->gridSaldos->setFocus();
        When<TfQXSViewConfig>([](TfQXSViewConfig* C) {
          const QList<QListWidgetItem*> itens = C->eColumns->findItems(QStringLiteral("Nome Filial"), Qt::MatchExactly);
          ASSERT_EQ(itens.size(), 1);
          C->eColumns->clearSelection();
          itens.first()->setSelected(true);
          C->btnRemove->click();
          C->eSalvar->setChecked(true);
          C->btnOK->click();
        });
        Clica(D->btnConfigurar);
        EXPECT_FALSE(visiveis(D->gridSaldos).contains(QStringLiteral("NOMEFILIAL")));
        EXPECT_TRUE(visiveis(D->gridSaldosLote).contains(QStringLiteral("NUMLOTE")));
      }
      D->Close();
    });
    Clica(lista->btnSaldos);
  }
  EXPECT_EQ(aberturas, 2);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(SaldoPrdJanela);
