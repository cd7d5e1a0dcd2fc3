/*
 * Sets up the tribute list form: names it, adds six columns to the inherited grid once the base
 * setup has run, and clears the global pointer on destruction.
 */
#include "MDvTributo.h"
#include "QXSControls.h"

TfvMDTributo* fvMDTributo = nullptr;

TfvMDTributo::TfvMDTributo(QWidget* Owner) : TfvTributo(Owner)
{
  SetName(QStringLiteral("fvMDTributo"));
  HelpContext = 5241;
}

TfvMDTributo::~TfvMDTributo()
{
  BeforeDestruction();
  if (fvMDTributo == this)
    fvMDTributo = nullptr;
}

void TfvMDTributo::FormCreate()
{
  TfvTributo::FormCreate();
  const char* colunas[][2] = {{"CODTRB", "Sigla"},
                              {"DESCRICAO", "Descrição"},
                              {"DescricaoTipo", "Tipo"},
                              {"DescrAbrangencia", "Abrangência"},
                              {"ALIQUOTA", "Alíquota"},
                              {"LOOKPROCURARALIQUOTA", "Buscar Aliquota em"}};
  // Titles are decoded as UTF-8 for their accents; read as Latin-1, the two bytes of "ç" would
  // show as two characters.
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
}
