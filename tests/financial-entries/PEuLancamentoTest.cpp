/*
 * Runs the entry object TLancamento against a real FLAN query and checks what it fills in, what it
 * refuses and with which message. LancamentoObjeto prepares reference rows and an empty FLAN
 * query, and Novo() turns that query into a pending payable that passes. Most tests walk a table
 * of cases: each case bends one thing in the valid entry or in the shared parameters, calls the
 * object, compares the outcome and cancels the row. Tests of an edit and of display values store
 * FLAN rows and open their own query and TLancamento instead.
 */
#include "PEDadosApp.h"
#include "PEuLancamento.h"
#include "PEuMoeda.h"
#include "QXSLeituras.h"
#include "TabelasFinanceirasFixture.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <functional>

using DbConvert::DateTimeToSerial;
using DbConvert::DateTimeToStr;

namespace {

// Company 1 with a supplier, a customer, document types, cash accounts and a new payable
// made by the entry object, ready to pass every check.
class LancamentoObjeto : public TabelasFinanceiras {
protected:
  // The base set-up must run first, as the inserts, parameters and query below rely on it. The
  // object is built last because it is handed the query it will work on.
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    // Expected dates are counted from the application's own date and not from the clock, because
    // NovoLancamento takes the default due date from the same source.
    Base = PEDadosApp()->GetDataBase();
    // PAGREC 2 makes F1 acceptable on a payable and PAGREC 1 makes C1 acceptable on a receivable;
    // the party checks depend on this difference.
    CliFor(1, QStringLiteral("F1"), {"PAGREC"}, {2});
    CliFor(1, QStringLiteral("C1"), {"PAGREC"}, {1});
    const QStringList tdo{"CODCOLIGADA", "CODTDO", "PAGREC", "CODCFO", "EDEVOLUCAO"};
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("NF"), 3, QVariant(), 0});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("REC"), 1, QVariant(), 0});
    // EXC names F2 as its party, so F1 is refused with it. The F2 in the expected message comes
    // from this row, and no party F2 is created here.
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("EXC"), 3, QStringLiteral("F2"), 0});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("DEV"), 3, QVariant(), 1});
    const QStringList cxa{"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA"};
    Insere(QStringLiteral("FCXA"), cxa, {1, QStringLiteral("CX1"), QStringLiteral("Caixa"), 1});
    // CX0 exists but has ATIVA 0, which lets a test tell an inactive account from one with no row
    // at all.
    Insere(QStringLiteral("FCXA"), cxa, {1, QStringLiteral("CX0"), QStringLiteral("Encerrada"), 0});
    Param()->TamNumeroDoc = 8;
    // The condition is never true, so the query opens with the full set of FLAN fields and no
    // rows. The tests then append to it.
    Q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE 0 = 1"), {}, true);
    L = std::make_unique<TLancamento>(Q.get());
  }
  void TearDown() override
  {
    // The object goes before the query, since it was built on a raw pointer to it, and both go
    // before the base closes down what they work on.
    L.reset();
    Q.reset();
    TabelasFinanceiras::TearDown();
  }

public:
  using TabelasFinanceiras::Param;
  // A new payable of F1 that passes every check.
  void Novo()
  {
    // The order matters: the row must be in insert state before NovoLancamento fills its defaults,
    // and the values below must come after it. Reversed, a default such as the empty CODCXA or the
    // due date of today would replace the values set here.
    Q->Append();
    L->CamposNaoCopiadosLan();
    L->NovoLancamento();
    Set("PAGREC", 2);
    Set("CODFILIAL", 1);
    Set("CODCFO", "F1");
    Set("CODTDO", "NF");
    Set("NUMERODOCUMENTO", "12345678");
    Set("VALORORIGINAL", 100);
    Set("CODCXA", "CX1");
    // Ten days ahead leaves room on both sides: an issue date on day 11 makes the entry due before
    // its issue, while a due date on day 2 falls short of a three-day minimum.
    Set("DATAVENCIMENTO", QDateTime(Base.addDays(10), QTime(0, 0)));
  }
  // Set and Get are public because the case functions reach them through a LancamentoObjeto
  // pointer, and C++ does not let a derived test class use protected members that way.
  void Set(const char* Campo, const QVariant& Valor) { Q->FieldByName(QString::fromLatin1(Campo))->SetValue(Valor); }
  QVariant Get(const char* Campo) { return Q->FieldByName(QString::fromLatin1(Campo))->Value(); }
  // A copy of the whole row in field order, so that two snapshots can be compared with one
  // equality test.
  QVariantList Linha()
  {
    QVariantList out;
    for (int i = 0; i < Q->FieldCount(); ++i)
      out << Q->Fields(i)->Value();
    return out;
  }
  // The message of the first failing check, "" when the entry passes; the row stays as it was.
  QString Falha()
  {
    // The snapshot is taken before the checks so that a check that corrects or fills a field on
    // its way is caught, even when the message is the expected one.
    const QVariantList antes = Linha();
    QString msg;
    try {
      L->ConsisteLancamento();
    } catch (const Exception& e) {
      msg = e.Message();
    }
    EXPECT_EQ(Linha(), antes);
    // This ties the helper to new entries. Tests of an edit catch the exception with a function of
    // their own, as their query is in edit state.
    EXPECT_EQ(Q->State(), dsInsert);
    return msg;
  }
  // Builds the date text with the same converter on a midnight value, so the expected messages
  // follow the date format in force.
  QString Data(const QDate& D) { return DateTimeToStr(QDateTime(D, QTime(0, 0))); }
  QDate Base;
  std::unique_ptr<TQXSQuery> Q;
  std::unique_ptr<TLancamento> L;
};

}  // namespace

