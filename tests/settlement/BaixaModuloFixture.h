/*
 * Builds open entries and cheques directly in the tables, settles or reverses them through TBxLan
 * and reads the outcome back by SQL. Entrada completes the columns a test gives with defaults, and
 * Cheque builds on it. Baixa and CancelaBaixa turn an Exception into its message, so a test
 * compares text instead of catching. SetUp changes the global database name and system code, and
 * TearDown has to put them back for the tests that follow.
 */
#pragma once
// Company 1 with customer C1, supplier F1, document type NF and the cash account CX1 (active,
// balances zero); entries settled and reversed through the settlement facade.
#include "MDPlugins.h"
#include "PEmActions.h"
#include "PEuBxLan.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "TabelasFinanceirasFixture.h"
#include "TodosOsDireitos.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <functional>
#include <memory>

// A plug-in command for the length of a test.
struct ComandoTeste {
  ComandoTeste(const QString& Evento, const TNotifyEvent& Acao)
  {
    // The owner is set only around Add, so that this command alone is registered under this
    // object. The destructor removes by the same address, so the object must not be copied.
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~ComandoTeste() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

class BaixaModulo : public TabelasFinanceiras {
protected:
  static QDate Vencimento() { return QDate(2025, 3, 10); }  // a Monday
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    // Saved after the base SetUp, so these are the values the base left; TearDown restores them
    // before the base TearDown runs.
    FBanco = DefaultDatabaseName;
    FSistema = CodSistema;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    CodSistema = QStringLiteral("F");
    CliFor(1, QStringLiteral("F1"), {"PAGREC", "ATIVO"}, {2, 1});
    CliFor(1, QStringLiteral("C1"), {"PAGREC", "ATIVO"}, {1, 1});
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NF"), 3, 0});
    Insere(QStringLiteral("FCXA"),
           {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA", "SALDOINSTANTANEO", "SALDONAOCOMPENSADO"},
           {1, QStringLiteral("CX1"), QStringLiteral("CX1"), 1, 0, 0});
    // The branch may already be there from the base fixture, so it is inserted only when absent.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1"), {}))
      Insere(QStringLiteral("GFILIAL"), {"CODCOLIGADA", "CODFILIAL", "NOME"}, {1, 1, QStringLiteral("Matriz")});
  }
  void TearDown() override
  {
    DefaultDatabaseName = FBanco;
    CodSistema = FSistema;
    TabelasFinanceiras::TearDown();
  }
  // An open entry on CX1 due on Vencimento(): receivable of C1 (PagRec 1) or payable of F1;
  // the columns given come first.
  void Entrada(int IdLan, int PagRec, double Valor, QStringList Colunas = {}, QVariantList Dados = {})
  {
    // This list and valores are matched by position: a column added here needs its value at the
    // same index there.
    const QStringList base{"PAGREC",         "CODCOLCFO",    "CODCFO",        "CODTDO",         "NUMERODOCUMENTO",
                           "SERIEDOCUMENTO", "REUTILIZACAO", "VALORORIGINAL", "STATUSLAN",      "CODFILIAL",
                           "CODCOLCXA",      "CODCXA",       "DATAEMISSAO",   "DATAVENCIMENTO", "CODMOEVALORORIGINAL"};
    const QVariantList valores{PagRec,
                               1,
                               PagRec == 1 ? QStringLiteral("C1") : QStringLiteral("F1"),
                               QStringLiteral("NF"),
                               QStringLiteral("DOC-%1").arg(IdLan),
                               QStringLiteral("@@@"),
                               0,
                               Valor,
                               0,
                               1,
                               1,
                               QStringLiteral("CX1"),
                               QDate(2025, 2, 10).startOfDay(),
                               Vencimento().startOfDay(),
                               QStringLiteral("R$")};
    // A default is added only when the caller has not named its column. With Colunas {"CODFILIAL"}
    // and Dados {2}, the entry keeps branch 2 and gains the other 14 defaults. The comparison is
    // case-sensitive, so names must be given in capitals, and Colunas and Dados must have the same
    // length.
    for (int i = 0; i < base.size(); ++i)
      if (!Colunas.contains(base[i])) {
        Colunas << base[i];
        Dados << valores[i];
      }
    Lancamento(IdLan, Colunas, Dados);
  }
  // A received cheque of CX1 in statement line IdXCx, not compensated yet (in the account's
  // balance not compensated), paying the open receivables given with their amounts.
  void Cheque(int IdXCx, std::initializer_list<std::pair<int, double>> Pagos)
  {
    // For Pagos {{1, 100}, {2, 50}}, two entries are created, each with its own amount as
    // VALORCHEQUE and the same IDXCX. The statement line then gets 150 and the balance not
    // compensated rises by 150.
    double total = 0;
    for (const auto& [id, valor] : Pagos) {
      Entrada(id, 1, valor, {"STATUSEXTRATO", "VALORCHEQUE", "CODCOLXCX", "IDXCX"}, {7, valor, 1, IdXCx});
      total += valor;
    }
    Insere(QStringLiteral("FXCX"),
           {"CODCOLIGADA", "IDXCX", "CODCOLCXA", "CODCXA", "DATA", "VALOR", "TIPO", "COMPENSADO", "NUMERODOCUMENTO",
            "CODFILIAL"},
           {1, IdXCx, 1, QStringLiteral("CX1"), Vencimento().startOfDay(), total, 7, 0,
            QStringLiteral("CH-%1").arg(IdXCx), 1});
    // Adds to the balance instead of setting it, so several cheques in one test accumulate and the
    // account stays equal to the sum of their lines.
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "UPDATE FCXA SET SALDONAOCOMPENSADO = SALDONAOCOMPENSADO + :1 WHERE CODCOLIGADA = 1 "
                         "AND CODCXA = 'CX1'"),
                     {total});
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }
  QVariant Lan(int IdLan, const char* Campo)
  {
    // A column name cannot be bound as a parameter, so Campo goes into the SQL text as it stands;
    // the entry number is bound.
    return Valor(QStringLiteral("SELECT %1 FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1").arg(QLatin1String(Campo)),
                 {IdLan});
  }
  // A null column comes out as 0 here; use Lan to tell null from zero.
  Currency LanC(int IdLan, const char* Campo) { return Currency(Lan(IdLan, Campo).toDouble()); }
  // Adds both balances, so a cheque counts here before and after it is compensated.
  Currency Saldo()
  {
    return Currency(
        Valor(QStringLiteral("SELECT SALDOINSTANTANEO + SALDONAOCOMPENSADO FROM FCXA WHERE CODCOLIGADA = 1 AND "
                             "CODCXA = 'CX1'"))
            .toDouble());
  }
  // The rows of the queries, one text.
  QString Foto(std::initializer_list<const char*> Consultas)
  {
    // Fields are joined by "|" and rows by line breaks, so a text taken before an operation can be
    // compared with one taken after it. Nothing marks where one query ends, null reads like empty
    // text, and a query needs an ORDER BY for a stable result.
    QStringList out;
    for (const char* c : Consultas)
      for (const QVariantList& linha : qxtest::SelectAll(*Db, QString::fromLatin1(c))) {
        QStringList campos;
        for (const QVariant& v : linha)
          campos << v.toString();
        out << campos.join(u'|');
      }
    return out.join(u'\n');
  }
  // Settles on Dia (0 Valor: the whole net value) through a new facade; the message of the
  // failure, "" when settled.
  QString Baixa(int IdLan, const QDate& Dia, double Pago = 0)
  {
    try {
      TBxLan bx;
      bx.SetDataBaixa(Dia);
      // A partial settlement also needs a due date for the remainder: paid on 10/03/2025, it falls
      // due on 10/04/2025. With Pago zero or negative neither value is set.
      if (Pago > 0) {
        bx.SetValorBaixa(Currency(Pago));
        bx.SetVencimentoParcela(Dia.addMonths(1));
      }
      bx.Baixar(IdLan);
    } catch (const Exception& e) {
      // Only Exception becomes text; an exception of another type leaves the method and fails the
      // test.
      return e.Message();
    }
    return QString();
  }
  QString CancelaBaixa(int IdLan)
  {
    // A facade of its own, so no date or amount from an earlier Baixa reaches the reversal.
    try {
      TBxLan bx;
      bx.CancelaBaixa(IdLan);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }

private:
  QString FBanco, FSistema;
};
