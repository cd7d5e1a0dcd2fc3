// Rates of tax rows by their source letter, and the adjusting operations after the data
// behind a source changed.
#include "MDAliquotaTributo.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "TributoFixture.h"

namespace {

// Gives each source letter one place to find its rate, with values chosen so that the wrong source
// usually shows as a wrong number. Movimento, Itens and Tributos come from the base session; the
// helpers below add tax rows and movement types to it.
class AliquotaTributo : public TributoSession {
protected:
  void SetUp() override
  {
    TributoSession::SetUp();
    // The interstate rates lead from ES to SP (12) and to MG (7). Party C1 is in SP, while C2 has
    // no state. Product 1 has its own INSS and withholding codes for C1 (I1 at 11, 0588 at 1);
    // C1's defaults are I2 at 3.5 and 1708 at 1.5. Product 2 has none of these rows, which makes
    // it the fallback case.
    const char* linhas[] = {
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, ESTADO) VALUES (1, 3, 'Mineira', 'MG')",
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CODETD, CODRECEITA) VALUES (1, 'C1', 'Um', 2, "
        "'SP', "
        "'1708')",
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C2', 'Dois', 2)",
        "INSERT INTO DALIQINTERESTADUAL (CODCOLIGADA, CODETDORIGEM, CODETDDESTINO, ALIQUOTA) VALUES (1, 'ES', 'SP', "
        "12)",
        "INSERT INTO DALIQINTERESTADUAL (CODCOLIGADA, CODETDORIGEM, CODETDDESTINO, ALIQUOTA) VALUES (1, 'ES', 'MG', "
        "7)",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODTIP) VALUES (1, 1, 'BLOCO', 'T1')",
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODTIP) VALUES (1, 2, 'CHAPA', 'T2')",
        "INSERT INTO TTIP (CODCOLIGADA, CODTIP, DESCRICAO) VALUES (1, 'T1', 'Tipo 1')",
        "INSERT INTO TTIPFIL (CODCOLIGADA, CODTIP, CODFILIAL, CODTRB, ALIQUOTA) VALUES (1, 'T1', 1, 'TF', 9)",
        "INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB, ALIQUOTA) VALUES (1, 1, 'TP', 5)",
        "INSERT INTO MPRJ (CODCOLIGADA, IDPRJ, ALIQISS) VALUES (1, 7, 3)",
        "INSERT INTO TINSS (CODCOLIGADA, CODIGOINSS, DESCRICAO, ALIQUOTA) VALUES (1, 'I1', 'Cessão', 11)",
        "INSERT INTO TINSS (CODCOLIGADA, CODIGOINSS, DESCRICAO, ALIQUOTA) VALUES (1, 'I2', 'Empreitada', 3.5)",
        "INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, CODIGOIRRF, CODIGOINSS) VALUES (1, 1, 1, 'C1', "
        "'0588', 'I1')",
        "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODIGOINSS) VALUES (1, 1, 'C1', 'I2')",
        "INSERT INTO FIRRF (CODRECEITA, DESCRICAO, ALIQUOTA, PESSOAFISOUJUR, CODRECEITAOFICIAL) VALUES ('1708', "
        "'Serviços', 1.5, 'J', '1708')",
        "INSERT INTO FIRRF (CODRECEITA, DESCRICAO, ALIQUOTA, PESSOAFISOUJUR, CODRECEITAOFICIAL) VALUES ('0588', "
        "'Trabalho', 1, 'F', '0588')",
        "INSERT INTO FIRRF (CODRECEITA, DESCRICAO, ALIQUOTA, PESSOAFISOUJUR, CODRECEITAOFICIAL) VALUES ('3208', "
        "'Aluguéis', 15, 'A', '3208')",
        "INSERT INTO DTRBMUNICIPIOPRD (CODCOLIGADA, CODETDMUNICIPIO, CODMUNICIPIO, CODTRB, IDPRD, ALIQUOTA, FATORISS) "
        "VALUES (1, 'ES', '03200', 'TU', 1, 2, 40)",
    };
    // The literals hold accented text, so they are read as UTF-8.
    for (const char* s : linhas)
      Exec(QString::fromUtf8(s));
    Tributo("TT", "T", 4, "9");
    Tributo("TC", "C", 0, "1");
    // TE and TS both use letter "E" and differ in the last argument, which decides whether the
    // nature zeroes the rate on creation or only when adjusted.
    Tributo("TE", "E", 0, "1");
    Tributo("TS", "E", 0, "4");
    Tributo("TF", "F", 0, "9");
    Tributo("TI", "I", 0, "9");
    Tributo("TP", "P", 0, "9");
    Tributo("TR", "R", 0, "3");
    Tributo("TD", "D", 0, "9");
    Tributo("TU", "U", 0, "3");
    Tributo("TM", "M", 8, "9");
    Exercicio(1, QVariant(), QDate(2026, 1, 1), QDate(2026, 12, 31));
    // an ICMS kind that carries no rate
    Natureza(20, QStringLiteral("6.102.01"), QVariant(), 1, {{QStringLiteral("TIPONATICMS"), QStringLiteral("I")}});
  }

  // Fills a new row of the tax with the type's tax of that letter and rate.
  void Define(const char* CodTrb, const char* LetraTipo, double AliquotaTipo, int IdPrd, double Previa = 0)
  {
    // Lives only for this call. Its letter and rate count when the tribute's own letter is "C",
    // which defers to the type.
    TTributoTMV t;
    t.CodTrb = QString::fromLatin1(CodTrb);
    t.AcharAliquota = QString::fromLatin1(LetraTipo);
    t.Aliquota = Currency(AliquotaTipo);
    Tributos->Append();
    Tributos->FieldByName(QStringLiteral("IDMOV"))->SetValue(1);
    // A product gives an item row with sequence 1; zero or a negative id gives a row of the
    // movement itself, with sequence 0.
    Tributos->FieldByName(QStringLiteral("NSEQITMMOV"))->SetValue(IdPrd > 0 ? 1 : 0);
    // Set before the rate is looked up, so a source that leaves the rate alone can be told from
    // one that writes 0.
    Tributos->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(Previa);
    // The row is still being inserted here, so the function writes into it and the Post below
    // saves it. It stays the current row for the caller's checks.
    DefineAliquotaTributo(Movimento.get(), Tributos.get(), &t, IdPrd, 0);
    Tributos->Post();
  }
  // Type 2.2.01 (or the code given) with item taxes of those codes and letters.
  TTMV* Tipo(std::initializer_list<std::pair<const char*, const char*>> Taxas, const char* Codigo = "2.2.01",
             int MotivoRef = 0)
  {
    // A MotivoRef other than 0 makes an entry type count as a return in the nature test.
    InsereTipo(1, QString::fromLatin1(Codigo), {{QStringLiteral("IDMOTIVOREF"), MotivoRef}});
    // Numbers the taxes from 1 in the order given.
    int n = 0;
    for (const auto& t : Taxas)
      Exec(QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, "
                          "ACHARALIQUOTA) VALUES (1, :1, 'I', :2, :3, :4)"),
           {QString::fromLatin1(Codigo), ++n, QString::fromLatin1(t.first), QString::fromLatin1(t.second)});
    // The type and its taxes were just written, so the caches are emptied before the lookup. The
    // tests finish with one returned type before they ask for the next.
    LimpaCachesModulo();
    return CacheTMV()->GetTMV(QString::fromLatin1(Codigo));
  }
};

