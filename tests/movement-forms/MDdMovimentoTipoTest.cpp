// The header form shaped by its movement type, opened from the sales list as a user opens it:
// the lookups the type needs opened while the form lives and released when it closes, and
// the captions the type and the module's parameters name.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "MDdMovimentoIntegracoes.h"
#include "MDdMovimentoRateios.h"
#include "MDdMovimentoTransporte.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "LookupTyping.h"
#include "PEuParam.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSDBChild.h"
#include "QXSDateEdit.h"
#include "ui/Dialogs.h"
#include <QtTest/QTest>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

namespace {

class TipoMovimento : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Movimento(10, "2.2.01", 1, "000010", 100);
    // voltage groups: one active, one not
    Exec(
        QStringLiteral("INSERT INTO DVALORCAMPOS (IDVALORCAMPOS, IDCAMPOS, CODIGO, DESCRICAO, ATIVO) VALUES (1, 3, "
                       "'01', 'A1 - Alta Tensão', '1'), (2, 3, '02', 'A2 - Alta Tensão', '0')"));
    LimpaCachesDoModulo();
  }

  // The stored sale opened by Editar on its row.
  TfdMDMovimento* Edita()
  {
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    if (!FVisao || !FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(FVisao, "btnEditar");
  }

  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FVisao->Close();
    FVisao = nullptr;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QString Rotulo(TfdMDMovimento* F, const char* Nome)
  {
    auto* l = F->findChild<QLabel*>(QLatin1String(Nome));
    return l ? l->text() : QStringLiteral("<sem rótulo>");
  }

  // The label that names a control.
  static QString RotuloDe(QWidget* Controle)
  {
    for (TQXSLabel* r : Controle->parentWidget()->findChildren<TQXSLabel*>())
      if (r->FocusControl() == Controle)
        return r->text();
    return QStringLiteral("<sem rótulo>");
  }

  TfvMovimento* FVisao = nullptr;
};

// Each switch of the type opens its lookups with the form (the transport modes and the energy
// and telecom value lists always); closing the form releases them, and a fixed list keeps its
// lines for the next form.
TEST_P(TipoMovimento, LookupsOfTheTypeLiveWithTheForm)
{
  const struct {
    const char* Ajuste;
    bool Ctrc, Relac, Coleta, Rateio;
  } casos[] = {
      {"UPDATE TITMTMV SET USARCTRC = 0, USARRATCCU = 0 WHERE CODTMV = '2.2.01'", false, false, false, false},
      {"UPDATE TITMTMV SET USARCTRC = 3 WHERE CODTMV = '2.2.01'", true, false, false, false},
      {"UPDATE TTMV SET EDICAONUMPEDIDO = 1 WHERE CODTMV = '2.2.01'", true, true, false, false},
      {"UPDATE TTMVEXT SET EDITADADOSCOLETA = 1 WHERE CODTMV = '2.2.01'", true, true, true, false},
      {"UPDATE TITMTMV SET USARRATCCU = 1 WHERE CODTMV = '2.2.01'", true, true, true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Ajuste);
    Exec(QString::fromLatin1(c.Ajuste));
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    TdmLookMov* look = dmLookMov();
    ASSERT_TRUE(look);
    TDataSet* relac = dmMovimentoI->LookTMovRelac();
    const struct {
      TDataSet* D;
      bool Aberto;
    } lookups[] = {
        {look->Lista(QStringLiteral("cdsLookMovCTRC")), c.Ctrc},
        {relac, c.Relac},
        {look->Lista(QStringLiteral("cdsLookUnidadeCalcFrete")), c.Coleta},
        {look->Lista(QStringLiteral("cdsLookFormaCalcFrete")), c.Coleta},
        {look->Lista(QStringLiteral("cdsLookModalidadeTransp")), true},
        {look->QueryPrincipal(QStringLiteral("qLookTipoUtilizacao")), true},
        {look->QueryPrincipal(QStringLiteral("qLookGrupoTensao")), true},
        {look->QueryPrincipal(QStringLiteral("qLookTipoLigacao")), true},
        {look->Lista(QStringLiteral("cdsLookRatCCu")), c.Rateio},
    };
    EXPECT_EQ(look->QueryPrincipal(QStringLiteral("qLookGrupoTensao"))->RecordCount(), 1);
    for (const auto& l : lookups) {
      ASSERT_TRUE(l.D);
      SCOPED_TRACE(l.D->objectName().toStdString());
      EXPECT_EQ(SharedDataSetCount(l.D), l.Aberto ? 1 : 0);
      if (l.Aberto) {
        EXPECT_TRUE(l.D->Active());
      }
    }
    Fecha(f);
    for (const auto& l : lookups) {
      SCOPED_TRACE(l.D->objectName().toStdString());
      EXPECT_EQ(SharedDataSetCount(l.D), 0);
    }
    EXPECT_FALSE(relac->Active());
    EXPECT_FALSE(look->QueryPrincipal(QStringLiteral("qLookGrupoTensao"))->Active());
    // the fixed lists are there for the next user, with every line
    const QPair<const char*, int> fixas[] = {{"cdsLookModalidadeTransp", 7},
                                             {"cdsLookUnidadeCalcFrete", 3},
                                             {"cdsLookFormaCalcFrete", 4}};
    for (const auto& [n, linhas] : fixas) {
      TClientDataSet* d = look->Lista(QLatin1String(n));
      ASSERT_TRUE(d->Active()) << n;
      EXPECT_EQ(d->RecordCount(), linhas) << n;
      d->First();
      EXPECT_EQ(d->FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("1")) << n;
    }
  }
}

