/*
 * Runs the accounting generator TContabil over a small in-memory document and compares the debit,
 * credit and apportionment lines it writes with figures worked out by hand. Events, accounts and
 * default rows are inserted through SQL, while the document, its items and the result lines live
 * in client datasets owned by the fixture. A test normally inserts its event, binds the datasets
 * with Liga, runs GeraContabilidadeNF and reads the lines back. Binding also hooks the datasets'
 * own events, so lines typed in by hand get the same ids and checks as generated ones. Bindings
 * nest, and a Finaliza releases one level.
 */
#include "MDContabParam.h"
#include "MDContabil.h"
#include "ModuleSession.h"
#include "QXSBDE.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// A movement generator over in-memory datasets: a formula code names a field of the
// dataset it is evaluated on ("LIQ": the header's accounting value).
class TContabilTeste : public TContabil {
public:
  TContabilTeste()
      : TContabil(QStringLiteral("DATACONTABILIZACAO;CODCOLCFO;CODCFO;IDNAT;IDPRD;CODTRB;CODRPR;CODFILIAL;"
                                 "CODFILIALDESTINO;CODDEPARTAMENTO;CODCCUSTO;CODTB1FAT;CODTB2FAT;CODTB3FAT;CODTB4FAT;"
                                 "CODTB5FAT;CODTB2PCN;IDMOV;IDMOVCONT;VALORLIQUIDO;CONTABILIZADOPORTOTAL;CODCXA;"
                                 "CODCOLCXA;;IDCNT;;;;;;;;;"),
                  1)
  {}
  // Makes one event current without generating anything. Tests that post lines by hand or call
  // ValorAceito directly need it, because they do not go through GeraContabilidadeNF with an event
  // code.
  void UsaEvento(int Cod)
  {
    AbreFQEvC();
    FiltraFQEvc(Cod);
  }

protected:
  void GetCampoNumero(QString& Campo) override { Campo = QStringLiteral("NUMEROMOV"); }
  void ObtemValorCampo(const QString&, QString& Valor) override { Valor.clear(); }
  void ObtemValorFormula(const QString& CodFrm, int, Currency& Valor, TDataSet* DataSet) override
  {
    Valor = CodFrm == u"LIQ" ? DataSets().Cabecalho->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency()
                             : DataSet->FieldByName(CodFrm)->AsCurrency();
  }
  void SelecionaCampoValor(TDataSet*) override {}
};

// Returns an open, empty dataset owned by the caller. The field definitions must be complete
// before CreateDataSet, which builds the fields from them. Strings get a width of 250, and the
// other types take size 0.
std::unique_ptr<TClientDataSet> ContabilDataSet(const std::vector<std::pair<const char*, TFieldType>>& Campos)
{
  auto d = std::make_unique<TClientDataSet>();
  for (const auto& [nome, tipo] : Campos)
    d->FieldDefs()->Add(QString::fromLatin1(nome), tipo, tipo == ftString ? 250 : 0);
  d->CreateDataSet();
  return d;
}

// One row of TITMEVC as Evento writes it. The members are filled by position in the tests' brace
// lists, so a change of order here silently changes the meaning of those lists.
struct ContabilEventoItem {
  int Tipo;  // 1 debit, 2 credit
  int Origem;  // ORIGEMCONTA
  const char* Conta;  // own account, or nullptr
  // Which set of default accounts to search when the item has no account of its own. The tests use
  // 1 for the customer, 4 for the branch and 5 for the product; items with their own account pass
  // 0.
  int DefaultConta;
  const char* Incidencia;
  // In percent, not as a fraction: 33.33 on a value of 1000 gives 333.3. Formula-mode items leave
  // it at 0.
  double Percentual;
  // Passed to ObtemValorFormula in formula mode; nullptr is stored as NULL.
  const char* Formula;
};

}  // namespace

