/*
 * Drives TMovimentoServ through a TdmMovimentoServTeste module on a test database: a test seeds
 * rows with SQL, works the service and the module's datasets, then checks fields, dataset states,
 * messages or stored rows. MovimentoServDb supplies two branches and a sale type with rights; two
 * fixtures derive from it, one adding a movement with items in processing mode, the other the
 * registries that the listing SQL joins. Rows, type settings and rights are written before the set
 * that depends on them is opened, and an insert ends with the dataset's Cancel followed by the
 * service's Cancelar. One plain test checks the name qualifying function without a database.
 */
#include "MovimentoServFixture.h"
#include "MDCacheTMV.h"
#include "MDFinanceiro.h"
#include "MDServicosOutrosModulos.h"
#include "QXSGeneralForms.h"
#include "db/StoredProcRegistry.h"
#include "core/Exception.h"

namespace {

using movservfixture::TdmMovimentoServTeste;

// Base fixture of the database tests. Branch 1 (ES) and branch 2 (MG) have a NOME and a
// NOMEFANTASIA that differ, so a test can tell which column a name was read from.
class MovimentoServDb : public MovimentoServSession {
protected:
  void SetUp() override
  {
    // The base session comes first because the Exec calls below need its database, and the module
    // comes last, once the branches, the type and its rights are stored.
    MovimentoServSession::SetUp();
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Pedra Azul Matriz "
        "SA', 'Matriz', 'ES')");
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 2, 'Pedra Azul Serra "
        "SA', 'Serra', 'MG')");
    Tipo(QStringLiteral("2.1.01"), {{"NOME", QStringLiteral("Venda de chapas")}});
    TodosDireitos(QStringLiteral("2.1.01"));
    Modulo = std::make_unique<TdmMovimentoServTeste>();
  }
  void TearDown() override
  {
    // Reverse order of SetUp: the module goes while the session still exists, then the shared
    // datasets are closed, and the base fixture is torn down last.
    Modulo.reset();
    CloseSharedDataSets();
    MovimentoServSession::TearDown();
  }
  // Borrowed pointer, valid only while Modulo lives; after the reset in TearDown it must not be
  // used.
  TMovimentoServ* S() const { return Modulo->Serv(); }
  std::unique_ptr<TdmMovimentoServTeste> Modulo;
};

// Reads branch 1 under the default parameters and branch 2 after CAMPODESCFILIAL becomes 'N', so
// the same getter is seen returning NOMEFANTASIA first and NOME afterwards.
TEST_P(MovimentoServDb, BranchNameAndStateFollowTheParameter)
{
  S()->SetCodFilial(1);
  EXPECT_EQ(S()->GetNomeFilial(), QStringLiteral("Matriz"));
  EXPECT_EQ(S()->GetEstadoFilial(), QStringLiteral("ES"));
  // The parameter changes before the branch does, so the name fetched for branch 2 is the first
  // one read under the new setting.
  Parametros(QStringLiteral("CAMPODESCFILIAL = 'N'"));
  S()->SetCodFilial(2);
  EXPECT_EQ(S()->GetNomeFilial(), QStringLiteral("Pedra Azul Serra SA"));
  EXPECT_EQ(S()->GetEstadoFilial(), QStringLiteral("MG"));
  // a branch that does not exist leaves both empty
  S()->SetCodFilial(9);
  // The code is kept even though no such branch exists; the name and state of branch 2 must not
  // linger beside it.
  EXPECT_EQ(S()->GetCodFilial(), 9);
  EXPECT_TRUE(S()->GetNomeFilial().isEmpty());
  EXPECT_TRUE(S()->GetEstadoFilial().isEmpty());
}

// AberturasCabecalho counts the openings of the header set. The test follows it through 1, 2, 2,
// 3, 3, 4, 4 to tell a real reopening from a call that only moves the cursor or does nothing.
TEST_P(MovimentoServDb, OpeningReopensOnlyWhenTypeBranchOrFilterChange)
{
  InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  InsereMovimento(11, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  // Movement 12 has the type of the others but belongs to branch 2, so it separates the branch
  // condition from the filter.
  InsereMovimento(12, QStringLiteral("2.1.01"), {{"CODFILIAL", 2}});

  // the default filter selects nothing
  EXPECT_EQ(S()->GetFiltroMov(), QStringLiteral("(CODCOLIGADA IS NULL)"));
  // This call passes no filter, so the default one stays in force: the header opens and counts as
  // an opening, yet holds no rows.
  S()->AbreMovimentosTipoFilial(QStringLiteral("2.1.01"), 1);
  EXPECT_TRUE(Modulo->TMov()->IsEmpty());
  EXPECT_EQ(S()->GetNomeTmv(), QStringLiteral("Venda de chapas"));
  EXPECT_EQ(Modulo->AberturasCabecalho, 1);

  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV >= 10"));
  // Two rows and not three: movement 12 also satisfies IDMOV >= 10, but the set is limited to
  // branch 1 as well.
  EXPECT_EQ(Modulo->TMov()->RecordCount(), 2);
  EXPECT_EQ(Modulo->AberturasCabecalho, 2);
  // the same arguments again: nothing reopens; forced: it does
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV >= 10"));
  EXPECT_EQ(Modulo->AberturasCabecalho, 2);
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, true, QStringLiteral("TMOV.IDMOV >= 10"));
  EXPECT_EQ(Modulo->AberturasCabecalho, 3);

  // a movement of the open set only moves the cursor and keeps the filter
  S()->AbreMovimento(11);
  EXPECT_EQ(Modulo->Cab("IDMOV")->AsInteger(), 11);
  // Still 3, which proves that movement 11 was reached inside the open set and not through a new
  // query.
  EXPECT_EQ(Modulo->AberturasCabecalho, 3);
  EXPECT_EQ(S()->GetFiltroMov(), QStringLiteral("TMOV.IDMOV >= 10"));

  // one of another branch opens its own set
  S()->AbreMovimento(12);
  EXPECT_EQ(Modulo->AberturasCabecalho, 4);
  EXPECT_EQ(S()->GetCodFilial(), 2);
  // The old filter would have matched movement 12 too, but it is replaced by one on the single id,
  // so the set holds exactly that row.
  EXPECT_EQ(S()->GetFiltroMov(), QStringLiteral("TMOV.IDMOV = 12"));
  EXPECT_EQ(Modulo->TMov()->RecordCount(), 1);
  EXPECT_EQ(Modulo->Cab("IDMOV")->AsInteger(), 12);

  // an unknown id raises and leaves the set as it was
  EXPECT_EQ(Erro([&] { S()->AbreMovimento(999); }), QStringLiteral("Movimento Id. 999 não encontrado!"));
  // The lookup has to fail before anything is closed or replaced; otherwise the user would lose
  // the movement on screen after a mistyped id.
  EXPECT_EQ(Modulo->Cab("IDMOV")->AsInteger(), 12);
  EXPECT_EQ(Modulo->AberturasCabecalho, 4);
}

