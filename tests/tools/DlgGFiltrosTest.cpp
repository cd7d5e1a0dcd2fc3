/*
 * Runs the stored-filter dialog against a real database: filters are rows of GFILTROS, their
 * conditions rows of GCONDICAO, and BuildClausula turns them into a WHERE condition. The fixture
 * creates a small TLOTE table and offers helpers that insert filters and conditions, build the
 * clause and count the rows it finds. Later tests drive the dialog through its click methods.
 * Answers to its message boxes are queued in a qxui::Script before the click that raises them, in
 * the order the boxes appear. The last test goes through the component and the installed dialog.
 */
#include "FiltroFixture.h"
#include "DlgFiltro.h"
#include "DlgGFiltros.h"
#include "FiltroIP.h"
#include "FiltroServices.h"
#include "PLdExecSQL.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSViewServices.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class StoredFilters : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    // The base set-up comes first because the statements below need its open session.
    SessionDbTest::SetUp();
    qxui::App();
    Exec(
        S("CREATE TABLE TLOTE (CODCOLIGADA SMALLINT, NUMERO INTEGER, NOME VARCHAR(40), PRECO NUMERIC(15,4), "
          "DATA DATE, ATIVO SMALLINT)"));
    Exec(S("INSERT INTO TLOTE VALUES (1, 1, 'Um', 1.5, '2024-03-15', 1)"));
    Exec(S("INSERT INTO TLOTE VALUES (1, 2, 'Dois', 2.5, '2024-03-16', 0)"));
    AnaNaColigada1();
    FiltroDe(Filtro, "TLOTE", "ANA");
    // Clauses then carry bare field names, such as NUMERO, without the table in front.
    Filtro.OriginBased = false;
    Filtro.SetName(S("DlgFiltro"));
    // The open query lends the component the fields of TLOTE through the data source. The two rows
    // differ in every column but CODCOLIGADA, so a row count tells which condition took effect.
    Dados = OpenSQLQuery(S("SELECT * FROM TLOTE"), {});
    Fonte.SetDataSet(Dados.get());
    Filtro.DataSource = &Fonte;
  }
  void TearDown() override
  {
    // Links are cut from the outside in, and the query is released before the base class ends the
    // session. Filtro and Fonte outlive this method, so they must not keep pointers to what it
    // frees.
    Filtro.DataSource = nullptr;
    Fonte.SetDataSet(nullptr);
    Dados.reset();
    SessionDbTest::TearDown();
  }
  // A null Usuario makes the filter global; by default it belongs to ANA.
  void Filtra(int Id, const char* Descricao, const QVariant& Usuario = S("ANA"))
  {
    Exec(S("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
           "(1, :1, 'T', 'TLOTE', :2, :3, 'W32')"),
         {Id, S(Descricao), Usuario});
  }
  // Id is also stored as ORDEM, so rows are joined in ascending Id. Logico links a row to the one
  // after it, so that of the last row has no effect. Op2 and Valor2 add a second bound on the same
  // field.
  void Condicao(int Filtro, int Id, const char* Campo, const char* Op, const char* Valor, const char* Logico = "E",
                const char* Op2 = "", const char* Valor2 = "")
  {
    Exec(S("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADOR2, VALOR2, "
           "OPERADORLOGICO) VALUES (1, :1, :2, :3, :4, :5, :6, :7, :8, :9)"),
         {Filtro, Id, Id, S(Campo), S(Op), S(Valor), S(Op2), S(Valor2), S(Logico)});
  }
  // The condition of filter Id, or the message of its failure.
  QString Clausula(int Id)
  {
    // A new dialog for each call keeps one build from affecting the next. Failures come back as
    // text, so one table of cases can hold both clauses and error messages.
    TDlgGFiltros d(&Filtro);
    d.User = Filtro.User;
    try {
      return d.BuildClausula(Id);
    } catch (const Exception& E) {
      return S("ERRO: ") + E.Message();
    }
  }
  // Running the condition also proves that the database accepts it. Condicao must not be empty, or
  // the WHERE would have nothing after it.
  int Linhas(const QString& Condicao) { return Valor(S("SELECT COUNT(*) FROM TLOTE WHERE ") + Condicao).toInt(); }
  TDlgFiltro Filtro;
  TDataSource Fonte;
  std::unique_ptr<TQXSQuery> Dados;
};