// One call of Define and its outcome: Previa is the rate already in the row, while Aliquota,
// Reducao and Retencao are expected afterwards. An IdPrd of -1 stands for a row without a product.
struct CasoFonte {
  const char* CodTrb;
  const char* LetraTipo;  // the type's own letter, read for "C"
  int IdPrd;
  double Previa, Aliquota, Reducao;
  const char* Retencao;
};

TEST_P(AliquotaTributo, EachSourceLetterGivesItsRate)
{
  // The header names the party, project and service municipality, so each letter finds its source
  // through the same movement.
  Cabecalho({{QStringLiteral("CODCOLCFO"), 1},
             {QStringLiteral("CODCFO"), QStringLiteral("C1")},
             {QStringLiteral("CODTMV"), QStringLiteral("2.2.01")},
             {QStringLiteral("IDPRJ"), 7},
             {QStringLiteral("CODETDMUNSERV"), QStringLiteral("ES")},
             {QStringLiteral("CODMUNSERVICO"), QStringLiteral("03200")}});
  // Sources differ when they find nothing: "F" keeps the earlier rate (3 stays 3), "P" writes 0
  // over it, and "U" clears both rate and reduction. The two "TC" rows share a tribute, and only
  // the type's letter moves the result from 12 to 6.
  const CasoFonte casos[] = {
      {"TT", "", 1, 0, 4, 0, ""},  // the tribute's own rate
      {"TC", "E", 1, 0, 12, 0, ""},  // "C" deferring to the type's "E"
      {"TC", "C", 1, 0, 6, 0, ""},  // the type's rate
      {"TE", "", -1, 0, 12, 0, ""},  // ES to the party's SP
      {"TF", "", 1, 0, 9, 0, ""},  // product type T1 at branch 1
      {"TF", "", 2, 3, 3, 0, ""},  // no row: the rate stays
      {"TI", "", 1, 0, 11, 0, ""},  // the product's INSS code for the party
      {"TP", "", 1, 0, 5, 0, ""},  // the product's rate
      {"TP", "", 2, 3, 0, 0, ""},  // a product without it: 0
      {"TR", "", -1, 0, 3, 0, ""},  // the project's ISS
      {"TD", "", 1, 0, 1, 0, "0588"},  // the product's code over the party's
      {"TD", "", -1, 0, 1.5, 0, "1708"},  // the party's code
      {"TU", "", 1, 0, 2, 40, ""},  // the service municipality, with its reduction
      {"TU", "", 2, 5, 0, 0, ""},  // no municipality row: 0 and 0
      {"TM", "", 1, 7, 7, 0, ""},  // the order's: kept
      {"XX", "", 1, 7, 7, 0, ""},  // not a tribute of the company: only the code
  };
  for (const CasoFonte& c : casos) {
    SCOPED_TRACE(
        QStringLiteral("%1 %2 %3").arg(QLatin1String(c.CodTrb), QLatin1String(c.LetraTipo)).arg(c.IdPrd).toStdString());
    // The type's rate is 6 in all cases, so a 6 in the result can come only from the type.
    Define(c.CodTrb, c.LetraTipo, 6, c.IdPrd, c.Previa);
    EXPECT_EQ(Texto(Tributos.get(), "CODTRB"), QString::fromLatin1(c.CodTrb));
    EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "ALIQUOTA"), c.Aliquota);
    EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "FATORREDUCAO"), c.Reducao);
    EXPECT_EQ(Texto(Tributos.get(), "CODRETENCAO"), QString::fromLatin1(c.Retencao));
    // Removes the row so that the next case starts with an empty set again.
    Tributos->Delete();
  }
}

