#pragma once
// The relationship tree of a movement: where it was billed or split from, up to the first
// movement of its chain, and what was billed or split from each movement shown.
#include "MDClasses.h"
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TTMV;

// One item of a tracked movement.
class TInfoItmMov : public TObject {
public:
  int IdMov = 0;
  int IdPrd = 0;
  int NSeqItmMov = 0;
  QString CodigoPrd, NomeFantasia, CodCcusto;
  double Quantidade = 0, PrecoUnitario = 0, ValorDesc = 0, ValorDesp = 0;
  QDate DataEntrega;
};

// A purchase quotation of a tracked movement.
class TInfoCotacao : public TObject {
public:
  QString CodCotacao, CodComprador, Status;
  QDate datCotacao;
};

// A return made of a tracked movement.
class TInfoDevolucao : public TObject {
public:
  int IdMov = 0;
  QString CodTmv, Serie, Nome, NumeroMov, Status;
  QDate DataMovimento;
  Currency ValorLiquido;
};

// Status text of a quotation's status code.
QString StatusCotacaoTexto(const QString& Codigo);

// A movement of the tree with its items, quotations and returns.
class TInfoMov : public TObject {
public:
  explicit TInfoMov(int IdMov);
  ~TInfoMov() override;
  TInfoMov(const TInfoMov&) = delete;
  TInfoMov& operator=(const TInfoMov&) = delete;

  int IdMov = 0;
  TTMV* Tmv = nullptr;
  QString CodTmv, Serie, Nome, NumeroMov, Status;
  QDate DataMovimento;
  Currency ValorLiquido;
  TObjectList Itens, Cotacoes, Devolucoes;
};

// The relation kind of a node: 3 first of the chain, 0 billed from one order, 1 grouping of
// orders, 2 split from its origin, 4 an origin of a grouping (movement list only).
enum : unsigned char { trFaturado = 0, trAgrupado = 1, trDesdobrado = 2, trIncluido = 3, trOrigemAgrupamento = 4 };

// A node's record: the movement and its relation kind.
class TTipoRelacao : public TObject {
public:
  TTipoRelacao(std::unique_ptr<TInfoMov> Info, unsigned char Tipo) : Info(std::move(Info)), Tipo(Tipo) {}
  std::unique_ptr<TInfoMov> Info;
  unsigned char Tipo;
};

// The data role under which tree nodes and list rows keep their image.
constexpr int RoleImagemRelacao = 0x0100 + 2;  // Qt::UserRole + 2

// The image of a relation kind (the company node has image 0).
int ImagemRelacao(unsigned char Tipo);
// The legend text of an image.
QString LegendaImagem(int Imagem);
// The label of a movement's node.
QString RotuloNo(const TInfoMov* Info, unsigned char Tipo);

// Builds the tree in its tree-view control; the node records belong to the builder.
class TTreeViewMov {
public:
  explicit TTreeViewMov(QTreeWidget* Arvore);
  ~TTreeViewMov();
  TTreeViewMov(const TTreeViewMov&) = delete;
  TTreeViewMov& operator=(const TTreeViewMov&) = delete;

  QTreeWidget* Arvore() const { return FArvore; }
  // Empties the tree and frees its node records.
  void Limpa();
  // Builds the origin chain of the movement, from the first movement of the chain down to
  // it, under the company node. A movement whose origin is already on the chain ends it.
  void Monta(int IdMov);
  // Adds the "P" destinations under the node (when it has no child yet) and the "Q"
  // destinations beside it (when it has no next sibling); movements already on the node's
  // path are left out.
  void ExpandeDestinos(QTreeWidgetItem* No);
  // The first origin of the letter, or the one the handler chooses; -1 when none.
  int OrigemDe(int IdMov, const QString& Letra);
  // The node added last by Monta (the tracked movement's).
  QTreeWidgetItem* UltimoNo() const { return FUltimo; }

  // The record of a node (nullptr for the company node).
  static TTipoRelacao* Registro(QTreeWidgetItem* No);
  // The movements (IDMOV) of the node and its ancestors.
  static QList<int> Caminho(QTreeWidgetItem* No);

  // The movements related to the movement by the letter, as origins or as destinations.
  static QList<int> Relacionados(int IdMov, const QString& Letra, bool Destinos);

  std::function<void(TTreeViewMov* Sender, int& IdMov)> OnEscolheOrigem;

private:
  QTreeWidgetItem* NovoNo(QTreeWidgetItem* Pai, std::unique_ptr<TInfoMov> Info, unsigned char Tipo);
  int NumOrigensP(int IdMov) const;

  QTreeWidget* FArvore;
  std::vector<std::unique_ptr<TTipoRelacao>> FRegistros;
  QTreeWidgetItem* FUltimo = nullptr;
};
