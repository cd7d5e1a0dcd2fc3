#include "CCustoFixture.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include <gtest/gtest.h>

namespace {

class CCustoModulo : public CCustoSession {
protected:
  void SetUp() override
  {
    CCustoSession::SetUp();
    Modulo = std::make_unique<TRAdmCCusto>();
  }
  void TearDown() override
  {
    if (Modulo->CCusto->State() == dsInsert || Modulo->CCusto->State() == dsEdit)
      Modulo->CCusto->Cancel();
    Modulo.reset();
    CCustoSession::TearDown();
  }
  TField* Campo(const char* Nome) { return Modulo->CCusto->FieldByName(QString::fromLatin1(Nome)); }
  // A new row with the code typed; the message of the refusal, empty when accepted.
  QString NovoCodigo(const QString& Codigo)
  {
    TDataSet* t = Modulo->CCusto;
    if (!t->Active())
      t->Open();
    t->Insert();
    return Erro([&] { Campo("CODCCUSTO")->SetAsString(Codigo); });
  }
  std::unique_ptr<TRAdmCCusto> Modulo;
};

TEST_P(CCustoModulo, ACodeNeedsItsSuperiorLevel)
{
  CentrosCusto({"02"});
  struct {
    const char* Codigo;
    const char* Superior;
    const char* Erro;
  } casos[] = {
      {"01", "", ""},
      {"01.02", "01", "Código inválido. Grau superior (01) não cadastrado."},
      {"01.02.", "01", "Código inválido. Grau superior (01) não cadastrado."},
      {"02.01", "02", ""},
      {"02.01.001", "02.01", "Código inválido. Grau superior (02.01) não cadastrado."},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(GrauSuperior(QString::fromLatin1(c.Codigo)), QString::fromLatin1(c.Superior)) << c.Codigo;
    EXPECT_EQ(NovoCodigo(QString::fromLatin1(c.Codigo)), QString::fromUtf8(c.Erro)) << c.Codigo;
    Modulo->CCusto->Cancel();
  }
  // a refused code leaves the field as it was; an accepted one is saved with its defaults
  EXPECT_FALSE(NovoCodigo(QStringLiteral("03.01")).isEmpty());
  EXPECT_TRUE(Campo("CODCCUSTO")->IsNull());
  Modulo->CCusto->Cancel();
  ASSERT_TRUE(NovoCodigo(QStringLiteral("02.01")).isEmpty());
  Campo("NOME")->SetAsString(QStringLiteral("Serraria"));
  Modulo->CCusto->Post();
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODREDUZIDO || ATIVO || PERMITELANC FROM GCCUSTO WHERE CODCCUSTO = '02.01'"))
                .toString(),
            "02.01TT");
}

TEST_P(CCustoModulo, LowerLevelsBeginWithTheCodeAndASeparator)
{
  CentrosCusto({"01", "01.01", "1", "10", "2_", "2A"});
  struct {
    const char* Codigo;
    bool Inferior;
  } casos[] = {{"01", true}, {"01.01", false}, {"1", false}, {"10", false}, {"2_", false}, {"  ", false}};
  for (const auto& c : casos)
    EXPECT_EQ(Modulo->TemGrauInferior(QString::fromLatin1(c.Codigo)), c.Inferior) << c.Codigo;

  Modulo->CCusto->Open();
  ASSERT_TRUE(Modulo->CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("01")));
  EXPECT_EQ(Erro([&] { Modulo->CCusto->Delete(); }),
            QStringLiteral("Centro de Custo não pode ser excluído!\rExistem Centros de Custos de graus inferiores."));
  // "10" is no lower level of "1"
  ASSERT_TRUE(Modulo->CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("1")));
  Modulo->CCusto->Delete();
  EXPECT_EQ(Codigos(), (QStringList{"01", "01.01", "10", "2A", "2_"}));
}

