#include "MDOrcamento.h"

namespace orcamento {

TOrcamento::TOrcamento(TControleOrcamento* Controle, const QDate&, Currency Valor, double, const QString&,
                       const QString&)
    : Controle(Controle), Valor(Valor)
{}

TOrcamento::~TOrcamento() = default;

bool TOrcamento::Igual(const TOrcamento&) const { return false; }

void TOrcamento::AdicionaCampo(const QString& Nome, TCampoOrcamento::TTipo Tipo, const QVariant& Valor)
{
  Campos.push_back(std::make_unique<TCampoOrcamento>(Nome, Tipo, Valor));
}

TControleOrcamento::TControleOrcamento() = default;
TControleOrcamento::~TControleOrcamento() = default;

bool TControleOrcamento::OrcamentoHabilitado(const QString&) const { return false; }

void TControleOrcamento::ControlaMovimento(int IDMOV, bool Inclusao)
{
  this->IDMOV = IDMOV;
  this->Inclusao = Inclusao;
}

}  // namespace orcamento

void ControleOrcamentoMovimento(const QString& CODTMV, int IDMOV, bool Inclusao, const QString& TipoOperacao)
{
  orcamento::TControleOrcamento controle;
  controle.TipoOperacao = TipoOperacao;
  controle.Inclusao = Inclusao;
  if (controle.OrcamentoHabilitado(CODTMV))
    controle.ControlaMovimento(IDMOV, Inclusao);
}
