#include "InvalidaMov.h"
#include "MDArmazenaMovimento.h"
#include "MDPlugins.h"
#include "MDRequisicoesMovimento.h"
#include "OrcamentoFixture.h"
#include "PLPluginMan.h"
#include "db/TDataSet.h"

namespace {

const QString kExcede = QStringLiteral(
    "O Movimento excede o valor disponível para o Orçamento\r\rValor Excedente: %1 \r\rO Movimento não poderá ser "
    "incluído!");

// The cost-centre control switched on for type 1.2.01, with two-decimal values.
class Orcamento : public OrcamentoSession {
protected:
  void SetUp() override
  {
    OrcamentoSession::SetUp();
    Parametro("CONTROLEORCAMENTO", QStringLiteral("1"));
    Parametro("NUMDECVALORES", 2);
    Parametro("ARREDOUTRUNCA", QStringLiteral("A"));
    Tipo("HABILITAORCAMENTO", QStringLiteral("1"));
    Tipo("EFEITOSALDOORCA", QStringLiteral("A"));
    Tipo("LIMESTOUROORCAMENTO", QStringLiteral("B"));
  }
  // A budget line of a cost centre, table TB and period item of period 7, with its budgeted value.
  void Orcado(int IdOrcamento, const QString& CCusto, int IdItm, double Valor)
  {
    if (!Conta(QStringLiteral("SELECT COUNT(*) FROM TORCAMENTO WHERE IDORCAMENTO = %1").arg(IdOrcamento)))
      Exec(QStringLiteral("INSERT INTO TORCAMENTO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODTBORCAMENTO, IDPERIODO) "
                          "VALUES (1, :1, :2, 'TB', 7)"),
           {IdOrcamento, CCusto});
    Exec(QStringLiteral("INSERT INTO TITMORCAMENTO (CODCOLIGADA, IDORCAMENTO, IDPERIODO, IDITMPERIODO, VALORORCADO, "
                        "VALORREAL, VALOROPCIONAL1, VALOROPCIONAL2, VALORRECEBIDO, VALORCEDIDO, VALOREXCEDENTE) "
                        "VALUES (1, :1, 7, :2, :3, 0, 0, 0, 0, 0, 0)"),
         {IdOrcamento, IdItm, Valor});
  }
  // Real and excess of the line of a cost centre and period item.
  double Real(const char* CCusto, int IdItm = 1, const char* Coluna = "VALORREAL")
  {
    return Valor(QStringLiteral("SELECT I.%1 FROM TITMORCAMENTO I JOIN TORCAMENTO O ON (O.CODCOLIGADA = "
                                "I.CODCOLIGADA AND O.IDORCAMENTO = I.IDORCAMENTO) WHERE O.CODCCUSTO = '%2' AND "
                                "I.IDITMPERIODO = %3")
                     .arg(QLatin1String(Coluna), QLatin1String(CCusto))
                     .arg(IdItm))
        .toDouble();
  }
  static void Controla(int IdMov, bool Inclusao, const char* Operacao = "--")
  {
    ControleOrcamentoMovimento(QStringLiteral("1.2.01"), IdMov, Inclusao, QString::fromLatin1(Operacao));
  }
};

struct CasoControle {
  const char* Nome;
  const char* Habilita;
  const char* Efeito;
  const char* Acao;
  const char* Status;
  int Chamada;  // the IDMOV passed, 0 the movement's own
  double Itens[2];  // unit values of one unit each, 0 none
  const char* Excede;  // the excess text of the refusal, empty when none
  double Real, Excedente;
  int Historico, Excessos;
};

// Booking a movement against a line budgeted at 100, case by case.
TEST_P(Orcamento, BookingByTypeActionAndEffect)
{
  Orcado(900, QStringLiteral("01"), 1, 100);
  const CasoControle casos[] = {
      {"type not enabled", "N", "A", "B", "A", 0, {150, 0}, "", 0, 0, 0, 0},
      {"cancelled movement", "1", "A", "B", "C", 0, {150, 0}, "", 0, 0, 0, 0},
      {"unknown movement", "1", "A", "B", "A", 999, {150, 0}, "", 0, 0, 0, 0},
      {"two items on one line", "1", "A", "B", "A", 0, {30, 15}, "", 45, 0, 1, 0},
      {"excess of 0.01", "1", "A", "B", "A", 0, {100.01, 0}, "", 100.01, 0, 1, 0},
      {"excess of 0.0101", "1", "A", "B", "A", 0, {100.0101, 0}, "0,01", 0, 0, 0, 0},
      {"action A", "1", "A", "A", "A", 0, {120, 0}, "", 120, 20, 1, 1},
      {"action L", "1", "A", "L", "A", 0, {120, 0}, "", 120, 20, 1, 1},
      {"action N", "1", "A", "N", "A", 0, {120, 0}, "", 120, 0, 1, 0},
      {"effect O", "1", "O", "B", "A", 0, {120, 0}, "", 0, 0, 1, 0},
      {"effect R", "1", "R", "B", "A", 0, {120, 0}, "", 0, 0, 1, 0},
  };
  int id = 10;
  for (const CasoControle& c : casos) {
    SCOPED_TRACE(c.Nome);
    ++id;
    Exec(QStringLiteral("UPDATE TITMORCAMENTO SET VALORREAL = 0, VALOREXCEDENTE = 0"));
    Exec(QStringLiteral("DELETE FROM TMOVORCAMENTO"));
    Exec(QStringLiteral("DELETE FROM TEXCEDEORCAMENTO"));
    Tipo("HABILITAORCAMENTO", QString::fromLatin1(c.Habilita));
    Tipo("EFEITOSALDOORCA", QString::fromLatin1(c.Efeito));
    Tipo("LIMESTOUROORCAMENTO", QString::fromLatin1(c.Acao));
    Movimento(id, QDate(2026, 3, 10), 0, QString::fromLatin1(c.Status));
    for (int i = 0; i < 2; ++i)
      if (c.Itens[i] > 0)
        ItemCC(id, i + 1, 1, c.Itens[i], QStringLiteral("01"));
    const QString erro = Erro([&] { Controla(c.Chamada ? c.Chamada : id, true); });
    EXPECT_EQ(erro, *c.Excede ? kExcede.arg(QLatin1String(c.Excede)) : QString());
    EXPECT_DOUBLE_EQ(Real("01"), c.Real);
    EXPECT_DOUBLE_EQ(Real("01", 1, "VALOREXCEDENTE"), c.Excedente);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVORCAMENTO WHERE TIPO = 'I' AND TIPOOPERACAO = '--'")),
              c.Historico);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TEXCEDEORCAMENTO WHERE TIPO = '%1' AND VALOR = 20")
                        .arg(QLatin1String(c.Acao))),
              c.Excessos);
  }
  // the zero history of the effects that book nothing
  EXPECT_EQ(Linhas(QStringLiteral("SELECT VALORORCADO, VALORREAL, VALOROPCIONAL1, VALOROPCIONAL2 FROM "
                                  "TMOVORCAMENTO")),
            QStringLiteral("0,0,0,0"));
}

