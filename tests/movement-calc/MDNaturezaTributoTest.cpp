// The nature carried into the tax rows and the items: factors and rates, tax situations
// and the partial deferral of ICMS with its rules.
#include "MDCacheTMV.h"
#include "MDNaturezaTributo.h"
#include "TributoFixture.h"

namespace {

// Each test starts with the same tributes, natures and products, and the expected values below are
// read off these rows. Natures 10 and 12 carry a SITTRIBUTARIA (00 and 40) while 11 has none, so
// 11 serves the cases that must fall back to another nature or find nothing.
class NaturezaTributo : public TributoSession {
protected:
  void SetUp() override
  {
    TributoSession::SetUp();
    // The second argument is the source of the tribute's data: N takes it from the nature, P from
    // the product, and T leaves the tribute's own rate, which is why the IPI row keeps its 10.
    Tributo("ICMS", "N", 0, "1");
    Tributo("IPI", "T", 10, "2");
    Tributo("PIS", "P", 0, "9");
    Tributo("COFINS", "N", 0, "9");
    Exercicio(1, QVariant(), QDate(2026, 1, 1), QDate(2026, 12, 31));
    Natureza(10, QStringLiteral("5.102.01"), QVariant(), 1,
             {{QStringLiteral("SITTRIBUTARIA"), QStringLiteral("00")},
              {QStringLiteral("ALIQICMS"), 17},
              {QStringLiteral("FATORICMS"), 20},
              {QStringLiteral("FATORSUBST"), 30}});
    Natureza(11, QStringLiteral("6.102.01"), QVariant(), 1);
    Natureza(12, QStringLiteral("1.102.01"), QVariant(), 1, {{QStringLiteral("SITTRIBUTARIA"), QStringLiteral("40")}});
    Exec(
        QStringLiteral("INSERT INTO DTRBNATUREZA (CODCOLIGADA, IDTRBNAT, IDNAT, CODTRB, ALIQTRB, SITTRIBUTARIA) "
                       "VALUES (1, 1, 10, 'COFINS', 7.6, '01')"));
    // REFERENCIACP is the origin that becomes the first digit of an item's CST: product 1 has 1,
    // product 2 has 3 and product 3 has none. The deferral of 33.33 exists just for product 1 in
    // state ES.
    const char* linhas[] = {
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, REFERENCIACP) VALUES (1, 1, 'BLOCO', '1')",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, REFERENCIACP) VALUES (1, 2, 'CHAPA', '3')",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD) VALUES (1, 3, 'LADRILHO')",
        "INSERT INTO TPRDFISCAL (CODCOLIGADA, IDPRD, SITTRIBUTARIAPIS) VALUES (1, 1, '06')",
        "INSERT INTO TPRDFISCAL (CODCOLIGADA, IDPRD, SITTRIBUTARIAPIS) VALUES (1, 2, '08')",
        "INSERT INTO TPRDCODFISCAL (CODCOLIGADA, IDPRD, CODETD, PERCDIFERIMENTOPARCIALICMS) VALUES (1, 1, 'ES', "
        "33.33)",
    };
    for (const char* s : linhas)
      Exec(QString::fromLatin1(s));
  }
  // Inserts type 2.2.01 with the given EDITANATIT and four item tributes numbered 1 to 4, then
  // returns the type as the cache loads it. The code is fixed, so a test that wants a second
  // variant deletes the type's rows before calling again.
  TTMV* Tipo(int EditaNatIt)
  {
    InsereTipo(1, QStringLiteral("2.2.01"), {{QStringLiteral("EDITANATIT"), EditaNatIt}});
    int n = 0;
    for (const char* c : {"ICMS", "IPI", "PIS", "COFINS"})
      Exec(QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) "
                          "VALUES (1, '2.2.01', 'I', :1, :2)"),
           {++n, QString::fromLatin1(c)});
    // Without this, a second call could get the type cached under the same code with the earlier
    // EDITANATIT.
    LimpaCachesModulo();
    return CacheTMV()->GetTMV(QStringLiteral("2.2.01"));
  }
};

