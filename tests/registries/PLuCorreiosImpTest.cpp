/*
 * Covers the import of postal text files into database tables and the address search over those
 * tables. CorreiosImpTest writes small files to a temporary folder, runs one importer class over
 * it, and checks both the stored rows and the log, since the log is where failures and totals are
 * reported. CEPSearchTest bypasses the importers: it inserts a small linked set of localities,
 * districts, streets and large users, then compares search results with expected rows.
 */
#include "CampoComplFixture.h"
#include "PLuCorreiosImp.h"
#include "QXSDBClasses.h"
#include "core/Ansi.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// A folder of postal files written as the Correios give them (8-bit text, CR LF).
class CorreiosImpTest : public RegistrosSession {
protected:
  // Opening with WriteOnly truncates, so writing the same name again replaces the earlier content.
  // The file is closed when f goes out of scope, which puts the data on disk before an importer
  // reads it. A failed ASSERT leaves only this helper, not the calling test.
  void Grava(const char* Arquivo, const QStringList& Linhas)
  {
    QFile f(Pasta.filePath(QString::fromLatin1(Arquivo)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : Linhas)
      f.write(ToWindows1252(l) + "\r\n");
  }
  // Runs an importer over the folder; its log as one text.
  template <class T> QString Importa(bool Sobrepor = true)
  {
    // The "@" is the field separator used in the lines given to Grava. T needs this three-argument
    // constructor, Importar and a Log list of strings.
    T imp(Pasta.path(), QStringLiteral("@"), Sobrepor);
    imp.Importar();
    return imp.Log.join(u'\n');
  }
  // Gives the first row's values in column order, or an empty list when there is no row, so a size
  // check tells a missing record from one full of NULLs.
  QVariantList Linha(const QString& SQL)
  {
    auto q = OpenSQLQueryDB(Main.get(), SQL, {});
    QVariantList v;
    if (q->IsEmpty())
      return v;
    for (int i = 0; i < q->FieldCount(); ++i)
      v << q->Fields(i)->Value();
    return v;
  }
  // Each test has its own fixture object and so its own folder, removed with it; files of one test
  // can't reach another.
  QTemporaryDir Pasta;
};

// Fields by position: a missing last field or an empty one is NULL, 8-bit text comes as
// read, and a line short of more fields ends the file there (the file is then reported as
// not imported whole).
TEST_P(CorreiosImpTest, LocalitiesByPositionAndAShortLineEndsTheFile)
{
  Grava("LOG_LOCALIDADE.txt", {"1@SP@São Paulo@01000000@1@M@", "2@SP@Campinas@13000000@@M@1",
                               "3@SP@Santos@11000000@1@M", "4@SP@Curta@11100000@1", "5@SP@Depois@11200000@1@M@"});
  const QString log = Importa<TCorreiosImpLocalidade>();
  struct TCaso {
    int Codigo;
    QVariantList Esperado;  // NOME, CODIFICACAO, TIPOLOCALIDADE, SUBORDINACAO
  };
  // A null QVariant stands for a column expected to be NULL.
  const TCaso casos[] = {
      {1, {"São Paulo", "1", "M", QVariant()}},
      {2, {"Campinas", QVariant(), "M", "1"}},
      {3, {"Santos", "1", "M", QVariant()}},
  };
  for (const TCaso& c : casos) {
    const QVariantList v = Linha(QStringLiteral("SELECT NOME, CODIFICACAO, TIPOLOCALIDADE, SUBORDINACAO FROM "
                                                "GLOCALIDADE WHERE CODLOCALIDADE = %1")
                                     .arg(c.Codigo));
    ASSERT_EQ(v.size(), 4) << c.Codigo;
    for (int i = 0; i < 4; ++i) {
      // Nullness is compared first because a null QVariant also turns into an empty string, which
      // would make NULL and '' look alike in a text comparison.
      EXPECT_EQ(v[i].isNull(), c.Esperado[i].isNull()) << c.Codigo << " " << i;
      if (!c.Esperado[i].isNull()) {
        EXPECT_EQ(v[i].toString(), c.Esperado[i].toString()) << c.Codigo << " " << i;
      }
    }
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GLOCALIDADE").toInt(), 3);
  EXPECT_TRUE(log.startsWith("Preparando a importação do arquivo de localidades dos Correios...\n")) << qPrintable(log);
  EXPECT_TRUE(log.contains(" - Abrindo o arquivo de importação \"LOG_LOCALIDADE.txt\"...\n")) << qPrintable(log);
  EXPECT_TRUE(log.contains("\nErro : ")) << qPrintable(log);
  EXPECT_TRUE(log.contains("*** Houveram erros durante o processo de importação! ***")) << qPrintable(log);
  // Rows stored before the short line stay and are counted, even though the run as a whole is
  // reported with errors.
  EXPECT_TRUE(log.contains("==> Total de registros importados: 3\n***")) << qPrintable(log);
  EXPECT_FALSE(log.contains("finalizou com sucesso")) << qPrintable(log);
}

// A blank line mid-file ends it with the conversion message; a missing file (or a whole
// empty folder) is reported as failed, not as a success.
TEST_P(CorreiosImpTest, BlankLineAndMissingFilesAreReportedAsFailures)
{
  // The blank line yields an empty first field, which can't become the integer code, hence the
  // quoted '' in the expected message. Record 11 comes after it and is never stored, so one row
  // remains.
  Grava("LOG_BAIRRO.txt", {"10@ES@1@Centro@Ctr", "", "11@ES@1@Praia@Pr"});
  const QString bairros = Importa<TCorreiosImpBairro>();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GBAIRRO").toInt(), 1);
  EXPECT_TRUE(bairros.contains("\nErro : '' não é um valor inteiro válido\n")) << qPrintable(bairros);
  EXPECT_TRUE(bairros.contains("==> Total de registros importados: 1")) << qPrintable(bairros);

  // The folder holds only LOG_BAIRRO.txt, so these six importers find none of their own files;
  // each must log the read error and a total of zero.
  QStringList logs;
  logs << Importa<TCorreiosImpLocalidade>() << Importa<TCorreiosImpCEPEspecial>()
       << Importa<TCorreiosImpLocalidadeSin>() << Importa<TCorreiosImpBairroSin>()
       << Importa<TCorreiosImpLogradouroSin>() << Importa<TCorreiosImpLogradouro>();
  for (const QString& log : logs) {
    EXPECT_TRUE(log.contains("\nErro : Não foi possível ler o arquivo")) << qPrintable(log);
    EXPECT_TRUE(log.contains("*** Houveram erros durante o processo de importação! ***")) << qPrintable(log);
    EXPECT_TRUE(log.contains("==> Total de registros importados: 0")) << qPrintable(log);
    EXPECT_FALSE(log.contains("finalizou com sucesso")) << qPrintable(log);
  }
}

// Running twice: overwriting updates every record and counts it imported; keeping them
// leaves the rows, counts nothing and reports success.
TEST_P(CorreiosImpTest, SecondRunOverwritesOrKeepsExistingRecords)
{
  struct TCaso {
    bool Sobrepor;
    const char* Nome;
    const char* Importados;
  };
  // Both records exist at the second run. Keeping them gives a total of 0 and the old name;
  // overwriting gives 2, because the unchanged record 11 counts as updated too.
  const TCaso casos[] = {{false, "Centro", "==> Total de registros importados: 0"},
                         {true, "Centro Novo", "==> Total de registros importados: 2"}};
  for (const TCaso& c : casos) {
    // Starting each case from an empty table makes the first import insert both rows, so only the
    // second run meets existing keys.
    Exec("DELETE FROM GBAIRRO");
    Grava("LOG_BAIRRO.txt", {"10@ES@1@Centro@Ctr", "11@ES@1@Praia@Pr"});
    Importa<TCorreiosImpBairro>();
    Grava("LOG_BAIRRO.txt", {"10@ES@2@Centro Novo@CN", "11@ES@1@Praia@Pr"});
    const QString log = Importa<TCorreiosImpBairro>(c.Sobrepor);
    EXPECT_EQ(Valor("SELECT NOME FROM GBAIRRO WHERE CODBAIRRO = 10").toString(), QString::fromLatin1(c.Nome));
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.Importados))) << qPrintable(log);
    EXPECT_TRUE(log.contains("O Processo de importação finalizou com sucesso.")) << qPrintable(log);
    // Existing records aren't errors in either mode, so the word must not appear in the log at
    // all.
    EXPECT_FALSE(log.contains("Erro")) << qPrintable(log);
  }
}

