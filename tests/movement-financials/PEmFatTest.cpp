// Open receivables of one customer grouped into an invoice by the invoice module, driven
// through the builder's steps; the database read afterwards.
#include "FinanceiroMovFixture.h"
#include "MDPlugins.h"
#include "PEmFat.h"
#include "PEuParam.h"
#include "PLPluginMan.h"
#include "QXSMidas.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <functional>

namespace {

// Removes the plug-in command it registered.
struct ComandoFatura {
  // LoadingOwner marks whose command is being added, so it is set just for this call and cleared
  // at once; otherwise commands added later could be tied to this object too. The destructor
  // removes by the same address, so the object must not be copied or moved while registered.
  ComandoFatura(const QString& Evento, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~ComandoFatura() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

// Sets up what the invoice builder needs around customer C01: currencies, document type DUP, cash
// account CX1 and parameters. In FLAN, NFOUDUP tells the roles apart in these tests: 0 is a plain
// entry, 1 an entry grouped into an invoice, 2 an instalment generated by it; IDFAT ties 1 and 2
// to the invoice.
class FaturaLancamentos : public FinanceiroMovDb {
protected:
  void SetUp() override
  {
    FinanceiroMovDb::SetUp();
    // The real may already be among the fixture's rows, so it is added when missing; the dollar
    // serves the mixed-currency refusal.
    if (Valor("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'").toInt() == 0)
      Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)");
    Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', 'Dolar', 2)");
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'DUP', 3, 'N', '-')");
    Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)");
    // Eight characters for the whole instalment number, separator and suffix included; the
    // zero-filled numbers expected further down depend on it.
    ParametrosPecuno()->TamNumeroDoc = 8;
    Exec("UPDATE FCFO SET CFOIMOB = 0, PESSOAFISOUJUR = 'J' WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
  }

  // An open receivable of customer C01.
  void Lancamento(int IdLan, double Valor, const QMap<QString, QVariant>& Outros = {})
  {
    QMap<QString, QVariant> v{{"CODCOLIGADA", 1},
                              {"IDLAN", IdLan},
                              {"CODCOLCFO", 1},
                              {"CODCFO", "C01"},
                              {"PAGREC", 1},
                              {"STATUSLAN", 0},
                              {"NFOUDUP", 0},
                              {"CODTDO", "DUP"},
                              {"NUMERODOCUMENTO", QString::number(IdLan)},
                              {"SERIEDOCUMENTO", "@@@"},
                              {"CODFILIAL", 1},
                              {"CODCOLCXA", 1},
                              {"CODCXA", "CX1"},
                              {"VALORORIGINAL", Valor},
                              {"VALORBAIXADO", 0},
                              {"VALORNOTACREDITO", 0},
                              {"VALORDEVOLUCAO", 0},
                              {"CLASSIFICACAO", 0},
                              {"TIPOCONTABILLAN", 0},
                              {"CODMOEVALORORIGINAL", "R$"},
                              {"DATAEMISSAO", QDateTime(QDate(2031, 1, 2), QTime(0, 0))},
                              {"DATAVENCIMENTO", QDateTime(QDate(2031, 1, 20), QTime(0, 0))}};
    // insert replaces the value of an existing key, so Outros can override a default as well as
    // add a column.
    for (auto it = Outros.cbegin(); it != Outros.cend(); ++it)
      v.insert(it.key(), it.value());
    QStringList nomes, marcas;
    QVariantList valores;
    // Names, markers and values are collected in one pass over the map, so marker :n stands for
    // the nth value whatever columns are passed.
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
      nomes << it.key();
      marcas << QStringLiteral(":%1").arg(nomes.size());
      valores << it.value();
    }
    Exec(QStringLiteral("INSERT INTO FLAN (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')), valores);
  }

  // The choices a user would make on the header. With Mensal the due dates go from month to month;
  // without it Intervalo is the step in days. Quantidade 0 together with Fixo lets the count
  // follow from the value.
  struct Escolha {
    int Quantidade = 3;
    int Intervalo = 30;
    Currency Fixo;
    bool Mensal = true;
    QDate Vencimento = QDate(2031, 1, 31);
    QString Separador = QStringLiteral("-");
    QString CodTdo = QStringLiteral("DUP");
  };
  // The builder's fifteen steps; the instalments discarded after any failure.
  void Fatura(TfPEmFat& F, const QStringList& Ids) { Fatura(F, Ids, Escolha()); }
  // A separate overload instead of a default argument: Escolha's member initialisers cannot be
  // used in a default argument while the enclosing class is still being defined. The order of the
  // steps matters, as they work on what earlier ones left in the builder's datasets; the selection
  // is checked before the header is filled, and GravaFatura is the step that saves the invoice.
  void Fatura(TfPEmFat& F, const QStringList& Ids, const Escolha& E)
  {
    try {
      F.AbreParametros();
      F.PreparaFatura(Ids);
      F.InsereParametros();
      F.AjustaNumeroBase();
      F.ConfereNumeroFatura();
      F.ValidaLancamentos();
      F.SomaTributos();
      F.PreencheCabecalho(true);
      F.InicializaParametros(false);
      // The choices replace what the initialisation put in the header, so they are set after it
      // and posted before the instalments are generated.
      F.CDSFatura->Edit();
      F.CDSFatura->FieldByName(QStringLiteral("DataVencimento"))->SetValue(QDateTime(E.Vencimento, QTime(0, 0)));
      F.CDSFatura->FieldByName(QStringLiteral("DataEmissao"))->SetValue(QDateTime(QDate(2031, 1, 2), QTime(0, 0)));
      F.CDSFatura->FieldByName(QStringLiteral("NumeroLanGerados"))->SetValue(E.Quantidade);
      F.CDSFatura->FieldByName(QStringLiteral("CodTdo"))->SetValue(E.CodTdo);
      F.CDSFatura->FieldByName(QStringLiteral("SeparadorNumDoc"))->SetValue(E.Separador);
      F.CDSFatura->Post();
      // The base number is worked out a second time because the instalment count and separator are
      // known now and take room from it: with 12 instalments and a slash, 123 becomes 00123; with
      // letters and a dash, 000123.
      F.AjustaNumeroBase();
      F.CalculaRateios();
      F.GeraParcelas(E.Quantidade, E.Intervalo, E.Fixo, E.Mensal);
      F.GravaFatura();
    } catch (...) {
      // The cache is emptied and the same exception goes on, so a test sees the original message
      // and a builder without instalments.
      F.DescartaParcelas();
      throw;
    }
  }
  // The next value the numbering service gives for Codigo is Valor + 1.
  void Contador(const QString& Codigo, int Valor)
  {
    // Removing the row first lets a test set the same counter again.
    Exec("DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'F' AND CODAUTOINC = :1", {Codigo});
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'F', :1, :2)",
         {Codigo, Valor});
  }
  // Builder steps up to the instalments, kept in the cache.
  QStringList Numeros(TfPEmFat& F, const QStringList& Ids, int Quantidade, const QString& Separador, int Inicial)
  {
    // The same steps as Fatura, with a starting instalment number added but without GravaFatura:
    // the caller has to save or discard what stays in the cache.
    F.AbreParametros();
    F.PreparaFatura(Ids);
    F.InsereParametros();
    F.AjustaNumeroBase();
    F.ConfereNumeroFatura();
    F.ValidaLancamentos();
    F.SomaTributos();
    F.PreencheCabecalho(true);
    F.InicializaParametros(false);
    F.CDSFatura->Edit();
    F.CDSFatura->FieldByName(QStringLiteral("DataVencimento"))->SetValue(QDateTime(QDate(2031, 1, 31), QTime(0, 0)));
    F.CDSFatura->FieldByName(QStringLiteral("DataEmissao"))->SetValue(QDateTime(QDate(2031, 1, 2), QTime(0, 0)));
    F.CDSFatura->FieldByName(QStringLiteral("NumeroLanGerados"))->SetValue(Quantidade);
    F.CDSFatura->FieldByName(QStringLiteral("CodTdo"))->SetValue(QStringLiteral("DUP"));
    F.CDSFatura->FieldByName(QStringLiteral("SeparadorNumDoc"))->SetValue(Separador);
    F.CDSFatura->FieldByName(QStringLiteral("ParcelaInicialNumDoc"))->SetValue(Inicial);
    F.CDSFatura->Post();
    F.AjustaNumeroBase();
    F.CalculaRateios();
    F.GeraParcelas(Quantidade, 30, Currency(), true);
    // The first element is the base number, followed by the instalments' document numbers in
    // dataset order.
    QStringList r{F.CDSFatura->FieldByName(QStringLiteral("NumeroBase"))->AsString()};
    for (F.qLan->First(); !F.qLan->Eof(); F.qLan->Next())
      r << F.qLan->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString();
    return r;
  }
  void FaturaExistente(int IdFat, const QString& Numero)
  {
    // Customer C01 and branch 1 are fixed, because the check for a number already used goes by
    // customer and branch.
    Exec(
        "INSERT INTO FFAT (CODCOLIGADA, IDFAT, CODCOLCFO, CODCFO, CODFILIAL, NUMERODOCUMENTO, SERIEDOCUMENTO, "
        "STATUSLAN, VALORORIGINAL) VALUES (1, :1, 1, 'C01', 1, :2, '@@@', 0, 10)",
        {IdFat, Numero});
  }
  QString Parcelas()
  {
    QStringList r;
    // Ordering by due date makes the text independent of the order in which rows were written; one
    // instalment reads 777-01 31/01/2031 333.33.
    for (const QVariantList& l :
         Linhas("SELECT NUMERODOCUMENTO, DATAVENCIMENTO, VALORORIGINAL FROM FLAN WHERE NFOUDUP = 2 ORDER BY "
                "DATAVENCIMENTO"))
      r << l[0].toString() + u' ' + l[1].toDate().toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
               QString::number(l[2].toDouble(), 'f', 2);
    return r.join(QStringLiteral("; "));
  }
};