// A movement of company 1, branch 1, with its items, result lines and apportionments bound
// to a test generator.
class Contabil : public ModuleSession {
protected:
  void SetUp() override
  {
    // The base setup comes first because the table check and the inserts below work on its
    // database.
    ModuleSession::SetUp();
    const std::pair<const char*, const char*> tabelas[] = {
        {"TFILCONT",
         "CREATE TABLE TFILCONT (CODCOLIGADA SMALLINT NOT NULL, IDFILCONT INTEGER NOT NULL, TIPO SMALLINT, CODCOLCONTA "
         "SMALLINT, CODCONTA VARCHAR(40), PERCENTUAL NUMERIC(15,4), CODFILIAL SMALLINT, CODDEPARTAMENTO VARCHAR(25), "
         "CODCCUSTO VARCHAR(25), CODHISTP VARCHAR(10), COMPLHISTORICO VARCHAR(250), CLASSCONTA VARCHAR(10), PRIMARY "
         "KEY (CODCOLIGADA, IDFILCONT))"},
    };
    // The table is created just when it is missing, so the fixture also works on a schema that
    // already has it.
    for (const auto& [nome, ddl] : tabelas)
      if (!ExisteTabela(Db, QString::fromLatin1(nome)))
        Exec(QString::fromLatin1(ddl));
    // The accounting parameters are shared state reached through a reference, not a member of the
    // fixture. They are reset here and again in TearDown so that a test which makes cost centres
    // mandatory does not affect the next one.
    ParametrosContabeis() = TRegParams();
    Mov = ContabilDataSet({{"CODCOLIGADA", ftInteger},
                           {"IDMOV", ftInteger},
                           {"CODFILIAL", ftInteger},
                           {"CODCOLCFO", ftInteger},
                           {"CODCFO", ftString},
                           {"CODDEPARTAMENTO", ftString},
                           {"CODCCUSTO", ftString},
                           {"VALORLIQUIDO", ftCurrency},
                           {"FRETE", ftCurrency}});
    // Values go in by field position: movement 500 of company 1, branch 1, customer C01, no
    // department or cost centre, accounting value 1000 and freight 0. Expected figures in tests
    // that leave the header alone start from that 1000.
    Mov->AppendRecord({1, 500, 1, 1, QStringLiteral("C01"), QVariant(), QVariant(), 1000.0, 0.0});
    Itens = ContabilDataSet({{"CODCOLIGADA", ftInteger},
                             {"IDMOV", ftInteger},
                             {"NSEQITMMOV", ftInteger},
                             {"IDPRD", ftInteger},
                             {"VALOR", ftCurrency}});
    const std::vector<std::pair<const char*, TFieldType>> linha = {
        {"CODCOLIGADA", ftInteger}, {"IDMOVCONT", ftInteger},      {"IDMOV", ftInteger},
        {"TIPO", ftInteger},        {"CODCOLCONTA", ftInteger},    {"CODCONTA", ftString},
        {"CODFILIAL", ftInteger},   {"CODDEPARTAMENTO", ftString}, {"CODCCUSTO", ftString},
        {"CODHISTP", ftString},     {"COMPLHISTORICO", ftString},  {"VALOR", ftCurrency}};
    // Both sides share one layout, which lets NovaLinha and Linhas work on either of them.
    Debito = ContabilDataSet(linha);
    Credito = ContabilDataSet(linha);
    // Rows hang on a debit or credit line through IDMOVCONT and TIPO; CODCONTAGER is the
    // management account that receives the part.
    Rateio = ContabilDataSet({{"CODCOLIGADA", ftInteger},
                              {"IDMOVCONT", ftInteger},
                              {"IDMOV", ftInteger},
                              {"TIPO", ftInteger},
                              {"CODCOLCONTA", ftInteger},
                              {"CODCONTA", ftString},
                              {"CODCOLCONTAGER", ftInteger},
                              {"CODCONTAGER", ftString},
                              {"VALOR", ftCurrency}});
    // A row carries its share as PERCENTUAL or as VALOR. The generator's CCustoPorPercentual
    // chooses which one is read, and tests leave the other null.
    RatCCusto = ContabilDataSet({{"CODCOLIGADA", ftInteger},
                                 {"IDMOV", ftInteger},
                                 {"CODCCUSTO", ftString},
                                 {"PERCENTUAL", ftFloat},
                                 {"VALOR", ftCurrency}});
    RatCCustoItm = ContabilDataSet({{"CODCOLIGADA", ftInteger},
                                    {"IDMOV", ftInteger},
                                    {"NSEQITMMOV", ftInteger},
                                    {"CODCCUSTO", ftString},
                                    {"PERCENTUAL", ftFloat},
                                    {"VALOR", ftCurrency}});
    // The RATEIO flag separates the two accounts: 1.1.01 requires apportionment and 2.1.01 does
    // not. Tests that are not about apportionment therefore post to 2.1.01.
    Exec(
        QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1.01', '1'), (1, '2.1.01', "
                       "'0')"));
    // the branch and accounts of the branch's default lines
    Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')"));
    Exec(
        QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA) VALUES (1, '2.1.02'), (1, '2.1.03'), (1, '2.1.04'), "
                       "(1, '3.9.01')"));
    // The generator starts unbound. Each test calls Liga itself, after installing its own handlers
    // or changing the header where it needs to.
    G = std::make_unique<TContabilTeste>();
  }
  void TearDown() override
  {
    // Many tests end while still bound, so the remaining levels are released here. The pointer can
    // be null, since the binding test destroys the generator itself.
    if (G)
      while (G->Aninhamento() > 0)
        G->Finaliza();
    G.reset();
    ParametrosContabeis() = TRegParams();
    ModuleSession::TearDown();
  }
  // Binds the fixture's datasets, with Mov as header unless another one is given. Each call adds
  // one nesting level that a Finaliza must undo. The generator receives plain pointers, so the
  // datasets stay owned by the fixture or the caller.
  void Liga(TDataSet* Cabecalho = nullptr)
  {
    TDataSetsContabil d;
    d.Cabecalho = Cabecalho ? Cabecalho : Mov.get();
    d.Itens = Itens.get();
    d.Debito = Debito.get();
    d.Credito = Credito.get();
    d.RateioDebito = Rateio.get();
    d.RatCCustoMov = RatCCusto.get();
    d.RatCCustoItm = RatCCustoItm.get();
    G->Inicializa(true, 1, d);
  }
  // An event and its items; the event's flags as columns.
  void Evento(int Cod, const QList<QPair<const char*, int>>& Colunas, const std::vector<ContabilEventoItem>& Itens)
  {
    // Company, code and name are fixed columns. The flags a test cares about are appended to the
    // statement, and flags it does not name are left to the table's defaults.
    QString cols = QStringLiteral("CODCOLIGADA, CODEVENTO, NOME");
    QString vals = QStringLiteral(":1, :2, 'Evento'");
    // Starts with the two values already numbered in the text, so the next placeholder is the list
    // size plus one: the first flag becomes :3, the second :4. The number must be taken before the
    // value is appended.
    QVariantList v{1, Cod};
    for (const auto& [c, x] : Colunas) {
      cols += QStringLiteral(", ") + QLatin1String(c);
      vals += QStringLiteral(", :%1").arg(v.size() + 1);
      v << x;
    }
    Exec(QStringLiteral("INSERT INTO TEVENTOSCONT (%1) VALUES (%2)").arg(cols, vals), v);
    // Items are numbered from 1 in list order. Tests rely on this when they later update TITMEVC
    // by NUMEROINTERNO or attach management accounts to an item.
    int n = 0;
    // Tipo is written twice, as the side of the line and as the origin of the default, so a debit
    // item looks for default rows of TIPO 1 and a credit item for those of TIPO 2. Without an
    // account, both its company and its code are stored as NULL.
    for (const ContabilEventoItem& i : Itens)
      Exec(QStringLiteral("INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, TIPOLANCAMENTO, ORIGEMCONTA, "
                          "CODCOLCONTA, CODCONTA, DEFAULTCONTA, ORIGEMDEFAULT, INCIDENCIA, PERCENTUAL, CODFRM) VALUES "
                          "(1, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11)"),
           {Cod, ++n, i.Tipo, i.Origem, i.Conta ? QVariant(1) : QVariant(),
            i.Conta ? QVariant(QString::fromLatin1(i.Conta)) : QVariant(), i.DefaultConta, i.Tipo,
            QString::fromLatin1(i.Incidencia), i.Percentual,
            i.Formula ? QVariant(QString::fromLatin1(i.Formula)) : QVariant()});
  }
  // The lines of a side as "account branch cost-centre value".
  static QStringList Linhas(TDataSet* D)
  {
    // Walks the dataset and leaves the cursor at the end, so a caller that needs a particular line
    // must position it again. A null cost centre becomes an empty text, which is why expected
    // lines such as "2.1.01 1  333.3" hold two spaces.
    QStringList r;
    for (D->First(); !D->Eof(); D->Next())
      r << QStringLiteral("%1 %2 %3 %4")
               .arg(D->FieldByName(QStringLiteral("CODCONTA"))->AsString(),
                    D->FieldByName(QStringLiteral("CODFILIAL"))->AsString(),
                    D->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(),
                    D->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToString());
    return r;
  }
  // Posts a line the way a user's entry would. Append triggers the new-record handler, which under
  // a binding fills id, movement, type and branch; Post triggers the checks. When Post raises, the
  // record is still in insert and the caller must cancel it before going on.
  void NovaLinha(TDataSet* D, const char* Conta, double Valor, const QVariant& CCusto = QVariant())
  {
    D->Append();
    D->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
    D->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QString::fromLatin1(Conta));
    D->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(Valor);
    D->FieldByName(QStringLiteral("CODCCUSTO"))->SetValue(CCusto);
    D->Post();
  }

  std::unique_ptr<TClientDataSet> Mov, Itens, Debito, Credito, Rateio, RatCCusto, RatCCustoItm;
  // Declared after the datasets so that it is destroyed before them: its destructor still has to
  // give their handlers back if it is bound.
  std::unique_ptr<TContabilTeste> G;
};

