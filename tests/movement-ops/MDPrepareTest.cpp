// Movements created by program through the preparation data module: the header with its
// defaults and number, the defaults of an item, the default taxes and the checks of a
// prepared movement.
#include "MDPrepare.h"
#include "LinhasConsulta.h"
#include "MDCacheTMV.h"
#include "MDConsisteMov.h"
#include "MDDefaultsMov.h"
#include "MDParametros.h"
#include "MDTributosDefault.h"
#include "MDFinanceiro.h"
#include "PERegistro.h"
#include "PEuParam.h"
#include "TBExercicioNatureza.h"
#include "MovServiceFixture.h"
#include "PlenorbQX.h"
#include "QXSLeituras.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TParams.h"
#include "db/postgresql/PgBackend.h"
#include "RastroSqlite.h"
#include <QtCore/QRegularExpression>
#include <optional>

namespace {

using regmov::L;

// Each test starts from a new preparation module, a context date fixed at 11 June 2024 and two
// parties, C001 and C002. Tests register a movement type with NovoTipo, call the free functions
// such as InsereMovimento, which work through the module dmPrepare() returns, and read the result
// back by SQL or from the module's statement parameters. A TLeiturasOperacao, an open transaction
// or a changed parameter row alters what the calls read, so the order of steps inside a test is
// part of what it checks.
class Preparacao : public MovServiceSession {
protected:
  // The base session comes up before anything else because the inserts below need its database.
  // TearDown undoes the steps in the opposite order: module, date, session.
  void SetUp() override
  {
    MovServiceSession::SetUp();
    // The date the session had is saved before it is replaced, so TearDown can give it back. The
    // fixed date shows up in expected values: a date field of source "S" comes out as 11 June 2024
    // in the header defaults test.
    FData = PlenorbQX()->GetContextDate();
    PlenorbQX()->SetContextDate(QDate(2024, 6, 11));
    // C001 has a state and a municipality, which the tests of the header's service municipality
    // expect back as ES and 03205. Changing either value here breaks those expectations.
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, CODETD, CODMUNICIPIO, PAGREC, ATIVO) VALUES (1, "
        "'C001', 'Granitos Leste', 'ES', '03205', 3, 1)");
    // C002 has no state and no municipality. Tests that need a party outside the state first
    // update its CODETD to SP.
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C002', 'Marmoraria Norte', 3, "
        "1)");
    // The module is made last, with the date already fixed and the parties in place. While it
    // lives dmPrepare() returns it, and the insertion functions raise an error without it.
    Modulo = std::make_unique<TfdmPrepare>();
  }
  void TearDown() override
  {
    // The module goes while the session is still up. Left to the fixture's destructor, it would be
    // destroyed only after the base TearDown had run. Resetting an already empty pointer does
    // nothing, so a test may release the module itself.
    Modulo.reset();
    PlenorbQX()->SetContextDate(FData);
    MovServiceSession::TearDown();
  }

  // A type numbered by the caller ("E") unless Valores say otherwise.
  void NovoTipo(const QString& CodTmv, QMap<QString, QVariant> Valores)
  {
    // The map is taken by value, so adding the default does not touch the caller's map. "E" makes
    // the caller responsible for the number: with it, an insertion that names no NUMEROMOV is
    // refused. A test that passes "M" keeps "M" and may leave the number out.
    if (!Valores.contains(QStringLiteral("EDICAONUMEROMOV")))
      Valores.insert(QStringLiteral("EDICAONUMEROMOV"), QStringLiteral("E"));
    Tipo(CodTmv, Valores);
    // The type gets the main series 'A', which a header takes when the caller names no series; the
    // first header test expects SERIE to be "A".
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)", {CodTmv});
  }
  QVariant Col(int IdMov, const char* Coluna)
  {
    // The column name is placed in the SQL text because an identifier cannot be bound as a
    // parameter, so Coluna must be a real column of TMOV. The movement's id is bound.
    return Valor(QStringLiteral("SELECT %1 FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1").arg(L(Coluna)), {IdMov});
  }
  void Parametros(const QString& Atribuicoes)
  {
    // An UPDATE that finds no row changes nothing and raises nothing, so the row has to be there
    // before the settings are written.
    ParametrosGeraisAtuais();  // the row exists
    // Atribuicoes goes into the statement as written, so it may hold several assignments separated
    // by commas, as in "NUMDECCUSTO = 4, NUMDECVALORES = 2".
    Exec(QStringLiteral("UPDATE zPAR SET %1 WHERE CODCOLIGADA = 1").arg(Atribuicoes));
    // The call above has already loaded the parameters. Dropping them makes the next reader take
    // the updated row, which lets one test run the same call under both values of a setting.
    LimpaParametrosGerais();
  }
  // Products 20 (passes), 21 (inactive), 22 (not of the last level) and 23 (active left null);
  // types 2.7.07 and 2.7.08 (fiscal coupons) naming document type DUP; codes with levels.
  void ProdutosDosItens()
  {
    // Each product differs from 20 in one respect, so a refusal can be traced to one check.
    // Product 23 has a null INATIVO, which the checks accept like 0, so a condition written as a
    // plain comparison with 0 would lose it.
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, NOMEFANTASIA, INATIVO, ULTIMONIVEL) VALUES (1, "
        "20, "
        "'P20', 'Chapa', 'Chapa', 0, 1), (1, 21, 'P21', 'Ladrilho', 'Ladrilho', 1, 1), (1, 22, 'P22', 'Granitos', "
        "'Granitos', 0, 0), (1, 23, 'P23', 'Seixo', 'Seixo', NULL, 1)");
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, EDEVOLUCAO, PAGREC) VALUES (1, 'DUP', 'Duplicata', 0, 2)");
    NovoTipo(QStringLiteral("2.7.07"), {{"CODTDOLANDUP", "DUP"}});
    // This type differs from 2.7.07 in EMITECUPOMFISCAL, and that switch lets the inactive product
    // 21 through.
    NovoTipo(QStringLiteral("2.7.08"), {{"CODTDOLANDUP", "DUP"}, {"EMITECUPOMFISCAL", 1}});
    // With the product hierarchy mask on, a product whose ULTIMONIVEL is 0 is refused, as product
    // 22 is by the tests that use these rows.
    Parametros(QStringLiteral("MASCHIERARQPROD = 1"));
  }
  // The read of an item's product alone, in the statement trace.
  static const QRegularExpression& ProdutoLidoSozinho()
  {
    // The word boundary after tprd keeps tables such as TPRDCFO and TPRDUND from matching, and the
    // anchored start leaves out a joined read that begins with "select p.idprd as p_achado". The
    // name of the first column is left open.
    static const QRegularExpression r(QStringLiteral("^select \\w+, inativo, ultimonivel from tprd\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
    return r;
  }
  // The next movement number of a test's run, six digits.
  static QString ProximoNumero(int& Numero) { return QStringLiteral("%1").arg(++Numero, 6, 10, QChar(u'0')); }
  // A null value turns into 0 here, so the result is meaningful for counts and not for telling
  // null from zero.
  int Conta(const QString& Sql, const QVariantList& Valores = {}) { return Valor(Sql, Valores).toInt(); }
  // Branch 1 in the state of Espírito Santo.
  void FilialNoEspiritoSanto()
  {
    // Branch 1 may already be there, and a second insert of the same key would fail, so the row is
    // updated in that case. Both paths end with the state ES, from which the interstate rates and
    // the deferral are looked up.
    if (Conta(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")) == 0)
      Exec(
          "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz', 'Matriz', "
          "'ES')");
    else
      Exec("UPDATE GFILIAL SET ESTADO = 'ES' WHERE CODCOLIGADA = 1 AND CODFILIAL = 1");
  }
  // Each row comes back as one text with its columns joined by " | ", a null as "<nulo>" and a
  // decimal comma. A rate of 1.5 beside a null reads "1,5 | <nulo>", and expected rows must be
  // written in that form.
  QStringList Linhas(const QString& Sql, const QVariantList& Valores = {}) { return LinhasConsulta(Db, Sql, Valores); }

  // The fixture owns the module. Tests borrow its statements and their parameters, so those
  // pointers are good only until it is reset.
  std::unique_ptr<TfdmPrepare> Modulo;

private:
  // The context date found by SetUp, kept for TearDown.
  QDate FData;
};

// Hour and minute default to midnight, so Dia(2024, 6, 3) equals a stored date whose time of day
// was dropped.
QDateTime Dia(int A, int M, int D, int H = 0, int Min = 0) { return QDateTime(QDate(A, M, D), QTime(H, Min)); }

// Each header from a type and a field list: the values that end in its columns, or the
// message that refuses it with no row written.
TEST_P(Preparacao, InsertsAHeaderFromTheTypeAndTheCallersFields)
{
  // At 300 characters the text is longer than the 255 that a type with TIPOHISTORICO 0 keeps, so
  // the stored history must be its first 255 characters.
  const QString longo(300, u'h');
  // Campos names columns separated by semicolons and Valores gives their values in the same order.
  // The first case has spaces around a name and HISTORICO in front, so neither spacing nor the
  // place of the history may shift the pairing. A non-empty Erro marks a refused header, and
  // Esperado is then not read.
  struct Caso {
    const char* Nome;
    QMap<QString, QVariant> Tipo;
    QString Campos;
    QVariantList Valores;
    QMap<QString, QVariant> Esperado;  // columns; "HISTORICO": the stored history text or null
    // The initialiser lets the accepted cases leave the message out; an empty text means that no
    // error is expected.
    QString Erro = QString();
  } casos[] = {
      {"history named first",
       {},
       "HISTORICO; CODCFO ;NUMEROMOV",
       {QStringLiteral("  Venda de chapas  "), QStringLiteral("C001"), QStringLiteral("000001")},
       {{"CODCFO", "C001"}, {"NUMEROMOV", "000001"}, {"HISTORICO", "Venda de chapas"}, {"CODTMV", "2.1.01"}}},
      {"no history named",
       {},
       "NUMEROMOV;CODCFO",
       {QStringLiteral("000002"), QStringLiteral("C002")},
       {{"CODCFO", "C002"}, {"HISTORICO", QVariant()}, {"SERIE", "A"}, {"INTEGRAAPLICACAO", "T"}}},
      {"long history on a short-history type",
       {{"TIPOHISTORICO", 0}},
       "NUMEROMOV;HISTORICO",
       {QStringLiteral("000003"), longo},
       {{"HISTORICO", longo.left(255)}}},
      {"provisional number", {{"EDICAONUMEROMOV", "M"}}, "CODCFO", {QStringLiteral("C001")}, {{"NUMEROMOV", "?"}}},
      {"typed number missing",
       {},
       "CODCFO",
       {QStringLiteral("C001")},
       {},
       "Impossível incluir o movimento, Número do Movimento não informado."},
      {"type the processing does not number",
       {{"EDICAONUMEROMOV", "N"}},
       "CODCFO",
       {QStringLiteral("C001")},
       {},
       "Impossível incluir o movimento, Número do Movimento não informado."},
      {"delivery term gives the delivery date",
       {{"EDICAOPRAZOENTREGA", 1}},
       "NUMEROMOV;DATAEMISSAO;PRAZOENTREGA",
       {QStringLiteral("000004"), Dia(2024, 6, 1), 10},
       {{"DATAENTREGA", Dia(2024, 6, 11)}, {"PRAZOENTREGA", 10}}},
      {"delivery date gives the term",
       {{"EDICAOPRAZOENTREGA", 1}},
       "NUMEROMOV;DATAEMISSAO;DATAENTREGA",
       {QStringLiteral("000005"), Dia(2024, 6, 1), Dia(2024, 6, 6)},
       {{"PRAZOENTREGA", 5}}},
      {"dates lose their time of day",
       {},
       "NUMEROMOV;DATAEMISSAO;DATASAIDA",
       {QStringLiteral("000006"), Dia(2024, 6, 3, 14, 35), Dia(2024, 6, 4, 9, 10)},
       {{"DATAEMISSAO", Dia(2024, 6, 3)}, {"DATASAIDA", Dia(2024, 6, 4)}}},
      {"caller's branch over the type's",
       {{"EDICAOFILIAL", "M"}, {"CODFILIAL", 1}, {"CODLOC", "01"}},
       "NUMEROMOV;CODFILIAL",
       {QStringLiteral("000007"), 2},
       {{"CODFILIAL", 2}, {"CODLOC", "01"}}},
      {"base location clears branch and location",
       {{"EDICAOLOCALESTOQUE", "B"}, {"CODFILIAL", 1}, {"CODLOC", "01"}},
       "NUMEROMOV;CODFILIAL;CODLOC",
       {QStringLiteral("000008"), 1, QStringLiteral("02")},
       {{"CODFILIAL", QVariant()}, {"CODLOC", QVariant()}}},
      {"a value not given keeps the default",
       {{"EDICAOFILIAL", "M"}, {"CODFILIAL", 1}},
       "NUMEROMOV;CODFILIAL",
       {QStringLiteral("000009"), QVariant()},
       {{"CODFILIAL", 1}}},
      {"a name that is no column",
       {},
       "NUMEROMOV;CODCLIENTE",
       {QStringLiteral("000010"), 1},
       {},
       "O campo CODCLIENTE não pertence ao movimento."},
      {"a value that does not fit",
       {},
       "NUMEROMOV;CODFILIAL",
       {QStringLiteral("000011"), QStringLiteral("matriz")},
       {},
       "Valor inválido para o campo CODFILIAL do movimento."},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each case has its own type, numbered from 2.1.01 upwards, so the count by CODTMV below sees
    // that case's rows alone. The first case expects CODTMV "2.1.01" and therefore has to stay
    // first.
    const QString codigo = QStringLiteral("2.1.%1").arg(++n, 2, 10, QLatin1Char('0'));
    NovoTipo(codigo, c.Tipo);
    int id = 0;
    // The id is captured by reference and stays 0 when the call raises. Erro turns the exception
    // into its message, or gives an empty text when nothing is raised.
    const QString erro = Erro([&] { id = ::InsereMovimento(codigo, c.Campos, c.Valores, false); });
    EXPECT_EQ(erro, c.Erro);
    if (!c.Erro.isEmpty()) {
      // A refused insertion returns no id, so the absence of a row is checked through the type's
      // code.
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE CODTMV = :1"), {codigo}), 0);
      continue;
    }
    // Without an id the reads below would look for a movement that does not exist, so the test
    // stops here instead of reporting one misleading difference per column.
    ASSERT_GT(id, 0);
    for (auto it = c.Esperado.cbegin(); it != c.Esperado.cend(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      QVariant atual;
      // The history is stored in TMOVHISTORICO and not in the header, so this key takes its own
      // query. The text is stored trimmed: "  Venda de chapas  " must come back without its outer
      // spaces. A header that named no history must read as null.
      if (it.key() == QLatin1String("HISTORICO"))
        atual = Valor(QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = :1"), {id});
      else
        atual = Col(id, it.key().toLatin1().constData());
      // A lone "?" in a case stands for a provisional number, which is built from the new id and
      // so cannot be written in the table. With id 1234 the stored number must be "?234?!"; with
      // id 7 it is "?7?!", without leading zeros.
      if (it.key() == QLatin1String("NUMEROMOV") && it.value().toString() == QLatin1String("?"))
        EXPECT_EQ(atual.toString(), QStringLiteral("?%1?!").arg(id % 1000));
      else if (it.value().isNull())
        EXPECT_TRUE(atual.isNull()) << atual.toString().toStdString();
      else if (it.value().typeId() == QMetaType::QDateTime)
        EXPECT_EQ(atual.toDateTime(), it.value().toDateTime());
      else
        EXPECT_EQ(atual.toString(), it.value().toString());
    }
  }
}

// The type's defaults, the caller's values, the party's default row and the derived values,
// each where the type lets the field take it.
TEST_P(Preparacao, HeaderDefaultsFollowTheTypesEditRules)
{
  // The two payment conditions differ so the tests can tell them apart: a sale to C001 must take
  // 020, the one in CODCPGVENDA, and not 010. The row belongs to branch 1, the branch that the
  // sale case imposes.
  Exec(
      "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODFILIAL, CODDEPARTAMENTO, CODCCUSTO, CODVEN, CODCPG, "
      "CODCPGVENDA, CODTDO, PERCENTUALDESC) VALUES (1, 1, 'C001', 1, '01', '1.001', 'V02', '010', '020', 'NF', 5)");
  // This row belongs to branch 3 while the purchase case works in branch 1. Its department 09 must
  // therefore be left out, although its purchase condition 011 is still taken.
  Exec(
      "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODFILIAL, CODDEPARTAMENTO, CODCPG, CODCPGVENDA) VALUES "
      "(1, 1, 'C002', 3, '09', '011', '021')");
  // C003 has a municipality and no row in FCFODEF. Its header keeps the type's condition 030 and
  // still gets ES and 03205 as its service municipality.
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, CODETD, CODMUNICIPIO, PAGREC, ATIVO) VALUES (1, 'C003', "
      "'Pedreira Sul', 'ES', '03205', 3, 1)");
  // The code is written out per case because its first digit matters: types beginning with 2 take
  // the sale condition, with 1 the purchase condition, and with 3 none, even where the party has
  // both.
  struct Caso {
    const char* Nome;
    const char* Codigo;
    QMap<QString, QVariant> Tipo;
    QString Campos;
    QVariantList Valores;
    QMap<QString, QVariant> Esperado;
  } casos[] = {
      {"imposed branch without value",
       "2.2.01",
       {{"EDICAOFILIAL", "M"}, {"CODFILIAL", QVariant()}, {"EDICAOVEN1", "N"}, {"CODVEN1", "V01"}},
       "NUMEROMOV",
       {QStringLiteral("1")},
       {{"CODFILIAL", 0}, {"CODVEN1", QVariant()}}},
      {"emitter and destination both parties",
       "2.2.02",
       {{"TIPOEMITENTE", "F"},
        {"CODCOLCFOEMISSAO", 1},
        {"CODCFOEMISSAO", "C002"},
        {"TIPODESTIN", "C"},
        {"CODCOLCFODESTIN", 1},
        {"CODCFODESTIN", "C001"}},
       "NUMEROMOV",
       {QStringLiteral("2")},
       {{"CODCFO", "C001"}, {"CODCFONATUREZA", "C001"}, {"CODCFOAUX", "C001"}}},
      {"date sources S, E and N",
       "2.2.03",
       {{"DATASAIDA", "E"},
        {"EDICAOSAIDA", "E"},
        {"DATADIGIT", "S"},
        {"EDICAODIGIT", "E"},
        {"DATADATA", "N"},
        {"EDICAODATA", "E"},
        {"FLAGDATAMOV", "1"}},
       "NUMEROMOV;DATAEMISSAO;DATAEXTRA2",
       {QStringLiteral("3"), Dia(2024, 6, 2), Dia(2024, 6, 20)},
       {{"DATASAIDA", Dia(2024, 6, 2)},
        {"DATAEXTRA1", Dia(2024, 6, 11)},
        {"DATAEXTRA2", Dia(2024, 6, 20)},
        {"DATAMOVIMENTO", Dia(2024, 6, 2)},
        {"DATACONTABILIZACAO", Dia(2024, 6, 2)}}},
      {"sale takes the party's sale condition and defaults of its branch",
       "2.2.04",
       {{"EDICAOCONDPGTO", "E"},
        {"EDICAODEPARTAMENTO", 1},
        {"EDITACCUSTO", 1},
        {"EDICAOVEN1", "E"},
        {"EDICAODESCMOV", 1},
        {"CODTDO", "DP"},
        {"EDICAOFILIAL", "M"},
        {"CODFILIAL", 1}},
       "NUMEROMOV;CODCFO;CODCOLCFO",
       {QStringLiteral("4"), QStringLiteral("C001"), 1},
       {{"CODCPG", "020"},
        {"CODDEPARTAMENTO", "01"},
        {"CODCCUSTO", "1.001"},
        {"CODVEN1", "V02"},
        {"PERCENTUALDESC", 5},
        {"CODTDO", "DP"}}},
      {"purchase takes the purchase condition; another branch's department is not taken",
       "1.2.05",
       {{"EDICAOCONDPGTO", "E"}, {"EDICAODEPARTAMENTO", 1}, {"EDICAOFILIAL", "M"}, {"CODFILIAL", 1}},
       "NUMEROMOV;CODCFO;CODCOLCFO",
       {QStringLiteral("5"), QStringLiteral("C002"), 1},
       {{"CODCPG", "011"}, {"CODDEPARTAMENTO", QVariant()}}},
      {"transfer takes no condition",
       "3.1.06",
       {{"EDICAOCONDPGTO", "E"}},
       "NUMEROMOV;CODCFO;CODCOLCFO",
       {QStringLiteral("6"), QStringLiteral("C002"), 1},
       {{"CODCPG", QVariant()}}},
      {"a party without a default row keeps the type's condition and gives its municipality",
       "2.2.11",
       {{"EDICAOCONDPGTO", "E"}, {"CODCPG", "030"}, {"EDICAOVEN1", "E"}, {"EDICAODESCMOV", 1}},
       "NUMEROMOV;CODCFO;CODCOLCFO",
       {QStringLiteral("11"), QStringLiteral("C003"), 1},
       {{"CODCPG", "030"},
        {"CODVEN1", QVariant()},
        {"PERCENTUALDESC", 0},
        {"CODETDMUNSERV", "ES"},
        {"CODMUNSERVICO", "03205"}}},
      {"caller's seller stays over the party's",
       "2.2.07",
       {{"EDICAOVEN1", "E"}},
       "NUMEROMOV;CODCFO;CODCOLCFO;CODVEN1",
       {QStringLiteral("7"), QStringLiteral("C001"), 1, QStringLiteral("V09")},
       {{"CODVEN1", "V09"}}},
      {"freight kinds 1 and 4",
       "2.2.08",
       {{"INFORMACIFFOB", 4}, {"CODMENFRETECIF", "M1"}},
       "NUMEROMOV",
       {QStringLiteral("8")},
       {{"FRETECIFOUFOB", 1}, {"CODMENFRETE", "M1"}}},
      {"freight kind left alone",
       "2.2.09",
       {{"INFORMACIFFOB", 6}, {"CODMENFRETECIF", "M1"}},
       "NUMEROMOV",
       {QStringLiteral("9")},
       {{"FRETECIFOUFOB", QVariant()}, {"CODMENFRETE", QVariant()}}},
      {"internal movement takes its own branch as destination",
       "2.2.10",
       {{"TIPOEMITENTE", "E"},
        {"TIPODESTIN", "E"},
        {"EDICAOFILIAL", "M"},
        {"CODFILIAL", 1},
        {"CODLOC", "01"},
        {"EDICAOLOCALESTOQUE", "M"}},
       "NUMEROMOV",
       {QStringLiteral("10")},
       {{"CODFILIALDESTINO", 1}, {"CODLOCDESTINO", "01"}, {"CODCFOAUX", "CXXXXXXXXXX"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    NovoTipo(L(c.Codigo), c.Tipo);
    // alone, then twice in one operation, whose second header reads nothing its first read
    std::optional<TLeiturasOperacao> operacao;
    // Holds the read count after the first header made inside the operation, to be compared with
    // the count after the second.
    int lidas = 0;
    for (int vez = 0; vez < 3; ++vez) {
      SCOPED_TRACE(vez);
      // Pass 0 runs without an operation, pass 1 opens one and fills what it keeps, and pass 2
      // repeats the same insertion inside it. The optional belongs to the case, so the operation
      // ends with the case and the next one starts without it again.
      if (vez == 1)
        operacao.emplace();
      int id = 0;
      EXPECT_EQ(Erro([&] { id = ::InsereMovimento(L(c.Codigo), c.Campos, c.Valores, false); }), QString());
      // The counter must not move between passes 1 and 2. An equal total means that the second
      // header was made from what the first had read, while the checks below show that it came out
      // with the same values.
      if (vez == 1) {
        lidas = TLeiturasOperacao::Leituras();
      } else if (vez == 2) {
        EXPECT_EQ(TLeiturasOperacao::Leituras(), lidas);
      }
      for (auto it = c.Esperado.cbegin(); it != c.Esperado.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariant atual = Col(id, it.key().toLatin1().constData());
        // Null comes first, since a null would otherwise pass as an empty text. Whole numbers are
        // compared as doubles, so an expected 5 matches a percentage column however many decimals
        // its text has.
        if (it.value().isNull())
          EXPECT_TRUE(atual.isNull()) << atual.toString().toStdString();
        else if (it.value().typeId() == QMetaType::QDateTime)
          EXPECT_EQ(atual.toDateTime(), it.value().toDateTime());
        else if (it.value().typeId() == QMetaType::Int)
          EXPECT_DOUBLE_EQ(atual.toDouble(), it.value().toDouble());
        else
          EXPECT_EQ(atual.toString(), it.value().toString());
      }
    }
  }
}

// The representative's row only ever fills the optional financial tables; with
// SOBREPORVALCOMDEFAULT on the party's document type replaces the caller's.
TEST_P(Preparacao, PartyAndRepresentativeDefaultsOnAHeaderRecord)
{
  Exec("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME) VALUES (1, 'R1', 'Repres')");
  NovoTipo(QStringLiteral("2.3.01"), {{"EDICAOREPR", "E"}, {"EDICAOCONDPGTO", "E"}});
  Modulo->SetTipoMovimento(QStringLiteral("2.3.01"));
  // The call starts a new header in the module's insert statement. The values the test assigns
  // afterwards play the part of what a caller would have filled in.
  Modulo->NovoMovimento(Modulo->TipoMovimento());
  // These are the parameters of the module's own statement, not a copy. AplicaDefaultsCfoMov
  // changes them in place, so the checks read the same object.
  TParams* cab = Modulo->qInsertMov->Params();
  regmov::Atribui(cab, QStringLiteral("CODRPR"), QStringLiteral("R1"));
  AplicaDefaultsCfoMov(Modulo->TipoMovimento(), cab, QStringLiteral("TRPR"));
  // The type lets the payment condition be edited, yet the representative's row gives none, so the
  // field stays null, and the representative already in the header is kept.
  EXPECT_TRUE(regmov::Nulo(cab, QStringLiteral("CODCPG")));
  EXPECT_EQ(regmov::Valor(cab, QStringLiteral("CODRPR")).toString(), QStringLiteral("R1"));

  // the type's own document type only fills an empty one; the party's replaces it when asked to
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODTDO) VALUES (1, 1, 'C001', 'NF')");
  // A party is found by its code together with its company, so both are set before the FCFODEF row
  // can be looked up.
  regmov::Atribui(cab, QStringLiteral("CODCFO"), QStringLiteral("C001"));
  regmov::Atribui(cab, QStringLiteral("CODCOLCFO"), 1);
  regmov::Atribui(cab, QStringLiteral("CODTDO"), QStringLiteral("BOL"));
  AplicaDefaultsCfoMov(Modulo->TipoMovimento(), cab, QStringLiteral("FCFODEF"));
  EXPECT_EQ(regmov::Valor(cab, QStringLiteral("CODTDO")).toString(), QStringLiteral("BOL"));
  // The same call is repeated on the same header with the setting turned on. BOL, which survived
  // the first call, is now replaced by the party's NF.
  Parametros(QStringLiteral("SOBREPORVALCOMDEFAULT = 1"));
  AplicaDefaultsCfoMov(Modulo->TipoMovimento(), cab, QStringLiteral("FCFODEF"));
  EXPECT_EQ(regmov::Valor(cab, QStringLiteral("CODTDO")).toString(), QStringLiteral("NF"));
}

// The optional financial tables of a header from the party's default row, the
// representative's or the type's: only tables the financial module uses and the type lets
// be edited; an empty field takes its default (even an empty one), a filled one only a
// non-empty default and only with SOBREPORVALCOMDEFAULT.
TEST_P(Preparacao, OptionalFinancialTablesOfTheHeader)
{
  RegistraFinanceiroBase();
  // The financial parameters are one shared object that the loop below changes. The whole object
  // is copied here and written back at the end, so later tests find it as it was.
  const TPECXParametros guardados = *ParametrosPecuno();
  // Each table gets the codes that the header fields will hold, one row per code. For n = 1 and F1
  // the statement becomes an insert of F1 into FTB1 with the column CODTB1PCN: arg replaces both
  // places of %1, while :1 and :2 stay for binding.
  for (const auto& [n, codigos] :
       {std::pair{1, "F1 R1T H1"}, std::pair{2, "R2T H2"}, std::pair{3, "F3 H3"}, std::pair{4, "F4 H4"}})
    for (const QString& codigo : L(codigos).split(u' '))
      Exec(QStringLiteral("INSERT INTO FTB%1 (CODCOLIGADA, CODTB%1PCN, DESCRICAO) VALUES (1, :1, :2)").arg(n),
           {codigo, codigo});
  // The null for table 2 is the empty default: with replacement on, a header that holds H2 must
  // keep it. F3 and F4 are there to be ignored, table 3 because the financial module does not use
  // it and table 4 because the type does not let it be edited.
  Exec(
      "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODTB1PCN, CODTB2PCN, CODTB3PCN, CODTB4PCN) VALUES (1, "
      "1, 'C001', 'F1', NULL, 'F3', 'F4')");
  Exec("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME, CODTB1PCN, CODTB2PCN) VALUES (1, 'R1', 'Repres', 'R1T', 'R2T')");
  // tables 1, 2 and 4 in use by the financial module; the type edits 1 to 3
  NovoTipo(QStringLiteral("2.14.01"), {{"EDICAOTB1PCNMOV", 1},
                                       {"EDICAOTB2PCNMOV", 1},
                                       {"EDICAOTB3PCNMOV", 1},
                                       {"EDICAOTB4PCNMOV", 0},
                                       {"CODTB1PCNMOV", "T1"},
                                       {"CODTB2PCNMOV", "T2"}});
  // Antes and Depois hold the four tables in order, with "" for an empty field. In the replacement
  // case the party's row turns H1, H2, H3, H4 into F1, H2, H3, H4: table 1 alone is in use,
  // editable and has a non-empty default.
  const struct {
    const char* Nome;
    bool Sobrepor;
    const char* Tabela;  // "FCFODEF", "TRPR" or none: the type's own defaults
    const char* Cfo;
    QStringList Antes;  // CODTB1PCN to CODTB4PCN before
    QStringList Depois;
  } casos[] = {
      {"party's row into empty fields", false, "FCFODEF", "C001", {"", "", "", ""}, {"F1", "", "", ""}},
      {"filled fields stay", false, "FCFODEF", "C001", {"H1", "H2", "H3", "H4"}, {"H1", "H2", "H3", "H4"}},
      {"replaced by non-empty defaults", true, "FCFODEF", "C001", {"H1", "H2", "H3", "H4"}, {"F1", "H2", "H3", "H4"}},
      {"party without a default row", false, "FCFODEF", "C002", {"", "H2", "", ""}, {"", "H2", "", ""}},
      {"representative's row", false, "TRPR", "C001", {"", "", "", ""}, {"R1T", "R2T", "", ""}},
      {"representative over filled fields", true, "TRPR", "C001", {"H1", "", "", ""}, {"R1T", "R2T", "", ""}},
      {"type's own defaults", false, nullptr, "C001", {"", "H2", "", ""}, {"T1", "H2", "", ""}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Parametros(QStringLiteral("SOBREPORVALCOMDEFAULT = %1").arg(c.Sobrepor ? 1 : 0));
    ParametrosGeraisAtuais();  // the financial parameters load with the general ones
    // The flags are set after the load above, because loading the general parameters fills this
    // object again and would undo them. Parametros has just dropped the earlier load, so this is
    // repeated in each case.
    ParametrosPecuno()->UsarTabOp1 = ParametrosPecuno()->UsarTabOp2 = ParametrosPecuno()->UsarTabOp4 = true;
    Modulo->SetTipoMovimento(QStringLiteral("2.14.01"));
    Modulo->NovoMovimento(Modulo->TipoMovimento());
    TParams* cab = Modulo->qInsertMov->Params();
    regmov::Atribui(cab, QStringLiteral("CODCOLCFO"), 1);
    regmov::Atribui(cab, QStringLiteral("CODCFO"), L(c.Cfo));
    regmov::Atribui(cab, QStringLiteral("CODRPR"), QStringLiteral("R1"));
    // An empty entry is assigned as null rather than as an empty text, so a field counts as
    // unfilled. Position n of the header is entry n - 1 of the list.
    for (int n = 1; n <= 4; ++n)
      regmov::Atribui(cab, QStringLiteral("CODTB%1PCN").arg(n),
                      c.Antes[n - 1].isEmpty() ? QVariant() : QVariant(c.Antes[n - 1]));
    // A case without a table name takes the type's own defaults through the other function. T1
    // then goes into the empty first field, while the filled H2 is not replaced by T2.
    if (c.Tabela)
      AplicaDefaultsCfoMov(Modulo->TipoMovimento(), cab, L(c.Tabela));
    else
      AplicaDefaultsCfo(Modulo->TipoMovimento(), cab, true, nullptr);
    QStringList depois;
    // A null field reads back as "", the same mark the expected lists use for an empty field.
    for (int n = 1; n <= 4; ++n)
      depois << regmov::Valor(cab, QStringLiteral("CODTB%1PCN").arg(n)).toString();
    EXPECT_EQ(depois, c.Depois);
  }
  *ParametrosPecuno() = guardados;
}

// One movement tax row per type tax, with the rate its source letter finds.
TEST_P(Preparacao, MovementTaxesAreWrittenWithTheirRates)
{
  const char* tributos[] = {"('TC', 'C', 2, NULL)", "('TT', 'C', 7.5, NULL)", "('TF', 'F', 3, NULL)",
                            "('TD', 'D', 0, NULL)", "('TX', 'T', 4.25, NULL)"};
  // The statement already opens the values with "(1, " for the company, so the pointer is moved by
  // one to skip the parenthesis that each text starts with. "('TC', 'C', 2, NULL)" thus becomes
  // "(1, 'TC', 'C', 2, NULL)".
  for (const char* t : tributos)
    Exec(QStringLiteral(
             "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA, TIPOTRIBFISC) VALUES (1, ") +
         QString::fromLatin1(t + 1));
  // The rate of revenue code 1708. The tax TD has source letter D and names this code as its
  // retention, so its row must show 1.5 although both its own rates are 0.
  Exec("INSERT INTO FIRRF (CODRECEITA, ALIQUOTA) VALUES ('1708', 1.5)");
  NovoTipo(QStringLiteral("2.4.01"), {{"USATRBMOV", 1}, {"EDICAONUMEROMOV", "M"}});
  // Each row has its own source letter. TC takes the 3 of this row and not the tribute's 2, TT
  // takes the tribute's 7.5 and not the 3 written here, and TF comes out as 0 although both places
  // hold a rate. TX is marked 'I', an item tax, so it must give no movement row.
  const char* doTipo[] = {"(1, '2.4.01', 'TC', 'M', 'C', 3, NULL, NULL, 'X', 1)",
                          "(1, '2.4.01', 'TT', 'M', 'T', 3, NULL, NULL, NULL, 2)",
                          "(1, '2.4.01', 'TF', 'M', 'F', 9, NULL, NULL, NULL, 3)",
                          "(1, '2.4.01', 'TD', 'M', 'D', 0, '1708', 'TC', '2', 4)",
                          "(1, '2.4.01', 'TX', 'I', 'T', 0, NULL, NULL, NULL, 5)"};
  for (const char* t : doTipo)
    Exec(QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, "
                        "ALIQUOTATRIBUTO, CODRETENCAO, CODTRBBASE, TIPORECOLHIMENTO, NUMEROSEQUENCIAL) VALUES ") +
         QString::fromLatin1(t));
  // The last argument asks for the movement's tax rows. The type numbers the header provisionally
  // ("M"), so the party is the one field that has to be given.
  const int id = ::InsereMovimento(QStringLiteral("2.4.01"), QStringLiteral("CODCFO"), {QStringLiteral("C001")}, true);
  // NSEQITMMOV 0 marks a row of the movement itself. The collection kind is stored as a number:
  // '2' gives 2, the letter 'X' gives 0, and a null stays null.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTRB, NSEQITMMOV, ALIQUOTA, EDITADO, CODRETENCAO, CODTRBBASE, "
                                  "TIPORECOLHIMENTO FROM TTRBMOV WHERE IDMOV = :1 ORDER BY CODTRB"),
                   {id}),
            (QStringList{"TC | 0 | 3 | 0 | <nulo> | <nulo> | 0", "TD | 0 | 1,5 | 0 | 1708 | TC | 2",
                         "TF | 0 | 0 | 0 | <nulo> | <nulo> | <nulo>", "TT | 0 | 7,5 | 0 | <nulo> | <nulo> | <nulo>"}));

  // without the switch, no row
  NovoTipo(QStringLiteral("2.4.02"), {{"USATRBMOV", 0}, {"EDICAONUMEROMOV", "M"}});
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, ALIQUOTATRIBUTO, "
      "NUMEROSEQUENCIAL) VALUES (1, '2.4.02', 'TC', 'M', 'C', 3, 1)");
  // The type has a tax row and the caller asks for taxes, so the switch USATRBMOV at 0 is the one
  // thing that can keep the rows out.
  const int sem = ::InsereMovimento(QStringLiteral("2.4.02"), QStringLiteral("CODCFO"), {QStringLiteral("C001")}, true);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TTRBMOV WHERE IDMOV = :1"), {sem}), 0);
}

// Item taxes replace the item's rows; the ordering rate follows the named tax; with the
// switch off the rows stay.
TEST_P(Preparacao, ItemTaxesReplaceTheItemsRows)
{
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA) VALUES (1, 'IPI', 'T', 10)");
  NovoTipo(QStringLiteral("2.5.01"),
           {{"USATRBIT", 1}, {"USAORDENARALIQ", 1}, {"TRBORDENACAO", "IPI"}, {"EDICAONUMEROMOV", "M"}});
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, NUMEROSEQUENCIAL) VALUES "
      "(1, '2.5.01', 'IPI', 'I', 'T', 1)");
  // The insertion also leaves the module holding this header and its type. The direct call below
  // takes both from there instead of loading them.
  const int id = ::InsereMovimento(QStringLiteral("2.5.01"), QStringLiteral("CODCFO"), {QStringLiteral("C001")}, false);
  // A row left over for item 1 with a tax the type does not have. It has to disappear, which shows
  // that the item's rows are replaced and not merely added to.
  Exec("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, ALIQUOTA) VALUES (1, :1, 1, 'ICMS', 18)", {id});
  // A hand-made stand-alone item: its sequence says which rows are replaced, its nature is left
  // null, and ALIQORDENACAO receives the ordering rate. The list lives on the stack, and the call
  // fills it in place.
  TParams item;
  item.CreateParam(ftInteger, QStringLiteral("NSEQITMMOV"))->SetAsInteger(1);
  item.CreateParam(ftInteger, QStringLiteral("IDNAT"));
  item.CreateParam(ftString, QStringLiteral("ALIQORDENACAO"));
  TTMV* tipo = Modulo->TipoMovimento();
  AplicaDefaultsTributosItem(tipo, Modulo->qInsertMov->Params(), &item, Modulo->qInsertTrbItmMov, 10);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTRB, NSEQITMMOV, ALIQUOTA FROM TTRBMOV WHERE IDMOV = :1"), {id}),
            QStringList{"IPI | 1 | 10"});
  // TRBORDENACAO names IPI, so the rate found for IPI, 10, is also written into the item's
  // ordering field.
  EXPECT_DOUBLE_EQ(regmov::Valor(&item, QStringLiteral("ALIQORDENACAO")).toDouble(), 10);

  AtualizaTipo(QStringLiteral("USATRBIT = 0"), QStringLiteral("2.5.01"));
  // The type was changed in the database behind the loaded copy. The caches are dropped and the
  // type is set again, so the next call sees the switch turned off; the pointer taken before is no
  // longer used.
  LimpaCachesModulo();
  Modulo->SetTipoMovimento(QStringLiteral("2.5.01"));
  // The rate is set to 12 so the two outcomes can be told apart: a rewritten row would show 10
  // again, while an untouched one still shows 12.
  Exec("UPDATE TTRBMOV SET ALIQUOTA = 12 WHERE IDMOV = :1", {id});
  AplicaDefaultsTributosItem(Modulo->TipoMovimento(), Modulo->qInsertMov->Params(), &item, Modulo->qInsertTrbItmMov,
                             10);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTRB, ALIQUOTA FROM TTRBMOV WHERE IDMOV = :1"), {id}),
            QStringList{"IPI | 12"});
}

