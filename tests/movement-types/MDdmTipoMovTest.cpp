/*
 * Exercises the save, delete and validation rules of the movement type data module against a real
 * database, mostly without a form. A test builds a type with Novo, or inserts its rows directly
 * and reopens the data set with Abre, then calls Salva or Exclui and reads the tables back through
 * separate queries. Refusals are compared by their message text, which Erro returns and which is
 * empty when nothing was thrown. The general parameters in zPAR steer several rules, such as the
 * code mask and the maximum of taxes, so a test that changes them must call LimpaParametrosGerais
 * before going on.
 */
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDRegistroCalculo.h"
#include "MDdmTipoMov.h"
#include "TipoMovimentoFixture.h"
#include "UiScript.h"
#include "db/TField.h"
#include <memory>
#include <utility>
#include <vector>

namespace {

using TmvColunas = std::vector<std::pair<const char*, QVariant>>;

// The data module of company 1 over types whose codes have the mask "9.9.99".
class TipoMovDm : public TipoMovimentoSession {
protected:
  // The order counts: the default database name and the parameter row must be in place before the
  // data module is created and opens TTMV.
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    // The name is global to the program, so the old value is kept and put back in TearDown;
    // otherwise later tests would inherit this database.
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    // Rows left by the base are removed, so the one inserted next is the single source of
    // parameters: mask 9.9.99, at most 3 taxes per movement and 2 decimals.
    Exec(QStringLiteral("DELETE FROM zPAR"));
    Exec(
        QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, MASCCODTIPOMOV, NUMMAXTRIBMOV, NUMDECVALORES, NUMDECTRIBUTOS) "
                       "VALUES (1, '9.9.99', 3, 2, 2)"));
    LimpaParametrosGerais();
    RegistraCalculoMovimento();
    Dm = std::make_unique<TdmTipoMov>();
    Dm->TTMV->Open();
  }
  void TearDown() override
  {
    // The data module goes first, while the session its data sets were opened on still exists.
    Dm.reset();
    DefaultDatabaseName = FNomeBanco;
    TipoMovimentoSession::TearDown();
  }

  // The parameter row that has the column: header, item or extension.
  TDataSet* Linha(const char* Coluna)
  {
    // The search stops at the first match, so a column present in both the header and the
    // extension is taken from the header. An unknown column is recorded as a failure and the
    // header returned, to keep the pointer valid.
    for (TDataSet* d :
         {static_cast<TDataSet*>(Dm->TTMV), static_cast<TDataSet*>(Dm->TitmTMV), static_cast<TDataSet*>(Dm->TTMVEXT)})
      if (d->FindField(QLatin1String(Coluna)))
        return d;
    ADD_FAILURE() << "sem coluna " << Coluna;
    return Dm->TTMV;
  }
  // Puts values in whichever of the three rows owns the column. It does not call Edit: the caller
  // must already have the type in insert or edit state, as Novo and the tests do.
  void Poe(const TmvColunas& Colunas)
  {
    for (const auto& [coluna, valor] : Colunas)
      Linha(coluna)->FieldByName(QLatin1String(coluna))->SetValue(valor);
  }
  QString Valor(const char* Coluna) { return Linha(Coluna)->FieldByName(QLatin1String(Coluna))->AsString(); }

  // A new type with the defaults of its family and, for a last-level code, its main series.
  void Novo(const QString& CodTmv, const TmvColunas& Colunas = {}, bool Serie = true)
  {
    // The steps build on one another: the code and name come first, the family defaults next, then
    // the formulas and the series, and the columns of the caller last so that they override
    // whatever the defaults set.
    Dm->TTMV->Insert();
    Dm->TTMV->FieldByName(QStringLiteral("CODTMV"))->SetAsString(CodTmv);
    Dm->TTMV->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Tipo ") + CodTmv);
    // Codes that begin with 1 get the entry defaults; the other families used here, 2, 3 and 4,
    // share the exit defaults.
    if (CodTmv.startsWith(u'1'))
      Dm->DefaultsEntrada();
    else
      Dm->DefaultsSaida();
    // The three totals get formula F0, so a case that is about another rule is not stopped by an
    // empty formula. A test can still replace one through Colunas.
    for (const char* c : {"CODFRMBRUTO", "CODFRMSUBTOTAL", "CODFRMLIQUIDO"})
      Dm->TTMV->FieldByName(QLatin1String(c))->SetAsString(QStringLiteral("F0"));
    // Under the mask 9.9.99 the code 2.2.01 is last-level and gets series 1 as its main one, while
    // 2.2.1 is shorter and gets none. Passing false for Serie leaves a last-level type without
    // series, to test that refusal.
    if (Serie && TdmTipoMov::UltimoNivel(CodTmv)) {
      Dm->qSerieTmv->Insert();
      Dm->qSerieTmv->FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("1"));
      Dm->qSerieTmv->FieldByName(QStringLiteral("PRINCIPAL"))->SetAsInteger(1);
      Dm->qSerieTmv->Post();
    }
    Poe(Colunas);
  }
  void Abre(const QString& CodTmv)
  {
    // Closing and opening again reads rows that were written by plain SQL since the last open. A
    // failed ASSERT here leaves this helper but not the test that called it.
    Dm->TTMV->Close();
    Dm->TTMV->Open();
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), CodTmv));
  }
  // Looks at company 1 alone and through its own query, so it sees what is in the database and not
  // what the data module still holds in memory.
  int Conta(const QString& Tabela, const QString& CodTmv)
  {
    auto q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND CODTMV = :1").arg(Tabela),
                       {CodTmv});
    return q->Fields(0)->AsInteger();
  }
  QString Le(const QString& Sql, const QVariantList& Valores = {})
  {
    auto q = OpenSQLQueryDB(Db, Sql, Valores);
    // The marker tells a query without rows from one whose first value is empty or null.
    return q->Eof() ? QStringLiteral("<nenhuma>") : q->Fields(0)->AsString();
  }

  std::unique_ptr<TdmTipoMov> Dm;
  QString FNomeBanco;
};

