#include "ModuleSession.h"
#include "core/Exception.h"
#include <functional>

namespace {

class ParametrosGeraisDb : public ModuleSession {
protected:
  // The current company's parameters loaded afresh.
  TCacheParItemGerais& Recarrega()
  {
    LimpaParametrosGerais();
    TCacheParItemGerais* p = ParametrosGeraisAtuais();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  int Linhas(const char* Table)
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Table))).toInt();
  }
};

TEST_P(ParametrosGeraisDb, LoadingFillsTheSessionCompanyRecord)
{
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
  LimpaCachesModulo();
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  EXPECT_EQ(ColigadaAtual.MascaraDep, QStringLiteral("###"));
  EXPECT_TRUE(ColigadaAtual.MascaraCC.isEmpty());
  EXPECT_EQ(ColigadaAtual.ControlaCGC, 0);
  EXPECT_FALSE(ParametrosGeraisAtuais()->VisualizarLookupsTodosCCU());
  EXPECT_EQ(financeiro, (QList<int>{1, 2}));
}

TEST_P(ParametrosGeraisDb, AnotherCompanysParametersLeaveTheSessionRecordAlone)
{
  ParametrosGeraisAtuais();
  TCacheParGerais own(CacheItemClass<TCacheParItemGerais>(), PlenorbContext->GetText());
  TCacheParItemGerais* other = ParametrosGerais(&own, 2);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->CodColigada(), 2);
  EXPECT_EQ(ColigadaAtual.MascaraDep, QStringLiteral("##.##.##.##.##.##.##.##.##.##."));
  EXPECT_EQ(ColigadaAtual.MascaraCC, QStringLiteral("#.###.##"));
  EXPECT_EQ(ColigadaAtual.ControlaCGC, 2);
  // a private list is no registered cache
  EXPECT_FALSE(ListaCaches().contains(&own));
}

TEST_P(ParametrosGeraisDb, FirstLoadCreatesTheDefaultRowOnce)
{
  ASSERT_EQ(Linhas("zPAR"), 0);
  ASSERT_EQ(Linhas("GCALEND"), 0);
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Linhas("zPAR"), 1);
  EXPECT_EQ(Valor("SELECT NOME FROM GCALEND WHERE CODIGO = '0000001'").toString(), QStringLiteral("CALENDARIO PADRAO"));
  EXPECT_EQ(Valor("SELECT TIPOINVENTARIO FROM zPAR WHERE CODCOLIGADA = 1").toInt(), 0);
  EXPECT_EQ(Valor("SELECT CONTROLAESTOQUEFISCAL FROM zPAR WHERE CODCOLIGADA = 1").toInt(), 0);
  EXPECT_EQ(Valor("SELECT MASCODTIPOAPL FROM zPAR WHERE CODCOLIGADA = 1").toString(), QStringLiteral("###"));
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
  for (int n = 5; n <= 10; ++n)
    EXPECT_EQ(p->GetNomeSaldo(n), QStringLiteral("Saldo Físico %1").arg(n));
  EXPECT_EQ(p->GetLimNegSaldo(1), QChar(u'N'));
  EXPECT_EQ(p->GetLimNegEstMaxSaldo(10), QChar(u'N'));
  EXPECT_TRUE(p->ContratosAtivo() && p->ComprasAtivo() && p->FaturamentoAtivo() && p->EstoqueAtivo());
  EXPECT_FALSE(p->UsaNumSeqContrato());
  EXPECT_TRUE(p->CodLocalUnico().isEmpty());

  // served from memory: a change in the table is not seen until the list is emptied
  Exec("UPDATE zPAR SET NUMDECVALORES = 4");
  EXPECT_EQ(ParametrosGeraisAtuais(), p);
  EXPECT_EQ(p->NumDecValores(), 2);
  EXPECT_EQ(Recarrega().NumDecValores(), 4);
  EXPECT_EQ(Linhas("zPAR"), 1);
  EXPECT_EQ(Linhas("GCALEND"), 1);
}