// An item tax of fiscal kind "1" takes the rate and both coefficients of the item's nature.
TEST_P(Preparacao, ItemTaxesTakeTheItemsNature)
{
  Exec(
      "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, DATAFINAL, DESCRICAO, "
      "MASCARATABELANAT) VALUES (1, 1, NULL, :1, :2, 'Exercício', '#.###.##')",
      {Dia(2000, 1, 1), Dia(2099, 12, 31)});
  // Rate and coefficients are three different numbers, so a swap between FATORICMS and FATORSUBST
  // would show in the result. The fiscal period above spans 2000 to 2099, which covers the context
  // date.
  Exec(
      "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, ATIVO, TIPOMOVIMENTO, ORIGEMDESTINO, "
      "ALIQICMS, FATORICMS, FATORSUBST) VALUES (1, 10, '5.102.01', 1, 1, 'S', 'D', 17, 20, 30)");
  // The ICMS tribute has a rate of 0 of its own, so the 17 in its row can come from the nature
  // alone. PIS is of another fiscal kind and serves as the contrast.
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA, TIPOTRIBFISC) VALUES (1, 'ICMS', 'N', 0, "
      "'1'), (1, 'PIS', 'T', 1.65, '9')");
  NovoTipo(QStringLiteral("2.5.02"), {{"USATRBIT", 1}, {"EDICAONUMEROMOV", "M"}});
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, NUMEROSEQUENCIAL) VALUES "
      "(1, '2.5.02', 'ICMS', 'I', 'N', 1), (1, '2.5.02', 'PIS', 'I', 'T', 2)");
  const int id = ::InsereMovimento(QStringLiteral("2.5.02"), QStringLiteral("CODCFO"), {QStringLiteral("C001")}, false);
  TParams item;
  item.CreateParam(ftInteger, QStringLiteral("NSEQITMMOV"))->SetAsInteger(1);
  item.CreateParam(ftInteger, QStringLiteral("IDNAT"))->SetAsInteger(10);
  item.CreateParam(ftString, QStringLiteral("ALIQORDENACAO"));
  AplicaDefaultsTributosItem(Modulo->TipoMovimento(), Modulo->qInsertMov->Params(), &item, Modulo->qInsertTrbItmMov,
                             10);
  // ICMS takes 17, 20 and 30 from nature 10. PIS keeps its own 1.65, and its coefficients are
  // stored as 0, not as null.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTRB, ALIQUOTA, FATORREDUCAO, FATORSUBSTTRIB FROM TTRBMOV WHERE IDMOV = :1 "
                                  "ORDER BY CODTRB"),
                   {id}),
            (QStringList{"ICMS | 17 | 20 | 30", "PIS | 1,65 | 0 | 0"}));
}

