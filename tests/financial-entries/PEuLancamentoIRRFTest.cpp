/*
 * Checks the income tax withheld on payables: its calculation for companies and persons, the tax
 * value typed by a user, the marking of the entries behind a tax entry, and the revenue code taken
 * from the party. Base writes entries straight to the tables, Calcula runs AtualizaIRRF on one of
 * them, and Coluna reads the stored result back. Earlier entries of the same party count towards
 * the result, so tests clear FLAN or account for what is still there. The monthly bands are loaded
 * only by the test that needs them.
 */
#include "ModuloLancamentoFixture.h"

namespace {

// Company F1 and person C1; revenue codes 1708 and 1709 share one official code.
class RetencaoIRRF : public ModuloLancamentoDb {
public:
  void SetUp() override
  {
    ModuloLancamentoDb::SetUp();
    AplicaDefaultsParametros();
    // Set after the defaults, because applying them again resets the options; the tests that do so
    // repeat this line.
    Param()->UsarIRRF = true;
    const QStringList irrf{"CODRECEITA", "ALIQUOTA", "PESSOAFISOUJUR", "CODRECEITAOFICIAL"};
    Insere(QStringLiteral("FIRRF"), irrf, {QStringLiteral("1708"), 1.5, QStringLiteral("J"), QStringLiteral("1708")});
    // This code differs from 1708 but has the same official code, which is what puts entries of
    // both into one group.
    Insere(QStringLiteral("FIRRF"), irrf, {QStringLiteral("1709"), 1.5, QStringLiteral("J"), QStringLiteral("1708")});
    Insere(QStringLiteral("FIRRF"), irrf, {QStringLiteral("ZERO"), 0, QStringLiteral("J"), QStringLiteral("ZERO")});
    Insere(QStringLiteral("FIRRF"), irrf, {QStringLiteral("ALTO"), 150, QStringLiteral("J"), QStringLiteral("ALTO")});
    Insere(QStringLiteral("FIRRF"), irrf, {QStringLiteral("0588"), 0, QStringLiteral("F"), QStringLiteral("0588")});
  }
  // A payable of the party issued on Dia, generating income tax.
  void Base(int IdLan, const char* Cfo, double Valor, const char* Receita, double ValorIRRF = 0, int Status = 0,
            int Impostoeditado = 0)
  {
    // VALORBASEIRRF is a fixed 100 and does not drive the expected tax: an entry of 1000 at 1.5%
    // is expected to give 15, which follows from VALORORIGINAL. Dia fixes the issue date, so the
    // entries of a test share one day and one month.
    Lancamento(IdLan,
               {"PAGREC", "CODCOLCFO", "CODCFO", "CODMOEVALORORIGINAL", "CODTDO", "CODFILIAL", "VALORORIGINAL",
                "VALORBASEIRRF", "VALORIRRF", "VALORINSS", "STATUSLAN", "NFOUDUP", "CLASSIFICACAO", "CODRECEITA",
                "IMPOSTOEDITADO", "DATAEMISSAO", "DATAVENCIMENTO"},
               {2, 1, Cfo, "R$", "NF", 1, Valor, 100, ValorIRRF, 0, Status, 0, 5, Receita, Impostoeditado,
                QDateTime(Dia, QTime(0, 0)), QDateTime(Dia.addDays(20), QTime(0, 0))});
  }
  // The public monthly bands and the deduction per dependent of March.
  void TabelasMensais()
  {
    Insere(QStringLiteral("PTABCALC"),
           {"CODCOLIGADA", "CODIGO", "INICIOVIGENCIA", "FINALVIGENCIA", "FINALIDADE", "ARREDONDAVALOR",
            "DESPREZACENTAVOS"},
           {1, QStringLiteral("IR"), QDate(2026, 1, 1), QDate(2026, 12, 31), 2, 1, 0});
    // A row holds the upper limit, the percentage and the amount to deduct. A base of 4620.82 lies
    // above 3751.05 and below 4664.68, so it takes 22.5 and 651.73. The last limit is just a
    // number too high to be reached.
    const double faixas[][3] = {{2112.00, 0, 0},
                                {2826.65, 7.5, 158.40},
                                {3751.05, 15, 370.40},
                                {4664.68, 22.5, 651.73},
                                {99999999, 27.5, 884.96}};
    int n = 0;
    for (const auto& f : faixas)
      Insere(QStringLiteral("PCALCVLR"),
             {"CODCOLIGADA", "CODTABCALC", "INICIOVIGENCIA", "NROFAIXA", "LIMITESUPERIOR", "PERCENTUAL", "VALDEDUZIR",
              "VALACRESCENTAR", "PERCENTUAL2"},
             {1, QStringLiteral("IR"), QDate(2026, 1, 1), ++n, f[0], f[1], f[2], 0, 0});
    Insere(QStringLiteral("PVALFIX"),
           {"CODCOLIGADA", "CODIGO", "INICIOVIGENCIA", "FINALVIGENCIA", "FINALIDADE", "VALOR"},
           {1, QStringLiteral("DEP"), QDate(2026, 1, 1), QDate(2026, 12, 31), 4, 189.59});
  }
  // An empty erro means the calculation went through. After a failure the other members may still
  // hold their initial values.
  struct Resultado {
    QString erro;
    Currency valor, deducao;
    QChar pessoa;
  };
  // The calculation applied to entry IdLan, then the entry as written.
  Resultado Calcula(int IdLan)
  {
    Resultado r;
    const auto q = AbreLancamento(IdLan);
    TLancamento lan(q.get());
    // The true asks for the result to be written to the entry; value, deduction and kind of person
    // come back through the reference arguments.
    r.erro = Erro([&] { lan.AtualizaIRRF(r.valor, r.deducao, QDate(), true, r.pessoa); });
    // Copied out because lan is destroyed when this function returns.
    Marcados = lan.LancamentosIRRF;
    return r;
  }
  Currency Coluna(int IdLan, const char* Campo)
  {
    // The entry is opened anew, so the value is the one stored and not one left in the dataset
    // that Calcula worked on.
    return Currency(AbreLancamento(IdLan)->FieldByName(QString::fromLatin1(Campo))->AsFloat());
  }
  const QDate Dia{2026, 3, 10};
  QStringList Marcados;
};

// Expected values go through Currency as well, so the comparison is made at its precision and not
// on raw doubles.
Currency Dinheiro(double Valor) { return Currency(Valor); }

}  // namespace

