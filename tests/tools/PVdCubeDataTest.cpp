/*
 * Tests TSrvCubeDB, which turns parameters and variables into SQL and keeps cubes, their parameter
 * texts, user variables and user layouts in the database. The CubeParams tests call static and
 * free functions on plain text and need no database. The CubeStorage tests build a service for a
 * given user and company, store a cube with Cubo, act through the service and check the tables
 * directly. Parameter texts hold one NAME=value per line, and a leading "$" on the name separates
 * variables from ordinary parameters.
 */
#include "CubeFixture.h"
#include "PVdCubeData.h"
#include "PVuCubeUtils.h"
#include "QXSContext.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(CubeParams, SubstitutedByTypePerDatabaseKind)
{
  // The suffix gives the type: _D date, _V decimal value, _N number, _S text. The quoted ':NOME_S'
  // must stay untouched, and :NOME_SX must not be taken for :NOME_S followed by an X.
  const QString sql =
      S("SELECT * FROM T WHERE D >= :DATA_D AND V = :VALOR_V AND N = :NUM_N AND S = :NOME_S AND "
        "L = :LIVRE AND M = :LIVRE2 AND Q = ':NOME_S' AND X = :NOME_SX");
  // Mixes CRLF with a lone CR as line ends and writes one name in lower case, so both have to be
  // accepted.
  const QString texto =
      S("DATA_D=31/12/2004\r\nvalor_v=1.234,56\rNUM_N=42\r\nNOME_S=Pedra D'Água\r\nLIVRE=12.5\r\n"
        "LIVRE2=abc' OR '1'='1\r\nNOME_SX=x");
  // "1.234,56" loses its thousands point and gets a decimal point: 1234.56. Quotes inside texts
  // are doubled. Names without a suffix are judged by value: 12.5 stays a number, and LIVRE2
  // becomes a quoted text.
  const QString resto =
      S(" AND V = 1234.56 AND N = 42 AND S = 'Pedra D''Água' AND L = 12.5 AND M = 'abc'' OR ''1''=''1' "
        "AND Q = ':NOME_S' AND X = 'x'");
  struct Caso {
    const char* Nome;
    TServerKind Kind;
    // Only the date literal depends on the database kind; the rest of the statement is the same
    // for the four.
    const char* Data;
  } casos[] = {
      {"Oracle", skOracle, "TO_DATE('31/12/2004','dd/mm/yyyy')"},
      {"SQL Server", skSQLServer, "'12/31/2004'"},
      {"SQLite", skSQLite, "'12/31/2004'"},
      {"PostgreSQL", skPostgreSQL, "'12/31/2004'"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TSrvCubeDB::ReplaceParams(sql, texto, c.Kind), S("SELECT * FROM T WHERE D >= ") + S(c.Data) + resto)
        << c.Nome;

  // Empty values are NULL, except texts; a decimal comma alone; variables by name without "$".
  EXPECT_EQ(TSrvCubeDB::ReplaceParams(S("A = :A_N AND B = :B_V AND C = :C_S AND D = :D_D AND E = :$REG_S"),
                                      S("B_V=0,5\r\nREG_S=SUL"), skSQLite),
            S("A = NULL AND B = 0.5 AND C = '' AND D = NULL AND E = 'SUL'"));
  // Built-in variables take the given values whatever the text says.
  EXPECT_EQ(TSrvCubeDB::ReplaceParams(S("C = :$CODCOLIGADA_N"), S("CODCOLIGADA_N=9"), skSQLite,
                                      {{S("$CODCOLIGADA_N"), S("3")}}),
            S("C = 3"));

  // A typed value must be well formed as a whole: text after a number, 31 February and a second
  // decimal comma are refused instead of being cut or rounded to something usable.
  struct Ruim {
    const char* Param;
    const char* Valor;
  } ruins[] = {{"NUM_N", "1; DELETE FROM GUSUARIO"},
               {"DATA_D", "31/02/2004"},
               {"VALOR_V", "1,2,3"},
               {"VALOR_V", "0 OR 1=1"}};
  for (const Ruim& r : ruins) {
    try {
      TSrvCubeDB::ReplaceParams(S("X = :") + S(r.Param), S(r.Param) + u'=' + S(r.Valor), skSQLite);
      // Reached only when no exception came, so an accepted value fails the test.
      ADD_FAILURE() << r.Param << " " << r.Valor;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(),
                S("O valor \"%1\" informado para o parâmetro %2 não é válido.").arg(S(r.Valor), S(r.Param)));
    }
  }
}

