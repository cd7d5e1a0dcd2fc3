/*
 * Checks how entries get their document numbers, how a customer's credit and an apportionment are
 * worked out, and how an entry dataset is reopened. The first test needs no database: it
 * overwrites the financial parameters behind a guard and compares text. The others run on
 * ServLanDb, where a test stores the rows it needs, calls a routine and checks its result or the
 * rows left in the tables. Parameters are switched in the middle of a test, so later checks rest
 * on the settings left by earlier ones.
 */
#include "PEuServLan.h"
#include "ParametrosFinanceirosGuard.h"
#include "ServicosFinanceirosFixture.h"
#include "core/Exception.h"

namespace {

class ServLanDb : public ServicosFinanceiros {
protected:
  // Codigo doubles as the trade name, and PAGREC is fixed at 1. A Limite of 0 is how the tests
  // store a customer without a credit limit.
  void Cliente(const char* Codigo, const char* Pessoa, double Limite, int Coligada = 1)
  {
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, PESSOAFISOUJUR, LIMITECREDITO) "
        "VALUES (:1, :2, :3, 1, :4, :5)",
        {Coligada, QString::fromUtf8(Codigo), QString::fromUtf8(Codigo), QString::fromUtf8(Pessoa), Limite});
  }
  // An entry of customer C1 of company 1.
  void Aberto(int IdLan, int PagRec, double Valor, int Status = 0, const QVariant& NfOuDup = QVariant(),
              const QString& Tdo = QString(), int Coligada = 1)
  {
    // The customer stays C1 of company 1 whatever Coligada is, so an entry of company 2 still adds
    // to the same customer's balance. An empty Tdo is bound as null, which gives the entry no
    // document type instead of a blank code.
    ExecSQLCommandDB(Db,
                     "INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, NFOUDUP, CODTDO, CODCOLCFO, CODCFO, "
                     "CODMOEVALORORIGINAL, VALORORIGINAL) VALUES (:1, :2, :3, :4, :5, :6, 1, 'C1', 'R$', :7)",
                     {Coligada, IdLan, PagRec, Status, NfOuDup, Tdo.isEmpty() ? QVariant() : QVariant(Tdo), Valor});
  }
};

}  // namespace

TEST(ServicosLancamento, InstalmentNumbersFitTheDocumentLength)
{
  // Built before the first write to the parameters and destroyed after the last check, so its
  // lifetime encloses all the changes made through p.
  ParametrosFinanceirosGuard guarda;
  TPECXParametros* p = ParametrosPecuno();
  p->TamNumeroDoc = 8;
  p->PreencheZerosEsq = false;
  // The mask has two digits up to 99 instalments and three from 100 on; its width is what the
  // suffix takes from the document length.
  EXPECT_EQ(MascaraParcela(99), "00");
  EXPECT_EQ(MascaraParcela(100), "000");
  struct Caso {
    const char* numero;
    const char* separador;
    int parcela, quantidade;
    bool porLetra;
    // The base is the number cut from the left to leave room for separator and suffix. With length
    // 8, "/02" takes three characters and leaves 56789, "/B" takes two and leaves 456789, and
    // "/007" takes four and leaves 6789.
    const char* base;
    const char* documento;
  } casos[] = {
      {"123456789", "/", 2, 3, false, "56789", "56789/02"},
      {"123456789", "/", 2, 3, true, "456789", "456789/B"},
      {"123456789", " ", 2, 3, true, "3456789", "3456789 B"},
      {"12", "-", 26, 26, true, "12", "12-Z"},
      // letters serve up to 26 instalments: 120 get three digits
      {"123456789", "/", 7, 120, true, "6789", "6789/007"},
      {"123456789", "/", 120, 120, true, "6789", "6789/120"},
  };
  for (const Caso& c : casos) {
    const QString numero = QString::fromUtf8(c.numero), separador = QString::fromUtf8(c.separador);
    // The base alone must agree with the full number checked next, as both are cut by the same
    // instalment count, separator and letter choice.
    EXPECT_EQ(NumeroBaseDocumento(numero, c.quantidade, separador, c.porLetra), QString::fromUtf8(c.base))
        << c.numero << " " << c.quantidade << c.porLetra;
    EXPECT_EQ(NumeroDocumentoParcela(true, numero, separador, c.parcela, c.quantidade, 0, QString(), c.porLetra),
              QString::fromUtf8(c.documento))
        << c.numero << " " << c.quantidade << c.porLetra;
  }
  // zero-filled to the length first, and a length out of 1..40 counts as 40
  p->PreencheZerosEsq = true;
  // Filling comes before cutting: 12 becomes 00000012, its last five digits are kept, and "/01"
  // brings the text back to eight characters.
  EXPECT_EQ(NumeroDocumentoParcela(true, QStringLiteral("12"), QStringLiteral("/"), 1, 2, 0, QString(), false),
            "00012/01");
  p->TamNumeroDoc = 0;
  // 40 characters less the three of "/01" leave 37, all zero-filled because PreencheZerosEsq is
  // still on.
  EXPECT_EQ(NumeroBaseDocumento(QStringLiteral("12"), 2, QStringLiteral("/"), false).size(), 37);
}

