/*
 * Exercises the application-level helpers: data modules and datasets shared by counting their
 * users, standard dialogs, forms found and shown by class, status and wait windows, and date and
 * program routines. Dialogs are answered by a qxui::Script whose answers are queued before the
 * calls. Modal forms are driven through SetModalFormHook, whose callback runs during ShowModal and
 * has to set the modal result. Main form, hook and shared datasets are program-wide, so the tests
 * that set them also reset them.
 */
#include "QXSGeneralForms.h"
#include "UiScript.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QLineEdit>
#include <memory>

namespace {

class TdmTeste : public TDataModule {
public:
  explicit TdmTeste(QObject* Owner = nullptr) : TDataModule(Owner) { ++Created; }
  ~TdmTeste() override { ++Destroyed; }
  // The counters are shared with TdmOutro, which inherits them, so they count the objects of both
  // classes.
  static inline int Created = 0, Destroyed = 0;
};
// Adds nothing; it exists to be a different class from its base when modules are looked up by
// type.
class TdmOutro : public TdmTeste {
public:
  using TdmTeste::TdmTeste;
};

// A dataset that counts how often it opens and closes.
class TCountedDataSet : public TDataSet {
public:
  // One field is defined so that the dataset has something to open with; the event handlers do the
  // counting.
  TCountedDataSet()
  {
    FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
    AfterOpen = [this](TDataSet*) { ++Opens; };
    AfterClose = [this](TDataSet*) { ++Closes; };
  }
  int Opens = 0, Closes = 0;
};

TEST(SharedDataModules, OneInstancePerExactClassCountedInTag)
{
  TdmTeste::Created = TdmTeste::Destroyed = 0;
  TdmTeste* a = nullptr;
  TdmTeste* b = nullptr;
  TdmOutro* c = nullptr;
  // The pointer's declared type chooses the class, and the module's Tag holds the number of users:
  // a and b share one module with Tag 2, c gets its own.
  GetDataModuleRef(a);
  GetDataModuleRef(b);
  GetDataModuleRef(c);  // a descendant is another class
  EXPECT_EQ(a, b);
  EXPECT_NE(static_cast<TdmTeste*>(c), a);
  EXPECT_EQ(a->Tag, 2);
  EXPECT_EQ(a->parent(), Application);
  ReleaseDataModuleRef(a);
  EXPECT_EQ(TdmTeste::Destroyed, 0);
  // The module is still alive here because b counts as its second user.
  EXPECT_EQ(b->Tag, 1);
  ReleaseDataModuleRef(b);
  EXPECT_EQ(TdmTeste::Destroyed, 1);
  ReleaseDataModuleRef(c);
  // Three references needed just two modules, one for each class.
  EXPECT_EQ(TdmTeste::Created, 2);
  EXPECT_EQ(TdmTeste::Destroyed, 2);
}

TEST(SharedDataSets, OpenedByTheFirstUserClosedByTheLast)
{
  TCountedDataSet a, b, direct;
  // A null entry in the list is skipped.
  ActivateDataSets({&a, nullptr, &b});
  ActivateDataSets({&a});
  EXPECT_EQ(a.Opens, 1);
  // The second activation adds a user without opening the dataset again.
  EXPECT_EQ(SharedDataSetCount(&a), 2);
  DeactivateDataSets({&a, nullptr});
  EXPECT_TRUE(a.Active());
  DeactivateDataSets({&a});
  EXPECT_FALSE(a.Active());
  EXPECT_EQ(SharedDataSetCount(&a), 0);
  // one never shared closes at once
  direct.Open();
  DeactivateDataSets({&direct});
  EXPECT_FALSE(direct.Active());
  // the session's logout closes the rest
  EXPECT_TRUE(b.Active());
  // This closes b although one user never gave it back, and forgets its count.
  CloseSharedDataSets();
  EXPECT_FALSE(b.Active());
  EXPECT_EQ(SharedDataSetCount(&b), 0);
  ActivateDataSets({&b});
  // After that b can be shared afresh, which opens it a second time.
  EXPECT_EQ(b.Opens, 2);
  DeactivateDataSets({&b});
}

TEST(SharedDataSets, FreedDataSetLeavesTheRegistry)
{
  // The dataset is on the heap so that it can be freed while still registered. If it stayed in the
  // registry, CloseSharedDataSets at the end would reach a freed object.
  auto d = std::make_unique<TCountedDataSet>();
  ActivateDataSets({d.get()});
  d.reset();
  TCountedDataSet e;
  ActivateDataSets({&e});
  EXPECT_EQ(SharedDataSetCount(&e), 1);
  CloseSharedDataSets();
}

TEST(Dialogs, FrameworkDialogsTypesButtonsAndHelp)
{
  qxui::Script s;
  // Answers are used in the order of the calls below: three times OK for the error, warning and
  // information dialogs, then Yes and No for the two confirmations, then OK for the formatted
  // message.
  s.Answer(mrOk);
  s.Answer(mrOk);
  s.Answer(mrOk);
  s.Answer(mrYes);
  s.Answer(mrNo);
  s.Answer(mrOk, QStringLiteral("Total: 3 itens, 1,50 kg, 100%"));
  ErrorDlg(QStringLiteral("e"));
  WarningDlg(QStringLiteral("w"), 30027);
  InfoDlg(QStringLiteral("i"));
  EXPECT_TRUE(ConfirmDlg(QStringLiteral("c")));
  EXPECT_FALSE(ConfirmDlg(QStringLiteral("c"), 5));
  MessageDlgFmt(QStringLiteral("Total: %d itens, %.2f kg, 100%%"), mtInformation, mbOK, 0, {3, 1.5});
  const QList<TDialogRequest>& r = s.Shown();
  ASSERT_EQ(r.size(), 6);
  EXPECT_EQ(r[0].Type, mtError);
  EXPECT_EQ(r[0].Buttons, TMsgDlgButtons(mbOK));
  EXPECT_EQ(r[1].Type, mtWarning);
  // A help context other than zero adds the Help button; the error dialog above has none and shows
  // OK alone.
  EXPECT_EQ(r[1].Buttons, TMsgDlgButtons(mbOK | mbHelp));
  EXPECT_EQ(r[1].HelpCtx, 30027);
  EXPECT_EQ(r[2].Type, mtInformation);
  EXPECT_EQ(r[3].Type, mtConfirmation);
  EXPECT_EQ(r[3].Buttons, TMsgDlgButtons(mbYes | mbNo));
  EXPECT_EQ(r[4].Buttons, TMsgDlgButtons(mbYes | mbNo | mbHelp));
}

TEST(Dialogs, FormattedMessageFollowsTheFormatRules)
{
  // Numbers follow the system separators, and 2.25 with one decimal is rounded up to 2,3.
  struct Case {
    const char* Format;
    QVariantList Args;
    const char* Text;
  } cases[] = {
      {"%n kg", {1234567.5}, "1.234.567,50 kg"},
      {"[%5d]", {42}, "[   42]"},
      {"[%-4s]", {QStringLiteral("ab")}, "[ab  ]"},
      {"%s: %d itens, %.1f%%", {QStringLiteral("Total"), 3, 2.25}, "Total: 3 itens, 2,3%"},
  };
  qxui::Script s;
  for (const Case& c : cases) {
    s.Answer(mrOk);
    MessageDlgFmt(QString::fromUtf8(c.Format), mtInformation, mbOK, 0, c.Args);
    EXPECT_EQ(s.Shown().last().Text, QString::fromUtf8(c.Text)) << c.Format;
  }
}

TEST(Dialogs, DialogsWithCallerButtons)
{
  qxui::Script s;
  int found = 0;
  // The caller's button is pressed first. Its handler runs and the dialog stays open, which is why
  // a second answer is needed to end it.
  s.Click(0, QStringLiteral("Excluir"));
  s.Answer(mrYes);
  EXPECT_EQ(MessageDlgWithDetails(
                QStringLiteral("Excluir a sentença?"), mtConfirmation, mbYes | mbNo,
                QStringLiteral("&Procurar Referências"), [&] { ++found; }, 0),
            mrYes);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(s.Shown()[0].ExtraButtons[0].Caption, QStringLiteral("&Procurar Referências"));
  try {
    // The caller's button does not count as one of the dialog's own: with a button set of 0 the
    // call raises.
    MessageDlgWithDetails(QStringLiteral("x"), mtWarning, 0, QStringLiteral("y"), {}, 0);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("A janela MessageDlgWithDetails deve conter ao menos um botão!"));
  }

