/*
 * Tests how forms are created, titled, registered in pairs, shown as MDI children or modally, and
 * given help. Small TfQXSChild subclasses each add one behaviour to observe, such as a late panel
 * or a count of resizes. Most tests build a main window, show a child in its area, then read the
 * geometry or title of the subwindow around it. Modal cases run their checks inside a modal form
 * hook, which must set a modal result. Hooks, services and libraries are program-wide, so a test
 * that replaces one puts it back or clears it.
 */
#include "MdiFixture.h"
#include "QXSApplication.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSHelp.h"
#include "core/Exception.h"
#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// One list serves the whole program and outlives a test, so a test that compares it must clear it
// first.
QStringList& Trace()
{
  static QStringList t;
  return t;
}

// Logs its FormCreate before calling the inherited one, so the trace shows when creation reaches
// it relative to the form definitions.
class TfTestA : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfTestA(QWidget* Owner = nullptr) : TfQXSChild(Owner) { SetName("fTestA"); }

protected:
  void FormCreate() override
  {
    Trace() << "create A";
    TfQXSChild::FormCreate();
  }
};

// Inherits FormCreate from TfTestA, so creating one also logs "create A". Being a subclass, it
// also serves to show that registry lookups do not accept descendants.
class TfTestB : public TfTestA {
  Q_OBJECT
public:
  explicit TfTestB(QWidget* Owner = nullptr) : TfTestA(Owner) { SetName("fTestB"); }
};

class TfTestC : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfTestC(QWidget* Owner = nullptr) : TfQXSChild(Owner) {}
};

// A child whose set-up shows a panel that its opening size did not count.
class TfTestGrows : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfTestGrows(QWidget* Owner = nullptr) : TfQXSChild(Owner)
  {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QPushButton("Primeiro", this);
    Late = new QPushButton("Mostrado ao abrir", this);
    // The minimum size is large so that the form's minimum hint clearly rises once the button
    // shows; a layout gives a hidden widget no room.
    Late->setMinimumSize(300, 250);
    Late->hide();
    layout->addWidget(top);
    layout->addWidget(Late);
  }
  QPushButton* Late;

protected:
  void FormShow() override
  {
    // Shown only now, after the form's opening size was set, so the window has to grow during the
    // show itself.
    Late->show();
    TfQXSChild::FormShow();
  }
};

// A child laid out by its layout; it counts the sizes it is given.
class TfTestLaidOut : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfTestLaidOut(QWidget* Owner = nullptr) : TfQXSChild(Owner)
  {
    auto* layout = new QVBoxLayout(this);
    auto* b = new QPushButton("Conteúdo", this);
    b->setMinimumSize(120, 80);
    layout->addWidget(b);
  }
  // Each resize event adds an entry, repeated sizes included, so the length tells how often the
  // form was laid out.
  QList<QSize> Sizes;

protected:
  void resizeEvent(QResizeEvent* Event) override
  {
    Sizes << Event->size();
    TfQXSChild::resizeEvent(Event);
  }
};

// A child that can name itself again and paint its window as it shows, as a dialog opened
// while it shows does.
class TfTestTitled : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfTestTitled(QWidget* Owner = nullptr) : TfQXSChild(Owner) { SetCaption("Pedidos"); }
  // Left empty, the caption given by the constructor stays; otherwise it replaces that caption
  // during FormShow.
  QString NovoTitulo;
  bool Pinta = false;
  QString TituloPintado;

protected:
  void FormShow() override
  {
    TfQXSChild::FormShow();
    if (!NovoTitulo.isEmpty())
      SetCaption(NovoTitulo);
    if (Pinta) {
      // repaint() paints at once instead of waiting for the event loop, so the title read next is
      // the one present at a paint in the middle of the show.
      MdiSubWindow()->repaint();
      TituloPintado = MdiSubWindow()->windowTitle();
    }
  }
};

