#include "SchemaRunner.h"
#include "TDatabase.h"
#include "TSqlBackend.h"
#include "core/Exception.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSchema, "qx.schema")

// Whether a line (in the lexical state Quote/Dollar carried over lines) ends a statement;
// the state is updated.
bool EndsStatement(const QString& Line, QChar& Quote, QString& Dollar)
{
  QChar last;
  for (qsizetype i = 0; i < Line.size(); ++i) {
    const QChar c = Line[i];
    if (!Dollar.isEmpty()) {
      if (Line.mid(i, Dollar.size()) == Dollar) {
        i += Dollar.size() - 1;
        Dollar.clear();
        last = u'$';
      }
      continue;
    }
    if (!Quote.isNull()) {
      if (c == Quote)
        Quote = QChar();
      last = c;
      continue;
    }
    if (c == u'-' && i + 1 < Line.size() && Line[i + 1] == u'-')
      break;
    if (c == u'\'' || c == u'"') {
      Quote = c;
      last = c;
      continue;
    }
    if (c == u'$') {
      qsizetype j = i + 1;
      while (j < Line.size() && (Line[j].isLetterOrNumber() || Line[j] == u'_')) ++j;
      if (j < Line.size() && Line[j] == u'$' && !(j > i + 1 && Line[i + 1].isDigit())) {
        Dollar = Line.mid(i, j - i + 1);
        i = j;
        continue;
      }
    }
    if (!c.isSpace())
      last = c;
  }
  return Quote.isNull() && Dollar.isEmpty() && last == u';';
}

QString Checksum(const QByteArray& Text)
{
  return QString::fromLatin1(QCryptographicHash::hash(Text, QCryptographicHash::Sha256).toHex());
}

QString AppliedChecksum(TDatabase& Db, const QString& File)
{
  auto c = Db.OpenCursor(QStringLiteral("SELECT CHECKSUM FROM QXSCHEMAVERSION WHERE FILENAME = ?"),
                         {TSqlValue{File, ftString}});
  QList<QVariantList> rows;
  c->Fetch(1, rows);
  return rows.isEmpty() ? QString() : rows[0][0].toString();
}

}  // namespace

QList<TSchemaStatement> SchemaStatements(const QByteArray& Text, const QString& BackendTag)
{
  QList<TSchemaStatement> out;
  const QStringList lines = QString::fromUtf8(Text).split(u'\n');
  QString block;   // tag of the current backend block, "" outside
  QString current;
  int start = 0;
  QChar quote;
  QString dollar;
  auto flush = [&] {
    QString sql = current.trimmed();
    if (sql.endsWith(u';'))
      sql.chop(1);
    sql = sql.trimmed();
    if (!sql.isEmpty())
      out.append(TSchemaStatement{sql, !block.isEmpty(), start});
    current.clear();
  };
  for (int n = 0; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith(u'\r'))
      line.chop(1);
    const QString t = line.trimmed();
    if (quote.isNull() && dollar.isEmpty() && t.startsWith(QLatin1String("-- @"))) {
      flush();
      const QString tag = t.mid(4).trimmed().toLower();
      block = tag == u"end" ? QString() : tag;
      continue;
    }
    if (!block.isEmpty() && block != BackendTag.toLower())
      continue;
    if (current.isEmpty() && (t.isEmpty() || t.startsWith(QLatin1String("--"))))
      continue;
    if (current.isEmpty())
      start = n + 1;
    current += line + u'\n';
    if (EndsStatement(line, quote, dollar)) {
      // drop a comment after the final ";"
      const qsizetype semi = current.lastIndexOf(u';');
      current.truncate(semi + 1);
      flush();
    }
  }
  flush();
  return out;
}

void RunSchema(TDatabase& Database, const QList<QPair<QString, QByteArray>>& Files)
{
  if (!Database.Connected())
    Database.Open();
  TSqlBackend* backend = Database.Backend();
  const QString table = QStringLiteral(
      "CREATE TABLE IF NOT EXISTS QXSCHEMAVERSION (FILENAME VARCHAR(255) NOT NULL PRIMARY KEY, "
      "CHECKSUM VARCHAR(64) NOT NULL, APPLIED TIMESTAMP NOT NULL)");
  backend->Execute(backend->AdaptSchemaStatement(table), {}, table);

  for (const auto& [file, text] : Files) {
    const QString sum = Checksum(text);
    QString applied = AppliedChecksum(Database, file);
    if (applied.isEmpty()) {
      int line = 0;
      QString statement;
      Database.StartTransaction();
      try {
        const QString lock = backend->ExclusiveLockStatement(QStringLiteral("QXSCHEMAVERSION"));
        if (!lock.isEmpty())
          backend->Execute(lock, {}, lock);
        // another workstation may have applied it meanwhile
        applied = AppliedChecksum(Database, file);
        if (applied.isEmpty()) {
          for (const TSchemaStatement& s : SchemaStatements(text, backend->SchemaTag())) {
            line = s.Line;
            statement = s.Sql;
            backend->Execute(s.Native ? s.Sql : backend->AdaptSchemaStatement(s.Sql), {}, s.Sql);
          }
          line = 0;
          Database.Execute(QStringLiteral("INSERT INTO QXSCHEMAVERSION (FILENAME, CHECKSUM, APPLIED) VALUES (?, ?, ?)"),
                           {TSqlValue{file, ftString}, TSqlValue{sum, ftString},
                            TSqlValue{QDateTime::currentDateTime(), ftDateTime}});
        }
        Database.Commit();
      } catch (const EDBEngineError& e) {
        Database.Rollback();
        const QString where = line > 0 ? QStringLiteral(" (linha %1)").arg(line) : QString();
        throw EDBEngineError(e.ErrorCode(),
                             QStringLiteral("Erro ao aplicar o arquivo de esquema \"%1\"%2: %3")
                                 .arg(file, where, e.Message()),
                             e.Errors());
      } catch (...) {
        Database.Rollback();
        throw;
      }
      if (applied.isEmpty())
        continue;
    }
    if (applied != sum)
      qCWarning(lcSchema, "O arquivo de esquema %s mudou depois de aplicado; as mudanças não são aplicadas.",
                qPrintable(file));
  }
}
