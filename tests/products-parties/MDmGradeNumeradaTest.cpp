// The numbered grid data module: grid numbers, row sequences, deactivation of a row with
// its products, and the deletion of a grid with its rows and columns.
#include "MDmGradeNumerada.h"
#include "RowsText.h"
#include "ModuleSession.h"
#include "QXSData.h"
#include "QXSBDE.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

class GradeNumeradaDm : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    FBancoAntigo = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRODUTOBASE, INATIVO) VALUES (1, 10, '01.001', "
        "'Granito', 1, 0)");
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDGRD', 6)");
    Dm = std::make_unique<TdmGradeNumerada>();
  }
  void TearDown() override
  {
    Dm.reset();
    DefaultDatabaseName = FBancoAntigo;
    ModuleSession::TearDown();
  }
  // A grid for product 10 typed and saved; its number.
  int NovaGrade()
  {
    Dm->AbreDetalhes();
    Dm->qGRADE->Append();
    Dm->qGRADE->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(10);
    Dm->qGRADE->FieldByName(QStringLiteral("NOMELINHA"))->SetAsString(QStringLiteral("Cor"));
    Dm->qGRADE->FieldByName(QStringLiteral("NOMECOLUNA"))->SetAsString(QStringLiteral("Tamanho"));
    Dm->qGRADE->Post();
    return Dm->qGRADE->FieldByName(QStringLiteral("IDGRD"))->AsInteger();
  }
  void Linha(const char* Codigo, const char* Descricao)
  {
    Dm->qLINHA->Append();
    Dm->qLINHA->FieldByName(QStringLiteral("CODIGO"))->SetAsString(QString::fromLatin1(Codigo));
    Dm->qLINHA->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QString::fromLatin1(Descricao));
    Dm->qLINHA->Post();
  }
  void GridProduct(int Id, const char* Linha, const char* Coluna, int Inativo = 0)
  {
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRODUTOBASE, INATIVO, IDGRD, CODLINHA, "
        "CODCOLUNA) VALUES (1, :1, :2, 'Granito', 0, :3, 7, :4, :5)",
        {Id, QStringLiteral("01.001.%1").arg(Id), Inativo, QString::fromLatin1(Linha), QString::fromLatin1(Coluna)});
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql, true); }
  std::unique_ptr<TdmGradeNumerada> Dm;

private:
  QString FBancoAntigo;
};

// A new grid takes its number from the counter on its first post and keeps it; rows take
// the next sequence of their grid, a deleted last row's number is taken again.
TEST_P(GradeNumeradaDm, GridNumberAndRowSequences)
{
  EXPECT_EQ(NovaGrade(), 7);
  Dm->qGRADE->Edit();
  Dm->qGRADE->FieldByName(QStringLiteral("NOMELINHA"))->SetAsString(QStringLiteral("Cores"));
  Dm->qGRADE->Post();
  EXPECT_EQ(Linhas("SELECT IDGRD, IDPRD, NOMELINHA FROM TGRADE"), "7,10,Cores");
  EXPECT_EQ(Dm->qGRADE->FieldByName(QStringLiteral("CODIGOPRD"))->AsString(), "01.001");
  Linha("P", "Preto");
  Linha("B", "Branco");
  Linha("V", "Verde");
  EXPECT_EQ(Linhas("SELECT CODIGO, NSEQ FROM TLINHA ORDER BY NSEQ"), "P,1;B,2;V,3");
  ASSERT_TRUE(Dm->qLINHA->Locate(QStringLiteral("CODIGO"), QStringLiteral("V")));
  Dm->qLINHA->Delete();
  Linha("A", "Azul");
  EXPECT_EQ(Linhas("SELECT CODIGO, NSEQ FROM TLINHA ORDER BY NSEQ"), "P,1;B,2;A,3");
  EXPECT_FALSE(Dm->qGRADE->Database()->InTransaction());
  // a duplicate code is refused by the database and leaves no transaction open
  Dm->qLINHA->Append();
  Dm->qLINHA->FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("P"));
  EXPECT_THROW(Dm->qLINHA->Post(), Exception);
  Dm->qLINHA->Cancel();
  EXPECT_FALSE(Dm->qGRADE->Database()->InTransaction());
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TLINHA"), "3");
}