TEST_P(RetencaoIRRF, CompanyRateOnTheDaysBase)
{
  struct Caso {
    const char* nome;
    double valor;
    const char* receita;
    std::function<void(RetencaoIRRF&)> antes;
    double esperado;
    double aliquota;
  };
  // With 200 still untaxed on the same day, the tax is 1200 x 1.5% = 18. For 703.93 the product is
  // 10.55895, which gives 10.56 rounded and 10.55 truncated. Entry 51 with code ZERO belongs to
  // the same party F1 but has another official code, so its 200 stays out.
  const Caso casos[] = {
      {"rate 1.5 on 1000", 1000, "1708", nullptr, 15, 1.5},
      {"rate 0", 1000, "ZERO", nullptr, 0, 0},
      {"rate above 100", 1000, "ALTO", nullptr, 0, 150},
      {"an earlier entry of the day and revenue group left at 0 adds its tax", 1000, "1708",
       [](RetencaoIRRF& t) { t.Base(51, "F1", 200, "1709"); }, 18, 1.5},
      {"a cancelled entry of the day is not summed", 1000, "1708",
       [](RetencaoIRRF& t) { t.Base(51, "F1", 200, "1709", 0, 2); }, 15, 1.5},
      {"another company's revenue group is not summed", 1000, "1708",
       [](RetencaoIRRF& t) { t.Base(51, "F1", 200, "ZERO"); }, 15, 1.5},
      {"10.559 rounded half up", 703.93, "1708", nullptr, 10.56, 1.5},
      {"10.559 truncated", 703.93, "1708", [](RetencaoIRRF& t) { t.Param()->ArredondaValorIRRF = false; }, 10.55, 1.5},
      {"below the minimum while nothing was withheld", 500, "1708", [](RetencaoIRRF& t) { t.Param()->ValMinimo = 10; },
       0, 0},
      {"below the minimum once something was withheld", 500, "1708",
       [](RetencaoIRRF& t) {
         // The day's base is 2000 + 500 = 2500, whose tax is 37.50; less the 30 already withheld,
         // 7.50 remains. It is below the minimum of 10 but is kept, because the minimum no longer
         // applies once something was withheld.
         t.Param()->ValMinimo = 10;
         t.Base(51, "F1", 2000, "1709", 30);
       },
       7.5, 1.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    // Options changed by one case must not reach the next. The defaults therefore come before
    // antes, which would otherwise lose its own settings.
    AplicaDefaultsParametros();
    Param()->UsarIRRF = true;
    if (c.antes)
      c.antes(*this);
    Base(50, "F1", c.valor, c.receita);
    const Resultado r = Calcula(50);
    EXPECT_EQ(r.erro, QString());
    EXPECT_EQ(r.pessoa, QChar(u'J'));
    EXPECT_EQ(r.valor, Dinheiro(c.esperado));
    EXPECT_EQ(r.deducao, Currency());
    EXPECT_EQ(Coluna(50, "VALORIRRF"), Dinheiro(c.esperado));
    // The stored rate is not checked where both expectations are 0. The 150% case is checked: it
    // gives no tax, yet the rate is written.
    if (c.esperado > 0 || c.aliquota > 0) {
      EXPECT_EQ(Coluna(50, "ALIQUOTA"), Dinheiro(c.aliquota));
    }
  }
  // the value alone, nothing written
  Base(60, "F1", 2000, "1708");
  const auto q = AbreLancamento(60);
  TLancamento semAplicar(q.get());
  // Entries 51 and 50 of the last case are still in the table. The base is 2000 + 500 + 2000 =
  // 4500 and its tax 67.50, less 30 + 7.50 withheld, which leaves 30.
  EXPECT_EQ(semAplicar.ValorIRRF(q.get()), Dinheiro(30));
  EXPECT_EQ(Coluna(60, "VALORIRRF"), Currency());
}

TEST_P(RetencaoIRRF, MissingRevenueCodeStopsOnlyWhenApplied)
{
  Base(50, "F1", 1000, nullptr);
  // The column is set to NULL explicitly, so the test does not depend on how a null pointer was
  // stored by Base.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET CODRECEITA = NULL WHERE IDLAN = 50"), {});
  EXPECT_EQ(Calcula(50).erro,
            QStringLiteral("O código de receita deve ser preenchido para a geração do lançamento de IR"));
  const auto q = AbreLancamento(50);
  TLancamento lan(q.get());
  // Asking for the value alone gives 0 for the same entry, without an exception.
  EXPECT_EQ(lan.ValorIRRF(q.get()), Currency());
}

TEST_P(RetencaoIRRF, PersonOnTheMonthsBands)
{
  TabelasMensais();
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCFO SET NUMDEPENDENTES = 2 WHERE CODCOLIGADA = 1 AND CODCFO = 'C1'"),
                   {});
  // 5000 - 2 x 189.59 = 4620.82 in the fourth band: 4620.82 x 22.5% - 651.73 = 387.95
  Base(70, "C1", 5000, "0588");
  Resultado r = Calcula(70);
  EXPECT_EQ(r.erro, QString());
  EXPECT_EQ(r.pessoa, QChar(u'F'));
  EXPECT_EQ(r.valor, Dinheiro(387.95));
  EXPECT_EQ(r.deducao, Dinheiro(379.18));
  EXPECT_EQ(Coluna(70, "VALORDEDUCAO"), Dinheiro(379.18));
  // A person's tax comes from a band and not from one flat rate, so no rate is stored.
  EXPECT_EQ(Coluna(70, "ALIQUOTA"), Currency());
  EXPECT_EQ(Marcados, QStringList{QStringLiteral("70")});

  // a second entry of the month: the month's base less what was withheld
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET VALORORIGINAL = 3000, VALORIRRF = 100 WHERE IDLAN = 70"), {});
  Base(71, "C1", 2000, "0588");
  r = Calcula(71);
  // The month adds up to 3000 + 2000 = 5000, the same base as before, so the tax is again 387.95;
  // less the 100 withheld on entry 70, it is 287.95.
  EXPECT_EQ(r.valor, Dinheiro(287.95));
  EXPECT_TRUE(Marcados.isEmpty());

  // other deductions of the party and the entry's INSS lower the base
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE FCFO SET NUMDEPENDENTES = 0, VROUTRASDEDUCOESIRRF = 120.82 WHERE "
                                  "CODCOLIGADA = 1 AND CODCFO = 'C1'"),
                   {});
  // Without this delete, entry 70 would still add its 3000 to the month's base.
  ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN WHERE IDLAN = 70"), {});
  ExecSQLCommandDB(Db,
                   QStringLiteral(
                       "UPDATE FLAN SET VALORORIGINAL = 5000, VALORINSS = 258.36, VALORIRRF = 0 WHERE IDLAN = 71"),
                   {});
  r = Calcula(71);
  // 5000 - 120.82 - 258.36 = 4620.82
  EXPECT_EQ(r.valor, Dinheiro(387.95));
  // The INSS of 258.36 lowers the base but is not part of the deduction that is returned.
  EXPECT_EQ(r.deducao, Dinheiro(120.82));
}

