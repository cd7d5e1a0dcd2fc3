#include "QXSAutoInc.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "db/ReadAhead.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include <QtCore/QHash>
#include <QtCore/QStringList>

namespace {

// Attempts of a draw that met a serialization failure, a deadlock or a busy database.
constexpr int kMaxAttempts = 50;
// Re-reads of a row that someone else keeps moving or creating.
constexpr int kMaxRereads = 100000;

const QString kWhere = QStringLiteral(" WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND CODAUTOINC = :3");

QString Upper(const QString& S)
{
  QString r = S;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - 32);
  return r;
}

// Upper-cased codes; raises for codes that cannot name a counter.
void CheckCodes(QString& CodSistema, QString& CodAutoInc)
{
  CodSistema = Upper(CodSistema.trimmed());
  CodAutoInc = Upper(CodAutoInc.trimmed());
  if (CodAutoInc.isEmpty())
    throw Exception(QStringLiteral("Código do contador não informado."));
  if (CodSistema.isEmpty())
    throw Exception(QStringLiteral("Sistema do contador \"%1\" não informado.").arg(CodAutoInc));
  if (CodAutoInc.size() > 60 || CodSistema.size() > 10)
    throw Exception(
        QStringLiteral("Código de contador inválido: \"%1\" do sistema \"%2\".").arg(CodAutoInc, CodSistema));
}

int Checked(qint64 V)
{
  if (V > INT_MAX || V < INT_MIN)
    throw EIntOverflow();
  return int(V);
}

bool Retryable(const EDBEngineError& E)
{
  return E.ErrorCode() == DbiErr::RecChanged || E.ErrorCode() == DbiErr::Locked;
}

// Runs Work inside a savepoint when a transaction is open, so that a failed statement
// (a row created meanwhile by another connection) leaves the transaction usable.
template <typename Exec, typename W> void InSavepoint(bool InTransaction, Exec&& Run, W&& Work)
{
  if (!InTransaction) {
    Work();
    return;
  }
  Run(QStringLiteral("SAVEPOINT QXS_AUTOINC"));
  try {
    Work();
  } catch (...) {
    try {
      Run(QStringLiteral("ROLLBACK TO SAVEPOINT QXS_AUTOINC"));
      Run(QStringLiteral("RELEASE SAVEPOINT QXS_AUTOINC"));
    } catch (...) {
    }
    throw;
  }
  Run(QStringLiteral("RELEASE SAVEPOINT QXS_AUTOINC"));
}

// One draw on a connection whose transaction (if any) is already open.
int Draw(TDatabase* Db, int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int Value)
{
  const QVariantList key{CodColigada, CodSistema, CodAutoInc};
  auto run = [Db](const QString& Sql) { ExecSQLCommandDB(Db, Sql, {}); };
  for (int reread = 0;; ++reread) {
    bool exists = false;
    qint64 stored = 0;
    {
      auto q =
          OpenSQLQueryDB(Db, QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC") + kWhere + Db->Backend()->LockClause(),
                         key);
      exists = !q->IsEmpty();
      // a row holding NULL counts as one that issued nothing yet
      if (exists && !q->Fields(0)->IsNull())
        stored = q->Fields(0)->Value().toLongLong();
    }
    const int next = Value != TQXSAutoInc::NoValue ? Value : Checked(stored + 1);
    if (exists) {
      ExecSQLCommandDB(Db, QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = :0") + kWhere,
                       {next, CodColigada, CodSistema, CodAutoInc});
      return next;
    }
    try {
      InSavepoint(Db->InTransaction(), run, [&] {
        ExecSQLCommandDB(Db,
                         QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, VALAUTOINC, CODAUTOINC) "
                                        "VALUES (:1, :2, :3, :4)"),
                         {CodColigada, CodSistema, next, CodAutoInc});
      });
      return next;
    } catch (const EDBEngineError& e) {
      // another connection created the row first: read it (now locked) again
      if (e.ErrorCode() != DbiErr::KeyViol || reread >= kMaxRereads)
        throw;
    }
  }
}

// Advances an existing counter by Step and returns the value it now holds, in one statement:
// the row stays locked to the end of the transaction it runs in (its own, outside one). A
// NULL counts as 0. False, with nothing changed, when there is no row or the step would pass
// the largest value (the caller then takes the long way, which creates the row or raises the
// overflow).
const QString kAdvance = QStringLiteral(
    "UPDATE GAUTOINC SET VALAUTOINC = COALESCE(VALAUTOINC, 0) + ? WHERE CODCOLIGADA = ? AND CODSISTEMA = ? "
    "AND CODAUTOINC = ? AND (VALAUTOINC IS NULL OR VALAUTOINC <= ?) RETURNING VALAUTOINC");

