// Billing orders from the movement list as a user does it: the list opened from its menu,
// two orders marked with the mouse, "Faturar Pedido", the invoice type chosen with the
// keyboard and the new invoice confirmed in its form; then the database read.
#include "TabelasAusentes.h"
#include "MovimentoMenuFixture.h"
#include "LinhasConsulta.h"
#include "MDDFatPed.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "PEuParam.h"
#include "QXSControls.h"
#include "UiScript.h"
#include "ui/Dialogs.h"
#include <QtTest/QTest>

namespace {

class FaturaMovLista : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    // purchase orders received into purchases of blocks (a name longer than a default column)
    Exec(QStringLiteral("UPDATE TTMV SET GERAMOVPED = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.1.01'"));
    Exec(
        QStringLiteral("UPDATE TTMV SET NOME = 'Compra de Blocos de Granito para Serrar' WHERE CODCOLIGADA = 1 AND "
                       "CODTMV = '1.2.01'"));
    Exec(QStringLiteral("INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, '1.1.01', '1.2.01')"));
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.2.01', 'A', 1)"));
    Exec(
        QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, FATURAR = 1 WHERE CODCOLIGADA = 1 AND "
                       "CODTMV IN ('1.1.01', '1.2.01')"));
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', "
                       "'ZERO', 'ZERO', '0')"));
    Exec(
        QStringLiteral("UPDATE TTMV SET CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'ZERO' WHERE "
                       "CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
    for (int p : {10, 11})
      ExecV(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, :1)"), {p});
    // the invoice's payables, three instalments of a total of 900, made as it is stored
    const QList<QPair<const char*, QVariant>> financeiro{
        {"TIPODESTIN", "F"},        {"EDICAOCONDPGTO", "E"},     {"FATURA", 1},
        {"FATURAMANUTENCAO", 1},    {"TIPODOCGERADO", "O"},      {"CODTDOLANDUP", "DUP"},
        {"CODTDOLANNF", "NF"},      {"BUSCARTIPODOCDUPEM", "T"}, {"NUMERACAOLAN", "F"},
        {"PAGOURECLAN", 2},         {"DATABASEVENCLAN", "E"},    {"DATAEMISSAOLAN", "E"},
        {"CODFRMRATEIOLAN", "TOT"}, {"HISTORICOLAN", "[NUM]"},   {"CODCOLCXA", 1},
        {"CODCXALAN", "CX1"}};
    for (const auto& [coluna, valor] : financeiro)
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
    // the orders below take their ids by hand: the program's counter starts after them
    Exec(
        QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', "
                       "'IDMOV', 100)"));
    LimpaCachesDoModulo();
    // document numbers of up to twelve characters
    Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 72"));
    Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 72, 12)"));
    FParametros = *ParametrosPecuno();
    ParametrosPecuno()->TamNumeroDoc = 12;
  }
  void TearDown() override
  {
    *ParametrosPecuno() = FParametros;
    MovimentoMenu::TearDown();
  }
  TPECXParametros FParametros;

  // The invoice type's column, in whichever of its three tables holds it.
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

  // An order of today's fiscal year with its items (product, quantity to receive).
  void Pedido(int IdMov, const char* Numero, const QList<QPair<int, double>>& Itens)
  {
    Movimento(IdMov, "1.1.01", 1, Numero, 100);
    ExecV(QStringLiteral("UPDATE TMOV SET CODCPG = '003' WHERE IDMOV = :1"), {IdMov});
    int seq = 0;
    for (const auto& [produto, quantidade] : Itens) {
      ++seq;
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                           "QUANTIDADEARECEBER, PRECOUNITARIO, CODUND) VALUES (1, :1, :2, :3, :4, :5, :6, 10, 'UN')"),
            {IdMov, seq, seq, produto, quantidade, quantidade});
    }
  }

  QStringList Linhas(const char* Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, QLatin1String(Sql), Valores);
  }

  // Orders 1 and 2 of the purchase-order list marked and billed with "Faturar Pedido", the
  // invoice type taken with Enter on its row; then the invoice form's steps given.
  void FaturaDoisPedidos(const std::function<void()>& PassosFatura)
  {
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.1.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    ASSERT_EQ(Numeros(v), (QStringList{"000001", "000002"}));
    ASSERT_TRUE(v->btnFaturarPedido->isVisibleTo(v) && v->btnFaturarPedido->isEnabled());
    Marca(v, {0, 1});
    ASSERT_EQ(v->Grid->SelectedRows().size(), 2);
    When<TfdEscolha>([this](TfdEscolha* D) {
      Titulo = D->windowTitle();
      TDataSet* d = D->dsEscolha->DataSet();
      // the description shows whole, not cut to a default width
      int larga = 0;
      for (d->First(); !d->Eof(); d->Next()) {
        Tipos << d->FieldByName(QStringLiteral("CODTMV"))->AsString();
        larga =
            qMax(larga, D->Grid->fontMetrics().horizontalAdvance(d->FieldByName(QStringLiteral("NOME"))->AsString()));
      }
      int coluna = -1;
      for (int i = 0; i < D->Grid->ColumnCount(); ++i)
        if (D->Grid->Columns(i)->FieldName == QLatin1String("NOME"))
          coluna = i;
      EXPECT_GE(coluna, 0);
      EXPECT_GT(larga, 0);
      EXPECT_GE(coluna < 0 ? 0 : D->Grid->columnWidth(coluna), larga);
      d->First();
      QTest::keyClick(D->Grid, Qt::Key_Return);
    });
    PassosFatura();
    v->Comando(QStringLiteral("mnuFaturarPedido"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Titulo, QStringLiteral("Fatura Movimento"));
    EXPECT_EQ(Tipos, QStringList{QStringLiteral("1.2.01")});
  }
  QString Titulo;
  QStringList Tipos;
};

