#pragma once
#include "ModuleSession.h"
#include "MDCacheTMV.h"
#include "db/TDatabase.h"
#include "QXSBDE.h"
#include "SchemaFiles.h"
#include <memory>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <gtest/gtest.h>

// The tables the program's schema creates.
inline const QSet<QString>& TabelasDoEsquema()
{
  static const QSet<QString> tabelas = [] {
    QSet<QString> t;
    static const QRegularExpression criacao(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const auto& arquivo : SchemaFiles())
      for (auto it = criacao.globalMatch(QString::fromUtf8(arquivo.second)); it.hasNext();)
        t.insert(it.next().captured(1).toUpper());
    return t;
  }();
  return tabelas;
}

// Whether a fixture may add the column to the table: not to a table the program's schema
// creates (that fails the test), but to the complementary tables, which hold the user's own
// fields.
inline bool FixturePodeAcrescentar(const QString& Tabela, const QString& Coluna)
{
  const QString tabela = Tabela.toUpper(), coluna = tabela + u'.' + Coluna.toUpper();
  if (!TabelasDoEsquema().contains(tabela) || tabela.endsWith(QLatin1String("COMPL")))
    return true;
  ADD_FAILURE() << "the fixture would add " << coluna.toStdString()
                << " to a table of the program's schema: add the column to the schema instead";
  return false;
}

// The movement-type tables as the program creates them, and a way to add types.
class TipoMovimentoSession : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    if (!ExisteTabela(Db, QStringLiteral("DTRIBUTO")))
      Db->Execute(QStringLiteral("CREATE TABLE DTRIBUTO (CODCOLIGADA SMALLINT NOT NULL, CODTRB VARCHAR(10) NOT NULL, "
                                 "ACHARALIQUOTA VARCHAR(1), ALIQUOTA NUMERIC(15,4), TIPOTRIBFISC VARCHAR(5), "
                                 "PRIMARY KEY (CODCOLIGADA, CODTRB))"),
                  {});
  }

  // The one of the three parameter tables that has the column (TTMV first); empty when none.
  QString TabelaDoTipo(const QString& Coluna)
  {
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"}) {
      std::unique_ptr<TQXSQuery> q =
          OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(t)), {});
      if (q->FindField(Coluna))
        return QLatin1String(t);
    }
    return QString();
  }

  // A type with rows in the three tables; Header holds columns of any of them beside the
  // key, each written to the table that has it.
  void InsereTipo(int CodColigada, const QString& CodTmv, const QMap<QString, QVariant>& Header = {},
                  bool ComExtensao = true)
  {
    QMap<QString, QMap<QString, QVariant>> porTabela;
    for (auto it = Header.cbegin(); it != Header.cend(); ++it) {
      const QString tabela = TabelaDoTipo(it.key());
      porTabela[tabela.isEmpty() ? QStringLiteral("TTMV") : tabela].insert(it.key(), it.value());
    }
    QStringList tabelas{QStringLiteral("TTMV"), QStringLiteral("TITMTMV")};
    if (ComExtensao || porTabela.contains(QStringLiteral("TTMVEXT")))
      tabelas << QStringLiteral("TTMVEXT");
    for (const QString& tabela : tabelas) {
      QStringList colunas{QStringLiteral("CODCOLIGADA"), QStringLiteral("CODTMV")};
      QStringList marcas{QStringLiteral(":1"), QStringLiteral(":2")};
      QVariantList valores{CodColigada, CodTmv};
      const QMap<QString, QVariant> linha = porTabela.value(tabela);
      for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
        colunas << it.key();
        valores << it.value();
        marcas << QStringLiteral(":%1").arg(valores.size());
      }
      Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(u','), marcas.join(u',')),
           valores);
    }
  }

  // Assignments "COL = value, ..." of type columns, each run on the table that has the
  // column; of every type, or of CodTmv alone.
  void AtualizaTipo(const QString& Atribuicoes, const QString& CodTmv = QString())
  {
    for (const QString& a : Atribuicoes.split(u',', Qt::SkipEmptyParts)) {
      const QString tabela = TabelaDoTipo(a.section(u'=', 0, 0).trimmed());
      const QString sql = QStringLiteral("UPDATE %1 SET %2").arg(tabela.isEmpty() ? QStringLiteral("TTMV") : tabela, a);
      if (CodTmv.isEmpty())
        Exec(sql);
      else
        Exec(sql + QStringLiteral(" WHERE CODTMV = :1"), {CodTmv});
    }
  }
};