// Captions named by the type, or by the module's parameters where the type names none; a
// reload of the header keeps them.
TEST_P(TipoMovimento, CaptionsNamedByTheTypeAndTheParameters)
{
  const struct {
    const char* Ajuste;
    const char* DataSaida;
    const char* LocalSaida;
    const char* Lancamento;
    const char* CampoLivre1;
    const char* Vendedor;
    const char* NumCliente;
    const char* Transportadora;
  } casos[] = {
      {"UPDATE TTMV SET LABELNUMPEDCF = '   ' WHERE CODTMV = '2.2.01'", "Data de Saída:", "Local de Saída:",
       "Data Lançamento:", "Campo Livre 1:", "Funcionários 1", "Nº no Cliente", "Transportadores"},
      {"UPDATE TTMV SET NOMEDATASAIDA = 'Embarque', NOMELOCALSAIDA = 'Pátio de Carga', NOMECAMPOLIVMOV1 = 'Bloco', "
       "LABELNUMPEDCF = 'Pedido do Cliente' WHERE CODTMV = '2.2.01'",
       "Embarque:", "Pátio de Carga", "Registro", "Bloco", "Comprador", "Pedido do Cliente", "Fretistas"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Ajuste);
    Exec(QString::fromUtf8(c.Ajuste));
    if (&c != casos) {
      Exec(QStringLiteral("UPDATE TTMVEXT SET NOMEDATALANCAMENTO = 'Registro' WHERE CODTMV = '2.2.01'"));
      Exec(QStringLiteral("UPDATE TITMTMV SET NOMEVEN1 = 'Comprador' WHERE CODTMV = '2.2.01'"));
      Exec(QStringLiteral("UPDATE ZPAR SET NOMETRANSPORTADORA = 'Fretistas' WHERE CODCOLIGADA = 1"));
    }
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    // the carriers' captions on the transport page and the free fields' on the notes page,
    // made when first shown
    f->PageCtrl->setCurrentWidget(f->Transporte->tsTransporte);
    QCoreApplication::processEvents();
    f->PageCtrl->setCurrentWidget(f->tsObservacoes->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
    // and those of "Cabeçalho", whose tab the type hides: its controls made as when shown
    f->CriaCabecalho();
    for (int vez = 0; vez < 2; ++vez) {
      SCOPED_TRACE(vez == 0 ? "aberto" : "recarregado");
      EXPECT_EQ(Rotulo(f, "lDATASAIDA"), QString::fromUtf8(c.DataSaida));
      EXPECT_EQ(Rotulo(f, "lCODLOCENTREGA"), QString::fromUtf8(c.LocalSaida));
      EXPECT_EQ(Rotulo(f, "lDATALANCAMENTO"), QString::fromUtf8(c.Lancamento));
      EXPECT_EQ(Rotulo(f, "lCAMPOLIVRE1"), QString::fromUtf8(c.CampoLivre1));
      EXPECT_EQ(Rotulo(f, "lCODVEN1"), QString::fromUtf8(c.Vendedor));
      EXPECT_EQ(Rotulo(f, "lCODLOC"), QStringLiteral("Local de Estoque"));
      EXPECT_EQ(Rotulo(f, "lCODRPR"), QStringLiteral("Representantes"));
      EXPECT_EQ(f->lNORDEM->text(), QString::fromUtf8(c.NumCliente));
      for (const auto& [k, n] : {std::pair{f->Transporte->cCODTRA, " 1:"}, {f->Transporte->cCODTRA2, " 2:"}})
        EXPECT_EQ(RotuloDe(k), QString::fromUtf8(c.Transportadora) + QLatin1String(n));
      // the header read again: the after-scroll adjustments run once more
      dmMovimentoI->TMov()->Refresh();
      QCoreApplication::processEvents();
    }
    Fecha(f);
  }
}

// The masks of the type and the parameters shape what is typed: the number keeps to its
// mask's digits, the nature code takes its separators, and the cost centre is searched by
// the reduced code, at the last level only, when the type names a reduced mask.
TEST_P(TipoMovimento, MasksShapeWhatIsTyped)
{
  struct TMascaraDeVolta {
    QString Antiga = ParametrosPecuno()->MascaraCliFor;
    ~TMascaraDeVolta() { ParametrosPecuno()->MascaraCliFor = Antiga; }
  } volta;
  Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 1001"));
  Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, TEXTO) VALUES (1, 1001, 'L#####')"));
  ParametrosPecuno()->MascaraCliFor = QStringLiteral("L#####");
  Exec(
      QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', "
                     "'Administração', '11'), (1, '01.01', 'Pátio', '22.01'), (1, '02', 'Vendas', '33')"));
  Exec(
      QStringLiteral("UPDATE TTMV SET MASCARANUMEROMOV = '######', EDICAONUMEROMOV = 'E', EDITACCUSTO = 1, "
                     "EDICAONATUREZA = 'E' WHERE CODTMV = '2.2.01'"));
  Exec(QStringLiteral("UPDATE TITMTMV SET EDITACCUSTO = 1 WHERE CODTMV = '2.2.01'"));
  const struct {
    const char* Reduzido;
    const char* Digitado;
    const char* Guardado;
  } casos[] = {
      {nullptr, "02", "02"},  // the global list: any level
      {"##.##", "11", ""},  // the reduced code of a first level: refused, nothing kept
      {"##.##", "2201", "01.01"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Digitado);
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE TITMTMV SET USAMASCCCUSTOREDUZIDO = :1 WHERE CODTMV = '2.2.01'"),
                     {c.Reduzido ? QVariant(QString::fromLatin1(c.Reduzido))
                                 : QVariant(QMetaType(QMetaType::QString))});
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    TDataSet* cab = dmMovimentoI->TMov();
    Digita(f->cNUMEROMOV, QStringLiteral("12A3456789"));
    EXPECT_EQ(cab->FieldByName(QStringLiteral("NUMEROMOV"))->AsString(), QStringLiteral("123456"));
    // the fiscal year's nature mask puts the separators in as the code is typed
    QApplication::setActiveWindow(f->window());
    f->cIDNAT->Edit()->setFocus(Qt::MouseFocusReason);
    f->cIDNAT->Edit()->selectAll();
    QTest::keyClicks(f->cIDNAT->Edit(), QStringLiteral("5102"));
    EXPECT_EQ(f->cIDNAT->Edit()->text(), QStringLiteral("5.102"));
    QTest::keyClick(f->cIDNAT->Edit(), Qt::Key_Escape);
    // the party code by the financial parameters' mask: a letter, then digits
    f->cCODCFO->Edit()->setFocus(Qt::MouseFocusReason);
    f->cCODCFO->Edit()->selectAll();
    QTest::keyClicks(f->cCODCFO->Edit(), QStringLiteral("c'12"));
    EXPECT_EQ(f->cCODCFO->Edit()->text(), QStringLiteral("C12"));
    QTest::keyClick(f->cCODCFO->Edit(), Qt::Key_Escape);
    f->PageCtrl->setCurrentWidget(f->tsTabelas->parentWidget()->parentWidget());
    TypeIntoSearch(f->cCODCCUSTO, QString::fromLatin1(c.Digitado));
    EXPECT_EQ(cab->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QString::fromLatin1(c.Guardado));
    Base->Answer(mrYes, SConfirmRollback);
    Fecha(f);
    EXPECT_EQ(Base->Pending(), 0);
  }
  // nothing typed was stored
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NUMEROMOV FROM TMOV WHERE IDMOV = 10"), {}, QString()).toString(),
            QStringLiteral("000010"));
}

