// Cadastros > Globais > "Filiais" with the module: the default debit and credit accounts of
// a branch on the page "Contabilidade", kept only when the company works integrated with
// accounting.
#include "RegistryWindowsFixture.h"
#include "RowsText.h"
#include "LookupTyping.h"
#include "MDParametros.h"
#include "MDdContab.h"
#include "MDdFilial.h"
#include "MDmFilial.h"
#include "Mdvfilial.h"
#include "QXSApplication.h"
#include "QXSCodeEdit.h"
#include "QXSViewTools.h"
#include <QtWidgets/QTabWidget>

namespace {

class FilialContabil : public RegistryWindows {
protected:
  void SetUp() override
  {
    RegistraMDFilial();
    RegistryWindows::SetUp();
    FIntegracoes = IntegracoesColigada;
    IntegracoesColigada = [this](int) {
      TIntegracoesColigada i;
      i.IntegradoQXRatium = FContabil;
      return i;
    };
    Exec(
        QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOMEFANTASIA, NOME) VALUES (1, 3, 'Matriz', "
                       "'Serraria Matriz')"));
    Exec(
        QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, RATEIO, ANALITICA) VALUES (1, "
                       "'1.1.01', 'Caixa', '1', 1)"));
    Exec(
        QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, "
                       "'G1', 'Vendas', 'R1', 1)"));
  }
  void TearDown() override
  {
    RegistryWindows::TearDown();
    IntegracoesColigada = FIntegracoes;
    UnregisterMenuTarget(QStringLiteral("TfvMDFilial"));
    UnregisterFormPair(QStringLiteral("TfvMDFilial"));
  }
  void Exec(const QString& Sql) { ExecSQLCommandDB(Db, Sql, {}); }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  // The branch form of the first branch, opened from the list of the menu.
  TfdMDFilial* Edita()
  {
    Menu("mnuFiliais");
    if (!fvMDFilial)
      return nullptr;
    fvMDFilial->GetDataSet()->Close();
    fvMDFilial->GetDataSet()->Open();
    Clica(fvMDFilial->btnEditar);
    return fdMDFilial;
  }
  std::function<TIntegracoesColigada(int)> FIntegracoes;
  bool FContabil = true;
};

// A credit account typed in the dialog takes TIPO 2 and the branch being edited, which
// cannot be changed; its apportionment carries the row's type and identifier and uses no
// identifier of its own; deleting the account takes its apportionment.
TEST_P(FilialContabil, ACreditDefaultWithItsApportionment)
{
  QPointer<TfdMDFilial> f = Edita();
  ASSERT_TRUE(f);
  const QString filial = f->GetDataSet()->FieldByName(QStringLiteral("CODFILIAL"))->AsString();
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsContabilidade)));
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  When<TfdContDlg>([](TfdContDlg* d) {
    qxui::Script s;
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("1.1.01"));
    d->btnSalvar->click();
    d->PageCtrl->setCurrentWidget(d->tsRateio);
    TypeIntoSearch(d->cCODCONTAGER, QStringLiteral("G1"));
    d->eValorRateio->clear();
    QTest::keyClicks(d->eValorRateio, QStringLiteral("100"));
    d->btnIncluirRateio->click();
    d->btnOK->click();
  });
  f->pnlCredito->ButtonNew->Button()->click();
  Fecha();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, IDFILCONT, TIPO, CODFILIAL, CODCONTA FROM TFILCONT")),
            QStringLiteral("1,1,2,%1,1.1.01").arg(filial));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, IDFILCONT, TIPO, CODFILIAL, CODCONTAGER FROM TFILRAT")),
            QStringLiteral("1,1,2,%1,G1").arg(filial));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODAUTOINC = 'IDFILCONT'")),
            QStringLiteral("1"));
  // the branch of a stored row cannot be changed
  f->Modulo->qFilContCred->Edit();
  EXPECT_TRUE(f->Modulo->qFilContCred->FieldByName(QStringLiteral("CODFILIAL"))->ReadOnly);
  f->Modulo->qFilContCred->Cancel();
  EXPECT_TRUE(f->gridDebito->model()->rowCount() == 0);

  f->gridCredito->setFocus();
  Base->Answer(mrYes);
  f->pnlCredito->ButtonDelete->Button()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM TFILCONT) A, (SELECT COUNT(*) FROM TFILRAT) B")),
            QStringLiteral("0,0"));
}

// Without integration with accounting the page is hidden and its datasets stay closed.
TEST_P(FilialContabil, ThePageIsHiddenWithoutAccountingIntegration)
{
  FContabil = false;
  QPointer<TfdMDFilial> f = Edita();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsContabilidade)));
  for (TDataSet* d : {static_cast<TDataSet*>(f->Modulo->qFilContDeb), static_cast<TDataSet*>(f->Modulo->qFilContCred),
                      static_cast<TDataSet*>(f->Modulo->qFilRat)})
    EXPECT_FALSE(d->Active());
}

QX_INSTANTIATE_DB_TEST(FilialContabil);

}  // namespace