// 1000 in three gives 333.33 twice, and the last instalment takes the odd cent. The monthly step
// starts from day 31: February is cut to the 28th and March returns to the 31st, so the shortened
// date does not carry over to the next one.
TEST_P(FaturaLancamentos, OpenReceivablesBecomeOneInvoiceWithMonthlyInstalments)
{
  Lancamento(9001, 100);
  Lancamento(9002, 200);
  Lancamento(9003, 700);
  TfPEmFat f;
  Fatura(f, {"9001", "9002", "9003"});
  const auto fat = Linhas("SELECT IDFAT, NUMERODOCUMENTO, VALORORIGINAL, PAGREC, CODCFO, DATAVENCIMENTO FROM FFAT");
  ASSERT_EQ(fat.size(), 1);
  const int idFat = fat[0][0].toInt();
  // The customer has no earlier invoice, so the number is the invoice's own identifier.
  EXPECT_EQ(fat[0][1].toString(), QString::number(idFat));
  EXPECT_DOUBLE_EQ(fat[0][2].toDouble(), 1000);
  EXPECT_EQ(fat[0][3].toInt(), 1);
  // The header carries the due date of the last instalment.
  EXPECT_EQ(fat[0][5].toDate(), QDate(2031, 3, 31));
  const QString n = QString::number(idFat);
  EXPECT_EQ(Parcelas(),
            QStringLiteral("%1-01 31/01/2031 333.33; %1-02 28/02/2031 333.33; %1-03 31/03/2031 333.34").arg(n));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE NFOUDUP = 2 AND IDFAT = :1", {idFat}).toInt(), 3);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE NFOUDUP = 1 AND IDFAT = :1 AND IDLAN IN (9001, 9002, 9003)", {idFat})
                .toInt(),
            3);
}

// A fixed 300 out of 1000 gives three instalments of 300 and a fourth of 100. The step is 30 days,
// so the fourth falls 90 days after the first. The tax of 10 on the entry does not reduce the
// instalments: they still add up to 1000.
TEST_P(FaturaLancamentos, FixedValueGivesARemainderInstalmentAndTaxesAddUp)
{
  Lancamento(9001, 1000);
  Exec(
      "INSERT INTO FTRBLAN (CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR, CODRETENCAO) "
      "VALUES (1, 9001, 9001, 'ISS', 1000, 1, 10, '1708')");
  TfPEmFat f;
  Escolha e;
  e.Quantidade = 0;
  e.Fixo = Currency(300);
  e.Mensal = false;
  e.Vencimento = QDate(2031, 2, 3);
  Fatura(f, {"9001"}, e);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE NFOUDUP = 2").toInt(), 4);
  const auto v = Linhas("SELECT VALORORIGINAL, DATAVENCIMENTO FROM FLAN WHERE NFOUDUP = 2 ORDER BY DATAVENCIMENTO");
  ASSERT_EQ(v.size(), 4);
  EXPECT_DOUBLE_EQ(v[3][0].toDouble(), 100);
  EXPECT_EQ(v[3][1].toDate(), QDate(2031, 2, 3).addDays(90));
  EXPECT_DOUBLE_EQ(Valor("SELECT SUM(VALORORIGINAL) FROM FLAN WHERE NFOUDUP = 2").toDouble(), 1000);
}