// On SQLite, the value each counter held after this thread's last draw of it on a connection:
// the next draw advances it from that value by a plain update that finds the row only while it
// still holds it (a compare and set, right whatever happened since), cheaper there than the
// update returning its value. A row changed meanwhile is not found, and the draw takes the
// update returning its value.
struct TLastDrawKey {
  const TDatabase* Db;
  int CodColigada;
  QString CodSistema, CodAutoInc;
  bool operator==(const TLastDrawKey& O) const
  {
    return Db == O.Db && CodColigada == O.CodColigada && CodAutoInc == O.CodAutoInc && CodSistema == O.CodSistema;
  }
};

size_t qHash(const TLastDrawKey& K, size_t Seed = 0)
{
  return qHashMulti(Seed, quintptr(K.Db), K.CodColigada, K.CodSistema, K.CodAutoInc);
}

QHash<TLastDrawKey, int>& LastDraws()
{
  thread_local QHash<TLastDrawKey, int> made;
  return made;
}

const QString kAdvanceFrom = QStringLiteral(
    "UPDATE GAUTOINC SET VALAUTOINC = ? WHERE CODCOLIGADA = ? AND CODSISTEMA = ? AND CODAUTOINC = ? AND VALAUTOINC = "
    "?");

// The values kAdvance binds for a step of Step.
QList<TSqlValue> AdvanceValues(int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int Step)
{
  return {TSqlValue{Step, ftInteger}, TSqlValue{CodColigada, ftInteger}, TSqlValue{CodSistema, ftString},
          TSqlValue{CodAutoInc, ftString}, TSqlValue{INT_MAX - Step, ftInteger}};
}

bool Advance(TDatabase* Db, int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int& Result,
             int Step = 1)
{
  const bool local = Db->Backend()->DriverName() == u"SQLITE";
  QHash<TLastDrawKey, int>* last = local ? &LastDraws() : nullptr;
  const TLastDrawKey key{Db, CodColigada, CodSistema, CodAutoInc};
  if (last) {
    const auto it = last->constFind(key);
    if (it != last->cend() && *it <= INT_MAX - Step) {
      const int from = *it;
      if (Db->Execute(kAdvanceFrom, {TSqlValue{from + Step, ftInteger}, TSqlValue{CodColigada, ftInteger},
                                     TSqlValue{CodSistema, ftString}, TSqlValue{CodAutoInc, ftString},
                                     TSqlValue{from, ftInteger}}) == 1) {
        Result = from + Step;
        (*last)[key] = Result;
        return true;
      }
    }
  }
  QList<QVariantList> rows;
  {
    auto c = Db->OpenCursor(kAdvance, AdvanceValues(CodColigada, CodSistema, CodAutoInc, Step));
    while (c->Fetch(2, rows)) {
    }
  }
  if (rows.isEmpty()) {
    if (last)
      last->remove(key);
    return false;
  }
  Result = rows[0][0].toInt();
  if (last) {
    if (last->size() >= 1024)
      last->clear();
    last->insert(key, Result);
  }
  return true;
}

// Advance with the retries of a statement that stands alone.
bool AdvanceAlone(TDatabase* Db, int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int& Result,
                  int Step = 1)
{
  for (int attempt = 1;; ++attempt) {
    try {
      return Advance(Db, CodColigada, CodSistema, CodAutoInc, Result, Step);
    } catch (const EDBEngineError& e) {
      if (!Retryable(e) || Db->InTransaction() || attempt >= kMaxAttempts)
        throw;
    }
  }
}

// Advance inside the caller's transaction (Externa), else as a statement of its own.
bool AdvanceIn(bool Externa, TDatabase* Db, int CodColigada, const QString& CodSistema, const QString& CodAutoInc,
               int& Result, int Step = 1)
{
  return Externa ? Advance(Db, CodColigada, CodSistema, CodAutoInc, Result, Step)
                 : AdvanceAlone(Db, CodColigada, CodSistema, CodAutoInc, Result, Step);
}

TDatabase* CounterDatabase()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!db->Connected())
    db->Open();
  return db;
}

}  // namespace

