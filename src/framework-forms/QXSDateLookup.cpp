/*
 * Shows a modal date picker whose result is a text: a formatted date, or a macro such as "$Hoje"
 * for a dynamic date. ShowDateLookup prepares the form and waits. Keys and link clicks arrive
 * through eventFilter, calendar clicks through the clicked signal, and they end in Choose or
 * Cancel, which set the modal result. FResultText carries the text out, and FOverDays, updated by
 * mouse events, tells CalendarClick whether the pointer is on the days.
 */
#include "QXSDateLookup.h"
#include "QXSDateEdit.h"
#include "QXSFormatSettings.h"
#include "QXSGeneral.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

const char* const kTitleHint =
    "Datas dinâmicas representam um valor inteligente para datas,\n"
    "de forma a retornar sempre a data de acordo com o relógio do computador.\n"
    "Ex: $Hoje retornará sempre a data atual do relógio do computador.";

// QLabel shows an ampersand literally when it has no buddy, so it is removed. The letter it marks
// in the caption is the one FormKeyDown handles. The object name matters too: MacroOf finds the
// link's macro by it.
QLabel* MakeLink(QWidget* Parent, const char* Name, const char* Caption)
{
  auto* l = new QLabel(QString::fromUtf8(Caption).remove(u'&'), Parent);
  l->setObjectName(QString::fromLatin1(Name));
  l->setCursor(Qt::PointingHandCursor);
  l->setFixedHeight(16);
  return l;
}

}  // namespace

TfdDateLookup::TfdDateLookup(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdDateLookup"));
  SetBorderStyle(bsNone);
  QFont f = font();
  f.setPointSize(7);
  setFont(f);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pnlForm = new QFrame(this);
  pnlForm->setObjectName(QStringLiteral("pnlForm"));
  static_cast<QFrame*>(pnlForm)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  outer->addWidget(pnlForm);

  auto* body = new QVBoxLayout(pnlForm);
  body->setContentsMargins(2, 2, 2, 2);
  body->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  body->addLayout(row);

  pnlDatasDinamicas = new QFrame(pnlForm);
  pnlDatasDinamicas->setObjectName(QStringLiteral("pnlDatasDinamicas"));
  pnlDatasDinamicas->setAutoFillBackground(true);
  pnlDatasDinamicas->setBackgroundRole(QPalette::Base);
  pnlDatasDinamicas->setFixedWidth(80);
  auto* links = new QVBoxLayout(pnlDatasDinamicas);
  links->setContentsMargins(0, 0, 0, 0);
  links->setSpacing(0);
  Title = new QLabel(QString::fromUtf8("datas dinâmicas"), pnlDatasDinamicas);
  Title->setObjectName(QStringLiteral("Title"));
  Title->setFixedHeight(26);
  Title->setAlignment(Qt::AlignCenter);
  // A label paints its Window colour only with this on; without it the white caption would lose
  // its highlight background.
  Title->setAutoFillBackground(true);
  QPalette tp = Title->palette();
  tp.setColor(QPalette::Window, tp.color(QPalette::Highlight));
  tp.setColor(QPalette::WindowText, Qt::white);
  Title->setPalette(tp);
  QFont bold = Title->font();
  bold.setBold(true);
  Title->setFont(bold);
  links->addWidget(Title);
  links->addSpacing(6);
  vOntem = MakeLink(pnlDatasDinamicas, "vOntem", "&Ontem");
  vHoje = MakeLink(pnlDatasDinamicas, "vHoje", "&Hoje");
  vAmanha = MakeLink(pnlDatasDinamicas, "vAmanha", "Ama&nhã");
  vNaSemana = MakeLink(pnlDatasDinamicas, "vNaSemana", "Nesta &semana");
  vNoMes = MakeLink(pnlDatasDinamicas, "vNoMes", "Neste &mês");
  vNoAno = MakeLink(pnlDatasDinamicas, "vNoAno", "Neste &ano");
  for (QLabel* l : {vOntem, vHoje, vAmanha, vNaSemana, vNoMes, vNoAno}) {
    links->addWidget(l);
    // QLabel has no plain click signal, so eventFilter turns mouse releases on these labels into
    // LinkClick.
    l->installEventFilter(this);
  }
  links->addStretch(1);
  row->addWidget(pnlDatasDinamicas);

  Separator = new QFrame(pnlForm);
  Separator->setObjectName(QStringLiteral("Separator"));
  Separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  Separator->setFixedWidth(2);
  row->addWidget(Separator);

  pnlCalendario = new QWidget(pnlForm);
  pnlCalendario->setObjectName(QStringLiteral("pnlCalendario"));
  auto* cal = new QVBoxLayout(pnlCalendario);
  cal->setContentsMargins(0, 0, 0, 0);
  Calendar = new QCalendarWidget(pnlCalendario);
  Calendar->setObjectName(QStringLiteral("Calendar"));
  Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  Calendar->setGridVisible(false);
  cal->addWidget(Calendar);
  row->addWidget(pnlCalendario);

  vCancelar = new QLabel(QStringLiteral("Cancelar"), pnlForm);
  vCancelar->setObjectName(QStringLiteral("vCancelar"));
  vCancelar->setFixedHeight(17);
  vCancelar->setAlignment(Qt::AlignCenter);
  vCancelar->setCursor(Qt::PointingHandCursor);
  QFont cf = vCancelar->font();
  cf.setBold(true);
  cf.setUnderline(true);
  vCancelar->setFont(cf);
  QPalette cp = vCancelar->palette();
  cp.setColor(QPalette::WindowText, Qt::red);
  vCancelar->setPalette(cp);
  vCancelar->installEventFilter(this);
  body->addWidget(vCancelar);

  // The form sees keys before its controls.
  Calendar->installEventFilter(this);
  // Key and mouse events go to the calendar's inner widgets, so a filter on Calendar alone would
  // miss them.
  for (QWidget* w : Calendar->findChildren<QWidget*>())
    w->installEventFilter(this);
  connect(Calendar, &QCalendarWidget::clicked, this, Guarded([this] { CalendarClick(); }));
}