// Each refused selection names its reason and leaves no row written.
TEST_P(FaturaLancamentos, SelectionChecksRefuseWithTheirMessage)
{
  // Segundo holds the one column in which the second entry differs from the first.
  struct Caso {
    const char* Nome;
    QMap<QString, QVariant> Segundo;
    const char* Mensagem;
  };
  const QList<Caso> casos{
      {"pagar e receber", {{"PAGREC", 2}}, "Os lançamentos selecionados devem ser todos a pagar ou todos a receber."},
      {"moedas", {{"CODMOEVALORORIGINAL", "US$"}}, "Os lançamentos selecionados devem estar todos na mesma moeda."},
      {"contábil", {{"TIPOCONTABILLAN", 1}}, "Os lançamentos selecionados devem ser todos contábeis ou não contábeis."},
      {"classificação",
       {{"CLASSIFICACAO", 11}},
       "Os lançamentos selecionados devem possuir a mesma classificação tributária."},
      {"outra aplicação",
       {{"CODAPLICACAO", "S"}},
       "Não foi possível gerar a fatura. O lançamento \"9002\" foi gerado pelo QX Docenta"},
      {"já faturado", {{"IDFAT", 77}}, "O lançamento já está faturado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM FLAN");
    Lancamento(9001, 100);
    Lancamento(9002, 100, c.Segundo);
    // No handler answers the reinvoicing question here, so the entry that already has an IDFAT is
    // refused outright.
    TfPEmFat f;
    try {
      Fatura(f, {"9001", "9002"});
      ADD_FAILURE() << "aceito";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Mensagem));
    }
    // No header was written, and FLAN still holds just the two selected entries, without
    // instalments.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN").toInt(), 2);
  }
  // Tax classifications may differ and still go together: 6 with 13 and 3 with 4 are accepted, 6
  // with 11 is not. In the refusal above, 0 meets 11.
  EXPECT_TRUE(TfPEmFat::ClassificacoesCompativeis(6, 13));
  EXPECT_FALSE(TfPEmFat::ClassificacoesCompativeis(6, 11));
  EXPECT_TRUE(TfPEmFat::ClassificacoesCompativeis(3, 4));
}

// A link of type 2 or 22 of the second selected entry, on either side, refuses the invoice
// naming that entry; a relation of another type, or a link of an entry outside the
// selection, does not.
TEST_P(FaturaLancamentos, LinkedEntriesOfTheSelectionRefuseTheInvoice)
{
  struct Caso {
    int IdLan, IdLanRel, Tipo;
    bool Recusa;
  };
  // 9001 and 9002 are selected. The link is tried with 9002 on the IDLAN side and on the IDLANREL
  // side, then with type 11, then between two entries outside the selection.
  const Caso casos[] = {{9002, 9003, 2, true}, {9003, 9002, 22, true}, {9002, 9003, 11, false}, {9003, 9004, 2, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.IdLan * 100 + c.Tipo);
    Exec("DELETE FROM FRELLAN");
    Exec("DELETE FROM FLAN");
    Exec("DELETE FROM FFAT");
    for (int id : {9001, 9002, 9003, 9004})
      Lancamento(id, 100);
    Exec("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, :1, :2, :3)",
         {c.IdLan, c.IdLanRel, c.Tipo});
    TfPEmFat f;
    // erro stays empty when the invoice goes through, so one comparison covers both outcomes.
    QString erro;
    try {
      Fatura(f, {"9001", "9002"});
    } catch (const Exception& e) {
      erro = e.Message();
    }
    EXPECT_EQ(erro, c.Recusa ? QStringLiteral("Erro no faturamento do lançamento ref.\"9002\". \rLançamentos "
                                              "vinculados não podem ser faturados.")
                             : QString());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), c.Recusa ? 0 : 1);
  }
}

// A selection longer than a block is checked, summed and marked whole: the common values and
// formula texts of the header, a link and a different cash in its last, shorter block.
TEST_P(FaturaLancamentos, SelectionOfSeveralBlocksIsTakenWhole)
{
  Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX2', 'Banco', 1)");
  // Zero means that the case has no such entry. 9440 and 9430 lie near the end of the 450 entries,
  // so a check that stopped after the first ones would miss them.
  struct Caso {
    int Diferente, Vinculado;
  };
  const Caso casos[] = {{0, 0}, {9440, 0}, {0, 9430}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Diferente + c.Vinculado);
    Exec("DELETE FROM FRELLAN");
    Exec("DELETE FROM FLAN");
    Exec("DELETE FROM FFAT");
    QStringList ids;
    for (int id = 9001; id <= 9450; ++id) {
      if (id == c.Diferente)
        Lancamento(id, 2, {{"CODCXA", "CX2"}, {"FORMULAJUROS", "J2"}});
      else
        Lancamento(id, 2, {{"FORMULAJUROS", "J1"}});
      ids << QString::number(id);
    }
    if (c.Vinculado) {
      // Entry 8000 is outside the selection, so the link has to be found through its IDLANREL
      // side.
      Lancamento(8000, 5);
      Exec("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, 8000, :1, 2)", {c.Vinculado});
    }
    TfPEmFat f;
    QString erro;
    try {
      Fatura(f, ids);
    } catch (const Exception& e) {
      erro = e.Message();
    }
    if (c.Vinculado) {
      EXPECT_EQ(erro, QStringLiteral("Erro no faturamento do lançamento ref.\"9430\". \rLançamentos vinculados não "
                                     "podem ser faturados."));
      EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), 0);
      // No entry of the earlier blocks keeps a mark.
      EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE IDFAT IS NOT NULL").toInt(), 0);
      continue;
    }
    ASSERT_EQ(erro, QString());
    const int idFat = Valor("SELECT IDFAT FROM FFAT").toInt();
    // 450 entries of 2 make 900; the header, the marks and the instalments must agree on it.
    EXPECT_DOUBLE_EQ(Valor("SELECT VALORORIGINAL FROM FFAT").toDouble(), 900);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE NFOUDUP = 1 AND IDFAT = :1", {idFat}).toInt(), 450);
    EXPECT_DOUBLE_EQ(Valor("SELECT SUM(VALORORIGINAL) FROM FLAN WHERE NFOUDUP = 2 AND IDFAT = :1", {idFat}).toDouble(),
                     900);
    const bool comum = c.Diferente == 0;
    // One entry with J2 and CX2 is enough to leave these header fields empty; a value is taken
    // over when the entries agree on it.
    EXPECT_EQ(f.CDSFatura->FieldByName(QStringLiteral("FormulaJuros"))->AsString(),
              comum ? QStringLiteral("J1") : QString());
    EXPECT_EQ(f.CDSFatura->FieldByName(QStringLiteral("CodCxa"))->AsString(),
              comum ? QStringLiteral("CX1") : QString());
  }
}