TEST_P(NaturezaTributo, AMovementNatureReachesItemsTheirRowsAndTheDeferral)
{
  Cabecalho({{QStringLiteral("IDNAT"), 10}, {QStringLiteral("CODTMV"), QStringLiteral("2.2.01")}});
  Item(1, 1);
  // Item 2 has its own nature 12, while item 1 has none. This difference is what separates the two
  // EDITANATIT values tried below.
  Item(2, 2, 12);
  Linha(1, "ICMS", 0);
  Linha(1, "PIS", 0);
  Linha(2, "PIS", 0);
  Linha(2, "COFINS", 0);
  Linha(1, "IPI", 10);
  Fiscal->Append();
  Fiscal->Post();
  // items carrying their own nature are left alone
  TTMV* proprio = Tipo(2);
  AplicaNaturezaMovimento(proprio, Movimento.get(), Itens.get(), Tributos.get(), Tributos.get(), Fiscal.get());
  Itens->Last();
  EXPECT_EQ(Itens->FieldByName(QStringLiteral("IDNAT"))->AsInteger(), 12);

  // The rows that depend on the type go before TTMV itself, and Tipo can then insert 2.2.01
  // afresh.
  Exec(QStringLiteral("DELETE FROM TTRBTMV"));
  Exec(QStringLiteral("DELETE FROM TTMVEXT"));
  Exec(QStringLiteral("DELETE FROM TITMTMV"));
  Exec(QStringLiteral("DELETE FROM TTMV"));
  // With EDITANATIT 0 the header's nature replaces the one of the item: item 2 goes from 12 to 10.
  TTMV* t = Tipo(0);
  Tributos->First();  // the ICMS row is current for the deferral
  AplicaNaturezaMovimento(t, Movimento.get(), Itens.get(), Tributos.get(), Tributos.get(), Fiscal.get());
  for (Itens->First(); !Itens->Eof(); Itens->Next())
    EXPECT_EQ(Itens->FieldByName(QStringLiteral("IDNAT"))->AsInteger(), 10);
  // Leaves Tributos on the row it finds, and the Valor and Texto checks after it read that row. A
  // failed search does not stop the test, so the checks that follow would then read some other
  // row.
  const auto linha = [&](int Seq, const char* Cod) {
    EXPECT_TRUE(Tributos->Locate(QStringLiteral("NSEQITMMOV;CODTRB"), QVariantList{Seq, QString::fromLatin1(Cod)}));
  };
  linha(1, "ICMS");
  // The row was made with rate 0; 17, 20 and 30 are ALIQICMS, FATORICMS and FATORSUBST of nature
  // 10.
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "ALIQUOTA"), 17);
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "FATORREDUCAO"), 20);
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "FATORSUBSTTRIB"), 30);
  linha(1, "IPI");
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "ALIQUOTA"), 10);  // the tribute's source: untouched
  // PIS from the product of its own item, COFINS from the nature
  linha(1, "PIS");
  EXPECT_EQ(Texto(Tributos.get(), "SITTRIBUTARIA"), QStringLiteral("06"));
  linha(2, "PIS");
  EXPECT_EQ(Texto(Tributos.get(), "SITTRIBUTARIA"), QStringLiteral("08"));
  linha(2, "COFINS");
  EXPECT_EQ(Texto(Tributos.get(), "SITTRIBUTARIA"), QStringLiteral("01"));
  // The DTRBNATUREZA row belongs to nature 10, which item 2 has just taken from the header.
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "ALIQUOTA"), 7.6);

  // the partial deferral of the current ICMS row: an internal exit of the branch's state
  linha(1, "ICMS");
  // The deferral works on the current records, so the item cursor must stand on item 1, the owner
  // of the ICMS row located above.
  Itens->First();
  DefinePercDiferimentoItem(Movimento.get(), Itens.get(), Tributos.get(), Fiscal.get(), t);
  Tributos->Post();
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "PERCDIFERIMENTOPARCIALICMS"), 33.33);
  // for a final consumer nothing is looked up
  Fiscal->Edit();
  Fiscal->FieldByName(QStringLiteral("OPERACAOCONSUMIDORFINAL"))->SetValue(1);
  Fiscal->Post();
  Tributos->Edit();
  // The 33.33 found before is wiped first; otherwise a leftover value could not be told from a new
  // lookup.
  Tributos->FieldByName(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"))->SetAsFloat(0);
  Tributos->Post();
  DefinePercDiferimentoItem(Movimento.get(), Itens.get(), Tributos.get(), Fiscal.get(), t);
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "PERCDIFERIMENTOPARCIALICMS"), 0);
}

