// Movements created by program and changed afterwards: header and item columns, items
// deleted, each change taking back the effects of the processing first.
#include "TabelasAusentes.h"
#include "FinanceiroMovFixture.h"
#include "LinhasConsulta.h"
#include "MDEstoqueInterface.h"
#include "MDFORMUL.h"
#include "MDMovHistorico.h"
#include "MDParametros.h"
#include "MDPrepare.h"
#include "MDPrepareAltera.h"
#include "MDRegistroEstoque.h"
#include "PEmActions.h"
#include "PlenorbQX.h"
#include "UiScript.h"
#include "core/Exception.h"
#include <tuple>

namespace {

// Serves both as the context date set in SetUp and as the DATAEMISSAO of each sale from Venda, so
// issue day and system day agree and no result depends on the clock.
const QDateTime kEmissaoAltera(QDate(2024, 6, 3), QTime(0, 0));

// A sale type that bills (three monthly instalments), moves stock out of branch 1,
// location "01", and is numbered by the processing from series "A".
class AlteraPreparado : public FinanceiroMovDb {
protected:
  // The base fixture comes first because the inserts need its database. After that, each global is
  // saved before it is replaced, the rows are written before the caches are cleared, and the
  // module is created last, once the database, rights and formula functions are in place.
  void SetUp() override
  {
    FinanceiroMovDb::SetUp();
    // Kept before RegistraEstoque runs further down, so that TearDown can hand the earlier stock
    // implementation back through SetEstoqueMov.
    FEstoque = EstoqueMov();
    // Inserted only when absent, so that a currency row already in the database is neither
    // duplicated nor changed.
    if (!ExistsSQL(QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)");
    Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)");
    ParametrosPecuno()->TamNumeroDoc = 20;
    ParametrosPecuno()->PermiteVencMenorDtSis = true;
    ParametrosPecuno()->UsarHistorico = ParametrosPecuno()->UsarSerieDocumento = true;
    FDireitos = UserRightProc;
    // Grants every right for the length of the test. The earlier function is held in FDireitos
    // until TearDown.
    UserRightProc = [](int, int) { return true; };
    qxui::App();
    FAcoes = std::make_unique<TdmPeActions>();
    GaranteTabelasAusentesLancamento(Db);
    Exec("UPDATE FCFO SET CFOIMOB = 0 WHERE CODCFO = 'C01'");
    FData = PlenorbQX()->GetContextDate();
    PlenorbQX()->SetContextDate(kEmissaoAltera.date());
    // The two codes that the sale type names in CODTDOLANNF and CODTDOLANDUP.
    for (const char* tdo : {"DUP", "NF"})
      Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, TIPOSEQ, SEPARADORSEQ) VALUES (1, :1, 'L', '/')",
           {QString::fromLatin1(tdo)});
    // The sale type refers to these by code: BRUTO for the gross value, LIQ for both subtotal and
    // net, and TOT in CODFRMRATEIOLAN. Titles go through fromUtf8 because "Líquido" has an accent;
    // codes and texts are plain ASCII.
    for (const auto& [codigo, titulo, texto] : {std::tuple{"BRUTO", "Bruto", "KQT * KPU"},
                                                std::tuple{"LIQ", "Líquido", "MVB"}, std::tuple{"TOT", "Total", "MVL"}})
      Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, :2, :3)",
           {QString::fromLatin1(codigo), QString::fromUtf8(titulo), QString::fromLatin1(texto)});
    // The payment condition that Venda puts in CODCPG. It produces the three FLAN rows that
    // HeaderChangeUnprocessesFirst counts.
    Condicao(QStringLiteral("01"), QStringLiteral("U"), QStringLiteral("N"), {{100, 3, 30, 30}});
    Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')");
    // The unit is its own base with factor 1, so a quantity sold reaches the stock unchanged:
    // selling 2 moves the balance by exactly 2.
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', 'UN', 1)");
    for (int p : {10, 11, 12})
      Exec(
          "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, ULTIMONIVEL, INATIVO) VALUES (1, :1, :2, "
          "'UN', 1, 0)",
          {p, QStringLiteral("01.%1").arg(p)});
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'A  000000', 41)");
    // The codes used here must match the rows inserted above: NF and DUP in FTDO, BRUTO, LIQ and
    // TOT in GFORMULA, and branch 1 with location "01" in TLOC. Saldo reads the balance of that
    // same branch and location.
    TipoComDireitos(QStringLiteral("2.2.01"), {{"EDITARFORMAPAGAMENTO", 0},
                                               {"TIPODOCGERADO", "O"},
                                               {"CODTDOLANNF", "NF"},
                                               {"CODTDOLANDUP", "DUP"},
                                               {"BUSCARTIPODOCDUPEM", "T"},
                                               {"NUMERACAOLAN", "F"},
                                               {"PAGOURECLAN", 1},
                                               {"DATABASEVENCLAN", "E"},
                                               {"DATAEMISSAOLAN", "E"},
                                               {"CODFRMRATEIOLAN", "TOT"},
                                               {"FATURA", 1},
                                               {"FATURAMANUTENCAO", 1},
                                               {"EDICAONUMEROMOV", "M"},
                                               {"BUSCARNUMEROMOV", "G"},
                                               {"MASCARANUMEROMOV", "######"},
                                               {"EFEITOSALDOA2", "D"},
                                               {"EFEITOSALDOB2", "D"},
                                               {"CODFILIAL", 1},
                                               {"CODLOC", "01"},
                                               {"CODFRMBRUTO", "BRUTO"},
                                               {"CODFRMSUBTOTAL", "LIQ"},
                                               {"CODFRMLIQUIDO", "LIQ"}});
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)");
    // Comes after the inserts, so that nothing cached earlier hides the rows just written.
    LimpaCachesModulo();
    RegistraEstoque();
    // Both database pointers are saved before SetDatabase points the application at Main, the
    // connection whose transactions the tests open and commit.
    FBanco = QXSApplication()->Database();
    FBancoPlenorb = PlenorbQX()->Database;
    QXSApplication()->SetDatabase(Main.get());
    Motor.reset(RegistraFuncoesMovimento());
    Modulo = std::make_unique<TfdmPrepare>();
  }
  // Undoes SetUp roughly backwards: objects first, then the globals they may use, and the base
  // fixture last because it owns the database.
  void TearDown() override
  {
    // An exception inside Venda or Transacao skips their Commit and leaves the transaction open.
    // It is ended here, before the objects and the connection go away.
    if (Main->InTransaction())
      Main->Rollback();
    Modulo.reset();
    Motor.reset();
    FAcoes.reset();
    UserRightProc = FDireitos;
    QXSApplication()->SetDatabase(FBanco);
    PlenorbQX()->Database = FBancoPlenorb;
    SetEstoqueMov(FEstoque);
    PlenorbQX()->SetContextDate(FData);
    FinanceiroMovDb::TearDown();
  }

  // A processed sale for C01 of the items (product, quantity, price), committed.
  int Venda(const QList<std::tuple<int, double, double>>& Itens)
  {
    // Header, items and processing share one transaction, so a sale is stored complete or not at
    // all.
    Main->StartTransaction();
    // The leading :: selects the free function even where a base class has a member of the same
    // name. Names separated by semicolons pair with the values by position.
    const int id = ::InsereMovimento(QStringLiteral("2.2.01"), QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO"),
                                     {QStringLiteral("C01"), 1, QStringLiteral("01"), kEmissaoAltera}, false);
    // Items are numbered from 1 in list order, which is how the tests address them afterwards: the
    // second tuple is item 2.
    for (const auto& [produto, quantidade, preco] : Itens)
      InsereItemMovimento(QStringLiteral("2.2.01"), id, produto, Currency(quantidade),
                          QStringLiteral("PRECOUNITARIO;CODUND"), {preco, QStringLiteral("UN")}, false);
    Modulo->ProcessaMovimento(id, false, true, 0);
    Main->Commit();
    return id;
  }
  QString Linhas(const QString& Sql, const QVariantList& Valores = {})
  {
    // Gives a whole result as one string, with " | " between columns, " / " between rows and
    // <nulo> for NULL. Two rows of two columns read "1 | 1 / 2 | 5".
    return LinhasConsulta(Db, Sql, Valores).join(QStringLiteral(" / "));
  }
  int Conta(const QString& Sql, const QVariantList& Valores) { return Valor(Sql, Valores).toInt(); }
  double Saldo(int IdPrd)
  {
    // No stock is received beforehand, so balances here go negative: a processed sale of 2 reads
    // -2, and 0 means its effect is gone.
    return ExecSQLValorDB(Db,
                          QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = :1 AND CODFILIAL = 1 AND "
                                         "CODLOC = '01'"),
                          {IdPrd}, 0)
        .toDouble();
  }
  // Runs F in a transaction that is committed.
  void Transacao(const std::function<void()>& F)
  {
    // If F throws, Commit is not reached and TearDown rolls the work back.
    Main->StartTransaction();
    F();
    Main->Commit();
  }

  // Declared before Modulo, so even plain member destruction releases the module first, the same
  // order TearDown uses.
  std::unique_ptr<tTFormula> Motor;
  std::unique_ptr<TfdmPrepare> Modulo;

