/*
 * Exercises the checks that keep customer and supplier numbers unique, the next-code counter, the
 * last-code parameters, the joint application of cached updates and the colouring of form fields.
 * The database tests store rows through the fixture, set switches on Param() and call the routine;
 * those switches are shared state, so the order of assignments and assertions inside a test
 * matters. A forbidden repetition arrives as an exception that Erro turns into text, with an empty
 * string for success. Whole-table checks return a bool instead and write log files under a
 * temporary root.
 */
#include "PEuCliFor.h"
#include "QXSAutoInc.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include "ui/Dialogs.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include "QXSTreeTimer.h"
#include "TempRoot.h"
#include <QtCore/QDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Adds to the shared table fixture a one-line way to store a record together with its
// identification columns, which the repetition checks compare.
class CliForDb : public TabelasFinanceiras {
protected:
  // Cei and Inscr default to a null QVariant, so a row stored without them has no CEI or state
  // registration. Rural is the text "T" or "F" and defaults to not rural.
  void Numero(int Coligada, const char* Codigo, const char* Pessoa, const char* Cgc, const QVariant& Cei = {},
              const QVariant& Inscr = {}, const char* Rural = "F")
  {
    CliFor(Coligada, QString::fromLatin1(Codigo), {"PESSOAFISOUJUR", "CGCCFO", "CEI", "INSCRESTADUAL", "PRODUTORRURAL"},
           {QString::fromLatin1(Pessoa), QString::fromLatin1(Cgc), Cei, Inscr, QString::fromLatin1(Rural)});
  }
};

// The installation root moved to a temporary folder while the object lives.
struct CliForRaiz : qxtest::TempRootScope {
  // Returns a marker text when the file cannot be opened, so that a log that was not written is
  // told apart from one that is empty.
  QString Le(const char* Nome) const
  {
    QFile f(QDir(Root()).filePath(QString::fromLatin1(Nome)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<sem arquivo>");
  }
};

}  // namespace

TEST_P(CliForDb, RepeatedNumberOfOneRecord)
{
  Numero(1, "C1", "J", "11.222.333/0001-44");
  Numero(1, "P1", "F", "123.456.789-00");
  // Company 0 holds the shared records, so G1 is the row that the company-only argument and
  // AceitaCfoGlobal bring in or leave out below.
  Numero(0, "G1", "J", "55.666.777/0001-88");
  const QString cnpj = QStringLiteral("11.222.333/0001-44"), cpf = QStringLiteral("123.456.789-00");
  // a person's repetition is an error under CPFUnico, a company's under CNPJUnico
  Param()->CPFUnico = true;
  EXPECT_EQ(Erro([&] { ConsisteCgcDuplicado(1, QStringLiteral("NOVO"), cpf, false, false); }),
            "O cliente/fornecedor P1  já está cadastrado com este CNPJ.");
  // CPFUnico is on by now, yet C1's repeated number passes: the switch for persons does not reach
  // company rows.
  EXPECT_EQ(Erro([&] { ConsisteCgcDuplicado(1, QStringLiteral("NOVO"), cnpj, false, false); }), "");
  // The code passed is that of the record being saved, and a row with the same company and code is
  // not its own repetition.
  EXPECT_EQ(Erro([&] { ConsisteCgcDuplicado(1, QStringLiteral("P1"), cpf, false, false); }), "");  // itself
  Param()->CNPJUnico = true;
  EXPECT_EQ(Erro([&] { ConsisteCgcDuplicado(1, QString(), cnpj, true, false); }),
            "O cliente/fornecedor C1  já está cadastrado com este CNPJ.");
  // the shared company counts unless only the own company is searched
  const QString global = QStringLiteral("55.666.777/0001-88");
  EXPECT_EQ(Erro([&] { ConsisteCgcDuplicado(1, QStringLiteral("NOVO"), global, true, false); }), "");
  EXPECT_NE(Erro([&] { ConsisteCgcDuplicado(1, QStringLiteral("NOVO"), global, false, false); }), "");
  // With this parameter on, company 0 counts even when the fourth argument asks for the own
  // company only, so the call that passed above now fails.
  Param()->AceitaCfoGlobal = true;
  EXPECT_NE(Erro([&] { ConsisteCgcDuplicado(1, QStringLiteral("NOVO"), global, true, false); }), "");
  // the number and the code are values, never SQL
  EXPECT_EQ(Erro([&] {
              // Both switches are on here. If the quotes were spliced into the statement, the OR
              // condition would match stored rows and raise a message; bound as a value, the text
              // matches none.
              ConsisteCgcDuplicado(1, QStringLiteral("X' OR '1'='1"), QStringLiteral("' OR '1'='1"), false, false);
            }),
            "");
  // A number made only of spaces raises nothing, though both switches are still on.
  EXPECT_EQ(Erro([&] { ConsisteCgcDuplicado(1, QStringLiteral("NOVO"), QStringLiteral("   "), false, false); }), "");
  // allowed repetitions are only shown
  Param()->CPFUnico = false;
  {
    // With the last argument true, an allowed repetition opens a message box, which the script has
    // to answer with exactly this text.
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("O cliente/fornecedor P1  já está cadastrado com este CNPJ."));
    ConsisteCgcDuplicado(1, QStringLiteral("NOVO"), cpf, false, true);
  }
  // Called without Erro and without a script: the last argument is false, so the allowed
  // repetition must neither throw nor open a dialog.
  ConsisteCgcDuplicado(1, QStringLiteral("NOVO"), cpf, false, false);
}