// Rounding half away from zero or truncation, and which values a line may take.
TEST_P(Contabil, RoundsAndAcceptsValues)
{
  // Ties move away from zero on both signs, 0.125 to 0.13 and -0.125 to -0.13. Truncation drops
  // the third decimal towards zero, so 0.129 gives 0.12 and -0.019 gives -0.01, not -0.02.
  struct Caso {
    double Valor;
    bool Trunca;
    const char* Esperado;
  } const casos[] = {
      {0.125, false, "0.13"}, {-0.125, false, "-0.13"}, {0.005, false, "0.01"}, {-0.005, false, "-0.01"},
      {0.124, false, "0.12"}, {0.129, true, "0.12"},    {0.019, true, "0.01"},  {-0.019, true, "-0.01"},
  };
  for (const Caso& c : casos) {
    G->Trunca = c.Trunca;
    EXPECT_EQ(G->Arredonda(Currency(c.Valor)).ToString(), QLatin1String(c.Esperado)) << c.Valor;
  }
  // Trunca stays set on the generator, and the last cases above turned it on.
  G->Trunca = false;

  Evento(1, {{"PERMITEVALORZERO", 0}}, {});
  Evento(2, {{"PERMITEVALORZERO", 1}}, {});
  // The flag moves the limit by exactly one value: zero is refused under event 1 and accepted
  // under event 2. Negative values are refused under both, -0.01 under the first and -5 under the
  // second.
  struct Aceite {
    int Evento;
    double Valor;
    bool Aceito;
  } const aceites[] = {{1, 0.01, true}, {1, 0, false}, {2, 0, true}, {1, -0.01, false}, {2, -5, false}};
  Liga();
  for (const Aceite& a : aceites) {
    SCOPED_TRACE(a.Valor);
    G->UsaEvento(a.Evento);
    EXPECT_EQ(G->ValorAceito(Currency(a.Valor)), a.Aceito);
    // a line of that value posts only when accepted, and stays in insert otherwise
    const QString erro = Erro([&] { NovaLinha(Debito.get(), "2.1.01", a.Valor); });
    EXPECT_EQ(erro, a.Aceito ? QString() : QStringLiteral("Valor do lançamento contábil deve ser maior que zero!"));
    if (!a.Aceito) {
      // Cancel takes the refused line out of insert, so the next case starts its own Append from a
      // clean state.
      EXPECT_EQ(Debito->State(), dsInsert);
      Debito->Cancel();
    }
  }
}

// Nested bindings intercept once and give the caller's handlers back at the last release.
TEST_P(Contabil, BindingInterceptsAndGivesTheHandlersBack)
{
  Evento(1, {{"PERMITEVALORZERO", 0}}, {});
  // The counter stands at 41, so the first line numbered by the binding gets 42.
  Exec(
      QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', "
                     "'IDMOVCONT', 41)"));
  int antesPost = 0, novos = 0, rolagens = 0, validados = 0;
  // Counters show whether the caller's handlers still run while the generator has its own in
  // place, and how often.
  Debito->BeforePost = [&](TDataSet*) { ++antesPost; };
  Debito->OnNewRecord = [&](TDataSet*) { ++novos; };
  Debito->AfterScroll = [&](TDataSet*) { ++rolagens; };
  // Field events are intercepted as well as dataset events, so the chaining of OnValidate is
  // checked separately.
  Rateio->FieldByName(QStringLiteral("VALOR"))->OnValidate = [&](TField*) { ++validados; };
  Credito->OnNewRecord = [](TDataSet* D) { D->FieldByName(QStringLiteral("IDMOVCONT"))->SetAsInteger(7); };

  // Bound twice on purpose. If the second call hooked the datasets again, the caller's handler
  // would run twice for one Append and the count of 1 below would fail.
  Liga();
  Liga();
  EXPECT_EQ(G->Aninhamento(), 2);
  G->UsaEvento(1);
  Debito->Append();
  EXPECT_EQ(novos, 1);
  EXPECT_EQ(Debito->FieldByName(QStringLiteral("IDMOVCONT"))->AsInteger(), 42);
  EXPECT_EQ(Debito->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 500);
  EXPECT_EQ(Debito->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 1);
  EXPECT_EQ(Debito->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 1);
  // No value has been set either, yet the message is about the account: that check comes before
  // the one on the value. The caller's BeforePost has run even though the line was refused.
  EXPECT_EQ(Erro([&] { Debito->Post(); }), QStringLiteral("Nenhuma conta contábil informada!"));
  EXPECT_EQ(antesPost, 1);
  // The failed Post left the line in insert, so it can be corrected and posted again. With the
  // account present, the missing branch is the next thing refused.
  Debito->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QStringLiteral("2.1.01"));
  Debito->FieldByName(QStringLiteral("CODFILIAL"))->Clear();
  EXPECT_EQ(Erro([&] { Debito->Post(); }), QStringLiteral("Nenhuma filial informada!"));
  Debito->Cancel();
  // an id the caller's own handler set is kept
  Credito->Insert();
  EXPECT_EQ(Credito->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 2);
  // The binding takes a number just when the field is still empty. The next debit line below gets
  // 43, which shows that this line used none from the counter and that the cancelled 42 is not
  // handed out again.
  EXPECT_EQ(Credito->FieldByName(QStringLiteral("IDMOVCONT"))->AsInteger(), 7);
  Credito->Cancel();
  Debito->Append();
  EXPECT_EQ(Debito->FieldByName(QStringLiteral("IDMOVCONT"))->AsInteger(), 43);
  Debito->Cancel();
  Rateio->Append();
  Rateio->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(1);
  EXPECT_EQ(validados, 1);
  EXPECT_EQ(Rateio->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 500);
  EXPECT_EQ(Erro([&] { Rateio->Post(); }), QStringLiteral("Nenhuma conta contábil de rateio informada!"));
  Rateio->Cancel();

  // One release of two leaves the interception in place, so a line without account is still
  // refused.
  G->Finaliza();
  EXPECT_EQ(G->Aninhamento(), 1);
  EXPECT_EQ(Erro([&] { NovaLinha(Debito.get(), "", 5); }), QStringLiteral("Nenhuma conta contábil informada!"));
  Debito->Cancel();
  G->Finaliza();
  EXPECT_EQ(G->Aninhamento(), 0);
  EXPECT_EQ(G->DataSets().Debito, nullptr);

  // the caller's own handlers alone, as before the binding
  antesPost = novos = rolagens = validados = 0;
  // This line has no account and a value of zero, both refused under a binding. It posts now, and
  // its id stays null because nothing fills it any more.
  NovaLinha(Debito.get(), "", 0);
  EXPECT_EQ(antesPost, 1);
  EXPECT_EQ(novos, 1);
  EXPECT_TRUE(Debito->FieldByName(QStringLiteral("IDMOVCONT"))->IsNull());
  Debito->First();
  // At least one, because the test does not depend on how many scroll events the dataset raises
  // for Append, Post and First.
  EXPECT_GE(rolagens, 1);
  Rateio->Append();
  Rateio->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(0);
  Rateio->Post();
  EXPECT_EQ(validados, 1);
  // Releasing when nothing is bound has no effect: the level stays at 0 and does not turn
  // negative.
  G->Finaliza();
  EXPECT_EQ(G->Aninhamento(), 0);

  // a generator that goes while bound gives the handlers back too
  Liga();
  // Destroys the generator without a Finaliza. The same invalid line must then post with the
  // caller's handler alone; a handler left behind would refuse it or call into a destroyed object.
  G.reset();
  antesPost = 0;
  NovaLinha(Debito.get(), "", 0);
  EXPECT_EQ(antesPost, 1);
}

