/*
 * Checks how TConsisteCliFor decides whether a customer or supplier may be used: existence, active
 * flag, blocking, credit limit, overdue receivables and expired registration. Each test stores
 * records and sets Param(), then calls Consiste through Falha, which turns the exception into a
 * prefix for its class plus its message. Switches on the object turn checks off, PagRec chooses
 * the side, and event handlers can influence the outcome. Dates are counted from the application's
 * base date.
 */
#include "PEDadosApp.h"
#include "PEuConsisteCliFor.h"
#include "TabelasFinanceirasFixture.h"

namespace {

class ConsisteCliForDb : public TabelasFinanceiras {
protected:
  // The base SetUp runs first because the date lookup and the inserts rely on what it prepares.
  // DUP and DEV differ in EDEVOLUCAO, which is what keeps DEV entries out of the overdue count.
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    Base = PEDadosApp()->GetDataBase();
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "EDEVOLUCAO"}, {1, QStringLiteral("DUP"), 1});
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "EDEVOLUCAO"}, {1, QStringLiteral("DEV"), 4});
  }
  // Without UltimaAlteracao the date of last change is null. The credit limit is stored as 0, and
  // the credit test replaces it with its own figure.
  void Cliente(int Coligada, const char* Codigo, int Ativo, int Bloqueado, const QVariant& UltimaAlteracao = {})
  {
    CliFor(Coligada, QString::fromLatin1(Codigo), {"ATIVO", "CFOIMOB", "DATAULTALTERACAO", "LIMITECREDITO"},
           {Ativo, Bloqueado, UltimaAlteracao, 0});
  }
  // An open receivable of C1 due Dias days before the base date.
  void Receber(int IdLan, int Dias, const char* Tdo = "DUP", int NfOuDup = 0, double Valor = 100)
  {
    // The due date is the base date minus Dias, so a negative Dias lies in the future: -10 falls
    // due ten days later.
    Lancamento(IdLan,
               {"PAGREC", "STATUSLAN", "NFOUDUP", "CODTDO", "CODCOLCFO", "CODCFO", "DATAVENCIMENTO",
                "CODMOEVALORORIGINAL", "VALORORIGINAL"},
               {1, 0, NfOuDup, QString::fromLatin1(Tdo), 1, QStringLiteral("C1"),
                QDateTime(Base.addDays(-Dias), QTime(0, 0)), QStringLiteral("R$"), Valor});
  }
  // The class of the failure raised, by its message's start.
  static QString Falha(TConsisteCliFor& C, int Coligada, const char* Codigo)
  {
    // The prefix lets one comparison cover both exception class and message. An exception of
    // another class is not caught here and passes on to the caller.
    try {
      C.Consiste(Coligada, QString::fromLatin1(Codigo));
    } catch (const ECllForInexistente& e) {
      return "Inexistente: " + e.Message();
    } catch (const ECliForInativo& e) {
      return "Inativo: " + e.Message();
    } catch (const ECliForBloqueado& e) {
      return "Bloqueado: " + e.Message();
    } catch (const ECliForSemCredito& e) {
      return "SemCredito: " + e.Message();
    } catch (const ECliForEmAtraso& e) {
      return "EmAtraso: " + e.Message();
    } catch (const ECliForVencido& e) {
      return "Vencido: " + e.Message();
    }
    // Reached only when Consiste returned normally, so an empty string means the record was
    // accepted.
    return QString();
  }
  QDate Base;
};

}  // namespace

TEST_P(ConsisteCliForDb, ExistenceActiveAndBlocked)
{
  Cliente(1, "ATIVO", 1, 0);
  Cliente(1, "INATIVO", 0, 1);  // inactive before blocked
  Cliente(1, "BLOQ", 1, 1);
  Cliente(0, "GLOBAL", 0, 0);
  TConsisteCliFor c;
  EXPECT_EQ(Falha(c, 1, "ATIVO"), "");
  EXPECT_EQ(Falha(c, 1, "INATIVO"), "Inativo: O Cli/For INATIVO  está inativo.");
  EXPECT_EQ(Falha(c, 0, "GLOBAL"), "Inativo: O Cli/For GLOBAL  Global está inativo.");
  EXPECT_EQ(Falha(c, 1, "NADA"), "Inexistente: Cliente/Fornecedor NADA  não encontrado.");
  // "Global" comes from the company number asked for, as it appears even though no such record
  // exists.
  EXPECT_EQ(Falha(c, 0, "NADA"), "Inexistente: Cliente/Fornecedor NADA  Global não encontrado.");
  EXPECT_EQ(Falha(c, 1, "BLOQ"), "Bloqueado: O cliente / fornecedor \"BLOQ\" está bloqueado.");
  int perguntas = 0;
  // The handler receives 6 as the preset answer. Changing it to 7 lets the blocked record through.
  c.OnCliForBloqueado = [&](int& Resposta) {
    EXPECT_EQ(Resposta, 6);
    ++perguntas;
    Resposta = 7;
  };
  EXPECT_EQ(Falha(c, 1, "BLOQ"), "");
  EXPECT_EQ(perguntas, 1);
  // switched off, the checks do not run
  TConsisteCliFor semChecagem;
  semChecagem.ConsisteAtivo = false;
  semChecagem.ConsisteBloqueado = false;
  semChecagem.ConsisteLimiteCredito = false;
  semChecagem.ConsisteAtraso = false;
  EXPECT_EQ(Falha(semChecagem, 1, "INATIVO"), "");
  // INATIVO is both inactive and blocked. With only this check switched on again, the failure
  // changes from the inactive one to the blocked one.
  semChecagem.ConsisteBloqueado = true;
  EXPECT_EQ(Falha(semChecagem, 1, "INATIVO"), "Bloqueado: O cliente / fornecedor \"INATIVO\" está bloqueado.");
}

