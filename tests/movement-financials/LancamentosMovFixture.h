/*
 * Adds to the financial session what an entry in FLAN refers to, namely currency, document types,
 * cash account and customer data, and offers a way to insert entries and read back a column. A
 * test inserts entries with Lancamento, runs the routine under test and checks the rows through
 * Lan. The user-right function and the working date are global to the program, so both are saved
 * before a test and put back after it.
 */
#pragma once
// Entries of movement 50 for customer C01 on cash account CX1, document types "DUP"
// (ordinary) and "PREV" (forecast), with a user who may do everything.
#include "FinanceiroMovFixture.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"

class LancamentosMovDb : public FinanceiroMovDb {
protected:
  void SetUp() override
  {
    FinanceiroMovDb::SetUp();
    // Inserted only when missing, so a session that already brings the currency does not get it
    // twice.
    if (Valor("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'").toInt() == 0)
      Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)");
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'DUP', 3, 0)");
    // The value in EDEVOLUCAO, 4 against 0, is the one column besides the code that sets the
    // forecast type apart from "DUP".
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'PREV', 3, 4)");
    Exec(
        "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, SALDONAOCOMPENSADO) VALUES (1, "
        "'CX1', 'Caixa', 1, 0, 0)");
    // The base fixture inserts C01 with CFOIMOB 1; here it is turned to 0.
    Exec("UPDATE FCFO SET CFOIMOB = 0, PESSOAFISOUJUR = 'J' WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
    // document numbers of up to twelve characters
    Exec("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 72");
    Exec("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 72, 12)");
    // The same 12 as in the FPARAM row, set by hand because the base fixture switches the
    // parameter loader off.
    ParametrosPecuno()->TamNumeroDoc = 12;
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    FDataBase = QXSApplication()->GetDataBase();
  }
  void TearDown() override
  {
    QXSApplication()->SetDataBase(FDataBase);
    UserRightProc = FDireitos;
    FinanceiroMovDb::TearDown();
  }

  // An open receivable of movement IdMov issued and due on the dates given.
  void Lancamento(int IdLan, double Valor, const QDate& Emissao, const QDate& Vencimento,
                  const QMap<QString, QVariant>& Outros = {}, int IdMov = 50)
  {
    // Valor is the parameter here and hides the query method of the same name. The defaults
    // describe an entry with status 0 and nothing settled.
    QMap<QString, QVariant> v{{"CODCOLIGADA", 1},
                              {"IDLAN", IdLan},
                              {"IDMOV", IdMov},
                              {"CODCOLCFO", 1},
                              {"CODCFO", "C01"},
                              {"PAGREC", 1},
                              {"STATUSLAN", 0},
                              {"NFOUDUP", 0},
                              {"CODTDO", "DUP"},
                              {"NUMERODOCUMENTO", QStringLiteral("D-%1").arg(IdLan)},
                              {"SERIEDOCUMENTO", "@@@"},
                              {"CODFILIAL", 1},
                              {"CODCOLCXA", 1},
                              {"CODCXA", "CX1"},
                              {"VALORORIGINAL", Valor},
                              {"VALORBAIXADO", 0},
                              {"VALORNOTACREDITO", 0},
                              {"VALORDEVOLUCAO", 0},
                              {"CLASSIFICACAO", 0},
                              {"TIPOCONTABILLAN", 0},
                              {"CODMOEVALORORIGINAL", "R$"},
                              {"DATAEMISSAO", Emissao.startOfDay()},
                              {"DATAVENCIMENTO", Vencimento.startOfDay()}};
    // Inserting an existing key replaces its value, so {"STATUSLAN", 1} overrides the 0 above, and
    // a new key adds a column.
    for (auto it = Outros.cbegin(); it != Outros.cend(); ++it)
      v.insert(it.key(), it.value());
    Insere(QStringLiteral("FLAN"), v);
  }
  QVariant Lan(int IdLan, const char* Campo)
  {
    // Campo becomes part of the statement, so it must be a column name of FLAN.
    return Valor(
        QStringLiteral("SELECT %1 FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = %2").arg(QLatin1String(Campo)).arg(IdLan));
  }

private:
  TUserRightProc FDireitos;
  QDate FDataBase;
};
