/*
 * Tests how a company's general parameters are loaded into a TCacheParItemGerais and kept in
 * memory. Several tests load once so that the default zPAR row is written, change rows by SQL and
 * call Recarrega, because an item in memory keeps what it read. Others use a private
 * TCacheParGerais or build an item directly, to look at another company or a single load apart
 * from the shared list. Leituras turns an item into a list of texts, and equal lists show that two
 * loads agree on every setting listed.
 */
#include "ModuleSession.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <functional>

namespace {

// The overloads turn each kind of setting into text, so that settings of different types fit in
// one list. The type returned by the getter picks the overload.
QString Lido(bool V) { return V ? QStringLiteral("1") : QStringLiteral("0"); }
QString Lido(int V) { return QString::number(V); }
// Null and empty are kept apart, since a load that turns one into the other would otherwise go
// unnoticed.
QString Lido(const QString& V) { return V.isNull() ? QStringLiteral("<nulo>") : V; }
// Milliseconds are written out so that a lost part of the time shows as a difference.
QString Lido(const QDateTime& V) { return V.isValid() ? V.toString(Qt::ISODateWithMs) : QStringLiteral("<nula>"); }
// The raw number counts ten-thousandths, so 1.25 reads "12500" and no rounding can hide a
// difference.
QString Lido(Currency V) { return QString::number(V.Raw()); }
QString Lido(QChar V) { return QString(V); }

// Every setting the load reads, by name.
QStringList Leituras(const TCacheParItemGerais& P)
{
  // Entries go in a fixed order, with the ten numbered balances last, so two lists compare
  // position by position.
  QStringList l;
// Each use appends one "name=value" text, such as "NumDecValores=2", so a failed comparison tells
// which setting differs. Further arguments given by the lists are ignored. The semicolon is inside
// the macro because the lists put their entries one after another.
#define QX_LIDO(Name, ...) l << QStringLiteral(#Name "=") + Lido(P.Name());
  // A setting added to one of these lists is compared without a change here; those named one by
  // one after the lists must be kept up by hand.
  QX_ZPAR_FLAGS(QX_LIDO)
  QX_ZPAR_INTEGERS(QX_LIDO)
  QX_ZPAR_TEXTS(QX_LIDO)
  QX_ZPAR_TEXTS_OR_DEFAULT(QX_LIDO)
  QX_ZPAR_CHARS(QX_LIDO)
  QX_ZPAR_DATES(QX_LIDO)
  QX_ZPAR_MONEY(QX_LIDO)
  QX_TCNTPAR_FLAGS(QX_LIDO)
  QX_TCNTPAR_FLAGS_TEXT(QX_LIDO)
  QX_TCNTPAR_INTEGERS(QX_LIDO)
  QX_TCNTPAR_TEXTS(QX_LIDO)
  QX_TCNTPAR_TEXTS_OR_DEFAULT(QX_LIDO)
  QX_TCNTPAR_CHARS(QX_LIDO)
  QX_TCNTPAR_DATES(QX_LIDO)
  QX_TCNTPAR_MONEY(QX_LIDO)
  QX_LIDO(NaoAlterarCodigoPrd)
  QX_LIDO(CadDescVendaProd)
  QX_LIDO(CadDescCompraProd)
  QX_LIDO(EdicaoPrdDataExtra1)
  QX_LIDO(EdicaoPrdDataExtra2)
  QX_LIDO(ControlarOrcamento)
  QX_LIDO(ControlarOrcamentoNovo)
  QX_LIDO(NomeNatureza)
  QX_LIDO(MascNatureza)
  QX_LIDO(MascCodTipoMov)
#undef QX_LIDO
  for (int n = 1; n <= 10; ++n)
    l << QStringLiteral("Saldo%1=").arg(n) + P.GetNomeSaldo(n) + Lido(P.GetLimNegSaldo(n)) +
             Lido(P.GetLimNegEstSegSaldo(n)) + Lido(P.GetLimNegEstMinSaldo(n)) + Lido(P.GetLimNegEstMaxSaldo(n));
  return l;
}

class ParametrosGeraisDb : public ModuleSession {
protected:
  // The current company's parameters loaded afresh.
  TCacheParItemGerais& Recarrega()
  {
    // With the list still full, the next call would hand back the item in memory and miss what a
    // test has just changed by SQL. Tests take the item anew from here and do not go on using an
    // earlier pointer.
    LimpaParametrosGerais();
    TCacheParItemGerais* p = ParametrosGeraisAtuais();
    // EXPECT and not ASSERT, because ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_NE(p, nullptr);
    return *p;
  }
  // Counts the rows of all companies, not just the current one.
  int Linhas(const char* Table)
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Table))).toInt();
  }
};

