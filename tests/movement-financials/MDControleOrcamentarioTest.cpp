/*
 * Checks how a movement is booked on, refused by and reversed from the budget tables. A test sets
 * parameters and the movement type, inserts movements, items and apportionments straight into the
 * tables, calls Controla and compares the budget lines as text. SetUp gives a base of monthly
 * movement budgets, and tests change single settings on top of it. Tests that run several cases on
 * the same budget key empty both budget tables between them, because bookings add up on an
 * existing line.
 */
#include "MDPlugins.h"
#include "OrcamentoFixture.h"
#include "UiScript.h"
#include "ui/Dialogs.h"

namespace {

// Removes the plug-in command it registered.
struct Comando {
  Comando(const char* Evento, const TNotifyEvent& Acao)
  {
    // The owner is set just around Add so that this command is recorded under this object, which
    // is what RemoveOwner later looks for. Commands added afterwards do not belong to it.
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), QLatin1String(Evento), 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

// The branch-and-year control switched on, monthly, for type 1.2.01: movement budgets of
// cost centres, quantities and values checked, real booked, excess refused.
class ControleOrcamentario : public OrcamentoSession {
protected:
  void SetUp() override
  {
    OrcamentoSession::SetUp();
    Parametro("CONTROLEORCAMENTO", QStringLiteral("S"));
    Parametro("PERIODICIDADEORCAMENTO", QStringLiteral("M"));
    Tipo("HABILITAORCAMENTO", QStringLiteral("A"));
    Tipo("TIPOCONTROLEORCAMENTO", QStringLiteral("M"));
    Tipo("TABBASEORCAMENTO", QStringLiteral("C"));
    Tipo("EFEITOSALDOORCA", QStringLiteral("A"));
    Tipo("LIMESTOUROORCAMENTO", QStringLiteral("N"));
  }
  // An item of product IdPrd for the branch-and-year control.
  void Item(int IdMov, int NSeq, int IdPrd, double Quantidade, double Preco, const QString& CCusto = QString())
  {
    // NSeq fills both the key and the visible sequence number. An empty cost centre is stored as
    // null, and the booking then falls to the movement's own cost centre.
    Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                        "PRECOUNITARIO, CODCCUSTO, CODUND, CODTB1FAT) VALUES (1, :1, :2, :3, :4, :5, :6, :7, 'UN', "
                        "'T1')"),
         {IdMov, NSeq, NSeq, IdPrd, Quantidade, Preco, Nulavel(CCusto.isEmpty() ? QVariant() : QVariant(CCusto))});
  }
  void Rateio(const char* Tabela, int IdMov, int NSeq, int Id, const char* CCusto, const QVariant& Valor,
              double Percentual)
  {
    // The two apportionment tables differ by the item's sequence column. Its name and number are
    // put into the text, so the bound parameters keep the same numbers for both; for an item 1 the
    // values read "1, :1, 1, :2, ...".
    const bool item = QLatin1String(Tabela) == QLatin1String("TITMMOVRATCCU");
    Exec(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, IDMOV, %2IDMOVRATCCU, CODCCUSTO, VALOR, PERCENTUAL) VALUES (1, "
                        ":1, %3:2, :3, :4, :5)")
             .arg(QLatin1String(Tabela), item ? QStringLiteral("NSEQITMMOV, ") : QString(),
                  item ? QString::number(NSeq) + QStringLiteral(", ") : QString()),
         {IdMov, Id, QString::fromLatin1(CCusto), Valor.isNull() ? QVariant(QMetaType(QMetaType::Double)) : Valor,
          Percentual});
  }
  // A movement budget of cost centre 01, branch 1, 2026, with its month-3 line at 100 everywhere.
  void Orcado(int IdOrcamento = 900, const QString& CCusto = QStringLiteral("01"), int Seq = 3)
  {
    Exec(QStringLiteral("INSERT INTO TCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODFILIAL, ANOORCAMENTO) "
                        "VALUES (1, :1, :2, 1, 2026)"),
         {IdOrcamento, CCusto});
    Exec(QStringLiteral("INSERT INTO TITMCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, SEQITMORCA, QUANTIDADEORCADA, "
                        "QUANTIDADEREAL, VALORORCADO, VALORREAL, QUANTIDADEOPCIONAL1, VALOROPCIONAL1, "
                        "QUANTIDADEOPCIONAL2, VALOROPCIONAL2) VALUES (1, :1, :2, 100, 100, 100, 100, 100, 100, 100, "
                        "100)"),
         {IdOrcamento, Seq});
  }
  // The eight figures of the lines, in column pairs order.
  QString Figuras(const QString& Onde = QStringLiteral("1 = 1"))
  {
    // Columns are joined by commas and lines by semicolons, in the order budgeted, real, first
    // optional, second optional, quantity before value. Sorting by cost centre and product keeps
    // the text the same from run to run.
    return Linhas(QStringLiteral("SELECT I.QUANTIDADEORCADA, I.VALORORCADO, I.QUANTIDADEREAL, I.VALORREAL, "
                                 "I.QUANTIDADEOPCIONAL1, I.VALOROPCIONAL1, I.QUANTIDADEOPCIONAL2, I.VALOROPCIONAL2 "
                                 "FROM TITMCONTORCAMENTARIO I JOIN TCONTORCAMENTARIO T ON (T.CODCOLIGADA = "
                                 "I.CODCOLIGADA AND T.IDORCAMENTO = I.IDORCAMENTO) WHERE ") +
                  Onde + QStringLiteral(" ORDER BY T.CODCCUSTO, T.IDPRD, I.SEQITMORCA"));
  }
  static void Controla(int IdMov, bool Inclusao, bool Avisa = false)
  {
    // Inclusao true books the movement and false reverses it; Avisa allows a warning to be shown.
    ControleOrcamentarioMovimento(QStringLiteral("1.2.01"), IdMov, Inclusao, Avisa);
  }
};