TEST_P(CCustoModulo, LinksGoWithTheRowInOneTransaction)
{
  CentrosCusto({"01", "02"});
  for (const char* c : {"01", "02"}) {
    Exec(QStringLiteral("INSERT INTO TCCUSTOCONT (CODCOLIGADA, IDCCUSTOCONT, TIPO, CODCCUSTO) VALUES (1, :1, 1, :2)"),
         {QString::fromLatin1(c).toInt(), QString::fromLatin1(c)});
    Exec(QStringLiteral("INSERT INTO TCCUSTORAT (CODCOLIGADA, IDCCUSTOCONT, CODCOLCONTAGER, CODCONTAGER, CODCCUSTO) "
                        "VALUES (1, :1, 1, 'G1', :2)"),
         {QString::fromLatin1(c).toInt(), QString::fromLatin1(c)});
  }
  // an entry refers to 02: its delete fails and its links stay
  Exec(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODCCUSTO) VALUES (1, 1, '02')"));
  Modulo->CCusto->Open();
  ASSERT_TRUE(Modulo->CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("02")));
  EXPECT_FALSE(Erro([&] { Modulo->CCusto->Delete(); }).isEmpty());
  ASSERT_TRUE(Modulo->CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("01")));
  Modulo->CCusto->Delete();
  EXPECT_EQ(Codigos(), QStringList{"02"});
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCCUSTOCONT WHERE CODCCUSTO = '02'")), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCCUSTORAT WHERE CODCCUSTO = '02'")), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCCUSTOCONT WHERE CODCCUSTO = '01'")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCCUSTORAT WHERE CODCCUSTO = '01'")), 0);
  EXPECT_FALSE(Main->InTransaction());
}

TEST_P(CCustoModulo, EntriesKeepPermitsEntriesOn)
{
  CentrosCusto({"01", "02"});
  Exec(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODCCUSTO) VALUES (1, 1, '01')"));
  Modulo->CCusto->Open();
  for (const char* codigo : {"01", "02"}) {
    const bool usado = QLatin1String(codigo) == QLatin1String("01");
    ASSERT_TRUE(Modulo->CCusto->Locate(QStringLiteral("CODCCUSTO"), QString::fromLatin1(codigo)));
    Modulo->CCusto->Edit();
    Campo("PERMITELANC")->SetAsString(QStringLiteral("F"));
    Campo("NOME")->SetAsString(QStringLiteral("Novo nome"));
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("O sistema irá verificar se há lançamentos para o Centro de Custo."));
    if (usado)
      s.Answer(mrOk, QStringLiteral("Centro de Custo já tem lançamento(s) associado(s).\rLogo, DEVE PERMITIR"));
    Modulo->CCusto->Post();
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOME || '/' || PERMITELANC FROM GCCUSTO WHERE CODCCUSTO = :1"),
                    {QString::fromLatin1(codigo)})
                  .toString(),
              usado ? QStringLiteral("Novo nome/T") : QStringLiteral("Novo nome/F"))
        << codigo;
  }
  EXPECT_EQ(Codigos(), (QStringList{"01", "02"}));
  EXPECT_FALSE(Main->InTransaction());
}

// A cost centre that a movement or a movement item names is neither closed for entries nor
// deleted; one that nothing names is.
TEST_P(CCustoModulo, MovementsKeepTheirCostCentre)
{
  CentrosCusto({"01", "02", "03"});
  Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODCCUSTO) VALUES (1, 1, '01')"));
  Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODCCUSTO) VALUES (1, 1, 1, '02')"));
  Modulo->CCusto->Open();
  for (const char* codigo : {"01", "02", "03"}) {
    SCOPED_TRACE(codigo);
    const bool usado = QLatin1String(codigo) != QLatin1String("03");
    ASSERT_TRUE(Modulo->CCusto->Locate(QStringLiteral("CODCCUSTO"), QString::fromLatin1(codigo)));
    Modulo->CCusto->Edit();
    Campo("PERMITELANC")->SetAsString(QStringLiteral("F"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("O sistema irá verificar se há lançamentos para o Centro de Custo."));
      if (usado)
        s.Answer(mrOk, QStringLiteral("Centro de Custo já tem lançamento(s) associado(s)."));
      Modulo->CCusto->Post();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT PERMITELANC FROM GCCUSTO WHERE CODCCUSTO = :1"),
                    {QString::fromLatin1(codigo)})
                  .toString(),
              usado ? QStringLiteral("T") : QStringLiteral("F"));
    const QString erro = Erro([&] { Modulo->CCusto->Delete(); });
    EXPECT_EQ(erro.isEmpty(), !usado) << erro.toStdString();
  }
  EXPECT_EQ(Codigos(), (QStringList{"01", "02"}));
  EXPECT_FALSE(Main->InTransaction());
}

