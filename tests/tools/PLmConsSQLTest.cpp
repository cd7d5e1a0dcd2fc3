/*
 * Covers the stored SQL sentences from the bottom up: splitting a text into clauses and reading
 * parameter suffixes without a database, then the checks that need tables and formulas, and
 * finally the data module that opens, saves, deletes and copies sentences. SentenceChecks prepares
 * the session and ConsSQLModule adds rows and the module on top of it. Changes go through the
 * module's dataset, while results are read back with separate SELECT statements, so the tests see
 * what was really stored. Questions to the user are answered by a script that must be filled
 * before the action that asks.
 */
#include "PLmConsSQL.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "db/TParams.h"
#include "PLdFindReferences.h"
#include "QXSApplication.h"
#include "ReferenceTables.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(SentenceAnalysis, ClausesOfATable)
{
  const QString t = S("SELECT A, B FROM T1, T2 WHERE A = 1 ORDER BY B");
  struct Caso {
    QString Texto;
    // Clauses count from 0 in the order SELECT, FROM, WHERE, GROUP BY, ORDER BY. A missing clause
    // and an index outside that range both give an empty text, and a clause ends at whichever
    // later keyword comes first: in "from t order by x" clause 1 is "t".
    int Indice;
    const char* Esperado;
  } casos[] = {
      {t, 0, "A, B"},
      {t, 1, "T1, T2"},
      {t, 2, "A = 1"},
      {t, 3, ""},
      {t, 4, "B"},
      {S("select a from t"), 2, ""},
      {S("SELECT 1"), 1, ""},
      {S("select x from t group by x order by x"), 3, "x"},
      {S("select x from t where y = 1 group by x"), 1, "t"},
      {S("select x from t order by x"), 1, "t"},
      {S("select x\r\nfrom t\r\nwhere y = 2"), 2, "y = 2"},
      {t, 9, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(GetSQLClause(c.Texto, c.Indice), S(c.Esperado)) << c.Texto.toStdString() << " " << c.Indice;
}

TEST(SentenceAnalysis, ParameterSuffixes)
{
  struct Caso {
    const char* Nome;
    // The character after the underscore, returned even when it stands for no type, as with Z or
    // the lower case d. A blank means that there is no suffix: "NOME" has no underscore and "_N"
    // has no name before it.
    char Sufixo;
    int Tipo;
  } casos[] = {
      {"DATA_D", 'D', ptDataHora}, {"QTD_N", 'N', ptInteiro}, {"PRECO_V", 'V', ptDecimal}, {"NOME_S", 'S', ptTexto},
      {"X_Z", 'Z', ptNenhum},      {"DATA_d", 'd', ptNenhum}, {"_N", ' ', ptNenhum},       {"NOME", ' ', ptNenhum},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(GetParamTypeSuffix(S(c.Nome)), QChar(c.Sufixo));
    EXPECT_EQ(ParamTypeFromSuffix(S(c.Nome)), c.Tipo);
    // Having a suffix means having a known one, so X_Z does not count although its Z is returned.
    EXPECT_EQ(HasParamTypeSuffix(S(c.Nome)), c.Tipo != ptNenhum);
  }
}

// Company 1 of application "T" with one formula of its own, PRECO, and one of company 0, GLOBAL,
// so that the checks can tell the two companies apart.
class SentenceChecks : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    ColigadaAtual.CodColigada = 1;
    PlenorbQX()->CodSistema = S("T");
    Exec(S("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TEXTO) VALUES (1, 'T', 'PRECO', '1')"));
    Exec(S("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TEXTO) VALUES (0, 'T', 'GLOBAL', '1')"));
  }
  void TearDown() override
  {
    PlenorbQX()->CodSistema = FSistema;
    SessionDbTest::TearDown();
  }

private:
  // Read during construction, before SetUp changes the system code.
  QString FSistema = PlenorbQX()->CodSistema;
};

