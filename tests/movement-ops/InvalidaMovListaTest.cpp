// A sale taken out of the books from "Vendas e Outras Saídas" as a user does it: the row
// marked, "Cancelar" or the delete button, the questions answered; then the database read.
#include "TabelasAusentes.h"
#include "MovimentoMenuFixture.h"
#include "LinhasConsulta.h"
#include "MDContabParam.h"
#include "MDContabilizaMov.h"
#include "InvalidaMov.h"
#include "MDDFatPed.h"
#include "MDMovimentoServ.h"
#include "MDServicosOutrosModulos.h"
#include "MDdMovimento.h"
#include "PEuParam.h"
#include "QXSControls.h"
#include "UiScript.h"
#include "ui/Dialogs.h"
#include <QtTest/QTest>

namespace {

class InvalidaMovLista : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TUSRTMV SET CANCELAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
    for (int p : {10, 11})
      ExecV(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, :1)"), {p});
    LimpaCachesDoModulo();
  }

  // A sale of today with two items, as stored.
  void Venda(int IdMov)
  {
    Movimento(IdMov, "2.2.01", 1, "000901", 100, QStringLiteral("A"), QStringLiteral("A"), QDate::currentDate());
    for (int seq : {1, 2})
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                           "PRECOUNITARIO, CODUND) VALUES (1, :1, :2, :3, :4, 1, 10, 'UN')"),
            {IdMov, seq, seq, 9 + seq});
    ExecV(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, :1, 'Chapas')"),
          {IdMov});
  }

  // Marks one row with Ctrl and a click, as a user does.
  static void Marca(TfvMovimento* V, int Linha)
  {
    TQXSDBGrid* g = V->Grid;
    g->resize(900, 400);
    const QModelIndex i = g->model()->index(Linha, 3);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
  }

  QStringList Linhas(const char* Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, QLatin1String(Sql), Valores);
  }
};