TEST(CubeParams, NamesKindsAndSuffixes)
{
  // Holds what must not count as a parameter: a name inside quotes, one in a line comment that
  // ends at the CRLF, and the "::" of a cast. :A_N appears twice but is listed once.
  const QString sql =
      S("SELECT ':X_N' FROM T -- :COMENTARIO\r\nWHERE A = :A_N AND B = :$REG_S AND C = :A_N AND D::text "
        "= :$CODUSUARIO_S AND E = :B");
  struct Caso {
    // The three kinds filter one list by the leading "$" and keep the order of first appearance.
    int Kind;
    const char* Nomes;
  } casos[] = {{cpTodos, "A_N $REG_S $CODUSUARIO_S B"}, {cpVariaveis, "$REG_S $CODUSUARIO_S"}, {cpParametros, "A_N B"}};
  for (const Caso& c : casos) {
    QStringList l;
    TSrvCubeDB::GetParamNames(sql, l, c.Kind);
    EXPECT_EQ(l.join(u' '), S(c.Nomes)) << c.Kind;
  }
  EXPECT_TRUE(TSrvCubeDB::HasVariables(sql));
  // The quoted ':$X' is text and :A has no "$", so no variable remains.
  EXPECT_FALSE(TSrvCubeDB::HasVariables(S("SELECT ':$X' FROM T WHERE A = :A")));

  // The suffix needs a name before it: "_N" alone gives 4, the same as a name with no suffix or an
  // unknown one such as X_Z.
  struct Sufixo {
    const char* Nome;
    int Tipo;
  } sufixos[] = {{"DATA_D", 2}, {"NOME_S", 3}, {"VALOR_V", 1}, {"QTD_N", 0}, {"_N", 4}, {"LIVRE", 4}, {"X_Z", 4}};
  for (const Sufixo& s : sufixos)
    EXPECT_EQ(ParamKindBySuffix(S(s.Nome)), s.Tipo) << s.Nome;
  EXPECT_TRUE(IsUserCubeVariable(S("$REGIAO_S")));
  // CODCOLIGADA_N and CODUSUARIO_S are built in and get their values from the context, so in any
  // letter case they are not variables a user can set.
  EXPECT_FALSE(IsUserCubeVariable(S("$codcoligada_n")));
  EXPECT_FALSE(IsUserCubeVariable(S("$CodUsuario_S")));
  EXPECT_FALSE(IsUserCubeVariable(S("REGIAO_S")));
}

class CubeStorage : public qxtest::CubeDbTest {
protected:
  void SetUp() override
  {
    CubeDbTest::SetUp();
    Srv = Servico(S("ANA"), 1);
  }
  void TearDown() override
  {
    // The service goes before the base fixture takes its database down.
    Srv.reset();
    CubeDbTest::TearDown();
  }
  std::unique_ptr<TSrvCubeDB> Servico(const QString& Usuario, int Coligada)
  {
    // The service learns its connection, user, company and system only from this text, so another
    // user or company needs another service.
    TPlenorbContext c;
    c.SetConnectionString(BuildADOConnectionString(Db));
    c.SetCodUsuario(Usuario);
    c.SetCodColigada(Coligada);
    c.SetCodSistema(S("T"));
    return std::make_unique<TSrvCubeDB>(c.GetText());
  }
  // A stored cube over FATO with the SQL given (no data stored).
  void Cubo(int Id, const QString& Sql, int Coligada = 0)
  {
    TDCube c;
    c.DCRecordSource = Sql;
    c.AddField("VALOR", "Valor", DCData);
    c.AddField("REGIAO", S("Região"), DCRow);
    c.AddField("ANO", "Ano", DCColumn);
    // Only the structure is stored, so a test that needs rows has to call LoadData first.
    const QByteArray b = c.SaveToBytes(false);
    Exec(
        S("INSERT INTO QCUBO (IDCUBO, IDTIPOCUBO, NOME, CUBO, TAMANHO, CODCOLIGADA, SALVARVISAOUSR) VALUES (:1, 6, :2, "
          ":3, :4, :5, 'T')"),
        {Id, S("Cubo %1").arg(Id), b, int(b.size()), Coligada});
  }
  // A missing row and an empty or null text all read as an empty string here; tests that care
  // about the difference count the rows.
  QString Params(int Id) { return Valor(S("SELECT PARAMS FROM QCUBOPARAMS WHERE IDCUBO = :1"), {Id}).toString(); }

