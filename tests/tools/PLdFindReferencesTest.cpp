/*
 * Checks the search that reports where a formula (first argument 0) or a stored SQL sentence
 * (first argument 1) is used. The fixture fills a small database for company 1 with real uses and
 * near misses, and each test builds a TObjReference whose results can be read as soon as it is
 * constructed. The tests compare either the whole Listing or the list of one section, and the last
 * one drives the same search through the dialog that ShowReferences opens. Application-wide state,
 * such as the current system and the reference provider, is replaced during a test and has to be
 * put back.
 */
#include "PLdFindReferences.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "ReferenceTables.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Company 1 of application "T": formulas, sentences, reports and filters that name the
// formula ABC and the sentence S1, beside near misses that must not count.
class ReferenceFinder : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    ColigadaAtual.CodColigada = 1;
    PlenorbQX()->CodSistema = S("T");
    CreateReferenceTables(Db);
    Exec(S("INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Testes')"));
    // Company 0 holds the objects shared by all companies. NOMEFANTASIA is 'E' in both rows, so a
    // listing that took that column instead of NOME would not match the expected headers.
    for (int c : {0, 1})
      Exec(S("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (:1, 'E', '0', :2)"),
           {c, c == 0 ? S("Global") : S("Empresa Um")});

    Formula(1, "ABC", "Fórmula ABC", "1");
    // A use counts in spite of lower case, a blank after the parenthesis and a line break before
    // the closing one.
    Formula(1, "F1", "Usa ABC", "FOR( 'abc'\r\n )+ 1");
    // ABC is only the beginning of the quoted name here, so a plain substring search would wrongly
    // report F2.
    Formula(1, "F2", "Usa ABCD", "FOR('ABCD')");
    // F3 and F4 cover both calls that run a sentence and both kinds of quotes; F5 names S10, which
    // merely begins with S1.
    Formula(1, "F3", "Roda S1", "EXECSQL(\"S1\")");
    Formula(1, "F4", "Resultado S1", "resultsql( 's1' )");
    Formula(1, "F5", "Outra", "EXECSQL('S10')");

    // Parameters reach a formula through the prefix :FRM_. S1, S3 and S4 must be found for ABC: by
    // the exact name, in lower case before a parenthesis, and with a type suffix before a line
    // break. S2 has a longer name and S5 a shorter one inside a literal, so both stay out.
    Sentenca(1, "S1", "Sentença 1", "SELECT * FROM T WHERE A = :FRM_ABC");
    Sentenca(1, "S2", "Parâmetro maior", "SELECT * FROM T WHERE A = :FRM_ABCD");
    Sentenca(1, "S3", "Entre parênteses", "SELECT * FROM T WHERE (A = :frm_abc)");
    Sentenca(1, "S4", "Com tipo", "SELECT * FROM T WHERE A = :FRM_ABC_V\r\nAND B = 1");
    Sentenca(1, "S5", "Texto", "SELECT ':FRM_AB' FROM T");
    Sentenca(0, "G0", "Global", "SELECT 1 FROM T");

    // Report 2 is global and is listed with a mark; report 3 belongs to application X and must
    // stay out although its fields and selections name the same objects.
    Exec(
        S("INSERT INTO RRELAT (ID, CODCOLIGADA, CODRELATORIO, DESCRELATORIO, CODAPLIC) VALUES "
          "(1, 1, 'REL1', 'Relatório 1', 'T'), (2, 0, 'REL2', 'Relatório global', 'T'), "
          "(3, 1, 'REL3', 'Outro sistema', 'X')"));
    // In the rows of type 5 the formula code fills the first eight characters, padded with blanks,
    // as in 'ABC     Preço'. In the rows of type 11 the sentence code ends at ' - ', which tells
    // S1 from S10.
    Exec(
        S("INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, DESCCAMPO, TIPOCAMPO) VALUES "
          "(1, 1, 'ABC     Preço', 5), (1, 1, 'ABCDEFGH Outro', 5), (0, 2, 'ABC', 5), (1, 3, 'ABC', 5), "
          "(1, 1, 'S1 - Sentença 1', 11), (1, 1, 'S10 - Outra', 11)"));
    Exec(
        S("INSERT INTO RSELREL (CODCOLIGADA, IDRELATORIO, OPERADOR, INICIO, FIM) VALUES "
          "(1, 1, 'NOT IN', 'S1', ''), (1, 3, '=', 'S1', 'S1')"));
    // Filter 7 gets two conditions on S1 and must still be listed once. Filter 8 compares with
    // '=', where S1 is an ordinary value and not a sentence, so it is no reference.
    Exec(
        S("INSERT INTO GFILTROS (CODCOLIGADA, CODAPLICACAO, ID, TABELA, DESCRICAO) VALUES "
          "(1, 'T', 7, 'TPRD', 'Produtos de S1'), (1, 'T', 8, 'TLOC', 'Igualdade'), (1, 'T', 9, 'TMOV', 'Usa G0')"));
    Exec(
        S("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, OPERADOR, VALOR) VALUES "
          "(1, 7, 1, 'IN', 'S1'), (1, 7, 2, 'IN', 'S1'), (1, 8, 1, '=', 'S1'), (1, 9, 1, 'IN', 'G0')"));
  }
  // The provider and the system code outlive the fixture. A provider left installed would add its
  // section to the listings of later tests.
  void TearDown() override
  {
    QXSApplication()->OnGetReferences = nullptr;
    PlenorbQX()->CodSistema = FSistema;
    SessionDbTest::TearDown();
  }

  void Formula(int Coligada, const char* Codigo, const char* Titulo, const char* Texto)
  {
    Exec(S("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (:1, 'T', :2, :3, :4)"),
         {Coligada, S(Codigo), S(Titulo), S(Texto)});
  }
  void Sentenca(int Coligada, const char* Codigo, const char* Titulo, const char* Texto)
  {
    Exec(S("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA) VALUES (:1, 'T', :2, :3, :4)"),
         {Coligada, S(Codigo), S(Titulo), S(Texto)});
  }

