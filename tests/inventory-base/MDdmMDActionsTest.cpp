/*
 * Checks the catalogue of rights that TdmMDActions adds to the central action list reached through
 * QXSFormSecurity(). One test looks up a sample of rights by menu code and number and proves that
 * no such pair repeats; the other follows the module's lifetime, from joining the list to leaving
 * it. That list outlives each module, so a module must be destroyed before the next test counts or
 * searches.
 */
#include "MDdmMDActions.h"
#include "QXSApplication.h"
#include "UiScript.h"
#include "ui/Actions.h"
#include <QtCore/QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts by parent, because the central list may also hold actions that other owners put there.
int MDActionsNaLista(const TdmMDActions& M)
{
  int n = 0;
  for (TAction* a : QXSFormSecurity()->ActionList()->ActionsList())
    if (a->parent() == &M)
      ++n;
  return n;
}

// Every right is found by its menu code and number with its name and hint.
TEST(MDActions, RightsAreFoundByMenuCodeAndNumber)
{
  qxui::App();
  TdmMDActions m;
  // Both totals are pinned: adding or removing a right means changing 306 here and in the later
  // checks of this file.
  EXPECT_EQ(m.Listas().size(), 79);
  EXPECT_EQ(m.Acoes().size(), 306);
  // Texts are compared exactly, spelling and blanks included. An empty hint is an expected value
  // too, not a check left out.
  const struct {
    int Codigo, Numero;
    const char* Nome;
    const char* Dica;
  } casos[] = {
      {809001040, 1, "actLocaisDeEstoqueInserir", "Inserir Locais de Estoque"},
      {809001040, 3, "actLocaisDeEstoqueEditar", "Editar Locais de Estoque"},
      {907, 2, "actFamiliaRermover", "Remover família"},
      {809001090, 3, "actTabClass4Editar", "Editartabela classificação4"},
      {820, 2, "actNaturezaOperacaoRemover", "Remover Natureza Fiscal"},
      {976, 3, "actReducaoZEditar", "Editar  Redução Z"},
      {815001020, 1, "actInssIncluir", ""},
      {890, 2, "Action2", "Remover motivos cancelamento"},
      {948, 1, "actLctProdInserir", "Inserir status lote produto"},
      {947, 1, "actLtProdInserir", "Inserir status lote produto"},
      {815001140, 3, "actNaturezaOrcamentoEditar", "Editar Natureza do Orçamento "},
      {802, 7, "actMovComprasEnviaOrdemDeCompra", "Envio de Ordem de Compra via e-mail"},
      {803, 3, "actMovVendasEditar", "Editar Movs. Vendas"},
      {804, 11, "actMovTransDesaprovar", "Desaprovar Movimentos / Itens de transferência"},
      {809002000, 4, "actReajustePreco", "Reajustar Preços de Produto"},
      {815, 4, "actProdutosAlterar", "Alterar Campos de Produtos"},
      {979, 2, "actAlterarIRRF", "Alteração de IRRF"},
      {815001160, 4, "actProcAgrupaCCustoMnt", "Processo de Manutenção do Agrupamento Centro de Custo"},
      {815001090, 3, "actVeiculosAlterar", "Alterar Veículos"},
      {815001080, 3, "actMotivoRefEditar", "Editar Motivo de Referência"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TAction* a = QXSFormSecurity()->FindAction(c.Codigo, c.Numero);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), QString::fromLatin1(c.Nome));
    EXPECT_EQ(a->Hint(), QString::fromUtf8(c.Dica));
  }
  // no right where the module has none; a right without category is never found
  EXPECT_EQ(QXSFormSecurity()->FindAction(803, 7), nullptr);
  EXPECT_EQ(QXSFormSecurity()->FindAction(809002010, 1), nullptr);
  // a menu code and a number always name one right
  QSet<QString> chaves;
  for (TAction* a : m.Acoes()) {
    // The slash keeps the pairs apart: without it, category 80 with number 31 and category 803
    // with number 1 would both give 8031.
    const QString chave = a->Category + u'/' + QString::number(a->Tag);
    EXPECT_FALSE(chaves.contains(chave)) << a->Name().toStdString();
    chaves.insert(chave);
  }
  // A set keeps one copy of equal keys, so 306 keys from 306 actions means that none was repeated.
  EXPECT_EQ(chaves.size(), 306);
}

// The actions join the central list when the module is made and leave it when it goes;
// the next module adds its own.
TEST(MDActions, ActionsLeaveTheCentralListWithTheModule)
{
  qxui::App();
  // Taken as a baseline instead of assuming an empty list, so the check after the reset holds
  // whatever was registered before.
  const int antes = QXSFormSecurity()->ActionList()->ActionCount();
  auto m = std::make_unique<TdmMDActions>();
  EXPECT_EQ(MDActionsNaLista(*m), 306);
  // A list may exist and still carry no actions of its own.
  EXPECT_EQ(m->Lista(QStringLiteral("actCompras"))->ActionCount(), 0);
  EXPECT_EQ(TdmMDActions::CodigoLista(m->Lista(QStringLiteral("actOrcAgrupaCCusto"))), 815001090);
  m.reset();
  EXPECT_EQ(QXSFormSecurity()->ActionList()->ActionCount(), antes);
  // The lookup must give null here; a leftover entry would point to a destroyed action.
  EXPECT_EQ(QXSFormSecurity()->FindAction(809001040, 1), nullptr);
  m = std::make_unique<TdmMDActions>();
  EXPECT_EQ(MDActionsNaLista(*m), 306);
}

}  // namespace
