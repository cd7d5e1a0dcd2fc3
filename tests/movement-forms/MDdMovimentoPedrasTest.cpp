// The header form's history typing and caret panel, and its stone tools: revisions from their
// panel, entry invoices of the blocks referenced, "Buscar Notas" and "Insere Blocos" bringing
// the blocks into the history, and the snapshot of the stored lots taken by a save.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDdMovimentoObservacoes.h"
#include "MDdMovimentoPedras.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "QXSViewTools.h"
#include "Revisao.h"
#include "RowsText.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

class PedrasMovimento : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
                       "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)"));
    Movimento(10, "2.2.01", 1, "000010", 100);
    NoPatio(10);
    ExecV(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, 10, :1)"),
          {QString::fromUtf8("Entrega no pátio.")});
    LimpaCachesDoModulo();
  }

  // The entry invoice 5 of block B-7; the sale 10 with one item of two slabs, of blocks B-7
  // and B-8 (the latter with no entry invoice).
  void Chapas()
  {
    Movimento(5, "1.2.01", 1, "000005", 900);
    Exec(QStringLiteral("UPDATE TMOV SET CHAVEACESSONFE = 'K5' WHERE IDMOV = 5"));
    Exec(
        QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, ULTIMONIVEL) VALUES (1, 11, "
                       "'01.002', 'Chapa Preta', 1)"));
    const struct {
      int Lote;
      const char* Numero;
      const char* Bloco;
      int IdMov;
    } lotes[] = {{400, "B-7", nullptr, 5}, {501, "C-1", "B-7", 10}, {502, "C-2", "B-8", 10}};
    for (const auto& l : lotes) {
      ExecV(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDPRD) VALUES (1, :1, :2, 11)"),
            {l.Lote, QString::fromLatin1(l.Numero)});
      ExecV(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, NUMBLORIGEM, IDMOV, "
                           "COMPRIMENTOLIQUIDO, ALTURALIQUIDA, ESPESSURALIQUIDA) VALUES (1, :1, :2, :3, :4, 3, 2, "
                           "0.02)"),
            {l.Lote, QString::fromLatin1(l.Numero), l.Bloco ? QVariant(QString::fromLatin1(l.Bloco)) : QVariant(),
             l.IdMov});
    }
    Exec(
        QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                       "PRECOUNITARIO) VALUES (1, 10, 1, 1, 11, 12, 10)"));
    for (int lote : {501, 502})
      ExecV(QStringLiteral(
                "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 10, "
                "1, :1, 6)"),
            {lote});
  }

  TfdMDMovimento* Edita(int IdMov)
  {
    TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    if (!v || !v->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(v, "btnEditar");
  }

  static void Pagina(TfdMDMovimento* F, QWidget* P)
  {
    const int i = F->PageCtrl->indexOf(P);
    F->PageCtrl->setCurrentIndex(i >= 0 ? i : F->PageCtrl->indexOf(P->parentWidget()->parentWidget()));
    QCoreApplication::processEvents();
  }

  void Salva(TfdMDMovimento* F)
  {
    QTest::mouseClick(F->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  QString Historico() const
  {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = 10"), {}, {})
        .toString();
  }
};

TEST_P(PedrasMovimento, TypedHistoryIsStoredAndTheCaretShown)
{
  ExecV(QStringLiteral("INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAO, DESCRICAOMEMO) VALUES (1, '01', 'Cuidado', "
                       ":1)"),
        {QString::fromUtf8("Frágil: manusear com cuidado.")});
  Exec(QStringLiteral("UPDATE TMOV SET CODMEN = '01' WHERE IDMOV = 10"));
  // the type shows the first message
  Exec(QStringLiteral("UPDATE TTMV SET USAMENSAGEMMOV1 = 1 WHERE CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  TfdMDMovimento* f = Edita(10);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->Observacoes->tsCamposCompl)));
  Pagina(f, f->tsObservacoes);
  // the chosen message's description as its hint
  ASSERT_FALSE(f->Observacoes->btnDescricaoMensagem->isHidden());
  f->Observacoes->btnDescricaoMensagem->click();
  EXPECT_EQ(f->cCODMEN->toolTip(), QString::fromUtf8("Frágil: manusear com cuidado."));
  TQXSDBMemo* memo = f->cHISTORICO;
  QApplication::setActiveWindow(memo->window());
  memo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
  // only typing marks the movement: moving the caret does not
  EXPECT_FALSE(dmMovimentoI->cdsHSTMOV()->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
  QTest::keyClicks(memo, QStringLiteral(" Pronta."));
  EXPECT_TRUE(dmMovimentoI->cdsHSTMOV()->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());

  // the caret panel, refreshed as keys are typed
  TMovObservacoes* o = f->Observacoes;
  o->actPosicaoCursor->trigger();
  ASSERT_FALSE(o->pnlPosicaoCursor->isHidden());
  EXPECT_EQ(memo->font().family(), QStringLiteral("Courier New"));
  QTest::keyClicks(memo, QStringLiteral("ab"));
  EXPECT_EQ(o->lblLinhaCursor->text(), QStringLiteral("1"));
  EXPECT_EQ(o->lblColunaCursor->text(), QStringLiteral("28"));
  QTest::keyClick(memo, Qt::Key_Home);
  EXPECT_EQ(o->lblColunaCursor->text(), QStringLiteral("1"));

  Salva(f);
  EXPECT_EQ(Historico(), QString::fromUtf8("Entrega no pátio. Pronta.ab"));
  EXPECT_EQ(Base->Pending(), 0);
}

TEST_P(PedrasMovimento, RevisionsAreAddedFromTheirPanel)
{
  // a revision stored by another station before the opening
  Exec(
      QStringLiteral("INSERT INTO ZMOVREVISAO (CODCOLIGADA, IDMOV, USUARIO, REVISAO, OBSERVACAO) VALUES (1, 10, "
                     "'outro', 'A', 'Primeira')"));
  TfdMDMovimento* f = Edita(10);
  ASSERT_TRUE(f);
  TMovPedras* p = f->Pedras;
  // the panel and the list are made when the page first shows; its tab is there before
  EXPECT_FALSE(p->grdRevisao);
  EXPECT_FALSE(p->pnlRevisao);
  EXPECT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(p->tsRevisoes)));
  Pagina(f, p->tsRevisoes);
  ASSERT_TRUE(p->grdRevisao);
  ASSERT_TRUE(p->pnlRevisao);
  EXPECT_TRUE(p->pnlRevisao->isEnabled());
  EXPECT_TRUE(p->grdRevisao->isVisible());
  ASSERT_EQ(p->grdRevisao->ColumnCount(), 3);
  EXPECT_EQ(p->grdRevisao->Columns(0)->Title.Caption, QStringLiteral("Revisão"));
  EXPECT_EQ(p->grdRevisao->DataSource()->DataSet()->RecordCount(), 1);
  When<TfdRevisao>([this](TfdRevisao* D) {
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Revisão"));
    Digita(D->cREVISAO, QStringLiteral("B"));
    Digita(D->cOBSERVACAO, QStringLiteral("Medidas conferidas"));
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    D->btnOK->click();
  });
  p->pnlRevisao->ButtonNew->Button()->click();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(qxtest::RowsText(Db,
                             QStringLiteral("SELECT IDMOV, REVISAO, OBSERVACAO, USUARIO FROM ZMOVREVISAO ORDER BY ID")),
            QStringLiteral("10,A,Primeira,outro;10,B,Medidas conferidas,mestre"));
  EXPECT_EQ(p->grdRevisao->DataSource()->DataSet()->RecordCount(), 2);
  EXPECT_EQ(Base->Pending(), 0);
}

TEST_P(PedrasMovimento, BlockInvoicesNotesAndTheLotSnapshot)
{
  Chapas();
  // a snapshot of an earlier save that the next one replaces
  Exec(QStringLiteral("INSERT INTO ZTEMPLOTE5 VALUES (1, 999, 10, 0, 0, 0)"));
  TfdMDMovimento* f = Edita(10);
  ASSERT_TRUE(f);
  TMovPedras* p = f->Pedras;

  // the entry invoice of each block; a block without one still gets its row
  Pagina(f, p->tsNFeBlocos);
  Base->Answer(mrYes, QStringLiteral("Confirma Referenciar as Notas Fiscais de Entrada de Bloco ?"));
  p->btnReferenciaBlocos->click();
  EXPECT_EQ(Base->Pending(), 0);

  // the block notes into the history: "Insere Blocos" at the caret, "Buscar Notas" at the end
  // (a block without an entry invoice has no line)
  Pagina(f, f->tsObservacoes);
  QTextCursor c = f->cHISTORICO->textCursor();
  c.setPosition(7);
  f->cHISTORICO->setTextCursor(c);
  p->btnInsereBlocos->click();
  const QString inseridos =
      QString::fromUtf8("Entrega Bloco B-7 (3,000 x 2,000 x 0,020)  Bloco B-8 (3,000 x 2,000 x 0,020)  no pátio.");
  EXPECT_EQ(f->cHISTORICO->toPlainText(), inseridos);
  p->btnBuscarNotas->click();
  EXPECT_EQ(qxtest::RowsText(Db, QStringLiteral("SELECT CODCOLIGADA, IDMOV, IDLOTE FROM ZMOVNOTA ORDER BY IDLOTE")),
            QStringLiteral("1,10,501;1,10,502"));
  EXPECT_EQ(f->cHISTORICO->toPlainText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
            inseridos + QStringLiteral("\nBloco B-7: NF 000005 Chave K5"));

  Salva(f);
  EXPECT_EQ(qxtest::RowsText(Db,
                             QStringLiteral(
                                 "SELECT CHAVEACESSO, IDMOVREF FROM TCHAVEACESSOREF WHERE IDMOV = 10 ORDER BY "
                                 "CASE WHEN IDMOVREF IS NULL THEN 1 ELSE 0 END"),
                             true),
            QStringLiteral("K5,5;null,null"));
  EXPECT_EQ(qxtest::RowsText(Db, QStringLiteral("SELECT MIN(IDREF), MAX(IDREF) FROM TCHAVEACESSOREF WHERE IDMOV = 10")),
            QStringLiteral("1,2"));
  EXPECT_EQ(Historico().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
            inseridos + QStringLiteral("\nBloco B-7: NF 000005 Chave K5"));
  // the lots stored before the save
  EXPECT_EQ(qxtest::RowsText(Db, QStringLiteral("SELECT IDMOV, IDLOTE FROM ZTEMPLOTE5 ORDER BY IDLOTE")),
            QStringLiteral("10,501;10,502"));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(PedrasMovimento);