void TQXSAutoInc::SetDatabase(TDatabase* Value, bool External)
{
  Database = Value;
  ExternalTransaction = External;
}

int TQXSAutoInc::NextValueEx(int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int Value)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  TDatabase* db = CounterDatabase();
  // a draw inside a transaction of the caller belongs to it
  const bool externa = ExternalTransaction || db->InTransaction();
  // the usual draw, an existing counter advanced by one: one statement
  if (Value == NoValue) {
    int result = 0;
    if (AdvanceIn(externa, db, CodColigada, sistema, codigo, result))
      return result;
  }
  if (externa)
    return Draw(db, CodColigada, sistema, codigo, Value);
  for (int attempt = 1;; ++attempt) {
    db->StartTransaction();
    try {
      const int result = Draw(db, CodColigada, sistema, codigo, Value);
      db->Commit();
      return result;
    } catch (const EDBEngineError& e) {
      try {
        db->Rollback();
      } catch (...) {
      }
      if (!Retryable(e) || attempt >= kMaxAttempts)
        throw;
    } catch (...) {
      try {
        db->Rollback();
      } catch (...) {
      }
      throw;
    }
  }
}

int TQXSAutoInc::NextValueFor(int CodColigada, const QString& CodSistema, const QString& CodAutoInc)
{
  return NextValueEx(CodColigada, CodSistema, CodAutoInc, NoValue);
}

bool TQXSAutoInc::NextExistingValue(int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int& Result)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  TDatabase* db = CounterDatabase();
  return AdvanceIn(ExternalTransaction || db->InTransaction(), db, CodColigada, sistema, codigo, Result);
}

namespace {

// The insert of one row whose IdColumn takes the next value of an existing counter, the step in
// the insert's own statement; values: company, system, code, the largest value it may step from,
// then the columns'. With Returning the statement gives the value back; Positional markers are "?".
const QString& InsertJoinedWithStep(const QString& Table, const QStringList& Columns, const QString& IdColumn,
                                    bool Returning, bool Positional)
{
  thread_local QHash<QString, QString> feitos;
  const QString chave = Table + u'\n' + Columns.join(u',') + u'\n' + IdColumn +
                        (Returning ? QStringLiteral("\nR") : QString()) +
                        (Positional ? QStringLiteral("\nP") : QString());
  auto sql = feitos.constFind(chave);
  if (sql != feitos.cend())
    return *sql;
  const auto marca = [Positional](qsizetype I) {
    return Positional ? QStringLiteral("?") : QStringLiteral(":%1").arg(I);
  };
  QStringList marcas;
  for (qsizetype i = 0; i < Columns.size(); ++i)
    marcas << marca(i + 5);
  marcas << QStringLiteral("VALAUTOINC");
  if (feitos.size() >= 64)
    feitos.clear();
  QString texto = QStringLiteral(
                      "WITH N AS (UPDATE GAUTOINC SET VALAUTOINC = COALESCE(VALAUTOINC, 0) + 1 "
                      "WHERE CODCOLIGADA = %4 AND CODSISTEMA = %5 AND CODAUTOINC = %6 AND "
                      "(VALAUTOINC IS NULL OR VALAUTOINC <= %7) RETURNING VALAUTOINC) "
                      "INSERT INTO %1 (%2) SELECT %3 FROM N")
                      .arg(Table, (Columns + QStringList{IdColumn}).join(QStringLiteral(", ")),
                           marcas.join(QStringLiteral(", ")), marca(1), marca(2), marca(3), marca(4));
  if (Returning)
    texto += QStringLiteral(" RETURNING ") + IdColumn;
  return *feitos.insert(chave, texto);
}

// Whether an insert with the next value goes as one statement: on a backend that runs a write in a
// WITH list, inside the caller's transaction (on SQLite, where a statement is no round trip, the
// draw and the insert go apart).
bool InsertJoins(TDatabase* Db, bool Externa) { return Externa && Db->Backend()->WritesInWithList(); }

// The long way: the counter drawn as NextValueFor draws it, then the row inserted.
int InsertAfterDraw(TDatabase* Db, int CodColigada, const QString& CodSistema, const QString& CodAutoInc,
                    const QString& Table, const QStringList& Columns, const QVariantList& Values,
                    const QString& IdColumn)
{
  // rows of one table come one after another: the statement of the last is kept
  struct TUltimo {
    QString Table, IdColumn, Sql;
    QStringList Columns;
  };
  thread_local TUltimo ultimo;
  if (ultimo.Sql.isEmpty() || ultimo.Table != Table || ultimo.IdColumn != IdColumn || ultimo.Columns != Columns) {
    QStringList marcas;
    for (qsizetype i = 0; i <= Columns.size(); ++i)
      marcas << QStringLiteral(":%1").arg(i + 1);
    ultimo.Sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(Table, (Columns + QStringList{IdColumn}).join(QStringLiteral(", ")),
                          marcas.join(QStringLiteral(", ")));
    ultimo.Table = Table;
    ultimo.IdColumn = IdColumn;
    ultimo.Columns = Columns;
  }
  const QString sql = ultimo.Sql;
  const int valor = QXSAutoInc()->NextValueFor(CodColigada, CodSistema, CodAutoInc);
  QVariantList valores;
  valores.reserve(Values.size() + 1);
  valores << Values << valor;
  ExecSQLCommandDB(Db, sql, valores);
  return valor;
}

}  // namespace

