/*
 * Checks the lookup services that turn codes into texts: cached rows of accounts, lots, grid items
 * and payment forms, fixed texts per code, texts that depend on the movement type, and two SQL
 * statements. The cache tests work by changing the database behind a service: an old value proves
 * that the kept row answered, a new one that the table was read. Nearly every test stores its rows
 * first and then asks a service built on the session's context. The production texts go through
 * process-wide links, which the fixture removes after each test.
 */
#include "MDMovLookupCalcServices.h"
#include "MovimentoFixture.h"
#include "db/TClientDataSet.h"

namespace {

// Adds the lookup tables to the movement session and builds the service under test on that
// session's context.
class MovLookupCalcDb : public MovimentoSession {
protected:
  void SetUp() override
  {
    MovimentoSession::SetUp();
    // The company column is shared by three of the tables below. TLOTEPRD is given NUMLOTE alone,
    // although the tests also write its CODCOLIGADA and IDLOTE, so those two columns must come
    // from elsewhere.
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    GaranteTabelaMovimento(Db, QStringLiteral("CCONTA"),
                           {col, "CODCONTA VARCHAR(40) NOT NULL", "DESCRICAO VARCHAR(60)", "REDUZIDO VARCHAR(20)"});
    GaranteTabelaMovimento(Db, QStringLiteral("CGERENCIA"),
                           {col, "CODCONTA VARCHAR(40) NOT NULL", "DESCRICAO VARCHAR(60)", "REDUZIDO VARCHAR(20)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TLOTEPRD"), {"NUMLOTE VARCHAR(40)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TITMGRD"),
                           {col, "CODGRD VARCHAR(10) NOT NULL", "NSEQITMGRD INTEGER NOT NULL",
                            "CODITMGRD VARCHAR(20)"});
  }
  void TearDown() override
  {
    // A test may install links whose lambdas refer to its own local variables. They must not stay
    // installed once the test has ended, and a later test expects to start without a production
    // link.
    InstalaStatusProducao(nullptr, nullptr);
    MovimentoSession::TearDown();
  }
  std::unique_ptr<TMovLookupCalcServices> Servico()
  {
    // Each call builds a separate service, so a test can ask again through one that has served no
    // request yet.
    return std::make_unique<TMovLookupCalcServices>(PlenorbContext->GetText(), Main.get());
  }
};

// A row read once is answered from the cache; a missing row gives the default and is
// asked for again; each table keeps its own rows and keys.
TEST_P(MovLookupCalcDb, RowCachesAskTheDatabaseOncePerFoundKey)
{
  // DESCRICAO and REDUZIDO get different values so that the answer shows which column was read.
  Insere(QStringLiteral("CCONTA"),
         {{"CODCOLIGADA", 1}, {"CODCONTA", "1.1.01"}, {"DESCRICAO", "Caixa"}, {"REDUZIDO", "101"}});
  auto s = Servico();
  const QString semConta = QStringLiteral("?");
  EXPECT_EQ(s->ContaContabil(1, QStringLiteral("1.1.01"), QStringLiteral("DESCRICAO"), semConta).toString(),
            QStringLiteral("Caixa"));
  // The row is now kept from the first request. A second read of the table would give "Banco", so
  // "Caixa" further down shows that the kept row answered.
  Exec("UPDATE CCONTA SET DESCRICAO = 'Banco'");
  // the cached row answers, the database is not read again
  EXPECT_EQ(s->ContaContabil(1, QStringLiteral("1.1.01"), QStringLiteral("REDUZIDO"), semConta).toString(),
            QStringLiteral("101"));
  // The REDUZIDO request before this one asked for another field of the same key: the whole row is
  // kept, not just the field first asked for.
  EXPECT_EQ(s->ContaContabil(1, QStringLiteral("1.1.01"), QStringLiteral("DESCRICAO"), semConta).toString(),
            QStringLiteral("Caixa"));
  // not found: the default, and nothing kept
  EXPECT_EQ(s->ContaContabil(1, QStringLiteral("9.9"), QStringLiteral("DESCRICAO"), semConta).toString(), semConta);
  // The key has just missed. If the miss were remembered, the next request would still give "?"
  // instead of "Nova".
  Insere(QStringLiteral("CCONTA"), {{"CODCOLIGADA", 1}, {"CODCONTA", "9.9"}, {"DESCRICAO", "Nova"}});
  EXPECT_EQ(s->ContaContabil(1, QStringLiteral("9.9"), QStringLiteral("DESCRICAO"), semConta).toString(),
            QStringLiteral("Nova"));
  // The two rows are 1.1.01 and 9.9; the miss on 9.9 added no row of its own.
  EXPECT_EQ(s->CacheConta()->Linhas()->RecordCount(), 2);

  // The same company and code as the CCONTA row, but with REDUZIDO "G1" instead of "101": an
  // answer taken from the wrong cache would show.
  Insere(QStringLiteral("CGERENCIA"), {{"CODCOLIGADA", 1}, {"CODCONTA", "1.1.01"}, {"REDUZIDO", "G1"}});
  Insere(QStringLiteral("TLOTEPRD"), {{"CODCOLIGADA", 1}, {"IDLOTE", 4}, {"NUMLOTE", "L-004"}});
  Insere(QStringLiteral("TGRD"), {{"CODCOLIGADA", 1}, {"CODGRD", "G"}});
  Insere(QStringLiteral("TITMGRD"), {{"CODCOLIGADA", 1}, {"CODGRD", "G"}, {"NSEQITMGRD", 2}, {"CODITMGRD", "AZ"}});
  Insere(QStringLiteral("TFORMAPAGTO"), {{"CODCOLIGADA", 1}, {"IDFORMAPAGTO", 3}, {"DESCFORMAPAGTO", "Boleto"}});
  EXPECT_EQ(s->ContaGerencial(1, QStringLiteral("1.1.01"), QStringLiteral("REDUZIDO"), QString()).toString(),
            QStringLiteral("G1"));
  EXPECT_EQ(s->LoteProduto(1, 4, QStringLiteral("NUMLOTE"), QString()).toString(), QStringLiteral("L-004"));
  // Lot 4 of company 1 is already kept, yet company 2 gets the default: the company is part of the
  // key.
  EXPECT_EQ(s->LoteProduto(2, 4, QStringLiteral("NUMLOTE"), QString()).toString(), QString());
  EXPECT_EQ(s->ItemGrade(1, QStringLiteral("G"), 2, QStringLiteral("CODITMGRD"), QString()).toString(),
            QStringLiteral("AZ"));
  EXPECT_EQ(s->FormaPagamento(1, 3, QStringLiteral("DESCFORMAPAGTO"), QString()).toString(), QStringLiteral("Boleto"));
}

// Rows read at once by a condition answer later requests without asking the database; a
// row kept before stays as it was kept; rows the condition left out are asked for.
TEST_P(MovLookupCalcDb, RowsLoadedAtOnceAnswerWithoutAsking)
{
  // Lot 4 exists in both companies, so the load for company 1 below must leave the row of company
  // 2 out.
  const struct {
    int Coligada, Lote;
    const char* Numero;
  } lotes[] = {{1, 4, "A-4"}, {1, 5, "A-5"}, {1, 6, "A-6"}, {2, 4, "B-4"}};
  for (const auto& l : lotes)
    Insere(QStringLiteral("TLOTEPRD"), {{"CODCOLIGADA", l.Coligada}, {"IDLOTE", l.Lote}, {"NUMLOTE", l.Numero}});
  auto s = Servico();
  const auto numero = [&](int Coligada, int Lote) {
    return s->LoteProduto(Coligada, Lote, QStringLiteral("NUMLOTE"), QStringLiteral("?")).toString();
  };
  // Keeps lot 6 before its number changes in the table, which makes the kept row older than the
  // stored one.
  EXPECT_EQ(numero(1, 6), QStringLiteral("A-6"));
  Exec("UPDATE TLOTEPRD SET NUMLOTE = 'X-6' WHERE IDLOTE = 6");
  // The condition matches lots 4, 5 and 6 of company 1. Lot 6 is already kept, so the count below
  // is 3 and not 4: the load neither duplicates the row nor replaces "A-6" with "X-6".
  s->CacheLote()->Carrega(QStringLiteral("CODCOLIGADA = :1 AND IDLOTE >= :2"), {1, 4});
  EXPECT_EQ(s->CacheLote()->Linhas()->RecordCount(), 3);
  // From here the table can only answer "Z", which tells a kept row from one read now.
  Exec("UPDATE TLOTEPRD SET NUMLOTE = 'Z'");
  const struct {
    int Coligada, Lote;
    // Lots 4, 5 and 6 of company 1 come from the cache, lot 4 of company 2 was outside the
    // condition and is read as "Z", and lot 7 does not exist and gives the default.
    const char* Numero;
  } cases[] = {{1, 4, "A-4"}, {1, 5, "A-5"}, {1, 6, "A-6"}, {2, 4, "Z"}, {1, 7, "?"}};
  for (const auto& c : cases)
    EXPECT_EQ(numero(c.Coligada, c.Lote), QString::fromLatin1(c.Numero)) << c.Coligada << "/" << c.Lote;
  // the loaded rows stand in Linhas with the one asked for after them
  TDataSet* linhas = s->CacheLote()->Linhas();
  // Three rows from the load plus lot 4 of company 2; the missing lot 7 added nothing.
  EXPECT_EQ(linhas->RecordCount(), 4);
  ASSERT_TRUE(linhas->Locate(QStringLiteral("CODCOLIGADA;IDLOTE"), QVariantList{1, 5}));
  EXPECT_EQ(linhas->FieldByName(QStringLiteral("NUMLOTE"))->AsString(), QStringLiteral("A-5"));
  ASSERT_TRUE(linhas->Locate(QStringLiteral("CODCOLIGADA;IDLOTE"), QVariantList{2, 4}));
  EXPECT_EQ(linhas->FieldByName(QStringLiteral("NUMLOTE"))->AsString(), QStringLiteral("Z"));
}

// Rows already kept answer by their key parts as they do by a list of values: each field
// by its own column whatever the case of its name, an unknown field raises, negative
// integer keys are kept apart, and a missing row gives the default each time.
TEST_P(MovLookupCalcDb, KeptRowsAnswerEachFieldByKeyParts)
{
  // The account codes are texts and the lot numbers further down are integers, with -5 and 7 in
  // both, so the two kinds of key are tried on like values.
  Insere(QStringLiteral("CCONTA"), {{"CODCOLIGADA", 1}, {"CODCONTA", "7"}, {"DESCRICAO", "Caixa"}, {"REDUZIDO", "R7"}});
  Insere(QStringLiteral("CCONTA"), {{"CODCOLIGADA", 1}, {"CODCONTA", "-5"}, {"DESCRICAO", "Neg"}, {"REDUZIDO", "RN"}});
  Insere(QStringLiteral("TLOTEPRD"), {{"CODCOLIGADA", 1}, {"IDLOTE", -5}, {"NUMLOTE", "L-5"}});
  Insere(QStringLiteral("TLOTEPRD"), {{"CODCOLIGADA", 1}, {"IDLOTE", 7}, {"NUMLOTE", "L7"}});
  auto s = Servico();
  struct Caso {
    const char* Conta;
    const char* Campo;
    const char* Esperado;
  };
  // Neighbouring cases change the key or the field, so an answer left over from the previous
  // request would be wrong. Lower-case names must reach the same columns, and "8" has no row.
  const Caso casos[] = {{"7", "DESCRICAO", "Caixa"}, {"7", "reduzido", "R7"},    {"-5", "REDUZIDO", "RN"},
                        {"7", "descricao", "Caixa"}, {"-5", "DESCRICAO", "Neg"}, {"8", "DESCRICAO", "?"},
                        {"7", "REDUZIDO", "R7"}};
  // The first round fills the cache and the second is answered from it. Account "8" is missing
  // both times and must give "?" in each.
  for (int volta = 0; volta < 2; ++volta)
    for (const Caso& c : casos)
      EXPECT_EQ(s->ContaContabil(1, QString::fromLatin1(c.Conta), QString::fromLatin1(c.Campo), QStringLiteral("?"))
                    .toString(),
                QString::fromLatin1(c.Esperado))
          << c.Conta << " " << c.Campo << " volta " << volta;
  // Fourteen requests leave two rows, accounts "7" and "-5"; the misses on "8" are not kept.
  EXPECT_EQ(s->CacheConta()->Linhas()->RecordCount(), 2);
  // The row of account "7" is kept, so the failure comes from the field name alone. The request
  // after it shows that the cache still answers once it has raised.
  EXPECT_FALSE(Erro([&] { s->ContaContabil(1, QStringLiteral("7"), QStringLiteral("NAOHA"), QString()); }).isEmpty());
  EXPECT_EQ(s->ContaContabil(1, QStringLiteral("7"), QStringLiteral("REDUZIDO"), QString()).toString(),
            QStringLiteral("R7"));
  // Lots -5 and 7 are read in the first round and kept for the second, while lot 8 gives its
  // default "-" in both.
  for (int volta = 0; volta < 2; ++volta) {
    EXPECT_EQ(s->LoteProduto(1, -5, QStringLiteral("NUMLOTE"), QString()).toString(), QStringLiteral("L-5"));
    EXPECT_EQ(s->LoteProduto(1, 7, QStringLiteral("NUMLOTE"), QString()).toString(), QStringLiteral("L7"));
    EXPECT_EQ(s->LoteProduto(1, 8, QStringLiteral("NUMLOTE"), QStringLiteral("-")).toString(), QStringLiteral("-"));
  }
  EXPECT_EQ(s->CacheLote()->Linhas()->RecordCount(), 2);
  // the list form finds the rows the parts kept
  EXPECT_EQ(s->CacheLote()->Valor(QStringLiteral("NUMLOTE"), {1, -5}).toString(), QStringLiteral("L-5"));
  // The code stays a text in the list form too: "-5" finds the account, just as the integer -5
  // found the lot.
  EXPECT_EQ(s->CacheConta()->Valor(QStringLiteral("DESCRICAO"), {1, QStringLiteral("-5")}).toString(),
            QStringLiteral("Neg"));
}

// A table outside the known ones never reaches SQL; a cache without key fields answers
// nothing; a new table empties the rows and forgets the keys.
TEST_P(MovLookupCalcDb, CacheTablesAreCheckedAndRedefined)
{
  // This is the single row of the test. CGERENCIA stays empty, so whatever the cache answers after
  // the change of table would have to be left over from CCONTA.
  Insere(QStringLiteral("CCONTA"), {{"CODCOLIGADA", 1}, {"CODCONTA", "1"}, {"DESCRICAO", "Ativo"}});
  // The cache is used directly here, with its table and its key fields given separately, so that
  // both can be changed afterwards.
  TLookupCacheServices c(PlenorbContext->GetText(), QStringLiteral("CODCOLIGADA;CODCONTA"), QStringLiteral("CCONTA"),
                         Main.get());
  EXPECT_EQ(c.Valor(QStringLiteral("DESCRICAO"), {1, QStringLiteral("1")}).toString(), QStringLiteral("Ativo"));
  // Changing the table also clears the key fields. Until SetCamposChave is called again, Valor
  // gives an invalid value and does not raise.
  c.DefineTabela(QStringLiteral("CGERENCIA"));
  EXPECT_TRUE(c.CamposChave().isEmpty());
  EXPECT_FALSE(c.Valor(QStringLiteral("DESCRICAO"), {1, QStringLiteral("1")}).isValid());
  // The same key as before, now on the empty CGERENCIA: an answer of "Ativo" would mean that the
  // old row had survived the change.
  c.SetCamposChave(QStringLiteral("CODCOLIGADA;CODCONTA"));
  EXPECT_FALSE(c.Valor(QStringLiteral("DESCRICAO"), {1, QStringLiteral("1")}).isValid());
  EXPECT_FALSE(c.Linhas()->Active()) << "no row of the new table kept";
  // The name is refused when the table is defined, before any lookup, and the message repeats it
  // in full.
  EXPECT_EQ(Erro([&] { c.DefineTabela(QStringLiteral("GUSUARIO; DROP TABLE TMOV")); }),
            QStringLiteral("Tabela inválida: GUSUARIO; DROP TABLE TMOV"));
  TLookupServices l(PlenorbContext->GetText(), Main.get());
  // Without key fields there is no row to identify, so the result is null and not the first row of
  // the table.
  EXPECT_EQ(l.AbreRegistro(QStringLiteral("CCONTA"), QString(), {}), nullptr);
  // Names of key fields become part of the statement and cannot be bound as values, so a text that
  // is not a plain field name raises.
  EXPECT_FALSE(
      Erro([&] { l.AbreRegistro(QStringLiteral("CCONTA"), QStringLiteral("CODCONTA OR 1=1"), {1}); }).isEmpty());
}

// The fixed texts of codes, as tables of cases.
TEST_P(MovLookupCalcDb, CodeTexts)
{
  // The lower-case "p" is accepted here, and an unknown code gives an empty text.
  const QPair<const char*, const char*> tipos[] = {{"A", "Ambos"}, {"p", "Produto"}, {"S", "Serviço"}, {"X", ""}};
  for (const auto& t : tipos)
    EXPECT_EQ(TMovLookupCalcServices::TipoProdutoTexto(QString::fromLatin1(t.first)), QString::fromUtf8(t.second));
  const QPair<const char*, const char*> impresso[] = {{"0", "Não Impresso"}, {"1", "Impresso"}, {"2", ""}};
  for (const auto& t : impresso)
    EXPECT_EQ(TMovLookupCalcServices::MovImpressoTexto(QString::fromLatin1(t.first)), QString::fromUtf8(t.second));
  // Case counts for this table: "C" has a text and "c" has none, unlike the product types above.
  const QPair<const char*, const char*> compras[] = {{"C", "Em Cotação"}, {"P", "Parc. Cotado"},
                                                     {"T", "Cotado"},     {"G", "Gerado por Cotação"},
                                                     {"S", "Suspenso"},   {"c", ""}};
  for (const auto& t : compras)
    EXPECT_EQ(TMovLookupCalcServices::StatusComprasTexto(QString::fromLatin1(t.first)), QString::fromUtf8(t.second));
  // Empty, or a number outside 1 to 5, gives an empty text; the case after the loop shows that a
  // code that is not a number raises instead.
  const QPair<const char*, const char*> recolhimento[] = {{"", ""},
                                                          {"1", "Devido"},
                                                          {"2", "Retido na Fonte"},
                                                          {"3", "Depósito Judicial"},
                                                          {"4", "Retido na Fonte Deduzido"},
                                                          {"5", "Isento"},
                                                          {"6", ""}};
  for (const auto& t : recolhimento)
    EXPECT_EQ(TMovLookupCalcServices::SituacaoRecolhimentoTexto(QString::fromLatin1(t.first)),
              QString::fromUtf8(t.second));
  EXPECT_FALSE(Erro([] { TMovLookupCalcServices::SituacaoRecolhimentoTexto(QStringLiteral("X")); }).isEmpty());
  // Yes is tried with -1 and not with 1, so a test for exactly 1 would fail here.
  EXPECT_EQ(TMovLookupCalcServices::SimNaoTexto(-1), QStringLiteral("Sim"));
  EXPECT_EQ(TMovLookupCalcServices::SimNaoTexto(0), QStringLiteral("Não"));
  EXPECT_EQ(TMovLookupCalcServices::DescricaoRevisao(3), QStringLiteral("Rev. 3"));
}

// Separation and production texts depend on the type; production texts come from the
// production link for the service's company.
TEST_P(MovLookupCalcDb, TypeDependentTexts)
{
  // The first type has separation and production switched on and the second has both off, so the
  // same status can be asked of each.
  InsereTipo(1, QStringLiteral("2.1.01"), {{"SEPARACAO", 1}, {"INTEGRADOFABRIX", 1}});
  InsereTipo(1, QStringLiteral("2.1.02"), {{"SEPARACAO", 0}, {"INTEGRADOFABRIX", 0}});
  auto s = Servico();
  // A blank and "N" read alike, the trailing space of "S " does not matter, and the unknown "Z"
  // gives an empty text.
  const QPair<const char*, const char*> separacao[] = {
      {" ", "Não Separado"}, {"N", "Não Separado"}, {"E", "Em Separação"}, {"S ", "Separado"}, {"Z", ""}};
  for (const auto& t : separacao)
    EXPECT_EQ(s->StatusSeparacaoTexto(QString::fromLatin1(t.first), QStringLiteral("2.1.01")),
              QString::fromUtf8(t.second));
  // The type decides before the status does: with separation off, or with no type at all, even an
  // empty status gives no text.
  EXPECT_EQ(s->StatusSeparacaoTexto(QString(), QStringLiteral("2.1.02")), QString());
  EXPECT_EQ(s->StatusSeparacaoTexto(QString(), QString()), QString());

  EXPECT_EQ(s->StatusProducaoTexto(5, QStringLiteral("2.1.01")), QString());  // no production link
  // Records what the links are asked, so the test can check the arguments and also that some
  // requests never reach them.
  QStringList pedidos;
  InstalaStatusProducao(
      [&](int C, int M) {
        pedidos << QStringLiteral("mov %1 %2").arg(C).arg(M);
        return QStringLiteral("PROGRAMADO");
      },
      [&](int C, int M, int N, int P) {
        pedidos << QStringLiteral("item %1 %2 %3 %4").arg(C).arg(M).arg(N).arg(P);
        return QStringLiteral("7");
      });
  EXPECT_EQ(s->StatusProducaoTexto(5, QStringLiteral("2.1.01")), QStringLiteral("PROGRAMADO"));
  EXPECT_EQ(s->StatusProducaoTexto(5, QStringLiteral("2.1.02")), QString());
  // The link receives the service's company first and no type: movement 5, item 2 and the last
  // number 9 become "item 1 5 2 9".
  EXPECT_EQ(s->StatusProducaoItemTexto(5, 2, QStringLiteral("2.1.01"), 9), QStringLiteral("7"));
  EXPECT_EQ(s->StatusProducaoItemTexto(5, 2, QString(), 9), QString());
  // Four requests were made since the links were installed and two arrived. The type with
  // production off and the empty type were answered without asking.
  EXPECT_EQ(pedidos, QStringList({QStringLiteral("mov 1 5"), QStringLiteral("item 1 5 2 9")}));
  // An empty type gives an empty status text, and a null data set gives a total of zero.
  EXPECT_EQ(s->StatusTexto(QStringLiteral("A"), QString(), false, 0, 0, 0, 5), QString());
  EXPECT_EQ(s->ValorTotalItem(nullptr, QString()), 0.0);
}

// The branch description column follows the general parameter; the filter of branches with
// stock locations names the service's company.
TEST_P(MovLookupCalcDb, BranchTexts)
{
  // Nothing has been set yet, so this is the answer by default: the trade name column.
  auto s = Servico();
  EXPECT_EQ(s->CampoDescricaoFilial(), QStringLiteral("NOMEFANTASIA"));
  Exec("UPDATE zPAR SET CAMPODESCFILIAL = 'N' WHERE CODCOLIGADA = 1");
  // A new service is built after each update, so the answer cannot depend on something that s had
  // read before.
  EXPECT_EQ(Servico()->CampoDescricaoFilial(), QStringLiteral("NOME"));
  Exec("UPDATE zPAR SET CAMPODESCFILIAL = 'F' WHERE CODCOLIGADA = 1");
  EXPECT_EQ(Servico()->CampoDescricaoFilial(), QStringLiteral("NOMEFANTASIA"));
  // The filter is compared as text and not run; the leading 1 is the company of the session.
  EXPECT_EQ(s->FiltroFilialComLocal(),
            QStringLiteral("(CODCOLIGADA = 1) AND (CODFILIAL IN (SELECT DISTINCT(B.CODFILIAL) FROM TLOC B (NOLOCK) "
                           "WHERE B.CODCOLIGADA = CODCOLIGADA))"));
}

// The freight-document and project statements run here and list the right rows.
TEST_P(MovLookupCalcDb, FreightAndProjectStatementsRun)
{
  GaranteTabelaMovimento(Db, QStringLiteral("TCTRCMOV"), {"QUANTIDADENOTAS INTEGER"});
  GaranteTabelaMovimento(Db, QStringLiteral("MPRJ"),
                         {"CODPRJ VARCHAR(20)", "DESCRICAO VARCHAR(60)", "REVISAO INTEGER", "TIPOPRJ SMALLINT"});
  // Movement 1 names customer C1, whose trade name the statement must bring along with the
  // movement.
  InsereMovimento(1, QStringLiteral("1.2.01"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}, {"VALORLIQUIDO", 10}});
  InsereMovimento(2, QStringLiteral("1.2.01"));
  Insere(QStringLiteral("FCFO"),
         {{"CODCOLIGADA", 1}, {"CODCFO", "C1"}, {"NOMEFANTASIA", "Transportes Rio"}, {"PAGREC", 3}});
  // Movement 1 has 1 of its 2 notes apportioned and movement 2 has 2 of 2. Movement 1 is the one
  // expected in the list.
  Insere(QStringLiteral("TCTRCMOV"),
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"QUANTIDADERATEADAS", 1}, {"QUANTIDADENOTAS", 2}});
  Insere(QStringLiteral("TCTRCMOV"),
         {{"CODCOLIGADA", 1}, {"IDMOV", 2}, {"QUANTIDADERATEADAS", 2}, {"QUANTIDADENOTAS", 2}});
  auto s = Servico();
  std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(Db, s->SQLMovimentosCTRC(), {1});
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(), QStringLiteral("Transportes Rio"));

  // Id 0 and the project of type 1 must be left out. The two P1 rows have revisions 3 and 1, so
  // their order by revision is the reverse of their order by id.
  const struct {
    int Id;
    const char* Cod;
    int Rev, Tipo;
  } prjs[] = {{0, "P0", 0, 0}, {1, "P1", 3, 0}, {2, "P1", 1, 0}, {3, "P2", 0, 1}};
  for (const auto& p : prjs)
    Insere(QStringLiteral("MPRJ"),
           {{"CODCOLIGADA", 1}, {"IDPRJ", p.Id}, {"CODPRJ", p.Cod}, {"REVISAO", p.Rev}, {"TIPOPRJ", p.Tipo}});
  q = OpenSQLQueryDB(Db, TMovLookupCalcServices::SQLProjetos(), {1});
  QStringList lidos;
  for (; !q->Eof(); q->Next())
    lidos << q->Fields(0)->AsString();
  // Ids 2 and 1 stand for revisions 1 and 3. The comparison covers the order and also that the
  // first column is the project id.
  EXPECT_EQ(lidos, QStringList({QStringLiteral("2"), QStringLiteral("1")}));
}

// TEST_P only defines a pattern; its tests run through this instantiation, which supplies the
// parameters.
QX_INSTANTIATE_DB_TEST(MovLookupCalcDb);

}  // namespace
