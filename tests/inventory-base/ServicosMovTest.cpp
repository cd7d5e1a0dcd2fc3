/*
 * Checks the questions a movement service answers, from a loaded snapshot or from related tables.
 * Each test inserts its movements, loads one through CarregaMovimento and compares the answers.
 * Several tests then change rows or settings without loading again, which shows which answers are
 * looked up afresh on each call. The service takes its company and user from the context text that
 * Servico builds.
 */
#include "MovimentoFixture.h"
#include "MDServicosMov.h"

namespace {

class ServicosMovDb : public MovimentoSession {
protected:
  // The service receives a plain pointer to Main, which stays owned by the session; the returned
  // object ends with the test body, before the session is torn down.
  std::unique_ptr<TServicosMov> Servico()
  {
    return std::make_unique<TServicosMov>(QStringLiteral("Global.CodColigada=1\nGlobal.CodUsuario=ANA\n"), Main.get());
  }
};

TEST_P(ServicosMovDb, ConditionsOnTheSnapshot)
{
  // IDMOVLCTPECUNO decides who holds the entries: movements 1 and 2 name themselves and hold them,
  // while 3 names movement 1 and does not. Grouping is expected for 2 through its flag and for 3
  // through the foreign id, but not for 1, which has neither.
  InsereMovimento(1, QStringLiteral("2.1.01"), {{"STSCOMPRAS", "G"}, {"IDMOVLCTPECUNO", 1}});
  InsereMovimento(2, QStringLiteral("2.1.01"), {{"STSCOMPRAS", "C"}, {"IDMOVLCTPECUNO", 2}, {"FLAGAGRUPADOPECUNO", 1}});
  InsereMovimento(3, QStringLiteral("2.1.01"), {{"IDMOVLCTPECUNO", 1}, {"CODLAFE", "E1"}, {"STATUS", "Q"}});
  InsereMovimento(4, QStringLiteral("2.1.01"));  // every column NULL but the key ones
  struct Caso {
    int Id;
    bool EmCotacao, Detem, Agrupados, Escriturado, GerouFinanceiro;
  } casos[] = {
      {1, false, true, false, false, false},
      {2, true, true, true, false, false},
      {3, false, false, true, true, true},
      {4, false, false, false, false, false},
  };
  // One service is loaded four times, so movement 4 also proves that nothing of movement 3
  // survives a new load.
  auto s = Servico();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Id);
    s->CarregaMovimento(c.Id);
    EXPECT_EQ(s->EmCotacao(), c.EmCotacao);
    EXPECT_EQ(s->DetemLancamentos(), c.Detem);
    EXPECT_EQ(s->LancamentosAgrupados(), c.Agrupados);
    EXPECT_EQ(s->Escriturado(), c.Escriturado);
    EXPECT_EQ(s->GerouFinanceiro(), c.GerouFinanceiro);
  }
}

TEST_P(ServicosMovDb, NothingBeforeTheFirstLoadAndAFailedLoadKeepsThePreviousValues)
{
  auto s = Servico();
  const QString naoCarregado = QStringLiteral("Erro no Objeto de Permissão: movimento não carregado!!");
  EXPECT_EQ(Erro([&] { s->MovimentoImpresso(); }), naoCarregado);
  EXPECT_EQ(Erro([&] { s->ContabilidadeExportada(); }), naoCarregado);
  EXPECT_EQ(Erro([&] { s->GetStatus(); }), naoCarregado);

  InsereMovimento(5, QStringLiteral("2.1.01"), {{"STATUS", "F"}, {"MOVIMPRESSO", 1}});
  s->CarregaMovimento(5);
  EXPECT_EQ(Erro([&] { s->CarregaMovimento(6); }),
            QStringLiteral("Erro ao carregar Objeto de Permissão: movimento inexistente!!"));
  // After the failed load the field record shows IdMov 0, yet status and printed flag still answer
  // from movement 5. An IdMov of 0 therefore does not mean that the other getters raise the
  // not-loaded error.
  EXPECT_EQ(s->GetCampos()->IdMov, 0);
  EXPECT_EQ(s->GetStatus(), QStringLiteral("F"));
  EXPECT_TRUE(s->MovimentoImpresso());
}

