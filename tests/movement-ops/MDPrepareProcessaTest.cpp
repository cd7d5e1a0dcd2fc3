// Movements created by program and processed: items, shares, entries, stock and number
// in the caller's transaction, and each refusal leaving nothing once it rolls back.
#include "FinanceiroMovFixture.h"
#include "LinhasConsulta.h"
#include "MDEstoqueInterface.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDPrepare.h"
#include "MDRegistroEstoque.h"
#include "PEmActions.h"
#include "PlenorbQX.h"
#include "UiScript.h"
#include "core/Exception.h"
#include <tuple>

namespace {

const QDateTime kEmissao(QDate(2024, 6, 3), QTime(0, 0));

// A sale type that bills (three monthly instalments of document type "DUP"), moves stock
// out of branch 1, location "01", and is numbered by the processing from series "A".
class Processamento : public FinanceiroMovDb {
protected:
  void SetUp() override
  {
    FinanceiroMovDb::SetUp();
    FEstoque = EstoqueMov();
    // what the entry module needs to save an entry, as a new company has it
    if (!ExistsSQL(QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)");
    Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)");
    ParametrosPecuno()->TamNumeroDoc = 20;
    ParametrosPecuno()->PermiteVencMenorDtSis = true;
    ParametrosPecuno()->UsarHistorico = ParametrosPecuno()->UsarSerieDocumento = true;
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    qxui::App();
    FAcoes = std::make_unique<TdmPeActions>();
    // tables of subsystems not built yet
    const char* ausentes[][2] = {
        {"FREPASSE",
         "CREATE TABLE FREPASSE (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDLANREPASSE "
         "INTEGER, PRIMARY KEY (CODCOLIGADA, IDLAN))"},
        {"FEMPRESTIMOREL",
         "CREATE TABLE FEMPRESTIMOREL (CODCOLIGADA SMALLINT NOT NULL, IDEMPRESTIMO INTEGER NOT "
         "NULL, IDLAN INTEGER NOT NULL, PRIMARY KEY (CODCOLIGADA, IDEMPRESTIMO, IDLAN))"},
        {"FIRRF",
         "CREATE TABLE FIRRF (CODRECEITA VARCHAR(10) NOT NULL, CODRECEITAOFICIAL VARCHAR(10), ALIQUOTA "
         "NUMERIC(15,4), PRIMARY KEY (CODRECEITA))"}};
    for (const auto& t : ausentes)
      if (!ExisteTabela(Db, QString::fromLatin1(t[0])))
        Exec(t[1]);
    Exec("UPDATE FCFO SET CFOIMOB = 0 WHERE CODCFO = 'C01'");
    FData = PlenorbQX()->GetContextDate();
    PlenorbQX()->SetContextDate(kEmissao.date());
    for (const char* tdo : {"DUP", "NF"})
      Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, TIPOSEQ, SEPARADORSEQ) VALUES (1, :1, 'L', '/')",
           {QString::fromLatin1(tdo)});
    // gross value from the items, net value and entries of the gross value
    for (const auto& [codigo, titulo, texto] :
         {std::tuple{"BRUTO", "Bruto", "KQT * KPU"}, std::tuple{"LIQ", "Líquido", "MVB"},
          std::tuple{"TOT", "Total", "MVL"}, std::tuple{"ZERO", "Nunca", "0"}})
      Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, :2, :3)",
           {QString::fromLatin1(codigo), QString::fromUtf8(titulo), QString::fromLatin1(texto)});
    Condicao(QStringLiteral("01"), QStringLiteral("U"), QStringLiteral("N"), {{100, 3, 30, 30}});
    Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')");
    Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '02', 'Galpão')");
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', 'UN', 1)");
    for (int p : {10, 11, 12})
      Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, ULTIMONIVEL, INATIVO) VALUES (1, :1, :2, "
           "'UN', 1, 0)",
           {p, QStringLiteral("01.%1").arg(p)});
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'A  000000', 41)");
    Venda(QStringLiteral("2.2.01"));
    RegistraEstoque();
    // the program's application object names the engine's database
    FBanco = QXSApplication()->Database();
    FBancoPlenorb = PlenorbQX()->Database;
    QXSApplication()->SetDatabase(Main.get());
    Motor.reset(RegistraFuncoesMovimento());
    Modulo = std::make_unique<TfdmPrepare>();
  }
  void TearDown() override
  {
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

  void Venda(const QString& CodTmv, const QMap<QString, QVariant>& Mudancas = {})
  {
    QMap<QString, QVariant> v{{"EDITARFORMAPAGAMENTO", 0}, {"TIPODOCGERADO", "O"},      {"CODTDOLANNF", "NF"},
                              {"CODTDOLANDUP", "DUP"},     {"BUSCARTIPODOCDUPEM", "T"}, {"NUMERACAOLAN", "F"},
                              {"PAGOURECLAN", 1},          {"DATABASEVENCLAN", "E"},    {"DATAEMISSAOLAN", "E"},
                              {"CODFRMRATEIOLAN", "TOT"},  {"FATURA", 1},               {"FATURAMANUTENCAO", 1},
                              {"EDICAONUMEROMOV", "M"},    {"BUSCARNUMEROMOV", "G"},    {"MASCARANUMEROMOV", "######"},
                              {"EFEITOSALDOA2", "D"},      {"EFEITOSALDOB2", "D"},      {"CODFILIAL", 1},
                              {"CODLOC", "01"},            {"CODFRMBRUTO", "BRUTO"},    {"CODFRMSUBTOTAL", "LIQ"},
                              {"CODFRMLIQUIDO", "LIQ"}};
    for (auto it = Mudancas.cbegin(); it != Mudancas.cend(); ++it)
      v.insert(it.key(), it.value());
    TipoComDireitos(CodTmv, v);
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)", {CodTmv});
    LimpaCachesModulo();
  }

  // A header of the sale for customer C01 on condition "01".
  int Cabecalho(const QString& CodTmv = QStringLiteral("2.2.01"))
  {
    return ::InsereMovimento(CodTmv, QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO"),
                           {QStringLiteral("C01"), 1, QStringLiteral("01"), kEmissao}, false);
  }
  int Item(int IdMov, int IdPrd, double Quantidade, double Preco, const QString& CodTmv = QStringLiteral("2.2.01"))
  {
    return InsereItemMovimento(CodTmv, IdMov, IdPrd, Currency(Quantidade), QStringLiteral("PRECOUNITARIO;CODUND"),
                               {Preco, QStringLiteral("UN")}, false);
  }
  QString Linhas(const QString& Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, Sql, Valores).join(QStringLiteral(" / "));
  }
  double Saldo(int IdPrd, const char* CodLoc = "01")
  {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = :1 AND CODFILIAL = 1 AND "
                                             "CODLOC = :2"),
                          {IdPrd, QLatin1String(CodLoc)}, 0)
        .toDouble();
  }
  int Conta(const QString& Sql, const QVariantList& Valores) { return Valor(Sql, Valores).toInt(); }

  std::unique_ptr<tTFormula> Motor;
  std::unique_ptr<TfdmPrepare> Modulo;

