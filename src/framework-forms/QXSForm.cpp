/*
 * Provides the base form with its two-stage set-up, plus the helpers that identify form classes,
 * store form pointers and hold form definitions. Construction only names the form;
 * AfterConstruction then applies the definitions, ancestors first, and calls OnCreate and
 * FormCreate. The set-up waits until the object is complete because metaObject() and FormCreate
 * are virtual and would not reach the derived class from the base constructor. Definitions come
 * from the current resource library or, when it has none for a class, from the program's own set.
 */
#include "QXSForm.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "core/Exception.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTableView>

// ---------------------------------------------------------------------------
// TFormClass, TFormReference

bool TFormClass::operator==(const TFormClass& Other) const
{
  // Equal pointers settle the common case and make two null classes equal. The comparison by value
  // below covers one type having type_info objects at different addresses, as can happen across
  // shared libraries.
  if (Type == Other.Type)
    return true;
  return Type && Other.Type && *Type == *Other.Type;
}

QString TFormClass::ClassName() const { return Meta ? QString::fromLatin1(Meta->className()) : QString(); }

bool TFormClass::InheritsFrom(const QMetaObject& Base) const { return Meta && Meta->inherits(&Base); }

TFormClass TFormClass::Of(const TForm* Form)
{
  TFormClass c;
  if (!Form)
    return c;
  // typeid of the dereferenced form gives its actual class. Create stays null, so the result
  // identifies a class but cannot make a form.
  c.Type = &typeid(*Form);
  c.Meta = Form->metaObject();
  return c;
}

void TFormReference::Assign(TForm* Form) const
{
  if (!FAddress)
    return;
  // The check comes before the store because FAssign casts to the variable's type without testing
  // it. A null Form skips the check and clears the variable.
  if (Form && FMeta && !Form->metaObject()->inherits(FMeta))
    throw Exception(
        QStringLiteral("Form %1 não é da classe %2")
            .arg(QString::fromLatin1(Form->metaObject()->className()), QString::fromLatin1(FMeta->className())));
  FAssign(FAddress, Form);
}

// ---------------------------------------------------------------------------
// Form definitions

void TFormResources::Add(const QString& ClassName, TFormDefinition Definition)
{
  FItems.insert(ClassName, std::move(Definition));
}

TFormResources* ProgramResources()
{
  static TFormResources resources;
  return &resources;
}

namespace {
TFormResources*& CurrentLibrary()
{
  static TFormResources* library = nullptr;
  return library;
}
}  // namespace

TFormResources* ResourceLibrary() { return CurrentLibrary(); }

// Returns the library in force before the call, so a caller can put it back later.
TFormResources* SetResourceLibrary(TFormResources* Library)
{
  TFormResources* previous = CurrentLibrary();
  CurrentLibrary() = Library;
  return previous;
}

// ---------------------------------------------------------------------------
// TfQXSForm

TfQXSForm::TfQXSForm(QWidget* Owner) : TForm(Owner) { setObjectName(QStringLiteral("fQXSForm")); }

TfQXSForm::~TfQXSForm() = default;

void TfQXSForm::AfterConstruction()
{
  if (FSetUpDone || FInSetUp)
    return;
  // Blocks re-entry: if a definition or FormCreate shows the form, showEvent does not start the
  // set-up again. The guard object resets the flag on an exception too.
  FInSetUp = true;
  struct TDone {
    TfQXSForm* F;
    ~TDone() { F->FInSetUp = false; }
  } done{this};
  ReadFormResources();
  // Set before OnCreate and FormCreate, so an exception in either does not make the set-up run
  // again. An exception in ReadFormResources leaves it false, and the next show tries again.
  FSetUpDone = true;
  if (OnCreate)
    OnCreate(this);
  FormCreate();
}

void TfQXSForm::ReadFormResources()
{
  QList<const QMetaObject*> chain;
  // Walking up and prepending turns the chain round: the definition of TfQXSForm runs first and
  // that of the actual class last, so the more derived one has the final word.
  for (const QMetaObject* m = metaObject(); m && m != &TForm::staticMetaObject; m = m->superClass())
    chain.prepend(m);
  TFormResources* library = ResourceLibrary();
  for (const QMetaObject* m : chain) {
    const QString name = QString::fromLatin1(m->className());
    TFormDefinition def;
    if (library && library->Contains(name))
      def = library->Find(name);
    else
      def = ProgramResources()->Find(name);
    if (def)
      def(this);
  }
}

