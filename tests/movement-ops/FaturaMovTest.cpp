// Billing orders into an invoice: the engine's checks, its pass over the orders with the
// confirmation of the new invoice, and the billing service that writes the invoice, its
// relations and the orders' balances.
#include "FaturaMov.h"
#include "FaturaMovServico.h"
#include "LinhasConsulta.h"
#include "MDCache.h"
#include "MDuMovContexto.h"
#include "ModuloMovimentoFixture.h"
#include "UiScript.h"
#include "db/TField.h"
#include <functional>

// The entry's first steps: the selected orders read, then checked; Entre runs between the
// two, as another user's save would.
struct TFaturaMovSelecao {
  static void Verifica(TFaturaMov& F, const QList<int>& Pedidos, const std::function<void()>& Entre)
  {
    TSelectionList selecao;
    for (int p : Pedidos)
      selecao.AddSelecao(QString::number(p));
    F.FIds = Pedidos;
    F.FQtdPedidos = Pedidos.size();
    F.FCodColigada = 1;
    F.AbrePedidos();
    F.FCodTmvOrigem = F.FQPedidos->FieldByName(QStringLiteral("CODTMV"))->AsString();
    F.FTmvOrigem = CacheTMV()->GetTMV(F.FCodTmvOrigem);
    Entre();
    F.VerificaSelecao();
  }
};

namespace {

class FaturaMovDb : public ModuloMovimentoSession {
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
  }