// The tables that hold rows by type code; the deletion test walks through them, so a new companion
// table belongs in this list and in the inserts of that test.
const char* const kTmvDezTabelas[] = {"TTMV",    "TITMTMV",           "TTMVEXT",     "TTRBTMV",         "TTMVSERIE",
                                      "TUSRTMV", "TSTATUSLOTEPRDTMV", "TTMVTIPODOC", "TTMVFATURAMENTO", "ZFORMULATMV"};

// Each rule refuses the save with its own message and nothing is written.
TEST_P(TipoMovDm, ValidationRefusesWithTheRuleMessage)
{
  // PERMITELANC is F: the cost centre exists, so the case that uses it is refused for not allowing
  // entries and not for being unknown.
  Exec(
      QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME, PERMITELANC) VALUES (1, '1.001', "
                     "'1', 'Serraria', 'F')"));
  // The table may be missing from the test schema, so it is created with just the columns listed
  // here.
  if (!ExisteTabela(Db, QStringLiteral("FTDO")))
    Exec(
        QStringLiteral("CREATE TABLE FTDO (CODCOLIGADA SMALLINT NOT NULL, CODTDO VARCHAR(10) NOT NULL, SEPARADORSEQ "
                       "VARCHAR(1), TIPOSEQ VARCHAR(1), ULTIMONUMERO VARCHAR(20), EDEVOLUCAO INTEGER, PRIMARY KEY "
                       "(CODCOLIGADA, CODTDO))"));
  // 8 positions less 1 for a typed number and 1 for its separator
  Exec(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, SEPARADORSEQ, TIPOSEQ) VALUES (1, 'DUP', '-', 'L')"));
  if (!ExisteTabela(Db, QStringLiteral("TEVENTOSCONT")))
    Exec(
        QStringLiteral("CREATE TABLE TEVENTOSCONT (CODCOLIGADA SMALLINT NOT NULL, CODEVENTO SMALLINT NOT NULL, "
                       "INATIVO SMALLINT, PRIMARY KEY (CODCOLIGADA, CODEVENTO))"));
  // Event 7 exists but is inactive, which is what the first case needs.
  Exec(QStringLiteral("INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, INATIVO) VALUES (1, 7, 1)"));
  // A case is a code, the columns that break one rule and the exact text expected. For the
  // document type case the mask has seven # signs against the 6 positions left by DUP; for the
  // numbering case 2.2.1 has five characters where the mask 9.9.99 has six.
  struct Caso {
    const char* Cod;
    TmvColunas Colunas;
    const char* Mensagem;
  } const casos[] = {
      {"2.2.01", {{"USAREVC", 2}, {"CODLOTERATIUM", "5"}, {"CODEVENTO", 7}}, "CODEVENTO Inativo."},
      {"2.2.01",
       {{"FATURA", 1}, {"CODTDOLANDUP", "DUP"}, {"MASCARANUMEROMOV", "#######"}},
       "O tipo de documento de faturamento exige uma máscara do número de movimento com o máximo de 6 posições."},
      {"3.1.01", {{"GERAMOVPED", 1}}, "O campo \"Tipo de movimento Gerado\" deverá ser preenchido."},
      {"3.1.01",
       {{"GERAMOVPED", 1}, {"CODTMVPED", "3.1.01"}},
       "O campo \"Tipo de Movimento Gerado\" \rnão poderá ser igual ao tipo de movimento em questão."},
      {"2.2.01",
       {{"EDICAONUMEROMOV", "P"}},
       "Para utilizar Numeração Personalizada é preciso preencher o campo \"Buscar Número Em\"."},
      {"2.2.01", {{"USAREVC", 1}}, "Código do lote contábil não foi definido."},
      {"2.2.01",
       {{"FATURA", 1}, {"EDICAOCONDPGTO", "N"}, {"EDITARFORMAPAGAMENTO", 0}},
       "Não é possível faturar o movimento sem editar condição de pagamento."},
      {"2.2.1", {}, "Código tem numeração inválida!"},
      {"1.1.01", {{"TIPONATUREZANOTA", "S"}}, "Tipo de Movimento do grupo 1 deve ser do tipo Entrada"},
      {"2.1.01", {{"TIPONATUREZANOTA", "E"}}, "Tipo de Movimento do grupo 2 deve ser do tipo Saída"},
      {"2.2.01", {{"CODCCUSTO", "1.001"}}, "Centro de Custo selecionado não permite lançamentos!"},
      {"2.2.01", {{"AJUSTESALDOFINANCEIRO", 1}}, "Movimento para ajuste de saldo financeiro deve ser do tipo '4'."},
      {"2.2.01",
       {{"HABILITAORCAMENTO", "S"}, {"TABBASEORCAMENTO", "V"}, {"EDICAOVEN1", "M"}},
       "Para utilizar o controle orçamentário o Funcº 1 deve ser editado."},
      {"2.2.01",
       {{"USARRATCCUIT", 1}, {"USARRATCCU", 0}},
       "Para utilizar o rateio por Centro de Custo do item é necessário habilitar o rateio do movimento!"},
      {"3.3.01", {{"DEVOLUCAO", 1}}, "Apenas movimentos de compra (tipo 1) ou de venda (tipo 2) podem ser devolução!"},
  };
  for (const Caso& c : casos) {
    // The cases share one loop, so the message is added to a failure to show which rule it came
    // from.
    SCOPED_TRACE(c.Mensagem);
    const QString cod = QString::fromLatin1(c.Cod);
    Novo(cod, c.Colunas);
    EXPECT_EQ(Erro([&] { Dm->Salva(); }), QString::fromUtf8(c.Mensagem));
    // The refused type is still being inserted; it is cancelled so that the next case begins with
    // a fresh row. The counts that follow read the database, so they show that the refusal itself
    // wrote nothing.
    Dm->TTMV->Cancel();
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT", "TTMVSERIE"})
      EXPECT_EQ(Conta(QLatin1String(t), cod), 0) << t;
  }
}

