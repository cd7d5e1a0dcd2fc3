/*
 * Checks the formatting of taxpayer, document and cheque numbers, the company filter for
 * customers, the display of text files, and the checks on required fields and on codes that may be
 * used in an entry. The plain tests work on global parameters and hooks and have to put them back;
 * the FormatosDb ones work on stored entries and registry rows. The code checks are remembered
 * while a TLeiturasOperacao lives, so their results depend on the scope they run in as well as on
 * the database.
 */
#include "PEuFormatos.h"
#include "ParametrosFinanceirosGuard.h"
#include "ServicosFinanceirosFixture.h"
#include "QXSLeituras.h"
#include "QXSTreeTimer.h"
#include "UiScript.h"
#include "core/Exception.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

QString Formatado(const char* Numero)
{
  QString r;
  FormataCgcCpf(QString::fromUtf8(Numero), r);
  return r;
}

// The tests call Lancamento(1, ...) before Consiste(), which opens that entry even when it is
// going to append a new one.
class FormatosDb : public ServicosFinanceiros {
protected:
  // A cost centre of company 1 with its active and accepts-entries flags ('T'/'F').
  void CentroDeCusto(const char* Codigo, const char* Reduzido, const char* Ativo, const char* Permite)
  {
    Exec(QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, ATIVO, PERMITELANC) "
                        "VALUES (1, :1, :2, :3, :4)"),
         {QString::fromLatin1(Codigo), QString::fromLatin1(Reduzido), QString::fromLatin1(Ativo),
          QString::fromLatin1(Permite)});
  }
  // What ConsisteTabelaPermiteLanc raises for the field's code ("" when it passes).
  QString Consiste(const char* Tabela, const char* Campo, const char* Codigo, bool Inserindo)
  {
    auto q = AbreLancamento(1);
    if (Inserindo) {
      q->Append();
      // An appended row starts blank, and the codes checked belong to company 1, so the company is
      // filled in before the check.
      q->FieldByName("CODCOLIGADA")->SetAsInteger(1);
    } else {
      q->Edit();
    }
    q->FieldByName(QString::fromUtf8(Campo))->SetAsString(QString::fromUtf8(Codigo));
    const QString erro =
        Erro([&] { ConsisteTabelaPermiteLanc(q.get(), QString::fromUtf8(Tabela), QString::fromUtf8(Campo)); });
    // Nothing is posted: the cancel throws the edited or appended row away, so entry 1 is
    // unchanged for the next case.
    q->Cancel();
    return erro;
  }
};

}  // namespace

TEST(FormatosFinanceiros, TaxpayerNumbersTakeTheirSeparatorsByLength)
{
  // Separators already present do not count towards the length, so formatting a formatted number
  // changes nothing. The 11, 12 and 14 digit forms each have their own pattern.
  EXPECT_EQ(Formatado("12345678901"), "123.456.789-01");
  EXPECT_EQ(Formatado("123.456.789-01"), "123.456.789-01");
  EXPECT_EQ(Formatado("12345678000195"), "12.345.678/0001-95");
  EXPECT_EQ(Formatado("12.345.678/0001-95"), "12.345.678/0001-95");
  EXPECT_EQ(Formatado("123456789012"), "12-345-67.890/12");
  EXPECT_EQ(Formatado("12.345-6789"), "12.345-6789");  // ten digits: as given
}

