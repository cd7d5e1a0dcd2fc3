#include "Main.h"
#include "ModuleSession.h"
#include "PLdCampoCompl.h"
#include "PLmCampoCompl.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

const char* const kDlgCamposSucesso = "O campo complementar foi incluído com sucesso!";

// A complement table of its own with three key columns, opened as the menu opens the
// complement tables (formula panel hidden, validation-table panel shown).
class CampoComplDlgTest : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    RegistraCamposComplementares();
    Exec(
        QStringLiteral("CREATE TABLE ZDCCOMPL (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, NSEQ INTEGER "
                       "NOT NULL, OUTRA VARCHAR(10), PRIMARY KEY (CODCOLIGADA, IDMOV, NSEQ))"));
    // OUTRA is a field of company 2 only
    Exec(
        QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, ORDEM) "
                       "VALUES (2, 'T', 'ZDCCOMPL', 'OUTRA', 'Da outra', 4)"));
    Exec(QStringLiteral("INSERT INTO ZDCCOMPL (CODCOLIGADA, IDMOV, NSEQ) VALUES (1, 1, 1)"));
    Exec(QStringLiteral("INSERT INTO ZDCCOMPL (CODCOLIGADA, IDMOV, NSEQ) VALUES (2, 1, 1)"));
  }
  void TearDown() override
  {
    SetModalFormHook(FHook);
    UnregisterModuleService(ServicoModulo::CamposComplementares);
    DefaultDatabaseName = FNomeBanco;
    ModuleSession::TearDown();
  }
  // The menu command's call; Drive runs while the dialog is shown.
  bool AbrePeloMenu(const char* Tabela, const std::function<void(TfdCampoCompl*)>& Drive, bool UsaFormula = false)
  {
    bool visto = false;
    FHook = SetModalFormHook([&](TForm* F) {
      auto* d = qobject_cast<TfdCampoCompl*>(F);
      ASSERT_NE(d, nullptr);
      visto = true;
      Drive(d);
      if (d->ModalResult() == mrNone)
        d->btnCancelar->click();
    });
    CallModuleService(ServicoModulo::CamposComplementares,
                      {QString::fromLatin1(Tabela), QStringList{"CODCOLIGADA", "IDMOV", "NSEQ"}, 5228,
                       QStringLiteral("T"), QString(), UsaFormula ? 1 : 0, 1, 0});
    SetModalFormHook(FHook);
    return visto;
  }
  // New, the name and description typed, a kind chosen, the size typed.
  static void Digita(TfdCampoCompl* D, const QString& Nome, int Tipo, const QString& Tamanho = QString(),
                     const QString& Padrao = QString())
  {
    D->btnNovo->click();
    D->cNOMECOLUNA->setFocus();
    QTest::keyClicks(D->cNOMECOLUNA, Nome);
    D->cDESCRICAO->setFocus();
    QTest::keyClicks(D->cDESCRICAO, QStringLiteral("Campo ") + Nome);
    D->cTIPO->Button(Tipo)->click();
    if (!Tamanho.isEmpty()) {
      D->cTAMANHO->setFocus();
      D->cTAMANHO->selectAll();
      QTest::keyClicks(D->cTAMANHO, Tamanho);
    }
    if (!Padrao.isEmpty()) {
      D->cVALORDEFAULT->setFocus();
      QTest::keyClicks(D->cVALORDEFAULT, Padrao);
    }
  }
  QStringList Colunas()
  {
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM ZDCCOMPL WHERE 0 = 1"), {});
    QStringList nomes;
    for (int i = 0; i < q->FieldCount(); ++i)
      nomes << q->Fields(i)->FieldName.toUpper();
    return nomes;
  }

private:
  QString FNomeBanco;
  TModalFormHook FHook;
};

