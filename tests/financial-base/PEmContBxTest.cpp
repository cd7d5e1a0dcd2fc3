/*
 * Tests TfdmContBx, which handles the accounting lines and apportionment rows of entries, cash
 * accounts and cost centres. Rows are edited in queries that cache their changes, and a save
 * applies those changes in two passes steered by SomenteExclusoes. The tests open such queries,
 * change rows, save through the fixture's Salva and read the tables back with plain SQL. The table
 * keys created in SetUp matter, because several cases rely on the database refusing a duplicate.
 */
#include "PEmContBx.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "RAmCCusto.h"
#include "QXSData.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"

namespace {

class ContBxDb : public TabelasFinanceiras {
protected:
  // Besides pointing the default database at the test one, creates the tables that these tests
  // need beyond those of the base fixture.
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    qxui::App();
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    // The UNIQUE clause allows an entry one line per side and account. The refusal of a second
    // debit line on account 1.1 rests on it.
    Garante("FLANCONT",
            "CREATE TABLE FLANCONT (CODCOLIGADA SMALLINT NOT NULL, IDLANCONT INTEGER NOT NULL, IDLAN INTEGER, TIPO "
            "SMALLINT, INCOUBX SMALLINT, CODCOLCONTA SMALLINT, CODCONTA VARCHAR(40), VALOR NUMERIC(15,2), CODFILIAL "
            "SMALLINT, CODDEPARTAMENTO VARCHAR(25), CODCCUSTO VARCHAR(25), CODHISTP VARCHAR(10), COMPLHISTORICO "
            "VARCHAR(250), NUMLOTECONTABIL INTEGER, ATIVO SMALLINT, PRIMARY KEY (CODCOLIGADA, IDLANCONT), "
            "UNIQUE (CODCOLIGADA, IDLAN, TIPO, CODCOLCONTA, CODCONTA))",
            {});
    // The key holds the line and the managerial account but not the value, so a replacement row
    // for the same managerial account collides until the old one is deleted.
    Garante("FLANRAT",
            "CREATE TABLE FLANRAT (CODCOLIGADA SMALLINT NOT NULL, IDLANCONT INTEGER NOT NULL, IDLAN INTEGER, TIPO "
            "SMALLINT, INCOUBX SMALLINT, CODCOLCONTA SMALLINT, CODCONTA VARCHAR(40), CODCOLCONTAGER SMALLINT NOT NULL, "
            "CODCONTAGER VARCHAR(40) NOT NULL, VALOR NUMERIC(15,2), "
            "PRIMARY KEY (CODCOLIGADA, IDLANCONT, CODCOLCONTAGER, CODCONTAGER))",
            {});
    // CODCXA and TIPO are not part of the key, so the rows a test plants under one IDCXACONT need
    // different managerial accounts.
    Garante("FCXARAT",
            "CREATE TABLE FCXARAT (CODCOLIGADA SMALLINT NOT NULL, IDCXACONT INTEGER NOT NULL, CODCOLCXA SMALLINT, "
            "CODCXA VARCHAR(10), TIPO SMALLINT, MUTUO SMALLINT, CODCOLCONTA SMALLINT, CODCONTA VARCHAR(40), "
            "CODCOLCONTAGER SMALLINT NOT NULL, CODCONTAGER VARCHAR(40) NOT NULL, PERCENTUAL NUMERIC(15,4), "
            "PRIMARY KEY (CODCOLIGADA, IDCXACONT, CODCOLCONTAGER, CODCONTAGER))",
            {});
    Garante("FCXACONT",
            "CREATE TABLE FCXACONT (CODCOLIGADA SMALLINT NOT NULL, IDCXACONT INTEGER NOT NULL, CODCOLCXA SMALLINT, "
            "CODCXA VARCHAR(10), TIPO SMALLINT, CODCOLCONTA SMALLINT, CODCONTA VARCHAR(40), PERCENTUAL "
            "NUMERIC(15,4), CODFILIAL SMALLINT, CODDEPARTAMENTO VARCHAR(25), CODCCUSTO VARCHAR(25), CODHISTP "
            "VARCHAR(10), COMPLHISTORICO VARCHAR(250), CLASSCONTA VARCHAR(10), MUTUO SMALLINT, "
            "PRIMARY KEY (CODCOLIGADA, IDCXACONT))",
            {});
    Garante("CCONTA",
            "CREATE TABLE CCONTA (CODCOLIGADA SMALLINT NOT NULL, CODCONTA VARCHAR(40) NOT NULL, DESCRICAO "
            "VARCHAR(40), REDUZIDO VARCHAR(10), PRIMARY KEY (CODCOLIGADA, CODCONTA))",
            {});
  }
  void TearDown() override
  {
    // Put back before the base fixture closes, as the name outlives this test.
    DefaultDatabaseName = FNomeBanco;
    TabelasFinanceiras::TearDown();
  }
  // Builds a one-record dataset in memory that plays the current row of a caller's form. Campos
  // and Valores are matched by position and must have the same length.
  static std::unique_ptr<TClientDataSet> Linha(const QStringList& Campos, const QVariantList& Valores)
  {
    auto d = std::make_unique<TClientDataSet>();
    // Text becomes a string field of 20 characters and everything else an integer, so longer
    // texts, fractions and dates do not suit this helper.
    for (int i = 0; i < Campos.size(); ++i)
      d->FieldDefs()->Add(Campos[i], Valores[i].typeId() == QMetaType::QString ? ftString : ftInteger, 20);
    d->CreateDataSet();
    d->AppendRecord(Valores);
    return d;
  }
  // Both passes of a save, lines and apportionment rows in the order callers use.
  static void Salva(TfdmContBx& M, const QList<TDataSet*>& Linhas, const QList<TDataSet*>& Rateios)
  {
    // The first pass sends deletions only, apportionment before lines, so that rows go before the
    // line they belong to and their keys are free for the second pass.
    M.SomenteExclusoes = true;
    for (TDataSet* d : Rateios + Linhas)
      d->ApplyUpdates();
    // The second pass sends the remaining changes with lines first, so that a new line is stored
    // before its apportionment.
    M.SomenteExclusoes = false;
    for (TDataSet* d : Linhas + Rateios)
      d->ApplyUpdates();
    // The cached changes are dropped only after both passes succeeded for every dataset. An
    // exception above skips this step and leaves them pending.
    for (TDataSet* d : Linhas + Rateios)
      d->CommitUpdates();
  }
  // Runs any query, not just those on apportionment, and returns one text per record with its
  // fields separated by spaces.
  QStringList Rateio(const char* Sql)
  {
    QStringList r;
    auto q = OpenSQLQueryDB(Db, QString::fromLatin1(Sql), {});
    for (; !q->Eof(); q->Next()) {
      QStringList cols;
      for (int i = 0; i < q->FieldCount(); ++i)
        cols << q->Fields(i)->AsString();
      r << cols.join(u' ');
    }
    return r;
  }

private:
  QString FNomeBanco;
};

}  // namespace