// A type set for the other control, and the first budget date.
TEST_P(ControleOrcamentario, IncompatibleTypeAndFirstBudgetDate)
{
  Movimento(10, QDate(2026, 3, 10), 30, QStringLiteral("A"), QStringLiteral("01"));
  Tipo("HABILITAORCAMENTO", QStringLiteral("1"));
  EXPECT_EQ(Erro([] { Controla(10, true); }),
            QStringLiteral("O controle orçamentário parametrizado é incompatível com a versão utilizada!"));
  Tipo("HABILITAORCAMENTO", QStringLiteral("A"));
  // The first budget date lies one day after the movement, so nothing is booked and not even a
  // header is created.
  Parametro("DATAINICIALORCAMENTO", QDateTime(QDate(2026, 3, 11), QTime(0, 0)));
  Controla(10, true);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCONTORCAMENTARIO")), 0);
  // On the very date the movement counts, so the limit is inclusive. Header and line did not exist
  // and are created; only the real value gets the 30, as a movement budget has no quantity.
  Parametro("DATAINICIALORCAMENTO", QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
  Controla(10, true);
  EXPECT_EQ(Figuras(), QStringLiteral("0,0,0,30,0,0,0,0"));
}

// One periodicity letter, the month of the movement, and the expected "year,period".
struct CasoPeriodo {
  const char* Periodicidade;
  int Mes;
  const char* AnoPeriodo;
};

TEST_P(ControleOrcamentario, PeriodicityGivesYearAndPeriod)
{
  // Two-month periods put November in period 6, quarters put March in 1, half-years put July in 2,
  // a month is its own number and a year has the single period 1. For "I" both year and period are
  // 0.
  const CasoPeriodo casos[] = {{"B", 11, "2026,6"}, {"T", 3, "2026,1"},   {"S", 7, "2026,2"},
                               {"I", 5, "0,0"},     {"M", 11, "2026,11"}, {"A", 9, "2026,1"}};
  int id = 20;
  for (const CasoPeriodo& c : casos) {
    SCOPED_TRACE(c.Periodicidade);
    Parametro("PERIODICIDADEORCAMENTO", QString::fromLatin1(c.Periodicidade));
    Movimento(++id, QDate(2026, c.Mes, 10), 30, QStringLiteral("A"), QStringLiteral("01"));
    Controla(id, true);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT T.ANOORCAMENTO, I.SEQITMORCA FROM TITMCONTORCAMENTARIO I JOIN "
                                    "TCONTORCAMENTARIO T ON (T.CODCOLIGADA = I.CODCOLIGADA AND T.IDORCAMENTO = "
                                    "I.IDORCAMENTO)")),
              QLatin1String(c.AnoPeriodo));
    // Emptied after each case so that the query above returns just the line of the current one.
    Exec(QStringLiteral("DELETE FROM TITMCONTORCAMENTARIO"));
    Exec(QStringLiteral("DELETE FROM TCONTORCAMENTARIO"));
  }
}

