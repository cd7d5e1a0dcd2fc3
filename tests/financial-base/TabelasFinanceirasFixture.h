#pragma once
// The session of ServicosFinanceiros with the columns and tables of entries, relations and
// movements that the checks read: each table is made when no schema step made it, and only
// the columns it lacks are added. Customers/suppliers are the program's own.
#include "QXSBusiness.h"
#include "ServicosFinanceirosFixture.h"

class TabelasFinanceiras : public ServicosFinanceiros {
protected:
  void SetUp() override
  {
    ServicosFinanceiros::SetUp();
    Garante("FLAN", {},
            {"CLASSIFICACAO SMALLINT", "CODRECEITA VARCHAR(10)", "VALORBASEIRRF NUMERIC(15,4)",
             "VALORIRRF NUMERIC(15,4)", "VALORINSS NUMERIC(15,4)", "IDMOV INTEGER", "IDFAT INTEGER",
             "STATUSEXTRATO SMALLINT", "LIBAUTORIZADA SMALLINT", "TEMCHEQUEPARCIAL SMALLINT",
             "STATUSEXPORTACAO SMALLINT"});
    Garante("FTDO", {},
            {"USARPARAMETROSGERAIS SMALLINT", "GERAREXTCOMPNABAIXA SMALLINT", "NAOCONTABILIZABX0 SMALLINT"});
    // relations name real entries
    Garante("FRELLAN",
            "CREATE TABLE FRELLAN (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDLANREL INTEGER NOT NULL, "
            "TIPOREL SMALLINT NOT NULL, PRIMARY KEY (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL), "
            "FOREIGN KEY (CODCOLIGADA, IDLAN) REFERENCES FLAN (CODCOLIGADA, IDLAN), "
            "FOREIGN KEY (CODCOLIGADA, IDLANREL) REFERENCES FLAN (CODCOLIGADA, IDLAN))",
            {});
    Garante("FREPASSE",
            "CREATE TABLE FREPASSE (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDLANREPASSE INTEGER, "
            "PRIMARY KEY (CODCOLIGADA, IDLAN))",
            {});
    Garante("FEMPRESTIMOREL",
            "CREATE TABLE FEMPRESTIMOREL (CODCOLIGADA SMALLINT NOT NULL, IDEMPRESTIMO INTEGER NOT NULL, IDLAN INTEGER "
            "NOT NULL, PRIMARY KEY (CODCOLIGADA, IDEMPRESTIMO, IDLAN))",
            {});
    Garante("FIRRF",
            "CREATE TABLE FIRRF (CODRECEITA VARCHAR(10) NOT NULL, CODRECEITAOFICIAL VARCHAR(10), ALIQUOTA "
            "NUMERIC(15,4), PRIMARY KEY (CODRECEITA))",
            {});
    Garante("TMOV",
            "CREATE TABLE TMOV (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, CODTMV VARCHAR(10), "
            "STATUS VARCHAR(1), PRIMARY KEY (CODCOLIGADA, IDMOV))",
            {"IDMOVLCTPECUNO INTEGER", "NUMEROLCTGERADO INTEGER", "NUMEROLCTABERTO INTEGER", "GEROUFATURA SMALLINT"});
  }
  // Makes the table with Ddl when missing, then adds the columns (name and type) it lacks.
  void Garante(const char* Tabela, const char* Ddl, std::initializer_list<const char*> Colunas)
  {
    const QString tabela = QString::fromLatin1(Tabela);
    if (!ExisteTabela(Db, tabela))
      Db->Execute(QString::fromLatin1(Ddl), {});
    for (const char* c : Colunas) {
      const QString coluna = QString::fromLatin1(c);
      if (!CampoExisteNaTabela(tabela, coluna.section(u' ', 0, 0)))
        Db->Execute(QStringLiteral("ALTER TABLE %1 ADD %2").arg(tabela, coluna), {});
    }
  }
  // A customer/supplier of company Coligada with the columns given.
  // A customer/supplier row; the required name and kind are the code and 3 unless given.
  void CliFor(int Coligada, const QString& CodCfo, QStringList Colunas = {}, QVariantList Valores = {})
  {
    if (!Colunas.contains(QStringLiteral("NOMEFANTASIA"))) {
      Colunas << QStringLiteral("NOMEFANTASIA");
      Valores << CodCfo;
    }
    if (!Colunas.contains(QStringLiteral("PAGREC"))) {
      Colunas << QStringLiteral("PAGREC");
      Valores << 3;
    }
    Insere(QStringLiteral("FCFO"), QStringList{QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO")} + Colunas,
           QVariantList{Coligada, CodCfo} + Valores);
  }
  void Insere(const QString& Tabela, const QStringList& Colunas, const QVariantList& Valores)
  {
    QStringList marcas;
    for (int i = 1; i <= Colunas.size(); ++i)
      marcas << QStringLiteral(":%1").arg(i);
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Tabela, Colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                     Valores);
  }
};
