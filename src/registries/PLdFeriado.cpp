/*
 * Edits one holiday of the current calendar, held in dmQXSData->Feriados. Most controls are bound
 * to dsChild, but the two times are plain line edits, because the dataset stores them as minutes
 * since midnight. DoDataChange turns the minutes into hh:mm for display, and HoraEditada checks
 * the typed text and writes the minutes back. FormCreate activates the calendar and holiday
 * datasets, and Fecha releases them on close or destruction, whichever comes first.
 */
#include "PLdFeriado.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSDataLkp.h"
#include "QXSDateEdit.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

TfdFeriado* fdFeriado = nullptr;

TfdFeriado::TfdFeriado(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdFeriado"));
  SetCaption(QStringLiteral("Feriado"));
  HelpContext = 30069;
  ChildCtrl->FormID = QStringLiteral("101111");
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("&Identificação"));
  auto* f = new QFormLayout(id);
  cDIAFERIADO = new TQXSDBEditDate(id);
  cDIAFERIADO->setObjectName(QStringLiteral("cDIAFERIADO"));
  cDIAFERIADO->SetDataSource(dsChild);
  cDIAFERIADO->SetDataField(QStringLiteral("DIAFERIADO"));
  f->addRow(QStringLiteral("Dia do feriado:"), cDIAFERIADO);
  cNOME = new TQXSDBEdit(id);
  cNOME->setObjectName(QStringLiteral("cNOME"));
  cNOME->SetDataSource(dsChild);
  cNOME->SetDataField(QStringLiteral("NOME"));
  f->addRow(QStringLiteral("Nome:"), cNOME);
  // The mask demands four digits but not a valid time: 24:75 fits it. The range is checked in
  // HoraEditada, which also uses the hint given here as its error text.
  const auto hora = [&](const char* Nome, const QString& Rotulo, const QString& Dica) {
    auto* e = new QLineEdit(id);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setInputMask(QStringLiteral("99:99"));
    e->setText(QStringLiteral("00:00"));
    e->setToolTip(Dica);
    e->setMaximumWidth(80);
    f->addRow(Rotulo, e);
    return e;
  };
  eHoraInicio =
      hora("eHoraInicio", QStringLiteral("Hora início:"), QStringLiteral("Entre com uma hora entre 00:00 e 23:59!"));
  eHoraFinal =
      hora("eHoraFinal", QStringLiteral("Hora término:"), QStringLiteral("Entre com uma hora entre 00:00 e 24:00!"));
  cTIPO = new TQXSDBLookupComboBox(id);
  cTIPO->setObjectName(QStringLiteral("cTIPO"));
  cTIPO->SetKeyField(QStringLiteral("CODCLIENTE"));
  cTIPO->SetListField(QStringLiteral("DESCRICAO"));
  cTIPO->SetDataSource(dsChild);
  cTIPO->SetDataField(QStringLiteral("TIPO"));
  f->addRow(QStringLiteral("Tipo de Feriado:"), cTIPO);
  cFERIADO = new TQXSDBCheckBox(id);
  cFERIADO->setObjectName(QStringLiteral("cFERIADO"));
  cFERIADO->SetCaption(QStringLiteral("Feriado?"));
  cFERIADO->ValueChecked = QStringLiteral("T");
  cFERIADO->ValueUnchecked = QStringLiteral("F");
  cFERIADO->SetDataSource(dsChild);
  cFERIADO->SetDataField(QStringLiteral("FERIADO"));
  f->addRow(QString(), cFERIADO);
  // The start may reach 23 * 60 + 59 = 1439 minutes and the end 24 * 60 = 1440, so 24:00 is
  // accepted as an end time and refused as a start time.
  connect(eHoraInicio, &QLineEdit::editingFinished, this,
          Guarded([this] { HoraEditada(eHoraInicio, "HORAINICIO", 23 * 60 + 59); }));
  connect(eHoraFinal, &QLineEdit::editingFinished, this,
          Guarded([this] { HoraEditada(eHoraFinal, "HORAFINAL", 24 * 60); }));
  resize(460, 300);
}