// Excess on several lines of one call under action "A": a line met again by an item whose
// table differs only in case gives back the excess recorded on it before, so the line holds
// one excess row of the two items' whole excess; a movement held at "B" stays there while it
// has excess, and is set free by a booking without any.
TEST_P(Orcamento, ExcessOfSeveralLinesInOneCall)
{
  Tipo("LIMESTOUROORCAMENTO", QStringLiteral("A"));
  Tipo("GERAMOVPED", 1);
  Orcado(900, QStringLiteral("01"), 1, 100);
  Orcado(901, QStringLiteral("02"), 1, 100);
  Movimento(25, QDate(2026, 3, 10), 0, QStringLiteral("B"));
  ItemCC(25, 1, 1, 120, QStringLiteral("02"));
  ItemCC(25, 2, 1, 10, QStringLiteral("01"));
  ItemCC(25, 3, 1, 30, QStringLiteral("02"), QStringLiteral("tb"));
  Controla(25, true);
  EXPECT_DOUBLE_EQ(Real("02"), 150);
  EXPECT_DOUBLE_EQ(Real("02", 1, "VALOREXCEDENTE"), 50);
  EXPECT_DOUBLE_EQ(Real("01", 1, "VALOREXCEDENTE"), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDORCAMENTO, VALOR, TIPO FROM TEXCEDEORCAMENTO")),
            QStringLiteral("901,50,A"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = 25")), QStringLiteral("B"));

  Controla(25, false, "7");
  EXPECT_DOUBLE_EQ(Real("02") + Real("02", 1, "VALOREXCEDENTE"), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TEXCEDEORCAMENTO")), 0);
  Exec(QStringLiteral("UPDATE TITMMOV SET VALORUNTORCAMENTO = 10 WHERE IDMOV = 25"));
  Controla(25, true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = 25")), QStringLiteral("F"));
}

// A changed movement is taken back before it is booked again: its earlier excess goes, the
// new one is recorded, and the reversal leaves the line as it was.
TEST_P(Orcamento, BookingAgainAfterAChangeAndReversal)
{
  Tipo("LIMESTOUROORCAMENTO", QStringLiteral("A"));
  Orcado(900, QStringLiteral("01"), 1, 100);
  Movimento(20, QDate(2026, 3, 10));
  ItemCC(20, 1, 1, 120, QStringLiteral("01"));
  Controla(20, true);
  EXPECT_DOUBLE_EQ(Real("01", 1, "VALOREXCEDENTE"), 20);
  Controla(20, false, "7");
  EXPECT_DOUBLE_EQ(Real("01"), 0);
  EXPECT_DOUBLE_EQ(Real("01", 1, "VALOREXCEDENTE"), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TEXCEDEORCAMENTO")), 0);
  Exec(QStringLiteral("UPDATE TITMMOV SET VALORUNTORCAMENTO = 130 WHERE IDMOV = 20"));
  Controla(20, true);
  EXPECT_DOUBLE_EQ(Real("01"), 130);
  EXPECT_DOUBLE_EQ(Real("01", 1, "VALOREXCEDENTE"), 30);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT VALOR, TIPO FROM TEXCEDEORCAMENTO")), QStringLiteral("30,A"));
  Controla(20, false, "0");
  EXPECT_DOUBLE_EQ(Real("01"), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT TIPO, TIPOOPERACAO, VALORREAL FROM TMOVORCAMENTO ORDER BY IDMOVORCAMENTO")),
            QStringLiteral("I,--,120;A,7,-120;I,--,130;A,0,-130"));

  // a movement never booked cannot be taken back, whatever the type's effect
  Tipo("EFEITOSALDOORCA", QStringLiteral("N"));
  Movimento(21, QDate(2026, 3, 10));
  ItemCC(21, 1, 1, 10, QStringLiteral("01"));
  EXPECT_EQ(Erro([] { Controla(21, false, "0"); }),
            QStringLiteral("O Orçamento não pode ser alterado, pois o movimento foi criado anteriormente a "
                           "parametrização do orçamento"));
}

// An item of 100.00 apportioned over three cost centres of 33.33 per cent each: the last
// row takes the rounding difference.
TEST_P(Orcamento, ItemApportionedOverThreeRows)
{
  Tipo("USARATEIOORCAMENTO", 2);
  Tipo("LIMESTOUROORCAMENTO", QStringLiteral("N"));
  Movimento(30, QDate(2026, 3, 10));
  ItemCC(30, 1, 4, 25, QStringLiteral("01"));
  int n = 0;
  for (const char* cc : {"01", "02", "03"})
    Exec(QStringLiteral("INSERT INTO TITMMOVRATCCU (CODCOLIGADA, IDMOV, NSEQITMMOV, IDMOVRATCCU, CODCCUSTO, VALOR, "
                        "PERCENTUAL) VALUES (1, 30, 1, :1, :2, 0, 33.33)"),
         {++n, QString::fromLatin1(cc)});
  Controla(30, true);
  EXPECT_DOUBLE_EQ(Real("01"), 33.33);
  EXPECT_DOUBLE_EQ(Real("02"), 33.33);
  EXPECT_DOUBLE_EQ(Real("03"), 33.34);
}

struct CasoRecusa {
  const char* Nome;
  QVariant CCusto, Tabela;
  double Unitario;
  QDate Data;
  const char* Mensagem;
};

// Item checks come before any write.
TEST_P(Orcamento, ItemRefusalsWriteNothing)
{
  Exec(
      QStringLiteral("INSERT INTO TTBORCAMENTOCCUSTO (CODCOLIGADA, CODCCUSTO, CODTBORCAMENTO) VALUES (1, '04', "
                     "'TB')"));
  const CasoRecusa casos[] = {
      {"no cost centre", QVariant(), QStringLiteral("TB"), 10, QDate(2026, 3, 1),
       "Controle Orçamentário : Centro de custo do item 2 não foi preenchido!"},
      {"no table", QStringLiteral("01"), QVariant(), 10, QDate(2026, 3, 1),
       "Controle Orçamentário : O Código da Tabela do Orçamento  não informado no item 2 !"},
      {"table not linked", QStringLiteral("01"), QStringLiteral("TX"), 10, QDate(2026, 3, 1),
       "O Código TX da tabela do orçamento do item 2 não esta vinculada ao centro de custo 01 !"},
      {"cost centre not the user's", QStringLiteral("04"), QStringLiteral("TB"), 10, QDate(2026, 3, 1),
       "O Centro de Custo 04 do item 2 não esta associado ao usuário!"},
      {"unit value 0", QStringLiteral("01"), QStringLiteral("TB"), 0, QDate(2026, 3, 1),
       "O valor unitário do orçamento para o item 2 deve ser maior que zero!"},
      {"date outside the periods", QStringLiteral("01"), QStringLiteral("TB"), 10, QDate(2027, 1, 5),
       "Período inválido para a data do Orçamento!"},
      {"no date", QStringLiteral("01"), QStringLiteral("TB"), 10, QDate(),
       "A data que afeta o Orçamento não pode ser nula!"},
  };
  int id = 40;
  for (const CasoRecusa& c : casos) {
    SCOPED_TRACE(c.Nome);
    ++id;
    Movimento(id, QDate(2026, 3, 10));
    ItemCC(id, 1, 1, 10, QStringLiteral("02"));
    ItemCC(id, 2, 1, c.Unitario, c.CCusto, c.Tabela, c.Data);
    EXPECT_EQ(Erro([&] { Controla(id, true); }), QString::fromUtf8(c.Mensagem));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TORCAMENTO")) +
                  Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVORCAMENTO")),
              0);
  }
}

// A refusal on the third line: the control's own transaction leaves the first two lines
// unbooked; inside a caller's transaction the caller decides.
TEST_P(Orcamento, AllOrNothing)
{
  Orcado(900, QStringLiteral("01"), 1, 100);
  Orcado(901, QStringLiteral("02"), 1, 100);
  Orcado(900, QStringLiteral("01"), 2, 10);
  Movimento(50, QDate(2026, 3, 10));
  ItemCC(50, 1, 1, 40, QStringLiteral("01"));
  ItemCC(50, 2, 1, 50, QStringLiteral("02"));
  ItemCC(50, 3, 1, 60, QStringLiteral("01"), QStringLiteral("TB"), QDate(2026, 8, 1));
  EXPECT_EQ(Erro([] { Controla(50, true); }), kExcede.arg(QStringLiteral("50,00")));
  EXPECT_DOUBLE_EQ(Real("01") + Real("02") + Real("01", 2), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVORCAMENTO")), 0);

  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  EXPECT_FALSE(Erro([] { Controla(50, true); }).isEmpty());
  EXPECT_TRUE(db->InTransaction());
  db->Commit();
  EXPECT_DOUBLE_EQ(Real("01"), 40);
  EXPECT_DOUBLE_EQ(Real("02"), 50);
  EXPECT_DOUBLE_EQ(Real("01", 2), 60);
  // each line booked before the refusal keeps its history row
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDORCAMENTO, IDITMPERIODO, VALORREAL FROM TMOVORCAMENTO ORDER BY "
                                  "IDMOVORCAMENTO")),
            QStringLiteral("900,1,40;901,1,50;900,2,60"));
}

// The counter-entries of a movement's reallocations are written once per reversal, however
// many of its lines are updated.
TEST_P(Orcamento, ReallocationsCounterBookedOncePerCall)
{
  Orcado(900, QStringLiteral("01"), 1, 100);
  Orcado(901, QStringLiteral("02"), 1, 100);
  Movimento(60, QDate(2026, 3, 10));
  ItemCC(60, 1, 1, 10, QStringLiteral("01"));
  ItemCC(60, 2, 1, 20, QStringLiteral("02"));
  Controla(60, true);
  Exec(
      QStringLiteral("INSERT INTO TMOVORCAMENTO (CODCOLIGADA, IDMOVORCAMENTO, IDMOV, IDORCAMENTO, IDPERIODO, "
                     "IDITMPERIODO, TIPO, TIPOOPERACAO, VALORCEDIDO, VALORRECEBIDO) VALUES (1, 5000, 60, 900, 7, 1, "
                     "'R', '5', 15, 0)"));
  Exec(QStringLiteral("UPDATE TITMORCAMENTO SET VALORCEDIDO = 15 WHERE IDORCAMENTO = 900 AND IDITMPERIODO = 1"));
  Controla(60, false, "0");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDORCAMENTO, TIPOOPERACAO, VALORRECEBIDO, VALORCEDIDO FROM TMOVORCAMENTO "
                                  "WHERE TIPO = 'E'")),
            QStringLiteral("900,6,15,0"));
  EXPECT_DOUBLE_EQ(Real("01", 1, "VALORRECEBIDO"), 15);

  // the movement service's own save undoes the reallocations and removes them
  Controla(60, true);
  Controla(60, false, "7");
  EXPECT_DOUBLE_EQ(Real("01", 1, "VALORCEDIDO"), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVORCAMENTO WHERE TIPO = 'R'")), 0);
}

