#include "MovimentoFixture.h"
#include "MDPlugins.h"
#include "PLPluginMan.h"
#include "PLdFormulas.h"
#include "PLvFormulas.h"
#include "QXSControls.h"
#include "UiScript.h"
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

class AvaliacaoMovimento : public MovimentoFixture {};

// Formula, decimals, the module's rounding letter of company 1, expected value.
struct CasoAvaliacao {
  const char* Texto;
  int Decimais;
  const char* Arredonda;
  double Esperado;
};

TEST_P(AvaliacaoMovimento, EvaluatesStoredItemsWithTheModulesRounding)
{
  Movimento(7, 3);
  const CasoAvaliacao casos[] = {
      {"ITEMTESTE('QUANTIDADE') * ITEMTESTE('PRECOUNITARIO') / 7", 2, "A", 0.64},  // item 3: 4.5 / 7
      {"ITEMTESTE('QUANTIDADE') * ITEMTESTE('PRECOUNITARIO') / 7", 2, "T", 0.64},
      {"-3.456", 2, "A", -3.46},
      {"-3.456", 2, "T", -3.45},
      {"1.23456", 4, "A", 1.2346},
      {"1.23456", 6, "A", 1.2346},
      {"MOVTESTE('VALORBRUTO') - ITEMTESTE('QUANTIDADE')", 2, "A", 97},
  };
  int n = 0;
  for (const CasoAvaliacao& c : casos) {
    SCOPED_TRACE(c.Texto);
    const QString codigo = QStringLiteral("F%1").arg(++n);
    Formula(codigo, QString::fromUtf8(c.Texto));
    Exec(QStringLiteral("UPDATE zPAR SET ARREDOUTRUNCA = :1 WHERE CODCOLIGADA = 1"), {QString::fromUtf8(c.Arredonda)});
    LimpaCachesModulo();
    auto itens = Itens(7);
    itens->Last();
    EXPECT_DOUBLE_EQ(CalculaFormula(codigo, itens.get(), c.Decimais), c.Esperado);
  }
  // the engine's switches come back as they were
  EXPECT_EQ(Motor->RoundingMode, 1);
  EXPECT_TRUE(Motor->AllowNegative);
}

TEST_P(AvaliacaoMovimento, AFailureRaisesWithTheRowsKeysOrGivesZeroWhenSwitchedOff)
{
  Movimento(7, 2);
  Formula(QStringLiteral("BOM"), QStringLiteral("2"));
  Formula(QStringLiteral("TEXTO"), QStringLiteral("'Parar aqui'"));
  auto itens = Itens(7);
  itens->Next();
  auto cab = Cabecalho(7);
  auto semChave = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA FROM TMOV"), {});
  const QString inicio = QStringLiteral("Erro de execução da fórmula NADA. Mensagem: Fórmula NADA não encontrada!\r\n");
  EXPECT_EQ(Erro([&] { CalculaFormula(QStringLiteral("NADA"), itens.get(), 2); }),
            inicio + QStringLiteral("idmov = 7 nseq = 2"));
  EXPECT_EQ(Erro([&] { CalculaFormula(QStringLiteral("NADA"), cab.get(), 2); }), inicio + QStringLiteral("idmov = 7"));
  EXPECT_EQ(Erro([&] { CalculaFormula(QStringLiteral("NADA"), semChave.get(), 2); }), inicio);
  EXPECT_EQ(Erro([&] { CalculaFormula(QString(), semChave.get(), 2); }),
            QStringLiteral("Erro de execução da fórmula . Mensagem: Fórmula  não encontrada!\r\n"));
  int erro = 0;
  EXPECT_THROW(AvaliaFormulaMovimento(erro, QStringLiteral("NADA"), itens.get(), 2), Exception);
  EXPECT_EQ(erro, -1);
  // a text result stops the calculation with that text
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("Parar aqui"));
  EXPECT_TRUE(Erro([&] {
                CalculaFormula(QStringLiteral("TEXTO"), cab.get(), 2);
              }).startsWith(QStringLiteral("Erro de execução da fórmula TEXTO. Mensagem: Parar aqui\r\n")));
  // a caller that pushed gives its datasets back in its finally block
  {
    auto cab2 = Cabecalho(7);
    struct TDesempilha {
      tTFormula* Motor;
      ~TDesempilha() { Motor->DesempilhaDataSets(); }
    };
    EXPECT_THROW(
        {
          Motor->EmpilhaDataSets(cab2.get(), itens.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
          TDesempilha d{Motor.get()};
          CalculaFormula(QStringLiteral("NADA"), itens.get(), 2);
        },
        Exception);
    EXPECT_TRUE(Motor->SemEmpilhamento());
    EXPECT_EQ(Motor->Papel(pfTMOV), Motor->Proprio(pfTMOV));
  }
  // nothing of the failed runs is left on the engine
  EXPECT_EQ(ProfundidadeInstancias(), 0);
  EXPECT_EQ(Motor->RunDepth, 0);
  EXPECT_TRUE(Motor->RaiseOnTextResult);
  EXPECT_EQ(Motor->RoundingMode, 1);

  Motor->HostSwitch = false;
  EXPECT_EQ(AvaliaFormulaMovimento(erro, QStringLiteral("NADA"), itens.get(), 2).ToDouble(), 0.0);
  EXPECT_EQ(erro, 0);
  EXPECT_EQ(CalculaFormula(QStringLiteral("BOM"), itens.get(), 2), 2.0);
}