// An entry already invoiced is invoiced again only when the confirmation answers yes: its old
// invoice is cancelled and the entry goes into the new one.
TEST_P(FaturaLancamentos, ReinvoicingAnInvoicedEntryAsksFirst)
{
  struct Caso {
    int Resposta;
    bool Refatura;
  };
  for (const Caso& c : {Caso{7, false}, Caso{6, true}}) {
    SCOPED_TRACE(c.Resposta);
    Exec("DELETE FROM FLAN");
    Exec("DELETE FROM FFAT");
    FaturaExistente(77, QStringLiteral("F77"));
    Lancamento(9001, 100);
    Lancamento(9002, 200, {{"IDFAT", 77}, {"NFOUDUP", 1}});
    TfPEmFat f;
    QVariantList perguntas;
    // The variant comes in with the entry's identifier and goes back with the answer, 6 for yes
    // and 7 for no.
    f.OnConfirmaRefaturamento = [&](QVariant& Resposta) {
      perguntas << Resposta;
      Resposta = c.Resposta;
    };
    try {
      Fatura(f, {"9001", "9002"});
      EXPECT_TRUE(c.Refatura);
    } catch (const Exception& e) {
      EXPECT_FALSE(c.Refatura);
      EXPECT_EQ(e.Message(), QStringLiteral("O lançamento já está faturado."));
    }
    // One question, for 9002; the entry without an invoice raises none.
    EXPECT_EQ(perguntas, QVariantList{9002});
    const QVariant nova = Valor("SELECT IDFAT FROM FLAN WHERE IDLAN = 9002");
    if (c.Refatura) {
      EXPECT_NE(nova.toInt(), 77);
      EXPECT_EQ(Valor("SELECT IDFAT FROM FLAN WHERE IDLAN = 9001").toInt(), nova.toInt());
      EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT WHERE IDFAT = :1", {nova}).toInt(), 1);
    } else {
      EXPECT_EQ(nova.toInt(), 77);
      EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), 1);
    }
  }
}

// Another station invoiced one of the entries after this one checked them: nothing is saved.
TEST_P(FaturaLancamentos, EntryTakenByAnotherStationStopsTheSave)
{
  Lancamento(9001, 100);
  Lancamento(9002, 200);
  TfPEmFat f;
  // A connection of its own, so that the change comes from outside the builder's transaction.
  auto outra = NewConnection(Main->DatabaseName);
  bool marcou = false;
  // The conditions pick the moment inside the transaction when the header row exists, which this
  // connection can see before the commit. marcou keeps the update to a single time, however often
  // the event comes.
  f.OnProgresso = [&]() {
    // while the marks are written: a racing station on a server that lets it
    if (!marcou && IsPostgreSQL() && Main->InTransaction() &&
        ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FFAT"), {}, 0).toInt() == 1) {
      marcou = true;
      outra->Execute(QStringLiteral("UPDATE FLAN SET NFOUDUP = 1, IDFAT = 999 WHERE IDLAN = 9002"), {});
    }
  };
  // SQLite writes one transaction at a time: the other station marks it before this one saves
  if (!IsPostgreSQL())
    f.OnProgressoGravacao = [&]() {
      if (!marcou) {
        marcou = true;
        outra->Execute(QStringLiteral("UPDATE FLAN SET NFOUDUP = 1, IDFAT = 999 WHERE IDLAN = 9002"), {});
      }
    };
  try {
    Fatura(f, {"9001", "9002"});
    ADD_FAILURE() << "aceito";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("Um ou mais lançamentos selecionados já foram faturados por outro usuário.")))
        << e.Message().toStdString();
  }
  // Without this, a hook that was not reached would go unnoticed.
  EXPECT_TRUE(marcou);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE NFOUDUP = 2").toInt(), 0);
  // The other station did not touch 9001, so a mark on it could only come from the save that
  // failed.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE IDLAN = 9001 AND IDFAT IS NULL").toInt(), 1);
  // The dataset may be closed by now, so it is counted just when open.
  EXPECT_EQ(f.qLan->Active() ? f.qLan->RecordCount() : 0, 0);
}

TEST_P(FaturaLancamentos, EntryModuleOpensEmptyAndShowsItsTexts)
{
  TfPEmLanFin m;
  // No parameter is set before opening, and the query then finds no entry.
  m.qLan->Open();
  EXPECT_TRUE(m.qLan->IsEmpty());
  EXPECT_EQ(TfPEmLanFin::TextoCNABStatus(6), QString());
  EXPECT_EQ(TfPEmLanFin::TextoCNABStatus(4), QStringLiteral("Baixado"));
  EXPECT_EQ(TfPEmLanFin::TextoBaixaAutorizada(2), QStringLiteral("Sim"));
  // A competence month is held as its first day and shown as month and year.
  EXPECT_EQ(TfPEmLanFin::ValorMesCompetencia(QStringLiteral("03/2024")).toDate(), QDate(2024, 3, 1));
  EXPECT_EQ(TfPEmLanFin::TextoMesCompetencia(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), QStringLiteral("03/2024"));
  // An unfilled mask means no month, whether or not its blanks are kept.
  EXPECT_TRUE(TfPEmLanFin::ValorMesCompetencia(QStringLiteral("  /    ")).isNull() ||
              TfPEmLanFin::ValorMesCompetencia(QStringLiteral("/")).isNull());
  // The identifier takes four places from the third, counted from 1: CDEF gives way to 0042.
  EXPECT_EQ(TfPEmLanFin::NossoNumeroComId(QStringLiteral("ABCDEFGH"), 42, 3, 4, true), QStringLiteral("AB0042GH"));
}

