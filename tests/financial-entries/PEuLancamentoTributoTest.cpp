/*
 * Drives TLancamento through the module M against a database and checks the rows it leaves:
 * withholding income tax entries, INSS payments, INSS calculation, taxes per entry, and bank
 * billing data with bar codes. Each fixture first writes parameters and registrations, then offers
 * a helper that builds one entry and runs the step under test, so a test body is mostly a table of
 * cases with expected values. Where a module is used, M holds the pending entry in qLan, and the
 * helpers drop M before building the next one so that no state crosses over. Results are read back
 * from FLAN, FRELLAN and FVALORINSS by SQL, or from the open datasets when nothing was saved.
 */
#include "ModuloLancamentoFixture.h"
#include "PEuCodBarras.h"
#include "PEuParam.h"

namespace {

// Withholding payables of company F1 (revenue 1708) and person P1 (0588) under document type
// NFR, and the tax authority RFB that receives the tax entries (DARF of companies, RPA of
// persons), its document types counting their own numbers.
class LancamentoTributo : public ModuloLancamentoDb {
public:
  void SetUp() override
  {
    ModuloLancamentoDb::SetUp();
    // The defaults go in first; the settings below then replace some of them, and the opposite
    // order would lose those settings.
    AplicaDefaultsParametros();
    TPECXParametros* p = Param();
    p->UsarIRRF = true;
    p->DataGeracaoIRRF = p->DataGeracaoIRRFPJ = 1;
    p->CodTdoDarf = QStringLiteral("DARF");
    p->CodTdoRPA = QStringLiteral("RPA");
    p->CodCfoIRPJ = p->CodCfoIRPF = QStringLiteral("RFB");
    p->CodColCfoIRPJ = p->CodColCfoIRPF = 1;
    p->ObrigUsarRatCCu = p->ObrigUsarRatDep = 4;
    const QStringList irrf{"CODRECEITA", "ALIQUOTA", "PESSOAFISOUJUR", "CODRECEITAOFICIAL"};
    Insere(QStringLiteral("FIRRF"), irrf, {QStringLiteral("1708"), 1.5, QStringLiteral("J"), QStringLiteral("1708")});
    Insere(QStringLiteral("FIRRF"), irrf, {QStringLiteral("0588"), 0, QStringLiteral("F"), QStringLiteral("0588")});
    // The authority must be registered before any tax entry is written in its name: the failure
    // test shows that an unregistered code makes the write fail.
    CliFor(1, QStringLiteral("RFB"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("J")});
    CliFor(1, QStringLiteral("P1"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("F")});
    const QStringList tdo{"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"};
    // EDEVOLUCAO of NFR is the same 5 that Fonte puts in CLASSIFICACAO, while the two document
    // types of the tax entries have 0. Keep the pair equal when adding a source type; RPI further
    // down repeats it with 9.
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("NFR"), 3, 5});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("DARF"), 3, 0});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("RPA"), 3, 0});
  }
  // A new withholding payable of the party, posted in the module.
  int Fonte(const char* Cfo, double Valor, const char* Receita, double ValorINSS = 0)
  {
    // The returned id is known here, but the row is still pending in the module after Post. It
    // reaches the database in Grava, which is why the tests can make one save cover both source
    // and tax.
    const int id = Novo(Valor);
    TDataSet* q = M->qLan;
    Set(q, "CODCFO", Cfo);
    Set(q, "CODTDO", "NFR");
    Set(q, "CODRECEITA", Receita);
    Set(q, "CLASSIFICACAO", 5);
    // A percentage of the value, not an amount: 1000 at 100 % and a rate of 1.5 % give the 15 that
    // CompanyIncomeTaxComputedThenPaid expects.
    Set(q, "VALORBASEIRRF", 100);
    Set(q, "VALORINSS", ValorINSS);
    Set(q, "DATAEMISSAO", QDateTime(Dia, QTime(0, 0)));
    Set(q, "DATAVENCIMENTO", QDateTime(Dia.addDays(20), QTime(0, 0)));
    q->Post();
    return id;
  }
  // The caller's save: the source, its income tax, the tax entry and the marks of the base
  // entries in one transaction; "" or the message that undid it all.
  QString Grava(const std::function<Currency(TLancamento&)>& Imposto, int& IdImposto)
  {
    TDatabase* db = DefaultConnection();
    // A reference into M, so nothing in this function may reset the module while lan is in use.
    TLancamento& lan = *M->Lancamento();
    // Zero stands for no tax entry. The caller should read it after an empty result only, since a
    // failure late in the block leaves the id of a row that was rolled back.
    IdImposto = 0;
    db->StartTransaction();
    try {
      // The source is written first, inside the transaction, so a later failure has a real row to
      // undo. FailureInTheTaxEntryLeavesTheSourceUnwritten depends on this.
      M->AplicaAtualizacoes();
      // Must run while qLan still stands on the source: it remembers the base entries, and
      // GeraPagamentoIRRF below moves qLan to the new tax entry.
      lan.GuardaLancamentosIRRF(M->qLan);
      const Currency valor = Imposto(lan);
      QChar pessoa;
      lan.GeraPagamentoIRRF(valor, pessoa, Currency());
      // With a positive tax, qLan now stands on the tax entry and IDLAN is its id. With zero
      // nothing was created and the current row is still the source, so reading the id then would
      // report the source as its own tax.
      if (valor > Currency())
        IdImposto = M->qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
      // The second write stores the tax entry, which has to exist before ProcessaLancamentosIRRF
      // ties the remembered sources to its id.
      M->AplicaAtualizacoes();
      if (IdImposto)
        lan.ProcessaLancamentosIRRF(IdImposto);
    } catch (const Exception& e) {
      db->Rollback();
      // Rollback undoes the database rows but not the changes cached in the module, so these are
      // dropped as well.
      M->CancelaAtualizacoes();
      return e.Message();
    }
    db->Commit();
    return QString();
  }
  QVariant Coluna(int IdLan, const char* Campo)
  {
    // The column name is placed in the text because SQL cannot bind an identifier; the id is
    // bound. Without a row the result is the empty QVariant, which reads as 0 or an empty string.
    return ExecSQLValorDB(Db, QStringLiteral("SELECT %1 FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1").arg(Campo),
                          {IdLan}, QVariant());
  }
  // Fixed rather than today, because the tests compare whole dates: an issue on 10 March 2026
  // gives a tax due on 10 April 2026.
  const QDate Dia{2026, 3, 10};
};

}  // namespace

