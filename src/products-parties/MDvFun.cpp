#include "MDvFun.h"
#include "MDParametros.h"
#include "MDdFun.h"
#include "MDdmFun.h"
#include "Main.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"

TfvFunc* fvFunc = nullptr;

TfvFunc::TfvFunc(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvFunc"));
  SetCaption(QStringLiteral("Funcionários"));
  Tag = 824;
  HelpContext = 5213;
  ChildCtrl->FormID = QStringLiteral("310061");
  const char* colunas[][2] = {{"CODVEN", "Código"},        {"NOME", "Nome"},
                              {"COMISSAO1", "Comissão 1"}, {"COMISSAO2", "Comissão 2"},
                              {"COMISSAO3", "Comissão 3"}, {"COMISSAO4", "Comissão 4"},
                              {"CARGO", "Cargo"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  resize(640, 400);
}

TfvFunc::~TfvFunc()
{
  if (fvFunc == this)
    fvFunc = nullptr;
}

void TfvFunc::FormCreate()
{
  Modulo = AcquireDataModule(dmFun);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TVen);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais())
    SetCaption(p->NomeFuncionario());
}

void TfvFunc::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void RegistraFun()
{
  RegisterFormPair(QStringLiteral("TfvFunc"), [] { FormRegistry->RegisterPair(fvFunc, fdFunc); });
  RegisterMenuTarget(QStringLiteral("TfvFunc"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvFunc), FormClassOf<TfvFunc>(), false); });
}