// Keys are read from the caller's row; a movement never carries contract keys, and a key
// that cannot be read fails the evaluation instead of running on no keys.
TEST_P(AvaliacaoMovimento, KeysComeFromTheCallersRow)
{
  auto linha = Memoria({{"IDMOV", 5},
                        {"NSEQITMMOV", 2},
                        {"IDPRD", 9},
                        {"IDCNT", 7},
                        {"NSEQITMCNT", 3},
                        {"CODLOC", QStringLiteral("0123456789ABCDEFGH")},
                        {"CODCCUSTO", QStringLiteral("1.01")}});
  TChavesFormula chaves;
  EXPECT_TRUE(Motor->GetContextKeys(0, linha.get(), chaves));
  EXPECT_EQ(chaves, (TChavesFormula{5, 2, 9, 0, 0, 0, 0, QStringLiteral("0123456789ABCDE"), QStringLiteral("1.01"),
                                    QVariant()}));
  EXPECT_FALSE(Motor->GetContextKeys(0, linha.get(), chaves));
  auto contrato = Memoria({{"IDCNT", 7}, {"NSEQITMCNT", 3}});
  Motor->GetContextKeys(0, contrato.get(), chaves);
  EXPECT_EQ(chaves.mid(0, 7), (TChavesFormula{0, 0, 0, 7, 3, 0, 0}));

  auto ruim = Memoria({{"IDMOV", QStringLiteral("sete")}});
  Formula(QStringLiteral("UM"), QStringLiteral("1"));
  // an evaluation reads the keys as GetContextKeys does: the last keys are those
  EXPECT_EQ(CalculaFormula(QStringLiteral("UM"), linha.get(), 2), 1.0);
  EXPECT_FALSE(Motor->GetContextKeys(0, linha.get(), chaves));
  const QString e = Erro([&] { CalculaFormula(QStringLiteral("UM"), ruim.get(), 2); });
  EXPECT_TRUE(e.startsWith(QStringLiteral("Erro de execução da fórmula UM. Mensagem: "))) << e.toStdString();
  EXPECT_TRUE(e.endsWith(QStringLiteral("idmov = sete"))) << e.toStdString();
  EXPECT_NO_THROW(Motor->GetContextKeys(0, ruim.get(), chaves));
  EXPECT_EQ(chaves.at(cfIDMOV), 0);
}

