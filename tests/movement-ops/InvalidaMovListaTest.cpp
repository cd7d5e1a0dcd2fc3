// A sale taken out of the books from "Vendas e Outras Saídas" as a user does it: the row
// marked, "Cancelar" or the delete button, the questions answered; then the database read.
#include "TabelasAusentes.h"
#include "MovimentoMenuFixture.h"
#include "LinhasConsulta.h"
#include "MDContabParam.h"
#include "MDContabilizaMov.h"
#include "MDDFatPed.h"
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

// Purchase orders billed from their list into an invoice that makes three payables, adds
// to the stock of location "01" and is posted to accounting batch 40; the invoice is then
// taken out of the books from its own list, as a user does it.
class InvalidaMovFaturaLista : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TTMV SET GERAMOVPED = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.1.01'"));
    Exec(QStringLiteral("INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, '1.1.01', '1.2.01')"));
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.2.01', 'A', 1)"));
    Exec(
        QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, FATURAR = 1, CANCELAR = 1, EXCLUIR = 1 WHERE "
                       "CODCOLIGADA = 1 AND CODTMV IN ('1.1.01', '1.2.01')"));
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', "
                       "'ZERO', '0')"));
    Exec(
        QStringLiteral("UPDATE TTMV SET CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'ZERO' WHERE "
                       "CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
    Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')"));
    Exec(
        QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', "
                       "'UN', 1)"));
    for (int p : {10, 11})
      ExecV(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, ULTIMONIVEL, INATIVO) "
                           "VALUES (1, :1, :2, 'UN', 1, 0)"),
            {p, QStringLiteral("01.%1").arg(p)});
    const QList<QPair<const char*, QVariant>> fatura{
        {"TIPODESTIN", "F"},        {"EDICAOCONDPGTO", "E"},     {"FATURA", 1},
        {"FATURAMANUTENCAO", 1},    {"TIPODOCGERADO", "O"},      {"CODTDOLANDUP", "DUP"},
        {"CODTDOLANNF", "NF"},      {"BUSCARTIPODOCDUPEM", "T"}, {"NUMERACAOLAN", "F"},
        {"PAGOURECLAN", 2},         {"DATABASEVENCLAN", "E"},    {"DATAEMISSAOLAN", "E"},
        {"CODFRMRATEIOLAN", "TOT"}, {"HISTORICOLAN", "[NUM]"},   {"CODCOLCXA", 1},
        {"CODCXALAN", "CX1"},       {"EFEITOSALDOA2", "A"}};
    for (const auto& [coluna, valor] : fatura)
      TipoFatura(QString::fromLatin1(coluna), valor);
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
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'TOT', "
                       "'Total', '900')"));
    Exec(QStringLiteral(
        "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
        "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '003', '30/60/90', "
        "'1', '0', 'U', 'N', 100, 3, 30, 30, 'C', '0')"));
    GaranteTabelasAusentesLancamento(Db);
    Exec(
        QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', "
                       "'IDMOV', 100)"));
    Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 72"));
    Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 72, 12)"));
    // accounting batch 40 over two analytic accounts
    Exec(QStringLiteral("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, 40, 0)"));
    for (const char* c : {"1.1", "2.1"})
      ExecV(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, ANALITICA) VALUES (1, :1, 1)"),
            {QString::fromLatin1(c)});
    LimpaCachesDoModulo();
    FParametros = *ParametrosPecuno();
    ParametrosPecuno()->TamNumeroDoc = 12;
    FContabeis = ParametrosContabeis();
    ParametrosContabeis() = TRegParams();
  }
  void TearDown() override
  {
    *ParametrosPecuno() = FParametros;
    ParametrosContabeis() = FContabeis;
    MovimentoMenu::TearDown();
  }

  void TipoFatura(const QString& Coluna, const QVariant& Valor)
  {
    for (const char* tabela : {"TTMV", "TTMVEXT", "TITMTMV"}) {
      const QString t = QString::fromLatin1(tabela);
      if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"), {t, Coluna}))
        continue;
      ExecV(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'").arg(t, Coluna),
            {Valor});
      return;
    }
    ADD_FAILURE() << "coluna " << Coluna.toStdString();
  }

  // An order of today with its items (product, quantity), on condition "003", location "01".
  void Pedido(int IdMov, const char* Numero, const QList<QPair<int, double>>& Itens)
  {
    Movimento(IdMov, "1.1.01", 1, Numero, 100, QStringLiteral("A"), QStringLiteral("A"), QDate::currentDate());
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

  static void Marca(TfvMovimento* V, const QList<int>& Linhas)
  {
    TQXSDBGrid* g = V->Grid;
    g->resize(900, 400);
    for (int l : Linhas) {
      const QModelIndex i = g->model()->index(l, 3);
      g->scrollTo(i);
      QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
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

  // Orders 1 and 2 marked in their list and billed with "Faturar Pedido", the invoice
  // numbered 000900 in its form; then its accounting lines posted to batch 40. Its IDMOV.
  int FaturaDoisPedidos()
  {
    Pedido(1, "000001", {{10, 5}});
    Pedido(2, "000002", {{10, 3}, {11, 2}});
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.1.01"), QStringLiteral("1"));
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
    const int fatura =
        ExecSQLValorDB(Db, QStringLiteral("SELECT MAX(IDMOV) FROM TMOV WHERE CODTMV = '1.2.01'"), {}, 0).toInt();
    if (fatura <= 0)
      return 0;
    // its debit and credit lines, posted
    ExecV(QStringLiteral("UPDATE TMOV SET CODLOTE = '40', DATACONTABILIZACAO = :1 WHERE IDMOV = :2"),
          {QDateTime(QDate::currentDate(), QTime(0, 0)), fatura});
    for (int tipo : {1, 2})
      ExecV(QStringLiteral("INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, "
                           "CODFILIAL, ATIVO) VALUES (1, :1, :2, :3, 1, :4, 900, 1, 1)"),
            {fatura, 10 * fatura + tipo, tipo, tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
    QString diario, seq;
    ContabilizaMovimento(1, fatura, false, false, true, diario, seq);
    return fatura;
  }

  QStringList Linhas(const char* Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, QLatin1String(Sql), Valores);
  }
  // Physical balance of the product in branch 1, location "01".
  QStringList Saldos()
  {
    return Linhas("SELECT IDPRD, SALDOFISICO2 FROM TPRDLOC WHERE CODFILIAL = 1 AND CODLOC = '01' ORDER BY IDPRD");
  }
  QStringList Pedidos()
  {
    return Linhas(
        "SELECT M.IDMOV, M.STATUS, I.NSEQITMMOV, I.QUANTIDADE, I.QUANTIDADEARECEBER FROM TMOV M, TITMMOV I WHERE "
        "I.CODCOLIGADA = M.CODCOLIGADA AND I.IDMOV = M.IDMOV AND M.CODTMV = '1.1.01' ORDER BY 1, 3");
  }
  QStringList Contabilidade(int IdMov)
  {
    return Linhas(
        "SELECT (SELECT COUNT(*) FROM ZMOVCONT WHERE IDMOV = :1) AS LINHAS, (SELECT COUNT(*) FROM ZLCTLOTE "
        "WHERE CODLOTE = 40) AS LANCAMENTOS, (SELECT VALOR FROM CLOTE WHERE CODLOTE = 40) AS TOTAL",
        {IdMov});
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
// its payables cancelled, its accounting out of the batch, the stock it added taken back,
// its relations gone and both orders open again with everything to receive.
TEST_P(InvalidaMovFaturaLista, CancellingAPostedInvoiceTakesBackEverythingItMade)
{
  const int fatura = FaturaDoisPedidos();
  ASSERT_GT(fatura, 0);
  ASSERT_EQ(Linhas("SELECT COUNT(*), SUM(VALORORIGINAL), MAX(STATUSLAN) FROM FLAN WHERE IDMOV = :1", {fatura}),
            QStringList{QStringLiteral("3 | 900 | 0")});
  ASSERT_EQ(Saldos(), (QStringList{"10 | 8", "11 | 2"}));
  ASSERT_EQ(Contabilidade(fatura), QStringList{QStringLiteral("2 | 2 | 900")});
  ASSERT_EQ(Pedidos(), (QStringList{"1 | F | 1 | 5 | 0", "2 | F | 1 | 3 | 0", "2 | F | 2 | 2 | 0"}));

  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_EQ(Numeros(v), QStringList{QStringLiteral("000900")});
  Marca(v, {0});
  Base->Answer(mrOk, QStringLiteral("Confirma cancelar este movimento ?"));
  Base->AnswerInput(QStringLiteral("Nota emitida em duplicidade"),
                    QStringLiteral("Informe o Motivo do Cancelamento: "));
  QTest::mouseClick(v->btnCancelar, Qt::LeftButton);
  QCoreApplication::processEvents();

  const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  EXPECT_EQ(Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = :1", {fatura}),
            QStringList{QStringLiteral("C | ") + hoje});
  EXPECT_EQ(Linhas("SELECT COUNT(*), MIN(STATUSLAN), MAX(STATUSLAN) FROM FLAN WHERE IDMOV = :1", {fatura}),
            QStringList{QStringLiteral("3 | 2 | 2")});
  EXPECT_EQ(Contabilidade(fatura), QStringList{QStringLiteral("0 | 0 | 0")});
  EXPECT_EQ(Saldos(), (QStringList{"10 | 0", "11 | 0"}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVRELAC WHERE IDMOVDESTINO = :1 OR IDMOVORIGEM = :2", {fatura, fatura}),
            QStringList{QStringLiteral("0")});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVDESTINO = :1", {fatura}),
            QStringList{QStringLiteral("0")});
  EXPECT_EQ(Pedidos(), (QStringList{"1 | A | 1 | 5 | 5", "2 | A | 1 | 3 | 3", "2 | A | 2 | 2 | 2"}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1", {fatura}), QStringList{QStringLiteral("2")});
}

// The delete button on the billed invoice: no row of it remains in any table, its payables,
// accounting and stock are gone, and both orders are open again.
TEST_P(InvalidaMovFaturaLista, DeletingAPostedInvoiceLeavesNoRowOfIt)
{
  const int fatura = FaturaDoisPedidos();
  ASSERT_GT(fatura, 0);
  ASSERT_EQ(Saldos(), (QStringList{"10 | 8", "11 | 2"}));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  Marca(v, {0});
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  QTest::mouseClick(v->btnExcluir, Qt::LeftButton);
  QCoreApplication::processEvents();

  EXPECT_EQ(RestosDe(fatura), QStringList());
  EXPECT_EQ(Contabilidade(fatura), QStringList{QStringLiteral("0 | 0 | 0")});
  EXPECT_EQ(Saldos(), (QStringList{"10 | 0", "11 | 0"}));
  EXPECT_EQ(Pedidos(), (QStringList{"1 | A | 1 | 5 | 5", "2 | A | 1 | 3 | 3", "2 | A | 2 | 2 | 2"}));
}

// A settled payable of the invoice refuses its cancellation from the list: the refusal is
// shown and the invoice, its entries, accounting, stock, relations and orders stay as they
// were.
TEST_P(InvalidaMovFaturaLista, ASettledPayableRefusesTheCancellationAndChangesNothing)
{
  const int fatura = FaturaDoisPedidos();
  ASSERT_GT(fatura, 0);
  Exec(QStringLiteral("UPDATE FLAN SET STATUSLAN = 1, VALORBAIXADO = VALORORIGINAL WHERE IDLAN = (SELECT MIN(IDLAN) "
                      "FROM FLAN WHERE IDMOV = %1)")
           .arg(fatura));
  const auto estado = [&] {
    return QStringList{Linhas("SELECT STATUS, DATACANCELAMENTOMOV FROM TMOV WHERE IDMOV = :1", {fatura}).join(u'/'),
                       Linhas("SELECT IDLAN, STATUSLAN FROM FLAN WHERE IDMOV = :1 ORDER BY 1", {fatura}).join(u'/'),
                       Contabilidade(fatura).join(u'/'),
                       Saldos().join(u'/'),
                       Pedidos().join(u'/'),
                       Linhas("SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVDESTINO = :1", {fatura}).join(u'/')};
  };
  const QStringList antes = estado();
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  Marca(v, {0});
  Base->Answer(mrOk, QStringLiteral("Confirma cancelar este movimento ?"));
  Base->AnswerInput(QStringLiteral("Desistência"), QStringLiteral("Informe o Motivo do Cancelamento: "));
  Base->Answer(mrOk, QStringLiteral("LANÇAMENTO REF. \"1\": IMPOSSÍVEL CANCELAR LANÇAMENTO BAIXADO."));
  QTest::mouseClick(v->btnCancelar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(estado(), antes);
  EXPECT_EQ(Base->Pending(), 0);
}

QX_INSTANTIATE_DB_TEST(InvalidaMovFaturaLista);

}  // namespace
