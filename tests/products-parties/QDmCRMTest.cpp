// Customer service records and their types as a user drives them: the toolbar's
// "Atendimentos ao Cliente (CRM)" and Cadastros > "Tipos de Atendimento".
#include "CadastrosMenuFixture.h"
#include "DlgGFiltros.h"
#include "QDdAnexos.h"
#include "QDdAtendimentos.h"
#include "QDdTipoAtendimento.h"
#include "QDmCRM.h"
#include "QDvAtendimentos.h"
#include "QDvTipoAtendimento.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

// Each test starts from customer C1 and type 7 "Reclamacao" of company 1, written by SQL. Stored
// results are read back from the database with Linha and Valor, so a save that changed only the
// screen fails.
class Atendimentos : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'C1', "
                       "'Marmoraria Norte Ltda', 'Marmoraria Norte', 1)"));
    Exec(QStringLiteral("INSERT INTO ZTIPOATENDIMENTO (CODCOLIGADA, CODIGO, DESCRICAO) VALUES (1, 7, 'Reclamacao')"));
    // C1 and type 7 were just inserted behind these two lookups; closing and opening them makes
    // them read the tables again, so that a form can resolve "Reclamacao" to 7.
    for (TQXSQuery* q : {dmCRM->Lookcfo, dmCRM->LookTIPO}) {
      q->Close();
      q->Open();
    }
  }
  // Mensagens holds the texts of the boxes the save is expected to raise, in order, each answered
  // with OK. The script is a local that must live through both the click and processEvents(),
  // while the boxes may appear.
  void Salva(TfQXSEdit* F, const QStringList& Mensagens = {})
  {
    qxui::Script s;
    for (const QString& m : Mensagens)
      s.Answer(mrOk, m);
    F->btnSalvar->click();
    QCoreApplication::processEvents();
  }
  // The dialog's answer has to be registered before trigger(), because the filter is modal and is
  // asked while the list opens. A missing action records a failure and gives nullptr, so callers
  // assert the result before using it.
  TfvAtendimentos* AbreLista()
  {
    // the filter asked on opening is cancelled: an empty list
    When<TForm>([](TForm* F) { F->SetModalResult(mrCancel); });
    QAction* a = Frame->findChild<QAction*>(QStringLiteral("btnAtendimentos"));
    EXPECT_TRUE(a && a->isEnabled());
    if (!a)
      return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    return fvAtendimentos;
  }
  // Joins the fields of all rows with commas and marks no row boundary: two rows of two columns
  // read as "a,b,c,d" and no row reads as an empty string. A comparison with one row's text
  // therefore also fails when a second row exists.
  QString Linha(const QString& Sql)
  {
    QStringList c;
    ForEachSQLRecordDB(Db, Sql, {}, [&](TDataSet* D) {
      for (int i = 0; i < D->FieldCount(); ++i)
        c << D->Fields(i)->AsString();
    });
    return c.join(u',');
  }
};

// A new type takes its code from the company's counter of system "Z".
TEST_P(Atendimentos, ATypeIsNumberedByTheCompanyCounter)
{
  auto* lista = Abre<TfvTipoAtendimentos>("iposdeAtendimento1");
  ASSERT_NE(lista, nullptr);
  auto* f = Clica<TfdTipoAtendimento>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  Digita(f->cDESCRICAO, QStringLiteral("Visita tecnica"));
  Salva(f);
  // The expected code is read from the counter after the save, so the test does not depend on
  // where the counter starts. The counter must hold the last code given: if it reads 1, the new
  // type is 1.
  const int codigo = Valor(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = "
                                          "'Z' AND CODAUTOINC = 'IDTIPOATENDIMENTO'"))
                         .toInt();
  EXPECT_GT(codigo, 0);
  EXPECT_EQ(Linha(QStringLiteral("SELECT CODCOLIGADA, CODIGO, DESCRICAO FROM ZTIPOATENDIMENTO WHERE DESCRICAO = "
                                 "'Visita tecnica'")),
            QStringLiteral("1,%1,Visita tecnica").arg(codigo));

  // the code is never typed, not even while the type is edited
  f->GetDataSet()->Edit();
  EXPECT_TRUE(f->cCODIGO->isReadOnly());
  f->cCODIGO->setFocus();
  QTest::keyClicks(f->cCODIGO, QStringLiteral("99"));
  Digita(f->cDESCRICAO, QStringLiteral("Visita"));
  Salva(f);
  // CODIGO <> 7 leaves out the type inserted by SetUp, and since Linha joins all rows, an edit
  // stored as a second type would show here too.
  EXPECT_EQ(Linha(QStringLiteral("SELECT CODIGO, DESCRICAO FROM ZTIPOATENDIMENTO WHERE CODIGO <> 7")),
            QStringLiteral("%1,Visita").arg(codigo));
}

