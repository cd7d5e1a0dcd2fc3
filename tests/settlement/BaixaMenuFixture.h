#pragma once
// The program logged in on company 1 with customer C0001, the active cash account CX1
// (balances zero), document type NF and receivable 601 of C0001: 1,000.00 due on 10/03/2025, 2.50 of
// interest a day late, on CX1.
#include "CadastrosMenuFixture.h"
#include "QXSBDE.h"
#include "core/Currency.h"

namespace {

class BaixaMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    if (!Valor(QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'")).toInt())
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
    if (!Valor(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")).toInt())
      Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES "
                       "(1, 'C0001', 'Mármores Tijuca', 1, 1)"));
    Exec(
        QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, "
                       "SALDONAOCOMPENSADO) VALUES (1, 'CX1', 'Caixa', 1, 0, 0)"));
    Exec(
        QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC) VALUES (1, 'NF', 'Nota Fiscal', 3)"));
    Receber(601, QStringLiteral("NF-601"), 1000);
  }
  // An open receivable of C0001 due on 10/03/2025 on CX1.
  void Receber(int IdLan, const QString& Numero, double Original)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODCOLCFO, CODCFO, PAGREC, STATUSLAN, "
                         "NUMERODOCUMENTO, DATAVENCIMENTO, DATAEMISSAO, VALORORIGINAL, CODFILIAL, "
                         "CODMOEVALORORIGINAL, CODCOLCXA, CODCXA, JUROSDIA, TIPOJUROSDIA, HISTORICO, CODTDO) "
                         "VALUES (1, :1, 1, 'C0001', 1, 0, :2, :3, :4, :5, 1, 'R$', 1, 'CX1', 2.5, 1, "
                         "'Venda de chapas', 'NF')"),
                     {IdLan, Numero, QDate(2025, 3, 10).startOfDay(), QDate(2025, 2, 10).startOfDay(), Original});
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }
  Currency Moeda(const QString& Sql, const QVariantList& Valores = {})
  {
    const QVariant v = Valor(Sql, Valores);
    return v.isNull() ? Currency() : Currency(v.toDouble());
  }
  // Both balances of CX1 together.
  Currency SaldoCX1()
  {
    return Moeda(
        QStringLiteral("SELECT SALDOINSTANTANEO + SALDONAOCOMPENSADO FROM FCXA WHERE CODCOLIGADA = 1 AND "
                       "CODCXA = 'CX1'"));
  }
  // The remainder left by entry IdLan: its IDLAN, 0 when none.
  int Parcela(int IdLan)
  {
    return Valor(QStringLiteral("SELECT IDLAN FROM FLAN WHERE CODCOLIGADA = 1 AND IDBAIXAPARCIAL = :1"), {IdLan})
        .toInt();
  }
};

}  // namespace
