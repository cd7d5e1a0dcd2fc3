/*
 * Runs the batch and serial-number operations of the movement service against a real database,
 * from stored rows through the open data sets and back to the tables. A test first writes a type,
 * a movement and its items with Movimento, adds batches, serial numbers or grid rows by direct
 * inserts, and then calls AbreMovimento. Calls through S() act on the current item of the open
 * movement, so the position of the item cursor is part of each test's input. Lotes and Series read
 * the outcome from the open data sets, and after Grava a query checks what was stored. Within a
 * table of cases the state often builds up, so the order of the rows matters there.
 */
#include "MDCache.h"
#include "MDServicosOutrosModulos.h"
#include "MovimentoSatelitesFixture.h"
#include "core/Exception.h"
#include <tuple>

namespace {

// Puts back the serial-number helper a test installs.
struct NumSerieInstalado {
  // Installing nullptr leaves no helper behind. NewSerialNumbersNeedTheStockHelper begins by
  // expecting the error for a missing one, so a leftover would break it on its next run. A
  // destructor does this however the test ends.
  ~NumSerieInstalado() { InstalaNumSeriePrd(nullptr); }
};

// A stand-in helper that writes the numbers it creates into TNUMSERIE.
class TNumSerieTeste : public TNumSeriePrd {
public:
  // Criados is borrowed, not owned: the list must outlive the helper, which the service gets anew
  // from the installed factory.
  TNumSerieTeste(int IdPrd, QStringList* Criados) : FIdPrd(IdPrd), FCriados(Criados) {}
  void CriaNumSerie(const QString& N) override { Cria(N); }
  // Both ends are included: A21 to A23 gives 21, 22 and 23, each padded to two digits. A start
  // above the end creates nothing here, so the refusal the test expects has to come from the
  // service.
  void CriaFaixaNumSerie(const QString& Inicio, const QString& Fim) override
  {
    // numbers of the form A<two digits>
    for (int i = Inicio.mid(1).toInt(); i <= Fim.mid(1).toInt(); ++i)
      Cria(QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0')));
  }
  // A fixed answer, so the test can tell that the service handed the helper's text through.
  QString ProximoNumSerie() override { return QStringLiteral("A99"); }
  QString FiltroNumSerieLocal(int CodFilial, const QString& CodLoc, const QString& CodTmv) override
  {
    // Joins the three arguments with bars, which lets the test see exactly what the service
    // passed, an empty location included.
    return QStringLiteral("%1|%2|%3").arg(CodFilial).arg(CodLoc, CodTmv);
  }

private:
  void Cria(const QString& N)
  {
    // The number is listed only after the insert has returned, so FCriados names rows that were
    // written.
    ExecSQLCommand(QStringLiteral("INSERT INTO TNUMSERIE (CODCOLIGADA, IDPRD, NUMSERIE) VALUES (1, :1, :2)"),
                   {FIdPrd, N});
    *FCriados << N;
  }
  int FIdPrd;
  QStringList* FCriados;
};

// Product 7 works with batches and serial numbers, product 8 with neither, and the two are items 1
// and 2 of each movement. This gives every test an item the operations apply to and one they must
// leave alone.
class MovimentoLoteDb : public MovimentoSatelitesDb {
protected:
  void SetUp() override
  {
    MovimentoSatelitesDb::SetUp();
    Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE) VALUES ('UN', 1, 'UN')");
    // A dozen is 12 UN and shares its base, so the two convert. CX below is its own base and
    // serves as the unit that cannot be converted.
    Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE) VALUES ('DZ', 12, 'UN')");
    Exec("INSERT INTO TUND (CODUND, FATORCONVERSAO, CODUNDBASE) VALUES ('CX', 1, 'CX')");
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CONTROLADOPORLOTE, USANUMSERIE, "
        "CODUNDCONTROLE, MASCARANUMSERIE) VALUES (1, 7, '01.001', 'Chapa', 1, 1, 'DZ', 'A99')");
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA) VALUES (1, 8, '01.002', 'Bloco')");
    // L10 expires before L11, which decides the order in which quantities are fitted. L12 alone
    // names a supplier, F02, while the movements are for F01; the null pointers become NULL
    // columns.
    const struct {
      int Id;
      const char* Numero;
      const char* Cfo;
      QDate Validade;
    } lotes[] = {{10, "L10", nullptr, QDate(2025, 1, 1)},
                 {11, "L11", nullptr, QDate(2025, 6, 1)},
                 {12, "L12", "F02", QDate(2025, 3, 1)}};
    for (const auto& l : lotes)
      Insere(QStringLiteral("TLOTEPRD"), {{"CODCOLIGADA", 1},
                                          {"IDLOTE", l.Id},
                                          {"IDPRD", 7},
                                          {"NUMLOTE", QString::fromLatin1(l.Numero)},
                                          {"CODCFO", l.Cfo ? QVariant(QString::fromLatin1(l.Cfo)) : QVariant()},
                                          {"DATAVALIDADE", QDateTime(l.Validade, QTime(0, 0))}});
    // The gap between A04 and A10 is deliberate: a range ending just after A05 must find nothing
    // new. The count of five is checked later.
    for (const char* n : {"A01", "A02", "A03", "A04", "A10"})
      Exec("INSERT INTO TNUMSERIE (CODCOLIGADA, IDPRD, NUMSERIE) VALUES (1, 7, :1)", {QString::fromLatin1(n)});
  }
  // Movement IdMov of a new type that works with batches and serial numbers, raising or
  // lowering stock, with item 1 of product 7 and item 2 of product 8.
  void Movimento(int IdMov, bool Aumenta, double Quantidade = 10, const QMap<QString, QVariant>& Tipo = {})
  {
    // The type code follows from the movement number, 10 giving 2.1.10, so a test can create
    // several movements without two types colliding.
    const QString tmv = QStringLiteral("2.1.%1").arg(IdMov);
    QMap<QString, QVariant> t{{"CONSISTELOTE", 1},
                              {"ACEITANUMSERIE", 1},
                              {"EFEITOSALDOA2", Aumenta ? QStringLiteral("A") : QStringLiteral("D")}};
    // Inserting into the map replaces an existing key, so a caller can override the three defaults
    // as well as add columns.
    for (auto it = Tipo.cbegin(); it != Tipo.cend(); ++it)
      t.insert(it.key(), it.value());
    TipoComDireitos(tmv, t);
    InsereMovimento(IdMov, tmv, {{"CODFILIAL", 1}, {"CODCFO", "F01"}, {"CODCOLCFO", 1}});
    InsereItem(IdMov, 1, 7, Quantidade, 10);
    InsereItem(IdMov, 2, 8, 1, 10);
  }
  // Writes straight to the table, so call it before AbreMovimento for the batch to be among the
  // stored rows the movement opens with.
  void Lote(int IdMov, int NSeq, int IdLote, double Quantidade)
  {
    Insere(
        QStringLiteral("TITMLOTEPRD"),
        {{"CODCOLIGADA", 1}, {"IDMOV", IdMov}, {"NSEQITMMOV", NSeq}, {"IDLOTE", IdLote}, {"QUANTIDADE2", Quantidade}});
  }
  // The batches of the current item as (IDLOTE, QUANTIDADE2).
  QList<QVariantList> Lotes()
  {
    // The loop leaves the batch cursor at the end; a test that goes on to edit a batch must
    // position it again.
    QList<QVariantList> r;
    TDataSet* d = D(mcTItmLotePrd);
    for (d->First(); !d->Eof(); d->Next())
      r << QVariantList{d->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(),
                        d->FieldByName(QStringLiteral("QUANTIDADE2"))->AsCurrency().ToDouble()};
    return r;
  }
  // Rows are compared with the current item's number, so those of other items do not count. The
  // sort goes by character code, which puts a lower-case a02 after A10.
  QStringList Series()
  {
    QStringList r;
    TDataSet* d = D(mcTItmNumSerie);
    for (d->First(); !d->Eof(); d->Next())
      if (d->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() == Modulo->Item("NSEQITMMOV")->AsInteger())
        r << d->FieldByName(QStringLiteral("NUMSERIE"))->AsString();
    r.sort();
    return r;
  }
};