// Series are asked of last-level codes, by the mask's length; separation by lot and by
// grid together is refused and leaves the grid pair empty.
TEST_P(TipoMovDm, SeriesByMaskLengthAndSeparationPairs)
{
  // The mask now has seven characters. 4.1.001 fills it and must have a series, while 4.1.01, with
  // six, has become an intermediate level and is saved without one.
  Exec(QStringLiteral("UPDATE zPAR SET MASCCODTIPOMOV = '9.9.999'"));
  LimpaParametrosGerais();
  Novo(QStringLiteral("4.1.001"), {}, false);
  EXPECT_EQ(Erro([&] { Dm->Salva(); }), QStringLiteral("Nenhuma série foi informada para este tipo de movimento."));
  Dm->TTMV->Cancel();
  Novo(QStringLiteral("4.1.01"), {}, false);
  EXPECT_EQ(Erro([&] { Dm->Salva(); }), QString());
  EXPECT_EQ(Conta(QStringLiteral("TTMV"), QStringLiteral("4.1.01")), 1);

  // Back to six characters, so 2.2.01 is last-level again and Novo gives it a series; the refusal
  // that follows then concerns the separation and not a missing series.
  Exec(QStringLiteral("UPDATE zPAR SET MASCCODTIPOMOV = '9.9.99'"));
  LimpaParametrosGerais();
  // The lot takes positions 1 to 3 and the grid 4 to 5. They do not overlap, so the refusal comes
  // from having both and not from a clash of positions.
  Novo(QStringLiteral("2.2.01"),
       {{"POSINICIALCODLOTE", 1}, {"TAMCODLOTE", 3}, {"POSINICIALCODGRADE", 4}, {"TAMCODGRADE", 2}});
  EXPECT_EQ(Erro([&] { Dm->Salva(); }),
            QStringLiteral("Não é possível utilizar separação por Lote e Grade simultaneamente."));
  // The type is still open after the refusal, and the values are read from the data module: the
  // grid pair was emptied there and the lot length kept.
  EXPECT_EQ(Valor("POSINICIALCODGRADE"), QString());
  EXPECT_EQ(Valor("TAMCODGRADE"), QString());
  EXPECT_EQ(Valor("TAMCODLOTE"), QStringLiteral("3"));
}