TEST_P(ServicosMovDb, ConditionsThatReadTheirOwnTables)
{
  InsereMovimento(1, QStringLiteral("2.1.01"), {{"IDREDUCAOZ", 7}, {"IDLOT", 3}});
  auto s = Servico();
  // Loaded once, before the cases: the rows replaced below change the answers without another
  // load, so both conditions query their tables when called.
  s->CarregaMovimento(1);
  struct Caso {
    const char* Nome;
    const char* Reducao;  // CODLAF, STATUS of the Z reduction
    const char* Status;
    int LoteMov, LoteDoc;
    bool Agrupado, LoteImpresso;
  } casos[] = {
      {"cancelled reduction, lot not printed", "", "C", 0, 0, false, false},
      {"open reduction, document printed", "", "A", 0, 1, true, true},
      {"reduction bookkept, movement printed", "L9", "C", 1, 0, true, true},
  };
  // A reduction counts as grouping when its status is A, or when CODLAF is filled even though the
  // status is C. For the lot either printed flag is enough: 0/1 and 1/0 both give true, 0/0 false.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TREDUCAOZ");
    Exec("DELETE FROM TLOT");
    Insere("TREDUCAOZ", {{"CODCOLIGADA", 1},
                         {"IDREDUCAOZ", 7},
                         {"CODLAF", *c.Reducao ? QVariant(c.Reducao) : QVariant()},
                         {"STATUS", c.Status}});
    Insere("TLOT", {{"CODCOLIGADA", 1}, {"IDLOT", 3}, {"MOVIMPRESSO", c.LoteMov}, {"DOCIMPRESSO", c.LoteDoc}});
    EXPECT_EQ(s->AgrupadoReducaoZ(), c.Agrupado);
    EXPECT_EQ(s->LoteComDocumentosImpressos(), c.LoteImpresso);
  }
  // The movement still refers to lot 3, but with no row for it the answer is false rather than an
  // error.
  Exec("DELETE FROM TLOT");
  EXPECT_FALSE(s->LoteComDocumentosImpressos());

  // descriptions: none for a missing row
  EXPECT_EQ(
      s->DescricaoMovimento(
          QStringLiteral("SELECT NUMEROMOV,SERIE,DATAEMISSAO FROM TMOV(NOLOCK) WHERE CODCOLIGADA=:1 AND IDMOV=:2"), 1),
      QStringLiteral("000001 A de 10/06/2024"));
  EXPECT_EQ(s->DescricaoMovimentoLancamentos(), QString());
}

TEST_P(ServicosMovDb, ApprovalByAnotherUserCountsOnlyForOrdinaryUsers)
{
  InsereMovimento(1, QStringLiteral("2.1.01"));
  Insere("TMOVAPROVA",
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"IDPROCESSO", 16}, {"CODSISTEMA", "T"}, {"CODUSUARIO", "BETO"}});
  auto s = Servico();
  s->CarregaMovimento(1);
  EXPECT_FALSE(s->AprovadoPorOutroUsuario());  // ANA is a supervisor

  Exec("UPDATE GPERMIS SET SUPERVISOR = 0");
  // The new login makes the changed SUPERVISOR value take effect. From here on the loaded movement
  // stays the same and only the approval row varies: process 16 by BETO counts, while process 7,
  // system F and ANA's own approval do not.
  LoginAs(QStringLiteral("ANA"), 1);
  EXPECT_TRUE(s->AprovadoPorOutroUsuario());
  Exec("UPDATE TMOVAPROVA SET IDPROCESSO = 7");
  EXPECT_FALSE(s->AprovadoPorOutroUsuario());
  Exec("UPDATE TMOVAPROVA SET IDPROCESSO = 6, CODSISTEMA = 'F'");
  EXPECT_FALSE(s->AprovadoPorOutroUsuario());
  Exec("UPDATE TMOVAPROVA SET CODSISTEMA = 'T', CODUSUARIO = 'ANA'");
  EXPECT_FALSE(s->AprovadoPorOutroUsuario());
}

TEST_P(ServicosMovDb, MaintenanceObjectsAndTheReinvoicingDescription)
{
  // Movement 2 points back to 1 through IDMOVRELAC and carries a reinvoicing lot, so asking from
  // movement 1 describes movement 2, "R-9". Asking from 2 gives an empty text, as no movement
  // points to it.
  InsereMovimento(1, QStringLiteral("2.2.01"), {{"IDOBJRN", "OBJ1"}});
  InsereMovimento(2, QStringLiteral("2.2.01"), {{"IDMOVRELAC", 1}, {"IDLOTEPROCESSOREFAT", 4}, {"NUMEROMOV", "R-9"}});
  InsereMovimento(3, QStringLiteral("2.2.01"));
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 1}, {"FLAGREFATURAMENTO", 1}});
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 3}, {"NSEQITMMOV", 1}, {"IDOBJOFICINA", "OF1"}});
  auto s = Servico();
  s->CarregaMovimento(1);
  EXPECT_EQ(s->DescricaoRefaturamento(), QStringLiteral("R-9 A de 10/06/2024"));
  EXPECT_FALSE(s->UsaManutencao());  // the header's object counts only with the maintenance module
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxReparana = true;
    return i;
  };
  // Clears cached settings so that the integration just switched on is seen; the service itself is
  // not reloaded.
  LimpaCachesModulo();
  EXPECT_TRUE(s->UsaManutencao());
  s->CarregaMovimento(3);
  // Movement 3 has no object in its header, so its item's IDOBJOFICINA alone makes it use
  // maintenance.
  EXPECT_TRUE(s->TemItemComObjetoManutencao());
  EXPECT_TRUE(s->UsaManutencao());
  s->CarregaMovimento(2);
  EXPECT_FALSE(s->UsaManutencao());
  EXPECT_EQ(s->DescricaoRefaturamento(), QString());
}

QX_INSTANTIATE_DB_TEST(ServicosMovDb);

}  // namespace