TEST_P(LancamentoObjeto, NewEntryDefaults)
{
  struct Caso {
    const char* nome;
    std::function<void(TPECXParametros*)> param;
    // The check receives the IDLAN of the new entry because the document number may be copied from
    // it, and that number is not known beforehand.
    std::function<void(LancamentoObjeto*, int IdLan)> confere;
    int sessao = -1;  // the open cash session, -1 for none
  };
  // session 7 works on CX1; session 8 has no row
  Insere(QStringLiteral("FSESSAOCAIXA"), {"CODCOLIGADA", "IDSESSAO", "CODCOLCXA", "CODCXA"},
         {1, 7, 1, QStringLiteral("CX1")});
  // The defaults are read straight after NovoLancamento. Novo() is not used here, since it would
  // overwrite several of the fields under test.
  const Caso casos[] = {
      {"plain", [](TPECXParametros*) {},
       [](LancamentoObjeto* t, int) {
         EXPECT_TRUE(t->Get("NUMERODOCUMENTO").isNull());
         EXPECT_EQ(t->Get("SERIEDOCUMENTO").toString(), "@@@");
         EXPECT_EQ(t->Get("CODMOEVALORORIGINAL").toString(), "R$");
         EXPECT_EQ(t->Get("TIPOCONTABILLAN").toInt(), 0);
         EXPECT_EQ(t->Get("BAIXAAUTORIZADA").toInt(), 1);
         EXPECT_EQ(t->Get("VALORBASEIRRF").toDouble(), 100);
         EXPECT_EQ(t->Get("PERCENTBASEINSS").toDouble(), 100);
         EXPECT_EQ(t->Get("COTACAOINCLUSAO").toDouble(), 0);
         // no cash session: no account, the current company
         EXPECT_TRUE(t->Get("CODCXA").isNull());
         // Without a session the account is empty but its company is still filled with 1. A
         // session number without a row, tested last, leaves both empty.
         EXPECT_EQ(t->Get("CODCOLCXA").toInt(), 1);
         EXPECT_EQ(t->Get("DATAVENCIMENTO").toDateTime().date(), t->Base);
       }},
      {"padded document number",
       [](TPECXParametros* p) {
         p->CopiaRefParaDoc = true;
         p->PreencheZerosEsq = true;
       },
       [](LancamentoObjeto* t, int IdLan) {
         // An IDLAN of 42, for example, must come out as 00000042, because SetUp fixed the
         // document number at 8 characters.
         EXPECT_EQ(t->Get("NUMERODOCUMENTO").toString(), QString::number(IdLan).rightJustified(8, u'0'));
       }},
      {"unpadded document number", [](TPECXParametros* p) { p->CopiaRefParaDoc = true; },
       [](LancamentoObjeto* t, int IdLan) { EXPECT_EQ(t->Get("NUMERODOCUMENTO").toString(), QString::number(IdLan)); }},
      {"accounting default 5 gives 0",
       [](TPECXParametros* p) {
         // Both switches are on, so the default itself decides: 3 is taken as it is, while 5 falls
         // back to 0.
         p->IntegracaoQXRatium = true;
         p->UsarContabilOuNao = true;
         p->DefaultContabilLan = 5;
       },
       [](LancamentoObjeto* t, int) { EXPECT_EQ(t->Get("TIPOCONTABILLAN").toInt(), 0); }},
      {"accounting default 3",
       [](TPECXParametros* p) {
         p->IntegracaoQXRatium = true;
         p->UsarContabilOuNao = true;
         p->DefaultContabilLan = 3;
       },
       [](LancamentoObjeto* t, int) { EXPECT_EQ(t->Get("TIPOCONTABILLAN").toInt(), 3); }},
      {"accounting default without integration",
       [](TPECXParametros* p) {
         // With the integration switch left off, the same default of 3 is ignored and the kind
         // stays 0.
         p->UsarContabilOuNao = true;
         p->DefaultContabilLan = 3;
       },
       [](LancamentoObjeto* t, int) { EXPECT_EQ(t->Get("TIPOCONTABILLAN").toInt(), 0); }},
      {"charity", [](TPECXParametros* p) { p->EntidadeBeneficente = true; },
       [](LancamentoObjeto* t, int) { EXPECT_EQ(t->Get("PERCENTBASEINSS").toDouble(), 0); }},
      {"open cash session", [](TPECXParametros*) {},
       [](LancamentoObjeto* t, int) {
         EXPECT_EQ(t->Get("CODCXA").toString(), "CX1");
         EXPECT_EQ(t->Get("CODCOLCXA").toInt(), 1);
       },
       7},
      {"cash session without its row", [](TPECXParametros*) {},
       [](LancamentoObjeto* t, int) {
         EXPECT_TRUE(t->Get("CODCXA").isNull());
         EXPECT_TRUE(t->Get("CODCOLCXA").isNull());
       },
       8},
  };
  // Restores the session number when the test ends, also when it leaves early. The number lives in
  // a shared object outside the fixture, so a leftover 8 would reach later tests.
  struct SessaoGuard {
    int antes = Caixa()->IdSessao;
    ~SessaoGuard() { Caixa()->IdSessao = antes; }
  } sessaoGuard;
  int anterior = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case needs the parameters back at their starting values. The unpadded case, for
    // instance, sets only CopiaRefParaDoc and would get a padded number if PreencheZerosEsq stayed
    // on from the case before.
    ParametrosFinanceirosGuard guarda;
    c.param(Param());
    // The session must be set before NovoLancamento, which takes the cash account from it.
    Caixa()->IdSessao = c.sessao;
    Q->Append();
    L->NovoLancamento();
    const int id = Get("IDLAN").toInt();
    EXPECT_GT(id, anterior);  // each new entry takes the next number of the counter
    anterior = id;
    c.confere(this, id);
    // The row is dropped without being posted, and the next case must still get a higher number: a
    // number taken by a cancelled entry is not handed out again.
    Q->Cancel();
  }
}

TEST_P(LancamentoObjeto, Classification)
{
  // Each triple holds the present classification, the one to add and the expected result. 5 and 9
  // combine to 10 in either order, and 10 absorbs a further 5 or 9. Anything else simply replaces:
  // 10 then 6 gives 6, and 9 then 0 gives 0.
  const int casos[][3] = {{0, 5, 5},   {5, 9, 10}, {9, 5, 10}, {10, 5, 10},
                          {10, 9, 10}, {10, 6, 6}, {5, 5, 5},  {9, 0, 0}};
  Novo();
  for (const auto& c : casos) {
    Set("CLASSIFICACAO", c[0]);
    L->DefineClassificacao(c[1]);
    EXPECT_EQ(Get("CLASSIFICACAO").toInt(), c[2]) << c[0] << " then " << c[1];
  }
  L->CamposNaoCopiadosLan();
  // The name is given in lower case on purpose: the list of fields that are not copied must match
  // whatever the case.
  EXPECT_FALSE(L->CampoCopiavel(QStringLiteral("idlan")));
  EXPECT_TRUE(L->CampoCopiavel(QStringLiteral("VALORORIGINAL")));
}

