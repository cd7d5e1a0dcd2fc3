/*
 * Edits one country record through a data module that the form acquires in FormCreate and releases
 * in FormDestroy. The module comes first because dsChild needs its Pais dataset, and it goes last,
 * once the base class and the dataset are done with it.
 */
#include "PLdPais.h"
#include "PLmPais.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdPais* fdPais = nullptr;

TfdPais::TfdPais(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdPais"));
  SetCaption(QStringLiteral("País"));
  Tag = 100075;
  HelpContext = 30457;
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("&Identificação"));
  auto* f = new QFormLayout(id);
  const auto edit = [&](const char* Nome, const QString& Rotulo, const char* Campo) {
    auto* e = new TQXSDBEdit(id);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    f->addRow(Rotulo, e);
    return e;
  };
  cIDPAIS = edit("cIDPAIS", QStringLiteral("I&dentificador:"), "IDPAIS");
  // The identifier is displayed but cannot be typed, even for a new country.
  cIDPAIS->setEnabled(false);
  cCODPAIS = edit("cCODPAIS", QStringLiteral("&Código:"), "CODPAIS");
  cDESCRICAO = edit("cDESCRICAO", QStringLiteral("&Nome:"), "DESCRICAO");
  resize(460, 220);
}

TfdPais::~TfdPais()
{
  if (fdPais == this)
    fdPais = nullptr;
}

void TfdPais::FormCreate()
{
  Modulo = AcquireDataModule(Modulo);
  dsChild->SetDataSet(Modulo->Pais);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({Modulo->Pais});
}

void TfdPais::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Modulo doubles as the flag for a completed acquisition; resetting it to null makes a second
  // call harmless.
  if (Modulo) {
    DeactivateDataSets({Modulo->Pais});
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
