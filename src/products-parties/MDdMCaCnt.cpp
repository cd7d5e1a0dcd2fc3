/*
 * Edits one contract cancellation motive, a code and a description, on a single page. The
 * constructor builds the controls over dsChild while it has no dataset yet; FormCreate then
 * supplies the TMCanCnt table and makes dsChild the main source, and FormDestroy takes the table
 * away again.
 */
#include "MDdMCaCnt.h"
#include "MDCamposAux.h"
#include "MDdmContrato.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdMCanCnt* fdMCanCnt = nullptr;

TfdMCanCnt::TfdMCanCnt(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdMCanCnt"));
  SetCaption(QStringLiteral("Motivo para Cancelamento de Contratos"));
  HelpContext = 5307;
  ChildCtrl->FormID = QStringLiteral("310392");
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODMCACNT = AdicionaEditDB(tsIdentificacao, f, "cCODMCACNT", QStringLiteral("Código:"), dsChild, "CODMCACNT");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  ChildCtrl->OnChangeCaption = [this](QObject*, QString& Texto) {
    // An empty legend leaves the caption text that was passed in unchanged.
    const QString l = LegendaContrato(GetDataSet(), QStringLiteral("CODMCACNT"), QStringLiteral("DESCRICAO"));
    if (!l.isEmpty())
      Texto = l;
  };
  resize(500, 220);
}

TfdMCanCnt::~TfdMCanCnt()
{
  if (fdMCanCnt == this)
    fdMCanCnt = nullptr;
}

void TfdMCanCnt::FormCreate()
{
  // The table and main source are set before the base FormCreate, which therefore starts with them
  // in place.
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TMCanCnt));
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdMCanCnt::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  dsChild->SetDataSet(nullptr);
}
