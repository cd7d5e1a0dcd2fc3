/*
 * Prepares movements, types, rights and parameters in a test database and compares the refusal
 * text of TPermissao with the one expected, where an empty text means the operation passes. The
 * larger tests are tables of cases: a loop resets the tables, inserts movement 10, runs the case's
 * preparation and then asks. Rights and movement rows are read by each check, while types,
 * parameters and integrations are held in program-wide lists, so a test that changes these must
 * empty the lists before it asks again. Later tests cover the editor's boolean questions and its
 * warning text.
 */
#include "MovimentoFixture.h"
#include "MDPermissao.h"
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDFinanceiro.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "RastroSqlite.h"
#include <QtCore/QScopeGuard>
#include <functional>
#include <optional>

namespace {

// The using declarations make protected helpers public. The preparations in the case tables
// receive a PermissaoDb reference, and code in a derived test class may not reach protected
// members of the base fixture through a reference of that type.
class PermissaoDb : public MovimentoSession {
public:
  // For the case tables' preparations.
  using MovimentoSession::AtualizaTipo;
  using MovimentoSession::Exec;
  using MovimentoSession::Insere;
  using MovimentoSession::InsereMovimento;

protected:
  // The base session must exist before types and rights are inserted. The four types cover both
  // families used below: codes starting with 1 answer with purchase or payable texts, codes
  // starting with 2 with sale or receivable texts.
  void SetUp() override
  {
    MovimentoSession::SetUp();
    for (const char* t : {"2.1.01", "2.2.01", "1.1.01", "1.2.01"}) {
      InsereTipo(1, QString::fromLatin1(t));
      TodosDireitos(QString::fromLatin1(t));
    }
    // Later tests change zPAR with UPDATE statements, which would touch nothing if the company had
    // no row yet.
    ParametrosGeraisAtuais();  // the company's parameter row
  }
  // The financial parameters and the country live outside the fixture object, so a value set by
  // one test would reach the next. Both are put back while the session is still up.
  void TearDown() override
  {
    InstalaParametrosFinanceiros(nullptr);
    PlenorbQX()->SetPais(QString());
    MovimentoSession::TearDown();
  }
  // A null QVariant stores NULL, which leaves that side of the window open. The lists are emptied
  // afterwards because the parameters are kept between checks and the new dates would otherwise go
  // unseen.
  void JanelaDeDatas(const QVariant& Inicio, const QVariant& Fim)
  {
    Exec("UPDATE zPAR SET DATAINICIOMOV = :1, DATAFIMMOV = :2 WHERE CODCOLIGADA = 1", {Inicio, Fim});
    LimpaCachesModulo();
  }
  // Returns the refusal's text, or an empty string when every movement in the list passes. Modo
  // comes before Descrever here, the reverse of the call underneath, so take care when passing
  // both.
  QString Verifica(const QString& Operacao, const QString& Ids, quint8 Modo = 0, bool Descrever = false)
  {
    return Erro([&] { TPermissao::VerificaPermissaoMovimentos(Operacao, Ids, Descrever, Modo); });
  }
  // The same check over the movements' rows read by the caller.
  QString VerificaLidos(const QString& Operacao, const QString& Ids, bool Descrever = false)
  {
    // Reads all movements of company 1, not just those in Ids, in IDMOV order. Ids still decides
    // what is checked: a number in the list without a row here is reported as a missing movement.
    const auto linhas = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 ORDER BY IDMOV"), {});
    return Erro([&] { TPermissao::VerificaPermissaoMovimentos(Operacao, Ids, Descrever, 0, linhas.get()); });
  }
};

// Day first, then month, with June as the default: Dia(30) is 30 June 2024 and Dia(31, 5) is 31
// May 2024, both at midnight.
QDateTime Dia(int D, int M = 6) { return QDateTime(QDate(2024, M, D), QTime(0, 0)); }

// One movement and one operation with the exact text expected. The movement is inserted as number
// 10 with the columns in Movimento laid over the fixture's defaults.
struct CasoGate {
  const char* Nome;
  QString CodTmv;
  QMap<QString, QVariant> Movimento;
  // Runs after movement 10 is inserted and before the check, so it can add rows that point to the
  // movement or take rights away.
  std::function<void(PermissaoDb&)> Prepara;
  QString Operacao;
  // Changes how strict the check is: a printed movement whose user lacks ALTERAR and
  // ALTERARDEPOISIMP may still be changed under 2, while under 0 the missing ALTERARDEPOISIMP is
  // enough to refuse.
  quint8 Modo;
  QString Mensagem;  // empty: passes
};

// Neighbouring cases often differ in one value, to show which value decides. In status U, for
// example, changing, billing and copying are refused with the same text, but writing off as a loss
// passes. Keep such pairs together when adding cases.
TEST_P(PermissaoDb, EachOperationRefusesWithItsReason)
{
  const auto nada = [](PermissaoDb&) {};
  const CasoGate casos[] = {
      {"activate a normal movement",
       "2.1.01",
       {{"STATUS", "N"}},
       nada,
       OpMov::Ativar,
       0,
       "Impossivel ativar movimento com este status."},
      {"activate an inactive movement", "2.1.01", {{"STATUS", "I"}}, nada, OpMov::Ativar, 0, ""},
      {"inactivate an inactive movement",
       "2.1.01",
       {{"STATUS", "I"}},
       nada,
       OpMov::Inativar,
       0,
       "Impossivel inativar movimento com este status."},
      {"inactivate a billed movement", "2.1.01", {{"STATUS", "F"}}, nada, OpMov::Inativar, 0, "Movimento já faturado."},
      {"reopen an open movement",
       "2.1.01",
       {{"STATUS", "A"}},
       nada,
       OpMov::Reabrir,
       0,
       "Só podem ser reabertos movimentos Faturados."},
      {"reopen a partly paid movement",
       "2.1.01",
       {{"STATUS", "P"}},
       nada,
       OpMov::Reabrir,
       0,
       "Movimento não pode ser reaberto. Há lançamentos baixados."},
      {"reopen a movement whose entries another holds",
       "2.1.01",
       {{"STATUS", "F"}, {"IDMOVLCTPECUNO", 99}},
       [](PermissaoDb& T) {
         // Movement 10 names 99 as the holder of its entries, so 99 must exist for the message to
         // describe it. Its issue date, Dia(3, 5), is what appears as 03/05/2024. The next case
         // names 10 itself and passes.
         T.InsereMovimento(99, "2.1.01", {{"DATAEMISSAO", Dia(3, 5)}});
       },
       OpMov::Reabrir,
       0,
       "Movimento agrupado para gerar  Contas a Receber.\r\nReabra o movimento 000099 A de 03/05/2024."},
      {"reopen a movement holding its own entries",
       "2.1.01",
       {{"STATUS", "F"}, {"IDMOVLCTPECUNO", 10}},
       nada,
       OpMov::Reabrir,
       0,
       ""},
      {"delete a bookkept movement",
       "2.1.01",
       {{"CODLAF", "L1"}},
       nada,
       OpMov::Excluir,
       0,
       "Movimento já foi escriturado."},
      {"cancel a bookkept movement whose fiscal entry is cancelled",
       "2.1.01",
       {{"CODLAF", "L1"}},
       [](PermissaoDb& T) {
         // A fiscal entry with STATUSLF C lifts the refusal that CODLAF alone would cause, but for
         // cancelling only; the next case has the same rows and deletes.
         T.Insere("DLAF", {{"CODCOLIGADA", 1}, {"IDLAF", 5}, {"IDMOV", 10}, {"PARCELA", 1}, {"STATUSLF", "C"}});
       },
       OpMov::Cancelar,
       0,
       ""},
      {"delete the same movement",
       "2.1.01",
       {{"CODLAF", "L1"}},
       [](PermissaoDb& T) {
         // Same data as the case before. Deleting is still refused, so the cancelled fiscal entry
         // must not be treated as if the movement had not been entered in the books.
         T.Insere("DLAF", {{"CODCOLIGADA", 1}, {"IDLAF", 5}, {"IDMOV", 10}, {"PARCELA", 1}, {"STATUSLF", "C"}});
       },
       OpMov::Excluir,
       0,
       "Movimento já foi escriturado."},
      {"cancel a bookkept movement whose fiscal entry stands",
       "2.1.01",
       {{"CODLAFE", "L2"}},
       nada,
       OpMov::Cancelar,
       0,
       "Movimento já foi escriturado."},
      {"reverse accounting never exported",
       "2.1.01",
       {},
       nada,
       OpMov::EstornarContabilidade,
       0,
       "Movimento não foi contabilizado!"},
      {"reverse accounting in Portugal reaches the reversal lot",
       "2.1.01",
       {},
       [](PermissaoDb&) { PlenorbQX()->SetPais(QStringLiteral("PTG")); },
       OpMov::EstornarContabilidade,
       0,
       "Nenhum lote de estorno foi definido para este tipo de movimento!"},
      {"financial entries already generated by a payable type",
       "1.2.01",
       {{"STATUS", "Q"}},
       nada,
       OpMov::GerarPecuno,
       0,
       "Este movimento já gerou  Contas a Pagar."},
      {"financial entries already generated by a receivable type",
       "2.1.01",
       {{"STATUS", "F"}},
       nada,
       OpMov::GerarPecuno,
       0,
       "Este movimento já gerou  Contas a Receber."},
      {"change a printed movement without the right",
       "2.1.01",
       {{"MOVIMPRESSO", 1}},
       [](PermissaoDb& T) { T.Exec("UPDATE TUSRTMV SET ALTERARDEPOISIMP = 0 WHERE CODTMV = '2.1.01'"); },
       OpMov::Alterar,
       0,
       "Movimento já foi impresso."},
      {"the order reopening changes it without rights",
       "2.1.01",
       {{"MOVIMPRESSO", 1}},
       [](PermissaoDb& T) { T.Exec("UPDATE TUSRTMV SET ALTERARDEPOISIMP = 0, ALTERAR = 0 WHERE CODTMV = '2.1.01'"); },
       OpMov::Alterar,
       2,
       ""},
      {"change a movement being billed",
       "2.1.01",
       {{"STATUS", "U"}},
       nada,
       OpMov::Alterar,
       0,
       "Movimento está em faturamento, portanto não pode ser alterado."},
      {"bill a movement being billed",
       "2.1.01",
       {{"STATUS", "U"}},
       nada,
       OpMov::Faturar,
       0,
       "Movimento está em faturamento, portanto não pode ser alterado."},
      {"bill a received purchase", "1.1.01", {{"STATUS", "F"}}, nada, OpMov::Faturar, 0, "Movimento já recebido."},
      {"bill a billed sale", "2.1.01", {{"STATUS", "F"}}, nada, OpMov::Faturar, 0, "Movimento já faturado."},
      {"bill an open sale", "2.1.01", {}, nada, OpMov::Faturar, 0, ""},
      {"bill without the right",
       "2.1.01",
       {},
       [](PermissaoDb& T) { T.Exec("UPDATE TUSRTMV SET FATURAR = 0"); },
       OpMov::Faturar,
       0,
       "Usuário não possui permissão para faturar movimentos do tipo 2.1.01."},
      {"insert without the right",
       "2.1.01",
       {},
       [](PermissaoDb& T) { T.Exec("UPDATE TUSRTMV SET INCLUIR = 0"); },
       OpMov::Incluir,
       0,
       "Usuário não possui permissão para incluir movimentos do tipo 2.1.01."},
      {"insert by billing without the right",
       "2.1.01",
       {},
       [](PermissaoDb& T) { T.Exec("UPDATE TUSRTMV SET INCLUIRPORFAT = NULL"); },
       OpMov::IncluirPorFaturamento,
       0,
       "Usuário não possui permissão para incluir por faturamento movimentos do tipo 2.1.01."},
      {"change a movement in an approved order",
       "2.1.01",
       {{"STATUS", "E"}},
       nada,
       OpMov::Cancelar,
       0,
       "Pedidos neste status não podem ser alterados pelo módulo de Estoque/Comercial."},
      {"copy a movement being billed",
       "2.1.01",
       {{"STATUS", "U"}},
       nada,
       OpMov::Copiar,
       0,
       "Movimento está em faturamento, portanto não pode ser alterado."},
      {"delete a movement with a bank-validated invoice",
       "2.1.01",
       {},
       [](PermissaoDb& T) {
         // The invoice's STATUS selects the text: A here and N in the next case both block
         // deletion, each with its own reason. The trailing space belongs to the expected message.
         T.Insere("TNFEESTADUAL", {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"STATUS", "A"}});
       },
       OpMov::Excluir,
       0,
       "Nota Fiscal Eletrônica já integrada à SEFAZ "},
      {"delete a movement with a voided invoice number",
       "2.1.01",
       {},
       [](PermissaoDb& T) {
         T.Insere("TNFEESTADUAL", {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"STATUS", "N"}});
       },
       OpMov::Excluir,
       0,
       "Nota Fiscal Inutilizada junto à SEFAZ "},
      {"account a movement already accounted",
       "2.1.01",
       {},
       [](PermissaoDb& T) {
         // An active ZMOVCONT row is enough to refuse a second accounting. The reversal case
         // further up has no such row and is refused for the opposite reason.
         T.Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"ATIVO", 1}});
       },
       OpMov::GerarContabilidade,
       0,
       "Este movimento já foi contabilizado."},
      {"print without the right",
       "2.1.01",
       {},
       [](PermissaoDb& T) { T.Exec("UPDATE TUSRTMV SET IMPRIMIR = 0"); },
       OpMov::Imprimir,
       0,
       "Usuário não possui permissão para imprimir movimentos do tipo 2.1.01."},
      {"write off as a loss with the right to cancel", "2.1.01", {{"STATUS", "U"}}, nada, OpMov::LancarComoPerda, 0, ""},
      {"a check word no right governs",
       "2.1.01",
       {{"STATUS", "U"}},
       nada,
       OpMov::DesfazerCancelamento,
       0,
       "Movimento está em faturamento, portanto não pode ser alterado."},
  };
  for (const CasoGate& c : casos) {
    SCOPED_TRACE(c.Nome);
    // All cases reuse movement number 10, so rows tied to it from the previous case must go first,
    // or they would decide the next one.
    Exec("DELETE FROM TMOV");
    Exec("DELETE FROM DLAF");
    Exec("DELETE FROM TNFEESTADUAL");
    Exec("DELETE FROM ZMOVCONT");
    // Some preparations update rights without a WHERE clause, so all four types lose them.
    // Deleting and granting again restores full rights whatever the last case did.
    Exec("DELETE FROM TUSRTMV");
    for (const char* t : {"2.1.01", "2.2.01", "1.1.01", "1.2.01"})
      TodosDireitos(QString::fromLatin1(t));
    // One case switches to PTG. There the reversal passes the question whether the movement was
    // accounted and stops at the missing reversal lot; under BRA the same movement is refused at
    // the first question.
    PlenorbQX()->SetPais(QStringLiteral("BRA"));
    InsereMovimento(10, c.CodTmv, c.Movimento);
    c.Prepara(*this);
    // Inserting has no movement yet, so its list holds type codes: the check gets 2.1.01 instead
    // of 10.
    const QString ids = c.Operacao == OpMov::Incluir ? c.CodTmv : QStringLiteral("10");
    EXPECT_EQ(Verifica(c.Operacao, ids, c.Modo), c.Mensagem);
  }
}