// Switching the mode on with no type chosen makes the service pick one by the CONSULTAR right. The
// second half checks which satellites open and close with the mode.
TEST_P(MovimentoServDb, ProcessingModeNeedsATypeTheUserMayConsult)
{
  // Withdraws the right on the one type seeded so far, which leaves no type to choose from.
  Exec("UPDATE TUSRTMV SET CONSULTAR = 0");
  EXPECT_EQ(Erro([&] { S()->SetModoProcessamento(true); }),
            QStringLiteral("Não existe tipo de movimento válido para esta coligada!"));
  // The refusal comes before the header is opened, so a failed switch leaves no half-open module
  // behind.
  EXPECT_FALSE(Modulo->TMov()->Active());

  Tipo(QStringLiteral("2.1.02"));
  // Type 2.1.01 still has CONSULTAR at 0, so picking 2.1.02 shows that the right decides and not
  // the order of the codes.
  InsereDireitos(QStringLiteral("2.1.02"), {{"CONSULTAR", 1}});
  S()->SetCodFilial(1);
  S()->SetModoProcessamento(true);
  EXPECT_EQ(S()->GetCodTmv(), QStringLiteral("2.1.02"));
  EXPECT_TRUE(Modulo->TMov()->Active());
  // The header is active yet empty because no filter was set, and the default one selects nothing.
  EXPECT_TRUE(Modulo->TMov()->IsEmpty());
  // with a type chosen, switching it on opens the satellites of the type
  S()->SetModoProcessamento(false);
  EXPECT_FALSE(Modulo->TItmMov()->Active());
  S()->SetModoProcessamento(true);
  EXPECT_TRUE(Modulo->TItmMov()->Active());
  EXPECT_TRUE(Modulo->DataSet(mcTTrbMov)->Active());
  // Which satellites open depends on the type: this test never sets USARRATCCUIT, and the
  // apportionment set stays closed while the items and taxes open.
  EXPECT_FALSE(Modulo->DataSet(mcTItmMovRatCCu)->Active());
  S()->SetModoProcessamento(false);
  EXPECT_FALSE(Modulo->TItmMov()->Active());
  EXPECT_FALSE(Modulo->DataSet(mcTTrbMov)->Active());
}

// The item locates answer with true or false, while the tax locates raise with the tax, item and
// movement in the message. Callers must therefore treat the two kinds differently.
TEST_P(MovimentoServDb, LocatesAreExactAndTaxesRaiseWhenAbsent)
{
  InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD) VALUES (1, 10, 1, 1, 7)");
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD) VALUES (1, 10, 2, 2, 8)");
  // A tax row with NSEQITMMOV 0 belongs to the header; the next one carries item number 2 and
  // belongs to that item.
  Exec("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB) VALUES (1, 10, 0, 'ICMS')");
  Exec("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB) VALUES (1, 10, 2, 'IPI')");
  S()->SetCodFilial(1);
  S()->SetModoProcessamento(true);
  S()->AbreMovimento(10);
  ASSERT_TRUE(S()->GetModoProcessamento());
  // The satellites are closed and opened again once movement 10 is current, so that they hold its
  // rows before the locates run.
  Modulo->TItmMov()->Close();
  Modulo->TItmMov()->Open();
  Modulo->DataSet(mcTTrbMov)->Close();
  Modulo->DataSet(mcTTrbMov)->Open();
  Modulo->DataSet(mcTTrbItmMov)->Close();
  Modulo->DataSet(mcTTrbItmMov)->Open();

  EXPECT_TRUE(S()->LocalizaItemProduto(10, 8));
  // Found by product 8, which is on the second item; the check on NSEQITMMOV proves that the
  // cursor really moved there.
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 2);
  EXPECT_TRUE(S()->LocalizaItem(10, 1));
  EXPECT_FALSE(S()->LocalizaItem(10, 5));
  // The failed search for item 5 left the cursor on item 1. Code that ignores the false result
  // would go on working with that earlier item.
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 1);

  // Erro gives the message of the exception raised inside the call, so an empty text means that
  // the call succeeded.
  EXPECT_EQ(Erro([&] { S()->LocalizaTributoMov(10, QStringLiteral("ICMS")); }), QString());
  // header taxes only: the item's IPI is not one
  EXPECT_EQ(Erro([&] { S()->LocalizaTributoMov(10, QStringLiteral("IPI")); }),
            QStringLiteral("Tributo IPI do movimento Id. 10 não encontrado!"));
  // item taxes follow the current item
  EXPECT_EQ(Erro([&] { S()->LocalizaTributoItem(10, 1, QStringLiteral("IPI")); }),
            QStringLiteral("Tributo IPI do Item 1 do movimento Id. 10 não encontrado!"));
  // Item 2 has to be current before its taxes are searched, since the item tax set shows the rows
  // of the current item only.
  ASSERT_TRUE(S()->LocalizaItem(10, 2));
  EXPECT_EQ(Erro([&] { S()->LocalizaTributoItem(10, 2, QStringLiteral("IPI")); }), QString());
}

// Inserting in the header set is enough to give the movement its id, tax rows and fiscal row; the
// test writes none of them. It then cancels and inserts again to follow the numbering.
TEST_P(MovimentoServDb, NewMovementTakesIdTaxesAndFiscalRow)
{
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB) VALUES (1, 'ICMS')");
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB) VALUES (1, 'IPI')");
  // ITEMOUMOVIMENTO separates the two taxes of the type: 'M' makes ICMS a movement tax, while the
  // 'I' on the IPI row below makes that one an item tax.
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, ALIQUOTATRIBUTO, "
      "SITTRIBUTARIA) VALUES (1, '2.1.01', 'M', 1, 'ICMS', 12, '00')");
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '2.1.01', "
      "'I', 1, 'IPI')");
  AtualizaTipo(QStringLiteral("USATRBMOV = 1"), QStringLiteral("2.1.01"));
  S()->SetCodFilial(1);
  // No movement has id 0, so this filter opens an empty set of the right type and branch, ready
  // for an insert. Other tests below use it in the same way.
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV = 0"));
  S()->SetModoProcessamento(true);

  Modulo->TMov()->Insert();
  const int id = Modulo->Cab("IDMOV")->AsInteger();
  EXPECT_GT(id, 0);
  EXPECT_EQ(Modulo->Cab("CODCOLIGADA")->AsInteger(), 1);
  // The integration id starts out equal to the movement's own id.
  EXPECT_EQ(Modulo->Cab("IDINTEGRACAO")->AsInteger(), id);
  EXPECT_TRUE(S()->Incluindo());
  // one row per movement tax, none for the item tax
  TDataSet* trb = Modulo->DataSet(mcTTrbMov);
  // Stops the test here if the count is wrong, because the field checks below read the current
  // row.
  ASSERT_EQ(trb->RecordCount(), 1);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("CODTRB"))->AsString(), QStringLiteral("ICMS"));
  EXPECT_EQ(trb->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(), 0);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), id);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("EDITADO"))->AsInteger(), 0);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("SITTRIBUTARIA"))->AsString(), QStringLiteral("00"));
  TDataSet* fiscal = Modulo->DataSet(mcTMovFiscal);
  ASSERT_EQ(fiscal->RecordCount(), 1);
  EXPECT_EQ(fiscal->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), id);
  EXPECT_EQ(fiscal->FieldByName(QStringLiteral("OPERACAOCONSUMIDORFINAL"))->AsInteger(), 0);
  EXPECT_EQ(fiscal->FieldByName(QStringLiteral("OPERACAOPRESENCIAL"))->AsInteger(), 9);
  EXPECT_EQ(fiscal->FieldByName(QStringLiteral("CONTRIBUINTECREDENCIADO"))->AsInteger(), 0);
  EXPECT_FALSE(fiscal->FieldByName(QStringLiteral("DATAINICIOCREDITO"))->IsNull());
  // With no item yet, the item numbering starts at 1.
  EXPECT_EQ(S()->ProximoNSeqItmMov(), 1);

  // a second movement gets the next id
  Modulo->TMov()->Cancel();
  // The dataset's Cancel alone is not the end of an insert: Cancelar must follow, after which
  // Incluindo is false and the tax rows made for the movement are gone.
  S()->Cancelar();
  EXPECT_FALSE(S()->Incluindo());
  EXPECT_TRUE(trb->IsEmpty());
  Modulo->TMov()->Insert();
  // The id of the cancelled movement is not handed out again, so gaps in the numbering are normal.
  EXPECT_EQ(Modulo->Cab("IDMOV")->AsInteger(), id + 1);
}

