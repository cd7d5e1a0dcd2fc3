/*
 * Opens the nature data module on a small, complete set of rows, so that tests can edit a nature
 * and its details and count what reaches the database. Rows and counters are written first, then
 * the module is created, its list is opened and placed on one nature, and the detail datasets open
 * for that nature.
 */
#pragma once
#include "NaturezaFixture.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "TBmNatureza.h"
#include "db/TField.h"
#include <memory>

// The nature data module of company 1 on branch 1 and fiscal year 1 (mask "#.###"), its
// list and lists open on nature 10 "5.101" below group 1 "5": two debit accounts (100
// with two apportionment rows, 101), one credit account (200), norm 7, tribute PIS and
// message M1. Counters issue from 1001.
class NaturezaModuloDb : public NaturezaSession {
protected:
  void SetUp() override
  {
    NaturezaSession::SetUp();
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    Exercicio(1, 1, QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("#.###"));
    Natureza(1, QStringLiteral("5"), 1, 1);
    Natureza(10, QStringLiteral("5.101"), 1, 1, {{QStringLiteral("TIPONATICMS"), QStringLiteral("I")}});
    Exec(
        QStringLiteral("INSERT INTO DNATCONT (CODCOLIGADA, IDNATCONT, TIPO, IDNAT, CODCONTA) VALUES (1, 100, 1, 10, "
                       "'1.1')"));
    Exec(
        QStringLiteral("INSERT INTO DNATCONT (CODCOLIGADA, IDNATCONT, TIPO, IDNAT, CODCONTA) VALUES (1, 101, 1, 10, "
                       "'1.2')"));
    Exec(
        QStringLiteral("INSERT INTO DNATCONT (CODCOLIGADA, IDNATCONT, TIPO, IDNAT, CODCONTA) VALUES (1, 200, 2, 10, "
                       "'2.1')"));
    // The two rows take 50 percent each, so account 100 is fully apportioned.
    for (const char* g : {"G1", "G2"})
      Exec(QStringLiteral("INSERT INTO DNATRAT (CODCOLIGADA, IDNATCONT, IDNAT, TIPO, CODCONTA, CODCOLCONTAGER, "
                          "CODCONTAGER, PERCENTUAL) VALUES (1, 100, 10, 1, '1.1', 1, :1, 50)"),
           {QString::fromLatin1(g)});
    Exec(QStringLiteral("INSERT INTO DNORMANATUREZA (CODCOLIGADA, IDNAT, IDNORMAREFERENCIADA) VALUES (1, 10, 7)"));
    Exec(
        QStringLiteral("INSERT INTO DTRBNATUREZA (CODCOLIGADA, IDTRBNAT, IDNAT, CODTRB, ALIQTRB) VALUES (1, 1, 10, "
                       "'PIS', 1.65)"));
    Exec(QStringLiteral("INSERT INTO TNATMEN (CODCOLIGADA, IDNAT, CODMEN) VALUES (1, 10, 'M1')"));
    // new rows are numbered after the ones made here
    for (const char* contador : {"IDNAT", "IDNATCONT", "IDTRBNAT"})
      QXSAutoInc()->NextValueEx(1, QStringLiteral("D"), QString::fromLatin1(contador), 1000);
    Modulo = std::make_unique<TdmNatureza>();
    // Branch and year are set before the list takes its parameters and opens.
    Modulo->SetFilialCorrente(1);
    Modulo->SetExercicioCorrente(1);
    Modulo->AtribuiParamsListaNaturezas(Modulo->QNatureza, 1);
    Modulo->QNatureza->Open();
    // The details depend on the current nature, so the list must stand on it before they open. A
    // failed ASSERT in SetUp skips the test body, but TearDown still runs.
    ASSERT_TRUE(Modulo->QNatureza->Locate(QStringLiteral("IDNAT"), 10));
    for (TDataSet* d : Detalhes()) {
      // The accounting datasets take their parameters from a different method than the other
      // details, and each dataset needs them before Open.
      if (d == Modulo->QNatContDeb || d == Modulo->QNatContCred || d == Modulo->QNatContRat)
        Modulo->AtribuiParamsNaturezaCorrente(d);
      else
        Modulo->AtribuiParamsNatureza(d);
      d->Open();
    }
  }
  void TearDown() override
  {
    // The module goes first, while its database name and session are still valid.
    Modulo.reset();
    DefaultDatabaseName = FNomeBanco;
    NaturezaSession::TearDown();
  }
  QList<TDataSet*> Detalhes() const
  {
    return {Modulo->QTrbNat,     Modulo->QNatContDeb,    Modulo->QNatContCred,
            Modulo->QNatContRat, Modulo->QNormaNatureza, Modulo->QNatMen};
  }
  int Conta(const QString& SQL, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, SQL, Valores, 0).toInt();
  }
  static void Poe(TDataSet* D, const char* Campo, const QVariant& Valor)
  {
    D->FieldByName(QString::fromLatin1(Campo))->SetValue(Valor);
  }
  std::unique_ptr<TdmNatureza> Modulo;
  QString FNomeBanco;
};