// Item 1 starts with 3 of lot 10, and the cases build on each other: 3 + 5 = 8, then lot 11 enters
// as 4 and grows by 6 to 10. The refused cases must leave both rows as they were.
TEST_P(MovimentoLoteDb, AddingDroppingAndCheckingBatches)
{
  Movimento(10, true, 10, {{"CONSISTECFOLOTEMOV", 1}});
  Lote(10, 1, 10, 3);
  Lote(10, 2, 11, 9);
  AbreMovimento(10);
  ASSERT_TRUE(S()->ProdutoControlaLote());
  ASSERT_TRUE(S()->TmvAumentaSaldo());
  const struct {
    int IdLote;
    double Quantidade;
    const char* Erro;
    QList<QVariantList> Esperado;
  } casos[] = {
      {10, 5, "", {{10, 8.0}}},
      {11, -4, "", {{10, 8.0}, {11, 4.0}}},
      // a batch included again grows by the quantity, whatever its sign
      {11, -6, "", {{10, 8.0}, {11, 10.0}}},
      {11, 0, "Impossível incluir item de lote com quantidade zero!", {{10, 8.0}, {11, 10.0}}},
      {0, 1, "Identificador de lote inválido: 0", {{10, 8.0}, {11, 10.0}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdLote);
    EXPECT_EQ(Erro([&] { S()->AdicionaLote(c.IdLote, Currency(c.Quantidade)); }), QString::fromUtf8(c.Erro));
    EXPECT_EQ(Lotes(), c.Esperado);
  }
  // 8 + 10 of the current item; the 9 stored for item 2 must stay out.
  EXPECT_EQ(S()->SomaQuantidadeLotes(), Currency(18));
  // a batch of another supplier, on a type that checks it
  ASSERT_TRUE(D(mcTLotePrd)->Locate(QStringLiteral("IDLOTE"), 12));
  EXPECT_EQ(Erro([&] { S()->AdicionaLote(12, Currency(1)); }),
            QStringLiteral("Lote L12 é específico para o fornecedor F02."));
  // a typed quantity of zero is refused, a negative one kept as positive
  TDataSet* lotes = D(mcTItmLotePrd);
  lotes->First();
  lotes->Edit();
  lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsFloat(0);
  EXPECT_EQ(Erro([&] { S()->ValidaQuantidadeLote(); }), QStringLiteral("Quantidade deve ser maior que zero."));
  // The refusal also ends the edit, so the next typed quantity needs an Edit of its own.
  EXPECT_EQ(lotes->State(), dsBrowse);
  lotes->Edit();
  lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsFloat(-3);
  S()->ValidaQuantidadeLote();
  lotes->Post();
  S()->ExcluiLote(11);
  // Lot 99 is not on the item, and dropping it changes nothing.
  S()->ExcluiLote(99);
  EXPECT_EQ(Lotes(), (QList<QVariantList>{{10, 3.0}}));
  Modulo->Grava();
  // Item 2 still has its 9 after saving, so the changes to item 1 did not spill over.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMMOV, IDLOTE, QUANTIDADE2 FROM TITMLOTEPRD WHERE IDMOV = 10 ORDER BY "
                                  "NSEQITMMOV, IDLOTE")),
            (QList<QVariantList>{{1, 10, 3.0}, {2, 11, 9.0}}));
}

