/*
 * Checks the item cache, the module's session data, the temporary database services and the
 * object-owning string list against a small test database. The cache tests define item classes
 * whose load reads a company's name, then ask a TCacheList for items and compare what comes back
 * with the rows. A shared counter tells a cached answer from a new load, so each database test
 * starts by setting it to zero. Data changed by SQL is seen by a cached item only after its list
 * is emptied, and several tests change a row, empty the list and read again.
 */
#include "ModuleSession.h"
#include "MDClasses.h"
#include "core/Exception.h"
#include "db/TField.h"

namespace {

// Number of load attempts by the two item classes that read GCOLIGADA. A second request that
// leaves it unchanged was answered from the list.
int Cargas = 0;

// The company's name, read by the item's company; the key only names the entry.
class TItemNome : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  void Inicializa() override { Inicializado = true; }
  void Carrega() override
  {
    // Counted before the query, so a load that then fails is counted too: two requests for the
    // missing company 9 give 2.
    ++Cargas;
    AbreConsulta(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {CodColigada()});
    Nome = FieldByName(QStringLiteral("NOME"))->AsString();
  }
  bool Inicializado = false;
  QString Nome;
};

// The name of the company whose code is the key.
class TItemPorCodigo : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  void Carrega() override
  {
    ++Cargas;
    // The key text is turned into a number here, inside the load, so a key such as "dois" fails at
    // this point and not when the item is requested.
    AbreConsulta(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {GetCodigoInt()});
    Nome = FieldByName(QStringLiteral("NOME"))->AsString();
  }
  QString Nome;
};

// Reads a table the database does not have.
class TItemSemTabela : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  void Carrega() override { AbreConsulta(QStringLiteral("SELECT NOME FROM TNAOEXISTE WHERE CODIGO = :1"), {Chave()}); }
};

class CacheDb : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    // The counter is a global of the whole test program, so without this reset the counts of one
    // test would leak into the next.
    Cargas = 0;
  }
};

TEST_P(CacheDb, ItemsByCompanyAndKey)
{
  TCacheList list(CacheItemClass<TItemNome>(), PlenorbContext->GetText());
  auto* a = static_cast<TItemNome*>(list.GetItem(QStringLiteral("abc")));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->Inicializado);
  EXPECT_EQ(a->Nome, QStringLiteral("Pedra Azul SA"));
  EXPECT_EQ(a->Chave(), QStringLiteral("abc"));
  EXPECT_EQ(a->CodColigada(), 1);
  EXPECT_EQ(a->FieldByName(QStringLiteral("NOME")), nullptr);  // its query went with the load
  // An entry's name is the company code, the character 1 and the key, which lets companies 1 and 2
  // both hold "abc" in one list.
  EXPECT_EQ(list.Strings(0), QStringLiteral("1") + QChar(1) + QStringLiteral("abc"));

  // Keys are matched without regard to case, and asking without a company means the session's
  // company, here 1. Both requests give back the item already loaded.
  EXPECT_EQ(list.GetItem(QStringLiteral("ABC")), a);
  EXPECT_EQ(list.GetItemColigada(1, QStringLiteral("abc")), a);
  auto* b = static_cast<TItemNome*>(list.GetItemColigada(2, QStringLiteral("abc")));
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->Nome, QStringLiteral("Mármore Sul SA"));
  // One load for company 1 and one for company 2; the repeated requests in between added none.
  EXPECT_EQ(Cargas, 2);

  // An empty key gives null without trying a load: the counter stays at 2 and no entry is added.
  EXPECT_EQ(list.GetItem(QString()), nullptr);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Cargas, 2);

  Exec("UPDATE GCOLIGADA SET NOME = 'Pedra Azul Ltda' WHERE CODCOLIGADA = 1");
  // The item is looked up again after the emptying, since only a new load can show the changed
  // name.
  list.Limpa();
  EXPECT_TRUE(list.Vazia());
  EXPECT_EQ(static_cast<TItemNome*>(list.GetItem(QStringLiteral("abc")))->Nome, QStringLiteral("Pedra Azul Ltda"));
}