// Two orders billed into one invoice from the list: the invoice stored with the orders'
// items merged, both orders related under one process, nothing left to receive.
TEST_P(FaturaMovLista, TwoMarkedOrdersAreBilledFromTheList)
{
  Pedido(1, "000001", {{10, 5}});
  Pedido(2, "000002", {{10, 3}, {11, 2}});
  bool emFaturamento = false;
  FaturaDoisPedidos([&] {
    When<TfdMDMovimento>([&](TfdMDMovimento* F) {
      emFaturamento = F->EmFaturamento;
      Digita(F->cNUMEROMOV, QStringLiteral("000900"));
      QTest::mouseClick(F->btnOK, Qt::LeftButton);
    });
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    Base->Answer(mrOk, QStringLiteral("Movimento(s) Faturado(s) com Sucesso !"));
  });

  EXPECT_TRUE(emFaturamento);
  const int fatura =
      ExecSQLValorDB(Db, QStringLiteral("SELECT MAX(IDMOV) FROM TMOV WHERE CODTMV = '1.2.01'"), {}, 0).toInt();
  ASSERT_GT(fatura, 0);
  EXPECT_EQ(Linhas("SELECT NUMEROMOV FROM TMOV WHERE IDMOV = :1", {fatura}), QStringList{"000900"});
  EXPECT_EQ(Linhas("SELECT IDPRD, QUANTIDADE FROM TITMMOV WHERE IDMOV = :1 ORDER BY IDPRD", {fatura}),
            (QStringList{"10 | 8", "11 | 2"}));
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, TIPORELAC FROM TMOVRELAC WHERE IDMOVDESTINO = :1 ORDER BY 1", {fatura}),
            (QStringList{"1 | P", "2 | P"}));
  EXPECT_EQ(Linhas("SELECT DISTINCT IDPROCESSO FROM TMOVRELAC WHERE IDMOVDESTINO = :1", {fatura}).size(), 1);
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, NSEQITMMOVORIGEM, QUANTIDADE FROM TITMMOVRELAC WHERE IDMOVDESTINO = :1 "
                   "ORDER BY 1, 2",
                   {fatura}),
            (QStringList{"1 | 1 | 5", "2 | 1 | 3", "2 | 2 | 2"}));
  EXPECT_EQ(Linhas(
                "SELECT IDMOV, SUM(QUANTIDADEARECEBER) FROM TITMMOV WHERE IDMOV IN (1, 2) GROUP BY IDMOV ORDER BY 1"),
            (QStringList{"1 | 0", "2 | 0"}));
  EXPECT_EQ(Linhas("SELECT IDMOV, STATUS FROM TMOV WHERE IDMOV IN (1, 2) ORDER BY 1"), (QStringList{"1 | F", "2 | F"}));
  // the payables of the invoice, made as it was stored
  EXPECT_EQ(Linhas("SELECT NUMERODOCUMENTO, VALORORIGINAL, PAGREC, STATUSLAN, CODCFO FROM FLAN WHERE IDMOV = :1 "
                   "ORDER BY 1",
                   {fatura}),
            (QStringList{"000900-01 | 300 | 2 | 0 | C001", "000900-02 | 300 | 2 | 0 | C001",
                         "000900-03 | 300 | 2 | 0 | C001"}));
}

// An invoice confirmed without its number is refused before anything is sent: the form
// comes back with the message, and leaving it writes nothing and keeps the orders open.
TEST_P(FaturaMovLista, InvoiceRefusedAndLeftWritesNothing)
{
  Pedido(1, "000001", {{10, 5}});
  Pedido(2, "000002", {{10, 3}, {11, 2}});
  FaturaDoisPedidos([this] {
    When<TfdMDMovimento>([](TfdMDMovimento* F) { QTest::mouseClick(F->btnOK, Qt::LeftButton); });
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    Base->Answer(mrOk, QStringLiteral("O campo 'Número do Movimento' deve ter um valor"));
    When<TfdMDMovimento>([](TfdMDMovimento* F) { QTest::mouseClick(F->btnCancelar, Qt::LeftButton); });
  });

  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE CODTMV = '1.2.01'"), QStringList{"0"});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOVRELAC"), QStringList{"0"});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVRELAC"), QStringList{"0"});
  EXPECT_EQ(Linhas("SELECT IDMOV, NSEQITMMOV, QUANTIDADEARECEBER FROM TITMMOV ORDER BY 1, 2"),
            (QStringList{"1 | 1 | 5", "2 | 1 | 3", "2 | 2 | 2"}));
  EXPECT_EQ(Linhas("SELECT IDMOV, STATUS FROM TMOV ORDER BY 1"), (QStringList{"1 | A", "2 | A"}));
}

QX_INSTANTIATE_DB_TEST(FaturaMovLista);

}  // namespace
