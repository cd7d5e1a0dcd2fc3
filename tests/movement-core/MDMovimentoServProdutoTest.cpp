/*
 * Checks what happens to a movement item when its product is chosen, changed, refused or cleared.
 * Setting a code or IDPRD on the item is enough to start the service's lookup, which then fills
 * description, price, unit, commission, taxes and contract, so most checks read the item's fields
 * straight after the assignment. What is loaded depends on the movement type, whose columns the
 * tests alter in the database before a movement is opened. Types are cached, so a change to one
 * already loaded is followed by emptying the caches, with no movement open at that moment. The
 * last test carries items through calculation, saving and reopening.
 */
#include "MDCacheTMV.h"
#include "MDCalculoMovimento.h"
#include "ProdutoItemFixture.h"

namespace {

using produtoitemfixture::ProdutoItemDb;

// Compared in full with the text that Erro returns, so punctuation and spacing count as well.
const QString kNaoCadastrado =
    QStringLiteral("Produto / Serviço não foi cadastrado,está inativo ou não está disponível para movimentações.");

// Adds two helpers to the shared fixture: one creates a sale type with chosen columns, the other
// reads an item field as text.
class ProdutoSelecaoDb : public ProdutoItemDb {
protected:
  // A type like the sale type with the columns given over it, and every right on it.
  void TipoVenda(const QString& CodTmv, QMap<QString, QVariant> Colunas)
  {
    QMap<QString, QVariant> c{{"QUALCODIGOIT", "0"}, {"BUSCARPRECOEM", 1}, {"QUALTIPOUNID", "V"}};
    // Given columns are laid over the defaults, since insert replaces the value of an existing
    // key. Passing QUALCODIGOIT "5" replaces the "0" and leaves the price source at 1 and the unit
    // rule at V.
    for (auto it = Colunas.cbegin(); it != Colunas.cend(); ++it)
      c.insert(it.key(), it.value());
    Tipo(CodTmv, c);
    TodosDireitos(CodTmv);
  }
  // A null field comes back as a null QString, which compares equal to an empty one. A check
  // against QString() therefore cannot tell null from empty; where that matters the tests call
  // IsNull.
  QString Texto(const char* Campo) const { return Item(Campo)->IsNull() ? QString() : Item(Campo)->AsString(); }
};

// A product is found by each kind of code the type names; it brings its description, its
// price and its unit.
TEST_P(ProdutoSelecaoDb, ProductIsFoundByEachKindOfCode)
{
  // The main code and this extra code lead to the same product 10, so the cases below can share
  // their expected description, price and unit.
  Exec("INSERT INTO TPRDCODIGO (CODCOLIGADA, IDPRD, CODIGO, TIPO, INATIVO) VALUES (1, 10, 'EAN789', '1', 0)");
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, CODNOFORN) VALUES (1, 10, 1, 'C1', 'FORN-10')");
  const struct {
    // Each case creates a type with a code of its own, so no case depends on a type that an
    // earlier one has already loaded.
    const char* Tipo;
    const char* Qual;
    const char* Antes;  // a field typed first, with its value
    const char* AntesValor;
    const char* Campo;
    const char* Valor;
    // Null means the main code is not checked for this case.
    const char* CodigoPrd;
  } casos[] = {
      {"2.1.10", "0", nullptr, nullptr, "CODIGOPRD", "01.001", "01.001"},
      {"2.1.11", "1", nullptr, nullptr, "CODIGOREDUZIDO", "BS", nullptr},
      {"2.1.12", "5", nullptr, nullptr, "CODIGOAUXILIAR", "AUX-10", nullptr},
      // a product chosen by its id shows the type's code, and the main code beside it
      {"2.1.16", "5", nullptr, nullptr, "IDPRD", "10", "01.001"},
      {"2.1.13", "4", nullptr, nullptr, "VALORCODIGOPRD", "EAN789", "01.001"},
      {"2.1.14", "3", "CODFAB", "FAB1", "NUMNOFABRIC", "F-77", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    TipoVenda(QString::fromLatin1(c.Tipo), {{"QUALCODIGOIT", QString::fromLatin1(c.Qual)}});
    NovoMovimento(QString::fromLatin1(c.Tipo));
    // The last case needs CODFAB on the item first, because the lookup runs as soon as the code
    // field is set and could not use a value that comes later.
    if (c.Antes)
      Item(c.Antes)->SetAsString(QString::fromLatin1(c.AntesValor));
    Item(c.Campo)->SetAsString(QString::fromLatin1(c.Valor));
    EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
    EXPECT_EQ(Texto("DESCPRD"), QStringLiteral("Chapa Branco Siena"));
    // The default BUSCARPRECOEM of 1 picks the product's first price, stored with more decimals
    // and rounded to 1.12.
    EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 1.12, 1e-9);
    EXPECT_EQ(Texto("CODUND"), QStringLiteral("M2"));
    if (c.CodigoPrd) {
      EXPECT_EQ(Texto("CODIGOPRD"), QString::fromLatin1(c.CodigoPrd));
    }
    // QByteArray compares the characters; == on two const char pointers would compare addresses.
    if (QByteArray(c.Qual) == "5") {
      EXPECT_EQ(Texto("CODIGOAUXILIAR"), QStringLiteral("AUX-10"));
    }
    Cancela();
  }

