/*
 * Runs the complementary-field module against the ZFIXCOMPL table and checks the three things a
 * field leaves behind: the column, its definition row in GDEFCOMPL and its description row in
 * GCAMPOS. Most tests load the definitions with CarregaDefinicoes, change the CamposCompl dataset
 * or call a method of Modulo, and then query the database directly, so the checks do not rest on
 * what the module holds in memory. Answers to dialogs are queued in a qxui::Script before the
 * action that shows them, and refusals are compared through the text Erro gives back. The current
 * company is 1 throughout; rows of companies 0 and 2 stand for shared and foreign data.
 */
#include "CampoComplFixture.h"
#include "QXSBusiness.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <gtest/gtest.h>

namespace {
const QString kSucessoCampoCompl = QStringLiteral("O campo complementar foi incluído com sucesso!");
}

// A plain TEST, because the name check is called as a static function and needs neither a session
// nor a module.
TEST(CampoComplNome, SoLetraSeguidaDeLetrasEDigitos)
{
  // The length limit is tried on both sides: ten letters and ten digits make 20 characters and
  // pass, one more digit makes 21 and fails. ÇOR shows that an accented capital does not count as
  // a letter.
  const struct {
    const char* Nome;
    bool Valido;
  } casos[] = {{"COR", true},
               {"Cor2", true},
               {"A", true},
               {"ABCDEFGHIJ0123456789", true},
               {"ABCDEFGHIJ01234567890", false},
               {"", false},
               {"2COR", false},
               {"CO R", false},
               {"CO.R", false},
               {".", false},
               {"CO_R", false},
               {"COR;", false},
               {"ÇOR", false}};
  // The names are decoded as UTF-8 because Ç takes two bytes there; read as Latin-1 it would
  // become two characters and the case would test another name.
  for (const auto& c : casos)
    EXPECT_EQ(TdmCampoCompl::NomeColunaValido(QString::fromUtf8(c.Nome)), c.Valido) << c.Nome;
}

// Fields of every kind become columns of the table, with their definition and their
// description, seen by another connection, and read back with the kind they were made of.
TEST_P(CampoComplTest, CriaCamposDeCadaTipo)
{
  Modulo->CarregaDefinicoes();
  // The table starts with its key columns alone, so a list that is not empty here would mean that
  // keys are taken for fields.
  EXPECT_TRUE(Modulo->CamposCompl->IsEmpty()) << "as chaves não são campos";
  const struct {
    const char* Nome;
    // A Tamanho of 0 marks the kinds whose size is not checked; the creation below passes 10 for
    // them instead.
    int Tipo, Tamanho;
  } casos[] = {{"QTDE", tcInteiro, 0},
               {"PESO", tcReal, 0},
               {"ENTREGA", tcData, 0},
               {"COR", tcAlfanumerico, 15},
               {"OBS", tcTexto, 0}};
  {
    qxui::Script s;
    // One answer is queued for each field, just before the creation that shows the dialog.
    for (const auto& c : casos) {
      s.Answer(mrOk, kSucessoCampoCompl);
      NovoCampo(QLatin1String(c.Nome), c.Tipo, c.Tamanho == 0 ? 10 : c.Tamanho);
    }
  }
  // A second connection can name the new columns only if their creation was committed. The table
  // has no rows, so the proof is that the SELECT runs at all, not what it returns.
  auto outra = NewConnection(QStringLiteral("OUTRA"));
  const auto linhas = qxtest::SelectAll(*outra, QStringLiteral("SELECT QTDE, PESO, ENTREGA, COR, OBS FROM ZFIXCOMPL"));
  EXPECT_TRUE(linhas.isEmpty());
  // A fresh module has nothing left over from the creation, so its five records, their kinds and
  // their sizes come from the database.
  auto releitura = NovoModulo();
  releitura->CarregaDefinicoes();
  EXPECT_EQ(releitura->CamposCompl->RecordCount(), 5);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(Definicoes(QLatin1String(c.Nome)), 1);
    ASSERT_TRUE(releitura->CamposCompl->Locate(QStringLiteral("NOMECOLUNA"), QLatin1String(c.Nome)));
    EXPECT_EQ(releitura->CamposCompl->FieldByName(QStringLiteral("TIPO"))->AsInteger(), c.Tipo);
    EXPECT_EQ(releitura->CamposCompl->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
    // Size is compared for the alphanumeric field alone: the other cases carry 0 in the table
    // above although 10 was passed.
    if (c.Tipo == tcAlfanumerico) {
      EXPECT_EQ(releitura->CamposCompl->FieldByName(QStringLiteral("TAMANHO"))->AsInteger(), c.Tamanho);
    }
    // No label was passed to NovoCampo, so the expected one is "Campo " followed by the name, as
    // in "Campo QTDE".
    EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO FROM GCAMPOS WHERE TABELA = 'ZFIXCOMPL' AND COLUNA = :1"),
                    {QLatin1String(c.Nome)})
                  .toString(),
              QStringLiteral("Campo ") + QLatin1String(c.Nome));
  }
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT RELATORIO FROM GCAMPOS WHERE TABELA = 'ZFIXCOMPL' AND COLUNA = 'COR'")).toInt(), 1);
  // a column added at run time is no schema change of the program's
  EXPECT_NO_THROW(RunSchema(*Db, SchemaFiles()));
  // The schema run must also leave the extra column in place, not just finish without an
  // exception.
  EXPECT_TRUE(CampoExisteNaTabela(QStringLiteral("ZFIXCOMPL"), QStringLiteral("ENTREGA")));
}

