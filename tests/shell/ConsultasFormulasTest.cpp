// Stored SQL sentences and formulas as a user drives them from the main window.
#include "ShellFixture.h"
#include "PLdConsSQL.h"
#include "PLmConsSQL.h"
#include "QXSCodeEdit.h"
#include "PLdFormulas.h"
#include "PLvConsSQL.h"
#include "PLvFormulas.h"
#include "QXFormula.h"
#include "QXSControls.h"
#include "QXSError.h"
#include "QXSMDI.h"
#include "FiltroServices.h"
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

void Processa()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Types into a control as a user does: focus, then the keys.
void Digita(QWidget* W, const QString& Texto)
{
  W->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(W, Texto);
}

// Clears a control's text with the keyboard and types another.
void Troca(QWidget* W, const QString& Texto)
{
  W->setFocus(Qt::TabFocusReason);
  QTest::keyClick(W, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(W, Qt::Key_Delete);
  QTest::keyClicks(W, Texto);
}

class ConsultasFormulas : public Shell {
protected:
  void SetUp() override
  {
    Shell::SetUp();
    RegistraConsultasFormulas();
    SemTroca();
    When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
    // the windows open inside a frame that is shown
    Frame->resize(1200, 760);
    Frame->show();
    Processa();
  }
  void TearDown() override
  {
    for (QMdiSubWindow* w : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TForm*>(w->widget()))
        f->Close();
    Processa();
    UnregisterMenuTarget(QStringLiteral("TfvConsSQL"));
    UnregisterMenuTarget(QStringLiteral("TfvFormulas"));
    Shell::TearDown();
  }
  // The MDI window the command opened.
  template <class T> T* Janela()
  {
    for (QMdiSubWindow* w : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<T*>(w->widget()))
        return f;
    return nullptr;
  }
  // The key violation of a save, as the program shows it: the error window when the
  // main window routes exceptions there, else the exception's message.
  void EsperaChaveDuplicada()
  {
    if (Application->OnException)
      When<TfQXSError>([](TfQXSError* E) {
        EXPECT_EQ(E->vMessage->text(), QStringLiteral("Chave duplicada."));
        E->SetModalResult(mrOk);
      });
    else
      Base->Answer(mrOk, QStringLiteral("Violação de chave: já existe um registro com esta chave."));
  }
  QStringList Sentencas()
  {
    QStringList r;
    auto q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT CODSENTENCA, TITULO, SENTENCA FROM GCONSSQL ORDER BY CODSENTENCA"),
                       {});
    for (; !q->Eof(); q->Next())
      r << q->Fields(0)->AsString() + u'|' + q->Fields(1)->AsString() + u'|' + q->Fields(2)->AsString().trimmed();
    return r;
  }
};

