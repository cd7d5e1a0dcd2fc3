// The cheque object: the statement line it issues for an entry and what it leaves out, and
// the automatic reversal of an entry's cheque.
#include "ExtratoFixture.h"
#include "PEuCheque.h"
#include "QXSBDE.h"
#include <gtest/gtest.h>

namespace {

class ObjetoCheque : public Extrato {
protected:
  void Entrada(int Id, double Valor)
  {
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM FCFO WHERE CODCFO = 'F1'"), {}))
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, "
                                      "'F1', 'Fornecedor', 'F1', 2)"),
                       {});
    Lancamento(Id,
               {"PAGREC", "STATUSLAN", "CODCOLCFO", "CODCFO", "VALORORIGINAL", "DATAEMISSAO", "DATAVENCIMENTO",
                "CODFILIAL", "NFOUDUP", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL"},
               {2, 0, 1, QStringLiteral("F1"), Valor, Dia().startOfDay(), Dia().startOfDay(), 1, 0, 0,
                QStringLiteral("R$")});
  }
};

}  // namespace

// A cheque due on its issue date carries no due date nor pre-dated mark, a later one both;
// blank optional codes, branch 0 and company 0 are not sent; a name with a comma lands whole.
TEST_P(ObjetoCheque, ColunasEnviadas)
{
  Entrada(1, 100);
  Entrada(2, 50);
  TCheque c;
  c.PagRec = 2;
  c.Lancamentos = QStringLiteral("1");
  c.NUMERODOCUMENTO = QStringLiteral("300");
  c.CODCXA = QStringLiteral("CX1");
  c.CODFILIAL = 0;
  c.DATA = c.DATAVENCIMENTO = Dia();
  c.CODTBPCN[1] = QStringLiteral("  ");
  c.NOMEEMITENTE = QStringLiteral("Silva, João");
  c.GeraCheque();
  for (const char* ausente : {"DATAVENCIMENTO", "PREDATADO", "CODFILIAL", "CODTB1PCN", "CODTB3PCN", "CODCCUSTO"})
    EXPECT_FALSE(c.Campos().contains(QString::fromLatin1(ausente))) << ausente;
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE NUMERODOCUMENTO = '300' AND TIPO = 7 AND "
                                 "DATAVENCIMENTO IS NULL AND (PREDATADO IS NULL OR PREDATADO = 0) AND NOMEEMITENTE = "
                                 ":1"),
                  {QStringLiteral("Silva, João")})
                .toInt(),
            1);

  c.Limpa();
  EXPECT_TRUE(c.Campos().isEmpty());
  c.PagRec = 2;
  c.Lancamentos = QStringLiteral("2");
  c.NUMERODOCUMENTO = QStringLiteral("301");
  c.CODCOLCXA = 0;
  c.CODCXA = QStringLiteral("CX1");
  c.DATA = Dia();
  c.DATAVENCIMENTO = Dia().addDays(30);
  c.GeraCheque();
  EXPECT_FALSE(c.Campos().contains(QStringLiteral("CODCOLCXA")));
  EXPECT_TRUE(c.Campos().contains(QStringLiteral("PREDATADO")));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE NUMERODOCUMENTO = '301' AND CODCOLCXA = 1 AND "
                                 "PREDATADO = 1 AND DATAVENCIMENTO = :1"),
                  {Dia().addDays(30).startOfDay()})
                .toInt(),
            1);
  EXPECT_EQ(ContasDivergentes(), 0);
}

// The automatic reversal of a cheque whose entries do not add up fails naming the service,
// nothing reversed; once they add up it undoes the cheque.
TEST_P(ObjetoCheque, CancelamentoAutomatico)
{
  Entrada(1, 100);
  TCheque c;
  c.PagRec = 2;
  c.Lancamentos = QStringLiteral("1");
  c.NUMERODOCUMENTO = QStringLiteral("300");
  c.CODCXA = QStringLiteral("CX1");
  c.CODFILIAL = 1;
  c.DATA = c.DATAVENCIMENTO = Dia();
  c.GeraCheque();
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET VALORCHEQUE = 90 WHERE IDLAN = 1"), {});
  const int linhas = Linhas();
  QString falha;
  try {
    CancelaChequeAutomatico(1, Dia());
  } catch (const Exception& e) {
    falha = e.Message();
  }
  EXPECT_TRUE(falha.startsWith(QStringLiteral("[ServiceCancelaExtrato] ATENÇÃO : Inconsistência nos dados.")))
      << falha.toStdString();
  EXPECT_EQ(Linhas(), linhas);
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET VALORCHEQUE = 100 WHERE IDLAN = 1"), {});
  CancelaChequeAutomatico(1, Dia());
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDLAN = 1 AND STATUSEXTRATO = 0 AND IDXCX IS NULL"))
                .toInt(),
            1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE HISTORICO = :1"),
                  {QStringLiteral("Cancelamento Automático")})
                .toInt(),
            1);
  EXPECT_EQ(ContasDivergentes(), 0);
}

QX_INSTANTIATE_DB_TEST(ObjetoCheque);
