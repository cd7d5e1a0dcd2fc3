/*
 * Checks the registers module from the messages it builds for database errors down to the rows its
 * saves leave in the tables. The PcnTextos tests call the message functions directly and need no
 * database. The PcnDb tests work on a TfdmPcn built over a fresh database: they edit through its
 * data sets, save, and then read the tables with separate SQL, so that a cached change is not
 * mistaken for a written one. Where a save must fail, a qxui::Script holds the expected message
 * and its answer, and the test then checks that no partial write and no open transaction remain.
 */
#include "PEmPcn.h"
#include "PEmContBx.h"
#include "PLPluginMan.h"
#include "RAmCCusto.h"
#include "QXSData.h"
#include "QXSBDE.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// The registers module over a fresh company 1, with an entry table whose foreign keys
// name the customer/supplier, the cash account and the optional tables it uses.
class PcnDb : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    qxui::App();
    FNomeBanco = DefaultDatabaseName;
    // The default name has to be in place before the module is built on the next line, because the
    // module's data sets are to work on the test database.
    DefaultDatabaseName = Main->DatabaseName;
    M = std::make_unique<TfdmPcn>();
  }
  void TearDown() override
  {
    // The module goes first, while its database still exists and the default name still leads to
    // it.
    M.reset();
    DefaultDatabaseName = FNomeBanco;
    TabelasFinanceiras::TearDown();
  }
  void Exec(const char* Sql, const QVariantList& Valores = {})
  {
    ExecSQLCommandDB(Db, QString::fromUtf8(Sql), Valores);
  }
  // The fallback is -1, so a query that yields no value cannot pass for a count of zero.
  int Conta(const char* Sql) { return ExecSQLValorDB(Db, QString::fromUtf8(Sql), {}, -1).toInt(); }
  // Prop is the company that owns the account and Abertura says whether opening is permitted; the
  // two together decide the read-only cases tested further down. CODCOLIGADA may differ from the
  // owner, as with a company 0 account owned by company 5.
  void CaixaCom(int Coligada, const char* Codigo, int Prop, int Abertura)
  {
    Exec(
        "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, CODCOLPROP, PERMITIRABERTURA) VALUES (:1, :2, 'Caixa', "
        ":3, :4)",
        {Coligada, QString::fromLatin1(Codigo), Prop, Abertura});
  }
  std::unique_ptr<TfdmPcn> M;
  QString FNomeBanco;
};

// A referring table is recognised by its constraint name anywhere in the database's text. For
// example, "violates FKFLAN_FCFO" on a delete yields the phrase for financial entries. When no
// known name is found, the raw text itself goes between the brackets.
TEST(PcnTextos, ReferringTablesAndMessagesOfCustomersAndCashAccounts)
{
  // Code 9729 reads differently by kind of update: on a delete it reports a row in use, on an
  // insert a duplicate code. The table phrases carry their own full stop, which is why the
  // expected texts end in ".).".
  const struct {
    int Codigo;
    TUpdateKind Kind;
    const char* Mensagem;
    const char* Esperado;
  } casos[] = {
      {9733, ukDelete, "violates FKFLAN_FCFO",
       "Cliente/Fornecedor não pode ser excluído, porque está sendo utilizado (tabela de lançamentos financeiros.)."},
      {9729, ukDelete, "x FKTMOV_FCFOCPR y",
       "Cliente/Fornecedor não pode ser excluído, porque está sendo utilizado (tabela de movimentos.)."},
      {9729, ukInsert, "dup",
       "O código do cliente/fornecedor tem que ser único. O código fornecido já está cadastrado."},
      {9734, ukModify, "FKDLOTE_FCFO",
       "Este cliente/fornecedor está sendo utilizado, e seu código não pode ser alterado. (tabela de Lotes Fiscais.)"},
      {9733, ukDelete, "sem nome", "Cliente/Fornecedor não pode ser excluído, porque está sendo utilizado (sem nome)."},
      {1, ukModify, "falhou", "Erro na atualização do cli/for (falhou)."},
  };
  for (const auto& c : casos)
    EXPECT_EQ(MensagemErroCliFor(c.Codigo, c.Kind, QString::fromUtf8(c.Mensagem)), QString::fromUtf8(c.Esperado))
        << c.Mensagem;
  EXPECT_EQ(MensagemContaCaixaEmUso(9733, QStringLiteral("a FKTMOV_FCXA b")),
            QStringLiteral(
                "Conta/caixa não pode ser excluída, porque está sendo utilizada pela tabela de movimentos."));
  // The constraint is one the function knows, as the call above shows, but with code 9734 it is
  // not translated and the raw text appears instead.
  EXPECT_EQ(MensagemContaCaixaEmUso(9734, QStringLiteral("FKTMOV_FCXA")),
            QStringLiteral("Conta/caixa não pode ser excluída, porque está sendo utilizada (FKTMOV_FCXA)."));
}

