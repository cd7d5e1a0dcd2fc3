#include "MDFORMULTabela.h"
#include "MDFuncoesMovimento.h"
#include "MovimentoFixture.h"
#include "QXSDates.h"
#include <utility>
#include <vector>

namespace {

// The context's own tables read the key, filter and index columns and the ones formulas
// asked for; every other column keeps its field and gets its stored value when read.
class TabelasContexto : public MovimentoFixture {
protected:
  void SetUp() override
  {
    MovimentoFixture::SetUp();
    RegistraCatalogoMovimento(FuncoesFormula());
    RegistraLeitores();
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
    Motor->RaiseOnTextResult = false;
    Motor->Decimals = 5;
    SetColigadaContexto(1);
    // 70 items: more than the first block of rows a table reads
    Movimento(10, 70);
    Exec(QStringLiteral("UPDATE TITMMOV SET PESOBRUTO = NSEQITMMOV * 2, CODUND = 'M2', DATAENTREGA = :1 WHERE "
                        "IDMOV = 10"),
         {QDateTime(QDate(2024, 5, 17), QTime(0, 0))});
    Exec(QStringLiteral("UPDATE TITMMOV SET PESOBRUTO = NULL WHERE IDMOV = 10 AND NSEQITMMOV = 3"));
    Exec(QStringLiteral("UPDATE TMOV SET VALORLIQUIDO = 80 WHERE IDMOV = 10"));
    Movimento(11, 2);
    Exec(QStringLiteral("UPDATE TITMMOV SET PESOBRUTO = 7 WHERE IDMOV = 11"));
  }
  void TearDown() override
  {
    FormulaCorrente = nullptr;
    MovimentoFixture::TearDown();
  }
  // A formula text on item Item of movement IdMov (0: the header).
  double Numero(const QString& Texto, int Item, int IdMov = 10)
  {
    TValorFormula v;
    Motor->ExecuteText(Texto, {IdMov, Item, 100 + Item, 0, 0, 0, 1, QStringLiteral("01"), QVariant(), QVariant()}, v);
    EXPECT_EQ(v.Tipo, tvfNumero) << Texto.toStdString();
    return v.Numero;
  }
  TTabelaFormula* Itens() const { return qobject_cast<TTabelaFormula*>(Motor->Proprio(pfTITMMOV)); }
};

TEST_P(TabelasContexto, AColumnReadLaterGetsItsStoredValueOnEveryRowAlreadyRead)
{
  int* aberturas = ContaAberturas(pfTITMMOV);
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("TABITM('QUANTIDADE', 'V')"), 1), 1);
  ASSERT_TRUE(Itens()->Active());
  // every column has its field; the values read are the asked ones and the positioning's
  EXPECT_NE(Itens()->FindField(QStringLiteral("PESOBRUTO")), nullptr);
  EXPECT_EQ(Itens()->FieldCount(), OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE 1 = 0"), {})->FieldCount());
  EXPECT_FALSE(Itens()->ColunasLidas().contains(QStringLiteral("PESOBRUTO")));
  EXPECT_TRUE(Itens()->ColunasLidas().contains(QStringLiteral("QUANTIDADE")));
  // read first on item 2, with the first block of rows read; then on the items after it,
  // the null one and the last, which came after the column
  struct Caso {
    int Item;
    double Esperado;
  };
  const Caso casos[] = {{2, 4}, {3, 0}, {4, 8}, {70, 140}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Item);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("TABITM('PESOBRUTO', 'V')"), c.Item), c.Esperado);
  }
  // a text and a date column read later keep their kinds
  TValorFormula v;
  Motor->ExecuteText(QStringLiteral("TABITM('CODUND', 'S')"),
                     {10, 5, 105, 0, 0, 0, 1, QStringLiteral("01"), QVariant(), QVariant()}, v);
  ASSERT_EQ(v.Tipo, tvfTexto);
  EXPECT_EQ(TextoDoValor(v), QStringLiteral("M2"));
  Motor->ExecuteText(QStringLiteral("TABITM('DATAENTREGA', 'D')"),
                     {10, 6, 106, 0, 0, 0, 1, QStringLiteral("01"), QVariant(), QVariant()}, v);
  ASSERT_EQ(v.Tipo, tvfData);
  EXPECT_EQ(v.Data, DataPacked(17, 5, 2024));
  // the column was fetched for the rows, not the table opened again
  EXPECT_EQ(*aberturas, 1);
  // another movement reads it with the others from the start
  EXPECT_TRUE(Itens()->ColunasLidas().contains(QStringLiteral("PESOBRUTO")));
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("TABITM('PESOBRUTO', 'V') + TABITM('QUANTIDADE', 'V')"), 2, 11), 9);
  EXPECT_EQ(*aberturas, 2);
  // a search on a column not read yet finds its row
  Exec(QStringLiteral("UPDATE TITMMOV SET VALORDESC = 4 WHERE IDMOV = 10 AND NSEQITMMOV = 66"));
  Motor->CloseContext();
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("TABITM('QUANTIDADE', 'V')"), 1), 1);
  ASSERT_TRUE(Itens()->Locate(QStringLiteral("VALORDESC"), 4.0));
  EXPECT_EQ(Itens()->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(), 66);
}

