#pragma once
#include "core/Currency.h"
#include <QtCore/QChar>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

// One instalment: whole-day due date and value.
class TParcela {
public:
  QDate Vencimento;
  Currency Valor;
};

// One row of a payment condition.
class TItemCpg {
public:
  QStringList DiasFixos;
  Currency Percentual;
  int QuantasVezes = 0;
  int PeriodoEmDias = 0;
  int Prazo = 0;
  QChar ContagemDias;
  QChar Tipo;
  void AdicionaDiaFixo(const QString& Dia) { DiasFixos << Dia; }
};

// A payment condition prepared for calculation.
class TCPG {
public:
  TCPG() = default;
  virtual ~TCPG() = default;
  TCPG(const TCPG&) = delete;
  TCPG& operator=(const TCPG&) = delete;

  QString Codigo;
  // "U": remainders on the last instalment, else on the first.
  QChar ArredPrimOuUlt;
  // "N" or NUL decimals, "C" units, "D" tens, "E" hundreds.
  QChar ArredDezOuCent;
  bool ProximoMes = false;
  bool JurosComposto = false;
  Currency TaxaJuros;
  // 1 forward to a working day, 2 back, other: none.
  int RegraDiaNaoUtil = 0;
  // 1: each next due date counts from the previous one before its working-day move.
  int FixarDiaBase = 0;
  int DiasSemana = 0;

  // Empties the rows and resets all but the code and the fixed-base switch.
  void Limpa();
  int NumItens() const { return int(FItens.size()); }
  TItemCpg* GetItem(int N) const;
  void AdicionaItem(int QuantasVezes, int Prazo, int Periodo, const QStringList& DiasFixos, QChar Contagem, QChar Tipo,
                    Currency Percentual);

private:
  std::vector<std::unique_ptr<TItemCpg>> FItens;
};

// The due-day settings of a customer or supplier.
class TCarenciaCfo {
public:
  QStringList DiasFixos;
  int DiasSemana = 0;
  void AdicionaDia(const QString& Dia) { DiasFixos << Dia; }
  void SetDiasSemana(int Mascara) { DiasSemana = Mascara; }
  bool TemDiasSemana() const { return DiasSemana > 0; }
  bool TemConfiguracao() const { return DiasSemana > 0 || !DiasFixos.isEmpty(); }
};

class TFeriado {
public:
  QString CodCalendario;
  QDate DiaFeriado;
  QString Nome;
  int HoraFinal = 0;
  int HoraInicio = 0;
  bool Feriado = true;
  QString Tipo;
};

// The holidays of one calendar.
class TCacheFeriado {
public:
  void Limpa() { FItens.clear(); }
  int NumFeriados() const { return int(FItens.size()); }
  const TFeriado& GetItem(int N) const;
  void AdicionaFeriado(const QString& CodCalendario, const QString& Nome, const QString& Tipo, bool Feriado,
                       int HoraInicio, int HoraFinal, const QDate& Data);
  // Neither weekend nor a cached holiday (H may be null).
  static bool EhDiaUtil(const TCacheFeriado* H, const QDate& Data);
  // Cached holidays in [De, Ate] that fall Monday to Friday.
  static int ContaFeriados(const TCacheFeriado* H, const QDate& De, const QDate& Ate);

private:
  std::vector<TFeriado> FItens;
};

// The instalments of one calculation, addressed 1 to n.
class TCondicaoPagamento {
public:
  TCondicaoPagamento() = default;
  virtual ~TCondicaoPagamento() = default;
  TCondicaoPagamento(const TCondicaoPagamento&) = delete;
  TCondicaoPagamento& operator=(const TCondicaoPagamento&) = delete;

  void Limpa() { FParcelas.clear(); }
  int NumParcelas() const { return int(FParcelas.size()); }
  TParcela& GetParcela(int N);

  virtual Currency ValorTotal() const;
  // The time of day is cut off.
  void AdicionaParcela(const QDateTime& Vencimento, Currency Valor) { AdicionaParcela(Vencimento.date(), Valor); }
  virtual void AdicionaParcela(const QDate& Vencimento, Currency Valor);
  // Appends the instalments of Valor from the base date. A first due date that cannot be
  // computed raises EConvertError naming the condition.
  virtual void CalculaParcelas(const TCPG& Condicao, int Decimais, bool UsaDiasCondicao, const TCarenciaCfo* Cliente,
                               const TCacheFeriado* Feriados, const QDate& DataBase, Currency Valor);
  static Currency ArredondaParcela(int Decimais, QChar Modo, Currency Valor);

protected:
  void CalculaParcelasItem(const TCPG& Condicao, const TItemCpg& Item, bool UsaDiasCondicao,
                           const TCarenciaCfo* Cliente, const TCacheFeriado* Feriados, const QDate& DataBase,
                           int Decimais, Currency Parte);
  // The remainder into the instalments from Primeira on (from the last back when
  // DaUltima), none turned against the sign of Total.
  void AjustaResto(int Primeira, bool DaUltima, Currency Resto, Currency Total);

private:
  std::vector<TParcela> FParcelas;
};

// "C" units, "D" tens, "E" hundreds, by the threshold; any other mode leaves the value.
Currency ArredondaDezOuCent(QChar Modo, int Limite, Currency Valor);