TEST_P(ParametrosGeraisDb, LoadingFillsTheSessionCompanyRecord)
{
  // The record is empty before the first load, so the values checked below can only come from it.
  EXPECT_TRUE(ColigadaAtual.MascaraDep.isEmpty());
  QList<int> financeiro;  // the financial module reloads its parameters with them
  CarregaParametrosPecuno = [&financeiro](int CodColigada) { financeiro << CodColigada; };
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->CodColigada(), 1);
  EXPECT_EQ(ColigadaAtual.MascaraDep, QStringLiteral("##.##.##.##.##.##.##.##.##.##."));
  EXPECT_EQ(ColigadaAtual.MascaraCC, QStringLiteral("#.###.##"));
  EXPECT_EQ(ColigadaAtual.ControlaCGC, 2);
  EXPECT_TRUE(p->VisualizarLookupsTodosCCU());

  // company 2 has no cost-centre row and no CONTROLACGC
  App.SetCodColigada(2);
  // Emptying the caches makes the next call load company 2 from the database.
  LimpaCachesModulo();
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  EXPECT_EQ(ColigadaAtual.MascaraDep, QStringLiteral("###"));
  // What company 2 lacks must clear what company 1 left in the shared record: the mask goes from
  // "#.###.##" to empty and ControlaCGC from 2 to 0.
  EXPECT_TRUE(ColigadaAtual.MascaraCC.isEmpty());
  EXPECT_EQ(ColigadaAtual.ControlaCGC, 0);
  EXPECT_FALSE(ParametrosGeraisAtuais()->VisualizarLookupsTodosCCU());
  // ParametrosGeraisAtuais was called three times but loaded twice; the last call was served from
  // memory, so the hook ran once for each company.
  EXPECT_EQ(financeiro, (QList<int>{1, 2}));
}

TEST_P(ParametrosGeraisDb, AnotherCompanysParametersLeaveTheSessionRecordAlone)
{
  // Fills the session record from company 1 first, so that there is something for the second load
  // to disturb.
  ParametrosGeraisAtuais();
  TCacheParGerais own(CacheItemClass<TCacheParItemGerais>(), PlenorbContext->GetText());
  TCacheParItemGerais* other = ParametrosGerais(&own, 2);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->CodColigada(), 2);
  // Company 2 has "###" as its mask, so finding the long one shows that loading it through the
  // private list did not write to the record.
  EXPECT_EQ(ColigadaAtual.MascaraDep, QStringLiteral("##.##.##.##.##.##.##.##.##.##."));
  EXPECT_EQ(ColigadaAtual.MascaraCC, QStringLiteral("#.###.##"));
  EXPECT_EQ(ColigadaAtual.ControlaCGC, 2);
  // a private list is no registered cache
  EXPECT_FALSE(ListaCaches().contains(&own));
}