TEST_P(SentenceChecks, TablesAndParameterTypesFromTheDatabase)
{
  QStringList tabelas;
  CollectFromTables(
      S("SELECT P.NOMEFANTASIA FROM TPRD P, TLOC WHERE P.NOMEFANTASIA IN (SELECT NOME FROM TLOC) AND X = 1"), tabelas);
  // Aliases are dropped, the subquery is searched too, and TLOC is listed once though it occurs
  // twice.
  EXPECT_EQ(tabelas, (QStringList{S("TPRD"), S("TLOC")}));
  // The function adds to the list it is given, so the earlier names have to go first.
  tabelas.clear();
  // a word that is no plain name is never pasted into a statement
  CollectFromTables(S("SELECT 1 FROM TPRD;DROP"), tabelas);
  EXPECT_TRUE(tabelas.isEmpty());

  // Each parameter stands beside a column from which a type can be derived. The literal '10:30'
  // contains a colon that must not be taken for a parameter.
  auto q = CreateSQLQuery(
      S("SELECT * FROM TPRD T WHERE T.CODCOLIGADA = :COL AND NOMEFANTASIA LIKE :NOME AND "
        "DTCADASTRAMENTO < :ATE_D AND T.PRECO1 > :PRECO AND NOMEFANTASIA <> '10:30' AND T.NOMEFANTASIA = :OUTRO"),
      {});
  SetQueryParamTypes(q.get());
  struct Caso {
    const char* Nome;
    TFieldType Tipo;
  } casos[] = {{"COL", ftSmallint}, {"NOME", ftString}, {"ATE_D", ftDateTime}, {"PRECO", ftBCD}, {"OUTRO", ftString}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const TFieldType t = q->ParamByName(S(c.Nome))->DataType;
    // Engines report small integers and decimals under different field types, so these two cases
    // accept a group of types.
    if (c.Tipo == ftSmallint)
      EXPECT_TRUE(t == ftSmallint || t == ftInteger) << int(t);
    else if (c.Tipo == ftBCD && QString::fromLatin1(c.Nome) == u"PRECO")
      EXPECT_TRUE(t == ftBCD || t == ftFloat || t == ftCurrency) << int(t);
    else
      EXPECT_EQ(t, c.Tipo);
  }
}

TEST_P(SentenceChecks, SaveTimeChecks)
{
  // Must return without an exception: the suffix _V is cut before PRECO is looked up, and the
  // prefix counts in lower case too.
  CheckFormulaParams(S("SELECT * FROM TPRD WHERE PRECO1 > :FRM_PRECO_V AND NOMEFANTASIA = :frm_PRECO"));
  struct Caso {
    const char* Texto;
    // The message names the parameter as written but the formula without prefix and suffix:
    // FRM_CUSTO_V leads to CUSTO.
    const char* Mensagem;
  } casos[] = {
      {"SELECT * FROM TPRD WHERE PRECO1 > :FRM_CUSTO_V",
       "Parâmetro \"FRM_CUSTO_V\" é inválido: \rFórmula \"CUSTO\" inexistente!"},
      {"SELECT * FROM TPRD WHERE PRECO1 > :FRM_CUSTO",
       "Parâmetro \"FRM_CUSTO\" é inválido: \rFórmula \"CUSTO\" inexistente!"},
      // formulas of company 0 do not count
      {"SELECT * FROM TPRD WHERE PRECO1 > :FRM_GLOBAL",
       "Parâmetro \"FRM_GLOBAL\" é inválido: \rFórmula \"GLOBAL\" inexistente!"},
  };
  for (const Caso& c : casos) {
    try {
      CheckFormulaParams(S(c.Texto));
      // Reached only when the check let the text pass, which is a failure for every case in the
      // table.
      ADD_FAILURE() << c.Texto;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), S(c.Mensagem));
    }
  }

  // The result is the message itself, empty for a valid sentence. Missing clauses are reported
  // with fixed texts, while the unknown column further down gives a message whose wording is left
  // open.
  EXPECT_EQ(ValidateSQLSentence(S("SELECT FROM TPRD")), S("Os campos da cláusula SELECT não foram informados!"));
  EXPECT_EQ(ValidateSQLSentence(S("SELECT NOME")), S("Os campos da cláusula FROM não foram informados!"));
  // Parameters without values, line breaks and tabs do not make a sentence invalid.
  EXPECT_EQ(ValidateSQLSentence(S("select nomefantasia\r\n  from tprd\twhere preco1 > :P_V or nomefantasia = :N")),
            QString());
  EXPECT_EQ(ValidateSQLSentence(S("SELECT NOMEFANTASIA FROM TPRD")), QString());
  EXPECT_FALSE(ValidateSQLSentence(S("SELECT NADA FROM TPRD")).isEmpty());
  // Outer blanks go and inner runs of white space become one blank. Inside quotes the two blanks
  // stay, but the letters are still raised to upper case.
  EXPECT_EQ(CompactUpperSQL(S("  select a,\r\n\t b from 'x  y'  ")), S("SELECT A, B FROM 'X  Y'"));
}