private:
  // This and the other raw pointers below are borrowed values to be put back, not owned. FAcoes
  // alone is owned here.
  IMDEstoqueMov* FEstoque = nullptr;
  QDate FData;
  TQXSDatabase* FBanco = nullptr;
  TUserRightProc FDireitos;
  std::unique_ptr<TdmPeActions> FAcoes;
  TDatabase* FBancoPlenorb = nullptr;
};

// A header change of a processed sale takes its entries and stock back before the columns
// change and leaves it not processed ("R"); three names with the second unassigned write
// the first and third (a NULL stores NULL); the history changes with it. A movement that is
// "R" already is not unprocessed again.
TEST_P(AlteraPreparado, HeaderChangeUnprocessesFirst)
{
  const int id = Venda({{10, 2, 50}});
  // These are preconditions: without them, the zeros expected after the change would also pass for
  // a sale that was never processed.
  ASSERT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}), 3);
  ASSERT_EQ(Saldo(10), -2);
  const QString processado = Linhas(QStringLiteral("SELECT STATUS, FLAGPROCESSADO FROM TMOV WHERE IDMOV = :1"), {id});
  // A null that still carries a type. It is distinct from the default QVariant() passed beside it,
  // which means "not assigned" and leaves the column alone.
  const QVariant nulo(QMetaType(QMetaType::Double));
  // Gives both columns known values: the 7 must survive because its value is unassigned, while the
  // 3 must be replaced by NULL.
  Exec("UPDATE TMOV SET VALORFRETE = 7, PESOLIQUIDO = 3 WHERE IDMOV = :1", {id});
  Transacao([&] {
    // The names carry stray spaces on purpose. An unassigned value still takes up its position in
    // both lists, so PESOLIQUIDO pairs with the third value and type. HISTORICO ends up in
    // TMOVHISTORICO, not in TMOV.
    AtualizaMovimento(QStringLiteral("2.2.01"), id, QStringLiteral(" CAMPOLIVRE1 ; VALORFRETE; PESOLIQUIDO;HISTORICO"),
                      {QStringLiteral("livre"), QVariant(), nulo, QStringLiteral("novo texto")}, {1, 7, 6, 1});
  });
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}), 0);
  EXPECT_EQ(Saldo(10), 0);
  EXPECT_EQ(Linhas(QStringLiteral(
                       "SELECT STATUS, FLAGPROCESSADO, CAMPOLIVRE1, VALORFRETE, PESOLIQUIDO, CODUSUARIO FROM TMOV "
                       "WHERE IDMOV = :1"),
                   {id}),
            QStringLiteral("R | 0 | livre | 7 | <nulo> | ") + QXSApplication()->GetCodUsuario());
  EXPECT_EQ(Linhas(QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = :1"), {id}),
            QStringLiteral("novo texto"));

  // an "R" movement: no unprocessing, only the history changes; an empty list changes nothing
  Exec("UPDATE TMOV SET CODUSUARIO = 'outro' WHERE IDMOV = :1", {id});
  // CODUSUARIO was just set to "outro" as a marker. A header update would stamp the current user
  // over it, so its survival shows that TMOV was not touched.
  Transacao([&] {
    AtualizaMovimento(QString(), id, QStringLiteral("HISTORICO"), {QStringLiteral("só histórico")}, {1});
    AtualizaMovimento(QString(), id, QStringLiteral("  "), {}, {});
  });
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODUSUARIO, CAMPOLIVRE1 FROM TMOV WHERE IDMOV = :1"), {id}),
            QStringLiteral("outro | livre"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = :1"), {id}),
            QStringLiteral("só histórico"));
  // Taking the effects back a second time would leave +2 here instead of 0.
  EXPECT_EQ(Saldo(10), 0);

  // processed again through the module, it has the status of its first processing and its
  // effects back
  Transacao([&] { Modulo->ProcessaMovimento(id, false, false, 0); });
  EXPECT_EQ(Linhas(QStringLiteral("SELECT STATUS, FLAGPROCESSADO FROM TMOV WHERE IDMOV = :1"), {id}), processado);
  EXPECT_EQ(Saldo(10), -2);
}

