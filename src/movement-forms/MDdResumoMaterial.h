#pragma once
#include "QXSChild.h"
#include "core/Currency.h"
#include <QtCore/QDate>

class QLabel;

// A construction-site deduction summary: previous balance, acquired (contracted) and deducted
// in the month of the reference date, and the balance (blue from zero up, red below).
class TfdResumoDeducao : public TfQXSChild {
  Q_OBJECT
public:
  QLabel* lblSaldoAnterior = nullptr;
  QLabel* lblAdquirido = nullptr;
  QLabel* lblDeduzido = nullptr;
  QLabel* lblSaldo = nullptr;

  void Prepara(int IdPrj, int CodFilial, int IdMov, const QDate& Data);
  Currency SaldoAnterior() const { return FSaldoAnterior; }
  Currency Adquirido() const { return FAdquirido; }
  Currency Deduzido() const { return FDeduzido; }
  Currency Saldo() const { return FSaldoAnterior + FAdquirido - FDeduzido; }

protected:
  struct TRotulos {
    const char* SaldoAnterior;
    const char* Adquirido;
    const char* Deduzido;
  };
  TfdResumoDeducao(QWidget* Owner, const QString& Caption, const TRotulos& Rotulos, int Ajuda);
  virtual Currency LeSaldoAnterior(int IdPrj, int CodFilial, const QDate& Data) const = 0;
  virtual Currency LeDeduzido(int IdPrj, int CodFilial, int IdMov, const QDate& Data) const = 0;
  // The nature's own flag, and the construction classes counted when the branch deducts.
  virtual const char* CampoNatureza() const = 0;
  virtual QStringList Classificacoes() const = 0;

private:
  Currency LeAdquirido(int IdPrj, int CodFilial, const QDate& Data) const;
  void Mostra();
  Currency FSaldoAnterior, FAdquirido, FDeduzido;
};

// "Resumo Materiais".
class TfdResumoMaterial : public TfdResumoDeducao {
  Q_OBJECT
public:
  explicit TfdResumoMaterial(QWidget* Owner = nullptr);

protected:
  Currency LeSaldoAnterior(int IdPrj, int CodFilial, const QDate& Data) const override;
  Currency LeDeduzido(int IdPrj, int CodFilial, int IdMov, const QDate& Data) const override;
  const char* CampoNatureza() const override { return "DEDUZMATERIAIS"; }
  QStringList Classificacoes() const override;
};