TEST_P(StoredFilters, ClauseOfTheConditionRows)
{
  // "Sim" is the second shown text, so it is stored as the second value, 1; "Talvez" is in neither
  // list and is refused. The parse is called by hand because Clausula goes straight to the dialog
  // and not through the component's GetClausula.
  Filtro.CamposComplementares = QStringList{S("ATIVO:0;1,Não;Sim")};
  Filtro.ParseComplementos();
  // A fixed format makes the expected date text the same on every database.
  Filtro.Dateformat = S("mm/dd/yyyy");
  struct Linha {
    const char* Campo;
    const char* Op;
    const char* Valor;
    const char* Logico;
    const char* Op2;
    const char* Valor2;
  };
  // An empty value means NULL for a text field but 0 for a number. A date covers its whole day: "=
  // 15/03/2024" becomes from the 15th up to but excluding the 16th, and "> 15/03/2024" becomes
  // from the 16th on. A decimal comma turns into a point, and a quote inside a text is doubled.
  struct Caso {
    std::vector<Linha> Linhas;
    const char* Esperado;
  } casos[] = {
      {{}, ""},
      {{{"NUMERO", "=", "5", "E", "", ""}}, "((NUMERO = 5))"},
      {{{"NUMERO", "=", "1", "OU", "", ""}, {"NUMERO", "=", "2", "E", "", ""}}, "((NUMERO = 1) OR (NUMERO = 2))"},
      {{{"NUMERO", "=", "1", "ou", "", ""}, {"NOME", "=", "a", "E", "", ""}, {"PRECO", ">", "1", "", "", ""}},
       "((NUMERO = 1) OR (NOME = 'a') AND (PRECO > 1))"},
      {{{"NOME", "=", "", "E", "", ""}}, "((NOME IS NULL))"},
      {{{"NOME", "<>", "", "E", "", ""}}, "((NOME IS NOT NULL))"},
      {{{"NUMERO", "=", "", "E", "", ""}}, "((NUMERO = 0))"},
      {{{"PRECO", "=", "1,5", "E", "", ""}}, "((PRECO = 1.5))"},
      {{{"NOME", "=", "O'Brien", "E", "", ""}}, "((NOME = 'O''Brien'))"},
      {{{"NOME", "like", "%a%", "E", "", ""}}, "((NOME LIKE '%a%'))"},
      {{{"DATA", "=", "15/03/2024", "E", "", ""}}, "((((DATA >= '03/15/2024') AND (DATA < '03/16/2024'))))"},
      {{{"DATA", ">", "15/03/2024", "E", "", ""}}, "(((DATA >= '03/16/2024')))"},
      {{{"NUMERO", ">=", "1", "E", "<=", "5"}}, "(((NUMERO >= 1) AND (NUMERO <= 5)))"},
      {{{"ATIVO", "=", "Sim", "E", "", ""}}, "((ATIVO = 1))"},
      {{{"ATIVO", "=", "Talvez", "E", "", ""}}, "ERRO: Condição inválida no filtro: \"ATIVO = Talvez\""},
      {{{"NUMERO", "IS NULL", "", "E", "", ""}}, "((NUMERO IS NULL))"},
  };
  int id = 100;
  for (const Caso& c : casos) {
    ++id;
    Filtra(id, qPrintable(QStringLiteral("F%1").arg(id)));
    // Row ids come in blocks of ten per filter: filter 101 uses 1011, 1012 and so on, so two
    // filters do not share one.
    int linha = id * 10;
    for (const Linha& l : c.Linhas)
      Condicao(id, ++linha, l.Campo, l.Op, l.Valor, l.Logico, l.Op2, l.Valor2);
    EXPECT_EQ(Clausula(id), S(c.Esperado)) << id;
  }
  // with the database's own date format the condition runs and finds its row
  Filtro.Dateformat = GetSQLDateFormat();
  Filtra(1, "Data");
  Condicao(1, 1, "DATA", "=", "15/03/2024");
  EXPECT_EQ(Linhas(Clausula(1)), 1);
  Filtra(2, "Ou");
  Condicao(2, 2, "NUMERO", "=", "1", "OU");
  Condicao(2, 3, "PRECO", "=", "2,5");
  // The first row matches by NUMERO = 1 and the second by PRECO = 2.5; an AND here would find
  // none.
  EXPECT_EQ(Linhas(Clausula(2)), 2);
}

TEST_P(StoredFilters, ValuesNeverBecomeSql)
{
  Filtro.Dateformat = GetSQLDateFormat();
  // Number and date fields take a value only if the whole text parses as that type. The operator
  // must be a known one that suits the field, as LIKE on a date shows, and the field must exist in
  // the data set. All these cases end in the same message.
  struct Caso {
    const char* Campo;
    const char* Op;
    const char* Valor;
  } recusados[] = {
      {"NUMERO", "=", "1 OR 1=1"},     {"NUMERO", "=", "1; DROP TABLE TLOTE"},
      {"PRECO", "=", "1 OR 1=1"},      {"PRECO", ">", "0) OR (1=1"},
      {"DATA", "=", "x' OR '1'='1"},   {"DATA", "LIKE", "15/03/2024"},
      {"NOME", "= 1 OR 1=1", "a"},     {"NOME", "OR", "a"},
      {"CAMPOQUENAOEXISTE", "=", "1"}, {"NOME); DELETE FROM TLOTE; --", "=", "1"},
  };
  int id = 200;
  for (const Caso& c : recusados) {
    ++id;
    Filtra(id, qPrintable(QStringLiteral("F%1").arg(id)));
    Condicao(id, id, c.Campo, c.Op, c.Valor);
    // Compares the start alone, since the message goes on to quote the condition refused.
    EXPECT_TRUE(Clausula(id).startsWith(S("ERRO: Condição inválida no filtro:")))
        << c.Campo << " " << c.Op << " " << c.Valor;
  }
  // a text value stays one quoted literal
  Filtra(300, "Texto");
  Condicao(300, 300, "NOME", "=", "x' OR '1'='1");
  // Each quote in the value is doubled, so the OR stays inside the literal. The condition is then
  // a plain comparison with an odd name and finds no row; had the OR taken effect, it would have
  // found both.
  const QString c = Clausula(300);
  EXPECT_EQ(c, S("((NOME = 'x'' OR ''1''=''1'))"));
  EXPECT_EQ(Linhas(c), 0);
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM TLOTE")).toInt(), 2);
}

