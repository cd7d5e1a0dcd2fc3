#include "CliforEndereco.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "mEndereco.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdCliForEndereco* fdCliForEndereco = nullptr;

TfdCliForEndereco::TfdCliForEndereco(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCliForEndereco"));
  SetCaption(QStringLiteral("Endereço"));
  // the list belongs to the global module: the dialog never closes it
  ShareMainDataSet = false;
  tEstado = new TQXSQuery(this);
  tEstado->setObjectName(QStringLiteral("tEstado"));
  tEstado->DatabaseName = DefaultDatabaseName;
  tEstado->SetSQLText(QStringLiteral("SELECT CODETD, NOME FROM GETD ORDER BY NOME"));
  dsEstado = new TDataSource(this);
  dsEstado->setObjectName(QStringLiteral("dsEstado"));
  dsEstado->SetDataSet(tEstado);

  tsPrincipal = new QWidget;
  tsPrincipal->setObjectName(QStringLiteral("tsPrincipal"));
  PageCtrl->addTab(tsPrincipal, QStringLiteral("Principal"));
  auto* v = new QVBoxLayout(tsPrincipal);
  auto* f = new QFormLayout;
  v->addLayout(f);
  const auto edit = [this](const char* Nome, const QString& Rotulo, const char* Campo, QFormLayout* L) {
    return AdicionaEditDB(tsPrincipal, L, Nome, Rotulo, dsChild, Campo);
  };
  cRUA = edit("cRUA", QStringLiteral("Rua:"), "RUA", f);
  cNUMERO = edit("cNUMERO", QStringLiteral("Número:"), "NUMERO", f);
  cCOMPLEMENTO = edit("cCOMPLEMENTO", QStringLiteral("Complemento:"), "COMPLEMENTO", f);
  cCEP = edit("cCEP", QStringLiteral("C.E.P.:"), "CEP", f);
  cCIDADE = edit("cCIDADE", QStringLiteral("Cidade:"), "CIDADE", f);
  cBAIRRO = edit("cBAIRRO", QStringLiteral("Bairro:"), "BAIRRO", f);
  // the state by its code or by its name
  auto* estado = new QWidget(tsPrincipal);
  auto* eh = new QHBoxLayout(estado);
  eh->setContentsMargins(0, 0, 0, 0);
  cESTADO = new TQXSDBEdit(estado);
  cESTADO->setObjectName(QStringLiteral("cESTADO"));
  cESTADO->SetDataSource(dsChild);
  cESTADO->SetDataField(QStringLiteral("ESTADO"));
  cESTADO->setMaximumWidth(48);
  cNOMEESTADO = new TQXSDBLookupComboBox(estado);
  cNOMEESTADO->setObjectName(QStringLiteral("cNOMEESTADO"));
  cNOMEESTADO->SetDataSource(dsChild);
  cNOMEESTADO->SetDataField(QStringLiteral("ESTADO"));
  cNOMEESTADO->SetListSource(dsEstado);
  cNOMEESTADO->SetKeyField(QStringLiteral("CODETD"));
  cNOMEESTADO->SetListField(QStringLiteral("NOME"));
  cNOMEESTADO->setMinimumWidth(200);
  eh->addWidget(cESTADO);
  eh->addWidget(cNOMEESTADO, 1);
  auto* lEstado = new QLabel(QStringLiteral("Estado:"), tsPrincipal);
  lEstado->setBuddy(cESTADO);
  f->addRow(lEstado, estado);
  cPAIS = new TQXSLookupSearchKey(tsPrincipal);
  cPAIS->setObjectName(QStringLiteral("cPAIS"));
  cPAIS->SetListTableName(QStringLiteral("GPAIS"));
  cPAIS->SetKeyField(QStringLiteral("IDPAIS"));
  cPAIS->SetListField(QStringLiteral("DESCRICAO"));
  cPAIS->SetDataSource(dsChild);
  cPAIS->SetDataField(QStringLiteral("PAIS"));
  auto* lPais = new QLabel(QStringLiteral("País:"), tsPrincipal);
  lPais->setBuddy(cPAIS);
  f->addRow(lPais, cPAIS);
  v->addStretch();
  resize(520, 340);
}

TfdCliForEndereco::~TfdCliForEndereco()
{
  if (fdCliForEndereco == this)
    fdCliForEndereco = nullptr;
}

void TfdCliForEndereco::FormCreate()
{
  TdmEndereco* m = ModuloEndereco();
  dsChild->SetDataSet(m->qEndereco);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdCliForEndereco::FormShow()
{
  TfQXSEdit::FormShow();
  tEstado->Open();
}

void TfdCliForEndereco::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  tEstado->Close();
}

void TfdCliForEndereco::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // the list shows what was saved
  if (dmEndereco)
    dmEndereco->Reabre();
}

void LigaEnderecosEntrega(TFormReference& Reference, TFormClass& FormClass)
{
  ModuloEndereco();
  FormClass = FormClassOf<TfdCliForEndereco>();
  if (Reference.IsNull())
    Reference = TFormReference(fdCliForEndereco);
}
