/*
 * Tests how a movement gets its accounting event, batch, history text and export status. The
 * header, movement 500, lives in memory, while its debit, credit and apportionment lines are
 * queries on real tables. Most tests write a movement type with Tipo, bind header, lines and
 * generator with Liga, call the function under test, then post the header and read it back. Rows
 * meant to show up in the line queries are inserted before Liga, or picked up later with
 * ReabreLancamentos. The functions under test may leave the header in edit state, so posting is up
 * to the test.
 */
#include "MDCacheTMV.h"
#include "MDContabilMov.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "TipoMovimentoFixture.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <optional>

namespace {

// Returns an open, empty dataset whose fields keep the order of Campos, so AppendRecord can fill
// them by position.
std::unique_ptr<TClientDataSet> ContabilMovDataSet(const std::vector<std::pair<const char*, TFieldType>>& Campos)
{
  auto d = std::make_unique<TClientDataSet>();
  for (const auto& [nome, tipo] : Campos)
    d->FieldDefs()->Add(QString::fromLatin1(nome), tipo, tipo == ftString ? 250 : 0);
  d->CreateDataSet();
  return d;
}

// Removes the commands it registered.
struct ContabilMovComando {
  // LoadingOwner is set only around Add, which ties the command to this object's address and lets
  // the destructor find it. Resetting it to null keeps later commands from being tied to this
  // object too.
  ContabilMovComando(const QString& Evento, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  // Runs even when a failed check leaves the test early, so the handler can't act on later tests.
  // Keep the object in a named local: a temporary would unregister at the end of its own
  // statement.
  ~ContabilMovComando() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

}  // namespace

// A movement header of company 1 in memory, its line datasets and a generator bound to them.
class ContabilMov : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    Cab = ContabilMovDataSet({{"CODCOLIGADA", ftInteger},
                              {"IDMOV", ftInteger},
                              {"CODTMV", ftString},
                              {"CODFILIAL", ftInteger},
                              {"IDNAT", ftInteger},
                              {"CODEVENTO", ftInteger},
                              {"CODLOTE", ftInteger},
                              {"CONTABILIZADOPORTOTAL", ftInteger},
                              {"STATUSEXPORTCONT", ftInteger},
                              {"DATACONTABILIZACAO", ftDateTime},
                              {"DATAEMISSAO", ftDateTime},
                              {"NUMEROMOV", ftString},
                              {"SEGUNDONUMERO", ftString},
                              {"CODCOLCFO", ftInteger},
                              {"CODCFO", ftString},
                              {"OBSERVACAO", ftString},
                              {"IDMOVRELAC", ftInteger},
                              {"VALORLIQUIDO", ftCurrency}});
    // Values follow the column order above. Event and batch start null, IDNAT 10 is the nature
    // that the event cases create, and IDMOVRELAC 400 is the related movement the history test
    // inserts.
    Cab->AppendRecord({1, 500, QStringLiteral("2.2.01"), 1, 10, QVariant(), QVariant(), QVariant(), 0,
                       QDateTime(QDate(2026, 3, 2), QTime()), QDateTime(QDate(2026, 3, 1), QTime()),
                       QStringLiteral("000123"), QStringLiteral("S-9"), 1, QStringLiteral("C01"),
                       QStringLiteral("frete [OBS] pago"), 400, 1234.5});
    // The exercise that the rows written by Natureza refer to with ID_EXERCICIO 1.
    Exec("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO) VALUES (1, 1)");
    // the line datasets read the movement's rows; the generator's hook gives the parameters
    Debito = Linhas("SELECT * FROM ZMOVCONT WHERE CODCOLIGADA = :CodColigada AND IDMOV = :IDMOV AND TIPO = 1");
    // Both sides of the posting share ZMOVCONT and differ only by TIPO: 1 is debit, 2 is credit.
    Credito = Linhas("SELECT * FROM ZMOVCONT WHERE CODCOLIGADA = :CodColigada AND IDMOV = :IDMOV AND TIPO = 2");
    Rateio = Linhas("SELECT * FROM ZMOVRAT WHERE CODCOLIGADA = :CodColigada AND IDMOV = :IDMOV");
    G = std::make_unique<TMDContabil>(CamposContabilizacao(), -1);
  }
  void TearDown() override
  {
    // A test may stop between Liga and Finaliza, and KeepsTheExportStatus never calls Finaliza
    // itself, so open levels are closed here. The null check covers a SetUp that failed before
    // creating the generator.
    if (G)
      while (G->Aninhamento() > 0)
        G->Finaliza();
    // The generator goes before the session that its line queries read from.
    G.reset();
    TipoMovimentoSession::TearDown();
  }
  // Clears the module caches after the insert, so GetTMV reads the new row and not the type left
  // by an earlier case. Take the pointer afresh after each call.
  TTMV* Tipo(const QMap<QString, QVariant>& Colunas)
  {
    InsereTipo(1, QStringLiteral("2.2.01"), Colunas);
    LimpaCachesModulo();
    return CacheTMV()->GetTMV(QStringLiteral("2.2.01"));
  }
  // Natureza(10, 4, 11) writes nature N10 with event 4 and reverse nature 11; an empty QVariant
  // leaves its column null.
  void Natureza(int IdNat, const QVariant& Evento, const QVariant& Reversa)
  {
    Exec(QStringLiteral("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, "
                        "ORIGEMDESTINO, CODEVENTO, NATREVERSA) VALUES (1, :1, :2, 1, 'S', 'E', :3, :4)"),
         {IdNat, QStringLiteral("N%1").arg(IdNat), Evento, Reversa});
  }
  void Liga(TTMV* Tmv)
  {
    // The last three arguments are apportionment, credit and debit, in that order. All three have
    // the same type, so swapping them would still compile.
    InicializaContabilMov(Tmv, Cab.get(), nullptr, G.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          Rateio.get(), Credito.get(), Debito.get());
  }
  QString Expande(const QString& Modelo, TDataSet* Historico = nullptr)
  {
    QString r;
    ExpandeHistoricoMov(Cab.get(), Historico, Modelo, r);
    return r;
  }