TEST_P(AliquotaTributo, TheNatureZeroesTheStateRateOfExitsAndOfReturns)
{
  // no party: the destination branch's state; ICMS zeroed on creation, the substitution only when adjusted
  Cabecalho({{QStringLiteral("CODFILIALDESTINO"), 3},
             {QStringLiteral("CODTMV"), QStringLiteral("2.2.01")},
             {QStringLiteral("IDNAT"), 20}});
  // The way from ES to branch 3 in MG would give 7; nature 20 carries no ICMS rate, so the row is
  // created with 0.
  Define("TE", "", 0, 1);
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "ALIQUOTA"), 0);
  Define("TS", "", 0, 1);
  // The same way and the same nature, yet the rate of 7 stays until the adjustment below runs.
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "ALIQUOTA"), 7);

  // Uses the two rows already posted. TS falls from 7 to 0 while TE was 0 before, so one changed
  // row is enough for the answer true.
  TTMV* saida = Tipo({{"TE", "E"}, {"TS", "E"}});
  Item(1, 1);
  EXPECT_TRUE(AjustaAliquotaInterestadual(saida, QStringLiteral("I"), Tributos.get(), Movimento.get(), Itens.get()));
  for (Tributos->First(); !Tributos->Eof(); Tributos->Next())
    EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "ALIQUOTA"), 0);
  // Both rows are at 0 already, so a second run has nothing to change and answers false.
  EXPECT_FALSE(AjustaAliquotaInterestadual(saida, QStringLiteral("I"), Tributos.get(), Movimento.get(), Itens.get()));

  // an entry zeroes only when it is a return
  TTMV* entrada = Tipo({{"TE", "E"}, {"TS", "E"}}, "1.2.01");
  // For a plain entry the nature does not zero the rate, so it rises from 0 to 7 and the answer is
  // true.
  EXPECT_TRUE(AjustaAliquotaInterestadual(entrada, QStringLiteral("I"), Tributos.get(), Movimento.get(), Itens.get()));
  Tributos->First();
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "ALIQUOTA"), 7);
  // The code begins with "1." like the plain entry; only the reference reason 5 differs, and it
  // brings the rate back to 0.
  TTMV* devolucao = Tipo({{"TE", "E"}, {"TS", "E"}}, "1.2.02", 5);
  EXPECT_TRUE(
      AjustaAliquotaInterestadual(devolucao, QStringLiteral("I"), Tributos.get(), Movimento.get(), Itens.get()));
  Tributos->First();
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "ALIQUOTA"), 0);

  // a party without a state and no destination branch
  EXPECT_DOUBLE_EQ(AliquotaInterestadual(1, 1, 0, QStringLiteral("C2")).ToDouble(), 0);
  // An empty party code gives 0 as well, not an error.
  EXPECT_DOUBLE_EQ(AliquotaInterestadual(1, 1, 0, QString()).ToDouble(), 0);
}