TEST_P(ConsisteCliForDb, CreditLimitByBlockingAndPassword)
{
  Cliente(1, "C1", 1, 0);
  // The open receivable of 100 counts although it is not due. A new value of 60 gives 160 and
  // exceeds the limit of 150, while 50 reaches exactly 150 and passes.
  Exec("UPDATE FCFO SET LIMITECREDITO = 150 WHERE CODCFO = 'C1'");
  Receber(1, -10);  // not yet due
  const QString sem = "SemCredito: O limite de crédito do cliente \"C1\" foi atingido.";
  // Without blocking, the event decides: 6 fails, 7 or no handler goes on. With blocking but no
  // release by password, it fails even if both handlers answer 7. With both parameters on, the
  // password handler decides, and its absence means failure whatever the event answered.
  struct Caso {
    bool bloquear, porSenha, evento, senha;
    int respostaEvento, respostaSenha;
    bool falha;
  } casos[] = {
      {false, false, false, false, 0, 0, false},  // no handler: go on
      {false, false, true, false, 6, 0, true},   {false, false, true, false, 7, 0, false},
      {true, false, true, true, 7, 7, true},  // blocking without release by password
      {true, true, false, true, 0, 7, false},    {true, true, false, true, 0, 6, true},
      {true, true, true, false, 7, 0, true},
  };
  for (const Caso& k : casos) {
    Param()->BloquearLimiteCliente = k.bloquear;
    Param()->LiberaBloqueioClientePorSenha = k.porSenha;
    TConsisteCliFor c;
    c.CodMoeda = QStringLiteral("R$");
    c.Valor = Currency(60);
    if (k.evento)
      c.OnSemCredito = [r = k.respostaEvento](int& Resposta) { Resposta = r; };
    if (k.senha)
      c.OnDesbloqueioPorSenha = [r = k.respostaSenha](const QString& Mensagem, int& Resposta) {
        EXPECT_EQ(Mensagem, "O limite de crédito do cliente \"C1\" foi atingido.");
        Resposta = r;
      };
    EXPECT_EQ(Falha(c, 1, "C1"), k.falha ? sem : QString()) << k.bloquear << k.porSenha << k.evento << k.senha;
    c.Valor = Currency(50);
    EXPECT_EQ(Falha(c, 1, "C1"), "");
    // a supplier operation skips the credit check
    c.Valor = Currency(60);
    // c is created anew for each case, so this side does not carry over to the next one.
    c.PagRec = 2;
    EXPECT_EQ(Falha(c, 1, "C1"), "");
  }
}

TEST_P(ConsisteCliForDb, OverdueReceivablesCounted)
{
  Cliente(1, "C1", 1, 0);
  Param()->ControlarCliAtraso = true;
  Param()->BloquearCliAtraso = true;
  Param()->DiasAtrasoCliente = 30;
  // With 30 days allowed, 31 counts and 29 does not. The entry of exactly 30 days added later
  // counts too, raising the total to 2.
  Receber(1, 31);
  Receber(2, 29);  // within the allowed days
  Receber(3, 60, "DEV");  // returns and entries grouped into an invoice are left out
  Receber(4, 60, "DUP", 1);
  TConsisteCliFor c;
  c.ConsisteLimiteCredito = false;
  EXPECT_EQ(Falha(c, 1, "C1"), "EmAtraso: O cliente \"C1\" possui 1 lançamento(s) em atraso.");
  Receber(5, 30);
  EXPECT_EQ(Falha(c, 1, "C1"), "EmAtraso: O cliente \"C1\" possui 2 lançamento(s) em atraso.");
  c.PagRec = 2;
  EXPECT_EQ(Falha(c, 1, "C1"), "");
  c.PagRec = 1;
  // With blocking off and no handler, the overdue entries are tolerated.
  Param()->BloquearCliAtraso = false;
  EXPECT_EQ(Falha(c, 1, "C1"), "");
  // A handler that leaves the answer untouched results in the failure, even with blocking off.
  c.OnEmAtraso = [](int&) {};
  EXPECT_EQ(Falha(c, 1, "C1"), "EmAtraso: O cliente \"C1\" possui 2 lançamento(s) em atraso.");
  // This is the master switch: once off, the handler no longer matters.
  Param()->ControlarCliAtraso = false;
  EXPECT_EQ(Falha(c, 1, "C1"), "");
}

