#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TTMV;
class TQXSQuery;

// Valor × Parte / Todo rounded to Decimais, exactly; 0 when Todo is 0.
Currency ValorProporcional(Currency Valor, Currency Parte, Currency Todo, int Decimais);

// A withheld tax of a movement: its base still to spread and its total base.
class TTrbRetidoPag {
public:
  Currency BaseRestante;
  Currency BaseTotal;
  QString CodTrb;
  QString CodRetencao;
  // the tribute's revenue code, read at its first entry when it has no withholding code
  QString Receita;
  bool ReceitaLida = false;
  Currency Aliquota;
  bool Igual(const QString& Trb, Currency Aliq, const QString& Retencao) const
  {
    return CodTrb == Trb && Aliquota == Aliq && CodRetencao == Retencao;
  }
};

class TRateioBasesServicos {
public:
  Currency ValorServico;
  Currency BaseRestante;
};

// Spreads a movement's withheld taxes, or its service value, over its entries.
class TRateioTrbRetido {
public:
  using TEventoTributo = std::function<void(const QString& CodTrb, const QString& CodRetencao, Currency Valor,
                                            Currency Aliquota, Currency Base)>;
  using TEventoBase = std::function<void(Currency Base)>;

  TRateioTrbRetido();
  ~TRateioTrbRetido();
  void Limpa();
  TTrbRetidoPag* Tributo(int Posicao) const { return FTributos.at(size_t(Posicao)).get(); }
  int Quantidade() const { return int(FTributos.size()); }
  // The same tax (tribute, rate, revenue code), or a new one.
  TTrbRetidoPag* Acumula(const QString& CodTrb, const QString& CodRetencao, Currency Base, Currency Aliquota);

  // False for a customer in the simplified regime or an individual.
  // Read once while an operation keeps its reads; GuardaClienteRetem keeps for it what a read
  // of OPTANTEPELOSIMPLES and PESSOAFISOUJUR found (empty: no such party).
  static bool ClienteRetem(int CodColCfo, const QString& CodCfo);
  static void GuardaClienteRetem(int CodColCfo, const QString& CodCfo, const QVariantList& Linha);
  void PreparaTributos(const TTMV* Tmv, int CodColCfo, TDataSet* TributosMov, TDataSet* TributosItem,
                       const QString& CodCfo);
  void PreparaServicos(int CodColCfo, const QString& CodCfo, TDataSet* Cabecalho);
  void RateiaTributos(bool Ultimo, const QDate& Vencimento, Currency TotalMovimento, Currency ValorLancamento);
  void RateiaServicos(bool Ultimo, const QDate& Vencimento, Currency TotalMovimento, Currency ValorLancamento);

  TEventoTributo OnTributo;
  TEventoBase OnBaseServico;
  TRateioBasesServicos BaseServicos;
  int Decimais = 2;

private:
  std::vector<std::unique_ptr<TTrbRetidoPag>> FTributos;
};

// Finds the withheld taxes of a movement's tax rows.
class TPesquisaTrbRetido {
public:
  TPesquisaTrbRetido(int CodColCfo, const QString& CodCfo, TRateioTrbRetido* Rateio)
      : FCodColCfo(CodColCfo), FCodCfo(CodCfo), FRateio(Rateio)
  {}
  void Pesquisa(const TTMV* Tmv, TDataSet* TributosMov, TDataSet* TributosItem);
  bool Retido(const QString& CodTrb) const;
  void AcumulaLinhas(TDataSet* Linhas);

private:
  int FCodColCfo;
  QString FCodCfo;
  bool FReceber = false;
  TRateioTrbRetido* FRateio;
  QStringList FCandidatos;
  int FOrgaoPublico = -1;
};

// Spreads a movement's withheld taxes again over its saved entries; settled and cancelled
// entries keep their rows.
class TCorrigeTrbRateio {
public:
  explicit TCorrigeTrbRateio(int IdMov);
  ~TCorrigeTrbRateio();
  void Executa(const TTMV* Tmv);

private:
  void PreparaTributos(const TTMV* Tmv);
  void SomaLancamentos();
  void Rateia();
  void InsereTributo(const QString& CodTrb, const QString& CodRetencao, Currency Valor, Currency Aliquota,
                     Currency Base);

  int FIdMov;
  std::unique_ptr<TQXSQuery> FLancamentos;
  Currency FTotal;
  Currency FAjuste;
  TRateioTrbRetido FRateio;
  int FIdLanAtual = 0;
  bool FAberto = false;
};