QX_INSTANTIATE_DB_TEST(SentenceChecks);

// The data module over company 1 of application "T", user ANA: the shared sentence COMUM
// (company 0), MINHA of company 1 and sentences that it must not show.
class ConsSQLModule : public SentenceChecks {
protected:
  void SetUp() override
  {
    SentenceChecks::SetUp();
    PlenorbQX()->CodUsuario = S("ANA");
    Sentenca(0, "T", "COMUM", "SELECT NOMEFANTASIA FROM TPRD");
    Sentenca(1, "T", "MINHA", "SELECT PRECO1 FROM TPRD");
    Sentenca(2, "T", "OUTRA", "SELECT 1 FROM TPRD");
    Sentenca(1, "X", "SISTEMA", "SELECT 1 FROM TPRD");
    // Gives every row an old stamp, another user and size 0, so that a later test can tell a
    // rewritten column from an untouched one.
    Exec(S("UPDATE GCONSSQL SET DTULTALTERACAO = :1, USRULTALTERACAO = 'OLGA', TAMANHO = 0"), {Antigo});
    Dm = std::make_unique<TdmConsSQL>();
    // Has to be set before the first Open, so that the module's query works on the test database.
    Dm->qConsSQL->DatabaseName = Main->DatabaseName;
  }
  void TearDown() override
  {
    // The module goes first because its query uses the session that the base class takes down.
    Dm.reset();
    PlenorbQX()->CodUsuario.clear();
    SentenceChecks::TearDown();
  }
  // Writes straight to the table, past the module's checks and questions.
  void Sentenca(int Coligada, const char* Aplicacao, const char* Codigo, const char* Texto)
  {
    Exec(S("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA) VALUES (:1, :2, :3, :4, :5)"),
         {Coligada, S(Aplicacao), S(Codigo), S("Título ") + S(Codigo), S(Texto)});
  }
  // Reads one column from the table, not from the module's dataset. The column name is pasted into
  // the statement, so it must be a plain name; when no row matches, the result is an invalid
  // QVariant, which tests use to prove that a row is absent.
  QVariant Coluna(const char* Coluna, const char* Codigo, int Coligada = 1)
  {
    return Valor(S("SELECT %1 FROM GCONSSQL WHERE CODCOLIGADA = :1 AND APLICACAO = 'T' AND CODSENTENCA = :2")
                     .arg(QLatin1String(Coluna)),
                 {Coligada, S(Codigo)});
  }
  TField* Campo(const char* Nome) { return Dm->qConsSQL->FieldByName(S(Nome)); }
  // Posts, giving back the failure's message (empty: posted).
  QString Grava()
  {
    try {
      Dm->qConsSQL->Post();
    } catch (const EAbort&) {
      // A refusal by the user is kept apart from an error: it carries this mark instead of a
      // message, and EAbort is caught ahead of the general Exception.
      return S("<abort>");
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }

  // A fixed moment in the past: an equal value proves that the stamp was left alone, a greater one
  // that it was renewed.
  const QDateTime Antigo = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
  std::unique_ptr<TdmConsSQL> Dm;
};

TEST_P(ConsSQLModule, OpensTheCompanyAndSharedSentences)
{
  Dm->qConsSQL->Open();
  QStringList codigos;
  for (Dm->qConsSQL->First(); !Dm->qConsSQL->Eof(); Dm->qConsSQL->Next())
    codigos << Campo("CODSENTENCA")->AsString().trimmed();
  // Sorted here because the test does not depend on the order of the dataset. The codes are
  // trimmed since the column may come back padded with blanks.
  codigos.sort();
  EXPECT_EQ(codigos, (QStringList{S("COMUM"), S("MINHA")}));
  ASSERT_TRUE(Dm->qConsSQL->Locate(S("CODSENTENCA"), S("MINHA")));
  EXPECT_EQ(GetConsSQLCaption(Dm.get()), S("MINHA - Título MINHA"));

  // a company change shows that company's sentences at the next open
  Dm->qConsSQL->Close();
  ColigadaAtual.CodColigada = 2;
  Dm->qConsSQL->Open();
  // The company is read at Open, so setting ColigadaAtual changes what is shown once the query is
  // closed and opened again.
  EXPECT_TRUE(Dm->qConsSQL->Locate(S("CODSENTENCA"), S("OUTRA")));
  EXPECT_FALSE(Dm->qConsSQL->Locate(S("CODSENTENCA"), S("MINHA")));
}

TEST_P(ConsSQLModule, NewSentencesAreCheckedInOrderBeforeTheyAreSaved)
{
  struct Caso {
    const char* Codigo;
    const char* Texto;
    // N1 to N5 fail at successive checks: a second statement after the semicolon, a text that is
    // no SELECT, an unknown formula, a missing field list, an unknown column. N6 and N7 hold
    // forbidden words inside a literal and a comment, where they do no harm and must be accepted.
    const char* Mensagem;  // "" saved; "*" any message of the engine after the prefix
  } casos[] = {
      // the code is refused before the text is looked at
      {"A-1", "DELETE FROM TPRD", "O caracter \"-\" não pode ser utilizado\rno código da sentença."},
      {"N1", "SELECT * FROM TPRD WHERE NOMEFANTASIA = 'X'; DELETE FROM TPRD", "A sentença SQL deve ser um SELECT!"},
      {"N2", "UPDATE TPRD SET NOMEFANTASIA = 'X'", "A sentença SQL deve ser um SELECT!"},
      {"N3", "SELECT * FROM TPRD WHERE PRECO1 > :FRM_CUSTO_V",
       "Parâmetro \"FRM_CUSTO_V\" é inválido: \rFórmula \"CUSTO\" inexistente!"},
      {"N4", "SELECT FROM TPRD", "A sentença SQL não é válida!\r\rOs campos da cláusula SELECT não foram informados!"},
      {"N5", "SELECT NADA FROM TPRD", "*"},
      {"N6", "select 'DELETE' from tprd", ""},
      {"N7", "SELECT * FROM TPRD -- DROP", ""},
      {"N8", "select nomefantasia from tprd where preco1 > :FRM_PRECO_V and nomefantasia = :nome", ""},
  };
  Dm->qConsSQL->Open();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    Dm->qConsSQL->Insert();
    Campo("CODSENTENCA")->SetAsString(S(c.Codigo));
    Campo("TITULO")->SetAsString(S("Nova"));
    Campo("SENTENCA")->SetAsString(S(c.Texto));
    const QString msg = Grava();
    if (S(c.Mensagem) == u"*") {
      // The prefix alone would mean that the engine's message was lost, so the text has to be
      // longer than it.
      EXPECT_TRUE(msg.startsWith(S("A sentença SQL não é válida!\r\r")) && msg.size() > 30) << msg.toStdString();
    } else {
      EXPECT_EQ(msg, S(c.Mensagem));
    }
    if (msg.isEmpty())
      continue;
    // a refused row stays in insert state with its values, and nothing is written
    EXPECT_EQ(Dm->qConsSQL->State(), dsInsert);
    EXPECT_EQ(Campo("CODSENTENCA")->AsString(), S(c.Codigo));
    // Ends the refused insert, so the next case starts from a new row.
    Dm->qConsSQL->Cancel();
    EXPECT_FALSE(Coluna("CODSENTENCA", c.Codigo).isValid());
  }
  EXPECT_TRUE(Dm->Modified);
  // a new row: company, application, flags, size and change stamp
  EXPECT_EQ(Coluna("SENTENCA", "N8").toString(),
            S("SELECT NOMEFANTASIA FROM TPRD WHERE PRECO1 > :FRM_PRECO_V AND NOMEFANTASIA = :NOME"));
  // The length of the stored text, 82 characters for N8.
  EXPECT_EQ(Coluna("TAMANHO", "N8").toInt(), 82);
  EXPECT_EQ(Coluna("USRULTALTERACAO", "N8").toString().trimmed(), S("ANA"));
  EXPECT_GT(Coluna("DTULTALTERACAO", "N8").toDateTime(), Antigo);
  // The test never sets these flags, so the value 1 comes from the module.
  for (const char* f : {"DISPONIVELFILTRO", "DISPONIVELRELATORIO", "DISPONIVELVISAO"})
    EXPECT_EQ(Coluna(f, "N6").toInt(), 1) << f;
  // MINHA plus the three accepted sentences N6, N7 and N8.
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GCONSSQL WHERE CODCOLIGADA = 1 AND APLICACAO = 'T'")).toInt(), 4);
}