TEST_P(ContBxDb, LinesProposeTheBalancingValueAndCountMagnitudes)
{
  Insere(QStringLiteral("CCONTA"), {"CODCOLIGADA", "CODCONTA", "DESCRICAO", "REDUZIDO"}, {1, "1.1", "Caixa", "11"});
  TfdmContBx m;
  // The entry and the branch are set before the first Append, since new lines take both. They come
  // back as 7 and 1 in the saved rows.
  m.IdLan = QStringLiteral("7");
  m.CodFilial = QStringLiteral("1");
  // TIPO 1 selects the debit lines and 2 the credit lines. Both sets open empty, but each side's
  // proposal depends on the total of the other.
  m.qLanContDeb->SetSQLText(QStringLiteral("SELECT * FROM FLANCONT WHERE CODCOLIGADA = 1 AND IDLAN = 7 AND TIPO = 1"));
  m.qLanContCred->SetSQLText(QStringLiteral("SELECT * FROM FLANCONT WHERE CODCOLIGADA = 1 AND IDLAN = 7 AND TIPO = 2"));
  m.qLanContDeb->Open();
  m.qLanContCred->Open();
  // Reads the proposed value right after Append, before it is overwritten, and returns it once the
  // line is posted.
  const auto nova = [&](TQXSQuery* q, const char* Conta, double Valor) {
    q->Append();
    const Currency proposta = q->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    q->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
    q->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QString::fromLatin1(Conta));
    q->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(Valor);
    q->Post();
    return proposta;
  };
  // Looks at the proposal and cancels the line, so the totals stay as they were.
  const auto proposta = [&](TQXSQuery* q) {
    q->Append();
    const Currency v = q->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    q->Cancel();
    return v;
  };
  EXPECT_EQ(nova(m.qLanContDeb, "1.1", 70), Currency());
  // The value is rounded to cents on entry: 30.004 counts as 30.00, which makes the total exactly
  // 100 and the saved value 30.
  EXPECT_EQ(nova(m.qLanContDeb, "1.2", 30.004), Currency());
  EXPECT_EQ(m.TotalDebito, Currency(100));
  // The proposal is the debit total less the credits so far: 100 - 0 here, then 100 - 60 = 40.
  EXPECT_EQ(nova(m.qLanContCred, "2.1", 60), Currency(100));
  EXPECT_EQ(proposta(m.qLanContCred), Currency(40));
  // The debit side already exceeds the credits by 40, so it is offered zero and not a negative
  // value.
  EXPECT_EQ(proposta(m.qLanContDeb), Currency());
  // A negative value counts by its size: 70 + 30 + 10 = 110, which leaves 110 - 60 = 50 to propose
  // for credit.
  nova(m.qLanContDeb, "1.3", -10);
  EXPECT_EQ(m.TotalDebito, Currency(110));
  EXPECT_EQ(proposta(m.qLanContCred), Currency(50));
  m.qLanContDeb->Last();
  m.qLanContDeb->Delete();
  // Deleting the line takes off the same 10 that it had added.
  EXPECT_EQ(m.TotalDebito, Currency(100));

  // what a new line takes, and the account's description
  m.qLanContDeb->First();
  // Neither field is a column of FLANCONT. Both are looked up in CCONTA by the account of the
  // line.
  EXPECT_EQ(m.qLanContDeb->FieldByName(QStringLiteral("DescConta"))->AsString(), QStringLiteral("Caixa"));
  EXPECT_EQ(m.qLanContDeb->FieldByName(QStringLiteral("Reduzido"))->AsString(), QStringLiteral("11"));
  Salva(m, {m.qLanContDeb, m.qLanContCred}, {});
  // TIPO and INCOUBX were never set by the test, so their values here come from the module's
  // handling of new lines.
  EXPECT_EQ(Rateio("SELECT CODCOLIGADA, IDLAN, TIPO, INCOUBX, CODFILIAL, CODCONTA, VALOR FROM FLANCONT ORDER BY "
                   "IDLANCONT"),
            (QStringList{"1 7 1 3 1 1.1 70", "1 7 1 3 1 1.2 30", "1 7 2 3 1 2.1 60"}));
  // Debit and credit lines lie in separate queries but share one table key, so their numbers must
  // not overlap.
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(DISTINCT IDLANCONT) FROM FLANCONT"), {}, 0).toInt(), 3);

  // a second debit line on the same account is refused with its account
  nova(m.qLanContDeb, "1.1", 5);
  {
    qxui::Script script;
    // The script answers the message box and checks its text. The database refusal thus reaches
    // the user as a sentence naming the account, and EAbort then ends the save.
    script.Answer(mrOk, QStringLiteral("Existe mais de um lançamento de débito com a conta contábil \"1.1\"."));
    EXPECT_THROW(Salva(m, {m.qLanContDeb, m.qLanContCred}, {}), EAbort);
  }
  // The refused line was not stored, and the three earlier ones remain.
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM FLANCONT"), {}, 0).toInt(), 3);
}

