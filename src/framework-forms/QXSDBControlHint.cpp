/*
 * Names the table column behind the control under the mouse while Ctrl and Shift are both down.
 * Check samples the form, keys and mouse, finds the bound control through ControlAt, and shows the
 * text built by Describe in one reused label. FLast remembers the control last described, so
 * repeated calls over the same control do no work while its label is up. The end of the file holds
 * a separate helper that changes the hint delay of one window through a proxy style.
 */
#include "QXSDBControlHint.h"
#include "QXSControls.h"
#include "QXSSQLUtils.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QMetaProperty>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProxyStyle>

TDBControlHint::TDBControlHint() = default;

TDBControlHint::~TDBControlHint() = default;

// The keys are asked from the window system, not taken from the last event, since this runs when
// no event may have arrived.
void TDBControlHint::Check() { Check(Screen->ActiveForm(), QGuiApplication::queryKeyboardModifiers(), QCursor::pos()); }

void TDBControlHint::Hide()
{
  FHint.reset();
  FLast = nullptr;
}

QWidget* TDBControlHint::ControlAt(QWidget* Form, const QPoint& GlobalPos)
{
  if (!Form)
    return nullptr;
  // With no bound control on the way up, the innermost widget is still returned, so a result here
  // does not prove a binding; callers test DataFieldOf again.
  QWidget* w = Form->childAt(Form->mapFromGlobal(GlobalPos));
  // From the innermost widget (an edit's or a grid's inner part) up to its control.
  for (QWidget* c = w; c && c != Form; c = c->parentWidget())
    if (!DataFieldOf(c).isEmpty())
      return c;
  return w;
}

namespace {

// The property Name of Control as QObject::property reads it: the one its class declares, else
// one set on the object itself. Where a class declares it is looked up once per class, and an
// object with no properties of its own answers without a search by name.
QVariant ControlProperty(const QWidget* Control, const char* Name, QHash<const QMetaObject*, int>& Declared)
{
  const QMetaObject* m = Control->metaObject();
  auto i = Declared.constFind(m);
  // A miss is cached too, as -1, so a class without the property is searched once.
  if (i == Declared.cend())
    i = Declared.insert(m, m->indexOfProperty(Name));
  if (*i >= 0)
    return m->property(*i).read(Control);
  return Control->dynamicPropertyNames().isEmpty() ? QVariant() : Control->property(Name);
}

}  // namespace

QString TDBControlHint::DataFieldOf(QWidget* Control)
{
  if (!Control)
    return QString();
  // A control with a link is answered by the link alone, even when its field name is empty; the
  // property is read only without one.
  if (auto* aware = dynamic_cast<IQXSDataAware*>(Control))
    if (TFieldDataLink* link = aware->GetDataLink())
      return link->FieldName();
  // Each property needs its own cache: the map is keyed by class alone and its indexes belong to
  // one name.
  static QHash<const QMetaObject*, int> declared;
  return ControlProperty(Control, "DataField", declared).toString();
}

TDataSource* TDBControlHint::DataSourceOf(QWidget* Control)
{
  if (!Control)
    return nullptr;
  if (auto* aware = dynamic_cast<IQXSDataAware*>(Control))
    if (TFieldDataLink* link = aware->GetDataLink())
      return link->DataSource();
  static QHash<const QMetaObject*, int> declared;
  // A missing property or one that holds no object gives a null pointer, which the cast passes on
  // as nullptr.
  return qobject_cast<TDataSource*>(ControlProperty(Control, "DataSource", declared).value<QObject*>());
}

QString TDBControlHint::Describe(QWidget* Control)
{
  QString text = DataFieldOf(Control);
  if (text.isEmpty())
    return QString();
  // A control may be bound to several fields: "A;B" becomes "A/B", only A is looked up, and the
  // result is the table of A followed by ".A/B". A single name is replaced below by the column of
  // its origin.
  text.replace(u';', u'/');
  TDataSource* src = DataSourceOf(Control);
  TDataSet* ds = src ? src->DataSet() : nullptr;
  if (!ds)
    return QString();
  TField* field = ds->FindField(text.section(u'/', 0, 0));
  if (!field)
    return QString();
  QString table, column;
  SplitFieldOrigin(field, table, column);
  if (!text.contains(u'/'))
    text = column;
  if (table.isEmpty())
    return QString();
  switch (field->FieldKind) {
  case fkData: return QStringLiteral("%1.%2").arg(table, text);
  case fkCalculated: return QStringLiteral("< campo calculado pelo sistema >");
  // A lookup field is described by the key fields that drive it, not by its own name.
  case fkLookup: return table + u'.' + field->KeyFields;
  default: return QString();
  }
}

void TDBControlHint::Check(TForm* ActiveForm, Qt::KeyboardModifiers Modifiers, const QPoint& GlobalPos)
{
  const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
  if (!ActiveForm || (Modifiers & both) != both) {
    Hide();
    return;
  }
  QWidget* control = ControlAt(ActiveForm, GlobalPos);
  if (!control || DataFieldOf(control).isEmpty()) {
    Hide();
    return;
  }
  // The label stays where it first appeared while the mouse moves within one control. A control
  // without a description has no label, so it is described anew at each call and can gain a hint
  // later.
  if (control == FLast && FHint)
    return;
  FLast = control;
  const QString description = Describe(control);
  if (description.isEmpty()) {
    FHint.reset();
    return;
  }
  // Created on first need and without a parent, so FHint is its sole owner.
  if (!FHint) {
    FHint = std::make_unique<QLabel>(nullptr, Qt::ToolTip);
    FHint->setObjectName(QStringLiteral("DBControlHint"));
    FHint->setAutoFillBackground(true);
    FHint->setBackgroundRole(QPalette::ToolTipBase);
    FHint->setForegroundRole(QPalette::ToolTipText);
    FHint->setWordWrap(true);
    FHint->setMargin(2);
    FHint->setMaximumWidth(300);
  }
  FHint->setText(description);
  // The label is reused, so its size must be computed again after each new text.
  FHint->adjustSize();
  FHint->move(GlobalPos);
  FHint->show();
}

namespace {

class TDicaPausaEstilo : public QProxyStyle {
public:
  explicit TDicaPausaEstilo(int Milissegundos) : FPausa(Milissegundos) {}
  int styleHint(StyleHint Dica, const QStyleOption* Opcao, const QWidget* Widget,
                QStyleHintReturn* Retorno) const override
  {
    if (Dica == SH_ToolTip_WakeUpDelay)
      return FPausa;
    return QProxyStyle::styleHint(Dica, Opcao, Widget, Retorno);
  }

private:
  int FPausa;
};

}  // namespace

void DefinePausaDicas(QWidget* Janela, int Milissegundos)
{
  auto* estilo = new TDicaPausaEstilo(Milissegundos);
  // QWidget::setStyle takes no ownership, so the window is made the parent that frees the style.
  estilo->setParent(Janela);
  Janela->setStyle(estilo);
  // a hint takes the style of the control under the mouse
  for (QWidget* w : Janela->findChildren<QWidget*>())
    w->setStyle(estilo);
}