// Pays the same tax of 15 for a company and for a person and compares what depends on the kind of
// party: classification 6 with DARF against 7 with RPA. Both sources carry an INSS of 30, and the
// tax entry takes it over for the person alone.
TEST_P(LancamentoTributo, TaxEntryByPersonKindWithItsRelations)
{
  struct Caso {
    const char* nome;
    const char* cfo;
    const char* receita;
    double inss;
    int classificacao;
    const char* tdo;
    double inssImposto;
  };
  for (const Caso& c :
       {Caso{"company", "F1", "1708", 30, 6, "DARF", 0}, Caso{"person", "P1", "0588", 30, 7, "RPA", 30}}) {
    SCOPED_TRACE(c.nome);
    // The module goes before its tables are emptied, and the relations go before the entries they
    // point to. Fonte then starts from a new entry.
    M.reset();
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FRELLAN"), {});
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    const int fonte = Fonte(c.cfo, 1000, c.receita, c.inss);
    int imposto = 0;
    ASSERT_EQ(Grava([](TLancamento&) { return Currency(15); }, imposto), QString());
    // Also rules out the 0 that means no tax entry, so the reads below do not run on a missing
    // row.
    ASSERT_GT(imposto, fonte);
    EXPECT_EQ(Coluna(imposto, "CODCFO").toString(), QStringLiteral("RFB"));
    EXPECT_EQ(Coluna(imposto, "CODTDO").toString(), QString::fromLatin1(c.tdo));
    EXPECT_EQ(Coluna(imposto, "CLASSIFICACAO").toInt(), c.classificacao);
    EXPECT_EQ(Coluna(imposto, "PAGREC").toInt(), 2);
    // Both sides become Currency, so the value read back as a double is compared as a money amount
    // and not bit by bit.
    EXPECT_EQ(Currency(Coluna(imposto, "VALORORIGINAL").toDouble()), Currency(15));
    EXPECT_EQ(Currency(Coluna(imposto, "VALORINSS").toDouble()), Currency(c.inssImposto));
    EXPECT_EQ(Coluna(imposto, "CODRECEITA").toString(), QString::fromLatin1(c.receita));
    // the source's document number; the tenth of the following month
    EXPECT_EQ(Coluna(imposto, "NUMERODOCUMENTO").toString(), QStringLiteral("12345678"));
    EXPECT_EQ(Coluna(imposto, "DATAEMISSAO").toDate(), Dia);
    EXPECT_EQ(Coluna(imposto, "DATAVENCIMENTO").toDate(), QDate(2026, 4, 10));
    // The source was posted with 5; becoming 25 is the mark that its tax has been generated.
    EXPECT_EQ(Coluna(fonte, "CLASSIFICACAO").toInt(), 25);
    // The link is stored in both directions with different types: 1 from the source to its tax,
    // and 25 from the tax back to the source in the next check.
    EXPECT_EQ(Conta(QStringLiteral("FRELLAN"),
                    QStringLiteral("IDLAN = %1 AND IDLANREL = %2 AND TIPOREL = 1").arg(fonte).arg(imposto)),
              1);
    EXPECT_EQ(Conta(QStringLiteral("FRELLAN"),
                    QStringLiteral("IDLAN = %1 AND IDLANREL = %2 AND TIPOREL = 25").arg(imposto).arg(fonte)),
              1);
  }
}

TEST_P(LancamentoTributo, CompanyIncomeTaxComputedThenPaid)
{
  const int fonte = Fonte("F1", 1000, "1708");
  int imposto = 0;
  ASSERT_EQ(Grava(
                [](TLancamento& lan) {
                  // Here the tax is computed by AtualizaIRRF instead of being given, and the value
                  // it returns in v is what Grava pays: 1000 at 1.5 % is 15. The source must keep
                  // the same amount in VALORIRRF.
                  Currency v, d;
                  QChar p;
                  lan.AtualizaIRRF(v, d, QDate(), true, p);
                  return v;
                },
                imposto),
            QString());
  EXPECT_EQ(Currency(Coluna(fonte, "VALORIRRF").toDouble()), Currency(15));
  EXPECT_EQ(Currency(Coluna(imposto, "VALORORIGINAL").toDouble()), Currency(15));
  EXPECT_EQ(Coluna(fonte, "CLASSIFICACAO").toInt(), 25);

  // nothing to pay: no tax entry
  const int outra = Fonte("F1", 100, "1708");
  // The zero returned by the lambda decides this, not the size of the entry: 100 at 1.5 % would
  // still owe 1.50. The source is saved without any relation.
  ASSERT_EQ(Grava([](TLancamento&) { return Currency(); }, imposto), QString());
  EXPECT_EQ(imposto, 0);
  EXPECT_EQ(Conta(QStringLiteral("FRELLAN"), QStringLiteral("IDLAN = %1").arg(outra)), 0);
}

