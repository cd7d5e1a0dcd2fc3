/*
 * Checks which entries must withhold, which entries of one party share a withholding period, what
 * that period adds up to, and how entries are grouped and released again. The fixture seeds
 * parties, document types and revenue codes, and the tests add entries that mostly differ from a
 * qualifying one in a single respect. Param() carries the on/off switch and the date bases, shared
 * state to be set before the calls. The select, the period condition and the bound values are
 * built by separate functions and must be given the same person kind and date base.
 */
#include "PEuRetencao.h"
#include "TabelasFinanceirasFixture.h"
#include <algorithm>

namespace {

class RetencaoDb : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    CliFor(1, QStringLiteral("PF"), {"PESSOAFISOUJUR"}, {QStringLiteral("F")});
    CliFor(1, QStringLiteral("PJ"), {"PESSOAFISOUJUR", "OPTANTEPELOSIMPLES"}, {QStringLiteral("J"), 0});
    CliFor(1, QStringLiteral("SIMPLES"), {"PESSOAFISOUJUR", "OPTANTEPELOSIMPLES"}, {QStringLiteral("J"), 1});
    for (auto [tdo, classe] : {std::pair{"SERV", 5}, std::pair{"AUT", 10}, std::pair{"DEV", 4}})
      Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "EDEVOLUCAO"}, {1, QString::fromLatin1(tdo), classe});
    // R1 and R2 share an official code and R3 does not, so the period test can tell matching by
    // official code from matching by revenue code.
    for (auto [r, o] : {std::pair{"R1", "1708"}, std::pair{"R2", "1708"}, std::pair{"R3", "9999"}})
      Insere(QStringLiteral("FIRRF"), {"CODRECEITA", "CODRECEITAOFICIAL", "ALIQUOTA"},
             {QString::fromLatin1(r), QString::fromLatin1(o), 1.5});
    Param()->UsarIRRF = true;
  }
  // A payable withholding entry of the customer/supplier issued on Emissao.
  void Retencao(int IdLan, const char* CodCfo, const QDate& Emissao, int Classificacao = 5, const char* Receita = "R1",
                int Status = 0, const QVariant& Contabil = {})
  {
    // The defaults describe an entry that qualifies, so a test can change one argument and see its
    // effect. The due date lies 30 days after issue, 16 June for 17 May, so reading the wrong date
    // column would move the entry to another month.
    Lancamento(IdLan,
               {"PAGREC", "STATUSLAN", "NFOUDUP", "CODTDO", "CODCOLCFO", "CODCFO", "CODMOEVALORORIGINAL",
                "CLASSIFICACAO", "CODRECEITA", "DATAEMISSAO", "DATAVENCIMENTO", "DATACONTABILIZ"},
               {2, Status, 0, QStringLiteral("SERV"), 1, QString::fromLatin1(CodCfo), QStringLiteral("R$"),
                Classificacao, QString::fromLatin1(Receita), QDateTime(Emissao, QTime(0, 0)),
                QDateTime(Emissao.addDays(30), QTime(0, 0)), Contabil});
  }
  QStringList Periodo(int IdLan)
  {
    // The old item must not survive: the call replaces the list's contents. The sort is by number
    // because as text "11" would come before "7".
    QStringList lista{QStringLiteral("velho")};
    ListaLanRetencaoPeriodo(AbreLancamento(IdLan).get(), lista);
    std::sort(lista.begin(), lista.end(), [](const QString& A, const QString& B) { return A.toInt() < B.toInt(); });
    return lista;
  }
};

}  // namespace

