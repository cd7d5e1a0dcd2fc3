// The movement-type list and edit form opened from the main window's command: the datasets
// they share stay open while any of them holds them, and what the user ticks on the form
// is saved and shown again when the type is reopened.
#include "MDdTipoMov.h"
#include "MDdmMedulonLk.h"
#include "MDvTmv.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "TipoMovFormFixture.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// Tests here go through the globals fvTipoMov and fdTipoMov, which the list and the form set when
// opened from their commands. The fixture owns the data modules and the frame, so the share counts
// start afresh with each test.
class TipoMovCompartilhados : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    TiposBasicos();
    AtualizaTipo(QStringLiteral("QUALTIPOUNID = 'E', CODFRMBRUTO = 'F0', CODFRMSUBTOTAL = 'F0', CODFRMLIQUIDO = 'F0', "
                                "MASCARANUMEROMOV = '######', EDICAOPRECO = 'E'"),
                 QStringLiteral("1.2.01"));
    // the attendance lists of another module, as a database that has them
    const char* const atendimento[][2] = {
        {"HGRUPOATENDIMENTO", "CODCOLIGADA SMALLINT NOT NULL, CODGRUPOATENDIMENTO INTEGER NOT NULL, NOME VARCHAR(40)"},
        {"HTIPOATENDIMENTO", "CODCOLIGADA SMALLINT NOT NULL, CODTIPOATENDIMENTO INTEGER NOT NULL, NOME VARCHAR(40)"},
        {"HTIPOSATENDDOGRUPOATEND",
         "CODCOLIGADA SMALLINT NOT NULL, CODGRUPOATENDIMENTO INTEGER NOT NULL, CODTIPOATENDIMENTO INTEGER NOT NULL"},
    };
    // Tables already in the database are left alone, so the set-up can run again for the next
    // test.
    for (const auto& t : atendimento)
      if (!ExisteTabela(Db, QLatin1String(t[0])))
        Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t[0]), QLatin1String(t[1])));
    Dados = std::make_unique<TdmQXSData>();
    Lookups = std::make_unique<TdmMedulonLk>();
    Frame = CriaFrameTiposMovimento();
    // The rights check is a global hook. The old one is kept for TearDown, and the replacement
    // grants everything, so no button is refused for lack of a right.
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
  }
  void TearDown() override
  {
    // A test stopped by a failed ASSERT can leave the form open in the middle of an edit. The
    // edits are cancelled first, so the form closes with its three datasets out of edit and
    // insert.
    if (fdTipoMov) {
      for (TDataSet* d :
           {static_cast<TDataSet*>(Dm->TTMV), static_cast<TDataSet*>(Dm->TitmTMV), static_cast<TDataSet*>(Dm->TTMVEXT)})
        if (d->State() == dsEdit || d->State() == dsInsert)
          d->Cancel();
      fdTipoMov->Close();
    }
    // The release runs in the reverse order of SetUp: the frame goes while the lookup and data
    // modules still exist.
    FechaFrameTiposMovimento(Frame);
    Lookups.reset();
    Dados.reset();
    UserRightProc = FDireitos;
    TipoMovForm::TearDown();
  }
  // The list from its command, on the purchase type.
  void AbreLista()
  {
    TfQXSMDI::RunTarget(QStringLiteral("TfvTipoMov"));
    ASSERT_NE(fvTipoMov, nullptr);
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
  }
  void AbreFormulario()
  {
    fvTipoMov->btnEditar->click();
    QCoreApplication::processEvents();
    ASSERT_NE(fdTipoMov, nullptr);
    fdTipoMov->activateWindow();
    QApplication::setActiveWindow(fdTipoMov);
  }
  static void Fecha(TForm* F)
  {
    F->Close();
    // Qt destroys an object released with deleteLater only when its DeferredDelete event is
    // delivered, which processEvents called from a test does not ensure. Sending it here makes the
    // global form pointer null by the time Fecha returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The rows the list shows of the purchase type, by dataset.
  QList<std::pair<TDataSet*, int>> LinhasDoTipo()
  {
    // TTMV is the header and counts the seven types listed; the other eight datasets hold one row
    // each for 1.2.01.
    return {{Dm->TTMV, 7},    {Dm->TitmTMV, 1},    {Dm->TTMVEXT, 1},           {Dm->qSerieTmv, 1},
            {Dm->qTrbTmv, 1}, {Dm->qTrbItmTmv, 1}, {Dm->qStatusLotePrdTmv, 1}, {Dm->qTtmvTipoDoc, 1},
            {Dm->qUsrTMV, 1}};
  }
  std::unique_ptr<TdmQXSData> Dados;
  std::unique_ptr<TdmMedulonLk> Lookups;
  TForm* Frame = nullptr;
  decltype(UserRightProc) FDireitos;
};

