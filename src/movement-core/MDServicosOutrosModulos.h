#pragma once
#include "core/Currency.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TDataSet;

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
