#include "MDCacheTMV.h"
#include "MDEstoque.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MovimentoFixture.h"
#include "QXFormula.h"
#include "db/TField.h"
#include <QtCore/QDateTime>

namespace {

// Company 1, branch 1 with location "01"; units M2 and CX (2.5 M2); product 20 on grid "G1"
// (items 1 and 2), product 21 costed by the method a test gives it, product 22 with serial
// numbers; a purchase 1.1.01 (valued 180 by formula) and a sale 2.2.01 on slot 2 and the
// financial balance, both editing item grids. The cost-lot and serial-number tables of later
// work are made when the schema lacks them.
class EstoqueItensDb : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    Exec("DELETE FROM zPAR");
    Exec(
        "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO, USAGRDNUMERADA) VALUES "
        "(1, 2, 'A', 4, 2, 1)");
    for (const char* sql : {
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 2, 'Filial')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', 'M2', "
             "1)",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'Caixa', 'M2', 2.5)",
             "INSERT INTO TGRD (CODCOLIGADA, CODGRD, DESCRICAO) VALUES (1, 'G1', 'Espessuras')",
             "INSERT INTO TITMGRD (CODCOLIGADA, CODGRD, NSEQITMGRD, CODITMGRD, DESCRICAO) VALUES (1, 'G1', 1, '2CM', "
             "'2 cm')",
             "INSERT INTO TITMGRD (CODCOLIGADA, CODGRD, NSEQITMGRD, CODITMGRD, DESCRICAO) VALUES (1, 'G1', 2, '3CM', "
             "'3 cm')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, CODGRD, TIPOCALCULOCUSTO) VALUES (1, "
             "20, "
             "'02.020', 'M2', 'G1', 0)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO, CUSTOPADRAO, PRECO2) "
             "VALUES (1, 21, '02.021', 'M2', 0, 2, 15)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODIGOAUXILIAR, CODUNDCONTROLE, USANUMSERIE, "
             "TIPOCALCULOCUSTO) VALUES (1, 22, '02.022', 'AUX-22', 'M2', 1, 3)",
         })
      Exec(QString::fromUtf8(sql));
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    GaranteTabelaMovimento(Db, QStringLiteral("TLOTEPEPSUEPS"),
                           {col, "IDLOTE INTEGER NOT NULL", "IDPRD INTEGER", "CODFILIAL SMALLINT",
                            "SALDO NUMERIC(15,4)", "VALORUNITARIO NUMERIC(15,4)", "DATAENTRADA TIMESTAMP"},
                           QStringLiteral("CODCOLIGADA, IDLOTE"));
    GaranteTabelaMovimento(Db, QStringLiteral("TITMLOTEPEPSUEPS"),
                           {col, "IDMOV INTEGER NOT NULL", "NSEQITMMOV INTEGER NOT NULL", "IDLOTE INTEGER NOT NULL",
                            "QUANTIDADE NUMERIC(15,4)"},
                           QStringLiteral("CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE"));
    GaranteTabelaMovimento(Db, QStringLiteral("TNUMSERIE"),
                           {col, "IDPRD INTEGER", "NUMSERIE VARCHAR(30) NOT NULL", "CODFILIAL SMALLINT",
                            "CODLOC VARCHAR(15)", "VALORESPECIFICO NUMERIC(15,4)"},
                           QStringLiteral("CODCOLIGADA, NUMSERIE"));
    GaranteTabelaMovimento(Db, QStringLiteral("TITMNUMSERIEPRD"),
                           {col, "IDMOV INTEGER NOT NULL", "NSEQITMMOV INTEGER NOT NULL",
                            "NUMSERIE VARCHAR(30) NOT NULL"},
                           QStringLiteral("CODCOLIGADA, IDMOV, NSEQITMMOV, NUMSERIE"));
    InsereTipo(1, QStringLiteral("1.1.01"),
               {{"EFEITOSALDOA2", "A"}, {"EFEITOSALDOB2", "A"}, {"CODFRMVALORFINANC", "VF"}, {"EDICAOITMMOVGRD", 1}});
    InsereTipo(1, QStringLiteral("2.2.01"), {{"EFEITOSALDOA2", "D"}, {"EFEITOSALDOB2", "D"}, {"EDICAOITMMOVGRD", 1}});
    LimpaCachesModulo();
    RegistraFuncoesBase();
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'VF', 'VF', '180')");
  }
  void TearDown() override
  {
    Motor.reset();
    TipoMovimentoSession::TearDown();
  }

  void Movimento(int IdMov, const QString& CodTmv)
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, CODLOC, DATAMOVIMENTO, "
        "DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 'A', 1, '01', :4, :5)",
        {IdMov, CodTmv, QString::number(IdMov), QDateTime(QDate(2024, 6, 15), QTime(0, 0)),
         QDateTime(QDate(2024, 6, 15), QTime(0, 0))});
  }
  void Item(int IdMov, int Seq, int IdPrd, double Quantidade, const QString& CodUnd = QStringLiteral("M2"))
  {
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND, CODLOC) "
        "VALUES (1, :1, :2, :3, :4, :5, :6, '01')",
        {IdMov, Seq, Seq, IdPrd, Quantidade, CodUnd});
  }
  void Grade(int IdMov, int Seq, int NSeqItmGrd, double Quantidade)
  {
    Exec(
        "INSERT INTO TITMMOVGRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, CODGRD, NSEQITMGRD, QUANTIDADE, "
        "QUANTIDADEARECEBER) VALUES (1, :1, :2, 20, 'G1', :3, :4, 0)",
        {IdMov, Seq, NSeqItmGrd, Quantidade});
  }
  void Aplica(int IdMov, bool Estorno = false)
  {
    std::unique_ptr<TQXSQuery> cab =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {IdMov});
    TTMV* tmv = CacheTMV()->GetTMV(cab->FieldByName(QStringLiteral("CODTMV"))->AsString());
    TEstoque::AtualizaEstoqueMov(cab.get(), tmv, Estorno, nullptr, true);
  }
  // "grid/sequence:slot 2" of every grid balance row.
  QString Grades()
  {
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(
             *Db, QStringLiteral("SELECT CODFILIAL, CODLOC, IDPRD, CODGRD, NSEQITMGRD, SALDOFISICO2 FROM TITMGRDPRDLOC "
                                 "ORDER BY CODGRD, NSEQITMGRD")))
      r << QStringLiteral("%1/%2 %3 %4/%5:%6")
               .arg(l[0].toInt())
               .arg(l[1].toString())
               .arg(l[2].toInt())
               .arg(l[3].toString())
               .arg(l[4].toInt())
               .arg(l[5].toDouble());
    return r.join(u' ');
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }

  std::unique_ptr<tTFormula> Motor;
};