  // An order of company 1 with its items (product, quantity, quantity to receive).
  void Pedido(int IdMov, const QString& Status, const QString& CodCfo,
              const QList<std::tuple<int, double, double>>& Itens)
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, CODLOC, NUMEROMOV, SERIE, STATUS, CODCOLCFO, "
        "CODCFO, DATAEMISSAO) VALUES (1, :1, '2.1.01', 1, '01', :2, 'P', :3, 1, :4, :5)",
        {IdMov, QString::number(IdMov), Status, CodCfo, QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
    int seq = 0;
    for (const auto& [produto, quantidade, aReceber] : Itens) {
      ++seq;
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
          "QUANTIDADEARECEBER, PRECOUNITARIO, CODUND) VALUES (1, :1, :2, :3, :4, :5, :6, 10, 'UN')",
          {IdMov, seq, seq, produto, quantidade, aReceber});
    }
  }

  QStringList Linhas(const char* Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, QLatin1String(Sql), Valores);
  }
  QStringList Status() { return Linhas("SELECT IDMOV, STATUS FROM TMOV WHERE CODTMV = '2.1.01' ORDER BY IDMOV"); }
  QStringList AReceber()
  {
    return Linhas(
        "SELECT IDMOV, NSEQITMMOV, QUANTIDADEARECEBER FROM TITMMOV WHERE IDMOV IN (SELECT IDMOV FROM TMOV "
        "WHERE CODTMV = '2.1.01') ORDER BY IDMOV, NSEQITMMOV");
  }
  int Faturas() { return Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE CODTMV = '2.2.01'")); }
  int Fatura() { return Conta(QStringLiteral("SELECT MAX(IDMOV) FROM TMOV WHERE CODTMV = '2.2.01'")); }

  // Runs the engine over the orders: the destination chosen, and every display of the new
  // invoice answered by the next of Respostas (2 once they run out), each after its action.
  struct TExibicao {
    QString Modo;
    QString Mensagem;
  };
  struct TResposta {
    int Resultado;
    std::function<void()> Antes;
  };
  // Texts added to the selection after the orders, as they come (repeated, with spaces).
  QStringList Repetidos;
  QList<TExibicao> Fatura(const QList<int>& Pedidos, QList<TResposta> Respostas = {{1, {}}})
  {
    QList<TExibicao> exibidos;
    TFaturaMov motor;
    motor.OnEscolheTipoMovimento = [this](TDataSet* Tipos) {
      for (Tipos->First(); !Tipos->Eof(); Tipos->Next())
        TiposOferecidos << Tipos->FieldByName(QStringLiteral("CODTMV"))->AsString();
      return Tipos->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.2.01"), {}) ? EscolhaTipo : 2;
    };
    motor.OnExibeMovimento = [&](TFaturamentoContexto* C) {
      exibidos << TExibicao{C->Modo, C->Mensagem};
      if (C->Modo != QLatin1String("F"))
        return 1;
      if (Respostas.isEmpty())
        return 2;
      const TResposta r = Respostas.takeFirst();
      // the invoice's number, typed as the form asks it
      if (Cab("NUMEROMOV")->IsNull() && !Cab("NUMEROMOV")->ReadOnly)
        Cab("NUMEROMOV")->SetAsString(QStringLiteral("%1").arg(++Numero, 6, 10, QLatin1Char('0')));
      if (r.Antes)
        r.Antes();
      return r.Resultado;
    };
    TSelectionList selecao;
    for (int p : Pedidos)
      selecao.AddSelecao(QString::number(p));
    for (const QString& t : std::as_const(Repetidos))
      selecao.Add(t);
    motor.Fatura(&selecao, QString());
    Gerados = motor.Gerados()->Count() ? motor.Gerados()->Strings(0).toInt() : 0;
    return exibidos;
  }
  // The message the run raises; empty when it ends without one.
  QString Recusa(const QList<int>& Pedidos, QList<TResposta> Respostas = {{1, {}}})
  {
    try {
      Fatura(Pedidos, Respostas);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  // Changes a type column; the module is made again over the stored types before a run.
  void AlteraTipo(const QString& CodTmv, const QString& Coluna, const QVariant& Valor)
  {
    const QString tabela = TabelaDoTipo(Coluna);
    Exec(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2")
             .arg(tabela.isEmpty() ? QStringLiteral("TTMV") : tabela, Coluna),
         {Valor, CodTmv});
  }

  // The message of a billed run.
  static void Faturado(qxui::Script& S) { S.Answer(mrOk, QStringLiteral("Movimento(s) Faturado(s) com Sucesso !")); }

  QStringList TiposOferecidos;
  int EscolhaTipo = 1;
  int Gerados = 0;
  int Numero = 0;
};

// Every check of the selection raises its message before anything is written: the orders
// keep their status and no invoice appears.
TEST_P(FaturaMovDb, SelectionChecksRefuseWithTheirMessages)
{
  struct TCaso {
    const char* Nome;
    std::function<void()> Prepara;
    QList<int> Pedidos;
    QString Mensagem;
  };
  const QList<TCaso> casos{
      {"not processed, whatever the row order",
       [this] {
         Exec("UPDATE TMOV SET STATUS = 'B' WHERE IDMOV = 101");
         Exec("UPDATE TMOV SET STATUS = 'R' WHERE IDMOV = 102");
       },
       {101, 102},
       QStringLiteral("Nenhum movimento com Status 'Não Processado' pode ser selecionado!")},
      {"blocked",
       [this] { Exec("UPDATE TMOV SET STATUS = 'B' WHERE IDMOV = 102"); },
       {101, 102},
       QStringLiteral("Nenhum movimento com Status 'Bloqueado' pode ser selecionado!")},
      {"workflow",
       [this] { AlteraTipo(QStringLiteral("2.1.01"), QStringLiteral("CODGRUPOATENDIMENTO"), 1); },
       {101},
       QStringLiteral("Movimento não aprovado pelo processo de WorkFlow")},
      {"separation",
       [this] { AlteraTipo(QStringLiteral("2.1.01"), QStringLiteral("SEPARACAO"), 1); },
       {101},
       QStringLiteral("Movimentos precisa ser separado antes de ser faturado!")},
      {"billing right",
       [this] { Exec("UPDATE TUSRTMV SET FATURAR = 0 WHERE CODCOLIGADA = 1 AND CODTMV = '2.1.01'"); },
       {101},
       QStringLiteral("Usuário não possui permissão para faturar movimentos do tipo 2.1.01.")},
      // grouped customers allowed: the run reaches the choice of the type, which is left
      {"different customers allowed",
       [this] {
         Exec("UPDATE ZPAR SET AGRUPACFODIFFATURAR = 1 WHERE CODCOLIGADA = 1");
         Exec("UPDATE TMOV SET CODCFO = 'C002' WHERE IDMOV = 102");
         EscolhaTipo = 2;
       },
       {101, 102},
       QString()},
      {"different customers",
       [this] { Exec("UPDATE TMOV SET CODCFO = 'C002' WHERE IDMOV = 102"); },
       {101, 102},
       QStringLiteral("Não é permitido agrupar os movimentos com Clientes/Fornecedores diferentes.")},
      {"payment means item limit",
       [this] {
         AlteraTipo(QStringLiteral("2.2.01"), QStringLiteral("EDITARFORMAPAGAMENTO"), 1);
         AlteraTipo(QStringLiteral("2.2.01"), QStringLiteral("NUMEROMAXIMOIT"), 2);
         AlteraTipo(QStringLiteral("2.1.01"), QStringLiteral("NUMEROMAXIMOIT"), 5);
       },
       {101},
       QStringLiteral("Quando configurada a edição de meios de pagamentos no tipo de movimento de destino de um "
                      "faturamento, o número máximo de itens deste deve ser maior ou igual ao do tipo de movimento de "
                      "origem.")},
      {"currencies",
       [this] {
         AlteraTipo(QStringLiteral("2.1.01"), QStringLiteral("MANTERMOEDAPED"), 1);
         Exec("UPDATE TMOV SET CODMOEVALORLIQUIDO = 'R$' WHERE IDMOV = 101");
         Exec("UPDATE TMOV SET CODMOEVALORLIQUIDO = 'US$' WHERE IDMOV = 102");
       },
       {101, 102},
       QStringLiteral("Não é permitido agrupar movimentos com moedas diferentes \r\nse o parâmetro \"Manter moeda "
                      "de pedidos\" estiver habilitado.")},
      {"billing group",
       [this] { AlteraTipo(QStringLiteral("2.1.01"), QStringLiteral("USAGRPFATURAMENTO"), 1); },
       {101},
       QStringLiteral("Não será permitido faturar este tipo de movimento sem seleção de Grupo de Faturamento")},
      {"accounting event",
       [this] { AlteraTipo(QStringLiteral("2.2.01"), QStringLiteral("USAREVC"), 1); },
       {101},
       QStringLiteral("O tipo de movimento destino utiliza evento contábil.\rPorém o parâmetro \"Integracao Contábil "
                      "Ativa\" encontra-se desativado.\rImpossível faturar. Ajuste o parâmetro.")},
      {"approval formulas",
       [this] { AlteraTipo(QStringLiteral("2.1.01"), QStringLiteral("USARAPROVACAO"), 1); },
       {101, 102},
       QStringLiteral("Movimentos necessitam de aprovação para serem faturados!\r\rFormula de aprovação utilizada: "
                      "NEGA  Titulo: Nega sem aprovação")},
      // approved orders pass their formulas: the run reaches the choice of the type
      {"approval formulas of approved orders",
       [this] {
         AlteraTipo(QStringLiteral("2.1.01"), QStringLiteral("USARAPROVACAO"), 1);
         Exec(
             "INSERT INTO TMOVAPROVA (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPROCESSO, CODSISTEMA, CODUSUARIO) VALUES "
             "(1, 101, 0, 6, 'T', 'ANA'), (1, 102, 0, 6, 'T', 'ANA')");
         EscolhaTipo = 2;
       },
       {101, 102},
       QString()},
      {"composite products",
       [this] {
         Exec("UPDATE ZPAR SET USAPRDCOMPOSTO = 1 WHERE CODCOLIGADA = 1");
         AlteraTipo(QStringLiteral("2.2.01"), QStringLiteral("HABILITAPRDCOMPOSTO"), 1);
         Exec(
             "INSERT INTO TPRDCOMPOSTO (CODCOLIGADA, IDPRD, IDPRDCOMPONENTE, NUMEROSEQUENCIAL, QUANTIDADE) VALUES (1, "
             "11, 10, 1, 1)");
       },
       {101, 102},
       QStringLiteral("Não é permitido faturar movimentos que contenham produtos compostos!\rExpanda os produtos "
                      "compostos antes de faturar!")},
  };
  // the billing approval formula of the user's profile, which no item passes
  Exec("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME) VALUES ('T', 'P1', 'Vendas')");
  Exec(
      "INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) VALUES (1, 'ANA', 'T', 'P1', "
      "1)");
  Exec(
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'NEGA', 'Nega sem "
      "aprovação', '0')");
  Exec(
      "INSERT INTO TTMVPERFILPROCESSO (CODCOLIGADA, CODTMV, CODSISTEMA, CODPERFIL, CODFRMAPROVACAO, IDPROCESSO) "
      "VALUES (1, '2.1.01', 'T', 'P1', 'NEGA', 6)");
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TMOVAPROVA");
    Exec("DELETE FROM TITMMOV WHERE IDMOV IN (101, 102)");
    Exec("DELETE FROM TMOV WHERE IDMOV IN (101, 102)");
    Pedido(101, QStringLiteral("A"), QStringLiteral("C001"), {{10, 5, 5}});
    Pedido(102, QStringLiteral("A"), QStringLiteral("C001"), {{11, 3, 3}});
    for (const char* t : {"2.1.01", "2.2.01"})
      for (const char* col : {"CODGRUPOATENDIMENTO", "SEPARACAO", "EDITARFORMAPAGAMENTO", "NUMEROMAXIMOIT",
                              "MANTERMOEDAPED", "USAGRPFATURAMENTO", "USAREVC", "HABILITAPRDCOMPOSTO", "USARAPROVACAO"})
        AlteraTipo(QLatin1String(t), QLatin1String(col), 0);
    Exec("UPDATE ZPAR SET USAPRDCOMPOSTO = 0, AGRUPACFODIFFATURAR = 0 WHERE CODCOLIGADA = 1");
    Exec("UPDATE TUSRTMV SET FATURAR = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.1.01'");
    EscolhaTipo = 1;
    TiposOferecidos.clear();
    Exec("DELETE FROM TPRDCOMPOSTO");
    c.Prepara();
    RecriaModulo();
    const QStringList antes = Status();
    EXPECT_EQ(Recusa(c.Pedidos), c.Mensagem);
    EXPECT_EQ(Status(), antes);
    EXPECT_EQ(Faturas(), 0);
    if (c.Mensagem.isEmpty()) {
      EXPECT_EQ(TiposOferecidos, QStringList{QStringLiteral("2.2.01")});
    }
  }
}

// An order saved by someone else after the engine read it refuses the billing with its
// description as read; the orders keep their status and no invoice appears.
TEST_P(FaturaMovDb, AnOrderChangedByAnotherUserIsRefused)
{
  const QString alterado = QStringLiteral(
      ": \r\nImpossível faturar movimentos. Este registro foi alterado por outro "
      "usuário.");
  const struct {
    const char* Nome;
    const char* Escrita;
    QVariantList Valores;
    QString Mensagem;
  } casos[] = {
      {"nothing written", nullptr, {}, QString()},
      {"a value of the second order",
       "UPDATE TMOV SET VALORFRETE = 12.5 WHERE IDMOV = 102",
       {},
       QStringLiteral("102 P de 10/06/2024") + alterado},
      {"the date of the first order",
       "UPDATE TMOV SET DATAEMISSAO = :1 WHERE IDMOV = 101",
       {QDateTime(QDate(2024, 6, 11), QTime(0, 0))},
       QStringLiteral("101 P de 10/06/2024") + alterado},
      {"another movement", "UPDATE TMOV SET VALORFRETE = 3 WHERE IDMOV = 103", {}, QString()},
      // the same date a few milliseconds apart and the same value written again are no change
      {"the date moved by milliseconds",
       "UPDATE TMOV SET DATAEMISSAO = :1 WHERE IDMOV = 101",
       {QDateTime(QDate(2024, 6, 10), QTime(0, 0, 0, 40))},
       QString()},
      {"a value written again", "UPDATE TMOV SET VALORFRETE = NULL WHERE IDMOV = 102", {}, QString()},
      {"a text of the second order",
       "UPDATE TMOV SET OBSERVACAO = 'outra' WHERE IDMOV = 102",
       {},
       QStringLiteral("102 P de 10/06/2024") + alterado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TITMMOV WHERE IDMOV IN (101, 102, 103)");
    Exec("DELETE FROM TMOV WHERE IDMOV IN (101, 102, 103)");
    for (int id : {101, 102, 103})
      Pedido(id, QStringLiteral("A"), QStringLiteral("C001"), {{10, 5, 5}});
    RecriaModulo();
    const QStringList antes = Status();
    QString mensagem;
    try {
      TFaturaMov motor;
      TFaturaMovSelecao::Verifica(motor, {101, 102}, [&] {
        if (c.Escrita)
          Exec(c.Escrita, c.Valores);
      });
    } catch (const Exception& e) {
      mensagem = e.Message();
    }
    EXPECT_EQ(mensagem, c.Mensagem);
    EXPECT_EQ(Status(), antes);
    EXPECT_EQ(Faturas(), 0);
  }
}

// Two orders of one customer billed into one invoice: the same product merged, the invoice
// stored with one "P" relation per order under one process and one item relation per order
// item with its quantity; nothing remains to receive and both orders are billed.
TEST_P(FaturaMovDb, OrdersBilledIntoOneInvoiceWithRelationsAndBalances)
{
  Pedido(101, QStringLiteral("A"), QStringLiteral("C001"), {{10, 5, 5}});
  Pedido(102, QStringLiteral("A"), QStringLiteral("C001"), {{10, 3, 3}, {11, 2, 2}});
  qxui::Script script;
  Faturado(script);
  const QList<TExibicao> exibidos = Fatura({101, 102});
  EXPECT_EQ(TiposOferecidos, QStringList{QStringLiteral("2.2.01")});
  ASSERT_EQ(exibidos.size(), 1);
  EXPECT_EQ(exibidos[0].Modo, QStringLiteral("F"));
  EXPECT_EQ(exibidos[0].Mensagem, QString());
  ASSERT_EQ(Faturas(), 1);
  const int fatura = Fatura();
  EXPECT_EQ(Gerados, fatura);
  EXPECT_EQ(Linhas("SELECT IDPRD, QUANTIDADE FROM TITMMOV WHERE IDMOV = :1 ORDER BY IDPRD", {fatura}),
            (QStringList{"10 | 8", "11 | 2"}));
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, CODCOLDESTINO, TIPORELAC FROM TMOVRELAC WHERE IDMOVDESTINO = :1 ORDER BY 1",
                   {fatura}),
            (QStringList{"101 | 1 | P", "102 | 1 | P"}));
  const QStringList processos = Linhas("SELECT DISTINCT IDPROCESSO FROM TMOVRELAC WHERE IDMOVDESTINO = :1", {fatura});
  ASSERT_EQ(processos.size(), 1);
  EXPECT_NE(processos[0], QStringLiteral("<nulo>"));
  EXPECT_EQ(Linhas("SELECT R.IDMOVORIGEM, R.NSEQITMMOVORIGEM, I.IDPRD, R.QUANTIDADE FROM TITMMOVRELAC R, TITMMOV I "
                   "WHERE I.CODCOLIGADA = R.CODCOLDESTINO AND I.IDMOV = R.IDMOVDESTINO AND I.NSEQITMMOV = "
                   "R.NSEQITMMOVDESTINO AND R.IDMOVDESTINO = :1 ORDER BY 1, 2",
                   {fatura}),
            (QStringList{"101 | 1 | 10 | 5", "102 | 1 | 10 | 3", "102 | 2 | 11 | 2"}));
  EXPECT_EQ(AReceber(), (QStringList{"101 | 1 | 0", "102 | 1 | 0", "102 | 2 | 0"}));
  EXPECT_EQ(Status(), (QStringList{"101 | F", "102 | F"}));
}