void TfQXSForm::FormCreate()
{
  // grid titles in the colour of active window titles
  const QColor titleColor = palette().color(QPalette::Active, QPalette::Highlight);
  for (TQXSDBGrid* grid : findChildren<TQXSDBGrid*>()) {
    QPalette p = grid->horizontalHeader()->palette();
    p.setColor(QPalette::ButtonText, titleColor);
    p.setColor(QPalette::WindowText, titleColor);
    grid->horizontalHeader()->setPalette(p);
  }
}

void TfQXSForm::SetCaption(const QString& Value)
{
  FFormCaption = Value;
  UpdateCaption();
}

void TfQXSForm::SetFormID(const QString& Value)
{
  (void)Value;
  FFormID.clear();
  UpdateCaption();
}

void TfQXSForm::SetRecordCount(int Value)
{
  FRecordCount = Value;
  UpdateCaption();
}

void TfQXSForm::UpdateCaption() { TForm::SetCaption(FFormCaption); }

void TfQXSForm::FitToMDIClient()
{
  QMdiSubWindow* sub = MdiSubWindow();
  if (!sub || !sub->mdiArea())
    return;
  QWidget* client = sub->mdiArea()->viewport();
  const int areaW = client->width() - 4;
  const int areaH = client->height() - 4;
  if (Position == poDefault) {
    sub->setGeometry(0, 0, areaW, areaH);
    return;
  }
  // The size only shrinks, never grows. With a viewport of 800 x 600 the area is 796 x 596, so a
  // 400 x 300 window goes to (198, 148), while one 1000 wide is cut to 796 and starts at x = 0.
  const QSize size = sub->size();
  const int w = qMin(size.width(), areaW);
  const int h = qMin(size.height(), areaH);
  sub->setGeometry((areaW - w) / 2, (areaH - h) / 2, w, h);
}

void TfQXSForm::FormHelp(int Command, int Data)
{
  const QString file = ApplicationHelpFile();
  if (file.isEmpty() || !HelpService()) {
    ShowMessage(QStringLiteral("Não há ajuda disponível"));
    Abort();
  }
  const int context = FindHelpContext(Command, Data);
  if (context > 0)
    HelpService()->ShowContext(file, context);
  else
    ShowMessage(QStringLiteral("Não há ajuda disponível"));
}

namespace {

// A column of a plain table narrower than its title widens to it, once per table: later the
// user's widths stand. The data grid lays out its own columns, with the widths the user saved.
void FitTableTitles(QWidget* Form)
{
  static const char* const kFitted = "qxTitlesFitted";
  for (QTableView* table : Form->findChildren<QTableView*>()) {
    QHeaderView* titles = table->horizontalHeader();
    // A table with no columns or a hidden header is skipped before the mark is set, so it gets its
    // turn at a later show.
    if (qobject_cast<TQXSDBGrid*>(table) || titles->count() == 0 || titles->isHidden() ||
        table->property(kFitted).toBool())
      continue;
    table->setProperty(kFitted, true);
    for (int i = 0; i < titles->count(); ++i) {
      // Sections that stretch, are fixed or follow their contents are left to their own resize
      // mode.
      if (titles->isSectionHidden(i) || titles->sectionResizeMode(i) != QHeaderView::Interactive)
        continue;
      const int need = titles->sectionSizeHint(i);
      if (titles->sectionSize(i) < need)
        titles->resizeSection(i, need);
    }
  }
}

}  // namespace

void TfQXSForm::showEvent(QShowEvent* Event)
{
  // a form made with new and shown straight away gets its set-up now
  if (!FSetUpDone && !FInSetUp)
    RunGuarded([this] { AfterConstruction(); });
  FitTableTitles(this);
  TForm::showEvent(Event);
}

void TfQXSForm::keyPressEvent(QKeyEvent* Event)
{
  // F1 with Shift, Ctrl or another modifier goes on to the base class.
  if (Event->key() == Qt::Key_F1 && Event->modifiers() == Qt::NoModifier) {
    RunGuarded([this] { FormHelp(HELP_CONTEXT, HelpContext); });
    return;
  }
  TForm::keyPressEvent(Event);
}