TEST_P(ContBxDb, ApportionmentSaveAppliesDeletionsFirst)
{
  const char* linha =
      "INSERT INTO FLANRAT (CODCOLIGADA, IDLANCONT, IDLAN, TIPO, INCOUBX, CODCOLCONTA, CODCONTA, "
      "CODCOLCONTAGER, CODCONTAGER, VALOR) VALUES (:1, :2, 7, 1, 3, 1, '1.1', 1, :3, :4)";
  ExecSQLCommandDB(Db, QString::fromLatin1(linha), {1, 50, "G1", 100});
  ExecSQLCommandDB(Db, QString::fromLatin1(linha), {1, 50, "G2", 20});
  // The same line number and managerial account in company 2. It must be neither loaded nor
  // changed by work on company 1.
  ExecSQLCommandDB(Db, QString::fromLatin1(linha), {2, 50, "G1", 100});
  TfdmContBx m;
  // For an entry, the rows are found by the IDLAN and INCOUBX of this record, together with the
  // company passed to AbreRateio.
  auto origem = Linha({"IDLAN", "INCOUBX"}, {7, 3});
  m.AbreRateio(ocLancamento, 1, origem.get(), m.qContRat);
  TQXSQuery* r = m.qContRat;
  EXPECT_EQ(r->RecordCount(), 2);
  QStringList visiveis;
  for (int i = 0; i < r->FieldCount(); ++i)
    if (r->Fields(i)->Visible)
      visiveis << r->Fields(i)->DisplayName();
  // Key and link columns stay in the dataset but are hidden, so a grid shows just the managerial
  // account and its value.
  EXPECT_EQ(visiveis, (QStringList{"Conta", "Valor"}));
  EXPECT_EQ(m.SomaValoresRateio(r, ocLancamento), Currency(120));

  // a negative value typed is refused
  ASSERT_TRUE(r->Locate(QStringLiteral("CODCONTAGER"), QStringLiteral("G2")));
  r->Edit();
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Valor não pode ser negativo."));
    // The refusal comes when the value is set, not at Post, so the record is still being edited
    // and has to be cancelled.
    EXPECT_THROW(r->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(-5), EAbort);
  }
  r->Cancel();

  // G1 entered again, then its old row deleted
  r->Append();
  // The test fills the key columns of the new row itself, matching the stored row in everything
  // but the value.
  for (const auto& [campo, valor] : std::initializer_list<std::pair<const char*, QVariant>>{{"CODCOLIGADA", 1},
                                                                                            {"IDLANCONT", 50},
                                                                                            {"IDLAN", 7},
                                                                                            {"TIPO", 1},
                                                                                            {"INCOUBX", 3},
                                                                                            {"CODCOLCONTA", 1},
                                                                                            {"CODCONTA", "1.1"},
                                                                                            {"CODCOLCONTAGER", 1},
                                                                                            {"CODCONTAGER", "G1"},
                                                                                            {"VALOR", 80}})
    r->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
  r->Post();
  // The cache now holds two G1 rows, the stored one of 100 and the new one of 80. The value is
  // part of the search so that the old row is the one deleted.
  ASSERT_TRUE(r->Locate(QStringLiteral("CODCONTAGER;VALOR"), QVariantList{"G1", 100}));
  r->Delete();
  // the insertion alone collides with the row still stored
  {
    qxui::Script script;
    script.Answer(mrOk,
                  QStringLiteral("Existe mais de um rateio com a conta gerencial \"G1\" na conta contábil \"1.1\". "));
    // Applied in a single pass, the insertion of G1 comes before its deletion and meets the stored
    // row with the same key.
    EXPECT_THROW(r->ApplyUpdates(), EAbort);
  }
  // The failed attempt kept the pending changes, so the same insertion and deletion now go through
  // in two passes.
  Salva(m, {}, {r});
  EXPECT_EQ(Rateio("SELECT CODCOLIGADA, CODCONTAGER, VALOR FROM FLANRAT ORDER BY CODCOLIGADA, CODCONTAGER"),
            (QStringList{"1 G1 80", "1 G2 20", "2 G1 100"}));
}

