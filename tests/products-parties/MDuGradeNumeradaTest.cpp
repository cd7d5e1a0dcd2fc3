// Numbered grid products: code composition and checks, the product copier over its table
// descriptions, grid products with their names and bar codes, refresh from the base and
// grid copies.
#include "MDuGradeNumerada.h"
#include "RowsText.h"
#include "ModuleSession.h"
#include "QXSAutoInc.h"
#include "QXSData.h"
#include "db/TDatabase.h"
#include <gtest/gtest.h>

namespace {

using UGradeNumerada::ClasseEntidade;
using UGradeNumerada::TEntidadeTabela;
using UGradeNumerada::TProduto;

// Fixture for the grid product tests. Its default mask ##.###.#### gives a two-character family, a
// three-character base product and a four-character last level that holds the row and column
// numbers. A test that needs stored products calls Base() itself, so the code checks run against a
// nearly empty product table.
class GradeNumerada : public ModuleSession {
protected:
  void SetUp() override
  {
    // The base fixture comes first because Parametro below already runs SQL in its session.
    ModuleSession::SetUp();
    // DefaultDatabaseName outlives the test, so the old value is kept here and put back in
    // TearDown; otherwise later tests in the same process would inherit QXSMAIN.
    FBancoAntigo = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    // The argument is a QDate: this sets a working date, not a database connection.
    QXSApplication()->SetDataBase(QDate(2024, 6, 11));
    ParametrosGeraisAtuais();
    Parametro("MASCCODPROD", QStringLiteral("##.###.####"));
    Parametro("MASCHIERARQPROD", 1);
  }
  void TearDown() override
  {
    DefaultDatabaseName = FBancoAntigo;
    ModuleSession::TearDown();
  }
  // This is an UPDATE, so the zPAR row of company 1 must already exist; with no such row the
  // statement would change nothing and raise no error.
  void Parametro(const char* Coluna, const QVariant& Valor)
  {
    // A column name cannot be a bound parameter, so it is put into the text, while the value is
    // bound.
    Exec(QStringLiteral("UPDATE zPAR SET %1 = :1 WHERE CODCOLIGADA = 1").arg(QLatin1String(Coluna)), {Valor});
    // Tests change the mask and the option several times in one run; the module caches are emptied
    // so that the next check reads the new value.
    LimpaCachesModulo();
  }
  // PRODUTOBASE is not set here; a test that needs a base product has to set it afterwards, as
  // CopiesAGridStructure does for product 20.
  void Produto(int Id, const char* Codigo, const char* Nome)
  {
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO) VALUES (1, :1, :2, :3, 'P', 0)",
         {Id, QString::fromUtf8(Codigo), QString::fromUtf8(Nome)});
  }
  // Base product 10 (01.001) with prices, costs and detail rows, and its grid 7: rows P
  // "PRETO" and B (no description), columns m (no description) and G "grande".
  void Base()
  {
    Produto(9, "01", "Granitos");
    // PRECO3 is null so that the copying of a null can be seen, and the cost 55 and the user RUI
    // are values that a copy can be told apart by.
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO, PRODUTOBASE, PRECO1, PRECO3, "
        "CUSTOMEDIO, DTCADASTRAMENTO, CODUSUARIO, CODIGOREDUZIDO, DESCRICAO) VALUES (1, 10, '01.001', 'Granito', 'P', "
        "0, 1, 100, NULL, 55, :1, 'RUI', '777', 'Granito polido')",
        {QDateTime(QDate(2023, 2, 1), QTime(0, 0))});
    Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB, ALIQUOTA) VALUES (1, 10, 'ICMS', 17), (1, 10, 'IPI', 5)");
    // Each supplier row carries a movement, so a copy that failed to clear IDMOV and NSEQITMMOV
    // would show it.
    Exec(
        "INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, VALOR, IDMOV, NSEQITMMOV) VALUES (1, 10, 1, "
        "'F1', 10, 500, 1), (1, 10, 1, 'F2', 20, 501, 2), (1, 10, 1, 'F3', 30, 502, 3)");
    Exec(
        "INSERT INTO TPRDCONT (CODCOLIGADA, IDPRDCONT, IDPRD, TIPO, CODCONTA) VALUES (1, 1, 10, 1, '1.1'), (1, 2, 10, "
        "2, '2.1')");
    Exec("INSERT INTO TPRDHISTORICO (CODCOLIGADA, IDPRD, HISTORICOCURTO) VALUES (1, 10, 'Granito do ES')");
    Exec("INSERT INTO TPRDCOMPL (CODCOLIGADA, IDPRD) VALUES (1, 10)");
    // A bar code belongs to one product; this row is here to show that a copy of product 10 does
    // not take it along.
    Exec("INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD) VALUES (1, 1, '7890000000017', 10)");
    Exec("INSERT INTO TGRADE (CODCOLIGADA, IDGRD, IDPRD, NOMELINHA, NOMECOLUNA) VALUES (1, 7, 10, 'Cor', 'Tamanho')");
    // Row X is inactive: loading the grid leaves it out, but copying the grid's structure must
    // include it.
    Exec(
        "INSERT INTO TLINHA (CODCOLIGADA, IDGRD, CODIGO, NSEQ, DESCRICAO, INATIVO) VALUES (1, 7, 'P', 1, 'PRETO', 0), "
        "(1, 7, 'B', 2, NULL, 0), (1, 7, 'X', 3, 'Inativa', 1)");
    Exec(
        "INSERT INTO TCOLUNA (CODCOLIGADA, IDGRD, CODIGO, NSEQ, DESCRICAO, INATIVO) VALUES (1, 7, 'm', 1, '', 0), (1, "
        "7, 'G', 2, 'grande', 0)");
    // The counters hold the last number used, so the first new product is 101 and the first new
    // accounting row is 41.
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDPRD', 100)");
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDPRDCONT', 40)");
  }
  QString Texto(const QString& Sql) { return Valor(Sql).toString(); }
  int Conta(const QString& Sql) { return Valor(Sql).toInt(); }
  // Gives a result as one text: fields parted by commas, rows by semicolons, null written as null.
  // Values are not quoted, so a name such as "Granito, PRETO, M" adds commas of its own to the
  // expected text.
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql, true); }
  // Computes the EAN-13 check digit apart from the tested code. For 250000000102 the weighted sum
  // is 2 + 15 + 3 + 6 = 26, so the digit is 4. The argument must have at least twelve characters,
  // all digits.
  static QString Gs1(const QString& Doze)
  {
    int soma = 0;
    // Weights run 1, 3, 1, 3 from the left, which holds for twelve data digits.
    for (int i = 0; i < 12; ++i)
      soma += Doze.at(i).digitValue() * (i % 2 ? 3 : 1);
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return Doze + QString::number((10 - soma % 10) % 10);
  }

