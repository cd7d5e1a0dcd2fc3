/*
 * Checks when a financial entry gets a Portuguese journal, how the journal code and its sequence
 * are obtained, and when several entries may share one sequence. TPEDiarioPTG reaches the journal
 * helpers through two replaceable global functions, which the tests swap for lambdas that echo
 * their arguments. The code from GeraDiarioLan is then handed to GeraSeqDiarioLan, so the calls go
 * in that order. Rows come from in-memory datasets, while parameters come from global objects and
 * from CPARAM.
 */
#include "LancamentoContabilFixture.h"
#include <gtest/gtest.h>

// Journals of financial entries in the Portuguese edition.
class DiarioContabilFin : public LancamentoContabil {
protected:
  void SetUp() override
  {
    LancamentoContabil::SetUp();
    Exec("UPDATE GPARAMS SET PAIS = 'PTG'");
  }
  void TearDown() override
  {
    // The two functions are global and the lambdas would otherwise stay in place for later tests.
    // Restoring them here also covers a test that stopped at a failed assertion.
    ObtemDiarioPTG = DiarioPTGPadrao;
    GeraSequencialDiarioPTG = SequencialDiarioPTGPadrao;
    LancamentoContabil::TearDown();
  }
  // Entries settled together: (IDLAN, PAGREC, branch, accounting date).
  std::unique_ptr<TClientDataSet> Lancamentos(const std::vector<std::tuple<int, int, int, QDate>>& Linhas)
  {
    // Lancamento leaves one row in the dataset; deleting it keeps just the columns, and the list
    // below supplies the rows.
    auto d = Lancamento({});
    d->Delete();
    for (const auto& [id, pagrec, filial, data] : Linhas) {
      d->Append();
      d->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
      d->FieldByName(QStringLiteral("IDLAN"))->SetAsInteger(id);
      d->FieldByName(QStringLiteral("PAGREC"))->SetAsInteger(pagrec);
      d->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(filial);
      d->FieldByName(QStringLiteral("DATACONTABILIZ"))->SetAsDateTime(QDateTime(data, QTime()));
      // The settlement date is the accounting date plus IDLAN days. Entries 1 and 2 accounted on 1
      // April are thus settled on 2 and 3 April, so the "same date" case can pass only if
      // settlement dates are not compared.
      d->FieldByName(QStringLiteral("DATABAIXA"))->SetAsDateTime(QDateTime(data.addDays(id), QTime()));
      d->Post();
    }
    return d;
  }
};

// Which entries and settlements get a journal.
TEST_P(DiarioContabilFin, JournalOnlyForAccountedOperations)
{
  struct Caso {
    // Operation 4 gives a journal for type 1 and none for type 2. Operation 3 accepts types 1 and
    // 2 but not 3, and refuses status 2. Operation 0 gets none.
    int Operacao, TipoContabil, Status;
    double Baixado;
    // Null means no return. With return 44, a settlement loses its journal when P160 is 1 and
    // keeps it when P160 is 0.
    QVariant Devolucao;
    int P160;
    // P177 matters for a settled value of zero: on, the settlement gets no journal; off, it gets
    // one.
    bool P177, Esperado;
  } const casos[] = {
      {4, 1, 0, 0, {}, 0, false, true},  {4, 2, 1, 5, {}, 0, false, false}, {3, 1, 1, 5, {}, 0, false, true},
      {3, 2, 3, 5, {}, 0, false, true},  {3, 1, 2, 5, {}, 0, false, false}, {3, 1, 1, 5, 44, 1, false, false},
      {3, 1, 1, 5, 44, 0, false, true},  {3, 1, 1, 0, {}, 0, true, false},  {3, 1, 1, 0, {}, 0, false, true},
      {3, 3, 1, 5, {}, 0, false, false}, {0, 1, 1, 5, {}, 0, false, false},
  };
  // One object serves all the cases while the parameters change under it, so DiarioAplicavel has
  // to go by their values at the time of the call.
  TPEDiarioPTG diario;
  for (const Caso& c : casos) {
    ParametrosPecuno()->TipoContabilizDevol = c.P160;
    ParametrosPecuno()->NaoContBxZero = c.P177;
    auto lan = Lancamento({{"IDLAN", 10},
                           {"TIPOCONTABILLAN", c.TipoContabil},
                           {"STATUSLAN", c.Status},
                           {"VALORBAIXADO", c.Baixado},
                           {"IDDEVOLUCAO", c.Devolucao}});
    EXPECT_EQ(diario.DiarioAplicavel(lan.get(), c.Operacao), c.Esperado)
        << c.Operacao << " " << c.TipoContabil << "/" << c.Status << " 160=" << c.P160 << " 177=" << c.P177;
  }

  // the journal and sequence of an inclusion come from the journal helper
  auto lan = Lancamento({{"IDLAN", 10}, {"TIPOCONTABILLAN", 1}, {"CODFILIAL", 2}, {"CODCXA", QStringLiteral("CX")}});
  QString codigo, seq;
  // The last argument is the accounting event. Zero counts as not filled in, and the reason
  // follows the general message after a carriage return.
  EXPECT_EQ(Erro([&] { diario.GeraDiarioLan(lan.get(), 4, codigo, 0); }),
            QStringLiteral(
                "Não foi possível gerar o diário para o lançamento: 10\rO evento contábil não está preenchido."));
  // the posting journals refuse an event without journal
  EXPECT_EQ(Erro([&] { diario.GeraDiarioLan(lan.get(), 4, codigo, 3); }),
            QStringLiteral("Diário não especificado no evento contábil!"));
  // An empty code from the helper is an error as well, this time without a reason after the
  // message.
  ObtemDiarioPTG = [](int, int, const QVariant&, const QString&) { return QString(); };
  EXPECT_EQ(Erro([&] { diario.GeraDiarioLan(lan.get(), 4, codigo, 3); }),
            QStringLiteral("Não foi possível gerar o diário para o lançamento: 10"));
  // Echoes company, event and cash account, so company 1, event 3 and CX give "D1-3-CX".
  ObtemDiarioPTG = [](int Col, int Evento, const QVariant&, const QString& Cxa) {
    return QStringLiteral("D%1-%2-%3").arg(Col).arg(Evento).arg(Cxa);
  };
  GeraSequencialDiarioPTG = [](int, const QString& Diario, int Id, const QString& Processo, const QString& Sistema,
                               int Filial, const QDate&) {
    return QStringLiteral("%1/%2/%3/%4/%5").arg(Diario).arg(Id).arg(Processo, Sistema).arg(Filial);
  };
  diario.GeraDiarioLan(lan.get(), 4, codigo, 3);
  EXPECT_EQ(codigo, QStringLiteral("D1-3-CX"));
  // Uses the code obtained just above. The expected text shows what reaches the helper: journal,
  // entry 10, process name, system F and branch 2.
  diario.GeraSeqDiarioLan(lan.get(), 4, seq, QDate(2026, 4, 1), codigo);
  EXPECT_EQ(seq, QStringLiteral("D1-3-CX/10/Contabilização de lançamentos financeiros/F/2"));
}

