// The rules of a nature record: the field checks as typed, the Portuguese completeness of
// the selection rules, the guard of a deactivation and the natures with the same rules.
#include "NaturezaModuloFixture.h"
#include "PlenorbQX.h"
#include "UiScript.h"
#include "core/Exception.h"
#include <functional>

namespace {

class RegrasNaturezaDb : public NaturezaModuloDb {
protected:
  void SetUp() override
  {
    NaturezaModuloDb::SetUp();
    for (const char* g : {"1", "3", "6"})
      Natureza(QString::fromLatin1(g).toInt() + 1, QString::fromLatin1(g), 1, 1);
  }
};

// Sets the installation country for the life of the object.
class RegrasPais {
public:
  explicit RegrasPais(const char* Pais) { PlenorbQX()->SetPais(QString::fromLatin1(Pais)); }
  ~RegrasPais() { PlenorbQX()->SetPais(QString()); }
};

using TRegrasValores = QList<QPair<const char*, QVariant>>;

// Each case types its values into a new nature, in order; the last one may be refused.
TEST_P(RegrasNaturezaDb, FieldRulesAsTyped)
{
  const struct {
    const char* Nome;
    TRegrasValores Valores;
    const char* Erro;
    TRegrasValores Esperados;
  } casos[] = {
      {"exit to another state", {{"CODNAT", "6.102"}}, "", {{"TIPOMOVIMENTO", "S"}, {"ORIGEMDESTINO", "F"}}},
      {"entry from abroad", {{"CODNAT", "3.949"}}, "", {{"TIPOMOVIMENTO", "E"}, {"ORIGEMDESTINO", "E"}}},
      {"entry inside the state", {{"CODNAT", "1.102"}}, "", {{"TIPOMOVIMENTO", "E"}, {"ORIGEMDESTINO", "D"}}},
      {"typed kind kept", {{"TIPOMOVIMENTO", "E"}, {"CODNAT", "6.102"}}, "", {{"TIPOMOVIMENTO", "E"}}},
      {"first level has no parent", {{"CODNAT", "7"}}, "", {{"TIPOMOVIMENTO", "S"}, {"ORIGEMDESTINO", "E"}}},
      {"parent missing", {{"CODNAT", "7.101"}}, "Nível Anterior não cadastrado.", {{"TIPOMOVIMENTO", QVariant()}}},
      {"rate 0.4 is none", {{"TIPONATICMS", "I"}, {"ALIQICMS", 0.4}}, "", {}},
      {"rate 0.5 is none", {{"TIPONATICMS", "I"}, {"ALIQICMS", 0.5}}, "", {}},
      {"rate 0.6 is one",
       {{"TIPONATICMS", "I"}, {"ALIQICMS", 0.6}},
       "\"Tipo de Tributação ICMS\" não possui valor da Alíquota!",
       {}},
      {"taxed kind needs a rate", {{"TIPONATICMS", "T"}, {"ALIQICMS", 0.5}}, "Valor de Alíquota (nulo) inválido!", {}},
      {"taxed kind with its rate", {{"TIPONATICMS", "T"}, {"ALIQICMS", 18}}, "", {}},
      {"kind W takes any rate", {{"TIPONATICMS", "W"}, {"ALIQICMS", 0}}, "", {}},
      {"substitution only with its kinds",
       {{"TIPONATICMS", "I"}, {"ALIQSUBST", 5}},
       "\"Tipo de Tributação ICMS\" näo possui SUBSTITUIÇAO TRIBUTARIA ou DIF. DE ALIQUOTA !",
       {}},
      {"substitution kind", {{"TIPONATICMS", "S"}, {"ALIQSUBST", 5}}, "", {}},
      {"non-fiscal needs service kinds",
       {{"FISCAL", 0}},
       "Tipo ICMS ou Tipo IPI incompatíveis com a operação. \n\rNatureza Fiscal deverá ser habilitado ! ",
       {{"FISCAL", 1}}},
      {"non-fiscal service nature", {{"TIPONATICMS", "Z"}, {"TIPOIPI", "S"}, {"FISCAL", 0}}, "", {{"FISCAL", 0}}},
      {"kind required", {{"TIPONATICMS", ""}}, "Tipo ICMS nulo(a) Inválido !", {{"TIPONATICMS", "I"}}},
  };
  TDataSet* n = Modulo->QNatureza;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    n->Append();
    QString erro;
    for (const auto& v : c.Valores) {
      erro = ModuleSession::Erro([&] { Poe(n, v.first, v.second); });
      if (!erro.isEmpty())
        break;
    }
    EXPECT_EQ(erro, QString::fromUtf8(c.Erro));
    for (const auto& e : c.Esperados) {
      TField* f = n->FieldByName(QString::fromLatin1(e.first));
      if (e.second.isNull())
        EXPECT_TRUE(f->AsString().isEmpty()) << e.first;
      else
        EXPECT_EQ(f->AsString(), e.second.toString()) << e.first;
    }
    n->Cancel();
  }

