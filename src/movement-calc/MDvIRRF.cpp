/*
 * Names and tags the revenue-code list and clears its global pointer.
 */
#include "MDvIRRF.h"

TfvIRRF* fvIRRF = nullptr;

TfvIRRF::TfvIRRF(QWidget* Owner) : TfPEvIRRF(Owner)
{
  SetName(QStringLiteral("fvIRRF"));
  Tag = 810009000;
}

TfvIRRF::~TfvIRRF()
{
  BeforeDestruction();
  if (fvIRRF == this)
    fvIRRF = nullptr;
}
