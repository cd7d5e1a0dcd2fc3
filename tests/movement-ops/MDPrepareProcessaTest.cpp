// Movements created by program and processed: items, shares, entries, stock and number
// in the caller's transaction, and each refusal leaving nothing once it rolls back.
#include "TabelasAusentes.h"
#include "FinanceiroMovFixture.h"
#include "LinhasConsulta.h"
#include "MDEstoqueInterface.h"
#include "MDFORMUL.h"
#include "MDMovHistorico.h"
#include "MDParametros.h"
#include "MDPrepare.h"
#include "MDRegistroEstoque.h"
#include "PEmActions.h"
#include "PlenorbQX.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/postgresql/PgBackend.h"
#include "QXSAutoInc.h"
#include "RastroSqlite.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <functional>
#include <tuple>
#include <vector>

namespace {

const QDateTime kEmissao(QDate(2024, 6, 3), QTime(0, 0));

// A sale type that bills (three monthly instalments of document type "DUP"), moves stock
// out of branch 1, location "01", and is numbered by the processing from series "A".
class Processamento : public FinanceiroMovDb {
protected:
  // Active cost centres taking entries, each code its own name and short code.
  void CentrosDeCusto(std::initializer_list<const char*> Codigos)
  {
    for (const char* c : Codigos)
      Exec(
          "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO, PERMITELANC) VALUES (1, :1, :2, :3, "
          "'T', 'T')",
          {QLatin1String(c), QLatin1String(c), QLatin1String(c)});
  }
  // A trigger QX_<Nome> run before Quando (as "INSERT ON TMOVRATCCU") for each row where
  // Condicao holds: it refuses the row with Mensagem, or with none leaves it unwritten.
  void Gatilho(const char* Nome, const char* Quando, const char* Condicao, const char* Mensagem = nullptr)
  {
    const QString n = QString::fromLatin1(Nome), q = QString::fromLatin1(Quando), c = QString::fromLatin1(Condicao);
    const QString m = QString::fromLatin1(Mensagem ? Mensagem : "");
    if (IsPostgreSQL()) {
      Exec(QStringLiteral("CREATE FUNCTION QX_%1() RETURNS trigger AS $$ BEGIN %2; END; $$ LANGUAGE plpgsql")
               .arg(n, Mensagem ? QStringLiteral("RAISE EXCEPTION '%1'").arg(m) : QStringLiteral("RETURN NULL")));
      Exec(
          QStringLiteral("CREATE TRIGGER QX_%1 BEFORE %2 FOR EACH ROW WHEN (%3) EXECUTE FUNCTION QX_%1()").arg(n, q, c));
    } else
      Exec(QStringLiteral("CREATE TRIGGER QX_%1 BEFORE %2 WHEN %3 BEGIN SELECT %4; END")
               .arg(n, q, c, Mensagem ? QStringLiteral("RAISE(ABORT, '%1')").arg(m) : QStringLiteral("RAISE(IGNORE)")));
  }
  // Processes movement Id, which must fail when Falha: as a row changed by another user
  // (UpdateFailed), or with Texto in its message when given. Either way nothing is left waiting
  // to be sent.
  void ProcessaFalhando(int Id, bool Falha, const char* Texto = nullptr)
  {
    try {
      Modulo->ProcessaMovimento(Id, false, true, 0);
      EXPECT_FALSE(Falha);
    } catch (const Exception& e) {
      EXPECT_TRUE(Falha) << e.what();
      if (Texto) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QLatin1String(Texto)), -1) << e.what();
      } else {
        const auto* db = dynamic_cast<const EDBEngineError*>(&e);
        ASSERT_NE(db, nullptr) << e.what();
        EXPECT_EQ(db->ErrorCode(), DbiErr::UpdateFailed) << e.what();
      }
    }
    if (auto* pg = dynamic_cast<TPgBackend*>(Main->Backend())) {
      EXPECT_EQ(pg->WaitingWrites(), 0);
    }
  }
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
    ParametrosPecuno()->UsarCCusto = true;
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    qxui::App();
    FAcoes = std::make_unique<TdmPeActions>();
    GaranteTabelasAusentesLancamento(Db);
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
      Exec(
          "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, ULTIMONIVEL, INATIVO) VALUES (1, :1, :2, "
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
    QMap<QString, QVariant> v{{"EDITARFORMAPAGAMENTO", 0},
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
  // A sale of CodTmv of two items (40 and Segundo) whose shares go wholly to CCusto1 and to "A",
  // after a first one processed and taken back: the module's first movement tells the columns
  // of its datasets. The transaction stays open.
  int VendaComRateiosDeItem(const QString& CodTmv, double Segundo, const QString& CCusto1)
  {
    const auto venda = [&] {
      const int id = Cabecalho(CodTmv);
      Item(id, 10, 1, 40, CodTmv);
      Item(id, 11, 1, Segundo, CodTmv);
      InsereRateioCCustoItem(id, 1, CCusto1, Currency(100), false, CodTmv);
      InsereRateioCCustoItem(id, 2, QStringLiteral("A"), Currency(100), false, CodTmv);
      return id;
    };
    Main->StartTransaction();
    Modulo->ProcessaMovimento(venda(), false, true, 0);
    Main->Rollback();
    Main->StartTransaction();
    return venda();
  }
  QString Linhas(const QString& Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, Sql, Valores).join(QStringLiteral(" / "));
  }
  double Saldo(int IdPrd, const char* CodLoc = "01")
  {
    return ExecSQLValorDB(Db,
                          QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = :1 AND CODFILIAL = 1 AND "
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
  // the rows written by key while just inserted; afterwards every write compares them whole again
  const auto todosComparados = [&] {
    for (TQXSQuery* q : Modulo->DataSetsMovimento())
      if (q->UpdateMode != upWhereAll)
        return false;
    return true;
  };
  EXPECT_TRUE(todosComparados());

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
  EXPECT_TRUE(todosComparados());
  EXPECT_EQ(Linhas(entradas, {id}), QStringLiteral("3 | 300"));
  EXPECT_EQ(Saldo(10), -2);
  EXPECT_EQ(Saldo(12), -4);
}

// Sales processed one after another by one module, one of them refused while its entries
// are saved (its customer made inactive in its transaction): each sale's entries are its
// own, in count, value, number and party.
TEST_P(Processamento, SalesInARowKeepNothingOfEachOther)
{
  Condicao(QStringLiteral("02"), QStringLiteral("U"), QStringLiteral("N"), {{100, 2, 15, 15}});
  const auto venda = [&](const char* Cpg, double Preco, bool Inativo = false) {
    Main->StartTransaction();
    const int id = ::InsereMovimento(QStringLiteral("2.2.01"), QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO"),
                                     {QStringLiteral("C01"), 1, QLatin1String(Cpg), kEmissao}, false);
    Item(id, 10, 1, Preco);
    Item(id, 11, 2, Preco);
    if (Inativo)
      ExecSQLCommand(QStringLiteral("UPDATE FCFO SET ATIVO = 0 WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'"), {});
    const QString erro = Erro([&] { Modulo->ProcessaMovimento(id, false, true, 0); });
    if (erro.isEmpty())
      Main->Commit();
    else
      Main->Rollback();
    return std::pair{id, erro};
  };
  const QString entradas = QStringLiteral(
      "SELECT L.CODCFO, L.VALORORIGINAL, L.NUMERODOCUMENTO, M.NUMEROMOV FROM FLAN L JOIN TMOV M ON M.CODCOLIGADA = "
      "L.CODCOLIGADA AND M.IDMOV = L.IDMOV WHERE L.IDMOV = :1 ORDER BY L.NUMERODOCUMENTO");
  const auto [a, erroA] = venda("01", 100);
  EXPECT_EQ(erroA, QString());
  EXPECT_EQ(Linhas(entradas, {a}), QStringLiteral("C01 | 100 | 000042/A | 000042 / C01 | 100 | 000042/B | 000042 / "
                                                  "C01 | 100 | 000042/C | 000042"));
  const auto [b, erroB] = venda("02", 10);
  EXPECT_EQ(erroB, QString());
  EXPECT_EQ(Linhas(entradas, {b}), QStringLiteral("C01 | 15 | 000043/A | 000043 / C01 | 15 | 000043/B | 000043"));
  const auto [c, erroC] = venda("02", 10, true);
  EXPECT_EQ(erroC, QStringLiteral("O Cli/For C01  está inativo."));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {c}), 0);
  const auto [d, erroD] = venda("01", 20);
  EXPECT_EQ(erroD, QString());
  EXPECT_EQ(Linhas(entradas, {d}), QStringLiteral("C01 | 20 | 000044/A | 000044 / C01 | 20 | 000044/B | 000044 / "
                                                  "C01 | 20 | 000044/C | 000044"));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN"), {}), 8);
}

// The party's row the entries' generation reads is read with the header's party when the
// processing follows the module's own routines in the transaction: the entries are those of a
// sale whose generation read the party itself. A write of anyone else between the routines (a
// fixed due day given to the customer before an item or after the items) makes the generation
// read the party again, and the instalments fall due on that day; so do they when the day is
// given between two sales, and a customer made inactive then is refused.
TEST_P(Processamento, PartyReadWithTheHeaderServesTheEntries)
{
  static const QRegularExpression leitura(QStringLiteral("^select c\\.optantepelosimples\\b.*\\bqx_diasfixos\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  const char* const alheia = "UPDATE FCFO SET NOMEFANTASIA = NOMEFANTASIA WHERE CODCFO = 'C01'";
  const char* const diaFixo =
      "INSERT INTO TDIASFIXOSVENCFO (CODCOLIGADA, CODCOLCFO, CODCFO, DIA) VALUES (1, 1, 'C01', 15)";
  const char* const inativo = "UPDATE FCFO SET ATIVO = 0 WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'";
  const QString semDia = QStringLiteral("03/07/2024 / 02/08/2024 / 01/09/2024");
  const QString noDia = QStringLiteral("15/07/2024 / 15/08/2024 / 15/09/2024");
  enum TQuando { kNunca, kAntesDoItem, kDepoisDosItens, kAntesDaVenda };
  const struct {
    const char* Nome;
    TQuando Quando;
    const char* Escrita;
    int Leituras;  // SQLite: the generation's own reads of the party
    QString Vencimentos;  // empty: the sale refused as the customer's
  } casos[] = {
      {"só as rotinas do módulo", kNunca, nullptr, 0, semDia},
      {"outra escrita depois dos itens", kDepoisDosItens, alheia, 1, semDia},
      {"dia fixo antes de um item", kAntesDoItem, diaFixo, 1, noDia},
      {"dia fixo depois dos itens", kDepoisDosItens, diaFixo, 1, noDia},
      {"dia fixo entre duas vendas", kAntesDaVenda, diaFixo, 0, noDia},
      {"inativo entre duas vendas", kAntesDaVenda, inativo, 0, QString()},
  };
  // every column of the entries but their identifiers and creation
  const auto semIdentificadores = [&](int Id) {
    static const QStringList fora{QStringLiteral("IDLAN"),           QStringLiteral("IDMOV"),
                                  QStringLiteral("NUMERODOCUMENTO"), QStringLiteral("DATACRIACAO"),
                                  QStringLiteral("HORACRIACAO"),     QStringLiteral("DATAALTERACAO"),
                                  QStringLiteral("RECMODIFIEDON")};
    QStringList linhas;
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE IDMOV = :1 ORDER BY DATAVENCIMENTO"), {Id});
    for (; !q->Eof(); q->Next()) {
      QStringList l;
      for (int i = 0; i < q->FieldCount(); ++i)
        if (!fora.contains(q->Fields(i)->FieldName, Qt::CaseInsensitive))
          l << q->Fields(i)->FieldName + u'=' + q->Fields(i)->AsString();
      linhas << l.join(u',');
    }
    return linhas;
  };
  QHash<QString, QStringList> esperadas;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("UPDATE FCFO SET ATIVO = 1 WHERE CODCFO = 'C01'");
    Exec("DELETE FROM TDIASFIXOSVENCFO");
    if (c.Quando == kAntesDaVenda)
      Exec(c.Escrita);
    Main->StartTransaction();
    const int id = Cabecalho();
    if (c.Quando == kAntesDoItem)
      ExecSQLCommand(QLatin1String(c.Escrita), {});
    Item(id, 10, 1, 30);
    Item(id, 11, 2, 20);
    if (c.Quando == kDepoisDosItens)
      ExecSQLCommand(QLatin1String(c.Escrita), {});
    int leituras = 0;
    bool rastreado = false;
    QString erro;
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      erro = Erro([&] { Modulo->ProcessaMovimento(id, false, true, 0); });
      leituras = rastro.Conta(leitura);
      rastreado = rastro.Ativo();
    }
    if (rastreado) {
      EXPECT_EQ(leituras, c.Leituras);
    }
    if (c.Vencimentos.isEmpty()) {
      EXPECT_EQ(erro, QStringLiteral("O Cli/For C01  está inativo."));
      Main->Rollback();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
      continue;
    }
    ASSERT_EQ(erro, QString());
    Main->Commit();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT DATAVENCIMENTO FROM FLAN WHERE IDMOV = :1 ORDER BY DATAVENCIMENTO"), {id}),
              c.Vencimentos);
    const QStringList escritas = semIdentificadores(id);
    EXPECT_EQ(escritas.size(), 3);
    if (!esperadas.contains(c.Vencimentos))
      esperadas.insert(c.Vencimentos, escritas);
    else
      EXPECT_EQ(escritas, esperadas.value(c.Vencimentos));
  }
  Exec("DELETE FROM TDIASFIXOSVENCFO");
}

