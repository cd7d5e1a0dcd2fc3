/*
 * Checks INI text kept in memory and in database columns, the user preferences built on it, and
 * the tables they need. TStringIni works on a list of lines and loads it through BeforeRead only
 * when the list is empty; TDBMemoIni and TQXSUserSetup keep such text in a row that they normally
 * insert if it is missing. ShellDb gives the database tests a fresh schema, an open main
 * connection and a logged-in user; since UsuarioAtual and CodSistema are global, it saves and
 * restores them. The preference getters read a loaded copy, so tests call Clear or make a new
 * object to see what is stored.
 */
#include "DbFixture.h"
#include "QXSADO.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDBMemoIni.h"
#include "QXSStringIni.h"
#include "QXSUserSetup.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include <gtest/gtest.h>

namespace {

// An INI store that counts its load and store calls.
class TCountingIni : public TStringIni {
public:
  // The counters are all that BeforeRead and AfterWrite change here; neither touches the lines, so
  // a load leaves an empty store empty.
  int Reads = 0, Writes = 0;

protected:
  void BeforeRead(QStringList&) override { ++Reads; }
  void AfterWrite(QStringList&) override { ++Writes; }
};

TEST(StringIni, NewSectionIsHeaderKeyAndEmptyLine)
{
  TStringIni ini;
  ini.WriteString(QStringLiteral("usuario"), QStringLiteral("Cor"), QStringLiteral("azul"));
  // The section name is stored in capitals, the key as given; lookups ignore the case of both. An
  // empty line closes the new section.
  EXPECT_EQ(ini.Lines, QStringList({"[USUARIO]", "Cor=azul", ""}));
  EXPECT_EQ(ini.ReadString(QStringLiteral("USUARIO"), QStringLiteral("COR"), QString()), QStringLiteral("azul"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Outra"), QStringLiteral("Cor"), QStringLiteral("-")), QStringLiteral("-"));
}

TEST(StringIni, ExistingKeyReplacedInPlaceNewKeyRightUnderHeader)
{
  TStringIni ini;
  ini.Lines = QStringList{"[A]", "x=1", "y=2", "", "[B]", "x=9"};
  ini.WriteString(QStringLiteral("a"), QStringLiteral("Y"), QStringLiteral("3"));
  ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("4"));
  ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("5"));
  // Y=3 takes the place of y=2 with the spelling of the write, z goes in front of x as a new key,
  // and B gets its own y although A has one.
  EXPECT_EQ(ini.Lines, QStringList({"[A]", "z=4", "x=1", "Y=3", "", "[B]", "y=5", "x=9"}));
  // a key is looked for only inside its own section
  EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("-")), QStringLiteral("-"));
}

TEST(StringIni, ValuesByType)
{
  TCountingIni ini;
  ini.Lines = QStringList{"[S]", "Barra", "Flag=true", "Num=12", "Bad=1,5", "Text=a=b"};
  // The type of Default picks the conversion, so the same missing key can give back -1 or true.
  struct Case {
    const char* Key;
    QVariant Default;
    QVariant Expected;
  };
  const Case cases[] = {
      {"Barra", QStringLiteral("d"), QStringLiteral("d")},  // no "=": never a key
      {"Flag", true, false},  // only "TRUE" is true
      {"Num", 0, 12},
      {"Missing", -1, -1},
      {"Missing", true, true},
      {"Text", QString(), QStringLiteral("a=b")},  // the value after the first "="
      {"Num", 2.5, QVariant()},  // floats are not read
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadValue(QStringLiteral("S"), QString::fromLatin1(c.Key), c.Default), c.Expected) << c.Key;
  // The key exists but its text is no whole number: that raises an error, and the default does not
  // step in.
  EXPECT_THROW(ini.ReadValue(QStringLiteral("S"), QStringLiteral("Bad"), 0), EConvertError);
  EXPECT_EQ(ini.Reads, 0);  // there were lines

  ini.WriteValue(QStringLiteral("S"), QStringLiteral("I"), QVariant::fromValue<qint64>(-7));
  ini.WriteValue(QStringLiteral("S"), QStringLiteral("B"), false);
  ini.WriteValue(QStringLiteral("S"), QStringLiteral("U"), QVariant::fromValue<quint16>(65535));
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("I"), QString()), QStringLiteral("-7"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("B"), QString()), QStringLiteral("FALSE"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("U"), QString()), QStringLiteral("65535"));
  const QStringList before = ini.Lines;
  ini.WriteValue(QStringLiteral("S"), QStringLiteral("F"), 1.5);  // not written, still stored
  EXPECT_EQ(ini.Lines, before);
  // I, B, U and F: the write of 1.5 changes no line but still ends in AfterWrite.
  EXPECT_EQ(ini.Writes, 4);
}