  // the supplier's own code of the header's supplier
  TipoVenda(QStringLiteral("2.1.15"), {});
  NovoMovimento(QStringLiteral("2.1.15"));
  // The supplier goes on the header before the call, as the same supplier code may belong to
  // different products from one supplier to another.
  Modulo->Cab("CODCOLCFO")->SetAsInteger(1);
  Modulo->Cab("CODCFO")->SetAsString(QStringLiteral("C1"));
  S()->ProdutoPorCodigoFornecedor(QStringLiteral("FORN-10"));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_EQ(Texto("CODIGOPRD"), QStringLiteral("01.001"));
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 1.12, 1e-9);
  // An unknown supplier code raises an error but leaves the item on product 10, unlike an unknown
  // code typed into CODIGOPRD, which empties the item.
  EXPECT_EQ(Erro([&] { S()->ProdutoPorCodigoFornecedor(QStringLiteral("FORN-99")); }),
            QStringLiteral("Produto não cadastrado."));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  Cancela();
}

// The product follows its code: a code that finds nothing, or an emptied one, takes the product
// off the item, while repeating the present code must not touch what the user has typed since.
TEST_P(ProdutoSelecaoDb, UnknownCodeClearsTheItemAndTheSameCodeChangesNothing)
{
  NovoMovimento();
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  ASSERT_EQ(Item("IDPRD")->AsInteger(), 10);
  // A typed 55 makes a reload visible, since loading the price again would bring back 1.12.
  Item("PRECOUNITARIO")->SetAsFloat(55);
  // the same code again: no defaults, no price reload
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  // The change handler is also called directly, so the repeated code is tested both by assignment
  // and by an explicit notice.
  S()->ItemCampoAlterado(QStringLiteral("CODIGOPRD"));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 55, 1e-9);

  // The error reaches the caller and the item is emptied all the same, the refused code included.
  // Code that catches the message must not count on the former product still being there.
  EXPECT_EQ(Erro([&] { Item("CODIGOPRD")->SetAsString(QStringLiteral("99.999")); }), kNaoCadastrado);
  EXPECT_TRUE(Item("IDPRD")->IsNull());
  EXPECT_TRUE(Item("CODIGOPRD")->IsNull());
  EXPECT_TRUE(Item("DESCPRD")->IsNull());
  // an inactive product is not found either
  Exec("UPDATE TPRD SET INATIVO = 1 WHERE IDPRD = 11");
  // Here the code exists and its product is switched off, yet the message is the same as for an
  // unknown code.
  EXPECT_EQ(Erro([&] { Item("CODIGOPRD")->SetAsString(QStringLiteral("01.002")); }), kNaoCadastrado);
  EXPECT_TRUE(Item("IDPRD")->IsNull());
  // clearing the code clears the product
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  // Emptying the code is a legal way to remove the product, so it raises no error.
  Item("CODIGOPRD")->Clear();
  EXPECT_TRUE(Item("IDPRD")->IsNull());
  EXPECT_TRUE(Item("DESCPRD")->IsNull());
  Cancela();
}

// A refused change keeps the old product, its code, description and commission; an
// accepted one brings the new product's commission.
TEST_P(ProdutoSelecaoDb, RefusedProductChangeKeepsTheOldProductAndCommission)
{
  // With '1' the commission comes from the product itself: 3 for product 10 and 7 for product 11.
  AtualizaTipo(QStringLiteral("USACOMISSAOPRD = 1, CARREGACOMISSAOPRD = '1'"), QStringLiteral("2.1.01"));
  NovoMovimento();
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  ASSERT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_NEAR(Item("PERCENTCOMISSAO")->AsFloat(), 3, 1e-9);

  // From here a change must fail as a whole. If the service loaded the new product's data before
  // checking the permission, the commission would read 7 or the price 40.
  S()->SetPermiteAlterarItens(false);
  EXPECT_EQ(Erro([&] { Item("CODIGOPRD")->SetAsString(QStringLiteral("01.002")); }),
            QStringLiteral("Este Produto não pode ser alterado."));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_NEAR(Item("PERCENTCOMISSAO")->AsFloat(), 3, 1e-9);
  // The assignment tried to put 01.002 here, so the former code has to be back in the field after
  // the refusal.
  EXPECT_EQ(Texto("CODIGOPRD"), QStringLiteral("01.001"));
  EXPECT_EQ(Texto("DESCPRD"), QStringLiteral("Chapa Branco Siena"));
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 1.12, 1e-9);
  // the product id typed directly is refused the same way
  EXPECT_EQ(Erro([&] { Item("IDPRD")->SetAsInteger(11); }), QStringLiteral("Este Produto não pode ser alterado."));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_NEAR(Item("PERCENTCOMISSAO")->AsFloat(), 3, 1e-9);

  S()->SetPermiteAlterarItens(true);
  // The same assignment that was refused above now goes through, which shows that the refusal left
  // nothing behind that blocks a later change.
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.002"));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 11);
  EXPECT_NEAR(Item("PERCENTCOMISSAO")->AsFloat(), 7, 1e-9);
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 40, 1e-9);

  // the seller's commission of the product: none keeps the item's, a row of 0 gives 0
  // the open movement holds its type from the cache: it goes before the cache is emptied
  Cancela();
  AtualizaTipo(QStringLiteral("CARREGACOMISSAOPRD = '0'"), QStringLiteral("2.1.01"));
  LimpaCachesModulo();
  NovoMovimento();
  Modulo->Cab("CODVEN1")->SetAsString(QStringLiteral("V1"));
  // A value typed by hand, different from the 3 and 7 of the products, so it is clear which rule
  // produced the result.
  Item("PERCENTCOMISSAO")->SetAsFloat(5);
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  EXPECT_NEAR(Item("PERCENTCOMISSAO")->AsFloat(), 5, 1e-9);
  // Product 10 gets no such row for V1, so the typed 5 outlives the first choice. Product 11 gets
  // one holding 0, and a stored 0 is a real commission that must replace the 5.
  Exec("INSERT INTO TPRDVEN (CODCOLIGADA, IDPRD, CODVEN, COMISSAO) VALUES (1, 11, 'V1', 0)");
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.002"));
  EXPECT_NEAR(Item("PERCENTCOMISSAO")->AsFloat(), 0, 1e-9);
  Cancela();
}

