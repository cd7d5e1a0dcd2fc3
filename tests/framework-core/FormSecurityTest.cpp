/*
 * Moves the actions of data modules into one central list, finds them there by menu code and tag,
 * and links a button to the action that answers for it. The fixture registers a module whose
 * action has the form's Tag as its Category and the button's tag as its own Tag; LinkControl
 * matches on that pair. Rights are asked through the global UserRightProc, which a Rights object
 * replaces while it lives.
 */
#include "QXSApplication.h"
#include "UiScript.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Forms.h"
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Owner frees the action while List merely holds it, so an action can change lists later and still
// be freed by its module.
TAction* NewAction(QObject* Owner, TActionList* List, const char* Category, int Tag, const char* Name)
{
  auto a = new TAction(Owner);
  a->SetName(QLatin1String(Name));
  a->Category = QLatin1String(Category);
  a->Tag = Tag;
  a->SetActionList(List);
  return a;
}

// The user's rights for the test: the codes asked, and a grant table.
class Rights {
public:
  explicit Rights(QList<QPair<int, int>> Granted) : FGranted(std::move(Granted))
  {
    FSaved = UserRightProc;
    // The lambda holds this, so the object must stay alive and in place while rights are asked.
    UserRightProc = [this](int Code, int Index) {
      Asked << qMakePair(Code, Index);
      return FGranted.contains(qMakePair(Code, Index));
    };
  }
  // Putting the saved procedure back matters beyond one test: a later one asserts that
  // UserRightProc is empty.
  ~Rights() { UserRightProc = FSaved; }
  QList<QPair<int, int>> Asked;

private:
  QList<QPair<int, int>> FGranted;
  TUserRightProc FSaved;
};

TEST(FormSecurity, DataModulesHandTheirActionsToTheCentralList)
{
  qxui::App();
  TQXSFormSecurity security;
  TDataModule module;
  auto menus = new TActionList(&module);
  auto other = new TActionList(&module);
  TAction* novo = NewAction(&module, menus, "100007", 1, "acnNovo");
  TAction* copia = NewAction(&module, menus, "100007", 1, "acnNovoCopia");  // same codes, later
  TAction* zero = NewAction(&module, other, "0", 4, "acnZero");
  TActionList loose;  // a list of no data module stays where it is
  TAction* solta = NewAction(&module, &loose, "100008", 1, "acnSolta");

  security.RegisterDataModule(&module);
  EXPECT_EQ(menus->ActionCount(), 0);
  EXPECT_EQ(other->ActionCount(), 0);
  // Lists are taken in the order they were created and keep their inner order: novo and copia from
  // menus, then zero from other.
  EXPECT_EQ(security.ActionList()->ActionsList(), (QList<TAction*>{novo, copia, zero}));
  EXPECT_EQ(novo->parent(), &module);  // still freed by its module
  EXPECT_EQ(solta->ActionList(), &loose);

  // Both codes must match exactly: 1000070 merely begins with the digits of 100007, and 100008/1
  // is still in the loose list at this point.
  const struct {
    int MenuCode, Tag;
    TAction* Expected;
  } finds[] = {
      {100007, 1, novo}, {0, 4, zero}, {100007, 2, nullptr}, {1000070, 1, nullptr}, {100008, 1, nullptr},
  };
  for (const auto& f : finds)
    EXPECT_EQ(security.FindAction(f.MenuCode, f.Tag), f.Expected) << f.MenuCode << "/" << f.Tag;

  security.MoveActions(&loose);
  EXPECT_EQ(security.FindAction(100008, 1), solta);
  EXPECT_EQ(loose.ActionCount(), 0);

  delete novo;  // a freed action leaves the central list
  EXPECT_EQ(security.FindAction(100007, 1), copia);
  security.MoveActions(nullptr);
  security.RegisterDataModule(nullptr);
  // Three remain: copia, zero and solta; the two null calls changed nothing.
  EXPECT_EQ(security.ActionList()->ActionCount(), 3);
}