TEST_P(RetencaoDb, WhichEntriesRequireWithholding)
{
  Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('US$', 'Dólar')");
  // A case starts from a payable of PJ and changes at most one column. With apenasPessoaFisica
  // set, the company drops out and the person stays. Document class 4 is refused, while 5 (SERV,
  // the default) and 10 pass.
  struct Caso {
    const char* descricao;
    const char* coluna;
    QVariant valor;
    bool apenasPessoaFisica, exige;
  } casos[] = {
      {"company", nullptr, {}, false, true},
      {"company at settlement", nullptr, {}, true, false},
      {"person at settlement", "CODCFO", QStringLiteral("PF"), true, true},
      {"simplified regime", "CODCFO", QStringLiteral("SIMPLES"), false, false},
      {"receivable", "PAGREC", 1, false, false},
      {"foreign currency", "CODMOEVALORORIGINAL", QStringLiteral("US$"), false, false},
      {"returns document", "CODTDO", QStringLiteral("DEV"), false, false},
      {"class 10 document", "CODTDO", QStringLiteral("AUT"), false, true},
      {"grouped into an invoice", "NFOUDUP", 1, false, false},
      {"the invoice's entry", "NFOUDUP", 2, false, true},
  };
  int id = 100;
  for (const Caso& c : casos) {
    Retencao(id, "PJ", QDate(2007, 5, 17));
    // A column name cannot be a bound parameter, so it goes into the SQL text; the value and the
    // entry number are bound.
    if (c.coluna)
      Exec(QStringLiteral("UPDATE FLAN SET %1 = :1 WHERE IDLAN = :2").arg(QLatin1String(c.coluna)), {c.valor, id});
    EXPECT_EQ(ExigeRetencaoCliFor(AbreLancamento(id).get(), nullptr, c.apenasPessoaFisica), c.exige) << c.descricao;
    ++id;
  }
  // an invoice's entry withholds only with a generating classification
  Retencao(200, "PJ", QDate(2007, 5, 17), 0);
  Exec("UPDATE FLAN SET NFOUDUP = 2 WHERE IDLAN = 200");
  EXPECT_FALSE(ExigeRetencaoCliFor(AbreLancamento(200).get(), nullptr, false));
  // the related entry of a type-11 relation does not withhold
  Retencao(201, "PJ", QDate(2007, 5, 17));
  EXPECT_TRUE(ExigeRetencaoCliFor(AbreLancamento(201).get(), nullptr, false));
  Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 100, 201, 11});
  EXPECT_FALSE(ExigeRetencaoCliFor(AbreLancamento(201).get(), nullptr, false));
  // Entry 100 required withholding in the first case, so it is the switch that turns the answer
  // here.
  Param()->UsarIRRF = false;
  EXPECT_FALSE(ExigeRetencaoCliFor(AbreLancamento(100).get(), nullptr, false));
  // the person kind and regime read from the dataset when it has them
  auto q = OpenSQLQueryDB(Db,
                          QStringLiteral("SELECT L.*, 'J' AS PESSOAFISOUJUR, 1 AS OPTANTEPELOSIMPLES FROM FLAN L "
                                         "WHERE L.IDLAN = 100"),
                          {});
  // The party row of PJ holds 0 for the regime, so true can come just from the literal columns of
  // this query. Without them the party is looked up and the answer is false.
  EXPECT_TRUE(OptanteSimplesPJ(q.get()));
  EXPECT_FALSE(OptanteSimplesPJ(AbreLancamento(100).get()));
}