private:
  IMDEstoqueMov* FEstoque = nullptr;
  QDate FData;
  TQXSDatabase* FBanco = nullptr;
  TUserRightProc FDireitos;
  std::unique_ptr<TdmPeActions> FAcoes;
  TDatabase* FBancoPlenorb = nullptr;
};

// A sale of three items with a cost-centre share per item processed in the caller's
// transaction: the header numbered, three entries of the condition, stock out of the
// location; processed again, nothing is booked twice.
TEST_P(Processamento, ProcessesASaleOnceInTheCallersTransaction)
{
  Main->StartTransaction();
  const int id = Cabecalho();
  EXPECT_EQ(Item(id, 10, 2, 50), 1);
  EXPECT_EQ(Item(id, 11, 1, 100), 2);
  EXPECT_EQ(Item(id, 12, 4, 25), 3);
  Modulo->ProcessaMovimento(id, false, true, 0);
  EXPECT_TRUE(Main->InTransaction());
  Main->Commit();

  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMEROMOV, FLAGPROCESSADO, VALORBRUTO, VALORLIQUIDO FROM TMOV WHERE IDMOV "
                                   "= :1"),
                   {id}),
            QStringLiteral("000042 | 1 | 300 | 300"));
  const QString entradas = QStringLiteral("SELECT COUNT(*), SUM(VALORORIGINAL) FROM FLAN WHERE IDMOV = :1");
  EXPECT_EQ(Linhas(entradas, {id}), QStringLiteral("3 | 300"));
  EXPECT_EQ(Saldo(10), -2);
  EXPECT_EQ(Saldo(11), -1);
  EXPECT_EQ(Saldo(12), -4);

  Main->StartTransaction();
  Modulo->ProcessaMovimento(id, false, true, 0);
  Main->Commit();
  EXPECT_EQ(Linhas(entradas, {id}), QStringLiteral("3 | 300"));
  EXPECT_EQ(Saldo(10), -2);
  EXPECT_EQ(Saldo(12), -4);
}

// Each check refuses the movement; after the caller's rollback nothing of it is left.
TEST_P(Processamento, EachRefusalLeavesNothingAfterRollback)
{
  Venda(QStringLiteral("2.2.02"), {{"ACEITAITMQTDEZERO", 0}});
  Venda(QStringLiteral("2.2.03"), {{"CODFRMCONSISTEITEM", "ZERO"}});
  const struct {
    const char* Nome;
    const char* Tipo;
    double Quantidade;  // < 0: no item
    int IdMovCtrc;
    QString Mensagem;
  } casos[] = {
      {"no items", "2.2.01", -1, 0, QStringLiteral("Não é Possível Incluir Movimento sem Itens")},
      {"zero quantity", "2.2.02", 0, 0, QStringLiteral("Quantidade do item 1 preenchimento obrigatório.")},
      {"item consistency formula", "2.2.03", 1, 0, QStringLiteral("Item inconsistente: Fórmula ZERO - Nunca")},
      {"freight bill without freight", "2.2.01", 1, 77,
       QStringLiteral("Não foi indicado um valor de rateio do frete de Conhecimento de Transporte")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString tipo = QLatin1String(c.Tipo);
    Main->StartTransaction();
    int id = 0;
    const QString erro = Erro([&] {
      id = Cabecalho(tipo);
      if (c.Quantidade >= 0)
        Item(id, 10, c.Quantidade, 10, tipo);
      Modulo->ProcessaMovimento(id, false, true, c.IdMovCtrc);
    });
    Main->Rollback();
    EXPECT_EQ(erro, c.Mensagem);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1"), {id}), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}), 0);
    EXPECT_EQ(Saldo(10), 0);
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(Processamento);
