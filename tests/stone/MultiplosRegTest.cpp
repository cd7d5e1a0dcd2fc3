// "Atualização " started from the stone stock view over the marked lots: the typed changes
// reach every lot with their change log and rack totals, each lot's quantity follows its
// kind, and a refused lot leaves all of them as they were.
#include "CriaCavalete.h"
#include "EstoqueLotesFixture.h"
#include "../products-parties/NovoCampoCompl.h"
#include "MultiplosReg.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "os/OsInfo.h"
#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace {

class MultiplosReg : public EstoqueLotes {
protected:
  // The view opened, the lots marked and the wizard driven by Passo.
  void Altera(const QList<int>& Lotes, std::function<void(TfwMultiplosReg*)> Passo)
  {
    if (!FView)
      FView = AbreEstoque();
    TfvEstoqueCustom* v = FView;
    ASSERT_NE(v, nullptr);
    Marca(v, Lotes);
    When<TfwMultiplosReg>(Passo);
    ASSERT_TRUE(v->SpeedButton1->isEnabled());
    QTest::mouseClick(v->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(Steps.empty());
  }
  static void Avanca(TfwMultiplosReg* W) { QTest::mouseClick(W->btnNext, Qt::LeftButton); }
  // From the welcome page to the field page.
  static void Campos(TfwMultiplosReg* W)
  {
    QApplication::setActiveWindow(W);
    Avanca(W);
  }
  // Over the complementary page to the last one, then Next with the question answered.
  static void Termina(TfwMultiplosReg* W, int Resposta = mrOk, const QString& Erro = QString())
  {
    Avanca(W);
    Avanca(W);
    qxui::Script s;
    s.Answer(Resposta, QStringLiteral("Confirma aplicar as alterações ?"));
    if (!Erro.isEmpty())
      s.Answer(mrOk, Erro);
    Avanca(W);
  }
  static void Digita(QWidget* C, const QString& Texto)
  {
    C->setFocus();
    QTest::keyClicks(C, Texto);
  }
  TfvEstoqueCustom* FView = nullptr;
  QStringList Logs()
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral(
                           "SELECT IDLOTE, TABELA, CAMPO, VALORANTERIOR, VALORATUAL, USUARIO FROM ZLOGLOTEPRD "
                           "WHERE CODCOLIGADA = 1 ORDER BY IDLOTE, TABELA, CAMPO"),
                       {}, [&](TDataSet* D) {
                         QStringList c;
                         for (int i = 0; i < D->FieldCount(); ++i)
                           c << D->Fields(i)->AsString();
                         r << c.join(u'|');
                       });
    return r;
  }
};

