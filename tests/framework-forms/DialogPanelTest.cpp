/*
 * Checks the parts of a dialog: the button panel, the time edit and automatic scaling. The panel
 * and time tests share a fixture that keeps one record in an in-memory dataset behind a data
 * source, with a form as parent of the controls. The panel tests click buttons from code and read
 * back the dataset state and the form's modal result. The time tests go from minutes to text, from
 * text to minutes, and through a post that a bad time must stop. The scaling tests use no dataset
 * and compare sizes worked out from the ratio of two screen sizes.
 */
#include "AScale.h"
#include "EditHora.h"
#include "QXSMidas.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "dlgButtons.h"
#include "ui/Forms.h"
#include "QXSForm.h"
#include "QXSHelp.h"
#include <QtGui/QScreen>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// A dataset of holidays (minutes of start and end) behind a dialog.
class DialogFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    Ds.FieldDefs()->Add("ID", ftInteger);
    // The last argument makes NOME required, which the test of a failed post relies on.
    Ds.FieldDefs()->Add("NOME", ftString, 20, true);
    Ds.FieldDefs()->Add("INICIO", ftInteger);
    // A 16-bit field: it holds at most 32767 minutes, so a long time can be well formed and still
    // not fit.
    Ds.FieldDefs()->Add("DURACAO", ftSmallint);
    Ds.CreateDataSet();
    Ds.AppendRecord({1, "Natal", 545, 120});
    Ds.First();
    Src.SetDataSet(&Ds);
  }

  // Sends one key press per character. The key code is 0 and the character travels in the event's
  // text, which is what a line edit inserts.
  static void Type(QWidget* W, const QString& Text)
  {
    for (QChar c : Text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(W, &press);
    }
  }

  // Members are built in the order they are declared, so this initializer brings up the
  // application before Form. Qt cannot construct a widget without one.
  bool FApp = qxui::App() != nullptr;
  TQXSClientDataSet Ds;
  TQXSDataSource Src;
  TForm Form;
};

// ---------------------------------------------------------------------------
// Button panel

using DlgControl = DialogFixture;

TEST_F(DlgControl, GrowsToItsMinimumAndPacksTheButtons)
{
  auto* p = new tDlgControl(&Form);
  Form.show();  // resize events reach shown widgets only
  // Seven buttons of 67, six gaps of 2 and a margin of 4 at both ends: 469 + 12 + 8 = 489. The
  // height is 25 + 2 * 4 = 33.
  EXPECT_GE(p->width(), 489);
  EXPECT_GE(p->height(), 33);
  p->resize(100, 10);
  EXPECT_EQ(p->size(), QSize(489, 33));

  p->resize(600, 33);
  // The buttons are packed to the right at first: 600 - 4 - 67 = 529 for the last one, and six
  // steps of 69 further left, 115 for the first.
  EXPECT_EQ(p->Button(dBtnAjuda)->x(), 529);
  EXPECT_EQ(p->Button(dBtnNovo)->x(), 115);
  EXPECT_EQ(p->Button(dBtnNovo)->y(), 4);
  EXPECT_EQ(p->Button(dBtnNovo)->size(), QSize(67, 25));

  p->SetButtonsAlign(alButtonsLeft);
  EXPECT_EQ(p->Button(dBtnNovo)->x(), 4);
  // Packed to the left, the second button starts after the margin, one button and one gap: 4 + 67
  // + 2 = 73.
  EXPECT_EQ(p->Button(dBtnExcluir)->x(), 73);

  p->SetButtonsWidth(100);  // 7 * 100 + 6 * 2 + 8
  EXPECT_EQ(p->width(), 720);
  EXPECT_EQ(p->Button(dBtnExcluir)->x(), 106);
}