// A sale numbered by its processing with a second number: both from their counters, the
// entries' documents of the number, and the header and its type not read again for it.
TEST_P(Processamento, NumbersFromTheHeaderItHolds)
{
  Venda(QStringLiteral("2.2.02"), {{"SEGNUMSEQUENCIAL", "G"}});
  Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', '%SN000000', 7)");
  Main->StartTransaction();
  const int id = Cabecalho(QStringLiteral("2.2.02"));
  Item(id, 10, 2, 50, QStringLiteral("2.2.02"));
  // the numbering's read of the header joined with its type (SQLite traces the statements)
  static const QRegularExpression leitura(QStringLiteral("from\\s+tmov\\b.*\\bjoin\\s+ttmv\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  int lidas = 0;
  {
    qxtest::TRastroSqlite rastro(DefaultConnection());
    Modulo->ProcessaMovimento(id, false, true, 0);
    Main->Commit();
    lidas = rastro.Conta(leitura);
  }
  EXPECT_EQ(lidas, 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMEROMOV, SEGUNDONUMERO, NAONUMERADO, FLAGPROCESSADO, STATUS FROM TMOV "
                                  "WHERE IDMOV = :1"),
                   {id}),
            QStringLiteral("000042 | 8 | <nulo> | 1 | F"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMERODOCUMENTO FROM FLAN WHERE IDMOV = :1 ORDER BY NUMERODOCUMENTO"), {id}),
            QStringLiteral("000042/A / 000042/B / 000042/C"));
  // the stored header read when the module holds none gives the same
  Main->StartTransaction();
  const int outro = Cabecalho(QStringLiteral("2.2.02"));
  Item(outro, 10, 2, 50, QStringLiteral("2.2.02"));
  Modulo->NumeraMovimento(outro, true, true);
  Main->Commit();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMEROMOV, SEGUNDONUMERO, NAONUMERADO FROM TMOV WHERE IDMOV = :1"), {outro}),
            QStringLiteral("000043 | 9 | <nulo>"));
}

// On PostgreSQL the series counter of a sale's number is drawn in the stock sequence's statement
// when the stock pass draws a sequence and the counter's row exists; a header holding a sequence
// already leaves the draw to the numbering, and so does a counter missing (its message, nothing
// left) or at the largest value (the overflow). On SQLite, where a statement is no round trip, the
// numbering draws it each time. Each way the number and the sequence are those of their counters,
// each advanced once.
TEST_P(Processamento, NumbersCounterDrawnWithTheStockSequence)
{
  // SQLite: the statement before the number's write is the numbering's draw of its counter
  static const QRegularExpression numero(QStringLiteral("^update\\s+tmov\\s+set\\s+numeromov\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression contador(QStringLiteral("^update\\s+gautoinc\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
  // PostgreSQL: the runs of the statement drawing several counters, on the main connection
  const auto juntos = [&] {
    return ExecSQLValorDB(Main.get(),
                          QStringLiteral("SELECT COALESCE(SUM(GENERIC_PLANS + CUSTOM_PLANS), 0) FROM "
                                         "PG_PREPARED_STATEMENTS WHERE STATEMENT LIKE 'WITH L AS (SELECT CODCOLIGADA, "
                                         "CODAUTOINC FROM GAUTOINC%'"),
                          {}, 0)
        .toInt();
  };
  const QString valor =
      QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = :1");
  const struct {
    const char* Caso;
    const char* Serie;  // the series counter's value before (nullptr: no row)
    bool Sequencia;  // the header holds a stock sequence
    int Juntos;  // PostgreSQL: runs of the statement drawing several counters
    const char* Numero;  // empty: the processing fails with Erro
    const char* Erro;
  } casos[] = {
      {"counter at 41", "41", false, 1, "000042", ""},
      {"counter at NULL", "NULL", false, 1, "000001", ""},
      {"header holding a sequence", "41", true, 0, "000042", ""},
      {"no counter", nullptr, false, 1, "", "O contador sequencial geral da série A não está inicializado."},
      {"counter at the largest value", "2147483647", false, 1, "", "Estouro de capacidade de inteiro"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Exec("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'A  000000'");
    if (c.Serie)
      Exec(QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', "
                          "'A  000000', %1)")
               .arg(QLatin1String(c.Serie)));
    const int antes = Valor(valor, {QStringLiteral("SEQUENCIALESTOQUE")}).toInt();
    Main->StartTransaction();
    const int id = Cabecalho();
    Item(id, 10, 2, 50);
    Item(id, 11, 1, 100);
    if (c.Sequencia)
      ExecSQLCommand(QStringLiteral("UPDATE TMOV SET SEQUENCIALESTOQUE = 7 WHERE CODCOLIGADA = 1 AND IDMOV = :1"),
                     {id});
    const int juntosAntes = IsPostgreSQL() ? juntos() : 0;
    QString erro;
    int antesDoNumero = -1;  // SQLite: whether a counter's draw goes right before the number's write
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      erro = Erro([&] { Modulo->ProcessaMovimento(id, false, true, 0); });
      const std::vector<QString> comandos = rastro.SemControle();
      for (size_t i = 1; i < comandos.size(); ++i)
        if (numero.match(comandos[i]).hasMatch())
          antesDoNumero = contador.match(comandos[i - 1]).hasMatch() ? 1 : 0;
    }
    if (IsPostgreSQL()) {
      EXPECT_EQ(juntos() - juntosAntes, c.Juntos);
    }
    if (!*c.Numero) {
      EXPECT_NE(erro.indexOf(QString::fromUtf8(c.Erro)), -1) << erro.toStdString();
      Main->Rollback();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GAUTOINC WHERE CODAUTOINC = 'A  000000'"), {}),
                c.Serie ? 1 : 0);
      continue;
    }
    ASSERT_EQ(erro, QString());
    Main->Commit();
    if (!IsPostgreSQL()) {
      EXPECT_EQ(antesDoNumero, 1);
    }
    const int sequencia = c.Sequencia ? 7 : antes + 1;
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMEROMOV, SEQUENCIALESTOQUE, FLAGPROCESSADO FROM TMOV WHERE IDMOV = :1"),
                     {id}),
              QStringLiteral("%1 | %2 | 1").arg(QLatin1String(c.Numero)).arg(sequencia));
    EXPECT_EQ(Valor(valor, {QStringLiteral("A  000000")}).toInt(), QString::fromLatin1(c.Numero).toInt());
    EXPECT_EQ(Valor(valor, {QStringLiteral("SEQUENCIALESTOQUE")}).toInt(), c.Sequencia ? antes : antes + 1);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMERODOCUMENTO FROM FLAN WHERE IDMOV = :1 ORDER BY NUMERODOCUMENTO"),
                     {id}),
              QStringLiteral("%1/A / %1/B / %1/C").arg(QLatin1String(c.Numero)));
  }
}

