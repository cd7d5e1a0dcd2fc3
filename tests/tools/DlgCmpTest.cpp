/*
 * Exercises the dialog that chooses which fields, formulas and detail tables a filter shows, and
 * the report sentence built from that choice. SetUp prepares filter 5 on TMOV with three inactive
 * fields, one formula and the dictionary of a detail table. The choice lives as sectioned text in
 * GFILTROS.CONFIG: tests write it with Config, let TfmDlgCmp read, change and save it, then read
 * it back. FormShow fills the lists, so it comes before any look at their items.
 */
#include "FiltroFixture.h"
#include "DlgCmp.h"
#include "DlgFiltro.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class FieldChooser : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    qxui::App();
    FiltroDe(Filtro, "TMOV");
    Exec(
        S("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO) VALUES (1, 5, 'T', "
          "'TMOV', 'Meu', 'ANA')"));
    Inativo(S("Número"), S("TMOV"), S("NUMERO"));
    Inativo(S("Data"), S("TMOV"), S("DATAEMISSAO"));
    Inativo(S("Cliente"), S("FCFO"), S("NOME"));
    Exec(
        S("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ABC', 'Bruto', "
          "'1')"));
    // the items table's dictionary of this fixture alone
    Exec(S("DELETE FROM GCAMPOS WHERE TABELA = 'TITMMOV'"));
    // The row with column '#' describes the table itself; its description is the caption under
    // which the detail table appears among the fields.
    Exec(S("INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES ('TITMMOV', '#', 'Itens')"));
    Exec(S("INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES ('TITMMOV', 'QUANTIDADE', 'Quantidade')"));
    Exec(S("INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES ('TITMMOV', 'PRECO', 'Preço')"));
  }
  void Inativo(const QString& Desc, const QString& Tabela, const QString& Campo)
  {
    // Add returns an item that the group keeps, so it is filled in place.
    TGroupItem* g = Filtro.InactiveFields().Add();
    g->Description = Desc;
    g->TableName = Tabela;
    g->FieldName = Campo;
  }
  void Config(const QString& Text) { Exec(S("UPDATE GFILTROS SET CONFIG = :1 WHERE ID = 5"), {Text}); }
  QString Config() { return Valor(S("SELECT CONFIG FROM GFILTROS WHERE ID = 5")).toString(); }
  // Reads the captions in the order shown, so it serves to check sorting and moving as well as
  // ticks.
  static QStringList Captions(QTreeWidget* List, bool CheckedOnly = false)
  {
    QStringList r;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
      if (!CheckedOnly || List->topLevelItem(i)->checkState(0) == Qt::Checked)
        r << List->topLevelItem(i)->text(0);
    return r;
  }
  TDlgFiltro Filtro;
};

TEST_P(FieldChooser, EmptyChoiceListsEverythingSortedAndSavesNothing)
{
  Filtro.SubDetails = {S("TITMMOV"), S("SEMDESC")};  // the second has no '#' row: no entry
  // Text without any section is not an error: the dialog opens with nothing ticked, and saving
  // drops the old text.
  Config(S("lixo antigo"));
  TfmDlgCmp dlg(&Filtro, 5);
  dlg.FormShow();
  // Fields, the formula under its title and the detail table share one list, sorted by caption
  // whatever their kind.
  EXPECT_EQ(Captions(dlg.lvInativos), QStringList({S("Bruto"), S("Cliente"), S("Data"), S("Itens"), S("Número")}));
  EXPECT_TRUE(Captions(dlg.lvInativos, true).isEmpty());
  dlg.Save();
  EXPECT_EQ(Config(), QString());
}