// Only a key violation is an existing record; an overwrite that updates nothing is not
// imported; any other refusal is a failed record with its line, and the next goes on.
TEST_P(CorreiosImpTest, OnlyKeyViolationsCountAsExistingRecords)
{
  Exec("DROP TABLE GBAIRROSIN");
  // The table is rebuilt with a UNIQUE name and a CHECK so that the database can refuse a row for
  // reasons other than its primary key.
  Exec(
      "CREATE TABLE GBAIRROSIN (CODBAIRRO INTEGER NOT NULL, ORDEM INTEGER NOT NULL, NOME VARCHAR(72), "
      "PRIMARY KEY (CODBAIRRO, ORDEM), UNIQUE (NOME), CHECK (NOME <> 'Proibido'))");
  // Record 1 is inserted. Record 2 breaks the UNIQUE name, so it is taken as existing, but the
  // update for key 2 finds no row and it isn't counted. Record 3 breaks the CHECK and is logged as
  // failed with its line number. Record 4 is inserted, giving two imported and one not imported.
  Grava("LOG_VAR_BAI.txt", {"1@1@Centro", "2@1@Centro", "3@1@Proibido", "4@1@Sul"});
  const QString log = Importa<TCorreiosImpBairroSin>(true);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GBAIRROSIN").toInt(), 2);
  EXPECT_EQ(Valor("SELECT NOME FROM GBAIRROSIN WHERE CODBAIRRO = 4").toString(), "Sul");
  EXPECT_TRUE(log.contains("// Erro na importação! Linha 3: arquivo LOG_VAR_BAI.txt//\n")) << qPrintable(log);
  // The unmatched update of record 2 leaves no error line of its own, so it shows in neither
  // total.
  EXPECT_FALSE(log.contains("Linha 2:")) << qPrintable(log);
  EXPECT_TRUE(log.contains("==> Total de registros NÃO importados: 1\n==> Total de registros importados: 2"))
      << qPrintable(log);
}