// A sale's first processing writes its header once for the calculation's values and the entries'
// marks and once for its processed mark (with its number, or without) and stock sequence, and
// renumbers its entries alike in one statement; an entry whose columns differ from the others'
// (an accounting number of its own) makes each entry written alone. Each way, the stored header
// and entries are those of the sale.
TEST_P(Processamento, HeaderWrittenOnceAndEntriesRenumberedTogether)
{
  // a write of the header's values or of its marks, and one of both
  static const QRegularExpression cabecalho(QStringLiteral(
                                                "^update\\s+tmov\\s+set\\b.*\\b(valorbruto|idmovlctpecuno)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression marcas(
      QStringLiteral("^update\\s+tmov\\s+set\\b(?=.*\\bvalorbruto\\b)(?=.*\\bidmovlctpecuno\\b)"),
      QRegularExpression::CaseInsensitiveOption);
  // the stock sequence goes with the processing's marks, numbered or not
  static const QRegularExpression sequencia(QStringLiteral("^update\\s+tmov\\s+set\\s+sequencialestoque\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression documentos(QStringLiteral("^update\\s+flan\\s+set\\s+numerodocumento\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
  const QString lidos = QStringLiteral(
      "SELECT NUMEROMOV, FLAGPROCESSADO, STATUS, VALORBRUTO, VALORLIQUIDO, GEROUFATURA, NUMEROLCTGERADO, "
      "NUMEROLCTABERTO, CASE WHEN IDMOVLCTPECUNO = IDMOV THEN 'id' END, CODUSUARIO, SEQUENCIALESTOQUE FROM TMOV WHERE "
      "IDMOV = :1");
  const QString entradas = QStringLiteral(
      "SELECT NUMERODOCUMENTO, SERIEDOCUMENTO, NUMEROCONTABIL, VALORORIGINAL, DATAEMISSAO FROM FLAN WHERE IDMOV = :1 "
      "ORDER BY DATAVENCIMENTO");
  struct TCaso {
    bool Contabil;
    int Documentos;
    const char* Entradas;
  };
  const TCaso casos[] = {
      {false, 1,
       "000042/A | A | <nulo> | 100 | 03/06/2024 / 000042/B | A | <nulo> | 100 | 03/06/2024 / 000042/C | A | <nulo> | "
       "100 | 03/06/2024"},
      {true, 3,
       "000043/A | A | <nulo> | 100 | 03/06/2024 / 000043/B | A | 000043/B | 100 | 03/06/2024 / 000043/C | A | "
       "<nulo> | 100 | 03/06/2024"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Contabil ? "accounting number" : "entries alike");
    Main->StartTransaction();
    const int id = Cabecalho();
    Item(id, 10, 2, 50);
    Item(id, 11, 1, 200);
    int escritasCabecalho = -1, escritasMarcas = -1, escritasDocumentos = -1, escritasSequencia = -1;
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      Modulo->ProcessaMovimento(id, false, !c.Contabil, 0);
      if (c.Contabil) {
        ExecSQLCommand(QStringLiteral("UPDATE FLAN SET NUMEROCONTABIL = 'X' WHERE IDLAN = (SELECT MIN(IDLAN) + 1 "
                                      "FROM FLAN WHERE IDMOV = :1)"),
                       {id});
        Modulo->NumeraMovimento(id, true, true);
      }
      Main->Commit();
      if (rastro.Ativo()) {
        escritasCabecalho = rastro.Conta(cabecalho);
        escritasMarcas = rastro.Conta(marcas);
        escritasDocumentos = rastro.Conta(documentos);
        escritasSequencia = rastro.Conta(sequencia);
      }
    }
    if (escritasCabecalho >= 0) {
      EXPECT_EQ(escritasCabecalho, 1);
      EXPECT_EQ(escritasMarcas, 1);
      EXPECT_EQ(escritasDocumentos, c.Documentos);
      EXPECT_EQ(escritasSequencia, 0);
    }
    EXPECT_EQ(Linhas(lidos, {id}),
              QStringLiteral("%1 | 1 | F | 300 | 300 | 0 | 3 | 3 | id | %2 | %3")
                  .arg(c.Contabil ? QStringLiteral("000043") : QStringLiteral("000042"), PlenorbQX()->CodUsuario,
                       c.Contabil ? QStringLiteral("2") : QStringLiteral("1")));
    EXPECT_EQ(Linhas(entradas, {id}), QString::fromLatin1(c.Entradas));
  }
}

// The items' service value the processing sets to zero: the items read without one are written
// by one statement, an item holding another value makes each item written alone as before, and
// items already at zero are not written; every item holds zero afterwards, processed again too.
// For a movement the module inserted in the transaction, the value written together goes in the
// stock pass's write of those items' values; a type that moves no stock writes it alone.
TEST_P(Processamento, ItemsServiceValueWrittenTogether)
{
  static const QRegularExpression escrita(QStringLiteral("^update\\s+titmmov\\s+set\\s.*\\bvalserviconfe\\s*="),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression itens(QStringLiteral("^update\\s+titmmov\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  Venda(QStringLiteral("2.2.09"), {{"EFEITOSALDOA2", QVariant()}, {"EFEITOSALDOB2", QVariant()}});
  const QVariant nulo;
  const struct {
    const char* Nome;
    QVariantList Antes;
    const char* Tipo;
    int Escritas;  // SQLite: statements setting the value
    int Itens;  // and writing the items at all
  } casos[] = {
      {"todos nulos", {nulo, nulo, nulo}, "2.2.01", 1, 1},
      {"um já zero", {0, nulo, nulo}, "2.2.01", 1, 2},
      {"um com outro valor", {nulo, 5, nulo}, "2.2.01", 3, 4},
      {"todos zero", {0, 0, 0}, "2.2.01", 0, 1},
      {"todos nulos, sem estoque", {nulo, nulo, nulo}, "2.2.09", 1, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString tipo = QLatin1String(c.Tipo);
    Main->StartTransaction();
    const int id = Cabecalho(tipo);
    for (int p = 0; p < 3; ++p) {
      Item(id, 10 + p, p + 1, 10, tipo);
      ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET VALSERVICONFE = :1 WHERE IDMOV = :2 AND NSEQITMMOV = :3"),
                     {c.Antes.at(p), id, p + 1});
    }
    int escritas = 0, itensEscritos = 0;
    bool rastreado = false;
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      Modulo->ProcessaMovimento(id, false, true, 0);
      escritas = rastro.Conta(escrita);
      itensEscritos = rastro.Conta(itens);
      rastreado = rastro.Ativo();
    }
    Main->Commit();
    if (rastreado) {
      EXPECT_EQ(escritas, c.Escritas);
      EXPECT_EQ(itensEscritos, c.Itens);
    }
    const QString valores = QStringLiteral(
        "SELECT NSEQITMMOV, VALSERVICONFE FROM TITMMOV WHERE IDMOV = :1 AND VALSERVICONFE IS NOT NULL ORDER BY "
        "NSEQITMMOV");
    EXPECT_EQ(Linhas(valores, {id}), QStringLiteral("1 | 0 / 2 | 0 / 3 | 0"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT VALORBRUTO, FLAGPROCESSADO FROM TMOV WHERE IDMOV = :1"), {id}),
              QStringLiteral("60 | 1"));
    Main->StartTransaction();
    Modulo->ProcessaMovimento(id, false, true, 0);
    Main->Commit();
    EXPECT_EQ(Linhas(valores, {id}), QStringLiteral("1 | 0 / 2 | 0 / 3 | 0"));
  }
}

// An item inserted in the transaction open has its complement's row, its key, written with it:
// every item has one; a complement row the database refuses fails that item's own insertion, and
// the rollback leaves nothing of the sale.
TEST_P(Processamento, ItemAndItsComplementRowWrittenTogether)
{
  const QString chaves = QStringLiteral(
      "SELECT I.NSEQITMMOV AS ITEM, C.NSEQITMMOV AS COMPL FROM TITMMOV I LEFT JOIN TITMMOVCOMPL C ON C.CODCOLIGADA = "
      "I.CODCOLIGADA AND "
      "C.IDMOV = I.IDMOV AND C.NSEQITMMOV = I.NSEQITMMOV WHERE I.IDMOV = :1 ORDER BY I.NSEQITMMOV");
  Main->StartTransaction();
  const int id = Cabecalho();
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(Item(id, 10 + p, 1, 10), p + 1);
  EXPECT_EQ(LinhasConsulta(Main.get(), chaves, {id}).join(QStringLiteral(" / ")),
            QStringLiteral("1 | 1 / 2 | 2 / 3 | 3"));
  Main->Commit();
  EXPECT_EQ(Linhas(chaves, {id}), QStringLiteral("1 | 1 / 2 | 2 / 3 | 3"));

  Gatilho("RECUSA_COMPL", "INSERT ON TITMMOVCOMPL", "NEW.NSEQITMMOV = 2", "complemento recusado");
  Main->StartTransaction();
  const int recusada = Cabecalho();
  EXPECT_EQ(Item(recusada, 10, 1, 10), 1);
  EXPECT_NE(Erro([&] { Item(recusada, 11, 1, 10); }).indexOf(QLatin1String("complemento recusado")), -1);
  Main->Rollback();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {recusada}), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOVCOMPL WHERE IDMOV = :1"), {recusada}), 0);
}

// The items' service values written together where a row is left unwritten (as one another user
// changed): the processing fails as the row changed by another user, with nothing left waiting to
// be sent and nothing of the sale after the rollback; the sales whose rows are all written are
// processed.
TEST_P(Processamento, ItemsWrittenTogetherShortOfARowFailTheProcessing)
{
  Gatilho("PULA_ITEM", "UPDATE OF VALSERVICONFE ON TITMMOV", "NEW.IDPRD = 11");
  for (const int segundo : {10, 11, 10}) {
    SCOPED_TRACE(segundo);
    const bool pulado = segundo == 11;
    Main->StartTransaction();
    const int id = Cabecalho();
    Item(id, 10, 1, 10);
    Item(id, segundo, 1, 10);
    ProcessaFalhando(id, pulado);
    if (pulado) {
      Main->Rollback();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
    } else {
      Main->Commit();
      EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMMOV, VALSERVICONFE FROM TITMMOV WHERE IDMOV = :1 ORDER BY "
                                      "NSEQITMMOV"),
                       {id}),
                QStringLiteral("1 | 0 / 2 | 0"));
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1 AND FLAGPROCESSADO = 1"), {id}), 1);
    }
  }
}

// The movement taxes of a sale: rows read without base and value written by one statement, each
// with its own values; processed again after an item changed, the rows that hold values are
// written alone, compared as read; the values of each tax right both times.
TEST_P(Processamento, MovementTaxesWrittenTogether)
{
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA) VALUES (1, 'TA', 'C', 0), (1, 'TB', 'T', "
      "4), (1, 'TC', 'C', 0)");
  Venda(QStringLiteral("2.2.03"), {{"USATRBMOV", 1}});
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, ALIQUOTATRIBUTO, "
      "NUMEROSEQUENCIAL, CODFRMBCTRIBUTO) VALUES (1, '2.2.03', 'TA', 'M', 'C', 18, 1, 'LIQ'), (1, '2.2.03', 'TB', "
      "'M', 'T', 0, 2, 'LIQ'), (1, '2.2.03', 'TC', 'M', 'C', 3, 3, 'LIQ')");
  LimpaCachesModulo();
  static const QRegularExpression escrita(QStringLiteral("^update\\s+ttrbmov\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QString tributos = QStringLiteral(
      "SELECT CODTRB, ALIQUOTA, BASEDECALCULO, BASEDECALCULOCALCULADA, VALOR FROM TTRBMOV WHERE IDMOV = :1 AND "
      "NSEQITMMOV = 0 ORDER BY CODTRB");
  const auto processa = [&](int Id) {
    qxtest::TRastroSqlite rastro(DefaultConnection());
    Main->StartTransaction();
    Modulo->ProcessaMovimento(Id, false, true, 0);
    Main->Commit();
    return rastro.Ativo() ? rastro.Conta(escrita) : -1;
  };
  Main->StartTransaction();
  const int id = ::InsereMovimento(QStringLiteral("2.2.03"), QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO"),
                                   {QStringLiteral("C01"), 1, QStringLiteral("01"), kEmissao}, true);
  Item(id, 10, 2, 50, QStringLiteral("2.2.03"));
  Item(id, 11, 1, 200, QStringLiteral("2.2.03"));
  Main->Commit();
  const int primeira = processa(id);
  if (primeira >= 0) {
    EXPECT_EQ(primeira, 1);
  }
  EXPECT_EQ(Linhas(tributos, {id}),
            QStringLiteral("TA | 18 | 300 | 300 | 54 / TB | 4 | 300 | 300 | 12 / TC | 3 | 300 | 300 | 9"));
  ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET QUANTIDADE = 3 WHERE IDMOV = :1 AND NSEQITMMOV = 1"), {id});
  const int segunda = processa(id);
  if (segunda >= 0) {
    EXPECT_EQ(segunda, 3);
  }
  EXPECT_EQ(Linhas(tributos, {id}),
            QStringLiteral("TA | 18 | 350 | 350 | 63 / TB | 4 | 350 | 350 | 14 / TC | 3 | 350 | 350 | 10,5"));
}

// The document type's row a sale's items read in the transaction still open serves its processing
// (its checks and its entries) without a read of its own; a stored sale processed in a later
// transaction reads it once.
TEST_P(Processamento, DocumentTypeItsItemsReadServesTheProcessing)
{
  // alone, or with whether the item complement has defaults and the first item's product
  static const QRegularExpression leitura(
      QStringLiteral("^select (p\\.idprd as p_achado, .*)?(t\\.codtdo as t_achado, )?(t\\.)?edevolucao\\b.*\\b("
                     "from|join)\\s+ftdo\\b"),
      QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const QString parcelas =
      QStringLiteral("SELECT COUNT(*), SUM(VALORORIGINAL), MIN(CODTDO) FROM FLAN WHERE IDMOV = :1");
  Main->StartTransaction();
  rastro.Zera();
  const int id = Cabecalho();
  Item(id, 10, 2, 50);
  Item(id, 11, 1, 20);
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.Conta(leitura), 1);
  }
  rastro.Zera();
  Modulo->ProcessaMovimento(id, false, true, 0);
  Main->Commit();
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.Conta(leitura), 0);
  }
  EXPECT_EQ(Linhas(parcelas, {id}), QStringLiteral("3 | 120 | DUP"));

  // a sale stored by an earlier transaction is processed with the row read for it
  Main->StartTransaction();
  const int guardada = Cabecalho();
  Item(guardada, 10, 1, 30);
  Main->Commit();
  Main->StartTransaction();
  rastro.Zera();
  Modulo->ProcessaMovimento(guardada, false, true, 0);
  Main->Commit();
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.Conta(leitura), 1);
  }
  EXPECT_EQ(Linhas(parcelas, {guardada}), QStringLiteral("3 | 30 | DUP"));
}