TfdDateLookup::~TfdDateLookup() = default;

// The names must match those given to the labels in the constructor. An unknown name returns an
// empty text, which eventFilter takes to mean that the label is not a link.
QString TfdDateLookup::MacroOf(const QString& LabelName)
{
  static const std::pair<const char*, const char*> macros[] = {{"vOntem", "$Hoje-1"},  {"vHoje", "$Hoje"},
                                                               {"vAmanha", "$Hoje+1"}, {"vNaSemana", "$NaSemana"},
                                                               {"vNoMes", "$NoMes"},   {"vNoAno", "$NoAno"}};
  for (const auto& m : macros)
    if (LabelName == QLatin1String(m.first))
      return QString::fromLatin1(m.second);
  return QString();
}

// Height from the calendar's top to the first row of days. With a navigation bar of 30, a weekday
// row of 20 and a frame of 1 it is 51; a hidden bar adds nothing.
int TfdDateLookup::CalendarHeaderHeight() const
{
  int h = 0;
  if (auto* nav = Calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar")); nav && nav->isVisible())
    h += nav->height();
  if (auto* view = Calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
    h += view->rowHeight(0) + view->frameWidth();  // the weekday names are the view's first row
  return h;
}

void TfdDateLookup::SetCalendarDate(const QDate& Date)
{
  // Date arithmetic that leaves QDate's range gives an invalid date, and the selection then stays
  // where it is.
  if (Date.isValid())
    Calendar->setSelectedDate(Date);
}

int TfdDateLookup::ShowDateLookup(int X, int Y, bool AllowDynamicDates, const QString& DateText)
{
  pnlDatasDinamicas->setFixedWidth(80);
  pnlCalendario->setMinimumWidth(176);
  Title->setToolTip(QString::fromUtf8(kTitleHint));
  FDynamic = AllowDynamicDates;
  pnlDatasDinamicas->setVisible(AllowDynamicDates);
  Separator->setVisible(AllowDynamicDates);
  adjustSize();
  move(X, Y);
  if (auto* view = Calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
    view->setMouseTracking(true);
    view->viewport()->setMouseTracking(true);
    // Qt does not call a filter twice when the same object installs it again, so repeating this
    // for a widget covered in the constructor does no harm.
    view->viewport()->installEventFilter(this);
  }
  // Cancel leaves this starting text in place; Choose replaces it.
  FResultText = DateText;
  QDateTime d;
  // "05/03/2024 10:30" opens the calendar on 5 March. A macro such as "$Hoje" or an empty text
  // does not read as a date, so the calendar opens on the current day.
  Calendar->setSelectedDate(TryTextToDate(DateText.trimmed(), true, d) ? d.date() : GetCurrentDate());
  Calendar->setFocus(Qt::OtherFocusReason);
  return ShowModal();
}

// An empty Text means the day selected in the calendar; a macro is passed through unchanged.
void TfdDateLookup::Choose(const QString& Text)
{
  FResultText = Text.isEmpty() ? FormatDateShort(Calendar->selectedDate()) : Text;
  SetModalResult(mrOk);
}

void TfdDateLookup::Cancel() { SetModalResult(mrCancel); }

void TfdDateLookup::LinkClick(QLabel* Link)
{
  if (Link == vCancelar)
    Cancel();
  else
    Choose(MacroOf(Link->objectName()));
}

void TfdDateLookup::CalendarMouseMove(int Y)
{
  // FOverDays keeps its value until the next mouse event over the view, so CalendarClick can rely
  // on it when the clicked signal arrives.
  FOverDays = Y > CalendarHeaderHeight();
  Calendar->setCursor(FOverDays ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TfdDateLookup::CalendarClick()
{
  // A click above the days, on the weekday names, must not close the picker.
  if (FOverDays)
    Choose(QString());
}

bool TfdDateLookup::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
  const QDate d = Calendar->selectedDate();
  const bool ctrl = Shift & Qt::ControlModifier;
  switch (Key) {
  // QDate shortens the day when the target month lacks it: one month back from 31 March 2024 is 29
  // February.
  case Qt::Key_PageUp: SetCalendarDate(ctrl ? d.addYears(-1) : d.addMonths(-1)); return true;
  case Qt::Key_PageDown: SetCalendarDate(ctrl ? d.addYears(1) : d.addMonths(1)); return true;
  // Weeks run from Sunday to Saturday. Qt numbers Monday 1 to Sunday 7, and the remainder makes
  // Sunday 0: from a Wednesday, 3, Home goes back 3 days to Sunday and End goes forward 3 to
  // Saturday.
  case Qt::Key_Home: SetCalendarDate(d.addDays(-(d.dayOfWeek() % 7))); return true;
  case Qt::Key_End: SetCalendarDate(d.addDays(6 - d.dayOfWeek() % 7)); return true;
  case Qt::Key_Left: SetCalendarDate(d.addDays(-1)); return true;
  case Qt::Key_Right: SetCalendarDate(d.addDays(1)); return true;
  case Qt::Key_Up: SetCalendarDate(d.addDays(-7)); return true;
  case Qt::Key_Down: SetCalendarDate(d.addDays(7)); return true;
  case Qt::Key_A: LinkClick(vNoAno); return true;
  case Qt::Key_H: LinkClick(vHoje); return true;
  case Qt::Key_M: LinkClick(vNoMes); return true;
  case Qt::Key_N: LinkClick(vAmanha); return true;
  case Qt::Key_O: LinkClick(vOntem); return true;
  case Qt::Key_S: LinkClick(vNaSemana); return true;
  default: return false;
  }
}

bool TfdDateLookup::FormKeyPress(int Key)
{
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Choose(QString());
    return true;
  }
  if (Key == Qt::Key_Escape) {
    Cancel();
    return true;
  }
  return false;
}

bool TfdDateLookup::eventFilter(QObject* Watched, QEvent* Event)
{
  switch (Event->type()) {
  case QEvent::KeyPress: {
    auto* k = static_cast<QKeyEvent*>(Event);
    bool handled = false;
    RunGuarded([&] { handled = FormKeyDown(k->key(), k->modifiers()) || FormKeyPress(k->key()); });
    // Returning true keeps the key from the calendar, which would otherwise move its own selection
    // a second time.
    if (handled)
      return true;
    break;
  }
  case QEvent::MouseButtonRelease:
    if (auto* l = qobject_cast<QLabel*>(Watched); l && (l == vCancelar || !MacroOf(l->objectName()).isEmpty())) {
      RunGuarded([&] { LinkClick(l); });
      return true;
    }
    break;
  case QEvent::MouseMove:
  case QEvent::MouseButtonPress:
    // The table view's viewport, a direct child of the view, is the widget accepted here; events
    // on the navigation bar do not change FOverDays.
    if (auto* w = qobject_cast<QWidget*>(Watched);
        w && Calendar->isAncestorOf(w) && w->parentWidget() && qobject_cast<QTableView*>(w->parentWidget())) {
      // The event position is relative to the viewport, whereas CalendarHeaderHeight counts from
      // the top of Calendar, so it is converted first.
      const QPoint p = w->mapTo(Calendar, static_cast<QMouseEvent*>(Event)->position().toPoint());
      CalendarMouseMove(p.y());
    }
    break;
  default: break;
  }
  return TForm::eventFilter(Watched, Event);
}

// Handles keys that reach the form itself, with the same order of handlers as eventFilter.
void TfdDateLookup::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  RunGuarded([&] { handled = FormKeyDown(Event->key(), Event->modifiers()) || FormKeyPress(Event->key()); });
  if (handled)
    Event->accept();
  else
    TForm::keyPressEvent(Event);
}
