// The operations of the cash-statement module: state changes of saved lines with their
// pairs and CPMF lines, and cheques issued and reversed for entries; read back from the
// database, every balance checked against the sum of its lines.
#include "ExtratoFixture.h"
#include "FiltroUsuario.h"
#include "PEDadosApp.h"
#include "PEuCalc.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuUserSetup.h"
#include "PLmCampoCompl.h"
#include "QXSMidas.h"
#include "PlenorbQX.h"
#include "QXSPermission.h"
#include "UiScript.h"
#include <gtest/gtest.h>

namespace {

using P = TValoresCampos;
// Pairs a column name with its value as text. Numbers and dates are passed as text too, and the
// dataset field they are assigned to has to convert them.
QPair<QString, QString> V(const char* C, const QString& T) { return {QString::fromLatin1(C), T}; }

// Grants right 12014 or nothing.
class TDireitoEstorno : public IPermission {
public:
  explicit TDireitoEstorno(bool Concede) : FConcede(Concede) {}
  void NivelGrupoRelatorio(int, int&, int&) override {}
  void NotifySession(const QString&, const QString&, int) override {}
  // The second argument is ignored. A code other than 12014 is refused even when the right is
  // granted, so a case can't pass thanks to some other permission.
  bool TemPermissaoMenu(int Code, int) override { return FConcede && Code == 12014; }

private:
  bool FConcede;
};

// Holds a shared pointer to the permission object in force, so that object stays alive while a
// test puts its own in place. The destructor restores it even when an exception or a failed ASSERT
// leaves the scope early.
struct PermissaoGuard {
  std::shared_ptr<IPermission> Anterior = PlenorbQX()->Permission;
  ~PermissaoGuard() { PlenorbQX()->Permission = Anterior; }
};

// The user's choice of keeping the cash account of the last cheque issue, put back afterwards.
struct ContaChequeGuard {
  // Read when the guard is built, so the guard must be declared before the first Guarda call;
  // otherwise the destructor would write back the test's own value.
  bool Anterior = PEUserSetup()->SalvarUltCCaixaEmissaoCheque();
  void Guarda(bool Valor)
  {
    PEUserSetup()->WriteValue(QStringLiteral("Baixa"), QStringLiteral("SalvarUltCCaixaEmissaoCheque"), Valor);
  }
  ~ContaChequeGuard() { Guarda(Anterior); }
};

// Runs F and turns a raised Exception into its message; an empty string means that F ended
// normally. Other exception types are not caught here and fail the test by themselves, so
// comparing with QString() is the check for success.
QString Falha(const std::function<void()>& F)
{
  try {
    F();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

// The helpers are public because the case lambdas and test bodies call them through a plain
// Operacoes pointer. C++ does not let a class derived from the fixture, as each TEST_P body is,
// reach protected members through such a pointer.
class Operacoes : public Extrato {
public:
  TfPEmXCx* Modulo() { return M.get(); }
  // Saves the line and gives its IDXCX.
  int Grava(const P& Valores)
  {
    // On an empty table MAX gives NULL, which toInt reads as 0, so the query after the save still
    // finds the first line. One save may write several lines (a transfer adds its other leg and a
    // CPMF line); with 10 as the highest number before, the lowest one above 10 is taken as the
    // saved line. This relies on numbers that grow and on the main line being written first. If
    // nothing was written the result is 0.
    const int antes = Valor(QStringLiteral("SELECT MAX(IDXCX) FROM FXCX")).toInt();
    Linha(Valores);
    M->Salva();
    return Valor(QStringLiteral("SELECT MIN(IDXCX) FROM FXCX WHERE IDXCX > :1"), {antes}).toInt();
  }
  // Passes false for the reconciling flag, so the line is compensated but not reconciled. A case
  // that needs reconciling calls the module directly with true.
  void Compensa(int Id, const QDate& D) { M->CompensaExtrato(1, Id, false, D); }
  // The line must be opened first, because CancelaExtrato works on the dataset it is given and not
  // on a number. Verifica set to true refuses a line that settles an entry; set to false, such a
  // line is reversed instead.
  void Cancela(int Id, bool Verifica = true)
  {
    TFiltroExtrato a;
    M->AbreExtrato(1, Id, a);
    M->CancelaExtrato(M->qExtrato, QString(), Dia(), Verifica, -1, QString(), false, Dia());
  }
  // EstornaExtrato takes no line number: it acts on the line AbreExtrato has just loaded, so the
  // two calls must stay together and in this order. The empty text makes the module write its
  // default history, which the cases compare.
  void Estorna(int Id, const QDate& D)
  {
    TFiltroExtrato a;
    M->AbreExtrato(1, Id, a);
    M->EstornaExtrato(QString(), D);
  }
  // The condition is pasted into the SQL text, while the values are bound to :1, :2 and so on in
  // list order. Without values the condition has to be complete in itself.
  int Conta(const QString& Condicao, const QVariantList& Valores = {})
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE %1").arg(Condicao), Valores).toInt();
  }
  // The cheque typed in the module's cheque buffer, every other column empty.
  void Digita(const P& Valores)
  {
    TDataSet* aux = M->ChequeAux();
    // Fields can be cleared and assigned only in edit or insert state. The buffer may still be in
    // one of them from an earlier cheque, so Edit is called only when needed.
    if (aux->State() != dsEdit && aux->State() != dsInsert)
      aux->Edit();
    // Clears every column so that nothing typed for an earlier cheque, such as its VALOR or
    // NOMINAL, slips into this one.
    for (int i = 0; i < aux->FieldCount(); ++i)
      aux->Fields(i)->Clear();
    M->XCx()->AtribuiValoresCampos(aux, Valores);
  }
  // Issues the typed cheque for the selected entries of the company's entry list.
  void Emite(int Modo, QStringList& Gerados, const QStringList& Selecionados, bool Parcial = false)
  {
    // The entry list is opened on first use and kept for the whole test. Later calls close and
    // reopen it, because the tests insert and update FLAN by SQL between issues and the open query
    // would still show the old rows.
    if (!FLancamentos)
      FLancamentos = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 ORDER BY IDLAN"), {}, true);
    else {
      FLancamentos->Close();
      FLancamentos->Open();
    }
    M->EmiteChequesLancamentos(2, Modo, Gerados, false, Parcial, FLancamentos.get(), Selecionados);
  }
  void TearDown() override
  {
    // The query goes before the base class tears down. Left as a plain member it would be
    // destroyed only with the fixture object, after Extrato::TearDown has run.
    FLancamentos.reset();
    Extrato::TearDown();
  }

private:
  std::unique_ptr<TQXSQuery> FLancamentos;
};

TEST_P(Operacoes, MudancasDeEstado)
{
  // One row of the table: the line to save, the operation to run on it, and the result. An empty
  // Mensagem means that the operation must succeed. The line's number is known only after saving,
  // so the message, the condition and the text values carry %1 in its place.
  struct TCaso {
    const char* Nome;
    P Linha;
    std::function<void(Operacoes*, int)> Opera;
    QString Mensagem;  // %1: the line's IDXCX
    QString Confere;  // condition that one row meets afterwards
    QVariantList Valores;
  };
  const QDate d12 = Dia().addDays(2), d15 = Dia().addDays(5);
  const P deposito{V("TIPO", "2"), V("VALOR", "100")};
  const QString exportada = QStringLiteral(
      "Erro no cancelamento da compensação do extrato. - Extrato ref. \"%1\" não pode ter a compensação "
      "cancelada.\rContabilidade está exportada e usuário não possui permissão para estornar.");
  // Compensates the line and then marks it as exported straight in the table. The order matters,
  // since the cases using it go on to undo the compensation of a line that is already exported.
  const auto exporta = [](Operacoes* T, int Id) {
    T->Compensa(Id, Dia());
    ExecSQLCommand(QStringLiteral("UPDATE FXCX SET STATUSEXPORTACAO = 1 WHERE IDXCX = :1"), {Id});
  };
  const std::vector<TCaso> casos = {
      {"compensa com data",
       deposito,
       [d12](Operacoes* T, int Id) { T->Compensa(Id, d12); },
       {},
       "COMPENSADO = 1 AND DATACOMPENSACAO = :1 AND RECONCILIADO = 0",
       {d12.startOfDay()}},
      {"compensa sem data mantém a data dada",
       deposito,
       [d12](Operacoes* T, int Id) {
         // Puts a compensation date on the pending line by SQL, so that the call below, given a
         // null date, has one to keep. The case would fail if the null date overwrote it with NULL
         // or with another day.
         ExecSQLCommand(QStringLiteral("UPDATE FXCX SET DATACOMPENSACAO = :1 WHERE IDXCX = :2"),
                        {d12.startOfDay(), Id});
         T->Compensa(Id, QDate());
       },
       {},
       "COMPENSADO = 1 AND DATACOMPENSACAO = :1",
       {d12.startOfDay()}},
      {"compensado só é conciliado",
       deposito,
       [d12, d15](Operacoes* T, int Id) {
         // Compensated on d12, then compensated again with the reconciling flag and d15. The
         // expected date is still d12, so the second call only reconciles a line that is already
         // compensated.
         T->Compensa(Id, d12);
         T->Modulo()->CompensaExtrato(1, Id, true, d15);
       },
       {},
       "COMPENSADO = 1 AND DATACOMPENSACAO = :1 AND RECONCILIADO = 1 AND DATARECONCILIACAO IS NOT NULL",
       {d12.startOfDay()}},
      {"descompensa exportado sem o direito",
       deposito,
       [exporta](Operacoes* T, int Id) {
         exporta(T, Id);
         // Swapped only after the line is compensated and exported, so that just the
         // uncompensating runs without the right. The case expects the refusal message and a line
         // that is still compensated.
         PlenorbQX()->Permission = std::make_shared<TDireitoEstorno>(false);
         T->Modulo()->DescompensaExtrato(1, Id);
       },
       exportada,
       "COMPENSADO = 1",
       {}},
      {"descompensa exportado com o direito",
       deposito,
       [exporta](Operacoes* T, int Id) {
         exporta(T, Id);
         // Same steps as the case above with the right granted. Now the compensation is taken off,
         // its date is cleared and the line is no longer reconciled.
         PlenorbQX()->Permission = std::make_shared<TDireitoEstorno>(true);
         T->Modulo()->DescompensaExtrato(1, Id);
       },
       {},
       "COMPENSADO = 0 AND DATACOMPENSACAO IS NULL AND RECONCILIADO = 0",
       {}},
      {"cancela depósito pendente",
       deposito,
       [](Operacoes* T, int Id) { T->Cancela(Id); },
       {},
       "COMPENSADO = 2 AND DATACANCELAMENTO IS NOT NULL",
       {}},
      {"estorna depósito da baixa com histórico padrão",
       {V("TIPO", "5"), V("VALOR", "300")},
       [d15](Operacoes* T, int Id) { T->Estorna(Id, d15); },
       {},
       "TIPO = 9 AND VALOR = -300 AND DATA = :1 AND HISTORICO = :2 AND COMPENSADO = 0",
       {d15.startOfDay(), QStringLiteral("Referente a estorno de Depósito na Baixa ref. \"%1\".")}},
      {"estorna saque da baixa",
       {V("TIPO", "6"), V("VALOR", "-50")},
       [d15](Operacoes* T, int Id) { T->Estorna(Id, d15); },
       {},
       "TIPO = 8 AND VALOR = 50 AND HISTORICO = :1",
       {QStringLiteral("Referente a estorno de Saque na Baixa ref. \"%1\".")}},
      {"compensado estornado em data posterior",
       {V("TIPO", "5"), V("VALOR", "300")},
       [d15](Operacoes* T, int Id) {
         // Compensated on Dia() and reversed five days later. The reversing line is then born
         // compensated on the reversal date, and the original is marked as reversed with that date
         // and points to the new line through IDXCXTRANSF. The condition checks both rows at once,
         // hence the EXISTS with the original's number.
         T->Compensa(Id, Dia());
         T->Estorna(Id, d15);
       },
       {},
       "TIPO = 9 AND COMPENSADO = 1 AND DATACOMPENSACAO = :1 AND EXISTS (SELECT 1 FROM FXCX R WHERE R.IDXCX = %1 "
       "AND R.ESTORNADO = 1 AND R.DATAESTORNO = :2 AND R.IDXCXTRANSF = FXCX.IDXCX)",
       {d15.startOfDay(), d15.startOfDay()}},
      {"data de compensação antes da data do extrato",
       deposito,
       [](Operacoes* T, int Id) { T->Compensa(Id, Dia().addDays(-1)); },
       QStringLiteral("Erro na compensação do extrato/cheque. - A data de compensação do extrato não pode ser menor "
                      "que a data do extrato."),
       "COMPENSADO = 0 AND DATACOMPENSACAO IS NULL",
       {}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Both guards are built anew for each case, so parameters or permissions changed by one case
    // are back in place before the next one starts.
    ParametrosFinanceirosGuard guarda;
    PermissaoGuard permissao;
    // Lines and balances are emptied together: deleting the lines alone would leave the old
    // balances without lines to explain them, and the ContasDivergentes check at the end would
    // fail.
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FXCX"), {});
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET SALDOINSTANTANEO = 0, SALDONAOCOMPENSADO = 0"), {});
    auto* t = this;
    // Saved outside Falha on purpose: an error while saving makes the test fail and can't be taken
    // for the refusal the case expects.
    const int id = t->Grava(c.Linha);
    const QString erro = Falha([&] { c.Opera(t, id); });
    // QString::arg complains at run time when the text has no place marker, and most cases expect
    // an empty message, so the number is filled in only where %1 occurs.
    EXPECT_EQ(erro, c.Mensagem.contains(u"%1") ? c.Mensagem.arg(id) : c.Mensagem);
    QVariantList valores = c.Valores;
    for (QVariant& v : valores)
      if (v.typeId() == QMetaType::QString)
        v = v.toString().arg(id);
    // Uses replace instead of arg because a condition may have no %1, which replace leaves
    // untouched. Asking for exactly one row also catches an operation that writes a matching line
    // twice.
    EXPECT_EQ(t->Conta(QString(c.Confere).replace(QStringLiteral("%1"), QString::number(id)), valores), 1);
    EXPECT_EQ(ContasDivergentes(), 0);
  }
}

// The stages run on the same data and their counts build on each other: two cancelled lines after
// the first transfer, six after the second. A stage added or moved changes the numbers expected
// further down.
TEST_P(Operacoes, CancelamentoDosPares)
{
  auto* t = this;
  // With this flag on, a withdrawal from CX1 also gets a CPMF line, linked through IDCPMF. For the
  // transfer of 100 used here its reversal is worth 0.38.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET CPMFAUTOMATICO = 1 WHERE CODCXA = 'CX1'"), {});
  const P transferencia{V("TIPO", "3"), V("VALOR", "100"), V("CODCOLCXATRANSF", "1"), V("CODCXATRANSF", "CX2")};

  // a step that fails (the CPMF reversal dated on the closing date) leaves both legs as they were
  const int saque0 = t->Grava(transferencia);
  // Set after the transfer is saved, so only the cancelling meets the closing date. A date must be
  // later than the closing date, not equal to it: Dia() is 10/03/2025, both dates here are
  // 11/03/2025, and the reversal is refused.
  ParametrosPecuno()->DataFechamentoXCx = Serial(Dia().addDays(1));
  EXPECT_EQ(Falha([&] {
              TFiltroExtrato a;
              M->AbreExtrato(1, saque0, a);
              M->CancelaExtrato(M->qExtrato, QString(), Dia().addDays(1), true, -1, QString(), false, Dia());
            }),
            QStringLiteral("Erro no cancelamento do extrato. - A data do extrato (\"11/03/2025\") deve ser posterior "
                           "à data de fechamento do extrato (\"11/03/2025\")."));
  // Taken off again before the next stages, whose operations are dated Dia() and would otherwise
  // fall before the closing date.
  ParametrosPecuno()->DataFechamentoXCx = 0;
  EXPECT_EQ(t->Conta(QStringLiteral("COMPENSADO = 2 OR ESTORNADO = 1 OR TIPO = 14")), 0);
  EXPECT_EQ(ContasDivergentes(), 0);
  // The lines of a transfer point to each other and to their CPMF line. Clearing these links first
  // means that no row still refers to another one when the table is emptied.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FXCX SET IDXCXTRANSF = NULL, IDCPMF = NULL"), {});
  ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FXCX"), {});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET SALDOINSTANTANEO = 0, SALDONAOCOMPENSADO = 0"), {});

  // one leg of a transfer: both legs cancelled, the withdrawal's CPMF reversed
  const int saque = t->Grava(transferencia);
  const int deposito = Valor(QStringLiteral("SELECT IDXCXTRANSF FROM FXCX WHERE IDXCX = :1"), {saque}).toInt();
  const int cpmf = Valor(QStringLiteral("SELECT IDCPMF FROM FXCX WHERE IDXCX = :1"), {saque}).toInt();
  // If a link is missing the number reads as 0 and the checks below would look at no line at all,
  // so the test stops here.
  ASSERT_GT(deposito, 0);
  ASSERT_GT(cpmf, 0);
  // Cancels through the deposit leg, not the withdrawal that was saved, to show that the pair and
  // the CPMF are found from either side. The CPMF line itself is reversed, not cancelled: it keeps
  // COMPENSADO = 0 and gets a line of type 14.
  t->Cancela(deposito);
  EXPECT_EQ(t->Conta(QStringLiteral("COMPENSADO = 2 AND IDXCX IN (:1, :2)"), {saque, deposito}), 2);
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 14 AND VALOR = 0.38")), 1);
  EXPECT_EQ(t->Conta(QStringLiteral("IDXCX = :1 AND ESTORNADO = 1 AND COMPENSADO = 0"), {cpmf}), 1);
  EXPECT_EQ(ContasDivergentes(), 0);

  // a cancelled line again, and a pending line uncompensated: nothing changes
  const int linhas = Linhas();
  // Both calls return without an error and without writing. The CPMF line serves for the second
  // one because it was reversed but never compensated.
  EXPECT_EQ(Falha([&] { t->Cancela(deposito); }), QString());
  EXPECT_EQ(Falha([&] { M->DescompensaExtrato(1, cpmf); }), QString());
  EXPECT_EQ(Linhas(), linhas);
  EXPECT_EQ(t->Conta(QStringLiteral("COMPENSADO = 2")), 2);

  // a CPMF already reversed is cancelled with its reversing line
  const int saque2 = t->Grava(transferencia);
  const int cpmf2 = Valor(QStringLiteral("SELECT IDCPMF FROM FXCX WHERE IDXCX = :1"), {saque2}).toInt();
  t->Estorna(cpmf2, Dia());
  t->Cancela(saque2);
  // Two lines from the first transfer plus four from this one: withdrawal, deposit, CPMF and the
  // line that had reversed the CPMF.
  EXPECT_EQ(t->Conta(QStringLiteral("COMPENSADO = 2")), 6);
  EXPECT_EQ(ContasDivergentes(), 0);

  // a settlement line with its entry: refused with the check, reversed without it
  Lancamento(77, {"PAGREC", "STATUSLAN"}, {1, 1});
  const int baixa = t->Grava({V("TIPO", "5"), V("VALOR", "40")});
  // The link to the entry is set by SQL after saving, so the line becomes the settlement of entry
  // 77 without a real settlement having run.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FXCX SET IDLAN = 77 WHERE IDXCX = :1"), {baixa});
  EXPECT_EQ(Falha([&] { t->Cancela(baixa); }),
            QStringLiteral("Erro no cancelamento do extrato. - O lançamento de extrato ref: \"%1\" é referente à "
                           "baixa do lançamento ref: \"77\". Para cancelar este extrato cancele a baixa do "
                           "lançamento.")
                .arg(baixa));
  EXPECT_EQ(t->Conta(QStringLiteral("IDXCX = :1 AND COMPENSADO = 0 AND ESTORNADO = 0"), {baixa}), 1);
  // Without the check the line is not marked as cancelled: it stays at COMPENSADO = 0, gets
  // ESTORNADO = 1, and a line of type 9 worth -40 balances it.
  t->Cancela(baixa, false);
  EXPECT_EQ(t->Conta(QStringLiteral("IDXCX = :1 AND COMPENSADO = 0 AND ESTORNADO = 1"), {baixa}), 1);
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 9 AND VALOR = -40")), 1);
  EXPECT_EQ(ContasDivergentes(), 0);
}

TEST_P(Operacoes, ChequesDosLancamentos)
{
  auto* t = this;
  for (const char* f : {"F1", "F2", "F3"})
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, :1, "
                                    ":2, :3, 2)"),
                     {QString::fromLatin1(f), QStringLiteral("Fornecedor %1").arg(QString::fromLatin1(f)),
                      QString::fromLatin1(f)});
  const QDate hoje = PEDadosApp()->GetDataBase();
  int id = 1;
  // The suppliers are deliberately out of order, so that numbering by supplier differs from
  // numbering by entry. Entry 1 is F3 with 100, entry 2 is F1 with 200 and entry 3 is F2 with 300;
  // the cheques must then be 100 for F1, 101 for F2 and 102 for F3.
  for (const char* f : {"F3", "F1", "F2"}) {
    Lancamento(id,
               {"PAGREC", "STATUSLAN", "CODCOLCFO", "CODCFO", "VALORORIGINAL", "DATAEMISSAO", "DATAVENCIMENTO",
                "CODFILIAL", "HISTORICO", "NFOUDUP", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL"},
               {2, 0, 1, QString::fromLatin1(f), 100.0 * id, hoje.startOfDay(), hoje.startOfDay(), 1,
                QStringLiteral("Compra %1").arg(id), 0, 0, QStringLiteral("R$")});
    ++id;
  }
  // mode 30: one cheque per supplier, in supplier order; only the first takes the typed number
  QStringList gerados;
  // [HIS] and [NOM] are replaced for each cheque by the entry's history and the supplier's name,
  // so entry 2 gives "Pagto Compra 2 a Fornecedor F1".
  const P cheque{V("CODCOLCXA", "1"), V("CODCXA", "CX1"), V("NUMERODOCUMENTO", "100"),
                 V("HISTORICO", "Pagto [HIS] a [NOM]"), V("NOMINAL", "[NOM]")};
  t->Digita(cheque);
  t->Emite(30, gerados, {"1", "2", "3"});
  EXPECT_EQ(gerados.size(), 3);
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 7")), 3);
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 7 AND NUMERODOCUMENTO = '100' AND VALOR = -200 AND IDLAN = 2 AND "
                                    "NOMINAL = 'Fornecedor F1' AND HISTORICO = 'Pagto Compra 2 a Fornecedor F1'")),
            1);
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 7 AND NUMERODOCUMENTO = '101' AND VALOR = -300")), 1);
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 7 AND NUMERODOCUMENTO = '102' AND VALOR = -100")), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE STATUSEXTRATO = 7 AND IDXCX IS NOT NULL AND "
                                 "VALORCHEQUE = VALORORIGINAL")),
            3);
  // each entry points to its own cheque, numbered when it was written
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT X.IDXCX) FROM FLAN L, FXCX X WHERE X.CODCOLIGADA = "
                                 "L.CODCOLXCX AND X.IDXCX = L.IDXCX AND X.TIPO = 7 AND -X.VALOR = L.VALORORIGINAL")),
            3);
  // The account keeps the last number handed out, including those the module counted up itself
  // from the typed 100.
  EXPECT_EQ(Valor(QStringLiteral("SELECT ULTIMOCHEQUE FROM FCXA WHERE CODCXA = 'CX1'")).toString(),
            QStringLiteral("102"));
  EXPECT_EQ(ContasDivergentes(), 0);

  // a number already used on the account is refused, nothing written
  ParametrosPecuno()->PermitirChNumJaUtilizado = false;
  Lancamento(9,
             {"PAGREC", "STATUSLAN", "CODCOLCFO", "CODCFO", "VALORORIGINAL", "DATAEMISSAO", "DATAVENCIMENTO",
              "CODFILIAL", "NFOUDUP", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL"},
             {2, 0, 1, QStringLiteral("F1"), 10.0, hoje.startOfDay(), hoje.startOfDay(), 1, 0, 0,
              QStringLiteral("R$")});
  // Types the same cheque again, number 100 included, which the first of the three cheques already
  // holds.
  t->Digita(cheque);
  EXPECT_EQ(Falha([&] { t->Emite(20, gerados, {"9"}); }),
            QStringLiteral("Erro na geração do extrato/cheque. - Já existe o cheque de número \"100\" para a conta "
                           "caixa \"CX1\"."));
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 7")), 3);
  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSEXTRATO FROM FLAN WHERE IDLAN = 9")).toInt(), 0);

  // reversing a cheque whose entries no longer add up is refused; confirmed, it is reversed
  const int idCheque = Valor(QStringLiteral("SELECT IDXCX FROM FXCX WHERE NUMERODOCUMENTO = '102'")).toInt();
  // Cheque 102 pays entry 1 and is worth 100. With 90 recorded on the entry the two no longer
  // agree, which is what the reversal has to notice.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET VALORCHEQUE = 90 WHERE IDLAN = 1"), {});
  const int linhas = Linhas();
  // With no confirmation handler set, the question is raised as an error, and neither the lines
  // nor the entry change.
  EXPECT_EQ(Falha([&] { M->EstornaCheque(0, 1, QString(), hoje, idCheque); }),
            QStringLiteral("ATENÇÃO : Inconsistência nos dados. Cheque ref. \"%1\" não pode ser cancelado. O valor "
                           "do cheque não está conferindo com os lançamentos.")
                .arg(idCheque));
  EXPECT_EQ(Linhas(), linhas);
  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSEXTRATO FROM FLAN WHERE IDLAN = 1")).toInt(), 7);
  QString perguntado;
  // A handler that answers true lets the same reversal go on. It stores the question in a local
  // variable by reference, so it is removed right after the call.
  M->OnConfirmacao = [&](const QString& Mensagem) {
    perguntado = Mensagem;
    return true;
  };
  M->EstornaCheque(0, 1, QString(), hoje, idCheque);
  M->OnConfirmacao = nullptr;
  EXPECT_FALSE(perguntado.isEmpty());
  // The cheque of -100 is balanced by a line of type 10 worth 100: the cheque's own value counts,
  // not the 90 on the entry. The entry is freed for a new cheque.
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 10 AND VALOR = 100")), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDLAN = 1 AND STATUSEXTRATO = 0 AND IDXCX IS NULL "
                                 "AND NUMEROCHEQUE IS NULL")),
            1);
  EXPECT_EQ(ContasDivergentes(), 0);
}

