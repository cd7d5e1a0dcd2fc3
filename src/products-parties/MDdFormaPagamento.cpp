#include "MDdFormaPagamento.h"
#include "MDmFormaPagamento.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdFormaPagamento* fdFormaPagamento = nullptr;

TfdFormaPagamento::TfdFormaPagamento(QWidget* Owner) : TfdContabil(Owner)
{
  SetName(QStringLiteral("fdFormaPagamento"));
  SetCaption(QStringLiteral("Meio de Pagamento"));
  Tag = 924;
  HelpContext = 5300;
  ChildCtrl->FormID = QStringLiteral("310232");
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->insertTab(0, tsIdentificacao, QStringLiteral("Identificação"));
  LayoutIdentificacao = new QFormLayout(tsIdentificacao);
  cCODFORMAPAGTO = AdicionaEditDB(tsIdentificacao, LayoutIdentificacao, "cCODFORMAPAGTO", QStringLiteral("Código"),
                                  dsChild, "CODFORMAPAGTO");
  cDESCFORMAPAGTO = AdicionaEditDB(tsIdentificacao, LayoutIdentificacao, "cDESCFORMAPAGTO", QStringLiteral("Descrição"),
                                   dsChild, "DESCFORMAPAGTO");
  cINATIVO = new TQXSDBCheckBox(tsIdentificacao);
  cINATIVO->setObjectName(QStringLiteral("cINATIVO"));
  cINATIVO->SetCaption(QStringLiteral("Inativo"));
  cINATIVO->ValueChecked = QStringLiteral("1");
  cINATIVO->ValueUnchecked = QStringLiteral("0");
  cINATIVO->SetDataSource(dsChild);
  cINATIVO->SetDataField(QStringLiteral("INATIVO"));
  LayoutIdentificacao->addRow(cINATIVO);
  resize(640, 440);
}

TfdFormaPagamento::~TfdFormaPagamento()
{
  if (fdFormaPagamento == this)
    fdFormaPagamento = nullptr;
}

void TfdFormaPagamento::FormCreate()
{
  Modulo = AcquireDataModule(dmFormaPagamento);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->qFORMAPAGAMENTO);
  SetMainDataSource(dsChild);
  dsDebitos->SetDataSet(Modulo->qFormaPagtoContDeb);
  dsCreditos->SetDataSet(Modulo->qFormaPagtoContCred);
  dsRateio->SetDataSet(Modulo->qFormaPagtoRat);
  TfdContabil::FormCreate();
}

void TfdFormaPagamento::FormShow()
{
  TfdContabil::FormShow();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsContabilidade), false);
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdFormaPagamento::FormDestroy()
{
  for (TQXSDataSource* s : {dsDebitos, dsCreditos, dsRateio})
    s->SetDataSet(nullptr);
  TfdContabil::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