// Pushes nest: each pop gives the caller below its own datasets back; only the
// outermost pop binds the context's own tables again and closes them.
TEST_P(AvaliacaoMovimento, PushesNestAsAStack)
{
  Movimento(7, 1);
  auto cabA = Memoria({{"IDMOV", 7}, {"VALORBRUTO", 10.0}});
  auto cabB = Memoria({{"IDMOV", 7}, {"VALORBRUTO", 20.0}});
  auto itm = Memoria({{"IDMOV", 7}, {"NSEQITMMOV", 1}, {"QUANTIDADE", 3.0}});
  const QString texto = QStringLiteral("MOVTESTE('VALORBRUTO')");
  auto empilha = [&](TDataSet* Cab) {
    Motor->EmpilhaDataSets(Cab, itm.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  };
  auto itens = Itens(7);
  EXPECT_EQ(Avalia(texto, itens.get()), 100.0);
  EXPECT_TRUE(Motor->Proprio(pfTMOV)->Active());
  empilha(cabA.get());
  EXPECT_FALSE(Motor->Proprio(pfTMOV)->Active());
  EXPECT_EQ(Motor->Papel(pfTPRDLOC), Motor->Proprio(pfTPRDLOC));  // not given: kept
  EXPECT_EQ(Avalia(texto, itm.get()), 10.0);
  empilha(cabB.get());
  EXPECT_EQ(Avalia(texto, itm.get()), 20.0);
  const int emCache = Motor->FormulaCacheCount();
  ReiniciaFormulaMovimento();
  EXPECT_EQ(Motor->FormulaCacheCount(), emCache);
  Motor->DesempilhaDataSets();
  EXPECT_EQ(Motor->Empilhamentos(), 1);
  EXPECT_EQ(Motor->Papel(pfTMOV), cabA.get());
  EXPECT_EQ(Avalia(texto, itm.get()), 10.0);
  Motor->DesempilhaDataSets();
  EXPECT_TRUE(Motor->SemEmpilhamento());
  for (int p = 0; p < pfQuantidadePapeis; ++p) {
    EXPECT_EQ(Motor->Papel(TPapelFormula(p)), Motor->Proprio(TPapelFormula(p))) << p;
    EXPECT_FALSE(Motor->Papel(TPapelFormula(p))->Active()) << p;
  }
  EXPECT_EQ(Avalia(texto, itens.get()), 100.0);
  ReiniciaFormulaMovimento();
  EXPECT_EQ(Motor->FormulaCacheCount(), 0);
  EXPECT_FALSE(Motor->Proprio(pfTMOV)->Active());
  // a pop without a push changes nothing
  Motor->DesempilhaDataSets();
  EXPECT_EQ(Motor->Empilhamentos(), 0);
}

// The table names a formula function may give, in any case.
TEST_P(AvaliacaoMovimento, CampoDaTabelaFindsTheRolesByTableName)
{
  Movimento(7, 1);
  auto itens = Itens(7);
  const struct {
    const char* Texto;
    double Esperado;
  } casos[] = {
      {"MOVTESTE('VALORBRUTO') + CAMPOTESTE('tmov', 'VALORBRUTO')", 200},
      {"ITEMTESTE('QUANTIDADE') + CAMPOTESTE('TITMMOV', 'QUANTIDADE')", 2},
      {"MOVTESTE('VALORBRUTO') + CAMPOTESTE('TITMMOVCOMPL', 'IDMOV')", 99},
      {"MOVTESTE('VALORBRUTO') + CAMPOTESTE('TMOV', 'NAOEXISTE')", 99},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Texto);
    EXPECT_EQ(Avalia(QString::fromLatin1(c.Texto), itens.get()), c.Esperado);
  }
}

// Items 1..n of one movement filter the item table once; a company change filters every
// requested role again, also when the set-up already gave the engine the new company.
TEST_P(AvaliacaoMovimento, PositioningFiltersAgainOnlyWhenTheKeysMove)
{
  Movimento(7, 5);
  Movimento(7, 2, 2, 900);
  Exec(QStringLiteral("UPDATE TITMMOV SET QUANTIDADE = QUANTIDADE * 10 WHERE CODCOLIGADA = 2"));
  Formula(QStringLiteral("QTD"), QStringLiteral("ITEMTESTE('QUANTIDADE') + MOVTESTE('VALORBRUTO')"));
  Formula(QStringLiteral("QTD"), QStringLiteral("ITEMTESTE('QUANTIDADE') + MOVTESTE('VALORBRUTO')"), 2);
  int* aberturasItem = ContaAberturas(pfTITMMOV);
  int* aberturasCab = ContaAberturas(pfTMOV);
  auto itens = Itens(7);
  for (int i = 1; !itens->Eof(); ++i, itens->Next())
    EXPECT_EQ(CalculaFormula(QStringLiteral("QTD"), itens.get(), 2), 100 + i);
  EXPECT_EQ(*aberturasItem, 1);
  EXPECT_EQ(*aberturasCab, 1);
  itens->First();
  EXPECT_EQ(CalculaFormula(QStringLiteral("QTD"), itens.get(), 2), 101);
  EXPECT_EQ(*aberturasItem, 1);

  App.SetCodColigada(2);
  LimpaCachesModulo();
  auto itens2 = Itens(7, 2);
  itens2->Next();
  EXPECT_EQ(CalculaFormula(QStringLiteral("QTD"), itens2.get(), 2), 920);
  EXPECT_EQ(Motor->Papel(pfTMOV)->Filter(), QStringLiteral("(CODCOLIGADA = 2 AND IDMOV = 7)"));
  EXPECT_EQ(*aberturasItem, 2);
  // the main window's set-up follows the company: the same IDMOV of company 1 is another
  // movement
  Motor->Company = 2;
  EXPECT_EQ(CalculaFormula(QStringLiteral("QTD"), itens2.get(), 2), 920);
  App.SetCodColigada(1);
  Motor->Company = 1;
  LimpaCachesModulo();
  itens->Next();
  EXPECT_EQ(CalculaFormula(QStringLiteral("QTD"), itens.get(), 2), 102);
  EXPECT_EQ(Motor->Papel(pfTITMMOV)->Filter(), QStringLiteral("(CODCOLIGADA = 1 AND IDMOV = 7)"));
}

