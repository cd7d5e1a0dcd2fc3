#pragma once
#include "QXSBDE.h"
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

// How a session is marked with the process that writes through it.
enum TLogProcessAction : std::uint8_t {
  lpaNone,  // SQLite: a session of its own process, nothing to mark
  lpaZLogProcessos,  // SQL Server 7: one ZLOGPROCESSOS row per workstation
  lpaContextInfo,  // later SQL Server and ODBC: SET CONTEXT_INFO
  lpaClientInfo,  // Oracle and the others: DBMS_APPLICATION_INFO.SET_CLIENT_INFO
  lpaApplicationName,  // PostgreSQL: the session's application_name
};

TLogProcessAction LogProcessAction(TDatabaseKind Kind, const QString& ServerVersion);

// Marks the session of the default connection with the process that writes through it.
// Failures reach the caller.
class TLogAuditoria {
public:
  // On DefaultConnection(); nothing when there is none.
  void LogProcess(const QString& Process, const QString& Detail1, const QString& Detail2);
  // On the thread's DefaultADOConnection(); nothing when there is none.
  void LogProcessADO(const QString& Process, const QString& Detail1, const QString& Detail2);
};

// The workstation's row of ZLOGPROCESSOS replaced through Exec (statement, values).
void WriteZLogProcessos(const std::function<int(const QString&, const QVariantList&)>& Exec, const QString& Detail1,
                        const QString& Detail2, const QString& UserName);
// The client's name on a terminal server, else this computer's.
QString LogWorkstationName();