TEST_P(CacheDb, FailedLoadsAreNotKept)
{
  TCacheList list(CacheItemClass<TItemNome>(), PlenorbContext->GetText());
  // no row: a silent abort inside the load
  EXPECT_EQ(list.GetItemColigada(9, QStringLiteral("x")), nullptr);
  // The failure itself is not remembered, so the second request loads again and the counter
  // reaches 2. That is why the row inserted below is found without emptying the list.
  EXPECT_EQ(list.GetItemColigada(9, QStringLiteral("x")), nullptr);
  EXPECT_EQ(Cargas, 2);
  EXPECT_TRUE(list.Vazia());
  Exec("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (9, 'Nona', '99', 'Nona SA')");
  EXPECT_NE(list.GetItemColigada(9, QStringLiteral("x")), nullptr);

  // a database error is no missing row: it reaches the caller, and nothing is kept
  TCacheList semTabela(CacheItemClass<TItemSemTabela>(), PlenorbContext->GetText());
  EXPECT_THROW(semTabela.GetItem(QStringLiteral("x")), EDatabaseError);
  EXPECT_TRUE(semTabela.Vazia());

  TCacheList porCodigo(CacheItemClass<TItemPorCodigo>(), PlenorbContext->GetText());
  // The integer 2 is stored under the text key "2", so the load can convert it back to query the
  // company.
  auto* dois = static_cast<TItemPorCodigo*>(porCodigo.GetItemInt(2));
  ASSERT_NE(dois, nullptr);
  EXPECT_EQ(dois->Chave(), QStringLiteral("2"));
  EXPECT_EQ(dois->Nome, QStringLiteral("Mármore Sul SA"));
  // a key that is no number fails the load like any other error
  EXPECT_EQ(porCodigo.GetItem(QStringLiteral("dois")), nullptr);
  EXPECT_EQ(porCodigo.Count(), 1);
}

TEST_P(CacheDb, GlobalListFollowsTheSessionCompany)
{
  // Static, so the list outlives the test body and is shared by every run of this test. The check
  // for two entries further down needs the list to be empty when a run starts.
  static std::unique_ptr<TCacheList> slot;
  TCacheList* list = ObtemCacheGlobal(slot, CacheItemClass<TItemNome>());
  EXPECT_EQ(ObtemCacheGlobal(slot, CacheItemClass<TItemNome>()), list);
  EXPECT_EQ(ListaCaches().count(list), 1);

  TCacheItem* um = list->GetItem(QStringLiteral("k"));
  ASSERT_NE(um, nullptr);
  EXPECT_EQ(um->CodColigada(), 1);

  App.SetCodColigada(2);
  // The result is dropped because the slot still holds the same list. The call is repeated after
  // the company change, before the list is asked for "k" again.
  ObtemCacheGlobal(slot, CacheItemClass<TItemNome>());
  TCacheItem* dois = list->GetItem(QStringLiteral("k"));
  ASSERT_NE(dois, nullptr);
  EXPECT_EQ(dois->CodColigada(), 2);
  EXPECT_EQ(list->Count(), 2);  // the first company's item stays until the list is emptied

  // Loads the parameters first, so that the emptying below has an item to remove from this list as
  // well.
  CacheParGerais();
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  LimpaCachesModulo();
  EXPECT_TRUE(list->Vazia());
  EXPECT_TRUE(CacheParGerais()->Vazia());
  // Emptying removes the items but leaves the list registered, so later emptyings still reach it.
  EXPECT_EQ(ListaCaches().count(list), 1);
}

// The parameters of the session's company, read item after item, still see at once a save
// (which empties their list), a company change and the module's emptying.
TEST_P(CacheDb, CurrentParametersSeeSavesAndCompanyChangesAtOnce)
{
  TCacheParItemGerais* um = ParametrosGeraisAtuais();
  ASSERT_NE(um, nullptr);
  EXPECT_EQ(um->CodColigada(), 1);
  EXPECT_EQ(ParametrosGeraisAtuais(), um);
  ExecSQLCommandDB(Db, "UPDATE zPAR SET NUMDECVALORES = 3 WHERE CODCOLIGADA = 1", {});
  EXPECT_NE(ParametrosGeraisAtuais()->NumDecValores(), 3);  // the values loaded, until a save
  LimpaParametrosGerais();  // what the parameters' save does
  EXPECT_EQ(ParametrosGeraisAtuais()->NumDecValores(), 3);

  App.SetCodColigada(2);
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  EXPECT_EQ(ParametrosGeraisAtuais()->CodColigada(), 2);
  // Going back to company 1 must give its own values again, with the 3 read after the save.
  App.SetCodColigada(1);
  EXPECT_EQ(ParametrosGeraisAtuais()->CodColigada(), 1);
  EXPECT_EQ(ParametrosGeraisAtuais()->NumDecValores(), 3);

  ExecSQLCommandDB(Db, "UPDATE zPAR SET NUMDECVALORES = 4 WHERE CODCOLIGADA = 1", {});
  LimpaCachesModulo();
  EXPECT_EQ(ParametrosGeraisAtuais()->NumDecValores(), 4);
}

