#include "MDControleOrcamentario.h"

namespace controleorcamentario {

TOrcamento::TOrcamento(TControleOrcamento* Controle, bool ControleAntigo, const QVariant&, Currency Valor,
                       double Quantidade, const QString&, int)
    : Controle(Controle), Quantidade(Quantidade), Valor(Valor), ControleAntigo(ControleAntigo)
{}

TOrcamento::~TOrcamento() = default;

bool TOrcamento::Igual(const TOrcamento&) const { return false; }

void TOrcamento::AdicionaCampo(const QString& Nome, TCampoOrcamento::TTipo Tipo, const QVariant& Valor)
{
  Campos.push_back(std::make_unique<TCampoOrcamento>(Nome, Tipo, Valor));
}

QVariant TOrcamento::ValorCampo(const QString& Nome) const
{
  for (const auto& c : Campos)
    if (c->Nome == Nome)
      return c->Valor;
  return {};
}

TOrcamentoMovimento::TOrcamentoMovimento(TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave,
                                         Currency Valor, double Quantidade, const QString& Base, int CodFilial)
    : TOrcamento(Controle, ControleAntigo, Chave, Valor, Quantidade, Base, CodFilial)
{}

TOrcamentoProduto::TOrcamentoProduto(TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave,
                                     Currency Valor, double Quantidade, const QString& Base, int CodFilial)
    : TOrcamento(Controle, ControleAntigo, Chave, Valor, Quantidade, Base, CodFilial)
{}

TOrcamentoTabela::TOrcamentoTabela(int, TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave,
                                   Currency Valor, double Quantidade, const QString& Base, int CodFilial)
    : TOrcamento(Controle, ControleAntigo, Chave, Valor, Quantidade, Base, CodFilial)
{}

TControleOrcamento::TControleOrcamento() = default;
TControleOrcamento::~TControleOrcamento() = default;

void TControleOrcamento::ProcessaMovimento(int IDMOV, bool Inclusao, bool Avisa)
{
  if (CarregaMovimento(IDMOV)) {
    GravaOrcamentos(Inclusao, Avisa);
    LimpaControleAntigo(IDMOV);
  }
}

bool TControleOrcamento::CarregaMovimento(int IDMOV)
{
  this->IDMOV = IDMOV;
  return false;
}

void TControleOrcamento::GravaOrcamentos(bool, bool) {}

void TControleOrcamento::LimpaControleAntigo(int) {}

bool ControleOrcamentarioHabilitado(const QString&) { return false; }

}  // namespace controleorcamentario

void ControleOrcamentarioMovimento(const QString& CODTMV, int IDMOV, bool Inclusao, bool Avisa)
{
  if (!controleorcamentario::ControleOrcamentarioHabilitado(CODTMV))
    return;
  controleorcamentario::TControleOrcamento controle;
  controle.ProcessaMovimento(IDMOV, Inclusao, Avisa);
}
