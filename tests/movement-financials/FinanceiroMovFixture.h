#pragma once
#include "MDParametros.h"
#include "MDRegistroFinanceiroMov.h"
#include "MDServicosOutrosModulos.h"
#include "MovimentoSatelitesFixture.h"
#include "PEuDatas.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include <functional>
#include <utility>
#include <vector>

// A movement session with the financial parameters put back after each test and the
// movement financials' services installed.
class FinanceiroMovDb : public MovimentoSatelitesDb {
protected:
  void SetUp() override
  {
    // the tests set the financial parameters by hand, from those of a session that has not
    // loaded them: the loader an earlier test's program registration installed must not load
    // them over while the movement parameters load, nor the values it loaded remain
    FCarregaPecuno = std::exchange(::CarregaParametrosPecuno, nullptr);
    FParametros = std::exchange(*ParametrosPecuno(), TPECXParametros());
    MovimentoSatelitesDb::SetUp();
    // the entry module works on the session's database
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    ParametrosPecuno()->NumCasasDecimais = 2;
    // holidays kept from another test's database
    LimpaCacheFeriados();
    RegistraFinanceiroMovimento();
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, CFOIMOB) VALUES (1, 'C01', 'Um', 1, 1, "
        "1)");
  }
  void TearDown() override
  {
    InstalaCalculoParcelas(nullptr);
    InstalaFinanceiro(nullptr);
    DefaultDatabaseName = FBanco;
    *ParametrosPecuno() = FParametros;
    ::CarregaParametrosPecuno = FCarregaPecuno;
    MovimentoSatelitesDb::TearDown();
  }

  struct Grupo {
    double Percentual;
    int Vezes;
    int Prazo;
    int Periodo;
  };
  // A condition of calendar-day groups.
  void Condicao(const QString& CodCpg, const QString& Resto, const QVariant& Arredonda,
                const std::vector<Grupo>& Grupos, int DiasSemana = 0)
  {
    QMap<QString, QVariant> c{{"CODCOLIGADA", 1},
                              {"CODCPG", CodCpg},
                              {"ARREDPRIMOUULT", Resto},
                              {"ARREDDEZOUCENT", Arredonda},
                              {"DIASVENCSEMANA", DiasSemana}};
    for (size_t i = 0; i < Grupos.size(); ++i) {
      const QString n = QString::number(i + 1);
      c.insert(QStringLiteral("VALORPAGAMENTO") + n, Grupos[i].Percentual);
      c.insert(QStringLiteral("QUANTASVEZES") + n, Grupos[i].Vezes);
      c.insert(QStringLiteral("PRAZO") + n, Grupos[i].Prazo);
      c.insert(QStringLiteral("PERIODOEMDIAS") + n, Grupos[i].Periodo);
      c.insert(QStringLiteral("CONTAGEMDIAS") + n, QStringLiteral("C"));
      c.insert(QStringLiteral("TIPO") + n, QStringLiteral("0"));
    }
    Insere(QStringLiteral("TCPG"), c);
  }
  // Due dates and values as "dd/MM/yyyy=value".
  static QStringList Texto(const QList<TParcelaMov>& Parcelas)
  {
    QStringList r;
    for (const TParcelaMov& p : Parcelas)
      r << p.Vencimento.toString(QStringLiteral("dd/MM/yyyy")) + u'=' + p.Valor.ToString();
    return r;
  }

private:
  TPECXParametros FParametros;
  std::function<void(int)> FCarregaPecuno;
  QString FBanco;
};
