// Cancelling, writing off and deleting movements: an invoice billed from an order by the
// billing engine taken out of the books through the list's hosted forms and by identifier,
// with the order reopened; the operation words and states; refusals that change nothing.
#include "FaturaMov.h"
#include "FaturaMovServico.h"
#include "InvalidaMov.h"
#include "LinhasConsulta.h"
#include "MDClasses.h"
#include "MDMovHistorico.h"
#include "MDMovimentoServ.h"
#include "MDPlugins.h"
#include "MDEstoqueInterface.h"
#include "MDRegistroEstoque.h"
#include "MDRegistroFinanceiroMov.h"
#include "MDServicosOutrosModulos.h"
#include "PEmActions.h"
#include "PEmLan.h"
#include "PEuInsLan.h"
#include "PEuParam.h"
#include "PLPluginMan.h"
#include "MDvMovimentoComandos.h"
#include "ModuloMovimentoFixture.h"
#include "QXSInterop.h"
#include "RastroSqlite.h"
#include "UiScript.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Registers a plug-in command for the test and removes it after.
struct ComandoPlugin {
  ComandoPlugin(const QString& Evento, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~ComandoPlugin() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

class InvalidaMovDb : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    qxui::App();
    ModuloMovimentoSession::SetUp();
    // sales orders billed into the sale type of the fixture
    Tipo(QStringLiteral("2.1.01"), {{"CODLOC", "01"}});
    TodosDireitos(QStringLiteral("2.1.01"));
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.1.01', 'P', 1)");
    Exec("INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, '2.1.01', '2.2.01')");
    Exec("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL) VALUES (1, 6, :1, :2)",
         {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
    RegistraFaturamentoPedidos();
    RegistraCancelamentoMovimento();
    // the entries are cancelled by the financial module, as the program installs it, on the
    // session's database
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    RegistraFinanceiroMovimento();
  }
  void TearDown() override
  {
    InstalaCalculoParcelas(nullptr);
    InstalaFinanceiro(nullptr);
    DefaultDatabaseName = FBanco;
    UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovCancel"));
    ModuloMovimentoSession::TearDown();
  }
  QString FBanco;

  // An order of company 1 with its items (product, quantity).
  void Pedido(int IdMov, const QList<std::pair<int, double>>& Itens)
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, CODCOLCFO, "
        "CODCFO, DATAEMISSAO, DATAMOVIMENTO) VALUES (1, :1, '2.1.01', 1, '01', :2, 'P', 'A', 1, 'C001', :3, :4)",
        {IdMov, QString::number(IdMov), QDateTime(QDate(2024, 6, 10), QTime(0, 0)),
         QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
    int seq = 0;
    for (const auto& [produto, quantidade] : Itens) {
      ++seq;
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
          "QUANTIDADEARECEBER, PRECOUNITARIO, CODUND) VALUES (1, :1, :2, :3, :4, :5, :6, 10, 'UN')",
          {IdMov, seq, seq, produto, quantidade, quantidade});
    }
  }

  // The orders billed by the engine into one invoice, confirmed as shown; its IDMOV.
  int Fatura(const QList<int>& Pedidos)
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Movimento(s) Faturado(s) com Sucesso !"));
    TFaturaMov motor;
    motor.OnEscolheTipoMovimento = [](TDataSet* Tipos) {
      return Tipos->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.2.01"), {}) ? 1 : 2;
    };
    motor.OnExibeMovimento = [this](TFaturamentoContexto* C) {
      if (C->Modo != QLatin1String("F"))
        return 1;
      if (Cab("NUMEROMOV")->IsNull() && !Cab("NUMEROMOV")->ReadOnly)
        Cab("NUMEROMOV")->SetAsString(QStringLiteral("%1").arg(++Numero, 6, 10, QLatin1Char('0')));
      return 1;
    };
    TSelectionList selecao;
    for (int p : Pedidos)
      selecao.AddSelecao(QString::number(p));
    motor.Fatura(&selecao, QString());
    return Conta(QStringLiteral("SELECT MAX(IDMOV) FROM TMOV WHERE CODTMV = '2.2.01'"));
  }

  QStringList Linhas(const char* Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, QLatin1String(Sql), Valores);
  }
  QStringList Pedidos()
  {
    return Linhas(
        "SELECT M.IDMOV, M.STATUS, I.NSEQITMMOV, I.QUANTIDADE, I.QUANTIDADEARECEBER FROM TMOV M, TITMMOV I WHERE "
        "I.CODCOLIGADA = M.CODCOLIGADA AND I.IDMOV = M.IDMOV AND M.CODTMV = '2.1.01' ORDER BY 1, 3");
  }
  // Every row of the movement's own tables and relations, one line per table that has any.
  QStringList RestosDe(int IdMov)
  {
    QStringList r;
    for (const char* t : {"TMOV", "TITMMOV", "TTRBMOV", "TMOVHISTORICO", "TITMMOVHISTORICO", "TMOVCOMPL",
                          "TITMMOVCOMPL", "TMOVPAGTO", "TMOVRATCCU", "TITMMOVRATCCU", "TITMLOTEPRD", "TMOVFISCAL",
                          "TITMMOVFISCAL", "TMOVTRANSP", "ZMOVCONT", "FLAN", "FFAT", "TMOVLAN"})
      if (const int n =
              Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND IDMOV = :1").arg(QLatin1String(t)),
                    {IdMov}))
        r << QStringLiteral("%1: %2").arg(QLatin1String(t)).arg(n);
    for (const char* t : {"TMOVRELAC", "TITMMOVRELAC"})
      if (const int n = Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDMOVORIGEM = :1 OR IDMOVDESTINO = :2")
                                  .arg(QLatin1String(t)),
                              {IdMov, IdMov}))
        r << QStringLiteral("%1: %2").arg(QLatin1String(t)).arg(n);
    return r;
  }

  // Runs the hosted form as the list does, through the interop host.
  void Forma(const QString& Forma, const QString& Requisicao)
  {
    TQXSInteropX host;
    QXSInteropX = &host;
    host.ExecuteZ(Forma, Requisicao, QStringLiteral("Trivax.Ws"), false);
    QXSInteropX = nullptr;
  }

  QString Recusa(const std::function<void()>& Fazer)
  {
    try {
      Fazer();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }

  // A stored sale of the invoice type with one item of product 10.
  void Venda(int IdMov, const char* Status = "N")
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, CODCOLCFO, "
        "CODCFO, DATAEMISSAO, DATAMOVIMENTO) VALUES (1, :1, '2.2.01', 1, '01', :2, 'A', :3, 1, 'C001', :4, :5)",
        {IdMov, QString::number(IdMov), QString::fromLatin1(Status), QDateTime(QDate(2024, 6, 10), QTime(0, 0)),
         QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
        "CODUND) VALUES (1, :1, 1, 1, 10, 1, 10, 'UN')",
        {IdMov});
  }
  // The party, currency, document type and cash an entry of a sale names.
  void CadastrosDoLancamento()
  {
    if (!Conta(QStringLiteral("SELECT COUNT(*) FROM FCFO WHERE CODCOLIGADA = 1 AND CODCFO = 'C001'")))
      Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', 'Um', 3, 1)");
    if (!Conta(QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'")))
      Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)");
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'DUP', 3, 'N', '-')");
    if (!Conta(QStringLiteral("SELECT COUNT(*) FROM FCXA WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'")))
      Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)");
    LimpaCachesModulo();
  }
  // A receivable of the sale IdMov, of the same identifier.
  void LancamentoDaVenda(int IdMov)
  {
    Exec(
        "INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, CODFILIAL, CODTDO, NUMERODOCUMENTO, CODMOEVALORORIGINAL, "
        "PAGREC, STATUSLAN, NFOUDUP, VALORORIGINAL, CODCOLCFO, CODCFO, CODCOLCXA, CODCXA, DATAEMISSAO, "
        "DATAVENCIMENTO) VALUES (1, :1, :2, 1, 'DUP', :3, 'R$', 1, 0, 0, 10, 1, 'C001', 1, 'CX1', :4, :5)",
        {IdMov, IdMov, QString::number(IdMov), QDateTime(QDate(2024, 6, 10), QTime(0, 0)),
         QDateTime(QDate(2024, 7, 10), QTime(0, 0))});
  }
  // The financial settings as they were, given back at the end of a test.
  struct TParametrosGuardados {
    TPECXParametros Anteriores = *ParametrosPecuno();
    ~TParametrosGuardados() { *ParametrosPecuno() = Anteriores; }
  };
  // An order (three units) billed whole, one unit into each invoice, in one run.
  void Grupo(const QList<int>& Faturas, int Processo, int IdPedido = 101)
  {
    Pedido(IdPedido, {{10, 3}});
    Exec("UPDATE TMOV SET STATUS = 'F' WHERE IDMOV = :1", {IdPedido});
    Exec("UPDATE TITMMOV SET QUANTIDADEARECEBER = 0 WHERE IDMOV = :1", {IdPedido});
    for (int f : Faturas) {
      Venda(f);
      InsereRelacMov(IdPedido, f, QStringLiteral("P"), Processo);
      InsereRelacItmMov(IdPedido, 1, 1, f, 1, 1);
    }
  }
  QStringList Status(const QList<int>& Ids)
  {
    QStringList r;
    for (int id : Ids) {
      const QStringList l = Linhas("SELECT STATUS FROM TMOV WHERE IDMOV = :1", {id});
      r << (l.isEmpty() ? QStringLiteral("-") : l.first());
    }
    return r;
  }

  // The entry module's parameters as a session without stored ones has them, and the rows its
  // entries name; the caller holds the financial actions whose rights the deletion of entries asks.
  void ProntoParaLancamentos()
  {
    AplicaDefaultsParametros();
    if (Conta(QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'")) == 0)
      Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)");
    if (Conta(QStringLiteral("SELECT COUNT(*) FROM FCFO WHERE CODCOLIGADA = 1 AND CODCFO = 'C001'")) == 0)
      Exec(
          "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', 'Marmoraria "
          "Sul', 'Marmoraria Sul', 3, 1)");
    if (Conta(QStringLiteral("SELECT COUNT(*) FROM FTDO WHERE CODCOLIGADA = 1 AND CODTDO = 'DUP'")) == 0)
      Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'DUP', 3, 0)");
    if (Conta(QStringLiteral("SELECT COUNT(*) FROM FCXA WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'")) == 0)
      Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)");
  }
  // The order billed into an invoice whose entries are three open receivables of identifiers
  // IDMOV * 10 + 1..3, the first blocked for changes when Bloqueado; the invoice's IDMOV.
  int FaturaComLancamentos(int IdPedido, bool Bloqueado)
  {
    const int fatura = Fatura({IdPedido});
    if (fatura <= 0)
      return fatura;
    Exec("DELETE FROM FLAN WHERE IDMOV = :1", {fatura});
    for (int l = 1; l <= 3; ++l)
      Exec(
          "INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, PAGREC, STATUSLAN, NFOUDUP, CODCOLCFO, CODCFO, "
          "CODMOEVALORORIGINAL, TIPOCONTABILLAN, NUMERODOCUMENTO, CODTDO, CODCOLCXA, CODCXA, CODFILIAL, VALORORIGINAL, "
          "HISTORICO, DATAEMISSAO, "
          "DATAVENCIMENTO, ALTERACAOBLOQUEADA) VALUES (1, :1, :2, 1, :3, 0, 1, 'C001', 'R$', 0, :4, 'DUP', 1, 'CX1', "
          "1, 10, 'Venda', "
          ":5, :6, :7)",
          {fatura * 10 + l, fatura, 0, QString::number(fatura * 10 + l), QDateTime(QDate(2024, 6, 10), QTime(0, 0)),
           QDateTime(QDate(2024, 7, 10 + l), QTime(0, 0)), Bloqueado && l == 1 ? 1 : 0});
    return fatura;
  }
  // The invoice's status and its entries (by their place among its own) with status and
  // cancellation date.
  QStringList EstadoDaFatura(int IdMov)
  {
    QStringList r = Status({IdMov});
    const auto q = OpenSQLQueryDB(
        Db, QStringLiteral("SELECT IDLAN, STATUSLAN, DATACANCELAMENTO FROM FLAN WHERE IDMOV = :1 ORDER BY IDLAN"),
        {IdMov});
    for (q->First(); !q->Eof(); q->Next())
      r << QStringLiteral("%1 %2 %3")
               .arg(q->Fields(0)->AsInteger() - IdMov * 10)
               .arg(q->Fields(1)->AsInteger())
               .arg(q->Fields(2)->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    r << RestosDe(IdMov).join(u'/');
    return r;
  }
  void Opera(int IdMov, const QString& Operacao)
  {
    CancelaMovimento(QStringLiteral("2.2.01"), IdMov, QStringLiteral("Teste"),
                     QDateTime(QDate(2024, 6, 20), QTime(0, 0)), Operacao);
  }
  // The tag of the entry module kept between operations, given back (-1: none kept).
  static int MarcaGuardada(int Nova = -1)
  {
    std::unique_ptr<TInsLan> ins = TomaInsLanGuardado();
    if (!ins)
      return -1;
    const int marca = ins->Modulo()->Tag;
    if (Nova >= 0)
      ins->Modulo()->Tag = Nova;
    DevolveInsLan(std::move(ins));
    return marca;
  }

  int Numero = 0;
};

