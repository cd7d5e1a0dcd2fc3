/*
 * Lists the billing types of products from the contract module's TTip dataset. The constructor
 * builds the grid from a table of field and caption pairs; FormCreate binds the data before the
 * base setup, and FormDestroy unbinds it after the base teardown.
 */
#include "MDvTipo.h"
#include "MDdmContrato.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"

TfvTipo* fvTipo = nullptr;

TfvTipo::TfvTipo(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTipo"));
  SetCaption(QStringLiteral("Tipos de Produto p/ Faturamento"));
  HelpContext = 5308;
  const char* const colunas[][2] = {{"CODTIP", "Código"},
                                    {"DESCRICAO", "Descrição"},
                                    {"COMISSAO", "Comissão"},
                                    {"CAMPOLIVRE", "Campo Livre"},
                                    {"CONTNUMEROSERIE", "Cont. Nº Série"},
                                    {"SIGLASERIE", "Sigla Série"},
                                    {"INCNUMEROSERIE", "Inc. Nº Série"},
                                    {"INCCOLIGADA", "Inc. Coligada"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  resize(760, 400);
}

TfvTipo::~TfvTipo()
{
  if (fvTipo == this)
    fvTipo = nullptr;
}

void TfvTipo::FormCreate()
{
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TTip));
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvTipo::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}