// The value per dependent is looked up before the bands. Adding it moves the error on to the
// missing table, and after both failures the entry has no tax stored.
TEST_P(RetencaoIRRF, PersonWithoutTheMonthsTables)
{
  Base(70, "C1", 5000, "0588");
  EXPECT_EQ(Calcula(70).erro,
            QStringLiteral("Verificar existência/vigência de valor fixo para dedução de IRRF por dependente."));
  Insere(QStringLiteral("PVALFIX"), {"CODCOLIGADA", "CODIGO", "INICIOVIGENCIA", "FINALVIGENCIA", "FINALIDADE", "VALOR"},
         {1, QStringLiteral("DEP"), QDate(2026, 1, 1), QDate(2026, 12, 31), 4, 189.59});
  EXPECT_EQ(Calcula(70).erro, QStringLiteral("Verificar existência/vigência da tabela de cálculo de IRRF."));
  EXPECT_EQ(Coluna(70, "VALORIRRF"), Currency());
}

TEST_P(RetencaoIRRF, TypedValueOfAnOpenEntryIsKept)
{
  struct Caso {
    const char* nome;
    double gravado;
    int status, editadoAntes, editadoDepois;
    double esperado;
  };
  // The calculation gives 15 throughout. A stored 12 on an open entry wins and adds 1 to
  // IMPOSTOEDITADO, so 0 becomes 1 and 2 becomes 3. A stored 15 is not taken as typed, and a
  // settled entry (status 1) is calculated again.
  for (const Caso& c : {Caso{"typed on an open entry", 12, 0, 0, 1, 12}, Caso{"INSS edited too", 12, 0, 2, 3, 12},
                        Caso{"equal to the calculation", 15, 0, 0, 0, 15}, Caso{"settled entry", 12, 1, 0, 0, 15}}) {
    SCOPED_TRACE(c.nome);
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    Base(50, "F1", 1000, "1708", c.gravado, c.status, c.editadoAntes);
    EXPECT_EQ(Calcula(50).valor, Dinheiro(c.esperado));
    EXPECT_EQ(Coluna(50, "VALORIRRF"), Dinheiro(c.esperado));
    EXPECT_EQ(AbreLancamento(50)->FieldByName(QStringLiteral("IMPOSTOEDITADO"))->AsInteger(), c.editadoDepois);
  }
}