TEST_P(ContBxDb, DeletingCashAccountLineRemovesItsOwnApportionment)
{
  const char* linha =
      "INSERT INTO FCXARAT (CODCOLIGADA, IDCXACONT, CODCOLCXA, CODCXA, TIPO, CODCOLCONTA, CODCONTA, "
      "CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, :1, 1, :2, :3, 1, '1.1', 1, :4, 50)";
  ExecSQLCommandDB(Db, QString::fromLatin1(linha), {5, "C'X", 1, "G1"});
  ExecSQLCommandDB(Db, QString::fromLatin1(linha), {5, "C'X", 1, "G2"});
  ExecSQLCommandDB(Db, QString::fromLatin1(linha), {6, "C'X", 1, "G1"});
  ExecSQLCommandDB(Db, QString::fromLatin1(linha), {5, "C'X", 2, "G3"});
  ExecSQLCommandDB(Db, QString::fromLatin1(linha), {7, "%", 1, "G1"});
  TfdmContBx m;
  // the cash account's key is bound: a quote or a wildcard selects its own rows only
  for (const auto& [cxa, linhas] : {std::pair{"C'X", 4}, std::pair{"%", 1}, std::pair{"C_X", 0}}) {
    auto conta = Linha({"CODCOLCXA", "CODCXA"}, {1, QString::fromLatin1(cxa)});
    m.AbreRateio(ocContaCaixa, 1, conta.get(), m.qContRat);
    // C'X owns four rows across both lines and types, and % owns one. C_X matches nothing,
    // although as a pattern it would fit C'X.
    EXPECT_EQ(m.qContRat->RecordCount(), linhas) << cxa;
  }
  // Captions are set even when the opening finds no rows, as in this last one.
  EXPECT_EQ(m.qContRat->FieldByName(QStringLiteral("PERCENTUAL"))->DisplayLabel, QStringLiteral("Percentual"));
  auto padrao = Linha({"CODCOLIGADA", "CODCOLCXA", "CODCXA", "TIPO", "IDCXACONT"}, {1, 1, "C'X", 1, 5});
  // With no dataset given, the deletion works on the module's own qContRat, loaded anew for this
  // line. It is only cached there, which is why Salva follows.
  m.ExcluiRateioContabil(ocContaCaixa, padrao.get(), nullptr);
  Salva(m, {}, {m.qContRat});
  EXPECT_EQ(Rateio("SELECT IDCXACONT, CODCXA, TIPO, CODCONTAGER FROM FCXARAT ORDER BY IDCXACONT, TIPO"),
            (QStringList{"5 C'X 2 G3", "6 C'X 1 G1", "7 % 1 G1"}));
}

