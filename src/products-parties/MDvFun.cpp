/*
 * Lists the staff with their four commission rates and job title, on top of the shared registry
 * view TfvCadastro. The base holds the data module; this class supplies the columns, the opened
 * dataset and the company's own name for staff.
 */
#include "MDvFun.h"
#include "MDParametros.h"
#include "MDdFun.h"
#include "MDdmFun.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"

TfvFunc* fvFunc = nullptr;

TfvFunc::TfvFunc(QWidget* Owner) : TfvCadastro(Owner)
{
  SetName(QStringLiteral("fvFunc"));
  SetCaption(QStringLiteral("Funcionários"));
  Tag = 824;
  HelpContext = 5213;
  ChildCtrl->FormID = QStringLiteral("310061");
  AdicionaColunas({{"CODVEN", "Código"},
                   {"NOME", "Nome"},
                   {"COMISSAO1", "Comissão 1"},
                   {"COMISSAO2", "Comissão 2"},
                   {"COMISSAO3", "Comissão 3"},
                   {"COMISSAO4", "Comissão 4"},
                   {"CARGO", "Cargo"}});
  resize(640, 400);
}

TfvFunc::~TfvFunc()
{
  if (fvFunc == this)
    fvFunc = nullptr;
}

// The cast relies on AbreCadastro, which hands the base dmFun, a TdmFun, as its module.
TdmFun* TfvFunc::Modulo() const { return static_cast<TdmFun*>(Cadastro()); }

TDataSet* TfvFunc::AbreCadastro()
{
  TdmFun* m = AdquireCadastro(dmFun);
  m->Abre();
  return m->TVen;
}

QString TfvFunc::NomeCadastro(TCacheParItemGerais* Parametros) const { return Parametros->NomeFuncionario(); }

void RegistraFun() { RegistraCadastro(QStringLiteral("TfvFunc"), fvFunc, fdFunc); }