// Product budgets: two items of one product add up on one line; item shares of a unit of 0
// decimals keep whole units, the last share taking what was cut.
TEST_P(ControleOrcamentario, ProductLinesAndItemShares)
{
  Tipo("TIPOCONTROLEORCAMENTO", QStringLiteral("P"));
  Movimento(30, QDate(2026, 3, 10), 50, QStringLiteral("A"), QStringLiteral("01"));
  // Product 1 gets 2 + 3 units and 20 + 30 in value; product 2 gets 1 unit and 7. The sum of 57
  // differs from the movement's 50, which shows that the values come from the items.
  Item(30, 1, 1, 2, 10);
  Item(30, 2, 1, 3, 10);
  Item(30, 3, 2, 1, 7);
  Controla(30, true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT T.IDPRD, T.CODCCUSTO, I.QUANTIDADEREAL, I.VALORREAL FROM "
                                  "TITMCONTORCAMENTARIO I JOIN TCONTORCAMENTARIO T ON (T.CODCOLIGADA = I.CODCOLIGADA "
                                  "AND T.IDORCAMENTO = I.IDORCAMENTO) ORDER BY T.IDPRD")),
            QStringLiteral("1,01,5,50;2,01,1,7"));

  Exec(QStringLiteral("DELETE FROM TITMCONTORCAMENTARIO"));
  Exec(QStringLiteral("DELETE FROM TCONTORCAMENTARIO"));
  Tipo("USARRATCCUIT", 1);
  Movimento(31, QDate(2026, 3, 10), 50, QStringLiteral("A"), QStringLiteral("01"));
  // Half of 5 units is 2.5: the first share is cut to 2 and the last takes the remaining 3. The
  // value of 50 splits evenly into 25 and 25. The shares carry no value of their own, only the
  // percentage.
  Item(31, 1, 1, 5, 10, QStringLiteral("01"));
  Rateio("TITMMOVRATCCU", 31, 1, 1, "01", QVariant(), 50);
  Rateio("TITMMOVRATCCU", 31, 1, 2, "02", QVariant(), 50);
  Controla(31, true);
  EXPECT_EQ(Figuras(), QStringLiteral("0,0,2,25,0,0,0,0;0,0,3,25,0,0,0,0"));
}

// Product budgets found by all their key columns: a product's own header of the branch and
// year is booked, one of another branch or year is not, a product without one gets a new one.
TEST_P(ControleOrcamentario, ProductHeadersFoundByTheirWholeKey)
{
  Tipo("TIPOCONTROLEORCAMENTO", QStringLiteral("P"));
  // The columns are company, header, cost centre, branch, year and product. For product 2 each of
  // 901, 902 and 903 misses the key by one column: branch, year and cost centre in turn.
  const char* cabecalhos[] = {"(1, 900, '01', 1, 2026, 1)", "(1, 901, '01', 2, 2026, 2)", "(1, 902, '01', 1, 2025, 2)",
                              "(1, 903, '02', 1, 2026, 2)"};
  for (const char* c : cabecalhos)
    Exec(QStringLiteral("INSERT INTO TCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODFILIAL, ANOORCAMENTO, "
                        "IDPRD) VALUES ") +
         QLatin1String(c));
  Movimento(35, QDate(2026, 3, 10), 50, QStringLiteral("A"), QStringLiteral("01"));
  Item(35, 1, 1, 2, 10);
  Item(35, 2, 2, 3, 10);
  Controla(35, true);
  // the new header (0 here) is none of the others
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CASE WHEN T.IDORCAMENTO >= 900 THEN T.IDORCAMENTO ELSE 0 END, T.IDPRD, "
                                  "I.QUANTIDADEREAL, I.VALORREAL FROM TITMCONTORCAMENTARIO I JOIN TCONTORCAMENTARIO T "
                                  "ON (T.CODCOLIGADA = I.CODCOLIGADA AND T.IDORCAMENTO = I.IDORCAMENTO) ORDER BY "
                                  "T.IDPRD")),
            QStringLiteral("900,1,2,20;0,2,3,30"));
  // The four headers from above and the new one for product 2.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCONTORCAMENTARIO")), 5);
  // A reversal brings the figures back to 0 but keeps headers and lines, so the count stays at 5.
  Controla(35, false);
  EXPECT_EQ(Figuras(), QStringLiteral("0,0,0,0,0,0,0,0;0,0,0,0,0,0,0,0"));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCONTORCAMENTARIO")), 5);
}