TEST_P(ConsisteCliForDb, OverdueDaysFromAComplementaryField)
{
  Cliente(1, "C1", 1, 0);
  Garante("FCFOCOMPL", "", {"DIASATRASO INTEGER", "OBSATRASO VARCHAR(10)"});
  Insere(QStringLiteral("FCFOCOMPL"), {"CODCOLIGADA", "CODCFO", "DIASATRASO", "OBSATRASO"},
         {1, QStringLiteral("C1"), 40, QStringLiteral("muito")});
  Param()->ControlarCliAtraso = true;
  Param()->BloquearCliAtraso = true;
  // The receivable is 31 days late. It fails against these 10 days but passes against the 40
  // stored in DIASATRASO, so the result shows which number was used.
  Param()->DiasAtrasoCliente = 10;
  Receber(1, 31);
  TConsisteCliFor c;
  c.ConsisteLimiteCredito = false;
  struct Caso {
    const char* campo;
    const char* codigo;
    const char* falha;
  } casos[] = {
      {"", "C1", "EmAtraso: O cliente \"C1\" possui 1 lançamento(s) em atraso."},
      {"DIASATRASO", "C1", ""},  // 40 days allowed
      // a name that is no column of the table is not read: the parameter's days count
      {"NAOEXISTE", "C1", "EmAtraso: O cliente \"C1\" possui 1 lançamento(s) em atraso."},
      {"DIASATRASO FROM FCFO --", "C1", "EmAtraso: O cliente \"C1\" possui 1 lançamento(s) em atraso."},
  };
  for (const Caso& k : casos) {
    Param()->ComplDiasAtraso = QString::fromLatin1(k.campo);
    EXPECT_EQ(Falha(c, 1, k.codigo), QString::fromUtf8(k.falha)) << k.campo;
  }
  Param()->ComplDiasAtraso = QStringLiteral("OBSATRASO");
  // The column exists but holds "muito", which is no integer. Consiste is called directly under
  // Erro because Falha handles only its six failure classes.
  EXPECT_EQ(Erro([&] { c.Consiste(1, QStringLiteral("C1")); }),
            "Valor do campo complementar de cli/for \"OBSATRASO\" não é um inteiro válido");
}

TEST_P(ConsisteCliForDb, RegistrationExpiryBySide)
{
  // VELHO was last changed 400 days ago, beyond the 365 allowed, and NOVO 100 days ago. NUNCA has
  // no date and is not treated as expired.
  Param()->DiasVencidosCliente = 365;
  Param()->BloquearCliVencidos = true;
  Cliente(1, "VELHO", 1, 0, QDateTime(Base.addDays(-400), QTime(0, 0)));
  Cliente(1, "NOVO", 1, 0, QDateTime(Base.addDays(-100), QTime(0, 0)));
  Cliente(1, "NUNCA", 1, 0);
  const QString vencido = "Vencido: O Cli/For \"VELHO\" está com o cadastro vencido.";
  // ControlarCliVencidos 1 checks PagRec 1, 2 checks PagRec 2, 3 checks both and 0 checks neither.
  struct Caso {
    int controle, pagRec;
    bool verifica;
  } casos[] = {{0, 1, false}, {1, 1, true}, {1, 2, false}, {2, 1, false}, {2, 2, true}, {3, 1, true}, {3, 2, true}};
  for (const Caso& k : casos) {
    Param()->ControlarCliVencidos = k.controle;
    TConsisteCliFor c;
    c.ConsisteLimiteCredito = false;
    c.ConsisteAtraso = false;
    c.PagRec = qint16(k.pagRec);
    EXPECT_EQ(Falha(c, 1, "VELHO"), k.verifica ? vencido : QString()) << k.controle << " " << k.pagRec;
    EXPECT_EQ(Falha(c, 1, "NOVO"), "");
    EXPECT_EQ(Falha(c, 1, "NUNCA"), "");
  }
  // The control parameter still holds 3 from the last case, so the check stays active. Without
  // blocking it fails only after a handler is set, even one that does nothing.
  Param()->BloquearCliVencidos = false;
  TConsisteCliFor c;
  EXPECT_EQ(Falha(c, 1, "VELHO"), "");
  c.OnCadastroVencido = [](int&) {};
  EXPECT_EQ(Falha(c, 1, "VELHO"), vencido);
}

QX_INSTANTIATE_DB_TEST(ConsisteCliForDb);