TEST_P(ParametrosGeraisDb, FirstLoadCreatesTheDefaultRowOnce)
{
  // Both tables must start empty, or the load would find a row and the default one would not be
  // put to the test.
  ASSERT_EQ(Linhas("zPAR"), 0);
  ASSERT_EQ(Linhas("GCALEND"), 0);
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Linhas("zPAR"), 1);
  EXPECT_EQ(Valor("SELECT NOME FROM GCALEND WHERE CODIGO = '0000001'").toString(), QStringLiteral("CALENDARIO PADRAO"));
  EXPECT_EQ(Valor("SELECT TIPOINVENTARIO FROM zPAR WHERE CODCOLIGADA = 1").toInt(), 0);
  EXPECT_EQ(Valor("SELECT CONTROLAESTOQUEFISCAL FROM zPAR WHERE CODCOLIGADA = 1").toInt(), 0);
  EXPECT_EQ(Valor("SELECT MASCODTIPOAPL FROM zPAR WHERE CODCOLIGADA = 1").toString(), QStringLiteral("###"));
  // Adding or dropping a default changes this count, which has to be updated with it.
  EXPECT_EQ(p->ValoresPadrao().size(), 120);

  EXPECT_EQ(p->NumDecValores(), 2);
  EXPECT_EQ(p->NumDecCusto(), 2);
  EXPECT_EQ(p->NumMaxCondPgto(), 5);
  EXPECT_EQ(p->NumMaxLinPrd(), 1000);
  EXPECT_EQ(p->UsaTabEstoque1(), 7);
  EXPECT_EQ(p->UsaTabEstoque4(), 0);
  EXPECT_EQ(p->CodCalendario(), QStringLiteral("0000001"));
  EXPECT_EQ(p->ArredondaOuTrunca(), QStringLiteral("A"));
  EXPECT_EQ(p->NomeTabEstoque4(), QStringLiteral("Tabela de Classificação 4"));
  EXPECT_EQ(p->NomeCondPgto(), QStringLiteral("Condições de Pagamento"));
  EXPECT_EQ(p->NomeNatureza(), QStringLiteral("Natureza de Operação"));
  EXPECT_EQ(p->MascCodTipoMov(), QStringLiteral("#.#.##"));
  EXPECT_EQ(p->MascNatureza(), QStringLiteral("#.##.###"));
  EXPECT_TRUE(p->Controlatrib());
  EXPECT_TRUE(p->CpgFaturaProximoMes());
  EXPECT_FALSE(p->EditaCustosNoCadastro());
  EXPECT_EQ(p->GetNomeSaldo(1), QStringLiteral("Saldo de Balanço"));
  EXPECT_EQ(p->GetNomeSaldo(4), QStringLiteral("Pedidos de Clientes"));
  // From 5 on the default name is built from the number; balances 1 and 4, checked above, have
  // names of their own.
  for (int n = 5; n <= 10; ++n)
    EXPECT_EQ(p->GetNomeSaldo(n), QStringLiteral("Saldo Físico %1").arg(n));
  EXPECT_EQ(p->GetLimNegSaldo(1), QChar(u'N'));
  EXPECT_EQ(p->GetLimNegEstMaxSaldo(10), QChar(u'N'));
  EXPECT_TRUE(p->ContratosAtivo() && p->ComprasAtivo() && p->FaturamentoAtivo() && p->EstoqueAtivo());
  EXPECT_FALSE(p->UsaNumSeqContrato());
  EXPECT_TRUE(p->CodLocalUnico().isEmpty());

  // the row just written reads as it reads back
  const QStringList escrita = Leituras(*p);
  // The first item came from the load that created the row and this one from a load that found it,
  // so equal lists show that both paths give the same settings.
  p = &Recarrega();
  EXPECT_EQ(Leituras(*p), escrita);

  // served from memory: a change in the table is not seen until the list is emptied
  Exec("UPDATE zPAR SET NUMDECVALORES = 4");
  // The same pointer and the old value 2 show that no new load took place; Recarrega below then
  // reads the 4.
  EXPECT_EQ(ParametrosGeraisAtuais(), p);
  EXPECT_EQ(p->NumDecValores(), 2);
  EXPECT_EQ(Recarrega().NumDecValores(), 4);
  // The later loads found the rows and added no second one.
  EXPECT_EQ(Linhas("zPAR"), 1);
  EXPECT_EQ(Linhas("GCALEND"), 1);
}

