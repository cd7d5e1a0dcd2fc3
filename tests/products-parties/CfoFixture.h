// A customer/supplier data module of company 1 under test, with the financial parameters
// it reads put back after each test.
#pragma once
#include "ModuleSession.h"
#include "PEuParam.h"
#include "UiScript.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <memory>

template <class TModulo> class CfoFixture : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    FParametros = *ParametrosPecuno();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    Par()->MascaraCliFor = QStringLiteral("QQQQQ");
    Dm = std::make_unique<TModulo>();
    Dm->Prepara();
  }
  void TearDown() override
  {
    Dm.reset();
    PlenorbQX()->SetPais(QString());
    DefaultDatabaseName = FBanco;
    *ParametrosPecuno() = FParametros;
    ModuleSession::TearDown();
  }
  static TPECXParametros* Par() { return ParametrosPecuno(); }
  // The installation's country ("PTG" Portugal).
  static void Pais(const char* Sigla) { PlenorbQX()->SetPais(QString::fromLatin1(Sigla)); }
  QString Texto(const char* Campo) const { return Dm->CliFor->FieldByName(QString::fromLatin1(Campo))->AsString(); }
  // A new customer of company 1 with its code (five characters, as the mask asks), name and kind.
  void Novo(const char* Codigo)
  {
    TDataSet* c = Dm->CliFor;
    c->Append();
    c->FieldByName(QStringLiteral("CODCFO"))->SetAsString(QString::fromLatin1(Codigo));
    c->FieldByName(QStringLiteral("NOMEFANTASIA"))->SetAsString(QStringLiteral("Mármores ") + Codigo);
    c->FieldByName(QStringLiteral("PAGREC"))->SetAsInteger(1);
  }
  // Rows of a table of company 1 naming the code.
  int Contagem(const char* Tabela, const char* Codigo)
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND CODCFO = :1")
                     .arg(QLatin1String(Tabela)),
                 {QString::fromLatin1(Codigo)})
        .toInt();
  }
  std::unique_ptr<TModulo> Dm;

private:
  TPECXParametros FParametros;
  QString FBanco;
};