TEST_P(LancamentoTributo, FailureInTheTaxEntryLeavesTheSourceUnwritten)
{
  // antes spoils one condition after the source has been posted and before Grava runs; erro is the
  // beginning of the message expected from the save.
  struct Caso {
    const char* nome;
    std::function<void(LancamentoTributo&)> antes;
    QString erro;
  };
  const Caso casos[] = {
      {"source without revenue code",
       [](LancamentoTributo& t) {
         TDataSet* q = t.M->qLan;
         q->Edit();
         q->FieldByName(QStringLiteral("CODRECEITA"))->Clear();
         q->Post();
       },
       QStringLiteral("O código de receita deve ser preenchido para a geração do lançamento de IR")},
      // refused by the database when the module writes it
      {"tax authority not registered", [](LancamentoTributo& t) { t.Param()->CodCfoIRPJ = QStringLiteral("NADA"); },
       QStringLiteral("Erro ao atualizar lançamento.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    M.reset();
    // Restored on each round because a case may change it, and set before antes so that the change
    // still takes effect.
    Param()->CodCfoIRPJ = QStringLiteral("RFB");
    const int fonte = Fonte("F1", 1000, "1708");
    c.antes(*this);
    int imposto = 0;
    const QString erro = Grava([](TLancamento&) { return Currency(15); }, imposto);
    // Compared by its beginning, so whatever detail follows the module's own text does not matter.
    EXPECT_TRUE(erro.startsWith(c.erro)) << erro.toStdString();
    // Ids grow, so this range covers the source and any tax entry created after it; both must be
    // gone after the rollback.
    EXPECT_EQ(Conta(QStringLiteral("FLAN"), QStringLiteral("IDLAN >= %1").arg(fonte)), 0);
    EXPECT_EQ(Conta(QStringLiteral("FRELLAN"), QStringLiteral("1=1")), 0);
  }
}

// A TEST_P body runs only once its suite is instantiated with parameters, so every fixture here
// needs such a line after its tests.
QX_INSTANTIATE_DB_TEST(LancamentoTributo);

namespace {

// INSS withheld from person P1 (payables of classification 9, document type RPI) paid to the authority INSS
// under document types GPS (worker, SEST/SENAT) and GPE (employer); the month is that of the issue date.
class PagamentoINSS : public LancamentoTributo {
public:
  void SetUp() override
  {
    // The base fixture brings person P1 and the Coluna helper; the INSS parameters and
    // registrations are added on top.
    LancamentoTributo::SetUp();
    TPECXParametros* p = Param();
    p->CodTdoINSS = QStringLiteral("GPS");
    p->CodTdoINSSEmpregador = QStringLiteral("GPE");
    p->CodCfoINSS = QStringLiteral("INSS");
    p->CodColCfoINSS = 1;
    // The threshold the tests are built around: for a worker, 8 has to wait, while 8 + 5 = 13 is
    // paid.
    p->ValorMinimoINSS = 10;
    p->DataGeracaoINSS = 1;
    p->GerarINSSAutomatico = true;
    CliFor(1, QStringLiteral("INSS"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("J")});
    const QStringList tdo{"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"};
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("GPS"), 3, 0});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("GPE"), 3, 0});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("RPI"), 3, 9});
  }
  // A payable of P1 issued on Data with its INSS, saved, then its payment of Valor as
  // Classificacao; the IDLAN of the payment entry, 0 when none was made.
  int Paga(double Valor, int Classificacao = 11, const QDate& Data = QDate(2026, 3, 10))
  {
    M.reset();
    const int fonte = Novo(500);
    TDataSet* q = M->qLan;
    Set(q, "CODCFO", "P1");
    Set(q, "CODTDO", "RPI");
    // The id makes the number different for each source, as one test saves several payables of the
    // same person and type.
    Set(q, "NUMERODOCUMENTO", QStringLiteral("R%1").arg(fonte));
    Set(q, "CLASSIFICACAO", 9);
    // The INSS is given, not calculated; the 500 of the entry plays no part in the amount paid.
    Set(q, "VALORINSS", Valor);
    Set(q, "DATAEMISSAO", QDateTime(Data, QTime(0, 0)));
    Set(q, "DATAVENCIMENTO", QDateTime(Data.addDays(5), QTime(0, 0)));
    q->Post();
    TDatabase* db = DefaultConnection();
    db->StartTransaction();
    int pagamento = 0;
    try {
      M->AplicaAtualizacoes();
      M->Lancamento()->GeraPagamentoINSS(fonte, Classificacao, Currency(Valor));
      // The current row tells whether a payment was made: GeraPagamentoINSS leaves qLan on the new
      // entry, or on the source when the amount has to wait. In the second case the result stays
      // 0.
      if (M->qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger() != fonte)
        pagamento = M->qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
      M->AplicaAtualizacoes();
    } catch (...) {
      // The transaction is closed before the exception goes on, so the test fails with the
      // original error and does not leave the connection inside an open transaction.
      db->Rollback();
      throw;
    }
    db->Commit();
    // Added after the commit, so the list holds saved sources in call order: Fontes[0] is the
    // first Paga of a test and Fontes.last() the latest.
    Fontes << fonte;
    return pagamento;
  }
  QList<int> Fontes;
};

}  // namespace