// The list's cancellation request for an invoice billed from an order: the invoice is "C"
// with the request's date and the reason in its history, its relations are gone and the
// order is open again with everything to receive.
TEST_P(InvalidaMovDb, CancellingABilledInvoiceReopensItsOrder)
{
  Pedido(101, {{10, 5}, {11, 2}});
  const int fatura = Fatura({101});
  ASSERT_GT(fatura, 0);
  ASSERT_EQ(Pedidos(), (QStringList{"101 | F | 1 | 5 | 0", "101 | F | 2 | 2 | 0"}));
  ASSERT_FALSE(Linhas("SELECT TIPORELAC FROM TMOVRELAC WHERE IDMOVDESTINO = :1", {fatura}).isEmpty());

  Forma(QStringLiteral("Trivax.Ws.frmMovCancel"),
        RequisicaoCancelamento(1, QStringLiteral("ANA"), QDate(2024, 6, 20), 6, fatura,
                               QStringLiteral("Cliente desistiu"), 1));

  EXPECT_EQ(Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = :1", {fatura}),
            QStringList{QStringLiteral("C | 20/06/2024")});
  const QString historico = ExecSQLValorDB(Db,
                                           QStringLiteral("SELECT COALESCE(HISTORICOLONGO, HISTORICOCURTO) FROM "
                                                          "TMOVHISTORICO WHERE IDMOV = :1"),
                                           {fatura}, QString())
                                .toString();
  EXPECT_TRUE(historico.startsWith(QStringLiteral("Motivo do Cancelamento: Cliente desistiu\r")));
  EXPECT_TRUE(historico.contains(QStringLiteral("Data: 20/06/2024")));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVRELAC WHERE IDMOVDESTINO = :1 OR IDMOVORIGEM = :2", {fatura, fatura}),
            QStringList{QStringLiteral("0")});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVDESTINO = :1", {fatura}),
            QStringList{QStringLiteral("0")});
  EXPECT_EQ(Pedidos(), (QStringList{"101 | A | 1 | 5 | 5", "101 | A | 2 | 2 | 2"}));
  // the invoice keeps its items
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1"), {fatura}), 2);
}

// The list's deletion request: no row of the invoice remains and its order is reopened.
TEST_P(InvalidaMovDb, DeletingABilledInvoiceLeavesNoRowAndReopensItsOrder)
{
  Pedido(101, {{10, 5}});
  Pedido(102, {{11, 3}});
  const int fatura = Fatura({101, 102});
  ASSERT_GT(fatura, 0);
  Forma(QStringLiteral("Trivax.Ws.frmMovExclui"),
        RequisicaoExclusaoMovimento(1, QStringLiteral("ANA"), QString::number(fatura)));
  EXPECT_EQ(RestosDe(fatura), QStringList());
  EXPECT_EQ(Pedidos(), (QStringList{"101 | A | 1 | 5 | 5", "102 | A | 1 | 3 | 3"}));
}

// An invoice whose last entry to go refuses (blocked for changes) after the others were
// written: cancelling or deleting it leaves invoice, entries, relations and order as they
// were, and the same operation goes through once the entry is unblocked.
TEST_P(InvalidaMovDb, AnEntryRefusedLateUndoesTheWholeOperation)
{
  ProntoParaLancamentos();
  TdmPeActions acoes;
  const struct {
    const char* Operacao;
    const char* Movimento;
  } casos[] = {{"cancelar", "C"}, {"excluir", "-"}};
  int pedido = 200;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Operacao);
    Pedido(++pedido, {{10, 5}});
    // the entries go newest first: the oldest, blocked, refuses last
    const int fatura = FaturaComLancamentos(pedido, true);
    ASSERT_GT(fatura, 0);
    const QString operacao = QString::fromUtf8(c.Operacao);
    const auto estado = [&] {
      return QStringList{
          Linhas("SELECT STATUS FROM TMOV WHERE IDMOV = :1", {fatura}).join(u'/'),
          Linhas("SELECT IDLAN, STATUSLAN FROM FLAN WHERE IDMOV = :1 ORDER BY IDLAN", {fatura}).join(u'/'),
          RestosDe(fatura).join(u'/'), Pedidos().join(u'/')};
    };
    const QStringList antes = estado();
    const QString recusa = Recusa([&] {
      CancelaMovimento(QStringLiteral("2.2.01"), fatura, QStringLiteral("Teste"),
                       QDateTime(QDate(2024, 6, 20), QTime(0, 0)), operacao);
    });
    EXPECT_TRUE(recusa.contains(QStringLiteral("bloqueado para alteração"))) << recusa.toStdString();
    EXPECT_FALSE(DefaultConnection()->InTransaction());
    EXPECT_EQ(estado(), antes);

    Exec("UPDATE FLAN SET ALTERACAOBLOQUEADA = 0 WHERE IDMOV = :1", {fatura});
    CancelaMovimento(QStringLiteral("2.2.01"), fatura, QStringLiteral("Teste"),
                     QDateTime(QDate(2024, 6, 20), QTime(0, 0)), operacao);
    EXPECT_EQ(Status({fatura}), QStringList{QString::fromLatin1(c.Movimento)});
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1 AND STATUSLAN <> 2", {fatura}),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Linhas("SELECT STATUS FROM TMOV WHERE IDMOV = :1", {pedido}), QStringList{QStringLiteral("A")});
  }
}

// The entry module is kept from one operation to the next: two invoices cancelled, then one
// of them deleted, end as when each operation makes a module of its own, the same module
// serving all three.
TEST_P(InvalidaMovDb, InvoicesTakenOutOneAfterTheOtherEndAsWithAModuleEach)
{
  ProntoParaLancamentos();
  TdmPeActions acoes;
  QList<QStringList> finais;
  int pedido = 300;
  for (const bool novos : {false, true}) {
    SCOPED_TRACE(novos ? "um módulo por operação" : "o módulo guardado");
    TomaInsLanGuardado().reset();
    int faturas[2] = {};
    int pedidos[2] = {};
    for (int i = 0; i < 2; ++i) {
      pedidos[i] = ++pedido;
      Pedido(pedidos[i], {{10, 5}, {11, 2}});
      faturas[i] = FaturaComLancamentos(pedidos[i], false);
      ASSERT_GT(faturas[i], 0);
    }
    const std::pair<int, const char*> operacoes[] = {{0, "cancelar"}, {1, "cancelar"}, {0, "excluir"}};
    bool primeira = true;
    for (const auto& [i, operacao] : operacoes) {
      if (novos)
        TomaInsLanGuardado().reset();
      Opera(faturas[i], QString::fromLatin1(operacao));
      if (!novos && primeira) {
        EXPECT_EQ(MarcaGuardada(7), 0);
      }
      primeira = false;
    }
    if (!novos) {
      EXPECT_EQ(MarcaGuardada(), 7);
    }
    QStringList final;
    for (int i = 0; i < 2; ++i)
      final << EstadoDaFatura(faturas[i]) << Status({pedidos[i]})
            << Linhas("SELECT QUANTIDADEARECEBER FROM TITMMOV WHERE IDMOV = :1 ORDER BY NSEQITMMOV", {pedidos[i]});
    finais << final;
  }
  ASSERT_EQ(finais.size(), 2);
  EXPECT_EQ(finais.at(0), finais.at(1));
  EXPECT_EQ(finais.at(0),
            (QStringList{"-", "", "A", "5", "2", "C", "1 2 20/06/2024", "2 2 20/06/2024", "3 2 20/06/2024",
                         "TMOV: 1/TITMMOV: 2/TMOVHISTORICO: 1/TMOVCOMPL: 1/TITMMOVCOMPL: 2/TMOVFISCAL: 1/FLAN: 3", "A",
                         "5", "2"}));
}