TEST_P(Operacoes, EstornoDeBaixaSemExtrato)
{
  Lancamento(5, {"PAGREC", "STATUSLAN", "CODCXA", "CODCOLCXA", "CODFILIAL", "NUMERODOCUMENTO"},
             {1, 0, QStringLiteral("CX1"), 1, 1, QStringLiteral("D5")});
  Lancamento(6, {"PAGREC", "STATUSLAN", "CODCXA", "CODCOLCXA", "CODFILIAL", "NUMERODOCUMENTO"},
             {2, 0, QStringLiteral("CX1"), 1, 1, QStringLiteral("D6")});
  QStringList perguntas;
  // Answers no to the first question and yes from the second on: the list holds one text when the
  // first answer is given and two at the next.
  M->OnConfirmacao = [&](const QString& Mensagem) {
    perguntas << Mensagem;
    return perguntas.size() > 1;
  };
  // The refusal raises no error; the call simply returns and no line exists afterwards.
  M->EstornaBaixaSemExtrato(5, Currency(120));
  EXPECT_EQ(Linhas(), 0);
  M->EstornaBaixaSemExtrato(5, Currency(120));
  M->OnConfirmacao = nullptr;
  // Runs with no handler and still writes its line. Here a missing handler means going on, unlike
  // EstornaCheque, which refuses in that case.
  M->EstornaBaixaSemExtrato(6, Currency(120));
  EXPECT_EQ(perguntas.first(),
            QStringLiteral("ATENÇÃO : Inconsistência nos dados. O extrato referente a baixa do lançamento ref. \"5\" "
                           "não foi encontrado."));
  // The entry's PAGREC decides the direction: entry 5, with 1, gives type 9 and -120, while entry
  // 6, with 2, gives type 8 and +120.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE TIPO = 9 AND VALOR = -120 AND NUMERODOCUMENTO = "
                                 "'D5'")),
            1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE TIPO = 8 AND VALOR = 120")), 1);
  EXPECT_EQ(ContasDivergentes(), 0);
  EXPECT_EQ(Falha([&] { M->EstornaBaixaSemExtrato(99, Currency(1)); }), QStringLiteral("Lançamento não encontrado."));
}