// An item of a copy by reference whose reason checks quantities keeps its product, except
// while the copy itself is being made.
TEST_P(ProdutoSelecaoDb, ItemOfAReferenceCopyKeepsItsProduct)
{
  // Reason 3 is the key of the row inserted next, whose CONSISTEQTDEITENS of 1 turns the quantity
  // check on.
  AtualizaTipo(QStringLiteral("USARCOPIA = 1, IDMOTIVOREF = 3"), QStringLiteral("2.1.01"));
  Exec(
      "INSERT INTO TMOTIVOREFMOV (CODCOLIGADA, IDMOTIVOREF, CONSISTEQTDEITENS, PERMITEINCITEM) VALUES (1, 3, 1, "
      "1)");
  LimpaCachesModulo();
  NovoMovimento();
  // The first product is accepted because the item has no relation row yet; the lock starts with
  // the row appended below.
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  ASSERT_EQ(Item("IDPRD")->AsInteger(), 10);
  TDataSet* rel = Modulo->DataSet(mcqRelItmMovDevolucao);
  ASSERT_TRUE(rel->Active());
  // Just the origin side is filled, with the keys of the current item. That is enough for the item
  // to count as copied, though no destination is named.
  rel->Append();
  rel->FieldByName(QStringLiteral("CODCOLORIGEM"))->SetAsInteger(1);
  rel->FieldByName(QStringLiteral("IDMOVORIGEM"))->SetValue(Item("IDMOV")->AsVariant());
  rel->FieldByName(QStringLiteral("NSEQITMMOVORIGEM"))->SetValue(Item("NSEQITMMOV")->AsVariant());
  rel->Post();
  const QString travado = QStringLiteral(
      "Movimento gerado por Cópia de Referencia sendo os motivos 2,3,4 ou 5 não pode ter produto alterado em seus "
      "itens!");
  // Code and product id are two ways into the same change, so both must meet the lock and both
  // must leave product 10 in place.
  EXPECT_EQ(Erro([&] { Item("CODIGOPRD")->SetAsString(QStringLiteral("01.002")); }), travado);
  EXPECT_EQ(Texto("CODIGOPRD"), QStringLiteral("01.001"));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_EQ(Erro([&] { Item("IDPRD")->SetAsInteger(11); }), travado);
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  // The relation row is still there, so the mode alone is what lets the change through.
  S()->SetModoOperacao(TMovimentoServico::moCopiaReferencia);
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.002"));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 11);
  // The normal mode is restored before the clean-up, so the copy mode does not stay on in the
  // service.
  S()->SetModoOperacao(TMovimentoServico::moNormal);
  rel->CancelUpdates();
  Cancela();
}

