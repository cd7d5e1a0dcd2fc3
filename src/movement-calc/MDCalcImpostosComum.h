#pragma once
#include "MDCalcImpostos.h"

// What the two withholding calculators share.
namespace calcimpostos {

// The first day of the month; invalid for a month outside 1-12.
QDate PrimeiroDia(int Mes, int Ano);
// The payroll period's reference month, or the current month while no period is set.
void MesReferencia(int& Mes, int& Ano);
QString RotuloValorFixo(int Finalidade);
// Frees the bands; the counts and flags stay.
void LiberaFaixas(TTabelaCalculo& Tabela);
// Frees the bands and clears the record.
void Zera(TTabelaCalculo& Tabela);
// A single band with limit 9,999,999 taxed at Percentual.
void FaixaUnica(TTabelaCalculo& Tabela, long double Percentual);
// Table Codigo valid on Data (the start of the table); the empty date when none.
TDataPacked InicioVigente(const QString& Codigo, const QDate& Data);
// Header and bands of a table into a cleared record; no bands leave faixas null.
void LeTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela);
[[noreturn]] void FaixasNaoCadastradas(const QString& Codigo);
bool BuscaTabelaVigente(int Finalidade, const QString& Codigo, int Mes, int Ano, QString& CodigoAchado,
                        TDataPacked& Inicio);
bool ValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor);
bool CarregaValorFixo(TCalcImpostos& Calc, TDataSet* Query, int Mes, int Ano, int Finalidade, long double& Alvo,
                      const QString& Rotulo);
bool VerificaTabelas(int Finalidade, const QString* Codigo, const QString& Mostrado);
// Tax of a base by bands. Above the last positive limit: the last band when
// UltimaFaixaAcima, else 0 with rate 0.
long double CalculaFaixa(const TTabelaCalculo& Tabela, bool SegundaAliquota, long double Base, long double& Aliquota,
                         int& Faixa, bool UltimaFaixaAcima);
long double CalculaFaixasAcumuladas(const TTabelaCalculo& Tabela, long double Base);
// Rounded to 2 decimals when the table rounds, else truncated.
long double Ajusta(const TTabelaCalculo& Tabela, long double Valor);
long double SemCentavos(long double Valor);
// The contribution at the top of band N (1-based): its limit times its rate.
long double ValorNoTeto(const TFaixaCalculo& Faixa);
// The minimum values of IRRF (of the 13th salary when DecimoTerceiro and Valor > 0).
void AplicaMinimoIRRF(bool DecimoTerceiro, long double& Valor, long double& Aliquota);
void Traco(const QString& Texto = QString());
bool TracoLigado();
QString Numero15(long double Valor);
void TracoFaixa(const TTabelaCalculo& Tabela, int Faixa, long double Valor);

// Sets the payroll period's reference to the month for the life of the object, when
// no period is set; puts the previous period back.
class TReferenciaCalculo {
public:
  TReferenciaCalculo(int Mes, int Ano);
  ~TReferenciaCalculo();

private:
  TPeriodoCalculo FAnterior;
};

}  // namespace calcimpostos