TEST_P(StoredFilters, ReferencesToOtherFilters)
{
  Filtra(1, "Base");
  Condicao(1, 1, "NUMERO", "=", "1");
  Filtra(2, "Fora da base");
  // [FILTRO] in the field column makes the value the description of another filter. "=" puts that
  // filter's clause in place, "<>" puts it under NOT, so here only lot 2 is left.
  Condicao(2, 2, "[FILTRO]", "<>", "Base");
  EXPECT_EQ(Clausula(2), S("((NOT ((NUMERO = 1))))"));
  EXPECT_EQ(Linhas(Clausula(2)), 1);
  Filtra(3, "Dentro");
  Condicao(3, 3, "[FILTRO]", "=", "Base");
  Condicao(3, 4, "NOME", "=", "Um");
  EXPECT_EQ(Clausula(3), S("((((NUMERO = 1))) AND (NOME = 'Um'))"));
  // itself, and through a cycle: refused instead of recursing
  Filtra(4, "Eu");
  Condicao(4, 5, "[FILTRO]", "=", "Eu");
  EXPECT_TRUE(Clausula(4).startsWith(S("ERRO: Condição inválida no filtro")));
  Filtra(5, "A");
  Filtra(6, "B");
  Condicao(5, 6, "[FILTRO]", "=", "B");
  Condicao(6, 7, "[FILTRO]", "=", "A");
  EXPECT_TRUE(Clausula(5).startsWith(S("ERRO: Condição inválida no filtro")));
  // a reference to a filter without conditions adds none
  Filtra(7, "Vazio");
  Filtra(8, "Usa vazio");
  // The row vanishes together with the AND that would follow it, leaving no empty pair of
  // parentheses.
  Condicao(8, 8, "[FILTRO]", "=", "Vazio");
  Condicao(8, 9, "NUMERO", "=", "2");
  EXPECT_EQ(Clausula(8), S("((NUMERO = 2))"));
}

TEST_P(StoredFilters, SentencesOfInConditions)
{
  // Both sentences are stored under company 0, and a filter of company 1 still finds them.
  Exec(
      S("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, SENTENCA) VALUES (0, 'T', 'UM', 'SELECT "
        "NUMERO FROM TLOTE WHERE NOME = ''Um''')"));
  Exec(
      S("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, SENTENCA) VALUES (0, 'T', 'DOIS', 'SELECT "
        "NUMERO, NOME FROM TLOTE')"));
  Filtra(1, "In");
  // Blanks around the sentence code are trimmed before it is looked up.
  Condicao(1, 1, "NUMERO", "IN", " UM ");
  EXPECT_EQ(Clausula(1), S("((NUMERO IN (SELECT NUMERO FROM TLOTE WHERE NOME = 'Um')))"));
  EXPECT_EQ(Linhas(Clausula(1)), 1);
  Filtra(2, "Duas colunas");
  // A subquery after IN or NOT IN may give one column, and DOIS selects two, so it is refused
  // before any SQL runs.
  Condicao(2, 2, "NUMERO", "NOT IN", "DOIS");
  EXPECT_EQ(Clausula(2), S("ERRO: A sentença SQL \"DOIS\" usada retorna mais de um campo."));
  Filtra(3, "Sem sentenca");
  Condicao(3, 3, "NUMERO", "IN", "NADA");
  EXPECT_EQ(Clausula(3), S("ERRO: Sentença SQL \"NADA\" não encontrada."));
}

