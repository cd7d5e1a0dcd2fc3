// "Baixa de Resíduos de Chapas" from Estoque: the lots whose balance in a location is below
// their net quantity, each written off by its own exit request; without an exit movement
// type nothing is sent.
#include "BaixaResiduo.h"
#include "QXSApplication.h"
#include "EstoqueLotesFixture.h"
#include "TabelasAusentes.h"
#include "os/OsInfo.h"
#include <QtCore/QFile>

namespace {

class BaixaResiduo : public EstoqueLotes {
protected:
  void SetUp() override
  {
    EstoqueLotes::SetUp();
    for (const char* s : {
             // slab 102 left with less than it entered with, in two locations; the block is whole
             "UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 2.95 WHERE IDLOTE = 102",
             "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES (1, 11, "
             "1, '02', 102, 0.05)",
             "UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 0 WHERE IDLOTE = 103",
             "INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
             "(1, 82, 'Z', 'ZBAIXARESIDUO', 'Residuos', 'mestre', 'W32')",
             "INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADORLOGICO) "
             "VALUES (1, 82, 1, 1, 'IDLOTE', '>', '0', 'E')",
         })
      Exec(QString::fromUtf8(s));
    // the command's right, given to mestre through a profile
    const QString sistema = QXSApplication()->GetCodSistema();
    Exec("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES (:1, 'ESTOQUE', 'Estoque', 1)", {sistema});
    Exec(
        "INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) VALUES (1, 'mestre', :1, "
        "'ESTOQUE', 0)",
        {sistema});
    Exec("INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES (:1, 'ESTOQUE', 991100332, '*')",
         {sistema});
    Frame->AplicaPermissoes();
  }
  TfrmBaixaResiduo* AbreBaixa()
  {
    QAction* a = Frame->Item(QStringLiteral("BaixadeResduosdeChapas1"));
    EXPECT_TRUE(a && a->isEnabled()) << (a ? a->toolTip().toStdString() + "/" + a->statusTip().toStdString()
                                           : "sem item");
    if (!a)
      return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    return frmBaixaResiduo;
  }
  void Filtra(TfrmBaixaResiduo* F)
  {
    When<TDlgGFiltros>([](TDlgGFiltros* D) {
      ASSERT_TRUE(D->SelectFilter(QStringLiteral("Residuos")));
      D->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    QTest::mouseClick(F->btnFiltrar, Qt::LeftButton);
    EXPECT_TRUE(Steps.empty());
  }
  int Movimentos() { return Valor("SELECT COUNT(*) FROM TMOV").toInt(); }
  // The exit type of the inventory adjustments among the company's module parameters.
  void TipoSaida(const QString& Tipo)
  {
    if (!Valor("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1").toInt())
      Exec("INSERT INTO zPAR (CODCOLIGADA) VALUES (1)");
    Exec("UPDATE zPAR SET TMVSAIDAINVENTARIO = :1 WHERE CODCOLIGADA = 1", {Tipo});
  }
};

// The request of one residue row, byte for byte, its texts escaped.
TEST(RequisicaoBaixaResiduo, GoldenText)
{
  const QString r = RequisicaoBaixaResiduo(1, QStringLiteral("mestre"), QStringLiteral("1.2.99"),
                                           {1, QStringLiteral("0<2"), 102, 11, 0.05}, QDate(2026, 12, 16));
  EXPECT_EQ(r, QStringLiteral(
                   "<MovMovimento><Context><CodColigada>1</CodColigada><CodUsuario>mestre</CodUsuario><CodSistema>T</"
                   "CodSistema></Context><TMOV><CODCOLIGADA>1</CODCOLIGADA><IDMOV>-1</IDMOV><CODFILIAL>1</"
                   "CODFILIAL><CODLOC>0&lt;2</CODLOC><CODTMV>1.2.99</CODTMV><TIPO>P</TIPO><STATUS>A</"
                   "STATUS><MOVIMPRESSO>0</MOVIMPRESSO><DOCIMPRESSO>0</DOCIMPRESSO><FATIMPRESSA>0</"
                   "FATIMPRESSA><DATAEMISSAO>2026-12-16</DATAEMISSAO><DATASAIDA>2026-12-16</"
                   "DATASAIDA><COMISSAOREPRES>0.0000</COMISSAOREPRES><OBSERVACAO>AJUSTE AUTOMATICO DE ESTOQUE</"
                   "OBSERVACAO><VALORBRUTO>0</VALORBRUTO><VALORLIQUIDO>0</VALORLIQUIDO><VALOROUTROS>0</"
                   "VALOROUTROS><VALORSEGURO>0</VALORSEGURO><CODMOEVALORLIQUIDO>R$</"
                   "CODMOEVALORLIQUIDO><NUMEROLCTGERADO>1</NUMEROLCTGERADO><GEROUFATURA>0</"
                   "GEROUFATURA><NUMEROLCTABERTO>1</NUMEROLCTABERTO><VINCULADOESTOQUEFL>0</"
                   "VINCULADOESTOQUEFL><VRBASEINSSOUTRAEMPRESA>0.0000</"
                   "VRBASEINSSOUTRAEMPRESA><CONTORCAMENTOANTIGO>1</CONTORCAMENTOANTIGO><INTEGRADOAUTOMACAO>0</"
                   "INTEGRADOAUTOMACAO><INTEGRAAPLICACAO>T</INTEGRAAPLICACAO><EXTENPORANEO>0</"
                   "EXTENPORANEO><USARATEIOVALORFIN>0</USARATEIOVALORFIN><FLAGCONCLUSAO>0</FLAGCONCLUSAO></"
                   "TMOV><TITMMOV><CODCOLIGADA>1</CODCOLIGADA><IDMOV>-1</IDMOV><CODFILIAL>1</CODFILIAL><CODLOC>0&lt;2</"
                   "CODLOC><IDPRD>11</IDPRD><QUANTIDADE>0.05</QUANTIDADE><NSEQITMMOV>1</"
                   "NSEQITMMOV><NUMEROSEQUENCIAL>1</NUMEROSEQUENCIAL><DATAEMISSAO>2026-12-16</DATAEMISSAO></"
                   "TITMMOV><TITMLOTEPRD><CODCOLIGADA>1</CODCOLIGADA><IDMOV>-1</IDMOV><IDLOTE>102</"
                   "IDLOTE><QUANTIDADE2>0.05</QUANTIDADE2><NSEQITMMOV>1</NSEQITMMOV></TITMLOTEPRD></MovMovimento>"));
}

// Bare names are qualified by the balance table, whole names outside quoted texts only.
TEST(QualificaFiltroResiduo, WholeBareNamesOnly)
{
  const std::pair<const char*, const char*> casos[] = {
      {"((IDLOTE > 0))", "((A.IDLOTE > 0))"},
      {"CODLOC = '01' AND CODFILIAL = 1", "A.CODLOC = '01' AND A.CODFILIAL = 1"},
      {"IDLOTEORIGEM = 3 AND B.IDLOTE = 4 AND IDPRD = 5", "IDLOTEORIGEM = 3 AND B.IDLOTE = 4 AND A.IDPRD = 5"},
      {"DESCRICAOLOTE = 'IDLOTE ''CODLOC''' OR CODLOCAL = 1", "DESCRICAOLOTE = 'IDLOTE ''CODLOC''' OR CODLOCAL = 1"},
      {"", ""},
  };
  for (const auto& [entrada, saida] : casos)
    EXPECT_EQ(QualificaFiltroResiduo(QString::fromUtf8(entrada)), QString::fromUtf8(saida)) << entrada;
}

// Nothing listed: refused. The slab's two residual rows are listed, the whole block and the
// empty slab are not; without an exit movement type nothing is sent; with one the refused
// requests are logged row by row and the dialog closes.
TEST_P(BaixaResiduo, ListsResiduesAndRefusesWithoutExitType)
{
  TfrmBaixaResiduo* f = AbreBaixa();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  Base->Answer(mrOk, QStringLiteral("Nenhum Item para Ser Ajustado !"));
  QTest::mouseClick(f->btnProcessar, Qt::LeftButton);
  Filtra(f);
  ASSERT_EQ(f->qResiduo->RecordCount(), 2);
  for (f->qResiduo->First(); !f->qResiduo->Eof(); f->qResiduo->Next())
    EXPECT_EQ(f->qResiduo->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), 102);

  Base->Answer(mrCancel, QStringLiteral("Confirma Baixar o Saldo Residual dos Lotes ?"));
  QTest::mouseClick(f->btnProcessar, Qt::LeftButton);
  EXPECT_EQ(f->Caption(), QStringLiteral("Lotes com Saldo Residual: 2"));
  Base->Answer(mrOk, QStringLiteral("Confirma Baixar o Saldo Residual dos Lotes ?"));
  Base->Answer(mrOk, QStringLiteral("O tipo de movimento de saída de inventário não está definido"));
  QTest::mouseClick(f->btnProcessar, Qt::LeftButton);
  EXPECT_EQ(Movimentos(), 0);
  EXPECT_TRUE(f->isVisible());

  // a type the store does not know: each row's refusal is logged, the others still tried
  TipoSaida(QStringLiteral("9.9.99"));
  const QString arquivo = QxProgramDir() + QStringLiteral("LogBaixaResiduoChapas_mestre.TXT");
  QFile::remove(arquivo);
  Base->Answer(mrOk, QStringLiteral("Confirma Baixar o Saldo Residual dos Lotes ?"));
  QTest::mouseClick(f->btnProcessar, Qt::LeftButton);
  EXPECT_EQ(Movimentos(), 0);
  EXPECT_FALSE(f->isVisible());
  QFile log(arquivo);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(texto.startsWith(QStringLiteral("Iniciando Rotina de Baixa de Resíduos de Lotes  ")))
      << texto.toStdString();
  EXPECT_EQ(texto.count(QStringLiteral("Ajustando Lote  C-102  \nErro: Ws")), 2) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("\n\nFinalizada Rotina de Baixa de Resíduos de Chapas  ")));
}