// A column name other than a letter followed by letters and digits, or a key word of a
// database, is refused before any statement runs.
TEST_P(CampoComplTest, NomeInvalidoRecusadoAntesDoDDL)
{
  Modulo->CarregaDefinicoes();
  const struct {
    const char* Nome;
    // The beginning of the expected message, compared with startsWith. CAST spells out the whole
    // sentence once; the key words after it stop earlier. "User" shows that key words are matched
    // in any case and that the message quotes the name as it was typed.
    const char* Mensagem;
  } casos[] = {{"CO R", "Nome da Coluna não pode conter espaços."},
               {"CO.R", "Nome da Coluna inválido"},
               {".", "Nome da Coluna inválido"},
               {"1COR", "Nome da Coluna inválido"},
               {"COR;DROP", "Nome da Coluna inválido"},
               // key words of either database: usable on neither
               {"CAST", "Nome da Coluna inválido: \"CAST\" é uma palavra reservada do banco de dados."},
               {"User", "Nome da Coluna inválido: \"User\" é uma palavra reservada"},
               {"PRAGMA", "Nome da Coluna inválido: \"PRAGMA\" é uma palavra reservada"}};
  // No answer is queued, since a refusal comes back through Erro and no field is created that
  // could report success.
  qxui::Script s;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString erro = Erro([&] { NovoCampo(QString::fromUtf8(c.Nome), tcAlfanumerico); });
    EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.Mensagem))) << erro.toStdString();
    EXPECT_EQ(Definicoes(QString::fromUtf8(c.Nome)), 0);
  }
  // After the eight refusals the table still has its three keys alone; a statement run ahead of
  // the name check would show up here as an extra column.
  EXPECT_EQ(Colunas(), (QStringList{"CODCOLIGADA", "IDMOV", "NSEQ"}));
}

// The column, its definition and its description are written together or not at all.
TEST_P(CampoComplTest, ColunaSemDefinicaoNuncaFica)
{
  // The load has to come before the planted definition: a definition without its column makes
  // CarregaDefinicoes fail, as the test of that name shows.
  Modulo->CarregaDefinicoes();
  // a definition already stored under the key makes the insert fail
  Exec(
      QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) VALUES (1, 'T', "
                     "'ZFIXCOMPL', 'COR', 'Antiga')"));
  // COR is a valid name and no such column exists, so the creation gets past those checks and
  // fails on the planted row's key.
  const QString erro = Erro([&] { NovoCampo(QStringLiteral("COR"), tcAlfanumerico); });
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível criar o campo complementar COR.")))
      << erro.toStdString();
  // Neither the column nor the GCAMPOS row may remain. A column left behind would make the next
  // attempt fail as already existing.
  EXPECT_FALSE(Colunas().contains(QStringLiteral("COR")));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCAMPOS WHERE TABELA = 'ZFIXCOMPL' AND COLUNA = 'COR'")).toInt(),
            0);
  // and a name already in the table is refused
  Exec(QStringLiteral("DELETE FROM GDEFCOMPL WHERE TABDADOS = 'ZFIXCOMPL'"));
  {
    // With the planted row deleted the same name is accepted, which shows that the failed attempt
    // left nothing in the way.
    qxui::Script s;
    s.Answer(mrOk, kSucessoCampoCompl);
    NovoCampo(QStringLiteral("COR"), tcAlfanumerico);
  }
  // The lower-case name is refused although the column is COR, so existing columns are compared
  // without regard to case.
  EXPECT_EQ(Erro([&] { NovoCampo(QStringLiteral("cor"), tcAlfanumerico); }),
            QStringLiteral("Este campo já existe na base de dados, podendo estar desativado, pertencendo a outra "
                           "Coligada ou outro Sistema."));
}