// A child with a plain table of long titles (the second column already wide, the third
// hidden) and a data grid whose column has a width of its own.
class TfTestTables : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfTestTables(QWidget* Owner = nullptr) : TfQXSChild(Owner)
  {
    auto* layout = new QVBoxLayout(this);
    Table = new QTableWidget(0, 4, this);
    Table->setHorizontalHeaderLabels({QStringLiteral("Número do Documento"), QStringLiteral("Ref."),
                                      QStringLiteral("Cliente/Fornecedor oculto"), QStringLiteral("Valor Original")});
    // Far wider than the title "Ref." needs, so a show that fitted every column to its title would
    // shrink it and be noticed.
    Table->setColumnWidth(1, 260);
    Table->setColumnHidden(2, true);
    Grid = new TQXSDBGrid(this);
    // Narrower than its title on purpose: were the grid treated like the plain table, this 40
    // would grow.
    Grid->AddColumn(QStringLiteral("OBS"), QStringLiteral("Observações do Item Gerencial"))->SetWidth(40);
    layout->addWidget(Table);
    layout->addWidget(Grid);
  }
  QTableWidget* Table;
  TQXSDBGrid* Grid;
};

TEST(QXSFormTest, TitleIsTheCaptionWhateverIdentifierOrCountIsGiven)
{
  qxui::App();
  std::unique_ptr<TfQXSForm> f(CreateForm<TfQXSForm>());
  // -1 marks a count not yet given, which keeps it distinct from a form with zero records.
  EXPECT_EQ(f->RecordCount(), -1);
  f->SetCaption("Moedas");
  f->SetFormID("109004");
  f->SetRecordCount(12);
  EXPECT_EQ(f->windowTitle(), "Moedas");
  // The identifier passed to SetFormID is not kept: it reads back empty and the title does not
  // change.
  EXPECT_EQ(f->FormID(), "");
  EXPECT_EQ(f->RecordCount(), 12);
}

TEST(QXSFormTest, DefinitionsAreReadAncestorsFirstAndTheLibraryReplacesOnlyItsClasses)
{
  qxui::App();
  Trace().clear();
  TFormResources library;
  for (const char* name : {"TfQXSChild", "TfTestA", "TfTestB"}) {
    // The name is captured by value because the callback runs later, when the form is created,
    // after this loop has ended.
    ProgramResources()->Add(name, [name](TForm*) { Trace() << QString("program %1").arg(name); });
  }
  // The library defines TfTestB alone, so for the other two classes the program's definitions
  // still apply.
  library.Add("TfTestB", [](TForm* F) {
    Trace() << "library TfTestB";
    F->SetCaption("do recurso");
  });
  TFormResources* previous = SetResourceLibrary(&library);
  std::unique_ptr<TfTestB> f(CreateForm<TfTestB>());
  // The library is a local object, so the previous one goes back before it is destroyed.
  SetResourceLibrary(previous);
  ProgramResources()->Clear();
  // One definition runs per class, from base to derived, and FormCreate comes after them all.
  // "program TfTestB" is missing because the library's entry took its place.
  EXPECT_EQ(Trace(), QStringList({"program TfQXSChild", "program TfTestA", "library TfTestB", "create A"}));
  EXPECT_EQ(f->windowTitle(), "do recurso");
  EXPECT_NE(f->ChildPopupMenu, nullptr);
}

TEST(FormRegistryTest, PairsAreFoundByExactClassFirstRegistrationWins)
{
  // A pair is registered by two form variables. Their static types give the classes, and their
  // addresses are what a lookup hands back, so they may still be null.
  TFormRegistry registry;
  TfTestA* viewA = nullptr;
  TfTestA* otherA = nullptr;
  TfTestB* editB = nullptr;
  TfTestC* editC = nullptr;
  EXPECT_EQ(registry.RegisterPair(viewA, editB), 0);
  // TfTestA is registered as a view a second time. The pair is accepted and gets the next index,
  // 1.
  EXPECT_EQ(registry.RegisterPair(otherA, editC), 1);

  TFormReference ref;
  TFormClass cls;
  registry.FindEdit(FormClassOf<TfTestA>(), ref, cls);
  // Both pairs have TfTestA as view, and the first one answers: the address is that of editB, not
  // editC.
  EXPECT_EQ(ref.Address(), &editB);
  EXPECT_TRUE(cls == FormClassOf<TfTestB>());

  registry.FindView(FormClassOf<TfTestC>(), ref, cls);
  // The second pair is still reachable from its edit side, and the result is otherA, although
  // viewA has the same class.
  EXPECT_EQ(ref.Address(), &otherA);
  EXPECT_TRUE(cls == FormClassOf<TfTestA>());

  // a class registered only as a view, and a subclass of a registered view
  registry.FindView(FormClassOf<TfTestA>(), ref, cls);
  // ref and cls still held the previous hit, so these checks also show that a failed lookup clears
  // both.
  EXPECT_TRUE(ref.IsNull());
  EXPECT_TRUE(cls.IsNull());
  registry.FindEdit(FormClassOf<TfTestB>(), ref, cls);
  EXPECT_TRUE(ref.IsNull());
  EXPECT_TRUE(cls.IsNull());
}