TEST(FormatosFinanceiros, DocumentAndChequeNumbersFilledWithZeros)
{
  ParametrosFinanceirosGuard guarda;
  TPECXParametros* p = ParametrosPecuno();
  // cheque picks the parameter that rules: PreencheNumCheqZerosEsq when true, PreencheZerosEsq
  // when false, and the other one has no effect. Filling also cuts: with length 8, "1234567890"
  // keeps its first eight digits, while "123" gets five zeros.
  struct Caso {
    bool documentos, cheques, cheque;
    const char* texto;
    const char* esperado;
  } casos[] = {
      {true, false, false, "123", "00000123"},        {false, false, false, "123", "123"},
      {true, false, false, "1234567890", "12345678"}, {true, false, true, "123", "123"},
      {false, true, true, "77", "00000077"},          {false, true, false, "77", "77"},
  };
  for (const Caso& c : casos) {
    p->PreencheZerosEsq = c.documentos;
    p->PreencheNumCheqZerosEsq = c.cheques;
    QString r;
    CompletaZerosEsquerda(8, QString::fromUtf8(c.texto), c.cheque, r);
    EXPECT_EQ(r, QString::fromUtf8(c.esperado)) << c.texto << " " << c.documentos << c.cheques << c.cheque;
  }

  // no length: the number is kept whole
  QString r;
  p->PreencheZerosEsq = true;
  CompletaZerosEsquerda(0, QStringLiteral("123"), false, r);
  EXPECT_EQ(r, "123");
  // The digits are filled back up to the length of the original text: "NF-1234" has seven
  // characters, so 1234 becomes 0001234. A text without digits is kept as it is, and with the
  // parameter off the digits stay unfilled.
  NumeroDocumentoSoDigitos(QStringLiteral("NF-1234"), r);
  EXPECT_EQ(r, "0001234");
  NumeroDocumentoSoDigitos(QStringLiteral("NF"), r);
  EXPECT_EQ(r, "NF");
  p->PreencheZerosEsq = false;
  NumeroDocumentoSoDigitos(QStringLiteral("NF-1234"), r);
  EXPECT_EQ(r, "1234");
}

TEST(FormatosFinanceiros, CustomerFilterOfTheCompany)
{
  ParametrosFinanceirosGuard guarda;
  // Saved and put back by hand on the last line. The checks between are EXPECT and not ASSERT, so
  // a failed one does not leave the test before the company is restored.
  const int coligada = PlenorbQX()->CodColigada;
  PlenorbQX()->CodColigada = 3;
  QString filtro;
  ParametrosPecuno()->AceitaCfoGlobal = true;
  CondicaoColigadaCliFor(filtro);
  // Company 0 holds the customers shared by all companies. The outer parentheses keep the OR
  // together when the filter is joined to other conditions with AND.
  EXPECT_EQ(filtro, "(CODCOLIGADA = 3 OR CODCOLIGADA = 0)");
  ParametrosPecuno()->AceitaCfoGlobal = false;
  CondicaoColigadaCliFor(filtro);
  EXPECT_EQ(filtro, "(CODCOLIGADA = 3)");
  PlenorbQX()->CodColigada = coligada;
}

TEST(FormatosFinanceiros, TextFilesShownWithoutEmptyingThem)
{
  // Puts the hook back in the destructor because the ASSERT lines below can leave the test early,
  // and a lambda left behind would refer to a list that no longer exists.
  struct Restaura {
    std::function<bool(const QString&)> Antes = OpenTextFileProc;
    ~Restaura() { OpenTextFileProc = Antes; }
  } restaura;
  QTemporaryDir dir;
  const QString nome = dir.filePath("LogCGC.txt");
  {
    // The inner block closes the file, so its text is on disk before it is shown.
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CNPJ repetido\n");
  }
  QStringList mostrados;
  OpenTextFileProc = [&](const QString& F) {
    mostrados << F;
    return true;
  };
  MostraNoBlocoDeNotas(nome);
  EXPECT_EQ(mostrados, QStringList{nome});
  QFile f(nome);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "CNPJ repetido\n");
  qxui::Script script;
  // The answer is set before the call because the message is expected while MostraNoBlocoDeNotas()
  // is still running, once the hook returns false.
  script.Answer(mrOk, "Erro ao tentar abrir o NOTEPAD.EXE");
  OpenTextFileProc = [](const QString&) { return false; };
  MostraNoBlocoDeNotas(nome);
}

