/*
 * Drives the postal-code import dialog as a user would and checks both its log and the tables it
 * fills. SetUp writes seven one-row text files into a temporary folder and replaces the dialog's
 * folder browser with a function that returns Escolhida. NoDialogo opens the dialog through its
 * menu target and runs the test's steps from a modal form hook, so the tables are mostly checked
 * after it closes. TearDown puts the replaced functions back.
 */
#include "CampoComplFixture.h"
#include "PLdImpCEP.h"
#include "QXSMDI.h"
#include "QXSProgress.h"
#include "core/Ansi.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// The dialog opened from its menu command; folders chosen through a scripted browse.
class ImpCEPTest : public RegistrosSession {
protected:
  void SetUp() override
  {
    RegistrosSession::SetUp();
    RegistraImpCEP();
    FEscolhe = TfdImpCEP::EscolheDiretorio;
    TfdImpCEP::EscolheDiretorio = [this](QWidget*, const QString& Titulo, const QString&) {
      Titulos << Titulo;
      return Escolhida;
    };
    Exec("DELETE FROM GETD WHERE CODETD NOT IN ('ES', '--')");
    const auto grava = [this](const char* Nome, const char* Linha) {
      QFile f(Pasta.filePath(QString::fromLatin1(Nome)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      // The literals are UTF-8, so accented names are written as Windows-1252 bytes; the first
      // test expects "Centro Histórico" to come back intact.
      f.write(ToWindows1252(QString::fromUtf8(Linha)) + "\r\n");
    };
    // The rows refer to one another by code: locality 1, district 10 and street 100 reappear in
    // the large user's row and in the synonym files.
    grava("LOG_LOCALIDADE.txt", "1@ES@Vitória@29000000@1@M@");
    grava("LOG_BAIRRO.txt", "10@ES@1@Centro@Ctr");
    grava("LOG_LOGRADOURO_ES.TXT", "100@ES@1@10@10@das Pedras@@29010001@Rua@S");
    grava("LOG_GRANDE_USUARIO.txt", "500@ES@1@10@100@Prefeitura@Avenida Central 1@29010900");
    grava("LOG_VAR_LOC.txt", "1@1@Vitoria");
    grava("LOG_VAR_BAI.txt", "10@1@Centro Histórico");
    grava("LOG_VAR_LOG.txt", "100@1@R@Pedras");
  }
  void TearDown() override
  {
    // The hook holds references to the test's locals and the browser function holds this, so
    // neither may stay installed once the test is over.
    SetModalFormHook(FHook);
    TfdImpCEP::EscolheDiretorio = FEscolhe;
    UnregisterMenuTarget(QStringLiteral("TfdImpCEP"));
    RegistrosSession::TearDown();
  }
  // Opens the dialog from the menu and runs Acao on it while it is shown.
  void NoDialogo(const std::function<void(TfdImpCEP*)>& Acao)
  {
    // Call this once per test: FHook keeps the hook found here, and a second call would save the
    // first call's lambda instead. Forms of another type are ignored.
    FHook = SetModalFormHook([Acao](TForm* F) {
      if (auto* d = qobject_cast<TfdImpCEP*>(F)) {
        Acao(d);
        d->btnSair->click();
      }
    });
    TfQXSMDI::RunTarget(QStringLiteral("TfdImpCEP"));
  }
  QTemporaryDir Pasta;
  QString Escolhida;
  QStringList Titulos;
  TModalFormHook FHook;
  decltype(TfdImpCEP::EscolheDiretorio) FEscolhe;
};

// The folder is browsed for (cancel empties it and disables the import), a folder that
// does not exist is refused, and the run loads every kind in order into the base.
TEST_P(ImpCEPTest, UserChoosesTheFolderAndImportsEveryFile)
{
  QString log;
  NoDialogo([&](TfdImpCEP* d) {
    EXPECT_GE(d->width(), d->minimumSizeHint().width());
    EXPECT_TRUE(d->rbSobrepoe->isChecked());
    EXPECT_TRUE(d->btnImportar->isEnabled());
    // An empty choice stands for a cancelled browse.
    Escolhida.clear();
    QTest::mouseClick(d->btnSelDir, Qt::LeftButton);
    EXPECT_EQ(d->edtPath->text(), QString());
    EXPECT_FALSE(d->btnImportar->isEnabled());

    d->edtPath->setFocus();
    QTest::keyClicks(d->edtPath, Pasta.filePath("nenhuma"));
    {
      // The scripted answer covers just the refusal; the real import below runs outside this
      // scope.
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Diretório inexistente!"));
      QTest::mouseClick(d->btnImportar, Qt::LeftButton);
    }
    Escolhida = Pasta.path();
    QTest::mouseClick(d->btnSelDir, Qt::LeftButton);
    QTest::mouseClick(d->btnImportar, Qt::LeftButton);
    log = d->mmLog->toPlainText();
  });
  EXPECT_EQ(Titulos.value(0), QStringLiteral("Selecione o diretório que contém os arquivos disponibilizados pelos "
                                             "Correios contendo a base de dados de CEP."));
  for (const char* tabela :
       {"GLOCALIDADE", "GBAIRRO", "GLOGRADOURO", "GCEPESPECIAL", "GLOCALIDADESIN", "GBAIRROSIN", "GLOGRADOUROSIN"})
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))).toInt(), 1) << tabela;
  EXPECT_EQ(Valor("SELECT NOME FROM GBAIRROSIN WHERE CODBAIRRO = 10").toString(), "Centro Histórico");
  const QStringList ordem = {"localidades",          "bairros",         "logradouros",        "CEP Especial",
                             "Localidades Sinônimo", "Bairro Sinônimo", "Logradouro Sinônimo"};
  // A missing heading gives -1, which fails even against this starting value. The search is
  // case-sensitive, so "localidades" does not match "Localidades Sinônimo".
  qsizetype pos = -1;
  for (const QString& o : ordem) {
    const qsizetype p = log.indexOf(QStringLiteral("Preparando a importação do arquivo de ") + o);
    EXPECT_GT(p, pos) << qPrintable(o);
    pos = p;
  }
  EXPECT_EQ(log.count("O Processo de importação finalizou com sucesso."), 7) << qPrintable(log);
  EXPECT_FALSE(log.contains("Erro")) << qPrintable(log);
}

// A second run that keeps existing records imports nothing and leaves them as they were.
TEST_P(ImpCEPTest, KeepingExistingRecordsImportsNothing)
{
  Escolhida = Pasta.path();
  QString log;
  NoDialogo([&](TfdImpCEP* d) {
    QTest::mouseClick(d->btnSelDir, Qt::LeftButton);
    QTest::mouseClick(d->btnImportar, Qt::LeftButton);
    // Alters the imported row between the runs, so that an overwrite by the second one would show.
    Exec("UPDATE GLOCALIDADE SET NOME = 'Vitória Antiga'");
    QTest::mouseClick(d->rbMantem, Qt::LeftButton);
    QTest::mouseClick(d->btnImportar, Qt::LeftButton);
    log = d->mmLog->toPlainText();
  });
  EXPECT_EQ(Valor("SELECT NOME FROM GLOCALIDADE").toString(), "Vitória Antiga");
  EXPECT_EQ(log.count("==> Total de registros importados: 0"), 7) << qPrintable(log);
  // Seven after two runs, not fourteen: the log holds just the latest run.
  EXPECT_EQ(log.count("O Processo de importação finalizou com sucesso."), 7) << qPrintable(log);
}

QX_INSTANTIATE_DB_TEST(ImpCEPTest);

}  // namespace
