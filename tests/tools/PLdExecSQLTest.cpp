/*
 * Tests the window that runs a stored SELECT with typed parameters, the functions that turn such
 * parameters into literals, and the mail merge of a result into a Word document. The window tests
 * share a small table, TEXEC, and take one path: set the SQL, fill the parameter rows, run, then
 * read the query or the grid. Dialogs are answered by a script object set up before the action
 * that opens them. The merge tests read the written package back and inspect its XML parts.
 */
#include "FormulaSession.h"
#include "PLdExecSQL.h"
#include "QXSControls.h"
#include "QXSDataMerge.h"
#include "UiScript.h"
#include "db/TField.h"
#include "os/ZipFile.h"
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtXml/QDomDocument>
#include <gtest/gtest.h>

namespace {

// The literals hold accents and « » marks in UTF-8. Read as Latin-1, each of these would become
// two characters and the messages would not compare equal.
QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// An engine whose formulas run over one context row.
class TMotorContexto : public TQXFormula {
public:
  using TQXFormula::TQXFormula;
  // TEXECCTX gets a single row in SetUp, so a formula used as a parameter has exactly one context
  // row to run over.
  QString BuildContextSQL() override { return QStringLiteral("SELECT CODIGO FROM TEXECCTX"); }
};

class ExecSQLWindow : public FormulaSession {
protected:
  // The base SetUp comes first because it opens the session and registers the formula functions.
  // Its engine is then replaced by one with a context query. Assigning to Motor destroys the old
  // engine, so FormulaCorrente, a plain pointer, has to be set again or it would point at freed
  // memory.
  void SetUp() override
  {
    FormulaSession::SetUp();
    qxui::App();
    Exec(S("CREATE TABLE TEXEC (NOME VARCHAR(30), NUM INTEGER, PRECO NUMERIC(15,4), DATA TIMESTAMP)"));
    Exec(S("CREATE TABLE TEXECCTX (CODIGO INTEGER)"));
    Exec(S("INSERT INTO TEXECCTX (CODIGO) VALUES (1)"));
    // The values overlap on purpose: three rows have NUM 4, three have PRECO 2.5 and three share a
    // date, so a condition that is dropped or bound to the wrong value changes the result. O'Hara
    // brings an apostrophe into the data.
    const QList<QVariantList> linhas = {{S("Ana"), 4, 1.5, QDateTime(QDate(2024, 3, 1), QTime())},
                                        {S("Bruno"), 6, 2.5, QDateTime(QDate(2024, 3, 2), QTime())},
                                        {S("Carla"), 4, 2.5, QDateTime(QDate(2024, 3, 2), QTime())},
                                        {S("O'Hara"), 4, 2.5, QDateTime(QDate(2024, 3, 2), QTime())}};
    for (const QVariantList& l : linhas)
      Exec(S("INSERT INTO TEXEC (NOME, NUM, PRECO, DATA) VALUES (:1, :2, :3, :4)"), l);
    Motor = std::make_unique<TMotorContexto>(nullptr, 2, 16, 16, QStringLiteral("QXSMAIN"), QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
  }

  // The window is returned unshown. Showing it may already run the query, so each test decides
  // when to fill, show or run.
  std::unique_ptr<TfdExecSQL> Janela(const QString& SQL)
  {
    std::unique_ptr<TfdExecSQL> f(CreateForm<TfdExecSQL>());
    f->SetSQL(SQL);
    return f;
  }

  // Walks the whole dataset from the first row and leaves it at the end, so a caller that needs
  // the current row must read it before.
  static QStringList Coluna(TDataSet* D, const char* Campo)
  {
    QStringList r;
    for (D->First(); !D->Eof(); D->Next())
      r << D->FieldByName(QString::fromLatin1(Campo))->AsString();
    return r;
  }
};

TEST_P(ExecSQLWindow, RunsWithDateNumberTextAndFormulaParameters)
{
  // The parameter FRM_DOBRO takes its value from this stored formula. 2 * 2 gives the "4" found
  // later in row 3, though the test types nothing there.
  Formula(S("DOBRO"), S("2 * 2"));
  auto f =
      Janela(S("SELECT NOME FROM TEXEC WHERE DATA >= :DATA_D AND PRECO > :PRECO_V AND NOME <> :NOME_S "
               "AND NUM = :FRM_DOBRO AND NUM >= :NUM_N ORDER BY NOME"));
  try {
    // False because four of the five parameters have no value yet. The call still builds the rows,
    // one for each name, in the order of the text.
    EXPECT_FALSE(f->PreencheParametros());
  } catch (const Exception& e) {
    FAIL() << e.Message().toStdString();
  }
  EXPECT_EQ(f->NomesParametros(), (QStringList{S("DATA_D"), S("PRECO_V"), S("NOME_S"), S("FRM_DOBRO"), S("NUM_N")}));
  EXPECT_TRUE(f->pnlFormula->isVisibleTo(f.get()));
  EXPECT_TRUE(f->qFrm->Active());
  // Dates are typed day first and decimals with a comma: 2 March 2024 and 2.25. Ana then falls out
  // by date and price, Bruno because his NUM is 6 and not 4, and Carla by name, which leaves
  // O'Hara.
  ASSERT_TRUE(f->SetValorParametro(S("DATA_D"), S("02/03/2024")));
  f->SetValorParametro(S("PRECO_V"), S("2,25"));
  f->SetValorParametro(S("NOME_S"), S("Carla"));
  f->SetValorParametro(S("NUM_N"), S("1"));
  // Mail merge needs a result, so its button stays disabled until a run has succeeded.
  EXPECT_FALSE(f->btnMalaDireta->isEnabled());
  f->btnExecutar->click();
  ASSERT_TRUE(f->Query->Active());
  // the apostrophe of a value is bound, not pasted
  EXPECT_EQ(Coluna(f->Query, "NOME"), (QStringList{S("O'Hara")}));
  EXPECT_EQ(f->gResult->model()->rowCount(), 1);
  EXPECT_EQ(f->Parametros().at(3).Valor, S("4"));
  EXPECT_TRUE(f->btnMalaDireta->isEnabled());

  // a value that does not convert: the window's message, the grid as it was
  f->SetValorParametro(S("PRECO_V"), S("abc"));
  {
    qxui::Script script;
    script.Answer(mrOk, S("\"abc\" não é um valor válido para o parâmetro PRECO_V!"));
    f->btnExecutar->click();
  }
  // The earlier successful run had left the query open. After the refused value it is closed, so
  // no old result passes for the new one.
  EXPECT_FALSE(f->Query->Active());
  EXPECT_EQ(f->Parametros().at(1).Valor, S("abc"));
}

TEST_P(ExecSQLWindow, RefusesAnythingButOneQuery)
{
  // The second text starts with SELECT but carries another statement behind it, so looking at the
  // first word would not be enough to refuse it.
  const char* casos[] = {"DELETE FROM TEXEC", "SELECT NOME FROM TEXEC; DELETE FROM TEXEC", "UPDATE TEXEC SET NUM = 0"};
  for (const char* sql : casos) {
    SCOPED_TRACE(sql);
    auto f = Janela(S(sql));
    qxui::Script script;
    script.Answer(mrOk, S("A sentença SQL deve ser um SELECT!"));
    f->btnExecutar->click();
    EXPECT_FALSE(f->Query->Active());
  }
  // The four rows inserted in SetUp are still there, so neither DELETE reached the server.
  EXPECT_EQ(OpenSQLQuery(S("SELECT COUNT(*) AS N FROM TEXEC"), {})->FieldByName(S("N"))->AsInteger(), 4);

  // a query that fails on the server
  auto f = Janela(S("SELECT NADA FROM TEXEC"));
  qxui::Script script;
  script.Answer(mrOk, S("A consulta não pôde ser executada!"));
  f->btnExecutar->click();
}

TEST_P(ExecSQLWindow, ShowingFillsFromSourceAndRunsWhenComplete)
{
  // The window gets a plain pointer to this dataset. Being declared before the window, the dataset
  // is destroyed after it.
  auto fonte = OpenSQLQuery(S("SELECT NOME, NUM FROM TEXEC WHERE NOME = 'Bruno'"), {});
  auto f = Janela(S("SELECT NOME FROM TEXEC WHERE NUM = :NUM_N AND NOME = :NOME_S AND NUM = :NUM_N"));
  f->SourceDataSet = fonte.get();
  qxui::Script script;
  f->show();
  // one row per name; both occurrences bound from it
  ASSERT_EQ(f->Parametros().size(), 2);
  // The row for NUM_N was filled from the source's column NUM and the one for NOME_S from NOME.
  // With both complete, showing the window ran the query without a click.
  EXPECT_EQ(f->Parametros().at(0).Valor, S("6"));
  ASSERT_TRUE(f->Query->Active());
  EXPECT_EQ(Coluna(f->Query, "NOME"), (QStringList{S("Bruno")}));
  f->close();

  // without parameters the window runs as soon as it shows
  auto g = Janela(S("SELECT NOME FROM TEXEC"));
  g->show();
  EXPECT_TRUE(g->Query->Active());
  EXPECT_FALSE(g->pnlParams->isVisible());
  g->close();
}

TEST_P(ExecSQLWindow, ExecuteConsSQLShowsAChildWindow)
{
  try {
    // A text of blanks counts as no SQL and raises the exception instead of giving a window.
    ExecuteConsSQL(S("  "), nullptr, nullptr, false, S("T"));
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), S("Nenhum SQL foi especificado!"));
  }
  // The caller owns the returned window, hence the smart pointer. With no parameters to ask for,
  // its query has already run when the function returns.
  std::unique_ptr<TfdExecSQL> f(
      ExecuteConsSQL(S("SELECT NOME FROM TEXEC ORDER BY NOME"), nullptr, nullptr, false, S("X - Nomes")));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lNomeSentenca->text(), S("X - Nomes"));
  ASSERT_TRUE(f->Query->Active());
  EXPECT_EQ(f->Query->FieldByName(S("NOME"))->AsString(), S("Ana"));
  f->close();
}

