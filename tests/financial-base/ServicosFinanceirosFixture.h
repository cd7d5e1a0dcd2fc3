#pragma once
// A logged-in session on company 1 with the entry tables the financial services read
// (made here when no schema step has made them) and the financial parameters at their
// defaults, put back after every test.
#include "ModuleSession.h"
#include "PEuDatas.h"
#include "PEuParam.h"
#include "ParametrosFinanceirosGuard.h"
#include "db/TField.h"
#include <memory>

class ServicosFinanceiros : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    FParametros = std::make_unique<ParametrosFinanceirosGuard>();
    AplicaDefaultsParametros();
    LimpaCacheFeriados();
    const char* tabelas[] = {
        "CREATE TABLE IF NOT EXISTS FTDO (CODCOLIGADA SMALLINT NOT NULL, CODTDO VARCHAR(10) NOT NULL, "
        "EDEVOLUCAO SMALLINT, PRIMARY KEY (CODCOLIGADA, CODTDO))",
        "CREATE TABLE IF NOT EXISTS FCXA (CODCOLIGADA SMALLINT NOT NULL, CODCXA VARCHAR(10) NOT NULL, "
        "CODMOEDA VARCHAR(10), PRIMARY KEY (CODCOLIGADA, CODCXA))",
        "CREATE TABLE IF NOT EXISTS FTB1 (CODCOLIGADA SMALLINT NOT NULL, CODTB1PCN VARCHAR(25) NOT NULL, "
        "PERMITELANC SMALLINT, ATIVO SMALLINT, PRIMARY KEY (CODCOLIGADA, CODTB1PCN))",
        "CREATE TABLE IF NOT EXISTS FLANRATCCU (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, "
        "CODCCUSTO VARCHAR(25) NOT NULL, VALOR NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDLAN, CODCCUSTO))",
        "CREATE TABLE IF NOT EXISTS FLAN (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, PAGREC SMALLINT, "
        "STATUSLAN SMALLINT, NFOUDUP SMALLINT, CODTDO VARCHAR(10), CODCOLCFO SMALLINT, CODCFO VARCHAR(25), "
        "CODFILIAL SMALLINT, CODMOEVALORORIGINAL VARCHAR(10), VALORORIGINAL NUMERIC(15,4), "
        "VALORBAIXADO NUMERIC(15,4), COTACAOINCLUSAO NUMERIC(18,0), COTACAOBAIXA NUMERIC(18,0), "
        "MOEDAVINCULO VARCHAR(10), CODCOLCXA SMALLINT, CODCXA VARCHAR(10), DATAEMISSAO TIMESTAMP, "
        "DATAVENCIMENTO TIMESTAMP, DATABAIXA TIMESTAMP, DATAPREVBAIXA TIMESTAMP, DATACONTABILIZ TIMESTAMP, "
        "DATACHEQUE TIMESTAMP, DATAOP1 TIMESTAMP, DATAOP2 TIMESTAMP, DATAOP3 TIMESTAMP, DATAOP4 TIMESTAMP, "
        "DATAOP5 TIMESTAMP, VALOROP1 NUMERIC(15,4), VALOROP2 NUMERIC(15,4), VALORJUROS NUMERIC(15,4), "
        "VALORDESCONTO NUMERIC(15,4), VALORCAP NUMERIC(15,4), JUROS NUMERIC(15,4), CODCCUSTO VARCHAR(25), "
        "CODTB1PCN VARCHAR(25), CODDEPARTAMENTO VARCHAR(25), PRIMARY KEY (CODCOLIGADA, IDLAN))",
    };
    for (const char* sql : tabelas)
      ExecSQLCommandDB(Db, QString::fromUtf8(sql), {});
    // the entries' currency is a registered one
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      ExecSQLCommandDB(
          Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"), {});
  }
  void TearDown() override
  {
    FParametros.reset();
    LimpaCacheFeriados();
    ModuleSession::TearDown();
  }
  TPECXParametros* Param() { return ParametrosPecuno(); }
  // An entry row; Colunas/Valores fill the columns beyond the key.
  void Lancamento(int IdLan, const QStringList& Colunas, const QVariantList& Valores)
  {
    QString nomes = QStringLiteral("CODCOLIGADA, IDLAN"), marcas = QStringLiteral(":1, :2");
    QVariantList valores{1, IdLan};
    for (int i = 0; i < Colunas.size(); ++i) {
      nomes += QStringLiteral(", ") + Colunas[i];
      marcas += QStringLiteral(", :%1").arg(i + 3);
      valores << Valores[i];
    }
    ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO FLAN (%1) VALUES (%2)").arg(nomes, marcas), valores);
  }
  // The entry open for editing.
  std::unique_ptr<TQXSQuery> AbreLancamento(int IdLan)
  {
    return OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1"), {IdLan}, true);
  }

private:
  std::unique_ptr<ParametrosFinanceirosGuard> FParametros;
};