// Three payments of the same person in March, whose order matters: 8 is kept back, 5 brings the
// total to 13 and releases it, and 3 then finds the month already paid. Each step relies on the
// rows left by the one before.
TEST_P(PagamentoINSS, PendingBelowTheMinimumThenOnePaymentEntry)
{
  // 8 waits for the minimum of 10
  EXPECT_EQ(Paga(8), 0);
  EXPECT_EQ(Conta(QStringLiteral("FLAN"), QStringLiteral("CODCFO = 'INSS'")), 0);
  // The amount kept back is a row in FVALORINSS, and a null IDLANINSS means that it has not been
  // paid yet.
  EXPECT_EQ(Conta(QStringLiteral("FVALORINSS"),
                  QStringLiteral("IDLAN = %1 AND CODCFO = 'P1' AND VALOR = 8 AND IDLANINSS IS NULL").arg(Fontes[0])),
            1);

  // 5 more reach it: one entry of 13 pays the waiting row
  const int gps = Paga(5);
  ASSERT_GT(gps, 0);
  EXPECT_EQ(Currency(Coluna(gps, "VALORORIGINAL").toDouble()), Currency(13));
  EXPECT_EQ(Coluna(gps, "CODCFO").toString(), QStringLiteral("INSS"));
  EXPECT_EQ(Coluna(gps, "CODTDO").toString(), QStringLiteral("GPS"));
  EXPECT_EQ(Coluna(gps, "CLASSIFICACAO").toInt(), 11);
  EXPECT_EQ(Coluna(gps, "DATAVENCIMENTO").toDate(), QDate(2026, 4, 10));
  // The waiting row is not deleted but receives the id of the entry that paid it. The 5 adds no
  // row of its own, as the last count of the test confirms.
  EXPECT_EQ(Conta(QStringLiteral("FVALORINSS"), QStringLiteral("IDLANINSS = %1").arg(gps)), 1);
  EXPECT_EQ(Conta(QStringLiteral("FRELLAN"),
                  QStringLiteral("IDLAN = %1 AND IDLANREL = %2 AND TIPOREL = 5").arg(Fontes[1]).arg(gps)),
            1);

  // the month has its INSS entry: a small amount is paid at once
  const int seguinte = Paga(3);
  ASSERT_GT(seguinte, 0);
  EXPECT_EQ(Currency(Coluna(seguinte, "VALORORIGINAL").toDouble()), Currency(3));
  // Still the single row of the first payment: neither 5 nor 3 had to wait.
  EXPECT_EQ(Conta(QStringLiteral("FVALORINSS"), QStringLiteral("1=1")), 1);
}

TEST_P(PagamentoINSS, KindsOfPaymentEntry)
{
  struct Caso {
    const char* nome;
    double valor;
    int classificacao;
    QDate data;
    const char* tdo;
    int relacao;
    QDate vencimento;
  };
  // The classification passed in chooses document type and relation: 11 gives GPS and 5, 12 gives
  // GPE and 6, 26 gives GPS and 26. The 2 of the first two cases is below the minimum of 10 and is
  // paid all the same. In the last case 10 October 2026 is a Saturday, so the due date moves to
  // Monday the 12th.
  const Caso casos[] = {
      {"employer share has no minimum", 2, 12, {2026, 3, 10}, "GPE", 6, {2026, 4, 10}},
      {"SEST/SENAT has no minimum", 2, 26, {2026, 3, 10}, "GPS", 26, {2026, 4, 10}},
      {"worker above the minimum, the 10th on a Saturday", 12, 11, {2026, 9, 15}, "GPS", 5, {2026, 10, 12}},
  };
  // Nothing is deleted between rounds, so each check looks for its own payment id and its own
  // source.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int pagamento = Paga(c.valor, c.classificacao, c.data);
    ASSERT_GT(pagamento, 0);
    EXPECT_EQ(Currency(Coluna(pagamento, "VALORORIGINAL").toDouble()), Currency(c.valor));
    EXPECT_EQ(Coluna(pagamento, "CODTDO").toString(), QString::fromLatin1(c.tdo));
    EXPECT_EQ(Coluna(pagamento, "CLASSIFICACAO").toInt(), c.classificacao);
    EXPECT_EQ(Coluna(pagamento, "DATAVENCIMENTO").toDate(), c.vencimento);
    EXPECT_EQ(Conta(QStringLiteral("FRELLAN"), QStringLiteral("IDLAN = %1 AND IDLANREL = %2 AND TIPOREL = %3")
                                                   .arg(Fontes.last())
                                                   .arg(pagamento)
                                                   .arg(c.relacao)),
              1);
  }
  // No case left an amount waiting, not even the two below the minimum.
  EXPECT_EQ(Conta(QStringLiteral("FVALORINSS"), QStringLiteral("1=1")), 0);
}

QX_INSTANTIATE_DB_TEST(PagamentoINSS);