// The stock roles: at the movement's branch and location (or its destination's), and at
// the wanted ones; the stock recalculation's datasets get their filters back.
TEST_P(AvaliacaoMovimento, StockRolesFollowTheMovementOrTheWantedPlace)
{
  Movimento(7, 2);
  // the location rows name their columns: the stock schema orders them its own way
  for (const char* s : {"INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, SALDOFISICO2) VALUES (1, 1, '01', "
                        "101, 11)",
                        "INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, SALDOFISICO2) VALUES (1, 2, '02', "
                        "101, 22)",
                        "INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, SALDOFISICO2) VALUES (1, 1, '01', "
                        "102, 33)",
                        "INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, SALDOFISICO2) VALUES (1, 3, "
                        "'O''X', 102, 44)",
                        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD) VALUES (1, 101, 'A')",
                        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD) VALUES (1, 102, 'B')",
                        "INSERT INTO TITMMOVRATDEP (CODCOLIGADA, IDMOV, NSEQITMMOV, CODFILIAL, CODDEPARTAMENTO, VALOR) "
                        "VALUES (1, 7, 1, 1, '01', 5)"})
    Exec(QString::fromLatin1(s));
  auto itens = Itens(7);
  EXPECT_EQ(Avalia(QStringLiteral("LER(8, 6, 'SALDOFISICO2')"), itens.get()), 11);
  EXPECT_EQ(Motor->Papel(pfTPRDLOC)->Filter(),
            QStringLiteral("(CODCOLIGADA = 1 AND CODFILIAL = 1 AND CODLOC = '01' AND IDPRD = 101)"));

  // wanted place: product 101 at branch 1, then product 102 at the same place while the
  // product role and the item department apportionment stand on 102 and branch 1
  auto lugar =
      Memoria({{"IDMOV", 7}, {"NSEQITMMOV", 1}, {"IDPRD", 101}, {"CODFILIAL", 1}, {"CODLOC", QStringLiteral("01")}});
  EXPECT_EQ(Avalia(QStringLiteral("LER(9, 6, 'SALDOFISICO2')"), lugar.get()), 11);
  auto outro =
      Memoria({{"IDMOV", 7}, {"NSEQITMMOV", 1}, {"IDPRD", 102}, {"CODFILIAL", 1}, {"CODLOC", QStringLiteral("01")}});
  EXPECT_EQ(Avalia(QStringLiteral("LER(0, 19, 'IDPRD') + LER(18, 15, 'CODFILIAL') * 0 + LER(9, 6, 'SALDOFISICO2')"),
                   outro.get()),
            102 + 33);
  // a location with an apostrophe is a value like any other
  auto apostrofo = Memoria({{"IDPRD", 102}, {"CODFILIAL", 3}, {"CODLOC", QStringLiteral("O'X")}});
  EXPECT_EQ(Avalia(QStringLiteral("LER(9, 6, 'SALDOFISICO2')"), apostrofo.get()), 44);

  // the stock recalculation binds its own stock dataset, at the destination
  auto saldo = OpenSQLQuery(QStringLiteral("SELECT * FROM TPRDLOC"), {});
  saldo->SetFilter(QStringLiteral("IDPRD = 102"));
  saldo->SetFiltered(true);
  Motor->AtribuiDataSetsSaldo(saldo.get(), nullptr, false);
  EXPECT_EQ(Avalia(QStringLiteral("LER(8, 6, 'SALDOFISICO2')"), itens.get()), 22);
  EXPECT_EQ(saldo->Filter(), QStringLiteral("(CODCOLIGADA = 1 AND CODFILIAL = 2 AND CODLOC = '02' AND IDPRD = 101)"));
  Motor->RestauraFiltros();
  EXPECT_EQ(saldo->Filter(), QStringLiteral("IDPRD = 102"));
  EXPECT_TRUE(saldo->Filtered());
  EXPECT_EQ(Motor->Papel(pfTPRDLOC), Motor->Proprio(pfTPRDLOC));
  EXPECT_TRUE(Motor->Origem());
}