// An item tax row's rate by the tribute's source letter: the interstate rate to the
// party's state ("E"), the INSS rate of the product's or the party's code ("I"), the
// project's ISS ("R"), the service municipality's rate and coefficient ("U"); and the
// partial ICMS deferral of the product in the branch's state where deferral applies.
TEST_P(Preparacao, ItemTaxRatesBySourceLetterAndTheDeferral)
{
  FilialNoEspiritoSanto();
  Exec("UPDATE FCFO SET CODETD = 'SP' WHERE CODCOLIGADA = 1 AND CODCFO = 'C002'");
  // The route from SP to ES has its own rate, 7, so looking the pair up in the wrong direction
  // would show. A branch in ES selling to C002 in SP must get 12, and to C001 in ES 17.
  Exec(
      "INSERT INTO DALIQINTERESTADUAL (CODCOLIGADA, CODETDORIGEM, CODETDDESTINO, ALIQUOTA) VALUES (1, 'ES', 'ES', 17), "
      "(1, 'ES', 'SP', 12), (1, 'SP', 'ES', 7)");
  Exec(
      "INSERT INTO TINSS (CODCOLIGADA, CODIGOINSS, DESCRICAO, ALIQUOTA) VALUES (1, 'I1', 'Geral', 11), (1, 'I2', "
      "'Cessão', 20)");
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE) VALUES (1, 40, 'P40', 'M2'), (1, 41, 'P41', "
      "'M2')");
  // The party's general INSS code is I1, at 11. The next row gives product 40 the code I2 for this
  // same party, which must win with 20; product 41 has no such row and falls back to 11.
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODIGOINSS) VALUES (1, 1, 'C001', 'I1')");
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, CODIGOINSS) VALUES (1, 40, 1, 'C001', 'I2')");
  Exec("INSERT INTO MPRJ (CODCOLIGADA, IDPRJ, CODPRJ, ALIQISS) VALUES (1, 7, 'OBRA', 3.5)");
  Exec(
      "INSERT INTO DTRBMUNICIPIOPRD (CODCOLIGADA, IDPRD, CODETDMUNICIPIO, CODMUNICIPIO, CODTRB, ALIQUOTA, FATORISS) "
      "VALUES (1, 40, 'ES', '03205', 'ISU', 2.5, 40)");
  // The two states have different percentages so it is clear which one is used. With C002, a party
  // in SP, the result must still be 33.33, the percentage of ES, the branch's state.
  Exec(
      "INSERT INTO TPRDCODFISCAL (CODCOLIGADA, IDPRD, CODETD, PERCDIFERIMENTOPARCIALICMS) VALUES (1, 40, 'ES', 33.33), "
      "(1, 40, 'SP', 50)");
  // The source letter under test is the tribute's own. The fiscal kind '1' marks the ICMS
  // tributes, the ones the deferral can apply to; PIS with kind '9' must stay without it even
  // under an in-state nature.
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA, TIPOTRIBFISC) VALUES (1, 'ICE', 'E', 0, "
      "'1'), (1, 'INS', 'I', 0, '9'), (1, 'ISR', 'R', 0, '3'), (1, 'ISU', 'U', 0, '3'), (1, 'ICD', 'T', 18, '1'), "
      "(1, 'PIS', 'T', 1.65, '9')");
  Exec(
      "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, DATAFINAL, DESCRICAO, "
      "MASCARATABELANAT) VALUES (1, 1, NULL, :1, :2, 'Exercício', '#.###.##')",
      {Dia(2000, 1, 1), Dia(2099, 12, 31)});
  // Nature 10 is for operations inside the state ('D') and 20 for outside ('F'). The deferral
  // cases rest on this difference: the same product gets 33.33 under 10 and null under 20.
  Exec(
      "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, ATIVO, TIPOMOVIMENTO, ORIGEMDESTINO) VALUES "
      "(1, 10, '5.102.01', 1, 1, 'S', 'D'), (1, 20, '6.102.01', 1, 1, 'S', 'F')");
  // Periods kept from an earlier read are dropped, so the rows inserted above are found. The test
  // repeats this at its end to leave nothing of them behind for the next one.
  ExercicioNatureza()->Limpa();
  // Linha joins rate, reduction coefficient and deferral. In the last column null means that the
  // deferral does not apply, while 0 means that it applies but the product has no percentage, as
  // for product 41 under nature 10.
  const struct {
    const char* Nome;
    const char* CodTrb;
    const char* Cfo;
    int IdPrd;
    int NatItem;  // 0: none
    int NatCab;
    QMap<QString, QVariant> Cabecalho;  // more header values
    int Cupom;
    const char* Linha;  // ALIQUOTA | FATORREDUCAO | PERCDIFERIMENTOPARCIALICMS
  } casos[] = {
      {"E inside the state", "ICE", "C001", 40, 0, 0, {}, 0, "17 | 0 | <nulo>"},
      {"E to the party's other state", "ICE", "C002", 40, 0, 0, {}, 0, "12 | 0 | <nulo>"},
      {"I of the product's code for the party", "INS", "C001", 40, 0, 0, {}, 0, "20 | 0 | <nulo>"},
      {"I of the party's default code", "INS", "C001", 41, 0, 0, {}, 0, "11 | 0 | <nulo>"},
      {"R of the header's project", "ISR", "C001", 40, 0, 0, {{"IDPRJ", 7}}, 0, "3,5 | 0 | <nulo>"},
      {"R without a project", "ISR", "C001", 40, 0, 0, {}, 0, "0 | 0 | <nulo>"},
      {"U of the service municipality",
       "ISU",
       "C001",
       40,
       0,
       0,
       {{"CODETDMUNSERV", "ES"}, {"CODMUNSERVICO", "03205"}},
       0,
       "2,5 | 40 | <nulo>"},
      {"U of a product without the municipality's rate",
       "ISU",
       "C001",
       41,
       0,
       0,
       {{"CODETDMUNSERV", "ES"}, {"CODMUNSERVICO", "03205"}},
       0,
       "0 | 0 | <nulo>"},
      {"deferral of the product in the branch's state", "ICD", "C002", 40, 10, 0, {}, 0, "18 | 0 | 33,33"},
      {"deferral without the product's row", "ICD", "C001", 41, 10, 0, {}, 0, "18 | 0 | 0"},
      {"the header's nature when the item has none", "ICD", "C001", 40, 0, 10, {}, 0, "18 | 0 | 33,33"},
      {"no deferral for an interstate nature", "ICD", "C001", 40, 20, 0, {}, 0, "18 | 0 | <nulo>"},
      {"no deferral without a nature", "ICD", "C001", 40, 0, 0, {}, 0, "18 | 0 | <nulo>"},
      {"no deferral on a fiscal-coupon type", "ICD", "C001", 40, 10, 0, {}, 1, "18 | 0 | <nulo>"},
      {"no deferral of a tribute other than ICMS", "PIS", "C001", 40, 10, 0, {}, 0, "1,65 | 0 | <nulo>"},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString codigo = QStringLiteral("2.16.%1").arg(++n, 2, 10, QLatin1Char('0'));
    // The type imposes branch 1, which puts the origin of each sale in ES without the caller
    // naming it.
    NovoTipo(codigo, {{"USATRBIT", 1},
                      {"EDICAONUMEROMOV", "M"},
                      {"EDICAOFILIAL", "M"},
                      {"CODFILIAL", 1},
                      {"EMITECUPOMFISCAL", c.Cupom}});
    // The type's row has the letter 'C' in each case and no rate. The results still follow E, I,
    // R, U and T, so for item taxes the letter of the tribute decides.
    Exec(
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, NUMEROSEQUENCIAL) VALUES "
        "(1, :1, :2, 'I', 'C', 1)",
        {codigo, L(c.CodTrb)});
    const int id = ::InsereMovimento(codigo, QStringLiteral("CODCFO;CODCOLCFO"), {L(c.Cfo), 1}, false);
    TParams* cab = Modulo->qInsertMov->Params();
    // These values go into the header held in memory after it was stored, without another write to
    // TMOV. The tax call reads the header from these parameters, so it sees the project or the
    // municipality.
    for (auto it = c.Cabecalho.cbegin(); it != c.Cabecalho.cend(); ++it)
      regmov::Atribui(cab, it.key(), it.value());
    if (c.NatCab)
      regmov::Atribui(cab, QStringLiteral("IDNAT"), c.NatCab);
    TParams item;
    item.CreateParam(ftInteger, QStringLiteral("NSEQITMMOV"))->SetAsInteger(1);
    item.CreateParam(ftInteger, QStringLiteral("IDNAT"));
    // With 0 the parameter exists but stays null. That is what makes the call fall back to the
    // header's nature, or apply no deferral when the header has none either.
    if (c.NatItem)
      item.ParamByName(QStringLiteral("IDNAT"))->SetAsInteger(c.NatItem);
    item.CreateParam(ftString, QStringLiteral("ALIQORDENACAO"));
    AplicaDefaultsTributosItem(Modulo->TipoMovimento(), cab, &item, Modulo->qInsertTrbItmMov, c.IdPrd);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT ALIQUOTA, FATORREDUCAO, PERCDIFERIMENTOPARCIALICMS FROM TTRBMOV WHERE "
                                    "CODCOLIGADA = 1 AND IDMOV = :1 AND NSEQITMMOV = 1"),
                     {id}),
              QStringList{L(c.Linha)});
  }
  ExercicioNatureza()->Limpa();
}