TEST_P(ConsSQLModule, ChangesAskAndStampOnlyAChangedText)
{
  qxui::Script script;
  Dm->qConsSQL->Open();
  ASSERT_TRUE(Dm->qConsSQL->Locate(S("CODSENTENCA"), S("MINHA")));

  // the title alone: the size is rewritten, the stamp stays
  Dm->qConsSQL->Edit();
  Campo("TITULO")->SetAsString(S("Novo título"));
  script.Answer(mrYes, S("Consultas SQL é do usuário.\rAntes de confirmar"));
  EXPECT_EQ(Grava(), QString());
  EXPECT_EQ(Coluna("TITULO", "MINHA").toString().trimmed(), S("Novo título"));
  // "SELECT PRECO1 FROM TPRD" has 23 characters; the fixture had stored 0, so the save did rewrite
  // the size.
  EXPECT_EQ(Coluna("TAMANHO", "MINHA").toInt(), 23);
  EXPECT_EQ(Coluna("USRULTALTERACAO", "MINHA").toString().trimmed(), S("OLGA"));
  EXPECT_EQ(Coluna("DTULTALTERACAO", "MINHA").toDateTime(), Antigo);
  EXPECT_TRUE(Dm->Modified);

  // answered No: nothing is written and the row stays in edit state
  Dm->Modified = false;
  Dm->qConsSQL->Edit();
  Campo("SENTENCA")->SetAsString(S("SELECT NOMEFANTASIA, PRECO1 FROM TPRD"));
  script.Answer(mrNo, S("Confirma alteração?"));
  EXPECT_EQ(Grava(), S("<abort>"));
  EXPECT_EQ(Dm->qConsSQL->State(), dsEdit);
  EXPECT_FALSE(Dm->Modified);
  EXPECT_EQ(Coluna("SENTENCA", "MINHA").toString(), S("SELECT PRECO1 FROM TPRD"));

  // the references of the sentence as stored, though its code was changed in the form;
  // then Yes: the new text is stamped
  CreateReferenceTables(Db);
  QString rotulo;
  // Stands in for the user on any modal form: it notes which object the references window shows
  // and closes the form with Cancel.
  auto gancho = SetModalFormHook([&](TForm* F) {
    if (auto* d = qobject_cast<TfdFindReference*>(F))
      rotulo = d->lblCodigo->text();
    F->SetModalResult(mrCancel);
  });
  // The row is still in edit state after the refusal, so this save carries both the new code and
  // the text set before.
  Campo("CODSENTENCA")->SetAsString(S("MINHA2"));
  // The button opens the references and does not settle the question, which then gets its Yes from
  // the next answer.
  script.Click(0, S("Confirma alteração?"));
  script.Answer(mrYes);
  EXPECT_EQ(Grava(), QString());
  SetModalFormHook(gancho);
  EXPECT_EQ(rotulo, S("MINHA - Novo título"));
  // The row was renamed and not copied: the old code is gone.
  EXPECT_FALSE(Coluna("SENTENCA", "MINHA").isValid());
  EXPECT_EQ(Coluna("SENTENCA", "MINHA2").toString(), S("SELECT NOMEFANTASIA, PRECO1 FROM TPRD"));
  EXPECT_EQ(Coluna("USRULTALTERACAO", "MINHA2").toString().trimmed(), S("ANA"));
  EXPECT_GT(Coluna("DTULTALTERACAO", "MINHA2").toDateTime(), Antigo);
}