TEST(PcnTextos, LinkAndCashAccountSaveErrors)
{
  // The tag picks the side of the link, 1 for debit and 2 for credit. With 9729 and tag 0 the
  // message is empty, and with 9733 the tag plays no part in the expected text, which ends with
  // the database's own words.
  const struct {
    int Codigo, Tag;
    const char* Esperado;
  } casos[] = {
      {9729, 1, "Existe mais de um débito default com a conta contábil \" 1.1\"."},
      {9729, 2, "Existe mais de um crédito default com a conta contábil \" 1.1\"."},
      {9729, 0, ""},
      {9733, 1, "Erro inesperado ao salvar lançamentos contábeis. falhou"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(MensagemErroContabil(c.Codigo, c.Tag, QStringLiteral("1.1"), QStringLiteral("falhou")),
              QString::fromUtf8(c.Esperado))
        << c.Codigo << " " << c.Tag;
  EXPECT_EQ(MensagemErroContaCaixa(9729, QStringLiteral("dup")),
            QStringLiteral("O código da conta/caixa deve ser único. O código fornecido já se encontra cadastrado."));
  EXPECT_EQ(MensagemErroContaCaixa(9734, QStringLiteral("fk")),
            QStringLiteral("Esta conta/caixa está sendo utilizada. Seu código não pode ser alterado."));
  // A code without a message of its own passes the database's text through unchanged.
  EXPECT_EQ(MensagemErroContaCaixa(1, QStringLiteral("outro")), QStringLiteral("outro"));
}

TEST_P(PcnDb, NewCustomerDefaultsBlankDefaultCodesAndCompanyFilter)
{
  M->qCfo->Open();
  M->qCfo->Append();
  EXPECT_EQ(M->qCfo->FieldByName(QStringLiteral("ATIVO"))->AsInteger(), 1);
  EXPECT_EQ(M->qCfo->FieldByName(QStringLiteral("PAGREC"))->AsInteger(), 3);
  EXPECT_EQ(M->qCfo->FieldByName(QStringLiteral("LIMITECREDITO"))->AsCurrency(), Currency());
  // Zero and empty are different here: the value check above is paired with this one so that an
  // unset limit is not taken for a default of zero.
  EXPECT_FALSE(M->qCfo->FieldByName(QStringLiteral("LIMITECREDITO"))->IsNull());
  M->qCfo->FieldByName(QStringLiteral("CODCFO"))->SetAsString(QStringLiteral("C1"));
  M->qCfo->FieldByName(QStringLiteral("NOMEFANTASIA"))->SetAsString(QStringLiteral("Granitos"));
  M->qCfo->Post();
  // the register is cached: nothing reaches the table before its updates are applied
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO"), 0);
  // ApplyUpdates writes the cached row and CommitUpdates then clears it from the cache, so the
  // later GravaCliFor has only the defaults left to write.
  M->qCfo->ApplyUpdates();
  M->qCfo->CommitUpdates();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO WHERE CODCFO = 'C1' AND ATIVO = 1 AND PAGREC = 3"), 1);

  M->qCfoDef->Open();
  M->qCfoDef->Append();
  // A code made of blanks must reach the table as NULL, while the "X" in the next field is kept as
  // typed.
  M->qCfoDef->FieldByName(QStringLiteral("CODTB3PCN"))->SetAsString(QStringLiteral("   "));
  M->qCfoDef->FieldByName(QStringLiteral("CODTB2PCN"))->SetAsString(QStringLiteral("X"));
  M->qCfoDef->Post();
  // the defaults wait in the cache for the customer/supplier's save
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFODEF"), 0);
  M->GravaCliFor();
  EXPECT_FALSE(M->qCfoDef->UpdatesPending());
  auto def = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FCFODEF"), {});
  EXPECT_EQ(def->RecordCount(), 1);
  EXPECT_TRUE(def->FieldByName(QStringLiteral("CODTB3PCN"))->IsNull());
  EXPECT_EQ(def->FieldByName(QStringLiteral("CODTB2PCN"))->AsString(), QStringLiteral("X"));
  // The test never sets the customer's key in the defaults row; company 1 and code C1 come from
  // the current qCfo record.
  EXPECT_EQ(def->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), 1);
  EXPECT_EQ(def->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("C1"));

  // One customer for company 0 and one for company 2 join C1 of company 1. Without the global
  // parameter the list holds C1 alone; with it, C1 and G0 make 2. C2 stays out in both passes.
  CliFor(0, QStringLiteral("G0"));
  CliFor(2, QStringLiteral("C2"));
  for (const bool global : {false, true}) {
    Param()->AceitaCfoGlobal = global;
    // The list is closed and opened again so that the changed parameter takes effect.
    M->qCliFor->Close();
    M->qCliFor->Open();
    EXPECT_EQ(M->qCliFor->RecordCount(), global ? 2 : 1) << global;
  }
}

TEST_P(PcnDb, CustomerAndItsDefaultsAreSavedTogetherOrNotAtAll)
{
  // a leftover defaults row of the same customer makes the defaults' insert fail
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODTB1PCN) VALUES (1, 1, 'C7', 'VELHO')");
  // The customer itself is valid, so its insert would succeed alone. It is the defaults' insert
  // that collides with the leftover row, which shows whether the customer's insert is undone as
  // well.
  M->qCfo->Open();
  M->qCfo->Append();
  M->qCfo->FieldByName(QStringLiteral("CODCFO"))->SetAsString(QStringLiteral("C7"));
  M->qCfo->FieldByName(QStringLiteral("NOMEFANTASIA"))->SetAsString(QStringLiteral("Mármores"));
  M->qCfo->Post();
  M->qCfoDef->Open();
  M->qCfoDef->Append();
  M->qCfoDef->FieldByName(QStringLiteral("CODTB1PCN"))->SetAsString(QStringLiteral("NOVO"));
  M->qCfoDef->FieldByName(QStringLiteral("CODVEN"))->SetAsString(QStringLiteral("V1"));
  M->qCfoDef->FieldByName(QStringLiteral("PERCENTUALDESC"))->SetAsFloat(2.5);
  M->qCfoDef->Post();
  {
    qxui::Script s;
    EXPECT_FALSE(Erro([&] { M->GravaCliFor(); }).isEmpty());
  }
  // The customer is absent and the old defaults row is untouched, so the transaction was rolled
  // back as a whole.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFODEF WHERE CODTB1PCN = 'VELHO'"), 1);
  // Both caches must still hold their changes after the failure. If the failed save had cleared
  // either of them, the second GravaCliFor below would have nothing to write for it.
  EXPECT_TRUE(M->qCfo->UpdatesPending());
  EXPECT_TRUE(M->qCfoDef->UpdatesPending());
  EXPECT_FALSE(Db->InTransaction());

  // once the old row is gone the same pending changes go through, with the columns of the defaults
  Exec("DELETE FROM FCFODEF");
  M->GravaCliFor();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO WHERE CODCFO = 'C7'"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFODEF WHERE CODCFO = 'C7' AND CODCOLCFO = 1 AND CODTB1PCN = 'NOVO' AND "
                  "CODVEN = 'V1' AND PERCENTUALDESC = 2.5"),
            1);
  // a change of the defaults is written over the same row
  M->qCfoDef->Edit();
  M->qCfoDef->FieldByName(QStringLiteral("CODVEN"))->SetAsString(QStringLiteral("V2"));
  M->qCfoDef->Post();
  // Post changes the cache alone; V2 appears in the table after GravaCliFor.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFODEF WHERE CODVEN = 'V2'"), 0);
  M->GravaCliFor();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFODEF WHERE CODVEN = 'V2'"), 1);
  // The total stays at one, which proves that the change updated the existing row and did not
  // insert another beside it.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFODEF"), 1);
}

// The defaults are written with every column they hold, those of the sales and purchases
// defaults too, by the one update object of the defaults.
TEST_P(PcnDb, DefaultsAreWrittenWithEveryColumn)
{
  M->qCfo->Open();
  M->qCfo->Append();
  M->qCfo->FieldByName(QStringLiteral("CODCFO"))->SetAsString(QStringLiteral("C3"));
  M->qCfo->FieldByName(QStringLiteral("NOMEFANTASIA"))->SetAsString(QStringLiteral("Ardósias"));
  M->qCfo->Post();
  M->qCfoDef->Open();
  M->qCfoDef->Append();
  // The columns mix whole numbers, decimals and text, so a column missing from the update object's
  // SQL shows up by name in the failure output.
  const struct {
    const char* Coluna;
    QVariant Valor;
  } valores[] = {{"DIASVENCSEMANA", 3},  {"CIFFOB", 1},        {"CODTRA2", "T2"},      {"PERCDESCCOMPRA", 1.5},
                 {"CODCPGVENDA", "V30"}, {"CODIGOINSS", "I2"}, {"TIPOCONTABILLAN", 2}, {"CODTDO", "NF"}};
  for (const auto& v : valores)
    M->qCfoDef->FieldByName(QLatin1String(v.Coluna))->SetValue(v.Valor);
  M->qCfoDef->Post();
  M->GravaCliFor();
  // Each column is read back by its own query and compared as text, since the type the database
  // returns need not match the type of the value that was set.
  for (const auto& v : valores)
    EXPECT_EQ(ExecSQLValorDB(Db,
                             QStringLiteral("SELECT %1 FROM FCFODEF WHERE CODCFO = 'C3'").arg(QLatin1String(v.Coluna)),
                             {}, QVariant())
                  .toString(),
              v.Valor.toString())
        << v.Coluna;
  // a change goes over the same row
  M->qCfoDef->Edit();
  M->qCfoDef->FieldByName(QStringLiteral("DIASVENCSEMANA"))->SetAsInteger(5);
  M->qCfoDef->Post();
  M->GravaCliFor();
  // The update has to find the row by its key and leave one row in the table, now with 5 in place
  // of 3.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFODEF WHERE CODCFO = 'C3' AND DIASVENCSEMANA = 5"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFODEF"), 1);
}