TEST_P(LancamentoObjeto, ChecksBeforePosting)
{
  struct Caso {
    const char* nome;
    // Changes the valid entry, the parameters or both. It runs after Novo(), so what it sets is
    // what the checks see.
    std::function<void(LancamentoObjeto*)> muda;
    QString mensagem;
  };
  const QString naoIncluido = QStringLiteral("Lançamento não pode ser incluído/alterado.\r");
  // Messages are compared whole. Since the first failing check ends the run, a case also fixes
  // which check answers first when its change could trip several.
  const Caso casos[] = {
      {"valid", [](LancamentoObjeto*) {}, ""},
      {"zero value", [](LancamentoObjeto* t) { t->Set("VALORORIGINAL", 0); },
       "Não é permitido lançamento com valor original igual a zero."},
      {"zero value allowed",
       [](LancamentoObjeto* t) {
         t->Set("VALORORIGINAL", 0);
         t->Param()->PermiteLctoZerado = true;
       },
       ""},
      {"zero accounting value",
       [](LancamentoObjeto* t) {
         // Allowing zero values does not extend to this entry: with TIPOCONTABILLAN 1 it is still
         // refused, by a different message.
         t->Set("VALORORIGINAL", 0);
         t->Set("TIPOCONTABILLAN", 1);
         t->Param()->PermiteLctoZerado = true;
       },
       "Lançamentos Contábeis não podem ter valor original igual a zero."},
      {"negative value", [](LancamentoObjeto* t) { t->Set("VALORORIGINAL", -1); },
       "O valor original deve ser maior que zero."},
      {"cancelled negative value",
       [](LancamentoObjeto* t) {
         t->Set("VALORORIGINAL", -1);
         // STATUSLAN 2 marks the entry as cancelled, and the sign of the value is then not
         // checked.
         t->Set("STATUSLAN", 2);
       },
       ""},
      {"negative grace", [](LancamentoObjeto* t) { t->Set("CARENCIAJUROS", -1); },
       "A carência de juros deve ser positiva."},
      {"negative interest", [](LancamentoObjeto* t) { t->Set("VALORJUROS", -0.01); },
       "Nenhum valor pode ser negativo."},
      {"negative optional value", [](LancamentoObjeto* t) { t->Set("VALOROP8", -1); },
       "Nenhum valor pode ser negativo."},
      {"negative optional value of X",
       [](LancamentoObjeto* t) {
         // The same -1 is refused in the case above; CODAPLICACAO X alone lifts the rule for this
         // optional value.
         t->Set("VALOROP8", -1);
         t->Set("CODAPLICACAO", "X");
       },
       ""},
      {"drawee kind a", [](LancamentoObjeto* t) { t->Set("TIPOSAC", "a"); }, ""},
      {"drawee kind X", [](LancamentoObjeto* t) { t->Set("TIPOSAC", "X"); },
       "Valor \"X\" é inválido para o campo \"Tipo de Sacado\"."},
      {"statement status 12", [](LancamentoObjeto* t) { t->Set("STATUSEXTRATO", 12); }, ""},
      {"statement status 5", [](LancamentoObjeto* t) { t->Set("STATUSEXTRATO", 5); },
       "Valor \"5\" é inválido para o campo \"Status de Extrato\"."},
      {"party of another company", [](LancamentoObjeto* t) { t->Set("CODCOLCFO", 2); },
       "Valor \"2\" é inválido para o campo \"Coligada do Cli/For\"."},
      {"party of every company", [](LancamentoObjeto* t) { t->Set("CODCOLCFO", 0); }, ""},
      {"cash account of another company", [](LancamentoObjeto* t) { t->Set("CODCOLCXA", 3); },
       "Valor \"3\" é inválido para o campo \"Coligada da Conta Caixa\"."},
      // company 0 passes the domain: the cash account is then looked up in it
      {"cash account of every company", [](LancamentoObjeto* t) { t->Set("CODCOLCXA", 0); },
       naoIncluido + "A Conta Caixa selecionada está inativa."},
      {"two missing fields",
       [](LancamentoObjeto* t) {
         // Missing fields are collected and reported in one message, in a fixed order. A document
         // number made only of blanks counts as missing.
         t->Set("CODCFO", QVariant());
         t->Set("NUMERODOCUMENTO", "  ");
       },
       "O(s) campo(s) obrigatório(s) \"Cliente/Fornecedor, Número do Documento\" deve(m) ser preenchido(s)."},
      {"cash account required", [](LancamentoObjeto* t) { t->Set("CODCXA", QVariant()); },
       "O(s) campo(s) obrigatório(s) \"Conta Caixa\" deve(m) ser preenchido(s)."},
      {"branch and due date required",
       [](LancamentoObjeto* t) {
         t->Set("CODFILIAL", QVariant());
         t->Set("DATAVENCIMENTO", QVariant());
       },
       "O(s) campo(s) obrigatório(s) \"Filial, Data de Vencimento\" deve(m) ser preenchido(s)."},
      {"optional table required for payables",
       [](LancamentoObjeto* t) {
         // The entry is a payable, so 3 makes the table required for it. With 2, in the next case,
         // the same payable passes without one.
         t->Param()->UsarTabOp2 = true;
         t->Param()->ObrigTabOp2 = 3;
       },
       "O(s) campo(s) obrigatório(s) \"Tabela Opcional 2\" deve(m) ser preenchido(s)."},
      {"optional table required for receivables",
       [](LancamentoObjeto* t) {
         t->Param()->UsarTabOp2 = true;
         t->Param()->ObrigTabOp2 = 2;
       },
       ""},
      {"unknown document type", [](LancamentoObjeto* t) { t->Set("CODTDO", "XX"); },
       "Tipo de documento \"XX\" não encontrado."},
      {"receivable document type", [](LancamentoObjeto* t) { t->Set("CODTDO", "REC"); },
       "Natureza(Pag/Rec) do lançamento incompatível com o tipo de documento"},
      {"document type of another party", [](LancamentoObjeto* t) { t->Set("CODTDO", "EXC"); },
       "Este tipo de documento só é permitido para o cli/for \"F2\"."},
      {"customer on a payable", [](LancamentoObjeto* t) { t->Set("CODCFO", "C1"); },
       "Para lançamento a pagar, deve ser selecionado um fornecedor."},
      {"supplier on a receivable", [](LancamentoObjeto* t) { t->Set("PAGREC", 1); },
       "Para lançamento a receber, deve ser selecionado um cliente."},
      {"customer on a return without returns",
       [](LancamentoObjeto* t) {
         // DEV is a return type, yet the customer is still refused on a payable until
         // UsarDevolucao is on, as the next case shows.
         t->Set("CODCFO", "C1");
         t->Set("CODTDO", "DEV");
       },
       "Para lançamento a pagar, deve ser selecionado um fornecedor."},
      {"customer on a return",
       [](LancamentoObjeto* t) {
         // Three things together let a customer onto a payable: a party that is a customer, a
         // document type marked as a return, and returns switched on.
         t->Set("CODCFO", "C1");
         t->Set("CODTDO", "DEV");
         t->Param()->UsarDevolucao = true;
       },
       ""},
      {"document number too long", [](LancamentoObjeto* t) { t->Set("NUMERODOCUMENTO", "123456789"); },
       "Número do documento maior que a máscara parametrizada no QX Pecuno."},
      {"payroll classification", [](LancamentoObjeto* t) { t->Set("CLASSIFICACAO", 13); },
       "A classificação desse lançamento só pode ser utilizada para lançamentos gerados pelo QX Opilan."},
      {"due before issue",
       [](LancamentoObjeto* t) {
         // Issue on day 11 against the due date on day 10 that Novo() set. The due date itself is
         // left alone, so no other date rule is involved.
         t->Param()->PermiteVencMenorEmis = false;
         t->Set("DATAEMISSAO", QDateTime(t->Base.addDays(11), QTime(0, 0)));
       },
       naoIncluido + "A data de vencimento não pode ser menor que a data de emissão."},
      {"payable due too soon",
       [](LancamentoObjeto* t) {
         // With a minimum of 3 days, day 2 is too early and the message names day 3. Payables and
         // receivables have their own switch and day count, and their messages open with different
         // words.
         t->Param()->ConsisteDtVencimento = true;
         t->Param()->NumDiasDtVencimento = 3;
         t->Set("DATAVENCIMENTO", QDateTime(t->Base.addDays(2), QTime(0, 0)));
       },
       "O lançamento não pode ser incluído.\rA data de vencimento não pode ser menor que \"" + Data(Base.addDays(3)) +
           "\"."},
      {"receivable due too soon",
       [](LancamentoObjeto* t) {
         t->Param()->ConsisteDtVencimentoRec = true;
         t->Param()->NumDiasDtVencimentoRec = 3;
         t->Set("PAGREC", 1);
         // The party changes along with PAGREC. With F1 left in place, the entry would break the
         // customer rule as well.
         t->Set("CODCFO", "C1");
         t->Set("DATAVENCIMENTO", QDateTime(t->Base.addDays(2), QTime(0, 0)));
       },
       naoIncluido + "A data de vencimento não pode ser menor que \"" + Data(Base.addDays(3)) + "\"."},
      {"due before the working date",
       [](LancamentoObjeto* t) {
         t->Param()->PermiteVencMenorDtSis = false;
         t->Set("DATAVENCIMENTO", QDateTime(t->Base.addDays(-1), QTime(0, 0)));
         // The issue date moves back together with the due date, so the entry is not due before
         // its issue and only the comparison with the system date can refuse it.
         t->Set("DATAEMISSAO", QDateTime(t->Base.addDays(-1), QTime(0, 0)));
       },
       naoIncluido + "A data de vencimento não pode ser menor que a data do sistema."},
      {"inactive cash account", [](LancamentoObjeto* t) { t->Set("CODCXA", "CX0"); },
       naoIncluido + "A Conta Caixa selecionada está inativa."},
      {"cash account that does not exist", [](LancamentoObjeto* t) { t->Set("CODCXA", "NADA"); },
       naoIncluido + "A Conta Caixa selecionada está inativa."},
      {"settlement date outside the window on insert",
       [](LancamentoObjeto* t) {
         // The date lies five days before the start of the window and still passes, because the
         // row is being inserted. The test of an edit further down refuses a date just as far
         // outside.
         t->Param()->AlteraBxDtBxForaPerBx = false;
         t->Param()->DataInicialBaixa = DateTimeToSerial(QDateTime(t->Base, QTime(0, 0)));
         t->Set("DATABAIXA", QDateTime(t->Base.addDays(-5), QTime(0, 0)));
       },
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ParametrosFinanceirosGuard guarda;
    // Fixed again for each case, since the check on the document number's length needs 8:
    // twelve-three style numbers of 8 digits pass and 123456789 does not.
    Param()->TamNumeroDoc = 8;
    Novo();
    c.muda(this);
    EXPECT_EQ(Falha(), c.mensagem);
    Q->Cancel();
  }
}

// The domain checks read the entry's row by slot, a value held in its field's form told from
// the row itself; a field with a check of its own, and a number of a field given a range of its
// own after the value was stored, are read through their field, with the field's messages.
TEST_P(LancamentoObjeto, DomainChecksReadTheRowBySlot)
{
  // Takes the field's display name from the open query, so the expected text follows whatever name
  // the field shows to the user.
  const auto intervalo = [this](const char* Campo) {
    return QStringLiteral("1 não é um valor válido para o campo '%1'. O intervalo permitido é de 5 a 9")
        .arg(Q->FieldByName(QString::fromLatin1(Campo))->DisplayName());
  };
  // The handler does nothing. Its presence alone must make the check read the value through the
  // field, which the count of reads then shows.
  const auto confere = [](LancamentoObjeto* t, const char* Campo) {
    t->Q->FieldByName(QString::fromLatin1(Campo))->OnValidate = [](TField*) {};
  };
  // The range excludes the 1 already stored in these company fields. Because it is set after the
  // value, storing does not fail; only a later read through the field does.
  const auto faixa = [](LancamentoObjeto* t, const char* Campo) {
    auto* f = static_cast<TIntegerField*>(t->Q->FieldByName(QString::fromLatin1(Campo)));
    f->MinValue = 5;
    f->MaxValue = 9;
  };
  struct Caso {
    const char* nome;
    std::function<void(LancamentoObjeto*)> muda;
    int lidos;  // values read through their field
    QString mensagem;
  };
  const QString sacado = QStringLiteral("Valor \"X\" é inválido para o campo \"Tipo de Sacado\".");
  // The count separates the two paths. A passing value costs no read through a field, nor does a
  // refused TIPOSAC, while a refused number costs one.
  const Caso casos[] = {
      {"valid", [](LancamentoObjeto*) {}, 0, ""},
      {"drawee kind a", [](LancamentoObjeto* t) { t->Set("TIPOSAC", "a"); }, 0, ""},
      {"drawee kind X", [](LancamentoObjeto* t) { t->Set("TIPOSAC", "X"); }, 0, sacado},
      {"statement status 5", [](LancamentoObjeto* t) { t->Set("STATUSEXTRATO", 5); }, 1,
       "Valor \"5\" é inválido para o campo \"Status de Extrato\"."},
      {"party of every company", [](LancamentoObjeto* t) { t->Set("CODCOLCFO", 0); }, 0, ""},
      {"party of another company", [](LancamentoObjeto* t) { t->Set("CODCOLCFO", 2); }, 1,
       "Valor \"2\" é inválido para o campo \"Coligada do Cli/For\"."},
      {"cash account of another company", [](LancamentoObjeto* t) { t->Set("CODCOLCXA", 3); }, 1,
       "Valor \"3\" é inválido para o campo \"Coligada da Conta Caixa\"."},
      {"drawee kind a, checked by its field",
       [&](LancamentoObjeto* t) {
         // The value is set before the handler is attached, so the handler is present only for the
         // check and not for the assignment.
         t->Set("TIPOSAC", "a");
         confere(t, "TIPOSAC");
       },
       1, ""},
      {"drawee kind X, checked by its field",
       [&](LancamentoObjeto* t) {
         t->Set("TIPOSAC", "X");
         confere(t, "TIPOSAC");
       },
       1, sacado},
      {"party's company checked by its field", [&](LancamentoObjeto* t) { confere(t, "CODCOLCFO"); }, 1, ""},
      {"company checked by its field", [&](LancamentoObjeto* t) { confere(t, "CODCOLIGADA"); }, 1, ""},
      {"party's company given a range", [&](LancamentoObjeto* t) { faixa(t, "CODCOLCFO"); }, 1, intervalo("CODCOLCFO")},
      {"company given a range", [&](LancamentoObjeto* t) { faixa(t, "CODCOLIGADA"); }, 1, intervalo("CODCOLIGADA")},
      {"cash account's company given a range", [&](LancamentoObjeto* t) { faixa(t, "CODCOLCXA"); }, 1,
       intervalo("CODCOLCXA")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Novo();
    c.muda(this);
    // The counter keeps growing over the whole run, so only the difference across one call means
    // anything.
    const int antes = ValoresLidosNosDominios();
    // the checks alone: reading the whole row would raise on a value out of its range
    QString msg;
    try {
      L->ConsisteLancamento();
    } catch (const Exception& e) {
      msg = e.Message();
    }
    EXPECT_EQ(msg, c.mensagem);
    EXPECT_EQ(ValoresLidosNosDominios() - antes, c.lidos);
    Q->Cancel();
    // Cancelling drops the row but keeps the field objects, so a handler or range left on them
    // would carry over and change the count or the message of the next case.
    for (const char* n : {"TIPOSAC", "CODCOLCFO", "CODCOLIGADA", "CODCOLCXA"}) {
      TField* f = Q->FieldByName(QString::fromLatin1(n));
      f->OnValidate = nullptr;
      // TIPOSAC is not an integer field and is skipped by the cast. Minimum and maximum both 0
      // mean no range, so the next Novo() can store 1 again.
      if (auto* i = qobject_cast<TIntegerField*>(f))
        i->MinValue = i->MaxValue = 0;
    }
  }
}

// The income-tax and social-security checks: the revenue code against the party's
// category, a later IRRF generator of the same month, the autonomous contributor's number,
// and the classifications of generated taxes against the entry's document type.
// The checks find the entry's fields by name once while its fields stay as they are: fields made
// again, or a field renamed, are found anew.
TEST_P(LancamentoObjeto, ChecksFindTheEntrysFieldsAgainOnceTheyAreMadeAgain)
{
  Novo();
  // This first failure makes the object look its fields up, so there is something remembered that
  // the reopened query must invalidate.
  Set("VALORORIGINAL", -1);
  EXPECT_EQ(Falha(), "O valor original deve ser maior que zero.");
  const quint64 geracao = Q->Fields()->Generation();
  Q->Cancel();
  Q->Close();
  // Only three columns remain. A field still remembered from the old set would hide that the
  // others are gone.
  Q->SetSQLText(QStringLiteral("SELECT IDLAN, CODCOLIGADA, VALORORIGINAL FROM FLAN WHERE 0 = 1"));
  Q->Open();
  // Everything after this rests on the fields having really been made again, so the test stops
  // here if the generation did not change.
  ASSERT_NE(Q->Fields()->Generation(), geracao);
  Q->Append();
  // The checks must stop at the first field they need and cannot find, naming it, and not go on
  // with a field of the closed set.
  EXPECT_EQ(Falha(), "Campo 'STATUSLAN' não encontrado");
  Q->Cancel();
  // Compares the pointers, so a field of the former set with the same name would not pass.
  EXPECT_EQ(L->CampoLan("VALORORIGINAL"), Q->FieldByName(QStringLiteral("VALORORIGINAL")));
  // The two lookups differ only when the field is absent: AchaCampoLan gives null, while CampoLan
  // raises an exception with the name.
  EXPECT_EQ(L->AchaCampoLan("CARENCIAJUROS"), nullptr);
  try {
    L->CampoLan("CARENCIAJUROS");
    ADD_FAILURE() << "no field and no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Campo 'CARENCIAJUROS' não encontrado"));
  }
  Q->Close();
  Q->SetSQLText(QStringLiteral("SELECT * FROM FLAN WHERE 1 = 0"));
  Q->Open();
  Novo();
  EXPECT_EQ(Falha(), "");
  Set("CARENCIAJUROS", -1);
  EXPECT_EQ(Falha(), "A carência de juros deve ser positiva.");
  // a rename keeps the fields' generation
  TField* carencia = Q->FieldByName(QStringLiteral("CARENCIAJUROS"));
  // Makes sure the field is remembered under its present name before it is renamed.
  EXPECT_EQ(L->CampoLan("CARENCIAJUROS"), carencia);
  // The generation cannot reveal this change, so the lookup has to notice the name itself. The old
  // name must stop matching, the new one must lead to the same field, and renaming back must
  // restore the check.
  carencia->FieldName = QStringLiteral("CARENCIA");
  EXPECT_EQ(L->AchaCampoLan("CARENCIAJUROS"), nullptr);
  EXPECT_EQ(L->AchaCampoLan("CARENCIA"), carencia);
  EXPECT_EQ(Falha(), "Campo 'CARENCIAJUROS' não encontrado");
  carencia->FieldName = QStringLiteral("CARENCIAJUROS");
  EXPECT_EQ(L->CampoLan("CARENCIAJUROS"), carencia);
  EXPECT_EQ(Falha(), "A carência de juros deve ser positiva.");
}

