#include "MovimentoFixture.h"
#include "MDMovRotinas.h"

namespace {

class MovRotinasDb : public MovimentoSession {
protected:
  void Integracao(bool Ratium)
  {
    IntegracoesColigada = [Ratium](int) {
      TIntegracoesColigada i;
      i.IntegradoQXRatium = Ratium;
      return i;
    };
    LimpaCachesModulo();
  }
};

TEST_P(MovRotinasDb, AccountingExportAndBookkeeping)
{
  Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"ATIVO", 1}, {"LCTREFINT", 55}});
  Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 2}, {"ATIVO", 1}, {"LCTREFINT", QVariant()}});
  Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 3}, {"ATIVO", 0}, {"LCTREFINT", 9}});
  Insere("ZMOVCONT", {{"CODCOLIGADA", 2}, {"IDMOV", 4}, {"ATIVO", 1}, {"LCTREFINT", 9}});
  EXPECT_FALSE(MovContabilidadeExportada(1));  // no accounting integration
  Integracao(true);
  for (auto [id, exportada, contabilizado] :
       {std::tuple{1, true, true}, {2, false, true}, {3, false, false}, {4, false, false}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(MovContabilidadeExportada(id), exportada);
    EXPECT_EQ(MovimentoContabilizado(id), contabilizado);
  }

  Insere("DLAF", {{"CODCOLIGADA", 1}, {"IDLAF", 1}, {"IDMOV", 1}, {"PARCELA", 2}, {"STATUSLF", "C"}});
  Insere("DLAF", {{"CODCOLIGADA", 1}, {"IDLAF", 2}, {"IDMOV", 2}, {"PARCELA", 0}, {"STATUSLF", "C"}});
  Insere("DLAF", {{"CODCOLIGADA", 1}, {"IDLAF", 3}, {"IDMOV", 3}, {"PARCELA", 1}, {"STATUSLF", "N"}});
  EXPECT_FALSE(MovEscrituracaoCancelada(1));
  EXPECT_TRUE(MovEscrituracaoCancelada(2));
  EXPECT_FALSE(MovEscrituracaoCancelada(3));
}

TEST_P(MovRotinasDb, FinancialEntriesOfAMovement)
{
  // movement 1: own invoice only; 2: two invoices; 3: another movement's invoice; 4: nothing
  Insere("FFAT", {{"CODCOLIGADA", 1}, {"IDFAT", 7}, {"IDMOV", 1}});
  Insere("FFAT", {{"CODCOLIGADA", 1}, {"IDFAT", 8}, {"IDMOV", 2}});
  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 1}, {"IDMOV", 1}, {"IDFAT", 7}, {"CNABSTATUS", 0}});
  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 2}, {"IDMOV", 2}, {"IDFAT", 8}, {"CNABSTATUS", 1}});
  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 3}, {"IDMOV", 2}, {"IDFAT", 9}, {"CNABSTATUS", 0}});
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
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Id);
    EXPECT_EQ(MovTemFaturaOutraOrigem(c.Id), c.OutraFatura);
    EXPECT_EQ(MovTemBoletoEmitido(c.Id), c.Boleto);
    EXPECT_EQ(MovTemLanExtrato(c.Id), c.Extrato);
  }
}

TEST_P(MovRotinasDb, RelationsOrdersAndProduction)
{
  InsereMovimento(1, QStringLiteral("2.1.01"));
  InsereMovimento(2, QStringLiteral("2.1.01"), {{"STATUS", "C"}});
  InsereMovimento(3, QStringLiteral("2.1.01"), {{"IDMOVPEDDESDOBRADO", 1}});
  auto relacao = [this](int Origem, int Destino, const char* Tipo) {
    Insere("TMOVRELAC", {{"CODCOLORIGEM", 1},
                         {"IDMOVORIGEM", Origem},
                         {"CODCOLDESTINO", 1},
                         {"IDMOVDESTINO", Destino},
                         {"TIPORELAC", Tipo}});
  };
  relacao(1, 10, "V");
  relacao(2, 11, "V");  // from a cancelled movement
  relacao(1, 12, "P");
  EXPECT_TRUE(MovTemCopiaPorReferencia(1, 10));
  EXPECT_FALSE(MovTemCopiaPorReferencia(1, 11));
  EXPECT_FALSE(MovTemCopiaPorReferencia(1, 12));
  EXPECT_FALSE(MovTemCopiaPorReferencia(2, 10));
  EXPECT_TRUE(MovPedidoDesdobrado(1));
  EXPECT_FALSE(MovPedidoDesdobrado(3));

  // production orders: their status flag decides
  EXPECT_TRUE(MovProducaoPermiteExcluir(1));
  EXPECT_TRUE(MovProducaoPermiteFaturar(1));
  Insere("KITMMOVITEMORDEM",
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}});
  Insere("KORDEM", {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}, {"STATUS", 4}});
  for (auto [flag, permite] : {std::pair{0, true}, {6, true}, {3, false}}) {
    SCOPED_TRACE(flag);
    Exec("DELETE FROM KSTATUS");
    Insere("KSTATUS", {{"CODCOLIGADA", 1}, {"CODSTATUS", 4}, {"FLAG", flag}});
    EXPECT_EQ(MovProducaoPermiteExcluir(1), permite);
    EXPECT_EQ(MovProducaoPermiteCancelar(1), permite);
  }
  // without the production module's judgement its orders hold the billing
  EXPECT_FALSE(MovProducaoPermiteFaturar(1));
  ProducaoStatusPermiteFaturar = [](int Flag, int) { return Flag == 3; };
  EXPECT_TRUE(MovProducaoPermiteFaturar(1));
  ProducaoStatusPermiteFaturar = nullptr;

  EXPECT_FALSE(MovGeradoPelaProducao(1));
  Insere("KMOVESTOQUE", {{"CODCOLIGADA", 1}, {"IDMOV", 1}});
  EXPECT_TRUE(MovGeradoPelaProducao(1));
}