// Silent corrections: a "3.2" type pays or receives with "3"; movement-tax rows go when
// the type stops using them, item-tax rows stay while it uses them.
TEST_P(TipoMovDm, SilentCorrections)
{
  // The type is given 1, and the save stores 3 without raising a message.
  Novo(QStringLiteral("3.2.01"), {{"PAGOURECLAN", "1"}});
  Dm->Salva();
  EXPECT_EQ(Le(QStringLiteral("SELECT PAGOURECLAN FROM TTMV WHERE CODTMV = '3.2.01'")), QStringLiteral("3"));

  // The type is written directly, with both kinds of taxes in use, so that the save below edits an
  // existing type and has tax rows to remove.
  InsereTipo(1, QStringLiteral("2.2.05"),
             {{QStringLiteral("USATRBMOV"), 1},
              {QStringLiteral("USATRBIT"), 1},
              {QStringLiteral("QUALTIPOUNID"), QStringLiteral("V")},
              {QStringLiteral("MASCARANUMEROMOV"), QStringLiteral("######")},
              {QStringLiteral("CODFRMBRUTO"), QStringLiteral("F0")},
              {QStringLiteral("CODFRMSUBTOTAL"), QStringLiteral("F0")},
              {QStringLiteral("CODFRMLIQUIDO"), QStringLiteral("F0")}});
  Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.05', 'A', 1)"));
  // Two taxes of the movement and two of the item, four rows in all, with sequence numbers that
  // start again at 1 for each level.
  for (const char* nivel : {"M", "I"})
    for (int i = 1; i <= 2; ++i)
      Exec(QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) "
                          "VALUES (1, '2.2.05', :1, :2, :3)"),
           {QLatin1String(nivel), i, QStringLiteral("T%1").arg(i)});
  // the type cache holds the type until the save empties it
  ASSERT_NE(CacheTMV()->GetTMV(QStringLiteral("2.2.05")), nullptr);
  // Reading the old value first is what gives the later check its meaning: without it the cache
  // would be filled after the save and would show 0 even if the save had not emptied it.
  EXPECT_EQ(CacheTMV()->GetTMV(QStringLiteral("2.2.05"))->Campo(QStringLiteral("USATRBMOV"))->GetAsInteger(), 1);
  Abre(QStringLiteral("2.2.05"));
  Dm->TTMV->Edit();
  Poe({{"USATRBMOV", 0}});
  Dm->Salva();
  EXPECT_EQ(CacheTMV()->GetTMV(QStringLiteral("2.2.05"))->Campo(QStringLiteral("USATRBMOV"))->GetAsInteger(), 0);
  EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TTRBTMV WHERE CODTMV = '2.2.05' AND ITEMOUMOVIMENTO = 'M'")),
            QStringLiteral("0"));
  EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TTRBTMV WHERE CODTMV = '2.2.05' AND ITEMOUMOVIMENTO = 'I'")),
            QStringLiteral("2"));
}

