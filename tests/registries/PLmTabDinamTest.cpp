/*
 * Checks the module of user-defined lists: which lists and items it shows, what it lets the user
 * add or delete, and how it copies lists between companies. A list is a row of GDINAM that names
 * the table holding its items, either the common GCONSIST or a table of its own. The tests seed
 * both sides, call MostraTabelasDinamicas to open the view, move to a list with VaiPara and then
 * act on the current list or its items. Results are mostly read by direct queries, so that a
 * refused or undone change is seen as the database has it.
 */
#include "CampoComplFixture.h"
#include "PLRegistro.h"
#include "PLmTabDinam.h"
#include "QXSMDI.h"
#include <gtest/gtest.h>

// The module is the global object of its name, made once.
TEST(TabDinamGlobal, ObjetoGlobalUnico)
{
  RegistraCadastros();
  QObject dono;
  QObject* feito = EnsureGlobalObject(QStringLiteral("TdmTabDinam"), &dono);
  ASSERT_NE(feito, nullptr);
  EXPECT_EQ(feito, dmTabDinam);
  EXPECT_EQ(EnsureGlobalObject(QStringLiteral("TdmTabDinam"), &dono), feito);
  // Deleted while dono is still alive, to see that the end of the module sets dmTabDinam back to
  // null. Otherwise the global would go on pointing at a destroyed object.
  delete feito;
  EXPECT_EQ(dmTabDinam, nullptr);
}

// User-defined tables of company 1 and 0 with their items in GCONSIST, and the module.
class TabDinamTest : public RegistrosSession {
protected:
  // The base class comes first because Exec needs its session. The module is made last, when the
  // lists and items are already stored.
  void SetUp() override
  {
    RegistrosSession::SetUp();
    // Five lists, one for each way of being shown or left out: company 1 with purpose 2, shared
    // company 0, purpose 0, another company, and a list whose items are in GCODESTADO.
    Exec(
        QStringLiteral("INSERT INTO GDINAM (CODCOLIGADA, APLICACAO, CODIGO, FINALIDADE, DESCRICAO, NOMETABELA) VALUES "
                       "(1, 'T', 'CORES', 2, 'Cores', 'GCONSIST'), (0, 'T', 'ACAB', 2, 'Acabamentos', 'GCONSIST'), "
                       "(1, 'T', 'INTERNA', 0, 'Interna', 'GCONSIST'), (2, 'T', 'OUTRA', 2, 'Outra', 'GCONSIST'), "
                       "(1, 'T', 'UF', 0, 'Estados', 'GCODESTADO')"));
    // CORES has two items, ACAB and INTERNA one each, and OUTRA none; the counts in the tests
    // below start from these four rows.
    Exec(
        QStringLiteral("INSERT INTO GCONSIST (CODCOLIGADA, APLICACAO, CODTABELA, CODCLIENTE, CODINTERNO, DESCRICAO, "
                       "PODEALTERAR) VALUES (1, 'T', 'CORES', 'AZUL', 'AZUL', 'Azul', 1), (1, 'T', 'CORES', 'VERDE', "
                       "'VERDE', 'Verde', 1), (0, 'T', 'ACAB', 'POLIDO', 'POLIDO', 'Polido', 1), (1, 'T', 'INTERNA', "
                       "'X', 'X', 'Xis', 0)"));
    Modulo = std::make_unique<TdmTabDinam>();
  }
  void TearDown() override
  {
    // The reverse of SetUp: the module goes before the session its datasets work in.
    Modulo.reset();
    RegistrosSession::TearDown();
  }
  // Makes a list the current one. The items and the permission checks follow the current list, so
  // the tests call this before using them.
  bool VaiPara(const char* Codigo) { return Modulo->TabDinam->Locate(QStringLiteral("CODIGO"), QLatin1String(Codigo)); }
  // Gives the item codes of the current list in the dataset's order and leaves ItensDinam past its
  // last row.
  QStringList Itens()
  {
    QStringList r;
    for (Modulo->ItensDinam->First(); !Modulo->ItensDinam->Eof(); Modulo->ItensDinam->Next())
      r << Modulo->ItensDinam->FieldByName(QStringLiteral("CODCLIENTE"))->AsString();
    return r;
  }
  int Conta(const QString& Sql, const QVariantList& Valores = {}) { return Valor(Sql, Valores).toInt(); }