TEST_P(TabelasContexto, NullColumnTestOnColumnsReadOrNotYetRead)
{
  // the item table is open without these columns when each case runs
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("TABITM('QUANTIDADE', 'V')"), 1), 1);
  struct Caso {
    const char* Formula;
    int Item;
    double Esperado;
  };
  const Caso casos[] = {
      // a value not read yet: present
      {"CAMPONULO('TITMMOV', 'PESOBRUTO')", 2, 0},
      // the same column, now read, on the null row
      {"CAMPONULO('TITMMOV', 'PESOBRUTO')", 3, 1},
      // stored null, never read before
      {"CAMPONULO('TITMMOV', 'VALORBEM')", 2, 1},
      {"CAMPONULO('titmmov', 'CODUND')", 4, 0},
      // a column the table does not have
      {"CAMPONULO('TITMMOV', 'NAOEXISTE')", 2, -1},
      // the header, opened with its keys alone
      {"CAMPONULO('TMOV', 'VALORLIQUIDO')", 2, 0},
      {"CAMPONULO('TMOV', 'DATASAIDA')", 2, 1},
      {"CAMPONULO('TMOV', 'NAOEXISTE')", 2, -1},
      // a column asked for by the test reader, not through a formula reader
      {"CAMPOTESTE('TITMMOV', 'PRECOUNITARIO') * 10", 5, 15},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    EXPECT_DOUBLE_EQ(Numero(QString::fromLatin1(c.Formula), c.Item), c.Esperado);
  }
}

TEST_P(TabelasContexto, WalksAndTheFiscalFallbackSeeEveryColumn)
{
  Exec(QStringLiteral("INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, VLRDEDUCAOMATERIAL) VALUES (1, 10, 12.5)"));
  struct Caso {
    const char* Formula;
    int Item;
    double Esperado;
  };
  const Caso casos[] = {
      // a header column not read, then one found only in the fiscal data
      {"TABMOV('VALORLIQUIDO', 'V')", 1, 80},
      {"TABMOV('VLRDEDUCAOMATERIAL', 'V')", 1, 12.5},
      // a walk of the items summing a column no formula read before
      {"DECL T; TABIRINI('TITMMOV'); REPITA SETVAR(T, T + TABITM('PESOLIQUIDO', 'V') + TABITM('PESOBRUTO', 'V')); "
       "TABAVANCA('TITMMOV') ATE TABFIM('TITMMOV') = 1; T",
       0, 2.0 * (70 * 71 / 2 - 3)},
      {"TABIRFIM('TITMMOV'); TABITM('PESOBRUTO', 'V')", 0, 140},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    EXPECT_DOUBLE_EQ(Numero(QString::fromLatin1(c.Formula), c.Item), c.Esperado);
  }
}

