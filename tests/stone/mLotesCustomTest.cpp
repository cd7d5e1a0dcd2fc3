/*
 * Exercises the stone-lot module end to end against a real database: kinds and quantities,
 * loading, saving, deleting, boxes, registered routines, lot creation and the creation form. The
 * first test is a plain one on pure arithmetic; the others share the LotesCustom fixture, which
 * rebuilds the same four lots for each test and makes the module through its registered creator. A
 * test drives the module's datasets or calls the creation functions, then reads the tables with
 * direct SQL, so results are judged by what was stored. Messages and questions are answered by a
 * qxui::Script that has to be alive while the call runs. Expected totals come from the fixture's
 * measures, so changing a lot there changes numbers in many tests.
 */
#include "InsereCustom.h"
#include "mLotesCustom.h"
#include "ModuleSession.h"
#include "QXSMDI.h"
#include "RegistroPedra.h"
#include "UiScript.h"
#include "db/StoredProcRegistry.h"
#include "db/TField.h"
#include "os/Paths.h"
#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtCore/QLocale>
#include <clocale>

namespace {

// Quantities by kind and the rounding on exact decimals, whatever the workstation's locale.
TEST(ArredondaPorDecimal, QuantitiesByKindAndRounding)
{
  // Blocks multiply the three measures: 3.1 x 1.8 x 1.65 = 9.207. Slabs leave the thickness out:
  // 2.85 x 1.9 = 5.415. Cut pieces multiply length and height by the units: 0.6 x 0.4 x 5 = 1.2.
  // The result is then rounded to three decimals.
  const struct {
    int Tipo;
    double C, A, E;
    int QtdUnd;
    double Esperado;
  } quantidades[] = {
      {tpBloco, 3.100, 1.800, 1.650, 1, 9.207},  // 9.207 exactly
      {tpBloco, 2.000, 1.500, 1.800, 1, 5.400},
      {tpChapaBeneficiada, 2.850, 1.900, 0.030, 1, 5.415},
      {tpChapaBruta, 3.050, 1.850, 0.020, 1, 5.642},  // 5.6425: the fourth decimal 5 is dropped
      {tpChapaBeneficiada, 3.050, 1.850, 0.030, 1, 5.642},
      {tpNenhum, 3.050, 1.850, 2.000, 1, 5.642},  // no kind: length x height
      {tpRecortadoPadrao, 0.600, 0.400, 0.020, 5, 1.200},
      {tpRecortadoPersonalizado, 0.333, 0.333, 0.020, 3, 0.333},  // 0.332667
      {tpChapaBruta, 0.333, 0.333, 0.020, 3, 0.111},  // QtdUnd counts only for cut pieces
      {tpBloco, 2.0005, 1.0, 1.0, 1, 2.0},
      {tpBloco, 2.0006, 1.0, 1.0, 1, 2.001},
  };
  // Only the fourth decimal decides: 5 or less is dropped and 6 or more rounds away from zero. So
  // 2.71856 stays at 2.718 although the remainder is above one half, while 1.23461 goes up to
  // 1.235. A carry can run through, as in 0.99996 giving 1.0.
  const struct {
    double Valor, Esperado;
  } arredondamentos[] = {{2.71856, 2.718}, {2.71862, 2.719}, {2.7184, 2.718}, {-2.71856, -2.718},
                         {1.2345, 1.234},  {1.23461, 1.235}, {5.6425, 5.642}, {0.99996, 1.0},
                         {7.0, 7.0},       {0.00004, 0.0},   {-0.0004, 0.0},  {123456.78965, 123456.79}};
  // Runs both tables under the locale in force at the call; Local goes into the failure text so a
  // mismatch shows under which one it happened.
  const auto confere = [&](const char* Local) {
    for (const auto& q : quantidades)
      EXPECT_DOUBLE_EQ(QuantidadeLote(q.Tipo, q.C, q.A, q.E, q.QtdUnd), q.Esperado) << Local << " tipo " << q.Tipo;
    for (const auto& a : arredondamentos)
      EXPECT_DOUBLE_EQ(ArredondaPorDecimal(3, a.Valor), a.Esperado) << Local << " " << a.Valor;
  };
  // The first pass uses whatever locale the process already has, before anything is changed.
  confere("padrão");
  // a workstation whose decimal separator is a point
  struct Local {
    // Both locales are process-wide, so the guard puts them back when the test ends and the tests
    // that follow see what they started with.
    QLocale Antes = QLocale();
    // Kept as a std::string because the buffer setlocale returns may be overwritten by the next
    // call to it.
    std::string C = std::setlocale(LC_NUMERIC, nullptr);
    ~Local()
    {
      QLocale::setDefault(Antes);
      std::setlocale(LC_NUMERIC, C.c_str());
    }
  } guarda;
  // Qt conversions follow QLocale and the C library follows LC_NUMERIC, so both are set to a
  // decimal point.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  std::setlocale(LC_NUMERIC, "C");
  confere("ponto");
  // Only Qt's locale changes to a comma here; LC_NUMERIC stays at "C", so the two disagree during
  // this pass.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  confere("vírgula");
}

// Company 1 stone lots: products 10 (block, code 01), 11 (slab, 02) and 12 (cut piece, 04)
// in classification table 1; lots 501 (block 10), 502 (slab 11), 503 (cut piece 12) and
// 504 (slab 11, carried by an item) on rack "C1", with statuses 1 and 2.
class LotesCustom : public ModuleSession {
protected:
  void SetUp() override
  {
    // the creation form's test shows widgets
    qxui::App();
    // The session comes before the first Exec, since the rows below go into its database.
    ModuleSession::SetUp();
    // These rows come before the lots because LeTipoPrd reads them. 'TTB1' selects CODTB1FAT as
    // the classifying column, and the mapping turns code 01 into kind 1, 02 into 2 and 04 into 4.
    // Kind 3 is left unmapped until a test needs it.
    for (const char* sql : {
             "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD) VALUES (1, 'TTB1')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 1, '01', 'Blocos')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 2, '02', 'Chapas')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 4, '04', 'Recortes')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', "
             "'M2', 1)",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0)",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (2, 'Reservado', 0)",
             "INSERT INTO ZCAVALETE (CODCOLIGADA, CODCAVALETE, DESCRICAO, QTDEMAXLOTES, TOTALM2) VALUES (1, 'C1', "
             "'Cavalete 1', 0, 0)",
         })
      Exec(QString::fromUtf8(sql));
    const struct {
      int IdPrd;
      const char* Codigo;
      const char* Tb1;
    } produtos[] = {{10, "01.001", "01"}, {11, "01.002", "02"}, {12, "01.003", "04"}};
    for (const auto& p : produtos)
      Exec(
          "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, CONTROLADOPORLOTE, "
          "CODTB1FAT) VALUES (1, :1, :2, :3, 'M2', 1, :4)",
          {p.IdPrd, QString::fromLatin1(p.Codigo), QStringLiteral("Granito %1").arg(p.IdPrd),
           QString::fromLatin1(p.Tb1)});
    // Resulting quantities are 9.207 for 501, 5.642 for 502, 0.24 for 503 and 6 for 504. Rack
    // totals in the tests are sums of these.
    const struct {
      int IdLote, IdPrd;
      double C, A, E;
    } lotes[] = {{501, 10, 3.1, 1.8, 1.65},
                 {502, 11, 3.05, 1.85, 0.02},
                 {503, 12, 0.6, 0.4, 0.02},
                 {504, 11, 3.0, 2.0, 0.02}};
    // Gross and net measures start out equal, so a later difference between them comes from the
    // test itself.
    for (const auto& l : lotes) {
      Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, IDSTATUS) VALUES (1, :1, :2, :3, 1)",
           {l.IdLote, l.IdPrd, QString::number(l.IdLote)});
      // With false the second argument is a product; the quantity is worked out by the production
      // function, so the stored rows agree with what the module calculates.
      const double q = QuantidadeLote(LeTipoPrd(1, l.IdPrd, false), l.C, l.A, l.E);
      Exec(
          "INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, IDPRD, COMPRIMENTOBRUTO, ALTURABRUTA, "
          "ESPESSURABRUTA, QUANTIDADEBRUTA, COMPRIMENTOLIQUIDO, ALTURALIQUIDA, ESPESSURALIQUIDA, QUANTIDADELIQUIDA, "
          "PESOBRUTO, PESOLIQUIDO, CODCAVALETE, QTDUND) VALUES (1, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, "
          "900, 800, 'C1', 1)",
          {l.IdLote, QStringLiteral("L%1").arg(l.IdLote), l.IdPrd, l.C, l.A, l.E, q, l.C, l.A, l.E, q});
    }
    // This row ties lot 504 to item 1 of movement 7. It makes the lot undeletable and gives it its
    // first history line.
    Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 7, 1, 504, 6)");
    // The default database name is global, so the old one is kept for TearDown and the session's
    // own is in place before the module is made.
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    RegistraPedra();
    // The module is looked up by class name among the registered creators and cast to its type. If
    // the name is missing or the cast fails, Dm stays null and the assertion below stops the test.
    for (const auto& [nome, criador] : ModuleCreators())
      if (nome == QLatin1String("TdmLotesCustom"))
        Dm.reset(qobject_cast<TdmLotesCustom*>(criador(nullptr)));
    ASSERT_NE(Dm, nullptr);
    // The module must also publish itself through the global pointer, which has to be the very
    // object the fixture owns.
    ASSERT_EQ(dmLotesCustom, Dm.get());
  }
  void TearDown() override
  {
    // The module goes first, while the session and database it works on still exist.
    Dm.reset();
    DefaultDatabaseName = FBanco;
    ModuleSession::TearDown();
  }

  TField* F(const char* Nome) const { return Dm->qLotes->FieldByName(QString::fromLatin1(Nome)); }
  // Loads a lot of company 1. An ASSERT inside a helper only leaves the helper, so after a failure
  // here the calling test still goes on.
  void Carrega(int IdLote)
  {
    Dm->CarregaLote(1, IdLote);
    ASSERT_FALSE(Dm->qLotes->IsEmpty());
  }
  // Posts the lot, confirming the question; the message of the failure, empty when none.
  QString Grava()
  {
    // The script must outlive the Post, since the question is asked from inside it.
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma salvar  ?"));
    return Erro([this] { Dm->qLotes->Post(); });
  }
  // Reads one stored number of the lot's complementary row, past the dataset and its pending
  // edits. The column name is pasted into the text because an identifier cannot be bound, so pass
  // only fixed names.
  double Compl(int IdLote, const char* Coluna)
  {
    return Valor(QStringLiteral("SELECT %1 FROM ZLOTEPRDCOMPL WHERE CODCOLIGADA = 1 AND IDLOTE = :1")
                     .arg(QLatin1String(Coluna)),
                 {IdLote})
        .toDouble();
  }
  // QVariant turns NULL into 0 here; where the difference matters the tests call isNull on Valor
  // instead.
  int Conta(const QString& Sql, const QVariantList& Valores = {}) { return Valor(Sql, Valores).toInt(); }
  // Counts the log rows of all lots, so a test can also notice a row written for the wrong one.
  int Logs() { return Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOGLOTEPRD")); }

  std::unique_ptr<TdmLotesCustom> Dm;
  // The default database name found at set-up, given back in TearDown.
  QString FBanco;
};