  std::unique_ptr<TSrvCubeDB> Srv;
};

TEST_P(CubeStorage, SaveCopyAndNewIdentifiers)
{
  // With no cube stored numbering starts at 1; after cube 4 the next identifier is 5.
  EXPECT_EQ(Srv->NewCubeId(), 1);
  Cubo(4, S("SELECT REGIAO, ANO, VALOR FROM FATO WHERE ANO >= :ANO_N"));
  EXPECT_EQ(Srv->NewCubeId(), 5);
  EXPECT_EQ(Srv->GetCubeSQL(4), S("SELECT REGIAO, ANO, VALOR FROM FATO WHERE ANO >= :ANO_N"));
  EXPECT_FALSE(Srv->HasUpdateDate(4));

  // Loaded with data and saved: blob, size, date and time; the temporary file is the one the window keeps.
  TDCube cube;
  cube.LoadFromBytes(Valor(S("SELECT CUBO FROM QCUBO WHERE IDCUBO = 4")).toByteArray());
  // Starts at -1 so that the 0 checked below can only come from LoadData.
  int segundos = -1;
  Srv->LoadData(&cube, QString(), segundos, S("ANO_N=2005"), QString());
  EXPECT_EQ(segundos, 0);
  // The value 2005 was used for the fetch only; the cube keeps its placeholder, so a later load
  // can use other values.
  EXPECT_EQ(cube.DCRecordSource, S("SELECT REGIAO, ANO, VALOR FROM FATO WHERE ANO >= :ANO_N"));
  // The filter leaves one year: 7 - 10 + 30 gives the total of 27.
  EXPECT_EQ(qxtest::Grade(cube),
            QStringList({S("2005 Total"), S("LESTE: 7 7"), S("NORTE: -10 -10"), S("SUL: 30 30"), S("Total: 27 27")}));
  QTemporaryDir dir;
  const QString arq = dir.filePath(S("Pivora-ANA-Save-4.tmp"));
  cube.SaveToFile(arq, true);
  const QDateTime quando(QDate(2026, 3, 2), QTime(10, 30));
  Srv->SaveCube(4, arq, quando, 3, S("ANO_N=2005\r\n$REG_S=SUL\r\n"));
  EXPECT_TRUE(Srv->HasUpdateDate(4));
  EXPECT_EQ(Valor(S("SELECT TAMANHO FROM QCUBO WHERE IDCUBO = 4")).toInt(), QFile(arq).size());
  EXPECT_EQ(Valor(S("SELECT TEMPOATUALIZACAO FROM QCUBO WHERE IDCUBO = 4")).toInt(), 3);
  EXPECT_EQ(Params(4), S("ANO_N=2005\r\n$REG_S=SUL\r\n"));
  // The stored text is split on reading: ordinary parameters here, variables in the next call,
  // which also strips their "$".
  EXPECT_EQ(Srv->GetParamValues(4, QString()), S("ANO_N=2005\r\n"));
  EXPECT_EQ(Srv->GetStoredVariables(4), S("REG_S=SUL\r\n"));
  const QString volta = dir.filePath(S("volta.cub"));
  // Writes the stored blob back to a file and reloads it, so the comparison covers the whole way
  // through the database.
  Srv->SaveCubeBlobToFile(4, volta);
  TDCube lido;
  LoadCubeFile(&lido, volta);
  EXPECT_EQ(qxtest::Grade(lido), qxtest::Grade(cube));

  // A zero date stores null; the parameter text is kept when none is given.
  Srv->SaveCube(4, arq, QDateTime(), 1, QString());
  EXPECT_FALSE(Srv->HasUpdateDate(4));
  EXPECT_EQ(Params(4), S("ANO_N=2005\r\n$REG_S=SUL\r\n"));
  EXPECT_EQ(Srv->GetParamValues(4, QString()), S("ANO_N=\r\n"));  // stored values only while there is a data date

  // A failing save changes nothing.
  EXPECT_THROW(Srv->SaveCube(4, dir.filePath(S("nao-existe.tmp")), quando, 9, S("X=1")), Exception);
  EXPECT_EQ(Params(4), S("ANO_N=2005\r\n$REG_S=SUL\r\n"));

  // Copies: every column, a new name and identifier, the parameter text (empty when there was none).
  int novo = -1;
  ASSERT_TRUE(Srv->CopyCube(4, S("Cópia"), novo));
  // The highest identifier is still 4, so the copy becomes 5.
  EXPECT_EQ(novo, 5);
  EXPECT_EQ(Valor(S("SELECT NOME FROM QCUBO WHERE IDCUBO = 5")).toString(), S("Cópia"));
  EXPECT_EQ(Valor(S("SELECT CUBO FROM QCUBO WHERE IDCUBO = 5")).toByteArray(),
            Valor(S("SELECT CUBO FROM QCUBO WHERE IDCUBO = 4")).toByteArray());
  EXPECT_EQ(Valor(S("SELECT SALVARVISAOUSR FROM QCUBO WHERE IDCUBO = 5")).toString(), S("T"));
  EXPECT_EQ(Params(5), Params(4));
  Cubo(7, S("SELECT 1"));
  ASSERT_TRUE(Srv->CopyCube(7, S("Outra"), novo));
  EXPECT_EQ(novo, 8);
  // Cube 7 had no parameter row but its copy gets one; counting is needed because Params reads the
  // same in both cases.
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM QCUBOPARAMS WHERE IDCUBO = 8")).toInt(), 1);
  EXPECT_EQ(Params(8), QString());
  // Set back to -1 to show that a copy of an unknown cube leaves the output argument alone.
  novo = -1;
  EXPECT_FALSE(Srv->CopyCube(99, S("Nada"), novo));
  EXPECT_EQ(novo, -1);
  // Cubes 4 and 7 with their copies 5 and 8; the failed copy added nothing.
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM QCUBO")).toInt(), 4);

  Srv->DeleteParams(4);
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM QCUBOPARAMS WHERE IDCUBO = 4")).toInt(), 0);
}