// Large users: the file gives the district before the street. Streets: one file per
// state; a state without its file is logged and the next is imported.
TEST_P(CorreiosImpTest, LargeUsersAndStreetsPerState)
{
  Grava("LOG_GRANDE_USUARIO.txt", {"500@ES@1@20@30@Prefeitura@Avenida Central 1@29010900"});
  Importa<TCorreiosImpCEPEspecial>();
  // District 20 and street 30 are different numbers so that a swap of the two columns would be
  // seen.
  EXPECT_EQ(Linha("SELECT CODBAIRRO, CODLOGRADOURO, NOME, CEP FROM GCEPESPECIAL WHERE CODCEPESPECIAL = 500"),
            (QVariantList{20, 30, "Prefeitura", "29010900"}));

  // Leaves a known set of states. ES and SP get a file below and MG doesn't, which accounts for
  // the single error expected; the '--' row must not cause another.
  Exec("DELETE FROM GETD WHERE CODETD NOT IN ('ES', 'MG', 'SP', '--')");
  Grava("LOG_LOGRADOURO_ES.TXT", {"100@ES@1@10@@das Pedras@@29010001@Rua@S"});
  Grava("LOG_LOGRADOURO_SP.TXT", {"200@SP@3@@@Paulista@lado par@01310000@Avenida@S"});
  const QString log = Importa<TCorreiosImpLogradouro>();
  // The empty fields of the ES line, the final district and the complement, must arrive as NULL
  // rather than as empty text.
  EXPECT_EQ(Linha("SELECT CODBAIRROINI, CODBAIRROFIM, COMPLEMENTO, TIPO FROM GLOGRADOURO WHERE CODLOGRADOURO = 100"),
            (QVariantList{10, QVariant(), QVariant(), "Rua"}));
  EXPECT_EQ(Valor("SELECT COMPLEMENTO FROM GLOGRADOURO WHERE CODLOGRADOURO = 200").toString(), "lado par");
  // The heading and the closing block appear once for the whole run, not per state, and the total
  // of 2 adds up one street from each file.
  EXPECT_EQ(log.count("Preparando a importação"), 1);
  EXPECT_EQ(log.count("\nErro : "), 1) << qPrintable(log);
  EXPECT_TRUE(log.contains("\"LOG_LOGRADOURO_MG.TXT\"")) << qPrintable(log);
  EXPECT_TRUE(log.contains("==> Total de registros importados: 2")) << qPrintable(log);
  EXPECT_EQ(log.count("\n***\n"), 1);
}