// The customer's open contract item of the product goes on the item with its sellers; with
// several the user chooses, and declining leaves the item without contract.
TEST_P(ProdutoSelecaoDb, ContractItemOfTheCustomerIsAssociated)
{
  const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
  GaranteTabelaMovimento(Db, QStringLiteral("TCNT"),
                         {col, "IDCNT INTEGER", "CODIGOCONTRATO VARCHAR(20)", "NOME VARCHAR(40)", "CODVEN VARCHAR(16)",
                          "CODVEN2 VARCHAR(16)"});
  GaranteTabelaMovimento(Db, QStringLiteral("TSTACNT"), {col, "CODSTACNT VARCHAR(5)", "ECANCELAMENTO SMALLINT"});
  GaranteTabelaMovimento(Db, QStringLiteral("TITMCNT"),
                         {col, "IDCNT INTEGER", "NSEQITMCNT INTEGER", "CODSTACNT VARCHAR(5)", "CODFILIALFAT SMALLINT",
                          "CODCOLCFODEST SMALLINT", "CODCFODEST VARCHAR(25)", "IDPRD INTEGER", "IMPRIMEMOV SMALLINT",
                          "CODTIP VARCHAR(10)", "NUMEROSERIE VARCHAR(20)"});
  Exec("INSERT INTO TSTACNT (CODCOLIGADA, CODSTACNT, FATURAROUNAO, ECANCELAMENTO) VALUES (1, 'AT', 0, 0)");
  Exec("INSERT INTO TSTACNT (CODCOLIGADA, CODSTACNT, FATURAROUNAO, ECANCELAMENTO) VALUES (1, 'CA', 0, 1)");
  // V7 is the contract's first seller and must end up in the header's CODVEN1; the second seller
  // is left null.
  Exec(
      "INSERT INTO TCNT (CODCOLIGADA, IDCNT, CODIGOCONTRATO, NOME, CODVEN, CODVEN2) VALUES (1, 5, 'CT-5', "
      "'Fornecimento', 'V7', NULL)");
  // Contract item number, product and IMPRIMEMOV. Product 10 has one open item and is associated
  // without a question, while product 11 has two, which forces a choice.
  const int itensContrato[][3] = {{1, 10, 1}, {2, 11, 0}, {3, 11, 1}};
  for (const auto& i : itensContrato)
    Exec(
        "INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, CODSTACNT, CODFILIALFAT, CODCOLCFODEST, CODCFODEST, "
        "IDPRD, IMPRIMEMOV) VALUES (1, 5, :1, 'AT', 1, 1, 'C1', :2, :3)",
        {i[0], i[1], i[2]});
  // a cancelled contract item is never offered
  Exec(
      "INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, CODSTACNT, CODFILIALFAT, CODCOLCFODEST, CODCFODEST, "
      "IDPRD) VALUES (1, 5, 4, 'CA', 1, 1, 'C1', 10)");
  AtualizaTipo(QStringLiteral("EDITACNT = 2, EDICAOVEN1 = 'E'"), QStringLiteral("2.1.01"));
  LimpaCachesModulo();
  int perguntas = 0;
  int resposta = 0;
  QString pergunta;
  // The handler counts the questions and answers with the current value of resposta, so the test
  // can change the answer between assignments. It refers to local variables and is valid only
  // while this test body runs.
  S()->OnEscolheItemContrato = [&](TContratoContexto* Contexto, QVariant& Resultado) {
    ++perguntas;
    pergunta = Contexto->Pergunta;
    Resultado = resposta;
  };

  // Passes false and appends the item itself, so that the customer is already on the header when
  // the item is created.
  const auto novo = [&] {
    NovoMovimento(QStringLiteral("2.1.01"), false);
    Modulo->Cab("CODCOLCFO")->SetAsInteger(1);
    Modulo->Cab("CODCFO")->SetAsString(QStringLiteral("C1"));
    Modulo->TItmMov()->Append();
  };
  novo();
  // the customer taken away after the item was added
  Modulo->Cab("CODCFO")->Clear();
  // Without a customer there is no way to look for his contracts, so the choice of product ends in
  // an error.
  EXPECT_EQ(Erro([&] { Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001")); }),
            QStringLiteral("O cliente deve ser preenchido."));
  Modulo->Cab("CODCFO")->SetAsString(QStringLiteral("C1"));
  // The failed attempt may have left 01.001 in the field, and setting the same code again changes
  // nothing. Clearing it first makes the next assignment a real change.
  Item("CODIGOPRD")->Clear();
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  // Nobody is asked, because the cancelled item 4 of the same product does not count as a second
  // candidate.
  EXPECT_EQ(perguntas, 0);
  EXPECT_EQ(Item("IDCNT")->AsInteger(), 5);
  EXPECT_EQ(Item("NSEQITMCNT")->AsInteger(), 1);
  EXPECT_EQ(Item("IMPRIMEMOV")->AsInteger(), 1);
  EXPECT_EQ(Modulo->Cab("CODVEN1")->AsString(), QStringLiteral("V7"));
  Cancela();

  // two open items of the product: the user is asked; declining associates nothing
  novo();
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.002"));
  // The answer is still 0, which counts as declining: the product stays chosen and the contract
  // fields stay null.
  EXPECT_EQ(perguntas, 1);
  EXPECT_EQ(pergunta, QStringLiteral("Escolha o item de contrato desejado:"));
  EXPECT_TRUE(Item("IDCNT")->IsNull());
  resposta = 1;
  // Going to 01.001 and back makes 01.002 a new change, so the question comes again. The stop at
  // 01.001 asks nothing, having one open item, so the count goes from 1 to 2.
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.002"));
  EXPECT_EQ(perguntas, 2);
  EXPECT_EQ(Item("IDCNT")->AsInteger(), 5);
  // An answer of 1 yields contract item 2, so the answer is not the contract item number.
  EXPECT_EQ(Item("NSEQITMCNT")->AsInteger(), 2);
  Cancela();
}

// A changed item field of the module's accounting list marks re-accounting, only where the
// user may change the movement's accounting; value fields mark recalculation.
TEST_P(ProdutoSelecaoDb, ItemChangesMarkRecalculationAndReaccounting)
{
  // The list is separated by semicolons. The space and the lower case in its second entry are
  // deliberate test data: QUANTIDADE must still be recognised.
  Parametros(QStringLiteral("CAMPOSAFETAMCONTAB = 'TMOV.VALORBRUTO; titmmov.quantidade'"));
  // Two movements alike except for their status: the same change of quantity marks re-accounting
  // on 80 with status A, but not on 81 with status C.
  for (const auto& [id, status] : {std::pair{80, "A"}, std::pair{81, "C"}}) {
    InsereMovimento(id, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}, {"STATUS", QString::fromLatin1(status)}});
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO) "
        "VALUES (1, :1, 1, 1, 10, 1, 5)",
        {id});
  }
  S()->SetCodFilial(1);
  S()->SetModoProcessamento(true);
  // Recalculation and re-accounting are independent marks. PRECOUNITARIO is a value field missing
  // from the list, so it sets the first alone, and CODCCUSTO sets neither.
  const struct {
    int IdMov;
    const char* Campo;
    bool Recalculo, Recontabiliza;
  } casos[] = {{80, "QUANTIDADE", true, true},
               {80, "PRECOUNITARIO", true, false},
               {80, "CODCCUSTO", false, false},
               {81, "QUANTIDADE", true, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2").arg(c.IdMov).arg(QLatin1String(c.Campo))));
    S()->AbreMovimento(c.IdMov);
    // Closed and opened again so that the item edited below belongs to the movement just opened.
    Modulo->TItmMov()->Close();
    Modulo->TItmMov()->Open();
    // Both marks are cleared after opening, so whatever the checks find was set by the one field
    // change that follows.
    S()->DesmarcaRecalculo();
    S()->SetRecontabilizar(false);
    Modulo->TItmMov()->Edit();
    if (QByteArray(c.Campo) == "CODCCUSTO")
      Item(c.Campo)->SetAsString(QStringLiteral("1.001"));
    else
      Item(c.Campo)->SetAsFloat(3);
    EXPECT_EQ(S()->RecalculoPendente(), c.Recalculo);
    EXPECT_EQ(S()->Recontabilizar(), c.Recontabiliza);
    // The edit is thrown away, so the next case on the same movement starts from the stored
    // values.
    Modulo->TItmMov()->Cancel();
  }
}

