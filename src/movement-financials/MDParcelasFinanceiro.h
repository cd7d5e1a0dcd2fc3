#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <memory>
#include <vector>

class TDataSet;
class TTMV;

// Today's local date; the clock is asked again for it only once the day has turned.
QDate HojePagamento();

// The payment row behind an instalment, with its party, cash account and cheque data.
class TPagamento {
public:
  bool Carregado = false;
  QDate DataEmissao = HojePagamento();
  int CodFilial = 0;
  int TipoFormaPagto = 0;
  int IdSeqPagto = 0;
  int CodColCxa = 0;
  QString CodCxa;
  int IdFormaPagto = 0;
  QString Cheque, Banco, Agencia, ContaCorrente, CMC7;
  int CodColCfo = 0;
  QString CodCfo;
  QString CodCCusto;
  Currency TaxaAdm;
  QString NomeEmitente, TelEmitente;
  QString CodTbPcn[5];

  // From the payment row, the movement header and the payment means.
  void Carrega(TDataSet* Pagamento, TDataSet* Movimento, const TTMV* Tmv);
  void Limpa();
  void CopiaDe(const TPagamento& Outro) { *this = Outro; }
  // CODTBnPCN of the payment means (n 1 to 5); empty when there is none.
  QString ValorTabelaOpcional(int N) const;
};

// "CODTB" + n + "PCN".
QString NomeCampoTabelaOpcional(int N);

class TParcelaFinanceiro {
public:
  double Valor = 0;  // in money units
  QDate Vencimento;
  QString CodTdo;
  Currency ValorOp[8];
  QString NumeroDocumento;
  int IdLan = 0;
  TPagamento Pagamento;
  QString CodTbPcn[5];  // optional table codes of a contract instalment
};

// The instalments, addressed 1 to n.
class TParcelaFinanceiroList {
public:
  int Adiciona();
  int Count() const { return int(FItens.size()); }
  TParcelaFinanceiro* Parcela(int N) const { return FItens.at(size_t(N - 1)).Parcela.get(); }
  int PrimeiroIndice() const { return 1; }
  TParcelaFinanceiro* Primeira() const { return Parcela(1); }
  TParcelaFinanceiro* Ultima() const { return Parcela(Count()); }
  // Takes position N out of the list, handing the instalment to the caller.
  std::unique_ptr<TParcelaFinanceiro> Remove(int N);
  void Exclui(int N) { Remove(N); }
  void Limpa() { FItens.clear(); }
  // Moves the instalment at De to position Para, the others keeping their order.
  void Move(int De, int Para);
  // Stable order by due date, those without one first.
  void OrdenaPorVencimento();

private:
  struct TItem {
    std::unique_ptr<TParcelaFinanceiro> Parcela;
  };
  std::vector<TItem> FItens;
};