  // a reduction factor on a service kind is only warned about; the value stays
  n->Append();
  Poe(n, "TIPONATICMS", QStringLiteral("Z"));
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("\"Tipo de Tributação ICMS\" näo possui Fator de Redução!"));
    Poe(n, "FATORICMS", 10);
  }
  EXPECT_EQ(n->FieldByName(QStringLiteral("FATORICMS"))->AsFloat(), 10);
  n->Cancel();
}

// Global natures: the list and the parent check look at the natures without branch.
TEST_P(RegrasNaturezaDb, GlobalNaturesCheckTheirOwnScope)
{
  Exec(QStringLiteral("UPDATE DPARAMETROS SET NATUREZAGLOBAL = 1"));
  Exec(QStringLiteral("UPDATE DNATUREZA SET CODFILIAL = NULL WHERE IDNAT <> 2"));
  Modulo->RecarregaNaturezas(1, 10);
  TDataSet* n = Modulo->QNatureza;
  EXPECT_EQ(n->RecordCount(), 4);
  n->Append();
  EXPECT_TRUE(n->FieldByName(QStringLiteral("CODFILIAL"))->IsNull());
  // the branch's own "1" is not a parent of global natures
  EXPECT_EQ(ModuleSession::Erro([&] { Poe(n, "CODNAT", QStringLiteral("1.102")); }),
            QStringLiteral("Nível Anterior não cadastrado."));
  Poe(n, "CODNAT", QStringLiteral("5.102"));
  Poe(n, "NOME", QStringLiteral("Global"));
  n->Post();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE CODNAT = '5.102' AND CODFILIAL IS NULL")), 1);
}

// The selection rules must be complete only in Portuguese installations; a group code
// there keeps no kinds of its own.
TEST_P(RegrasNaturezaDb, RuleCompletenessOnlyInPortugal)
{
  TDataSet* n = Modulo->QNatureza;
  auto nova = [&](const char* Codigo) {
    n->Append();
    Poe(n, "CODNAT", QString::fromLatin1(Codigo));
    Poe(n, "NOME", QStringLiteral("Teste"));
  };
  {
    RegrasPais brasil("BRA");
    nova("5.102");
    Poe(n, "FLAGEST", QStringLiteral("E"));
    n->Post();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE CODNAT = '5.102'")), 1);
  }
  RegrasPais portugal("PTG");
  nova("5.103");
  Poe(n, "FLAGEST", QStringLiteral("E"));
  EXPECT_EQ(ModuleSession::Erro([&] { n->Post(); }), QStringLiteral("Estado nulo inválido !"));
  Poe(n, "CODETD", QStringLiteral("ES"));
  EXPECT_EQ(ModuleSession::Erro([&] { Poe(n, "FLAGCF", QStringLiteral("C")); }),
            QStringLiteral("\"Regras\" com Estado e Cliente não permitida !"));
  Poe(n, "FLAGPRD", QStringLiteral("T"));
  EXPECT_EQ(ModuleSession::Erro([&] { n->Post(); }), QStringLiteral("Tipo Produto nulo inválido !"));
  Poe(n, "FLAGPRD", QStringLiteral("N"));
  Poe(n, "IDPRD", 7);
  EXPECT_EQ(ModuleSession::Erro([&] { n->Post(); }), QStringLiteral("Valor incorreto para o campo Produto/Tipo!"));
  n->FieldByName(QStringLiteral("IDPRD"))->Clear();
  n->Post();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE CODNAT = '5.103' AND CODETD = 'ES'")), 1);

  // a group of the hierarchy: its kinds are cleared on save
  Exec(QStringLiteral("UPDATE DNATUREZA SET TIPONATICMS = 'I', TIPOIPI = 'N' WHERE IDNAT = 1"));
  Modulo->RecarregaNaturezas(1, 1);
  n->Edit();
  Poe(n, "NOME", QStringLiteral("Saídas"));
  n->Post();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE IDNAT = 1 AND TIPONATICMS IS NULL AND TIPOIPI "
                                 "IS NULL")),
            1);
}