namespace {

// The INSS table of 2026 (one band up to 7786.02 at 20 %: ceiling 1557.204) and its fixed
// values; payables of person P1 issued in March.
class CalculoINSS : public ModuloLancamentoDb {
public:
  void SetUp() override
  {
    ModuloLancamentoDb::SetUp();
    AplicaDefaultsParametros();
    Param()->DataGeracaoINSS = 1;
    CliFor(1, QStringLiteral("P1"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("F")});
    Insere(QStringLiteral("PTABCALC"),
           {"CODCOLIGADA", "CODIGO", "INICIOVIGENCIA", "FINALVIGENCIA", "FINALIDADE", "ARREDONDAVALOR",
            "DESPREZACENTAVOS"},
           {1, QStringLiteral("INSS"), QDate(2026, 1, 1), QDate(2026, 12, 31), 1, 0, 0});
    // A single band, so worker amounts are easy to follow: 1000 gives 200, and the ceiling less
    // what the month already holds limits the rest.
    Insere(QStringLiteral("PCALCVLR"),
           {"CODCOLIGADA", "CODTABCALC", "INICIOVIGENCIA", "NROFAIXA", "LIMITESUPERIOR", "PERCENTUAL", "VALDEDUZIR",
            "VALACRESCENTAR", "PERCENTUAL2"},
           {1, QStringLiteral("INSS"), QDate(2026, 1, 1), 1, 7786.02, 20, 0, 0, 0});
    for (int finalidade : {1, 2, 3, 7, 9})
      Insere(QStringLiteral("PVALFIX"),
             {"CODCOLIGADA", "CODIGO", "INICIOVIGENCIA", "FINALVIGENCIA", "FINALIDADE", "VALOR"},
             {1, QStringLiteral("V%1").arg(finalidade), QDate(2026, 1, 1), QDate(2026, 12, 31), finalidade, 0});
  }
  // A payable of P1 of Valor generating INSS, issued on Dia.
  void Base(int IdLan, double Valor, std::initializer_list<const char*> Colunas = {},
            std::initializer_list<QVariant> Valores = {})
  {
    // Names and values are matched by position, here and in the extra pairs appended below. Both
    // lists must have the same length, and an extra column must not repeat one that is already
    // listed.
    QStringList colunas{"PAGREC",          "CODCOLCFO", "CODCFO",        "CODMOEVALORORIGINAL",
                        "CODTDO",          "CODFILIAL", "VALORORIGINAL", "PERCBASEINSSEMPREGADO",
                        "PERCENTBASEINSS", "STATUSLAN", "CLASSIFICACAO", "DATAEMISSAO",
                        "DATAVENCIMENTO"};
    QVariantList valores{2,
                         1,
                         QStringLiteral("P1"),
                         QStringLiteral("R$"),
                         QStringLiteral("NF"),
                         1,
                         Valor,
                         100,
                         100,
                         0,
                         9,
                         QDateTime(Dia, QTime(0, 0)),
                         QDateTime(Dia.addDays(20), QTime(0, 0))};
    for (const char* c : Colunas)
      colunas << QString::fromLatin1(c);
    for (const QVariant& v : Valores)
      valores << v;
    // The row goes straight into the table without passing through the module, so the SQL updates
    // of the cases can change it before it is opened.
    Lancamento(IdLan, colunas, valores);
  }
  void ExecSQL(const char* Sql) { ExecSQLCommandDB(Db, QString::fromLatin1(Sql), {}); }
  const QDate Dia{2026, 3, 10};
};

}  // namespace

TEST_P(CalculoINSS, WorkerEmployerAndSestSenat)
{
  struct Caso {
    const char* nome;
    std::function<void(CalculoINSS&)> antes;
    double inss, sest, empregador;
  };
  // Entry 50 of 1000 is the one computed; entry 40 is an earlier one of the same month. With 1400
  // already withheld, 1557.204 - 1400 leaves 157.204, so 157.20; with 1500 from another company,
  // 57.20; with 2000 the remainder would be negative and the result is 0. The employer share is
  // not limited by the ceiling and follows its own percentage, PERCENTBASEINSS.
  const Caso casos[] = {
      {"category 15 pays SEST/SENAT",
       [](CalculoINSS& t) { t.ExecSQL("UPDATE FLAN SET CATEGORIAAUTONOMO = 15 WHERE IDLAN = 50"); }, 200, 25, 200},
      {"category 1 does not",
       [](CalculoINSS& t) { t.ExecSQL("UPDATE FLAN SET CATEGORIAAUTONOMO = 1 WHERE IDLAN = 50"); }, 200, 0, 200},
      {"employer share on half the value",
       [](CalculoINSS& t) { t.ExecSQL("UPDATE FLAN SET PERCENTBASEINSS = 50 WHERE IDLAN = 50"); }, 200, 0, 100},
      {"beneficent entity", [](CalculoINSS& t) { t.Param()->EntidadeBeneficente = true; }, 200, 0, 0},
      {"ceiling reached in the month", [](CalculoINSS& t) { t.Base(40, 7000, {"VALORINSS"}, {1400}); }, 157.20, 0, 200},
      {"ceiling reached with another company",
       [](CalculoINSS& t) { t.ExecSQL("UPDATE FLAN SET INSSEMOUTRAEMPRESA = 1500 WHERE IDLAN = 50"); }, 57.20, 0, 200},
      {"another company above the ceiling",
       [](CalculoINSS& t) { t.ExecSQL("UPDATE FLAN SET INSSEMOUTRAEMPRESA = 2000 WHERE IDLAN = 50"); }, 0, 0, 200},
      {"truncated without rounding",
       [](CalculoINSS& t) {
         // 1557.204 - 1399.996 leaves 157.208: cutting the third decimal gives 157.20, where
         // rounding would give 157.21.
         t.Param()->ArredondaValorINSS = false;
         t.Base(40, 7000, {"VALORINSS"}, {1399.996});
       },
       157.20, 0, 200},
      {"a cancelled entry of the month is not summed",
       [](CalculoINSS& t) {
         t.Base(40, 7000, {"VALORINSS"}, {1400});
         // With STATUSLAN 2 the 1400 of entry 40 no longer uses up the ceiling, so the full 200
         // comes back.
         t.ExecSQL("UPDATE FLAN SET STATUSLAN = 2 WHERE IDLAN = 40");
       },
       200, 0, 200},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecSQL("DELETE FROM FLAN");
    // Undoes parameters changed by the previous case, such as EntidadeBeneficente; DataGeracaoINSS
    // has to be set again afterwards, as in SetUp.
    AplicaDefaultsParametros();
    Param()->DataGeracaoINSS = 1;
    Base(50, 1000);
    c.antes(*this);
    // Opened after antes, so the record read already has the changes the case made by SQL. It is
    // declared before lan, which works on it and must be destroyed first.
    const auto q = AbreLancamento(50);
    TLancamento lan(q.get());
    Currency inss, sest, empregador;
    lan.CalculaINSS(q.get(), inss, false, sest, empregador);
    EXPECT_EQ(inss, Currency(c.inss));
    EXPECT_EQ(sest, Currency(c.sest));
    EXPECT_EQ(empregador, Currency(c.empregador));
  }
}