// The movement's value converted into the budgets' currency at the budget date.
TEST_P(ControleOrcamentario, ForeignCurrencyConverted)
{
  Exec(
      QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM) VALUES ('US$', 'Dólar', "
                     "4, 0)"));
  // The factor holds the rate with four implied decimals: 50000 is a rate of 5, so 30 in US$ is
  // booked as 150 in R$.
  Exec(QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, 50000)"),
       {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
  Parametro("CODMOEDAORCAMENTO", QStringLiteral("R$"));
  Movimento(35, QDate(2026, 3, 10), 30, QStringLiteral("A"), QStringLiteral("01"));
  // Set by an update because the helper that inserts the movement takes no currency.
  Exec(QStringLiteral("UPDATE TMOV SET CODMOEVALORLIQUIDO = 'US$' WHERE IDMOV = 35"));
  Controla(35, true);
  EXPECT_EQ(Figuras(), QStringLiteral("0,0,0,150,0,0,0,0"));
}

struct CasoTipoControle {
  const char* Tipo;
  double Quantidade, Valor;  // beyond the line's 100 when above
  // Whether the booking is expected to be refused.
  bool Recusa;
};

// The control type decides what is compared; the refusal lists both figures.
TEST_P(ControleOrcamentario, ControlTypesOnQuantitiesAndValues)
{
  Tipo("TIPOCONTROLEORCAMENTO", QStringLiteral("P"));
  Tipo("LIMESTOUROORCAMENTO", QStringLiteral("B"));
  // "F" refuses on quantity and lets a value of 10 too much pass, "S" refuses on value and lets
  // the quantity pass, and "A" refuses when either is exceeded. Exactly reaching the budget is
  // accepted.
  const CasoTipoControle casos[] = {
      {"F", 10, 10, true}, {"F", 0, 10, false}, {"S", 10, 10, true}, {"S", 10, 0, false},
      {"A", 0, 10, true},  {"A", 10, 0, true},  {"A", 0, 0, false},
  };
  int id = 40;
  for (const CasoTipoControle& c : casos) {
    SCOPED_TRACE(std::string(c.Tipo) + " " + std::to_string(c.Quantidade) + " " + std::to_string(c.Valor));
    Tipo("HABILITAORCAMENTO", QString::fromLatin1(c.Tipo));
    Exec(QStringLiteral("DELETE FROM TITMCONTORCAMENTARIO"));
    Exec(QStringLiteral("DELETE FROM TCONTORCAMENTARIO"));
    Exec(
        QStringLiteral("INSERT INTO TCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODFILIAL, "
                       "ANOORCAMENTO, IDPRD) VALUES (1, 900, '01', 1, 2026, 1)"));
    Exec(
        QStringLiteral("INSERT INTO TITMCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, SEQITMORCA, QUANTIDADEORCADA, "
                       "QUANTIDADEREAL, VALORORCADO, VALORREAL) VALUES (1, 900, 3, 10, 0, 100, 0)"));
    // The movement itself is worth 0, so the figures come from the item. Its price is worked out
    // to hit the wanted total: 10 units and 10 in value too much give 20 units at 5.50, which is
    // 110.
    Movimento(++id, QDate(2026, 3, 10), 0, QStringLiteral("A"), QStringLiteral("01"));
    // 10 units at 10: exactly the budget, then what the case adds
    Item(id, 12, 1, 10 + c.Quantidade, (100 + c.Valor) / (10 + c.Quantidade));
    const QString erro = Erro([&] { Controla(id, true); });
    EXPECT_EQ(!erro.isEmpty(), c.Recusa) << erro.toStdString();
    // The full text is compared for the case in which the value alone is over: 10 units are within
    // the budget and exceed by 0, while 110 against 100 exceeds by 10. The item is named by its
    // sequence number 12.
    if (QLatin1String(c.Tipo) == QLatin1String("A") && c.Recusa && c.Quantidade == 0) {
      EXPECT_EQ(erro, QStringLiteral("Movimento excede a quantidade orçada do Item 12 para o Centro de Custo 01!\r\n"
                                     "Q.  Orçada: 10\r\nQtde  Real: 10\r\nQ.  Excede: 0\r\nV.  Orçado: 100,00\r\n"
                                     "Valor Real: 110,00\r\nV.  Excede: 10,00"));
    }
    // After a refusal the line must be as it was inserted, with 10 and 100 budgeted and nothing
    // booked.
    EXPECT_EQ(Figuras(), c.Recusa ? QStringLiteral("10,100,0,0,0,0,0,0") : Figuras());
  }
}

