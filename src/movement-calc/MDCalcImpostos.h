/*
 * Declares band tables, the payroll period and the fixed amounts as program-wide state, the log of
 * the calculation steps, and one calculator interface with a class per country. A caller first has
 * a calculator load its parameters, which fills the shared tables, and then passes a table with a
 * base to get back a value and its rate through reference arguments. TImpostos owns a calculator
 * of each country and offers the common operations through one object, while the Imp functions
 * offer them without any object. Because tables and period are shared, a load for another month
 * replaces what earlier calls left there.
 */
#pragma once
#include "QXSDates.h"
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class TDataSet;

// Withholding calculators: income tax (IRRF / IRS) and social security (INSS / SS) from
// the company's calculation tables, for Brazil and for Portugal, and the entry functions
// that the financial entries call.

// One band of a calculation table.
struct TFaixaCalculo {
  qint64 limite = 0;  // upper limit in ten-thousandths; 0 or less ends the lookups
  // A percentage as people write it: 7.5 means 7.5 percent of the base.
  long double percentual = 0;
  // An amount in currency, taken from the tax after the rate was applied to the whole base. It
  // makes up for the lower rates of the earlier bands.
  long double valDeduzir = 0;
  // An amount in currency added to the tax, the counterpart of valDeduzir.
  long double valAcrescentar = 0;
  // Replaces percentual when a lookup asks for the second rate; limit and fixed amounts stay the
  // same.
  long double percentual2 = 0;
};

// A calculation table in memory. faixas is null when no table is loaded; a copy of the
// record shares the bands of the record it was copied from.
struct TTabelaCalculo {
  // Number of bands, at most 255. CalculaINSS uses it to reach the last band, so it has to match
  // the size of faixas while bands are loaded.
  quint8 quantidade = 0;
  bool arredonda = false;  // results rounded to 2 decimals, else truncated
  // The cut comes after the adjustment to 2 decimals: 7.996 gives 8 when arredonda is on and 7
  // when it is off.
  bool desprezaCentavos = false;  // results lose their fraction
  // Expected in rising order of limit, since lookups stop at the first band that covers the base.
  // Band number n is element n - 1.
  std::shared_ptr<std::vector<TFaixaCalculo>> faixas;
};

// The payroll period; zero when nobody set it.
struct TPeriodoCalculo {
  // The competence month and year decide the special reduction of the IRRF base in 2004.
  int MesCompetencia = 0;
  int AnoCompetencia = 0;
  // The reference month and year choose the table in force and the date of the dependants. Outside
  // 1 to 12, the month counts as not set.
  int MesReferencia = 0;
  int AnoReferencia = 0;
};

// Shared by the whole program (GUI thread only).
extern TTabelaCalculo TabelaINSS;
// Replaced by CarregaParametros with kind 2; TabelaINSS takes the other kinds.
extern TTabelaCalculo TabelaIRRF;
extern TPeriodoCalculo PeriodoCalculo;
// The fixed values last loaded, by purpose (1 to 9; index 0 unused).
extern long double ValoresFixosCalculo[10];

// The calculation log: a registry of named text logs, disabled until someone enables it.
class TLogCalculo {
public:
  TLogCalculo();
  ~TLogCalculo();
  // While this is off, Escreve drops its text without storing it.
  bool Habilitado = false;
  bool UsaPrimeiroLog = true;  // every write goes to the first log
  // Registers a log written to Arquivo under Nome.
  void Registra(const QString& Nome, const QString& Arquivo);
  // Adds a line to the log's buffer, a blank one when Texto is left out. Text for an unknown log
  // is ignored. The file is written only once more than 200 lines wait, and an error there throws.
  void Escreve(const QString& Nome, const QString& Texto = QString());
  // Lines still in memory and not yet in the file; 0 for an unknown log.
  int LinhasPendentes(const QString& Nome) const;

private:
  // Only declared here, which keeps the file class out of this header.
  struct TEntrada;
  // The pointer belongs to FEntradas; it is null when nothing matches.
  TEntrada* Procura(const QString& Nome) const;
  void GravaLinhas(TEntrada* Entrada);
  // Parallel to FEntradas: the name at a position belongs to the entry at the same position.
  QStringList FNomes;
  std::vector<std::unique_ptr<TEntrada>> FEntradas;
};
TLogCalculo* LogCalculo();