TEST_P(PermissaoDb, TheDateWindowKeepsBothLimitsAndAnUnsetLimitIsOpen)
{
  // The four dates sit on and just outside a window of 1 to 30 June: 1 June and 30 June must pass,
  // 31 May and 1 July must not. A strict comparison on either side would fail the first
  // expectation.
  InsereMovimento(1, QStringLiteral("2.1.01"), {{"DATAMOVIMENTO", Dia(1)}});
  InsereMovimento(2, QStringLiteral("2.1.01"), {{"DATAMOVIMENTO", Dia(30)}});
  InsereMovimento(3, QStringLiteral("2.1.01"), {{"DATAMOVIMENTO", Dia(31, 5)}});
  InsereMovimento(4, QStringLiteral("2.1.01"), {{"DATAMOVIMENTO", Dia(1, 7)}});
  const QString fora = QStringLiteral("Movimento fora das datas parametrizadas de movimentação.");
  JanelaDeDatas(Dia(1), Dia(30));
  EXPECT_EQ(Verifica(OpMov::GerarPecuno, QStringLiteral("1;2")), QString());
  EXPECT_EQ(Verifica(OpMov::GerarPecuno, QStringLiteral("3")), fora);
  EXPECT_EQ(Verifica(OpMov::GerarPecuno, QStringLiteral("4")), fora);
  // no limits: every movement; one limit: that side only
  JanelaDeDatas(QVariant(), QVariant());
  // The list is separated by spaces here and by semicolons above; both forms are accepted.
  EXPECT_EQ(Verifica(OpMov::GerarPecuno, QStringLiteral("1 2 3 4")), QString());
  // With a start and no end, 1 July passes and 31 May is still refused, so the NULL end is not
  // taken as a date.
  JanelaDeDatas(Dia(1), QVariant());
  EXPECT_EQ(Verifica(OpMov::GerarPecuno, QStringLiteral("4")), QString());
  EXPECT_EQ(Verifica(OpMov::GerarPecuno, QStringLiteral("3")), fora);
}