// Invoices of one type billed one after another: the new invoice's header is opened
// without reading the invoices already stored, each is saved with its own item, relation
// and order balance, and each run's invoice is the one it posted.
TEST_P(FaturaMovDb, EachInvoiceIsOpenedWithoutReadingTheStoredOnes)
{
  for (int id = 101; id <= 103; ++id)
    Pedido(id, QStringLiteral("A"), QStringLiteral("C001"), {{10, double(id - 100), double(id - 100)}});
  QList<int> faturas;
  QList<int> cabecalhos;
  for (int id = 101; id <= 103; ++id) {
    qxui::Script script;
    Faturado(script);
    Fatura({id}, {{1, [&] { cabecalhos << Modulo->TMov()->RecordCount(); }}});
    faturas << Gerados;
  }
  EXPECT_EQ(cabecalhos, (QList<int>{1, 1, 1}));
  ASSERT_EQ(Faturas(), 3);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(Linhas("SELECT IDPRD, QUANTIDADE FROM TITMMOV WHERE IDMOV = :1", {faturas[n]}),
              QStringList{QStringLiteral("10 | %1").arg(n + 1)});
    EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, TIPORELAC FROM TMOVRELAC WHERE IDMOVDESTINO = :1", {faturas[n]}),
              QStringList{QStringLiteral("%1 | P").arg(101 + n)});
  }
  EXPECT_EQ(faturas[2], Fatura());
  EXPECT_EQ(AReceber(), (QStringList{"101 | 1 | 0", "102 | 1 | 0", "103 | 1 | 0"}));
  EXPECT_EQ(Status(), (QStringList{"101 | F", "102 | F", "103 | F"}));
}