// The kind follows the company's classification table and mapping.
TEST_P(LotesCustom, KindFollowsTheParameters)
{
  EXPECT_EQ(LeTipoPrd(1, 10, false), tpBloco);
  // With true the number is a lot: 502 leads to product 11, whose code 02 is mapped to kind 2.
  EXPECT_EQ(LeTipoPrd(1, 502, true), tpChapaBruta);
  EXPECT_EQ(LeTipoPrd(1, 12, false), tpRecortadoPadrao);
  // Company 2 has no parameter rows, and that gives tpNenhum instead of an error.
  EXPECT_EQ(LeTipoPrd(2, 10, false), tpNenhum);
  // The mapping is changed under a live module, and the next call must already answer with the new
  // kind.
  Exec("UPDATE ZPARAMTIPOPRD SET TIPOPRD = 3 WHERE CODTBFAT = '02'");
  EXPECT_EQ(LeTipoPrd(1, 502, true), tpChapaBeneficiada);
  Exec("UPDATE TPRD SET CODTB2FAT = '01' WHERE IDPRD = 12");
  // 'TTB2' moves the lookup to CODTB2FAT. Product 12 has 01 there and becomes a block, while
  // product 10 has nothing in that column and loses its kind.
  Exec("UPDATE ZPARAMETROS SET CODTABTIPOPRD = 'TTB2'");
  EXPECT_EQ(LeTipoPrd(1, 12, false), tpBloco);
  EXPECT_EQ(LeTipoPrd(1, 10, false), tpNenhum);
}

// The module the main window makes at every company selection loads a lot with its
// quantities by kind, and refuses to make lots.
TEST_P(LotesCustom, LoadsALotAndRefusesNewOnes)
{
  Carrega(501);
  EXPECT_EQ(F("RGLOTE")->AsString(), QStringLiteral("L501"));
  EXPECT_EQ(F("DESCSTATUS")->AsString(), QStringLiteral("Disponível"));
  EXPECT_DOUBLE_EQ(F("CALCLIQ")->AsFloat(), 9.207);
  EXPECT_EQ(Dm->qLotePrd->FieldByName(QStringLiteral("IDSTATUS"))->AsInteger(), 1);
  Carrega(502);
  // 3.05 x 1.85 = 5.6425, which the rounding rule brings down to 5.642.
  EXPECT_DOUBLE_EQ(F("CALCBRUTO")->AsFloat(), 5.642);
  // the history: a party by its trade name, a movement without one by its kind
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC) VALUES (1, 'C01', 'Marmoraria Sul', "
      "'Marmoraria Sul Ltda', 1)");
  // The days are deliberately out of step with the movement numbers: 7 is on day 1, 9 on day 2 and
  // 8 on day 3, so the order of the history can only come from the date.
  const struct {
    int IdMov;
    const char* CodTmv;
    const char* CodCfo;
    int Dia;
    double Quantidade;
  } movimentos[] = {{7, "1.1.01", nullptr, 1, 6}, {8, "2.2.01", "C01", 3, -6}, {9, "9.1.01", nullptr, 2, 1}};
  for (const auto& m : movimentos) {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, CODCOLCFO, CODCFO, DATAEMISSAO) VALUES (1, :1, :2, "
        ":3, 1, :4, :5)",
        {m.IdMov, QString::fromLatin1(m.CodTmv), QString::number(m.IdMov),
         m.CodCfo ? QVariant(QString::fromLatin1(m.CodCfo)) : QVariant(), QDateTime(QDate(2024, 6, m.Dia), QTime())});
    Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (1, :1, 1)", {m.IdMov});
  }
  // Movement 7 already has its lot row from SetUp, so only 8 and 9 are added.
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 8, 1, 504, -6)");
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 9, 1, 504, 1)");
  Carrega(504);
  QStringList historico;
  for (Dm->qMovimentacao->First(); !Dm->qMovimentacao->Eof(); Dm->qMovimentacao->Next())
    historico << Dm->qMovimentacao->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString() + u'=' +
                     QString::number(Dm->qMovimentacao->FieldByName(QStringLiteral("QUANTIDADE2"))->AsFloat());
  // The outgoing -6 of movement 8 is shown as 6. Kind 1.1.01 without a party reads as an entry,
  // and 9.1.01 without one leaves the name empty.
  EXPECT_EQ(historico, QStringList({QStringLiteral("Movimento de Entrada=6"), QStringLiteral("=1"),
                                    QStringLiteral("Marmoraria Sul=6")}));
  // The refusal comes from Insert itself, before any field could be filled in.
  EXPECT_EQ(Erro([this] { Dm->qLotes->Insert(); }),
            QStringLiteral("Blocos,Chapas e Recortados devem ser criados a partir de Movimentos de Entrada ! "));
}