TEST_P(CalculoINSS, AppliedValueAndTypedValueKept)
{
  Base(50, 1000);
  auto q = AbreLancamento(50);
  Currency inss, sest, empregador;
  // The true asks for the result to be stored in the entry as well, which the next line proves by
  // opening the row anew.
  TLancamento(q.get()).CalculaINSS(q.get(), inss, true, sest, empregador);
  EXPECT_EQ(Currency(AbreLancamento(50)->FieldByName(QStringLiteral("VALORINSS"))->AsFloat()), Currency(200));
  // recomputing a saved entry does not sum it with itself
  q = AbreLancamento(50);
  EXPECT_EQ(TLancamento(q.get()).ValorINSS(q.get()), Currency(200));

  // 150 differs from the 200 that the calculation gives, which is how a typed value shows. It must
  // be returned and kept, and IMPOSTOEDITADO goes from 0 to 2.
  ExecSQL("UPDATE FLAN SET VALORINSS = 150, IMPOSTOEDITADO = 0 WHERE IDLAN = 50");
  // Opened again because the update went past the dataset.
  q = AbreLancamento(50);
  TLancamento(q.get()).CalculaINSS(q.get(), inss, true, sest, empregador);
  EXPECT_EQ(inss, Currency(150));
  const auto gravado = AbreLancamento(50);
  EXPECT_EQ(Currency(gravado->FieldByName(QStringLiteral("VALORINSS"))->AsFloat()), Currency(150));
  EXPECT_EQ(gravado->FieldByName(QStringLiteral("IMPOSTOEDITADO"))->AsInteger(), 2);
}

QX_INSTANTIATE_DB_TEST(CalculoINSS);

namespace {

// Taxes PIS (0.65 %) of supplier F1, COFINS (3 %) and IR (1.5 %, income-tax kind) of the
// company; customer C2 a company, G1 a public body.
class TributosLancamento : public ModuloLancamentoDb {
public:
  void SetUp() override
  {
    ModuloLancamentoDb::SetUp();
    AplicaDefaultsParametros();
    CliFor(1, QStringLiteral("C2"), {"PAGREC", "PESSOAFISOUJUR"}, {1, QStringLiteral("J")});
    CliFor(1, QStringLiteral("G1"), {"PAGREC", "PESSOAFISOUJUR", "ORGAOPUBLICO"}, {1, QStringLiteral("J"), 1});
    CliFor(1, QStringLiteral("F2"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("J")});
    CliFor(1, QStringLiteral("S1"), {"PAGREC", "PESSOAFISOUJUR", "OPTANTEPELOSIMPLES"}, {2, QStringLiteral("J"), 1});
    const QStringList trb{"CODCOLIGADA", "CODTRB", "ALIQUOTA", "TIPOTRIBFISC", "CODRECEITA"};
    Insere(QStringLiteral("DTRIBUTO"), trb,
           {1, QStringLiteral("PIS"), 0.65, QStringLiteral("1"), QStringLiteral("5952")});
    Insere(QStringLiteral("DTRIBUTO"), trb,
           {1, QStringLiteral("COFINS"), 3, QStringLiteral("2"), QStringLiteral("5960")});
    Insere(QStringLiteral("DTRIBUTO"), trb,
           {1, QStringLiteral("IR"), 1.5, QStringLiteral("5"), QStringLiteral("1708")});
    // Two sources of taxes: FTRBCFO ties a tax to one party, here PIS to F1, and FTRBPARAM lists
    // those of the company, used when the party has none of its own.
    Insere(QStringLiteral("FTRBCFO"), {"CODCOLIGADA", "CODCFO", "CODTRB", "CODCOLCFO"},
           {1, QStringLiteral("F1"), QStringLiteral("PIS"), 1});
    for (const char* t : {"COFINS", "IR"})
      Insere(QStringLiteral("FTRBPARAM"), {"CODCOLIGADA", "CODTRB"}, {1, QString::fromLatin1(t)});
  }
  // The rows built for a new entry of the party: "CODTRB BASE VALOR CODRETENCAO" each, or the message.
  QStringList Gera(const char* Cfo, int PagRec, double Base)
  {
    M.reset();
    Novo(Base);
    Set(M->qLan, "CODCFO", Cfo);
    Set(M->qLan, "PAGREC", PagRec);
    // Nothing is posted or saved; the rows are built in qTrbLan for the pending entry. A refusal
    // becomes a list with the message as its one element, so the cases compare rows and errors in
    // the same way.
    const QString erro = Erro([&] { M->Lancamento()->GeraTributos(M->qLan, M->qTrbLan, Currency(Base)); });
    if (!erro.isEmpty())
      return {erro};
    QStringList linhas;
    TDataSet* t = M->qTrbLan;
    // The result is compared as an ordered list, so the order of the rows counts. Numbers are
    // printed without trailing zeros: 1000 at 0.65 % reads 6.5.
    for (t->First(); !t->Eof(); t->Next())
      linhas << QStringLiteral("%1 %2 %3 %4")
                    .arg(Get(t, "CODTRB").toString())
                    .arg(Currency(Get(t, "BASEDECALCULO").toDouble()).ToDouble())
                    .arg(Currency(Get(t, "VALOR").toDouble()).ToDouble())
                    .arg(Get(t, "CODRETENCAO").toString());
    return linhas;
  }
};

}  // namespace