TEST(QXSChildTest, ChildIsShownInTheMdiAreaHooksRunAndCloseFreesIt)
{
  qxforms::TMainWindow main;
  int created = 0, shown = 0;
  // These hooks are global and capture locals by reference, so they must be cleared before the
  // test returns.
  OnCreateChild = [&](QObject*) { ++created; };
  OnShowChild = [&](QObject*) { ++shown; };
  TfTestA* ref = nullptr;
  TfQXSChild::ShowChildForm(TFormReference(ref), FormClassOf<TfTestA>(), false);
  ASSERT_NE(ref, nullptr);
  // A QPointer turns null when its object is destroyed, which lets the test see the deletion
  // without touching freed memory.
  QPointer<TfTestA> form(ref);
  EXPECT_NE(form->MdiSubWindow(), nullptr);
  EXPECT_EQ(form->FormStyle(), fsMDIChild);
  // shown again: the open form is reused
  TfTestA* again = nullptr;
  // The variable passed in is null, so the open form is not found through it; the call fills it
  // with the existing instance and created stays at 1.
  TfQXSChild::ShowChildForm(TFormReference(again), FormClassOf<TfTestA>(), false);
  EXPECT_EQ(again, ref);
  EXPECT_EQ(created, 1);
  EXPECT_GE(shown, 1);
  form->Close();
  qxforms::FlushDeletes();
  EXPECT_TRUE(form.isNull());
  OnCreateChild = nullptr;
  OnShowChild = nullptr;
}

TEST(QXSChildTest, ShowChildUnderAModalFormIsModalWithSingleBorderAndNoMinMax)
{
  qxforms::TMainWindow main;
  TfQXSForm* dialog = CreateForm<TfQXSForm>(main.Form);
  QPointer<TfTestC> child = CreateForm<TfTestC>(main.Form);
  bool childModal = false;
  Qt::WindowFlags flags;
  TFormBorderStyle border = bsNone;
  // Entered twice, nested: first for the dialog, whose branch calls ShowChild, then from within
  // that call for the child. Each entry sets a result so that its own modal show can end.
  TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    if (F == dialog) {
      child->ShowChild();
      F->SetModalResult(mrOk);
    } else {
      // Read while the child is shown, since its modal state holds only until ShowModal returns.
      childModal = F->Modal();
      flags = F->windowFlags();
      border = F->BorderStyle();
      F->SetModalResult(mrCancel);
    }
  });
  dialog->ShowModal();
  SetModalFormHook(previous);
  EXPECT_TRUE(childModal);
  EXPECT_EQ(border, bsSingle);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  delete dialog;
  qxforms::FlushDeletes();
}

TEST(QXSChildTest, MdiChildShownModallyLeavesTheMdiArea)
{
  qxforms::TMainWindow main;
  TfTestC* child = CreateForm<TfTestC>(main.Form);
  child->ShowChild();
  ASSERT_NE(child->MdiSubWindow(), nullptr);
  QPointer<TfTestC> guard(child);
  // Starts as true, so the check below fails if the hook never runs.
  bool inArea = true;
  TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    inArea = F->MdiSubWindow() != nullptr;
    F->SetModalResult(mrOk);
  });
  EXPECT_EQ(child->ShowModal(), mrOk);
  SetModalFormHook(previous);
  EXPECT_FALSE(inArea);
  qxforms::FlushDeletes();
  EXPECT_TRUE(guard.isNull());  // closed with free
}

