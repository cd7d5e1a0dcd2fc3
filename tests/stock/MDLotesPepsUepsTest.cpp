#include "MDLotesPepsUeps.h"
#include "MDParametros.h"
#include "TipoMovimentoFixture.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QDateTime>

namespace {

// Company 1, branches 1 and 2, units M2 and CX (2.5 M2), product 20 costed by cost lots
// (control unit M2), a purchase 1.1.01, a sale 2.2.01, a financial adjustment 2.2.09, a
// transfer 3.1.01 and a return 1.2.04 copied by reference.
class LotesPepsUepsDb : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    for (const char* sql : {
             "UPDATE zPAR SET USARCALCULOCUSTOPRD = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 2, 'Filial')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', 'M2', "
             "1)",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'Caixa', 'M2', 2.5)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO) VALUES (1, 20, "
             "'02.001', 'M2', 1)",
         })
      Exec(QString::fromUtf8(sql));
    if (Valor("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1").toInt() == 0)
      Exec("INSERT INTO zPAR (CODCOLIGADA, USARCALCULOCUSTOPRD) VALUES (1, 1)");
    InsereTipo(1, QStringLiteral("1.1.01"), {{"EFEITOSALDOA2", "A"}});
    InsereTipo(1, QStringLiteral("2.2.01"), {{"EFEITOSALDOA2", "D"}});
    InsereTipo(1, QStringLiteral("2.2.09"), {{"EFEITOSALDOA2", "N"}, {"AJUSTESALDOFINANCEIRO", 1}});
    InsereTipo(1, QStringLiteral("3.1.01"), {{"EFEITOSALDOA2", "D"}});
    InsereTipo(1, QStringLiteral("1.2.04"), {{"EFEITOSALDOA2", "A"}, {"USARCOPIA", 1}, {"IDMOTIVOREF", 4}});
    Tipo(1);
  }
  void Tipo(int TipoCalculo)
  {
    Exec("UPDATE TPRD SET TIPOCALCULOCUSTO = :1 WHERE IDPRD = 20", {TipoCalculo});
    LimpaCachesModulo();
  }
  // A movement of day Dia of June 2024 at branch 1 (destination branch Destino) with one
  // item of product 20.
  void Movimento(int IdMov, const char* CodTmv, int Dia, double Quantidade, double Unitario = 0,
                 const char* CodUnd = "M2", int Destino = 2)
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, CODLOC, CODFILIALDESTINO, "
        "CODLOCDESTINO, DATAMOVIMENTO, DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 'A', 1, '01', :4, '01', :5, :6)",
        {IdMov, QString::fromLatin1(CodTmv), QString::number(IdMov), Destino,
         QDateTime(QDate(2024, 6, Dia), QTime(0, 0)), QDateTime(QDate(2024, 6, Dia), QTime(0, 0))});
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND, CODLOC, "
        "VALORUNITARIO) VALUES (1, :1, 1, 1, 20, :2, :3, '01', :4)",
        {IdMov, Quantidade, QString::fromLatin1(CodUnd), Unitario});
  }
  void Processa(int IdMov, bool AtualizaSaldo = true)
  {
    std::unique_ptr<TQXSQuery> cab = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE IDMOV = :1"), {IdMov});
    std::unique_ptr<TQXSQuery> itens =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE IDMOV = :1 ORDER BY NSEQITMMOV"), {IdMov});
    ProcessaLotesPepsUeps(cab.get(), itens.get(), AtualizaSaldo);
  }
  // "lot@branch:balance/unit value" of every cost lot.
  QString Lotes()
  {
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(
             *Db, QStringLiteral("SELECT IDLOTE, CODFILIAL, SALDO, VALORUNITARIO FROM TLOTEPEPSUEPS ORDER BY IDLOTE")))
      r << QStringLiteral("%1@%2:%3/%4").arg(l[0].toInt()).arg(l[1].toInt()).arg(l[2].toDouble()).arg(l[3].toDouble());
    return r.join(u' ');
  }
  // "lot:quantity" of the movement's links, in lot order.
  QString Links(int IdMov)
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral(
                                    "SELECT IDLOTE, QUANTIDADE FROM TITMLOTEPEPSUEPS WHERE IDMOV = %1 ORDER BY IDLOTE")
                                    .arg(IdMov)))
      r << QStringLiteral("%1:%2").arg(l[0].toInt()).arg(l[1].toDouble());
    return r.join(u' ');
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }
};