// Without INCLUIR the insert raises, and it must do so before it changes the service's state or
// takes a number.
TEST_P(MovimentoServDb, NewMovementNeedsTheInsertRight)
{
  Exec("UPDATE TUSRTMV SET INCLUIR = 0");
  S()->SetCodFilial(1);
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV = 0"));
  EXPECT_FALSE(Erro([&] { Modulo->TMov()->Insert(); }).isEmpty());
  EXPECT_FALSE(S()->Incluindo());
  // The counter row for IDMOV was never created, so the refused insert did not use up an id.
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM GAUTOINC WHERE CODAUTOINC = 'IDMOV'"), {}, 0).toInt(), 0);
}

// Blank text must leave both the history and its MODIFICADO flag alone; real text is joined to
// what is there with a line break and sets the flag.
TEST_P(MovimentoServDb, HistoryLineAppendsOnlyNonBlankText)
{
  TDataSet* h = Modulo->DataSet(mccdsHSTMOV);
  h->Append();
  // Starts from a known false, so that a later true can come only from AcrescentaHistorico.
  h->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(false);
  h->Post();
  S()->AcrescentaHistorico(QStringLiteral("   "));
  EXPECT_FALSE(h->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
  S()->AcrescentaHistorico(QStringLiteral("Primeira"));
  S()->AcrescentaHistorico(QStringLiteral("Segunda"));
  // The break stands between the two texts only: none before the first line and none after the
  // last.
  EXPECT_EQ(h->FieldByName(QStringLiteral("HISTORICO"))->AsString(), QStringLiteral("Primeira\r\nSegunda"));
  EXPECT_TRUE(h->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
}

// Installs a counting generator in place of the financial one, then inserts and cancels a movement
// to see that its state is cleared once.
TEST_P(MovimentoServDb, CancelClearsTheFinancialGenerator)
{
  // The generator is handed over as a unique_ptr, so the test cannot inspect it later. It counts
  // through a reference to a local variable of the test instead.
  struct Gerador : TFinanceiro {
    explicit Gerador(int& Limpezas) : FLimpezas(Limpezas) {}
    void Limpa() override { ++FLimpezas; }
    int& FLimpezas;
  };
  int limpezas = 0;
  // The factory has to be in place before the service that uses it is created. Modulo already
  // exists since SetUp, so the test builds a module of its own below.
  InstalaFinanceiro([&] { return std::make_unique<Gerador>(limpezas); });
  // Declared before modulo and hence destroyed after it: the module is gone by the time the
  // factory, which refers to the local counter, is taken out.
  struct Restaura {
    ~Restaura() { InstalaFinanceiro(nullptr); }
  } restaura;
  TdmMovimentoServTeste modulo;
  modulo.Serv()->SetCodFilial(1);
  modulo.Serv()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV = 0"));
  modulo.TMov()->Insert();
  modulo.TMov()->Cancel();
  modulo.Serv()->Cancelar();
  // Exactly one clearing for the whole sequence; the dataset's Cancel and the service's Cancelar
  // must not add up to two.
  EXPECT_EQ(limpezas, 1);
}

// Runs LoteBloqueiaAlteracao over combinations of batch, printed flag and the ALTERARDEPOISIMP
// right. The order of the conditions matters: the batch is looked at before the right.
TEST_P(MovimentoServDb, PrintedBatchesAndMovementsLockChanges)
{
  // Batch 1 is not printed and batch 2 is; no batch 9 exists, which one of the cases relies on.
  Exec("INSERT INTO TLOT (CODCOLIGADA, IDLOT, MOVIMPRESSO, DOCIMPRESSO) VALUES (1, 1, 0, 0)");
  Exec("INSERT INTO TLOT (CODCOLIGADA, IDLOT, MOVIMPRESSO, DOCIMPRESSO) VALUES (1, 2, 1, 0)");
  // With no batch, a printed movement is free even without the right. A missing or printed batch
  // locks an unprinted movement even with the right. The right counts only when the batch exists
  // and is not printed: a printed movement in batch 1 is locked at 0 and free at 1.
  const struct {
    const char* Descricao;
    QVariant IdLot;
    int MovImpresso;
    int AlterarDepoisImp;
    bool Bloqueia;
  } casos[] = {
      {"no batch", QVariant(), 1, 0, false},
      {"a batch that does not exist", 9, 0, 1, true},
      {"a printed batch", 2, 0, 1, true},
      {"a printed movement without the right", 1, 1, 0, true},
      {"a printed movement with the right", 1, 1, 1, false},
      {"a movement not printed", 1, 0, 0, false},
  };
  S()->SetCodFilial(1);
  int id = 100;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Descricao);
    // The right is rewritten before the movement is opened, so the opening and the check both see
    // the value of this case.
    Exec("UPDATE TUSRTMV SET ALTERARDEPOISIMP = :1", {c.AlterarDepoisImp});
    // A fresh id for every case, 101 to 106, so that no case meets a movement opened by an earlier
    // one.
    InsereMovimento(++id, QStringLiteral("2.1.01"),
                    {{"CODFILIAL", 1}, {"IDLOT", c.IdLot}, {"MOVIMPRESSO", c.MovImpresso}, {"DOCIMPRESSO", 0}});
    S()->AbreMovimento(id);
    EXPECT_EQ(S()->LoteBloqueiaAlteracao(), c.Bloqueia);
  }
}

// Covers two separate rules: an insert copies payment condition and carrier from the type, and
// MarcaMovAlterado puts the header into edit state only while marking is permitted.
TEST_P(MovimentoServDb, NewMovementTakesTheTypeDefaultsAndMarksNothingWhenSwitchedOff)
{
  // The defaults are stored together with the EDICAO settings of the same fields, before the set
  // is opened.
  AtualizaTipo(QStringLiteral("EDICAOCONDPGTO = 'E', CODCPG = 'T30', EDICAOTRANSP = 1, CODTRA = 'TR1'"),
               QStringLiteral("2.1.01"));
  S()->SetCodFilial(1);
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV = 0"));
  Modulo->TMov()->Insert();
  EXPECT_EQ(Modulo->Cab("CODCPG")->AsString(), QStringLiteral("T30"));
  EXPECT_EQ(Modulo->Cab("CODTRA")->AsString(), QStringLiteral("TR1"));
  Modulo->TMov()->Cancel();

  InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  S()->AbreMovimento(10);
  S()->SetPermiteMarcarAlterado(false);
  S()->MarcaMovAlterado();
  // Marking was switched off, so the header is still only being browsed; the same call below, with
  // marking on, is what starts the edit.
  EXPECT_EQ(Modulo->TMov()->State(), dsBrowse);
  S()->SetPermiteMarcarAlterado(true);
  S()->MarcaMovAlterado();
  EXPECT_EQ(Modulo->TMov()->State(), dsEdit);
}

