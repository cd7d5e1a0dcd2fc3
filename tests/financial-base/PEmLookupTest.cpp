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
    CloseSharedDataSets();
    DefaultDatabaseName = FNomeBanco;
    TabelasFinanceiras::TearDown();
  }
  void Exec(const char* Sql) { ExecSQLCommandDB(Db, QString::fromUtf8(Sql), {}); }
  QString FNomeBanco;
};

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
  // without the accounting events and tributes the shared lookups open without them
  for (const char* t : {"TEVENTOSCONT", "TITMEVC", "DTRIBUTO"})
    ASSERT_FALSE(ExisteTabela(Db, QString::fromLatin1(t))) << t;
  {
    TfPEmLookup m;
    EXPECT_NO_THROW(m.AbreLookups());
    EXPECT_TRUE(m.qLookTb1->Active());
    EXPECT_FALSE(m.qLookEvc->Active());
    EXPECT_FALSE(m.qLookTributo->Active());
    EXPECT_FALSE(m.TabelasPresentes(m.qLookVend));
    EXPECT_NO_THROW(m.FechaLookups());
    EXPECT_FALSE(m.qLookTb1->Active());
  }
  Exec(
      "CREATE TABLE TEVENTOSCONT (CODCOLIGADA SMALLINT NOT NULL, CODEVENTO SMALLINT NOT NULL, CODAPLIC VARCHAR(1), "
      "INATIVO SMALLINT, NUMEVENTO INTEGER, PRIMARY KEY (CODCOLIGADA, CODEVENTO))");
  Exec(
      "CREATE TABLE TITMEVC (CODCOLIGADA SMALLINT NOT NULL, CODEVENTO SMALLINT NOT NULL, ITEM SMALLINT NOT NULL, "
      "INCIDENCIA VARCHAR(1), PRIMARY KEY (CODCOLIGADA, CODEVENTO, ITEM))");
  Exec("INSERT INTO TEVENTOSCONT VALUES (1, 10, 'F', 0, 2)");
  Exec("INSERT INTO TEVENTOSCONT VALUES (1, 11, 'F', 0, 1)");
  Exec("INSERT INTO TEVENTOSCONT VALUES (1, 12, 'F', 1, 3)");
  Exec("INSERT INTO TEVENTOSCONT VALUES (2, 13, 'F', 0, 4)");
  Exec("INSERT INTO TITMEVC VALUES (1, 10, 1, 'B')");
  Exec("INSERT INTO TITMEVC VALUES (1, 11, 1, 'A')");
  Exec("INSERT INTO TITMEVC VALUES (1, 12, 1, 'B')");
  Exec("INSERT INTO TITMEVC VALUES (2, 13, 1, 'B')");
  TfPEmLookup m;
  m.AbreLookups();
  ASSERT_TRUE(m.qLookEvc->Active());
  ASSERT_EQ(m.qLookEvc->RecordCount(), 1);
  EXPECT_EQ(m.qLookEvc->FieldByName(QStringLiteral("CODEVENTO"))->AsInteger(), 10);
  EXPECT_FALSE(m.qLookTributo->Active());
  m.qLookEvcAplFin->Open();
  ASSERT_EQ(m.qLookEvcAplFin->RecordCount(), 1);
  EXPECT_EQ(m.qLookEvcAplFin->FieldByName(QStringLiteral("CODEVENTO"))->AsInteger(), 11);
  m.FechaLookups();
  EXPECT_FALSE(m.qLookEvc->Active());
}

QX_INSTANTIATE_DB_TEST(LookupPecunoDb);

}  // namespace