TEST_P(TabelasContexto, AColumnAddedToTheTableIsSeenAtTheNextOpening)
{
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("CAMPONULO('TITMMOV', 'LARGURA')"), 1), -1);
  Exec(QStringLiteral("ALTER TABLE TITMMOV ADD LARGURA NUMERIC(15,4)"));
  Exec(QStringLiteral("UPDATE TITMMOV SET LARGURA = 1.2 WHERE IDMOV = 10"));
  Motor->CloseContext();
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("TABITM('LARGURA', 'V') * 10"), 1), 12);
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("TABITM('QUANTIDADE', 'V')"), 2), 2);
}

// Rows read ahead: the readers of the item's own columns take its row alone, a count or a
// walk of the movement reads its items from the database, headers and fiscal headers
// (present or not) come from the rows read, and every value is the stored one; a row
// written between two uses is read again once the caller drops it.
TEST_P(TabelasContexto, RowsReadAheadGiveTheStoredValues)
{
  Exec(QStringLiteral("INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, VLRDEDUCAOMATERIAL) VALUES (1, 10, 12.5)"));
  const char* const formulas[] = {"KQT * 100 + KPU", "VLRITEM",
                                  "TABMOV('VALORLIQUIDO', 'V') + TABMOV('VLRDEDUCAOMATERIAL', 'V')",
                                  "QTDITENSMOV * 1000 + KQT", "KQT + TABITM('PESOBRUTO', 'V')"};
  const std::pair<int, int> itens[] = {{10, 2}, {10, 3}, {11, 1}, {10, 69}, {11, 2}};
  std::vector<double> esperados;
  for (const auto& [m, i] : itens)
    for (const char* f : formulas)
      esperados.push_back(Numero(QString::fromLatin1(f), i, m));
  Motor->CloseContext();
  // items 10/2, 10/3 and 11/1 read ahead; 10/69 and 11/2 not
  Itens()->Antecipa(QStringLiteral("CODCOLIGADA = ? AND IDMOV IN (10, 11) AND NSEQITMMOV <= 3"), {1},
                    {{1, 10, 2}, {1, 10, 3}, {1, 11, 1}});
  for (TPapelFormula p : {pfTMOV, pfTMOVFISCAL})
    Motor->TabelaPropria(p)->Antecipa(QStringLiteral("CODCOLIGADA = ?"), {1}, {{1, 10}, {1, 11}});
  size_t k = 0;
  for (const auto& [m, i] : itens)
    for (const char* f : formulas) {
      SCOPED_TRACE(QStringLiteral("%1/%2 %3").arg(m).arg(i).arg(QLatin1String(f)).toStdString());
      EXPECT_DOUBLE_EQ(Numero(QString::fromLatin1(f), i, m), esperados[k++]);
    }
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("KQT"), 2, 10), 2);
  EXPECT_EQ(Itens()->RecordCount(), 1);
  EXPECT_EQ(Itens()->Filter(), QStringLiteral("(CODCOLIGADA = 1 AND IDMOV = 10 AND NSEQITMMOV = 2)"));
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("KQT"), 3, 10), 3);
  EXPECT_EQ(Itens()->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("QTDITENSMOV"), 3, 10), 70);

  // the writer drops the row and, as after any write, closes the context
  Exec(QStringLiteral("UPDATE TITMMOV SET QUANTIDADE = 50 WHERE IDMOV = 10 AND NSEQITMMOV = 2"));
  Itens()->Esquece({1, 10, 2});
  Motor->CloseContext();
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("KQT"), 2, 10), 50);
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("KQT"), 3, 10), 3);
  Itens()->LimpaAntecipadas();
  EXPECT_DOUBLE_EQ(Numero(QStringLiteral("KQT"), 3, 10), 3);
  EXPECT_EQ(Itens()->RecordCount(), 70);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(TabelasContexto);