// The calculator of one country.
class TCalcImpostos {
public:
  // Virtual, so a calculator can be destroyed through a pointer to this interface.
  virtual ~TCalcImpostos() = default;
  virtual bool ValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor) = 0;
  // The second attempt of CarregaValorFixo, made when ValorFixo finds nothing.
  virtual bool ValorFixoAlternativo(TDataSet* Query, int Mes, int Ano, int Finalidade, const QString& Rotulo,
                                    QString& Codigo, long double& Valor) = 0;
  virtual void LimpaTabela(TTabelaCalculo& Tabela) = 0;
  // In the Brazilian calculator an empty Inicio stands for the table in force in the reference
  // month, and a table without bands throws instead of returning false.
  virtual bool CarregaTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela) = 0;
  virtual bool CarregaTabelaData(const QString& Codigo, const QDateTime& Inicio, TTabelaCalculo& Tabela) = 0;
  // Codigo and Inicio are results: together they identify the table that CarregaTabela should
  // load.
  virtual bool BuscaTabelaVigente(int Finalidade, int Mes, int Ano, QString& Codigo, TDataPacked& Inicio) = 0;
  virtual bool BuscaTabelaVigenteData(int Finalidade, int Mes, int Ano, QString& Codigo, QDateTime& Inicio) = 0;
  // Called after a failed search to tell the user what is missing. CarregaParametros does not use
  // the answer.
  virtual bool VerificaTabelas(TDataSet* Query, int Finalidade, int Mes, int Ano, const QString& Codigo,
                               TDataPacked Inicio) = 0;
  virtual bool VerificaTabelasData(TDataSet* Query, int Finalidade, int Mes, int Ano, const QString& Codigo,
                                   const QDateTime& Inicio) = 0;
  // Kind 2 is IRRF, any other INSS.
  virtual bool CarregaParametros(int Mes, int Ano, int Tipo) = 0;
  // Alvo receives the amount; Rotulo is the name shown to the user when it cannot be found.
  virtual bool CarregaValorFixo(TDataSet* Query, int Mes, int Ano, int Finalidade, long double& Alvo,
                                const QString& Rotulo) = 0;
  // Valor and Aliquota are the result by the first rate, Valor2 and Aliquota2 by the second. In
  // the Brazilian calculator SegundaPassada 0 makes the second pair equal to the first, and
  // MarcaAutonomo "A" selects the calculation by the last band alone.
  virtual void CalculaINSS(TTabelaCalculo& Tabela, long double& Aliquota, long double Base, long double Deducao,
                           long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                           const QString& MarcaAutonomo, const QString& Funcionario) = 0;
  // Loads the month's parameters and calculates in one call. Give the output arguments a value
  // first, as a failed load in the Brazilian calculator leaves them untouched.
  virtual void CalculaINSSMes(int Mes, int Ano, long double& Aliquota, long double Base, long double Deducao,
                              long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                              const QString& MarcaAutonomo, const QString& Funcionario) = 0;
  // Faixa returns a band number starting at 1, or 0 when no band was looked at. Default arguments
  // follow the static type of the call, so the overrides repeat the same ones.
  virtual long double CalculaFaixa(const TTabelaCalculo& Tabela, bool SegundaAliquota, long double Base,
                                   long double& Aliquota, int& Faixa, bool = false, bool = false) = 0;
  // Base is taken by value: the deductions made inside do not reach the caller, who sees only
  // Valor and Aliquota.
  virtual void CalculaIRRF(TTabelaCalculo& Tabela, TDataSet* Funcionario, bool DependentesDoHistorico,
                           bool DecimoTerceiro, long double& Valor, long double& Aliquota, long double Base) = 0;
  virtual long double CalculaFaixasAcumuladas(const TTabelaCalculo& Tabela, long double& Base) = 0;
};