private:
  QString FBancoAntigo;
};

// The last level of a proposed code under masks of several last-level widths, and the
// base code checks under the three mask options.
TEST_P(GradeNumerada, CodeCompositionAndBaseCodeChecks)
{
  // The column takes two digits and the row is padded to fill the rest of the last level: six
  // places with row 1 and column 3 give 0001 and 03. A row number that is too wide is not cut, so
  // row 100 with column 2 gives 10002, five characters for a four-place level.
  struct {
    const char* Mascara;
    int Linha, Coluna;
    const char* Sufixo;
  } sufixos[] = {
      {"##.####", 1, 3, "0103"},      {"##.######", 1, 3, "000103"}, {"##.####", 100, 2, "10002"},
      {"##.###.####", 12, 7, "1207"}, {"AA-#####", 2, 11, "00211"},
  };
  for (const auto& c : sufixos) {
    Parametro("MASCCODPROD", QString::fromLatin1(c.Mascara));
    EXPECT_EQ(SufixoCodigoGrade(c.Linha, c.Coluna), QString::fromLatin1(c.Sufixo)) << c.Mascara;
  }

  // The first mask has a single level, the second has two but only three places in the last one,
  // and the third just meets both rules. An empty expected text means that nothing was thrown.
  struct {
    const char* Mascara;
    const char* Erro;
  } mascaras[] = {
      {"####", "A máscara do código principal do produto deve ter no mínimo 2 niveis de máscara."},
      {"##.###", "O último nível do código principal do produto deve permitir pelo menos 4 caracteres."},
      {"##.####", ""},
  };
  for (const auto& c : mascaras) {
    Parametro("MASCCODPROD", QString::fromLatin1(c.Mascara));
    EXPECT_EQ(Erro([] { ValidaMascaraProduto(); }), QString::fromUtf8(c.Erro)) << c.Mascara;
  }

  Produto(9, "01", "Granitos");
  Produto(11, "01.002", "Mármore");
  // The rows also fix the order of the checks. Code 01 is reported as existing although its level
  // is wrong too, while the unused 03 gets the level message. Code 1.001 fails on the mask under
  // option 1, but under option 0 it gets as far as the search for its parent 1. With the two-level
  // mask ##.####, 03 is itself at the penultimate level and needs no parent.
  struct {
    const char* Mascara;
    int Opcao;
    const char* Codigo;
    const char* Erro;
  } bases[] = {
      {"##.###.####", 1, "01.001", ""},
      {"##.###.####", 1, "01.002", "O produto 01.002 já existe!"},
      {"##.###.####", 1, "01.0A1", "O código do produto não confere com a máscara cadastrada."},
      {"##.###.####", 1, "1.001", "O código do produto não confere com a máscara cadastrada."},
      {"##.###.####", 0, "1.001", "O produto anterior 1 não está cadastrado"},
      {"##.###.####", 1, "01.001.0001", "O código do produto não pode ser de último nível."},
      {"##.###.####", 2, "01.002.0001", "O código do produto base deve ser de penúltimo nível."},
      {"##.###.####", 1, "02.001", "O produto anterior 02 não está cadastrado"},
      {"##.###.####", 1, "01", "O produto 01 já existe!"},
      {"##.###.####", 1, "03", "O código do produto base deve ser de penúltimo nível."},
      {"##.####", 1, "03", ""},
  };
  for (const auto& c : bases) {
    Parametro("MASCCODPROD", QString::fromLatin1(c.Mascara));
    Parametro("MASCHIERARQPROD", c.Opcao);
    const QString codigo = QString::fromLatin1(c.Codigo);
    EXPECT_EQ(Erro([&] { ValidaCodigoProdutoBase(codigo); }), QString::fromUtf8(c.Erro))
        << c.Mascara << " " << c.Opcao << " " << c.Codigo;
  }
  EXPECT_EQ(NomeProprio(QStringLiteral("  verde UBATUBA ")), "Verde Ubatuba");
  EXPECT_EQ(Capitaliza(QStringLiteral("TAMANHO")), "Tamanho");
}