TEST_P(ParametrosGeraisDb, ReadingRules)
{
  // Writes the row of company 1; without it the UPDATE of each case would match nothing.
  ParametrosGeraisAtuais();
  using Check = std::function<void(TCacheParItemGerais&)>;
  // Set is the SET clause put into the UPDATE, and Expect checks the item loaded after it.
  struct Case {
    const char* Set;
    Check Expect;
  };
  // The row is not restored between cases, so a value set by one stays for those after it, and a
  // case must set every column it relies on. Among the masks, '##.#_' is refused and gives the
  // default "#.#.##", as null does, while '##.###' is kept.
  const Case cases[] = {
      {"NOMETABESTOQUE1 = '', NOMETABELAPROD = NULL, NOMETRANSPORTADORA = ''",
       [](TCacheParItemGerais& p) {
         // Empty and null alike give the default name for these columns. NomeTabelaTra reads the
         // column NOMETRANSPORTADORA.
         EXPECT_EQ(p.NomeTabEstoque1(), QStringLiteral("Tipo"));
         EXPECT_EQ(p.NomeTabelaProd(), QStringLiteral("Produtos/Serviços"));
         EXPECT_EQ(p.NomeTabelaTra(), QStringLiteral("Transportadores"));
       }},
      {"NOMETABESTOQUE1 = 'Bloco', NOMETRANSPORTADORA = 'Fretes'",
       [](TCacheParItemGerais& p) {
         EXPECT_EQ(p.NomeTabEstoque1(), QStringLiteral("Bloco"));
         EXPECT_EQ(p.NomeTabelaTra(), QStringLiteral("Fretes"));
       }},
      {"MASCCODTIPOMOV = NULL",
       [](TCacheParItemGerais& p) { EXPECT_EQ(p.MascCodTipoMov(), QStringLiteral("#.#.##")); }},
      {"MASCCODTIPOMOV = '##.#_'",
       [](TCacheParItemGerais& p) { EXPECT_EQ(p.MascCodTipoMov(), QStringLiteral("#.#.##")); }},
      {"MASCCODTIPOMOV = '##.###'",
       [](TCacheParItemGerais& p) { EXPECT_EQ(p.MascCodTipoMov(), QStringLiteral("##.###")); }},
      {"MASCNATUREZA = ''", [](TCacheParItemGerais& p) { EXPECT_EQ(p.MascNatureza(), QStringLiteral("#.##.###")); }},
      {"CONTROLEORCAMENTO = 'S'",
       [](TCacheParItemGerais& p) {
         // One column feeds two getters: 'S' turns on the first, '1' the second and 'N' neither,
         // so the two are not true together in these cases.
         EXPECT_TRUE(p.ControlarOrcamento());
         EXPECT_FALSE(p.ControlarOrcamentoNovo());
       }},
      {"CONTROLEORCAMENTO = '1'",
       [](TCacheParItemGerais& p) {
         EXPECT_FALSE(p.ControlarOrcamento());
         EXPECT_TRUE(p.ControlarOrcamentoNovo());
       }},
      {"CONTROLEORCAMENTO = 'N'",
       [](TCacheParItemGerais& p) {
         EXPECT_FALSE(p.ControlarOrcamento());
         EXPECT_FALSE(p.ControlarOrcamentoNovo());
       }},
      {"USANUMDECPROD = 2, USAPRECOPROD3 = 1, GRADENUMERADA2D = NULL",
       [](TCacheParItemGerais& p) {
         // A flag is true only for exactly 1; both 2 and null read as false.
         EXPECT_FALSE(p.UsaNumDecProd());
         EXPECT_TRUE(p.UsaPrecoProd3());
         EXPECT_FALSE(p.GradeNumerada2D());
       }},
      {"ARREDOUTRUNCA = ''", [](TCacheParItemGerais& p) { EXPECT_EQ(p.ArredondaOuTrunca(), QStringLiteral(" ")); }},
      {"ARREDOUTRUNCA = 'TRUNCA'",
       [](TCacheParItemGerais& p) { EXPECT_EQ(p.ArredondaOuTrunca(), QStringLiteral("T")); }},
      {"CADDESCVENDAPROD = 1, CADDESCCOMPRPROD = 1, EDICAOPRDDATAEXTRA1 = 1, EDICAOPRDDATAEXTRA2 = 2",
       [](TCacheParItemGerais& p) {
         EXPECT_TRUE(p.CadDescVendaProd());
         EXPECT_TRUE(p.CadDescCompraProd());
         EXPECT_TRUE(p.EdicaoPrdDataExtra1());
         EXPECT_FALSE(p.EdicaoPrdDataExtra2());
       }},
      {"NOMESALDO7PROD = NULL, LIMNEGESTMINSALDO3 = 'A', NAOALTERARCODIGOPRD = 1, NUMDECSALDO = NULL",
       [](TCacheParItemGerais& p) {
         // Unlike the table names above, a null balance name stays empty and takes no default.
         EXPECT_TRUE(p.GetNomeSaldo(7).isEmpty());
         EXPECT_EQ(p.GetLimNegEstMinSaldo(3), QChar(u'A'));
         EXPECT_EQ(p.NaoAlterarCodigoPrd(), 1);
         // A null number reads as 0, not as the default written in a new row.
         EXPECT_EQ(p.NumDecSaldo(), 0);
       }},
      {"DATACONVCUSTOFILIAL = NULL, TAXAMENSALJUROS = 1.25, DATAINICIOMOV = '2025-02-01 00:00:00'",
       [](TCacheParItemGerais& p) {
         // A null date comes out as an invalid QDateTime, so callers test isValid.
         EXPECT_FALSE(p.DataConvCustoFilial().isValid());
         // Currency keeps four decimal places, so 1.25 is 12500 in raw units.
         EXPECT_EQ(p.TaxaMensalJuros(), Currency::FromRaw(12500));
         EXPECT_EQ(p.DataInicioMov().date(), QDate(2025, 2, 1));
       }},
      {"NOMENATUREZA = 'Naturezas', NOMETABELATIPOAPL = NULL",
       [](TCacheParItemGerais& p) {
         EXPECT_EQ(p.NomeNatureza(), QStringLiteral("Naturezas"));
         EXPECT_EQ(p.NomeTabelaTipoAplicacao(), QStringLiteral("Tipo de Aplicação"));
       }},
  };
  for (const Case& c : cases) {
    // Adds the SET clause to any failure message, since all cases fail from the same lines.
    SCOPED_TRACE(c.Set);
    // QLatin1String takes the clause byte by byte, so the values written in the cases must stay
    // plain ASCII.
    Exec(QStringLiteral("UPDATE zPAR SET %1 WHERE CODCOLIGADA = 1").arg(QLatin1String(c.Set)));
    c.Expect(Recarrega());
  }
}