private:
  // Initialised while the fixture is constructed, which is before SetUp overwrites the code, so it
  // holds the value to restore.
  QString FSistema = PlenorbQX()->CodSistema;
};

// Builds the eight lines that open every listing. It ends with an empty line and each section
// starts with another, so two empty lines stand before the first section.
QStringList Cabecalho(const char* Objeto, const char* Coligada)
{
  return {S("--------------------"),
          S("Lista de referências"),
          S("--------------------"),
          QString(),
          S(Objeto),
          S("Sistema: Testes"),
          S(Coligada),
          QString()};
}

// The expected order is reports, formulas, then sentences. REL1 and REL2 come from their report
// fields, and only the report of company 0 carries the "(Global)" mark.
TEST_P(ReferenceFinder, AFormulaIsFoundInFormulasReportsAndSentences)
{
  TObjReference r(0, S("ABC"), S("T"), 1);
  QStringList esperado = Cabecalho("Fórmula: ABC - Fórmula ABC", "Coligada: 1 - Empresa Um");
  esperado << QString() << S("Relatórios:") << S("-----------") << S("  REL1 - Relatório 1")
           << S("  REL2 - Relatório global (Global)") << QString() << S("Fórmulas:") << S("---------")
           << S("  F1 - Usa ABC") << QString() << S("Consultas SQL:") << S("--------------") << S("  S1 - Sentença 1")
           << S("  S3 - Entre parênteses") << S("  S4 - Com tipo");
  EXPECT_EQ(r.Listing, esperado);
  EXPECT_FALSE(r.Shadowed);

  // with a formula ABC_V of its own, :FRM_ABC_V names that one and not ABC
  Formula(1, "ABC_V", "Com sufixo", "2");
  // S4 drops out compared with the first search: its :FRM_ABC_V was read as ABC plus the suffix V
  // only as long as no formula had that full name.
  TObjReference r2(0, S("ABC"), S("T"), 1);
  EXPECT_EQ(r2.Sentences, (QStringList{S("S1 - Sentença 1"), S("S3 - Entre parênteses")}));
}

