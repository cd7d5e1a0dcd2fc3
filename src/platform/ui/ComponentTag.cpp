/*
 * Keeps an integer tag per object, in the Tag field of forms and data modules and in a property
 * elsewhere; a null object reads as 0 and ignores writes.
 */
#include "ComponentTag.h"
#include "Forms.h"
#include <QtCore/QVariant>

int ComponentTag(const QObject* Component)
{
  if (!Component)
    return 0;
  if (auto f = qobject_cast<const TForm*>(Component))
    return f->Tag;
  if (auto m = qobject_cast<const TDataModule*>(Component))
    return m->Tag;
  return Component->property("Tag").toInt();
}

void SetComponentTag(QObject* Component, int Value)
{
  if (!Component)
    return;
  if (auto f = qobject_cast<TForm*>(Component))
    f->Tag = Value;
  else if (auto m = qobject_cast<TDataModule*>(Component))
    m->Tag = Value;
  else
    Component->setProperty("Tag", Value);
}