// The movement is stored with the new quantity while its batches still total 10. For 7, lot 10
// keeps 5 and lot 11 is cut to 2; for 4, lot 10 takes it all and lot 11 goes. On a type that
// lowers stock the cut batch turns negative, but an untouched one keeps its sign. For 12 nothing
// grows to fill the difference.
TEST_P(MovimentoLoteDb, BatchQuantitiesFitTheItemQuantity)
{
  // two batches of 5 on an item of 10, lot 10 expiring first, then the item's quantity changed
  const struct {
    bool Aumenta;
    double Quantidade;
    QList<QVariantList> Esperado;
  } casos[] = {
      {true, 7, {{10, 5.0}, {11, 2.0}}}, {false, 7, {{10, 5.0}, {11, -2.0}}}, {true, 12, {{10, 5.0}, {11, 5.0}}},
      {false, 4, {{10, -4.0}}},          {true, 10, {{10, 5.0}, {11, 5.0}}},
  };
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Aumenta << " " << c.Quantidade);
    Movimento(id, c.Aumenta, c.Quantidade);
    // Lot 11 is stored first, so the expected result can come only from the expiry dates and not
    // from the order of insertion.
    Lote(id, 1, 11, 5);
    Lote(id, 1, 10, 5);
    Modulo.reset();
    AbreMovimento(id++);
    // Starts from item 2 to show that the adjustment reaches item 1 although it is not current,
    // and then returns.
    Modulo->TItmMov()->Last();
    S()->AjustaLotesQuantidadeItens();
    // the second item, current before, shows its own (no) batches again
    EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 2);
    EXPECT_TRUE(Lotes().isEmpty());
    Modulo->TItmMov()->First();
    EXPECT_EQ(Lotes(), c.Esperado);
  }
}