TEST_P(RetencaoIRRF, BaseEntriesMarkedForTheTaxEntry)
{
  Base(50, "F1", 1000, "1708");
  Base(51, "F1", 200, "1709");
  Base(52, "F1", 300, "ZERO");
  // One TLancamento must serve both steps: AtualizaIRRF collects the entries of the base in
  // LancamentosIRRF, and ProcessaLancamentosIRRF later works from that list and empties it.
  const auto q = AbreLancamento(50);
  TLancamento lan(q.get());
  Currency v, d;
  QChar p;
  lan.AtualizaIRRF(v, d, QDate(), true, p);
  // Entries 50 and 51 share an official code, so the tax is 1200 x 1.5% = 18; the 300 of entry 52
  // is left out.
  EXPECT_EQ(v, Dinheiro(18));
  Base(90, "C1", 18, "0588");
  lan.ProcessaLancamentosIRRF(90);
  EXPECT_TRUE(lan.LancamentosIRRF.isEmpty());
  const auto rel =
      OpenSQLQueryDB(Db,
                     QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = 90 AND TIPOREL = 25 ORDER BY IDLANREL"),
                     {});
  QStringList ids;
  for (rel->First(); !rel->Eof(); rel->Next())
    ids << rel->Fields(0)->AsString();
  EXPECT_EQ(ids, (QStringList{QStringLiteral("50"), QStringLiteral("51")}));
  // The entries linked to the tax entry change from classification 5 to 25, while 52 keeps the 5
  // given by Base.
  for (const auto& [id, classificacao] : {std::pair{50, 25}, std::pair{51, 25}, std::pair{52, 5}})
    EXPECT_EQ(AbreLancamento(id)->FieldByName(QStringLiteral("CLASSIFICACAO"))->AsInteger(), classificacao) << id;
}