// Another user changed a customer's name after it was read here; the credit limit changed
// here is refused with the system's message and writes nothing: the other's name stays.
// Read again, the limit is saved over the other's name.
TEST_P(PcnDb, ACustomerChangedByAnotherUserIsNotOverwritten)
{
  CliFor(1, QStringLiteral("C1"), {QStringLiteral("NOME"), QStringLiteral("LIMITECREDITO")},
         {QStringLiteral("Granito Azul"), 1000});
  // The query is replaced by one that loads the existing customer, because the test needs a row
  // already read before the other connection changes it.
  M->qCfo->SetSQLText(QStringLiteral("SELECT * FROM FCFO WHERE CODCOLIGADA = 1"));
  M->qCfo->Open();
  // A second connection plays the other user. Its update runs outside the module's connection, so
  // the copy held in qCfo still has the old name.
  auto outro = NewConnection(QStringLiteral("OUTRO"));
  ASSERT_EQ(outro->Execute(QStringLiteral("UPDATE FCFO SET NOME = 'Granito Azul Ltda' WHERE CODCFO = 'C1'"), {}), 1);
  // The same edit is made twice, once over the outdated copy and once after reading again, so that
  // the freshness of the row is the one difference between refusal and success.
  const auto novoLimite = [this] {
    M->qCfo->Edit();
    M->qCfo->FieldByName(QStringLiteral("LIMITECREDITO"))->SetAsFloat(2500);
    M->qCfo->Post();
  };
  novoLimite();
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Erro na atualização do cli/for (Este registro foi alterado por outro usuário.)."));
    EXPECT_FALSE(Erro([&] { M->GravaCliFor(); }).isEmpty());
  }
  // The other user's name and the old limit of 1000 stand together, so nothing of the refused save
  // was written.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO WHERE NOME = 'Granito Azul Ltda' AND LIMITECREDITO = 1000"), 1);
  EXPECT_FALSE(Db->InTransaction());
  // The refused change is dropped before the query is reopened. The new read then brings the other
  // user's name, and the next edit starts from the current row.
  M->qCfo->CancelUpdates();
  M->qCfo->Close();
  M->qCfo->Open();
  EXPECT_EQ(M->qCfo->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Granito Azul Ltda"));
  novoLimite();
  M->GravaCliFor();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO WHERE NOME = 'Granito Azul Ltda' AND LIMITECREDITO = 2500"), 1);
}

TEST_P(PcnDb, DeletingACustomerUsedByAnEntryNamesTheEntries)
{
  CliFor(1, QStringLiteral("C1"));
  Exec("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODCOLCFO, CODCFO) VALUES (1, 7, 1, 'C1')");
  // The row has to be loaded from the table, because a delete needs an existing record to act on.
  M->qCfo->SetSQLText(QStringLiteral("SELECT * FROM FCFO WHERE CODCOLIGADA = 1"));
  M->qCfo->Open();
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Cliente/Fornecedor não pode ser excluído, porque está sendo utilizado (tabela de "
                                  "lançamentos financeiros.)."));
    // Delete is only cached here. The foreign key of the entry is hit when ApplyUpdates sends it
    // to the database, which is where the message is expected.
    M->qCfo->Delete();
    EXPECT_FALSE(Erro([&] { M->qCfo->ApplyUpdates(); }).isEmpty());
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCFO"), 1);
}

TEST_P(PcnDb, CashAccountNullsLockedOpeningAndDeletionAllOrNothing)
{
  M->qCtaCxa->Open();
  M->qCtaCxa->Append();
  EXPECT_EQ(M->qCtaCxa->FieldByName(QStringLiteral("CPMFAUTOMATICO"))->AsInteger(), 2);
  EXPECT_EQ(M->qCtaCxa->FieldByName(QStringLiteral("ULTIMOCHEQUE"))->AsString(), QStringLiteral("0"));
  M->qCtaCxa->FieldByName(QStringLiteral("CODCXA"))->SetAsString(QStringLiteral("01"));
  M->qCtaCxa->FieldByName(QStringLiteral("LIMITEINFERIOR"))->Clear();
  // The refused Post leaves the new row in insert state, so the test can fill in the description
  // and post the same record again.
  EXPECT_EQ(Erro([&] { M->qCtaCxa->Post(); }), QStringLiteral("Descrição da conta caixa não foi especificada !"));
  M->qCtaCxa->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Banco"));
  // Unlike the customer register, this Post writes to the table at once, with no separate
  // ApplyUpdates call.
  M->qCtaCxa->Post();
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT LIMITEINFERIOR FROM FCXA WHERE CODCXA = '01'"), {}, QVariant())
                .toDouble(),
            0.0);

  // opening stays with the owner that did not permit it
  App.SetCodColigada(2);
  // The field is locked in one combination: the owner is another company and opening is not
  // permitted. Owner 5 with permission 1 is free, and so are owners 2 and 0 even with permission
  // 0.
  const struct {
    int Prop, Abertura;
    bool SomenteLeitura;
  } casos[] = {{5, 0, true}, {2, 0, false}, {0, 0, false}, {5, 1, false}};
  for (const auto& c : casos) {
    // Each case replaces the company 0 account, so that Locate finds the one row with the owner
    // and permission under test.
    Exec("DELETE FROM FCXA WHERE CODCOLIGADA = 0");
    CaixaCom(0, "G", c.Prop, c.Abertura);
    M->qCtaCxa->Close();
    M->qCtaCxa->Open();
    ASSERT_TRUE(M->qCtaCxa->Locate(QStringLiteral("CODCXA"), QStringLiteral("G")));
    EXPECT_EQ(M->qCtaCxa->FieldByName(QStringLiteral("PERMITIRABERTURA"))->ReadOnly, c.SomenteLeitura) << c.Prop;
  }
  // The company goes back to 1, because the account and links inserted next belong to it.
  App.SetCodColigada(1);

  // a failure at the third statement undoes the first two
  CaixaCom(1, "02", 1, 0);
  Exec(
      "INSERT INTO FCXACONT (CODCOLIGADA, IDCXACONT, CODCOLCXA, CODCXA, TIPO, CODCOLCONTA, CODCONTA, PERCENTUAL) "
      "VALUES (1, 1, 1, '02', 1, 1, '1.1', 100)");
  Exec(
      "INSERT INTO FCXARAT (CODCOLIGADA, IDCXACONT, CODCOLCXA, CODCXA, TIPO, CODCOLCONTAGER, CODCONTAGER) VALUES "
      "(1, 1, 1, '02', 1, 1, 'G1')");
  Exec("INSERT INTO FCXADEF (CODCOLIGADA, CODCOLCXA, CODCXA) VALUES (1, 1, '02')");
  // This extra table exists to make the deletion fail late. Its foreign key points at FCXADEF, so
  // the apportionment and the links can be deleted, but the defaults row cannot.
  Exec(
      "CREATE TABLE FXCXDEF (CODCOLIGADA SMALLINT NOT NULL, CODCOLCXA SMALLINT, CODCXA VARCHAR(10), PRIMARY KEY "
      "(CODCOLIGADA), CONSTRAINT FKFXCXDEF_FCXADEF FOREIGN KEY (CODCOLIGADA, CODCOLCXA, CODCXA) REFERENCES FCXADEF "
      "(CODCOLIGADA, CODCOLCXA, CODCXA))");
  Exec("INSERT INTO FXCXDEF VALUES (1, 1, '02')");
  M->qCtaCxa->Close();
  M->qCtaCxa->Open();
  ASSERT_TRUE(M->qCtaCxa->Locate(QStringLiteral("CODCXA"), QStringLiteral("02")));
  {
    qxui::Script s;
    // The expected text stops at the bracket, since what follows is the database's own wording for
    // a constraint that has no phrase.
    s.Answer(mrOk, QStringLiteral("Conta/caixa não pode ser excluída, porque está sendo utilizada ("));
    Erro([&] { M->qCtaCxa->Delete(); });
  }
  // Each table gets its own decimal digit: one row in each gives 1 * 100 + 1 * 10 + 1 = 111, so a
  // wrong result tells which table lost its row.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCXARAT") * 100 + Conta("SELECT COUNT(*) FROM FCXACONT") * 10 +
                Conta("SELECT COUNT(*) FROM FCXADEF"),
            111);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCXA WHERE CODCXA = '02'"), 1);
  EXPECT_FALSE(M->qCtaCxa->Database()->InTransaction());

  // With the blocking row gone, the same Delete goes through and takes the apportionment, the
  // links, the defaults and the account with it.
  Exec("DELETE FROM FXCXDEF");
  M->qCtaCxa->Delete();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCXARAT") + Conta("SELECT COUNT(*) FROM FCXACONT") +
                Conta("SELECT COUNT(*) FROM FCXADEF") + Conta("SELECT COUNT(*) FROM FCXA WHERE CODCXA = '02'"),
            0);
}