// Two users on one sentence: a save over the other one's change since the row was read is
// refused with the system's message and writes nothing; read again, it writes only what
// changed here.
TEST_P(ConsSQLModule, ASentenceChangedByAnotherUserIsNotOverwritten)
{
  qxui::Script script;
  struct Case {
    const char* Meu;  // column changed here
    const char* Valor;
    const char* Deles;  // column the other user changed meanwhile
    const char* ValorDeles;
  };
  // The other user's change need not touch the column changed here: the third case pairs the text
  // with the title, and in the last one only the stamp moved. Each must block the save.
  const Case cases[] = {{"TITULO", "Meu título", "SENTENCA", "SELECT NOMEFANTASIA FROM TPRD"},
                        {"SENTENCA", "SELECT NOMEFANTASIA, PRECO1 FROM TPRD", "SENTENCA",
                         "SELECT NOMEFANTASIA FROM TPRD"},
                        {"SENTENCA", "SELECT NOMEFANTASIA, PRECO1 FROM TPRD", "TITULO", "Título deles"},
                        {"TITULO", "Meu título", "DTULTALTERACAO", ""}};
  auto other = NewConnection(S("OUTRO"));
  // Joins title, text and stamp into one string, so a single comparison shows whether anything in
  // the row was written.
  auto linha = [&] {
    return Coluna("TITULO", "MINHA").toString().trimmed() + u'|' + Coluna("SENTENCA", "MINHA").toString() + u'|' +
           Coluna("DTULTALTERACAO", "MINHA").toDateTime().toString(Qt::ISODateWithMs);
  };
  const QDateTime quando = Antigo.addSecs(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Meu) + " / " + c.Deles);
    // Restores the row for every case, and the query is reopened afterwards so that the module
    // holds these values as the ones it read.
    Exec(S("UPDATE GCONSSQL SET TITULO = 'Título MINHA', SENTENCA = 'SELECT PRECO1 FROM TPRD', DTULTALTERACAO = :1 "
           "WHERE CODSENTENCA = 'MINHA'"),
         {Antigo});
    Dm->qConsSQL->Close();
    Dm->qConsSQL->Open();
    ASSERT_TRUE(Dm->qConsSQL->Locate(S("CODSENTENCA"), S("MINHA")));
    const QString deles = S(c.Deles);
    // Must happen between the module's read and its save, over a second connection. Exactly one
    // row has to be hit, or the case would prove nothing.
    ASSERT_EQ(other->Execute(S("UPDATE GCONSSQL SET %1 = ? WHERE CODSENTENCA = 'MINHA'").arg(deles),
                             {deles == u"DTULTALTERACAO" ? TSqlValue{quando, ftDateTime}
                                                         : TSqlValue{S(c.ValorDeles), ftString}}),
              1);
    // Taken after the other user's change, which has to survive the refused save.
    const QString antes = linha();
    Dm->qConsSQL->Edit();
    Campo(c.Meu)->SetAsString(S(c.Valor));
    // The question comes before the conflict is noticed, so it needs an answer even in a save that
    // will be refused.
    script.Answer(mrYes, S("Confirma alteração?"));
    EXPECT_EQ(Grava(), S("Este registro foi alterado por outro usuário."));
    // The test does not fix the state after the refusal; it cancels only when the row is still
    // being edited.
    if (Dm->qConsSQL->State() != dsBrowse)
      Dm->qConsSQL->Cancel();
    EXPECT_EQ(linha(), antes);
  }
  // read again, only what changed here is written over the other user's text
  Dm->qConsSQL->Close();
  Dm->qConsSQL->Open();
  ASSERT_TRUE(Dm->qConsSQL->Locate(S("CODSENTENCA"), S("MINHA")));
  Dm->qConsSQL->Edit();
  Campo("TITULO")->SetAsString(S("Meu título"));
  script.Answer(mrYes, S("Confirma alteração?"));
  EXPECT_EQ(Grava(), QString());
  EXPECT_EQ(Coluna("TITULO", "MINHA").toString().trimmed(), S("Meu título"));
  EXPECT_EQ(Coluna("SENTENCA", "MINHA").toString(), S("SELECT PRECO1 FROM TPRD"));
  // The last case left the stamp one minute after the old one. A save of the title alone keeps it,
  // as the text did not change.
  EXPECT_EQ(Coluna("DTULTALTERACAO", "MINHA").toDateTime(), quando);
}