class LinkedButtons : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The form's Tag is the menu code; LinkControl pairs it with the button's tag 2 to find the
    // central action.
    Form.Tag = 100007;
    Central = NewAction(&Module, List, "100007", 2, "acnIncluir");
    Central->SetHint(QStringLiteral("Incluir registro"));
    Central->SetCaption(QStringLiteral("Incluir"));
    Central->OnExecute = [this](TAction*) { ++CentralRuns; };
    Central->OnUpdate = [this](TAction* Sender) { Updated << Sender; };
    Security.RegisterDataModule(&Module);

    Button = new QPushButton(QStringLiteral("&Novo"), &Form);
    SetComponentTag(Button, 2);
    SetControlOnClick(Button, [this] { ++Clicks; });
  }

  QApplication* App = qxui::App();  // before the form
  // Members are destroyed in reverse order: the form with its button, then the module with its
  // actions, then Security, so the actions are freed while the central list still exists.
  TQXSFormSecurity Security;
  TDataModule Module;
  TActionList* List = new TActionList(&Module);
  TAction* Central = nullptr;
  TForm Form;
  QPushButton* Button = nullptr;
  int Clicks = 0;
  int CentralRuns = 0;
  QList<TAction*> Updated;
};

TEST_F(LinkedButtons, TheButtonTakesTheUsersRightAndTheCentralActionsHintButKeepsItsCaptionAndClick)
{
  // The second pass links the same button again, so the right has to be asked anew and the earlier
  // enabled state replaced.
  for (bool granted : {true, false}) {
    SCOPED_TRACE(granted ? "granted" : "denied");
    Rights rights(granted ? QList<QPair<int, int>>{{100007, 2}} : QList<QPair<int, int>>{});
    Clicks = 0;
    Updated.clear();
    Security.LinkControl(&Form, Button);
    EXPECT_EQ(rights.Asked, (QList<QPair<int, int>>{{100007, 2}}));

    TAction* linked = ControlAction(Button);
    ASSERT_NE(linked, nullptr);
    EXPECT_NE(linked, Central);
    EXPECT_EQ(linked->parent(), &Form);
    EXPECT_EQ(linked->ActionList(), nullptr);
    EXPECT_EQ(linked->Category, QStringLiteral("100007"));
    EXPECT_EQ(linked->Tag, 2);
    EXPECT_EQ(linked->Hint(), QStringLiteral("Incluir registro"));
    EXPECT_EQ(Button->toolTip(), QStringLiteral("Incluir registro"));
    EXPECT_EQ(Button->text(), QStringLiteral("&Novo"));
    EXPECT_EQ(Button->isEnabled(), granted);

    Button->click();
    EXPECT_EQ(Clicks, granted ? 1 : 0);  // the button's own handler, never the central action's
    EXPECT_EQ(CentralRuns, 0);
    // the central update handler runs for the new action; what it changes keeps the caption
    linked->Update();
    // The handler gets the linked action as Sender, not the central action it was taken from.
    EXPECT_EQ(Updated.last(), linked);
    linked->SetEnabled(!granted);
    EXPECT_EQ(Button->isEnabled(), !granted);
    EXPECT_EQ(Button->text(), QStringLiteral("&Novo"));
  }
}

TEST_F(LinkedButtons, WithoutAnAnsweringActionTheButtonStaysAsItWas)
{
  {
    // The inner block ends the life of rights, which empties UserRightProc again for the second
    // half of the test.
    Rights rights({});
    auto other = new QPushButton(QStringLiteral("Outro"), &Form);
    SetComponentTag(other, 3);  // no central action for (100007, 3)
    Security.LinkControl(&Form, other);
    Security.LinkControl(&Form, nullptr);
    EXPECT_EQ(ControlAction(other), nullptr);
    EXPECT_TRUE(other->isEnabled());
    // The action is looked up before the right is asked, so without an action no question is put.
    EXPECT_TRUE(rights.Asked.isEmpty());
  }

  // nobody installed the user's rights: denied
  ASSERT_FALSE(UserRightProc);
  EXPECT_FALSE(UserHasRight(100007, 2));
  Security.LinkControl(&Form, Button);
  EXPECT_FALSE(Button->isEnabled());
  ASSERT_NE(ControlAction(Button), nullptr);
}

TEST(FormSecurity, TheProgramHasOneCentralList)
{
  ASSERT_NE(QXSFormSecurity(), nullptr);
  EXPECT_EQ(QXSFormSecurity(), QXSFormSecurity());
}

}  // namespace