TEST_P(ExecSQLWindow, ResolveGivesTheTextWithLiterals)
{
  bool visto = false;
  // ResolveConsSQLParams does not return until its window is closed. The timer is therefore queued
  // before the call and fires inside the window's event loop, where it finds the window, fills it
  // and presses OK.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TfdExecSQL*>(w); f && f->isVisible()) {
        visto = true;
        EXPECT_FALSE(f->btnExecutar->isVisible());
        EXPECT_FALSE(f->pnlResult->isVisible());
        EXPECT_EQ(f->btnOK->text(), S("Executar"));
        f->SetValorParametro(S("DATA_D"), S("31/12/2024"));
        f->SetValorParametro(S("NOME_S"), S("O'Hara"));
        f->btnOK->click();
      }
  });
  const QString r = ResolveConsSQLParams(S("DATA >= :DATA_D AND NOME = :NOME_S"), S("Filtro"), nullptr);
  // Without this flag, a timer that found no window would skip the checks inside it unnoticed.
  EXPECT_TRUE(visto);
  // The date typed as day/month/year comes out as a quoted month/day/year literal, and the
  // apostrophe is doubled.
  EXPECT_EQ(r, S("DATA >= '12/31/2024' AND NOME = 'O''Hara'"));
}

// Values of a stored filter's sentence stay values on the server, whatever they hold.
TEST_P(ExecSQLWindow, ResolvedValuesNeverBecomeSQL)
{
  // The name holds one backslash. If the server took it for an escape, \t would become a tab and
  // the last case would not find this row.
  Exec(S("INSERT INTO TEXEC (NOME, NUM) VALUES (:1, 4)"), {S("C:\\temp")});
  // In the second case A holds ":B". Were the inserted text searched again for markers, B's value
  // would land inside A's quotes and give NOME = '' OR 1=1 OR NOME = '', which matches every row.
  // Taken as plain values, the two names match no row.
  struct Caso {
    const char* SQL;
    const char* A;
    const char* B;
    QStringList Nomes;
  } casos[] = {
      {"NOME = :A OR NOME = :B", "Ana", "Bruno", {S("Ana"), S("Bruno")}},
      {"NOME = :A AND NOME <> :B", ":B", " OR 1=1 OR NOME = ", {}},
      {"NUM = 6 AND (NOME = :A OR NOME = :B)", ":B", "') OR (1=1) OR ('", {}},
      {"NOME = :A OR NOME = :B", "x') OR 1=1 --", "C:\\temp", {S("C:\\temp")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.SQL);
    QString sql;
    try {
      sql = SubstituiParametrosSQL(S("SELECT NOME FROM TEXEC WHERE %1 ORDER BY NOME").arg(S(c.SQL)), {"A", "B"},
                                   {{"A", S(c.A), tkAlfanumerico}, {"B", S(c.B), tkAlfanumerico}});
      // The text runs on the real server because quoting rules differ between servers, and a
      // comparison of strings alone would not show how a literal is read.
      EXPECT_EQ(Coluna(OpenSQLQuery(sql, {}).get(), "NOME"), c.Nomes) << sql.toStdString();
    } catch (const Exception& e) {
      ADD_FAILURE() << sql.toStdString() << ": " << e.Message().toStdString();
    }
  }
}

TEST(ExecSQLLiterals, ParametersBecomeLiterals)
{
  // Ordem lists the parameter names and Linhas their values and kinds. Names are matched whole, so
  // :A does not eat the start of :AB, and the markers may stand in another order than the list. A
  // text value is quoted and may be empty, giving ''. Numbers go in bare with a point for the
  // comma, and "2,5" of unspecified kind becomes 2.5 too.
  struct Caso {
    const char* SQL;
    QStringList Ordem;
    QList<TParametroSQL> Linhas;
    const char* Esperado;
  } casos[] = {
      {"D = :D", {"D"}, {{"D", "31/12/2024", tkData}}, "D = '12/31/2024'"},
      {"V = :V", {"V"}, {{"V", "1,5", tkReal}}, "V = 1.5"},
      {"T = :T", {"T"}, {{"T", "O'Hara", tkAlfanumerico}}, "T = 'O''Hara'"},
      {"T = :T", {"T"}, {{"T", "", tkAlfanumerico}}, "T = ''"},
      {"X = :A AND Y = :AB", {"A", "AB"}, {{"A", "1", tkInteiro}, {"AB", "2", tkInteiro}}, "X = 1 AND Y = 2"},
      {"Y = :AB AND X = :A",
       {"A", "AB"},
       {{"A", "-1", tkInteiro}, {"AB", "2,5", tkNaoEspecificado}},
       "Y = 2.5 AND X = -1"},
      // a value is never read again for markers; markers in quotes and comments stay
      {"N = :A AND N <> :B",
       {"A", "B"},
       {{"A", ":B", tkAlfanumerico}, {"B", " OR 1=1 OR NOME = ", tkAlfanumerico}},
       "N = ':B' AND N <> ' OR 1=1 OR NOME = '"},
      {"T = ':A' AND U = \":A\" /* :A */ AND V = :A -- :A\n",
       {"A"},
       {{"A", "1", tkInteiro}},
       "T = ':A' AND U = \":A\" /* :A */ AND V = 1 -- :A\n"},
      {"T = :T", {"T"}, {{"T", "C:\\temp\\", tkAlfanumerico}}, "T = 'C:\\temp\\'"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(SubstituiParametrosSQL(S(c.SQL), c.Ordem, c.Linhas), S(c.Esperado)) << c.SQL;
  try {
    // An empty number has no literal form, so it is refused, while an empty text is accepted
    // above.
    SubstituiParametrosSQL(S("N = :N"), {"N"}, {{"N", "", tkInteiro}});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), S("Todos os parâmetros devem ser preenchidos!"));
  }
  // a date or number that does not read as one never reaches the text
  struct Recusado {
    const char* Valor;
    int Tipo;
  } recusados[] = {
      {"1,234,5", tkReal},
      {"1 OR 1=1", tkInteiro},
      {"1,5", tkInteiro},
      {"0) OR (1=1", tkReal},
      {"1; DELETE FROM X", tkNaoEspecificado},
      {"x' OR '1'='1", tkData},
  };
  for (const Recusado& r : recusados) {
    try {
      SubstituiParametrosSQL(S("N = :N"), {"N"}, {{"N", S(r.Valor), r.Tipo}});
      ADD_FAILURE() << r.Valor;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), S("\"%1\" não é um valor válido para o parâmetro N!").arg(S(r.Valor))) << r.Valor;
    }
  }
  // A field type maps to a parameter kind; one without a matching kind, such as a blob, falls to
  // the unspecified one.
  EXPECT_EQ(DescricaoTipoParametro(TipoParametroDoCampo(ftBCD)), S("Real"));
  EXPECT_EQ(DescricaoTipoParametro(TipoParametroDoCampo(ftBlob)), S("Não especificado"));
}