// Three lots get a rack, a location and a status: one log row per changed field and lot, the
// totals of the rack they leave and of the one they reach refreshed; two lots cannot share
// one number, so the number edit is off; the selection holds slabs, so no thickness is asked.
TEST_P(MultiplosReg, ThreeLotsGetRackLocationAndStatus)
{
  Exec("INSERT INTO ZUSERSTATUSLOTE (CODCOLIGADA, CODUSUARIO) VALUES (1, 'mestre')");
  Exec("UPDATE ZLOTEPRDCOMPL SET CODLOCALIZACAO = 'P1' WHERE IDLOTE = 102");
  Altera({101, 102, 103}, [](TfwMultiplosReg* W) {
    EXPECT_EQ(W->Caption(), QStringLiteral("Atualização "));
    EXPECT_FALSE(W->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(W->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(W->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(W->edNumero->isEnabled());
    EXPECT_EQ(W->edNumero->toolTip(), QStringLiteral("Só é possivel alterar o número de cada lote por vez. "));
    EXPECT_FALSE(W->edEspessuraLiquida->isVisibleTo(W));
    Campos(W);
    Digita(W->dbcavalete, QStringLiteral("Sul"));
    Digita(W->dbCodLocalizacao, QStringLiteral("P2"));
    EXPECT_EQ(W->dbLocalizacao->currentText(), QStringLiteral("Pátio 2"));
    ASSERT_TRUE(W->dbStatus->isEnabled());
    Digita(W->dbStatus, QStringLiteral("Reser"));
    Termina(W);
  });
  for (int l : {101, 102, 103}) {
    EXPECT_EQ(Valor(QStringLiteral("SELECT CODCAVALETE || '/' || CODLOCALIZACAO FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1"),
                    {l})
                  .toString(),
              QStringLiteral("CV2/P2"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT IDSTATUS FROM TLOTEPRD WHERE IDLOTE = :1"), {l}).toInt(), 2);
  }
  EXPECT_EQ(Logs(), (QStringList{
                        "101|TLOTEPRD|IDSTATUS|1|2|mestre",
                        "101|ZLOTEPRDCOMPL|CODCAVALETE|CV1|CV2|mestre",
                        "101|ZLOTEPRDCOMPL|CODLOCALIZACAO||P2|mestre",
                        "102|TLOTEPRD|IDSTATUS|1|2|mestre",
                        "102|ZLOTEPRDCOMPL|CODCAVALETE|CV1|CV2|mestre",
                        "102|ZLOTEPRDCOMPL|CODLOCALIZACAO|P1|P2|mestre",
                        "103|TLOTEPRD|IDSTATUS|1|2|mestre",
                        "103|ZLOTEPRDCOMPL|CODCAVALETE|CV1|CV2|mestre",
                        "103|ZLOTEPRDCOMPL|CODLOCALIZACAO||P2|mestre",
                    }));
  EXPECT_NEAR(Valor("SELECT TOTALM2 FROM ZCAVALETE WHERE CODCAVALETE = 'CV2'").toDouble(), 13, 1e-9);
  EXPECT_EQ(Valor("SELECT QTDEMAXLOTES FROM ZCAVALETE WHERE CODCAVALETE = 'CV2'").toDouble(), 3);
  EXPECT_EQ(Valor("SELECT QTDEMAXLOTES FROM ZCAVALETE WHERE CODCAVALETE = 'CV1'").toDouble(), 0);
}

// A block and two slabs get a new length, the net one by the discount from the gross one:
// the block keeps cubic metres with its own width, the slabs square metres; a net weight
// without a gross one is refused first; the status stays off for a user without the right.
TEST_P(MultiplosReg, EachKindKeepsItsQuantity)
{
  Altera({101, 102, 103}, [](TfwMultiplosReg* W) {
    Campos(W);
    EXPECT_FALSE(W->dbStatus->isEnabled());
    QTest::keyClick(W->cbDesconto, Qt::Key_Space);
    ASSERT_TRUE(W->edDesconto->isVisible());
    EXPECT_EQ(W->edDesconto->text(), QStringLiteral("0,05"));
    Digita(W->edComprimentoBruto, QStringLiteral("3,20"));
    EXPECT_EQ(W->edComprimentoLiquido->text(), QStringLiteral("3,15"));
    W->edComprimentoBruto->clear();
    Digita(W->edComprimentoBruto, QStringLiteral("4,05"));
    EXPECT_EQ(W->edComprimentoLiquido->text(), QStringLiteral("4"));
    Digita(W->edAlturaLiquida, QStringLiteral("0,58641"));
    EXPECT_EQ(W->edTotal->text(), QStringLiteral("2,346"));  // 2,34564
    W->edAlturaLiquida->clear();
    Digita(W->edPesoLiquido, QStringLiteral("10"));
    Termina(W, mrOk, QStringLiteral("O peso líquido não pode ser superior ao peso bruto !"));
    EXPECT_EQ(W->ModalResult(), mrNone);
    ASSERT_TRUE(W->btnBack->isEnabled());
    QTest::mouseClick(W->btnBack, Qt::LeftButton);
    QTest::mouseClick(W->btnBack, Qt::LeftButton);
    W->edPesoLiquido->clear();
    Termina(W);
  });
  const struct {
    int Lote;
    double Liquida, Bruta, Espessura;
  } casos[] = {{101, 8, 8.1, 1}, {102, 6, 6.075, 0.02}, {103, 8, 8.1, 0.02}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Lote);
    EXPECT_NEAR(Z("COMPRIMENTOLIQUIDO", c.Lote), 4, 1e-9);
    EXPECT_NEAR(Z("COMPRIMENTOBRUTO", c.Lote), 4.05, 1e-9);
    EXPECT_NEAR(Z("QUANTIDADELIQUIDA", c.Lote), c.Liquida, 1e-9);
    EXPECT_NEAR(Z("QUANTIDADEBRUTA", c.Lote), c.Bruta, 1e-9);
    EXPECT_NEAR(Z("ESPESSURALIQUIDA", c.Lote), c.Espessura, 1e-9);
    EXPECT_NEAR(Z("PESOLIQUIDO", c.Lote), 0, 1e-9);
  }
  EXPECT_TRUE(Logs().contains(QStringLiteral("101|ZLOTEPRDCOMPL|QTD. LIQUIDA|6|8|mestre")))
      << Logs().join(u'\n').toStdString();
}

// A validation sentence refusing lot 103 leaves all three lots as they were: the message is
// shown, written to the error log, and the wizard stays open until left.
TEST_P(MultiplosReg, ARefusedLotLeavesEveryLotUnchanged)
{
  Exec(
      "INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA, DISPONIVEL) VALUES (1, 'T', 'V1', "
      "'Lote reservado', 'SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE IDLOTE = :var_idlote AND CODCOLIGADA = "
      ":VAR_CODCOLIGADA AND RGLOTE <> ''C-103'' AND :VAR_CODUSUARIO = ''mestre''', 6)");
  const QString arquivo = QxProgramDir() + QStringLiteral("TRIVAX_EC_ELog.txt");
  QFile::remove(arquivo);
  Altera({101, 102, 103}, [](TfwMultiplosReg* W) {
    Campos(W);
    Digita(W->dbCodLocalizacao, QStringLiteral("P2"));
    Digita(W->edComprimentoLiquido, QStringLiteral("5"));
    Termina(W, mrOk,
            QStringLiteral("Não foi possível aplicar as alterações !\r\nRetorno de Validação (V1): \r\nLote C-103  | "
                           "Lote reservado"));
    EXPECT_EQ(W->ModalResult(), mrNone);
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Tem certeza que deseja sair do Atualização ?"));
    QTest::mouseClick(W->btnCancel, Qt::LeftButton);
  });
  for (int l : {101, 102, 103}) {
    EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(CODLOCALIZACAO, '-') FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1"), {l})
                  .toString(),
              QStringLiteral("-"));
    EXPECT_NEAR(Z("COMPRIMENTOLIQUIDO", l), l == 101 ? 3 : 2, 1e-9);
  }
  EXPECT_TRUE(Logs().isEmpty());
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(texto.startsWith(QStringLiteral("TRIVAX - Log de Execução  - "))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("\nInterface: Multiplos Registros - Estoque\nRetorno de Validação (V1)")))
      << texto.toStdString();
}

// One lot takes a new number (its TLOTEPRD number follows), an entry date, a quality, a
// quarry face, the reuse mark and a complementary field on the complementary page; with
// "Copia Medida Líquida para Medida Bruta" the gross length follows the net one and the
// typed gross length is ignored. Each change is logged where it differs.
TEST_P(MultiplosReg, OneLotTakesEveryField)
{
  Exec("INSERT INTO ZCLASSIFICACAO (CODCLASSIFICACAO, DESCRICAO) VALUES ('A', 'Extra'), ('B', 'Comercial')");
  Exec("INSERT INTO ZFRENTEMATERIAL (CODFRENTE, DESCRICAO) VALUES ('F1', 'Frente Norte')");
  NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TLOTEPRDCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE")}, QStringLiteral("COR"),
                 QStringLiteral("Cor"), tcAlfanumerico);
  Altera({102}, [](TfwMultiplosReg* W) {
    EXPECT_TRUE(W->edNumero->isEnabled());
    Campos(W);
    Digita(W->edNumero, QStringLiteral("C-900"));
    Digita(W->edData, QStringLiteral("05/03/2026"));
    Digita(W->dbCodClassificacao, QStringLiteral("B"));
    EXPECT_EQ(W->dbClassificacao->currentText(), QStringLiteral("Comercial"));
    Digita(W->dbCodFrente, QStringLiteral("F1"));
    QTest::keyClick(W->cbreaprov, Qt::Key_Space);
    ASSERT_EQ(W->cbreaprov->checkState(), Qt::Checked);
    QTest::keyClick(W->cbCopia, Qt::Key_Space);
    Digita(W->edComprimentoLiquido, QStringLiteral("2,5"));
    Digita(W->edComprimentoBruto, QStringLiteral("9"));
    Avanca(W);
    QWidget* cor = W->Compl->Editor(QStringLiteral("COR"));
    ASSERT_NE(cor, nullptr);
    Digita(cor, QStringLiteral("Azul"));
    Avanca(W);
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma aplicar as alterações ?"));
    Avanca(W);
  });
  EXPECT_EQ(Valor("SELECT RGLOTE || '/' || CODCLASSIFICACAO || '/' || CODFRENTE || '/' || REAPROV FROM ZLOTEPRDCOMPL "
                  "WHERE IDLOTE = 102")
                .toString(),
            QStringLiteral("C-900/B/F1/1"));
  EXPECT_EQ(Valor("SELECT NUMLOTE FROM TLOTEPRD WHERE IDLOTE = 102").toString(), QStringLiteral("C-900"));
  EXPECT_EQ(Valor("SELECT DATAENTRADA FROM TLOTEPRD WHERE IDLOTE = 102").toDateTime().date(), QDate(2026, 3, 5));
  EXPECT_EQ(Valor("SELECT COR FROM TLOTEPRDCOMPL WHERE IDLOTE = 102").toString(), QStringLiteral("Azul"));
  EXPECT_NEAR(Z("COMPRIMENTOLIQUIDO", 102), 2.5, 1e-9);
  EXPECT_NEAR(Z("COMPRIMENTOBRUTO", 102), 2.5, 1e-9);
  EXPECT_NEAR(Z("QUANTIDADELIQUIDA", 102), 3.75, 1e-9);
  EXPECT_EQ(Logs(), (QStringList{
                        "102|TLOTEPRDCOMPL|COR||Azul|mestre",
                        "102|ZLOTEPRDCOMPL|CODCLASSIFICACAO||B|mestre",
                        "102|ZLOTEPRDCOMPL|CODFRENTE||F1|mestre",
                        "102|ZLOTEPRDCOMPL|COMPRIMENTO LIQUIDO|2|2.5|mestre",
                        "102|ZLOTEPRDCOMPL|QTD. LIQUIDA|3|3.75|mestre",
                        "102|ZLOTEPRDCOMPL|RGLOTE|C-102|C-900|mestre",
                    }));
}

// "Liberar Chapas do Cavalete" with no rack chosen takes two slabs off their rack: each
// logged, and the rack's totals keep only the block left on it.
TEST_P(MultiplosReg, ReleasedSlabsLeaveTheirRack)
{
  Altera({102, 103}, [](TfwMultiplosReg* W) {
    Campos(W);
    QTest::mouseClick(W->cbLibera, Qt::LeftButton);
    Termina(W);
  });
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE CODCAVALETE IS NULL").toInt(), 2);
  EXPECT_EQ(Logs(),
            (QStringList{"102|ZLOTEPRDCOMPL|CODCAVALETE|CV1||mestre", "103|ZLOTEPRDCOMPL|CODCAVALETE|CV1||mestre"}));
  EXPECT_EQ(Valor("SELECT QTDEMAXLOTES FROM ZCAVALETE WHERE CODCAVALETE = 'CV1'").toDouble(), 1);
  EXPECT_NEAR(Valor("SELECT TOTALM2 FROM ZCAVALETE WHERE CODCAVALETE = 'CV1'").toDouble(), 6, 1e-9);
}

// "Criar Novo Cavalete": a dialog closed after a refusal leaves the rack choice empty; a rack
// created there is chosen, and the lots go onto it with its totals.
TEST_P(MultiplosReg, RackCreatedFromTheWizard)
{
  Altera({102, 103}, [this](TfwMultiplosReg* W) {
    Campos(W);
    When<TfdlgCavalete>([](TfdlgCavalete* D) {
      Digita(D->edCavalete, QStringLiteral("CV1"));
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Este cavalete já existe !"));
      QTest::mouseClick(D->Button1, Qt::LeftButton);
      QTest::mouseClick(D->Button2, Qt::LeftButton);
    });
    QTest::mouseClick(W->btnCriaCavalete, Qt::LeftButton);
    EXPECT_EQ(W->dbcavalete->currentData().toString(), QString());
    When<TfdlgCavalete>([](TfdlgCavalete* D) {
      Digita(D->edCavalete, QStringLiteral("CV9"));
      Digita(D->edPesoBruto, QStringLiteral("1000"));
      Digita(D->edPesoLiquido, QStringLiteral("900"));
      QTest::mouseClick(D->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(W->btnCriaCavalete, Qt::LeftButton);
    EXPECT_EQ(W->dbcavalete->currentData().toString(), QStringLiteral("CV9"));
    Termina(W);
  });
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE CODCAVALETE = 'CV9'").toInt(), 2);
  EXPECT_EQ(Valor("SELECT QTDEMAXLOTES FROM ZCAVALETE WHERE CODCAVALETE = 'CV9'").toDouble(), 2);
  EXPECT_NEAR(Valor("SELECT TOTALM2 FROM ZCAVALETE WHERE CODCAVALETE = 'CV9'").toDouble(), 7, 1e-9);
  EXPECT_EQ(Valor("SELECT QTDEMAXLOTES FROM ZCAVALETE WHERE CODCAVALETE = 'CV1'").toDouble(), 1);
}

// Measures beyond the company's limit for slabs, or a gross measure below the new net one
// where that is not allowed, refuse the whole selection with the message shown.
TEST_P(MultiplosReg, MeasureRulesRefuseTheSelection)
{
  const struct {
    const char* Parametros;
    const char* Erro;
  } casos[] = {
      {"UPDATE ZPARAMETROS SET CAMPOEXT4M3 = '5'",
       "A metragem ultrapassa o limite estabelicido nos parâmetros !\r\nChapa C-102"},
      {"UPDATE ZPARAMETROS SET PERMITEMEDIDAMAIOR = 0",
       "Não é Permitido Medida Bruta Maior que Medida Líquida. \r\nChapa C-102"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Parametros);
    Exec("UPDATE ZPARAMETROS SET CAMPOEXT4M3 = NULL, PERMITEMEDIDAMAIOR = 1");
    Exec(QString::fromUtf8(c.Parametros));
    Altera({101, 102}, [&](TfwMultiplosReg* W) {
      Campos(W);
      Digita(W->edComprimentoLiquido, QStringLiteral("4"));
      Digita(W->edAlturaLiquida, QStringLiteral("1,5"));
      Termina(W, mrOk, QStringLiteral("Não foi possível aplicar as alterações !\r\n") + QString::fromUtf8(c.Erro));
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Tem certeza que deseja sair do Atualização ?"));
      QTest::mouseClick(W->btnCancel, Qt::LeftButton);
    });
    EXPECT_NEAR(Z("COMPRIMENTOLIQUIDO", 101), 3, 1e-9);
    EXPECT_NEAR(Z("COMPRIMENTOLIQUIDO", 102), 2, 1e-9);
    EXPECT_TRUE(Logs().isEmpty());
    Marca(FView, {101, 102});  // the marks taken off again
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(MultiplosReg);
