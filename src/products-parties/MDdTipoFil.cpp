/*
 * Edits the rate of a product type for one branch and tribute, on the table TTipfil of the
 * contract data module. The lookups that serve the form are switched on in FormCreate and released
 * once, on closing or at the latest in FormDestroy, with FLookups remembering whether that is
 * still due.
 */
#include "MDdTipoFil.h"
#include "MDCamposAux.h"
#include "MDdmContrato.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSLookup.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdTipoFil* fdTipoFil = nullptr;

TfdTipoFil::TfdTipoFil(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTipoFil"));
  SetCaption(QStringLiteral("Tipo de Produto por Filial"));
  HelpContext = 5309;
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  const auto combo = [&](const char* Nome, const QString& Rotulo, const char* Campo, const char* Lista) {
    auto* c = new TQXSDBLookupComboBox(tsIdentificacao);
    c->setObjectName(QString::fromLatin1(Nome));
    c->SetDataSource(dsChild);
    c->SetDataField(QString::fromLatin1(Campo));
    c->SetListField(QString::fromLatin1(Lista));
    f->addRow(Rotulo, c);
    return c;
  };
  cNOMETIP = combo("cNOMETIP", QStringLiteral("Tipo:"), "NOMETIP", "DESCRICAO");
  cNOMEFILIAL = combo("cNOMEFILIAL", QStringLiteral("Filial:"), "NOMEFILIAL", "NOME");
  cNOMETRB = combo("cNOMETRB", QStringLiteral("Tributo:"), "NOMETRB", "DESCRICAO");
  cALIQUOTA = AdicionaEditDB(tsIdentificacao, f, "cALIQUOTA", QStringLiteral("Alíquota (%):"), dsChild, "ALIQUOTA");
  ChildCtrl->OnChangeCaption = [this](QObject*, QString& Texto) {
    // An empty legend leaves the caption that came in Texto.
    const QString l = LegendaContrato(GetDataSet(), QStringLiteral("CODTIP"), QStringLiteral("NOMETIP"));
    if (!l.isEmpty())
      Texto = l;
  };
  resize(520, 280);
}

TfdTipoFil::~TfdTipoFil()
{
  if (fdTipoFil == this)
    fdTipoFil = nullptr;
}

void TfdTipoFil::FormCreate()
{
  AtivaLookupsTipoFil();
  FLookups = true;
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TTipfil));
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdTipoFil::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  // caNone means the form stays open and still needs its lookups; a cleared FLookups means they
  // were released already.
  if (Action == caNone || !FLookups)
    return;
  FLookups = false;
  LiberaLookupsTipoFil();
}

void TfdTipoFil::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Covers a form destroyed without a completed FormClose, so that the activation in FormCreate is
  // matched by one release.
  if (FLookups)
    LiberaLookupsTipoFil();
  FLookups = false;
  dsChild->SetDataSet(nullptr);
}