TEST_P(ParametrosGeraisDb, ContractSettingsOnlyWithTheirRow)
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Without a TCNTPAR row the name is empty; its default, "Campo Livre 1", appears only once a row
  // exists with the column unset, as checked further down.
  EXPECT_TRUE(p->NomeCampoLivre1Cnt().isEmpty());
  EXPECT_FALSE(p->FaturaCntEmDiasFixos());
  EXPECT_EQ(p->DiaFinalCarencia(), 0);

  // NOMECAMPOLIVRE1CNT and some other columns are left out on purpose, to show what an unset
  // column reads as when the row is there.
  Exec(
      "INSERT INTO TCNTPAR (CODCOLIGADA, FATURAEMDIASFIXOS, EDICAOTB2PCN, EDICAOTBFAT5, DIAFINALCARENCIA, "
      "TIPOHISTORICO, "
      "CODTMV, NOMECAMPOLIVRE2CNT, ARREDONDAMENTOREAJUSTE, VALORMINIMONF) "
      "VALUES (1, 1, '1', '2', 15, 3, '2.2.01', 'Obra', 'C', 50)");
  TCacheParItemGerais& q = Recarrega();
  EXPECT_TRUE(q.FaturaCntEmDiasFixos());
  // These two flags are stored as text, and follow the same rule as the numeric ones: '1' is true
  // and '2' false.
  EXPECT_TRUE(q.EdicaoTB2PCn());
  EXPECT_FALSE(q.EdicaoTB5Fat());
  EXPECT_EQ(q.DiaFinalCarencia(), 15);
  EXPECT_EQ(q.TipoHistoricoCnt(), 3);
  // TIPOHISTORICO of the contract row goes to TipoHistoricoCnt; the general setting keeps its 0
  // and must not pick up the 3.
  EXPECT_EQ(q.TipoHistorico(), 0);
  EXPECT_EQ(q.CodTmvVendaFat(), QStringLiteral("2.2.01"));
  EXPECT_EQ(q.NomeCampoLivre1Cnt(), QStringLiteral("Campo Livre 1"));
  EXPECT_EQ(q.NomeCampoLivre2Cnt(), QStringLiteral("Obra"));
  EXPECT_EQ(q.ArredondamentoReajCnt(), QStringLiteral("C"));
  // An unset one-character setting reads as a single space, not as an empty text.
  EXPECT_EQ(q.CopiarDataVencCnt(), QStringLiteral(" "));
  EXPECT_EQ(q.ValorMinimoNF(), Currency::FromInt(50));
}

