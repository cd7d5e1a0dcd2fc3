/*
 * Puts the relation lookups, the document type settings and the change of a party's classification
 * to the test on database rows. A test writes the rows it needs through the fixture's helpers,
 * calls the functions and compares their answers with those rows. Settings reached through Param()
 * and PlenorbQX() are shared state that the calls read besides the tables. Where an answer should
 * need no query, the tables are dropped first so that a stray query fails, which is why those
 * checks come last in their tests.
 */
#include "PEuRelacoes.h"
#include "PlenorbQX.h"
#include "QXSDBClasses.h"
#include "TabelasFinanceirasFixture.h"

namespace {

// The installation country read again when the test ends.
struct RelacoesPais {
  // Needs a named local: the country holds until that object's scope closes, while an unnamed
  // temporary would undo it at the end of its own statement.
  explicit RelacoesPais(const char* Pais) { PlenorbQX()->SetPais(QString::fromLatin1(Pais)); }
  ~RelacoesPais() { PlenorbQX()->SetPais(QString()); }
};

class RelacoesDb : public TabelasFinanceiras {
protected:
  void Relacao(int Coligada, int IdLan, int IdLanRel, int Tipo)
  {
    Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"},
           {Coligada, IdLan, IdLanRel, Tipo});
  }
  void Entradas(int Coligada, std::initializer_list<int> Ids)
  {
    for (int id : Ids)
      Insere(QStringLiteral("FLAN"), {"CODCOLIGADA", "IDLAN"}, {Coligada, id});
  }
  // Further questions fail: an answer given after this asked nothing.
  void SemTabelaRelacoes() { Exec("DROP TABLE FRELLAN"); }
};

}  // namespace

