/*
 * Maps SQLite result codes to engine errors and finds the schema's name for a violated constraint,
 * which SQLite's own message does not give for a key. WriteError is the full path: it saves the
 * message, asks ConstraintName for the name and builds the error. Names come from the CREATE TABLE
 * text in sqlite_master, matched by column set, or from a unique index. The helpers run their
 * queries on the failing connection itself, so its error text must be read before they are called.
 */
#include "SqliteErrors.h"
#include "core/Exception.h"
#include "db/SqlSupport.h"
#include "db/TSqlBackend.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <sqlite3.h>

namespace {

// Rows of a statement without parameters; an error gives none.
QList<QStringList> SqliteLinhas(sqlite3* Db, const QString& Sql, const QString& Param = QString())
{
  QList<QStringList> linhas;
  sqlite3_stmt* st = nullptr;
  const QByteArray utf8 = Sql.toUtf8();
  if (sqlite3_prepare_v2(Db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK || !st)
    return linhas;
  // A null Param means the statement has no parameter; an empty but non-null one is still bound,
  // to ?1.
  const QByteArray param = Param.toUtf8();
  if (!Param.isNull())
    sqlite3_bind_text(st, 1, param.constData(), int(param.size()), SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList l;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
      l << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    linhas << l;
  }
  sqlite3_finalize(st);
  return linhas;
}

QString SqliteSemAspas(QString Nome)
{
  // Names are compared in upper case without their quotes, so [Cod], "cod" and COD all give COD.
  Nome = Nome.trimmed();
  if (Nome.size() >= 2 && (Nome.front() == u'"' || Nome.front() == u'[' || Nome.front() == u'`'))
    Nome = Nome.mid(1, Nome.size() - 2);
  return Nome.toUpper();
}

QStringList SqliteColunas(const QString& Lista)
{
  QStringList r;
  for (const QString& c : Lista.split(u','))
    r << SqliteSemAspas(c);
  return r;
}

// The named table constraints of a table: kind ("PRIMARY KEY", "UNIQUE", "FOREIGN KEY"),
// columns, referenced table, name.
struct SqliteRestricao {
  QString Tipo, Nome, Referencia;
  QStringList Colunas;
};

QList<SqliteRestricao> SqliteRestricoes(sqlite3* Db, const QString& Tabela)
{
  // Captures are 1 the name, 2 the kind, 3 the column list and 4 the referenced table, which stays
  // empty for the keys that have no REFERENCES. A constraint declared without CONSTRAINT and a
  // name is not matched.
  static const QRegularExpression re(
      QStringLiteral("CONSTRAINT\\s+(\"?\\w+\"?)\\s+(PRIMARY\\s+KEY|UNIQUE|FOREIGN\\s+KEY)\\s*\\(([^)]*)\\)"
                     "(?:\\s*REFERENCES\\s+(\"?\\w+\"?))?"),
      QRegularExpression::CaseInsensitiveOption);
  QList<SqliteRestricao> r;
  const auto linhas =
      SqliteLinhas(Db,
                   QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
                   Tabela);
  if (linhas.isEmpty())
    return r;
  for (auto it = re.globalMatch(linhas.first().value(0)); it.hasNext();) {
    const auto m = it.next();
    // simplified() reduces the blanks inside the kind, so "foreign   key" compares equal to
    // "FOREIGN KEY".
    r << SqliteRestricao{m.captured(2).simplified().toUpper(), SqliteSemAspas(m.captured(1)),
                         SqliteSemAspas(m.captured(4)), SqliteColunas(m.captured(3))};
  }
  return r;
}

bool SqliteMesmas(QStringList A, QStringList B)
{
  // Works on its own copies, so sorting leaves the caller's lists as they were. Column order does
  // not count: (A, B) matches (B, A).
  A.sort();
  B.sort();
  return A == B;
}

// "UNIQUE constraint failed: T.A, T.B": a named key of T on those columns, or a unique index.
QString SqliteChaveViolada(sqlite3* Db, const QString& Message)
{
  const qsizetype p = Message.indexOf(u':');
  if (p < 0)
    return QString();
  QString tabela;
  QStringList colunas;
  for (const QString& c : Message.mid(p + 1).split(u',')) {
    const QString t = c.trimmed();
    const qsizetype ponto = t.indexOf(u'.');
    // A message that names an index instead of table.column has no dot and gives no name.
    if (ponto < 0)
      return QString();
    tabela = t.left(ponto);
    colunas << SqliteSemAspas(t.mid(ponto + 1));
  }
  // Named constraints are tried before indexes, as the index SQLite creates for a UNIQUE or
  // PRIMARY KEY has an automatic name the schema does not show.
  for (const SqliteRestricao& r : SqliteRestricoes(Db, tabela))
    if (r.Tipo != u"FOREIGN KEY" && SqliteMesmas(r.Colunas, colunas))
      return r.Nome;
  for (const QStringList& indice : SqliteLinhas(Db, QStringLiteral("PRAGMA index_list(\"%1\")").arg(tabela))) {
    // In index_list, column 2 is the unique flag and column 3 the origin; "c" marks an index made
    // by CREATE INDEX.
    if (indice.value(2) != u"1" || indice.value(3) != u"c")
      continue;
    QStringList doIndice;
    for (const QStringList& c : SqliteLinhas(Db, QStringLiteral("PRAGMA index_info(\"%1\")").arg(indice.value(1))))
      doIndice << c.value(2).toUpper();
    if (SqliteMesmas(doIndice, colunas))
      return indice.value(1).toUpper();
  }
  return QString();
}

bool SqliteExec(sqlite3* Db, const char* Sql) { return sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The foreign key the statement breaks: run again with the check deferred, the broken rows
// read, everything rolled back.
QString SqliteChaveEstrangeira(sqlite3* Db, sqlite3_stmt* Stmt)
{
  // The savepoint encloses the second run, so its changes can be undone without touching a
  // transaction already open.
  if (!SqliteExec(Db, "SAVEPOINT QX_RESTRICAO"))
    return QString();
  QString tabela;
  int id = -1;
  if (SqliteExec(Db, "PRAGMA defer_foreign_keys = ON")) {
    // A reset keeps the bound parameters, so the second run uses the same values as the one that
    // failed.
    sqlite3_reset(Stmt);
    int rc;
    while ((rc = sqlite3_step(Stmt)) == SQLITE_ROW) {
    }
    // With the check deferred the statement can finish and leave its broken rows in place, where
    // foreign_key_check finds them. If it fails for another reason, no name is looked for.
    if (rc == SQLITE_DONE) {
      // the statement's table first, then the tables that refer to it, else all of them
      static const QRegularExpression alvo(
          QStringLiteral("^\\s*(?:INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO|UPDATE|DELETE\\s+FROM)\\s+\"?(\\w+)"),
          QRegularExpression::CaseInsensitiveOption);
      const QString comando = QString::fromUtf8(sqlite3_sql(Stmt));
      QStringList tabelas;
      if (const auto m = alvo.match(comando); m.hasMatch()) {
        const QString t = m.captured(1);
        tabelas << t;
        // A DELETE or a key UPDATE breaks rows in the tables that refer to the target, so those
        // are checked after the target itself.
        for (const QStringList& outra :
             SqliteLinhas(Db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
          for (const QStringList& fk :
               SqliteLinhas(Db, QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(outra.value(0))))
            if (fk.value(2).compare(t, Qt::CaseInsensitive) == 0 && !tabelas.contains(outra.value(0))) {
              tabelas << outra.value(0);
              break;
            }
      }
      QList<QStringList> linhas;
      for (const QString& t : tabelas) {
        linhas = SqliteLinhas(Db, QStringLiteral("PRAGMA foreign_key_check(\"%1\")").arg(t));
        if (!linhas.isEmpty())
          break;
      }
      if (linhas.isEmpty())
        linhas = SqliteLinhas(Db, QStringLiteral("PRAGMA foreign_key_check"));
      if (!linhas.isEmpty()) {
        tabela = linhas.first().value(0);
        // foreign_key_check gives the table in column 0 and the key's id in column 3; the id is
        // the one foreign_key_list uses.
        id = linhas.first().value(3).toInt();
      }
    }
    SqliteExec(Db, "PRAGMA defer_foreign_keys = OFF");
  }
  // The statement is reset first, so it is no longer running when its changes are rolled back.
  // ROLLBACK TO leaves the savepoint on the stack, and RELEASE then removes it.
  sqlite3_reset(Stmt);
  SqliteExec(Db, "ROLLBACK TO QX_RESTRICAO");
  SqliteExec(Db, "RELEASE QX_RESTRICAO");
  if (tabela.isEmpty())
    return QString();
  QString referencia;
  QStringList colunas;
  // A key over several columns has one row for each column, with the same id; their column names
  // are gathered to match the constraint text.
  for (const QStringList& l : SqliteLinhas(Db, QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(tabela)))
    if (l.value(0).toInt() == id) {
      referencia = l.value(2).toUpper();
      colunas << l.value(3).toUpper();
    }
  for (const SqliteRestricao& r : SqliteRestricoes(Db, tabela))
    if (r.Tipo == u"FOREIGN KEY" && r.Referencia == referencia && SqliteMesmas(r.Colunas, colunas))
      return r.Nome;
  return QString();
}

// A trigger that stands for a foreign key refuses with "FOREIGN KEY constraint failed: <name>".
const QString kSqliteGatilhoChave = QStringLiteral("FOREIGN KEY constraint failed: ");

bool SqliteGatilhoChave(int ExtendedCode, const QString& Message)
{
  // The trigger code alone is not enough, because any RAISE in a trigger may give it; the message
  // prefix tells a key apart.
  return ExtendedCode == SQLITE_CONSTRAINT_TRIGGER && Message.startsWith(kSqliteGatilhoChave);
}

}  // namespace

int TSqliteErrors::EngineCode(int ExtendedCode)
{
  switch (ExtendedCode) {
  case SQLITE_CONSTRAINT_UNIQUE:
  case SQLITE_CONSTRAINT_PRIMARYKEY: return DbiErr::KeyViol;
  case SQLITE_CONSTRAINT_FOREIGNKEY: return DbiErr::ForeignKey;
  case SQLITE_CONSTRAINT_NOTNULL: return DbiErr::RequiredErr;
  case SQLITE_CONSTRAINT_CHECK: return DbiErr::CheckViol;
  default: break;
  }
  // The low byte is the primary code, so the extended forms count too: SQLITE_BUSY_SNAPSHOT is
  // 517, and 517 & 0xff is 5, SQLITE_BUSY.
  switch (ExtendedCode & 0xff) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED: return DbiErr::Locked;
  default: return DbiErr::GeneralSQL;
  }
}

EDBEngineError TSqliteErrors::Error(int ExtendedCode, const QString& Message, const QString& Statement)
{
  // Tested before EngineCode, which would make a trigger's refusal a general SQL error. "FOREIGN
  // KEY constraint failed: FK_A" is reported with code 787 and the line "Restrição: FK_A", the
  // form WriteError gives a real key.
  if (SqliteGatilhoChave(ExtendedCode, Message))
    return QxStatementError(DbiErr::ForeignKey, SQLITE_CONSTRAINT_FOREIGNKEY, QString(),
                            QStringLiteral("FOREIGN KEY constraint failed\nRestrição: ") +
                                Message.mid(kSqliteGatilhoChave.size()).trimmed(),
                            Statement);
  return QxStatementError(EngineCode(ExtendedCode), ExtendedCode, QString(), Message, Statement);
}

EDBEngineError TSqliteErrors::Error(sqlite3* Db, const QString& Statement)
{
  return Error(sqlite3_extended_errcode(Db), QString::fromUtf8(sqlite3_errmsg(Db)), Statement);
}

QList<TForeignKey> TSqliteErrors::ForeignKeys(sqlite3* Db, const QString& Table)
{
  QList<TForeignKey> r;
  for (const SqliteRestricao& c : SqliteRestricoes(Db, SqliteSemAspas(Table)))
    if (c.Tipo == u"FOREIGN KEY")
      r << TForeignKey{c.Nome, c.Referencia};
  // keys added after the table, held by triggers: "QXI_<key>" checks each new row against the
  // table it names
  static const QRegularExpression referencia(QStringLiteral(
                                                 "NOT\\s+EXISTS\\s*\\(\\s*SELECT\\s+1\\s+FROM\\s+(\"?\\w+\"?)"),
                                             QRegularExpression::CaseInsensitiveOption);
  // The prefix is compared with substr because "_" in a LIKE pattern stands for any character.
  // Trigger QXI_FK_A gives the key FK_A, and a trigger whose text lacks the NOT EXISTS form is
  // left out.
  for (const QStringList& t :
       SqliteLinhas(Db,
                    QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 "
                                   "COLLATE NOCASE AND substr(name, 1, 4) = 'QXI_' ORDER BY name"),
                    SqliteSemAspas(Table))) {
    const auto m = referencia.match(t.value(1));
    if (m.hasMatch())
      r << TForeignKey{t.value(0).mid(4), SqliteSemAspas(m.captured(1))};
  }
  return r;
}

QString TSqliteErrors::ConstraintName(sqlite3* Db, sqlite3_stmt* Stmt, int ExtendedCode, const QString& Message)
{
  switch (ExtendedCode) {
  case SQLITE_CONSTRAINT_UNIQUE:
  case SQLITE_CONSTRAINT_PRIMARYKEY: return SqliteChaveViolada(Db, Message);
  case SQLITE_CONSTRAINT_FOREIGNKEY: return Stmt ? SqliteChaveEstrangeira(Db, Stmt) : QString();
  default: return QString();
  }
}

EDBEngineError TSqliteErrors::WriteError(sqlite3* Db, sqlite3_stmt* Stmt, int ExtendedCode, const QString& Statement)
{
  // Taken before ConstraintName, whose queries on this connection replace the error text.
  QString message = QString::fromUtf8(sqlite3_errmsg(Db));
  const QString nome = ConstraintName(Db, Stmt, ExtendedCode, message);
  if (!nome.isEmpty())
    message += QStringLiteral("\nRestrição: ") + nome;
  return Error(ExtendedCode, message, Statement);
}