// Brazil: the company's INSS and IRRF tables.
class TCalcImpostosBR : public TCalcImpostos {
public:
  bool ValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor) override;
  bool ValorFixoAlternativo(TDataSet* Query, int Mes, int Ano, int Finalidade, const QString& Rotulo, QString& Codigo,
                            long double& Valor) override;
  // Releases the bands only; quantidade and the two flags keep their values until the next load.
  void LimpaTabela(TTabelaCalculo& Tabela) override;
  bool CarregaTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela) override;
  bool CarregaTabelaData(const QString& Codigo, const QDateTime& Inicio, TTabelaCalculo& Tabela) override;
  bool BuscaTabelaVigente(int Finalidade, int Mes, int Ano, QString& Codigo, TDataPacked& Inicio) override;
  bool BuscaTabelaVigenteData(int Finalidade, int Mes, int Ano, QString& Codigo, QDateTime& Inicio) override;
  bool VerificaTabelas(TDataSet* Query, int Finalidade, int Mes, int Ano, const QString& Codigo,
                       TDataPacked Inicio) override;
  bool VerificaTabelasData(TDataSet* Query, int Finalidade, int Mes, int Ano, const QString& Codigo,
                           const QDateTime& Inicio) override;
  // On false the table chosen by Tipo has no bands left, and the user has already seen a message.
  bool CarregaParametros(int Mes, int Ano, int Tipo) override;
  bool CarregaValorFixo(TDataSet* Query, int Mes, int Ano, int Finalidade, long double& Alvo,
                        const QString& Rotulo) override;
  void CalculaINSS(TTabelaCalculo& Tabela, long double& Aliquota, long double Base, long double Deducao,
                   long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                   const QString& MarcaAutonomo, const QString& Funcionario) override;
  void CalculaINSSMes(int Mes, int Ano, long double& Aliquota, long double Base, long double Deducao,
                      long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                      const QString& MarcaAutonomo, const QString& Funcionario) override;
  long double CalculaFaixa(const TTabelaCalculo& Tabela, bool SegundaAliquota, long double Base, long double& Aliquota,
                           int& Faixa, bool = false, bool = false) override;
  void CalculaIRRF(TTabelaCalculo& Tabela, TDataSet* Funcionario, bool DependentesDoHistorico, bool DecimoTerceiro,
                   long double& Valor, long double& Aliquota, long double Base) override;
  // Takes Base by reference to fit the interface, but does not change it.
  long double CalculaFaixasAcumuladas(const TTabelaCalculo& Tabela, long double& Base) override;
  // The employee's IRRF dependants on the date (0 without history).
  int DependentesIRRF(const QString& Chapa, TDataPacked Data);
};