// A new default is written into the empty cells of the current company's rows only.
TEST_P(CampoComplTest, DefaultPreencheSoCelulasVaziasDaColigada)
{
  Modulo->CarregaDefinicoes();
  {
    qxui::Script s;
    s.Answer(mrOk, kSucessoCampoCompl);
    NovoCampo(QStringLiteral("COR"), tcAlfanumerico, 10);
  }
  // One row for each outcome: an empty cell of company 1, a filled cell of company 1 and an empty
  // cell of company 2. The rows go in before the default is set, because it is the Post of the
  // edited definition that fills cells.
  Exec(
      QStringLiteral("INSERT INTO ZFIXCOMPL (CODCOLIGADA, IDMOV, NSEQ, COR) VALUES (1, 1, 1, NULL), (1, 2, 1, "
                     "'VERDE'), (2, 1, 1, NULL)"));
  // The dataset is still on the field just created, so Edit changes the definition of COR.
  Modulo->CamposCompl->Edit();
  Campo("VALORDEFAULT")->SetAsString(QStringLiteral("AZUL"));
  Modulo->CamposCompl->Post();
  const auto linhas = qxtest::SelectAll(*Db, QStringLiteral("SELECT CODCOLIGADA, IDMOV, COR FROM ZFIXCOMPL ORDER BY "
                                                            "CODCOLIGADA, IDMOV"));
  ASSERT_EQ(linhas.size(), 3);
  // By the ORDER BY, row 0 is the empty cell that takes AZUL, row 1 keeps VERDE, and row 2 belongs
  // to company 2 and stays null.
  EXPECT_EQ(linhas[0].value(2).toString(), QStringLiteral("AZUL"));
  EXPECT_EQ(linhas[1].value(2).toString(), QStringLiteral("VERDE"));
  EXPECT_TRUE(linhas[2].value(2).isNull());
  EXPECT_EQ(Valor(QStringLiteral("SELECT VALORDEFAULT FROM GDEFCOMPL WHERE NOMECOLUNA = 'COR'")).toString(),
            QStringLiteral("AZUL"));
  // a default that does not convert to the kind is refused
  {
    // Creating QTDE moves the dataset to an integer field, for which the text 12a has no value.
    qxui::Script s;
    s.Answer(mrOk, kSucessoCampoCompl);
    NovoCampo(QStringLiteral("QTDE"), tcInteiro);
  }
  Modulo->CamposCompl->Edit();
  Campo("VALORDEFAULT")->SetAsString(QStringLiteral("12a"));
  EXPECT_EQ(Erro([&] { Modulo->CamposCompl->Post(); }),
            QStringLiteral("Valor inválido para o campo \"Valor Default\": 12a"));
  // The refused edit is still pending after the failed Post; Cancel drops it.
  Modulo->CamposCompl->Cancel();
}