// A group code may not become inactive while an active nature lies below it; a longer
// code that merely starts with the same characters is not below it.
TEST_P(RegrasNaturezaDb, DeactivationLooksAtDescendantsOnly)
{
  Exec(QStringLiteral("UPDATE DEXERCICIONATUREZA SET MASCARATABELANAT = '#.###.##'"));
  Natureza(20, QStringLiteral("5.1010"), 1, 1);
  Natureza(21, QStringLiteral("5.102"), 1, 1);
  Natureza(22, QStringLiteral("5.102.01"), 1, 1);
  Natureza(23, QStringLiteral("5.102.02"), 1, 1, {{QStringLiteral("ATIVO"), 0}});
  Modulo->RecarregaNaturezas(1, 10);
  TDataSet* n = Modulo->QNatureza;
  n->Edit();
  Poe(n, "ATIVO", 0);
  n->Post();
  EXPECT_EQ(Conta(QStringLiteral("SELECT ATIVO FROM DNATUREZA WHERE IDNAT = 10")), 0);

  ASSERT_TRUE(n->Locate(QStringLiteral("IDNAT"), 21));
  n->Edit();
  EXPECT_EQ(ModuleSession::Erro([&] { Poe(n, "ATIVO", 0); }),
            QStringLiteral("Existe(m) natureza(s) de nível inferior ativa(s) !"));
  n->Cancel();
  Exec(QStringLiteral("UPDATE DNATUREZA SET ATIVO = 0 WHERE IDNAT = 22"));
  Modulo->RecarregaNaturezas(1, 21);
  n->Edit();
  Poe(n, "ATIVO", 0);
  n->Post();
  // and an inactive parent keeps its children inactive
  ASSERT_TRUE(n->Locate(QStringLiteral("IDNAT"), 22));
  n->Edit();
  EXPECT_EQ(ModuleSession::Erro([&] { Poe(n, "ATIVO", 1); }), QStringLiteral("Nível anterior inativo !"));
  n->Cancel();

  // a nature named as another's inverse stays active
  Exec(QStringLiteral("UPDATE DNATUREZA SET NATREVERSA = 20 WHERE IDNAT = 2"));
  ASSERT_TRUE(n->Locate(QStringLiteral("IDNAT"), 20));
  n->Edit();
  EXPECT_EQ(ModuleSession::Erro([&] { Poe(n, "ATIVO", 0); }),
            QStringLiteral("CFOP definido como Natureza Fiscal inversa da(s) seguinte(s) Natureza(s) : \n\r1."));
  n->Cancel();
}

// Two last-level natures with the same rules and taxes: refused, or only warned about when
// the company allows it; codes of another length or parent are not compared.
TEST_P(RegrasNaturezaDb, SameRulesRefusedOrWarned)
{
  RegrasPais portugal("PTG");
  // in the order typed: the kind before its rate
  const TRegrasValores regras{{"TIPONATICMS", "T"}, {"TIPOIPI", "N"}, {"ALIQICMS", 18}, {"NIVELFISCALCFOP", "1"}};
  Exec(
      QStringLiteral("UPDATE DNATUREZA SET TIPONATICMS = 'T', TIPOIPI = 'N', ALIQICMS = 18, FATORICMS = 0, "
                     "FATORSUBST = 0, FATORREDST = 0, ALIQSUBST = 0, BASEICMSCOMIPI = '0', AFETABASEICMSST = 15 "
                     "WHERE IDNAT = 10"));
  Exec(QStringLiteral("UPDATE DPARAMETROS SET CONSISTEREGRASCFOPDUP = 1, PERMITEREGRASCFOPDUP = 0"));
  TDataSet* n = Modulo->QNatureza;
  auto nova = [&](const char* Codigo) {
    n->Append();
    Poe(n, "CODNAT", QString::fromLatin1(Codigo));
    Poe(n, "NOME", QStringLiteral("Dup"));
    for (const auto& r : regras)
      Poe(n, r.first, r.second);
  };
  const QString aviso = QStringLiteral("CFOP c/ Mesmas Regras Tributárias : \n\r5.101 - Natureza 5.101 !");
  nova("5.102");
  EXPECT_EQ(ModuleSession::Erro([&] { n->Post(); }), aviso);
  Poe(n, "ALIQICMS", 12);
  n->Post();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE CODNAT = '5.102'")), 1);

  // another parent, another length: not the same rules
  nova("6.101");
  n->Post();
  Exec(QStringLiteral("UPDATE DEXERCICIONATUREZA SET MASCARATABELANAT = '#.####'"));
  QString cod, nome;
  Modulo->RecarregaNaturezas(1, 10);
  EXPECT_FALSE(Modulo->ExisteNaturezaMesmasRegras(cod, nome, QStringLiteral("5.1010"), false, n, 1, 1, 0, 1,
                                                  QStringLiteral("#.####")));

  // allowed: a warning, and the nature is saved
  Exec(QStringLiteral("UPDATE DEXERCICIONATUREZA SET MASCARATABELANAT = '#.###'"));
  Exec(QStringLiteral("UPDATE DPARAMETROS SET PERMITEREGRASCFOPDUP = 1"));
  nova("5.104");
  {
    qxui::Script script;
    script.Answer(mrOk, aviso);
    n->Post();
  }
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE CODNAT = '5.104'")), 1);

  // with the check off nothing is compared
  Exec(QStringLiteral("UPDATE DPARAMETROS SET CONSISTEREGRASCFOPDUP = 0, PERMITEREGRASCFOPDUP = 0"));
  nova("5.105");
  n->Post();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE CODNAT = '5.105'")), 1);
}

QX_INSTANTIATE_DB_TEST(RegrasNaturezaDb);

}  // namespace