// Document numbers of the instalments from the invoice number and the parameters.
TEST_P(FaturaLancamentos, InstalmentNumbersFollowTheParameters)
{
  struct Caso {
    const char* Nome;
    bool Zeros;
    bool Letras;
    int Quantidade;
    const char* Separador;
    int Inicial;
    const char* Anterior;  // the customer's invoice numbers, separated by ";" ("" none)
    QStringList Esperado;  // base, then the instalments
  };
  // The filled base is what remains of the 8 characters: 12 instalments need a slash and two
  // digits, leaving 5 for 00123, while a dash and one letter leave 6 for 000123. Letters end at
  // 26, so 27 instalments go back to digits. The base is one above the customer's greatest numeric
  // invoice number: 0099 counts as 99 and NF-000999 is passed over, so 100 gives 101. Without
  // invoices the identifier 41 serves.
  const QList<Caso> casos{
      {"numérico de doze", true, false, 12, "/", 1, "122", {"00123", "00123/01", "00123/02"}},
      {"letras", true, true, 3, "-", 1, "122", {"000123", "000123-A", "000123-B", "000123-C"}},
      {"letras acima de 26", false, true, 27, "", 1, "9", {"10", "1001", "1002"}},
      {"sem separador, início 5", false, false, 2, "", 5, "7", {"8", "805", "806"}},
      {"sem faturas", false, false, 2, "-", 1, "", {"41", "41-01", "41-02"}},
      // the greatest by value, not by text
      {"dez depois de nove", false, false, 2, "", 1, "9;10", {"11", "1101", "1102"}},
      {"com e sem zeros, e um texto", false, false, 2, "", 1, "0099;100;NF-000999;98", {"101", "10101", "10102"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM FFAT");
    Exec("DELETE FROM FLAN");
    Contador(QStringLiteral("IDFAT"), 40);
    ParametrosPecuno()->PreencheZerosEsq = c.Zeros;
    ParametrosPecuno()->GerarLetraNaDuplicata = c.Letras;
    // Identifiers from 7 up, one per existing invoice, stay clear of 41, the next one from the
    // counter.
    int idFat = 7;
    // The empty text yields no number at all rather than one empty number.
    for (const QString& numero : QString::fromLatin1(c.Anterior).split(u';', Qt::SkipEmptyParts))
      FaturaExistente(idFat++, numero);
    Lancamento(9001, 1000);
    TfPEmFat f;
    QStringList r = Numeros(f, {"9001"}, c.Quantidade, QString::fromLatin1(c.Separador), c.Inicial);
    // The base comes on top of the instalments. For the long cases just the first numbers are
    // compared.
    EXPECT_EQ(r.size(), c.Quantidade + 1);
    EXPECT_EQ(r.mid(0, c.Esperado.size()), c.Esperado);
    f.DescartaParcelas();
    EXPECT_TRUE(f.qLan->IsEmpty());
  }
  // a number already used by the customer in the branch
  Exec("DELETE FROM FFAT");
  Exec("DELETE FROM FLAN");
  ParametrosPecuno()->PreencheZerosEsq = false;
  // With this on, the number is the identifier, 41, and not one above the greatest, which would be
  // 42; that is why it meets the existing invoice.
  ParametrosPecuno()->CopiaRefParaFatura = true;
  Contador(QStringLiteral("IDFAT"), 40);
  FaturaExistente(7, QStringLiteral("41"));
  Lancamento(9001, 1000);
  TfPEmFat f;
  try {
    Fatura(f, {"9001"});
    ADD_FAILURE() << "aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Já existe uma fatura com o número \"41\" para o cli/for \"C01\" na filial \"1\"."));
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), 1);
}

// The last instalment cannot be written: nothing of the invoice stays, in the database or the cache.
TEST_P(FaturaLancamentos, FailureOfTheLastInstalmentSavesNothing)
{
  Lancamento(9001, 400);
  Lancamento(9002, 600);
  // The three instalments take the identifiers 501, 502 and 503. Entry 503 already exists, so the
  // first two can be written and the third meets a duplicate key.
  Contador(QStringLiteral("IDLAN"), 500);
  Lancamento(503, 10, {{"NUMERODOCUMENTO", "OUTRO"}});
  TfPEmFat f;
  try {
    Fatura(f, {"9001", "9002"});
    ADD_FAILURE() << "aceito";
  } catch (const Exception& e) {
    // the duplicate key is told by its kind on either server
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Já existe um lançamento com o número")))
        << e.Message().toStdString();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN").toInt(), 3);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE IDFAT IS NOT NULL OR NFOUDUP <> 0").toInt(), 0);
  EXPECT_TRUE(f.qLan->IsEmpty());
  // Changes left pending in a dataset could go out with a later save. The tax dataset may not have
  // been opened at all, hence the test of Active in the next check.
  EXPECT_FALSE(f.qLan->UpdatesPending());
  EXPECT_FALSE(f.qTrbLan->Active() && f.qTrbLan->UpdatesPending());
}

// Inside the caller's transaction the module neither commits nor rolls back.
TEST_P(FaturaLancamentos, CallersTransactionIsLeftToTheCaller)
{
  Lancamento(9001, 1000);
  Main->StartTransaction();
  {
    // The builder goes out of scope before the rollback, so the caller's transaction has to
    // outlast it.
    TfPEmFat f;
    Fatura(f, {"9001"});
    EXPECT_TRUE(Main->InTransaction());
    // Read on the same connection, which sees the rows before they are committed.
    EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE NFOUDUP = 2"), {}, 0).toInt(), 3);
  }
  Main->Rollback();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN").toInt(), 1);
}

// An edited instalment: the others share the rest; one beyond the invoice leaves no
// instalment at nothing or below and the totals refuse the save.
TEST_P(FaturaLancamentos, EditedInstalmentRedistributesTheRest)
{
  Lancamento(9001, 1000);
  TfPEmFat f;
  // Answers yes to the redistribution that an edit asks for.
  f.OnConfirmaRedistribuicao = [](QVariant& Resposta) { Resposta = 6; };
  Numeros(f, {"9001"}, 3, QStringLiteral("-"), 1);
  // Walks the dataset to its end, so the test moves to First or Last again before an edit.
  const auto valores = [&f]() {
    QStringList r;
    for (f.qLan->First(); !f.qLan->Eof(); f.qLan->Next())
      r << f.qLan->FieldByName(QStringLiteral("VALORORIGINAL"))->AsCurrency().ToString();
    return r.join(u' ');
  };
  EXPECT_EQ(valores(), QStringLiteral("333.33 333.33 333.34"));
  f.qLan->First();
  f.qLan->Edit();
  // 1000 - 500 leaves 500, shared as 250 and 250.
  f.qLan->FieldByName(QStringLiteral("VALORORIGINAL"))->SetAsCurrency(Currency(500));
  f.qLan->Post();
  EXPECT_EQ(valores(), QStringLiteral("500 250 250"));
  f.qLan->Last();
  f.qLan->Edit();
  // The earlier 500 is not kept: the rest, 666.67, is shared over the other two, and the first
  // takes the odd cent, 333.34 and 333.33.
  f.qLan->FieldByName(QStringLiteral("VALORORIGINAL"))->SetAsCurrency(Currency(333.33));
  f.qLan->Post();
  EXPECT_EQ(valores(), QStringLiteral("333.34 333.33 333.33"));
  f.qLan->First();
  f.qLan->Edit();
  f.qLan->FieldByName(QStringLiteral("VALORORIGINAL"))->SetAsCurrency(Currency(1200));
  // the rest would leave instalments of nothing, which entries refuse
  try {
    f.qLan->Post();
    ADD_FAILURE() << "aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Não é permitido lançamento com valor original igual a zero."));
  }
  // The edited row is posted in spite of the exception and stays at 1200, while the others keep
  // their values. 1200 + 333.33 + 333.33 = 1866.66 is not 1000, which is what GravaFatura refuses.
  EXPECT_EQ(f.qLan->State(), dsBrowse);
  EXPECT_EQ(valores(), QStringLiteral("1200 333.33 333.33"));
  try {
    f.GravaFatura();
    ADD_FAILURE() << "aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Os valores não estão conferindo."));
  }
  f.DescartaParcelas();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN").toInt(), 1);
}