TEST_P(Operacoes, EmissaoConsideraRestricaoCotacaoEConta)
{
  auto* t = this;
  ParametrosFinanceirosGuard guarda;
  // LeCotacaoMoeda is a replaceable function shared by the whole program. This local type keeps
  // the earlier one and puts it back at the end of the test, so the fixed quotation doesn't leak
  // into other tests.
  struct TCotacao {
    decltype(LeCotacaoMoeda) Antes = LeCotacaoMoeda;
    ~TCotacao() { LeCotacaoMoeda = Antes; }
  } cotacao;
  LeCotacaoMoeda = [](const QString& Moeda, const QDate&, int) { return Moeda == u"US$" ? 5.123456 : 0.0; };
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', 'Dólar', "
                                  "4)"),
                   {});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'F1', "
                                  "'Fornecedor F1', 'F1', 2)"),
                   {});
  const QDate hoje = PEDadosApp()->GetDataBase();
  for (int id : {1, 2})
    Lancamento(id,
               {"PAGREC", "STATUSLAN", "CODCOLCFO", "CODCFO", "VALORORIGINAL", "DATAEMISSAO", "DATAVENCIMENTO",
                "CODFILIAL", "NFOUDUP", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL"},
               {2, 0, 1, QStringLiteral("F1"), 100.0, hoje.startOfDay(), hoje.startOfDay(), 1, 0, 0,
                id == 1 ? QStringLiteral("US$") : QStringLiteral("R$")});
  // The position of the pairs matters: the loop below replaces the third one, index 2, to change
  // the cheque number.
  const P cheque{V("CODCOLCXA", "1"), V("CODCXA", "CX1"), V("NUMERODOCUMENTO", "500"), V("CODFILIAL", "1"),
                 V("DATA", hoje.toString(QStringLiteral("dd/MM/yyyy")))};
  QStringList gerados;

  // a restriction of the user on the statement that cannot be checked stops the issue
  QString usuario = QXSApplication()->GetCodUsuario();
  if (usuario.isEmpty())
    usuario = PlenorbQX()->CodUsuario;
  // Filter 99 is assigned to the user but is never created. The issue must stop when the
  // restriction can't be read, and must not carry on as if there were none.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, "
                                  ":1, 'FXCX', 99)"),
                   {usuario});
  ASSERT_EQ(RestrictionFilterId(QStringLiteral("FXCX")), 99);
  t->Digita(cheque);
  EXPECT_TRUE(
      Falha([&] { t->Emite(20, gerados, {"1"}); }).contains(QStringLiteral("O filtro de restrição 99 não existe.")));
  EXPECT_EQ(Linhas(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSEXTRATO FROM FLAN WHERE IDLAN = 1")).toInt(), 0);
  // Removed before the next part, since the assignment would stop every issue below as well.
  ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM GFILTROUSUARIO"), {});

  // a foreign-currency entry takes the day's quotation (four decimals, kept as an integer in the
  // currency's decimals) when linked currencies are used
  const struct {
    bool Vinculo;
    const char* Lancamento;
    const char* Numero;
    double Cotacao;
  } casos[] = {{true, "1", "500", 51235}, {false, "1", "501", 0}, {true, "2", "502", 0}};
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Numero);
    ParametrosPecuno()->UsarMoedaVinculoAdiantamento = c.Vinculo;
    // Entry 1 is used in two cases, so the marks of the earlier cheque are wiped from the entries
    // to let it be issued again. The cheque lines stay, which is why the expected count grows by
    // one each time.
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET STATUSEXTRATO = 0, IDXCX = NULL, VALORCHEQUE = 0"), {});
    P este = cheque;
    este[2] = V("NUMERODOCUMENTO", QString::fromLatin1(c.Numero));
    t->Digita(este);
    t->Emite(20, gerados, {QString::fromLatin1(c.Lancamento)});
    EXPECT_EQ(Linhas(), ++n);
    EXPECT_NEAR(Valor(QStringLiteral("SELECT COALESCE(COTACAOINCLUSAO, 0) FROM FXCX WHERE NUMERODOCUMENTO = :1"),
                      {QString::fromLatin1(c.Numero)})
                    .toDouble(),
                c.Cotacao, 0.00001);
  }
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 7")), 3);
  // the account of the last issue is kept for the next one
  EXPECT_EQ(PEUserSetup()->UltimaCxaCheque(), QStringLiteral("CX1"));
  EXPECT_EQ(PEUserSetup()->UltimaColCxaCheque(), 1);
  EXPECT_EQ(ContasDivergentes(), 0);
}