TEST_P(RetencaoIRRF, RevenueCodeFromTheParty)
{
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCFO SET CODRECEITA = '1708' WHERE CODCOLIGADA = 1 AND CODCFO = 'F1'"),
                   {});
  struct Caso {
    const char* nome;
    const char* cfo;
    const char* receita;
    bool usarIRRF;
    QVariant esperado;
  };
  for (const Caso& c : {Caso{"empty code from the party", "F1", nullptr, true, QStringLiteral("1708")},
                        Caso{"a code of its own is kept", "F1", "1709", true, QStringLiteral("1709")},
                        Caso{"income tax not in use", "F1", nullptr, false, QVariant()},
                        Caso{"a party without a code", "C1", nullptr, true, QVariant()}}) {
    SCOPED_TRACE(c.nome);
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    Param()->UsarIRRF = c.usarIRRF;
    // The code X is only a placeholder, replaced at once by the case's own value or by a typed
    // null.
    Base(50, c.cfo, 100, "X");
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET CODRECEITA = :1 WHERE IDLAN = 50"),
                     {c.receita ? QVariant(QString::fromLatin1(c.receita)) : QVariant(QMetaType(QMetaType::QString))});
    const auto q = AbreLancamento(50);
    // The dataset must be in edit state, as PreencheCodigoReceita fills a field of it; the Post
    // then stores the code.
    q->Edit();
    TLancamento(q.get()).PreencheCodigoReceita(q.get());
    q->Post();
    const QVariant v = AbreLancamento(50)->FieldByName(QStringLiteral("CODRECEITA"))->Value();
    // Null is compared on its own, because a null and an empty string give the same text.
    EXPECT_EQ(v.isNull(), c.esperado.isNull());
    if (!c.esperado.isNull()) {
      EXPECT_EQ(v.toString(), c.esperado.toString());
    }
  }
}

QX_INSTANTIATE_DB_TEST(RetencaoIRRF);