void TQXSAutoInc::InsertWithNextValue(int CodColigada, const QString& CodSistema, const QString& CodAutoInc,
                                      const QString& Table, const QStringList& Columns, const QVariantList& Values,
                                      const QString& IdColumn)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  TDatabase* db = CounterDatabase();
  // the step, where the row is and the step does not pass the largest value (as Advance takes
  // it), gives its value to the row in the same statement
  if (InsertJoins(db, ExternalTransaction || db->InTransaction()) &&
      ExecSQLCommandDB(db, InsertJoinedWithStep(Table, Columns, IdColumn, false, false),
                       QVariantList{CodColigada, sistema, codigo, INT_MAX - 1} + Values) == 1)
    return;
  // no row, or one at the largest value: nothing changed, and the long way creates the row or
  // raises the overflow
  InsertAfterDraw(db, CodColigada, sistema, codigo, Table, Columns, Values, IdColumn);
}

int TQXSAutoInc::InsertWithNextValueAfter(int CodColigada, const QString& CodSistema, const QString& CodAutoInc,
                                          const QString& Table, const QStringList& Columns, const QVariantList& Values,
                                          const QString& IdColumn, int Last)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  TDatabase* db = CounterDatabase();
  if (!InsertJoins(db, ExternalTransaction || db->InTransaction())) {
    InsertAfterDraw(db, CodColigada, sistema, codigo, Table, Columns, Values, IdColumn);
    return 0;
  }
  const QVariantList valores = QVariantList{CodColigada, sistema, codigo, INT_MAX - 1} + Values;
  // the row held since the step to Last: this step cannot miss it
  if (Last > 0 && Last <= INT_MAX - 1 && db->InTransaction()) {
    ExecSQLCommandWithNextDB(db, InsertJoinedWithStep(Table, Columns, IdColumn, false, false), valores, 1);
    return Last + 1;
  }
  const QList<QVariantList> linhas =
      SelectSQLRowsDB(db, InsertJoinedWithStep(Table, Columns, IdColumn, true, false), valores, 1);
  if (!linhas.isEmpty())
    return linhas.first().first().toInt();
  // no row, or one at the largest value
  InsertAfterDraw(db, CodColigada, sistema, codigo, Table, Columns, Values, IdColumn);
  return 0;
}

int TQXSAutoInc::InsertReturningNextValue(int CodColigada, const QString& CodSistema, const QString& CodAutoInc,
                                          const QString& Table, const QStringList& Columns,
                                          const QList<TSqlValue>& Values, const QString& IdColumn)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  TDatabase* db = CounterDatabase();
  if (InsertJoins(db, ExternalTransaction || db->InTransaction())) {
    QList<TSqlValue> valores{TSqlValue{CodColigada, ftInteger}, TSqlValue{sistema, ftString},
                             TSqlValue{codigo, ftString}, TSqlValue{INT_MAX - 1, ftInteger}};
    valores << Values;
    QList<QVariantList> rows;
    {
      auto c = db->OpenCursor(InsertJoinedWithStep(Table, Columns, IdColumn, true, true), valores);
      while (c->Fetch(2, rows)) {
      }
    }
    if (!rows.isEmpty())
      return rows.first().first().toInt();
  }
  QVariantList valores;
  for (const TSqlValue& v : Values)
    valores << v.Value;
  return InsertAfterDraw(db, CodColigada, sistema, codigo, Table, Columns, valores, IdColumn);
}

