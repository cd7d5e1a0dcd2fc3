/*
 * Runs the accounting generator from end to end: a test inserts an event and its defaults, builds
 * an entry, generates, and compares the debit, credit and apportionment lines with expected text.
 * The fixture owns the line datasets and lends them to the generator, which it obtains per thread
 * and releases at teardown. Gera is the usual way in; it fixes the operation first, because new
 * lines are stamped with it as they are appended. The datasets live through the whole test, so
 * successive generations work on the same ones. Other tests call the optional-table and
 * single-line functions directly.
 */
#include "LancamentoContabilFixture.h"
#include "PlenorbQX.h"
#include "UiScript.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

// The lines of a dataset as "account value".
QStringList ContabLinhas(TDataSet* D)
{
  QStringList r;
  // The walk sees just the rows the active filter lets through and ends on the last one, which is
  // the row the tests read when they call FieldByName afterwards.
  for (D->First(); !D->Eof(); D->Next())
    r << D->FieldByName(QStringLiteral("CODCONTA"))->AsString() + u' ' +
             D->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToString();
  return r;
}

}  // namespace

// An entry of company 1 with its line datasets, ready for a generation.
class GeradorContabilFin : public LancamentoContabil {
protected:
  void SetUp() override
  {
    LancamentoContabil::SetUp();
    Debito = Linhas();
    Credito = Linhas();
    Rateio = Rateios();
    RatCCusto =
        Tabela({{"CODCOLIGADA", ftInteger}, {"IDLAN", ftInteger}, {"CODCCUSTO", ftString}, {"VALOR", ftCurrency}});
    // The handler reads IncOuBx when a line is appended, not when it is installed, so changing the
    // field before a generation is enough to change the stamp.
    for (TDataSet* d : {Debito.get(), Credito.get()})
      d->OnNewRecord = [this](TDataSet* D) { D->FieldByName(QStringLiteral("INCOUBX"))->SetAsInteger(IncOuBx); };
  }
  void TearDown() override
  {
    // The generator is kept per thread and would otherwise outlive the test, so it goes before the
    // base fixture is torn down.
    LiberaContabilFinanceiro();
    LancamentoContabil::TearDown();
  }
  // An event whose items are (side, ORIGEMCONTA, account or default origin, incidence of the value).
  struct Item {
    // Tipo 1 puts the item on the debit side and 2 on the credit side. Origem 2 is used with an
    // account of its own, Origem 1 with Conta null and Default telling where to look. For example,
    // {1, 2, "1.1", 0, 9} debits account 1.1 with the value chosen by incidence 9.
    int Tipo, Origem;
    const char* Conta;
    int Default, ValorIncidencia;
  };
  // Writes an active event of company 1 whose items each take 100 percent. Items are numbered from
  // 1 in the order given, and TITMEVCGER rows refer to that number as NUMEROITMEVC, so reordering
  // Itens would attach an apportionment to another item. A null Conta stores null for both the
  // account and its company. Tipo is written twice, as TIPOLANCAMENTO and as ORIGEMDEFAULT.
  void Evento(int Cod, const std::vector<Item>& Itens)
  {
    Exec(
        "INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, USAPERCENTUAL, PERMITEVALORZERO, INATIVO) VALUES "
        "(1, :1, 'Evento', 1, 0, 0)",
        {Cod});
    int n = 0;
    for (const Item& i : Itens)
      Exec(
          "INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, TIPOLANCAMENTO, ORIGEMCONTA, CODCOLCONTA, "
          "CODCONTA, DEFAULTCONTA, ORIGEMDEFAULT, INCIDENCIA, PERCENTUAL, VALORINCIDENCIA) VALUES (1, :1, :2, :3, "
          ":4, :5, :6, :7, :8, 'M', 100, :9)",
          {Cod, ++n, i.Tipo, i.Origem, i.Conta ? QVariant(1) : QVariant(),
           i.Conta ? QVariant(QString::fromLatin1(i.Conta)) : QVariant(), i.Default, i.Tipo, i.ValorIncidencia});
  }
  void Gera(TDataSet* Lan, int Operacao, bool Inverte = false)
  {
    // Must precede the generation, since the OnNewRecord handlers copy this value into INCOUBX.
    IncOuBx = Operacao;
    // The structure carries plain pointers: the fixture keeps the line datasets and the caller
    // keeps the entry, and all of them must outlive the call.
    TDataSetsContabilLan d;
    d.Lancamento = Lan;
    d.Debito = Debito.get();
    d.Credito = Credito.get();
    d.Rateio = Rateio.get();
    d.RatCCusto = RatCCusto.get();
    BuscaEventosContabeis(GetContabilFinanceiro(okLancamento), d, Operacao, Inverte);
  }