// The key columns are never written by a change; unknown names are refused with the
// wrapped message; AlteraMovimento answers 0 with the message kept and a later success
// clears it.
TEST_P(AlteraPreparado, KeysIgnoredAndFailuresWrapped)
{
  const int id = Venda({{10, 1, 10}, {11, 1, 10}});
  Transacao([&] {
    // 999 and 7 would move the item to another movement and number if keys were written. Only the
    // quantity, 5, may arrive, and item 2 must stay item 2.
    AtualizaItemMovimento(QString(), id, 2, QStringLiteral("IDMOV;NSEQITMMOV;QUANTIDADE"), {999, 7, 5}, {3, 3, 6},
                          true);
  });
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMMOV, QUANTIDADE FROM TITMMOV WHERE IDMOV = :1 ORDER BY 1"), {id}),
            QStringLiteral("1 | 1 / 2 | 5"));
  // Changing an item unprocesses the whole movement, just as a header change does.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = :1"), {id}), QStringLiteral("R"));

  const struct {
    const char* Nome;
    std::function<int()> Chamada;
    // Empty means the call must succeed, returning the movement's id and leaving no error text.
    // Otherwise it must return 0 with exactly this text.
    QString Mensagem;
  } casos[] = {
      {"header key", [&] { return AlteraMovimento(QString(), id, QStringLiteral("IDMOV"), {5}, {3}); }, QString()},
      {"header", [&] { return AlteraMovimento(QString(), id, QStringLiteral("XPTO"), {1}, {3}); },
       QStringLiteral("Erro atualizando movimento!\r\nO campo XPTO não pertence à tabela TMOV.")},
      {"item", [&] { return AlteraItemMovimento(QString(), id, 1, QStringLiteral("XPTO"), {1}, {3}, false); },
       QStringLiteral("Erro atualizando item de movimento!\r\nO campo XPTO não pertence à tabela TITMMOV.")},
      {"success clears", [&] { return AlteraItemMovimento(QString(), id, 1, QString(), {}, {}, false); }, QString()},
  };
  // The order matters: "success clears" has to follow a failing case, or there would be no message
  // left to clear.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Main->StartTransaction();
    const int r = c.Chamada();
    // Reached for the failing cases too, because these functions report failure by their result
    // instead of throwing.
    Main->Commit();
    EXPECT_EQ(r, c.Mensagem.isEmpty() ? id : 0);
    EXPECT_EQ(UltimoErroPrepare(), c.Mensagem);
  }
  // The "header key" case asked for IDMOV 5; the row is still found under its own id.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 1);
}

