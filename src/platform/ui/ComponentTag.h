#pragma once

class QObject;

// The Tag of a component: a form's or data module's own Tag, else the object's
// property "Tag" (0 when unset). Forms and menus use it for right codes.
int ComponentTag(const QObject* Component);
void SetComponentTag(QObject* Component, int Value);