TEST_P(CCustoModulo, RepeatedKeysAreNamed)
{
  CentrosCusto({"01", "02"});
  Modulo->CCusto->Open();
  struct {
    const char* Codigo;
    const char* Reduzido;
    const char* Mensagem;
  } casos[] = {
      {"03", "02", "Já existe um centro de custo cadastrado com este reduzido."},
      {"01", "X1", "Já existe um centro de custo cadastrado com este código."},
  };
  for (const auto& c : casos) {
    Modulo->CCusto->Insert();
    Campo("CODCCUSTO")->SetAsString(QString::fromLatin1(c.Codigo));
    Campo("NOME")->SetAsString(QStringLiteral("Outro"));
    Campo("CODREDUZIDO")->SetAsString(QString::fromLatin1(c.Reduzido));
    {
      qxui::Script s;
      s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      EXPECT_EQ(Erro([&] { Modulo->CCusto->Post(); }), QStringLiteral("Operation aborted")) << c.Codigo;
    }
    // the row stays in insert, nothing written
    EXPECT_EQ(Modulo->CCusto->State(), dsInsert);
    Modulo->CCusto->Cancel();
  }
  EXPECT_EQ(Codigos(), (QStringList{"01", "02"}));
}

TEST_P(CCustoModulo, CopyIntoAnotherCompany)
{
  CentrosCusto({"01", "01.01", "02"});
  Exec(QStringLiteral("INSERT INTO CCLASSIFICACC (CODCOLIGADA, CODCLASSIFICA, DESCRICAO) VALUES (1, 'A', 'Adm')"));
  Exec(QStringLiteral("UPDATE GCCUSTO SET CODCLASSIFICA = 'A'"));
  Modulo->CCusto->Open();
  {
    // another mask: nothing copied
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("As máscaras de Centros de Custos são incompatíveis entre as coligadas 1 e 2."));
    EXPECT_EQ(Modulo->CopiaParaColigada(1, 2, true, false), 0);
  }
  EXPECT_TRUE(Codigos(2).isEmpty());
  Exec(QStringLiteral("UPDATE GCCUPAR SET MASCARACC = '##.##.###' WHERE CODCOLIGADA = 2"));
  // the current row alone needs its superior level in the target
  ASSERT_TRUE(Modulo->CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("01.01")));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Grau superior \"01\" não cadastrado na coligada 2."));
    EXPECT_EQ(Modulo->CopiaParaColigada(1, 2, false, false), 0);
  }
  CentrosCusto({"02"}, 2);
  Exec(QStringLiteral("UPDATE GCCUSTO SET NOME = 'Destino' WHERE CODCOLIGADA = 2"));
  EXPECT_EQ(Modulo->CopiaParaColigada(1, 2, true, false), 2);
  EXPECT_EQ(Codigos(2), (QStringList{"01", "01.01", "02"}));
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GCCUSTO WHERE CODCOLIGADA = 2 AND CODCCUSTO = '02'")).toString(),
            "Destino");
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCCUSTO WHERE CODCOLIGADA = 2 AND CODCLASSIFICA IS NULL")), 3);
  // overwriting replaces the name of the row the target had
  EXPECT_EQ(Modulo->CopiaParaColigada(1, 2, true, true), 3);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GCCUSTO WHERE CODCOLIGADA = 2 AND CODCCUSTO = '02'")).toString(),
            "Centro 02");
}

QX_INSTANTIATE_DB_TEST(CCustoModulo);

}  // namespace