TEST_P(LancamentoObjeto, WithholdingChecks)
{
  // The parties differ in one respect each: FP is a person without a contributor number, FC a
  // person with one, FJ a company, and FG a person who owns the two stored entries below.
  CliFor(1, QStringLiteral("FP"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("F")});
  CliFor(1, QStringLiteral("FC"), {"PAGREC", "PESSOAFISOUJUR", "CIAUTONOMO"},
         {2, QStringLiteral("F"), QStringLiteral("12345678901")});
  CliFor(1, QStringLiteral("FJ"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("J")});
  CliFor(1, QStringLiteral("FG"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("F")});
  // a document type of income tax and social security
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("RPA"), 3, 10});
  // One revenue code for persons (F), one for companies (J) and one whose category A fits both.
  for (const auto& [codigo, categoria] : {std::pair{"0588", "F"}, std::pair{"1708", "J"}, std::pair{"9999", "A"}})
    Insere(QStringLiteral("FIRRF"), {"CODRECEITA", "PESSOAFISOUJUR"},
           {QString::fromLatin1(codigo), QString::fromLatin1(categoria)});
  // FG's IRRF generators later in the month of the new entry's due date: one live, one cancelled
  const QDate mes = QDate(Base.year(), Base.month(), 1).addMonths(2);
  const QStringList lan{"CODCOLIGADA", "IDLAN",         "CODCOLCFO", "CODCFO",          "PAGREC",
                        "STATUSLAN",   "CLASSIFICACAO", "CODTDO",    "NUMERODOCUMENTO", "DATAVENCIMENTO"};
  Insere(QStringLiteral("FLAN"), lan,
         {1, 901, 1, QStringLiteral("FG"), 2, 0, 5, QStringLiteral("RPA"), QStringLiteral("G1"),
          QDateTime(mes.addDays(5), QTime(0, 0))});
  // The later of the two is cancelled with STATUSLAN 2. An entry due between them therefore has no
  // live generator after it.
  Insere(QStringLiteral("FLAN"), lan,
         {1, 902, 1, QStringLiteral("FG"), 2, 2, 10, QStringLiteral("RPA"), QStringLiteral("G2"),
          QDateTime(mes.addDays(9), QTime(0, 0))});

  struct Caso {
    const char* nome;
    std::function<void(LancamentoObjeto*)> muda;
    QString mensagem;
  };
  // a payable of the person FP on the income-tax document type, withholding required
  const auto irrf = [](LancamentoObjeto* t, const char* Cfo, const char* Receita) {
    t->Param()->UsarIRRF = true;
    t->Set("CODTDO", "RPA");
    t->Set("CODCFO", Cfo);
    t->Set("CODRECEITA", Receita);
  };
  // The number is demanded only of a person: FJ passes without one, FC passes with it, and FP
  // fails unless ConsisteCIAutonomoLancINSS is off.
  const auto inss = [](LancamentoObjeto* t, const char* Cfo) {
    t->Param()->GerarINSSAutomatico = true;
    t->Param()->ConsisteCIAutonomoLancINSS = true;
    t->Set("CODTDO", "RPA");
    t->Set("CODCFO", Cfo);
    t->Set("VALORINSS", 10);
  };
  const QString categoria = QStringLiteral(
      "A categoria de Cliente/Fornecedor selecionada não esta coerente com o Código da Receita (IRRF) informado.");
  const QString posterior = QStringLiteral(
      "Existe lançamento gerador de IRRF no mesmo período com data posterior.\rNão foi possível incluir "
      "o lançamento");
  const QString jaIRRF = QStringLiteral(
      "Campos \"Tipo de Documento\" ou \"Pagar/Receber\" incompatíveis com este "
      "lançamento, que já gerou um lançamento de IRRF.");
  const QString jaINSS = QStringLiteral(
      "Campos \"Tipo de Documento\" ou \"Pagar/Receber\" incompatíveis com este "
      "lançamento, que já gerou um lançamento de INSS.");
  // Days count from the first of the month, so 0 lies before both stored entries and 6 lies
  // between the live one on day 5 and the cancelled one on day 9.
  const auto venceNoMes = [mes](LancamentoObjeto* t, int Dia) {
    t->Param()->DataGeracaoIRRF = 2;
    t->Set("DATAVENCIMENTO", QDateTime(mes.addDays(Dia), QTime(0, 0)));
  };
  // An unknown revenue code gives the same message as one of the wrong category.
  const Caso casos[] = {
      {"revenue code of companies for a person", [&](LancamentoObjeto* t) { irrf(t, "FP", "1708"); }, categoria},
      {"revenue code of persons", [&](LancamentoObjeto* t) { irrf(t, "FP", "0588"); }, ""},
      {"revenue code of all", [&](LancamentoObjeto* t) { irrf(t, "FP", "9999"); }, ""},
      {"revenue code of a company", [&](LancamentoObjeto* t) { irrf(t, "FJ", "1708"); }, ""},
      {"unknown revenue code", [&](LancamentoObjeto* t) { irrf(t, "FP", "0000"); }, categoria},
      {"revenue code of a cancelled entry",
       [&](LancamentoObjeto* t) {
         irrf(t, "FP", "1708");
         // A cancelled entry keeps its mismatched revenue code without complaint.
         t->Set("STATUSLAN", 2);
       },
       ""},
      {"revenue code without withholding",
       [&](LancamentoObjeto* t) {
         irrf(t, "FP", "1708");
         t->Set("CODTDO", "NF");
       },
       ""},
      {"later IRRF generator in the month",
       [&](LancamentoObjeto* t) {
         irrf(t, "FG", "0588");
         venceNoMes(t, 0);
       },
       posterior},
      {"only a cancelled generator later",
       [&](LancamentoObjeto* t) {
         irrf(t, "FG", "0588");
         venceNoMes(t, 6);
       },
       ""},
      {"autonomous without contributor number", [&](LancamentoObjeto* t) { inss(t, "FP"); },
       "Cliente / Fornecedor \"FP\" deve ter o Número do Contribuinte preenchido.\rNão foi possível incluir o "
       "lançamento"},
      {"autonomous with contributor number", [&](LancamentoObjeto* t) { inss(t, "FC"); }, ""},
      {"contributor number not checked",
       [&](LancamentoObjeto* t) {
         inss(t, "FP");
         t->Param()->ConsisteCIAutonomoLancINSS = false;
       },
       ""},
      {"INSS of a company", [&](LancamentoObjeto* t) { inss(t, "FJ"); }, ""},
      {"IRRF generated without withholding",
       [](LancamentoObjeto* t) {
         // The entry still has document type NF, which withholds nothing, so a classification and
         // a value saying that IRRF was generated contradict it. The next case has the same value
         // on RPA and passes.
         t->Set("CLASSIFICACAO", 5);
         t->Set("VALORIRRF", 10);
       },
       jaIRRF},
      {"IRRF generated with withholding",
       [&](LancamentoObjeto* t) {
         irrf(t, "FJ", "1708");
         t->Set("CLASSIFICACAO", 10);
         t->Set("VALORIRRF", 10);
       },
       ""},
      {"INSS generated without INSS",
       [](LancamentoObjeto* t) {
         // The same contradiction for INSS, reached here through classification 30; with RPA and
         // classification 9 it is accepted.
         t->Set("CLASSIFICACAO", 30);
         t->Set("VALORINSS", 10);
       },
       jaINSS},
      {"INSS generated with INSS",
       [&](LancamentoObjeto* t) {
         inss(t, "FC");
         t->Set("CLASSIFICACAO", 9);
       },
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ParametrosFinanceirosGuard guarda;
    Param()->TamNumeroDoc = 8;
    Novo();
    c.muda(this);
    EXPECT_EQ(Falha(), c.mensagem);
    Q->Cancel();
  }
}