// A field validated by a user-defined table is text of at most 10 characters, and its
// default must be one of the table's items.
TEST_P(CampoComplTest, ValidacaoPorTabelaDinamica)
{
  // The list belongs to company 0 and its single item is AZUL, so AZUL is the one default the
  // cases below can use.
  Exec(
      QStringLiteral("INSERT INTO GDINAM (CODCOLIGADA, APLICACAO, CODIGO, FINALIDADE, DESCRICAO, NOMETABELA) VALUES "
                     "(0, 'T', 'CORES', 2, 'Cores', 'GCONSIST')"));
  Exec(
      QStringLiteral("INSERT INTO GCONSIST (CODCOLIGADA, APLICACAO, CODTABELA, CODCLIENTE, DESCRICAO) VALUES (0, 'T', "
                     "'CORES', 'AZUL', 'Azul')"));
  Modulo->CarregaDefinicoes();
  // One message covers both a wrong kind and a wrong size, so two cases share it.
  const QString kTamanho = QStringLiteral(
      "Usando-se validação por tabela dinâmica, o campo deve ser Alfanumérico e o "
      "tamanho deve ser menor ou igual a 10.");
  const struct {
    const char* Nome;
    int Tipo, Tamanho;
    const char* Padrao;
    // Empty means the field is accepted. This one value decides whether a success dialog is
    // queued, and whether the column must exist afterwards.
    QString Erro;
  } casos[] = {
      {"COR11", tcAlfanumerico, 11, "", kTamanho},
      {"CORINT", tcInteiro, 10, "", kTamanho},
      {"CORX", tcAlfanumerico, 10, "ROXO",
       QStringLiteral("O valor \"ROXO\" não pode ser usado como Default deste campo complementar porque ele não existe "
                      "na Tabela Dinâmica \"CORES\".")},
      {"COR10", tcAlfanumerico, 10, "AZUL", QString()},
  };
  // COR11 is one character over the limit and COR10 exactly on it. CORINT has an allowed size, so
  // its kind alone is refused, and CORX fails on its default alone.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    qxui::Script s;
    if (c.Erro.isEmpty())
      s.Answer(mrOk, kSucessoCampoCompl);
    const QString erro = Erro([&] {
      // The record is filled field by field because the list is named by three fields together:
      // company 0, application T and code CORES.
      Modulo->CamposCompl->Append();
      Campo("NOMECOLUNA")->SetAsString(QLatin1String(c.Nome));
      Campo("DESCRICAO")->SetAsString(QStringLiteral("Cor"));
      Campo("TIPO")->SetAsInteger(c.Tipo);
      Campo("TAMANHO")->SetAsInteger(c.Tamanho);
      Campo("VALORDEFAULT")->SetAsString(QLatin1String(c.Padrao));
      Campo("CODCOLTABDINAM")->SetAsInteger(0);
      Campo("APLICTABDINAM")->SetAsString(QStringLiteral("T"));
      Campo("CODTABDINAM")->SetAsString(QStringLiteral("CORES"));
      Modulo->CamposCompl->Post();
    });
    // A refused record stays pending in the dataset and has to be dropped before the next case
    // appends its own.
    if (!erro.isEmpty())
      Modulo->CamposCompl->Cancel();
    EXPECT_EQ(erro, c.Erro);
    // A refusal must come before the column is made, so the column exists exactly when no error
    // was expected.
    EXPECT_EQ(Colunas().contains(QLatin1String(c.Nome)), c.Erro.isEmpty());
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODTABDINAM FROM GDEFCOMPL WHERE NOMECOLUNA = 'COR10'")).toString(),
            QStringLiteral("CORES"));
}