// The postal base of the search tests.
class CEPSearchTest : public RegistrosSession {
protected:
  // Vila Velha has no street, so it can only be found as a locality, and both large users hang on
  // locality 1 and district 10. The doubled quote in D''Ávila is SQL escaping; the stored name has
  // one.
  void SetUp() override
  {
    RegistrosSession::SetUp();
    const char* linhas[] = {
        "INSERT INTO GLOCALIDADE (CODLOCALIDADE, UF, NOME, CEP, TIPOLOCALIDADE) VALUES (1, 'ES', 'Vitória', "
        "'29000000', 'M'), (2, 'ES', 'Vila Velha', '29100000', 'D')",
        "INSERT INTO GBAIRRO (CODBAIRRO, UF, CODLOCALIDADE, NOME) VALUES (10, 'ES', 1, 'Centro')",
        "INSERT INTO GLOGRADOURO (CODLOGRADOURO, UF, CODLOCALIDADE, CODBAIRROINI, NOME, COMPLEMENTO, CEP, TIPO) "
        "VALUES (100, 'ES', 1, 10, 'das Pedras', 'lado par', '29010001', 'Rua'), (101, 'ES', 1, 10, "
        "'D''Ávila', NULL, '29010002', 'Avenida')",
        "INSERT INTO GCEPESPECIAL (CODCEPESPECIAL, UF, CODLOCALIDADE, CODBAIRRO, NOME, ENDERECO, CEP) VALUES "
        "(500, 'ES', 1, 10, 'Prefeitura', 'Avenida Marechal 1927', '29010900'), (501, 'ES', 1, 10, 'Porto', "
        "'Cais', '29010950')",
    };
    // The literals contain accented letters in UTF-8, so they are decoded as such before being
    // sent.
    for (const char* l : linhas)
      Exec(QString::fromUtf8(l));
  }
};