TEST_F(DlgControl, ButtonStatesFollowTheDataSource)
{
  auto* p = new tDlgControl(&Form);
  // One digit per button in enum order, 1 for enabled. The first digit is dBtnNovo, the second
  // dBtnExcluir and the last dBtnAjuda.
  auto states = [p] {
    QString s;
    for (int b = dBtnNovo; b <= dBtnAjuda; ++b)
      s += p->Button(tDlgButtons(b))->isEnabled() ? u'1' : u'0';
    return s;
  };
  EXPECT_EQ(states(), "0000111");  // before any data source
  p->SetButtonsInUse(AllDlgButtons & ~DlgButton(dBtnAjuda));
  EXPECT_EQ(states(), "0000110");

  p->SetButtonsInUse(AllDlgButtons);
  p->SetDataSource(&Src);
  EXPECT_EQ(states(), "1100111");  // browsing
  Ds.Edit();
  // An open edit turns off dBtnExcluir and turns on the third and fourth buttons, which have
  // something to act on only now.
  EXPECT_EQ(states(), "1011111");
  Ds.Cancel();
  TQXSClientDataSet closed;
  TQXSDataSource closedSrc;
  closedSrc.SetDataSet(&closed);
  p->SetDataSource(&closedSrc);
  EXPECT_EQ(states(), "0000111");  // inactive
  p->SetDataSource(&Src);
  p->SetButtonsInUse(AllDlgButtons & ~DlgButton(dBtnExcluir));
  EXPECT_EQ(states(), "1000111");
  p->SetDataSource(nullptr);
  // Taking the source away is not the same as never having had one: now the last three buttons are
  // off too.
  EXPECT_EQ(states(), "0000000");
}

TEST_F(DlgControl, OkPostsAndClosesOrKeepsTheDialogOpenOnAFailedPost)
{
  qxui::Script script;  // no message box may appear
  auto* p = new tDlgControl(&Form);
  p->SetDataSource(&Src);
  QStringList errors;
  // Collects the button and message of a failed action, so the test can see that the failure was
  // reported here once and not in a message box.
  p->OnErrorAction = [&](tDlgControl*, tDlgButtons B, const QString& E) { errors << QString::number(B) + ":" + E; };

  Ds.Edit();
  // Clearing the required field makes the post fail. The modal result must then stay mrNone, as
  // any other value would end the dialog and lose sight of the pending edit.
  Ds.FieldByName("NOME")->Clear();  // required
  p->ButtonClick(dBtnOk);
  EXPECT_EQ(Form.ModalResult(), mrNone);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith(QString::number(dBtnOk) + ":"));
  EXPECT_EQ(Ds.State(), dsEdit);

  Ds.FieldByName("NOME")->SetAsString("Ano Novo");
  p->ButtonClick(dBtnOk);
  EXPECT_EQ(Form.ModalResult(), mrOk);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), "Ano Novo");
  // The count is still the one from the first attempt, so the successful post reported nothing.
  EXPECT_EQ(errors.size(), 1);
}

TEST_F(DlgControl, ButtonsActOnTheDataSetUnlessTheEventsTakeOver)
{
  auto* p = new tDlgControl(&Form);
  p->SetDataSource(&Src);

  p->ButtonClick(dBtnNovo);  // nothing to save: inserts
  EXPECT_EQ(Ds.State(), dsInsert);
  // Undo drops the record that was being inserted, which is why the count stays at 1.
  p->ButtonClick(dBtnDesfazer);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Ds.RecordCount(), 1);

  Ds.Edit();
  p->ButtonClick(dBtnCancelar);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Form.ModalResult(), mrCancel);

  // OnButtonClick switches the default action off: save leaves the edit pending.
  p->OnButtonClick = [](tDlgControl*, tDlgButtons, bool& DoAction) { DoAction = false; };
  Ds.Edit();
  p->ButtonClick(dBtnSalvar);
  EXPECT_EQ(Ds.State(), dsEdit);
  p->OnButtonClick = nullptr;

  // OnDataSave decides; its refusal keeps the dialog open.
  int saves = 0;
  p->OnDataSave = [&](tDlgControl*, tDlgButtons, TDataSet* DS) {
    EXPECT_EQ(DS, &Ds);
    ++saves;
    return false;
  };
  // The cancel click above left mrCancel in the form. Without this reset the check for mrNone
  // below would fail whatever the button did.
  Form.SetModalResult(mrNone);
  p->ButtonClick(dBtnOk);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(Form.ModalResult(), mrNone);
  EXPECT_EQ(Ds.State(), dsEdit);
  p->OnDataSave = nullptr;
  // The refused save left the edit pending; it is dropped so that the delete below starts from a
  // browsed record.
  Ds.Cancel();

  p->ButtonClick(dBtnExcluir);
  EXPECT_TRUE(Ds.IsEmpty());
}