// A refusal after the header was written (the extension's bookkeeping dates) leaves no
// row anywhere, the accounting batch included; the corrected type is then written once,
// its new batch dated by the entry period.
TEST_P(TipoMovDm, SaveIsAllOrNothing)
{
  // The two ends of the entry period are kept as text, one under company 0 and the other under
  // company 1. The batch created below must carry both, so the lookup has to reach both companies.
  Exec(QStringLiteral("INSERT INTO CPARAM (CODCOLIGADA, ID, TEXTO) VALUES (0, 24, '2026-01-01')"));
  Exec(QStringLiteral("INSERT INTO CPARAM (CODCOLIGADA, ID, TEXTO) VALUES (1, 25, '2026-12-31')"));
  const QString cod = QStringLiteral("2.2.07");
  // Batch 77 does not exist yet, so a save has to create it. The type also asks for fiscal
  // bookkeeping but has no entry date, which is the rule that stops the first attempt.
  Novo(cod, {{"USAREVC", 1},
             {"CODLOTERATIUM", "77"},
             {"GERAESCRITURACAO", 1},
             {"EDICAOSAIDA", "E"},
             {"CODTDO", "NF"},
             {"EDICAODATALANCAMENTO", "N"}});
  EXPECT_EQ(Erro([&] { Dm->Salva(); }),
            QStringLiteral("Tipo de Movimento que gera Escrituração Fiscal deve possuir Data de Lançamento"));
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT", "TTMVSERIE"})
    EXPECT_EQ(Conta(QLatin1String(t), cod), 0) << t;
  // The batch is written on behalf of the type, so it must be undone together with it; a row left
  // here would be a batch without an owner.
  EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM CLOTE")), QStringLiteral("0"));

  // There is no Insert or Edit before this: after a refused save the data sets must still accept
  // values, so that the user can correct the type and save again.
  Poe({{"DATALANCAMENTO", "0"}});
  EXPECT_EQ(Erro([&] { Dm->Salva(); }), QString());
  // Exactly one row in each table: the attempt that failed must neither leave a duplicate behind
  // nor make the second one skip a table.
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT", "TTMVSERIE"})
    EXPECT_EQ(Conta(QLatin1String(t), cod), 1) << t;
  EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM CLOTE")), QStringLiteral("1"));
  auto lote = OpenSQLQueryDB(Db,
                             QStringLiteral("SELECT CODLOTE, DESCRICAO, INTEGRAAPLICACAO, DATAINICIAL, DATAFINAL "
                                            "FROM CLOTE WHERE CODCOLIGADA = 1"),
                             {});
  EXPECT_EQ(lote->Fields(0)->AsInteger(), 77);
  // The description is the name followed by the code in brackets. Novo named the type "Tipo
  // 2.2.07", hence the code appearing twice.
  EXPECT_EQ(lote->Fields(1)->AsString(), QStringLiteral("Tipo 2.2.07(2.2.07)"));
  EXPECT_EQ(lote->Fields(2)->AsString(), QStringLiteral("T"));
  EXPECT_EQ(lote->Fields(3)->AsDateTime().date(), QDate(2026, 1, 1));
  EXPECT_EQ(lote->Fields(4)->AsDateTime().date(), QDate(2026, 12, 31));
  lote->Close();

  // a batch of another application is refused; an unchanged code is not looked up again
  Exec(QStringLiteral("UPDATE CLOTE SET INTEGRAAPLICACAO = 'F'"));
  // The type already holds batch 77, which now belongs to another application. Saving with that
  // code untouched must pass.
  Abre(cod);
  Dm->TTMV->Edit();
  EXPECT_EQ(Erro([&] { Dm->Salva(); }), QString());
  Dm->TTMV->Edit();
  // The same batch placed in a field that did not have it is a change, so this time it is looked
  // up and refused.
  Poe({{"CODLOTEESTORNO", "77"}});
  EXPECT_EQ(Erro([&] { Dm->Salva(); }),
            QStringLiteral("Código do lote contábil já está em uso no QX RATIUM por outro sistema."));
  Dm->TTMV->Cancel();
}

