/*
 * Checks the global data module over its registries: what its data sets show for the current
 * company, which rows they refuse and with which message, the defaults of new rows, copies between
 * companies, and currency quotations. GlobalData::SetUp fills the tables, creates the module and
 * logs in, and a test then edits data sets and reads the tables back as text through Linhas.
 * Failures are collected as messages, either by Falha around an action or by the module's
 * OnErroCopia, which fills ErrosCopia during copies. The department mask is global state that the
 * fixture sets and later restores.
 */
#include "DataModuleFixture.h"
#include "QXSData.h"
#include "QXSApplication.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

// Two companies with one branch each and the same department mask, user ANA in
// both, logged in on company 1, and the global data module over them.
class GlobalData : public DataModuleTest {
protected:
  void SetUp() override
  {
    DataModuleTest::SetUp();
    // Falha returns this marker when an action ends in a silent abort. Tests can then tell a
    // cancelled action from one that succeeded, which gives an empty text.
    AbortSilencioso = QStringLiteral("<silencioso>");
    FOldMascara = ColigadaAtual.MascaraDep;
    // The companies differ on purpose. Company 0 has no permission row for ANA, 1 and 2 are
    // active, and 3 is inactive although she has permission there. So a list of companies shows
    // two, three or four rows depending on which filter is applied.
    const char* rows[] = {
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES "
        "(0, 'Global', '0', 'Global')",
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES "
        "(1, 'Pedra Azul', '11', 'Pedra Azul SA')",
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES "
        "(2, 'Mármore Sul', '22', 'Mármore Sul SA')",
        "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) "
        "VALUES (3, 'Inativa', '33', 'Inativa', 'F')",
        "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) "
        "VALUES (1, 'T', 'ANA', 1)",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) "
        "VALUES (2, 'T', 'ANA', 1)",
        "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) "
        "VALUES (3, 'T', 'ANA', 1)",
        "INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (1, '##.##')",
        "INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (2, '##.##')",
        "INSERT INTO GCCUPAR (CODCOLIGADA, MASCARACC) VALUES (1, '#.##')",
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) "
        "VALUES (1, 1, 'Matriz', 'Matriz Azul')",
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) "
        "VALUES (2, 1, 'Matriz', 'Matriz Sul')",
        "INSERT INTO GPARAMS (UPCASELOGIN, PAIS, NUMTENTLOGIN, TEMPOUSRBLOQ) "
        "VALUES ('F', 'BRA', 5, 15)",
    };
    for (const char* sql : rows)
      Exec(QString::fromUtf8(sql));
    Dm = std::make_unique<TdmQXSData>();
    // During a copy of many rows a failing row is reported here and the copy goes on. Tests
    // compare the size of ErrosCopia and clear it between copies, so that the count belongs to the
    // last one.
    Dm->OnErroCopia = [this](const Exception& E) { ErrosCopia << E.Message(); };
    Entra();
    ColigadaAtual.MascaraDep = QStringLiteral("##.##");
  }
  void TearDown() override
  {
    // App.CompanyQuery is cleared and the shared data sets are closed before the base class
    // finishes its own clean-up. The mask is put back because ColigadaAtual outlives the test, and
    // the next one would otherwise start with this test's mask.
    Falha([] {});
    App.CompanyQuery = nullptr;
    CloseSharedDataSets();
    ColigadaAtual.MascaraDep = FOldMascara;
    DataModuleTest::TearDown();
  }

  int Conta(const QString& SQL, const QVariantList& Values = {}) { return Valor(SQL, Values).toInt(); }
  // Turns a result into a list with one text for a row, its columns joined by a bar, as in
  // 1|01|Depto 01. Tests compare whole tables this way, so the query needs an ORDER BY as soon as
  // more than one row can come back.
  QStringList Linhas(const QString& SQL, const QVariantList& Values = {})
  {
    QStringList out;
    ForEachSQLRecordDB(Db, SQL, Values, [&](TDataSet* D) {
      QStringList cols;
      for (int i = 0; i < D->FieldCount(); ++i)
        cols << D->Fields(i)->AsString();
      out << cols.join(u'|');
    });
    return out;
  }
  QDateTime DataHora(const QString& SQL) { return OpenSQLQueryDB(Db, SQL, {})->Fields(0)->AsDateTime(); }
  // The company is not set here and must come from the defaults of a new row. Post applies the
  // department rules, so the exception of a refused row leaves this function to the caller, which
  // usually wraps it in Falha.
  void NovoDepto(int Filial, const QString& Codigo)
  {
    Dm->Depto->Insert();
    F(Dm->Depto, "CODFILIAL")->SetAsInteger(Filial);
    F(Dm->Depto, "CODDEPARTAMENTO")->SetAsString(Codigo);
    F(Dm->Depto, "NOME")->SetAsString(QStringLiteral("Depto ") + Codigo);
    Dm->Depto->Post();
  }

  QStringList ErrosCopia;

private:
  QString FOldMascara;
};

