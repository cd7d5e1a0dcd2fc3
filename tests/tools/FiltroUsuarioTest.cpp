/*
 * Checks that a user's restriction filter is applied alike in two places: the SQL clause that
 * limits a list and the check of a single record before it is saved. The fixture fills TMOVTESTE
 * with four rows, and a test stores a filter, links it to ANA and compares the IDMOV values that
 * pass on each side. The services under test hang on global hooks, which the fixture saves,
 * replaces and puts back. A restriction that cannot be built has to become a clause that is false
 * for every row, so that failure closes access.
 */
#include "FiltroFixture.h"
#include "FiltroServices.h"
#include "FiltroUsuario.h"
#include "DlgFiltro.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSLeituras.h"
#include "QXSViewServices.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// Keeps the accents of the expected messages intact by decoding the literals as UTF-8.
QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class Restriction : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    qxui::App();
    Exec(
        S("CREATE TABLE TMOVTESTE (CODCOLIGADA SMALLINT, IDMOV INTEGER, CODFILIAL SMALLINT, NOME VARCHAR(40), "
          "VALOR NUMERIC(15,4), DATA DATE)"));
    // The rows are chosen to tell conditions apart: branch 1 occurs twice, row 3 has no NOME and
    // lies on 1 April, and row 4 has VALOR 0. An empty Nome goes in as NULL.
    const struct {
      int Id, Filial;
      const char* Nome;
      const char* Valor;
      const char* Data;
    } linhas[] = {
        {1, 1, "Um", "1.5", "2024-03-15"},
        {2, 2, "Dois", "2.5", "2024-03-16"},
        {3, 1, "", "10", "2024-04-01"},
        {4, 3, "Quatro", "0", "2023-12-31"},
    };
    for (const auto& l : linhas)
      Exec(S("INSERT INTO TMOVTESTE VALUES (1, :1, :2, :3, :4, :5)"),
           {l.Id, l.Filial, *l.Nome ? QVariant(S(l.Nome)) : QVariant(), S(l.Valor),
            QDate::fromString(S(l.Data), Qt::ISODate)});
    // Set before the restriction calls, which look up the current user and company when no user is
    // passed.
    AnaNaColigada1();
    Dados = OpenSQLQuery(S("SELECT * FROM TMOVTESTE ORDER BY IDMOV"), {}, true);
    // The finder tells the restriction code which dataset supplies the fields of a table; for
    // other tables it returns null. It captures this, so it must not outlive the fixture.
    Old = SetRestrictionDataSetFinder([this](const QString& T) {
      return T == QLatin1String("TMOVTESTE") ? static_cast<TDataSet*>(Dados.get()) : nullptr;
    });
    // The current services are kept before RegistraFiltros, so that TearDown can restore them.
    Services.Host = FilterDialogHost();
    Services.Query = QueryServices();
    RegistraFiltros();
  }
  void TearDown() override
  {
    SetFilterDialogHost(Services.Host);
    SetQueryServices(Services.Query);
    // Removed before Dados is released, because the finder hands out a pointer to it.
    SetRestrictionDataSetFinder(Old);
    Dados.reset();
    SessionDbTest::TearDown();
  }
  // Restriction filter Id for ANA in TMOVTESTE with one condition.
  void Restringe(int Id, const char* Campo, const char* Op, const char* Val, const char* Logico = "E",
                 const char* Descricao = "Restricao")
  {
    // The filter is created on the first call for an Id; further calls only add conditions, and
    // their Descricao is ignored.
    if (!Valor(S("SELECT COUNT(*) FROM GFILTROS WHERE ID = :1"), {Id}).toInt())
      Exec(S("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
             "(1, :1, 'T', 'TMOVTESTE', :2, '<restricao>', 'W32')"),
           {Id, S(Descricao)});
    // Count plus one serves as both ID and ORDEM, so conditions keep the order of the calls. It
    // gives free numbers because the tests empty the whole table rather than delete single rows.
    const int linha = Valor(S("SELECT COUNT(*) FROM GCONDICAO")).toInt() + 1;
    Exec(S("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADORLOGICO) VALUES "
           "(1, :1, :2, :3, :4, :5, :6, :7)"),
         {Id, linha, linha, S(Campo), S(Op), S(Val), S(Logico)});
  }
  void Associa(int Id, const char* Usuario = "ANA")
  {
    // Clears the associations of every user and table first, so that exactly one is left.
    Exec(S("DELETE FROM GFILTROUSUARIO"));
    Exec(S("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, :1, 'TMOVTESTE', :2)"),
         {S(Usuario), Id});
  }
  // The IDMOV of the rows the list shows under the user's restriction.
  QList<int> Lista(const QString& Clausula)
  {
    QList<int> ids;
    // An empty clause means no restriction and must drop the WHERE altogether, which is different
    // from a clause that lets nothing through.
    ForEachSQLRecord(S("SELECT IDMOV FROM TMOVTESTE") + (Clausula.isEmpty() ? QString() : S(" WHERE ") + Clausula) +
                         S(" ORDER BY IDMOV"),
                     {}, [&](TDataSet* Q) { ids << Q->FieldByName(S("IDMOV"))->AsInteger(); });
    return ids;
  }
  // The IDMOV of the rows the record check accepts.
  QList<int> Aceitos()
  {
    QList<int> ids;
    // Walks the shared dataset, since the check looks at one record at a time. The cursor is left
    // at the end, so locate a row again before using the current one.
    for (Dados->First(); !Dados->Eof(); Dados->Next())
      if (RecordFitsRestriction(S("TMOVTESTE"), Dados.get()))
        ids << Dados->FieldByName(S("IDMOV"))->AsInteger();
    return ids;
  }
  std::unique_ptr<TQXSQuery> Dados;
  TRestrictionDataSetFinder Old;
  struct {
    TFilterDialogHost* Host = nullptr;
    TQueryServices* Query = nullptr;
  } Services;
};

