/*
 * Each test starts on a database built from the schema files, keyed by their content, so an edited
 * script changes the key. SetUp then resets the session globals and points App at Main, which
 * connects through the same alias as Db.
 */
#include "SessionFixture.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"

namespace qxtest {

const QByteArray& SchemaKey()
{
  static const QByteArray key = [] {
    QByteArray r;
    // The zero bytes keep name and text apart: without them "ab" + "c" and "a" + "bc" would give
    // one key.
    for (const auto& [name, text] : SchemaFiles())
      r += name.toUtf8() + '\0' + text + '\0';
    return r;
  }();
  return key;
}

void BuildSchema(TDatabase& Database) { RunSchema(Database, SchemaFiles()); }

void SessionDbTest::SetUp()
{
  SetUpFromTemplate(SchemaKey(), BuildSchema);
  if (HasFatalFailure())
    return;
  FSaved.emplace();
  CodSistema = QStringLiteral("T");
  ColigadaAtual = TColigadaAtual();
  UsuarioAtual = TUsuarioAtual();
  PlenorbQX()->CodUsuario.clear();
  PlenorbQX()->CodColigada = 0;
  PlenorbContext = std::make_shared<TPlenorbContext>();
  Main = std::make_unique<TQXSDatabase>();
  Main->DatabaseName = QStringLiteral("QXSMAIN");
  Main->AliasName = AliasName;
  App.SetDatabase(Main.get());
}

void SessionDbTest::TearDown()
{
  // App lets go of Main before Main is destroyed, and Main goes before the base removes the SQLite
  // file.
  App.SetDatabase(nullptr);
  FSaved.reset();
  Main.reset();
  DbTest::TearDown();
}

void SessionDbTest::LoginAs(const QString& User, int Company)
{
  // User is captured by value because LoginProc outlives this call.
  LoginProc = [User](bool, TDatabase*) { UsuarioAtual.CodUsuario = User; };
  App.Login(false);
  App.SetCodColigada(Company);
}

void SessionDbTest::Exec(const QString& SQL, const QVariantList& Values) { ExecSQLCommandDB(Db, SQL, Values); }

QVariant SessionDbTest::Valor(const QString& SQL, const QVariantList& Values)
{
  return ExecSQLValorDB(Db, SQL, Values, QVariant());
}

}  // namespace qxtest