// The check of a set of lines, with the messages of each mismatch.
TEST_P(Contabil, ChecksBalanceAndApportionment)
{
  // Zero is allowed because the last case needs a posted debit line of value 0.
  Evento(1, {{"PERMITEVALORZERO", 1}}, {});
  struct Caso {
    const char* Nome;
    std::vector<std::pair<const char*, double>> Debitos, Creditos;
    std::vector<double> Rateios;  // of the first debit line
    bool CCustoObrigatorio;
    const char* Erro;
    // Compared just when no error is expected: 1 for sides that close, 2 when one side has no
    // lines and the totals are still equal.
    int Resultado;
  } const casos[] = {
      {"balanced", {{"2.1.01", 100}}, {{"2.1.01", 60}, {"2.1.01", 40}}, {}, false, nullptr, 1},
      {"unbalanced",
       {{"2.1.01", 100}},
       {{"2.1.01", 99.99}},
       {},
       false,
       "Totais de débito e crédito não estão conferindo !",
       0},
      {"apportionment short",
       {{"1.1.01", 100}},
       {{"2.1.01", 100}},
       {60, 39.99},
       false,
       "Rateio para conta débito 1.1.01 não confere!",
       0},
      {"apportionment closes", {{"1.1.01", 100}}, {{"2.1.01", 100}}, {60, 40}, false, nullptr, 1},
      {"cost centre required",
       {{"2.1.01", 100}},
       {{"2.1.01", 100}},
       {},
       true,
       "Centro de custo obrigatório para conta 2.1.01 não informado!",
       0},
      {"one side empty", {{"2.1.01", 0}}, {}, {}, false, nullptr, 2},
  };
  Liga();
  G->UsaEvento(1);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Both sides are emptied line by line, so a case is checked on its own lines alone. The casts
    // give the list one common element type.
    for (TDataSet* d : {static_cast<TDataSet*>(Debito.get()), static_cast<TDataSet*>(Credito.get())})
      while (!d->IsEmpty()) {
        d->First();
        d->Delete();
      }
    // One flag drives both parameters, since this case needs cost centres in use as well as
    // mandatory.
    ParametrosContabeis().UsaCentroCusto = ParametrosContabeis().CentroCustoObrigatorio = c.CCustoObrigatorio;
    for (const auto& [conta, valor] : c.Debitos)
      NovaLinha(Debito.get(), conta, valor);
    for (const auto& [conta, valor] : c.Creditos)
      NovaLinha(Credito.get(), conta, valor);
    // The apportionment rows below copy the id of the current debit line, so the cursor must be on
    // the first one.
    Debito->First();
    int g = 0;
    for (double v : c.Rateios) {
      Rateio->Append();
      Rateio->FieldByName(QStringLiteral("IDMOVCONT"))
          ->SetValue(Debito->FieldByName(QStringLiteral("IDMOVCONT"))->Value());
      Rateio->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
      Rateio->FieldByName(QStringLiteral("CODCOLCONTAGER"))->SetAsInteger(1);
      Rateio->FieldByName(QStringLiteral("CODCONTAGER"))->SetAsString(QStringLiteral("G%1").arg(++g));
      Rateio->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(v);
      Rateio->Post();
    }
    // If ConfereLancamentos raises, the assignment does not happen and r stays 0, hence the
    // separate check below.
    int r = 0;
    EXPECT_EQ(Erro([&] { r = G->ConfereLancamentos(); }), c.Erro ? QString::fromUtf8(c.Erro) : QString());
    if (!c.Erro) {
      EXPECT_EQ(r, c.Resultado);
    }
  }
}

// Percentage mode: the last item of a side closes with the accounting value; an event
// with items replaces the lines, one without items leaves them; a header without branch is
// refused before anything is deleted.
TEST_P(Contabil, GeneratesByPercentageClosingWithTheValue)
{
  // The first debit takes 33.33% of 1000, which is 333.3, and the last one takes the remaining
  // 666.7. The single credit item is also the last of its side and takes the whole 1000.
  Evento(1, {{"USAPERCENTUAL", 1}, {"FECHARCOMVALORCONTABIL", 1}},
         {{1, 2, "2.1.01", 0, "M", 33.33, nullptr},
          {1, 2, "2.1.01", 0, "M", 66.67, nullptr},
          {2, 2, "2.1.01", 0, "M", 100, nullptr}});
  Evento(2, {{"USAPERCENTUAL", 1}}, {});
  Liga();
  G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
  EXPECT_EQ(Linhas(Debito.get()), (QStringList{"2.1.01 1  333.3", "2.1.01 1  666.7"}));
  EXPECT_EQ(Linhas(Credito.get()), (QStringList{"2.1.01 1  1000"}));
  EXPECT_EQ(G->ConfereLancamentos(), 1);

  // Event 2 has no items, so the two debit lines of the run before must survive it.
  G->GeraContabilidadeNF(2, QString(), QDate(2026, 5, 1));
  EXPECT_EQ(Debito->RecordCount(), 2);
  // Running event 1 again must give two lines and not four: its items replace the earlier lines.
  G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
  EXPECT_EQ(Debito->RecordCount(), 2);

  // The branch is cleared while lines exist, so that the count after the error shows they were not
  // deleted.
  Mov->Edit();
  Mov->FieldByName(QStringLiteral("CODFILIAL"))->Clear();
  Mov->Post();
  EXPECT_EQ(Erro([&] { G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1)); }),
            QStringLiteral("Informe a filial antes de fazer a contabilização!"));
  EXPECT_EQ(Debito->RecordCount(), 2);
}