TEST_P(Operacoes, InclusaoEmContaDeOutraColigada)
{
  ParametrosFinanceirosGuard guarda;
  ParametrosPecuno()->UsarMutuo = true;
  ParametrosPecuno()->IntegracaoQXRatium = true;
  // The account sits under company 0 but names company 2 as its owner in CODCOLPROP, while the
  // calls below are made for company 1. The line must end up in the owner company.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, "
                                  "SALDONAOCOMPENSADO, CODCOLPROP) VALUES (0, 'CXM', 'Mútuo', 1, 0, 0, 2)"),
                   {});
  const P linha{V("CODCOLCXA", "0"), V("CODCXA", "CXM"),
                V("TIPO", "2"),      V("VALOR", "-50"),
                V("CODFILIAL", "1"), V("NUMERODOCUMENTO", "M1"),
                V("CONTABIL", "1"),  V("DATA", Dia().toString(QStringLiteral("dd/MM/yyyy")))};
  const QString base = QStringLiteral(
      "Erro na geração do extrato/cheque. - O extrato não foi gerado, pois a "
      "contabilização não foi efetuada.");
  // the line belongs to the owner company and has no branch there: without a handler it fails
  EXPECT_EQ(Falha([&] { M->IncluiExtrato(1, linha); }),
            base + QStringLiteral("\rO campo Filial não pode ficar vazio."));
  EXPECT_EQ(Linhas(), 0);
  // the handler is told why and may give up
  QStringList avisos;
  // V carries the reason in and the answer out: 2 gives up, and 1, used further down, tries to
  // save again.
  M->OnErroContabilizacao = [&](QVariant& V) {
    avisos << V.toString();
    V = 2;
  };
  EXPECT_EQ(Falha([&] { M->IncluiExtrato(1, linha); }), base);
  M->OnErroContabilizacao = nullptr;
  EXPECT_EQ(avisos, QStringList{QStringLiteral("O campo Filial não pode ficar vazio.")});
  EXPECT_EQ(Linhas(), 0);
  // a handler that gives the line the owner's branch, not accounted, has it written in the owner company
  if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 2 AND CODFILIAL = 1"), {}))
    ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (2, 1, 'Dona')"),
                     {});
  M->OnErroContabilizacao = [&](QVariant& V) {
    // The handler corrects the line in the module's own dataset. Post must come before the answer
    // 1, so that the new attempt finds the changes written to the dataset.
    TDataSet* d = M->qExtrato;
    d->Edit();
    d->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
    d->FieldByName(QStringLiteral("CONTABIL"))->SetAsInteger(0);
    d->Post();
    V = 1;
  };
  M->IncluiExtrato(1, linha);
  M->OnErroContabilizacao = nullptr;
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE CODCOLIGADA = 2 AND CODFILIAL = 1 AND "
                                 "NUMERODOCUMENTO = 'M1' AND VALOR = -50 AND CONTABIL = 0")),
            1);
  EXPECT_EQ(Moeda(QStringLiteral("SELECT SALDONAOCOMPENSADO FROM FCXA WHERE CODCXA = 'CXM'")), Currency(-50));
  // The accounting lines refer to the statement lines through IDXCX, so they are deleted first.
  ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FXCXCONT"), {});
  ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FXCX"), {});
  // an account of the session's company is written as usual
  M->IncluiExtrato(1, {V("CODCOLCXA", "1"), V("CODCXA", "CX1"), V("TIPO", "2"), V("VALOR", "-50"), V("CODFILIAL", "1"),
                       V("NUMERODOCUMENTO", "M2"), V("CONTABIL", "0"),
                       V("DATA", Dia().toString(QStringLiteral("dd/MM/yyyy")))});
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODCOLIGADA FROM FXCX WHERE NUMERODOCUMENTO = 'M2'")).toInt(), 1);
  EXPECT_EQ(ContasDivergentes(), 0);
}