TEST_P(ParametrosGeraisDb, ReadingRules)
{
  ParametrosGeraisAtuais();
  using Check = std::function<void(TCacheParItemGerais&)>;
  struct Case {
    const char* Set;
    Check Expect;
  };
  const Case cases[] = {
      {"NOMETABESTOQUE1 = '', NOMETABELAPROD = NULL, NOMETRANSPORTADORA = ''",
       [](TCacheParItemGerais& p) {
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
         EXPECT_TRUE(p.GetNomeSaldo(7).isEmpty());
         EXPECT_EQ(p.GetLimNegEstMinSaldo(3), QChar(u'A'));
         EXPECT_EQ(p.NaoAlterarCodigoPrd(), 1);
         EXPECT_EQ(p.NumDecSaldo(), 0);
       }},
      {"DATACONVCUSTOFILIAL = NULL, TAXAMENSALJUROS = 1.25, DATAINICIOMOV = '2025-02-01 00:00:00'",
       [](TCacheParItemGerais& p) {
         EXPECT_FALSE(p.DataConvCustoFilial().isValid());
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
    SCOPED_TRACE(c.Set);
    Exec(QStringLiteral("UPDATE zPAR SET %1 WHERE CODCOLIGADA = 1").arg(QLatin1String(c.Set)));
    c.Expect(Recarrega());
  }
}

TEST_P(ParametrosGeraisDb, ContractSettingsOnlyWithTheirRow)
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  EXPECT_TRUE(p->NomeCampoLivre1Cnt().isEmpty());
  EXPECT_FALSE(p->FaturaCntEmDiasFixos());
  EXPECT_EQ(p->DiaFinalCarencia(), 0);

  Exec(
      "INSERT INTO TCNTPAR (CODCOLIGADA, FATURAEMDIASFIXOS, EDICAOTB2PCN, EDICAOTBFAT5, DIAFINALCARENCIA, "
      "TIPOHISTORICO, "
      "CODTMV, NOMECAMPOLIVRE2CNT, ARREDONDAMENTOREAJUSTE, VALORMINIMONF) "
      "VALUES (1, 1, '1', '2', 15, 3, '2.2.01', 'Obra', 'C', 50)");
  TCacheParItemGerais& q = Recarrega();
  EXPECT_TRUE(q.FaturaCntEmDiasFixos());
  EXPECT_TRUE(q.EdicaoTB2PCn());
  EXPECT_FALSE(q.EdicaoTB5Fat());
  EXPECT_EQ(q.DiaFinalCarencia(), 15);
  EXPECT_EQ(q.TipoHistoricoCnt(), 3);
  EXPECT_EQ(q.TipoHistorico(), 0);
  EXPECT_EQ(q.CodTmvVendaFat(), QStringLiteral("2.2.01"));
  EXPECT_EQ(q.NomeCampoLivre1Cnt(), QStringLiteral("Campo Livre 1"));
  EXPECT_EQ(q.NomeCampoLivre2Cnt(), QStringLiteral("Obra"));
  EXPECT_EQ(q.ArredondamentoReajCnt(), QStringLiteral("C"));
  EXPECT_EQ(q.CopiarDataVencCnt(), QStringLiteral(" "));
  EXPECT_EQ(q.ValorMinimoNF(), Currency::FromInt(50));
}

TEST_P(ParametrosGeraisDb, FiscalBooksIntegration)
{
  Exec("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL, NOMETABELANAT) VALUES (1, 0, 'CFOP')");
  ParametrosGeraisAtuais();
  Exec("UPDATE zPAR SET NOMENATUREZA = 'Naturezas'");
  {
    TCacheParItemGerais& p = Recarrega();
    EXPECT_FALSE(p.IntegradoQxTabro());
    EXPECT_FALSE(p.NaturezaPorFilial());
    EXPECT_EQ(p.NomeNatureza(), QStringLiteral("Naturezas"));
  }

  IntegracoesColigada = [](int CodColigada) {
    TIntegracoesColigada i;
    i.IntegradoQxTabro = CodColigada == 1;
    return i;
  };
  {
    TCacheParItemGerais& p = Recarrega();
    EXPECT_TRUE(p.IntegradoQxTabro());
    EXPECT_FALSE(p.IntegradoQxPecuno());
    EXPECT_TRUE(p.NaturezaPorFilial());
    EXPECT_EQ(p.NomeNatureza(), QStringLiteral("CFOP"));
  }
  Exec("UPDATE DPARAMETROS SET NATUREZAGLOBAL = 1, NOMETABELANAT = NULL");
  {
    TCacheParItemGerais& p = Recarrega();
    EXPECT_FALSE(p.NaturezaPorFilial());
    EXPECT_EQ(p.NomeNatureza(), QStringLiteral("Naturezas"));
  }
  // an unset NATUREZAGLOBAL reads as 0
  Exec("UPDATE DPARAMETROS SET NATUREZAGLOBAL = NULL");
  EXPECT_TRUE(Recarrega().NaturezaPorFilial());
  Exec("DELETE FROM DPARAMETROS");
  EXPECT_FALSE(Recarrega().NaturezaPorFilial());

  // a new company integrated with fiscal books takes the nature table's name into its row
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxTabro = true;
    return i;
  };
  Exec("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL, NOMETABELANAT) VALUES (2, 1, 'CFOP')");
  TCacheParGerais own(CacheItemClass<TCacheParItemGerais>(), PlenorbContext->GetText());
  ASSERT_NE(ParametrosGerais(&own, 2), nullptr);
  EXPECT_EQ(Valor("SELECT NOMENATUREZA FROM zPAR WHERE CODCOLIGADA = 2").toString(), QStringLiteral("CFOP"));
}

TEST_P(ParametrosGeraisDb, FailedLoadKeepsNothingAndTriesAgain)
{
  // company 5 does not exist: its default row cannot be written, and the database says so
  TCacheParGerais own(CacheItemClass<TCacheParItemGerais>(), PlenorbContext->GetText());
  EXPECT_THROW(ParametrosGerais(&own, 5), EDatabaseError);
  EXPECT_TRUE(own.Vazia());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 5").toInt(), 0);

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
  EXPECT_EQ(p->DataFechamentoEstoque().date(), QDate(2025, 3, 31));
  EXPECT_EQ(p->DataFechamentoEstoqueN(10).date(), QDate(2025, 4, 30));
  EXPECT_FALSE(p->DataFechamentoEstoqueN(1).isValid());
  EXPECT_FALSE(p->DataFechamentoEstoqueN(11).isValid());
}

QX_INSTANTIATE_DB_TEST(ParametrosGeraisDb);

}  // namespace
