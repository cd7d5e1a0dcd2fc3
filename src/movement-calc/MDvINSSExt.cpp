#include "MDvINSSExt.h"

TfvINSSExt* fvINSSExt = nullptr;

TfvINSSExt::TfvINSSExt(QWidget* Owner) : TfvINSS(Owner)
{
  SetName(QStringLiteral("fvINSSExt"));
  SetFormID(QStringLiteral("312221"));
}

TfvINSSExt::~TfvINSSExt()
{
  if (fvINSSExt == this)
    fvINSSExt = nullptr;
}
