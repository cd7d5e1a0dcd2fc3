#pragma once
#include "QXSADO.h"
#include "core/Exception.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <climits>

class TDatabase;
class TQuery;
struct TSqlValue;

class EIntOverflow : public Exception {
public:
  EIntOverflow() : Exception(QStringLiteral("Estouro de capacidade de inteiro")) {}
};

// Numbering counters of GAUTOINC: one row per company, system and counter code holding
// the last value issued. System and counter codes are upper-cased; company 0 holds the
// counters shared by all companies. Two connections never get the same value: the row
// stays locked from its read to the end of the transaction that writes it (an existing
// counter is read and advanced by one statement).
class TQXSAutoInc {
public:
  static constexpr int NoValue = INT_MAX;

  // Kept for callers; the statements run on DefaultConnection() (else the session's first
  // database).
  TDatabase* Database = nullptr;
  // The caller has a transaction open on that connection and ends it itself.
  bool ExternalTransaction = false;

  void SetDatabase(TDatabase* Value, bool External);

  // The next value of the counter (or Value itself when it is not NoValue), stored.
  int NextValueEx(int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int Value);
  int NextValueFor(int CodColigada, const QString& CodSistema, const QString& CodAutoInc);
  // Count values in a row at once, all stored as Count draws would store them; the first
  // is returned.
  int NextValuesFor(int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int Count);
  // Blocks of several counters of one system, each as NextValuesFor draws it; the first value
  // of each, in the order given. On a server, inside the caller's transaction, the existing
  // counters advance in one statement, their rows locked in the order given. A block marked
  // Existing is drawn only where its row exists and its step passes no largest value, as
  // NextExistingValue draws it; else its first is NoValue, with nothing of it changed.
  struct TBlock {
    int CodColigada = 0;
    QString CodAutoInc;
    int Count = 1;
    bool Existing = false;
  };
  QList<int> NextValuesForEach(const QString& CodSistema, const QList<TBlock>& Blocks);
  // The next value of a counter that exists, in one statement; false, with nothing changed,
  // when there is no row or it stands at the largest value (NextValueFor then creates the
  // row or raises the overflow).
  bool NextExistingValue(int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int& Result);
  // Inserts one row into Table: Columns take Values and IdColumn the counter's next value, drawn
  // as NextValueFor draws it. On a backend that runs a write in a WITH list, inside the caller's
  // transaction, an existing counter advances in the insert's own statement (one round trip). A
  // refused insert raises here.
  void InsertWithNextValue(int CodColigada, const QString& CodSistema, const QString& CodAutoInc, const QString& Table,
                           const QStringList& Columns, const QVariantList& Values, const QString& IdColumn);
  // As InsertWithNextValue, Values as bound, the value given to IdColumn returned; where the
  // backend runs a write in a WITH list the joined statement gives it back.
  int InsertReturningNextValue(int CodColigada, const QString& CodSistema, const QString& CodAutoInc,
                               const QString& Table, const QStringList& Columns, const QList<TSqlValue>& Values,
                               const QString& IdColumn);
  // As InsertWithNextValue, for a caller that inserts row after row from one counter in its
  // transaction. Last is what this call answered last in the open transaction (0: none), when
  // the caller knows that nothing has written to the database since: the transaction holds the
  // counter's row, so where the joined statement runs and Last is not above the largest value it
  // steps from, the insert goes with the database's next statement (TDatabase::ExecuteWithNext),
  // its one row checked there. Answers the value the row took where the joined statement ran,
  // 0 otherwise.
  int InsertWithNextValueAfter(int CodColigada, const QString& CodSistema, const QString& CodAutoInc,
                               const QString& Table, const QStringList& Columns, const QVariantList& Values,
                               const QString& IdColumn, int Last);
  int NextValue(const QString& CodAutoInc);  // current company and system
  int NextValueSistema(const QString& CodAutoInc, const QString& CodSistema);  // current company
  // As NextValueSistema; inside the caller's transaction, where the backend reads ahead, the
  // closed queries' reads go in the step's round trip, for their openings right after.
  int NextValueSistemaReading(const QString& CodAutoInc, const QString& CodSistema, const QList<TQuery*>& Reads);
  int NextValueColigada(int CodColigada, const QString& CodAutoInc, const QString& CodSistema);
  int NextGlobalValue(const QString& CodAutoInc);  // company 0, current system
  int NextGlobalValueSistema(const QString& CodAutoInc, const QString& CodSistema);
  // Company 0: the next value issued will be Next.
  void SetValue(const QString& CodAutoInc, const QString& CodSistema, int Next);

  // The stored value (0 when there is no row or it is NULL); changes nothing.
  int CurrentValueEx(int CodColigada, const QString& CodSistema, const QString& CodAutoInc);
  // The value the next draw would issue; change nothing.
  int CurrentValue(const QString& CodAutoInc);
  int CurrentValueSistema(const QString& CodAutoInc, const QString& CodSistema);
  int PeekNextValue(const QString& CodAutoInc, const QString& CodSistema);  // company 0
};

// The program's numbering service.
TQXSAutoInc* QXSAutoInc();

// Identifier of a new image row (company-0 counter "GIMAGEM" of system "QX").
int NextImageId();

// The same numbering as a service on the connection of a context text. It opens no
// transaction: each statement stands alone unless the connection has one open. An existing
// counter advances in one statement; otherwise a value is claimed by a conditional update
// repeated until no one else moved the row.
class TSrvAutoInc : public TPlenorbServices {
public:
  explicit TSrvAutoInc(const QString& ContextText) : TPlenorbServices(ContextText) {}
  explicit TSrvAutoInc(TQXSADOConnection* Connection) : TPlenorbServices(Connection) {}
  QString ClassName() const override { return QStringLiteral("TSrvAutoInc"); }

  int ReadValue(const QString& CodSistema, int CodColigada, const QString& CodAutoInc);
  bool CounterExists(const QString& CodSistema, int CodColigada, const QString& CodAutoInc);
  void WriteValue(const QString& CodSistema, int CodColigada, int Value, const QString& CodAutoInc);
  int NextValue(const QString& CodSistema, int CodColigada, const QString& CodAutoInc);
};