// Removing the last definition keeps the column and marks it inactive; activating it stores
// a definition again.
TEST_P(CampoComplTest, ExcluiEAtivaCampo)
{
  Modulo->CarregaDefinicoes();
  {
    qxui::Script s;
    s.Answer(mrOk, kSucessoCampoCompl);
    NovoCampo(QStringLiteral("COR"), tcAlfanumerico);
  }
  {
    // Answering no must leave the definition alone; the same call is then repeated with yes.
    qxui::Script s;
    s.Answer(mrNo);
    Modulo->ExcluiCampo();
  }
  EXPECT_EQ(Definicoes(QStringLiteral("COR")), 1) << "não confirmado";
  {
    qxui::Script s;
    s.Answer(mrYes);
    // Here the text from Erro reports a removal that did take place: the definition is gone
    // afterwards, and the column remains.
    EXPECT_TRUE(Erro([&] { Modulo->ExcluiCampo(); })
                    .startsWith(QStringLiteral("ATENÇÃO: O Campo Complementar foi "
                                               "tornado inativo.")));
  }
  EXPECT_EQ(Definicoes(QStringLiteral("COR")), 0);
  EXPECT_TRUE(Colunas().contains(QStringLiteral("COR")));
  // The mark -1 is on the current record at once, without a reload. The reload below must arrive
  // at the same mark from the database, where the column now has no definition.
  EXPECT_EQ(Campo("CODCOLIGADA")->AsInteger(), -1);
  Modulo->CarregaDefinicoes();
  ASSERT_TRUE(Modulo->CamposCompl->Locate(QStringLiteral("NOMECOLUNA"), QStringLiteral("COR")));
  EXPECT_EQ(Campo("CODCOLIGADA")->AsInteger(), -1);
  // The label went with the definition, so a dash takes its place, and activating the field stores
  // that dash as the new label.
  EXPECT_EQ(Campo("DESCRICAO")->AsString(), QStringLiteral("-"));
  Modulo->AtivaCampo();
  EXPECT_EQ(Definicoes(QStringLiteral("COR")), 1);
  EXPECT_EQ(Campo("CODCOLIGADA")->AsInteger(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO FROM GDEFCOMPL WHERE NOMECOLUNA = 'COR'")).toString(),
            QStringLiteral("-"));
}

// A column defined only in another company is marked -3, and activating it copies that
// company's label, default and order, and its validation table only when shared.
TEST_P(CampoComplTest, AtivaCopiaDefinicaoDeOutraColigada)
{
  // The columns are added by plain statements, so the module meets them as columns it did not
  // create.
  Exec(QStringLiteral("ALTER TABLE ZFIXCOMPL ADD COR VARCHAR(10)"));
  Exec(QStringLiteral("ALTER TABLE ZFIXCOMPL ADD TOM VARCHAR(10)"));
  Exec(QStringLiteral("ALTER TABLE ZFIXCOMPL ADD LIXO VARCHAR(10)"));
  // The three definitions differ in owner: COR is company 2's and validates against a list of
  // company 0, TOM is company 2's with a list of company 2 itself, and LIXO is company 1's but
  // under application F.
  Exec(
      QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, VALORDEFAULT, "
                     "ORDEM, CODTABDINAM, CODCOLTABDINAM, APLICTABDINAM) VALUES (2, 'T', 'ZFIXCOMPL', 'COR', 'Cor da "
                     "peça', 'AZUL', 3, 'CORES', 0, 'T'), (2, 'T', 'ZFIXCOMPL', 'TOM', 'Tom', NULL, 4, 'TONS', 2, "
                     "'T'), (1, 'F', 'ZFIXCOMPL', 'LIXO', 'Lixo', NULL, NULL, NULL, NULL, NULL)"));
  // Gives the list CORES the item AZUL, so that the default copied with COR is one of its list's
  // items.
  Exec(
      QStringLiteral("INSERT INTO GCONSIST (CODCOLIGADA, APLICACAO, CODTABELA, CODCLIENTE) VALUES (0, 'T', 'CORES', "
                     "'AZUL')"));
  Modulo->CarregaDefinicoes();
  // The marks tell the cases apart: -3 for a definition of another company under the same
  // application, -2 for one that exists under another application.
  const struct {
    const char* Coluna;
    int Marca;
  } marcas[] = {{"COR", -3}, {"TOM", -3}, {"LIXO", -2}};
  for (const auto& m : marcas) {
    ASSERT_TRUE(Modulo->CamposCompl->Locate(QStringLiteral("NOMECOLUNA"), QLatin1String(m.Coluna)));
    EXPECT_EQ(Campo("CODCOLIGADA")->AsInteger(), m.Marca) << m.Coluna;
  }
  // The loop above ended on LIXO, and AtivaCampo works on the current record.
  ASSERT_TRUE(Modulo->CamposCompl->Locate(QStringLiteral("NOMECOLUNA"), QStringLiteral("COR")));
  {
    qxui::Script s;
    Modulo->AtivaCampo();
  }
  // Company 2 has a definition of the same name, so the query must name company 1 to read the
  // copy.
  const auto cor = qxtest::SelectAll(*Db, QStringLiteral("SELECT DESCRICAO, VALORDEFAULT, ORDEM, CODTABDINAM FROM "
                                                         "GDEFCOMPL WHERE CODCOLIGADA = 1 AND NOMECOLUNA = 'COR'"));
  ASSERT_EQ(cor.size(), 1);
  EXPECT_EQ(cor[0].value(0).toString(), QStringLiteral("Cor da peça"));
  EXPECT_EQ(cor[0].value(1).toString(), QStringLiteral("AZUL"));
  EXPECT_EQ(cor[0].value(2).toInt(), 3);
  EXPECT_EQ(cor[0].value(3).toString(), QStringLiteral("CORES"));
  ASSERT_TRUE(Modulo->CamposCompl->Locate(QStringLiteral("NOMECOLUNA"), QStringLiteral("TOM")));
  Modulo->AtivaCampo();
  // The list TONS belongs to company 2, so the copied definition has no list. The check accepts
  // null as well as an empty text.
  EXPECT_TRUE(Valor(QStringLiteral("SELECT CODTABDINAM FROM GDEFCOMPL WHERE CODCOLIGADA = 1 AND NOMECOLUNA = 'TOM'"))
                  .toString()
                  .isEmpty())
      << "a tabela de outra coligada não é copiada";
}

