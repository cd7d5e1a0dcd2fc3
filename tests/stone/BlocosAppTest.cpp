// "Gerar Movimento de Entrada para Blocos  (Blocara App)" from Movimentos: the app's blocks
// without a movement item, the entry types the user may use, the choices checked before
// anything is sent, and each block's outcome logged.
#include "BaixaResiduo.h"
#include "BlocosApp.h"
#include "EstoqueLotesFixture.h"
#include "QXSApplication.h"
#include "os/OsInfo.h"
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>

namespace {

class BlocosApp : public EstoqueLotes {
protected:
  void SetUp() override
  {
    EstoqueLotes::SetUp();
    for (const char* s : {
             "UPDATE TLOTEPRD SET CAMPOLIVRE1 = 'APP' WHERE IDLOTE IN (101, 103)",
             "UPDATE ZLOTEPRDCOMPL SET QUANTIDADELIQUIDA = 7.35, USERNAME = 'campo' WHERE IDLOTE = 101",
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) SELECT 1, 1, 'Matriz' WHERE NOT EXISTS (SELECT 1 "
             "FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) SELECT 1, 1, '01', 'Pátio' WHERE NOT EXISTS "
             "(SELECT 1 FROM TLOC WHERE CODCOLIGADA = 1 AND CODFILIAL = 1 AND CODLOC = '01')",
             "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '1.1.01', 'Pedido'), (1, '1.2.01', 'Entrada "
             "de Blocos'), (1, '1.2.02', 'Outra Entrada'), (1, '2.2.01', 'Venda')",
             "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO) VALUES (1, '1.1.01', 'mestre'), (1, '1.2.01', "
             "'mestre'), (1, '2.2.01', 'mestre')",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'F1', 'Pedreira', 2, 1)",
         })
      Exec(QString::fromUtf8(s));
  }
  static QStringList Itens(QComboBox* C)
  {
    QStringList r;
    for (int i = 1; i < C->count(); ++i)
      r << C->itemText(i);
    return r;
  }
  static QStringList Blocos(TfvApp* V)
  {
    QStringList r;
    for (V->qBlocos->First(); !V->qBlocos->Eof(); V->qBlocos->Next())
      r << V->qBlocos->FieldByName(QStringLiteral("RGLOTE"))->AsString() + u'/' +
               QString::number(V->qBlocos->FieldByName(QStringLiteral("M3"))->AsString().toDouble());
    V->qBlocos->First();
    return r;
  }
  static void Escolhe(QComboBox* C, const QString& Texto)
  {
    C->setFocus();
    QTest::keyClicks(C, Texto);
  }
  void Gera(TfvApp* V, const QString& Erro = QString())
  {
    Base->Answer(mrYes, QStringLiteral("Confirma gerar movimento de entrada para os itens selecionados ?"));
    if (!Erro.isEmpty())
      Base->Answer(mrOk, Erro);
    QTest::mouseClick(V->btnGerar, Qt::LeftButton);
  }
};

// The request of a block: its cubic metres with a point, the supplier after the type.
TEST(RequisicaoMovimentoLote, BlockEntryCarriesTheSupplier)
{
  const QString r =
      RequisicaoMovimentoLote(1, QStringLiteral("mestre"), QStringLiteral("1.2.01"),
                              {1, QStringLiteral("01"), 101, 10, 7.35}, QDate(2026, 12, 16), QStringLiteral("F&1"), 0);
  EXPECT_TRUE(
      r.contains(QStringLiteral("<CODTMV>1.2.01</CODTMV><CODCFO>F&amp;1</CODCFO><CODCOLCFO>0</CODCOLCFO><TIPO>P"
                                "</TIPO>")))
      << r.toStdString();
  EXPECT_TRUE(r.contains(QStringLiteral("<IDPRD>10</IDPRD><QUANTIDADE>7.35</QUANTIDADE>"))) << r.toStdString();
  EXPECT_TRUE(r.contains(QStringLiteral("<IDLOTE>101</IDLOTE><QUANTIDADE2>7.35</QUANTIDADE2>"))) << r.toStdString();
  EXPECT_FALSE(RequisicaoBaixaResiduo(1, QStringLiteral("mestre"), QStringLiteral("1.2.01"),
                                      {1, QStringLiteral("01"), 101, 10, 7.35}, QDate(2026, 12, 16))
                   .contains(QStringLiteral("CODCFO")));
}