  // Index 1 is the second button, so its result 200 comes back. Empty handlers are accepted.
  s.Click(1);
  EXPECT_EQ(MessageDlgWithDetailsEx(QStringLiteral("Qual?"), mtConfirmation, {QStringLiteral("A"), QStringLiteral("B")},
                                    {100, 200}, {{}, {}}, 2, QStringLiteral("Escolha")),
            200);
  EXPECT_EQ(s.Shown().last().DefaultButton, 2);
  EXPECT_EQ(s.Shown().last().Caption, QStringLiteral("Escolha"));
  EXPECT_EQ(s.Shown().last().Buttons, 0u);
  // Results and handlers must both match the number of captions. In the third case both are wrong,
  // and the results are the ones reported.
  struct Case {
    QList<int> Results;
    QList<TNotifyClick> Clicks;
    const char* Message;
  } cases[] = {
      {{1, 2}, {{}, {}, {}}, "Quantidade de elementos de ButtonResults difere de ButtonCaptions"},
      {{1, 2, 3}, {{}, {}}, "Quantidade de elementos de ButtonClicks difere de ButtonCaptions"},
      {{1, 2}, {{}}, "Quantidade de elementos de ButtonResults difere de ButtonCaptions"},
  };
  for (const Case& c : cases) {
    try {
      MessageDlgWithDetailsEx(QStringLiteral("x"), mtWarning,
                              {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, c.Results, c.Clicks, 0,
                              QString());
      ADD_FAILURE() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
    }
  }
}

class TfSimples : public TForm {
  Q_OBJECT
public:
  using TForm::TForm;
};
// TfBase and TfFilha form a line of descent, which lets the test tell a match on the exact class
// from a match through inheritance.
class TfBase : public TForm {
  Q_OBJECT
public:
  using TForm::TForm;
};
class TfFilha : public TfBase {
  Q_OBJECT
public:
  using TfBase::TfBase;
};

TEST(FormsByClass, ExactClassFoundAndShownByItsKind)
{
  qxui::App();
  TForm main;
  auto* area = new QMdiArea(&main);
  // The MDI area has to be set before the main form is used; the child form opened below appears
  // in it.
  main.SetMdiArea(area);
  Application->SetMainForm(&main);
  EXPECT_EQ(FindFormByClass<TfSimples>(), nullptr);

  TfSimples* simples = nullptr;
  // The pointer is passed by reference and receives the form, created because none of that class
  // exists yet.
  ShowFormByClass(simples, false);
  ASSERT_NE(simples, nullptr);
  EXPECT_EQ(simples->FormStyle(), fsNormal);
  EXPECT_EQ(simples->parent(), &main);
  TfFilha* filha = nullptr;
  ShowFormByClass(filha, false);
  // TfFilha is shown as an MDI child, while TfSimples above stayed a normal form owned by the main
  // form.
  EXPECT_EQ(filha->FormStyle(), fsMDIChild);
  EXPECT_EQ(area->subWindowList().size(), 1);
  EXPECT_EQ(FindFormByClass<TfBase>(), nullptr);  // a descendant does not match
  EXPECT_EQ(FindFormByClass<TfFilha>(), filha);

  TfFilha* again = nullptr;
  ShowFormByClass(again, false);
  // An open form of the class is reused and no second one is made.
  EXPECT_EQ(again, filha);
  EXPECT_EQ(Screen->Cursor(), crDefault);

  try {
    // One open form from the list is enough to raise; TfFilha is open, TfBase is not.
    CheckFormsClosed({typeid(TfBase), typeid(TfFilha)}, QStringLiteral("Feche a tela"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Feche a tela"));
  }
  // The open TfFilha does not count as a TfBase, so this passes.
  EXPECT_NO_THROW(CheckFormsClosed({typeid(TfBase)}, QStringLiteral("Feche a tela")));

  // while a modal form is active a form is shown modally
  TForm modal;
  // The hook runs twice, nested. For modal it shows a TfBase, which must then be modal too, so the
  // hook is entered again with that form and ends it with mrCancel. Back in the outer call the
  // form is hidden but still exists, and modal ends with mrOk.
  TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    if (F == &modal) {
      TfBase* base = nullptr;
      ShowFormByClass(base, false);
      EXPECT_EQ(base->FormStyle(), fsNormal);
      EXPECT_FALSE(base->Visible());
      modal.SetModalResult(mrOk);
    } else {
      EXPECT_TRUE(F->Modal());
      F->SetModalResult(mrCancel);
    }
  });
  EXPECT_EQ(modal.ShowModal(), mrOk);
  SetModalFormHook(previous);
  SetFormCaption(simples, QStringLiteral("1.01"), QStringLiteral("Moedas"));
  EXPECT_EQ(simples->Caption(), QStringLiteral("[1.01]  Moedas"));
  delete filha;
  delete simples;
  // The TfBase form outlived its modal run and no pointer to it is left, so it is looked up to be
  // freed.
  delete FindFormByClass<TfBase>();
  // The main form is a local variable; the application must not keep its address after the test.
  Application->SetMainForm(nullptr);
}

// A form fills the main form's client area: the menu and the visible bars above and
// below the MDI area are left out, a hidden bar is not.
TEST(FormsByClass, FitToMainClientLeavesTheBarsOut)
{
  qxui::App();
  TForm main;
  auto* layout = new QVBoxLayout(&main);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* menu = new QMenuBar(&main);
  menu->addMenu(QStringLiteral("Sistema"));
  layout->setMenuBar(menu);
  // Fixed heights keep the sum in the expected rectangle exact.
  auto bar = [&](int Height) {
    auto* w = new QWidget(&main);
    w->setFixedHeight(Height);
    return w;
  };
  layout->addWidget(bar(30));
  QWidget* oculta = bar(25);
  layout->addWidget(oculta);
  auto* area = new QMdiArea(&main);
  layout->addWidget(area, 1);
  layout->addWidget(bar(20));
  main.SetMdiArea(area);
  main.setGeometry(100, 80, 800, 600);
  main.show();
  oculta->hide();
  // The layout has to be settled before the menu height is read and the rectangles are compared.
  QCoreApplication::processEvents();
  Application->SetMainForm(&main);
  const int menuH = menu->height();

  TForm solta;
  FitToMainClient(&solta);
  // From 600 pixels come off the menu, 4 more, and the visible bars of 30 and 20; the hidden bar
  // of 25 does not. The width is 800 - 4, and the top lies below the menu and the upper bar.
  EXPECT_EQ(solta.geometry(), QRect(0, main.geometry().top() + menuH + 30, 796, 600 - menuH - 4 - 30 - 20));

  auto* filha = new TForm(&main);
  filha->SetFormStyle(fsMDIChild);
  filha->Show();
  ASSERT_NE(filha->MdiSubWindow(), nullptr);
  FitToMainClient(filha);
  // An MDI child is placed relative to the area, so it starts at 0, 0 with the same size.
  EXPECT_EQ(filha->MdiSubWindow()->geometry(), QRect(0, 0, 796, 600 - menuH - 4 - 30 - 20));
  delete filha;
  Application->SetMainForm(nullptr);
}

TEST(TextWindows, StatusWindowAndWaitWindow)
{
  qxui::App();
  ShowStatusMessage(QStringLiteral("Aguarde"));
  ASSERT_NE(StatusMessageForm(), nullptr);
  EXPECT_EQ(StatusMessageForm()->width(), 300);
  // The window is at least 300 wide here and grows with its text; an empty text removes it.
  ShowStatusMessage(QString(200, u'x'));
  EXPECT_GT(StatusMessageForm()->width(), 300);
  ShowStatusMessage(QString());
  EXPECT_EQ(StatusMessageForm(), nullptr);

  bool ran = false;
  // The callback runs while the form is modal and its label already shows the text.
  ExecModal(QStringLiteral("Processando"),
            [&](TExecModal* E) { ran = E->Form->Modal() && E->Label->text() == QStringLiteral("Processando"); });
  EXPECT_TRUE(ran);
  // An exception from the callback reaches the caller of ExecModal.
  EXPECT_THROW(ExecModal(QStringLiteral("x"), [](TExecModal*) { throw EConvertError(QStringLiteral("falhou")); }),
               EConvertError);
}

}  // namespace