// Price, unit and billing tables of a new item from the type and the product.
TEST_P(Preparacao, ItemDefaultsFromTheTypeAndTheProduct)
{
  // The first price, the second price and the replacement cost are all different, so the result
  // names its source. The cost has six decimals to exercise the rounding, and the missing sale
  // unit covers a type that asks for it.
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, PRECO1, PRECO2, CUSTOREPOSICAO, CODUNDCONTROLE, "
      "CODUNDVENDA, CODTB3FAT) VALUES (1, 20, 'P20', 12.5, 30, 7.123456, 'M2', NULL, 'G3')");
  // A price and a discount of product 20 for C002 only. With the same setting, 65536, C001 has no
  // such row and its price must become 0 rather than stay at 99.
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, VALOR, DESCONTO) VALUES (1, 20, 1, 'C002', 44, 4)");
  struct Caso {
    const char* Nome;
    QMap<QString, QVariant> Tipo;
    const char* Cfo;
    QMap<QString, QVariant> Esperado;
  } casos[] = {
      {"no price source", {{"BUSCARPRECOEM", 0}}, "C001", {{"PRECOUNITARIO", QVariant()}, {"PRECOTABELA", 12.5}}},
      {"second price", {{"BUSCARPRECOEM", 2}}, "C001", {{"PRECOUNITARIO", 30}}},
      {"two sources keep the price", {{"BUSCARPRECOEM", 3}}, "C001", {{"PRECOUNITARIO", 99}}},
      {"customer price missing", {{"BUSCARPRECOEM", 65536}}, "C001", {{"PRECOUNITARIO", 0}}},
      {"customer price and its discount",
       {{"BUSCARPRECOEM", 65536}, {"USADESCIT", 1}, {"TIPODESCIT", "P"}},
       "C002",
       {{"PRECOUNITARIO", 44}, {"PERCENTUALDESC", 4}}},
      {"replacement cost rounded to the cost decimals", {{"BUSCARPRECOEM", 512}}, "C001", {{"PRECOUNITARIO", 7.1235}}},
      {"sale unit missing clears the unit", {{"QUALTIPOUNID", "V"}}, "C001", {{"CODUND", QVariant()}}},
      {"control unit", {{"QUALTIPOUNID", "E"}}, "C001", {{"CODUND", "M2"}}},
      {"type's billing table", {{"EDICAOTB3FATIT", 1}, {"CODTB3FATIT", "T3"}}, "C001", {{"CODTB3FAT", "T3"}}},
      {"product's billing table", {{"EDICAOTB3FATIT", 0}, {"CODTB3FATIT", "T3"}}, "C001", {{"CODTB3FAT", "G3"}}},
  };
  // Costs take four decimals and are rounded: 7.123456 must give 7.1235, where cutting it off
  // would give 7.1234. The value decimals are set to 2, so using the wrong setting would show as
  // 7.12.
  Parametros(QStringLiteral("NUMDECCUSTO = 4, NUMDECVALORES = 2, ARREDOUTRUNCA = 'A', USANUMDECPROD = 0"));
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString codigo = QStringLiteral("2.6.%1").arg(++n, 2, 10, QLatin1Char('0'));
    NovoTipo(codigo, c.Tipo);
    Modulo->SetTipoMovimento(codigo);
    Modulo->NovoMovimento(Modulo->TipoMovimento());
    TParams* cab = Modulo->qInsertMov->Params();
    regmov::Atribui(cab, QStringLiteral("CODCFO"), L(c.Cfo));
    regmov::Atribui(cab, QStringLiteral("CODCOLCFO"), 1);
    TParams item;
    // The call fills an item through its parameters, so the test creates the fields it wants
    // filled, grouped by type. The header's party was set just before because the customer price
    // is looked up with it.
    for (const char* p : {"CODCOLIGADA", "FLAGREFATURAMENTO", "IDNAT"})
      item.CreateParam(ftInteger, L(p));
    for (const char* p : {"CODUND", "CODTB1FAT", "CODTB2FAT", "CODTB3FAT", "CODTB4FAT", "CODTB5FAT", "CODTBORCAMENTO"})
      item.CreateParam(ftString, L(p));
    for (const char* p : {"PRECOUNITARIO", "PRECOTABELA", "PERCENTUALDESC", "VALORDESC"})
      item.CreateParam(ftFloat, L(p));
    // The starting price 99 and unit UN are markers. BUSCARPRECOEM 3 combines the sources 1 and 2,
    // and the 99 must survive; 0 must clear the price to null; 2 alone must replace it with 30.
    item.ParamByName(QStringLiteral("PRECOUNITARIO"))->SetAsFloat(99);
    item.ParamByName(QStringLiteral("CODUND"))->SetAsString(QStringLiteral("UN"));
    PreencheDefaultsItem(Modulo->TipoMovimento(), cab, 20, &item);
    for (auto it = c.Esperado.cbegin(); it != c.Esperado.cend(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      const QVariant atual = regmov::Valor(&item, it.key());
      // A cleared unit may be null or an empty text, and both are accepted here. Numbers are
      // compared with a tiny tolerance because the prices travel as floating point.
      if (it.value().isNull())
        EXPECT_TRUE(atual.isNull() || atual.toString().isEmpty()) << atual.toString().toStdString();
      else if (it.value().typeId() == QMetaType::QString)
        EXPECT_EQ(atual.toString(), it.value().toString());
      else
        EXPECT_NEAR(atual.toDouble(), it.value().toDouble(), 1e-9);
    }
  }
}

// One type asked for the defaults of its items, then changed and loaded again in its place:
// each item takes the settings the type holds at that moment.
TEST_P(Preparacao, ItemDefaultsFollowTheTypeLoadedAgain)
{
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, PRECO1, CODUNDCONTROLE, CODTB3FAT) VALUES (1, 20, 'P20', 5, "
      "'M2', 'G3')");
  const QString codigo = QStringLiteral("2.6.50");
  // Each setting has a visible counterpart to fall back on: billing table T3 against the product's
  // G3, the header's department D1 against the item default D9, and unit M2 against the item's own
  // UN.
  NovoTipo(codigo, {{"EDICAOTB3FATIT", 1},
                    {"CODTB3FATIT", "T3"},
                    {"USAMENSAGEMIT", 1},
                    {"CODMENIT", "M1"},
                    {"EDICAODEPARTAMENTOIT", 1},
                    {"COPIARDEPTOMOVPARITEM", 1},
                    {"EDICAOFILIAL", "M"},
                    {"CODDEPTODEFAULTITEM", "D9"},
                    {"EDICAOREPRIT", "M"},
                    {"CODRPRIT", "R1"},
                    {"EDICAOCOMISREPRIT", "M"},
                    {"PERCCOMISREPRIT", 2.5},
                    {"QUALTIPOUNID", "E"}});
  // Steps run in order on one type, and the changes of a step stay for the following ones. The
  // middle step changes nothing, so it covers a repeated call on settings already in use.
  struct Passo {
    const char* Nome;
    QMap<QString, QVariant> Mudancas;  // written to the type's rows before the item
    QMap<QString, QVariant> Esperado;
  } passos[] = {
      {"as made",
       {},
       {{"CODTB3FAT", "T3"},
        {"CODMEN", "M1"},
        {"CODDEPARTAMENTO", "D1"},
        {"CODRPR", "R1"},
        {"COMISSAOREPRES", 2.5},
        {"CODUND", "M2"}}},
      {"asked again unchanged", {}, {{"CODTB3FAT", "T3"}, {"CODMEN", "M1"}, {"CODDEPARTAMENTO", "D1"}}},
      {"changed and loaded again",
       {{"EDICAOTB3FATIT", 0},
        {"CODMENIT", "M2"},
        {"COPIARDEPTOMOVPARITEM", 0},
        {"EDICAOREPRIT", "N"},
        {"QUALTIPOUNID", "N"}},
       {{"CODTB3FAT", "G3"},
        {"CODMEN", "M2"},
        {"CODDEPARTAMENTO", "D9"},
        {"CODRPR", QVariant()},
        {"COMISSAOREPRES", QVariant()},
        {"CODUND", "UN"}}},
  };
  // The type object from the first step, kept to check that loading again refills this object
  // instead of making another.
  TTMV* primeiro = nullptr;
  for (const Passo& p : passos) {
    SCOPED_TRACE(p.Nome);
    // The settings of a type are spread over more than one table, so the table is looked up for
    // each column. Both names are put into the text, while the value and the type's code are
    // bound.
    for (auto it = p.Mudancas.cbegin(); it != p.Mudancas.cend(); ++it)
      Exec(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2")
               .arg(TabelaDoTipo(it.key()), it.key()),
           {it.value(), codigo});
    // The rows were changed by plain SQL, which the cached type does not notice. Marking it as
    // expired makes the next SetTipoMovimento load it again; in a step without changes the cached
    // settings go on being used.
    if (!p.Mudancas.isEmpty())
      CacheTMV()->Vence(1, codigo);
    Modulo->SetTipoMovimento(codigo);
    TTMV* tipo = Modulo->TipoMovimento();
    ASSERT_NE(tipo, nullptr);
    // loaded again in its place: the same object holds the new settings
    if (!primeiro)
      primeiro = tipo;
    EXPECT_EQ(tipo, primeiro);
    Modulo->NovoMovimento(tipo);
    TParams* cab = Modulo->qInsertMov->Params();
    // The header's department is D1 in each step. The item takes it while COPIARDEPTOMOVPARITEM is
    // 1, and takes the type's D9 once the setting is 0.
    regmov::Atribui(cab, QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("D1"));
    // The item is new in each step, so a null in the last one means that nothing was filled in,
    // not that an older value was cleared. There EDICAOREPRIT "N" must leave both the
    // representative and the commission empty.
    TParams item;
    for (const char* c : {"CODCOLIGADA", "FLAGREFATURAMENTO"})
      item.CreateParam(ftInteger, L(c));
    for (const char* c : {"CODUND", "CODTB1FAT", "CODTB2FAT", "CODTB3FAT", "CODTB4FAT", "CODTB5FAT", "CODTBORCAMENTO",
                          "CODMEN", "CODDEPARTAMENTO", "CODRPR", "CODCCUSTO"})
      item.CreateParam(ftString, L(c));
    for (const char* c : {"PRECOUNITARIO", "PRECOTABELA", "COMISSAOREPRES"})
      item.CreateParam(ftFloat, L(c));
    item.ParamByName(QStringLiteral("CODUND"))->SetAsString(QStringLiteral("UN"));
    PreencheDefaultsItem(tipo, cab, 20, &item);
    for (auto it = p.Esperado.cbegin(); it != p.Esperado.cend(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      const QVariant atual = regmov::Valor(&item, it.key());
      if (it.value().isNull())
        EXPECT_TRUE(atual.isNull()) << atual.toString().toStdString();
      else if (it.value().typeId() == QMetaType::QString)
        EXPECT_EQ(atual.toString(), it.value().toString());
      else
        EXPECT_NEAR(atual.toDouble(), it.value().toDouble(), 1e-9);
    }
  }
}

// A type's setting read as a whole number, by name and by slot alike: a whole-number column
// gives its value; a text column its number, 0 when it holds none; NULL gives 0.
TEST_P(Preparacao, TypeSettingsReadAsWholeNumbers)
{
  const QString codigo = QStringLiteral("2.6.51");
  // The values cover the edges of the conversion: a number with spaces around it, a text that is
  // no number, a negative number and, with CODTB3FATIT not given, a column left null.
  NovoTipo(codigo, {{"BUSCARPRECOEM", 65536}, {"CODTB1FATIT", " 7 "}, {"CODTB2FATIT", "T3"}, {"USAMENSAGEMIT", -2}});
  Modulo->SetTipoMovimento(codigo);
  TTMV* tipo = Modulo->TipoMovimento();
  ASSERT_NE(tipo, nullptr);
  const struct {
    const char* Coluna;
    bool Inteira;  // held as a whole number
    int Esperado;
  } casos[] = {
      {"BUSCARPRECOEM", true, 65536}, {"USAMENSAGEMIT", true, -2}, {"CODTB1FATIT", false, 7},
      {"CODTB2FATIT", false, 0},      {"CODTB3FATIT", false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Coluna);
    // The cast tells how the field is held, so both ways of reading are covered: from a stored
    // whole number and by converting a text.
    EXPECT_EQ(dynamic_cast<const TTMVItemInteiro*>(tipo->Campo(L(c.Coluna))) != nullptr, c.Inteira);
    // The name object is the other way to reach a setting. The readings by plain name and by this
    // object must agree in number and in text, or code that uses one would differ from code that
    // uses the other.
    const TNomeCampoTMV nome(L(c.Coluna));
    EXPECT_EQ(regmov::InteiroTipo(tipo, L(c.Coluna)), c.Esperado);
    EXPECT_EQ(regmov::InteiroTipo(tipo, nome), c.Esperado);
    // Anything other than zero counts as on: -2 and the text " 7 " are on, while "T3" and a null,
    // which both read as 0, are off.
    EXPECT_EQ(regmov::LigadoTipo(tipo, nome), c.Esperado != 0);
    EXPECT_EQ(regmov::TextoTipo(tipo, nome), regmov::TextoTipo(tipo, L(c.Coluna)));
  }
}

// Each check of a prepared movement with its message, and what passes.
TEST_P(Preparacao, ChecksOfAPreparedMovement)
{
  Exec(
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME, ATIVO) VALUES (1, '1.001', '1', 'Lavra', 'F'), "
      "(1, '1.002', '2', 'Serraria', 'T')");
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, ISSDEVIDOMUNICIPIOCLIENTE) VALUES (1, 30, "
      "'P30', 'M2', 0), (1, 31, 'P31', 'M2', 1)");
  // The two types are opposites for the checks below. The first edits cost centres and demands a
  // unit registered for the product; the second edits no cost centre, accepts any unit and allows
  // a quantity of zero.
  NovoTipo(QStringLiteral("2.7.01"), {{"EDITACCUSTO", 1}, {"EDITACCUSTOIT", 1}, {"CADASTRAUNID", 2}});
  NovoTipo(QStringLiteral("2.7.02"), {{"EDITACCUSTO", 0}, {"CADASTRAUNID", 3}, {"ACEITAITMQTDEZERO", 1}});
  TTMV* rigido = CacheTMV()->GetTMV(QStringLiteral("2.7.01"));
  TTMV* brando = CacheTMV()->GetTMV(QStringLiteral("2.7.02"));
  // The checks take a data set, so a record in memory is enough and no movement is stored. It has
  // just the columns they look at.
  TClientDataSet reg;
  reg.FieldDefs()->Add(QStringLiteral("CODCCUSTO"), ftString, 25);
  reg.FieldDefs()->Add(QStringLiteral("CODUND"), ftString, 5);
  reg.FieldDefs()->Add(QStringLiteral("IDPRD"), ftInteger, 0);
  reg.FieldDefs()->Add(QStringLiteral("QUANTIDADE"), ftFloat, 0);
  reg.FieldDefs()->Add(QStringLiteral("NSEQITMCNT"), ftInteger, 0);
  reg.CreateDataSet();
  reg.Append();
  // The one record breaks three rules at once: an inactive cost centre, a unit not registered for
  // product 30 and a quantity of zero. Each check is called alone, so each must report its own
  // rule and ignore the others.
  reg.FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(QStringLiteral("1.001"));
  reg.FieldByName(QStringLiteral("CODUND"))->SetAsString(QStringLiteral("CX"));
  reg.FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(30);
  reg.FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(0);
  reg.FieldByName(QStringLiteral("NSEQITMCNT"))->SetAsInteger(7);
  reg.Post();
  // The calls are stored as functions that refer to the types and the record above and run only in
  // the loop below, so the record must not change before then.
  struct Caso {
    const char* Nome;
    std::function<void()> Chamada;
    QString Erro;
  } casos[] = {
      {"inactive header cost centre", [&] { ValidaCentroCustoMov(rigido, &reg); },
       "Centro de custo 1.001 utilizada no movimento está inativo."},
      {"inactive item cost centre", [&] { ValidaCentroCustoItem(rigido, &reg); },
       "Centro de custo 1.001 está cadastrado no item de movimento está inativo."},
      {"cost centre not edited", [&] { ValidaCentroCustoMov(brando, &reg); }, ""},
      {"unit not registered for the product", [&] { ValidaUnidadeItem(rigido, &reg); },
       "A unidade informada \"CX\" é inválida para o produto P30."},
      {"any unit", [&] { ValidaUnidadeItem(brando, &reg); }, ""},
      {"zero quantity", [&] { ValidaQuantidadeItem(rigido, &reg); }, "A quantidade do item 7 deve ser maior que zero!"},
      {"zero quantity accepted", [&] { ValidaQuantidadeItem(brando, &reg); }, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(Erro(c.Chamada), c.Erro);
  }
  // an active cost centre passes; a registered unit passes
  reg.Edit();
  // The record is edited only after the loop, since the cases there rely on cost centre 1.001.
  // With the active 1.002 the strict type passes.
  reg.FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(QStringLiteral("1.002"));
  reg.Post();
  EXPECT_EQ(Erro([&] { ValidaCentroCustoMov(rigido, &reg); }), QString());
  // Adding the unit and linking it to product 30 turns the CX refused above into an accepted one;
  // the record itself keeps its unit.
  Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE) VALUES ('CX', 'Caixa', 'CX')");
  Exec("INSERT INTO TPRDUND (CODCOLIGADA, IDPRD, CODUND) VALUES (1, 30, 'CX')");
  EXPECT_EQ(Erro([&] { ValidaUnidadeItem(rigido, &reg); }), QString());
}