TEST_P(RelacoesDb, RelationsByOriginRelatedEntryAndType)
{
  Entradas(1, {15, 16, 17, 18, 19});
  Entradas(2, {15, 16});
  Relacao(1, 15, 16, 11);
  Relacao(1, 15, 17, 2);
  Relacao(1, 18, 15, 22);
  Relacao(1, 19, 17, 7);
  Relacao(2, 15, 16, 2);  // another company's relations count for nothing
  // A 0 in idLan or idLanRel leaves that side open. {15, 0, 2, 22} is true through the type 2 row
  // from 15 to 17, while {15, 0, 22, 0} is false because 15 is the related entry in the type 22
  // row. With neither side given, the answer is false and not a match on the whole table.
  struct Caso {
    int idLan, idLanRel, tipo1, tipo2;
    bool existe;
  } casos[] = {
      {15, 0, 11, 0, true},  {15, 0, 22, 0, false},  {15, 0, 2, 22, true},  {0, 15, 2, 22, true}, {0, 15, 2, 0, false},
      {15, 16, 11, 0, true}, {15, 17, 11, 0, false}, {16, 0, 2, 22, false}, {0, 0, 2, 22, false}, {-1, 0, 11, 0, false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ExisteRelacaoLan(c.idLan, c.idLanRel, c.tipo1, c.tipo2), c.existe)
        << c.idLan << " " << c.idLanRel << " " << c.tipo1 << " " << c.tipo2;
  EXPECT_TRUE(LanTemRelacaoTipo11(16));
  EXPECT_FALSE(LanTemRelacaoTipo11(15));
  // settlement relations, as origin and as related entry
  EXPECT_TRUE(LanPermiteBaixa(true, false, 15, -1, -1));
  EXPECT_FALSE(LanPermiteBaixa(true, false, 17, -1, -1));
  // A first count of -1 means not known yet and makes the call query. The 0 beside it does not
  // settle the answer: 17 is still found as a related entry.
  EXPECT_TRUE(LanPermiteBaixa(false, true, 17, -1, 0));
  EXPECT_FALSE(LanPermiteBaixa(false, false, 17, -1, -1));
  {
    RelacoesPais brasil("BRA");
    EXPECT_FALSE(LanTemRelacaoTipo7ou8(19));
  }
  {
    RelacoesPais portugal("PTG");
    EXPECT_TRUE(LanTemRelacaoTipo7ou8(19));
    EXPECT_FALSE(LanTemRelacaoTipo7ou8(17));
    EXPECT_TRUE(LanRelacionadoTipo7ou8(17));
    EXPECT_FALSE(LanRelacionadoTipo7ou8(19));
  }
  // known counts and missing entries answer without asking
  SemTabelaRelacoes();
  // The first flag goes with the first count, the second flag with the second. With counts 0 and 3
  // both flags give true and the first alone gives false; counts 2 and 0 turn it true again.
  EXPECT_TRUE(LanPermiteBaixa(true, true, 15, 0, 3));
  EXPECT_FALSE(LanPermiteBaixa(true, false, 15, 0, 3));
  EXPECT_TRUE(LanPermiteBaixa(true, false, 15, 2, 0));
  EXPECT_FALSE(ExisteRelacaoLan(0, 0, 2, 22));
  RelacoesPais brasil("BRA");
  EXPECT_FALSE(LanRelacionadoTipo7ou8(17));
  // Shows that the table is really gone: a question that does need it throws, so the answers above
  // did not come from rows.
  EXPECT_THROW(ExisteRelacaoLan(15, 0, 2, 0), Exception);
}

TEST_P(RelacoesDb, TransfersAndLoans)
{
  Lancamento(1, {}, {});
  Lancamento(2, {}, {});
  Lancamento(3, {}, {});
  Insere(QStringLiteral("FREPASSE"), {"CODCOLIGADA", "IDLAN", "IDLANREPASSE"}, {1, 1, 7});
  Insere(QStringLiteral("FREPASSE"), {"CODCOLIGADA", "IDLAN", "IDLANREPASSE"}, {1, 2, 0});
  // The transfer number decides, not the row's presence: entry 1 points to 7, entry 2 has a row
  // holding 0 and entry 3 has no row, so the last two answer false.
  EXPECT_TRUE(LanTemRepasse(AbreLancamento(1).get()));
  EXPECT_FALSE(LanTemRepasse(AbreLancamento(2).get()));
  EXPECT_FALSE(LanTemRepasse(AbreLancamento(3).get()));
  Insere(QStringLiteral("FEMPRESTIMOREL"), {"CODCOLIGADA", "IDEMPRESTIMO", "IDLAN"}, {2, 4, 1});
  EXPECT_TRUE(LanTemEmprestimo(2, 1));
  EXPECT_FALSE(LanTemEmprestimo(1, 1));
}

TEST_P(RelacoesDb, DocumentTypeSettingsOrTheGeneralParameters)
{
  Insere(QStringLiteral("FTDO"),
         {"CODCOLIGADA", "CODTDO", "EDEVOLUCAO", "USARPARAMETROSGERAIS", "GERAREXTCOMPNABAIXA", "NAOCONTABILIZABX0"},
         {1, QStringLiteral("PROPRIO"), 5, 0, 1, 0});
  Insere(QStringLiteral("FTDO"),
         {"CODCOLIGADA", "CODTDO", "EDEVOLUCAO", "USARPARAMETROSGERAIS", "GERAREXTCOMPNABAIXA", "NAOCONTABILIZABX0"},
         {1, QStringLiteral("GERAL"), 10, 1, 0, 0});
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "EDEVOLUCAO", "USARPARAMETROSGERAIS"},
         {2, QStringLiteral("OUTRA"), 4, 0});
  // Both parameters are set opposite to PROPRIO's own columns (1 and 0), so its answers show which
  // source they came from.
  Param()->GerarBxCompExt = false;
  Param()->NaoContBxZero = true;
  EXPECT_TRUE(GeraExtratoCompensadoNaBaixa(QStringLiteral("PROPRIO")));
  EXPECT_FALSE(NaoContabilizaBaixaZero(QStringLiteral("PROPRIO")));
  EXPECT_FALSE(GeraExtratoCompensadoNaBaixa(QStringLiteral("GERAL")));
  EXPECT_TRUE(NaoContabilizaBaixaZero(QStringLiteral("GERAL")));
  // a type of another company, or none, follows the general parameters
  EXPECT_TRUE(NaoContabilizaBaixaZero(QStringLiteral("OUTRA")));
  Param()->GerarBxCompExt = true;
  EXPECT_TRUE(GeraExtratoCompensadoNaBaixa(QStringLiteral("NADA")));

  int eDevolucao = -1, zero = -1;
  bool gerais = true;
  DadosTipoDocumento(QStringLiteral("GERAL"), nullptr, eDevolucao, zero, gerais);
  EXPECT_EQ(eDevolucao, 10);
  EXPECT_EQ(zero, 0);
  EXPECT_TRUE(gerais);
  // The variables still hold 10 and true from the call before, so 0 and false show that a type not
  // found overwrites them. False does not mean that the type has settings of its own:
  // NaoContabilizaBaixaZero took the general parameter for this same code.
  DadosTipoDocumento(QStringLiteral("OUTRA"), nullptr, eDevolucao, zero, gerais);
  EXPECT_EQ(eDevolucao, 0);
  EXPECT_FALSE(gerais);
  // a cache of document types answers for the types it holds
  auto cache = OpenSQLCache(QStringLiteral("SELECT CODTDO, EDEVOLUCAO, USARPARAMETROSGERAIS FROM FTDO WHERE "
                                           "CODCOLIGADA = 2"),
                            {}, QStringLiteral("CODTDO"));
  // The 4 has to come from the cache, which is filled from company 2; the lookup without it gave
  // 0. PROPRIO is not in the cache and still returns 5, so a miss falls back to the table.
  EXPECT_EQ(TipoDocEDevolucao(QStringLiteral("OUTRA"), cache.get()), 4);
  EXPECT_EQ(TipoDocEDevolucao(QStringLiteral("PROPRIO"), cache.get()), 5);
  EXPECT_EQ(TipoDocEDevolucao(QStringLiteral("NADA"), cache.get()), 0);
}