  std::unique_ptr<TClientDataSet> Debito, Credito, Rateio, RatCCusto;
  int IncOuBx = 4;
};

// One generator per thread, kept while the kind and the company stay.
TEST_P(GeradorContabilFin, OneGeneratorPerThreadKindAndCompany)
{
  TPEContabil* a = GetContabilFinanceiro(okLancamento);
  EXPECT_EQ(GetContabilFinanceiro(okLancamento), a);
  EXPECT_EQ(a->TipoOrigem(), okLancamento);
  EXPECT_EQ(a->CodColigada(), 1);
  TPEContabil* outraThread = nullptr;
  int tipoOutra = 0;
  // The other thread copies the kind while its generator still exists and then releases it. After
  // join, outraThread may be compared with another pointer but not dereferenced.
  std::thread t([&] {
    outraThread = GetContabilFinanceiro(okExtrato, 1);
    tipoOutra = outraThread->TipoOrigem();
    LiberaContabilFinanceiro();
  });
  t.join();
  EXPECT_NE(outraThread, a);
  EXPECT_EQ(tipoOutra, okExtrato);
  // this thread's generator is untouched by the other thread
  EXPECT_EQ(GetContabilFinanceiro(okLancamento)->TipoOrigem(), okLancamento);

  // Asking for another kind replaces this thread's generator, so the pointer in a must not be used
  // from here on. The same logical field then maps to another column: poIdDocumento is IDXCX for
  // okExtrato and IDLAN for okLancamento.
  TPEContabil* extrato = GetContabilFinanceiro(okExtrato);
  EXPECT_EQ(extrato->TipoOrigem(), okExtrato);
  EXPECT_EQ(extrato->CampoOrigem(TContabil::poIdDocumento), QStringLiteral("IDXCX"));
  TPEContabil* lan = GetContabilFinanceiro(okLancamento);
  EXPECT_EQ(lan->CampoOrigem(TContabil::poIdDocumento), QStringLiteral("IDLAN"));
  EXPECT_EQ(lan->CampoOrigem(TContabil::poValor), QStringLiteral("VALORORIGINAL"));
  EXPECT_EQ(lan->CampoOrigem(TContabil::poSeqItem), QStringLiteral("NSEQITMMOV"));

  // No company is passed here, so the generator must notice the change in the session's company;
  // asking again then returns the same object.
  PlenorbQX()->CodColigada = 2;
  TPEContabil* outra = GetContabilFinanceiro(okLancamento);
  EXPECT_EQ(outra->CodColigada(), 2);
  EXPECT_EQ(GetContabilFinanceiro(okLancamento), outra);
  PlenorbQX()->CodColigada = 1;
}

// The value of an item follows its incidence; an unknown incidence is refused only on an
// item with its own account.
TEST_P(GeradorContabilFin, ValueFieldByIncidence)
{
  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO) VALUES (1, 'DUP')");
  Exec(
      "INSERT INTO FTDOCONT (CODCOLIGADA, IDTDOCONT, CODTDO, TIPO, PERCENTUAL, CODCOLCONTA, CODCONTA) VALUES (1, 1, "
      "'DUP', 1, 100, 1, '3.1')");
  // The amounts 100, 80 and 7 tell the source field apart: incidence 0 takes VALORORIGINAL, 9 and
  // 24 take VALORBAIXADO, 1 takes VALOROP1. A null Esperado means the generation must fail.
  // Incidence 14 fails on an item with its own account, but with a default account it falls back
  // to the original value, giving 3.1 with 100.
  struct Caso {
    int ValorIncidencia, Origem;
    const char* Esperado;
  } const casos[] = {
      {0, 2, "1.1 100"},  {9, 2, "1.1 80"}, {24, 2, "1.1 80"}, {1, 2, "1.1 7"},
      {14, 1, "3.1 100"}, {14, 2, nullptr}, {22, 2, nullptr},
  };
  int evento = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ValorIncidencia);
    // Event rows pile up during the loop, so each case gets a new code. Items without an account
    // of their own reach 3.1 through the FTDOCONT row of document type DUP.
    Evento(++evento, {{1, c.Origem, c.Origem == 2 ? "1.1" : nullptr, c.Origem == 2 ? 0 : 21, c.ValorIncidencia}});
    auto lan = Lancamento({{"IDLAN", 10},
                           {"PAGREC", 1},
                           {"CODFILIAL", 1},
                           {"CODTDO", QStringLiteral("DUP")},
                           {"CODEVENTO", evento},
                           {"VALORORIGINAL", 100.0},
                           {"VALORBAIXADO", 80.0},
                           {"VALOROP1", 7.0}});
    const QString erro = Erro([&] { Gera(lan.get(), opInclusaoLan); });
    if (c.Esperado) {
      EXPECT_EQ(erro, QString());
      EXPECT_EQ(ContabLinhas(Debito.get()), QStringList{QLatin1String(c.Esperado)});
      EXPECT_EQ(Debito->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), 10);
    } else {
      EXPECT_EQ(erro, QStringLiteral("Valor de Incidência não encontrado no contexto do lançamento."));
    }
  }
}

