#include "ColunasTipoMov.h"
#include "ModuleSession.h"
#include "db/TDatabase.h"
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace {

struct ColunaLida {
  QString Tipo;
  QString Default;
};

class TabelasTipoMov : public ModuleSession {
protected:
  // The columns of a table as the database declares them: type and default of a new row.
  QMap<QString, ColunaLida> Colunas(const QString& Tabela)
  {
    const QString sql =
        IsPostgreSQL() ? QStringLiteral(
                             "SELECT upper(a.attname), format_type(a.atttypid, a.atttypmod), pg_get_expr(d.adbin, "
                             "d.adrelid) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid LEFT JOIN "
                             "pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE c.relname = lower(?) "
                             "AND c.relnamespace = (SELECT n.oid FROM pg_namespace n WHERE n.nspname = "
                             "current_schema()) AND a.attnum > 0 AND NOT a.attisdropped")
                       : QStringLiteral("SELECT upper(name), upper(type), dflt_value FROM pragma_table_info(?)");
    QMap<QString, ColunaLida> r;
    static const QRegularExpression texto(QStringLiteral("^'(.*)'(::.*)?$"));
    for (const QVariantList& l : qxtest::SelectAll(*Db, sql, {{Tabela, ftString}})) {
      QString padrao = l.value(2).toString();
      if (const auto m = texto.match(padrao); m.hasMatch())
        padrao = m.captured(1);
      r.insert(l.value(0).toString(), {l.value(1).toString(), padrao});
    }
    return r;
  }
  // The declared type as the backend shows it.
  QString NoBanco(const QString& Tipo) const
  {
    if (!IsPostgreSQL())
      return Tipo;
    QString t = Tipo.toLower();
    t.replace(QStringLiteral("varchar"), QStringLiteral("character varying"));
    t.replace(QStringLiteral("timestamp"), QStringLiteral("timestamp without time zone"));
    return t;
  }
};

// Every column of the three parameter tables and of the seven companion tables, with its
// type, width and the default of a new row; the tables hold no column beyond the lists
// (the user rights keep their quotation and audit columns too).
TEST_P(TabelasTipoMov, ColumnsOfTheTenTables)
{
  QMap<QString, QMap<QString, ColunaLida>> lidas;
  QMap<QString, int> listadas;
  for (const ColunaTipoMov& c : kColunasTipoMov) {
    const QString tabela = QLatin1String(c.Tabela), coluna = QLatin1String(c.Coluna);
    if (!lidas.contains(tabela))
      lidas.insert(tabela, Colunas(tabela));
    const QMap<QString, ColunaLida>& t = lidas[tabela];
    ++listadas[tabela];
    ASSERT_TRUE(t.contains(coluna)) << c.Tabela << '.' << c.Coluna;
    EXPECT_EQ(t[coluna].Tipo, NoBanco(QLatin1String(c.Tipo))) << c.Tabela << '.' << c.Coluna;
    EXPECT_EQ(t[coluna].Default, QString::fromUtf8(c.Default)) << c.Tabela << '.' << c.Coluna;
  }
  EXPECT_EQ(listadas.size(), 10);
  EXPECT_EQ(listadas.value(QStringLiteral("TTMV")) + listadas.value(QStringLiteral("TITMTMV")) +
                listadas.value(QStringLiteral("TTMVEXT")),
            747);
  for (auto it = listadas.cbegin(); it != listadas.cend(); ++it)
    if (it.key() != u"TUSRTMV") {
      EXPECT_EQ(lidas[it.key()].size(), it.value()) << qPrintable(it.key());
    }
}

// Every column of the ten tables and of the accounting tables has its caption in the data
// dictionary, and each table its title; the long captions of the forms are kept whole.
TEST_P(TabelasTipoMov, EveryColumnHasItsCaption)
{
  QHash<QString, QString> legendas;
  for (const QVariantList& l : qxtest::SelectAll(*Db, QStringLiteral("SELECT TABELA, COLUNA, DESCRICAO FROM GCAMPOS")))
    legendas.insert(l.value(0).toString() + u'.' + l.value(1).toString(), l.value(2).toString());
  QSet<QString> tabelas{QStringLiteral("CPARAM"), QStringLiteral("CLOTE")};
  for (const ColunaTipoMov& c : kColunasTipoMov) {
    tabelas << QLatin1String(c.Tabela);
    EXPECT_FALSE(legendas.value(QLatin1String(c.Tabela) + u'.' + QLatin1String(c.Coluna)).isEmpty())
        << c.Tabela << '.' << c.Coluna;
  }
  for (const QString& t : tabelas) {
    EXPECT_FALSE(legendas.value(t + QStringLiteral(".#")).isEmpty()) << qPrintable(t);
    for (const QString& c : Colunas(t).keys())
      EXPECT_FALSE(legendas.value(t + u'.' + c).isEmpty()) << qPrintable(t) << '.' << qPrintable(c);
  }
  EXPECT_EQ(legendas.value(QStringLiteral("TITMTMV.USARELACPRODFORN")),
            QStringLiteral("Visualizar apenas produtos relacionados com o Cliente / Fornecedor"));
  EXPECT_EQ(legendas.value(QStringLiteral("TTMV.NOME")), QStringLiteral("Nome"));
}

// The accounting parameters and batches hold what the movement types and the accounting
// postings read and write; a batch code is unique per company.
TEST_P(TabelasTipoMov, AccountingParametersAndBatches)
{
  const QMap<QString, ColunaLida> param = Colunas(QStringLiteral("CPARAM"));
  EXPECT_EQ(param.keys(), (QStringList{"CODCOLIGADA", "ID", "INTEIRO", "TEXTO"}));
  const QMap<QString, ColunaLida> lote = Colunas(QStringLiteral("CLOTE"));
  EXPECT_EQ(lote.keys(), (QStringList{"CODCOLIGADA", "CODLOTE", "DATAFINAL", "DATAINICIAL", "DESCRICAO",
                                      "INTEGRAAPLICACAO", "VALOR"}));
  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, DESCRICAO, INTEGRAAPLICACAO) VALUES (1, 7, 'Vendas', 'T')");
  EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT VALOR FROM CLOTE")).value(0).value(0).toDouble(), 0.0);
  EXPECT_ANY_THROW(
      Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, DESCRICAO, INTEGRAAPLICACAO) VALUES (1, 7, 'Outro', 'T')"));
}

QX_INSTANTIATE_DB_TEST(TabelasTipoMov);

}  // namespace