TEST(StringIni, LoadsBeforeTheFirstAccessOfAnEmptyStore)
{
  TCountingIni ini;
  ini.ReadValue(QStringLiteral("S"), QStringLiteral("K"), 1);
  ini.WriteValue(QStringLiteral("S"), QStringLiteral("K"), 1);  // still empty: loads again
  ini.ReadValue(QStringLiteral("S"), QStringLiteral("K"), 1);
  // The first read and the write each find no lines and load; the write leaves some, so the last
  // read does not.
  EXPECT_EQ(ini.Reads, 2);
  EXPECT_EQ(ini.Writes, 1);
}

TEST(StringIni, TextRoundTrip)
{
  // LF, CR LF and a lone CR all end a line, so CR CR LF after y=2 gives an empty fourth line. The
  // final break opens no further one.
  EXPECT_EQ(TextToLines(QStringLiteral("[A]\r\nx=1\ny=2\r\r\n")), QStringList({"[A]", "x=1", "y=2", ""}));
  // Each line gets its CR LF, the last one too, so an empty last line shows as two breaks in a
  // row.
  EXPECT_EQ(LinesToText({"[A]", "x=1", ""}), QStringLiteral("[A]\r\nx=1\r\n\r\n"));
  EXPECT_TRUE(TextToLines(QString()).isEmpty());
}

TEST(DBMemoIniStatement, KeyPiecesJoinedWithoutABlankAndNamesChecked)
{
  TDBMemoIni ini;
  ini.TableName = QStringLiteral("TMEMOINI");
  ini.KeyFieldNames = QStringLiteral("CODCOLIGADA; CODIGO");
  EXPECT_EQ(ini.RowStatement(),
            QStringLiteral("SELECT * FROM TMEMOINI WHERE (CODCOLIGADA = :CODCOLIGADA)AND (CODIGO = :CODIGO)"));
  ini.KeyFieldNames = QStringLiteral("CODIGO");
  EXPECT_EQ(ini.RowStatement(), QStringLiteral("SELECT * FROM TMEMOINI WHERE (CODIGO = :CODIGO)"));
  // Names go into the SQL as text and cannot be bound, so each must be a plain identifier; the
  // second case fails on the empty name after the semicolon.
  for (const char* bad : {"CODIGO = 1 OR 1", "CODIGO;", "A B"}) {
    ini.KeyFieldNames = QString::fromLatin1(bad);
    EXPECT_THROW(ini.RowStatement(), EDatabaseError) << bad;
  }
}