// A grid row of the item takes its quantity in the item's unit; none for no quantity, and
// the same grid position is refused.
TEST_P(ProdutoSelecaoDb, GridRowsOfTheItemConvertToItsUnit)
{
  // CX holds 2.5 M2 and shares its base unit, so it converts. KG has a base of its own and cannot
  // become M2.
  Exec("INSERT INTO TUND (CODUND, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'M2', 1)");
  Exec("INSERT INTO TUND (CODUND, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'M2', 2.5)");
  Exec("INSERT INTO TUND (CODUND, CODUNDBASE, FATORCONVERSAO) VALUES ('KG', 'KG', 1)");
  NovoMovimento();
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  ASSERT_EQ(Texto("CODUND"), QStringLiteral("M2"));
  TDataSet* grd = Modulo->DataSet(mcTItmMovGrd);
  if (!grd->Active())
    grd->Open();
  // A default Currency is zero, and a zero quantity must add no row instead of an empty one.
  S()->AdicionaGradeItem(1, QStringLiteral("M2"), Currency());
  EXPECT_TRUE(grd->IsEmpty());
  S()->AdicionaGradeItem(1, QStringLiteral("M2"), Currency(3));
  // Two CX at 2.5 M2 each are stored as 5, the quantity in the item's own unit.
  S()->AdicionaGradeItem(2, QStringLiteral("CX"), Currency(2));
  // Position 2 is taken, and a different unit or quantity does not make it a new row.
  EXPECT_EQ(Erro([&] { S()->AdicionaGradeItem(2, QStringLiteral("M2"), Currency(1)); }),
            QStringLiteral("Grade já existente!"));
  // Checks that an error is raised for units without a common base, not which text it has. The
  // count of 2 below also shows that neither refused call left a row behind.
  EXPECT_FALSE(Erro([&] { S()->AdicionaGradeItem(3, QStringLiteral("KG"), Currency(1)); }).isEmpty());
  ASSERT_EQ(grd->RecordCount(), 2);
  ASSERT_TRUE(grd->Locate(QStringLiteral("NSEQITMGRD"), 1));
  EXPECT_NEAR(grd->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat(), 3, 1e-9);
  ASSERT_TRUE(grd->Locate(QStringLiteral("NSEQITMGRD"), 2));
  EXPECT_NEAR(grd->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat(), 5, 1e-9);
  // Still on the row of position 2: the call was never given a product, so the 10 comes from the
  // item.
  EXPECT_EQ(grd->FieldByName(QStringLiteral("IDPRD"))->AsInteger(), 10);
  grd->CancelUpdates();
  Cancela();
}