TEST_P(Operacoes, CancelamentoDeLinhaExportadaEstornaContabilidade)
{
  ParametrosPecuno()->NumCasasDecimais = 2;
  // Saved as not accounted, so saving builds no accounting of its own. The statements below then
  // mark the line as accounted and exported and give it a known pair of lines.
  const int id = Grava({V("TIPO", "1"), V("VALOR", "100"), V("CONTABIL", "0")});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FXCX SET CONTABIL = 1, STATUSEXPORTACAO = 1 WHERE IDXCX = :1"), {id});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '0'), (1, "
                                  "'2.1', '0')"),
                   {});
  // Two lines of 100, one of TIPO 1 and one of TIPO 2, on different accounts. The balanced pair
  // makes the expected debit total of the reversal exactly 100.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FXCXCONT (CODCOLIGADA, IDXCXCONT, IDXCX, TIPO, VALOR, CODFILIAL, "
                                  "CODCOLCONTA, CODCONTA) VALUES (1, 901, :1, 1, 100, 1, 1, '1.1'), (1, 902, :2, 2, "
                                  "100, 1, 1, '2.1')"),
                   {id, id});
  // the exported accounting is reversed in a new batch, the line's own lines dropped
  TFiltroExtrato a;
  M->AbreExtrato(1, id, a);
  M->CancelaExtrato(M->qExtrato, QString(), Dia(), true, -1, QStringLiteral("Estorno do caixa"), false, Dia());
  EXPECT_EQ(Conta(QStringLiteral("IDXCX = :1 AND COMPENSADO = 2 AND STATUSEXPORTACAO = 0 AND CONTABIL = 3"), {id}), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCXCONT WHERE IDXCX = :1"), {id}).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CLOTE")).toInt(), 1);
  // How many rows the batch is split into is left open; the debit total checked next is what must
  // be right.
  EXPECT_GE(Valor(QStringLiteral("SELECT COUNT(*) FROM CLCTLOTE")).toInt(), 1);
  EXPECT_EQ(Moeda(QStringLiteral("SELECT SUM(VALOR) FROM CLCTLOTE WHERE DEBITO IS NOT NULL")), Currency(100));
  EXPECT_EQ(ContasDivergentes(), 0);
}