  std::unique_ptr<TdmTabDinam> Modulo;
};

// The view shows the lists of the company and the shared ones, never GCODESTADO, each
// with its own items.
TEST_P(TabDinamTest, ListasEItensDaColigada)
{
  Modulo->MostraTabelasDinamicas(30071, 30072, 30073, 30074);
  QStringList codigos;
  for (Modulo->TabDinam->First(); !Modulo->TabDinam->Eof(); Modulo->TabDinam->Next())
    codigos << Modulo->TabDinam->FieldByName(QStringLiteral("CODIGO"))->AsString();
  // OUTRA is missing because it belongs to company 2, and UF because its items are in GCODESTADO.
  // The codes are compared in order too, with the shared ACAB among those of the company.
  EXPECT_EQ(codigos, (QStringList{"ACAB", "CORES", "INTERNA"}));
  ASSERT_TRUE(VaiPara("CORES"));
  EXPECT_EQ(Itens(), (QStringList{"AZUL", "VERDE"}));
  ASSERT_TRUE(VaiPara("ACAB"));
  EXPECT_EQ(Itens(), (QStringList{"POLIDO"}));
  EXPECT_EQ(Modulo->HelpItem, 30074);
}

// What the forms offer: a purpose-0 list neither new items nor deleting them nor itself.
TEST_P(TabDinamTest, FinalidadeDecideOQueSeOferece)
{
  // The four numbers are not looked at in this test; in the one above, the last of them is what
  // HelpItem returns.
  Modulo->MostraTabelasDinamicas(0, 0, 0, 0);
  const struct {
    const char* Codigo;
    bool Inclui, ExcluiItem, ExcluiLista;
  } casos[] = {{"INTERNA", false, false, false}, {"CORES", true, true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    ASSERT_TRUE(VaiPara(c.Codigo));
    EXPECT_EQ(Modulo->PodeIncluirItem(true), c.Inclui);
    EXPECT_EQ(Modulo->PodeExcluirItem(true), c.ExcluiItem);
    EXPECT_EQ(Modulo->PodeExcluirLista(true), c.ExcluiLista);
    // False refuses even for CORES, which allows everything with true. The argument can therefore
    // withhold an action, but true does not grant one the list's purpose forbids, as INTERNA
    // shows.
    EXPECT_FALSE(Modulo->PodeIncluirItem(false));
    EXPECT_FALSE(Modulo->PodeExcluirLista(false));
  }
  // and the purposes offered follow the bits
  Modulo->PreencheFinalidades(fdServicosBancarios | fdValidacaoCampos);
  // Two flags joined by a bitwise or give two rows, and the first of them carries the code 1.
  EXPECT_EQ(Modulo->Finalidade->RecordCount(), 2);
  Modulo->Finalidade->First();
  EXPECT_EQ(Modulo->Finalidade->FieldByName(QStringLiteral("CODFINALIDADE"))->AsInteger(), 1);
}

// A list a complementary field validates against is never deleted; another loses its items
// first.
TEST_P(TabDinamTest, ExclusaoDeLista)
{
  // The field refers to the list by code, company and application together. This row alone is
  // enough to block the deletion; the tests create no TMOVCOMPL table for it.
  Exec(
      QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, CODTABDINAM, "
                     "CODCOLTABDINAM, APLICTABDINAM) VALUES (1, 'T', 'TMOVCOMPL', 'COR', 'Cor', 'CORES', 1, 'T')"));
  Modulo->MostraTabelasDinamicas(0, 0, 0, 0);
  ASSERT_TRUE(VaiPara("CORES"));
  EXPECT_EQ(Erro([&] { Modulo->TabDinam->Delete(); }),
            QStringLiteral("Não é possível excluir esta tabela dinâmica pois ela está sendo utilizada para realizar a "
                           "validação de campos complementares!"));
  // No field uses INTERNA, so its purpose of 0 is the reason for this refusal.
  ASSERT_TRUE(VaiPara("INTERNA"));
  EXPECT_EQ(Erro([&] { Modulo->TabDinam->Delete(); }),
            QStringLiteral("Não é possível excluir Tabelas Dinâmicas com finalidade diferente de 2!"));
  // Without the reference the first refusal no longer applies, and the next failure must come from
  // the deletion itself.
  Exec(QStringLiteral("DELETE FROM GDEFCOMPL"));
  // a list that cannot be deleted keeps its items
  Exec(QStringLiteral("UPDATE GDINAM SET DESCRICAO = 'Mudou' WHERE CODIGO = 'CORES'"));
  ASSERT_TRUE(VaiPara("CORES"));
  // The row is removed behind the open dataset, which still shows it. Delete then fails on the
  // list, and the two items must still be there even though items are deleted ahead of their list.
  Exec(QStringLiteral("DELETE FROM GDINAM WHERE CODIGO = 'CORES'"));
  EXPECT_FALSE(Erro([&] { Modulo->TabDinam->Delete(); }).isEmpty());
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCONSIST WHERE CODTABELA = 'CORES'")), 2);
  Exec(
      QStringLiteral("INSERT INTO GDINAM (CODCOLIGADA, APLICACAO, CODIGO, FINALIDADE, DESCRICAO, NOMETABELA) VALUES "
                     "(1, 'T', 'CORES', 2, 'Cores', 'GCONSIST')"));
  // The view still holds the old state of the row, so it is closed and opened again to take up the
  // list just put back.
  Modulo->TabDinam->Close();
  Modulo->MostraTabelasDinamicas(0, 0, 0, 0);
  ASSERT_TRUE(VaiPara("CORES"));
  Modulo->TabDinam->Delete();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GDINAM WHERE CODIGO = 'CORES'")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCONSIST WHERE CODTABELA = 'CORES'")), 0);
  // Of the four seeded items, those of ACAB and INTERNA remain.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCONSIST")), 2) << "os itens das outras listas ficam";
}

