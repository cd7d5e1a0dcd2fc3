#pragma once
#include "ModuleSession.h"
#include "db/TDatabase.h"

// The product columns the product cache reads, as "NAME TYPE".
inline QStringList ColunasProdutoCache()
{
  QStringList prd;
  for (const char* c :
       {"CODUNDCONTROLE", "CODUNDCOMPRA",   "CODUNDVENDA",     "CODTIP",         "CODTB1FAT",    "CODTB2FAT",
        "CODTB3FAT",      "CODTB4FAT",      "CODTB5FAT",       "CODMOEPRECO1",   "CODMOEPRECO2", "CODMOEPRECO3",
        "CODMOEPRECO4",   "CODMOEPRECO5",   "CODIGOPRD",       "CODIGOREDUZIDO", "NOMEFANTASIA", "DESCRICAOAUX",
        "CODGRD",         "NUMNOFABRIC",    "CODFAB",          "TIPO",           "DESCRICAO",    "REFERENCIACP",
        "NUMEROCCF",      "CODIGOAUXILIAR", "MASCARANUMSERIE", "CODGRUPO",       "CODGRUPOBEM",  "TRIBUTACAOECF",
        "CODIGOIRRF",     "CODTBORCAMENTO"})
    prd << QString::fromLatin1(c) + QStringLiteral(" VARCHAR(40)");
  for (const char* c : {"PRECO1",           "PRECO2",
                        "PRECO3",           "PRECO4",
                        "PRECO5",           "CUSTOREPOSICAO",
                        "CUSTOREPOSICAOB",  "MULTIPLOPRD",
                        "MULTIPLOPRDVENDA", "PESOLIQUIDO",
                        "PESOBRUTO",        "PONTODEPEDIDO1",
                        "PONTODEPEDIDO2",   "PONTODEPEDIDO3",
                        "ESTOQUEMINIMO1",   "ESTOQUEMINIMO2",
                        "ESTOQUEMINIMO3",   "ESTOQUEMAXIMO1",
                        "ESTOQUEMAXIMO2",   "ESTOQUEMAXIMO3",
                        "TOLERANCIAINF",    "TOLERANCIASUP",
                        "DEDUCAOIRRF",      "CUSTOMEDIO",
                        "PERCENTBASEINSS",  "PERCBASEINSSEMPREGADO",
                        "TOLINFPRECO",      "TOLSUPPRECO"})
    prd << QString::fromLatin1(c) + QStringLiteral(" NUMERIC(15,4)");
  for (const char* c :
       {"USANUMDECPRECO", "NUMDECPRECO", "CONTROLADOPORLOTE", "TIPOCALCULOCUSTO", "USANUMSERIE", "CUSTOPADRAO",
        "ULTIMONIVEL", "PRODUTOEPI", "VALIDADEMINIMA", "ISSDEVIDOMUNICIPIOCLIENTE", "QTDEVOLUME"})
    prd << QString::fromLatin1(c) + QStringLiteral(" INTEGER");
  return prd;
}

// The registries the module's caches and lookups read, with the columns they read.
class ReferenciaSession : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    QStringList prd{QStringLiteral("CODCOLIGADA SMALLINT NOT NULL"), QStringLiteral("IDPRD INTEGER NOT NULL")};
    prd << ColunasProdutoCache();
    prd << QStringLiteral("PRIMARY KEY (CODCOLIGADA, IDPRD)");
    Db->Execute(QStringLiteral("CREATE TABLE TPRD (%1)").arg(prd.join(QStringLiteral(", "))), {});

    const char* ddl[] = {
        "CREATE TABLE TTRBPRD (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, CODTRB VARCHAR(10) NOT NULL, "
        "ALIQUOTA NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDPRD, CODTRB))",
        "CREATE TABLE TPRDCFO (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, CODCOLCFO SMALLINT NOT NULL, "
        "CODCFO VARCHAR(25) NOT NULL, CODIGOIRRF VARCHAR(10), DEDUCAOIRRF NUMERIC(15,4), "
        "PRIMARY KEY (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO))",
        "CREATE TABLE TPRDLOCBASE (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, CODFILIAL SMALLINT NOT "
        "NULL, CODLOC VARCHAR(15) NOT NULL, NIVEL INTEGER, ALOCACAO VARCHAR(20), SALDODESEJADO NUMERIC(15,4), "
        "PRIMARY KEY (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC))",
        "DROP TABLE IF EXISTS FTDO",
        "CREATE TABLE FTDO (CODCOLIGADA SMALLINT NOT NULL, CODTDO VARCHAR(10) NOT NULL, SEPARADORSEQ VARCHAR(1), "
        "TIPOSEQ VARCHAR(1), ULTIMONUMERO VARCHAR(20), EDEVOLUCAO INTEGER, PRIMARY KEY (CODCOLIGADA, CODTDO))",
    };
    for (const char* s : ddl)
      Db->Execute(QString::fromLatin1(s), {});
  }
};
