/*
 * Follows a sale from a typed product code through price, discount and calculation to the stored
 * rows. The fixture writes the type, its formulas, the number counter, units, products and the
 * customer's group prices, and only then builds the module that reads them. One test checks what
 * the fields do while the user types and works without creating a formula engine; the other
 * creates the engine and checks the calculated totals. Both save, then compare the tables and the
 * reopened module with what was typed.
 */
#include "MDArmazenaMovimento.h"
#include "MDFORMUL.h"
#include "MDMovimentoServ.h"
#include "LinhasConsulta.h"
#include "MDmMovimento.h"
#include "MovServiceFixture.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

// A sale type that prices its items by the customer's group and takes a discount of up to
// 10 % per product item, its gross value by formula in the product's unit and its net
// value as gross less the items' discounts; a customer of group G1; two products with the
// group's prices, sold by the unit (UN) or by the box of 12 (CX).
class MovimentoPrecos : public MovServiceSession {
protected:
  void SetUp() override
  {
    MovServiceSession::SetUp();
    // A fixed date keeps the results from depending on the day the tests run.
    QXSApplication()->SetDataBase(QDate(2024, 6, 11));
    FPasta = QDir::currentPath();
    ASSERT_TRUE(FTrabalho.isValid());
    QDir::setCurrent(FTrabalho.path());
    // BUSCARPRECOEM: the group price ("M")
    Tipo(QStringLiteral("2.2.01"), {{"CODLOC", "01"},
                                    {"BUSCARPRECOEM", 1 << 19},
                                    {"USADESCIT", 1},
                                    {"TIPODESCIT", "A"},
                                    {"DESCMAXIMOIT", 10},
                                    {"TIPOIDENTIFIC", "A"},
                                    {"CADASTRAUNID", 1},
                                    {"QUALTIPOUNID", "V"},
                                    {"EDICAONUMEROMOV", "M"},
                                    {"BUSCARNUMEROMOV", "G"},
                                    {"MASCARANUMEROMOV", "######"},
                                    {"CODFRMBRUTO", "BRUTO"},
                                    {"CODFRMSUBTOTAL", "SUBTOTAL"},
                                    {"CODFRMLIQUIDO", "LIQUIDO"},
                                    {"DESCITAFETAMOV", 1}});
    // The codes match the three CODFRM values of the type. BRUTO gives quantity times conversion
    // factor times price for an item, so 3 boxes of 12 at 2.5 make 90. LIQUIDO takes the discounts
    // from the gross value.
    for (const auto& [codigo, texto] : {std::pair<const char*, const char*>{"BRUTO", "KQT * FATCONV * KPU"},
                                        {"SUBTOTAL", "0"},
                                        {"LIQUIDO", "MVB - MDT"}})
      Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, :2, :3)",
           {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(texto)});
    // The counter stands at 41, so the first sale saved takes 42, which the six-place mask turns
    // into 000042.
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'A  000000', 41)");
    TodosDireitos(QStringLiteral("2.2.01"));
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)");
    // UN is its own base with factor 1, and CX is counted in UN with factor 12.
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', 'UN', 1)");
    Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'Caixa', 'UN', 12)");
    // Neither product row sets a price, so a price that shows up in an item has to come from the
    // group's rows below.
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, CODUNDVENDA, TIPO, "
        "ULTIMONIVEL, INATIVO) VALUES (1, 10, '01.010', 'Chapa Branco Siena', 'UN', 'UN', 'P', 1, 0)");
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, CODUNDVENDA, TIPO, "
        "ULTIMONIVEL, INATIVO) VALUES (1, 11, '01.011', 'Ladrilho Preto', 'UN', 'UN', 'P', 1, 0)");
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
        "'Marmoraria Sul Ltda', 'Marmoraria Sul', 1, 1)");
    Exec("INSERT INTO TGRUPOCF (CODCOLIGADA, GRUPOCF, DESCRICAO) VALUES (1, 'G1', 'Marmorarias')");
    // This row ties the customer to G1, and the two rows after it give G1 a price for each
    // product. Without it the lookup would have no way from C001 to 120 and 2.5.
    Exec("INSERT INTO TCFOGRUPOCF (CODCOLIGADA, GRUPOCF, CODCOLCFO, CODCFO) VALUES (1, 'G1', 1, 'C001')");
    Exec("INSERT INTO TPRDGRUPOCF (CODCOLIGADA, IDPRD, GRUPOCF, PRECOVENDA) VALUES (1, 10, 'G1', 120)");
    Exec("INSERT INTO TPRDGRUPOCF (CODCOLIGADA, IDPRD, GRUPOCF, PRECOVENDA) VALUES (1, 11, 'G1', 2.5)");
    RegistraArmazenamentoMovimento();
    // Built last, once all the rows it works from are stored.
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
    Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  }
  void TearDown() override
  {
    Modulo.reset();
    // The service factory is static and outlives the module, so it is emptied for the tests that
    // come after.
    TdmMovimento::SetFabricaServico({});
    for (const char* f : {"Trivax.Ws.frmMovEC", "Trivax.Ws.frmMovRef"})
      UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QString::fromLatin1(f));
    QDir::setCurrent(FPasta);
    MovServiceSession::TearDown();
  }

  TField* Cab(const char* Nome) const { return Modulo->TMov()->FieldByName(QLatin1String(Nome)); }
  TField* Item(const char* Nome) const { return Modulo->TItmMov()->FieldByName(QLatin1String(Nome)); }

  std::unique_ptr<TdmMovimento> Modulo;