// Parameters of an IN sentence that are not fields of the data set are asked of the
// user in the run window; the values go in checked by type.
TEST_P(StoredFilters, SentenceParametersAskedOfTheUser)
{
  Exec(
      S("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA) VALUES (0, 'T', 'NOME', "
        "'Lotes por nome', 'SELECT NUMERO FROM TLOTE WHERE NOME = :NOME_S')"));
  Exec(
      S("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, SENTENCA) VALUES (0, 'T', 'MINIMO', 'SELECT "
        "NUMERO FROM TLOTE WHERE NUMERO >= :MIN_N')"));
  // Text values are quoted like any literal, and the colon in "a:b" is not taken for another
  // parameter. MIN_N is compared with an integer field, so "1 OR 1=1" is refused with the name of
  // the parameter.
  struct Caso {
    const char* Sentenca;
    const char* Valor;  // nullptr: the window is closed without "Executar"
    const char* Esperado;
    // -1 marks the cases that end in an error, which leave no condition to run.
    int Linhas;
  } casos[] = {
      {"NOME", "Um", "((NUMERO IN (SELECT NUMERO FROM TLOTE WHERE NOME = 'Um')))", 1},
      {"NOME", "x' OR '1'='1", "((NUMERO IN (SELECT NUMERO FROM TLOTE WHERE NOME = 'x'' OR ''1''=''1')))", 0},
      {"NOME", "a:b", "((NUMERO IN (SELECT NUMERO FROM TLOTE WHERE NOME = 'a:b')))", 0},
      {"MINIMO", "2", "((NUMERO IN (SELECT NUMERO FROM TLOTE WHERE NUMERO >= 2)))", 1},
      {"MINIMO", "1 OR 1=1", "ERRO: \"1 OR 1=1\" não é um valor válido para o parâmetro MIN_N!", -1},
      {"MINIMO", "", "ERRO: Todos os parâmetros devem ser preenchidos!", -1},
      {"MINIMO", nullptr, "ERRO: Todos os parâmetros devem ser preenchidos!", -1},
  };
  int id = 0;
  for (const Caso& c : casos) {
    ++id;
    Filtra(id, qPrintable(QStringLiteral("F%1").arg(id)));
    Condicao(id, id, "NUMERO", "IN", c.Sentenca);
    bool perguntou = false;
    // The run window blocks inside Clausula until it is closed, so the timer is queued beforehand
    // and fires in the window's own event loop. The captured locals are still alive then, because
    // Clausula has not returned.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfdExecSQL*>(w); f && f->isVisible()) {
          perguntou = true;
          // A sentence with a TITULO is shown as "code - title", one without as its code alone.
          EXPECT_EQ(f->lNomeSentenca->text(), S(c.Sentenca) == S("NOME") ? S("NOME - Lotes por nome") : S("MINIMO"));
          EXPECT_EQ(f->Parametros().size(), 1);
          if (!c.Valor) {
            // Closing leaves the parameter unset, which gives the same message as an empty value.
            f->close();
            return;
          }
          f->SetValorParametro(f->Parametros().value(0).Nome, S(c.Valor));
          f->btnOK->click();
        }
    });
    const QString clausula = Clausula(id);
    // Without this check a case could pass although the window had not opened.
    EXPECT_TRUE(perguntou) << c.Sentenca;
    EXPECT_EQ(clausula, S(c.Esperado)) << c.Sentenca << " " << (c.Valor ? c.Valor : "(fechada)");
    if (c.Linhas >= 0) {
      EXPECT_EQ(Linhas(clausula), c.Linhas) << c.Valor;
    }
  }
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM TLOTE")).toInt(), 2);
}

// Excluir on a filter another user removed meanwhile says so and reloads the list; a
// filter that restricts a user's access is not deleted.
TEST_P(StoredFilters, DeleteOfAFilterRemovedMeanwhileOrInUse)
{
  Filtra(1, "Sumiu");
  Condicao(1, 1, "NUMERO", "=", "1");
  Filtra(2, "Fica");
  qxui::Script script;
  TDlgGFiltros d(&Filtro);
  d.User = S("ANA");
  d.LoadList();
  ASSERT_TRUE(d.SelectFilter(S("Sumiu")));
  // The row goes behind the dialog's back: the list loaded above still shows the filter, so the
  // click works on stale data.
  Exec(S("DELETE FROM GFILTROS WHERE ID = 1"));
  script.Answer(mrYes, S("Confirma a exclusão do filtro?"));
  script.Answer(mrOk, S("Este filtro não se encontra mais presente no banco.\rA lista de filtro será atualizada"));
  d.ExcluirClick();
  EXPECT_EQ(d.Descricoes(), QStringList{S("Fica")});
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GFILTROS WHERE ID = 2")).toInt(), 1);
  // a filter that restricts a user's access is kept, with its rows
  Condicao(2, 2, "NUMERO", "=", "2");
  // A row here ties filter 2 to the access of user BIA, which is what blocks the delete.
  Exec(S("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, 'BIA', 'TLOTE', 2)"));
  ASSERT_TRUE(d.SelectFilter(S("Fica")));
  script.Answer(mrYes, S("Confirma a exclusão do filtro?"));
  script.Answer(mrOk, S("Não foi possível excluir o Filtro.\rO filtro é usado na restrição de acesso de um usuário."));
  // Two messages follow one refusal: first the exact reason, then the general one that announces
  // the reload.
  script.Answer(mrOk, S("Não foi possível excluir este filtro!\rÉ possível que ele tenha sido excluido,\rrenomeado por "
                        "outro usuário, ou esteja sendo\rutilizado para restrição de acesso ao sistema.\rA lista de "
                        "filtros será atualizada."));
  d.ExcluirClick();
  EXPECT_EQ(d.Descricoes(), QStringList{S("Fica")});
  // The refused delete must leave the condition rows as well; without them the filter would remain
  // but restrict nothing.
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GCONDICAO WHERE IDFILTRO = 2")).toInt(), 1);
  Exec(S("DELETE FROM GFILTROUSUARIO"));
  // and the next delete works on the reloaded list
  ASSERT_TRUE(d.SelectFilter(S("Fica")));
  script.Answer(mrYes, S("Confirma a exclusão do filtro?"));
  d.ExcluirClick();
  EXPECT_TRUE(d.Descricoes().isEmpty());
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GFILTROS")).toInt(), 0);
}

