/*
 * Copies the settled entry 900 into a new entry through the module's reproduction calls and reads
 * the result back from the database. Each test first stores the apportionment of 900, then makes
 * the copy with a chosen value, so both the columns that must not carry over and the rescaling of
 * the rows can be checked.
 */
#include "ModuloLancamentoFixture.h"
#include "PEuParam.h"

namespace {

// Entry 900 of F1, settled, worth 100 with a complementary column OBSERVACAO and cost
// centres 01/02 at 30/70.
class CopiaLan : public ModuloLancamentoDb {
public:
  void SetUp() override
  {
    ModuloLancamentoDb::SetUp();
    AplicaDefaultsParametros();
    Param()->ObrigUsarRatDep = 4;
    CampoComplementar(QStringLiteral("OBSERVACAO"));
    // The third cost centre is there for the apportionment in thirds.
    Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
           {1, QStringLiteral("03"), QStringLiteral("Polimento"), QStringLiteral("03")});
    const QDateTime dia(QDate(2026, 3, 10), QTime(0, 0));
    // The settled amount, status, date and bar code are filled on purpose: were they empty here,
    // the checks that the copy lacks them would prove nothing.
    Lancamento(900,
               {"PAGREC", "CODCOLCFO", "CODCFO", "CODMOEVALORORIGINAL", "NUMERODOCUMENTO", "CODTDO", "CODFILIAL",
                "CODCOLCXA", "CODCXA", "VALORORIGINAL", "VALORBAIXADO", "STATUSLAN", "DATABAIXA", "HISTORICO",
                "CODIGOBARRA", "NFOUDUP", "DATAEMISSAO", "DATAVENCIMENTO"},
               {2, 1, QStringLiteral("F1"), QStringLiteral("R$"), QStringLiteral("00000777"), QStringLiteral("NF"), 1,
                1, QStringLiteral("CX1"), 100, 100, 1, dia, QStringLiteral("Serragem de blocos"), QStringLiteral("123"),
                0, dia, dia});
    Insere(QStringLiteral("FLANCOMPL"), {"CODCOLIGADA", "IDLAN", "OBSERVACAO"}, {1, 900, QStringLiteral("lote 12")});
  }
  // Row keys derive from the entry: 900 gives 9001, 9002 and so on. An eleventh row would get
  // 9011, the key of the first row of an entry 901.
  void Rateio(int IdLan, std::initializer_list<std::pair<const char*, double>> Linhas)
  {
    int n = 0;
    for (const auto& [ccusto, valor] : Linhas)
      Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
             {1, IdLan, IdLan * 10 + ++n, QString::fromLatin1(ccusto), valor});
  }
  // Entry 900 copied by its identifier into a new entry of Valor, written; its IDLAN.
  int Copia(double Valor)
  {
    Cria();
    M->MontaSQLLancamento(false);
    M->qLan->Open();
    for (TDataSet* d : Detalhes())
      d->Open();
    M->PreparaReproducao(false, false, false);
    M->CopiaLancamentoPorId(900);
    M->CopiaRateioPorId(900);
    M->qLan->Append();
    M->ReproduzLancamentos(true, false);
    // The new value replaces the copied 100 before the rows are reproduced, since they are scaled
    // to it: with 50, rows of 30 and 70 become 15 and 35.
    Set(M->qLan, "VALORORIGINAL", Valor);
    M->ReproduzRateios();
    M->qLan->Post();
    const int id = Get(M->qLan, "IDLAN").toInt();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns int.
    EXPECT_EQ(Aplica(), QString());
    return id;
  }
  QStringList Rateios(int IdLan)
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT CODCCUSTO, VALOR FROM FLANRATCCU WHERE IDLAN = :1 ORDER BY CODCCUSTO"),
                       {IdLan}, [&](TDataSet* D) {
                         // Going through Currency drops binary noise; QString::number then prints
                         // at most six significant digits, so 15.0 reads "15" and larger test
                         // values would lose decimals.
                         r << D->Fields(0)->AsString() + u' ' +
                                  QString::number(Currency(D->Fields(1)->AsFloat()).ToDouble());
                       });
    return r;
  }
};

}  // namespace

TEST_P(CopiaLan, SkippedColumnsComplementAndApportionment)
{
  Rateio(900, {{"01", 30}, {"02", 70}});
  const int id = Copia(50);
  // Without this stop, the checks below could be reading the source entry itself.
  ASSERT_NE(id, 900);
  const auto q = AbreLancamento(id);
  EXPECT_EQ(q->FieldByName(QStringLiteral("HISTORICO"))->AsString(), QStringLiteral("Serragem de blocos"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString(), QStringLiteral("00000777"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger(), 0);
  EXPECT_EQ(q->FieldByName(QStringLiteral("VALORBAIXADO"))->AsCurrency(), Currency());
  EXPECT_TRUE(q->FieldByName(QStringLiteral("DATABAIXA"))->IsNull());
  EXPECT_TRUE(q->FieldByName(QStringLiteral("CODIGOBARRA"))->AsString().isEmpty());
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM FLANCOMPL WHERE IDLAN = :1"), {id}, QVariant())
                .toString(),
            QStringLiteral("lote 12"));
  EXPECT_EQ(Rateios(id), (QStringList{QStringLiteral("01 15"), QStringLiteral("02 35")}));
}

TEST_P(CopiaLan, ThirdsRescaledWithTheLastRowTakingTheRounding)
{
  Rateio(900, {{"01", 33.33}, {"02", 33.33}, {"03", 33.34}});
  EXPECT_EQ(Rateios(Copia(100)),
            (QStringList{QStringLiteral("01 33.33"), QStringLiteral("02 33.33"), QStringLiteral("03 33.34")}));
  // The factor is 20/100: 33.33 gives 6.666, rounded to 6.67 twice, and the last row takes 20 -
  // 13.34 = 6.66. Rounded by itself it would be 6.67 and the rows would add up to 20.01.
  EXPECT_EQ(Rateios(Copia(20)),
            (QStringList{QStringLiteral("01 6.67"), QStringLiteral("02 6.67"), QStringLiteral("03 6.66")}));
}

QX_INSTANTIATE_DB_TEST(CopiaLan);