// "Tabelas" shows while one of its lookups would by the type's rules, and its lookups are made
// when it is first shown: each group only with a lookup shown, the stock table captioned by
// the parameters, enabled as the type edits it and showing the stored code.
TEST_P(TipoMovimento, TablesPageShowsByTheRulesAndIsMadeWhenShown)
{
  for (const char* sql : {
           "INSERT INTO ZPAR (CODCOLIGADA) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1)",
           "UPDATE ZPAR SET NOMETABESTOQUE2 = 'Acabamento', USATABESTOQUE2 = 4 WHERE CODCOLIGADA = 1",
           "INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, 'POL', 'Polido')",
           "UPDATE TMOV SET CODTB2FAT = 'POL' WHERE CODCOLIGADA = 1 AND IDMOV = 10",
       })
    Exec(QString::fromUtf8(sql));
  LimpaParametrosGerais();
  const struct {
    int CCusto, Tabela;
    bool Pagina, Estoque, Editavel;
  } casos[] = {
      {0, 0, false, false, false},
      {1, 0, true, false, false},
      {0, 1, true, true, true},
      {0, 2, true, true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.CCusto << ' ' << c.Tabela);
    for (const char* tabela : {"TTMV", "TITMTMV"})
      ExecSQLCommandDB(
          Db, QStringLiteral("UPDATE %1 SET EDITACCUSTO = :1 WHERE CODTMV = '2.2.01'").arg(QLatin1String(tabela)),
          {c.CCusto});
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE TTMV SET EDICAOTB2FATMOV = :1 WHERE CODTMV = '2.2.01'"), {c.Tabela});
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    QWidget* pagina = f->tsTabelas->parentWidget()->parentWidget();
    EXPECT_EQ(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(pagina)), c.Pagina);
    EXPECT_FALSE(f->TabelasCriadas());
    if (c.Pagina) {
      f->PageCtrl->setCurrentWidget(pagina);
      QCoreApplication::processEvents();
      ASSERT_TRUE(f->TabelasCriadas());
      EXPECT_EQ(f->cCODCCUSTO->isVisible(), c.CCusto != 0);
      EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("pnlTabelas"))->isVisible(), c.CCusto != 0);
      EXPECT_FALSE(f->findChild<QWidget*>(QStringLiteral("gbTabelasFaturamento"))->isVisible());
      EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("gbTabelasClassificacao"))->isVisible(), c.Estoque);
      TQXSLookupMaskSearchKey* estoque = f->cCODTBFAT[1];
      EXPECT_EQ(estoque->isVisible(), c.Estoque);
      EXPECT_FALSE(f->cCODTBFAT[0]->isVisible());
      EXPECT_FALSE(f->cCODTBPCN[1]->isVisible());
      if (c.Estoque) {
        EXPECT_EQ(RotuloDe(estoque), QStringLiteral("Acabamento"));
        EXPECT_EQ(estoque->isEnabled(), c.Editavel);
        // the stored code, read through the header
        EXPECT_EQ(estoque->Edit()->text(), QStringLiteral("POL"));
      }
    }
    Fecha(f);
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// A stock-table code typed on "Tabelas" and left is kept and saved with the movement. Without a
// code mask a code the table does not have is refused with a message; with a digits mask the
// letters typed are refused key by key, so nothing is left to look up or store.
TEST_P(TipoMovimento, StockTableCodeTypedOnTheTablesPageIsSaved)
{
  for (const char* sql : {
           "INSERT INTO ZPAR (CODCOLIGADA) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1)",
           "UPDATE ZPAR SET NOMETABESTOQUE2 = 'Acabamento', USATABESTOQUE2 = 4 WHERE CODCOLIGADA = 1",
           "INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, 'POL', 'Polido')",
           "INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, 'LEV', 'Levigado')",
           "INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, '0007', 'Flameado')",
           "UPDATE TTMV SET EDICAOTB2FATMOV = 1 WHERE CODTMV = '2.2.01'",
       })
    Exec(QString::fromUtf8(sql));
  NoPatio(10);
  const struct {
    const char* Mascara;  // nullptr: none
    const char* Recusado;
    bool Mensagem;
    const char* Aceito;
  } casos[] = {
      {nullptr, "XYZ", true, "LEV"},
      {"####", "LEV", false, "0007"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mascara ? c.Mascara : "sem máscara");
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE ZPAR SET MASCTABESTOQUE2 = :1 WHERE CODCOLIGADA = 1"),
                     {c.Mascara ? QVariant(QString::fromLatin1(c.Mascara)) : QVariant()});
    Exec(QStringLiteral("UPDATE TMOV SET CODTB2FAT = NULL WHERE CODCOLIGADA = 1 AND IDMOV = 10"));
    LimpaParametrosGerais();
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    f->PageCtrl->setCurrentWidget(f->tsTabelas->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
    TQXSLookupMaskSearchKey* estoque = f->cCODTBFAT[1];
    ASSERT_TRUE(estoque && estoque->isVisible() && estoque->isEnabled());
    EXPECT_EQ(estoque->EditMask(), c.Mascara ? QString::fromLatin1(c.Mascara) : QString());
    TField* campo = f->GetDataSet()->FieldByName(QStringLiteral("CODTB2FAT"));
    if (c.Mensagem)
      Base->Answer(mrOk, QStringLiteral("Registro nao existente"));
    TypeIntoSearch(estoque, QString::fromLatin1(c.Recusado));
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(estoque->Edit()->text(), c.Mensagem ? QString::fromLatin1(c.Recusado) : QString());
    EXPECT_EQ(campo->AsString(), QString());
    TypeIntoSearch(estoque, QString::fromLatin1(c.Aceito));
    EXPECT_EQ(campo->AsString(), QString::fromLatin1(c.Aceito));
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(
        ExecSQLValorDB(Db, QStringLiteral("SELECT CODTB2FAT FROM TMOV WHERE IDMOV = 10"), {}, QString()).toString(),
        QString::fromLatin1(c.Aceito));
    Fecha(f);
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// "Cabeçalho" shows while one of its fields would by the type's rules, and its controls are
// made when it is first shown, or at the opening for a type that controls safety devices: each
// group only with a field shown, showing the stored values.
TEST_P(TipoMovimento, HeaderPageShowsByTheRulesAndIsMadeWhenShown)
{
  Exec(QStringLiteral(
      "UPDATE TMOV SET NORDEM = 'PC-77', DATALANCAMENTO = DATAEMISSAO WHERE CODCOLIGADA = 1 AND IDMOV = 10"));
  Exec(QStringLiteral("UPDATE TITMTMV SET GERAESCRITURACAO = 0 WHERE CODTMV = '2.2.01'"));
  Exec(
      QStringLiteral("UPDATE TTMV SET EDICAODEPARTAMENTO = 0, EDICAOENTREGA = 'N', EDICAONATUREZA2 = 'N', "
                     "EDICAOLOCALSAIDA = 'N' WHERE CODTMV = '2.2.01'"));
  const struct {
    int NumeroCliente;
    const char* Lancamento;
    int Dispositivos;
    bool Pagina, Cabecalho, Datas, FeitaAoAbrir;
  } casos[] = {
      {0, "N", 0, false, false, false, false},
      {1, "N", 0, true, true, false, false},
      {0, "E", 0, true, false, true, false},
      {0, "N", 1, true, false, false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.NumeroCliente << ' ' << c.Lancamento << ' ' << c.Dispositivos);
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE TTMV SET EDICAONUMPEDCF = :1 WHERE CODTMV = '2.2.01'"),
                     {c.NumeroCliente});
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE TTMVEXT SET EDICAODATALANCAMENTO = :1, CONTROLARDISPOSITIVOSEG = :2 "
                                    "WHERE CODTMV = '2.2.01'"),
                     {QString::fromLatin1(c.Lancamento), c.Dispositivos});
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    QWidget* pagina = f->tsCabecalho->parentWidget()->parentWidget();
    EXPECT_EQ(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(pagina)), c.Pagina);
    EXPECT_EQ(f->CabecalhoCriado(), c.FeitaAoAbrir);
    if (c.Pagina) {
      f->PageCtrl->setCurrentWidget(pagina);
      QCoreApplication::processEvents();
      ASSERT_TRUE(f->CabecalhoCriado());
      EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("gbCabecalho"))->isVisible(), c.Cabecalho);
      EXPECT_EQ(f->cNORDEM->isVisible(), c.Cabecalho);
      EXPECT_EQ(f->lNORDEM->isVisible(), c.Cabecalho);
      EXPECT_FALSE(f->cCODDEPARTAMENTO->isVisible());
      EXPECT_FALSE(f->cCODTDO->isVisible());
      EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("gbDatas"))->isVisible(), c.Datas);
      EXPECT_EQ(f->cDATALANCAMENTO->isVisible(), c.Datas);
      EXPECT_FALSE(f->cDATAENTREGA->isVisible());
      EXPECT_EQ(f->gbDispositivoSeg->isVisible(), c.Dispositivos != 0);
      EXPECT_EQ(f->grdDispSeg && f->grdDispSeg->isVisible(), c.Dispositivos != 0);
      if (c.Cabecalho) {
        EXPECT_EQ(f->cNORDEM->text(), QStringLiteral("PC-77"));
        EXPECT_TRUE(f->cNORDEM->isEnabled());
      }
      if (c.Datas) {
        EXPECT_EQ(f->cDATALANCAMENTO->text(), QStringLiteral("10/06/2024"));
        EXPECT_TRUE(f->cDATALANCAMENTO->isEnabled());
      }
    }
    Fecha(f);
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// The transport nature's party takes the party's caption and code mask; the fiscal coupon's
// received value is typed and stored, its field coloured as a button where the type edits
// payment forms.
TEST_P(TipoMovimento, TransportPartyAndReceivedValueFollowTheType)
{
  struct TMascaraDeVolta {
    QString Antiga = ParametrosPecuno()->MascaraCliFor;
    ~TMascaraDeVolta() { ParametrosPecuno()->MascaraCliFor = Antiga; }
  } volta;
  Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 1001"));
  Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, TEXTO) VALUES (1, 1001, 'L#####')"));
  ParametrosPecuno()->MascaraCliFor = QStringLiteral("L#####");
  Exec(QStringLiteral("UPDATE TITMTMV SET EDITACFOORIGEMDESTINO = 1, EMITECUPOMFISCAL = 1 WHERE CODTMV = '2.2.01'"));
  Exec(QStringLiteral("UPDATE TTMV SET TIPODESTIN = 'C' WHERE CODTMV = '2.2.01'"));
  NoPatio(10);
  for (const int pagamentos : {0, 1}) {
    SCOPED_TRACE(pagamentos);
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE TITMTMV SET EDITARFORMAPAGAMENTO = :1 WHERE CODTMV = '2.2.01'"),
                     {pagamentos});
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    QApplication::setActiveWindow(f->window());
    TMovTransporte* t = f->Transporte;
    f->PageCtrl->setCurrentWidget(t->tsTransporte);
    t->pcTransporte->setCurrentWidget(t->tsIdentTransporte);
    QCoreApplication::processEvents();
    ASSERT_TRUE(t->cCODCFONATUREZA->isVisible());
    const auto* rotulo = qobject_cast<QFormLayout*>(t->cCODCFONATUREZA->parentWidget()->layout());
    ASSERT_TRUE(rotulo);
    auto* l = qobject_cast<QLabel*>(rotulo->labelForField(t->cCODCFONATUREZA));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->text(), QStringLiteral("Cliente:"));
    t->cCODCFONATUREZA->Edit()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(t->cCODCFONATUREZA->Edit(), QStringLiteral("c'12"));
    EXPECT_EQ(t->cCODCFONATUREZA->Edit()->text(), QStringLiteral("C12"));
    QTest::keyClick(t->cCODCFONATUREZA->Edit(), Qt::Key_Escape);

    f->PageCtrl->setCurrentWidget(f->tsIntegracaoFiscal->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
    TQXSDBEdit* recebido = f->Integracoes->cVALORRECEBIDO;
    ASSERT_TRUE(recebido);
    ASSERT_TRUE(recebido->isVisible());
    EXPECT_EQ(recebido->palette().color(QPalette::Base),
              QApplication::palette().color(pagamentos ? QPalette::Button : QPalette::Base));
    if (pagamentos == 0) {
      Digita(recebido, QStringLiteral("150"));
      QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT VALORRECEBIDO FROM TMOV WHERE IDMOV = 10"), {}, 0).toDouble(),
                150.0);
    } else
      Base->Answer(mrYes, SConfirmRollback);
    Fecha(f);
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// The opening reads the rights once for all its checks, and only that opening: a right
// taken away while the form shows refuses the save, and the next opening shows OK and
// Excluir off.
TEST_P(TipoMovimento, RightsReadAgainAfterTheOpening)
{
  NoPatio(10);
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->btnOK->isEnabled());
  EXPECT_TRUE(f->btnExcluir->isEnabled());
  Exec(QStringLiteral("UPDATE TUSRTMV SET ALTERAR = 0, EXCLUIR = 0 WHERE CODCOLIGADA = 1"));
  Digita(f->cNUMEROMOV, QStringLiteral("000077"));
  Base->Answer(mrOk, QStringLiteral("Usuário não possui permissão para alterar movimentos do tipo 2.2.01."));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NUMEROMOV FROM TMOV WHERE IDMOV = 10"), {}, QString()).toString(),
            QStringLiteral("000010"));
  Base->Answer(mrYes, SConfirmRollback);
  Fecha(f);
  f = Edita();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->btnOK->isEnabled());
  EXPECT_FALSE(f->btnExcluir->isEnabled());
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