TEST_P(GlobalData, CreatedAtStartUpAndItsDataSetsOpenOverTheCurrentCompany)
{
  // the start-up registry creates it and hands its Coligada to the session
  RegistraQXSData();
  {
    // The module is made by the same creator the start-up uses, with a local object as its owner.
    // Leaving the block destroys the owner and the module with it, and App.CompanyQuery must then
    // be null instead of pointing to a destroyed data set.
    const TObjectCreator creator = FindGlobalCreator(QStringLiteral("TdmQXSData"));
    ASSERT_TRUE(creator);
    QObject owner;
    QObject* made = creator(&owner);
    EXPECT_EQ(made->objectName(), QStringLiteral("dmQXSData"));
    EXPECT_EQ(QXSApplication()->CompanyQuery, static_cast<TdmQXSData*>(made)->Coligada);
  }
  EXPECT_EQ(QXSApplication()->CompanyQuery, nullptr);

  Exec(
      QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, "
                     "CODDEPARTAMENTO, NOME) VALUES (1, 1, '01', 'Serraria')"));
  Exec(
      QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, "
                     "CODDEPARTAMENTO, NOME) VALUES (2, 1, '07', 'Outra')"));
  // the companies the user may enter, inactive ones hidden, positioned on the
  // current one
  EXPECT_EQ(F(Dm->Coligada, "CODCOLIGADA")->AsInteger(), 1);
  // ANA has permission in companies 1, 2 and 3. Company 3 is inactive and is left out here, which
  // gives 2; Colig further down applies no such filter and counts 3.
  EXPECT_EQ(Dm->Coligada->RecordCount(), 2);
  // Opens the module's data sets without naming them, so one added later is tested as well. If it
  // needs a parameter from its caller it has to join the list of exceptions, or its Open will be
  // reported under its name.
  for (TDataSet* d : Dm->findChildren<TDataSet*>()) {
    if (d == Dm->qAplFin || d == Dm->FiltroUsu || d == Dm->UserPorColigada || d == Dm->PermColig ||
        d == Dm->ContaSupervisores || d == Dm->SelectAutzTab || d == Dm->InsertAutzTab || d == Dm->UpdateAutzTab ||
        d == Dm->Cotacao || d == Dm->Perfil || d == Dm->qFormula || d == Dm->Formula)
      continue;  // their parameters come from the caller
    EXPECT_NO_THROW(d->Open()) << d->Name().toStdString();
  }
  Dm->Perfil->ParamByName(QStringLiteral("CODSISTEMA"))->SetAsString(QStringLiteral("T"));
  for (TDataSet* d : std::initializer_list<TDataSet*>{Dm->Perfil, Dm->Formula, Dm->Cotacao})
    EXPECT_NO_THROW(d->Open()) << d->Name().toStdString();
  // There is one department in each company, so a count of 1 together with the title 01 - Serraria
  // proves the company filter. The branch name comes from GFILIAL and must be the one of company
  // 1.
  EXPECT_EQ(Dm->Depto->RecordCount(), 1);
  EXPECT_EQ(Dm->TituloDepto(), QStringLiteral("01 - Serraria"));
  EXPECT_EQ(F(Dm->Depto, "NOMEFILIAL")->AsString(), QStringLiteral("Matriz"));
  EXPECT_EQ(Dm->Filial->RecordCount(), 1);
  EXPECT_EQ(Dm->TituloFilial(), QStringLiteral("1 - Matriz Azul"));
  EXPECT_EQ(Dm->Colig->RecordCount(), 3);  // company 0 never shows
  EXPECT_EQ(Dm->TituloColigada(), QStringLiteral("1 - Pedra Azul"));
  EXPECT_EQ(Dm->tDepPar->RecordCount(), 1);
  EXPECT_EQ(F(Dm->tDepPar, "MASCARADEP")->AsString().trimmed(), QStringLiteral("##.##"));
  EXPECT_EQ(Dm->LookEstNac->Lookup(QStringLiteral("Tipo"), QStringLiteral("N"), QStringLiteral("Descricao")),
            QVariant(QStringLiteral("Estrangeiro")));
  EXPECT_EQ(Dm->Usuario->FieldCount(), 17);
  EXPECT_EQ(Dm->Sistemas->SQLText(), QStringLiteral("SELECT CODSISTEMA, CODSISTCOMERCIAL, NOMESISTEMA FROM GSISTEMA "
                                                    "ORDER BY NOMESISTEMA"));

  // a company change moves the company-keyed data sets along
  App.SetCodColigada(2);
  // The data sets stay open while the company changes. The title has to follow to the department
  // of company 2 without the test closing or opening anything.
  EXPECT_EQ(Dm->TituloDepto(), QStringLiteral("07 - Outra"));
}

TEST_P(GlobalData, NamedQueriesAreFoundByNameWithoutRegardToCase)
{
  // The registry is handed the addresses of these two local queries, so both names are removed
  // again before the test returns.
  TQXSQuery a, b;
  EXPECT_EQ(Dm->FindQuery(QStringLiteral("TPRD")), nullptr);
  Dm->AddQuery(QStringLiteral("TPRD"), &a);
  Dm->AddQuery(QStringLiteral("tprd"),
               &b);  // a second registration is kept behind the first
  EXPECT_EQ(Dm->FindQuery(QStringLiteral("Tprd")), &a);
  // Removal takes one entry, the first with that name, and the second becomes visible. Removing a
  // name that has no entry left is an error and raises EListError, unlike FindQuery, which answers
  // with a null pointer.
  Dm->RemoveQuery(QStringLiteral("TPRD"));
  EXPECT_EQ(Dm->FindQuery(QStringLiteral("TPRD")), &b);
  Dm->RemoveQuery(QStringLiteral("TPRD"));
  EXPECT_EQ(Dm->FindQuery(QStringLiteral("TPRD")), nullptr);
  EXPECT_THROW(Dm->RemoveQuery(QStringLiteral("TPRD")), EListError);
}