// "Cancelar" on the marked sale, confirmed and with a typed reason: the sale is "C" with
// today's date and the reason over its history. The delete button then leaves no row of it.
TEST_P(InvalidaMovLista, CancelThenDeleteASaleFromTheList)
{
  Venda(7);
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_EQ(Numeros(v), QStringList{QStringLiteral("000901")});
  Marca(v, 0);
  Base->Answer(mrOk, QStringLiteral("Confirma cancelar este movimento ?"));
  Base->AnswerInput(QStringLiteral("Pedido em duplicidade"), QStringLiteral("Informe o Motivo do Cancelamento: "));
  QTest::mouseClick(v->btnCancelar, Qt::LeftButton);
  QCoreApplication::processEvents();

  EXPECT_EQ(Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = 7"),
            QStringList{QStringLiteral("C | ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))});
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = 7"), {},
                           QString())
                .toString(),
            QStringLiteral("Motivo do Cancelamento: Pedido em duplicidade\rUsuario: mestre\rData: ") +
                QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\rChapas"));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = 7"), QStringList{QStringLiteral("2")});

  if (v->Grid->SelectedRows().isEmpty())
    Marca(v, 0);
  ASSERT_EQ(v->Grid->SelectedRows().size(), 1);
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  QTest::mouseClick(v->btnExcluir, Qt::LeftButton);
  QCoreApplication::processEvents();
  for (const char* t : {"TMOV", "TITMMOV", "TMOVHISTORICO"})
    EXPECT_EQ(Linhas(qPrintable(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDMOV = 7").arg(QLatin1String(t)))),
              QStringList{QStringLiteral("0")})
        << t;
}

QX_INSTANTIATE_DB_TEST(InvalidaMovLista);

// Orders billed from their list into an invoice that makes three entries, moves the stock
// of location "01" and is posted to an accounting batch; the invoice is then taken out of
// the books from its own list, as a user does it. Each test runs on both sides: purchase
// orders into a purchase that adds stock and makes payables, in "Compras", and sale orders
// into a sale that takes stock and makes receivables, in "Vendas e Outras Saídas".
struct LadoFatura {
  const char* Nome;
  const char* Menu;
  const char* Pedido;  // the order's type
  const char* Fatura;  // the invoice's type
  int PagRec;  // 1 receivable, 2 payable
  const char* Efeito;  // stock effect of the invoice
  int Produtos[2];
  double Inicial;  // stock of each product before the billing
  double Sinal;  // +1 the invoice adds stock, -1 it takes it
  int PrimeiroPedido;  // IDMOV of the first order; the second follows
  int Lote;  // accounting batch
};

const LadoFatura kLados[] = {
    {"compra", "mnuCompras", "1.1.01", "1.2.01", 2, "A", {10, 11}, 0, 1, 1, 40},
    {"venda", "mnuVendas", "2.1.01", "2.2.01", 1, "D", {12, 13}, 20, -1, 3, 41},
};

class InvalidaMovFaturaLista : public MovimentoMenu {
protected:
  void SetUp() override
  {
    // the parameters as the tests before left them, put back at the end
    FParametros = *ParametrosPecuno();
    FContabeis = ParametrosContabeis();
    MovimentoMenu::SetUp();
    // the sale order type, as the other types are made
    for (const char* tabela : {"TTMV", "TITMTMV", "TTMVEXT"})
      Exec(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, '2.1.01')").arg(QLatin1String(tabela)));
    Exec(QStringLiteral("UPDATE TTMV SET NOME = 'Pedido de Venda' WHERE CODCOLIGADA = 1 AND CODTMV = '2.1.01'"));
    Exec(
        QStringLiteral("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR) VALUES (1, '2.1.01', "
                       "'mestre', 1)"));
    Exec(QStringLiteral("UPDATE TTMV SET TIPODESTIN = 'C' WHERE CODCOLIGADA = 1 AND CODTMV IN ('2.1.01', '2.2.01')"));
    Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')"));
    Exec(
        QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', "
                       "'UN', 1)"));
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', "
                       "'ZERO', '0')"));
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'TOT', "
                       "'Total', '900')"));
    for (const LadoFatura& l : kLados) {
      const QString pedido = QString::fromLatin1(l.Pedido);
      const QString fatura = QString::fromLatin1(l.Fatura);
      ExecV(QStringLiteral("UPDATE TTMV SET GERAMOVPED = 1 WHERE CODCOLIGADA = 1 AND CODTMV = :1"), {pedido});
      ExecV(QStringLiteral("INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, :1, :2)"),
            {pedido, fatura});
      ExecV(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)"),
            {fatura});
      ExecV(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, FATURAR = 1, CANCELAR = 1, EXCLUIR = 1 WHERE "
                           "CODCOLIGADA = 1 AND CODTMV IN (:1, :2)"),
            {pedido, fatura});
      ExecV(QStringLiteral("UPDATE TTMV SET CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'ZERO' "
                           "WHERE CODCOLIGADA = 1 AND CODTMV = :1"),
            {fatura});
      const QList<QPair<const char*, QVariant>> colunas{{"TIPODESTIN", l.PagRec == 2 ? "F" : "C"},
                                                        {"EDICAOCONDPGTO", "E"},
                                                        {"FATURA", 1},
                                                        {"FATURAMANUTENCAO", 1},
                                                        {"TIPODOCGERADO", "O"},
                                                        {"CODTDOLANDUP", "DUP"},
                                                        {"CODTDOLANNF", "NF"},
                                                        {"BUSCARTIPODOCDUPEM", "T"},
                                                        {"NUMERACAOLAN", "F"},
                                                        {"PAGOURECLAN", l.PagRec},
                                                        {"DATABASEVENCLAN", "E"},
                                                        {"DATAEMISSAOLAN", "E"},
                                                        {"CODFRMRATEIOLAN", "TOT"},
                                                        {"HISTORICOLAN", "[NUM]"},
                                                        {"CODCOLCXA", 1},
                                                        {"CODCXALAN", "CX1"},
                                                        {"EFEITOSALDOA2", QString::fromLatin1(l.Efeito)}};
      for (const auto& [coluna, valor] : colunas)
        TipoFatura(fatura, QString::fromLatin1(coluna), valor);
      for (int p : l.Produtos) {
        ExecV(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, ULTIMONIVEL, INATIVO) "
                             "VALUES (1, :1, :2, 'UN', 1, 0)"),
              {p, QStringLiteral("01.%1").arg(p)});
        // the stock there is before the billing
        if (l.Inicial != 0)
          ExecV(QStringLiteral("INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, SALDOFISICO2) VALUES (1, "
                               "1, '01', :1, :2)"),
                {p, l.Inicial});
      }
      ExecV(QStringLiteral("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, :1, 0)"), {l.Lote});
    }
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR) "
                       "VALUES (1, 'C001', 'Pedreira Norte Ltda', 'Pedreira Norte', 3, 1, 'J')"));
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
    Exec(QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)"));
    for (const char* tdo : {"DUP", "NF"})
      ExecV(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, :1, 3, "
                           "'N', '-')"),
            {QString::fromLatin1(tdo)});
    Exec(QStringLiteral(
        "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
        "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '003', '30/60/90', "
        "'1', '1', 'U', 'N', 100, 3, 30, 30, 'C', '0')"));
    GaranteTabelasAusentesLancamento(Db);
    Exec(
        QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', "
                       "'IDMOV', 100)"));
    Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 72"));
    Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 72, 12)"));
    // accounting over two analytic accounts
    for (const char* c : {"1.1", "2.1"})
      ExecV(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, ANALITICA) VALUES (1, :1, 1)"),
            {QString::fromLatin1(c)});
    LimpaCachesDoModulo();
    ParametrosPecuno()->TamNumeroDoc = 12;
    ParametrosContabeis() = TRegParams();
  }
  void TearDown() override
  {
    *ParametrosPecuno() = FParametros;
    ParametrosContabeis() = FContabeis;
    MovimentoMenu::TearDown();
  }

  void TipoFatura(const QString& CodTmv, const QString& Coluna, const QVariant& Valor)
  {
    for (const char* tabela : {"TTMV", "TTMVEXT", "TITMTMV"}) {
      const QString t = QString::fromLatin1(tabela);
      if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"), {t, Coluna}))
        continue;
      ExecV(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2").arg(t, Coluna),
            {Valor, CodTmv});
      return;
    }
    ADD_FAILURE() << "coluna " << Coluna.toStdString();
  }

  // An order of today of the side's type with its items (product, quantity), on condition
  // "003", location "01".
  void Pedido(const LadoFatura& L, int IdMov, const char* Numero, const QList<QPair<int, double>>& Itens)
  {
    Movimento(IdMov, L.Pedido, 1, Numero, 100, QStringLiteral("A"), QStringLiteral("A"), QDate::currentDate());
    ExecV(QStringLiteral("UPDATE TMOV SET CODCPG = '003', CODLOC = '01' WHERE IDMOV = :1"), {IdMov});
    int seq = 0;
    for (const auto& [produto, quantidade] : Itens) {
      ++seq;
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                           "QUANTIDADEARECEBER, PRECOUNITARIO, CODUND, CODLOC) VALUES (1, :1, :2, :3, :4, :5, :6, 10, "
                           "'UN', '01')"),
            {IdMov, seq, seq, produto, quantidade, quantidade});
    }
  }

  // Closes every window of the main window.
  void FechaJanelas()
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TForm*>(s->widget()))
        f->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  // The side's two orders (5 of the first product; 3 of it and 2 of the second) marked in
  // their list and billed with "Faturar Pedido", the invoice numbered 000900 in its form;
  // then its accounting lines posted to the side's batch. Its IDMOV.
  int FaturaDoisPedidos(const LadoFatura& L)
  {
    const auto [p1, p2] = L.Produtos;
    Pedido(L, L.PrimeiroPedido, "000001", {{p1, 5}});
    Pedido(L, L.PrimeiroPedido + 1, "000002", {{p1, 3}, {p2, 2}});
    TfvMovimento* v = AbreVisao(L.Menu, QString::fromLatin1(L.Pedido), QStringLiteral("1"));
    EXPECT_TRUE(v);
    if (!v)
      return 0;
    Marca(v, {0, 1});
    When<TfdEscolha>([](TfdEscolha* D) {
      D->dsEscolha->DataSet()->First();
      QTest::keyClick(D->Grid, Qt::Key_Return);
    });
    When<TfdMDMovimento>([](TfdMDMovimento* F) {
      Digita(F->cNUMEROMOV, QStringLiteral("000900"));
      QTest::mouseClick(F->btnOK, Qt::LeftButton);
    });
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    Base->Answer(mrOk, QStringLiteral("Movimento(s) Faturado(s) com Sucesso !"));
    v->Comando(QStringLiteral("mnuFaturarPedido"))->trigger();
    QCoreApplication::processEvents();
    FechaJanelas();
    const int fatura = ExecSQLValorDB(Db, QStringLiteral("SELECT MAX(IDMOV) FROM TMOV WHERE CODTMV = :1"),
                                      {QString::fromLatin1(L.Fatura)}, 0)
                           .toInt();
    if (fatura <= 0)
      return 0;
    // its debit and credit lines, posted
    ExecV(QStringLiteral("UPDATE TMOV SET CODLOTE = :1, DATACONTABILIZACAO = :2 WHERE IDMOV = :3"),
          {QString::number(L.Lote), QDateTime(QDate::currentDate(), QTime(0, 0)), fatura});
    for (int tipo : {1, 2})
      ExecV(QStringLiteral("INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, "
                           "CODFILIAL, ATIVO) VALUES (1, :1, :2, :3, 1, :4, 900, 1, 1)"),
            {fatura, 10 * fatura + tipo, tipo, tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
    QString diario, seq;
    ContabilizaMovimento(1, fatura, false, false, true, diario, seq);
    return fatura;
  }

  // The side's invoice list with the invoice marked.
  TfvMovimento* ListaComAFatura(const LadoFatura& L)
  {
    TfvMovimento* v = AbreVisao(L.Menu, QString::fromLatin1(L.Fatura), QStringLiteral("1"));
    EXPECT_TRUE(v);
    if (!v)
      return nullptr;
    EXPECT_EQ(Numeros(v), QStringList{QStringLiteral("000900")});
    Marca(v, {0});
    return v;
  }

  QStringList Linhas(const char* Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, QLatin1String(Sql), Valores);
  }
  // Physical balance of the side's products in branch 1, location "01".
  QStringList Saldos(const LadoFatura& L)
  {
    return Linhas(
        "SELECT IDPRD, SALDOFISICO2 FROM TPRDLOC WHERE CODFILIAL = 1 AND CODLOC = '01' AND IDPRD IN (:1, "
        ":2) ORDER BY IDPRD",
        {L.Produtos[0], L.Produtos[1]});
  }
  // The balances after the side's invoice moved Quantidades of its products.
  static QStringList SaldosApos(const LadoFatura& L, double Q1, double Q2)
  {
    return {QStringLiteral("%1 | %2").arg(L.Produtos[0]).arg(L.Inicial + L.Sinal * Q1),
            QStringLiteral("%1 | %2").arg(L.Produtos[1]).arg(L.Inicial + L.Sinal * Q2)};
  }
  QStringList Pedidos(const LadoFatura& L)
  {
    return Linhas(
        "SELECT M.IDMOV, M.STATUS, I.NSEQITMMOV, I.QUANTIDADE, I.QUANTIDADEARECEBER FROM TMOV M, TITMMOV I WHERE "
        "I.CODCOLIGADA = M.CODCOLIGADA AND I.IDMOV = M.IDMOV AND M.CODTMV = :1 ORDER BY 1, 3",
        {QString::fromLatin1(L.Pedido)});
  }
  // The two orders' items with their status and what is left to receive (0: billed whole).
  static QStringList PedidosCom(const LadoFatura& L, const char* Status, bool Abertos)
  {
    const int a = L.PrimeiroPedido, b = L.PrimeiroPedido + 1;
    const QString s = QString::fromLatin1(Status);
    return {QStringLiteral("%1 | %2 | 1 | 5 | %3").arg(a).arg(s).arg(Abertos ? 5 : 0),
            QStringLiteral("%1 | %2 | 1 | 3 | %3").arg(b).arg(s).arg(Abertos ? 3 : 0),
            QStringLiteral("%1 | %2 | 2 | 2 | %3").arg(b).arg(s).arg(Abertos ? 2 : 0)};
  }
  QStringList Contabilidade(const LadoFatura& L, int IdMov)
  {
    return Linhas(
        "SELECT (SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = :1) AS LINHAS, (SELECT COUNT(*) FROM ZLCTLOTE "
        "WHERE CODLOTE = :2) AS LANCAMENTOS, (SELECT VALOR FROM CLOTE WHERE CODLOTE = :3) AS TOTAL",
        {IdMov, L.Lote, L.Lote});
  }
  // The tables that still name the movement (IDMOV or a relation's side), with their counts.
  QStringList RestosDe(int IdMov)
  {
    const QString sql = IsPostgreSQL() ? QStringLiteral(
                                             "SELECT table_name FROM information_schema.tables WHERE "
                                             "table_schema = current_schema() AND table_type = 'BASE TABLE'")
                                       : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(*Db, sql)) {
      const QString t = l.value(0).toString().toUpper();
      std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t), {});
      for (const char* c : {"IDMOV", "IDMOVORIGEM", "IDMOVDESTINO"})
        if (q->FindField(QLatin1String(c)))
          if (const int n =
                  ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :1").arg(t, QLatin1String(c)),
                                 {IdMov}, 0)
                      .toInt())
            r << QStringLiteral("%1.%2: %3").arg(t, QLatin1String(c)).arg(n);
    }
    return r;
  }

  TPECXParametros FParametros;
  TRegParams FContabeis;
};