TEST_P(PcnDb, CashTotalsCompanyLookupAndBankAgencies)
{
  CaixaCom(1, "A", 1, 0);
  CaixaCom(0, "G", 0, 0);
  CaixaCom(2, "B", 2, 0);
  Exec("UPDATE FCXA SET SALDOINSTANTANEO = 100, SALDONAOCOMPENSADO = -30 WHERE CODCXA = 'A'");
  M->qCtaCxa->Open();
  ASSERT_TRUE(M->qCtaCxa->Locate(QStringLiteral("CODCXA"), QStringLiteral("A")));
  // The total is the sum of the two balances: 100 + (-30) = 70.
  EXPECT_EQ(M->qCtaCxa->FieldByName(QStringLiteral("SaldoTotal"))->AsCurrency(), Currency(70));

  // Company 1 sees its account A alone, or A and the company 0 account G when global records are
  // accepted. Account B of company 2 appears in neither pass.
  for (const bool global : {false, true}) {
    Param()->AceitaCfoGlobal = global;
    M->LookCXA->Close();
    M->LookCXA->Open();
    EXPECT_EQ(M->LookCXA->RecordCount(), global ? 2 : 1) << global;
  }
  // AceitaCfoGlobal is still true from the last pass of the loop when this query opens.
  M->qContaCxa->Open();
  EXPECT_EQ(M->qContaCxa->RecordCount(), 2);

  Exec("INSERT INTO GBANCO (NUMBANCO, NUMEROOFICIAL) VALUES ('001', '001')");
  Exec("INSERT INTO GBANCO (NUMBANCO, NUMEROOFICIAL) VALUES ('237', '237')");
  Exec("INSERT INTO GAGENCIA (NUMBANCO, NUMAGENCIA) VALUES ('001', '1'), ('001', '2'), ('237', '9')");
  // All four queries are opened once and not reopened in the loop, so the agency counts can change
  // only by following the bank that Locate selects.
  M->qBan->Open();
  M->qAgencia->Open();
  M->qLookBanco->Open();
  M->qLookAgencia->Open();
  // Bank 001 has agencies 1 and 2, bank 237 has agency 9. Both pairs of queries, the register's
  // and the lookup's, must follow their own master.
  for (const auto& [banco, agencias] : {std::pair{"001", 2}, std::pair{"237", 1}}) {
    ASSERT_TRUE(M->qBan->Locate(QStringLiteral("NUMBANCO"), QString::fromLatin1(banco)));
    EXPECT_EQ(M->qAgencia->RecordCount(), agencias) << banco;
    ASSERT_TRUE(M->qLookBanco->Locate(QStringLiteral("NUMBANCO"), QString::fromLatin1(banco)));
    EXPECT_EQ(M->qLookAgencia->RecordCount(), agencias) << banco;
  }
}