// The program's tables on a fresh database, the main connection as the default one and
// a logged-in user of system "T".
class ShellDb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    RunSchema(*Db, SchemaFiles());
    Main = std::make_unique<TQXSDatabase>();
    Main->DatabaseName = QStringLiteral("QXSMAIN");
    Main->AliasName = AliasName;
    Main->Open();
    ASSERT_EQ(DefaultConnection(), Main.get());
    FUsuario = UsuarioAtual;
    FSistema = CodSistema;
    AddUser(QStringLiteral("ANA"));
    UsuarioAtual.CodUsuario = QStringLiteral("ANA");
    CodSistema = QStringLiteral("T");
  }
  void TearDown() override
  {
    UsuarioAtual = FUsuario;
    CodSistema = FSistema;
    // Main uses the alias of the fixture's database, so it goes before the base class tears that
    // down.
    Main.reset();
    DbTest::TearDown();
  }
  void AddUser(const QString& Code)
  {
    ExecSQLCommandDB(Db, "INSERT INTO GUSUARIO (CODUSUARIO, NOME, DATAINICIO, STATUS) VALUES (:1, :2, :3, 1)",
                     {Code, Code.toLower(), QDateTime(QDate(2024, 1, 1), QTime(0, 0))});
  }
  QVariant Stored(const QString& User, const QString& System)
  {
    // The marker text comes back when there is no row, and also while the row holds no text yet,
    // so Rows is needed to tell the two apart.
    return ExecSQLValorDB(Db, "SELECT PREFERENCIAS FROM GUSRPAR WHERE CODUSUARIO = :1 AND CODSISTEMA = :2",
                          {User, System}, QStringLiteral("<sem linha>"));
  }
  int Rows(const QString& User)
  {
    return ExecSQLValorDB(Db, "SELECT COUNT(*) FROM GUSRPAR WHERE CODUSUARIO = :1", {User}, 0).toInt();
  }
  std::unique_ptr<TQXSDatabase> Main;

private:
  TUsuarioAtual FUsuario;
  QString FSistema;
};

class UserSetup : public ShellDb {};

TEST_P(UserSetup, DefaultsForAUserWhoNeverSavedAndNoSecondInsertOfTheRow)
{
  TQXSUserSetup setup;
  // Reading is enough to insert the row; -1 stands for no choice made.
  EXPECT_EQ(setup.GetUsarEnterComoTab(), -1);
  EXPECT_EQ(Rows(QStringLiteral("ANA")), 1);
  EXPECT_EQ(Stored(QStringLiteral("ANA"), QStringLiteral("T")), QStringLiteral("<sem linha>"));  // no text yet
  // the row exists with an empty text: reading again must not insert it again
  setup.Clear();
  EXPECT_TRUE(setup.GetMostrarQtdeRegistros());
  EXPECT_FALSE(setup.GetSalvaOrdenacao());
  EXPECT_FALSE(setup.GetBarra());
  EXPECT_FALSE(setup.GetDialogoAntesDaVisao());
  EXPECT_EQ(Rows(QStringLiteral("ANA")), 1);
}

TEST_P(UserSetup, FirstPreferencesOfANewUserAreSaved)
{
  TQXSUserSetup setup;
  setup.SetUsarEnterComoTab(1);
  setup.SetSalvaOrdenacao(true);
  TQXSUserSetup other;  // another workstation, or the next login
  EXPECT_EQ(other.GetUsarEnterComoTab(), 1);
  EXPECT_TRUE(other.GetSalvaOrdenacao());
  // Sections follow in the order they were first written, each closed by an empty line.
  EXPECT_EQ(Stored(QStringLiteral("ANA"), QStringLiteral("T")).toString(),
            QStringLiteral("[USUARIO]\r\nUsarEnterComoTab=1\r\n\r\n"
                           "[ORDENACAOVISAO]\r\nSalvaOrdenacao=TRUE\r\n\r\n"));
}

TEST_P(UserSetup, WritesKeepWhatAnotherWorkstationStoredMeanwhile)
{
  TQXSUserSetup here, there;
  EXPECT_FALSE(here.GetBarra());  // loaded before the other write
  there.SetMostrarQtdeRegistros(false);
  // here still holds the text from before the write of there, so the setter has to load again
  // before it stores; saving the old copy would turn MostrarQtdeRegistros back to its default
  // true.
  here.SetBarra(true);
  TQXSUserSetup check;
  EXPECT_TRUE(check.GetBarra());
  EXPECT_FALSE(check.GetMostrarQtdeRegistros());
}

