#pragma once
#include "QXSForm.h"
#include <QtCore/QList>

// One list view class and its edit form class, with their form variables.
class TRegisterItem {
public:
  TFormReference ViewReference;
  TFormClass ViewClass;
  TFormReference EditReference;
  TFormClass EditClass;
};

// The pairs of list views and edit forms, in registration order. Classes are compared
// exactly (a subclass does not match its parent's item).
class TFormRegistry {
public:
  TFormRegistry() = default;
  ~TFormRegistry();
  TFormRegistry(const TFormRegistry&) = delete;
  TFormRegistry& operator=(const TFormRegistry&) = delete;

  int RegisterPair(const TFormReference& ViewReference, const TFormClass& ViewClass,
                   const TFormReference& EditReference, const TFormClass& EditClass);
  // The pair of the two form variables' classes.
  template <class V, class E> int RegisterPair(V*& ViewReference, E*& EditReference)
  {
    return RegisterPair(TFormReference(ViewReference), FormClassOf<V>(), TFormReference(EditReference),
                        FormClassOf<E>());
  }
  // The first item whose edit class is EditClass; both outputs empty when none.
  void FindView(const TFormClass& EditClass, TFormReference& ViewReference, TFormClass& ViewClass) const;
  // The first item whose view class is ViewClass; both outputs empty when none.
  void FindEdit(const TFormClass& ViewClass, TFormReference& EditReference, TFormClass& EditClass) const;

  int Count() const { return FItems.size(); }
  const TRegisterItem* Items(int Index) const { return FItems.at(Index); }

private:
  QList<TRegisterItem*> FItems;
};

// The registry of the program.
extern TFormRegistry* const FormRegistry;