// A refused operation frees the module it worked on, and the next operation is right on a
// new one; so does a change of the financial parameters, the next operation making its module
// under the new ones.
TEST_P(InvalidaMovDb, ARefusalOrAParameterChangeFreesTheKeptModule)
{
  ProntoParaLancamentos();
  TdmPeActions acoes;
  const TParametrosGuardados guardados;
  TomaInsLanGuardado().reset();
  int faturas[4] = {};
  for (int i = 0; i < 4; ++i) {
    Pedido(401 + i, {{10, 5}});
    faturas[i] = FaturaComLancamentos(401 + i, i == 1);
    ASSERT_GT(faturas[i], 0);
  }
  Opera(faturas[0], OpCancelar);
  EXPECT_EQ(MarcaGuardada(7), 0);

  const QStringList antes = EstadoDaFatura(faturas[1]);
  const QString recusa = Recusa([&] { Opera(faturas[1], OpCancelar); });
  EXPECT_TRUE(recusa.contains(QStringLiteral("bloqueado para alteração"))) << recusa.toStdString();
  EXPECT_EQ(EstadoDaFatura(faturas[1]), antes);
  EXPECT_EQ(MarcaGuardada(), -1);
  Opera(faturas[2], OpCancelar);
  EXPECT_EQ(EstadoDaFatura(faturas[2]),
            (QStringList{"C", "1 2 20/06/2024", "2 2 20/06/2024", "3 2 20/06/2024",
                         "TMOV: 1/TITMMOV: 1/TMOVHISTORICO: 1/TMOVCOMPL: 1/TITMMOVCOMPL: 1/TMOVFISCAL: 1/FLAN: 3"}));
  EXPECT_EQ(MarcaGuardada(7), 0);

  const bool rateio = ParametrosPecuno()->ObrigUsarRatCCu != 4;
  ParametrosPecuno()->ObrigUsarRatCCu = rateio ? 4 : 0;
  Opera(faturas[3], OpExcluir);
  EXPECT_EQ(RestosDe(faturas[3]), QStringList());
  std::unique_ptr<TInsLan> ins = TomaInsLanGuardado();
  ASSERT_TRUE(ins);
  EXPECT_EQ(ins->Modulo()->Tag, 0);
  EXPECT_EQ(ins->Modulo()->qLanRatCCu->Active(), !rateio);
}

// The words and states of the operation, on an invoice of its own each time.
TEST_P(InvalidaMovDb, OperationWordsAndStates)
{
  const auto venda = [this](int IdMov, const char* Status) {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, CODCOLCFO, "
        "CODCFO, DATAEMISSAO, DATAMOVIMENTO) VALUES (1, :1, '2.2.01', 1, '01', :2, 'A', :3, 1, 'C001', :4, :5)",
        {IdMov, QString::number(IdMov), QString::fromLatin1(Status), QDateTime(QDate(2024, 6, 10), QTime(0, 0)),
         QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
        "CODUND) VALUES (1, :1, 1, 1, 10, 1, 10, 'UN')",
        {IdMov});
  };
  if (!ExisteTabela(Db, QStringLiteral("HATENDIMENTOEXT")))
    Exec(
        "CREATE TABLE HATENDIMENTOEXT (CODCOLIGADA SMALLINT, CODATENDIMENTO INTEGER, CODLOCAL INTEGER, CODSTATUS "
        "VARCHAR(1))");
  const QDateTime data(QDate(2024, 6, 21), QTime(0, 0));
  const struct {
    const char* Caso;
    const char* Palavra;
    const char* StatusAntes;  // nullptr: no such movement
    bool Atendimento;
    const char* Mensagem;
    const char* Depois;  // status and cancellation date; "-" no row
  } casos[] = {
      {"cancelar", "cancelar", "A", false, "", "C | 21/06/2024"},
      {"perda", "lançar como perda", "A", false, "", "D | 21/06/2024"},
      {"excluir", "excluir", "A", false, "", "-"},
      {"maiúscula", "Cancelar", "A", false, "Operação a ser executada ainda não definida!", "A | <nulo>"},
      {"maiúscula sem movimento", "Cancelar", nullptr, false, "", "-"},
      {"sem movimento", "cancelar", nullptr, false, "", "-"},
      {"já cancelado", "cancelar", "C", false, "", "C | <nulo>"},
      {"atendimento aberto", "cancelar", "A", true,
       "Movimento em WorkFlow para aprovação. É necessário concluir o atendimento gerado no QX Cursio!!!",
       "A | <nulo>"},
  };
  int id = 500;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    ++id;
    if (c.StatusAntes)
      venda(id, c.StatusAntes);
    if (c.Atendimento) {
      Exec(
          "INSERT INTO TMOVATEND (CODCOLIGADA, IDMOV, CODATENDIMENTO, CODLOCAL, CODCOLIGADAATEND) VALUES (1, :1, 7, "
          "1, 1)",
          {id});
      Exec("INSERT INTO HATENDIMENTOEXT (CODCOLIGADA, CODATENDIMENTO, CODLOCAL, CODSTATUS) VALUES (1, 7, 1, 'A')");
    }
    EXPECT_EQ(Recusa([&] {
                CancelaMovimento(QStringLiteral("2.2.01"), id, QStringLiteral("teste"), data,
                                 QString::fromUtf8(c.Palavra));
              }),
              QString::fromUtf8(c.Mensagem));
    const QStringList depois = Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = :1", {id});
    EXPECT_EQ(depois.isEmpty() ? QStringLiteral("-") : depois.first(), QString::fromUtf8(c.Depois));
  }
  // without the right to cancel the check's refusal comes back and nothing changes
  venda(600, "A");
  Exec("UPDATE TUSRTMV SET CANCELAR = 0 WHERE CODTMV = '2.2.01'");
  EXPECT_FALSE(Recusa([&] { CancelaMovimento(QStringLiteral("2.2.01"), 600, QString(), data, OpCancelar); }).isEmpty());
  EXPECT_EQ(Linhas("SELECT STATUS FROM TMOV WHERE IDMOV = 600"), QStringList{QStringLiteral("A")});
}

// A refusal while the order is reopened (its stock closed at its date) undoes the whole
// cancellation: invoice, relations and order as before.
TEST_P(InvalidaMovDb, ARefusalWhileReopeningChangesNothing)
{
  Pedido(101, {{10, 5}});
  const int fatura = Fatura({101});
  ASSERT_GT(fatura, 0);
  const QStringList cabecalho = Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = :1", {fatura});
  const QStringList relacoes = Linhas("SELECT IDMOVORIGEM, IDMOVDESTINO, TIPORELAC FROM TMOVRELAC ORDER BY 1, 2");
  const QStringList itens = Linhas(
      "SELECT IDMOVORIGEM, NSEQITMMOVORIGEM, IDMOVDESTINO, NSEQITMMOVDESTINO FROM TITMMOVRELAC ORDER BY 1, 2, 3");
  // the order's type moves stock and the stock is closed on the order's date
  Exec("UPDATE TITMTMV SET EFEITOSALDOA1 = 'D' WHERE CODTMV = '2.1.01'");
  if (Conta(QStringLiteral("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1")) == 0)
    Exec("INSERT INTO zPAR (CODCOLIGADA) VALUES (1)");
  Exec("UPDATE zPAR SET DATAFECHAMENTOESTOQUE = :1 WHERE CODCOLIGADA = 1",
       {QDateTime(QDate(2024, 6, 15), QTime(0, 0))});
  LimpaCachesModulo();
  EXPECT_EQ(Recusa([&] {
              CancelaMovimento(QStringLiteral("2.2.01"), fatura, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)),
                               OpCancelar);
            }),
            QStringLiteral("Pedido Nº: 101 Série: P Tipo: 2.1.01 \r\ncom data de movimento anterior ao fechamento do "
                           "estoque!"));
  EXPECT_EQ(Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = :1", {fatura}), cabecalho);
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, IDMOVDESTINO, TIPORELAC FROM TMOVRELAC ORDER BY 1, 2"), relacoes);
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, NSEQITMMOVORIGEM, IDMOVDESTINO, NSEQITMMOVDESTINO FROM TITMMOVRELAC ORDER "
                   "BY 1, 2, 3"),
            itens);
  EXPECT_EQ(Pedidos(), QStringList{QStringLiteral("101 | F | 1 | 5 | 0")});
}