// Each rule of the registries: what breaks it, its message, and a change it
// lets through.
TEST_P(GlobalData, RegistryRulesRefuseWithTheirMessages)
{
  Exec(
      QStringLiteral("INSERT INTO GBANCO (NUMBANCO, NOME, NUMEROOFICIAL) "
                     "VALUES ('001', 'Banco Um', '001')"));
  Exec(
      QStringLiteral("INSERT INTO GAGENCIA (NUMBANCO, NUMAGENCIA, NOME) "
                     "VALUES ('001', '1234', 'Centro')"));
  Exec(QStringLiteral("INSERT INTO GCALEND (CODIGO, NOME) VALUES ('0000001', 'Padrão')"));
  for (TDataSet* d : std::initializer_list<TDataSet*>{Dm->Depto, Dm->CCusto, Dm->Bancos, Dm->Agencias, Dm->Calendario,
                                                      Dm->Feriados, Dm->Formula, Dm->Params})
    d->Open();
  // These three departments prepare the later cases. 01.01 needs 01 to exist first, and 010 begins
  // with the same characters as 01 without being below it, so a check by plain prefix would treat
  // it wrongly.
  NovoDepto(1, QStringLiteral("01"));
  NovoDepto(1, QStringLiteral("01.01"));
  NovoDepto(1, QStringLiteral("010"));
  const auto banco = [this](const char* Mascara, const char* Oficial) {
    Dm->Bancos->Insert();
    F(Dm->Bancos, "NUMBANCO")->SetAsString(QStringLiteral("002"));
    F(Dm->Bancos, "MASCCONTA")->SetAsString(QString::fromUtf8(Mascara));
    F(Dm->Bancos, "NUMEROOFICIAL")->SetAsString(QString::fromUtf8(Oficial));
    Dm->Bancos->Post();
  };
  // The bank is not written into the row, so it must come from the record Bancos stands on. The
  // Locate is needed because an earlier case leaves Bancos on the newly added bank 002.
  const auto agencia = [this](const char* Numero, const char* Digito) {
    ASSERT_TRUE(Dm->Bancos->Locate(QStringLiteral("NUMBANCO"), QStringLiteral("001")));
    Dm->Agencias->Insert();
    F(Dm->Agencias, "NUMAGENCIA")->SetAsString(QString::fromUtf8(Numero));
    F(Dm->Agencias, "DIGAG")->SetAsString(QString::fromUtf8(Digito));
    Dm->Agencias->Post();
  };
  // The hours are minutes since midnight: 480 / 60 gives 08:00 and 1080 / 60 gives 18:00. They are
  // passed as QVariant so that a case can also leave them null.
  const auto feriado = [this](QVariant Inicio, QVariant Fim) {
    Dm->Feriados->Insert();
    F(Dm->Feriados, "DIAFERIADO")->SetAsDateTime(QDateTime(QDate(2024, 12, 25), QTime(0, 0)));
    F(Dm->Feriados, "HORAINICIO")->SetValue(Inicio);
    F(Dm->Feriados, "HORAFINAL")->SetValue(Fim);
    Dm->Feriados->Post();
  };
  const auto formula = [this](const char* Titulo) {
    Dm->Formula->Insert();
    F(Dm->Formula, "CODIGO")->SetAsString(QStringLiteral("F1"));
    F(Dm->Formula, "TITULO")->SetAsString(QString::fromUtf8(Titulo));
    Dm->Formula->Post();
  };
  // Edits the one row of GPARAMS, so a value that is let through stays for the following cases.
  // The last case tries 3 attempts with a block time of -1, and the final 0|0 shows that the 3 was
  // not stored either.
  const auto params = [this](int Tentativas, int Bloqueio) {
    Dm->Params->Edit();
    F(Dm->Params, "NUMTENTLOGIN")->SetAsInteger(Tentativas);
    F(Dm->Params, "TEMPOUSRBLOQ")->SetAsInteger(Bloqueio);
    Dm->Params->Post();
  };
  const QString semMascara = QStringLiteral(
      "A máscara de Departamentos ainda não foi cadastrada.\rPor favor "
      "cadastre-a no menu Opções / Parâmetros / Globais.");
  // Quebra must fail with exactly Mensagem, and Passa must go through. Passa may be empty where a
  // case has no counterpart, and the loop tests for that before calling it.
  struct TCaso {
    const char* Regra;
    std::function<void()> Quebra;
    QString Mensagem;
    std::function<void()> Passa;
  };
  // The cases build on each other and must keep their order. The 01.02 added by the first one is
  // deleted by the third, and a mask blanked by one Quebra is set again by its own Passa. Moving
  // or removing a case can change the table contents compared at the end.
  const TCaso casos[] = {
      {"depto sem grau superior", [&] { NovoDepto(1, QStringLiteral("02.01")); },
       QStringLiteral("Código inválido, grau superior não cadastrado.\rFilial: "
                      "1\rDepartamento: 02"),
       [&] { NovoDepto(1, QStringLiteral("01.02")); }},
      {"depto sem máscara",
       [&] {
         // A mask made of blanks counts as no mask, just like the empty one in the cost centre
         // case. The text is the module's long hint that names the menu, not a database error.
         ColigadaAtual.MascaraDep = QStringLiteral("  ");
         NovoDepto(1, QStringLiteral("03"));
       },
       semMascara,
       [&] {
         ColigadaAtual.MascaraDep = QStringLiteral("##.##");
         NovoDepto(1, QStringLiteral("03"));
       }},
      {"depto com graus inferiores",
       [&] {
         // At this point 01 has the lower levels 01.01 and 01.02, so it cannot go. A department at
         // the lowest level, such as 01.02, can.
         ASSERT_TRUE(Dm->Depto->Locate(QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("01")));
         Dm->Depto->Delete();
       },
       QStringLiteral("Departamento não pode ser excluído!\rExistem "
                      "departamentos de graus inferiores."),
       // 010 is no lower level of 01
       [&] {
         ASSERT_TRUE(Dm->Depto->Locate(QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("01.02")));
         Dm->Depto->Delete();
       }},
      {"centro de custo sem máscara",
       [&] {
         // The refusal comes from Insert itself, before a field is filled, and it looks at the
         // department mask. That is why the expected message is the same as for departments.
         ColigadaAtual.MascaraDep.clear();
         Dm->CCusto->Insert();
       },
       semMascara,
       [&] {
         ColigadaAtual.MascaraDep = QStringLiteral("##.##");
         Dm->CCusto->Insert();
         // Centre 1.01 is saved although no centre 1 exists. The rule of the superior level,
         // tested above for departments, is not applied to cost centres here.
         F(Dm->CCusto, "CODCCUSTO")->SetAsString(QStringLiteral("1.01"));
         F(Dm->CCusto, "CODREDUZIDO")->SetAsString(QStringLiteral("101"));
         Dm->CCusto->Post();
       }},
      {"máscara de conta", [&] { banco("###9-#", "002"); }, QStringLiteral("Máscara de conta corrente inválida!"),
       [&] { banco("######-#", "002"); }},
      {"número Febraban", [&] { banco("##", "0A2"); }, QStringLiteral("Código Febraban inválido!"), nullptr},
      {"número da agência", [&] { agencia("12A", ""); },
       QStringLiteral("Código da agência deve conter apenas números!"), [&] { agencia("4321", "x"); }},
      {"dígito da agência", [&] { agencia("555", "Y"); },
       QStringLiteral("Dígito da agência deve conter apenas\rnúmeros ou os "
                      "caracter X, P ou S!"),
       // an agency already stored is not checked again
       [&] {
         // The digit Y was refused for a new agency, but the same value goes through when an
         // existing one is edited. The final table has it as 1234|Y|0, next to the lower case x,
         // which is kept as typed.
         ASSERT_TRUE(Dm->Agencias->Locate(QStringLiteral("NUMAGENCIA"), QStringLiteral("1234")));
         Dm->Agencias->Edit();
         F(Dm->Agencias, "DIGAG")->SetAsString(QStringLiteral("Y"));
         Dm->Agencias->Post();
       }},
      {"horas iguais", [&] { feriado(480, 480); },
       QStringLiteral("Hora de término deve ser superior a hora de início!"), [&] { feriado(480, 1080); }},
      {"horas vazias", [&] { feriado(QVariant(), QVariant()); },
       QStringLiteral("Hora de término deve ser superior a hora de início!"), nullptr},
      {"título da fórmula", [&] { formula("   "); }, QStringLiteral("Digite um título para a fórmula!"),
       [&] { formula("Área bruta"); }},
      {"tentativas de login", [&] { params(-1, 0); },
       QStringLiteral("Número de tentativas de login, não pode ser inferior a zero!"), [&] { params(0, 0); }},
      {"tempo de bloqueio", [&] { params(3, -1); },
       QStringLiteral("Tempo de bloqueio de usuário, não pode ser inferior a zero!"), nullptr},
  };
  // An empty text from Falha means that the action raised nothing. SCOPED_TRACE adds the name of
  // the rule, because the two comparisons are shared by all cases and would not tell which one
  // failed.
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Regra);
    EXPECT_EQ(Falha(c.Quebra), c.Mensagem);
    if (c.Passa) {
      EXPECT_EQ(Falha(c.Passa), QString());
    }
  }
  // what the rules let through reached the database
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODDEPARTAMENTO FROM GDEPTO WHERE "
                                  "CODCOLIGADA = 1 ORDER BY 1")),
            (QStringList{"01", "01.01", "010", "03"}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMAGENCIA, DIGAG, TIPOAGENCIA FROM GAGENCIA ORDER BY 1")),
            (QStringList{"1234|Y|0", "4321|x|0"}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODIGO, TITULO, CODCOLIGADA, APLICACAO FROM GFORMULA")),
            (QStringList{"F1|Área bruta|1|T"}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMTENTLOGIN, TEMPOUSRBLOQ FROM GPARAMS")), (QStringList{"0|0"}));
  // the holiday's hours as text
  EXPECT_EQ(F(Dm->Feriados, "HORAINIC")->AsString(), QStringLiteral("08:00"));
  EXPECT_EQ(F(Dm->Feriados, "HORATERM")->AsString(), QStringLiteral("18:00"));
  EXPECT_EQ(F(Dm->Feriados, "FERIADO")->AsString(), QStringLiteral("T"));
}

TEST_P(GlobalData, CostCentresAreNumberedAndDeleted)
{
  Dm->CCusto->Open();
  for (const char* codigo : {"1", "1.01"}) {
    Dm->CCusto->Insert();
    F(Dm->CCusto, "CODCCUSTO")->SetAsString(QString::fromLatin1(codigo));
    F(Dm->CCusto, "CODREDUZIDO")->SetAsString(QString::fromLatin1(codigo));
    ASSERT_NO_THROW(Dm->CCusto->Post()) << codigo;
  }
  // The loop sets no ID, so the numbers 1 and 2 are given by the module in the order of posting.
  // The codes are sorted as text, which puts 1 before 1.01.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCCUSTO, ID FROM GCCUSTO ORDER BY 1")), (QStringList{"1|1", "1.01|2"}));
  // a cost centre with lower levels stays
  ASSERT_TRUE(Dm->CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("1")));
  try {
    Dm->CCusto->Delete();
    ADD_FAILURE() << "deleted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Centro de Custo não pode ser excluído!\rExistem Centros de Custos de graus inferiores."));
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCCUSTO FROM GCCUSTO ORDER BY 1")), (QStringList{"1", "1.01"}));
  // The lowest level can be deleted. The earlier refusal depended on 1.01 being there, and centre
  // 1 is now alone in the table.
  ASSERT_TRUE(Dm->CCusto->Locate(QStringLiteral("CODCCUSTO"), QStringLiteral("1.01")));
  Dm->CCusto->Delete();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCCUSTO FROM GCCUSTO")), (QStringList{"1"}));
}

