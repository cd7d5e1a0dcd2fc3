/*
 * Checks that a widget has only a bare accessibility interface, without a role, while no assistive
 * technology listens, and a complete one once QAccessible is active. A single test takes the same
 * widgets through the whole cycle: changes made unheard, listening switched on, a widget created
 * meanwhile, and listening switched off again. The phases depend on their order, since each starts
 * from the interfaces that the one before it left behind.
 */
#include "UiScript.h"
#include "ui/Forms.h"
#include <QtGui/QAccessible>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Ends the test with no assistive technology listening, whatever it expects.
struct ListeningScope {
  // The active flag belongs to the whole process, and a failed ASSERT_NE returns from the test at
  // once; a destructor resets it on that path too.
  ~ListeningScope() { QAccessible::setActive(false); }
};

// Text selects which accessible string is compared with Expected: the edit gives its content as
// Value, the other widgets their caption as Name.
struct Described {
  const char* What;
  QWidget* Widget;
  QAccessible::Role Role;
  QAccessible::Text Text;
  QString Expected;
};

}  // namespace

TEST(Accessibility, WidgetsChangedUnheardAreDescribedWholeOnceListenedTo)
{
  qxui::App();
  ListeningScope scope;
  QAccessible::setActive(false);
  TForm form;
  auto* box = new QVBoxLayout(&form);
  auto* edit = new QLineEdit(QStringLiteral("Pedreira"), &form);
  auto* button = new QPushButton(QStringLiteral("Gravar"), &form);
  auto* label = new QLabel(QStringLiteral("Filial:"), &form);
  auto* check = new QCheckBox(QStringLiteral("Ativo"), &form);
  for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(button), static_cast<QWidget*>(label),
                     static_cast<QWidget*>(check)})
    box->addWidget(w);
  // each reports a change while nobody listens
  edit->setReadOnly(true);
  // Read-only stops the user's typing, not setText, so this change takes effect.
  edit->setText(QStringLiteral("Pedreira Norte"));
  button->setText(QStringLiteral("Gravar tudo"));
  label->setText(QStringLiteral("Filial de destino:"));
  check->setChecked(true);
  form.Show();
  QCoreApplication::processEvents();

  const std::vector<Described> cases = {
      {"edit", edit, QAccessible::EditableText, QAccessible::Value, QStringLiteral("Pedreira Norte")},
      {"button", button, QAccessible::Button, QAccessible::Name, QStringLiteral("Gravar tudo")},
      {"label", label, QAccessible::StaticText, QAccessible::Name, QStringLiteral("Filial de destino:")},
      {"check", check, QAccessible::CheckBox, QAccessible::Name, QStringLiteral("Ativo")},
  };
  for (const Described& c : cases) {
    // Even unheard, a query must return an interface that belongs to the right widget; only its
    // role is withheld.
    QAccessibleInterface* unheard = QAccessible::queryAccessibleInterface(c.Widget);
    ASSERT_NE(unheard, nullptr) << c.What;
    EXPECT_EQ(unheard->object(), c.Widget) << c.What;
    EXPECT_EQ(unheard->role(), QAccessible::NoRole) << c.What;
  }

  QAccessible::setActive(true);
  for (const Described& c : cases) {
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(c.Widget);
    ASSERT_NE(heard, nullptr) << c.What;
    EXPECT_EQ(heard->object(), c.Widget) << c.What;
    EXPECT_EQ(heard->role(), c.Role) << c.What;
    EXPECT_EQ(heard->text(c.Text), c.Expected) << c.What;
    // Asking again must return the same object, so a caller's pointer is not replaced by each
    // query.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(c.Widget), heard) << c.What << ": kept";
  }
  QAccessibleInterface* heardEdit = QAccessible::queryAccessibleInterface(edit);
  ASSERT_NE(heardEdit->textInterface(), nullptr);
  // "Pedreira Norte" has 8 + 1 + 5 = 14 characters; 8 would mean the text from before the unheard
  // change.
  EXPECT_EQ(heardEdit->textInterface()->characterCount(), 14);
  EXPECT_TRUE(heardEdit->state().readOnly);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(check)->state().checked);

  // a widget made while listened to is described whole at once
  auto* later = new QPushButton(QStringLiteral("Cancelar"), &form);
  later->setText(QStringLiteral("Cancelar tudo"));
  QAccessibleInterface* laterIface = QAccessible::queryAccessibleInterface(later);
  ASSERT_NE(laterIface, nullptr);
  EXPECT_EQ(laterIface->role(), QAccessible::Button);
  EXPECT_EQ(laterIface->text(QAccessible::Name), QStringLiteral("Cancelar tudo"));

  // once nobody listens again, a new widget is bare again; those described stay whole
  QAccessible::setActive(false);
  auto* unheardLater = new QLabel(QStringLiteral("Série:"), &form);
  unheardLater->setText(QStringLiteral("Subsérie:"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(unheardLater)->role(), QAccessible::NoRole);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::Button);
  // a bare interface goes with its widget
  delete unheardLater;
  // A deleted child leaves its parent's list, so the form does not delete it a second time.
  delete later;
  form.Hide();
}