// A billing that made three invoices: cancelling one asks about the three; Yes cancels them
// all and hands the order over once, No changes nothing. A later billing of the same order
// leaves the group, and so do relations without a billing's number: only the invoice is
// cancelled and no order is reopened.
TEST_P(InvalidaMovDb, GroupOfABillingRun)
{
  const QString pergunta = QStringLiteral(
      "A operação de cancelar será realizada não só sobre o movimento selecionado mas sobre os 3 movimentos gerados "
      "simultaneamente durante o faturamento do pedido.\rConfirma a operação?");
  const struct {
    const char* Caso;
    int Resposta;  // 0: no question expected
    int ProcessoPosterior;  // a later billing of the order
    bool SemNumero;  // the billing's relations without its number
    const char* Mensagem;
    QStringList Depois;
    QList<int> Reabertos;
  } casos[] = {
      {"sim", mrYes, 0, false, "", {"C", "C", "C"}, {1}},
      {"não", mrNo, 0, false, "Operação cancelada pelo usuário!", {"N", "N", "N"}, {}},
      {"faturamento posterior", 0, 9, false, "", {"N", "C", "N"}, {}},
      {"faturamento sem número", 0, 0, true, "", {"N", "C", "N"}, {}},
  };
  int base = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    base += 10;
    const int pedido = 100 + base;
    Grupo({200 + base + 1, 200 + base + 2, 200 + base + 3}, base, pedido);
    if (c.SemNumero)
      Exec("UPDATE TMOVRELAC SET IDPROCESSO = NULL WHERE IDMOVORIGEM = :1", {pedido});
    if (c.ProcessoPosterior) {
      Venda(200 + base + 4);
      InsereRelacMov(pedido, 200 + base + 4, QStringLiteral("P"), base + c.ProcessoPosterior);
    }
    qxui::Script script;
    if (c.Resposta)
      script.Answer(c.Resposta, pergunta);
    QList<int> reabertos;
    TSelectionList lista;
    lista.AddSelecao(QString::number(200 + base + 2));
    EXPECT_EQ(Recusa([&] {
                ExecutaOperacaoLista(
                    QStringLiteral("2.2.01"), &lista, QString(),
                    [&reabertos](TInvalidaMov*, const QVariant& Id) { reabertos << Id.toInt(); },
                    QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpCancelar);
              }),
              QString::fromUtf8(c.Mensagem));
    EXPECT_EQ(Status({200 + base + 1, 200 + base + 2, 200 + base + 3}), c.Depois);
    QList<int> esperados;
    for (int r : c.Reabertos)
      esperados << pedido * r;
    EXPECT_EQ(reabertos, esperados);
    const int relacoes =
        Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVRELAC WHERE IDMOVDESTINO = :1"), {200 + base + 2});
    EXPECT_EQ(relacoes, QString::fromUtf8(c.Mensagem).isEmpty() ? 0 : 1);
  }
}

// Deleting one invoice of the group deletes the three whole, relations included, and
// reopens the order; a failure in the second invoice undoes the first one's too.
TEST_P(InvalidaMovDb, GroupDeletedWholeOrNotAtAll)
{
  Grupo({201, 202, 203}, 5);
  qxui::Script script;
  {
    // the budget plug-in of the second invoice refuses
    ComandoPlugin falha(QStringLiteral("ccOnDesfazBaixaOrcamento"), [](QObject* P) {
      auto* plg = qobject_cast<TPlgGenerico*>(P);
      if (plg && plg->DataSet->FieldByName(QStringLiteral("IDMOV"))->AsInteger() == 202)
        throw Exception(QStringLiteral("Orçamento bloqueado."));
    });
    script.Answer(mrYes, QString());
    EXPECT_EQ(Recusa([&] {
                CancelaMovimento(QStringLiteral("2.2.01"), 201, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)),
                                 OpExcluir);
              }),
              QStringLiteral("Orçamento bloqueado."));
    EXPECT_EQ(Status({201, 202, 203}), (QStringList{"N", "N", "N"}));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV IN (201, 202, 203)")), 3);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVRELAC")), 3);
    EXPECT_EQ(Pedidos(), QStringList{QStringLiteral("101 | F | 1 | 3 | 0")});
  }
  script.Answer(mrYes, QString());
  CancelaMovimento(QStringLiteral("2.2.01"), 201, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpExcluir);
  for (int f : {201, 202, 203})
    EXPECT_EQ(RestosDe(f), QStringList()) << f;
  EXPECT_EQ(Pedidos(), QStringList{QStringLiteral("101 | A | 1 | 3 | 3")});
}

// One item deleted with what hangs on it: its every service-order link, its relations and
// taxes; the other item keeps its own.
TEST_P(InvalidaMovDb, OneItemDeletedWithEveryLinkOfIt)
{
  if (!ExisteTabela(Db, QStringLiteral("RNITMMOV")))
    Exec(
        "CREATE TABLE RNITMMOV (CODCOLIGADA SMALLINT, IDMOV INTEGER, NSEQITMMOV INTEGER, CODCOLIGADAOS SMALLINT, "
        "IDMOVOS INTEGER, NSEQITMMOVOS INTEGER)");
  Venda(300);
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
      "CODUND) VALUES (1, 300, 2, 2, 11, 1, 10, 'UN')");
  Venda(301);
  for (int seq : {1, 2}) {
    InsereRelacItmMov(300, seq, 1, 301, 1, 1);
    Exec("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB) VALUES (1, 300, :1, 'ICMS')", {seq});
  }
  for (const auto& [seq, os] : {std::pair{1, 71}, {1, 72}, {2, 73}})
    Exec(
        "INSERT INTO RNITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODCOLIGADAOS, IDMOVOS, NSEQITMMOVOS) VALUES (1, 300, "
        ":1, 1, :2, 1)",
        {seq, os});
  TExclusaoMov exclusao;
  EmTransacaoMov([&] { exclusao.ExcluiItens(nullptr, 300, 1); });
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV FROM TITMMOV WHERE IDMOV = 300"), QStringList{QStringLiteral("2")});
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, IDMOVOS FROM RNITMMOV ORDER BY 1"), QStringList{QStringLiteral("2 | 73")});
  EXPECT_EQ(Linhas("SELECT NSEQITMMOVORIGEM FROM TITMMOVRELAC WHERE IDMOVORIGEM = 300"),
            QStringList{QStringLiteral("2")});
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV FROM TTRBMOV WHERE IDMOV = 300"), QStringList{QStringLiteral("2")});
}

// A deleted movement takes along its relations of every kind but the billings', on both
// sides, with their item and batch rows; the relations of other movements stay.
TEST_P(InvalidaMovDb, ADeletedMovementTakesItsRelationsAlongAndLeavesOthers)
{
  Venda(201);
  Venda(302, "C");
  for (int id : {301, 303, 304, 305})
    Venda(id);
  const struct {
    int Origem, Destino;
    const char* Tipo;
  } relacoes[] = {{201, 301, "V"}, {302, 201, "V"}, {201, 303, "T"}, {304, 201, "T"}, {304, 305, "V"}};
  for (const auto& r : relacoes) {
    InsereRelacMov(r.Origem, r.Destino, QString::fromLatin1(r.Tipo), 1);
    InsereRelacItmMov(r.Origem, 1, 1, r.Destino, 1, 1);
    Exec(
        "INSERT INTO TITMLOTEPRDRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
        "NSEQITMMOVDESTINO, IDLOTEORIGEM, IDLOTEDESTINO, QUANTIDADE) VALUES (1, :1, 1, 1, :2, 1, 7, 8, 1)",
        {r.Origem, r.Destino});
  }
  CancelaMovimento(QStringLiteral("2.2.01"), 201, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpExcluir);
  EXPECT_EQ(RestosDe(201), QStringList());
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, IDMOVDESTINO, TIPORELAC FROM TMOVRELAC ORDER BY 1, 2"),
            QStringList{QStringLiteral("304 | 305 | V")});
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, IDMOVDESTINO FROM TITMMOVRELAC ORDER BY 1, 2"),
            QStringList{QStringLiteral("304 | 305")});
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, IDMOVDESTINO FROM TITMLOTEPRDRELAC ORDER BY 1, 2"),
            QStringList{QStringLiteral("304 | 305")});
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV")), 5);
}

// A deleted movement's accounting rows go whatever it holds of them: an inactive line alone, a
// share alone, or both; without any, none is read nor deleted, and a table without any is not
// deleted from. Another movement's stay.
TEST_P(InvalidaMovDb, ADeletedMovementsAccountingRowsGoByWhatItHolds)
{
  const struct {
    bool Linha, Rateio;
  } casos[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  const auto linha = [this](int IdMov, int IdMovCont) {
    Exec(
        "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, CODFILIAL, ATIVO) "
        "VALUES (1, :1, :2, 1, 1, '1.1', 10, 1, 0)",
        {IdMov, IdMovCont});
  };
  const auto rateio = [this](int IdMov, int IdMovCont) {
    Exec(
        "INSERT INTO ZMOVRAT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
        "CODCONTAGER, VALOR) VALUES (1, :1, :2, 1, 1, '1.1', 1, 'G1', 10)",
        {IdMov, IdMovCont});
  };
  Venda(299);
  linha(299, 2990);
  rateio(299, 2990);
  int id = 210;
  for (const auto& c : casos) {
    SCOPED_TRACE(id);
    Venda(id);
    if (c.Linha)
      linha(id, 10 * id);
    if (c.Rateio)
      rateio(id, 10 * id);
    qxtest::TRastroSqlite rastro(DefaultConnection());
    CancelaMovimento(QStringLiteral("2.2.01"), id, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpExcluir);
    EXPECT_EQ(RestosDe(id), QStringList());
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZMOVRAT WHERE IDMOV = :1"), {id}), 0);
    if (rastro.Ativo()) {
      const int lidas = c.Linha || c.Rateio ? 1 : 0;
      EXPECT_EQ(rastro.ContaInicio(QLatin1String("SELECT * FROM ZMOVCONT")), lidas);
      // each table deleted from when it holds rows of the movement
      EXPECT_EQ(rastro.ContaInicio(QLatin1String("DELETE FROM ZMOVCONT")), c.Linha ? 1 : 0);
      EXPECT_EQ(rastro.ContaInicio(QLatin1String("DELETE FROM ZMOVRAT")), c.Rateio ? 1 : 0);
    }
    ++id;
  }
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = 299")), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZMOVRAT WHERE IDMOV = 299")), 1);
}