TEST_P(NaturezaTributo, TheItemsTaxSituationFromOriginAndNature)
{
  struct Caso {
    int IdPrd;
    QVariant NatItem, NatMov;
    // -1 means that no origin is given and the product's own is used. Product 3 has none, yet
    // origin 2 with nature 12 gives 2 + 40 = 240.
    int Origem;
    // False goes with a cleared CST; an item left untouched still answers true.
    bool Resultado;
    const char* Cst;
  } casos[] = {
      {1, 10, 12, -1, true, "100"},  // the product's origin 1 and the item's nature
      {3, {}, 12, 2, true, "240"},  // an origin given; the movement's nature
      {1, 11, 12, -1, true, "140"},  // the item's nature has none: the movement's
      {1, 11, {}, -1, false, ""},  // neither nature has one: cleared
      {2, 10, 12, -1, true, "XYZ"},  // origin 3 from the product: untouched
      {3, 10, 12, -1, true, "XYZ"},  // a product without origin: untouched
  };
  Cabecalho({});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Cst);
    Movimento->Edit();
    Movimento->FieldByName(QStringLiteral("IDNAT"))->SetValue(c.NatMov.isNull() ? QVariant() : c.NatMov);
    Movimento->Post();
    // One item serves all the cases: the first creates it and the later ones edit it.
    if (Itens->IsEmpty())
      Item(1, 1);
    Itens->Edit();
    Itens->FieldByName(QStringLiteral("IDPRD"))->SetValue(c.IdPrd);
    Itens->FieldByName(QStringLiteral("IDNAT"))->SetValue(c.NatItem.isNull() ? QVariant() : c.NatItem);
    // A value no case can produce, so that an untouched CST differs from a cleared one.
    Itens->FieldByName(QStringLiteral("CST"))->SetAsString(QStringLiteral("XYZ"));
    Itens->Post();
    EXPECT_EQ(DefineSituacaoTributariaItem(Movimento.get(), Itens.get(), c.Origem), c.Resultado);
    EXPECT_EQ(Texto(Itens.get(), "CST"), QString::fromLatin1(c.Cst));
    // The call may leave the item in edit; it is posted so that the next case starts from a
    // browsing dataset.
    if (Itens->State() == dsEdit)
      Itens->Post();
  }
}

TEST_P(NaturezaTributo, DeferralCodesAndTheirMessages)
{
  // The first cases satisfy several conditions at once and so fix the precedence: an empty tribute
  // answers 9 even on a coupon for a final consumer, and the coupon (5) comes before the consumer
  // (4). An IdNat of -1 means no nature. Nature 11, with code 6.102.01, is the one refused as not
  // internal, while 5.102.01 and 1.102.01 pass.
  struct Caso {
    const char* CodTrb;
    int IdNat;
    bool Cupom, Consumidor;
    int Codigo;
    const char* Mensagem;
  } casos[] = {
      {"", 10, true, true, 9, ""},
      {"ICMS", 10, true, true, 5, "Não é permitido Diferimento em Cupom Fiscal."},
      {"ICMS", 10, false, true, 4, "Não é permitido Diferimento em operação para Consumidor Final."},
      {"ICMS", -1, false, false, 3, "Não é permitido Diferimento sem especificar uma Natureza de Operação."},
      {"IPI", 10, false, false, 1, "Não é permitido Diferimento na tributação do IPI."},
      {"ICMS", 10, false, false, 0, ""},
      {"ICMS", 12, false, false, 0, ""},
      {"ICMS", 11, false, false, 2, "Somente é permitido Diferimento em Operação Interna ou Importação."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    const QString trb = QString::fromLatin1(c.CodTrb);
    EXPECT_EQ(CodigoDiferimento(trb, c.IdNat, c.Cupom, c.Consumidor), c.Codigo);
    // Codes 0 and 9 both pass without a message. The expected texts have accents, hence fromUtf8
    // here and fromLatin1 for the plain tribute codes.
    EXPECT_EQ(Erro([&] { ValidaDiferimento(trb, c.IdNat, c.Cupom, c.Consumidor); }), QString::fromUtf8(c.Mensagem));
  }
}

QX_INSTANTIATE_DB_TEST(NaturezaTributo);

}  // namespace