// A long selection, written in blocks of rows, relates every order and every order item
// once, under one process, and bills every order in full.
TEST_P(FaturaMovDb, ALongSelectionRelatesEveryOrderAndItemOnce)
{
  QList<int> pedidos;
  for (int id = 201; id <= 330; ++id) {
    Pedido(id, QStringLiteral("A"), QStringLiteral("C001"), {{id % 2 ? 10 : 11, 2, 2}});
    pedidos << id;
  }
  qxui::Script script;
  Faturado(script);
  Fatura(pedidos);
  ASSERT_EQ(Faturas(), 1);
  const int fatura = Fatura();
  EXPECT_EQ(Linhas("SELECT IDPRD, QUANTIDADE FROM TITMMOV WHERE IDMOV = :1 ORDER BY IDPRD", {fatura}),
            (QStringList{"10 | 130", "11 | 130"}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) AS N, COUNT(DISTINCT IDMOVORIGEM) AS PEDIDOS, MIN(IDMOVORIGEM) AS PRIMEIRO, "
                   "MAX(IDMOVORIGEM) AS ULTIMO, COUNT(DISTINCT IDPROCESSO) AS PROCESSOS, MIN(TIPORELAC) AS TIPO1, "
                   "MAX(TIPORELAC) AS TIPO2 FROM TMOVRELAC WHERE IDMOVDESTINO = :1",
                   {fatura}),
            QStringList{"130 | 130 | 201 | 330 | 1 | P | P"});
  EXPECT_EQ(Linhas("SELECT I.IDPRD, COUNT(*) AS N, COUNT(DISTINCT R.IDMOVORIGEM) AS PEDIDOS, SUM(R.QUANTIDADE) AS QTD, "
                   "MIN(R.CODUND) AS UND FROM "
                   "TITMMOVRELAC R, TITMMOV I WHERE I.CODCOLIGADA = R.CODCOLDESTINO AND I.IDMOV = R.IDMOVDESTINO AND "
                   "I.NSEQITMMOV = R.NSEQITMMOVDESTINO AND R.IDMOVDESTINO = :1 GROUP BY I.IDPRD ORDER BY 1",
                   {fatura}),
            (QStringList{"10 | 65 | 65 | 130 | UN", "11 | 65 | 65 | 130 | UN"}));
  // each relation goes from an order item of the invoice item's product
  EXPECT_EQ(
      Linhas("SELECT D.IDPRD, MIN(O.IDPRD) AS PRD1, MAX(O.IDPRD) AS PRD2, MIN(O.IDMOV - 2 * (O.IDMOV / 2)) AS IMPAR1, "
             "MAX(O.IDMOV - 2 * (O.IDMOV / 2)) AS IMPAR2 FROM TITMMOVRELAC R, TITMMOV O, TITMMOV D WHERE O.CODCOLIGADA "
             "= R.CODCOLORIGEM AND "
             "O.IDMOV = R.IDMOVORIGEM AND O.NSEQITMMOV = R.NSEQITMMOVORIGEM AND D.CODCOLIGADA = "
             "R.CODCOLDESTINO AND D.IDMOV = R.IDMOVDESTINO AND D.NSEQITMMOV = R.NSEQITMMOVDESTINO AND "
             "R.IDMOVDESTINO = :1 GROUP BY D.IDPRD ORDER BY 1",
             {fatura}),
      (QStringList{"10 | 10 | 10 | 1 | 1", "11 | 11 | 11 | 0 | 0"}));
  EXPECT_EQ(Linhas(
                "SELECT COUNT(*) AS N, SUM(QUANTIDADEARECEBER) AS RESTA FROM TITMMOV WHERE IDMOV BETWEEN 201 AND 330"),
            QStringList{"130 | 0"});
  EXPECT_EQ(Linhas("SELECT STATUS, COUNT(*) AS N FROM TMOV WHERE IDMOV BETWEEN 201 AND 330 GROUP BY STATUS"),
            QStringList{"F | 130"});
}