// Items whose products owe the service tax in different places stop the movement.
TEST_P(Preparacao, ServiceMunicipalityOfItsProducts)
{
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, TIPOTRIBFISC) VALUES (1, 'ISS', 'C', '3')");
  // The two products disagree on ISSDEVIDOMUNICIPIOCLIENTE: 40 has 0 and 41 has 1. Put in one
  // movement, they leave no single municipality for the service tax.
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, ISSDEVIDOMUNICIPIOCLIENTE) VALUES (1, 40, 'S40', 0), (1, 41, "
      "'S41', 1)");
  NovoTipo(QStringLiteral("2.8.01"), {});
  // The type needs an item tax whose tribute is ISS, of fiscal kind '3', for the municipality to
  // matter.
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, NUMEROSEQUENCIAL) VALUES "
      "(1, '2.8.01', 'ISS', 'I', 'U', 1)");
  const int id = ::InsereMovimento(QStringLiteral("2.8.01"), QStringLiteral("NUMEROMOV;CODCFO;CODCOLCFO"),
                                   {QStringLiteral("1"), QStringLiteral("C002"), 1}, false);
  // The rows are written by SQL rather than through InsereItemMovimento, so the conflicting pair
  // is in place before the check under test is called.
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES (1, :1, 1, 40, 1), (1, :2, 2, "
      "41, 1)",
      {id, id});
  std::unique_ptr<TQXSQuery> cab =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id}, true);
  TTMV* tipo = CacheTMV()->GetTMV(QStringLiteral("2.8.01"));
  EXPECT_EQ(Erro([&] { AplicaMunicipioIss(tipo, cab.get()); }),
            QStringLiteral("Todos os produtos devem ter o iss devido num mesmo município."));
}

// The party's municipality becomes the header's service municipality.
TEST_P(Preparacao, TheHeaderTakesThePartysServiceMunicipality)
{
  // The type sets nothing about the municipality and the caller names none, so the expected ES and
  // 03205 can only come from the row of C001.
  NovoTipo(QStringLiteral("2.9.01"), {});
  const int id = ::InsereMovimento(QStringLiteral("2.9.01"), QStringLiteral("NUMEROMOV;CODCFO;CODCOLCFO"),
                                   {QStringLiteral("1"), QStringLiteral("C001"), 1}, false);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODETDMUNSERV, CODMUNSERVICO FROM TMOV WHERE IDMOV = :1"), {id}),
            QStringList{"ES | 03205"});
}

// The header's issue time is the server's clock at its insert, to the second: in a transaction the
// time the server gives its statements then, for a party with a row or without one; a time the
// caller names is kept.
TEST_P(Preparacao, IssueTimeFromTheServersClock)
{
  NovoTipo(QStringLiteral("2.9.03"), {});
  const QDateTime dado = Dia(2024, 6, 11, 9, 30);
  // C999 has no row in FCFO, so that header is written for a party that cannot be found, and it
  // must still get its time. The third case gives its own time, 9:30, which must be stored
  // unchanged.
  const struct {
    const char* Cfo;
    bool Dado;
  } casos[] = {{"C001", false}, {"C999", false}, {"C001", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Cfo) + (c.Dado ? " dado" : ""));
    QString campos = QStringLiteral("NUMEROMOV;CODCFO;CODCOLCFO");
    QVariantList valores{QStringLiteral("1"), QLatin1String(c.Cfo), 1};
    if (c.Dado) {
      campos += QStringLiteral(";HORARIOEMISSAO");
      valores << dado;
    }
    // on the module's connection, where the transaction is
    TDatabase* banco = dmPrepare()->qInsertMov->Database();
    // Header and clock are read inside one transaction. On PostgreSQL the two times must be equal;
    // on the other database the clock may move between the statements, so a difference of two
    // seconds is allowed.
    banco->StartTransaction();
    const int id = ::InsereMovimento(QStringLiteral("2.9.03"), campos, valores, false);
    // The row is read on the same connection, before the rollback, because until a commit another
    // connection would not see it.
    const QDateTime gravado =
        ExecSQLValorDB(banco, QStringLiteral("SELECT HORARIOEMISSAO FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"),
                       {id}, QVariant())
            .toDateTime();
    const QDateTime servidor = GetServerDateTime(banco);
    // The rollback removes the header, so the next case can use the number 1 again.
    banco->Rollback();
    if (c.Dado)
      EXPECT_EQ(gravado, dado);
    else if (IsPostgreSQL())
      EXPECT_EQ(gravado, servidor);
    else
      EXPECT_LE(qAbs(gravado.secsTo(servidor)), 2);
    // The stored time has whole seconds, whichever way it was obtained.
    EXPECT_EQ(gravado.time().msec(), 0);
  }
}

// A type whose visible complement fields have defaults gets its complement row; the stored
// header is loaded back into the header statement.
TEST_P(Preparacao, ComplementRowAndStoredHeader)
{
  GaranteTabelaMovimento(Db, QStringLiteral("TMOVCOMPL"), {QStringLiteral("PEDREIRA VARCHAR(20)")});
  // The default belongs to one application, so it is written with the running system's code.
  Exec(
      "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, VALORDEFAULT) VALUES (1, :1, "
      "'TMOVCOMPL', 'PEDREIRA', 'Pedreira', 'Norte')",
      {PlenorbQX()->CodSistema});
  NovoTipo(QStringLiteral("2.13.1"), {{"CAMPOSCOMPLMOVVISIVEIS", "PEDREIRA"}});
  NovoTipo(QStringLiteral("2.13.2"), {});
  // Two headers are inserted, and only the type that lists PEDREIRA among its visible complement
  // fields may get a row in TMOVCOMPL. The query asks for both ids, so a row for the second would
  // show up as an extra line.
  const int com = ::InsereMovimento(QStringLiteral("2.13.1"), QStringLiteral("NUMEROMOV;OBSERVACAO"),
                                    {QStringLiteral("7"), QStringLiteral("Bloco")}, false);
  const int sem =
      ::InsereMovimento(QStringLiteral("2.13.2"), QStringLiteral("NUMEROMOV"), {QStringLiteral("8")}, false);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, PEDREIRA FROM TMOVCOMPL WHERE IDMOV IN (:1, :2)"), {com, sem}),
            QStringList{QStringLiteral("%1 | Norte").arg(com)});

  // After the second insertion the module's statement holds header 8. Loading the first one must
  // replace those values, so number 7 and its note prove that they came from the stored row.
  Modulo->CarregaMovimento(com);
  TParams* cab = Modulo->qInsertMov->Params();
  EXPECT_EQ(regmov::Valor(cab, QStringLiteral("IDMOV")).toInt(), com);
  EXPECT_EQ(regmov::Valor(cab, QStringLiteral("NUMEROMOV")).toString(), QStringLiteral("7"));
  EXPECT_EQ(regmov::Valor(cab, QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("Bloco"));
}

// Without the module a call raises and writes nothing; the module of a company is made by
// the registry and a new one replaces it.
TEST_P(Preparacao, ModuleLifetimeFollowsTheCompany)
{
  NovoTipo(QStringLiteral("2.9.02"), {});
  // The fixture's module is released early, which must leave dmPrepare() empty. TearDown resets
  // the pointer once more without harm.
  Modulo.reset();
  EXPECT_EQ(dmPrepare(), nullptr);
  EXPECT_EQ(Erro([] {
              ::InsereMovimento(QStringLiteral("2.9.02"), QStringLiteral("NUMEROMOV"), {QStringLiteral("1")}, false);
            }),
            QStringLiteral(
                "Erro: Data Module dmPrepare não está criado. Favor inicializá-lo numa rotina mais externa."));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV")), 0);

  // Remembers whether the creator was registered before this test. The last lines remove the
  // registration only if the test itself added it, so other tests find the list unchanged.
  bool registrado = false;
  for (const auto& c : ModuleCreators())
    registrado = registrado || c.first == QLatin1String("TfdmPrepare");
  RegistraPreparacaoMovimento();
  TObjectCreator criador;
  for (const auto& c : ModuleCreators())
    if (c.first == QLatin1String("TfdmPrepare"))
      criador = c.second;
  // An empty function would raise when called, so the test stops if the registry has no creator
  // under this name.
  ASSERT_TRUE(criador);
  std::unique_ptr<QObject> primeiro(criador(nullptr));
  EXPECT_EQ(dmPrepare(), primeiro.get());
  // The second module is made while the first still exists and takes its place. Destroying the
  // first afterwards must not clear dmPrepare(), which by then belongs to the second; only the end
  // of the second leaves it null.
  std::unique_ptr<QObject> segundo(criador(nullptr));
  primeiro.reset();
  EXPECT_EQ(dmPrepare(), segundo.get());
  segundo.reset();
  EXPECT_EQ(dmPrepare(), nullptr);
  if (!registrado)
    UnregisterModuleCreator(QStringLiteral("TfdmPrepare"));
}

// The first item that can give the income-tax and INSS data gives them to the header; a later
// item with other data is refused; a type that retains nothing takes none.
TEST_P(Preparacao, IncomeTaxAndInssDataOfTheItems)
{
  // The document kind decides on retention: a type with RET, kind 10, takes the income-tax and
  // INSS data of its items, and one with DUP, kind 0, takes none.
  Exec(
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, EDEVOLUCAO, PAGREC) VALUES (1, 'RET', 'Retenção', 10, 2), "
      "(1, 'DUP', 'Duplicata', 0, 2)");
  // Products 51 to 54 each differ from 50 in a single value: revenue code, employer's INSS base,
  // employee's INSS base and income-tax deduction. Each must therefore trigger exactly its own
  // message.
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODIGOIRRF, DEDUCAOIRRF, PERCENTBASEINSS, "
      "PERCBASEINSSEMPREGADO) VALUES (1, 50, 'S50', '1708', 10, 20, 11), (1, 51, 'S51', '3208', 10, 20, 11), "
      "(1, 52, 'S52', '1708', 10, 30, 11), (1, 53, 'S53', '1708', 10, 20, 8), (1, 54, 'S54', '1708', 2, 20, 11)");
  NovoTipo(QStringLiteral("1.9.01"), {{"CODTDOLANDUP", "RET"}});
  NovoTipo(QStringLiteral("1.9.02"), {{"CODTDOLANDUP", "DUP"}});
  TTMV* retem = CacheTMV()->GetTMV(QStringLiteral("1.9.01"));
  TTMV* naoRetem = CacheTMV()->GetTMV(QStringLiteral("1.9.02"));
  const QString campos = QStringLiteral("NUMEROMOV;CODCFO;CODCOLCFO");
  const int id =
      ::InsereMovimento(QStringLiteral("1.9.01"), campos, {QStringLiteral("1"), QStringLiteral("C002"), 1}, false);
  const int outro =
      ::InsereMovimento(QStringLiteral("1.9.02"), campos, {QStringLiteral("2"), QStringLiteral("C002"), 1}, false);
  // Product 50 fills the empty header. Product 51, with code 3208, comes second and must not
  // overwrite the 1708 already there. The third call uses the type without retention, whose header
  // stays null.
  PreencheIrrfInssMovimento(retem, id, 50);
  PreencheIrrfInssMovimento(retem, id, 51);
  PreencheIrrfInssMovimento(naoRetem, outro, 50);
  const QString sql = QStringLiteral(
      "SELECT CODIGOIRRF, DEDUCAOIRRF, PERCENTBASEINSS, PERCBASEINSSEMPREGADO FROM TMOV "
      "WHERE IDMOV = :1");
  EXPECT_EQ(Linhas(sql, {id}), QStringList{"1708 | 10 | 20 | 11"});
  EXPECT_EQ(Linhas(sql, {outro}), QStringList{"<nulo> | <nulo> | <nulo> | <nulo>"});

  // The header is opened after product 50 has given it its data, since the checks compare each new
  // product with what this record holds.
  std::unique_ptr<TQXSQuery> cab = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM TMOV WHERE IDMOV = :1"), {id});
  const struct {
    int IdPrd;
    QString Erro;
  } casos[] = {
      {50, ""},
      {51, "Não é permitido incluir itens de movimento de diferentes códigos de receita."},
      {54, "Não é permitido incluir itens de movimento com diferentes deduções de IRRF."},
      {52, "Não é permitido incluir itens de movimento com diferentes deduções de INSS para o Empregador."},
      {53, "Não é permitido incluir itens de movimento com diferentes deduções de INSS para o Empregado."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdPrd);
    // Both checks run one after the other and the first message is the one returned. As each
    // product deviates in one value, the order of the two does not affect the result.
    EXPECT_EQ(Erro([&] {
                ValidaIrrfItem(retem, cab.get(), c.IdPrd);
                ValidaInssItem(retem, cab.get(), c.IdPrd);
              }),
              c.Erro);
    // The same products under the type without retention must pass, even those refused above.
    EXPECT_EQ(Erro([&] {
                ValidaIrrfItem(naoRetem, cab.get(), c.IdPrd);
                ValidaInssItem(naoRetem, cab.get(), c.IdPrd);
              }),
              QString());
  }
}

// Branch and location of a header from its products' base location: the first product's
// for a one-item type, a conflict for a many-item type, a message when none has one.
TEST_P(Preparacao, BaseLocationOfTheProducts)
{
  Parametros(QStringLiteral("TIPOCTRLLOCBASE = 1"));
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD) VALUES (1, 60, 'B60'), (1, 61, 'B61'), (1, 62, 'B62')");
  // Products 60 and 61 have different base locations, and 62 has none. The three cases are built
  // from these: one location taken, two in conflict, none found.
  Exec(
      "INSERT INTO TPRDLOCBASE (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, NIVEL) VALUES (1, 60, 1, '01', 1), (1, 61, 2, "
      "'02', 1)");
  // Maximo is the type's largest number of items. With 1, product 60 decides alone and gives "1 |
  // 01", although 61 is also present; with 5 the same two products contradict each other.
  const struct {
    const char* Nome;
    int Maximo;
    QList<int> Produtos;
    QString Esperado;
    QString Erro;
  } casos[] = {
      {"one-item type takes the first", 1, {60, 61}, "1 | 01", ""},
      {"conflicting products",
       5,
       {60, 61},
       "<nulo> | <nulo>",
       "Filial e local de estoque do movimento inconsistente  com filial e local base dos itens"},
      {"no base location", 5, {62}, "<nulo> | <nulo>", "Não foi possível definir o local base do(s) produto(s)."},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString codigo = QStringLiteral("2.11.%1").arg(++n);
    NovoTipo(codigo, {{"EDICAOLOCALESTOQUE", "B"}, {"NUMEROMAXIMOIT", c.Maximo}});
    const int id = ::InsereMovimento(codigo, QStringLiteral("NUMEROMOV"), {QStringLiteral("1")}, false);
    int seq = 0;
    // The items are numbered in the order of the list, so the first product is the one with
    // sequence 1.
    for (int p : c.Produtos)
      Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES (1, :1, :2, :3, 1)",
           {id, ++seq, p});
    EXPECT_EQ(Erro([&] { AplicaLocalBase(CacheTMV()->GetTMV(codigo), id, nullptr, nullptr); }), c.Erro);
    // A refused call must leave branch and location null in the stored header, so the row is read
    // after the errors too.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODFILIAL, CODLOC FROM TMOV WHERE IDMOV = :1"), {id}),
              QStringList{c.Esperado});
  }
}

