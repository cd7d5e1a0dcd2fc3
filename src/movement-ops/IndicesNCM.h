#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

// One NCM code of a movement and the sequences (NSEQITMMOV) of its items, in reading order.
class TNcm {
public:
  QString Ncm;
  QStringList Itens;

  void AdicionaItem(int NSeqItmMov);
  // The sequences joined by ",".
  QString ListaItens() const;
};

// The one-character indices by which a printed fiscal document refers to the distinct NCM
// codes of a movement's items, written into each item with its code.
class TIndicesNCM {
public:
  // The groups in NCM order.
  std::vector<std::unique_ptr<TNcm>> Grupos;

  // Builds the groups of the movement (items whose product has no NCM are left out) and
  // writes them, in the caller's transaction or in one of its own.
  void GeraIndices(int IdMov);
  // "A" to "Z" for groups 1 to 26, "0" to "9" for 27 to 36; beyond that it raises.
  static QString LetraIndice(int Grupo);

private:
  void GravaIndices(int IdMov);
};
