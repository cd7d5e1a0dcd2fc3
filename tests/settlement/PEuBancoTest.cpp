// The bank rules of a slip: check digits, the due-date count, the 44-digit bar code of every
// supported bank with its typeable line, the our-number of every bank, and the refusals.
#include "PEuBanco.h"
#include "PEuCodBarras.h"
#include "QXSBusiness.h"
#include "QXSFormat.h"
#include "core/Exception.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// Decodes literals as UTF-8, so the accented letters in the expected messages compare correctly
// with the text the bank class builds. An empty literal gives an empty QString, which compares
// equal to QString(), so blank inputs can go through it too.
QString S(const char* Texto) { return QString::fromUtf8(Texto); }

// The message of the exception Acao raises (empty when none).
QString Falha(const std::function<void()>& Acao)
{
  // Only Exception and its subclasses are turned into text; anything else escapes to GoogleTest
  // and fails the running test. An empty result can also stand for an exception with an empty
  // message, so callers compare with the full expected text, and an action that doesn't raise then
  // fails the comparison.
  try {
    Acao();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

// The count restarted at 1000 on 22/02/2025, and this date is 678 days later, hence 1678. Changing
// the date changes the count and the check digit in the expected codes that use it.
const QDate kVencimento(2027, 1, 1);  // count 1678 after the rollover
// Appears in the codes as ten digits of cents: 1234.56 becomes 0000123456.
const Currency kValor = Currency(1234.56);

// One row of bar code inputs. Rows use designated initialisers, which C++ accepts only in
// declaration order, so a reordered field stops the tables from compiling. A default is part of
// the expected digits of the rows that don't override it: changing one means working out those
// codes again.
struct Entrada {
  const char* ag = "1234";
  const char* dag = "5";
  const char* ct = "1234567";
  const char* dct = "8";
  const char* cart = "9";
  const char* tcart = "";
  const char* conv = "123456";
  const char* dconv = "7";
  const char* ced = "7654321";
  const char* dced = "3";
  const char* nn = "12345678901";
  int tipo = 1;
  // Set by hand, not derived from nn. Bank 001 chooses its layout by it, so its rows with a
  // 17-digit nn also set 17, while rows of other banks leave 11 beside longer or shorter numbers.
  int tam = 11;
  const char* doc = "4321";
};

// Sets the inputs of a bar code in one go. A test that wants another date or value must set it
// after this call, which would otherwise overwrite it. Field validation isn't touched here, so a
// test that needs it turns it on itself.
void Preenche(TBanco& B, const char* Banco, const Entrada& E)
{
  B.SetNumeroBanco(S(Banco));
  B.SetNumeroAgencia(S(E.ag));
  B.SetDigitoAgencia(S(E.dag));
  B.SetNumeroConta(S(E.ct));
  B.SetDigitoConta(S(E.dct));
  B.SetCarteira(S(E.cart));
  B.SetTipoCarteira(S(E.tcart));
  B.SetConvenio(S(E.conv));
  B.SetDigitoConvenio(S(E.dconv));
  B.SetCodigoCedente(S(E.ced));
  B.SetDigitoCedente(S(E.dced));
  // The our-number goes in ready made, check digit included where the row has one.
  // GeraCodigoBarras is thus tested without depending on CalculaNossoNumero, which has its own
  // table below.
  B.SetNossoNumero(S(E.nn));
  B.SetTipoCobranca(E.tipo);
  B.SetTamanhoNossoNumero(E.tam);
  B.SetNumeroDocumento(S(E.doc));
  B.SetDataVencimento(kVencimento);
  B.SetValor(kValor);
}

}  // namespace

TEST(Banco, DigitosVerificadores)
{
  // A row holds a call and its result as text. Text lets routines that return a number share the
  // table with those that return "X", "P" or several digits.
  struct Caso {
    const char* rotina;
    // Kept as a function so that the call runs inside the loop, under the trace that names its
    // row, and not while the table is being built.
    std::function<QString()> calcula;
    const char* esperado;
  };
  // Weights run from the last digit leftwards and repeat: 123456789 with 2 to 9 sums to 202,
  // remainder 4, digit 11 - 4 = 7. With 10 and reduction, two-digit products have their digits
  // added: the sum is 43 and the digit 7; without it, 70 gives 10. Two inputs recur for the edges:
  // 0000006 sums to 12, which gives 10, and 0000014 sums to 11, which gives 11. Each routine
  // replaces those results in its own way (X, P, 0 or 1), so they aren't interchangeable.
  const Caso casos[] = {
      {"CalculaModulo 11",
       [] { return QString::number(TBanco::CalculaModulo(S("123456789"), 11, false, S("23456789"))); }, "7"},
      {"CalculaModulo 11 = 11",
       [] { return QString::number(TBanco::CalculaModulo(S("123456"), 11, false, S("23456789"))); }, "11"},
      {"CalculaModulo 10 reduz",
       [] { return QString::number(TBanco::CalculaModulo(S("123456789"), 10, true, S("21"))); }, "7"},
      {"CalculaModulo 10 sem reduzir",
       [] { return QString::number(TBanco::CalculaModulo(S("123456789"), 10, false, S("21"))); }, "10"},
      {"CalculaModulo peso 10",
       [] { return QString::number(TBanco::CalculaModulo(S("12345678"), 11, false, S("23456789:"))); }, "9"},
      {"ModuloX10", [] { return QString::number(TBanco::ModuloX10(S("123456789"), 11, S("23456789"))); }, "7"},
      {"DVCodigoBarras",
       [] { return QString::number(TBanco::DVCodigoBarras(S("2379100000000001234567890123456789012345678"))); }, "9"},
      {"DVCodigoBarras resto 0 ou 1", [] { return QString::number(TBanco::DVCodigoBarras(S("0019"))); }, "1"},
      {"DVCodigoBarrasBanco",
       [] {
         // The argument has 43 digits: the bar code without its fifth, the check digit being
         // computed. The row above passes the same digits without the bank number and expects the
         // same 9.
         return QString::number(TBanco::DVCodigoBarrasBanco(S("2379100000000001234567890123456789012345678"), 237));
       },
       "9"},
      {"DVModulo11X10", [] { return TBanco::DVModulo11X10(S("12345")); }, "5"},
      {"DVModulo11X10 10", [] { return TBanco::DVModulo11X10(S("0000006")); }, "0"},
      {"Modulo10 par", [] { return QString::number(TBanco::Modulo10(S("0019123454"))); }, "1"},
      {"Modulo10 impar", [] { return QString::number(TBanco::Modulo10(S("001912345"))); }, "4"},
      {"Modulo10 so digitos", [] { return QString::number(TBanco::Modulo10(S("12-34"))); }, "4"},
      {"DVModulo11Peso9a2", [] { return TBanco::DVModulo11Peso9a2(S("1234567")); }, "9"},
      {"DVModulo11Peso9a2 X", [] { return TBanco::DVModulo11Peso9a2(S("0000006")); }, "X"},
      {"DVModulo11Peso9a2 0", [] { return TBanco::DVModulo11Peso9a2(S("0000014")); }, "0"},
      {"DVModulo11P", [] { return TBanco::DVModulo11P(S("1900000000002")); }, "8"},
      {"DVModulo11P P", [] { return TBanco::DVModulo11P(S("0000006")); }, "P"},
      {"DVModulo11P 0", [] { return TBanco::DVModulo11P(S("0000014")); }, "0"},
      {"DVModulo11X10Pesos", [] { return QString::number(TBanco::DVModulo11X10Pesos(S("1234567"), S("23456789"))); },
       "9"},
      {"DVModulo11X10Pesos 10", [] { return QString::number(TBanco::DVModulo11X10Pesos(S("0000006"), S("23456789"))); },
       "0"},
      {"DVModulo11X10Peso2a9", [] { return QString::number(TBanco::DVModulo11X10Peso2a9(S("1234567"))); }, "9"},
      {"DVModuloLimitado",
       [] { return QString::number(TBanco::DVModuloLimitado(S("123456789"), 11, false, S("23456789"))); }, "7"},
      {"DVModuloLimitado 10",
       [] { return QString::number(TBanco::DVModuloLimitado(S("0000006"), 11, false, S("23456789"))); }, "1"},
      {"DVDuploModulo11 dez", [] { return TBanco::DVDuploModulo11(S("0912345678"), 11, false, S("98765432")); },
       "091234567825"},
      {"DVDuploModulo11 curto", [] { return TBanco::DVDuploModulo11(S("123"), 11, false, S("98765432")); }, "6"},
      {"DVModulo11Base7", [] { return TBanco::DVModulo11Base7(S("1234567"), true); }, "4"},
      {"DVModulo11Base7 P", [] { return TBanco::DVModulo11Base7(S("0000006"), true); }, "P"},
      {"DVModulo11Base7 sem P", [] { return TBanco::DVModulo11Base7(S("0000006"), false); }, "1"},
      {"DVModulo11Base7 0", [] { return TBanco::DVModulo11Base7(S("0000014"), true); }, "0"},
      {"DigitosNC", [] { return TBanco::DigitosNC(S("12345678")); }, "25"},
      {"DigitosNC avanca", [] { return TBanco::DigitosNC(S("00000016")); }, "78"},
      {"DigitosNC 9 para 0", [] { return TBanco::DigitosNC(S("00000265")); }, "06"},
      {"AcrescentaDVModulo11", [] { return TBanco::AcrescentaDVModulo11(S("912345678")); }, "9123456782"},
      {"AcrescentaDVModulo11 10", [] { return TBanco::AcrescentaDVModulo11(S("0000006")); }, "00000060"},
  };
  // EXPECT_EQ doesn't stop the loop, so one run reports every row that fails, and the trace tells
  // them apart.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rotina);
    EXPECT_EQ(c.calcula(), S(c.esperado));
  }
}

