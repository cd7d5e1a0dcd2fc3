#pragma once
#include "core/Currency.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QVariant>
#include "core/Currency.h"
#include <array>
#include <functional>
#include <memory>

class TDataSet;
class TObject;

// Services of other subsystems that the movement core calls. Their owners install them at
// start-up; until then each answers as a company without that subsystem would.

// The movement-to-financial generator (payment terms and movement financials). The base
// class is the generator of a company without that subsystem: it generates nothing.
class TFinanceiro {
public:
  virtual ~TFinanceiro() = default;
  // Clears the totals, the instalments and the pending entries.
  virtual void Limpa() {}
  virtual bool TemLancamentosGerados() const { return false; }
  // The generated entries (FLAN columns); none without the subsystem.
  virtual TDataSet* LancamentosGerados() const { return nullptr; }
  // Saves the generated invoice and entries; nothing generated, nothing saved.
  virtual void GravaLancamentos(bool /*NumeraFatura*/) {}
  // Budget events of the generation: the message comes in Resposta and the answer goes back
  // in it (budget reached: the warning's result; release: 7 released, 6 refused).
  std::function<void(QVariant& Resposta)> OnAvisaOrcamentoAtingido;
  std::function<void(QVariant& Resposta)> OnLiberaOrcamentoPorSenha;

  // What the instalments of one movement, or of a group, are generated from.
  struct TParcelas {
    TDataSet* Cabecalho = nullptr;
    TDataSet* Itens = nullptr;
    Currency ValorIR;
    Currency ValorLiquido;  // of the group (0 for one movement)
    TDataSet* RatDepto = nullptr;
    TDataSet* RatCCusto = nullptr;
    bool CalculaJuros = false;
    TDataSet* TransfFat = nullptr;
    bool Agrupar = false;
    Currency Total;
    TDataSet* TributosItem = nullptr;
    TDataSet* TributosMov = nullptr;
    TDataSet* Historico = nullptr;
    TDataSet* Pagamentos = nullptr;
  };
  // Generates the instalments; without the financial subsystem the generation is refused.
  virtual bool GeraLancamentosParcelas(const TParcelas& Dados);
  // Settles the open entries that the movement generated.
  virtual void BaixaLancamentosMovimento(int /*IdMov*/) {}
  // Rewrites the document data (number, series, dates) of the movement's entries from the
  // stored movement; no entries without the subsystem.
  virtual void AtualizaDocumentoLancamentos(int /*IdMov*/) {}
  // The stored movement's header as its numbering has just written it.
  struct TCabecalhoNumerado {
    QString CodTmv, NumeroMov, Serie;
    QVariant SegundoNumero, DataEmissao;
  };
  // AtualizaDocumentoLancamentos with the header given instead of read again.
  virtual void AtualizaDocumentoLancamentosNumerado(int /*IdMov*/, const TCabecalhoNumerado& /*Cabecalho*/) {}
  // Raises when the entries of the movement (its row in Cabecalho) cannot take a new
  // number; nothing to check without the subsystem.
  virtual void PreparaRenumeracao(TDataSet* /*Cabecalho*/) {}
  // Generates the entries of a stored movement (to be saved by GravaLancamentos); the
  // number generated, none without the subsystem.
  virtual int GeraFinanceiroMovimento(int /*IdMov*/) { return 0; }
  // Cancels and deletes the invoices and entries the movement generated; Vinculados, when
  // open, have their IDLAN cleared. Nothing to remove without the subsystem.
  virtual bool VerificaGerouFatura(int /*IdMov*/, TDataSet* /*Vinculados*/, bool /*IncluiAdiantamentos*/)
  {
    return true;
  }
  // Cancels them with the date given.
  virtual bool CancelaFinanceiroMovimento(int /*IdMov*/, bool /*IncluiAdiantamentos*/, const QDate& /*Data*/)
  {
    return true;
  }
  // On: the caller undoes its whole open transaction when writing, cancelling or removing
  // the entries fails, so they are written in it without savepoints of their own.
  virtual void SetDesfeitaPeloChamador(bool /*Valor*/) {}
  // On: the caller drops the generator once the cancellation returns, so the entries it
  // cancelled are not read again into it at the end.
  virtual void SetDescartadoAposCancelar(bool /*Valor*/) {}
  // The movement's GEROUFATURA as the caller read it in its open transaction, nothing having
  // written it since: VerificaGerouFatura and CancelaFinanceiroMovimento of that movement take
  // it instead of reading it.
  virtual void SetGerouFaturaLida(int /*IdMov*/, int /*Valor*/) {}
};

using TCriaFinanceiro = std::function<std::unique_ptr<TFinanceiro>()>;
// Installs the generator's creator (an empty one: back to the base generator).
void InstalaFinanceiro(TCriaFinanceiro Cria);
std::unique_ptr<TFinanceiro> CriaFinanceiro();