// With FECHARCOMVALORCONTABIL each side ends exactly on the accounting value, whatever the
// percentages, incidences and rounding: the last line of a side takes what the others left.
TEST_P(Contabil, EachSideClosesOnTheAccountingValue)
{
  Exec(
      QStringLiteral("INSERT INTO TFILCONT (CODCOLIGADA, IDFILCONT, CODFILIAL, TIPO, CODCOLCONTA, CODCONTA, "
                     "PERCENTUAL) VALUES (1, 1, 1, 1, 1, '2.1.01', 33.33), (1, 2, 1, 1, 1, '2.1.02', 33.33), (1, 3, "
                     "1, 1, 1, '2.1.03', 33.34), (1, 4, 1, 2, 1, '2.1.04', 100)"));
  // The rows give percentages with VALOR left null, which is why CCustoPorPercentual is switched
  // on below. They serve the event whose items have incidence R.
  RatCCusto->AppendRecord({1, 500, QStringLiteral("CC1"), 33.33, QVariant()});
  RatCCusto->AppendRecord({1, 500, QStringLiteral("CC2"), 66.67, QVariant()});
  G->CCustoPorPercentual = true;
  // Percentages add up to 100 on each side of every event, so any difference comes from rounding
  // the single lines. The sets vary where a line comes from: own accounts, the branch's default
  // rows or the cost-centre rows.
  const struct {
    const char* Nome;
    std::vector<ContabilEventoItem> Itens;
  } eventos[] = {
      {"own accounts",
       {{1, 2, "2.1.01", 0, "M", 33.33, nullptr},
        {1, 2, "2.1.02", 0, "M", 33.33, nullptr},
        {1, 2, "2.1.03", 0, "M", 33.34, nullptr},
        {2, 2, "2.1.04", 0, "M", 50, nullptr},
        {2, 2, "2.1.05", 0, "M", 50, nullptr}}},
      {"uneven percentages",
       {{1, 2, "2.1.01", 0, "M", 12.345, nullptr},
        {1, 2, "2.1.02", 0, "M", 87.655, nullptr},
        {2, 2, "2.1.04", 0, "M", 66.666, nullptr},
        {2, 2, "2.1.05", 0, "M", 33.334, nullptr}}},
      {"branch defaults", {{1, 1, nullptr, 4, "M", 100, nullptr}, {2, 1, nullptr, 4, "M", 100, nullptr}}},
      {"cost-centre lines",
       {{1, 2, "2.1.01", 0, "R", 40, nullptr},
        {1, 2, "2.1.02", 0, "R", 60, nullptr},
        {2, 2, "2.1.04", 0, "M", 100, nullptr}}},
  };
  // Adds in Currency rather than double, so the comparison with the accounting value is exact to
  // the cent.
  const auto soma = [](TDataSet* D) {
    Currency s;
    for (D->First(); !D->Eof(); D->Next())
      s += D->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    return s;
  };
  int cod = 0;
  for (const auto& e : eventos) {
    Evento(++cod, {{"USAPERCENTUAL", 1}, {"FECHARCOMVALORCONTABIL", 1}}, e.Itens);
    // 5595.21 cannot be halved to the cent: rounded, the first half is 2797.61 and the last line
    // takes 2797.60; truncated, it is the other way round. With 0.05 split in three, rounding
    // gives 0.02, 0.02 and 0.01, truncation 0.01, 0.01 and 0.03.
    for (const double valor : {5595.20, 5595.21, 0.05, 1000.0, 333.33}) {
      for (const bool trunca : {false, true}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(e.Nome)).arg(valor).arg(trunca).toStdString());
        Mov->Edit();
        Mov->FieldByName(QStringLiteral("VALORLIQUIDO"))->SetAsFloat(valor);
        Mov->Post();
        G->Trunca = trunca;
        // Binding and release are paired inside the loop, so the nesting level is back at 0 before
        // the header is edited for the next value.
        Liga();
        G->GeraContabilidadeNF(cod, QString(), QDate(2026, 5, 1));
        EXPECT_EQ(soma(Debito.get()), Currency(valor)) << Linhas(Debito.get()).join(u';').toStdString();
        EXPECT_EQ(soma(Credito.get()), Currency(valor)) << Linhas(Credito.get()).join(u';').toStdString();
        G->Finaliza();
      }
    }
  }
}

// Formula mode: an item falling on the items yields one line per item, a refused value none.
TEST_P(Contabil, GeneratesByFormula)
{
  // The debit item runs over the document items and the credit item once over the header. The
  // sides are not meant to agree here, 700 against 1000, so the balance is not checked.
  Evento(1, {{"USAPERCENTUAL", 0}}, {{1, 2, "2.1.01", 0, "I", 0, "VALOR"}, {2, 2, "2.1.01", 0, "M", 0, "LIQ"}});
  // Item 3 is worth 0 and gives no line, without an error being raised. The others carry an extra
  // 0.004 that rounding removes: 100.004 becomes 100.
  for (int i = 1; i <= 4; ++i)
    Itens->AppendRecord({1, 500, i, 10 * i, i == 3 ? 0.0 : 100.0 * i + 0.004});
  Liga();
  G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
  EXPECT_EQ(Linhas(Debito.get()), (QStringList{"2.1.01 1  100", "2.1.01 1  200", "2.1.01 1  400"}));
  EXPECT_EQ(Linhas(Credito.get()), (QStringList{"2.1.01 1  1000"}));
}

