#include "MDdTipoCF.h"
#include "QXSLookupSearch.h"
#include <QtWidgets/QFormLayout>

TfdTipoCFExt* fdTipoCFExt = nullptr;

TfdTipoCFExt::TfdTipoCFExt(QWidget* Owner) : TfdTipoCF(Owner)
{
  SetName(QStringLiteral("fdTipoCFExt"));
  Tag = 832;
  HelpContext = 5248;
  cCODSEGM = new TQXSLookupSearchKey(tsIdentificacao);
  cCODSEGM->setObjectName(QStringLiteral("cCODSEGM"));
  cCODSEGM->SetListTableName(QStringLiteral("TSEGMENTO"));
  cCODSEGM->SetKeyField(QStringLiteral("CODSEGM"));
  cCODSEGM->SetListField(QStringLiteral("CODSEGM;DESCRICAO"));
  cCODSEGM->NotFoundMessage = QStringLiteral("Registro nao existente");
  cCODSEGM->SetDataSource(dsChild);
  cCODSEGM->SetDataField(QStringLiteral("CODSEGM"));
  LayoutIdentificacao->insertRow(3, QStringLiteral("Segmen&to:"), cCODSEGM);
}

TfdTipoCFExt::~TfdTipoCFExt()
{
  if (fdTipoCFExt == this)
    fdTipoCFExt = nullptr;
}
