/*
 * Checks the routines that answer questions about a stored movement or its type: whether it has
 * financial entries, slips, accounting copies, production orders or re-invoicing, and whether it
 * may be cancelled, billed or changed. Tests insert a few rows that differ in one or two columns
 * and compare the answers, often through a table of cases. Some answers also depend on
 * process-wide hooks, for integrations and for the production module. The type settings come from
 * a cache, which has to be emptied when the integrations change.
 */
#include "MovimentoFixture.h"
#include "MDMovRotinas.h"
#include "MDCacheTMV.h"

namespace {

// Movement session with shortcuts for switching integrations and for reading a type from the
// cache.
class MovRotinasDb : public MovimentoSession {
protected:
  // Answers the same for whichever company is asked. The caches are emptied after the hook is set,
  // so that nothing kept under the former integrations answers later.
  void Integracao(bool Ratium, bool Pecuno = false)
  {
    // The two flags are captured by value because the hook lives on after this method has
    // returned.
    IntegracoesColigada = [Ratium, Pecuno](int) {
      TIntegracoesColigada i;
      i.IntegradoQXRatium = Ratium;
      i.IntegradoQxPecuno = Pecuno;
      return i;
    };
    LimpaCachesModulo();
  }
  // The pointer belongs to the cache. After Integracao has emptied it, the type must be fetched
  // again, as PredicatesOfTheTypesSettings does.
  TTMV* Tipo(const QString& CodTmv) { return CacheTMV()->GetTMV(CodTmv); }
};

// Booked asks for an active accounting row, exported also for a reference in it; cancelled
// bookkeeping is read from DLAF.
TEST_P(MovRotinasDb, AccountingExportAndBookkeeping)
{
  // The four rows differ in what can exclude them: 1 is complete, 2 has no reference, 3 is
  // inactive and 4 belongs to the other company.
  Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"ATIVO", 1}, {"LCTREFINT", 55}});
  Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 2}, {"ATIVO", 1}, {"LCTREFINT", QVariant()}});
  Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 3}, {"ATIVO", 0}, {"LCTREFINT", 9}});
  Insere("ZMOVCONT", {{"CODCOLIGADA", 2}, {"IDMOV", 4}, {"ATIVO", 1}, {"LCTREFINT", 9}});
  EXPECT_FALSE(MovContabilidadeExportada(1));  // no accounting integration
  Integracao(true);
  // Movement 2 tells the two answers apart: its active row makes it booked, but the null reference
  // keeps it from being exported.
  for (auto [id, exportada, contabilizado] :
       {std::tuple{1, true, true}, {2, false, true}, {3, false, false}, {4, false, false}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(MovContabilidadeExportada(id), exportada);
    EXPECT_EQ(MovimentoContabilizado(id), contabilizado);
  }

  // Movement 1 has status "C" on instalment 2 and movement 2 has it on instalment 0. Just the
  // second counts as cancelled, so the status alone is not enough.
  Insere("DLAF", {{"CODCOLIGADA", 1}, {"IDLAF", 1}, {"IDMOV", 1}, {"PARCELA", 2}, {"STATUSLF", "C"}});
  Insere("DLAF", {{"CODCOLIGADA", 1}, {"IDLAF", 2}, {"IDMOV", 2}, {"PARCELA", 0}, {"STATUSLF", "C"}});
  Insere("DLAF", {{"CODCOLIGADA", 1}, {"IDLAF", 3}, {"IDMOV", 3}, {"PARCELA", 1}, {"STATUSLF", "N"}});
  EXPECT_FALSE(MovEscrituracaoCancelada(1));
  EXPECT_TRUE(MovEscrituracaoCancelada(2));
  EXPECT_FALSE(MovEscrituracaoCancelada(3));
}

