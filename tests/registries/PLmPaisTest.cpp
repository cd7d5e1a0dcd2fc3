#include "GlobaisFixture.h"
#include "PLdPais.h"
#include "PLmPais.h"
#include "PLvPais.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class PaisForm : public GlobaisSession {
protected:
  void SetUp() override
  {
    GlobaisSession::SetUp();
    Exec(QStringLiteral("DELETE FROM GETD"));
    Exec(QStringLiteral("DELETE FROM GPAIS"));
  }
  // A country typed into the form and saved; the id the form showed before the save.
  QString Novo(TfdPais* F, const QString& Codigo, const QString& Nome)
  {
    F->btnNovo->click();
    const QString mostrado = F->cIDPAIS->text();
    EXPECT_FALSE(F->cIDPAIS->isEnabled());
    Digita(F->cCODPAIS, Codigo);
    Digita(F->cDESCRICAO, Nome);
    F->btnSalvar->click();
    EXPECT_EQ(F->GetDataSet()->State(), dsBrowse);
    return mostrado;
  }
  int Id(const char* Codigo)
  {
    return Valor(QStringLiteral("SELECT IDPAIS FROM GPAIS WHERE CODPAIS = :1"), {QString::fromLatin1(Codigo)}).toInt();
  }
};

// The first country of an empty table gets 1; each next one the highest id plus one, also
// after deletions; the form stays on the country saved.
TEST_P(PaisForm, NewCountriesTakeTheHighestIdPlusOne)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvPais"));
  ASSERT_NE(fvPais, nullptr);
  std::unique_ptr<TfdPais> f(CreateForm<TfdPais>(nullptr));
  f->show();
  EXPECT_EQ(Novo(f.get(), QStringLiteral("BR"), QStringLiteral("Brasil")), "1");
  Novo(f.get(), QStringLiteral("PT"), QStringLiteral("Portugal"));
  Novo(f.get(), QStringLiteral("IT"), QStringLiteral("Italia"));
  EXPECT_EQ(Id("BR"), 1);
  EXPECT_EQ(Id("PT"), 2);
  EXPECT_EQ(Id("IT"), 3);
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CODPAIS"))->AsString().trimmed(), "IT");
  Exec(QStringLiteral("DELETE FROM GPAIS WHERE IDPAIS = 2"));
  Novo(f.get(), QStringLiteral("ES"), QStringLiteral("Espanha"));
  EXPECT_EQ(Id("ES"), 4);
  Exec(QStringLiteral("DELETE FROM GPAIS WHERE IDPAIS = 4"));
  Novo(f.get(), QStringLiteral("FR"), QStringLiteral("Franca"));
  EXPECT_EQ(Id("FR"), 4);
  // another user's country saved after this form offered its id does not collide
  f->btnNovo->click();
  EXPECT_EQ(f->cIDPAIS->text(), "5");
  Exec(QStringLiteral("INSERT INTO GPAIS (IDPAIS, CODPAIS, DESCRICAO) VALUES (5, 'AR', 'Argentina')"));
  Digita(f->cCODPAIS, QStringLiteral("CL"));
  Digita(f->cDESCRICAO, QStringLiteral("Chile"));
  f->btnSalvar->click();
  EXPECT_EQ(Id("CL"), 6);
  EXPECT_EQ(f->cIDPAIS->text(), "6");
}

// A country takes a classification once.
TEST_P(PaisForm, ClassificationLinkIsTakenOnce)
{
  Exec(QStringLiteral("INSERT INTO GPAIS (IDPAIS, CODPAIS, DESCRICAO) VALUES (1, 'BR', 'Brasil')"));
  Exec(QStringLiteral("INSERT INTO DCLASSIFPAIS (CODIGO, DESCRICAO) VALUES ('MS', 'Mercosul')"));
  TdmPais m;
  m.Pais->Open();
  m.PaisClassif->Open();
  const auto liga = [&m] {
    m.PaisClassif->Append();
    m.PaisClassif->FieldByName(QStringLiteral("CODCLASSIF"))->SetAsString(QStringLiteral("MS"));
    m.PaisClassif->FieldByName(QStringLiteral("CODPAIS"))->SetAsString(QStringLiteral("BR"));
    m.PaisClassif->Post();
  };
  EXPECT_EQ(Erro(liga), "");
  EXPECT_EQ(Erro(liga), "Já existe essa classificação para o país especificado.");
  m.PaisClassif->Cancel();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DPAIS WHERE IDPAIS = 1")).toInt(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT IDPAISCLASSIF FROM DPAIS")).toInt(), 1);
}

QX_INSTANTIATE_DB_TEST(PaisForm);

}  // namespace