// A filter that cannot be built, or that another user removed, is not reported as
// applied or copied.
TEST_P(StoredFilters, FailedApplyOrCopyKeepsTheLastState)
{
  Filtra(1, "Bom");
  Condicao(1, 1, "NUMERO", "=", "1");
  Filtra(2, "Ruim");
  // NUMERO is an integer field, so this value makes BuildClausula throw.
  Condicao(2, 2, "NUMERO", "=", "1 OR 1=1");
  Filtra(3, "Sumiu");
  qxui::Script script;
  TDlgGFiltros d(&Filtro);
  d.User = S("ANA");
  d.LoadList();
  // failing first: nothing applied
  ASSERT_TRUE(d.SelectFilter(S("Ruim")));
  EXPECT_THROW(d.AplicarClick(), Exception);
  // The clause has to be built before the outcome or the name is set; otherwise a caller would
  // take a failed filter for an applied one.
  EXPECT_EQ(d.Outcome, TDlgGFiltros::foClosed);
  EXPECT_TRUE(d.Descricao.isEmpty());
  // after a good one, a failing one leaves it in place
  ASSERT_TRUE(d.SelectFilter(S("Bom")));
  d.AplicarClick();
  ASSERT_EQ(d.Outcome, TDlgGFiltros::foApplied);
  ASSERT_TRUE(d.SelectFilter(S("Ruim")));
  EXPECT_THROW(d.AplicarClick(), Exception);
  EXPECT_EQ(d.Outcome, TDlgGFiltros::foApplied);
  EXPECT_EQ(d.Descricao, S("Bom"));
  EXPECT_EQ(d.IdEscolhido, 1);
  EXPECT_EQ(d.Clausula, S("((NUMERO = 1))"));
  // Applying also writes the clause to the component, so that copy must survive the failed attempt
  // too.
  EXPECT_EQ(Filtro.Clausula, S("((NUMERO = 1))"));
  // a filter gone meanwhile is neither applied nor copied
  ASSERT_TRUE(d.SelectFilter(S("Sumiu")));
  Exec(S("DELETE FROM GFILTROS WHERE ID = 3"));
  EXPECT_THROW(d.AplicarClick(), Exception);
  EXPECT_EQ(d.Descricao, S("Bom"));
  // A supervisor is asked this first. The answer is queued only for that kind of session, because
  // answers are used up in order and an extra one would meet the wrong box.
  if (QXSApplication()->IsSupervisor())
    script.Answer(mrYes, S("A cópia de filtros será para a coligada atual?"));
  script.AnswerInput(S("Cópia"));
  script.Answer(mrOk, S("Erro ao copiar filtro!"));
  d.CopiarClick();
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GFILTROS WHERE DESCRICAO = 'Cópia'")).toInt(), 0);
  // The failed copy also reads the list again, so "Sumiu" is gone from it.
  EXPECT_EQ(d.Descricoes(), QStringList({S("Bom"), S("Ruim")}));
}

TEST_P(StoredFilters, NewIdentifiersComeFromTheCounter)
{
  EXPECT_EQ(NextFiltroId(QString(), S("1")), 1);
  // Stored past the counter, which stands at 1. The next id must pass the highest one present,
  // giving 41, and then 42 although no row 41 was inserted.
  Filtra(40, "Quarenta");
  EXPECT_EQ(NextFiltroId(QString(), S("1")), 41);
  EXPECT_EQ(NextFiltroId(QString(), S("1")), 42);
  QStringList l{S("x")};
  // The blank last piece is dropped while the empty one in the middle stays, so "a;;b; " gives
  // three pieces.
  SplitText(S("a;;b; "), QLatin1Char(';'), l);
  EXPECT_EQ(l, QStringList({S("a"), QString(), S("b")}));
  SplitText(S("a;b"), QLatin1Char(';'), l);
  EXPECT_EQ(l, QStringList({S("a"), S("b")}));
}