// Accounts from the defaults of the customer (customer side, class narrowed in lower
// case), of each item's product and of the branch; an empty default set gives no line.
TEST_P(Contabil, TakesAccountsFromTheDefaultsOfTheirOrigin)
{
  Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C01', 'Granitos', 3)"));
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA) VALUES (1, '1.1.03'), (1, '2.1.09'), (1, '1.1.09')"));
  // Just the first row fits the debit item. The second has the other PAGREC side, and the third
  // has the class OUTRA, so 2.1.09 and 1.1.09 must not appear among the lines.
  Exec(QStringLiteral(
      "INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, PAGREC, TIPO, CODCOLCONTA, CODCONTA, "
      "PERCENTUAL, "
      "CLASSCONTA) VALUES (1, 1, 1, 'C01', 1, 1, 1, '1.1.03', 100, 'VENDA'), (1, 2, 1, 'C01', 2, 1, 1, '2.1.09', 100, "
      "'VENDA'), (1, 3, 1, 'C01', 1, 1, 1, '1.1.09', 100, 'OUTRA')"));
  Exec(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD) VALUES (1, 10, '01'), (1, 20, '02')"));
  Exec(
      QStringLiteral("INSERT INTO TPRDCONT (CODCOLIGADA, IDPRDCONT, IDPRD, TIPO, CODCOLCONTA, CODCONTA, PERCENTUAL) "
                     "VALUES (1, 1, 10, 2, 1, '3.1.10', 100), (1, 2, 20, 2, 1, '3.1.20', 100)"));
  Exec(
      QStringLiteral("INSERT INTO TFILCONT (CODCOLIGADA, IDFILCONT, CODFILIAL, TIPO, CODCOLCONTA, CODCONTA, "
                     "PERCENTUAL) VALUES (1, 1, 1, 2, 1, '3.9.01', 100)"));
  // Item 1 takes the customer's account for 1000, item 2 each product's own account for its 400 or
  // 600, and item 3 the branch's account for the freight of 25.
  Evento(1, {{"USAPERCENTUAL", 0}},
         {{1, 1, nullptr, 1, "M", 0, "LIQ"},
          {2, 1, nullptr, 5, "I", 0, "VALOR"},
          {2, 1, nullptr, 4, "M", 0, "FRETE"},
          {1, 1, nullptr, 5, "M", 0, "LIQ"}});
  Exec(QStringLiteral("UPDATE TITMEVC SET CLASSCONTA = 'venda' WHERE NUMEROINTERNO = 1"));
  Itens->AppendRecord({1, 500, 1, 10, 400.0});
  Itens->AppendRecord({1, 500, 2, 20, 600.0});
  Mov->Edit();
  Mov->FieldByName(QStringLiteral("FRETE"))->SetAsFloat(25);
  Mov->Post();
  Liga();
  G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
  // the header has no product: item 4's defaults are empty
  EXPECT_EQ(Linhas(Debito.get()), (QStringList{"1.1.03 1  1000"}));
  EXPECT_EQ(Linhas(Credito.get()), (QStringList{"3.1.10 1  400", "3.1.20 1  600", "3.9.01 1  25"}));
  // the class is a bound value: a quote in it matches nothing and breaks nothing
  Exec(QStringLiteral("UPDATE TITMEVC SET CLASSCONTA = :1 WHERE NUMEROINTERNO = 1"), {QStringLiteral("v' OR 1=1")});
  G->Finaliza();
  G = std::make_unique<TContabilTeste>();
  Liga();
  G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
  // The event still has items, so the earlier debit line is deleted even though no new one
  // replaces it: item 1 finds no row of its class, and item 4 has no product.
  EXPECT_EQ(Debito->RecordCount(), 0);
}

// Equal lines merge, and so do their apportionment rows per management account.
TEST_P(Contabil, MergesEqualLinesAndTheirApportionment)
{
  // The two debit items fall on the same account, so their 600 and 400 must end up as one line of
  // 1000.
  Evento(1, {{"USAPERCENTUAL", 1}, {"AGRUPARATEIOCONTABIL", 1}},
         {{1, 2, "1.1.01", 0, "M", 60, nullptr},
          {1, 2, "1.1.01", 0, "M", 40, nullptr},
          {2, 2, "2.1.01", 0, "M", 100, nullptr}});
  // NUMEROITMEVC points to the item. Item 1 splits its 600 into 300 for G1 and 300 for G2, and
  // item 2 gives its 400 to G1, so the merged line must show G1 700 and G2 300.
  Exec(
      QStringLiteral("INSERT INTO TITMEVCGER (CODCOLIGADA, CODEVENTO, NUMEROITMEVC, NSEQINTERNO, ORIGEMCONTA, "
                     "CODCOLCONTAGER, CODCONTAGER, INCIDENCIA, PERCENTUAL) VALUES (1, 1, 1, 1, 2, 1, 'G1', 'M', 50), "
                     "(1, 1, 1, 2, 2, 1, 'G2', 'M', 50), (1, 1, 2, 3, 2, 1, 'G1', 'M', 100)"));
  Liga();
  G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
  EXPECT_EQ(Linhas(Debito.get()), (QStringList{"1.1.01 1  1000"}));
  const int id = Debito->FieldByName(QStringLiteral("IDMOVCONT"))->AsInteger();
  // With the filter off, rows belonging to other lines become visible too. A row still carrying
  // the id of the line that was merged away would fail the comparison below.
  Rateio->SetFiltered(false);
  QStringList rateios;
  for (Rateio->First(); !Rateio->Eof(); Rateio->Next()) {
    EXPECT_EQ(Rateio->FieldByName(QStringLiteral("IDMOVCONT"))->AsInteger(), id);
    rateios << Rateio->FieldByName(QStringLiteral("CODCONTAGER"))->AsString() + u' ' +
                   Rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToString();
  }
  // Sorted so that the comparison does not depend on the order in which the rows were written.
  rateios.sort();
  EXPECT_EQ(rateios, (QStringList{"G1 700", "G2 300"}));
  EXPECT_EQ(G->ConfereLancamentos(), 1);
}