private:
  QString FPasta;
  QTemporaryDir FTrabalho;
};

// Products typed by code take the group's price; a discount within the limit gets its
// percentage, one over it is refused with the type's message; the sale is saved, numbered
// from its series counter and read again as it was typed.
TEST_P(MovimentoPrecos, ASaleOfAGroupMemberTakesTheGroupPriceAndTheDiscountLimit)
{
  Modulo->TMov()->Insert();
  // The customer is entered before the items, because the price of a product depends on the group
  // the customer belongs to.
  Cab("CODCOLCFO")->SetAsInteger(1);
  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  TDataSet* itens = Modulo->TItmMov();

  itens->Append();
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.010"));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_DOUBLE_EQ(Item("PRECOUNITARIO")->AsFloat(), 120);
  Item("QUANTIDADE")->SetAsFloat(2);
  Item("VALORDESC")->SetAsFloat(12);
  // The line is worth 2 x 120 = 240, so a discount of 12 is 5 %. The quantity has to be typed
  // first for this to come out.
  EXPECT_DOUBLE_EQ(Item("PERCENTUALDESC")->AsFloat(), 5);
  // 30 of 240 is 12.5 %, over the limit of 10 %, which for this line is 24.
  EXPECT_EQ(Erro([&] { Item("VALORDESC")->SetAsFloat(30); }),
            QStringLiteral("Este tipo de movimento pode conter no máximo 10% de desconto por item de produto."));
  // refused: the discount stays as it was
  EXPECT_DOUBLE_EQ(Item("VALORDESC")->AsFloat(), 12);
  EXPECT_DOUBLE_EQ(Item("PERCENTUALDESC")->AsFloat(), 5);
  itens->Post();

  itens->Append();
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.011"));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 11);
  EXPECT_DOUBLE_EQ(Item("PRECOUNITARIO")->AsFloat(), 2.5);
  Item("QUANTIDADE")->SetAsFloat(3);
  // The box is chosen after the price has been filled in. The price stays per unit, and the stored
  // row below still shows 2,5.
  Item("CODUND")->SetAsString(QStringLiteral("CX"));
  itens->Post();

  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(LinhasConsulta(Db,
                           QStringLiteral("SELECT NUMEROMOV, CODCFO FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"),
                           {id}),
            QStringList{"000042 | C001"});
  // reopened in the module as stored
  EXPECT_EQ(Cab("IDMOV")->AsInteger(), id);
  EXPECT_EQ(Cab("NUMEROMOV")->AsString(), QStringLiteral("000042"));
  EXPECT_EQ(itens->RecordCount(), 2);
  itens->First();
  EXPECT_DOUBLE_EQ(Item("VALORDESC")->AsFloat(), 12);
  itens->Next();
  EXPECT_EQ(Item("CODUND")->AsString(), QStringLiteral("CX"));
  const QStringList linhas =
      LinhasConsulta(Db,
                     QStringLiteral(
                         "SELECT IDPRD, QUANTIDADE, CODUND, PRECOUNITARIO, VALORDESC, PERCENTUALDESC FROM TITMMOV "
                         "WHERE CODCOLIGADA = 1 AND IDMOV = :1 ORDER BY NSEQITMMOV"),
                     {id});
  // The order by NSEQITMMOV keeps the items as typed. Numbers come out as text with a decimal
  // comma, and an item without a discount is stored with 0 in both discount columns.
  EXPECT_EQ(linhas, (QStringList{"10 | 2 | UN | 120 | 12 | 5", "11 | 3 | CX | 2,5 | 0 | 0"}));
}