// The dialog as a user works it: create, name, share, copy, refuse, apply.
TEST_P(StoredFilters, DialogRoundTrip)
{
  // Of these three the list shows the first alone: the second belongs to BIA, and the third is no
  // longer marked W32.
  Filtra(1, "Global de todos", QVariant());
  Filtra(2, "Outro usuário", S("BIA"));
  Filtra(3, "Antigo", S("ANA"));
  Exec(S("UPDATE GFILTROS SET CONVERTIDO = 'W16' WHERE ID = 3"));
  qxui::Script script;
  TDlgGFiltros d(&Filtro);
  d.User = S("ANA");
  // Stands in for the modal condition editor: it opens the filter's rows, adds NUMERO = 2 and
  // saves. Cancelado must end up false, since a cancelled edit makes NovoClick delete the new
  // filter.
  d.RunBuilder = [&](TDlgMontaSql* B, const QString& Id) {
    B->OpenConditions(S("1"), S("T"), Id);
    B->TblCondicoes->Append();
    B->TblCondicoes->FieldByName(S("CAMPO"))->SetAsString(S("NUMERO"));
    B->TblCondicoes->FieldByName(S("OPERADOR"))->SetAsString(S("="));
    B->TblCondicoes->FieldByName(S("VALOR"))->SetAsString(S("2"));
    B->SaveClick();
    B->Cancelado = false;
    return int(mrOk);
  };
  d.LoadList();
  EXPECT_EQ(d.Descricoes(), QStringList{S("Global de todos")});
  EXPECT_TRUE(d.IsGlobal(S("Global de todos")));

  // Novo: inserts, edits and asks for the name
  script.AnswerInput(S("  Lotes dois  "));
  d.NovoClick();
  EXPECT_EQ(d.Descricoes(), QStringList({S("Global de todos"), S("Lotes dois")}));
  // IDINTERNO begins with the new id, 4: ids 1 to 3 are taken, and filters hidden from this user
  // count too. The blanks around the typed name are gone.
  EXPECT_EQ(Valor(S("SELECT IDINTERNO FROM GFILTROS WHERE DESCRICAO = 'Lotes dois'")).toString(), S("4-1"));
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GCONDICAO WHERE IDFILTRO = 4")).toInt(), 1);

  // a name of 50 characters is cut to 40
  ASSERT_TRUE(d.SelectFilter(S("Lotes dois")));
  script.AnswerInput(QString(50, QLatin1Char('x')));
  d.RenomearClick();
  EXPECT_EQ(Valor(S("SELECT DESCRICAO FROM GFILTROS WHERE ID = 4")).toString(), QString(40, QLatin1Char('x')));
  // Filters are selected by description, so after the rename it has to be found under the cut
  // name.
  ASSERT_TRUE(d.SelectFilter(QString(40, QLatin1Char('x'))));
  script.AnswerInput(S("Lotes dois"));
  d.RenomearClick();

  // Global: the user's filter becomes everyone's and back; the user is bound
  ASSERT_TRUE(d.SelectFilter(S("Lotes dois")));
  // A null CODUSUARIO is what makes a filter global. The second click needs no new selection, so
  // the focus stays on the filter while the list changes.
  d.GlobalClick();
  EXPECT_TRUE(Valor(S("SELECT CODUSUARIO FROM GFILTROS WHERE ID = 4")).isNull());
  EXPECT_TRUE(d.IsGlobal(S("Lotes dois")));
  d.GlobalClick();
  EXPECT_EQ(Valor(S("SELECT CODUSUARIO FROM GFILTROS WHERE ID = 4")).toString(), S("ANA"));

  // Copiar: a new filter with its own condition rows
  ASSERT_TRUE(d.SelectFilter(S("Lotes dois")));
  if (QXSApplication()->IsSupervisor())
    script.Answer(mrYes, S("A cópia de filtros será para a coligada atual?"));
  script.AnswerInput(S("Cópia"));
  script.Answer(mrOk, S("Filtro copiado com sucesso!"));
  d.CopiarClick();
  // The list is in alphabetical order, which puts the copy first.
  EXPECT_EQ(d.Descricoes(), QStringList({S("Cópia"), S("Global de todos"), S("Lotes dois")}));
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GCONDICAO G, GFILTROS F WHERE F.CODCOLIGADA = G.CODCOLIGADA AND F.ID = "
                    "G.IDFILTRO AND F.DESCRICAO = 'Cópia'"))
                .toInt(),
            1);

  // a filter named by another cannot be renamed or deleted
  Filtra(9, "Referencia");
  // References are stored by name, so a rename or delete of "Lotes dois" would leave this one
  // pointing at nothing.
  Condicao(9, 90, "[FILTRO]", "=", "Lotes dois");
  d.LoadList();
  ASSERT_TRUE(d.SelectFilter(S("Lotes dois")));
  // No input is queued, so the refusal has to come before the name is asked. ExcluirClick below
  // asks for confirmation first and then throws.
  EXPECT_THROW(d.RenomearClick(), Exception);
  script.Answer(mrYes, S("Confirma a exclusão do filtro?"));
  EXPECT_THROW(d.ExcluirClick(), Exception);
  script.Answer(mrOk, S("O filtro \"Lotes dois\" é referenciado pelo(s) filtro(s) a seguir:\r\rReferencia"));
  d.ReferenciasClick();

  // Excluir: the filter and its rows go
  ASSERT_TRUE(d.SelectFilter(S("Cópia")));
  script.Answer(mrYes);
  d.ExcluirClick();
  EXPECT_FALSE(d.Descricoes().contains(S("Cópia")));
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GFILTROS WHERE DESCRICAO = 'Cópia'")).toInt(), 0);

  // OK applies the focused filter
  ASSERT_TRUE(d.SelectFilter(S("Lotes dois")));
  d.OkClick();
  EXPECT_EQ(d.Outcome, TDlgGFiltros::foApplied);
  // This is the condition that RunBuilder saved when the filter was created; the renames and the
  // switch to global and back have not touched it.
  EXPECT_EQ(d.Clausula, S("((NUMERO = 2))"));
  EXPECT_EQ(d.IdEscolhido, 4);
  EXPECT_EQ(Linhas(d.Clausula), 1);
}