// The three answers are independent readings of the entries in FLAN, joined to the invoices in
// FFAT where the origin matters.
TEST_P(MovRotinasDb, FinancialEntriesOfAMovement)
{
  // movement 1: own invoice only; 2: two invoices; 3: another movement's invoice; 4: nothing
  Insere("FFAT", {{"CODCOLIGADA", 1}, {"IDFAT", 7}, {"IDMOV", 1}});
  Insere("FFAT", {{"CODCOLIGADA", 1}, {"IDFAT", 8}, {"IDMOV", 2}});
  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 1}, {"IDMOV", 1}, {"IDFAT", 7}, {"CNABSTATUS", 0}});
  // Movement 2 has one entry on its own invoice 8 and one on invoice 9. The second is enough to
  // answer yes, even though the first is in order.
  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 2}, {"IDMOV", 2}, {"IDFAT", 8}, {"CNABSTATUS", 1}});
  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 3}, {"IDMOV", 2}, {"IDFAT", 9}, {"CNABSTATUS", 0}});
  // This entry has a bank number but no CNABSTATUS, and still counts as an issued slip. It is also
  // the one entry here with statement data.
  Insere("FLAN", {{"CODCOLIGADA", 1},
                  {"IDLAN", 4},
                  {"IDMOV", 3},
                  {"IDFAT", 9},
                  {"CNABNOSSONUMERO", "001"},
                  {"CODCOLXCX", 1},
                  {"STATUSEXTRATO", 12}});
  struct Caso {
    int Id;
    bool OutraFatura, Boleto, Extrato;
  } casos[] = {{1, false, false, false}, {2, true, true, false}, {3, true, true, true}, {4, false, false, false}};
  // A slip shows either by CNABSTATUS 1, as for movement 2, or by the bank number, as for movement
  // 3. Movement 1 has status 0 and no number, so it has none.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Id);
    EXPECT_EQ(MovTemFaturaOutraOrigem(c.Id), c.OutraFatura);
    EXPECT_EQ(MovTemBoletoEmitido(c.Id), c.Boleto);
    EXPECT_EQ(MovTemLanExtrato(c.Id), c.Extrato);
  }
}

// Relations are followed from origin to destination, split orders from the new movement back to
// the first, and production orders through the status table.
TEST_P(MovRotinasDb, RelationsOrdersAndProduction)
{
  InsereMovimento(1, QStringLiteral("2.1.01"));
  InsereMovimento(2, QStringLiteral("2.1.01"), {{"STATUS", "C"}});
  InsereMovimento(3, QStringLiteral("2.1.01"), {{"IDMOVPEDDESDOBRADO", 1}});
  // Both ends of the relation are in company 1, so the cases differ just in movements and relation
  // type.
  auto relacao = [this](int Origem, int Destino, const char* Tipo) {
    Insere("TMOVRELAC", {{"CODCOLORIGEM", 1},
                         {"IDMOVORIGEM", Origem},
                         {"CODCOLDESTINO", 1},
                         {"IDMOVDESTINO", Destino},
                         {"TIPORELAC", Tipo}});
  };
  relacao(1, 10, "V");
  relacao(2, 11, "V");  // from a cancelled movement
  // The origin is the same as for destination 10, so the type "P" alone explains the negative
  // answer for 12.
  relacao(1, 12, "P");
  EXPECT_TRUE(MovTemCopiaPorReferencia(1, 10));
  EXPECT_FALSE(MovTemCopiaPorReferencia(1, 11));
  EXPECT_FALSE(MovTemCopiaPorReferencia(1, 12));
  EXPECT_FALSE(MovTemCopiaPorReferencia(2, 10));
  // Movement 3 points back to 1. The question is whether a movement was split into others, so it
  // is true of 1 and false of 3.
  EXPECT_TRUE(MovPedidoDesdobrado(1));
  EXPECT_FALSE(MovPedidoDesdobrado(3));

  // production orders: their status flag decides
  EXPECT_TRUE(MovProducaoPermiteExcluir(1));
  EXPECT_TRUE(MovProducaoPermiteFaturar(1));
  // The flag is reached in steps: the item leads to order OP1, the order has status 4, and the
  // KSTATUS row for status 4 holds the flag. Before this row the movement had no order, and
  // nothing was held back.
  Insere("KITMMOVITEMORDEM",
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}});
  Insere("KORDEM", {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}, {"STATUS", 4}});
  // Flags 0 and 6 let the movement be deleted and cancelled, flag 3 does not. The order matters:
  // the last round leaves flag 3 stored, and the billing checks below rely on it.
  for (auto [flag, permite] : {std::pair{0, true}, {6, true}, {3, false}}) {
    SCOPED_TRACE(flag);
    // Removes the row of the round before, so that status 4 has a single flag at a time.
    Exec("DELETE FROM KSTATUS");
    Insere("KSTATUS", {{"CODCOLIGADA", 1}, {"CODSTATUS", 4}, {"FLAG", flag}});
    EXPECT_EQ(MovProducaoPermiteExcluir(1), permite);
    EXPECT_EQ(MovProducaoPermiteCancelar(1), permite);
  }
  // without the production module's judgement its orders hold the billing
  EXPECT_FALSE(MovProducaoPermiteFaturar(1));
  // The hook accepts flag 3, the one now stored, so the same order that held the billing a moment
  // ago lets it through.
  ProducaoStatusPermiteFaturar = [](int Flag, int) { return Flag == 3; };
  EXPECT_TRUE(MovProducaoPermiteFaturar(1));
  // The hook is process-wide and has to be cleared here, or later tests would start with this
  // judgement.
  ProducaoStatusPermiteFaturar = nullptr;

  EXPECT_FALSE(MovGeradoPelaProducao(1));
  // The row in KMOVESTOQUE is enough; the order inserted earlier did not make the movement one
  // generated by production.
  Insere("KMOVESTOQUE", {{"CODCOLIGADA", 1}, {"IDMOV", 1}});
  EXPECT_TRUE(MovGeradoPelaProducao(1));
}