TEST_P(CliForDb, RuralProducerRootAndCei)
{
  // A rural producer is compared by CPF and state registration together, so R1 carries both. R2
  // with the same CPF passes with IE-2 and fails with IE-1.
  Numero(1, "R1", "F", "123.456.789-00", {}, QStringLiteral("IE-1"), "T");
  Numero(1, "J1", "J", "11.222.333/0001-44", QStringLiteral("CEI-1"));
  Numero(1, "J2", "J", "11.222.333/0002-25", QStringLiteral("CEI-2"));
  Numero(1, "J3", "J", "99.888.777/0001-66", QStringLiteral("CEI-9"));
  Param()->CPFUnico = true;
  const QString cpf = QStringLiteral("123.456.789-00");
  const QString rural =
      QStringLiteral("O cliente/fornecedor R1  já está cadastrado com este CPF e esta Inscrição Estadual.");
  EXPECT_EQ(Erro(
                [&] { ConsisteCgcDuplicadoRural(1, QStringLiteral("R2"), cpf, QStringLiteral("IE-2"), false, false); }),
            "");
  EXPECT_EQ(Erro(
                [&] { ConsisteCgcDuplicadoRural(1, QStringLiteral("R2"), cpf, QStringLiteral("IE-1"), false, false); }),
            rural);
  // the record itself; the same code of another company is another record
  EXPECT_EQ(Erro(
                [&] { ConsisteCgcDuplicadoRural(1, QStringLiteral("R1"), cpf, QStringLiteral("IE-1"), false, false); }),
            "");
  // The identity of a record is company plus code: R1 of company 2 is not R1 of company 1, so the
  // stored row counts against it.
  EXPECT_EQ(Erro(
                [&] { ConsisteCgcDuplicadoRural(2, QStringLiteral("R1"), cpf, QStringLiteral("IE-1"), false, false); }),
            rural);

  // the eight root digits, under CNPJOitoDigitosUnicos only
  const QString raiz = QStringLiteral("11.222.333");
  EXPECT_EQ(Erro([&] { ConsisteCNPJOitoDigitosCliFor(1, QStringLiteral("J9"), raiz, false, false); }), "");
  Param()->CNPJOitoDigitosUnicos = true;
  // J1 and J2 differ after the root (0001-44 and 0002-25) but share 11.222.333, which is enough to
  // fail. The message names J1.
  EXPECT_EQ(Erro([&] { ConsisteCNPJOitoDigitosCliFor(1, QStringLiteral("J9"), raiz, false, false); }),
            "O cliente/fornecedor J1  já está cadastrado com um CNPJ contendo estes oito primeiros dígitos. ");
  // J3 is the only holder of 99.888.777, so the one row found is the record itself.
  EXPECT_EQ(Erro([&] {
              ConsisteCNPJOitoDigitosCliFor(1, QStringLiteral("J3"), QStringLiteral("99.888.777"), false, false);
            }),
            "");

  // CNPJ and CEI together, under CNPJIgualSeCEIDiferente
  const QString cnpj = QStringLiteral("11.222.333/0001-44");
  // J1 already holds this very pair, but the check stays silent until its parameter is switched on
  // in the next line.
  EXPECT_EQ(Erro([&] { ConsisteCgcCeiDuplicado(1, QStringLiteral("J9"), cnpj, QStringLiteral("CEI-1"), true); }), "");
  Param()->CNPJIgualSeCEIDiferente = true;
  EXPECT_EQ(Erro([&] { ConsisteCgcCeiDuplicado(1, QStringLiteral("J1"), cnpj, QStringLiteral("CEI-1"), true); }), "");
  // The CNPJ belongs to J1 and CEI-2 to J2. Both values must meet in one row to count, so this
  // mixture passes.
  EXPECT_EQ(Erro([&] { ConsisteCgcCeiDuplicado(1, QStringLiteral("J9"), cnpj, QStringLiteral("CEI-2"), true); }), "");
  EXPECT_EQ(Erro([&] { ConsisteCgcCeiDuplicado(1, QStringLiteral("J9"), cnpj, QStringLiteral("CEI-1"), true); }),
            "O cliente/fornecedor J1  já está cadastrado com este CNPJ e esse CEI.");
  // J4 repeats J1's pair. J1 passed above because only its own row matched; now a second row
  // matches and the same record fails.
  Numero(1, "J4", "J", "11.222.333/0001-44", QStringLiteral("CEI-1"));
  EXPECT_NE(Erro([&] { ConsisteCgcCeiDuplicado(1, QStringLiteral("J1"), cnpj, QStringLiteral("CEI-1"), false); }), "");
}