// An effect letter with the eight figures expected after booking and again after the reversal.
struct CasoEfeito {
  char Letra;
  const char* Reservado;
  const char* Estornado;
};

// Each effect letter books a quantity of 2 and a value of 30 on a line holding 100
// everywhere, and its reversal takes them back.
TEST_P(ControleOrcamentario, EffectLettersBookAndReverse)
{
  const CasoEfeito casos[] = {
      {'U', "102,130,100,100,100,100,100,100", "100,100,100,100,100,100,100,100"},
      {'I', "98,70,100,100,100,100,100,100", "100,100,100,100,100,100,100,100"},
      {'A', "100,100,102,130,100,100,100,100", "100,100,100,100,100,100,100,100"},
      {'D', "100,100,98,70,100,100,100,100", "100,100,100,100,100,100,100,100"},
      {'M', "100,100,100,100,102,130,100,100", "100,100,100,100,100,100,100,100"},
      {'P', "100,100,100,100,98,70,100,100", "100,100,100,100,100,100,100,100"},
      {'T', "100,100,100,100,100,100,102,130", "100,100,100,100,100,100,100,100"},
      {'C', "100,100,100,100,100,100,98,70", "100,100,100,100,100,100,100,100"},
      {'O', "2,30,100,100,100,100,100,100", "0,0,100,100,100,100,100,100"},
      {'R', "100,100,2,30,100,100,100,100", "100,100,0,0,100,100,100,100"},
      {'Z', "100,100,100,100,2,30,100,100", "100,100,100,100,0,0,100,100"},
      {'L', "100,100,100,100,100,100,2,30", "100,100,100,100,100,100,0,0"},
      {'N', "100,100,100,100,100,100,100,100", "100,100,100,100,100,100,100,100"},
  };
  Tipo("TIPOCONTROLEORCAMENTO", QStringLiteral("P"));
  // The limit setting stays at "N" from SetUp, with which a line that is already full does not
  // stop a booking.
  Tipo("HABILITAORCAMENTO", QStringLiteral("F"));
  int id = 50;
  for (const CasoEfeito& c : casos) {
    SCOPED_TRACE(std::string(1, c.Letra));
    Exec(QStringLiteral("DELETE FROM TITMCONTORCAMENTARIO"));
    Exec(QStringLiteral("DELETE FROM TCONTORCAMENTARIO"));
    Exec(
        QStringLiteral("INSERT INTO TCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODFILIAL, "
                       "ANOORCAMENTO, IDPRD) VALUES (1, 900, '01', 1, 2026, 1)"));
    Exec(
        QStringLiteral("INSERT INTO TITMCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, SEQITMORCA, QUANTIDADEORCADA, "
                       "QUANTIDADEREAL, VALORORCADO, VALORREAL, QUANTIDADEOPCIONAL1, VALOROPCIONAL1, "
                       "QUANTIDADEOPCIONAL2, VALOROPCIONAL2) VALUES (1, 900, 3, 100, 100, 100, 100, 100, 100, 100, "
                       "100)"));
    Tipo("EFEITOSALDOORCA", QString(QChar::fromLatin1(c.Letra)));
    Movimento(++id, QDate(2026, 3, 10), 30, QStringLiteral("A"), QStringLiteral("01"));
    // 2 units at 15 make the quantity of 2 and the value of 30 that all cases expect.
    Item(id, 1, 1, 2, 15);
    Controla(id, true);
    EXPECT_EQ(Figuras(), QLatin1String(c.Reservado));
    // The reversal works from the same stored movement, so the figures taken back are the ones
    // that were booked.
    Controla(id, false);
    EXPECT_EQ(Figuras(), QLatin1String(c.Estornado));
  }
}