// The count of TitmTMV tells the story: 1 with the list open, 2 with the form, 1 again after the
// form closes and 0 once the list is gone. The second round would show a hold left behind, or one
// released twice, by the first.
TEST_P(TipoMovCompartilhados, TheFormReleasesOnlyWhatItAcquiredAndTheListKeepsItsRows)
{
  AbreLista();
  EXPECT_EQ(SharedDataSetCount(Dm->TTMV), 1);
  EXPECT_EQ(SharedDataSetCount(Dm->TitmTMV), 1);  // the module, for the header
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    AbreFormulario();
    const QList<TDataSet*> conjuntos = fdTipoMov->ConjuntosCompartilhados();
    // The number is fixed on purpose: a dataset added to or taken from the form's shared ones has
    // to be reflected here.
    ASSERT_EQ(conjuntos.size(), 20);
    for (TDataSet* d : conjuntos) {
      ASSERT_NE(d, nullptr);
      EXPECT_TRUE(d->Active()) << d->objectName().toStdString();
      // The minimum is 1 and not an exact figure because some of these sets are held by the list
      // as well, as TitmTMV is with 2.
      EXPECT_GE(SharedDataSetCount(d), 1) << d->objectName().toStdString();
    }
    EXPECT_EQ(SharedDataSetCount(Dm->TitmTMV), 2);
    EXPECT_EQ(fdTipoMov->cNOME->text(), QStringLiteral("Compra de blocos"));
    Fecha(fdTipoMov);
    ASSERT_EQ(fdTipoMov, nullptr);
    // the list's rows are still there, the form's own lists are closed
    for (const auto& [d, linhas] : LinhasDoTipo()) {
      EXPECT_TRUE(d->Active()) << d->objectName().toStdString();
      EXPECT_EQ(d->RecordCount(), linhas) << d->objectName().toStdString();
    }
    EXPECT_EQ(Dm->TitmTMV->FieldByName(QStringLiteral("CODTMV"))->AsString(), QStringLiteral("1.2.01"));
    EXPECT_EQ(SharedDataSetCount(Dm->TitmTMV), 1);
    // These six are held by the form alone, so its closing must bring them to 0 and close them.
    for (TDataSet* d : {static_cast<TDataSet*>(Dados->LookFilial), static_cast<TDataSet*>(Dados->LookMoeda),
                        static_cast<TDataSet*>(Dm->qTipoAtendimento),
                        static_cast<TDataSet*>(Lookups->Query(QStringLiteral("LookEventosCont"))),
                        static_cast<TDataSet*>(Dm->LookNatureza), static_cast<TDataSet*>(Dm->qGrupoAtendimento)}) {
      EXPECT_FALSE(d->Active()) << d->objectName().toStdString();
      EXPECT_EQ(SharedDataSetCount(d), 0) << d->objectName().toStdString();
    }
  }
  // the list gone, nobody holds the type's rows
  Fecha(fvTipoMov);
  for (const auto& [d, linhas] : LinhasDoTipo()) {
    EXPECT_FALSE(d->Active()) << d->objectName().toStdString();
    EXPECT_EQ(SharedDataSetCount(d), 0) << d->objectName().toStdString();
  }
}