// Entries settled together share one sequence only on one branch (when numbered by
// branch) and one accounting date (unless the option's date is not the entry's).
TEST_P(DiarioContabilFin, SharedSequenceOnlyUnderItsConditions)
{
  const QDate d1(2026, 4, 1), d2(2026, 4, 2);
  struct Caso {
    const char* Nome;
    bool PorFilial;
    int Opcao;
    std::vector<std::tuple<int, int, int, QDate>> Lans;
    const char* Erro;
  } const casos[] = {
      {"branches, not by branch", false, 7, {{1, 2, 1, d1}, {2, 2, 2, d1}}, nullptr},
      {"branches, by branch",
       true,
       7,
       {{1, 2, 1, d1}, {2, 2, 2, d1}},
       "Não é possível gerar seqüencial único, pois existem lançamentos em filiais diferentes."},
      {"dates",
       false,
       7,
       {{1, 2, 1, d1}, {2, 2, 1, d2}},
       "Não é possível gerar seqüencial único, pois existem lançamentos com datas de contabilização diferentes."},
      {"same date", true, 7, {{1, 2, 1, d1}, {2, 2, 1, d1}, {3, 2, 1, d1}}, nullptr},
      {"settlement date option", false, 2, {{1, 2, 1, d1}, {2, 2, 1, d2}}, nullptr},
      {"receivables use 378",
       false,
       0,
       {{1, 1, 1, d1}, {2, 1, 1, d2}},
       "Não é possível gerar seqüencial único, pois existem lançamentos com datas de contabilização diferentes."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The previous case left its own row for parameter 106, so it is removed before the new value
    // goes in.
    Exec("DELETE FROM CPARAM WHERE ID = 106");
    Exec("INSERT INTO CPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 106, :1)", {c.PorFilial ? 1 : 0});
    ParametrosPecuno()->DataContabBx = c.Opcao;
    // Stays at 7 for every case. The receivables case has PAGREC 1 and is refused although its own
    // option is 0, which shows that this parameter decides there.
    ParametrosPecuno()->DataContabBxRec = 7;
    // Made anew for each case, after the parameters and the CPARAM row are in place.
    TPEDiarioPTG diario;
    EXPECT_EQ(diario.PorFilial(), c.PorFilial);
    auto lans = Lancamentos(c.Lans);
    // Puts the cursor on the last row. The entries are numbered from 1, so IDLAN equals the number
    // of rows there, and the check after the call proves that the cursor came back.
    lans->Last();
    EXPECT_EQ(Erro([&] { diario.ConfereSequencialUnico(lans.get()); }), c.Erro ? QString::fromUtf8(c.Erro) : QString());
    EXPECT_EQ(lans->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), int(c.Lans.size()));
  }

  // only the entries of the list are compared
  ParametrosPecuno()->DataContabBx = 7;
  TPEDiarioPTG diario;
  // Entry 2 is the only one dated 2 April: the list 1 and 3 passes, the list 3 and 2 does not.
  auto lans = Lancamentos({{1, 2, 1, d1}, {2, 2, 1, d2}, {3, 2, 1, d1}});
  EXPECT_EQ(Erro([&] { diario.ConfereSequencialUnicoLista(lans.get(), {"1", "3"}); }), QString());
  EXPECT_FALSE(Erro([&] { diario.ConfereSequencialUnicoLista(lans.get(), {"3", "2"}); }).isEmpty());
}

QX_INSTANTIATE_DB_TEST(DiarioContabilFin);