// Grid balances follow the item's grid lines at the pass's branch and location: rows made
// when missing and then changed relatively, quantities with their sign and in control units,
// two items of the same grid line on a new row, and the reversal; nothing without the
// module's numbered grids, on a type that does not edit item grids, or on a type that moves
// only the financial balance.
TEST_P(EstoqueItensDb, GridBalances)
{
  InsereTipo(1, QStringLiteral("1.1.02"), {{"EFEITOSALDOA2", "A"}, {"EFEITOSALDOB2", "A"}});
  InsereTipo(1, QStringLiteral("1.1.03"), {{"EFEITOSALDOB2", "A"}, {"EDICAOITMMOVGRD", 1}});
  InsereTipo(1, QStringLiteral("1.1.04"), {{"EFEITOSALDOA1", "A"}, {"EFEITOSALDOA2", "A"}, {"EDICAOITMMOVGRD", 1}});
  LimpaCachesModulo();
  // 2 boxes (5 M2) and 1 M2 of line 2 in one movement (a new row, then its update), a
  // purchase of 10 (6 + 4), a sale of 3 of line 1
  Movimento(1, QStringLiteral("1.1.01"));
  Item(1, 1, 20, 10);
  Grade(1, 1, 1, 6);
  Grade(1, 1, 2, 4);
  Movimento(2, QStringLiteral("1.1.01"));
  Item(2, 1, 20, 2, QStringLiteral("CX"));
  Grade(2, 1, 2, 2);
  Item(2, 2, 20, 1);
  Grade(2, 2, 2, 1);
  Movimento(3, QStringLiteral("2.2.01"));
  Item(3, 1, 20, 3);
  Grade(3, 1, 1, 3);
  const struct {
    int IdMov;
    const char* Grades;
  } passos[] = {
      {2, "1/01 20 G1/2:6"},
      {1, "1/01 20 G1/1:6 1/01 20 G1/2:10"},
      {3, "1/01 20 G1/1:3 1/01 20 G1/2:10"},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.IdMov);
    Aplica(p.IdMov);
    EXPECT_EQ(Grades(), QString::fromLatin1(p.Grades));
  }
  EXPECT_EQ(Valor("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 20").toDouble(), 13);
  Aplica(2, true);
  EXPECT_EQ(Grades(), QStringLiteral("1/01 20 G1/1:3 1/01 20 G1/2:4"));
  Aplica(3, true);
  Aplica(1, true);
  EXPECT_EQ(Grades(), QStringLiteral("1/01 20 G1/1:0 1/01 20 G1/2:0"));

  // slot 1 too; nothing for the other types or without numbered grids
  Exec("DELETE FROM TITMGRDPRDLOC");
  const struct {
    const char* CodTmv;
    const char* Par;
    const char* Grades;
    double Slot1;
  } casos[] = {
      {"1.1.04", "USAGRDNUMERADA = 1", "1/01 20 G1/1:5", 5},
      {"1.1.01", "USAGRDNUMERADA = 0", "", 0},
      {"1.1.02", "USAGRDNUMERADA = 1", "", 0},
      {"1.1.03", "USAGRDNUMERADA = 1", "", 0},
  };
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.CodTmv);
    Exec("DELETE FROM TITMGRDPRDLOC");
    Exec(QStringLiteral("UPDATE zPAR SET %1").arg(QLatin1String(c.Par)));
    Movimento(++id, QString::fromLatin1(c.CodTmv));
    Item(id, 1, 20, 5);
    Grade(id, 1, 1, 5);
    Aplica(id);
    EXPECT_EQ(Grades(), QString::fromLatin1(c.Grades));
    EXPECT_EQ(Valor("SELECT SUM(SALDOFISICO1) FROM TITMGRDPRDLOC").toDouble(), c.Slot1);
  }
}