// What the product and the type give the item: unit by the type's rule, billing tables by
// the type's edit rules, table price, volumes, and one tax row per item tax of the type
// with its rate.
TEST_P(ProdutoSelecaoDb, ProductDefaultsFollowTheTypesRules)
{
  // This code has its own unit PC2, which differs from the product's units, so rule B can be seen
  // to take the unit of the code typed.
  Exec(
      "INSERT INTO TPRDCODIGO (CODCOLIGADA, IDPRD, CODIGO, TIPO, CODUND, INATIVO) VALUES (1, 10, 'EAN789', '1', "
      "'PC2', 0)");
  const struct {
    // ACHARALIQUOTA decides where the rate is looked up. P reads the product's row (12 for ICMS),
    // F the row of the product's CODTIP and branch (5 for IPI), C the type's own rate (7.6 for
    // COFINS) and T the default of the tax (2 for ISS).
    const char* Trb;
    const char* Achar;
    double AliquotaDef;
  } tributos[] = {{"ICMS", "P", 0}, {"IPI", "F", 0}, {"COFINS", "C", 0}, {"ISS", "T", 2}};
  int n = 0;
  for (const auto& t : tributos) {
    Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA) VALUES (1, :1, :2, :3)",
         {QString::fromLatin1(t.Trb), QString::fromLatin1(t.Achar), t.AliquotaDef});
    // The type's rate is non-zero for COFINS alone, so a lookup that wrongly stopped here would
    // show 0 for the others. The counter n gives the taxes their order within the type.
    Exec(
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, ALIQUOTATRIBUTO, "
        "ACHARALIQUOTA) VALUES (1, '2.1.20', 'I', :1, :2, :3, :4)",
        {++n, QString::fromLatin1(t.Trb), QString::fromLatin1(t.Trb) == u"COFINS" ? 7.6 : 0.0,
         QString::fromLatin1(t.Achar)});
  }
  Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB, ALIQUOTA) VALUES (1, 10, 'ICMS', 12)");
  // A different rate for product 11, so a change of product must show in the ICMS row.
  Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB, ALIQUOTA) VALUES (1, 11, 'ICMS', 18)");
  Exec("INSERT INTO TTIP (CODCOLIGADA, CODTIP, DESCRICAO) VALUES (1, 'MP', 'Matéria-prima')");
  Exec("INSERT INTO TTIPFIL (CODCOLIGADA, CODTIP, CODFILIAL, CODTRB, ALIQUOTA) VALUES (1, 'MP', 1, 'IPI', 5)");
  // Each setting has a visible result below: PRECOTABELA 3 gives the table price 3.33,
  // TRBORDENACAO makes ALIQORDENACAO follow the ICMS rate, and CODUNDPADRAOIT is the unit that
  // rule F falls back on.
  TipoVenda(QStringLiteral("2.1.20"), {{"PRECOTABELA", 3},
                                       {"EDICAOTB1FATIT", 1},
                                       {"CODTB1FATIT", "T1"},
                                       {"EDICAOTB2FATIT", 1},
                                       {"EDICAOTB3FATIT", 0},
                                       {"EDICAOTB4FATIT", 1},
                                       {"COPIARTABOPPARAITEM", 1},
                                       {"USATRBIT", 1},
                                       {"USAORDENARALIQ", 1},
                                       {"TRBORDENACAO", "ICMS"},
                                       {"CODUNDPADRAOIT", "PC"},
                                       {"CADASTRAUNID", 1}});

  // C, E and V lead to three different units of the product, F takes the type's PC, B the unit of
  // the typed code, and X leaves the UN that was already on the item.
  const struct {
    const char* Qual;
    const char* Unidade;
  } unidades[] = {{"C", "CX"}, {"E", "KG"}, {"V", "M2"}, {"F", "PC"}, {"X", "UN"}, {"B", "PC2"}};
  for (const auto& u : unidades) {
    SCOPED_TRACE(u.Qual);
    AtualizaTipo(QStringLiteral("QUALTIPOUNID = '%1'").arg(QLatin1String(u.Qual)), QStringLiteral("2.1.20"));
    LimpaCachesModulo();
    NovoMovimento(QStringLiteral("2.1.20"));
    // H2 is put on the header alone, so finding it in the item's CODTB2FAT shows that it was
    // copied down.
    Modulo->Cab("CODTB2FAT")->SetAsString(QStringLiteral("H2"));
    Item("CODUND")->SetAsString(QStringLiteral("UN"));
    // The edit rule of the third table is 0, so this leftover must be wiped when the product comes
    // in, not kept.
    Item("CODTB3FAT")->SetAsString(QStringLiteral("OLD"));
    // Rule B needs the row that carries a unit of its own, so the product is found through that
    // code; the other rules use the main code.
    if (QByteArray(u.Qual) == "B")
      Item("VALORCODIGOPRD")->SetAsString(QStringLiteral("EAN789"));
    else
      Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
    ASSERT_EQ(Item("IDPRD")->AsInteger(), 10);
    EXPECT_EQ(Texto("CODUND"), QString::fromLatin1(u.Unidade));
    EXPECT_EQ(Texto("CODTB1FAT"), QStringLiteral("T1"));
    EXPECT_EQ(Texto("CODTB2FAT"), QStringLiteral("H2"));
    EXPECT_EQ(Texto("CODTB3FAT"), QString());
    // P4 is given neither by the type nor by the header here; it comes with product 10 and is gone
    // again once product 11 is chosen below.
    EXPECT_EQ(Texto("CODTB4FAT"), QStringLiteral("P4"));
    EXPECT_NEAR(Item("PRECOTABELA")->AsFloat(), 3.33, 1e-9);
    EXPECT_NEAR(Item("QTDEVOLUMEUNITARIO")->AsFloat(), 1, 1e-9);
    EXPECT_EQ(Texto("CODTBORCAMENTO"), QStringLiteral("ORC1"));
    EXPECT_EQ(Item("CODCOLIGADA")->AsInteger(), 1);
    EXPECT_EQ(Item("FLAGREFATURAMENTO")->AsInteger(), 0);
    Cancela();
  }

  // one tax row per item tax of the type, in its order, with its rate; a new product
  // replaces them
  AtualizaTipo(QStringLiteral("QUALTIPOUNID = 'V'"), QStringLiteral("2.1.20"));
  LimpaCachesModulo();
  NovoMovimento(QStringLiteral("2.1.20"));
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  TDataSet* trb = Modulo->DataSet(mcTTrbItmMov);
  // Turns the filter off and picks the rows of the current item by number, so leftovers of a
  // former product would show up. Rows are listed as they come, for example "ICMS=12", which makes
  // the order part of the comparison. It leaves the data set at its end, unfiltered.
  const auto aliquotas = [&] {
    QStringList r;
    trb->SetFiltered(false);
    for (trb->First(); !trb->Eof(); trb->Next())
      if (trb->FieldByName(QStringLiteral("NSEQITMMOV"))->AsVariant() == Item("NSEQITMMOV")->AsVariant())
        r << QStringLiteral("%1=%2").arg(trb->FieldByName(QStringLiteral("CODTRB"))->AsString(),
                                         QString::number(trb->FieldByName(QStringLiteral("ALIQUOTA"))->AsFloat()));
    return r;
  };
  EXPECT_EQ(aliquotas(), QStringList({"ICMS=12", "IPI=5", "COFINS=7.6", "ISS=2"}));
  EXPECT_NEAR(Item("ALIQORDENACAO")->AsFloat(), 12, 1e-9);
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.002"));
  // Four rows again, not eight, and ICMS alone changes, because the other three rates do not
  // differ between the two products.
  EXPECT_EQ(aliquotas(), QStringList({"ICMS=18", "IPI=5", "COFINS=7.6", "ISS=2"}));
  EXPECT_NEAR(Item("ALIQORDENACAO")->AsFloat(), 18, 1e-9);
  EXPECT_NEAR(Item("QTDEVOLUMEUNITARIO")->AsFloat(), 6, 1e-9);
  // Product 11 brings no fourth table, so the P4 of product 10 must not linger.
  EXPECT_EQ(Texto("CODTB4FAT"), QString());
  Cancela();

  // billing orders keeps the order's price unless the type asks for the product's
  AtualizaTipo(QStringLiteral("QUALTIPOUNID = 'B'"), QStringLiteral("2.1.20"));
  LimpaCachesModulo();
  NovoMovimento(QStringLiteral("2.1.20"));
  // The mode is set before price and product, because it is consulted when the code is assigned.
  S()->SetModoOperacao(TMovimentoServico::moFaturamento);
  Item("PRECOUNITARIO")->SetAsFloat(77);
  Item("VALORCODIGOPRD")->SetAsString(QStringLiteral("EAN789"));
  EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), 77, 1e-9);
  // Just the price is held back in this mode; the unit still follows the typed code.
  EXPECT_EQ(Texto("CODUND"), QStringLiteral("PC2"));
  S()->SetModoOperacao(TMovimentoServico::moNormal);
  Cancela();
}

