/*
 * Reverses exported accounting entries through GravaLoteContabilFinanceiro and reads back the
 * batch header, the lines and the apportionments written to the database. Most tests go through
 * Estorna, which reverses the fixture's entry into a new or a given batch, and then turn the rows
 * into short texts with LinhasLote and RateiosLote. Further tests cover plug-in events, the
 * closing date dialog, a cash movement with its own tables, and Portuguese journals. The system
 * code, the country, the sequence function and the plug-in commands are global, so each change to
 * them is undone afterwards.
 */
#include "LancamentoContabilFixture.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "UiScript.h"
#include <gtest/gtest.h>

// Entry 10 of company 1, exported: debit 1.1 (reversed on 1.9, apportioned) and credit
// 2.1 (reversed on itself), reversed by the financial module ("F").
class EstornoContabilFin : public LancamentoContabil {
protected:
  void SetUp() override
  {
    LancamentoContabil::SetUp();
    // The system code is global, so the old one is kept for TearDown. The code F set next is
    // expected later as the application of the batch.
    Sistema = PlenorbQX()->CodSistema;
    PlenorbQX()->CodSistema = QStringLiteral("F");
    ParametrosPecuno()->NumCasasDecimais = 2;
    // 1.1 has 1.9 as its reversal account. The reversal account of 2.1 holds only blanks, which
    // has to count as none, so 2.1 is reversed on itself.
    Exec(
        "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO, CODCOLCONTAESTORNO, CONTAESTORNO) VALUES (1, '1.1', '1', "
        "1, '1.9'), (1, '1.9', '1', NULL, NULL), (1, '2.1', '0', 1, '  ')");
    // The two rows, 60 and 40, make up the debit of 100 and are expected again on the reversal
    // account.
    Exec(
        "INSERT INTO FLANRAT (CODCOLIGADA, IDLANCONT, IDLAN, TIPO, INCOUBX, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
        "CODCONTAGER, VALOR) VALUES (1, 1, 10, 1, 4, 1, '1.1', 1, 'G1', 60), (1, 1, 10, 1, 4, 1, '1.1', 1, 'G2', 40)");
    Lan = Lancamento({{"IDLAN", 10}, {"CODFILIAL", 1}, {"NUMEROCONTABIL", QStringLiteral("N10")}});
    Debito = Linhas();
    Credito = Linhas();
    NovaLinha(Debito.get(), 1, 10, 1, 4, "1.1", 100);
    NovaLinha(Credito.get(), 2, 10, 2, 4, "2.1", 100);
  }
  void TearDown() override
  {
    PlenorbQX()->CodSistema = Sistema;
    LancamentoContabil::TearDown();
  }
  // A Lote of 0 asks for a new batch. GravaLoteContabilFinanceiro puts the number it used into the
  // variable, and that number is returned. UmPar asks for a debit and a credit to be joined in one
  // line.
  int Estorna(int Lote, bool UmPar, const QDate& Data = QDate(2026, 4, 5))
  {
    // An earlier reversal may have left the cursors at the end, so both sides are rewound before
    // each run.
    Debito->First();
    Credito->First();
    GravaLoteContabilFinanceiro(Lan.get(), Debito.get(), 4, okLancamento, Data, Lote, QString(), Credito.get(), UmPar);
    return Lote;
  }
  // "DEBITO/CREDITO/PARTIDA=VALOR" of the batch's lines, by entry number.
  QStringList LinhasLote(int Lote)
  {
    QStringList r;
    // The text goes on with INTEGRACHAVE and DOCUMENTO after the value, as in "2.1/1.9/=100 EI10
    // N10". A null account shows as nothing between the slashes.
    auto q = OpenSQLQueryDB(Db,
                            "SELECT DEBITO, CREDITO, PARTIDA, VALOR, INTEGRACHAVE, DOCUMENTO FROM CLCTLOTE WHERE "
                            "CODLOTE = :1 ORDER BY LCTREF",
                            {Lote});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1/%2/%3=%4 %5 %6")
               .arg(q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString(),
                    q->Fields(3)->AsCurrency().ToString(), q->Fields(4)->AsString(), q->Fields(5)->AsString());
    return r;
  }
  // Gives account, managerial account, debit and credit for each apportionment. A null value
  // leaves its letter bare: "1.9 G1 D C60" has no debit and a credit of 60.
  QStringList RateiosLote(int Lote)
  {
    QStringList r;
    auto q = OpenSQLQueryDB(Db,
                            "SELECT CODCONTA, CODGERENCIAL, VLRDEBITO, VLRCREDITO FROM CRATEIOLC WHERE CODLOTE = :1 "
                            "ORDER BY LCTREF, CODGERENCIAL",
                            {Lote});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1 %2 D%3 C%4")
               .arg(q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString(),
                    q->Fields(3)->AsCurrency().ToString());
    return r;
  }
  // The column name is pasted into the SQL text, because a bound parameter can stand only for a
  // value. The batch is looked up in company 1 only.
  QVariant Lote(int Codigo, const char* Coluna)
  {
    return Valor(
        QStringLiteral("SELECT %1 FROM CLOTE WHERE CODCOLIGADA = 1 AND CODLOTE = :1").arg(QLatin1String(Coluna)),
        {Codigo});
  }