TEST_P(CampoComplDlgTest, FieldsOfEachKindAreCreatedThroughTheDialog)
{
  const struct {
    const char *Digitado, *Nome;
    int Tipo;
    const char* Tamanho;
  } casos[] = {{"qtde", "QTDE", tcInteiro, ""},
               {"pe_so", "PESO", tcReal, ""},
               {"entrega 1", "ENTREGA1", tcData, ""},
               {"Cor", "COR", tcAlfanumerico, "15"},
               {"obs", "OBS", tcTexto, ""}};
  const bool aberto = AbrePeloMenu("ZDCCOMPL", [&](TfdCampoCompl* d) {
    EXPECT_EQ(d->Caption(), "Campos Complementares (ZDCCOMPL)");
    for (const auto& c : casos) {
      SCOPED_TRACE(c.Nome);
      Digita(d, QString::fromLatin1(c.Digitado), c.Tipo, QString::fromLatin1(c.Tamanho));
      EXPECT_EQ(d->cNOMECOLUNA->text(), QLatin1String(c.Nome)) << "upper case, no blank nor underscore";
      qxui::Script s;
      s.Answer(mrOk, QString::fromUtf8(kDlgCamposSucesso));
      d->btnSalvar->click();
      EXPECT_EQ(d->dmCampoCompl->CamposCompl->State(), dsBrowse);
    }
  });
  ASSERT_TRUE(aberto);
  for (const char* c : {"QTDE", "PESO", "ENTREGA1", "COR", "OBS"})
    EXPECT_TRUE(Colunas().contains(QLatin1String(c))) << c;
  auto outra = NewConnection(QStringLiteral("OUTRA"));
  EXPECT_EQ(ExecSQLValorDB(outra.get(), QStringLiteral("SELECT COUNT(COR) FROM ZDCCOMPL"), {}, -1).toInt(), 0);
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT COUNT(*) FROM GDEFCOMPL WHERE CODCOLIGADA = 1 AND TABDADOS = 'ZDCCOMPL'")).toInt(),
      5);
}

TEST_P(CampoComplDlgTest, ABadNameIsRefusedBeforeTheTableChanges)
{
  const QStringList antes = Colunas();
  AbrePeloMenu("ZDCCOMPL", [&](TfdCampoCompl* d) {
    for (const char* nome : {"A.B", "9AB", "."}) {
      SCOPED_TRACE(nome);
      Digita(d, QString::fromLatin1(nome), tcInteiro);
      EXPECT_EQ(d->cNOMECOLUNA->text(), QLatin1String(nome));
      qxui::Script s;
      s.Answer(mrOk);  // the refusal
      d->btnSalvar->click();
      ASSERT_EQ(s.Shown().size(), 1);
      EXPECT_EQ(s.Shown().at(0).Type, mtError);
      EXPECT_NE(d->dmCampoCompl->CamposCompl->State(), dsBrowse) << "the dialog stays on the row";
      s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
      d->btnDesfazer->click();
    }
    // no name at all: the field is named in Portuguese
    Digita(d, QString(), tcInteiro);
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("O campo 'Nome da Coluna' deve ter um valor"));
    d->btnSalvar->click();
    EXPECT_NE(d->dmCampoCompl->CamposCompl->State(), dsBrowse);
    s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
    d->btnDesfazer->click();
  });
  EXPECT_EQ(Colunas(), antes);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GDEFCOMPL WHERE CODCOLIGADA = 1")).toInt(), 0);
}

TEST_P(CampoComplDlgTest, TheKindShowsItsEditors)
{
  AbrePeloMenu("ZDCCOMPL", [&](TfdCampoCompl* d) {
    d->btnNovo->click();
    const struct {
      int Tipo;
      bool Tamanho, Padrao, Data, Rotulo;
      int Largura;
    } casos[] = {{tcInteiro, false, true, false, true, 64},
                 {tcReal, false, true, false, true, 64},
                 {tcData, false, false, true, true, 0},
                 {tcAlfanumerico, true, true, false, true, 321},
                 {tcTexto, false, false, false, false, 0}};
    for (const auto& c : casos) {
      SCOPED_TRACE(c.Tipo);
      d->cTIPO->Button(c.Tipo)->click();
      EXPECT_EQ(d->cTAMANHO->isVisible(), c.Tamanho);
      EXPECT_EQ(d->cVALORDEFAULT->isVisible(), c.Padrao);
      EXPECT_EQ(d->cVALORDEFAULTData->isVisible(), c.Data);
      EXPECT_EQ(d->lVALORDEFAULT->isVisible(), c.Rotulo);
      if (c.Padrao) {
        EXPECT_EQ(d->cVALORDEFAULT->width(), c.Largura);
      }
    }
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
    d->btnDesfazer->click();
  });
}