// Datasets are shared by counting their users. The test lets the two users release in both orders,
// and the set may close only when the count falls to 0.
TEST_P(MovimentoServDb, DatasetsSharedWithAnotherUserStayOpenUntilTheLastRelease)
{
  S()->SetCodFilial(1);
  S()->AbreMovimentosTipoFilial(QStringLiteral("2.1.01"), 1);
  TDataSet* itens = Modulo->TItmMov();
  // another user of the item dataset
  ActivateDataSets({itens});
  S()->SetModoProcessamento(true);
  // One use is held by this test and one by the processing mode.
  EXPECT_EQ(SharedDataSetCount(itens), 2);
  S()->SetModoProcessamento(false);
  EXPECT_TRUE(itens->Active());
  EXPECT_EQ(SharedDataSetCount(itens), 1);
  // Second round, in the other order: the test lets go first, and it is switching the mode off
  // that closes the set.
  S()->SetModoProcessamento(true);
  DeactivateDataSets({itens});
  EXPECT_TRUE(itens->Active());
  S()->SetModoProcessamento(false);
  EXPECT_FALSE(itens->Active());
  EXPECT_EQ(SharedDataSetCount(itens), 0);
}

// The first optional table of entries in use.
class MovServTabela1 : public TParametrosFinanceirosPadrao {
public:
  // Optional tables are numbered from 1, so this turns on the first and leaves the others off.
  bool UsaTabelaOpcional(int N) const override { return N == 1; }
};

// The module's financial parameters put back when the test ends.
struct MovServParametrosFinanceiros {
  // Installs the parameters for as long as the object lives. The destructor also runs when an
  // assertion leaves the test early, so the replacement does not reach the next test.
  explicit MovServParametrosFinanceiros(std::shared_ptr<IParametrosFinanceiros> P)
  {
    InstalaParametrosFinanceiros(std::move(P));
  }
  ~MovServParametrosFinanceiros() { InstalaParametrosFinanceiros(nullptr); }
};

// One row of the customer defaults table: the type, what the header and registry hold beforehand,
// and the header values expected afterwards.
struct CasoPadrao {
  const char* Descricao;
  const char* CodTmv;
  bool Sobrepor;
  const char* CodCpgAntes;  // nullptr: empty
  // Branch stored in the FCFODEF row; the header is always of branch 1, so 2 means a department of
  // another branch.
  int FilialFcfo;
  const char* CodCpg;  // nullptr: stays empty
  double Desconto;
  const char* Departamento;  // nullptr: stays empty
};

// Each case writes one FCFODEF row, inserts a movement for customer C1 and applies the defaults.
// The type's family picks the columns, and SOBREPORVALCOMDEFAULT decides about a condition already
// filled.
TEST_P(MovimentoServDb, CustomerDefaultsByTypeFamilyAndOverride)
{
  // The row offers conditions P1 and V1 and discounts 5 and 3. Type 2.1.01 takes V1 and 5, 1.1.01
  // takes P1 and 3, and 3.1.01 takes no condition but still the 5. A header that already has X1
  // keeps it, unless overriding is on, when V1 replaces it.
  const CasoPadrao casos[] = {
      {"sale takes the sales condition", "2.1.01", false, nullptr, 1, "V1", 5, "D1"},
      {"purchase takes the purchase condition and discount", "1.1.01", false, nullptr, 1, "P1", 3, "D1"},
      {"transfer takes no condition", "3.1.01", false, nullptr, 1, nullptr, 5, "D1"},
      {"a filled condition stays", "2.1.01", false, "X1", 1, "X1", 5, "D1"},
      {"overriding replaces a filled condition", "2.1.01", true, "X1", 1, "V1", 5, "D1"},
      {"a department of another branch is not taken", "2.1.01", false, nullptr, 2, "V1", 5, nullptr},
  };
  for (const char* t : {"1.1.01", "3.1.01"}) {
    Tipo(QString::fromLatin1(t));
    TodosDireitos(QString::fromLatin1(t));
  }
  // No type code is passed here, since the three types used by the cases need the same settings.
  AtualizaTipo(QStringLiteral(
      "EDICAOCONDPGTO = 'E', EDICAODESCMOV = 1, TIPODESCMOV = 'P', EDICAOTRANSP = 1, EDICAODEPARTAMENTO = 1"));
  S()->SetCodFilial(1);
  for (const CasoPadrao& c : casos) {
    SCOPED_TRACE(c.Descricao);
    // Leaves a single row for C1, so that the branch of an earlier case cannot influence this one.
    Exec("DELETE FROM FCFODEF");
    Exec(
        "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODCPG, CODCPGVENDA, PERCENTUALDESC, PERCDESCCOMPRA, "
        "CODTRA, CODDEPARTAMENTO, CODFILIAL) VALUES (1, 1, 'C1', 'P1', 'V1', 5, 3, 'T1', 'D1', :1)",
        {c.FilialFcfo});
    Parametros(QStringLiteral("SOBREPORVALCOMDEFAULT = %1").arg(c.Sobrepor ? 1 : 0));
    S()->AbreMovimentos(QString::fromLatin1(c.CodTmv), 1, false, QStringLiteral("TMOV.IDMOV = 0"));
    Modulo->TMov()->Insert();
    // Branch and customer are filled first: they say which FCFODEF row applies and whether its
    // department may be taken.
    Modulo->Cab("CODFILIAL")->SetAsInteger(1);
    Modulo->Cab("CODCOLCFO")->SetAsInteger(1);
    Modulo->Cab("CODCFO")->SetAsString(QStringLiteral("C1"));
    if (c.CodCpgAntes)
      Modulo->Cab("CODCPG")->SetAsString(QString::fromLatin1(c.CodCpgAntes));
    S()->AplicaPadroesTabela(QStringLiteral("FCFODEF"));
    // Compared as a variant, so an untouched field must be null and not just an empty text.
    EXPECT_EQ(Modulo->Cab("CODCPG")->AsVariant(), c.CodCpg ? QVariant(QString::fromLatin1(c.CodCpg)) : QVariant());
    EXPECT_DOUBLE_EQ(Modulo->Cab("PERCENTUALDESC")->AsFloat(), c.Desconto);
    EXPECT_EQ(Modulo->Cab("CODTRA")->AsString(), QStringLiteral("T1"));
    EXPECT_EQ(Modulo->Cab("CODDEPARTAMENTO")->AsVariant(),
              c.Departamento ? QVariant(QString::fromLatin1(c.Departamento)) : QVariant());
    // Both cancels are needed before the next case, which changes the parameter and inserts into a
    // set that is no longer in insert state.
    Modulo->TMov()->Cancel();
    S()->Cancelar();
  }
}

// The TRPR defaults reach the optional table in use but not the payment condition, although the
// type has EDICAOCONDPGTO set, and they do not replace a value already there.
TEST_P(MovimentoServDb, RepresentativeDefaultsFillOnlyTheOptionalTables)
{
  // The guard needs a name: an unnamed temporary would put the parameters back at the end of this
  // statement.
  const MovServParametrosFinanceiros tabelas(std::make_shared<MovServTabela1>());
  AtualizaTipo(QStringLiteral("EDICAOCONDPGTO = 'E', EDICAOTB1PCNMOV = 1"));
  Exec("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, DESCRICAO) VALUES (1, 'TAB1', 'Tabela Um')");
  Exec("INSERT INTO TRPR (CODCOLIGADA, CODRPR, CODTB1PCN) VALUES (1, 'R1', 'TAB1')");
  S()->SetCodFilial(1);
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV = 0"));
  Modulo->TMov()->Insert();
  Modulo->Cab("CODRPR")->SetAsString(QStringLiteral("R1"));
  S()->AplicaPadroesTabela(QStringLiteral("TRPR"));
  EXPECT_EQ(Modulo->Cab("CODTB1PCN")->AsString(), QStringLiteral("TAB1"));
  EXPECT_TRUE(Modulo->Cab("CODCPG")->IsNull());
  // a table already filled keeps its value
  Modulo->Cab("CODTB1PCN")->SetAsString(QStringLiteral("OUTRA"));
  S()->AplicaPadroesTabela(QStringLiteral("TRPR"));
  EXPECT_EQ(Modulo->Cab("CODTB1PCN")->AsString(), QStringLiteral("OUTRA"));
}

