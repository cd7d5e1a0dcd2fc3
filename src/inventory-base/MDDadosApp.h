#pragma once
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>
#include "core/StringList.h"

class TDataSet;
class TDatabase;
class TBDEServices;
class TPlenorbContext;
class TQXSADOConnection;
class TQXSAutoInc;

// The session values that module code reads. Every getter reads the connection context
// afresh, keeps the value and returns it, so no caller holds a stale company.
class TMdDadosApp {
public:
  int GetCodColigada();
  QDate GetDataBase();
  QString GetCodUsuario();
  // "Database ainda não definido" when the context has no database.
  QString GetDatabaseName();

private:
  int FCodColigada = 0;
  QDate FDataBase;
  QString FCodUsuario;
  QString FDatabaseName;
};

// The module's one instance.
TMdDadosApp* MdDadosApp();

// The framework's numbering service, the same object the session uses.
TQXSAutoInc* MdAutoInc();

// The connection taken when none is given (as ResolveDatabase does); null when there is none.
TDatabase* MdBancoPadrao();

// Base of the module's database services: a context built from a context text and a
// database service on a connection. Values read belong to the context's company.
class TMdDBTempServices : public TObject {
public:
  // On the default connection (none: every database call fails with a message).
  explicit TMdDBTempServices(const QString& Contexto);
  TMdDBTempServices(const QString& Contexto, TDatabase* Connection);
  // The connection's context only; no database service.
  explicit TMdDBTempServices(TQXSADOConnection* Connection);
  ~TMdDBTempServices() override;

  TPlenorbContext* Contexto() const { return FContexto.get(); }
  // "Database NÃO existente!" when the service has no database.
  TBDEServices* GetDBServices() const;
  TDatabase* GetConnection() const;

  // The opened query, values bound by position; the caller owns it.
  std::unique_ptr<TDataSet> AbreSQL(const QString& SQL, const QVariantList& Values, bool RequestLive = false);
  int ExecSQL(const QString& SQL, const QVariantList& Values);
  bool ExisteSQL(const QString& SQL, const QVariantList& Values);
  // First column of the first row; the default without a row or for NULL.
  QVariant ValorSQL(const QString& SQL, const QVariantList& Values, const QVariant& Default);
  bool IsOracle();
  bool IsSQLServer();
  // Server time to the whole second, and the server's day.
  QDateTime DataHoraServidor();
  QDate DataServidor();
  void StartTransaction();
  void Commit();
  void Rollback();

private:
  std::unique_ptr<TPlenorbContext> FContexto;
  std::unique_ptr<TBDEServices> FDBServices;
};