TEST_P(Restriction, ListShowsOnlyPermittedRowsAndSavesOutsideAreRefused)
{
  // without an association nothing is restricted
  QString c = S("x");
  // The string starts as "x", so finding it empty proves that the call cleared it.
  GetFiltroRestricaoUsuario(S("TMOVTESTE"), true, S("mm/dd/yyyy"), c);
  EXPECT_TRUE(c.isEmpty());
  EXPECT_NO_THROW(ValidaFiltroUsuario(S("TMOVTESTE"), Dados.get()));

  Restringe(50, "CODFILIAL", "=", "1");
  Associa(50);
  GetFiltroRestricaoUsuario(S("TMOVTESTE"), false, S("mm/dd/yyyy"), c);
  EXPECT_EQ(c, S("(((CODFILIAL = 1)))"));
  const QString lista = QueryServices()->RestrictionClause(S("TMOVTESTE"), Dados.get());
  // Rows 1 and 3 are the ones with CODFILIAL 1.
  EXPECT_EQ(Lista(lista), QList<int>({1, 3}));
  // another user sees everything
  GetFiltroRestricaoUsuario(S("TMOVTESTE"), false, S("mm/dd/yyyy"), c, S("BIA"));
  EXPECT_TRUE(c.isEmpty());

  // a save outside the restriction is refused and writes nothing
  Dados->BeforePost = [](TDataSet* D) { QueryServices()->CheckRestriction(S("TMOVTESTE"), D); };
  Dados->Append();
  Dados->FieldByName(S("CODCOLIGADA"))->SetAsInteger(1);
  Dados->FieldByName(S("IDMOV"))->SetAsInteger(9);
  Dados->FieldByName(S("CODFILIAL"))->SetAsInteger(2);
  try {
    Dados->Post();
    // Reached only if Post did not throw; without it a save that went through would pass
    // unnoticed.
    ADD_FAILURE() << "gravou fora da restrição";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), S("Essas informações não podem ser salvas!\r\rSuas permissões (filtro por usuário) "
                             "restringem o acesso a esses dados.\rOs possíveis campos que estão bloqueando esta "
                             "operação são:\r\rCODFILIAL"));
  }
  // The refused Post left the record in edit, so correcting the field is enough to post the same
  // row again.
  Dados->FieldByName(S("CODFILIAL"))->SetAsInteger(1);
  Dados->Post();
  Dados->BeforePost = nullptr;
  EXPECT_EQ(Valor(S("SELECT CODFILIAL FROM TMOVTESTE WHERE IDMOV = 9")).toInt(), 1);
  // The one row with CODFILIAL 2 is row 2 from SetUp, so the refused record was not written.
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM TMOVTESTE WHERE CODFILIAL = 2")).toInt(), 1);

  // the caller's own message
  ASSERT_TRUE(Dados->Locate(S("IDMOV"), 2));
  EXPECT_THROW(
      {
        try {
          ValidaFiltroUsuario(S("TMOVTESTE"), Dados.get(), S("Filial bloqueada"));
        } catch (const Exception& E) {
          EXPECT_EQ(E.Message(), S("Filial bloqueada"));
          // Thrown again so that EXPECT_THROW sees it; the inner catch is there only to compare
          // the message.
          throw;
        }
      },
      Exception);
}

