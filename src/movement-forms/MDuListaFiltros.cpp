/*
 * Keeps the recent filters in a fixed array and rebuilds the whole menu after each addition. Menu
 * entries carry only their position, which OnClick receives and Obtem turns back into the filter.
 */
#include "MDuListaFiltros.h"
#include "ui/Forms.h"
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

QString TRegFiltro::Legenda() const
{
  if (CodTmv.isEmpty() || CodFilial == 0)
    return QString();
  // Cut to 50 characters, so a long description loses its end.
  return (QStringLiteral("Fil: ") + QString::number(CodFilial) + QStringLiteral(" Tipo Mov: ") + CodTmv +
          QStringLiteral(" Filtro: ") + Descricao)
      .left(50);
}

TListaFiltros::TListaFiltros(QObject* Owner) : QObject(Owner), FMenu(new QMenu)
{
  FMenu->setObjectName(QStringLiteral("mnuFiltrosRecentes"));
  MontaMenu();
}

// The menu has no parent widget, so it is deleted here.
TListaFiltros::~TListaFiltros() { delete FMenu; }

void TListaFiltros::Adiciona(int CodColigada, int CodFilial, const QString& Filtro, const QString& Descricao,
                             const QString& CodTmv)
{
  // Shifts from the end; going upwards would copy entry 1 over all the others.
  for (int i = Maximo - 1; i > 0; --i)
    FRegistros[size_t(i)] = FRegistros[size_t(i - 1)];
  FRegistros[0] = TRegFiltro{Filtro, CodTmv, Descricao, CodColigada, CodFilial};
  MontaMenu();
}

TRegFiltro TListaFiltros::Obtem(int N) const
{
  if (N < 1 || N > Maximo)
    return TRegFiltro();
  return FRegistros[size_t(N - 1)];
}

void TListaFiltros::MontaMenu()
{
  // Also deletes the menu's own actions, and their connections with them.
  FMenu->clear();
  for (int n = 1; n <= Maximo; ++n) {
    QAction* a = FMenu->addAction(QString::number(n) + QStringLiteral(" - ") + FRegistros[size_t(n - 1)].Legenda());
    a->setObjectName(QStringLiteral("mnuFiltro%1").arg(n));
    connect(a, &QAction::triggered, this, Guarded([this, n] {
              if (OnClick)
                OnClick(n);
            }));
  }
}
