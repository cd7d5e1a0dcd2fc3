/*
 * Checks how movement numbers such as 2024.12.000012.002.000 are made, with year, class, supplier,
 * sequence and revision as their parts. New numbers are mostly requested through Novo, which fixes
 * the date and series, while revisions go straight to GeraNumeroMov. Sequences already handed out
 * and registered classes outlive a single call, so the order of calls matters within a test, and
 * the state is cleared between independent cases and when the fixture is destroyed.
 */
#include "MovimentoFixture.h"
#include "MDNumeroMov.h"
#include "db/TClientDataSet.h"

namespace {

// Puts the registry back to the built-in class alone.
struct NumeroMovRegistroLimpo {
  // Destruction also happens when an ASSERT leaves the test early, so a class registered by one
  // test does not reach the next.
  ~NumeroMovRegistroLimpo() { LiberaNumeracoesMov(); }
};

// Derives straight from TNumeroMov under code 2. Its GeraNumero would answer X, so the empty
// result expected in the last test shows that this answer does not get to the caller.
class NumeroMovOutro : public TNumeroMov {
public:
  void GeraNumero(bool, QString& Resultado) override { Resultado = QStringLiteral("X"); }
  QString Codigo() const override { return QStringLiteral("2"); }
  QString Descricao() const override { return QStringLiteral("Outra"); }
  QString DescricaoMascara() const override { return QString(); }
  QString Mascara() const override { return QString(); }
};

class NumeroMovDb : public MovimentoSession {
protected:
  void SetUp() override
  {
    MovimentoSession::SetUp();
    GaranteTabelaMovimento(Db, QStringLiteral("TCLASSMOV"),
                           {"CODCOLIGADA SMALLINT", "IDCLASSMOV INTEGER", "CODCLASSMOV VARCHAR(10)"});
    // Codes of exact, short, excessive and zero length for a two-character part: they become 12,
    // 01, AB and 00.
    const std::pair<int, const char*> classes[] = {{1, "12"}, {2, "1"}, {3, "ABC"}, {4, ""}};
    for (const auto& [id, codigo] : classes)
      Insere(QStringLiteral("TCLASSMOV"), {{"CODCOLIGADA", 1}, {"IDCLASSMOV", id}, {"CODCLASSMOV", codigo}});
  }
  // Asks for a new number under code 1 with the date 10 June 2024 and series A, so results vary
  // only with class, supplier and what is already stored or handed out.
  QString Novo(int IdClassMov, const QString& CodCfo, int CodColCfo = 1)
  {
    QString r;
    GeraNumeroMov(true, QStringLiteral("1"), QString(), r, QDateTime(QDate(2024, 6, 10), QTime(9, 0)), IdClassMov,
                  CodColCfo, CodCfo, QStringLiteral("A"));
    return r;
  }
  NumeroMovRegistroLimpo Registro;
};

// The class and supplier parts of a new number.
TEST_P(NumeroMovDb, ClassAndSupplierParts)
{
  // Class id 99 has no row and gives 00, just as an empty code does. Supplier 12 is padded to
  // 000012, while 1234567 keeps its first six digits.
  const std::tuple<int, const char*, const char*> casos[] = {
      {1, "12", "2024.12.000012.000.000"},  {2, "12", "2024.01.000012.000.000"},
      {3, "12", "2024.AB.000012.000.000"},  {4, "12", "2024.00.000012.000.000"},
      {99, "12", "2024.00.000012.000.000"}, {1, "1234567", "2024.12.123456.000.000"},
  };
  for (const auto& [classe, cfo, esperado] : casos) {
    // Without this reset the second case for supplier 12 would go on from the first one's sequence
    // and not end in 000.000.
    LiberaNumeracoesMov();
    Exec("DELETE FROM GAUTOINC");
    EXPECT_EQ(Novo(classe, QString::fromLatin1(cfo)), QString::fromLatin1(esperado)) << classe << cfo;
  }
}

// The sequence counts the supplier's numbers of the year, skips one used under another
// class, and two requests never get the same one.
TEST_P(NumeroMovDb, SequenceSkipsUsedAndClaimedNumbers)
{
  InsereMovimento(1, QStringLiteral("1.1.01"),
                  {{"NUMEROMOV", "2024.12.000012.000.000"}, {"CODCFO", "12"}, {"CODCOLCFO", 1}});
  InsereMovimento(2, QStringLiteral("1.1.01"),
                  {{"NUMEROMOV", "2024.12.000012.001.000"}, {"CODCFO", "12"}, {"CODCOLCFO", 1}});
  // another year, another series: not counted
  InsereMovimento(3, QStringLiteral("1.1.01"),
                  {{"NUMEROMOV", "2023.12.000012.000.000"},
                   {"CODCFO", "12"},
                   {"CODCOLCFO", 1},
                   {"DATAMOVIMENTO", QDateTime(QDate(2023, 6, 1), QTime(0, 0))}});
  InsereMovimento(4, QStringLiteral("1.1.01"),
                  {{"NUMEROMOV", "2024.12.000012.000.000"}, {"CODCFO", "12"}, {"CODCOLCFO", 1}, {"SERIE", "B"}});
  // Movements 1 and 2 make the count 2, and sequences start at 000, so 002 is next.
  EXPECT_EQ(Novo(1, QStringLiteral("12")), QStringLiteral("2024.12.000012.002.000"));
  // 003 taken under another class by a movement the count does not see
  InsereMovimento(5, QStringLiteral("1.1.01"),
                  {{"NUMEROMOV", "2024.07.000012.003.000"}, {"CODCFO", "99"}, {"CODCOLCFO", 2}});
  // No movement was stored with 002, yet the request above has used it up; 003 is taken, so 004
  // follows.
  EXPECT_EQ(Novo(1, QStringLiteral("12")), QStringLiteral("2024.12.000012.004.000"));
  // Class 2 goes on with 005 because the sequence is shared by the supplier's classes; supplier 77
  // below starts at 000.
  EXPECT_EQ(Novo(2, QStringLiteral("12")), QStringLiteral("2024.01.000012.005.000"));
  EXPECT_EQ(Novo(1, QStringLiteral("77")), QStringLiteral("2024.12.000077.000.000"));
}

// Revisions, the registry and its list.
TEST_P(NumeroMovDb, RevisionsAndRegistry)
{
  // A revision raises only the last part: 004 becomes 005, and 999 becomes 100, the first three
  // digits of 1000. Text of 21 characters or none gives an empty result.
  const std::pair<const char*, const char*> revisoes[] = {
      {"2024.01.000012.003.004", "2024.01.000012.003.005"},
      {"2024.01.000012.003.999", "2024.01.000012.003.100"},
      {"2024.01.000012.003.04", ""},
      {"", ""},
  };
  for (const auto& [atual, esperado] : revisoes) {
    // The old value proves that the result is emptied, not just left untouched, when no revision
    // can be made.
    QString r = QStringLiteral("velho");
    GeraNumeroMov(false, QStringLiteral("1"), QString::fromLatin1(atual), r, QDateTime(), 0, 1, QString(), QString());
    EXPECT_EQ(r, QString::fromLatin1(esperado)) << atual;
  }
  QString r;
  // This text has the full 22 characters, so it is not answered like the short one above; its last
  // part is not a decimal number and the conversion throws.
  EXPECT_THROW(GeraNumeroMov(false, QStringLiteral("1"), QStringLiteral("2024.01.000012.003.0x4"), r, QDateTime(), 0, 1,
                             QString(), QString()),
               EConvertError);
  EXPECT_EQ(Erro([&] { GeraNumeroMov(true, QStringLiteral("9"), QString(), r, QDateTime(), 0, 1, QString(), {}); }),
            QStringLiteral("Numeração de movimento \"9\" não registrada."));

  // The columns are defined and the dataset created before the list is filled. The single row
  // expected means this must come before RegistraNumeracaoMov adds a second class.
  TClientDataSet lista;
  lista.FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 10);
  lista.FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 60);
  lista.CreateDataSet();
  ListaNumeracoesMov(&lista);
  ASSERT_EQ(lista.RecordCount(), 1);
  EXPECT_EQ(lista.Fields(0)->AsString(), QStringLiteral("1"));
  EXPECT_EQ(lista.Fields(1)->AsString(), QStringLiteral("Class. Mov e Fornecedor"));

  // a class of another kind gets no request data and gives nothing
  RegistraNumeracaoMov<NumeroMovOutro>();
  ASSERT_NE(NumeracaoMov(QStringLiteral("2")), nullptr);
  r = QStringLiteral("velho");
  GeraNumeroMov(true, QStringLiteral("2"), QString(), r, QDateTime(), 0, 1, QString(), QString());
  EXPECT_EQ(r, QString());
  // The mask is as long as a whole number: 4 + 2 + 6 + 3 + 3 characters and four dots make 22.
  EXPECT_EQ(NumeracaoMov(QStringLiteral("1"))->Mascara().size(), 22);
}

QX_INSTANTIATE_DB_TEST(NumeroMovDb);

}  // namespace