// The history is kept whole by types that say so, else to 255 characters as it is typed.
TEST_P(TipoMovimento, HistoryLengthByTheType)
{
  for (const auto& [tipo, tamanho] : {std::pair{0, 255}, std::pair{1, 300}}) {
    SCOPED_TRACE(tipo);
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE TTMV SET TIPOHISTORICO = :1 WHERE CODTMV = '2.2.01'"), {tipo});
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    f->PageCtrl->setCurrentWidget(f->tsObservacoes->parentWidget()->parentWidget());
    QApplication::setActiveWindow(f->window());
    f->cHISTORICO->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f->cHISTORICO, QString(300, u'x'));
    EXPECT_EQ(f->cHISTORICO->toPlainText().size(), tamanho);
    Base->Answer(mrYes, SConfirmRollback);
    Fecha(f);
  }
}

// The tributes page shows for withholdings, for taxes the movement has and for types with
// movement taxes; the tax grid lets base, rate and value be typed as the type says; the
// safety devices show for types that control them; the currency is typed only where the
// type edits it.
TEST_P(TipoMovimento, TaxesDevicesAndCurrencyFollowTheType)
{
  const struct {
    const char* Ajuste;
    bool Pagina;
    bool SomenteLeitura[5];
    bool Dispositivos;
    int Moeda;  // 0 hidden, 1 typed, 2 shown read-only
  } casos[] = {
      {"UPDATE TTMV SET USATRBMOV = 0 WHERE CODTMV = '2.2.01'", false, {true, true, true, true, true}, false, 0},
      {"INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '2.2.01', "
       "'M', 1, 'ISS')",
       false,
       {true, true, true, true, true},
       false,
       0},
      {"UPDATE TTMV SET USATRBMOV = 1, EDITABCTRBMOV = 1, EDITATRBMOV = 0 WHERE CODTMV = '2.2.01'",
       true,
       {true, false, true, true, false},
       false,
       0},
      {"UPDATE TTMV SET EDITABCTRBMOV = 0, EDITATRBMOV = 1 WHERE CODTMV = '2.2.01'",
       true,
       {true, true, false, false, false},
       false,
       0},
      {"UPDATE TTMVEXT SET CONTROLARDISPOSITIVOSEG = 1 WHERE CODTMV = '2.2.01'",
       true,
       {true, true, false, false, false},
       true,
       0},
      {"UPDATE TITMTMV SET EDITAMOEDAMOV = 1 WHERE CODTMV = '2.2.01'", true, {true, true, false, false, false}, true, 1},
      {"UPDATE TITMTMV SET EDITAMOEDAMOV = 2 WHERE CODTMV = '2.2.01'", true, {true, true, false, false, false}, true, 2},
      // a type without movement taxes whose movement has them
      {"UPDATE TTMV SET USATRBMOV = 0, EDITATRBMOV = 0 WHERE CODTMV = '2.2.01'",
       false,
       {true, true, true, true, true},
       true,
       2},
      {"INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, VALOR) VALUES (1, 10, 0, 'ISS', 5)",
       true,
       {true, true, true, true, true},
       true,
       2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Ajuste);
    Exec(QString::fromLatin1(c.Ajuste));
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsTributos->parentWidget()->parentWidget())), c.Pagina);
    // the tax list is made when its page first shows, as the last adjustment left it
    EXPECT_FALSE(f->grdTributos);
    f->PageCtrl->setCurrentWidget(f->tsTributos->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->grdTributos);
    EXPECT_FALSE(f->grdTributos->isHidden());
    ASSERT_GE(f->grdTributos->ColumnCount(), 5);
    EXPECT_EQ(f->grdTributos->Columns(0)->FieldName, QStringLiteral("CODTRB"));
    EXPECT_EQ(f->grdTributos->DataSet(), dmMovimentoI->DataSetPorNome(QStringLiteral("TTrbMov")));
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(f->grdTributos->Columns(i)->ReadOnly, c.SomenteLeitura[i]) << i;
    EXPECT_EQ(f->grdTributos->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // the devices' list exists for types that control them
    EXPECT_EQ(f->grdDispSeg && !f->grdDispSeg->isHidden(), c.Dispositivos);
    if (c.Dispositivos) {
      ASSERT_EQ(f->grdDispSeg->ColumnCount(), 1);
      EXPECT_EQ(f->grdDispSeg->Columns(0)->FieldName, QStringLiteral("NROSEGURANCA"));
      EXPECT_EQ(f->grdDispSeg->DataSet(), dmMovimentoI->DataSetPorNome(QStringLiteral("TMovDispSeg")));
    }
    EXPECT_EQ(!f->cCODMOEVALORLIQUIDO->isHidden(), c.Moeda != 0);
    if (c.Moeda != 0) {
      EXPECT_EQ(f->cCODMOEVALORLIQUIDO->Edit()->isReadOnly(), c.Moeda == 2);
    }
    // the branch by its trade name
    EXPECT_EQ(f->lFilial->text(), QStringLiteral("1 - Matriz Pedras"));
    Fecha(f);
  }
}