TEST_P(CubeStorage, VariablesPerUserAndTheirSubstitution)
{
  // Two variables kept per user and two built-in ones, whose conditions hold only for company 1
  // and user ANA.
  const QString sql =
      S("SELECT REGIAO, ANO, VALOR FROM FATO WHERE REGIAO = :$REG_S AND ANO >= :$ANO_N AND "
        ":$CODCOLIGADA_N = 1 AND :$CODUSUARIO_S = 'ANA'");
  Cubo(3, sql);
  // This table stores variable names without the "$" they carry in the statement.
  Exec(S("INSERT INTO QCUBOUSRVAR (IDCUBO, CODUSUARIO, VARIAVEL, VALOR) VALUES (3, 'ANA', 'REG_S', :1)"), {S("SUL")});
  Exec(S("INSERT INTO QCUBOUSRVAR (IDCUBO, CODUSUARIO, VARIAVEL, VALOR) VALUES (3, 'ANA', 'ANO_N', '2005')"));
  Exec(S("INSERT INTO QCUBOUSRVAR (IDCUBO, CODUSUARIO, VARIAVEL, VALOR) VALUES (3, 'BIA', 'REG_S', :1)"),
       {S("X' OR '1'='1")});

  // A built-in variable is answered from the context, whatever the case of its name, without any
  // row in the table.
  EXPECT_EQ(Srv->GetVariableValue(3, S("codusuario_s")), S("ANA"));
  EXPECT_EQ(Srv->GetVariableValue(3, S("CODCOLIGADA_N")), S("1"));
  EXPECT_EQ(Srv->GetVariableValue(3, S("REG_S")), S("SUL"));
  // With these flags the names come back without values, and the two built-in variables are left
  // out.
  EXPECT_EQ(Srv->GetVariables(3, QString(), false, true), S("REG_S=\r\nANO_N=\r\n"));
  const QString valores = Srv->GetVariables(3, sql, true, false);
  // The lines follow the order of the variables in the statement, not that of the table.
  EXPECT_EQ(valores, S("REG_S=SUL\r\nANO_N=2005\r\nCODCOLIGADA_N=1\r\nCODUSUARIO_S=ANA\r\n"));
  // Nothing has been stored for this cube yet, so the current values count as changed.
  EXPECT_TRUE(Srv->VariablesChanged(3, sql));
  // Stored as the window stores them: ordinary parameters, then the variables with "$".
  Srv->SaveParams(3, S("X_N=1\r\n$REG_S=SUL\r\n$ANO_N=2005\r\n$CODCOLIGADA_N=1\r\n$CODUSUARIO_S=ANA\r\n"));
  EXPECT_EQ(Srv->GetStoredVariables(3), valores);
  EXPECT_FALSE(Srv->VariablesChanged(3, sql));
  EXPECT_EQ(Srv->GetVariables(3, S("SELECT 1"), true, false), QString());

  TDCube cube;
  cube.LoadFromBytes(Valor(S("SELECT CUBO FROM QCUBO WHERE IDCUBO = 3")).toByteArray());
  int segundos = 0;
  Srv->LoadData(&cube, QString(), segundos, valores, QString());
  // REG_S=SUL and ANO_N=2005 together leave the single amount 30.
  EXPECT_EQ(qxtest::Grade(cube), QStringList({S("2005 Total"), S("SUL: 30 30"), S("Total: 30 30")}));

  // Another user: a variable without a value stops the load with its message.
  auto bia = Servico(S("BIA"), 1);
  try {
    // BIA has a row for REG_S only, so ANO_N is the variable the message has to name.
    bia->GetVariables(3, sql, true, false);
    ADD_FAILURE() << "a variable without value was accepted";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), S("A variável ANO_N não possui valor definido para o usuário BIA.\r\rPara visualizar este "
                             "cubo é necessário que o usuário possua associação às variáveis deste cubo."));
  }
  // Her quote-laden value is a text, not SQL: it finds no region.
  try {
    // The name ends at the first "=", so the rest of the line, with its quotes and second "=", is
    // one value. Its quotes are doubled, no region matches, and the load ends with the message for
    // an empty result.
    bia->LoadData(&cube, QString(), segundos, S("REG_S=X' OR '1'='1\r\nANO_N=2000"), QString());
    ADD_FAILURE() << "the text value was read as SQL";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), S("Esta base de dados não possui informações suficientes para carregar este cubo.\r\rA "
                             "sentença SQL e possíveis filtros, por parâmetros ou variáveis, utilizados não retornam "
                             "dados."));
  }
  // The placeholders must be back even after a load that threw.
  EXPECT_EQ(cube.DCRecordSource, sql);

  // Company 2: the built-in variable follows the context, not the text.
  auto outra = Servico(S("ANA"), 2);
  // With the 1 from the text the condition would hold and rows would come; the context's 2 makes
  // it false, the result is empty and the load throws.
  EXPECT_THROW(outra->LoadData(&cube, QString(), segundos, S("REG_S=SUL\r\nANO_N=2000\r\nCODCOLIGADA_N=1"), QString()),
               Exception);

  // A failing fetch names the failure and keeps the placeholders.
  cube.DCRecordSource = S("SELECT X FROM NAO_EXISTE WHERE A = :$REG_S");
  try {
    Srv->LoadData(&cube, QString(), segundos, valores, QString());
    ADD_FAILURE() << "a bad statement was fetched";
  } catch (const Exception& E) {
    // Only the fixed beginning is compared, since the rest depends on the database.
    EXPECT_TRUE(
        E.Message().startsWith(S("Não foi possível atualizar os dados do cubo.\rVerifique se a conexão com o "
                                 "banco de dados está funcionando corretamente.\r\r")))
        << E.Message().toStdString();
  }
  EXPECT_EQ(cube.DCRecordSource, S("SELECT X FROM NAO_EXISTE WHERE A = :$REG_S"));
}

