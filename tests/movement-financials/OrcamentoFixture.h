/*
 * Gives budget tests a session whose database holds a purchase type, budget periods, products and
 * cost centres, with helpers that change parameters and insert movements and items. Parameters are
 * read through caches, so the helpers that change them clear the cache after the update. Set-up
 * points the shared default database name at the session's database and registers the financial
 * module; tear-down puts the name back and removes the installed services before the base class
 * ends the session.
 */
#pragma once
#include "MDCacheTMV.h"
#include "MDControleOrcamentario.h"
#include "MDOrcamento.h"
#include "MDParametros.h"
#include "MDRegistroFinanceiroMov.h"
#include "MDServicosOutrosModulos.h"
#include "ModuleSession.h"
#include "PLPluginMan.h"
#include "QXSBusiness.h"
#include "RowsText.h"
#include "db/TDatabase.h"
#include <QtCore/QDate>

// A purchase type 1.2.01 with its budget parameters, the budget periods of 2026 (one open
// period with two half-year items), cost centres 01 and 02 linked to budget table TB and to
// the user, and products 1 and 2 of unit UN (0 decimals).
class OrcamentoSession : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    ParametrosGeraisAtuais();
    // The type needs its rows in TTMV, TITMTMV and TTMVEXT, since Tipo changes parameters by
    // UPDATE and a missing row would leave them unset without an error.
    const char* rows[] = {
        "INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (1, '1.2.01')",
        "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV) VALUES (1, '1.2.01')",
        "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '1.2.01')",
        "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, INCLUIR, ALTERAR, EXCLUIR, CANCELAR, CONSULTAR) VALUES "
        "(1, '1.2.01', 'ANA', 1, 1, 1, 1, 1)",
        "INSERT INTO TPERIODOORCAMENTO (CODCOLIGADA, IDPERIODO, STATUS, DATAINICIO, DATAFIM) VALUES (1, 7, 0, "
        "'2026-01-01 00:00:00', '2026-12-31 00:00:00')",
        "INSERT INTO TITMPERIODOORCAMENTO (CODCOLIGADA, IDPERIODO, IDITMPERIODO, DATAINICIO, DATAFIM) VALUES (1, 7, 1, "
        "'2026-01-01 00:00:00', '2026-06-30 00:00:00')",
        "INSERT INTO TITMPERIODOORCAMENTO (CODCOLIGADA, IDPERIODO, IDITMPERIODO, DATAINICIO, DATAFIM) VALUES (1, 7, 2, "
        "'2026-07-01 00:00:00', '2026-12-31 00:00:00')",
        "INSERT INTO TUND (CODUND, DESCRICAO, NCASASDECIMAIS) VALUES ('UN', 'Unidade', 0)",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODIGOREDUZIDO, TIPO) VALUES (1, 1, '01', "
        "'Granito Preto', 'GP', 'P')",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODIGOREDUZIDO, TIPO) VALUES (1, 2, '02', "
        "'Mármore Branco', 'MB', 'P')",
    };
    for (const char* s : rows)
      Exec(QString::fromLatin1(s));
    // Centre 03 gets the same two links as 01 and 02.
    for (const char* cc : {"01", "02", "03"}) {
      Exec(QStringLiteral("INSERT INTO TTBORCAMENTOCCUSTO (CODCOLIGADA, CODCCUSTO, CODTBORCAMENTO) VALUES (1, :1, "
                          "'TB')"),
           {QString::fromLatin1(cc)});
      Exec(QStringLiteral("INSERT INTO TUSUARIOCCUSTO (CODCOLIGADA, CODCCUSTO, CODUSUARIO) VALUES (1, :1, 'ANA')"),
           {QString::fromLatin1(cc)});
    }
    // the entry module works on the session's database
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    RegistraFinanceiroMovimento();
  }
  void TearDown() override
  {
    // Null takes the installed services out, so that a later test does not call into those of this
    // one. The base tear-down comes last, after the steps that still belong to a live session.
    InstalaControleOrcamentoMov(nullptr);
    InstalaCalculoParcelas(nullptr);
    InstalaFinanceiro(nullptr);
    DefaultDatabaseName = FBanco;
    // Commands registered with this fixture as owner may point into it and have to go before it is
    // destroyed; without a plug-in manager there is nothing to remove.
    if (QXSPlugin())
      QXSPlugin()->Commands()->RemoveOwner(this);
    LimpaParametrosGerais();
    ModuleSession::TearDown();
  }

  // A module parameter of company 1, seen by the next reading.
  void Parametro(const char* Coluna, const QVariant& Valor)
  {
    // A column name cannot be bound, so it goes into the text; the value is bound.
    Exec(QStringLiteral("UPDATE zPAR SET %1 = :1 WHERE CODCOLIGADA = 1").arg(QLatin1String(Coluna)), {Valor});
    LimpaParametrosGerais();
  }
  // A parameter of the type, seen by the next reading.
  void Tipo(const char* Coluna, const QVariant& Valor)
  {
    const QString c = QLatin1String(Coluna);
    // The first table that has the column takes the value and the search ends. A column found in
    // none of them changes nothing and raises no error.
    for (const char* t : {"TITMTMV", "TTMVEXT", "TTMV"})
      if (CampoExisteNaTabela(QLatin1String(t), c)) {
        Exec(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'")
                 .arg(QLatin1String(t), c),
             {Valor});
        break;
      }
    LimpaCachesModulo();
  }
  void Movimento(int IdMov, const QDate& Data, double ValorLiquido = 0, const QString& Status = QStringLiteral("A"),
                 const QString& CCusto = QString())
  {
    // An empty CCusto is stored as null, not as empty text.
    Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, STATUS, DATAEMISSAO, VALORLIQUIDO, "
                        "CODCCUSTO) VALUES (1, :1, '1.2.01', 1, :2, :3, :4, :5)"),
         {IdMov, Status, QDateTime(Data, QTime(0, 0)), ValorLiquido,
          CCusto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(CCusto)});
  }
  // An item for the cost-centre control (budget unit value, cost centre, table, date).
  void ItemCC(int IdMov, int NSeq, double Quantidade, double ValorUnt, const QVariant& CCusto,
              const QVariant& Tabela = QStringLiteral("TB"), const QDate& Data = QDate(2026, 3, 10))
  {
    // NSeq fills both the key and the visible sequence number, and ValorUnt both the unit price
    // and the budget unit value. An invalid date is stored as a typed null.
    Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                        "PRECOUNITARIO, VALORUNTORCAMENTO, CODCCUSTO, CODTBORCAMENTO, DATAORCAMENTO, CODUND) VALUES "
                        "(1, :1, :2, :3, 1, :4, :5, :6, :7, :8, :9, 'UN')"),
         {IdMov, NSeq, NSeq, Quantidade, ValorUnt, ValorUnt, Nulavel(CCusto), Nulavel(Tabela),
          Data.isValid() ? QVariant(QDateTime(Data, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime))});
  }
  // A null of whatever type becomes a null text, so that the bound value has a type.
  static QVariant Nulavel(const QVariant& V) { return V.isNull() ? QVariant(QMetaType(QMetaType::QString)) : V; }

  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  int Conta(const QString& Sql) { return Valor(Sql).toInt(); }

private:
  // Default database name found by SetUp and put back by TearDown.
  QString FBanco;
};