// Items: codes are trimmed and CODINTERNO follows them; the item tables with ranges refuse
// codes outside them.
TEST_P(TabDinamTest, ItensCodigoEFaixas)
{
  Modulo->MostraTabelasDinamicas(0, 0, 0, 0);
  ASSERT_TRUE(VaiPara("CORES"));
  // The test sets just the code and the label. Company, application, CODINTERNO and PODEALTERAR
  // are filled in by the module and checked below.
  Modulo->ItensDinam->Append();
  Modulo->ItensDinam->FieldByName(QStringLiteral("CODCLIENTE"))->SetAsString(QStringLiteral("  ROXO "));
  Modulo->ItensDinam->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Roxo"));
  Modulo->ItensDinam->Post();
  const auto roxo =
      qxtest::SelectAll(*Db, QStringLiteral("SELECT CODCOLIGADA, APLICACAO, CODINTERNO, PODEALTERAR FROM "
                                            "GCONSIST WHERE CODTABELA = 'CORES' AND CODCLIENTE = 'ROXO'"));
  ASSERT_EQ(roxo.size(), 1);
  EXPECT_EQ(roxo[0].value(0).toInt(), 1);
  EXPECT_EQ(roxo[0].value(1).toString(), QStringLiteral("T"));
  EXPECT_EQ(roxo[0].value(2).toString(), QStringLiteral("ROXO"));
  EXPECT_EQ(roxo[0].value(3).toInt(), 1);

  // This table has no application, list code or internal code, and its item code is an integer, so
  // the module must also work with item tables shaped unlike GCONSIST.
  Exec(
      QStringLiteral("CREATE TABLE PCODACUM (CODCOLIGADA SMALLINT NOT NULL, CODCLIENTE INTEGER NOT NULL, DESCRICAO "
                     "VARCHAR(40), PRIMARY KEY (CODCOLIGADA, CODCLIENTE))"));
  Exec(
      QStringLiteral("INSERT INTO GDINAM (CODCOLIGADA, APLICACAO, CODIGO, FINALIDADE, DESCRICAO, NOMETABELA) VALUES "
                     "(1, 'T', 'ACUM', 3, 'Acumuladores', 'PCODACUM')"));
  Modulo->TabDinam->Close();
  Modulo->MostraTabelasDinamicas(0, 0, 0, 0);
  ASSERT_TRUE(VaiPara("ACUM"));
  const struct {
    int Codigo;
    bool Aceito;
  } casos[] = {{5, true}, {0, false}, {33, false}, {32, true}, {1, true}};
  // Both ends of the range are tried from each side: 1 and 32 are accepted, 0 and 33 refused.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    Modulo->ItensDinam->Append();
    Modulo->ItensDinam->FieldByName(QStringLiteral("CODCLIENTE"))->SetAsInteger(c.Codigo);
    const QString erro = Erro([&] { Modulo->ItensDinam->Post(); });
    // A refused item is still pending and would get in the way of the next Append.
    if (!erro.isEmpty())
      Modulo->ItensDinam->Cancel();
    EXPECT_EQ(erro, c.Aceito ? QString() : QStringLiteral("Acumulador com valor fora da faixa (1-32)!"));
  }
  // The accepted codes 5, 32 and 1 make three rows, stored under company 1 although the test set
  // no company.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PCODACUM WHERE CODCOLIGADA = 1")), 3);
}