// A movement of the type with three items, opened in processing mode.
class MovimentoServItensDb : public MovimentoServDb {
protected:
  // Builds on the base SetUp, then stores products, type settings and the movement with its
  // satellites before anything is opened. The tests thus start on the first of three items.
  void SetUp() override
  {
    MovimentoServDb::SetUp();
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, USANUMSERIE) VALUES (1, 7, '01.001', "
        "'Chapa', 1)");
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, USANUMSERIE) VALUES (1, 8, '01.002', "
        "'Bloco', 0)");
    // These switches must be stored before the mode is turned on, because the type decides which
    // satellites open.
    AtualizaTipo(QStringLiteral("USARRATDEPIT = 1, USARRATCCUIT = 1, ACEITANUMSERIE = 1"), QStringLiteral("2.1.01"));
    AtualizaTipo(QStringLiteral("CADASTRAUNID = 1"), QStringLiteral("2.1.01"));
    InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}, {"CODLOC", "01"}});
    // Columns are NSEQITMMOV, NUMEROSEQUENCIAL and IDPRD. The key jumps from 2 to 5 while the
    // display number runs 1, 2, 3, so a test can tell highest key plus one (6) from number of
    // items plus one (4).
    const int itens[][3] = {{1, 1, 7}, {2, 2, 7}, {5, 3, 8}};
    for (const auto& i : itens) {
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, NSEQORIGEM, IDPRD, QUANTIDADE, "
          "CODUND) VALUES (1, 10, :1, :2, :3, :4, 1, 'M2')",
          {i[0], i[1], i[0], i[2]});
      Exec("INSERT INTO TITMMOVFISCAL (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (1, 10, :1)", {i[0]});
      Exec(
          "INSERT INTO TITMMOVRATDEP (CODCOLIGADA, IDMOV, NSEQITMMOV, CODFILIAL, CODDEPARTAMENTO, PERCENTUAL) "
          "VALUES (1, 10, :1, 1, 'D1', 100)",
          {i[0]});
    }
    // serial numbers of the first two items, interleaved
    for (const char* n : {"S1", "S2", "S3", "S4"})
      Exec("INSERT INTO TITMNUMSERIEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMSERIE) VALUES (1, 10, :1, :2)",
           {QByteArray(n) == "S1" || QByteArray(n) == "S3" ? 1 : 2, QString::fromLatin1(n)});
    // Branch, then mode, then movement: the satellites are already in use when movement 10 becomes
    // current.
    S()->SetCodFilial(1);
    S()->SetModoProcessamento(true);
    S()->AbreMovimento(10);
    // Opened again so that the rows of movement 10 are loaded whatever the sets held before.
    for (int i : {mcTItmMov, mcTItmMovRatDep, mcTItmNumSerie}) {
      Modulo->DataSet(i)->Close();
      Modulo->DataSet(i)->Open();
    }
    Modulo->TItmMov()->First();
  }
  // Queries the database directly and bypasses the module's datasets, so it shows only what has
  // really been written.
  QList<QVariantList> Linhas(const char* Sql) { return qxtest::SelectAll(*Db, QString::fromLatin1(Sql)); }
};

// Appends an item and deletes another. The key NSEQITMMOV never changes once given, while
// NUMEROSEQUENCIAL is closed up again after a deletion.
TEST_P(MovimentoServItensDb, NewItemNumbersAfterTheHighestAndDeletionRenumbers)
{
  EXPECT_EQ(S()->ProximoNSeqItmMov(), 6);
  EXPECT_EQ(S()->ProximoNSeqOrigem(), 6);
  EXPECT_EQ(S()->ProximoNumeroSequencial(), 4);

  TDataSet* itens = Modulo->TItmMov();
  itens->Append();
  // The numbers come with Append itself, before the product is filled: key 6 after the highest 5,
  // display number 4 after the highest 3.
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 6);
  EXPECT_EQ(Modulo->Item("NUMEROSEQUENCIAL")->AsInteger(), 4);
  EXPECT_EQ(Modulo->Item("NSEQORIGEM")->AsInteger(), 6);
  Modulo->Item("IDPRD")->SetAsInteger(8);
  Modulo->Item("QUANTIDADE")->SetAsFloat(2);
  Modulo->Item("CODUND")->SetAsString(QStringLiteral("M2"));
  itens->Post();
  EXPECT_EQ(S()->ProximoNSeqItmMov(), 7);
  // the new item's history line and complement row
  TDataSet* hist = Modulo->DataSet(mccdsHSTITEM);
  EXPECT_TRUE(hist->Locate(QStringLiteral("SEQUENCIAL"), 6));
  EXPECT_EQ(hist->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 10);

  ASSERT_TRUE(S()->LocalizaItem(10, 2));
  itens->Delete();
  Modulo->Grava();
  // Before the deletion the pairs were 1-1, 2-2, 5-3 and 6-4. Without item 2 the display numbers
  // close up to 1-1, 5-2 and 6-3, and the keys keep their gap.
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, NUMEROSEQUENCIAL FROM TITMMOV WHERE IDMOV = 10 ORDER BY NSEQITMMOV"),
            (QList<QVariantList>{{1, 1}, {5, 2}, {6, 3}}));
  // The test never wrote this row: the new item received exactly one complement row on its way to
  // the database.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVCOMPL WHERE IDMOV = 10 AND NSEQITMMOV = 6"),
            (QList<QVariantList>{{1}}));
}

// Deletes the first item and checks that its fiscal, apportionment and serial number rows go with
// it on Grava, while those of items 2 and 5 remain.
TEST_P(MovimentoServItensDb, DeletingAnItemRemovesOnlyItsOwnSatellites)
{
  ASSERT_TRUE(S()->LocalizaItem(10, 1));
  Modulo->TItmMov()->Delete();
  // nothing leaves the database before the save
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVFISCAL WHERE IDMOV = 10"), (QList<QVariantList>{{3}}));
  Modulo->Grava();
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV FROM TITMMOVFISCAL WHERE IDMOV = 10 ORDER BY NSEQITMMOV"),
            (QList<QVariantList>{{2}, {5}}));
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV FROM TITMMOVRATDEP WHERE IDMOV = 10 ORDER BY NSEQITMMOV"),
            (QList<QVariantList>{{2}, {5}}));
  // S1 and S3 belonged to item 1 and alternate with S2 and S4. A loop that skipped a row after
  // each deletion, or ran on into the next item, would show here.
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, NUMSERIE FROM TITMNUMSERIEPRD WHERE IDMOV = 10 ORDER BY NUMSERIE"),
            (QList<QVariantList>{{2, "S2"}, {2, "S4"}}));
}

// Cancelar must drop the deletions still waiting to be written. If they survived, the next Grava
// would remove rows of an item the user chose to keep.
TEST_P(MovimentoServItensDb, CancelledDeleteKeepsTheFiscalRow)
{
  ASSERT_TRUE(S()->LocalizaItem(10, 5));
  Modulo->TItmMov()->Delete();
  S()->Cancelar();
  // a later save of the movement deletes nothing
  Modulo->Grava();
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVFISCAL WHERE IDMOV = 10"), (QList<QVariantList>{{3}}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = 10"), (QList<QVariantList>{{3}}));
}