TEST_P(RetencaoDb, PeriodOfPersonsAndCompanies)
{
  Param()->DataGeracaoIRRF = 1;
  Param()->DataGeracaoIRRFPJ = 1;
  // a person: the month of the issue date, grouped entries included, cancelled ones not
  Retencao(1, "PF", QDate(2007, 5, 17));
  Retencao(2, "PF", QDate(2007, 5, 1), 30);
  Retencao(3, "PF", QDate(2007, 5, 31), 10);
  Retencao(4, "PF", QDate(2007, 6, 1));
  Retencao(5, "PF", QDate(2007, 5, 20), 5, "R1", 2);
  Retencao(6, "PF", QDate(2007, 5, 20), 0);
  Retencao(7, "PJ", QDate(2007, 5, 17));
  // Entries 2 and 3 lie on 1 and 31 May, so both ends of the month count. 4 falls in June, 5 has
  // status 2, 6 has classification 0 and 7 belongs to another party.
  EXPECT_EQ(Periodo(1), (QStringList{"1", "2", "3"}));
  // a company: the day alone, revenue codes of the same official code, not grouped ones
  Retencao(11, "PJ", QDate(2007, 5, 17), 10, "R2");
  Retencao(12, "PJ", QDate(2007, 5, 17), 5, "R3");
  Retencao(13, "PJ", QDate(2007, 5, 17), 25);
  Retencao(14, "PJ", QDate(2007, 5, 18));
  // 11 joins because R2 has the same official code as R1. 12 has another official code, 14 is a
  // day later, and 13 has classification 25, which is accepted for persons but not for companies.
  EXPECT_EQ(Periodo(7), (QStringList{"7", "11"}));
  // accounting date base: the accounting date, else the issue date, the period twice
  Param()->DataGeracaoIRRF = 3;
  Exec("UPDATE FLAN SET DATACONTABILIZ = :1 WHERE IDLAN = 4", {QDateTime(QDate(2007, 5, 2), QTime(0, 0))});
  Exec("UPDATE FLAN SET DATACONTABILIZ = :1 WHERE IDLAN = 3", {QDateTime(QDate(2007, 6, 2), QTime(0, 0))});
  // 4 was issued in June but is accounted on 2 May, so it comes in; 3 leaves with its accounting
  // date of 2 June. 1 and 2 have no accounting date and stay by their issue date.
  EXPECT_EQ(Periodo(1), (QStringList{"1", "2", "4"}));
  QVariantList valores;
  ParametrosSqlRetencao(valores, 1, 1, QStringLiteral("PF"), QString(), QDate(2007, 5, 1), QDate(2007, 5, 31),
                        QStringLiteral("F"), 3);
  // Three values name the company, the party's company and its code; then come four
  // classifications, the excluded status 2 and two pairs of dates, 3 + 4 + 1 + 4 = 12. No revenue
  // code is bound for a person. The order has to follow the placeholders of the period query.
  EXPECT_EQ(valores.size(), 12);
  EXPECT_EQ(valores.mid(3), (QVariantList{5, 10, 25, 30, 2, QDate(2007, 5, 1), QDate(2007, 5, 31), QDate(2007, 5, 1),
                                          QDate(2007, 5, 31)}));
  valores = {QStringLiteral("antes")};
  ParametrosSqlRetencao(valores, 1, 0, QStringLiteral("PJ"), QStringLiteral("R1"), QDate(2007, 5, 17),
                        QDate(2007, 5, 17), QStringLiteral("J"), 1);
  // Values are appended and the list is not cleared, so a caller reusing one must empty it first.
  // A company binds its revenue code and just the classifications 5 and 10.
  EXPECT_EQ(valores, (QVariantList{QStringLiteral("antes"), 1, 0, QStringLiteral("PJ"), QStringLiteral("R1"), 5, 10, 2,
                                   QDate(2007, 5, 17), QDate(2007, 5, 17)}));
}

TEST(Retencao, DateConditionOfThePeriodQuery)
{
  EXPECT_EQ(CondicaoDataRetencao(1, 0, 0, false), "DATAEMISSAO BETWEEN :dtInicioMes AND :dtFimMes ");
  // A base without a rule of its own, such as 9, falls back to the issue date.
  EXPECT_EQ(CondicaoDataRetencao(9, 0, 0, false), "DATAEMISSAO BETWEEN :dtInicioMes AND :dtFimMes ");
  EXPECT_EQ(CondicaoDataRetencao(2, 7, 0, false), "DATAVENCIMENTO BETWEEN :dtInicioMes AND :dtFimMes AND IDMOV <> 7");
  EXPECT_EQ(CondicaoDataRetencao(4, 0, 0, false),
            "( (NFOUDUP <> 1 AND STATUSLAN <> 3 AND DATABAIXA BETWEEN :dtInicioMes AND :dtFimMes) )");
  // Entry 15 is added with OR when the flag is true and taken out with AND when it is false; 0
  // does neither. The outer parentheses matter because AND binds tighter than OR: without them the
  // OR would escape conditions joined in front of it.
  EXPECT_EQ(
      CondicaoDataRetencao(4, 0, 15, true),
      "( (NFOUDUP <> 1 AND STATUSLAN <> 3 AND DATABAIXA BETWEEN :dtInicioMes AND :dtFimMes)  OR FLAN.IDLAN = 15) ");
  EXPECT_EQ(
      CondicaoDataRetencao(4, 0, 15, false),
      "( (NFOUDUP <> 1 AND STATUSLAN <> 3 AND DATABAIXA BETWEEN :dtInicioMes AND :dtFimMes)  AND FLAN.IDLAN <> 15) ");
  QString sql;
  SelectLanRetencao(QStringLiteral("J"), sql);
  EXPECT_EQ(sql, "SELECT FLAN.IDLAN FROM   FLAN (NOLOCK), FIRRF (NOLOCK) ");
  // The string still holds the company form, and none of it remains afterwards: the text is
  // replaced. FIRRF is read for companies, whose revenue codes are matched by official code.
  SelectLanRetencao(QStringLiteral("F"), sql);
  EXPECT_EQ(sql, "SELECT FLAN.IDLAN FROM   FLAN (NOLOCK) ");
}