// The item starts with a lower-case a02, which must count as A02 throughout. The cases accumulate,
// and a blank end means the single number given as start.
TEST_P(MovimentoLoteDb, SerialNumbersOneByOneAndByRange)
{
  Movimento(10, true);
  Insere(QStringLiteral("TITMNUMSERIE"), {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"NSEQITMMOV", 1}, {"NUMSERIE", "a02"}});
  AbreMovimento(10);
  ASSERT_TRUE(S()->ProdutoUsaNumSerie());
  const struct {
    const char* Inicio;
    const char* Fim;
    const char* Erro;
    QStringList Esperado;
  } casos[] = {
      // what the item has is not added again, letter case ignored
      {"A01", "A03", "", {"A01", "A03", "a02"}},
      {"A10",
       "A02",
       "Faixa de números de série inválida, o valor inicial deve ser menor ou igual ao final.",
       {"A01", "A03", "a02"}},
      {"A10", "  ", "", {"A01", "A03", "A10", "a02"}},
      // the typed text is a value compared, not part of a filter
      {"A05", "A05' OR '1'='1", "", {"A01", "A03", "A10", "a02"}},
      {"A04", "A04", "", {"A01", "A03", "A04", "A10", "a02"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Inicio);
    EXPECT_EQ(Erro([&] { S()->IncluiFaixaNumSerie(QString::fromLatin1(c.Inicio), QString::fromLatin1(c.Fim)); }),
              QString::fromUtf8(c.Erro));
    EXPECT_EQ(Series(), c.Esperado);
  }
  // Whatever narrowing a range needed must be gone afterwards, with all five numbers available
  // again.
  EXPECT_FALSE(D(mcTNumSerieDisp)->Filtered());
  EXPECT_EQ(D(mcTNumSerieDisp)->RecordCount(), 5);
  EXPECT_EQ(S()->ContaNumSerieItem(), 5);
  // Removes the stored a02, as letter case is ignored here too; A99 is not on the item and is
  // passed over.
  S()->ExcluiNumSerie(QStringLiteral("A02"));
  S()->ExcluiNumSerie(QStringLiteral("A99"));
  EXPECT_EQ(Series(), (QStringList{"A01", "A03", "A04", "A10"}));
  ASSERT_TRUE(D(mcTNumSerieDisp)->Locate(QStringLiteral("NUMSERIE"), QStringLiteral("A02")));
  // Takes the number the cursor stands on. The second call finds A02 already on the item, so the
  // count rises from 4 to 5 and not to 6.
  S()->AdicionaNumSerieDisponivel();
  S()->AdicionaNumSerieDisponivel();
  EXPECT_EQ(S()->ContaNumSerieItem(), 5);
  Modulo->Grava();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMSERIE FROM TITMNUMSERIE WHERE IDMOV = 10 AND NSEQITMMOV = 1 ORDER BY "
                                  "NUMSERIE")),
            (QList<QVariantList>{{"A01"}, {"A02"}, {"A03"}, {"A04"}, {"A10"}}));
}

