#include "ModuloLancamentoFixture.h"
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
    CliFor(1, QStringLiteral("RFB"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("J")});
    CliFor(1, QStringLiteral("P1"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("F")});
    const QStringList tdo{"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"};
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("NFR"), 3, 5});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("DARF"), 3, 0});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("RPA"), 3, 0});
  }
  // A new withholding payable of the party, posted in the module.
  int Fonte(const char* Cfo, double Valor, const char* Receita, double ValorINSS = 0)
  {
    const int id = Novo(Valor);
    TDataSet* q = M->qLan;
    Set(q, "CODCFO", Cfo);
    Set(q, "CODTDO", "NFR");
    Set(q, "CODRECEITA", Receita);
    Set(q, "CLASSIFICACAO", 5);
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
    TLancamento& lan = *M->Lancamento();
    IdImposto = 0;
    db->StartTransaction();
    try {
      M->AplicaAtualizacoes();
      lan.GuardaLancamentosIRRF(M->qLan);
      const Currency valor = Imposto(lan);
      QChar pessoa;
      lan.GeraPagamentoIRRF(valor, pessoa, Currency());
      if (valor > Currency())
        IdImposto = M->qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
      M->AplicaAtualizacoes();
      if (IdImposto)
        lan.ProcessaLancamentosIRRF(IdImposto);
    } catch (const Exception& e) {
      db->Rollback();
      M->CancelaAtualizacoes();
      return e.Message();
    }
    db->Commit();
    return QString();
  }
  QVariant Coluna(int IdLan, const char* Campo)
  {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT %1 FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1").arg(Campo),
                          {IdLan}, QVariant());
  }
  const QDate Dia{2026, 3, 10};
};

}  // namespace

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
  for (const Caso& c : {Caso{"company", "F1", "1708", 30, 6, "DARF", 0},
                        Caso{"person", "P1", "0588", 30, 7, "RPA", 30}}) {
    SCOPED_TRACE(c.nome);
    M.reset();
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FRELLAN"), {});
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    const int fonte = Fonte(c.cfo, 1000, c.receita, c.inss);
    int imposto = 0;
    ASSERT_EQ(Grava([](TLancamento&) { return Currency(15); }, imposto), QString());
    ASSERT_GT(imposto, fonte);
    EXPECT_EQ(Coluna(imposto, "CODCFO").toString(), QStringLiteral("RFB"));
    EXPECT_EQ(Coluna(imposto, "CODTDO").toString(), QString::fromLatin1(c.tdo));
    EXPECT_EQ(Coluna(imposto, "CLASSIFICACAO").toInt(), c.classificacao);
    EXPECT_EQ(Coluna(imposto, "PAGREC").toInt(), 2);
    EXPECT_EQ(Currency(Coluna(imposto, "VALORORIGINAL").toDouble()), Currency(15));
    EXPECT_EQ(Currency(Coluna(imposto, "VALORINSS").toDouble()), Currency(c.inssImposto));
    EXPECT_EQ(Coluna(imposto, "CODRECEITA").toString(), QString::fromLatin1(c.receita));
    // the source's document number; the tenth of the following month
    EXPECT_EQ(Coluna(imposto, "NUMERODOCUMENTO").toString(), QStringLiteral("12345678"));
    EXPECT_EQ(Coluna(imposto, "DATAEMISSAO").toDate(), Dia);
    EXPECT_EQ(Coluna(imposto, "DATAVENCIMENTO").toDate(), QDate(2026, 4, 10));
    EXPECT_EQ(Coluna(fonte, "CLASSIFICACAO").toInt(), 25);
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
  ASSERT_EQ(Grava([](TLancamento&) { return Currency(); }, imposto), QString());
  EXPECT_EQ(imposto, 0);
  EXPECT_EQ(Conta(QStringLiteral("FRELLAN"), QStringLiteral("IDLAN = %1").arg(outra)), 0);
}

TEST_P(LancamentoTributo, FailureInTheTaxEntryLeavesTheSourceUnwritten)
{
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
    Param()->CodCfoIRPJ = QStringLiteral("RFB");
    const int fonte = Fonte("F1", 1000, "1708");
    c.antes(*this);
    int imposto = 0;
    const QString erro = Grava([](TLancamento&) { return Currency(15); }, imposto);
    EXPECT_TRUE(erro.startsWith(c.erro)) << erro.toStdString();
    EXPECT_EQ(Conta(QStringLiteral("FLAN"), QStringLiteral("IDLAN >= %1").arg(fonte)), 0);
    EXPECT_EQ(Conta(QStringLiteral("FRELLAN"), QStringLiteral("1=1")), 0);
  }
}

QX_INSTANTIATE_DB_TEST(LancamentoTributo);
