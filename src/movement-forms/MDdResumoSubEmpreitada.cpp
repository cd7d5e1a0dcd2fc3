/*
 * Supplies the subcontracting captions, balance and deduction readers and class codes to the base
 * summary, which does the reading, adding and display.
 */
#include "MDdResumoSubEmpreitada.h"
#include "MDServicosFiscais.h"

TfdResumoSubEmpreitada::TfdResumoSubEmpreitada(QWidget* Owner)
    : TfdResumoDeducao(Owner, QStringLiteral("Resumo Subempreitada"),
                       {"Saldo Anterior Subempreitada Contratada:", "Subempreitada Contratada no Período:",
                        "Subempreitada Deduzida no Período:"},
                       5085)
{
  SetName(QStringLiteral("fdResumoSubEmpreitada"));
}

Currency TfdResumoSubEmpreitada::LeSaldoAnterior(int IdPrj, int CodFilial, const QDate& Data) const
{
  return SaldoSubempreitadaAnterior(IdPrj, CodFilial, Data);
}

Currency TfdResumoSubEmpreitada::LeDeduzido(int IdPrj, int CodFilial, int IdMov, const QDate& Data) const
{
  return DeducaoSubempreitadaMes(IdPrj, CodFilial, IdMov, Data);
}

// When the branch deducts, LeAdquirido turns these into IN ('06', '07', '08', '09'), as an
// alternative to the nature's own flag.
QStringList TfdResumoSubEmpreitada::Classificacoes() const
{
  return {QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09")};
}
