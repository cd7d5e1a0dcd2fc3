/*
 * Edits one contract type. The constructor builds the page and binds its controls to dsChild,
 * FormCreate attaches the contract module's TTCn table before the base class runs, and FormDestroy
 * detaches it after the base class has finished.
 */
#include "MDdTcn.h"
#include "MDCamposAux.h"
#include "MDdmContrato.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSLookup.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdTcon* fdTcon = nullptr;

TfdTcon::TfdTcon(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTcon"));
  SetCaption(QStringLiteral("Tipo de Contrato"));
  HelpContext = 5305;
  ChildCtrl->FormID = QStringLiteral("310372");
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODTCN = AdicionaEditDB(tsIdentificacao, f, "cCODTCN", QStringLiteral("Código:"), dsChild, "CODTCN");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  cDATAVALIDADE =
      AdicionaEditDB(tsIdentificacao, f, "cDATAVALIDADE", QStringLiteral("Data de Validade:"), dsChild, "DATAVALIDADE");
  // The combo receives only its source and field here; no list or key field is set on it.
  cNOMECPG = new TQXSDBLookupComboBox(tsIdentificacao);
  cNOMECPG->setObjectName(QStringLiteral("cNOMECPG"));
  cNOMECPG->SetDataSource(dsChild);
  cNOMECPG->SetDataField(QStringLiteral("NOMECPG"));
  f->addRow(QStringLiteral("Cond. de Pagtº:"), cNOMECPG);
  ChildCtrl->OnChangeCaption = [this](QObject*, QString& Texto) {
    const QString l = LegendaContrato(GetDataSet(), QStringLiteral("CODTCN"), QStringLiteral("DESCRICAO"));
    // The caption given by the caller stands when there is no legend to show.
    if (!l.isEmpty())
      Texto = l;
  };
  resize(500, 260);
}

TfdTcon::~TfdTcon()
{
  // Leaves the global alone when it points to another instance.
  if (fdTcon == this)
    fdTcon = nullptr;
}

void TfdTcon::FormCreate()
{
  // The member pointer tells AbreTabelaContrato which of the module's tables to use.
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TTCn));
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdTcon::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Detached last, so the base class still has its table during teardown.
  dsChild->SetDataSet(nullptr);
}