TEST_F(DlgControl, HelpOpensTheFormsHelpContext)
{
  // Stands in for the help service and keeps the last context asked for, so no help viewer is
  // opened.
  struct Recorder : THelpService {
    QString HelpFile() const override { return "quarrodex.chm"; }
    void ShowContext(const QString&, int Context) override { Opened = Context; }
    int Opened = 0;
  } help;
  THelpService* previous = SetHelpService(&help);
  auto* p = new tDlgControl(&Form);
  p->ButtonClick(dBtnAjuda);
  EXPECT_EQ(help.Opened, 0);
  Form.HelpContext = 30143;
  p->ButtonClick(dBtnAjuda);
  EXPECT_EQ(help.Opened, 30143);
  // The recorder lives on the stack, so the earlier service goes back before it is destroyed.
  SetHelpService(previous);
}

TEST_F(DlgControl, ForgetsARemovedDataSource)
{
  auto* p = new tDlgControl(&Form);
  auto* src = new TQXSDataSource;
  src->SetDataSet(&Ds);
  p->SetDataSource(src);
  // The panel still refers to the source at this point. It has to drop the reference by itself, or
  // the click below would reach freed memory.
  delete src;
  EXPECT_EQ(p->DataSource(), nullptr);
  p->ButtonClick(dBtnSalvar);  // no data source: nothing to do
}

// ---------------------------------------------------------------------------
// Time edit

using EditHoraTest = DialogFixture;

TEST_F(EditHoraTest, ShowsMinutesAsHoursOfEachKind)
{
  struct Case {
    TTipoHora Tipo;
    int Minutes;
    const char* Text;
  };
  // The texts are hours and minutes: 545 = 9 * 60 + 5 and 6000 = 100 * 60. The kind sets how many
  // hour digits are padded, so the same 6000 shows three or four of them.
  const Case cases[] = {
      {cthoradia, 545, "09:05"},      {ctnumhorasdia, 1440, "24:00"}, {ctnumhoras, 6000, "100:00"},
      {ctnumhorasM, 6000, "0100:00"}, {ctnumhoras, 0, "000:00"},
  };
  auto* e = new TDBEditHora(&Form);
  EXPECT_EQ(e->text(), "00:00");
  EXPECT_EQ(e->width(), 40);
  EXPECT_TRUE(e->isReadOnly());
  e->SetDataSource(&Src);
  e->SetDataField("INICIO");
  for (const Case& c : cases) {
    e->SetTipodaHora(c.Tipo);
    Ds.Edit();
    Ds.FieldByName("INICIO")->SetAsInteger(c.Minutes);
    Ds.Post();
    EXPECT_EQ(e->text(), c.Text) << c.Minutes;
    EXPECT_EQ(e->EditMask(), TDBEditHora::MaskOf(c.Tipo));
  }
  // The last case left the edit on ctnumhoras, so an empty field shows as zero with three hour
  // digits, not as blank text.
  Ds.Edit();
  Ds.FieldByName("INICIO")->Clear();
  EXPECT_EQ(e->text(), "000:00");
  Ds.Cancel();
}