// The checks of a save, each refusing with its message or abandoning silently and writing
// nothing, beside the case that passes.
TEST_P(LotesCustom, SaveChecks)
{
  // The cases run in order on the same data, and a parameter set by one stays for the next.
  // CAMPOEXT4M2 caps blocks (9.207 over 9) and CAMPOEXT4M3 caps slabs (5.642 over 5.5). Zero means
  // no cap, and the cut piece of 0.24 passes with both caps at 0.1.
  struct Caso {
    int IdLote;
    const char* Parametros;  // an UPDATE of ZPARAMETROS, or "" to remove the row
    double PesoBruto, PesoLiquido, CompBruto;
    const char* Mensagem;  // nullptr: saved; "": abandoned silently after the cap message
  } casos[] = {
      {502, "UPDATE ZPARAMETROS SET PERMITEMEDIDAMAIOR = 0", 999, 1000, 3.05,
       "O peso bruto não pode ser inferior ao peso líquido !"},
      {502, "UPDATE ZPARAMETROS SET PERMITEMEDIDAMAIOR = 0", 900, 800, 3.0,
       "Não é Permitido Medida Bruta Maior que Medida Líquida !"},
      {502, "", 900, 800, 3.0, "Não é Permitido Medida Bruta Maior que Medida Líquida !"},
      {502, "UPDATE ZPARAMETROS SET PERMITEMEDIDAMAIOR = 1", 900, 800, 3.0, nullptr},
      {501, "UPDATE ZPARAMETROS SET CAMPOEXT4M2 = '9', CAMPOEXT4M3 = '100'", 900, 800, 3.1, ""},
      {501, "UPDATE ZPARAMETROS SET CAMPOEXT4M2 = '0', CAMPOEXT4M3 = '1'", 900, 800, 3.1, nullptr},
      {502, "UPDATE ZPARAMETROS SET CAMPOEXT4M2 = '100', CAMPOEXT4M3 = '5.5'", 950, 800, 3.05, ""},
      {503, "UPDATE ZPARAMETROS SET CAMPOEXT4M2 = '0.1', CAMPOEXT4M3 = '0.1'", 900, 800, 0.6, nullptr},
  };
  for (const Caso& c : casos) {
    if (QByteArray(c.Parametros).isEmpty())
      Exec("DELETE FROM ZPARAMETROS");
    else {
      // After the case that removes the row, it is put back with its classification table; without
      // that the lots would have no kind and the caps could not be tested.
      if (!Conta(QStringLiteral("SELECT COUNT(*) FROM ZPARAMETROS")))
        Exec("INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD) VALUES (1, 'TTB1')");
      Exec(QString::fromUtf8(c.Parametros));
    }
    // Loading again gives each case the stored values, without leftovers from the one before.
    Carrega(c.IdLote);
    // The sum of the two gross columns the cases change, used as a simple mark that a refused save
    // left the row alone.
    const double antes = Compl(c.IdLote, "COMPRIMENTOBRUTO") + Compl(c.IdLote, "PESOBRUTO");
    Dm->qLotes->Edit();
    F("PESOBRUTO")->SetAsFloat(c.PesoBruto);
    F("PESOLIQUIDO")->SetAsFloat(c.PesoLiquido);
    F("COMPRIMENTOBRUTO")->SetAsFloat(c.CompBruto);
    QString erro;
    {
      qxui::Script s;
      // A saved case answers the question and a capped case answers the cap message. Refusals that
      // come back as an error get no answer prepared.
      if (!c.Mensagem)
        s.Answer(mrOk, QStringLiteral("Confirma salvar  ?"));
      else if (!*c.Mensagem)
        s.Answer(mrOk, QStringLiteral("A Medida é Maior do que o Limite Parametrizado ! "));
      erro = Erro([this] { Dm->qLotes->Post(); });
    }
    if (!c.Mensagem) {
      EXPECT_EQ(erro, QString()) << c.Parametros;
      EXPECT_EQ(Dm->qLotes->State(), dsBrowse);
      EXPECT_DOUBLE_EQ(Compl(c.IdLote, "COMPRIMENTOBRUTO"), c.CompBruto) << c.Parametros;
    } else {
      // A silent abandonment still ends the Post with an exception, and "Operation aborted" is the
      // text it carries.
      EXPECT_EQ(erro, *c.Mensagem ? QString::fromUtf8(c.Mensagem) : QStringLiteral("Operation aborted"))
          << c.Parametros;
      // A refused save keeps the lot in edit, so the user does not lose what was typed.
      EXPECT_EQ(Dm->qLotes->State(), dsEdit) << c.Parametros;
      EXPECT_DOUBLE_EQ(Compl(c.IdLote, "COMPRIMENTOBRUTO") + Compl(c.IdLote, "PESOBRUTO"), antes) << c.Parametros;
      // Drops the refused edit so that the next load starts from a dataset at rest.
      Dm->qLotes->Cancel();
    }
  }
  // the one saved change: the gross length of lot 502 and with it its gross quantity
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZLOGLOTEPRD WHERE IDLOTE = 502 AND CAMPO IN ('COMPRIMENTOBRUTO', "
                  "'QUANTIDADEBRUTA')")
                .toInt(),
            2);
  // Three cases were saved but only one changed a value; the other two wrote the same numbers back
  // and so left no log.
  EXPECT_EQ(Logs(), 2);
  // 3.0 x 1.85 = 5.55: the quantity was recalculated from the new length, as no case sets it
  // directly.
  EXPECT_DOUBLE_EQ(Compl(502, "QUANTIDADEBRUTA"), 5.55);
}

// Validation sentences of the company get the lot, company and user bound: no row refuses,
// 2 passes.
TEST_P(LotesCustom, ValidationSentences)
{
  // no row for a lot on another rack, 2 for this one; the user's text is a value, not SQL
  Exec(
      "INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA, DISPONIVEL) VALUES (1, 'T', "
      "'V1', 'Lote fora do cavalete C1', :1, 6)",
      {QStringLiteral("SELECT 2 FROM ZLOTEPRDCOMPL WHERE IDLOTE = :var_idlote AND CODCOLIGADA = :VAR_CODCOLIGADA "
                      "AND CODCAVALETE = 'C1' AND :VAR_CODUSUARIO IN (SELECT CODUSUARIO FROM GUSUARIO)")});
  // A sentence of another company must not be applied to this lot, and it is still in the table
  // when the last save passes. The first sentence spells its placeholders in both lower and upper
  // case, and both forms have to be bound.
  Exec(
      "INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA, DISPONIVEL) VALUES (2, 'T', "
      "'V2', 'De outra coligada', 'SELECT 0', 6)");
  Carrega(502);
  Dm->qLotes->Edit();
  F("CODCAVALETE")->SetAsString(QStringLiteral("C9"));
  // The sentence queries the table, so the stored row is moved as well; the edited field alone
  // would not make it come back empty.
  Exec("UPDATE ZLOTEPRDCOMPL SET CODCAVALETE = 'C9' WHERE IDLOTE = 502");
  EXPECT_EQ(Grava(), QStringLiteral("Retorno de Validação (V1): \r\nLote fora do cavalete C1"));
  EXPECT_EQ(Dm->qLotes->State(), dsEdit);
  // The refusal came before any log row was written.
  EXPECT_EQ(Logs(), 0);
  // Only the stored row returns to C1 while the field still holds C9. The next save passes, so the
  // sentence judges the row as stored and not the pending edit.
  Exec("UPDATE ZLOTEPRDCOMPL SET CODCAVALETE = 'C1' WHERE IDLOTE = 502");
  F("PESOBRUTO")->SetAsFloat(950);
  EXPECT_EQ(Grava(), QString());
  EXPECT_DOUBLE_EQ(Compl(502, "PESOBRUTO"), 950);
}

