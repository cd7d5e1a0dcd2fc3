#include "EditHora.h"
#include "QXSDates.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace {

int HourDigits(TTipoHora Tipo)
{
  switch (Tipo) {
  case ctnumhoras: return 3;
  case ctnumhorasM: return 4;
  default: return 2;
  }
}

// The edit mask of the toolkit ("00:00;0;0") as a line edit's input mask.
QString QtInputMask(const QString& EditMask)
{
  QString m = EditMask.section(u';', 0, 0);
  m.replace(u'0', u'9');
  return m.isEmpty() ? QString() : m + QStringLiteral(";_");
}

Qt::Alignment AlignmentOf(TAlignment A)
{
  switch (A) {
  case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
  case taCenter: return Qt::AlignCenter;
  default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

TDBEditHora::TDBEditHora(QWidget* Parent) : QLineEdit(Parent), FDataLink(this)
{
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnEditingChange = [this] { EditingChange(); };
  FDataLink.OnActiveChange = [this] { EditingChange(); };
  FDataLink.OnUpdateData = [this] { UpdateData(); };
  FDataLink.OnFocusControl = [this] { setFocus(Qt::OtherFocusReason); };
  QLineEdit::setReadOnly(true);
  resize(40, height());
  SetEditMask(QStringLiteral("00:00;0;0"));
  setToolTip(HintOf(FTipo));
  DataChange();
  connect(this, &QLineEdit::textEdited, this, Guarded([this] { Change(); }));
}

TDBEditHora::~TDBEditHora()
{
  FDataLink.OnDataChange = nullptr;
  FDataLink.OnEditingChange = nullptr;
  FDataLink.OnActiveChange = nullptr;
  FDataLink.SetDataSource(nullptr);
}

QString TDBEditHora::MaskOf(TTipoHora Tipo)
{
  switch (Tipo) {
  case ctnumhoras: return QStringLiteral("000:00;0;0");
  case ctnumhorasM: return QStringLiteral("0000:00;0;0");
  default: return QStringLiteral("00:00;0;0");
  }
}

QString TDBEditHora::EmptyTextOf(TTipoHora Tipo)
{
  switch (Tipo) {
  case ctnumhoras: return QStringLiteral("000:00");
  case ctnumhorasM: return QStringLiteral("0000:00");
  default: return QStringLiteral("00:00");
  }
}

QString TDBEditHora::HintOf(TTipoHora Tipo)
{
  switch (Tipo) {
  case cthoradia: return QStringLiteral("Entre com uma hora entre 00:00 e 23:59!");
  case ctnumhorasdia: return QStringLiteral("Entre com uma hora entre 00:00 e 24:00!");
  default: return QStringLiteral("Entre com a quantidade de horas!");
  }
}

void TDBEditHora::SetTipodaHora(TTipoHora Value)
{
  FTipo = Value;
  setToolTip(HintOf(Value));
  DataChange();
}

void TDBEditHora::SetEditMask(const QString& Value)
{
  if (FEditMask == Value)
    return;
  FEditMask = Value;
  const bool setting = FSetting;
  FSetting = true;
  setInputMask(QtInputMask(Value));
  FSetting = setting;
}

void TDBEditHora::SetReadOnly(bool Value)
{
  FReadOnly = Value;
  FDataLink.ReadOnly = Value;
  EditingChange();
}

QString TDBEditHora::FormatHora(TTipoHora Tipo, int Minutes)
{
  return QStringLiteral("%1:%2")
      .arg(Minutes / 60, HourDigits(Tipo), 10, QChar(u'0'))
      .arg(Minutes % 60, 2, 10, QChar(u'0'));
}

bool TDBEditHora::ParseHora(TTipoHora Tipo, const QString& Text, int& Minutes)
{
  const int n = HourDigits(Tipo);
  bool okH = false, okM = false;
  const int hours = Text.left(n).trimmed().toInt(&okH);
  const int minutes = Text.mid(n + 1, 2).trimmed().toInt(&okM);
  if (!okH || !okM || Text.mid(n, 1) != QStringLiteral(":") || hours < 0 || minutes < 0 || minutes > 59)
    return false;
  if (Tipo == cthoradia && hours > 23)
    return false;
  if (Tipo == ctnumhorasdia && hours > 24)
    return false;
  Minutes = hours * 60 + minutes;
  if (Tipo == cthoradia || Tipo == ctnumhorasdia)
    return HoraValida(Minutes);
  return DuracaoValida(Minutes);
}

void TDBEditHora::DataChange()
{
  FSetting = true;
  TField* f = Field();
  SetEditMask(MaskOf(FTipo));
  if (!f) {
    setText(EmptyTextOf(FTipo));
  } else {
    if (int(f->Alignment) != FAlignment) {
      setText(EmptyTextOf(FTipo));
      FAlignment = int(f->Alignment);
      setAlignment(AlignmentOf(f->Alignment));
    }
    bool ok = false;
    int m = f->Text().trimmed().toInt(&ok);
    if (!ok)
      m = 0;
    const QString t = FormatHora(FTipo, m);
    if (t != text())
      setText(t);
  }
  FSetting = false;
}

void TDBEditHora::EditingChange()
{
  QLineEdit::setReadOnly(FReadOnly || !FDataLink.Active() || !Field() || !FDataLink.CanModify());
}

void TDBEditHora::Change()
{
  if (FSetting || !QXSLineEditToEditState(this, FDataLink, FSetting))
    return;
  FDataLink.Modified_();
}

// A time that is refused leaves the field as it was and stops whatever asked for the
// update (leaving the control or posting the record): the record is never saved with
// a value other than the one on screen.
void TDBEditHora::UpdateData()
{
  TField* f = Field();
  if (!f)
    return;
  int total = 0;
  if (!ParseHora(FTipo, text(), total)) {
    QString msg;
    switch (FTipo) {
    case cthoradia: msg = QStringLiteral("Hora inválida. Deve estar entre 00:00 e 23:59!"); break;
    case ctnumhorasdia: msg = QStringLiteral("Hora inválida. Deve estar entre 00:00 e 24:00!"); break;
    default: msg = QStringLiteral("Número de horas inválido!"); break;
    }
    MessageDlg(msg, mtWarning, mbOK);
    setFocus(Qt::OtherFocusReason);
    throw EAbort();
  }
  try {
    f->SetAsString(QString::number(total));
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    MessageDlg(QStringLiteral("Quantidade inválida!\rA quantidade máxima de horas permitida para este campo é de "
                              "546:07 hs!"),
               mtWarning, mbOK);
    selectAll();
    throw EAbort();
  }
}

void TDBEditHora::DoExit()
{
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    selectAll();
    throw;
  }
  DataChange();
}

void TDBEditHora::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD(handled = QXSLineEditKey(this, FDataLink, Event, true, false, [](QChar C) { return C.isDigit(); }));
  if (handled)
    Event->accept();
  else
    QLineEdit::keyPressEvent(Event);
}

void TDBEditHora::focusOutEvent(QFocusEvent* Event)
{
  QLineEdit::focusOutEvent(Event);
  QX_GUARD(DoExit());
}