// Lines on an account asking for apportionment are shared over the management accounts
// of the entry's cost centres; a cost centre without one leaves the line alone.
TEST_P(GeradorContabilFin, CostCentreDistributionAddsUpToTheLine)
{
  // Stands in for the user when the generator shows a message, so it has to be alive during the
  // generation that warns.
  qxui::Script dialogos;
  ParametrosPecuno()->CCuDefaultRat = true;
  ParametrosPecuno()->NumCasasDecimais = 2;
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '1'), (1, '2.1', '0')");
  Exec(
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, CODCOLCONTAGER, CODCONTAGER) VALUES (1, "
      "'C1', 'Um', '1', 1, 'G1'), (1, 'C2', 'Dois', '2', 1, 'G2'), (1, 'C3', 'Três', '3', 1, 'G3'), (1, 'C4', "
      "'Quatro', '4', NULL, NULL)");
  Evento(1, {{1, 2, "1.1", 0, 0}, {2, 2, "2.1", 0, 0}});
  auto lan = Lancamento({{"IDLAN", 10}, {"PAGREC", 2}, {"CODFILIAL", 1}, {"CODEVENTO", 1}, {"VALORORIGINAL", 100.0}});
  // The three values add up to 99.999, not 100, so they act as weights on the line's 100 rather
  // than as amounts. Each share rounds to 33.33 at two decimals, and the last takes what is left:
  // 100 - 33.33 - 33.33 = 33.34.
  for (const char* cc : {"C1", "C2", "C3"})
    RatCCusto->AppendRecord({1, 10, QString::fromLatin1(cc), 33.333});
  Gera(lan.get(), opInclusaoLan);
  EXPECT_EQ(ContabLinhas(Debito.get()), QStringList{QStringLiteral("1.1 100")});
  EXPECT_EQ(ContabLinhas(Credito.get()), QStringList{QStringLiteral("2.1 100")});
  // A filter left on by the generation could hide shares, so it is switched off before they are
  // counted and summed.
  Rateio->SetFiltered(false);
  QStringList rateios;
  Currency soma;
  for (Rateio->First(); !Rateio->Eof(); Rateio->Next()) {
    rateios << Rateio->FieldByName(QStringLiteral("CODCONTAGER"))->AsString() + u' ' +
                   Rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToString();
    soma += Rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    // Debito still stands on its single line, where ContabLinhas left it. This ties the shares to
    // the debit line; the credit account 2.1 has RATEIO 0 and must get none.
    EXPECT_EQ(Rateio->FieldByName(QStringLiteral("IDLANCONT"))->Value(),
              Debito->FieldByName(QStringLiteral("IDLANCONT"))->Value());
  }
  EXPECT_EQ(rateios, (QStringList{"G1 33.33", "G2 33.33", "G3 33.34"}));
  EXPECT_EQ(soma.ToString(), QStringLiteral("100"));

  // a cost centre without a management account: one warning, no distribution
  RatCCusto->AppendRecord({1, 10, QStringLiteral("C4"), 10.0});
  dialogos.Answer(mrOk, QStringLiteral("O centro de custo \"C4\" não possui um default para rateio gerencial."));
  Gera(lan.get(), opInclusaoLan);
  EXPECT_EQ(ContabLinhas(Debito.get()), QStringList{QStringLiteral("1.1 100")});
  Rateio->SetFiltered(false);
  EXPECT_EQ(Rateio->RecordCount(), 0);
}