// A plug-in command on the cash-account post sees the row about to be written and can
// change it.
TEST_P(PcnDb, CashAccountPostRunsItsPluginCommand)
{
  // Ties a plug-in command to a C++ scope: the constructor registers it and the destructor removes
  // it, so it cannot outlive the variables its action captures by reference.
  struct Comando {
    Comando(const TNotifyEvent& Acao)
    {
      // The command is registered while this object is the loading owner, which lets
      // RemoveOwner(this) find it later. The owner is then reset, so commands added afterwards are
      // not attributed to this object.
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(QStringLiteral("Caixa"), QStringLiteral("ccOnBeforePostContaCaixa"), 0, 0, Acao);
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
  };
  QStringList vistos;
  M->qCtaCxa->Open();
  for (const char* codigo : {"01", "02"}) {
    // The pointer stays empty in the pass for 01 and is filled in the pass for 02. It is destroyed
    // at the end of each pass, so the command covers a single Post.
    std::unique_ptr<Comando> comando;
    if (QLatin1String(codigo) == QLatin1String("02"))
      comando = std::make_unique<Comando>([&](QObject* p) {
        auto* d = qobject_cast<TDataSet*>(p);
        ASSERT_NE(d, nullptr);
        vistos << d->FieldByName(QStringLiteral("CODCXA"))->AsString();
        // The value is set before the row is written, so it must reach the table in the same Post
        // without another edit.
        d->FieldByName(QStringLiteral("ULTIMOCHEQUE"))->SetAsString(QStringLiteral("77"));
      });
    M->qCtaCxa->Append();
    M->qCtaCxa->FieldByName(QStringLiteral("CODCXA"))->SetAsString(QString::fromLatin1(codigo));
    M->qCtaCxa->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Caixa"));
    M->qCtaCxa->Post();
  }
  EXPECT_EQ(vistos, QStringList{QStringLiteral("02")});
  // Ordering by code puts 01 first, with the default cheque number 0 because no command ran for
  // it, and then 02 with the 77 set by the command.
  auto l = OpenSQLQueryDB(Db, QStringLiteral("SELECT ULTIMOCHEQUE FROM FCXA ORDER BY CODCXA"), {});
  EXPECT_EQ(l->FieldByName(QStringLiteral("ULTIMOCHEQUE"))->AsString(), QStringLiteral("0"));
  l->Next();
  EXPECT_EQ(l->FieldByName(QStringLiteral("ULTIMOCHEQUE"))->AsString(), QStringLiteral("77"));
}

TEST_P(PcnDb, BankAccountAssignorNumberIsCheckedAndFormatted)
{
  M->qConta->Open();
  // Eleven digits are stored in the CPF format and fourteen in the CNPJ format. The third case
  // repeats the first number with the final check digits 25 replaced by 00, so it is refused. A
  // number made of blanks is accepted and stored as NULL, which the null pointer marks.
  const struct {
    const char* Digitado;
    bool Valido;
    const char* Gravado;
  } casos[] = {
      {"52998224725", true, "529.982.247-25"},
      {"11222333000181", true, "11.222.333/0001-81"},
      {"52998224700", false, ""},
      {"   ", true, nullptr},
  };
  // The counter gives each attempt its own account number, the refused one included, so the
  // accepted rows are numbers 1, 2 and 4.
  int conta = 0;
  for (const auto& c : casos) {
    M->qConta->Append();
    M->qConta->FieldByName(QStringLiteral("NUMBANCO"))->SetAsString(QStringLiteral("001"));
    M->qConta->FieldByName(QStringLiteral("NUMAGENCIA"))->SetAsString(QStringLiteral("1234"));
    M->qConta->FieldByName(QStringLiteral("NROCONTA"))->SetAsString(QString::number(++conta));
    M->qConta->FieldByName(QStringLiteral("CGCCEDENTE"))->SetAsString(QString::fromLatin1(c.Digitado));
    if (!c.Valido) {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Valor inválido de CNPJ / CPF / CEI."));
      EXPECT_THROW(M->qConta->Post(), EAbort);
      // The refused row is still being inserted after the exception; Cancel discards it so that
      // the next case can start with a clean Append.
      M->qConta->Cancel();
      continue;
    }
    M->qConta->Post();
    const QVariant gravado = ExecSQLValorDB(Db, QStringLiteral("SELECT CGCCEDENTE FROM FCONTA WHERE NROCONTA = :1"),
                                            {QString::number(conta)}, QStringLiteral("?"));
    if (c.Gravado) {
      EXPECT_EQ(gravado.toString(), QString::fromLatin1(c.Gravado)) << c.Digitado;
    } else {
      // NULL is tested inside the SQL, by counting rows where the column IS NULL, so that it is
      // told apart from an empty text.
      EXPECT_EQ(ExecSQLValorDB(Db,
                               QStringLiteral("SELECT COUNT(*) FROM FCONTA WHERE NROCONTA = :1 AND CGCCEDENTE IS NULL"),
                               {QString::number(conta)}, 0)
                    .toInt(),
                1)
          << c.Digitado;
    }
  }
  // Three of the four cases are valid, and the refused one must have left no row.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCONTA WHERE CODCOLIGADA = 1"), 3);
}

TEST_P(PcnDb, DocumentTypeNumberLinkProposalAndLinkDeletion)
{
  M->qTdo->Open();
  // The proposed last number is a run of zeros as long as TamNumeroDoc when left filling is on,
  // such as six zeros for 6 and eight for 8. With filling off it is empty, whatever the length.
  const struct {
    bool Zeros;
    int Tamanho;
    const char* Numero;
  } numeros[] = {{false, 6, ""}, {true, 6, "000000"}, {true, 8, "00000000"}};
  for (const auto& n : numeros) {
    Param()->PreencheZerosEsq = n.Zeros;
    Param()->TamNumeroDoc = n.Tamanho;
    M->qTdo->Append();
    EXPECT_EQ(M->qTdo->FieldByName(QStringLiteral("ULTIMONUMERO"))->AsString(), QString::fromLatin1(n.Numero));
    EXPECT_EQ(M->qTdo->FieldByName(QStringLiteral("PAGREC"))->AsInteger(), 3);
    // Cancel drops the proposed row, because the next pass needs a new Append under the changed
    // parameters.
    M->qTdo->Cancel();
  }

  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 'Nota', 3, 0)");
  // Debit links for this type already take 60 and credit links 25; the proposals checked below are
  // what remains to 100 on each side.
  Exec(
      "INSERT INTO FTDOCONT (CODCOLIGADA, IDTDOCONT, CODTDO, TIPO, CODCOLCONTA, CODCONTA, PERCENTUAL) VALUES (1, "
      "1, 'NF', 1, 1, '1.1', 60)");
  Exec(
      "INSERT INTO FTDOCONT (CODCOLIGADA, IDTDOCONT, CODTDO, TIPO, CODCOLCONTA, CODCONTA, PERCENTUAL) VALUES (1, "
      "2, 'NF', 2, 1, '2.1', 25)");
  Exec(
      "INSERT INTO FTDORAT (CODCOLIGADA, IDTDOCONT, CODTDO, TIPO, CODCOLCONTAGER, CODCONTAGER) VALUES (1, 1, "
      "'NF', 1, 1, 'G1')");
  M->ReabreTipoDoc();
  ASSERT_EQ(M->qTdo->FieldByName(QStringLiteral("CODTDO"))->AsString(), QStringLiteral("NF"));
  // A query that is already open after ReabreTipoDoc is left alone, and one that is closed is
  // opened here.
  for (TQXSQuery* q : {M->qTdoContDeb, M->qTdoContCred})
    if (!q->Active())
      q->Open();
  M->qTdoContDeb->Append();
  // The debit side proposes 100 - 60 = 40, and the credit side below proposes 100 - 25 = 75. Each
  // side counts its own links.
  EXPECT_EQ(M->qTdoContDeb->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat(), 40.0);
  EXPECT_EQ(M->qTdoContDeb->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 1);
  M->qTdoContDeb->Cancel();
  M->qTdoContCred->Append();
  EXPECT_EQ(M->qTdoContCred->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat(), 75.0);
  M->qTdoContCred->Cancel();

  // other kinds remove nothing; the type's kind removes apportionment, then links
  M->ExcluiContabilizacao(M->qTdo, ocContaCaixa);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTDOCONT"), 2);
  TDatabase* db = M->qTdo->Database();
  // The caller opens the transaction here, so that removing the links and deleting the type itself
  // are committed together. The links go first, while qTdo still stands on the type they belong
  // to.
  db->StartTransaction();
  M->ExcluiContabilizacao(M->qTdo, ocTipoDoc);
  M->qTdo->Delete();
  db->Commit();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTDORAT") + Conta("SELECT COUNT(*) FROM FTDOCONT") +
                Conta("SELECT COUNT(*) FROM FTDO"),
            0);
}