// Due dates stepped by days fall on the next or the previous working day by the parameter.
TEST_P(FaturaLancamentos, DueDatesMoveOffNonWorkingDays)
{
  struct Caso {
    int Regra;
    const char* Esperado;
  };
  // The due dates start on Saturday 01/02/2031 and step by 7 days, so they fall on Saturdays: rule
  // 1 gives the Mondays after, rule 2 the Fridays before.
  for (const Caso& c : {Caso{1, "03/02/2031 10/02/2031 17/02/2031"}, Caso{2, "31/01/2031 07/02/2031 14/02/2031"}}) {
    SCOPED_TRACE(c.Regra);
    Exec("DELETE FROM FFAT");
    Exec("DELETE FROM FLAN");
    ParametrosPecuno()->AceitaVencFimSemReceber = c.Regra;
    Lancamento(9001, 90);
    TfPEmFat f;
    Escolha e;
    e.Intervalo = 7;
    e.Mensal = false;
    e.Vencimento = QDate(2031, 2, 1);
    Fatura(f, {"9001"}, e);
    QStringList datas;
    for (const QVariantList& l : Linhas("SELECT DATAVENCIMENTO FROM FLAN WHERE NFOUDUP = 2 ORDER BY DATAVENCIMENTO"))
      datas << l[0].toDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(datas.join(u' '), QString::fromLatin1(c.Esperado));
  }
}

// The plug-ins give the invoice number and see the commit inside the save; one that fails
// there leaves nothing saved.
TEST_P(FaturaLancamentos, PluginEventsNumberAndCommitTheInvoice)
{
  Lancamento(9001, 1000);
  // The commit handler uses these three by reference, so they are declared before the commands and
  // outlive them.
  QVariant confirmada;
  bool emTransacao = false;
  bool falha = false;
  // The handler returns the number in Resultado; it takes the place of the one the builder would
  // work out.
  ComandoFatura numero(QStringLiteral("ccOnGeraNumFatura"),
                       [](QObject* P) { static_cast<TPlgGenerico*>(P)->Resultado = QStringLiteral("777"); });
  // Runs inside the save with the invoice's identifier in Valor. An exception thrown here stops
  // the commit.
  ComandoFatura commit(QStringLiteral("ccOnCommitGeracaoFatura"), [&](QObject* P) {
    confirmada = static_cast<TPlgGenerico*>(P)->Valor;
    emTransacao = Main->InTransaction();
    if (falha)
      throw Exception(QStringLiteral("Recusada pelo plug-in."));
  });
  {
    // The refusal comes first: what the save has written by then must be undone. The second run,
    // with a new builder, shows that the same entry can still be invoiced afterwards.
    falha = true;
    TfPEmFat f;
    EXPECT_THROW(Fatura(f, {"9001"}), Exception);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FFAT").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE IDFAT IS NOT NULL").toInt(), 0);
  }
  falha = false;
  TfPEmFat f;
  Fatura(f, {"9001"});
  const auto fat = Linhas("SELECT IDFAT, NUMERODOCUMENTO FROM FFAT");
  ASSERT_EQ(fat.size(), 1);
  EXPECT_EQ(fat[0][1].toString(), QStringLiteral("777"));
  EXPECT_EQ(confirmada.toInt(), fat[0][0].toInt());
  EXPECT_TRUE(emTransacao);
  // Eight characters reach the first digit of the day, enough to show that the instalments carry
  // the plug-in's number.
  EXPECT_EQ(Parcelas().left(8), QStringLiteral("777-01 3"));
}