// The production and safety-equipment services of the other suite modules.
struct TServicosProducao {
  // Company, IDMOV, NSEQITMMOV, IDPRD: the item is not scheduled in production.
  std::function<bool(int, int, int, int)> ItemProducaoIndefinido;
  // Company, IDMOV: the movement has production stock rows.
  std::function<bool(int, int)> MovimentoTemEstoqueProducao;
  // Company, IDMOV, NSEQITMMOV, highest index, IDPRD, out amount, out texts.
  std::function<void(int, int, int, int, int, double&, QStringList&)> ProducaoDadosItem;
  // Kind, IDPRD, company, 1, history rows, rows, quantity, NSEQITMMOV, IDMOV.
  std::function<void(const QString&, int, int, int, TDataSet*, TDataSet*, double, int, int)> ControleEPIItem;
  // IDPRD, company, quantity, 1.
  std::function<void(int, int, double, int)> ControleEPIProduto;
};
void InstalaServicosProducao(const TServicosProducao& Servicos);

// Without the production module no item is scheduled, no movement has production stock and
// an item has no production data; without the human-resources module nothing is controlled.
bool ItemProducaoIndefinido(int CodColigada, int IdMov, int NSeqItmMov, int IdPrd);
bool MovimentoTemEstoqueProducao(int CodColigada, int IdMov);
void ProducaoDadosItem(int CodColigada, int IdMov, int NSeqItmMov, int Maior, int IdPrd, double& Quantidade,
                       QStringList& Textos);
void ControleEPIItem(const QString& Tipo, int IdPrd, int CodColigada, int Sinal, TDataSet* Historico,
                     TDataSet* Controle, double Quantidade, int NSeqItmMov, int IdMov);
void ControleEPIProduto(int IdPrd, int CodColigada, double Quantidade, int Sinal);

// Instalments, serial numbers, releases and quotation links: services of the payment terms,
// stock, settlement and purchase quotation subsystems, installed by their owners.

// The instalments of a payment condition for a value from a base date (payment terms).
struct TCondicaoPagamentoMov {
  QString CodCpg;
  int PagRec = 1;  // 1 receivable, 2 payable
  int CodColCfo = 0;
  QString CodCfo;
  Currency Valor;
  QDate DataBase;
  bool Pagar = false;  // the type's code begins with "1"
};
struct TParcelaMov {
  QDate Vencimento;
  Currency Valor;
};
using TCalculaParcelasMov = std::function<QList<TParcelaMov>(const TCondicaoPagamentoMov&)>;
// An empty one: back to the calculation of the inventory base (the condition's rows, the
// holidays of the module's calendar and the financial rule for non-working days).
void InstalaCalculoParcelas(TCalculaParcelasMov Calculo);
QList<TParcelaMov> CalculaParcelasCondicao(const TCondicaoPagamentoMov& Condicao);

// The serial-number helper of one product (stock).
class TNumSeriePrd {
public:
  virtual ~TNumSeriePrd() = default;
  virtual void CriaNumSerie(const QString& NumSerie) = 0;
  virtual void CriaFaixaNumSerie(const QString& Inicio, const QString& Fim) = 0;
  virtual QString ProximoNumSerie() = 0;
  // The condition of the numbers available at a branch and location for a movement type.
  virtual QString FiltroNumSerieLocal(int CodFilial, const QString& CodLoc, const QString& CodTmv) = 0;
  // Applies one movement item's stock effect to its serial numbers: Saldos holds the ten slot
  // deltas (+1, -1 or 0), Entrada is true when slot 2 receives. A helper without it refuses
  // with the message of a missing service.
  virtual void AtualizaEstoque(bool Entrada, int IdMov, int NSeqItmMov, const std::array<int, 10>& Saldos,
                               bool ChecaSaldos, bool ChecaLocal, int CodFilial, const QString& CodLoc,
                               TObject* Excecoes);
};
using TCriaNumSeriePrd = std::function<std::unique_ptr<TNumSeriePrd>(int CodColigada, int IdPrd)>;
void InstalaNumSeriePrd(TCriaNumSeriePrd Cria);
// Raises "Serviço de números de série do estoque não disponível." while none is installed.
std::unique_ptr<TNumSeriePrd> CriaNumSeriePrd(int CodColigada, int IdPrd);

// The release of a blocked customer (Modo 0) or budget (Modo 1) by a supervisor
// (settlement): true when authorised. Refused while none is installed.
using TOnLiberaBloqueioCliente = std::function<bool(const QString& Mensagem, int Modo)>;
void InstalaLiberaBloqueioCliente(TOnLiberaBloqueioCliente Libera);
bool LiberaBloqueioCliente(const QString& Mensagem, int Modo);

// Undoes the purchase-quotation links of a deleted movement item (purchase quotations);
// nothing while none is installed.
using TEstornaVinculoCotacaoMov =
    std::function<void(const QString& StsCompras, int IdMov, int NSeqItmMov, double Quantidade)>;
void InstalaEstornaVinculoCotacaoMov(TEstornaVinculoCotacaoMov Estorna);
void EstornaVinculoCotacaoMov(const QString& StsCompras, int IdMov, int NSeqItmMov, double Quantidade);

// The budget control of a stored movement (movement financials): books it (Inclusao) or
// takes its booking back; Alteracao marks the reversal of a changed movement before it is
// booked again. A refusal raises the control's message. Nothing while none is installed.
using TControleOrcamentoMov = std::function<void(int IdMov, bool Inclusao, bool Alteracao)>;
void InstalaControleOrcamentoMov(TControleOrcamentoMov Orcamento);
void ControleOrcamentoMov(int IdMov, bool Inclusao, bool Alteracao);