// An order marked twice, once with spaces around its id, is billed once.
TEST_P(FaturaMovDb, AnOrderMarkedTwiceIsBilledOnce)
{
  Pedido(101, QStringLiteral("A"), QStringLiteral("C001"), {{10, 5, 5}});
  Pedido(102, QStringLiteral("A"), QStringLiteral("C001"), {{10, 3, 3}});
  qxui::Script script;
  Faturado(script);
  Repetidos = QStringList{QStringLiteral(" 101 "), QStringLiteral("102"), QStringLiteral("101")};
  Fatura({101, 102});
  ASSERT_EQ(Faturas(), 1);
  const int fatura = Fatura();
  EXPECT_EQ(Linhas("SELECT IDPRD, QUANTIDADE FROM TITMMOV WHERE IDMOV = :1", {fatura}), QStringList{"10 | 8"});
  EXPECT_EQ(
      Linhas("SELECT IDMOVORIGEM, COUNT(*) FROM TMOVRELAC WHERE IDMOVDESTINO = :1 GROUP BY IDMOVORIGEM ORDER BY 1",
             {fatura}),
      (QStringList{"101 | 1", "102 | 1"}));
  EXPECT_EQ(AReceber(), (QStringList{"101 | 1 | 0", "102 | 1 | 0"}));
  EXPECT_EQ(Status(), (QStringList{"101 | F", "102 | F"}));
}