// Each description's statements name its own columns only, sorted; the product list has its
// 144 columns; a missing or repeated column is refused before anything is written.
TEST_P(GradeNumerada, DescriptionsBuildTheirStatementsFromTheirColumns)
{
  // ClasseEntidade finds a description by its class name and returns a maker, which is then called
  // with the database.
  auto cfo = ClasseEntidade(QStringLiteral("TClienteFornecedorProduto"))(Db);
  cfo->DefineCampos();
  EXPECT_EQ(cfo->SQLSelecao(), "SELECT * FROM TPRDCFO WHERE 0=0  AND CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD");
  QStringList colunas;
  ForEachSQLRecordDB(Db, QStringLiteral("SELECT * FROM TPRDCFO WHERE 0=1"), {}, [](TDataSet*) {});
  // A query that matches no row still has its columns, so the expected INSERT follows the table as
  // it is in the database under test. Names are put in upper case because PostgreSQL reports
  // unquoted ones in lower case.
  auto vazio = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM TPRDCFO WHERE 0=1"), {});
  for (int i = 0; i < vazio->FieldCount(); ++i)
    colunas << vazio->Fields(i)->FieldName.toUpper();
  colunas.sort();
  const QString insert = TCopiaProduto::SQLInsert(cfo.get());
  // The first colon stands in the template and the others come from the separator, giving (:A, :B,
  // :C).
  EXPECT_EQ(insert, QStringLiteral("INSERT INTO TPRDCFO (%1) VALUES (:%2)")
                        .arg(colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))));
  const QString update = TCopiaProduto::SQLUpdate(cfo.get());
  EXPECT_TRUE(
      update.endsWith(" WHERE CODCFO=:CODCFO AND CODCOLCFO=:CODCOLCFO AND CODCOLIGADA=:CODCOLIGADA AND "
                      "IDPRD=:IDPRD"))
      << update.toStdString();
  // The movement columns stay out of the UPDATE so that a refresh keeps the ones already stored.
  // CODCFO is searched for with its SET or comma prefix because it rightly appears in the WHERE
  // clause.
  for (const char* fora : {"IDMOV=", "NSEQITMMOV=", "SET CODCFO", ", CODCFO="})
    EXPECT_FALSE(update.contains(QLatin1String(fora))) << fora;
  EXPECT_TRUE(update.contains(QLatin1String("VALOR=:VALOR")));
  // The DELETE has a shorter key than the UPDATE: company and product without the supplier, so it
  // removes all supplier rows of a product at once.
  EXPECT_EQ(TCopiaProduto::SQLDelete(cfo.get()), "DELETE FROM TPRDCFO WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD=:IDPRD");

  TProduto prd(Db);
  prd.DefineCampos();
  ASSERT_EQ(prd.Count(), 144);
  QStringList nomes;
  for (int i = 0; i < prd.Count(); ++i)
    nomes << prd.Campo(i)->Nome;
  QStringList ordenados = nomes;
  ordenados.sort();
  EXPECT_EQ(nomes, ordenados);
  EXPECT_FALSE(nomes.contains("CODTBORCAMENTO"));
  const QString setPrd = TCopiaProduto::SQLUpdate(&prd);
  // Only the part before WHERE is searched, since these columns must not be assigned; a refresh
  // that wrote them would overwrite the grid product's identity and costs.
  for (const char* fora : {"CODIGOPRD=", "NOMEFANTASIA=", "CUSTOMEDIO=", "INATIVO=", "IDGRD=", "CODLINHA="})
    EXPECT_FALSE(setPrd.section(QStringLiteral(" WHERE "), 0, 0).contains(QLatin1String(fora))) << fora;
  EXPECT_TRUE(setPrd.endsWith(" WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD=:IDPRD"));

  // CODFILIAL is named by the description but is not a column of TPRDUND, so DefineCampos must
  // refuse it. The message names the description, not the table.
  TEntidadeTabela errada(Db, QStringLiteral("TErrada"), QStringLiteral("TPRDUND"), {QStringLiteral("CODCOLIGADA")},
                         {QStringLiteral("CODFILIAL")}, {}, QStringLiteral("IDPRD"));
  EXPECT_EQ(Erro([&] { errada.DefineCampos(); }), "O campo CODFILIAL não existe em TErrada.");
  // PRECO1 was already added by DefineCampos above, so adding it again is the repeated case.
  EXPECT_FALSE(Erro([&] { prd.IncluiCampo(false, QStringLiteral("PRECO1"), ftCurrency, false, false); }).isEmpty());
}