TEST_P(ConsSQLModule, DeletesAskFirst)
{
  qxui::Script script;
  Dm->qConsSQL->Open();
  ASSERT_TRUE(Dm->qConsSQL->Locate(S("CODSENTENCA"), S("MINHA")));
  script.Answer(mrNo,
                S("Relatórios,Fórmulas ou Filtros através do botão \"Procurar Referências\".\r\rConfirma exclusão?"));
  // Answering No ends the delete with EAbort, and Modified must stay false since nothing was
  // removed.
  EXPECT_THROW(Dm->qConsSQL->Delete(), EAbort);
  EXPECT_TRUE(Coluna("SENTENCA", "MINHA").isValid());
  EXPECT_FALSE(Dm->Modified);
  script.Answer(mrYes, S("Confirma exclusão?"));
  Dm->qConsSQL->Delete();
  EXPECT_FALSE(Coluna("SENTENCA", "MINHA").isValid());
  EXPECT_TRUE(Coluna("SENTENCA", "COMUM", 0).isValid());
  EXPECT_TRUE(Dm->Modified);
}

TEST_P(ConsSQLModule, ASentenceLongerThanASmallIntegerIsStoredWhole)
{
  // The text has 40054 characters, above 32767, the limit of a 16-bit integer. It is already in
  // upper case and holds no runs of blanks, so it can be compared with the stored text unchanged.
  const QString texto = S("SELECT NOMEFANTASIA FROM TPRD WHERE NOMEFANTASIA <> '") + QString(40000, u'X') + S("'");
  Dm->qConsSQL->Open();
  Dm->qConsSQL->Insert();
  Campo("CODSENTENCA")->SetAsString(S("LONGA"));
  Campo("SENTENCA")->SetAsString(texto);
  EXPECT_EQ(Grava(), QString());
  EXPECT_EQ(Coluna("TAMANHO", "LONGA").toInt(), texto.size());
  EXPECT_EQ(Coluna("SENTENCA", "LONGA").toString(), texto);
}