// Cancelling and deleting an invoice finds the rows of the movement by indexes that reach them
// on SQLite, which knows nothing of how many rows a company holds: no statement walks the
// company's entries, movements, payments, accounting lines or lot boxes, neither for a sorted
// read (in the key's order) nor for lack of an index.
TEST_P(InvalidaMovDb, ACancellationAndADeletionFindTheMovementsRowsByIndexesThatReachThem)
{
  if (IsPostgreSQL())
    GTEST_SKIP() << "SQLite's plans";
  Pedido(101, {{10, 5}});
  const int fatura = Fatura({101});
  ASSERT_GT(fatura, 0);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const QDateTime dia(QDate(2024, 6, 20), QTime(0, 0));
  CancelaMovimento(QStringLiteral("2.2.01"), fatura, QStringLiteral("Nota em duplicidade"), dia, OpCancelar);
  CancelaMovimento(QStringLiteral("2.2.01"), fatura, QString(), dia, OpExcluir);
  ASSERT_EQ(RestosDe(fatura), QStringList());
  sqlite3* db = static_cast<TSqliteBackend*>(DefaultConnection()->Backend())->Handle();
  static const QRegularExpression pelaEmpresa(
      QStringLiteral("^SEARCH \\w+ USING (COVERING )?INDEX (sqlite_autoindex_|IX)?(FLAN|TMOV|ZMOVCONT|ZMOVRAT|"
                     "ZLOTEPRDAUX|TPAGTO)_\\w+ \\(CODCOLIGADA=\\?\\)$"),
      QRegularExpression::CaseInsensitiveOption);
  int ordenadas = 0;
  for (const QString& c : rastro.SemControle()) {
    ordenadas += c.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive) ? 1 : 0;
    sqlite3_stmt* plano = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + c).toUtf8().constData(), -1, &plano, nullptr), SQLITE_OK)
        << c.toStdString();
    while (sqlite3_step(plano) == SQLITE_ROW) {
      const QString passo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plano, 3)));
      EXPECT_FALSE(pelaEmpresa.match(passo).hasMatch()) << passo.toStdString() << "\n" << c.toStdString();
    }
    sqlite3_finalize(plano);
  }
  EXPECT_GE(ordenadas, 3);
  EXPECT_GE(rastro.ContaInicio(QLatin1String("UPDATE ZLOTEPRDAUX")), 1);
}

// Cancelling a contract billing reopens its contract item: "A" when no other cancelled
// movement billed it, "P" when one did; the measurement it billed is open again; on both
// backends.
TEST_P(InvalidaMovDb, ContractItemsReopened)
{
  if (!ExisteTabela(Db, QStringLiteral("TITMCNT")))
    Exec("CREATE TABLE TITMCNT (CODCOLIGADA SMALLINT, IDCNT INTEGER, NSEQITMCNT INTEGER, STATUSFAT VARCHAR(1))");
  if (!ExisteTabela(Db, QStringLiteral("TITMCNTMEDICAO")))
    Exec(
        "CREATE TABLE TITMCNTMEDICAO (CODCOLIGADA SMALLINT, IDCNT INTEGER, NSEQITMCNT INTEGER, NSEQMEDICAO INTEGER, "
        "STATUS SMALLINT)");
  const struct {
    const char* Caso;
    bool OutroCancelado;
    const char* Status;
  } casos[] = {{"só este", false, "A"}, {"outro cancelado", true, "P"}};
  int id = 400;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    id += 10;
    Exec("INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, STATUSFAT) VALUES (1, :1, 1, 'F')", {id});
    Venda(id);
    Exec("UPDATE TITMMOV SET IDCNT = :1, NSEQITMCNT = 1, NSEQITMCNTMEDICAO = 2 WHERE IDMOV = :2", {id, id});
    for (int medicao : {1, 2})
      Exec("INSERT INTO TITMCNTMEDICAO (CODCOLIGADA, IDCNT, NSEQITMCNT, NSEQMEDICAO, STATUS) VALUES (1, :1, 1, :2, 1)",
           {id, medicao});
    if (c.OutroCancelado) {
      Venda(id + 1, "C");
      Exec("UPDATE TITMMOV SET IDCNT = :1, NSEQITMCNT = 1 WHERE IDMOV = :2", {id, id + 1});
    }
    CancelaMovimento(QStringLiteral("2.2.01"), id, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpCancelar);
    EXPECT_EQ(Linhas("SELECT STATUSFAT FROM TITMCNT WHERE IDCNT = :1", {id}),
              QStringList{QString::fromLatin1(c.Status)});
    EXPECT_EQ(Linhas("SELECT NSEQMEDICAO, STATUS FROM TITMCNTMEDICAO WHERE IDCNT = :1 ORDER BY 1", {id}),
              (QStringList{"1 | 1", "2 | 0"}));
  }
}

// Two stations take the same invoice out of the books at once: the second waits for the
// first's transaction and then finds nothing to do, silently. After a cancellation the
// invoice carries one cancellation; after a deletion no row of it is left; either way the
// order is reopened once.
TEST_P(InvalidaMovDb, TwoStationsCancellingOneInvoiceCancelItOnce)
{
  if (!IsPostgreSQL())
    GTEST_SKIP() << "one writer at a time on SQLite";
  struct Restaura {
    TQXSDatabase* Anterior = DefaultConnection();
    ~Restaura() { SetDefaultConnection(Anterior); }
  } restaura;
  TQXSDatabase outra;
  outra.DatabaseName = QStringLiteral("QXSOUTRAESTACAO");
  outra.AliasName = AliasName;
  outra.Open();
  const QDateTime data(QDate(2024, 6, 20), QTime(0, 0));
  const struct {
    const char* Primeira;  // the other station's operation, committed later
  } casos[] = {{"cancelar"}, {"excluir"}};
  int pedido = 100;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Primeira);
    ++pedido;
    Pedido(pedido, {{10, 5}});
    const int fatura = Fatura({pedido});
    ASSERT_GT(fatura, 0);

    // the other station has done it and not yet committed
    SetDefaultConnection(&outra);
    outra.StartTransaction();
    CancelaMovimento(QStringLiteral("2.2.01"), fatura, QStringLiteral("estação 2"), data,
                     QString::fromUtf8(c.Primeira));
    SetDefaultConnection(restaura.Anterior);
    std::atomic<bool> confirmada{false};
    std::thread fim([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      confirmada = true;
      outra.Commit();
    });
    QString erro;
    try {
      erro = Recusa(
          [&] { CancelaMovimento(QStringLiteral("2.2.01"), fatura, QStringLiteral("estação 1"), data, OpCancelar); });
    } catch (...) {
      fim.join();
      throw;
    }
    fim.join();
    EXPECT_TRUE(confirmada.load());
    EXPECT_EQ(erro, QString());
    if (QString::fromUtf8(c.Primeira) == OpExcluir) {
      EXPECT_EQ(RestosDe(fatura), QStringList());
    } else {
      EXPECT_EQ(Linhas("SELECT STATUS FROM TMOV WHERE IDMOV = :1", {fatura}), QStringList{QStringLiteral("C")});
      const QString historico = ExecSQLValorDB(Db,
                                               QStringLiteral("SELECT COALESCE(HISTORICOLONGO, HISTORICOCURTO) FROM "
                                                              "TMOVHISTORICO WHERE IDMOV = :1"),
                                               {fatura}, QString())
                                    .toString();
      EXPECT_EQ(historico.count(QStringLiteral("Motivo do Cancelamento: ")), 1) << qPrintable(historico);
      EXPECT_TRUE(historico.startsWith(QStringLiteral("Motivo do Cancelamento: estação 2\r")));
    }
    EXPECT_EQ(Linhas("SELECT M.STATUS, I.QUANTIDADE, I.QUANTIDADEARECEBER FROM TMOV M, TITMMOV I WHERE I.IDMOV = "
                     "M.IDMOV AND M.IDMOV = :1",
                     {pedido}),
              QStringList{QStringLiteral("A | 5 | 5")});
  }
}

// Cancelling a re-invoicing movement frees for re-invoicing only the items of its source
// invoice whose products it holds.
TEST_P(InvalidaMovDb, CancelledReinvoicingFreesItsSourceItems)
{
  Venda(100);
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
      "CODUND) VALUES (1, 100, 2, 2, 11, 1, 10, 'UN')");
  Exec("UPDATE TITMMOV SET FLAGREFATURAMENTO = 1 WHERE IDMOV = 100");
  Venda(110);
  Exec("UPDATE TMOV SET IDLOTEPROCESSOREFAT = 5, IDMOVRELAC = 100 WHERE IDMOV = 110");
  CancelaMovimento(QStringLiteral("2.2.01"), 110, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpCancelar);
  EXPECT_EQ(Linhas("SELECT STATUS FROM TMOV WHERE IDMOV = 110"), QStringList{QStringLiteral("C")});
  EXPECT_EQ(Linhas("SELECT IDPRD, FLAGREFATURAMENTO FROM TITMMOV WHERE IDMOV = 100 ORDER BY 1"),
            (QStringList{"10 | 0", "11 | 1"}));
}

