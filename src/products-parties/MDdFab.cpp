#include "MDdFab.h"
#include "MDParametros.h"
#include "MDmFab.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookupSearch.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

TfdFabricMd* fdFabricMd = nullptr;

TfdFabricMd::TfdFabricMd(QWidget* Owner) : TfdFabric(Owner)
{
  SetName(QStringLiteral("fdFabricMd"));
  SetCaption(QStringLiteral("Fabricante"));
  ChildCtrl->FormID = QStringLiteral("310042");
  if (auto* fi = qobject_cast<QFormLayout*>(tsIdentificacao->layout()))
    cPAIS = AdicionaEditDB(tsIdentificacao, fi, "cPAIS", QStringLiteral("País:"), dsChild, "PAIS");
  gbTabelas = new QGroupBox(QStringLiteral("Tabelas"), tsParametros);
  gbTabelas->setObjectName(QStringLiteral("gbTabelas"));
  auto* ft = new QFormLayout(gbTabelas);
  for (int n = 1; n <= 5; ++n) {
    lblTabela[n - 1] = new QLabel(QStringLiteral("Tab. Op %1:").arg(n), gbTabelas);
    auto* k = new TQXSLookupSearchKey(gbTabelas);
    k->setObjectName(QStringLiteral("cCODTB%1FAT").arg(n));
    k->SetListTableName(QStringLiteral("TTB%1").arg(n));
    k->SetKeyField(QStringLiteral("CODTB%1FAT").arg(n));
    k->SetListField(QStringLiteral("CODTB%1FAT;DESCRICAO").arg(n));
    k->SetDataSource(dsChild);
    k->SetDataField(QStringLiteral("CODTB%1FAT").arg(n));
    cCODTBFAT[n - 1] = k;
    lblTabela[n - 1]->setBuddy(k);
    ft->addRow(lblTabela[n - 1], k);
  }
  if (auto* fp = qobject_cast<QFormLayout*>(tsParametros->layout()))
    fp->addRow(gbTabelas);
  ChildCtrl->OnCopyRecords = [this](QObject*, int, int Para, bool Todos, bool Sobrescreve) {
    static_cast<TdmMDFab*>(Modulo)->CopiaFabricantes(Para, Todos, Sobrescreve);
  };
}

TfdFabricMd::~TfdFabricMd()
{
  if (fdFabricMd == this)
    fdFabricMd = nullptr;
}

TdmFab* TfdFabricMd::AdquireModulo() { return AcquireDataModule(dmMDFab); }

void TfdFabricMd::FormShow()
{
  TfdFabric::FormShow();
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (p)
    cCODFAB->SetMascara(p->MascFabric().trimmed());
  gbTabelas->setVisible(p && p->UsaTabEstFabric() == 1);
  if (p) {
    const int usa[] = {p->UsaTabEstoque1(), p->UsaTabEstoque2(), p->UsaTabEstoque3(), p->UsaTabEstoque4(),
                       p->UsaTabEstoque5()};
    const QString nomes[] = {p->NomeTabEstoque1(), p->NomeTabEstoque2(), p->NomeTabEstoque3(), p->NomeTabEstoque4(),
                             p->NomeTabEstoque5()};
    for (int n = 0; n < 5; ++n) {
      lblTabela[n]->setVisible(usa[n] > 0);
      cCODTBFAT[n]->setVisible(usa[n] > 0);
      lblTabela[n]->setText(nomes[n] + u':');
    }
  }
  const bool portugal = EhPortugal();
  cINSCRESTADUAL->setVisible(!portugal);
  if (lblINSCRESTADUAL)
    lblINSCRESTADUAL->setVisible(!portugal);
}