// The formulas the type names are read in one statement for a processing, each as its own
// read would find it; a text changed before the next processing is the one it calculates with.
TEST_P(Processamento, FormulasTheTypeNamesReadTogether)
{
  static const QRegularExpression leitura(QStringLiteral("\\bfrom\\s+gformula\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  // the type's consistency formulas are read in that same statement
  static const QRegularExpression consistencia(QStringLiteral("\\bfrom\\s+zformulatmv\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
  int lidas = 0, lidasConsistencia = 0;
  bool rastreado = false;
  const QString parcelas = QStringLiteral("SELECT COUNT(*), SUM(VALORORIGINAL) FROM FLAN WHERE IDMOV = :1");
  const auto venda = [&] {
    Main->StartTransaction();
    const int id = Cabecalho();
    Item(id, 10, 2, 50);
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      Modulo->ProcessaMovimento(id, false, true, 0);
      lidas = rastro.Conta(leitura);
      lidasConsistencia = rastro.Conta(consistencia);
      rastreado = rastro.Ativo();
    }
    Main->Commit();
    return id;
  };
  const int primeira = venda();
  if (rastreado) {
    EXPECT_EQ(lidas, 1);
    EXPECT_EQ(lidasConsistencia, 1);
  }
  EXPECT_EQ(Linhas(parcelas, {primeira}), QStringLiteral("3 | 100"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT VALORBRUTO, VALORLIQUIDO FROM TMOV WHERE IDMOV = :1"), {primeira}),
            QStringLiteral("100 | 100"));
  Exec("UPDATE GFORMULA SET TEXTO = 'KQT * KPU * 2' WHERE CODIGO = 'BRUTO'");
  const int segunda = venda();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT VALORBRUTO, VALORLIQUIDO FROM TMOV WHERE IDMOV = :1"), {segunda}),
            QStringLiteral("200 | 200"));
  EXPECT_EQ(Linhas(parcelas, {segunda}), QStringLiteral("3 | 200"));
  // a consistency formula given to the type since is applied at the next processing
  Exec("INSERT INTO ZFORMULATMV (CODCOLIGADA, CODTMV, CODFORMULA) VALUES (1, '2.2.01', 'ZERO')");
  Main->StartTransaction();
  const int terceira = Cabecalho();
  Item(terceira, 10, 2, 50);
  EXPECT_EQ(Erro([&] { Modulo->ProcessaMovimento(terceira, false, true, 0); }),
            QString::fromUtf8("Movimento inconsistente: Fórmula ZERO - "));
  Main->Rollback();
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

// Rows added beside the items, each routine with what it writes or the message that
// refuses it.
TEST_P(Processamento, AdditionalRowsOfTheMovement)
{
  Venda(QStringLiteral("2.2.04"), {{"TIPORATEIO", "V"}});
  Exec("INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Liberado', 0), (2, 'Bloqueado', 1)");
  Exec("UPDATE TPRD SET CONTROLADOPORLOTE = 1 WHERE IDPRD = 10");
  Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, 502, 10, 'L-502', 2)");
  LimpaCachesModulo();
  if (!ExisteTabela(Db, QStringLiteral("TCTRC")))
    Exec(
        "CREATE TABLE TCTRC (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, NUMEROSEQNOTA INTEGER NOT NULL, "
        "DATAEMISSAO TIMESTAMP, CODTDO VARCHAR(10), SERIEDOC VARCHAR(8), SUBSERIEDOC VARCHAR(8), NUMERODOC "
        "VARCHAR(35), VALORTOTAL NUMERIC(15,4), IDMOVCOBERTO INTEGER, CNPJ VARCHAR(20), INSCESTADUAL VARCHAR(20), UF "
        "VARCHAR(2), CODMUNICIPIO VARCHAR(20), NOME VARCHAR(60), VALORMERCADORIAS NUMERIC(15,4), NATUREZAVOLUMES "
        "VARCHAR(15), QUANTIDADE NUMERIC(15,4), VOLUMES VARCHAR(15), MARCA VARCHAR(10), ESPECIE VARCHAR(10), "
        "NUMEROCARGA INTEGER, PESOBRUTO NUMERIC(15,4), PESOLIQUIDO NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDMOV, "
        "NUMEROSEQNOTA))");
  Main->StartTransaction();
  const int id = Cabecalho();
  Item(id, 10, 2, 50);
  Item(id, 11, 1, 100);
  const int valor = Cabecalho(QStringLiteral("2.2.04"));
  Item(valor, 11, 1, 100, QStringLiteral("2.2.04"));
  const QDateTime d1(QDate(2024, 6, 1), QTime(0, 0)), d2(QDate(2024, 7, 1), QTime(0, 0));
  const struct {
    const char* Nome;
    std::function<void()> Faz;
    QString Consulta;  // :1 is the movement
    QString Esperado;
    QString Erro = QString();
  } casos[] = {
      {"two shares of one cost centre merged",
       [&] {
         InsereRateioCCustoMov(id, QStringLiteral("1.01"), QStringLiteral("Primeira"), Currency(30),
                               QStringLiteral("2.2.01"));
         InsereRateioCCustoMov(id, QStringLiteral("1.01"), QStringLiteral("Segunda"), Currency(20), QString());
       },
       "SELECT CODCCUSTO, PERCENTUAL, VALOR, HISTORICO FROM TMOVRATCCU WHERE IDMOV = :1",
       "1.01 | 50 | <nulo> | Primeira"},
      {"item shares added, then replaced",
       [&] {
         InsereRateioCCustoItem(id, 1, QStringLiteral("A"), Currency(60), false, QStringLiteral("2.2.01"));
         InsereRateioCCustoItem(id, 1, QStringLiteral("B"), Currency(40), false, QString());
       },
       "SELECT CODCCUSTO, PERCENTUAL FROM TITMMOVRATCCU WHERE IDMOV = :1 ORDER BY CODCCUSTO", "A | 60 / B | 40"},
      {"item share replacing the others",
       [&] { InsereRateioCCustoItem(id, 1, QStringLiteral("C"), Currency(100), true, QString()); },
       "SELECT CODCCUSTO, PERCENTUAL FROM TITMMOVRATCCU WHERE IDMOV = :1", "C | 100"},
      {"department share of an item by its name",
       [&] { InsereRateioDeptoItem(id, 2, 1, QStringLiteral("D1"), Currency(100), false, QString()); },
       "SELECT NSEQITMMOV, CODFILIAL, CODDEPARTAMENTO, PERCENTUAL FROM TITMMOVRATDEP WHERE IDMOV = :1",
       "2 | 1 | D1 | 100"},
      {"value type shares in VALOR",
       [&] {
         InsereRateioDeptoMov(valor, 1, QStringLiteral("D1"), Currency(70), QStringLiteral("2.2.04"));
         InsereRateioDeptoMov(valor, 1, QStringLiteral("D1"), Currency(30), QString());
       },
       "SELECT CODDEPARTAMENTO, PERCENTUAL, VALOR FROM TMOVRATDEP WHERE IDMOV = :1", "D1 | <nulo> | 100"},
      {"complement name that is no column", [&] { InsereComplementoMov(id, QStringLiteral("CAMPOX"), {1}); }, QString(),
       QString(), "O campo CAMPOX não pertence à tabela TMOVCOMPL."},
      {"lot entered before it was made", [&] { CriaLoteProduto(10, 1, QStringLiteral("L-1"), QString(), d2, d2, d1); },
       QString(), QString(),
       "\"Data de Entrada\" do lote não pode ser menor que a \"Data de Fabricação\" ou maior que a \"Data de "
       "Validade\"."},
      {"lot made after its validity",
       [&] { CriaLoteProduto(10, 1, QStringLiteral("L-1"), QString(), d1, d2, QDateTime()); }, QString(), QString(),
       "\"Data de Fabricação\" do lote não pode ser maior que a \"Data de Validade\"."},
      {"lot status missing", [&] { CriaLoteProduto(10, 9, QStringLiteral("L-9"), QString(), d2, d1, QDateTime()); },
       QString(), QString(), "Não foi possível criar o lote número L-9, status para o lote não cadastrado."},
      {"product not lot-controlled",
       [&] { CriaLoteProduto(11, 1, QStringLiteral("L-2"), QString(), d2, d1, QDateTime()); }, QString(), QString(),
       "Produto não é controlado por lote."},
      {"blocked lot", [&] { InsereLoteItem(id, 1, 502, 10, Currency(1)); }, QString(), QString(),
       "Lote L-502 bloqueado."},
      {"a lot added twice holds the sum",
       [&] {
         const int lote = CriaLoteProduto(10, 1, QStringLiteral("L-3"), QString(), d2, d1, QDateTime());
         EXPECT_GT(lote, 0);
         InsereLoteItem(id, 1, lote, 10, Currency(2));
         InsereLoteItem(id, 1, lote, 10, Currency(3));
       },
       "SELECT L.NUMLOTE, I.QUANTIDADE2 FROM TITMLOTEPRD I, TLOTEPRD L WHERE L.IDLOTE = I.IDLOTE AND I.IDMOV = :1",
       "L-3 | 5"},
      {"a lot that would hold less than nothing",
       [&] {
         InsereLoteItem(id, 1,
                        ExecSQLValor(QStringLiteral("SELECT IDLOTE FROM TLOTEPRD WHERE NUMLOTE = 'L-3'"), {}, 0).toInt(),
                        10, Currency(-6));
       },
       QString(), QString(), "A quantidade do lote L-3 no item não pode ser negativa."},
      {"transport row",
       [&] {
         InsereTransporteMov(id, QStringLiteral("CODETDENTREGA;CODMUNENTREGA"),
                             {QStringLiteral("ES"), QStringLiteral("03205")});
       },
       "SELECT CODETDENTREGA, CODMUNENTREGA FROM TMOVTRANSP WHERE IDMOV = :1", "ES | 03205"},
      {"freight-bill notes in and outside the system",
       [&] {
         InsereNotaCtrc(id, 1, valor, QStringLiteral("NUMERODOC"), {QStringLiteral("999")});
         InsereNotaCtrc(id, 2, 0, QStringLiteral("NUMERODOC;VALORTOTAL"), {QStringLiteral("123"), 50});
       },
       "SELECT NUMEROSEQNOTA, IDMOVCOBERTO, NUMERODOC, VALORTOTAL FROM TCTRC WHERE IDMOV = :1 ORDER BY 1",
       "1 | " + QString::number(valor) + " | <nulo> | <nulo> / 2 | <nulo> | 123 | 50"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(Erro(c.Faz), c.Erro);
    if (!c.Consulta.isEmpty()) {
      // read inside the transaction that wrote them
      EXPECT_EQ(LinhasConsulta(Main.get(), c.Consulta, {c.Consulta.contains(QLatin1String("TMOVRATDEP")) ? valor : id})
                    .join(QStringLiteral(" / ")),
                c.Esperado);
    }
  }
  Main->Rollback();
}

// Item checks of the processing: lots that do not make up the item, serial numbers missing
// or for a quantity that is not whole; each refused with the movement unwritten.
TEST_P(Processamento, LotsAndSerialNumbersMustMakeUpTheItem)
{
  Venda(QStringLiteral("2.2.05"), {{"CONSISTELOTE", 1}, {"ACEITANUMSERIE", 1}});
  Exec("INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Liberado', 0)");
  Exec("UPDATE TPRD SET CONTROLADOPORLOTE = 1 WHERE IDPRD = 10");
  Exec("UPDATE TPRD SET USANUMSERIE = 1 WHERE IDPRD = 11");
  Exec(
      "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, 601, 10, 'L-601', 1), (1, "
      "602, 10, 'L-602', 1)");
  LimpaCachesModulo();
  const QString t = QStringLiteral("2.2.05");
  const struct {
    const char* Nome;
    int IdPrd;
    double Quantidade;
    std::vector<std::pair<int, double>> Lotes;
    QString Erro;
  } casos[] = {
      {"lots short of the item",
       10,
       10,
       {{601, 4}},
       " Item 1, Produto 01.10: A quantidade de itens de lote deve ser igual à quantidade do produto."},
      {"serial numbers missing",
       11,
       2,
       {},
       " Item 1, Produto 01.11: Total dos números de série não é igual a quantidade do item."},
      {"a quantity not whole in serial numbers",
       11,
       2.5,
       {},
       " Item 1, Produto 01.11: A quantidade convertida para a unidade de controle não é inteira."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Main->StartTransaction();
    int id = 0;
    const QString erro = Erro([&] {
      id = Cabecalho(t);
      const int nseq = Item(id, c.IdPrd, c.Quantidade, 10, t);
      for (const auto& [lote, qtde] : c.Lotes)
        InsereLoteItem(id, nseq, lote, c.IdPrd, Currency(qtde));
      Modulo->ProcessaMovimento(id, false, true, 0);
    });
    Main->Rollback();
    EXPECT_EQ(erro, c.Erro);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
  }
  // lots of 4 and 6 make up an item of 10
  Main->StartTransaction();
  const int id = Cabecalho(t);
  const int nseq = Item(id, 10, 10, 10, t);
  InsereLoteItem(id, nseq, 601, 10, Currency(4));
  InsereLoteItem(id, nseq, 602, 10, Currency(6));
  EXPECT_EQ(Erro([&] { Modulo->ProcessaMovimento(id, false, true, 0); }), QString());
  Main->Rollback();
}

// Shares of the processed movement: value shares forced to the item's value with the last
// taking the rest, percentages that do not add to 100 refused, and a movement without
// shares given one for its cost centre.
TEST_P(Processamento, SharesAreBalancedCheckedAndDefaulted)
{
  Exec("UPDATE zPAR SET NUMDECVALORES = 2 WHERE CODCOLIGADA = 1");
  LimpaParametrosGerais();
  CentrosDeCusto({"A", "B", "C", "9.99"});
  Venda(QStringLiteral("2.2.06"), {{"USARRATCCUIT", 1}, {"USARRATCCU", 1}, {"TIPORATEIO", "V"}});
  Venda(QStringLiteral("2.2.07"), {{"USARRATCCU", 1}, {"TIPORATEIO", "P"}});
  // three item shares of 10 over an item of 40
  Main->StartTransaction();
  int id = Cabecalho(QStringLiteral("2.2.06"));
  Item(id, 10, 1, 40, QStringLiteral("2.2.06"));
  for (const char* cc : {"A", "B", "C"})
    InsereRateioCCustoItem(id, 1, QLatin1String(cc), Currency(10), false, QStringLiteral("2.2.06"));
  Modulo->ProcessaMovimento(id, false, true, 0);
  EXPECT_EQ(LinhasConsulta(Main.get(),
                           QStringLiteral("SELECT CODCCUSTO, VALOR FROM TITMMOVRATCCU WHERE IDMOV = :1 ORDER BY 1"),
                           {id}),
            (QStringList{"A | 13,33", "B | 13,33", "C | 13,34"}));
  EXPECT_EQ(LinhasConsulta(Main.get(),
                           QStringLiteral("SELECT CODCCUSTO, VALOR FROM TMOVRATCCU WHERE IDMOV = :1 ORDER BY 1"), {id}),
            (QStringList{"A | 13,33", "B | 13,33", "C | 13,34"}));
  Main->Rollback();

  // centres shared by two items: one movement share per centre, with the sum, numbered in
  // the order the centres first appear
  Main->StartTransaction();
  id = Cabecalho(QStringLiteral("2.2.06"));
  Item(id, 10, 1, 40, QStringLiteral("2.2.06"));
  Item(id, 10, 1, 20, QStringLiteral("2.2.06"));
  for (const char* cc : {"B", "C", "A"})
    InsereRateioCCustoItem(id, 1, QLatin1String(cc), Currency(10), false, QStringLiteral("2.2.06"));
  for (const char* cc : {"C", "A"})
    InsereRateioCCustoItem(id, 2, QLatin1String(cc), Currency(10), false, QStringLiteral("2.2.06"));
  Modulo->ProcessaMovimento(id, false, true, 0);
  EXPECT_EQ(LinhasConsulta(Main.get(),
                           QStringLiteral(
                               "SELECT CODCCUSTO, VALOR FROM TMOVRATCCU WHERE IDMOV = :1 ORDER BY IDMOVRATCCU"),
                           {id}),
            (QStringList{"A | 23,34", "B | 13,33", "C | 23,33"}));
  Main->Rollback();

  const struct {
    const char* Nome;
    std::vector<std::pair<const char*, double>> Rateios;
    QString Erro;
    QStringList Esperado;
  } casos[] = {
      {"shares of 60 and 30", {{"A", 60}, {"B", 30}}, "A soma dos percentuais de rateio deve ser 100%!!!", {}},
      {"shares of 60 and 40", {{"A", 60}, {"B", 40}}, QString(), {"A | 60", "B | 40"}},
      {"no shares: the header's cost centre", {}, QString(), {"9.99 | 100"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Main->StartTransaction();
    id = ::InsereMovimento(QStringLiteral("2.2.07"), QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO;CODCCUSTO"),
                           {QStringLiteral("C01"), 1, QStringLiteral("01"), kEmissao, QStringLiteral("9.99")}, false);
    Item(id, 10, 1, 40, QStringLiteral("2.2.07"));
    for (const auto& [cc, v] : c.Rateios)
      InsereRateioCCustoMov(id, QLatin1String(cc), QString(), Currency(v), QStringLiteral("2.2.07"));
    EXPECT_EQ(Erro([&] { Modulo->ProcessaMovimento(id, false, true, 0); }), c.Erro);
    if (c.Erro.isEmpty()) {
      EXPECT_EQ(LinhasConsulta(Main.get(),
                               QStringLiteral(
                                   "SELECT CODCCUSTO, PERCENTUAL FROM TMOVRATCCU WHERE IDMOV = :1 ORDER BY 1"),
                               {id}),
                c.Esperado);
    }
    Main->Rollback();
  }
}

// A sale with its item shares given by program: the processing reads the item shares once,
// opens the movement's empty detail tables without reading them and builds the movement's
// shares from what it holds, deleting none where it holds none; processed again, its shares
// are replaced; shares it derives for an item are read again.
TEST_P(Processamento, ReadsTheItemSharesOnceAndNoEmptyDetailTable)
{
  CentrosDeCusto({"A", "B"});
  Venda(QStringLiteral("2.2.08"), {{"USARRATCCUIT", 1}, {"USARRATCCU", 1}, {"TIPORATEIO", "P"}});
  static const QRegularExpression rateios(QStringLiteral("^select \\* from titmmovratccu\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression vazias(
      QStringLiteral("^select (\\*|p\\.\\*, m\\.idmov) from (tmovratdep|titmmovratdep|tmovcompl|"
                     "zmovresumotrbit|tpagto)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression exclusoes(QStringLiteral("^delete from tmovratccu\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  // which tables hold rows is told by the read of the type's formulas, not by a statement of its own
  static const QRegularExpression comLinhas(QStringLiteral("^select case when exists\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const int id = VendaComRateiosDeItem(QStringLiteral("2.2.08"), 60, QStringLiteral("B"));
  rastro.Zera();
  Modulo->ProcessaMovimento(id, false, true, 0);
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.Conta(rateios), 1);
    EXPECT_EQ(rastro.Conta(vazias), 0);
    EXPECT_EQ(rastro.Conta(exclusoes), 0);
    EXPECT_EQ(rastro.Conta(comLinhas), 0);
  }
  const QString rateiosMov =
      QStringLiteral("SELECT CODCCUSTO, PERCENTUAL FROM TMOVRATCCU WHERE IDMOV = :1 ORDER BY IDMOVRATCCU");
  EXPECT_EQ(LinhasConsulta(Main.get(), rateiosMov, {id}), (QStringList{"B | 40", "A | 60"}));
  // processed again, the movement's shares it holds are replaced, not added to
  rastro.Zera();
  Modulo->ProcessaMovimento(id, false, true, 0);
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.Conta(exclusoes), 1);
  }
  EXPECT_EQ(LinhasConsulta(Main.get(), rateiosMov, {id}), (QStringList{"B | 40", "A | 60"}));
  EXPECT_EQ(LinhasConsulta(Main.get(), QStringLiteral("SELECT COUNT(*), SUM(VALORORIGINAL) FROM FLAN WHERE IDMOV = :1"),
                           {id}),
            QStringList{QStringLiteral("3 | 100")});
  Main->Rollback();

  // without shares of its own an item takes its cost centre through the dataset: read after it
  Main->StartTransaction();
  const int outro = Cabecalho(QStringLiteral("2.2.08"));
  InsereItemMovimento(QStringLiteral("2.2.08"), outro, 10, Currency(1),
                      QStringLiteral("PRECOUNITARIO;CODUND;CODCCUSTO"), {40, QStringLiteral("UN"), QStringLiteral("A")},
                      false);
  rastro.Zera();
  Modulo->ProcessaMovimento(outro, false, true, 0);
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.Conta(rateios), 1);
  }
  for (const char* tabela : {"TITMMOVRATCCU", "TMOVRATCCU"})
    EXPECT_EQ(LinhasConsulta(
                  Main.get(),
                  QStringLiteral("SELECT CODCCUSTO, PERCENTUAL FROM %1 WHERE IDMOV = :1").arg(QLatin1String(tabela)),
                  {outro}),
              QStringList{QStringLiteral("A | 100")})
        << tabela;
  Main->Rollback();
}

// The movement's single share made from its items' shares is written through the module's
// dataset, which then holds it as stored: not read again, and the entries share their values by
// it; processed again, the share stored is replaced by the same.
TEST_P(Processamento, SingleMovementShareHeldAsWritten)
{
  CentrosDeCusto({"A"});
  Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDMOVRATCCU', 70)");
  Venda(QStringLiteral("2.2.09"), {{"USARRATCCUIT", 1}, {"USARRATCCU", 1}, {"TIPORATEIO", "P"}});
  static const QRegularExpression leitura(QStringLiteral("^select \\* from tmovratccu\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QString rateioMov =
      QStringLiteral("SELECT IDMOVRATCCU, CODCCUSTO, PERCENTUAL, VALOR, HISTORICO FROM TMOVRATCCU WHERE IDMOV = :1");
  const QString rateiosLan = QStringLiteral(
      "SELECT L.VALORORIGINAL, R.CODCCUSTO, R.VALOR FROM FLAN L JOIN FLANRATCCU R ON R.CODCOLIGADA = L.CODCOLIGADA "
      "AND R.IDLAN = L.IDLAN WHERE L.IDMOV = :1 ORDER BY L.DATAVENCIMENTO");
  const int id = VendaComRateiosDeItem(QStringLiteral("2.2.09"), 50, QStringLiteral("A"));
  int lidas = -1;
  {
    qxtest::TRastroSqlite rastro(DefaultConnection());
    Modulo->ProcessaMovimento(id, false, true, 0);
    if (rastro.Ativo())
      lidas = rastro.Conta(leitura);
  }
  Main->Commit();
  if (lidas >= 0) {
    EXPECT_EQ(lidas, 0);
  }
  EXPECT_EQ(Linhas(rateioMov, {id}), QStringLiteral("71 | A | 100 | <nulo> | <nulo>"));
  EXPECT_EQ(Linhas(rateiosLan, {id}), QStringLiteral("30 | A | 30 / 30 | A | 30 / 30 | A | 30"));
  Main->StartTransaction();
  Modulo->ProcessaMovimento(id, false, true, 0);
  Main->Commit();
  EXPECT_EQ(Linhas(rateioMov, {id}), QStringLiteral("72 | A | 100 | <nulo> | <nulo>"));
  EXPECT_EQ(Linhas(rateiosLan, {id}), QStringLiteral("30 | A | 30 / 30 | A | 30 / 30 | A | 30"));
}

// The movement's single share made from its items' shares takes its number from its counter:
// on PostgreSQL, in the caller's transaction, the counter's step and the share's insert go as one
// statement, sent at once, which gives the number to the module's dataset; elsewhere, and for a
// table that may change the row it is given (here a trigger dropping it), the counter is stepped
// and the dataset inserts the row itself. Either way the counter moves once and the dataset holds
// the number stored; a counter at the largest value fails the processing.
TEST_P(Processamento, SingleMovementShareInsertedWithItsCounterStep)
{
  CentrosDeCusto({"A"});
  Venda(QStringLiteral("2.2.09"), {{"USARRATCCUIT", 1}, {"USARRATCCU", 1}, {"TIPORATEIO", "P"}});
  auto* pg = dynamic_cast<TPgBackend*>(Main->Backend());
  static const QRegularExpression junta(QStringLiteral("^with\\b.*\\binsert into tmovratccu\\b"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression propria(QStringLiteral("^insert into tmovratccu\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QString contador = QStringLiteral(
      "SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOVRATCCU'");
  const struct {
    const char* Caso;
    const char* Contador;  // nullptr: no row
    bool Gatilho;
    int Numero;  // 0: the processing fails
    const char* Guardado;  // the share stored
  } casos[] = {
      {"counter at 70", "70", false, 71, "71 | A | 100"},
      {"counter at NULL", "NULL", false, 1, "1 | A | 100"},
      {"no counter yet", nullptr, false, 1, "1 | A | 100"},
      {"counter at the largest value", "2147483647", false, 0, ""},
      {"a trigger drops the share", "70", true, 71, ""},
  };
  TDataSet* rateios = Modulo->qMovRatCCu;
  const auto depois = rateios->AfterPost;
  const auto restaura = qScopeGuard([&] { rateios->AfterPost = depois; });
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    if (c.Gatilho)
      Gatilho("IGNORA_RATEIO", "INSERT ON TMOVRATCCU", "NEW.CODCCUSTO = 'A'");
    const int id = VendaComRateiosDeItem(QStringLiteral("2.2.09"), 50, QStringLiteral("A"));
    ExecSQLCommandDB(Main.get(), QStringLiteral("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'IDMOVRATCCU'"), {});
    if (c.Contador)
      ExecSQLCommandDB(Main.get(),
                       QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES "
                                      "(1, 'T', 'IDMOVRATCCU', %1)")
                           .arg(QLatin1String(c.Contador)),
                       {});
    QList<QPair<QVariant, int>> postados;  // the number held and the writes still waiting
    rateios->AfterPost = [&](TDataSet* D) {
      postados.append({D->FieldByName(QStringLiteral("IDMOVRATCCU"))->Value(), pg ? pg->WaitingWrites() : 0});
      if (depois)
        depois(D);
    };
    int juntas = -1, proprias = -1;
    QString erro;
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      erro = Erro([&] { Modulo->ProcessaMovimento(id, false, true, 0); });
      if (rastro.Ativo()) {
        juntas = rastro.Conta(junta);
        proprias = rastro.Conta(propria);
      }
    }
    rateios->AfterPost = depois;
    if (!c.Numero) {
      EXPECT_NE(erro.indexOf(QLatin1String("Estouro")), -1) << erro.toStdString();
      EXPECT_TRUE(postados.isEmpty());
      Main->Rollback();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVRATCCU WHERE IDMOV = :1"), {id}), 0);
      continue;
    }
    EXPECT_EQ(erro, QString());
    ASSERT_EQ(postados.size(), 1);
    EXPECT_EQ(postados.first().first.toInt(), c.Numero);
    if (pg && !c.Gatilho) {
      EXPECT_EQ(postados.first().second, 0);
    }
    if (juntas >= 0) {
      EXPECT_EQ(juntas, 0);
      EXPECT_EQ(proprias, 1);
    }
    EXPECT_EQ(LinhasConsulta(Main.get(),
                             QStringLiteral(
                                 "SELECT IDMOVRATCCU, CODCCUSTO, PERCENTUAL FROM TMOVRATCCU WHERE IDMOV = :1"),
                             {id}),
              *c.Guardado ? QStringList{QLatin1String(c.Guardado)} : QStringList());
    EXPECT_EQ(LinhasConsulta(Main.get(), contador, {}), QStringList{QString::number(c.Numero)});
    Main->Rollback();
  }
}

// The movement's single share goes to the database with the statement that follows it (on
// PostgreSQL, once its insert is prepared): a refusal of it fails the processing itself, with
// nothing left waiting to be sent, and the rollback leaves nothing of the sale; a sale whose share
// is taken is written whole.
TEST_P(Processamento, RefusedMovementShareFailsTheProcessing)
{
  CentrosDeCusto({"A", "B"});
  // the shares of centre B are refused
  Gatilho("RECUSA_RATEIO", "INSERT ON TMOVRATCCU", "NEW.CODCCUSTO = 'B'", "rateio recusado");
  Venda(QStringLiteral("2.2.09"), {{"USARRATCCUIT", 1}, {"USARRATCCU", 1}, {"TIPORATEIO", "P"}});
  const auto venda = [&](const QString& CCusto) {
    const int id = Cabecalho(QStringLiteral("2.2.09"));
    Item(id, 10, 1, 40, QStringLiteral("2.2.09"));
    InsereRateioCCustoItem(id, 1, CCusto, Currency(100), false, QStringLiteral("2.2.09"));
    return id;
  };
  auto* pg = dynamic_cast<TPgBackend*>(Main->Backend());
  const QString rateio = QStringLiteral("SELECT CODCCUSTO, PERCENTUAL FROM TMOVRATCCU WHERE IDMOV = :1");
  for (const char* c : {"A", "B", "A"}) {
    SCOPED_TRACE(c);
    Main->StartTransaction();
    const int id = venda(QLatin1String(c));
    const bool recusado = *c == 'B';
    if (recusado)
      EXPECT_THROW(Modulo->ProcessaMovimento(id, false, true, 0), Exception);
    else
      Modulo->ProcessaMovimento(id, false, true, 0);
    if (pg) {
      EXPECT_EQ(pg->WaitingWrites(), 0);
    }
    if (recusado) {
      Main->Rollback();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}), 0);
    } else {
      Main->Commit();
      EXPECT_EQ(Linhas(rateio, {id}), QStringLiteral("A | 100"));
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}), 3);
    }
  }
}

// Item shares derived from the items the movement was billed from: an item of 4 units
// from origin items of cost centres A (3) and B (1) gets 75 and 25 % (150 and 50 of its
// 200 on a value type); an item from a single origin item gets its own cost centre for
// the whole. The movement's shares are made from them, percentages weighted by the items'
// values with the last share taking the rest.
TEST_P(Processamento, ItemSharesFromTheOriginItems)
{
  Parametros(QStringLiteral("NUMDECVALORES = 2"));
  CentrosDeCusto({"A", "B", "C"});
  const struct {
    const char* Tipo;
    const char* TipoRateio;
    QStringList Itens;  // NSEQITMMOV | CODCCUSTO | PERCENTUAL | VALOR
    QStringList Movimento;  // CODCCUSTO | PERCENTUAL | VALOR
  } casos[] = {
      {"2.2.09",
       "P",
       {"1 | A | 75 | <nulo>", "1 | B | 25 | <nulo>", "2 | C | 100 | <nulo>"},
       {"A | 50 | <nulo>", "B | 16,67 | <nulo>", "C | 33,33 | <nulo>"}},
      {"2.2.10",
       "V",
       {"1 | A | <nulo> | 150", "1 | B | <nulo> | 50", "2 | C | <nulo> | 100"},
       {"A | <nulo> | 150", "B | <nulo> | 50", "C | <nulo> | 100"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    const QString tipo = QLatin1String(c.Tipo);
    Venda(tipo, {{"USARRATCCUIT", 1}, {"USARRATCCU", 1}, {"TIPORATEIO", QLatin1String(c.TipoRateio)}});
    Main->StartTransaction();
    // the order: items of cost centres A, B and A
    const int pedido = Cabecalho();
    for (const auto& [prd, qtde] : {std::pair{10, 3}, std::pair{10, 1}, std::pair{11, 2}})
      Item(pedido, prd, qtde, 50);
    int seq = 0;
    for (const char* cc : {"A", "B", "A"})
      ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET CODCCUSTO = :1 WHERE IDMOV = :2 AND NSEQITMMOV = :3"),
                     {QLatin1String(cc), pedido, ++seq});
    const int id = Cabecalho(tipo);
    Item(id, 10, 4, 50, tipo);
    InsereItemMovimento(tipo, id, 11, Currency(2), QStringLiteral("PRECOUNITARIO;CODUND;CODCCUSTO"),
                        {50, QStringLiteral("UN"), QStringLiteral("C")}, false);
    for (const auto& [origem, destino] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2}})
      InsereRelacItmMov(pedido, origem, 1, id, destino, 1);
    Modulo->ProcessaMovimento(id, false, true, 0);
    EXPECT_EQ(LinhasConsulta(Main.get(),
                             QStringLiteral("SELECT NSEQITMMOV, CODCCUSTO, PERCENTUAL, VALOR FROM TITMMOVRATCCU WHERE "
                                            "IDMOV = :1 ORDER BY 1, 2"),
                             {id}),
              c.Itens);
    EXPECT_EQ(LinhasConsulta(Main.get(),
                             QStringLiteral(
                                 "SELECT CODCCUSTO, PERCENTUAL, VALOR FROM TMOVRATCCU WHERE IDMOV = :1 ORDER BY 1"),
                             {id}),
              c.Movimento);
    Main->Rollback();
  }
}

// On a type without prices the item percentages are weighted by the items' quantities:
// items of 2 and 3 units, each wholly for A and for B, give the movement 40 and 60.
TEST_P(Processamento, PercentagesOfATypeWithoutPricesWeighByQuantity)
{
  Parametros(QStringLiteral("NUMDECVALORES = 2"));
  CentrosDeCusto({"A", "B"});
  const QString tipo = QStringLiteral("2.2.11");
  Venda(tipo, {{"USARRATCCUIT", 1}, {"USARRATCCU", 1}, {"TIPORATEIO", "P"}, {"EDICAOPRECO", "N"}});
  Main->StartTransaction();
  const int id = Cabecalho(tipo);
  for (const auto& [prd, qtde, cc] : {std::tuple{10, 2, "A"}, std::tuple{11, 3, "B"}}) {
    const int seq = Item(id, prd, qtde, 10, tipo);
    InsereRateioCCustoItem(id, seq, QLatin1String(cc), Currency(100), false, tipo);
  }
  Modulo->ProcessaMovimento(id, false, true, 0);
  EXPECT_EQ(LinhasConsulta(Main.get(),
                           QStringLiteral("SELECT CODCCUSTO, PERCENTUAL FROM TMOVRATCCU WHERE IDMOV = :1 ORDER BY 1"),
                           {id}),
            (QStringList{"A | 40", "B | 60"}));
  Main->Rollback();
}

// An item's and a movement's share take their numbers from their counters in the caller's
// transaction: a counter that stands, one at NULL, none yet (made) and one at the largest value
// (refused, nothing written); a share the database refuses fails in the call that writes it.
TEST_P(Processamento, SharesNumberedByTheirCounters)
{
  const QString contadores = QStringLiteral(
      "SELECT CODAUTOINC, VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC IN "
      "('IDITMMOVRATCCU', 'IDMOVRATCCU') ORDER BY 1");
  const struct {
    const char* Caso;
    const char* Contador;  // nullptr: no row
    int Numero;  // 0: refused
    QString Erro;
  } casos[] = {
      {"counter at 70", "70", 71, QString()},
      {"counter at NULL", "NULL", 1, QString()},
      {"no counter yet", nullptr, 1, QString()},
      {"counter at the largest value", "2147483647", 0, QStringLiteral("Estouro de capacidade de inteiro")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Exec("DELETE FROM GAUTOINC WHERE CODAUTOINC IN ('IDITMMOVRATCCU', 'IDMOVRATCCU')");
    if (c.Contador)
      for (const char* codigo : {"IDITMMOVRATCCU", "IDMOVRATCCU"})
        Exec(QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', "
                            ":1, %1)")
                 .arg(QLatin1String(c.Contador)),
             {QLatin1String(codigo)});
    Main->StartTransaction();
    const int id = Cabecalho();
    Item(id, 10, 1, 40);
    EXPECT_EQ(Erro([&] {
                InsereRateioCCustoItem(id, 1, QStringLiteral("A"), Currency(100), false, QStringLiteral("2.2.01"));
              }),
              c.Erro);
    EXPECT_EQ(Erro([&] {
                InsereRateioCCustoMov(id, QStringLiteral("A"), QStringLiteral("Único"), Currency(100), QString());
              }),
              c.Erro);
    const QString numero = c.Numero ? QString::number(c.Numero) : QString();
    EXPECT_EQ(LinhasConsulta(Main.get(),
                             QStringLiteral("SELECT NSEQITMMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL FROM TITMMOVRATCCU "
                                            "WHERE IDMOV = :1"),
                             {id}),
              c.Numero ? QStringList{"1 | " + numero + " | A | 100"} : QStringList());
    EXPECT_EQ(LinhasConsulta(Main.get(),
                             QStringLiteral(
                                 "SELECT IDMOVRATCCU, CODCCUSTO, PERCENTUAL, HISTORICO FROM TMOVRATCCU WHERE "
                                 "IDMOV = :1"),
                             {id}),
              c.Numero ? QStringList{numero + " | A | 100 | Único"} : QStringList());
    const QString guardado = c.Numero ? numero : QString::fromLatin1(c.Contador);
    EXPECT_EQ(LinhasConsulta(Main.get(), contadores, {}),
              (QStringList{"IDITMMOVRATCCU | " + guardado, "IDMOVRATCCU | " + guardado}));
    Main->Rollback();
  }
  // a share of an item or a movement that does not exist, with its counter standing
  Exec("UPDATE GAUTOINC SET VALAUTOINC = 70 WHERE CODAUTOINC IN ('IDITMMOVRATCCU', 'IDMOVRATCCU')");
  for (int caso = 0; caso < 2; ++caso) {
    SCOPED_TRACE(caso);
    Main->StartTransaction();
    const int id = Cabecalho();
    EXPECT_FALSE(Erro([&] {
                   if (caso == 0)
                     InsereRateioCCustoItem(id, 9, QStringLiteral("A"), Currency(100), false, QStringLiteral("2.2.01"));
                   else
                     InsereRateioCCustoMov(id + 1000, QStringLiteral("A"), QString(), Currency(100),
                                           QStringLiteral("2.2.01"));
                 }).isEmpty());
    Main->Rollback();
  }
  EXPECT_EQ(LinhasConsulta(Db, contadores, {}), (QStringList{"IDITMMOVRATCCU | 70", "IDMOVRATCCU | 70"}));
}

// A share written again in the caller's transaction: on a server the joined counter step and
// insert is prepared once and kept, and each call numbers its own row.
TEST_P(Processamento, ShareInsertKeptPreparedNumbersEachRow)
{
  Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDMOVRATCCU', 70)");
  auto* pg = dynamic_cast<TPgBackend*>(DefaultConnection()->Backend());
  Main->StartTransaction();
  const int id = Cabecalho();
  const auto insere = [&](const char* CCusto, int Percentual) {
    QXSAutoInc()->InsertWithNextValue(1, QStringLiteral("T"), QStringLiteral("IDMOVRATCCU"),
                                      QStringLiteral("TMOVRATCCU"),
                                      {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"),
                                       QStringLiteral("CODCCUSTO"), QStringLiteral("PERCENTUAL")},
                                      {1, id, QLatin1String(CCusto), Percentual}, QStringLiteral("IDMOVRATCCU"));
    return pg ? pg->PreparedStatements() : 0;
  };
  const int antes = pg ? pg->PreparedStatements() : 0;
  const int primeira = insere("A", 60);
  const int segunda = insere("B", 40);
  if (pg) {
    EXPECT_EQ(primeira, antes + 1);
    EXPECT_EQ(segunda, primeira);
  }
  EXPECT_EQ(LinhasConsulta(Main.get(),
                           QStringLiteral("SELECT IDMOVRATCCU, CODCCUSTO, PERCENTUAL FROM TMOVRATCCU WHERE IDMOV = :1 "
                                          "ORDER BY IDMOVRATCCU"),
                           {id}),
            (QStringList{"71 | A | 60", "72 | B | 40"}));
  EXPECT_EQ(LinhasConsulta(Main.get(),
                           QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' "
                                          "AND CODAUTOINC = 'IDMOVRATCCU'"),
                           {}),
            QStringList{"72"});
  Main->Rollback();
}

