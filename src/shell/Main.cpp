#include "Main.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSVersion.h"
#include "VersaoExigida.h"
#include "core/Exception.h"

TMainform* Mainform = nullptr;

TMainform::TMainform(QWidget* Owner) : TfQXSMDI(Owner)
{
  SetName(QStringLiteral("Mainform"));
  MDICtrl->Application = QXSLongTitle();
  MDICtrl->ApplicationPrefix = QStringLiteral("T");
  ProductVersion = QStringLiteral(QX_PRODUCT_VERSION);
  Union->AliasName = QStringLiteral("QUARRODEX");
  Union->DatabaseName = QStringLiteral("ZOVIZER");
  MDICtrl->OnChangeColigada = [this](QObject*) { MDICtrlChangeColigada(); };
  // a workstation older than the database requires stops here
  MDICtrl->AfterConnect = [this](QObject*) {
    ConfereVersaoExigida(Union, QXSApplication()->GetCodSistema(), ProductVersion);
  };
}

TMainform::~TMainform()
{
  for (const QPointer<QObject>& m : ModuleDataModules)
    delete m.data();
  if (Mainform == this)
    Mainform = nullptr;
}

void TMainform::FormCreate()
{
  TfQXSMDI::FormCreate();
  PrimeiraSelecaoColigada = true;
}

void TMainform::RecriaModulos()
{
  QList<QPointer<QObject>> novos;
  try {
    for (const auto& [name, creator] : ModuleCreators()) {
      QObject* m = creator(this);
      if (m && m->objectName().isEmpty())
        m->setObjectName(name);
      novos << m;
    }
  } catch (...) {
    for (const QPointer<QObject>& m : novos)
      delete m.data();
    throw;
  }
  for (const QPointer<QObject>& m : ModuleDataModules)
    delete m.data();
  ModuleDataModules = novos;
}

void TMainform::MDICtrlChangeColigada()
{
  if (FDesfazendo)
    return;
  const int nova = QXSApplication()->GetCodColigada();
  try {
    RecriaModulos();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    // the change is undone: the session goes back to the company of the modules kept
    FDesfazendo = true;
    try {
      QXSApplication()->SetCodColigada(FCodColigadaModulos);
    } catch (...) {
    }
    FDesfazendo = false;
    throw Exception(QStringLiteral("Não foi possível selecionar a empresa %1; a empresa anterior foi mantida.\r\r%2")
                        .arg(nova)
                        .arg(e.Message()));
  }
  FCodColigadaModulos = nova;
  PrimeiraSelecaoColigada = false;
}
