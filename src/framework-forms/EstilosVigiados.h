#pragma once
#include <QtCore/QList>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyle>

// The style and those it passes to, for a key of sizes the style measured. Vigiados lists the
// styles already watched (it must outlive them); Esquecer runs when one of them ends, as another
// style may take its place.
template <class F>
QList<const QStyle*> CadeiaDeEstilos(const QStyle* Estilo, QList<const QStyle*>& Vigiados, F Esquecer)
{
  QList<const QStyle*> cadeia;
  for (const QStyle* s = Estilo; s;) {
    cadeia << s;
    if (!Vigiados.contains(s)) {
      Vigiados.append(s);
      QObject::connect(s, &QObject::destroyed, [s, &Vigiados, Esquecer] {
        Vigiados.removeOne(s);
        Esquecer();
      });
    }
    const auto* proxy = qobject_cast<const QProxyStyle*>(s);
    s = proxy ? proxy->baseStyle() : nullptr;
  }
  return cadeia;
}