TEST_P(FieldChooser, StoredOrderComesFirstAndMissingEntriesAreIgnored)
{
  Config(S("[Master]\r\nFields=TMOV.SUMIU;F:ABC;TMOV.DATAEMISSAO\r\n"));
  TfmDlgCmp dlg(&Filtro, 5);
  // F: marks a formula by its code; the other entries are table and column. ChosenEntries still
  // gives TMOV.SUMIU, which matches no field, and it is FormShow that leaves it out of the list.
  EXPECT_EQ(dlg.ChosenEntries(), QStringList({S("TMOV.SUMIU"), S("F:ABC"), S("TMOV.DATAEMISSAO")}));
  dlg.FormShow();
  EXPECT_EQ(Captions(dlg.lvInativos).mid(0, 2), QStringList({S("Bruto"), S("Data")}));
  EXPECT_EQ(Captions(dlg.lvInativos, true), QStringList({S("Bruto"), S("Data")}));
  EXPECT_EQ(dlg.EntryHint(dlg.lvInativos->topLevelItem(0)), S("ABC"));
  EXPECT_EQ(dlg.EntryHint(dlg.lvInativos->topLevelItem(1)), S("TMOV.DATAEMISSAO"));

  // Moved before the formula and one more ticked: stored in list order.
  dlg.MoveEntry(dlg.lvInativos->topLevelItem(1), dlg.lvInativos->topLevelItem(0));
  QTreeWidgetItem* cliente = dlg.lvInativos->findItems(S("Cliente"), Qt::MatchExactly).value(0);
  ASSERT_NE(cliente, nullptr);
  cliente->setCheckState(0, Qt::Checked);
  dlg.Save();
  // A second dialog reads the row afresh, so the check covers what was stored and not what the
  // first one holds in memory. TMOV.SUMIU is gone, since only entries of the list are saved.
  TfmDlgCmp again(&Filtro, 5);
  EXPECT_EQ(again.ChosenEntries(), QStringList({S("TMOV.DATAEMISSAO"), S("F:ABC"), S("FCFO.NOME")}));
  // FCFO is named because of the client's field; TMOV, the filter's own table, is not counted
  // among the chosen ones.
  EXPECT_EQ(again.ChosenTables(), QStringList({S("FCFO")}));
}

TEST_P(FieldChooser, DetailTablesOpenTabsWithTheirStoredFields)
{
  Filtro.SubDetails = {S("TITMMOV")};
  Config(S("[Master]\r\nSubDetails=TITMMOV\r\n\r\n[TITMMOV]\r\nFields=TITMMOV.QUANTIDADE\r\n"));
  TfmDlgCmp dlg(&Filtro, 5);
  dlg.FormShow();
  // The tab of a detail table is found by the name ts followed by the table's name.
  QTreeWidget* tab = dlg.TabList(S("tsTITMMOV"));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(Captions(tab, true), QStringList({S("Quantidade")}));
  EXPECT_EQ(Captions(tab).first(), S("Quantidade"));
  // Ticked fields come first, so item 1 is Preço, the one not chosen yet.
  tab->topLevelItem(1)->setCheckState(0, Qt::Checked);
  dlg.Save();
  // The whole text is compared. The main section is written in capitals though it was read as
  // Master, has no Fields line because no main field is ticked, and each section ends with a blank
  // line.
  EXPECT_EQ(Config(), S("[MASTER]\r\nSubDetails=TITMMOV\r\n\r\n[TITMMOV]\r\nFields=TITMMOV.QUANTIDADE;TITMMOV.PRECO\r\n"
                        "\r\n"));
  // Unticking the detail entry closes its tab.
  QTreeWidgetItem* itens = dlg.lvInativos->findItems(S("Itens"), Qt::MatchExactly).value(0);
  itens->setCheckState(0, Qt::Unchecked);
  // The sync is called directly with the changed entry, so the check does not depend on the list's
  // signals.
  dlg.SyncDetailTab(itens);
  EXPECT_EQ(dlg.TabList(S("tsTITMMOV")), nullptr);
  EXPECT_EQ(dlg.pcFields->count(), 0);
}