// Deleting the middle one of three items renumbers the rest, processes the movement again
// with its number and status, and keeps the other items' relations; deleting the only item
// takes the whole movement with its rows.
TEST_P(AlteraPreparado, ItemDeletion)
{
  // The quantities 1, 2 and 3 differ so that each product's balance and the billed total show
  // which item was removed.
  const int id = Venda({{10, 1, 10}, {11, 2, 10}, {12, 3, 10}});
  const QString numero = Linhas(QStringLiteral("SELECT NUMEROMOV, STATUS FROM TMOV WHERE IDMOV = :1"), {id});
  // One relation starts at item 1, which stays, and one at item 2, which is deleted. Only the
  // first may remain.
  InsereRelacItmMov(id, 1, 1, 900, 1, 1);
  InsereRelacItmMov(id, 2, 1, 900, 2, 1);
  Transacao([&] { ExcluiItemMovimento(id, 2); });
  // The key NSEQITMMOV keeps its gap, 1 and 3, while the display order NUMEROSEQUENCIAL closes up
  // to 1 and 2.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMMOV, NUMEROSEQUENCIAL FROM TITMMOV WHERE IDMOV = :1 ORDER BY 1"),
                   {id}),
            QStringLiteral("1 | 1 / 3 | 2"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMEROMOV, STATUS FROM TMOV WHERE IDMOV = :1"), {id}), numero);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMMOVORIGEM FROM TITMMOVRELAC WHERE IDMOVORIGEM = :1"), {id}),
            QStringLiteral("1"));
  EXPECT_EQ(Saldo(10), -1);
  EXPECT_EQ(Saldo(11), 0);
  EXPECT_EQ(Saldo(12), -3);
  // The entries are made anew from what is left: 1 x 10 + 3 x 10 = 40, against 60 before. The sum
  // covers all instalments.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT SUM(VALORORIGINAL) FROM FLAN WHERE IDMOV = :1"), {id}), QStringLiteral("40"));

  const int so = Venda({{10, 1, 10}});
  Transacao([&] { ExcluiItemMovimento(so, 1); });
  // A table name cannot be a bound parameter, so it is placed in the text from this fixed list.
  for (const char* t : {"TMOV", "TITMMOV", "FLAN", "TMOVHISTORICO"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDMOV = :1").arg(QLatin1String(t)), {so}), 0) << t;
  // The first sale left -1 and the second took it to -2. Deleting the second returns it to -1,
  // leaving the first sale's effect in place.
  EXPECT_EQ(Saldo(10), -1);
}

// A product's cost at two locations of a branch: read per location until the company
// converts the average cost to branches; then the average is the branch's, other columns
// still per location; no row is 0 and an unknown column is refused.
TEST_P(AlteraPreparado, CostOfAProductAtALocation)
{
  Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '02', 'Galpão')");
  for (const auto& [loc, medio, unitario] : {std::tuple{"01", 10.0, 11.0}, std::tuple{"02", 20.0, 21.0}})
    Exec(
        "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, CUSTOMEDIO, CUSTOUNITARIO) VALUES (1, 10, 1, :1, "
        ":2, :3)",
        {QLatin1String(loc), medio, unitario});
  // 15 differs from both location averages, 10 and 20, so the result reveals which table was read.
  Exec("INSERT INTO TPRDCUSTOFILIAL (CODCOLIGADA, IDPRD, CODFILIAL, CUSTOMEDIO) VALUES (1, 10, 1, 15)");
  // Both UPDATEs below need a row for company 1; without one they would change nothing and raise
  // no error.
  if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1"), {}))
    Exec("INSERT INTO ZPAR (CODCOLIGADA) VALUES (1)");
  // A lambda, so that the same four costs are read again after each change of ZPAR. Product 11 has
  // no TPRDLOC row and covers the missing case.
  const auto custos = [] {
    return QList<double>{CustoProdutoLocal(1, 10, 1, QStringLiteral("01"), QStringLiteral("CUSTOMEDIO")),
                         CustoProdutoLocal(1, 10, 1, QStringLiteral("02"), QStringLiteral("CUSTOMEDIO")),
                         CustoProdutoLocal(1, 10, 1, QStringLiteral("02"), QStringLiteral("CUSTOUNITARIO")),
                         CustoProdutoLocal(1, 11, 1, QStringLiteral("01"), QStringLiteral("CUSTOUNITARIO"))};
  };
  Exec("UPDATE ZPAR SET DATACONVCUSTOFILIAL = NULL WHERE CODCOLIGADA = 1");
  EXPECT_EQ(custos(), (QList<double>{10, 20, 21, 0}));
  Exec("UPDATE ZPAR SET DATACONVCUSTOFILIAL = :1 WHERE CODCOLIGADA = 1", {QDateTime(QDate(2024, 1, 1), QTime(0, 0))});
  // Only the two averages move to the branch's 15; the unit cost stays at location "02"'s 21.
  EXPECT_EQ(custos(), (QList<double>{15, 15, 21, 0}));
  // An unknown column must throw, since a 0 would look the same as a product without a row.
  EXPECT_THROW(CustoProdutoLocal(1, 10, 1, QStringLiteral("01"), QStringLiteral("1; DROP TABLE TPRD")), Exception);
}

// TEST_P bodies only run once the suite is instantiated with its parameters, which this does.
QX_INSTANTIATE_DB_TEST(AlteraPreparado);

}  // namespace