// A base product and a grid product made from it: the copy takes its values and detail
// rows (suppliers without their movement, accounting rows with new numbers), never its
// codes, name or costs; the grid product's name has its row and column texts and its
// EAN-13 is registered once.
TEST_P(GradeNumerada, CreatesBaseAndGridProductsWithTheirDetailsAndBarCode)
{
  Base();
  TCopiaProduto copia;
  // The row and column names are passed in mixed case on purpose; they are stored as Cor and
  // Medida.
  const int base = copia.CriaProdutoBase(10, QStringLiteral("01.002"), QStringLiteral("COR"), QStringLiteral("medida"));
  EXPECT_EQ(base, 101);
  // Prices are cast to integers so that both databases give the same text. The new code also goes
  // into NUMNOFABRIC, and the user is ANA, not the model's RUI.
  EXPECT_EQ(Linhas("SELECT CODIGOPRD, NOMEFANTASIA, NUMNOFABRIC, PRODUTOBASE, ULTIMONIVEL, CAST(PRECO1 AS INTEGER), "
                   "PRECO3, CUSTOMEDIO, INATIVO, CODUSUARIO, DESCRICAO, IDGRD FROM TPRD WHERE IDPRD = 101"),
            "01.002,Granito,01.002,1,0,100,null,null,0,ANA,Granito polido,null");
  EXPECT_EQ(Linhas("SELECT NOMELINHA, NOMECOLUNA FROM TGRADE WHERE IDPRD = 101"), "Cor,Medida");
  EXPECT_EQ(Linhas("SELECT CODCFO, CAST(VALOR AS INTEGER), IDMOV, NSEQITMMOV FROM TPRDCFO WHERE IDPRD = 101 ORDER BY "
                   "CODCFO"),
            "F1,10,null,null;F2,20,null,null;F3,30,null,null");
  EXPECT_EQ(Linhas("SELECT IDPRDCONT, TIPO, CODCONTA FROM TPRDCONT WHERE IDPRD = 101 ORDER BY TIPO"),
            "41,1,1.1;42,2,2.1");
  EXPECT_EQ(Linhas("SELECT CODTRB FROM TTRBPRD WHERE IDPRD = 101 ORDER BY CODTRB"), "ICMS;IPI");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDHISTORICO WHERE IDPRD = 101"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDCOMPL WHERE IDPRD = 101"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDCODIGO WHERE IDPRD = 101"), 0);

  TGradeNumerada grade;
  grade.CarregaGrade(7);
  // Two active rows by two columns make four cells. It is an ASSERT because Item(3) is read below.
  ASSERT_EQ(grade.Count(), 4);  // row X is inactive
  // Cells run through the columns within each row. Item 0 is row 1, column 1, hence suffix 0101;
  // item 1 is row P with column G; item 3 is row 2, column 2, hence 0202.
  EXPECT_EQ(grade.Item(0)->CodigoProduto, "01.001.0101");
  EXPECT_EQ(grade.Item(3)->CodigoProduto, "01.001.0202");
  EXPECT_EQ(TextoCelula(grade.Item(1)->CodigoColuna, grade.Item(1)->DescricaoColuna), "Grande");

  // the EAN of product 103 is already someone's: it is not written twice
  const QString ean102 = Gs1(QStringLiteral("250000000102"));
  const QString ean103 = Gs1(QStringLiteral("250000000103"));
  EXPECT_EQ(CodigoEanGrade(102), ean102);
  EXPECT_EQ(CodigoEanGrade(1234), Gs1(QStringLiteral("250000001234")));
  // Registered for product 9 before product 103 is made; the creation must still succeed and leave
  // this row with its owner.
  Exec("INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD) VALUES (1, 1, :1, 9)", {ean103});
  EXPECT_EQ(copia.CriaProdutoGrade(7, QStringLiteral("P"), QStringLiteral("m"), QStringLiteral("01.001.0101")), 102);
  EXPECT_EQ(copia.CriaProdutoGrade(7, QStringLiteral("B"), QStringLiteral("G"), QStringLiteral("01.001.0202")), 103);
  // A missing description falls back to the code in capitalized form, so column m gives M. A
  // stored description enters the name unchanged: grande stays in lower case here, although
  // TextoCelula above returns Grande.
  EXPECT_EQ(Linhas("SELECT IDPRD, NOMEFANTASIA, PRODUTOBASE, ULTIMONIVEL, IDGRD, CODLINHA, CODCOLUNA FROM TPRD WHERE "
                   "IDPRD > 101 ORDER BY IDPRD"),
            "102,Granito, PRETO, M,0,1,7,P,m;103,Granito, B, grande,0,1,7,B,G");
  EXPECT_EQ(Linhas("SELECT IDPRD, TIPO, CODIGO FROM TPRDCODIGO WHERE CODIGO IN ('" + ean102 + "', '" + ean103 +
                   "') ORDER BY IDPRD"),
            "9,1," + ean103 + ";102,1," + ean102);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDCFO WHERE IDPRD = 103"), 3);
  // Existe and IdPrd are read when the grid is loaded, so it must be loaded again to see the new
  // products.
  grade.CarregaGrade(7);
  EXPECT_EQ(grade.Item(0)->Existe, 1);
  EXPECT_EQ(grade.Item(0)->IdPrd, 102);
  EXPECT_EQ(grade.Item(1)->Existe, 0);

  EXPECT_EQ(Erro([&] { grade.CarregaGrade(99); }), "Grade numerada inexistente.");
  EXPECT_EQ(Erro([&] { grade.CarregaGradeProduto(9); }), "Grade numerada inexistente.");
}