// ---------------------------------------------------------------------------
// Mail merge

const char* const kCorpoCarta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
    "<w:p><w:r><w:t xml:space=\"preserve\">Prezado(a) </w:t></w:r>"
    "<w:fldSimple w:instr=\" MERGEFIELD NOME \\* MERGEFORMAT \"><w:r><w:rPr><w:b/></w:rPr><w:t>«NOME»</w:t></w:r>"
    "</w:fldSimple></w:p>"
    "<w:p><w:r><w:t xml:space=\"preserve\">Quantidade: </w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> MERGEFIELD </w:instrText>"
    "</w:r><w:r><w:instrText>num</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
    "<w:r><w:t>«num»</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";

// Writes a letter with just two parts, the content types and the body, and returns its path. The
// body kCorpoCarta has both forms of a merge field: NOME as one fldSimple element, and num as a
// begin/separate/end sequence whose instruction is split over two runs. The merge has to join the
// pieces, and has to match "num" with the column NUM.
QString Carta(const QString& Pasta, const QByteArray& Corpo)
{
  const QString nome = Pasta + S("/carta.docx");
  WriteZipFile(nome, {{S("[Content_Types].xml"), QByteArray("<Types/>")}, {S("word/document.xml"), Corpo}});
  return nome;
}

TEST_P(ExecSQLWindow, MergeOfThreeRowsGivesThreeSections)
{
  QTemporaryDir pasta;
  const QString carta = Carta(pasta.path(), kCorpoCarta);
  auto q = OpenSQLQuery(S("SELECT NOME, NUM FROM TEXEC WHERE NOME <> 'Carla' ORDER BY NOME"), {});
  // Moves to Bruno, the second of Ana, Bruno and O'Hara, so the check after the merge can tell a
  // restored position from a plain return to the first row.
  q->Next();
  QString aberto;
  bool vendo = false;
  // Replaces the hook that opens the finished document, so no word processor starts and the test
  // sees the arguments. The hook is shared by all merges and this one refers to local variables,
  // so the previous one must be put back before the test ends.
  const auto anterior = TQXSWordMerge::SetAbreDocumento([&](const QString& F, bool V) {
    aberto = F;
    vendo = V;
  });
  TQXSWordMerge merge;
  merge.OutputFile = pasta.path() + S("/saida.docx");
  const QString saida = merge.Execute(q.get(), carta, true);
  TQXSWordMerge::SetAbreDocumento(anterior);
  EXPECT_EQ(aberto, saida);
  EXPECT_TRUE(vendo);
  // the position of the result is kept
  EXPECT_EQ(q->FieldByName(S("NOME"))->AsString(), S("Bruno"));

  const QList<TZipEntry> entradas = ReadZipFile(saida);
  EXPECT_EQ(ZipEntryData(entradas, S("[Content_Types].xml")), QByteArray("<Types/>"));
  QDomDocument doc;
  // The second argument turns on namespace processing, which the searches by namespace below
  // depend on.
  ASSERT_TRUE(doc.setContent(ZipEntryData(entradas, S("word/document.xml")), true));
  const QString w = S("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
  // one section per row: two section breaks inside the body plus the final one
  EXPECT_EQ(doc.elementsByTagNameNS(w, S("sectPr")).size(), 3);
  EXPECT_EQ(doc.elementsByTagNameNS(w, S("fldSimple")).size(), 0);
  EXPECT_EQ(doc.elementsByTagNameNS(w, S("fldChar")).size(), 0);
  QStringList paragrafos;
  const QDomNodeList ps = doc.elementsByTagNameNS(w, S("p"));
  // Paragraphs without text are skipped, such as one that does nothing but carry a section break.
  for (int i = 0; i < ps.size(); ++i)
    if (!ps.at(i).toElement().text().isEmpty())
      paragrafos << ps.at(i).toElement().text();
  EXPECT_EQ(paragrafos, (QStringList{S("Prezado(a) Ana"), S("Quantidade: 4"), S("Prezado(a) Bruno"), S("Quantidade: 6"),
                                     S("Prezado(a) O'Hara"), S("Quantidade: 4")}));
  // the field's format stays with its value
  EXPECT_EQ(doc.elementsByTagNameNS(w, S("b")).size(), 3);
}

// Merge fields in headers and footers are filled per row: each row's section points
// at its own copies, which the package lists.
TEST_P(ExecSQLWindow, MergeFillsHeadersAndFootersPerRow)
{
  QTemporaryDir pasta;
  const QByteArray corpo =
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>"
      "<w:p><w:r><w:t>Carta</w:t></w:r></w:p>"
      "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId7\"/>"
      "<w:footerReference w:type=\"default\" r:id=\"rId8\"/></w:sectPr></w:body></w:document>";
  const QByteArray cabecalho =
      "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p>"
      "<w:fldSimple w:instr=\" MERGEFIELD NOME \"><w:r><w:t>«NOME»</w:t></w:r></w:fldSimple></w:p></w:hdr>";
  const QByteArray rodape =
      "<w:ftr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p>"
      "<w:r><w:t xml:space=\"preserve\">Qtd </w:t></w:r>"
      "<w:fldSimple w:instr=\" MERGEFIELD NUM \"><w:r><w:t>«NUM»</w:t></w:r></w:fldSimple></w:p></w:ftr>";
  const QByteArray rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId7\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"/>"
      "<Relationship Id=\"rId8\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" Target=\"footer1.xml\"/>"
      "</Relationships>";
  const QByteArray tipos =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Override PartName=\"/word/header1.xml\" ContentType=\"hdr\"/>"
      "<Override PartName=\"/word/footer1.xml\" ContentType=\"ftr\"/></Types>";
  const QString carta = pasta.path() + S("/carta.docx");
  // A header is reached in steps: the section names a relationship id, the relationships part maps
  // the id to a file, and the content types list that file. The merge has to extend all three for
  // each copy it makes.
  WriteZipFile(carta, {{S("[Content_Types].xml"), tipos},
                       {S("word/document.xml"), corpo},
                       {S("word/_rels/document.xml.rels"), rels},
                       {S("word/header1.xml"), cabecalho},
                       {S("word/footer1.xml"), rodape}});
  auto q = OpenSQLQuery(S("SELECT NOME, NUM FROM TEXEC WHERE NOME <> 'Carla' ORDER BY NOME"), {});
  const auto anterior = TQXSWordMerge::SetAbreDocumento([](const QString&, bool) {});
  TQXSWordMerge merge;
  merge.OutputFile = pasta.path() + S("/saida.docx");
  const QString saida = merge.Execute(q.get(), carta, true);
  TQXSWordMerge::SetAbreDocumento(anterior);

  const QList<TZipEntry> entradas = ReadZipFile(saida);
  // Gives the text of a part of the merged package and fails the test if the part is not
  // well-formed XML. Namespace processing is off here, so elements are looked up by their prefixed
  // names, such as "w:sectPr".
  auto texto = [&](const QString& Parte) {
    QDomDocument d;
    EXPECT_TRUE(d.setContent(ZipEntryData(entradas, Parte))) << Parte.toStdString();
    return d.documentElement().text();
  };
  // the sections of the rows, in order, and the parts they name
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(ZipEntryData(entradas, S("word/document.xml"))));
  QDomDocument relacoes;
  ASSERT_TRUE(relacoes.setContent(ZipEntryData(entradas, S("word/_rels/document.xml.rels"))));
  // Follows a relationship id to the part it names. Targets are relative to the word folder, so
  // "header1.xml" becomes "word/header1.xml". An unknown id gives an empty string.
  auto alvo = [&](const QString& Id) {
    const QDomNodeList l = relacoes.elementsByTagName(S("Relationship"));
    for (int i = 0; i < l.size(); ++i)
      if (l.at(i).toElement().attribute(S("Id")) == Id)
        return S("word/") + l.at(i).toElement().attribute(S("Target"));
    return QString();
  };
  const QDomNodeList secoes = doc.elementsByTagName(S("w:sectPr"));
  ASSERT_EQ(secoes.size(), 3);
  const QStringList nomes = {S("Ana"), S("Bruno"), S("O'Hara")};
  const QStringList qtds = {S("Qtd 4"), S("Qtd 6"), S("Qtd 4")};
  // Section i belongs to row i. Its header must hold that row's name and its footer that row's
  // quantity, so copies shared between rows or attached in the wrong order would show.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QDomElement sec = secoes.at(i).toElement();
    EXPECT_EQ(texto(alvo(sec.firstChildElement(S("w:headerReference")).attribute(S("r:id")))), nomes[i]);
    EXPECT_EQ(texto(alvo(sec.firstChildElement(S("w:footerReference")).attribute(S("r:id")))), qtds[i]);
  }
  // each copy is listed with the content type of the header or footer it was made from
  QDomDocument listagem;
  ASSERT_TRUE(listagem.setContent(ZipEntryData(entradas, S("[Content_Types].xml"))));
  QStringList tiposDasCopias;
  const QDomNodeList overrides = listagem.elementsByTagName(S("Override"));
  // Name and content type are joined into one string, so a single search checks that both belong
  // to the same entry.
  for (int i = 0; i < overrides.size(); ++i)
    tiposDasCopias << overrides.at(i).toElement().attribute(S("PartName")) + u' ' +
                          overrides.at(i).toElement().attribute(S("ContentType"));
  EXPECT_TRUE(tiposDasCopias.contains(S("/word/header1_m3.xml hdr"))) << tiposDasCopias.join(u',').toStdString();
  EXPECT_TRUE(tiposDasCopias.contains(S("/word/footer1_m2.xml ftr"))) << tiposDasCopias.join(u',').toStdString();
  // the letter's own header is left untouched
  EXPECT_EQ(ZipEntryData(entradas, S("word/header1.xml")), cabecalho);
}

