#pragma once
#include "MDParcelasFinanceiro.h"
#include "MDServicosOutrosModulos.h"
#include "MDuCPGMov.h"
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <memory>

class TDataSet;
class TTMV;
class TQXSQuery;
class TCacheCondPagtoItem;

// The sum of a tribute over the item taxes when the type has it per item, else over the
// movement taxes when it has it per movement, else 0.
Currency ValorTributoMovimento(const TTMV* Tmv, TDataSet* TributosItem, TDataSet* TributosMov, const QString& CodTrb);

namespace financeiromov {

// The generator of a movement's financial values and instalments.
class TFinanceiro : public ::TFinanceiro {
public:
  TFinanceiro();
  ~TFinanceiro() override;

  // What a generation reads of a movement.
  struct TDados {
    TDataSet* Cabecalho = nullptr;
    TDataSet* Itens = nullptr;
    TDataSet* Pagamentos = nullptr;
    TDataSet* TributosMov = nullptr;
    TDataSet* TributosItem = nullptr;
    TDataSet* RatCCusto = nullptr;
    TDataSet* RatDepto = nullptr;
    TDataSet* TransfFat = nullptr;
    TDataSet* Historico = nullptr;
    TDataSet* Saldo = nullptr;
    bool GeraAdiantamento = false;
    bool UsaParcelasContrato = false;
    bool Agrupado = false;
    bool JurosValorOp1 = false;
    Currency Total;
    QDate DataBaseFixa;
  };

  void Limpa() override;
  using ::TFinanceiro::GeraLancamentosParcelas;
  // Checks, values and instalments in due order; the number of instalments.
  int GeraLancamentosParcelas(const TDados& Dados);
  // The same from a stored movement, whose header is posted after.
  int GeraFinanceiroMovimento(int IdMov, bool GeraAdiantamento = false, bool UsaParcelasContrato = false,
                              bool Agrupado = false, Currency Total = Currency(), const QDate& DataBaseFixa = QDate());

  void ValidaMovimento(TDataSet* Cabecalho, TDataSet* TransfFat, TDataSet* Pagamentos, const QDate& DataBaseFixa);
  void GeraParcelas(TDataSet* Cabecalho, TDataSet* Itens, TDataSet* Pagamentos, TDataSet* TributosMov,
                    TDataSet* TributosItem, bool GeraAdiantamento, bool UsaParcelasContrato, bool Agrupado,
                    Currency Total, Currency ValorTributo, Currency ValorIR);
  void CalculaValores(TDataSet* Cabecalho, TDataSet* Itens, bool Agrupado, Currency Total, Currency ValorTributo,
                      Currency ValorIR, TDataSet* TributosMov, TDataSet* TributosItem);
  void ParcelasCondicao(TDataSet* Cabecalho, bool GeraAdiantamento);
  void CalculaCondicao(TDataSet* Cabecalho);
  void ParcelasPagamentos(TDataSet* Pagamentos, TDataSet* Cabecalho);
  void ParcelasContrato(TDataSet* Itens);
  TParcelaFinanceiro* AdicionaParcela(const QString& CodTdo, const TPagamento* Pagamento, double Valor,
                                      const QDate& Vencimento);
  void ValidaNumeroParcelas();
  void AjustaPrimeiraParcela();
  void DistribuiValoresOpcionais();
  // Stable order by due date.
  void OrdenaParcelas();

  bool TemParcelasContrato(TDataSet* Itens);
  bool UsaMeiosPagamento(TDataSet* Pagamentos) const;
  QString TipoDocumentoParcela(TDataSet* Cabecalho) const;
  QDate DataPorCodigo(TDataSet* Cabecalho, QChar Codigo, const QDate& Vencimento, bool PermiteDataFixa) const;
  QDate DataPorCodigoPadrao(TDataSet* Cabecalho, QChar Codigo, const QDate& Vencimento, bool PermiteDataFixa,
                            const QDate& Padrao) const;

  // State of the last generation.
  const TCacheCondPagtoItem* CondicaoPagamento = nullptr;
  TCacheFeriadoMD Feriados;
  QChar TipoSeq = u'N';
  QString Separador;
  Currency ValorAdiantamento;
  Currency ValorRatear;
  Currency TotalFinanceiro;
  Currency TributoPrimeiraParcela;
  Currency DespesasPrimeiraParcela;
  Currency PercentualIRRF;
  Currency ValoresOpcionais[8];
  int NumeroGerados = 0;
  int IdMov = 0;
  int PagRecSetado = 0;
  int GerouFatura = 0;
  int PagRec = 1;
  int Decimais = 2;
  int SequenciaParcela = 1;
  int IdFat = 0;
  int CodColCfo = 0;
  QString CodCfo;
  QString NumeroBaseFatura;
  QString CodCpg, NumeroMov, CodTmv;
  QString CodTdoParcela;
  QDate DataBaseFixa;
  QDate DataBaseVencimento;
  QDate DataEmissaoLancamento;
  QStringList Letras;
  TParcelaFinanceiroList Parcelas;

private:
  const TTMV* Tmv() const;
  std::unique_ptr<TQXSQuery> FFatura;
  std::unique_ptr<TQXSQuery> FParcelasContrato;
};

}  // namespace financeiromov
