// What still refers to a nature: open movements not in the fiscal books, running
// contracts and fiscal-coupon taxation, the first kind found listed in the message.
#include "NaturezaFixture.h"
#include "QXSBDE.h"
#include "TBPesquisaNatureza.h"
#include "core/Exception.h"

namespace {

// Builds a small database of movement types, contracts and coupon taxation, then reads the outcome
// of a search as the message of the exception it raises. SetUp stores what the cases share: the
// base date, one type that goes to the books and one that does not, an active and a cancelled
// contract status. Each case adds its own referring rows and then changes them step by step, so a
// later expectation depends on the updates before it.
class PesquisaNaturezaDb : public NaturezaSession {
protected:
  void SetUp() override
  {
    NaturezaSession::SetUp();
    QXSApplication()->SetDataBase(QDate(2026, 6, 15));
    Exec(QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')"));
    Exec(QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (1, '1.1.01')"));
    // GERAESCRITURACAO is what separates the two types: 2.2.01 has 1 and its movements are
    // reported, 1.1.01 has 0 and its movement is passed over.
    Exec(QStringLiteral("INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, GERAESCRITURACAO) VALUES (1, '2.2.01', 1)"));
    Exec(QStringLiteral("INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, GERAESCRITURACAO) VALUES (1, '1.1.01', 0)"));
    const char* tabelas[][3] = {
        {"TCNT",
         "CODCOLIGADA SMALLINT NOT NULL,IDCNT INTEGER NOT NULL,CODIGOCONTRATO VARCHAR(25),CODSTACNT "
         "VARCHAR(5),IDNAT INTEGER",
         "CODCOLIGADA, IDCNT"},
        {"TSTACNT", "CODCOLIGADA SMALLINT NOT NULL,CODSTACNT VARCHAR(5) NOT NULL,ECANCELAMENTO SMALLINT",
         "CODCOLIGADA, CODSTACNT"},
        {"TITMCNT",
         "CODCOLIGADA SMALLINT NOT NULL,IDCNT INTEGER NOT NULL,NSEQITMCNT INTEGER NOT NULL,DATAFIM "
         "TIMESTAMP,IDNAT INTEGER,IDNATMOV INTEGER",
         "CODCOLIGADA, IDCNT, NSEQITMCNT"},
        {"TITMCNTADITIVO",
         "CODCOLIGADA SMALLINT NOT NULL,IDCNT INTEGER NOT NULL,NSEQITMCNT INTEGER NOT "
         "NULL,IDADITIVO INTEGER NOT NULL,DATA TIMESTAMP",
         "CODCOLIGADA, IDCNT, NSEQITMCNT, IDADITIVO"},
        {"TTRIBUTACAOECF", "CODCOLIGADA SMALLINT NOT NULL,TRIBUTACAOECF VARCHAR(40) NOT NULL,IDNAT INTEGER",
         "CODCOLIGADA, TRIBUTACAOECF"},
    };
    // The column definitions are split at every comma, so a type with a comma inside its
    // parentheses, such as NUMERIC(15,4), would be cut in two.
    for (const auto& t : tabelas)
      GaranteTabela(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]).split(u','), QString::fromLatin1(t[2]));
    Exec(QStringLiteral(
        "INSERT INTO TSTACNT (CODCOLIGADA, CODSTACNT, FATURAROUNAO, ECANCELAMENTO) VALUES (1, 'A', 0, 0)"));
    Exec(QStringLiteral(
        "INSERT INTO TSTACNT (CODCOLIGADA, CODSTACNT, FATURAROUNAO, ECANCELAMENTO) VALUES (1, 'C', 0, 1)"));
  }
  // A movement of the type with items; Item nature on each item.
  void Movimento(int IdMov, const char* Tipo, int IdNat, int Itens, const char* CodLaf = nullptr)
  {
    // The nature goes on the header only; the items below are inserted without IDNAT. Without a
    // book code, CODLAF is bound as a null of string type, so the parameter still carries its
    // type.
    Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, IDNAT, CODLAF) VALUES (1, :1, :2, "
                        ":3, :4, :5)"),
         {IdMov, QString::fromLatin1(Tipo), QStringLiteral("N%1").arg(IdMov), IdNat,
          CodLaf ? QVariant(QString::fromLatin1(CodLaf)) : QVariant(QMetaType(QMetaType::QString))});
    for (int i = 1; i <= Itens; ++i)
      Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (1, :1, :2)"), {IdMov, i});
  }
  static QString Mensagem(int IdNat)
  {
    // An empty result means that the search raised nothing, that is, no reference was found.
    return ModuleSession::Erro([&] { TPesquisaNatureza().Pesquisa(1, IdNat); });
  }
};

