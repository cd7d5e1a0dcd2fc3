// A purchase of stone typed in the header form from the purchases list: the item form's lot
// button opens the lot creation view, a block and then a slab series sawn from it are created
// and confirmed into their items, and Salvar stores the movement and puts the lots in stock.
#include "MovimentoMenuFixture.h"
#include "InsereCustom.h"
#include "LookupTyping.h"
#include "MDdItemMovimento.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "vInsercaoLotes.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

class CompraDeLotes : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TTMV SET TIPODESTIN = 'F', EDICAOCONDPGTO = 'E', EDICAOLOCALESTOQUE = 'E', EDICAOSERIE = 'E', "
             "EDICAONUMEROMOV = 'E', EDICAOSAIDA = 'E', FLAGDATAMOV = '0', CODLOC = '01.001', CODFRMBRUTO = 'ZERO', "
             "CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'ZERO' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "UPDATE TITMTMV SET EDICAODATAEMISSAO = 'E', CONSISTELOTE = 1, EFEITOSALDOA2 = 'A', QUALTIPOUNID = 'E', "
             "QUALCODIGOIT = '0', BUSCARPRECOEM = 1, CADASTRAUNID = 1, EDICAOPRECO = 'E' WHERE CODCOLIGADA = 1 AND "
             "CODTMV = '1.2.01'",
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.2.01', 'A', 1)",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'F001', "
             "'Pedreira Norte', 'Pedreira Norte', 2, 1)",
             "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA) VALUES (1, '001', '30 dias', "
             "'1', '0')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', "
             "'0')",
             // blocks in cubic metres, slabs of 2 cm in square metres, each kind by the first table
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', "
             "'M2', 1)",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M3', 'Metro Cúbico', 'M3', "
             "1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, ULTIMONIVEL, CODUNDCONTROLE, "
             "CODTB1FAT, CONTROLADOPORLOTE) VALUES (1, 10, '01.001', 'Bloco Preto', 100, 1, 'M3', '01', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, ULTIMONIVEL, CODUNDCONTROLE, "
             "CODTB1FAT, CONTROLADOPORLOTE, ESPESSURA) VALUES (1, 11, '01.002', 'Chapa Preta', 50, 1, 'M2', '02', "
             "1, 0.02)",
             "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD) VALUES (1, 'TTB1')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 1, '01', 'Blocos')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 2, '02', 'Chapas')",
             "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES) VALUES (1, '1.2.01', 1)",
         })
      Exec(QString::fromUtf8(sql));
    // stone balances keep three decimals: the company's parameters row, as its first load
    // writes it, changed
    LimpaCachesDoModulo();
    ASSERT_TRUE(ParametrosGeraisAtuais());
    Exec(QStringLiteral("UPDATE zPAR SET NUMDECSALDO = 3 WHERE CODCOLIGADA = 1"));
    LimpaCachesDoModulo();
  }

  TfdMDMovimento* Form() const
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TfdMDMovimento*>(s->widget()))
        return f;
    return nullptr;
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }

  // The item form on a new item of the product, its quantity typed.
  TfdItemMovimento* NovoItem(TfdMDMovimento* F, const QString& Produto)
  {
    QTest::mouseClick(F->btnNovoItem, Qt::LeftButton);
    QCoreApplication::processEvents();
    TfdItemMovimento* item = fdItemMovimento;
    if (!item)
      return nullptr;
    TypeIntoSearch(item->cCODIGOPRD, Produto);
    QCoreApplication::processEvents();
    Digita(item->cQUANTIDADE, QStringLiteral("1"));
    return item;
  }

  // The creation form typed into and "Criar" pressed, the question answered.
  static void Cria(TfInsereCustom* F, const char* Bloco, const char* Unidades, const char* C, const char* A,
                   const char* E = nullptr)
  {
    QTest::keyClicks(F->vbloco, QString::fromLatin1(Bloco));
    if (Unidades)
      QTest::keyClicks(F->vUnidades, QString::fromLatin1(Unidades));
    QTest::keyClicks(F->COMPRIMENTOLIQUIDO, QString::fromLatin1(C));
    QTest::keyClicks(F->ALTURALIQUIDA, QString::fromLatin1(A));
    if (E)
      QTest::keyClicks(F->ESPESSURALIQUIDA, QString::fromLatin1(E));
    if (!F->cbCopia->isChecked())
      QTest::mouseClick(F->cbCopia, Qt::LeftButton);
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma a criação dos lotes ? "));
    QTest::mouseClick(F->btnCriar, Qt::LeftButton);
  }

  // The item form's lot button: the view's "Novo" creates through the creation form, then
  // "Confirmar" writes the item's lots.
  void CriaPeloBotao(TfdItemMovimento* Item, std::function<void(TfInsereCustom*)> Criacao, int Lotes,
                     const QString& Total)
  {
    When<TfvInsercaoLotes>([this, Criacao, Lotes, Total](TfvInsercaoLotes* V) {
      When<TfInsereCustom>(Criacao);
      QTest::mouseClick(V->btnnovo, Qt::LeftButton);
      EXPECT_EQ(V->qLista->RecordCount(), Lotes);
      EXPECT_EQ(V->lbTotalMetragem->text(), Total);
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma as alterações ?"));
      QTest::mouseClick(V->SpeedButton3, Qt::LeftButton);
    });
    ASSERT_FALSE(Item->btnCustom->isHidden());
    QTest::mouseClick(Item->btnCustom, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // OK on the item form, the inclusion confirmed.
  void ConfirmaItem(TfdItemMovimento* Item)
  {
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    QTest::mouseClick(Item->btnOK, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// Novo on the purchases list, the header typed, an item of the block product whose lot button
// creates block B123 of 2.800 x 1.900 x 1.700, a second item of 40 slabs sawn from it, and
// Salvar: the lots, the item lot rows, the items' quantities and the stock read back.
TEST_P(CompraDeLotes, BlockAndSawnSlabsThroughTheHeaderForm)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  Digita(f->cNUMEROMOV, QStringLiteral("000790"));
  TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
  Digita(f->cDATAEMISSAO, QStringLiteral("02/03/2026"));
  Digita(f->cDATASAIDA, QStringLiteral("02/03/2026"));
  TypeIntoSearch(f->cCODCFO, QStringLiteral("F001"));
  TypeIntoSearch(f->cCODCPG, QStringLiteral("001"));
  TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));

  TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.001"));
  ASSERT_TRUE(item);
  CriaPeloBotao(
      item, [](TfInsereCustom* F) { Cria(F, "B123", nullptr, "2,800", "1,900", "1,700"); }, 1, QStringLiteral("9,044"));
  EXPECT_EQ(item->cQUANTIDADE->text(), QStringLiteral("9,044"));
  ConfirmaItem(item);
  ASSERT_EQ(fdItemMovimento, nullptr);

  item = NovoItem(f, QStringLiteral("01.002"));
  ASSERT_TRUE(item);
  CriaPeloBotao(
      item, [](TfInsereCustom* F) { Cria(F, "B123", "40", "2,900", "1,800"); }, 40, QStringLiteral("208,800"));
  EXPECT_EQ(item->cQUANTIDADE->text(), QStringLiteral("208,800"));
  ConfirmaItem(item);
  ASSERT_EQ(fdItemMovimento, nullptr);
  EXPECT_EQ(f->grdItens->model()->rowCount(), 2);

  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  const int idMov =
      Valor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = '000790'")).toInt();
  ASSERT_GT(idMov, 0);

  // the block and the slabs sawn from it, confirmed, with the supplier and the location
  const int bloco = Valor(QStringLiteral("SELECT IDLOTE FROM TLOTEPRD WHERE IDPRD = 10 AND NUMLOTE = 'B123'")).toInt();
  ASSERT_GT(bloco, 0);
  EXPECT_DOUBLE_EQ(
      Valor(QStringLiteral("SELECT QUANTIDADELIQUIDA FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1"), {bloco}).toDouble(),
      9.044);
  const struct {
    const char* Sql;
    int Esperado;
  } contagens[] = {
      {"SELECT COUNT(*) FROM TLOTEPRD", 41},
      {"SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE CONFIRMADO = 1", 41},
      {"SELECT COUNT(*) FROM TLOTEPRD WHERE IDPRD = 10 AND CODCFO = 'F001'", 1},
      {"SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE IDPRD = 11 AND NUMBLORIGEM = 'B123' AND QUANTIDADELIQUIDA = 5.22", 40},
      {"SELECT COUNT(*) FROM TLOTEPRD WHERE NUMLOTE IN ('B123.01', 'B123.40')", 2},
      {"SELECT COUNT(*) FROM TLOTEPRDLOC WHERE CODFILIAL = 1 AND CODLOC = '01.001' AND SALDOFISICO2 > 0", 41},
  };
  for (const auto& c : contagens)
    EXPECT_EQ(Valor(QString::fromLatin1(c.Sql)).toInt(), c.Esperado) << c.Sql;

  // the items and their lot rows
  const struct {
    int IdPrd;
    double Quantidade;
    int Lotes;
  } itens[] = {{10, 9.044, 1}, {11, 208.8, 40}};
  for (const auto& i : itens) {
    const int seq =
        Valor(QStringLiteral("SELECT NSEQITMMOV FROM TITMMOV WHERE IDMOV = :1 AND IDPRD = :2"), {idMov, i.IdPrd})
            .toInt();
    EXPECT_NEAR(Valor(QStringLiteral("SELECT QUANTIDADE FROM TITMMOV WHERE IDMOV = :1 AND NSEQITMMOV = :2"),
                      {idMov, seq})
                    .toDouble(),
                i.Quantidade, 1e-9)
        << i.IdPrd;
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1 AND NSEQITMMOV = :2"),
                    {idMov, seq})
                  .toInt(),
              i.Lotes)
        << i.IdPrd;
    EXPECT_NEAR(Valor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = :1 AND CODFILIAL = 1 AND "
                                     "CODLOC = '01.001'"),
                      {i.IdPrd})
                    .toDouble(),
                i.Quantidade, 1e-9)
        << i.IdPrd;
  }
  ASSERT_EQ(Form(), f);
  f->Close();
  QCoreApplication::processEvents();
}

// The item form's lot button over a header without its supplier shows the refusal and opens
// nothing; no lot is written.
TEST_P(CompraDeLotes, LotButtonRefusesWithoutTheSupplier)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  Digita(f->cNUMEROMOV, QStringLiteral("000791"));
  TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
  Digita(f->cDATAEMISSAO, QStringLiteral("02/03/2026"));
  TypeIntoSearch(f->cCODCPG, QStringLiteral("001"));
  TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
  TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.001"));
  ASSERT_TRUE(item);
  ASSERT_FALSE(item->btnCustom->isHidden());
  Base->Answer(mrOk, QStringLiteral("Selecione o Cliente/Fornecedor antes de prosseguir !"));
  QTest::mouseClick(item->btnCustom, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(item->GetDataSet()->State(), dsInsert);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRD")).toInt(), 0);
  item->GetDataSet()->Cancel();
}

}  // namespace

QX_INSTANTIATE_DB_TEST(CompraDeLotes);
