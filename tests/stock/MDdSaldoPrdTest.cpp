// The balance dialog as a user opens it from Cadastros > Produtos/Serviços, "Saldos".
#include "ProdutoJanelasFixture.h"
#include "MDdSaldoPrd.h"
#include "MDParametros.h"
#include "MDProducaoEstoque.h"
#include "MDRegistroEstoque.h"
#include "Main.h"
#include "PLPluginMan.h"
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

}  // namespace

QX_INSTANTIATE_DB_TEST(SaldoPrdJanela);
