// "Inventário de Chapas (Código de Barras)" from Estoque: a count of a branch and location is
// made in its edit form, its tabs list the slabs in stock there and the slabs read, and
// "Encerramento" stores the entry of the slabs read without balance and the exit of the slabs
// in stock not read, together with the closing mark or not at all.
#include "EstoqueLotesFixture.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSProgress.h"
#include "QdInventarioChapas.h"
#include "RochaConsulta.h"
#include "dInventario.h"
#include "os/OsInfo.h"
#include "vInventarioChapas.h"
#include <QtCore/QFile>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <optional>

namespace {

class InventarioChapas : public EstoqueLotes {
protected:
  void SetUp() override
  {
    EstoqueLotes::SetUp();
    for (const char* s : {
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) SELECT 1, 1, 'Matriz', 'Matriz' WHERE "
             "NOT EXISTS (SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1)",
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 2, 'Serraria', 'Serraria')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) SELECT 1, 1, '01', 'Pátio' WHERE NOT EXISTS "
             "(SELECT 1 FROM TLOC WHERE CODCOLIGADA = 1 AND CODFILIAL = 1 AND CODLOC = '01')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 2, '07', 'Galpão')",
             // two more slab products; a slab of another name is a slab all the same
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODTB1FAT) VALUES (1, 12, '01.003', "
             "'GRANITO POLIDO', '02'), (1, 13, '01.004', 'CHAPA VERDE', '02')",
             // the adjustment types: the entry adds to the stone quantity, the exit takes from it
             "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '1.2.90', 'Acerto Positivo'), (1, '2.2.90', "
             "'Acerto Negativo')",
             "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, EFEITOSALDOA2) VALUES (1, '1.2.90', 'A'), (1, '2.2.90', 'D')",
             "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '1.2.90'), (1, '2.2.90')",
             "UPDATE TPRD SET CONTROLADOPORLOTE = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, INCLUIR) VALUES (1, '1.2.90', 'mestre', 1), (1, "
             "'2.2.90', 'mestre', 1)",
         })
      Exec(QString::fromUtf8(s));
    // the module caches of an earlier test are not this database's
    LimpaCachesModulo();
    // the progress window of the closing works in its own loop
    FAnterior = SetModalFormHook([this](TForm* F) {
      if (qobject_cast<TfQXSProgress*>(F))
        return;
      if (FAnterior)
        FAnterior(F);
    });
    // lot, product, number, net m², balance at branch 1 location "01" (none: no row)
    const struct {
      int Id, Prd;
      const char* Rg;
      double M2;
      std::optional<double> Saldo;
    } chapas[] = {{104, 11, "C-104", 2.5, 0},  {105, 12, "G-105", 3, 2.5},   {106, 12, "G-106", 3, -1},
                  {107, 13, "V-107", 3.2, {}}, {108, 13, "V-108", 1.8, 1.8}, {109, 12, "G-109", 1.2, 1.2},
                  {110, 13, "V-110", 2, {}}};
    for (const auto& c : chapas) {
      Exec(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, :1, :2, 1, "
                          ":3)"),
           {c.Id, QString::fromLatin1(c.Rg), c.Prd});
      Exec(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, DESCRICAOLOTE, IDPRD, "
                          "QUANTIDADELIQUIDA, QUANTIDADEBRUTA, CODCAVALETE) VALUES (1, :1, :2, :3, :4, :5, :6, 'CV2')"),
           {c.Id, QString::fromLatin1(c.Rg), c.Prd == 12 ? QStringLiteral("GRANITO POLIDO") : QStringLiteral("CHAPA"),
            c.Prd, c.M2, c.M2});
      if (c.Saldo)
        Exec(QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) "
                            "VALUES (1, :1, 1, '01', :2, :3)"),
             {c.Prd, c.Id, *c.Saldo});
    }
    // slab 110 lies in the other branch
    Exec(
        "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES (1, 13, 2, '07', "
        "110, 2)");
  }
  void TearDown() override
  {
    SetModalFormHook(FAnterior);
    EstoqueLotes::TearDown();
  }
  TModalFormHook FAnterior;
  // The types of the adjustments among the company's module parameters.
  void Tipos(const QString& Entrada, const QString& Saida)
  {
    if (!Valor("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1").toInt())
      Exec("INSERT INTO zPAR (CODCOLIGADA) VALUES (1)");
    // quantities of the stone slot kept with four decimals
    Exec("UPDATE zPAR SET TMVENTRADAINVENTARIO = :1, TMVSAIDAINVENTARIO = :2, NUMDECSALDO = 4 WHERE CODCOLIGADA = 1",
         {Entrada, Saida});
    LimpaCachesModulo();
  }
  // Reads of the collector: lot (0: a code it did not resolve) and the code read.
  void Leituras(const QString& Inventario, const QList<std::pair<int, const char*>>& Lidas)
  {
    for (const auto& [lote, codigo] : Lidas)
      Exec(QStringLiteral("INSERT INTO ZINVENTARIOBC (CODCOLIGADA, CODUSUARIO, DATAHORALEITURA, CODIGOLIDO, "
                          "CODCAVALETE, CODINVENTARIO, IDLOTE) VALUES (1, 'coletor', CURRENT_TIMESTAMP, :1, 'CV2', :2, "
                          ":3)"),
           {QString::fromLatin1(codigo), Inventario, lote ? QVariant(lote) : QVariant()});
  }
  // A new count typed in its edit form, opened from the list of Estoque, and saved.
  TfdInventario* NovoInventario(const QString& Codigo, int FilialLinha, int LocalLinha)
  {
    auto* lista = Abre<TfvInventarioChapas>("InventriodeChapas1");
    EXPECT_NE(lista, nullptr);
    if (!lista)
      return nullptr;
    auto* f = Clica<TfdInventario>(lista, "btnNovo");
    EXPECT_NE(f, nullptr);
    if (!f)
      return nullptr;
    EXPECT_TRUE(f->cCODINVENTARIO->isEnabled());
    Digita(f->cCODINVENTARIO, Codigo);
    Escolhe(f->cCODFILIAL, FilialLinha);
    Escolhe(f->cCODLOC, LocalLinha);
    f->btnSalvar->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->cCODINVENTARIO->isEnabled());
    return f;
  }
  // The row of a drop-down picked with the arrow keys from the top.
  static void Escolhe(QComboBox* C, int Linha)
  {
    QApplication::setActiveWindow(C->window());
    C->setFocus();
    QTest::keyClick(C, Qt::Key_Home);
    for (int i = 0; i < Linha; ++i)
      QTest::keyClick(C, Qt::Key_Down);
  }
  void Encerra(TfdInventario* F, const QString& Erro = QString())
  {
    Base->Answer(mrOk, QStringLiteral("Para o ajuste do estoque, o sistema usará a tabela TLOTEPRDLOC"));
    Base->Answer(mrOk, QStringLiteral("Confirma Encerrar este Inventário de Chapas ?"));
    if (!Erro.isEmpty())
      Base->Answer(mrOk, Erro);
    QTest::mouseClick(F->btnEncerramento, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);
  }
  // Items of the movements of a type: sequence, product, quantity, unit price, then its lots.
  QString Movimento(const char* Tipo)
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT I.NSEQITMMOV, I.IDPRD, I.QUANTIDADE, I.PRECOUNITARIO FROM TITMMOV I JOIN "
                                      "TMOV M ON M.CODCOLIGADA = I.CODCOLIGADA AND M.IDMOV = I.IDMOV WHERE M.CODTMV = "
                                      ":1 ORDER BY I.NSEQITMMOV"),
                       {QString::fromLatin1(Tipo)}, [&](TDataSet* D) {
                         r << QStringLiteral("%1:%2:%3:%4")
                                  .arg(D->Fields(0)->AsInteger())
                                  .arg(D->Fields(1)->AsInteger())
                                  .arg(D->Fields(2)->AsFloat())
                                  .arg(D->Fields(3)->AsFloat());
                       });
    ForEachSQLRecordDB(Db,
                       QStringLiteral(
                           "SELECT L.NSEQITMMOV, L.IDLOTE, L.QUANTIDADE2 FROM TITMLOTEPRD L JOIN TMOV M ON "
                           "M.CODCOLIGADA = L.CODCOLIGADA AND M.IDMOV = L.IDMOV WHERE M.CODTMV = :1 ORDER BY "
                           "L.IDLOTE"),
                       {QString::fromLatin1(Tipo)}, [&](TDataSet* D) {
                         r << QStringLiteral("%1/%2=%3")
                                  .arg(D->Fields(0)->AsInteger())
                                  .arg(D->Fields(1)->AsInteger())
                                  .arg(D->Fields(2)->AsFloat());
                       });
    return r.join(u' ');
  }
  QString Saldos(const QString& Lotes)
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT IDLOTE, SALDOFISICO2 FROM TLOTEPRDLOC WHERE CODFILIAL = 1 AND CODLOC = "
                                      "'01' AND IDLOTE IN (%1) ORDER BY IDLOTE")
                           .arg(Lotes),
                       {}, [&](TDataSet* D) {
                         r << QStringLiteral("%1=%2").arg(D->Fields(0)->AsInteger()).arg(D->Fields(1)->AsFloat());
                       });
    return r.join(u' ');
  }
  static QStringList Coluna(TDataSet* D, const char* Campo)
  {
    QStringList r;
    for (D->First(); !D->Eof(); D->Next())
      r << D->FieldByName(QString::fromLatin1(Campo))->AsString();
    return r;
  }
};

