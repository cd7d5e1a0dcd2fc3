/*
 * Drives the date edit and its modal picker with synthetic Qt events: first the edit alone, then
 * bound to a database field, then the picker. Keys and focus loss go through sendEvent, which runs
 * the widget's handlers before it returns, so expectations can follow at once. The picker blocks
 * its caller while open, so a hook installed beforehand plays the user from inside the modal call.
 * Text moves from the edit to the field on exit or post, and from there to the table, which the
 * database tests read back with separate SQL.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSDateLookup.h"
#include "QXSGeneral.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TTable.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

// The key code is 0 and only the event's text is set, so the characters go in as plain text at the
// cursor, replacing any selection. Tests that want to overwrite a value call selectAll first.
void Type(QWidget* W, const QString& Text)
{
  for (QChar c : Text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(W, &press);
  }
}

// Delivers the focus loss directly, so the exit logic runs although the widget is neither shown
// nor focused.
void Leave(QWidget* W)
{
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(W, &out);
}

// The event carries no text, so a handler can recognise it only by key code and modifiers.
void Key(QWidget* W, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
  QKeyEvent press(QEvent::KeyPress, Key, Mods);
  QCoreApplication::sendEvent(W, &press);
}

// Runs Body on the picker once it is shown modally.
class PickerHook {
public:
  // The installed lambda captures this to count in Shown, so the hook object must outlive every
  // picker opened under it. The earlier hook is kept for the destructor to put back, which lets
  // hooks nest in scopes.
  explicit PickerHook(std::function<void(TfdDateLookup*)> Body)
  {
    FPrevious = SetModalFormHook([this, Body](TForm* F) {
      auto* p = dynamic_cast<TfdDateLookup*>(F);
      // A fatal assertion leaves only this lambda, not the test; a form of another type is then
      // neither counted nor passed to Body.
      ASSERT_NE(p, nullptr);
      ++Shown;
      Body(p);
      // A Body that returns without choosing, including through a failed ASSERT, ends in a cancel,
      // so the picker does not stay open waiting for input.
      if (p->ModalResult() == mrNone)
        p->Cancel();
    });
  }
  ~PickerHook() { SetModalFormHook(FPrevious); }
  int Shown = 0;

private:
  TModalFormHook FPrevious;
};

}  // namespace

// ---------------------------------------------------------------------------
// Typing

// A style whose down arrow is a square of one colour; it counts the icons asked of it.
class TEstiloSeta : public QProxyStyle {
public:
  explicit TEstiloSeta(Qt::GlobalColor Cor) : FCor(Cor) {}
  QIcon standardIcon(StandardPixmap Icone, const QStyleOption* Opcao, const QWidget* W) const override
  {
    // Other icons come from the base style and are not counted, so Pedidos reflects arrow requests
    // alone.
    if (Icone != SP_ArrowDown)
      return QProxyStyle::standardIcon(Icone, Opcao, W);
    ++Pedidos;
    QPixmap p(8, 8);
    p.fill(FCor);
    return QIcon(p);
  }
  // Mutable because standardIcon is const in QStyle and still has to count.
  mutable int Pedidos = 0;

private:
  Qt::GlobalColor FCor;
};

// Samples near the middle of the 8x8 pixmap, which is enough because the test arrow is filled with
// a single colour.
QColor CorDoIcone(const QIcon& I) { return I.pixmap(8, 8).toImage().pixelColor(4, 4); }

// A style's arrow (the date edits' button) is read once; a style that goes takes it along, so
// the next style, even at the same address, shows its own.
TEST(DateEdit, TheArrowIsReadOncePerStyleAndGoesWithTheStyle)
{
  qxui::App();
  auto* vermelho = new TEstiloSeta(Qt::red);
  EXPECT_EQ(CorDoIcone(IconeEstilo(vermelho, QStyle::SP_ArrowDown)), QColor(Qt::red));
  EXPECT_EQ(CorDoIcone(IconeEstilo(vermelho, QStyle::SP_ArrowDown)), QColor(Qt::red));
  // Two reads but one request: the second icon did not come from the style.
  EXPECT_EQ(vermelho->Pedidos, 1);
  // Deleted before the next style is created, so the allocator may hand out the same address
  // again. An icon remembered by pointer alone would then come back red for the blue style.
  delete vermelho;
  auto* azul = new TEstiloSeta(Qt::blue);
  EXPECT_EQ(CorDoIcone(IconeEstilo(azul, QStyle::SP_ArrowDown)), QColor(Qt::blue));
  EXPECT_EQ(azul->Pedidos, 1);
  delete azul;
}

TEST(DateEdit, TypedTextIsCompletedOrRefusedWithTheTypedText)
{
  qxui::App();
  struct Case {
    const char* typed;
    bool time;
    bool dynamic;
    const char* result;
  };  // result null: refused
  // Both ends of the range are accepted: 01/01/1753 and 01/01/9999 pass, while the day before the
  // first and the day after the second are refused. A two-digit year such as 23 becomes 2023. A
  // time needs EditTime, yet with EditTime a bare date stays a bare date. Macros need
  // AllowDynamicDates, and an unknown one such as $Amanha is refused even then.
  const Case cases[] = {
      {"31122023", false, false, "31/12/2023"},
      {"311223", false, false, "31/12/2023"},
      {"31/12/23", false, false, "31/12/2023"},
      {"1/2/2024", false, false, "01/02/2024"},
      {"01/01/1753", false, false, "01/01/1753"},
      {"01/01/9999", false, false, "01/01/9999"},
      {"31/12/1752", false, false, nullptr},
      {"02/01/9999", false, false, nullptr},
      {"31/02/2024", false, false, nullptr},
      {"31022024", false, false, nullptr},
      {"abc", false, false, nullptr},
      {"01/02/2024 10:30", true, false, "01/02/2024 10:30:00"},
      {"01/02/2024", true, false, "01/02/2024"},
      {"01/02/2024 10:30", false, false, nullptr},
      {"01/02/2024 25:00", true, false, nullptr},
      {"$NoMes", false, true, "$NoMes"},
      {"$Hoje+1", false, true, "$Hoje+1"},
      {"$NoMes", false, false, nullptr},
      {"$Amanha", false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TQXSDBEditDate e;
    e.EditTime = c.time;
    e.AllowDynamicDates = c.dynamic;
    e.setText(QString::fromUtf8(c.typed));
    if (c.result) {
      EXPECT_EQ(e.NormalizeText(), QString::fromUtf8(c.result));
      // NormalizeText both returns the completed text and writes it into the edit.
      EXPECT_EQ(e.text(), QString::fromUtf8(c.result));
    } else {
      // Caught by hand rather than with EXPECT_THROW because the message must quote the text
      // exactly as typed.
      try {
        e.NormalizeText();
        ADD_FAILURE() << "aceito";
      } catch (const EConvertError& x) {
        EXPECT_EQ(x.Message(), QString::fromUtf8(c.typed) + QString::fromUtf8(" não é uma data válida"));
      }
      // A refusal leaves the typed text untouched, so the user can correct it.
      EXPECT_EQ(e.text(), QString::fromUtf8(c.typed));
    }
  }
  // Empty text is a valid value meaning no date, so it does not throw.
  TQXSDBEditDate empty;
  EXPECT_EQ(empty.NormalizeText(), "");
}

TEST(DateEdit, LeavingAnUnboundEditCompletesItsTextOrShowsTheMessage)
{
  qxui::App();
  TQXSDBEditDate e;
  Type(&e, "31122023");
  Leave(&e);
  EXPECT_EQ(e.text(), "31/12/2023");

  qxui::Script script;
  // Leaving with a bad date reports it in a message instead of letting the exception out; the
  // script supplies the expected text and the answer.
  script.Answer(mrOk, QString::fromUtf8("31/02/2024 não é uma data válida"));
  e.setText("31/02/2024");
  Leave(&e);
  EXPECT_EQ(script.Shown().size(), 1);
  EXPECT_EQ(e.text(), "31/02/2024");
}

// ---------------------------------------------------------------------------
// Bound to a record

class DateEditDb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    ExecSQLCommandDB(Db, "CREATE TABLE AGENDA (CODIGO INTEGER NOT NULL PRIMARY KEY, DATA DATE, FILTRO VARCHAR(20))",
                     {});
    ExecSQLCommandDB(Db, "INSERT INTO AGENDA (CODIGO, DATA, FILTRO) VALUES (1, :D, NULL)", {QDate(2020, 6, 15)});
    Table.DatabaseName = AliasName;
    Table.TableName = "AGENDA";
    Table.Open();
    Src.SetDataSet(&Table);
    Edit.SetDataSource(&Src);
    Edit.SetDataField("DATA");
  }

  // Reads with its own query instead of through Table, so it shows what reached the database and
  // not what sits in the record being edited. A NULL gives an invalid QDate.
  QDate Stored() { return ExecSQLValorDB(Db, "SELECT DATA FROM AGENDA WHERE CODIGO = 1", {}, QVariant()).toDate(); }

  // Members are built in declaration order before SetUp runs, and a QWidget needs the application
  // to exist. This initialiser therefore has to stay above Edit; the call in SetUp would come too
  // late.
  bool FApp = qxui::App() != nullptr;
  TTable Table;
  TQXSDataSource Src;
  TQXSDBEditDate Edit;
};

TEST_P(DateEditDb, ATypedDateReachesTheFieldOnExitAndSurvivesPost)
{
  EXPECT_EQ(Edit.text(), "15/06/2020");
  Edit.selectAll();
  Type(&Edit, "03042024");
  // Typing alone puts the table in edit state, before the field has received the date.
  EXPECT_EQ(Table.State(), dsEdit);
  EXPECT_TRUE(Edit.font().underline());
  Leave(&Edit);
  EXPECT_EQ(Edit.text(), "03/04/2024");
  EXPECT_EQ(Table.FieldByName("DATA")->AsDate(), QDate(2024, 4, 3));
  Table.Post();
  EXPECT_EQ(Stored(), QDate(2024, 4, 3));
  // Closing and reopening makes the edit show a value fetched again, not one left over from
  // typing.
  Table.Close();
  Table.Open();
  EXPECT_EQ(Edit.text(), "03/04/2024");

  // A date left in the edit is written by the post itself.
  Edit.selectAll();
  Type(&Edit, "050524");
  // There is no Leave here: Post itself takes the pending text, and 050524 becomes 05/05/2024.
  Table.Post();
  EXPECT_EQ(Stored(), QDate(2024, 5, 5));
}

TEST_P(DateEditDb, AnImpossibleDateOrAYearOutOfRangeIsRefusedAndTheFieldKeepsItsValue)
{
  // Covers days that do not exist, with and without separators, years on both sides of the range
  // and a five-digit year. Each round must end as it began, with 15/06/2020 in the edit and the
  // table out of edit state, because the next one reuses both.
  for (const char* typed : {"31/02/2024", "31022024", "01/01/1700", "31/12/1752", "02/01/9999", "15/06/10000"}) {
    SCOPED_TRACE(typed);
    qxui::Script script;
    script.Answer(mrOk, QString::fromUtf8(typed) + QString::fromUtf8(" não é uma data válida"));
    Edit.selectAll();
    Type(&Edit, QString::fromUtf8(typed));
    Leave(&Edit);
    EXPECT_EQ(script.Shown().size(), 1);
    EXPECT_EQ(Table.FieldByName("DATA")->AsDate(), QDate(2020, 6, 15));
    EXPECT_EQ(Edit.text(), QString::fromUtf8(typed));  // kept for correction
    // A post with the bad text still in the edit fails and writes nothing.
    EXPECT_THROW(Table.Post(), EConvertError);
    EXPECT_EQ(Stored(), QDate(2020, 6, 15));
    // Escape drops the refused text and shows the field's value again; the Cancel below then ends
    // the table's edit.
    Key(&Edit, Qt::Key_Escape);
    EXPECT_EQ(Edit.text(), "15/06/2020");
    Table.Cancel();
  }
}

TEST_P(DateEditDb, TheBlankMaskClearsTheDate)
{
  Table.FieldByName("DATA")->EditMask = "!99/99/0000;1;_";
  Edit.selectAll();
  // Inserted in one piece, this is what the mask looks like with nothing filled in: separators and
  // blanks. It counts as empty, so the field becomes NULL and no message is raised.
  Edit.insert("  /  /    ");
  Leave(&Edit);
  EXPECT_TRUE(Table.FieldByName("DATA")->IsNull());
  Table.Post();
  EXPECT_TRUE(ExecSQLValorDB(Db, "SELECT DATA FROM AGENDA WHERE CODIGO = 1", {}, QVariant()).isNull());
}

TEST_P(DateEditDb, ThePickerStoresAMacroOrADayInTheField)
{
  // A second edit on the same record, bound to a text column, since a macro such as $NoMes is
  // stored as text and not as a date.
  TQXSDBEditDate filtro;
  filtro.AllowDynamicDates = true;
  filtro.SetDataSource(&Src);
  filtro.SetDataField("FILTRO");
  {
    PickerHook hook([](TfdDateLookup* p) {
      EXPECT_TRUE(p->pnlDatasDinamicas->isVisible());
      QMouseEvent click(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(p->vNoMes, &click);
    });
    // The trigger returns only after the picker has closed, so the count and the field can be
    // checked right away.
    filtro.Button()->trigger();
    EXPECT_EQ(hook.Shown, 1);
  }
  EXPECT_EQ(Table.State(), dsEdit);
  EXPECT_EQ(Table.FieldByName("FILTRO")->AsString(), "$NoMes");
  EXPECT_EQ(filtro.text(), "$NoMes");
  Table.Post();
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT FILTRO FROM AGENDA WHERE CODIGO = 1", {}, QVariant()).toString(), "$NoMes");

  // A day: the picker starts at the field's date; Right and Enter choose the next day.
  {
    PickerHook hook([](TfdDateLookup* p) {
      EXPECT_FALSE(p->pnlDatasDinamicas->isVisible());
      EXPECT_EQ(p->Calendar->selectedDate(), QDate(2020, 6, 15));
      // Right moves from 15/06/2020 to 16/06/2020 without closing; Return then accepts the
      // selected day.
      Key(p->Calendar, Qt::Key_Right);
      Key(p->Calendar, Qt::Key_Return);
    });
    Edit.Button()->trigger();
  }
  EXPECT_EQ(Table.FieldByName("DATA")->AsDate(), QDate(2020, 6, 16));
  EXPECT_EQ(Edit.text(), "16/06/2020");
  // The picked text is left fully selected, so typing next would replace it.
  EXPECT_EQ(Edit.selectedText(), "16/06/2020");
  Table.Post();
  EXPECT_EQ(Stored(), QDate(2020, 6, 16));

  // Cancelled: nothing changes.
  {
    PickerHook hook([](TfdDateLookup* p) { Key(p->Calendar, Qt::Key_Escape); });
    Edit.Button()->trigger();
  }
  // The Post above had ended the edit, so a browse state here shows that a cancelled pick leaves
  // the table out of edit state.
  EXPECT_EQ(Table.State(), dsBrowse);
  EXPECT_EQ(Table.FieldByName("DATA")->AsDate(), QDate(2020, 6, 16));
}

// Tests written with TEST_P run only through an instantiation, so the DateEditDb cases depend on
// this line.
QX_INSTANTIATE_DB_TEST(DateEditDb);

// ---------------------------------------------------------------------------
// The picker

TEST(DatePicker, EachMacroLinkAndLetterGivesItsRange)
{
  qxui::App();
  // Passed to DateMacroRange in place of the real date, so the expected ranges do not depend on
  // the day the test runs.
  const QDate today(2024, 5, 15);  // a Wednesday
  struct Case {
    int key;
    const char* link;
    const char* macro;
    QDate from, to;
  };
  // The end of a range is exclusive: $Hoje runs from 15/05 to 16/05 and $NoMes from 01/05 to
  // 01/06. Weeks start on Sunday, so Wednesday 15/05/2024 falls in 12/05 to 19/05.
  const Case cases[] = {
      {Qt::Key_O, "vOntem", "$Hoje-1", QDate(2024, 5, 14), QDate(2024, 5, 15)},
      {Qt::Key_H, "vHoje", "$Hoje", QDate(2024, 5, 15), QDate(2024, 5, 16)},
      {Qt::Key_N, "vAmanha", "$Hoje+1", QDate(2024, 5, 16), QDate(2024, 5, 17)},
      {Qt::Key_S, "vNaSemana", "$NaSemana", QDate(2024, 5, 12), QDate(2024, 5, 19)},
      {Qt::Key_M, "vNoMes", "$NoMes", QDate(2024, 5, 1), QDate(2024, 6, 1)},
      {Qt::Key_A, "vNoAno", "$NoAno", QDate(2024, 1, 1), QDate(2025, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    for (bool dynamic : {true, false}) {  // letters work also with the column hidden
      PickerHook hook([&](TfdDateLookup* p) { Key(p->Calendar, c.key); });
      TfdDateLookup picker;
      EXPECT_EQ(picker.ShowDateLookup(10, 10, dynamic, "01/01/2024"), mrOk);
      EXPECT_EQ(picker.ResultText(), QString::fromLatin1(c.macro));
      EXPECT_EQ(TfdDateLookup::MacroOf(QString::fromLatin1(c.link)), QString::fromLatin1(c.macro));
      QDate from, to;
      DateMacroRange(picker.ResultText(), from, to, today);
      EXPECT_EQ(from, c.from);
      EXPECT_EQ(to, c.to);
    }
  }
}

TEST(DatePicker, KeysMoveTheCalendarDate)
{
  qxui::App();
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    QDate expected;
  };
  const QDate start(2024, 5, 15);  // Wednesday
  // Page keys move by a month, or by a year with Ctrl. Home and End go to the Sunday and Saturday
  // of the same week, 12/05 and 18/05, and Up and Down move seven days.
  const Case cases[] = {
      {Qt::Key_PageUp, Qt::NoModifier, QDate(2024, 4, 15)},
      {Qt::Key_PageDown, Qt::NoModifier, QDate(2024, 6, 15)},
      {Qt::Key_PageUp, Qt::ControlModifier, QDate(2023, 5, 15)},
      {Qt::Key_PageDown, Qt::ControlModifier, QDate(2025, 5, 15)},
      {Qt::Key_Home, Qt::NoModifier, QDate(2024, 5, 12)},
      {Qt::Key_End, Qt::NoModifier, QDate(2024, 5, 18)},
      {Qt::Key_Left, Qt::NoModifier, QDate(2024, 5, 14)},
      {Qt::Key_Right, Qt::NoModifier, QDate(2024, 5, 16)},
      {Qt::Key_Up, Qt::NoModifier, QDate(2024, 5, 8)},
      {Qt::Key_Down, Qt::NoModifier, QDate(2024, 5, 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PickerHook hook([&](TfdDateLookup* p) {
      Key(p->Calendar, c.key, c.mods);
      // Moving only changes the selected day; the picker stays open until Enter confirms it.
      EXPECT_EQ(p->ModalResult(), mrNone);
      p->FormKeyPress(Qt::Key_Enter);
    });
    TfdDateLookup picker;
    EXPECT_EQ(picker.ShowDateLookup(0, 0, true, FormatDateShort(start)), mrOk);
    EXPECT_EQ(picker.ResultText(), FormatDateShort(c.expected));
  }
  // Sunday: Home stays, End goes to the Saturday after.
  PickerHook hook([](TfdDateLookup* p) {
    Key(p->Calendar, Qt::Key_End);
    // An empty macro means the calendar's selected day is the result, here 18/05/2024 after End.
    p->Choose(QString());
  });
  TfdDateLookup picker;
  picker.ShowDateLookup(0, 0, false, "12/05/2024");
  EXPECT_EQ(picker.ResultText(), "18/05/2024");
}

TEST(DatePicker, OnlyAClickOnTheDaysChooses)
{
  qxui::App();
  PickerHook hook([](TfdDateLookup* p) {
    EXPECT_EQ(p->Calendar->selectedDate(), QGuiApplication::instance() ? QDate::currentDate() : QDate());
    // QCalendarWidget does not expose its day grid, so it is found by the object name Qt gives it
    // internally.
    auto* view = p->Calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    // The header (month navigation, weekday names) only navigates.
    p->CalendarMouseMove(2);
    EXPECT_FALSE(p->OverDays());
    p->CalendarClick();
    EXPECT_EQ(p->ModalResult(), mrNone);
    // A real click on a day cell (the third row of days).
    const QRect cell = view->visualRect(view->model()->index(3, 3));
    const QPointF at = cell.center();
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // The move has to come before the click: the picker keeps whether the pointer is over the days
    // from the last move, and a click counts only if it was.
    QCoreApplication::sendEvent(view->viewport(), &move);
    EXPECT_TRUE(p->OverDays());
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &release);
    EXPECT_EQ(p->ModalResult(), mrOk);
  });
  TfdDateLookup picker;
  EXPECT_EQ(picker.ShowDateLookup(0, 0, true, "$NoMes"), mrOk);  // a macro starts at today
  EXPECT_EQ(hook.Shown, 1);
  QDateTime chosen;
  EXPECT_TRUE(TryTextToDate(picker.ResultText(), false, chosen));
  // The picker is still alive after closing, so its text can be compared with the day the click
  // selected.
  EXPECT_EQ(chosen.date(), picker.Calendar->selectedDate());
}

TEST(DatePicker, OpensUnderTheEditOrAboveItNearTheBottomAndEndsAtTheRightEdge)
{
  const QRect screen(0, 0, 1024, 768);
  const QSize size(262, 139);
  struct Case {
    QRect edit;
    QPoint expected;
  };
  // The usual place is the edit's left edge and just below it: 100 + 21 = 121. At x 900 a width of
  // 262 would reach 1162, past 1024, so the picker shifts left to 762. The last case applies both
  // rules, as 721 + 139 is also beyond 728.
  const Case cases[] = {
      {QRect(100, 100, 120, 21), QPoint(100, 121)},
      {QRect(100, 600, 120, 21), QPoint(100, 600 - 139)},  // 621 + 139 > 768 - 40
      {QRect(900, 100, 120, 21), QPoint(1024 - 262, 121)},
      {QRect(900, 700, 120, 21), QPoint(1024 - 262, 700 - 139)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TQXSDBEditDate::PickerPlace(c.edit, size, screen), c.expected);
}

TEST(DatePicker, TheButtonDoesNothingWhenReadOnlyAndOnlyTheCustomDialogWhenSet)
{
  qxui::App();
  // Stays installed for the whole test, so Shown at 0 proves that the read-only and custom dialog
  // triggers opened no picker.
  PickerHook hook([](TfdDateLookup* p) { p->Choose("$Hoje"); });
  TQXSDBEditDate e;
  e.AllowDynamicDates = true;
  e.SetReadOnly(true);
  e.Button()->trigger();
  EXPECT_EQ(hook.Shown, 0);
  e.SetReadOnly(false);
  int custom = 0;
  e.OnCustomDlg = [&](TQXSDBEditDate*) { ++custom; };
  e.Button()->trigger();
  EXPECT_EQ(custom, 1);
  EXPECT_EQ(hook.Shown, 0);
  // Clearing the handler brings the built-in picker back; while set, it replaces the picker
  // entirely.
  e.OnCustomDlg = nullptr;
  e.Button()->trigger();
  EXPECT_EQ(hook.Shown, 1);
  EXPECT_EQ(e.text(), "$Hoje");
  EXPECT_EQ(e.selectedText(), "$Hoje");
}