TEST_P(FormatosDb, RequiredFieldsAreNamedInOneMessage)
{
  // CODTDO holds only blanks and must count as not filled, just like CODCXA, which is null; CODCFO
  // has a value and must not be listed.
  Lancamento(1, {"CODCFO", "CODTDO"}, {QStringLiteral("C1"), QStringLiteral("  ")});
  auto q = AbreLancamento(1);
  q->FieldByName("CODCFO")->DisplayLabel = QStringLiteral("Cliente");
  q->FieldByName("CODTDO")->DisplayLabel = QStringLiteral("A");
  q->FieldByName("CODCXA")->DisplayLabel = QStringLiteral("B");
  QString lista;
  int quantidade = 0;
  for (const char* campo : {"CODCFO", "CODTDO", "CODCXA"})
    ConcatenaValorCampo(q.get(), QString::fromLatin1(campo), lista, quantidade);
  EXPECT_EQ(quantidade, 2);
  // The labels come from DisplayLabel and not from the column names. Each is added with a space
  // before it, hence the blank after the opening quote.
  EXPECT_EQ(Erro([&] { ErroCamposObrigatorios(lista, quantidade); }),
            "O(s) campo(s) obrigatório(s) \" A, B\" deve(m) ser preenchido(s).");
  // A count of zero raises nothing.
  EXPECT_EQ(Erro([&] { ErroCamposObrigatorios(QString(), 0); }), QString());
}

TEST_P(FormatosDb, CodesMustAcceptEntriesAndBeActive)
{
  Lancamento(1, {}, {});
  CentroDeCusto("1.01", "101", "T", "T");
  CentroDeCusto("1.02", "102", "T", "F");
  CentroDeCusto("1.03", "103", "F", "T");
  // This table keeps its flags as 0 and 1 where the cost centres use 'T' and 'F'. P2 has a null
  // PERMITELANC, which must pass: only an explicit 0 refuses entries.
  Exec("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, PERMITELANC, ATIVO) VALUES (1, 'P1', 0, 1)");
  Exec("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, PERMITELANC, ATIVO) VALUES (1, 'P2', NULL, 1)");
  Exec("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, PERMITELANC, ATIVO) VALUES (1, 'P3', 1, 0)");
  Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')");
  Exec("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, ATIVO) VALUES (1, 1, '01', 'T')");
  Exec("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, ATIVO) VALUES (1, 1, '02', 'F')");
  // The messages for FTB1 use this name in place of a fixed label.
  Param()->NomeTabOp1 = QStringLiteral("Portador");
  // An empty code passes without a lookup result to judge, while a code that does not exist, such
  // as 9.99, is reported as not active.
  struct Caso {
    const char* tabela;
    const char* campo;
    const char* codigo;
    bool inativoPermitido, inserindo;
    const char* erro;
  } casos[] = {
      {"GCCUSTO", "CODCCUSTO", "1.01", false, false, ""},
      {"GCCUSTO", "CODCCUSTO", "", false, false, ""},
      {"GCCUSTO", "CODCCUSTO", "1.02", false, false, "Centro de Custo \"1.02\" não permite lançamentos."},
      {"GCCUSTO", "CODCCUSTO", "1.03", false, false, "Centro de Custo \"1.03\" não está ativo(a)."},
      // an inactive code may stay on an existing entry, not come into a new one
      {"GCCUSTO", "CODCCUSTO", "1.03", true, false, ""},
      {"GCCUSTO", "CODCCUSTO", "1.03", true, true, "Centro de Custo \"1.03\" não está ativo(a)."},
      {"GCCUSTO", "CODCCUSTO", "9.99", false, false, "Centro de Custo \"9.99\" não está ativo(a)."},
      // departments carry no entry flag: only their state counts
      {"GDEPTO", "CODDEPARTAMENTO", "01", false, false, ""},
      {"GDEPTO", "CODDEPARTAMENTO", "02", false, false, "Departamento \"02\" não está ativo(a)."},
      {"FTB1", "CODTB1PCN", "P1", false, false, "Portador \"P1\" não permite lançamentos."},
      {"FTB1", "CODTB1PCN", "P2", false, false, ""},
      {"FTB1", "CODTB1PCN", "P3", false, false, "Portador \"P3\" não está ativo(a)."},
  };
  for (const Caso& c : casos) {
    // Set again for each case, so one case's permission does not carry over to the next.
    Param()->PermiteBxLanCCInativo = c.inativoPermitido;
    EXPECT_EQ(Consiste(c.tabela, c.campo, c.codigo, c.inserindo), QString::fromUtf8(c.erro))
        << c.tabela << " " << c.codigo;
  }
  // names that are not the registries' own never reach the statement
  EXPECT_FALSE(Consiste("GCCUSTO WHERE 1=1;", "CODCCUSTO", "1.01", false).isEmpty());
  // Both names exist, but the column belongs to another table; the pair has to match.
  EXPECT_FALSE(Consiste("GCCUSTO", "CODTB1PCN", "1.01", false).isEmpty());
}