// The entry request of two products whose items are 1 and 3, byte for byte: header, items,
// then slabs; general numbers with a point, texts escaped. The exit's items cost 1.
TEST(RequisicaoInventario, GoldenText)
{
  const QList<TItemInventario> itens{{1, 11, {{104, 2.5}}}, {3, 13, {{107, 3.2}, {111, 0.125}}}};
  EXPECT_EQ(
      RequisicaoInventario(1, QStringLiteral("mestre"), QStringLiteral("1.2.90"), 2, QStringLiteral("0<1"), itens,
                           false, QDate(2026, 12, 17)),
      QStringLiteral(
          "<MovMovimento><Context><CodColigada>1</CodColigada><CodUsuario>mestre</CodUsuario><CodSistema>T</"
          "CodSistema></Context><TMOV><CODCOLIGADA>1</CODCOLIGADA><IDMOV>-1</IDMOV><CODTMV>1.2.90</"
          "CODTMV><CODFILIAL>2</CODFILIAL><CODLOC>0&lt;1</CODLOC><DATAEMISSAO>2026-12-17</DATAEMISSAO></"
          "TMOV><TITMMOV><CODCOLIGADA>1</CODCOLIGADA><IDMOV>-1</IDMOV><NSEQITMMOV>1</NSEQITMMOV><CODFILIAL>2</"
          "CODFILIAL><CODLOC>0&lt;1</CODLOC><DATAEMISSAO>2026-12-17</DATAEMISSAO><NUMEROSEQUENCIAL>1</"
          "NUMEROSEQUENCIAL><IDPRD>11</IDPRD><QUANTIDADE>2.5</QUANTIDADE><PRECOUNITARIO>0</"
          "PRECOUNITARIO><CAMPOLIVRE>INVENTARIO</CAMPOLIVRE></TITMMOV><TITMMOV><CODCOLIGADA>1</"
          "CODCOLIGADA><IDMOV>-1</IDMOV><NSEQITMMOV>3</NSEQITMMOV><CODFILIAL>2</CODFILIAL><CODLOC>0&lt;1</"
          "CODLOC><DATAEMISSAO>2026-12-17</DATAEMISSAO><NUMEROSEQUENCIAL>3</NUMEROSEQUENCIAL><IDPRD>13</"
          "IDPRD><QUANTIDADE>3.325</QUANTIDADE><PRECOUNITARIO>0</PRECOUNITARIO><CAMPOLIVRE>INVENTARIO</"
          "CAMPOLIVRE></TITMMOV><TITMLOTEPRD><CODCOLIGADA>1</CODCOLIGADA><IDMOV>-1</IDMOV><NSEQITMMOV>1</"
          "NSEQITMMOV><IDLOTE>104</IDLOTE><QUANTIDADE2>2.5</QUANTIDADE2></TITMLOTEPRD><TITMLOTEPRD><CODCOLIGADA>1</"
          "CODCOLIGADA><IDMOV>-1</IDMOV><NSEQITMMOV>3</NSEQITMMOV><IDLOTE>107</IDLOTE><QUANTIDADE2>3.2</"
          "QUANTIDADE2></TITMLOTEPRD><TITMLOTEPRD><CODCOLIGADA>1</CODCOLIGADA><IDMOV>-1</IDMOV><NSEQITMMOV>3</"
          "NSEQITMMOV><IDLOTE>111</IDLOTE><QUANTIDADE2>0.125</QUANTIDADE2></TITMLOTEPRD></MovMovimento>"));
  const QString saida = RequisicaoInventario(1, QStringLiteral("mestre"), QStringLiteral("2.2.90"), 1,
                                             QStringLiteral("01"), {{2, 12, {{109, 1.2}}}}, true, QDate(2026, 12, 17));
  EXPECT_TRUE(saida.contains(QStringLiteral("<QUANTIDADE>1.2</QUANTIDADE><PRECOUNITARIO>1</PRECOUNITARIO>")))
      << saida.toStdString();
}