// The header's nature: the caller's when the admissible natures hold it, else the type's
// default inside the state; a type that does not let the nature be edited keeps the
// caller's. The item takes the header's nature when it fits.
TEST_P(Preparacao, DefaultNaturesOfTheHeaderAndTheItem)
{
  // The hook tells the module which integrations a company has. Here it reports the one the
  // natures need, whatever company is asked for.
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxTabro = true;
    return i;
  };
  if (Conta(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")) == 0)
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz', 'Matriz', "
        "'ES')");
  else
    Exec("UPDATE GFILIAL SET ESTADO = 'ES' WHERE CODCOLIGADA = 1 AND CODFILIAL = 1");
  Exec(
      "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, DATAFINAL, DESCRICAO, "
      "MASCARATABELANAT) VALUES (1, 1, NULL, :1, :2, 'Exercício', '#.###.##')",
      {Dia(2000, 1, 1), Dia(2099, 12, 31)});
  // Codes beginning with 5 are stored as in-state natures and those with 6 as out-of-state. Nature
  // 12, "5.102", is a group above 10 and 11, not a nature of the last level.
  const struct {
    int IdNat;
    const char* CodNat;
  } naturezas[] = {{10, "5.102.01"}, {11, "5.102.02"}, {12, "5.102"}, {20, "6.102.01"}};
  for (const auto& n : naturezas)
    Exec(
        "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, ATIVO, TIPOMOVIMENTO, ORIGEMDESTINO) "
        "VALUES (1, :1, :2, 1, 1, 'S', :3)",
        {n.IdNat, L(n.CodNat), n.CodNat[0] == '5' ? QStringLiteral("D") : QStringLiteral("F")});
  ExercicioNatureza()->Limpa();
  // Branch and party are both in ES, so the in-state default 10 applies and not 20. The given 11
  // is admissible and stays, the given 20 is replaced by 10, and with editing off the same 20 is
  // kept.
  const struct {
    const char* Nome;
    const char* Edicao;
    QVariant Dada;
    int Esperada;
  } casos[] = {
      {"none given", "E", QVariant(), 10},
      {"admissible one given", "E", 11, 11},
      {"one of outside the state given", "E", 20, 10},
      {"nature not edited", "N", 20, 20},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString codigo = QStringLiteral("2.12.%1").arg(++n);
    NovoTipo(codigo, {{"EDICAONATUREZA", L(c.Edicao)},
                      {"TIPONATUREZANOTA", "S"},
                      {"IDNAT", 10},
                      {"IDNATFORAESTADO", 20},
                      {"EDICAOFILIAL", "M"},
                      {"CODFILIAL", 1}});
    const int id = ::InsereMovimento(codigo, QStringLiteral("NUMEROMOV;CODCFO;CODCOLCFO;IDNAT"),
                                     {QStringLiteral("1"), QStringLiteral("C001"), 1, c.Dada}, false);
    EXPECT_EQ(Col(id, "IDNAT").toInt(), c.Esperada);
  }

  // the item takes a header nature of the last level and none of a synthetic one
  NovoTipo(QStringLiteral("2.12.9"), {{"EDICAONATUREZA", "E"}, {"TIPONATUREZANOTA", "S"}, {"EDITANATIT", 0}});
  TTMV* tipo = CacheTMV()->GetTMV(QStringLiteral("2.12.9"));
  // Header nature 10 goes to the item. The group 12 may not, and as the item's own nature is not
  // kept here either, the result is 0, which is how a null reads as a whole number.
  for (const auto& [cabNat, esperada] : {std::pair{10, 10}, std::pair{12, 0}}) {
    SCOPED_TRACE(cabNat);
    TClientDataSet cab, item;
    for (const char* c : {"CODCOLIGADA", "CODFILIAL", "CODCOLCFO", "IDNAT", "IDNAT2"})
      cab.FieldDefs()->Add(L(c), ftInteger, 0);
    for (const char* c : {"CODTMV", "CODCFO"})
      cab.FieldDefs()->Add(L(c), ftString, 25);
    cab.CreateDataSet();
    cab.Append();
    cab.FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    cab.FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
    cab.FieldByName(QStringLiteral("CODTMV"))->SetAsString(QStringLiteral("2.12.9"));
    cab.FieldByName(QStringLiteral("IDNAT"))->SetAsInteger(cabNat);
    cab.Post();
    item.FieldDefs()->Add(QStringLiteral("IDNAT"), ftInteger, 0);
    item.FieldDefs()->Add(QStringLiteral("IDPRD"), ftInteger, 0);
    item.CreateDataSet();
    item.Append();
    // The item starts with 20, a nature that matches neither expected result, so both outcomes
    // show that the call changed it.
    item.FieldByName(QStringLiteral("IDNAT"))->SetAsInteger(20);
    item.Post();
    SelecionaNaturezaItem(tipo, &cab, &item, nullptr);
    EXPECT_EQ(item.FieldByName(QStringLiteral("IDNAT"))->AsInteger(), esperada);
  }
  ExercicioNatureza()->Limpa();
}

// With EDITANATIT 2 the item's nature comes from the nature rules: the one nature they
// admit, else the item's own when the rules' filter holds it, else none; a type that does
// not let the nature be edited leaves the item alone.
TEST_P(Preparacao, ItemNaturesUnderTheNatureRules)
{
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxTabro = true;
    return i;
  };
  FilialNoEspiritoSanto();
  // C002 moves to SP. For a branch in ES this makes the out-of-state natures the admissible ones,
  // and there is just one of them, 20.
  Exec("UPDATE FCFO SET CODETD = 'SP' WHERE CODCOLIGADA = 1 AND CODCFO = 'C002'");
  Exec("DELETE FROM DPARAMETROS");
  // The company's fiscal parameters are replaced by a single row that turns NATUREZAGLOBAL on, so
  // the outcome does not depend on what the session held.
  Exec("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL) VALUES (1, 1)");
  Exec(
      "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, DATAFINAL, DESCRICAO, "
      "MASCARATABELANAT) VALUES (1, 1, NULL, :1, :2, 'Exercício', '#.###.##')",
      {Dia(2000, 1, 1), Dia(2099, 12, 31)});
  for (const auto& [id, codigo] :
       {std::pair{10, "5.102.01"}, std::pair{14, "5.102.02"}, std::pair{13, "5.102"}, std::pair{20, "6.102.01"}})
    Exec(
        "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, NOME, ID_EXERCICIO, ATIVO, TIPOMOVIMENTO, ORIGEMDESTINO, "
        "FLAGEST, FLAGCF, FLAGPRD) VALUES (1, :1, :2, 'Natureza', 1, 1, 'S', :3, 'N', 'N', 'N')",
        {id, L(codigo), codigo[0] == '5' ? QStringLiteral("D") : QStringLiteral("F")});
  ExercicioNatureza()->Limpa();
  // The types and parameters read before the rows above were changed are dropped, so the rules
  // work from the new ones.
  LimpaCachesModulo();
  // sales to a customer
  for (const auto& [codigo, edicao] : {std::pair{"2.15.01", "E"}, std::pair{"2.15.02", "N"}})
    NovoTipo(L(codigo), {{"EDICAONATUREZA", L(edicao)},
                         {"TIPONATUREZANOTA", "S"},
                         {"EDITANATIT", 2},
                         {"TIPOEMITENTE", "E"},
                         {"TIPODESTIN", "C"}});
  // Group 13 on the header admits both 10 and 14, so no single nature can be chosen: the item
  // keeps 14 because the group holds it and loses 20 because it does not. With C002 and no header
  // nature the one candidate, 20, replaces the item's 10.
  const struct {
    const char* Nome;
    const char* Tipo;
    const char* Cfo;
    int NatCab;  // 0: none
    int NatItem;
    int Esperada;  // 0: none
  } casos[] = {
      {"the header's nature of the last level", "2.15.01", "C001", 10, 20, 10},
      {"a group on the header, the item's inside it", "2.15.01", "C001", 13, 14, 14},
      {"a group on the header, the item's outside it", "2.15.01", "C001", 13, 20, 0},
      {"the one nature the rules admit", "2.15.01", "C002", 0, 10, 20},
      {"nature not edited", "2.15.02", "C001", 13, 20, 20},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TClientDataSet cab, item;
    for (const char* f : {"CODCOLIGADA", "CODFILIAL", "CODCOLCFO", "IDNAT", "IDNAT2"})
      cab.FieldDefs()->Add(L(f), ftInteger, 0);
    for (const char* f : {"CODTMV", "CODCFO"})
      cab.FieldDefs()->Add(L(f), ftString, 25);
    cab.CreateDataSet();
    cab.Append();
    cab.FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    cab.FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
    cab.FieldByName(QStringLiteral("CODCOLCFO"))->SetAsInteger(1);
    cab.FieldByName(QStringLiteral("CODCFO"))->SetAsString(L(c.Cfo));
    cab.FieldByName(QStringLiteral("CODTMV"))->SetAsString(L(c.Tipo));
    // A 0 in the table leaves the field null; assigning the number 0 would instead look like a
    // nature with id 0.
    if (c.NatCab)
      cab.FieldByName(QStringLiteral("IDNAT"))->SetAsInteger(c.NatCab);
    cab.Post();
    item.FieldDefs()->Add(QStringLiteral("IDNAT"), ftInteger, 0);
    item.FieldDefs()->Add(QStringLiteral("IDPRD"), ftInteger, 0);
    item.CreateDataSet();
    item.Append();
    item.FieldByName(QStringLiteral("IDNAT"))->SetAsInteger(c.NatItem);
    item.Post();
    SelecionaNaturezaItem(CacheTMV()->GetTMV(L(c.Tipo)), &cab, &item, nullptr);
    EXPECT_EQ(item.FieldByName(QStringLiteral("IDNAT"))->AsInteger(), c.Esperada);
  }
  ExercicioNatureza()->Limpa();
}

// Items of a new and of a stored movement: their sequences, the quantity argument over the
// list's, the header's branch and location, and the product checks that refuse an item
// before anything of it is written.
TEST_P(Preparacao, ItemsTakeTheirSequencesAndTheHeadersLocation)
{
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, NOMEFANTASIA, INATIVO, ULTIMONIVEL) VALUES (1, 20, "
      "'P20', 'Chapa', 'Chapa', 0, 1), (1, 21, 'P21', 'Ladrilho', 'Ladrilho', 1, 1), (1, 22, 'P22', 'Granitos', "
      "'Granitos', 0, 0)");
  NovoTipo(QStringLiteral("2.7.01"), {});
  NovoTipo(QStringLiteral("2.7.02"), {{"EMITECUPOMFISCAL", 1}});
  const QString t = QStringLiteral("2.7.01");
  // The header has branch 2 and location 02, values unlike those the second item names, so it is
  // clear which side wins.
  const int id = ::InsereMovimento(t, QStringLiteral("NUMEROMOV;CODFILIAL;CODLOC"),
                                   {QStringLiteral("000001"), 2, QStringLiteral("02")}, false);
  EXPECT_EQ(InsereItemMovimento(t, id, 20, Currency(1), QString(), {}, false), 1);
  // The argument says 5 and the list says 3: the argument wins, and the quantity still to be
  // received follows it. The listed location 09 and branch 1 give way to the header's 02 and 2.
  EXPECT_EQ(InsereItemMovimento(t, id, 20, Currency(5), QStringLiteral("QUANTIDADE;CODLOC;CODFILIAL"),
                                {3, QStringLiteral("09"), 1}, false),
            2);
  const QString itens = QStringLiteral(
      "SELECT NSEQITMMOV, NUMEROSEQUENCIAL, QUANTIDADE, QUANTIDADEARECEBER, CODFILIAL, CODLOC FROM TITMMOV WHERE "
      "IDMOV = :1 ORDER BY NSEQITMMOV");
  EXPECT_EQ(Linhas(itens, {id}), (QStringList{"1 | 1 | 1 | 1 | 2 | 02", "2 | 2 | 5 | 5 | 2 | 02"}));

  // a header without location leaves the item's as given
  const int semLocal = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QStringLiteral("000002")}, false);
  // With no location on the header there is nothing to impose, so the 09 named by the caller
  // reaches the row.
  InsereItemMovimento(t, semLocal, 20, Currency(2), QStringLiteral("CODLOC"), {QStringLiteral("09")}, false);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODLOC FROM TITMMOV WHERE IDMOV = :1"), {semLocal}),
            QStringList{QStringLiteral("09")});

  // a stored movement whose largest sequence is 7 and largest ordinal 5
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV) VALUES (1, 900, '2.7.01', '000900')");
  // The largest sequence and the largest ordinal are in different rows on purpose. The next item
  // must get 8 and 6, each from its own maximum; counting the two rows would give 3.
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE) VALUES (1, 900, 7, "
      "2, 20, 1), (1, 900, 3, 5, 20, 1)");
  EXPECT_EQ(InsereItemMovimento(t, 900, 20, Currency(1), QString(), {}, false), 8);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NUMEROSEQUENCIAL FROM TITMMOV WHERE IDMOV = 900 AND NSEQITMMOV = 8")).toInt(),
            6);

  struct Caso {
    const char* Nome;
    const char* Tipo;
    int IdPrd;
    QString Campos;
    QString Erro;
  } casos[] = {
      {"no product", "2.7.01", 999, QString(), "Produto inexistente!"},
      {"inactive product", "2.7.01", 21, QString(), "Produto inativo: Ladrilho"},
      {"inactive product on a fiscal-coupon type", "2.7.02", 21, QString(), QString()},
      {"not of the last level", "2.7.01", 22, QString(), "Produto não é de último nível: Granitos"},
      {"a name that is no column", "2.7.01", 20, "CODCLIENTE", "O campo CODCLIENTE não pertence ao item do movimento."},
  };
  Parametros(QStringLiteral("MASCHIERARQPROD = 1"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The movement already has items, so the rows are counted before and after: a refusal must
    // leave the count as it was, and an accepted item must raise it by one.
    const int antes = Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1"), {id});
    const QString erro = Erro(
        [&] { InsereItemMovimento(L(c.Tipo), id, c.IdPrd, Currency(1), c.Campos, {QStringLiteral("C1")}, false); });
    EXPECT_EQ(erro, c.Erro);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1"), {id}),
              antes + (c.Erro.isEmpty() ? 1 : 0));
  }
}

// A header kept as inserted gives its items the rows a header read again gives them; an
// item of another movement in between makes the kept header be read again.
TEST_P(Preparacao, ItemsOfAHeaderKeptAsInserted)
{
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, NOMEFANTASIA, INATIVO, ULTIMONIVEL) VALUES (1, 20, "
      "'P20', 'Chapa', 'Chapa', 0, 1)");
  NovoTipo(QStringLiteral("2.7.01"), {});
  const QString t = QStringLiteral("2.7.01");
  const QString itens = QStringLiteral(
      "SELECT NSEQITMMOV, NUMEROSEQUENCIAL, QUANTIDADE, QUANTIDADEARECEBER, CODFILIAL, CODLOC, DATAEMISSAO FROM "
      "TITMMOV WHERE IDMOV = :1 ORDER BY NSEQITMMOV");
  // Builds headers that are alike except for their number, so the item rows of any two can be
  // compared directly. The issue date of 10 March 2026 differs from the context date, which shows
  // that the items copy it from the header.
  const auto cabecalho = [&](const char* Numero, bool Mantem) {
    const int id = ::InsereMovimento(t, QStringLiteral("NUMEROMOV;CODFILIAL;CODLOC;DATAEMISSAO"),
                                     {QString::fromLatin1(Numero), 2, QStringLiteral("02"),
                                      QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                                     false);
    // The header has to be marked right after its insertion, while the module still holds it.
    // Marking another id keeps nothing, as the end of the test shows.
    if (Mantem)
      dmPrepare()->MantemCabecalhoInserido(id);
    return id;
  };
  const int lido = cabecalho("000001", false);
  InsereItemMovimento(t, lido, 20, Currency(1), QString(), {}, false);
  InsereItemMovimento(t, lido, 20, Currency(4), QString(), {}, false);
  const int mantido = cabecalho("000002", true);
  // The kept header must survive its own first item, or the second would go back to the database.
  // The item rows are then compared with those of the header that was read again.
  EXPECT_TRUE(dmPrepare()->CabecalhoInserido(mantido));
  EXPECT_EQ(InsereItemMovimento(t, mantido, 20, Currency(1), QString(), {}, false), 1);
  EXPECT_EQ(InsereItemMovimento(t, mantido, 20, Currency(4), QString(), {}, false), 2);
  EXPECT_EQ(Linhas(itens, {mantido}), Linhas(itens, {lido}));
  // Two empty results would also be equal, so the number of rows is checked as well.
  EXPECT_EQ(Linhas(itens, {mantido}).size(), 2);

  // a stored movement's item loads its header: the kept one is read again for its next item
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV) VALUES (1, 900, '2.7.01', '000900')");
  const int outro = cabecalho("000003", true);
  // The item for movement 900 needs another header in the module, which takes the place of the
  // kept one. The header is then no longer reported as kept, yet its own items must come out the
  // same.
  EXPECT_EQ(InsereItemMovimento(t, 900, 20, Currency(1), QString(), {}, false), 1);
  EXPECT_FALSE(dmPrepare()->CabecalhoInserido(outro));
  EXPECT_EQ(InsereItemMovimento(t, outro, 20, Currency(1), QString(), {}, false), 1);
  EXPECT_EQ(InsereItemMovimento(t, outro, 20, Currency(4), QString(), {}, false), 2);
  EXPECT_EQ(Linhas(itens, {outro}), Linhas(itens, {lido}));
  // a header kept under another id keeps nothing
  dmPrepare()->MantemCabecalhoInserido(outro + 1000);
  EXPECT_FALSE(dmPrepare()->CabecalhoInserido(outro + 1000));
}