TEST(QXSChildTest, FitToMdiClientShrinksAndCentresOrFillsForTheDefaultPosition)
{
  qxforms::TMainWindow main;
  // The usable area is the viewport less 4 pixels in each direction; the expected positions and
  // sizes are computed from it.
  const QSize area = main.Area->viewport()->size() - QSize(4, 4);

  TfTestA* big = CreateForm<TfTestA>(main.Form);
  big->resize(3000, 3000);
  big->ShowChild();
  QMdiSubWindow* sub = big->MdiSubWindow();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), area));
  // Placing the form turns its Position into poDesigned.
  EXPECT_EQ(big->Position, poDesigned);

  TfTestC* small = CreateForm<TfTestC>(main.Form);
  small->resize(200, 100);
  small->ShowChild();
  sub = small->MdiSubWindow();
  // Taken from the subwindow, whose frame adds to the form's 200 by 100. In an area 800 wide, a
  // window 210 wide would start at (800 - 210) / 2 = 295.
  const QSize s = sub->size();
  EXPECT_LE(s.width(), area.width());
  EXPECT_EQ(sub->pos(), QPoint((area.width() - s.width()) / 2, (area.height() - s.height()) / 2));

  TfTestB* filling = CreateForm<TfTestB>(main.Form);
  filling->resize(100, 100);
  // With poDefault even a form of 100 by 100 fills the area instead of being centred.
  filling->Position = poDefault;
  filling->ShowChild();
  EXPECT_EQ(filling->MdiSubWindow()->geometry(), QRect(QPoint(0, 0), area));
  qxforms::FlushDeletes();
}

// A new child takes the place and size its show gives it before its window shows: the form
// is given one size, the last, whatever the area would have chosen.
TEST(QXSChildTest, ANewChildIsLaidOutOnceAtItsPlace)
{
  qxforms::TMainWindow main;
  const QSize area = main.Area->viewport()->size() - QSize(4, 4);
  const struct {
    QSize Size;
    TPosition Position;
    bool Fills;  // the whole area, else centred at its own size
  } casos[] = {{{3000, 3000}, poScreenCenter, true},
               {{100, 100}, poDefault, true},
               {{300, 200}, poScreenCenter, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Size.width());
    TfTestLaidOut* f = CreateForm<TfTestLaidOut>(main.Form);
    f->resize(c.Size);
    f->Position = c.Position;
    // Drops the sizes recorded by the test's own resize, leaving those caused by the show.
    f->Sizes.clear();
    f->ShowChild();
    // Lets queued events run first, so a late second layout would be counted too.
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = f->MdiSubWindow();
    ASSERT_NE(sub, nullptr);
    if (c.Fills) {
      EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), area));
    } else {
      const QSize s = sub->size();
      // The form keeps its 300 by 200, and the subwindow is larger by just its own margins.
      EXPECT_EQ(s, c.Size.grownBy(sub->contentsMargins()));
      EXPECT_EQ(sub->pos(), QPoint((area.width() - s.width()) / 2, (area.height() - s.height()) / 2));
    }
    // Must stop the test on failure, because first() needs a list that is not empty.
    ASSERT_EQ(f->Sizes.size(), 1);
    EXPECT_EQ(f->Sizes.first(), f->size());
    EXPECT_EQ(f->Position, poDesigned);
    f->Close();
    qxforms::FlushDeletes();
  }
}

// What a child's set-up shows gets its room: the window grows to the contents' minimum,
// within the frame's area.
TEST(QXSChildTest, AChildGrowsToWhatItsSetUpShows)
{
  qxforms::TMainWindow main;
  TfTestGrows* f = CreateForm<TfTestGrows>(main.Form);
  f->ShowChild();
  QCoreApplication::processEvents();
  ASSERT_NE(f->MdiSubWindow(), nullptr);
  // The hint is read after the show, when it includes the late button of at least 300 by 250.
  EXPECT_GE(f->height(), f->minimumSizeHint().height());
  EXPECT_GE(f->width(), f->minimumSizeHint().width());
  EXPECT_LE(f->width(), f->minimumSizeHint().width() + 40);  // grown to it, not beyond
  EXPECT_TRUE(main.Area->viewport()->rect().contains(f->MdiSubWindow()->geometry()));
  f->Close();
  qxforms::FlushDeletes();
}

// The window's title is the form's caption once it shows, painted or not meanwhile, and
// follows the form's title after.
TEST(QXSChildTest, TheWindowTitleIsTheCaptionOfTheShownForm)
{
  qxforms::TMainWindow main;
  const struct {
    const char* Novo;
    bool Pinta;
    const char* Titulo;
  } casos[] = {{"", false, "Pedidos"},
               {"", true, "Pedidos"},
               {"Pedido: 000097", false, "Pedido: 000097"},
               {"Pedido: 000097", true, "Pedido: 000097"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Novo) + (c.Pinta ? " pintado" : ""));
    auto* f = CreateForm<TfTestTitled>(main.Form);
    f->NovoTitulo = QString::fromUtf8(c.Novo);
    f->Pinta = c.Pinta;
    f->ShowChild();
    ASSERT_NE(f->MdiSubWindow(), nullptr);
    // Checked straight after the show and again once events have run, so a title that arrives late
    // or is overwritten later fails.
    EXPECT_EQ(f->MdiSubWindow()->windowTitle(), c.Titulo);
    if (c.Pinta) {
      EXPECT_EQ(f->TituloPintado, c.Titulo);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(f->MdiSubWindow()->windowTitle(), c.Titulo);
    f->SetCaption("Pedido: 000098");
    EXPECT_EQ(f->MdiSubWindow()->windowTitle(), "Pedido: 000098");
    // Goes past SetCaption to Qt's own title, which the subwindow must follow as well.
    f->setWindowTitle("Pedido: 000099");
    EXPECT_EQ(f->MdiSubWindow()->windowTitle(), "Pedido: 000099");
    f->Close();
    qxforms::FlushDeletes();
  }
}