// The settlement-date window is checked on edit only; the issue-date window by itself.
TEST_P(LancamentoObjeto, PreparationBeforePosting)
{
  // Unlike the checks, this step is expected to change the row, so each case sets raw values and
  // then reads what became of them.
  struct Caso {
    const char* nome;
    std::function<void(LancamentoObjeto*)> prepara;
    std::function<void(LancamentoObjeto*)> confere;
  };
  const Caso casos[] = {
      {"bar code from the typeable line",
       [](LancamentoObjeto* t) { t->Set("IPTE", "23799876504321098765743210987657100000000000150"); },
       [](LancamentoObjeto* t) {
         EXPECT_EQ(t->Get("CODIGOBARRA").toString(), "23791000000000001509876543210987654321098765");
       }},
      {"typeable line from the bar code, leading zeros of its value dropped",
       [](LancamentoObjeto* t) { t->Set("CODIGOBARRA", "23791000000000001509876543210987654321098765"); },
       [](LancamentoObjeto* t) { EXPECT_EQ(t->Get("IPTE").toString(), "237998765043210987657432109876571150"); }},
      {"numbers padded",
       [](LancamentoObjeto* t) {
         // Each number has its own length: 123 is padded to 8 characters, as fixed in SetUp, and 7
         // to the 5 given here.
         t->Param()->PreencheZerosEsq = true;
         t->Param()->TamSegundoNumero = 5;
         t->Set("NUMERODOCUMENTO", "123");
         t->Set("SEGUNDONUMERO", "7");
       },
       [](LancamentoObjeto* t) {
         EXPECT_EQ(t->Get("NUMERODOCUMENTO").toString(), "00000123");
         EXPECT_EQ(t->Get("SEGUNDONUMERO").toString(), "00007");
       }},
      {"accounting kind cleared without integration, values rounded, withholding code cleared",
       [](LancamentoObjeto* t) {
         // With neither integration nor IRRF switched on, the kind returns to 0 and the revenue
         // code is emptied. 100.127 is rounded to 100.13, and the empty company of the cash
         // account becomes 1.
         t->Set("TIPOCONTABILLAN", 2);
         t->Set("VALORORIGINAL", 100.127);
         t->Set("CODRECEITA", "0561");
         t->Set("CODCOLCXA", QVariant());
       },
       [](LancamentoObjeto* t) {
         EXPECT_EQ(t->Get("TIPOCONTABILLAN").toInt(), 0);
         EXPECT_DOUBLE_EQ(t->Get("VALORORIGINAL").toDouble(), 100.13);
         EXPECT_TRUE(t->Get("CODRECEITA").isNull());
         EXPECT_EQ(t->Get("CODCOLCXA").toInt(), 1);
       }},
      {"accounting kind kept with integration, withholding code kept with IRRF",
       [](LancamentoObjeto* t) {
         t->Param()->IntegracaoQXRatium = true;
         t->Param()->UsarIRRF = true;
         t->Set("TIPOCONTABILLAN", 2);
         t->Set("CODRECEITA", "0561");
       },
       [](LancamentoObjeto* t) {
         EXPECT_EQ(t->Get("TIPOCONTABILLAN").toInt(), 2);
         EXPECT_EQ(t->Get("CODRECEITA").toString(), "0561");
       }},
      {"SEST/SENAT kept for a carrier category, INSS elsewhere kept for its occurrence",
       [](LancamentoObjeto* t) {
         // Two independent rules: category 15 keeps the SEST/SENAT value, and occurrence 5 keeps
         // the mark for INSS at another company. Category 1 and occurrence 4 in the next case
         // reset them to 0.
         t->Param()->GerarINSSAutomatico = true;
         t->Set("CATEGORIAAUTONOMO", 15);
         t->Set("VALORSESTSENAT", 3);
         t->Set("OCAUTONOMO", 5);
         t->Set("INSSEMOUTRAEMPRESA", 1);
       },
       [](LancamentoObjeto* t) {
         EXPECT_DOUBLE_EQ(t->Get("VALORSESTSENAT").toDouble(), 3);
         EXPECT_EQ(t->Get("INSSEMOUTRAEMPRESA").toInt(), 1);
       }},
      {"SEST/SENAT and INSS elsewhere cleared",
       [](LancamentoObjeto* t) {
         t->Param()->GerarINSSAutomatico = true;
         t->Set("CATEGORIAAUTONOMO", 1);
         t->Set("VALORSESTSENAT", 3);
         t->Set("OCAUTONOMO", 4);
         t->Set("INSSEMOUTRAEMPRESA", 1);
       },
       [](LancamentoObjeto* t) {
         EXPECT_DOUBLE_EQ(t->Get("VALORSESTSENAT").toDouble(), 0);
         EXPECT_EQ(t->Get("INSSEMOUTRAEMPRESA").toInt(), 0);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ParametrosFinanceirosGuard guarda;
    Novo();
    c.prepara(this);
    // The row is prepared but not posted, so the results are read from the pending row before it
    // is cancelled.
    L->PreparaGravacao();
    EXPECT_EQ(Get("USUARIO").toString(), PEDadosApp()->GetCodUsuario());
    c.confere(this);
    Q->Cancel();
  }
}

TEST_P(LancamentoObjeto, SettlementBlockOfANewEntry)
{
  // antes is the number of blocks already on the entry and usarBloqueio the number the parameter
  // asks for.
  struct Caso {
    int pagRec;
    double valor;
    bool copia;
    int antes;
    int usarBloqueio;
    int bloqueios;
  };
  // With the minimum at 50, a payable of 100 gets the 2 blocks asked for and one of 10 gets none.
  // A copy gets no new blocks, but the limit still applies to those it brought along: 3 are cut to
  // 1.
  const Caso casos[] = {
      {2, 100, false, 0, 2, 2},  // payable above the minimum
      {2, 10, false, 0, 2, 0},  // below the minimum
      {2, 100, true, 0, 2, 0},  // a copy
      {1, 100, false, 0, 2, 0},  // receivables not blocked
      {1, 100, true, 3, 1, 1},  // capped
  };
  Param()->InsLanBloqueado = true;
  Param()->ValMinimoBloqueio = 50;
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.pagRec << " " << c.valor << " " << c.copia << " " << c.antes);
    Param()->UsarBloqueio = c.usarBloqueio;
    Novo();
    Set("PAGREC", c.pagRec);
    Set("VALORORIGINAL", c.valor);
    Set("NUMBLOQUEIOS", c.antes);
    // This is the day that counts as zero in date serials. It must be stored as an empty date and
    // not as a real day in 1899.
    Set("DATACONTABILIZ", QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    L->ComplementaInclusao(c.copia);
    EXPECT_EQ(Get("NUMBLOQUEIOS").toInt(), c.bloqueios);
    EXPECT_TRUE(Get("DATACONTABILIZ").isNull());
    Q->Cancel();
  }
}

TEST_P(LancamentoObjeto, DisplayFields)
{
  // The currency and an account held in it make the last two rules distinguishable: the account's
  // currency differs from the R$ shown when several currencies are not in use.
  Insere(QStringLiteral("GMOEDA"), {"SIMBOLO", "DESCRICAO", "NUMCASASDECIMAIS"}, {QStringLiteral("US$"), "Dólar", 2});
  Insere(QStringLiteral("FCXA"), {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA", "CODMOEDA"},
         {1, QStringLiteral("CXD"), QStringLiteral("Dólar"), 1, QStringLiteral("US$")});
  struct Caso {
    int statusLan, statusExtrato, tipoContabil, classificacao;
    bool multiplas;
    double valor;
    const char* moeda;
    const char* tipo;
    const char* classif;
  };
  // An open entry shows its original value of 100, a settled one the 90 from VALORBAIXADO. The
  // settled entry shows US$ only while several currencies are in use. The last row has STATUSLAN 0
  // but STATUSEXTRATO 7, and shows 100 in R$.
  const Caso casos[] = {
      {0, 0, 1, 6, false, 100, "US$", "Contábil", "IRRF PJ"},  // open: original value in its currency
      {1, 0, 3, 26, true, 90, "US$", "A Contabilizar", "SEST/SENAT"},  // settled: the cash account's currency
      {1, 0, 2, 30, false, 90, "R$", "Baixa Contábil", "Base para geração de IR"},
      {0, 7, 9, 5, false, 100, "R$", "", ""},  // withdrawal; unknown kind and classification leave them alone
  };
  int id = 800;
  // Entries get the numbers 801 onwards in the order of the cases, which the query's sort order
  // keeps.
  for (const Caso& c : casos)
    Lancamento(++id,
               {"STATUSLAN", "STATUSEXTRATO", "TIPOCONTABILLAN", "CLASSIFICACAO", "VALORORIGINAL", "VALORBAIXADO",
                "CODMOEVALORORIGINAL", "CODCOLCXA", "CODCXA"},
               {c.statusLan, c.statusExtrato, c.tipoContabil, c.classificacao, 100, 90, QStringLiteral("US$"), 1,
                QStringLiteral("CXD")});
  TQXSQuery q;
  q.DatabaseName = Db->DatabaseName;
  for (const char* nome : {"ValorExibido", "MoedaExibida", "DescTipoContabil", "Classif"}) {
    // Only the value needs a numeric field; the other three hold text and get a size below, which
    // must fit the longest description.
    TField* f = QLatin1String(nome) == QLatin1String("ValorExibido") ? static_cast<TField*>(new TCurrencyField(&q))
                                                                     : new TStringField(&q);
    f->FieldName = QString::fromLatin1(nome);
    f->FieldKind = fkCalculated;
    if (auto* t = qobject_cast<TStringField*>(f))
      t->Size = 40;
    f->SetDataSet(&q);
  }
  TLancamento l(&q);
  // The handler has to be in place before the query opens, since the calculated fields are filled
  // through it as rows are read.
  q.OnCalcFields = [&l](TDataSet*) { l.CalculaCampos(); };
  q.SetSQLText(QStringLiteral("SELECT * FROM FLAN WHERE IDLAN > 800 ORDER BY IDLAN"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.classif);
    Param()->UsarMultiplasMoedas = c.multiplas;
    // Reopening makes the calculated fields be worked out again under the currency parameter just
    // set.
    q.Close();
    q.Open();
    // Opening stands on the first row, so moving by the position of the case in the table reaches
    // its own entry.
    q.MoveBy(int(&c - casos));
    const auto texto = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n))->AsString(); };
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("ValorExibido"))->AsFloat(), c.valor);
    EXPECT_EQ(texto("MoedaExibida"), QString::fromUtf8(c.moeda));
    EXPECT_EQ(texto("DescTipoContabil"), QString::fromUtf8(c.tipo));
    EXPECT_EQ(texto("Classif"), QString::fromUtf8(c.classif));
  }
}