// For a sentence the listing has no section of SQL sentences but two of filters. TPRD appears once
// despite its two conditions, and REL1 appears again at the end because of its 'NOT IN' selection.
TEST_P(ReferenceFinder, ASentenceIsFoundInFormulasReportsAndFilters)
{
  TObjReference r(1, S("S1"), S("T"), 1);
  QStringList esperado = Cabecalho("Consulta SQL: S1 - Sentença 1", "Coligada: 1 - Empresa Um");
  esperado << QString() << S("Relatórios:") << S("-----------") << S("  REL1 - Relatório 1") << QString()
           << S("Fórmulas:") << S("---------") << S("  F3 - Roda S1") << S("  F4 - Resultado S1") << QString()
           << S("Filtros:") << S("--------") << S("  TPRD - 7 - Produtos de S1") << QString()
           << S("Filtros do Gerador de Relatórios:") << S("---------------------------------")
           << S("  REL1 - Relatório 1");
  EXPECT_EQ(r.Listing, esperado);
}

TEST_P(ReferenceFinder, GlobalObjectsShadowingAndNothingFound)
{
  // a global sentence: the filters of the current company are searched too
  TObjReference g(1, S("G0"), S("T"), 0);
  EXPECT_EQ(g.Title, S("Global"));
  EXPECT_FALSE(g.Shadowed);
  EXPECT_EQ(g.Filters, QStringList{S("TMOV - 9 - Usa G0")});
  EXPECT_TRUE(g.Listing.contains(S("Coligada: 0 - Global")));

  // the company's own S1 shadows a global S1: the global one's formulas are not searched
  Sentenca(0, "S1", "Global S1", "SELECT 2 FROM T");
  // F3 and F4 do name S1, but a call made in company 1 reaches that company's own sentence, so
  // they are no references to the global one.
  TObjReference s(1, S("S1"), S("T"), 0);
  EXPECT_TRUE(s.Shadowed);
  EXPECT_TRUE(s.Formulas.isEmpty());
  // The flag is also set when the search starts from the company's sentence, not just from the
  // global one.
  EXPECT_TRUE(TObjReference(1, S("S1"), S("T"), 1).Shadowed);

  // an object that does not exist still gets its listing
  TObjReference n(1, S("NADA"), S("T"), 1);
  EXPECT_EQ(n.Title, QString());
  QStringList esperado = Cabecalho("Consulta SQL: NADA - ", "Coligada: 1 - Empresa Um");
  // The underline is as long as its title in characters, not in UTF-8 bytes: "Relatórios:" gets 11
  // dashes although it takes 12 bytes.
  for (const char* t : {"Relatórios:", "Fórmulas:", "Filtros:", "Filtros do Gerador de Relatórios:"})
    esperado << QString() << S(t) << QString(S(t).size(), u'-') << S("  <Nenhuma referência>");
  EXPECT_EQ(n.Listing, esperado);

  // the program's reference provider adds a section under the system's name
  QXSApplication()->OnGetReferences = [](int Coligada, const QString& Sistema, QString& Texto, const QString& Chave) {
    Texto = QStringLiteral("%1/%2/%3\r\nsegunda").arg(Coligada).arg(Sistema, Chave);
  };
  const QStringList comExtra = TObjReference(1, S("NADA"), S("T"), 1).Listing;
  // The provider's section comes last. Its text is split at the line break and each part is
  // indented by two blanks.
  EXPECT_EQ(comExtra.mid(comExtra.size() - 5),
            (QStringList{QString(), S("Testes:"), S("-------"), S("  1/T/NADA"), S("  segunda")}));
}