TEST_P(UserSetup, RowPerUserAndSystemAndNothingWhileNobodyIsLoggedIn)
{
  TQXSUserSetup setup;
  setup.SetUsarEnterComoTab(0);
  CodSistema = QStringLiteral("F");
  // Lines loaded for system T must not answer for F, so they are dropped before the next getter.
  setup.Clear();
  EXPECT_EQ(setup.GetUsarEnterComoTab(), -1);
  setup.SetUsarEnterComoTab(1);
  EXPECT_EQ(Rows(QStringLiteral("ANA")), 2);

  UsuarioAtual.CodUsuario.clear();
  setup.Clear();
  EXPECT_EQ(setup.GetUsarEnterComoTab(), -1);
  setup.SetBarra(true);  // kept in memory only
  // Still the rows for T and F; the calls without a user added none.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM GUSRPAR", {}, 0).toInt(), 2);
}

QX_INSTANTIATE_DB_TEST(UserSetup);

class DBMemoIni : public ShellDb {
protected:
  void SetUp() override
  {
    ShellDb::SetUp();
    ExecSQLCommandDB(Db,
                     "CREATE TABLE TMEMOINI (CODCOLIGADA SMALLINT NOT NULL, CODIGO VARCHAR(10) NOT NULL, "
                     "CONFIG TEXT, PRIMARY KEY (CODCOLIGADA, CODIGO))",
                     {});
    Conn.ConnectionString = BuildADOConnectionString(Db);
  }
  void TearDown() override
  {
    Conn.Close();
    // The default string is global and one test sets it; emptying it keeps it out of the next.
    SetDefaultADOConnectionString(QString());
    ShellDb::TearDown();
  }
  void Setup(TDBMemoIni& Ini, const QStringList& Keys)
  {
    Ini.SetName(QStringLiteral("mCampos"));
    Ini.TableName = QStringLiteral("TMEMOINI");
    Ini.FieldName = QStringLiteral("CONFIG");
    Ini.KeyFieldNames = QStringLiteral("CODCOLIGADA; CODIGO");
    Ini.KeyFieldValues = Keys;
    Ini.SetConnection(&Conn);
  }
  TQXSADOConnection Conn;
};

TEST_P(DBMemoIni, InsertsTheMissingRowAndKeepsTheTextInIt)
{
  TDBMemoIni ini;
  Setup(ini, {QStringLiteral("1"), QStringLiteral("A1")});
  ini.WriteString(QStringLiteral("Condicoes"), QStringLiteral("Serie"), QStringLiteral("NF"));
  ini.WriteBool(QStringLiteral("Condicoes"), QStringLiteral("Datas"), true);
  ini.WriteInteger(QStringLiteral("Status"), QStringLiteral("STATUS"), 3);
  // Nobody called Open, so each write opened the row and closed it again; the first one also
  // inserted it.
  EXPECT_FALSE(ini.Active());
  // Datas was written after Serie but stands above it, because a new key goes right under the
  // header.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT CONFIG FROM TMEMOINI WHERE CODCOLIGADA = 1 AND CODIGO = 'A1'", {}, QString())
                .toString(),
            // each save trims the text, so the empty line after a section goes
            QStringLiteral("[CONDICOES]\r\nDatas=TRUE\r\nSerie=NF\r\n[STATUS]\r\nSTATUS=3"));

  TDBMemoIni again;
  Setup(again, {QStringLiteral("1"), QStringLiteral("A1")});
  again.Open();
  EXPECT_EQ(again.ReadString(QStringLiteral("condicoes"), QStringLiteral("serie"), QString()), QStringLiteral("NF"));
  EXPECT_TRUE(again.ReadBool(QStringLiteral("Condicoes"), QStringLiteral("Datas"), false));
  EXPECT_TRUE(again.Active());  // opened by the caller: stays open
  again.Close();
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM TMEMOINI", {}, 0).toInt(), 1);
}

TEST_P(DBMemoIni, MissingRowWithoutAutoInsertRaises)
{
  TDBMemoIni ini;
  Setup(ini, {QStringLiteral("2"), QStringLiteral("X")});
  // With this off, a missing row is an error: Open raises it, stays closed and inserts nothing.
  ini.AutoInsert = false;
  try {
    ini.Open();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Não encontrou registro para DBMemoIni: mCampos"));
  }
  EXPECT_FALSE(ini.Active());
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM TMEMOINI", {}, 0).toInt(), 0);
}