// Every row a check finds counts, not only the first: the record itself stored first, a
// row the parameters allow found before one they forbid, and the shared company's rows.
TEST_P(CliForDb, RepetitionsBeyondTheFirstRowFound)
{
  const QString cpf = QStringLiteral("123.456.789-00"), cnpj = QStringLiteral("11.222.333/0001-44");
  // R1 and R2 are equal in CPF and state registration. Checking R1 may find R1 itself first, and a
  // check that stopped there would miss R2.
  Numero(1, "R1", "F", "123.456.789-00", {}, QStringLiteral("IE-1"), "T");
  Numero(1, "R2", "F", "123.456.789-00", {}, QStringLiteral("IE-1"), "T");
  Numero(1, "J1", "J", "11.222.333/0001-44", QStringLiteral("CEI-1"));
  Numero(1, "J2", "J", "11.222.333/0002-25");
  Numero(1, "J5", "J", "11.222.333/0001-44", QStringLiteral("CEI-1"));
  // F1 and C2 share a number but differ in kind. With CPFUnico off the person's row is allowed, so
  // the search must go on to C2, which CNPJUnico forbids.
  Numero(1, "F1", "F", "44.555.666/0001-77");
  Numero(1, "C2", "J", "44.555.666/0001-77");
  // J7 and G1 share the root 77.888.999 across companies 1 and 0. The same call names G1 when
  // company 0 is searched and passes when only the own company is.
  Numero(1, "J7", "J", "77.888.999/0001-10");
  Numero(0, "G1", "J", "77.888.999/0002-00");
  Param()->CNPJOitoDigitosUnicos = true;
  Param()->CNPJIgualSeCEIDiferente = true;
  Param()->CNPJUnico = true;
  const char* rural = " já está cadastrado com este CPF e esta Inscrição Estadual.";
  const char* oito = " já está cadastrado com um CNPJ contendo estes oito primeiros dígitos. ";
  // Each case holds a call and the code its message must name. The lambdas capture the local
  // strings by reference, so the table has to be used within this test.
  const struct {
    const char* Caso;
    bool CPFUnico;
    std::function<void()> Verifica;
    const char* Codigo;  // named by the message; nullptr: passes
    const char* Texto;
  } casos[] = {
      {"rural: itself first", true,
       [&] { ConsisteCgcDuplicadoRural(1, QStringLiteral("R1"), cpf, QStringLiteral("IE-1"), false, false); }, "R2",
       rural},
      {"root: itself first", false,
       [&] { ConsisteCgcRaizDuplicada(1, QStringLiteral("J1"), QStringLiteral("11.222.333"), false, false); }, "J2",
       oito},
      {"number: a person's row before a company's", false,
       [&] { ConsisteCgcDuplicado(1, QStringLiteral("NOVO"), QStringLiteral("44.555.666/0001-77"), false, false); },
       "C2", " já está cadastrado com este CNPJ."},
      {"number and CEI: itself first", false,
       [&] { LocalizaCliForPorCgc(1, QStringLiteral("J1"), cnpj, true, QStringLiteral("CEI-1")); }, "J5",
       " já está cadastrado com este CNPJ e esse CEI."},
      {"root: a shared row", false,
       [&] { ConsisteCgcRaizDuplicada(1, QStringLiteral("J7"), QStringLiteral("77.888.999"), false, false); }, "G1",
       oito},
      {"root: the own company only", false,
       [&] { ConsisteCgcRaizDuplicada(1, QStringLiteral("J7"), QStringLiteral("77.888.999"), true, false); }, nullptr,
       ""},
  };
  for (const auto& c : casos) {
    // Set before each call because the rural case needs CPFUnico on, while the case with F1 and C2
    // needs it off.
    Param()->CPFUnico = c.CPFUnico;
    // The template ends in a space and each message text starts with one, which gives the two
    // spaces after the code, as in "O cliente/fornecedor R2  já está".
    EXPECT_EQ(Erro(c.Verifica), c.Codigo ? QStringLiteral("O cliente/fornecedor %1 ").arg(QLatin1String(c.Codigo)) +
                                               QString::fromUtf8(c.Texto)
                                         : QString())
        << c.Caso;
  }
}

