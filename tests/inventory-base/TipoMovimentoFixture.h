#pragma once
#include "ModuleSession.h"
#include "MDCacheTMV.h"
#include "db/TDatabase.h"
#include "QXSBDE.h"
#include <memory>
#include <QtCore/QMap>

// The movement-type tables with a few more columns of each kind, and a way to add types.
class TipoMovimentoSession : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    // Columns of each kind that the schema's tables lack, added to them; the other
    // tables are made only where the schema has none.
    const char* extras[][2] = {
        {"TTMV", "USAPRATELEIRAIT SMALLINT"},
        {"TTMV", "PERCENTUAL FLOAT"},
        {"TTMV", "VALORMINIMO NUMERIC(15,4)"},
        {"TITMTMV", "NUMCASASDEC INTEGER"},
        {"TITMTMV", "FATOR FLOAT"},
        {"TITMTMV", "VALORPADRAO NUMERIC(15,4)"},
        {"TITMTMV", "QTXPED INTEGER"},
        {"TTMVEXT", "OBSERVACAO TEXT"},
        {"TTMVEXT", "RELACIONARNOTAS SMALLINT"},
        {"TTMVEXT", "TAXA FLOAT"},
        {"TTMVEXT", "LIMITE NUMERIC(15,2)"},
    };
    for (const auto& e : extras) {
      const QString coluna = QString::fromLatin1(e[1]);
      if (!ColunaDoTipo(coluna.section(u' ', 0, 0)))
        Db->Execute(QStringLiteral("ALTER TABLE %1 ADD %2").arg(QLatin1String(e[0]), coluna), {});
    }
    if (!ExisteTabela(Db, QStringLiteral("DTRIBUTO")))
      Db->Execute(QStringLiteral("CREATE TABLE DTRIBUTO (CODCOLIGADA SMALLINT NOT NULL, CODTRB VARCHAR(10) NOT NULL, "
                                 "ACHARALIQUOTA VARCHAR(1), ALIQUOTA NUMERIC(15,4), TIPOTRIBFISC VARCHAR(5), "
                                 "PRIMARY KEY (CODCOLIGADA, CODTRB))"),
                  {});
  }

  // True when one of the three parameter tables has the column.
  bool ColunaDoTipo(const QString& Coluna)
  {
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"}) {
      std::unique_ptr<TQXSQuery> q =
          OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(t)), {});
      if (q->FindField(Coluna))
        return true;
    }
    return false;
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