// Re-invoicing needs two things at once, a marked item on the movement and another movement made
// from it with a re-invoicing lot. The production status sums up the orders of the items.
TEST_P(MovRotinasDb, QuotationsFreightReinvoicingAndProductionStatus)
{
  InsereMovimento(1, QStringLiteral("2.2.01"));
  // Movements 2 and 3 were both made from 1, but only 2 has a lot, so 2 is the one to be reported.
  InsereMovimento(2, QStringLiteral("2.2.01"), {{"IDMOVRELAC", 1}, {"IDLOTEPROCESSOREFAT", 4}});
  InsereMovimento(3, QStringLiteral("2.2.01"), {{"IDMOVRELAC", 1}});
  // One marked item among two is enough for movement 1.
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 1}, {"FLAGREFATURAMENTO", 1}});
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 2}, {"FLAGREFATURAMENTO", 0}});
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 3}, {"NSEQITMMOV", 1}, {"FLAGREFATURAMENTO", 1}});
  int refat = 0;
  EXPECT_TRUE(MovRefaturado(1, refat));
  // The second argument receives the number of the movement that was made from this one.
  EXPECT_EQ(refat, 2);
  EXPECT_FALSE(MovRefaturado(3));  // the movement made from it has no re-invoicing lot
  EXPECT_FALSE(MovRefaturado(2));
  // made with a re-invoicing lot from a movement none of whose items is marked
  InsereMovimento(8, QStringLiteral("2.2.01"));
  InsereMovimento(9, QStringLiteral("2.2.01"), {{"IDMOVRELAC", 8}, {"IDLOTEPROCESSOREFAT", 5}});
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 8}, {"NSEQITMMOV", 1}, {"FLAGREFATURAMENTO", 0}});
  EXPECT_FALSE(MovRefaturado(8));

  Insere("TCCOTACAOITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 2}});
  EXPECT_TRUE(MovItensCotados(2));
  EXPECT_FALSE(MovItensCotados(1));
  // A freight row with zero apportioned notes does not count; the quantity decides, not the
  // presence of the row.
  Insere("TCTRCMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"QUANTIDADERATEADAS", 0}});
  Insere("TCTRCMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 2}, {"QUANTIDADERATEADAS", 2}});
  EXPECT_FALSE(MovTemNotasRateadasCTRC(1));
  EXPECT_TRUE(MovTemNotasRateadasCTRC(2));

  // production programming of movement 1's two items
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("À PROGRAMAR"));
  // Item 1 now has an order and item 2 has none, hence partly programmed. With no orders at all
  // the answer was still to be programmed.
  Insere("KITMMOVITEMORDEM",
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}});
  Insere("KORDEM", {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}, {"STATUS", 1}});
  Insere("KSTATUS", {{"CODCOLIGADA", 1}, {"CODSTATUS", 1}, {"FLAG", 0}});
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("PARCIALMENTE PROGRAMADO"));
  // Now both items have orders, item 1 with flag 0 and item 2 with flag 5. One finished order out
  // of two reads as partly finished.
  Insere("KITMMOVITEMORDEM",
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 2}, {"CODFILIAL", 1}, {"CODORDEM", "OP2"}});
  Insere("KORDEM", {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP2"}, {"STATUS", 2}});
  Insere("KSTATUS", {{"CODCOLIGADA", 1}, {"CODSTATUS", 2}, {"FLAG", 5}});
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("PARCIALMENTE FINALIZADO"));
  // The update has no condition and sets the flags of both orders: two times 5 is finished, and
  // two times 0 below is programmed.
  Exec("UPDATE KSTATUS SET FLAG = 5");
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("FINALIZADO"));
  Exec("UPDATE KSTATUS SET FLAG = 0");
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("PROGRAMADO"));
}