// Loading: a definition whose column the table lacks stops it; a column differing only in
// case from its definition is listed once.
TEST_P(CampoComplTest, CarregaDefinicoes)
{
  Exec(QStringLiteral("ALTER TABLE ZFIXCOMPL ADD COR VARCHAR(10)"));
  Exec(
      QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) VALUES (1, 'T', "
                     "'ZFIXCOMPL', 'cor', '')"));
  Modulo->CarregaDefinicoes();
  // Counting the column COR and the definition cor apart would give two records.
  EXPECT_EQ(Modulo->CamposCompl->RecordCount(), 1);
  EXPECT_EQ(Campo("DESCRICAO")->AsString(), QStringLiteral("cor")) << "descrição vazia recebe o nome";
  // The name put in place of the empty label is also written back to GDEFCOMPL, so loading can
  // change stored definitions.
  EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO FROM GDEFCOMPL WHERE NOMECOLUNA = 'cor'")).toString(),
            QStringLiteral("cor"));
  // SUMIU has a definition and no column, the reverse of an inactive field, and the load reports
  // it instead of skipping it.
  Exec(
      QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) VALUES (1, 'T', "
                     "'ZFIXCOMPL', 'SUMIU', 'Sumiu')"));
  EXPECT_EQ(Erro([&] { Modulo->CarregaDefinicoes(); }),
            QStringLiteral("Campo complementar não existe na tabela alvo: \"SUMIU\""));
}

// A date column added at run time is compared with date literals on the connection that
// had already read the table's columns, and on another one.
TEST_P(CampoComplTest, ColunaNovaConhecidaPelasConexoes)
{
  Exec(QStringLiteral("ALTER TABLE ZFIXCOMPL ADD CRIADO TIMESTAMP"));
  // The stored moment is 1 January 2024 at 08:00, so a comparison by date with 2 January must
  // count this row.
  Exec(QStringLiteral("INSERT INTO ZFIXCOMPL (CODCOLIGADA, IDMOV, NSEQ, CRIADO) VALUES (1, 1, 1, :1)"),
       {QDateTime(QDate(2024, 1, 1), QTime(8, 0))});
  auto outra = NewConnection(QStringLiteral("OUTRA"));
  const QString kSql = QStringLiteral("SELECT COUNT(*) FROM ZFIXCOMPL WHERE CRIADO < '2024-01-02'");
  EXPECT_EQ(Valor(kSql).toInt(), 1);
  // The result is not looked at. The query is run so that this connection also works with
  // ZFIXCOMPL before ENTREGA is added to it.
  qxtest::SelectAll(*outra, kSql);
  Modulo->CarregaDefinicoes();
  {
    qxui::Script s;
    s.Answer(mrOk, kSucessoCampoCompl);
    // The default is typed as day, month and year and must reach the existing row as a date:
    // 15/03/2024 is found below as 2024-03-15.
    NovoCampo(QStringLiteral("ENTREGA"), tcData, 10, QStringLiteral("15/03/2024"));
  }
  const QString kData = QStringLiteral("SELECT COUNT(*) FROM ZFIXCOMPL WHERE ENTREGA = '2024-03-15'");
  EXPECT_EQ(Valor(kData).toInt(), 1);
  const auto linhas = qxtest::SelectAll(*outra, kData);
  ASSERT_EQ(linhas.size(), 1);
  EXPECT_EQ(linhas[0].value(0).toInt(), 1);
}