TEST_P(CliForDb, NumberRequiredUnlessForeign)
{
  // A filled number is accepted, and so is a foreign country; Brazil is recognised in any letter
  // case. For "J" without a number, CGCObrigatorio 1 refuses, 2 refuses unless a CEI is given, and
  // 0 and 7 accept. For "F" only CPFObrigatorio decides: the last case passes although
  // CGCObrigatorio is 1, and the one before fails even with an empty country.
  struct Caso {
    const char *cgc, *cei, *pessoa, *pais;
    bool cpfObrigatorio;
    int cgcObrigatorio;
    bool aceita;
  } casos[] = {
      {"1", "", "J", "", true, 1, true},        {"", "", "J", "Argentina", true, 1, true},
      {"", "", "J", "brasil", false, 1, false}, {"", "", "J", "", false, 0, true},
      {"", "", "J", "brasil", false, 2, false}, {"", "X", "J", "brasil", false, 2, true},
      {"", "", "J", "", false, 7, true},        {"", "", "F", "", true, 1, false},
      {"", "", "F", "BRASIL", false, 1, true},
  };
  for (const Caso& c : casos) {
    Param()->CPFObrigatorio = c.cpfObrigatorio;
    Param()->CGCObrigatorio = c.cgcObrigatorio;
    EXPECT_EQ(IdentificacaoEstrangeira(QString::fromLatin1(c.cgc), QString::fromLatin1(c.cei),
                                       QString::fromLatin1(c.pessoa), QString::fromLatin1(c.pais)),
              c.aceita)
        << c.cgc << "|" << c.cei << "|" << c.pessoa << "|" << c.pais << "|" << c.cgcObrigatorio;
  }
}

