#include "MDCacheTMV.h"
#include "MDEstoque.h"
#include "MDReservas.h"
#include "TipoMovimentoFixture.h"
#include "db/TField.h"
#include <QtCore/QDateTime>

namespace {

// Company 1, branch 1 with location "01", product 11 holding 10 there after purchase 1, a
// sale 2.2.01, a type 9.9.01 that moves no stock, reservations 1 and 3 of priority 1 and
// reservation 2 of priority 2.
class ReservasDb : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    Exec("DELETE FROM zPAR");
    Exec(
        "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO, USARESERVA) VALUES (1, "
        "2, 'A', 4, 2, 'S')");
    for (const char* sql : {
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', 'M2', "
             "1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO) VALUES (1, 11, "
             "'01.002', 'M2', 0)",
             "INSERT INTO TRESERVA (CODCOLIGADA, IDRESERVA, IDPRIORIDADE) VALUES (1, 1, 1)",
             "INSERT INTO TRESERVA (CODCOLIGADA, IDRESERVA, IDPRIORIDADE) VALUES (1, 2, 2)",
             "INSERT INTO TRESERVA (CODCOLIGADA, IDRESERVA, IDPRIORIDADE) VALUES (1, 3, 1)",
         })
      Exec(QString::fromUtf8(sql));
    InsereTipo(1, QStringLiteral("1.1.01"), {{"EFEITOSALDOA2", "A"}});
    InsereTipo(1, QStringLiteral("2.2.01"), {{"EFEITOSALDOA2", "D"}});
    InsereTipo(1, QStringLiteral("9.9.01"), {{"EFEITOSALDOA2", "N"}});
    LimpaCachesModulo();
    Movimento(1, "1.1.01", 1);
    Aplica(1);
  }
  void Movimento(int IdMov, const char* CodTmv, int Itens, double Quantidade = 10)
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, CODLOC, DATAMOVIMENTO, "
        "DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 'A', 1, '01', :4, :5)",
        {IdMov, QString::fromLatin1(CodTmv), QString::number(IdMov), QDateTime(QDate(2024, 6, 15), QTime(0, 0)),
         QDateTime(QDate(2024, 6, 15), QTime(0, 0))});
    for (int s = 1; s <= Itens; ++s)
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND, CODLOC) "
          "VALUES (1, :1, :2, :3, 11, :4, 'M2', '01')",
          {IdMov, s, s, Quantidade});
  }
  void Aplica(int IdMov, bool Estorno = false)
  {
    std::unique_ptr<TQXSQuery> cab =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {IdMov});
    TTMV* tmv = CacheTMV()->GetTMV(cab->FieldByName(QStringLiteral("CODTMV"))->AsString());
    TEstoque::AtualizaEstoqueMov(cab.get(), tmv, Estorno, nullptr, true);
  }
  void Reserva(int IdReserva, int IdMov, int Seq, double Qtde, const char* Status = "A", const char* Tipo = "P")
  {
    Exec(
        "INSERT INTO TRESERVAMOV (CODCOLIGADA, IDRESERVA, IDPRD, CODCOLMOV, IDMOV, NSEQITMMOV, QTDE, STATUS, TIPO) "
        "VALUES (1, :1, 11, 1, :2, :3, :4, :5, :6)",
        {IdReserva, IdMov, Seq, Qtde, QString::fromLatin1(Status), QString::fromLatin1(Tipo)});
  }
  // "reservation/movement/item:quantity status kind" of every row, in key order.
  QString LinhasMov()
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db,
                           QStringLiteral(
                               "SELECT IDRESERVA, IDMOV, NSEQITMMOV, QTDE, STATUS, TIPO, IDPRD FROM TRESERVAMOV ORDER "
                               "BY IDMOV, NSEQITMMOV, IDRESERVA")))
      r << QStringLiteral("%1/%2/%3:%4 %5%6 %7")
               .arg(l[0].toInt())
               .arg(l[1].toInt())
               .arg(l[2].toInt())
               .arg(l[3].toDouble())
               .arg(l[4].toString(), l[5].toString())
               .arg(l[6].toInt());
    return r.join(u',');
  }
  QString Numeros(const char* Sql)
  {
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(*Db, QString::fromLatin1(Sql)))
      r << QString::number(l[0].toDouble());
    return r.join(u' ');
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }
};

