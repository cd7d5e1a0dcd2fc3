#include "MDAjustaMascara.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDEstoque.h"
#include "MDNumSeriePrd.h"
#include "RowsText.h"
#include "TipoMovimentoFixture.h"
#include "db/TField.h"
#include <QtCore/QDateTime>

namespace {

QString Ajustado(const char* Mascara, const char* Ultimo)
{
  TAjustaMascara a(QString::fromUtf8(Mascara));
  a.Proximo(QString::fromUtf8(Ultimo));
  try {
    a.Ajusta();
  } catch (const Exception& e) {
    return QStringLiteral("!") + e.Message() + QStringLiteral(" [") + a.Codigo() + u']';
  }
  return a.Codigo();
}

// The next code after the last one, fitted to each kind of mask character; a failure reads
// "!message [code left]".
TEST(AjustaMascara, NextCodeFittedToTheMask)
{
  const struct {
    const char *Mascara, *Ultimo, *Esperado;
  } casos[] = {
      {"####", "", "0001"},
      {"####", "0009", "0010"},
      {"####", "9999", "!Código gerado é maior que a máscara. [10000]"},
      {"##-##", "01-09", "01-10"},
      {"##-##", "1234", "12-35"},
      {"AA####", "ab0012", "AB0013"},
      {"aa####", "ab0012", "ab0013"},
      {"LL-####", "AB-9999", "AB-0000"},
      {"L", "", "A"},
      {"l", "", "A"},
      {"LL###", "", "!Máscara incompatível com o código. [00001]"},
      {"####", "ab12", "!Máscara incompatível com o código. [ab13]"},
      {"###L", "009", "0010"},
      {"(##)####", "", "!Máscara incompatível com o código. [000001]"},
      {"##--##", "", "!Máscara incompatível com o código. [0001]"},
      {"####-", "", "0001"},
      {"  ####  ", "0041", "0042"},
      {"", "X7", "X8"},
      {"", "", "1"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Ajustado(c.Mascara, c.Ultimo), QString::fromUtf8(c.Esperado)) << c.Mascara << " after " << c.Ultimo;
  EXPECT_EQ(SucessorCodigo(QStringLiteral("AZ")), QStringLiteral("BA"));
  EXPECT_EQ(SucessorCodigo(QStringLiteral("Z")), QStringLiteral("1A"));
  EXPECT_EQ(SucessorCodigo(QStringLiteral("9")), QStringLiteral("10"));
}

// Company 1, branch 1 with locations "01" and "02"; product 30 with serial numbers under
// "#####", product 31 under "LL##"; an entry 1.1.01 and a sale 2.2.01 on slot 2, and a
// customer order 2.1.01 on slot 4. The stock module's helper is the movement core's.
class NumSeriePrdDb : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    Exec("DELETE FROM zPAR");
    Exec(
        "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO) VALUES (1, 2, 'A', 4, "
        "2)");
    for (const char* sql : {
             "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '02', 'Galpão')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', 'UN', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO, USANUMSERIE, "
             "MASCARANUMSERIE) VALUES (1, 30, '03.030', 'UN', 0, 1, '#####')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, TIPOCALCULOCUSTO, USANUMSERIE, "
             "MASCARANUMSERIE) VALUES (1, 31, '03.031', 'UN', 0, 1, 'LL##')",
         })
      Exec(QString::fromUtf8(sql));
    InsereTipo(1, QStringLiteral("1.1.01"), {{"EFEITOSALDOA2", "A"}, {"ACEITANUMSERIE", 1}});
    InsereTipo(1, QStringLiteral("2.2.01"), {{"EFEITOSALDOA2", "D"}, {"ACEITANUMSERIE", 1}});
    InsereTipo(1, QStringLiteral("2.1.01"), {{"EFEITOSALDOA4", "A"}, {"ACEITANUMSERIE", 1}});
    LimpaCachesModulo();
    RegistraNumSeriePrd();
  }
  void TearDown() override
  {
    InstalaNumSeriePrd(nullptr);
    TipoMovimentoSession::TearDown();
  }
  // Movement IdMov of the type at location CodLoc, one item of product 30 with the numbers.
  void Movimento(int IdMov, const char* CodTmv, const char* CodLoc, const QStringList& Numeros)
  {
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, CODLOC, DATAMOVIMENTO, "
        "DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 'A', 1, :4, :5, :6)",
        {IdMov, QString::fromLatin1(CodTmv), QString::number(IdMov), QString::fromLatin1(CodLoc),
         QDateTime(QDate(2024, 6, 15), QTime(0, 0)), QDateTime(QDate(2024, 6, 15), QTime(0, 0))});
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, CODUND, CODLOC) "
        "VALUES (1, :1, 1, 1, 30, :2, 'UN', :3)",
        {IdMov, double(Numeros.size()), QString::fromLatin1(CodLoc)});
    TNumSeriePrdEstoque n(1, 30, false);
    for (const QString& s : Numeros)
      n.InsereItemMov(s, IdMov, 1);
  }
  void Aplica(int IdMov, bool Estorno = false)
  {
    std::unique_ptr<TQXSQuery> cab =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {IdMov});
    TTMV* tmv = CacheTMV()->GetTMV(cab->FieldByName(QStringLiteral("CODTMV"))->AsString());
    cab->Close();
    std::unique_ptr<TQXSQuery> c =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {IdMov});
    TEstoque::AtualizaEstoqueMov(c.get(), tmv, Estorno, nullptr, true);
  }
  // "number:slot2 slot4 branch/location" of every number of product 30.
  QString Numeros()
  {
    return qxtest::RowsText(Db,
                            QStringLiteral(
                                "SELECT NUMSERIE, SALDOFISICO2, SALDOFISICO4, CODFILIAL, CODLOC FROM TNUMSERIE "
                                "WHERE IDPRD = 30 ORDER BY NUMSERIE"),
                            true);
  }
};