  // Only prepares the query text. It is not opened here, since :CodColigada and :IDMOV have no
  // values yet.
  std::unique_ptr<TQXSQuery> Linhas(const char* SQL)
  {
    auto q = std::make_unique<TQXSQuery>();
    q->DatabaseName = Db->DatabaseName;
    q->SetSQLText(QString::fromLatin1(SQL));
    return q;
  }

  // Members are destroyed in reverse order, so the generator, declared last, goes before the
  // datasets it is bound to.
  std::unique_ptr<TClientDataSet> Cab;
  std::unique_ptr<TQXSQuery> Debito, Credito, Rateio;
  std::unique_ptr<TMDContabil> G;
};

// The event a movement takes: the header's own, the nature's, the reverse nature's, the
// type's or the default; a reverse nature missing is refused and leaves the header alone.
TEST_P(ContabilMov, ChoosesTheEvent)
{
  struct Caso {
    const char* Nome;
    QVariant Cabecalho;  // header CODEVENTO
    // In these cases 1 takes the nature's event, 3 the reverse nature's, and 2 skips natures.
    int UsaRevc;
    // "N" ignores the nature even when UsaRevc is 1, so that case ends with the type's 9 and not
    // the nature's 4.
    const char* Edicao;
    QVariant EventoNat, Reversa;  // nature 10
    int EventoTipo, Default;
    std::optional<int> Esperado;  // none: CODEVENTO stays null
    const char* Erro;
  };
  // With "natureza inversa", nature 10 has event 4 but points to nature 11, whose event 5 wins.
  // With "inversa sem evento", nature 12 has none, so the type's 9 is taken, not nature 10's own
  // 4. The first case has a null reverse nature yet raises no error, because the header's event 7
  // settles the choice earlier. A type event of 0 counts as none, which lets the default 6
  // through.
  const Caso casos[] = {
      {"cabecalho mantido", 7, 3, "E", QVariant(), QVariant(), 9, 0, 7, nullptr},
      {"natureza", QVariant(), 1, "E", 4, QVariant(), 9, 0, 4, nullptr},
      {"natureza sem evento", QVariant(), 1, "E", QVariant(), QVariant(), 9, 0, 9, nullptr},
      {"natureza inversa", QVariant(), 3, "E", 4, 11, 9, 0, 5, nullptr},
      {"inversa sem evento", QVariant(), 3, "E", 4, 12, 9, 0, 9, nullptr},
      {"inversa nula", QVariant(), 3, "E", 4, QVariant(), 9, 0, std::nullopt,
       "Contabilização Inválida.\rNatureza Inversa não pode ser nula."},
      {"natureza nao usada", QVariant(), 1, "N", 4, QVariant(), 9, 0, 9, nullptr},
      {"evento padrao", QVariant(), 2, "E", 4, QVariant(), 0, 6, 6, nullptr},
      {"sem evento", QVariant(), 2, "E", 4, QVariant(), 0, 0, std::nullopt, nullptr},
  };
  // Natures 11 and 12 serve all the cases; only nature 10 is rebuilt inside the loop.
  Natureza(11, 5, QVariant());
  Natureza(12, QVariant(), QVariant());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Tipo inserts type 2.2.01 on each pass, so the rows of the previous case must go first.
    Exec("DELETE FROM TTMVEXT");
    Exec("DELETE FROM TITMTMV");
    Exec("DELETE FROM TTMV");
    Exec("DELETE FROM DNATUREZA WHERE IDNAT = 10");
    Natureza(10, c.EventoNat, c.Reversa);
    TTMV* t = Tipo({{"USAREVC", c.UsaRevc},
                    {"EDICAONATUREZA", QString::fromLatin1(c.Edicao)},
                    {"CODEVENTO", c.EventoTipo},
                    {"CODLOTERATIUM", 3}});
    Cab->Edit();
    Cab->FieldByName("CODEVENTO")->SetAsVariant(c.Cabecalho);
    Cab->Post();
    Liga(t);
    // Keeps the message, empty when nothing is raised, so that the generator is finished and the
    // header posted before anything is checked.
    const QString erro = Erro([&] { ObtemEventoContabilMov(t, Cab.get(), G.get(), c.Default, -1); });
    G->Finaliza();
    // Whether the header is still in edit depends on the case, so it is posted only then.
    if (Cab->State() != dsBrowse)
      Cab->Post();
    EXPECT_EQ(erro, c.Erro ? QString::fromUtf8(c.Erro) : QString());
    if (c.Esperado) {
      EXPECT_EQ(Cab->FieldByName("CODEVENTO")->AsInteger(), *c.Esperado);
    } else {
      EXPECT_TRUE(Cab->FieldByName("CODEVENTO")->IsNull());
    }
    // The type's batch 3 is expected even when no event was found; only the refused case is left
    // out.
    if (!c.Erro) {
      EXPECT_EQ(Cab->FieldByName("CODLOTE")->AsInteger(), 3);
    }
  }
}

