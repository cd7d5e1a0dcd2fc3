// The hosted entry form "Trivax.Ws.frmFinInclusao": an entry request creates one entry
// through the entry module and the result names it, or says why nothing was written.
#include "InterfaceLancamentoFixture.h"
#include "PEuInclusaoLanWs.h"
#include "QXSApplication.h"
#include "db/TDatabase.h"

namespace {

// Drives IncluiLancamentoWs with XML from Requisicao, decodes each reply with IdLanInclusaoWs and
// compares it with what FLAN then holds. One test walks a table of accepted and refused requests
// with no transaction open around the call. The other opens a transaction first and sends a
// refused and then an accepted request inside it. Both use company 1, with F1 as a supplier that
// is accepted and ZZ as one that is refused.
class InclusaoLanWs : public InterfaceLancamentoDb {
protected:
  void SetUp() override
  {
    InterfaceLancamentoDb::SetUp();
    // the request carries no cash account
    Param()->InformaCxaNaIncl = false;
  }

public:
  // A payable of F1 as the exchange-variation run sends it.
  static QString Requisicao(const char* Coligada, const char* Cfo, const char* Numero, const char* Valor,
                            const char* Data)
  {
    // The values go into the XML unescaped, so a caller must pass markup characters already
    // escaped. This arg overload fills all markers in one pass: %5 sets both dates, and %3 sets
    // the document number and the end of the history.
    return QStringLiteral(
               "<NewDataSet><FLAN><idlan></idlan><CodColigada>%1</CodColigada><Usuario>mestre</Usuario>"
               "<Dataemissao>%5</Dataemissao><Datavencimento>%5</Datavencimento>"
               "<CODMOEVALORORIGINAL>R$</CODMOEVALORORIGINAL><Historico>Variação Cambial Negativa em "
               "Embarque - NF %3</Historico><CLASSIFICACAO>0</CLASSIFICACAO><pagrec>2</pagrec>"
               "<CODTDO>NF</CODTDO><CODFILIAL>1</CODFILIAL><NUMERODOCUMENTO>%3</NUMERODOCUMENTO>"
               "<VALORORIGINAL>%4</VALORORIGINAL><CODCFO>%2</CODCFO><CODCOLCFO>1</CODCOLCFO>"
               "<TIPOCONTABILLAN>2</TIPOCONTABILLAN><NFOUDUP>0</NFOUDUP></FLAN></NewDataSet>")
        .arg(QString::fromLatin1(Coligada), QString::fromLatin1(Cfo), QString::fromLatin1(Numero),
             QString::fromUtf8(Valor), QString::fromLatin1(Data));
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }
};

// Accepted requests (a point or the regional form, ISO or short dates) name the new entry;
// refused ones write nothing and are read as refusals whatever their length.
TEST_P(InclusaoLanWs, EntryCreatedOrRefused)
{
  const struct {
    const char* Nome;
    const char* Coligada;
    const char* Cfo;
    const char* Valor;
    const char* Data;
    double Gravado;  // 0: refused
    // A null pointer here means only the common refusal prefix is checked, not the full text;
    // accepted cases never read it.
    const char* Recusa;
  } casos[] = {
      {"ponto e data ISO", "1", "F1", "20.5", "2024-06-26", 20.5, ""},
      {"forma regional", "1", "F1", "1.020,50", "26/06/2024", 1020.5, ""},
      {"outra coligada", "2", "F1", "20.5", "2024-06-26", 0,
       "Lançamento não incluído: A coligada 2 da requisição não é a coligada corrente (1)."},
      {"valor com letras", "1", "F1", "2O", "2024-06-26", 0,
       "Lançamento não incluído: Valor inválido em \"VALORORIGINAL\": \"2O\"."},
      {"data inválida", "1", "F1", "20.5", "2024-13-40", 0,
       "Lançamento não incluído: Valor inválido em \"Dataemissao\": \"2024-13-40\"."},
      {"fornecedor inexistente", "1", "ZZ", "20.5", "2024-06-26", 0, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Emptying the table first lets the counts below, 0 or 1, speak for this case alone.
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    // The escaped number must reach the columns decoded: 7&amp;&lt;2 in the XML is stored as 7&<2.
    const QString r = IncluiLancamentoWs(Requisicao(c.Coligada, c.Cfo, "7&amp;&lt;2", c.Valor, c.Data));
    const int id = IdLanInclusaoWs(r);
    EXPECT_FALSE(DefaultConnection()->InTransaction());
    if (c.Gravado == 0) {
      EXPECT_EQ(id, 0) << r.toStdString();
      EXPECT_TRUE(r.startsWith(QStringLiteral("Lançamento não incluído: "))) << r.toStdString();
      if (c.Recusa) {
        EXPECT_EQ(r, QString::fromUtf8(c.Recusa));
      }
      EXPECT_EQ(Conta(QStringLiteral("FLAN"), QStringLiteral("1=1")), 0);
      continue;
    }
    // ASSERT leaves the whole test, so the remaining cases are skipped; the queries below need a
    // real identifier.
    ASSERT_GT(id, 0) << r.toStdString();
    // The reply is the company, a semicolon and the identifier, so entry 12 would read 1;12.
    EXPECT_EQ(r, QStringLiteral("1;%1").arg(id));
    const QString onde = QStringLiteral(" FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1");
    // In the regional form the point groups thousands and the comma marks decimals: 1.020,50 is
    // stored as 1020.5.
    EXPECT_DOUBLE_EQ(Valor("SELECT VALORORIGINAL" + onde, {id}).toDouble(), c.Gravado);
    EXPECT_EQ(Valor("SELECT NUMERODOCUMENTO" + onde, {id}).toString(), QStringLiteral("7&<2"));
    EXPECT_EQ(Valor("SELECT HISTORICO" + onde, {id}).toString(),
              QStringLiteral("Variação Cambial Negativa em Embarque - NF 7&<2"));
    EXPECT_EQ(Valor("SELECT PAGREC" + onde, {id}).toInt(), 2);
    EXPECT_EQ(Valor("SELECT CODCFO" + onde, {id}).toString(), QStringLiteral("F1"));
    EXPECT_EQ(Valor("SELECT DATAVENCIMENTO" + onde, {id}).toDateTime().date(), QDate(2024, 6, 26));
    EXPECT_EQ(Conta(QStringLiteral("FLAN"), QStringLiteral("1=1")), 1);
  }
}

// Inside a caller's transaction a refusal undoes only the entry's own rows.
TEST_P(InclusaoLanWs, RefusalInsideTheCallersTransactionKeepsItsWork)
{
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  // An uncommitted change that serves as the caller's own work; it must survive the refusal below.
  ExecSQLCommandDB(db, QStringLiteral("UPDATE FCXA SET DESCRICAO = 'Caixa Geral' WHERE CODCXA = 'CX1'"), {});
  const QString r = IncluiLancamentoWs(Requisicao("1", "ZZ", "1", "20.5", "2024-06-26"));
  EXPECT_EQ(IdLanInclusaoWs(r), 0) << r.toStdString();
  // Checked before going on, since the later request and the Commit need the caller's transaction
  // still open.
  ASSERT_TRUE(db->InTransaction());
  EXPECT_EQ(
      ExecSQLValorDB(db, QStringLiteral("SELECT DESCRICAO FROM FCXA WHERE CODCXA = 'CX1'"), {}, QVariant()).toString(),
      "Caixa Geral");
  // The same transaction must still accept an entry after the refusal.
  const QString ok = IncluiLancamentoWs(Requisicao("1", "F1", "2", "20.5", "2024-06-26"));
  EXPECT_GT(IdLanInclusaoWs(ok), 0) << ok.toStdString();
  db->Commit();
  // Only document 2 remains; the refused document 1 left no row.
  EXPECT_EQ(Conta(QStringLiteral("FLAN"), QStringLiteral("1=1")), 1);
}

QX_INSTANTIATE_DB_TEST(InclusaoLanWs);

}  // namespace