// The reserved balances of the location lose the movement's active and inactive reservation
// rows (not those of status "C") only when its stock effect is reversed and reservations
// are in use.
TEST_P(ReservasDb, ReversingAMovementLowersTheReservedBalances)
{
  struct Caso {
    const char* Nome;
    const char* UsaReserva;
    bool Estorno;
    const char* Saldos;  // priorities 1 and 2
  };
  const Caso casos[] = {
      {"reversed", "S", true, "6 7"},
      {"applied", "S", false, "8 8"},
      {"not in use", "N", true, "8 8"},
      {"no parameter", nullptr, true, "8 8"},
  };
  Movimento(2, "2.2.01", 1, 3);
  Aplica(2);
  Reserva(1, 2, 1, 2);
  Reserva(2, 2, 1, 1, "I");
  Reserva(3, 2, 1, 4, "C");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TPRDLOCRESERVA");
    for (int p : {1, 2})
      Exec(
          "INSERT INTO TPRDLOCRESERVA (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, IDPRIORIDADE, SALDORESERVA) VALUES (1, "
          "1, '01', 11, :1, 8)",
          {p});
    Exec("UPDATE zPAR SET USARESERVA = :1", {c.UsaReserva ? QVariant(QString::fromLatin1(c.UsaReserva)) : QVariant()});
    Aplica(2, c.Estorno);
    EXPECT_EQ(Numeros("SELECT SALDORESERVA FROM TPRDLOCRESERVA ORDER BY IDPRIORIDADE"), QString::fromLatin1(c.Saldos));
    if (c.Estorno)
      Aplica(2);
  }
  // a type that moves no stock lowers nothing
  Movimento(3, "9.9.01", 1, 3);
  Reserva(1, 3, 1, 2);
  std::unique_ptr<TQXSQuery> cab = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE IDMOV = 3"), {});
  Exec("UPDATE zPAR SET USARESERVA = 'S'");
  BaixaReservaPrdLoc(cab.get(), true);
  EXPECT_EQ(Numeros("SELECT SALDORESERVA FROM TPRDLOCRESERVA ORDER BY IDPRIORIDADE"), QStringLiteral("8 8"));
}

