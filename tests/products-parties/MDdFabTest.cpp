// "Fabricantes" as a user drives it from the menu: the taxpayer number checked by the
// country typed, and deletion.
#include "RegistryWindowsFixture.h"
#include "MDParametros.h"
#include "MDdFab.h"
#include "MDmFab.h"
#include "MDvFab.h"
#include "QXSCodeEdit.h"
#include "QXSEdit.h"
#include <QtWidgets/QTabWidget>

namespace {

class FabJanela : public RegistryWindows {
protected:
  void SetUp() override
  {
    RegistraFab();
    RegistryWindows::SetUp();
  }
  void TearDown() override
  {
    RegistryWindows::TearDown();
    UnregisterMenuTarget(QStringLiteral("TfvFabricMd"));
    UnregisterFormPair(QStringLiteral("TfvFabricMd"));
    LimpaParametrosGerais();
  }
  QString Linhas(const QString& Sql)
  {
    QStringList l;
    ForEachSQLRecordDB(Db, Sql, {}, [&](TDataSet* D) {
      QStringList c;
      for (int i = 0; i < D->FieldCount(); ++i)
        c << D->Fields(i)->AsString();
      l << c.join(u',');
    });
    return l.join(u';');
  }
};

// The number typed is checked as Portuguese only with the country Portugal, as Brazilian
// with Brasil or no country, and not at all with another country; a refused number leaves
// nothing stored, a valid CPF is stored formatted. A manufacturer is deleted from the list.
TEST_P(FabJanela, DISABLED_TheTaxpayerNumberFollowsTheCountry)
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
  } casos[] = {{"F1", "Portugal", "123456788", false, ""},
               {"F2", "Portugal", "123456789", true, "123456789"},
               {"F3", "", "123456789", false, ""},
               {"F4", "BRASIL", "52998224725", true, "529.982.247-25"},
               {"F5", "", "52998224725", true, "529.982.247-25"},
               {"F6", "Argentina", "30-5000-1", true, "30-5000-1"},
               {"F7", "Portugal", "", true, ""}};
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

QX_INSTANTIATE_DB_TEST(FabJanela);

}  // namespace
