/*
 * Builds the one-page editor of a cargo component and binds it to a row the caller supplies. The
 * constructor ties the controls to dsChild by field name alone; Vincula then gives dsChild its
 * dataset, makes it the main source and refreshes the toolbar, so it has to be called before the
 * controls have a row to edit.
 */
#include "MDdMovimentoCarga.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSLookupSearch.h"
#include <QtWidgets/QFormLayout>

TfdMovimentoCarga::TfdMovimentoCarga(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdMovimentoCarga"));
  SetCaption(QStringLiteral("Componentes de Carga"));
  ControlUpdates = false;
  ShareMainDataSet = false;
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(pagina, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(pagina);
  cPLACA = AdicionaEditDB(pagina, f, "cPLACA", QStringLiteral("Placa:"), dsChild, "PLACA");
  cCODETDPLACA = new TQXSLookupSearchKey(pagina);
  cCODETDPLACA->setObjectName(QStringLiteral("cCODETDPLACA"));
  cCODETDPLACA->SetListTableName(QStringLiteral("GETD"));
  cCODETDPLACA->SetKeyField(QStringLiteral("CODETD"));
  // The list shows code and name, but the key field CODETD is what goes to CODETDPLACA.
  cCODETDPLACA->SetListField(QStringLiteral("CODETD;NOME"));
  cCODETDPLACA->SetDataSource(dsChild);
  cCODETDPLACA->SetDataField(QStringLiteral("CODETDPLACA"));
  cCODETDPLACA->setMaximumWidth(180);
  f->addRow(QStringLiteral("Estado:"), cCODETDPLACA);
  cPESOLIQUIDO = AdicionaEditDB(pagina, f, "cPESOLIQUIDO", QStringLiteral("Peso Líquido:"), dsChild, "PESOLIQUIDO");
  cPESOBRUTO = AdicionaEditDB(pagina, f, "cPESOBRUTO", QStringLiteral("Peso Bruto:"), dsChild, "PESOBRUTO");
  cNUMEROCARGA =
      AdicionaEditDB(pagina, f, "cNUMEROCARGA", QStringLiteral("Numeração Mercadoria:"), dsChild, "NUMEROCARGA");
  setMinimumSize(460, 320);
  resize(480, 340);
}

TfdMovimentoCarga::~TfdMovimentoCarga() = default;

void TfdMovimentoCarga::Vincula(TDataSet* ComponenteCarga)
{
  dsChild->SetDataSet(ComponenteCarga);
  dsChild->AutoEdit = true;
  ControlUpdates = false;
  // Comes after SetDataSet, so that the main source already has its dataset when the toolbar is
  // updated.
  SetMainDataSource(dsChild);
  UpdateToolbar();
}
