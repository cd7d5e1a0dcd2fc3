/*
 * Backs the extra input controls shown with a filter and the small collections for report fields
 * and lookups. A control item starts as a description; TSaveGroupBox::CreateControls has each item
 * build its widget, and from then on SetValue and GetValue translate between that widget and a
 * QVariant. Before that the value waits in the item and is pushed into the widget when it is
 * built. The widgets belong to their Qt parent, so items hold only guarded pointers, which copied
 * items share. Saving and loading are left to callbacks on the box.
 */
#include "DlgFiltroItems.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace {

// Plain combo that clears its selection on Backspace.
class TClearableCombo : public QComboBox {
public:
  using QComboBox::QComboBox;

protected:
  void keyPressEvent(QKeyEvent* Event) override
  {
    // Index -1 is the "nothing chosen" state in which CreateControl leaves the combo. The list
    // need not hold an entry for it, so this key is the way back to it.
    if (Event->key() == Qt::Key_Backspace) {
      setCurrentIndex(-1);
      return;
    }
    QComboBox::keyPressEvent(Event);
  }
};

QString ValueText(const QVariant& Value)
{
  // QVariant would spell a boolean "true" in lower case, which would miss an exact match with an
  // entry such as "True".
  if (Value.typeId() == QMetaType::Bool)
    return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return Value.toString();
}

bool ValueIsTrue(const QVariant& Value)
{
  // Text counts as true only in the spellings below, so " TRUE " and "-1" check a box and "No"
  // does not. QVariant::toBool would take "No" as true.
  if (Value.typeId() == QMetaType::QString) {
    const QString t = Value.toString().trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
           t == QLatin1String("-1");
  }
  return Value.toBool();
}

}  // namespace

// ---------------------------------------------------------------------------
// TControlItem

TControlItem::~TControlItem() = default;

QString TControlItem::DisplayName() const
{
  return Description.isEmpty() ? QStringLiteral("TControlItem") : Description;
}

void TControlItem::SetValue(const QVariant& Value)
{
  // Stored even without a widget, so a value set early survives until CreateControl applies it.
  FValue = Value;
  if (!FControl)
    return;
  // The casts rely on ControlType still being what it was when CreateControl built the widget.
  switch (ControlType) {
  case ctEdit: static_cast<QLineEdit*>(FControl.data())->setText(ValueText(Value)); break;
  case ctComboBox: {
    auto* combo = static_cast<QComboBox*>(FControl.data());
    if (DataBound()) {
      // Keys are held as text, so a numeric 7 is looked up as "7". An unknown key gives -1 and
      // clears the selection.
      combo->setCurrentIndex(combo->findData(Value.toString()));
      break;
    }
    int index = -1;
    // Values runs parallel to the entries: with Items "Yes","No" and Values "Y","N", the value "N"
    // selects index 1. A position beyond the entries is ignored, and the text of the entry is
    // tried instead.
    if (!Values.isEmpty()) {
      const int pos = Values.indexOf(ValueText(Value));
      if (pos >= 0 && pos < combo->count())
        index = pos;
    }
    if (index < 0)
      index = combo->findText(ValueText(Value), Qt::MatchExactly);
    combo->setCurrentIndex(index);
    break;
  }
  case ctCheckbox: static_cast<QCheckBox*>(FControl.data())->setChecked(ValueIsTrue(Value)); break;
  case ctRadioButton: static_cast<QRadioButton*>(FControl.data())->setChecked(ValueIsTrue(Value)); break;
  case ctNone: break;
  }
}

QVariant TControlItem::GetValue()
{
  // Reading also refreshes FValue, so the last value read is still returned after the widget is
  // gone.
  if (FControl) {
    switch (ControlType) {
    case ctEdit: FValue = static_cast<QLineEdit*>(FControl.data())->text(); break;
    case ctComboBox: {
      auto* combo = static_cast<QComboBox*>(FControl.data());
      if (DataBound())
        FValue = combo->currentIndex() < 0 ? QVariant() : combo->currentData();
      else if (Values.isEmpty())
        FValue = combo->currentText();
      else if (combo->currentIndex() < 0 || combo->currentIndex() >= Values.size())
        FValue = QString();
      else
        FValue = Values.at(combo->currentIndex());
      break;
    }
    case ctCheckbox: FValue = static_cast<QCheckBox*>(FControl.data())->isChecked(); break;
    case ctRadioButton: FValue = static_cast<QRadioButton*>(FControl.data())->isChecked(); break;
    case ctNone: break;
    }
  }
  return FValue;
}

void TControlItem::Assign(TControlItem& Source)
{
  // The copy points at the same widgets as the source until ClearControlRef is called. SetValue
  // comes last because it needs the type, lists and control pointer copied before it.
  ControlType = Source.ControlType;
  Description = Source.Description;
  KeyField = Source.KeyField;
  ListField = Source.ListField;
  Items = Source.Items;
  Values = Source.Values;
  ControlPosition.Assign(Source.ControlPosition);
  FControl = Source.FControl;
  FLabel = Source.FLabel;
  FLookupQuery = Source.FLookupQuery;
  SetValue(Source.GetValue());
}

