/*
 * Drives the condition editor of the filter dialog over a database session and checks what it
 * stores, what it refuses and which values it offers. The fixture creates the table TLOTE, opens a
 * dataset on it and registers filter 7. A test then writes conditions straight into GCONDICAO or
 * enters them through the dialog, and reads the outcome back by SQL or from the editors.
 * Conditions written by SQL go in before the dialog is opened. The dialog keeps to the fixture's
 * filter and dataset by raw pointer, so both have to outlive it.
 */
#include "FiltroFixture.h"
#include "DlgFiltro.h"
#include "FiltroIP.h"
#include "QXSControls.h"
#include "QXSDBChild.h"
#include "QXSApplication.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <gtest/gtest.h>

namespace {

// Decodes as UTF-8, which the accented messages compared below depend on: read as Latin-1, the "á"
// of "inválido" would turn into two characters.
QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Value-parameterised: a TEST_P on this fixture runs once for each parameter the instantiation at
// the end supplies, so its expectations have to hold for every one of them.
class ConditionBuilder : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    // The base comes first because the Exec calls below need its session.
    SessionDbTest::SetUp();
    // Qt needs the application object before a widget is constructed, and Abre constructs a
    // dialog.
    qxui::App();
    Exec(
        S("CREATE TABLE TLOTE (CODCOLIGADA SMALLINT, NUMERO INTEGER, NOME VARCHAR(40), PRECO NUMERIC(15,4), "
          "DATA DATE, CODCFO VARCHAR(25), NAT VARCHAR(10))"));
    // CODCFO keeps its own name as caption here: the conditions name the column
    Exec(S("DELETE FROM GCAMPOS WHERE COLUNA = 'CODCFO'"));
    // One FCFO row per company: 1 is the filter's own, 0 joins the lookups only with
    // FiltraPorGlobais, and 2 has to stay out of them.
    Exec(S("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'C1', 'Um', 'Um', 1)"));
    Exec(S(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (0, 'C0', 'Global', 'Global', 1)"));
    Exec(S("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (2, 'C2', 'Outra', 'Outra', 1)"));
    FiltroDe(Filtro, "TLOTE", "ANA");
    // Opened after the CREATE TABLE. The tests use its fields, not its rows: TLOTE stays empty.
    Dados = OpenSQLQuery(S("SELECT * FROM TLOTE"), {});
    // The parent of the conditions. Company 1, system T and ID 7 must match the arguments Abre
    // gives to OpenConditions.
    Exec(S("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO) VALUES (1, 7, 'T', "
           "'TLOTE', 'Meu', :1)"),
         {Usuario});
  }
  void TearDown() override
  {
    // The dialog was given Dados.get(), so it goes before the dataset, and the dataset goes before
    // the session it was opened on.
    Dlg.reset();
    Dados.reset();
    SessionDbTest::TearDown();
  }
  TDlgMontaSql* Abre()
  {
    // The new dialog is complete before the assignment destroys the old one. A pointer taken from
    // the earlier dialog, such as its TblCondicoes, is invalid afterwards.
    Dlg = std::make_unique<TDlgMontaSql>(nullptr, &Filtro, Dados.get(), Main.get(), S("TLOTE"));
    Dlg->OpenConditions(S("1"), S("T"), S("7"));
    return Dlg.get();
  }
  // Writes the row directly, past the checks of SaveClick, so a test can start from rows the
  // dialog might refuse, such as one with an empty connector. Call Abre afterwards to work on it.
  void Condicao(int Id, int Ordem, const char* Campo, const char* Op, const char* Valor, const char* Logico = "E",
                int Filtro = 7)
  {
    Exec(S("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADORLOGICO) VALUES "
           "(1, :1, :2, :3, :4, :5, :6, :7)"),
         {Filtro, Id, Ordem, S(Campo), S(Op), S(Valor), S(Logico)});
  }
  // Posts a new row; the message of the failure, empty when it was stored.
  QString Posta(const char* Campo, const char* Op, const char* Valor, const char* Op2 = "", const char* Valor2 = "")
  {
    TDataSet* t = Dlg->TblCondicoes;
    t->Append();
    t->FieldByName(S("CAMPO"))->SetAsString(S(Campo));
    t->FieldByName(S("OPERADOR"))->SetAsString(S(Op));
    t->FieldByName(S("VALOR"))->SetAsString(S(Valor));
    t->FieldByName(S("OPERADOR2"))->SetAsString(S(Op2));
    t->FieldByName(S("VALOR2"))->SetAsString(S(Valor2));
    // A refused row arrives here as an exception. Cancel drops the half-filled row so that the
    // next Append starts afresh; after a success the dataset stays on the stored row, whose ID the
    // caller reads.
    try {
      Dlg->SaveClick();
    } catch (const Exception& E) {
      t->Cancel();
      return E.Message();
    }
    return QString();
  }
  QString Usuario = S("ANA");
  TDlgFiltro Filtro;
  std::unique_ptr<TQXSQuery> Dados;
  std::unique_ptr<TDlgMontaSql> Dlg;
};

// A list's filter without a source of its own offers the fields of the list's dataset, by
// their captions, beside [FILTRO].
TEST_P(ConditionBuilder, TheFilterOfAListOffersTheListsFields)
{
  auto* lista = new TfQXSDBChild;
  // Owns the list and is declared before the filter and the dialog, so it is destroyed after both
  // of them.
  const std::unique_ptr<TfQXSDBChild> dona(lista);
  lista->dsChild->SetDataSet(Dados.get());
  lista->SetMainDataSource(lista->dsChild);
  Dados->FieldByName(S("NOME"))->DisplayLabel = S("Nome do lote");
  TDlgFiltro filtro(lista);
  FiltroDe(filtro, "TLOTE", "ANA");
  // The filter was given no dataset, only the list, so this shows that it finds Dados through the
  // list's main data source. The dialog below depends on it.
  ASSERT_EQ(filtro.DataSet(), Dados.get());
  TDlgMontaSql dlg(nullptr, &filtro, filtro.DataSet(), Main.get(), S("TLOTE"));
  dlg.OpenConditions(S("1"), S("T"), S("7"));
  QStringList itens;
  for (int i = 0; i < dlg.wwDBComboBox1->count(); ++i)
    itens << dlg.wwDBComboBox1->itemText(i);
  EXPECT_TRUE(itens.contains(S("Nome do lote"))) << itens.join(u',').toStdString();
  EXPECT_TRUE(itens.contains(S("[FILTRO]")));
  // TLOTE has seven columns, so more than five entries means that the fields are really offered,
  // not just the two names looked for above.
  EXPECT_GT(itens.size(), 5);
}

TEST_P(ConditionBuilder, NewRowsTakeCounterIdsAndFollowTheHighestId)
{
  Abre();
  Dlg->TblCondicoes->Append();
  // With no condition stored, both counters start at 1.
  EXPECT_EQ(Dlg->TblCondicoes->FieldByName(S("ID"))->AsInteger(), 1);
  EXPECT_EQ(Dlg->TblCondicoes->FieldByName(S("ORDEM"))->AsInteger(), 1);
  Dlg->TblCondicoes->Cancel();

  // Stored rows: ORDEM follows the row with the highest id, not the highest ORDEM;
  // the id never falls back to one already stored in the company.
  Condicao(10, 5, "NOME", "=", "a");
  Condicao(12, 2, "NOME", "=", "b");
  Condicao(20, 1, "NOME", "=", "c", "E", 8);
  Abre();
  Dlg->TblCondicoes->Append();
  // In filter 7 the highest ID is 12, whose ORDEM 2 gives 3; the ORDEM 5 of row 10 does not count.
  // Row 20 belongs to filter 8 but shares the company, so the next ID is 21.
  EXPECT_EQ(Dlg->TblCondicoes->FieldByName(S("ID"))->AsInteger(), 21);
  EXPECT_EQ(Dlg->TblCondicoes->FieldByName(S("ORDEM"))->AsInteger(), 3);
  // Cancelling does not give the numbers back: the next row gets 22 and 4, not 21 and 3 again.
  Dlg->TblCondicoes->Cancel();
  Dlg->TblCondicoes->Append();
  EXPECT_EQ(Dlg->TblCondicoes->FieldByName(S("ID"))->AsInteger(), 22);
  EXPECT_EQ(Dlg->TblCondicoes->FieldByName(S("ORDEM"))->AsInteger(), 4);
  Dlg->TblCondicoes->Cancel();
}

TEST_P(ConditionBuilder, RowChecksBeforeStoring)
{
  Abre();
  // One row to post and its outcome. An empty value turns "=" into IS NULL for text and date
  // fields but stays "=" for the integer NUMERO. A decimal comma is stored as a point, "1,5" as
  // "1.5", while a thousands point as in "1.234,5" is refused.
  struct Caso {
    const char* Campo;
    const char* Op;
    const char* Valor;
    const char* Op2;
    const char* Valor2;
    const char* Erro;  // empty: stored
    const char* OpFinal;
    const char* ValorFinal;
  } casos[] = {
      {"NOME", "=", "", "", "", "", "IS NULL", ""},
      {"NOME", "<>", "", "", "", "", "IS NOT NULL", ""},
      {"DATA", "=", "", "", "", "", "IS NULL", ""},
      {"NUMERO", "=", "", "", "", "", "=", ""},
      {"NOME", "IS NULL", "x", "", "", "", "IS NULL", ""},
      {"PRECO", ">=", "1,5", "<", "2", "", ">=", "1.5"},
      {"PRECO", "=", "-3", "", "", "", "=", "-3"},
      {"PRECO", "=", "1.234,5", "", "", "Formato de PRECO inválido.\rDigite apenas a vírgula para separar as decimais.",
       "", ""},
      {"PRECO", "=", "1 OR 1=1", "", "",
       "Formato de PRECO inválido.\rDigite apenas a vírgula para separar as decimais.", "", ""},
      {"NUMERO", "=", "1 OR 1=1", "", "", "Formato de NUMERO inválido.", "", ""},
      {"NUMERO", ">", "10", "<=", "2; DROP TABLE GCONDICAO", "Formato de NUMERO inválido.", "", ""},
      {"NUMERO", "IN", "LISTA", "", "", "", "IN", "LISTA"},
      {"NOME", "= 1 OR", "x", "", "", "Operador inválido em", "", ""},
      {"NOME", ">", "a", "OR", "b", "Operador inválido em", "", ""},
      {"[FILTRO]", "LIKE", "Outro", "", "", "Operador inválido em", "", ""},
      {"[FILTRO]", "<>", "Outro", "", "", "", "<>", "Outro"},
      {"NOME", "like", "%a%", "", "", "", "LIKE", "%a%"},
  };
  for (const Caso& c : casos) {
    const QString erro = Posta(c.Campo, c.Op, c.Valor, c.Op2, c.Valor2);
    if (*c.Erro) {
      // Only the start is compared, because the operator message goes on after the text given in
      // the table.
      EXPECT_TRUE(erro.startsWith(S(c.Erro))) << c.Campo << " " << c.Valor << ": " << erro.toStdString();
      continue;
    }
    EXPECT_EQ(erro, QString()) << c.Campo << " " << c.Valor;
    const int id = Dlg->TblCondicoes->FieldByName(S("ID"))->AsInteger();
    // Read back from the table, not from the dataset, to see what was really written. A NULL and
    // an empty string compare equal here.
    EXPECT_EQ(Valor(S("SELECT OPERADOR FROM GCONDICAO WHERE ID = :1"), {id}).toString(), S(c.OpFinal)) << c.Campo;
    EXPECT_EQ(Valor(S("SELECT VALOR FROM GCONDICAO WHERE ID = :1"), {id}).toString(), S(c.ValorFinal)) << c.Campo;
    EXPECT_EQ(Valor(S("SELECT OPERADORLOGICO FROM GCONDICAO WHERE ID = :1"), {id}).toString(), S("E"));
  }
  // Only the PRECO case with ">=" matches, so the query finds a single row.
  EXPECT_EQ(Valor(S("SELECT VALOR2 FROM GCONDICAO WHERE CAMPO = 'PRECO' AND OPERADOR = '>='")).toString(), S("2"));
}

TEST_P(ConditionBuilder, MissingFieldWarnsOnceRowsExist)
{
  Abre();
  // A stored row comes first, since the warning is tested for a filter that already has
  // conditions.
  EXPECT_EQ(Posta("NOME", "=", "a"), QString());
  qxui::Script script;
  script.Answer(mrOk, S("Os campos obrigatórios Campo, 1º Op. devem ser preenchidos."));
  // The warning is shown in the message box; the exception that ends the save carries only the
  // abort text. Two missing fields give the plural wording, one the singular.
  EXPECT_EQ(Posta("", "", "x"), S("Operation aborted"));
  script.Answer(mrOk, S("O campo obrigatório 1º Op. deve ser preenchido."));
  EXPECT_EQ(Posta("NOME", "", "x"), S("Operation aborted"));
}

TEST_P(ConditionBuilder, ClosingChecksConnectorsAndRestrictionOperators)
{
  // Row 1 has no connector although row 2 follows it, which is what closing must refuse.
  Condicao(1, 1, "NOME", "=", "a", "");
  Condicao(2, 2, "NUMERO", "=", "1", "E");
  Abre();
  {
    qxui::Script script;
    script.Answer(mrOk, S("Operador inválido em 1"));
    Dlg->OkClick();
    EXPECT_EQ(Dlg->ModalResult(), mrNone);
  }
  // The last row has nothing to join to, so its "E" was cleared even though the close itself was
  // refused.
  EXPECT_EQ(Valor(S("SELECT OPERADORLOGICO FROM GCONDICAO WHERE ID = 2")).toString(), QString());
  Exec(S("UPDATE GCONDICAO SET OPERADORLOGICO = 'OU' WHERE ID = 1"));
  Abre();
  Dlg->OkClick();
  EXPECT_EQ(Dlg->ModalResult(), mrOk);
  EXPECT_FALSE(Dlg->Cancelado);

  // A restriction filter loses its (NOT) IN / (NOT) LIKE conditions when closed.
  Exec(S("UPDATE GFILTROS SET CODUSUARIO = '<restricao>' WHERE ID = 7"));
  Filtro.User = S("<restricao>");
  Condicao(3, 3, "NOME", "LIKE", "%x%", "");
  // Row 2 is no longer last once row 3 exists, so it needs its connector back.
  Exec(S("UPDATE GCONDICAO SET OPERADORLOGICO = 'E' WHERE ID = 2"));
  Abre();
  qxui::Script script;
  script.Answer(mrOk, S("O filtro não pode ter operadores: \"(N)IN\" ou \"(N)LIKE\"."));
  Dlg->OkClick();
  EXPECT_TRUE(Dlg->Cancelado);
  // Of three conditions the LIKE one is deleted, which leaves two.
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GCONDICAO WHERE IDFILTRO = 7")).toInt(), 2);
}

TEST_P(ConditionBuilder, RestrictionFiltersKeepToTheirTable)
{
  // Only the filter's User changes; row 7 in GFILTROS still names ANA. The mark is in capitals
  // here and in small letters in the closing test.
  Filtro.User = S("<RESTRICAO>");
  Abre();
  EXPECT_EQ(Posta("NOME", "=", "a"), QString());
  EXPECT_EQ(Posta("SUMIU", "=", "a"), S("Campo SUMIU não encontrado."));
  EXPECT_FALSE(Dlg->Operators().contains(S("IS NULL")));
  EXPECT_TRUE(Dlg->FieldItems().contains(S("[FILTRO]\t[FILTRO]")));
}

TEST_P(ConditionBuilder, ValueSourcesOfLookupsLinksAndLists)
{
  Exec(
      S("INSERT INTO GLINKSREL (MASTERTABLE, MASTERFIELD, CHILDTABLE, CHILDFIELD) VALUES ('FCFO', "
        "'CODCOLIGADA,CODCFO', 'DBO.TLOTE', 'CODCOLIGADA,CODCFO')"));
  Exec(
      S("INSERT INTO GLINKSREL (MASTERTABLE, MASTERFIELD, CHILDTABLE, CHILDFIELD) VALUES ('TNAT', 'A,B,C', "
        "'TLOTE', 'NAT')"));
  // The entry for NOME pairs the codes A;B with the texts Alfa;Beta, and the list offers the
  // texts.
  Filtro.CamposComplementares = {S("NOME:A;B,Alfa;Beta"), S("CODCFO,NOME;NOME")};
  TFilterLookupItem* l = Filtro.Lookups().Add();
  l->FieldName = S("NUMERO");
  l->LookupTableName = S("FCFO");
  l->LookupKeyField = S("CODCFO");
  l->LookupListFields = S("NOME;CODCFO");
  l->LookupOrderBy = S("NOME");
  Abre();
  EXPECT_EQ(Dlg->Catalogue().value(S("CODCFO")).MasterTable, S("FCFO"));  // owner-qualified child table
  // Asks for the value source of a field and operator on a temporary row, then cancels it, so the
  // calls leave no conditions behind.
  auto fonte = [&](const char* Campo, const char* Op) {
    Dlg->TblCondicoes->Append();
    Dlg->TblCondicoes->FieldByName(S("CAMPO"))->SetAsString(S(Campo));
    Dlg->TblCondicoes->FieldByName(S("OPERADOR"))->SetAsString(S(Op));
    TValueSource r = Dlg->ValueSource();
    Dlg->TblCondicoes->Cancel();
    return r;
  };
  TValueSource r = fonte("NUMERO", "=");
  EXPECT_EQ(r.Kind, TValueSource::vsLookup);
  EXPECT_EQ(r.SQL, S("SELECT NOME,CODCFO FROM FCFO WHERE (CODCOLIGADA = 1) ORDER BY NOME"));
  // The key column is shown first although the SELECT keeps the order of LookupListFields.
  EXPECT_EQ(r.Columns, QStringList({S("CODCFO\t25\tCODCFO\tNo"), S("NOME\t35\tNOME\tNo")}));

  r = fonte("CODCFO", "=");
  EXPECT_EQ(r.SQL, S(" SELECT CODCFO, NOME, CODCOLIGADA FROM FCFO WHERE ( CODCOLIGADA = 1 )  ORDER BY NOME"));
  // Changed while the dialog is open, and the next call already includes company 0: the setting is
  // read from Filtro each time, not copied on opening.
  Filtro.FiltraPorGlobais = true;
  r = fonte("CODCFO", "=");
  EXPECT_EQ(
      r.SQL,
      S(" SELECT CODCFO, NOME, CODCOLIGADA FROM FCFO WHERE ( CODCOLIGADA = 1 OR CODCOLIGADA = 0  )  ORDER BY NOME"));
  EXPECT_EQ(fonte("NAT", "=").Kind, TValueSource::vsNone);  // three key columns
  r = fonte("NOME", "=");
  EXPECT_EQ(r.Kind, TValueSource::vsList);
  EXPECT_EQ(r.Items, QStringList({S("Alfa"), S("Beta")}));
  CodSistema = S("T");
  // With NOT IN the same field no longer offers FCFO rows but the stored sentences of system T.
  r = fonte("CODCFO", "NOT IN");
  EXPECT_EQ(r.SQL,
            S("select CODSENTENCA, TITULO FROM GCONSSQL WHERE CODCOLIGADA IN (0, 1) AND APLICACAO = 'T' ORDER BY "
              "CODSENTENCA"));
  EXPECT_EQ(fonte("SUMIU", "=").Kind, TValueSource::vsNone);
}

TEST_P(ConditionBuilder, LookupEditorsShowTheColumnsAndStoreTheKey)
{
  Exec(
      S("INSERT INTO GLINKSREL (MASTERTABLE, MASTERFIELD, CHILDTABLE, CHILDFIELD) VALUES ('FCFO', "
        "'CODCOLIGADA,CODCFO', 'TLOTE', 'CODCOLIGADA,CODCFO')"));
  Exec(
      S("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA) VALUES (0, 'T', 'S1', "
        "'Primeira', 'SELECT 1')"));
  Filtro.CamposComplementares = {S("CODCFO,NOME")};
  CodSistema = S("T");
  Abre();
  TDataSet* t = Dlg->TblCondicoes;
  t->Append();
  t->FieldByName(S("CAMPO"))->SetAsString(S("CODCFO"));
  t->FieldByName(S("OPERADOR"))->SetAsString(S("="));
  Dlg->SetupEditors();
  QComboBox* l1 = Dlg->wwDBLookupCombo1;
  // isHidden tells whether the widget itself was hidden; isVisible would be false for any child of
  // a dialog that is not on screen.
  ASSERT_FALSE(l1->isHidden());
  EXPECT_TRUE(Dlg->wwDBComboBox6->isHidden());
  EXPECT_FALSE(Dlg->wwDBLookupCombo2->isHidden());
  ASSERT_EQ(l1->model()->columnCount(), 2);
  EXPECT_EQ(l1->model()->headerData(1, Qt::Horizontal).toString(), S("NOME"));
  ASSERT_EQ(l1->count(), 1);  // the company's own row
  EXPECT_EQ(l1->model()->index(0, 1).data().toString(), S("Um"));
  // Emits the signal by hand, as if the user had picked the first row. The list shows "Um", but
  // the key C1 is stored.
  l1->activated(0);
  EXPECT_EQ(t->FieldByName(S("VALOR"))->AsString(), S("C1"));

  // IN: the stored sentences, no second operator, a plain second value
  t->FieldByName(S("OPERADOR"))->SetAsString(S("IN"));
  Dlg->SetupEditors();
  // The sentence belongs to company 0 and is still listed, because sentences come from companies 0
  // and 1.
  ASSERT_EQ(l1->count(), 1);
  EXPECT_EQ(l1->model()->index(0, 1).data().toString(), S("Primeira"));
  l1->activated(0);
  EXPECT_EQ(t->FieldByName(S("VALOR"))->AsString(), S("S1"));
  EXPECT_FALSE(Dlg->wwDBComboBox5->isEnabled());
  EXPECT_TRUE(Dlg->wwDBLookupCombo2->isHidden());
  EXPECT_FALSE(Dlg->wwDBComboBox4->isHidden());

  // Esc in the grid gives the row up
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
  QCoreApplication::sendEvent(Dlg->wwDBGrid1, &esc);
  EXPECT_EQ(t->State(), dsBrowse);
  EXPECT_EQ(Dlg->HelpContext, 30164);
}

// Without an instantiation the TEST_P bodies above would not run at all.
QX_INSTANTIATE_DB_TEST(ConditionBuilder);

}  // namespace