TEST_P(Operacoes, ChequeDeLancamentoBaixadoUsaALinhaDaBaixa)
{
  // Lets a cheque be issued for an entry that is already settled, like the one below with
  // STATUSLAN 1.
  ParametrosPecuno()->UsarChqLanBaixado = true;
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'F1', "
                                  "'Fornecedor F1', 'F1', 2)"),
                   {});
  const QDate hoje = PEDadosApp()->GetDataBase();
  const int linha = Grava({V("TIPO", "6"), V("VALOR", "-100"), V("NUMERODOCUMENTO", "B7")});
  // The entry points to the saved line through IDXCX and CODCOLXCX. This link is how the issue
  // finds the settlement's line to turn into the cheque.
  Lancamento(7,
             {"PAGREC", "STATUSLAN", "CODCOLCFO", "CODCFO", "VALORORIGINAL", "VALORBAIXADO", "DATAEMISSAO",
              "DATAVENCIMENTO", "DATABAIXA", "CODFILIAL", "NFOUDUP", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL",
              "HISTORICO", "IDXCX", "CODCOLXCX", "CODCXA", "CODCOLCXA"},
             {2, 1, 1, QStringLiteral("F1"), 100.0, 100.0, hoje.startOfDay(), hoje.startOfDay(), Dia().startOfDay(), 1,
              0, 0, QStringLiteral("R$"), QStringLiteral("Compra 7"), linha, 1, QStringLiteral("CX1"), 1});
  const int linhas = Linhas();
  QStringList gerados;
  Digita({V("CODCOLCXA", "1"), V("CODCXA", "CX1"), V("NUMERODOCUMENTO", "300"), V("NOMINAL", "[NOM]"),
          V("HISTORICO", "Cheque [HIS]")});
  Emite(20, gerados, {"7"});
  // no new line: the settlement's line becomes the cheque, its value and account kept
  EXPECT_EQ(Linhas(), linhas);
  EXPECT_EQ(Conta(QStringLiteral("IDXCX = :1 AND TIPO = 7 AND NUMERODOCUMENTO = '300' AND VALOR = -100 AND CODCXA = "
                                 "'CX1' AND NOMINAL = 'Fornecedor F1' AND HISTORICO = 'Cheque Compra 7'"),
                  {linha}),
            1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDLAN = 7 AND STATUSEXTRATO = 7 AND NUMEROCHEQUE = "
                                 "'300' AND IDXCX = :1"),
                  {linha})
                .toInt(),
            1);
  EXPECT_EQ(ContasDivergentes(), 0);
}