TEST(Banco, RotinasDeTexto)
{
  // Text that is too long keeps its last digits here, while PadLeftChar on the next line keeps the
  // first ones: 3456 against 1234. Exchanging the two would silently change agency or account
  // digits.
  EXPECT_EQ(TBanco::AjustaZeros(S("123456"), 4), S("3456"));
  EXPECT_EQ(PadLeftChar(4, u'0', S("123456")), S("1234"));
  EXPECT_EQ(TBanco::AjustaZeros(S("12"), 4), S("0012"));
  EXPECT_EQ(TBanco::RetiraZerosEsquerda(S("000120")), S("120"));
  // Zeros alone leave nothing, not a single "0", so a caller that needs a number must handle the
  // empty text.
  EXPECT_EQ(TBanco::RetiraZerosEsquerda(S("000")), QString());
  // Spaces survive this routine but not SomenteDigitos, which turns the same input into 1234.
  EXPECT_EQ(TBanco::SomenteDigitosEspacos(S("12-3 4/a")), S("123 4"));
  EXPECT_EQ(SomenteDigitos(S("12-3 4/a")), S("1234"));
  // With 2 as the last argument the text is zero-filled on the left to five characters; with 4 it
  // keeps its length. Text that is too long is cut on the right, so 1234567 becomes 12345.
  EXPECT_EQ(TBanco::FormataCampo(S("123"), 5, 0, 2), S("00123"));
  EXPECT_EQ(TBanco::FormataCampo(S("123"), 5, 0, 4), S("123"));
  EXPECT_EQ(TBanco::FormataCampo(S("1234567"), 5, 0, 2), S("12345"));
  EXPECT_EQ(TBanco::DataAAMMDD(QDate(2007, 2, 1)), S("070201"));
  // The day of the year followed by the last digit of the year: 1 February is day 32 and 2007 ends
  // in 7, giving 327. The result is a number, so 1 January 2027 is 17, with no leading zeros.
  EXPECT_EQ(TBanco::DataJuliana(QDate(2007, 2, 1)), 327);
  EXPECT_EQ(TBanco::DataJuliana(QDate(2027, 1, 1)), 17);
}