#include "GeneralFormsTest.moc"

namespace {

TEST(CommonRoutines, MonthLimitsElapsedAndPrograms)
{
  // The month comes first, then the year.
  EXPECT_EQ(FirstDayOfMonth(2, 2024), QDate(2024, 2, 1));
  EXPECT_EQ(LastDayOfMonth(2, 2024), QDate(2024, 2, 29));
  EXPECT_EQ(LastDayOfMonth(2, 2023), QDate(2023, 2, 28));
  EXPECT_EQ(LastDayOfMonthOf(QDate(2023, 12, 5)), QDate(2023, 12, 31));
  EXPECT_EQ(FirstDayOfMonthOf(QDate(2023, 12, 5)), QDate(2023, 12, 1));
  EXPECT_EQ(FormatElapsed(0), QStringLiteral("00:00:00"));
  // 3723999 ms is 1 h, 2 min, 3 s and 999 ms; the milliseconds are dropped, not rounded.
  EXPECT_EQ(FormatElapsed(3723999), QStringLiteral("01:02:03"));
  // Whole days are dropped: 25 hours show as one.
  EXPECT_EQ(FormatElapsed(25LL * 3600 * 1000), QStringLiteral("01:00:00"));
  // The programs true and false differ just in their exit code, so the result reflects it; a
  // program that cannot be started also gives false.
  EXPECT_TRUE(RunAndWait(QStringLiteral("true"), 1, true));
  EXPECT_FALSE(RunAndWait(QStringLiteral("false"), 1, true));
  EXPECT_FALSE(RunAndWait(QStringLiteral("/nao/existe/programa"), 1, true));
}

TEST(FormsByClass, ActiveFormComponentsAndFocusedControl)
{
  qxui::App();
  TForm f;
  auto* label = new QLabel(QStringLiteral("l"), &f);
  auto* edit = new QLineEdit(&f);
  TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    EXPECT_EQ(FindActiveFormComponent<QLabel>(), label);
    EXPECT_EQ(FindActiveControl<QLineEdit>(), edit);
    // The focused control is matched by inheritance as well: a QLineEdit answers for QWidget,
    // unlike the exact class match used for forms.
    EXPECT_EQ(FindActiveControl<QWidget>(), edit);
    F->SetModalResult(mrOk);
  });
  f.ShowModal();
  SetModalFormHook(previous);
  // With no form active any more, nothing is found.
  EXPECT_EQ(FindActiveFormComponent<QLabel>(), nullptr);
}

}  // namespace
