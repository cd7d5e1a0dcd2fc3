/*
 * Calls the cube helpers directly and compares their exact results: SQL translation, text and size
 * formatting, cube files on disk, and the dialog that asks for parameter values. The file test
 * carries one path through save, load, strip and a load of a damaged copy, so its steps depend on
 * each other. The dialog test needs no user, because a modal hook fills in the form while queued
 * answers meet its messages.
 */
#include "DCube.h"
#include "PVdCubeParams.h"
#include "PVuCubeUtils.h"
#include "TempRoot.h"
#include "UiScript.h"
#include "os/OsInfo.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(CubeUtils, TranslationToOracle)
{
  // The version decides the result as much as the statement does. The same CASE text becomes
  // DECODE for 8.0.5 and stays unchanged for 9.2.0.
  struct Caso {
    const char* Versao;
    const char* Sql;
    const char* Oracle;
  } casos[] = {
      {"Oracle 9.2.0", "SELECT A.X FROM T A (NOLOCK), U B (NOLOCK) WHERE (A.K *= B.K)",
       "SELECT A.X FROM T A , U B  WHERE (A.K = B.K (+))"},
      {"Oracle 8.0.5", "SELECT (CASE WHEN A=1 THEN 'X' END) FROM T", "SELECT (DECODE(,A=1 ,'X' )) FROM T"},
      {"Oracle 9.2.0", "SELECT (CASE WHEN A=1 THEN 'X' END) FROM T", "SELECT (CASE WHEN A=1 THEN 'X' END) FROM T"},
      {"Oracle 9.2.0", "SELECT CONVERT(INT, X) FROM T", "SELECT TO_NUMBER( X) FROM T"},
      {"Oracle 9.2.0", "SELECT CONVERT(CHAR, D, 103) FROM T", "SELECT TO_CHAR( D) FROM T"},
      {"Oracle 9.2.0", "SELECT DATEPART(MONTH,DATAEMISSAO) FROM T", "SELECT TO_CHAR(DATAEMISSAO,'MM') FROM T"},
      {"Oracle 9.2.0", "SELECT SUBSTRING(\"ab\", 1, 1) FROM T", "SELECT SUBSTR('ab', 1, 1) FROM T"},
      // constructs no rule can rewrite end the translation
      {"Oracle 9.2.0", "SELECT CONVERT(VARCHAR, X) FROM T", "SELECT CONVERT(VARCHAR, X) FROM T"},
      {"Oracle 8.0.5", "SELECT CASE\nWHEN A THEN B END FROM T", "SELECT CASE\nWHEN A THEN B END FROM T"},
      {"Oracle 9.2.0", "SELECT DATEPART(HOUR, X) FROM T", "SELECT DATEPART(HOUR, X) FROM T"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TranslateSQLToOracle(S(c.Sql), S(c.Versao)), S(c.Oracle)) << c.Sql;
  // The lower-case name must be accepted too. Compared as text, 10.2 would sort before 8.0.5, so
  // the version has to be read as a number.
  EXPECT_TRUE(OracleSupportsCase(S("oracle 10.2")));
  EXPECT_FALSE(OracleSupportsCase(S("Oracle 8.0.5")));
}

class CubeUtilsRoot : public qxtest::TempRootTest {};

TEST_F(CubeUtilsRoot, TextsAndNames)
{
  // Positions count from 1: x has index 3 in the QString, and the result is 4.
  EXPECT_EQ(PosCharFrom(u'x', S("abcx"), 2), 4);
  // The search starts at position 2, so the first a is passed over and the one at 4 is found.
  EXPECT_EQ(PosCharFrom(u'a', S("abca"), 2), 4);
  EXPECT_EQ(PosCharFrom(u'z', S("abc"), 1), -1);
  // 3725 is 1 * 3600 + 2 * 60 + 5.
  EXPECT_EQ(SecondsToHMS(3725), S("01:02:05"));
  EXPECT_EQ(SecondsToHMS(0), S("00:00:00"));
  EXPECT_EQ(CubeSizeText(0), QString());
  EXPECT_EQ(CubeSizeText(1023), S("< 1 KB"));
  EXPECT_EQ(CubeSizeText(2048), S("2 KB"));
  // 5 * 1024 gives 5120 KB. The 10 bytes left over add nothing, and the dot separates thousands.
  EXPECT_EQ(CubeSizeText(5 * 1024 * 1024 + 10), S("5.120 KB"));
  EXPECT_EQ(UpperOutsideQuotes(S("select 'abc' from t where x = 'Dé'")), S("SELECT 'abc' FROM T WHERE X = 'Dé'"));
  EXPECT_EQ(StripChars(S("a-b.c/d"), S("-./")), S("abcd"));
  // The user goes before the name in the file name, the reverse of the argument order.
  EXPECT_EQ(CubeTempFileName(S("Save"), S("ADM"), 7), Root() + S("/temp/Pivora-ADM-Save-7.tmp"));
}

TEST(CubeUtils, CubeFilesWithTheirMessages)
{
  QTemporaryDir dir;
  TDCube cube;
  cube.DCRecordSource = S("SELECT 1");
  cube.AddField(S("A"), S("A"), DCRow);
  cube.DCConnect = S("x");
  cube.DCDatabaseName = S("zoVizer;s;MSSQL");
  cube.AutoDataRefresh = true;
  const QString arq = dir.filePath(S("a.cub"));
  SaveCubeFile(&cube, arq, false);
  // Saving changes the cube passed in, not just the file: the refresh flag and the database name
  // are cleared on the caller's object.
  EXPECT_FALSE(cube.AutoDataRefresh);
  EXPECT_TRUE(cube.DCDatabaseName.isEmpty());
  EXPECT_EQ(GetFileSize(arq), QFile(arq).size());
  TDCube lido;
  // Set beforehand, so that the false checked below can only come from the loading.
  lido.AutoDataRefresh = true;
  LoadCubeFile(&lido, arq);
  EXPECT_FALSE(lido.AutoDataRefresh);
  EXPECT_EQ(lido.DCRecordSource, S("SELECT 1"));
  StripCubeFile(arq);
  LoadCubeFile(&lido, arq);
  EXPECT_EQ(lido.FieldCount(), 1);

  QFile f(arq);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Half the bytes leave a file that opens but ends too early, which reaches the reading error and
  // not the opening one.
  f.resize(f.size() / 2);
  f.close();
  try {
    LoadCubeFile(&lido, arq);
    ADD_FAILURE() << "a cut file was read";
  } catch (const Exception& E) {
    // The general text comes first, and the specific reason follows after a blank line.
    EXPECT_EQ(E.Message(), S("Erro de leitura do arquivo \"%1\"!\rVerifique se existem tem permissões suficientes para "
                             "ler o arquivo e tente novamente. Caso ainda não seja possível abrí-lo, é possível que o "
                             "arquivo esteja corrompido!\r\rO arquivo de cubo está incompleto ou corrompido.")
                               .arg(arq));
  }
  const QString semPasta = dir.filePath(S("nao/existe.cub"));
  try {
    SaveCubeFile(&cube, semPasta, true);
    ADD_FAILURE() << "saved where there is no folder";
  } catch (const Exception& E) {
    // Only the start is compared; the reason that follows it is left open.
    EXPECT_TRUE(E.Message().startsWith(S("Erro ao salvar o arquivo \"%1\"!\rVerifique se existem tem permissões "
                                         "suficientes para salvar o arquivo e tente novamente!\r\r")
                                           .arg(semPasta)));
  }
}

TEST(CubeParamsDialog, ValuesComeBackAndEmptyOrWrongOnesAreRefused)
{
  qxui::Script s;
  // Counts the showings of the dialog: the first one is filled in, the second is cancelled.
  int vez = 0;
  const TModalFormHook anterior = SetModalFormHook([&](TForm* Form) {
    auto* f = qobject_cast<TfdCubeParams*>(Form);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), S("Parâmetros"));
    ASSERT_EQ(f->Params->rowCount(), 3);
    EXPECT_EQ(f->Params->item(1, 1)->text(), S("1234,5"));  // a decimal shows its comma
    EXPECT_EQ(f->Params->item(2, 1)->text(), QString());
    if (vez++ == 1) {
      f->btnCancel->click();
      return;
    }
    f->btnOK->click();  // the date is missing
    // 2004 is a leap year, so 29 February passes where the 31st is refused. The form stays open
    // after each refusal.
    f->Params->item(2, 1)->setText(S("31/02/2004"));
    f->btnOK->click();
    f->Params->item(2, 1)->setText(S("29/02/2004"));
    f->btnOK->click();
  });
  s.Answer(mrOk, S("Preencha o valor de todos os parâmetros!"));
  s.Answer(mrOk, S("'31/02/2004' não é uma data válida."));
  const QString texto = S("QTD_N=3\r\nVALOR_V=1234.5\r\nDATA_D=");
  // The value comes back with the comma shown in the grid, not the dot it was given with.
  EXPECT_EQ(AskCubeParams(texto), S("QTD_N=3\r\nVALOR_V=1234,5\r\nDATA_D=29/02/2004"));
  EXPECT_THROW(AskCubeParams(texto), EAbort);
  SetModalFormHook(anterior);
}

}  // namespace