// The check runs when the item is posted: a cost centre with PERMITELANC 'F' is refused, one with
// 'T' is accepted, and an item without any is accepted too.
TEST_P(MovimentoServItensDb, ItemWithACostCentreThatTakesNoPostingsIsRefused)
{
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, PERMITELANC) VALUES (1, '1.001', '1', 'F')");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, PERMITELANC) VALUES (1, '1.002', '2', 'T')");
  TDataSet* itens = Modulo->TItmMov();
  const struct {
    const char* CCusto;
    const char* Erro;
  } casos[] = {{"1.001", "Centro de Custo selecionado não permite lançamentos!"}, {"1.002", ""}, {nullptr, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.CCusto ? c.CCusto : "none");
    itens->Edit();
    Modulo->Item("CODCCUSTO")->SetValue(c.CCusto ? QVariant(QString::fromLatin1(c.CCusto)) : QVariant());
    EXPECT_EQ(Erro([&] { itens->Post(); }), QString::fromUtf8(c.Erro));
    // A refused Post leaves the item in edit state, so it is cancelled; otherwise the next case
    // would start on the rejected value.
    if (itens->State() != dsBrowse)
      itens->Cancel();
  }
}

// Takes an item of movement 20 into movement 10 twice, with and without a price of its own, and
// follows the service's record of what was taken until Cancelar empties it.
TEST_P(MovimentoServItensDb, TakenItemsKeepTheSourcePriceAndAreForgottenOnCancel)
{
  AtualizaTipo(QStringLiteral("TIPOMOVCOMPRAS = 2"), QStringLiteral("2.1.01"));
  InsereMovimento(20, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
      "CODUND) VALUES (1, 20, 3, 1, 8, 4, 12.5, 'M3')");
  // The type was changed by SQL after the module had already used it, so the caches must be
  // emptied for the new setting to be seen.
  LimpaCachesModulo();
  // Forced, so the header reopens under the new settings whatever type, branch and filter it had.
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, true, QStringLiteral("TMOV.IDMOV = 10"));
  // The list has to exist before an item is taken, because the questions about taken items below
  // are answered from it.
  S()->CriaListaItensOutrosMov();
  // A negative price means that none is given: the item keeps the 12.5 of its source, along with
  // the unit M3.
  S()->InsereItemOutroMov(20, 3, -1);
  EXPECT_DOUBLE_EQ(Modulo->Item("PRECOUNITARIO")->AsFloat(), 12.5);
  EXPECT_EQ(Modulo->Item("CODUND")->AsString(), QStringLiteral("M3"));
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 6);
  S()->InsereItemOutroMov(20, 3, 9.999);
  // The given price of 9.999 arrives as 10, so it is rounded on the way into the item.
  EXPECT_DOUBLE_EQ(Modulo->Item("PRECOUNITARIO")->AsFloat(), 10);
  EXPECT_TRUE(S()->MovimentoOutroInserido(20));
  EXPECT_FALSE(S()->MovimentoOutroInserido(21));
  // This question takes the key of the new item in the open movement, unlike the one above, which
  // takes the source movement. Item 6 was taken; item 5 was there from the start.
  EXPECT_TRUE(S()->ItemOutroMovInserido(6));
  EXPECT_FALSE(S()->ItemOutroMovInserido(5));
  S()->Cancelar();
  EXPECT_FALSE(S()->MovimentoOutroInserido(20));
  EXPECT_TRUE(S()->ListaItensOutrosMov()->IsEmpty());
}

// Item 1 of movement 10 returns item 3 of movement 20. Posting it must be refused for a product
// that movement 20 does not have or a quantity above the one returned.
TEST_P(MovimentoServItensDb, ReturnItemMustMatchTheReturnedProductAndQuantity)
{
  AtualizaTipo(QStringLiteral("USARCOPIA = 1, IDMOTIVOREF = 3"), QStringLiteral("2.1.01"));
  Exec("INSERT INTO TMOTIVOREFMOV (CODCOLIGADA, IDMOTIVOREF, CONSISTEQTDEITENS) VALUES (1, 3, 1)");
  InsereMovimento(20, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND) VALUES (1, "
      "20, 3, 1, 8, 4, 'M2')");
  // This row links the two items, and through it the check finds product 8 with quantity 4 as the
  // limit.
  Exec(
      "INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
      "NSEQITMMOVDESTINO) VALUES (1, 10, 1, 1, 20, 3)");
  LimpaCachesModulo();
  // The mode goes off before the reopening and on after it, so that the satellites are chosen anew
  // from the changed type.
  S()->SetModoProcessamento(false);
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, true, QStringLiteral("TMOV.IDMOV = 10"));
  S()->SetModoProcessamento(true);
  // If this set were closed the cases below would have no returned items to compare with, so the
  // test stops here.
  ASSERT_TRUE(Modulo->DataSet(mcqRelItmMovDevolucao)->Active());
  const QString produto = QStringLiteral("Item deve possuir produto que exista nos movimentos devolvidos!");
  const QString quantidade = QStringLiteral(
      "Quantidade do item do movimento de devolução não pode ser maior que a "
      "quantidade do item  do movimento devolvido!");
  // The returned item is product 8 with quantity 4. Product 7 fails in both modes. With product 8,
  // mode 0 refuses 5 and accepts 4, the limit itself, while mode 7 accepts 5 as well.
  const struct {
    quint8 Modo;
    int IdPrd;
    double Quantidade;
    QString Erro;
  } casos[] = {
      {0, 7, 1, produto},
      {0, 8, 5, quantidade},
      {0, 8, 4, QString()},
      // a copy skips the quantity, not the product
      {7, 8, 5, QString()},
      {7, 7, 1, produto},
  };
  TDataSet* itens = Modulo->TItmMov();
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << int(c.Modo) << " " << c.IdPrd << " " << c.Quantidade);
    S()->SetModoOperacao(c.Modo);
    // Puts the cursor back on the linked item before every edit. An accepted case leaves its
    // values behind, but the next one overwrites both fields.
    ASSERT_TRUE(S()->LocalizaItem(10, 1));
    itens->Edit();
    Modulo->Item("IDPRD")->SetAsInteger(c.IdPrd);
    Modulo->Item("QUANTIDADE")->SetAsFloat(c.Quantidade);
    EXPECT_EQ(Erro([&] { itens->Post(); }), c.Erro);
    if (itens->State() != dsBrowse)
      itens->Cancel();
  }
}

// Replaces the stored procedure with a function that records its parameters and can fail on
// demand. The failure must reach the caller only after the header has been posted.
TEST_P(MovimentoServItensDb, SaveRunsTheBatchRoutineAndReportsItsFailureAfterwards)
{
  QVariantList chamada;
  bool falha = false;
  RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"), [&](TDatabase&, const QString&, QList<TSqlValue>& P) {
    for (const TSqlValue& v : P)
      chamada << v.Value;
    if (falha)
      throw Exception(QStringLiteral("Saldo de recorte inconsistente"));
  });
  // Declared after the captured variables, so it is destroyed before them and the registry never
  // holds a function that refers to dead locals.
  struct Remove {
    ~Remove() { RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"), nullptr); }
  } remove;
  S()->MarcaMovAlterado();
  EXPECT_EQ(Modulo->TMov()->State(), dsEdit);
  S()->Salvar();
  EXPECT_EQ(Modulo->TMov()->State(), dsBrowse);
  // Two values in all, the movement id 10 and then 1, so the save called the routine once.
  EXPECT_EQ(chamada, (QVariantList{10, 1}));
  falha = true;
  S()->MarcaMovAlterado();
  EXPECT_EQ(Erro([&] { S()->Salvar(); }), QStringLiteral("Saldo de recorte inconsistente"));
  // The message came through, yet the header is back in browse state: the failed routine does not
  // leave the movement in edit.
  EXPECT_EQ(Modulo->TMov()->State(), dsBrowse);
  EXPECT_FALSE(S()->Incluindo());
  // not installed: nothing runs and nothing fails
  RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"), nullptr);
  S()->MarcaMovAlterado();
  EXPECT_EQ(Erro([&] { S()->Salvar(); }), QString());
}