  QString Sistema;
  std::unique_ptr<TClientDataSet> Lan, Debito, Credito;
};

// One pair gives one two-sided line on the reversal accounts; without pairing, two
// one-sided lines; the batch grows by the document's value either way. New numbers never
// fall on rows already there.
TEST_P(EstornoContabilFin, PairedAndOneSidedLines)
{
  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, INTEGRAAPLICACAO) VALUES (1, 7, 'C')");
  Exec("INSERT INTO CLCTLOTE (CODCOLIGADA, LCTREF, CODLOTE, VALOR) VALUES (1, 50, 7, 1)");
  const int par = Estorna(0, true);
  EXPECT_EQ(par, 8);
  // The sides swap: the debit on 1.1 comes back as a credit on 1.9, and the credit on 2.1 as a
  // debit on 2.1.
  EXPECT_EQ(LinhasLote(par), QStringList{"2.1/1.9/=100 EI10 N10"});
  EXPECT_EQ(Valor("SELECT LCTREF FROM CLCTLOTE WHERE CODLOTE = :1", {par}).toInt(), 51);
  // The apportionments move to 1.9 and change sides with their line, from debit to credit.
  EXPECT_EQ(RateiosLote(par), (QStringList{"1.9 G1 D C60", "1.9 G2 D C40"}));
  EXPECT_EQ(Currency(Lote(par, "VALOR").toDouble()).ToString(), QStringLiteral("100"));
  EXPECT_EQ(Lote(par, "DESCRICAO").toString(),
            QStringLiteral("Estorno da inclusão do lançamento ref \"10\" do QX Pecuno"));
  EXPECT_EQ(Lote(par, "INTEGRAAPLICACAO").toString(), QStringLiteral("F"));
  EXPECT_TRUE(
      Valor("SELECT COMPLEMENTO FROM CLCTLOTE WHERE CODLOTE = :1", {par}).toString().startsWith(u"Estorno de: "));

  // a zero line is neither written nor apportioned
  NovaLinha(Debito.get(), 3, 10, 1, 4, "1.1", 0);
  // Debito now holds the line of 100 and the line of zero, yet only one line comes out for that
  // side.
  const int separadas = Estorna(0, false);
  EXPECT_EQ(separadas, 9);
  EXPECT_EQ(LinhasLote(separadas), (QStringList{"/1.9/=100 EI10 N10", "2.1//=100 EI10 N10"}));
  EXPECT_EQ(RateiosLote(separadas), (QStringList{"1.9 G1 D C60", "1.9 G2 D C40"}));
  // Two one-sided lines of 100 still add 100 to the batch, not 200.
  EXPECT_EQ(Currency(Lote(separadas, "VALOR").toDouble()).ToString(), QStringLiteral("100"));
}

