/*
 * Gives module code its session values and its database access. TMdDadosApp copies company, base
 * date, user and database name out of PlenorbQX() at each call. TMdDBTempServices pairs a context
 * with an optional TBDEServices, and its query, server time and transaction calls go through
 * GetDBServices(), which throws when there is no database service. A missing database therefore
 * shows up at the first database call and not at construction.
 */
#include "MDDadosApp.h"
#include "PlenorbQX.h"
#include "QXSADO.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "core/Exception.h"
#include "db/TDataSet.h"

int TMdDadosApp::GetCodColigada()
{
  FCodColigada = PlenorbQX()->CodColigada;
  return FCodColigada;
}

QDate TMdDadosApp::GetDataBase()
{
  FDataBase = PlenorbQX()->GetContextDate();
  return FDataBase;
}

QString TMdDadosApp::GetCodUsuario()
{
  FCodUsuario = PlenorbQX()->CodUsuario;
  return FCodUsuario;
}

QString TMdDadosApp::GetDatabaseName()
{
  PlenorbQX()->GetDatabaseName(FDatabaseName);
  return FDatabaseName;
}

TMdDadosApp* MdDadosApp()
{
  static TMdDadosApp instance;
  return &instance;
}

TQXSAutoInc* MdAutoInc() { return QXSAutoInc(); }

TDatabase* MdBancoPadrao()
{
  TDatabase* db = nullptr;
  try {
    // ResolveDatabase reports failure by an exception; turning it into null lets a
    // TMdDBTempServices be built without a database. Exceptions of other types still pass through.
    ResolveDatabase(db);
  } catch (const Exception&) {
    db = nullptr;
  }
  return db;
}

TMdDBTempServices::TMdDBTempServices(const QString& Contexto) : TMdDBTempServices(Contexto, MdBancoPadrao()) {}

TMdDBTempServices::TMdDBTempServices(const QString& Contexto, TDatabase* Connection)
    : FContexto(std::make_unique<TPlenorbContext>(Contexto))
{
  // With a null connection FDBServices stays empty, the state that GetDBServices() and
  // GetConnection() test for.
  if (Connection)
    FDBServices = std::make_unique<TBDEServices>(Connection);
}

TMdDBTempServices::TMdDBTempServices(TQXSADOConnection* Connection)
    : FContexto(std::make_unique<TPlenorbContext>(Connection ? Connection->Context : QString()))
{}

// Defined here because the header only forward-declares the context and service types, and
// unique_ptr needs the complete types to delete them.
TMdDBTempServices::~TMdDBTempServices() = default;

TBDEServices* TMdDBTempServices::GetDBServices() const
{
  if (!FDBServices)
    throw EDatabaseError(QStringLiteral("Database NÃO existente!"));
  return FDBServices.get();
}

// Returns null without a service, where GetDBServices() throws, so callers can use it to test for
// a database.
TDatabase* TMdDBTempServices::GetConnection() const { return FDBServices ? FDBServices->Database() : nullptr; }

std::unique_ptr<TDataSet> TMdDBTempServices::AbreSQL(const QString& SQL, const QVariantList& Values, bool RequestLive)
{
  std::unique_ptr<TDataSet> q = GetDBServices()->CreateQueryParams(SQL, Values, RequestLive);
  // If Open throws, q frees the query on the way out.
  q->Open();
  return q;
}

int TMdDBTempServices::ExecSQL(const QString& SQL, const QVariantList& Values)
{
  return GetDBServices()->ExecSQLCommand(SQL, Values);
}

bool TMdDBTempServices::ExisteSQL(const QString& SQL, const QVariantList& Values)
{
  return GetDBServices()->ExistsSQL(SQL, Values);
}

QVariant TMdDBTempServices::ValorSQL(const QString& SQL, const QVariantList& Values, const QVariant& Default)
{
  return GetDBServices()->ExecSQLValor(SQL, Values, Default);
}

bool TMdDBTempServices::IsOracle() { return GetDBServices()->IsOracle(); }
bool TMdDBTempServices::IsSQLServer() { return GetDBServices()->IsSQLServer(); }
QDateTime TMdDBTempServices::DataHoraServidor() { return GetDBServices()->GetServerDateTime(); }
QDate TMdDBTempServices::DataServidor() { return GetDBServices()->GetServerDate(); }
void TMdDBTempServices::StartTransaction() { GetDBServices()->StartTransaction(); }
void TMdDBTempServices::Commit() { GetDBServices()->Commit(); }
void TMdDBTempServices::Rollback() { GetDBServices()->Rollback(); }