// The shares of a sale's items, each written right after its item: on a server the first draws
// its number and is answered, each next one goes with the statement after it, numbered on from
// the first. Each is written alone, and raises its own failure, after another write, for an item
// other than the last one written, on a table with a trigger, and once its counter is at the
// largest value; SQLite writes each alone. The rows and the counter are the same either way.
TEST_P(Processamento, ItemSharesAfterTheFirstGoWithTheNextStatement)
{
  CentrosDeCusto({"A", "B", "Z"});
  auto* pg = dynamic_cast<TPgBackend*>(DefaultConnection()->Backend());
  const QString contador = QStringLiteral(
      "SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDITMMOVRATCCU'");
  const QString rateios = QStringLiteral(
      "SELECT NSEQITMMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL FROM TITMMOVRATCCU WHERE IDMOV = :1 ORDER BY 2");
  const struct {
    const char* Caso;
    int Contador;
    // after the second item: 'w' another write, 'o' the share of the first item; 't' a trigger on
    // the shares, 'i' one on the items
    char Antes;
    const char* CCusto2;  // the second share's centre
    bool Junto;  // the second share waits on a server
    const char* Erro;  // of the second share's own call
  } casos[] = {
      {"each share after its item", 70, 0, "B", true, ""},
      {"another write between", 70, 'w', "B", false, ""},
      {"a share of the first item", 70, 'o', "B", false, ""},
      {"a trigger refusing the centre", 70, 't', "Z", false, "centro recusado"},
      {"a trigger on the items", 70, 'i', "B", false, ""},
      {"the counter reaching the largest value", 2147483646, 0, "B", false, "Estouro de capacidade de inteiro"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Exec("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'IDITMMOVRATCCU'");
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDITMMOVRATCCU', :1)",
         {c.Contador});
    if (c.Antes == 't')
      Gatilho("RATITEM", "INSERT ON TITMMOVRATCCU", "NEW.CODCCUSTO = 'Z'", "centro recusado");
    if (c.Antes == 'i')
      Gatilho("ITEM", "INSERT ON TITMMOV", "NEW.IDPRD = 99", "produto recusado");
    // a first run prepares the statements a server may keep a share for
    for (int vez = 0; vez < 2; ++vez) {
      Main->StartTransaction();
      const int id = Cabecalho();
      Item(id, 10, 1, 40);
      InsereRateioCCustoItem(id, 1, QStringLiteral("A"), Currency(100), false, QString());
      EXPECT_EQ(pg ? pg->WaitingWrites() : 0, 0);
      Item(id, 11, 1, 60);
      if (c.Antes == 'w')
        ExecSQLCommandDB(Main.get(), QStringLiteral("UPDATE GCCUSTO SET NOME = NOME WHERE CODCCUSTO = 'A'"), {});
      const int seq = c.Antes == 'o' ? 1 : 2;
      const QString erro =
          Erro([&] { InsereRateioCCustoItem(id, seq, QLatin1String(c.CCusto2), Currency(100), false, QString()); });
      if (vez == 0) {
        Main->Rollback();
        continue;
      }
      if (*c.Erro)
        EXPECT_NE(erro.indexOf(QLatin1String(c.Erro)), -1) << qPrintable(erro);
      else
        EXPECT_EQ(erro, QString());
      EXPECT_EQ(pg ? pg->WaitingWrites() : 0, pg && c.Junto ? 1 : 0);
      if (!*c.Erro) {
        const int n = c.Contador;
        EXPECT_EQ(LinhasConsulta(Main.get(), rateios, {id}),
                  (QStringList{QStringLiteral("1 | %1 | A | 100").arg(n + 1),
                               QStringLiteral("%1 | %2 | B | 100").arg(seq).arg(n + 2)}));
        EXPECT_EQ(LinhasConsulta(Main.get(), contador, {}), QStringList{QString::number(n + 2)});
      }
      Main->Rollback();
    }
    if (c.Antes == 't')
      Exec(IsPostgreSQL() ? "DROP TRIGGER QX_RATITEM ON TITMMOVRATCCU" : "DROP TRIGGER QX_RATITEM");
    if (c.Antes == 'i')
      Exec(IsPostgreSQL() ? "DROP TRIGGER QX_ITEM ON TITMMOV" : "DROP TRIGGER QX_ITEM");
  }
}