// Every role reached by its request on the wanted keys of the evaluation.
TEST_P(AvaliacaoMovimento, EveryRoleStandsOnTheWantedKeys)
{
  Movimento(7, 2);
  Movimento(8, 1);
  const char* linhas[] = {
      "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, VALOR) VALUES (1, 7, 0, 'ICMS', 11)",
      "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, VALOR) VALUES (1, 7, 2, 'ICMS', 22)",
      "INSERT INTO TMOVCOMPL (CODCOLIGADA, IDMOV) VALUES (1, 7)",
      "INSERT INTO TITMMOVCOMPL (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (1, 7, 1)",
      "INSERT INTO TITMMOVCOMPL (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (1, 7, 2)",
      "INSERT INTO TITMMOVFISCAL (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (1, 7, 2)",
      "INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, VLRDEDUCAOMATERIAL) VALUES (1, 7, 33)",
      "INSERT INTO ZMOVRESUMOTRBIT (CODCOLIGADA, IDMOV, CODTRB, VALOR) VALUES (1, 7, 'IPI', 44)",
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, CODFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 1, 'DIN', 0)",
      "INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, VALOR) VALUES (1, 5, 1, 55)",
      "INSERT INTO TMOVPAGTO (CODCOLIGADA, IDMOV, IDSEQPAGTO) VALUES (1, 7, 5)",
      "INSERT INTO TITMMOVRATCCU (CODCOLIGADA, IDMOV, NSEQITMMOV, IDMOVRATCCU, CODCCUSTO, VALOR) VALUES (1, 7, 2, 1, "
      "'A', 66)",
      "INSERT INTO TMOVRATDEP (CODCOLIGADA, IDMOV, CODFILIAL, CODDEPARTAMENTO, VALOR) VALUES (1, 7, 1, 'D1', 77)",
      "INSERT INTO TMOVRATDEP (CODCOLIGADA, IDMOV, CODFILIAL, CODDEPARTAMENTO, VALOR) VALUES (1, 7, 1, 'D2', 88)",
      "INSERT INTO TPRDCUSTOFILIAL (CODCOLIGADA, CODFILIAL, IDPRD, CUSTOMEDIO) VALUES (1, 1, 102, 3.5)",
      "INSERT INTO TPRDCUSTOFILIAL (CODCOLIGADA, CODFILIAL, IDPRD, CUSTOMEDIO) VALUES (1, 2, 102, 4.5)",
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, VALORORIGINAL) VALUES (1, 90, 7, 99)",
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, VALORORIGINAL) VALUES (1, 91, 7, 98)",
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, VALORORIGINAL) VALUES (1, 92, NULL, 97)",
      "INSERT INTO TCNT (CODCOLIGADA, IDCNT, VALORCONTRATO) VALUES (1, 3, 300)",
      "INSERT INTO TCNT (CODCOLIGADA, IDCNT, VALORCONTRATO) VALUES (1, 4, 400)",
      "INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, QUANTIDADE) VALUES (1, 3, 1, 31)",
      "INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, QUANTIDADE) VALUES (1, 3, 2, 32)",
  };
  for (const char* l : linhas)
    Exec(QString::fromLatin1(l));
  auto item2 = Memoria({{"IDMOV", 7},
                        {"NSEQITMMOV", 2},
                        {"IDPRD", 102},
                        {"CODFILIAL", 1},
                        {"IDLAN", 91},
                        {"CODDEPARTAMENTO", QStringLiteral("D2")}});
  auto lancamento = Memoria({{"IDLAN", 92}});
  auto contrato3 = Memoria({{"IDCNT", 3}, {"NSEQITMCNT", 2}});
  auto contrato4 = Memoria({{"IDCNT", 4}});
  const struct {
    const char* Texto;
    TDataSet* Linha;
    double Esperado;
  } casos[] = {
      {"LER(4, 2, 'VALOR')", item2.get(), 11},  // movement taxes
      {"LER(3, 3, 'VALOR')", item2.get(), 22},  // item taxes
      {"LER(10, 4, 'IDMOV')", item2.get(), 7},
      {"LER(11, 5, 'NSEQITMMOV')", item2.get(), 2},
      {"LER(12, 16, 'NSEQITMMOV')", item2.get(), 2},
      {"LER(1, 17, 'VLRDEDUCAOMATERIAL')", item2.get(), 33},  // fiscal data come with the header
      {"LER(14, 11, 'VALOR')", item2.get(), 44},
      {"LER(13, 10, 'VALOR') + LER(13, 10, 'TIPOFORMAPAGTO')", item2.get(), 55},
      {"LER(17, 14, 'VALOR')", item2.get(), 66},
      {"LER(20, 13, 'VALOR')", item2.get(), 88},  // the wanted branch and department
      {"LER(21, 18, 'CUSTOMEDIO')", item2.get(), 3.5},  // the movement's branch
      {"LER(22, 18, 'CUSTOMEDIO')", item2.get(), 3.5},  // the wanted branch
      {"LER(7, 9, 'VALORORIGINAL')", item2.get(), 98},  // the entry of the movement, by key
      {"LER(7, 9, 'VALORORIGINAL')", lancamento.get(), 97},  // an entry of no movement
      {"LER(5, 7, 'VALORCONTRATO')", contrato3.get(), 300},
      {"LER(5, 7, 'VALORCONTRATO')", contrato4.get(), 400},  // the table open on contract 3 is not enough
      {"LER(6, 8, 'QUANTIDADE')", contrato3.get(), 32},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Texto);
    EXPECT_EQ(Avalia(QString::fromLatin1(c.Texto), c.Linha), c.Esperado);
  }
  // the destination's branch for the cost at the movement's branch
  Motor->AtribuiDataSetsSaldo(Motor->Proprio(pfTPRDLOC), Motor->Proprio(pfTPRDCUSTOFILIAL), false);
  EXPECT_EQ(Avalia(QStringLiteral("LER(21, 18, 'CUSTOMEDIO')"), item2.get()), 4.5);
  Motor->RestauraFiltros();
  EXPECT_TRUE(Motor->Origem());
  EXPECT_EQ(Avalia(QStringLiteral("LER(21, 18, 'CUSTOMEDIO')"), item2.get()), 3.5);

  // the complement of item 1, the item role moved to item 2, then the complement of item 2
  auto item1 = Memoria({{"IDMOV", 7}, {"NSEQITMMOV", 1}});
  EXPECT_EQ(Avalia(QStringLiteral("LER(11, 5, 'NSEQITMMOV')"), item1.get()), 1);
  EXPECT_EQ(Avalia(QStringLiteral("ITEMTESTE('NSEQITMMOV')"), item2.get()), 2);
  EXPECT_EQ(Avalia(QStringLiteral("LER(11, 5, 'NSEQITMMOV')"), item2.get()), 2);

  // the per-movement list is emptied when the header moves to another movement
  Motor->Contexto().ListaMovimento->append(QStringLiteral("lembrado"));
  EXPECT_EQ(Avalia(QStringLiteral("MOVTESTE('IDMOV')"), item2.get()), 7);
  EXPECT_EQ(Motor->Contexto().ListaMovimento->size(), 1);
  auto outro = Memoria({{"IDMOV", 8}});
  EXPECT_EQ(Avalia(QStringLiteral("MOVTESTE('IDMOV')"), outro.get()), 8);
  EXPECT_TRUE(Motor->Contexto().ListaMovimento->isEmpty());
}