// A save writes the lot, its status, its complementary row and one log row per changed
// tracked field; a failure at any step leaves every row as it was and the lot in edit.
TEST_P(LotesCustom, SaveLogsChangesInOneTransaction)
{
  // A company's own extra column. It is added before the load, so that the dataset opened there
  // has a field for it.
  Exec("ALTER TABLE TLOTEPRDCOMPL ADD COLUMN COR VARCHAR(20)");
  Carrega(502);
  // the gross thickness of a slab is not tracked
  Dm->qLotes->Edit();
  F("ESPESSURABRUTA")->SetAsFloat(0.03);
  EXPECT_EQ(Grava(), QString());
  // The slab's quantity does not use the thickness, so no recalculated quantity is logged either.
  EXPECT_EQ(Logs(), 0);
  // The fixture inserts no such row for the lot, yet exactly one exists after the save.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRDCOMPL WHERE IDLOTE = 502")), 1);

  Dm->qLotes->Edit();
  F("CODLOCALIZACAO")->SetAsString(QStringLiteral("P1"));
  F("PESOBRUTO")->SetAsFloat(910);
  EXPECT_EQ(Grava(), QString());
  // Ordering by CAMPO fixes the positions: CODLOCALIZACAO is row 0 and PESOBRUTO is row 1. Columns
  // 5 and 6 are the values before and after.
  const QList<QVariantList> log = qxtest::SelectAll(
      *Db, QStringLiteral("SELECT IDLOG, USUARIO, IDSTATUS, TABELA, CAMPO, VALORANTERIOR, VALORATUAL FROM ZLOGLOTEPRD "
                          "WHERE IDLOTE = 502 ORDER BY CAMPO"));
  ASSERT_EQ(log.size(), 2);
  EXPECT_NE(log.at(0).at(0).toInt(), log.at(1).at(0).toInt());
  EXPECT_EQ(log.at(0).at(1).toString(), QStringLiteral("ANA"));
  // The log row's status stays empty in a save that leaves the status alone.
  EXPECT_TRUE(log.at(0).at(2).isNull());
  EXPECT_EQ(log.at(0).at(3).toString(), QStringLiteral("ZLOTEPRDCOMPL"));
  EXPECT_EQ(log.at(0).at(4).toString(), QStringLiteral("CODLOCALIZACAO"));
  EXPECT_EQ(log.at(0).at(6).toString(), QStringLiteral("P1"));
  EXPECT_EQ(log.at(1).at(4).toString(), QStringLiteral("PESOBRUTO"));
  EXPECT_DOUBLE_EQ(log.at(1).at(5).toDouble(), 900);
  EXPECT_DOUBLE_EQ(log.at(1).at(6).toDouble(), 910);
  // The module's own log dataset shows the new rows without the lot being loaded again.
  EXPECT_EQ(Dm->qLog->RecordCount(), 2);
  EXPECT_EQ(Valor("SELECT ULTIMOUSUARIO FROM ZLOTEPRDCOMPL WHERE IDLOTE = 502").toString(), QStringLiteral("ANA"));

  // net length, status and a complementary field in one save; the second log row's number
  // is already taken, so the save fails after writing part of it
  const int proximo = Valor("SELECT MAX(IDLOG) FROM ZLOGLOTEPRD").toInt() + 2;
  Exec("INSERT INTO ZLOGLOTEPRD (CODCOLIGADA, IDLOG, IDLOTE, TABELA) VALUES (1, :1, 999, 'X')", {proximo});
  // Counted after the planted row, so an equal count later means the failed save left nothing
  // behind.
  const int logs = Logs();
  // Editing the core lot row puts the main dataset in edit too; that is why one Post of qLotes
  // saves all three datasets.
  Dm->qLotePrd->Edit();
  EXPECT_EQ(Dm->qLotes->State(), dsEdit);
  Dm->qLotePrd->FieldByName(QStringLiteral("IDSTATUS"))->SetAsInteger(2);
  Dm->qCompl->Edit();
  Dm->qCompl->FieldByName(QStringLiteral("COR"))->SetAsString(QStringLiteral("Azul"));
  // Brings the net quantity to 3.0 x 1.85 = 5.55 as well, so this save has four changes to log.
  F("COMPRIMENTOLIQUIDO")->SetAsFloat(3.0);
  // The text comes from the database and differs between them, so only its presence is checked.
  EXPECT_NE(Grava(), QString());
  EXPECT_EQ(Dm->qLotes->State(), dsEdit);
  EXPECT_EQ(Logs(), logs);
  // The three tables touched by the save must all show their old values, not just the one whose
  // statement failed.
  EXPECT_DOUBLE_EQ(Compl(502, "COMPRIMENTOLIQUIDO"), 3.05);
  EXPECT_EQ(Valor("SELECT IDSTATUS FROM TLOTEPRD WHERE IDLOTE = 502").toInt(), 1);
  EXPECT_TRUE(Valor("SELECT COR FROM TLOTEPRDCOMPL WHERE IDLOTE = 502").isNull());

  // with the number free again the same save goes through whole
  Exec("DELETE FROM ZLOGLOTEPRD WHERE IDLOTE = 999");
  // Nothing is typed again: the pending values of all three datasets survived the rollback and are
  // written now.
  EXPECT_EQ(Grava(), QString());
  EXPECT_DOUBLE_EQ(Compl(502, "COMPRIMENTOLIQUIDO"), 3.0);
  EXPECT_DOUBLE_EQ(Compl(502, "QUANTIDADELIQUIDA"), 5.55);
  EXPECT_EQ(Valor("SELECT IDSTATUS FROM TLOTEPRD WHERE IDLOTE = 502").toInt(), 2);
  EXPECT_EQ(Valor("SELECT COR FROM TLOTEPRDCOMPL WHERE IDLOTE = 502").toString(), QStringLiteral("Azul"));
  QStringList campos;
  // proximo - 2 was the highest number before the failed attempt, so the filter leaves just the
  // rows of this save.
  for (const QVariantList& r :
       qxtest::SelectAll(*Db,
                         QStringLiteral(
                             "SELECT TABELA, CAMPO FROM ZLOGLOTEPRD WHERE IDLOTE = 502 AND IDLOG > ? ORDER BY "
                             "TABELA, CAMPO"),
                         {TSqlValue{proximo - 2, ftInteger}}))
    campos << r.at(0).toString() + u'.' + r.at(1).toString();
  EXPECT_EQ(campos, QStringList({QStringLiteral("TLOTEPRD.IDSTATUS"), QStringLiteral("TLOTEPRDCOMPL.COR"),
                                 QStringLiteral("ZLOTEPRDCOMPL.COMPRIMENTOLIQUIDO"),
                                 QStringLiteral("ZLOTEPRDCOMPL.QUANTIDADELIQUIDA")}));
  // the rack follows its slabs
  EXPECT_NEAR(Valor("SELECT TOTALM2 FROM ZCAVALETE WHERE CODCAVALETE = 'C1'").toDouble(), 9.207 + 5.55 + 0.24 + 6,
              1e-9);
  // QTDEMAXLOTES receives the number of lots on the rack. TOTALM2 adds the net quantities, 9.207 +
  // 5.55 + 0.24 + 6 = 20.997; the gross 5.642 of lot 502 would give another sum.
  EXPECT_EQ(Valor("SELECT QTDEMAXLOTES FROM ZCAVALETE WHERE CODCAVALETE = 'C1'").toDouble(), 4);
}

