/*
 * Names the INSS list, sets its form ID and clears the global pointer on destruction.
 */
#include "MDvINSSExt.h"

TfvINSSExt* fvINSSExt = nullptr;

TfvINSSExt::TfvINSSExt(QWidget* Owner) : TfvINSS(Owner)
{
  SetName(QStringLiteral("fvINSSExt"));
  SetFormID(QStringLiteral("312221"));
}

TfvINSSExt::~TfvINSSExt()
{
  BeforeDestruction();
  if (fvINSSExt == this)
    fvINSSExt = nullptr;
}