// Each filter alone and together (joined by AND); the postal code as its digits; a quote
// searched literally; large users and a locality without streets.
TEST_P(CEPSearchTest, FiltersFindStreetsLocalitiesAndLargeUsers)
{
  struct TCaso {
    const char* Nome;
    QStringList Filtros;  // UF, locality, district, street, street type, postal code
    // A set, since the order of the rows found is not part of what is checked.
    std::set<QString> Linhas;  // CEP|TIPO|NOME|COMPLEMENTO|BAIRRO|CIDADE|UF|TIPOLOCALIDADE
  };
  // A large user's address is split for display: its first word becomes the street type and the
  // name is joined to the whole address. 'Avenida Marechal 1927' gives type Avenida and
  // 'Prefeitura-Avenida Marechal 1927'; the single word 'Cais' serves as type and address alike.
  // The complement of these rows is one space. Partial text matches too: 'Aven' finds a street and
  // a large user, and 'Espírito' finds the state ES by its name.
  const TCaso casos[] = {
      {"code with hyphen", {"", "", "", "", "", "29010-001"}, {"29010001|Rua|das Pedras|lado par|Centro|Vitória|ES|M"}},
      {"locality without streets", {"", "", "", "", "", "29100000"}, {"29100000|||||Vila Velha|ES|D"}},
      {"large user",
       {"", "", "", "", "", "29010900"},
       {"29010900|Avenida|Prefeitura-Avenida Marechal 1927| |Centro|Vitória|ES|M"}},
      {"one-word address", {"", "", "", "", "", "29010950"}, {"29010950|Cais|Porto-Cais| |Centro|Vitória|ES|M"}},
      {"quote", {"", "", "", "D'Áv", "", ""}, {"29010002|Avenida|D'Ávila||Centro|Vitória|ES|M"}},
      {"state and code", {"ES", "", "", "", "", "29010001"}, {"29010001|Rua|das Pedras|lado par|Centro|Vitória|ES|M"}},
      {"other state and code", {"RJ", "", "", "", "", "29010001"}, {}},
      {"street type",
       {"", "", "", "", "Aven", ""},
       {"29010002|Avenida|D'Ávila||Centro|Vitória|ES|M",
        "29010900|Avenida|Prefeitura-Avenida Marechal 1927| |Centro|Vitória|ES|M"}},
      {"street name over a large user's name and address",
       {"", "", "", "Prefeitura Avenida", "", ""},
       {"29010900|Avenida|Prefeitura-Avenida Marechal 1927| |Centro|Vitória|ES|M"}},
      {"state name and locality", {"Espírito", "Vila", "", "", "", ""}, {"29100000|||||Vila Velha|ES|D"}},
      {"code that is not digits", {"", "", "", "", "", "' OR 1=1 --"}, {}},
  };
  for (const TCaso& c : casos) {
    TCEPSearch busca;
    std::unique_ptr<TCacheDataSet> r;
    ASSERT_NO_THROW(
        r = busca.Pesquisa(c.Filtros[0], c.Filtros[1], c.Filtros[2], c.Filtros[3], c.Filtros[4], c.Filtros[5]))
        << c.Nome;
    std::set<QString> linhas;
    for (r->First(); !r->Eof(); r->Next()) {
      QStringList v;
      // The fields are joined in the order given beside Linhas, and empty ones keep their bars: a
      // locality alone has five in a row, for type, street, complement and district.
      for (const char* f :
           {"CEP", "TIPOLOGRADOURO", "NOMELOGRADOURO", "COMPLEMENTO", "BAIRRO", "CIDADE", "UF", "TIPOLOCALIDADE"})
        v << r->FieldByName(QString::fromLatin1(f))->AsString();
      linhas.insert(v.join(u'|'));
    }
    EXPECT_EQ(linhas, c.Linhas) << c.Nome;
  }
  TCEPSearch busca;
  // Filters made only of spaces count as empty, so this search is refused instead of listing the
  // whole base.
  EXPECT_EQ(Erro([&] { busca.Pesquisa(" ", "", "", "", "  ", ""); }),
            QStringLiteral("Atenção!\r\rO filtro não pode estar vazio!"));
}

// BuscaCEP leaves its result in the members of the search object rather than returning a data set.
// The hyphen typed in the code is gone from the CEP member afterwards, and an unknown code raises.
TEST_P(CEPSearchTest, LookupByCodeFillsTheFieldsOrRaises)
{
  TCEPSearch busca;
  busca.BuscaCEP("29010-001");
  EXPECT_EQ(QStringList({busca.UF, busca.Cidade, busca.Bairro, busca.TipoLogradouro, busca.Logradouro,
                         busca.Complemento, busca.CEP, busca.DescricaoTipoLocalidade()}),
            QStringList({"ES", "Vitória", "Centro", "Rua", "das Pedras", "lado par", "29010001", "Municipio"}));
  EXPECT_EQ(Erro([&] { busca.BuscaCEP("99999999"); }), QStringLiteral("CEP não cadastrado na base de dados!"));

  const std::pair<const char*, const char*> tipos[] = {{"D", "Distrito"},       {"M", "Municipio"},
                                                       {"P", "Povoado"},        {"R", "Região Administrativa"},
                                                       {"X", "Não Informado!"}, {"", "Não Informado!"}};
  for (const auto& [tipo, texto] : tipos) {
    // The description is worked out from the current TipoLocalidade at each call, so setting the
    // member is enough; an unknown letter and an empty one both give the fallback text.
    busca.TipoLocalidade = QString::fromLatin1(tipo);
    EXPECT_EQ(busca.DescricaoTipoLocalidade(), QString::fromUtf8(texto)) << tipo;
  }
  EXPECT_TRUE(BaseCEPCarregada());
  // Only the localities are deleted here, so the false result below shows that the check depends
  // on that table and not on the streets or districts.
  Exec("DELETE FROM GLOCALIDADE");
  EXPECT_FALSE(BaseCEPCarregada());
}

QX_INSTANTIATE_DB_TEST(CorreiosImpTest);
QX_INSTANTIATE_DB_TEST(CEPSearchTest);

}  // namespace
