/*
 * Presents the slab counts in a grid fed by a shared data module's query, and ties this view to
 * its edit form and menu target. The columns are set at construction, whereas the query is
 * attached in FormCreate and released in FormDestroy. RegistraInventarioChapas connects both forms
 * and the menu through the two global pointers.
 */
#include "vInventarioChapas.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "QdInventarioChapas.h"
#include "dInventario.h"
#include "db/TDataSet.h"

TfvInventarioChapas* fvInventarioChapas = nullptr;

TfvInventarioChapas::TfvInventarioChapas(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvInventarioChapas"));
  SetCaption(QStringLiteral("Inventário de Chapas (Código de Barras)"));
  const char* colunas[][2] = {{"CODINVENTARIO", "Cód. Inventário"},       {"DATAABERTURA", "Data/Hora Abertura"},
                              {"USUARIOABERTURA", "Usuário Abertura"},    {"USUARIOFECHAMENTO", "Usuário Fechamento"},
                              {"DATAFECHAMENTO", "Data/Hora Fechamento"}, {"CHAPASESTOQUE", "Qtd. Chapas Estoque"},
                              {"CHAPASLIDAS", "Qtd. Chapas Lidas"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  resize(760, 420);
}

TfvInventarioChapas::~TfvInventarioChapas()
{
  // Cleared only by the instance it points to, so destroying another view leaves the global as it
  // is.
  if (fvInventarioChapas == this)
    fvInventarioChapas = nullptr;
}

void TfvInventarioChapas::FormCreate()
{
  TdmInventarioChapas* dm = GaranteInventarioChapas(fdInventario ? static_cast<QObject*>(fdInventario) : this);
  // the counts of the company in use now
  dm->qInventario->Close();
  dm->Abre();
  // Attached before the inherited FormCreate runs, so the base class already finds its main data
  // source.
  dsChild->SetDataSet(dm->qInventario);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvInventarioChapas::FormDestroy()
{
  // The inherited teardown runs first, with the dataset still attached.
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

void RegistraInventarioChapas()
{
  FormRegistry->RegisterPair(fvInventarioChapas, fdInventario);
  RegisterMenuTarget(QStringLiteral("TfvInventarioChapas"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvInventarioChapas), FormClassOf<TfvInventarioChapas>(), false);
  });
  RegisterGlobalCreator(
      QStringLiteral("TfdInventario"),
      [](QObject* Owner) -> QObject* {
        return fdInventario = CreateForm<TfdInventario>(qobject_cast<QWidget*>(Owner));
      },
      []() -> QObject* { return fdInventario; });
}