TEST_P(LancamentoObjeto, DateWindowsOfAnEdit)
{
  // Stored as settled (STATUSLAN 1), issued on Base and settled five days earlier, so one row
  // serves both the settlement window and the issue window.
  Lancamento(7,
             {"PAGREC", "CODFILIAL", "CODCOLCFO", "CODCFO", "CODTDO", "NUMERODOCUMENTO", "CODMOEVALORORIGINAL",
              "VALORORIGINAL", "TIPOCONTABILLAN", "STATUSLAN", "CODCOLCXA", "CODCXA", "DATAEMISSAO", "DATAVENCIMENTO",
              "DATABAIXA"},
             {2, 1, 1, "F1", "NF", "77", "R$", 50, 0, 1, 1, "CX1", QDateTime(Base, QTime(0, 0)),
              QDateTime(Base.addDays(5), QTime(0, 0)), QDateTime(Base.addDays(-5), QTime(0, 0))});
  auto q = AbreLancamento(7);
  TLancamento l(q.get());
  q->Edit();
  // Any of the object's checks can be passed in; an empty text means that it raised nothing.
  auto falha = [&](const std::function<void()>& F) {
    try {
      F();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  // With this switch off, the settlement date must lie in the window from Base to Base + 1. The
  // stored day -5 misses the start and day +2, set below, misses the end. Switching it on lets day
  // +2 pass.
  Param()->AlteraBxDtBxForaPerBx = false;
  Param()->DataInicialBaixa = DateTimeToSerial(QDateTime(Base, QTime(0, 0)));
  Param()->DataFinalBaixa = DateTimeToSerial(QDateTime(Base.addDays(1), QTime(0, 0)));
  const QString baixa = DateTimeToStr(QDateTime(Base.addDays(-5), QTime(0, 0)));
  EXPECT_EQ(falha([&] { l.ConsisteLancamento(); }),
            "Data de baixa (" + baixa + ") fora do período inicial permitido! (" + Data(Base) + ")");
  q->FieldByName(QStringLiteral("DATABAIXA"))->SetValue(QDateTime(Base.addDays(2), QTime(0, 0)));
  EXPECT_EQ(falha([&] { l.ConsisteLancamento(); }), "Data de baixa (" + Data(Base.addDays(2)) +
                                                        ") fora do período final permitido! (" + Data(Base.addDays(1)) +
                                                        ")");
  Param()->AlteraBxDtBxForaPerBx = true;
  EXPECT_EQ(falha([&] { l.ConsisteLancamento(); }), "");
  // a payable's issue date against the payables' window; zero dates are no limit
  EXPECT_EQ(falha([&] { l.ConsistePeriodoEmissao(); }), "");
  // The issue date is Base, so a start one day later refuses it. The start is then set back to 0
  // so that only the end, one day before Base, can refuse it.
  Param()->DataInicialEmissaoPagar = DateTimeToSerial(QDateTime(Base.addDays(1), QTime(0, 0)));
  EXPECT_EQ(falha([&] { l.ConsistePeriodoEmissao(); }),
            "Data de emissão fora do período inicial permitido. (" + Data(Base.addDays(1)) + ")");
  Param()->DataInicialEmissaoPagar = 0;
  Param()->DataFinalEmissaoPagar = DateTimeToSerial(QDateTime(Base.addDays(-1), QTime(0, 0)));
  EXPECT_EQ(falha([&] { l.ConsistePeriodoEmissao(); }),
            "Data de emissão fora do período final permitido. (" + Data(Base.addDays(-1)) + ")");
  // The general end date would exclude this entry, but it belongs to the receivables and a payable
  // must ignore it.
  Param()->DataFinalEmissao = DateTimeToSerial(QDateTime(Base.addDays(-1), QTime(0, 0)));
  Param()->DataFinalEmissaoPagar = 0;
  EXPECT_EQ(falha([&] { l.ConsistePeriodoEmissao(); }), "");  // the receivables' window
  q->Cancel();
}

// The checks read each reference row (document type, party, cash account) once for its key
// while the operation's kept rows stand, and find what the operation's own reads find: outside an
// operation each check reads and sees a change at once; inside one, a change made meanwhile is
// not seen until a row is kept anew for it; the next operation reads again.
TEST_P(LancamentoObjeto, ReferenceRowsOfTheChecksKeptWhileTheOperationsRowsStand)
{
  Novo();
  const QString inativa = QStringLiteral("A Conta Caixa selecionada está inativa.");
  // the account's row as an active one reads, kept anew for the operation by one step
  const QVariantList ativa = LinhaContaCaixa(1, QStringLiteral("CX1"));
  ASSERT_EQ(ativa.value(1).toInt(), 1);
  std::unique_ptr<TLeiturasOperacao> operacao;
  // The steps build on one another: a step with Operacao 2 works with the rows kept by the steps
  // before it, so their order cannot be changed.
  const struct {
    const char* Passo;
    int Operacao;  // 0 none, 1 a new one, 2 the last one goes on
    int Ativa;  // FCXA.ATIVA of CX1 before the checks
    bool Guarda;  // the active row kept anew for the operation
    bool Recusa;  // refused as inactive
    int Lidas;  // document type, party and account asked of the operation's reads
  } passos[] = {
      {"no operation", 0, 1, false, false, 3},
      {"no operation, account made inactive", 0, 0, false, true, 3},
      {"operation", 1, 0, false, true, 3},
      {"same operation, account made active", 2, 1, false, true, 0},
      {"same operation, active row kept anew", 2, 1, true, false, 3},
      {"same operation again", 2, 0, false, false, 0},
      {"next operation", 1, 0, false, true, 3},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.Passo);
    if (p.Operacao == 0)
      operacao.reset();
    else if (p.Operacao == 1) {
      // Without this reset, the new operation would be created while the old one still stood,
      // because the assignment destroys the old object only after the new one exists.
      operacao.reset();
      operacao = std::make_unique<TLeiturasOperacao>();
    }
    // Runs in every step, so the database always holds the step's own value, whatever row the
    // operation has kept.
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET ATIVA = :1 WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'"),
                     {p.Ativa});
    if (p.Guarda)
      GuardaContaCaixa(1, QStringLiteral("CX1"), ativa);
    // The count is taken after the update and the keeping of the row, so it covers the reads made
    // by the checks alone.
    const int antes = TLancamento::LeiturasDeReferencia();
    const QString falha = Falha();
    EXPECT_EQ(TLancamento::LeiturasDeReferencia() - antes, p.Lidas);
    EXPECT_EQ(falha.contains(inativa), p.Recusa) << falha.toStdString();
    // what the operation's own read of the account gives
    EXPECT_EQ(LinhaContaCaixa(1, QStringLiteral("CX1")).value(1).toInt() == 0, p.Recusa);
  }
}

