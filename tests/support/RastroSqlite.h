#pragma once
#include "db/TDatabase.h"
#include "db/sqlite/SqliteBackend.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <sqlite3.h>
#include <vector>

namespace qxtest {

// The texts (trimmed) of the statements a SQLite connection runs while this lives. On another
// backend nothing is recorded and Ativo() is false, so a test checks the counts on SQLite only.
class TRastroSqlite {
public:
  explicit TRastroSqlite(TDatabase* Db) : FSqlite(dynamic_cast<TSqliteBackend*>(Db->Backend()))
  {
    if (FSqlite)
      sqlite3_trace_v2(FSqlite->Handle(), SQLITE_TRACE_STMT, &TRastroSqlite::Anota, this);
  }
  ~TRastroSqlite()
  {
    if (FSqlite)
      sqlite3_trace_v2(FSqlite->Handle(), 0, nullptr, nullptr);
  }
  TRastroSqlite(const TRastroSqlite&) = delete;
  TRastroSqlite& operator=(const TRastroSqlite&) = delete;

  bool Ativo() const { return FSqlite != nullptr; }
  void Zera() { FComandos.clear(); }
  const std::vector<QString>& Comandos() const { return FComandos; }

  // The statements recorded, without transaction control, pragmas and triggers' comments.
  std::vector<QString> SemControle() const
  {
    static const QRegularExpression controle(QStringLiteral("^(BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE|PRAGMA)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    std::vector<QString> r;
    for (const QString& c : FComandos)
      if (!c.startsWith(QLatin1String("--")) && !controle.match(c).hasMatch())
        r.push_back(c);
    return r;
  }

  // How many of the recorded statements match.
  int Conta(const QRegularExpression& Padrao) const
  {
    int n = 0;
    for (const QString& c : FComandos)
      n += Padrao.match(c).hasMatch() ? 1 : 0;
    return n;
  }

  // How many start with the text, in any case.
  int ContaInicio(QLatin1String Inicio) const
  {
    int n = 0;
    for (const QString& c : FComandos)
      n += c.startsWith(Inicio, Qt::CaseInsensitive) ? 1 : 0;
    return n;
  }

private:
  static int Anota(unsigned, void* Rastro, void*, void* Texto)
  {
    static_cast<TRastroSqlite*>(Rastro)->FComandos.push_back(
        QString::fromUtf8(static_cast<const char*>(Texto)).trimmed());
    return 0;
  }

  TSqliteBackend* FSqlite;
  std::vector<QString> FComandos;
};

}  // namespace qxtest