// The letter of the type picks which column of the sheet is searched for the movement and which
// message is given when it is found.
TEST_P(MovRotinasDb, WorkAccountSheetByTheTypesLetter)
{
  InsereTipo(1, QStringLiteral("1.2.01"));
  // One row holds three different movements, so each case shows which column its letter looks at:
  // 5 as origin, 8 and 9 in the other two columns.
  Insere("TCTT", {{"CODCOLIGADA", 1}, {"IDMOVORI", 5}, {"FLAGORIGINAL", 1}, {"IDMOVFAT", 8}, {"IDMOVSR", 9}});
  struct Caso {
    const char* Letra;
    int Id;
    const char* Mensagem;  // empty: allowed
  } casos[] = {
      {"A", 5, "Este movimento já foi baixado ( total ou parcialmente ) na ficha de Conta Trabalho"},
      {"A", 8, ""},
      {"B", 5,
       "Movimentos gerados para entrada de conta trabalho por devolução de produto acabado não podem ser "
       "alterados"},
      {"E", 8, "Este movimento já foi lançado na ficha de Conta Trabalho"},
      {"S", 5, ""},
      {"V", 9, "Movimentos gerados para devolução de conta trabalho não podem ser alterados"},
      {"N", 5, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Letra) + std::to_string(c.Id));
    Exec("UPDATE TITMTMV SET USACONTATRABALHO = :1", {QString::fromLatin1(c.Letra)});
    // Starts with an old text, to show that the message is also emptied when the movement is
    // allowed.
    QString mensagem = QStringLiteral("antiga");
    // An expected message that is empty means the movement is allowed, so the first character
    // decides the result.
    EXPECT_EQ(VerificaBaixaContaTrabalho(QStringLiteral("1.2.01"), c.Id, mensagem), !*c.Mensagem);
    EXPECT_EQ(mensagem, QString::fromUtf8(c.Mensagem));
  }
  // an unknown type passes
  QString mensagem;
  EXPECT_TRUE(VerificaBaixaContaTrabalho(QStringLiteral("9.9.99"), 5, mensagem));
}