TEST_P(ServLanDb, CreditLimitCountsTheOpenBalance)
{
  Cliente("C1", "J", 1000);
  Cliente("C2", "F", 0);
  // EDEVOLUCAO 4 marks the type whose entries stay out of the balance; the NF type with 1 is
  // counted like an entry without a type.
  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, 'DEV', 4)");
  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, 'NF', 1)");
  Aberto(1, 1, 400, 0, QVariant(), QStringLiteral("NF"));
  Aberto(2, 1, 200, 0, QVariant(), QString(), 2);  // another company's entry counts too
  Aberto(3, 2, 200);
  // settled, grouped into an invoice, or of a returns document type: left out
  Aberto(4, 1, 999, 1);
  Aberto(5, 1, 999, 0, 1);
  Aberto(6, 1, 999, 0, QVariant(), QStringLiteral("DEV"));
  // Receivables add and payables subtract: 400 + 200 - 200 = 400.
  EXPECT_EQ(SaldoAbertoCliFor(1, QStringLiteral("C1")), Currency(400));
  EXPECT_TRUE(LimiteCreditoSuficiente(1, QStringLiteral("C1"), QStringLiteral("R$"), Currency(500)));
  // The limit of 1000 less the 400 open leaves 600. A value equal to the remainder still passes,
  // and one cent more is refused.
  EXPECT_TRUE(LimiteCreditoSuficiente(1, QStringLiteral("C1"), QStringLiteral("R$"), Currency(600)));
  EXPECT_FALSE(LimiteCreditoSuficiente(1, QStringLiteral("C1"), QStringLiteral("R$"), Currency(600.01)));
  // Payables no longer reduce the balance, which rises to 600. Only 400 of the limit is left, so
  // the 500 accepted above is now refused.
  Param()->DesconsideraLanPagLimCred = true;
  EXPECT_EQ(SaldoAbertoCliFor(1, QStringLiteral("C1")), Currency(600));
  EXPECT_FALSE(LimiteCreditoSuficiente(1, QStringLiteral("C1"), QStringLiteral("R$"), Currency(500)));
  // no limit, or no customer: any value passes
  EXPECT_TRUE(LimiteCreditoSuficiente(1, QStringLiteral("C2"), QStringLiteral("R$"), Currency(1000000)));
  // C9 was never stored, so this also shows that a missing customer raises no error.
  EXPECT_TRUE(LimiteCreditoSuficiente(1, QStringLiteral("C9"), QStringLiteral("R$"), Currency(1000000)));
}

TEST_P(ServLanDb, PersonKindOfTheEntry)
{
  Cliente("C1", "F", 0);
  Lancamento(1, {"CODCOLCFO", "CODCFO"}, {1, QStringLiteral("C1")});
  Lancamento(2, {}, {});  // no party
  QString tipo;
  GetPessoaFisOuJur(AbreLancamento(1).get(), tipo);
  EXPECT_EQ(tipo, "F");
  // tipo still holds F from the entry before, so reading J proves that the default is written and
  // the variable is not just left alone.
  GetPessoaFisOuJur(AbreLancamento(2).get(), tipo);
  EXPECT_EQ(tipo, "J");
  // The dataset brings its own PESSOAFISOUJUR column. Its F wins over the default J, although
  // entry 2 has no party to look up.
  auto q =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT 'F' AS PESSOAFISOUJUR, CODCOLCFO, CODCFO FROM FLAN WHERE IDLAN = 2"),
                     {});
  GetPessoaFisOuJur(q.get(), tipo);
  EXPECT_EQ(tipo, "F");
}

TEST_P(ServLanDb, ApportionmentRescaledToTheNewValue)
{
  Lancamento(1, {"VALORORIGINAL"}, {100});
  for (auto [cc, valor] : {std::pair{"1", 33.33}, std::pair{"2", 33.33}, std::pair{"3", 33.34}})
    Exec("INSERT INTO FLANRATCCU (CODCOLIGADA, IDLAN, CODCCUSTO, VALOR) VALUES (1, 1, :1, :2)",
         {QString::fromLatin1(cc), valor});
  // Reads the table through a query of its own, so the checks see the stored rows and not just
  // what the rateio dataset holds.
  const auto valores = [&] {
    QStringList r;
    auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT VALOR FROM FLANRATCCU ORDER BY CODCCUSTO"), {});
    for (; !q->Eof(); q->Next())
      r << q->Fields(0)->AsCurrency().ToString();
    return r;
  };
  // The order matters: the last row takes the rounding remainder, so cost centre 3 must come last
  // for the expected values to hold.
  auto rateio =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLANRATCCU WHERE IDLAN = 1 ORDER BY CODCCUSTO"), {}, true);
  Param()->NumCasasDecimais = 2;
  // Halving 33.33 gives 16.665, rounded to 16.67 at two decimals. Two of these make 33.34, and the
  // last row gets 50 - 33.34 = 16.66, not the 16.67 its own share would give, so the sum stays
  // exact.
  DistribuiRateio(rateio.get(), 107, nullptr, Currency(100), Currency(50));
  EXPECT_EQ(valores(), (QStringList{"16.67", "16.67", "16.66"}));
  EXPECT_EQ(SomaRateio(rateio.get()), Currency(50));
  // The dataset is left past its last row; a caller that needs a current row has to move back
  // first.
  EXPECT_TRUE(rateio->Eof());
  // back from the reference rows
  auto referencia =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT CODCCUSTO, VALOR * 2 AS VALOR FROM FLANRATCCU WHERE IDLAN = 1"), {});
  // Shares now come from the reference rows: 16.67 and 16.66 doubled are 33.34 and 33.32. The
  // original 33.33 cannot return, since the rounding of the first pass is already stored.
  DistribuiRateio(rateio.get(), 107, referencia.get(), Currency(100), Currency(100));
  EXPECT_EQ(valores(), (QStringList{"33.34", "33.34", "33.32"}));
  // nothing without rows to rescale or a value to rescale from
  DistribuiRateio(nullptr, 107, nullptr, Currency(100), Currency(50));
  // An original value of zero would be the divisor of every share, so the rows must stay as they
  // are.
  DistribuiRateio(rateio.get(), 107, nullptr, Currency(), Currency(50));
  EXPECT_EQ(valores(), (QStringList{"33.34", "33.34", "33.32"}));
}