// Every column of the lines and apportionments a reversal writes, its batch and line numbers
// counted from the first; with a plug-in watching each line before it is written, the same rows,
// and what the plug-in changes in the line is what is written.
TEST_P(EstornoContabilFin, RowsWrittenWithAndWithoutPlugin)
{
  // each row as NAME=value, line numbers counted from the batch's first
  const auto textos = [](TDataSet* q, int Primeira, QStringList& r) {
    // Reads the dataset to its end and appends to r, so that lines and apportionments can be
    // gathered in one list.
    for (; !q->Eof(); q->Next()) {
      QStringList c;
      for (int i = 0; i < q->FieldCount(); ++i) {
        TField* f = q->Fields(i);
        const QString nome = f->FieldName.toUpper();
        c << nome + u'=' +
                 (f->IsNull()                                   ? QStringLiteral("null")
                  : nome == u"LCTREF"                           ? QString::number(f->AsInteger() - Primeira)
                  : nome == u"CODLOTE"                          ? QStringLiteral("lote")
                  : nome == u"VALOR" || nome.startsWith(u"VLR") ? f->AsCurrency().ToString()
                  : nome.startsWith(u"DATA")                    ? f->AsDateTime().date().toString(Qt::ISODate)
                                                                : f->AsString());
      }
      r << c.join(u' ');
    }
  };
  const auto linhas = [&](int Lote) {
    QStringList r;
    // Selecting every column brings each of them into the comparison, without a list to keep up to
    // date.
    auto q = OpenSQLQueryDB(Db, "SELECT * FROM CLCTLOTE WHERE CODLOTE = :1 ORDER BY LCTREF", {Lote});
    // The first line number is the base for the apportionments too, so their offset still points
    // at their line. An empty batch uses 0.
    const int primeira = q->Eof() ? 0 : q->FieldByName(QStringLiteral("LCTREF"))->AsInteger();
    textos(q.get(), primeira, r);
    auto rat = OpenSQLQueryDB(Db, "SELECT * FROM CRATEIOLC WHERE CODLOTE = :1 ORDER BY LCTREF, CODGERENCIAL", {Lote});
    textos(rat.get(), primeira, r);
    return r;
  };
  // Four rows are expected, two lines followed by two apportionments; the checks below index them
  // in that order.
  const QStringList semPlugin = linhas(Estorna(0, false));
  ASSERT_EQ(semPlugin.size(), 4);
  // A one-sided line keeps the company of the empty side and leaves only the account null.
  EXPECT_TRUE(
      semPlugin.at(0).contains(u"LCTREF=0 CODLOTE=lote CODFILIAL=1 DATA=2026-04-05 DATA2=2026-04-05 "
                               "CODCOLDEBITO=1 DEBITO=null CODCOLCREDITO=1 CREDITO=1.9 CODCOLPARTIDA=1 "
                               "PARTIDA=null VALOR=100"))
      << semPlugin.at(0).toStdString();
  EXPECT_TRUE(semPlugin.at(0).contains(u"INTEGRAAPLICACAO=F INTEGRACHAVE=EI10")) << semPlugin.at(0).toStdString();
  EXPECT_TRUE(
      semPlugin.at(1).contains(u"LCTREF=1 CODLOTE=lote CODFILIAL=1 DATA=2026-04-05 DATA2=2026-04-05 "
                               "CODCOLDEBITO=1 DEBITO=2.1 CODCOLCREDITO=1 CREDITO=null"))
      << semPlugin.at(1).toStdString();
  // Offset 0 ties the apportionment to the first line, the credit on 1.9.
  EXPECT_TRUE(semPlugin.at(2).contains(u"LCTREF=0 DATA=2026-04-05 CODCOLCONTA=1 CODCONTA=1.9"))
      << semPlugin.at(2).toStdString();

  int vistas = 0;
  QString debitoVisto;
  // Registers a command for the event that comes before a reversal line is written, and withdraws
  // it when the scope ends, so the lambdas cannot be called after their captured variables are
  // gone.
  struct TComando {
    explicit TComando(const TNotifyEvent& Acao)
    {
      // The owner is set just for the Add call, so that the command is recorded under this object
      // and RemoveOwner can find it. Clearing it afterwards keeps later commands from getting the
      // same owner.
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), QStringLiteral("ccOnBeforePostEstorno"), 0, 0, Acao);
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~TComando() { QXSPlugin()->Commands()->RemoveOwner(this); }
  };
  {
    TComando comando([&](QObject* Linha) {
      ++vistas;
      auto* d = qobject_cast<TDataSet*>(Linha);
      ASSERT_NE(d, nullptr);
      // Despite the variable's name, this collects the credit account of each line.
      debitoVisto += d->FieldByName(QStringLiteral("CREDITO"))->AsString() + u';';
    });
    // The reversal goes into yet another batch, and the rows still match because batch and line
    // numbers are neutralised.
    EXPECT_EQ(linhas(Estorna(0, false)), semPlugin);
  }
  // One call for each line; the apportionments raise none.
  EXPECT_EQ(vistas, 2);
  // The first line has credit 1.9 and the second none, which leaves an empty text before the last
  // semicolon.
  EXPECT_EQ(debitoVisto, QStringLiteral("1.9;;"));

  {
    // the plug-in fills the debit of the credit's line and zeroes the debit's: one line, paired
    TComando comando([&](QObject* Linha) {
      auto* d = static_cast<TDataSet*>(Linha);
      // The line without a credit is the one that debits 2.1. It receives 3.1 as its credit, while
      // the line on 1.9 drops to zero.
      if (d->FieldByName(QStringLiteral("CREDITO"))->IsNull())
        d->FieldByName(QStringLiteral("CREDITO"))->SetAsString(QStringLiteral("3.1"));
      else
        d->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(0);
    });
    const QStringList mudadas = linhas(Estorna(0, false));
    // The count takes in apportionments too, so the zeroed line disappears together with the two
    // rows of 60 and 40.
    ASSERT_EQ(mudadas.size(), 1);
    EXPECT_TRUE(mudadas.at(0).contains(u"DEBITO=2.1 CODCOLCREDITO=1 CREDITO=3.1 CODCOLPARTIDA=null PARTIDA=null"))
        << mudadas.at(0).toStdString();
  }
}