// A filter another user removed meanwhile is neither renamed nor made global: the
// user is told and the list is read again.
TEST_P(StoredFilters, RenameAndGlobalOfAVanishedFilterReloadTheList)
{
  Filtra(5, "Sumido");
  Filtra(6, "Fica");
  qxui::Script script;
  TDlgGFiltros d(&Filtro);
  d.User = S("ANA");
  d.LoadList();
  ASSERT_TRUE(d.SelectFilter(S("Sumido")));
  Exec(S("DELETE FROM GFILTROS WHERE ID = 5"));
  script.AnswerInput(S("Novo nome"));
  // The name is asked first; the missing row shows up when the rename is written.
  script.Answer(mrOk, S("Não foi possível renomear este filtro."));
  d.RenomearClick();
  EXPECT_EQ(d.Descricoes(), QStringList{S("Fica")});

  ASSERT_TRUE(d.SelectFilter(S("Fica")));
  Exec(S("DELETE FROM GFILTROS WHERE ID = 6"));
  script.Answer(mrOk, S("Não foi possível tornar este filtro Global."));
  d.GlobalClick();
  EXPECT_TRUE(d.Descricoes().isEmpty());
  // Zero pending means that each queued answer was used, so both messages did appear.
  EXPECT_EQ(script.Pending(), 0);
}

TEST_P(StoredFilters, CopyIntoAnotherCompany)
{
  Filtra(1, "A");
  Condicao(1, 1, "NUMERO", "=", "1");
  Condicao(1, 2, "NOME", "=", "x");
  Filtra(2, "B");
  Condicao(2, 3, "NUMERO", "=", "2");
  Filtra(3, "C");
  // "a" of "ana" in company 2 is the same filter as "A" of "ANA" in company 1, as names and users
  // are matched without regard to case. The "C" inserted next belongs to BIA, so it is not ANA's
  // to replace.
  Exec(
      S("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
        "(2, 5, 'T', 'TLOTE', 'a', 'ana', 'W32')"));
  Exec(
      S("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
        "(2, 6, 'T', 'TLOTE', 'C', 'BIA', 'W32')"));
  Exec(
      S("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR) VALUES (2, 5, 1, 1, "
        "'NUMERO', '=', '9')"));
  auto linhas = [&](int Id) {
    return Valor(S("SELECT COUNT(*) FROM GCONDICAO WHERE CODCOLIGADA = 2 AND IDFILTRO = :1"), {Id}).toInt();
  };
  qxui::Script script;
  TDlgGFiltros d(&Filtro);
  d.User = S("ANA");
  d.LoadList();
  // keeps what the destination has; copies what it lacks
  script.Answer(mrOk, S("Cópia para a coligada 2 finalizada!"));
  // Without overwriting, filter 5 keeps its single row, B is created, and C is left out because
  // the destination already has one.
  d.CopyToCompany(1, 2, false, true);
  EXPECT_EQ(linhas(5), 1);
  const int b = Valor(S("SELECT ID FROM GFILTROS WHERE CODCOLIGADA = 2 AND DESCRICAO = 'B'")).toInt();
  // The copy gets a new id in company 2, above the 6 already used there, and not its source id 2.
  EXPECT_GT(b, 6);
  EXPECT_EQ(linhas(b), 1);
  // overwrites the user's own, never another user's
  script.Answer(mrOk, S("Cópia para a coligada 2 finalizada!"));
  d.CopyToCompany(1, 2, true, true);
  // The old row is replaced and not added to: two rows as in the source, not three. The
  // description takes the source's spelling as well.
  EXPECT_EQ(linhas(5), 2);
  EXPECT_EQ(Valor(S("SELECT DESCRICAO FROM GFILTROS WHERE CODCOLIGADA = 2 AND ID = 5")).toString(), S("A"));
  EXPECT_EQ(Valor(S("SELECT CODUSUARIO FROM GFILTROS WHERE CODCOLIGADA = 2 AND ID = 6")).toString(), S("BIA"));
  // Still a/A, C and B: the second run found the B it had made before and added no duplicate.
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GFILTROS WHERE CODCOLIGADA = 2")).toInt(), 3);
  EXPECT_EQ(linhas(b), 1);
  // the source is untouched
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GCONDICAO WHERE CODCOLIGADA = 1")).toInt(), 3);
}