TEST_P(GlobalData, NewRowsTakeTheirDefaults)
{
  Exec(
      QStringLiteral("INSERT INTO GBANCO (NUMBANCO, NOME, NUMEROOFICIAL) "
                     "VALUES ('001', 'Banco Um', '001')"));
  // qAplFin reads the applications of one bank, and its parameter is filled by the caller. It has
  // to be set before the loop opens the data set.
  Dm->qAplFin->ParamByName(QStringLiteral("NUMBANCO"))->SetAsString(QStringLiteral("001"));
  for (TDataSet* d : std::initializer_list<TDataSet*>{Dm->qAplFin, Dm->Etd, Dm->Moeda, Dm->Formula, Dm->Depto})
    d->Open();
  Dm->qAplFin->Insert();
  // The defaults exist only in the new row of the data set. Nothing is written at Insert, so the
  // table is still empty.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT 1 FROM GAPLFIN")), QStringList());
  QStringList aplfin;
  for (const char* n : {"VALORMININICIAL", "VALORMINAPLICACAO", "SALDOMINIMO", "TAXAFIXA", "CREDITOAUTOMATICO",
                        "IMPOSTOSOBRERENDIMENTO", "PERIODICIDADE", "CARENCIA"})
    aplfin << F(Dm->qAplFin, n)->AsString();
  EXPECT_EQ(aplfin, (QStringList{"0", "0", "0", "1", "1", "0", "0", "0"}));
  // DescNacional is looked up in LookEstNac by the value of NACIONAL, so that list is opened
  // first. Storing N then shows Estrangeiro, while a new row starts with S.
  Dm->LookEstNac->Open();
  Dm->Etd->Insert();
  EXPECT_EQ(F(Dm->Etd, "NACIONAL")->AsString(), QStringLiteral("S"));
  F(Dm->Etd, "CODETD")->SetAsString(QStringLiteral("EX"));
  F(Dm->Etd, "NOME")->SetAsString(QStringLiteral("Exterior"));
  F(Dm->Etd, "NACIONAL")->SetAsString(QStringLiteral("N"));
  Dm->Etd->Post();
  EXPECT_EQ(F(Dm->Etd, "DescNacional")->AsString(), QStringLiteral("Estrangeiro"));
  EXPECT_EQ(Dm->TituloEstado(), QStringLiteral("EX - Exterior"));
  Dm->Moeda->Insert();
  EXPECT_EQ(F(Dm->Moeda, "DEFASAGEM")->AsInteger(), 0);
  Dm->Formula->Insert();
  EXPECT_EQ(F(Dm->Formula, "CODCOLIGADA")->AsInteger(), 1);
  EXPECT_EQ(F(Dm->Formula, "APLICACAO")->AsString(), QStringLiteral("T"));
  EXPECT_EQ(F(Dm->Formula, "CRITICAGLOBAL")->AsInteger(), 0);
  EXPECT_EQ(F(Dm->Formula, "INDSELECAO")->AsInteger(), 0);
  EXPECT_EQ(F(Dm->Formula, "CODTIPO")->AsInteger(),
            1);  // system "T" has formula kinds
  Dm->Depto->Insert();
  EXPECT_EQ(F(Dm->Depto, "ATIVO")->AsString(), QStringLiteral("T"));
  EXPECT_EQ(F(Dm->Depto, "CODCOLIGADA")->AsInteger(), 1);
}