// Two reversals into one batch share its header; a batch of another application is refused.
TEST_P(EstornoContabilFin, TwoReversalsShareTheBatch)
{
  const int lote = Estorna(0, true, QDate(2026, 4, 5));
  // The earlier date, 2 April, goes in second so that the batch's first date has to move back.
  EXPECT_EQ(Estorna(lote, true, QDate(2026, 4, 2)), lote);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLOTE").toInt(), 1);
  EXPECT_EQ(LinhasLote(lote).size(), 2);
  // Each reversal adds its 100 to the shared header.
  EXPECT_EQ(Currency(Lote(lote, "VALOR").toDouble()).ToString(), QStringLiteral("200"));
  // The header's period covers both reversals: it starts at the earlier date and keeps 5 April as
  // its end.
  EXPECT_EQ(Lote(lote, "DATAINICIAL").toDateTime().date(), QDate(2026, 4, 2));
  EXPECT_EQ(Lote(lote, "DATAFINAL").toDateTime().date(), QDate(2026, 4, 5));

  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, INTEGRAAPLICACAO) VALUES (1, 70, 'C')");
  EXPECT_EQ(Erro([&] { Estorna(70, true); }), QStringLiteral("Este lote não foi gerado pelo QX Pecuno."));
  // The refusal comes before any line is written to the foreign batch.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLCTLOTE WHERE CODLOTE = 70").toInt(), 0);
}

// A date on or before the closing date: the user gives another one, or gives up and
// nothing is written.
TEST_P(EstornoContabilFin, DateBeforeClosingAsksTheUser)
{
  ParametrosContabeis().DataFechamento = QDate(2026, 3, 31);
  {
    // The scripted answers belong to this block alone, so the cancel is gone before the next
    // script is set up.
    qxui::Script dialogos;
    dialogos.Answer(mrCancel, QStringLiteral("Data deve ser posterior a \"31/03/2026\"."));
    EXPECT_EQ(Erro([&] { Estorna(0, true, QDate(2026, 3, 10)); }), QStringLiteral("Estorno anterior ao Fechamento"));
  }
  // Neither header nor line may remain after the cancel, so a batch without lines would also fail
  // here.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLOTE").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLCTLOTE").toInt(), 0);

  qxui::Script dialogos;
  // The typed date, 2 April, replaces 10 March and is expected in the line that is written.
  dialogos.AnswerInput(QStringLiteral("02/04/2026"), QStringLiteral("Data deve ser posterior a"));
  const int lote = Estorna(0, true, QDate(2026, 3, 10));
  EXPECT_EQ(Valor("SELECT DATA FROM CLCTLOTE WHERE CODLOTE = :1", {lote}).toDateTime().date(), QDate(2026, 4, 2));
}

