#pragma once
#include "MDuCPG.h"
#include "core/Currency.h"
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <memory>
#include <vector>

class TCacheCondPagtoItem;

// The module's payment condition, record, holidays and customer due days: the base classes
// with the routines that load them.
class TCondicaoPagamentoMD : public TCondicaoPagamento {};

class TcpgMD : public TCPG {
public:
  // Fills an empty record from the cached condition for payables (2) or receivables (1).
  static void Carrega(TcpgMD& Cpg, const QString& CodCpg, const TCacheCondPagtoItem& Cache, int PagRec);
  // The cached condition of the code loaded; any failure names the condition.
  static void ExecutaRegraNegocio(TcpgMD& Cpg, const QString& CodCpg, int PagRec);
};

class TCacheFeriadoMD : public TCacheFeriado {};

class TCarenciaCfoMD : public TCarenciaCfo {
public:
  // The customer's weekday (FCFODEF) and fixed days (TDIASFIXOSVENCFO) in the current company.
  static void CarregaDiasVencimento(TCarenciaCfoMD& Carencia, int CodColCfo, const QString& CodCfo);
  // Keeps for the operation under way the customer's days as a wider read found them: without
  // fixed days, the weekday of its defaults row (DiasSemana; no defaults row: DefaultsLido off).
  static void GuardaSemDiasFixos(int CodColCfo, const QString& CodCfo, bool DefaultsLido, const QVariant& DiasSemana);
};

// Appends the holidays of a calendar (the cache is not cleared).
void CarregaFeriados(TCacheFeriado& Cache, const QString& CodCalendario);
// The holidays of the company's standard calendar.
void CarregaFeriadosCalendarioPadrao(TCacheFeriado& Cache);

// The decimals of values of the module (2 when not positive).
int DecimaisValoresCondicao();

// A purchase quotation's condition, compared by term factor and present value.
class TCondPagtoCotacao : public TCondicaoPagamento {
public:
  TCondPagtoCotacao();
  long double Taxa = 1;  // daily fraction
  void SetCondicao(const QString& CodCpg);
  void Calcula(Currency Valor);
  // Counted from Hoje (today when null).
  int DiasAteUltimaParcela(const QDate& Hoje = QDate()) const;
  Currency FatorPrazo(const QDate& Hoje = QDate()) const;
  long double ValorPresente(const QDate& Hoje = QDate()) const;
  TcpgMD& Condicao() { return FCpg; }
  TCacheFeriadoMD& Feriados() { return FFeriados; }

private:
  TCacheFeriadoMD FFeriados;
  TcpgMD FCpg;
  TCacheCondPagtoItem* FCache = nullptr;
  TCarenciaCfoMD FCarencia;
  QDateTime FBase;
};

class TParcelaCartao {
public:
  QDateTime Vencimento = QDateTime::currentDateTime();
  Currency Valor;
  Currency ValorTaxa;
  Currency Taxa;
};

// The card instalments of a sale, in due order, keyed "1", "2", ...
class TVencimentoCartao {
public:
  void Calcula(int Intervalo, int Quantidade, Currency Taxa, Currency TaxaPrimeira, const QDate& DataBase,
               Currency Valor);
  int Count() const { return int(FParcelas.size()); }
  // From 0.
  TParcelaCartao* Parcela(int Indice) const { return FParcelas.at(size_t(Indice)).get(); }
  TParcelaCartao* PrimeiraParcela() const { return FParcelas.empty() ? nullptr : FParcelas.front().get(); }
  QString Chave(int Indice) const { return QString::number(Indice + 1); }

private:
  std::vector<std::unique_ptr<TParcelaCartao>> FParcelas;
};
