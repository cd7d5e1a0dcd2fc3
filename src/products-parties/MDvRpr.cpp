/*
 * Lists the representatives on top of the common registry list TfvCadastro. This class supplies
 * what is particular to them: the columns, the data module with its table, and the company's name
 * for the registry. AbreCadastro acquires the module, and Modulo gives it back later under its
 * real type.
 */
#include "MDvRpr.h"
#include "MDParametros.h"
#include "MDdRpr.h"
#include "MDdmRpr.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"

TfvRepres* fvRepres = nullptr;

TfvRepres::TfvRepres(QWidget* Owner) : TfvCadastro(Owner)
{
  SetName(QStringLiteral("fvRepres"));
  SetCaption(QStringLiteral("Representantes"));
  Tag = 815001030;
  HelpContext = 5207;
  ChildCtrl->FormID = QStringLiteral("310051");
  // Each pair is a field name and its title. The fields ending in PGTO repeat the address for
  // payment, and "(Pagtº)" in their titles tells the two addresses apart in the grid.
  AdicionaColunas({{"CODRPR", "Código"},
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
                   {"HOMEPAGE", "Home Page"}});
  resize(760, 420);
}

TfvRepres::~TfvRepres()
{
  if (fvRepres == this)
    fvRepres = nullptr;
}

// The cast is unchecked. It holds because AbreCadastro acquires the module from dmRpr; acquiring
// another type there would make this pointer invalid to use.
TdmRpr* TfvRepres::Modulo() const { return static_cast<TdmRpr*>(Cadastro()); }

TDataSet* TfvRepres::AbreCadastro()
{
  TdmRpr* m = AdquireCadastro(dmRpr);
  // The module opens its data before the table is handed out, so the caller does not receive a
  // table that nobody has asked to open.
  m->Abre();
  return m->TRpr;
}

// Parametros is used without a check, so the caller must pass a loaded parameter cache, not null.
QString TfvRepres::NomeCadastro(TCacheParItemGerais* Parametros) const { return Parametros->NomeTabRepres(); }

void RegistraRpr() { RegistraCadastro(QStringLiteral("TfvRepres"), fvRepres, fdRepres); }
