// The "Anexos" page of the header form: shown for types that allow attachments; "Arquivo" of
// "Anexo do Movimento" stores the chosen file at once with the next global picture number,
// read back byte for byte; a cancelled file choice stores nothing.
#include "MovimentoMenuFixture.h"
#include "EdicaoAnexos.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "TempRoot.h"
#include "RowsText.h"
#include "db/TField.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QTabWidget>

namespace {

class AnexosMovimento : public MovimentoMenu {
protected:
  void SetUp() override
  {
    FAbrir = TfdAnexos::DialogoAbrir;
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, "
                       "'C001', 'Marmoraria Sul', 'Marmoraria Sul', 1, 1)"));
    for (int id : {10, 11}) {
      Movimento(id, "2.2.01", 1, id == 10 ? "000010" : "000011", 100);
      NoPatio(id);
    }
  }
  void TearDown() override
  {
    MovimentoMenu::TearDown();
    TfdAnexos::DialogoAbrir = FAbrir;
    TMovAnexos::AbreComPrograma = FAbreCom;
    TMovAnexos::DialogoSalvar = FSalvar;
  }

  TfdMDMovimento* Edita(int IdMov)
  {
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    TfvMovimento* v = FVisao;
    if (!v || !v->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(v, "btnEditar");
  }

  // The form and its list closed: the types the list read may be read again.
  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    if (FVisao)
      FVisao->Close();
    FVisao = nullptr;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TfvMovimento* FVisao = nullptr;

private:
  decltype(TfdAnexos::DialogoAbrir) FAbrir;
  decltype(TMovAnexos::AbreComPrograma) FAbreCom = TMovAnexos::AbreComPrograma;
  decltype(TMovAnexos::DialogoSalvar) FSalvar = TMovAnexos::DialogoSalvar;
};