// The app's blocks are listed; only entry types beyond "1.1" granted to the user are offered;
// the choices are checked in order before anything is sent; a refused block is logged and
// stays listed.
TEST_P(BlocosApp, ChoicesCheckedAndRefusalLogged)
{
  QAction* a = Frame->Item(QStringLiteral("GerarMovimentoEntradaparaBlocosApp1"));
  ASSERT_TRUE(a && a->isEnabled());
  a->trigger();
  QCoreApplication::processEvents();
  TfvApp* v = fvApp;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Blocos(v), (QStringList{"B-101/7.35", "C-103/4"}));
  EXPECT_EQ(Itens(v->cbTipoMov), QStringList{"1.2.01 - Entrada de Blocos"});
  // the view's own record, update, SQL and report buttons stay off, also with a row marked
  const auto desligados = [v] {
    for (QToolButton* b : {v->btnNovo, v->btnExcluir, v->btnEditar, v->btnMultiUpdate, v->btnExecSQL, v->btnReport})
      EXPECT_TRUE(b && !b->isEnabled()) << (b ? b->objectName().toStdString() : "sem botão");
  };
  desligados();

  Gera(v, QStringLiteral("Nenhum bloco selecionado !"));
  QApplication::setActiveWindow(v->window());
  v->Grid->setFocus();
  QTest::keyClick(v->Grid, Qt::Key_Space);
  QCoreApplication::processEvents();
  desligados();
  Gera(v, QStringLiteral("Selecione o tipo de movimento a ser gerado !"));
  Escolhe(v->cbTipoMov, QStringLiteral("1.2"));
  Gera(v, QStringLiteral("Selecione o Cliente/Fornecedor do Movimento !"));
  Escolhe(v->cbFilial, QStringLiteral("1"));
  Escolhe(v->cbLocal, QStringLiteral("01"));
  EXPECT_EQ(v->cbLocal->currentText(), QStringLiteral("01"));
  Escolhe(v->lkClifor, QStringLiteral("Ped"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TMOV").toInt(), 0);

  // the store refuses the entry (the type has no stock settings): logged, the block stays
  const QString arquivo = QxProgramDir() + QStringLiteral("LogGeracaoMovimentosBlocos_mestre.TXT");
  QFile::remove(arquivo);
  Gera(v);
  QFile log(arquivo);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(texto.startsWith(QStringLiteral("\nErro ao gerar entrada do bloco: B-101 - Motivo:")))
      << texto.toStdString();
  EXPECT_EQ(texto.count(QStringLiteral("bloco")), 1) << texto.toStdString();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TMOV").toInt(), 0);
  EXPECT_EQ(Blocos(v), (QStringList{"B-101/7.35", "C-103/4"}));
}

// A block of 7,35 m³ enters with its own movement of the chosen type, one item linked to its
// lot, and leaves the list; the other block stays.
TEST_P(BlocosApp, TheMarkedBlockEntersWithItsOwnMovement)
{
  Exec("UPDATE TUSRTMV SET INCLUIR = 1 WHERE CODTMV = '1.2.01'");
  QAction* a = Frame->Item(QStringLiteral("GerarMovimentoEntradaparaBlocosApp1"));
  ASSERT_TRUE(a && a->isEnabled());
  a->trigger();
  QCoreApplication::processEvents();
  TfvApp* v = fvApp;
  ASSERT_NE(v, nullptr);
  QApplication::setActiveWindow(v->window());
  v->Grid->setFocus();
  QTest::keyClick(v->Grid, Qt::Key_Space);
  Escolhe(v->cbTipoMov, QStringLiteral("1.2"));
  Escolhe(v->cbFilial, QStringLiteral("1"));
  Escolhe(v->cbLocal, QStringLiteral("01"));
  Escolhe(v->lkClifor, QStringLiteral("Ped"));
  const QString arquivo = QxProgramDir() + QStringLiteral("LogGeracaoMovimentosBlocos_mestre.TXT");
  Gera(v);
  QFile log(arquivo);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(log.readAll());
  const QString idmov = Valor("SELECT MAX(IDMOV) FROM TMOV WHERE CODCOLIGADA = 1").toString();
  EXPECT_EQ(texto, QStringLiteral("\nSucesso ao gerar entrada do bloco B-101 - Mov (%1)\n").arg(idmov));
  // and shown in the text viewer
  EXPECT_EQ(LogMostrado(QStringLiteral("LogGeracaoMovimentosBlocos_mestre.TXT")),
            (QStringList{QString(), QStringLiteral("Sucesso ao gerar entrada do bloco B-101 - Mov (%1)").arg(idmov)}));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TMOV").toInt(), 1);
  EXPECT_EQ(Valor("SELECT CODTMV || '/' || CODCFO FROM TMOV").toString(), QStringLiteral("1.2.01/F1"));
  EXPECT_NEAR(Valor("SELECT QUANTIDADE FROM TITMMOV WHERE IDPRD = 10").toDouble(), 7.35, 1e-9);
  EXPECT_NEAR(Valor("SELECT QUANTIDADE2 FROM TITMLOTEPRD WHERE IDLOTE = 101").toDouble(), 7.35, 1e-9);
  EXPECT_EQ(Blocos(v), QStringList{"C-103/4"});
}

}  // namespace

QX_INSTANTIATE_DB_TEST(BlocosApp);
