// "Transportadoras" as a user drives it from the menu: the code proposed, the taxpayer
// number, deletion while movements name the carrier, the copy to another company and the
// list's plug-in button.
#include "CommercialRegistryFixture.h"
#include "MDParametros.h"
#include "MDdTransp.h"
#include "MDdmTransp.h"
#include "MDvTransp.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSEdit.h"
#include "QXSParam.h"
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

namespace {

class TranspJanela : public CadastroComercial {
protected:
  TranspJanela() : CadastroComercial(&RegistraTransp, "TfvTransp") {}
  TfvTransp* AbreLista()
  {
    QAction* a = Frame->Item(QStringLiteral("mnuTra"));
    if (!a || !a->isEnabled())
      return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    return fvTransp;
  }
};

// New, save, find, edit and delete: the code comes from the company's counter under its
// mask; an invalid CPF is refused and nothing is stored, a valid one is stored formatted; a
// carrier named by a movement, even as second carrier, is not deleted, and a deleted one
// takes its links, apportionment and complementary row with it.
TEST_P(TranspJanela, ACarrierFromNewToDeleted)
{
  Exec(
      QStringLiteral("UPDATE zPAR SET USARCODTRANSPPAUTO = 1, MASCARATRANSP = '#####', NOMETRANSPORTADORA = "
                     "'Transportadoras' WHERE CODCOLIGADA = 1"));
  LimpaParametrosGerais();
  QPointer<TfvTransp> lista = AbreLista();
  ASSERT_TRUE(lista);
  EXPECT_TRUE(lista->Caption().startsWith(QStringLiteral("Transportadoras")));
  EXPECT_FALSE(lista->btnCustom->isVisible());
  Clica(lista->btnNovo);
  QPointer<TfdTransp> f = fdTransp;
  ASSERT_TRUE(f);
  EXPECT_EQ(f->cCODTRA->text(), QStringLiteral("00001"));
  Digita(f->cNOME, QStringLiteral("Rodovias Capixabas"));
  Digita(f->cCIDADE, QStringLiteral("Cachoeiro"));
  // another page waits for the save
  const qsizetype marca = Base->Shown().size();
  Base->Answer(mrOk);
  f->PageCtrl->setCurrentWidget(f->tsCompl);
  QCoreApplication::processEvents();
  EXPECT_EQ(f->PageCtrl->currentWidget(), f->tsIdentificacao);
  EXPECT_EQ(Dialogos(marca), QStringList{QStringLiteral(
                                 "Para acessar esta informação é necessário salvar a transportadora que está sendo "
                                 "inserida")});
  Digita(f->cCGC, QStringLiteral("52998224724"));
  Base->Answer(mrOk, QStringLiteral("Valor inválido de CNPJ/CPF"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTRA FROM TTRA")), QString());
  Digita(f->cCGC, QStringLiteral("52998224725"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODTRA, NOME, CIDADE, CGC, INATIVO FROM TTRA")),
            QStringLiteral("1,00001,Rodovias Capixabas,Cachoeiro,529.982.247-25,0"));

  // found in the list, edited there
  f->close();
  Fecha();
  ASSERT_TRUE(lista);
  lista->Modulo()->TTra->Close();
  lista->Modulo()->TTra->Open();
  ASSERT_EQ(lista->Grid->model()->rowCount(), 1);
  EXPECT_EQ(lista->Grid->model()->data(lista->Grid->model()->index(0, 0)).toString(), QStringLiteral("00001"));
  Clica(lista->btnEditar);
  f = fdTransp;
  ASSERT_TRUE(f);
  Digita(f->cNOME, QStringLiteral("Rodocap"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NOME FROM TTRA")), QStringLiteral("Rodocap"));
  f->close();
  Fecha();

  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO) VALUES (1, '1.1', 'Fretes')"));
  Exec(QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO) VALUES (1, 'G1', 'Logística')"));
  Exec(
      QStringLiteral("INSERT INTO TTRACONT (CODCOLIGADA, IDTRACONT, CODTRA, DEBOUCRED, CODCOLCONTA, CODCONTA, "
                     "PERCENTUAL) VALUES (1, 7, '00001', 1, 1, '1.1', 100)"));
  Exec(
      QStringLiteral("INSERT INTO TTRARAT (CODCOLIGADA, IDTRACONT, CODTRA, DEBOUCRED, CODCOLCONTA, CODCONTA, "
                     "CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, 7, '00001', 1, 1, '1.1', 1, 'G1', 100)"));
  Exec(QStringLiteral("INSERT INTO TTRACOMPL (CODCOLIGADA, CODTRA) VALUES (1, '00001')"));
  Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTRA2) VALUES (1, 50, '00001')"));
  lista->Grid->setFocus();
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Base->Answer(mrOk, QStringLiteral("Exclusão inválida, está sendo referenciado no movimento."));
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTRA FROM TTRA")), QStringLiteral("00001"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TTRARAT")), QStringLiteral("1"));

  Exec(QStringLiteral("DELETE FROM TMOV"));
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM TTRA) + (SELECT COUNT(*) FROM TTRACONT) + (SELECT "
                                  "COUNT(*) FROM TTRARAT) + (SELECT COUNT(*) FROM TTRACOMPL)")),
            QStringLiteral("0"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());

  // the next carrier gets the next number
  Clica(lista->btnNovo);
  ASSERT_TRUE(fdTransp);
  EXPECT_EQ(fdTransp->cCODTRA->text(), QStringLiteral("00002"));
}

