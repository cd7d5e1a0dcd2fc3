/*
 * Checks the filter component on its own, with a fake dialog host in place of the real window. It
 * covers the parsing of complementary field lines, what Execute stores for each outcome of the
 * dialog, and how GetClausula and DoNeedCondition answer without a window. The host is a global
 * registration, so tests install it through a scope object that puts the former one back.
 */
#include "DlgFiltro.h"
#include "UiScript.h"
#include "core/Exception.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(FilterComponent, ComplementaryFieldLines)
{
  // With a colon, the part before the comma lists stored values and the part after it their shown
  // texts; without one, the parts after the comma are names. Text after "*" is the master table.
  // "X," gives one empty name, not an empty list.
  struct Caso {
    const char* Linha;
    const char* Campo;
    const char* Valores;
    const char* Exibir;
    QStringList Nomes;
    const char* Master;
    bool Lista;
  } casos[] = {
      {"PESSOAFISOUJUR:J;F,Jurídica;Física", "PESSOAFISOUJUR", "J;F", "Jurídica;Física", {}, "", true},
      {"IDNAT,CODNAT,NOME", "IDNAT", "", "", {S("CODNAT"), S("NOME")}, "", false},
      {"CODCFO,NOME*FCFO", "CODCFO", "", "", {S("NOME")}, "FCFO", false},
      {"TIPO:A;B,Um;Dois*TTIPO", "TIPO", "A;B", "Um;Dois", {}, "TTIPO", true},
      {"SOZINHO", "SOZINHO", "", "", {}, "", false},
      {"X,", "X", "", "", {QString()}, "", false},
  };
  for (const Caso& c : casos) {
    const TComplemento r = ParseComplemento(S(c.Linha));
    EXPECT_EQ(r.Campo, S(c.Campo)) << c.Linha;
    EXPECT_EQ(r.Valores, S(c.Valores)) << c.Linha;
    EXPECT_EQ(r.ValoresExibir, S(c.Exibir)) << c.Linha;
    EXPECT_EQ(r.Nomes, c.Nomes) << c.Linha;
    EXPECT_EQ(r.MasterTable, S(c.Master)) << c.Linha;
    EXPECT_EQ(r.TemValores, c.Lista) << c.Linha;
  }
  QStringList l{S("velho")};
  // The old content of the list is replaced, and empty pieces are kept even at the end, so "a;;b;"
  // gives four.
  SplitByChar(S("a;;b;"), QLatin1Char(';'), l);
  EXPECT_EQ(l, QStringList({S("a"), QString(), S("b"), QString()}));
}

// A stored-filter dialog that answers with a fixed outcome.
struct FakeHost : TFilterDialogHost {
  TResult Result = frClosed;
  QString Clausula, Nome;
  int Id = 0;
  bool Falha = false;
  // Fills all three outputs whatever the result, so the tests can see which of them the component
  // takes for each outcome.
  TResult Execute(TDlgFiltro*, QString& C, QString& N, int& I) override
  {
    C = Clausula;
    N = Nome;
    I = Id;
    return Result;
  }
  // The text returned shows which OriginBased setting was in force when the host was called.
  QString BuildClausula(TDlgFiltro* F, int) override
  {
    if (Falha)
      throw Exception(S("quebrou"));
    return F->OriginBased ? S("(TMOV.NUMERO = 1)") : S("(NUMERO = 1)");
  }
};

struct HostScope {
  explicit HostScope(TFilterDialogHost* H) : Old(SetFilterDialogHost(H)) {}
  // The host is a local of the test, so the registration must end before it does: declare the
  // scope after the host.
  ~HostScope() { SetFilterDialogHost(Old); }
  TFilterDialogHost* Old;
};

TEST(FilterComponent, ExecuteOutcomes)
{
  qxui::App();
  QObject form;
  form.setObjectName(S("fvLotes"));
  TDlgFiltro filtro(&form);
  filtro.SetName(S("DlgFiltro"));
  filtro.CodColigada = S("1");
  filtro.CodAplicacao = S("T");
  {
    qxui::Script script;
    // TableInSelect is still empty, so both calls show this message and stop before any host is
    // needed.
    script.Answer(mrOk, S("A propriedade \"TableInSelect\" deve ser definida"));
    EXPECT_FALSE(filtro.Execute());
    script.Answer(mrOk, S("A propriedade \"TableInSelect\" deve ser definida"));
    EXPECT_EQ(filtro.GetClausula(1, true), QString());
  }
  filtro.TableInSelect = S("TMOV");
  FakeHost host;
  HostScope scope(&host);
  host.Result = TFilterDialogHost::frApplied;
  host.Clausula = S("(A = 1)");
  host.Nome = S("Meus");
  host.Id = 4;
  EXPECT_TRUE(filtro.Execute());
  EXPECT_EQ(filtro.ComponentId(), S("1.T.fvLotes.DlgFiltro"));
  EXPECT_EQ(filtro.Clausula, S("(A = 1)"));
  EXPECT_EQ(filtro.FilterName, S("Meus"));
  EXPECT_EQ(filtro.IdFiltro, 4);

  // Closing empties the condition but leaves the name and id of the last filter applied.
  host.Result = TFilterDialogHost::frClosed;
  host.Clausula.clear();
  EXPECT_FALSE(filtro.Execute());
  EXPECT_EQ(filtro.Clausula, QString());
  EXPECT_EQ(filtro.FilterName, S("Meus"));
  EXPECT_EQ(filtro.IdFiltro, 4);

  host.Result = TFilterDialogHost::frTodos;
  host.Clausula = S("(B = 2)");
  filtro.OnComponentId = [](QString& Id) { Id += S(".x"); };
  EXPECT_TRUE(filtro.Execute());
  EXPECT_EQ(filtro.Clausula, QString());
  EXPECT_EQ(filtro.FilterName, S("Todos"));
  EXPECT_EQ(filtro.IdFiltro, 0);
  EXPECT_EQ(filtro.ComponentId(), S("1.T.fvLotes.DlgFiltro.x"));
}

TEST(FilterComponent, GetClausulaWithoutWindow)
{
  TDlgFiltro filtro;
  filtro.TableInSelect = S("TMOV");
  filtro.CamposComplementares = {S("IDNAT,CODNAT,NOME")};
  FakeHost host;
  HostScope scope(&host);
  EXPECT_EQ(filtro.GetClausula(1, true), S("(TMOV.NUMERO = 1)"));
  ASSERT_EQ(filtro.Complementos().size(), 1u);
  EXPECT_EQ(filtro.GetClausula(1, false), S("(NUMERO = 1)"));
  EXPECT_FALSE(filtro.OriginBased);  // keeps the new value
  // Passing true does not turn OriginBased back on after the call with false, so the field stays
  // unqualified.
  EXPECT_EQ(filtro.GetClausula(1, true), S("(NUMERO = 1)"));
  host.Falha = true;
  EXPECT_EQ(filtro.GetClausula(1, true), QString());  // failures give no condition, no message
  EXPECT_EQ(filtro.Complementos().size(), 1u);  // parsed once

  int carregou = 0;
  filtro.OnLoad = [&](QObject*, int Id) { carregou = Id; };
  // Without a handler for the condition, OnLoad is not called either; once one is set, both run
  // and OnLoad receives the id 3.
  EXPECT_EQ(filtro.DoNeedCondition(3), QString());
  EXPECT_EQ(carregou, 0);
  filtro.OnNeedCodition = [](QString& C) { C = S("X = 1"); };
  EXPECT_EQ(filtro.DoNeedCondition(3), S("X = 1"));
  EXPECT_EQ(carregou, 3);
}

}  // namespace