// Portugal: the IRS and social-security table of each employee, or the employee's rate.
class TCalcImpostosPT : public TCalcImpostos {
public:
  bool ValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor) override;
  bool ValorFixoAlternativo(TDataSet* Query, int Mes, int Ano, int Finalidade, const QString& Rotulo, QString& Codigo,
                            long double& Valor) override;
  void LimpaTabela(TTabelaCalculo& Tabela) override;
  bool CarregaTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela) override;
  bool CarregaTabelaData(const QString& Codigo, const QDateTime& Inicio, TTabelaCalculo& Tabela) override;
  bool BuscaTabelaVigente(int Finalidade, int Mes, int Ano, QString& Codigo, TDataPacked& Inicio) override;
  bool BuscaTabelaVigenteData(int Finalidade, int Mes, int Ano, QString& Codigo, QDateTime& Inicio) override;
  bool VerificaTabelas(TDataSet* Query, int Finalidade, int Mes, int Ano, const QString& Codigo,
                       TDataPacked Inicio) override;
  bool VerificaTabelasData(TDataSet* Query, int Finalidade, int Mes, int Ano, const QString& Codigo,
                           const QDateTime& Inicio) override;
  bool CarregaParametros(int Mes, int Ano, int Tipo) override;
  bool CarregaValorFixo(TDataSet* Query, int Mes, int Ano, int Finalidade, long double& Alvo,
                        const QString& Rotulo) override;
  void CalculaINSS(TTabelaCalculo& Tabela, long double& Aliquota, long double Base, long double Deducao,
                   long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                   const QString& MarcaAutonomo, const QString& Funcionario) override;
  void CalculaINSSMes(int Mes, int Ano, long double& Aliquota, long double Base, long double Deducao,
                      long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                      const QString& MarcaAutonomo, const QString& Funcionario) override;
  long double CalculaFaixa(const TTabelaCalculo& Tabela, bool SegundaAliquota, long double Base, long double& Aliquota,
                           int& Faixa, bool = false, bool = false) override;
  void CalculaIRRF(TTabelaCalculo& Tabela, TDataSet* Funcionario, bool DependentesDoHistorico, bool DecimoTerceiro,
                   long double& Valor, long double& Aliquota, long double Base) override;
  long double CalculaFaixasAcumuladas(const TTabelaCalculo& Tabela, long double& Base) override;

  bool CodigoTabelaIRS(int Tipo, int Mes, TDataSet* Funcionario, TDataPacked& Inicio, QString& Codigo, int Ano);
  bool CodigoTabelaSS(int Tipo, int Mes, const QString& Chapa, TDataPacked& Inicio, QString& Codigo, int Ano);
  bool CarregaTabelaIRS(const QString& Codigo, TDataPacked Inicio, TDataSet* Funcionario, TTabelaCalculo& Tabela);
  bool CarregaTabelaSS(const QString& Codigo, TDataPacked Inicio, const QString& Chapa, TTabelaCalculo& Tabela);
  bool CarregaTabelaFuncionario(TTabelaCalculo& Tabela, int Mes, const QString& Chapa, TDataSet* Funcionario, int Tipo,
                                int Ano);
  // The region letter of a district number: "M" Madeira, "A" Azores, "C" the rest.
  static QString RegiaoDoDistrito(const QString& Estado);
};

// The calculator of the installation's country, for one call.
class TImpostos {
public:
  TImpostos();
  virtual ~TImpostos();
  // Virtual, so a derived class can load the parameters in its own way.
  virtual bool CarregaParametros(int Mes, int Ano, int Tipo);
  void LimpaTabela(TTabelaCalculo& Tabela);
  bool CarregaTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela);
  bool BuscaTabelaVigente(int Finalidade, int Mes, int Ano, QString& Codigo, TDataPacked& Inicio);
  void CalculaINSS(TTabelaCalculo& Tabela, long double& Aliquota, long double Base, long double Deducao,
                   long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                   const QString& MarcaAutonomo, const QString& Funcionario);
  long double CalculaFaixa(const TTabelaCalculo& Tabela, bool SegundaAliquota, long double Base, long double& Aliquota,
                           int& Faixa);
  bool ValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor);
  // A plain pointer that frees nothing; the calculators held below are freed by their unique_ptr
  // members.
  TCalcImpostos* Calculadora = nullptr;

private:
  std::unique_ptr<TCalcImpostosBR> calculadoraBR;
  std::unique_ptr<TCalcImpostosPT> calculadoraPT;
};

// The entry functions of the financial entries.
bool ImpValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor);
void ImpLimpaTabela(TTabelaCalculo& Tabela);
bool ImpCarregaTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela);
bool ImpBuscaTabelaVigente(int Finalidade, int Mes, int Ano, QString& Codigo, TDataPacked& Inicio);
bool ImpCarregaParametros(int Mes, int Ano, int Tipo);
void ImpCalculaINSS(TTabelaCalculo& Tabela, long double& Aliquota, long double Base, long double Deducao,
                    long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                    const QString& MarcaAutonomo, const QString& Funcionario);
void ImpCalculaINSSMes(int Mes, int Ano, long double& Aliquota, long double Base, long double Deducao,
                       long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                       const QString& MarcaAutonomo, const QString& Funcionario);
// The table comes by value, but the copy shares the bands through shared_ptr, so the call does not
// duplicate them.
long double ImpCalculaFaixa(TTabelaCalculo Tabela, bool SegundaAliquota, bool, long double Base, long double& Aliquota,
                            int& Faixa, bool);
