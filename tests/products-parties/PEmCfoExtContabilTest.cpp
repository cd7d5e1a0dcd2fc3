/*
 * Exercises the customer/supplier data module directly, without any window, and reads the results
 * back from the database. The party in CliFor is the master record; its accounting links and
 * percentage allocations are edited in datasets of their own and reach the tables when GravaCliFor
 * saves the whole. One test builds a party through the module and then changes its kind, the other
 * starts from rows already stored and rebuilds the module so that names and totals can be read.
 * Detail queries are opened only once the party is the current record.
 */
#include "PEmCfoExt.h"
#include "CfoFixture.h"
#include "QXSApplication.h"
#include "QXSData.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include <functional>

namespace {

using CfoContabilDb = CfoFixture<TdmCFOExt>;

// Adds a link with just its account; percentage, type and side come from the defaults the query
// sets on Append. Q must be open, and the new row stays current after Post, so its key can be read
// from it.
void Vincula(TQXSQuery* Q, const char* Conta)
{
  Q->Append();
  Q->FieldByName("CODCOLCONTA")->SetAsInteger(1);
  Q->FieldByName("CODCONTA")->SetAsString(Conta);
  Q->Post();
}

// The accounting links of both sides with their management allocation and a cost-centre
// allocation are saved with a new customer/supplier; a change of kind answered Yes
// removes the links of the side given up, No keeps them; a deleted link takes its
// allocation with it.
TEST_P(CfoContabilDb, LinksAndAllocationsAreSavedAndFollowTheKind)
{
  // Account 1.1 serves the customer links, 2.1 the supplier links and 9.1 the management
  // allocation.
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '1.1', 'Clientes', 1)");
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '2.1', 'Fornecedores', 1)");
  Exec(
      "INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, '9.1', 'Vendas', "
      "'91', 1)");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '1.001', 'Serraria', '1')");
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("CTB01");
  // Kind 3 covers both sides, customer (1) and supplier (2), so the links of both can be added.
  c->FieldByName("PAGREC")->SetAsInteger(3);
  c->Post();
  for (TQXSQuery* q : {Dm->CfoContDebCli, Dm->CfoContCredCli, Dm->CfoContDebFor, Dm->CfoContCredFor, Dm->CfoRateio,
                       Dm->qRatCcu, Dm->qRatDep})
    q->Open();
  // A trial row that shows the defaults and the refusal to post without an account. It is
  // cancelled, or the customer side would count 3 links below instead of 2.
  Dm->CfoContDebCli->Append();
  EXPECT_EQ(Dm->CfoContDebCli->FieldByName("PERCENTUAL")->AsFloat(), 100.0);
  EXPECT_EQ(Dm->CfoContDebCli->FieldByName("TIPO")->AsInteger(), 1);
  EXPECT_EQ(Dm->CfoContDebCli->FieldByName("PAGREC")->AsInteger(), 1);
  EXPECT_EQ(Erro([&] { Dm->CfoContDebCli->Post(); }), "O campo Conta Contábil é obrigatório.");
  Dm->CfoContDebCli->Cancel();
  Vincula(Dm->CfoContDebCli, "1.1");
  // Read while the new link is the current row; the allocation refers to it, and the link is found
  // by it again at the end.
  const int debito = Dm->CfoContDebCli->FieldByName("IDCFOCONT")->AsInteger();
  Vincula(Dm->CfoContCredCli, "1.1");
  Vincula(Dm->CfoContDebFor, "2.1");
  Vincula(Dm->CfoContCredFor, "2.1");
  Dm->CfoRateio->Tag = 1;
  Dm->CfoRateio->Append();
  Dm->CfoRateio->FieldByName("IDCFOCONT")->SetAsInteger(debito);
  Dm->CfoRateio->FieldByName("TIPO")->SetAsInteger(1);
  Dm->CfoRateio->FieldByName("CODCOLCONTA")->SetAsInteger(1);
  Dm->CfoRateio->FieldByName("CODCONTA")->SetAsString("1.1");
  Dm->CfoRateio->FieldByName("CODCOLCONTAGER")->SetAsInteger(1);
  Dm->CfoRateio->FieldByName("CODCONTAGER")->SetAsString("9.1");
  Dm->CfoRateio->FieldByName("PERCENTUAL")->SetAsFloat(100);
  Dm->CfoRateio->Post();
  Dm->qRatCcu->Append();
  Dm->qRatCcu->FieldByName("CODCCUSTO")->SetAsString("1.001");
  // The name appears as soon as the code is set, before the row is posted.
  EXPECT_EQ(Dm->qRatCcu->FieldByName("NOME")->AsString(), "Serraria");
  Dm->qRatCcu->FieldByName("PERCENTUAL")->SetAsFloat(60);
  Dm->qRatCcu->Post();
  Dm->GravaCliFor();

  // Counts the links of one side in the table itself, so only what has been saved is seen.
  const auto vinculos = [this](int PagRec) {
    return Valor(
               "SELECT COUNT(*) FROM FCFOCONT WHERE CODCOLIGADA = 1 AND CODCOLCFO = 1 AND CODCFO = 'CTB01' AND "
               "PAGREC = :1",
               {PagRec})
        .toInt();
  };
  // Each side has a debit and a credit link.
  EXPECT_EQ(vinculos(1), 2);
  EXPECT_EQ(vinculos(2), 2);
  // The test never sets the side on the allocation; the stored 1 is that of its debit link.
  EXPECT_EQ(Valor("SELECT PAGREC FROM FCFORAT WHERE CODCFO = 'CTB01' AND IDCFOCONT = :1", {debito}).toInt(), 1);
  EXPECT_EQ(Valor("SELECT PERCENTUAL FROM FCFORATCCU WHERE CODCOLIGADA = 1 AND CODCFO = 'CTB01'").toDouble(), 60.0);
  for (TQXSQuery* q : {Dm->CfoContDebCli, Dm->CfoRateio, Dm->qRatCcu})
    EXPECT_FALSE(q->UpdatesPending()) << q->objectName().toStdString();

  int resposta = mrNo;
  // Captures the answer by reference, so each round of the loop can change it without a new
  // handler.
  Dm->OnPergunta = [&](QObject*, QVariant& R) { R = resposta; };
  // No comes first because Yes leaves no supplier links to keep. The first round saves kind 1 with
  // both supplier links still there; the second sets 1 again, is asked again and brings them from
  // 2 to 0. The 2 customer links survive both rounds.
  for (int r : {mrNo, mrYes}) {
    resposta = r;
    c->Edit();
    c->FieldByName("PAGREC")->SetAsInteger(1);
    Dm->AlteraPagRec();
    Dm->GravaCliFor();
    EXPECT_EQ(vinculos(2), r == mrYes ? 0 : 2) << r;
    EXPECT_EQ(vinculos(1), 2) << r;
  }
  EXPECT_EQ(Valor("SELECT PAGREC FROM FCFO WHERE CODCFO = 'CTB01'").toInt(), 1);

  // the debit link goes with its management allocation
  ASSERT_TRUE(Dm->CfoContDebCli->Locate("IDCFOCONT", debito));
  Dm->CfoContDebCli->Delete();
  // Deleting a link puts the party itself into edit state, although none of its own fields
  // changed.
  EXPECT_EQ(c->State(), dsEdit);
  Dm->GravaCliFor();
  // Of the 2 customer links the credit one remains, and it has no allocation.
  EXPECT_EQ(vinculos(1), 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FCFORAT WHERE CODCFO = 'CTB01'").toInt(), 0);
}