TEST_P(GlobalData, FormulaKeepsItsLastChangeUnlessTheTextChanges)
{
  Exec(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, "
                      "TITULO, TEXTO, ULTALTUSUARIO, ULTALTDATA) "
                      "VALUES (1, 'T', 'AREA', 'Área', 'A*B', 'BETO', :1)"),
       {QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))});
  // The hook is called after a post of the formula whether its text changed or not, so two posts
  // give a count of 2. It holds a reference to this local counter and is therefore cleared before
  // the test ends.
  int reinicios = 0;
  ReiniciaMotorFormulas = [&] { ++reinicios; };
  Dm->Formula->Open();
  Dm->Formula->Edit();
  F(Dm->Formula, "TITULO")->SetAsString(QStringLiteral("Área líquida"));
  Dm->Formula->Post();
  // Changing the title alone keeps BETO and his date from 2020. Changing TEXTO below replaces both
  // with ANA and the current time, so the stamp tells who last changed the calculation and not who
  // last touched the record.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT TITULO, ULTALTUSUARIO FROM GFORMULA")), (QStringList{"Área líquida|BETO"}));
  EXPECT_EQ(DataHora(QStringLiteral("SELECT ULTALTDATA FROM GFORMULA")), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
  Dm->Formula->Edit();
  F(Dm->Formula, "TEXTO")->SetAsString(QStringLiteral("A*B*C"));
  Dm->Formula->Post();
  ReiniciaMotorFormulas = nullptr;
  EXPECT_EQ(reinicios, 2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT ULTALTUSUARIO FROM GFORMULA")).toString(), QStringLiteral("ANA"));
  const QDateTime quando = DataHora(QStringLiteral("SELECT ULTALTDATA FROM GFORMULA"));
  // The stored time can differ a little from the clock read here, so two minutes are allowed in
  // either direction. The zero milliseconds show that the stamp is cut to whole seconds before it
  // is written.
  EXPECT_LE(std::abs(quando.secsTo(QDateTime::currentDateTime())), 120);
  EXPECT_EQ(quando.time().msec(), 0);
}

// A formula saved over another user's change since it was read: refused with the system's
// message, and nothing of it written; each user's column as the other one wrote it.
TEST_P(GlobalData, AFormulaChangedByAnotherUserIsNotOverwritten)
{
  // The three pairs cover different columns in both directions and the same column. A conflict
  // test that looked only at the column being saved would catch the second pair and let the other
  // two through.
  struct Case {
    const char* Meu;  // column changed here
    const char* Deles;  // column the other user changed meanwhile
  };
  const Case cases[] = {{"TITULO", "TEXTO"}, {"TEXTO", "TEXTO"}, {"TEXTO", "TITULO"}};
  auto other = NewConnection(QStringLiteral("OUTRO"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Meu) + " / " + c.Deles);
    Exec(QStringLiteral("DELETE FROM GFORMULA"));
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) "
                       "VALUES (1, 'T', 'AREA', 'Área', 'A*B')"));
    Dm->Formula->Close();
    Dm->Formula->Open();
    // The data set was opened just before, so it now holds values older than the table. The column
    // name goes into the text because a name cannot be a bound parameter; the names come from the
    // fixed list above.
    other->Execute(QStringLiteral("UPDATE GFORMULA SET %1 = 'deles'").arg(QLatin1String(c.Deles)), {});
    Dm->Formula->Edit();
    F(Dm->Formula, c.Meu)->SetAsString(QStringLiteral("meu"));
    try {
      Dm->Formula->Post();
      ADD_FAILURE() << "a alteração do outro usuário foi desfeita";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Este registro foi alterado por outro usuário."));
    }
    // Drops the refused change from the data set, so it is not carried into the next case when the
    // formula is closed and opened again.
    Dm->Formula->CancelUpdates();
    // The expected row has the other user's value in the column he changed and the original in the
    // other one. The word meu must not appear, not even when the two users changed different
    // columns.
    const QString esperado =
        QString::fromUtf8(c.Deles) == u"TITULO" ? QStringLiteral("deles|A*B") : QStringLiteral("Área|deles");
    EXPECT_EQ(Linhas(QStringLiteral("SELECT TITULO, TEXTO FROM GFORMULA")), QStringList{esperado});
  }
  // read again, it is saved
  Dm->Formula->Close();
  // The last case left deles as the title and A*B as the text. After a fresh read the same kind of
  // edit is accepted, which shows that the refusal depends on stale values and not on the row
  // itself.
  Dm->Formula->Open();
  Dm->Formula->Edit();
  F(Dm->Formula, "TITULO")->SetAsString(QStringLiteral("meu"));
  Dm->Formula->Post();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT TITULO, TEXTO FROM GFORMULA")), QStringList{"meu|A*B"});
}

// Two editors of one formula, through the client dataset the forms edit or through its
// cached query: a change or a deletion over the other's text since the row was read is
// refused with the system's message and writes nothing.
TEST_P(GlobalData, AFormulaChangedByAnotherUserIsNeitherOverwrittenNorDeleted)
{
  auto other = NewConnection(QStringLiteral("OUTRO"));
  // Formula and qFormula are two ways to the same row, so both are closed and only the one under
  // test is opened before the other user writes. Otherwise the second data set could hold or lock
  // a copy and blur which of them refused.
  for (TDataSet* d : std::initializer_list<TDataSet*>{Dm->Formula, Dm->qFormula})
    for (bool excluir : {false, true}) {
      SCOPED_TRACE(d->objectName().toStdString() + (excluir ? " excluir" : " alterar"));
      Exec(QStringLiteral("DELETE FROM GFORMULA"));
      Exec(
          QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) "
                         "VALUES (1, 'T', 'AREA', 'Área', 'A*B')"));
      Dm->Formula->Close();
      Dm->qFormula->Close();
      d->Open();
      other->Execute(QStringLiteral("UPDATE GFORMULA SET TEXTO = 'deles'"), {});
      try {
        // A deletion has no new column values to compare, so it must notice the conflict through
        // the values it read. In both branches the row survives as Área|deles.
        if (excluir) {
          d->Delete();
        } else {
          d->Edit();
          F(d, "TITULO")->SetAsString(QStringLiteral("meu"));
          d->Post();
        }
        ADD_FAILURE() << "a alteração do outro usuário foi desfeita";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Este registro foi alterado por outro usuário."));
      }
      if (d == Dm->Formula)
        Dm->Formula->CancelUpdates();
      else
        Dm->qFormula->CancelUpdates();
      EXPECT_EQ(Linhas(QStringLiteral("SELECT TITULO, TEXTO FROM GFORMULA")), QStringList{"Área|deles"});
    }
}

