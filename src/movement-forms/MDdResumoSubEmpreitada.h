/*
 * Declares the subcontracting variant of the deduction summary, used through the inherited
 * Prepara.
 */
#pragma once
#include "MDdResumoMaterial.h"

// "Resumo Subempreitada".
class TfdResumoSubEmpreitada : public TfdResumoDeducao {
  Q_OBJECT
public:
  explicit TfdResumoSubEmpreitada(QWidget* Owner = nullptr);

protected:
  Currency LeSaldoAnterior(int IdPrj, int CodFilial, const QDate& Data) const override;
  Currency LeDeduzido(int IdPrj, int CodFilial, int IdMov, const QDate& Data) const override;
  // Goes into the SQL unquoted as a DNATUREZA column, so it must name one.
  const char* CampoNatureza() const override { return "DEDUZSUBEMPREITADA"; }
  QStringList Classificacoes() const override;
};