TEST_F(EditHoraTest, ChecksTypedTimesByKind)
{
  struct Case {
    TTipoHora Tipo;
    const char* Text;
    int Minutes;
  };  // -1: refused
  // The kinds differ in their upper limit: cthoradia ends at 23:59, or 1439 minutes, while
  // ctnumhorasdia also takes 24:00 but not 24:01. The other two count hours past a day, such as
  // 999 * 60 + 59 = 59999.
  const Case cases[] = {
      {cthoradia, "09:05", 545},      {cthoradia, "23:59", 1439},    {cthoradia, "24:00", -1},
      {ctnumhorasdia, "24:00", 1440}, {ctnumhorasdia, "24:01", -1},  {ctnumhorasdia, "25:00", -1},
      {cthoradia, "12:60", -1},       {cthoradia, "1a:00", -1},      {cthoradia, "  :  ", -1},
      {ctnumhoras, "100:00", 6000},   {ctnumhoras, "999:59", 59999}, {ctnumhorasM, "1000:30", 60030},
  };
  for (const Case& c : cases) {
    int m = -1;
    const bool ok = TDBEditHora::ParseHora(c.Tipo, c.Text, m);
    EXPECT_EQ(ok, c.Minutes >= 0) << c.Text;
    if (ok) {
      EXPECT_EQ(m, c.Minutes) << c.Text;
    }
  }
}

TEST_F(EditHoraTest, TypedTimeReachesTheFieldOnPost)
{
  auto* e = new TDBEditHora(&Form);
  e->SetTipodaHora(ctnumhorasdia);
  e->SetDataSource(&Src);
  e->SetDataField("INICIO");
  // Typing starts at the first position of the mask. The separator is skipped, so the four digits
  // of 2400 become 24:00.
  e->setCursorPosition(0);
  Type(e, "2400");
  // No call to Edit was made: the first accepted key put the dataset into edit state.
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_EQ(e->text(), "24:00");
  Ds.Post();
  EXPECT_EQ(Ds.FieldByName("INICIO")->AsInteger(), 1440);
  EXPECT_EQ(e->text(), "24:00");
}

