#pragma once
#include "core/Currency.h"
#include "core/StringList.h"
#include <QtCore/QHash>
#include <QtCore/QString>
#include <utility>
#include <vector>

// Bases and values of the item and movement taxes that a movement type lists.

class TDataSet;
class TTMV;
class TTributoTMV;

// One computed base.
class TValorTrb : public TObject {
public:
  explicit TValorTrb(Currency Valor) : Valor(Valor) {}
  Currency Valor;
};

class TCalculoTributo : public TObject {
public:
  // Tipo "I": item taxes; any other: movement taxes.
  TCalculoTributo(const QString& Tipo, TTMV* TipoMov, int IdMov);

  bool ItemTributo() const { return FTipo == QLatin1String("I"); }
  int NumTributos() const;
  TTributoTMV* Tributo(int Indice) const;
  // Evaluates the tax's base formula on the current record and adds it under the key of
  // the item sequence (0 for the movement) and the tax code.
  void CalculaBase(TDataSet* DataSet, int NSeqItmMov, int Indice);
  // Writes the tax's bases into its rows, recalculates their values and, for item taxes,
  // the tax's total into the summary (Resumo may be null).
  void AplicaTributo(int Indice, TDataSet* Tributos, TDataSet* Resumo);
  // Forgets the bases computed so far.
  void LimpaBases()
  {
    FBases.clear();
    FPrimeira.clear();
  }
  // The first base under the key; false when none.
  bool Base(int NSeqItmMov, const QString& CodTrb, Currency& Valor) const;

  static QString Chave(int NSeqItmMov, const QString& CodTrb) { return QString::number(NSeqItmMov) + CodTrb; }

private:
  QString FTipo;
  TTMV* FTipoMov;
  int FIdMov;
  std::vector<std::pair<QString, TValorTrb>> FBases;  // in the order of addition
  QHash<QString, size_t> FPrimeira;  // upper-cased key: its first entry
};

// The item-tax step: the bases of every item tax over every item, then their rows and
// summary.
void CalculaTributosItens(TTMV* TipoMov, TDataSet* Cabecalho, TDataSet* Itens, TDataSet* TributosItem,
                          TDataSet* Resumo);
// The movement-tax step, run twice; the second run uses the bases it computes itself.
void CalculaTributosMovimento(TTMV* TipoMov, TDataSet* Cabecalho, TDataSet* Itens, TDataSet* TributosMovimento);