// Accounting parameters are rows found by company and number, with the value in the column that
// fits its kind.
TEST_P(MovRotinasDb, AccountingParameters)
{
  // Without rows the date is invalid and the flag is off; neither raises.
  EXPECT_FALSE(DataFechamentoContabil(1).isValid());
  EXPECT_FALSE(UsarMultiplasMoedas(1));
  // The closing date is stored as text, day first: "31/05/2024" becomes 31 May 2024 at midnight.
  Insere("CPARAM", {{"CODCOLIGADA", 1}, {"ID", 90}, {"TEXTO", "31/05/2024"}});
  Insere("CPARAM", {{"CODCOLIGADA", 1}, {"ID", 110}, {"INTEIRO", 1}});
  EXPECT_EQ(DataFechamentoContabil(1), QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
  EXPECT_TRUE(UsarMultiplasMoedas(1));
  // Company 2 has no row of its own and does not take over the one of company 1.
  EXPECT_FALSE(UsarMultiplasMoedas(2));
}

// Stored movements and what each predicate answers of them: entries, collection, statement,
// invoices, accounting copies, split orders, relation "V", re-invoicing and freight.
TEST_P(MovRotinasDb, PredicatesOfStoredMovements)
{
  // 1: sale with entries, a slip and its own invoice, exported accounting, split into 3
  // 2: order re-invoiced by 4, with a cheque on the statement, entries of two invoices
  // 3: split from 1, destination of a "V" relation of 1, apportioned freight
  // 4: the re-invoicing movement; 5: nothing at all
  InsereMovimento(1, QStringLiteral("2.2.01"));
  InsereMovimento(2, QStringLiteral("2.1.01"));
  InsereMovimento(3, QStringLiteral("2.2.01"), {{"IDMOVPEDDESDOBRADO", 1}});
  InsereMovimento(4, QStringLiteral("2.2.01"), {{"IDMOVRELAC", 2}, {"IDLOTEPROCESSOREFAT", 9}});
  InsereMovimento(5, QStringLiteral("2.2.01"));
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 2}, {"NSEQITMMOV", 1}, {"FLAGREFATURAMENTO", 1}});
  Insere("FFAT", {{"CODCOLIGADA", 1}, {"IDFAT", 7}, {"IDMOV", 1}});
  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 1}, {"IDMOV", 1}, {"IDFAT", 7}, {"CNABNOSSONUMERO", "0001"}});
  // Both entries of movement 2 have CNABSTATUS 0 and no bank number, so it has entries without
  // counting as sent for collection.
  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 2}, {"IDMOV", 2}, {"IDFAT", 8}, {"CNABSTATUS", 0}});
  Insere("FLAN", {{"CODCOLIGADA", 1},
                  {"IDLAN", 3},
                  {"IDMOV", 2},
                  {"IDFAT", 9},
                  {"CNABSTATUS", 0},
                  {"CODCOLXCX", 1},
                  {"STATUSEXTRATO", 7}});
  // a cash statement of company 2 is not the current company's
  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 4}, {"IDMOV", 5}, {"CODCOLXCX", 2}, {"STATUSEXTRATO", 12}});
  Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"ATIVO", 1}, {"LCTREFINT", 12}});
  // The reference is 0, which counts like a missing one: movement 2 is booked but not integrated.
  Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 2}, {"ATIVO", 1}, {"LCTREFINT", 0}});
  // Here the reference is filled but the row is inactive, so movement 3 is neither booked nor
  // integrated.
  Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 3}, {"ATIVO", 0}, {"LCTREFINT", 5}});
  Insere("TMOVRELAC",
         {{"CODCOLORIGEM", 1}, {"IDMOVORIGEM", 1}, {"CODCOLDESTINO", 1}, {"IDMOVDESTINO", 3}, {"TIPORELAC", "V"}});
  Insere("TCTRCMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 3}, {"QUANTIDADERATEADAS", 1}});
  Integracao(true);

  // Refaturamento is the number of the movement that re-invoiced this one, 0 when there is none.
  // Movement 2 gives 4, while 4 itself gives 0.
  struct Caso {
    int Id;
    bool Lancamentos, Cnab, Extrato, Divergente, Contabilizado, Integrada, Desdobrado, RelacaoV, Frete;
    int Refaturamento;
  } casos[] = {
      {1, true, true, false, false, true, true, true, false, false, 0},
      {2, true, false, true, true, true, false, false, false, false, 4},
      {3, false, false, false, false, false, false, false, true, true, 0},
      {4, false, false, false, false, false, false, false, false, false, 0},
      {5, true, false, false, false, false, false, false, false, false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Id);
    EXPECT_EQ(MovTemLancamentos(c.Id), c.Lancamentos);
    EXPECT_EQ(MovTemLanCNAB(c.Id), c.Cnab);
    EXPECT_EQ(MovTemLanExtrato(c.Id), c.Extrato);
    EXPECT_EQ(FaturaMovDivergente(c.Id), c.Divergente);
    EXPECT_EQ(MovContabilizado(c.Id), c.Contabilizado);
    EXPECT_EQ(MovContabilizacaoIntegrada(c.Id), c.Integrada);
    EXPECT_EQ(MovDesdobradoExiste(c.Id), c.Desdobrado);
    // The question is asked of the destination: 3 is true, and 1, the origin of the relation, is
    // false.
    EXPECT_EQ(MovDestinoRelacaoV(1, c.Id), c.RelacaoV);
    EXPECT_EQ(CtrcRateado(c.Id), c.Frete);
    EXPECT_EQ(MovRefaturamento(c.Id), c.Refaturamento);
  }
  // accounting copies count only with the accounting module integrated
  Integracao(false);
  // The row of movement 1 has not changed. MovContabilizado heeds the integration,
  // MovContabilizacaoIntegrada reads the row alone.
  EXPECT_FALSE(MovContabilizado(1));
  EXPECT_TRUE(MovContabilizacaoIntegrada(1));
}

