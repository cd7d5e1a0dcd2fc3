/*
 * Lists the carriers on top of TfvCadastro, which asks the overrides here for the dataset and the
 * title. It adds one button whose click is handed to a plug-in command, and the button is visible
 * only if that command is registered. RegistraTransp ties the list to its edit form and to the
 * hosted action that opens it.
 */
#include "MDvTransp.h"
#include "MDParametros.h"
#include "MDdTransp.h"
#include "MDdmTransp.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "interop/HostedObjects.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

TfvTransp* fvTransp = nullptr;

namespace {

// Plug-ins must register their command under exactly this name for the button to appear.
const QString kEventoBotao = QStringLiteral("ccOnClickBtnVisaoTransp");

// Yields null when no plug-in manager exists, so callers test the result.
TCommandList* TranspComandos() { return QXSPlugin() ? QXSPlugin()->Commands() : nullptr; }

}  // namespace

TfvTransp::TfvTransp(QWidget* Owner) : TfvCadastro(Owner)
{
  SetName(QStringLiteral("fvTransp"));
  SetCaption(QStringLiteral("Transportadoras"));
  Tag = 815001050;
  HelpContext = 5224;
  ChildCtrl->FormID = QStringLiteral("310081");
  AdicionaColunas({{"CODTRA", "Código"},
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
                   {"NOMEFANTASIA", "Nome Fantasia"}});
  btnCustom = new QPushButton(QStringLiteral("..."), this);
  btnCustom->setObjectName(QStringLiteral("btnCustom"));
  btnCustom->hide();
  // Places the button beside btnNovo when that row uses a box layout; otherwise it remains a plain
  // child of the form.
  if (auto* caixa = qobject_cast<QBoxLayout*>(btnNovo->parentWidget()->layout()))
    caixa->addWidget(btnCustom);
  connect(btnCustom, &QPushButton::clicked, this, Guarded([this] {
            // Checked again at each click, since the registration may have changed after
            // FormCreate set the visibility.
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

// The cast is unchecked and relies on AbreCadastro acquiring a TdmTransp and nothing else.
TdmTransp* TfvTransp::Modulo() const { return static_cast<TdmTransp*>(Cadastro()); }

TDataSet* TfvTransp::AbreCadastro()
{
  TdmTransp* m = AdquireCadastro(dmTransp);
  m->Abre();
  return m->TTra;
}

QString TfvTransp::NomeCadastro(TCacheParItemGerais* Parametros) const { return Parametros->NomeTabelaTra(); }

void TfvTransp::FormCreate()
{
  TfvCadastro::FormCreate();
  TCommandList* c = TranspComandos();
  // Decided after the base setup, and for each form created, so a plug-in registered later shows
  // its button in the next one.
  btnCustom->setVisible(c && c->IsRegistered(kEventoBotao));
}

void RegistraTransp()
{
  RegistraCadastro(QStringLiteral("TfvTransp"), fvTransp, fdTransp);
  // Cadastros > Transportadoras and the toolbar's "Transportador" name this action
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("MovTraAction"), [](const THostedCall&) {
    // Must name the target under which the list was registered above.
    TfQXSMDI::RunTarget(QStringLiteral("TfvTransp"));
    return QVariant();
  });
}