// A refused time warns, keeps the field and stops the post: the record is not saved
// with the old value while the screen shows another one.
TEST_F(EditHoraTest, RefusedTimeStopsThePost)
{
  struct Case {
    TTipoHora Tipo;
    const char* Field;
    const char* Typed;
    const char* Warning;
  };
  // The first two are past the limit of their kind. The third becomes 100:70, whose minutes are
  // out of range. The fourth is a valid 999:00, but its 59940 minutes do not fit the 16-bit
  // DURACAO.
  const Case cases[] = {
      {cthoradia, "INICIO", "2400", "Hora inválida. Deve estar entre 00:00 e 23:59!"},
      {ctnumhorasdia, "INICIO", "2430", "Hora inválida. Deve estar entre 00:00 e 24:00!"},
      {ctnumhoras, "INICIO", "10a070", "Número de horas inválido!"},  // the letter is refused
      {ctnumhoras, "DURACAO", "99900", "Quantidade inválida!\rA quantidade máxima de horas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    auto* e = new TDBEditHora(&Form);
    e->SetTipodaHora(c.Tipo);
    e->SetDataSource(&Src);
    e->SetDataField(c.Field);
    const int before = Ds.FieldByName(c.Field)->AsInteger();
    e->setCursorPosition(0);
    Type(e, c.Typed);
    // The script is set up after the typing and just before the post, where the warning is
    // expected. It answers the box with mrOk.
    qxui::Script script;
    script.Answer(mrOk, QString::fromUtf8(c.Warning));
    EXPECT_THROW(Ds.Post(), EAbort);
    EXPECT_EQ(Ds.State(), dsEdit);
    EXPECT_EQ(Ds.FieldByName(c.Field)->AsInteger(), before);
    Ds.Cancel();
    // The form outlives the loop, so an edit left on it would stay bound to the same source during
    // the next case.
    delete e;
  }
}

// ---------------------------------------------------------------------------
// Automatic scaling

TEST(AutoScale, ShrinksAFormDesignedForALargerScreen)
{
  qxui::App();
  TForm form;
  form.setGeometry(100, 50, 800, 600);
  QFont big = form.font();
  big.setPointSize(10);
  form.setFont(big);
  auto* label = new QLabel(QStringLiteral("Fórmula"), &form);
  label->setGeometry(100, 200, 300, 20);
  QFont own = label->font();
  own.setPointSize(20);
  label->setFont(own);
  auto* scale = new TAutoScale(&form);
  scale->ScreenWidth = 800;
  scale->ScreenHeight = 600;

  // The form was designed for a width of 800, and a wider screen leaves it alone by default.
  scale->AdjustForm(QSize(1024, 768));  // wider: only with AjustToHigh
  EXPECT_EQ(form.width(), 800);

  scale->AdjustForm(QSize(640, 480));
  // The factor is 640 / 800 = 0.8. Width and height get 3 more after scaling: 800 * 0.8 + 3 = 643
  // and 600 * 0.8 + 3 = 483. Position, label and fonts are scaled without that addition.
  EXPECT_EQ(form.size(), QSize(643, 483));
  EXPECT_EQ(form.x(), 80);
  EXPECT_EQ(form.y(), 40);
  EXPECT_EQ(form.font().pointSize(), 8);
  EXPECT_EQ(label->geometry(), QRect(80, 160, 240, 16));
  // The label has a font of its own, so it is scaled separately: 20 * 0.8 = 16.
  EXPECT_EQ(label->font().pointSize(), 16);
}

TEST(AutoScale, EnlargesOnlyWhenAskedTo)
{
  qxui::App();
  TForm form;
  form.resize(640, 480);
  TAutoScale* scale = new TAutoScale(&form);
  scale->ScreenWidth = 640;
  scale->ScreenHeight = 480;
  EXPECT_FALSE(scale->NeedsAdjust(800));
  scale->AjustToHigh = true;
  scale->AjustToLow = false;
  EXPECT_TRUE(scale->NeedsAdjust(800));
  EXPECT_FALSE(scale->NeedsAdjust(600));
  scale->AdjustForm(QSize(800, 600));
  // The factor is now 800 / 640 = 1.25, with the same 3 added: 640 * 1.25 + 3 = 803 and 480 * 1.25
  // + 3 = 603.
  EXPECT_EQ(form.size(), QSize(803, 603));
  // A half is rounded up, where rounding to even would give 2.
  EXPECT_EQ(AutoScaleRound(2.5), 3);
  EXPECT_EQ(AutoScaleRound(2.49), 2);
}

// A form designed for twice the screen: it is scaled before its own creation handlers
// run, and they still run.
class TScaledForm : public TfQXSForm {
public:
  explicit TScaledForm(QWidget* Owner = nullptr) : TfQXSForm(Owner)
  {
    resize(500, 400);
    // Records the size at the moment the handler runs, which shows whether scaling came first.
    OnCreate = [this](TForm*) { Seen << QStringLiteral("OnCreate %1x%2").arg(width()).arg(height()); };
    auto* scale = new TAutoScale(this);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Taking twice the real screen makes the factor 0.5 on any machine: 500 * 0.5 + 3 = 253 and
    // 400 * 0.5 + 3 = 203.
    scale->ScreenWidth = 2 * screen.width();
    scale->ScreenHeight = 2 * screen.height();
  }
  QStringList Seen;

protected:
  void FormCreate() override
  {
    Seen << QStringLiteral("FormCreate %1x%2").arg(width()).arg(height());
    TfQXSForm::FormCreate();
  }
};

TEST(AutoScale, ScalesTheFormBeforeItsCreationHandlers)
{
  qxui::App();
  std::unique_ptr<TScaledForm> form(CreateForm<TScaledForm>());
  EXPECT_EQ(form->Seen, QStringList({"OnCreate 253x203", "FormCreate 253x203"}));
  form->show();  // scaled once only
  EXPECT_EQ(form->size(), QSize(253, 203));
}

}  // namespace