TEST_P(PermissaoDb, TheListStopsAtTheFirstRefusalAndNamesIt)
{
  // Status U makes 12 the movement that is refused, while 13 keeps the fixture's defaults and can
  // be deleted.
  InsereMovimento(12, QStringLiteral("2.1.01"), {{"STATUS", "U"}});
  InsereMovimento(13, QStringLiteral("2.1.01"));
  const QString motivo = QStringLiteral("Movimento está em faturamento, portanto não pode ser alterado.");
  // 13 passes, 12 is refused and 999 is not reached; if it were, the text would be that of a
  // missing movement. With Descrever true the number, letter and date come before the reason,
  // ending in a line break.
  EXPECT_EQ(Verifica(OpMov::Excluir, QStringLiteral("13;12;999"), 0, true),
            QStringLiteral("000012 A de 10/06/2024:\r\n") + motivo);
  // Without Descrever the reason stands alone, so a caller with several movements can't tell from
  // the text which one was refused.
  EXPECT_EQ(Verifica(OpMov::Excluir, QStringLiteral("12;13"), 0, false), motivo);
  // the rows the caller read give the same answers
  EXPECT_EQ(VerificaLidos(OpMov::Excluir, QStringLiteral("13;12;999"), true),
            QStringLiteral("000012 A de 10/06/2024:\r\n") + motivo);
  EXPECT_EQ(VerificaLidos(OpMov::Excluir, QStringLiteral("12;13")), motivo);
  // 13 passes and 999 has no row among those handed in, so the check stops there, before 12. Rows
  // read by the caller must therefore cover the whole list.
  EXPECT_EQ(VerificaLidos(OpMov::GerarPecuno, QStringLiteral("13;999;12")),
            QStringLiteral("Erro ao carregar Objeto de Permissão: movimento inexistente!!"));
  // an empty list checks nothing; a missing movement stops the list
  EXPECT_EQ(Verifica(OpMov::GerarPecuno, QString()), QString());
  // The same list as above, now with the check reading the rows itself, must give the same text.
  EXPECT_EQ(Verifica(OpMov::GerarPecuno, QStringLiteral("13;999;12")),
            QStringLiteral("Erro ao carregar Objeto de Permissão: movimento inexistente!!"));
  // Text that is no number is treated as a movement that doesn't exist; it is not skipped.
  EXPECT_EQ(Verifica(OpMov::GerarPecuno, QStringLiteral("x")),
            QStringLiteral("Erro ao carregar Objeto de Permissão: movimento inexistente!!"));
  // inserting checks a type: nothing to describe
  Exec("UPDATE TUSRTMV SET INCLUIR = 0");
  // Descrever is true, yet the expected text has no prefix, since the list holds a type code and
  // there is no movement whose number or date could be shown.
  EXPECT_EQ(Verifica(OpMov::Incluir, QStringLiteral("2.1.01"), 0, true),
            QStringLiteral("Usuário não possui permissão para incluir movimentos do tipo 2.1.01."));
  // a word no check knows is a programming error, not a pass
  EXPECT_THROW(TPermissao::VerificaPermissaoMovimentos(QStringLiteral("apagar"), QStringLiteral("13"), false, 0),
               EOperacaoMovimentoDesconhecida);
}

TEST_P(PermissaoDb, AListOfSeveralTypesUsesTheRightsOfEachType)
{
  InsereMovimento(1, QStringLiteral("2.1.01"));
  InsereMovimento(2, QStringLiteral("2.1.01"));
  InsereMovimento(3, QStringLiteral("2.2.01"));
  InsereMovimento(4, QStringLiteral("2.1.01"));
  // Taking the right from one type while the other keeps it makes the answer depend on which
  // type's row is used for each movement.
  Exec("UPDATE TUSRTMV SET FATURAR = 0 WHERE CODTMV = '2.2.01'");
  EXPECT_EQ(Verifica(OpMov::Faturar, QStringLiteral("1;2")), QString());
  // Movement 1 is of 2.1.01 and passes, 3 is of 2.2.01 and is refused. Had the rights loaded for
  // movement 1 been kept for the whole list, 3 would pass.
  EXPECT_EQ(Verifica(OpMov::Faturar, QStringLiteral("1;3;4")),
            QStringLiteral("Usuário não possui permissão para faturar movimentos do tipo 2.2.01."));
  Exec("UPDATE TUSRTMV SET FATURAR = 1 WHERE CODTMV = '2.2.01'");
  Exec("UPDATE TUSRTMV SET FATURAR = 0 WHERE CODTMV = '2.1.01'");
  // The reverse order of types: 3 passes with the rights of 2.2.01, then 4 needs those of 2.1.01
  // and is refused under that name.
  EXPECT_EQ(Verifica(OpMov::Faturar, QStringLiteral("3;4")),
            QStringLiteral("Usuário não possui permissão para faturar movimentos do tipo 2.1.01."));
}

