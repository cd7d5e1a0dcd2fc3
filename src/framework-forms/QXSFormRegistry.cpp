/*
 * Keeps the pairs of list view and edit form classes and looks up one side from the other by a
 * linear search. The registry owns its items, and the lookups hand out copies of their contents.
 */
#include "QXSFormRegistry.h"

TFormRegistry::~TFormRegistry()
{
  while (!FItems.isEmpty())
    delete FItems.takeLast();
}

int TFormRegistry::RegisterPair(const TFormReference& ViewReference, const TFormClass& ViewClass,
                                const TFormReference& EditReference, const TFormClass& EditClass)
{
  auto* item = new TRegisterItem;
  item->ViewReference = ViewReference;
  item->ViewClass = ViewClass;
  item->EditReference = EditReference;
  item->EditClass = EditClass;
  FItems.append(item);
  // The index of the new item: the first pair gets 0.
  return FItems.size() - 1;
}

void TFormRegistry::FindView(const TFormClass& EditClass, TFormReference& ViewReference, TFormClass& ViewClass) const
{
  ViewReference = TFormReference();
  ViewClass = TFormClass();
  // Two null classes compare equal, so without this test a null class would match an item
  // registered without an edit class.
  if (EditClass.IsNull())
    return;
  for (const TRegisterItem* item : FItems)
    if (item->EditClass == EditClass) {
      ViewReference = item->ViewReference;
      ViewClass = item->ViewClass;
      return;
    }
}

void TFormRegistry::FindEdit(const TFormClass& ViewClass, TFormReference& EditReference, TFormClass& EditClass) const
{
  EditReference = TFormReference();
  EditClass = TFormClass();
  if (ViewClass.IsNull())
    return;
  for (const TRegisterItem* item : FItems)
    if (item->ViewClass == ViewClass) {
      EditReference = item->EditReference;
      EditClass = item->EditClass;
      return;
    }
}

namespace {
TFormRegistry& GFormRegistry()
{
  // Created when FormRegistry below is initialised and destroyed at program exit, which frees the
  // items.
  static TFormRegistry registry;
  return registry;
}
}  // namespace
TFormRegistry* const FormRegistry = &GFormRegistry();