TEST_P(AliquotaTributo, AdjustingOperationsAnswerWhetherARateChanged)
{
  Cabecalho({{QStringLiteral("CODCOLCFO"), 1},
             {QStringLiteral("CODCFO"), QStringLiteral("C1")},
             {QStringLiteral("CODTMV"), QStringLiteral("2.2.01")},
             {QStringLiteral("IDPRJ"), 7},
             {QStringLiteral("CODETDMUNSERV"), QStringLiteral("ES")},
             {QStringLiteral("CODMUNSERVICO"), QStringLiteral("03200")}});
  // One tax for each source under test, plus a "C" tax whose row must come through all adjustments
  // unchanged.
  TTMV* t = Tipo({{"TI", "I"}, {"TR", "R"}, {"TU", "U"}, {"TD", "D"}, {"TC", "C"}});
  Item(1, 1);
  Item(2, 2);
  // The rows start at 0, so the first adjustment of each source must change something and answer
  // true.
  Linha(1, "TI", 0);
  Linha(2, "TI", 0);
  Linha(1, "TR", 0);
  Linha(1, "TU", 0);
  Linha(1, "TD", 0);
  Linha(1, "TC", 9);  // "C" on both sides: left alone
  // Moves the cursor to the row it reads. The checks of FATORREDUCAO and CODRETENCAO further down
  // rely on that, so each must directly follow the call for its own row.
  const auto linha = [&](int Seq, const char* Cod) {
    EXPECT_TRUE(Tributos->Locate(QStringLiteral("NSEQITMMOV;CODTRB"), QVariantList{Seq, QString::fromLatin1(Cod)}));
    return Valor(Tributos.get(), "ALIQUOTA");
  };

  EXPECT_TRUE(AjustaAliquotaInss(t, QStringLiteral("I"), Tributos.get(), Movimento.get(), Itens.get()));
  EXPECT_DOUBLE_EQ(linha(1, "TI"), 3.5);  // the last item's product has no INSS code: the party's default
  // The rate goes from 0 to project 7's 3; the repeated call finds 3 in place and answers false.
  EXPECT_TRUE(AjustaAliquotaProjeto(t, QStringLiteral("I"), Tributos.get(), Movimento.get()));
  EXPECT_DOUBLE_EQ(linha(1, "TR"), 3);
  EXPECT_FALSE(AjustaAliquotaProjeto(t, QStringLiteral("I"), Tributos.get(), Movimento.get()));
  EXPECT_TRUE(AjustaAliquotaMunicipio(t, Tributos.get(), Itens.get(), Movimento.get()));
  EXPECT_DOUBLE_EQ(linha(1, "TU"), 2);
  // The reduction is written together with the rate, both from the municipality's row for product
  // 1.
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "FATORREDUCAO"), 40);
  // Sets the code as well as its rate: product 1 has 0588 for this party, whose rate is 1.
  AjustaCodigoReceita(t, QStringLiteral("I"), Tributos.get(), Movimento.get(), Itens.get());
  EXPECT_DOUBLE_EQ(linha(1, "TD"), 1);
  EXPECT_EQ(Texto(Tributos.get(), "CODRETENCAO"), QStringLiteral("0588"));
  EXPECT_DOUBLE_EQ(linha(1, "TC"), 9);

  // a service municipality without a row
  Movimento->Edit();
  // No rate row exists for this municipality, so the earlier 2 and 40 must be cleared, not kept.
  // Clearing counts as a change, and only the repeated call answers false.
  Movimento->FieldByName(QStringLiteral("CODMUNSERVICO"))->SetAsString(QStringLiteral("99999"));
  Movimento->Post();
  EXPECT_TRUE(AjustaAliquotaMunicipio(t, Tributos.get(), Itens.get(), Movimento.get()));
  EXPECT_DOUBLE_EQ(linha(1, "TU"), 0);
  EXPECT_DOUBLE_EQ(Valor(Tributos.get(), "FATORREDUCAO"), 0);
  EXPECT_FALSE(AjustaAliquotaMunicipio(t, Tributos.get(), Itens.get(), Movimento.get()));

  // a database error is answered with False, not raised
  Exec(QStringLiteral("DROP TABLE TINSS"));
  // Starts as true so that the false checked below can come only from the call. The table is
  // dropped last because the INSS check above needs it.
  bool r = true;
  EXPECT_NO_THROW(r = AjustaAliquotaInss(t, QStringLiteral("I"), Tributos.get(), Movimento.get(), Itens.get()));
  EXPECT_FALSE(r);
}