TEST_P(DBMemoIni, KeyValuesAreBoundNotPasted)
{
  ExecSQLCommandDB(Db, "INSERT INTO TMEMOINI (CODCOLIGADA, CODIGO, CONFIG) VALUES (1, 'B', :1)",
                   {QStringLiteral("[S]\r\nK=b")});
  TDBMemoIni ini;
  // Bound as a parameter, the quotes are just part of the code looked for.
  Setup(ini, {QStringLiteral("1"), QStringLiteral("x' OR 'a'='a")});
  ini.AutoInsert = false;
  EXPECT_THROW(ini.Open(), Exception);  // no row has that code
  // Same object, now aimed at the row that exists; AutoInsert stays off, as Setup does not touch
  // it.
  Setup(ini, {QStringLiteral("1"), QStringLiteral("B")});
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("b"));
  Setup(ini, {QStringLiteral("1 OR 1=1"), QStringLiteral("B")});
  EXPECT_THROW(ini.Open(), EConvertError);  // a numeric key must be a number
  ini.TableName = QStringLiteral("TMEMOINI; DELETE FROM TMEMOINI");
  EXPECT_THROW(ini.Open(), EDatabaseError);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM TMEMOINI", {}, 0).toInt(), 1);
}

TEST_P(DBMemoIni, DefaultConnectionWhenNoneIsGiven)
{
  SetDefaultADOConnectionString(Conn.ConnectionString);
  TDBMemoIni ini;
  Setup(ini, {QStringLiteral("3"), QStringLiteral("C")});
  // Setup has just set Conn; taking it away leaves only the default string.
  ini.SetConnection(nullptr);
  ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("v"));
}

QX_INSTANTIATE_DB_TEST(DBMemoIni);

class ShellSchema : public ShellDb {};

TEST_P(ShellSchema, PermissionsFollowUsersCompaniesAndSystems)
{
  ExecSQLCommandDB(Db,
                   "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra', '1', 'Pedra SA')",
                   {});
  ExecSQLCommandDB(Db, "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')", {});
  const char* insert = "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (:1, :2, :3, 1)";
  ExecSQLCommandDB(Db, insert, {1, QStringLiteral("T"), QStringLiteral("ANA")});
  // Each insert breaks one reference only: first the user, then the company, then the system.
  EXPECT_THROW(ExecSQLCommandDB(Db, insert, {1, QStringLiteral("T"), QStringLiteral("ZE")}), EDatabaseError);
  EXPECT_THROW(ExecSQLCommandDB(Db, insert, {2, QStringLiteral("T"), QStringLiteral("ANA")}), EDatabaseError);
  EXPECT_THROW(ExecSQLCommandDB(Db, insert, {1, QStringLiteral("X"), QStringLiteral("ANA")}), EDatabaseError);
  // The insert above leaves ATIVO out, so this is the column's default.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT ATIVO FROM GCOLIGADA WHERE CODCOLIGADA = 1", {}, QString()).toString(),
            QStringLiteral("T"));
  // field preferences are inserted without column names
  ExecSQLCommandDB(Db, "INSERT INTO GPREFCAMPOS VALUES(:1,:2,:3,:4,:5,:6)",
                   {1, QStringLiteral("T"), QStringLiteral("TMOV_1"), QStringLiteral("SERIE"), QStringLiteral("T"),
                    QStringLiteral("NF")});
  // The sixth value landed in VALORDEFAULT, so the column order is as that insert expects; a
  // reordered or added column would break it.
  EXPECT_EQ(
      ExecSQLValorDB(Db, "SELECT VALORDEFAULT FROM GPREFCAMPOS WHERE NOMECOLUNA = 'SERIE'", {}, QString()).toString(),
      QStringLiteral("NF"));
}

QX_INSTANTIATE_DB_TEST(ShellSchema);

}  // namespace