// Copies into company 2: formulas overwrite only when asked; departments need
// the same mask and, one by one, their superior level in the target.
TEST_P(GlobalData, FormulasAndDepartmentsAreCopiedIntoAnotherCompany)
{
  for (const char* f : {"A", "B"})
    Exec(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, "
                        "TITULO, TEXTO) VALUES (1, 'T', :1, "
                        ":2, '1')"),
         {QString::fromLatin1(f), QStringLiteral("Origem ") + QString::fromLatin1(f)});
  Exec(
      QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, "
                     "TITULO, TEXTO) VALUES (2, 'T', 'B', "
                     "'Destino B', '2')"));
  Dm->Formula->Open();
  const QString formulas2 = QStringLiteral("SELECT CODIGO, TITULO FROM GFORMULA WHERE CODCOLIGADA = 2 ORDER BY 1");
  ASSERT_TRUE(Dm->Formula->Locate(QStringLiteral("CODIGO"), QStringLiteral("A")));
  // As the results show, the third argument chooses between the current formula and the whole
  // list, and the fourth allows overwriting. With both false just A is copied, because the data
  // set stands on it, and B of company 2 stays as it was.
  Dm->CopiaFormulas(1, 2, false, false);
  EXPECT_EQ(Linhas(formulas2), (QStringList{"A|Origem A", "B|Destino B"}));
  EXPECT_TRUE(ErrosCopia.isEmpty());
  // without overwrite a row the target has fails, is reported and stays as it is; the rest go on
  Dm->CopiaFormulas(1, 2, true, false);
  EXPECT_EQ(Linhas(formulas2), (QStringList{"A|Origem A", "B|Destino B"}));
  // A was copied a moment ago and B existed before, so both rows collide with the target and both
  // are reported. The call itself raises nothing.
  EXPECT_EQ(ErrosCopia.size(), 2);
  ErrosCopia.clear();
  Dm->CopiaFormulas(1, 2, true, true);
  EXPECT_EQ(Linhas(formulas2), (QStringList{"A|Origem A", "B|Origem B"}));
  EXPECT_TRUE(ErrosCopia.isEmpty());
  EXPECT_EQ(F(Dm->Formula, "CODIGO")->AsString(),
            QStringLiteral("A"));  // back where it was

  // branch 0 exists in company 1 only: its department fails alone
  Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 0, 'Depósito')"));
  Dm->Depto->Open();
  // Department 05 hangs on branch 0, which company 2 does not have. 01 and 01.01 are on branch 1,
  // which exists in both companies.
  NovoDepto(0, QStringLiteral("05"));
  NovoDepto(1, QStringLiteral("01"));
  NovoDepto(1, QStringLiteral("01.01"));
  const QString deptos2 = QStringLiteral(
      "SELECT CODFILIAL, CODDEPARTAMENTO, NOME FROM GDEPTO "
      "WHERE CODCOLIGADA = 2 ORDER BY 2");
  // one department whose superior level the target lacks
  ASSERT_TRUE(Dm->Depto->Locate(QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("01.01")));
  // For a single department the error is raised to the caller instead of going to OnErroCopia.
  // Company 2 has no 01 yet, so 01.01 would be left without its superior level.
  EXPECT_EQ(Falha([&] { Dm->CopiaDeptos(1, 2, false, false); }),
            QStringLiteral("O Depto 01.01 não tem seu grau superior cadastrado na Coligada 2."));
  EXPECT_EQ(Linhas(deptos2), QStringList());
  // With the whole list 01 is copied before 01.01, so the superior level is there when it is
  // needed. Department 05 is refused for its missing branch, which gives the one reported error.
  Dm->CopiaDeptos(1, 2, true, false);
  EXPECT_EQ(Linhas(deptos2), (QStringList{"1|01|Depto 01", "1|01.01|Depto 01.01"}));
  EXPECT_EQ(ErrosCopia.size(), 1);
  ErrosCopia.clear();
  Exec(QStringLiteral("UPDATE GDEPTO SET NOME = 'Mudado' WHERE CODCOLIGADA = 1"));
  Dm->Depto->Refresh();
  ASSERT_TRUE(Dm->Depto->Locate(QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("01.01")));
  Dm->CopiaDeptos(1, 2, false, true);
  // Both departments of company 1 were renamed, but only the current one is copied. The target
  // therefore shows Mudado for 01.01 and keeps the old name for 01.
  EXPECT_EQ(Linhas(deptos2), (QStringList{"1|01|Depto 01", "1|01.01|Mudado"}));
  EXPECT_TRUE(ErrosCopia.isEmpty());
  // another mask in the target: refused before anything is written
  Exec(QStringLiteral("UPDATE GDEPPAR SET MASCARADEP = '###' WHERE CODCOLIGADA = 2"));
  EXPECT_EQ(Falha([&] { Dm->CopiaDeptos(1, 2, true, true); }),
            QStringLiteral("As máscaras de Departamentos das coligadas 1 e 2 são diferentes ."));
  EXPECT_EQ(Linhas(deptos2), (QStringList{"1|01|Depto 01", "1|01.01|Mudado"}));
}