// With an exit type the user may use, each residual row gets its own stored movement: one
// item of the lot's product with the residual balance, linked to the lot; the log names them.
TEST_P(BaixaResiduo, EachResidueLeavesWithItsOwnMovement)
{
  Exec("INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '2.2.09', 'Baixa de Resíduos')");
  Exec("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, INCLUIR) VALUES (1, '2.2.09', 'mestre', 1)");
  TipoSaida(QStringLiteral("2.2.09"));
  TfrmBaixaResiduo* f = AbreBaixa();
  ASSERT_NE(f, nullptr);
  Filtra(f);
  const QString arquivo = QxProgramDir() + QStringLiteral("LogBaixaResiduoChapas_mestre.TXT");
  Base->Answer(mrOk, QStringLiteral("Confirma Baixar o Saldo Residual dos Lotes ?"));
  QTest::mouseClick(f->btnProcessar, Qt::LeftButton);
  EXPECT_EQ(Movimentos(), 2);
  QStringList itens;
  ForEachSQLRecordDB(Db,
                     QStringLiteral("SELECT M.CODTMV, I.CODLOC, I.IDPRD, L.IDLOTE, L.QUANTIDADE2 FROM TMOV M JOIN "
                                    "TITMMOV I ON I.CODCOLIGADA = M.CODCOLIGADA AND I.IDMOV = M.IDMOV JOIN TITMLOTEPRD "
                                    "L ON L.CODCOLIGADA = I.CODCOLIGADA AND L.IDMOV = I.IDMOV AND L.NSEQITMMOV = "
                                    "I.NSEQITMMOV ORDER BY I.CODLOC"),
                     {}, [&](TDataSet* D) {
                       itens << QStringLiteral("%1 %2 %3 %4 %5")
                                    .arg(D->Fields(0)->AsString(), D->Fields(1)->AsString(), D->Fields(2)->AsString(),
                                         D->Fields(3)->AsString())
                                    .arg(D->Fields(4)->AsFloat());
                     });
  EXPECT_EQ(itens, (QStringList{"2.2.09 01 11 102 2.95", "2.2.09 02 11 102 0.05"}));
  QFile log(arquivo);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(log.readAll());
  EXPECT_EQ(texto.count(QStringLiteral("Ajustando Lote  C-102  \nMovimento Gerado ID:  ")), 2) << texto.toStdString();
  // the log is shown in the text viewer
  const std::optional<QStringList> mostrado = LogMostrado(QStringLiteral("LogBaixaResiduoChapas_mestre.TXT"));
  ASSERT_TRUE(mostrado.has_value());
  EXPECT_EQ(mostrado->count(QStringLiteral("Ajustando Lote  C-102  ")), 2);
  EXPECT_TRUE(mostrado->last().startsWith(QStringLiteral("Finalizada Rotina de Baixa de Resíduos de Chapas  ")));
}