// The count of branch 2 lists the slabs of its own branch and location (kinds 2 and 3 with a
// balance), the reads of the count, and the "*" search; nothing is searched while closed.
TEST_P(InventarioChapas, TabsListTheCountsOwnStockAndReads)
{
  Leituras(QStringLiteral("INV2"), {{110, "V-110"}, {102, "C-102"}});
  Leituras(QStringLiteral("OUTRO"), {{103, "C-103"}});
  TfdInventario* f = NovoInventario(QStringLiteral("INV2"), 1, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Valor("SELECT CODFILIAL || '/' || CODLOC || '/' || USUARIOABERTURA FROM ZINVENTARIO WHERE CODINVENTARIO = "
                  "'INV2' AND CODCOLIGADA = 1 AND DATAFECHAMENTO IS NULL AND DATAABERTURA IS NOT NULL")
                .toString(),
            QStringLiteral("2/07/mestre"));
  f->PageCtrl->setCurrentWidget(f->tsEstoqueSistema);
  Digita(f->edtPesquisaEstoque, QStringLiteral("V-110"));
  QTest::mouseClick(f->btnPesquisaEstoque, Qt::LeftButton);  // closed list: nothing
  QTest::mouseClick(f->btnAtualizaEstoque, Qt::LeftButton);
  EXPECT_EQ(f->lblEstoque->text(), QStringLiteral("Chapas em Estoque: 1"));
  EXPECT_EQ(Coluna(dmInventarioChapas->qEstoque, "RGLOTE"), QStringList{"V-110"});

  f->PageCtrl->setCurrentWidget(f->tsEstoqueFisico);
  QTest::mouseClick(f->btnAtualizaLidas, Qt::LeftButton);
  EXPECT_EQ(f->lblLidas->text(), QStringLiteral("Chapas Lidas: 2"));
  Digita(f->edtPesquisaLidas, QStringLiteral("C-102"));
  QTest::mouseClick(f->btnPesquisaLidas, Qt::LeftButton);
  EXPECT_EQ(dmInventarioChapas->qLidas->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), 102);
  EXPECT_NEAR(dmInventarioChapas->qLidas->FieldByName(QStringLiteral("M2"))->AsFloat(), 3, 1e-9);
  Digita(f->edtPesquisaLidas, QStringLiteral("C-10"));
  Base->Answer(mrOk, QStringLiteral("Chapa não encontrada !"));
  QTest::mouseClick(f->btnPesquisaLidas, Qt::LeftButton);
  EXPECT_EQ(Base->Pending(), 0);
}

