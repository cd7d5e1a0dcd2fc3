/*
 * Lists billing types per branch and tribute from TTipfil, holding the lookups that supply the
 * names for as long as the form is in use. FLookups marks that hold and is cleared by the first of
 * FormClose and FormDestroy to release it.
 */
#include "MDvTipoFil.h"
#include "MDdmContrato.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"

TfvTipoFil* fvTipoFil = nullptr;

TfvTipoFil::TfvTipoFil(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTipoFil"));
  SetCaption(QStringLiteral("Tipo de Produto por Filial"));
  HelpContext = 5309;
  const char* const colunas[][2] = {{"CODTIP", "Código"},        {"NOMETIP", "Tipo"},   {"CODFILIAL", "Filial"},
                                    {"NOMEFILIAL", "Nome"},      {"CODTRB", "Tributo"}, {"NOMETRB", "Descrição"},
                                    {"ALIQUOTA", "Alíquota (%)"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  resize(760, 400);
}

TfvTipoFil::~TfvTipoFil()
{
  if (fvTipoFil == this)
    fvTipoFil = nullptr;
}

void TfvTipoFil::FormCreate()
{
  // Comes first so that the lookups are active before the table is obtained and bound.
  AtivaLookupsTipoFil();
  FLookups = true;
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TTipfil));
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvTipoFil::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  // Leaves the lookups alone if the close was refused or they were already released.
  if (Action == caNone || !FLookups)
    return;
  FLookups = false;
  LiberaLookupsTipoFil();
}

void TfvTipoFil::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Handles destruction without a completed close.
  if (FLookups)
    LiberaLookupsTipoFil();
  FLookups = false;
  dsChild->SetDataSet(nullptr);
}
