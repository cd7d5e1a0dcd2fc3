// The edit form of sales and purchases opened from its list and by plug-ins on one code:
// the other data of the company's defaults, and the refusal while a window of the pair shows.
#include "CadastrosMenuFixture.h"
#include "DlgGFiltros.h"
#include "MDdCFO.h"
#include "MDmCFO.h"
#include "MDvCFO.h"
#include "MDParametros.h"
#include "PEuParam.h"
#include "PLPluginMan.h"
#include "PPCadastroCliFor.h"
#include "QXDBBinCheckLst.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "QXSLookupSearch.h"
#include "db/TField.h"
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

const QString kRecusa = QStringLiteral(
    "Impossível abrir janela de Cadastro de Cliente/Fornecedor.\n\rA janela de Visão "
    "ou Edição de Cliente/Fornecedor já está sendo exibida.");

class CfoEdicao : public CadastrosMenu {
protected:
  void SetUp() override
  {
    FParametros = *ParametrosPecuno();
    CadastrosMenu::SetUp();
    for (const char* linha : {"(1, 'C0001', 'Mármores Tijuca', 1, 1)", "(1, 'O''B', 'Granitos Aspas', 2, 1)"})
      Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES %1")
               .arg(QString::fromUtf8(linha)));
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    TdmMDCFO::RetiraAlteracaoCliFor();
    *ParametrosPecuno() = FParametros;
    LimpaParametrosGerais();
  }
  static void Fecha(TForm* F)
  {
    F->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  static std::shared_ptr<TInterfaceCFO> Interface() { return QXSPlugin()->Services()->GetService<TInterfaceCFO>(); }

private:
  TPECXParametros FParametros;
};

// A plug-in opens the form on a code with a quote: that party alone; while the form or the
// list shows, a second call is refused with the warning and opens nothing; the list's text
// comes back with the form gone.
TEST_P(CfoEdicao, PluginOpensOneCodeAndIsRefusedWhileThePairShows)
{
  std::shared_ptr<TInterfaceCFO> i = Interface();
  ASSERT_TRUE(i);
  TdmMDCFO* dm = dmMDCFO();
  ASSERT_TRUE(dm);
  const QString textoLista = dm->CliFor->SQLText();
  i->AbreCadastroCliFor(QStringLiteral("O'B"));
  QCoreApplication::processEvents();
  QPointer<TfdMDCFO> f = fdMDCFO;
  ASSERT_TRUE(f && f->isVisible());
  TDataSet* d = f->GetDataSet();
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("O'B"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(), QStringLiteral("Granitos Aspas"));

  Base->Answer(mrOk, kRecusa);
  i->AbreCadastroCliFor(QStringLiteral("C0001"));
  EXPECT_EQ(fdMDCFO, f.data());
  EXPECT_EQ(d->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("O'B"));
  Fecha(f);
  EXPECT_TRUE(f.isNull());
  EXPECT_EQ(dm->CliFor->SQLText(), textoLista);

  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  TfvMDCFO* l = Abre<TfvMDCFO>("mnuCfo");
  ASSERT_TRUE(l);
  Base->Answer(mrOk, kRecusa);
  i->AbreCadastroCliFor(QStringLiteral("C0001"));
  EXPECT_FALSE(fdMDCFO);
}

// From the list, the party's other data typed on "Outros Dados" are written with its
// defaults row: second carrier, CIF, the weekdays and both discounts. The form fits the screen.
TEST_P(CfoEdicao, OtherDataOfTheDefaultsAreSavedFromTheList)
{
  Exec(QStringLiteral("INSERT INTO TTRA (CODCOLIGADA, CODTRA, NOME, INATIVO) VALUES (1, 'T2', 'Rodovia Sul', 0)"));
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  TfvMDCFO* l = Abre<TfvMDCFO>("mnuCfo");
  ASSERT_TRUE(l);
  ASSERT_TRUE(l->GetDataSet()->Locate(QStringLiteral("CODCFO"), QStringLiteral("C0001")));
  TfdMDCFO* f = Clica<TfdMDCFO>(l, "btnEditar");
  ASSERT_TRUE(f);
  const QSize minimo = f->minimumSizeHint().expandedTo(f->minimumSize());
  EXPECT_LE(minimo.width(), 1366);
  EXPECT_LE(minimo.height(), 768);
  f->PageCtrl->setCurrentWidget(f->tsOutrosDados);
  QCoreApplication::processEvents();
  Digita(f->cLOOKCODTRA2->findChild<QLineEdit*>(), QStringLiteral("T2"));
  f->cCIFFOB->findChildren<QRadioButton*>().at(0)->click();
  f->cDIASVENCSEMANA->setFocus();
  ASSERT_TRUE(f->cDIASVENCSEMANA->Toggle(0));
  ASSERT_TRUE(f->cDIASVENCSEMANA->Toggle(4));
  Digita(f->cPERCDESCCOMPRA, QStringLiteral("2,5"));
  Digita(f->cPERCENTUALDESC, QStringLiteral("3"));
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  auto q = OpenSQLQueryDB(Db,
                          QStringLiteral("SELECT CODTRA2, CIFFOB, DIASVENCSEMANA, PERCDESCCOMPRA, PERCENTUALDESC FROM "
                                         "FCFODEF WHERE CODCOLIGADA = 1 AND CODCOLCFO = 1 AND CODCFO = 'C0001'"),
                          {});
  ASSERT_FALSE(q->IsEmpty());
  EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("T2"));
  EXPECT_EQ(q->Fields(1)->AsInteger(), 1);
  EXPECT_EQ(q->Fields(2)->AsInteger(), 1 + 16);
  EXPECT_DOUBLE_EQ(q->Fields(3)->AsFloat(), 2.5);
  EXPECT_DOUBLE_EQ(q->Fields(4)->AsFloat(), 3.0);
}

// Each page of the form opened from the list leads F1 to its own help topic.
TEST_P(CfoEdicao, EachPageHasItsHelpContext)
{
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  TfvMDCFO* l = Abre<TfvMDCFO>("mnuCfo");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->HelpContext, 5190);
  TfdMDCFO* f = Clica<TfdMDCFO>(l, "btnEditar");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->HelpContext, 5190);
  const QMap<QString, int> esperados{{"Identificação", 5191}, {"Endereço", 5192},
                                     {"Defaults", 5193},      {"Parâmetros", 5194},
                                     {"Opcionais", 5195},     {"Outros Dados", 5196},
                                     {"Contatos", 5197},      {"Campos Complementares", 5198}};
  QStringList vistas;
  for (int i = 0; i < f->PageCtrl->count(); ++i) {
    const QString titulo = f->PageCtrl->tabText(i).remove(u'&');
    if (!esperados.contains(titulo))
      continue;
    vistas << titulo;
    EXPECT_EQ(ComponentHelpContext(f->PageCtrl->widget(i)), esperados.value(titulo)) << titulo.toStdString();
  }
  EXPECT_EQ(vistas.size(), esperados.size()) << vistas.join(u',').toStdString();
}

QX_INSTANTIATE_DB_TEST(CfoEdicao);

}  // namespace