// A link shows its branch, department, cost centre, history and its account's code, reduced
// code and description; a management allocation also its management account; the
// cost-centre and department allocations keep their totals and what lacks to 100 (after a
// cancel too), shown with the percentage decimals.
TEST_P(CfoContabilDb, NamesOfTheLinksAndTotalsOfTheAllocations)
{
  // Three decimals make a stored 60 show as "60,000".
  Par()->NumCasasDecimaisPerc = 3;
  // Stored directly, so the module meets them as existing data: cost centres with 60 and 30, a
  // department with 25.
  const char* linhas[] = {
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, '1.1', 'Clientes', "
      "'11', 1)",
      "INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, '9.1', 'Vendas', "
      "'91', 1)",
      "INSERT INTO CHISTP (CODCOLIGADA, CODHISTP, DESCRICAO) VALUES (1, 'H1', 'Venda de chapas')",
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '1.001', 'Serraria', '1')",
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '1.002', 'Polimento', '2')",
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '1.003', 'Expedição', '3')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 5, 'Filial Serra')",
      "INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 5, '01', 'Comercial')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'NOM01', 'Pedreira', 1)",
      "INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, TIPO, PAGREC, PERCENTUAL, CODHISTP, "
      "CODCOLCONTA, CODCONTA) VALUES (1, 1, 1, 'NOM01', 1, 1, 100, 'H1', 1, '1.1')",
      "INSERT INTO FCFORAT (CODCOLIGADA, IDCFOCONT, TIPO, PAGREC, CODCOLCFO, CODCFO, CODCOLCONTA, CODCONTA, "
      "CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, 1, 1, 1, 1, 'NOM01', 1, '1.1', 1, '9.1', 100)",
      "INSERT INTO FCFORATCCU (CODCOLIGADA, IDCFORATCCU, CODCFO, CODCOLCFO, CODCCUSTO, PERCENTUAL) VALUES (1, 1, "
      "'NOM01', 1, '1.001', 60)",
      "INSERT INTO FCFORATCCU (CODCOLIGADA, IDCFORATCCU, CODCFO, CODCOLCFO, CODCCUSTO, PERCENTUAL) VALUES (1, 2, "
      "'NOM01', 1, '1.002', 30)",
      "INSERT INTO FCFORATDEP (CODCOLIGADA, IDCFORATDEP, CODCFO, CODCOLCFO, CODFILIAL, CODDEPARTAMENTO, PERCENTUAL) "
      "VALUES (1, 1, 'NOM01', 1, 5, '01', 25)",
  };
  for (const char* l : linhas)
    Exec(l);
  Exec("UPDATE FCFOCONT SET CODFILIAL = 5, CODDEPARTAMENTO = '01', CODCCUSTO = '1.002' WHERE IDCFOCONT = 1");
  // the session's lists of branches, departments and cost centres of the company
  Dm.reset();
  auto dados = std::make_unique<TdmQXSData>();
  // Runs its function on leaving the test, also when a failed ASSERT returns early. It is declared
  // after dados and so destroyed before it: the module goes first, then both CompanyQuery pointers
  // are cleared, while the query they point to still exists.
  struct TFim {
    std::function<void()> F;
    ~TFim() { F(); }
  } fim{[this] {
    Dm.reset();
    QXSApplication()->CompanyQuery = nullptr;
    App.CompanyQuery = nullptr;
  }};
  // Both places get the company query before the login and before the new module is created.
  QXSApplication()->CompanyQuery = dados->Coligada;
  App.CompanyQuery = dados->Coligada;
  LoginAs(QStringLiteral("ANA"), 1);
  Dm = std::make_unique<TdmCFOExt>();
  Dm->Prepara();
  TDataSet* c = Dm->CliFor;
  c->Open();
  ASSERT_TRUE(c->Locate("CODCFO", "NOM01"));
  for (TQXSQuery* q : {Dm->CfoContDebCli, Dm->CfoRateio, Dm->qRatCcu, Dm->qRatDep})
    q->Open();
  // Joins the displayed texts of several fields with a bar, so one comparison covers them all and
  // a failure shows which is wrong.
  const auto nomes = [](TDataSet* D, std::initializer_list<const char*> Campos) {
    QStringList r;
    for (const char* f : Campos)
      r << D->FieldByName(f)->AsString();
    return r.join(u'|');
  };
  EXPECT_EQ(nomes(Dm->CfoContDebCli, {"LOOKCODFILIAL", "LOOKCODDEPARTAMENTO", "LOOKCODCCUSTO", "LOOKCODHISTP",
                                      "LOOKCODCONTA", "LOOK2CODCONTA", "LOOK3CODCONTA"}),
            "Filial Serra|Comercial|Polimento|Venda de chapas|1.1|11|Clientes");
  EXPECT_EQ(nomes(Dm->CfoRateio, {"LOOKCODCONTA", "LOOK2CODCONTA", "LOOK3CODCONTA", "LOOKCODCONTAGER", "REDUZIDO"}),
            "1.1|11|Clientes|Vendas|91");

  // Gives the total and what lacks to 100 as one text: 60 + 30 reads "90/10".
  const auto totais = [](TDataSet* T) {
    return T->FieldByName("Total")->AsString() + u'/' + T->FieldByName("Diferenca")->AsString();
  };
  EXPECT_EQ(Dm->dsTotalRatCCu->DataSet(), Dm->wtTotalRatCcu);
  EXPECT_EQ(Dm->dsTotalRatDep->DataSet(), Dm->wtTotalRatDep);
  EXPECT_EQ(totais(Dm->wtTotalRatCcu), "90/10");
  EXPECT_EQ(totais(Dm->wtTotalRatDep), "25/75");
  EXPECT_EQ(Dm->qRatCcu->FieldByName("PERCENTUAL")->DisplayText(), "60,000");
  Dm->qRatCcu->Append();
  Dm->qRatCcu->FieldByName("CODCCUSTO")->SetAsString("1.003");
  Dm->qRatCcu->FieldByName("PERCENTUAL")->SetAsFloat(15);
  Dm->qRatCcu->Post();
  // 90 + 15 goes past 100; the row is accepted and the difference turns negative.
  EXPECT_EQ(totais(Dm->wtTotalRatCcu), "105/-5");
  ASSERT_TRUE(Dm->qRatCcu->Locate("CODCCUSTO", "1.001"));
  Dm->qRatCcu->Delete();
  // Without the 60 only 30 + 15 remain, so 45 is allocated and 55 lacks.
  EXPECT_EQ(totais(Dm->wtTotalRatCcu), "45/55");
  // nothing prevents saving allocations that do not reach 100
  Dm->GravaCliFor();
  EXPECT_EQ(Valor("SELECT SUM(PERCENTUAL) FROM FCFORATCCU WHERE CODCFO = 'NOM01'").toDouble(), 45.0);
  // a cancel of the customer/supplier puts back the allocations and their totals
  Dm->qRatDep->Edit();
  // Posted in the detail but not saved with GravaCliFor, so cancelling the party can still bring
  // back the stored 25.
  Dm->qRatDep->FieldByName("PERCENTUAL")->SetAsFloat(100);
  Dm->qRatDep->Post();
  EXPECT_EQ(totais(Dm->wtTotalRatDep), "100/0");
  c->Cancel();
  EXPECT_EQ(Dm->qRatDep->FieldByName("PERCENTUAL")->AsFloat(), 25.0);
  EXPECT_EQ(totais(Dm->wtTotalRatDep), "25/75");
}

QX_INSTANTIATE_DB_TEST(CfoContabilDb);

}  // namespace
