/*
 * Shows the manufacturers in a grid whose columns are laid out in the constructor and filled
 * through dsChild. FormCreate acquires the module, opens it and attaches its TFab data set;
 * FormDestroy releases it. The module is acquired through dmFab, the same reference the edit form
 * TfdFabric uses.
 */
#include "MDVFabricante.h"
#include "MDdmFab.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"

TfvFabric* fvFabric = nullptr;

TfvFabric::TfvFabric(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvFabric"));
  SetCaption(QStringLiteral("Fabricantes"));
  Tag = 818;
  HelpContext = 5203;
  const char* colunas[][2] = {{"CODFAB", "Código"},
                              {"NOME", "Nome"},
                              {"RUA", "Rua"},
                              {"NUMERO", "Número"},
                              {"COMPLEMENTO", "Complemento"},
                              {"BAIRRO", "Bairro"},
                              {"CIDADE", "Cidade"},
                              {"CODETD", "Estado"},
                              {"CEP", "CEP"},
                              {"CGC", "CGC"},
                              {"INSCRESTADUAL", "Inscr. Estadual"},
                              {"CONTATO", "Contato"},
                              {"TELEFONE", "Telefone"},
                              {"FAX", "Fax"},
                              {"TELEX", "Telex"},
                              {"OBSERVACAO", "Observação"},
                              {"DESCONTOPADRAO", "Desconto Padrão"},
                              {"CODTB1FAT", "Tab. Op 1"},
                              {"CODTB2FAT", "Tab. Op 2"},
                              {"CODTB3FAT", "Tab. Op 3"},
                              {"CODTB4FAT", "Tab. Op 4"},
                              {"CODTB5FAT", "Tab. Op 5"},
                              {"COMISSAOPERCENT", "Comissão (%)"}};
  // The order of the table is the order of the columns. Titles are decoded as UTF-8 because they
  // carry accents; read as Latin-1, "Código" would show two wrong characters for the "ó".
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  resize(700, 400);
}

TfvFabric::~TfvFabric()
{
  if (fvFabric == this)
    fvFabric = nullptr;
}

TdmFab* TfvFabric::AdquireModulo() { return AcquireDataModule(dmFab); }

void TfvFabric::FormCreate()
{
  // The data set is attached before the base creation, which relies on the main data source.
  Modulo = AdquireModulo();
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TFab);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvFabric::FormDestroy()
{
  // The base closes down while the module still exists; only then is it released, once.
  TfQXSView::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