int TQXSAutoInc::NextValue(const QString& CodAutoInc)
{
  return NextValueFor(PlenorbQX()->CodColigada, PlenorbQX()->CodSistema, CodAutoInc);
}

int TQXSAutoInc::NextValuesFor(int CodColigada, const QString& CodSistema, const QString& CodAutoInc, int Count)
{
  if (Count <= 1)
    return NextValueFor(CodColigada, CodSistema, CodAutoInc);
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  TDatabase* db = CounterDatabase();
  const bool externa = ExternalTransaction || db->InTransaction();
  int last = 0;
  if (AdvanceIn(externa, db, CodColigada, sistema, codigo, last, Count))
    return last - Count + 1;
  // no row yet, or too near the largest value: the first draw the long way, the rest after
  // it in the same transaction, so that they follow on
  if (!externa)
    db->StartTransaction();
  try {
    const int first = NextValueEx(CodColigada, sistema, codigo, NoValue);
    if (!Advance(db, CodColigada, sistema, codigo, last, Count - 1))
      throw EIntOverflow();
    if (!externa)
      db->Commit();
    return first;
  } catch (...) {
    if (!externa) {
      try {
        db->Rollback();
      } catch (...) {
      }
    }
    throw;
  }
}

QList<int> TQXSAutoInc::NextValuesForEach(const QString& CodSistema, const QList<TBlock>& Blocks)
{
  QList<int> firsts(Blocks.size(), 0);
  QList<bool> drawn(Blocks.size(), false);
  TDatabase* db = CounterDatabase();
  const bool externa = ExternalTransaction || db->InTransaction();
  QString sistema = CodSistema;
  QStringList codigos;
  for (const TBlock& b : Blocks) {
    QString s = CodSistema, c = b.CodAutoInc;
    CheckCodes(s, c);
    sistema = s;
    codigos << c;
  }
  // a counter named twice is drawn once per block, one by one
  bool distintos = true;
  for (qsizetype i = 0; i < Blocks.size() && distintos; ++i)
    for (qsizetype j = 0; j < i && distintos; ++j)
      distintos = Blocks.at(i).CodColigada != Blocks.at(j).CodColigada || codigos.at(i) != codigos.at(j);
  // on SQLite, where a statement is no round trip, each counter takes its own prepared compare
  // and set, cheaper there than one update returning the values
  const bool junto = externa && distintos && Blocks.size() > 1 && db->Backend()->DriverName() != u"SQLITE";
  if (junto) {
    // each counter's step where its row is and the step does not pass the largest value, as
    // Advance takes it; the rows advanced tell their value
    // rows locked in the order of the blocks, as drawing them one by one locks them, so that
    // this draw and one of the same counters one by one on another connection wait for each
    // other instead of each holding a row the other needs
    thread_local QHash<qsizetype, QString> feitos;
    auto sql = feitos.constFind(Blocks.size());
    if (sql == feitos.cend()) {
      QStringList passos, linhas, ordem;
      for (qsizetype i = 0; i < Blocks.size(); ++i) {
        passos << QStringLiteral("WHEN G.CODCOLIGADA = ? AND G.CODAUTOINC = ? THEN CAST(? AS INTEGER)");
        linhas << QStringLiteral("(CODCOLIGADA = ? AND CODAUTOINC = ? AND (VALAUTOINC IS NULL OR VALAUTOINC <= ?))");
        ordem << QStringLiteral("WHEN CODCOLIGADA = ? AND CODAUTOINC = ? THEN %1").arg(i);
      }
      sql = feitos.insert(
          Blocks.size(),
          QStringLiteral("WITH L AS (SELECT CODCOLIGADA, CODAUTOINC FROM GAUTOINC WHERE CODSISTEMA = ? AND (%2) ORDER "
                         "BY CASE %3 END FOR UPDATE) UPDATE GAUTOINC G SET VALAUTOINC = COALESCE(G.VALAUTOINC, 0) + "
                         "CASE %1 END FROM L WHERE G.CODSISTEMA = ? AND G.CODCOLIGADA = L.CODCOLIGADA AND "
                         "G.CODAUTOINC = L.CODAUTOINC RETURNING G.CODCOLIGADA, G.CODAUTOINC, G.VALAUTOINC")
              .arg(passos.join(u' '), linhas.join(QStringLiteral(" OR ")), ordem.join(u' ')));
    }
    QList<TSqlValue> valores;
    const auto passo = [](const TBlock& B) { return B.Count <= 1 ? 1 : B.Count; };
    valores << TSqlValue{sistema, ftString};
    for (qsizetype i = 0; i < Blocks.size(); ++i)
      valores << TSqlValue{Blocks.at(i).CodColigada, ftInteger} << TSqlValue{codigos.at(i), ftString}
              << TSqlValue{INT_MAX - passo(Blocks.at(i)), ftInteger};
    for (qsizetype i = 0; i < Blocks.size(); ++i)
      valores << TSqlValue{Blocks.at(i).CodColigada, ftInteger} << TSqlValue{codigos.at(i), ftString};
    for (qsizetype i = 0; i < Blocks.size(); ++i)
      valores << TSqlValue{Blocks.at(i).CodColigada, ftInteger} << TSqlValue{codigos.at(i), ftString}
              << TSqlValue{passo(Blocks.at(i)), ftInteger};
    valores << TSqlValue{sistema, ftString};
    QList<QVariantList> rows;
    {
      auto c = db->OpenCursor(*sql, valores);
      while (c->Fetch(int(Blocks.size()) + 1, rows)) {
      }
    }
    for (const QVariantList& r : rows)
      for (qsizetype i = 0; i < Blocks.size(); ++i)
        if (!drawn.at(i) && r.size() >= 3 && r.at(0).toInt() == Blocks.at(i).CodColigada &&
            r.at(1).toString().trimmed() == codigos.at(i)) {
          firsts[i] = r.at(2).toInt() - passo(Blocks.at(i)) + 1;
          drawn[i] = true;
        }
  }
  // the others one by one, in the order given
  for (qsizetype i = 0; i < Blocks.size(); ++i) {
    if (drawn.at(i))
      continue;
    const TBlock& b = Blocks.at(i);
    int last = 0;
    if (!b.Existing)
      firsts[i] = NextValuesFor(b.CodColigada, sistema, codigos.at(i), b.Count);
    else if (const int passo = b.Count <= 1 ? 1 : b.Count;
             AdvanceIn(externa, db, b.CodColigada, sistema, codigos.at(i), last, passo))
      firsts[i] = last - passo + 1;
    else
      firsts[i] = NoValue;
  }
  return firsts;
}