TEST_P(AliquotaTributo, TheWithholdingCodePrefersTypeThenProductThenParty)
{
  Cabecalho({{QStringLiteral("CODCOLCFO"), 1}, {QStringLiteral("CODCFO"), QStringLiteral("C1")}});
  TTributoTMV tipo;
  // Product 1 has 0588 and the party 1708, so 3208 can come only from the type.
  tipo.CodRetencao = QStringLiteral("3208");
  EXPECT_EQ(CodigoReceitaTributo(&tipo, Movimento.get(), GetProdutoCache(1)), QStringLiteral("3208"));
  // Without a type the choice falls to the product's code for this party. Product 2 has no such
  // row, so it ends at the party's 1708, as does a null product.
  EXPECT_EQ(CodigoReceitaTributo(nullptr, Movimento.get(), GetProdutoCache(1)), QStringLiteral("0588"));
  EXPECT_EQ(CodigoReceitaTributo(nullptr, Movimento.get(), GetProdutoCache(2)), QStringLiteral("1708"));
  EXPECT_EQ(CodigoReceitaTributo(nullptr, Movimento.get(), nullptr), QStringLiteral("1708"));
  // A code with no FIRRF row gives a rate of 0 and does not raise.
  EXPECT_DOUBLE_EQ(AliquotaCodigoReceita(QStringLiteral("9999")).ToDouble(), 0);
}

// TEST_P cases run only through an instantiation, so this line must stay with the suite.
QX_INSTANTIATE_DB_TEST(AliquotaTributo);

}  // namespace