// A record made by mestre is his, open, numbered; one of another user is read but neither
// saved nor deleted, and stays as it was.
TEST_P(Atendimentos, OnlyTheAuthorChangesOrDeletesARecord)
{
  TfvAtendimentos* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  EXPECT_TRUE(lista->GetDataSet()->IsEmpty());
  auto* f = Clica<TfdAtendimentos>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->PageCtrl->currentWidget(), f->tsIdentificacao);
  EXPECT_EQ(f->cUSUARIO->text(), QStringLiteral("mestre"));
  EXPECT_EQ(f->cSTATUS->currentText(), QStringLiteral("Aberto"));
  Digita(f->cCODCFO, QStringLiteral("C1"));
  // The type is entered by its description, and the stored row must hold the code, 7.
  Digita(f->cTIPOATENDIMENTO, QStringLiteral("Reclamacao"));
  Digita(f->cASSUNTO, QStringLiteral("Chapa trincada"));
  Salva(f);
  const int numero = Valor(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = "
                                          "'Z' AND CODAUTOINC = 'IDATENDIMENTO'"))
                         .toInt();
  EXPECT_EQ(Linha(QStringLiteral("SELECT IDATENDIMENTO, USUARIO, TIPOATENDIMENTO, CODCFO, ASSUNTO, STATUS FROM "
                                 "ZATENDIMENTOS")),
            QStringLiteral("%1,mestre,7,C1,Chapa trincada,Aberto").arg(numero));

  // number, author and time are shown only, also while the record is edited
  f->GetDataSet()->Edit();
  for (TQXSDBEdit* e : {f->cIDATENDIMENTO, f->cUSUARIO, f->cDATAHORA})
    EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
  f->GetDataSet()->Cancel();

  // another user's record
  Exec(
      QStringLiteral("INSERT INTO ZATENDIMENTOS (CODCOLIGADA, IDATENDIMENTO, USUARIO, TIPOATENDIMENTO, CODCFO, "
                     "ASSUNTO, STATUS) VALUES (1, 900, 'joana', 7, 'C1', 'Entrega', 'Aberto')"));
  // Record 900 was inserted by SQL, so the data set has to load its rows again before Locate can
  // find it; the empty string adds no condition of the test's own.
  dmCRM->FiltraAtendimentos(QString());
  ASSERT_TRUE(f->GetDataSet()->Locate(QStringLiteral("IDATENDIMENTO"), 900));
  f->GetDataSet()->Edit();
  Digita(f->cASSUNTO, QStringLiteral("Outro"));
  Salva(f, {QStringLiteral("Somente o usuário que criou este atendimento pode alterá-lo !")});
  // Drops the subject typed for the refused save before the list tries to delete the same record.
  f->GetDataSet()->Cancel();
  {
    qxui::Script s;
    // The author is checked after the user has confirmed: the general question comes first and is
    // answered yes, then the refusal appears.
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    s.Answer(mrOk, QStringLiteral("Somente o usuário que criou este atendimento pode apagá-lo !"));
    ASSERT_TRUE(lista->GetDataSet()->Locate(QStringLiteral("IDATENDIMENTO"), 900));
    lista->btnExcluir->click();
    QCoreApplication::processEvents();
  }
  // One query settles both refusals: a saved edit would read "joana,Outro" and a deleted record an
  // empty string.
  EXPECT_EQ(Linha(QStringLiteral("SELECT USUARIO, ASSUNTO FROM ZATENDIMENTOS WHERE IDATENDIMENTO = 900")),
            QStringLiteral("joana,Entrega"));
  // mestre's own record goes after both questions
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    s.Answer(mrOk, QStringLiteral("Confirma apagar ?"));
    ASSERT_TRUE(lista->GetDataSet()->Locate(QStringLiteral("IDATENDIMENTO"), numero));
    lista->btnExcluir->click();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZATENDIMENTOS")).toInt(), 1);
}

