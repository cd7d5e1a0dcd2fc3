/*
 * Shows the operation natures of dmNatureza, which must exist before FormCreate, and deletes one
 * together with its dependent lists. The deletion opens the lists that are closed, runs the
 * button's delete, closes what it opened and reloads the natures.
 */
#include "TBvNatureza.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "TBmNatureza.h"
#include "core/Exception.h"
#include <QtWidgets/QToolButton>

TfvNatureza::TfvNatureza(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvNatureza"));
  SetCaption(QStringLiteral("Natureza de Operação"));
}

TfvNatureza::~TfvNatureza() { BeforeDestruction(); }

void TfvNatureza::FormCreate()
{
  dsChild->SetDataSet(dmNatureza->QNatureza);
  SetMainDataSource(dsChild);
  SetCaption(dmNatureza->NomeTabelaNatureza());
  TfQXSView::FormCreate();
}

void TfvNatureza::ExcluiNatureza()
{
  TdmNatureza* m = dmNatureza;
  TDataSet* n = m->QNatureza;
  if (!n->Active() || n->IsEmpty())
    return;
  const QList<TDataSet*> listas{m->QNatContDeb, m->QNatContCred, m->QNatContRat, m->QTrbNat, m->QNormaNatureza};
  // Remembers just the datasets opened here, so lists that were already open stay open afterwards.
  QList<TDataSet*> abertas;
  auto fecha = [&] {
    for (TDataSet* d : abertas)
      d->Close();
    abertas.clear();
  };
  try {
    for (TDataSet* d : listas)
      if (!d->Active()) {
        // The accounting lists take their parameters from the current nature through a different
        // call than the other two lists.
        if (d == m->QNatContDeb || d == m->QNatContCred || d == m->QNatContRat)
          m->AtribuiParamsNaturezaCorrente(d);
        else
          m->AtribuiParamsNatureza(d);
        d->Open();
        abertas << d;
      }
    if (!m->QNatMen->Active()) {
      m->AtribuiParamsMensagens();
      m->QNatMen->Open();
      abertas << m->QNatMen;
    }
    btnExcluirClick();
  } catch (...) {
    fecha();
    // After a failure the reload is given the same nature's key, and the error still reaches the
    // caller.
    m->RecarregaNaturezas(n->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                          n->FieldByName(QStringLiteral("IDNAT"))->AsInteger());
    throw;
  }
  fecha();
  m->RecarregaNaturezas(CurrentCodColigada(), 0);
}