// A long list reads its rows together: each movement is still refused for its own reason,
// named, and the movements around it pass.
TEST_P(PermissaoDb, InALongListEachMovementIsRefusedForItsOwnReason)
{
  for (int id = 1; id <= 40; ++id)
    InsereMovimento(id, QStringLiteral("2.1.01"));
  // Builds 1;2;3 and so on up to 40. Movement 25 is the one each case alters, so it has passing
  // movements before and after it.
  const QString lista = [] {
    QStringList ids;
    for (int id = 1; id <= 40; ++id)
      ids << QString::number(id);
    return ids.join(u';');
  }();
  // Prefix for movement 25. It must match the number and issue date written by the fixture's
  // defaults, as the expected texts are compared whole.
  const QString nome = QStringLiteral("000025 A de 10/06/2024:\r\n");
  // Links 25 to an origin movement 99 by a relation of type V. The origin's status decides: with A
  // movement 25 is refused, with C the relation is ignored and the list passes.
  const auto copia = [](PermissaoDb& T, const char* StatusOrigem) {
    T.InsereMovimento(99, "2.1.01", {{"STATUS", StatusOrigem}});
    T.Insere("TMOVRELAC",
             {{"CODCOLORIGEM", 1}, {"IDMOVORIGEM", 99}, {"CODCOLDESTINO", 1}, {"IDMOVDESTINO", 25}, {"TIPORELAC", "V"}});
  };
  const struct {
    const char* Nome;
    std::function<void(PermissaoDb&)> Prepara;
    QString Mensagem;  // empty: the list passes
  } casos[] = {
      {"every movement open", [](PermissaoDb&) {}, QString()},
      {"one blocked", [](PermissaoDb& T) { T.Exec("UPDATE TMOV SET STATUS = 'B' WHERE IDMOV = 25"); },
       nome + QStringLiteral("Movimento bloqueado.")},
      {"one copied by reference", [&](PermissaoDb& T) { copia(T, "A"); },
       nome + QStringLiteral("Movimentos com itens relacionados pelo processo de cópia por referência.")},
      {"one copied from a cancelled movement", [&](PermissaoDb& T) { copia(T, "C"); }, QString()},
      {"one outside the date window",
       [this](PermissaoDb& T) {
         // 1 January lies before the window of 1 to 30 June. DATAMOVIMENTO alone is moved, and the
         // prefix keeps 10/06/2024, so the description does not follow this column.
         T.Exec("UPDATE TMOV SET DATAMOVIMENTO = :1 WHERE IDMOV = 25", {Dia(1, 1)});
         // Called after the date is changed and through the fixture, because it also empties the
         // held parameters; an UPDATE of zPAR alone could leave the old, open window in use.
         JanelaDeDatas(Dia(1), Dia(30));
       },
       nome + QStringLiteral("Movimento fora das datas parametrizadas de movimentação.")},
      {"one of a type the user may not bill",
       [](PermissaoDb& T) {
         // The type has to change as well as the right, so that the other movements of the list,
         // still of 2.1.01, keep a type that may be billed.
         T.Exec("UPDATE TMOV SET CODTMV = '2.2.01' WHERE IDMOV = 25");
         T.Exec("UPDATE TUSRTMV SET FATURAR = 0 WHERE CODTMV = '2.2.01'");
       },
       nome + QStringLiteral("Usuário não possui permissão para faturar movimentos do tipo 2.2.01.")},
      {"one missing", [](PermissaoDb& T) { T.Exec("DELETE FROM TMOV WHERE IDMOV = 25"); },
       QStringLiteral("Erro ao carregar Objeto de Permissão: movimento inexistente!!")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Undoes the previous case: 25 may have been altered or deleted, and 99 may be left over as an
    // origin. 25 is inserted afresh below, before the preparation runs.
    Exec("DELETE FROM TMOV WHERE IDMOV IN (25, 99)");
    Exec("DELETE FROM TMOVRELAC");
    Exec("UPDATE TUSRTMV SET FATURAR = 1");
    // Opens the window again and empties the lists, so the case with dates does not reach the one
    // after it.
    JanelaDeDatas(QVariant(), QVariant());
    InsereMovimento(25, QStringLiteral("2.1.01"));
    c.Prepara(*this);
    EXPECT_EQ(Verifica(OpMov::Faturar, lista, 0, true), c.Mensagem);
    // the movement alone gives the same answer
    if (!c.Mensagem.isEmpty()) {
      // Drops the first 25 characters, the length of the prefix, and compares the rest with the
      // end of the single check's answer. For the missing movement, whose text has no prefix, this
      // cuts into the sentence itself and compares from "e Permissão" on, which still holds.
      EXPECT_TRUE(Verifica(OpMov::Faturar, QStringLiteral("25"), 0, true).endsWith(c.Mensagem.mid(nome.size())));
    }
  }
}

// A change between two list checks is seen by the second, also while the checks share one
// permission object.
TEST_P(PermissaoDb, AChangeBetweenTwoListChecksIsSeenByTheSecond)
{
  for (int id = 1; id <= 3; ++id)
    InsereMovimento(id, QStringLiteral("2.1.01"));
  // Runs the same steps twice, without and with the shared object, so each pass must leave the
  // tables as it found them.
  for (const bool compartilhada : {false, true}) {
    SCOPED_TRACE(compartilhada ? "shared" : "one object a check");
    // The optional keeps the scope alive for the whole pass when it is wanted. Creating it inside
    // the if would end it before the first check.
    std::optional<TPermissao::TLeituraUnica> escopo;
    if (compartilhada)
      escopo.emplace();
    EXPECT_EQ(Verifica(OpMov::Faturar, QStringLiteral("1;2;3")), QString());
    Exec("UPDATE TMOV SET STATUS = 'B' WHERE IDMOV = 2");
    // Movement 2 was read as open a moment ago. Rows kept from that first list would let it pass
    // again.
    EXPECT_EQ(Verifica(OpMov::Faturar, QStringLiteral("1;2;3")), QStringLiteral("Movimento bloqueado."));
    Exec("UPDATE TMOV SET STATUS = 'A' WHERE IDMOV = 2");
    InsereMovimento(99, "2.1.01");
    Insere("TMOVRELAC",
           {{"CODCOLORIGEM", 1}, {"IDMOVORIGEM", 99}, {"CODCOLDESTINO", 1}, {"IDMOVDESTINO", 3}, {"TIPORELAC", "V"}});
    // Now the change is in another table: movement 3's own row is the same as before, but the new
    // relation to 99 must be found.
    EXPECT_EQ(Verifica(OpMov::Faturar, QStringLiteral("1;2;3")),
              QStringLiteral("Movimentos com itens relacionados pelo processo de cópia por referência."));
    Exec("DELETE FROM TMOVRELAC");
    Exec("DELETE FROM TMOV WHERE IDMOV = 99");
    EXPECT_EQ(Verifica(OpMov::Faturar, QStringLiteral("1;2;3")), QString());
    // a single movement after a list reads its own row
    Exec("UPDATE TMOV SET STATUS = 'B' WHERE IDMOV = 1");
    // Checks that a one-number list does not answer from the row that the longer list read for
    // movement 1.
    EXPECT_EQ(Verifica(OpMov::Faturar, QStringLiteral("1")), QStringLiteral("Movimento bloqueado."));
    Exec("UPDATE TMOV SET STATUS = 'A' WHERE IDMOV = 1");
  }
}

// The type and the parameters are kept from one check to the next: a change of the type or
// of the parameters between two checks, emptied from the program's lists as their saves and a
// company change do, is seen by the second.
TEST_P(PermissaoDb, AChangeOfTheTypeOrTheParametersBetweenTwoChecksIsSeenByTheSecond)
{
  // Each case is allowed at first and refused after Muda, so the message can come from the change
  // alone.
  struct Caso {
    const char* Nome;
    QString Operacao;
    QMap<QString, QVariant> Movimento;
    std::function<void(PermissaoDb&)> Muda;
    QString Mensagem;
  };
  const Caso casos[] = {
      {"the type saved",
       OpMov::Excluir,
       {{"CODTMV", "2.2.01"}, {"IDLOTEPROCESSOREFAT", 4}},
       [](PermissaoDb& T) {
         // Movement 10 comes from lot 4, which blocks deletion once its type has FATURA = 1.
         // Emptying the type list is part of the step: the check uses the type held there and
         // would go on with FATURA = 0.
         T.AtualizaTipo(QStringLiteral("FATURA = 1"), QStringLiteral("2.2.01"));
         CacheTMV()->Limpa();
       },
       "Movimento gerado por refaturamento não pode ser modificado até que seja excluído o lote de refaturamento."},
      {"the parameters saved",
       OpMov::Alterar,
       {},
       [](PermissaoDb& T) {
         // Moves the start of the window to 11 June, after the movement's date. The end stays
         // NULL, so the start alone refuses it.
         T.Exec("UPDATE zPAR SET DATAINICIOMOV = :1 WHERE CODCOLIGADA = 1", {Dia(11)});
         LimpaParametrosGerais();
       },
       "Movimento fora das datas parametrizadas de movimentação."},
      {"the company's integrations changed",
       OpMov::AlterarPecuno,
       {{"STATUS", "C"}},
       [](PermissaoDb&) {
         // Replaces the function that tells which integrations a company has. With QxPecuno on,
         // the cancelled movement's financial fields may no longer be changed.
         IntegracoesColigada = [](int) {
           TIntegracoesColigada i;
           i.IntegradoQxPecuno = true;
           return i;
         };
         // The integrations are held like the parameters, so a new function has no effect on a
         // check until the lists are emptied.
         LimpaCachesModulo();
       },
       "Movimento cancelado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TMOV");
    AtualizaTipo(QStringLiteral("FATURA = 0"));
    // Cases run in sequence on one database, so dates, integrations and lists are put back to the
    // starting point before each.
    Exec("UPDATE zPAR SET DATAINICIOMOV = NULL, DATAFIMMOV = NULL");
    IntegracoesColigada = nullptr;
    LimpaCachesModulo();
    // Takes the type from the case's own columns if it gives one, otherwise 2.1.01, so that the
    // insert and the column map agree.
    InsereMovimento(10, c.Movimento.value(QStringLiteral("CODTMV"), QStringLiteral("2.1.01")).toString(), c.Movimento);
    EXPECT_EQ(Verifica(c.Operacao, QStringLiteral("10")), QString());
    // The first check may load the type and parameters, the second meets them already held. Only
    // then is the change made, so it is tested against filled lists.
    EXPECT_EQ(Verifica(c.Operacao, QStringLiteral("10")), QString());
    c.Muda(*this);
    EXPECT_EQ(Verifica(c.Operacao, QStringLiteral("10")), c.Mensagem);
  }
}

// A check on the session's company takes the type and the parameters from the program's lists:
// what an operation loaded is not read again, and a type the list loads afresh after a save is
// what the next check sees.
TEST_P(PermissaoDb, ACheckTakesTheTypeAndTheParametersTheProgramHolds)
{
  // FATURA = 0 lets the movement from lot 4 be deleted. The second half of the test sets it to 1,
  // and the same check is then refused, which proves that the new type was used.
  AtualizaTipo(QStringLiteral("FATURA = 0"), QStringLiteral("2.2.01"));
  InsereMovimento(10, QStringLiteral("2.2.01"), {{"IDLOTEPROCESSOREFAT", 4}});
  LimpaCachesModulo();
  // Fills the lists before the trace starts, as an operation would have done by the time it asks
  // for permission.
  ASSERT_NE(CacheTMV()->GetTMV(QStringLiteral("2.2.01")), nullptr);
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  // Matches statements that read the type or parameter tables, in any letter case. The word
  // boundaries keep longer table names from being counted by accident.
  const QRegularExpression tipoOuParametros(QStringLiteral("\\bFROM (TTMV|TTMVEXT|TITMTMV|ZPAR|TCNTPAR)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
  {
    qxtest::TRastroSqlite rastro(DefaultConnection());
    EXPECT_EQ(Verifica(OpMov::Excluir, QStringLiteral("10")), QString());
    // The count says something only while the trace is recording. Where it is not active, the
    // check's answer is still tested and the count is left out.
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(tipoOuParametros), 0);
    }
  }
  // the type saved: the program's list loads it again, once, for the operation and the check
  AtualizaTipo(QStringLiteral("FATURA = 1"), QStringLiteral("2.2.01"));
  CacheTMV()->Limpa();
  {
    qxtest::TRastroSqlite rastro(DefaultConnection());
    ASSERT_NE(CacheTMV()->GetTMV(QStringLiteral("2.2.01")), nullptr);
    // Asks the list a second time, which must give the type already loaded with the new value 1,
    // adding no read to the count below.
    EXPECT_EQ(CacheTMV()->GetTMV(QStringLiteral("2.2.01"))->Campo(QStringLiteral("FATURA"))->GetAsInteger(), 1);
    EXPECT_EQ(Verifica(OpMov::Excluir, QStringLiteral("10")),
              "Movimento gerado por refaturamento não pode ser modificado até que seja excluído o lote de "
              "refaturamento.");
    if (rastro.Ativo()) {
      // Counts reads of TTMV under the alias T. Two GetTMV calls and one check share a single
      // load, so 2 would mean that the list or the check read the type again.
      EXPECT_EQ(rastro.Conta(
                    QRegularExpression(QStringLiteral("\\bFROM TTMV T\\b"), QRegularExpression::CaseInsensitiveOption)),
                1);
    }
  }
}

// A check on another connection to the default connection's database takes the type and the
// parameters from the program's lists as a check on the default connection does: a form's
// first opening loads them once. A connection to another database loads its own, with the
// same answers.
TEST_P(PermissaoDb, ACheckOnAConnectionToTheSameDatabaseTakesTheProgramsLists)
{
  AtualizaTipo(QStringLiteral("FATURA = 1"), QStringLiteral("2.2.01"));
  InsereMovimento(10, QStringLiteral("2.2.01"), {{"IDLOTEPROCESSOREFAT", 4}});
  // The new alias takes the driver and parameters of the test's own alias, so it leads to the same
  // data under another name. The check counts it as another database, and its answers can still be
  // compared with the others.
  TSession::Default()->AddAlias(QStringLiteral("QXOUTRA"), Main->EngineDriverName(),
                                TSession::Default()->GetAliasParams(AliasName));
  const std::unique_ptr<TDatabase> mesma = NewConnection(QStringLiteral("QXMESMA"));
  auto outra = std::make_unique<TDatabase>(nullptr, TSession::Default());
  outra->DatabaseName = QStringLiteral("QXOUTRA");
  outra->AliasName = QStringLiteral("QXOUTRA");
  outra->Open();
  TDatabase* padrao = PlenorbQX()->Database;
  ASSERT_EQ(padrao, DefaultConnection());
  // Declared after both extra connections, so it runs before they are destroyed: the program's
  // Database pointer goes back to the default connection first and is not left pointing at a
  // destroyed object, even if the test ends early.
  const auto volta = qScopeGuard([padrao] { PlenorbQX()->Database = padrao; });
  const struct {
    const char* Nome;
    TDatabase* Banco;
    // Loads expected during the check: 0 when the program's lists are used, 2 when the connection
    // has to load its own.
    quint64 Cargas;
  } casos[] = {{"the default connection", padrao, 0},
               {"another connection of its alias", mesma.get(), 0},
               {"another database", outra.get(), 2}};
  // Empty until the first case fills it; the later connections are then compared with the answers
  // of the default one.
  std::optional<std::pair<bool, bool>> respostas;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each case starts from empty lists, otherwise what an earlier connection loaded would hide
    // loads in a later one.
    LimpaCachesModulo();
    // what the form's opening loads before its check
    ASSERT_NE(CacheTMV()->GetTMV(QStringLiteral("2.2.01")), nullptr);
    ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
    // Switched after the lists were filled through the default connection, which is the order
    // being tested: loaded on one connection, checked on another.
    PlenorbQX()->Database = c.Banco;
    // The counter runs on through the program, so the check's loads are the difference of two
    // readings. It is read after the form's own loads, which must not be counted.
    const quint64 antes = CargasCaches();
    bool alterar = true, financeiros = true, contabeis = true;
    const QString erro = Erro([&] {
      TPermissao::PermissoesAlteracao(QStringLiteral("2.2.01"), 10, false, 0, alterar, financeiros, contabeis);
    });
    const quint64 cargas = CargasCaches() - antes;
    // Put back at once, before the expectations, so that the next pass fills its lists through the
    // default connection again.
    PlenorbQX()->Database = padrao;
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(cargas, c.Cargas);
    // refused by the type's billing switch, read on every connection; the rest as on the first
    EXPECT_FALSE(alterar);
    if (!respostas)
      respostas = {financeiros, contabeis};
    EXPECT_EQ(std::make_pair(financeiros, contabeis), *respostas);
  }
}

