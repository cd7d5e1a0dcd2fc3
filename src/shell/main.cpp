/*
 * Prepares the database from the command line: it makes sure the default alias exists, opens the
 * database, creates or updates the schema, stores the first data and reports the server version.
 * The order matters, since the initial data need the tables RunSchema makes. An Exception along
 * the way is printed to stderr and ends the program with code 1.
 */
#include "QXSBDE.h"
#include "QXSFirstData.h"
#include "QXSVersion.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "os/Paths.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <cstdio>
#include <malloc.h>

namespace {
const QString kAlias = QStringLiteral("QUARRODEX");

// The embedded database is the default: a first start creates its alias.
void EnsureDefaultAlias()
{
  TSession* session = TSession::Default();
  // An alias that is already registered is left as it is, so a database configured elsewhere is
  // not replaced by the embedded one.
  if (session->IsAlias(kAlias))
    return;
  const QString dataDir = QxInstallRoot() + QStringLiteral("/data");
  QDir().mkpath(dataDir);
  session->AddAlias(kAlias, QStringLiteral("SQLITE"),
                    {QStringLiteral("DATABASE NAME=") + dataDir + QStringLiteral("/quarrodex.db")});
}
}  // namespace

int main(int argc, char** argv)
{
  // Large results are freed and read again: keep the heap rather than hand it back each time.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  QCoreApplication app(argc, argv);
  app.setApplicationName(QXSApplicationTitle());
  std::printf("%s\n", qPrintable(QXSLongTitle()));
  try {
    EnsureDefaultAlias();
    TQXSDatabase db;
    db.DatabaseName = kAlias;
    db.AliasName = kAlias;
    db.Open();
    RunSchema(db, SchemaFiles());
    // The first-access user and password are printed only when the call reports that it stored the
    // initial data.
    if (GravaDadosIniciais(&db))
      std::printf("Banco de dados novo: primeiro acesso com o usuário \"%s\" e a senha \"%s\" (troca obrigatória).\n",
                  qPrintable(UsuarioPrimeiroAcesso), qPrintable(SenhaPrimeiroAcesso));
    QString version;
    GetServerVersionText(&db, version);
    std::printf("Banco de dados %s aberto (%s); esquema criado ou atualizado.\n", qPrintable(kAlias),
                qPrintable(version));
    std::printf("A janela principal ainda não existe; nada mais a fazer.\n");
    db.Close();
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