// The tables of modules not installed hold no row for the predicates that read them.
TEST_P(MovRotinasDb, ModulesNotInstalledAnswerAsWithoutRows)
{
  InsereMovimento(1, QStringLiteral("2.2.01"));
  InsereTipo(1, QStringLiteral("2.2.01"));
  // With letter "E" the check has to consult TCTT, which is dropped below; a letter that passes at
  // once would prove nothing. Integration is switched on for the same reason, so that the
  // accounting questions reach ZMOVCONT.
  Exec("UPDATE TITMTMV SET USACONTATRABALHO = 'E'");
  Integracao(true);
  // PostgreSQL refuses to drop a table that other objects depend on unless CASCADE is given.
  for (const char* t : {"FLAN", "FFAT", "DLAF", "TCTRCMOV", "TCCOTACAOITMMOV", "KMOVESTOQUE", "KITMMOVITEMORDEM",
                        "KORDEM", "KSTATUS", "TCTT", "ZMOVCONT"})
    Exec(QStringLiteral("DROP TABLE %1%2")
             .arg(QLatin1String(t), IsPostgreSQL() ? QStringLiteral(" CASCADE") : QString()));
  EXPECT_FALSE(MovTemLancamentos(1));
  EXPECT_FALSE(MovTemLanCNAB(1));
  EXPECT_FALSE(MovTemLanExtrato(1));
  EXPECT_FALSE(FaturaMovDivergente(1));
  EXPECT_FALSE(MovTemLafCancelado(1));
  EXPECT_FALSE(CtrcRateado(1));
  EXPECT_FALSE(MovTemItensCotacao(1));
  EXPECT_FALSE(MovTemEstoqueProducao(1));
  // These two ask for permission, so the answer without tables is yes: no order exists that could
  // hold the movement back.
  EXPECT_TRUE(ProducaoFlagLivre(1));
  EXPECT_TRUE(ProducaoFlagPermitido(1));
  EXPECT_EQ(StatusProducaoMov(1), QStringLiteral("À PROGRAMAR"));
  EXPECT_FALSE(MovContabilizado(1));
  EXPECT_FALSE(MovContabilizacaoIntegrada(1));
  EXPECT_FALSE(MovContabilidadeExportada(1));
  QString mensagem;
  EXPECT_TRUE(VerificaBaixaContaTrabalho(QStringLiteral("2.2.01"), 1, mensagem));
  EXPECT_TRUE(mensagem.isEmpty());
}

// The type's letter is read with the code bound: a code that would break a pasted
// statement finds no type and reads blank.
TEST_P(MovRotinasDb, WorkAccountLetterOfTheTypeIsBound)
{
  // Both companies have the same code with different letters, so "A" shows that the type was
  // sought in the session's company.
  InsereTipo(1, QStringLiteral("1.2.01"));
  InsereTipo(2, QStringLiteral("1.2.01"));
  Exec("UPDATE TITMTMV SET USACONTATRABALHO = 'A' WHERE CODCOLIGADA = 1");
  Exec("UPDATE TITMTMV SET USACONTATRABALHO = 'B' WHERE CODCOLIGADA = 2");
  EXPECT_EQ(UsaContaTrabalhoTmv(QStringLiteral("1.2.01")), QChar(u'A'));
  EXPECT_EQ(UsaContaTrabalhoTmv(QStringLiteral("1.2.01' OR CODTMV <> '")), QChar(u' '));
  EXPECT_EQ(UsaContaTrabalhoTmv(QStringLiteral("9.9.99")), QChar(u' '));
}

