#include "MDdNumSerie.h"
#include "MDdmNumSerie.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdNumSerie* fdNumSerie = nullptr;

TfdNumSerie::TfdNumSerie(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdNumSerie"));
  SetCaption(QStringLiteral("Números de Série"));
  HelpContext = 5179;
  dsLotes = new TQXSDataSource(this);
  tsNumSerie = new QWidget;
  tsNumSerie->setObjectName(QStringLiteral("tsNumSerie"));
  PageCtrl->addTab(tsNumSerie, QStringLiteral("Número de série"));
  auto* v = new QVBoxLayout(tsNumSerie);
  auto* f = new QFormLayout;
  cNUMSERIE = AdicionaEditDB(tsNumSerie, f, "cNUMSERIE", QStringLiteral("Número de Série:"), dsChild, "NUMSERIE");
  cDATAFABRICACAO =
      AdicionaEditDB(tsNumSerie, f, "cDATAFABRICACAO", QStringLiteral("Data Fabricação:"), dsChild, "DATAFABRICACAO");
  cCODFILIAL = AdicionaEditDB(tsNumSerie, f, "cCODFILIAL", QStringLiteral("Filial:"), dsChild, "LOOKFILIAL");
  cCODFILIAL->SetReadOnly(true);
  cCODLOC = AdicionaEditDB(tsNumSerie, f, "cCODLOC", QStringLiteral("Local de Estoque:"), dsChild, "CODLOC");
  cCODLOC->SetReadOnly(true);
  cIDLOTE = new TQXSDBLookupComboBox(tsNumSerie);
  cIDLOTE->setObjectName(QStringLiteral("cIDLOTE"));
  cIDLOTE->SetDataSource(dsChild);
  cIDLOTE->SetDataField(QStringLiteral("IDLOTE"));
  cIDLOTE->SetListSource(dsLotes);
  cIDLOTE->SetKeyField(QStringLiteral("IDLOTE"));
  cIDLOTE->SetListField(QStringLiteral("NUMLOTE"));
  lblLote = new QLabel(QStringLiteral("Lote:"), tsNumSerie);
  lblLote->setBuddy(cIDLOTE);
  f->addRow(lblLote, cIDLOTE);
  v->addLayout(f);
  gbReserva = new QGroupBox(QStringLiteral("Reserva de número de série"), tsNumSerie);
  gbReserva->setObjectName(QStringLiteral("gbReserva"));
  auto* fr = new QFormLayout(gbReserva);
  cCODIGOENTIDADE =
      AdicionaEditDB(gbReserva, fr, "cCODIGOENTIDADE", QStringLiteral("Entidade de Reserva"), dsChild, "ENTIDADE");
  cCODIGOENTIDADE->SetReadOnly(true);
  btnVerReserva = new QPushButton(QStringLiteral("Visualizar informações de reserva"), gbReserva);
  btnVerReserva->setObjectName(QStringLiteral("btnVerReserva"));
  fr->addRow(QString(), btnVerReserva);
  connect(btnVerReserva, &QPushButton::clicked, this, Guarded([this] {
            if (Modulo)
              Modulo->VerEntidades();
          }));
  v->addWidget(gbReserva);
  v->addStretch(1);
  resize(520, 360);
}

TfdNumSerie::~TfdNumSerie()
{
  if (fdNumSerie == this)
    fdNumSerie = nullptr;
}

void TfdNumSerie::FormCreate()
{
  Modulo = AcquireDataModule(dmNumSerie);
  dsChild->SetDataSet(Modulo->qNumSerie);
  dsLotes->SetDataSet(Modulo->qLotes);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  // the module writes the number when it is posted
  ControlUpdates = false;
}

void TfdNumSerie::FormShow()
{
  TfQXSEdit::FormShow();
  AjustaControles();
}

void TfdNumSerie::FormDestroy()
{
  dsLotes->SetDataSet(nullptr);
  TfQXSEdit::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfdNumSerie::AjustaControles()
{
  if (!Modulo)
    return;
  cNUMSERIE->setMaxLength(Modulo->Mascara.isEmpty() ? 30 : Modulo->Mascara.size());
  cNUMSERIE->setToolTip(Modulo->Mascara);
  cIDLOTE->setVisible(Modulo->UsaLote);
  lblLote->setVisible(Modulo->UsaLote);
}

void TfdNumSerie::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* ds = GetDataSet();
  if (cNUMSERIE)
    cNUMSERIE->SetReadOnly(ds && ds->State() == dsEdit);
}

int TfdNumSerie::Inclui(int IdPrd, bool UsaLote, QString& NumSerie, const QString& Mascara)
{
  Modulo->Abre(IdPrd, UsaLote, Mascara);
  TDataSet* ds = GetDataSet();
  ds->Insert();
  AjustaControles();
  for (QPushButton* b : {btnNovo, btnSalvar, btnExcluir, btnDesfazer})
    b->setVisible(false);
  const int r = ShowModal();
  NumSerie = ds->FieldByName(QStringLiteral("NUMSERIE"))->AsString();
  ds->Close();
  return r;
}
