// "Mensagens" as a user drives it from the menu: the name taken from the text, the
// classification list kept open while a message window is, and the grid's hint.
#include "CommercialRegistryFixture.h"
#include "MDParametros.h"
#include "MDRegistroMedulon.h"
#include "MDdMen.h"
#include "MDvMen.h"
#include "QXSLookup.h"
#include <QtWidgets/QPlainTextEdit>

namespace {

// the messages' classification list comes from the company's module data module
void RegistraMensagens()
{
  RegistraMedulonUnidadesTipos();
  RegistraMen();
}

class MenJanela : public CadastroComercial {
protected:
  MenJanela() : CadastroComercial(&RegistraMensagens, "TfvMens") {}
  void TearDown() override
  {
    CadastroComercial::TearDown();
    UnregisterModuleCreator(QStringLiteral("TdmMedulon"));
    for (const char* a : {"TfvUnidadeExt", "TfvTipoCFExt"}) {
      UnregisterMenuTarget(QString::fromLatin1(a));
      UnregisterFormPair(QString::fromLatin1(a));
    }
  }
};

// A new message without a name takes it from its text; the classification chosen by its
// name keeps its code; the list of classifications stays open while a message window is
// open and closes with the last; the hint of a classification cell names it.
TEST_P(MenJanela, AMessageFromNewToDeleted)
{
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE zPAR SET NOMETABMENSAGEM = 'Textos de Nota' WHERE CODCOLIGADA = 1"), {});
  LimpaParametrosGerais();
  Menu("mnuMen");
  QPointer<TfvMens> lista = fvMens;
  ASSERT_TRUE(lista);
  EXPECT_TRUE(lista->Caption().startsWith(QStringLiteral("Textos de Nota"))) << qPrintable(lista->Caption());
  TDataSet* classes = ListaClasseMen();
  ASSERT_TRUE(classes);
  EXPECT_TRUE(classes->Active());
  Clica(lista->btnNovo);
  QPointer<TfdMens> f = fdMens;
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->Caption().startsWith(QStringLiteral("Textos de Nota")));
  Digita(f->cCODMEN, QStringLiteral("M1"));
  Digita(f->cCODCLASSEMEN, QStringLiteral("Compras"));
  f->cDESCRICAOMEMO->setFocus();
  QTest::keyClicks(f->cDESCRICAOMEMO, QStringLiteral("Mercadoria isenta conforme convenio"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODMEN, DESCRICAO, CODCLASSEMEN, DESCRICAOMEMO FROM TMEN")),
            QStringLiteral("M1,Mercadoria isen,003,Mercadoria isenta conforme convenio"));

  // the hint over the classification, over an unknown one and over a name
  TDataSet* d = f->GetDataSet();
  lista->GridMouseOverCell(d->FieldByName(QStringLiteral("CODCLASSEMEN")));
  EXPECT_EQ(lista->Grid->toolTip(), QStringLiteral("003 - Compras"));
  lista->GridMouseOverCell(d->FieldByName(QStringLiteral("DESCRICAO")));
  EXPECT_EQ(lista->Grid->toolTip(), QStringLiteral("Mercadoria isen"));
  lista->GridMouseOverCell(nullptr);
  EXPECT_EQ(lista->Grid->toolTip(), QString());

  f->close();
  Fecha();
  EXPECT_TRUE(classes->Active());
  lista->Grid->setFocus();
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Clica(lista->btnExcluir);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TMEN")), QStringLiteral("0"));
  lista->close();
  Fecha();
  EXPECT_FALSE(classes->Active());
}

QX_INSTANTIATE_DB_TEST(MenJanela);

}  // namespace