// A budget header that cannot be written stops the booking with its error: no line is
// left without its header.
TEST_P(Orcamento, HeaderThatCannotBeWrittenStopsTheBooking)
{
  for (int id = 1; id <= 5; ++id)
    Exec(QStringLiteral("INSERT INTO TORCAMENTO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, CODTBORCAMENTO, IDPERIODO) "
                        "VALUES (1, :1, '99', 'TB', 7)"),
         {id});
  Movimento(70, QDate(2026, 3, 10));
  ItemCC(70, 1, 1, 10, QStringLiteral("01"));
  EXPECT_FALSE(Erro([] { Controla(70, true); }).isEmpty());
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMORCAMENTO")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVORCAMENTO")), 0);
}

// A cost centre books on its group's header; a header made for one line serves the next line
// of its key in the same call; the history numbers follow the counter.
TEST_P(Orcamento, GroupHeaderMadeOnceServesLaterLines)
{
  Tipo("LIMESTOUROORCAMENTO", QStringLiteral("N"));
  Exec(
      QStringLiteral("INSERT INTO TAGRUPACCUSTO (CODCOLIGADA, CODCCUSTO, IDPERIODO, CODAGPCCUSTO) VALUES (1, '03', 7, "
                     "'G1')"));
  Movimento(80, QDate(2026, 3, 10));
  ItemCC(80, 1, 1, 10, QStringLiteral("03"));
  ItemCC(80, 2, 1, 20, QStringLiteral("03"), QStringLiteral("TB"), QDate(2026, 8, 1));
  ItemCC(80, 3, 1, 30, QStringLiteral("02"));
  ItemCC(80, 4, 1, 40, QStringLiteral("03"));
  // table codes compare without regard to case, as the database compares them
  ItemCC(80, 5, 1, 5, QStringLiteral("02"), QStringLiteral("tb"));
  Controla(80, true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCCUSTO, COUNT(*) FROM TORCAMENTO GROUP BY CODCCUSTO ORDER BY 1")),
            QStringLiteral("02,1;G1,1"));
  EXPECT_DOUBLE_EQ(Real("G1", 1), 50);
  EXPECT_DOUBLE_EQ(Real("G1", 2), 20);
  EXPECT_DOUBLE_EQ(Real("02", 1), 35);
  const auto contador = [&] {
    return Conta(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODAUTOINC = 'IDMOVORCAMENTO'"));
  };
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(DISTINCT IDMOVORCAMENTO), MAX(IDMOVORCAMENTO) - MIN(IDMOVORCAMENTO) "
                                  "FROM TMOVORCAMENTO")),
            QStringLiteral("4,3"));
  EXPECT_EQ(Conta(QStringLiteral("SELECT MAX(IDMOVORCAMENTO) FROM TMOVORCAMENTO")), contador());

  // the reversal finds the headers the booking made
  Controla(80, false, "0");
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TORCAMENTO")), 2);
  EXPECT_DOUBLE_EQ(Real("G1", 1) + Real("G1", 2) + Real("02", 1), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(DISTINCT IDMOVORCAMENTO) FROM TMOVORCAMENTO")), 8);
  EXPECT_EQ(Conta(QStringLiteral("SELECT MAX(IDMOVORCAMENTO) FROM TMOVORCAMENTO")), contador());

  // without its group row the cost centre books on a header of its own
  Exec(QStringLiteral("DELETE FROM TAGRUPACCUSTO"));
  Controla(80, true);
  EXPECT_DOUBLE_EQ(Real("03", 1), 50);
  EXPECT_DOUBLE_EQ(Real("G1", 1), 0);
}