TEST_P(CampoComplDlgTest, AFieldOfAnotherCompanyIsBlueAndOnlyOffersToBeAdded)
{
  AbrePeloMenu("ZDCCOMPL", [&](TfdCampoCompl* d) {
    TDataSet* ds = d->dmCampoCompl->CamposCompl;
    ASSERT_TRUE(ds->Locate("NOMECOLUNA", "OUTRA", {}));
    EXPECT_EQ(ds->FieldByName("CODCOLIGADA")->AsInteger(), -3);
    EXPECT_EQ(d->cNOMECOLUNA->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(d->lNOMECOLUNA->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(d->btnAtivar->isVisible());
    EXPECT_EQ(d->btnAtivar->toolTip(), "Adicionar o campo a esta Coligada");
    EXPECT_EQ(d->cNOMECOLUNA->toolTip(), "Este campo existe em alguma outra Coligada cadastrada.");
    EXPECT_FALSE(d->btnExcluir->isEnabled());
    EXPECT_FALSE(d->cDESCRICAO->isEnabled());
    EXPECT_FALSE(d->cORDEM->isEnabled());
    // the list page draws its row in the same colour
    EXPECT_EQ(TfdCampoCompl::CorDaLinha(ds, ds->CurrentRecordIndex()), QColor(Qt::blue));
    EXPECT_EQ(d->Grid->DataSet(), ds);
    // added to this company: the other company's label and order come along
    d->btnAtivar->click();
  });
  EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO FROM GDEFCOMPL WHERE CODCOLIGADA = 1 AND NOMECOLUNA = 'OUTRA'"))
                .toString(),
            "Da outra");
  EXPECT_EQ(Valor(QStringLiteral("SELECT ORDEM FROM GDEFCOMPL WHERE CODCOLIGADA = 1 AND NOMECOLUNA = 'OUTRA'")).toInt(),
            4);
}

TEST_P(CampoComplDlgTest, AHiddenPanelMakesTheDialogShorter)
{
  int comFormula = 0, semFormula = 0;
  AbrePeloMenu("ZDCCOMPL", [&](TfdCampoCompl* d) {
    semFormula = d->height();
    EXPECT_FALSE(d->pnlFormula->isVisible());
    EXPECT_TRUE(d->pnlTabDinam->isVisible());
  });
  AbrePeloMenu(
      "ZDCCOMPL",
      [&](TfdCampoCompl* d) {
        comFormula = d->height();
        EXPECT_TRUE(d->pnlFormula->isVisible());
      },
      true);
  EXPECT_LT(semFormula, comFormula);
}

TEST_P(CampoComplDlgTest, AMenuItemWhoseTableIsMissingSaysSoAndOpensNothing)
{
  qxui::Script s;
  s.Answer(mrOk, QString::fromUtf8("A tabela ZSEMCOMPL ainda não existe neste banco de dados."));
  EXPECT_FALSE(AbrePeloMenu("ZSEMCOMPL", [](TfdCampoCompl*) {}));
}

TEST_P(CampoComplDlgTest, TheValidationTableControlsFollowKindAndSize)
{
  AbrePeloMenu("ZDCCOMPL", [&](TfdCampoCompl* d) {
    d->btnNovo->click();
    EXPECT_TRUE(d->cCODTABDINAM->isEnabled()) << "while inserting";
    qxui::Script s;
    d->btnDesfazer->click();  // nothing typed: nothing asked
    const struct {
      const char* Nome;
      int Tipo;
      const char* Tamanho;
      bool Habilitado;
    } casos[] = {{"CURTO", tcAlfanumerico, "10", true},
                 {"LONGO", tcAlfanumerico, "20", false},
                 {"NUMERO", tcInteiro, "", false}};
    for (const auto& c : casos) {
      SCOPED_TRACE(c.Nome);
      Digita(d, QString::fromLatin1(c.Nome), c.Tipo, QString::fromLatin1(c.Tamanho));
      s.Answer(mrOk, QString::fromUtf8(kDlgCamposSucesso));
      d->btnSalvar->click();
      ASSERT_EQ(d->dmCampoCompl->CamposCompl->State(), dsBrowse);
      EXPECT_EQ(d->cCODTABDINAM->isEnabled(), c.Habilitado);
      EXPECT_EQ(d->cTabDinam->isEnabled(), c.Habilitado);
      EXPECT_EQ(d->btnTabDinam->isEnabled(), c.Habilitado);
    }
  });
}

QX_INSTANTIATE_DB_TEST(CampoComplDlgTest);

}  // namespace