TEST_P(ExecSQLWindow, MergeFromTheWindow)
{
  QTemporaryDir pasta;
  // the merged copy goes to the installation's temporary folder: one of this test's own, so
  // that runs side by side never share it
  const QByteArray raiz = qgetenv("QX_ROOT");
  qputenv("QX_ROOT", pasta.path().toUtf8());
  // Runs on every way out, also when an ASSERT leaves the test early. A null value means the
  // variable was not set, which differs from set but empty, so it is removed rather than set to
  // nothing. The guard is declared after the folder and so acts before the folder is deleted.
  const auto volta = qScopeGuard([&] {
    if (raiz.isNull())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", raiz);
  });
  const QString carta = Carta(pasta.path(), kCorpoCarta);
  auto f = Janela(S("SELECT NOME, NUM FROM TEXEC WHERE NUM = 4 ORDER BY NOME"));
  f->btnExecutar->click();
  ASSERT_TRUE(f->btnMalaDireta->isEnabled());
  // The function that asks for the letter is a static member, replaced here to return a fixed path
  // and restored below for the tests that follow.
  const auto dialogo = TfdExecSQL::MergeDocumentDialog;
  QString escolhida = carta;
  TfdExecSQL::MergeDocumentDialog = [&](QWidget*) { return escolhida; };
  QString aberto;
  const auto anterior = TQXSWordMerge::SetAbreDocumento([&](const QString& F, bool) { aberto = F; });
  {
    // cancelled at the destination: nothing written
    qxui::Script script;
    script.Answer(mrCancel, S("Escolha o destino da Mala Direta"));
    f->btnMalaDireta->click();
    // The hook was not called, so cancelling stopped the merge before any document was opened.
    EXPECT_TRUE(aberto.isEmpty());
  }
  {
    qxui::Script script;
    // This time a destination is chosen, so the merge goes on to its success message.
    script.Click(1, S("Escolha o destino da Mala Direta"));
    script.Answer(mrOk, S("Envio de dados ao Microsoft Word concluído com sucesso."));
    f->btnMalaDireta->click();
  }
  TQXSWordMerge::SetAbreDocumento(anterior);
  TfdExecSQL::MergeDocumentDialog = dialogo;
  ASSERT_FALSE(aberto.isEmpty());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(ZipEntryData(ReadZipFile(aberto), S("word/document.xml"))));
  // NUM = 4 selects Ana, Carla and O'Hara, hence three sections.
  EXPECT_EQ(doc.elementsByTagName(S("w:sectPr")).size(), 3);
  QFile::remove(aberto);
}