TEST_P(AnexosMovimento, ChosenFilesAreStoredAtOnceAndReadBackWhole)
{
  qxtest::TempRootScope raiz;
  QByteArray conteudo("%PDF-1.4\n");
  for (int i = 0; i < 256; ++i)
    conteudo.append(char(i));
  const QString origem = QDir(raiz.Root()).filePath(QStringLiteral("laudo granito.pdf"));
  {
    QFile o(origem);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(conteudo);
  }

  // a type without attachments has no page, whatever its items allow
  Exec(QStringLiteral("UPDATE TITMTMV SET ZPERMITEANEXO = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  TfdMDMovimento* f = Edita(10);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->Anexos->tsAnexos)));
  // the list is made only for a type that shows it
  EXPECT_FALSE(f->Anexos->grdAnexos);
  Fecha(f);

  Exec(QStringLiteral("UPDATE TTMV SET ZPERMITEANEXO = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  f = Edita(10);
  ASSERT_TRUE(f);
  TMovAnexos* p = f->Anexos;
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(p->tsAnexos)));
  ASSERT_TRUE(p->grdAnexos);
  EXPECT_TRUE(p->fanexos->OnDBGridConfig);
  f->PageCtrl->setCurrentWidget(p->tsAnexos);
  QCoreApplication::processEvents();
  EXPECT_TRUE(p->grdAnexos->isVisible());

  // two files chosen one after the other in the dialog, then a choice cancelled in a second one
  const QString foto = QDir(raiz.Root()).filePath(QStringLiteral("bloco.jpg"));
  {
    QFile o(foto);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(QByteArray("\xFF\xD8\x00\x01", 4));
  }
  QStringList escolhas{origem, foto, QString()};
  QStringList titulos;
  TfdAnexos::DialogoAbrir = [&](QWidget*, const QString& Titulo) {
    titulos << Titulo;
    return escolhas.takeFirst();
  };
  for (int cliques : {2, 1}) {
    When<TfdAnexos>([cliques](TfdAnexos* D) {
      EXPECT_EQ(D->windowTitle(), QStringLiteral("Anexo do Movimento"));
      for (int i = 0; i < cliques; ++i)
        D->btnArquivo->click();
      D->btnCancelar->click();
    });
    p->fanexos->ButtonNew->Button()->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(titulos, QStringList(3, QStringLiteral("TRIVAX - Seleção de Arquivos")));
  EXPECT_EQ(p->qAnexo->RecordCount(), 2);
  // stored before the movement is saved, whatever becomes of the edit
  EXPECT_EQ(qxtest::RowsText(Db, QStringLiteral("SELECT CODCOLIGADA, IDMOV, NSEQITMMOV, DESCRICAO, USUARIO, CASE WHEN "
                                                "DATA IS NULL THEN 'sem' ELSE 'com' END FROM ZANEXOS ORDER BY ID")),
            QStringLiteral("1,10,0,laudo granito.pdf,mestre,com;1,10,0,bloco.jpg,mestre,com"));
  const int primeiro = ExecSQLValorDB(Db, QStringLiteral("SELECT MIN(ID) FROM ZANEXOS"), {}, 0).toInt();
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT MAX(ID) FROM ZANEXOS"), {}, 0).toInt(), primeiro + 1);
  const struct {
    int Id;
    QByteArray Conteudo;
  } lidos[] = {{primeiro, conteudo}, {primeiro + 1, QByteArray("\xFF\xD8\x00\x01", 4)}};
  for (const auto& l : lidos)
    EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT IMAGEM FROM ZANEXOS WHERE ID = :1"), {l.Id}, {}).toByteArray(),
              l.Conteudo);
  EXPECT_EQ(Base->Pending(), 0);
}

// "Abrir Arquivo" writes the file under a safe name in the installation's temporary folder
// and opens it, saying so when it cannot; "Salvar Arquivo " proposes the name and its
// extension and writes the file where the user chose.
TEST_P(AnexosMovimento, StoredFilesAreOpenedAndSavedWhole)
{
  qxtest::TempRootScope raiz;
  const QByteArray conteudo("%PDF-1.4\n\x00\x01\xFF", 12);
  Exec(QStringLiteral("UPDATE TTMV SET ZPERMITEANEXO = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  ExecV(QStringLiteral("INSERT INTO ZANEXOS (CODCOLIGADA, IDMOV, ID, IMAGEM, USUARIO, DATA, DESCRICAO, NSEQITMMOV) "
                       "VALUES (1, 10, 77, :1, 'mestre', NULL, :2, 0)"),
        {conteudo, QStringLiteral("..\\../laudo granito.pdf")});
  LimpaCachesDoModulo();
  TfdMDMovimento* f = Edita(10);
  ASSERT_TRUE(f);
  TMovAnexos* p = f->Anexos;
  f->PageCtrl->setCurrentWidget(p->tsAnexos);
  QCoreApplication::processEvents();
  ASSERT_EQ(p->qAnexo->RecordCount(), 1);
  const auto acao = [p](const char* Nome) { return p->grdAnexos->findChild<QAction*>(QString::fromLatin1(Nome)); };
  ASSERT_TRUE(acao("mnuAbrirArquivo") && acao("mnuSalvarArquivo"));

  // opened from the temporary folder, then a desktop that cannot open it
  const QString esperado = QDir(raiz.Root()).filePath(QStringLiteral("temp/anexos/77/laudo granito.pdf"));
  for (bool abre : {true, false}) {
    SCOPED_TRACE(abre);
    QStringList abertos;
    TMovAnexos::AbreComPrograma = [&](const QString& Arquivo) {
      abertos << Arquivo;
      return abre;
    };
    if (!abre)
      Base->Answer(mrOk, QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(esperado));
    acao("mnuAbrirArquivo")->trigger();
    EXPECT_EQ(abertos, QStringList{esperado});
    QFile lido(esperado);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), conteudo);
  }

  // saved where chosen, with the proposed name and extension; a cancelled choice writes nothing
  const QString destino = QDir(raiz.Root()).filePath(QStringLiteral("copia.pdf"));
  for (const QString& escolha : {QString(), destino}) {
    TMovAnexos::DialogoSalvar = [&](QWidget*, const QString& Nome, const QString& Extensao) {
      EXPECT_EQ(Nome, QStringLiteral("laudo granito.pdf"));
      EXPECT_EQ(Extensao, QStringLiteral("pdf"));
      return escolha;
    };
    if (!escolha.isEmpty())
      Base->Answer(mrOk, QStringLiteral("Arquivo salvo com sucesso !"));
    acao("mnuSalvarArquivo")->trigger();
    EXPECT_EQ(QFile::exists(destino), !escolha.isEmpty());
  }
  QFile salvo(destino);
  ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
  EXPECT_EQ(salvo.readAll(), conteudo);
  EXPECT_EQ(Base->Pending(), 0);
}

// The name proposed for a stored description, and its default extension: up to four
// characters after the first dot, dots removed.
TEST(AnexosNomes, DefaultExtensionAndSafeName)
{
  const struct {
    const char* Descricao;
    const char* Extensao;
    const char* Seguro;
  } casos[] = {{"laudo.pdf", "pdf", "laudo.pdf"},
               {"bloco.tar.gz", "tar", "bloco.tar.gz"},
               {"sem extensao", "", "sem extensao"},
               {"a.b.c", "bc", "a.b.c"},
               {"C:\\fotos\\..\\chapa?.jpeg", "jpeg", "chapa_.jpeg"},
               {"..", "", "anexo"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Descricao);
    const QString seguro = TMovAnexos::NomeSeguro(QString::fromLatin1(c.Descricao));
    EXPECT_EQ(seguro, QString::fromLatin1(c.Seguro));
    EXPECT_EQ(TMovAnexos::ExtensaoPadrao(seguro), QString::fromLatin1(c.Extensao));
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(AnexosMovimento);