TEST_P(CliForDb, WholeTableChecksWriteTheirLogs)
{
  // Lives to the end of the test, so the logs are written to and read from the temporary folder
  // rather than the real installation root.
  CliForRaiz raiz;
  // the logs shown are recorded instead
  QStringList mostrados;
  // OpenTextFileProc is a global hook. Its former value is kept so that later tests do not call a
  // lambda whose captured list is gone.
  const auto abreTexto = OpenTextFileProc;
  OpenTextFileProc = [&](const QString& Arquivo) {
    mostrados << QFileInfo(Arquivo).fileName();
    return true;
  };
  // Used as a scope guard: the pointer only has to be non-null for the deleter to run. The hook is
  // thus restored even when the ASSERT below leaves the test early.
  const std::unique_ptr<void, std::function<void(void*)>> volta(&mostrados,
                                                                [&](void*) { OpenTextFileProc = abreTexto; });
  // A and B repeat both CNPJ and CEI inside company 1. G shares only their root, from company 0. P
  // and Q share a CPF but belong to companies 1 and 2.
  Numero(1, "A", "J", "11.222.333/0001-44", QStringLiteral("C1"));
  Numero(1, "B", "J", "11.222.333/0001-44", QStringLiteral("C1"));
  Numero(0, "G", "J", "11.222.333/0002-25");
  Numero(1, "P", "F", "123.456.789-00");
  Numero(2, "Q", "F", "123.456.789-00");
  QStringList perguntas;
  // Answers yes to each question and keeps its text, so the test can see both whether a question
  // was asked and how it was worded.
  const TPerguntaCliFor sim = [&](const QString& P) {
    perguntas << P;
    return int(mrYes);
  };
  // nothing repeats among persons of company 1
  EXPECT_TRUE(ConsisteCgcCpfDuplicados(QStringLiteral("F"), true, false, sim));
  // P and Q repeat a number only across companies, so nothing is found and the user is not asked.
  EXPECT_TRUE(perguntas.isEmpty());
  // without a question routine the answer is no: no log
  EXPECT_FALSE(ConsisteCgcCpfDuplicados(QStringLiteral("J"), false, false, {}));
  EXPECT_EQ(raiz.Le("LogCGC.txt"), "<sem arquivo>");
  EXPECT_FALSE(ConsisteCgcCpfDuplicados(QStringLiteral("J"), false, false, sim));
  const QString cgc = raiz.Le("LogCGC.txt");
  EXPECT_TRUE(cgc.startsWith("CONSISTÊNCIA DE CNPJ/CEI DUPLICADOS - ")) << cgc.toStdString();
  // Comparing the end of the log proves that A and B are the only codes listed under this number,
  // and that no other group follows.
  EXPECT_TRUE(cgc.endsWith("\n\nClientes / Fornecedores com o CNPJ/CEI 11.222.333/0001-44\n      A\n      B\n\n"))
      << cgc.toStdString();
  EXPECT_EQ(perguntas.value(0),
            "Atenção! Já existem clientes/fornecedores cadastrados com o mesmo CNPJ. Deseja montar "
            "um relatório com os códigos duplicados?");
  // the root of the shared company's number joins with company 0
  EXPECT_TRUE(ConsisteCNPJOitoDigitos(false, sim) == false);
  EXPECT_FALSE(ConsisteCNPJOitoDigitos(true, sim));
  const QString oito = raiz.Le("Log_CNPJOitoDigitosUnicos.txt");
  // the codes of a value in the order the database gives them
  const qsizetype titulo =
      oito.indexOf("\n\nClientes / Fornecedores com os oito primeiros dígitos do CNPJ/CEI = 11.222.333 \n");
  // Stops the test if the heading is absent, since the lines below are cut out relative to its
  // position.
  ASSERT_GE(titulo, 0) << oito.toStdString();
  // The text cut out starts with two line breaks, so the split gives two empty parts at 0 and 1
  // and the heading at 2. The three codes are parts 3 to 5.
  QStringList codigos = oito.mid(titulo).split(u'\n').mid(3, 3);
  codigos.sort();
  // The code G is followed by "Global" because its row belongs to company 0.
  EXPECT_EQ(codigos, (QStringList{"      A", "      B", "      GGlobal"})) << oito.toStdString();
  EXPECT_FALSE(ConsisteCNPJCEIRepetidos(false, sim));
  const QString cei = raiz.Le("LogCNPJCEIRepetidos.txt");
  EXPECT_TRUE(cei.startsWith("CONSISTÊNCIA DE CNPJ/CEI DUPLICADOS - "));
  EXPECT_TRUE(cei.contains("Clientes / Fornecedores com o CNPJ : 11.222.333/0001-44 - CEI : C1.\n      A\n      B\n"))
      << cei.toStdString();
  // B now has the same CNPJ with another CEI, so the pair is no longer repeated and the next check
  // returns true.
  Exec("UPDATE FCFO SET CEI = 'C2' WHERE CODCFO = 'B'");
  EXPECT_TRUE(ConsisteCNPJCEIRepetidos(true, sim));
  // Four logs were shown: one for the CNPJ, two from the two root checks and one for CNPJ with
  // CEI. The call without a question routine and the checks that found nothing add no entry.
  EXPECT_EQ(mostrados, (QStringList{"LogCGC.txt", "Log_CNPJOitoDigitosUnicos.txt", "Log_CNPJOitoDigitosUnicos.txt",
                                    "LogCNPJCEIRepetidos.txt"}));
  // rural producers may repeat a person's number
  Numero(1, "R", "F", "123.456.789-00", {}, {}, "T");
  // P and R now share a CPF inside company 1. R is a rural producer, so the repetition is
  // tolerated only when the third argument is true.
  EXPECT_FALSE(ConsisteCgcCpfDuplicados(QStringLiteral("F"), false, false, {}));
  EXPECT_TRUE(ConsisteCgcCpfDuplicados(QStringLiteral("F"), false, true, {}));
}