TEST_P(RetencaoDb, SumsOfThePeriod)
{
  Param()->DataGeracaoIRRFPJ = 4;
  Retencao(1, "PJ", QDate(2007, 5, 17));
  Retencao(2, "PJ", QDate(2007, 5, 17), 10, "R2");
  Retencao(3, "PJ", QDate(2007, 5, 17));
  // There is no WHERE, so all three entries get these amounts and are settled on 20 May, a
  // different day from their issue on 17 May.
  Exec("UPDATE FLAN SET VALORORIGINAL = 1000, VALORBASEIRRF = 100, VALORIRRF = 15, VALORINSS = 0, DATABAIXA = :1",
       {QDateTime(QDate(2007, 5, 20), QTime(0, 0))});
  Exec("UPDATE FLAN SET STATUSLAN = 3 WHERE IDLAN = 3");  // settled by agreement: left out
  QString sql;
  SelectSomaRetencao(QStringLiteral("J"), sql);
  sql += SqlLanCliForPeriodo(QStringLiteral("J"), 4, 0, 0, false);
  QVariantList valores;
  ParametrosSqlRetencao(valores, 1, 1, QStringLiteral("PJ"), QStringLiteral("R1"), QDate(2007, 5, 20),
                        QDate(2007, 5, 20), QStringLiteral("J"), 4);
  auto q = OpenSQLQueryDB(Db, sql, valores);
  // Entries 1 and 2 remain: 2 x 1000 here and 2 x 15 in the next field.
  EXPECT_DOUBLE_EQ(q->Fields(0)->AsFloat(), 2000);
  EXPECT_DOUBLE_EQ(q->Fields(1)->AsFloat(), 30);
  EXPECT_EQ(q->Fields(3)->AsInteger(), 2);
  EXPECT_DOUBLE_EQ(q->Fields(4)->AsFloat(), 30);
  // the entry itself joins the sum, or is left out of it
  sql.clear();
  SelectSomaRetencao(QStringLiteral("J"), sql);
  // The same values serve all three queries because the entry number is written into the SQL text
  // and not bound. Leaving out 2 leaves entry 1 alone; adding 3 brings it in despite its status,
  // for a count of 3.
  auto sem = OpenSQLQueryDB(Db, sql + SqlLanCliForPeriodo(QStringLiteral("J"), 4, 0, 2, false), valores);
  EXPECT_EQ(sem->Fields(3)->AsInteger(), 1);
  auto com = OpenSQLQueryDB(Db, sql + SqlLanCliForPeriodo(QStringLiteral("J"), 4, 0, 3, true), valores);
  EXPECT_EQ(com->Fields(3)->AsInteger(), 3);
}

TEST_P(RetencaoDb, GroupingAndUndoing)
{
  Retencao(1, "PF", QDate(2007, 5, 17), 5);
  Retencao(2, "PF", QDate(2007, 5, 17), 10);
  Retencao(3, "PF", QDate(2007, 5, 17), 0);
  const auto classe = [&](int Id) { return Valor("SELECT CLASSIFICACAO FROM FLAN WHERE IDLAN = :1", {Id}).toInt(); };
  const auto relacoes = [&] { return Valor("SELECT COUNT(*) FROM FRELLAN WHERE TIPOREL = 25 AND IDLAN = 1").toInt(); };
  // The arguments are the entry to group, the main entry and whether to undo. Classification 10
  // becomes 30 and 0 stays as it is, but both entries get a type 25 relation with entry 1 as
  // origin.
  AgrupaRetencaoLan(2, 1, false);
  AgrupaRetencaoLan(3, 1, false);
  EXPECT_EQ(classe(2), 30);
  EXPECT_EQ(classe(3), 0);
  EXPECT_EQ(relacoes(), 2);
  EXPECT_EQ(Valor("SELECT IDLANREL FROM FRELLAN WHERE IDLANREL = 2 AND TIPOREL = 25").toInt(), 2);
  // One undo naming entry 2 removes both type 25 relations of entry 1, the one to entry 3
  // included, and turns 30 back into 10.
  AgrupaRetencaoLan(2, 1, true);
  EXPECT_EQ(classe(2), 10);
  EXPECT_EQ(classe(1), 5);
  EXPECT_EQ(relacoes(), 0);
}

QX_INSTANTIATE_DB_TEST(RetencaoDb);