// Refreshing a grid product from its base: the base's values and rows replace its own, a
// null price included, while its codes, name and costs stay, and a supplier added to the
// grid product by hand stays.
TEST_P(GradeNumerada, RefreshFromBaseKeepsRowsAddedByHand)
{
  Base();
  TCopiaProduto copia;
  const int id = copia.CriaProdutoGrade(7, QStringLiteral("P"), QStringLiteral("m"), QStringLiteral("01.001.0101"));
  // PRECO3 must be overwritten by the base's null, while the cost 33, which differs from the
  // base's 55, must survive.
  Exec("UPDATE TPRD SET PRECO3 = 9, CUSTOMEDIO = 33 WHERE IDPRD = :1", {id});
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, VALOR) VALUES (1, :1, 1, 'F9', 90)", {id});
  // The movement 700 differs from the base's 500, so the check below tells a kept value from a
  // copied or cleared one.
  Exec("UPDATE TPRDCFO SET IDMOV = 700 WHERE IDPRD = :1 AND CODCFO = 'F1'", {id});
  Exec("UPDATE TPRD SET PRECO1 = 150, DESCRICAO = 'Granito levigado' WHERE IDPRD = 10");
  Exec("UPDATE TPRDCFO SET VALOR = 11 WHERE IDPRD = 10 AND CODCFO = 'F1'");
  // This tax exists only on the base, so the refresh has to insert missing rows as well as update
  // those present.
  Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB, ALIQUOTA) VALUES (1, 10, 'ISS', 2)");

  copia.AtualizaProdutoGrade(10, id);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODIGOPRD, NOMEFANTASIA, CAST(PRECO1 AS INTEGER) AS P1, PRECO3, "
                                  "CAST(CUSTOMEDIO AS INTEGER) AS CM, DESCRICAO, CASE WHEN DTCADASTRAMENTO IS NULL "
                                  "THEN 0 ELSE 1 END AS DT, "
                                  "CODUSUARIO, IDGRD FROM TPRD WHERE "
                                  "IDPRD = %1")
                       .arg(id)),
            "01.001.0101,Granito, PRETO, M,150,null,33,Granito levigado,1,RUI,7");
  // F1 takes the new value 11 but keeps its movement 700, and F9, unknown to the base, is still
  // there.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCFO, CAST(VALOR AS INTEGER), IDMOV FROM TPRDCFO WHERE IDPRD = %1 ORDER BY "
                                  "CODCFO")
                       .arg(id)),
            "F1,11,700;F2,20,null;F3,30,null;F9,90,null");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTRB FROM TTRBPRD WHERE IDPRD = %1 ORDER BY CODTRB").arg(id)),
            "ICMS;IPI;ISS");
  // Still two accounting rows: a refresh that merely added the base's rows would leave four.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TPRDCONT WHERE IDPRD = %1").arg(id)), 2);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TPRDHISTORICO WHERE IDPRD = %1").arg(id)), 1);
}