// "Cancelar" on the billed invoice in its list, confirmed with a reason: the invoice is "C",
// its entries cancelled, its accounting out of the batch, the stock it moved back where it
// was, its relations gone and both orders open again with everything to receive.
TEST_P(InvalidaMovFaturaLista, CancellingAPostedInvoiceTakesBackEverythingItMade)
{
  for (const LadoFatura& l : kLados) {
    SCOPED_TRACE(l.Nome);
    const int fatura = FaturaDoisPedidos(l);
    ASSERT_GT(fatura, 0);
    ASSERT_EQ(Linhas("SELECT COUNT(*), SUM(VALORORIGINAL), MAX(STATUSLAN), MIN(PAGREC) FROM FLAN WHERE IDMOV = :1",
                     {fatura}),
              QStringList{QStringLiteral("3 | 900 | 0 | %1").arg(l.PagRec)});
    ASSERT_EQ(Saldos(l), SaldosApos(l, 8, 2));
    ASSERT_EQ(Contabilidade(l, fatura), QStringList{QStringLiteral("2 | 2 | 900")});
    ASSERT_EQ(Pedidos(l), PedidosCom(l, "F", false));

    TfvMovimento* v = ListaComAFatura(l);
    ASSERT_TRUE(v);
    Base->Answer(mrOk, QStringLiteral("Confirma cancelar este movimento ?"));
    Base->AnswerInput(QStringLiteral("Nota emitida em duplicidade"),
                      QStringLiteral("Informe o Motivo do Cancelamento: "));
    QTest::mouseClick(v->btnCancelar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);

    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = :1", {fatura}),
              QStringList{QStringLiteral("C | ") + hoje});
    EXPECT_EQ(Linhas("SELECT COUNT(*), MIN(STATUSLAN), MAX(STATUSLAN) FROM FLAN WHERE IDMOV = :1", {fatura}),
              QStringList{QStringLiteral("3 | 2 | 2")});
    EXPECT_EQ(Contabilidade(l, fatura), QStringList{QStringLiteral("0 | 0 | 0")});
    EXPECT_EQ(Saldos(l), SaldosApos(l, 0, 0));
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVRELAC WHERE IDMOVDESTINO = :1 OR IDMOVORIGEM = :2", {fatura, fatura}),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVDESTINO = :1", {fatura}),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Pedidos(l), PedidosCom(l, "A", true));
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1", {fatura}), QStringList{QStringLiteral("2")});
    FechaJanelas();
  }
}

