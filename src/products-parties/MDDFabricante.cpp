/*
 * Builds the edit form of one manufacturer, three tab pages whose fields are bound through
 * dsChild. The constructor only creates and binds the fields; dsChild gets its data set, TFab, in
 * FormCreate, once the data module has been acquired and opened. FormDestroy gives back the module
 * that FormCreate acquired, so the two must stay paired.
 */
#include "MDDFabricante.h"
#include "MDdmFab.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookupSearch.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

TfdFabric* fdFabric = nullptr;

TfdFabric::TfdFabric(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdFabric"));
  SetCaption(QStringLiteral("Fabricantes"));
  Tag = 818;
  HelpContext = 5203;
  // The page is created without a parent because addTab hands it to the tab widget, which then
  // owns it. The tabs stand in the order of these calls.
  const auto pagina = [this](const char* Nome, const QString& Titulo) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(Nome));
    PageCtrl->addTab(w, Titulo);
    return w;
  };
  tsIdentificacao = pagina("tsIdentificacao", QStringLiteral("Identificação"));
  auto* fi = new QFormLayout(tsIdentificacao);
  cCODFAB = new TQXSDBEditMask(tsIdentificacao);
  cCODFAB->setObjectName(QStringLiteral("cCODFAB"));
  cCODFAB->SetDataSource(dsChild);
  cCODFAB->SetDataField(QStringLiteral("CODFAB"));
  cCODFAB->VerificaExistencia = false;
  fi->addRow(QStringLiteral("Código:"), cCODFAB);
  cNOME = AdicionaEditDB(tsIdentificacao, fi, "cNOME", QStringLiteral("Nome:"), dsChild, "NOME");
  cCGC = AdicionaEditDB(tsIdentificacao, fi, "cCGC", QStringLiteral("CGC:"), dsChild, "CGC");
  cINSCRESTADUAL = AdicionaEditDB(tsIdentificacao, fi, "cINSCRESTADUAL", QStringLiteral("Inscr. Estadual:"), dsChild,
                                  "INSCRESTADUAL");
  // The label belongs to the row just added, so it can be looked up only after that row exists;
  // the result is null if the row has no QLabel.
  lblINSCRESTADUAL = qobject_cast<QLabel*>(fi->labelForField(cINSCRESTADUAL));

  tsEndereco = pagina("tsEndereco", QStringLiteral("Endereço"));
  auto* fe = new QFormLayout(tsEndereco);
  cRUA = AdicionaEditDB(tsEndereco, fe, "cRUA", QStringLiteral("Rua:"), dsChild, "RUA");
  AdicionaEditDB(tsEndereco, fe, "cNUMERO", QStringLiteral("Número:"), dsChild, "NUMERO");
  AdicionaEditDB(tsEndereco, fe, "cCOMPLEMENTO", QStringLiteral("Complemento:"), dsChild, "COMPLEMENTO");
  AdicionaEditDB(tsEndereco, fe, "cBAIRRO", QStringLiteral("Bairro:"), dsChild, "BAIRRO");
  cCIDADE = AdicionaEditDB(tsEndereco, fe, "cCIDADE", QStringLiteral("Cidade:"), dsChild, "CIDADE");
  cCODETD = new TQXSLookupSearchKey(tsEndereco);
  cCODETD->setObjectName(QStringLiteral("cCODETD"));
  cCODETD->SetListTableName(QStringLiteral("GETD"));
  cCODETD->SetKeyField(QStringLiteral("CODETD"));
  cCODETD->SetListField(QStringLiteral("CODETD;NOME"));
  cCODETD->SetDataSource(dsChild);
  cCODETD->SetDataField(QStringLiteral("CODETD"));
  fe->addRow(QStringLiteral("Estado:"), cCODETD);
  AdicionaEditDB(tsEndereco, fe, "cCEP", QStringLiteral("CEP:"), dsChild, "CEP");
  AdicionaEditDB(tsEndereco, fe, "cTELEFONE", QStringLiteral("Telefone:"), dsChild, "TELEFONE");
  AdicionaEditDB(tsEndereco, fe, "cFAX", QStringLiteral("Fax:"), dsChild, "FAX");
  AdicionaEditDB(tsEndereco, fe, "cTELEX", QStringLiteral("Telex:"), dsChild, "TELEX");
  AdicionaEditDB(tsEndereco, fe, "cCONTATO", QStringLiteral("Contato:"), dsChild, "CONTATO");

  tsParametros = pagina("tsParametros", QStringLiteral("Parâmetros"));
  auto* fp = new QFormLayout(tsParametros);
  cDESCONTOPADRAO = AdicionaEditDB(tsParametros, fp, "cDESCONTOPADRAO", QStringLiteral("Desconto Padrão:"), dsChild,
                                   "DESCONTOPADRAO");
  cCOMISSAOPERCENT =
      AdicionaEditDB(tsParametros, fp, "cCOMISSAOPERCENT", QStringLiteral("Comissão (%):"), dsChild, "COMISSAOPERCENT");
  cOBSERVACAO = AdicionaEditDB(tsParametros, fp, "cOBSERVACAO", QStringLiteral("Observação:"), dsChild, "OBSERVACAO");
  resize(560, 420);
}

TfdFabric::~TfdFabric()
{
  // The global may already point to another instance, so it is cleared only when it is this form.
  if (fdFabric == this)
    fdFabric = nullptr;
}

// Virtual, so that a derived form can supply another TdmFab to FormCreate.
TdmFab* TfdFabric::AdquireModulo() { return AcquireDataModule(dmFab); }

void TfdFabric::FormCreate()
{
  // The data set must be attached before the base creation runs, so that the base finds a working
  // main data source.
  Modulo = AdquireModulo();
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TFab);
  SetMainDataSource(dsChild);
  // The mask comes from the module, so it cannot be set in the constructor, where Modulo is still
  // null.
  cCODFAB->SetMascara(Modulo->MascaraFabricante().trimmed());
  AjustaMascaraVazia(cCODFAB);
  TfQXSEdit::FormCreate();
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdFabric::FormDestroy()
{
  // The base finishes first, while the module and its TFab still exist.
  TfQXSEdit::FormDestroy();
  // Modulo is null if FormCreate never acquired it; resetting it keeps a second call from
  // releasing it twice.
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