// A new grid with the rows and columns of another, for another base product; deleting the
// copied rows of a grid by their description leaves the model untouched.
TEST_P(GradeNumerada, CopiesAGridStructure)
{
  Base();
  Produto(20, "01.003", "Quartzito");
  Exec("UPDATE TPRD SET PRODUTOBASE = 1 WHERE IDPRD = 20");
  // Base() has already used grid number 7, so the counter starts there and the copy gets 8.
  Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDGRD', 7)");
  TCopiaProduto copia;
  const int nova = copia.CopiaGrade(20, 7);
  EXPECT_EQ(nova, 8);
  EXPECT_EQ(Linhas("SELECT IDPRD, NOMELINHA, NOMECOLUNA FROM TGRADE WHERE IDGRD = 8"), "20,Cor,Tamanho");
  EXPECT_EQ(Linhas("SELECT CODIGO, NSEQ, DESCRICAO, INATIVO FROM TLINHA WHERE IDGRD = 8 ORDER BY NSEQ"),
            "P,1,PRETO,0;B,2,null,0;X,3,Inativa,1");
  EXPECT_EQ(Linhas("SELECT CODIGO, NSEQ FROM TCOLUNA WHERE IDGRD = 8 ORDER BY NSEQ"), "m,1;G,2");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TLINHA WHERE IDGRD = 7"), 3);
  EXPECT_EQ(Erro([&] { copia.CopiaGrade(20, 99); }), "Grade numerada inexistente.");
}

