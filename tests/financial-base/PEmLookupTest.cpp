/*
 * Runs the lookup module's queries against a test database and checks which rows each one offers.
 * The fixture points DefaultDatabaseName at that database for the length of a test, so modules
 * built inside a test open their queries there. Tests either share one module through
 * GetDataModuleRef or build a local TfPEmLookup. They insert rows with Exec, set the parameters,
 * open the lookups and compare record counts, and each AbreLookups is paired with a FechaLookups.
 */
#include "PEmLookup.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

class LookupPecunoDb : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    qxui::App();
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
  }
  void TearDown() override
  {
    // Shared data sets are closed while DefaultDatabaseName still names the test database and
    // before the base fixture tears down.
    CloseSharedDataSets();
    DefaultDatabaseName = FNomeBanco;
    TabelasFinanceiras::TearDown();
  }
  void Exec(const char* Sql, const QVariantList& Valores = {})
  {
    ExecSQLCommandDB(Db, QString::fromUtf8(Sql), Valores);
  }
  QString FNomeBanco;
};

// Both references yield the same module, and each AbreLookups adds one to the query's share count.
// The query stays open until the second FechaLookups, and fPEmLookup becomes null at the second
// release.
TEST_P(LookupPecunoDb, TwoFormsShareOneModuleAndOneOpenQuery)
{
  TfPEmLookup* primeiro = nullptr;
  TfPEmLookup* segundo = nullptr;
  GetDataModuleRef(primeiro)->AbreLookups();
  GetDataModuleRef(segundo)->AbreLookups();
  ASSERT_EQ(primeiro, segundo);
  EXPECT_TRUE(primeiro->qLookTb1->Active());
  EXPECT_EQ(SharedDataSetCount(primeiro->qLookTb1), 2);
  EXPECT_EQ(primeiro->qLookColigada->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);

  primeiro->FechaLookups();
  ReleaseDataModuleRef(primeiro);
  ASSERT_EQ(fPEmLookup, segundo);
  EXPECT_TRUE(segundo->qLookTb1->Active());
  segundo->FechaLookups();
  EXPECT_FALSE(segundo->qLookTb1->Active());
  ReleaseDataModuleRef(segundo);
  EXPECT_EQ(fPEmLookup, nullptr);
}

TEST_P(LookupPecunoDb, TaxLookupsOfTheCurrentCompany)
{
  Exec("INSERT INTO TINSS (CODCOLIGADA, CODIGOINSS, DESCRICAO, ALIQUOTA) VALUES (1, '11', 'Autônomo', 11)");
  // The company 2 row must stay out of qLookInssPJ, while FIRRF is inserted without a company.
  Exec("INSERT INTO TINSS (CODCOLIGADA, CODIGOINSS, DESCRICAO, ALIQUOTA) VALUES (2, '20', 'Outra', 20)");
  Exec("INSERT INTO FIRRF (CODRECEITA, DESCRICAO) VALUES ('1708', 'Serviços')");
  TfPEmLookup m;
  m.qLookInssPJ->Open();
  ASSERT_EQ(m.qLookInssPJ->RecordCount(), 1);
  EXPECT_EQ(m.qLookInssPJ->FieldByName(QStringLiteral("DESCRICAOAUX"))->AsString(), QStringLiteral("11 - Autônomo"));
  m.AbreLookups();
  EXPECT_TRUE(m.qLookIRRF->Active());
  EXPECT_EQ(m.qLookIRRF->RecordCount(), 1);
  m.FechaLookups();
  EXPECT_FALSE(m.qLookIRRF->Active());
}