// A quantity lowered in the new invoice bills part of the order, which stays open with the
// rest to receive; an invoice left unconfirmed creates nothing and only an order in use
// goes back to open.
TEST_P(FaturaMovDb, PartialBillingLeavesTheOrderOpenAndAnUnconfirmedInvoiceCreatesNothing)
{
  // the list shows the invoice of a run: one that posted none returns to the orders
  AlteraTipo(QStringLiteral("2.1.01"), QStringLiteral("EXIBIRDIALOGOAPOSFAT"), 1);
  RecriaModulo();
  Pedido(101, QStringLiteral("A"), QStringLiteral("C001"), {{10, 5, 5}});
  qxui::Script script;
  Faturado(script);
  Fatura({101}, {{1, [this] {
                    Modulo->TItmMov()->First();
                    Modulo->TItmMov()->Edit();
                    Item("QUANTIDADE")->SetAsFloat(2);
                    Modulo->TItmMov()->Post();
                  }}});
  ASSERT_EQ(Faturas(), 1);
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, NSEQITMMOVORIGEM, QUANTIDADE FROM TITMMOVRELAC"), QStringList{"101 | 1 | 2"});
  EXPECT_EQ(AReceber(), QStringList{"101 | 1 | 3"});
  EXPECT_EQ(Status(), QStringList{"101 | A"});

  Pedido(102, QStringLiteral("A"), QStringLiteral("C001"), {{10, 4, 4}});
  Pedido(103, QStringLiteral("A"), QStringLiteral("C001"), {{11, 1, 1}});
  qxui::Script semMensagem;
  // while the invoice is shown, one order is in use and another was billed elsewhere
  const QList<TExibicao> exibidos = Fatura({101, 102, 103}, {{2, [this] {
                                                                Exec("UPDATE TMOV SET STATUS = 'U' WHERE IDMOV = 102");
                                                                Exec("UPDATE TMOV SET STATUS = 'F' WHERE IDMOV = 103");
                                                              }}});
  EXPECT_EQ(exibidos.size(), 1);
  EXPECT_EQ(Gerados, 0);
  EXPECT_EQ(Modulo->GetCodTmv(), QStringLiteral("2.1.01"));
  EXPECT_EQ(Faturas(), 1);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVRELAC"), QStringList{"1"});
  EXPECT_EQ(AReceber(), (QStringList{"101 | 1 | 3", "102 | 1 | 4", "103 | 1 | 1"}));
  EXPECT_EQ(Status(), (QStringList{"101 | A", "102 | A", "103 | F"}));
}

