/*
 * Gives tests of financial-entry accounting their data as in-memory client datasets: one entry,
 * its accounting lines and their apportionment. The static helpers build each dataset from a list
 * of column names and types, then fill rows by column name or by position. Positional rows depend
 * on the column order of the dataset they go into, so the table builders and row helpers must
 * change together. Around each test the fixture resets the financial and accounting parameters, so
 * a test states only the settings it depends on.
 */
#pragma once
#include "MDContabParam.h"
#include "ModuleSession.h"
#include "PEuContab.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <memory>
#include <utility>
#include <vector>

// A financial entry of company 1 in memory, with its accounting lines and apportionment;
// the financial and accounting parameters are put back when the test ends.
class LancamentoContabil : public ModuleSession {
protected:
  // The base call comes first because the rest of the set-up queries and alters tables through the
  // session's Db.
  void SetUp() override
  {
    ModuleSession::SetUp();
    // Copies the whole value, not the pointer: the next statement overwrites the object that the
    // pointer leads to, and TearDown writes the copy back through it.
    FParametros = *ParametrosPecuno();
    *ParametrosPecuno() = TPECXParametros();
    // No copy is kept of these; TearDown gives them a fresh default value again.
    ParametrosContabeis() = TRegParams();
    // the reversal account of the chart of accounts comes with the movement reversal's step
    auto conta = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM CCONTA WHERE 1 = 0"), {});
    // WHERE 1 = 0 returns no rows but still describes the columns, so FindField can tell whether
    // the column exists. CONTAESTORNO stands for the pair, since both columns are added together;
    // adding them again to a table that has them would fail.
    if (!conta->FindField(QStringLiteral("CONTAESTORNO"))) {
      Exec("ALTER TABLE CCONTA ADD COLUMN CODCOLCONTAESTORNO SMALLINT");
      Exec("ALTER TABLE CCONTA ADD COLUMN CONTAESTORNO VARCHAR(40)");
    }
  }
  void TearDown() override
  {
    *ParametrosPecuno() = FParametros;
    // Parameters go back before the base class ends the session, so the next test doesn't inherit
    // what this one set.
    ParametrosContabeis() = TRegParams();
    ModuleSession::TearDown();
  }