// A plug-in may change the event chosen; a header whose batch still exists keeps it, one
// whose batch is gone takes the batch argument.
TEST_P(ContabilMov, PluginChangesTheEventAndBatchIsKeptOnlyWhenItExists)
{
  // The type offers event 9, so the 8 expected below can only come from the plug-in.
  TTMV* t = Tipo({{"USAREVC", 2}, {"CODEVENTO", 9}, {"CODLOTERATIUM", 3}, {"CONTABILIZAPORTOTAL", 1}});
  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE) VALUES (1, 40)");
  // The header reaches the handler as a QObject in the Cabecalho property. The handler sets the
  // field without calling Edit, so it counts on the header being in edit state already.
  ContabilMovComando comando(QStringLiteral("ccOnGetEventoContabil"), [](QObject* P) {
    auto* cab = qobject_cast<TDataSet*>(P->property("Cabecalho").value<QObject*>());
    cab->FieldByName(QStringLiteral("CODEVENTO"))->SetAsInteger(8);
  });
  // Only batch 40 exists. Batch 40 is therefore kept despite the argument 77, batch 41 gives way
  // to 77, and with argument 0 the type's batch 3 is used.
  for (const auto& [lote, argumento, esperado] :
       {std::tuple{40, 77, 40}, std::tuple{41, 77, 77}, std::tuple{41, 0, 3}}) {
    SCOPED_TRACE(lote);
    Cab->Edit();
    // The previous pass left event 8 here, and an event already in the header is kept, so without
    // this the choice would not be exercised again.
    Cab->FieldByName("CODEVENTO")->Clear();
    Cab->FieldByName("CODLOTE")->SetAsInteger(lote);
    Cab->Post();
    Liga(t);
    ObtemEventoContabilMov(t, Cab.get(), G.get(), 0, argumento);
    G->Finaliza();
    Cab->Post();
    EXPECT_EQ(Cab->FieldByName("CODEVENTO")->AsInteger(), 8);
    EXPECT_EQ(Cab->FieldByName("CODLOTE")->AsInteger(), esperado);
    // Taken from the type's CONTABILIZAPORTOTAL; the header started with null.
    EXPECT_EQ(Cab->FieldByName("CONTABILIZADOPORTOTAL")->AsInteger(), 1);
  }
}