// Ranges under a numeric mask register each number and keep the last; a range that would
// pass the mask's largest number registers nothing; a letter mask generates no range.
TEST_P(NumSeriePrdDb, NumbersAndRanges)
{
  TNumSeriePrdEstoque n(1, 30, true);
  EXPECT_TRUE(n.Sequencial);
  EXPECT_EQ(n.Proximo(), QStringLiteral("00001"));
  n.GeraFaixa(QStringLiteral("00010"), QStringLiteral("00012"), 0);
  EXPECT_EQ(Numeros(), QStringLiteral("00010,0,0,null,null;00011,0,0,null,null;00012,0,0,null,null"));
  EXPECT_EQ(Valor("SELECT ULTIMONUMSERIE FROM TNUMSERIEPRD WHERE IDPRD = 30").toString(), QStringLiteral("00012"));
  EXPECT_EQ(Valor("SELECT CODSISTEMA FROM TNUMSERIE WHERE NUMSERIE = '00011'").toString(), QStringLiteral("T"));
  EXPECT_EQ(n.Proximo(), QStringLiteral("00013"));

  // a smaller number leaves the last one
  n.Insere(QStringLiteral("00002"), 0);
  EXPECT_EQ(Valor("SELECT ULTIMONUMSERIE FROM TNUMSERIEPRD WHERE IDPRD = 30").toString(), QStringLiteral("00012"));

  EXPECT_EQ(Erro([&] { n.GeraFaixa(QStringLiteral("99998"), QStringLiteral("99999"), 0); }),
            QStringLiteral("Erro ao gerar números de série da faixa 99998 a 99999.\r\nCódigo gerado é maior que a "
                           "máscara."));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TNUMSERIE WHERE NUMSERIE >= '99998'").toInt(), 0);
  // a number out of the mask is refused before anything is written
  EXPECT_EQ(Erro([&] { n.Insere(QStringLiteral("12A"), 0); }),
            QStringLiteral("Número de série 12A incompatível com a máscara #####."));

  // loaded numbers are refused before the mask is checked; the numbers asked for are values
  std::unique_ptr<TNumSeriePrdEstoque> faixa =
      TNumSeriePrdEstoque::CreateFaixa(1, 30, QStringLiteral("00010"), QStringLiteral("00011"));
  EXPECT_EQ(faixa->Count(), 2);
  EXPECT_TRUE(faixa->Existe(QStringLiteral("00010")));
  EXPECT_EQ(Erro([&] { faixa->Insere(QStringLiteral("00010"), 0); }),
            QStringLiteral("Número de série 00010 já existe!"));
  EXPECT_EQ(TNumSeriePrdEstoque::CreateFaixa(1, 30, QStringLiteral("x' OR '1'='1"), QString())->Count(), 0);

  TNumSeriePrdEstoque letras(1, 31, false);
  EXPECT_EQ(Erro([&] { letras.GeraFaixa(QStringLiteral("AA01"), QStringLiteral("AA03"), 0); }),
            QStringLiteral("Máscara para número de série deste produto não permite gerar sequencial."));
  EXPECT_EQ(letras.ProximoDe(QStringLiteral("AB99")), QStringLiteral("AC00"));
  EXPECT_EQ(Erro([] { TNumSeriePrdEstoque(1, 99, false); }), QStringLiteral("Produto inexistente!"));
}