// A code's check holds for the operation under way only: the next one sees the code as it
// stands then, and a row the operation keeps anew is checked again.
TEST_P(FormatosDb, CodesCheckedForOneOperationOnly)
{
  Lancamento(1, {}, {});
  CentroDeCusto("1.01", "101", "T", "T");
  CentroDeCusto("1.03", "103", "F", "T");
  Param()->PermiteBxLanCCInativo = true;
  const QString inativo = QString::fromUtf8("Centro de Custo \"1.01\" não está ativo(a).");
  {
    // Results are kept while this object lives; the braces end one operation and begin the next.
    TLeiturasOperacao operacao;
    EXPECT_EQ(Consiste("GCCUSTO", "CODCCUSTO", "1.01", false), QString());
    EXPECT_EQ(Consiste("GCCUSTO", "CODCCUSTO", "1.01", true), QString());
    // an inactive code passed on an existing entry is refused again on a new one
    EXPECT_EQ(Consiste("GCCUSTO", "CODCCUSTO", "1.03", false), QString());
    EXPECT_EQ(Consiste("GCCUSTO", "CODCCUSTO", "1.03", true),
              QString::fromUtf8("Centro de Custo \"1.03\" não está ativo(a)."));
    Exec("UPDATE GCCUSTO SET ATIVO = 'F' WHERE CODCOLIGADA = 1 AND CODCCUSTO = '1.01'");
    // Still accepted although the row is now inactive: the answer comes from what this operation
    // read earlier.
    EXPECT_EQ(Consiste("GCCUSTO", "CODCCUSTO", "1.01", true), QString());
    // Replaces the remembered flags, the entry permission first and the active state second. The
    // next message is about the permission, which the table itself still grants, so it can only
    // come from these values.
    GuardaTabelaPermiteLanc(QStringLiteral("GCCUSTO"), 1, QStringLiteral("1.01"),
                            {QStringLiteral("F"), QStringLiteral("T")});
    EXPECT_EQ(Consiste("GCCUSTO", "CODCCUSTO", "1.01", false),
              QString::fromUtf8("Centro de Custo \"1.01\" não permite lançamentos."));
  }
  {
    TLeiturasOperacao operacao;
    // A new operation reads the table again and finds the change made inside the previous one.
    EXPECT_EQ(Consiste("GCCUSTO", "CODCCUSTO", "1.01", true), inativo);
    Exec("UPDATE GCCUSTO SET ATIVO = 'T' WHERE CODCOLIGADA = 1 AND CODCCUSTO = '1.01'");
  }
  {
    TLeiturasOperacao operacao;
    EXPECT_EQ(Consiste("GCCUSTO", "CODCCUSTO", "1.01", true), QString());
    Exec("DELETE FROM GCCUSTO WHERE CODCOLIGADA = 1 AND CODCCUSTO = '1.01'");
  }
  {
    TLeiturasOperacao operacao;
    // The deleted code gives the same message as an inactive one.
    EXPECT_EQ(Consiste("GCCUSTO", "CODCCUSTO", "1.01", true), inativo);
  }
}

TEST_P(FormatosDb, FilledFieldsListedAsCommaTexts)
{
  Lancamento(7, {"CODTDO", "CODCFO"}, {QStringLiteral("NF"), QStringLiteral("C 1")});
  // The lists follow the column order of this SELECT. CODCOLIGADA has a value but is left out, and
  // CODCXA is skipped for being null.
  auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT CODCOLIGADA, IDLAN, CODTDO, CODCXA, CODCFO FROM FLAN"), {});
  QString campos, valores;
  ListaCamposPreenchidos(q.get(), campos, valores);
  EXPECT_EQ(campos, "IDLAN,CODTDO,CODCFO");
  // The value with a space is quoted, so the list can be split again into as many values as there
  // are names.
  EXPECT_EQ(valores, "7,NF,\"C 1\"");
}

QX_INSTANTIATE_DB_TEST(FormatosDb);
