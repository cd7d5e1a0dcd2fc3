#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

class TAction;
class TActionList;

// The inventory module's rights catalogue: one action per right of a module menu entry,
// its category the menu code (decimal text) and its tag the right's number. Created at
// every company selection; its actions join the central action list on creation and
// leave it when the module is freed.
class TdmMDActions : public TDataModule {
  Q_OBJECT
public:
  explicit TdmMDActions(QObject* Owner = nullptr);
  ~TdmMDActions() override;

  // The action of that name; nullptr when the module has none.
  TAction* Acao(const QString& Nome) const;
  // The action list of that name (its Tag is the menu code); nullptr when none.
  TActionList* Lista(const QString& Nome) const;
  // The action lists in the module's order.
  QList<TActionList*> Listas() const { return FOrdem; }
  // The actions in the module's order.
  QList<TAction*> Acoes() const { return FAcoesOrdem; }
  // The menu code of the list (0: none).
  static int CodigoLista(const TActionList* Lista);

private:
  TActionList* NovaLista(const QString& Nome, int Codigo);
  void NovaAcao(TActionList* Lista, int Indice, const QString& Nome, const QString& Dica, const QString& Categoria);
  QHash<QString, TAction*> FAcoes;
  QHash<QString, TActionList*> FListas;
  QList<TActionList*> FOrdem;
  QList<TAction*> FAcoesOrdem;
};