// The delete button on the billed invoice: no row of it remains in any table, its entries,
// accounting and stock movement are gone, and both orders are open again.
TEST_P(InvalidaMovFaturaLista, DeletingAPostedInvoiceLeavesNoRowOfIt)
{
  for (const LadoFatura& l : kLados) {
    SCOPED_TRACE(l.Nome);
    const int fatura = FaturaDoisPedidos(l);
    ASSERT_GT(fatura, 0);
    ASSERT_EQ(Saldos(l), SaldosApos(l, 8, 2));
    TfvMovimento* v = ListaComAFatura(l);
    ASSERT_TRUE(v);
    Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
    QTest::mouseClick(v->btnExcluir, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);

    EXPECT_EQ(RestosDe(fatura), QStringList());
    EXPECT_EQ(Contabilidade(l, fatura), QStringList{QStringLiteral("0 | 0 | 0")});
    EXPECT_EQ(Saldos(l), SaldosApos(l, 0, 0));
    EXPECT_EQ(Pedidos(l), PedidosCom(l, "A", true));
    FechaJanelas();
  }
}

// A settled entry of the invoice refuses its cancellation from the list: the refusal is
// shown and the invoice, its entries, accounting, stock, relations and orders stay as they
// were.
TEST_P(InvalidaMovFaturaLista, ASettledEntryRefusesTheCancellationAndChangesNothing)
{
  for (const LadoFatura& l : kLados) {
    SCOPED_TRACE(l.Nome);
    const int fatura = FaturaDoisPedidos(l);
    ASSERT_GT(fatura, 0);
    const int baixado =
        ExecSQLValorDB(Db, QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE IDMOV = :1"), {fatura}, 0).toInt();
    ExecV(QStringLiteral("UPDATE FLAN SET STATUSLAN = 1, VALORBAIXADO = VALORORIGINAL WHERE IDLAN = :1"), {baixado});
    const auto estado = [&] {
      return QStringList{Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = :1", {fatura}).join(u'/'),
                         Linhas("SELECT IDLAN, STATUSLAN FROM FLAN WHERE IDMOV = :1 ORDER BY 1", {fatura}).join(u'/'),
                         Contabilidade(l, fatura).join(u'/'),
                         Saldos(l).join(u'/'),
                         Pedidos(l).join(u'/'),
                         Linhas("SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVDESTINO = :1", {fatura}).join(u'/')};
    };
    const QStringList antes = estado();
    TfvMovimento* v = ListaComAFatura(l);
    ASSERT_TRUE(v);
    Base->Answer(mrOk, QStringLiteral("Confirma cancelar este movimento ?"));
    Base->AnswerInput(QStringLiteral("Desistência"), QStringLiteral("Informe o Motivo do Cancelamento: "));
    Base->Answer(mrOk, QStringLiteral("LANÇAMENTO REF. \"%1\": IMPOSSÍVEL CANCELAR LANÇAMENTO BAIXADO.").arg(baixado));
    QTest::mouseClick(v->btnCancelar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(Base->Pending(), 0);
    FechaJanelas();
  }
}

// A sale order billed whole and reopened, its type making entries: "CANCELALCTPED" 1
// deletes its entries and makes them again, 2 makes them again beside the old ones, any
// other value leaves them as they were.
TEST_P(InvalidaMovFaturaLista, ReopenedOrderEntriesByType)
{
  const QList<QPair<const char*, QVariant>> colunas{{"FATURA", 1},
                                                    {"TIPODOCGERADO", "O"},
                                                    {"CODTDOLANDUP", "DUP"},
                                                    {"CODTDOLANNF", "NF"},
                                                    {"BUSCARTIPODOCDUPEM", "T"},
                                                    {"NUMERACAOLAN", "F"},
                                                    {"PAGOURECLAN", 1},
                                                    {"DATABASEVENCLAN", "E"},
                                                    {"DATAEMISSAOLAN", "E"},
                                                    {"CODFRMRATEIOLAN", "TOT"},
                                                    {"HISTORICOLAN", "[NUM]"},
                                                    {"CODCOLCXA", 1},
                                                    {"CODCXALAN", "CX1"}};
  for (const auto& [coluna, valor] : colunas)
    TipoFatura(QStringLiteral("2.1.01"), QString::fromLatin1(coluna), valor);
  const struct {
    int Modo;
    int Entradas;  // entries of the order afterwards
    bool Novas;  // the first ones deleted and made again
  } casos[] = {{0, 3, false}, {1, 3, true}, {2, 6, false}, {3, 3, false}};
  const LadoFatura& venda = kLados[1];
  int id = 20;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Modo);
    ++id;
    TipoFatura(QStringLiteral("2.1.01"), QStringLiteral("CANCELALCTPED"), c.Modo);
    LimpaCachesDoModulo();
    Pedido(venda, id, qPrintable(QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'))), {{12, 5}});
    ExecV(QStringLiteral("UPDATE TMOV SET STATUS = 'F', VALORBRUTO = 900, VALORLIQUIDO = 900 WHERE IDMOV = :1"), {id});
    ExecV(QStringLiteral("UPDATE TITMMOV SET QUANTIDADEARECEBER = 0 WHERE IDMOV = :1"), {id});
    // its entries, as its store made them
    EmTransacaoMov([id] {
      std::unique_ptr<TFinanceiro> f = CriaFinanceiro();
      f->GeraFinanceiroMovimento(id);
      f->GravaLancamentos(false);
    });
    const QStringList antes = Linhas("SELECT IDLAN FROM FLAN WHERE IDMOV = :1 ORDER BY 1", {id});
    ASSERT_EQ(antes.size(), 3);
    TReabrePedido reabre;
    EmTransacaoMov([&] { reabre.ReabrePedido(id); });
    EXPECT_EQ(Linhas("SELECT M.STATUS, I.QUANTIDADEARECEBER FROM TMOV M, TITMMOV I WHERE I.IDMOV = M.IDMOV AND "
                     "M.IDMOV = :1",
                     {id}),
              QStringList{QStringLiteral("A | 5")});
    const QStringList depois = Linhas("SELECT IDLAN FROM FLAN WHERE IDMOV = :1 ORDER BY 1", {id});
    EXPECT_EQ(depois.size(), c.Entradas);
    EXPECT_EQ(depois.contains(antes.first()), !c.Novas);
    EXPECT_EQ(Linhas("SELECT COUNT(*), SUM(VALORORIGINAL) FROM FLAN WHERE IDMOV = :1 AND STATUSLAN = 0", {id}),
              QStringList{QStringLiteral("%1 | %2").arg(c.Entradas).arg(300 * c.Entradas)});
  }
}

QX_INSTANTIATE_DB_TEST(InvalidaMovFaturaLista);

}  // namespace