// The warning of the action "A" shows only when allowed, after the control's transaction.
TEST_P(ControleOrcamentario, WarningOnlyWhenAllowed)
{
  Tipo("LIMESTOUROORCAMENTO", QStringLiteral("A"));
  // The line is already full, so a movement of 130 is bound to exceed it.
  Orcado();
  Movimento(60, QDate(2026, 3, 10), 130, QStringLiteral("A"), QStringLiteral("01"));
  {
    // No answer is prepared: with warnings not allowed, no dialog may appear.
    qxui::Script script;
    Controla(60, true, false);
    EXPECT_TRUE(script.Shown().isEmpty());
  }
  {
    qxui::Script script;
    // The same movement is booked a second time, now with the warning allowed and answered.
    script.Answer(mrOk, QStringLiteral("Movimento excede a quantidade orçada do Movimento para o Centro de Custo 01!"));
    Controla(60, true, true);
    // By the time the call returns the transaction has ended, so the connection is free again.
    EXPECT_FALSE(DefaultConnection()->InTransaction());
  }
  // The warning does not hold back the booking, whether shown or not: 100 + 130 + 130 makes 360.
  // The quantity stays at 100, as the movement budget books values only.
  EXPECT_EQ(Figuras(), QStringLiteral("100,100,100,360,100,100,100,100"));
}

// Plug-in commands answer each event; a date column named by a command must be the
// movement's; a command's answer on the check decides it.
TEST_P(ControleOrcamentario, PluginCommandsAnswerTheEvents)
{
  Tipo("LIMESTOUROORCAMENTO", QStringLiteral("B"));
  Tipo("TIPOCONTROLEORCAMENTO", QStringLiteral("P"));
  Tipo("HABILITAORCAMENTO", QStringLiteral("S"));
  Movimento(70, QDate(2026, 3, 10), 50, QStringLiteral("A"), QStringLiteral("01"));
  // The exit date lies in May and the issue date in March, so the month of the booked line shows
  // which of the two was used.
  Exec(QStringLiteral("UPDATE TMOV SET DATASAIDA = :1 WHERE IDMOV = 70"), {QDateTime(QDate(2026, 5, 2), QTime(0, 0))});
  Item(70, 1, 1, 1, 50);
  QStringList vistos;
  // The command answers with the name of a column, and the budget date is then read from it.
  Comando data("ccOnDefineDataContOrcamentario",
               [](QObject* P) { static_cast<TPlgGenerico*>(P)->Resultado = QStringLiteral("DATASAIDA"); });
  // Records what the item brings, 50, and raises it to 51, which the later events must then show.
  Comando item("ccOnBeforeCriaOrcamentoItmMov", [&](QObject* P) {
    auto* b = static_cast<TPlgBaixaSaldoOrcamentario*>(P);
    vistos << QStringLiteral("item %1/%2 %3").arg(b->IdMov).arg(b->NSeqItmMov).arg(b->Valor);
    b->NovoValor = b->Valor + 1;
  });
  // Appends to the cost centre it is handed, so "01" becomes "01X".
  Comando base("ccOnInsereItemsOrcamento", [](QObject* P) {
    auto* g = static_cast<TPlgGenerico*>(P);
    g->Resultado = g->Resultado.toString() + QStringLiteral("X");
  });
  Comando filial("ccOnBuscaFilialOrcamento", [](QObject* P) { static_cast<TPlgGenerico*>(P)->Resultado = 2; });
  // The answer of 4 is added to what is booked: 51 + 4 gives the 55 seen by the check.
  Comando atualiza("ccOnAtualizaOrcamento", [&](QObject* P) {
    auto* g = static_cast<TPlgGenerico*>(P);
    vistos << g->Resultado.toString();
    g->Resultado = 4;
  });
  // Answering false makes the check fail whatever the figures say.
  Comando consiste("ccOnConsisteSaldoOrcamento", [&](QObject* P) {
    auto* g = static_cast<TPlgGenerico*>(P);
    vistos << g->Lista.join(u' ');
    g->Resultado = false;
  });
  // This text takes the place of the standard refusal message.
  Comando erro("ccOnErroValidaOrcamento",
               [](QObject* P) { static_cast<TPlgGenerico*>(P)->Resultado = QStringLiteral("Recusado pelo processo"); });
  Comando avisa("ccOnAvisaBarraOrcamento", [&](QObject* P) {
    auto* g = static_cast<TPlgGenerico*>(P);
    vistos << g->Lista.join(u' ');
    g->Resultado = false;
  });
  EXPECT_EQ(Erro([] { Controla(70, true); }), QStringLiteral("Recusado pelo processo"));
  // The order of the texts is the order of the events: item, update, check, warning. MES=5 comes
  // from the exit date, VALORATUAL is the item's 51 and VALORREALIZADO the 55 that includes the
  // extra 4.
  EXPECT_EQ(vistos, (QStringList{QStringLiteral("item 70/1 50"), QStringLiteral("1.2.01;70"),
                                 QStringLiteral("IDORCAMENTO=1 MES=5 VALORREALIZADO=55 VALORORCADO=0 VALORATUAL=51 "
                                                "VALOROPC1=0 CCUSTO=01X"),
                                 QStringLiteral("DATAEMISSAO=02/05/2026 STATUS=False")}));
  // The check was handed a header with number 1, so one had been created by then; the refusal
  // undid it together with the booking.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCONTORCAMENTARIO")), 0);

  // the check passes when the command says so: branch 2, cost centre 01X, month 5
  Comando passa("ccOnConsisteSaldoOrcamento", [](QObject* P) { static_cast<TPlgGenerico*>(P)->Resultado = true; });
  // The refusing command has to go, as both answer the same event. Its destructor will later ask
  // for the removal again, when nothing is left under that owner.
  QXSPlugin()->Commands()->RemoveOwner(&consiste);
  Controla(70, true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT T.CODCCUSTO, T.CODFILIAL, I.SEQITMORCA, I.VALORREAL FROM "
                                  "TITMCONTORCAMENTARIO I JOIN TCONTORCAMENTARIO T ON (T.IDORCAMENTO = "
                                  "I.IDORCAMENTO)")),
            QStringLiteral("01X,2,5,55"));

  // a date column that is not the movement's is refused before anything is read
  Comando outra("ccOnDefineDataContOrcamentario", [](QObject* P) {
    // Begins with a column that exists but goes on after it; only a plain name of a movement
    // column is accepted. The count below shows that the movement is still there.
    static_cast<TPlgGenerico*>(P)->Resultado = QStringLiteral("DATASAIDA FROM TMOV; DELETE FROM TMOV --");
  });
  // Leaves the new command as the one that answers for the date.
  QXSPlugin()->Commands()->RemoveOwner(&data);
  EXPECT_FALSE(Erro([] { Controla(70, true); }).isEmpty());
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV")), 1);
}