// A line of an account that requires apportionment is spread over management accounts:
// by the account's own apportionment, or by the header's cost centres.
TEST_P(Contabil, ApportionsALineOverManagementAccounts)
{
  Exec(
      QStringLiteral("INSERT INTO CRATEIOPC (CODCOLIGADA, CODCONTA, CODCOLGERENCIAL, CODGERENCIAL, PERCENTUAL) VALUES "
                     "(1, '1.1.01', 1, 'G1', 50), (1, '1.1.01', 1, 'G2', 30), (1, '1.1.01', 1, 'G3', 20)"));
  Exec(
      QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODCOLCONTAGER, CODCONTAGER, CODREDUZIDO) "
                     "VALUES (1, 'CC1', 'Serraria', 1, 'G1', 'R1'), (1, 'CC2', 'Polimento', 1, 'G2', 'R2')"));
  struct Caso {
    const char* Nome;
    int Origem;
    double Valor;
    // The management account given to CC2 for the case. With G1, both cost centres share one
    // account and their 6 and 4 must merge into a single row of 10.
    const char* ContaCC2;
    // For 99.99, half is 49.995 and rounds to 50, and 30% is 29.997 and rounds to 30. The last row
    // takes the remaining 19.99; its own 20% would round to 20 and bring the total to 100.
    QStringList Esperado;
  } const casos[] = {
      {"the account's apportionment", 3, 99.99, "G2", {"G1 50", "G2 30", "G3 19.99"}},
      {"the header's cost centres", 5, 10, "G2", {"G1 6", "G2 4"}},
      {"two cost centres of one account", 5, 10, "G1", {"G1 10"}},
  };
  // The rows carry values and no percentages, the measure read when CCustoPorPercentual is not
  // switched on. They add up to the 10 used as accounting value in the two cost-centre cases.
  RatCCusto->AppendRecord({1, 500, QStringLiteral("CC1"), QVariant(), 6.0});
  RatCCusto->AppendRecord({1, 500, QStringLiteral("CC2"), QVariant(), 4.0});
  int cod = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec(QStringLiteral("UPDATE GCCUSTO SET CODCONTAGER = :1 WHERE CODCCUSTO = 'CC2'"),
         {QString::fromLatin1(c.ContaCC2)});
    Evento(++cod, {{"USAPERCENTUAL", 1}},
           {{1, 2, "1.1.01", 0, "M", 100, nullptr}, {2, 2, "2.1.01", 0, "M", 100, nullptr}});
    // No management account is given on the row: ORIGEMCONTA tells where to look for it, in the
    // account's apportionment for 3 and in the header's cost centres for 5.
    Exec(QStringLiteral("INSERT INTO TITMEVCGER (CODCOLIGADA, CODEVENTO, NUMEROITMEVC, NSEQINTERNO, ORIGEMCONTA, "
                        "INCIDENCIA) VALUES (1, :1, 1, 1, :2, 'M')"),
         {cod, c.Origem});
    Mov->Edit();
    Mov->FieldByName(QStringLiteral("VALORLIQUIDO"))->SetAsFloat(c.Valor);
    Mov->Post();
    Liga();
    G->GeraContabilidadeNF(cod, QString(), QDate(2026, 5, 1));
    Rateio->SetFiltered(false);
    QStringList rateios;
    for (Rateio->First(); !Rateio->Eof(); Rateio->Next())
      rateios << Rateio->FieldByName(QStringLiteral("CODCONTAGER"))->AsString() + u' ' +
                     Rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToString();
    rateios.sort();
    EXPECT_EQ(rateios, c.Esperado);
    EXPECT_EQ(G->ConfereLancamentos(), 1);
    G->Finaliza();
  }
}

// Without percentage mode the last default row takes what remains of the base; a history
// with markers gives its description, markers blanked, before the item's complement.
TEST_P(Contabil, DefaultRowsCloseWithTheBaseAndHistoriesShowTheirMacros)
{
  // The percentages add up to 99.99 on purpose. On a base of 100, the third row must take the
  // remaining 33.34 instead of its own 33.33.
  Exec(
      QStringLiteral("INSERT INTO TFILCONT (CODCOLIGADA, IDFILCONT, CODFILIAL, TIPO, CODCOLCONTA, CODCONTA, "
                     "PERCENTUAL) VALUES (1, 1, 1, 1, 1, '2.1.01', 33.33), (1, 2, 1, 1, 1, '2.1.02', 33.33), (1, 3, "
                     "1, 1, 1, '2.1.03', 33.33)"));
  // H1 contains the markers # and @, H2 has none. That decides whether the description is copied
  // into the line or the line keeps the history code alone.
  Exec(
      QStringLiteral("INSERT INTO CHISTP (CODCOLIGADA, CODHISTP, DESCRICAO) VALUES (1, 'H1', 'Venda #NF @DATA'), (1, "
                     "'H2', 'Venda simples')"));
  Evento(1, {{"USAPERCENTUAL", 0}, {"CONSISTIRPERCENTUAISDEFAULT", 1}},
         {{1, 1, nullptr, 4, "M", 0, "LIQ"}, {2, 2, "2.1.01", 0, "M", 0, "LIQ"}, {2, 2, "2.1.01", 0, "M", 0, "FRETE"}});
  // The complement starts with a space because it is joined directly to the description.
  Exec(QStringLiteral("UPDATE TITMEVC SET CODHISTP = 'H1', COMPLHISTORICO = ' fim' WHERE NUMEROINTERNO = 2"));
  Exec(QStringLiteral("UPDATE TITMEVC SET CODHISTP = 'H2', COMPLHISTORICO = 'fim' WHERE NUMEROINTERNO = 3"));
  Mov->Edit();
  Mov->FieldByName(QStringLiteral("VALORLIQUIDO"))->SetAsFloat(100);
  Mov->FieldByName(QStringLiteral("FRETE"))->SetAsFloat(5);
  Mov->Post();
  Liga();
  G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
  EXPECT_EQ(Linhas(Debito.get()), (QStringList{"2.1.01 1  33.33", "2.1.02 1  33.33", "2.1.03 1  33.34"}));
  Credito->First();
  // Each marker becomes one space next to the space already there, hence the double spaces before
  // NF and DATA.
  EXPECT_EQ(Credito->FieldByName(QStringLiteral("COMPLHISTORICO"))->AsString(), QStringLiteral("Venda  NF  DATA fim"));
  Credito->Next();
  // Without markers the line keeps the code H2, and its complement is the item's text alone.
  EXPECT_EQ(Credito->FieldByName(QStringLiteral("CODHISTP"))->AsString(), QStringLiteral("H2"));
  EXPECT_EQ(Credito->FieldByName(QStringLiteral("COMPLHISTORICO"))->AsString(), QStringLiteral("fim"));
}