// The orders of a cancelled invoice reopened by case: an order split at billing is cut down
// to what was billed (its unbilled item deleted, its "Q" relations gone, the split-off order
// untouched); a split order of which nothing was billed is deleted and its own order
// reopened in turn.
TEST_P(InvalidaMovDb, OrdersReopenedByCase)
{
  const QDateTime data(QDate(2024, 6, 20), QTime(0, 0));
  // order 101: item 1 of 10 billed 6 (4 moved to order 102), item 2 not billed at all
  Pedido(101, {{10, 10}, {11, 5}});
  Pedido(102, {{10, 4}});
  Exec("UPDATE TMOV SET STATUS = 'F', IDMOVPEDDESDOBRADO = 102 WHERE IDMOV = 101");
  Exec("UPDATE TITMMOV SET QUANTIDADEARECEBER = 4 WHERE IDMOV = 101 AND NSEQITMMOV = 1");
  Venda(201);
  InsereRelacMov(101, 201, QStringLiteral("P"), 1);
  InsereRelacItmMov(101, 1, 1, 201, 1, 1);
  // the split-off order, out of the invoice's billing group
  InsereRelacMov(101, 102, QStringLiteral("Q"), 7);
  InsereRelacItmMov(101, 1, 1, 102, 1, 1);
  CancelaMovimento(QStringLiteral("2.2.01"), 201, QString(), data, OpCancelar);
  EXPECT_EQ(Pedidos(), (QStringList{"101 | A | 1 | 6 | 6", "102 | A | 1 | 4 | 4"}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVRELAC WHERE IDMOVORIGEM = 101"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVORIGEM = 101"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE IDMOVPEDDESDOBRADO IS NOT NULL"), QStringList{QStringLiteral("0")});

  // order 103, split off order 90 at its billing, billed nothing into invoice 203
  Pedido(90, {{10, 2}});
  Exec("UPDATE TMOV SET STATUS = 'F' WHERE IDMOV = 90");
  Exec("UPDATE TITMMOV SET QUANTIDADEARECEBER = 0 WHERE IDMOV = 90");
  Pedido(103, {{10, 2}});
  Pedido(104, {{10, 1}});
  Exec("UPDATE TMOV SET STATUS = 'F', IDMOVPEDDESDOBRADO = 104 WHERE IDMOV = 103");
  InsereRelacMov(90, 103, QStringLiteral("P"), 2);
  InsereRelacItmMov(90, 1, 1, 103, 1, 1);
  Venda(203);
  InsereRelacMov(103, 203, QStringLiteral("P"), 3);
  CancelaMovimento(QStringLiteral("2.2.01"), 203, QString(), data, OpCancelar);
  EXPECT_EQ(Status({203, 103}), (QStringList{"C", "-"}));
  EXPECT_EQ(RestosDe(103), QStringList());
  EXPECT_EQ(Linhas("SELECT M.STATUS, I.QUANTIDADE, I.QUANTIDADEARECEBER FROM TMOV M, TITMMOV I WHERE I.IDMOV = "
                   "M.IDMOV AND M.IDMOV = 90"),
            QStringList{QStringLiteral("A | 2 | 2")});
}

// Purchase orders generated together from one quotation: cancelling one asks whether to
// cancel them all, unless the purchasing parameters allow a part of them to go alone; No to
// both questions changes nothing.
TEST_P(InvalidaMovDb, QuotationGroup)
{
  // the purchasing tables, where this database lacks them
  GaranteTabelaMovimento(Db, QStringLiteral("TCCOTACAOITMMOV"),
                         {"CODCOLIGADA SMALLINT", "IDMOV INTEGER", "NSEQITMMOV INTEGER", "CODCOTACAO VARCHAR(15)",
                          "TIPOMOVCOMPRAS SMALLINT"});
  GaranteTabelaMovimento(Db, QStringLiteral("TCPARAMETROS"),
                         {"CODCOLIGADA SMALLINT", "CODFILIAL SMALLINT", "PERMITECOTPARCGERADO SMALLINT"});
  Exec("INSERT INTO TCPARAMETROS (CODCOLIGADA, CODFILIAL, PERMITECOTPARCGERADO) VALUES (1, 1, 0)");
  Tipo(QStringLiteral("1.1.01"), {{"CODLOC", "01"}});
  TodosDireitos(QStringLiteral("1.1.01"));
  const QString todos = QStringLiteral(
      "A operação de cancelar verificou que existem outros movimentos gerados simultaneamente durante o faturamento "
      "do pedido.\rDeseja cancelar todos os movimentos e reabrir a cotação?");
  const QString so = QStringLiteral(
      "ATENÇÃO: os itens que deram origem a esse movimento serão excluídos da cotação.\r\nConfirma cancelamento do "
      "movimento?");
  const struct {
    const char* Caso;
    int Permite;
    QList<std::pair<int, QString>> Respostas;
    const char* Mensagem;
    QStringList Depois;
  } casos[] = {
      {"parcial permitido", 1, {}, "", {"A", "C", "A"}},
      {"todos", 0, {{mrYes, todos}}, "", {"C", "C", "C"}},
      {"só o selecionado", 0, {{mrNo, todos}, {mrYes, so}}, "", {"A", "C", "A"}},
      {"não e não", 0, {{mrNo, todos}, {mrNo, so}}, "Operação cancelada pelo usuário!", {"A", "A", "A"}},
  };
  int base = 300;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    base += 10;
    Exec("UPDATE TCPARAMETROS SET PERMITECOTPARCGERADO = :1", {c.Permite});
    QList<int> ids;
    for (int i = 1; i <= 3; ++i) {
      const int id = base + i;
      ids << id;
      Exec(
          "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, STSCOMPRAS, "
          "CODCOLCFO, CODCFO, DATAEMISSAO) VALUES (1, :1, '1.1.01', 1, '01', :2, 'A', 'A', 'G', 1, 'C001', :3)",
          {id, QString::number(id), QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
          "CODUND) VALUES (1, :1, 1, 1, 10, 1, 10, 'UN')",
          {id});
      Exec(
          "INSERT INTO TCCOTACAOITMMOV (CODCOLIGADA, CODCOTACAO, IDMOV, NSEQITMMOV, TIPOMOVCOMPRAS) VALUES (1, :1, "
          ":2, 1, 2)",
          {QStringLiteral("COT%1").arg(base), id});
    }
    qxui::Script script;
    for (const auto& [resposta, texto] : c.Respostas)
      script.Answer(resposta, texto);
    EXPECT_EQ(Recusa([&] {
                CancelaMovimento(QStringLiteral("1.1.01"), base + 2, QString(),
                                 QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpCancelar);
              }),
              QString::fromUtf8(c.Mensagem));
    EXPECT_EQ(Status(ids), c.Depois);
  }
}

// What the cancellation (or deletion) of one movement takes back, by rule: the stock it
// took, unless it is of a "3.2" type, re-invoices, comes from a work account or is still
// unprocessed under a type that starts movements unprocessed; nothing again for a movement
// already cancelled; and the freight bills that covered it count one invoice less. Its
// reservation rows always go, with their quantity off the reservation's location row; the
// reserved balance falls only with the stock. Its serial numbers go with a deletion.
TEST_P(InvalidaMovDb, ReversalRules)
{
  Tipo(QStringLiteral("3.2.01"), {{"CODLOC", "01"}});
  Tipo(QStringLiteral("2.2.02"), {{"CODLOC", "01"}});
  for (const char* t : {"3.2.01", "2.2.02"})
    TodosDireitos(QString::fromLatin1(t));
  Exec("UPDATE TITMTMV SET EFEITOSALDOA2 = 'D' WHERE CODCOLIGADA = 1 AND CODTMV IN ('2.2.01', '2.2.02', '3.2.01')");
  Exec("UPDATE TITMTMV SET STATUSINICIAL = 'R' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.02'");
  Exec("INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, SALDOFISICO2) VALUES (1, 1, '01', 10, 10)");
  if (!Conta(QStringLiteral("SELECT COUNT(*) FROM TLOC WHERE CODCOLIGADA = 1 AND CODFILIAL = 1 AND CODLOC = '01'")))
    Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')");
  // the stock engine, as the program installs it
  struct Estoque {
    IMDEstoqueMov* Anterior = EstoqueMov();
    ~Estoque() { SetEstoqueMov(Anterior); }
  } estoque;
  RegistraEstoque();
  // reservations in use: reservation 1 holds 5 at the location, as does its priority's
  // reserved balance; another movement's reservation row stays throughout
  if (Conta(QStringLiteral("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1")))
    Exec("UPDATE zPAR SET USARESERVA = 'S' WHERE CODCOLIGADA = 1");
  else
    Exec("INSERT INTO zPAR (CODCOLIGADA, USARESERVA) VALUES (1, 'S')");
  Exec("INSERT INTO TRESERVA (CODCOLIGADA, IDRESERVA, IDPRIORIDADE) VALUES (1, 1, 1)");
  Exec(
      "INSERT INTO TRESERVALOC (CODCOLIGADA, IDRESERVA, IDPRD, CODFILIAL, CODLOC, QTDE) VALUES (1, 1, 10, 1, '01', 5)");
  Exec(
      "INSERT INTO TPRDLOCRESERVA (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, IDPRIORIDADE, SALDORESERVA) VALUES (1, 1, "
      "'01', 10, 1, 5)");
  Exec(
      "INSERT INTO TRESERVAMOV (CODCOLIGADA, IDRESERVA, IDPRD, CODCOLMOV, IDMOV, NSEQITMMOV, QTDE, STATUS) VALUES "
      "(1, 1, 10, 1, 999, 1, 1, 'A')");
  LimpaCachesModulo();
  const auto saldo = [this] {
    return ExecSQLValorDB(Db,
                          QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE CODCOLIGADA = 1 AND CODFILIAL = 1 AND "
                                         "CODLOC = '01' AND IDPRD = 10"),
                          {}, 0)
        .toDouble();
  };
  const struct {
    const char* Caso;
    const char* Tipo;
    const char* Status;
    const char* Ajuste;  // an update of the movement :1 before the operation
    const char* Operacao;
    double Devolvido;  // stock given back
    const char* Depois;  // status after; "-" no row
    const char* Reserva;  // reservation left at the location | reserved balance left
    int Series;  // serial-number rows of the item left
  } casos[] = {
      {"saída comum", "2.2.01", "N", nullptr, "cancelar", 1, "C", "3 | 3", 1},
      {"perda", "2.2.01", "N", nullptr, "lançar como perda", 1, "D", "3 | 3", 1},
      {"exclusão", "2.2.01", "N", nullptr, "excluir", 1, "-", "3 | 3", 0},
      {"tipo 3.2", "3.2.01", "N", nullptr, "cancelar", 0, "C", "3 | 5", 1},
      {"refaturamento", "2.2.01", "N", "UPDATE TMOV SET IDLOTEPROCESSOREFAT = 5 WHERE IDMOV = :1", "cancelar", 0, "C",
       "3 | 5", 1},
      {"conta de trabalho", "2.2.01", "N", "UPDATE TMOV SET GERADOPORCONTATRABALHO = 1 WHERE IDMOV = :1", "cancelar", 0,
       "C", "3 | 5", 1},
      {"não processado", "2.2.02", "R", nullptr, "cancelar", 0, "C", "3 | 5", 1},
      {"já processado", "2.2.02", "N", nullptr, "cancelar", 1, "C", "3 | 3", 1},
      {"cancelado excluído", "2.2.01", "C", nullptr, "excluir", 0, "-", "3 | 5", 0},
      {"reserva fora do consumo", "2.2.01", "N", "UPDATE TRESERVAMOV SET STATUS = 'C' WHERE IDMOV = :1", "cancelar", 1,
       "C", "3 | 5", 1},
  };
  int id = 700;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    ++id;
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, CODCOLCFO, "
        "CODCFO, DATAEMISSAO, DATAMOVIMENTO) VALUES (1, :1, :2, 1, '01', :3, 'A', :4, 1, 'C001', :5, :6)",
        {id, QString::fromLatin1(c.Tipo), QString::number(id), QString::fromLatin1(c.Status),
         QDateTime(QDate(2024, 6, 10), QTime(0, 0)), QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
        "CODUND, CODLOC) VALUES (1, :1, 1, 1, 10, 1, 10, 'UN', '01')",
        {id});
    Exec("UPDATE TRESERVALOC SET QTDE = 5");
    Exec("UPDATE TPRDLOCRESERVA SET SALDORESERVA = 5");
    Exec(
        "INSERT INTO TRESERVAMOV (CODCOLIGADA, IDRESERVA, IDPRD, CODCOLMOV, IDMOV, NSEQITMMOV, QTDE, STATUS) VALUES "
        "(1, 1, 10, 1, :1, 1, 2, 'A')",
        {id});
    Exec("INSERT INTO TITMNUMSERIEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMSERIE, IDPRD) VALUES (1, :1, 1, :2, 10)",
         {id, QStringLiteral("S%1").arg(id)});
    if (c.Ajuste)
      Exec(c.Ajuste, {id});
    const double antes = saldo();
    EXPECT_EQ(Recusa([&] {
                CancelaMovimento(QString::fromLatin1(c.Tipo), id, QStringLiteral("teste"),
                                 QDateTime(QDate(2024, 6, 20), QTime(0, 0)), QString::fromUtf8(c.Operacao));
              }),
              QString());
    EXPECT_DOUBLE_EQ(saldo() - antes, c.Devolvido);
    EXPECT_EQ(Status({id}), QStringList{QString::fromLatin1(c.Depois)});
    EXPECT_EQ(Linhas("SELECT L.QTDE, P.SALDORESERVA FROM TRESERVALOC L, TPRDLOCRESERVA P WHERE P.IDPRD = L.IDPRD"),
              QStringList{QString::fromLatin1(c.Reserva)});
    EXPECT_EQ(Linhas("SELECT IDMOV, QTDE FROM TRESERVAMOV ORDER BY IDMOV"), QStringList{QStringLiteral("999 | 1")});
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMNUMSERIEPRD WHERE IDMOV = :1"), {id}), c.Series);
  }

  // two freight bills covered invoice 801: each counts it no more, nor its net value
  Venda(801);
  Exec("UPDATE TMOV SET VALORLIQUIDO = 250 WHERE IDMOV = 801");
  for (int ctrc : {901, 902}) {
    Exec(
        "INSERT INTO TCTRCMOV (CODCOLIGADA, IDMOV, VALORNOTAS, VALORRATEADO, QUANTIDADENOTAS, QUANTIDADERATEADAS) "
        "VALUES (1, :1, 1000, 600, 3, 2)",
        {ctrc});
    Exec("INSERT INTO TCTRCENTRADA (CODCOLIGADA, IDMOVNF, IDMOVCTRC) VALUES (1, 801, :1)", {ctrc});
  }
  Exec(
      "INSERT INTO TCTRCMOV (CODCOLIGADA, IDMOV, VALORNOTAS, VALORRATEADO, QUANTIDADENOTAS, QUANTIDADERATEADAS) "
      "VALUES (1, 903, 1000, 600, 3, 2)");
  // a freight bill's notes covering invoice 801 and invoice 805, which no freight row names
  Venda(904);
  Venda(805);
  for (int coberto : {801, 805})
    Exec("INSERT INTO TCTRC (CODCOLIGADA, IDMOV, NUMEROSEQNOTA, IDMOVCOBERTO) VALUES (1, 904, :1, :2)",
         {coberto, coberto});
  CancelaMovimento(QStringLiteral("2.2.01"), 801, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpCancelar);
  EXPECT_EQ(Linhas("SELECT IDMOV, QUANTIDADERATEADAS, VALORRATEADO FROM TCTRCMOV ORDER BY 1"),
            (QStringList{"901 | 1 | 350", "902 | 1 | 350", "903 | 2 | 600"}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TCTRCENTRADA"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Linhas("SELECT IDMOVCOBERTO FROM TCTRC"), QStringList{QStringLiteral("805")});
  CancelaMovimento(QStringLiteral("2.2.01"), 805, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpCancelar);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TCTRC"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Linhas("SELECT IDMOV, QUANTIDADERATEADAS, VALORRATEADO FROM TCTRCMOV ORDER BY 1"),
            (QStringList{"901 | 1 | 350", "902 | 1 | 350", "903 | 2 | 600"}));
}

// With reservations in use, cancelling or deleting a sale takes its reserved quantities off
// the reservation's location row and drops its reservation rows; another movement's stay.
TEST_P(InvalidaMovDb, ReservationsTakenBack)
{
  if (Conta(QStringLiteral("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1")))
    Exec("UPDATE zPAR SET USARESERVA = 'S' WHERE CODCOLIGADA = 1");
  else
    Exec("INSERT INTO zPAR (CODCOLIGADA, USARESERVA) VALUES (1, 'S')");
  Exec("UPDATE TITMTMV SET EFEITOSALDOA2 = 'D' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  Exec("INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, SALDOFISICO2) VALUES (1, 1, '01', 10, 10)");
  if (!Conta(QStringLiteral("SELECT COUNT(*) FROM TLOC WHERE CODCOLIGADA = 1 AND CODFILIAL = 1 AND CODLOC = '01'")))
    Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')");
  Exec("INSERT INTO TRESERVA (CODCOLIGADA, IDRESERVA, IDPRIORIDADE) VALUES (1, 1, 1)");
  Exec(
      "INSERT INTO TRESERVALOC (CODCOLIGADA, IDRESERVA, IDPRD, CODFILIAL, CODLOC, QTDE) VALUES (1, 1, 10, 1, '01', 5)");
  // another movement's reservation of the same product and location
  Exec(
      "INSERT INTO TRESERVAMOV (CODCOLIGADA, IDRESERVA, IDPRD, CODCOLMOV, IDMOV, NSEQITMMOV, QTDE, STATUS) VALUES "
      "(1, 1, 10, 1, 999, 1, 1, 'A')");
  struct Estoque {
    IMDEstoqueMov* Anterior = EstoqueMov();
    ~Estoque() { SetEstoqueMov(Anterior); }
  } estoque;
  RegistraEstoque();
  LimpaCachesModulo();
  const struct {
    const char* Operacao;
    const char* Depois;
  } casos[] = {{"cancelar", "C"}, {"excluir", "-"}};
  int id = 950;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Operacao);
    ++id;
    Exec("UPDATE TRESERVALOC SET QTDE = 5");
    Venda(id);
    Exec(
        "INSERT INTO TRESERVAMOV (CODCOLIGADA, IDRESERVA, IDPRD, CODCOLMOV, IDMOV, NSEQITMMOV, QTDE, STATUS) VALUES "
        "(1, 1, 10, 1, :1, 1, 2, 'A')",
        {id});
    EXPECT_EQ(Recusa([&] {
                CancelaMovimento(QStringLiteral("2.2.01"), id, QStringLiteral("teste"),
                                 QDateTime(QDate(2024, 6, 20), QTime(0, 0)), QString::fromLatin1(c.Operacao));
              }),
              QString());
    EXPECT_EQ(Status({id}), QStringList{QString::fromLatin1(c.Depois)});
    EXPECT_EQ(Linhas("SELECT QTDE FROM TRESERVALOC"), QStringList{QStringLiteral("3")});
    EXPECT_EQ(Linhas("SELECT IDMOV, QTDE FROM TRESERVAMOV ORDER BY IDMOV"), QStringList{QStringLiteral("999 | 1")});
  }
}

