/*
 * Builds two pieces that edit forms repeat: a check box bound to a 0/1 field, and a tab page with
 * its form layout.
 */
#include "MDCamposAux.h"
#include "QXSControls.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TQXSDBCheckBox* AdicionaCheckDB(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo,
                                TDataSource* Fonte, const char* Campo)
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  c->SetCaption(Rotulo);
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  L->addRow(c);
  return c;
}

QFormLayout* AdicionaPagina(QTabWidget* Paginas, const char* Nome, const QString& Titulo, QWidget** Pagina)
{
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  Paginas->addTab(p, Titulo);
  // Pagina may be null when the caller needs only the layout; addTab has already made the page a
  // child of Paginas.
  if (Pagina)
    *Pagina = p;
  return new QFormLayout(p);
}