TEST_P(MovRotinasDb, QuotationsFreightReinvoicingAndProductionStatus)
{
  InsereMovimento(1, QStringLiteral("2.2.01"));
  InsereMovimento(2, QStringLiteral("2.2.01"), {{"IDMOVRELAC", 1}, {"IDLOTEPROCESSOREFAT", 4}});
  InsereMovimento(3, QStringLiteral("2.2.01"), {{"IDMOVRELAC", 1}});
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 1}, {"FLAGREFATURAMENTO", 1}});
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 2}, {"FLAGREFATURAMENTO", 0}});
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 3}, {"NSEQITMMOV", 1}, {"FLAGREFATURAMENTO", 1}});
  int refat = 0;
  EXPECT_TRUE(MovRefaturado(1, refat));
  EXPECT_EQ(refat, 2);
  EXPECT_FALSE(MovRefaturado(3));  // the movement made from it has no re-invoicing lot
  EXPECT_FALSE(MovRefaturado(2));

  Insere("TCCOTACAOITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 2}});
  EXPECT_TRUE(MovItensCotados(2));
  EXPECT_FALSE(MovItensCotados(1));
  Insere("TCTRCMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"QUANTIDADERATEADAS", 0}});
  Insere("TCTRCMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 2}, {"QUANTIDADERATEADAS", 2}});
  EXPECT_FALSE(MovTemNotasRateadasCTRC(1));
  EXPECT_TRUE(MovTemNotasRateadasCTRC(2));

  // production programming of movement 1's two items
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("À PROGRAMAR"));
  Insere("KITMMOVITEMORDEM",
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}});
  Insere("KORDEM", {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}, {"STATUS", 1}});
  Insere("KSTATUS", {{"CODCOLIGADA", 1}, {"CODSTATUS", 1}, {"FLAG", 0}});
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("PARCIALMENTE PROGRAMADO"));
  Insere("KITMMOVITEMORDEM",
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 2}, {"CODFILIAL", 1}, {"CODORDEM", "OP2"}});
  Insere("KORDEM", {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP2"}, {"STATUS", 2}});
  Insere("KSTATUS", {{"CODCOLIGADA", 1}, {"CODSTATUS", 2}, {"FLAG", 5}});
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("PARCIALMENTE FINALIZADO"));
  Exec("UPDATE KSTATUS SET FLAG = 5");
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("FINALIZADO"));
  Exec("UPDATE KSTATUS SET FLAG = 0");
  EXPECT_EQ(MovStatusProducao(1), QStringLiteral("PROGRAMADO"));
}

TEST_P(MovRotinasDb, WorkAccountSheetByTheTypesLetter)
{
  InsereTipo(1, QStringLiteral("1.2.01"));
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
    QString mensagem = QStringLiteral("antiga");
    EXPECT_EQ(VerificaBaixaContaTrabalho(QStringLiteral("1.2.01"), c.Id, mensagem), !*c.Mensagem);
    EXPECT_EQ(mensagem, QString::fromUtf8(c.Mensagem));
  }
  // an unknown type passes
  QString mensagem;
  EXPECT_TRUE(VerificaBaixaContaTrabalho(QStringLiteral("9.9.99"), 5, mensagem));
}

TEST_P(MovRotinasDb, AccountingParameters)
{
  EXPECT_FALSE(DataFechamentoContabil(1).isValid());
  EXPECT_FALSE(UsarMultiplasMoedas(1));
  Insere("CPARAM", {{"CODCOLIGADA", 1}, {"ID", 90}, {"TEXTO", "31/05/2024"}});
  Insere("CPARAM", {{"CODCOLIGADA", 1}, {"ID", 110}, {"INTEIRO", 1}});
  EXPECT_EQ(DataFechamentoContabil(1), QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
  EXPECT_TRUE(UsarMultiplasMoedas(1));
  EXPECT_FALSE(UsarMultiplasMoedas(2));
}

QX_INSTANTIATE_DB_TEST(MovRotinasDb);

}  // namespace