// A bitmap attached to a record is stored as JPEG and shown back; a file that is no
// picture is refused and changes nothing.
TEST_P(Atendimentos, ABitmapIsStoredAsJpeg)
{
  Exec(
      QStringLiteral("INSERT INTO ZATENDIMENTOS (CODCOLIGADA, IDATENDIMENTO, USUARIO, TIPOATENDIMENTO, CODCFO, "
                     "ASSUNTO, STATUS) VALUES (1, 5, 'mestre', 7, 'C1', 'Entrega', 'Aberto')"));
  // The attachment form is opened here without a record form, so the test itself loads record 5
  // and its attachments first. The new attachment must then take its IDMOV, 5, from that record.
  dmCRM->FiltraAtendimentos(QString());
  dmCRM->ReabreAnexos();
  QTemporaryDir dir;
  QImage bmp(40, 30, QImage::Format_RGB32);
  bmp.fill(Qt::red);
  const QString bitmap = dir.filePath(QStringLiteral("foto.bmp"));
  ASSERT_TRUE(bmp.save(bitmap, "BMP"));
  // Named like a picture but holding plain text, so the refusal has to come from the content, not
  // from the extension.
  const QString texto = dir.filePath(QStringLiteral("nota.jpg"));
  {
    QFile t(texto);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("nao sou uma imagem");
  }
  TfQXSChild::ShowChildForm(TFormReference(fdCRMAnexos), FormClassOf<TfdCRMAnexos>(), false);
  QCoreApplication::processEvents();
  QPointer<TfdCRMAnexos> f = fdCRMAnexos;
  ASSERT_TRUE(f);
  f->btnNovo->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(f->GetDataSet()->State(), dsInsert);
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 5);
  Digita(f->cDESCRICAO, QStringLiteral("Foto da chapa"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("O arquivo não contém uma imagem válida."));
    EXPECT_FALSE(f->CarregaImagem(texto));
  }
  EXPECT_TRUE(f->GetDataSet()->FieldByName(QStringLiteral("IMAGEM"))->IsNull());
  EXPECT_TRUE(f->CarregaImagem(bitmap));
  EXPECT_FALSE(f->imgIMAGEM->Picture().isNull());
  Salva(f);
  QByteArray gravado;
  // Read from the database as the blob's bytes, since the form could still be showing the original
  // bitmap. With no row, gravado stays empty and the check of its first bytes fails.
  ForEachSQLRecordDB(Db, QStringLiteral("SELECT IMAGEM FROM ZCRMANEXO WHERE IDMOV = 5"), {},
                     [&](TDataSet* D) { gravado = static_cast<TBlobField*>(D->Fields(0))->AsBytes(); });
  // FF D8 is the marker that opens a JPEG stream; a bitmap stored as it came would begin with
  // "BM".
  ASSERT_TRUE(gravado.startsWith("\xFF\xD8"));
  QImage volta;
  ASSERT_TRUE(volta.loadFromData(gravado, "JPEG"));
  // JPEG is lossy, so the size of 40 by 30 is compared and not the pixels.
  EXPECT_EQ(volta.size(), QSize(40, 30));
  EXPECT_EQ(Linha(QStringLiteral("SELECT USUARIO, DESCRICAO FROM ZCRMANEXO")), QStringLiteral("mestre,Foto da chapa"));
}

// The list asks "Filtro de Atendimentos" when it opens and at its filter button: closed,
// the list is empty; "Todos" shows the company's records and none of another company.
TEST_P(Atendimentos, TheListAsksItsFilter)
{
  Exec(
      QStringLiteral("INSERT INTO ZATENDIMENTOS (CODCOLIGADA, IDATENDIMENTO, USUARIO, TIPOATENDIMENTO, CODCFO, "
                     "ASSUNTO, STATUS) VALUES (1, 5, 'mestre', 7, 'C1', 'Entrega', 'Aberto')"));
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Outra', '2', 'Outra')"));
  Exec(
      QStringLiteral("INSERT INTO ZATENDIMENTOS (CODCOLIGADA, IDATENDIMENTO, USUARIO, TIPOATENDIMENTO, CODCFO, "
                     "ASSUNTO, STATUS) VALUES (2, 6, 'mestre', 7, 'C1', 'De outra', 'Aberto')"));
  QString titulo;
  When<TDlgGFiltros>([&](TDlgGFiltros* D) {
    titulo = D->windowTitle();
    D->btnFechar->click();
  });
  QAction* a = Frame->findChild<QAction*>(QStringLiteral("btnAtendimentos"));
  ASSERT_TRUE(a && a->isEnabled());
  a->trigger();
  QCoreApplication::processEvents();
  QPointer<TfvAtendimentos> lista = fvAtendimentos;
  ASSERT_TRUE(lista);
  EXPECT_EQ(titulo, QStringLiteral("Filtro de Atendimentos"));
  EXPECT_TRUE(lista->GetDataSet()->IsEmpty());

  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  lista->btnFiltrar->click();
  QCoreApplication::processEvents();
  QStringList assuntos;
  for (TDataSet* d = lista->GetDataSet(); !d->Eof(); d->Next())
    assuntos << d->FieldByName(QStringLiteral("ASSUNTO"))->AsString();
  // Comparing the whole list checks both sides at once: record 5 is there, and "De outra" of
  // company 2 would be a second element.
  EXPECT_EQ(assuntos, QStringList{QStringLiteral("Entrega")});
}