// The run goes through the progress window "Baixa de Resíduos de Chapas": cancelled after
// the first row, that row's movement stays, the second row is not sent, no log is saved
// and the dialog stays open with its list.
TEST_P(BaixaResiduo, CancelledRunKeepsWhatWasStoredAndSavesNoLog)
{
  Exec("INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '2.2.09', 'Baixa de Resíduos')");
  Exec("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, INCLUIR) VALUES (1, '2.2.09', 'mestre', 1)");
  TipoSaida(QStringLiteral("2.2.09"));
  TfrmBaixaResiduo* f = AbreBaixa();
  ASSERT_NE(f, nullptr);
  Filtra(f);
  const QString arquivo = QxProgramDir() + QStringLiteral("LogBaixaResiduoChapas_mestre.TXT");
  QFile::remove(arquivo);
  CancelaProgresso = true;
  Base->Answer(mrOk, QStringLiteral("Confirma Baixar o Saldo Residual dos Lotes ?"));
  Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento do processo?"));
  QTest::mouseClick(f->btnProcessar, Qt::LeftButton);
  EXPECT_EQ(Movimentos(), 1);
  EXPECT_FALSE(QFile::exists(arquivo));
  EXPECT_FALSE(LogMostrado(QStringLiteral("LogBaixaResiduoChapas_mestre.TXT")).has_value());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->qResiduo->RecordCount(), 2);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(BaixaResiduo);
