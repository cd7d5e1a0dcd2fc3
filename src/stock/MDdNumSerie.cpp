/*
 * Edits the serial numbers of one product over the dmNumSerie module. The constructor binds the
 * controls to dsChild and dsLotes, FormCreate gives those sources their datasets, and
 * AjustaControles applies the module's mask and lot usage. Inclui loads the module for a product,
 * starts a new record, shows the form modally and hands back the number. Commit checks a new
 * number against the mask before the base form saves it.
 */
#include "MDdNumSerie.h"
#include "MDdmNumSerie.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSMask.h"
#include "core/Exception.h"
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
  // the number under the product's mask: complete, its upper levels checked, its existence left to the save
  cNUMSERIE = new TQXSDBEditMask(tsNumSerie);
  cNUMSERIE->setObjectName(QStringLiteral("cNUMSERIE"));
  cNUMSERIE->VerificaExistencia = false;
  cNUMSERIE->VerificaNivelSuperior = true;
  cNUMSERIE->PermiteIncompleto = false;
  cNUMSERIE->SetDataSource(dsChild);
  cNUMSERIE->SetDataField(QStringLiteral("NUMSERIE"));
  f->addRow(QStringLiteral("Número de Série:"), cNUMSERIE);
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
  // Modulo is null before FormCreate and after FormDestroy, hence the test.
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

// Run from FormShow and again from Inclui, because Abre is given a mask for the product. The
// length limit follows the trimmed mask: a mask of 9 characters limits the box to 9, a blank one
// to 30. The lot label is a separate widget, so it is hidden along with its box.
void TfdNumSerie::AjustaControles()
{
  if (!Modulo)
    return;
  cNUMSERIE->SetMascara(Modulo->Mascara.trimmed());
  cNUMSERIE->setMaxLength(Modulo->Mascara.trimmed().isEmpty() ? 30 : int(Modulo->Mascara.trimmed().size()));
  cNUMSERIE->setToolTip(Modulo->Mascara);
  cIDLOTE->setVisible(Modulo->UsaLote);
  lblLote->setVisible(Modulo->UsaLote);
}

void TfdNumSerie::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* ds = GetDataSet();
  // An existing number cannot be retyped: dsEdit locks the box, and insertion opens it again.
  if (cNUMSERIE)
    cNUMSERIE->SetReadOnly(ds && ds->State() == dsEdit);
}

void TfdNumSerie::Commit()
{
  TDataSet* ds = GetDataSet();
  const QString mascara = cNUMSERIE->GetMascara();
  // Only a new record with a mask is checked, since an existing number is locked. An empty number
  // passes this test and goes on to the base Commit.
  if (ds && ds->State() == dsInsert && !mascara.isEmpty()) {
    const QString numero = cNUMSERIE->text().trimmed();
    if (!numero.isEmpty() && !CodigoCompativelMascara(numero, mascara, false)) {
      // Focus goes back to the box before the throw, and the base Commit is not reached, so the
      // record stays in insertion.
      cNUMSERIE->setFocus();
      throw Exception(QStringLiteral("Os valores digitados não obedecem à máscara %1!").arg(mascara));
    }
  }
  TfQXSEdit::Commit();
}

int TfdNumSerie::Inclui(int IdPrd, bool UsaLote, QString& NumSerie, const QString& Mascara)
{
  // Modulo must exist, so the form has to be created first. The module is loaded before Insert, so
  // the new record belongs to the dataset opened for this product, and before AjustaControles,
  // which reads the mask from it.
  Modulo->Abre(IdPrd, UsaLote, Mascara);
  TDataSet* ds = GetDataSet();
  ds->Insert();
  AjustaControles();
  for (QPushButton* b : {btnNovo, btnSalvar, btnExcluir, btnDesfazer})
    b->setVisible(false);
  const int r = ShowModal();
  // Read before Close, while the record is still there. NumSerie is written whatever the modal
  // result, so the caller has to look at the returned value before using it.
  NumSerie = ds->FieldByName(QStringLiteral("NUMSERIE"))->AsString();
  ds->Close();
  return r;
}