// Copies to another company: a shared list is not copied, a list is copied with its items,
// and an existing one stays as it is unless overwritten.
TEST_P(TabDinamTest, CopiaParaOutraColigada)
{
  Modulo->MostraTabelasDinamicas(0, 0, 0, 0);
  ASSERT_TRUE(VaiPara("ACAB"));
  // The arguments are the source company, the target company, whether all lists are copied instead
  // of the current one, and whether existing ones are overwritten.
  Modulo->CopiaRegistros(1, 2, false, false);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GDINAM WHERE CODCOLIGADA = 2 AND CODIGO = 'ACAB'")), 0);
  ASSERT_TRUE(VaiPara("CORES"));
  Modulo->CopiaRegistros(1, 2, false, false);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GDINAM WHERE CODCOLIGADA = 2 AND CODIGO = 'CORES'")), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCONSIST WHERE CODCOLIGADA = 2 AND CODTABELA = 'CORES'")), 2);
  // The changed label marks the target's two items: where it survives a copy nothing was
  // overwritten, and where it is gone the source's label has replaced it.
  Exec(QStringLiteral("UPDATE GCONSIST SET DESCRICAO = 'Mudou' WHERE CODCOLIGADA = 2"));
  Modulo->CopiaRegistros(1, 2, true, false);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCONSIST WHERE CODCOLIGADA = 2 AND DESCRICAO = 'Mudou'")), 2);
  // INTERNA was not in company 2, so copying all lists adds it even without overwriting.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GDINAM WHERE CODCOLIGADA = 2 AND CODIGO = 'INTERNA'")), 1);
  Modulo->CopiaRegistros(1, 2, true, true);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCONSIST WHERE CODCOLIGADA = 2 AND DESCRICAO = 'Mudou'")), 0);
}