TEST_P(GlobalData, BankDeleteTakesItsAgenciesAndServicesOrNothing)
{
  Exec(
      QStringLiteral("INSERT INTO GBANCO (NUMBANCO, NOME, NUMEROOFICIAL) "
                     "VALUES ('001', 'Banco Um', '001')"));
  Exec(QStringLiteral("INSERT INTO GAGENCIA (NUMBANCO, NUMAGENCIA) VALUES ('001', '1')"));
  Exec(
      QStringLiteral("INSERT INTO PBCOSERV (CODCOLIGADA, NUMBANCO, APLICACAO, "
                     "CODSERVICO) VALUES (1, '001', 'T', 'S1')"));
  Exec(
      QStringLiteral("INSERT INTO PBCOSERV (CODCOLIGADA, NUMBANCO, APLICACAO, "
                     "CODSERVICO) VALUES (1, '001', 'F', 'S2')"));
  Exec(
      QStringLiteral("INSERT INTO GAPLFIN (NUMBANCO, CODAPLFIN, NOME) VALUES "
                     "('001', 'CDB', 'Certificado')"));
  // Returns the counts of banks, agencies and services in one row, for example 1|1|2. Comparing
  // them together shows at once whether a failed deletion took some of the dependent rows.
  const QString tudo = QStringLiteral(
      "SELECT (SELECT COUNT(*) FROM GBANCO) AS B, (SELECT "
      "COUNT(*) FROM GAGENCIA) AS A, "
      "(SELECT COUNT(*) FROM PBCOSERV) AS S");
  Dm->Bancos->Open();
  // used by another application
  EXPECT_EQ(Falha([&] { Dm->Bancos->Delete(); }), QStringLiteral("Esse banco é utilizado por outro aplicativo"));
  EXPECT_EQ(Linhas(tudo), (QStringList{"1|1|2"}));
  // the bank's application refuses the last step: the agencies and services
  // stay
  Exec(QStringLiteral("DELETE FROM PBCOSERV WHERE APLICACAO = 'F'"));
  // The row in GAPLFIN refers to the bank, so the error comes when the bank itself is deleted,
  // after its agencies and services. The text is the database's own, so the test asks just for a
  // failure and then for unchanged counts.
  EXPECT_NE(Falha([&] { Dm->Bancos->Delete(); }), QString());
  EXPECT_EQ(Linhas(tudo), (QStringList{"1|1|1"}));
  Exec(QStringLiteral("DELETE FROM GAPLFIN"));
  Dm->Bancos->Delete();
  EXPECT_EQ(Linhas(tudo), (QStringList{"0|0|0"}));
}

// Quotations stored scaled by the currency's places; conversion between
// currencies.
TEST_P(GlobalData, CurrencyConversion)
{
  // The columns are symbol, decimal places, lag in months and type. The places decide how the
  // stored factors below are read: 480 with two places is 4.80, and 54321 with four places is
  // 5.4321.
  const char* moedas[][4] = {{"US$", "2", "0", "M"}, {"EUR", "4", "0", "M"}, {"UFIR", "6", "1", "I"}};
  for (const auto& m : moedas)
    Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, "
                        "NUMCASASDECIMAIS, DEFASAGEM, TIPO) VALUES (:1, :1, "
                        ":2, :3, :4)"),
         {QString::fromLatin1(m[0]), QString::fromLatin1(m[0]), QString::fromLatin1(m[1]).toInt(),
          QString::fromLatin1(m[2]).toInt(), QString::fromLatin1(m[3])});
  const struct {
    const char* Simbolo;
    const char* Ref;
    QDate Data;
    qint64 Fator;
  } cotacoes[] = {
      {"US$", "R$", QDate(2024, 2, 28), 480},  // 4.80
      {"US$", "R$", QDate(2024, 3, 20), 500},  // 5.00
      {"US$", "R$", QDate(2024, 4, 2), 520},  // 5.20
      {"EUR", "R$", QDate(2024, 3, 10), 54321},  // 5.4321
      {"UFIR", "UFIR", QDate(2024, 2, 1), 1064100},  // 1.0641, against itself
  };
  for (const auto& c : cotacoes)
    Exec(QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, "
                        "FATOR) VALUES (:1, :2, :3, :4)"),
         {QString::fromLatin1(c.Simbolo), QString::fromLatin1(c.Ref), c.Data, c.Fator});
  const QDate meio(2024, 3, 15);
  // Modo chooses the quotation when there is none on the date: 0 takes the latest before, 1 the
  // earliest after, 2 the nearest within the same month and 3 the latest of all. For 15 March
  // these give 4.80, 5.00, 5.00 and 5.20. From R$ to a currency the factor is inverted, and
  // between two currencies it is a quotient, as in 5.4321 / 5.0.
  const struct {
    const char* De;
    const char* Para;
    QDate Data;
    int Modo;
    double Esperado;
  } casos[] = {
      {"US$", "US$", meio, 0, 1.0},  // nothing read
      {"XYZ", "XYZ", meio, 0, 1.0},
      {"US$", "R$", QDate(2024, 3, 20), 2, 5.0},  // exactly on the date, whatever the mode
      {"US$", "R$", meio, 0, 4.8},  // latest before
      {"US$", "R$", meio, 1, 5.0},  // earliest after
      {"US$", "R$", meio, 3, 5.2},  // latest of all
      {"US$", "R$", meio, 2, 5.0},  // nearest in the month: the later one of March
      {"US$", "R$", QDate(2024, 4, 1), 2, 5.2},  // the later one of April, not March's
      {"US$", "R$", QDate(2024, 3, 25), 2, 5.0},  // the earlier one of the month
      {"R$", "US$", meio, 1, 1.0 / 5.0},
      {"EUR", "US$", meio, 2, 5.4321 / 5.0},
      {"UFIR", "R$", meio, 0, 1.0641},  // an index against itself
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.De) + " -> " + c.Para);
    EXPECT_DOUBLE_EQ(Dm->GetFatorConversao(QString::fromLatin1(c.De), QString::fromLatin1(c.Para), c.Data, c.Modo),
                     c.Esperado);
  }
  QDate usada;
  // The date of the quotation found is returned through the second argument. It is 28 February,
  // earlier than the 15 March that was asked for, so a caller can see how old the value is.
  EXPECT_DOUBLE_EQ(Dm->GetCotacaoData(QStringLiteral("US$"), usada, meio, QString(), 0, false), 4.8);
  EXPECT_EQ(usada, QDate(2024, 2, 28));
  // with the lag, one month back: February's quotation of the index
  EXPECT_DOUBLE_EQ(Dm->GetCotacao(QStringLiteral("UFIR"), QString(), QDate(2024, 3, 1), 2, true), 1.0641);
  // The same symbol gave 1.0 in the table above, because converting a symbol to itself reads
  // nothing. Here XYZ has to be looked up and is reported as unknown, which is a different message
  // from a known currency without a quotation.
  EXPECT_EQ(Falha([&] { Dm->GetFatorConversao(QStringLiteral("XYZ"), QStringLiteral("R$"), meio, 0); }),
            QStringLiteral("Símbolo \"XYZ\" não localizado!!!"));
  EXPECT_EQ(Falha([&] { Dm->GetFatorConversao(QStringLiteral("R$"), QStringLiteral("EUR"), meio, 1); }),
            QStringLiteral("Não foi localizada uma cotação para o símbolo \"EUR\" em 15/03/2024!"));
  // a quotation of zero is none to divide by
  Exec(QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('EUR', 'R$', :1, 0)"),
       {QDate(2024, 5, 1)});
  // Mode 0 looks backwards from 15 March and finds the quotation of 10 March, so the zero stored
  // for 1 May does not matter. Mode 1 below looks forward and finds nothing but that zero, which
  // counts as no quotation and gives the message instead of a division by zero.
  EXPECT_DOUBLE_EQ(Dm->GetFatorConversao(QStringLiteral("R$"), QStringLiteral("EUR"), meio, 0), 1.0 / 5.4321);
  EXPECT_EQ(Falha([&] { Dm->GetFatorConversao(QStringLiteral("US$"), QStringLiteral("EUR"), meio, 1); }),
            QStringLiteral("Não foi localizada uma cotação para o símbolo \"EUR\" em 15/03/2024!"));
}