// A header's counter and its party's read: on a server, inside a transaction, once both are kept
// prepared, the party's row comes back in the counter's round trip; each goes alone on SQLite,
// outside a transaction, where the caller names the movement's id and, for the read, while the
// counter has no row yet (made by the long draw). The header is the same either way, its time
// the transaction's start on a server.
TEST_P(Processamento, HeaderCounterDrawnWithThePartysRead)
{
  auto* pg = dynamic_cast<TPgBackend*>(Main->Backend());
  const QString contador = QStringLiteral(
      "SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOV'");
  const QString cabecalho = QStringLiteral(
      "SELECT IDMOV, CODCFO, CODCPG, CODETDMUNSERV, CODMUNSERVICO FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1");
  Exec("UPDATE FCFO SET CODETD = 'ES', CODMUNICIPIO = '01' WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
  const struct {
    const char* Caso;
    char Como;  // 'n' the caller names the id, 'a' outside a transaction, 'z' no counter row
    int Tomadas;  // openings that took their rows from the counter's round trip (on a server)
  } casos[] = {
      {"the counter's step with the party's read", 0, 2},
      {"the caller naming the id", 'n', 0},
      {"no counter row yet", 'z', 1},
      {"outside a transaction", 'a', 0},  // last: its rows stay
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Exec("DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOV'");
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDMOV', 500)");
    // a first run prepares the statements
    for (int vez = 0; vez < 3; ++vez) {
      const bool ultima = vez == 2;
      if (ultima && c.Como == 'z')
        Exec("DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOV'");
      const bool transacao = !(ultima && c.Como == 'a');
      if (transacao)
        Main->StartTransaction();
      const int antes = pg ? pg->ReadsTaken() : 0;
      const int id =
          ultima && c.Como == 'n'
              ? ::InsereMovimento(QStringLiteral("2.2.01"), QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO;IDMOV"),
                                  {QStringLiteral("C01"), 1, QStringLiteral("01"), kEmissao, 900}, false)
              : Cabecalho();
      const int tomadas = (pg ? pg->ReadsTaken() : 0) - antes;
      if (!ultima) {
        if (transacao)
          Main->Rollback();
        continue;
      }
      const int esperado = c.Como == 'n' ? 900 : c.Como == 'z' ? 1 : 501;
      EXPECT_EQ(id, esperado);
      EXPECT_EQ(tomadas, pg ? c.Tomadas : 0);
      EXPECT_EQ(LinhasConsulta(Main.get(), cabecalho, {id}),
                QStringList{QStringLiteral("%1 | C01 | 01 | ES | 01").arg(esperado)});
      EXPECT_EQ(LinhasConsulta(Main.get(), contador, {}), QStringList{QString::number(c.Como == 'n' ? 501 : esperado)});
      if (pg && transacao) {
        EXPECT_EQ(LinhasConsulta(Main.get(),
                                 QStringLiteral(
                                     "SELECT CASE WHEN HORARIOEMISSAO = DATE_TRUNC('second', LOCALTIMESTAMP) "
                                     "THEN 'sim' ELSE 'não' END FROM TMOV WHERE IDMOV = :1"),
                                 {id}),
                  QStringList{QStringLiteral("sim")});
      }
      if (transacao)
        Main->Rollback();
    }
  }
}

// A movement without shares given one for its cost centre by the processing: numbered by its
// counter in the caller's transaction, standing, at NULL or missing (made); on SQLite one step
// of the counter and one insert of the share.
TEST_P(Processamento, DefaultShareNumberedByItsCounter)
{
  CentrosDeCusto({"9.99"});
  Venda(QStringLiteral("2.2.07"), {{"USARRATCCU", 1}, {"TIPORATEIO", "P"}});
  const QString contador = QStringLiteral(
      "SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOVRATCCU'");
  static const QRegularExpression insercao(QStringLiteral("^(with\\b.*\\b)?insert into tmovratccu\\b"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
  const auto processa = [&] {
    const int id =
        ::InsereMovimento(QStringLiteral("2.2.07"), QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO;CODCCUSTO"),
                          {QStringLiteral("C01"), 1, QStringLiteral("01"), kEmissao, QStringLiteral("9.99")}, false);
    Item(id, 10, 1, 40, QStringLiteral("2.2.07"));
    return id;
  };
  // a first movement fills the module's caches: the counts below are of a steady processing
  Main->StartTransaction();
  Modulo->ProcessaMovimento(processa(), false, true, 0);
  Main->Rollback();
  const struct {
    const char* Caso;
    const char* Contador;  // nullptr: no row
    int Numero;
    int Passos, Comandos;  // SQLite: counter steps and statements of the processing
  } casos[] = {
      {"counter at 70", "70", 71, 12, 46},
      {"counter at NULL", "NULL", 1, 6, 32},
      {"no counter yet", nullptr, 1, 6, 34},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Exec("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'IDMOVRATCCU'");
    if (c.Contador)
      Exec(QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', "
                          "'IDMOVRATCCU', %1)")
               .arg(QLatin1String(c.Contador)));
    Main->StartTransaction();
    const int id = processa();
    int passos = -1, insercoes = -1, comandos = -1;
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      EXPECT_EQ(Erro([&] { Modulo->ProcessaMovimento(id, false, true, 0); }), QString());
      if (rastro.Ativo()) {
        passos = rastro.ContaInicio(QLatin1String("update gautoinc"));
        insercoes = rastro.Conta(insercao);
        comandos = int(rastro.SemControle().size());
      }
    }
    if (passos >= 0) {
      EXPECT_EQ(passos, c.Passos);
      EXPECT_EQ(insercoes, 1);
      EXPECT_EQ(comandos, c.Comandos);
    }
    EXPECT_EQ(LinhasConsulta(Main.get(),
                             QStringLiteral("SELECT IDMOVRATCCU, CODCCUSTO, PERCENTUAL, VALOR, HISTORICO FROM "
                                            "TMOVRATCCU WHERE IDMOV = :1"),
                             {id}),
              QStringList{QString::number(c.Numero) + " | 9.99 | 100 | <nulo> | <nulo>"});
    EXPECT_EQ(LinhasConsulta(Main.get(), contador, {}), QStringList{QString::number(c.Numero)});
    Main->Commit();
  }
}

// A sale that bills and has an accounting event is booked by the processing after its
// entries marked the header: the debit and the credit of its net value; processed again,
// its lines are there once.
TEST_P(Processamento, AccountingLinesOfTheEventOnce)
{
  // a company integrated with the accounting module
  const auto integracoes = IntegracoesColigada;
  const auto restaura = qScopeGuard([&integracoes] {
    IntegracoesColigada = integracoes;
    LimpaParametrosGerais();
  });
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQXRatium = true;
    return i;
  };
  LimpaParametrosGerais();
  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, 40, 0)");
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1.01', '0'), (1, '2.1.01', '0')");
  Exec("INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, USAPERCENTUAL) VALUES (1, 1, 'Venda', 1)");
  for (const auto& [numero, tipo, conta] : {std::tuple{1, 1, "1.1.01"}, std::tuple{2, 2, "2.1.01"}})
    Exec(
        "INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, TIPOLANCAMENTO, ORIGEMCONTA, CODCOLCONTA, "
        "CODCONTA, DEFAULTCONTA, ORIGEMDEFAULT, INCIDENCIA, PERCENTUAL) VALUES (1, 1, :1, :2, 2, 1, :3, 0, :4, 'M', "
        "100)",
        {numero, tipo, QLatin1String(conta), tipo});
  const QString tipo = QStringLiteral("2.2.12");
  Venda(tipo, {{"USAREVC", 2}, {"CODEVENTO", 1}, {"CODLOTERATIUM", 40}});
  int id = 0;
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    Main->StartTransaction();
    if (vez == 0) {
      id = Cabecalho(tipo);
      Item(id, 10, 2, 50, tipo);
      Item(id, 11, 1, 200, tipo);
    }
    Modulo->ProcessaMovimento(id, false, true, 0);
    Main->Commit();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT TIPO, CODCONTA, VALOR, CODFILIAL FROM ZMOVCONT WHERE IDMOV = :1 AND "
                                    "ATIVO = 1 ORDER BY TIPO"),
                     {id}),
              QStringLiteral("1 | 1.1.01 | 300 | 1 / 2 | 2.1.01 | 300 | 1"));
  }
}