TEST_P(CliForDb, NextCodeIsTheHighestNumberPlusOne)
{
  // Reads the counter that DefineProximoCodCfo sets, so each assertion shows what the last
  // successful call left there.
  const auto proximo = [] { return QXSAutoInc()->PeekNextValue(QStringLiteral("CODCFO"), QStringLiteral("F")); };
  EXPECT_TRUE(DefineProximoCodCfo());
  // With no record stored, numbering starts at 1.
  EXPECT_EQ(proximo(), 1);
  // Codes are text, and as text "9" sorts after "10". The expected 11 shows that the highest code
  // is taken by number.
  CliFor(1, QStringLiteral("9"));
  CliFor(1, QStringLiteral("10"));
  // Company 0's 500 counts only once AceitaCfoGlobal is on, giving 501. Company 2's 700 is ignored
  // in both calls.
  CliFor(0, QStringLiteral("500"));
  CliFor(2, QStringLiteral("700"));
  EXPECT_TRUE(DefineProximoCodCfo());
  EXPECT_EQ(proximo(), 11);
  Param()->AceitaCfoGlobal = true;
  EXPECT_TRUE(DefineProximoCodCfo());
  EXPECT_EQ(proximo(), 501);
  Param()->AceitaCfoGlobal = false;
  // Removes 500 and the other codes so that only the zero-padded ones decide: 000123 is read as
  // 123 and gives 124.
  Exec("DELETE FROM FCFO");
  CliFor(1, QStringLiteral("000123"));
  CliFor(1, QStringLiteral("000045"));
  EXPECT_TRUE(DefineProximoCodCfo());
  EXPECT_EQ(proximo(), 124);
  // letters in the codes: the user gives the last code
  CliFor(1, QStringLiteral("ABC"));
  {
    qxui::Script script;
    // The typed value is taken as the last code used, so 300 leads to 301.
    script.AnswerInput(QStringLiteral("300"), QStringLiteral("Erro ao definir último código. Favor informá-lo: "));
    EXPECT_TRUE(DefineProximoCodCfo());
  }
  EXPECT_EQ(proximo(), 301);
  {
    qxui::Script script;
    // Text that is no number makes the call return false, and the counter keeps the 301 from
    // before.
    script.AnswerInput(QStringLiteral("trezentos"));
    EXPECT_FALSE(DefineProximoCodCfo());
  }
  EXPECT_EQ(proximo(), 301);
}