// Through the stock engine: an entry puts the item's numbers in stock at its branch and
// location, a sale takes them out again and its reversal brings them back; an exit of a
// number not in stock is refused with its message and stores nothing.
TEST_P(NumSeriePrdDb, EntrySaleAndReversalMoveTheNumbers)
{
  TNumSeriePrdEstoque(1, 30, false).GeraFaixa(QStringLiteral("00001"), QStringLiteral("00003"), 0);
  Movimento(1, "2.2.01", "02", {QStringLiteral("00001")});
  EXPECT_EQ(Erro([&] { Aplica(1); }),
            QStringLiteral("Produto: 03.030 - Erro ao atualizar estoque do número de série 00001, saldo 2 fora de "
                           "estoque."));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TPRDLOC").toInt(), 0);
  EXPECT_EQ(Valor("SELECT SUM(SALDOFISICO2) FROM TNUMSERIE").toInt(), 0);

  Movimento(2, "1.1.01", "02", {QStringLiteral("00001"), QStringLiteral("00002")});
  Aplica(2);
  EXPECT_EQ(Numeros(), QStringLiteral("00001,1,0,1,02;00002,1,0,1,02;00003,0,0,null,null"));
  // a second entry of a number in stock is refused
  Movimento(3, "1.1.01", "01", {QStringLiteral("00002")});
  EXPECT_EQ(Erro([&] { Aplica(3); }),
            QStringLiteral("Produto: 03.030 - Erro ao atualizar estoque do número de série 00002, saldo 2 já em "
                           "estoque."));
  // an order moves slot 4 only and leaves the place
  Movimento(4, "2.1.01", "02", {QStringLiteral("00002")});
  Aplica(4);
  EXPECT_EQ(Numeros(), QStringLiteral("00001,1,0,1,02;00002,1,1,1,02;00003,0,0,null,null"));

  Aplica(1);
  EXPECT_EQ(Numeros(), QStringLiteral("00001,0,0,null,null;00002,1,1,1,02;00003,0,0,null,null"));
  Aplica(1, true);
  EXPECT_EQ(Numeros(), QStringLiteral("00001,1,0,1,02;00002,1,1,1,02;00003,0,0,null,null"));
  Aplica(2, true);
  EXPECT_EQ(Numeros(), QStringLiteral("00001,0,0,null,null;00002,0,1,null,null;00003,0,0,null,null"));
}