TEST_P(CubeStorage, UserVariableAssociationsFollowTheVariables)
{
  Cubo(2, S("SELECT 1"));
  for (const char* u : {"ANA", "BIA"})
    Exec(S("INSERT INTO QCUBOUSRVAR (IDCUBO, CODUSUARIO, VARIAVEL, VALOR) VALUES (2, :1, 'VELHA_S', 'x')"), {S(u)});
  Exec(S("INSERT INTO QCUBOUSRVAR (IDCUBO, CODUSUARIO, VARIAVEL, VALOR) VALUES (2, 'ANA', 'REG_S', 'SUL')"));
  // The same variable under another cube shows that the changes stay within cube 2.
  Exec(S("INSERT INTO QCUBOUSRVAR (IDCUBO, CODUSUARIO, VARIAVEL, VALOR) VALUES (9, 'ANA', 'VELHA_S', 'y')"));
  // VELHA_S is no longer listed and disappears from cube 2. ANO_N is new and goes to ANA and BIA
  // with a null value. REG_S already existed, so ANA keeps SUL and BIA does not receive it.
  Srv->SyncUserVars(2, S("REG_S=\r\nANO_N=\r\n"));
  auto linhas = [&] {
    QStringList r;
    auto q = OpenSQLQueryDB(Db,
                            S("SELECT IDCUBO, CODUSUARIO, VARIAVEL, VALOR FROM QCUBOUSRVAR ORDER BY IDCUBO, "
                              "CODUSUARIO, VARIAVEL"),
                            {});
    for (; !q->Eof(); q->Next())
      r << q->Fields(0)->AsString() + u' ' + q->Fields(1)->AsString() + u' ' + q->Fields(2)->AsString() + u' ' +
               (q->Fields(3)->IsNull() ? S("null") : q->Fields(3)->AsString());
    return r;
  };
  // A new variable goes to every associated user; variables no longer there are dropped.
  EXPECT_EQ(linhas(),
            QStringList({S("2 ANA ANO_N null"), S("2 ANA REG_S SUL"), S("2 BIA ANO_N null"), S("9 ANA VELHA_S y")}));
  // An empty list drops all variables of the cube, and with them its associations to users.
  Srv->SyncUserVars(2, QString());
  EXPECT_EQ(linhas(), QStringList({S("9 ANA VELHA_S y")}));
  Srv->DeleteUserVars(9);
  EXPECT_TRUE(linhas().isEmpty());
}

