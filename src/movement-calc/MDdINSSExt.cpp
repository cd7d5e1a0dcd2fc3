/*
 * Gives the INSS form its own name and form ID and clears its global pointer.
 */
#include "MDdINSSExt.h"

TfdINSSExt* fdINSSExt = nullptr;

TfdINSSExt::TfdINSSExt(QWidget* Owner) : TfdINSS(Owner)
{
  SetName(QStringLiteral("fdINSSExt"));
  SetFormID(QStringLiteral("312232"));
}

TfdINSSExt::~TfdINSSExt()
{
  BeforeDestruction();
  if (fdINSSExt == this)
    fdINSSExt = nullptr;
}