// The serial numbers of a movement's items go to the serial-number service with the
// pass's slot deltas, branch and location; without that service the item is refused with
// its message after the code the type names, and nothing of the pass is written.
TEST_P(EstoqueItensDb, SerialNumbersOfTheItems)
{
  InsereTipo(1, QStringLiteral("1.1.05"),
             {{"EFEITOSALDOA2", "A"},
              {"EFEITOSALDOB2", "A"},
              {"EFEITOSALDOA4", "D"},
              {"CODFRMVALORFINANC", "VF"},
              {"ACEITANUMSERIE", 1},
              {"QUALCODIGOIT", "5"}});
  Exec("UPDATE zPAR SET USARCALCULOCUSTOPRD = 1");
  LimpaCachesModulo();
  Movimento(1, QStringLiteral("1.1.05"));
  Item(1, 1, 21, 4);
  Item(1, 2, 22, 10);
  for (const char* n : {"S-1", "S-2"}) {
    Exec("INSERT INTO TNUMSERIE (CODCOLIGADA, IDPRD, NUMSERIE) VALUES (1, 22, :1)", {QString::fromLatin1(n)});
    Exec("INSERT INTO TITMNUMSERIEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMSERIE) VALUES (1, 1, 2, :1)",
         {QString::fromLatin1(n)});
  }

  InstalaNumSeriePrd(nullptr);  // as a program without the stock module's helper
  EXPECT_EQ(Erro([&] { Aplica(1); }),
            QStringLiteral("Produto: AUX-22 - Serviço de números de série do estoque não disponível."));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TPRDLOC").toInt(), 0);
  EXPECT_TRUE(Valor("SELECT SEQUENCIALESTOQUE FROM TMOV WHERE IDMOV = 1").isNull());
  EXPECT_TRUE(Valor("SELECT VALORESPECIFICO FROM TNUMSERIE WHERE NUMSERIE = 'S-1'").isNull());

  // a service that records its calls, and one that refuses
  struct Chamada {
    int IdPrd, NSeqItmMov, CodFilial;
    bool Entrada, ChecaLocal;
    std::array<int, 10> Saldos;
    QString CodLoc;
  };
  std::vector<Chamada> chamadas;
  QString recusa;
  class TServico : public TNumSeriePrd {
  public:
    TServico(int IdPrd, std::vector<Chamada>& Chamadas, const QString& Recusa)
        : FIdPrd(IdPrd), FChamadas(Chamadas), FRecusa(Recusa)
    {}
    void CriaNumSerie(const QString&) override {}
    void CriaFaixaNumSerie(const QString&, const QString&) override {}
    QString ProximoNumSerie() override { return QString(); }
    QString FiltroNumSerieLocal(int, const QString&, const QString&) override { return QString(); }
    void AtualizaEstoque(bool Entrada, int, int NSeqItmMov, const std::array<int, 10>& Saldos, bool, bool ChecaLocal,
                         int CodFilial, const QString& CodLoc, TObject*) override
    {
      if (!FRecusa.isEmpty())
        throw Exception(FRecusa);
      FChamadas.push_back({FIdPrd, NSeqItmMov, CodFilial, Entrada, ChecaLocal, Saldos, CodLoc});
    }

  private:
    int FIdPrd;
    std::vector<Chamada>& FChamadas;
    const QString& FRecusa;
  };
  struct Instalado {
    ~Instalado() { InstalaNumSeriePrd(nullptr); }
  } instalado;
  InstalaNumSeriePrd([&](int, int IdPrd) { return std::make_unique<TServico>(IdPrd, chamadas, recusa); });

  recusa = QStringLiteral("Erro ao atualizar estoque do número de série S-1, saldo 1 fora de estoque.");
  EXPECT_EQ(Erro([&] { Aplica(1); }), QStringLiteral("Produto: AUX-22 - ") + recusa);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TPRDLOC").toInt(), 0);

  recusa.clear();
  Aplica(1);
  ASSERT_EQ(chamadas.size(), 1u);
  const std::array<int, 10> entrada{0, 1, 0, -1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(chamadas[0].IdPrd, 22);
  EXPECT_EQ(chamadas[0].NSeqItmMov, 2);
  EXPECT_TRUE(chamadas[0].Entrada);
  EXPECT_FALSE(chamadas[0].ChecaLocal);
  EXPECT_EQ(chamadas[0].Saldos, entrada);
  EXPECT_EQ(chamadas[0].CodFilial, 1);
  EXPECT_EQ(chamadas[0].CodLoc, QStringLiteral("01"));
  EXPECT_EQ(Valor("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 22").toDouble(), 10);
  EXPECT_EQ(Valor("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 21").toDouble(), 4);
  // an entry of a product costed by serial number gives its numbers the unit value
  EXPECT_EQ(Valor("SELECT VALORESPECIFICO FROM TNUMSERIE WHERE NUMSERIE = 'S-2'").toDouble(), 18);

  // the reversal takes the numbers out again and checks where they lie
  Aplica(1, true);
  ASSERT_EQ(chamadas.size(), 2u);
  const std::array<int, 10> saida{0, -1, 0, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(chamadas[1].Entrada);
  EXPECT_TRUE(chamadas[1].ChecaLocal);
  EXPECT_EQ(chamadas[1].Saldos, saida);
  EXPECT_EQ(Valor("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 22").toDouble(), 0);
}

// An exit is valued by the product's own costing method when the module uses them, and at
// the average cost otherwise: cost lots of the pass's branch, the serial numbers' specific
// value, the standard price; the value leaves the financial balance and is written on the
// item. Entries of a product not costed by average leave its average cost alone.
TEST_P(EstoqueItensDb, ExitsValuedByTheProductsCostingMethod)
{
  // two cost lots of branch 1 and one of branch 2 serve the item of each sale
  for (const char* sql : {
           "INSERT INTO TLOTEPEPSUEPS (CODCOLIGADA, IDLOTE, IDPRD, CODFILIAL, SALDO, VALORUNITARIO) VALUES (1, 1, 21, "
           "1, 0, 8)",
           "INSERT INTO TLOTEPEPSUEPS (CODCOLIGADA, IDLOTE, IDPRD, CODFILIAL, SALDO, VALORUNITARIO) VALUES (1, 2, 21, "
           "1, 0, 14)",
           "INSERT INTO TLOTEPEPSUEPS (CODCOLIGADA, IDLOTE, IDPRD, CODFILIAL, SALDO, VALORUNITARIO) VALUES (1, 3, 21, "
           "2, 0, 100)",
           "INSERT INTO TNUMSERIE (CODCOLIGADA, IDPRD, NUMSERIE, VALORESPECIFICO) VALUES (1, 21, 'E-1', 12.5)",
       })
    Exec(QString::fromLatin1(sql));
  const struct {
    int Metodo, UsarCalculoCusto;
    double Unitario, Financeiro;
  } casos[] = {
      {0, 1, 10, 20},  // average cost
      {1, 1, 11, 22},  // FIFO: 8 + 14 from branch 1's lots, over 2 units
      {2, 1, 11, 22},  // LIFO
      {1, 0, 10, 20},  // the module does not use the products' methods
      {3, 1, 12.5, 25},  // the specific value of the item's serial number
      {3, 0, 10, 20},  //
      {4, 1, 15, 30},  // the standard cost: price 2
      {4, 0, 10, 20},  //
  };
  int id = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "method " << c.Metodo << " on " << c.UsarCalculoCusto);
    ++id;
    Exec("DELETE FROM TPRDLOC");
    Exec(
        "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO) "
        "VALUES (1, 21, 1, '01', 10, 100, 10)");
    Exec("UPDATE TPRD SET TIPOCALCULOCUSTO = :1 WHERE IDPRD = 21", {c.Metodo});
    Exec("UPDATE zPAR SET USARCALCULOCUSTOPRD = :1", {c.UsarCalculoCusto});
    LimpaCachesModulo();
    Movimento(id, QStringLiteral("2.2.01"));
    Item(id, 1, 21, 2);
    for (int lote : {1, 2, 3})
      Exec("INSERT INTO TITMLOTEPEPSUEPS (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE) VALUES (1, :1, 1, :2, 1)",
           {id, lote});
    Exec("INSERT INTO TITMNUMSERIEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMSERIE) VALUES (1, :1, 1, 'E-1')", {id});
    Aplica(id);
    EXPECT_EQ(Valor("SELECT VALORUNITARIO FROM TITMMOV WHERE IDMOV = :1", {id}).toDouble(), c.Unitario);
    EXPECT_EQ(Valor("SELECT VALORFINANCEIRO FROM TITMMOV WHERE IDMOV = :1", {id}).toDouble(), c.Financeiro);
    EXPECT_EQ(Valor("SELECT SALDOFINANCEIRO2 FROM TPRDLOC WHERE IDPRD = 21").toDouble(), 100 - c.Financeiro);
    EXPECT_EQ(Valor("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 21").toDouble(), 8);
  }

  // an entry of 10 valued 180 on a FIFO product keeps the stored average cost
  Exec("DELETE FROM TPRDLOC");
  Exec(
      "INSERT INTO TPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO) VALUES "
      "(1, 21, 1, '01', 10, 100, 10)");
  Exec("UPDATE TPRD SET TIPOCALCULOCUSTO = 1 WHERE IDPRD = 21");
  LimpaCachesModulo();
  Movimento(50, QStringLiteral("1.1.01"));
  Item(50, 1, 21, 10);
  Aplica(50);
  const QVariantList l = qxtest::SelectAll(*Db, QStringLiteral("SELECT SALDOFISICO2, SALDOFINANCEIRO2, CUSTOMEDIO FROM "
                                                               "TPRDLOC WHERE IDPRD = 21"))
                             .value(0);
  EXPECT_EQ(l.value(0).toDouble(), 20);
  EXPECT_EQ(l.value(1).toDouble(), 280);
  EXPECT_EQ(l.value(2).toDouble(), 10);
}

// With the negative balance blocked, a grid line sold beyond its balance is refused even
// while the location still holds the product's other lines; the grid rows stay.
TEST_P(EstoqueItensDb, NegativeGridBalanceIsRefused)
{
  Exec("UPDATE zPAR SET LIMNEGSALDO2 = 'B'");
  Movimento(1, QStringLiteral("1.1.01"));
  Item(1, 1, 20, 10);
  Grade(1, 1, 1, 6);
  Grade(1, 1, 2, 4);
  Aplica(1);
  Movimento(2, QStringLiteral("2.2.01"));
  Item(2, 1, 20, 5);
  Grade(2, 1, 2, 5);
  QString erro;
  try {
    Aplica(2);
  } catch (const EErroSaldo& e) {
    erro = e.Message();
  }
  EXPECT_EQ(erro, QString::fromUtf8("Produto 02.020: Grade 3CM com saldo negativo após movimentação!"));
  EXPECT_EQ(Grades(), QStringLiteral("1/01 20 G1/1:6 1/01 20 G1/2:4"));
  EXPECT_EQ(Valor("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 20").toDouble(), 10);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(EstoqueItensDb);