// A transfer moves both locations; a type that blocks budget overruns leaves an overrun
// movement with status "B".
TEST_P(Processamento, TransferAndBudgetOverrun)
{
  Venda(QStringLiteral("3.1.01"), {{"FATURA", 0}, {"FATURAMANUTENCAO", 0}});
  Main->StartTransaction();
  const int id =
      ::InsereMovimento(QStringLiteral("3.1.01"), QStringLiteral("CODFILIALDESTINO;CODLOCDESTINO;DATAEMISSAO"),
                        {1, QStringLiteral("02"), kEmissao}, false);
  Item(id, 10, 3, 10, QStringLiteral("3.1.01"));
  Modulo->ProcessaMovimento(id, false, true, 0);
  Main->Commit();
  EXPECT_EQ(Saldo(10, "01"), -3);
  EXPECT_EQ(Saldo(10, "02"), 3);

  // the budget control's overrun of the movement
  Exec("UPDATE zPAR SET CONTROLEORCAMENTO = '1' WHERE CODCOLIGADA = 1");
  LimpaParametrosGerais();
  Venda(QStringLiteral("2.2.08"), {{"LIMESTOUROORCAMENTO", "L"}});
  Main->StartTransaction();
  const int venda = Cabecalho(QStringLiteral("2.2.08"));
  Item(venda, 11, 1, 100, QStringLiteral("2.2.08"));
  ExecSQLCommand(QStringLiteral("INSERT INTO TEXCEDEORCAMENTO (CODCOLIGADA, IDMOV, IDORCAMENTO, IDPERIODO, "
                                "IDITMPERIODO, VALOR, TIPO) VALUES (1, :1, 1, 1, 1, 10, 'V')"),
                 {venda});
  Modulo->ProcessaMovimento(venda, false, true, 0);
  Main->Commit();
  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = :1"), {venda}).toString(), QStringLiteral("B"));
}

// A freight split that does not add up is refused; without the module every routine says so.
TEST_P(Processamento, FreightSplitAndTheMissingModule)
{
  Main->StartTransaction();
  const int id =
      ::InsereMovimento(QStringLiteral("2.2.01"), QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO;VALORFRETECTRC"),
                        {QStringLiteral("C01"), 1, QStringLiteral("01"), kEmissao, 100}, false);
  for (const auto& [prd, frete] : {std::pair{10, 60}, std::pair{11, 30}})
    InsereItemMovimento(QStringLiteral("2.2.01"), id, prd, Currency(1),
                        QStringLiteral("PRECOUNITARIO;CODUND;VALORFRETECTRC"), {10, QStringLiteral("UN"), frete},
                        false);
  EXPECT_EQ(Erro([&] { Modulo->ProcessaMovimento(id, false, true, 77); }),
            QStringLiteral("O rateio do valor de frete de Conhecimento de Transporte entre os itens de movimento está "
                           "inconsistente"));
  Main->Rollback();

  Modulo.reset();
  const QString falta =
      QStringLiteral("Erro: Data Module dmPrepare não está criado. Favor inicializá-lo numa rotina mais externa.");
  const std::function<void()> rotinas[] = {
      [] { InsereItemMovimento(QStringLiteral("2.2.01"), 1, 10, Currency(1), QString(), {}, false); },
      [] {
        InsereItemMovimentoGrade(QStringLiteral("2.2.01"), 1, 10, QString(), 0, Currency(1), QString(), {}, false, 0);
      },
      [] { InsereTransporteMov(1, QString(), {}); },
      [] { InsereNotaCtrc(1, 1, 0, QString(), {}); },
      [] { InsereCtrcMov(1, 1, Currency(1)); },
      [] { InsereRateioCCustoMov(1, QStringLiteral("A"), QString(), Currency(1), QStringLiteral("2.2.01")); },
      [] { GeraFinanceiroContabil(1, true, true, true); },
  };
  for (const auto& r : rotinas)
    EXPECT_EQ(Erro(r), falta);
}