// Typed quotations are kept as whole numbers under the currency's places; a
// change of the places rescales every stored quotation in the currency's own
// transaction.
TEST_P(GlobalData, QuotationTextAndRescaleOfThePlaces)
{
  Exec(
      QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, "
                     "NUMCASASDECIMAIS) VALUES ('US$', 'Dólar', 2)"));
  Dm->Moeda->Open();
  Dm->Cotacao->Open();
  EXPECT_EQ(Dm->TituloMoeda(), QStringLiteral("US$ - Dólar"));
  // The symbol of the new quotation comes from the currency Moeda stands on. The reference
  // currency and the date are left to the caller.
  Dm->Cotacao->Insert();
  EXPECT_EQ(F(Dm->Cotacao, "SIMBOLO")->AsString(), QStringLiteral("US$"));
  F(Dm->Cotacao, "SIMBOLOREF")->SetAsString(QStringLiteral("R$"));
  F(Dm->Cotacao, "DATA")->SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
  // The comma is the decimal separator. With two places 3,456 becomes 345,6 and is cut to 345, not
  // rounded to 346.
  F(Dm->Cotacao, "FATOR")->SetText(QStringLiteral("3,456"));
  EXPECT_EQ(F(Dm->Cotacao, "FATOR")->AsFloat(), 345);
  Dialogs->Answer(mrOk, QStringLiteral("14 dígitos"));
  // Thirteen digits before the comma plus two places make 15, one more than the 14 allowed. The
  // module tells the user in a dialog and leaves the field at 345 instead of raising an exception.
  F(Dm->Cotacao, "FATOR")->SetText(QStringLiteral("1234567890123,4"));
  EXPECT_EQ(F(Dm->Cotacao, "FATOR")->AsFloat(), 345);  // kept
  Dm->Cotacao->Post();
  EXPECT_EQ(F(Dm->Cotacao, "FATOR")->DisplayText(), QStringLiteral("3,45"));
  Exec(QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) "
                      "VALUES ('US$', 'EUR', :1, 51234)"),
       {QDate(2024, 3, 2)});
  const QString fatores = QStringLiteral("SELECT SIMBOLOREF, FATOR FROM GCOTACAO ORDER BY DATA");
  // Posting the new number of places starts the rescale. The questions appear during that Post, so
  // a test queues its answers before calling this.
  const auto casas = [&](int Casas) {
    Dm->Moeda->Edit();
    F(Dm->Moeda, "NUMCASASDECIMAIS")->SetAsInteger(Casas);
    Dm->Moeda->Post();
  };
  // Takes the factor from one line of the sorted result, so 0 is the quotation of 1 March and 1
  // that of 2 March.
  const auto fator = [&](int Linha) { return Linhas(fatores).value(Linha).section(u'|', 1).toDouble(); };
  // No to either question: nothing happens, silently
  for (int respostas : {1, 2}) {
    // The first round answers No at once. The second answers Yes and then No to the question that
    // mentions RESTORE. Both must end in a silent abort with the factor still at 345.
    Dialogs->Answer(respostas == 1 ? mrNo : mrYes, QStringLiteral("perda de dados significativos"));
    if (respostas == 2)
      Dialogs->Answer(mrNo, QStringLiteral("RESTORE"));
    EXPECT_EQ(Falha([&] { casas(0); }), QStringLiteral("<silencioso>"));
    EXPECT_EQ(fator(0), 345);
  }
  // places down: digits cut; up: zeros appended
  Dialogs->Answer(mrYes);
  Dialogs->Answer(mrYes);
  casas(0);
  // From two places to none the factors are divided by 100 and cut: 345 becomes 3 and 51234
  // becomes 512. Going back multiplies, so 3 becomes 300 and 512 becomes 51200; the digits cut
  // before do not return. The questions are asked in both directions, hence two answers for either
  // call.
  EXPECT_EQ(fator(0), 3);
  EXPECT_EQ(fator(1), 512);
  Dialogs->Answer(mrYes);
  Dialogs->Answer(mrYes);
  casas(2);
  EXPECT_EQ(fator(0), 300);
  EXPECT_EQ(fator(1), 51200);
  // The open quotation data set already shows the rescaled value, so the module reads it again
  // after the change.
  EXPECT_EQ(F(Dm->Cotacao, "FATOR")->DisplayText(), QStringLiteral("3,00"));
  // a quotation that would pass 14 digits stops the rescale in its middle:
  // nothing changes
  Exec(QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) "
                      "VALUES ('US$', 'R$', :1, 99999999)"),
       {QDate(2024, 3, 3)});
  // From two places to nine a factor grows by 10 to the 7th. 300 and 51200 would still fit, but
  // 99999999 has eight digits and would reach 15, so the error comes at a row while others could
  // have been rescaled already.
  const QStringList antes = Linhas(fatores);
  Dialogs->Answer(mrYes);
  Dialogs->Answer(mrYes);
  EXPECT_EQ(Falha([&] { casas(9); }), QStringLiteral("O valor excedeu o número máximo de dígitos "
                                                     "significativos (14 dígitos)"));
  EXPECT_EQ(Linhas(fatores), antes);
  // The number of places belongs to the same transaction as the factors. It must still be 2,
  // because the old factors with 9 places would mean other values, and the connection must not be
  // left inside a transaction.
  EXPECT_EQ(Valor(QStringLiteral("SELECT NUMCASASDECIMAIS FROM GMOEDA")).toInt(), 2);
  EXPECT_FALSE(Main->InTransaction());
}

}  // namespace

QX_INSTANTIATE_DB_TEST(GlobalData);