// The "Anexo" tab of a record: Novo and Editar open the attachment modally and the grid
// shows what they saved; Excluir asks, and only a yes deletes.
TEST_P(Atendimentos, TheAttachmentTabButtons)
{
  Exec(
      QStringLiteral("INSERT INTO ZATENDIMENTOS (CODCOLIGADA, IDATENDIMENTO, USUARIO, TIPOATENDIMENTO, CODCFO, "
                     "ASSUNTO, STATUS) VALUES (1, 5, 'mestre', 7, 'C1', 'Entrega', 'Aberto')"));
  When<TForm>([](TForm* F) { F->SetModalResult(mrCancel); });
  QAction* a = Frame->findChild<QAction*>(QStringLiteral("btnAtendimentos"));
  ASSERT_TRUE(a && a->isEnabled());
  a->trigger();
  QCoreApplication::processEvents();
  TfvAtendimentos* lista = fvAtendimentos;
  ASSERT_TRUE(lista);
  // The cancelled filter leaves the list empty; record 5 is loaded here so that Editar has a
  // record to open.
  dmCRM->FiltraAtendimentos(QString());
  auto* f = Clica<TfdAtendimentos>(lista, "btnEditar");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->PageCtrl->currentWidget(), f->tsIdentificacao);
  QTest::mouseClick(f->PageCtrl->tabBar(), Qt::LeftButton, {},
                    f->PageCtrl->tabBar()->tabRect(f->PageCtrl->indexOf(f->tsAnexo)).center());
  QCoreApplication::processEvents();
  ASSERT_EQ(f->PageCtrl->currentWidget(), f->tsAnexo);
  ASSERT_TRUE(dmCRM->qAnexo->Active());
  EXPECT_TRUE(dmCRM->qAnexo->IsEmpty());

  // Novo: the attachment of this record, numbered by the company's picture counter
  int idmov = 0;
  // Runs inside btnNovoAnexo->click(), while the dialog is modal, so idmov is set when the click
  // returns. The save comes before SetModalResult, which ends the dialog.
  When<TfdCRMAnexos>([&](TfdCRMAnexos* D) {
    idmov = D->GetDataSet()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
    Digita(D->cDESCRICAO, QStringLiteral("Nota de entrega"));
    D->btnSalvar->click();
    D->SetModalResult(mrOk);
  });
  f->btnNovoAnexo->click();
  // processEvents() alone can leave objects given to deleteLater() alive; sending DeferredDelete
  // explicitly destroys them, so a closed dialog does not linger into the next opening.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_EQ(idmov, 5);
  const int id = Valor(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'QX' "
                                      "AND CODAUTOINC = 'GIMAGEM'"))
                     .toInt();
  EXPECT_EQ(Linha(QStringLiteral("SELECT IDMOV, ID, USUARIO, DESCRICAO FROM ZCRMANEXO")),
            QStringLiteral("5,%1,mestre,Nota de entrega").arg(id));
  // The test does not reopen qAnexo: the new row must have reached the grid's data set through the
  // button.
  ASSERT_EQ(dmCRM->qAnexo->RecordCount(), 1);

  // Editar: the same attachment
  When<TfdCRMAnexos>([](TfdCRMAnexos* D) {
    EXPECT_EQ(D->cDESCRICAO->text(), QStringLiteral("Nota de entrega"));
    D->GetDataSet()->Edit();
    Digita(D->cDESCRICAO, QStringLiteral("Canhoto assinado"));
    D->btnSalvar->click();
    D->SetModalResult(mrOk);
  });
  f->btnEditarAnexo->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_EQ(Linha(QStringLiteral("SELECT DESCRICAO FROM ZCRMANEXO")), QStringLiteral("Canhoto assinado"));
  // The database and the grid's data set are checked apart, since a saved change could still be
  // missing from the rows already loaded.
  EXPECT_EQ(dmCRM->qAnexo->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Canhoto assinado"));

  // Excluir: a no keeps it, a yes deletes it
  for (const auto& [resposta, restam] : {std::pair{int(mrNo), 1}, std::pair{int(mrYes), 0}}) {
    {
      // The no is tried first, while there is a row to keep; after the yes the count goes from 1
      // to 0. Each answer has its own script.
      qxui::Script s;
      s.Answer(resposta, QStringLiteral("Confirma a exclusão ?"));
      f->btnExcluirAnexo->click();
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZCRMANEXO")).toInt(), restam) << resposta;
  }
  EXPECT_TRUE(dmCRM->qAnexo->IsEmpty());
}

QX_INSTANTIATE_DB_TEST(Atendimentos);

}  // namespace
