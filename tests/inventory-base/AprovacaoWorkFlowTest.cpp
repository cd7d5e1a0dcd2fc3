/*
 * Drives the approval of movements through a workflow with the three automation servers replaced
 * by one in-process fake, against a real database session. The fixture registers a factory per
 * server name; the objects it makes write their calls into one shared log and take their answers
 * from the same record. A test sets the answers or the failing method first, builds the approver,
 * which already asks for the attendant, then approves and compares the log and the TMOVATEND rows.
 * Since the log runs across the servers, an index into it is a position in the whole sequence,
 * counted from the last clearing.
 */
#include "MDAprovacaoWorkFlow.h"
#include "MDPlugins.h"
#include "MovimentoFixture.h"
#include "PLPluginMan.h"
#include "UiScript.h"
#include "interop/HostedObjects.h"
#include <QtCore/QHash>

namespace {

// The three automation servers of the workflow module, recording every call; the next
// record code is taken from Registros (0 when it runs out).
struct WorkFlowFake {
  QStringList Chamadas;
  QList<int> Registros;
  // Three fields split by semicolons, which the approver reads in this order as the attendant's
  // company 7, the place 3 and the attendant 42.
  QString Atendente = QStringLiteral("7;3;42");
  // Compared with the method name alone, whichever server is called, and in force until a test
  // sets another name.
  QString FalhaEm;  // a method that raises
};

class WorkFlowObjeto : public IHostedObject {
public:
  WorkFlowObjeto(WorkFlowFake* Fake, QString Nome) : FFake(Fake), FNome(std::move(Nome)) {}
  QVariant Invoke(const QString& Method, const QVariantList& Args) override
  {
    QStringList args;
    for (int i = 1; i < Args.size(); ++i)  // the context text first
      args << Args.at(i).toString();
    // Logged before the possible raise below, so a call that fails is still found in the log.
    FFake->Chamadas << FNome + u'.' + Method + u'(' + args.join(u',') + u')';
    if (Method == FFake->FalhaEm)
      throw Exception(QStringLiteral("falhou ") + Method);
    if (Method == u"GetInfoAtendente")
      return FFake->Atendente;
    if (Method == u"InserirAtendimento")
      return FFake->Registros.isEmpty() ? 0 : FFake->Registros.takeFirst();
    return QVariant();
  }

private:
  // Not owned: it points at the fixture's record, which has to outlive the objects made by the
  // factories.
  WorkFlowFake* FFake;
  QString FNome;
};

class AprovacaoWorkFlowDb : public MovimentoSession {
protected:
  void SetUp() override
  {
    MovimentoSession::SetUp();
    // The 5 and 9 given to this movement type are the last two arguments expected in
    // SetDadosAtendimento.
    InsereTipo(1, QStringLiteral("1.1.10"), {{"CODTIPOATENDIMENTO", 5}, {"CODGRUPOATENDIMENTO", 9}});
    for (int id : {1, 2, 3})
      InsereMovimento(id, QStringLiteral("1.1.10"), {{"VALORLIQUIDO", 150.5}, {"CODCCUSTO", "01.02"}});
    Registra(true);
  }
  void TearDown() override
  {
    // The registered factories hold a pointer to this fixture, so they have to go before it is
    // destroyed.
    for (const char* p : {"pCURegra.ClassRegra", "CUAtendente.Atendente", "QXSCUWorkFlow.RdmWorkFlow"})
      UnregisterHostedClass(QLatin1String(p));
    MovimentoSession::TearDown();
  }
  // With false, only the attendant server is taken out and the other two are registered again;
  // with true, the three are put back, which lets one test go from a missing server to a complete
  // set.
  void Registra(bool Todos)
  {
    for (const char* p : {"pCURegra.ClassRegra", "CUAtendente.Atendente", "QXSCUWorkFlow.RdmWorkFlow"}) {
      const QString nome = QString::fromLatin1(p).section(u'.', 0, 0);
      if (!Todos && nome == u"CUAtendente") {
        UnregisterHostedClass(QLatin1String(p));
        continue;
      }
      // A new object is made per request, but its answers and log live in Fake, so nothing is lost
      // when the approver drops one object and asks for another.
      RegisterHostedClass(QLatin1String(p), [this, nome] { return std::make_shared<WorkFlowObjeto>(&Fake, nome); });
    }
  }
  // ANA comes back as the argument of GetInfoAtendente; the text itself is left out of the log, as
  // Invoke skips its first argument.
  static QString Contexto() { return QStringLiteral("Global.CodColigada=1\nGlobal.CodUsuario=ANA\n"); }
  // Counts the whole table, not one movement, so rows a test inserts itself are included.
  int Vinculos() { return ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM TMOVATEND"), {}, 0).toInt(); }
  WorkFlowFake Fake;
};

// The call sequence of one approval, the TMOVATEND row, and the data read from the servers.
TEST_P(AprovacaoWorkFlowDb, OneMovementOpensItsRecordAndLinksIt)
{
  Fake.Registros = {501};
  TAprovacaoMovimentoWorkFlow s(Contexto(), Main.get());
  // The attendant's data is there before any approval, because construction reads it; that is why
  // GetInfoAtendente is entry 0 below.
  EXPECT_EQ(s.CodColigadaAtendente(), 7);
  EXPECT_EQ(s.CodLocal(), 3);
  EXPECT_EQ(s.CodAtendente(), 42);
  s.AtribuiTexto(QStringLiteral("1.1.10"));
  s.AprovaMovimento(2);
  ASSERT_EQ(Fake.Chamadas.size(), 6);
  EXPECT_EQ(Fake.Chamadas.at(0), QStringLiteral("CUAtendente.GetInfoAtendente(ANA)"));
  EXPECT_EQ(Fake.Chamadas.at(1), QStringLiteral("pCURegra.InserirAtendimento(3,7,7,42)"));
  EXPECT_EQ(Fake.Chamadas.at(2), QStringLiteral("pCURegra.SetDadosAtendimento(7,3,501,5,9)"));
  // Only the start is compared here, since the rest depends on the movement's data; RequestText
  // checks the layout.
  EXPECT_TRUE(
      Fake.Chamadas.at(3).startsWith(QStringLiteral("pCURegra.SetTexto(HSOLICITACAO,TEXTOSOLICITACAO,"
                                                    "Aprovar Movimento:\r\n")));
  EXPECT_EQ(Fake.Chamadas.at(4), QStringLiteral("pCURegra.SetTexto(HATENDIMENTOEXT,ASSUNTOOC,Aprovação de "
                                                "Movimentos,7,3,501)"));
  EXPECT_EQ(Fake.Chamadas.at(5), QStringLiteral("QXSCUWorkFlow.RepassaPrimeiraTarefa(7,3,501,42,5)"));
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQueryDB(Db,
                     QStringLiteral("SELECT CODCOLIGADA, IDMOV, CODATENDIMENTO, CODLOCAL, CODCOLIGADAATEND FROM "
                                    "TMOVATEND"),
                     {});
  ASSERT_FALSE(q->IsEmpty());
  // Two companies meet in the row: 1 is the movement's own, while 7 in the last column is the
  // attendant's.
  EXPECT_EQ(q->Fields(0)->AsInteger(), 1);
  EXPECT_EQ(q->Fields(1)->AsInteger(), 2);
  EXPECT_EQ(q->Fields(2)->AsInteger(), 501);
  EXPECT_EQ(q->Fields(3)->AsInteger(), 3);
  EXPECT_EQ(q->Fields(4)->AsInteger(), 7);
}

// A record code 0 gets no texts, no link and is not forwarded; a failed forward leaves no
// link and tells the user to advance the task by hand; a failure in the first block is
// wrapped with the workflow prefix.
TEST_P(AprovacaoWorkFlowDb, RecordZeroAndFailures)
{
  TAprovacaoMovimentoWorkFlow s(Contexto(), Main.get());
  s.AtribuiTexto(QStringLiteral("1.1.10"));
  // Drops the GetInfoAtendente logged by the construction, so the comparison below holds the calls
  // of the approval alone.
  Fake.Chamadas.clear();
  s.AprovaMovimento(1);
  EXPECT_EQ(Fake.Chamadas, QStringList({QStringLiteral("pCURegra.InserirAtendimento(3,7,7,42)"),
                                        QStringLiteral("pCURegra.SetDadosAtendimento(7,3,0,5,9)")}));
  EXPECT_EQ(Vinculos(), 0);

  Fake.Registros = {77};
  // Both SetTexto calls succeed in this round; the failure comes at the last call, when record 77
  // already exists, which is why the message quotes its number.
  Fake.FalhaEm = QStringLiteral("RepassaPrimeiraTarefa");
  EXPECT_EQ(Erro([&] { s.AprovaMovimento(1); }),
            QStringLiteral("Erro ao inserir o atendimento de nº 77 no processo de WorkFlow: falhou "
                           "RepassaPrimeiraTarefa \r\nÉ preciso acessar o QXCursio e utilizar a opção \r\nAvançar "
                           "Tarefa disponível para o atendimento criado."));
  EXPECT_EQ(Vinculos(), 0);

  Fake.Registros = {78};
  // Replaces the earlier failing name, so the raise now comes at the first SetTexto, before the
  // record is forwarded.
  Fake.FalhaEm = QStringLiteral("SetTexto");
  EXPECT_EQ(Erro([&] { s.AprovaMovimento(1); }),
            QStringLiteral("Erro ao gerar atendimento no processo de aprovação por WorkFlow: \r\nfalhou SetTexto"));
  EXPECT_EQ(Vinculos(), 0);
}

// Creation stops on a missing server with its message, and on a user without attendant.
TEST_P(AprovacaoWorkFlowDb, CreationNeedsServersAndAnAttendant)
{
  Registra(false);
  EXPECT_EQ(Erro([&] { TAprovacaoMovimentoWorkFlow s(Contexto(), Main.get()); }),
            QStringLiteral("Ocorreu um erro ao carregar a DLL CUAtendente.Verifique se esta DLL e se a Type Library   "
                           "  QXSWebProvider estão registradas corretamente"));
  Registra(true);
  // An attendant code of 0 in the third field is the case of a user without an attendant.
  Fake.Atendente = QStringLiteral("1;2;0");
  EXPECT_EQ(Erro([&] { TAprovacaoMovimentoWorkFlow s(Contexto(), Main.get()); }),
            QStringLiteral("Erro ao gerar atendimento no processo de aprovação por WorkFlow: \r\nUsuário do QXMedulon "
                           "não está relacionado a um atendente no QX Cursio ou o atendente relacionado não está "
                           "ativo!!!"));
  // With the third field absent, construction must fail too; the wording is left open.
  Fake.Atendente = QStringLiteral("1;2");
  EXPECT_FALSE(Erro([&] { TAprovacaoMovimentoWorkFlow s(Contexto(), Main.get()); }).isEmpty());
}

// The list command skips movements with an open record and counts the others.
TEST_P(AprovacaoWorkFlowDb, ListCommandCountsApprovedMovements)
{
  // Links movement 3 to record 900 beforehand. The HATENDIMENTOEXT row below matches it on company
  // 7, record 900 and place 3.
  Insere(QStringLiteral("TMOVATEND"),
         {{"CODCOLIGADA", 1}, {"IDMOV", 3}, {"CODATENDIMENTO", 900}, {"CODLOCAL", 3}, {"CODCOLIGADAATEND", 7}});
  Insere(QStringLiteral("HATENDIMENTOEXT"),
         {{"CODCOLIGADA", 7}, {"CODATENDIMENTO", 900}, {"CODLOCAL", 3}, {"CODSTATUS", "A"}});
  // Two codes are enough for three movements: 1 and 2 take 10 and 11, and 3 is skipped before a
  // record is asked for.
  Fake.Registros = {10, 11};
  qxui::Script script;
  // The answers are used in order: the first belongs to the run over three movements, the second
  // to the later run over movement 3 alone.
  script.Answer(mrOk, QStringLiteral("2 aprovado(s) com sucesso em 3 movimento(s)"));
  script.Answer(mrOk, QStringLiteral("Nenhum Movimento foi Aprovado"));
  AprovaMovimentosWorkFlow(Contexto(), Main.get(), QStringLiteral("1.1.10"),
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  // The link inserted above plus the two new ones.
  EXPECT_EQ(Vinculos(), 3);
  Fake.Chamadas.clear();
  AprovaMovimentosWorkFlow(Contexto(), Main.get(), QStringLiteral("1.1.10"), {QStringLiteral("3")});
  // The approver is still built, hence the attendant call, but no record is requested for the
  // skipped movement.
  EXPECT_EQ(Fake.Chamadas, QStringList{QStringLiteral("CUAtendente.GetInfoAtendente(ANA)")});
}

// The request text: fixed-width cells (a product name as long as its column fills its cell),
// money with four decimals.
TEST_P(AprovacaoWorkFlowDb, RequestText)
{
  Insere(QStringLiteral("TPRD"), {{"CODCOLIGADA", 1}, {"IDPRD", 5}, {"NOMEFANTASIA", QString(100, u'M')}});
  Insere(QStringLiteral("TITMMOV"), {{"CODCOLIGADA", 1},
                                     {"IDMOV", 2},
                                     {"NSEQITMMOV", 1},
                                     {"IDPRD", 5},
                                     {"QUANTIDADE", 3.0},
                                     {"CODUND", "M2"},
                                     {"PRECOUNITARIO", 12.5}});
  TAprovacaoMovimentoWorkFlow s(Contexto(), Main.get());
  const QStringList linhas = s.TextoSolicitacao(2).split(QStringLiteral("\r\n"));
  // The text ends in a line break, so splitting its seven lines gives an eighth, empty part.
  ASSERT_EQ(linhas.size(), 8);
  EXPECT_EQ(linhas.at(0), QStringLiteral("Aprovar Movimento:"));
  EXPECT_EQ(linhas.at(1), QString(100, u'='));
  // The widths cover the values without their labels: "2" is padded to 20 characters after "ID: ",
  // and 150.5 becomes "150.5000" padded to 30.
  EXPECT_EQ(linhas.at(2), QStringLiteral("ID: ") + QStringLiteral("2").leftJustified(20) + QStringLiteral("Número: ") +
                              QStringLiteral("000002").leftJustified(41) + QStringLiteral("Centro de Custo: ") +
                              QStringLiteral("01.02").leftJustified(40) + QStringLiteral("Valor Liquido: ") +
                              QStringLiteral("150.5000").leftJustified(30));
  EXPECT_EQ(linhas.at(4),
            QStringLiteral("Descrição").leftJustified(100) + QStringLiteral("Unidade").rightJustified(15) +
                QStringLiteral("Quantidade").rightJustified(15) + QStringLiteral("Preço Unitário").rightJustified(20));
  // No separator stands between cells: 100 + 15 + 15 + 20 gives 150 characters. The quantity 3.0
  // is written as "3", while the price keeps four decimals.
  EXPECT_EQ(linhas.at(6), QString(100, u'M') + QStringLiteral("M2").rightJustified(15) +
                              QStringLiteral("3").rightJustified(15) + QStringLiteral("12.5000").rightJustified(20));
  EXPECT_EQ(linhas.at(7), QString());
}

// A registered formatting command gets the movement; its text (or none) is the request text.
TEST_P(AprovacaoWorkFlowDb, FormattingCommandReplacesTheText)
{
  // Only its address matters, as the owner mark under which the command is added and later
  // removed.
  int marca = 0;
  TCommandList* comandos = QXSPlugin()->Commands();
  // The command captures locals of this test by reference, so it has to leave the plug-in list on
  // every way out, a failed assertion included.
  struct TRemove {
    TCommandList* Lista;
    int* Marca;
    ~TRemove() { Lista->RemoveOwner(Marca); }
  } remove{comandos, &marca};
  QVariant texto = QStringLiteral("texto do plug-in");
  int idRecebido = 0;
  // Set before Add, so that the command belongs to the mark that RemoveOwner is given, and reset
  // after it so later commands do not.
  comandos->LoadingOwner = &marca;
  comandos->Add(QStringLiteral("Formata"), QStringLiteral("ccOnFormataTextoSolicitacao"), 0, 0, [&](QObject* P) {
    auto* plg = qobject_cast<TPlgFormataAtendimentoWF*>(P);
    idRecebido = plg->IdMov;
    // Read through a reference at call time, so changing texto further down changes the command's
    // next answer.
    plg->Texto = texto;
  });
  comandos->LoadingOwner = nullptr;
  TAprovacaoMovimentoWorkFlow s(Contexto(), Main.get());
  s.AtribuiTexto(QStringLiteral("1.1.10"));
  Fake.Registros = {1, 2};
  s.AprovaMovimento(2);
  EXPECT_EQ(idRecebido, 2);
  EXPECT_EQ(Fake.Chamadas.at(3),
            QStringLiteral("pCURegra.SetTexto(HSOLICITACAO,TEXTOSOLICITACAO,texto do plug-in,7,3,1)"));
  // An empty variant does not bring back the standard text: SetTexto is still called, with an
  // empty third argument. The log was cleared, so that call is now entry 2 instead of 3.
  texto = QVariant();
  Fake.Chamadas.clear();
  s.AprovaMovimento(3);
  EXPECT_EQ(Fake.Chamadas.at(2), QStringLiteral("pCURegra.SetTexto(HSOLICITACAO,TEXTOSOLICITACAO,,7,3,2)"));
}

QX_INSTANTIATE_DB_TEST(AprovacaoWorkFlowDb);

}  // namespace