// A header just inserted in the transaction still open gives its first item the rows a header
// read again gives it, without that read while nothing was written since; a write in between
// (the header's location changed) makes the first item read it again and take the change.
TEST_P(Preparacao, FirstItemOfAHeaderJustInsertedInItsTransaction)
{
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, NOMEFANTASIA, INATIVO, ULTIMONIVEL) VALUES (1, 20, "
      "'P20', 'Chapa', 'Chapa', 0, 1)");
  NovoTipo(QStringLiteral("2.7.01"), {});
  const QString t = QStringLiteral("2.7.01");
  // The module's connection. What is written inside its open transaction has to be read through it
  // too.
  TDatabase* banco = dmPrepare()->qInsertMov->Database();
  const QString itens = QStringLiteral(
      "SELECT NSEQITMMOV, NUMEROSEQUENCIAL, QUANTIDADE, QUANTIDADEARECEBER, CODFILIAL, CODLOC, DATAEMISSAO FROM "
      "TITMMOV WHERE IDMOV = :1 ORDER BY NSEQITMMOV");
  const auto cabecalho = [&](const char* Numero) {
    return ::InsereMovimento(t, QStringLiteral("NUMEROMOV;CODFILIAL;CODLOC;DATAEMISSAO"),
                             {QString::fromLatin1(Numero), 2, QStringLiteral("02"),
                              QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                             false);
  };
  // Adds the same two items, with quantities 1 and 4, to any movement and returns the rows as the
  // writing connection sees them.
  const auto itensDe = [&](int IdMov) {
    InsereItemMovimento(t, IdMov, 20, Currency(1), QString(), {}, false);
    InsereItemMovimento(t, IdMov, 20, Currency(4), QString(), {}, false);
    return LinhasConsulta(banco, itens, {IdMov});
  };
  // outside a transaction the header is read again
  const QStringList lidos = itensDe(cabecalho("000001"));
  ASSERT_EQ(lidos.size(), 2);

  // One pattern covers both reads under test: the whole header and the largest item sequence. A
  // count of 2 therefore means one of each.
  static const QRegularExpression cab(QStringLiteral("^select \\* from tmov\\b|max\\(nseqitmmov\\)"),
                                      QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(banco);
  struct Caso {
    const char* Nome;
    const char* Entre;  // written between the header and its first item
    const char* Local;
    int Leituras;
  } casos[] = {
      {"nothing written", nullptr, "02", 0},
      {"the header's location changed", "UPDATE TMOV SET CODLOC = '05' WHERE IDMOV = :1", "05", 2},
  };
  int numero = 2;
  // With nothing written in between, the first item uses the header as inserted and neither read
  // occurs. After the location is changed to 05, both happen and the items must have the new
  // location.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    banco->StartTransaction();
    const int id = cabecalho(QStringLiteral("%1").arg(numero++, 6, 10, QChar(u'0')).toLatin1().constData());
    if (c.Entre)
      ExecSQLCommandDB(banco, QString::fromLatin1(c.Entre), {id});
    // The trace is cleared after the header and the write in between, so only the statements of
    // the items are counted.
    rastro.Zera();
    // The expected rows are those of the first movement with the location replaced. The search
    // text includes the separators, so a 02 elsewhere in the row is left alone.
    QStringList esperados = lidos;
    for (QString& l : esperados)
      l.replace(QStringLiteral(" | 02 | "), QStringLiteral(" | %1 | ").arg(QLatin1String(c.Local)));
    EXPECT_EQ(itensDe(id), esperados);
    banco->Commit();
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(cab), c.Leituras);
    }
  }
}

// A header with its tax rows and an item the database refuses (an identifier taken, a header
// deleted) in an open transaction fail their own insertion, after headers and items written;
// undone, the transaction leaves none of them.
TEST_P(Preparacao, AHeaderAndAnItemTheDatabaseRefusesFailTheirOwnInsertion)
{
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, NOMEFANTASIA, INATIVO, ULTIMONIVEL) VALUES (1, 20, "
      "'P20', 'Chapa', 'Chapa', 0, 1)");
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA) VALUES (1, 'TC', 'C', 2), (1, 'TT', 'C', "
      "7.5)");
  NovoTipo(QStringLiteral("2.7.01"), {{"USATRBMOV", 1}});
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, ALIQUOTATRIBUTO, "
      "NUMEROSEQUENCIAL) VALUES (1, '2.7.01', 'TC', 'M', 'C', 3, 1), (1, '2.7.01', 'TT', 'M', 'C', 4, 2)");
  const QString t = QStringLiteral("2.7.01");
  TDatabase* banco = dmPrepare()->qInsertMov->Database();
  // One number for headers, tax rows, items and item complements together. Equal totals before and
  // after a rollback show that none of the four kept a row.
  const QString linhas = QStringLiteral(
      "SELECT (SELECT COUNT(*) FROM TMOV) + (SELECT COUNT(*) FROM TTRBMOV) + (SELECT COUNT(*) FROM TITMMOV) + (SELECT "
      "COUNT(*) FROM TITMMOVCOMPL)");
  const int antes = Conta(linhas);
  banco->StartTransaction();
  const int id = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QStringLiteral("000001")}, true);
  EXPECT_EQ(LinhasConsulta(banco, QStringLiteral("SELECT CODTRB FROM TTRBMOV WHERE IDMOV = :1 ORDER BY CODTRB"), {id}),
            (QStringList{"TC", "TT"}));
  // Taking one off the counter makes the next header draw the id that the first has just used, so
  // the database refuses it as a duplicate. The error must come out of that insertion and not of a
  // later statement.
  ExecSQLCommandDB(banco, QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = VALAUTOINC - 1 WHERE CODAUTOINC = 'IDMOV'"),
                   {});
  EXPECT_ANY_THROW(::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QStringLiteral("000002")}, true));
  banco->Rollback();
  EXPECT_EQ(Conta(linhas), antes);

  banco->StartTransaction();
  const int outro = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QStringLiteral("000003")}, false);
  EXPECT_EQ(InsereItemMovimento(t, outro, 20, Currency(1), QString(), {}, false), 1);
  EXPECT_EQ(InsereItemMovimento(t, outro, 20, Currency(2), QString(), {}, false), 2);
  // The header is deleted before its first item, so that item has no movement to belong to. It
  // must fail in its own call, although the two items of the other header were written without
  // trouble.
  const int semCabecalho = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QStringLiteral("000004")}, false);
  ExecSQLCommandDB(banco, QStringLiteral("DELETE FROM TMOV WHERE IDMOV = :1"), {semCabecalho});
  EXPECT_ANY_THROW(InsereItemMovimento(t, semCabecalho, 20, Currency(3), QString(), {}, false));
  banco->Rollback();
  EXPECT_EQ(Conta(linhas), antes);
}

// Whether the item complement has defaults is read once for the items of a movement inserted
// in the transaction still open, and again for a movement of a later transaction, for another
// movement and for an item of a stored movement; the defaults' values are read at each row.
TEST_P(Preparacao, ItemComplementDefaultsOfAMovementInsertedInItsTransaction)
{
  GaranteTabelaMovimento(Db, QStringLiteral("TITMMOVCOMPL"), {QStringLiteral("PEDREIRA VARCHAR(20)")});
  // The column is listed but has no default value yet. That is the state "without defaults" from
  // which the steps below start.
  Exec(
      "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, VALORDEFAULT) VALUES (1, :1, "
      "'TITMMOVCOMPL', 'PEDREIRA', 'Pedreira', NULL)",
      {PlenorbQX()->CodSistema});
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, NOMEFANTASIA, INATIVO, ULTIMONIVEL) VALUES (1, 20, "
      "'P20', 'Chapa', 'Chapa', 0, 1)");
  NovoTipo(QStringLiteral("2.7.01"), {});
  const QString t = QStringLiteral("2.7.01");
  const QString complementos =
      QStringLiteral("SELECT NSEQITMMOV, PEDREIRA FROM TITMMOVCOMPL WHERE IDMOV = :1 ORDER BY 1");
  // everything on the connection the module writes on
  TDatabase* banco = dmPrepare()->qInsertMov->Database();
  // Changes the default on the writing connection, inside whatever transaction is open. It takes a
  // variant so that a null can restore the state without a default.
  const auto muda = [&](const QVariant& Valor) {
    ExecSQLCommandDB(banco, QStringLiteral("UPDATE GDEFCOMPL SET VALORDEFAULT = :1 WHERE TABDADOS = 'TITMMOVCOMPL'"),
                     {Valor});
  };
  const auto linhas = [&](int IdMov) { return LinhasConsulta(banco, complementos, {IdMov}); };
  const auto item = [&](int IdMov) { InsereItemMovimento(t, IdMov, 20, Currency(1), QString(), {}, false); };

  banco->StartTransaction();
  // The first item finds no defaults, and this answer holds for the movement, so the second item
  // stays null although Norte was set in between. The second movement asks anew and gets Norte;
  // its next item gets Sul, because the value itself is read for each row.
  const int primeiro = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QStringLiteral("000001")}, false);
  item(primeiro);
  muda(QStringLiteral("Norte"));
  item(primeiro);
  const int segundo = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QStringLiteral("000002")}, false);
  item(segundo);
  muda(QStringLiteral("Sul"));
  item(segundo);
  banco->Commit();
  EXPECT_EQ(linhas(primeiro), (QStringList{"1 | <nulo>", "2 | <nulo>"}));
  EXPECT_EQ(linhas(segundo), (QStringList{"1 | Norte", "2 | Sul"}));

  // after its transaction the first movement's next item reads them again
  muda(QStringLiteral("Leste"));
  // The commit ended the transaction in which the answer was kept, so the same movement now asks
  // again. Its third row gets Leste.
  item(primeiro);
  EXPECT_EQ(linhas(primeiro).value(2), QStringLiteral("3 | Leste"));
  // so does a movement inserted outside a transaction, at each item
  muda(QVariant(QMetaType::fromType<QString>()));
  // Outside a transaction nothing is kept between items. The first is written without a default,
  // and the second already takes the Oeste set after it.
  const int solto = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QStringLiteral("000003")}, false);
  item(solto);
  muda(QStringLiteral("Oeste"));
  item(solto);
  EXPECT_EQ(linhas(solto), (QStringList{"1 | <nulo>", "2 | Oeste"}));
}

// The first item of a movement inserted in the open transaction, of a type naming a document
// type, reads its product with that type's row: each check refuses it as a product read alone
// does and writes nothing; the next item reads its product alone.
TEST_P(Preparacao, FirstItemReadsItsProductWithTheDocumentType)
{
  ProdutosDosItens();
  TDatabase* banco = dmPrepare()->qInsertMov->Database();
  qxtest::TRastroSqlite rastro(banco);
  // Matches the combined statement, in which the product is read with a join to the document type
  // FTDO. The trace can then show whether one statement did the work of two.
  static const QRegularExpression comDocumento(QStringLiteral("^select p\\.idprd as p_achado\\b.*\\bjoin ftdo\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
  const QRegularExpression& sozinho = ProdutoLidoSozinho();
  const struct {
    const char* Nome;
    const char* Tipo;
    int IdPrd;
    const char* Erro;
  } casos[] = {
      {"no product", "2.7.07", 999, "Produto inexistente!"},
      {"inactive product", "2.7.07", 21, "Produto inativo: Ladrilho"},
      {"inactive product on a fiscal-coupon type", "2.7.08", 21, ""},
      {"not of the last level", "2.7.07", 22, "Produto não é de último nível: Granitos"},
      {"a product that passes", "2.7.07", 20, ""},
  };
  int numero = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString t = L(c.Tipo);
    banco->StartTransaction();
    const int id = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {ProximoNumero(numero)}, false);
    // on the connection the module writes on, whose transaction is open
    const auto itens = [&] {
      // The items are counted inside the open transaction, before the rollback, since another
      // connection would not see them.
      return ExecSQLValorDB(banco, QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1"), {id}, 0).toInt();
    };
    rastro.Zera();
    EXPECT_EQ(Erro([&] { InsereItemMovimento(t, id, c.IdPrd, Currency(1), QString(), {}, false); }),
              QString::fromUtf8(c.Erro));
    // A non-empty message means a refusal and no row. The test looks at the first character of the
    // text, which is the terminator when the text is empty.
    EXPECT_EQ(itens(), *c.Erro ? 0 : 1);
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(comDocumento), 1);
      EXPECT_EQ(rastro.Conta(sozinho), 0);
    }
    // the next item's product is checked by its own insert
    rastro.Zera();
    // Product 20 passes, so this item is written after a refusal too: the total is 1 if the first
    // was refused and 2 otherwise. Neither form of the separate product read may occur for it.
    InsereItemMovimento(t, id, 20, Currency(1), QString(), {}, false);
    EXPECT_EQ(itens(), *c.Erro ? 1 : 2);
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(comDocumento), 0);
      EXPECT_EQ(rastro.Conta(sozinho), 0);
    }
    banco->Rollback();
  }
}

// On a server, a movement inserted in the open transaction, of a type naming a document type,
// reads that type's row, and whether the items' complement has defaults, with its header's last
// write: a default made after the header is not seen by its first item there, and is seen by it
// on SQLite, outside a transaction, for a type naming none and for a header with a history. A
// header the database refuses still fails its own insertion, and nothing waits after it.
TEST_P(Preparacao, TheDocumentTypeGoesWithTheHeaderOfAMovementInsertedInItsTransaction)
{
  ProdutosDosItens();
  GaranteTabelaMovimento(Db, QStringLiteral("TITMMOVCOMPL"), {QStringLiteral("PEDREIRA VARCHAR(20)")});
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA) VALUES (1, 'TC', 'C', 2), (1, 'TT', 'C', "
      "7.5)");
  NovoTipo(QStringLiteral("2.7.09"), {{"CODTDOLANDUP", "DUP"}, {"USATRBMOV", 1}});
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, ALIQUOTATRIBUTO, "
      "NUMEROSEQUENCIAL) VALUES (1, '2.7.09', 'TC', 'M', 'C', 3, 1), (1, '2.7.09', 'TT', 'M', 'C', 4, 2)");
  NovoTipo(QStringLiteral("2.7.01"), {});
  // everything on the connection the module writes on
  TDatabase* banco = dmPrepare()->qInsertMov->Database();
  // The cast gives null on a database other than PostgreSQL. The number of waiting writes is then
  // taken as 0, and the same expectations run on both.
  auto* pg = dynamic_cast<TPgBackend*>(banco->Backend());
  const auto esperando = [pg] { return pg ? pg->WaitingWrites() : 0; };
  // LidoComCabecalho marks the cases in which the answer about defaults travels with the header's
  // last write. It takes a type with a document type, an open transaction and no history; the
  // other cases each drop one of these.
  const struct {
    const char* Nome;
    const char* Tipo;
    bool Tributos, Transacao, Historico;
    bool LidoComCabecalho;  // on a server
  } casos[] = {
      {"a type naming its document type", "2.7.07", false, true, false, true},
      {"with its tax rows", "2.7.09", true, true, false, true},
      {"a type naming none", "2.7.01", false, true, false, false},
      {"outside a transaction", "2.7.07", false, false, false, false},
      {"a header with a history", "2.7.07", false, true, true, false},
  };
  int numero = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString t = L(c.Tipo);
    // The row that a case adds without a transaction stays in the table, so it is removed here.
    // Each header must be written while no default exists.
    ExecSQLCommandDB(banco, QStringLiteral("DELETE FROM GDEFCOMPL WHERE TABDADOS = 'TITMMOVCOMPL'"), {});
    if (c.Transacao)
      banco->StartTransaction();
    const QString numeroMov = ProximoNumero(numero);
    const int id = c.Historico ? ::InsereMovimento(t, QStringLiteral("NUMEROMOV;HISTORICO"),
                                                   {numeroMov, QStringLiteral("Venda de chapas")}, c.Tributos)
                               : ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {numeroMov}, c.Tributos);
    // Whatever was queued with the header has to be finished when the insertion returns, or an
    // error in it would surface in some later statement.
    EXPECT_EQ(esperando(), 0);
    // The default is added between the header and its first item. Where the question was already
    // answered with the header, the items stay null; where it is asked at the item, they take
    // Norte.
    ExecSQLCommandDB(banco,
                     QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, "
                                    "VALORDEFAULT) VALUES (1, :1, 'TITMMOVCOMPL', 'PEDREIRA', 'Pedreira', 'Norte')"),
                     {PlenorbQX()->CodSistema});
    EXPECT_EQ(InsereItemMovimento(t, id, 20, Currency(1), QString(), {}, false), 1);
    // The document type may come with the header, but the product is still checked at its item:
    // the inactive one is refused, and the next item gets sequence 2.
    EXPECT_EQ(Erro([&] { InsereItemMovimento(t, id, 21, Currency(1), QString(), {}, false); }),
              QStringLiteral("Produto inativo: Ladrilho"));
    EXPECT_EQ(InsereItemMovimento(t, id, 20, Currency(1), QString(), {}, false), 2);
    const QString esperado = pg && c.LidoComCabecalho ? QStringLiteral("<nulo>") : QStringLiteral("Norte");
    EXPECT_EQ(LinhasConsulta(
                  banco, QStringLiteral("SELECT NSEQITMMOV, PEDREIRA FROM TITMMOVCOMPL WHERE IDMOV = :1 ORDER BY 1"),
                  {id}),
              (QStringList{QStringLiteral("1 | ") + esperado, QStringLiteral("2 | ") + esperado}));
    EXPECT_EQ(ExecSQLValorDB(banco, QStringLiteral("SELECT COUNT(*) FROM TTRBMOV WHERE IDMOV = :1"), {id}, 0).toInt(),
              c.Tributos ? 2 : 0);
    if (c.Transacao)
      banco->Rollback();
  }

  // an identifier taken: the header fails in its own insertion, with its tax rows or without
  const QString linhas = QStringLiteral(
      "SELECT (SELECT COUNT(*) FROM TMOV) + (SELECT COUNT(*) FROM TTRBMOV) + (SELECT COUNT(*) FROM TITMMOV) + (SELECT "
      "COUNT(*) FROM TITMMOVCOMPL)");
  for (const bool tributos : {false, true}) {
    SCOPED_TRACE(tributos ? "tax rows" : "no tax rows");
    const QString t = tributos ? QStringLiteral("2.7.09") : QStringLiteral("2.7.07");
    const int antes = Conta(linhas);
    banco->StartTransaction();
    ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {ProximoNumero(numero)}, tributos);
    // Turning the counter back by one makes the second header repeat the first one's id. The error
    // must belong to that insertion with or without tax rows, and nothing may be left waiting
    // before the rollback.
    ExecSQLCommandDB(banco,
                     QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = VALAUTOINC - 1 WHERE CODAUTOINC = 'IDMOV'"), {});
    EXPECT_ANY_THROW(::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {ProximoNumero(numero)}, tributos));
    EXPECT_EQ(esperando(), 0);
    banco->Rollback();
    EXPECT_EQ(Conta(linhas), antes);
  }
}

