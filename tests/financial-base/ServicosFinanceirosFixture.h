#pragma once
// A logged-in session on company 1 with the financial parameters at their defaults, put back
// after every test.
#include "ModuleSession.h"
#include "PEuDatas.h"
#include "PEuParam.h"
#include "ParametrosFinanceirosGuard.h"
#include "db/TField.h"
#include <memory>

class ServicosFinanceiros : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    FParametros = std::make_unique<ParametrosFinanceirosGuard>();
    AplicaDefaultsParametros();
    LimpaCacheFeriados();
    // the entries' currency is a registered one
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      ExecSQLCommandDB(
          Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"), {});
  }
  void TearDown() override
  {
    FParametros.reset();
    LimpaCacheFeriados();
    ModuleSession::TearDown();
  }
  TPECXParametros* Param() { return ParametrosPecuno(); }
  // An entry row; Colunas/Valores fill the columns beyond the key.
  void Lancamento(int IdLan, const QStringList& Colunas, const QVariantList& Valores)
  {
    QString nomes = QStringLiteral("CODCOLIGADA, IDLAN"), marcas = QStringLiteral(":1, :2");
    QVariantList valores{1, IdLan};
    for (int i = 0; i < Colunas.size(); ++i) {
      nomes += QStringLiteral(", ") + Colunas[i];
      marcas += QStringLiteral(", :%1").arg(i + 3);
      valores << Valores[i];
    }
    ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO FLAN (%1) VALUES (%2)").arg(nomes, marcas), valores);
  }
  // The entry open for editing.
  std::unique_ptr<TQXSQuery> AbreLancamento(int IdLan)
  {
    return OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1"), {IdLan}, true);
  }

private:
  std::unique_ptr<ParametrosFinanceirosGuard> FParametros;
};
