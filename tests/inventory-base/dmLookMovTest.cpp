/*
 * Checks the movement module's lookup lists against rows the tests insert themselves. The fixture
 * points the default database name at QXSMAIN before a test body builds its TdmLookMov, so the
 * module's queries find the session's tables. Tests fetch lists by name, open them where needed
 * and compare one column's texts with the expected ones. The last test also registers a plug-in
 * command that replaces a list's query, and takes it off again on leaving.
 */
#include "MDPlugins.h"
#include "MDdmLookMov.h"
#include "MovimentoFixture.h"
#include "PLPluginMan.h"
#include "QXSADO.h"
#include "QXSApplication.h"
#include "db/TClientDataSet.h"
#include "db/TParams.h"

namespace {

// Walks the whole dataset from the first row, so the cursor ends at Eof; an empty dataset gives an
// empty list.
QStringList LookMovColuna(TDataSet* T, const char* Campo)
{
  QStringList r;
  for (T->First(); !T->Eof(); T->Next())
    r << T->FieldByName(QLatin1String(Campo))->AsString();
  return r;
}

class dmLookMovDb : public MovimentoSession {
protected:
  void SetUp() override
  {
    // The base session comes first, and the name changes before a module exists, since the tests
    // build theirs in their own bodies.
    MovimentoSession::SetUp();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
  }
  void TearDown() override
  {
    // The name is global to the program, so a leftover value would reach the modules of later test
    // suites.
    DefaultDatabaseName = FBanco;
    MovimentoSession::TearDown();
  }
  QString FBanco;
};

// Fixed lists, the client copies of the first three, and the module's own connection.
TEST_P(dmLookMovDb, FixedListsAndConnection)
{
  TdmLookMov m;
  EXPECT_EQ(dmLookMov(), &m);
  EXPECT_TRUE(m.conLookMov()->Connected());
  // Comparing the client copy with its source list checks content and order without repeating the
  // texts here.
  EXPECT_EQ(LookMovColuna(m.Lista(QStringLiteral("cdsLookModalidadeTransp")), "DESCRICAO"),
            LookMovColuna(m.Lista(QStringLiteral("wtLookModalidadeTransp")), "DESCRICAO"));
  EXPECT_EQ(LookMovColuna(m.Lista(QStringLiteral("cdsLookFormaCalcFrete")), "CODIGO"),
            QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
  const QStringList tensao = LookMovColuna(m.Lista(QStringLiteral("wtlookGrupoTensao")), "DESCRICAO");
  // Fatal on purpose: at(3) on a shorter list would read out of range.
  ASSERT_EQ(tensao.size(), 14);
  EXPECT_EQ(tensao.at(3), QStringLiteral("A3a - Alta Tensão (30KV a 44KV)"));
  EXPECT_TRUE(m.Lista(QStringLiteral("wtNaturezaExportacao"))->Active());
  EXPECT_EQ(LookMovColuna(m.Lista(QStringLiteral("LookTipoRecibo")), "DESCRICAO"),
            QStringList({QStringLiteral("RPS"), QStringLiteral("RPS-M"), QStringLiteral("RPS-C")}));
}

// The type list: the current company's types above the minimum, matching the pattern, that
// the user may consult and that are not integration-only, in code order.
TEST_P(dmLookMovDb, TypeListForTheUser)
{
  // Only the first two rows pass. 2.1.03 is integration-only, 2.1.04 may not be consulted, 1.1.01
  // misses the pattern "2.%" and 2.1.05 belongs to company 2. A null ZMOVINTEGRA counts like 0,
  // and the rows go in out of code order to show the sorting.
  const struct {
    int Coligada;
    const char* Cod;
    QVariant Integra;
    int Consultar;
  } tipos[] = {{1, "2.1.02", QVariant(), 1}, {1, "2.1.01", 0, 1},          {1, "2.1.03", 1, 1},
               {1, "2.1.04", QVariant(), 0}, {1, "1.1.01", QVariant(), 1}, {2, "2.1.05", QVariant(), 1}};
  for (const auto& t : tipos) {
    InsereTipo(t.Coligada, QLatin1String(t.Cod), {{"NOME", "Venda"}});
    Insere(QStringLiteral("TUSRTMV"), {{"CODCOLIGADA", t.Coligada},
                                       {"CODTMV", t.Cod},
                                       {"CODUSUARIO", "ANA"},
                                       {"CONSULTAR", t.Consultar},
                                       {"ZMOVINTEGRA", t.Integra}});
  }
  TdmLookMov m;
  m.AbreLookTmv(QStringLiteral("0"), QStringLiteral("2.%"), QStringLiteral("ANA"));
  TClientDataSet* c = m.Lista(QStringLiteral("cdsLookTmv"));
  EXPECT_EQ(LookMovColuna(c, "NOME"),
            QStringList({QStringLiteral("2.1.01 - Venda"), QStringLiteral("2.1.02 - Venda")}));
  // The minimum is exclusive: with "2.1.01" that type itself drops out and only 2.1.02 is left.
  // The same client dataset is refilled, so c stays usable across the calls.
  m.AbreLookTmv(QStringLiteral("2.1.01"), QStringLiteral("2.%"), QStringLiteral("ANA"));
  EXPECT_EQ(LookMovColuna(c, "CODTMV"), QStringList{QStringLiteral("2.1.02")});
  // BIA has no TUSRTMV row, and a missing row gives no right to consult.
  m.AbreLookTmv(QStringLiteral("0"), QStringLiteral("2.%"), QStringLiteral("BIA"));
  EXPECT_EQ(c->RecordCount(), 0);
}

// Statements replaced before the fetch: projects with their revision text, freight documents.
TEST_P(dmLookMovDb, ProjectsAndFreightDocuments)
{
  GaranteTabelaMovimento(Db, QStringLiteral("MPRJ"),
                         {"CODPRJ VARCHAR(20)", "DESCRICAO VARCHAR(60)", "REVISAO INTEGER", "TIPOPRJ SMALLINT"});
  GaranteTabelaMovimento(Db, QStringLiteral("TCTRCMOV"), {"QUANTIDADENOTAS INTEGER"});
  GaranteTabelaMovimento(Db, QStringLiteral("FCFO"), {"NOMEFANTASIA VARCHAR(60)"});
  Insere(QStringLiteral("MPRJ"), {{"CODCOLIGADA", 1}, {"IDPRJ", 7}, {"CODPRJ", "OB"}, {"REVISAO", 3}, {"TIPOPRJ", 0}});
  InsereMovimento(1, QStringLiteral("1.2.01"));
  Insere(QStringLiteral("TCTRCMOV"),
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"QUANTIDADERATEADAS", 0}, {"QUANTIDADENOTAS", 1}});
  TdmLookMov m;
  TClientDataSet* p = m.Lista(QStringLiteral("cdsLookProjeto"));
  p->Open();
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(p->FieldByName(QStringLiteral("DESCREVISAO"))->AsString(), QStringLiteral("Rev. 3"));
  TClientDataSet* ctrc = m.Lista(QStringLiteral("cdsLookMovCTRC"));
  ctrc->Open();
  EXPECT_EQ(LookMovColuna(ctrc, "NUMEROMOV"), QStringList{QStringLiteral("000001")});
}