// A cash movement of company 2 reversed line by line in a batch of its company: a side
// with one line gives the other side's lines their counterpart account.
TEST_P(EstornoContabilFin, CashMovementWithCounterpartAccounts)
{
  Exec(
      "CREATE TABLE ZXCXCONT (CODCOLIGADA SMALLINT NOT NULL, IDXCXCONT INTEGER NOT NULL, IDXCX INTEGER, TIPO "
      "SMALLINT, VALOR NUMERIC(15,4), CODFILIAL SMALLINT, CODDEPARTAMENTO VARCHAR(25), CODCCUSTO VARCHAR(25), "
      "CODHISTP VARCHAR(10), COMPLHISTORICO VARCHAR(250), CODCOLCONTA SMALLINT, CODCONTA VARCHAR(40), PRIMARY KEY "
      "(CODCOLIGADA, IDXCXCONT))");
  Exec(
      "CREATE TABLE ZXCXRAT (CODCOLIGADA SMALLINT NOT NULL, IDXCXCONT INTEGER NOT NULL, IDXCX INTEGER, TIPO "
      "SMALLINT, CODCOLCONTA SMALLINT, CODCONTA VARCHAR(40), CODCOLCONTAGER SMALLINT NOT NULL, CODCONTAGER "
      "VARCHAR(40) NOT NULL, VALOR NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, IDXCXCONT, CODCOLCONTAGER, "
      "CODCONTAGER))");
  // Has no reversal account at all, so it is reversed on itself, as 2.1 is.
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '2.2', '0')");
  // One debit of 100 stands against credits of 60 and 40. The movement belongs to company 2 while
  // its accounts belong to company 1.
  Exec(
      "INSERT INTO ZXCXCONT (CODCOLIGADA, IDXCXCONT, IDXCX, TIPO, VALOR, CODFILIAL, COMPLHISTORICO, CODCOLCONTA, "
      "CODCONTA) VALUES (2, 1, 5, 1, 100, 1, 'Extrato [NUM]', 1, '1.1'), (2, 2, 5, 2, 60, 1, NULL, 1, '2.1'), (2, 3, "
      "5, 2, 40, 1, NULL, 1, '2.2')");
  Exec(
      "INSERT INTO ZXCXRAT (CODCOLIGADA, IDXCXCONT, IDXCX, TIPO, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
      "CODCONTAGER, VALOR) VALUES (2, 1, 5, 1, 1, '1.1', 1, 'G1', 100)");
  ParametrosPecuno()->UsarContrapartida = true;
  // Together with the null date passed below, this option makes the reversal take the movement's
  // accounting date, 3 April.
  ParametrosPecuno()->DataEstornoXCx = 15;
  auto extrato = Tabela({{"CODCOLIGADA", ftInteger},     {"IDXCX", ftInteger},          {"TIPO", ftInteger},
                         {"CODCXA", ftString},           {"CODCOLCXA", ftInteger},      {"CODCXATRANSF", ftString},
                         {"CODCOLCXATRANSF", ftInteger}, {"DATA", ftDateTime},          {"DATACOMPENSACAO", ftDateTime},
                         {"DATAVENCIMENTO", ftDateTime}, {"HISTORICO", ftString},       {"NOMINAL", ftString},
                         {"NUMERODOCUMENTO", ftString},  {"VALOR", ftCurrency},         {"CODEVENTO", ftInteger},
                         {"CODTB1PCN", ftString},        {"CODTB2PCN", ftString},       {"CODTB3PCN", ftString},
                         {"CODTB4PCN", ftString},        {"CODTB5PCN", ftString},       {"IDAPLFIN", ftInteger},
                         {"CODFILIAL", ftInteger},       {"DATACONTABILIZ", ftDateTime}});
  extrato->Append();
  extrato->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(2);
  extrato->FieldByName(QStringLiteral("IDXCX"))->SetAsInteger(5);
  extrato->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
  extrato->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->SetAsString(QStringLiteral("D5"));
  extrato->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(100);
  extrato->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
  extrato->FieldByName(QStringLiteral("DATACONTABILIZ"))->SetAsDateTime(QDateTime(QDate(2026, 4, 3), QTime()));
  extrato->Post();
  auto debito = OpenSQLQuery(QStringLiteral("SELECT * FROM ZXCXCONT WHERE IDXCX = 5 AND TIPO = 1"), {});
  // Ordered, because the lines of the reversal are expected in the order of the credits, 60 before
  // 40.
  auto credito =
      OpenSQLQuery(QStringLiteral("SELECT * FROM ZXCXCONT WHERE IDXCX = 5 AND TIPO = 2 ORDER BY IDXCXCONT"), {});
  int lote = 0;
  // A pair is asked for, but one debit against two credits does not give one, and three one-sided
  // lines are expected.
  GravaLoteContabilFinanceiro(extrato.get(), debito.get(), 0, okExtrato, QDate(), lote, QString(), credito.get(), true);
  // The debit side has a single line, so its account 1.9 becomes the counterpart of both credits.
  // The debit's own line gets none, since the other side offers two accounts.
  EXPECT_EQ(LinhasLote(lote), (QStringList{"/1.9/=100 EX5 D5", "2.1//1.9=60 EX5 D5", "2.2//1.9=40 EX5 D5"}));
  EXPECT_EQ(RateiosLote(lote), QStringList{"1.9 G1 D C100"});
  // Read directly, because Lote looks only in company 1 and this header belongs to company 2.
  auto cabecalho = OpenSQLQueryDB(Db, "SELECT CODCOLIGADA, VALOR, DESCRICAO, DATAFINAL FROM CLOTE", {});
  ASSERT_FALSE(cabecalho->Eof());
  EXPECT_EQ(cabecalho->Fields(0)->AsInteger(), 2);
  EXPECT_EQ(cabecalho->Fields(1)->AsCurrency().ToString(), QStringLiteral("100"));
  EXPECT_EQ(cabecalho->Fields(2)->AsString(), QStringLiteral("Estorno do extrato ref \"5\" do QX Pecuno"));
  EXPECT_EQ(cabecalho->Fields(3)->AsDateTime().date(), QDate(2026, 4, 3));
  // The debit's line is the only one without a debit account once reversed. Its complement is the
  // original history with [NUM] replaced by the document number D5.
  EXPECT_TRUE(
      Valor("SELECT COMPLEMENTO FROM CLCTLOTE WHERE DEBITO IS NULL").toString().startsWith(u"Estorno de: Extrato D5"));
}