TEST_P(RelacoesDb, ChequeLinkOfEachSide)
{
  Param()->DesvinculaBxComp = true;
  Param()->DesvinculaBxCompReceber = false;
  // Side 1 reads DesvinculaBxCompReceber, sides 2 and 0 read DesvinculaBxComp. The two parameters
  // differ so that a mix-up shows.
  EXPECT_FALSE(ParametroPagRec(1));
  EXPECT_TRUE(ParametroPagRecNegado(1));
  EXPECT_TRUE(ParametroPagRec(2));
  EXPECT_TRUE(ParametroPagRec(0));
  EXPECT_FALSE(ParametroPagRecNegado(2));
}

TEST_P(RelacoesDb, ClassificationChangeKeepsEntriesOnTheirSide)
{
  for (auto [coligada, codigo] : {std::pair{1, "AMBOS"}, std::pair{1, "CLIENTE"}, std::pair{0, "GLOBAL"}})
    Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (:1, :2, :3, 3)",
         {coligada, QString::fromLatin1(codigo), QString::fromLatin1(codigo)});
  Lancamento(1, {"CODCOLCFO", "CODCFO", "PAGREC"}, {1, QStringLiteral("AMBOS"), 2});
  Lancamento(2, {"CODCOLCFO", "CODCFO", "PAGREC"}, {1, QStringLiteral("AMBOS"), 1});
  Lancamento(3, {"CODCOLCFO", "CODCFO", "PAGREC"}, {1, QStringLiteral("CLIENTE"), 1});
  Lancamento(4, {"CODCOLCFO", "CODCFO", "PAGREC"}, {0, QStringLiteral("GLOBAL"), 2});
  // A move to 1 is refused while payables (PAGREC 2) exist, a move to 2 while receivables (PAGREC
  // 1) exist: CLIENTE may go from 3 to 1 but not to 2. The company is the party's own, so GLOBAL
  // is held back under 0, where entry 4 is found, and not under 1.
  struct Caso {
    int coligada, nova, atual;
    const char* codigo;
    bool permite;
  } casos[] = {
      {1, 1, 3, "AMBOS", false},  {1, 2, 3, "AMBOS", false}, {1, 1, 3, "CLIENTE", true}, {1, 2, 3, "CLIENTE", false},
      {1, 3, 1, "CLIENTE", true}, {1, 1, 2, "GLOBAL", true}, {0, 1, 2, "GLOBAL", false}, {1, 4, 3, "AMBOS", true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(PermiteMudarClasseCliFor(c.coligada, c.nova, c.atual, QString::fromLatin1(c.codigo)), c.permite)
        << c.codigo << " " << c.atual << "->" << c.nova;
  // the same classification, or both sides, without asking
  Exec("DROP TABLE FRELLAN");
  // PostgreSQL refuses to drop a table that other objects depend on unless CASCADE is given.
  Exec(IsPostgreSQL() ? "DROP TABLE FLAN CASCADE" : "DROP TABLE FLAN");
  EXPECT_TRUE(PermiteMudarClasseCliFor(1, 3, 3, QStringLiteral("AMBOS")));
  EXPECT_TRUE(PermiteMudarClasseCliFor(1, 2, 2, QStringLiteral("AMBOS")));
  // without entries nothing holds the change back
  EXPECT_TRUE(PermiteAlterarPagRec(1, 1, 3, QStringLiteral("AMBOS")));
  EXPECT_TRUE(PermiteAlterarPagRec(0, 2, 1, QStringLiteral("GLOBAL")));
}

QX_INSTANTIATE_DB_TEST(RelacoesDb);