// The lots of a billed item lower the same lots of the order with one lot relation each:
// lot 500 billed in part keeps its rest to receive, lot 501 billed whole keeps nothing.
TEST_P(FaturaMovDb, BilledLotsLowerTheOrdersLotBalances)
{
  AlteraTipo(QStringLiteral("2.2.01"), QStringLiteral("CONSISTELOTE"), 1);
  RecriaModulo();
  Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDPRD) VALUES (1, 500, 'L500', 10), (1, 501, 'L501', 10)");
  Pedido(101, QStringLiteral("A"), QStringLiteral("C001"), {{10, 5, 5}});
  Exec(
      "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2, QUANTIDADEARECEBER) VALUES (1, "
      "101, 1, 500, 3, 3), (1, 101, 1, 501, 2, 2)");
  qxui::Script script;
  Faturado(script);
  Fatura({101}, {{1, [this] {
                    TDataSet* lotes = Ds("TItmLotePrd");
                    ASSERT_TRUE(lotes->Locate(QStringLiteral("IDLOTE"), 500));
                    lotes->Edit();
                    lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsFloat(1);
                    lotes->Post();
                    Modulo->TItmMov()->First();
                    Modulo->TItmMov()->Edit();
                    Item("QUANTIDADE")->SetAsFloat(3);
                    Modulo->TItmMov()->Post();
                  }}});
  ASSERT_EQ(Faturas(), 1);
  const int fatura = Fatura();
  EXPECT_EQ(Linhas("SELECT IDLOTE, QUANTIDADE2 FROM TITMLOTEPRD WHERE IDMOV = :1 ORDER BY 1", {fatura}),
            (QStringList{"500 | 1", "501 | 2"}));
  EXPECT_EQ(Linhas("SELECT IDLOTE, QUANTIDADEARECEBER FROM TITMLOTEPRD WHERE IDMOV = 101 ORDER BY 1"),
            (QStringList{"500 | 2", "501 | 0"}));
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, NSEQITMMOVORIGEM, NSEQITMMOVDESTINO, IDLOTEORIGEM, IDLOTEDESTINO, QUANTIDADE "
                   "FROM TITMLOTEPRDRELAC WHERE IDMOVDESTINO = :1 ORDER BY 4",
                   {fatura}),
            (QStringList{"101 | 1 | 1 | 500 | 500 | 1", "101 | 1 | 1 | 501 | 501 | 2"}));
  EXPECT_EQ(AReceber(), QStringList{"101 | 1 | 2"});
  EXPECT_EQ(Status(), QStringList{"101 | A"});
}

// An error while the orders are processed cancels the new invoice, puts every order in
// use back to open and names the step that was running.
TEST_P(FaturaMovDb, AStoppedRunPutsTheOrdersInUseBackToOpen)
{
  Pedido(101, QStringLiteral("A"), QStringLiteral("C001"), {{10, 5, 5}});
  Pedido(102, QStringLiteral("A"), QStringLiteral("C001"), {{11, 2, 2}});
  qxui::Script semMensagem;
  const QString erro = Recusa({101, 102}, {{1, [this] {
                                              Exec("UPDATE TMOV SET STATUS = 'U' WHERE IDMOV IN (101, 102)");
                                              throw Exception(QStringLiteral("falhou"));
                                            }}});
  EXPECT_EQ(erro, QStringLiteral("Erro no faturamento do Pedido. \r\nDiálogo de faturamento\r\nMensagem original: Erro "
                                 "no faturamento de pedido.\r\nDiálogo de faturamento\r\nMensagem original: falhou"));
  EXPECT_EQ(Status(), (QStringList{"101 | A", "102 | A"}));
  EXPECT_EQ(Faturas(), 0);
  EXPECT_EQ(AReceber(), (QStringList{"101 | 1 | 5", "102 | 1 | 2"}));
}