TEST_P(ExecSQLWindow, MergeRefusals)
{
  QTemporaryDir pasta;
  auto vazio = OpenSQLQuery(S("SELECT NOME FROM TEXEC WHERE 1 = 0"), {});
  auto q = OpenSQLQuery(S("SELECT NOME FROM TEXEC"), {});
  // A refused merge must not reach the point of opening a document, so a call of the hook is
  // itself a failure.
  const auto anterior = TQXSWordMerge::SetAbreDocumento([](const QString&, bool) { ADD_FAILURE(); });
  // The first case has the column list but no rows. The second has rows, but its query selects
  // NOME alone while the letter also asks for num. The third names a letter that does not exist.
  struct Caso {
    TDataSet* Dados;
    QString Arquivo;
    const char* Mensagem;
  } casos[] = {
      {vazio.get(), Carta(pasta.path(), kCorpoCarta), "Não existem dados para serem enviados ao Microsoft Word!"},
      {q.get(), Carta(pasta.path(), kCorpoCarta), "O campo de mesclagem \"num\" não existe no resultado da consulta."},
      {q.get(), pasta.path() + S("/nada.docx"), "Não foi possível abrir o arquivo"},
  };
  for (const Caso& c : casos) {
    TQXSWordMerge merge;
    merge.OutputFile = pasta.path() + S("/saida.docx");
    try {
      merge.Execute(c.Dados, c.Arquivo, false);
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      // Just the start is compared, which leaves room for a message that goes on with details of
      // the file.
      EXPECT_TRUE(e.Message().startsWith(S(c.Mensagem))) << e.Message().toStdString();
    }
    // The output file must not exist after a refusal, not even half written.
    EXPECT_FALSE(QFile::exists(merge.OutputFile));
  }
  TQXSWordMerge::SetAbreDocumento(anterior);
}

