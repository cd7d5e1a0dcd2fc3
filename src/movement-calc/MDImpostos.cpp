#include "MDCalcImpostos.h"
#include "MDCalcImpostosComum.h"
#include "QXSApplication.h"

// The facade over the calculator of the installation's country and the entry functions.

TImpostos::TImpostos()
{
  if (EhPortugal()) {
    calculadoraPT = std::make_unique<TCalcImpostosPT>();
    Calculadora = calculadoraPT.get();
  } else {
    calculadoraBR = std::make_unique<TCalcImpostosBR>();
    Calculadora = calculadoraBR.get();
  }
}

TImpostos::~TImpostos() = default;

bool TImpostos::CarregaParametros(int Mes, int Ano, int Tipo) { return Calculadora->CarregaParametros(Mes, Ano, Tipo); }

void TImpostos::LimpaTabela(TTabelaCalculo& Tabela) { Calculadora->LimpaTabela(Tabela); }

bool TImpostos::CarregaTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela)
{
  return Calculadora->CarregaTabela(Codigo, Inicio, Tabela);
}

bool TImpostos::BuscaTabelaVigente(int Finalidade, int Mes, int Ano, QString& Codigo, TDataPacked& Inicio)
{
  return Calculadora->BuscaTabelaVigente(Finalidade, Mes, Ano, Codigo, Inicio);
}

void TImpostos::CalculaINSS(TTabelaCalculo& Tabela, long double& Aliquota, long double Base, long double Deducao,
                            long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                            const QString& MarcaAutonomo, const QString& Funcionario)
{
  Calculadora->CalculaINSS(Tabela, Aliquota, Base, Deducao, Valor, Aliquota2, Valor2, SegundaPassada, MarcaAutonomo,
                           Funcionario);
}

long double TImpostos::CalculaFaixa(const TTabelaCalculo& Tabela, bool SegundaAliquota, long double Base,
                                    long double& Aliquota, int& Faixa)
{
  return Calculadora->CalculaFaixa(Tabela, SegundaAliquota, Base, Aliquota, Faixa);
}

bool TImpostos::ValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor)
{
  return Calculadora->ValorFixo(Finalidade, Mes, Ano, Codigo, Valor);
}

bool ImpValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor)
{
  return TImpostos().ValorFixo(Finalidade, Mes, Ano, Codigo, Valor);
}

void ImpLimpaTabela(TTabelaCalculo& Tabela) { TImpostos().LimpaTabela(Tabela); }

bool ImpCarregaTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela)
{
  return TImpostos().CarregaTabela(Codigo, Inicio, Tabela);
}

bool ImpBuscaTabelaVigente(int Finalidade, int Mes, int Ano, QString& Codigo, TDataPacked& Inicio)
{
  return TImpostos().BuscaTabelaVigente(Finalidade, Mes, Ano, Codigo, Inicio);
}

bool ImpCarregaParametros(int Mes, int Ano, int Tipo) { return TImpostos().CarregaParametros(Mes, Ano, Tipo); }

void ImpCalculaINSS(TTabelaCalculo& Tabela, long double& Aliquota, long double Base, long double Deducao,
                    long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                    const QString& MarcaAutonomo, const QString& Funcionario)
{
  TImpostos().CalculaINSS(Tabela, Aliquota, Base, Deducao, Valor, Aliquota2, Valor2, SegundaPassada, MarcaAutonomo,
                          Funcionario);
}

void ImpCalculaINSSMes(int Mes, int Ano, long double& Aliquota, long double Base, long double Deducao,
                       long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                       const QString& MarcaAutonomo, const QString& Funcionario)
{
  // the period of the calculation is the month asked for
  calcimpostos::TReferenciaCalculo ref(Mes, Ano);
  if (ImpCarregaParametros(Mes, Ano, 1))
    ImpCalculaINSS(TabelaINSS, Aliquota, Base, Deducao, Valor, Aliquota2, Valor2, SegundaPassada, MarcaAutonomo,
                   Funcionario);
}

long double ImpCalculaFaixa(TTabelaCalculo Tabela, bool SegundaAliquota, bool, long double Base, long double& Aliquota,
                            int& Faixa, bool)
{
  return TImpostos().CalculaFaixa(Tabela, SegundaAliquota, Base, Aliquota, Faixa);
}