// Registries the listing SQL joins, and a query over a built text with its parameters.
class MovimentoServSQLDb : public MovimentoServDb {
protected:
  // Adds the batch tables, the customers and the representative that the built SQL texts refer to.
  // The tables must exist before those texts can be opened.
  void SetUp() override
  {
    MovimentoServDb::SetUp();
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    GaranteTabelaMovimento(Db, QStringLiteral("TLOTEPRD"),
                           {col, "IDLOTE INTEGER", "IDPRD INTEGER", "IDSTATUS INTEGER", "NUMLOTE VARCHAR(20)",
                            "NUMLOTEFABRICANTE VARCHAR(20)", "DATAVALIDADE TIMESTAMP", "DATAFABRICACAO TIMESTAMP",
                            "DATAENTRADA TIMESTAMP", "CAMPOLIVRE1 VARCHAR(20)", "CODCOLCFO SMALLINT",
                            "CODCFO VARCHAR(25)", "CODFAB VARCHAR(10)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TSTATUSLOTEPRDTMV"), {col, "IDSTATUS INTEGER", "CODTMV VARCHAR(10)"});
    QStringList local{col, "IDLOTE INTEGER", "CODFILIAL SMALLINT", "CODLOC VARCHAR(15)"};
    // Makes SALDOFISICO1 to SALDOFISICO10, one column for each of the ten balances.
    for (int n = 1; n <= 10; ++n)
      local << QStringLiteral("SALDOFISICO%1 NUMERIC(15,4)").arg(n);
    GaranteTabelaMovimento(Db, QStringLiteral("TLOTEPRDLOC"), local);
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES "
        "(1, 'C1', 'Marmoraria Um', 'Um', 1), (1, 'C2', 'Marmoraria Dois', 'Dois', 1)");
    Exec("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME) VALUES (1, 'R1', 'Representante Um')");
    S()->SetCodFilial(1);
  }
  // The rows of a built text, its parameters bound by name.
  QList<QVariantList> Abre(const QString& Sql, const QVariantMap& Parametros, const QString& Colunas)
  {
    // The empty list passes no values by position; the loop below binds them by name, and each key
    // must be a parameter of the text.
    auto q = CreateSQLQuery(Sql, {});
    for (auto it = Parametros.cbegin(); it != Parametros.cend(); ++it)
      q->ParamByName(it.key())->SetValue(it.value());
    q->Open();
    QList<QVariantList> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
      QVariantList l;
      // The column names come in one text split at semicolons, and the values follow that order
      // and not the order of the SELECT.
      for (const QString& c : Colunas.split(u';'))
        l << q->FieldByName(c)->AsVariant();
      linhas << l;
    }
    return linhas;
  }
};

// Building the list also rewrites the stored filter with the TMOV prefix. This is needed because
// the joined customer table has CODCFO and CODCOLIGADA too, and bare names would be ambiguous.
TEST_P(MovimentoServSQLDb, MovementListQualifiesTheFilterAndJoinsTheRegistries)
{
  // Only this movement passes everything: 11 has another customer and 12 is of another branch.
  InsereMovimento(10, QStringLiteral("2.1.01"),
                  {{"CODFILIAL", 1}, {"CODCOLCFO", 1}, {"CODCFO", "C1"}, {"CODRPR", "R1"}});
  InsereMovimento(11, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}, {"CODCOLCFO", 1}, {"CODCFO", "C2"}});
  InsereMovimento(12, QStringLiteral("2.1.01"), {{"CODFILIAL", 2}, {"CODCOLCFO", 1}, {"CODCFO", "C1"}});
  S()->AbreMovimentosTipoFilial(QStringLiteral("2.1.01"), 1);
  const QVariantMap p{{"CODTMV", "2.1.01"}, {"CODCOLIGADA", 1}, {"CODFILIAL", 1}};
  // the default filter lists nothing
  EXPECT_TRUE(Abre(S()->SQLMovimentos(QString()), p, QStringLiteral("IDMOV")).isEmpty());

  S()->SetFiltroMov(QStringLiteral("CODCFO = 'C1' AND CODCOLIGADA = 1"));
  const QString sql = S()->SQLMovimentos(QStringLiteral("CODCFO;IDMOV"));
  EXPECT_EQ(S()->GetFiltroMov(), QStringLiteral("TMOV.CODCFO = 'C1' AND TMOV.CODCOLIGADA = 1"));
  // Semicolons in the requested order become commas, and only CODCFO gets the prefix; IDMOV is
  // left bare.
  EXPECT_TRUE(sql.endsWith(QStringLiteral(" ORDER BY TMOV.CODCFO,IDMOV"))) << qPrintable(sql);
  EXPECT_EQ(Abre(sql, p, QStringLiteral("IDMOV;NOMEFANTASIA;NOMERPR")),
            (QList<QVariantList>{{10, "Um", "Representante Um"}}));
  // a second build keeps the rewritten filter as it is
  S()->SQLMovimentos(QString());
  EXPECT_EQ(S()->GetFiltroMov(), QStringLiteral("TMOV.CODCFO = 'C1' AND TMOV.CODCOLIGADA = 1"));
}