// Lists kept in a module's own item table are copied by that table's key: its primary key,
// else its first unique index (a plain index is no key), else the order of the items.
TEST_P(TabDinamTest, CopiaItensPelaChaveDaTabela)
{
  // the target's item 7 is found by the key only: under the items' order it would be another
  // item and its copy would break the table's unique key
  const struct {
    const char* Nome;
    QStringList Ddl;
    // The list code on the target's item 7. With a key of company and item code, item 7 is matched
    // although it is filed under VELHA. Without any key the items' order decides, so there the
    // target row must be under ATIVO to be matched.
    const char* TabelaAlvo;
  } casos[] = {
      {"chave primária",
       {"CREATE TABLE PCODATIVO (CODCOLIGADA SMALLINT NOT NULL, CODTABELA VARCHAR(10), CODCLIENTE INTEGER NOT NULL, "
        "DESCRICAO VARCHAR(40), PRIMARY KEY (CODCOLIGADA, CODCLIENTE))"},
       "VELHA"},
      {"índice único",
       {"CREATE TABLE PCODATIVO (CODCOLIGADA SMALLINT NOT NULL, CODTABELA VARCHAR(10), CODCLIENTE INTEGER NOT NULL, "
        "DESCRICAO VARCHAR(40))",
        "CREATE INDEX PCODATIVO_DESCR ON PCODATIVO (DESCRICAO)",
        "CREATE UNIQUE INDEX PCODATIVO_COD ON PCODATIVO (CODCOLIGADA, CODCLIENTE)"},
       "VELHA"},
      {"ordem dos itens",
       {"CREATE TABLE PCODATIVO (CODCOLIGADA SMALLINT NOT NULL, CODTABELA VARCHAR(10), CODCLIENTE INTEGER NOT NULL, "
        "DESCRICAO VARCHAR(40))"},
       "ATIVO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The view is closed before the item table under it is dropped and built anew.
    Modulo->TabDinam->Close();
    // Takes away the list in both companies, so that each case starts with a target that does not
    // have it.
    Exec(QStringLiteral("DELETE FROM GDINAM WHERE NOMETABELA = 'PCODATIVO'"));
    Exec(QStringLiteral("DROP TABLE IF EXISTS PCODATIVO"));
    for (const QString& ddl : c.Ddl)
      Exec(ddl);
    Exec(
        QStringLiteral("INSERT INTO GDINAM (CODCOLIGADA, APLICACAO, CODIGO, FINALIDADE, DESCRICAO, NOMETABELA) VALUES "
                       "(1, 'T', 'ATIVO', 1, 'Encargos', 'PCODATIVO')"));
    // Item 3 is new to company 2 and item 7 is already there under another label. Item 9 of
    // company 3 shows whether a copy reaches past its target.
    Exec(QStringLiteral("INSERT INTO PCODATIVO (CODCOLIGADA, CODTABELA, CODCLIENTE, DESCRICAO) VALUES "
                        "(1, 'ATIVO', 3, 'Tres'), (1, 'ATIVO', 7, 'Sete'), (2, :1, 7, 'Meu sete'), "
                        "(3, 'ATIVO', 9, 'Outra')"),
         {QLatin1String(c.TabelaAlvo)});
    Modulo->MostraTabelasDinamicas(0, 0, 0, 0);
    ASSERT_TRUE(VaiPara("ATIVO"));
    const QString itens = QStringLiteral(
        "SELECT CODCLIENTE, DESCRICAO FROM PCODATIVO WHERE CODCOLIGADA = 2 "
        "ORDER BY CODCLIENTE");
    {
      // With no answers queued, Shown must stay empty: leaving an existing item alone is not
      // reported.
      qxui::Script dialogos;
      Modulo->CopiaRegistros(1, 2, false, false);
      EXPECT_TRUE(dialogos.Shown().isEmpty());
    }
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GDINAM WHERE CODCOLIGADA = 2 AND CODIGO = 'ATIVO'")), 1);
    auto linhas = qxtest::SelectAll(*Db, itens);
    ASSERT_EQ(linhas.size(), 2);
    // The first copy adds item 3 and leaves the target's own label on item 7.
    EXPECT_EQ(linhas[0].value(0).toInt(), 3);
    EXPECT_EQ(linhas[1].value(1).toString(), QStringLiteral("Meu sete"));
    {
      qxui::Script dialogos;
      Modulo->CopiaRegistros(1, 2, false, true);
      EXPECT_TRUE(dialogos.Shown().isEmpty());
    }
    linhas = qxtest::SelectAll(*Db, itens);
    // Still two rows after overwriting, so item 7 was changed in place and not added a second
    // time.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[1].value(1).toString(), QStringLiteral("Sete"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PCODATIVO WHERE CODCOLIGADA = 3")), 1);
  }
}

// A copy that the database refuses is rolled back whole, list and items, and leaves the
// target company as it was; a duplicate key is told only when overwriting.
TEST_P(TabDinamTest, CopiaRecusadaDesfazALista)
{
  Exec(
      QStringLiteral("CREATE TABLE PTPANOTACAO (CODCOLIGADA SMALLINT NOT NULL, CODCLIENTE INTEGER NOT NULL, "
                     "DESCRICAO VARCHAR(40), PRIMARY KEY (CODCOLIGADA, CODCLIENTE))"));
  // A second unique index beside the primary key. Item 2 is free by its code, but its label Atraso
  // is already taken by the target's item 9, so the clash appears only when the row is written.
  Exec(QStringLiteral("CREATE UNIQUE INDEX PTPANOTACAO_DESCR ON PTPANOTACAO (CODCOLIGADA, DESCRICAO)"));
  Exec(
      QStringLiteral("INSERT INTO GDINAM (CODCOLIGADA, APLICACAO, CODIGO, FINALIDADE, DESCRICAO, NOMETABELA) VALUES "
                     "(1, 'T', 'ANOT', 1, 'Anotações', 'PTPANOTACAO')"));
  // Falta clashes with nothing and could be copied by itself, so its absence afterwards shows that
  // the whole list was undone.
  Exec(
      QStringLiteral("INSERT INTO PTPANOTACAO (CODCOLIGADA, CODCLIENTE, DESCRICAO) VALUES (1, 1, 'Falta'), "
                     "(1, 2, 'Atraso'), (2, 9, 'Atraso')"));
  Modulo->MostraTabelasDinamicas(0, 0, 0, 0);
  const struct {
    bool Sobrescreve;
    // An empty message means that the refused copy stays silent.
    QString Mensagem;
  } casos[] = {{false, QString()}, {true, QStringLiteral("Chave duplicada")}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Sobrescreve);
    ASSERT_TRUE(VaiPara("ANOT"));
    {
      qxui::Script dialogos;
      if (!c.Mensagem.isEmpty())
        dialogos.Answer(mrOk, c.Mensagem);
      Modulo->CopiaRegistros(1, 2, false, c.Sobrescreve);
      EXPECT_EQ(dialogos.Shown().size(), c.Mensagem.isEmpty() ? 0 : 1);
    }
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GDINAM WHERE CODCOLIGADA = 2 AND CODIGO = 'ANOT'")), 0);
    const auto alvo =
        qxtest::SelectAll(*Db, QStringLiteral("SELECT CODCLIENTE FROM PTPANOTACAO WHERE CODCOLIGADA = 2"));
    // The target is left with its own item 9 and nothing from the source. The second case depends
    // on this too, as it starts from the same rows.
    ASSERT_EQ(alvo.size(), 1);
    EXPECT_EQ(alvo[0].value(0).toInt(), 9);
  }
  // the other lists of a copy of all still go across
  {
    qxui::Script dialogos;
    // One answer is enough, since ANOT is the one list with a clash. Its failure undoes that list
    // and does not stop the copy.
    dialogos.Answer(mrOk, QStringLiteral("Chave duplicada"));
    Modulo->CopiaRegistros(1, 2, true, true);
  }
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCONSIST WHERE CODCOLIGADA = 2 AND CODTABELA = 'CORES'")), 2);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GDINAM WHERE CODCOLIGADA = 2 AND CODIGO = 'ANOT'")), 0);
}