// The controls of fields few types show are made when their fields show, the party's when the
// type shows their panel, and the typed net value when the type checks it: in the page's tab
// order, and hidden for the types that hide them.
TEST_P(TipoMovimento, FieldsFewTypesShowTakeThePageTabOrder)
{
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  for (QWidget* w : QList<QWidget*>{f->cSUBSERIE, f->cHORASAIDA, f->cPERCCOMISSAO, f->cCOMISSAOREPRES,
                                    f->Retencoes->edValorLiquidoInformado})
    EXPECT_TRUE(!w || w->isHidden());
  Fecha(f);
  Exec(
      QStringLiteral("UPDATE TTMV SET EDICAOSAIDA = 'E', EDICAOVEN1 = 'E', EDICAOCOMISVEN1 = 'E', EDICAOREPR = 'E', "
                     "EDICAOCOMISREPR = 'E' WHERE CODTMV = '2.2.01'"));
  Exec(QStringLiteral("UPDATE TITMTMV SET USASUBSERIE = 1, CONSISTEVALORLIQUIDO = 1 WHERE CODTMV = '2.2.01'"));
  Exec(QStringLiteral("UPDATE TTMVEXT SET USAHORASAIDA = 1 WHERE CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  f = Edita();
  ASSERT_TRUE(f);
  const QList<QWidget*> ordem = {f->cNUMEROMOV,
                                 f->cSUBSERIE,
                                 f->cDATASAIDA,
                                 f->cHORASAIDA,
                                 f->cCODCFO,
                                 f->cNOMECFO,
                                 f->cCGCCFO,
                                 f->cCODVEN1,
                                 f->cPERCCOMISSAO,
                                 f->cCODRPR,
                                 f->cCOMISSAOREPRES,
                                 f->cVALORLIQUIDO,
                                 f->Retencoes->edValorLiquidoInformado,
                                 f->Retencoes->btnResumoTributosItens};
  for (QWidget* w : ordem)
    ASSERT_TRUE(w);
  // the item-tax summary, shown or not by the type's taxes, stands after the typed value; the
  // party's lookups, made with their panel, are hidden by their fields' rules here
  for (QWidget* w : ordem.mid(0, ordem.size() - 1)) {
    if (w->parentWidget() != f->pnlCliFor) {
      EXPECT_FALSE(w->isHidden()) << qPrintable(w->objectName());
    }
  }
  const auto foco = [](QWidget* W) { return W->focusProxy() ? W->focusProxy() : W; };
  QList<QWidget*> vistos;
  for (QWidget* w = foco(f->cNUMEROMOV)->nextInFocusChain(); w != foco(f->cNUMEROMOV); w = w->nextInFocusChain())
    for (QWidget* c : ordem)
      if (w == foco(c))
        vistos << c;
  EXPECT_EQ(vistos, ordem.mid(1));
  Fecha(f);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(TipoMovimento);