// The branch of a line by the event's priority, with and without the later sources.
TEST_P(Contabil, CompletesTheBranchInTheEventsPriority)
{
  // the customer's default row names branch 3 for its lines
  Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C01', 'Granitos', 3)"));
  Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 3, 'Pedreira')"));
  Exec(
      QStringLiteral("INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, PAGREC, TIPO, CODCOLCONTA, "
                     "CODCONTA, PERCENTUAL, CODFILIAL) VALUES (1, 1, 1, 'C01', 1, 1, 1, '2.1.01', 100, 3)"));
  // Three branches compete, told apart by number: 1 from the header, 3 from the customer's default
  // row and 5 from the event item. With 210 and no branch on the item, the result is 1 when later
  // sources are off and 3 when they are on. With 10, the default row's 3 wins although the item
  // names 5.
  struct Caso {
    int Buscar, Usar;
    QVariant FilialItem;
    const char* Esperado;
  } const casos[] = {
      {210, 0, QVariant(), "1"}, {210, 1, QVariant(), "3"}, {20, 0, 5, "5"}, {2, 1, 5, "1"}, {10, 0, 5, "3"},
  };
  int cod = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.Buscar).arg(c.Usar).toStdString());
    Evento(++cod, {{"USAPERCENTUAL", 1}, {"BUSCARFILIALEM", c.Buscar}, {"USARPRIORIDADEFILIAL", c.Usar}},
           {{1, 1, nullptr, 1, "M", 100, nullptr}});
    // Evento does not write the item's branch, so it is set afterwards; a null QVariant clears it
    // for the cases without one.
    Exec(QStringLiteral("UPDATE TITMEVC SET CODFILIAL = :1 WHERE CODEVENTO = :2"), {c.FilialItem, cod});
    Liga();
    G->GeraContabilidadeNF(cod, QString(), QDate(2026, 5, 1));
    Debito->First();
    EXPECT_EQ(Debito->FieldByName(QStringLiteral("CODFILIAL"))->AsString(), QLatin1String(c.Esperado));
    G->Finaliza();
  }
}

// A line completed through the document's cost-centre apportionment splits into parts,
// each after the first with a new id; a row without its measure is refused.
TEST_P(Contabil, SplitsALineByTheDocumentsCostCentres)
{
  // Both items take 10% of 1000, so a line of 100 makes the 30% and 70% parts read as 30 and 70.
  Evento(1, {{"USAPERCENTUAL", 1}, {"BUSCARCCUSTOEM", 3}, {"USARPRIORIDADECCUSTO", 1}, {"APLICARCCUSTOEM", 0}},
         {{1, 2, "2.1.01", 0, "M", 10, nullptr}, {2, 2, "2.1.01", 0, "M", 10, nullptr}});
  RatCCusto->AppendRecord({1, 500, QStringLiteral("CC1"), 30.0, QVariant()});
  RatCCusto->AppendRecord({1, 500, QStringLiteral("CC2"), 70.0, QVariant()});
  G->CCustoPorPercentual = true;
  Liga();
  G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
  EXPECT_EQ(Linhas(Debito.get()), (QStringList{"2.1.01 1 CC1 30", "2.1.01 1 CC2 70"}));
  Debito->First();
  const int primeiro = Debito->FieldByName(QStringLiteral("IDMOVCONT"))->AsInteger();
  Debito->Next();
  // The parts need separate ids because apportionment rows find their line through IDMOVCONT.
  EXPECT_NE(Debito->FieldByName(QStringLiteral("IDMOVCONT"))->AsInteger(), primeiro);
  // the credit side receives no cost centre
  EXPECT_EQ(Linhas(Credito.get()), (QStringList{"2.1.01 1  100"}));

  // The same rows are now read by VALOR, which is null in both. The error names CC1, the first row
  // met.
  G->CCustoPorPercentual = false;
  EXPECT_EQ(Erro([&] { G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1)); }),
            QStringLiteral("O Centro de Custo \"CC1\"\r não possui o \"Valor\" informado para a distribuição "
                           "contábil."));
}

// A line of an item splits by the item's own cost centres; an item without rows of its
// own keeps its line whole.
TEST_P(Contabil, SplitsAnItemsLineByTheItemsCostCentres)
{
  Evento(1, {{"USAPERCENTUAL", 0}, {"BUSCARCCUSTOEM", 3}, {"USARPRIORIDADECCUSTO", 1}, {"APLICARCCUSTOEM", 2}},
         {{1, 2, "2.1.01", 0, "I", 0, "VALOR"}});
  Itens->AppendRecord({1, 500, 1, 10, 100.0});
  Itens->AppendRecord({1, 500, 2, 20, 50.0});
  // A row of the header that must not be used: item 2 has no rows of its own, and its 50 has to
  // stay whole and without cost centre instead of going to CC9.
  RatCCusto->AppendRecord({1, 500, QStringLiteral("CC9"), 100.0, QVariant()});
  // Both rows belong to item 1, whose 100 splits into 25 and 75.
  RatCCustoItm->AppendRecord({1, 500, 1, QStringLiteral("CC1"), 25.0, QVariant()});
  RatCCustoItm->AppendRecord({1, 500, 1, QStringLiteral("CC2"), 75.0, QVariant()});
  G->CCustoPorPercentual = true;
  Liga();
  G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1));
  EXPECT_EQ(Linhas(Debito.get()), (QStringList{"2.1.01 1 CC1 25", "2.1.01 1 CC2 75", "2.1.01 1  50"}));
}

// Defaults that cannot serve the document raise their messages.
TEST_P(Contabil, DefaultsOutsideTheirContextRaise)
{
  // The two events differ just in the default they ask for, so each error can be traced to that
  // choice.
  Evento(1, {{"USAPERCENTUAL", 1}}, {{1, 1, nullptr, 37, "M", 100, nullptr}});
  Evento(2, {{"USAPERCENTUAL", 1}}, {{1, 1, nullptr, 1, "M", 100, nullptr}});
  Liga();
  EXPECT_EQ(Erro([&] { G->GeraContabilidadeNF(1, QString(), QDate(2026, 5, 1)); }),
            QStringLiteral("A opção de buscar o default de baixa dos lançamentos faturados só pode ser utilizada na "
                           "baixa de vencimentos de fatura."));
  // Releases the normal header before binding another one.
  G->Finaliza();
  // a header without the customer field
  auto semCliente = ContabilDataSet(
      {{"CODCOLIGADA", ftInteger}, {"IDMOV", ftInteger}, {"CODFILIAL", ftInteger}, {"VALORLIQUIDO", ftCurrency}});
  semCliente->AppendRecord({1, 500, 1, 10.0});
  Liga(semCliente.get());
  EXPECT_EQ(Erro([&] { G->GeraContabilidadeNF(2, QString(), QDate(2026, 5, 1)); }),
            QStringLiteral("Não é possível utilizar defaults contábeis de cliente/fornecedor neste contexto."));
  // The refusal must not leave a half-filled debit line in insert.
  EXPECT_EQ(Debito->State(), dsBrowse);
}

// The tests above are parameterised, so they run just for the parameters supplied by this
// instantiation.
QX_INSTANTIATE_DB_TEST(Contabil);
