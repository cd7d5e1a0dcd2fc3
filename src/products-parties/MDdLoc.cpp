/*
 * Edits one stock location, with an identification page and an address page both bound to TLoc
 * through dsChild. FormCreate acquires the module, opens it and registers the key fields. FormShow
 * then applies the general parameters to the code mask, the stock range and the caption.
 * DoStateChange decides whether the address page can be entered, and FormShow calls it once more
 * at the end so that the page is right from the start.
 */
#include "MDdLoc.h"
#include "QXSEditLinha.h"
#include "MDParametros.h"
#include "MDdmLoc.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QTabWidget>

TfdLocal* fdLocal = nullptr;

TfdLocal::TfdLocal(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdLocal"));
  SetCaption(QStringLiteral("Locais de Estoque"));
  Tag = 809001040;
  HelpContext = 5188;
  ChildCtrl->FormID = QStringLiteral("310022");
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  auto* filial = new QHBoxLayout;
  cCODFILIAL = new TQXSDBEdit(tsIdentificacao);
  cCODFILIAL->setObjectName(QStringLiteral("cCODFILIAL"));
  cCODFILIAL->SetDataSource(dsChild);
  cCODFILIAL->SetDataField(QStringLiteral("CODFILIAL"));
  cNOMEFILIAL = new TQXSDBEdit(tsIdentificacao);
  cNOMEFILIAL->setObjectName(QStringLiteral("cNOMEFILIAL"));
  cNOMEFILIAL->SetDataSource(dsChild);
  cNOMEFILIAL->SetDataField(QStringLiteral("NOMEFILIAL"));
  // The name only accompanies the branch code; the user changes the branch through cCODFILIAL.
  cNOMEFILIAL->SetReadOnly(true);
  filial->addWidget(cCODFILIAL, 1);
  filial->addWidget(cNOMEFILIAL, 3);
  f->addRow(QStringLiteral("Filial:"), filial);
  cCODLOC = new TQXSDBEditMask(tsIdentificacao);
  cCODLOC->setObjectName(QStringLiteral("cCODLOC"));
  cCODLOC->VerificaExistencia = false;
  cCODLOC->SetDataSource(dsChild);
  cCODLOC->SetDataField(QStringLiteral("CODLOC"));
  f->addRow(QStringLiteral("Código:"), cCODLOC);
  cNOME = AdicionaEditDB(tsIdentificacao, f, "cNOME", QStringLiteral("Nome:"), dsChild, "NOME");
  cNIVELESTOQUE = new TQXSDBComboBox(tsIdentificacao);
  cNIVELESTOQUE->setObjectName(QStringLiteral("cNIVELESTOQUE"));
  cNIVELESTOQUE->SetStyle(TQXSDBComboBox::csDropDownList);
  cNIVELESTOQUE->SetDataSource(dsChild);
  cNIVELESTOQUE->SetDataField(QStringLiteral("NIVELESTOQUE"));
  // The blank first entry lets a location go without a range, as the drop-down style accepts no
  // free text.
  cNIVELESTOQUE->SetItems({QString(), QStringLiteral("Faixa 1"), QStringLiteral("Faixa 2"), QStringLiteral("Faixa 3")});
  f->addRow(QStringLiteral("Faixa de Estoque:"), cNIVELESTOQUE);

  tsEndereco = new QWidget;
  tsEndereco->setObjectName(QStringLiteral("tsEndereco"));
  PageCtrl->addTab(tsEndereco, QStringLiteral("Endereço"));
  auto* e = new QFormLayout(tsEndereco);
  AdicionaEditDB(tsEndereco, e, "cRUA", QStringLiteral("Rua:"), dsChild, "RUA");
  AdicionaEditDB(tsEndereco, e, "cNUMERO", QStringLiteral("Número:"), dsChild, "NUMERO");
  AdicionaEditDB(tsEndereco, e, "cCOMPLEMENTO", QStringLiteral("Complemento:"), dsChild, "COMPLEMENTO");
  AdicionaEditDB(tsEndereco, e, "cBAIRRO", QStringLiteral("Bairro:"), dsChild, "BAIRRO");
  AdicionaEditDB(tsEndereco, e, "cCIDADE", QStringLiteral("Cidade:"), dsChild, "CIDADE");
  AdicionaEditDB(tsEndereco, e, "cCEP", QStringLiteral("C.E.P.:"), dsChild, "CEP");
  AdicionaEditDB(tsEndereco, e, "cCODETD", QStringLiteral("Estado:"), dsChild, "CODETD");
  AdicionaEditDB(tsEndereco, e, "cPAIS", QStringLiteral("País:"), dsChild, "PAIS");
  AdicionaEditDB(tsEndereco, e, "cDDD", QStringLiteral("D.D.D.:"), dsChild, "DDD");
  AdicionaEditDB(tsEndereco, e, "cTELEFONE", QStringLiteral("Telefone:"), dsChild, "TELEFONE");
  AdicionaEditDB(tsEndereco, e, "cFAX", QStringLiteral("Fax:"), dsChild, "FAX");
  AdicionaEditDB(tsEndereco, e, "cCONTATO", QStringLiteral("Contato:"), dsChild, "CONTATO");
  AdicionaEditDB(tsEndereco, e, "cEMAIL", QStringLiteral("E-mail:"), dsChild, "EMAIL");
  resize(560, 420);
}

TfdLocal::~TfdLocal()
{
  // Another instance's registration is left alone.
  if (fdLocal == this)
    fdLocal = nullptr;
}

void TfdLocal::FormCreate()
{
  Modulo = AcquireDataModule(Modulo);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TLoc);
  SetMainDataSource(dsChild);
  // A location is identified by branch and code together: code 01 in branch 1 and code 01 in
  // branch 2 are different rows. Both fields come from TLoc, so the module is opened first.
  SetKeyField(Modulo->TLoc->FieldByName(QStringLiteral("CODFILIAL")), true);
  SetKeyField(Modulo->TLoc->FieldByName(QStringLiteral("CODLOC")), true);
  TfQXSEdit::FormCreate();
}

void TfdLocal::FormShow()
{
  TfQXSEdit::FormShow();
  // Read on each show, so changed parameters apply the next time the form is shown. They may be
  // missing, which gives an empty mask and a disabled stock range.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  cCODLOC->SetMascara(p ? p->MascLocal() : QString());
  // An empty mask needs its own setup of the control, whether the parameters are missing or simply
  // define none.
  if (cCODLOC->GetMascara().isEmpty())
    AjustaMascaraVazia(cCODLOC);
  cNIVELESTOQUE->setEnabled(p && p->CadastraNiveisEstoque());
  PageCtrl->setCurrentWidget(tsIdentificacao);
  SetCaption(TituloLocais(QStringLiteral("Locais de Estoque")));
  // Sets the address tab for the state the form opens in, without waiting for the next state
  // change.
  DoStateChange();
}

void TfdLocal::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // With Modulo cleared after the release, a later DoStateChange stops at its own check.
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfdLocal::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // Without the module or the address page the tab is left as it is. Otherwise it stays visible
  // but disabled during an insert, and opens once the new location is posted.
  if (!Modulo || !tsEndereco)
    return;
  // the address is typed once the location exists
  PageCtrl->setTabEnabled(PageCtrl->indexOf(tsEndereco), Modulo->TLoc->State() != dsInsert);
}