// A movement of the type gets three items by product code, is calculated, saved and read
// back whole.
TEST_P(ProdutoSelecaoDb, MovementWithItemsByCodeIsCalculatedSavedAndReopened)
{
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA) VALUES (1, 'ICMS', 'C')");
  // The rate of 18 sits on the type and 'C' points there. The base comes from the formula BCICMS,
  // a constant 100, so the tax is 18 for each item whatever its price and quantity.
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, ALIQUOTATRIBUTO, "
      "ACHARALIQUOTA, CODFRMBCTRIBUTO) VALUES (1, '2.1.01', 'I', 1, 'ICMS', 18, 'C', 'BCICMS')");
  Exec(
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'BCICMS', 'Base', "
      "'100')");
  // header values by formulas of their own; this movement's stay at 0
  Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'Zero', '0')");
  AtualizaTipo(QStringLiteral("USATRBIT = 1, CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'ZERO'"),
               QStringLiteral("2.1.01"));
  LimpaCachesModulo();
  for (const char* t : {"TCNT", "TITMCNT"})
    GaranteTabelaMovimento(Db, QLatin1String(t),
                           {QStringLiteral("CODCOLIGADA SMALLINT NOT NULL"), "IDCNT INTEGER", "NSEQITMCNT INTEGER"});
  GaranteTabelaMovimento(Db, QStringLiteral("FLAN"), {"IDLAN INTEGER", "VALORORIGINAL NUMERIC(15,4)"});
  Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);

  NovoMovimento(QStringLiteral("2.1.01"), false);
  // The id is kept because the saved movement is opened again by it.
  const int id = Modulo->Cab("IDMOV")->AsInteger();
  Modulo->Cab("NUMEROMOV")->SetAsString(QStringLiteral("000777"));
  Modulo->Cab("CODLOC")->SetAsString(QStringLiteral("01"));
  Modulo->Cab("SERIE")->SetAsString(QStringLiteral("A"));
  const struct {
    const char* Codigo;
    double Quantidade;
  } itens[] = {{"01.001", 2}, {"01.002", 1}, {"01.003", 4}};
  for (const auto& i : itens) {
    Modulo->TItmMov()->Append();
    // The code comes first and brings price and unit; the quantity is the one value the test types
    // itself for each item.
    Item("CODIGOPRD")->SetAsString(QString::fromLatin1(i.Codigo));
    Item("QUANTIDADE")->SetAsFloat(i.Quantidade);
    Modulo->TItmMov()->Post();
  }
  // Adding items leaves the service with a pending recalculation, which the steps below have to
  // settle.
  EXPECT_TRUE(S()->RecalculoPendente());

  TCalculoMovimento calculo;
  // The calculator works directly on the module's data sets, so its results are saved with them.
  // The arguments are told apart by position, and a null goes where no data set is handed over.
  calculo.AtribuiDataSets(Modulo->TMov(), Modulo->TItmMov(), Modulo->DataSet(mcTTrbMov), Modulo->DataSet(mcTTrbItmMov),
                          nullptr, Modulo->DataSet(mcTItmMovCompl), nullptr, nullptr, nullptr,
                          Modulo->DataSet(mcTItmMovRatCCu), nullptr, Modulo->DataSet(mcTItmMovRatDep),
                          Modulo->DataSet(mcTMovFiscal));
  calculo.Calcula(S()->Tmv(), false);
  calculo.LimpaDataSets();
  // The calculation was run on the calculator itself, not through the service, so the pending mark
  // is taken off by hand before saving.
  S()->DesmarcaRecalculo();
  Modulo->Grava();

  S()->AbreMovimento(id);
  // Closing and opening again without a filter makes the checks read stored rows and not those
  // still in memory.
  for (TMovContextoDataSet d : {mcTItmMov, mcTTrbItmMov}) {
    Modulo->DataSet(d)->Close();
    Modulo->DataSet(d)->SetFiltered(false);
    Modulo->DataSet(d)->Open();
  }
  TDataSet* lidos = Modulo->TItmMov();
  ASSERT_EQ(lidos->RecordCount(), 3);
  const struct {
    int IdPrd;
    double Preco, Quantidade;
    const char* Unidade;
  } esperados[] = {{10, 1.12, 2, "M2"}, {11, 40, 1, "M3"}, {12, 2.5, 4, "M2"}};
  // lidos is the same data set that Item reads from, so moving it moves what Item returns. The
  // rows are expected in the order in which they were added.
  lidos->First();
  for (const auto& e : esperados) {
    SCOPED_TRACE(e.IdPrd);
    EXPECT_EQ(Item("IDPRD")->AsInteger(), e.IdPrd);
    EXPECT_NEAR(Item("PRECOUNITARIO")->AsFloat(), e.Preco, 1e-9);
    EXPECT_NEAR(Item("QUANTIDADE")->AsFloat(), e.Quantidade, 1e-9);
    EXPECT_EQ(Texto("CODUND"), QString::fromLatin1(e.Unidade));
    lidos->Next();
  }
  // each item's tax row, calculated on its base
  const auto q = OpenSQLQuery(QStringLiteral("SELECT NSEQITMMOV, ALIQUOTA, BASEDECALCULO, VALOR FROM TTRBMOV WHERE "
                                             "CODCOLIGADA = 1 AND IDMOV = :1 AND NSEQITMMOV > 0 AND CODTRB = 'ICMS' "
                                             "ORDER BY NSEQITMMOV"),
                              {id});
  // Rows are counted because a query that returned nothing would skip the loop and its checks. The
  // condition NSEQITMMOV > 0 keeps to rows that belong to items.
  int linhas = 0;
  for (; !q->Eof(); q->Next(), ++linhas) {
    EXPECT_NEAR(q->FieldByName(QStringLiteral("ALIQUOTA"))->AsFloat(), 18, 1e-9);
    EXPECT_NEAR(q->FieldByName(QStringLiteral("BASEDECALCULO"))->AsFloat(), 100, 1e-9);
    EXPECT_NEAR(q->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 18, 1e-9);
  }
  EXPECT_EQ(linhas, 3);
}

}  // namespace

// The derived fixture is a test suite of its own and needs its own instantiation, apart from the
// one for ProdutoItemDb.
QX_INSTANTIATE_DB_TEST(ProdutoSelecaoDb);