// A partial cheque keeps its typed value; the next cheque of the entry is worth what the entry
// still owes, and takes the typed complement. Without the user's choice the account of the
// issue is not kept.
TEST_P(Operacoes, ChequeDoRestanteComComplemento)
{
  auto* t = this;
  ParametrosPecuno()->DesvinculaBxComp = true;
  // Declared before the first issue, so it remembers the user's choice before the test switches it
  // off.
  ContaChequeGuard conta;
  // Adds the field to the statement's complement; both the complement buffer and the FXCXCOMPL
  // query below depend on it.
  CampoComplementarExtrato(QStringLiteral("OBSCHEQUE"));
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'F1', "
                                  "'Fornecedor F1', 'F1', 2)"),
                   {});
  const QDate hoje = PEDadosApp()->GetDataBase();
  Lancamento(1,
             {"PAGREC", "STATUSLAN", "CODCOLCFO", "CODCFO", "VALORORIGINAL", "DATAEMISSAO", "DATAVENCIMENTO",
              "CODFILIAL", "NFOUDUP", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL"},
             {2, 0, 1, QStringLiteral("F1"), 100.0, hoje.startOfDay(), hoje.startOfDay(), 1, 0, 0,
              QStringLiteral("R$")});
  QStringList gerados;
  t->Digita({V("CODCOLCXA", "1"), V("CODCXA", "CX1"), V("NUMERODOCUMENTO", "200"), V("VALOR", "40")});
  t->Emite(20, gerados, {"1"}, true);
  EXPECT_EQ(PEUserSetup()->UltimaCxaCheque(), QStringLiteral("CX1"));

  conta.Guarda(false);
  // The typed 100 is not what gets written: 40 of the entry is already covered by cheque 200, so
  // cheque 201 is worth 60.
  t->Digita({V("CODCOLCXA", "1"), V("CODCXA", "CX1"), V("NUMERODOCUMENTO", "201"), V("VALOR", "100")});
  TDataSet* complemento = M->ChequeComplAux();
  if (complemento->State() != dsEdit && complemento->State() != dsInsert)
    complemento->Edit();
  // Typed after Digita, which fills only the cheque buffer; the complement has a buffer of its
  // own.
  complemento->FieldByName(QStringLiteral("OBSCHEQUE"))->SetAsString(QStringLiteral("Saldo"));
  t->Emite(20, gerados, {"1"});
  // The same list went through both issues and holds a single item, so it does not add up the
  // cheques of earlier calls.
  EXPECT_EQ(gerados.size(), 1);
  EXPECT_EQ(t->Conta(QStringLiteral("TIPO = 7 AND NUMERODOCUMENTO = '200' AND VALOR = -40")), 1);
  const int id = Valor(QStringLiteral("SELECT IDXCX FROM FXCX WHERE TIPO = 7 AND NUMERODOCUMENTO = '201' AND VALOR = "
                                      "-60"))
                     .toInt();
  ASSERT_GT(id, 0);
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT OBSCHEQUE FROM FXCXCOMPL WHERE CODCOLIGADA = 1 AND IDXCX = :1"), {id}).toString(),
      QStringLiteral("Saldo"));
  // Only the second cheque had a complement typed, so the first one must have no row here.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCXCOMPL")).toInt(), 1);
  // The entry adds up both cheques, 40 + 60 = 100, stays marked as having had a partial one, and
  // points to the latest cheque.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDLAN = 1 AND STATUSEXTRATO = 7 AND VALORCHEQUE = "
                                 "100 AND TEMCHEQUEPARCIAL = 1 AND IDXCX = :1"),
                  {id})
                .toInt(),
            1);
  // The first issue had kept CX1. With the choice off, the second one leaves an empty account and
  // company 0, not the older values.
  EXPECT_EQ(PEUserSetup()->UltimaCxaCheque(), QString());
  EXPECT_EQ(PEUserSetup()->UltimaColCxaCheque(), 0);
  EXPECT_EQ(ContasDivergentes(), 0);
}

