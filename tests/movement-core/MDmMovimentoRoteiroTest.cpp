#include "ModuloMovimentoFixture.h"
#include "MDFORMUL.h"
#include "QXSApplication.h"

namespace {

// The sale type finds its products by code and prices them from their first price; its
// value formulas give 0; the movement formula engine is there.
class RoteiroModulo : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    FMotor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    GaranteTabelaMovimento(Db, QStringLiteral("TPRD"), {"INATIVO SMALLINT"});
    struct Produto {
      int IdPrd;
      const char* Codigo;
      const char* Nome;
      double Preco;
    } const produtos[] = {{10, "01.001", "Chapa Branco Siena", 12.5},
                          {11, "01.002", "Bloco Preto", 40},
                          {12, "01.003", "Ladrilho", 2.75}};
    for (const Produto& p : produtos)
      Exec(
          "UPDATE TPRD SET CODIGOPRD = :1, NOMEFANTASIA = :2, PRECO1 = :3, ULTIMONIVEL = 1, INATIVO = 0 WHERE "
          "CODCOLIGADA = 1 AND IDPRD = :4",
          {QString::fromLatin1(p.Codigo), QString::fromLatin1(p.Nome), p.Preco, p.IdPrd});
    Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', '0')");
    const std::pair<const char*, QVariant> tipo[] = {{"QUALCODIGOIT", QStringLiteral("0")},
                                                     {"BUSCARPRECOEM", 1},
                                                     {"FLAGDATAMOV", QStringLiteral("0")},
                                                     {"CODFRMBRUTO", QStringLiteral("ZERO")},
                                                     {"CODFRMSUBTOTAL", QStringLiteral("ZERO")},
                                                     {"CODFRMLIQUIDO", QStringLiteral("ZERO")}};
    for (const auto& [coluna, valor] : tipo)
      Exec(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'")
               .arg(TabelaDoTipo(QLatin1String(coluna)), QLatin1String(coluna)),
           {valor});
    RecriaModulo();
  }
  void TearDown() override
  {
    Modulo.reset();
    FMotor.reset();
    ModuloMovimentoSession::TearDown();
  }
  TMovimentoServ* Servico() const { return dynamic_cast<TMovimentoServ*>(Modulo->Servico()); }

  // An item typed as a user does: the product code, then the quantity.
  void ItemPorCodigo(const char* Codigo, double Quantidade)
  {
    Modulo->TItmMov()->Append();
    Item("CODIGOPRD")->SetAsString(QString::fromLatin1(Codigo));
    Item("QUANTIDADE")->SetAsFloat(Quantidade);
    Modulo->TItmMov()->Post();
  }

  // The items as the module shows them: product, code, description, quantity, unit price
  // and, once calculated, net value.
  QStringList Itens(bool ComTotal = true)
  {
    QStringList out;
    TDataSet* i = Modulo->TItmMov();
    for (i->First(); !i->Eof(); i->Next()) {
      QString linha = QStringLiteral("%1 %2 %3: %4 x %5")
                          .arg(Item("IDPRD")->AsInteger())
                          .arg(Item("CODIGOPRD")->AsString(), Item("DESCPRD")->AsString())
                          .arg(Item("QUANTIDADE")->AsFloat())
                          .arg(Item("PRECOUNITARIO")->AsFloat());
      if (ComTotal)
        linha += QStringLiteral(" = %1").arg(Item("VALORLIQUIDO")->AsFloat());
      out << linha;
    }
    return out;
  }

private:
  std::unique_ptr<tTFormula> FMotor;
};