QString RequisicaoCompra(const char* IdMov, const char* Status, double Unitario)
{
  return QStringLiteral(
             "<MovMovimento><Context><CodColigada>1</CodColigada><CodUsuario>ANA</CodUsuario><CodSistema>"
             "T</CodSistema></Context><TMOV><IDMOV>%1</IDMOV><CODCOLIGADA>1</CODCOLIGADA><CODTMV>1.2.01"
             "</CODTMV><CODFILIAL>1</CODFILIAL><STATUS>%2</STATUS><DATAEMISSAO>2026-03-10</DATAEMISSAO>"
             "</TMOV><TITMMOV><NSEQITMMOV>1</NSEQITMMOV><NUMEROSEQUENCIAL>1</NUMEROSEQUENCIAL><IDPRD>1"
             "</IDPRD><QUANTIDADE>1</QUANTIDADE><PRECOUNITARIO>%3</PRECOUNITARIO><VALORUNTORCAMENTO>%3"
             "</VALORUNTORCAMENTO><CODCCUSTO>01</CODCCUSTO><CODTBORCAMENTO>TB</CODTBORCAMENTO>"
             "<DATAORCAMENTO>2026-03-10</DATAORCAMENTO></TITMMOV></MovMovimento>")
      .arg(QLatin1String(IdMov), QLatin1String(Status))
      .arg(Unitario);
}