// Movement budgets: two apportionment rows of one cost centre add up; a movement worth
// nothing gives its apportioned items no share instead of failing; the old control takes
// the movement's own cost centre once and is then cleared.
TEST_P(ControleOrcamentario, MovementApportionmentAndOldControl)
{
  Movimento(80, QDate(2026, 3, 10), 100, QStringLiteral("A"), QStringLiteral("03"));
  // Both rows name cost centre 01, so 30 + 70 end up on one line of 100, and the movement's own
  // cost centre 03 gets nothing.
  Rateio("TMOVRATCCU", 80, 0, 1, "01", 30, 30);
  Rateio("TMOVRATCCU", 80, 0, 2, "01", 70, 70);
  Controla(80, true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT T.CODCCUSTO, I.VALORREAL FROM TITMCONTORCAMENTARIO I JOIN "
                                  "TCONTORCAMENTARIO T ON (T.IDORCAMENTO = I.IDORCAMENTO)")),
            QStringLiteral("01,100"));

  Exec(QStringLiteral("DELETE FROM TITMCONTORCAMENTARIO"));
  Exec(QStringLiteral("DELETE FROM TCONTORCAMENTARIO"));
  // With this flag the apportionment is passed over and the whole 100 goes to cost centre 03, on a
  // header without a product, hence the empty text between the commas.
  Exec(QStringLiteral("UPDATE TMOV SET CONTORCAMENTOANTIGO = 1 WHERE IDMOV = 80"));
  Controla(80, true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT T.CODCCUSTO, T.IDPRD, I.VALORREAL FROM TITMCONTORCAMENTARIO I JOIN "
                                  "TCONTORCAMENTARIO T ON (T.IDORCAMENTO = I.IDORCAMENTO)")),
            QStringLiteral("03,,100"));
  // The flag is cleared by the booking, so the next one follows the current control again.
  EXPECT_EQ(Conta(QStringLiteral("SELECT CONTORCAMENTOANTIGO FROM TMOV WHERE IDMOV = 80")), 0);

  Exec(QStringLiteral("DELETE FROM TITMCONTORCAMENTARIO"));
  Exec(QStringLiteral("DELETE FROM TCONTORCAMENTARIO"));
  Tipo("TIPOCONTROLEORCAMENTO", QStringLiteral("P"));
  // The movement's value would be the divisor for the item shares. At 0 the shares are taken as 0,
  // and a line with zeros is written instead of a division by zero.
  Movimento(81, QDate(2026, 3, 10), 0, QStringLiteral("A"), QStringLiteral("03"));
  Item(81, 1, 1, 4, 10);
  Rateio("TMOVRATCCU", 81, 0, 1, "01", 0, 0);
  Controla(81, true);
  EXPECT_EQ(Figuras(), QStringLiteral("0,0,0,0,0,0,0,0"));
}