// The count is four digits: it starts again at 1000 after 9999.
TEST(Banco, FatorVencimento)
{
  // A date and the count expected for it. The rows stand in pairs around each change, since an
  // error of one day shows only there.
  struct Caso {
    QDate data;
    int fator;
  };
  // Day zero is 07/10/1997 and 03/07/2000 is day 1000. After 9999 on 21/02/2025 the next day gives
  // 1000, not 10000, which would need a fifth digit. A cycle therefore lasts 9000 days and ends
  // again on 13/10/2049. A null date gives 0.
  const Caso casos[] = {
      {QDate(1997, 10, 7), 0},     {QDate(2000, 7, 2), 999},
      {QDate(2000, 7, 3), 1000},   {QDate(2025, 2, 21), 9999},
      {QDate(2025, 2, 22), 1000},  {QDate(2025, 2, 23), 1001},
      {QDate(2027, 1, 1), 1678},   {QDate(2049, 10, 13), 9999},
      {QDate(2049, 10, 14), 1000}, {QDate(), 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(TBanco::FatorVencimento(c.data), c.fator);
  }
}

// Positions 6 to 19: the count and the value in cents, or the value alone before 03/07/2000.
TEST(Banco, BlocoFatorValor)
{
  // The due date and value to put in, and the fourteen digits they must produce.
  struct Caso {
    QDate vencimento;
    double valor;
    const char* bloco;
  };
  // With a count, four digits are followed by ten of cents: 1000 and 0000123456. On 02/07/2000 the
  // count would be 999, but it is left out and the value fills all fourteen places, just as with a
  // null date. A value of zero is accepted and writes ten zeros; 99999999.99 is the largest that
  // fits in ten digits.
  const Caso casos[] = {
      {QDate(2000, 7, 3), 1234.56, "10000000123456"},
      {QDate(2000, 7, 2), 1234.56, "00000000123456"},
      {QDate(), 1234.56, "00000000123456"},
      {QDate(2025, 2, 22), 0.0, "10000000000000"},
      {QDate(2025, 2, 21), 99999999.99, "99999999999999"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.bloco);
    TBanco b;
    Preenche(b, "237", Entrada{.nn = "12345678901P"});
    // Must come after Preenche, which has just set the shared due date and value.
    b.SetDataVencimento(c.vencimento);
    b.SetValor(Currency(c.valor));
    b.GeraCodigoBarras();
    EXPECT_EQ(b.CodigoBarras().mid(5, 14), S(c.bloco));
  }
}

// Every supported bank: its 44 digits (start, check digit, count 1678, value 1.234,56 and the
// free field), its line and the line's bar code.
TEST(Banco, CodigoBarrasPorBanco)
{
  // The code is written out in full instead of being assembled by the test, so a mistake in the
  // layout can't be repeated in the expectation.
  struct Caso {
    const char* banco;
    Entrada e;
    const char* codigo;
  };
  // The first row reads 001, currency digit 9, check digit 7, 1678, 0000123456 and a free field of
  // 25: our-number 12345678901, agency 1234, account 01234567 (seven digits filled to eight) and
  // wallet 18. Banks repeat where wallet, agreement length, charge type or our-number length
  // selects another layout. Wallet 9 of bank 074 comes out under 237, so a code doesn't always
  // start with the number of its row.
  const Caso casos[] = {
      {"001", {.cart = "18", .conv = "123456", .tam = 11}, "00197167800001234561234567890112340123456718"},
      {"001",
       {.cart = "18", .conv = "1234567", .nn = "12345670000000055", .tam = 17},
       "00198167800001234560000001234567000000005518"},
      {"001",
       {.cart = "16", .conv = "123456", .nn = "12345600000000077", .tam = 17},
       "00191167800001234561234561234560000000007721"},
      {"000", {.ct = "12345678", .nn = "123456789012"}, "00092167800001234561234567890112341234567816"},
      {"004", {}, "00498167800001234561234123456784567890109000"},
      {"008", {.conv = "1234567", .nn = "1234567890123"}, "00894167800001234569123456712345678901230101"},
      {"033", {.conv = "1234567", .nn = "1234567890123", .tipo = 2}, "03393167800001234569123456712345678901230102"},
      {"353", {.conv = "1234567", .nn = "1234567890123"}, "35399167800001234569123456712345678901230101"},
      {"021", {.cart = "3", .nn = "1234567890"}, "02197167800001234561234567800001234567302136"},
      {"025", {.cart = "9"}, "02591167800001234561234090123456789012345670"},
      {"041", {.nn = "1234567890", .tipo = 2}, "04196167800001234562123476543211234567804195"},
      {"047", {.nn = "123456789"}, "04795167800001234563400123456712345678904784"},
      {"070", {.nn = "123456789012"}, "07099167800001234560002342345678123456789012"},
      {"074", {.cart = "9"}, "23795167800001234562372094321567890100000940"},
      {"104", {.cart = "1", .nn = "912345678901234567"}, "10495167800001234561654321912345678901234567"},
      {"104", {.cart = "14", .conv = "12345", .nn = "8123456789012345"}, "10491167800001234561234512348712345678901234"},
      {"104",
       {.cart = "12", .conv = "12345678", .ced = "123", .nn = "9123456789"},
       "10494167800001234569123456789123412312345678"},
      {"151", {.ct = "01123456", .cart = "1", .nn = "0123456785"}, "15191167800001234569123456781234112345615161"},
      {"230", {.conv = "5678", .nn = "1234567890123"}, "23099167800001234569991234567812345678901230"},
      {"237", {.cart = "9", .nn = "12345678901P"}, "23795167800001234561234091234567890112345670"},
      {"707", {.cart = "6", .nn = "12345678901P"}, "70799167800001234561234061234567890112345670"},
      {"275", {.nn = "1234567"}, "27592167800001234561234123456790000001234567"},
      {"347", {.nn = "1234567"}, "34793167800001234561234123456790000001234567"},
      {"356", {.nn = "1234567"}, "35692167800001234561234123456790000001234567"},
      {"291", {.nn = "12345678"}, "29198167800001234562342345678123456780000001"},
      {"291", {.nn = "1234567890123", .tipo = 2}, "29193167800001234562342345678123456789012317"},
      {"320", {.nn = "1234567"}, "32099167800001234562340123456781234567000002"},
      {"341",
       {.ag = "0057", .ct = "12345", .dct = "", .cart = "110", .nn = "123456788"},
       "34196167800001234561101234567880057123457000"},
      {"739",
       {.cart = "198", .ced = "12345", .nn = "12345678", .doc = "1234567"},
       "73991167800001234561981234567812345671234530"},
      {"389", {.ced = "123456789"}, "38991167800001234561234123456789011234567892"},
      {"392", {.nn = "123456789012"}, "39298167800001234560123456712345678901200000"},
      {"399", {}, "39991167800001234561234567890112341234567001"},
      {"399", {.conv = "1234567", .nn = "1234567890123045", .tipo = 2}, "39992167800001234561234567123456789012300172"},
      {"409", {}, "40992167800001234560427010112345123456789015"},
      {"409", {.nn = "123456789012345", .tipo = 2}, "40992167800001234565123456700123456789012345"},
      {"422", {.ct = "12345678", .nn = "123456789"}, "42298167800001234567012341234567881234567892"},
      {"422", {.ced = "123456", .nn = "123456789", .tipo = 2}, "42296167800001234567123456000000001234567894"},
      {"453", {.nn = "12345678"}, "45398167800001234560234001234567812345678000"},
      {"749", {.conv = "123", .nn = "123456789012345", .tipo = 2}, "74993167800001234569234123123456789012345000"},
      {"479", {.conv = "123456789", .nn = "123456789"}, "47991167800001234561234567890000001234567898"},
      {"479", {.conv = "123456789", .nn = "1234567890", .tipo = 2}, "47992167800001234561234567891234567890000009"},
      {"641", {.ced = "1234567", .nn = "1234567"}, "64195167800001234561234567123456792341234566"},
      {"745", {.ct = "1234567890", .cart = "1", .nn = "123456789012"}, "74597167800001234561341234567890123456789012"},
      {"748", {.ag = "123456", .ced = "12345", .nn = "123456789"}, "74891167800001234563112345678912345612345106"},
      {"756",
       {.cart = "1", .ced = "123456", .dced = "7", .nn = "12345678"},
       "75694167800001234561123401123456712345678001"},
      {"027", {.cart = "25", .conv = "12345", .nn = "1234567890123"}, "02799167800001234561234512325456789012302761"},
      {"027", {.cart = "6", .conv = "12345", .nn = "1234567890123"}, "02797167800001234561234501016712345678901231"},
      // the free field's first digit comes out "1": computed again with its last digit plus one
      {"027", {.cart = "6", .conv = "12345", .nn = "1234567890114"}, "02791167800001234561234501016712345678901140"},
  };
  for (const Caso& c : casos) {
    // Several rows share a bank, so the expected code is added to identify the one that failed.
    SCOPED_TRACE(std::string(c.banco) + " " + c.codigo);
    TBanco b;
    Preenche(b, c.banco, c.e);
    b.SetValidaCampos(*c.e.dct != 0);  // a blank account digit is read, so it would be missing
    b.GeraCodigoBarras();
    const QString codigo = b.CodigoBarras();
    EXPECT_EQ(codigo, S(c.codigo));
    // The 44 digits are regrouped and three check digits added, which makes 47. For the first row:
    // 0019 and 12345 with digit 4, 6789011234 with 4, 0123456718 with 6, then the bar code's own
    // digit 7 and the fourteen digits of count and value.
    const QString linha = LinhaDigitavelDeCodBarras(codigo, true);
    EXPECT_EQ(linha.size(), 47);
    // Converting back must restore the free field and move the count and value to their place
    // after the check digit. The line made with false as second argument must lead to the same
    // code.
    EXPECT_EQ(CodBarrasDeLinhaDigitavel(linha), codigo);
    EXPECT_EQ(CodBarrasDeLinhaDigitavel(LinhaDigitavelDeCodBarras(codigo, false)), codigo);
  }
}

// The layouts the banks publish, field by field.
TEST(Banco, CamposLivresPublicados)
{
  TBanco b;
  Preenche(b, "237", Entrada{.ag = "1234", .ct = "1234567", .cart = "9", .nn = "12345678901P"});
  b.GeraCodigoBarras();
  // The 25 digits after the value are agency 4, wallet 2, our-number 11, account 7 and a closing
  // zero. Wallet "9" is filled to "09", and the our-number's check digit P is dropped, as a bar
  // code holds digits only.
  EXPECT_EQ(b.CodigoBarras().mid(19), S("1234") + S("09") + S("12345678901") + S("1234567") + S("0"));

  // The charge type alone decides the last digit here: with the other inputs equal, 1 ends in 101
  // and 2 in 102.
  for (int tipo : {1, 2}) {
    TBanco s;
    Preenche(s, "008", Entrada{.conv = "1234567", .nn = "1234567890123", .tipo = tipo});
    s.GeraCodigoBarras();
    EXPECT_TRUE(s.CodigoBarras().endsWith(tipo == 1 ? S("101") : S("102")));
  }

  TBanco h;  // HSBC: a 16-digit our-number whose fifteenth digit is 4 loses its last three
  Preenche(h, "399", Entrada{.conv = "1234567", .nn = "1234567890123045", .tipo = 2});
  h.GeraCodigoBarras();
  // The seven digits of the agreement come first, then the thirteen digits left of the our-number:
  // 1234567890123045 without its final 045.
  EXPECT_EQ(h.CodigoBarras().mid(19, 20), S("1234567") + S("1234567890123"));

  TBanco z;  // a value of zero writes 00 before the last digit
  Preenche(z, "748", Entrada{.ag = "123456", .ced = "12345", .nn = "123456789"});
  // Replaces the value Preenche set. Zero is a real amount, unlike the negative one that marks an
  // unset value.
  z.SetValor(Currency());
  z.GeraCodigoBarras();
  // Indexes 41 and 42 are the two digits before the last. The same inputs with a value of 1234.56
  // have 10 there, as the table above shows.
  EXPECT_EQ(z.CodigoBarras().mid(41, 2), S("00"));
}

TEST(Banco, RecusasDoCodigoDeBarras)
{
  // Inputs that must be refused, with the whole message, line breaks included, as the user would
  // read it.
  struct Caso {
    const char* banco;
    Entrada e;
    const char* mensagem;
  };
  // Some rows differ little from accepted ones: bank 074 takes wallet 9 but not 6, and bank 001
  // with a seven-digit agreement takes wallet 18 but not 16. The last row passes no specific rule
  // and is caught by the final length: an account of three digits where the layout needs eight
  // leaves 44 - 5 = 39 characters.
  const Caso casos[] = {
      {"999", {}, "O QX Pecuno não contempla geração de Código de Barras para o Banco 999."},
      {"637",
       {},
       "Não é possível gerar Código de Barras para o Banco Sofisa.\rOs Boletos são sempre gerados pelo Banco"},
      {"074", {.cart = "6"}, "Não é possível gerar Código de Barras para o Banco JSafra nesta Modalidade de Cobrança"},
      {"001",
       {.cart = "16", .conv = "1234567", .tam = 17},
       "Não é possível gerar Código de Barras para o Banco do Brasil nesta Modalidade de Cobrança"},
      {"001",
       {.cart = "17", .conv = "123456", .tam = 17},
       "Não é possível gerar Código de Barras para o Banco do Brasil nesta Modalidade de Cobrança"},
      {"001",
       {.cart = "18", .conv = "123456", .tam = 12},
       "Não é possível gerar Código de Barras para o Banco 001: com Convênio de até 6 dígitos o Tamanho do Nosso "
       "Número deve ser 11 ou 17 (informado: 12)."},
      {"745",
       {.cart = "2"},
       "Não é possível gerar Código de Barras para o Banco 745 na Carteira \"2\": somente a Carteira 1 é aceita."},
      {"151",
       {.ct = "1123456"},
       "Conta corrente do banco Nossa Caixa deve ser informado com 8 dígitos, sendo 2 dígitos da modalidade da conta e "
       "6 dígitos do número da conta."},
      {"275", {.ag = "123"}, "Agência com número de caracteres diferente de 4."},
      {"356", {.ct = "123456"}, "Conta com número de caracteres menor que 7."},
      {"000",
       {.ct = "123"},
       "O Código de Barras do Banco 000 ficou com 39 caracteres, e não com 44 dígitos. Verifique Agência, Conta, "
       "Convênio, Carteira e Nosso Número."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.banco);
    TBanco b;
    Preenche(b, c.banco, c.e);
    EXPECT_EQ(Falha([&] { b.GeraCodigoBarras(); }), S(c.mensagem));
    // A refusal must leave no partial code behind that a caller could go on to print.
    EXPECT_EQ(b.CodigoBarras(), QString());
  }
  // A blank bank number fails when it is converted to a number, before there is a bank to name in
  // a refusal. The exception type is checked here, not the message.
  TBanco semNumero;
  Preenche(semNumero, "", Entrada{});
  EXPECT_THROW(semNumero.GeraCodigoBarras(), EConvertError);
}

// Missing inputs are listed once each, by label, after the composition; an unset value is
// missing even with validation off, so it never reads as an amount.
TEST(Banco, CamposFaltantes)
{
  // Only bank and value are filled, so the list shows what the rule of bank 237 reads, in the
  // order the message gives it.
  TBanco b;
  b.SetNumeroBanco(S("237"));
  b.SetValidaCampos(true);
  b.SetValor(kValor);
  // The introduction ends with a carriage return and each label with a line feed. The lambda holds
  // the bank by reference, so its list of missing fields can still be examined after the
  // exception.
  EXPECT_EQ(Falha([&] { b.GeraCodigoBarras(); }),
            S("Para geração do banco número 237, o(s) campo(s) deve(m) ser preenchido(s):\r"
              " - Data de Vencimento\n - Nosso Número\n - Número da Agência\n - Carteira\n - Número da Conta\n"));
  EXPECT_EQ(b.CamposFaltantes().count(S(" - Nosso Número")), 1);

  TBanco semValor;
  Preenche(semValor, "237", Entrada{.nn = "12345678901P"});
  // A negative value stands for "not set". It overrides the value from Preenche, and validation
  // was never turned on, yet the refusal still comes.
  semValor.SetValor(Currency(-1));
  EXPECT_EQ(Falha([&] { semValor.GeraCodigoBarras(); }),
            S("Para geração do banco número 237, o(s) campo(s) deve(m) ser preenchido(s):\r - Valor\n"));

  TBanco semVencimento;  // without validation a missing due date is no error: the value alone
  Preenche(semVencimento, "237", Entrada{.nn = "12345678901P"});
  semVencimento.SetDataVencimento(QDate());
  semVencimento.GeraCodigoBarras();
  EXPECT_EQ(semVencimento.CodigoBarras().mid(5, 14), S("00000000123456"));

  TBanco nossoNumero;  // the our-number reports what its rule read
  nossoNumero.SetNumeroBanco(S("748"));
  // Bank 748 reports agency, assignor code, base and issue date, the inputs of its our-number. The
  // due date is just as empty here but isn't listed.
  nossoNumero.SetValidaCampos(true);
  EXPECT_EQ(Falha([&] { nossoNumero.CalculaNossoNumero(); }),
            S("Para geração do banco número 748, o(s) campo(s) deve(m) ser preenchido(s):\r - Número da Agência\n"
              " - Código do Cedente\n - Base do Nosso Número\n - Data de Emissão\n"));
}

// Inputs for computing an our-number, kept apart from Entrada because they start from a base and
// not from a finished number. Initialisers must follow the declaration order here too.
struct EntradaNN {
  const char* ag = "1234";
  const char* ct = "1234567";
  const char* dct = "8";
  const char* cart = "9";
  const char* conv = "123456";
  const char* ced = "7654321";
  const char* dced = "3";
  const char* B = "55";
  int tipo = 1;
  int tam = 11;
  int esp = 7;
  const char* prefixo = "";
};

// Base 55 unless the row says otherwise; due date 01/01/2027, issue date 01/12/2026.
TEST(Banco, NossoNumeroPorBanco)
{
  // The our-number is compared as text, because its leading zeros and a final P are part of it.
  struct Caso {
    const char* banco;
    EntradaNN e;
    const char* nossoNumero;
  };
  // Bank 237 computes over wallet and base together: 09 and 00000000055 with weights 2 to 7 sum to
  // 88, remainder 0, digit 0. Base 1 sums to 65, remainder 10, digit 1; base 2 sums to 67,
  // remainder 1, which is written P. A combination without a number ends in one of three ways that
  // callers must tell apart: "0" for the unknown bank 999, empty text for bank 721 and for wallet
  // 3 of 707, and a row of zeros for wallet 6 of 074.
  const Caso casos[] = {
      {"001", {.cart = "11"}, "00000000000"},
      {"001", {.cart = "13", .esp = 7}, "123456055016"},
      {"001", {.cart = "13", .esp = 1}, "0"},
      {"001", {.cart = "17", .conv = "1234", .tam = 11}, "123400000550"},
      {"001", {.cart = "17", .conv = "1234", .B = "00055", .tam = 17}, "123400000550"},
      {"001", {.cart = "18", .conv = "1234567", .tam = 17}, "12345670000000055"},
      {"001", {.cart = "18", .conv = "123456", .tam = 17}, "00000000000000055"},
      {"001", {.cart = "15"}, "123456000556"},
      {"001", {.cart = "16", .conv = "123456", .tam = 11}, "123456000556"},
      {"001", {.cart = "16", .conv = "1234567", .tam = 17}, "12345670000000055"},
      {"004", {}, "00000558"},
      {"033", {}, "0000000000558"},
      {"021", {}, "0000005584"},
      {"024", {}, "00000558"},
      {"024", {.B = "123456789"}, "001234567897"},
      {"027", {.cart = "25"}, "0000000000055832"},
      {"027", {.cart = "7"}, "10000550"},
      {"038", {}, "0000000558"},
      {"041", {}, "0000005541"},
      {"047", {}, "000000555"},
      {"070", {.cart = "1"}, "100005507088"},
      {"074", {.cart = "9"}, "432100000555"},
      {"074", {.cart = "6"}, "000000000000"},
      {"104", {.cart = "1"}, "9000000000000000553"},
      {"104", {.cart = "11"}, "00000000000"},
      {"104", {.cart = "12"}, "90000000553"},
      {"104", {.cart = "14"}, "80000000556"},
      {"104", {.cart = "14", .ced = "8701234"}, "8000000000000550"},
      {"104", {.cart = "82"}, "82000000552"},
      {"151", {.ct = "01123456", .cart = "1"}, "0000000556"},
      {"151", {.ct = "01123456", .cart = "5"}, "9000000559"},
      {"215", {}, "00000552"},
      {"224", {}, "00000055"},
      {"237", {.cart = "9"}, "000000000550"},
      {"237", {.cart = "9", .B = "1"}, "000000000011"},
      {"244", {.cart = "4"}, "0000551236"},
      {"275", {.tipo = 2, .tam = 10}, "0000000055"},
      {"291", {}, "00000558"},
      {"320", {}, "0000551"},
      {"341", {.ag = "0057", .cart = "110", .ced = "12345", .B = "12345678"}, "123456788"},
      {"739", {.cart = "126"}, "000000557"},
      {"389", {}, "56090000552"},
      {"389", {.tipo = 2}, "21060000551"},
      {"392", {.cart = "1"}, "017000005597"},
      {"394", {.cart = "3"}, "00000000558"},
      {"399", {.conv = "12345"}, "12345000559"},
      {"399", {.cart = "0", .tipo = 2}, "0000000000055841"},
      {"409", {.cart = "20"}, "000000000000558"},
      {"409", {}, "00000000558"},
      {"422", {}, "000000558"},
      {"453", {.ced = "1234567890123"}, "00000552"},
      {"749", {.ced = "1234567", .prefixo = "12"}, "00000558"},
      {"479", {}, "000000558"},
      {"637", {.cart = "6"}, "00000055"},
      {"641", {.ced = "12345"}, "12345000005545"},
      {"707", {.cart = "4"}, "000000000552"},
      {"707", {.cart = "3"}, ""},
      {"721", {.cart = "6"}, ""},
      {"745", {}, "660000000550"},
      {"748", {}, "262000556"},
      {"756", {}, "00000555"},
      {"237", {.B = "2"}, "00000000002P"},
      {"038", {.B = "6"}, "0000000060"},
      {"999", {}, "0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.banco) + " " + c.nossoNumero);
    TBanco b;
    b.SetNumeroBanco(S(c.banco));
    b.SetNumeroAgencia(S(c.e.ag));
    b.SetNumeroConta(S(c.e.ct));
    b.SetDigitoConta(S(c.e.dct));
    b.SetCarteira(S(c.e.cart));
    b.SetConvenio(S(c.e.conv));
    b.SetCodigoCedente(S(c.e.ced));
    b.SetDigitoCedente(S(c.e.dced));
    // The base is the sequence number before any bank rule; the rule adds the filling, prefix and
    // check digits its bank needs.
    b.SetBaseNossoNumero(S(c.e.B));
    b.SetTipoCobranca(c.e.tipo);
    b.SetTamanhoNossoNumero(c.e.tam);
    b.SetEspecie(c.e.esp);
    b.SetPrefixoNossoNumero(S(c.e.prefixo));
    b.SetDataVencimento(QDate(2027, 1, 1));
    // Fixed dates keep the results repeatable, and their years differ so that a mix-up shows: bank
    // 748 starts with 26, the year of issue, not with 27 from the due date.
    b.SetDataEmissao(QDate(2026, 12, 1));
    b.CalculaNossoNumero();
    EXPECT_EQ(b.NossoNumero(), S(c.nossoNumero));
  }
}

// Bank 027, wallet "6": the last digit of the current year, the base's last nine digits and
// "000", then the two check digits of wallet "25" (checked above) over those 13 digits.
TEST(Banco, NossoNumero027Carteira6PeloAnoCorrente)
{
  // Builds a new bank object for each call, so the wallet 6 result can't carry over into the
  // wallet 25 one it is compared with.
  const auto calcula = [](const char* Carteira, const QString& Base) {
    TBanco b;
    b.SetNumeroBanco(S("027"));
    b.SetCarteira(S(Carteira));
    b.SetBaseNossoNumero(Base);
    b.CalculaNossoNumero();
    return b.NossoNumero();
  };
  const QString ano = QString::number(QDate::currentDate().year() % 10);
  // base, its last nine digits
  const std::pair<const char*, const char*> casos[] = {{"55", "000000055"},
                                                       {"123456789", "123456789"},
                                                       {"9876543210", "876543210"}};
  for (const auto& [base, nove] : casos) {
    SCOPED_TRACE(base);
    // One digit of the year, nine of the base and three zeros make thirteen. A shorter base is
    // filled with zeros and a longer one loses its first digits: 9876543210 becomes 876543210.
    const QString treze = ano + S(nove) + S("000");
    const QString n = calcula("6", S(base));
    EXPECT_EQ(n.size(), 16);
    EXPECT_EQ(n.left(13), treze);
    // The two check digits stand at indexes 13 and 15, with a fixed 3 between them, which brings
    // the thirteen digits to sixteen.
    EXPECT_EQ(n.mid(14, 1), S("3"));
    // Wallet 25 takes its thirteen digits as given, so passing it the number wallet 6 built must
    // produce the same check digits.
    EXPECT_EQ(n, calcula("25", treze));
  }
}

// Without GeraNossoNumero the banks marked so keep "0"; the others still compute.
TEST(Banco, NossoNumeroSemGeracao)
{
  // The "0" in the result is the value an our-number has when nothing was computed.
  struct Caso {
    const char* banco;
    const char* carteira;
    const char* nossoNumero;
  };
  // Banks 237, 001 with wallet 18 and 104 keep "0". Bank 041 still computes, and wallet 11 of bank
  // 001 still gives its eleven zeros, so for bank 001 the wallet decides.
  const Caso casos[] = {{"237", "9", "0"},
                        {"001", "18", "0"},
                        {"104", "12", "0"},
                        {"041", "1", "0000005541"},
                        {"001", "11", "00000000000"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.banco);
    TBanco b;
    b.SetNumeroBanco(S(c.banco));
    b.SetCarteira(S(c.carteira));
    b.SetBaseNossoNumero(S("55"));
    // Generation is on unless turned off, as the tables above rely on, and the switch must be set
    // before the computation.
    b.SetGeraNossoNumero(false);
    b.CalculaNossoNumero();
    EXPECT_EQ(b.NossoNumero(), S(c.nossoNumero));
  }
  // The account rule of bank 151 holds for the our-number as well as for the bar code: seven
  // digits lack the two that give the account type, so it refuses instead of filling with zeros.
  TBanco nossaCaixa;
  nossaCaixa.SetNumeroBanco(S("151"));
  nossaCaixa.SetNumeroConta(S("1234567"));
  EXPECT_EQ(Falha([&] { nossaCaixa.CalculaNossoNumero(); }),
            S("Conta corrente do banco Nossa Caixa deve ser informado com 8 dígitos, sendo 2 dígitos da modalidade da "
              "conta e 6 dígitos do número da conta."));
  TBanco caixa;
  caixa.SetNumeroBanco(S("104"));
  // Bank 104 reads its wallet as a number, so a letter fails in the conversion.
  caixa.SetCarteira(S("x"));
  EXPECT_THROW(caixa.CalculaNossoNumero(), EConvertError);
}

// Bank 027's wallet 6 starts its our-number with the last digit of the current year; the
// check digits of base 55 for each such digit.
TEST(Banco, NossoNumero027Carteira6)
{
  // Indexed by the last digit of the year. These are written-out results, so they catch an error
  // that wallets 6 and 25 share, which the comparison between the two above can't reveal.
  const char* const porAno[] = {"0000000055000037", "1000000055000732", "2000000055000338", "3000000055000030",
                                "4000000055000639", "5000000055000234", "6000000055000930", "7000000055000535",
                                "8000000055000130", "9000000055000836"};
  // Declared outside the loop, since the condition of a do-while can't see names from its body and
  // the check afterwards needs both.
  QString nossoNumero;
  int ano = 0;
  do {  // a year that turns during the call is read again
    ano = QDate::currentDate().year();
    TBanco b;
    b.SetNumeroBanco(S("027"));
    b.SetCarteira(S("6"));
    b.SetBaseNossoNumero(S("1234000000055"));  // only its last nine digits count
    b.CalculaNossoNumero();
    nossoNumero = b.NossoNumero();
  } while (ano != QDate::currentDate().year());
  // In a year ending in 7 the expected number is 7000000055000535: the 7, the nine digits
  // 000000055, three zeros, and 535 with the fixed 3 in the middle.
  EXPECT_EQ(nossoNumero, S(porAno[ano % 10]));

  TBanco semGeracao;
  semGeracao.SetNumeroBanco(S("027"));
  semGeracao.SetCarteira(S("6"));
  semGeracao.SetBaseNossoNumero(S("55"));
  semGeracao.SetGeraNossoNumero(false);
  semGeracao.CalculaNossoNumero();
  // With generation off, not even the year digit is written.
  EXPECT_EQ(semGeracao.NossoNumero(), S("0"));
}
