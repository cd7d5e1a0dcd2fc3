#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>

// Expansion of the items of composite products into their components, in the item dataset
// of a movement under edit; nothing is written until the movement is saved.

class TDataSet;

// One pending component item.
struct NovoPrd {
  int IdPrdComponente = 0;
  int IdPrdComposto = 0;
  int NSeqOrigem = 0;
  double Quantidade = 0;
  double QuantidadeSeparada = 0;
  double PercentualDesc = 0;
  double PercentualDesp = 0;
  QDateTime DataEntrega;
  QVariant CodFilial;
  QString CodDepartamento;
  QString CodCCusto;
};

class TExpandeItens {
public:
  // UsaComposicao: the product compositions (TPRDCOMPOSTO), else the production structures.
  TExpandeItens(TDataSet* Itens, bool Completa, bool UsaComposicao);
  ~TExpandeItens();
  TExpandeItens(const TExpandeItens&) = delete;
  TExpandeItens& operator=(const TExpandeItens&) = delete;

  // Replaces every item that has components by one item per component, again and again
  // with the complete expansion. On any error the items are left as they were and the
  // error is raised again; a composition that contains its own product stops the complete
  // expansion with its message.
  void Expande();

private:
  bool Reune();
  void Insere();
  void Remove();
  void Desfaz();
  int Sequencia() const;

  TDataSet* FItens;
  bool FCompleta;
  bool FUsaComposicao;
  int FSequenciaLimite = 0;
  int FAlteracoes = -1;
  QList<QHash<QString, QVariant>> FOriginais;
  QList<NovoPrd> FNovos;
  // the composite products each new item came from, by sequence
  QHash<int, QSet<int>> FAscendentes;
};

void ExpandeItensMovimento(TDataSet* Itens, bool UsaComposicao, bool Completa);
