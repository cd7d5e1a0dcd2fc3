#include "QXSApplication.h"
#include "QXSGerador.h"
#include "TempRoot.h"
#include "core/Exception.h"
#include "UiScript.h"
#include "os/OsInfo.h"
#include <QtCore/QFile>
#include <QtCore/QLibrary>
#include <gtest/gtest.h>

namespace {

// The calls the stand-in library recorded.
QStringList& Calls(const QString& LibraryFile)
{
  QLibrary library(LibraryFile);
  auto calls = reinterpret_cast<QStringList* (*)()>(library.resolve("GeradorChamadas"));
  if (!calls)
    throw Exception(QStringLiteral("biblioteca de teste sem registro"));
  return *calls();
}

class GeradorBinding : public qxtest::TempRootTest {
protected:
  void SetUp() override
  {
    TempRootTest::SetUp();
    FOldGerador = Gerador;
    Gerador = nullptr;
    FOldCompany = ColigadaAtual.CodColigada;
    ColigadaAtual.CodColigada = 5;
  }
  void TearDown() override
  {
    ColigadaAtual.CodColigada = FOldCompany;
    Gerador = FOldGerador;
    // the fatal-error routine asks the application to end: not this one
    if (QCoreApplication::instance())
      QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    TempRootTest::TearDown();
  }

private:
  IGerador* FOldGerador = nullptr;
  int FOldCompany = 0;
};

// The library is loaded once per run; its absence and a broken file are seen before.
TEST_F(GeradorBinding, LoadsTheLibraryAndForwardsTheCalls)
{
  const QString file = GeradorLibraryFile();
  EXPECT_EQ(file, QxProgramDir() + QStringLiteral("TRV001.so"));
  QStringList filtros{QStringLiteral("CODCOLIGADA=1"), QStringLiteral("IDMOV=10")};
  QString saida;
  {
    // absent: the session's fatal error with the system's message
    qxui::Script dialogs;
    dialogs.Answer(mrOk, QStringLiteral("Arquivo \"TRV001.so\" não encontrado!"));
    EXPECT_THROW(GeradorImprimir(QStringLiteral("1"), QStringLiteral("REL"), filtros, saida, -1, 0, nullptr), EAbort);
  }
  {
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("isto não é uma biblioteca");
    broken.close();
    qxui::Script dialogs;
    dialogs.Answer(mrOk, QStringLiteral("DLL \"%1\" não pode ser carregada.").arg(file));
    QString arquivo;
    EXPECT_THROW(GeradorExecutar(QStringLiteral("1"), QStringLiteral("REL"), filtros, saida, -1, arquivo), EAbort);
    QFile::remove(file);
  }
  // before the main window holds the interface, the calls that use it as it is refuse
  QStringList linhas;
  try {
    GeradorGravar(QStringLiteral("1"), QStringLiteral("REL"), filtros, saida, -1, linhas, 2);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("O Gerador de Relatórios não foi carregado."));
  }

  ASSERT_TRUE(QFile::copy(QStringLiteral(QX_TEST_LIBS_DIR "/TRV001.so"), file));
  IGerador* gerador = GetGeradorInterface();
  ASSERT_NE(gerador, nullptr);
  EXPECT_EQ(Gerador, nullptr) << "the routine does not keep the interface";
  EXPECT_EQ(GetGeradorInterface(), gerador);
  QStringList& calls = Calls(file);
  calls.clear();

  // the main window's part: it keeps the interface and hands over the context
  Gerador = gerador;
  QString info;
  Gerador->Inicializa(info);
  EXPECT_EQ(info, QStringLiteral("TRV001"));
  GeradorTrocaColigada(nullptr, nullptr, nullptr);
  ColigadaAtual.CodColigada = 6;
  GeradorTrocaColigada(nullptr, nullptr, nullptr);

  int printed = 0;
  GeradorImprimir(
      QStringLiteral("1"), QStringLiteral("REL01"), filtros, saida, -1, 1, [&](QObject*) { ++printed; }, 0, {}, {}, {},
      {}, {}, {}, QStringLiteral("fim"));
  EXPECT_EQ(saida, QStringLiteral("impresso"));
  EXPECT_EQ(printed, 1);
  GeradorProcessar(QStringLiteral("1"), QStringLiteral("REL02"), filtros, saida, -1, 0, nullptr, {}, {}, {}, {}, {}, {},
                   {}, {}, {}, QStringLiteral("dez"));
  GeradorGravar(QStringLiteral("2"), QStringLiteral("REL03"), filtros, saida, -1, linhas, 2);
  EXPECT_EQ(linhas, (QStringList{"linha 1", "linha 2"}));
  QString arquivo = QStringLiteral("/tmp/saida");
  GeradorExecutar(QStringLiteral("1"), QStringLiteral("REL04"), {}, saida, -1, arquivo);
  EXPECT_EQ(arquivo, QStringLiteral("relatorio.pdf"));
  EXPECT_EQ(calls,
            (QStringList{"9", "5|5|12.1.2506.7|ok", "5|6|12.1.2506.7|ok",
                         "10|1|REL01|CODCOLIGADA=1,IDMOV=10|-1|1|0|fim", "11|1|REL02|CODCOLIGADA=1,IDMOV=10|-1|0|dez|1",
                         "12|2|REL03|CODCOLIGADA=1,IDMOV=10|-1|2", "13|1|REL04||-1|/tmp/saida|0|0"}));

  // a failure inside the library reaches the caller as the base class, same message
  try {
    GeradorExecutar(QStringLiteral("1"), QStringLiteral("ERRO"), {}, saida, -1, arquivo);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(typeid(e), typeid(Exception));
    EXPECT_EQ(e.Message(), QStringLiteral("Relatório ERRO não existe"));
  }
}

}  // namespace