// The answers come back through reference parameters that are reused from call to call. A value
// expected to be the same as before the call proves little, so look at what each variable held
// first.
TEST_P(PermissaoDb, TheEditorsQuestionsAnswerAsBooleans)
{
  InsereMovimento(20, QStringLiteral("2.1.01"), {{"STATUS", "U"}});
  InsereMovimento(21, QStringLiteral("2.1.01"));
  bool alterar = false, financeiro = false, contabil = false, incluirItens = false, excluir = true;
  // Old text left in by the caller; a call without a warning must clear it.
  QString aviso = QStringLiteral("antigo");

  // A new movement is asked for with number 0 and the flag true. It may be edited and get items,
  // but there is nothing saved to delete, so excluir must turn from true to false.
  TPermissao::PermissoesMovimento(QStringLiteral("2.1.01"), 0, true, 0, alterar, incluirItens, excluir, aviso);
  EXPECT_FALSE(excluir);
  EXPECT_TRUE(incluirItens);
  EXPECT_TRUE(alterar);
  EXPECT_EQ(aviso, QString());

  // For a saved movement being billed, the refusal does not leave as an exception: it becomes
  // alterar false with the reason in aviso. Adding items stays allowed, so the two flags must not
  // be merged.
  TPermissao::PermissoesMovimento(QStringLiteral("2.1.01"), 20, false, 0, alterar, incluirItens, excluir, aviso);
  EXPECT_FALSE(excluir);
  EXPECT_TRUE(incluirItens);
  EXPECT_FALSE(alterar);
  EXPECT_EQ(aviso, QStringLiteral("Movimento está em faturamento, portanto não pode ser alterado."));

  TPermissao::PermissoesAlteracao(QStringLiteral("2.1.01"), 21, false, 0, alterar, financeiro, contabil);
  EXPECT_TRUE(alterar);
  EXPECT_TRUE(financeiro);
  EXPECT_TRUE(contabil);
  // The same movement through the three-part question: changing it and its accounting are both
  // refused. The financial answer is not tested here.
  TPermissao::PermissoesAlteracao(QStringLiteral("2.1.01"), 20, false, 0, alterar, financeiro, contabil);
  EXPECT_FALSE(alterar);
  EXPECT_FALSE(contabil);

  // without the right to insert, a new movement may not be edited
  Exec("UPDATE TUSRTMV SET INCLUIR = 0 WHERE CODTMV = '2.1.01'");
  // The right to insert governs a new movement. Its loss closes both items and editing, and the
  // reason reaches the caller through aviso.
  TPermissao::PermissoesMovimento(QStringLiteral("2.1.01"), 0, true, 0, alterar, incluirItens, excluir, aviso);
  EXPECT_FALSE(incluirItens);
  EXPECT_FALSE(alterar);
  EXPECT_EQ(aviso, QStringLiteral("Usuário não possui permissão para incluir movimentos do tipo 2.1.01."));
  TPermissao::PermissoesAlteracao(QStringLiteral("2.1.01"), 0, true, 0, alterar, financeiro, contabil);
  EXPECT_FALSE(alterar);

  // a missing movement is no refusal
  EXPECT_EQ(Erro([&] {
              // Here the booleans cannot answer, so the error reaches the caller. Turning it into
              // alterar false would make a wrong number look like a refused change.
              TPermissao::PermissoesAlteracao(QStringLiteral("2.1.01"), 999, false, 0, alterar, financeiro, contabil);
            }),
            QStringLiteral("Erro ao carregar Objeto de Permissão: movimento inexistente!!"));
}

