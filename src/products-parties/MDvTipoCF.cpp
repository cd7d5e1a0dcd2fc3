/*
 * Gives the inherited customer/supplier type list its own form name, caption, Tag and help topic.
 */
#include "MDvTipoCF.h"

TfvTipoCFExt* fvTipoCFExt = nullptr;

TfvTipoCFExt::TfvTipoCFExt(QWidget* Owner) : TfvTipoCF(Owner)
{
  SetName(QStringLiteral("fvTipoCFExt"));
  SetCaption(QStringLiteral("Tipos de Cliente/Fornecedor "));
  Tag = 832;
  HelpContext = 5248;
}

TfvTipoCFExt::~TfvTipoCFExt()
{
  if (fvTipoCFExt == this)
    fvTipoCFExt = nullptr;
}