// A return document's settlement takes the other side's customer/supplier defaults; an
// optional table without event generates nothing.
TEST_P(GeradorContabilFin, ReturnSettlementInvertsTheSide)
{
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C01', 'Granitos', 3)");
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA) VALUES (1, '1.1.01'), (1, '2.1.01')");
  // The customer/supplier has one default per PAGREC value, 1.1.01 for 1 and 2.1.01 for 2, so the
  // account generated reveals which side was looked up.
  Exec(
      "INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, PAGREC, TIPO, CODCOLCONTA, CODCONTA, "
      "PERCENTUAL) VALUES (1, 1, 1, 'C01', 1, 1, 1, '1.1.01', 100), (1, 2, 1, 'C01', 2, 1, 1, '2.1.01', 100)");
  Evento(3, {{1, 1, nullptr, 1, 9}});
  // Inverte swaps the side used for the lookup and leaves the value alone: an entry with PAGREC 1
  // takes 2.1.01 when inverted, still with the settled 90.
  struct Caso {
    int PagRec;
    bool Inverte;
    const char* Conta;
  } const casos[] = {{1, false, "1.1.01"}, {1, true, "2.1.01"}, {2, false, "2.1.01"}, {2, true, "1.1.01"}};
  for (const Caso& c : casos) {
    auto lan = Lancamento({{"IDLAN", 10},
                           {"PAGREC", c.PagRec},
                           {"CODFILIAL", 1},
                           {"CODCOLCFO", 1},
                           {"CODCFO", QStringLiteral("C01")},
                           {"CODEVENTOBAIXA", 3},
                           {"STATUSLAN", 1},
                           {"VALORORIGINAL", 100.0},
                           {"VALORBAIXADO", 90.0}});
    Gera(lan.get(), opBaixaLan, c.Inverte);
    EXPECT_EQ(ContabLinhas(Debito.get()), QStringList{QLatin1String(c.Conta) + QStringLiteral(" 90")})
        << c.PagRec << " " << c.Inverte;
    // The stamp comes from the operation given to Gera, here opBaixaLan.
    EXPECT_EQ(Debito->FieldByName(QStringLiteral("INCOUBX"))->AsInteger(), 3);
  }

  // no event in the optional table: nothing generated, the entry's event kept
  ParametrosPecuno()->UsarEventoContab = true;
  ParametrosPecuno()->TblOpDefaultEvc = 1;
  // The table row X is not inserted in this test, so no event can be found there, although the
  // entry carries event 3 in its own field.
  auto lan = Lancamento({{"IDLAN", 11},
                         {"PAGREC", 1},
                         {"CODFILIAL", 1},
                         {"CODTB1PCN", QStringLiteral("X")},
                         {"CODEVENTOBAIXA", 3},
                         {"VALORBAIXADO", 90.0}});
  // The line of entry 10 from the last case is still there; without emptying the dataset, the
  // check below could not tell it from a new one.
  while (!Debito->IsEmpty())
    Debito->Delete();
  TDataSetsContabilLan d;
  d.Lancamento = lan.get();
  d.Debito = Debito.get();
  d.Credito = Credito.get();
  d.Rateio = Rateio.get();
  GeraContabilidadePorTabelaOpcional(d, opBaixaLan, false);
  EXPECT_TRUE(Debito->IsEmpty());
  EXPECT_EQ(lan->FieldByName(QStringLiteral("CODEVENTOBAIXA"))->AsInteger(), 3);
}

