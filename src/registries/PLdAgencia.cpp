/*
 * Edits a bank agency on a tab of data-aware controls bound to dsChild. The constructor builds the
 * controls, FormCreate activates the shared data sets of dmQXSData and connects them, and Fecha
 * releases them once, whether the form is closed or only destroyed. DoStateChange ties the agency
 * number to the state of the data set.
 */
#include "PLdAgencia.h"
#include "PLdEstado.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSDataLkp.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSMidas.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <memory>

TfdAgencia* fdAgencia = nullptr;

TfdAgencia::TfdAgencia(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdAgencia"));
  SetCaption(QStringLiteral("Agência"));
  HelpContext = 30064;
  ChildCtrl->FormID = QStringLiteral("101091");
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(id);
  // Creates a bound edit without adding a form row, which lets cESTADO share a row with the
  // state's combo box.
  const auto novo = [&](const char* Nome, const char* Campo) {
    auto* e = new TQXSDBEdit(id);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    return e;
  };
  const auto edit = [&](const char* Nome, const char* Rotulo, const char* Campo) {
    TQXSDBEdit* e = novo(Nome, Campo);
    // Labels hold accented letters and so are read as UTF-8; the object and field names are plain
    // ASCII.
    f->addRow(QString::fromUtf8(Rotulo), e);
    return e;
  };
  cNUMAGENCIA = edit("cNUMAGENCIA", "Agência:", "NUMAGENCIA");
  cDIGAG = edit("cDIGAG", "Dígito:", "DIGAG");
  cNOME = edit("cNOME", "Nome:", "NOME");
  edit("cPRACA", "Praça:", "PRACA");
  edit("cCODCOMPENSACAO", "Cód Compensação:", "CODCOMPENSACAO");
  edit("cRUA", "Rua:", "RUA");
  edit("cNUMERO", "Número:", "NUMERO");
  edit("cCOMPLEMENTO", "Complemento:", "COMPLEMENTO");
  edit("cBAIRRO", "Bairro:", "BAIRRO");
  edit("cCIDADE", "Cidade:", "CIDADE");
  // the state from its list or typed, and the states' own form
  auto* estado = new QWidget(id);
  auto* eh = new QHBoxLayout(estado);
  eh->setContentsMargins(0, 0, 0, 0);
  cLookupEstado = new TQXSDBLookupComboBox(estado);
  cLookupEstado->setObjectName(QStringLiteral("cLookupEstado"));
  cLookupEstado->SetKeyField(QStringLiteral("CODETD"));
  cLookupEstado->SetListField(QStringLiteral("NOME"));
  cLookupEstado->SetDataSource(dsChild);
  cLookupEstado->SetDataField(QStringLiteral("ESTADO"));
  eh->addWidget(cLookupEstado, 1);
  cESTADO = novo("cESTADO", "ESTADO");
  // Moved into the row's container, since novo creates it on the tab page.
  cESTADO->setParent(estado);
  cESTADO->setMaximumWidth(48);
  eh->addWidget(cESTADO);
  btnEstados = new QToolButton(estado);
  btnEstados->setObjectName(QStringLiteral("btnEstados"));
  btnEstados->setText(QStringLiteral("..."));
  btnEstados->setToolTip(QStringLiteral("Cadastro de estados"));
  eh->addWidget(btnEstados);
  f->addRow(QStringLiteral("Estado:"), estado);
  edit("cCEP", "CEP:", "CEP");
  edit("cPAIS", "País:", "PAIS");
  cTIPOAGENCIA = new TQXSDBLookupComboBox(id);
  cTIPOAGENCIA->setObjectName(QStringLiteral("cTIPOAGENCIA"));
  cTIPOAGENCIA->SetKeyField(QStringLiteral("tipo"));
  cTIPOAGENCIA->SetListField(QStringLiteral("descricao"));
  cTIPOAGENCIA->SetDataSource(dsChild);
  cTIPOAGENCIA->SetDataField(QStringLiteral("TIPOAGENCIA"));
  f->addRow(QStringLiteral("Tipo de Agência:"), cTIPOAGENCIA);
  edit("cTELEFONE", "Telefone:", "TELEFONE");
  cINFORMACOESADICIONAIS = new TQXSDBMemo(id);
  cINFORMACOESADICIONAIS->setObjectName(QStringLiteral("cINFORMACOESADICIONAIS"));
  cINFORMACOESADICIONAIS->SetDataSource(dsChild);
  cINFORMACOESADICIONAIS->SetDataField(QStringLiteral("INFORMACOESADICIONAIS"));
  cINFORMACOESADICIONAIS->setMaximumHeight(64);
  f->addRow(QStringLiteral("Informações Adicionais:"), cINFORMACOESADICIONAIS);
  connect(btnEstados, &QToolButton::clicked, this, Guarded([this] {
            std::unique_ptr<TfdEstado> e(CreateForm<TfdEstado>(this));
            e->ShowModal();
            // The user may have changed states in that form, so an open list is closed and
            // reopened to read them again; a closed one stays closed.
            if (dmQXSData->LookEstado->Active()) {
              dmQXSData->LookEstado->Close();
              dmQXSData->LookEstado->Open();
            }
          }));
  resize(520, 600);
}

TfdAgencia::~TfdAgencia()
{
  // also shown modally and deleted by its caller
  BeforeDestruction();
  // The global may point to another instance, so it is cleared only when it points to this one.
  if (fdAgencia == this)
    fdAgencia = nullptr;
}

void TfdAgencia::FormCreate()
{
  // Activated before dsChild is connected. FAberto is set only once this has succeeded, so Fecha
  // never releases what wasn't taken.
  ActivateDataSets({dmQXSData->Agencias, dmQXSData->LookEstado});
  FAberto = true;
  dsChild->SetDataSet(dmQXSData->Agencias);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  cLookupEstado->SetListDataSet(dmQXSData->LookEstado);
  // The lookup module is optional: without it the agency type combo box gets no list here.
  if (dmQXSDataLkp) {
    if (!dmQXSDataLkp->TipoAgenciaLkp->Active())
      dmQXSDataLkp->TipoAgenciaLkp->Open();
    cTIPOAGENCIA->SetListDataSet(dmQXSDataLkp->TipoAgenciaLkp);
  }
  DoStateChange();
}

void TfdAgencia::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  Fecha();
}

void TfdAgencia::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  Fecha();
}

// Called from both FormClose and FormDestroy. The flag drops before the release, so closing and
// then destroying the form deactivates the data sets once, not twice.
void TfdAgencia::Fecha()
{
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->LookEstado, dmQXSData->Agencias});
  }
}

// The agency number can be typed only while inserting; in the other states it is read-only. The
// null checks let a state change pass when the edit or the data module isn't there.
void TfdAgencia::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (cNUMAGENCIA && dmQXSData)
    cNUMAGENCIA->SetReadOnly(dmQXSData->Agencias->State() != dsInsert);
}