TEST_P(ContBxDb, NewDefaultLineAndItsGrid)
{
  TfdmContBx m;
  auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FCXACONT WHERE CODCOLIGADA = 1"), {}, true);
  // With cached updates, the Post further down stays in memory and FCXACONT itself remains empty.
  q->SetCachedUpdates(true);
  m.PreparaContabil(q.get(), ocContaCaixa);
  const int campos = q->FieldCount();
  // Preparing the same query again must not add the lookup fields a second time, so the field
  // count stays the same.
  m.PreparaContabil(q.get(), ocContaCaixa);
  EXPECT_EQ(q->FieldCount(), campos);
  for (const auto& [campo, rotulo, visivel] :
       {std::tuple{"CODCONTA", "Conta", true}, std::tuple{"DescConta", "Desc. Conta", true},
        std::tuple{"PERCENTUAL", "Percentual", true}, std::tuple{"CLASSCONTA", "Classif. da Conta", true},
        std::tuple{"CODCOLCONTA", "", false}, std::tuple{"IDCXACONT", "", false}, std::tuple{"MUTUO", "", false},
        std::tuple{"TIPO", "", false}}) {
    TField* f = q->FieldByName(QString::fromLatin1(campo));
    EXPECT_EQ(f->Visible, visivel) << campo;
    if (visivel) {
      EXPECT_EQ(f->DisplayLabel, QString::fromUtf8(rotulo)) << campo;
    }
  }
  // The account is moved towards the front: in the table it is the seventh column, index 6.
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCONTA"))->Index(), 1);
  q->Append();
  m.IniciaContabil(q.get(), QStringLiteral("CX"), ocContaCaixa, QStringLiteral("2"));
  const int id = q->FieldByName(QStringLiteral("IDCXACONT"))->AsInteger();
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCXA"))->AsString(), QStringLiteral("CX"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 2);
  q->Post();
  q->Append();
  m.IniciaContabil(q.get(), QStringLiteral("CX"), ocContaCaixa, QStringLiteral("2"));
  // The first line was posted to the cache only, so the next number does not depend on that line
  // having been stored.
  EXPECT_EQ(q->FieldByName(QStringLiteral("IDCXACONT"))->AsInteger(), id + 1);
  // the parameters' kind and unknown kinds fill nothing
  q->FieldByName(QStringLiteral("CODCXA"))->Clear();
  // CODCXA has just been cleared, so a call that filled the line would leave CY there. Still
  // finding it null shows that both kinds are ignored.
  m.IniciaContabil(q.get(), QStringLiteral("CY"), ocParametros, QStringLiteral("3"));
  m.IniciaContabil(q.get(), QStringLiteral("CY"), 999, QStringLiteral("3"));
  EXPECT_TRUE(q->FieldByName(QStringLiteral("CODCXA"))->IsNull());
  q->Cancel();
}