TEST_P(ConsSQLModule, CopiesToAnotherCompany)
{
  qxui::Script script;
  Dm->qConsSQL->Open();
  ASSERT_TRUE(Dm->qConsSQL->Locate(S("CODSENTENCA"), S("MINHA")));
  // The arguments are source company, target company, all rows, and overwrite. Without "all rows"
  // just the current sentence is copied, so COMUM must not appear in company 2.
  Dm->CopyConsSQL(1, 2, false, false);
  EXPECT_EQ(Coluna("SENTENCA", "MINHA", 2).toString(), S("SELECT PRECO1 FROM TPRD"));
  EXPECT_FALSE(Coluna("SENTENCA", "COMUM", 2).isValid());

  // every row without overwrite: the one already there fails, is shown and stays as it is;
  // the walk goes on
  Exec(S("UPDATE GCONSSQL SET SENTENCA = 'SELECT 2' WHERE CODCOLIGADA = 2 AND CODSENTENCA = 'MINHA'"));
  // Queued before the copy, because the message comes up in the middle of the walk.
  script.Answer(mrOk, S("Violação de chave"));
  Dm->CopyConsSQL(1, 2, true, false);
  EXPECT_EQ(Coluna("SENTENCA", "MINHA", 2).toString(), S("SELECT 2"));
  // The shared sentence of company 0 belongs to the rows on show, so it too is copied, although
  // the source given is company 1.
  EXPECT_EQ(Coluna("SENTENCA", "COMUM", 2).toString(), S("SELECT NOMEFANTASIA FROM TPRD"));
  EXPECT_EQ(Campo("CODSENTENCA")->AsString().trimmed(), S("MINHA"));  // back where it was

  // overwrite
  Dm->CopyConsSQL(1, 2, true, true);
  // The earlier 'SELECT 2' is replaced, and no message about a duplicate key is expected this
  // time.
  EXPECT_EQ(Coluna("SENTENCA", "MINHA", 2).toString(), S("SELECT PRECO1 FROM TPRD"));
}

// Instantiated on its own because a derived fixture does not take over the tests of
// SentenceChecks.
QX_INSTANTIATE_DB_TEST(ConsSQLModule);

}  // namespace