// A database without the report generator's tables lists no report and still finds the
// rest, also inside a transaction.
TEST_P(ReferenceFinder, WithoutTheReportTablesNoReportIsListed)
{
  for (const char* t : {"RCAMREL", "RSELREL", "RRELAT"})
    Exec(S("DROP TABLE %1").arg(S(t)));
  // The second round matters for engines such as PostgreSQL, which refuse further statements in a
  // transaction once one has failed.
  for (bool transacao : {false, true}) {
    if (transacao)
      Db->StartTransaction();
    TObjReference f(0, S("ABC"), S("T"), 1);
    EXPECT_TRUE(f.Reports.isEmpty());
    EXPECT_EQ(f.Formulas, QStringList{S("F1 - Usa ABC")});
    TObjReference s(1, S("S1"), S("T"), 1);
    EXPECT_TRUE(s.Reports.isEmpty());
    EXPECT_TRUE(s.ReportFilters.isEmpty());
    EXPECT_EQ(s.Formulas, (QStringList{S("F3 - Roda S1"), S("F4 - Resultado S1")}));
    if (transacao) {
      // The transaction must still be usable after both searches; the six rows are ABC and F1 to
      // F5.
      EXPECT_EQ(ExecSQLValorDB(Db, S("SELECT COUNT(*) FROM GFORMULA"), {}, QVariant()).toInt(), 6);
      Db->Rollback();
    }
  }
}

TEST_P(ReferenceFinder, TheDialogShowsSavesAndCopiesTheListing)
{
  qxui::Script script;
  QTemporaryDir dir;
  QString proposto;
  auto salvar = TfdFindReference::SaveDialog;
  // Both dialog functions are static, and the replacements capture local variables by reference,
  // so the old ones must be put back before this test ends.
  TfdFindReference::SaveDialog = [&](QWidget*, const QString& Proposto) {
    proposto = Proposto;
    return dir.filePath(Proposto);
  };
  bool mostrou = false;
  auto imprimir = TfdFindReference::PrintDialog;
  const QString pdf = dir.filePath(S("lista.pdf"));
  TfdFindReference::PrintDialog = [&](QWidget*, QPrinter* P) {
    P->setOutputFormat(QPrinter::PdfFormat);
    P->setOutputFileName(pdf);
    return true;
  };
  auto gancho = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdFindReference*>(F);
    // A failed assertion leaves just this lambda, not the test; mostrou then stays false and is
    // caught after the dialog has closed.
    ASSERT_NE(d, nullptr);
    mostrou = true;
    EXPECT_EQ(d->Caption(), S("Referências encontradas da Consulta SQL:"));
    EXPECT_EQ(d->lblCodigo->text(), S("S1 - Sentença 1"));
    EXPECT_EQ(d->Memo->toPlainText(), d->Reference->Listing.join(u'\n'));
    d->btnSave->click();
    d->btnClipboard->click();
    d->btnPrint->click();
    // Closing has to come last, since the other buttons need the open dialog.
    d->btnClose->click();
  });
  ShowReferences(1, 1, S("T"), S("S1"));
  SetModalFormHook(gancho);
  TfdFindReference::SaveDialog = salvar;
  TfdFindReference::PrintDialog = imprimir;
  EXPECT_TRUE(mostrou);
  QFile impresso(pdf);
  ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
  EXPECT_TRUE(impresso.readAll().startsWith("%PDF"));
  EXPECT_EQ(proposto, S("RefS1.txt"));
  QFile f(dir.filePath(S("RefS1.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is opened without text translation, so the check sees the CRLF line ends as they were
  // written, while the memo uses a bare line feed.
  const QString gravado = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(gravado.startsWith(S("--------------------\r\nLista de referências\r\n"))) << gravado.toStdString();
  EXPECT_TRUE(gravado.contains(S("  TPRD - 7 - Produtos de S1\r\n")));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(S("Consulta SQL: S1 - Sentença 1")));
}

QX_INSTANTIATE_DB_TEST(ReferenceFinder);

}  // namespace
