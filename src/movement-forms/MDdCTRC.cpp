#include "MDdCTRC.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSEditLinha.h"
#include "QXSGeneral.h"
#include "QXSLookupSearch.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

namespace {

TQXSLookupSearchKey* CtBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const char* Tabela,
                             const char* Chave, const char* Lista)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  return k;
}

}  // namespace

TfdCTRC::TfdCTRC(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCTRC"));
  SetCaption(QStringLiteral("Notas Fiscais de Entrada"));
  HelpContext = 5074;
  ControlUpdates = false;
  ShareMainDataSet = false;
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(pagina, QStringLiteral("Identificação"));
  auto* v = new QVBoxLayout(pagina);
  auto* f = new QFormLayout;
  v->addLayout(f);
  cNUMERODOC = AdicionaEditDB(pagina, f, "cNUMERODOC", QStringLiteral("Número:"), dsChild, "NUMERODOC");
  cCODTDO = CtBusca(pagina, "cCODTDO", dsChild, "CODTDO", "FTDO", "CODTDO", "CODTDO;DESCRICAO");
  cCODTDO->setMaximumWidth(180);
  f->addRow(QStringLiteral("Tipo de Documento:"), cCODTDO);
  cSERIEDOC = AdicionaEditDB(pagina, f, "cSERIEDOC", QStringLiteral("Série:"), dsChild, "SERIEDOC");
  cSUBSERIEDOC = AdicionaEditDB(pagina, f, "cSUBSERIEDOC", QStringLiteral("Sub-Série:"), dsChild, "SUBSERIEDOC");
  cDATAEMISSAO = new TQXSDBEditDate(pagina);
  cDATAEMISSAO->setObjectName(QStringLiteral("cDATAEMISSAO"));
  cDATAEMISSAO->SetDataSource(dsChild);
  cDATAEMISSAO->SetDataField(QStringLiteral("DATAEMISSAO"));
  cDATAEMISSAO->setMaximumWidth(120);
  f->addRow(QStringLiteral("Data de Emissão:"), cDATAEMISSAO);
  cVALORTOTAL = AdicionaEditDB(pagina, f, "cVALORTOTAL", QStringLiteral("Valor Total:"), dsChild, "VALORTOTAL");

  gbDestinatario = new QGroupBox(QStringLiteral("Destinatário"), pagina);
  gbDestinatario->setObjectName(QStringLiteral("gbDestinatario"));
  auto* d = new QFormLayout(gbDestinatario);
  cNOME = AdicionaEditDB(gbDestinatario, d, "cNOME", QStringLiteral("Nome:"), dsChild, "NOME");
  cCNPJ = AdicionaEditDB(gbDestinatario, d, "cCNPJ", QStringLiteral("CNPJ:"), dsChild, "CNPJ");
  cINSCESTADUAL = AdicionaEditDB(gbDestinatario, d, "cINSCESTADUAL", QStringLiteral("Inscrição Estadual:"), dsChild,
                                 "INSCESTADUAL");
  cUF = CtBusca(gbDestinatario, "cUF", dsChild, "UF", "GETD", "CODETD", "CODETD;NOME");
  cUF->setMaximumWidth(180);
  d->addRow(QStringLiteral("UF:"), cUF);
  cCODMUNICIPIO = CtBusca(gbDestinatario, "cCODMUNICIPIO", dsChild, "CODMUNICIPIO", "GMUNICIPIO", "CODMUNICIPIO",
                          "NOMEMUNICIPIO;CODETDMUNICIPIO");
  d->addRow(QStringLiteral("Município:"), cCODMUNICIPIO);
  v->addWidget(gbDestinatario);
  v->addStretch(1);
  cCODMUNICIPIO->installEventFilter(this);
  for (QWidget* w : cCODMUNICIPIO->findChildren<QWidget*>())
    w->installEventFilter(this);
  setMinimumSize(520, 420);
  resize(560, 460);
}

TfdCTRC::~TfdCTRC() = default;

void TfdCTRC::Vincula(TDataSet* CTRC, TDataSet* MovTransp)
{
  FMovTransp = MovTransp;
  // the document types of the current company
  cCODTDO->SetFilter(QStringLiteral("CODCOLIGADA = :CODCOLIGADA"),
                     {{QStringLiteral("CODCOLIGADA"), QXSApplication()->GetCodColigada()}});
  dsChild->SetDataSet(CTRC);
  dsChild->AutoEdit = true;
  ControlUpdates = false;
  SetMainDataSource(dsChild);
  UpdateToolbar();
}

void TfdCTRC::FormShow()
{
  TfQXSEdit::FormShow();
  const TField* tipo =
      FMovTransp && FMovTransp->Active() ? FMovTransp->FindField(QStringLiteral("TIPODESTINATARIO")) : nullptr;
  const bool diversos = tipo && tipo->AsString() == QLatin1String("D");
  gbDestinatario->setVisible(diversos);
  TDataSet* d = dsChild->DataSet();
  FUFAnterior = d && d->Active() ? d->FieldByName(QStringLiteral("UF"))->AsString() : QString();
  if (diversos)
    FiltraMunicipio();
}

void TfdCTRC::FiltraMunicipio()
{
  TDataSet* d = dsChild->DataSet();
  const QString uf = d && d->Active() ? d->FieldByName(QStringLiteral("UF"))->AsString().trimmed() : QString();
  // the state reaches the list bound
  if (uf.isEmpty())
    cCODMUNICIPIO->SetFilter(QString());
  else
    cCODMUNICIPIO->SetFilter(QStringLiteral("CODETDMUNICIPIO = :UF"), {{QStringLiteral("UF"), uf}});
}

void TfdCTRC::cUFExit()
{
  TDataSet* d = dsChild->DataSet();
  if (!d || !d->Active())
    return;
  const QString uf = d->FieldByName(QStringLiteral("UF"))->AsString();
  if (uf != FUFAnterior) {
    if (d->State() != dsEdit && d->State() != dsInsert)
      d->Edit();
    d->FieldByName(QStringLiteral("CODMUNICIPIO"))->Clear();
  }
  FUFAnterior = uf;
  FiltraMunicipio();
}

void TfdCTRC::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSEdit::dsChildDataChange(Sender, Field);
  // the state settles when the user leaves its lookup
  if (Field && Field->FieldName.compare(QLatin1String("UF"), Qt::CaseInsensitive) == 0)
    cUFExit();
}

bool TfdCTRC::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::FocusIn && Watched != this && gbDestinatario->isVisible())
    if (auto* w = qobject_cast<QWidget*>(Watched); w && (w == cCODMUNICIPIO || cCODMUNICIPIO->isAncestorOf(w)))
      FiltraMunicipio();
  return TfQXSEdit::eventFilter(Watched, Event);
}