// Movements: each referring item lists its movement; books and types without them do not count.
TEST_P(PesquisaNaturezaDb, OpenMovementsListTheirNumbers)
{
  Movimento(1, "2.2.01", 10, 2);
  Movimento(2, "2.2.01", 10, 2);
  Movimento(3, "2.2.01", 10, 1, "LAF1");
  Movimento(4, "1.1.01", 10, 1);
  // Movements 1 and 2 have two items each, so their numbers come twice. Movement 3 has the same
  // type but a CODLAF, and movement 4 has type 1.1.01, so neither is listed.
  EXPECT_EQ(Mensagem(10), QStringLiteral("Movimento(s) possui(em) referência(s) à esta natureza: \rN1, N1, N2, N2"));
  EXPECT_EQ(Mensagem(11), QString());
  Exec(QStringLiteral("UPDATE TMOV SET CODLAF = 'L' WHERE IDMOV IN (1, 2)"));
  EXPECT_EQ(Mensagem(10), QString());
  // the second nature and an item's nature count too
  Movimento(5, "2.2.01", 0, 1);
  // The header of movement 5 has nature 0, so only this item value can make the search for 12 find
  // it.
  Exec(QStringLiteral("UPDATE TITMMOV SET IDNAT = 12 WHERE IDMOV = 5"));
  EXPECT_EQ(Mensagem(12), QStringLiteral("Movimento(s) possui(em) referência(s) à esta natureza: \rN5"));
}

// Ten entries to a line, each line closed by "," and a line break.
TEST(PesquisaNaturezaLista, TenEntriesToALine)
{
  QStringList dez, onze;
  for (int i = 1; i <= 11; ++i)
    (i <= 10 ? dez : onze) << QString::number(i);
  // Until here onze holds only "11"; putting dez in front gives 1 to 11 in order.
  onze = dez + onze;
  // A full line is closed even when nothing follows it, so ten entries end in a comma and a break,
  // while the eleventh stays open on its own line.
  EXPECT_EQ(TPesquisaNatureza::JuntaReferencias(dez), QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\r"));
  EXPECT_EQ(TPesquisaNatureza::JuntaReferencias(onze), QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\r11"));
  EXPECT_EQ(TPesquisaNatureza::JuntaReferencias({}), QString());
}

// Contracts and coupons are searched only when no movement refers; ended, cancelled or
// superseded contract items do not count.
TEST_P(PesquisaNaturezaDb, ContractsAndCouponsAfterMovements)
{
  // The base date set in SetUp, 15/06/2026, lies between these two dates.
  const QDateTime antes(QDate(2026, 6, 1), QTime(0, 0)), depois(QDate(2026, 7, 1), QTime(0, 0));
  Exec(
      QStringLiteral("INSERT INTO TCNT (CODCOLIGADA, IDCNT, CODIGOCONTRATO, CODSTACNT, IDNAT) VALUES (1, 1, 'CT-1', "
                     "'A', 20)"));
  Exec(QStringLiteral("INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, DATAFIM) VALUES (1, 1, 1, :1)"), {depois});
  Exec(
      QStringLiteral("INSERT INTO TCNT (CODCOLIGADA, IDCNT, CODIGOCONTRATO, CODSTACNT, IDNAT) VALUES (1, 2, 'CT-2', "
                     "'A', 20)"));
  // CT-2 differs from CT-1 only in its end date, 01/06/2026, already past at the base date.
  Exec(QStringLiteral("INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, DATAFIM) VALUES (1, 2, 1, :1)"), {antes});
  Exec(
      QStringLiteral("INSERT INTO TCNT (CODCOLIGADA, IDCNT, CODIGOCONTRATO, CODSTACNT, IDNAT) VALUES (1, 3, 'CT-3', "
                     "'C', 20)"));
  // No end date here, so it is the cancelled status 'C' that keeps CT-3 out.
  Exec(QStringLiteral("INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT) VALUES (1, 3, 1)"));
  Exec(QStringLiteral("INSERT INTO TCNT (CODCOLIGADA, IDCNT, CODIGOCONTRATO, CODSTACNT) VALUES (1, 4, 'CT-4', 'A')"));
  // CT-4 has no nature on its header; it refers to 20 only through the item's IDNATMOV, and the
  // amendment dated 01/06/2026 rules that item out.
  Exec(QStringLiteral("INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, IDNATMOV) VALUES (1, 4, 1, 20)"));
  Exec(QStringLiteral("INSERT INTO TITMCNTADITIVO (CODCOLIGADA, IDCNT, NSEQITMCNT, IDADITIVO, DATA) VALUES (1, 4, 1, "
                      "1, :1)"),
       {antes});
  Exec(QStringLiteral("INSERT INTO TTRIBUTACAOECF (CODCOLIGADA, TRIBUTACAOECF, IDNAT) VALUES (1, 'T18', 20)"));
  Exec(QStringLiteral("INSERT INTO TTRIBUTACAOECFNAT (CODCOLIGADA, TRIBUTACAOECF, IDNAT) VALUES (1, 'T18', 99)"));
  EXPECT_EQ(Mensagem(20), QStringLiteral("Contrato(s) possui(em) referência(s) à esta natureza: \rCT-1"));
  // This removes CT-1's reference. CT-4's item still holds 20, so reaching the coupon message also
  // proves that the item is not counted.
  Exec(QStringLiteral("UPDATE TCNT SET IDNAT = NULL"));
  EXPECT_EQ(Mensagem(20), QStringLiteral("Tributo(s) ECF possui(em) referência(s) à esta natureza: \rT18"));
  // T18 still refers to 20, yet only the movement is reported: the search stops at the first kind
  // that has references.
  Movimento(1, "2.2.01", 20, 1);
  EXPECT_EQ(Mensagem(20), QStringLiteral("Movimento(s) possui(em) referência(s) à esta natureza: \rN1"));
}

QX_INSTANTIATE_DB_TEST(PesquisaNaturezaDb);

}  // namespace