// A missing complement row is made with its keys and the table's defaults; an existing one
// is left alone.
TEST_P(CampoComplTest, InsereComplementoDefaults)
{
  Exec(QStringLiteral("ALTER TABLE ZFIXCOMPL ADD COR VARCHAR(10)"));
  Exec(QStringLiteral("ALTER TABLE ZFIXCOMPL ADD LOTE INTEGER"));
  // The default of COR is defined by company 1 and that of LOTE by company 0; both apply to a row
  // of company 1. Defaults are stored as text, so '7' has to arrive in the integer column as 7.
  Exec(
      QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, VALORDEFAULT) "
                     "VALUES (1, 'T', 'ZFIXCOMPL', 'COR', 'Cor', 'AZUL'), (0, 'T', 'ZFIXCOMPL', 'LOTE', 'Lote', '7')"));
  Exec(QStringLiteral("INSERT INTO ZFIXCOMPL (CODCOLIGADA, IDMOV, NSEQ, COR) VALUES (1, 2, 1, 'VERDE')"));
  const QStringList chaves{"CODCOLIGADA", "IDMOV", "NSEQ"};
  // Keys and values are paired by position: company 1, movement 1, sequence 1. No such row exists,
  // so it is inserted, while the next call finds its row already there.
  InsereComplementoDefaults(QStringLiteral("ZFIXCOMPL"), chaves, {1, 1, 1});
  InsereComplementoDefaults(QStringLiteral("ZFIXCOMPL"), chaves, {1, 2, 1});
  const auto linhas = qxtest::SelectAll(*Db, QStringLiteral("SELECT IDMOV, COR, LOTE FROM ZFIXCOMPL ORDER BY IDMOV"));
  ASSERT_EQ(linhas.size(), 2);
  EXPECT_EQ(linhas[0].value(1).toString(), QStringLiteral("AZUL"));
  EXPECT_EQ(linhas[0].value(2).toInt(), 7);
  EXPECT_EQ(linhas[1].value(1).toString(), QStringLiteral("VERDE"));
  // The existing row's LOTE stays null. This call does not fill gaps, unlike posting a new default
  // through the module.
  EXPECT_TRUE(linhas[1].value(2).isNull());
}

// A changed label replaces the report generator's description only when the user agrees;
// sizes outside 1..255 are corrected with a message.
TEST_P(CampoComplTest, DescricaoETamanho)
{
  Modulo->CarregaDefinicoes();
  {
    qxui::Script s;
    s.Answer(mrOk, kSucessoCampoCompl);
    NovoCampo(QStringLiteral("COR"), tcAlfanumerico, 10, QString(), QStringLiteral("Cor"));
  }
  const QString kDescricao =
      QStringLiteral("SELECT DESCRICAO FROM GCAMPOS WHERE TABELA = 'ZFIXCOMPL' AND COLUNA = 'COR'");
  // The order of the cases matters. After the no, GCAMPOS still says Cor while the definition says
  // Cor da chapa; the yes then brings both to Cor da peça.
  const struct {
    const char* Nova;
    int Resposta;
    const char* Esperada;
  } casos[] = {{"Cor da chapa", mrNo, "Cor"}, {"Cor da peça", mrYes, "Cor da peça"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nova);
    qxui::Script s;
    s.Answer(c.Resposta, QStringLiteral("A coluna a ser modificada já possui uma entrada na tabela de descrições de "
                                        "campos do sistema, utilizada no gerador de relatórios. Você deseja substituir "
                                        "a descrição existente pela que está sendo cadastrada?"));
    Modulo->CamposCompl->Edit();
    Campo("DESCRICAO")->SetAsString(QString::fromUtf8(c.Nova));
    Modulo->CamposCompl->Post();
    EXPECT_EQ(Valor(kDescricao).toString(), QString::fromUtf8(c.Esperada));
    // The definition takes the new label whatever the answer; the question concerns the GCAMPOS
    // description alone.
    EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO FROM GDEFCOMPL WHERE NOMECOLUNA = 'COR'")).toString(),
              QString::fromUtf8(c.Nova));
  }
  // Each value lies one step outside its limit: 256 becomes 255 and 0 becomes 1.
  const struct {
    int Tamanho, Fica;
    const char* Mensagem;
  } tamanhos[] = {{256, 255, "Valor máximo para o tamanho da coluna é 255."},
                  {0, 1, "Valor mínimo para o tamanho da coluna é 1."}};
  Modulo->CamposCompl->Append();
  for (const auto& t : tamanhos) {
    qxui::Script s;
    // Queued before the field is set, because the correction and its message come with the
    // assignment and do not wait for Post.
    s.Answer(mrOk, QString::fromUtf8(t.Mensagem));
    Campo("TAMANHO")->SetAsInteger(t.Tamanho);
    EXPECT_EQ(Campo("TAMANHO")->AsInteger(), t.Fica);
  }
  // The appended record served the size checks alone; dropping it means no column is created.
  Modulo->CamposCompl->Cancel();
}

// The TEST_P bodies above run only through this instantiation; the plain TEST of the names does
// not depend on it.
QX_INSTANTIATE_DB_TEST(CampoComplTest);