// A sale paid by two payment rows, one of them tied to its entry: cancelling it takes both
// payment rows away with their links and cancels the entry; deleting one without entries
// takes its payment rows away too.
TEST_P(InvalidaMovDb, PaymentRowsGoWithTheMovement)
{
  Exec("UPDATE TITMTMV SET EDITARFORMAPAGAMENTO = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  CadastrosDoLancamento();
  const TParametrosGuardados parametros;
  ParametrosPecuno()->TamNumeroDoc = 12;
  const struct {
    const char* Operacao;
    bool Lancamento;  // the sale has an entry, tied to its first payment row
    const char* Entrada;  // the entry's status afterwards; "-" none
  } casos[] = {{"cancelar", true, "2"}, {"excluir", false, "-"}};
  int id = 850;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Operacao);
    ++id;
    Venda(id);
    if (c.Lancamento)
      LancamentoDaVenda(id);
    for (int seq : {1, 2})
      Exec(
          "INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, DEBITOCREDITO, VALOR, IDLAN) VALUES (1, :1, 3, "
          "'C', 5, :2)",
          {10 * id + seq, seq == 1 && c.Lancamento ? QVariant(id) : QVariant()});
    for (int seq : {1, 2})
      Exec("INSERT INTO TMOVPAGTO (CODCOLIGADA, IDMOV, IDSEQPAGTO) VALUES (1, :1, :2)", {id, 10 * id + seq});
    EXPECT_EQ(Recusa([&] {
                CancelaMovimento(QStringLiteral("2.2.01"), id, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)),
                                 QString::fromUtf8(c.Operacao));
              }),
              QString());
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVPAGTO WHERE IDMOV = :1", {id}), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TPAGTO WHERE IDSEQPAGTO IN (:1, :2)", {10 * id + 1, 10 * id + 2}),
              QStringList{QStringLiteral("0")});
    const QStringList entrada = Linhas("SELECT STATUSLAN FROM FLAN WHERE IDLAN = :1", {id});
    EXPECT_EQ(entrada.isEmpty() ? QStringLiteral("-") : entrada.first(), QString::fromLatin1(c.Entrada));
  }
}