// A row whose product is in a pending order keeps its active flag; one without is
// deactivated with every product of that row, already inactive ones included.
TEST_P(GradeNumeradaDm, DeactivatingARowSetsItsProductsInactive)
{
  NovaGrade();
  Linha("P", "Preto");
  Linha("B", "Branco");
  GridProduct(11, "P", "1");
  GridProduct(12, "P", "2", 1);
  GridProduct(13, "B", "1");
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, STATUS) VALUES (1, 1, '1.1.01', 'A')");
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD) VALUES (1, 1, 1, 13)");

  ASSERT_TRUE(Dm->qLINHA->Locate(QStringLiteral("CODIGO"), QStringLiteral("B")));
  Dm->qLINHA->Edit();
  try {
    Dm->qLINHA->FieldByName(QStringLiteral("INATIVO"))->SetAsInteger(1);
    ADD_FAILURE() << "deactivated";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "A linha não pode ser desativada porque existem pedidos pendentes para o produto 01.001.13.");
  }
  EXPECT_EQ(Dm->qLINHA->FieldByName(QStringLiteral("INATIVO"))->AsInteger(), 0);
  Dm->qLINHA->Cancel();

  ASSERT_TRUE(Dm->qLINHA->Locate(QStringLiteral("CODIGO"), QStringLiteral("P")));
  Dm->qLINHA->Edit();
  Dm->qLINHA->FieldByName(QStringLiteral("INATIVO"))->SetAsInteger(1);
  Dm->qLINHA->Post();
  EXPECT_EQ(Linhas("SELECT IDPRD, INATIVO FROM TPRD WHERE IDGRD = 7 ORDER BY IDPRD"), "11,1;12,1;13,0");
  EXPECT_EQ(Linhas("SELECT CODIGO, INATIVO FROM TLINHA ORDER BY NSEQ"), "P,1;B,0");
  EXPECT_EQ(Dm->qLINHA->FieldByName(QStringLiteral("CODIGO"))->AsString(), "P");
  EXPECT_EQ(Dm->qLINHA->FieldByName(QStringLiteral("STRINATIVO"))->AsString(), "Sim");
  EXPECT_FALSE(Dm->qGRADE->Database()->InTransaction());
}

// Deleting a grid takes its rows and columns and leaves its products as plain products;
// when the database refuses the grid's row, nothing of it is lost.
TEST_P(GradeNumeradaDm, DeletingAGridLeavesItsProductsAsPlainProducts)
{
  NovaGrade();
  Linha("P", "Preto");
  Exec("INSERT INTO TCOLUNA (CODCOLIGADA, IDGRD, CODIGO, NSEQ, INATIVO) VALUES (1, 7, '1', 1, 0)");
  GridProduct(11, "P", "1");
  const auto recusa = [&] {
    if (IsPostgreSQL()) {
      Exec(
          "CREATE FUNCTION QX_RECUSA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'recusado'; END; $$ LANGUAGE "
          "plpgsql");
      Exec("CREATE TRIGGER QX_RECUSA BEFORE DELETE ON TGRADE FOR EACH ROW EXECUTE FUNCTION QX_RECUSA()");
    } else {
      Exec("CREATE TRIGGER QX_RECUSA BEFORE DELETE ON TGRADE BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    }
  };
  recusa();
  EXPECT_THROW(Dm->qGRADE->Delete(), Exception);
  EXPECT_FALSE(Dm->qGRADE->Database()->InTransaction());
  EXPECT_EQ(Linhas("SELECT IDGRD, CODLINHA, CODCOLUNA FROM TPRD WHERE IDPRD = 11"), "7,P,1");
  EXPECT_EQ(Linhas("SELECT (SELECT COUNT(*) FROM TLINHA) + (SELECT COUNT(*) FROM TCOLUNA)"), "2");
  Exec(IsPostgreSQL() ? "DROP TRIGGER QX_RECUSA ON TGRADE" : "DROP TRIGGER QX_RECUSA");

  ReopenDataSet(Dm->qGRADE);
  Dm->qGRADE->Delete();
  EXPECT_EQ(Linhas("SELECT IDPRD, IDGRD, CODLINHA, CODCOLUNA, INATIVO FROM TPRD ORDER BY IDPRD"),
            "10,null,null,null,0;11,null,null,null,0");
  EXPECT_EQ(Linhas("SELECT (SELECT COUNT(*) FROM TGRADE) + (SELECT COUNT(*) FROM TLINHA) + (SELECT COUNT(*) FROM "
                   "TCOLUNA)"),
            "0");
  EXPECT_FALSE(Dm->qGRADE->Database()->InTransaction());
}

QX_INSTANTIATE_DB_TEST(GradeNumeradaDm);

}  // namespace