TEST_P(MovimentoLoteDb, NewSerialNumbersNeedTheStockHelper)
{
  const NumSerieInstalado instalado;
  Movimento(10, true);
  AbreMovimento(10);
  const QString falta = QStringLiteral("Serviço de números de série do estoque não disponível.");
  EXPECT_EQ(Erro([&] { S()->CriaNumSerie(QStringLiteral("A20"), QString(), true); }), falta);
  QString texto;
  EXPECT_EQ(Erro([&] { S()->ProximoNumSerie(texto); }), falta);

  QStringList criados;
  // Must come after the two checks above, which need no helper installed.
  InstalaNumSeriePrd([&](int CodColigada, int IdPrd) -> std::unique_ptr<TNumSeriePrd> {
    EXPECT_EQ(CodColigada, 1);
    return std::make_unique<TNumSerieTeste>(IdPrd, &criados);
  });
  // Criados is emptied before each case, while Item accumulates. Both refusals must happen before
  // the helper creates anything. A20 is created but not put on the item because Adiciona is false,
  // and equal ends create one number.
  const struct {
    const char* Inicio;
    const char* Fim;
    bool Adiciona;
    const char* Erro;
    QStringList Criados;
    QStringList Item;
  } casos[] = {
      {"", "A30", true, "Informe o número de série inicial.", {}, {}},
      {"A22",
       "A21",
       true,
       "Faixa de números de série inválida, o valor inicial deve ser menor ou igual ao final.",
       {},
       {}},
      {"A20", "", false, "", {"A20"}, {}},
      {"A21", "A23", true, "", {"A21", "A22", "A23"}, {"A21", "A22", "A23"}},
      {"A24", "A24", true, "", {"A24"}, {"A21", "A22", "A23", "A24"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Inicio);
    criados.clear();
    EXPECT_EQ(Erro([&] { S()->CriaNumSerie(QString::fromLatin1(c.Inicio), QString::fromLatin1(c.Fim), c.Adiciona); }),
              QString::fromUtf8(c.Erro));
    EXPECT_EQ(criados, c.Criados);
    EXPECT_EQ(Series(), c.Item);
  }
  S()->ProximoNumSerie(texto);
  EXPECT_EQ(texto, QStringLiteral("A99"));
  S()->FiltroNumSerieLocal(texto);
  // Branch 1, no location on the movement, and the type made for movement 10. This text also
  // replaces the earlier A99, so the mask check below cannot pass on a leftover value.
  EXPECT_EQ(texto, QStringLiteral("1||2.1.10"));
  S()->MascaraNumSerieProduto(texto);
  EXPECT_EQ(texto, QStringLiteral("A99"));
}

TEST_P(MovimentoLoteDb, ControlUnitQuantityIsWhole)
{
  Movimento(10, true);
  AbreMovimento(10);
  const struct {
    const char* Unidade;
    double Quantidade;
    double Esperado;
  } casos[] = {{"UN", 1, 1}, {"DZ", 1, 12}, {"UN", 0.5, 0}, {"DZ", 0.25, 3}, {"DZ", 1.7, 20}};
  TDataSet* itens = Modulo->TItmMov();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Unidade);
    itens->Edit();
    Modulo->Item("CODUND")->SetAsString(QString::fromLatin1(c.Unidade));
    Modulo->Item("QUANTIDADE")->SetAsFloat(c.Quantidade);
    EXPECT_EQ(S()->QuantidadeUnidadeControle(), Currency(c.Esperado));
    // Drops the typed unit and quantity, so each case starts from the stored item.
    itens->Cancel();
  }
  // a unit of another base cannot be converted
  itens->Edit();
  Modulo->Item("CODUND")->SetAsString(QStringLiteral("CX"));
  // Only the presence of an error is checked, not its text.
  EXPECT_NE(Erro([&] { S()->QuantidadeUnidadeControle(); }), QString());
  itens->Cancel();
  // the second item's product does not work with batches or serial numbers
  itens->Last();
  EXPECT_FALSE(S()->ProdutoControlaLote());
  EXPECT_FALSE(S()->ProdutoUsaNumSerie());
}

// The sum is 2 + 3.5 = 5.5; the row of 9 belongs to item 2 and must not be added.
TEST_P(MovimentoLoteDb, GridRowsSumIntoTheItemQuantity)
{
  Movimento(10, true);
  for (const auto& [item, seq, quantidade] : {std::tuple{1, 1, 2.0}, std::tuple{1, 2, 3.5}, std::tuple{2, 1, 9.0}})
    Insere(QStringLiteral("TITMMOVGRD"),
           {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"NSEQITMMOV", item}, {"NSEQITMGRD", seq}, {"QUANTIDADE", quantidade}});
  AbreMovimento(10);
  TDataSet* grade = D(mcTItmMovGrd);
  // Standing on the last row beforehand shows that the summing puts the grid cursor back.
  grade->Last();
  S()->SomaQuantidadeGrade();
  // The sum is written to the item but not posted, which is why the test ends with Cancel.
  EXPECT_EQ(Modulo->TItmMov()->State(), dsEdit);
  EXPECT_DOUBLE_EQ(Modulo->Item("QUANTIDADE")->AsFloat(), 5.5);
  EXPECT_EQ(grade->FieldByName(QStringLiteral("NSEQITMGRD"))->AsInteger(), 2);
  EXPECT_FALSE(grade->ControlsDisabled());
  Modulo->TItmMov()->Cancel();
}

QX_INSTANTIATE_DB_TEST(MovimentoLoteDb);

}  // namespace