// Exits take their quantity from the branch's lots of positive balance, oldest first (FIFO)
// or newest first (LIFO), the last lot taking a shortage below zero. Lots come from
// purchases: 5 at 10 on day 1 and 2 at 20 on day 2 (lots 1 and 2), plus, where asked, 3 at 30
// also on day 2 (lot 3).
TEST_P(LotesPepsUepsDb, ExitsTakeTheLotsInOrder)
{
  struct Caso {
    const char* Nome;
    int Tipo;
    bool TerceiroLote;
    const char* CodTmv;
    double Quantidade;
    const char* CodUnd;
    const char* Links;
    const char* Lotes;
  };
  const Caso casos[] = {
      {"FIFO", 1, false, "2.2.01", 9, "M2", "1:5 2:4", "1@1:0/10 2@1:-2/20"},
      {"LIFO", 2, false, "2.2.01", 9, "M2", "1:7 2:2", "1@1:-2/10 2@1:0/20"},
      {"FIFO, one date: lower lot first", 1, true, "2.2.01", 7, "M2", "1:5 2:2", "1@1:0/10 2@1:0/20 3@1:3/30"},
      {"LIFO, one date: higher lot first", 2, true, "2.2.01", 4, "M2", "2:1 3:3", "1@1:5/10 2@1:1/20 3@1:0/30"},
      {"nothing to take", 1, false, "2.2.01", 0, "M2", "", "1@1:5/10 2@1:2/20"},
      {"another unit", 1, false, "2.2.01", 3, "CX", "1:2 2:1", "1@1:0/10 2@1:-0.5/20"},
      {"financial adjustment links and moves nothing", 1, false, "2.2.09", 9, "M2", "1:5 2:2", "1@1:5/10 2@1:2/20"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TITMLOTEPEPSUEPS");
    Exec("DELETE FROM TLOTEPEPSUEPS");
    Exec("DELETE FROM TITMMOV");
    Exec("DELETE FROM TMOV");
    Exec("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'IDLOTEPEPSUEPS'");
    Tipo(c.Tipo);
    Movimento(1, "1.1.01", 1, 5, 10);
    Movimento(2, "1.1.01", 2, 2, 20);
    Processa(1);
    Processa(2);
    if (c.TerceiroLote) {
      Movimento(3, "1.1.01", 2, 3, 30);
      Processa(3);
    }
    Movimento(9, c.CodTmv, 3, c.Quantidade, 0, c.CodUnd);
    Processa(9);
    EXPECT_EQ(Links(9), QString::fromLatin1(c.Links));
    EXPECT_EQ(Lotes(), QString::fromLatin1(c.Lotes));
  }
}

// With no lot of positive balance at the branch an exit is refused, and the caller's rollback
// leaves nothing of it; a financial adjustment of the same product passes without a link.
TEST_P(LotesPepsUepsDb, ExitWithoutLotsIsRefused)
{
  Movimento(1, "1.1.01", 1, 5, 10);
  Processa(1);
  Movimento(2, "2.2.01", 2, 5);
  Processa(2);
  Movimento(3, "2.2.01", 3, 1);
  Movimento(4, "2.2.09", 3, 1);
  Db->StartTransaction();
  QString erro;
  try {
    Processa(3);
  } catch (const Exception& e) {
    erro = e.Message();
  }
  Db->Rollback();
  EXPECT_EQ(erro, QStringLiteral("Não existe lote para saída! O cálculo de custo do produto por PEPS/UEPS não permite "
                                 "saldo negativo! \r\n Id. Produto = 20"));
  EXPECT_EQ(Links(3), QString());
  EXPECT_EQ(Lotes(), QStringLiteral("1@1:0/10"));
  Processa(4);
  EXPECT_EQ(Links(4), QString());
}

// A transfer to another branch takes the origin lots and creates one destination lot per lot
// taken, at its unit value, also with balance updates off; within one branch it links the
// lots it would take and moves nothing.
TEST_P(LotesPepsUepsDb, TransfersMoveTheLotsBetweenBranches)
{
  struct Caso {
    const char* Nome;
    int Destino;
    bool AtualizaSaldo;
    const char* Links;
    const char* Lotes;
  };
  const Caso casos[] = {
      {"another branch", 2, true, "1:5 2:1 3:5 4:1", "1@1:0/10 2@1:1/20 3@2:5/10 4@2:1/20"},
      {"another branch, balances off", 2, false, "1:5 2:1 3:5 4:1", "1@1:5/10 2@1:2/20 3@2:5/10 4@2:1/20"},
      {"one branch", 1, true, "1:5 2:1", "1@1:5/10 2@1:2/20"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TITMLOTEPEPSUEPS");
    Exec("DELETE FROM TLOTEPEPSUEPS");
    Exec("DELETE FROM TITMMOV");
    Exec("DELETE FROM TMOV");
    Exec("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'IDLOTEPEPSUEPS'");
    Movimento(1, "1.1.01", 1, 5, 10);
    Movimento(2, "1.1.01", 2, 2, 20);
    Processa(1);
    Processa(2);
    Movimento(5, "3.1.01", 3, 6, 0, "M2", c.Destino);
    Processa(5, c.AtualizaSaldo);
    EXPECT_EQ(Links(5), QString::fromLatin1(c.Links));
    EXPECT_EQ(Lotes(), QString::fromLatin1(c.Lotes));
  }
}

// An entry processed again keeps its lot, and the lot keeps off what later exits took from
// it; the entry's new quantity and value replace the old ones.
TEST_P(LotesPepsUepsDb, ReprocessedEntryKeepsWhatExitsTook)
{
  Movimento(1, "1.1.01", 1, 5, 10);
  Processa(1);
  Movimento(2, "2.2.01", 2, 3);
  Processa(2);
  Processa(1);
  EXPECT_EQ(Lotes(), QStringLiteral("1@1:2/10"));
  Exec("UPDATE TITMMOV SET QUANTIDADE = 6, VALORUNITARIO = 12 WHERE IDMOV = 1");
  Processa(1);
  EXPECT_EQ(Links(1), QStringLiteral("1:6"));
  EXPECT_EQ(Lotes(), QStringLiteral("1@1:3/12"));
}

// A return copied by reference gives back to the very lots the sale took: FIFO the newest lot
// first, LIFO the oldest; a quantity the sale's links do not cover stays unassigned.
TEST_P(LotesPepsUepsDb, ReturnByReferenceGivesBackToTheSalesLots)
{
  struct Caso {
    const char* Nome;
    int Tipo;
    double Quantidade;
    const char* Links;
    const char* Lotes;
  };
  const Caso casos[] = {
      {"FIFO", 1, 4, "2:1 3:3", "1@1:0/10 2@1:1/20 3@1:3/30"},
      {"LIFO", 2, 4, "1:2 2:2", "1@1:2/10 2@1:2/20 3@1:0/30"},
      {"more than the sale", 1, 9, "1:2 2:2 3:3", "1@1:2/10 2@1:2/20 3@1:3/30"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TITMLOTEPEPSUEPS");
    Exec("DELETE FROM TLOTEPEPSUEPS");
    Exec("DELETE FROM TITMMOVRELAC");
    Exec("DELETE FROM TMOVRELAC");
    Exec("DELETE FROM TITMMOV");
    Exec("DELETE FROM TMOV");
    Exec("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'IDLOTEPEPSUEPS'");
    Tipo(1);
    for (int id : {1, 2, 3}) {
      Movimento(id, "1.1.01", id, 2 + (id == 3 ? 1 : 0), 10 * id);
      Processa(id);
    }
    Movimento(5, "2.2.01", 4, 7);
    Processa(5);
    Tipo(c.Tipo);
    Movimento(6, "1.2.04", 5, c.Quantidade);
    Exec(
        "INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC) VALUES (1, 6, 1, 5, "
        "'V')");
    Exec(
        "INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
        "NSEQITMMOVDESTINO) VALUES (1, 6, 1, 1, 5, 1)");
    Processa(6);
    EXPECT_EQ(Links(6), QString::fromLatin1(c.Links));
    EXPECT_EQ(Links(5), QStringLiteral("1:2 2:2 3:3"));
    EXPECT_EQ(Lotes(), QString::fromLatin1(c.Lotes));
  }
}

// The undo after a date gives back what later exits took and takes back what later entries
// put; lots entered after the date are removed once back at exactly 0, and one still holding
// quantity stays.
TEST_P(LotesPepsUepsDb, UndoAfterADate)
{
  Movimento(1, "1.1.01", 1, 5, 10);
  Processa(1);
  Movimento(2, "2.2.01", 2, 1);
  Processa(2);
  Movimento(3, "1.1.01", 10, 2, 20);
  Processa(3);
  Movimento(4, "1.1.01", 11, 4, 30);
  Processa(4);
  Movimento(5, "2.2.01", 12, 7);
  Processa(5);
  EXPECT_EQ(Lotes(), QStringLiteral("1@1:0/10 2@1:0/20 3@1:3/30"));
  // lot 3 holds one more than its links account for
  Exec("UPDATE TLOTEPEPSUEPS SET SALDO = SALDO + 1 WHERE IDLOTE = 3");
  ApagaMovimentacoesLotesPepsUeps(20, QDateTime(QDate(2024, 6, 5), QTime(0, 0)));
  EXPECT_EQ(Lotes(), QStringLiteral("1@1:4/10 3@1:1/30"));
  EXPECT_EQ(Links(1), QStringLiteral("1:5"));
  EXPECT_EQ(Links(2), QStringLiteral("1:1"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TITMLOTEPEPSUEPS WHERE IDMOV > 2").toInt(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(LotesPepsUepsDb);
