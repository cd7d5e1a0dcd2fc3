/*
 * Checks that creating TdmGblActions moves its actions into the central list of form security,
 * where they are found by code and tag, and that destroying it takes them out again. A second test
 * links buttons to those actions: the form's tag gives the code, the button's tag the index, and
 * UserRightProc decides whether the pair is granted.
 */
#include "QXSApplication.h"
#include "QXSGblActions.h"
#include "UiScript.h"
#include "ui/ComponentTag.h"
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

int CentralCount(const QString& Category)
{
  int n = 0;
  // Category holds the code as text; the comparison adds 1 or 0 to the count.
  for (TAction* a : QXSFormSecurity()->ActionList()->ActionsList())
    n += a->Category == Category;
  return n;
}

}  // namespace

TEST(GblActions, CreationHandsEveryRightActionToFormSecurity)
{
  qxui::App();
  TActionList* central = QXSFormSecurity()->ActionList();
  // The list is shared by the program and may already hold actions, so the end is compared with
  // this count, not with zero.
  const int before = central->ActionCount();
  {
    // The inner block destroys the module before the final count is taken.
    TdmGblActions dm;
    EXPECT_EQ(dm.actMissing->ActionCount(), 0);  // all moved to the central list
    EXPECT_EQ(dm.actFormulas->ActionCount(), 0);

    const struct {
      int Code, Tag;
      const char* Hint;  // nullptr: no action
    } cases[] = {
        {811001015, 2, "Excluir Paises"},
        {800000010, 1, "Incluir Coligadas"},
        {800000010, 2, nullptr},
        {800000010, 3, "Editar Coligadas"},
        {800000003, 4, "Preencher intervalo de Cotações"},
        {100018, 3, "Editar Usuários"},
        {100012, 2, "Remover fórmula"},
        {805001009, 1, "Inserir Classificação de Centro de Custos"},
        {100026, 5, "Editar Sentenças SQL na planilha"},  // the spreadsheet menu's code
        {800000013, 1, nullptr},
        {100068, 10, "Proteger o Cubo com Senha"},
        {100068, 5, nullptr},  // the export actions come with the menus
        {800000902, 4, "Exclusão em bloco de relatórios gerados"},
    };
    for (const auto& c : cases) {
      TAction* a = QXSFormSecurity()->FindAction(c.Code, c.Tag);
      if (!c.Hint) {
        EXPECT_EQ(a, nullptr) << c.Code << "/" << c.Tag;
        continue;
      }
      ASSERT_NE(a, nullptr) << c.Code << "/" << c.Tag;
      EXPECT_EQ(a->Hint(), QString::fromUtf8(c.Hint));
    }

    // Called twice to show that recreating replaces the cube actions: the count is 11, where
    // appending would leave duplicates. Tag 7, an export action, can be found after it.
    dm.RecreateCubeActions();
    dm.RecreateCubeActions();
    EXPECT_EQ(CentralCount(QStringLiteral("100068")), 11);
    ASSERT_NE(QXSFormSecurity()->FindAction(100068, 7), nullptr);
    EXPECT_EQ(QXSFormSecurity()->FindAction(100068, 7)->Hint(), QStringLiteral("Exportar Cubo para o Excel ou Texto "));
  }
  EXPECT_EQ(central->ActionCount(), before);  // the module's actions went with it
}

TEST(GblActions, LinkedButtonsTakeRightAndHintAndNoUserNameGrantsARight)
{
  qxui::Script s;
  TdmGblActions dm;
  const TUserRightProc saved = UserRightProc;
  // Grants a single right, index 2 of code 100012, and refuses all others.
  UserRightProc = [](int Code, int Index) { return Code == 100012 && Index == 2; };

  TForm form;
  SetComponentTag(&form, 100012);
  QPushButton btnExcluir(QStringLiteral("&Excluir"), &form);
  SetComponentTag(&btnExcluir, 2);
  int removed = 0;
  // Set before linking, so the click below also proves that linking keeps the button's own
  // handler.
  SetControlOnClick(&btnExcluir, [&] { ++removed; });
  QXSFormSecurity()->LinkControl(&form, &btnExcluir);
  ASSERT_NE(ControlAction(&btnExcluir), nullptr);
  // The hint comes from the action found under 100012/2, while the button keeps its own caption.
  EXPECT_EQ(btnExcluir.toolTip(), QStringLiteral("Remover fórmula"));
  EXPECT_EQ(btnExcluir.text(), QStringLiteral("&Excluir"));
  EXPECT_TRUE(btnExcluir.isEnabled());
  ControlAction(&btnExcluir)->Update();  // not SQL Server 6: the right stands
  EXPECT_TRUE(btnExcluir.isEnabled());
  btnExcluir.click();
  EXPECT_EQ(removed, 1);

  // profile rights refused stay refused, whoever the user is
  TForm perfis;
  SetComponentTag(&perfis, 100017);
  QPushButton btnNovo(QStringLiteral("&Novo"), &perfis);
  SetComponentTag(&btnNovo, 1);
  QXSFormSecurity()->LinkControl(&perfis, &btnNovo);
  UsuarioAtual.CodUsuario = QStringLiteral("suporteqx");  // the built-in user
  ASSERT_TRUE(QXSApplication()->IsUsuarioEspecial());
  ControlAction(&btnNovo)->Update();
  // The pair is 100017/1, which the procedure refuses; being the special user does not override
  // that.
  EXPECT_FALSE(btnNovo.isEnabled());
  UsuarioAtual.CodUsuario.clear();
  UserRightProc = saved;
}
