// The NCM indices written into a movement's items before its document is printed.
#include "IndicesNCM.h"
#include "LinhasConsulta.h"
#include "MDCacheTMV.h"
#include "MDdImpDoc.h"
#include "RegistroOperacoesMov.h"
#include "MDClasses.h"
#include "MovServiceFixture.h"
#include "core/Exception.h"
#include "db/TDatabase.h"

namespace {

class IndicesNCMDb : public MovServiceSession {
protected:
  // Movement 1 with one item per NCM code given (an empty code: a product without NCM,
  // "-": a product with an empty code); item n has product 100 + n.
  void Itens(const QStringList& Codigos)
  {
    InsereMovimento(1, QStringLiteral("2.2.01"));
    for (int n = 1; n <= Codigos.size(); ++n) {
      const QString c = Codigos.at(n - 1);
      Exec(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NUMEROCCF) VALUES (1, :1, :2, :3)"),
           {100 + n, QStringLiteral("P%1").arg(n),
            c.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(c == u'-' ? QString() : c)});
      Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                          "INDICENCM, NCM) VALUES (1, 1, :1, :2, :3, 1, 'z', 'antigo')"),
           {n, n, 100 + n});
    }
  }
  QStringList Indices()
  {
    return LinhasConsulta(Db, QStringLiteral("SELECT INDICENCM, NCM FROM TITMMOV WHERE IDMOV = 1 ORDER BY NSEQITMMOV"),
                          {});
  }
  static QStringList Distintos(int N)
  {
    QStringList r;
    for (int i = 1; i <= N; ++i)
      r << QStringLiteral("6802.%1").arg(i, 2, 10, QChar(u'0'));
    return r;
  }
};

// Groups in the textual order of the codes, one letter per group; items without NCM (none
// or empty) keep what they had.
TEST_P(IndicesNCMDb, ItemsGetTheLetterOfTheirCodesGroup)
{
  const struct {
    const char* Nome;
    QStringList Codigos;
    QStringList Esperado;
  } casos[] = {
      {"one code", {"6802.93", "6802.93", "6802.93"}, {"A | 6802.93", "A | 6802.93", "A | 6802.93"}},
      {"textual order", {"6802.99", "2515.11", "6802.21"}, {"C | 6802.99", "A | 2515.11", "B | 6802.21"}},
      {"without code", {"6802.93", "", "-"}, {"A | 6802.93", "z | antigo", "z | antigo"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec(QStringLiteral("DELETE FROM TITMMOV"));
    Exec(QStringLiteral("DELETE FROM TMOV"));
    Exec(QStringLiteral("DELETE FROM TPRD"));
    Itens(c.Codigos);
    TIndicesNCM i;
    i.GeraIndices(1);
    EXPECT_EQ(Indices(), c.Esperado);
  }
}

// The document printing numbers the indices of every selected movement's items when the
// type asks for them (GERARNCM 1), and leaves them for a type that does not.
TEST_P(IndicesNCMDb, PrintingNumbersTheSelectedMovementsOfATypeThatAsks)
{
  RegistraOperacoesMovimento();
  Tipo(QStringLiteral("2.2.01"), {{QStringLiteral("GERARNCM"), 1}});
  Tipo(QStringLiteral("2.2.02"));
  Itens({QStringLiteral("6802.99"), QStringLiteral("2515.11")});
  TSelectionList s;
  s.AddSelecao(QStringLiteral("1"));
  TImpMov(CacheTMV()->GetTMV(QStringLiteral("2.2.02")), nullptr, &s).PreparaImpressao();
  EXPECT_EQ(Indices(), QStringList({QStringLiteral("z | antigo"), QStringLiteral("z | antigo")}));
  TImpMov(CacheTMV()->GetTMV(QStringLiteral("2.2.01")), nullptr, &s).PreparaImpressao();
  EXPECT_EQ(Indices(), QStringList({QStringLiteral("B | 6802.99"), QStringLiteral("A | 2515.11")}));
}

// 27 codes: the 27th is "0"; 37 codes: the capacity message, wrapped, and nothing written
// when the call made its own transaction; in the caller's transaction the caller decides.
TEST_P(IndicesNCMDb, CapacityOfThirtySixCodes)
{
  Itens(Distintos(27));
  TIndicesNCM i;
  i.GeraIndices(1);
  const QStringList v = Indices();
  EXPECT_EQ(v.first(), QStringLiteral("A | 6802.01"));
  EXPECT_EQ(v.at(25), QStringLiteral("Z | 6802.26"));
  EXPECT_EQ(v.at(26), QStringLiteral("0 | 6802.27"));
  EXPECT_EQ(TIndicesNCM::LetraIndice(36), QStringLiteral("9"));

  Exec(QStringLiteral("DELETE FROM TITMMOV"));
  Exec(QStringLiteral("DELETE FROM TMOV"));
  Exec(QStringLiteral("DELETE FROM TPRD"));
  Itens(Distintos(37));
  QString erro;
  try {
    i.GeraIndices(1);
  } catch (const Exception& E) {
    erro = E.Message();
  }
  EXPECT_EQ(erro, QStringLiteral("Erro na gravação dos índices NCM nos itens do movimento: \rImpossível gerar índice "
                                 "NCM para os itens do movimento, capacidade extrapolada."));
  EXPECT_FALSE(Main->InTransaction());
  EXPECT_EQ(Indices(), QStringList(37, QStringLiteral("z | antigo")));

  Main->StartTransaction();
  EXPECT_THROW(i.GeraIndices(1), Exception);
  EXPECT_TRUE(Main->InTransaction());
  Main->Rollback();
  EXPECT_EQ(Indices(), QStringList(37, QStringLiteral("z | antigo")));
}

QX_INSTANTIATE_DB_TEST(IndicesNCMDb);

}  // namespace