TEST_P(ServLanDb, DocumentNumbersOfNewEntries)
{
  Param()->TamNumeroDoc = 8;
  Param()->PreencheZerosEsq = true;
  Param()->CopiaRefParaDoc = true;
  // With false as first argument the number is not an instalment's: it is the entry id 42, filled
  // to eight digits.
  EXPECT_EQ(NumeroDocumentoParcela(false, QString(), QString(), 0, 0, 42, QStringLiteral("NF"), false), "00000042");
  Param()->PreencheZerosEsq = false;
  EXPECT_EQ(NumeroDocumentoParcela(false, QString(), QString(), 0, 0, 42, QStringLiteral("NF"), false), "42");
  Param()->CopiaRefParaDoc = false;
  EXPECT_EQ(NumeroDocumentoParcela(false, QString(), QString(), 0, 0, 42, QStringLiteral("NF"), false), QString());
  // The sequence is tried with CopiaRefParaDoc off, so the id 42 plays no part in the numbers that
  // follow.
  Param()->UsarNumDocSequencial = true;
  Param()->PreencheZerosEsq = true;
  EXPECT_EQ(NumeroDocumentoParcela(false, QString(), QString(), 0, 0, 42, QStringLiteral("NF"), false), "00000001");
  // Each call uses up a number, even for the same entry id, so the routine must not be called just
  // to look at the next one.
  EXPECT_EQ(NumeroDocumentoParcela(false, QString(), QString(), 0, 0, 42, QStringLiteral("NF"), false), "00000002");
  QString numero;
  // DP starts at 1 although NF has already reached 2: each document type counts for itself.
  ProximoNumeroAutoIncTipoDoc(QStringLiteral("DP"), numero);
  EXPECT_EQ(numero, "00000001");
  // a document length of 0 keeps the number instead of cutting it away
  Param()->TamNumeroDoc = 0;
  ProximoNumeroAutoIncTipoDoc(QStringLiteral("DP"), numero);
  // The sequence goes on to 2, but without a length there is nothing to fill to, although
  // PreencheZerosEsq is still on.
  EXPECT_EQ(numero, "2");
}

TEST_P(ServLanDb, EntryReopenedOnTheSameEntry)
{
  for (int id : {1, 2, 3})
    Lancamento(id, {}, {});
  auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN ORDER BY IDLAN"), {});
  q->Next();
  // With q on entry 2, removing the row before it shifts the positions. Going back by row number
  // would land on entry 3, so the reopening has to find the row by IDLAN.
  Exec("DELETE FROM FLAN WHERE IDLAN = 1");
  ReabreLancamentoMesmoIdLan(q.get());
  EXPECT_EQ(q->FieldByName("IDLAN")->AsInteger(), 2);
  EXPECT_EQ(q->RecordCount(), 2);
  // Controls disabled during the reopening must be enabled again, or bound controls would stop
  // following the dataset.
  EXPECT_FALSE(q->ControlsDisabled());
  // a field is set unless it is read-only
  auto e = AbreLancamento(2);
  e->Edit();
  e->FieldByName("CODCFO")->ReadOnly = true;
  AtribuiCampoSeEditavel(e.get(), QStringLiteral("CODCXA"), QStringLiteral("CX1"));
  AtribuiCampoSeEditavel(e.get(), QStringLiteral("CODCFO"), QStringLiteral("C7"));
  EXPECT_EQ(e->FieldByName("CODCXA")->AsString(), "CX1");
  EXPECT_TRUE(e->FieldByName("CODCFO")->IsNull());
  // Drops the edit, so neither assignment reaches the table.
  e->Cancel();
  EXPECT_FALSE(EmSessaoCaixa());
  EXPECT_FALSE(UsaBolsaLancamento());
}

QX_INSTANTIATE_DB_TEST(ServLanDb);