// The movement store books what it stores, refuses it on an exhausted budget, takes the old
// booking back on a change; the deletion takes it back.
TEST_P(Orcamento, StoreBooksChangesAndDeletionTakesBack)
{
  Orcado(900, QStringLiteral("01"), 1, 100);
  const QString recusa = ArmazenaMovimento(RequisicaoCompra("-1", "A", 150), QStringLiteral("ANA"));
  EXPECT_EQ(recusa, QStringLiteral("Movimento não gravado: ") + kExcede.arg(QStringLiteral("50,00")));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV")), 0);

  // a movement waiting for its processing books nothing
  const int pendente = ArmazenaMovimento(RequisicaoCompra("-1", "R", 150), QStringLiteral("ANA")).toInt();
  ASSERT_GT(pendente, 0);
  EXPECT_DOUBLE_EQ(Real("01"), 0);

  Tipo("LIMESTOUROORCAMENTO", QStringLiteral("A"));
  const int id = ArmazenaMovimento(RequisicaoCompra("-1", "A", 150), QStringLiteral("ANA")).toInt();
  ASSERT_GT(id, 0);
  EXPECT_DOUBLE_EQ(Real("01"), 150);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT VALOR, TIPO FROM TEXCEDEORCAMENTO")), QStringLiteral("50,A"));
  EXPECT_EQ(ArmazenaMovimento(RequisicaoCompra(QByteArray::number(id).constData(), "A", 90), QStringLiteral("ANA")),
            QString::number(id));
  EXPECT_DOUBLE_EQ(Real("01"), 90);
  EXPECT_DOUBLE_EQ(Real("01", 1, "VALOREXCEDENTE"), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TEXCEDEORCAMENTO")), 0);

  EXPECT_EQ(ExcluiMovimento(RequisicaoExclusaoMovimento(1, QStringLiteral("ANA"), QString::number(id))), QString());
  EXPECT_DOUBLE_EQ(Real("01"), 0);
}

// Cancelling a booked movement takes its booking back, unless a plug-in of
// "ccOnDesfazBaixaOrcamento" answers false: then the booking stays and the movement is
// cancelled all the same.
TEST_P(Orcamento, CancellationTakesBackTheBookingUnlessAPlugInKeepsIt)
{
  Orcado(900, QStringLiteral("01"), 1, 1000);
  struct Comando {
    explicit Comando(bool Mantem)
    {
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), QStringLiteral("ccOnDesfazBaixaOrcamento"), 0, 0,
                                   [Mantem](QObject* P) {
                                     if (auto* plg = qobject_cast<TPlgGenerico*>(P); plg && Mantem)
                                       plg->Resultado = false;
                                   });
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
  };
  const struct {
    bool Mantem;
    double Real;  // what the budget line holds afterwards
  } casos[] = {{false, 0}, {true, 150}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mantem);
    const int id = ArmazenaMovimento(RequisicaoCompra("-1", "A", 150), QStringLiteral("ANA")).toInt();
    ASSERT_GT(id, 0);
    ASSERT_DOUBLE_EQ(Real("01"), 150);
    {
      Comando comando(c.Mantem);
      CancelaMovimento(QStringLiteral("1.2.01"), id, QString(), QDateTime(QDate(2026, 3, 11), QTime(0, 0)), OpCancelar);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = %1").arg(id)).toString(),
              QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(Real("01"), c.Real);
  }
}

QX_INSTANTIATE_DB_TEST(Orcamento);

}  // namespace