// A table of a later subsystem that is not there yet fails the evaluation with the
// database's error in its message.
TEST_P(AvaliacaoMovimento, AMissingTableIsTheEvaluationsError)
{
  Exec(QStringLiteral("DROP TABLE TCNT"));
  auto contrato = Memoria({{"IDCNT", 3}});
  const QString e = Erro([&] { Avalia(QStringLiteral("LER(5, 7, 'VALORCONTRATO')"), contrato.get()); });
  EXPECT_TRUE(e.startsWith(QStringLiteral("Erro de execução da fórmula X1. Mensagem: "))) << e.toStdString();
  EXPECT_TRUE(e.contains(QStringLiteral("TCNT"), Qt::CaseInsensitive)) << e.toStdString();
  EXPECT_TRUE(e.endsWith(QStringLiteral("\r\n"))) << e.toStdString();
}

// The header complement compares the movement it stands on, not the movement of the taxes.
TEST_P(AvaliacaoMovimento, TheHeaderComplementFollowsItsOwnMovement)
{
  Movimento(7, 1);
  Movimento(8, 1);
  for (const char* l :
       {"INSERT INTO TMOVCOMPL (CODCOLIGADA, IDMOV) VALUES (1, 7)",
        "INSERT INTO TMOVCOMPL (CODCOLIGADA, IDMOV) VALUES (1, 8)",
        "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, VALOR) VALUES (1, 8, 0, 'IPI', 1)"})
    Exec(QString::fromLatin1(l));
  auto sete = Memoria({{"IDMOV", 7}});
  auto oito = Memoria({{"IDMOV", 8}});
  EXPECT_EQ(Avalia(QStringLiteral("LER(10, 4, 'IDMOV')"), sete.get()), 7);
  EXPECT_EQ(Avalia(QStringLiteral("LER(4, 2, 'IDMOV')"), oito.get()), 8);
  EXPECT_EQ(Avalia(QStringLiteral("LER(10, 4, 'IDMOV')"), oito.get()), 8);
}