// A formula that reads a value before the calculator makes it final refuses the save.
TEST_P(TipoMovDm, CalculationOrderRefusesTheSave)
{
  // FB is used for the gross total alone; the subtotal and net total keep F0, so the refusal can
  // come from no other formula.
  Exec(
      QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'FB', "
                     "'Bruto', 'MVL*2')"));
  Novo(QStringLiteral("2.2.08"), {{"CODFRMBRUTO", "FB"}});
  // Just the fixed heading is compared, since the message goes on after the line break.
  EXPECT_TRUE(Erro([&] { Dm->Salva(); }).startsWith(QStringLiteral("Referência circular nas fórmulas: \r\n")));
  EXPECT_EQ(Conta(QStringLiteral("TTMV"), QStringLiteral("2.2.08")), 0);
}

// The taxes of a type: a code repeated among rows not yet written is refused, the maximum
// silently stops an insert, and the rows numbered again after a deletion are saved so.
TEST_P(TipoMovDm, TaxesOfATypeSaved)
{
  // The type is saved before the taxes are added, as the test is about the tax rows and leaves the
  // header as it is.
  InsereTipo(1, QStringLiteral("2.2.05"),
             {{QStringLiteral("USATRBMOV"), 1},
              {QStringLiteral("QUALTIPOUNID"), QStringLiteral("V")},
              {QStringLiteral("MASCARANUMEROMOV"), QStringLiteral("######")},
              {QStringLiteral("CODFRMBRUTO"), QStringLiteral("F0")},
              {QStringLiteral("CODFRMSUBTOTAL"), QStringLiteral("F0")},
              {QStringLiteral("CODFRMLIQUIDO"), QStringLiteral("F0")}});
  Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.05', 'A', 1)"));
  Abre(QStringLiteral("2.2.05"));
  TQXSQuery* q = Dm->qTrbTmv;
  // Append, code, Post, as in the tax dialog; the posted rows reach TTRBTMV when Salva runs.
  auto inclui = [q](const char* Trb) {
    q->Append();
    q->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QLatin1String(Trb));
    q->Post();
  };
  inclui("ICMS");
  inclui("IPI");
  q->Append();
  // The repeated code is refused when the field is set, before any Post, so the user learns of it
  // on the spot. The row is still being inserted and has to be cancelled.
  EXPECT_EQ(Erro([&] { q->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("IPI")); }),
            QStringLiteral("Um Código de Tributo foi cadastrado com valor repetido!"));
  q->Cancel();
  inclui("PIS");
  Dm->Salva();
  // ICMS, IPI and PIS reach the maximum of 3 set in SetUp. The insert is stopped by EAbort, the
  // exception that shows no message, and the query must be back in browse state, with no half-open
  // row.
  EXPECT_THROW(q->Append(), EAbort);
  EXPECT_EQ(q->State(), dsBrowse);
  ASSERT_TRUE(q->Locate(QStringLiteral("CODTRB"), QStringLiteral("IPI")));
  // The rows were ICMS 1, IPI 2 and PIS 3. Without IPI there is a gap at 2, which RenumeraTributos
  // closes by giving PIS the number 2; the save then has to write that change along with the
  // deletion.
  q->Delete();
  Dm->RenumeraTributos();
  Dm->Salva();
  EXPECT_EQ(Le(QStringLiteral("SELECT CODTRB FROM TTRBTMV WHERE CODTMV = '2.2.05' AND NUMEROSEQUENCIAL = 2")),
            QStringLiteral("PIS"));
  EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM TTRBTMV WHERE CODTMV = '2.2.05'")), QStringLiteral("2"));
}