// Deletion removes every row of the lot in one transaction, or none; a lot that an item
// carries or that holds stock is refused.
TEST_P(LotesCustom, DeletionAllOrNothing)
{
  // The tables in which a deletion must leave no row of the lot. A table added to the deletion
  // belongs here and in the inserts below.
  const QStringList tabelas{QStringLiteral("TLOTEPRDCOMPL"),    QStringLiteral("TLOTEPRDLOC"),
                            QStringLiteral("ZTEMPLOTE"),        QStringLiteral("ZLOTEPRDCOMPL"),
                            QStringLiteral("ZLOGLOTEPRD"),      QStringLiteral("ZFOTOLOTEPRD"),
                            QStringLiteral("ZDEFEITOS"),        QStringLiteral("ZLOTEPRDAUX"),
                            QStringLiteral("ZCOMPOSICAOCUSTO"), QStringLiteral("TLOTEPRD")};
  // Both lots get the same rows, so that 503 can show that deleting 502 touches nothing else.
  for (int lote : {502, 503}) {
    // The log statement uses :1 twice and is given the value twice; the others use it once. The
    // count of colons in the text decides which.
    for (const char* sql : {
             "INSERT INTO TLOTEPRDCOMPL (CODCOLIGADA, IDLOTE) VALUES (1, :1)",
             "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES (1, 11, 1, "
             "'01', :1, 0)",
             "INSERT INTO ZTEMPLOTE (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE) VALUES (1, 8, 1, :1)",
             "INSERT INTO ZLOGLOTEPRD (CODCOLIGADA, IDLOG, IDLOTE, TABELA) VALUES (1, :1, :1, 'X')",
             "INSERT INTO ZFOTOLOTEPRD (CODCOLIGADA, IDLOTE, ARQUIVO) VALUES (1, :1, 'a.jpg')",
             "INSERT INTO ZDEFEITOS (CODCOLIGADA, IDLOTE, LINHA, COLUNA, CODIGO) VALUES (1, :1, 0, 0, 'T-Trinca')",
             "INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, NUMBOX, QUANTIDADE) VALUES (1, :1, '1', 10)",
             "INSERT INTO ZCOMPOSICAOCUSTO (CODCOLIGADA, IDMOV, IDLOTE, VALORMOV) VALUES (1, 9, :1, 100)",
         })
      Exec(QString::fromUtf8(sql),
           QString::fromLatin1(sql).count(u':') == 2 ? QVariantList{lote, lote} : QVariantList{lote});
  }
  // Adds up the lot's rows over all the tables, so 0 means fully gone and 10 fully kept.
  const auto linhas = [&](int Lote) {
    int n = 0;
    for (const QString& t : tabelas)
      n += Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND IDLOTE = :1").arg(t), {Lote});
    return n;
  };
  // Eight rows come from the inserts above and two, TLOTEPRD and ZLOTEPRDCOMPL, from SetUp.
  ASSERT_EQ(linhas(502), 10);
  const QString falha = QStringLiteral("Não foi possível excluir este lote ! ");
  // carried by an item, or holding stock
  Carrega(504);
  // A refusal by rule puts its reason on a new line after the fixed text. Only the start is
  // compared.
  EXPECT_TRUE(Erro([this] { Dm->qLotes->Delete(); }).startsWith(falha + QStringLiteral("\r\n")));
  // A balance of 5.642 blocks lot 502 by itself, since no movement item carries it.
  Exec("UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 5.642 WHERE IDLOTE = 502");
  Carrega(502);
  EXPECT_TRUE(Erro([this] { Dm->qLotes->Delete(); }).startsWith(falha + QStringLiteral("\r\n")));
  EXPECT_EQ(linhas(502), 10);
  Exec("UPDATE TLOTEPRDLOC SET SALDOFISICO2 = 0 WHERE IDLOTE = 502");

  // a statement that fails half-way undoes the ones before it
  // (the stock card's lot table stood in for by a view of the lots: SQLite refuses to delete
  // from it, PostgreSQL deletes the core row that the stone row still names)
  Exec("ALTER TABLE TRELSLDLOTE RENAME TO TRELSLDLOTEX");
  Exec("CREATE VIEW TRELSLDLOTE AS SELECT CODCOLIGADA, IDLOTE FROM TLOTEPRD");
  Carrega(502);
  // Here the message is the fixed text alone, without a reason line: a statement failed, and no
  // rule refused.
  EXPECT_EQ(Erro([this] { Dm->qLotes->Delete(); }), falha);
  EXPECT_EQ(linhas(502), 10);
  // The deletion opened the transaction itself, so it must also have closed it after the failure.
  EXPECT_FALSE(Db->InTransaction());
  // The view goes first because the table needs its name back.
  Exec("DROP VIEW TRELSLDLOTE");
  Exec("ALTER TABLE TRELSLDLOTEX RENAME TO TRELSLDLOTE");

  Carrega(502);
  EXPECT_EQ(Erro([this] { Dm->qLotes->Delete(); }), QString());
  EXPECT_EQ(linhas(502), 0);
  EXPECT_EQ(linhas(503), 10);
  EXPECT_TRUE(Dm->qLotes->IsEmpty());
  // the rack keeps the lots left on it
  EXPECT_NEAR(Valor("SELECT TOTALM2 FROM ZCAVALETE WHERE CODCAVALETE = 'C1'").toDouble(), 9.207 + 0.24 + 6, 1e-9);
  // Three lots are left, and the total falls to 9.207 + 0.24 + 6 = 15.447.
  EXPECT_EQ(Valor("SELECT QTDEMAXLOTES FROM ZCAVALETE WHERE CODCAVALETE = 'C1'").toDouble(), 3);

  // inside the caller's transaction the commit is the caller's
  Carrega(503);
  Main->StartTransaction();
  EXPECT_EQ(Erro([this] { Dm->qLotes->Delete(); }), QString());
  // The deletion succeeded but left the caller's transaction open. The rollback can therefore
  // bring back all ten rows, which it could not do after a commit inside Delete.
  EXPECT_TRUE(Main->InTransaction());
  Main->Rollback();
  EXPECT_EQ(linhas(503), 10);
}

// Boxes of a lot of cut pieces: square metres from the lot's net measures, the weight
// check, and the log of a change and of a deletion written with the row.
TEST_P(LotesCustom, Boxes)
{
  Carrega(503);
  // The boxes hang on the loaded lot: the test never sets IDLOTE, yet the posted row is found
  // under 503.
  TDataSet* cx = Dm->qAuxLote;
  const auto campo = [cx](const char* N) { return cx->FieldByName(QString::fromLatin1(N)); };
  // Posts the box with one OK for each expected message, in order, and gives back the error text.
  const auto grava = [&](const QStringList& Respostas) {
    qxui::Script s;
    for (const QString& r : Respostas)
      s.Answer(mrOk, r);
    return Erro([cx] { cx->Post(); });
  };
  const QString confirma = QStringLiteral("Confirma salvar as informações da caixa/cavalete ?");
  cx->Append();
  campo("NUMBOX")->SetAsString(QStringLiteral("1"));
  campo("QUANTIDADE")->SetAsFloat(10);
  campo("PESOBRUTO")->SetAsFloat(50);
  campo("PESOLIQUIDO")->SetAsFloat(45);
  EXPECT_EQ(grava({confirma}), QString());
  // 0.6 x 0.4 x 10 = 2.4: the test types only the quantity, and the square metres are derived on
  // saving.
  EXPECT_DOUBLE_EQ(Valor("SELECT M2 FROM ZLOTEPRDAUX WHERE IDLOTE = 503").toDouble(), 2.4);
  EXPECT_EQ(Valor("SELECT USUARIOINC FROM ZLOTEPRDAUX WHERE IDLOTE = 503").toString(), QStringLiteral("ANA"));
  // Adding a box is not logged; changing or deleting one is.
  EXPECT_EQ(Logs(), 0);

  cx->Edit();
  campo("QUANTIDADE")->SetAsFloat(12);
  campo("PESOLIQUIDO")->SetAsFloat(60);
  EXPECT_EQ(grava({confirma}), QStringLiteral("Peso Bruto não pode ser menor que o Peso Líquido"));
  // The refused Post left the box in edit, so the field is corrected without another Edit.
  campo("PESOLIQUIDO")->SetAsFloat(48);
  EXPECT_EQ(grava({confirma}), QString());
  // The changed quantity recalculates the area: 0.24 x 12 = 2.88.
  EXPECT_DOUBLE_EQ(Valor("SELECT M2 FROM ZLOTEPRDAUX WHERE IDLOTE = 503").toDouble(), 2.88);
  QStringList campos;
  for (const QVariantList& r :
       qxtest::SelectAll(*Db,
                         QStringLiteral("SELECT CAMPO FROM ZLOGLOTEPRD WHERE TABELA = 'ZLOTEPRDAUX' ORDER BY CAMPO")))
    campos << r.at(0).toString();
  // The refused attempt left no log. The weight's entry carries the box number in its name, and
  // the derived area, although it changed, has no entry of its own.
  EXPECT_EQ(campos, QStringList({QStringLiteral("CAIXA 1 - PESO LIQ"), QStringLiteral("QUANTIDADE")}));

  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma excluir esta caixa/cavalete ?"));
    EXPECT_EQ(Erro([cx] { cx->Delete(); }), QString());
  }
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDAUX")), 0);
  // A deletion keeps the box's description as the old value and a fixed text as the new one.
  EXPECT_EQ(Valor("SELECT VALORATUAL FROM ZLOGLOTEPRD WHERE VALORANTERIOR = 'Número: 1'").toString(),
            QStringLiteral("EXCLUSÃO DE REGISTRO"));
}

