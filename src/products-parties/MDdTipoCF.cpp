/*
 * Extends the customer/supplier type form with one row in which the customer segment is looked up
 * by code or by description, both editing the same CODSEGM field.
 */
#include "MDdTipoCF.h"
#include "QXSLookupSearch.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TfdTipoCFExt* fdTipoCFExt = nullptr;

TfdTipoCFExt::TfdTipoCFExt(QWidget* Owner) : TfdTipoCF(Owner)
{
  SetName(QStringLiteral("fdTipoCFExt"));
  Tag = 832;
  HelpContext = 5248;
  // the segment by its code or by its description
  const auto segmento = [this](QWidget* Pai, const char* Nome, const char* Lista) {
    auto* k = new TQXSLookupSearchKey(Pai);
    k->setObjectName(QString::fromLatin1(Nome));
    k->SetListTableName(QStringLiteral("TSEGMENTO"));
    k->SetKeyField(QStringLiteral("CODSEGM"));
    k->SetListField(QString::fromLatin1(Lista));
    k->NotFoundMessage = QStringLiteral("Registro nao existente");
    k->SetDataSource(dsChild);
    // Both lookups write this one field of dsChild, so a segment picked in either is the one
    // stored.
    k->SetDataField(QStringLiteral("CODSEGM"));
    return k;
  };
  auto* linha = new QWidget(tsIdentificacao);
  auto* h = new QHBoxLayout(linha);
  h->setContentsMargins(0, 0, 0, 0);
  cCODSEGM = segmento(linha, "cCODSEGM", "CODSEGM;DESCRICAO");
  cDESCSEGM = segmento(linha, "cDESCSEGM", "DESCRICAO;CODSEGM");
  h->addWidget(cCODSEGM, 1);
  h->addWidget(cDESCSEGM, 2);
  // Rows count from 0, so this becomes the fourth; the base constructor must have built
  // LayoutIdentificacao already.
  LayoutIdentificacao->insertRow(3, QStringLiteral("Segmen&to:"), linha);
  // The row holds a plain container, so Alt+T is pointed at the code lookup inside it.
  if (auto* l = qobject_cast<QLabel*>(LayoutIdentificacao->labelForField(linha)))
    l->setBuddy(cCODSEGM);
}

TfdTipoCFExt::~TfdTipoCFExt()
{
  if (fdTipoCFExt == this)
    fdTipoCFExt = nullptr;
}
