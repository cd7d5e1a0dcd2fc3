#pragma once
#include "CampoComplFixture.h"
#include "MDContabParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "RAmCCusto.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtCore/QStringList>

// Cost centres of company 1 under the mask "##.##.###", company 2 under another mask; the
// entries table refers to the cost centres by a real foreign key.
class CCustoSession : public RegistrosSession {
protected:
  void SetUp() override
  {
    RegistrosSession::SetUp();
    // a dialog no test answers fails the test instead of waiting
    Base = std::make_unique<qxui::Script>();
    Exec(QStringLiteral("UPDATE GCCUPAR SET MASCARACC = '##.##.###' WHERE CODCOLIGADA = 1"));
    Exec(QStringLiteral("INSERT INTO GCCUPAR (CODCOLIGADA, MASCARACC, LOOKUPTODOS) VALUES (2, '#.##', 'T')"));
    FMascara = ColigadaAtual.MascaraCC;
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    ColigadaAtual.MascaraCC = QStringLiteral("##.##.###");
    if (!ExisteTabela(Main.get(), QStringLiteral("FLAN")))
      Exec(
          QStringLiteral("CREATE TABLE FLAN (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, CODCCUSTO "
                         "VARCHAR(25), PRIMARY KEY (CODCOLIGADA, IDLAN), FOREIGN KEY (CODCOLIGADA, CODCCUSTO) "
                         "REFERENCES GCCUSTO (CODCOLIGADA, CODCCUSTO))"));
  }
  void TearDown() override
  {
    ColigadaAtual.MascaraCC = FMascara;
    UserRightProc = FDireitos;
    // the account readers keep rows of this database
    LimpaCacheContas();
    Base.reset();
    RegistrosSession::TearDown();
  }
  // Cost centres of company 1 (code = short code, active, accepting entries).
  void CentrosCusto(const QStringList& Codigos, int Coligada = 1)
  {
    for (const QString& c : Codigos)
      Exec(QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO, PERMITELANC) "
                          "VALUES (:1, :2, :3, :4, 'T', 'T')"),
           {Coligada, c, QStringLiteral("Centro ") + c, c});
  }
  QStringList Codigos(int Coligada = 1)
  {
    QStringList r;
    auto q = OpenSQLQuery(QStringLiteral("SELECT CODCCUSTO FROM GCCUSTO WHERE CODCOLIGADA = :1 ORDER BY CODCCUSTO"),
                          {Coligada});
    for (; !q->Eof(); q->Next())
      r << q->Fields(0)->AsString();
    return r;
  }
  int Conta(const QString& Sql) { return Valor(Sql).toInt(); }
  // The chart of accounts: 1.1.01 requires apportionment, 1.1.02 does not.
  void PlanoDeContas()
  {
    if (!ExisteTabela(Main.get(), QStringLiteral("CCONTA")))
      Exec(
          QStringLiteral("CREATE TABLE CCONTA (CODCOLIGADA SMALLINT NOT NULL, CODCONTA VARCHAR(40) NOT NULL, "
                         "DESCRICAO VARCHAR(60), RATEIO VARCHAR(1), ANALITICA SMALLINT, PRIMARY KEY (CODCOLIGADA, "
                         "CODCONTA))"));
    Exec(
        QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, RATEIO, ANALITICA) VALUES (1, "
                       "'1.1.01', 'Despesas rateadas', '1', 1), (1, '1.1.02', 'Despesas', '0', 1)"));
  }
  // Management accounts of company 1 with their short codes.
  void ContasGerenciais()
  {
    if (!ExisteTabela(Main.get(), QStringLiteral("CGERENCIA")))
      Exec(
          QStringLiteral("CREATE TABLE CGERENCIA (CODCOLIGADA SMALLINT NOT NULL, CODCONTA VARCHAR(40) NOT NULL, "
                         "DESCRICAO VARCHAR(60), REDUZIDO VARCHAR(20), ANALITICA SMALLINT, PRIMARY KEY "
                         "(CODCOLIGADA, CODCONTA))"));
    Exec(
        QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, "
                       "'G1', 'Vendas', 'R1', 1), (1, 'G2', 'Compras', 'R2', 1), (1, 'G3', 'Serviços', 'R3', 1)"));
  }
  std::unique_ptr<qxui::Script> Base;

private:
  QString FMascara;
  TUserRightProc FDireitos;
};