// The service refuses an item beyond what its order still has to receive (another user
// billed it meanwhile): the new invoice comes back with the refusal and nothing is written;
// a repeated request of a billed run is refused in the same way.
TEST_P(FaturaMovDb, ARefusedBillingWritesNothingAndNeverBillsTwice)
{
  Pedido(101, QStringLiteral("A"), QStringLiteral("C001"), {{10, 5, 5}});
  QList<TExibicao> exibidos;
  {
    qxui::Script semMensagem;
    exibidos =
        Fatura({101}, {{1, [this] { Exec("UPDATE TITMMOV SET QUANTIDADEARECEBER = 1 WHERE IDMOV = 101"); }}, {2, {}}});
  }
  ASSERT_EQ(exibidos.size(), 2);
  EXPECT_TRUE(
      exibidos[1].Mensagem.startsWith(QStringLiteral("Erro Webservice: O item 1 do pedido 101 não tem "
                                                     "quantidade a receber suficiente")))
      << qPrintable(exibidos[1].Mensagem);
  EXPECT_EQ(Faturas(), 0);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVRELAC"), QStringList{"0"});
  EXPECT_EQ(AReceber(), QStringList{"101 | 1 | 1"});
  EXPECT_EQ(Status(), QStringList{"101 | A"});

  // the request sent twice: the second finds nothing left to bill
  Exec("UPDATE TITMMOV SET QUANTIDADEARECEBER = 5 WHERE IDMOV = 101");
  QString segunda;
  qxui::Script script;
  Faturado(script);
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovFatura"),
                        [&](const THostedCall& C) {
                          const QString primeira = FaturaPedidos(C.Params, dmMovimentoI, C.CodUsuario);
                          segunda = FaturaPedidos(C.Params, dmMovimentoI, C.CodUsuario);
                          WriteHostedResult(ArquivoRetornoFaturamento(C.CodUsuario), primeira);
                          return QVariant();
                        });
  exibidos = Fatura({101});
  EXPECT_EQ(exibidos.size(), 1);
  EXPECT_TRUE(segunda.contains(QStringLiteral("não tem quantidade a receber suficiente"))) << qPrintable(segunda);
  EXPECT_EQ(Faturas(), 1);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVRELAC"), QStringList{"1"});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVRELAC"), QStringList{"1"});
  EXPECT_EQ(AReceber(), QStringList{"101 | 1 | 0"});
  EXPECT_EQ(Status(), QStringList{"101 | F"});
}

// A delivery date out of range is refused before the invoice is sent: the new invoice
// comes back with the message, and leaving it bills nothing.
TEST_P(FaturaMovDb, DeliveryDateIsCheckedBeforeTheInvoiceIsSent)
{
  AlteraTipo(QStringLiteral("2.2.01"), QStringLiteral("EDITADTENTREGAIT"), 2);
  RecriaModulo();
  Pedido(101, QStringLiteral("A"), QStringLiteral("C001"), {{10, 5, 5}});
  Exec("UPDATE TITMMOV SET DATAENTREGA = :1 WHERE IDMOV = 101", {QDateTime(QDate(2099, 1, 1), QTime(0, 0))});
  int faturasNaVolta = -1;
  qxui::Script semMensagem;
  const QList<TExibicao> exibidos = Fatura({101}, {{1, {}}, {2, [&] { faturasNaVolta = Faturas(); }}});
  ASSERT_EQ(exibidos.size(), 2);
  EXPECT_EQ(exibidos[1].Mensagem, QStringLiteral("O(s) Item(s) \"1\" possuem data de entrega inválida"));
  EXPECT_EQ(faturasNaVolta, 0);
  EXPECT_EQ(Faturas(), 0);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVRELAC"), QStringList{"0"});
  EXPECT_EQ(AReceber(), QStringList{"101 | 1 | 5"});
  EXPECT_EQ(Status(), QStringList{"101 | A"});
}

// After the billing the list shows, by EXIBIRDIALOGOAPOSFAT: 0 the orders; 1 the new
// invoice; 2 the saved invoice in the form and then the new invoice; 3 the saved invoice
// and then the orders.
TEST_P(FaturaMovDb, AfterBillingDisplayFollowsTheOriginType)
{
  const struct {
    int Valor;
    QStringList Modos;
    QString Lista;
  } casos[] = {{0, {"F"}, "2.1.01"}, {1, {"F"}, "2.2.01"}, {2, {"F", "M"}, "2.2.01"}, {3, {"F", "M"}, "2.1.01"}};
  int pedido = 200;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Valor);
    AlteraTipo(QStringLiteral("2.1.01"), QStringLiteral("EXIBIRDIALOGOAPOSFAT"), c.Valor);
    RecriaModulo();
    Pedido(++pedido, QStringLiteral("A"), QStringLiteral("C001"), {{10, 1, 1}});
    QStringList modos;
    qxui::Script script;
    Faturado(script);
    for (const TExibicao& e : Fatura({pedido}))
      modos << e.Modo;
    EXPECT_EQ(modos, c.Modos);
    EXPECT_EQ(Modulo->GetCodTmv(), c.Lista);
    if (c.Lista == QLatin1String("2.2.01")) {
      EXPECT_EQ(Modulo->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), Gerados);
    }
  }
}

QX_INSTANTIATE_DB_TEST(FaturaMovDb);

}  // namespace