// At its first show a form widens every column of its plain tables that is narrower than its
// title, and no other: a wider or hidden column stays, the data grid keeps the width the
// column has of its own, and a width the user then gives stays through hiding and showing.
TEST(QXSChildTest, PlainTableColumnsShowTheirWholeTitles)
{
  qxforms::TMainWindow main;
  TfTestTables* f = CreateForm<TfTestTables>(main.Form);
  QHeaderView* titles = f->Table->horizontalHeader();
  ASSERT_LT(titles->sectionSize(0), titles->sectionSizeHint(0));  // cut before the show
  f->ShowChild();
  QCoreApplication::processEvents();
  for (int c : {0, 3})
    EXPECT_GE(f->Table->columnWidth(c), titles->sectionSizeHint(c)) << c;
  EXPECT_EQ(f->Table->columnWidth(1), 260);
  EXPECT_TRUE(f->Table->isColumnHidden(2));
  EXPECT_EQ(f->Grid->columnWidth(0), 40);
  // Again narrower than the title, so a second widening at the next show would be seen.
  f->Table->setColumnWidth(0, 30);
  f->hide();
  f->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(f->Table->columnWidth(0), 30);
  f->Close();
  qxforms::FlushDeletes();
}

// Stands in for the help service: it notes the contexts asked for instead of opening help, and
// reports whatever File the test has set.
class THelpRecorder : public THelpService {
public:
  QString File;
  QList<int> Contexts;
  QString HelpFile() const override { return File; }
  void ShowContext(const QString&, int Context) override { Contexts << Context; }
};

TEST(QXSFormHelpTest, HelpFollowsTheActivePagesAndWithoutAFileSaysThereIsNone)
{
  qxforms::TMainWindow main;
  THelpRecorder help;
  THelpService* previous = SetHelpService(&help);
  TfQXSForm* form = CreateForm<TfQXSForm>(main.Form);
  form->HelpContext = 10;
  auto* outer = new QTabWidget(form);
  auto* page1 = new QWidget;
  auto* page2 = new QWidget;
  outer->addTab(page1, "1");
  outer->addTab(page2, "2");
  auto* inner = new QTabWidget(page2);
  auto* innerPage = new QWidget;
  inner->addTab(innerPage, "a");
  SetComponentHelpContext(page2, 20);
  outer->setCurrentWidget(page2);

  int result = mrNone;
  // The help calls run while the form is shown modally, and the form's result is set only after
  // the last of them.
  TModalFormHook hook = SetModalFormHook([&](TForm* F) {
    {
      qxui::Script script;
      script.Answer(mrOk, "Não há ajuda disponível");
      QX_GUARD(form->FormHelp(HELP_CONTEXT, 0));  // no help file: message, silent abort
    }
    help.File = "quarrodex.chm";
    form->FormHelp(HELP_CONTEXT, 0);  // inner page has none: the outer page's
    SetComponentHelpContext(innerPage, 30);
    form->FormHelp(HELP_CONTEXT, 0);  // the deepest page's
    outer->setCurrentWidget(page1);
    form->FormHelp(HELP_CONTEXT, 0);  // page without context: the form's
    F->SetModalResult(mrOk);
  });
  result = form->ShowModal();
  SetModalFormHook(hook);
  SetHelpService(previous);
  EXPECT_EQ(result, mrOk);
  // The 0 passed to FormHelp never arrives; the context comes from the pages or the form. The
  // first call, made without a file, adds nothing, so four calls leave three entries.
  EXPECT_EQ(help.Contexts, QList<int>({20, 30, 10}));
  delete form;
}

}  // namespace

#include "FormBaseTest.moc"