  // Field order follows the order of Campos, which AppendRecord relies on later. Only strings need
  // a size, 250 characters here; other types pass 0.
  static std::unique_ptr<TClientDataSet> Tabela(const std::vector<std::pair<const char*, TFieldType>>& Campos)
  {
    auto d = std::make_unique<TClientDataSet>();
    for (const auto& [nome, tipo] : Campos)
      d->FieldDefs()->Add(QString::fromLatin1(nome), tipo, tipo == ftString ? 250 : 0);
    // Turns the definitions into an open, empty dataset; rows can't be appended before this.
    d->CreateDataSet();
    return d;
  }
  // One FLAN row; the columns not given stay null.
  static std::unique_ptr<TClientDataSet> Lancamento(const QVariantMap& Valores)
  {
    // A key of Valores is looked up by name among these columns, so a test that needs another FLAN
    // column must have it added here first.
    auto d = Tabela({{"CODCOLIGADA", ftInteger},
                     {"IDLAN", ftInteger},
                     {"PAGREC", ftInteger},
                     {"TIPOCONTABILLAN", ftInteger},
                     {"STATUSLAN", ftInteger},
                     {"NFOUDUP", ftInteger},
                     {"CODTDO", ftString},
                     {"CODTB1PCN", ftString},
                     {"CODTB2PCN", ftString},
                     {"CODTB3PCN", ftString},
                     {"CODTB4PCN", ftString},
                     {"CODTB5PCN", ftString},
                     {"CODCOLCFO", ftInteger},
                     {"CODCFO", ftString},
                     {"CODFILIAL", ftInteger},
                     {"CODDEPARTAMENTO", ftString},
                     {"CODCCUSTO", ftString},
                     {"CODCXA", ftString},
                     {"CODCOLCXA", ftInteger},
                     {"VALORORIGINAL", ftCurrency},
                     {"VALORBAIXADO", ftCurrency},
                     {"VALOROP1", ftCurrency},
                     {"IDDEVOLUCAO", ftInteger},
                     {"IDNOTACREDITO", ftInteger},
                     {"IDFAT", ftInteger},
                     {"IDMOV", ftInteger},
                     {"CODAPLICACAO", ftString},
                     {"CODEVENTO", ftInteger},
                     {"CODEVENTOBAIXA", ftInteger},
                     {"CODMOEVALORORIGINAL", ftString},
                     {"NUMEROCONTABIL", ftString},
                     {"NUMCONTABILBX", ftString},
                     {"STATUSEXPORTACAO", ftInteger},
                     {"IDSESSAO", ftInteger},
                     {"CODDIARIO", ftString},
                     {"CODDIARIOBAIXA", ftString},
                     {"SEQDIARIO", ftString},
                     {"SEQDIARIOESTORNO", ftString},
                     {"SEQDIARIOESTORNOBAIXA", ftString},
                     {"DATABAIXA", ftDateTime},
                     {"DATAVENCIMENTO", ftDateTime},
                     {"DATAEMISSAO", ftDateTime},
                     {"DATAPREVBAIXA", ftDateTime},
                     {"DATACHEQUE", ftDateTime},
                     {"DATACONTABILIZ", ftDateTime},
                     {"DATACONTABILIZBX", ftDateTime},
                     {"DATAOP1", ftDateTime},
                     {"DATAOP2", ftDateTime},
                     {"DATAOP3", ftDateTime},
                     {"DATAOP4", ftDateTime},
                     {"DATAOP5", ftDateTime},
                     // read by the history templates
                     {"NUMERODOCUMENTO", ftString},
                     {"HISTORICO", ftString},
                     {"MESDECOMPETENCIA", ftString},
                     {"NUMEROCHEQUE", ftString},
                     {"SEGUNDONUMERO", ftString},
                     {"CHAPA", ftString},
                     {"CODRECEITA", ftString},
                     {"CAMPOALFAOP1", ftString},
                     {"CAMPOALFAOP2", ftString},
                     {"CAMPOALFAOP3", ftString},
                     {"CODCOLXCX", ftInteger},
                     {"IDXCX", ftInteger}});
    d->Append();
    // Set before the loop so that it is only a default: a CODCOLIGADA in Valores overwrites the 1.
    d->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it) {
      TField* f = d->FieldByName(it.key());
      // A plain date becomes a date and time at midnight, so a test can pass QDate(2026, 3, 2) for
      // a ftDateTime column and get 2026-03-02 00:00.
      if (it.value().typeId() == QMetaType::QDate)
        f->SetAsDateTime(QDateTime(it.value().toDate(), QTime()));
      else
        f->SetValue(it.value());
    }
    // Leaves the single row posted and current, so the code under test starts from a header in
    // browse state.
    d->Post();
    return d;
  }
  // Accounting lines of entries (ZLANCONT) and their apportionment (FLANRAT).
  static std::unique_ptr<TClientDataSet> Linhas()
  {
    // Starts empty. NovaLinha writes its 13 values in exactly this order, so a column added or
    // moved here must be matched there.
    return Tabela({{"CODCOLIGADA", ftInteger},
                   {"IDLANCONT", ftInteger},
                   {"IDLAN", ftInteger},
                   {"TIPO", ftInteger},
                   {"INCOUBX", ftInteger},
                   {"VALOR", ftCurrency},
                   {"CODFILIAL", ftInteger},
                   {"CODDEPARTAMENTO", ftString},
                   {"CODCCUSTO", ftString},
                   {"CODHISTP", ftString},
                   {"COMPLHISTORICO", ftString},
                   {"CODCOLCONTA", ftInteger},
                   {"CODCONTA", ftString}});
  }
  static std::unique_ptr<TClientDataSet> Rateios()
  {
    // The first five columns match those of Linhas, but VALOR comes last here and sixth there, so
    // a row of one can't be reused for the other.
    return Tabela({{"CODCOLIGADA", ftInteger},
                   {"IDLANCONT", ftInteger},
                   {"IDLAN", ftInteger},
                   {"TIPO", ftInteger},
                   {"INCOUBX", ftInteger},
                   {"CODCOLCONTA", ftInteger},
                   {"CODCONTA", ftString},
                   {"CODCOLCONTAGER", ftInteger},
                   {"CODCONTAGER", ftString},
                   {"VALOR", ftCurrency}});
  }
  // Adds one line for company 1, with the account also in company 1. CODDEPARTAMENTO, CODCCUSTO
  // and CODHISTP stay null, and the history complement holds an [IDLAN] tag rather than plain
  // text.
  static void NovaLinha(TDataSet* D, int Id, int IdLan, int Tipo, int IncOuBx, const char* Conta, double Valor,
                        int Filial = 1)
  {
    D->AppendRecord({1, Id, IdLan, Tipo, IncOuBx, Valor, Filial, QVariant(), QVariant(), QVariant(),
                     QStringLiteral("Lan [IDLAN]"), 1, QString::fromLatin1(Conta)});
  }
  // Adds one share of a line. Nothing checks IdLanCont or the account against the lines, so the
  // caller repeats the values given to NovaLinha: a line with Id 1 takes shares with IdLanCont 1.
  static void NovoRateio(TDataSet* D, int IdLanCont, int IdLan, int Tipo, int IncOuBx, const char* Conta,
                         const char* ContaGer, double Valor)
  {
    D->AppendRecord(
        {1, IdLanCont, IdLan, Tipo, IncOuBx, 1, QString::fromLatin1(Conta), 1, QString::fromLatin1(ContaGer), Valor});
  }

private:
  // Holds the financial parameters found by SetUp until TearDown restores them.
  TPECXParametros FParametros;
};