TEST_P(TributosLancamento, SupplierOrCompanyTaxes)
{
  struct Caso {
    const char* nome;
    const char* cfo;
    int pagRec;
    QStringList esperado;
  };
  // Amounts are 1000 times the rate: PIS 6.5, COFINS 30, IR 15, and the last column is the revenue
  // code of the tax. IR belongs to the company's list but appears for the public body G1 alone:
  // the payable of F2 and the receivable of C2 both go without it.
  const Caso casos[] = {
      {"supplier's own taxes", "F1", 2, {QStringLiteral("PIS 1000 6.5 5952")}},
      {"supplier without taxes takes the company's; income tax skipped on a payable",
       "F2",
       2,
       {QStringLiteral("COFINS 1000 30 5960")}},
      {"receivable takes the company's", "C2", 1, {QStringLiteral("COFINS 1000 30 5960")}},
      {"income tax of a public body",
       "G1",
       1,
       {QStringLiteral("COFINS 1000 30 5960"), QStringLiteral("IR 1000 15 1708")}},
      {"simplified-tax supplier",
       "S1",
       2,
       {QStringLiteral("Não é possível cadastrar tributos para cliente/fornecedor optante pelo \"Simples\"")}},
      {"natural person", "C1", 1, {QStringLiteral("Não é possível cadastrar tributos para pessoa física")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Gera(c.cfo, c.pagRec, 1000), c.esperado);
  }
  // Left for the end because the cases above need these rows. C2 has no taxes of its own, so with
  // the company's list empty there is nothing to fall back on.
  ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FTRBPARAM"), {});
  EXPECT_EQ(Gera("C2", 1, 1000), QStringList{QStringLiteral("Não há tributo parametrizado.")});
}

QX_INSTANTIATE_DB_TEST(TributosLancamento);

namespace {

// Cash account CX1 over bank account 001/1234/5678 of portfolio 17 and agreement 998877-5.
class CobrancaLancamento : public ModuloLancamentoDb {
public:
  void SetUp() override
  {
    ModuloLancamentoDb::SetUp();
    AplicaDefaultsParametros();
    // The database may already have this bank, and a second insert of the same number would then
    // fail.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GBANCO WHERE NUMBANCO = '001'"), {}))
      Insere(QStringLiteral("GBANCO"), {"NUMBANCO", "NOME", "NUMEROOFICIAL"},
             {QStringLiteral("001"), QStringLiteral("Banco do Brasil"), QStringLiteral("001")});
    Insere(QStringLiteral("FCONTA"),
           {"CODCOLIGADA", "NUMBANCO", "NUMAGENCIA", "NROCONTA", "CARTEIRA", "CONVENIO", "DIGCONVENIO"},
           {1, QStringLiteral("001"), QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("17"),
            QStringLiteral("998877"), QStringLiteral("5")});
    // Done last, since the cash account refers to the bank account just inserted. This link is
    // what lets an entry find its bank, portfolio and agreement.
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE FCXA SET NUMBANCO = '001', NUMAGENCIA = '1234', NROCONTA = '5678', "
                                    "CODCOLCONTA = 1 WHERE CODCXA = 'CX1'"),
                     {});
  }
  // A new payable of F1 or receivable of C1 with the columns given, posted; the columns as posted.
  QStringList Posta(int PagRec, std::initializer_list<std::pair<const char*, const char*>> Valores)
  {
    M.reset();
    Novo(100);
    Set(M->qLan, "PAGREC", PagRec);
    Set(M->qLan, "CODCFO", PagRec == 1 ? "C1" : "F1");
    // The case's columns are set before Post, because completion works on what is empty or filled
    // at that moment. The entry is not saved; the values are read from the posted row.
    for (const auto& [campo, valor] : Valores)
      Set(M->qLan, campo, QString::fromUtf8(valor));
    M->qLan->Post();
    QStringList r;
    for (const char* c : {"CNABBANCO", "CNABCARTEIRA", "CONVENIO", "DIGCONVENIO", "CODIGOBARRA", "IPTE"})
      r << Get(M->qLan, c).toString();
    return r;
  }
};

