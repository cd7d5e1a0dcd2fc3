/*
 * Edits one similar or substitute product of a product, identified by typing its code or picking
 * its name. LigaPRDSimilar is the entry point: it creates the shared dialog on first use, has
 * Vincula bind it to qPRDSimilar and refill the product list for the current company, then hands
 * it to the caller's form reference. The OK and Cancel handling comes from the base dialog.
 */
#include "MDdPRDSimilar.h"
#include "MDdmProduto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSForm.h"
#include "QXSLookup.h"
#include "db/TParams.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>

TfdPRDSimilar* fdPRDSimilar = nullptr;

TfdPRDSimilar::TfdPRDSimilar(QWidget* Owner) : TfdPrdDetalhe(Owner)
{
  SetName(QStringLiteral("fdPRDSimilar"));
  SetCaption(QStringLiteral("Similar"));
  LookProduto = new TQXSQuery(this);
  LookProduto->setObjectName(QStringLiteral("LookProduto"));
  LookProduto->DatabaseName = DefaultDatabaseName;
  // The company is a parameter because it is known for certain only when Vincula runs; the query
  // is not opened here.
  LookProduto->SetSQLText(
      QStringLiteral("SELECT IDPRD, CODIGOPRD, NOMEFANTASIA FROM TPRD WHERE CODCOLIGADA = "
                     ":CODCOLIGADA ORDER BY NOMEFANTASIA"));
  dsProduto = new TDataSource(this);
  dsProduto->SetDataSet(LookProduto);

  auto* f = new QFormLayout;
  // The label's buddy is the control, so a shortcut in the label text would move the focus there.
  const auto linha = [this, f](QWidget* Controle, const QString& Rotulo) {
    auto* l = new QLabel(Rotulo, this);
    l->setBuddy(Controle);
    f->addRow(l, Controle);
  };
  cCODIGOPRD = new TQXSDBEdit(this);
  cCODIGOPRD->setObjectName(QStringLiteral("cCODIGOPRD"));
  cCODIGOPRD->SetDataSource(dsDetalhe);
  cCODIGOPRD->SetDataField(QStringLiteral("CODIGOPRD"));
  linha(cCODIGOPRD, QStringLiteral("Código:"));
  // choosing a name writes its code, which the module checks and resolves
  cNOMEFANTASIALk =
      ListaDetalhe(this, "cNOMEFANTASIALk", "CODIGOPRD", dsProduto, "CODIGOPRD", "NOMEFANTASIA;CODIGOPRD");
  linha(cNOMEFANTASIALk, QStringLiteral("Nome Fantasia:"));
  cNOMEFANTASIA = new TQXSDBEdit(this);
  cNOMEFANTASIA->setObjectName(QStringLiteral("cNOMEFANTASIA"));
  cNOMEFANTASIA->SetDataSource(dsDetalhe);
  cNOMEFANTASIA->SetDataField(QStringLiteral("NOMEFANTASIA"));
  // The name is display only and takes no focus; the product is changed through the code or the
  // list above.
  cNOMEFANTASIA->SetReadOnly(true);
  cNOMEFANTASIA->setFocusPolicy(Qt::NoFocus);
  linha(cNOMEFANTASIA, QStringLiteral("Nome:"));
  Corpo->addLayout(f);
  cTIPOSIMILAR = new TQXSDBRadioGroup(this);
  cTIPOSIMILAR->setObjectName(QStringLiteral("cTIPOSIMILAR"));
  cTIPOSIMILAR->setTitle(QStringLiteral("Status:"));
  // Position links values and items: TIPOSIMILAR 0 is "Similar" and 1 is "Substituto".
  cTIPOSIMILAR->Values = {QStringLiteral("0"), QStringLiteral("1")};
  cTIPOSIMILAR->SetItems({QStringLiteral("Similar"), QStringLiteral("Substituto")});
  cTIPOSIMILAR->SetDataSource(dsDetalhe);
  cTIPOSIMILAR->SetDataField(QStringLiteral("TIPOSIMILAR"));
  Corpo->addWidget(cTIPOSIMILAR);
  resize(460, 240);
}

TfdPRDSimilar::~TfdPRDSimilar()
{
  // Clearing the pointer lets LigaPRDSimilar create a new dialog after this one is destroyed,
  // instead of using a dangling pointer.
  if (fdPRDSimilar == this)
    fdPRDSimilar = nullptr;
}

void TfdPRDSimilar::Vincula(TdmProduto* Produto)
{
  VinculaDetalhe(Produto, Produto->qPRDSimilar);
  // the products of the current company
  LookProduto->Close();
  LookProduto->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
  LookProduto->Open();
}

TfdPRDSimilar* LigaPRDSimilar(QWidget* Dono, TdmProduto* Produto, TFormReference& Reference, TFormClass& FormClass)
{
  // Dono matters just for the call that creates the dialog; later calls reuse the existing one
  // under its first owner.
  if (!fdPRDSimilar)
    fdPRDSimilar = new TfdPRDSimilar(Dono);
  // Runs on every call, so a reused dialog follows the product module now given. Produto must not
  // be null, as Vincula dereferences it.
  fdPRDSimilar->Vincula(Produto);
  FormClass = FormClassOf<TfdPRDSimilar>();
  // The class is reported in any case, but the instance is assigned just when the caller supplied
  // a reference.
  if (!Reference.IsNull())
    Reference.Assign(fdPRDSimilar);
  return fdPRDSimilar;
}