TEST(ExecSQLValues, TypedValueIsCheckedByItsKind)
{
  // A null Erro means that the value is accepted. 31/02/2024 has the right form but is no real
  // day. An empty value passes even for a date: this check looks at what was typed, and whether
  // all values are filled in is a matter for the run.
  struct Caso {
    const char* Valor;
    int Tipo;
    const char* Erro;
  } casos[] = {
      {"31/12/2024", tkData, nullptr}, {"31/02/2024", tkData, "'31/02/2024' não é uma data válida"},
      {"12", tkInteiro, nullptr},      {"1,5", tkInteiro, "'1,5' não é um valor inteiro válido"},
      {"1,5", tkReal, nullptr},        {"x", tkReal, "'x' não é um valor de ponto flutuante válido"},
      {"x", tkAlfanumerico, nullptr},  {"x", tkNaoEspecificado, nullptr},
      {"", tkData, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Valor);
    try {
      ValidaValorParametro(S(c.Valor), c.Tipo);
      // Reached when the value was accepted, so it fails for a case that expected an error.
      EXPECT_EQ(c.Erro, nullptr);
    } catch (const EConvertError& e) {
      ASSERT_NE(c.Erro, nullptr) << e.Message().toStdString();
      EXPECT_EQ(e.Message(), S(c.Erro));
    }
  }
}