// An entry typed into the entry module: its number from the document type's counter, the
// competence month as typed, saved in a transaction of its own.
TEST_P(FaturaLancamentos, EntryModuleNumbersAndSavesATypedEntry)
{
  ParametrosPecuno()->UsarNumDocSequencial = true;
  ParametrosPecuno()->UsarMesCompetencia = true;
  ParametrosPecuno()->PreencheZerosEsq = true;
  Exec("UPDATE FCXA SET NUMBANCO = '341' WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'");
  // Position 4 and length 6 cover the six X of NN-XXXXXX-9, the position counted from 1.
  Exec("INSERT INTO FBANCOLAYOUTS (NUMBANCO, POSIDLANNOSSONUMERO, TAMIDLANNOSSONUMERO) VALUES ('341', 4, 6)");
  // The counter's name is CODTDO followed by the document type; 41 makes the next number 42.
  Contador(QStringLiteral("CODTDODUP"), 41);
  TfPEmLanFin m;
  m.qLan->SetParamValue(m.qLan->ParamByName(QStringLiteral("CODCOLIGADA")), 1);
  m.qLan->Open();
  ASSERT_TRUE(m.qLan->IsEmpty());
  m.qLan->Append();
  const auto campo = [&m](const char* Nome) { return m.qLan->FieldByName(QString::fromLatin1(Nome)); };
  campo("CODCFO")->SetValue(QStringLiteral("C01"));
  campo("PAGREC")->SetValue(1);
  campo("CODFILIAL")->SetValue(1);
  campo("CODCXA")->SetValue(QStringLiteral("CX1"));
  // Setting the document type draws the number, so it can be checked before the entry is posted.
  // Zero filling is on, hence the comparison by ending.
  campo("CODTDO")->SetValue(QStringLiteral("DUP"));
  EXPECT_TRUE(campo("NUMERODOCUMENTO")->AsString().endsWith(QStringLiteral("42")));
  campo("VALORORIGINAL")->SetAsCurrency(Currency(50));
  campo("DATAEMISSAO")->SetValue(QDateTime(QDate(2031, 1, 2), QTime(0, 0)));
  campo("DATAVENCIMENTO")->SetValue(QDateTime(QDate(2031, 2, 3), QTime(0, 0)));
  campo("MESDECOMPETENCIA")->SetText(QStringLiteral("03/2031"));
  EXPECT_EQ(campo("MESDECOMPETENCIA")->Text(), QStringLiteral("03/2031"));
  // Clearing the mask must leave null and not a bad date; the month is then typed again for the
  // save.
  campo("MESDECOMPETENCIA")->SetText(QStringLiteral("  /    "));
  EXPECT_TRUE(campo("MESDECOMPETENCIA")->IsNull());
  campo("MESDECOMPETENCIA")->SetText(QStringLiteral("03/2031"));
  campo("CNABNOSSONUMERO")->SetAsString(QStringLiteral("NN-XXXXXX-9"));
  const int idLan = campo("IDLAN")->AsInteger();
  // An arbitrary net value is put into the cache to see that Post throws it away.
  m.LanValorLiquidoCache()->Grava(idLan, Currency(7));
  m.qLan->Post();
  Currency liquido;
  EXPECT_FALSE(m.LanValorLiquidoCache()->Busca(idLan, liquido)) << "a posted entry's net value is computed again";
  // the bank layout of the cash account puts the identifier into the our-number, zero-filled
  const QString esperado = QStringLiteral("NN-%1-9").arg(idLan, 6, 10, QChar(u'0'));
  EXPECT_EQ(campo("CNABNOSSONUMERO")->AsString(), esperado);
  // Post changes the dataset alone; the table gets the row with GravaLancamentos.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN").toInt(), 0);
  m.GravaLancamentos();
  // No transaction was open before, so the module has to close the one it started.
  EXPECT_FALSE(Main->InTransaction());
  EXPECT_TRUE(m.RecalcularValorLiquidoVisao);
  const auto l = Linhas("SELECT NUMERODOCUMENTO, VALORORIGINAL, MESDECOMPETENCIA FROM FLAN WHERE IDLAN = " +
                        QString::number(idLan));
  ASSERT_EQ(l.size(), 1);
  EXPECT_TRUE(l[0][0].toString().endsWith(QStringLiteral("42")));
  EXPECT_DOUBLE_EQ(l[0][1].toDouble(), 50);
  EXPECT_EQ(l[0][2].toDate(), QDate(2031, 3, 1));
  EXPECT_EQ(Valor("SELECT CNABNOSSONUMERO FROM FLAN WHERE IDLAN = " + QString::number(idLan)).toString(), esperado);
  // reopening the entries empties the net values kept so far
  m.LanValorLiquidoCache()->Grava(idLan, Currency(7));
  m.qLan->Close();
  m.qLan->Open();
  EXPECT_EQ(m.LanValorLiquidoCache()->Quantidade(), 0);
}

// The invoice-number query that fails stops the invoice with its error instead of
// numbering it by its identifier.
TEST_P(FaturaLancamentos, FailedNumberQueryStopsTheInvoice)
{
  Lancamento(9001, 100);
  TfPEmFat f;
  f.qFat->RecordCount();
  f.AbreParametros();
  // The rename makes the query for the last number fail. Taken for a customer without invoices,
  // that failure would give the invoice its identifier as number.
  Exec("ALTER TABLE FFAT RENAME TO FFATANTIGA");
  // Gives the table its name back in the destructor, also when the test ends early. It is declared
  // after f, so this happens before f is destroyed.
  struct Volta {
    std::function<void()> F;
    ~Volta() { F(); }
  } volta{[this] { Exec("ALTER TABLE FFATANTIGA RENAME TO FFAT"); }};
  EXPECT_THROW(f.PreparaFatura({"9001"}), Exception);
}

// Saving takes the grouped entries out of the financial budget and books the instalments
// that fall in its period.
TEST_P(FaturaLancamentos, SavingMovesTheBudgetFromTheEntriesToTheInstalments)
{
  ParametrosPecuno()->AtualizarValorOrcAutomatico = true;
  ParametrosPecuno()->ControlarOrcBxInc = 1;
  ParametrosPecuno()->UsarCCusto = true;
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Serraria', '01')");
  // The realised value starts at 1000, and January 2031 holds both entries, due 20/01. Saving
  // gives 1000 - 400 - 600 + 333.33 = 333.33.
  Exec(
      "INSERT INTO FORCAMENTO (CODCOLIGADA, IDORCAMENTO, DESCRICAO, VALORPREVISTO, VALORREALIZADO, DATAINICIAL, "
      "DATAFINAL) VALUES (1, 1, 'Vendas', 5000, 1000, :1, :2)",
      {QDateTime(QDate(2031, 1, 1), QTime(0, 0)), QDateTime(QDate(2031, 1, 31), QTime(0, 0))});
  Exec(
      "INSERT INTO FORCAMENTOCCUSTO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, VALORPREVISTO, VALORREALIZADO) VALUES (1, "
      "1, '01', 5000, 1000)");
  Lancamento(9001, 400, {{"CODCCUSTO", "01"}});
  Lancamento(9002, 600, {{"CODCCUSTO", "01"}});
  TfPEmFat f;
  Fatura(f, {"9001", "9002"});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE NFOUDUP = 2 AND CODCCUSTO = '01'").toInt(), 3);
  // 1000 taken out, the first instalment (due 31/01) booked, the others fall after the period
  EXPECT_DOUBLE_EQ(
      Valor("SELECT VALORREALIZADO FROM FORCAMENTOCCUSTO WHERE IDORCAMENTO = 1 AND CODCCUSTO = '01'").toDouble(),
      333.33);
}