// The database routines the stone statements call.
TEST_P(LotesCustom, RegisteredRoutines)
{
  // 1.0004 has a fourth decimal on purpose. The sum 9.207 + 1.0004 + 1.0004 + 6 = 17.2078 becomes
  // 17.208 when the total is rounded, but rounding each lot first would give 17.207.
  Exec(
      "UPDATE ZLOTEPRDCOMPL SET QUANTIDADELIQUIDA = 1.0004, PESOBRUTO = 10, PESOLIQUIDO = 9 WHERE IDLOTE IN (502, "
      "503)");
  // Called in upper case with the DBO prefix, and further down in lower case without one; both
  // spellings must reach a registered routine.
  Exec("EXEC DBO.SP_ATUALIZACAVALETES :1, :2", {1, QStringLiteral("C1")});
  const QList<QVariantList> r = qxtest::SelectAll(
      *Db,
      QStringLiteral("SELECT QTDEMAXLOTES, TOTALM2, PESOBRUTO, PESOLIQUIDO FROM ZCAVALETE WHERE CODCAVALETE = 'C1'"));
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r.at(0).at(0).toInt(), 4);
  EXPECT_NEAR(r.at(0).at(1).toDouble(), 17.208, 1e-9);
  // Weights are summed over the four lots: 900 + 10 + 10 + 900 = 1820 gross, and 1618 net in the
  // next check.
  EXPECT_DOUBLE_EQ(r.at(0).at(2).toDouble(), 900 + 10 + 10 + 900);
  EXPECT_DOUBLE_EQ(r.at(0).at(3).toDouble(), 800 + 9 + 9 + 800);
  // measures move no stock
  Exec(
      "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES (1, 11, 1, '01', "
      "502, 5.642)");
  Exec("exec sp_atualizamedidas :1,:2,:3,:4,:5", {502, 1, 5.0, 5.642, 5.642});
  EXPECT_DOUBLE_EQ(Valor("SELECT SALDOFISICO2 FROM TLOTEPRDLOC WHERE IDLOTE = 502").toDouble(), 5.642);
  const QString pasta = RetPathFoto5(502);
  // The closing separator lets a caller append a file name directly.
  EXPECT_TRUE(pasta.endsWith(QDir::separator()));
  EXPECT_TRUE(pasta.startsWith(QDir::toNativeSeparators(QxInstallRoot())));
  EXPECT_NE(pasta, RetPathFoto5(503));
}

// Item 2 of movement 7 from supplier F1 receives the lots.
TItemLoteCustom ItemEntrada(int IdPrd)
{
  // Filled by position: company 1, movement 7, item 2, then the product. Item 1 of that movement
  // belongs to lot 504 of the fixture, so the two do not mix.
  return {1, 7, 2, IdPrd, QStringLiteral("Granito %1").arg(IdPrd), QStringLiteral("F1"), 1, QDate(2026, 3, 2)};
}

// Only the net measures are given. Seq is text, as typed by a user, and is the number the first
// lot of a series gets.
TEntradaLoteCustom Entrada(const char* Numero, double C, double A, double E, int QtdUnd = 1, const char* Seq = "1")
{
  TEntradaLoteCustom e;
  e.Numero = QString::fromLatin1(Numero);
  e.SeqInicial = QString::fromLatin1(Seq);
  e.QtdUnd = QtdUnd;
  // Has the net measures copied to the gross ones, which are not set here.
  e.Copia = true;
  e.ComprimentoLiquido = C;
  e.AlturaLiquida = A;
  e.EspessuraLiquida = E;
  e.IdStatus = 1;
  e.CodLocalizacao = QStringLiteral("PATIO");
  return e;
}