TEST_P(CacheDb, ModuleSessionData)
{
  EXPECT_EQ(MdDadosApp()->GetCodColigada(), 1);
  App.SetCodColigada(2);
  EXPECT_EQ(MdDadosApp()->GetCodColigada(), 2);
  EXPECT_EQ(MdDadosApp()->GetCodUsuario(), QStringLiteral("ANA"));
  EXPECT_EQ(MdDadosApp()->GetDataBase(), App.GetDataBase());
  EXPECT_EQ(MdDadosApp()->GetDatabaseName(), QStringLiteral("QXSMAIN"));
  // Kept so that the session gets its database back once the missing one has been checked.
  TDatabase* db = PlenorbQX()->Database;
  PlenorbQX()->Database = nullptr;
  try {
    MdDadosApp()->GetDatabaseName();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Database ainda não definido"));
  }
  PlenorbQX()->Database = db;
}

TEST_P(CacheDb, ServicesWorkOnTheirConnectionWithTheirContext)
{
  // The context text names company 2 while the session stays on company 1, so the check below
  // shows that the service follows its own text.
  TMdDBTempServices s(QStringLiteral("Global.CodColigada=2\nGlobal.CodUsuario=ANA\n"));
  EXPECT_EQ(s.Contexto()->GetCodColigada(), 2);
  EXPECT_EQ(s.GetConnection(), Main.get());
  EXPECT_TRUE(s.ExisteSQL(QStringLiteral("SELECT 1 FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {2}));
  // Company 7 has no row, so the default comes back.
  EXPECT_EQ(s.ValorSQL(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {7}, QStringLiteral("-")),
            QVariant(QStringLiteral("-")));
  // Here the row exists, as the check on company 2 above shows, so the default 5 stands in for an
  // empty column.
  EXPECT_EQ(s.ValorSQL(QStringLiteral("SELECT CONTROLACGC FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {2}, 5).toInt(), 5);
  EXPECT_FALSE(s.IsOracle());
  EXPECT_FALSE(s.IsSQLServer());
  EXPECT_EQ(s.DataHoraServidor().time().msec(), 0);
  EXPECT_EQ(s.DataServidor(), s.DataHoraServidor().date());

  s.StartTransaction();
  // Both companies have a code above 0, so two rows are reported as changed; the rollback must
  // then bring the old name back.
  EXPECT_EQ(s.ExecSQL(QStringLiteral("UPDATE GCOLIGADA SET NOME = :1 WHERE CODCOLIGADA > :2"),
                      {QStringLiteral("X"), 0}),
            2);
  s.Rollback();
  EXPECT_EQ(Valor("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = 2").toString(), QStringLiteral("Mármore Sul SA"));

  // without a connection every database call says so
  TMdDBTempServices none(QStringLiteral("Global.CodColigada=1\n"), nullptr);
  EXPECT_EQ(none.GetConnection(), nullptr);
  try {
    none.ExisteSQL(QStringLiteral("SELECT 1 FROM GCOLIGADA"), {});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Database NÃO existente!"));
  }
}

// The parameterized tests above run only once their suite is instantiated.
QX_INSTANTIATE_DB_TEST(CacheDb);

// Adds one to the caller's counter when it is destroyed. It holds a reference, so the counter must
// outlive the object; the test therefore declares it outside the list's block.
struct TRastreado : TObject {
  explicit TRastreado(int& Contador) : FContador(Contador) {}
  ~TRastreado() override { ++FContador; }
  int& FContador;
};

TEST(ItensList, OwnsItsObjects)
{
  int liberados = 0;
  {
    TItensList list;
    for (const char* s : {"A", "B", "C", "D"})
      list.AddObject(QString::fromLatin1(s), new TRastreado(liberados));
    // Frees the object and removes its entry too: "B" goes, three entries stay and "C" moves to
    // index 1.
    LiberaObjetoIndice(list, 1);
    EXPECT_EQ(liberados, 1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(1), QStringLiteral("C"));
    LiberaObjetosLista(list);
    EXPECT_EQ(liberados, 4);
    EXPECT_EQ(list.Count(), 3);  // the entries stay, without objects
    EXPECT_EQ(list.Objects(0), nullptr);
    // Puts a live object into an entry that has none, so the list's destructor has exactly one
    // left to free: 4 + 1 = 5.
    list.PutObject(0, new TRastreado(liberados));
  }
  EXPECT_EQ(liberados, 5);  // the list frees what it still holds
}

}  // namespace