// A row or column whose product stands in a pending purchase or sales order cannot be
// deactivated; other movement types and statuses do not count.
TEST_P(GradeNumerada, DeactivationRefusedWhileAProductIsInAPendingOrder)
{
  Base();
  TCopiaProduto copia;
  const int id = copia.CriaProdutoGrade(7, QStringLiteral("P"), QStringLiteral("m"), QStringLiteral("01.001.0101"));
  // Each movement misses one condition: the first is open but its type is not an order, the second
  // is an order but its status is not pending. Neither blocks the deactivation.
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, STATUS) VALUES (1, 1, '2.2.01', 'A'), (1, 2, '1.1.01', 'F')");
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD) VALUES (1, 1, 1, :1), (1, 2, 1, :2)", {id, id});
  EXPECT_TRUE(VerificaDesativacaoLinha(7, QStringLiteral("P")));
  EXPECT_TRUE(VerificaDesativacaoColuna(7, QStringLiteral("m")));
  // Type 2.1 with status R meets both conditions, so from here on the row and the column are both
  // refused.
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, STATUS) VALUES (1, 3, '2.1.05', 'R')");
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD) VALUES (1, 3, 1, :1)", {id});
  EXPECT_EQ(Erro([] { VerificaDesativacaoLinha(7, QStringLiteral("P")); }),
            "A linha não pode ser desativada porque existem pedidos pendentes para o produto 01.001.0101.");
  EXPECT_EQ(Erro([] { VerificaDesativacaoColuna(7, QStringLiteral("m")); }),
            "A coluna não pode ser desativada porque existem pedidos pendentes para o produto 01.001.0101.");
  // No product was made for row B, so the pending order of row P's product does not hold it back.
  EXPECT_TRUE(VerificaDesativacaoLinha(7, QStringLiteral("B")));
}

// TEST_P cases run only once the suite is instantiated with its parameters; this line does that
// for the tests above.
QX_INSTANTIATE_DB_TEST(GradeNumerada);

}  // namespace