// A cancelled sale's links to its entry, the entry's value logs, settlement rows and payment
// rows go, whichever of them it has, and those of another sale stay.
TEST_P(InvalidaMovDb, FinancialRowsOfACancelledSaleGo)
{
  CadastrosDoLancamento();
  const TParametrosGuardados parametros;
  ParametrosPecuno()->TamNumeroDoc = 12;
  // a sale with its entry, both of identifier Id, and the rows of Tabelas tied to them
  const auto venda = [&](int Id, const QStringList& Tabelas) {
    Venda(Id);
    LancamentoDaVenda(Id);
    if (Tabelas.contains(QLatin1String("TMOVLAN")))
      Exec("INSERT INTO TMOVLAN (CODCOLIGADA, IDMOV, IDLAN) VALUES (1, :1, :2)", {Id, Id});
    if (Tabelas.contains(QLatin1String("FLOGVALORES")))
      Exec("INSERT INTO FLOGVALORES (CODCOLIGADA, IDLOGVALORES, IDLAN) VALUES (1, :1, :2)", {Id, Id});
    if (Tabelas.contains(QLatin1String("FLANBAIXA")))
      Exec("INSERT INTO FLANBAIXA (CODCOLIGADA, IDLAN, IDBAIXA) VALUES (1, :1, 1)", {Id});
    if (Tabelas.contains(QLatin1String("TPAGTO")))
      Exec(
          "INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, DEBITOCREDITO, VALOR, IDLAN) VALUES (1, :1, 3, "
          "'C', 5, :2)",
          {10 * Id, Id});
  };
  const QStringList todas{QStringLiteral("TMOVLAN"), QStringLiteral("FLOGVALORES"), QStringLiteral("FLANBAIXA"),
                          QStringLiteral("TPAGTO")};
  const auto restantes = [&](int Id) {
    QStringList r;
    for (const QString& t : todas)
      if (const int n =
              Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND IDLAN = :1").arg(t), {Id}))
        r << QStringLiteral("%1: %2").arg(t).arg(n);
    return r;
  };
  const int outra = 869;
  venda(outra, todas);
  const QList<QStringList> casos{{}, {todas.at(0)}, {todas.at(1)}, {todas.at(2)}, {todas.at(3)}, todas};
  int id = 870;
  for (const QStringList& tabelas : casos) {
    SCOPED_TRACE(tabelas.join(u',').toStdString());
    venda(++id, tabelas);
    EXPECT_EQ(Recusa([&] {
                CancelaMovimento(QStringLiteral("2.2.01"), id, QString(), QDateTime(QDate(2024, 6, 20), QTime(0, 0)),
                                 OpCancelar);
              }),
              QString());
    EXPECT_EQ(restantes(id), QStringList());
    EXPECT_EQ(Linhas("SELECT STATUSLAN FROM FLAN WHERE IDLAN = :1", {id}), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Status({id}), QStringList{QStringLiteral("C")});
  }
  EXPECT_EQ(restantes(outra), (QStringList{QStringLiteral("TMOVLAN: 1"), QStringLiteral("FLOGVALORES: 1"),
                                           QStringLiteral("FLANBAIXA: 1"), QStringLiteral("TPAGTO: 1")}));
}

// Whether a sale's invoices go with it is told by the sale's mark as its row holds it: marked,
// its open invoice is cancelled with it and deleted with it; unmarked, an invoice naming it stays.
TEST_P(InvalidaMovDb, TheSaleMarkTellsWhetherItsInvoicesGo)
{
  CadastrosDoLancamento();
  // the financial actions whose rights the deletion of entries asks
  TdmPeActions acoes;
  const TParametrosGuardados parametros;
  ParametrosPecuno()->TamNumeroDoc = 12;
  const QDateTime dia(QDate(2024, 6, 20), QTime(0, 0));
  int id = 890;
  for (const int marca : {1, 0}) {
    SCOPED_TRACE(marca);
    Venda(++id);
    LancamentoDaVenda(id);
    Exec("UPDATE TMOV SET GEROUFATURA = :1 WHERE CODCOLIGADA = 1 AND IDMOV = :2", {marca, id});
    Exec(
        "INSERT INTO FFAT (CODCOLIGADA, IDFAT, CODCOLCFO, CODCFO, STATUSLAN, VALORORIGINAL, IDMOV) VALUES (1, :1, 1, "
        "'C001', 0, 10, :2)",
        {id, id});
    EXPECT_EQ(Recusa([&] { CancelaMovimento(QStringLiteral("2.2.01"), id, QString(), dia, OpCancelar); }), QString());
    EXPECT_EQ(Linhas("SELECT STATUSLAN FROM FFAT WHERE IDFAT = :1", {id}),
              QStringList{marca ? QStringLiteral("2") : QStringLiteral("0")});
    EXPECT_EQ(Recusa([&] { CancelaMovimento(QStringLiteral("2.2.01"), id, QString(), dia, OpExcluir); }), QString());
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM FFAT WHERE IDFAT = :1", {id}),
              QStringList{marca ? QStringLiteral("0") : QStringLiteral("1")});
    EXPECT_EQ(Status({id}), QStringList{QStringLiteral("-")});
  }
}

// The plug-in events of a cancellation: a plug-in that cancels the invoice itself leaves
// nothing else done; one that does not leaves the native cancellation to run; one that
// refuses the reopening keeps the order billed while the relations still go.
TEST_P(InvalidaMovDb, PlugInEvents)
{
  const struct {
    const char* Caso;
    const char* Evento;
    std::function<void(QObject*)> Acao;
    bool Historico;  // the reason written over the history
    const char* Pedido;  // the order's status afterwards
    int Relacoes;  // the invoice's "P" relations afterwards
  } casos[] = {
      {"o plug-in cancela", "ccOnCancelamentoMovimento",
       [this](QObject* P) {
         if (auto* plg = qobject_cast<TPlgCancelMov*>(P))
           Exec("UPDATE TMOV SET STATUS = 'C' WHERE CODCOLIGADA = 1 AND IDMOV = :1", {plg->IdMov});
       },
       false, "F", 1},
      {"o plug-in deixa", "ccOnCancelamentoMovimento", [](QObject*) {}, true, "A", 0},
      {"o plug-in não reabre", "ccOnReabreMovimentoOrigem",
       [](QObject* P) {
         if (auto* plg = qobject_cast<TPlgReabreMovimentoOrigem*>(P))
           plg->Reabre = false;
       },
       true, "F", 0},
  };
  int pedido = 110;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    ++pedido;
    Pedido(pedido, {{10, 5}});
    const int fatura = Fatura({pedido});
    ASSERT_GT(fatura, 0);
    {
      ComandoPlugin comando(QString::fromLatin1(c.Evento), c.Acao);
      EXPECT_EQ(Recusa([&] {
                  CancelaMovimento(QStringLiteral("2.2.01"), fatura, QStringLiteral("Desistência"),
                                   QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpCancelar);
                }),
                QString());
    }
    EXPECT_EQ(Status({fatura}), QStringList{QStringLiteral("C")});
    const QString historico = ExecSQLValorDB(Db,
                                             QStringLiteral("SELECT COALESCE(HISTORICOLONGO, HISTORICOCURTO) FROM "
                                                            "TMOVHISTORICO WHERE IDMOV = :1"),
                                             {fatura}, QString())
                                  .toString();
    EXPECT_EQ(historico.startsWith(QStringLiteral("Motivo do Cancelamento: Desistência\r")), c.Historico);
    EXPECT_EQ(Status({pedido}), QStringList{QString::fromLatin1(c.Pedido)});
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVRELAC WHERE IDMOVDESTINO = :1"), {fatura}), c.Relacoes);
  }
}

// The movements' query an operation leaves serves the next one, fields and all, reading the
// next one's movement; an operation run inside another, one after a plug-in command was
// registered, or after the query was left filtered, reads through a query of its own. While a
// plug-in command is registered the movements' rows are read whole, on fields made for them.
TEST_P(InvalidaMovDb, MovementsQueryServesTheNextOperation)
{
  for (int i = 1; i <= 9; ++i)
    Grupo({300 + i}, i, 100 + i);
  // the query and its IDMOV field as each operation saw them, by a number each object is
  // marked with when first seen: one made again at a freed object's address is another
  struct TVisto {
    int Consulta = 0;
    int Campo = 0;
    int IdMov = 0;
    bool Inteira = false;
  };
  int marcas = 0;
  const auto marca = [&marcas](QObject* O) {
    if (!O->property("marca").isValid())
      O->setProperty("marca", ++marcas);
    return O->property("marca").toInt();
  };
  QHash<int, TVisto> vistos;
  QHash<int, std::function<void(TInvalidaMov*)>> durante;
  std::function<void(int)> cancela = [&](int IdMov) {
    ExecutaOperacaoMovimento(
        QStringLiteral("2.2.01"), IdMov, QString(),
        [&, IdMov](TInvalidaMov* S, const QVariant&) {
          const auto visto = [&] {
            S->Movimentos->First();
            TField* f = S->Movimentos->FieldByName(QStringLiteral("IDMOV"));
            return TVisto{marca(S->Movimentos.get()), marca(f), f->AsInteger(),
                          S->Movimentos->FindField(QStringLiteral("NUMEROMOV")) != nullptr};
          };
          vistos.insert(IdMov, visto());
          if (const auto acao = durante.take(IdMov)) {
            acao(S);
            // what ran meanwhile left this operation's movements as they were
            EXPECT_EQ(visto().IdMov, IdMov);
          }
        },
        QDateTime(QDate(2024, 6, 20), QTime(0, 0)), OpCancelar);
  };
  // left filtered, the query of 303 is not kept
  durante.insert(303, [](TInvalidaMov* S) {
    S->Movimentos->SetFilter(QStringLiteral("IDMOV = 303"));
    S->Movimentos->SetFiltered(true);
  });
  // 308 is cancelled while 307 runs
  durante.insert(307, [&](TInvalidaMov*) { cancela(308); });
  cancela(301);
  cancela(302);
  cancela(303);
  cancela(304);
  {
    // the query 304 left serves 305; a plug-in command registered meanwhile keeps it from 306
    ComandoPlugin comando(QStringLiteral("ccOnTeste"), [](QObject*) {});
    cancela(305);
  }
  cancela(306);
  cancela(307);
  cancela(309);
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(vistos.value(300 + i).IdMov, 300 + i) << i;
  EXPECT_TRUE(vistos.value(305).Inteira);
  const struct {
    int Antes, Depois;
    bool Mesma, MesmoCampo;
  } casos[] = {{301, 302, true, true},   {302, 303, true, true},   {303, 304, false, false}, {304, 305, true, false},
               {305, 306, false, false}, {307, 308, false, false}, {307, 309, true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.Antes).arg(c.Depois).toStdString());
    const TVisto antes = vistos.value(c.Antes), depois = vistos.value(c.Depois);
    EXPECT_EQ(antes.Consulta == depois.Consulta, c.Mesma);
    EXPECT_EQ(antes.Campo == depois.Campo, c.MesmoCampo);
  }
  EXPECT_EQ(Status({301, 302, 303, 304, 305, 306, 307, 308, 309}), QStringList(9, QStringLiteral("C")));
}

QX_INSTANTIATE_DB_TEST(InvalidaMovDb);

}  // namespace