int TQXSAutoInc::NextValueSistema(const QString& CodAutoInc, const QString& CodSistema)
{
  return NextValueFor(PlenorbQX()->CodColigada, CodSistema, CodAutoInc);
}

int TQXSAutoInc::NextValueSistemaReading(const QString& CodAutoInc, const QString& CodSistema,
                                         const QList<TQuery*>& Reads)
{
  const int coligada = PlenorbQX()->CodColigada;
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  TDatabase* db = CounterDatabase();
  // the step as Advance opens it, on a server (SQLite steps from its last draw)
  if (db->InTransaction() && db->Backend()->DriverName() != u"SQLITE")
    ReadAheadAfter(db, kAdvance, AdvanceValues(coligada, sistema, codigo, 1), Reads);
  return NextValueFor(coligada, CodSistema, CodAutoInc);
}

int TQXSAutoInc::NextValueColigada(int CodColigada, const QString& CodAutoInc, const QString& CodSistema)
{
  return NextValueFor(CodColigada, CodSistema, CodAutoInc);
}

int TQXSAutoInc::NextGlobalValue(const QString& CodAutoInc)
{
  return NextValueFor(0, PlenorbQX()->CodSistema, CodAutoInc);
}

int TQXSAutoInc::NextGlobalValueSistema(const QString& CodAutoInc, const QString& CodSistema)
{
  return NextValueFor(0, CodSistema, CodAutoInc);
}

void TQXSAutoInc::SetValue(const QString& CodAutoInc, const QString& CodSistema, int Next)
{
  const int value = Checked(qint64(Next) - 1);
  // the largest value itself stands for "no explicit value"
  if (value == NoValue)
    throw EIntOverflow();
  NextValueEx(0, CodSistema, CodAutoInc, value);
}

int TQXSAutoInc::CurrentValueEx(int CodColigada, const QString& CodSistema, const QString& CodAutoInc)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  const QVariant v = ExecSQLValorDB(CounterDatabase(), QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC") + kWhere,
                                    {CodColigada, sistema, codigo}, 0);
  return Checked(v.toLongLong());
}