// Supplies the parameters for the suite; the TEST_P bodies run only for parameters that an
// instantiation gives them.
QX_INSTANTIATE_DB_TEST(LancamentoObjeto);

// An edit checks the credit limit against the increase of the original value only; a new
// receivable against its whole value.
TEST_P(LancamentoObjeto, CreditCheckOfAnEdit)
{
  Param()->BloquearLimiteCliente = true;
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCFO SET LIMITECREDITO = 120, ATIVO = 1 WHERE CODCFO = 'C1'"), {});
  // An open receivable of 100 already uses most of the customer's limit of 120, so the outcome
  // depends on how the change is added to it.
  Lancamento(7,
             {"PAGREC", "CODFILIAL", "CODCOLCFO", "CODCFO", "CODTDO", "NUMERODOCUMENTO", "CODMOEVALORORIGINAL",
              "VALORORIGINAL", "VALORBAIXADO", "STATUSLAN", "NFOUDUP", "DATAEMISSAO", "DATAVENCIMENTO"},
             {1, 1, 1, "C1", "NF", "77", "R$", 100, 0, 0, 0, QDateTime(Base, QTime(0, 0)),
              QDateTime(Base.addDays(30), QTime(0, 0))});
  const QString semCredito = QStringLiteral("O limite de crédito do cliente \"C1\" foi atingido.");
  auto q = AbreLancamento(7);
  TLancamento l(q.get());
  // The increase is measured from this value, so it has to be taken from the stored row before any
  // edit changes the field.
  l.ValorOriginalCarregado = q->FieldByName(QStringLiteral("VALORORIGINAL"))->AsCurrency();
  auto falha = [&](Currency Novo) {
    // Every call starts from the stored 100 again, because the edit is cancelled at the end and
    // never posted.
    q->Edit();
    q->FieldByName(QStringLiteral("VALORORIGINAL"))->SetAsCurrency(Novo);
    QString msg;
    try {
      l.ConsisteClienteFornecedor(q.get(), false, Novo);
    } catch (const Exception& e) {
      msg = e.Message();
    }
    q->Cancel();
    return msg;
  };
  // open 100 + a raise of 50 is over 120; a raise of 20 is within it; lowering never fails
  EXPECT_EQ(falha(Currency(150)), semCredito);
  EXPECT_EQ(falha(Currency(120)), "");
  EXPECT_EQ(falha(Currency(80)), "");
  // an unchanged value is not checked, even over the limit
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCFO SET LIMITECREDITO = 50 WHERE CODCFO = 'C1'"), {});
  EXPECT_EQ(falha(Currency(100)), "");
  // With the limit now at 50, the open 100 is already over it, and a raise of 1 is enough to be
  // refused.
  EXPECT_EQ(falha(Currency(101)), semCredito);
  // a new receivable is checked for its whole value, unless without limit
  Novo();
  Set("PAGREC", 1);
  Set("CODCFO", "C1");
  Set("VALORORIGINAL", 10);
  // The open 100 exceeds the limit of 50 by itself, so even a new receivable of 10 is refused; the
  // flag alone decides whether the limit is looked at.
  for (bool semLimite : {false, true}) {
    QString msg;
    try {
      L->ConsisteClienteFornecedor(Q.get(), semLimite, Currency(10));
    } catch (const Exception& e) {
      msg = e.Message();
    }
    EXPECT_EQ(msg, semLimite ? QString() : semCredito) << semLimite;
  }
  Q->Cancel();
}