// The closing as a table of slabs: read with balance 0 enters with its net m², balance 2,5 or
// -1 is not adjusted, read without balance row enters, read under another code is not written
// off, a block and a slab of the other branch are left alone, a code not resolved changes
// nothing; the entry's items are 1 and 3. Both movements, the balances they move and the
// closing mark are stored; a second closing is refused.
TEST_P(InventarioChapas, ClosingAdjustsTheSlabsOfTheCount)
{
  Tipos(QStringLiteral("1.2.90"), QStringLiteral("2.2.90"));
  Leituras(QStringLiteral("INV1"), {{102, "C-102"},
                                    {104, "C-104"},
                                    {104, "C-104B"},
                                    {105, "G-105"},
                                    {106, "G-106"},
                                    {107, "V-107"},
                                    {108, "X-999"},
                                    {0, "???"}});
  TfdInventario* f = NovoInventario(QStringLiteral("INV1"), 0, 0);
  ASSERT_NE(f, nullptr);
  QFile::remove(QxProgramDir() + QStringLiteral("LogInvChapasEntradas_mestre.TXT"));
  Encerra(f);

  EXPECT_EQ(Movimento("1.2.90"), QStringLiteral("1:11:2.5:0 3:13:3.2:0 1/104=2.5 3/107=3.2"));
  EXPECT_EQ(Movimento("2.2.90"), QStringLiteral("1:11:4:1 2:12:1.2:1 1/103=4 2/109=1.2"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TMOV").toInt(), 2);
  EXPECT_EQ(Saldos(QStringLiteral("101, 102, 103, 104, 105, 106, 107, 108, 109")),
            QStringLiteral("101=6 102=3 103=0 104=2.5 105=2.5 106=-1 107=3.2 108=1.8 109=0"));
  EXPECT_EQ(Valor("SELECT USUARIOFECHAMENTO FROM ZINVENTARIO WHERE CODINVENTARIO = 'INV1' AND DATAFECHAMENTO IS NOT "
                  "NULL")
                .toString(),
            QStringLiteral("mestre"));
  EXPECT_FALSE(f->PageCtrl->isEnabled());
  QFile log(QxProgramDir() + QStringLiteral("LogInvChapasEntradas_mestre.TXT"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(texto.startsWith(
      QStringLiteral("Iniciando Rotina de Acerto Positivo de Inventário de Chapas (Código de Barras) ")));
  EXPECT_TRUE(texto.contains(QStringLiteral("Verificando o Produto Identificador: 12 ************* \n")));
  EXPECT_TRUE(texto.endsWith(QStringLiteral("IDMOV ENTRADA: ") +
                             Valor("SELECT IDMOV FROM TMOV WHERE CODTMV = '1.2.90'").toString() +
                             QStringLiteral("\n\n")))
      << texto.toStdString();
  // both logs are shown in the text viewer
  const std::optional<QStringList> entradas = LogMostrado(QStringLiteral("LogInvChapasEntradas_mestre.TXT"));
  ASSERT_TRUE(entradas.has_value());
  EXPECT_TRUE(entradas->contains(QStringLiteral("Verificando o Produto Identificador: 12 ************* ")));
  const std::optional<QStringList> baixas = LogMostrado(QStringLiteral("LogInvChapasBaixa_mestre.TXT"));
  ASSERT_TRUE(baixas.has_value());
  EXPECT_TRUE(baixas->contains(QStringLiteral("IDMOV BAIXA: ") +
                               Valor("SELECT IDMOV FROM TMOV WHERE CODTMV = '2.2.90'").toString()))
      << baixas->join(u'\n').toStdString();

  Base->Answer(mrOk, QStringLiteral("O Inventário Selecionado já Está Encerrado !"));
  QTest::mouseClick(f->btnEncerramento, Qt::LeftButton);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TMOV").toInt(), 2);
}

// Without both adjustment types nothing starts; an exit the store refuses leaves neither
// movement and the count open, the refusal shown.
TEST_P(InventarioChapas, RefusedExitLeavesNothingAndTheCountOpen)
{
  Leituras(QStringLiteral("INV1"), {{104, "C-104"}});
  TfdInventario* f = NovoInventario(QStringLiteral("INV1"), 0, 0);
  ASSERT_NE(f, nullptr);
  Tipos(QStringLiteral("1.2.90"), QString());
  Encerra(f, QStringLiteral("Configure os Movimentos do Acerto do Inventário dentro do ERP !"));
  Tipos(QStringLiteral("1.2.90"), QStringLiteral("2.2.99"));
  Encerra(f, QStringLiteral("WsMovimento não gravado: Tipo de movimento 2.2.99 não cadastrado."));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TMOV").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TITMLOTEPRD").toInt(), 0);
  EXPECT_EQ(Saldos(QStringLiteral("103, 104")), QStringLiteral("103=4 104=0"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZINVENTARIO WHERE CODINVENTARIO = 'INV1' AND DATAFECHAMENTO IS NULL").toInt(),
            1);
  EXPECT_TRUE(f->PageCtrl->isEnabled());
}

}  // namespace

QX_INSTANTIATE_DB_TEST(InventarioChapas);