TEST_P(CubeStorage, LayoutPerUserWithHiddenItems)
{
  TDCube cube;
  Monta(cube, {"REGIAO"}, {"ANO"}, {"VALOR"}, {"PRODUTO"});
  // fields in order: VALOR, PRODUTO, REGIAO, ANO
  cube.FindField("REGIAO")->FindItem("NORTE")->SetVisible(false);
  cube.FindField("REGIAO")->FindItem("LESTE")->SetVisible(false);
  // Separates a field's orientation and position from its list of hidden items.
  const QString ff = QString(QChar(0xFF));
  // One line per field, in the cube's field order, as name=orientation;position. In VALOR=3;0 the
  // 3 is the data area; 4 is the query area, 2 the rows and 1 the columns.
  EXPECT_EQ(TSrvCubeDB::GetLayout(&cube, false), S("VALOR=3;0\rPRODUTO=4;0\rREGIAO=2;0\rANO=1;0"));
  EXPECT_EQ(TSrvCubeDB::GetLayout(&cube, true),
            S("VALOR=3;0") + ff + S("\rPRODUTO=4;0") + ff + S("\rREGIAO=2;0") + ff + S("LESTE;NORTE\rANO=1;0") + ff);
  // The first save holds REGIAO in the query area and the second in the rows, so the layout read
  // back later shows which one was kept.
  cube.FindField("REGIAO")->SetOrientation(DCPage);
  Srv->SaveUserView(6, &cube);
  cube.FindField("REGIAO")->SetOrientation(DCRow);
  Srv->SaveUserView(6, &cube);  // saved again: one row per user and cube
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM QCUBOUSRVIEW WHERE IDCUBO = 6")).toInt(), 1);

  // Applied by line number, not by name; an unchanged orientation keeps its position.
  TDCube outro;
  Monta(outro, {"REGIAO", "PRODUTO"}, {"ANO"}, {"VALOR"});
  // fields in order: VALOR, REGIAO, PRODUTO, ANO
  TSrvCubeDB::ApplyLayout(&outro, S("X=3;0\rY=4;0\rZ=2;12") + ff + S("GRANITO\rW=4;1"), true);
  EXPECT_TRUE(outro.AutoDataRefresh);
  // The second line, Y=4;0, belongs to the second field, REGIAO, although its name differs.
  EXPECT_EQ(outro.FindField("REGIAO")->Orientation(), DCPage);
  EXPECT_EQ(outro.FindField("REGIAO")->Position(), 0);
  // PRODUTO is already in the rows, so the position 12 in its line is ignored; it stands at 0
  // because REGIAO has left that area.
  EXPECT_EQ(outro.FindField("PRODUTO")->Orientation(), DCRow);
  EXPECT_EQ(outro.FindField("PRODUTO")->Position(), 0);
  EXPECT_FALSE(outro.FindField("PRODUTO")->FindItem("GRANITO")->Visible());
  EXPECT_TRUE(outro.FindField("PRODUTO")->FindItem("MARMORE")->Visible());
  EXPECT_EQ(outro.FindField("ANO")->Orientation(), DCPage);
  // REGIAO took position 0 of the query area, so ANO comes second.
  EXPECT_EQ(outro.FindField("ANO")->Position(), 1);

  // The stored view comes back for its user only.
  auto bia = Servico(S("BIA"), 1);
  TDCube daAna, daBia;
  // REGIAO starts in the query area in both cubes, so only a stored view can bring it to the rows.
  // The field order equals that of the saved cube, which matters because lines are applied by
  // number.
  Monta(daAna, {}, {"ANO"}, {"VALOR"}, {"PRODUTO", "REGIAO"});
  Monta(daBia, {}, {"ANO"}, {"VALOR"}, {"PRODUTO", "REGIAO"});
  Srv->LoadUserView(6, &daAna);
  bia->LoadUserView(6, &daBia);
  EXPECT_EQ(TSrvCubeDB::GetLayout(&daAna, true), TSrvCubeDB::GetLayout(&cube, true));
  EXPECT_EQ(qxtest::Grade(daAna), qxtest::Grade(cube));
  // BIA has no stored view, so her cube stays as it was built.
  EXPECT_EQ(daBia.FindField("REGIAO")->Orientation(), DCPage);
  Srv->DeleteUserViews(6);
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM QCUBOUSRVIEW")).toInt(), 0);
}