// The items after the first of a movement inserted in the open transaction have their product
// checked by their own insert: each check refuses as a product read alone does, with the same
// message before any other, writes nothing and leaves the next item its sequence; the product is
// read alone only for a refusal, and before the insert outside a transaction or inside an
// operation.
TEST_P(Preparacao, LaterItemsCheckTheirProductInTheirOwnInsert)
{
  ProdutosDosItens();
  TDatabase* banco = dmPrepare()->qInsertMov->Database();
  qxtest::TRastroSqlite rastro(banco);
  const QRegularExpression& sozinho = ProdutoLidoSozinho();
  // Matches an item insert that carries its own product condition, with or without the leading
  // "with qx_item as (". An insert without the condition does not match.
  static const QRegularExpression noInsert(
      QStringLiteral("^(with qx_item as \\()?insert into titmmov\\b.* where exists \\(select 1 from tprd\\b"),
      QRegularExpression::CaseInsensitiveOption);
  // Some cases combine two problems. With an inactive product and an unknown column the product's
  // message must win, and an item with a history must be refused just like one without.
  const struct {
    const char* Nome;
    const char* Tipo;
    int IdPrd;
    const char* Campos;
    const char* Erro;
  } casos[] = {
      {"a product that passes", "2.7.07", 20, "", ""},
      {"active left null", "2.7.07", 23, "", ""},
      {"no product", "2.7.07", 999, "", "Produto inexistente!"},
      {"inactive product", "2.7.07", 21, "", "Produto inativo: Ladrilho"},
      {"inactive product on a fiscal-coupon type", "2.7.08", 21, "", ""},
      {"not of the last level", "2.7.07", 22, "", "Produto não é de último nível: Granitos"},
      {"a name that is no column, product refused", "2.7.07", 21, "CODCLIENTE", "Produto inativo: Ladrilho"},
      {"a name that is no column", "2.7.07", 20, "CODCLIENTE", "O campo CODCLIENTE não pertence ao item do movimento."},
      {"a history, product refused", "2.7.07", 22, "HISTORICO", "Produto não é de último nível: Granitos"},
      {"a history", "2.7.07", 20, "HISTORICO", ""},
  };
  // Counts the rows of the item and of its complement. Each written item adds one to both, so the
  // total grows by two per item.
  const QString linhas = QStringLiteral(
      "SELECT (SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1) + (SELECT COUNT(*) FROM TITMMOVCOMPL WHERE IDMOV = :2)");
  const QString colunas = QStringLiteral(
      "SELECT NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, QUANTIDADEARECEBER, QUANTIDADEORIGINAL, PRECOUNITARIO, "
      "CODUND, CODFILIAL, CODLOC, DATAEMISSAO, STATUS, VALORTOTALITEM, FATORCONVUND, IMPRIMEMOV, CODTB1FAT FROM "
      "TITMMOV WHERE IDMOV = :1 ORDER BY NSEQITMMOV");
  QStringList escritos;
  int numero = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString t = L(c.Tipo);
    banco->StartTransaction();
    const int id = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {ProximoNumero(numero)}, false);
    ASSERT_EQ(InsereItemMovimento(t, id, 20, Currency(1), QString(), {}, false), 1);
    const auto escritas = [&] { return ExecSQLValorDB(banco, linhas, {id, id}, 0).toInt(); };
    ASSERT_EQ(escritas(), 2);
    rastro.Zera();
    const bool aceito = !*c.Erro;
    EXPECT_EQ(Erro([&] {
                InsereItemMovimento(t, id, c.IdPrd, Currency(2), L(c.Campos), {QStringLiteral("Texto")}, false);
              }),
              QString::fromUtf8(c.Erro));
    EXPECT_EQ(escritas(), aceito ? 4 : 2);
    if (rastro.Ativo()) {
      // An accepted item needs no separate read of its product. After a refusal the product is
      // read once, to find out which message applies.
      EXPECT_EQ(rastro.Conta(sozinho), aceito ? 0 : 1);
      // a name that is no column is refused before the insert
      EXPECT_EQ(rastro.Conta(noInsert), QByteArray(c.Campos) == "CODCLIENTE" ? 0 : 1);
    }
    // a refused item takes no sequence
    EXPECT_EQ(InsereItemMovimento(t, id, 20, Currency(1), QString(), {}, false), aceito ? 3 : 2);
    // The ordinal must not skip either: after a refusal the next item is the second in both
    // numberings.
    EXPECT_EQ(ExecSQLValorDB(banco, QStringLiteral("SELECT MAX(NUMEROSEQUENCIAL) FROM TITMMOV WHERE IDMOV = :1"), {id},
                             0)
                  .toInt(),
              aceito ? 3 : 2);
    // Keeps the three rows of the plain accepted case, whose quantities are 1, 2 and 1, before the
    // rollback removes them.
    if (c.IdPrd == 20 && !*c.Campos)
      escritos = LinhasConsulta(banco, colunas, {id});
    banco->Rollback();
  }
  // the rows are those the product read alone lets the item's statement write
  const int fora = ::InsereMovimento(L("2.7.07"), QStringLiteral("NUMEROMOV"), {QStringLiteral("000900")}, false);
  // The same quantities outside a transaction, where the product is read before the insert. Both
  // ways of writing must give the same columns.
  for (const int q : {1, 2, 1})
    InsereItemMovimento(L("2.7.07"), fora, 20, Currency(q), QString(), {}, false);
  EXPECT_EQ(LinhasConsulta(banco, colunas, {fora}), escritos);
  EXPECT_EQ(escritos.size(), 3);

  // outside a transaction, and inside an operation, the product is read before the insert
  const auto leiturasDoSegundo = [&](bool Transacao) {
    if (Transacao)
      banco->StartTransaction();
    const int id = ::InsereMovimento(L("2.7.07"), QStringLiteral("NUMEROMOV"), {ProximoNumero(numero)}, false);
    InsereItemMovimento(L("2.7.07"), id, 20, Currency(1), QString(), {}, false);
    rastro.Zera();
    EXPECT_EQ(Erro([&] { InsereItemMovimento(L("2.7.07"), id, 21, Currency(1), QString(), {}, false); }),
              QStringLiteral("Produto inativo: Ladrilho"));
    InsereItemMovimento(L("2.7.07"), id, 20, Currency(1), QString(), {}, false);
    const int lidos = rastro.Conta(sozinho), noInsertDele = rastro.Conta(noInsert);
    EXPECT_EQ(ExecSQLValorDB(banco, linhas, {id, id}, 0).toInt(), 4);
    if (Transacao)
      banco->Rollback();
    return std::pair{lidos, noInsertDele};
  };
  const auto semTransacao = leiturasDoSegundo(false);
  std::pair<int, int> naOperacao;
  {
    // The operation has to be open before the movement's first item, so that the read of product
    // 20 is among those it keeps. Its scope ends right after the call.
    const TLeiturasOperacao operacao;
    naOperacao = leiturasDoSegundo(true);
  }
  if (rastro.Ativo()) {
    // Without a transaction both products are read, 21 for the refusal and 20 for the accepted
    // item. Inside the operation product 20 is already known from the first item, so the read of
    // 21 is the only one left.
    EXPECT_EQ(semTransacao, (std::pair{2, 0}));
    // the operation keeps the first item's product as read
    EXPECT_EQ(naOperacao, (std::pair{1, 0}));
  }
}

// A type naming a document type asks with its row whether the item complement has defaults:
// without any when its first item is inserted, its later items take none even after one is
// given, the next movement takes it; without a document type they are read alone, as before.
TEST_P(Preparacao, ItemComplementDefaultsAskedWithTheDocumentType)
{
  GaranteTabelaMovimento(Db, QStringLiteral("TITMMOVCOMPL"), {QStringLiteral("PEDREIRA VARCHAR(20)")});
  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, EDEVOLUCAO, PAGREC) VALUES (1, 'DUP', 'Duplicata', 0, 2)");
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, NOMEFANTASIA, INATIVO, ULTIMONIVEL) VALUES (1, 20, "
      "'P20', 'Chapa', 'Chapa', 0, 1)");
  TDatabase* banco = dmPrepare()->qInsertMov->Database();
  qxtest::TRastroSqlite rastro(banco);
  // Matches the read of the defaults as a statement of its own. When the question goes along with
  // the document type, this pattern finds nothing.
  static const QRegularExpression defaults(QStringLiteral("^select nomecoluna, valordefault from gdefcompl\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
  const struct {
    const char* Tipo;
    bool Documento;
    int Leituras;  // of the defaults alone, for the first movement's items
  } casos[] = {{"2.7.05", false, 1}, {"2.7.06", true, 0}};
  int numero = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    const QString t = L(c.Tipo);
    NovoTipo(t, c.Documento ? QMap<QString, QVariant>{{"CODTDOLANDUP", "DUP"}} : QMap<QString, QVariant>{});
    // The default that the previous type's round committed is removed, so the first movement again
    // starts without any.
    ExecSQLCommandDB(banco, QStringLiteral("DELETE FROM GDEFCOMPL WHERE TABDADOS = 'TITMMOVCOMPL'"), {});
    const auto item = [&](int IdMov) { InsereItemMovimento(t, IdMov, 20, Currency(1), QString(), {}, false); };
    const auto cabecalho = [&] {
      return ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {ProximoNumero(numero)}, false);
    };
    banco->StartTransaction();
    const int primeiro = cabecalho();
    rastro.Zera();
    item(primeiro);
    ExecSQLCommandDB(banco,
                     QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, "
                                    "VALORDEFAULT) VALUES (1, :1, 'TITMMOVCOMPL', 'PEDREIRA', 'Pedreira', 'Norte')"),
                     {PlenorbQX()->CodSistema});
    item(primeiro);
    // The count is taken before the second movement, which has defaults to read and would add to
    // it. One read serves both items of the type without a document, and none is needed for the
    // type with one.
    const int lidas = rastro.Conta(defaults);
    const int segundo = cabecalho();
    item(segundo);
    item(segundo);
    banco->Commit();
    if (rastro.Ativo()) {
      EXPECT_EQ(lidas, c.Leituras);
    }
    const QString complementos =
        QStringLiteral("SELECT NSEQITMMOV, PEDREIRA FROM TITMMOVCOMPL WHERE IDMOV = :1 ORDER BY 1");
    // The first movement stays without the default although it existed when the second item was
    // written. The next movement asks again and both of its items take Norte.
    EXPECT_EQ(LinhasConsulta(banco, complementos, {primeiro}), (QStringList{"1 | <nulo>", "2 | <nulo>"}));
    EXPECT_EQ(LinhasConsulta(banco, complementos, {segundo}), (QStringList{"1 | Norte", "2 | Norte"}));
  }
}

// The kind of the type's document, which tells whether items give the header their INSS
// data, is read once for the items of a movement inserted in the transaction still open, and
// again for another movement, for a movement of a later transaction and outside a transaction.
TEST_P(Preparacao, DocumentKindOfTheItemsOfAMovementInsertedInItsTransaction)
{
  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, EDEVOLUCAO, PAGREC) VALUES (1, 'DUP', 'Duplicata', 0, 2)");
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, NOMEFANTASIA, INATIVO, ULTIMONIVEL, "
      "PERCENTBASEINSS, PERCBASEINSSEMPREGADO) VALUES (1, 60, 'S60', 'Serragem', 'Serragem', 0, 1, 20, 11)");
  const QString t = QStringLiteral("1.9.03");
  NovoTipo(t, {{"CODTDOLANDUP", "DUP"}});
  TDatabase* banco = dmPrepare()->qInsertMov->Database();
  // Changes the kind of the type's document on the writing connection. Under kind 0 the items give
  // the header no INSS data; under 9 they do.
  const auto kind = [&](int Valor) {
    ExecSQLCommandDB(banco, QStringLiteral("UPDATE FTDO SET EDEVOLUCAO = :1 WHERE CODTDO = 'DUP'"), {Valor});
  };
  const auto inss = [&](int IdMov) {
    return LinhasConsulta(banco, QStringLiteral("SELECT PERCENTBASEINSS FROM TMOV WHERE IDMOV = :1"), {IdMov}).value(0);
  };
  const auto item = [&](int IdMov) { InsereItemMovimento(t, IdMov, 60, Currency(1), QString(), {}, false); };
  const auto cabecalho = [&](const char* Numero) {
    return ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QString::fromLatin1(Numero)}, false);
  };

  // The first item reads kind 0, and this holds for the movement, so the change to 9 has no effect
  // on its second item and the header stays null. The next movement reads 9 and takes the 20 of
  // product 60.
  banco->StartTransaction();
  const int primeiro = cabecalho("000001");
  item(primeiro);
  kind(9);
  item(primeiro);
  EXPECT_EQ(inss(primeiro), QStringLiteral("<nulo>"));
  const int segundo = cabecalho("000002");
  item(segundo);
  EXPECT_EQ(inss(segundo), QStringLiteral("20"));
  banco->Commit();

  // after its transaction the first movement's next item reads it again
  item(primeiro);
  // The same movement, after its commit, no longer relies on the kept kind: its next item reads 9
  // and fills the header.
  EXPECT_EQ(inss(primeiro), QStringLiteral("20"));
  // so does a movement inserted outside a transaction, at each item
  kind(0);
  // Without a transaction the first item meets kind 0 and gives nothing. The second meets 9, so
  // the 20 can only come from a new read between the two.
  const int solto = cabecalho("000003");
  item(solto);
  kind(9);
  item(solto);
  EXPECT_EQ(inss(solto), QStringLiteral("20"));
}

// Items with numbered grids: the quantity added to the product's item or a new item by the
// type's rule, the grid rows kept in step, and the grid refused where it does not belong.
TEST_P(Preparacao, ItemsWithNumberedGrids)
{
  // Product 30 has the grid GR1 and product 31 has none, which gives both refusals below: a grid
  // where there should be none, and none where one is required.
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODGRD, ULTIMONIVEL) VALUES (1, 30, 'G30', 'GR1', 1), (1, 31, "
      "'S31', NULL, 1)");
  Parametros(QStringLiteral("USAGRDNUMERADA = 1"));
  // The two types differ in ITEMREPETIDO. With 0, a repeated product adds to the existing item;
  // with 1 it becomes a new item.
  NovoTipo(QStringLiteral("2.8.01"), {{"EDICAOITMMOVGRD", 1}, {"ITEMREPETIDO", 0}});
  NovoTipo(QStringLiteral("2.8.02"), {{"EDICAOITMMOVGRD", 1}, {"ITEMREPETIDO", 1}});
  const struct {
    const char* Tipo;
    QStringList Itens;  // NSEQITMMOV | QUANTIDADE
    QStringList Grades;  // NSEQITMMOV | NSEQITMGRD | QUANTIDADE | QUANTIDADEARECEBER
  } casos[] = {
      {"2.8.01", {"1 | 4"}, {"1 | 3 | 4 | 4"}},
      {"2.8.02", {"1 | 2", "2 | 2"}, {"1 | 3 | 2 | 2", "2 | 3 | 2 | 2"}},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    const QString t = L(c.Tipo);
    const int id = ::InsereMovimento(t, QStringLiteral("NUMEROMOV"), {QString::number(++n)}, false);
    // The same insertion twice with quantity 2. The first type ends with one item of 4, the second
    // with two items of 2, and the grid rows must show the same quantities under the same
    // sequences.
    for (int i = 0; i < 2; ++i)
      InsereItemMovimentoGrade(t, id, 30, QStringLiteral("GR1"), 3, Currency(2), QString(), {}, false, 0);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMMOV, QUANTIDADE FROM TITMMOV WHERE IDMOV = :1 ORDER BY 1"), {id}),
              c.Itens);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMMOV, NSEQITMGRD, QUANTIDADE, QUANTIDADEARECEBER FROM TITMMOVGRD "
                                    "WHERE IDMOV = :1 ORDER BY 1"),
                     {id}),
              c.Grades);
    // Product 31 has no grid, so naming GR1 is refused. The opposite case follows: product 30
    // without a grid code is refused because its grid is required.
    EXPECT_EQ(Erro([&] {
                InsereItemMovimentoGrade(t, id, 31, QStringLiteral("GR1"), 3, Currency(1), QString(), {}, false, 0);
              }),
              QStringLiteral("Tipo de movimento %1 e produto 31 não permitem uso de grade numerada.").arg(t));
    EXPECT_EQ(Erro([&] { InsereItemMovimentoGrade(t, id, 30, QString(), 0, Currency(1), QString(), {}, false, 0); }),
              QStringLiteral("Tipo de movimento %1 e produto 30 exigem inclusão da grade numerada.").arg(t));
  }
}

// Instantiates the suite's parameterised tests for the databases the macro supplies, which is why
// some checks above depend on the database in use.
QX_INSTANTIATE_DB_TEST(Preparacao);

}  // namespace