// Switching to long histories moves the short texts of the type's movements and items;
// switching back converts nothing.
TEST_P(TipoMovDm, HistoryConversion)
{
  // The history tables may be missing from the test schema. They hold the short and the long text
  // in separate columns, and the conversion moves a text from one to the other.
  if (!ExisteTabela(Db, QStringLiteral("TMOVHISTORICO")))
    Exec(
        QStringLiteral("CREATE TABLE TMOVHISTORICO (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, "
                       "HISTORICOCURTO VARCHAR(255), HISTORICOLONGO TEXT, PRIMARY KEY (CODCOLIGADA, IDMOV))"));
  if (!ExisteTabela(Db, QStringLiteral("TITMMOVHISTORICO")))
    Exec(
        QStringLiteral("CREATE TABLE TITMMOVHISTORICO (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, "
                       "NSEQITMMOV INTEGER NOT NULL, HISTORICOCURTO VARCHAR(255), HISTORICOLONGO TEXT, PRIMARY KEY "
                       "(CODCOLIGADA, IDMOV, NSEQITMMOV))"));
  // Two equal types with short histories: 2.2.05 is switched, and 2.2.06 stays as it is to show
  // that the conversion keeps to the type being saved.
  for (const char* t : {"2.2.05", "2.2.06"}) {
    InsereTipo(1, QLatin1String(t),
               {{QStringLiteral("TIPOHISTORICO"), 0},
                {QStringLiteral("QUALTIPOUNID"), QStringLiteral("V")},
                {QStringLiteral("MASCARANUMEROMOV"), QStringLiteral("######")},
                {QStringLiteral("CODFRMBRUTO"), QStringLiteral("F0")},
                {QStringLiteral("CODFRMSUBTOTAL"), QStringLiteral("F0")},
                {QStringLiteral("CODFRMLIQUIDO"), QStringLiteral("F0")}});
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)"),
         {QLatin1String(t)});
  }
  Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV) VALUES (1, 10, '2.2.05')"));
  Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV) VALUES (1, 11, '2.2.06')"));
  // The movement id is part of the texts, so one that ended up in the wrong row would be noticed.
  for (int id : {10, 11}) {
    Exec(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, :1, :2)"),
         {id, QStringLiteral("Venda %1").arg(id)});
    Exec(QStringLiteral("INSERT INTO TITMMOVHISTORICO (CODCOLIGADA, IDMOV, NSEQITMMOV, HISTORICOCURTO) VALUES (1, :1, "
                        "1, :2)"),
         {id, QStringLiteral("Chapa %1").arg(id)});
  }
  Abre(QStringLiteral("2.2.05"));
  Dm->TTMV->Edit();
  Poe({{"TIPOHISTORICO", 1}});
  // The save converts on the strength of these two members, which the test sets by hand: the flag
  // says that the kind of history changed and the code says for which type. The flag is cleared by
  // the save, so a later save does not convert again.
  Dm->HistoricoAlterado = true;
  Dm->CodTmvHistorico = QStringLiteral("2.2.05");
  Dm->Salva();
  EXPECT_FALSE(Dm->HistoricoAlterado);
  // A null joined to a text would make the whole result null, so a dash stands for it. "-|Venda
  // 10" therefore means an empty short column and the text in the long one.
  const QString cab = QStringLiteral(
      "SELECT COALESCE(HISTORICOCURTO, '-') || '|' || COALESCE(HISTORICOLONGO, '-') "
      "FROM TMOVHISTORICO WHERE IDMOV = :1");
  const QString item = QStringLiteral(
      "SELECT COALESCE(HISTORICOCURTO, '-') || '|' || COALESCE(HISTORICOLONGO, '-') "
      "FROM TITMMOVHISTORICO WHERE IDMOV = :1");
  EXPECT_EQ(Le(cab, {10}), QStringLiteral("-|Venda 10"));
  EXPECT_EQ(Le(item, {10}), QStringLiteral("-|Chapa 10"));
  // Movement 11 belongs to the other type and keeps its text in the short column.
  EXPECT_EQ(Le(cab, {11}), QStringLiteral("Venda 11|-"));
  EXPECT_EQ(Le(item, {11}), QStringLiteral("Chapa 11|-"));

  // Set by SQL, past the data module, so the type starts with long histories while its movement
  // still has a short text. The save below then goes from 1 to 0 with the flag raised.
  Exec(QStringLiteral("UPDATE TTMV SET TIPOHISTORICO = 1 WHERE CODTMV = '2.2.06'"));
  Abre(QStringLiteral("2.2.06"));
  Dm->TTMV->Edit();
  Poe({{"TIPOHISTORICO", 0}});
  Dm->HistoricoAlterado = true;
  Dm->CodTmvHistorico = QStringLiteral("2.2.06");
  Dm->Salva();
  // Even with the flag raised, the way back to short histories leaves the texts where they are.
  EXPECT_EQ(Le(cab, {11}), QStringLiteral("Venda 11|-"));
  EXPECT_EQ(Le(QStringLiteral("SELECT TIPOHISTORICO FROM TTMV WHERE CODTMV = '2.2.06'")), QStringLiteral("0"));
}