// A block, a slab series and cut pieces: numbers, measures, origin and work rows.
TEST_P(LotesCustom, CreatesLotsForAnEntryItem)
{
  // 2.8 x 1.9 x 1.7 = 9.044. A block gives a single lot whose number is the typed one, without a
  // suffix.
  const QList<int> bloco = CriaLotesCustom(ItemEntrada(10), tpBloco, Entrada("B123", 2.8, 1.9, 1.7));
  ASSERT_EQ(bloco.size(), 1);
  EXPECT_EQ(Valor("SELECT NUMLOTE || '/' || CODCFO || '/' || NUMLOTEFABRICANTE FROM TLOTEPRD WHERE IDLOTE = :1",
                  {bloco.at(0)})
                .toString(),
            QStringLiteral("B123/F1/B123"));
  EXPECT_DOUBLE_EQ(Compl(bloco.at(0), "QUANTIDADELIQUIDA"), 9.044);
  // The gross quantity equals the net one because the entry asks for the copy.
  EXPECT_DOUBLE_EQ(Compl(bloco.at(0), "QUANTIDADEBRUTA"), 9.044);
  // A new lot is unconfirmed, marked by NULL and not by 0.
  EXPECT_TRUE(Valor("SELECT CONFIRMADO FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1", {bloco.at(0)}).isNull());
  EXPECT_EQ(Valor("SELECT CODLOCALIZACAO FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1", {bloco.at(0)}).toString(),
            QStringLiteral("PATIO"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TLOTEPRDCOMPL WHERE IDLOTE = :1", {bloco.at(0)}), 1);

  // Forty units give forty lots here, each with the area of one slab, 2.9 x 1.8 = 5.22, and not of
  // the series.
  const QList<int> chapas = CriaLotesCustom(ItemEntrada(11), tpChapaBruta, Entrada("B123", 2.9, 1.8, 0.02, 40));
  ASSERT_EQ(chapas.size(), 40);
  for (int i = 0; i < 40; ++i) {
    // Without parameters the suffix is a point and at least two digits: B123.01 to B123.40.
    EXPECT_EQ(Valor("SELECT NUMLOTE FROM TLOTEPRD WHERE IDLOTE = :1", {chapas.at(i)}).toString(),
              QStringLiteral("B123.%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    EXPECT_DOUBLE_EQ(Compl(chapas.at(i), "QUANTIDADELIQUIDA"), 5.22);
    EXPECT_DOUBLE_EQ(Compl(chapas.at(i), "IDAPONTAPRODUCAO"), i + 1);
    EXPECT_EQ(Valor("SELECT NUMBLORIGEM FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1", {chapas.at(i)}).toString(),
              QStringLiteral("B123"));
  }
  // work rows numbered per movement from 0
  EXPECT_EQ(Conta("SELECT ZIDSEQ FROM ZTEMPLOTE WHERE IDLOTE = :1", {bloco.at(0)}), 0);
  // The block took 0 and the slabs 1 to 40: the count runs on across calls for the same movement.
  EXPECT_EQ(Conta("SELECT ZIDSEQ FROM ZTEMPLOTE WHERE IDLOTE = :1", {chapas.last()}), 40);
  EXPECT_DOUBLE_EQ(Valor("SELECT TOTAL FROM ZTEMPLOTE WHERE IDLOTE = :1", {chapas.last()}).toDouble(), 5.22);

  // numbering by the parameters: padded, never cut
  Exec("UPDATE ZPARAMETROS SET SEPARADORCHAPA = '-', DIGITOSLOTE = '3' WHERE CODCOLIGADA = 1");
  // Starting at 98 with three digits crosses a change of length: 98 is padded to 098, and 100 and
  // 101 already fill the width.
  const QList<int> m45 = CriaLotesCustom(ItemEntrada(11), tpChapaBruta, Entrada("M45", 2.0, 1.0, 0.02, 4, "98"));
  ASSERT_EQ(m45.size(), 4);
  const char* const numeros[] = {"M45-098", "M45-099", "M45-100", "M45-101"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Valor("SELECT NUMLOTE FROM TLOTEPRD WHERE IDLOTE = :1", {m45.at(i)}).toString(),
              QString::fromLatin1(numeros[i]));
    EXPECT_EQ(Conta("SELECT IDAPONTAPRODUCAO FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1", {m45.at(i)}), 98 + i);
  }
  // The four digits of 1234 exceed the width of 3 and are all kept.
  const QList<int> longa = CriaLotesCustom(ItemEntrada(11), tpChapaBruta, Entrada("M46", 2.0, 1.0, 0.02, 1, "1234"));
  EXPECT_EQ(Valor("SELECT NUMLOTE FROM TLOTEPRD WHERE IDLOTE = :1", {longa.at(0)}).toString(),
            QStringLiteral("M46-1234"));

  // cut pieces: one lot for every unit
  const QList<int> recortes = CriaLotesCustom(ItemEntrada(12), tpRecortadoPadrao, Entrada("R10", 0.6, 0.4, 0.02, 8));
  // The eight pieces share one lot, with QTDUND 8 and 0.6 x 0.4 x 8 = 1.92.
  ASSERT_EQ(recortes.size(), 1);
  EXPECT_EQ(Conta("SELECT QTDUND FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1", {recortes.at(0)}), 8);
  EXPECT_DOUBLE_EQ(Compl(recortes.at(0), "QUANTIDADELIQUIDA"), 1.92);
  // The point stays even though slabs now use a hyphen, so SEPARADORCHAPA does not reach cut
  // pieces.
  EXPECT_EQ(Valor("SELECT RGLOTE FROM ZTEMPLOTE WHERE IDLOTE = :1", {recortes.at(0)}).toString(),
            QStringLiteral("R10.001"));
  // Unlike the block above, a lot of cut pieces does not record the item's supplier.
  EXPECT_TRUE(Valor("SELECT CODCFO FROM TLOTEPRD WHERE IDLOTE = :1", {recortes.at(0)}).isNull());
}

// Refusals write nothing; a failure in the 30th slab of 40 leaves no lot of the series.
TEST_P(LotesCustom, CreationAllOrNothing)
{
  const auto lotes = [this] { return Conta(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRD")); };
  const auto temp = [this] { return Conta(QStringLiteral("SELECT COUNT(*) FROM ZTEMPLOTE")); };
  Exec("UPDATE ZPARAMETROS SET CAMPOEXT4M2 = '10' WHERE CODCOLIGADA = 1");
  // X1 is just over the fixed maximum of 200000 and also over the limit of 10, so its message
  // shows that the fixed check comes first. X2 is 2 x 2 x 3 = 12 against 10. X3 and X4 ask for
  // zero units.
  const struct {
    int Tipo;
    TEntradaLoteCustom E;
    const char* Mensagem;
  } recusas[] = {
      {tpBloco, Entrada("X1", 200000.001, 1, 1), "Metragem incorreta, verifique as medidas do Bloco ! "},
      {tpBloco, Entrada("X2", 2, 2, 3), "Medida do Bloco é Maior do que o Limite Parametrizado !"},
      {tpChapaBruta, Entrada("X3", 2, 1, 0.02, 0), "Informe a quantidade de chapas a serem geradas !"},
      {tpRecortadoPadrao, Entrada("X4", 1, 1, 0.02, 0), "Informe a quantidade de recortados  !"},
  };
  const int antes = lotes();
  for (const auto& r : recusas) {
    EXPECT_EQ(Erro([&] { CriaLotesCustom(ItemEntrada(10), r.Tipo, r.E); }), QString::fromUtf8(r.Mensagem));
    EXPECT_EQ(lotes(), antes) << r.Mensagem;
  }
  // no limit: any size up to 200000
  Exec("UPDATE ZPARAMETROS SET CAMPOEXT4M2 = '0' WHERE CODCOLIGADA = 1");
  // Exactly 200000 is still accepted, and the limit of 0 does not stop it.
  const QList<int> grande = CriaLotesCustom(ItemEntrada(10), tpBloco, Entrada("X5", 200000, 1, 1));
  ASSERT_EQ(grande.size(), 1);

  // the 30th slab meets a taken identifier
  Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, :1, 11, 'OCUPADO')", {grande.at(0) + 30});
  // Identifiers are given in sequence, so after the block's number n the slabs take n + 1 onwards
  // and the planted n + 30 meets the 30th. The counts are taken after planting it.
  const int antesSerie = lotes(), antesTemp = temp();
  // The database's own message is not compared, only that there is one.
  EXPECT_FALSE(Erro([&] { CriaLotesCustom(ItemEntrada(11), tpChapaBruta, Entrada("S9", 2, 1, 0.02, 40)); }).isEmpty());
  EXPECT_EQ(lotes(), antesSerie);
  EXPECT_EQ(temp(), antesTemp);
  // Looks the series up by its origin number, which would reveal rows left in the complementary
  // table without a core lot.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE NUMBLORIGEM = 'S9'"), 0);
}

// Confirming marks every lot of the item and its work row, or none on a repeated number;
// cancelling later deletes only what came after.
TEST_P(LotesCustom, ConfirmAndCancel)
{
  const QList<int> primeiras = CriaLotesCustom(ItemEntrada(11), tpChapaBruta, Entrada("B7", 2.9, 1.8, 0.02, 3));
  // another item's lot of the same product and number stops the confirmation
  TItemLoteCustom outro = ItemEntrada(11);
  outro.NSeqItmMov = 3;
  // Starting at 2 gives this single slab the number B7.02, which the first series already holds.
  const QList<int> repetida = CriaLotesCustom(outro, tpChapaBruta, Entrada("B7", 2.9, 1.8, 0.02, 1, "2"));
  EXPECT_EQ(Erro([] { ConfirmaLotesItem(1, 7, 2, 11); }), QStringLiteral("O lote B7.02 está repetido !"));
  // The repeated number is found before any lot is marked, so B7.01 and B7.03 stay unconfirmed as
  // well.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE CONFIRMADO = 1"), 0);
  // Cancelling item 3 deletes its unconfirmed lot and so clears the repeated number for the
  // confirmation below.
  CancelaLotesItem(1, 7, 3);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TLOTEPRD WHERE IDLOTE = :1", {repetida.at(0)}), 0);

  QString unidades;
  const QList<TLoteItemConfirmado> confirmados = ConfirmaLotesItem(1, 7, 2, 11, &unidades);
  ASSERT_EQ(confirmados.size(), 3);
  EXPECT_EQ(confirmados.at(2).RgLote, QStringLiteral("B7.03"));
  EXPECT_DOUBLE_EQ(confirmados.at(2).Calc, 5.22);
  // The units come back as text through the optional last argument, which the refused call above
  // left out.
  EXPECT_EQ(unidades, QStringLiteral("3"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZTEMPLOTE WHERE IDMOV = 7 AND CONFIRMADO = 1"), 3);

  // These two belong to the same item but come after the confirmation, so they are the only ones
  // the cancellation may delete.
  const QList<int> depois = CriaLotesCustom(ItemEntrada(11), tpChapaBruta, Entrada("B8", 2.9, 1.8, 0.02, 2));
  CancelaLotesItem(1, 7, 2);
  for (int id : depois)
    for (const char* t : {"TLOTEPRD", "ZLOTEPRDCOMPL", "TLOTEPRDCOMPL", "ZTEMPLOTE"})
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDLOTE = :1").arg(QLatin1String(t)), {id}), 0) << t;
  // Each confirmed lot keeps its one row in all four tables.
  for (int id : primeiras)
    for (const char* t : {"TLOTEPRD", "ZLOTEPRDCOMPL", "TLOTEPRDCOMPL", "ZTEMPLOTE"})
      EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDLOTE = :1").arg(QLatin1String(t)), {id}), 1) << t;
}

// The form typed into: refusals keep the entry and write nothing; a block, then a series.
TEST_P(LotesCustom, CreationFormTypedAndClicked)
{
  // The form takes its location and status from these parameters; the test types neither, and
  // finds PATIO and 2 in the created lot.
  Exec("UPDATE ZPARAMETROS SET LOCDEFBLOCO = 'PATIO', IDSTATUSEXTERIOR = 2 WHERE CODCOLIGADA = 1");
  const int antes = Conta(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRD"));
  {
    TfInsereCustom f(ItemEntrada(10), tpBloco);
    f.show();
    EXPECT_EQ(f.Caption(), QStringLiteral("Criação de Blocos/Chapas/Recortados"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Preencha o Número  ! "));
      QTest::mouseClick(f.btnCriar, Qt::LeftButton);
    }
    // Typed in lower case and left so on screen; the stored number is B123.
    QTest::keyClicks(f.vbloco, QStringLiteral("b123"));
    // Measures are typed with a decimal comma, the form's own notation.
    QTest::keyClicks(f.COMPRIMENTOLIQUIDO, QStringLiteral("2,800"));
    QTest::keyClicks(f.ALTURALIQUIDA, QStringLiteral("1,900"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Preencha as Medidas  ! "));
      QTest::mouseClick(f.btnCriar, Qt::LeftButton);
    }
    // The refusal over the missing thickness keeps the entry, so the test only adds what was
    // lacking.
    EXPECT_EQ(f.vbloco->text(), QStringLiteral("b123"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRD")), antes);
    QTest::keyClicks(f.ESPESSURALIQUIDA, QStringLiteral("1,700"));
    // The quantity is refreshed while typing, before the button is pressed: 2.8 x 1.9 x 1.7.
    EXPECT_EQ(f.calc->text(), QStringLiteral("9,044"));
    // A click toggles the box, so it is only clicked when not already ticked.
    if (!f.cbCopia->isChecked())
      QTest::mouseClick(f.cbCopia, Qt::LeftButton);
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma a criação dos lotes ? "));
      QTest::mouseClick(f.btnCriar, Qt::LeftButton);
    }
    EXPECT_EQ(f.ModalResult(), mrOk);
    ASSERT_EQ(f.Criados.size(), 1);
    const int id = f.Criados.at(0);
    EXPECT_EQ(
        Valor("SELECT NUMLOTE || '/' || CODCFO || '/' || IDSTATUS FROM TLOTEPRD WHERE IDLOTE = :1", {id}).toString(),
        QStringLiteral("B123/F1/2"));
    EXPECT_DOUBLE_EQ(Compl(id, "QUANTIDADELIQUIDA"), 9.044);
    EXPECT_EQ(Valor("SELECT CODLOCALIZACAO FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1", {id}).toString(),
              QStringLiteral("PATIO"));
  }
  Exec("UPDATE TPRD SET ESPESSURA = 0.02 WHERE IDPRD = 11");
  TfInsereCustom f(ItemEntrada(11), tpChapaBruta);
  f.show();
  // The thickness comes from the product's record, shown with three decimals, so it is not typed
  // for the slabs.
  EXPECT_EQ(f.ESPESSURALIQUIDA->text(), QStringLiteral("0,020"));
  QTest::keyClicks(f.vbloco, QStringLiteral("B123"));
  QTest::keyClicks(f.vUnidades, QStringLiteral("40"));
  QTest::keyClicks(f.COMPRIMENTOLIQUIDO, QStringLiteral("2,900"));
  QTest::keyClicks(f.ALTURALIQUIDA, QStringLiteral("1,800"));
  if (!f.cbCopia->isChecked())
    QTest::mouseClick(f.cbCopia, Qt::LeftButton);
  // 2.9 x 1.8 = 5.22: the display shows one slab's area even with 40 units entered.
  EXPECT_EQ(f.calc->text(), QStringLiteral("5,220"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma a criação dos lotes ? "));
    QTest::mouseClick(f.btnCriar, Qt::LeftButton);
  }
  ASSERT_EQ(f.Criados.size(), 40);
  // The numbering parameters are not set in this test, so the last slab gets a point and two
  // digits.
  EXPECT_EQ(Valor("SELECT NUMLOTE FROM TLOTEPRD WHERE IDLOTE = :1", {f.Criados.last()}).toString(),
            QStringLiteral("B123.40"));
  EXPECT_DOUBLE_EQ(Compl(f.Criados.last(), "QUANTIDADELIQUIDA"), 5.22);
  EXPECT_EQ(Valor("SELECT NUMBLORIGEM FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1", {f.Criados.last()}).toString(),
            QStringLiteral("B123"));
}

// RETNUMBLOCO: the supplier's number, with a suffix while the material has it.
TEST_P(LotesCustom, BlockNumberRoutine)
{
  // Puts the block and slab products in the same material, so a number used by one is taken for
  // the other too.
  Exec("UPDATE TPRD SET CODTB4FAT = 'GR' WHERE IDPRD IN (10, 11)");
  // Calls the routine as the registry holds it, without an SQL statement. The parameters go by
  // position, and the empty fourth one receives the number.
  auto numero = [](const char* Fornecedor, const char* Material) {
    QList<TSqlValue> p{{QString::fromLatin1(Fornecedor), ftString},
                       {1, ftInteger},
                       {QString::fromLatin1(Material), ftString},
                       {}};
    // Passed as null by reference and dereferenced below, so ResolveDatabase has to fill it in.
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    FindStoredProc(QStringLiteral("dbo.RETNUMBLOCO"))(*db, QStringLiteral("dbo.RETNUMBLOCO"), p);
    return p.at(3).Value.toString();
  };
  EXPECT_EQ(numero("777", "GR"), QStringLiteral("777"));
  // Lot 501 of product 10 is numbered "501", so the first suffix is 2; there is no "-1".
  EXPECT_EQ(numero("501", "GR"), QStringLiteral("501-2"));
  Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, 900, 11, '501-2')");
  // With 501-2 now taken by a slab of the same material, the search moves on to 3.
  EXPECT_EQ(numero("501", "GR"), QStringLiteral("501-3"));
  // No product has material MA, so the number is free there and comes back unchanged.
  EXPECT_EQ(numero("501", "MA"), QStringLiteral("501"));
}

// TEST_P bodies do not run until the suite is instantiated; the plain rounding test above does not
// depend on this.
QX_INSTANTIATE_DB_TEST(LotesCustom);

}  // namespace