// Settings of the type: financial entries, copies of entries, accounting events, split
// orders, cancellation of unprocessed movements, purchase items and stock invalidation.
TEST_P(MovRotinasDb, PredicatesOfTheTypesSettings)
{
  // This type has the settings switched on that are tried below; the next two differ from it in
  // billing.
  InsereTipo(1, QStringLiteral("2.2.01"),
             {{"FATURA", 1},
              {"FATURAMANUTENCAO", 1},
              {"COPIALANCTOSPED", "D"},
              {"COPIALANCTOSPFAT", "D"},
              {"USAREVC", 1},
              {"NAOCONTABILIZARDESDOBRADO", 1},
              {"STATUSINICIAL", "R"},
              {"TIPOMOVCOMPRAS", 2}});
  InsereTipo(1, QStringLiteral("1.1.01"), {{"FATURA", 1}, {"FATURAMANUTENCAO", 0}, {"USAREVC", 0}});
  InsereTipo(1, QStringLiteral("1.2.01"), {{"FATURA", 0}});
  InsereMovimento(1, QStringLiteral("2.2.01"));
  InsereMovimento(2, QStringLiteral("2.2.01"), {{"IDMOVPEDDESDOBRADO", 1}});
  // The link IDMOVLCTPECUNO is what separates movement 3 from movement 4, which has the same type.
  InsereMovimento(3, QStringLiteral("1.1.01"), {{"IDMOVLCTPECUNO", 3}});
  InsereMovimento(4, QStringLiteral("1.1.01"));
  // Hands over the open query. Callers use it through get() within a single expression, and the
  // temporary lives until that expression ends.
  auto movimento = [this](int Id) {
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {Id});
    return q;
  };
  TTMV* venda = Tipo(QStringLiteral("2.2.01"));
  TTMV* compra = Tipo(QStringLiteral("1.1.01"));
  TTMV* outro = Tipo(QStringLiteral("1.2.01"));
  ASSERT_TRUE(venda && compra && outro);

  // financial entries: generated on inclusion for "2" types; else the movement's own link
  EXPECT_TRUE(MovPossuiFinanceiro(movimento(1).get(), venda));
  EXPECT_TRUE(MovPossuiFinanceiro(movimento(3).get(), compra));
  // The type generates no entries on inclusion and this movement has no link, so neither way leads
  // to a yes.
  EXPECT_FALSE(MovPossuiFinanceiro(movimento(4).get(), compra));
  // The same movement 3 as above, link included, but asked with a type whose FATURA is 0: the type
  // rules it out first.
  EXPECT_FALSE(MovPossuiFinanceiro(movimento(3).get(), outro));
  EXPECT_TRUE(CopiaLanctosPedido(6, venda));
  EXPECT_FALSE(CopiaLanctosPedido(4, venda));
  // Number 4 was refused by CopiaLanctosPedido for this very type; each routine accepts its own
  // number.
  EXPECT_TRUE(CopiaLanctosPedFat(4, venda));
  EXPECT_FALSE(CopiaLanctosPedFat(4, compra));
  EXPECT_TRUE(TmvInsereItensOutroMov(venda));
  EXPECT_FALSE(TmvInsereItensOutroMov(compra));

  // accounting events only with the accounting module; a split order is not accounted
  EXPECT_FALSE(TmvUsaEventoContabil(venda));
  Integracao(true);  // empties the caches
  // The pointers read before Integracao came from a cache that has since been emptied, so the
  // types are fetched anew.
  venda = Tipo(QStringLiteral("2.2.01"));
  compra = Tipo(QStringLiteral("1.1.01"));
  EXPECT_TRUE(TmvUsaEventoContabil(venda));
  EXPECT_FALSE(TmvUsaEventoContabil(compra));
  // Movement 2 was split from 1, so 1 is the split order. It is left out when the last argument is
  // true and accounted when it is false; 2 is accounted even with true.
  EXPECT_FALSE(DeveContabilizarMov(venda, 1, true));
  EXPECT_TRUE(DeveContabilizarMov(venda, 1, false));
  EXPECT_TRUE(DeveContabilizarMov(venda, 2, true));

  // an unprocessed movement of a type that starts unprocessed is not cancelled
  EXPECT_FALSE(StatusPermiteCancelar(venda, QStringLiteral("R"), QString(), 0));
  EXPECT_TRUE(StatusPermiteCancelar(venda, QStringLiteral("A"), QString(), 0));
  EXPECT_TRUE(StatusPermiteCancelar(compra, QStringLiteral("R"), QString(), 0));

  // stock invalidation: stock control on, not a "3.2" type, not cancelled, not re-invoiced
  Exec("UPDATE TMOV SET STATUS = 'C' WHERE IDMOV = 2");
  Exec("UPDATE TMOV SET IDLOTEPROCESSOREFAT = 4 WHERE IDMOV = 3");
  EXPECT_TRUE(MovInvalidavelEstoque(movimento(1).get()));
  EXPECT_FALSE(MovInvalidavelEstoque(movimento(2).get()));
  EXPECT_FALSE(MovInvalidavelEstoque(movimento(3).get()));
}

