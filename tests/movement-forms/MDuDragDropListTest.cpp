// "Mensagens" of the header form's observations page: the company's messages listed, one
// picked and dropped on the history memo (set when empty, appended after a blank line), the
// history stored with the movement; once the list is closed the memo no longer takes its drops.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MDuDragDropList.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "db/TField.h"
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDropEvent>
#include <QtWidgets/QTabWidget>

namespace {

class ListaMensagens : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)",
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Filial Norte', "
             "'00.000.000/0002-00', 'Filial Norte')",
             "INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAO, DESCRICAOMEMO) VALUES (1, '01', 'Frete', "
             "'Frete por conta do destinatário.'), (1, '02', 'Garantia', 'Garantia de 90 dias.'), (2, '03', "
             "'Outra coligada', 'Não aparece.')",
         })
      Exec(QString::fromUtf8(sql));
    Movimento(10, "2.2.01", 1, "000010", 100);
    NoPatio(10);
    LimpaCachesDoModulo();
  }

  // The row picked with the mouse, then dropped on the memo as the drag would drop it.
  static bool Arrasta(TfuDragDropList* L, int Linha, QPlainTextEdit* Memo)
  {
    const int y = L->lbLista->RowHeight() * Linha + L->lbLista->RowHeight() / 2;
    QTest::mouseClick(L->lbLista, Qt::LeftButton, {}, QPoint(10, y));
    std::unique_ptr<QMimeData> dados(L->DadosArrasto());
    return Solta(dados.get(), Memo);
  }

  static bool Solta(const QMimeData* Dados, QPlainTextEdit* Memo)
  {
    const QPointF ponto = Memo->viewport()->rect().center();
    QDragEnterEvent entra(ponto.toPoint(), Qt::CopyAction, Dados, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Memo->viewport(), &entra);
    if (!entra.isAccepted())
      return false;
    QDropEvent solta(ponto, Qt::CopyAction, Dados, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Memo->viewport(), &solta);
    return solta.isAccepted();
  }
};

TEST_P(ListaMensagens, MessagesDroppedIntoTheHistoryAreStoredWithTheMovement)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentIndex(f->PageCtrl->indexOf(f->tsObservacoes->parentWidget()->parentWidget()));
  QTest::mouseClick(f->btnMensagens, Qt::LeftButton);
  QPointer<TfuDragDropList> lista = f->findChild<TfuDragDropList*>();
  ASSERT_TRUE(lista);
  EXPECT_EQ(lista->windowTitle(), QStringLiteral("Mensagens"));
  EXPECT_EQ(lista->lbLista->RecordCount(), 2);
  // the user's click on the list makes its window the active one
  lista->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lista));

  // message, history afterwards
  const struct {
    int Linha;
    const char* Historico;
  } passos[] = {{0, "Frete por conta do destinatário."},
                {1, "Frete por conta do destinatário.\n\nGarantia de 90 dias."}};
  for (const auto& p : passos) {
    EXPECT_TRUE(Arrasta(lista, p.Linha, f->cHISTORICO));
    EXPECT_EQ(f->cHISTORICO->toPlainText(), QString::fromUtf8(p.Historico));
  }
  // closed, the list's drops are refused by the memo
  std::unique_ptr<QMimeData> dados(lista->DadosArrasto());
  lista->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(lista.isNull());
  EXPECT_FALSE(Solta(dados.get(), f->cHISTORICO));

  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = 10"), {}, {})
                .toString(),
            QString::fromUtf8(passos[1].Historico));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(ListaMensagens);