// The main road: a sale of three items typed by product code, calculated, saved, found
// again by id and reopened as it was; then deleted through the list's request, leaving no
// row of it in any table and the pieces of its boxes free.
TEST_P(RoteiroModulo, TypedCalculatedSavedReopenedAndDeleted)
{
  Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, QUANTIDADE, NUMBOX) VALUES (1, 601, 1, 'CX1')");
  Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, QUANTIDADE, NUMBOX) VALUES (1, 601, 1, 'CX2')");
  // a piece of the same box number in another batch is not the movement's
  Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, QUANTIDADE, NUMBOX, IDMOV) VALUES (1, 777, 1, 'CX1', 4242)");
  TMovimentoServ* s = Servico();
  ASSERT_NE(s, nullptr);

  // the type opened as the list opens it
  Modulo->AbreMovimentosTipoFilial(QStringLiteral("2.2.01"), 1);
  Modulo->TMov()->Insert();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("000777"));
  Cab("CODCOLCFO")->SetAsInteger(1);
  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  Cab("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
  ItemPorCodigo("01.001", 2);
  ItemPorCodigo("01.002", 1.5);
  ItemPorCodigo("01.003", 4);
  const QStringList digitados{QStringLiteral("10 01.001 Chapa Branco Siena: 2 x 12.5"),
                              QStringLiteral("11 01.002 Bloco Preto: 1.5 x 40"),
                              QStringLiteral("12 01.003 Ladrilho: 4 x 2.75")};
  EXPECT_EQ(Itens(false), digitados);
  NovoLote(1, 601, 2);
  NovaCaixa(1, 601, QStringLiteral("CX1"));
  NovaCaixa(1, 601, QStringLiteral("CX2"));

  ASSERT_TRUE(s->RecalculoPendente());
  s->CalculaMovimento();
  EXPECT_FALSE(s->RecalculoPendente());
  EXPECT_EQ(Cab("DATAMOVIMENTO")->AsDateTime(), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
  EXPECT_EQ(Cab("DATACONTABILIZACAO")->AsDateTime(), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
  const QStringList calculados = Itens();
  // without a typed total an item's net value is quantity times price
  EXPECT_EQ(calculados, (QStringList{QStringLiteral("10 01.001 Chapa Branco Siena: 2 x 12.5 = 25"),
                                     QStringLiteral("11 01.002 Bloco Preto: 1.5 x 40 = 60"),
                                     QStringLiteral("12 01.003 Ladrilho: 4 x 2.75 = 11")}));

  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1", {id}), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1", {id}), 3);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDMOV = :1", {id}), 2);

  // found again by a fresh module, whole
  RecriaModulo();
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  EXPECT_EQ(Cab("NUMEROMOV")->AsString(), QStringLiteral("000777"));
  EXPECT_EQ(Cab("CODCFO")->AsString(), QStringLiteral("C001"));
  EXPECT_EQ(Cab("DATAMOVIMENTO")->AsDateTime(), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
  EXPECT_EQ(Cab("DATACONTABILIZACAO")->AsDateTime(), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
  EXPECT_EQ(Itens(), calculados);
  EXPECT_EQ(Modulo->qCaixaLote()->RecordCount(), 2);

  // deleted through the list's request, by the native handler
  Modulo->VerificaPermissoesMov();
  EXPECT_TRUE(Modulo->PermiteExcluir());
  SelecaoMovimentos().AddSelecao(QString::number(id));
  Modulo->ExcluiMovimentosWS();
  EXPECT_EQ(LinhasDoMovimento(id), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDLOTE = 601 AND IDMOV IS NULL"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDLOTE = 777 AND IDMOV = 4242"), 1);
}

// A sale of a type that numbers from the counter of its series: typed without a number and
// saved, it takes the counter's next value padded to the mask, and the next sale the value
// after; a save the store refuses (the second-number counter is missing) keeps no row and
// gives the number back.
TEST_P(RoteiroModulo, SavedSaleTakesTheNextNumberOfItsSeriesCounter)
{
  for (const auto& [coluna, valor] : {std::pair<const char*, const char*>{"EDICAONUMEROMOV", "M"},
                                      {"BUSCARNUMEROMOV", "G"},
                                      {"MASCARANUMEROMOV", "######"},
                                      {"SEGNUMSEQUENCIAL", "N"}})
    Exec(QStringLiteral("UPDATE TTMV SET %1 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'")
             .arg(QLatin1String(coluna)),
         {QString::fromLatin1(valor)});
  Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'A  000000', 41)");
  const auto contador = [this] {
    return Conta(
        "SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = "
        "'A  000000'");
  };
  // a sale typed as the user types it; its stored number, empty when it was not stored
  const auto venda = [this](const char* Produto) {
    RecriaModulo();
    Modulo->AbreMovimentosTipoFilial(QStringLiteral("2.2.01"), 1);
    Modulo->TMov()->Insert();
    Cab("CODCOLCFO")->SetAsInteger(1);
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    ItemPorCodigo(Produto, 2);
    Servico()->CalculaMovimento();
    Modulo->Salvar();
    const int id = Modulo->IdMovGravado();
    return id > 0 ? ExecSQLValorDB(Db, QStringLiteral("SELECT NUMEROMOV FROM TMOV WHERE IDMOV = :1"), {id}, QString())
                        .toString()
                  : QString();
  };
  EXPECT_EQ(venda("01.001"), QStringLiteral("000042"));
  EXPECT_EQ(contador(), 42);
  EXPECT_EQ(venda("01.002"), QStringLiteral("000043"));
  EXPECT_EQ(contador(), 43);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE CODTMV = '2.2.01' AND NAONUMERADO IS NULL"), 2);

  Exec("UPDATE TTMV SET SEGNUMSEQUENCIAL = 'G' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  LimpaCachesModulo();
  QString erro;
  try {
    erro = venda("01.003");
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_TRUE(erro.contains(QStringLiteral("O contador sequencial geral da série %SN não está inicializado.")))
      << qPrintable(erro);
  EXPECT_EQ(contador(), 43);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE CODTMV = '2.2.01'"), 2);
}

QX_INSTANTIATE_DB_TEST(RoteiroModulo);

}  // namespace