TEST_P(ParametrosGeraisDb, FiscalBooksIntegration)
{
  // The row exists from the start, so the first checks show that it has no effect while the
  // company is not integrated.
  Exec("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL, NOMETABELANAT) VALUES (1, 0, 'CFOP')");
  ParametrosGeraisAtuais();
  Exec("UPDATE zPAR SET NOMENATUREZA = 'Naturezas'");
  {
    TCacheParItemGerais& p = Recarrega();
    EXPECT_FALSE(p.IntegradoQxTabro());
    EXPECT_FALSE(p.NaturezaPorFilial());
    EXPECT_EQ(p.NomeNatureza(), QStringLiteral("Naturezas"));
  }

  // Replaces the hook that tells which modules a company is integrated with; only company 1
  // answers yes here. The answer is taken up at the next load, hence the Recarrega.
  IntegracoesColigada = [](int CodColigada) {
    TIntegracoesColigada i;
    i.IntegradoQxTabro = CodColigada == 1;
    return i;
  };
  {
    TCacheParItemGerais& p = Recarrega();
    EXPECT_TRUE(p.IntegradoQxTabro());
    EXPECT_FALSE(p.IntegradoQxPecuno());
    // NATUREZAGLOBAL 0 means by branch, and NOMETABELANAT now takes the place of the 'Naturezas'
    // stored in zPAR.
    EXPECT_TRUE(p.NaturezaPorFilial());
    EXPECT_EQ(p.NomeNatureza(), QStringLiteral("CFOP"));
  }
  Exec("UPDATE DPARAMETROS SET NATUREZAGLOBAL = 1, NOMETABELANAT = NULL");
  {
    TCacheParItemGerais& p = Recarrega();
    EXPECT_FALSE(p.NaturezaPorFilial());
    // With NOMETABELANAT null the name falls back to zPAR, which still holds 'Naturezas': the
    // earlier loads replaced the name in the item and left the stored row alone.
    EXPECT_EQ(p.NomeNatureza(), QStringLiteral("Naturezas"));
  }
  // an unset NATUREZAGLOBAL reads as 0
  Exec("UPDATE DPARAMETROS SET NATUREZAGLOBAL = NULL");
  EXPECT_TRUE(Recarrega().NaturezaPorFilial());
  Exec("DELETE FROM DPARAMETROS");
  // A missing row is not the same as a null column: null reads as 0 and gives true, no row gives
  // false.
  EXPECT_FALSE(Recarrega().NaturezaPorFilial());

  // a new company integrated with fiscal books takes the nature table's name into its row
  IntegracoesColigada = [](int) {
    // Every company is integrated from here on, so that company 2, not loaded so far, counts too.
    TIntegracoesColigada i;
    i.IntegradoQxTabro = true;
    return i;
  };
  Exec("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL, NOMETABELANAT) VALUES (2, 1, 'CFOP')");
  TCacheParGerais own(CacheItemClass<TCacheParItemGerais>(), PlenorbContext->GetText());
  ASSERT_NE(ParametrosGerais(&own, 2), nullptr);
  // Read from the table and not from the item: when the default row is being created, the name is
  // stored in it, unlike the row of company 1 that already existed.
  EXPECT_EQ(Valor("SELECT NOMENATUREZA FROM zPAR WHERE CODCOLIGADA = 2").toString(), QStringLiteral("CFOP"));
}

TEST_P(ParametrosGeraisDb, FailedLoadKeepsNothingAndTriesAgain)
{
  // company 5 does not exist: its default row cannot be written, and the database says so
  TCacheParGerais own(CacheItemClass<TCacheParItemGerais>(), PlenorbContext->GetText());
  EXPECT_THROW(ParametrosGerais(&own, 5), EDatabaseError);
  // The item that failed must not stay in the list, or the next call would return it half loaded
  // instead of trying again.
  EXPECT_TRUE(own.Vazia());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 5").toInt(), 0);

  // Supplies the missing company, so the same list and the same call now succeed.
  Exec("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (5, 'Quinta', '55', 'Quinta SA')");
  TCacheParItemGerais* p = ParametrosGerais(&own, 5);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(own.Count(), 1);
  EXPECT_EQ(p->NumDecPeso(), 2);
}

TEST_P(ParametrosGeraisDb, ClosingDatesAreReadAtEveryCall)
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  EXPECT_FALSE(p->DataFechamentoEstoque().isValid());
  Exec("UPDATE zPAR SET DATAFECHAMENTOESTOQUE = :1, DATAFECHAMENTOESTOQUE10 = :2",
       {QDateTime(QDate(2025, 3, 31), QTime(0, 0)), QDateTime(QDate(2025, 4, 30), QTime(0, 0))});
  // The same item, loaded before the UPDATE and not reloaded, gives the new date. Other settings,
  // such as NumDecValores, would still show the old value.
  EXPECT_EQ(p->DataFechamentoEstoque().date(), QDate(2025, 3, 31));
  EXPECT_EQ(p->DataFechamentoEstoqueN(10).date(), QDate(2025, 4, 30));
  EXPECT_FALSE(p->DataFechamentoEstoqueN(1).isValid());
  // Balance 10 is the last one; 11 gives an invalid date, just like balance 1, whose date is
  // unset.
  EXPECT_FALSE(p->DataFechamentoEstoqueN(11).isValid());
}

