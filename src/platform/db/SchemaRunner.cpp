#include "SchemaRunner.h"
#include "StoredProcRegistry.h"
#include "TDatabase.h"
#include "TSqlBackend.h"
#include "core/Exception.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <algorithm>

namespace {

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
      while (j < Line.size() && (Line[j].isLetterOrNumber() || Line[j] == u'_'))
        ++j;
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

// The SHA-256 of the whole text, as databases recorded their steps before comments were
// left out; line ends count as "\n" whatever the checkout made of them.
QString TextChecksum(QByteArray Text)
{
  Text.replace("\r\n", "\n");
  return QString::fromLatin1(QCryptographicHash::hash(Text, QCryptographicHash::Sha256).toHex());
}

// The sum of a step's statements: lines that hold only a comment do not count (the "-- @"
// backend markers do), so that rewording a comment never changes a step.
QString Checksum(const QByteArray& Text)
{
  QByteArray kept;
  for (const QByteArray& line : Text.split('\n')) {
    const QByteArray t = line.trimmed();
    if (t.startsWith("--") && !t.startsWith("-- @"))
      continue;
    kept += line;
    kept += '\n';
  }
  return TextChecksum(kept);
}

// Whole-text sums of steps whose comments were reworded after they landed.
bool RewordedStep(const QString& File, const QString& Recorded)
{
  static const QHash<QString, QString> reworded = {
      {QStringLiteral("00-platform.sql"),
       QStringLiteral("e3b3984203c49f6681a69e379bcec28a57fa2a53e348b96b3a5a6dd569f91c75")}};
  return reworded.value(File) == Recorded;
}

// The checksums recorded, by step.
QHash<QString, QString> AppliedSteps(TDatabase& Db)
{
  auto c = Db.OpenCursor(QStringLiteral("SELECT FILENAME, CHECKSUM FROM QXSCHEMAVERSION"), {});
  QList<QVariantList> rows;
  while (c->Fetch(256, rows)) {
  }
  QHash<QString, QString> out;
  for (const QVariantList& r : rows)
    out.insert(r.value(0).toString(), r.value(1).toString().trimmed().toLower());
  return out;
}

}  // namespace

QList<TSchemaStatement> SchemaStatements(const QByteArray& Text, const QString& BackendTag)
{
  QList<TSchemaStatement> out;
  const QStringList lines = QString::fromUtf8(Text).split(u'\n');
  QString block;  // tag of the current backend block, "" outside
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

ESchemaStepChanged::ESchemaStepChanged(const QString& StepFile)
    : EDatabaseError(QStringLiteral("O passo de esquema \"%1\" foi alterado depois de aplicado a este banco de dados; "
                                    "o programa não pode continuar. Um passo aplicado nunca muda: restaure o texto "
                                    "com que ele foi aplicado e faça a mudança em um novo arquivo de esquema.")
                         .arg(StepFile)),
      File(StepFile)
{}

void RunSchema(TDatabase& Database, const QList<QPair<QString, QByteArray>>& Files)
{
  RegisterStoredProc(QStringLiteral("QX_COLLATETEXTCOLUMNS"),
                     [](TDatabase& Db, const QString&, QList<TSqlValue>&) { Db.Backend()->CollateTextColumns(); });
  if (!Database.Connected())
    Database.Open();
  TSqlBackend* backend = Database.Backend();
  const QString table = QStringLiteral(
      "CREATE TABLE IF NOT EXISTS QXSCHEMAVERSION (FILENAME VARCHAR(255) NOT NULL PRIMARY KEY, "
      "CHECKSUM VARCHAR(64) NOT NULL, APPLIED TIMESTAMP NOT NULL)");
  backend->Execute(backend->AdaptSchemaStatement(table), {}, table);

  QList<QPair<QString, QByteArray>> steps = Files;
  // by the number of the step, so that step 100 follows step 99; then by name
  const auto numero = [](const QString& File) {
    qsizetype n = 0;
    while (n < File.size() && File.at(n).isDigit())
      ++n;
    return n > 0 ? File.left(n).toLongLong() : -1;
  };
  std::stable_sort(steps.begin(), steps.end(), [&numero](const auto& A, const auto& B) {
    const qint64 a = numero(A.first), b = numero(B.first);
    return a != b ? a < b : A.first < B.first;
  });

  // every applied step must be as it was applied before any step runs
  QHash<QString, QString> applied = AppliedSteps(Database);
  QList<QPair<QString, QString>> resums;
  for (const auto& [file, text] : steps) {
    const auto it = applied.constFind(file);
    if (it == applied.constEnd() || *it == Checksum(text))
      continue;
    if (*it != TextChecksum(text) && !RewordedStep(file, *it))
      throw ESchemaStepChanged(file);
    resums << QPair<QString, QString>{file, Checksum(text)};
  }
  // steps recorded by their whole text get the sum of their statements
  for (const auto& [file, sum] : resums)
    Database.Execute(QStringLiteral("UPDATE QXSCHEMAVERSION SET CHECKSUM = ? WHERE FILENAME = ?"),
                     {TSqlValue{sum, ftString}, TSqlValue{file, ftString}});

  for (const auto& [file, text] : steps) {
    if (applied.contains(file))
      continue;
    const QString sum = Checksum(text);
    int line = 0;
    Database.StartTransaction();
    try {
      const QString lock = backend->ExclusiveLockStatement(QStringLiteral("QXSCHEMAVERSION"));
      if (!lock.isEmpty())
        backend->Execute(lock, {}, lock);
      // another workstation may have applied it meanwhile
      applied = AppliedSteps(Database);
      if (const auto it = applied.constFind(file); it == applied.constEnd()) {
        for (const TSchemaStatement& s : SchemaStatements(text, backend->SchemaTag())) {
          line = s.Line;
          QString proc;
          QList<TSqlValue> args;
          if (!s.Native && ParseExecStatement(s.Sql, {}, proc, args))
            Database.Execute(s.Sql, {});  // a routine of the program
          else
            backend->Execute(s.Native ? s.Sql : backend->AdaptSchemaStatement(s.Sql), {}, s.Sql);
        }
        line = 0;
        Database.Execute(QStringLiteral("INSERT INTO QXSCHEMAVERSION (FILENAME, CHECKSUM, APPLIED) VALUES (?, ?, ?)"),
                         {TSqlValue{file, ftString}, TSqlValue{sum, ftString},
                          TSqlValue{QDateTime::currentDateTime(), ftDateTime}});
        applied.insert(file, sum);
      } else if (*it != sum) {
        throw ESchemaStepChanged(file);
      }
      Database.Commit();
    } catch (const EDBEngineError& e) {
      Database.Rollback();
      const QString where = line > 0 ? QStringLiteral(" (linha %1)").arg(line) : QString();
      throw EDBEngineError(
          e.ErrorCode(),
          QStringLiteral("Erro ao aplicar o arquivo de esquema \"%1\"%2: %3").arg(file, where, e.Message()),
          e.Errors());
    } catch (...) {
      Database.Rollback();
      throw;
    }
  }
}