// The settlement of an invoice's instalment takes the settlement lines the invoiced entries
// would have, summed by account, with their apportionment.
TEST_P(GeradorContabilFin, InstalmentSettlementTakesTheInvoicedEntriesLines)
{
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '1'), (1, '2.1', '0')");
  // Entries 1 and 2 belong to invoice 5 and settle 60 and 40. Entry 3 belongs to invoice 6, and
  // its 500 would show in the totals if the invoice were not respected.
  Exec(
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDFAT, NFOUDUP, PAGREC, TIPOCONTABILLAN, STATUSLAN, CODFILIAL, "
      "CODEVENTOBAIXA, VALORORIGINAL, VALORBAIXADO) VALUES (1, 1, 5, 1, 1, 1, 1, 1, 8, 60, 60), (1, 2, 5, 1, 1, 1, "
      "1, 1, 8, 40, 40), (1, 3, 6, 1, 1, 1, 1, 1, 8, 500, 500)");
  // the invoiced entries' settlement: debit 2.1, credit 1.1 apportioned on G1
  Evento(8, {{1, 2, "2.1", 0, 9}, {2, 2, "1.1", 0, 9}});
  // Item 2 of event 8 is the credit on 1.1, so the apportionment hangs on the credit side.
  Exec(
      "INSERT INTO TITMEVCGER (CODCOLIGADA, CODEVENTO, NUMEROITMEVC, NSEQINTERNO, ORIGEMCONTA, CODCOLCONTAGER, "
      "CODCONTAGER, INCIDENCIA, PERCENTUAL) VALUES (1, 8, 2, 1, 2, 1, 'G1', 'M', 100)");
  // the instalment's settlement: both sides from the invoiced entries
  Evento(9, {{1, 1, nullptr, 37, 9}, {2, 1, nullptr, 37, 9}});
  Exec(
      "INSERT INTO TITMEVCGER (CODCOLIGADA, CODEVENTO, NUMEROITMEVC, NSEQINTERNO, ORIGEMCONTA, INCIDENCIA, "
      "PERCENTUAL) VALUES (1, 9, 2, 1, 4, 'M', 100)");
  ParametrosPecuno()->UsarEventoContab = true;
  ParametrosPecuno()->PermiteEvContLanFaturados = true;

  // Fills the buffers for invoice 5, so it runs before they are read: 1 holds the debits, 2 the
  // credits and 3 the apportionment. They keep one line per invoiced entry, 60 and 40; the summing
  // by account happens when the instalment is generated.
  PreparaDefaultBaixaFatura(5);
  EXPECT_EQ(ContabLinhas(BufferDefaultBaixaFatura(1)), (QStringList{"2.1 60", "2.1 40"}));
  EXPECT_EQ(ContabLinhas(BufferDefaultBaixaFatura(2)), (QStringList{"1.1 60", "1.1 40"}));
  EXPECT_EQ(BufferDefaultBaixaFatura(3)->RecordCount(), 2);

  auto parcela = Lancamento({{"IDLAN", 20},
                             {"IDFAT", 5},
                             {"NFOUDUP", 2},
                             {"PAGREC", 1},
                             {"STATUSLAN", 1},
                             {"CODFILIAL", 1},
                             {"CODEVENTOBAIXA", 9},
                             {"VALORORIGINAL", 100.0},
                             {"VALORBAIXADO", 100.0}});
  Gera(parcela.get(), opBaixaLan);
  EXPECT_EQ(ContabLinhas(Debito.get()), QStringList{"2.1 100"});
  EXPECT_EQ(ContabLinhas(Credito.get()), QStringList{"1.1 100"});
  Rateio->SetFiltered(false);
  // ASSERT stops the test here, since the reads below need a row. One row is expected because the
  // two G1 shares, 60 and 40, merge into 100.
  ASSERT_EQ(Rateio->RecordCount(), 1);
  EXPECT_EQ(Rateio->FieldByName(QStringLiteral("CODCONTAGER"))->AsString(), QStringLiteral("G1"));
  EXPECT_EQ(Rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToString(), QStringLiteral("100"));

  // an entry that is no instalment may not take them
  ParametrosPecuno()->PermiteEvContLanFaturados = false;
  EXPECT_EQ(Erro([&] { Gera(parcela.get(), opBaixaLan); }),
            QStringLiteral("A opção de buscar o default de baixa dos lançamentos faturados só pode ser utilizada na "
                           "baixa de vencimentos de fatura."));
}