// The item form of one item table: only the lists asked for, their values bound, and the
// view back on its list afterwards.
TEST_P(TabDinamTest, EditaItensDeUmaLista)
{
  Modulo->MostraTabelasDinamicas(0, 0, 0, 0);
  // The view is put on a list other than the one to be edited, so that its return to INTERNA can
  // be seen.
  ASSERT_TRUE(VaiPara("INTERNA"));
  QStringList vistas, itens;
  // Takes the place of the item form: it notes which lists and items are visible while EditaItens
  // is at work. It writes to local variables by reference, and these outlive both calls below.
  Modulo->MostraFormItens = [&] {
    for (Modulo->TabDinam->First(); !Modulo->TabDinam->Eof(); Modulo->TabDinam->Next())
      vistas << Modulo->TabDinam->FieldByName(QStringLiteral("CODIGO"))->AsString();
    // The loop ran past the last list, so the view goes back to the first before the items are
    // read.
    Modulo->TabDinam->First();
    itens = Itens();
  };
  Modulo->EditaItens(QStringLiteral("GCONSIST"), QStringLiteral("CORES"), QString());
  EXPECT_EQ(vistas, (QStringList{"CORES"}));
  EXPECT_EQ(itens, (QStringList{"AZUL", "VERDE"}));
  EXPECT_FALSE(Modulo->EditandoItens());
  ASSERT_TRUE(Modulo->TabDinam->Active());
  EXPECT_EQ(Modulo->TabDinam->FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("INTERNA"));
  // The narrowed view is opened up again: ACAB, CORES and INTERNA are all back.
  EXPECT_EQ(Modulo->TabDinam->RecordCount(), 3);
  // quotes in the values find nothing rather than every list
  vistas.clear();
  // Joined into the statement as text, this code would close its own quotes and make the condition
  // true for each list. As a bound value it is compared as a whole and matches no list.
  Modulo->EditaItens(QStringLiteral("GCONSIST"), QStringLiteral("X' OR '1'='1"), QStringLiteral("T"));
  EXPECT_TRUE(vistas.isEmpty());
}

// Runs the TEST_P tests of this class; TabDinamGlobal is a plain TEST and does not need it.
QX_INSTANTIATE_DB_TEST(TabDinamTest);