// A refusal on a later line leaves the earlier ones unbooked; a header that cannot be
// written stops the booking.
TEST_P(ControleOrcamentario, AllOrNothingAndHeaderFailure)
{
  Tipo("TIPOCONTROLEORCAMENTO", QStringLiteral("P"));
  Tipo("HABILITAORCAMENTO", QStringLiteral("S"));
  Tipo("LIMESTOUROORCAMENTO", QStringLiteral("B"));
  // Product 1 gets a budget of 100 and product 2, further down, one of 10. With both items worth
  // 50 the first fits and the second is refused.
  Exec(
      QStringLiteral("INSERT INTO TCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODFILIAL, ANOORCAMENTO, "
                     "IDPRD) VALUES (1, 900, '01', 1, 2026, 1)"));
  Exec(
      QStringLiteral("INSERT INTO TCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODFILIAL, ANOORCAMENTO, "
                     "IDPRD) VALUES (1, 901, '01', 1, 2026, 2)"));
  Exec(
      QStringLiteral("INSERT INTO TITMCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, SEQITMORCA, VALORORCADO) VALUES "
                     "(1, 900, 3, 100)"));
  Exec(
      QStringLiteral("INSERT INTO TITMCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, SEQITMORCA, VALORORCADO) VALUES "
                     "(1, 901, 3, 10)"));
  Movimento(90, QDate(2026, 3, 10), 0, QStringLiteral("A"), QStringLiteral("01"));
  Item(90, 1, 1, 1, 50);
  Item(90, 2, 2, 1, 50);
  EXPECT_FALSE(Erro([] { Controla(90, true); }).isEmpty());
  // The first item had passed its check, yet its line shows 0 too: the booking is kept as a whole
  // or not at all.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT VALORREAL FROM TITMCONTORCAMENTARIO ORDER BY IDORCAMENTO")),
            QStringLiteral("0;0"));

  // These headers occupy the low numbers, so the number a new header would be given is already
  // taken.
  for (int id = 1; id <= 5; ++id)
    Exec(QStringLiteral("INSERT INTO TCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODFILIAL, "
                        "ANOORCAMENTO) VALUES (1, :1, '99', 1, 2026)"),
         {id});
  // Raised well above the items' values, so that an exceeded budget cannot be the cause of the
  // error that follows.
  Exec(QStringLiteral("UPDATE TITMCONTORCAMENTARIO SET VALORORCADO = 1000"));
  // Without a cost centre of their own the items fall to the movement's, changed to 02 next. No
  // header exists for it, which forces the creation of one.
  Exec(QStringLiteral("UPDATE TITMMOV SET IDPRD = 2, CODCCUSTO = NULL WHERE IDMOV = 90"));
  Exec(QStringLiteral("UPDATE TMOV SET CODCCUSTO = '02' WHERE IDMOV = 90"));
  EXPECT_FALSE(Erro([] { Controla(90, true); }).isEmpty());
  // Neither a line nor a header for cost centre 02 remains: no line is booked under a header that
  // could not be written.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMCONTORCAMENTARIO")), 2);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TCONTORCAMENTARIO WHERE CODCCUSTO = '02'")), 0);
}

QX_INSTANTIATE_DB_TEST(ControleOrcamentario);

}  // namespace