// The header's names that a joined table also has are qualified only as whole bare names:
// parameters, qualified names, longer names and quoted texts stay as written.
TEST(QualificaCabecalhoMov, WholeBareNamesOutsideQuotedTexts)
{
  // In the first case CODTMV stays bare, CODFILIAL gets the prefix and the parameter :CODFILIAL is
  // left alone. The second shows that letter case is ignored and the name comes out in capitals.
  // Later cases put a name right next to a parenthesis or an equals sign, and inside quotes, where
  // it must not change.
  const struct {
    const char* Texto;
    const char* Esperado;
  } casos[] = {
      {"CODTMV = :CODTMV AND CODFILIAL = :CODFILIAL", "CODTMV = :CODTMV AND TMOV.CODFILIAL = :CODFILIAL"},
      {"codcfo = 'C1'", "TMOV.CODCFO = 'C1'"},
      {"FCFO.CODCFO = TMOV.CODCFO", "FCFO.CODCFO = TMOV.CODCFO"},
      {"CODCFOORIGEM = 'X' AND XCODCFO = 1", "CODCFOORIGEM = 'X' AND XCODCFO = 1"},
      {"HISTORICOCURTO = 'CODCFO = 1' OR CODCCUSTO='01'", "HISTORICOCURTO = 'CODCFO = 1' OR TMOV.CODCCUSTO='01'"},
      {"(CODTB1FAT IN ('A','B'))AND(NUMERO>0)", "(TMOV.CODTB1FAT IN ('A','B'))AND(TMOV.NUMERO>0)"},
      {"CODCFO;IDMOV DESC", "TMOV.CODCFO;IDMOV DESC"},
      {"EXISTS (SELECT 1 FROM TMOVAPROVA A WHERE A.IDMOV = TMOV.IDMOV)",
       "EXISTS (SELECT 1 FROM TMOVAPROVA A WHERE A.IDMOV = TMOV.IDMOV)"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TMovimentoServ::QualificaCabecalho(QString::fromUtf8(c.Texto)), QString::fromUtf8(c.Esperado)) << c.Texto;
}

// Opens both item texts with the same parameters, switches the description column through
// CAMPODESCPRD, and then tries the product lookups, which read the same parameter.
TEST_P(MovimentoServSQLDb, ItemsListTheProductCodeAndDescription)
{
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, ULTIMONIVEL, TIPO) VALUES (1, 7, "
      "'01.001', 'Chapa', 'Chapa de granito', 1, 'P')");
  InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD) VALUES (1, 10, 4, 2, 7)");
  // Item 9 has display number 1 and item 4 has number 2, so a list ordered by the key would come
  // out the wrong way round.
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD) VALUES (1, 10, 9, 1, 7)");
  S()->AbreMovimentosTipoFilial(QStringLiteral("2.1.01"), 1);
  const QVariantMap p{{"CODCOLIGADA", 1}, {"IDMOV", 10}};
  EXPECT_EQ(Abre(S()->SQLItens(QString()), p, QStringLiteral("NSEQITMMOV;CodigoPrd;DESCPRD")),
            (QList<QVariantList>{{9, "01.001", "Chapa"}, {4, "01.001", "Chapa"}}));
  // With 'D' the description comes from DESCRICAO; before this it was NOMEFANTASIA. The text is
  // built afterwards, so it follows the new setting.
  Parametros(QStringLiteral("CAMPODESCPRD = 'D'"));
  EXPECT_EQ(Abre(S()->SQLItensVisao(QStringLiteral("TPRD.DESCPRD;TITMMOV.NUMEROSEQUENCIAL")), p,
                 QStringLiteral("NUMEROSEQUENCIAL;DESCPRD")),
            (QList<QVariantList>{{1, "Chapa de granito"}, {2, "Chapa de granito"}}));
  // the product lookups of the items
  QString texto;
  S()->CodigoProdutoItem(7, texto);
  EXPECT_EQ(texto, QStringLiteral("01.001"));
  S()->DescricaoProdutoItem(7, texto);
  EXPECT_EQ(texto, QStringLiteral("Chapa de granito"));
  // The variable still holds the description of product 7, so this shows that an id of 0 empties
  // it and does not merely leave it alone.
  S()->DescricaoProdutoItem(0, texto);
  EXPECT_TRUE(texto.isEmpty());
  EXPECT_EQ(S()->IdPrdPorCodigoItem(QStringLiteral("01.001")), 7);
  EXPECT_EQ(Erro([&] { S()->IdPrdPorCodigoItem(QStringLiteral("99")); }),
            QStringLiteral(
                "Produto / Serviço não foi cadastrado,está inativo ou não está disponível para movimentações."));
}

// Builds the batch list for an unsaved movement and item. A type that lowers stock is limited by
// balance and place, one that raises it by supplier.
TEST_P(MovimentoServSQLDb, AvailableBatchesByStockEffectAndSupplier)
{
  Tipo(QStringLiteral("1.1.01"), {{"EFEITOSALDOA2", QStringLiteral("A")}, {"CONSISTECFOLOTEMOV", 1}});
  TodosDireitos(QStringLiteral("1.1.01"));
  // Status 1 is linked to both types and is not blocked, so the status excludes no batch and the
  // cases differ by the other conditions alone.
  for (const char* t : {"1.1.01", "2.1.01"})
    Exec("INSERT INTO TSTATUSLOTEPRDTMV (CODCOLIGADA, IDSTATUS, CODTMV) VALUES (1, 1, :1)", {QString::fromLatin1(t)});
  Exec("INSERT INTO TSTATUSLOTEPRD (IDSTATUS, BLOQUEADO) VALUES (1, 0)");
  // batch: id, supplier, branch, location, balance
  const struct {
    int Id;
    const char* Cfo;
    int Filial;
    const char* Local;
    double Saldo;
  } lotes[] = {{1, nullptr, 1, "01", 5}, {2, "C1", 1, "02", 3}, {3, "C2", 1, "01", 2}, {4, nullptr, 1, "01", 0}};
  for (const auto& l : lotes) {
    Exec(
        "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, IDSTATUS, NUMLOTE, CODCOLCFO, CODCFO) VALUES (1, :1, 7, "
        "1, :2, :3, :4)",
        {l.Id, QStringLiteral("L%1").arg(l.Id), l.Cfo ? QVariant(1) : QVariant(),
         l.Cfo ? QVariant(QString::fromLatin1(l.Cfo)) : QVariant()});
    Exec(
        "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, IDLOTE, CODFILIAL, CODLOC, SALDOFISICO2) VALUES (1, 7, :1, :2, "
        ":3, :4)",
        {l.Id, l.Filial, QString::fromLatin1(l.Local), l.Saldo});
  }
  // For 2.1.01 at location 01, batches 1 and 3 remain: 2 lies at 02 and 4 has no balance. For
  // 1.1.01 with supplier C1, batches 1, 2 and 4 remain: 3 belongs to C2, while place and balance
  // play no part.
  const struct {
    const char* CodTmv;
    QVariant IdPrd;
    const char* Local;
    QList<QVariantList> Lotes;
  } casos[] = {
      // lowering stock: positive balance at the branch and the item's location
      {"2.1.01", 7, "01", {{1}, {3}}},
      // the location is a value, not SQL
      {"2.1.01", 7, "01' OR '1' = '1", {}},
      // raising stock with the supplier check: batches of no one or of the header's supplier
      {"1.1.01", 7, "01", {{1}, {2}, {4}}},
      // an item without a product lists nothing
      {"2.1.01", QVariant(), "01", {}},
  };
  // The mode keeps the item set open, which the Append in the loop requires.
  S()->SetModoProcessamento(true);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.CodTmv);
    S()->AbreMovimentos(QString::fromLatin1(c.CodTmv), 1, false, QStringLiteral("TMOV.IDMOV = 0"));
    Modulo->TMov()->Insert();
    // Header and item are filled before the text is built, since the builder takes the supplier,
    // product and location from the current, still unposted rows.
    Modulo->Cab("CODFILIAL")->SetAsInteger(1);
    Modulo->Cab("CODCOLCFO")->SetAsInteger(1);
    Modulo->Cab("CODCFO")->SetAsString(QStringLiteral("C1"));
    Modulo->TItmMov()->Append();
    Modulo->Item("IDPRD")->SetValue(c.IdPrd);
    Modulo->Item("CODLOC")->SetAsString(QString::fromLatin1(c.Local));
    // The builder puts the values it needs into this map, the location among them; the company and
    // type are added afterwards by the caller.
    QVariantMap p;
    const QString sql = S()->SQLLotesDisponiveis(QStringLiteral("TLOTEPRD.IDLOTE"), p);
    p.insert(QStringLiteral("CODCOLIGADA"), 1);
    p.insert(QStringLiteral("CODTMV"), QString::fromLatin1(c.CodTmv));
    EXPECT_EQ(Abre(sql, p, QStringLiteral("IDLOTE")), c.Lotes);
    // The item is cancelled before the header it belongs to, and Cancelar then clears the service
    // for the next case.
    Modulo->TItmMov()->Cancel();
    Modulo->TMov()->Cancel();
    S()->Cancelar();
  }
}

}  // namespace

// Parameterised tests do not run until their suite is instantiated, and a derived fixture is not
// covered by its base, so a new fixture needs its own line here.
QX_INSTANTIATE_DB_TEST(MovimentoServDb);
QX_INSTANTIATE_DB_TEST(MovimentoServItensDb);
QX_INSTANTIATE_DB_TEST(MovimentoServSQLDb);