void TControlItem::ClearControlRef()
{
  // Nothing is deleted here, as the widgets belong to their parent; FValue is kept for the next
  // CreateControl.
  FControl = nullptr;
  FLabel = nullptr;
  FLookupQuery.reset();
}

void TControlItem::CreateControl(QWidget* Parent)
{
  if (ControlType == ctNone)
    return;
  // Edits and combos go below their label: Top 10 with a label 15 high puts the control at 25.
  // Check boxes and radio buttons carry their own text.
  int top = ControlPosition.Top;
  if (ControlType == ctEdit || ControlType == ctComboBox) {
    FLabel = new QLabel(Description, Parent);
    FLabel->adjustSize();
    FLabel->move(ControlPosition.Left, ControlPosition.Top);
    top += FLabel->height();
  }
  QWidget* control = nullptr;
  switch (ControlType) {
  case ctEdit: control = new QLineEdit(Parent); break;
  case ctComboBox:
    if (DataBound()) {
      auto* combo = new QComboBox(Parent);
      FLookupQuery = std::shared_ptr<TQXSQuery>(OpenSQLQuery(Items.join(QLatin1Char('\n')), {}).release());
      for (TDataSet* q = FLookupQuery.get(); !q->Eof(); q->Next())
        combo->addItem(q->FieldByName(ListField)->AsString(), q->FieldByName(KeyField)->AsString());
      // Qt selects the first entry added to an empty combo, which would look like a choice by the
      // user.
      combo->setCurrentIndex(-1);
      control = combo;
    } else {
      auto* combo = new TClearableCombo(Parent);
      combo->addItems(Items);
      combo->setCurrentIndex(-1);
      control = combo;
    }
    break;
  case ctCheckbox: control = new QCheckBox(Description, Parent); break;
  case ctRadioButton: control = new QRadioButton(Description, Parent); break;
  case ctNone: break;
  }
  control->setGeometry(ControlPosition.Left, top, ControlPosition.Width, ControlPosition.Height);
  if (FLabel)
    FLabel->setBuddy(control);
  // Children added to a parent that is already visible stay hidden until shown.
  control->show();
  if (FLabel)
    FLabel->show();
  FControl = control;
  // Needs FControl to be set, since SetValue writes through it.
  if (FValue.isValid())
    SetValue(FValue);
}

// ---------------------------------------------------------------------------
// Collections

TControlItem* TControlItems::Add()
{
  FItems.push_back(std::make_unique<TControlItem>());
  return FItems.back().get();
}

void TControlItems::Assign(const TControlItems& Source)
{
  // Clearing first would destroy the items about to be copied.
  if (&Source == this)
    return;
  FItems.clear();
  for (const auto& item : Source.FItems)
    Add()->Assign(*item);
}

TSaveGroupBox::TSaveGroupBox(QWidget* Parent) : QGroupBox(Parent) { setObjectName(QStringLiteral("SaveGroupBox")); }

void TSaveGroupBox::DoSave()
{
  if (OnSave)
    OnSave(this);
}

void TSaveGroupBox::DoLoad(int IdFiltro)
{
  if (OnLoad)
    OnLoad(this, IdFiltro);
}

void TSaveGroupBox::CreateControls()
{
  for (int i = 0; i < FControlItems.Count(); ++i)
    FControlItems.GetItem(i)->CreateControl(this);
  // the box grows to hold its lowest control
  int fundo = 0;
  // QRect::bottom() is top + height - 1, hence the 1: a control at 40 with height 21 gives 61, and
  // a box height of 69.
  for (const QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    fundo = qMax(fundo, w->geometry().bottom() + 1);
  if (fundo > 0) {
    const int altura = fundo + 8;
    if (minimumHeight() < altura)
      setMinimumHeight(altura);
    if (height() < altura)
      resize(width(), altura);
  }
}

void TSaveGroupBox::ClearControlRefs()
{
  for (int i = 0; i < FControlItems.Count(); ++i)
    FControlItems.GetItem(i)->ClearControlRef();
}

TGroupItem* TGroupItems::Add()
{
  FItems.push_back(std::make_unique<TGroupItem>());
  // Ids come from a counter that Clear does not reset, so they are not positions and are not
  // reused.
  FItems.back()->ID = FNextId++;
  return FItems.back().get();
}

TGroupItem* TGroupItems::FindGroupItem(const QString& Description) const
{
  for (const auto& item : FItems)
    if (item->Description == Description)
      return item.get();
  return nullptr;
}

QString TFilterLookupItem::DisplayName() const
{
  if (!LookupTableName.isEmpty())
    return LookupTableName;
  if (!FieldName.isEmpty())
    return FieldName;
  return QStringLiteral("TFilterLookupItem");
}

TFilterLookupItem* TFilterLookups::Add()
{
  FItems.push_back(std::make_unique<TFilterLookupItem>());
  return FItems.back().get();
}