TEST_P(StoredFilters, NewFilterLeftWithoutSavingIsDeleted)
{
  qxui::Script script;
  TDlgGFiltros d(&Filtro);
  d.User = S("ANA");
  d.RunBuilder = [](TDlgMontaSql* B, const QString&) {
    // The filter row is inserted before the editor opens, so cancelling has to remove it again. No
    // name is asked, so the test queues no input.
    B->Cancelado = true;
    return int(mrCancel);
  };
  d.LoadList();
  d.NovoClick();
  EXPECT_TRUE(d.Descricoes().isEmpty());
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GFILTROS")).toInt(), 0);
}

// The component opens the installed dialog and hands the applied condition back.
TEST_P(StoredFilters, ComponentExecuteThroughTheInstalledDialog)
{
  // Reads both global registrations when it is built, which must happen before RegistraFiltros
  // replaces them. The destructor puts them back even if an assertion leaves the test early, so
  // later tests do not get the real dialog.
  struct Services {
    TFilterDialogHost* Host = FilterDialogHost();
    TQueryServices* Query = QueryServices();
    ~Services()
    {
      SetFilterDialogHost(Host);
      SetQueryServices(Query);
    }
  } services;
  RegistraFiltros();
  Filtra(1, "Um");
  Condicao(1, 1, "NUMERO", "=", "1");
  QString seen;
  // The hook receives the dialog when it would be shown modally and does the user's part. A failed
  // ASSERT_NE in it returns from the lambda, not from the test.
  const TModalFormHook old = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TDlgGFiltros*>(F);
    ASSERT_NE(d, nullptr);
    seen = d->Descricoes().join(u'|');
    d->SelectFilter(S("Um"));
    d->btnOk->click();
  });
  // The hook captures locals of this test by reference, so the old one has to return on any way
  // out.
  struct Restore {
    TModalFormHook H;
    ~Restore() { SetModalFormHook(H); }
  } restore{old};
  ASSERT_TRUE(Filtro.Execute());
  EXPECT_EQ(seen, S("Um"));
  EXPECT_EQ(Filtro.Clausula, S("((NUMERO = 1))"));
  EXPECT_EQ(Filtro.FilterName, S("Um"));
  EXPECT_EQ(Filtro.IdFiltro, 1);
  // Asks for the clause by id, without the window, and must agree with what the dialog applied.
  EXPECT_EQ(Filtro.GetClausula(1, false), S("((NUMERO = 1))"));

  SetModalFormHook([](TForm* F) { qobject_cast<TDlgGFiltros*>(F)->btnTodos->click(); });
  ASSERT_TRUE(Filtro.Execute());
  EXPECT_TRUE(Filtro.Clausula.isEmpty());
  EXPECT_EQ(Filtro.FilterName, S("Todos"));
  EXPECT_EQ(Filtro.IdFiltro, 0);

  // the last filter applied is chosen again when the dialog opens (a user preference)
  Exec(S("INSERT INTO GUSUARIO (CODUSUARIO, NOME, DATAINICIO) VALUES ('ANA', 'Ana', :1)"),
       {QDateTime::currentDateTime()});
  Filtra(2, "Zeta");
  SetModalFormHook([](TForm* F) {
    auto* d = qobject_cast<TDlgGFiltros*>(F);
    d->SelectFilter(S("Zeta"));
    d->btnOk->click();
  });
  ASSERT_TRUE(Filtro.Execute());
  // The form part between the two dots is empty because Filtro has no owner form here.
  EXPECT_EQ(Filtro.ComponentId(), S("1.T..DlgFiltro"));
  QString focused;
  SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TDlgGFiltros*>(F);
    // Read before the test selects anything, so it shows the filter the dialog focused by itself.
    focused = d->Focused();
    d->btnFechar->click();
  });
  EXPECT_FALSE(Filtro.Execute());
  EXPECT_EQ(focused, S("Zeta"));
  // Closing without a choice clears the condition but keeps the last name, as with the fake host.
  EXPECT_TRUE(Filtro.Clausula.isEmpty());
  EXPECT_EQ(Filtro.FilterName, S("Zeta"));

  // Closing a second time must change nothing more: the name is still that of the last filter
  // applied.
  SetModalFormHook([](TForm* F) { qobject_cast<TDlgGFiltros*>(F)->btnFechar->click(); });
  EXPECT_FALSE(Filtro.Execute());
  EXPECT_TRUE(Filtro.Clausula.isEmpty());
  EXPECT_EQ(Filtro.FilterName, S("Zeta"));
}

}  // namespace

// TEST_P bodies run only when instantiated, so the whole fixture depends on this line for its
// database parameters.
QX_INSTANTIATE_DB_TEST(StoredFilters);