// The cost-centre splits of the grouped entries are shared over the instalments: each
// instalment's splits add up to it and each cost centre's to its total.
TEST_P(FaturaLancamentos, SplitsAreSharedOverTheInstalments)
{
  for (const char* cc : {"01", "02"})
    Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :1, :2, :3)",
         {QString::fromLatin1(cc), QString::fromLatin1(cc), QString::fromLatin1(cc)});
  Lancamento(9001, 600);
  Lancamento(9002, 400);
  // The splits add up to their entries: 360 + 240 = 600, and 400. Over both entries centre 01
  // holds 760 and centre 02 holds 240, the totals expected at the end.
  const int rateios[][3] = {{9001, 1, 360}, {9001, 2, 240}, {9002, 1, 400}};
  for (const auto& r : rateios)
    Exec("INSERT INTO FLANRATCCU (CODCOLIGADA, IDLAN, IDRATCCU, CODCCUSTO, VALOR) VALUES (1, :1, :2, :3, :4)",
         {r[0], r[0] * 10 + r[1], QStringLiteral("0%1").arg(r[1]), r[2]});
  TfPEmFat f;
  Fatura(f, {"9001", "9002"});
  // Grouped by IDLAN as well, because two of the instalments have the same value and would
  // otherwise be merged.
  const auto porParcela = Linhas(
      "SELECT L.VALORORIGINAL, SUM(R.VALOR) FROM FLAN L, FLANRATCCU R WHERE R.CODCOLIGADA = L.CODCOLIGADA AND "
      "R.IDLAN = L.IDLAN AND L.NFOUDUP = 2 GROUP BY L.IDLAN, L.VALORORIGINAL");
  ASSERT_EQ(porParcela.size(), 3);
  for (const QVariantList& l : porParcela)
    EXPECT_DOUBLE_EQ(l[0].toDouble(), l[1].toDouble());
  const auto porCentro = Linhas(
      "SELECT R.CODCCUSTO, SUM(R.VALOR) FROM FLAN L, FLANRATCCU R WHERE R.CODCOLIGADA = L.CODCOLIGADA AND R.IDLAN = "
      "L.IDLAN AND L.NFOUDUP = 2 GROUP BY R.CODCCUSTO ORDER BY R.CODCCUSTO");
  ASSERT_EQ(porCentro.size(), 2);
  EXPECT_DOUBLE_EQ(porCentro[0][1].toDouble(), 760);
  EXPECT_DOUBLE_EQ(porCentro[1][1].toDouble(), 240);
}

// A payable invoice of a document type that withholds income tax: each instalment is
// classified for withholding and carries its own tax, with its own tax entry towards the
// tax authority linked to it; the invoice falls due with its last instalment.
TEST_P(FaturaLancamentos, EachInstalmentWithholdsItsIncomeTax)
{
  TPECXParametros* p = ParametrosPecuno();
  p->UsarIRRF = true;
  p->DataGeracaoIRRF = p->DataGeracaoIRRFPJ = 1;
  // Company and individual settings are filled alike, so the outcome does not hang on which of the
  // pair is used.
  p->CodTdoDarf = p->CodTdoRPA = QStringLiteral("DARF");
  p->CodCfoIRPJ = p->CodCfoIRPF = QStringLiteral("RFB");
  p->CodColCfoIRPJ = p->CodColCfoIRPF = 1;
  p->ObrigUsarRatCCu = p->ObrigUsarRatDep = 4;
  Exec("INSERT INTO FIRRF (CODRECEITA, ALIQUOTA, PESSOAFISOUJUR, CODRECEITAOFICIAL) VALUES ('1708', 1.5, 'J', '1708')");
  // Revenue code 1708 ties C01, a legal person since SetUp, to the FIRRF row with the rate 1.5.
  Exec("UPDATE FCFO SET PAGREC = 3, CODRECEITA = '1708' WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, CFOIMOB, PESSOAFISOUJUR) VALUES (1, 'RFB', "
      "'Receita', 2, 1, 0, 'J')");
  // NFR carries 5 in EDEVOLUCAO, the value the instalments are expected to show as CLASSIFICACAO;
  // DARF, with 0, is the type of the tax entries.
  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'NFR', 3, 5)");
  Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'DARF', 3, 0)");
  Lancamento(9001, 1000, {{"PAGREC", 2}});
  Lancamento(9002, 2000, {{"PAGREC", 2}});
  TfPEmFat f;
  Escolha e;
  e.CodTdo = QStringLiteral("NFR");
  Fatura(f, {"9001", "9002"}, e);
  const auto fat = Linhas("SELECT IDFAT, VALORORIGINAL, DATAVENCIMENTO FROM FFAT");
  ASSERT_EQ(fat.size(), 1);
  const int idFat = fat[0][0].toInt();
  EXPECT_DOUBLE_EQ(fat[0][1].toDouble(), 3000);
  EXPECT_EQ(fat[0][2].toDate(), QDate(2031, 3, 31));
  const auto parcelas = Linhas(
      "SELECT IDLAN, VALORORIGINAL, VALORIRRF, CLASSIFICACAO, CODTDO, IDFAT FROM FLAN WHERE NFOUDUP = 2 ORDER BY "
      "DATAVENCIMENTO");
  ASSERT_EQ(parcelas.size(), 3);
  // 3000 in three is 1000 each, and 1.5% of 1000 is 15: withholding is worked out per instalment
  // and not once on the invoice.
  for (const QVariantList& l : parcelas) {
    SCOPED_TRACE(l[0].toInt());
    EXPECT_DOUBLE_EQ(l[1].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(l[2].toDouble(), 15);
    EXPECT_EQ(l[3].toInt(), 5);
    EXPECT_EQ(l[4].toString(), QStringLiteral("NFR"));
    EXPECT_EQ(l[5].toInt(), idFat);
    // Relation type 1 leads from the instalment, IDLAN, to its tax entry, IDLANREL.
    const auto imposto = qxtest::SelectAll(
        *Db,
        QStringLiteral("SELECT L.CODCFO, L.CODTDO, L.CLASSIFICACAO, L.PAGREC, L.VALORORIGINAL, L.NFOUDUP FROM FRELLAN "
                       "R, FLAN L WHERE R.CODCOLIGADA = 1 AND R.IDLAN = ? AND R.TIPOREL = 1 AND L.CODCOLIGADA = "
                       "R.CODCOLIGADA AND L.IDLAN = R.IDLANREL"),
        {TSqlValue{l[0]}});
    ASSERT_EQ(imposto.size(), 1);
    EXPECT_EQ(imposto[0][0].toString(), QStringLiteral("RFB"));
    EXPECT_EQ(imposto[0][1].toString(), QStringLiteral("DARF"));
    EXPECT_EQ(imposto[0][2].toInt(), 6);
    EXPECT_EQ(imposto[0][3].toInt(), 2);
    EXPECT_DOUBLE_EQ(imposto[0][4].toDouble(), 15);
    // The tax entry is a plain payable, neither grouped nor an instalment.
    EXPECT_EQ(imposto[0][5].toInt(), 0);
  }
  // the grouped entries, the instalments and one tax entry each
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN").toInt(), 2 + 3 + 3);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE NFOUDUP = 1 AND IDFAT = :1", {idFat}).toInt(), 2);
}

QX_INSTANTIATE_DB_TEST(FaturaLancamentos);

}  // namespace