// What the list shows and what a save accepts agree, condition by condition.
TEST_P(Restriction, RecordCheckAgreesWithTheList)
{
  struct Cond {
    const char* Campo;
    const char* Op;
    const char* Valor;
    const char* Logico;
  };
  // A connector joins its condition to the next one, and E binds tighter than OU. "2 OU 3 E VALOR
  // = 0" gives rows 2 and 4; joined strictly from left to right it would give only 4. The last
  // connector has no effect.
  struct Caso {
    std::vector<Cond> Conds;
    QList<int> Esperado;
  } casos[] = {
      {{{"CODFILIAL", "<>", "1", "E"}}, {2, 4}},
      {{{"DATA", "=", "15/03/2024", "E"}}, {1}},
      {{{"DATA", ">=", "$NoMes-1000", "E"}, {"DATA", "<", "01/04/2024", "E"}}, {1, 2, 4}},
      {{{"NOME", "IS NULL", "", "E"}}, {3}},
      {{{"NOME", "=", "", "E"}}, {3}},
      {{{"NOME", "=", "Um", "E"}}, {1}},
      {{{"VALOR", ">", "2,4", "E"}}, {2, 3}},
      {{{"CODFILIAL", "=", "2", "OU"}, {"CODFILIAL", "=", "3", "E"}, {"VALOR", "=", "0", "E"}}, {2, 4}},
      {{{"CODFILIAL", "=", "1", "E"}, {"VALOR", ">", "5", "OU"}, {"IDMOV", "=", "2", "E"}}, {2, 3}},
  };
  int id = 60;
  for (const Caso& c : casos) {
    ++id;
    // Removes the conditions of the previous case; the filter itself is new each time, starting
    // with 61.
    Exec(S("DELETE FROM GCONDICAO"));
    for (const Cond& k : c.Conds)
      Restringe(id, k.Campo, k.Op, k.Valor, k.Logico, qPrintable(QStringLiteral("R%1").arg(id)));
    Associa(id);
    QString clausula;
    // The clause is really executed here, so its dates need the format of the connected database,
    // not a fixed one.
    GetFiltroRestricaoUsuario(S("TMOVTESTE"), false, GetSQLDateFormat(), clausula);
    EXPECT_EQ(Lista(clausula), c.Esperado) << id << " " << clausula.toStdString();
    // The same answer by the other route: the database evaluated the clause above, while here the
    // records are checked one by one in the dataset.
    EXPECT_EQ(Aceitos(), c.Esperado) << id;
  }
}

// A restriction that cannot be built lets no row through and no record be saved.
TEST_P(Restriction, BrokenRestrictionShowsNothingAndBlocksSaves)
{
  // Unknown field, text in a numeric value, a forged operator, a word as date, and a reference to
  // itself or to a filter that does not exist.
  const struct {
    const char* Campo;
    const char* Op;
    const char* Valor;
  } casos[] = {
      {"CAMPOQUENAOEXISTE", "=", "1"}, {"CODFILIAL", "=", "1 OR 1=1"}, {"CODFILIAL", "= 1 OR 1=1", "1"},
      {"DATA", "=", "ontem"},          {"[FILTRO]", "=", "Restricao"},  // itself
      {"[FILTRO]", "=", "Nenhum"},
  };
  for (const auto& c : casos) {
    Exec(S("DELETE FROM GCONDICAO"));
    // Filter 70 keeps the default description "Restricao" from the first pass, which is what makes
    // the [FILTRO] case refer to itself.
    Restringe(70, c.Campo, c.Op, c.Valor);
    Associa(70);
    QString clausula, erro;
    GetFiltroRestricaoUsuario(S("TMOVTESTE"), false, GetSQLDateFormat(), clausula, QString(), nullptr, &erro);
    EXPECT_EQ(clausula, S("(1 = 0)")) << c.Campo << " " << c.Valor;
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(Lista(clausula).isEmpty());
    // Row 1 has CODFILIAL 1 and would pass an intact restriction, so the refusal comes from the
    // broken condition.
    ASSERT_TRUE(Dados->Locate(S("IDMOV"), 1));
    EXPECT_THROW(ValidaFiltroUsuario(S("TMOVTESTE"), Dados.get()), Exception) << c.Campo << " " << c.Valor;
  }
  // the association names a filter that is gone; the list says so
  Associa(999);
  qxui::Script script;
  script.Answer(mrOk);
  EXPECT_TRUE(Lista(QueryServices()->RestrictionClause(S("TMOVTESTE"), Dados.get())).isEmpty());
  EXPECT_THROW(ValidaFiltroUsuario(S("TMOVTESTE"), Dados.get()), Exception);
  // a table without fields to build on
  SetRestrictionDataSetFinder({});
  Exec(S("DELETE FROM GCONDICAO"));
  Restringe(70, "CODFILIAL", "=", "1");
  Associa(70);
  QString clausula;
  GetFiltroRestricaoUsuario(S("TMOVTESTE"), false, GetSQLDateFormat(), clausula);
  EXPECT_EQ(clausula, S("(1 = 0)"));
}