// In Portugal the reversal lines carry the document's journal and a new sequence, which the
// document keeps; without a sequence nothing is written.
TEST_P(EstornoContabilFin, PortugueseJournalOfTheReversal)
{
  PlenorbQX()->SetPais(QStringLiteral("PTG"));
  // Puts the country and the sequence function back on every way out of the test, a failed
  // assertion included.
  struct TVolta {
    ~TVolta()
    {
      PlenorbQX()->SetPais(QString());
      GeraSequencialDiarioPTG = SequencialDiarioPTGPadrao;
    }
  } volta;
  Lan->Edit();
  Lan->FieldByName(QStringLiteral("CODDIARIO"))->SetAsString(QStringLiteral("D1"));
  Lan->Post();
  // the posting journals refuse a journal whose sequence size is not set
  EXPECT_EQ(Erro([&] { Estorna(0, true); }),
            QStringLiteral(" Erro: Tamanho do sequencial do diário precisa ser parametrizado! "));
  // The sequence is needed before the batch, so a failure leaves not even a header.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLOTE").toInt(), 0);
  // An empty sequence is no exception in itself; the reversal has to notice it and stop with its
  // own message.
  GeraSequencialDiarioPTG = [](int, const QString&, int, const QString&, const QString&, int, const QDate&) {
    return QString();
  };
  EXPECT_EQ(Erro([&] { Estorna(0, true); }),
            QStringLiteral("Não foi possível gerar seqüencial de diário para o lançamento: 10"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLOTE").toInt(), 0);

  QString processo;
  GeraSequencialDiarioPTG = [&](int, const QString& Diario, int Id, const QString& Processo, const QString& Sistema,
                                int, const QDate& Data) {
    // Keeps process, system and date for the check below, where the date is the default one of
    // Estorna, 5 April.
    processo = Processo + u' ' + Sistema + u' ' + Data.toString(QStringLiteral("dd/MM/yyyy"));
    return QStringLiteral("%1-%2").arg(Diario).arg(Id);
  };
  const int lote = Estorna(0, true);
  EXPECT_EQ(processo, QStringLiteral("Estorno de lançamento financeiro F 05/04/2026"));
  auto q = OpenSQLQueryDB(Db, "SELECT CODDIARIO, SEQDIARIO FROM CLCTLOTE WHERE CODLOTE = :1", {lote});
  ASSERT_FALSE(q->Eof());
  // Journal D1 comes from the entry, and the sequence "D1-10" is built by the lambda from that
  // journal and entry number 10.
  EXPECT_EQ(q->Fields(0)->AsString() + u'/' + q->Fields(1)->AsString(), QStringLiteral("D1/D1-10"));
  // The sequence is written back to the entry's dataset as well, in its own field for the
  // reversal.
  EXPECT_EQ(Lan->FieldByName(QStringLiteral("SEQDIARIOESTORNO"))->AsString(), QStringLiteral("D1-10"));
}

QX_INSTANTIATE_DB_TEST(EstornoContabilFin);