// History tags in either case, values inserted once, the history cut to the room left.
TEST_P(ContabilMov, ExpandsHistoryTags)
{
  // [Nom] takes NOMEFANTASIA and [raz] takes NOME, so the two names differ to show which one was
  // used.
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC) VALUES (1, 'C01', 'Granitos', 'Granitos "
      "Ltda', 1)");
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV) VALUES (1, 400, '2.2.01', '000077')");
  auto hist = ContabilMovDataSet({{"HISTORICO", ftString}});
  // Tags in the history row are expanded too: [HIS] brings in "chapas [VLL]", which becomes
  // "chapas 1234,50". The [OBS] inside the header's OBSERVACAO stays as text, so that field can't
  // expand into itself.
  hist->AppendRecord({QStringLiteral("chapas [VLL]")});
  const struct {
    const char* Modelo;
    const char* Esperado;
  } casos[] = {
      {"NF [NUM]/[sgn] de [Nom]", "NF 000123/S-9 de Granitos"},
      {"[raz] [CCF] rel [REL] em [EMI]", "Granitos Ltda C01 rel 000077 em 01/03/2026"},
      {"obs: [OBS]", "obs: frete [OBS] pago"},
      {"[vll] [HIS]", "1234,50 chapas 1234,50"},
  };
  // [EMI] gives 01/03/2026, the issue date, and not the accounting date one day later. [REL] gives
  // 000077, read from movement 400.
  for (const auto& c : casos)
    EXPECT_EQ(Expande(QString::fromLatin1(c.Modelo), hist.get()), QString::fromUtf8(c.Esperado)) << c.Modelo;
  const QString longo(250, u'x');
  hist->Edit();
  hist->FieldByName("HISTORICO")->SetAsString(QString(40, u'h'));
  hist->Post();
  // The limit is 250 characters: after 245 there is room for 5 of the 40. A model of 255 is
  // already past it, so no history is added, but the model itself is not shortened.
  EXPECT_EQ(Expande(QString(245, u'x') + QStringLiteral("[HIS]"), hist.get()), QString(245, u'x') + QString(5, u'h'));
  EXPECT_EQ(Expande(QString(255, u'x') + QStringLiteral("[HIS]"), hist.get()), QString(255, u'x'));
}