// Date-only and Boolean fields take part in the record check.
TEST_P(Restriction, DateOnlyAndBooleanFields)
{
  // An in-memory dataset gives the check true ftBoolean and ftDate fields, whatever types the
  // database uses.
  TClientDataSet cds;
  cds.FieldDefs()->Add(S("ATIVO"), ftBoolean, 0);
  cds.FieldDefs()->Add(S("DATA"), ftDate, 0);
  cds.CreateDataSet();
  // Row 1 lies exactly on the lower bound, row 2 one day before it, and row 3 fails only through
  // its Boolean.
  const struct {
    bool Ativo;
    QDate Data;
    bool Passa;
  } linhas[] = {
      {true, QDate(2024, 3, 1), true},
      {true, QDate(2024, 2, 29), false},
      {false, QDate(2024, 3, 2), false},
  };
  // Answers for any table name with a local dataset, so it is usable only during this test;
  // TearDown puts the former finder back.
  SetRestrictionDataSetFinder([&](const QString&) { return static_cast<TDataSet*>(&cds); });
  Exec(
      S("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
        "(1, 80, 'T', 'TCDS', 'R', '<restricao>', 'W32')"));
  // values go in bound: a date-like literal in the statement text would be read as a date
  const QString insere =
      S("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
        "OPERADORLOGICO) VALUES (1, 80, :1, :2, :3, :4, :5, 'E')");
  Exec(insere, {1, 1, S("ATIVO"), S("="), S("Sim")});
  Exec(insere, {2, 2, S("DATA"), S(">="), S("01/03/2024")});
  Exec(S("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, 'ANA', 'TCDS', 80)"));
  QString c;
  GetFiltroRestricaoUsuario(S("TCDS"), false, S("yyyy-mm-dd"), c);
  // "Sim" becomes 1, and 01/03/2024, day first, becomes 2024-03-01 in the format passed in.
  EXPECT_EQ(c, S("(((ATIVO = 1) AND ((DATA >= '2024-03-01'))))"));
  for (const auto& l : linhas) {
    cds.Append();
    cds.FieldByName(S("ATIVO"))->SetAsBoolean(l.Ativo);
    cds.FieldByName(S("DATA"))->SetValue(l.Data);
    EXPECT_EQ(RecordFitsRestriction(S("TCDS"), &cds), l.Passa) << l.Data.toString().toStdString();
    // The record is checked while still being inserted and then dropped, so no row is posted to
    // the dataset.
    cds.Cancel();
  }
  // a Boolean value is 1 or 0, nothing else
  Exec(S("UPDATE GCONDICAO SET VALOR = :1 WHERE IDFILTRO = 80 AND ID = 1"), {S("1 OR 1=1")});
  GetFiltroRestricaoUsuario(S("TCDS"), false, S("yyyy-mm-dd"), c);
  EXPECT_EQ(c, S("(1 = 0)"));
}

}  // namespace

// Within an operation the user's restrictions of every table come from one read: each table
// keeps its own filter, and another user's or another company's filter is none of this one's.
TEST_P(Restriction, EachTableKeepsItsFilterWithinAnOperation)
{
  Exec(S("DELETE FROM GFILTROUSUARIO"));
  const struct {
    int Coligada;
    const char* Usuario;
    const char* Tabela;
    int Id;
  } linhas[] = {{1, "ANA", "FXCX", 7}, {1, "ANA", "FLAN", 8}, {1, "RUI", "FCFO", 9}, {2, "ANA", "FCFO", 10}};
  for (const auto& l : linhas)
    Exec(S("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (:1, :2, :3, :4)"),
         {l.Coligada, S(l.Usuario), S(l.Tabela), l.Id});
  // -1 means no filter. FCFO has one for RUI and one for ANA in company 2, but none for ANA in
  // company 1.
  const struct {
    const char* Tabela;
    int Id;
  } esperados[] = {{"FXCX", 7}, {"FLAN", 8}, {"FCFO", -1}, {"TMOVTESTE", -1}};
  for (const auto& e : esperados)
    EXPECT_EQ(RestrictionFilterId(S(e.Tabela)), e.Id) << e.Tabela;
  // The first loop ran outside an operation, the second runs inside one that lasts to the end of
  // the test; both must give the same IDs.
  TLeiturasOperacao operacao;
  for (const auto& e : esperados)
    EXPECT_EQ(RestrictionFilterId(S(e.Tabela)), e.Id) << e.Tabela;
  EXPECT_EQ(RestrictionFilterId(S("FCFO"), S("RUI")), 9);
  // Five lookups but two reads: the four for ANA share one, and asking for RUI takes another.
  EXPECT_EQ(TLeiturasOperacao::Leituras(), 2);
}

// Stands outside the unnamed namespace, whose fixture is still visible in this source file.
QX_INSTANTIATE_DB_TEST(Restriction);