// Base codes and codes that begin others are kept; a deleted type leaves no row in any of
// its ten tables, and the other types keep theirs.
TEST_P(TipoMovDm, DeleteRemovesEveryRowOfTheType)
{
  // 2.1 is a base code and 1.1.01 begins the code 1.1.010, so both must be kept. 2.2.05 can be
  // deleted, and 2.2.06 is there to show that its neighbours are not touched.
  for (const char* t : {"2.1", "1.1.01", "1.1.010", "2.2.05", "2.2.06"}) {
    const QString cod = QLatin1String(t);
    // This supplies the header, item and extension rows, and the seven inserts that follow fill
    // the remaining tables. The loops below rely on one row per type in each of the ten.
    InsereTipo(1, cod);
    Exec(QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES "
                        "(1, :1, 'M', 1, 'ICMS')"),
         {cod});
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)"), {cod});
    Exec(QStringLiteral("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO) VALUES (1, :1, 'ANA')"), {cod});
    Exec(QStringLiteral("INSERT INTO TSTATUSLOTEPRDTMV (CODCOLIGADA, IDSTATUS, CODTMV) VALUES (1, 1, :1)"), {cod});
    Exec(QStringLiteral("INSERT INTO TTMVTIPODOC (CODCOLIGADA, CODTMV, CODTDO) VALUES (1, :1, 'NF')"), {cod});
    Exec(QStringLiteral("INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, :1, '2.2.06')"),
         {cod});
    Exec(QStringLiteral("INSERT INTO ZFORMULATMV (CODCOLIGADA, CODTMV, CODFORMULA) VALUES (1, :1, 'F1')"), {cod});
  }
  const struct {
    const char* Cod;
    const char* Mensagem;
  } recusas[] = {{"2.1", "Tipo de Movimento  não pode ser excluído."},
                 {"1.1.01", "Tipo de Movimento Analítico não pode ser excluído."}};
  // The rows are counted after the refusal as well, because a check made after part of the
  // deletion would give the right message and still lose data.
  for (const auto& r : recusas) {
    Abre(QLatin1String(r.Cod));
    EXPECT_EQ(Erro([&] { Dm->Exclui(); }), QString::fromUtf8(r.Mensagem));
    for (const char* t : kTmvDezTabelas)
      EXPECT_EQ(Conta(QLatin1String(t), QLatin1String(r.Cod)), 1) << t;
  }
  Abre(QStringLiteral("2.2.05"));
  Dm->Exclui();
  // The two counts work together: 0 for the deleted type shows that no table was forgotten, and 1
  // for the neighbour shows that no deletion ran without the type code.
  for (const char* t : kTmvDezTabelas) {
    EXPECT_EQ(Conta(QLatin1String(t), QStringLiteral("2.2.05")), 0) << t;
    EXPECT_EQ(Conta(QLatin1String(t), QStringLiteral("2.2.06")), 1) << t;
  }
}

// More than two decimals for taxes: a type whose items select natures is saved with one
// warning about rounding in fiscal bookkeeping.
TEST_P(TipoMovDm, DecimalPlacesWarning)
{
  // SetUp gives taxes 2 decimals, at which the warning does not apply; 4 is above that limit.
  Exec(QStringLiteral("UPDATE zPAR SET NUMDECTRIBUTOS = 4"));
  LimpaParametrosGerais();
  // The two columns make the items select their nature, the other half of the condition for the
  // warning.
  Novo(QStringLiteral("2.2.09"), {{"EDICAONATUREZA", "E"}, {"EDITANATIT", 1}});
  // The script answers the message box in place of a user, so it has to exist and know its answer
  // before Salva is called.
  qxui::Script s;
  s.Answer(mrOk, QStringLiteral("Para que não haja problemas de arredondamento \r\ndurante a escrituração"));
  // The warning informs and does not refuse: after the answer the save goes on, with no error and
  // with the type written.
  EXPECT_EQ(Erro([&] { Dm->Salva(); }), QString());
  EXPECT_EQ(s.Shown().size(), 1);
  EXPECT_EQ(Conta(QStringLiteral("TTMV"), QStringLiteral("2.2.09")), 1);
}

QX_INSTANTIATE_DB_TEST(TipoMovDm);

}  // namespace