// Consultas SQL: the empty list opens quietly; a sentence is created, found, changed and
// deleted; a code that exists is refused once and the next save still inserts.
TEST_P(ConsultasFormulas, ConsultasSQL)
{
  Frame->Item(QStringLiteral("mnuConsultasSQL"))->trigger();
  Processa();
  auto* lista = Janela<TfvConsSQL>();
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(lista->TreeView->topLevelItemCount(), 0);

  // New: code, title and text typed, saved with OK
  When<TfdConsSQL>([](TfdConsSQL* F) {
    Digita(F->eCODSENTENCA, QStringLiteral("VND"));
    Digita(F->eTITULO, QStringLiteral("Vendas"));
    Digita(F->cSENTENCA, QStringLiteral("select codcoligada from gcoligada"));
    F->btnOK->click();
  });
  lista->btnNovo->click();
  EXPECT_EQ(Sentencas(), QStringList({QStringLiteral("VND|Vendas|SELECT CODCOLIGADA FROM GCOLIGADA")}));
  ASSERT_EQ(lista->TreeView->topLevelItemCount(), 1);
  EXPECT_EQ(lista->TreeView->topLevelItem(0)->child(0)->text(0), QStringLiteral("VND - Vendas"));

  // New with the code that exists: one message, nothing written; another code is then
  // inserted and the first sentence stays as it was
  When<TfdConsSQL>([this](TfdConsSQL* F) {
    Digita(F->eCODSENTENCA, QStringLiteral("VND"));
    Digita(F->eTITULO, QStringLiteral("Compras"));
    Digita(F->cSENTENCA, QStringLiteral("select nome from gcoligada"));
    EsperaChaveDuplicada();
    F->btnSalvar->click();
    EXPECT_EQ(Base->Shown().size(), 1);
    EXPECT_EQ(F->Dm->qConsSQL->State(), dsInsert);
    EXPECT_EQ(F->eTITULO->text(), QStringLiteral("Compras"));
    Troca(F->eCODSENTENCA, QStringLiteral("CMP"));
    F->btnSalvar->click();
    EXPECT_EQ(F->Dm->qConsSQL->State(), dsBrowse);
    F->btnCancelar->click();
  });
  lista->btnNovo->click();
  EXPECT_EQ(Sentencas(), QStringList({QStringLiteral("CMP|Compras|SELECT NOME FROM GCOLIGADA"),
                                      QStringLiteral("VND|Vendas|SELECT CODCOLIGADA FROM GCOLIGADA")}));

  // found in the list by its code, changed: title and text take the keys
  lista->eProcurar->setFocus();
  QTest::keyClicks(lista->eProcurar, QStringLiteral("VND"));
  QTest::keyClick(lista->eProcurar, Qt::Key_Return);
  ASSERT_NE(lista->TreeView->currentItem(), nullptr);
  EXPECT_EQ(lista->TreeView->currentItem()->text(0), QStringLiteral("VND - Vendas"));
  When<TfdConsSQL>([this](TfdConsSQL* F) {
    Digita(F->eTITULO, QStringLiteral(" por dia"));
    F->cSENTENCA->moveCursor(QTextCursor::End);
    Digita(F->cSENTENCA, QStringLiteral(" where codcoligada = 1"));
    EXPECT_EQ(F->eTITULO->text(), QStringLiteral("Vendas por dia"));
    Base->Answer(mrYes, QStringLiteral("Confirma alteração?"));
    F->btnOK->click();
  });
  lista->btnEditar->click();
  EXPECT_EQ(Sentencas(),
            QStringList(
                {QStringLiteral("CMP|Compras|SELECT NOME FROM GCOLIGADA"),
                 QStringLiteral("VND|Vendas por dia|SELECT CODCOLIGADA FROM GCOLIGADA WHERE CODCOLIGADA = 1")}));

  // a bad sentence: its one message, nothing written
  When<TfdConsSQL>([this](TfdConsSQL* F) {
    Troca(F->cSENTENCA, QStringLiteral("delete from gcoligada"));
    const qsizetype antes = Base->Shown().size();
    Base->Answer(mrOk, QStringLiteral("A sentença SQL deve ser um SELECT!"));
    F->btnSalvar->click();
    EXPECT_EQ(Base->Shown().size(), antes + 1);
    Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
    F->btnDesfazer->click();
    F->btnCancelar->click();
  });
  lista->btnEditar->click();
  EXPECT_EQ(Sentencas().size(), 2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCOLIGADA")).toInt(), 1);

  // deleted after its question
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  lista->btnExcluir->click();
  EXPECT_EQ(Sentencas(), QStringList({QStringLiteral("CMP|Compras|SELECT NOME FROM GCOLIGADA")}));
}

// Fórmulas: created, its test run shows the result, found in the list, changed and
// deleted; a syntax error stops the save with its one message and the record stays new.
TEST_P(ConsultasFormulas, Formulas)
{
  Frame->Item(QStringLiteral("mnuFormulas"))->trigger();
  Processa();
  auto* lista = Janela<TfvFormulas>();
  ASSERT_NE(lista, nullptr);

  When<TfdFormulas>([this](TfdFormulas* F) {
    Digita(F->eCODIGO, QStringLiteral("SOMA"));
    Digita(F->eTITULO, QStringLiteral("Soma"));
    Digita(F->mTEXTO, QStringLiteral("2 + * (4"));
    Base->Answer(mrOk, QStringLiteral("Erro de sintaxe na fórmula: "));
    const qsizetype antes = Base->Shown().size();
    F->btnSalvar->click();
    EXPECT_EQ(Base->Shown().size(), antes + 1);
    EXPECT_EQ(F->dsChild->DataSet()->State(), dsInsert);
    EXPECT_TRUE(F->mTEXTO->textCursor().hasSelection());
    Troca(F->mTEXTO, QStringLiteral("2 + 3"));
    F->btnSalvar->click();
    Processa();  // the test run after the save
    EXPECT_TRUE(F->lResultado->text().startsWith(u'5')) << F->lResultado->text().toStdString();
    F->btnOK->click();
  });
  lista->btnNovo->click();
  Processa();
  EXPECT_EQ(Valor(QStringLiteral("SELECT TEXTO FROM GFORMULA WHERE CODIGO = 'SOMA'")).toString(),
            QStringLiteral("2 + 3"));

  int porCodigo = lista->eProcurarPor->findText(QStringLiteral("Código"));
  if (porCodigo < 0)
    porCodigo = lista->eProcurarPor->findText(QStringLiteral("CODIGO"));
  ASSERT_GE(porCodigo, 0);
  lista->eProcurarPor->setCurrentIndex(porCodigo);
  lista->eProcurar->setFocus();
  QTest::keyClicks(lista->eProcurar, QStringLiteral("SOMA"));
  QTest::keyClick(lista->eProcurar, Qt::Key_Return);
  EXPECT_EQ(lista->GetDataSet()->FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("SOMA"));
  When<TfdFormulas>([this](TfdFormulas* F) {
    F->cTestarAoSalvar->setChecked(false);
    Digita(F->eTITULO, QStringLiteral(" simples"));
    Base->Answer(mrYes, QStringLiteral("Confirma alteração?"));
    F->btnOK->click();
  });
  ASSERT_TRUE(lista->btnEditar->isEnabled());
  lista->btnEditar->click();
  Processa();
  EXPECT_EQ(Valor(QStringLiteral("SELECT TITULO FROM GFORMULA WHERE CODIGO = 'SOMA'")).toString(),
            QStringLiteral("Soma simples"));

  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  lista->btnExcluir->click();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GFORMULA WHERE CODIGO = 'SOMA'")).toInt(), 0);
}

QX_INSTANTIATE_DB_TEST(ConsultasFormulas);

}  // namespace