// A bad value is refused as its cell is left: the error is shown, the grid keeps the
// value it had and the run does not start; a sound value is kept and runs.
TEST_P(ExecSQLWindow, ABadValueIsRefusedAsTheCellIsLeft)
{
  auto f = Janela(S("SELECT NOME FROM TEXEC WHERE NUM = :NUM_N ORDER BY NOME"));
  f->PreencheParametros();
  f->show();
  // Types into the value cell of the first row and clicks Executar while the editor is still open,
  // so leaving the cell and starting the run happen together. The editor is a child of the grid's
  // viewport, and the visible one is taken because a closed editor may linger until it is deleted.
  // The ASSERT leaves the lambda, not the test.
  auto digita = [&](const QString& Texto) {
    QTableWidgetItem* valor = f->gParams->item(0, 2);
    f->gParams->setCurrentItem(valor);
    f->gParams->editItem(valor);
    QLineEdit* editor = nullptr;
    for (auto* e : f->gParams->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
      if (e->isVisible())
        editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setText(Texto);
    f->btnExecutar->click();
  };
  {
    qxui::Script script;
    script.Answer(mrOk, S("'abc' não é um valor inteiro válido"));
    digita(S("abc"));
    // Lets events queued by the refusal run while the script is still there to answer a message.
    for (int i = 0; i < 5; ++i)
      QCoreApplication::processEvents();
  }
  // The typed "abc" was dropped and the row is back to its empty value, unlike a bad value set
  // through SetValorParametro, which stays in the grid.
  EXPECT_EQ(f->Parametros().value(0).Valor, QString());
  EXPECT_FALSE(f->Query->Active());
  digita(S("6"));
  EXPECT_EQ(f->Parametros().value(0).Valor, S("6"));
  ASSERT_TRUE(f->Query->Active());
  // Bruno has the one row with NUM 6, so this result shows that the typed value was bound.
  EXPECT_EQ(Coluna(f->Query, "NOME"), QStringList{S("Bruno")});
  f->close();
}

QX_INSTANTIATE_DB_TEST(ExecSQLWindow);

}  // namespace
