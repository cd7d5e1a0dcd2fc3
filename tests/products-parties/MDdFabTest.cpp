// "Fabricantes" as a user drives it from the menu: the taxpayer number checked by the
// country typed, and deletion.
#include "CommercialRegistryFixture.h"
#include "MDParametros.h"
#include "MDdFab.h"
#include "MDmFab.h"
#include "MDvFab.h"
#include "QXSCodeEdit.h"
#include "QXSApplication.h"
#include "QXSEdit.h"
#include <QtWidgets/QTabWidget>

namespace {

class FabJanela : public CadastroComercial {
protected:
  FabJanela() : CadastroComercial(&RegistraFab, "TfvFabricMd") {}
};

// The number typed is checked as Portuguese only with the country Portugal, as Brazilian
// with Brasil or no country, and not at all with another country; a refused number leaves
// nothing stored, a valid CPF is stored formatted. A manufacturer is deleted from the list.
TEST_P(FabJanela, TheTaxpayerNumberFollowsTheCountry)
{
  Menu("mnuFab");
  QPointer<TfvFabricMd> lista = fvFabricMd;
  ASSERT_TRUE(lista);
  const struct {
    const char* Codigo;
    const char* Pais;
    const char* Cgc;
    bool Aceito;
    const char* Gravado;
  } casos[] = {{"11", "Portugal", "123456788", false, ""},
               {"12", "Portugal", "123456789", true, "123456789"},
               {"13", "", "123456789", false, ""},
               {"14", "BRASIL", "52998224725", true, "529.982.247-25"},
               {"15", "", "52998224725", true, "529.982.247-25"},
               {"16", "Argentina", "30-5000-1", true, "30-5000-1"},
               {"17", "Portugal", "", true, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    Clica(lista->btnNovo);
    QPointer<TfdFabricMd> f = fdFabricMd;
    ASSERT_TRUE(f);
    Digita(f->cCODFAB, QString::fromLatin1(c.Codigo));
    Digita(f->cNOME, QStringLiteral("Fabricante"));
    Digita(f->cPAIS, QString::fromLatin1(c.Pais));
    Digita(f->cCGC, QString::fromLatin1(c.Cgc));
    if (!c.Aceito)
      Base->Answer(mrOk, QStringLiteral("Valor inválido de CNPJ/CPF"));
    Clica(f->btnSalvar);
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT COALESCE(CGC, '') FROM TFAB WHERE CODFAB = '%1'").arg(QLatin1String(c.Codigo))),
        c.Aceito ? QString::fromLatin1(c.Gravado) : QString());
    if (f->GetDataSet()->State() != dsBrowse)
      f->GetDataSet()->Cancel();
    f->close();
    Fecha();
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TFAB")), QStringLiteral("5"));
  lista->Grid->setFocus();
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TFAB")), QStringLiteral("4"));
}

// The copy: refused while the manufacturer masks differ; each manufacturer goes with its
// classification value; one the target refuses is reported with its code and leaves nothing
// there, not even its classification value; without overwrite a manufacturer the target
// has stays, with it it is rewritten.
TEST_P(FabJanela, CopiesToAnotherCompany)
{
  ColigadaDestino();
  Exec(QStringLiteral("UPDATE zPAR SET MASCFABRIC = '##' WHERE CODCOLIGADA = 1"));
  Exec(QStringLiteral("UPDATE zPAR SET MASCFABRIC = '###' WHERE CODCOLIGADA = 2"));
  Exec(QStringLiteral(
      "INSERT INTO TTB1 (CODCOLIGADA, CODTB1FAT, DESCRICAO) VALUES (1, 'M', 'Mármore'), (1, 'G', 'Granito')"));
  Exec(
      QStringLiteral("INSERT INTO TFAB (CODCOLIGADA, CODFAB, NOME, CODTB1FAT) VALUES (1, '01', 'Alfa', 'M'), (1, "
                     "'02', 'Beta', 'G'), (1, '03', 'Gama', NULL), (2, '01', 'Antiga', NULL)"));
  LimpaParametrosGerais();
  Menu("mnuFab");
  QPointer<TfvFabricMd> lista = fvFabricMd;
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdFabricMd> f = fdFabricMd;
  ASSERT_TRUE(f);
  const QString destino = QStringLiteral("SELECT CODFAB, NOME FROM TFAB WHERE CODCOLIGADA = 2 ORDER BY CODFAB");
  const QString valores = QStringLiteral("SELECT CODTB1FAT FROM TTB1 WHERE CODCOLIGADA = 2 ORDER BY CODTB1FAT");
  QStringList m = Copia(f, true, true, 1);
  ASSERT_EQ(m.size(), 1);
  EXPECT_EQ(m.at(0), QStringLiteral("Impossível copiar fabricante entre as coligadas 1 e 2.\r\nParâmetros do "
                                    "Fabricante e Máscara das Tabelas de Classificação devem ser iguais nas "
                                    "coligadas."));
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Antiga"));
  EXPECT_EQ(Linhas(valores), QString());

  Exec(QStringLiteral("UPDATE zPAR SET MASCFABRIC = '##' WHERE CODCOLIGADA = 2"));
  for (int n = 1; n <= 5; ++n)
    Exec(QStringLiteral("UPDATE zPAR SET MASCTABESTOQUE%1 = (SELECT P.MASCTABESTOQUE%1 FROM zPAR P WHERE "
                        "P.CODCOLIGADA = 1) WHERE CODCOLIGADA = 2")
             .arg(n));
  RecusaInclusao("TFAB", "CODFAB", "02");
  m = Copia(f, true, false, 1);
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Antiga;03,Gama"));
  EXPECT_EQ(Linhas(valores), QStringLiteral("M"));
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m.at(0).contains(QStringLiteral("02"))) << qPrintable(m.at(0));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
  EXPECT_EQ(Copia(f, false, true, 0), QStringList());
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Alfa;03,Gama"));
}

QX_INSTANTIATE_DB_TEST(FabJanela);

}  // namespace