TEST_P(PcnDb, OptionalTableRowStopsPermittingEntriesOnlyWhenNoEntryUsesIt)
{
  // PERMITELANC is left out for this row and is therefore NULL, which the later Post turns into 1.
  // The row LIVRE has it set to 1 explicitly.
  Exec("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, DESCRICAO) VALUES (1, 'USADO', 'Usado')");
  Exec("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, DESCRICAO, PERMITELANC) VALUES (1, 'LIVRE', 'Livre', 1)");
  Exec("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODTB2PCN) VALUES (1, 1, 'USADO')");
  // The array starts at zero, so index 1 is the second optional table, FTB2.
  TQXSQuery* t = M->tTabOp[1];
  t->Open();
  ASSERT_TRUE(t->Locate(QStringLiteral("CODTB2PCN"), QStringLiteral("USADO")));
  t->Edit();
  t->FieldByName(QStringLiteral("PERMITELANC"))->SetAsInteger(0);
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("O sistema irá verificar se há lançamentos para a Tabela.\nEste procedimento"));
    // The check finds the entry inserted above and refuses the change. The row stays in edit, and
    // the field has been put back to 1, as the next lines rely on.
    EXPECT_EQ(Erro([&] { t->Post(); }),
              QStringLiteral("O registro já tem lançamento(s) associado(s).\nLogo, deve permitir lançamentos."));
  }
  EXPECT_EQ(t->FieldByName(QStringLiteral("PERMITELANC"))->AsInteger(), 1);
  t->Post();  // NULL becomes 1, no check
  // Both rows now hold 1: USADO through the Post just made and LIVRE from its insert.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB2 WHERE PERMITELANC = 1"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FLAN"), 1);

  // a code no entry uses may stop permitting them; a new row needs no check
  ASSERT_TRUE(t->Locate(QStringLiteral("CODTB2PCN"), QStringLiteral("LIVRE")));
  t->Edit();
  t->FieldByName(QStringLiteral("PERMITELANC"))->SetAsInteger(0);
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("O sistema irá verificar"));
    // The notice about the check still appears for LIVRE, but no entry uses the code, so the 0 is
    // accepted.
    t->Post();
  }
  t->Append();
  EXPECT_EQ(t->FieldByName(QStringLiteral("ATIVO"))->AsInteger(), 1);
  t->FieldByName(QStringLiteral("CODTB2PCN"))->SetAsString(QStringLiteral("NOVO"));
  t->FieldByName(QStringLiteral("PERMITELANC"))->SetAsInteger(0);
  // This Post runs outside a Script block, as no message is expected when a new row is saved with
  // 0.
  t->Post();
  // LIVRE and NOVO now hold 0 and USADO holds 1, which also gives the counts of the code list
  // below: 1 row when such codes are hidden and 3 when they are shown.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB2 WHERE PERMITELANC = 0"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB2"), 3);

  // the code lists hide what does not permit entries, unless asked to show it
  for (const bool mostra : {false, true}) {
    Param()->MostrarTbOpQNPermiteLan = mostra;
    M->QTbPcn[1]->Close();
    // The filter is emptied before reopening, so that the one from the previous pass cannot hide
    // rows when the parameter is switched on.
    M->QTbPcn[1]->SetFiltered(false);
    M->QTbPcn[1]->SetFilter(QString());
    M->QTbPcn[1]->Open();
    EXPECT_EQ(M->QTbPcn[1]->RecordCount(), mostra ? 3 : 1) << mostra;
  }

  // table 1: a new branch clears the department
  TQXSQuery* t1 = M->tTabOp[0];
  t1->Open();
  t1->Append();
  // The department is set before the branch on purpose: changing the branch is what has to clear
  // it.
  t1->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->SetAsString(QStringLiteral("01"));
  t1->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(2);
  EXPECT_TRUE(t1->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->IsNull());
  t1->Cancel();
}

TEST_P(PcnDb, OptionalTableLinksAreDeletedWithTheirApportionment)
{
  for (const char* codigo : {"A", "B"}) {
    Exec("INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN) VALUES (1, :1)", {QString::fromLatin1(codigo)});
    // The character code serves as the link's identifier, 65 for A and 66 for B, so the two codes
    // get different identifiers.
    const int id = codigo[0];
    Exec(
        "INSERT INTO FTB3CONT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA, PERCENTUAL) "
        "VALUES (1, :1, :2, 1, 1, '1.1', 100)",
        {id, QString::fromLatin1(codigo)});
    Exec(
        "INSERT INTO FTB3RAT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTAGER, CODCONTAGER) VALUES "
        "(1, :1, :2, 1, 1, 'G')",
        {id, QString::fromLatin1(codigo)});
  }
  TQXSQuery* t = M->tTabOp[2];
  t->Open();
  ASSERT_TRUE(t->Locate(QStringLiteral("CODTB3PCN"), QStringLiteral("A")));
  // The kind is an offset from the first optional table, and its + 2 matches index 2 of tTabOp;
  // both name FTB3.
  M->ExcluiContabilizacao(t, ocTabOpFin1 + 2);
  // One apportionment and one link left for B give 1 * 10 + 1 = 11. The total of 2 checked next
  // then means that nothing remains for A.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB3RAT WHERE CODTB3PCN = 'B'") * 10 +
                Conta("SELECT COUNT(*) FROM FTB3CONT WHERE CODTB3PCN = 'B'"),
            11);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB3RAT") + Conta("SELECT COUNT(*) FROM FTB3CONT"), 2);
}

TEST_P(PcnDb, CashAccountLinksAreSavedWithTheAccountAllOrNothing)
{
  CaixaCom(1, "01", 1, 0);
  M->qCtaCxa->Open();
  ASSERT_TRUE(M->qCtaCxa->Locate(QStringLiteral("CODCXA"), QStringLiteral("01")));
  M->qCxaContDeb->Open();
  M->qCxaContCred->Open();
  // Fills in what a user would type: the account and its percentage. The side, the identifier and
  // the cash account's key are left to the module, and the checks below confirm them. The
  // parameter Conta hides the fixture's method of that name inside this lambda.
  auto novo = [&](TQXSQuery* q, const char* Conta) {
    q->Append();
    q->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
    q->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QString::fromLatin1(Conta));
    q->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
    q->Post();
  };
  novo(M->qCxaContDeb, "1.1");
  novo(M->qCxaContCred, "2.1");
  EXPECT_EQ(M->qCxaContDeb->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 1);
  EXPECT_EQ(M->qCxaContCred->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 2);
  EXPECT_EQ(M->qCxaContDeb->FieldByName(QStringLiteral("CODCXA"))->AsString(), QStringLiteral("01"));
  EXPECT_EQ(M->qCxaContDeb->FieldByName(QStringLiteral("CODCOLCXA"))->AsInteger(), 1);
  // The identifier is kept because the apportionment inserted later by SQL must refer to this very
  // link.
  const int idDeb = M->qCxaContDeb->FieldByName(QStringLiteral("IDCXACONT"))->AsInteger();
  EXPECT_NE(idDeb, M->qCxaContCred->FieldByName(QStringLiteral("IDCXACONT"))->AsInteger());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCXACONT"), 0);
  // No field changes between Edit and Post; saving the account is enough to send its cached links
  // to the table.
  M->qCtaCxa->Edit();
  M->qCtaCxa->Post();
  // One debit and one credit give 1 * 10 + 1 = 11.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCXACONT WHERE CODCOLCXA = 1 AND CODCXA = '01' AND TIPO = 1") * 10 +
                Conta("SELECT COUNT(*) FROM FCXACONT WHERE CODCOLCXA = 1 AND CODCXA = '01' AND TIPO = 2"),
            11);

  // a deleted link takes its apportionment and puts the account in edit for its save
  Exec(
      "INSERT INTO FCXARAT (CODCOLIGADA, IDCXACONT, CODCOLCXA, CODCXA, TIPO, CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) "
      "VALUES (1, :1, 1, '01', 1, 1, 'G1', 100)",
      {idDeb});
  M->qCxaContDeb->First();
  M->qCxaContDeb->Delete();
  // The account has to be in edit after the deletion, since the cached deletion is written by the
  // account's own Post.
  EXPECT_EQ(M->qCtaCxa->State(), dsEdit);
  EXPECT_EQ(M->wTblTotais->FieldByName(QStringLiteral("TotalDebito"))->AsCurrency(), Currency());
  M->qCtaCxa->Post();
  // No apportionment and one link give 0 * 10 + 1 = 1; the link left is the credit on 2.1.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCXARAT") * 10 + Conta("SELECT COUNT(*) FROM FCXACONT"), 1);

  // a second credit on the same account fails the whole save: the description stays too
  M->qCtaCxa->Edit();
  M->qCtaCxa->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Nova"));
  // The cache accepts the repeated credit on 2.1. The duplicate is found when the account's Post
  // writes the links.
  novo(M->qCxaContCred, "2.1");
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Existe mais de um crédito default com a conta contábil \" 2.1\"."));
    EXPECT_ANY_THROW(M->qCtaCxa->Post());
  }
  // One credit remains and the old description stands, so the account's own change was undone
  // along with the refused link.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCXACONT"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FCXA WHERE DESCRICAO = 'Nova'"), 0);
  EXPECT_FALSE(M->qCtaCxa->Database()->InTransaction());
}

