#include "MDvTransp.h"
#include "MDParametros.h"
#include "MDdTransp.h"
#include "MDdmTransp.h"
#include "Main.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "interop/HostedObjects.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

TfvTransp* fvTransp = nullptr;

namespace {

const QString kEventoBotao = QStringLiteral("ccOnClickBtnVisaoTransp");

TCommandList* TranspComandos() { return QXSPlugin() ? QXSPlugin()->Commands() : nullptr; }

}  // namespace

TfvTransp::TfvTransp(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTransp"));
  SetCaption(QStringLiteral("Transportadoras"));
  Tag = 815001050;
  HelpContext = 5224;
  ChildCtrl->FormID = QStringLiteral("310081");
  const char* colunas[][2] = {{"CODTRA", "Código"},
                              {"NOME", "Nome"},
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
                              {"TELEX", "Telex"},
                              {"FAX", "Fax"},
                              {"LIVRE", "Livre"},
                              {"NOMEFANTASIA", "Nome Fantasia"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  btnCustom = new QPushButton(QStringLiteral("..."), this);
  btnCustom->setObjectName(QStringLiteral("btnCustom"));
  btnCustom->hide();
  if (auto* caixa = qobject_cast<QBoxLayout*>(btnNovo->parentWidget()->layout()))
    caixa->addWidget(btnCustom);
  connect(btnCustom, &QPushButton::clicked, this, Guarded([this] {
            if (TCommandList* c = TranspComandos(); c && c->IsRegistered(kEventoBotao))
              c->Execute(kEventoBotao, false, this);
          }));
  resize(760, 420);
}

TfvTransp::~TfvTransp()
{
  if (fvTransp == this)
    fvTransp = nullptr;
}

void TfvTransp::FormCreate()
{
  Modulo = AcquireDataModule(dmTransp);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TTra);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais())
    SetCaption(p->NomeTabelaTra());
  TCommandList* c = TranspComandos();
  btnCustom->setVisible(c && c->IsRegistered(kEventoBotao));
}

void TfvTransp::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void RegistraTransp()
{
  RegisterFormPair(QStringLiteral("TfvTransp"), [] { FormRegistry->RegisterPair(fvTransp, fdTransp); });
  RegisterMenuTarget(QStringLiteral("TfvTransp"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvTransp), FormClassOf<TfvTransp>(), false); });
  // Cadastros > Transportadoras and the toolbar's "Transportador" name this action
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("MovTraAction"), [](const THostedCall&) {
    TfQXSMDI::RunTarget(QStringLiteral("TfvTransp"));
    return QVariant();
  });
}