TEST_P(PermissaoDb, ADatabaseErrorIsReportedNotTakenForARefusal)
{
  InsereMovimento(21, QStringLiteral("2.1.01"));
  // the invoice table is there but cannot answer the question
  Exec("DROP TABLE TNFEESTADUAL");
  // Without the STATUS column the question about the electronic invoice fails in the database,
  // while the table's existence still suggests that it can be asked.
  Exec("CREATE TABLE TNFEESTADUAL (CODCOLIGADA SMALLINT, IDMOV INTEGER)");
  bool alterar = true, financeiro = false, contabil = false;
  // alterar starts as true and the error must pass through the call. Catching all exceptions as
  // refusals inside it would make this test fail.
  EXPECT_THROW(TPermissao::PermissoesAlteracao(QStringLiteral("2.1.01"), 21, false, 0, alterar, financeiro, contabil),
               EDatabaseError);
}

TEST_P(PermissaoDb, ANewMovementOfABillingTypeGetsNoFinancialWarning)
{
  // The warning concerns entries in the financial module, so the integration is switched on;
  // otherwise an empty warning would not show that being new is the reason.
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxPecuno = true;
    return i;
  };
  LimpaCachesModulo();
  // Done after the lists are emptied and before the next call loads the type, so the check sees
  // FATURA = 1.
  Exec("UPDATE TTMV SET FATURA = 1 WHERE CODTMV = '2.1.01'");
  bool alterar = false, incluirItens = false, excluir = true;
  QString aviso;
  TPermissao::PermissoesMovimento(QStringLiteral("2.1.01"), 0, true, 0, alterar, incluirItens, excluir, aviso);
  EXPECT_TRUE(alterar);
  EXPECT_EQ(aviso, QString());

  // a saved one with an entry paid off gets the warning
  InsereMovimento(30, QStringLiteral("2.1.01"), {{"NUMEROLCTGERADO", 2}, {"NUMEROLCTABERTO", 1}});
  // Two entries were generated and one is still open, so one is paid off. The movement may still
  // be changed: the text warns about some fields and refuses nothing.
  TPermissao::PermissoesMovimento(QStringLiteral("2.1.01"), 30, false, 0, alterar, incluirItens, excluir, aviso);
  EXPECT_TRUE(alterar);
  EXPECT_EQ(aviso, QStringLiteral("Os campos que afetam lançamento não podem ser alterados.\rExistem lançamentos do "
                                  "faturamento baixados."));
}

// The financial module's parameters with its setting on changes of generated entries.
class FinanceiroManutencao : public TParametrosFinanceirosPadrao {
public:
  explicit FinanceiroManutencao(QChar M) : FM(M) {}
  // Two values are used below on a movement with generated entries: N refuses the change and A
  // allows it.
  QChar ManutencaoMedulon() const override { return FM; }

private:
  QChar FM;
};

// Four bools in a row are easy to swap at the call: the order is Pecuno, Fabrix, Ratium, Reparana.
// Anything else in the structure keeps its default.
TIntegracoesColigada Integrado(bool Pecuno, bool Fabrix, bool Ratium, bool Reparana)
{
  TIntegracoesColigada i;
  i.IntegradoQxPecuno = Pecuno;
  i.IntegradoQxFabrix = Fabrix;
  i.IntegradoQXRatium = Ratium;
  i.IntegradoQxReparana = Reparana;
  return i;
}

// Like CasoGate, with the company's integrations and the type's columns added, because these rules
// depend on more than the movement's own row.
struct CasoEstado {
  const char* Nome;
  QString CodTmv;
  TIntegracoesColigada Integracoes;
  QString Tipo;  // the type's columns, "COLUNA = valor, ..."
  QMap<QString, QVariant> Movimento;
  // Runs before the lists are emptied, so it may also change parameters or type columns and have
  // them seen by the check.
  std::function<void(PermissaoDb&)> Prepara;
  QString Operacao;
  QString Mensagem;
};