TEST_P(PcnDb, TableTwoSavesDeletionsFirstAndAllOrNothing)
{
  // The statements of both sides must name the identifier and the side. Without them a written
  // link could not be told from the others of the same code.
  for (TUpdateSQL* u : {M->uTb2PcnDeb, M->uTb2PcnCred})
    for (const QStringList& sql : {u->InsertSQL, u->ModifySQL}) {
      EXPECT_TRUE(sql.join(u' ').contains(QStringLiteral("IDTB2PCNCONT"))) << sql.join(u' ').toStdString();
      EXPECT_TRUE(sql.join(u' ').contains(QStringLiteral("TIPO"))) << sql.join(u' ').toStdString();
    }
  Exec("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, DESCRICAO, PERMITELANC, ATIVO) VALUES (1, 'A', 'Antes', 1, 1)");
  // The identifier 5 is chosen by hand so that the old link can later be told from its
  // replacement, whose identifier the module supplies.
  Exec(
      "INSERT INTO FTB2CONT (CODCOLIGADA, IDTB2PCNCONT, CODTB2PCN, TIPO, CODCOLCONTA, CODCONTA, PERCENTUAL) VALUES "
      "(1, 5, 'A', 1, 1, '1.1', 100)");
  Exec(
      "INSERT INTO FTB2RAT (CODCOLIGADA, IDTB2PCNCONT, CODTB2PCN, TIPO, CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) "
      "VALUES (1, 5, 'A', 1, 1, 'G1', 100)");
  M->QTb2->Open();
  ASSERT_TRUE(M->QTb2->Locate(QStringLiteral("CODTB2PCN"), QStringLiteral("A")));
  // The apportionment query is opened together with the two link queries, so the rows of the old
  // debit link are loaded before that link is deleted.
  for (TQXSQuery* q : {M->qTb2PcnContDeb, M->qTb2PcnContCred, M->qTb2PcnContRat})
    q->Open();
  ASSERT_EQ(M->qTb2PcnContDeb->RecordCount(), 1);
  ASSERT_EQ(M->qTb2PcnContRat->RecordCount(), 1);
  auto novo = [&](TQXSQuery* q, const char* Conta) {
    q->Append();
    q->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
    q->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QString::fromLatin1(Conta));
    q->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
    q->Post();
  };

  // the old link and its apportionment go before the new one on the same account arrives
  M->qTb2PcnContDeb->Delete();
  // Deleting a link puts the table row in edit, so the description can be changed below without
  // calling Edit.
  EXPECT_EQ(M->QTb2->State(), dsEdit);
  novo(M->qTb2PcnContDeb, "1.1");
  EXPECT_EQ(M->qTb2PcnContDeb->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 1);
  EXPECT_EQ(M->qTb2PcnContDeb->FieldByName(QStringLiteral("CODTB2PCN"))->AsString(), QStringLiteral("A"));
  M->QTb2->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Nova"));
  M->QTb2->Post();
  // One link with a new identifier, one link in all and no apportionment give 1 * 100 + 1 * 10 + 0
  // = 110.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB2CONT WHERE IDTB2PCNCONT <> 5 AND CODCONTA = '1.1'") * 100 +
                Conta("SELECT COUNT(*) FROM FTB2CONT") * 10 + Conta("SELECT COUNT(*) FROM FTB2RAT"),
            110);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB2 WHERE DESCRICAO = 'Nova'"), 1);

  // two credits on one account: the message, and nothing of the save is written
  M->QTb2->Edit();
  M->QTb2->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Outra"));
  // Each Post goes into the cache without complaint, even with the account repeated. The collision
  // appears when QTb2 is posted.
  novo(M->qTb2PcnContCred, "2.1");
  novo(M->qTb2PcnContCred, "2.1");
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Existe mais de um débito/ crédito default com mesmo identificador."));
    EXPECT_ANY_THROW(M->QTb2->Post());
  }
  // The debit link from the first save and the description Nova remain, which gives 1 * 10 + 1 =
  // 11.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB2CONT") * 10 + Conta("SELECT COUNT(*) FROM FTB2 WHERE DESCRICAO = 'Nova'"),
            11);
  EXPECT_FALSE(M->QTb2->Database()->InTransaction());
  // After the failed save the caches still hold the two credits and the changed row. Cancelling
  // clears both, otherwise the next save would try them again.
  M->CancelaTb2();
  EXPECT_FALSE(M->QTb2->UpdatesPending());
  EXPECT_FALSE(M->qTb2PcnContCred->UpdatesPending());

  // a row still used by an entry keeps its links
  Exec("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODTB2PCN) VALUES (1, 9, 'A')");
  ASSERT_TRUE(M->QTb2->Locate(QStringLiteral("CODTB2PCN"), QStringLiteral("A")));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Este Código está sendo referenciado por outras tabelas."));
    EXPECT_ANY_THROW(M->QTb2->Delete());
  }
  // The link and the row are both still there, 1 * 10 + 1 = 11, so a deletion refused because of
  // the entry does not strip the row of its links.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB2CONT") * 10 + Conta("SELECT COUNT(*) FROM FTB2"), 11);
  EXPECT_FALSE(M->QTb2->Database()->InTransaction());
  Exec("DELETE FROM FLAN");
  // The refused deletion is left behind by reading the table again, and the row is located anew
  // before the second attempt.
  M->QTb2->Close();
  M->QTb2->Open();
  ASSERT_TRUE(M->QTb2->Locate(QStringLiteral("CODTB2PCN"), QStringLiteral("A")));
  M->QTb2->Delete();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FTB2CONT") + Conta("SELECT COUNT(*) FROM FTB2"), 0);
}