// The direct call: a missing entry place, a number lying elsewhere, and the numbers an item
// may take by the type's effects.
TEST_P(NumSeriePrdDb, StockUpdateChecksAndAvailableNumbers)
{
  TNumSeriePrdEstoque n(1, 30, false);
  n.GeraFaixa(QStringLiteral("00001"), QStringLiteral("00002"), 0);
  Movimento(1, "1.1.01", "01", {QStringLiteral("00001")});
  const std::array<int, 10> entra{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, sai{0, -1, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Erro([&] { n.AtualizaEstoque(true, 1, 1, entra, true, false, -1, QString(), nullptr); }),
            QStringLiteral("Erro ao atualizar estoque de número de série, Filial e/ou Local de Estoque de entrada não "
                           "informados."));
  n.AtualizaEstoque(true, 1, 1, entra, true, false, 1, QStringLiteral("01"), nullptr);
  EXPECT_EQ(Erro([&] { n.AtualizaEstoque(false, 1, 1, sai, true, true, 1, QStringLiteral("02"), nullptr); }),
            QStringLiteral("Número de série do produto em local de estoque diferente do movimentado."));
  EXPECT_EQ(Erro([&] { n.AtualizaEstoque(false, 1, 1, sai, true, false, 1, QStringLiteral("02"), nullptr); }),
            QStringLiteral("Erro ao atualizar estoque do número de série 00001, local de estoque atual diferente do "
                           "local da baixa."));
  // a number the caller excepts is not checked
  TPrdItemMov excecoes(30);
  excecoes.AdicionaNumSerie(QStringLiteral("00001"));
  n.AtualizaEstoque(true, 1, 1, entra, true, false, 1, QStringLiteral("01"), &excecoes);
  EXPECT_EQ(Valor("SELECT SALDOFISICO2 FROM TNUMSERIE WHERE NUMSERIE = '00001'").toInt(), 2);

  const QString base = QStringLiteral(
      " (TNUMSERIE.IDPRD = 30) AND (TNUMSERIE.CODIGOENTIDADE IS NULL) AND "
      "(TNUMSERIE.IDLOTE IS NULL)");
  EXPECT_EQ(n.FiltroNumSerieLocal(1, QStringLiteral("01"), QStringLiteral("1.1.01")),
            base + QStringLiteral(" AND (TNUMSERIE.SALDOFISICO2=0)"));
  EXPECT_EQ(n.FiltroNumSerieLocal(1, QStringLiteral("0'1"), QStringLiteral("2.2.01")),
            base + QStringLiteral(" AND (TNUMSERIE.CODFILIAL=1) AND (TNUMSERIE.CODLOC='0''1')"));
  InsereTipo(1, QStringLiteral("1.2.01"));
  InsereTipo(1, QStringLiteral("2.2.09"));
  LimpaCachesModulo();
  EXPECT_EQ(n.FiltroNumSerieLocal(1, QStringLiteral("01"), QStringLiteral("1.2.01")),
            base + QStringLiteral(" AND (TNUMSERIE.SALDOFISICO2=0)"));
  EXPECT_EQ(n.FiltroNumSerieLocal(1, QStringLiteral("01"), QStringLiteral("2.2.09")),
            base + QStringLiteral(" AND (TNUMSERIE.SALDOFISICO2=1)"));
}

// A number may be deleted only when out of stock, never moved and not reserved; a number
// takes a lot once and only before it moves.
TEST_P(NumSeriePrdDb, DeletionAndLotLinkChecks)
{
  TNumSeriePrdEstoque(1, 30, false).GeraFaixa(QStringLiteral("00001"), QStringLiteral("00004"), 0);
  Exec("UPDATE TNUMSERIE SET SALDOFISICO3 = 1 WHERE NUMSERIE = '00001'");
  Exec(
      "INSERT INTO TNUMSERIERESERVADO (CODCOLIGADA, IDPRD, NUMSERIE, CODFILIALITEMORDEM, CODORDEM, CODESTRUTURA) "
      "VALUES (1, 30, '00003', 1, 'OP-7', 'E1')");
  Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, DATAFABRICACAO) VALUES (1, 5, 30, 'L5', :1)",
       {QDateTime(QDate(2024, 2, 1), QTime(0, 0))});
  Movimento(1, "1.1.01", "01", {QStringLiteral("00002")});
  TNumSeriePrdEstoque n(1, 30, true);
  const struct {
    const char *Numero, *Erro;
  } casos[] = {
      {"00001", "Número de série 00001 em estoque no saldo 3."},
      {"00002", "Existem movimentos com itens relacionados ao número de série 00002. Não foi possível removê-lo."},
      {"00003", "Exclusão não permitida.\rO Número de Série \"00003\" encontra-se reservado no QX Fabrix."},
      {"00004", ""},
      {"00009", "Número de Série 00009 inexistente."},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Erro([&] { n.VerificaExclusao(QString::fromLatin1(c.Numero)); }), QString::fromUtf8(c.Erro)) << c.Numero;
  EXPECT_EQ(n.InfoReserva(QStringLiteral("00003"), QStringLiteral("01")),
            QStringLiteral("Informações da Entidade que reservou este número de série: \r\rFilial    \t: 1\rOrdem     "
                           "\t: OP-7\rEstrutura \t: E1"));
  EXPECT_EQ(n.InfoReserva(QStringLiteral("00003"), QStringLiteral("02")), QString());

  EXPECT_EQ(Erro([&] { n.VinculaLote(QStringLiteral("00002"), 5); }),
            QStringLiteral("Número de série 00002 já movimentado, vínculo com lote não permitido."));
  n.VinculaLote(QStringLiteral("00004"), 5);
  EXPECT_EQ(Valor("SELECT IDLOTE FROM TNUMSERIE WHERE NUMSERIE = '00004'").toInt(), 5);
  EXPECT_EQ(Erro([&] { n.VinculaLote(QStringLiteral("00004"), 6); }),
            QStringLiteral("Número de série 00004 já vinculado a um lote."));
  // a number registered with a lot takes the lot's manufacturing date
  n.Insere(QStringLiteral("00020"), 5);
  EXPECT_EQ(Valor("SELECT DATAFABRICACAO FROM TNUMSERIE WHERE NUMSERIE = '00020'").toDate(), QDate(2024, 2, 1));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(NumSeriePrdDb);
