/*
 * Exercises actions by themselves, in lists and attached to a button. An action belongs to one
 * list at a time, decides through its update handler whether it may run, and lends a button its
 * caption, hint and enabled state. The tests also destroy lists and actions while they are linked,
 * since the side that remains must drop the link.
 */
#include "UiScript.h"
#include "core/Exception.h"
#include "ui/Actions.h"
#include "ui/Forms.h"
#include <QtWidgets/QPushButton>
#include <memory>

TEST(Actions, ListMembershipFollowsTheActionAndOutlivesNeither)
{
  qxui::App();
  QObject owner;
  auto a = new TAction(&owner);
  auto b = new TAction(&owner);
  {
    TActionList first, second;
    a->SetActionList(&first);
    b->SetActionList(&first);
    ASSERT_EQ(first.ActionCount(), 2);
    EXPECT_EQ(first.Actions(1), b);

    a->SetActionList(&second);  // moves
    EXPECT_EQ(first.ActionCount(), 1);
    EXPECT_EQ(second.ActionCount(), 1);
    EXPECT_EQ(a->ActionList(), &second);

    delete b;  // a freed action leaves its list
    EXPECT_EQ(first.ActionCount(), 0);
  }
  EXPECT_EQ(a->ActionList(), nullptr);  // the list went, the action stays
}

TEST(Actions, ExecuteRunsOnlyWhenEnabledAfterUpdate)
{
  qxui::App();
  TAction a;
  int runs = 0;
  bool allow = false;
  a.OnExecute = [&](TAction*) { ++runs; };
  // Execute calls this before it looks at the enabled state. The first call therefore disables the
  // action and runs nothing; the second enables it again and runs the handler, leaving runs at 1.
  a.OnUpdate = [&](TAction* s) { s->SetEnabled(allow); };
  EXPECT_FALSE(a.Execute());
  allow = true;
  EXPECT_TRUE(a.Execute());
  EXPECT_EQ(runs, 1);

  TAction empty;
  // With no handler there is nothing to run, and Execute reports false.
  EXPECT_FALSE(empty.Execute());
}

TEST(Actions, ButtonFollowsItsActionAndClicksRunIt)
{
  qxui::Script s;
  QPushButton btn(QStringLiteral("&Novo"));
  int own = 0, byAction = 0;
  SetControlOnClick(&btn, [&] { ++own; });
  btn.click();
  EXPECT_EQ(own, 1);
  ASSERT_TRUE(ControlOnClick(&btn));

  auto a = std::make_unique<TAction>();
  a->SetCaption(QStringLiteral("Incluir"));
  a->SetHint(QStringLiteral("Inclui um registro"));
  a->OnExecute = [&](TAction*) { ++byAction; };
  SetControlAction(&btn, a.get());
  EXPECT_EQ(ControlAction(&btn), a.get());
  EXPECT_EQ(btn.text(), QStringLiteral("Incluir"));
  EXPECT_EQ(btn.toolTip(), QStringLiteral("Inclui um registro"));

  // While an action is attached, its handler runs in place of the button's own, so own stays at 1.
  btn.click();
  EXPECT_EQ(byAction, 1);
  EXPECT_EQ(own, 1);

  a->SetEnabled(false);
  EXPECT_FALSE(btn.isEnabled());
  a->SetEnabled(true);

  // an error in the handler is shown, not thrown through the event loop
  a->OnExecute = [](TAction*) { throw Exception(QStringLiteral("Sem direito")); };
  // The answer is prepared first because the message appears during the click.
  s.Answer(mrOk, QStringLiteral("Sem direito"));
  btn.click();
  EXPECT_EQ(s.Shown().size(), 1);

  a.reset();  // the button forgets a freed action and runs its own handler again
  EXPECT_EQ(ControlAction(&btn), nullptr);
  btn.click();
  EXPECT_EQ(own, 2);
}