TEST_P(CubeStorage, ConfigurationOfAnOpenCube)
{
  Cubo(5, S("SELECT 1"));
  // Fills columns that Cubo leaves out, so the values read below cannot come from its insert.
  Exec(S("UPDATE QCUBO SET DIASATUALIZACAO = 7, OPCAOSALVAR = 'D', STOREDPROC = 'SP_CUBO', DATAATUALIZACAO = :1 "
         "WHERE IDCUBO = 5"),
       {QDateTime(QDate(2026, 1, 2), QTime(8, 0))});
  auto q = OpenSQLQueryDB(Db, S("SELECT * FROM QCUBO WHERE IDCUBO = 5"), {});
  // The configuration is read from the query's current record, so the query must be open on the
  // cube's row.
  TCubeConfig c(q.get());
  EXPECT_EQ(c.IdCubo, 5);
  EXPECT_EQ(c.IdTipoCubo, 6);
  EXPECT_EQ(c.Nome, S("Cubo 5"));
  EXPECT_EQ(c.DataAtualizacao, QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
  EXPECT_EQ(c.DiasAtualizacao, 7);
  EXPECT_EQ(c.OpcaoSalvar, S("D"));
  EXPECT_EQ(c.StoredProc, S("SP_CUBO"));
  // Neither statement above wrote TEMPOATUALIZACAO, and it reads as 0.
  EXPECT_EQ(c.TempoAtualizacao, 0);
  // The column holds the text 'T', written by Cubo, which is read as true.
  EXPECT_TRUE(c.SalvarVisaoUsr);
}

QX_INSTANTIATE_DB_TEST(CubeStorage);

}  // namespace