// Deleting a movement or one of its items removes its reservation rows, and each
// reservation's quantity at the movement's location loses what its removed rows held.
TEST_P(ReservasDb, DeletingRemovesTheReservations)
{
  struct Caso {
    const char* Nome;
    const char* UsaReserva;
    const char* CodTmv;
    int Seq;
    const char* Locais;  // reservations 1 and 2 at the location
    int Linhas;  // reservation rows left
  };
  const Caso casos[] = {
      {"whole movement", "S", "2.2.01", 0, "5 9", 0}, {"second item", "S", "2.2.01", 2, "7 10", 2},
      {"first item", "S", "2.2.01", 1, "8 9", 1},     {"type moving no stock", "S", "9.9.01", 0, "10 10", 0},
      {"not in use", "N", "2.2.01", 0, "10 10", 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TRESERVAMOV");
    Exec("DELETE FROM TRESERVALOC");
    Exec("DELETE FROM TITMMOV WHERE IDMOV = 2");
    Exec("DELETE FROM TMOV WHERE IDMOV = 2");
    Exec("UPDATE zPAR SET USARESERVA = :1", {QString::fromLatin1(c.UsaReserva)});
    Movimento(2, c.CodTmv, 2, 3);
    for (int r : {1, 2})
      Exec(
          "INSERT INTO TRESERVALOC (CODCOLIGADA, IDRESERVA, IDPRD, CODFILIAL, CODLOC, QTDE) VALUES (1, :1, 11, 1, "
          "'01', 10)",
          {r});
    Reserva(1, 2, 1, 2);
    Reserva(2, 2, 1, 1);
    Reserva(1, 2, 2, 3);
    ExcluiReservasMov(2, c.Seq);
    EXPECT_EQ(Numeros("SELECT QTDE FROM TRESERVALOC ORDER BY IDRESERVA"), QString::fromLatin1(c.Locais));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TRESERVAMOV").toInt(), c.Linhas);
  }
}

// A billed item relation makes the order item's reservations inactive and copies each to the
// invoice item with what the earlier invoices of the order item do not carry yet.
TEST_P(ReservasDb, BilledItemCopiesTheOrderItemsReservations)
{
  Movimento(10, "9.9.01", 1);
  Movimento(11, "9.9.01", 1);
  Movimento(12, "9.9.01", 1);
  Reserva(1, 10, 1, 6);
  Reserva(2, 10, 1, 4);
  const auto copia = [this](int Destino) {
    Exec(
        "INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
        "NSEQITMMOVDESTINO) VALUES (1, 10, 1, 1, :1, 1)",
        {Destino});
    std::unique_ptr<TQXSQuery> cab = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE IDMOV = :1"), {Destino});
    std::unique_ptr<TQXSQuery> rel =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOVRELAC WHERE IDMOVDESTINO = :1"), {Destino});
    CopiaReservaItemRelac(cab.get(), rel.get());
  };
  copia(11);
  EXPECT_EQ(LinhasMov(), QStringLiteral("1/10/1:6 IP 11,2/10/1:4 IP 11,1/11/1:6 AP 11,2/11/1:4 AP 11"));
  // the first invoice keeps 2 of reservation 1: the second one gets the other 4
  Exec("UPDATE TRESERVAMOV SET QTDE = 2 WHERE IDMOV = 11 AND IDRESERVA = 1");
  copia(12);
  EXPECT_EQ(LinhasMov(), QStringLiteral("1/10/1:6 IP 11,2/10/1:4 IP 11,1/11/1:2 AP 11,2/11/1:4 AP 11,1/12/1:4 AP 11"));
  // nothing while reservations are not in use
  Exec("UPDATE zPAR SET USARESERVA = 'N'");
  Exec("DELETE FROM TRESERVAMOV WHERE IDMOV <> 10");
  Exec("UPDATE TRESERVAMOV SET STATUS = 'A'");
  Exec("DELETE FROM TITMMOVRELAC");
  copia(11);
  EXPECT_EQ(LinhasMov(), QStringLiteral("1/10/1:6 AP 11,2/10/1:4 AP 11"));
}

// A generated movement takes over, per reservation of its origin items, what the origin item
// no longer waits to receive; the origin row keeps the quantity still to receive, or turns
// inactive when nothing is left to receive.
TEST_P(ReservasDb, GeneratedMovementTakesOverTheReservations)
{
  const struct {
    double AReceber;
    const char* Linhas;
  } casos[] = {
      {4, "1/10/1:4 AP 11,1/20/1:2 AC 11"},
      {0, "1/10/1:6 IP 11,1/20/1:6 AC 11"},
      {6, "1/10/1:6 AP 11"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.AReceber);
    Exec("DELETE FROM TRESERVAMOV");
    Exec("DELETE FROM TITMMOVRELAC");
    Exec("DELETE FROM TITMMOV WHERE IDMOV IN (10, 20)");
    Exec("DELETE FROM TMOV WHERE IDMOV IN (10, 20)");
    Movimento(10, "9.9.01", 1);
    Movimento(20, "9.9.01", 1);
    Exec("UPDATE TITMMOV SET QUANTIDADEARECEBER = :1 WHERE IDMOV = 10", {c.AReceber});
    Exec(
        "INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
        "NSEQITMMOVDESTINO) VALUES (1, 10, 1, 1, 20, 1)");
    Reserva(1, 10, 1, 6);
    TransfereReservasMovimentos({QStringLiteral("20")});
    EXPECT_EQ(LinhasMov(), QString::fromLatin1(c.Linhas));
  }
  // nothing while reservations are not in use
  Exec("UPDATE zPAR SET USARESERVA = 'N'");
  Exec("DELETE FROM TRESERVAMOV");
  Reserva(1, 10, 1, 6);
  TransfereReservasMovimentos({QStringLiteral("20")});
  EXPECT_EQ(LinhasMov(), QStringLiteral("1/10/1:6 AP 11"));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(ReservasDb);