// The keys the SQL sentences of a running formula receive, and a caller's datasets that
// outlive the engine.
TEST_P(AvaliacaoMovimento, ParamDefsAndTheCallersDatasets)
{
  TChavesFormula fora;
  EXPECT_FALSE(Motor->GetParamDefs(fora));
  auto linha = Memoria({{"IDMOV", 7}, {"NSEQITMMOV", 2}, {"IDPRD", 9}, {"CODLOC", QStringLiteral("01")}});
  Motor->EmpilhaDataSets(linha.get(), linha.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Avalia(QStringLiteral("MOVTESTE('IDPRD')"), linha.get()), 9);
  EXPECT_EQ(Avalia(QStringLiteral("CHAVESTESTE"), linha.get()), 1702);
  const QPointer<TDataSet> vivo = linha.get();
  Motor.reset();
  EXPECT_FALSE(vivo.isNull());
  EXPECT_EQ(FormulaMovimento(), nullptr);
  Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
}

// The movement's apportionment by cost centre: one cost centre's rows, then all rows.
TEST_P(AvaliacaoMovimento, AnAllRowsRequestDropsACostCentresFilter)
{
  Movimento(7, 1);
  Exec(
      QStringLiteral("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, VALOR) VALUES (1, 7, 1, "
                     "'A', 30)"));
  Exec(
      QStringLiteral("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, VALOR) VALUES (1, 7, 2, "
                     "'B', 70)"));
  auto centro = Memoria({{"IDMOV", 7}, {"CODCCUSTO", QStringLiteral("B")}});
  EXPECT_EQ(Avalia(QStringLiteral("LER(19, 12, 'VALOR')"), centro.get()), 70);
  EXPECT_EQ(Motor->Papel(pfTMOVRATCCU)->Filter(), QStringLiteral("CODCOLIGADA=1 AND IDMOV=7 AND CODCCUSTO='B'"));
  EXPECT_EQ(Avalia(QStringLiteral("LER(15, 12, 'VALOR')"), centro.get()), 30);
  EXPECT_EQ(Motor->Papel(pfTMOVRATCCU)->Filter(), QStringLiteral("CODCOLIGADA=1 AND IDMOV=7"));
  EXPECT_EQ(Motor->Papel(pfTMOVRATCCU)->RecordCount(), 2);
}