// STATUSEXPORTCONT follows the lines: complete lines set it, a missing side clears it or,
// when the type requires the event, is refused.
TEST_P(ContabilMov, KeepsTheExportStatus)
{
  TTMV* t = Tipo({{"OBRIGAEVENTOCONT", 0}});
  // Movement 500 gets one debit and one credit of 10. The credit of 99 belongs to movement 501 and
  // would show up in the counts and values below if the queries ignored IDMOV.
  Exec(
      "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, ATIVO) VALUES "
      "(1, 500, 1, 1, 1, '1.1', 10, 1), (1, 500, 2, 2, 1, '2.1', 10, 1), (1, 501, 3, 2, 1, '2.1', 99, 1)");
  Liga(t);
  EXPECT_EQ(Debito->RecordCount(), 1);
  EXPECT_EQ(Credito->RecordCount(), 1);
  EXPECT_EQ(Credito->FieldByName("VALOR")->AsCurrency(), Debito->FieldByName("VALOR")->AsCurrency());
  G->AtualizaStatusExportCont(Cab.get());
  // The call changes the field but leaves posting to the caller.
  EXPECT_EQ(Cab->State(), dsEdit);
  Cab->Post();
  EXPECT_EQ(Cab->FieldByName("STATUSEXPORTCONT")->AsInteger(), 1);
  G->AtualizaStatusExportCont(Cab.get());
  EXPECT_EQ(Cab->State(), dsBrowse);  // already 1: not edited
  Exec("DELETE FROM ZMOVCONT WHERE IDMOV = 500");
  // The rows were deleted behind the open queries, which would still hold the old lines without
  // this.
  G->ReabreLancamentos();
  G->AtualizaStatusExportCont(Cab.get());
  Cab->Post();
  EXPECT_EQ(Cab->FieldByName("STATUSEXPORTCONT")->AsInteger(), 0);
  // The lines are still missing, so the same call that just cleared the status now raises an
  // error.
  AtualizaTipo(QStringLiteral("OBRIGAEVENTOCONT = 1"));
  EXPECT_EQ(Erro([&] { G->AtualizaStatusExportCont(Cab.get()); }),
            QStringLiteral("A Contabilização deve ser informada"));
}

// The readers of a movement's lines and of batches.
TEST_P(ContabilMov, ReadsPostedLinesAndBatches)
{
  Exec(
      "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, ATIVO, LCTREFINT) VALUES (1, 1, 1, 1, 55), "
      "(1, 2, 2, 1, NULL), (1, 3, 3, 0, 9), (2, 4, 4, 1, 9)");
  // Batch 6 exists only in company 2, so the check from company 1 must not find it.
  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE) VALUES (1, 5), (2, 6)");
  EXPECT_TRUE(MovimentoTemLancamentoAtivo(1));
  EXPECT_FALSE(MovimentoTemLancamentoAtivo(3));
  EXPECT_TRUE(LoteContabilExiste(5));
  EXPECT_FALSE(LoteContabilExiste(6));
  AtribuiLoteMovimento(QVariant(), Cab.get());
  EXPECT_TRUE(Cab->FieldByName("CODLOTE")->IsNull());
  // A read-only field is still written, and the flag is back afterwards.
  Cab->FieldByName("CODLOTE")->ReadOnly = true;
  AtribuiLoteMovimento(5, Cab.get());
  EXPECT_EQ(Cab->FieldByName("CODLOTE")->AsInteger(), 5);
  EXPECT_TRUE(Cab->FieldByName("CODLOTE")->ReadOnly);
  // Batch 7 has no CLOTE row, so the header keeps 5 instead of being cleared.
  AtribuiLoteMovimento(7, Cab.get());
  EXPECT_EQ(Cab->FieldByName("CODLOTE")->AsInteger(), 5);
}

// TEST_P bodies run only through an instantiation; without this line none of the tests above would
// execute.
QX_INSTANTIATE_DB_TEST(ContabilMov);