TEST_P(TipoMovCompartilhados, ASaveReadsTheFormsListsAgainAndKeepsTheListsRows)
{
  AbreLista();
  AbreFormulario();
  // a tax registered while the form is open is offered after the save
  Exec(QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB) VALUES (1, 'ISSQN')"));
  // The tax is not found yet because qTributoBase was read when the form opened, before the
  // INSERT.
  EXPECT_FALSE(Dm->qTributoBase->Locate(QStringLiteral("CODTRB"), QStringLiteral("ISSQN")));
  Digita(fdTipoMov->cNOME, QStringLiteral("Compra de chapas"));
  fdTipoMov->btnSalvar->click();
  // Salvar, unlike OK, is expected to leave the form open, so the lists must be usable right after
  // it.
  ASSERT_NE(fdTipoMov, nullptr);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'")).toString(),
            QStringLiteral("Compra de chapas"));
  EXPECT_TRUE(Dm->qTributoBase->Active());
  EXPECT_TRUE(Dm->qTributoBase->Locate(QStringLiteral("CODTRB"), QStringLiteral("ISSQN")));
  EXPECT_EQ(fdTipoMov->CodigoTipo(), QStringLiteral("1.2.01"));
  EXPECT_EQ(Dm->qSerieTmv->RecordCount(), 1);
  // Reading the lists again has to release and acquire in equal number: the counts are the same 2
  // and 1 as before the save.
  EXPECT_EQ(SharedDataSetCount(Dm->TitmTMV), 2);
  EXPECT_EQ(SharedDataSetCount(Dm->qTributoBase), 1);
}

// As the user does: ticks on the prices page, OK, and the type opened again from the list.
TEST_P(TipoMovCompartilhados, TheTotalPriceTickedIsSavedAndShownAgain)
{
  AbreLista();
  AbreFormulario();
  fdTipoMov->MostraPagina(QStringLiteral("Itens/Preços"));
  auto* caixa = qobject_cast<QCheckBox*>(fdTipoMov->Controle(QStringLiteral("TITMTMV.EDITAPRECOTOTIT")));
  ASSERT_NE(caixa, nullptr);
  QWidget* grupo = fdTipoMov->findChild<QWidget*>(QStringLiteral("gbPrecoTotal"));
  ASSERT_NE(grupo, nullptr);
  ASSERT_TRUE(caixa->isEnabled());
  EXPECT_FALSE(grupo->isEnabled());
  // The click lands near the left edge, on the tick mark. The default, the centre of the widget,
  // can fall outside the clickable part of a wide check box.
  QTest::mouseClick(caixa, Qt::LeftButton, Qt::NoModifier, QPoint(8, caixa->height() / 2));
  EXPECT_TRUE(grupo->isEnabled());
  Digita(fdTipoMov->cNOME, QStringLiteral("Compra por preco total"));
  // The answer is queued before the click, since the question is asked while the click is still
  // being handled.
  Dialogos->Answer(mrYes, QStringLiteral("Confirma"));
  fdTipoMov->btnOK->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT EDITAPRECOTOTIT FROM TITMTMV WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'")).toInt(),
      1);
  // The form must be gone before the type is opened again, so that what is shown next comes from
  // the database and not from the old controls.
  if (fdTipoMov)
    Fecha(fdTipoMov);

  AbreFormulario();
  // The earlier pointer belonged to the destroyed form, so the box is looked up again.
  caixa = qobject_cast<QCheckBox*>(fdTipoMov->Controle(QStringLiteral("TITMTMV.EDITAPRECOTOTIT")));
  EXPECT_TRUE(caixa->isChecked());
  EXPECT_TRUE(fdTipoMov->findChild<QWidget*>(QStringLiteral("gbPrecoTotal"))->isEnabled());
  // isHidden reads the container's own flag, so the check holds although the page of these
  // controls is not the one shown.
  for (const char* c : {"TTMVEXT.CODVALOROPFRM1", "TTMVEXT.CODVALOROPFRM2"})
    EXPECT_TRUE(fdTipoMov->Controle(QLatin1String(c))->parentWidget()->isHidden()) << c;
}

QX_INSTANTIATE_DB_TEST(TipoMovCompartilhados);

}  // namespace