// The price formula of a payment condition; a failed formula leaves the price alone, and
// a plug-in may choose the formula.
TEST_P(AvaliacaoMovimento, AtribuiPrecoFormulaSetsThePriceOnlyFromAFormulaThatRan)
{
  Movimento(7, 1);
  Exec(
      QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, CODFRMPRECO1, CODFRMPRECO2) VALUES (1, '01', 'P1', "
                     "'P2')"));
  Formula(QStringLiteral("P1"), QStringLiteral("ITEMTESTE('QUANTIDADE') * 2.555"));
  Formula(QStringLiteral("P3"), QStringLiteral("7"));
  auto itens = OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE IDMOV = 7"), {}, true);
  itens->Edit();
  TField* preco = itens->FieldByName(QStringLiteral("PRECOUNITARIO"));
  AtribuiPrecoFormula(itens.get(), nullptr, QStringLiteral("01"), 1);
  EXPECT_EQ(preco->AsFloat(), 2.56);
  // P2 does not exist
  EXPECT_FALSE(Erro([&] { AtribuiPrecoFormula(itens.get(), nullptr, QStringLiteral("01"), 2); }).isEmpty());
  Motor->HostSwitch = false;
  AtribuiPrecoFormula(itens.get(), nullptr, QStringLiteral("01"), 2);
  EXPECT_EQ(preco->AsFloat(), 2.56);
  AtribuiPrecoFormula(itens.get(), nullptr, QStringLiteral("99"), 1);
  EXPECT_EQ(preco->AsFloat(), 2.56);

  TCommandList* comandos = QXSPlugin()->Commands();
  const int dono = 0;
  comandos->LoadingOwner = &dono;
  QString resposta = QStringLiteral("P3");
  comandos->Add(QStringLiteral("Preco"), QStringLiteral("ccOnAtribuiPrecoFormula"), 0, 0,
                [&resposta](QObject* O) { static_cast<TPlgGenerico*>(O)->Resultado = resposta; });
  comandos->LoadingOwner = nullptr;
  AtribuiPrecoFormula(itens.get(), nullptr, QStringLiteral("01"), 1);
  EXPECT_EQ(preco->AsFloat(), 7.0);
  resposta.clear();
  AtribuiPrecoFormula(itens.get(), nullptr, QStringLiteral("01"), 1);
  EXPECT_EQ(preco->AsFloat(), 7.0);
  comandos->RemoveOwner(&dono);
}

TEST_P(AvaliacaoMovimento, BuildContextSQLListsTheLastMovementsItems)
{
  Movimento(7, 2);
  Movimento(8, 1);
  auto q = OpenSQLQuery(Motor->BuildContextSQL(), {});
  int linhas = 0;
  for (; !q->Eof(); q->Next(), ++linhas)
    EXPECT_EQ(q->FieldByName(QStringLiteral("Numero"))->AsString(), QStringLiteral("8"));
  EXPECT_EQ(linhas, 1);
}

QX_INSTANTIATE_DB_TEST(AvaliacaoMovimento);

// The formula window over the movement engine on a database as a new one is: no product
// tables and no movement.
class FormulaJanela : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    RegistraFuncoesBase();
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    FSistema = PlenorbQX()->CodSistema;
    PlenorbQX()->CodSistema = QStringLiteral("T");
    Formulas = std::make_unique<TQXSQuery>();
    Formulas->DatabaseName = Main->DatabaseName;
    Formulas->RequestLive = true;
    Formulas->UpdateMode = upWhereKeyOnly;
    Formulas->SetSQLText(QStringLiteral("SELECT * FROM GFORMULA WHERE CODCOLIGADA = 1 AND APLICACAO = 'T'"));
    FAnterior = SetFormulaDataSetProc([this] { return Formulas.get(); });
  }
  void TearDown() override
  {
    SetFormulaDataSetProc(FAnterior);
    Formulas.reset();
    PlenorbQX()->CodSistema = FSistema;
    Motor.reset();
    ModuleSession::TearDown();
  }
  std::unique_ptr<tTFormula> Motor;
  std::unique_ptr<TQXSQuery> Formulas;

private:
  QString FSistema;
  TFormulaDataSetProc FAnterior;
};

// "Testar Fórmula" and the test after a save give the value without asking for a context
// the database cannot give.
TEST_P(FormulaJanela, FormulaIsTriedWithoutProductsOrMovements)
{
  EXPECT_EQ(Motor->BuildContextSQL(), QString());
  Exec(
      QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'F1', "
                     "'Conta', '2 + 3 * 4')"));
  Formulas->Open();
  qxui::Script dialogos;
  std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
  f->show();
  QApplication::setActiveWindow(f.get());
  QTest::mouseClick(f->btnTestar, Qt::LeftButton);
  EXPECT_EQ(f->lResultado->text(), QStringLiteral("14,0000"));
  EXPECT_EQ(dialogos.Shown().size(), 0);
  // changed and saved with the automatic test
  f->cTestarAoSalvar->setChecked(true);
  f->mTEXTO->setFocus();
  QTest::keyClick(f->mTEXTO, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(f->mTEXTO, QStringLiteral(" + 1"));
  dialogos.Answer(mrYes, QStringLiteral("Confirma"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT TEXTO FROM GFORMULA WHERE CODIGO = 'F1'")).toString(),
            QStringLiteral("2 + 3 * 4 + 1"));
  EXPECT_EQ(f->lResultado->text(), QStringLiteral("15,0000"));
  EXPECT_EQ(dialogos.Shown().size(), 1);
  f->close();
}

QX_INSTANTIATE_DB_TEST(FormulaJanela);

}  // namespace
