/*
 * Client/supplier form built on TfvCliForExt: it takes its data from the module dmMDCFO() returns
 * and enables its buttons by user permission.
 */
#include "MDvCFO.h"
#include "DlgFiltro.h"
#include "MDmCFO.h"
#include "QXSBDE.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include <QtWidgets/QToolButton>

TfvMDCFO* fvMDCFO = nullptr;

TfvMDCFO::TfvMDCFO(QWidget* Owner) : TfvCliForExt(Owner)
{
  SetName(QStringLiteral("fvMDCFO"));
  HelpContext = 5190;
}

TfvMDCFO::~TfvMDCFO()
{
  BeforeDestruction();
  // Destroying another instance leaves the global pointer alone.
  if (fvMDCFO == this)
    fvMDCFO = nullptr;
}

TdmCFO* TfvMDCFO::Modulo() const
{
  TdmMDCFO* dm = dmMDCFO();
  if (!dm)
    throw Exception(QStringLiteral("Módulo de clientes/fornecedores não criado."));
  return dm;
}

void TfvMDCFO::FormCreate()
{
  // Attached first, so the inherited FormCreate runs with the dataset in place; Modulo() raises if
  // the module is absent.
  dsChild->SetDataSet(Modulo()->CliFor);
  TfvCliForExt::FormCreate();
  FiltroCFO->CodAplicacao = QStringLiteral("F");
  const bool supervisor = QXSApplication()->IsSupervisor();
  TUserAutz autz;
  btnReport->setEnabled(supervisor || autz.TemPermissao(817, 8));
  btnSendEMail->setEnabled(supervisor || autz.TemPermissao(817, 8));
  btnAlteracaoGlobal->setEnabled(supervisor || autz.TemPermissao(817, 12));
}