int TQXSAutoInc::CurrentValue(const QString& CodAutoInc)
{
  return Checked(qint64(CurrentValueEx(PlenorbQX()->CodColigada, PlenorbQX()->CodSistema, CodAutoInc)) + 1);
}

int TQXSAutoInc::CurrentValueSistema(const QString& CodAutoInc, const QString& CodSistema)
{
  return Checked(qint64(CurrentValueEx(PlenorbQX()->CodColigada, CodSistema, CodAutoInc)) + 1);
}

int TQXSAutoInc::PeekNextValue(const QString& CodAutoInc, const QString& CodSistema)
{
  return Checked(qint64(CurrentValueEx(0, CodSistema, CodAutoInc)) + 1);
}

TQXSAutoInc* QXSAutoInc()
{
  static TQXSAutoInc instance;
  return &instance;
}

int NextImageId() { return QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("GIMAGEM"), QStringLiteral("QX")); }

// ---------------------------------------------------------------------------
// TSrvAutoInc

int TSrvAutoInc::ReadValue(const QString& CodSistema, int CodColigada, const QString& CodAutoInc)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  const QVariant v =
      ExecSQLValor(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC") + kWhere, {CodColigada, sistema, codigo}, 0);
  return Checked(v.toLongLong());
}

bool TSrvAutoInc::CounterExists(const QString& CodSistema, int CodColigada, const QString& CodAutoInc)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  return ExistsSQL(QStringLiteral("SELECT CODAUTOINC FROM GAUTOINC") + kWhere, {CodColigada, sistema, codigo});
}

void TSrvAutoInc::WriteValue(const QString& CodSistema, int CodColigada, int Value, const QString& CodAutoInc)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  if (ExecSQLCommand(QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = :0") + kWhere,
                     {Value, CodColigada, sistema, codigo}) == 0)
    ExecSQLCommand(QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, VALAUTOINC, CODAUTOINC) "
                                  "VALUES (:1, :2, :3, :4)"),
                   {CodColigada, sistema, Value, codigo});
}

int TSrvAutoInc::NextValue(const QString& CodSistema, int CodColigada, const QString& CodAutoInc)
{
  QString sistema = CodSistema, codigo = CodAutoInc;
  CheckCodes(sistema, codigo);
  EnsureConnected();
  if (int result = 0; AdvanceAlone(ADOConnection()->ConnectionObject(), CodColigada, sistema, codigo, result))
    return result;
  const QVariantList key{CodColigada, sistema, codigo};
  auto run = [this](const QString& Sql) { ExecSQLCommand(Sql, {}); };
  for (int attempt = 0; attempt < kMaxRereads; ++attempt) {
    try {
      bool exists = false;
      qint64 v = 0;
      {
        std::unique_ptr<TDataSet> q = OpenQuery(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC") + kWhere, key);
        exists = !q->IsEmpty();
        if (exists && !q->Fields(0)->IsNull())
          v = q->Fields(0)->Value().toLongLong();
      }
      if (!exists) {
        // a missing row (never created, or deleted meanwhile) starts at 1
        bool created = false;
        try {
          InSavepoint(ADOConnection()->InTransaction(), run, [&] {
            ExecSQLCommand(QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, VALAUTOINC, CODAUTOINC) "
                                          "VALUES (:1, :2, 1, :3)"),
                           key);
          });
          created = true;
        } catch (const EDBEngineError& e) {
          if (e.ErrorCode() != DbiErr::KeyViol)
            throw;
        }
        if (created)
          return 1;
        continue;
      }
      if (v == 0) {
        // NULL or 0: 1, unless someone else wrote it first
        if (ExecSQLCommand(QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = 1") + kWhere +
                               QStringLiteral(" AND (VALAUTOINC IS NULL OR VALAUTOINC = 0)"),
                           key) == 1)
          return 1;
        continue;
      }
      const int next = Checked(v + 1);
      if (ExecSQLCommand(QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = :0") + kWhere +
                             QStringLiteral(" AND VALAUTOINC = :4"),
                         {next, CodColigada, sistema, codigo, int(v)}) == 1)
        return next;
    } catch (const EDBEngineError& e) {
      // alone, a statement that met a deadlock or a busy database is simply run again
      if (!Retryable(e) || ADOConnection()->InTransaction())
        throw;
    }
  }
  throw Exception(QStringLiteral("Não foi possível obter o próximo valor do contador \"%1\" do sistema \"%2\".")
                      .arg(codigo, sistema));
}