// The code proposed pads the counter to the mask's length; a longer number stays whole; a
// company that does not number its carriers gets none.
TEST_P(TranspJanela, TheCodeProposedFollowsTheCounterAndTheMask)
{
  const struct {
    int Auto;
    const char* Mascara;
    int Anteriores;
    const char* Codigo;
  } casos[] = {{1, "#####", 41, "00042"}, {1, "##", 120, "121"}, {0, "#####", 5, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mascara);
    Exec(QStringLiteral("UPDATE zPAR SET USARCODTRANSPPAUTO = :1, MASCARATRANSP = :2 WHERE CODCOLIGADA = 1"),
         {c.Auto, QString::fromLatin1(c.Mascara)});
    for (int i = 0; i < c.Anteriores; ++i)
      QXSAutoInc()->NextValueFor(1, QStringLiteral("T"), QStringLiteral("IDTRA"));
    EXPECT_EQ(TdmTransp::ProximoCodigo(1), QString::fromLatin1(c.Codigo));
    Exec(QStringLiteral("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'IDTRA'"));
  }
}

// A duplicate CNPJ is questioned only when the country is empty; with "BRASIL" it passes on
// its check digits, and another country takes any number.
TEST_P(TranspJanela, DuplicateAndForeignNumbers)
{
  Exec(
      QStringLiteral("INSERT INTO TTRA (CODCOLIGADA, CODTRA, NOME, CGC) VALUES (1, 'A', 'Primeira', "
                     "'11.222.333/0001-81')"));
  QPointer<TfvTransp> lista = AbreLista();
  ASSERT_TRUE(lista);
  const struct {
    const char* Codigo;
    const char* Pais;
    const char* Cgc;
    int Resposta;
    const char* Gravado;
  } casos[] = {{"B", "", "11222333000181", mrNo, ""},
               {"C", "", "11222333000181", mrYes, "11.222.333/0001-81"},
               {"D", "Brasil", "11222333000181", -1, "11.222.333/0001-81"},
               {"E", "Argentina", "30-5000-1", -1, "30-5000-1"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    Clica(lista->btnNovo);
    QPointer<TfdTransp> f = fdTransp;
    ASSERT_TRUE(f);
    Digita(f->cCODTRA, QString::fromLatin1(c.Codigo));
    Digita(f->cNOME, QStringLiteral("Outra"));
    Digita(f->cPAIS, QString::fromLatin1(c.Pais));
    Digita(f->cCGC, QString::fromLatin1(c.Cgc));
    if (c.Resposta >= 0)
      Base->Answer(c.Resposta, QStringLiteral("CNPJ já existe. Confirma?"));
    Clica(f->btnSalvar);
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CGC FROM TTRA WHERE CODTRA = '%1'").arg(QLatin1String(c.Codigo))),
              QString::fromLatin1(c.Gravado));
    if (f->GetDataSet()->State() != dsBrowse)
      f->GetDataSet()->Cancel();
    f->close();
    Fecha();
  }
}

// The copy to another company: without overwrite a carrier the target has stays, with it
// the carrier is rewritten; a carrier the target refuses is reported with its code, leaves
// nothing there, and the others are copied.
TEST_P(TranspJanela, CopiesToAnotherCompany)
{
  ColigadaDestino();
  Exec(
      QStringLiteral("INSERT INTO TTRA (CODCOLIGADA, CODTRA, NOME) VALUES (1, '001', 'Norte'), (1, '002', "
                     "'Centro'), (1, '003', 'Leste'), (2, '001', 'Antiga')"));
  QPointer<TfvTransp> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdTransp> f = fdTransp;
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->ChildCtrl->OnCopyRecords);
  const QString destino = QStringLiteral("SELECT CODTRA, NOME FROM TTRA WHERE CODCOLIGADA = 2 ORDER BY CODTRA");
  EXPECT_EQ(Copia(f, false, false, 0), QStringList());
  EXPECT_EQ(Linhas(destino), QStringLiteral("001,Antiga"));
  RecusaInclusao("TTRA", "CODTRA", "002");
  const QStringList erros = Copia(f, true, false, 1);
  EXPECT_EQ(Linhas(destino), QStringLiteral("001,Antiga;003,Leste"));
  ASSERT_EQ(erros.size(), 1);
  EXPECT_TRUE(erros.at(0).contains(QStringLiteral("002"))) << qPrintable(erros.at(0));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
  Copia(f, false, true, 0);
  EXPECT_EQ(Linhas(destino), QStringLiteral("001,Norte;003,Leste"));
}

// The list's extra button shows when a plug-in handles it, and its click runs the command.
TEST_P(TranspJanela, TheListButtonRunsThePlugInCommand)
{
  int execucoes = 0;
  struct Comando {
    explicit Comando(int& N)
    {
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), QStringLiteral("ccOnClickBtnVisaoTransp"), 0, 0,
                                   [&N](QObject* Sender) { N += qobject_cast<TfvTransp*>(Sender) ? 1 : 100; });
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
  } comando(execucoes);
  QPointer<TfvTransp> lista = AbreLista();
  ASSERT_TRUE(lista);
  ASSERT_TRUE(lista->btnCustom->isVisible());
  Clica(lista->btnCustom);
  EXPECT_EQ(execucoes, 1);
}

QX_INSTANTIATE_DB_TEST(TranspJanela);

}  // namespace