// Calculated by the movement formula engine as the program makes it: the box item counts
// its quantity in units (3 x 12 x 2.50 = 90.00), the gross value adds 2 x 120.00, the net
// value takes the item's discount off; saved and read again with those values.
TEST_P(MovimentoPrecos, ASaleInABoxIsCalculatedInTheProductsUnit)
{
  // the program's application object names the engine's database
  struct Aplicacao {
    // Both database pointers are noted when the object is made and put back by its destructor, so
    // they are restored even when an ASSERT ends the test early.
    TQXSDatabase* Anterior = QXSApplication()->Database();
    TDatabase* AnteriorPlenorb = PlenorbQX()->Database;
    ~Aplicacao()
    {
      QXSApplication()->SetDatabase(Anterior);
      PlenorbQX()->Database = AnteriorPlenorb;
    }
  } aplicacao;
  QXSApplication()->SetDatabase(Main.get());
  // The unique_ptr takes ownership of the engine that the call returns. Declared after aplicacao,
  // it is destroyed before the database pointers are put back.
  const std::unique_ptr<tTFormula> motor(RegistraFuncoesMovimento());
  ASSERT_EQ(FormulaMovimento(), motor.get());
  Modulo->TMov()->Insert();
  Cab("CODCOLCFO")->SetAsInteger(1);
  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  TDataSet* itens = Modulo->TItmMov();
  itens->Append();
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.010"));
  Item("QUANTIDADE")->SetAsFloat(2);
  Item("VALORDESC")->SetAsFloat(12);
  itens->Post();
  itens->Append();
  Item("CODIGOPRD")->SetAsString(QStringLiteral("01.011"));
  Item("QUANTIDADE")->SetAsFloat(3);
  Item("CODUND")->SetAsString(QStringLiteral("CX"));
  // Changing the unit to CX does not turn the price into a box price; the factor 12 comes in
  // through the BRUTO formula.
  EXPECT_DOUBLE_EQ(Item("PRECOUNITARIO")->AsFloat(), 2.5);
  itens->Post();

  Modulo->CalculaMovimento();
  // 2 x 1 x 120 = 240 and 3 x 12 x 2.5 = 90 make 330. The only item discount, 12, becomes the
  // header's discount and leaves 318.
  EXPECT_DOUBLE_EQ(Cab("VALORBRUTO")->AsFloat(), 330);
  EXPECT_DOUBLE_EQ(Cab("VALORDESC")->AsFloat(), 12);
  EXPECT_DOUBLE_EQ(Cab("VALORLIQUIDO")->AsFloat(), 318);
  itens->First();
  // Calculating must not disturb the percentage worked out while typing.
  EXPECT_DOUBLE_EQ(Item("PERCENTUALDESC")->AsFloat(), 5);

  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(LinhasConsulta(Db,
                           QStringLiteral("SELECT NUMEROMOV, VALORBRUTO, VALORDESC, VALORLIQUIDO FROM TMOV WHERE "
                                          "CODCOLIGADA = 1 AND IDMOV = :1"),
                           {id}),
            QStringList{"000042 | 330 | 12 | 318"});
  EXPECT_EQ(LinhasConsulta(Db,
                           QStringLiteral("SELECT IDPRD, QUANTIDADE, CODUND, PRECOUNITARIO, VALORDESC FROM TITMMOV "
                                          "WHERE CODCOLIGADA = 1 AND IDMOV = :1 ORDER BY NSEQITMMOV"),
                           {id}),
            (QStringList{"10 | 2 | UN | 120 | 12", "11 | 3 | CX | 2,5 | 0"}));
  // The reopened header must agree with the row just read from the table.
  EXPECT_DOUBLE_EQ(Cab("VALORLIQUIDO")->AsFloat(), 318);
}

// Gives the TEST_P cases above their database parameter; they do not run without it.
QX_INSTANTIATE_DB_TEST(MovimentoPrecos);

}  // namespace