// An accounting failure of a cheque that the handler mends: the retried save writes the cheque
// with the complement typed for it.
TEST_P(Operacoes, ComplementoDoChequeAposCorrecaoContabil)
{
  auto* t = this;
  ParametrosFinanceirosGuard guarda;
  ParametrosPecuno()->IntegracaoQXRatium = true;
  CampoComplementarExtrato(QStringLiteral("OBSCHEQUE"));
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'F1', "
                                  "'Fornecedor F1', 'F1', 2)"),
                   {});
  const QDate hoje = PEDadosApp()->GetDataBase();
  Lancamento(1,
             {"PAGREC", "STATUSLAN", "CODCOLCFO", "CODCFO", "VALORORIGINAL", "DATAEMISSAO", "DATAVENCIMENTO",
              "CODFILIAL", "NFOUDUP", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL"},
             {2, 0, 1, QStringLiteral("F1"), 100.0, hoje.startOfDay(), hoje.startOfDay(), 1, 0, 1,
              QStringLiteral("R$")});
  // the account has no accounting defaults: the accounted cheque is refused until the handler
  // takes its accounting off
  QStringList avisos;
  // Takes the line out of accounting and asks for another attempt. Without the change to CONTABIL
  // the retry would meet the same failure.
  M->OnErroContabilizacao = [&](QVariant& V) {
    avisos << V.toString();
    TDataSet* d = M->qExtrato;
    d->Edit();
    d->FieldByName(QStringLiteral("CONTABIL"))->SetAsInteger(0);
    d->Post();
    V = 1;
  };
  t->Digita({V("CODCOLCXA", "1"), V("CODCXA", "CX1"), V("NUMERODOCUMENTO", "300"), V("CONTABIL", "1")});
  TDataSet* complemento = M->ChequeComplAux();
  if (complemento->State() != dsEdit && complemento->State() != dsInsert)
    complemento->Edit();
  complemento->FieldByName(QStringLiteral("OBSCHEQUE"))->SetAsString(QStringLiteral("Revisado"));
  QStringList gerados;
  t->Emite(20, gerados, {"1"});
  M->OnErroContabilizacao = nullptr;
  // Exactly one warning shows that the retry went through the first time. The ASSERT also protects
  // the call to first() below, which needs a list that isn't empty.
  ASSERT_EQ(avisos.size(), 1);
  EXPECT_TRUE(avisos.first().startsWith(QStringLiteral("A contabilidade do extrato ref.")))
      << avisos.first().toStdString();
  const int id =
      Valor(QStringLiteral("SELECT IDXCX FROM FXCX WHERE TIPO = 7 AND NUMERODOCUMENTO = '300' AND CONTABIL = 0"))
          .toInt();
  ASSERT_GT(id, 0);
  // The complement must survive the failed first attempt: it has to be written under the number of
  // the line that was finally saved.
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT OBSCHEQUE FROM FXCXCOMPL WHERE CODCOLIGADA = 1 AND IDXCX = :1"), {id}).toString(),
      QStringLiteral("Revisado"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDLAN = 1 AND IDXCX = :1"), {id}).toInt(), 1);
  EXPECT_EQ(ContasDivergentes(), 0);
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, which this
// macro does for the whole fixture.
QX_INSTANTIATE_DB_TEST(Operacoes);

}  // namespace
