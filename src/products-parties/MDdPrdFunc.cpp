/*
 * Edits one staff member responsible for a product, choosing the person by CODVEN and entering a
 * commission. LigaPrdFunc creates the dialog once and reuses it; Vincula ties it to the module's
 * qPrdVen rows and reloads the staff list for the current company. Name and type are shown from
 * the detail row but cannot be changed here, and the inherited buttons post or cancel that row.
 */
#include "MDdPrdFunc.h"
#include "MDdmProduto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSForm.h"
#include "QXSLookup.h"
#include "db/TParams.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>

TfdPrdFunc* fdPrdFunc = nullptr;

TfdPrdFunc::TfdPrdFunc(QWidget* Owner) : TfdPrdDetalhe(Owner)
{
  SetName(QStringLiteral("fdPrdFunc"));
  SetCaption(QStringLiteral("Funcionário Responsável"));
  LookVendedor = new TQXSQuery(this);
  LookVendedor->setObjectName(QStringLiteral("LookVendedor"));
  LookVendedor->DatabaseName = DefaultDatabaseName;
  // Stays closed until Vincula supplies the company.
  LookVendedor->SetSQLText(
      QStringLiteral("SELECT CODVEN, NOME FROM TVEN WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODVEN"));
  dsVendedor = new TDataSource(this);
  dsVendedor->SetDataSet(LookVendedor);

  auto* f = new QFormLayout;
  const auto linha = [this, f](QWidget* Controle, const QString& Rotulo) {
    auto* l = new QLabel(Rotulo, this);
    l->setBuddy(Controle);
    f->addRow(l, Controle);
  };
  // The same field name serves both sides: the CODVEN picked in the list is written to CODVEN of
  // the detail row.
  cCODVEN = ListaDetalhe(this, "cCODVEN", "CODVEN", dsVendedor, "CODVEN", "CODVEN;NOME");
  linha(cCODVEN, QStringLiteral("Código:"));
  cNOME = new TQXSDBEdit(this);
  cNOME->setObjectName(QStringLiteral("cNOME"));
  cNOME->SetDataSource(dsDetalhe);
  cNOME->SetDataField(QStringLiteral("NOME"));
  cNOME->SetReadOnly(true);
  cNOME->setFocusPolicy(Qt::NoFocus);
  linha(cNOME, QStringLiteral("Nome:"));
  Corpo->addLayout(f);
  cVENDECOMPRA = new TQXSDBRadioGroup(this);
  cVENDECOMPRA->setObjectName(QStringLiteral("cVENDECOMPRA"));
  cVENDECOMPRA->setTitle(QStringLiteral("Tipo:"));
  // Six values match six items by position, so a VENDECOMPRA of 2 shows "Vendedor e Comprador" and
  // 5 shows "Gerente". A new type has to be added to both lists at the same place.
  cVENDECOMPRA->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                          QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
  cVENDECOMPRA->SetItems({QStringLiteral("Vendedor"), QStringLiteral("Comprador"),
                          QStringLiteral("Vendedor e Comprador"), QStringLiteral("Programador"),
                          QStringLiteral("Caixa"), QStringLiteral("Gerente")});
  cVENDECOMPRA->SetDataSource(dsDetalhe);
  cVENDECOMPRA->SetDataField(QStringLiteral("VENDECOMPRA"));
  // Disabled because the type is shown for information; the user does not set it in this dialog.
  cVENDECOMPRA->setEnabled(false);
  Corpo->addWidget(cVENDECOMPRA);
  // A second form layout places the commission below the radio group, which is added to Corpo
  // between the two.
  auto* f2 = new QFormLayout;
  cCOMISSAO = new TQXSDBEdit(this);
  cCOMISSAO->setObjectName(QStringLiteral("cCOMISSAO"));
  cCOMISSAO->SetDataSource(dsDetalhe);
  cCOMISSAO->SetDataField(QStringLiteral("COMISSAO"));
  auto* l = new QLabel(QStringLiteral("Comissão"), this);
  l->setBuddy(cCOMISSAO);
  f2->addRow(l, cCOMISSAO);
  Corpo->addLayout(f2);
  resize(440, 330);
}

TfdPrdFunc::~TfdPrdFunc()
{
  // Without this LigaPrdFunc would go on using a destroyed dialog, since it creates one just when
  // the pointer is null.
  if (fdPrdFunc == this)
    fdPrdFunc = nullptr;
}

void TfdPrdFunc::Vincula(TdmProduto* Produto)
{
  VinculaDetalhe(Produto, Produto->qPrdVen);
  // Reopening with a fresh parameter keeps the list right when the company has changed since the
  // last call.
  LookVendedor->Close();
  LookVendedor->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
  LookVendedor->Open();
}

TfdPrdFunc* LigaPrdFunc(QWidget* Dono, TdmProduto* Produto, TFormReference& Reference, TFormClass& FormClass)
{
  if (!fdPrdFunc)
    fdPrdFunc = new TfdPrdFunc(Dono);
  // Rebinds on every call, whether the dialog is new or reused; Produto must not be null.
  fdPrdFunc->Vincula(Produto);
  FormClass = FormClassOf<TfdPrdFunc>();
  // A null reference is left alone, and the caller still receives the dialog as the return value.
  if (!Reference.IsNull())
    Reference.Assign(fdPrdFunc);
  return fdPrdFunc;
}