TEST_P(LookupPecunoDb, OptionalTablesAndCashAccountsFollowTheParameters)
{
  Exec("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, ATIVO, PERMITELANC) VALUES (1, 'NAO', 1, 0)");
  Exec("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, ATIVO, PERMITELANC) VALUES (1, 'NULO', 1, NULL)");
  Exec("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, ATIVO, PERMITELANC) VALUES (1, 'INATIVO', 0, 1)");
  Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, ATIVA) VALUES (1, 'C1', 1)");
  Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, ATIVA) VALUES (0, 'C0', 1)");
  TfPEmLookup m;
  // With both parameters off, only NULO shows, since a NULL PERMITELANC counts as permitted, and
  // only C1 of company 1. With both on, NAO and the company 0 account C0 join them, giving 2 and
  // 2. INATIVO is left out both times.
  const struct {
    bool Mostra, Global;
    int Tabelas, Caixas;
  } casos[] = {{false, false, 1, 1}, {true, true, 2, 2}};
  for (const auto& c : casos) {
    Param()->MostrarTbOpQNPermiteLan = c.Mostra;
    Param()->AceitaCfoGlobal = c.Global;
    for (TQXSQuery* q : {m.qLookTb1, m.qLookCxa}) {
      q->Close();
      if (q == m.qLookTb1) {
        // Clearing the filter keeps one pass's filter from limiting the next pass's count.
        q->SetFiltered(false);
        q->SetFilter(QString());
      }
      q->Open();
    }
    EXPECT_EQ(m.qLookTb1->RecordCount(), c.Tabelas) << c.Mostra;
    if (!c.Mostra) {
      EXPECT_EQ(m.qLookTb1->FieldByName(QStringLiteral("CODTB1PCN"))->AsString(), QStringLiteral("NULO"));
    }
    EXPECT_EQ(m.qLookCxa->RecordCount(), c.Caixas) << c.Global;
  }
  EXPECT_EQ(m.TipoContabil->RecordCount(), 4);
}

TEST_P(LookupPecunoDb, LookupsOverMissingTablesStayClosedAndEventsFollowTheirIncidence)
{
  // without the contracts' table the shared lookups open without it; the sellers' is there
  ASSERT_FALSE(ExisteTabela(Db, QStringLiteral("TCNT")));
  {
    TfPEmLookup m;
    EXPECT_NO_THROW(m.AbreLookups());
    EXPECT_TRUE(m.qLookTb1->Active());
    EXPECT_FALSE(m.TabelasPresentes(m.qLookCnt));
    EXPECT_TRUE(m.TabelasPresentes(m.qLookVend));
    EXPECT_NO_THROW(m.FechaLookups());
    EXPECT_FALSE(m.qLookTb1->Active());
  }
  // Event 10 alone belongs in qLookEvc and 11, with incidence A, in qLookEvcAplFin. Event 12 is
  // inactive and 13 belongs to company 2, so neither list shows them.
  const struct {
    int Coligada, Evento;
    const char* Incidencia;
    int Inativo, Numero;
  } eventos[] = {{1, 10, "B", 0, 2}, {1, 11, "A", 0, 1}, {1, 12, "B", 1, 3}, {2, 13, "B", 0, 4}};
  for (const auto& e : eventos) {
    Exec(
        "INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, CODAPLIC, INATIVO, NUMEVENTO) "
        "VALUES (:1, :2, 'F', :3, :4)",
        {e.Coligada, e.Evento, e.Inativo, e.Numero});
    Exec("INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, INCIDENCIA) VALUES (:1, :2, 1, :3)",
         {e.Coligada, e.Evento, QString::fromLatin1(e.Incidencia)});
  }
  TfPEmLookup m;
  m.AbreLookups();
  ASSERT_TRUE(m.qLookEvc->Active());
  ASSERT_EQ(m.qLookEvc->RecordCount(), 1);
  EXPECT_EQ(m.qLookEvc->FieldByName(QStringLiteral("CODEVENTO"))->AsInteger(), 10);
  m.qLookEvcAplFin->Open();
  ASSERT_EQ(m.qLookEvcAplFin->RecordCount(), 1);
  EXPECT_EQ(m.qLookEvcAplFin->FieldByName(QStringLiteral("CODEVENTO"))->AsInteger(), 11);
  m.FechaLookups();
  EXPECT_FALSE(m.qLookEvc->Active());
}

QX_INSTANTIATE_DB_TEST(LookupPecunoDb);

}  // namespace
