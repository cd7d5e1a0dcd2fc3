#pragma once
// The entry module as the insertion interfaces use it: no share required, every party active,
// every right given to the user, the financial actions made.
#include "ModuloLancamentoFixture.h"
#include "PEmActions.h"
#include "PLmSecurity.h"
#include <memory>

class InterfaceLancamentoDb : public ModuloLancamentoDb {
protected:
  void SetUp() override
  {
    ModuloLancamentoDb::SetUp();
    Param()->ObrigUsarRatCCu = 0;
    Param()->ObrigUsarRatDep = 0;
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCFO SET ATIVO = 1"), {});
    // the user may include payables and receivables
    qxui::App();
    UserRightProc = [](int, int) { return true; };
    Acoes = std::make_unique<TdmPeActions>();
  }
  void TearDown() override
  {
    Acoes.reset();
    UserRightProc = Direitos;
    ModuloLancamentoDb::TearDown();
  }
  TUserRightProc Direitos = UserRightProc;
  std::unique_ptr<TdmPeActions> Acoes;

public:
  QDateTime Vencimento() const { return QDateTime(PEDadosApp()->GetDataBase().addDays(10), QTime(0, 0)); }
};