TEST_P(PcnDb, CostCentreLinksProposeTheRestOfTheTotal)
{
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Serraria', '1')");
  Exec(
      "INSERT INTO TCCUSTOCONT (CODCOLIGADA, IDCCUSTOCONT, TIPO, CODCCUSTO, CODCOLCONTA, CODCONTA, PERCENTUAL) "
      "VALUES (1, 50, 1, '01', 1, '1.1', 60)");
  Exec(
      "INSERT INTO TCCUSTOCONT (CODCOLIGADA, IDCCUSTOCONT, TIPO, CODCCUSTO, CODCOLCONTA, CODCONTA, PERCENTUAL) "
      "VALUES (1, 51, 2, '01', 1, '2.1', 100)");
  // The cost centres live in another module, and the link queries take their centre from its
  // current record. It therefore has to be positioned before they are opened.
  TRAdmCCusto centros;
  centros.CCusto->Open();
  ASSERT_TRUE(centros.CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("01")));
  M->qCCuContDeb->Open();
  M->qCCuContCred->Open();
  ASSERT_EQ(M->qCCuContDeb->RecordCount(), 1);
  EXPECT_EQ(M->wTblTotais->FieldByName(QStringLiteral("TotalDebito"))->AsCurrency(), Currency(60));
  // The difference is debits minus credits: 60 - 100 = -40.
  EXPECT_EQ(M->wTblTotais->FieldByName(QStringLiteral("Diferenca"))->AsCurrency(), Currency(-40));
  M->qCCuContDeb->Append();
  // The new debit proposes the 40 that brings the debits from 60 up to 100.
  EXPECT_EQ(M->qCCuContDeb->FieldByName(QStringLiteral("PERCENTUAL"))->AsCurrency(), Currency(40));
  EXPECT_EQ(M->qCCuContDeb->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 1);
  EXPECT_EQ(M->qCCuContDeb->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QStringLiteral("01"));
  EXPECT_GT(M->qCCuContDeb->FieldByName(QStringLiteral("IDCCUSTOCONT"))->AsInteger(), 0);
  M->qCCuContDeb->Cancel();
}

TEST_P(PcnDb, CostCentreLinksAreSavedWithTheirApportionmentAllOrNothing)
{
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Serraria', '1')");
  Exec(
      "INSERT INTO TCCUSTOCONT (CODCOLIGADA, IDCCUSTOCONT, TIPO, CODCCUSTO, CODCOLCONTA, CODCONTA, PERCENTUAL) "
      "VALUES (1, 50, 1, '01', 1, '1.1', 100), (1, 51, 2, '01', 1, '2.1', 100)");
  Exec(
      "INSERT INTO TCCUSTORAT (CODCOLIGADA, IDCCUSTOCONT, CODCOLCONTAGER, CODCONTAGER, CODCCUSTO, TIPO, PERCENTUAL) "
      "VALUES (1, 50, 1, 'G1', '01', 1, 100)");
  TRAdmCCusto centros;
  centros.CCusto->Open();
  ASSERT_TRUE(centros.CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("01")));
  // A short name for the debit query, which the rest of the test deletes from, appends to and
  // saves.
  TQXSQuery* deb = M->qCCuContDeb;
  deb->Open();
  M->qCCuContCred->Open();
  ASSERT_EQ(deb->RecordCount(), 1);
  // the old debit goes with its apportionment; the new one collides with the credit's identifier
  deb->Delete();
  // The deletion is cached, so the apportionment row is still in the table at this point.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TCCUSTORAT"), 1);
  deb->Append();
  // Identifier 51 belongs to the credit link, so this insert is bound to fail after the deletions
  // have been sent, which puts the rollback to the test.
  deb->FieldByName(QStringLiteral("IDCCUSTOCONT"))->SetAsInteger(51);
  deb->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
  deb->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QStringLiteral("1.2"));
  deb->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
  deb->Post();
  {
    qxui::Script s;
    // The message is chosen by the error code and the debit side, so it names account 1.2 even
    // though it is the identifier that repeats.
    s.Answer(mrOk, QStringLiteral("Existe mais de um débito default com a conta contábil \" 1.2\"."));
    EXPECT_THROW(M->GravaContasCCusto(), EAbort);
  }
  // The old debit and its apportionment are back in place, so their deletion was rolled back with
  // the failed insert.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TCCUSTOCONT WHERE IDCCUSTOCONT = 50 AND CODCONTA = '1.1'"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TCCUSTORAT"), 1);
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_TRUE(deb->UpdatesPending());

  // The pending row is corrected in the cache and not entered again. With the free identifier 52,
  // the same deletion and insert now go through together.
  deb->Edit();
  deb->FieldByName(QStringLiteral("IDCCUSTOCONT"))->SetAsInteger(52);
  deb->Post();
  M->GravaContasCCusto();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TCCUSTOCONT WHERE TIPO = 1 AND IDCCUSTOCONT = 52 AND CODCONTA = '1.2' AND "
                  "CODCCUSTO = '01' AND PERCENTUAL = 100"),
            1);
  // The new debit and the untouched credit 51 make 2.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TCCUSTOCONT"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TCCUSTORAT"), 0);
  EXPECT_FALSE(deb->UpdatesPending());
}

TEST_P(PcnDb, TableOneNamesItsBranchDepartmentAndCostCentre)
{
  Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')");
  Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 2, 'Pedreira')");
  Exec("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME, ATIVO) VALUES (1, 1, 'D1', 'Vendas', 'T')");
  // Both branches have a department D1 with different names, so the department's name is right
  // only if it is looked up by branch and code together.
  Exec("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME, ATIVO) VALUES (1, 2, 'D1', 'Outra', 'T')");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, 'C1', 'Serraria', '1')");
  Exec(
      "INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, CODFILIAL, CODDEPARTAMENTO, CODCCUSTO) VALUES (1, 'P', 1, 'D1', "
      "'C1')");
  // The lookup sources are opened before the table, so that the three name fields have rows to
  // find when it opens.
  for (TQXSQuery* q : {M->qLookFil, M->qDepto, M->qCCusto})
    q->Open();
  TQXSQuery* t = M->tTabOp[0];
  t->Open();
  EXPECT_EQ(t->FieldByName(QStringLiteral("NomeFilial"))->AsString(), QStringLiteral("Matriz"));
  EXPECT_EQ(t->FieldByName(QStringLiteral("NomeDepto"))->AsString(), QStringLiteral("Vendas"));
  EXPECT_EQ(t->FieldByName(QStringLiteral("NomeCCusto"))->AsString(), QStringLiteral("Serraria"));
  // another branch leaves no department behind
  t->Edit();
  t->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(2);
  // Branch 2 has a D1 too, named Outra. The department must still be cleared, and no name may be
  // shown until one is chosen for the new branch.
  EXPECT_TRUE(t->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->IsNull());
  EXPECT_TRUE(t->FieldByName(QStringLiteral("NomeDepto"))->AsString().isEmpty());
  t->Cancel();
}

TEST_P(PcnDb, EntryPostStampsUserAndDate)
{
  Exec("INSERT INTO FLAN (CODCOLIGADA, IDLAN) VALUES (1, 3)");
  // The query takes its entry from two parameters, so both have to be set before Open.
  M->qLan->ParamByName(QStringLiteral("pCODCOLIGADA"))->SetAsInteger(1);
  M->qLan->ParamByName(QStringLiteral("pIDLAN"))->SetAsInteger(3);
  M->qLan->Open();
  M->qLan->Edit();
  // No field is changed by hand, so the user and the date found in the table come from the Post
  // itself.
  M->qLan->Post();
  auto l = OpenSQLQueryDB(Db, QStringLiteral("SELECT USUARIO, DATAALTERACAO FROM FLAN"), {});
  EXPECT_EQ(l->FieldByName(QStringLiteral("USUARIO"))->AsString(), QStringLiteral("ANA"));
  // The stamp is compared with the current company's base date, not with the clock.
  EXPECT_EQ(l->FieldByName(QStringLiteral("DATAALTERACAO"))->AsDate(), ColigadaAtual.DataBase);
}

// Tests written with TEST_P run only when their suite is instantiated; the PcnTextos tests use
// TEST and do not depend on this line.
QX_INSTANTIATE_DB_TEST(PcnDb);

}  // namespace