TEST_P(CliForDb, LastCodesStoredAsParameters)
{
  // In the assertions below, ID 1022 goes with Param()->UltimoCli and ID 1023 with
  // Param()->UltimoFor.
  const auto parametro = [&](int Coligada, int Id) {
    return Valor("SELECT TEXTO FROM FPARAM WHERE CODCOLIGADA = :1 AND ID = :2", {Coligada, Id}).toString();
  };
  // A recognisable value in both fields, so that a field the call leaves alone can be told from
  // one it overwrites.
  Param()->UltimoCli = QStringLiteral("antes");
  Param()->UltimoFor = QStringLiteral("antes");
  // The value 3 writes both parameters. They are stored for company 0, and the values held in
  // Param() stay as they were.
  GravaUltimoCliFor(0, 3, QStringLiteral("GLOBAL"));
  EXPECT_EQ(parametro(0, 1022), "GLOBAL");
  EXPECT_EQ(parametro(0, 1023), "GLOBAL");
  EXPECT_EQ(Param()->UltimoCli, "antes");
  EXPECT_EQ(Param()->UltimoFor, "antes");
  CliFor(1, QStringLiteral("F1"), {"PAGREC"}, {2});
  // Company, code and side come from the current row: PAGREC 2 writes only the supplier parameter
  // and leaves the customer one empty. The temporary returned by the query call lives until this
  // statement ends.
  GravaUltimoCliForDoDataSet(OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FCFO WHERE CODCOLIGADA = 1"), {}).get());
  EXPECT_EQ(parametro(1, 1023), "F1");
  EXPECT_EQ(Param()->UltimoFor, "F1");
  EXPECT_EQ(Param()->UltimoCli, "antes");
  EXPECT_EQ(parametro(1, 1022), "");
  // codes are kept to 25 characters
  GravaUltimoCliFor(1, 1, QStringLiteral("CLIENTE-COM-UM-CODIGO-LONGO"));
  // The code given has 27 characters, so the final "GO" is cut, both in the table and in Param().
  EXPECT_EQ(parametro(1, 1022), "CLIENTE-COM-UM-CODIGO-LON");
  EXPECT_EQ(Param()->UltimoCli, "CLIENTE-COM-UM-CODIGO-LON");
}

TEST_P(CliForDb, CachedUpdatesAppliedTogether)
{
  CliFor(1, QStringLiteral("A"), {"NOME"}, {QStringLiteral("a")});
  CliFor(1, QStringLiteral("B"), {"NOME"}, {QStringLiteral("b")});
  // the queries of the connection context, where the transaction runs
  TDatabase* contexto = PlenorbQX()->Database;
  ResolveDatabase(contexto);
  const auto abre = [&](const char* Codigo) {
    auto q = CreateSQLQueryDB(contexto, QStringLiteral("SELECT * FROM FCFO WHERE CODCOLIGADA = 1 AND CODCFO = :1"),
                              {QString::fromLatin1(Codigo)}, true);
    // Cached updates make Post keep the change inside the query, so nothing reaches the table
    // until AplicaAtualizacoesQueries runs.
    q->SetCachedUpdates(true);
    q->Open();
    return q;
  };
  auto a = abre("A"), b = abre("B");
  a->Edit();
  a->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("novo a"));
  a->Post();
  b->Edit();
  b->FieldByName(QStringLiteral("CODCFO"))->SetAsString(QStringLiteral("A"));  // a repeated key
  b->Post();
  EXPECT_NE(Erro([&] { AplicaAtualizacoesQueries({a.get(), b.get()}, true, true); }), "");
  // The change to A was valid on its own, but B's repeated key fails the whole call, so A must
  // still have its old name.
  EXPECT_EQ(Valor("SELECT NOME FROM FCFO WHERE CODCFO = 'A'").toString(), "a");
  // Only b is corrected. The pending change of a survives the failed attempt, since "novo a" is
  // written below without editing it again.
  b->Edit();
  b->FieldByName(QStringLiteral("CODCFO"))->SetAsString(QStringLiteral("B"));
  b->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("novo b"));
  b->Post();
  // A null entry in the list is skipped, and the queries around it are still applied.
  AplicaAtualizacoesQueries({a.get(), nullptr, b.get()}, true, true);
  EXPECT_EQ(Valor("SELECT NOME FROM FCFO WHERE CODCFO = 'A'").toString(), "novo a");
  EXPECT_EQ(Valor("SELECT NOME FROM FCFO WHERE CODCFO = 'B'").toString(), "novo b");
}

// A plain TEST, since it needs widgets but no database.
TEST(CliForControles, ColoursOfEnabledRequiredAndDisabledFields)
{
  // Qt widgets can only be built once an application object exists, so this call comes before
  // them.
  qxui::App();
  QLineEdit obrigatorio, livre;
  QPushButton botao;
  // Read before the first call, to show at the end that a button keeps its colour while it is
  // enabled and disabled with the others.
  const QColor corBotao = botao.palette().color(QPalette::Active, QPalette::Base);
  HabilitaControles(true, {&obrigatorio, &livre, &botao}, {&obrigatorio});
  // Only a field that is also in the second list gets this background; the other edit keeps the
  // default one.
  EXPECT_EQ(obrigatorio.palette().color(QPalette::Base), QColor(255, 255, 225));
  EXPECT_EQ(livre.palette().color(QPalette::Base), QPalette().color(QPalette::Base));
  EXPECT_TRUE(botao.isEnabled());
  HabilitaControles(false, {&obrigatorio, &livre, &botao}, {&obrigatorio});
  // Being disabled wins over being required: the field takes the default button colour although it
  // is still in the required list.
  EXPECT_EQ(obrigatorio.palette().color(QPalette::Base), QPalette().color(QPalette::Button));
  EXPECT_FALSE(obrigatorio.isEnabled());
  EXPECT_FALSE(botao.isEnabled());
  EXPECT_EQ(botao.palette().color(QPalette::Active, QPalette::Base), corBotao);
}

// TEST_P bodies run only once their fixture is instantiated; without this line the database tests
// above would not execute.
QX_INSTANTIATE_DB_TEST(CliForDb);
