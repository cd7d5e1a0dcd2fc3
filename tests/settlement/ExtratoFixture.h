/*
 * Lets tests post cash-statement lines through the TfPEmXCx module and check the account balances
 * against them. SetUp sets the global database name and system code, then creates the accounts and
 * last the module; TearDown destroys the module before it restores those globals. Linha works on
 * the module's own data set, while the reading helpers query the database directly.
 */
#pragma once
// The cash-statement module over company 1 with branch 1 and the cash accounts CX1 and CX2
// (active, balances zero).
#include "PEmXCx.h"
#include "PEuXCx.h"
#include "../products-parties/NovoCampoCompl.h"
#include "PLmCampoCompl.h"
#include "QXSMidas.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "ServicosFinanceirosFixture.h"
#include "UiScript.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <memory>

// A complement column of the statement lines (text of 20), made as the company makes it,
// with its default value when one is given.
inline void CampoComplementarExtrato(const QString& Nome, const QString& Default = QString())
{
  NovoCampoCompl(QStringLiteral("F"), QStringLiteral("FXCXCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDXCX")}, Nome, Nome, int(tcAlfanumerico), 20,
                 Default);
}

class Extrato : public ServicosFinanceiros {
protected:
  void SetUp() override
  {
    ServicosFinanceiros::SetUp();
    FBanco = DefaultDatabaseName;
    FSistema = CodSistema;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    CodSistema = QStringLiteral("F");
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1"), {}))
      ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')"),
                       {});
    Conta(QStringLiteral("CX1"));
    Conta(QStringLiteral("CX2"));
    M = std::make_unique<TfPEmXCx>();
    // The condition matches no row, so the module's statement starts empty.
    M->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
  }
  void TearDown() override
  {
    // The module goes first, while the database name and system code it was created under still
    // hold.
    M.reset();
    DefaultDatabaseName = FBanco;
    CodSistema = FSistema;
    ServicosFinanceiros::TearDown();
  }
  void Conta(const QString& Codigo, const QString& Extra = QString())
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, "
                                    "SALDONAOCOMPENSADO) VALUES (1, :1, :2, 1, 0, 0)"),
                     {Codigo, Codigo});
    // Extra is the raw SET list of an UPDATE, such as "ULTIMOCHEQUE = '000100'". The row is found
    // by code alone, whatever its company.
    if (!Extra.isEmpty())
      ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET %1 WHERE CODCXA = :1").arg(Extra), {Codigo});
  }
  static QDate Dia() { return QDate(2025, 3, 10); }
  // Days since 30/12/1899, the day zero of TDateTime: 10/03/2025 gives 45726.
  static double Serial(const QDate& D) { return double(QDate(1899, 12, 30).daysTo(D)); }
  // A new line of CX1 on Dia(), branch 1, document "1", then the pairs given; posted.
  void Linha(const TValoresCampos& Valores)
  {
    TDataSet* d = M->qExtrato;
    d->Append();
    d->FieldByName(QStringLiteral("CODCXA"))->SetAsString(QStringLiteral("CX1"));
    d->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
    d->FieldByName(QStringLiteral("DATA"))->SetAsDateTime(Dia().startOfDay());
    d->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->SetAsString(QStringLiteral("1"));
    // Applied after the defaults, so a pair may replace them: CODCXA "CX2" moves the line to the
    // other account. TIPO and VALOR have no default here.
    M->XCx()->AtribuiValoresCampos(d, Valores);
    d->Post();
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }
  Currency Moeda(const QString& Sql, const QVariantList& Valores = {})
  {
    const QVariant v = Valor(Sql, Valores);
    // Null, as from a SUM over no rows, counts as zero.
    return v.isNull() ? Currency() : Currency(v.toDouble());
  }
  Currency Saldo(const QString& Conta, bool Instantaneo)
  {
    return Moeda(QStringLiteral("SELECT %1 FROM FCXA WHERE CODCOLIGADA = 1 AND CODCXA = :1")
                     .arg(Instantaneo ? QStringLiteral("SALDOINSTANTANEO") : QStringLiteral("SALDONAOCOMPENSADO")),
                 {Conta});
  }
  // Accounts whose balances differ from the sums of their lines by state (to the ten-thousandth:
  // SQLite keeps NUMERIC as a double).
  int ContasDivergentes()
  {
    // Compensated lines must add up to SALDOINSTANTANEO and the others to SALDONAOCOMPENSADO. An
    // account with one open line of -5 and both balances at 0 counts as 1, and an account wrong in
    // both balances still counts once. ISNULL turns the sum of an account without lines into 0.
    return Valor(
               QStringLiteral("SELECT COUNT(*) FROM FCXA C WHERE C.CODCOLIGADA = 1 AND ("
                              "ABS(ISNULL(C.SALDOINSTANTANEO, 0) - (SELECT ISNULL(SUM(X.VALOR), 0) FROM FXCX X WHERE "
                              "X.CODCOLCXA = C.CODCOLIGADA AND X.CODCXA = C.CODCXA AND X.COMPENSADO = 1)) > 0.00005 OR "
                              "ABS(ISNULL(C.SALDONAOCOMPENSADO, 0) - (SELECT ISNULL(SUM(X.VALOR), 0) FROM FXCX X WHERE "
                              "X.CODCOLCXA = C.CODCOLIGADA AND X.CODCXA = C.CODCXA AND X.COMPENSADO = 0)) > 0.00005)"))
        .toInt();
  }
  // Counts the lines of every company and account.
  int Linhas() { return Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(); }

  // Holds the module only between SetUp and TearDown.
  std::unique_ptr<TfPEmXCx> M;

private:
  QString FBanco, FSistema;
};
