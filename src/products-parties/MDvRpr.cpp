#include "MDvRpr.h"
#include "MDParametros.h"
#include "MDdRpr.h"
#include "MDdmRpr.h"
#include "Main.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"

TfvRepres* fvRepres = nullptr;

TfvRepres::TfvRepres(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvRepres"));
  SetCaption(QStringLiteral("Representantes"));
  Tag = 815001030;
  HelpContext = 5207;
  ChildCtrl->FormID = QStringLiteral("310051");
  const char* colunas[][2] = {{"CODRPR", "Código"},
                              {"NOME", "Nome"},
                              {"SIGLA", "Sigla"},
                              {"NOMEFANTASIA", "Nome Fantasia"},
                              {"RUA", "Rua"},
                              {"NUMERO", "Número"},
                              {"COMPLEMENTO", "Complemento"},
                              {"BAIRRO", "Bairro"},
                              {"CIDADE", "Cidade"},
                              {"CODETD", "Estado"},
                              {"CEP", "CEP"},
                              {"CGC", "CNPJ"},
                              {"INSCRESTADUAL", "Inscr. Estadual"},
                              {"CONTATO", "Contato"},
                              {"TELEFONE", "Telefone"},
                              {"CELULAR", "Celular"},
                              {"FAX", "Fax"},
                              {"RUAPGTO", "Rua (Pagtº)"},
                              {"NUMEROPGTO", "Número (Pagtº)"},
                              {"COMPLEMENTOPGTO", "Complemento (Pagtº)"},
                              {"BAIRROPGTO", "Bairro (Pagtº)"},
                              {"CIDADEPGTO", "Cidade (Pagtº)"},
                              {"CODETDPGTO", "Estado (Pagtº)"},
                              {"CEPPGTO", "CEP (Pagtº)"},
                              {"PERCENTCOMISSAO", "% Comissão"},
                              {"FATCLIENTEDIRETO", "Fatura Cliente Direto?"},
                              {"DIAFATURAMENTO", "Dia de Faturamento"},
                              {"PERCENTREPASSE", "% Repasse"},
                              {"CODTB1PCN", "Tab. Op 1"},
                              {"CODTB2PCN", "Tab. Op 2"},
                              {"CODTB3PCN", "Tab. Op 3"},
                              {"CODTB4PCN", "Tab. Op 4"},
                              {"CODTB5PCN", "Tab. Op 5"},
                              {"CLCONTABIL", "Campo Livre Contábil"},
                              {"HOMEPAGE", "Home Page"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  resize(760, 420);
}

TfvRepres::~TfvRepres()
{
  if (fvRepres == this)
    fvRepres = nullptr;
}

void TfvRepres::FormCreate()
{
  Modulo = AcquireDataModule(dmRpr);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TRpr);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais())
    SetCaption(p->NomeTabRepres());
}

void TfvRepres::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void RegistraRpr()
{
  RegisterFormPair(QStringLiteral("TfvRepres"), [] { FormRegistry->RegisterPair(fvRepres, fdRepres); });
  RegisterMenuTarget(QStringLiteral("TfvRepres"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvRepres), FormClassOf<TfvRepres>(), false); });
}
