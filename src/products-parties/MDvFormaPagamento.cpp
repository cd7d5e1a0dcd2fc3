/*
 * Lists the payment means with their type, description and active state. FormCreate acquires the
 * data module, opens it and binds its query before the base class sets up the view; FormDestroy
 * runs the base first and then gives the module back. RegistraFormaPagamento connects the list
 * with its edit form and its menu command.
 */
#include "MDvFormaPagamento.h"
#include "MDdFormaPagamentoExt.h"
#include "MDmFormaPagamento.h"
#include "Main.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include <QtWidgets/QToolButton>

TfvFormaPagamento* fvFormaPagamento = nullptr;

TfvFormaPagamento::TfvFormaPagamento(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvFormaPagamento"));
  SetCaption(QStringLiteral("Meios de Pagamento"));
  Tag = 924;
  HelpContext = 5300;
  ChildCtrl->FormID = QStringLiteral("310231");
  Grid->AddColumn(QStringLiteral("CODFORMAPAGTO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("NOMETIPOFORMAPAGTO"), QStringLiteral("Tipo"));
  Grid->AddColumn(QStringLiteral("DESCFORMAPAGTO"), QStringLiteral("Descrição"));
  Grid->AddColumn(QStringLiteral("NOMEATIVOINATIVO"), QStringLiteral("Ativo/Inativo"));
  btnReport->show();
  resize(640, 420);
}

TfvFormaPagamento::~TfvFormaPagamento()
{
  if (fvFormaPagamento == this)
    fvFormaPagamento = nullptr;
}

void TfvFormaPagamento::FormCreate()
{
  Modulo = AcquireDataModule(dmFormaPagamento);
  Modulo->Abre();
  // Bound before the base FormCreate, which therefore starts with the main data source already in
  // place.
  dsChild->SetDataSet(Modulo->qFORMAPAGAMENTO);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvFormaPagamento::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Modulo is null when FormCreate never got the module, and again after a release, so nothing is
  // released twice.
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void RegistraFormaPagamento()
{
  RegisterFormPair(QStringLiteral("TfvFormaPagamento"),
                   [] { FormRegistry->RegisterPair(fvFormaPagamento, fdFormaPagamentoExt); });
  // Cadastros > Tabelas Auxiliares > Meio de Pagamento
  RegisterMenuTarget(QStringLiteral("TfvFormaPagamento"), [] {
    // The global pointer is passed by reference, and the destructor sets it back to null, so the
    // command does not find a destroyed form.
    TfQXSChild::ShowChildForm(TFormReference(fvFormaPagamento), FormClassOf<TfvFormaPagamento>(), false);
  });
}