TfdFeriado::~TfdFeriado()
{
  // also shown modally and deleted by its caller
  BeforeDestruction();
  if (fdFeriado == this)
    fdFeriado = nullptr;
}

void TfdFeriado::FormCreate()
{
  // only the systems that keep working hours of holidays mark them
  cFERIADO->setEnabled(EhSistemaELU());
  dsChild->SetDataSet(dmQXSData->Feriados);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({dmQXSData->Calendario, dmQXSData->Feriados});
  FAberto = true;
  // The lookup module is optional here: without it the form still opens, but the holiday type gets
  // no list.
  if (dmQXSDataLkp) {
    if (!dmQXSDataLkp->LookTipoFeriado->Active())
      dmQXSDataLkp->LookTipoFeriado->Open();
    cTIPO->SetListDataSet(dmQXSDataLkp->LookTipoFeriado);
  }
  // The time boxes are not data-aware, so they are filled by hand for the record that is current
  // at opening.
  DoDataChange(nullptr);
}

void TfdFeriado::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  Fecha();
}

void TfdFeriado::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  Fecha();
}

// Called from both FormClose and FormDestroy; FAberto lets the first call release the datasets and
// turns the second into a no-op.
void TfdFeriado::Fecha()
{
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->Feriados, dmQXSData->Calendario});
  }
}

void TfdFeriado::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // Nothing can be shown until the time boxes exist and the module is there.
  if (!eHoraInicio || !dmQXSData)
    return;
  TDataSet* d = dmQXSData->Feriados;
  if (!d->Active())
    return;
  // Splits the minutes into hours and remainder: 510 gives 510 / 60 = 8 and 510 % 60 = 30, shown
  // as 08:30. A null field is shown as 00:00.
  const auto mostra = [d](QLineEdit* E, const char* Campo) {
    TField* f = d->FieldByName(QString::fromLatin1(Campo));
    const int m = f->IsNull() ? 0 : f->AsInteger();
    const QString texto = QString::asprintf("%02d:%02d", m / 60, m % 60);
    // The box being typed in is left alone, so a data change elsewhere in the record does not
    // overwrite unfinished input.
    if (!E->hasFocus() && E->text() != texto)
      E->setText(texto);
  };
  mostra(eHoraInicio, "HORAINICIO");
  mostra(eHoraFinal, "HORAFINAL");
  if (!Field && !d->IsEmpty())
    SetCaption(QStringLiteral("%1 / Calendário: %2")
                   .arg(d->FieldByName(QStringLiteral("NOME"))->AsString(),
                        dmQXSData->Calendario->FieldByName(QStringLiteral("NOME"))->AsString()));
}

void TfdFeriado::HoraEditada(QLineEdit* Edit, const char* Campo, int Maximo)
{
  TDataSet* d = dmQXSData->Feriados;
  const QStringList partes = Edit->text().split(u':');
  bool okH = false, okM = false;
  const int h = partes.value(0).trimmed().toInt(&okH);
  const int m = partes.value(1).trimmed().toInt(&okM);
  const int minutos = h * 60 + m;
  // The minutes need their own test, since 10:75 adds up to 675 and would pass the limit. The
  // total catches the rest: 24:30 gives 1470, above 1440.
  if (!okH || !okM || m > 59 || minutos > Maximo)
    throw Exception(Edit->toolTip());
  TField* f = d->FieldByName(QString::fromLatin1(Campo));
  // Leaving a box without changing its time must not put the record into edit mode. A null field
  // does not count as equal, so confirming 00:00 stores 0.
  if (!f->IsNull() && f->AsInteger() == minutos)
    return;
  // A record already being inserted or edited takes the value as it is; just a browsed one has to
  // be switched to editing first.
  if (d->State() == dsBrowse)
    d->Edit();
  f->SetAsInteger(minutos);
}
