#pragma once
#include "QXFormula.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "SessionFixture.h"
#include "PlenorbQX.h"

// A session on company 1, application "T", with the base functions and the built-in
// callbacks registered and one engine that is the current one.
class FormulaSession : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    ColigadaAtual.CodColigada = 1;
    PlenorbQX()->CodUsuario = QStringLiteral("ANA");
    RegistraFuncoesBase();
    RegistraFuncoesInternas();
    Motor = std::make_unique<TQXFormula>(nullptr, 2, 16, 16, QStringLiteral("QXSMAIN"), QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
  }
  void TearDown() override
  {
    Motor.reset();
    FormulaCorrente = nullptr;
    PlenorbQX()->CodUsuario.clear();
    FuncoesFormula() = TFuncoesFormula();
    ComandosFormula() = TComandosFormula();
    SessionDbTest::TearDown();
  }

  void Formula(const QString& Codigo, const QString& Texto, int Coligada = 1)
  {
    Exec(QStringLiteral("DELETE FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = 'T' AND CODIGO = :2"),
         {Coligada, Codigo});
    Exec(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (:1, 'T', :2, "
                        ":3, :4)"),
         {Coligada, Codigo, Codigo, Texto});
  }
  void Sentenca(const QString& Codigo, const QString& Texto, int Coligada = 1)
  {
    Exec(QStringLiteral("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA, TAMANHO) "
                        "VALUES (:1, 'T', :2, :3, :4, :5)"),
         {Coligada, Codigo, Codigo, Texto, int(Texto.size())});
  }
  // Runs a stored formula by code.
  TValorFormula Roda(const QString& Codigo)
  {
    Motor->FormulaCode = Codigo;
    TValorFormula v;
    Motor->ExecuteFormula(v, {});
    return v;
  }
  // The message of the failure of a stored formula (empty when it ran).
  QString Falha(const QString& Codigo)
  {
    try {
      Roda(Codigo);
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }

  std::unique_ptr<TQXFormula> Motor;
};