// A bar code of 44 digits; its typed line has 47, which is why the two blank strings of the next
// test differ in length.
const char* const Codigo = "00193373700000001000500940144816060680935031";

}  // namespace

TEST_P(CobrancaLancamento, DefaultsAndBarCodeCompletion)
{
  const QString blank44(44, u' '), blank47(47, u' ');
  const QString cod = QString::fromLatin1(Codigo), lin = LinhaDigitavelDeCodBarras(cod);
  // Keeps the bytes alive: casos stores a bare pointer into this array, so it must not be replaced
  // by a temporary.
  const QByteArray linha = lin.toLatin1();
  // the line as completion writes it: the last block without its leading zeros
  const QString linCompleta = LinhaDigitavelDeCodBarras(cod, false);
  struct Caso {
    const char* nome;
    int pagRec;
    // An initializer_list only refers to its array. The arrays live as long as casos because the
    // table is initialised in place with braces; copying a Caso out of it would not extend them.
    std::initializer_list<std::pair<const char*, const char*>> valores;
    QStringList esperado;
  };
  // The six results follow the column order of Posta. A typed agreement brings its own digit,
  // while bank and portfolio still come from the account. A lone line or bar code fills in the
  // other; with both typed neither is touched, even when they disagree. A text too short to
  // convert gives blanks of full width instead of an error.
  const Caso casos[] = {
      {"receivable takes the bank account's data", 1, {}, {"001", "17", "998877", "5", "", ""}},
      {"own agreement kept with its digit",
       1,
       {{"CONVENIO", "1111"}, {"DIGCONVENIO", "9"}},
       {"001", "17", "1111", "9", "", ""}},
      {"payable gets nothing", 2, {}, {"", "", "", "", "", ""}},
      {"line only", 1, {{"IPTE", linha.constData()}}, {"001", "17", "998877", "5", cod, lin}},
      {"bar code only", 1, {{"CODIGOBARRA", Codigo}}, {"001", "17", "998877", "5", cod, linCompleta}},
      {"both typed", 1, {{"CODIGOBARRA", "123"}, {"IPTE", "456"}}, {"001", "17", "998877", "5", "123", "456"}},
      {"short line gives blanks", 1, {{"IPTE", "0019"}}, {"001", "17", "998877", "5", blank44, "0019"}},
      {"short bar code gives blanks", 1, {{"CODIGOBARRA", "0019"}}, {"001", "17", "998877", "5", "0019", blank47}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Posta(c.pagRec, c.valores), c.esperado);
  }
}

TEST_P(CobrancaLancamento, BarCodeAndOurNumberRequests)
{
  struct Caso {
    const char* nome;
    int pagRec;
    std::initializer_list<std::pair<const char*, const char*>> valores;
    bool somenteLeitura;
    QString codigo, nosso;
  };
  // Both requests run on the same entry, and the cases show where they part: an empty
  // CNABNOSSONUMERO or a read-only bar code stops the bar code request, while the number request
  // goes on to the message about the installation. The 123 is there to get past the check for an
  // empty number.
  const Caso casos[] = {
      {"payable",
       2,
       {},
       false,
       QStringLiteral("Só é permitido gear Código de Barras para lançamentos a receber"),
       QStringLiteral("Só é permitido gear Nosso Número para lançamentos a receber")},
      {"locked",
       1,
       {{"ALTERACAOBLOQUEADA", "1"}},
       false,
       QStringLiteral("Lançamento bloqueado para alterações."),
       QStringLiteral("Lançamento bloqueado para alterações.")},
      {"without our number",
       1,
       {},
       false,
       QStringLiteral("Campo \"Nosso Número\" está vazio."),
       QStringLiteral("A geração do nosso número não está disponível nesta instalação.")},
      {"school module's read-only bar code",
       1,
       {{"CNABNOSSONUMERO", "123"}, {"CODAPLICACAO", "S"}},
       true,
       QStringLiteral("Código de barras não pode ser alterado.Lançamento gerado pelo QX Docenta.net. "),
       QStringLiteral("A geração do nosso número não está disponível nesta instalação.")},
      {"bank objects not installed",
       1,
       {{"CNABNOSSONUMERO", "123"}},
       false,
       QStringLiteral("A geração do código de barras não está disponível nesta instalação."),
       QStringLiteral("A geração do nosso número não está disponível nesta instalação.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Posta(c.pagRec, c.valores);
    TDataSet* q = M->qLan;
    // Set after Posta, which replaces the module and its datasets; a flag set earlier would be
    // lost, and so would a pointer taken earlier.
    q->FieldByName(QStringLiteral("CODIGOBARRA"))->ReadOnly = c.somenteLeitura;
    // The null arguments do for these cases, as each one ends in a message.
    EXPECT_EQ(Erro([&] { M->Lancamento()->GeraCodigoBarras(nullptr, nullptr); }), c.codigo);
    EXPECT_EQ(Erro([&] { M->Lancamento()->GeraNossoNumero(nullptr); }), c.nosso);
    // A refused request must leave the dataset out of edit mode and the bar code empty, so the
    // user's entry is as it was before.
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_EQ(Get(q, "CODIGOBARRA").toString(), QString());
  }
}

QX_INSTANTIATE_DB_TEST(CobrancaLancamento);