TEST_P(FieldChooser, FilterThatDoesNotExistIsReported)
{
  try {
    // The constructor itself reads the filter, so the exception comes before there is any dialog
    // to show.
    TfmDlgCmp dlg(&Filtro, 99);
    ADD_FAILURE() << "a missing filter was read";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), S("Não foi possível encontrar filtro."));
  }
}

TEST_P(FieldChooser, ReportSelectJoinsGroupsChosenFieldsAndFormulas)
{
  TGroupItem* a = Filtro.AvailableFields().Add();
  // Groups name their field by this description, so it has to match CAMPO in GCONDICAO below.
  a->Description = S("Cliente");
  a->TableName = S("FCFO");
  a->FieldName = S("NOME");
  TGroupItem* b = Filtro.AvailableFields().Add();
  b->Description = S("Número");
  b->TableName = S("TMOV");
  b->FieldName = S("NUMERO");
  Exec(
      S("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, TITULO, TOTAL, AVANCAPAGINA, QUEBRA) "
        "VALUES (1, 5, 1, 2, 'Cliente', 1, 0, 1, 'X')"));
  // Inserted second but with ORDEM 1, so this group must come out first.
  Exec(S("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO) VALUES (1, 5, 2, 1, 'Número')"));
  // The [FILTRO] entry is no field and yields no group, which is why two are expected from three
  // rows.
  Exec(S("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO) VALUES (1, 5, 3, 3, '[FILTRO]')"));
  // The link tells how FCFO and TMOV join; FCFO enters the sentence through the group on the
  // client's name.
  Exec(
      S("INSERT INTO GLINKSREL (MASTERTABLE, MASTERFIELD, CHILDTABLE, CHILDFIELD) VALUES ('FCFO', 'CODCFO', "
        "'TMOV', 'CODCFO')"));
  Config(S("[Master]\r\nFields=TMOV.DATAEMISSAO;F:ABC;TMOV.NUMERO\r\n"));
  Filtro.Clausula = S("(TMOV.NUMERO > 10)");
  Filtro.BuildReportSQL(5);
  ASSERT_EQ(Filtro.ReportGroups().Count(), 2);
  TGroupItem* g = Filtro.ReportGroups().GetItem(0);
  EXPECT_EQ(g->Description, S("Número"));
  EXPECT_EQ(Filtro.ReportGroups().GetItem(1)->QualifiedName(), S("FCFO.NOME"));
  EXPECT_TRUE(Filtro.ReportGroups().GetItem(1)->Title);
  EXPECT_TRUE(Filtro.ReportGroups().GetItem(1)->ForceNewPage);
  EXPECT_EQ(Filtro.ReportGroups().GetItem(1)->BreakMask, S("X"));
  // FCFO.NOME is put in front because a group needs it and the choice lacks it. TMOV.NUMERO is
  // both group and chosen field, yet appears once, in its chosen place.
  EXPECT_TRUE(Filtro.ReportSQL.startsWith(S("SELECT FCFO.NOME, TMOV.DATAEMISSAO, TMOV.NUMERO FROM ")))
      << Filtro.ReportSQL.toStdString();
  EXPECT_TRUE(Filtro.ReportSQL.contains(S("FCFO"))) << Filtro.ReportSQL.toStdString();
  // The clause is taken as it stands, and the ordering follows the groups rather than the selected
  // columns.
  EXPECT_TRUE(Filtro.ReportSQL.endsWith(S(" WHERE (TMOV.NUMERO > 10) ORDER BY TMOV.NUMERO,FCFO.NOME")))
      << Filtro.ReportSQL.toStdString();
  ASSERT_EQ(Filtro.ReportFormulaFields.size(), 1);
  EXPECT_EQ(Filtro.ReportFormulaFields.at(0).first, S("ABC"));
  // The formula is left out of the SELECT and kept with the number 2, which matches the two
  // columns ahead of it there: FCFO.NOME and TMOV.DATAEMISSAO.
  EXPECT_EQ(Filtro.ReportFormulaFields.at(0).second, 2);
}

QX_INSTANTIATE_DB_TEST(FieldChooser);

}  // namespace