// The status choice of each movement class, codes and descriptions in the same order.
TEST(MovRotinas, StatusListPerClass)
{
  // These six codes and their descriptions close the list of each class, after the codes of its
  // own.
  const QString comuns = QStringLiteral("C;D;I;N;R;B");
  const QString descComuns = QStringLiteral("Cancelado;Perda;Inativo;Normal;Não Processado;Bloqueado");
  const struct {
    const char* Tipo;
    const char* Codigos;
    // Codes and descriptions are matched by position, so a repeated code must stay: in "A;F;P;P;Q"
    // the first P is Parc.Atendido and the second Parc.Quitado. "3.1" and "3.3" share their codes
    // but name F differently.
    const char* Descricoes;
  } casos[] = {
      {"1.2.01", "A;F;P;Q", "Pendente;A Pagar;Parc.Quitado;Quitado"},
      {"1.1.01", "A;F;P;P;Q", "Pendente;Recebido;Parc.Atendido;Parc.Quitado;Quitado"},
      {"2.2.01", "A;F;G;P;Q", "A Faturar;Faturado;Parc.Faturado;Fat.Parc.Quitado;Fat.Quitado"},
      {"2.1.01", "A;F;G;P;Q;P", "A Faturar;Faturado;Parc.Faturado;Fat.Parc.Quitado;Fat.Quitado;Parc.Atendido"},
      {"3.1.01", "F;A;P;Q", "Em Aberto;Pendente;Parc.Quitado;Quitado"},
      {"3.3.01", "F;A;P;Q", "Faturado;Pendente;Parc.Quitado;Quitado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    // Builds the expected text: prefix, codes joined by semicolons, one comma, then the
    // descriptions. For "1.2.01" that is 4 + 6 = 10 codes and as many descriptions.
    EXPECT_EQ(ListaStatusMov(QString::fromLatin1(c.Tipo)), QStringLiteral("STATUS:") + QString::fromLatin1(c.Codigos) +
                                                               u';' + comuns + u',' + QString::fromUtf8(c.Descricoes) +
                                                               u';' + descComuns);
  }
  // a sale lists eleven codes
  EXPECT_EQ(ListaStatusMov(QStringLiteral("2.1.01")).section(u',', 0, 0).count(u';') + 1, 12);
}

// The second argument matters by its month and year alone: the question is whether that month has
// the given day.
TEST(MovRotinas, DayWithinTheMonthAtMonthEnds)
{
  // February shows the edge: with 29 days in 2024, day 29 is inside and day 30 outside, while in
  // 2023 day 29 is already outside.
  const struct {
    int Dia;
    QDate Hoje;
    bool Dentro;
  } casos[] = {
      {30, QDate(2024, 4, 15), true}, {31, QDate(2024, 4, 1), false},  {31, QDate(2024, 1, 31), true},
      {29, QDate(2024, 2, 10), true}, {30, QDate(2024, 2, 29), false}, {29, QDate(2023, 2, 28), false},
      {28, QDate(2023, 2, 1), true},  {31, QDate(2024, 12, 31), true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE((c.Hoje.toString(Qt::ISODate) + QStringLiteral(" %1").arg(c.Dia)).toStdString());
    EXPECT_EQ(DiaDentroDoMes(c.Dia, c.Hoje), c.Dentro);
  }
}

// Without a date the routine takes the server's. The limits are derived from the current month, so
// the test holds on whatever day it runs.
TEST_P(MovRotinasDb, DayWithinTheMonthOfTheServersDate)
{
  const QDate hoje = GetServerDate();
  EXPECT_TRUE(DiaDentroDoMes(hoje.daysInMonth()));
  EXPECT_FALSE(DiaDentroDoMes(hoje.daysInMonth() + 1));
}

// Runs the TEST_P cases above; the two plain TEST cases need no database and stand outside it.
QX_INSTANTIATE_DB_TEST(MovRotinasDb);

}  // namespace