// The rows are read without a dataset, each setting as its field reads it; a row holding a
// value its field would convert, or a column of a kind not read so, is read through the
// fields, and so is one that lacks a column the load reads, with the fields' refusal.
TEST_P(ParametrosGeraisDb, ReadWithoutADatasetUnlessAFieldConverts)
{
  ParametrosGeraisAtuais();
  Exec("INSERT INTO TCNTPAR (CODCOLIGADA) VALUES (1)");
  // a value in every column of both rows: full-size accented texts, long memos, flags and
  // numbers of 0 to 2, dates with their times, money with four places
  for (const char* tabela : {"zPAR", "TCNTPAR"}) {
    // An empty result gives the name, type and size of each column, so the values below follow the
    // schema and a new column is covered without a change here.
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(tabela)), {});
    QStringList atribuicoes;
    QVariantList valores;
    for (int i = 0; i < q->FieldCount(); ++i) {
      const TField* f = q->Fields(i);
      // The key is left as it is, so the row still belongs to company 1.
      if (f->FieldName == QLatin1String("CODCOLIGADA"))
        continue;
      // A number from 1 to 89 taken from the column's name. The fixed seed keeps it steady, and
      // different names mostly get different numbers, so values read from the wrong position are
      // likely to show.
      const int n = int(qHash(f->FieldName, 7) % 89) + 1;
      QVariant v;
      switch (f->DataType) {
      // Fills the column to its exact size: NOMETABELAPROD has 40 places, so "Çã", the 14 letters
      // of the name and 24 times "é". The accents make its length in bytes larger than in
      // characters, which a reader that mixes the two would get wrong.
      case ftString: v = (QStringLiteral("Çã") + f->FieldName).leftJustified(f->Size, u'é', true); break;
      case ftMemo: v = QStringLiteral("Observação ").repeated(40); break;
      case ftSmallint:
      case ftInteger: v = n % 3; break;
      // The remainders keep every part in range, and days stop at 28 so that each month has them:
      // 89 gives 2025-06-06 17:29:05.
      case ftDateTime: v = QDateTime(QDate(2025, n % 12 + 1, n % 28 + 1), QTime(n % 24, n % 60, 5)); break;
      // Negative and with four decimals: 7 gives -71234 raw, that is -7.1234.
      case ftBCD: v = QVariant::fromValue(Currency::FromRaw(-(n * 10000 + 1234))); break;
      // A column of a kind not handled above fails the test instead of being left out unnoticed.
      default: ADD_FAILURE() << f->FieldName.toStdString(); continue;
      }
      valores << v;
      atribuicoes << QStringLiteral("%1 = :%2").arg(f->FieldName).arg(valores.size());
    }
    Exec(QStringLiteral("UPDATE %1 SET %2").arg(QLatin1String(tabela), atribuicoes.join(u',')), valores);
  }
  // Builds an item outside any list, so each call really reads the database. The cast is valid
  // because Cria was asked for this very class, and release passes the ownership to the pointer
  // returned. If Carrega throws, the first pointer still frees the item.
  const auto carrega = [] {
    std::unique_ptr<TCacheItem> item =
        TCacheItem::Cria(CacheItemClass<TCacheParItemGerais>(), 1, PlenorbContext->GetText(), QStringLiteral("NULL"));
    item->Carrega();
    return std::unique_ptr<TCacheParItemGerais>(static_cast<TCacheParItemGerais*>(item.release()));
  };
  const QStringList diretas = [&] {
    const std::unique_ptr<TCacheParItemGerais> p = carrega();
    // No dataset left in the item is the sign that both rows were read directly; later checks rely
    // on the same sign.
    EXPECT_EQ(p->Consulta(), nullptr);
    EXPECT_EQ(p->NomeTabelaProd(), (QStringLiteral("ÇãNOMETABELAPROD")).leftJustified(40, u'é'));
    EXPECT_EQ(p->CamposAfetamContab(), QStringLiteral("Observação ").repeated(40));
    EXPECT_EQ(Lido(p->DataInicioMov()), Lido(Valor("SELECT DATAINICIOMOV FROM zPAR").toDateTime()));
    // The remainder of a negative number is negative in C++, so -71234 leaves -1234: sign and all
    // four decimals were kept.
    EXPECT_EQ(p->TaxaMensalJuros().Raw() % 10000, -1234);
    EXPECT_EQ(p->ValorMinimoNF().Raw() % 10000, -1234);
    EXPECT_EQ(p->NomeCampoLivre1ItmCnt(), (QStringLiteral("ÇãNOMECAMPOLIVRE1ITMCNT")).leftJustified(40, u'é'));
    return Leituras(*p);
  }();
  // PostgreSQL enforces the declared size and type of a column, so such values cannot be stored
  // there.
  if (!IsPostgreSQL()) {
    // SQLite keeps a text past its column's size and a fraction in a whole number's column:
    // each reads as its field reads it, cut and rounded
    const QString longo = QStringLiteral("Chapas e ladrilhos polidos ").repeated(3);
    // Kept to be put back below; otherwise the last comparison with diretas would fail on
    // NumDecValores.
    const QVariant decimais = Valor("SELECT NUMDECVALORES FROM zPAR");
    Exec("UPDATE zPAR SET NOMETABELAPROD = :1, NUMDECVALORES = 2.75", {longo});
    const std::unique_ptr<TCacheParItemGerais> p = carrega();
    // Here a dataset is expected: the two odd values must send the load through the fields.
    EXPECT_NE(p->Consulta(), nullptr);
    // The text has 81 characters and the column 40, and 2.75 rounds to 3.
    EXPECT_EQ(p->NomeTabelaProd(), longo.left(40));
    EXPECT_EQ(p->NumDecValores(), 3);
    Exec("UPDATE zPAR SET NOMETABELAPROD = :1, NUMDECVALORES = :2",
         {(QStringLiteral("ÇãNOMETABELAPROD")).leftJustified(40, u'é'), decimais});
    // With the old values back, the direct read must give the same list as before.
    EXPECT_EQ(Leituras(*carrega()), diretas);
  }
  // a column the load reads gone: the fields' refusal
  const auto recusa = [this](const char* Tabela, const char* Coluna) {
    // Takes the expected refusal from FieldByName itself, so the test does not repeat its wording.
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(Tabela)), {});
    return Erro([&q, Coluna] { q->FieldByName(QLatin1String(Coluna)); });
  };
  // One column from each table, with the type needed to add it again afterwards.
  const struct {
    const char* Tabela;
    const char* Coluna;
    const char* Tipo;
  } ausentes[] = {{"zPAR", "NOMENATUREZA", "VARCHAR(60)"}, {"TCNTPAR", "INICIOOPERACAO", "TIMESTAMP"}};
  for (const auto& a : ausentes) {
    SCOPED_TRACE(a.Coluna);
    Db->Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QLatin1String(a.Tabela), QLatin1String(a.Coluna)),
                {});
    const QString esperada = recusa(a.Tabela, a.Coluna);
    // Two empty texts would compare equal and hide a load that raised nothing.
    EXPECT_FALSE(esperada.isEmpty());
    EXPECT_EQ(Erro([&carrega] { carrega(); }), esperada);
    // Put back before the next round, since a load reads both tables and would otherwise stop at
    // this column again.
    Db->Execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                    .arg(QLatin1String(a.Tabela), QLatin1String(a.Coluna), QLatin1String(a.Tipo)),
                {});
  }
  // the columns put back, at the end of their rows and null, are read by position again
  const QStringList antes = [&] {
    // A new list is needed because dropping the columns lost their values, so diretas no longer
    // applies.
    const std::unique_ptr<TCacheParItemGerais> p = carrega();
    EXPECT_EQ(p->Consulta(), nullptr);
    return Leituras(*p);
  }();
  // a column of a kind not read by position: that table's row through its fields, alike
  for (const char* tabela : {"zPAR", "TCNTPAR"}) {
    SCOPED_TRACE(tabela);
    // The column stays after its round, so in the second one both tables carry it and are read
    // through their fields.
    Db->Execute(QStringLiteral("ALTER TABLE %1 ADD DATAEXTRA DATE").arg(QLatin1String(tabela)), {});
    const std::unique_ptr<TCacheParItemGerais> p = carrega();
    // ASSERT, because the next check uses the pointer.
    ASSERT_NE(p->Consulta(), nullptr);
    // the dataset left open is that of the table read through its fields
    EXPECT_NE(p->Consulta()->FindField(QLatin1String(*tabela == 'z' ? "TAXAMENSALJUROS" : "VALORMINIMONF")), nullptr);
    // The load has no setting for DATAEXTRA, so the settings must match those read by position.
    EXPECT_EQ(Leituras(*p), antes);
  }
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters.
QX_INSTANTIATE_DB_TEST(ParametrosGeraisDb);

}  // namespace