// With parameter 256 a settlement paid from several cash accounts takes each account's
// default in the share its cash movement paid.
TEST_P(GeradorContabilFin, CashAccountDefaultsSplitByCashMovements)
{
  // The table is created only when the test database does not have it yet, as a second CREATE
  // would fail.
  if (!ExisteTabela(Db, QStringLiteral("FXCX")))
    Exec(
        "CREATE TABLE FXCX (CODCOLIGADA SMALLINT NOT NULL, IDXCX INTEGER NOT NULL, IDLAN INTEGER, CODCOLCXA "
        "SMALLINT, CODCXA VARCHAR(10), VALOR NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDXCX))");
  // CX1 has two defaults that differ in TIPO. The debit item must pick the one with TIPO 1, so 9.9
  // must not appear in the lines.
  Exec(
      "INSERT INTO FCXACONT (CODCOLIGADA, IDCXACONT, CODCOLCXA, CODCXA, TIPO, MUTUO, PERCENTUAL, CODCOLCONTA, "
      "CODCONTA) VALUES (1, 1, 1, 'CX1', 1, 0, 100, 1, '3.1'), (1, 2, 1, 'CX2', 1, 0, 100, 1, '3.2'), (1, 3, 1, "
      "'CX1', 2, 0, 100, 1, '9.9')");
  // The movements are negative, but the shares follow their size: 30 and 70 out of 100 give 3.1
  // with 30 and 3.2 with 70.
  Exec(
      "INSERT INTO FXCX (CODCOLIGADA, IDXCX, IDLAN, CODCOLCXA, CODCXA, VALOR) VALUES (1, 1, 10, 1, 'CX1', -30), (1, "
      "2, 10, 1, 'CX2', -70)");
  Evento(4, {{1, 1, nullptr, 17, 9}, {2, 2, "2.1", 0, 9}});
  auto lan = Lancamento({{"IDLAN", 10},
                         {"PAGREC", 2},
                         {"STATUSLAN", 1},
                         {"CODFILIAL", 1},
                         {"CODCOLCXA", 1},
                         {"CODCXA", QStringLiteral("CX1")},
                         {"CODEVENTOBAIXA", 4},
                         {"VALORORIGINAL", 100.0},
                         {"VALORBAIXADO", 100.0}});
  ParametrosPecuno()->BuscarCxaChequeParcial = true;
  Gera(lan.get(), opBaixaLan);
  EXPECT_EQ(ContabLinhas(Debito.get()), (QStringList{"3.1 30", "3.2 70"}));
  EXPECT_EQ(ContabLinhas(Credito.get()), QStringList{"2.1 100"});
  // the account of the entry's own cash account otherwise
  ParametrosPecuno()->BuscarCxaChequeParcial = false;
  Gera(lan.get(), opBaixaLan);
  EXPECT_EQ(ContabLinhas(Debito.get()), QStringList{"3.1 100"});
}

// The default apportionment of one line: the cost centres' management accounts when they
// serve, else the apportionment of the default row's origin.
TEST_P(GeradorContabilFin, DefaultApportionmentOfOneLine)
{
  auto rateios = [&] {
    QStringList r;
    for (Rateio->First(); !Rateio->Eof(); Rateio->Next())
      r << Rateio->FieldByName(QStringLiteral("CODCONTAGER"))->AsString() + u' ' +
               Rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToString();
    // Reading also empties the dataset, so the next call starts clean and its result cannot
    // include earlier shares.
    while (!Rateio->IsEmpty())
      Rateio->Delete();
    return r;
  };
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '1'), (1, '2.1', '0')");
  Exec(
      "INSERT INTO FCXARAT (CODCOLIGADA, IDCXACONT, CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, 7, 1, 'G1', "
      "25), (1, 7, 1, 'G2', 75)");
  Exec(
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, CODCOLCONTAGER, CODCONTAGER) VALUES (1, "
      "'C1', 'Um', '1', 1, 'G7'), (1, 'C2', 'Dois', '2', 1, 'G8')");
  auto linha = Linhas();
  NovaLinha(linha.get(), 1, 10, 1, 3, "1.1", 200);
  // The current row of this dataset stands for the default that was chosen. Its IDCXACONT 7 leads
  // to the two FCXARAT rows, and 25 and 75 percent of 200 give 50 and 150.
  auto padrao = Tabela({{"IDCXACONT", ftInteger}});
  padrao->AppendRecord({7});
  GeraRateioLancContabil(linha.get(), padrao.get(), Rateio.get(), RatCCusto.get(), 205, Currency(200));
  EXPECT_EQ(rateios(), (QStringList{"G1 50", "G2 150"}));

  ParametrosPecuno()->CCuDefaultRat = true;
  ParametrosPecuno()->NumCasasDecimais = 2;
  RatCCusto->AppendRecord({1, 10, QStringLiteral("C1"), 50.0});
  RatCCusto->AppendRecord({1, 10, QStringLiteral("C2"), 50.0});
  // With cost centres available, the default row is set aside. The halves add up to 200, the VALOR
  // of the line, and not to the 100 passed as the last argument.
  GeraRateioLancContabil(linha.get(), padrao.get(), Rateio.get(), RatCCusto.get(), 205, Currency(100));
  EXPECT_EQ(rateios(), (QStringList{"G7 100", "G8 100"}));
  // an account without apportionment gets none
  auto outra = Linhas();
  // The cost centres are still loaded, so an empty result can only come from account 2.1, whose
  // RATEIO is 0.
  NovaLinha(outra.get(), 2, 10, 1, 3, "2.1", 200);
  GeraRateioLancContabil(outra.get(), padrao.get(), Rateio.get(), RatCCusto.get(), 205, Currency(100));
  EXPECT_TRUE(rateios().isEmpty());
}

QX_INSTANTIATE_DB_TEST(GeradorContabilFin);
