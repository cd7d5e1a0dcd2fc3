// The main road of a stone company in one database made as the program makes a new one: a
// block bought, sawn into slabs, slabs sold by lot with their receivable, the receivable
// settled; each step at the window as a user does it, then the database read.
#include "MovimentoMenuFixture.h"
#include "DlgGFiltros.h"
#include "InsereCustom.h"
#include "LinhasConsulta.h"
#include "LookupTyping.h"
#include "LotesCustom.h"
#include "MDDFatPed.h"
#include "MDdCFO.h"
#include "MDvCFO.h"
#include "PEdCfo.h"
#include <QtWidgets/QRadioButton>
#include "MDdItemMovimento.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "PEuParam.h"
#include "PEvBaixa.h"
#include "PEvLanFin.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "core/Currency.h"
#include "vInsercaoLotes.h"
#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace {

// Blocks (product 10, m³) and slabs of 2 cm (product 11, m²) controlled by lot; supplier F001; the purchase of blocks 1.2.01, the sawing entry 1.2.04 and the exit of sawn
// blocks 2.2.04, all at location 01.001; the sale of slabs 2.2.01 with one receivable on CX1.
class EstradaPrincipal : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    // the sawing entry and the exit of the sawn block, as the other types are made
    for (const auto& [codigo, nome] :
         {std::pair{"1.2.04", "Serragem de Blocos"}, {"2.2.04", "Baixa de Blocos"}, {"2.1.01", "Pedido de Venda"}}) {
      const QString c = QString::fromLatin1(codigo);
      for (const char* tabela : {"TTMV", "TITMTMV", "TTMVEXT"})
        ExecV(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, :1)").arg(QLatin1String(tabela)), {c});
      ExecV(QStringLiteral("UPDATE TTMV SET NOME = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2"),
            {QString::fromUtf8(nome), c});
      ExecV(QStringLiteral("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR) VALUES (1, :1, "
                           "'mestre', 1)"),
            {c});
    }
    const QString tipos = QStringLiteral("('1.2.01', '1.2.04', '2.1.01', '2.2.01', '2.2.04')");
    for (const char* sql : {
             "UPDATE TTMV SET EDICAOCONDPGTO = 'E', EDICAOLOCALESTOQUE = 'E', EDICAOSERIE = 'E', EDICAONUMEROMOV = "
             "'E', EDICAOSAIDA = 'E', FLAGDATAMOV = '0', CODLOC = '01.001' WHERE CODCOLIGADA = 1 AND CODTMV IN %1",
             "UPDATE TITMTMV SET EDICAODATAEMISSAO = 'E', CONSISTELOTE = 1, QUALTIPOUNID = 'E', QUALCODIGOIT = '0', "
             "BUSCARPRECOEM = 1, CADASTRAUNID = 1, EDICAOPRECO = 'E' WHERE CODCOLIGADA = 1 AND CODTMV IN %1",
             // the sawn block goes back to the supplier who saws it
             "UPDATE TTMV SET TIPODESTIN = 'F' WHERE CODCOLIGADA = 1 AND CODTMV IN ('1.2.01', '1.2.04', '2.2.04')",
             "UPDATE TTMV SET TIPODESTIN = 'C' WHERE CODCOLIGADA = 1 AND CODTMV IN ('2.1.01', '2.2.01')",
             // sale orders billed into sales of slabs
             "UPDATE TTMV SET GERAMOVPED = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.1.01'",
             "INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, '2.1.01', '2.2.01')",
             "UPDATE TITMTMV SET EFEITOSALDOA2 = 'A' WHERE CODCOLIGADA = 1 AND CODTMV IN ('1.2.01', '1.2.04')",
             "UPDATE TITMTMV SET EFEITOSALDOA2 = 'D' WHERE CODCOLIGADA = 1 AND CODTMV IN ('2.2.01', '2.2.04')",
             // the item's value is quantity times price; the movement's is the sum
             "UPDATE TTMV SET CODFRMBRUTO = 'ITEM', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'BRUTO' WHERE CODCOLIGADA "
             "= 1 AND CODTMV IN %1",
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1, FATURAR = 1 WHERE CODCOLIGADA = 1",
         })
      Exec(QString::fromUtf8(sql).replace(QStringLiteral("%1"), tipos));
    for (const char* codigo : {"1.2.01", "1.2.04", "2.1.01", "2.2.01", "2.2.04"})
      ExecV(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)"),
            {QString::fromLatin1(codigo)});
    // the sale makes one receivable of its net value as it is stored
    const QList<QPair<const char*, QVariant>> venda{{"FATURA", 1},
                                                    {"FATURAMANUTENCAO", 1},
                                                    {"TIPODOCGERADO", "O"},
                                                    {"CODTDOLANDUP", "DUP"},
                                                    {"CODTDOLANNF", "NF"},
                                                    {"BUSCARTIPODOCDUPEM", "T"},
                                                    {"NUMERACAOLAN", "F"},
                                                    {"PAGOURECLAN", 1},
                                                    {"DATABASEVENCLAN", "E"},
                                                    {"DATAEMISSAOLAN", "E"},
                                                    {"CODFRMRATEIOLAN", "TOT"},
                                                    {"HISTORICOLAN", "[NUM] - [NOM]"},
                                                    {"EDITARFORMAPAGAMENTO", 0},
                                                    {"CODCOLCXA", 1},
                                                    {"CODCXALAN", "CX1"}};
    for (const auto& [coluna, valor] : venda)
      TipoVenda(QString::fromLatin1(coluna), valor);
    for (
        const char* sql : {
            "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR) VALUES (1, "
            "'F001', 'Pedreira Norte Ltda', 'Pedreira Norte', 2, 1, 'J')",
            "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
            "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '001', "
            "'30 dias', '1', '1', 'U', 'N', 100, 1, 30, 30, 'C', '0')",
            "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
            "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'Zero', '0')",
            "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ITEM', 'Item', "
            "'VLRITEM')",
            "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'BRUTO', 'Bruto', "
            "'MVB')",
            "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'TOT', 'Total', "
            "'MVL')",
            "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', 'M2', 1)",
            "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M3', 'Metro Cúbico', 'M3', 1)",
            "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, ULTIMONIVEL, CODUNDCONTROLE, "
            "CODTB1FAT, CONTROLADOPORLOTE) VALUES (1, 10, '01.001', 'Bloco Preto', 100, 1, 'M3', '01', 1)",
            "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, ULTIMONIVEL, CODUNDCONTROLE, "
            "CODTB1FAT, CONTROLADOPORLOTE, ESPESSURA) VALUES (1, 11, '01.002', 'Chapa Preta', 50, 1, 'M2', '02', 1, "
            "0.02)",
            // stone: kinds by the first table, new lots available
            "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD, SALDODISPONIVEL, IDSTATUSEXTERIOR) VALUES (1, "
            "'TTB1', 2, 1)",
            "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 1, '01', 'Blocos')",
            "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 2, '02', 'Chapas')",
            "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0)",
            "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES) VALUES (1, '1.2.01', 1)",
            "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES) VALUES (1, '1.2.04', 1)",
            "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES, CONTROLASTATUS) VALUES (1, '2.2.01', 1, 0)",
            "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES, CONTROLASTATUS) VALUES (1, '2.2.04', 1, 0)",
            "INSERT INTO TSTATUSDISPTMV (CODCOLIGADA, CODTMV, IDSTATUS) VALUES (1, '2.2.01', 1)",
            "INSERT INTO TSTATUSDISPTMV (CODCOLIGADA, CODTMV, IDSTATUS) VALUES (1, '2.2.04', 1)",
            "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES, CONTROLASTATUS) VALUES (1, '2.1.01', 1, 0)",
            "INSERT INTO TSTATUSDISPTMV (CODCOLIGADA, CODTMV, IDSTATUS) VALUES (1, '2.1.01', 1)",
            // the financial side: cash account, document types, twelve-character numbers
            "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, SALDONAOCOMPENSADO) VALUES "
            "(1, 'CX1', 'Caixa', 1, 0, 0)",
            "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'DUP', "
            "'Duplicata', 3, 'N', '-')",
            "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'NF', "
            "'Nota Fiscal', 3, 'N', '-')",
            "DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 72",
            "INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 72, 12)",
        })
      Exec(QString::fromUtf8(sql));
    if (!Valor(QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'")).toInt())
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
    // balances with three decimals: the company's parameters row, as its first load writes it,
    // changed
    LimpaCachesDoModulo();
    ASSERT_TRUE(ParametrosGeraisAtuais());
    Exec(QStringLiteral("UPDATE zPAR SET NUMDECSALDO = 3 WHERE CODCOLIGADA = 1"));
    LimpaCachesDoModulo();
    FParametros = *ParametrosPecuno();
    ParametrosPecuno()->TamNumeroDoc = 12;
  }
  void TearDown() override
  {
    *ParametrosPecuno() = FParametros;
    MovimentoMenu::TearDown();
  }

  // The sale type's column, in whichever of its three tables holds it.
  void TipoVenda(const QString& Coluna, const QVariant& Dado)
  {
    for (const char* tabela : {"TTMV", "TTMVEXT", "TITMTMV"}) {
      const QString t = QString::fromLatin1(tabela);
      if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"), {t, Coluna}))
        continue;
      ExecV(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'").arg(t, Coluna), {Dado});
      return;
    }
    ADD_FAILURE() << "coluna " << Coluna.toStdString();
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }
  double Numero(const QString& Sql, const QVariantList& Valores = {}) { return Valor(Sql, Valores).toDouble(); }

  TfdMDMovimento* Form() const
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TfdMDMovimento*>(s->widget()))
        return f;
    return nullptr;
  }
  void Fecha(QWidget* W)
  {
    if (auto* f = qobject_cast<TForm*>(W))
      f->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Novo on the list the command opens for the type, the header typed.
  TfdMDMovimento* NovoMovimento(const char* Comando, const QString& Tipo, const QString& Numero,
                                const QString& Parceiro, const QString& Condicao)
  {
    TfvMovimento* v = AbreVisao(Comando, Tipo, QStringLiteral("1"));
    EXPECT_TRUE(v) << Comando;
    if (!v)
      return nullptr;
    auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
    EXPECT_TRUE(f);
    if (!f)
      return nullptr;
    Digita(f->cNUMEROMOV, Numero);
    TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
    Digita(f->cDATAEMISSAO, QStringLiteral("02/03/2026"));
    Digita(f->cDATASAIDA, QStringLiteral("02/03/2026"));
    TypeIntoSearch(f->cCODCFO, Parceiro);
    if (!Condicao.isEmpty())
      TypeIntoSearch(f->cCODCPG, Condicao);
    TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
    return f;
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

  // The item form's lot button on an entry: "Novo" in the insertion view creates through the
  // creation form, "Confirmar" writes the item's lots.
  void CriaLotes(TfdItemMovimento* Item, const char* Bloco, const char* Unidades, const char* C, const char* A,
                 const char* E, int Lotes)
  {
    When<TfvInsercaoLotes>([=, this](TfvInsercaoLotes* V) {
      When<TfInsereCustom>([=](TfInsereCustom* F) {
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
      });
      QTest::mouseClick(V->btnnovo, Qt::LeftButton);
      EXPECT_EQ(V->qLista->RecordCount(), Lotes);
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma as alterações ?"));
      QTest::mouseClick(V->SpeedButton3, Qt::LeftButton);
    });
    ASSERT_FALSE(Item->btnCustom->isHidden());
    QTest::mouseClick(Item->btnCustom, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // The item form's lot button on an exit: the filter answered with "Todos", the first
  // Quantos available lots marked with the space bar, moved with the button and confirmed.
  QList<int> EscolheLotes(TfdItemMovimento* Item, int Quantos)
  {
    QList<int> escolhidos;
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
    When<TfLotesCustom>([&escolhidos, Quantos](TfLotesCustom* F) {
      F->GridDisp->setFocus();
      F->qDisp->First();
      for (int i = 0; i < Quantos && !F->qDisp->Eof(); ++i) {
        escolhidos << F->qDisp->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
        QTest::keyClick(F->GridDisp, Qt::Key_Space);
        QTest::keyClick(F->GridDisp, Qt::Key_Down);
      }
      QTest::mouseClick(F->btnRemove, Qt::LeftButton);
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma a Seleção ? "));
      QTest::mouseClick(F->btnConf, Qt::LeftButton);
    });
    EXPECT_FALSE(Item->btnCustom->isHidden());
    QTest::mouseClick(Item->btnCustom, Qt::LeftButton);
    QCoreApplication::processEvents();
    return escolhidos;
  }

  // OK on the item form, the inclusion confirmed.
  void ConfirmaItem(TfdItemMovimento* Item)
  {
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    QTest::mouseClick(Item->btnOK, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Salvar on the header form; the stored movement's IDMOV.
  int Salva(TfdMDMovimento* F, const QString& Numero)
  {
    QTest::mouseClick(F->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);
    return Valor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = :1"), {Numero}).toInt();
  }

  double SaldoProduto(int IdPrd)
  {
    return Numero(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE CODCOLIGADA = 1 AND IDPRD = :1 AND "
                                 "CODFILIAL = 1 AND CODLOC = '01.001'"),
                  {IdPrd});
  }
  double SaldoLote(int IdLote)
  {
    return Numero(QStringLiteral("SELECT SALDOFISICO2 FROM TLOTEPRDLOC WHERE IDLOTE = :1 AND CODFILIAL = 1 AND "
                                 "CODLOC = '01.001'"),
                  {IdLote});
  }

  // Customer C00001 registered in Cadastros > Clientes/Fornecedores: Novo, code (by the company's
  // mask "L#####") and names typed, "Cliente" chosen, Salvar.
  void CadastraCliente()
  {
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
    TfvMDCFO* l = Abre<TfvMDCFO>("mnuCfo");
    ASSERT_TRUE(l);
    auto* c = Clica<TfdMDCFO>(l, "btnNovo");
    ASSERT_TRUE(c);
    Digita(c->cCODCFO, QStringLiteral("C00001"));
    Digita(c->cNOMEFANTASIA, QStringLiteral("Marmoraria Sul"));
    Digita(c->cNOME, QStringLiteral("Marmoraria Sul Ltda"));
    c->cPAGREC->findChildren<QRadioButton*>().at(0)->click();
    QTest::mouseClick(c->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(LinhasConsulta(Db,
                             QStringLiteral("SELECT NOMEFANTASIA, PAGREC, ATIVO FROM FCFO WHERE CODCFO = 'C00001'")),
              QStringList{"Marmoraria Sul | 1 | 1"});
    Fecha(c);
    Fecha(l);
  }

  // The block bought through Movimentos > Compras, sawn into ten slabs by the sawing entry and
  // written off by the exit of sawn blocks; each step read back.
  void CompraESerragem()
  {
    // 1. the block bought: Movimentos > Compras, Novo, one item of the block product whose lot
    //    button creates block B123 of 2.800 x 1.900 x 1.700
    TfdMDMovimento* f = NovoMovimento("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("000100"),
                                      QStringLiteral("F001"), QStringLiteral("001"));
    ASSERT_TRUE(f);
    TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.001"));
    ASSERT_TRUE(item);
    CriaLotes(item, "B123", nullptr, "2,800", "1,900", "1,700", 1);
    EXPECT_EQ(item->cQUANTIDADE->text(), QStringLiteral("9,044"));
    ConfirmaItem(item);
    ASSERT_EQ(fdItemMovimento, nullptr);
    const int compra = Salva(f, QStringLiteral("000100"));
    ASSERT_GT(compra, 0);
    Fecha(f);
    const int bloco =
        Valor(QStringLiteral("SELECT IDLOTE FROM TLOTEPRD WHERE IDPRD = 10 AND NUMLOTE = 'B123'")).toInt();
    ASSERT_GT(bloco, 0);
    EXPECT_NEAR(SaldoLote(bloco), 9.044, 1e-9);
    EXPECT_NEAR(SaldoProduto(10), 9.044, 1e-9);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1"), {compra}).toInt(), 1);

    // 2. sawn: the sawing entry brings ten slabs of 2.900 x 1.800 cut from block B123 ...
    f = NovoMovimento("mnuCompras", QStringLiteral("1.2.04"), QStringLiteral("000200"), QStringLiteral("F001"),
                      QStringLiteral("001"));
    ASSERT_TRUE(f);
    item = NovoItem(f, QStringLiteral("01.002"));
    ASSERT_TRUE(item);
    CriaLotes(item, "B123", "10", "2,900", "1,800", nullptr, 10);
    EXPECT_EQ(item->cQUANTIDADE->text(), QStringLiteral("52,200"));
    ConfirmaItem(item);
    ASSERT_EQ(fdItemMovimento, nullptr);
    const int serragem = Salva(f, QStringLiteral("000200"));
    ASSERT_GT(serragem, 0);
    Fecha(f);
    const QString chapasDoBloco = QStringLiteral(
        "SELECT COUNT(*) FROM ZLOTEPRDCOMPL Z JOIN TLOTEPRD T ON T.CODCOLIGADA = Z.CODCOLIGADA AND T.IDLOTE = Z.IDLOTE "
        "WHERE T.IDPRD = 11 AND Z.NUMBLORIGEM = 'B123' AND Z.QUANTIDADELIQUIDA = 5.22 AND Z.CONFIRMADO = 1");
    EXPECT_EQ(Valor(chapasDoBloco).toInt(), 10);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1"), {serragem}).toInt(), 10);
    EXPECT_NEAR(SaldoProduto(11), 52.2, 1e-9);

    // ... and the block leaves stock by the exit of sawn blocks, picked by its lot
    f = NovoMovimento("mnuVendas", QStringLiteral("2.2.04"), QStringLiteral("000300"), QStringLiteral("F001"),
                      QStringLiteral("001"));
    ASSERT_TRUE(f);
    item = NovoItem(f, QStringLiteral("01.001"));
    ASSERT_TRUE(item);
    EXPECT_EQ(EscolheLotes(item, 1), QList<int>{bloco});
    EXPECT_EQ(item->cQUANTIDADE->text(), QStringLiteral("9,044"));
    ConfirmaItem(item);
    ASSERT_EQ(fdItemMovimento, nullptr);
    const int baixaBloco = Salva(f, QStringLiteral("000300"));
    ASSERT_GT(baixaBloco, 0);
    Fecha(f);
    EXPECT_NEAR(SaldoLote(bloco), 0, 1e-9);
    EXPECT_NEAR(SaldoProduto(10), 0, 1e-9);
    EXPECT_EQ(Valor(QStringLiteral("SELECT IDLOTE FROM TITMLOTEPRD WHERE IDMOV = :1"), {baixaBloco}).toInt(), bloco);
  }

  TPECXParametros FParametros;
};

// Bought, sawn, sold by lot with its receivable, and the receivable settled, all at the
// window in one database.
TEST_P(EstradaPrincipal, BlockBoughtSawnSoldBilledAndSettled)
{
  ASSERT_NO_FATAL_FAILURE(CadastraCliente());
  ASSERT_NO_FATAL_FAILURE(CompraESerragem());

  // 3. three slabs sold by lot in Movimentos > Vendas at 50.00 the square metre, 30 days
  TfdMDMovimento* f = NovoMovimento("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("000400"),
                                    QStringLiteral("C00001"), QStringLiteral("001"));
  ASSERT_TRUE(f);
  TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.002"));
  ASSERT_TRUE(item);
  const QList<int> vendidas = EscolheLotes(item, 3);
  ASSERT_EQ(vendidas.size(), 3);
  EXPECT_EQ(item->cQUANTIDADE->text(), QStringLiteral("15,660"));
  ConfirmaItem(item);
  ASSERT_EQ(fdItemMovimento, nullptr);
  // 4. stored without pressing F5: the save totals the sale, and its receivable is made with it
  const int venda = Salva(f, QStringLiteral("000400"));
  ASSERT_GT(venda, 0);
  Fecha(f);
  EXPECT_EQ(LinhasConsulta(Db,
                           QStringLiteral("SELECT CODTMV, CODCFO, STATUS, VALORBRUTO, VALORLIQUIDO FROM TMOV "
                                          "WHERE IDMOV = :1"),
                           {venda}),
            QStringList{"2.2.01 | C00001 | F | 783 | 783"});
  EXPECT_EQ(LinhasConsulta(Db, QStringLiteral("SELECT IDPRD, QUANTIDADE, PRECOUNITARIO FROM TITMMOV WHERE IDMOV = :1"),
                           {venda}),
            QStringList{"11 | 15,66 | 50"});
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1"), {venda}).toInt(), 3);
  for (int lote : vendidas)
    EXPECT_NEAR(SaldoLote(lote), 0, 1e-9) << lote;
  EXPECT_NEAR(SaldoProduto(11), 7 * 5.22, 1e-9);
  EXPECT_EQ(LinhasConsulta(Db,
                           QStringLiteral("SELECT NUMERODOCUMENTO, PAGREC, STATUSLAN, VALORORIGINAL, CODCFO, "
                                          "CODCXA FROM FLAN WHERE IDMOV = :1"),
                           {venda}),
            QStringList{"000400-01 | 1 | 0 | 783 | C00001 | CX1"});
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATAVENCIMENTO FROM FLAN WHERE IDMOV = :1"), {venda}).toDateTime().date(),
            QDate(2026, 4, 1));

  // 5. settled in Financeiro > Lançamentos Financeiros: the receivable's row, "Baixar", the
  //    date typed in "Baixa de Lançamento" and OK
  const int receber = Valor(QStringLiteral("SELECT IDLAN FROM FLAN WHERE IDMOV = :1"), {venda}).toInt();
  auto* lista = Abre<TfvLanFin>("mnuFinLan");
  ASSERT_TRUE(lista);
  QTest::mouseClick(lista->btnFiltrar, Qt::LeftButton);
  const int linha = int(lista->Ids.indexOf(receber));
  ASSERT_GE(linha, 0);
  QTest::mouseClick(lista->Grid->viewport(), Qt::LeftButton, {},
                    lista->Grid->visualItemRect(lista->Grid->item(linha, 2)).center());
  QCoreApplication::processEvents();
  auto* baixar = lista->findChild<QPushButton*>(QStringLiteral("btnBaixar"));
  ASSERT_TRUE(baixar && baixar->isEnabled());
  QString proposto;
  When<TfvBaixa>([&proposto](TfvBaixa* D) {
    Digita(D->edtDataBaixa, QStringLiteral("01/04/2026"));
    proposto = D->edtValorBaixa->text();
    D->btnOK->click();
  });
  baixar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(proposto, QStringLiteral("783,00"));
  EXPECT_EQ(LinhasConsulta(Db, QStringLiteral("SELECT STATUSLAN, VALORBAIXADO FROM FLAN WHERE IDLAN = :1"), {receber}),
            QStringList{"1 | 783"});
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATABAIXA FROM FLAN WHERE IDLAN = :1"), {receber}).toDateTime().date(),
            QDate(2026, 4, 1));
  EXPECT_EQ(LinhasConsulta(Db,
                           QStringLiteral("SELECT X.CODCXA, X.VALOR FROM FXCX X JOIN FLAN L ON L.CODCOLXCX = "
                                          "X.CODCOLIGADA AND L.IDXCX = X.IDXCX WHERE L.IDLAN = :1"),
                           {receber}),
            QStringList{"CX1 | 783"});
  EXPECT_EQ(Currency(Numero(QStringLiteral("SELECT SALDOINSTANTANEO + SALDONAOCOMPENSADO FROM FCXA WHERE CODCOLIGADA = "
                                           "1 AND CODCXA = 'CX1'"))),
            Currency(783));
  Fecha(lista);
}

// The slabs ordered by lot in Movimentos > Vendas and the order billed from the list with
// "Faturar Pedido" into a sale of slabs: the invoice carries the order's lots, they leave
// stock, and the invoice's receivable is made as it is stored.
TEST_P(EstradaPrincipal, SlabsOrderedByLotAndBilledFromTheList)
{
  ASSERT_NO_FATAL_FAILURE(CadastraCliente());
  ASSERT_NO_FATAL_FAILURE(CompraESerragem());
  TfdMDMovimento* f = NovoMovimento("mnuVendas", QStringLiteral("2.1.01"), QStringLiteral("000500"),
                                    QStringLiteral("C00001"), QStringLiteral("001"));
  ASSERT_TRUE(f);
  TfdItemMovimento* item = NovoItem(f, QStringLiteral("01.002"));
  ASSERT_TRUE(item);
  const QList<int> pedidas = EscolheLotes(item, 2);
  ASSERT_EQ(pedidas.size(), 2);
  EXPECT_EQ(item->cQUANTIDADE->text(), QStringLiteral("10,440"));
  ConfirmaItem(item);
  ASSERT_EQ(fdItemMovimento, nullptr);
  const int pedido = Salva(f, QStringLiteral("000500"));
  ASSERT_GT(pedido, 0);
  Fecha(f);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1"), {pedido}).toInt(), 2);
  // an order moves no stock
  EXPECT_NEAR(SaldoProduto(11), 52.2, 1e-9);

  // billed: the order marked in the list, "Faturar Pedido", the type taken with Enter, the
  // invoice's number typed and OK
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.1.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_EQ(Numeros(v), QStringList{"000500"});
  TQXSDBGrid* g = v->Grid;
  g->resize(900, 400);
  const QModelIndex i = g->model()->index(0, 3);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
  ASSERT_EQ(g->SelectedRows().size(), 1);
  When<TfdEscolha>([](TfdEscolha* D) {
    D->dsEscolha->DataSet()->First();
    QTest::keyClick(D->Grid, Qt::Key_Return);
  });
  When<TfdMDMovimento>([](TfdMDMovimento* F) {
    Digita(F->cNUMEROMOV, QStringLiteral("000600"));
    QTest::mouseClick(F->btnOK, Qt::LeftButton);
  });
  Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
  Base->Answer(mrOk, QStringLiteral("Movimento(s) Faturado(s) com Sucesso !"));
  v->Comando(QStringLiteral("mnuFaturarPedido"))->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  const int fatura =
      Valor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODTMV = '2.2.01' AND NUMEROMOV = '000600'")).toInt();
  ASSERT_GT(fatura, 0);
  EXPECT_EQ(LinhasConsulta(Db, QStringLiteral("SELECT IDMOVORIGEM, TIPORELAC FROM TMOVRELAC WHERE IDMOVDESTINO = :1"),
                           {fatura}),
            QStringList{QStringLiteral("%1 | P").arg(pedido)});
  EXPECT_EQ(LinhasConsulta(Db, QStringLiteral("SELECT IDPRD, QUANTIDADE FROM TITMMOV WHERE IDMOV = :1"), {fatura}),
            QStringList{"11 | 10,44"});
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1"), {fatura}).toInt(), 2);
  for (int lote : pedidas)
    EXPECT_NEAR(SaldoLote(lote), 0, 1e-9) << lote;
  EXPECT_NEAR(SaldoProduto(11), 8 * 5.22, 1e-9);
  EXPECT_EQ(LinhasConsulta(Db,
                           QStringLiteral("SELECT NUMERODOCUMENTO, PAGREC, STATUSLAN, VALORORIGINAL FROM FLAN "
                                          "WHERE IDMOV = :1"),
                           {fatura}),
            QStringList{"000600-01 | 1 | 0 | 522"});
}

}  // namespace

QX_INSTANTIATE_DB_TEST(EstradaPrincipal);