// Related movements: every type when the type names none, only the named one otherwise;
// a plug-in command that runs builds the query itself.
TEST_P(dmLookMovDb, RelatedMovements)
{
  // Movements 1 and 2 share party C1 but differ in type, 3 belongs to party C2, and 4 is the
  // movement being edited, bound as IDMOV, which must not be listed as its own relation.
  InsereTipo(1, QStringLiteral("2.2.01"));
  InsereTipo(1, QStringLiteral("2.2.02"), {{"TMVMOVRELAC", "2.1.09"}});
  InsereMovimento(1, QStringLiteral("2.1.09"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}});
  InsereMovimento(2, QStringLiteral("2.1.08"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}});
  InsereMovimento(3, QStringLiteral("2.1.08"), {{"CODCOLCFO", 1}, {"CODCFO", "C2"}});
  InsereMovimento(4, QStringLiteral("2.2.01"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}});
  TdmLookMov m;
  TClientDataSet* c = m.Lista(QStringLiteral("cdsLookTMovRelac"));
  auto abre = [&](const char* Tipo) {
    c->Close();
    const QVariantList valores{1, 1, QStringLiteral("C1"), QStringLiteral("C"), 4, 0, 1, QLatin1String(Tipo)};
    const char* nomes[] = {"CODCOLIGADA", "CODCOLCFO",  "CODCFO",    "STATUS",
                           "IDMOV",       "IDMOVRELAC", "CODFILIAL", "CODTMV"};
    // Names and values are parallel arrays, so a new parameter needs an entry in both and a higher
    // bound here.
    for (int i = 0; i < 8; ++i)
      c->Params()->ParamByName(QLatin1String(nomes[i]))->SetValue(valores.at(i));
    c->Open();
    QStringList ids = LookMovColuna(c, "IDMOV");
    // Sorted so that the comparison does not depend on the query's row order.
    ids.sort();
    return ids;
  };
  EXPECT_EQ(abre("2.2.01"), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(abre("2.2.02"), QStringList{QStringLiteral("1")});

  // The address of this local serves as the owner tag. The guard declared after it is destroyed
  // first, so the command is removed even when the test leaves early.
  int marca = 0;
  TCommandList* comandos = QXSPlugin()->Commands();
  struct TRemove {
    TCommandList* Lista;
    int* Marca;
    ~TRemove() { Lista->RemoveOwner(Marca); }
  } remove{comandos, &marca};
  comandos->LoadingOwner = &marca;
  comandos->Add(QStringLiteral("Relacionados"), QStringLiteral("ccOnLookTMovRelacBeforeOpen"), 0, 0, [](QObject* P) {
    auto* plg = qobject_cast<TPlgParamsLookTMovRelac*>(P);
    auto* q = static_cast<TQuery*>(plg->Query);
    // The replacing statement has no placeholders, so the parameters bound by the lookup are
    // dropped first.
    q->Params()->Clear();
    q->SetSQLText(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND CODCFO = 'C2'"));
  });
  comandos->LoadingOwner = nullptr;
  // Movement 3 belongs to C2 while C1 is bound, so only the replaced statement can return it.
  EXPECT_EQ(abre("2.2.01"), QStringList{QStringLiteral("3")});
}

QX_INSTANTIATE_DB_TEST(dmLookMovDb);

}  // namespace