// Several cases come in pairs with the same rows and one switch changed, such as production with
// and without its integration. The second of a pair guards against a rule that would apply too
// widely.
TEST_P(PermissaoDb, RulesOnTheMovementsSurroundings)
{
  const auto nada = [](PermissaoDb&) {};
  const TIntegracoesColigada nenhuma;
  const CasoEstado casos[] = {
      {"re-invoiced",
       "2.2.01",
       nenhuma,
       "FATURA = 1",
       {},
       [](PermissaoDb& T) {
         // Movement 2 points back to 10 through IDMOVRELAC and carries a lot number. It is the one
         // named in the message, as the document in which 10 was invoiced again.
         T.InsereMovimento(2, "2.2.01", {{"IDMOVRELAC", 10}, {"IDLOTEPROCESSOREFAT", 4}});
         T.Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"NSEQITMMOV", 1}, {"FLAGREFATURAMENTO", 1}});
       },
       OpMov::Alterar,
       "Movimento refaturado no doc: 000002 A de 10/06/2024"},
      {"made by re-invoicing",
       "2.2.01",
       nenhuma,
       "FATURA = 1",
       {{"IDLOTEPROCESSOREFAT", 4}},
       nada,
       OpMov::Excluir,
       "Movimento gerado por refaturamento não pode ser modificado até que seja excluído o lote de refaturamento."},
      {"made by a lot with printed documents",
       "2.1.01",
       nenhuma,
       "",
       {{"IDLOT", 3}},
       [](PermissaoDb& T) {
         // Movement 10 belongs to lot 3, and the mark on the lot's row, not on the movement,
         // blocks the change.
         T.Insere("TLOT", {{"CODCOLIGADA", 1}, {"IDLOT", 3}, {"DOCIMPRESSO", 1}});
       },
       OpMov::Alterar,
       "Movimento gerado por lote com documentos já impressos. Só os lançamentos podem ser alterados."},
      {"accounting exported",
       "2.1.01",
       Integrado(false, false, true, false),
       "",
       {},
       [](PermissaoDb& T) {
         // This row returns in the next two cases. With QXRatium integrated, the reference in
         // LCTREFINT counts as exported accounting and stops a change of the movement.
         T.Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"ATIVO", 1}, {"LCTREFINT", 5}});
       },
       OpMov::Alterar,
       "Movimento teve seus lançamentos contábeis exportados."},
      {"accounting released in the previous period",
       "2.1.01",
       Integrado(false, false, true, false),
       "",
       {{"STATUSEXPORTCONT", 3}},
       [](PermissaoDb& T) {
         // Same accounting row, but STATUSEXPORTCONT 3 on the movement and a deletion lead to the
         // text about the previous period.
         T.Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"ATIVO", 1}, {"LCTREFINT", 5}});
       },
       OpMov::Excluir,
       "Movimento teve a contabilidade liberada no período contábil anterior!"},
      {"accounting integrated",
       "2.1.01",
       Integrado(false, false, true, false),
       "",
       {},
       [](PermissaoDb& T) {
         // Same row again: changing the accounting itself is refused with a text of its own, so
         // the operation takes part in choosing the message.
         T.Insere("ZMOVCONT", {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"ATIVO", 1}, {"LCTREFINT", 5}});
       },
       OpMov::AlterarContabilidade,
       "Contabilidade do movimento já foi integrada ao lote definitvo."},
      {"production orders programmed",
       "2.1.01",
       Integrado(false, true, false, false),
       "INTEGRADOFABRIX = 1",
       {},
       [](PermissaoDb& T) {
         // The check has to follow a chain: item 1 of movement 10, its order OP1, the order's
         // status 1, and the FLAG of that status in KSTATUS. Leave out one row and the order's
         // state can't be found.
         T.Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"NSEQITMMOV", 1}});
         T.Insere("KITMMOVITEMORDEM",
                  {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"NSEQITMMOV", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}});
         T.Insere("KORDEM", {{"CODCOLIGADA", 1}, {"CODFILIAL", 1}, {"CODORDEM", "OP1"}, {"STATUS", 1}});
         T.Insere("KSTATUS", {{"CODCOLIGADA", 1}, {"CODSTATUS", 1}, {"FLAG", 3}});
       },
       OpMov::Excluir,
       "Pedido com Status de Programação PROGRAMADO não pode ser excluído."},
      {"made by production",
       "2.1.01",
       Integrado(false, true, false, false),
       "",
       {},
       [](PermissaoDb& T) {
         // A stock movement recorded by production ties 10 to that module. It blocks cancelling
         // while QxFabrix is integrated.
         T.Insere("KMOVESTOQUE", {{"CODCOLIGADA", 1}, {"IDMOV", 10}});
       },
       OpMov::Cancelar,
       "Movimento gerado pelo módulo de Produção não pode ser cancelado."},
      {"production ignored without the integration",
       "2.1.01",
       nenhuma,
       "",
       {},
       [](PermissaoDb& T) {
         // The same row with no integration: production data left in the tables must not block a
         // company that does not use the module.
         T.Insere("KMOVESTOQUE", {{"CODCOLIGADA", 1}, {"IDMOV", 10}});
       },
       OpMov::Cancelar,
       ""},
      {"grouped entries",
       "2.1.01",
       Integrado(true, false, false, false),
       "",
       {{"FLAGAGRUPADOPECUNO", 1}},
       nada,
       OpMov::AlterarPecuno,
       "Movimento com lançamentos agrupados para gerar financeiro."},
      {"financial fields free without the financial module",
       "2.1.01",
       nenhuma,
       "",
       {{"FLAGAGRUPADOPECUNO", 1}},
       nada,
       OpMov::AlterarPecuno,
       ""},
      {"generated entries may not change",
       "2.1.01",
       nenhuma,
       "",
       {{"NUMEROLCTGERADO", 2}},
       [](PermissaoDb&) { InstalaParametrosFinanceiros(std::make_shared<FinanceiroManutencao>(u'N')); },
       OpMov::Alterar,
       "Impossível alterar movimentos que geram contas a pagar/receber."},
      {"generated entries may change open ones",
       "2.1.01",
       nenhuma,
       "",
       {{"NUMEROLCTGERADO", 2}},
       [](PermissaoDb&) { InstalaParametrosFinanceiros(std::make_shared<FinanceiroManutencao>(u'A')); },
       OpMov::Alterar,
       ""},
      {"an order not processed",
       "2.1.01",
       Integrado(false, false, false, true),
       "STATUSINICIAL = 'R'",
       {{"IDOBJRN", "OBJ1"}},
       nada,
       OpMov::Faturar,
       "Ação não permitida para pedido não processado."},
      {"a processed order",
       "2.1.01",
       Integrado(false, false, false, true),
       "STATUSINICIAL = 'R'",
       {{"IDOBJRN", "OBJ1"}, {"FLAGPROCESSADO", 1}},
       nada,
       OpMov::Faturar,
       ""},
      {"copy of items not quoted from another kind",
       "1.1.01",
       nenhuma,
       "",
       {},
       nada,
       OpMov::GerarDeItensNaoCotados,
       "Movimento deve ser do tipo \"Solitação de Compra\" para executar processo de Copia de Movimento a partir de "
       "Itens não cotados."},
      {"a request outside any quotation",
       "1.1.01",
       nenhuma,
       "TIPOMOVCOMPRAS = 1",
       {},
       nada,
       OpMov::GerarDeItensNaoCotados,
       "Essa solicitação não está participando de nenhum processo de cotação."},
      {"in workflow",
       "2.1.01",
       nenhuma,
       "CODGRUPOATENDIMENTO = 5",
       {},
       [](PermissaoDb& T) {
         // The type must have a service group and the movement a ticket; the ticket's status is
         // then read from HATENDIMENTOEXT, matched by company, ticket and place.
         T.Insere("TMOVATEND",
                  {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"CODATENDIMENTO", 1}, {"CODCOLIGADAATEND", 1}, {"CODLOCAL", 1}});
         T.Insere("HATENDIMENTOEXT", {{"CODCOLIGADA", 1}, {"CODATENDIMENTO", 1}, {"CODLOCAL", 1}, {"CODSTATUS", "A"}});
       },
       OpMov::Alterar,
       "Movimento em WorkFlow para aprovação."},
      {"fixed assets",
       "2.1.01",
       nenhuma,
       "",
       {{"STATUS", "I"}, {"INTEGRADOHAVRO", 1}},
       nada,
       OpMov::Ativar,
       "Movimento integrado com o Ativo Imobilizado."},
      {"a purchase order quoted",
       "1.1.01",
       nenhuma,
       "",
       {},
       [](PermissaoDb& T) {
         // One quotation row for the movement is enough to stop the deletion; the item number is
         // not given.
         T.Insere("TCCOTACAOITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 10}});
       },
       OpMov::Excluir,
       "Pedido de compra cujos itens já foram cotados."},
      {"freight notes apportioned",
       "2.1.01",
       nenhuma,
       "USARCTRC = 2",
       {},
       [](PermissaoDb& T) {
         // The rule needs both halves: the type set to use freight notes and at least one
         // apportioned note on the movement.
         T.Insere("TCTRCMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 10}, {"QUANTIDADERATEADAS", 1}});
       },
       OpMov::Alterar,
       "Movimento de CTRC com notas rateadas."},
      {"copied by reference",
       "2.1.01",
       nenhuma,
       "",
       {},
       [](PermissaoDb& T) {
         // The relation by reference does not stop the movement from being copied once more. The
         // next case has the same rows and tries to change it.
         T.InsereMovimento(5, "2.1.01");
         T.Insere(
             "TMOVRELAC",
             {{"CODCOLORIGEM", 1}, {"IDMOVORIGEM", 5}, {"CODCOLDESTINO", 1}, {"IDMOVDESTINO", 10}, {"TIPORELAC", "V"}});
       },
       OpMov::Copiar,
       ""},
      {"copied by reference, then changed",
       "2.1.01",
       nenhuma,
       "",
       {},
       [](PermissaoDb& T) {
         // Same origin and relation as before, now refused, because the operation is a change and
         // the origin is not cancelled.
         T.InsereMovimento(5, "2.1.01");
         T.Insere(
             "TMOVRELAC",
             {{"CODCOLORIGEM", 1}, {"IDMOVORIGEM", 5}, {"CODCOLDESTINO", 1}, {"IDMOVDESTINO", 10}, {"TIPORELAC", "V"}});
       },
       OpMov::Alterar,
       "Movimentos com itens relacionados pelo processo de cópia por referência."},
      {"work account already posted",
       "1.2.01",
       nenhuma,
       "",
       {},
       [](PermissaoDb& T) {
         // The work account has to be on for the company and for the type's items before the TCTT
         // row counts. That row refers to the movement through IDMOVFAT, not IDMOV.
         T.Exec("UPDATE zPAR SET USACONTATRABALHO = 1");
         T.Exec("UPDATE TITMTMV SET USACONTATRABALHO = 'E'");
         T.Insere("TCTT", {{"CODCOLIGADA", 1}, {"IDMOVFAT", 10}});
       },
       OpMov::AlterarContabilidade,
       "Este movimento já foi lançado na ficha de Conta Trabalho"},
      {"a Z reduction",
       "2.1.01",
       nenhuma,
       "",
       {{"IDREDUCAOZ", 7}},
       [](PermissaoDb& T) {
         // Movement 10 and the reduction are joined by number 7; the movement's own column alone
         // is not what the case relies on, so the reduction's row is inserted too.
         T.Insere("TREDUCAOZ", {{"CODCOLIGADA", 1}, {"IDREDUCAOZ", 7}, {"STATUS", "A"}});
       },
       OpMov::Excluir,
       "Movimento já foi agrupado para uma Redução Z."},
  };
  for (const CasoEstado& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Rights are not in this list because no case here changes them; a new case that does must
    // restore them itself.
    for (const char* t : {"TITMMOV", "TMOV", "TTMV", "TITMTMV", "TTMVEXT", "TLOT", "ZMOVCONT", "KITMMOVITEMORDEM",
                          "KORDEM", "KSTATUS", "KMOVESTOQUE", "TMOVATEND", "HATENDIMENTOEXT", "TCCOTACAOITMMOV",
                          "TCTRCMOV", "TMOVRELAC", "TCTT", "TREDUCAOZ"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The work account case switches this on for all rows, and zPAR is not deleted between cases.
    Exec("UPDATE zPAR SET USACONTATRABALHO = 0");
    InstalaParametrosFinanceiros(nullptr);
    // Copied and captured by value, because the installed function can outlive the table of cases,
    // which ends with the test.
    const TIntegracoesColigada integracoes = c.Integracoes;
    IntegracoesColigada = [integracoes](int) { return integracoes; };
    // The type tables were just emptied, so all four types are inserted again with their default
    // columns before the case's own are applied.
    for (const char* t : {"2.1.01", "2.2.01", "1.1.01", "1.2.01"})
      InsereTipo(1, QString::fromLatin1(t));
    // An empty text would make an UPDATE with nothing to set, so it is skipped.
    if (!c.Tipo.isEmpty())
      AtualizaTipo(c.Tipo, c.CodTmv);
    InsereMovimento(10, c.CodTmv, c.Movimento);
    c.Prepara(*this);
    // Must stay the last step before the check: types, parameters, integrations and the
    // preparation's changes are all in place by now, and nothing old is left to be used.
    LimpaCachesModulo();
    EXPECT_EQ(Verifica(c.Operacao, QStringLiteral("10")), c.Mensagem);
  }
}

TEST_P(PermissaoDb, TheWarningOnFieldsThatAffectTheFinancialEntries)
{
  // Switched on for every case, since the financial entries matter only when that module is
  // integrated. The loop does not change it.
  IntegracoesColigada = [](int) { return Integrado(true, false, false, false); };
  // Two openings that differ in one letter and in which warnings use them. Both end in a bare
  // carriage return, so the full text is this plus the reason.
  const QString lancamento = QStringLiteral("Os campos que afetam lançamento não podem ser alterados.\r");
  const QString lancamentos = QStringLiteral("Os campos que afetam lançamentos não podem ser alterados.\r");
  struct Caso {
    const char* Nome;
    QString Tipo;
    // An entry counts as paid off when fewer are open than were generated. With GEROUFATURA 1, two
    // of the generated ones are left out first: 4 generated and 2 open give 4 - 2 = 2, no warning;
    // with 1 open, one is paid off.
    QMap<QString, QVariant> Movimento;
    std::function<void(PermissaoDb&)> Prepara;
    QString Aviso;
  } casos[] = {
      {"every entry open", "", {{"NUMEROLCTGERADO", 2}, {"NUMEROLCTABERTO", 2}}, [](PermissaoDb&) {}, ""},
      {"the invoice's two entries do not count",
       "",
       {{"NUMEROLCTGERADO", 4}, {"NUMEROLCTABERTO", 2}, {"GEROUFATURA", 1}},
       [](PermissaoDb&) {},
       ""},
      {"an entry paid off",
       "",
       {{"NUMEROLCTGERADO", 4}, {"NUMEROLCTABERTO", 1}, {"GEROUFATURA", 1}},
       [](PermissaoDb&) {},
       lancamento + "Existem lançamentos do faturamento baixados."},
      {"a split order",
       "COPIALANCTOSPED = 'D'",
       {{"NUMEROLCTGERADO", 2}, {"NUMEROLCTABERTO", 1}},
       [](PermissaoDb& T) {
         // Movement 11 is split off from 10. With COPIALANCTOSPED D this replaces the usual
         // warning: 2 entries generated and 1 open would otherwise be reported as paid off.
         T.InsereMovimento(11, "2.1.01", {{"IDMOVPEDDESDOBRADO", 10}});
       },
       "A alteração deste movimento não alterará os lançamentos de faturamento."},
      {"bank slips issued",
       "IMPRIMEBOLETO = 1",
       {},
       [](PermissaoDb& T) {
         // The slip is recognised by its bank number together with the type's IMPRIMEBOLETO.
         // CNABSTATUS 0 keeps the remittance warnings out of this case.
         T.Insere("FLAN",
                  {{"CODCOLIGADA", 1}, {"IDLAN", 1}, {"IDMOV", 10}, {"CNABNOSSONUMERO", "77"}, {"CNABSTATUS", 0}});
       },
       lancamento + "Existem boletos emitidos para os lançamentos deste movimento."},
      {"a collection remittance",
       "",
       {},
       [](PermissaoDb& T) {
         // CNABSTATUS 1 marks the entry as sent. No bank number is given, so the slip warning
         // can't apply.
         T.Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 1}, {"IDMOV", 10}, {"CNABSTATUS", 1}});
       },
       lancamento + "Existem lançamentos financeiros que geraram remessa de cobrança no QxPecuno."},
      {"a payment remittance",
       "PAGOURECLAN = 2",
       {},
       [](PermissaoDb& T) {
         // The same entry as above; PAGOURECLAN = 2 on the type turns the text from collection to
         // payment.
         T.Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 1}, {"IDMOV", 10}, {"CNABSTATUS", 1}});
       },
       lancamento + "Existem lançamentos financeiros que geraram remessa de pagamento no QxPecuno."},
      {"a cheque",
       "",
       {},
       [](PermissaoDb& T) {
         // The cash account's company and the statement status together mark the cheque, while
         // CNABSTATUS 0 rules out a remittance.
         T.Insere("FLAN", {{"CODCOLIGADA", 1},
                           {"IDLAN", 1},
                           {"IDMOV", 10},
                           {"CNABSTATUS", 0},
                           {"CODCOLXCX", 1},
                           {"STATUSEXTRATO", 7}});
       },
       lancamentos + "Existem cheques emitidos para os lançamentos ou os lançamentos estão baixados."},
      {"a cheque the type registers",
       "CADASTRACHEQLAN = 1",
       {},
       [](PermissaoDb& T) {
         // Identical entry, but the type registers its own cheques, so the cheque is expected and
         // gives no warning.
         T.Insere("FLAN", {{"CODCOLIGADA", 1},
                           {"IDLAN", 1},
                           {"IDMOV", 10},
                           {"CNABSTATUS", 0},
                           {"CODCOLXCX", 1},
                           {"STATUSEXTRATO", 7}});
       },
       ""},
      {"another invoice",
       "",
       {},
       [](PermissaoDb& T) {
         // IDFAT 3 ties the entry to an invoice. The movement has no GEROUFATURA set, so the
         // invoice is taken as one made in the financial module.
         T.Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 1}, {"IDMOV", 10}, {"CNABSTATUS", 0}, {"IDFAT", 3}});
       },
       lancamentos + "Existem lançamentos financeiros c/ faturas do QX Pecuno."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    for (const char* t : {"TMOV", "TTMV", "TITMTMV", "TTMVEXT", "FLAN", "FFAT"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // FATURA = 1 is the basis for all cases; a case's own columns are then added to it and don't
    // replace it.
    InsereTipo(1, QStringLiteral("2.1.01"), {{"FATURA", 1}});
    if (!c.Tipo.isEmpty())
      AtualizaTipo(c.Tipo);
    InsereMovimento(10, QStringLiteral("2.1.01"), c.Movimento);
    c.Prepara(*this);
    LimpaCachesModulo();
    // Starts as false, so the true expected below must have been written by the call.
    bool alterar = false, incluirItens = false, excluir = false;
    // Leftover text makes the cases with an empty Aviso meaningful: the call has to clear it, not
    // just leave it alone.
    QString aviso = QStringLiteral("antigo");
    TPermissao::PermissoesMovimento(QStringLiteral("2.1.01"), 10, false, 0, alterar, incluirItens, excluir, aviso);
    // Holds in every case: however serious the warning sounds, it does not take away the right to
    // change the movement.
    EXPECT_TRUE(alterar);
    EXPECT_EQ(aviso, c.Aviso);
  }
}

QX_INSTANTIATE_DB_TEST(PermissaoDb);

}  // namespace