// Two sales of types of different formulas inserted in one transaction, the first processed
// after the second was inserted: each by its own type's formulas.
TEST_P(Processamento, SalesOfTwoTypesInOneTransaction)
{
  Exec(
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'DOBRO', 'Dobro', "
      "'KQT * KPU * 2')");
  Venda(QStringLiteral("2.2.08"), {{"CODFRMBRUTO", "DOBRO"}});
  const QString valores = QStringLiteral(
      "SELECT M.VALORBRUTO, COUNT(L.IDLAN), SUM(L.VALORORIGINAL) FROM TMOV M JOIN FLAN L ON L.CODCOLIGADA = "
      "M.CODCOLIGADA AND L.IDMOV = M.IDMOV WHERE M.IDMOV = :1 GROUP BY M.VALORBRUTO");
  // the first of each pair processed last, then first
  for (const bool primeiroAntes : {false, true, false}) {
    SCOPED_TRACE(primeiroAntes);
    Main->StartTransaction();
    const int venda = Cabecalho();
    Item(venda, 10, 2, 50);
    if (primeiroAntes)
      Modulo->ProcessaMovimento(venda, false, true, 0);
    const int dobro = Cabecalho(QStringLiteral("2.2.08"));
    Item(dobro, 10, 2, 50, QStringLiteral("2.2.08"));
    if (!primeiroAntes)
      Modulo->ProcessaMovimento(venda, false, true, 0);
    Modulo->ProcessaMovimento(dobro, false, true, 0);
    Main->Commit();
    EXPECT_EQ(Linhas(valores, {venda}), QStringLiteral("100 | 3 | 100"));
    EXPECT_EQ(Linhas(valores, {dobro}), QStringLiteral("200 | 3 | 200"));
  }
}

// Sales in a row whose detail tables hold rows or not by turns: each one's shares and entries
// are its own.
TEST_P(Processamento, SalesWhoseDetailTablesDifferInARow)
{
  CentrosDeCusto({"A", "B"});
  const QString tipo = QStringLiteral("2.2.08");
  Venda(tipo, {{"USARRATCCUIT", 1}, {"USARRATCCU", 1}, {"TIPORATEIO", "P"}});
  const auto rateios = [&](const char* Tabela, int IdMov) {
    return LinhasConsulta(Main.get(),
                          QStringLiteral("SELECT CODCCUSTO, PERCENTUAL FROM %1 WHERE IDMOV = :1 ORDER BY CODCCUSTO")
                              .arg(QLatin1String(Tabela)),
                          {IdMov});
  };
  for (const bool comRateios : {true, false, true, false, false, true}) {
    SCOPED_TRACE(comRateios);
    Main->StartTransaction();
    const int id = Cabecalho(tipo);
    if (comRateios) {
      Item(id, 10, 1, 40, tipo);
      Item(id, 11, 1, 60, tipo);
      InsereRateioCCustoItem(id, 1, QStringLiteral("B"), Currency(100), false, tipo);
      InsereRateioCCustoItem(id, 2, QStringLiteral("A"), Currency(100), false, tipo);
    } else
      InsereItemMovimento(tipo, id, 10, Currency(1), QStringLiteral("PRECOUNITARIO;CODUND;CODCCUSTO"),
                          {40, QStringLiteral("UN"), QStringLiteral("A")}, false);
    Modulo->ProcessaMovimento(id, false, true, 0);
    Main->Commit();
    if (comRateios) {
      EXPECT_EQ(rateios("TMOVRATCCU", id), (QStringList{"A | 60", "B | 40"}));
      EXPECT_EQ(rateios("TITMMOVRATCCU", id), (QStringList{"A | 100", "B | 100"}));
    } else {
      EXPECT_EQ(rateios("TMOVRATCCU", id), QStringList{QStringLiteral("A | 100")});
      EXPECT_EQ(rateios("TITMMOVRATCCU", id), QStringList{QStringLiteral("A | 100")});
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*), SUM(VALORORIGINAL) FROM FLAN WHERE IDMOV = :1"), {id}),
              comRateios ? QStringLiteral("3 | 100") : QStringLiteral("3 | 40"));
  }
}

// Each item's unit must be a unit of its product's base, on PostgreSQL checked on what the read
// of the type's formulas found.
TEST_P(Processamento, ItemUnitsOfTheProductsBase)
{
  const QString recusada = QString::fromUtf8("A unidade informada \"%1\" é inválida para o produto 01.11.");
  const struct {
    const char* Nome;
    const char* Unidade;  // of the second item
    const char* Base;  // of that unit in TUND; null: none; "-": the unit not in TUND
    QString Mensagem;
  } casos[] = {
      {"the product's unit", "UN", "-", QString()},
      {"another unit of the same base", "CX", "UN", QString()},
      {"a unit of another base", "CX", "KG", recusada.arg(QStringLiteral("CX"))},
      {"a unit without base", "CX", nullptr, recusada.arg(QStringLiteral("CX"))},
      {"a unit not registered", "ZZ", "-", recusada.arg(QStringLiteral("ZZ"))},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Main->StartTransaction();
    int id = 0;
    const QString erro = Erro([&] {
      if (!c.Base)
        ExecSQLCommand(QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, FATORCONVERSAO) VALUES (:1, 'Caixa', 1)"),
                       {QLatin1String(c.Unidade)});
      else if (QByteArray(c.Base) != "-")
        ExecSQLCommand(QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES (:1, "
                                      "'Caixa', :2, 1)"),
                       {QLatin1String(c.Unidade), QLatin1String(c.Base)});
      id = Cabecalho();
      Item(id, 10, 1, 40);
      Item(id, 11, 1, 60);
      // the unit given after the item was written, as another program may leave it
      ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET CODUND = :1 WHERE IDMOV = :2 AND NSEQITMMOV = 2"),
                     {QLatin1String(c.Unidade), id});
      Modulo->ProcessaMovimento(id, false, true, 0);
    });
    EXPECT_EQ(erro, c.Mensagem);
    if (erro.isEmpty()) {
      EXPECT_EQ(LinhasConsulta(Main.get(), QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}),
                QStringList{QStringLiteral("3")});
    }
    Main->Rollback();
  }
}

// The stock pass reads the movement's header, its items and their location rows: sales in a
// row moved out of the header's location, or out of their items' location when those differ.
TEST_P(Processamento, StockOutOfTheItemsLocation)
{
  const auto venda = [&](const char* CodLoc) {
    Main->StartTransaction();
    const int id = Cabecalho();
    Item(id, 10, 2, 10);
    Item(id, 11, 1, 10);
    ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET CODLOC = :1 WHERE IDMOV = :2"), {QLatin1String(CodLoc), id});
    Modulo->ProcessaMovimento(id, false, true, 0);
    Main->Commit();
  };
  const struct {
    const char* CodLoc;
    double Saldos[4];  // products 10 and 11 at "01", then at "02"
  } casos[] = {
      {"01", {-2, -1, 0, 0}},   {"01", {-4, -2, 0, 0}},   {"02", {-4, -2, -2, -1}},
      {"01", {-6, -3, -2, -1}}, {"02", {-6, -3, -4, -2}},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(++n);
    venda(c.CodLoc);
    EXPECT_EQ(Saldo(10, "01"), c.Saldos[0]);
    EXPECT_EQ(Saldo(11, "01"), c.Saldos[1]);
    EXPECT_EQ(Saldo(10, "02"), c.Saldos[2]);
    EXPECT_EQ(Saldo(11, "02"), c.Saldos[3]);
  }
  if (auto* pg = dynamic_cast<TPgBackend*>(Main->Backend())) {
    EXPECT_EQ(pg->ReadsAhead(), 0);
  }
}

// The products' totals the stock pass writes last: each sale's products take the sum of their
// locations; a refused write of product 11's totals fails the processing, with nothing left
// waiting to be sent and nothing of the sale after the rollback, and the sales after it write theirs.
TEST_P(Processamento, ProductTotalsWrittenOrTheProcessingRefused)
{
  Gatilho("RECUSA_TOTAL", "UPDATE OF SALDOGERALFISICO ON TPRD", "NEW.IDPRD = 11", "total recusado");
  auto* pg = dynamic_cast<TPgBackend*>(Main->Backend());
  const auto total = [&](int IdPrd) {
    return Valor(QStringLiteral("SELECT SALDOGERALFISICO FROM TPRD WHERE IDPRD = :1"), {IdPrd}).toDouble();
  };
  const struct {
    int Segundo;  // the second item's product (the first sells 2 of product 10)
    bool Recusada;
    double Total10;
  } casos[] = {{10, false, -3}, {10, false, -6}, {11, true, -6}, {10, false, -9}, {11, true, -9}, {10, false, -12}};
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(++n);
    Main->StartTransaction();
    const int id = Cabecalho();
    Item(id, 10, 2, 10);
    Item(id, c.Segundo, 1, 10);
    if (c.Recusada)
      EXPECT_THROW(Modulo->ProcessaMovimento(id, false, true, 0), Exception);
    else
      Modulo->ProcessaMovimento(id, false, true, 0);
    if (pg) {
      EXPECT_EQ(pg->WaitingWrites(), 0);
    }
    if (c.Recusada) {
      Main->Rollback();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
      EXPECT_EQ(Saldo(11), 0);
    } else {
      Main->Commit();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1 AND FLAGPROCESSADO = 1"), {id}), 1);
    }
    EXPECT_EQ(total(10), c.Total10);
    EXPECT_EQ(Saldo(10), c.Total10);
  }
}

// The header's changes, which go with the next statement in a processing, left unwritten (as a
// row another user changed): the processing fails as the row changed by another user, with
// nothing left waiting and nothing of the sale after the rollback; the sales around it are
// processed with their values.
TEST_P(Processamento, HeaderLeftUnwrittenFailsTheProcessing)
{
  Gatilho("PULA_CABECALHO", "UPDATE OF VALORBRUTO ON TMOV", "NEW.VALORBRUTO = 30");
  for (const double segundo : {10.0, 20.0, 10.0}) {
    SCOPED_TRACE(segundo);
    const bool pulado = segundo == 20.0;
    Main->StartTransaction();
    const int id = Cabecalho();
    Item(id, 10, 1, 10);
    Item(id, 11, 1, segundo);
    ProcessaFalhando(id, pulado);
    if (pulado) {
      Main->Rollback();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}), 0);
    } else {
      Main->Commit();
      EXPECT_EQ(Linhas(QStringLiteral("SELECT VALORBRUTO, FLAGPROCESSADO FROM TMOV WHERE IDMOV = :1"), {id}),
                QStringLiteral("20 | 1"));
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}), 3);
    }
  }
}

// A location balance refused for the movement's last product (a row made, then one changed):
// the processing fails with the refusal, with nothing left waiting and nothing of the sale after
// the rollback; the sales of other products around it move their stock.
TEST_P(Processamento, LastLocationRowRefusedFailsTheProcessing)
{
  Gatilho("RECUSA_LOCAL_I", "INSERT ON TPRDLOC", "NEW.IDPRD = 11 AND NEW.SALDOFISICO2 < 0", "local recusado");
  Gatilho("RECUSA_LOCAL_U", "UPDATE ON TPRDLOC", "NEW.IDPRD = 11", "local recusado");
  const struct {
    int Segundo;
    bool Recusada, LinhaAntes;  // LinhaAntes: product 11's row made before the sale
    double Saldo10, Saldo12;
  } casos[] = {{12, false, false, -1, -1},
               {11, true, false, -1, -1},
               {12, false, false, -2, -2},
               {11, true, true, -2, -2}};
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(++n);
    if (c.LinhaAntes)
      Exec("INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 11, 1, '01', 0)");
    Main->StartTransaction();
    const int id = Cabecalho();
    Item(id, 10, 1, 10);
    Item(id, c.Segundo, 1, 10);
    ProcessaFalhando(id, c.Recusada, "local recusado");
    if (c.Recusada) {
      Main->Rollback();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
    } else {
      Main->Commit();
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1 AND FLAGPROCESSADO = 1 AND "
                                     "SEQUENCIALESTOQUE IS NOT NULL"),
                      {id}),
                1);
    }
    EXPECT_EQ(Saldo(10), c.Saldo10);
    EXPECT_EQ(Saldo(12), c.Saldo12);
    EXPECT_EQ(Saldo(11), 0);
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(Processamento);