TEST_P(ContBxDb, NewCostCentreApportionmentTakesTheRegistrysCostCentre)
{
  for (const char* c : {"01", "02"})
    Exec(QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO, PERMITELANC) VALUES "
                        "(1, :1, :2, :3, 'T', 'T')"),
         {QString::fromLatin1(c), QStringLiteral("Centro ") + QString::fromLatin1(c), QString::fromLatin1(c)});
  // Only cost centre 01 has an apportionment row, so opening for 02 gives an empty set to append
  // to.
  Exec(
      QStringLiteral("INSERT INTO TCCUSTORAT (CODCOLIGADA, IDCCUSTOCONT, CODCOLCONTAGER, CODCONTAGER, CODCCUSTO, "
                     "TIPO, PERCENTUAL) VALUES (1, 3, 1, 'G1', '01', 1, 100)"));
  TfdmContBx m;
  auto origem = Linha({"CODCCUSTO"}, {"02"});
  m.AbreRateio(ocCCusto, 1, origem.get(), m.qContRat);
  EXPECT_TRUE(m.qContRat->IsEmpty());
  // without the registry nothing is taken
  m.qContRat->Append();
  // The record that opened the set does name 02, yet the new row does not take the code from it.
  EXPECT_TRUE(m.qContRat->FieldByName(QStringLiteral("CODCCUSTO"))->IsNull());
  m.qContRat->Cancel();
  // Once this registry exists, a new row takes the code of its current record. It therefore has to
  // be open and positioned on 02 before the Append.
  TRAdmCCusto adm;
  adm.CCusto->Open();
  ASSERT_TRUE(adm.CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("02")));
  m.qContRat->Append();
  EXPECT_EQ(m.qContRat->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QStringLiteral("02"));
  m.qContRat->Cancel();
  // the line's rows go with it
  auto filial = Linha({"CODCOLIGADA", "CODCCUSTO", "TIPO", "IDCCUSTOCONT"}, {1, "01", 1, 3});
  m.AbreRateio(ocCCusto, 1, filial.get(), m.qContRat);
  EXPECT_EQ(m.qContRat->RecordCount(), 1);
  // Here the dataset is passed in, so the rows are deleted from the set just opened for this line,
  // and the save below removes them from the table.
  m.ExcluiRateioContabil(ocCCusto, filial.get(), m.qContRat);
  Salva(m, {}, {m.qContRat});
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM TCCUSTORAT"), {}, 0).toInt(), 0);
}

// Supplies the database parameters for the TEST_P cases above, which do not run without an
// instantiation.
QX_INSTANTIATE_DB_TEST(ContBxDb);
